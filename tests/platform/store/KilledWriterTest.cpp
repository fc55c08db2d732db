// A process killed (SIGKILL: nothing of it runs after) at any moment while it
// sets and flushes its stored values: every value it flushed before the kill
// is read back afterwards, and the file is never unreadable.
#include "platform/store/KeyValueStore.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

using platform::KeyValueStore;
using platform::LogCapture;

namespace {
namespace fs = std::filesystem;

constexpr int kKills = 40;
constexpr int kFlushesAtMost = 100000;  // the writer's own bound, should no kill come

// What flush number n writes: "round" = n and forty keys that depend on it,
// so a file that mixed two flushes would show.
void setRound(KeyValueStore& store, int n) {
    store.setIntegerForKey("round", n);
    store.setBoolForKey("diamond", n % 2 == 1);
    for (int k = 0; k < 40; ++k) store.setIntegerForKey("Best " + std::to_string(k), n * 40 + k);
}

// The writer: flushes round after round and reports each one flushed.
[[noreturn]] void writer(const std::string& path, int firstRound, int report) {
    KeyValueStore store;
    store.setFilePath(path);
    for (int n = firstRound; n < firstRound + kFlushesAtMost; ++n) {
        setRound(store, n);
        if (!store.flush()) _exit(2);
        if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(3);
    }
    _exit(0);
}

TEST(KilledWriter, EveryFlushedValueIsReadBackAndTheFileIsNeverUnreadable) {
    std::string tmpl = (fs::temp_directory_path() / "dino-store-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const std::string path = tmpl + "/store.kv";
    std::mt19937 moments(20240611u);
    int lastFlushed = -1;  // the last round any writer reported flushed
    int kills = 0;

    for (int attempt = 0; attempt < kKills; ++attempt) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const int firstRound = lastFlushed + 1;
        std::fflush(nullptr);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            writer(path, firstRound, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // A moment from the writer's start to a few dozen flushes in.
        ::usleep(std::uniform_int_distribution<unsigned>(0, 20000)(moments));
        kills += ::kill(pid, SIGKILL) == 0 ? 1 : 0;
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        int n = 0;
        while (::read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) lastFlushed = n;
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself, status " << status;

        LogCapture log;
        KeyValueStore reader;
        reader.setFilePath(path);
        const int round = reader.getIntegerForKey("round", -1);
        EXPECT_EQ(log.count("KeyValueStore"), 0) << "kill " << attempt << ": the file could not be read";
        // The flush under way at the kill may or may not have landed: at most one more.
        EXPECT_TRUE(round == lastFlushed || round == lastFlushed + 1)
            << "kill " << attempt << ": read round " << round << ", last flushed " << lastFlushed;
        if (round < 0) continue;
        EXPECT_EQ(reader.getBoolForKey("diamond"), round % 2 == 1);
        for (int k = 0; k < 40; ++k)
            ASSERT_EQ(reader.getIntegerForKey("Best " + std::to_string(k), -1), round * 40 + k)
                << "kill " << attempt << ": a value of another flush";
        lastFlushed = round;
    }
    EXPECT_EQ(kills, kKills);
    EXPECT_GT(lastFlushed, 0) << "no writer flushed at all";
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

} // namespace
