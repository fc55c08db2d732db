/*
 * Answers host calls from a map of handlers keyed by class, method and exact signature. Each call
 * goes through invoke(), which looks up the handler, runs it, records the call and then tells the
 * listeners.
 */
#include "platform/host/inprocess/InProcessHost.h"

namespace platform {

InProcessHost* InProcessHost::current() { return dynamic_cast<InProcessHost*>(&Host::instance()); }

void InProcessHost::provide(const std::string& className, const std::string& method, const std::string& signature,
                            Handler handler) {
    handlers_[Key{className, method, signature}] = std::move(handler);
}

int InProcessHost::count(const std::string& method) const {
    int n = 0;
    for (const Record& r : calls_)
        if (r.call.method == method) ++n;
    return n;
}

int InProcessHost::addListener(Listener listener) {
    int h = nextListener_++;
    listeners_[h] = std::move(listener);
    return h;
}

void InProcessHost::removeListener(int handle) { listeners_.erase(handle); }

HostAnswer InProcessHost::invoke(const HostCall& c) {
    HostAnswer answer;
    // Stays empty when nothing is registered or provide() was given no handler; calling an empty
    // std::function would throw, hence the test before the call.
    Handler handler;
    auto it = handlers_.find(Key{c.className, c.method, c.signature});
    if (it != handlers_.end()) {
        answer.found = true;
        handler = it->second;  // a copy: the handler may register others
    } else {
        answer.found = providesAll_;
    }
    if (handler) answer.value = handler(c);
    if (!HostSignature::parse(c.signature).returnsBool) answer.value = false;

    Record record{c, answer.found};
    // Recorded before the listeners run, so a listener that reads calls() or count() already finds
    // this call there.
    calls_.push_back(record);
    // A copy, so that a listener may add or remove listeners.
    auto listeners = listeners_;
    for (auto& [h, fn] : listeners) {
        (void)h;
        fn(record);
    }
    return answer;
}

} // namespace platform
