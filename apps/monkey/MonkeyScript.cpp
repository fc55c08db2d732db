/*
 * Turns commands into script text, and parsed script text back into events. text() and lines()
 * both go through line(), and events() groups a script once it is parsed, so line() must keep to
 * the words and operand order that the parser reads. Nothing is kept between calls.
 */
#include "apps/monkey/MonkeyScript.h"

#include <charconv>

namespace monkey {

namespace {

// A template, so that each value is printed in its own type: 0.1f comes out as 0.1, while the same
// value widened to double would need 0.10000000149011612. to_chars also ignores the locale, so the
// decimal mark stays a point.
template <typename T>
std::string number(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string point(const platform::Vec2& p) { return number(p.x) + " " + number(p.y); }

} // namespace

std::string MonkeyScript::line(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    // There is no default case, so a compiler with switch warnings on points here when a kind is
    // added.
    switch (c.kind) {
    case K::Wait: return "wait " + number(c.seconds);
    case K::Tap: return "tap " + point(c.from);
    case K::Drag: return "drag " + point(c.from) + " " + point(c.to) + " " + number(c.seconds);
    case K::Press: return "press " + point(c.from);
    case K::Move: return "move " + point(c.to) + " " + number(c.seconds);
    case K::Release: return "release";
    case K::Back: return "back";
    case K::Background: return "background";
    case K::Foreground: return "foreground";
    case K::Shot: return "shot " + c.file;
    case K::Seed: return "seed " + std::to_string(c.seed);
    case K::ExpectScene: return "expect scene " + c.scene;
    case K::ExpectNoLoopingEffect: return "expect no-looping-effect";
    }
    return "";
}

std::string MonkeyScript::lines(const Event& event) {
    std::string out;
    for (const ScriptCommand& c : event) out += line(c) + "\n";
    return out;
}

bool MonkeyScript::event(std::string_view text, Event& out, std::string& message) {
    headless::ScriptError error;
    if (!headless::HeadlessScript::parse(text, out, error)) {
        message = "line " + std::to_string(error.line) + ": " + error.message;
        return false;
    }
    return true;
}

bool MonkeyScript::isEvent(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    return c.kind != K::Shot && c.kind != K::ExpectScene && c.kind != K::ExpectNoLoopingEffect;
}

std::vector<Event> MonkeyScript::events(const std::vector<ScriptCommand>& commands,
                                        std::optional<uint32_t>* launchSeed) {
    using K = ScriptCommand::Kind;
    // The commands seed 5, seed 7, tap leave 7 in launchSeed and give one event. Without a leading
    // seed line launchSeed keeps what the caller put there.
    size_t i = 0;
    for (; i < commands.size() && commands[i].kind == K::Seed; ++i)
        if (launchSeed) *launchSeed = commands[i].seed;
    std::vector<Event> out;
    bool away = false;     // inside a trip to the background
    bool pressed = false;  // a finger is down
    for (; i < commands.size(); ++i) {
        const ScriptCommand& c = commands[i];
        if (!isEvent(c)) continue;
        // out cannot be empty when this appends: away and pressed are set only after their own
        // command was stored. So press, move, release gives one event of three commands.
        if (away || pressed) out.back().push_back(c);
        else out.push_back(Event{c});
        if (c.kind == K::Background) away = true;
        if (c.kind == K::Foreground) away = false;
        if (c.kind == K::Press) pressed = true;
        if (c.kind == K::Release) pressed = false;
    }
    return out;
}

std::string MonkeyScript::text(const std::vector<std::string>& comments, uint32_t seed,
                               const std::vector<Event>& events) {
    std::string out;
    for (const std::string& c : comments) out += "# " + c + "\n";
    out += "seed " + std::to_string(seed) + "\n";
    for (const Event& e : events) out += lines(e);
    return out;
}

} // namespace monkey
