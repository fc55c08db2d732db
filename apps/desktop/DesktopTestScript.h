#pragma once
// For the tests only: window events the desktop runner pushes into its own
// event queue at given frames, so that they take the real event path.
//
//     FRAME click X Y        a left click at window pixel (X, Y)
//     FRAME key NAME         escape, backspace or f12: pressed and released
//     FRAME focus-lost       the window loses the keyboard focus
//     FRAME focus-gained
//     FRAME minimized
//     FRAME restored
//     FRAME close            the window's close button
//
// `#` starts a comment. A run with a script ends with an error when no close
// came within 600 frames of the last event.
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct TestEvent {
    enum class Kind { Click, Key, FocusLost, FocusGained, Minimized, Restored, Close };
    long frame = 0;
    Kind kind = Kind::Close;
    int x = 0, y = 0;
    std::string key;
};

class DesktopTestScript {
public:
    static bool parse(std::string_view text, std::vector<TestEvent>& out, std::string& message);
};

} // namespace desktop
