#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Director.h"
#include "platform/harness/Harness.h"
#include "platform/host/HostCallbacks.h"

using namespace platform;

namespace {

class HostCallbacksTest : public ::testing::Test {
protected:
    void TearDown() override { HostCallbacks::handlers() = HostCallbacks::Handlers(); }
    Harness harness;
};

TEST_F(HostCallbacksTest, CallbacksFromAnotherThreadRunOnTheFrameThreadInOrder) {
    const std::thread::id frameThread = std::this_thread::get_id();
    std::vector<std::string> texts;
    bool allOnFrameThread = true;
    float banner = 0;
    int sizes = 0;
    auto& h = HostCallbacks::handlers();
    h.rewardUser = [&](const std::string& t) {
        allOnFrameThread = allOnFrameThread && std::this_thread::get_id() == frameThread;
        texts.push_back(t);
    };
    h.isFileDownloaded = [&](const std::string& t) {
        allOnFrameThread = allOnFrameThread && std::this_thread::get_id() == frameThread;
        texts.push_back("file " + t);
    };
    h.bannerAdLoaded = [&](float v) { banner = v; };
    h.adBannerSize = [&] { ++sizes; };

    std::thread hostThread([] {
        for (int i = 0; i < 200; ++i) HostCallbacks::rewardUser("r" + std::to_string(i));
        HostCallbacks::isFileDownloaded("false");
        HostCallbacks::bannerAdLoaded(50.5f);
        HostCallbacks::adBannerSize();
    });
    // Frames run while the callbacks arrive; nothing is handled outside them.
    while (texts.size() < 201) {
        EXPECT_TRUE(texts.empty() || allOnFrameThread);
        harness.step();
        if (harness.frames() > 100000) break;
    }
    hostThread.join();
    harness.step();
    ASSERT_EQ(texts.size(), 201u);
    EXPECT_TRUE(allOnFrameThread);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(texts[i], "r" + std::to_string(i));
    EXPECT_EQ(texts.back(), "file false");
    EXPECT_EQ(banner, 50.5f);
    EXPECT_EQ(sizes, 1);
}

TEST_F(HostCallbacksTest, ACallbackWithoutAHandlerIsLoggedOnceAndDropped) {
    HostCallbacks::rewardUser("NotShow");
    HostCallbacks::rewardUser("NotShow");
    EXPECT_EQ(harness.log().count("nobody handles rewardUser"), 0);  // not before the frame
    harness.step();
    EXPECT_EQ(harness.log().count("nobody handles rewardUser"), 1);
}

TEST(HostCallbacks, ACallbackBeforeTheDirectorExistsIsDropped) {
    Director::destroyInstance();
    LogCapture log;
    HostCallbacks::isFileDownloaded("false");
    EXPECT_EQ(log.count("isFileDownloaded arrived before the frame loop exists"), 1);
    EXPECT_EQ(Director::peekInstance(), nullptr);
}

} // namespace
