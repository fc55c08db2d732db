/*
 * Runs a BusyLock on a bare node and counts the frames until it frees itself. The lock counts as
 * busy while actions run on its node, so delays, sound sequences and callbacks are all measured
 * the same way. The fixture steps the harness at 60 frames a second, and a hold that ends between
 * two frames lasts to the next one.
 */
#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/BusyLock.h"
#include "frame/SoundAction.h"
#include "platform/actions/Actions.h"
#include "platform/audio/recording/RecordingAudio.h"

using namespace platform;

namespace {

class BusyLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The node joins the running scene before the lock is bound to it, because only nodes in a
        // running scene have their actions advanced.
        Layer* layer = toolkittest::runEmptyScene(game);
        node = Node::create();
        layer->addChild(node);
        lock = BusyLock(node);
    }
    // Frames until the lock is free again, at most `most`.
    int framesBusy(int most = 1000) {
        // The cap makes a lock that never frees itself fail the frame count instead of hanging the
        // test.
        int n = 0;
        while (lock.isBusy() && n < most) {
            game.step();
            ++n;
        }
        return n;
    }
    Harness game;
    Node* node = nullptr;
    BusyLock lock;
};

// The level list's press (0.3 s), the egg's crack (0.47 s), a tickle (3.33 s).
TEST_F(BusyLockTest, AHoldLocksForItsWholeFramesFromTheNextFrame) {
    struct Case {
        double seconds;
        // Seconds times 60, rounded up: 0.47 s is 28.2 frames, so 29; 3.33 s is 199.8, so 200.
        int frames;
    } cases[] = {{0.3, 18}, {0.47, 29}, {3.33, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_FALSE(lock.isBusy());
        lock.hold(c.seconds);
        EXPECT_TRUE(lock.isBusy());
        EXPECT_EQ(framesBusy(), c.frames);
    }
}

TEST_F(BusyLockTest, EveryActionOnTheNodeCountsSoTheLongestDecides) {
    // The meat: a 5.01 s delay and a sound sequence of 1.67 + 0.47 + 1.67 s.
    lock.hold(Sequence::create(SoundAction::create("Care_Smell.mp3", 1.67),
                               SoundAction::create("Memmory_Tap.mp3", 0.47),
                               SoundAction::create("Dino_Angry.mp3", 1.67)));
    lock.hold(5.01);
    // The sequence lasts 3.81 s, so the 5.01 s delay decides: 300.6 frames, rounded up to 301.
    EXPECT_EQ(framesBusy(), 301);
    EXPECT_EQ(game.audio().effectsPlayed("Dino_Angry.mp3"), 1);

    // A sound sequence alone holds it as long as it plays.
    lock.hold(Sequence::create(SoundAction::create("test2.mp3", 1), SoundAction::create("Ball_1.mp3", 0.73)));
    EXPECT_EQ(framesBusy(), 104);
}

TEST_F(BusyLockTest, HoldThenCallsAtTheEndAndReleaseEndsTheLockAtOnce) {
    int calls = 0;
    bool busyInCall = false;
    lock.holdThen(1.3, [&] {
        ++calls;
        busyInCall = lock.isBusy();
    });
    // 1.3 s is 78 frames: nothing after 77, the call on the next.
    game.step(77);
    EXPECT_EQ(calls, 0);
    game.step();
    EXPECT_EQ(calls, 1);
    // The lock is still held inside the callback and is free only once that frame is over.
    EXPECT_TRUE(busyInCall);
    EXPECT_FALSE(lock.isBusy());

    lock.hold(3);
    lock.holdThen(1, [&] { ++calls; });
    game.step(10);
    // Ten frames in, both holds are pending; release drops the callback too, so the count stays 1
    // after the second has passed.
    lock.release();
    EXPECT_FALSE(lock.isBusy());
    game.advance(2);
    EXPECT_EQ(calls, 1);

    // A lock without a node ignores a hold and stays free.
    BusyLock none;
    none.hold(1);
    EXPECT_FALSE(none.isBusy());
}

} // namespace
