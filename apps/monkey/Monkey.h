#pragma once
// The monkey: seeded random events over every scene of the game, with the
// invariants of MonkeyWatch and the probes of MonkeyProbes, every run a
// script of the headless runner, every failure reduced to the shortest
// script that still fails.
//
//     dino_monkey [--seeds LIST] [--events N | --total-events N] [--start NAME]...
//                 [--roads DIR] [--assets DIR] [--out DIR] [--jobs N]
//                 [--check-every N] [--teardown-every N] [--max-nodes N]
//                 [--timeout S] [--max-tests N] [--list]
//     dino_monkey --replay FILE [--assets DIR] [--out DIR] [--max-tests N]
//
// The roads are the runner's (Roads::folder()) unless --roads names a folder;
// the resources are the stand-in package unless --assets names the package.
// Each start (the title, every stage of every road: MonkeyStarts) is run once
// per seed of LIST ("1,2,5-9"; default 1) with N events of its own (default
// 2000; --total-events shares N among all runs), each in a child process of
// its own, up to --jobs at a time. Every run's script is written to the out
// folder (default out/monkey) as <start>-s<seed>.script, its standard error
// (a sanitizer's report) as .log. A run that fails is replayed, cut after
// the failing event and reduced (Reducer) to <start>-s<seed>.reduced.script,
// with the invariant broken in its first lines and the report of its last
// failing replay in .reduced.log. --replay plays a script (a run's or a
// reduced one) with every check after every event, and reduces it when it
// fails.
//
// Exit codes: 0 when every run held; 1 when one failed; 2 for bad options.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "apps/monkey/MonkeyRun.h"
#include "apps/monkey/MonkeyStarts.h"

namespace monkey {

struct MonkeyOptions {
    std::vector<uint32_t> seeds{1};
    int events = 2000;
    long totalEvents = 0;             // > 0: shared among the runs instead
    std::vector<std::string> starts;  // empty: all
    std::string roads;
    std::string assets;
    std::string out = "out/monkey";
    int jobs = 1;
    int checkEvery = 4;
    int teardownEvery = 97;
    size_t maxNodes = Limits().maxNodes;
    unsigned timeout = 1200;          // seconds for one run or one replay
    int maxTests = 300;               // replays one reduction may spend
    std::string replay;
    bool list = false;
    // For tests: the application and the game-scene rule.
    AppFactory app;
    Limits limits;
};

struct RunReport {
    std::string name;
    std::string script;   // the run's script
    RunResult result;
    std::string reduced;  // the reduced script, when it failed
    size_t reducedEvents = 0;
    bool minimal = false;
};

// A start and the monkey's seed of one run.
struct StartRun {
    const Start* start;
    uint32_t seed;
};

class Monkey {
public:
    static constexpr int kOk = 0, kFailed = 1, kBadInput = 2;

    static int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const MonkeyOptions& defaults = MonkeyOptions());
    static bool parseOptions(const std::vector<std::string>& args, MonkeyOptions& options, std::string& message);

    // Every run of the options' starts and seeds; a line each on `out`.
    static std::vector<RunReport> runAll(const MonkeyOptions& options, const std::vector<Start>& starts,
                                         std::ostream& out);
    // One run, and its reduction when it fails.
    static RunReport runOne(const MonkeyOptions& options, const Start& start, uint32_t seed, int events);
    // The runs of the stages of one road from one launch seed (each run's
    // road is the start of the longest one's): the road is played once, each
    // run goes on in a branch where its stage ends, and a run the road did
    // not reach (it broke before) runs on its own as runOne.
    static std::vector<RunReport> runRoad(const MonkeyOptions& options, const std::vector<StartRun>& runs, int events);
    // Plays a script with every check; reduces it when it fails.
    static RunReport replay(const MonkeyOptions& options, const std::string& file, std::string& message);

    static const char* usage();

private:
    static RunPlan plan(const MonkeyOptions& options, const std::vector<std::string>& comments, uint32_t launchSeed,
                        std::vector<Event> events);
    static RunPlan startPlan(const MonkeyOptions& options, const Start& start, uint32_t seed, int events,
                             RunReport& report, std::string& about);
    static RunReport finish(const MonkeyOptions& options, const std::string& name, const RunPlan& plan,
                            const std::string& about, RunReport report);
};

} // namespace monkey
