/*
 * Turns a script's text into a list of commands, checking the whole of it before anything is
 * played. Each line loses its comment and is split into words; the first word picks an entry in a
 * table of shapes, which gives the command's kind and argument count, and fill then reads the
 * arguments by position. The count must be checked before fill runs, as fill indexes the words
 * without looking. The first bad line stops the parse and is reported by number.
 */
#include "apps/headless/HeadlessScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace headless {

namespace {

// The words are views into the line, so the script's text must outlive them. The carriage return
// counts as a space, which lets files with Windows line ends parse the same.
std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (i < line.size()) {
        while (i < line.size() && space(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !space(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool number(std::string_view s, double& out) {
    const char* end = s.data() + s.size();
    // The fixed format has no exponents: "1e3" stops at the "e" and fails the end check. The
    // finite test is needed because from_chars reads "inf" and "nan", and a NaN would pass the
    // range comparisons of the callers.
    auto [p, ec] = std::from_chars(s.data(), end, out, std::chars_format::fixed);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Relative, inside the folder: no root, no "..", no empty name.
bool safeRelativePath(std::string_view s) {
    // A trailing slash would leave no file name to write to.
    if (s.empty() || s.front() == '/' || s.back() == '/') return false;
    std::filesystem::path p{std::string(s)};
    if (p.is_absolute() || p.has_root_name()) return false;
    // Whole path parts are compared, so "a/../b.png" is refused while "a..b.png" is accepted.
    for (const auto& part : p)
        if (part == "..") return false;
    // A zero byte would cut the name short in calls that take C strings.
    return s.find('\0') == std::string_view::npos;
}

struct Shape {
    const char* name;
    ScriptCommand::Kind kind;
    int args;  // -1: the command reads its own
    const char* usage;
};
// An error puts the usage between single quotes. That is why the "expect" text has quotes in its
// middle only: the ends are added when the message is built.
constexpr Shape kShapes[] = {
    {"wait", ScriptCommand::Kind::Wait, 1, "wait SECONDS"},
    {"tap", ScriptCommand::Kind::Tap, 2, "tap X Y"},
    {"drag", ScriptCommand::Kind::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"},
    {"press", ScriptCommand::Kind::Press, 2, "press X Y"},
    {"move", ScriptCommand::Kind::Move, 3, "move X Y SECONDS"},
    {"release", ScriptCommand::Kind::Release, 0, "release"},
    {"back", ScriptCommand::Kind::Back, 0, "back"},
    {"background", ScriptCommand::Kind::Background, 0, "background"},
    {"foreground", ScriptCommand::Kind::Foreground, 0, "foreground"},
    {"shot", ScriptCommand::Kind::Shot, 1, "shot FILE"},
    {"seed", ScriptCommand::Kind::Seed, 1, "seed N"},
    {"expect", ScriptCommand::Kind::ExpectScene, -1, "expect scene NAME' or 'expect no-looping-effect"},
};

// Fills `cmd` from the arguments of `shape`; the message says what is wrong.
bool fill(const Shape& shape, const std::vector<std::string_view>& t, ScriptCommand& cmd, std::string& message) {
    // These helpers set the message themselves, and the && chains below stop at the first failure,
    // so the message names the first bad argument.
    auto seconds = [&](std::string_view s, double& out) {
        if (!number(s, out) || out < 0 || out > HeadlessScript::kMaxSeconds) {
            message = "'" + std::string(s) + "' is not a time from 0 to 3600 seconds";
            return false;
        }
        return true;
    };
    auto coord = [&](std::string_view s, float& out) {
        double v;
        // The range is checked on the double, before the value is narrowed to float.
        if (!number(s, v) || std::fabs(v) > HeadlessScript::kMaxCoordinate) {
            message = "'" + std::string(s) + "' is not a coordinate";
            return false;
        }
        out = static_cast<float>(v);
        return true;
    };
    // The indices rely on the argument count of the shape: drag, with 5, may read up to t[5]. Only
    // the "expect" shape, with -1, has to check the size itself.
    switch (shape.kind) {
    case ScriptCommand::Kind::Wait: return seconds(t[1], cmd.seconds);
    case ScriptCommand::Kind::Tap:
    case ScriptCommand::Kind::Press: return coord(t[1], cmd.from.x) && coord(t[2], cmd.from.y);
    // Move fills only the target, while tap and press fill only the starting point.
    case ScriptCommand::Kind::Move: return coord(t[1], cmd.to.x) && coord(t[2], cmd.to.y) && seconds(t[3], cmd.seconds);
    case ScriptCommand::Kind::Drag:
        return coord(t[1], cmd.from.x) && coord(t[2], cmd.from.y) && coord(t[3], cmd.to.x) &&
               coord(t[4], cmd.to.y) && seconds(t[5], cmd.seconds);
    case ScriptCommand::Kind::Shot:
        if (!safeRelativePath(t[1])) {
            message = "'" + std::string(t[1]) + "' is not a file name inside the shots folder";
            return false;
        }
        cmd.file = std::string(t[1]);
        return true;
    case ScriptCommand::Kind::Seed: {
        const char* end = t[1].data() + t[1].size();
        // from_chars refuses a minus sign and a number too large for the field, so neither wraps
        // round to another seed.
        auto [p, ec] = std::from_chars(t[1].data(), end, cmd.seed);
        if (ec != std::errc() || p != end) {
            message = "'" + std::string(t[1]) + "' is not a seed from 0 to 4294967295";
            return false;
        }
        return true;
    }
    // The table lists "expect" once, as ExpectScene; the second word decides the real kind, which
    // overwrites the one set by parse.
    case ScriptCommand::Kind::ExpectScene:
    case ScriptCommand::Kind::ExpectNoLoopingEffect:
        if (t.size() == 3 && t[1] == "scene") {
            cmd.kind = ScriptCommand::Kind::ExpectScene;
            cmd.scene = std::string(t[2]);
            return true;
        }
        if (t.size() == 2 && t[1] == "no-looping-effect") {
            cmd.kind = ScriptCommand::Kind::ExpectNoLoopingEffect;
            return true;
        }
        message = std::string("expected '") + shape.usage + "'";
        return false;
    case ScriptCommand::Kind::Release:
    case ScriptCommand::Kind::Back:
    case ScriptCommand::Kind::Background:
    case ScriptCommand::Kind::Foreground: return true;
    }
    return false;
}

} // namespace

// The output is cleared first. After a failure it holds the commands of the lines before the bad
// one, so callers should go by the result.
bool HeadlessScript::parse(std::string_view text, std::vector<ScriptCommand>& out, ScriptError& error) {
    out.clear();
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Stepping one past the end finishes the loop after the last line. For "back\nback", 9
        // characters long, pos goes 0, 5, 10. A final newline only adds an empty line, which is
        // skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // The cut also applies inside a word: "shot a#b.png" asks for the file "a".
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> t = tokens(line);
        if (t.empty()) continue;

        const Shape* shape = nullptr;
        for (const Shape& s : kShapes)
            if (t[0] == s.name) shape = &s;
        if (!shape) {
            error = ScriptError{lineNo, "unknown command '" + std::string(t[0]) + "'"};
            return false;
        }
        if (shape->args >= 0 && static_cast<int>(t.size()) - 1 != shape->args) {
            error = ScriptError{lineNo, std::string("expected '") + shape->usage + "'"};
            return false;
        }
        ScriptCommand cmd;
        cmd.kind = shape->kind;
        // Kept with the command so that a failure during play can still name its line.
        cmd.line = lineNo;
        std::string message;
        if (!fill(*shape, t, cmd, message)) {
            error = ScriptError{lineNo, std::string(shape->name) + ": " + message};
            return false;
        }
        out.push_back(cmd);
    }
    return true;
}

} // namespace headless
