/*
 * Drives the host's callbacks against a launched game and reads the effects back from its log, the
 * file search paths and the key-value store. A callback only asks for work. The tests call
 * game.step() before checking, because the effect appears on the next frame. The download test
 * depends on order, since each later call builds on the paths and the store key left by the
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FrameSceneSupport.h"
#include "platform/files/FileUtils.h"
#include "platform/host/HostCallbacks.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;

namespace {

class Callbacks : public frametest::LaunchedGame {};

TEST_F(Callbacks, RewardUserOnlyLogs) {
    struct Case {
        const char* text;
        bool notShow;
    } cases[] = {{"NotShow", true}, {"Show", false}};
    size_t writes = game.storeWrites().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log keeps growing across the cases, so each one compares the count with its own
        // starting value: "NotShow" adds 1 and "Show" adds 0.
        int before = game.log().count("Not Showwing");
        HostCallbacks::rewardUser(c.text);
        game.step();
        EXPECT_EQ(game.log().count("Not Showwing") - before, c.notShow ? 1 : 0);
        if (c.notShow) {
            EXPECT_TRUE(game.log().contains("Result 0"));
        }
    }
    EXPECT_EQ(game.storeWrites().size(), writes);  // nothing is granted or stored
}

TEST_F(Callbacks, FileDownloadedAddsTheStoryFolderOnTheFrameThread) {
    auto paths = FileUtils::instance().getSearchPaths();
    std::thread host([] { HostCallbacks::isFileDownloaded("false"); });
    host.join();
    EXPECT_EQ(FileUtils::instance().getSearchPaths(), paths);  // not before the next frame
    game.step();
    auto now = FileUtils::instance().getSearchPaths();
    ASSERT_EQ(now.size(), paths.size() + 1);
    EXPECT_EQ(now.back(), FileUtils::instance().getWritablePath() + "/Story0/");
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("isdownload_Story0"), 1);

    // The key picks the folder number: the first call ended in Story0, and with 3 stored the next
    // folder added is Story3.
    KeyValueStore::instance().setIntegerForKey("Current_Download", 3);
    // "true" is the one text here that adds no folder; "false" and "anything" both add one.
    HostCallbacks::isFileDownloaded("true");
    game.step();
    EXPECT_EQ(FileUtils::instance().getSearchPaths().size(), now.size());
    EXPECT_TRUE(game.log().contains("It Not works! isFileDownloaded"));
    HostCallbacks::isFileDownloaded("anything");
    HostCallbacks::bannerAdLoaded(2.5f);
    game.step();
    EXPECT_EQ(FileUtils::instance().getSearchPaths().back(), FileUtils::instance().getWritablePath() + "/Story3/");
    EXPECT_TRUE(game.log().contains("Banner Ad Loaded 2.500000"));
}

} // namespace
