#pragma once
// The host of the desktop window, the headless runner and the tests: host
// methods are handlers registered in the process, and every call is recorded.
//
// While it provides every method (the default), each well-formed call finds
// its method: a registered handler answers it, else a "V" method does nothing
// and a "Z" method answers false. With that switched off, only registered
// methods exist and any other call answers "missing", as a host that lacks
// the method would.
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/host/Host.h"

namespace platform {

class InProcessHost : public Host {
public:
    struct Record {
        HostCall call;
        bool found = false;
    };
    // Answers the call; the result is a "Z" method's value.
    using Handler = std::function<bool(const HostCall&)>;
    using Listener = std::function<void(const Record&)>;

    // The installed backend when it is an in-process host, else nullptr.
    static InProcessHost* current();

    void setProvidesAll(bool on) { providesAll_ = on; }
    bool providesAll() const { return providesAll_; }
    // The method `className.method` with that exact signature exists and is
    // answered by `handler` (none: does nothing, answers false).
    void provide(const std::string& className, const std::string& method, const std::string& signature,
                 Handler handler = {});

    const std::vector<Record>& calls() const { return calls_; }
    // Calls of that method name (any class), found or not.
    int count(const std::string& method) const;
    // Forgets the calls; handlers and listeners stay.
    void clear() { calls_.clear(); }

    // Hears every call after it was answered. Returns a handle for removeListener.
    int addListener(Listener listener);
    void removeListener(int handle);

protected:
    HostAnswer invoke(const HostCall& call) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    bool providesAll_ = true;
    std::map<Key, Handler> handlers_;
    std::vector<Record> calls_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
};

} // namespace platform
