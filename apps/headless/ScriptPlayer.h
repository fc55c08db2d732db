#pragma once
// Plays a parsed script on a harness, one command at a time: the runner's
// loop, and the road tests' too, so that a road means the same in both.
//
// An expectation is checked at the moment its line is reached, on the fixed
// clock: `expect scene NAME` against the running scene's name (the harness's
// sceneName), `expect no-looping-effect` against every looping effect and
// track that is still live. One that does not hold is where the road
// stalled: play() returns false and failure() says
//
//     SOURCE:LINE: expected scene LevelComplete, found Care_View
//
// A `shot` goes to the shot writer given (none: shots are skipped).
//
// The `seed` lines at the top of a script are the launch's seed: whoever
// plays a script seeds the random source with launchSeed() before the game
// launches and starts playing at `first`, so that the draws made while the
// game launches (the doctor's tool set) are the road's too. A `seed` line
// further down reseeds where it stands.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/headless/HeadlessScript.h"
#include "platform/core/Geometry.h"

namespace platform {
class Harness;
}

namespace headless {

class ScriptPlayer {
public:
    using ShotWriter = std::function<void(const std::string& file)>;

    // The seed of the script's leading `seed` lines (the last one counts), if
    // any; `first` becomes the index of the first command after them.
    static std::optional<uint32_t> launchSeed(const std::vector<ScriptCommand>& commands, size_t& first);

    // `source` names the script in failures (its path, or a road's file).
    ScriptPlayer(platform::Harness& harness, std::string source, ShotWriter shots = {});

    // Plays one command; false when it is an expectation that does not hold.
    bool play(const ScriptCommand& command);
    // The last expectation that did not hold, with its place; empty if none.
    const std::string& failure() const { return failure_; }
    int failedLine() const { return failedLine_; }
    // The failure without its place: "expected ..., found ...".
    const std::string& mismatch() const { return mismatch_; }

private:
    bool fail(const ScriptCommand& command, const std::string& expected, const std::string& found);
    // The looping effects and tracks still live, "File.mp3 (effect), ...".
    std::string loopingSounds() const;

    platform::Harness& harness_;
    std::string source_;
    ShotWriter shots_;
    std::string failure_, mismatch_;
    int failedLine_ = 0;
    // The finger of press, move and release.
    bool pressed_ = false;
    int pressedAt_ = 0;
    platform::Vec2 finger_;
};

} // namespace headless
