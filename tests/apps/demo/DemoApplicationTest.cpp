/*
 * Launches the demo application in a Harness and drives it with taps, keys, background switches
 * and host callbacks. Effects are read back from the in-process host, which lists the calls made
 * to it, and from the harness's audio. Input from the host side is answered only when a frame is
 * stepped.
 */
#include <gtest/gtest.h>

#include "apps/demo/DemoApplication.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/harness/Harness.h"
#include "platform/host/GameEntry.h"
#include "platform/host/HostCallbacks.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;
using demo::DemoApplication;

namespace {

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Borrowed from harness, which owns it.
        host = &harness.host();
        ASSERT_TRUE(harness.launch(*DemoApplication::start()));
        harness.step();
    }
    // The handlers are global and outlive the fixture; emptying them keeps a later test from
    // calling into this one's application.
    void TearDown() override { HostCallbacks::handlers() = HostCallbacks::Handlers(); }
    // GoogleTest builds a new fixture for each test, so the counts start afresh.
    Harness harness;
    InProcessHost* host = nullptr;
};

TEST_F(DemoTest, LaunchesToItsScreenWithLoopingMusic) {
    EXPECT_EQ(harness.sceneName(), "DemoLayer");
    EXPECT_EQ(harness.audio().musicFile(), "Main_BG.mp3");
    EXPECT_TRUE(harness.audio().musicLoops());
    EXPECT_FLOAT_EQ(harness.audio().getBackgroundMusicVolume(), 0.2f);
    EXPECT_EQ(Director::getInstance()->getWinSize().width, 1024);
}

TEST_F(DemoTest, ATapOnTheButtonAsksForAnAdAndOneBesideItDoesNothing) {
    harness.tap(500, 400);
    EXPECT_EQ(host->count("showFullAd"), 1);
    EXPECT_EQ(harness.audio().effectsPlayed("Tap.mp3"), 1);
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("Demo_Taps"), 1);
    harness.tap(100, 100);
    // Level with the button but 200 points to the right of the first tap. Counts are totals since
    // launch, so 1 means no further ad.
    harness.tap(700, 400);
    EXPECT_EQ(host->count("showFullAd"), 1);
    harness.back();
    EXPECT_EQ(host->count("showExitDialog"), 1);
}

TEST_F(DemoTest, BackgroundCancelsTheTouchAndPausesTheMusic) {
    harness.touchDown(Vec2(500, 400));
    // The finger is still down, so the touch must be cancelled, which the demo reports as its one
    // host call.
    harness.toBackground();
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].call.argument, "touch cancelled");
    EXPECT_TRUE(harness.audio().isBackgroundMusicPaused());
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    harness.toForeground();
    EXPECT_TRUE(harness.audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(Director::getInstance()->isAnimating());
}

TEST_F(DemoTest, HostCallbacksAreAnsweredWithAHostCallOnTheNextFrame) {
    HostCallbacks::rewardUser("NotShow");
    HostCallbacks::isFileDownloaded("true");
    // Nothing may go out before the step; then both answers leave in one frame, in the order
    // received.
    EXPECT_TRUE(host->calls().empty());
    harness.step();
    ASSERT_EQ(host->calls().size(), 2u);
    EXPECT_EQ(host->calls()[0].call.argument, "rewardUser NotShow");
    EXPECT_EQ(host->calls()[1].call.argument, "isFileDownloaded true");
}

TEST(GameEntry, AWholeNewApplicationReplacesThePreviousOne) {
    Application* first = createGameApplication();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Application::getInstance(), first);
    // From here on first has been replaced and must not be used.
    Application* second = createGameApplication();
    EXPECT_EQ(Application::getInstance(), second);
}

} // namespace
