#pragma once
// The two checks of a monkey run that need a copy of the game to spoil: each
// forks the run's process and works on the child's copy, so the run itself
// goes on untouched. The copy first moves the game's files (the store) to a
// folder of its own, so that nothing it writes reaches the run's.
//
//   teardown  the game torn down at this moment (the director and every
//             scene, as at the end of a run) is clean: no crash, no
//             sanitizer report, and under LeakSanitizer nothing leaked.
//   way out   the scene on screen can be left: once any transition is over,
//             the back key leaves it within 10 s (or brings up the exit or
//             back dialog), or it leaves by itself within 12 s, or after
//             those 12 s the back key (10 s) or a tap on one of its
//             touchable nodes (a Done, a Reload: 4 s) leaves it, each tried
//             on a copy of its own.
#include <memory>
#include <optional>
#include <string>

#include "apps/monkey/MonkeyWatch.h"

namespace platform {
class Harness;
}

namespace monkey {

class MonkeyProbes {
public:
    static constexpr unsigned kProbeSeconds = 120;  // a probe that takes longer has hung

    static std::optional<Failure> teardown(std::unique_ptr<platform::Harness>& harness);
    static std::optional<Failure> wayOut(platform::Harness& harness);

    // Tears the game down here and looks for leaks: 0 when clean, 4 when
    // LeakSanitizer found a leak.
    static int tearDownHere(std::unique_ptr<platform::Harness>& harness);
    static constexpr int kLeaked = 4;

    // Frames until the transition or scene change under way is over (at most 5 s).
    static void settle(platform::Harness& harness);
    // True when the scene on screen is settled: no transition, no change waiting.
    static bool settled();

    // For its life, the game's files (its writable folder and the store) are
    // a copy in a folder of this process's own, removed at the end: what a
    // forked copy writes never reaches its parent's files.
    class OwnFiles {
    public:
        OwnFiles();
        ~OwnFiles();
        OwnFiles(const OwnFiles&) = delete;
        OwnFiles& operator=(const OwnFiles&) = delete;

    private:
        std::string dir_;
    };
};

} // namespace monkey
