#pragma once
// The headless runner's script: one command a line.
//
//     wait SECONDS
//     tap X Y                       design points, y up
//     drag X1 Y1 X2 Y2 SECONDS      a straight drag, a move every frame
//     press X Y                     the finger goes down and stays down
//     move X Y SECONDS              the pressed finger moves straight there,
//                                   a move every frame (one move for 0 s)
//     release                       the pressed finger is lifted where it is
//     back
//     background
//     foreground
//     shot FILE                     a relative path inside the shots folder
//     seed N                        0 to 4294967295
//     expect scene NAME             the running scene is NAME now
//     expect no-looping-effect      no looping effect or track is playing now
//                                   (the music may play on)
//
// A `wait` between `press` and `release` holds the finger still. A `move`
// or `release` with no finger down, or a `press` with one down, ends the
// run there (ScriptPlayer); `background` cancels a pressed finger.
// `#` starts a comment; blank lines are skipped. Numbers must be finite;
// times lie between 0 and 3600 s and coordinates within 100000 points.
// An expectation that does not hold ends the run there (ScriptPlayer).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"

namespace headless {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, Press, Move, Release, Back, Background, Foreground, Shot, Seed, ExpectScene, ExpectNoLoopingEffect };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;
    platform::Vec2 from, to;  // tap, press: from; drag: from and to; move: to
    std::string file;   // shot
    std::string scene;  // expect scene
    uint32_t seed = 0;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

class HeadlessScript {
public:
    static constexpr double kMaxSeconds = 3600;
    static constexpr double kMaxCoordinate = 100000;

    // The whole text, or false with the first malformed line.
    static bool parse(std::string_view text, std::vector<ScriptCommand>& out, ScriptError& error);
};

} // namespace headless
