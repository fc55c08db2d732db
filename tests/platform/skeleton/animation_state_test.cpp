/*
 * Tests how an AnimationState queues, mixes and hands over animations, with expected times counted
 * in frames of 1/60 s. The fixture builds one set of skeleton data, then makes a skeleton and a
 * state from it. A test fills tracks through setAnimation or addAnimation, calls step to advance
 * time and pose the skeleton, then reads the current entry, the bones or what the listeners
 * recorded. Expected values depend on the exact number of steps since an entry started, so adding
 * or removing a step shifts what follows.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/skeleton_fixtures.h"
#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"

using namespace platform::skeleton;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class AnimationStateTest : public ::testing::Test {
protected:
    AnimationStateTest() {
        fixtures::SkeletonFixture f;
        // The lengths are whole frames: Idle 60, Idle_EB 45, Entry 30, Tap 12. Idle's rotate keys
        // carry no angle and serve to make it 1 s long. Lift, Slide and Spin have a single key at
        // time 0, so they show their full pose from the first step.
        f.event("step")
            .animation("Entry", 0.5)
            .animationJson("Idle", R"("bones": {"root": {"rotate": [{"time": 0}, {"time": 1}]}},
                                      "events": [{"time": 0.25, "name": "step"}])")
            .animation("Idle_EB", 0.75)
            .animation("Tap", 0.2)
            .animationJson("Zero", "")
            .animationJson("Move", R"("bones": {"root": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 100}]}})")
            .animationJson("Lift", R"("bones": {"root": {"translate": [{"time": 0, "y": 40}]}})")
            .animationJson("Slide", R"("bones": {"root": {"translate": [{"time": 0, "x": 100}]}})")
            .animationJson("Spin", R"("bones": {"root": {"rotate": [{"time": 0, "angle": 90}]}})");
        data = f.build();
        skeleton = std::make_unique<Skeleton>(*data);
        state = std::make_unique<AnimationState>(*data);
    }
    // One frame the way the skeleton node runs it.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The order matters: update moves the track times on, apply writes the pose for those
            // times into the bones, and only then can world transforms be worked out from the new
            // pose.
            state->update(kFrame);
            state->apply(*skeleton);
            skeleton->updateWorldTransform();
        }
    }
    std::string current(int track = 0) const {
        // A track with nothing on it gives a null entry, which must be caught before the
        // animation's name is read.
        TrackEntry* e = state->getCurrent(track);
        return e ? e->getAnimation()->name() : "";
    }
    float rootX() const { return skeleton->bones()[0].x; }

    // Members are destroyed in reverse order, so the state and the skeleton go before the data
    // they were built from. Keep the data first.
    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

TEST_F(AnimationStateTest, ALoopingEntryHandsOverAtTheEndOfItsLoop) {
    state->setAnimation(0, "Idle", true);
    state->addAnimation(0, "Tap", false);
    step(59);
    EXPECT_EQ(current(), "Idle");
    step(1);  // 1 s = 60 frames
    EXPECT_EQ(current(), "Tap");

    // Queued behind a loop that has already run 1.5 loops: the loop in
    // progress finishes first (at 2 s).
    state->setAnimation(0, "Idle", true);
    // 90 frames are 1.5 s, the middle of the second loop. The next 29 end at frame 119, and one
    // more reaches 120, which is 2 s.
    step(90);
    state->addAnimation(0, "Tap", false);
    step(29);
    EXPECT_EQ(current(), "Idle");
    step(1);
    EXPECT_EQ(current(), "Tap");
}

TEST_F(AnimationStateTest, ThreeHundredQueuedEntriesPlayInOrderOnTheirFrames) {
    std::vector<std::string> queued;
    std::vector<std::pair<std::string, int>> starts;
    int frame = 0, ends = 0;
    // The listener captures frame by reference, so each start is stamped with the frame being run.
    // The first entry starts inside addAnimation, before any step, and is stamped 0.
    state->setStartListener([&](TrackEntry* e) { starts.emplace_back(e->getAnimation()->name(), frame); });
    state->setEndListener([&](TrackEntry*) { ++ends; });
    state->clearTracks();
    for (int i = 0; i < 300; ++i) {
        queued.push_back(i % 3 == 0 ? "Idle_EB" : "Idle");
        ASSERT_TRUE(state->addAnimation(0, queued.back(), false));
    }
    // Idle is 60 frames, Idle_EB 45: every entry starts on a whole frame.
    int total = 0;
    // Start frames are running sums of the lengths before them. With 100 entries of 45 frames and
    // 200 of 60, the total is 16500, so even a tiny rounding drift per entry would show up as a
    // late start.
    std::vector<int> expectedStart;
    for (const std::string& n : queued) {
        expectedStart.push_back(total);
        total += n == "Idle" ? 60 : 45;
    }
    // The loop counts in the outer variable that the start listener reads; a new local one would
    // leave the stamps at 0. The 30 extra frames show that nothing happens after the last entry
    // completes.
    for (frame = 1; frame <= total + 30; ++frame) step();
    ASSERT_EQ(starts.size(), 300u);
    for (size_t i = 0; i < 300; ++i) {
        EXPECT_EQ(starts[i].first, queued[i]) << i;
        EXPECT_EQ(starts[i].second, expectedStart[i]) << i;
    }
    // One end fewer than the starts: an entry ends when another takes its place, and nothing
    // replaces the last.
    EXPECT_EQ(ends, 299);
    // The last entry holds its last pose.
    EXPECT_EQ(current(), queued.back());
    EXPECT_TRUE(state->getCurrent(0)->isComplete());
}

TEST_F(AnimationStateTest, ClearingKeepsThePoseAndTheNextQueueStartsAtOnce) {
    state->setAnimation(0, "Move", false);
    step(30);
    // Move takes x from 0 to 100 in 1 s, so 30 frames give 50. After the clear, 30 more steps must
    // leave it there.
    EXPECT_NEAR(rootX(), 50, 1e-3);
    state->clearTracks();
    step(30);
    EXPECT_NEAR(rootX(), 50, 1e-3);
    EXPECT_EQ(state->getCurrent(0), nullptr);

    // The title's tap: clear, then "Tap" once and "Idle" for ever.
    state->clearTracks();
    EXPECT_TRUE(state->addAnimation(0, "Tap", false));
    // No step has run yet: on an empty track, an entry added without a delay becomes current
    // within the call.
    EXPECT_EQ(current(), "Tap");
    state->addAnimation(0, "Idle", true);
    step(11);
    EXPECT_EQ(current(), "Tap");
    step(1);
    EXPECT_EQ(current(), "Idle");
    step(600);
    EXPECT_EQ(current(), "Idle");
}

TEST_F(AnimationStateTest, TheLastEntryHoldsItsLastPose) {
    state->setAnimation(0, "Move", false);
    step(120);
    EXPECT_FLOAT_EQ(rootX(), 100);
    EXPECT_EQ(current(), "Move");
    // 120 frames are twice the length of Move, yet the animation time stops at its end, 1.0.
    EXPECT_DOUBLE_EQ(state->getCurrent(0)->getAnimationTime(), 1.0);
}

TEST_F(AnimationStateTest, TimeScalesSpeedUpEveryTrack) {
    int completes = 0;
    state->setCompleteListener([&](TrackEntry*) { ++completes; });
    state->setTimeScale(2);
    state->setAnimation(0, "Idle", false);
    // At scale 2 the 60 frames of Idle pass in 30, so it is not complete at 29.
    step(29);
    EXPECT_EQ(completes, 0);
    step(1);
    EXPECT_EQ(completes, 1);

    // An entry's own scale multiplies the state's: 1.4 x 2.
    state->setAnimation(0, "Move", false)->setTimeScale(1.4f);
    step(6);
    // Six frames are 0.1 s, or 0.28 s at the combined scale of 2.8, which puts x at 28.
    EXPECT_NEAR(rootX(), 100 * 6 * kFrame * 2.8, 1e-3);
}

TEST_F(AnimationStateTest, ListenersFireInOrder) {
    std::vector<std::string> log;
    state->setStartListener([&](TrackEntry* e) { log.push_back("start " + e->getAnimation()->name()); });
    state->setEndListener([&](TrackEntry* e) { log.push_back("end " + e->getAnimation()->name()); });
    state->setCompleteListener([&](TrackEntry* e) { log.push_back("complete " + e->getAnimation()->name()); });
    state->setEventListener([&](TrackEntry* e, Event* ev) {
        log.push_back("event " + e->getAnimation()->name() + " " + ev->data->name + " " + std::to_string(ev->time));
    });
    TrackEntry* idle = state->setAnimation(0, "Idle", false);
    idle->completeListener = [&](TrackEntry*) { log.push_back("own complete"); };
    TrackEntry* tap = state->addAnimation(0, "Tap", false);
    tap->startListener = [&](TrackEntry*) { log.push_back("own start"); };
    // 72 frames are the 60 of Idle plus the 12 of Tap. An entry's own listener fires before the
    // state's, and the old entry ends before the next one starts.
    step(72);
    std::vector<std::string> expected = {"start Idle",   "event Idle step 0.250000", "own complete", "complete Idle",
                                         "end Idle",     "own start",                "start Tap",    "complete Tap"};
    EXPECT_EQ(log, expected);

    // A looping entry completes at the end of every loop, and fires its
    // events in every loop.
    log.clear();
    state->setAnimation(0, "Idle", true);
    step(150);
    // Tap was still held, so replacing it ends it first. 150 frames are 2.5 loops: events fall at
    // 0.25, 1.25 and 2.25 s and completions at 1 and 2 s. The event's time stays 0.25 because it
    // is counted within the animation.
    expected = {"end Tap", "start Idle", "event Idle step 0.250000", "complete Idle", "event Idle step 0.250000",
                "complete Idle", "event Idle step 0.250000"};
    EXPECT_EQ(log, expected);
}

TEST_F(AnimationStateTest, ListenersMayChangeTheState) {
    int starts = 0;
    state->setCompleteListener([&](TrackEntry* e) {
        // Both calls change the track from inside the update that is completing an entry, so the
        // state has to survive its current entry being replaced or removed by a listener.
        if (e->getAnimation()->name() == "Tap") state->setAnimation(0, "Entry", false);
        if (e->getAnimation()->name() == "Entry") state->clearTracks();
    });
    state->setStartListener([&](TrackEntry*) { ++starts; });
    state->setAnimation(0, "Tap", false);
    state->addAnimation(0, "Idle", true);
    step(200);
    EXPECT_EQ(starts, 3);  // Tap, Idle (its turn came), Entry
    EXPECT_EQ(state->getCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, UnknownNamesAreIgnoredWithOneLogLine) {
    platform::LogCapture log;
    state->setAnimation(0, "Idle", true);
    // Ten calls with the same unknown name must log one line between them, and leave the playing
    // entry and its queue untouched.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(state->setAnimation(0, "Dance_9", true), nullptr);
        EXPECT_EQ(state->addAnimation(0, "Dance_9", false), nullptr);
    }
    EXPECT_EQ(log.count("Dance_9"), 1);
    EXPECT_EQ(current(), "Idle");
    EXPECT_EQ(state->getCurrent(0)->getNext(), nullptr);
    // Track numbers run from 0 to kMaxTracks - 1; the values just outside either end give null.
    EXPECT_EQ(state->setAnimation(-1, "Idle", true), nullptr);
    EXPECT_EQ(state->setAnimation(AnimationState::kMaxTracks, "Idle", true), nullptr);
}

TEST_F(AnimationStateTest, DelaysCountFromThePreviousStartOrWaitOnAnEmptyTrack) {
    state->setAnimation(0, "Idle", true);
    // The delay counts from the start of Idle, so Tap cuts into the loop at 0.5 s, frame 30,
    // instead of waiting for its end.
    state->addAnimation(0, "Tap", false, 0.5f);
    step(29);
    EXPECT_EQ(current(), "Idle");
    step(1);
    EXPECT_EQ(current(), "Tap");
    // A negative delay starts the entry that much before the end.
    state->setAnimation(0, "Entry", false);
    // Entry is 0.5 s long, so Tap starts at 0.5 - 0.25 = 0.25 s, which is frame 15.
    state->addAnimation(0, "Tap", false, -0.25f);
    step(15);
    EXPECT_EQ(current(), "Tap");

    state->clearTracks();
    state->addAnimation(1, "Move", false, 0.5f);
    // With no earlier entry on track 1, the 0.5 s delay is a plain wait of 30 frames. Six more
    // frames play 0.1 s of Move, giving x = 10.
    step(30);
    EXPECT_FLOAT_EQ(rootX(), 0);
    step(6);
    EXPECT_NEAR(rootX(), 10, 1e-3);
}

TEST_F(AnimationStateTest, LaterTracksPoseOverEarlierOnes) {
    state->setAnimation(0, "Move", true);
    state->setAnimation(1, "Spin", true);
    step(30);
    EXPECT_NEAR(rootX(), 50, 1e-3);
    EXPECT_FLOAT_EQ(skeleton->bones()[0].rotation, 90);
    state->setAnimation(1, "Lift", true);  // keys x as well: track 1 wins
    step(1);
    EXPECT_FLOAT_EQ(rootX(), 0);
    state->clearTrack(1);
    EXPECT_EQ(current(1), "");
    EXPECT_EQ(current(0), "Move");
}

TEST_F(AnimationStateTest, HandingOverResetsWhatTheNextAnimationDoesNotKey) {
    state->setAnimation(0, "Lift", false);
    step(1);
    EXPECT_FLOAT_EQ(skeleton->bones()[0].y, 40);
    state->setAnimation(0, "Spin", false);
    step(1);
    // Spin has no translate timeline, so the 40 left by Lift has to be undone by the handover
    // itself.
    EXPECT_FLOAT_EQ(skeleton->bones()[0].y, 0);
    EXPECT_FLOAT_EQ(skeleton->bones()[0].rotation, 90);
    // Clearing is not handing over: the pose stays.
    state->clearTracks();
    state->setAnimation(0, "Lift", false);
    step(1);
    EXPECT_FLOAT_EQ(skeleton->bones()[0].rotation, 90);
}

TEST_F(AnimationStateTest, MixesCrossfadeAndDefaultToNone) {
    EXPECT_FLOAT_EQ(state->getMix(data->findAnimation("Lift"), data->findAnimation("Slide")), 0);
    ASSERT_TRUE(state->setMix("Lift", "Slide", 0.5f));
    EXPECT_FALSE(state->setMix("Lift", "Nope", 0.5f));
    std::vector<std::string> ends;
    state->setEndListener([&](TrackEntry* e) { ends.push_back(e->getAnimation()->name()); });
    state->setAnimation(0, "Lift", false);
    step(1);
    TrackEntry* slide = state->setAnimation(0, "Slide", false);
    EXPECT_FLOAT_EQ(slide->getMixDuration(), 0.5f);
    // 15 frames are half of the 0.5 s mix: y falls from 40 to 20 while x rises from 0 to 50. Lift
    // does not end until the mix is over, at frame 30.
    step(15);
    EXPECT_NEAR(skeleton->bones()[0].y, 20, 1e-3);
    EXPECT_NEAR(rootX(), 50, 1e-3);
    EXPECT_TRUE(ends.empty());
    step(15);
    EXPECT_EQ(ends, std::vector<std::string>{"Lift"});
    EXPECT_FLOAT_EQ(rootX(), 100);
    EXPECT_FLOAT_EQ(skeleton->bones()[0].y, 0);
}

TEST_F(AnimationStateTest, EmptyAnimationsCompleteAtOnce) {
    int completes = 0;
    state->setCompleteListener([&](TrackEntry*) { ++completes; });
    for (int i = 0; i < 10; ++i) state->addAnimation(0, "Zero", false);
    state->addAnimation(0, "Tap", false);
    // One step has to run through all ten Zero entries and reach Tap; spending a frame on each
    // would leave Zero current.
    step(1);
    EXPECT_EQ(completes, 10);
    EXPECT_EQ(current(), "Tap");
}

} // namespace
