#include "platform/store/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using platform::FileUtils;
using platform::KeyValueStore;
using platform::LogCapture;

namespace {
namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "dino-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = dir + "/store.kv";
        store.setFilePath(path);
    }
    void TearDown() override {
        KeyValueStore::setCrashBeforeRename(false);
        fs::remove_all(dir);
    }
    std::string readFile() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeFile(const std::string& bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    int damageLines(const LogCapture& log) const { return log.count("KeyValueStore"); }

    std::string dir, path;
    KeyValueStore store;
};

TEST_F(KeyValueStoreTest, ValuesRoundTripThroughTheFile) {
    struct Int { const char* key; int value; } ints[] = {
        {"Hole_Best", 17}, {"TreeJump_Best", INT_MAX}, {"Water_Best", INT_MIN},
        {"Current_Download", 0}, {"isdownload_Story-1", -1},
        // Keys that would break a naive line format.
        {"", 5}, {"two words", 6}, {"line\nbreak", 7}, {"100%", 8}, {"end 1 00000000", 9},
        {"%41", 10}, {"\xc3\xbc\x01\x7f", 11},
    };
    for (const auto& i : ints) store.setIntegerForKey(i.key, i.value);
    store.setBoolForKey("diamond", true);
    store.setBoolForKey("off", false);
    ASSERT_TRUE(store.flush());

    KeyValueStore other;
    other.setFilePath(path);
    for (const auto& i : ints) EXPECT_EQ(other.getIntegerForKey(i.key, -99), i.value) << i.key;
    EXPECT_TRUE(other.getBoolForKey("diamond"));
    EXPECT_FALSE(other.getBoolForKey("off", true));
    EXPECT_EQ(other.getIntegerForKey("missing", 42), 42);
    EXPECT_TRUE(other.getBoolForKey("missing", true));
    // One value per key, read as either kind.
    EXPECT_EQ(other.getIntegerForKey("diamond"), 1);
    EXPECT_TRUE(other.getBoolForKey("Hole_Best"));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(KeyValueStoreTest, ASetIsOnlyInMemoryUntilFlushed) {
    store.setIntegerForKey("Hole_Best", 3);
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("Hole_Best"), 0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(KeyValueStoreTest, ACrashBeforeTheRenameKeepsTheOldValues) {
    store.setIntegerForKey("Water_Best", 10);
    ASSERT_TRUE(store.flush());
    const std::string before = readFile();

    store.setIntegerForKey("Water_Best", 20);
    store.setBoolForKey("diamond", true);
    KeyValueStore::setCrashBeforeRename(true);
    EXPECT_FALSE(store.flush());
    KeyValueStore::setCrashBeforeRename(false);
    EXPECT_EQ(readFile(), before);

    store.reload();
    EXPECT_EQ(store.getIntegerForKey("Water_Best"), 10);
    EXPECT_FALSE(store.getBoolForKey("diamond"));
    // The temp file left by the crash is simply written over next time.
    store.setIntegerForKey("Water_Best", 30);
    ASSERT_TRUE(store.flush());
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("Water_Best"), 30);
}

// A flush of values the file already holds writes nothing; a changed value,
// or a file changed or gone behind the store's back, is written. A directory
// where the temp file would go makes every write fail, so that a write tried
// shows.
TEST_F(KeyValueStoreTest, AFlushOfWhatTheFileHoldsWritesNothing) {
    store.setBoolForKey("diamond", false);
    ASSERT_TRUE(store.flush());
    const std::string written = readFile();
    fs::create_directory(path + ".tmp");
    LogCapture log;
    store.setBoolForKey("diamond", false);  // the level list's visit: the same value again
    EXPECT_TRUE(store.flush());
    store.reload();  // read back from the file: still the same
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(log.count("AtomicFile"), 0);

    store.setIntegerForKey("Hole_Best", 3);
    EXPECT_FALSE(store.flush());  // a change is written (and fails here)
    EXPECT_EQ(log.count("AtomicFile"), 1);
    fs::remove(path + ".tmp");
    ASSERT_TRUE(store.flush());
    const std::string withBest = readFile();
    EXPECT_NE(withBest, written);

    fs::remove(path);  // gone behind the store's back
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readFile(), withBest);
    writeFile(written);  // an older file put back
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readFile(), withBest);
}

