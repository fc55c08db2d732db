/*
 * Writes events as JSON objects, one to a line, on a stream. An event method makes a Line, which
 * starts with the log's current time and the event name, gathers fields in the order they are
 * added, and writes itself out when it is destroyed. The owner must therefore set the time before
 * the event is logged, since the stamp is taken when the Line is made.
 */
#include "apps/headless/EventLog.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/audio/recording/AudioEvent.h"
#include "platform/host/Host.h"
#include "platform/host/Utf16.h"

namespace headless {

using platform::AudioEvent;

// The text is made valid UTF-8 before it is escaped, so the loop can pass bytes of longer
// characters through as they are.
std::string EventLog::quote(std::string_view raw) {
    std::string text = platform::Utf16::sanitizeUtf8(raw);
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: bytes from 0x80 up would be negative there
            // and would wrongly count as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

EventLog::Line::Line(EventLog& log, const char* ev) : log_(log) {
    char t[48];
    // The time is rounded, so a frame at 1/60 second is written as 0.017.
    std::snprintf(t, sizeof t, "%.3f", log.time_);
    text_ = std::string("{\"t\":") + t + ",\"ev\":" + quote(ev);
}

// The closing brace and the flush come here, so a finished line reaches the stream at once and
// does not wait for later events.
EventLog::Line::~Line() { log_.out_ << text_ << "}\n" << std::flush; }

EventLog::Line& EventLog::Line::key(const char* k) {
    // The comma needs no first-field case, because the constructor has already written "t" and
    // "ev".
    text_ += ',' + quote(k) + ':';
    return *this;
}

EventLog::Line& EventLog::Line::str(const char* k, std::string_view v) {
    key(k);
    text_ += quote(v);
    return *this;
}

EventLog::Line& EventLog::Line::boolean(const char* k, bool v) {
    key(k);
    text_ += v ? "true" : "false";
    return *this;
}

EventLog::Line& EventLog::Line::integer(const char* k, int64_t v) {
    key(k);
    text_ += std::to_string(v);
    return *this;
}

EventLog::Line& EventLog::Line::volume(const char* k, float v) {
    key(k);
    // JSON has no infinity or NaN, so such a volume becomes null.
    if (!std::isfinite(v)) {
        text_ += "null";
        return *this;
    }
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    text_.append(buf, ec == std::errc() ? end : buf);
    return *this;
}

// The Line is a temporary: it is destroyed, and so written, at the end of the statement.
void EventLog::scene(const std::string& name) { Line(*this, "scene").str("name", name); }

void EventLog::host(const platform::HostCall& call) {
    // A named Line stays open until the function returns, which leaves room for the optional
    // argument.
    Line line(*this, "host");
    line.str("call", call.method);
    if (call.hasArgument) line.str("arg", call.argument);
}

void EventLog::audio(const AudioEvent& e) {
    using K = AudioEvent::Kind;
    Line line(*this, AudioEvent::kindName(e.kind));
    // The kind has already given the event name; the switch only picks the fields. The kinds that
    // act on a whole group, or on the one music, add none, apart from the volumes. A new kind
    // needs a case here or its line carries no fields.
    switch (e.kind) {
    case K::Effect: line.str("file", e.file).integer("id", e.id).boolean("loop", e.loop); break;
    case K::Music: line.str("file", e.file).boolean("loop", e.loop); break;
    case K::Track: line.str("file", e.file).integer("id", e.id).boolean("loop", e.loop).volume("v", e.volume); break;
    case K::TrackVolume: line.integer("id", e.id).volume("v", e.volume); break;
    case K::EffectsVolume:
    case K::MusicVolume: line.volume("v", e.volume); break;
    case K::EffectStop:
    case K::EffectPause:
    case K::EffectResume:
    case K::TrackStop: line.integer("id", e.id); break;
    case K::EffectsStopAll:
    case K::EffectsPauseAll:
    case K::EffectsResumeAll:
    case K::MusicStop:
    case K::MusicPause:
    case K::MusicResume:
    case K::TracksStopAll:
    case K::TracksPauseAll:
    case K::TracksResumeAll: break;
    }
}

void EventLog::storeBool(const std::string& key, bool value) { Line(*this, "store").str("key", key).boolean("value", value); }
void EventLog::storeInt(const std::string& key, int value) { Line(*this, "store").str("key", key).integer("value", value); }
void EventLog::file(const std::string& path) { Line(*this, "file").str("path", path); }
void EventLog::log(const std::string& text) { Line(*this, "log").str("text", text); }
void EventLog::end(uint64_t frames) { Line(*this, "end").integer("frames", static_cast<int64_t>(frames)); }

void EventLog::stalled(int line, const std::string& text) { Line(*this, "stalled").integer("line", line).str("text", text); }

} // namespace headless
