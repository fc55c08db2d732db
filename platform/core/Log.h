#pragma once
// The platform's log: printf-style lines, no levels.
//
// Every line goes to stderr (unless echo is switched off) and to every sink
// that is registered; the headless runner and the tests read the game's log
// through a sink. `logOnce` writes a line only the first time its key is seen,
// which is how missing resources are reported once per name.
#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

namespace platform {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void vlog(const char* format, va_list args);
// Writes the line only the first time `key` is seen in this process.
void logOnce(const std::string& key, const char* format, ...) __attribute__((format(printf, 2, 3)));

class Log {
public:
    using Sink = std::function<void(const std::string&)>;
    // Returns a handle for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int handle);
    static void setEchoToStderr(bool echo);
    // Forget which logOnce keys have been seen (tests).
    static void resetOnce();
};

// Collects every log line while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    // Number of lines that contain `text`.
    int count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear() { lines_.clear(); }
private:
    std::vector<std::string> lines_;
    int handle_;
};

} // namespace platform
