#pragma once
// One monkey run, played in the process that calls it (a forked child: see
// ChildProcess): a fresh harness, as the headless runner makes one (the
// same launch seed, the same package or stand-in package), the events given
// (played by the runner's own ScriptPlayer), then
// events drawn by EventMix, with the invariants (MonkeyWatch) checked every
// few events and at the end, the way out of every scene reached looked for
// when it is first on screen, and the game torn down at moments along the
// way and at the end (MonkeyProbes).
//
// Its script is written as it goes, every event before it is played, so
// that whatever ends the process the script so far is on disk. What the
// run saw is written as comment lines that the runner skips:
//
//     # monkey: scene Level_Screen2          a scene first on screen
//     # monkey: failed loop 212 Care_Happy.mp3   kind, event, subject
//     # monkey: detail the looping effect ...
//     # monkey: ended in Care_View            all events played, checks held
//     # monkey: torn down                      the teardown after them was clean
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/monkey/ChildProcess.h"
#include "apps/monkey/MonkeyScript.h"
#include "apps/monkey/MonkeyWatch.h"

namespace platform {
class Application;
}

namespace monkey {

using AppFactory = std::function<platform::Application*()>;

// A run that goes on from a point along a plan's events, in a child forked
// there by the run that plays them: a road is played once for all of its
// stages, and each stage's run starts where a fresh run would be after the
// same events (every run of the game from a launch seed and a list of
// events is the same). Its script holds those events, so it plays again
// from the title like any other.
struct Branch {
    size_t at = 0;                      // after this many of the plan's events
    uint32_t monkeySeed = 1;            // its own events drawn from this seed
    std::vector<std::string> comments;  // its script's first lines
    std::string script, log;            // its script; its standard error
};

struct RunPlan {
    std::vector<std::string> comments;  // the script's first lines
    uint32_t launchSeed = 1;
    std::vector<Event> events;  // played first: a road's stage, or a whole replay
    uint32_t monkeySeed = 1;
    int drawn = 0;              // then this many events drawn from the monkey's seed
    int checkEvery = 4;         // events between checks of the invariants
    int teardownEvery = 0;      // events between teardown probes (0: only the real one at the end)
    bool wayOut = true;         // look for the way out of every scene reached
    size_t probeFrom = 0;       // ... from the scene after this many events on (a stage's prefix)
    std::string assets;         // the package's resources, as the runner's --assets (empty: the stand-ins)
    Limits limits;
    AppFactory app;             // empty: the game's application
    // Each branch plays `drawn` events of its own (the plan itself none) and
    // looks for the way out from its point on; the way each one's process
    // ended is a line "<index> <exit code>" or "<index> signal <n>" in
    // `branchStatus`. A branch is killed after `branchSeconds`.
    std::vector<Branch> branches;
    std::string branchStatus;
    unsigned branchSeconds = 0;
};

struct RunResult {
    uint32_t seed = 0;
    std::vector<Event> events;
    std::vector<std::string> scenes;  // in the order first reached
    std::string endScene;
    std::optional<Failure> failure;
};

class MonkeyRun {
public:
    static constexpr int kBroken = 3;  // the exit code of a run whose invariant broke

    // Plays the plan here, writing the script to `path`; the exit code for
    // the process: 0 clean to the end, kBroken, or MonkeyProbes::kLeaked.
    static int play(const RunPlan& plan, const std::string& path);

    // The status lines `play` wrote for its branches, by index (a branch
    // that never ran has none).
    static std::vector<std::optional<ChildStatus>> branchStatuses(const std::string& path, size_t count);

    // What the script at `path` and the way its process ended say.
    static RunResult read(const std::string& path, const ChildStatus& status);
};

} // namespace monkey
