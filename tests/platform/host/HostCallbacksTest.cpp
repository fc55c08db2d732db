/*
 * Checks that calls made by the host on its own thread are handed over to the frame thread and run
 * there, in order, when a frame is stepped. The handlers are one set shared by the whole process,
 * so tests install lambdas in it and put an empty set back afterwards. Calls that find no handler
 * or no Director are dropped with a log line. The last test makes and destroys Directors while
 * another thread keeps calling.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/Director.h"
#include "platform/harness/Harness.h"
#include "platform/host/HostCallbacks.h"

using namespace platform;

namespace {

class HostCallbacksTest : public ::testing::Test {
protected:
    // The lambdas hold references to locals of the test body, which are gone by now. Left in
    // place, they would be called with dangling references by a later test.
    void TearDown() override { HostCallbacks::handlers() = HostCallbacks::Handlers(); }
    Harness harness;
};

TEST_F(HostCallbacksTest, CallbacksFromAnotherThreadRunOnTheFrameThreadInOrder) {
    const std::thread::id frameThread = std::this_thread::get_id();
    // These locals need no lock: the handlers that write them should run inside harness.step(), on
    // this same thread.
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
        // A lost callback would keep the loop waiting for its 201 texts (200 rewards and one file)
        // for ever; the limit turns that into a failed check.
        if (harness.frames() > 100000) break;
    }
    hostThread.join();
    // The loop may end on the file text, before the banner and size calls have been sent. After
    // the join both have been made, and one more frame delivers them.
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
    // Two calls were waiting, yet the line appears once.
    EXPECT_EQ(harness.log().count("nobody handles rewardUser"), 1);
}

TEST(HostCallbacks, ACallbackBeforeTheDirectorExistsIsDropped) {
    Director::destroyInstance();
    LogCapture log;
    HostCallbacks::isFileDownloaded("false");
    EXPECT_EQ(log.count("isFileDownloaded arrived before the frame loop exists"), 1);
    // peekInstance looks without making a Director; getInstance would create one and defeat the
    // check.
    EXPECT_EQ(Director::peekInstance(), nullptr);
}

// The host may call while the frame loop comes and goes (the activity
// restarting): every callback is either run on the frame thread by a frame
// or dropped with its log line, never half of either.
TEST(HostCallbacks, CallbacksWhileDirectorsComeAndGoAreRunOnTheFrameThreadOrDropped) {
    Director::destroyInstance();
    LogCapture log;
    const std::thread::id frameThread = std::this_thread::get_id();
    int handled = 0;
    bool allOnFrameThread = true;
    // Shared by both threads, hence atomic. The plain handled and allOnFrameThread rely on the
    // handler running on the frame thread alone.
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread host([&] {
        for (int i = 0; i < 20000 && !stop.load(); ++i) {
            HostCallbacks::rewardUser("r");
            sent.fetch_add(1);
        }
    });
    // 200 short lives of three frames each, so that the host's calls fall before, during and after
    // a Director's life.
    for (int life = 0; life < 200; ++life) {
        Director* d = Director::getInstance();
        HostCallbacks::handlers().rewardUser = [&](const std::string&) {
            allOnFrameThread = allOnFrameThread && std::this_thread::get_id() == frameThread;
            ++handled;
        };
        for (int frame = 0; frame < 3; ++frame) d->mainLoop(1.0 / 60.0);
        Director::destroyInstance();
    }
    stop.store(true);
    // sent goes up only after rewardUser returns, so before the join handled could be ahead of it.
    host.join();
    // There is no fixture here to clear the handlers, and this one refers to locals about to go.
    HostCallbacks::handlers() = HostCallbacks::Handlers();
    EXPECT_TRUE(allOnFrameThread);
    EXPECT_LE(handled, sent.load());
    // An upper bound: it can catch a callback that was both run and logged as dropped, but not one
    // missing from both counts.
    EXPECT_LE(handled + log.count("rewardUser arrived before the frame loop exists"), sent.load());
}

} // namespace