TEST_F(KeyValueStoreTest, ADamagedFileLoadsEmptyWithOneLogLineAndIsReplaced) {
    store.setIntegerForKey("Hole_Best", 12);
    store.setBoolForKey("diamond", true);
    ASSERT_TRUE(store.flush());
    const std::string good = readFile();

    std::vector<std::pair<std::string, std::string>> damaged;
    // Every cut a crash on a file system without ordered writes could leave.
    for (size_t n = 0; n < good.size(); ++n)
        damaged.push_back({"cut to " + std::to_string(n), good.substr(0, n)});
    std::string flipped = good;
    flipped[flipped.find("12")] = '9';  // checksum no longer matches
    damaged.push_back({"changed value", flipped});
    damaged.push_back({"trailing bytes", good + "i x 1\n"});
    damaged.push_back({"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)});
    damaged.push_back({"other format", "<plist><dict/></plist>\n"});

    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        writeFile(bytes);
        LogCapture log;
        store.reload();
        EXPECT_EQ(store.getIntegerForKey("Hole_Best"), 0);
        EXPECT_FALSE(store.getBoolForKey("diamond"));
        EXPECT_EQ(damageLines(log), 1);

        store.setIntegerForKey("TreeJump_Best", 4);
        ASSERT_TRUE(store.flush());
        store.reload();
        EXPECT_EQ(store.getIntegerForKey("TreeJump_Best"), 4);
        EXPECT_EQ(store.getIntegerForKey("Hole_Best"), 0);
        EXPECT_EQ(damageLines(log), 1);
    }
}

TEST_F(KeyValueStoreTest, NoFileYetIsAQuietFirstRun) {
    LogCapture log;
    EXPECT_EQ(store.getIntegerForKey("Current_Download"), 0);
    EXPECT_EQ(damageLines(log), 0);
}

TEST_F(KeyValueStoreTest, ListenersHearEverySet) {
    std::vector<std::string> heard;
    int handle = store.addListener([&](const KeyValueStore::Write& w) {
        heard.push_back(w.key + (w.isBool ? " bool " : " int ") + std::to_string(w.value));
    });
    store.setBoolForKey("diamond", true);
    store.setIntegerForKey("isdownload_Story0", 1);
    store.flush();
    store.removeListener(handle);
    store.setBoolForKey("diamond", false);
    EXPECT_EQ(heard, (std::vector<std::string>{"diamond bool 1", "isdownload_Story0 int 1"}));
}

// Saving in the background: a flush returns at once, the latest values
// reach the file, a failed write is logged, reported by waitForSaves and
// written at the next flush, and a store that goes waits for its save.
TEST_F(KeyValueStoreTest, SavesInTheBackgroundReachTheFile) {
    store.setSavesInBackground(true);
    for (int best = 1; best <= 3; ++best) {
        store.setIntegerForKey("Water_Best", best);
        EXPECT_TRUE(store.flush());
    }
    store.reload();  // waits for the save, then reads the file
    EXPECT_EQ(store.getIntegerForKey("Water_Best"), 3);
    EXPECT_TRUE(store.waitForSaves());
    KeyValueStore reader;
    reader.setFilePath(path);
    EXPECT_EQ(reader.getIntegerForKey("Water_Best"), 3);

    fs::create_directory(path + ".tmp");  // every write fails
    LogCapture log;
    store.setIntegerForKey("Water_Best", 4);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.waitForSaves());
    EXPECT_EQ(log.count("AtomicFile"), 1);
    fs::remove(path + ".tmp");
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.waitForSaves());
    reader.reload();
    EXPECT_EQ(reader.getIntegerForKey("Water_Best"), 4);

    {
        KeyValueStore leaving;
        leaving.setFilePath(dir + "/leaving.kv");
        leaving.setSavesInBackground(true);
        leaving.setBoolForKey("diamond", true);
        leaving.flush();
    }  // gone: its save was waited for
    reader.setFilePath(dir + "/leaving.kv");
    EXPECT_TRUE(reader.getBoolForKey("diamond"));
}

// A fork while the store saves in the background: the child has a saving
// thread of its own and its save reaches the file (without the stop before
// the fork, the child would wait for a thread it does not have).
TEST_F(KeyValueStoreTest, AForkedChildSavesInTheBackgroundToo) {
    KeyValueStore& shared = KeyValueStore::instance();
    shared.setFilePath(path);
    shared.setSavesInBackground(true);
    shared.setIntegerForKey("Hole_Best", 1);
    shared.flush();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        shared.setIntegerForKey("Hole_Best", 2);
        shared.flush();
        ::_exit(shared.waitForSaves() ? 0 : 1);
    }
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 1000 && done == 0; ++i) {  // bounded: ten seconds
        done = ::waitpid(child, &status, WNOHANG);
        if (done == 0) ::usleep(10000);
    }
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    EXPECT_EQ(done, child) << "the child's save never finished";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    shared.setSavesInBackground(false);
    shared.reload();
    EXPECT_EQ(shared.getIntegerForKey("Hole_Best"), 2);
    shared.setFilePath("");
}

TEST_F(KeyValueStoreTest, TheDefaultFileIsInTheWritableDirectory) {
    auto& files = FileUtils::instance();
    files.setWritablePath(dir + "/writable");
    store.setFilePath("");
    EXPECT_EQ(store.getFilePath(), dir + "/writable/store.kv");
    store.setBoolForKey("diamond", true);
    ASSERT_TRUE(store.flush());  // makes the folder on demand
    EXPECT_TRUE(fs::exists(dir + "/writable/store.kv"));
    files.reset();
}

} // namespace
