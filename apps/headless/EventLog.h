#pragma once
// The headless runner's event log: one JSON object a line, each with "t"
// (seconds since launch, three decimals) and "ev", then the event's fields:
//
//     {"t":0.000,"ev":"scene","name":"Level_Screen2"}
//     {"t":1.250,"ev":"host","call":"showFullAd"}
//     {"t":1.250,"ev":"effect","file":"Tap.mp3","id":7,"loop":false}
//     {"t":2.000,"ev":"music-volume","v":0.2}
//     {"t":2.000,"ev":"track","file":"Fir_Play_1.mp3","id":3,"loop":true,"v":0}
//     {"t":3.000,"ev":"store","key":"diamond","value":true}
//     {"t":3.000,"ev":"file","path":"Image_Save.png"}
//     {"t":3.000,"ev":"log","text":"..."}
//     {"t":9.000,"ev":"end","frames":540}
//     {"t":9.000,"ev":"stalled","line":12,"text":"expected scene Care_View, found Egg_Crack_View"}
//
// The last line is "end" when the script ran to its end, "stalled" when an
// expectation of the script's line did not hold.
//
// Volumes are written as the shortest decimal that reads back as the same
// float, so 0.2f is 0.2. Text is escaped and made valid UTF-8.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace platform {
struct AudioEvent;
struct HostCall;
} // namespace platform

namespace headless {

class EventLog {
public:
    explicit EventLog(std::ostream& out) : out_(out) {}

    // The time stamp of the events written from now on.
    void setTime(double seconds) { time_ = seconds; }
    double time() const { return time_; }

    void scene(const std::string& name);
    void host(const platform::HostCall& call);
    void audio(const platform::AudioEvent& event);
    void storeBool(const std::string& key, bool value);
    void storeInt(const std::string& key, int value);
    void file(const std::string& path);
    void log(const std::string& text);
    void end(uint64_t frames);
    void stalled(int line, const std::string& text);

    // A line being written: fields in the order they are added.
    class Line {
    public:
        Line(EventLog& log, const char* ev);
        ~Line();
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;
        Line& str(const char* key, std::string_view value);
        Line& boolean(const char* key, bool value);
        Line& integer(const char* key, int64_t value);
        Line& volume(const char* key, float value);

    private:
        Line& key(const char* key);
        EventLog& log_;
        std::string text_;
    };

    static std::string quote(std::string_view text);

private:
    std::ostream& out_;
    double time_ = 0;
};

} // namespace headless
