/*
 * Forks a child to run a function under a time limit and turns the way it ended into a status the
 * parent can test or print. A pid from start() must be waited for once, by wait() or waitAny();
 * run() does both steps.
 */
#include "apps/monkey/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace monkey {

namespace {
ChildStatus statusOf(int raw) {
    ChildStatus s;
    if (WIFEXITED(raw)) {
        s.exited = true;
        s.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        // `exited` stays false, which is what marks `code` as a signal number.
        s.code = WTERMSIG(raw);
    } else {
        s.code = -1;
    }
    return s;
}
} // namespace

// SIGALRM is the signal of the alarm set in start().
bool ChildStatus::timedOut() const { return !exited && code == SIGALRM; }

std::string ChildStatus::describe() const {
    if (exited) return "exit " + std::to_string(code);
    if (timedOut()) return "hung (killed after its time)";
    const char* name = code > 0 ? strsignal(code) : nullptr;
    return "signal " + std::to_string(code) + (name ? std::string(" (") + name + ")" : std::string());
}

pid_t ChildProcess::start(const std::function<int()>& body, unsigned seconds, const std::string& errPath) {
    // Text still buffered at the fork would be copied into the child and written twice.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid != 0) return pid;  // the parent, or -1
    if (!errPath.empty()) {
        int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
        }
    }
    alarm(seconds);
    int code = body();
    std::fflush(stdout);
    std::fflush(stderr);
    // _exit skips the exit handlers and static destructors copied from the parent, and stdio's
    // flush with them; hence the flushes above.
    _exit(code);
}

ChildStatus ChildProcess::wait(pid_t pid) {
    // A failed fork reads as exit 127, so run() can pass start()'s answer straight on.
    if (pid < 0) return ChildStatus{true, 127};
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0) {
        if (errno != EINTR) return ChildStatus{true, 127};
    }
    return statusOf(raw);
}

ChildStatus ChildProcess::waitAny(pid_t& pid) {
    int raw = 0;
    while ((pid = waitpid(-1, &raw, 0)) < 0) {
        if (errno != EINTR) return ChildStatus{true, 127};
    }
    return statusOf(raw);
}

ChildStatus ChildProcess::run(const std::function<int()>& body, unsigned seconds, const std::string& errPath) {
    return wait(start(body, seconds, errPath));
}

} // namespace monkey
