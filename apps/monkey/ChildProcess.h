#pragma once
// Forked children, the monkey's way of running the game where a crash, a
// sanitizer's report or a hang ends only that child: each run, each replay
// of a reduction and each probe (a teardown, a search for the way out) runs
// in one. A child starts as an exact copy of its parent's game, which is
// what a probe needs; a run forked from the monkey's own process, which
// never plays, starts from the state a fresh process starts from.
//
// The monkey's processes have one thread, so forking them is sound.
#include <sys/types.h>

#include <functional>
#include <string>

namespace monkey {

struct ChildStatus {
    bool exited = false;  // by _exit or exit; else by a signal
    int code = 0;         // the exit code, or the signal
    bool ok() const { return exited && code == 0; }
    bool timedOut() const;
    // "exit 3", "signal 6 (Aborted)", "hung (killed after its time)".
    std::string describe() const;
};

class ChildProcess {
public:
    // Forks a child that runs `body` and then _exits with its answer. The
    // child's standard error goes to `errPath` when given; it is killed by
    // an alarm after `seconds` (0: never).
    static pid_t start(const std::function<int()>& body, unsigned seconds, const std::string& errPath = "");
    // Waits for that child.
    static ChildStatus wait(pid_t pid);
    // Waits for any child; its pid goes to `pid`.
    static ChildStatus waitAny(pid_t& pid);
    // start then wait.
    static ChildStatus run(const std::function<int()>& body, unsigned seconds, const std::string& errPath = "");
};

} // namespace monkey
