/*
 * Turns the text of a test script into TestEvent values, one for each line that still holds words
 * once its comment is cut. A line is split at whitespace, must begin with a frame number, and then
 * takes the branch that its second word names. The first malformed line ends the parse with a
 * numbered message. Events are appended to the caller's vector, which is not cleared, so those of
 * earlier lines stay there after a failure.
 */
#include "apps/desktop/DesktopTestScript.h"

#include <charconv>
#include <sstream>

namespace desktop {

namespace {
template <typename T>
bool number(const std::string& s, T& out) {
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "12a", which alone would read as 12.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

bool DesktopTestScript::parse(std::string_view text, std::vector<TestEvent>& out, std::string& message) {
    std::istringstream in{std::string(text)};
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> t;
        for (std::string w; words >> w;) t.push_back(w);
        if (t.empty()) continue;
        // Returning false here lets a caller set the message and leave the parse in one statement.
        auto bad = [&](const std::string& why) {
            message = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        TestEvent e;
        // The size test comes first because t[0] and t[1] are read after it.
        if (t.size() < 2 || !number(t[0], e.frame) || e.frame < 0) return bad("expected 'FRAME EVENT ...'");
        const std::string& what = t[1];
        if (what == "click") {
            if (t.size() != 4 || !number(t[2], e.x) || !number(t[3], e.y)) return bad("expected 'FRAME click X Y'");
            e.kind = TestEvent::Kind::Click;
        } else if (what == "key") {
            if (t.size() != 3 || (t[2] != "escape" && t[2] != "backspace" && t[2] != "f12"))
                return bad("expected 'FRAME key escape|backspace|f12'");
            e.kind = TestEvent::Kind::Key;
            e.key = t[2];
        } else if (t.size() == 2 && what == "focus-lost") {
            e.kind = TestEvent::Kind::FocusLost;
        } else if (t.size() == 2 && what == "focus-gained") {
            e.kind = TestEvent::Kind::FocusGained;
        } else if (t.size() == 2 && what == "minimized") {
            e.kind = TestEvent::Kind::Minimized;
        } else if (t.size() == 2 && what == "restored") {
            e.kind = TestEvent::Kind::Restored;
        } else if (t.size() == 2 && what == "close") {
            e.kind = TestEvent::Kind::Close;
        } else {
            return bad("unknown event '" + what + "'");
        }
        out.push_back(e);
    }
    return true;
}

} // namespace desktop
