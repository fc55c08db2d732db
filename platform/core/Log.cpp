/*
 * Turns a printf-style call into one string and fans it out to stderr and the sinks. The variadic
 * entry points funnel through vlog, which formats first and then emits. One mutex guards the
 * shared state: sinks, seen keys, handle counter and echo flag. LogCapture is a sink whose
 * registration lasts as long as the object.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "platform/core/LaunchReset.h"

namespace platform {
namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    std::set<std::string> seen;
    int nextHandle = 1;
    bool echo = true;
};
// Built on first call, so code that runs during static initialisation can already log.
LogState& state() {
    static LogState s;
    return s;
}
// A missing file is reported again in a new run. The sinks belong to whoever
// added them, and stay.
const ResetHook kResetOnce("log once", [] { Log::resetOnce(); });
void emit(const std::string& line) {
    std::map<int, Log::Sink> sinks;
    bool echo;
    {
        // Copying under the lock and calling the sinks after it lets a sink log or remove itself
        // without deadlocking on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(state().mutex);
        sinks = state().sinks;
        echo = state().echo;
    }
    if (echo) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    for (auto& [handle, sink] : sinks) {
        (void)handle;
        sink(line);
    }
}
std::string format(const char* fmt, va_list args) {
    va_list copy;
    // Measuring uses up a va_list, so the first pass gets a copy and args stays fresh for the
    // second.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte is for the terminator, which lands on the string's own.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}
} // namespace

void vlog(const char* fmt, va_list args) { emit(format(fmt, args)); }

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vlog(fmt, args);
    va_end(args);
}

void logOnce(const std::string& key, const char* fmt, ...) {
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (!state().seen.insert(key).second) return;
    }
    va_list args;
    va_start(args, fmt);
    vlog(fmt, args);
    va_end(args);
}

int Log::addSink(Sink sink) {
    std::lock_guard<std::mutex> lock(state().mutex);
    int h = state().nextHandle++;
    state().sinks[h] = std::move(sink);
    return h;
}

void Log::removeSink(int handle) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sinks.erase(handle);
}

void Log::setEchoToStderr(bool echo) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().echo = echo;
}

void Log::resetOnce() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().seen.clear();
}

LogCapture::LogCapture() {
    handle_ = Log::addSink([this](const std::string& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Log::removeSink(handle_); }

int LogCapture::count(const std::string& text) const {
    int n = 0;
    // Counts lines, not occurrences: "a a" counts once for "a".
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace platform
