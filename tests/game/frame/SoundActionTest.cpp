/*
 * Checks an action that plays a sound for a given time and stops it when the time is up, at 60
 * frames a second. The fixture gives "voice.mp3" a length of 2 seconds and puts a node in a
 * running scene. The tests run the action on that node alone, in a sequence or repeated, step
 * whole frames and ask the audio recorder what is playing. The effect's id links the two sides: it
 * is 0 until the action has started the sound.
 */
#include <gtest/gtest.h>

#include "frame/SoundAction.h"
#include "platform/actions/Actions.h"
#include "platform/audio/recording/AudioRecorder.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/harness/Harness.h"

using namespace platform;

namespace {

class SoundActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The length is set through a static call and outlives the fixture, so TearDown clears it.
        AudioRecorder::setSoundLength("voice.mp3", 2.0);
        Scene* s = Scene::create();
        node = Node::create();
        s->addChild(node);
        game.runScene(s);
    }
    void TearDown() override { AudioRecorder::clearSoundLengths(); }
    Harness game;
    Node* node = nullptr;
};

TEST_F(SoundActionTest, CutsALongerSoundAtItsDuration) {
    auto* a = SoundAction::create("voice.mp3", 0.5);
    // No sound has been started yet, so there is no id to stop or to ask about.
    EXPECT_EQ(a->getID(), 0u);
    node->runAction(a);
    game.step(1);
    unsigned id = a->getID();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(game.audio().isEffectPlaying(id));
    // Together with the first step this makes 30 frames, exactly 0.5 s, so the 2-second sound is
    // cut with 1.5 s left.
    game.step(29);
    EXPECT_FALSE(game.audio().isEffectLive(id));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SoundActionTest, TheEffectStopsOnTheFrameTheDurationEndsNotBeforeOrAfter) {
    // A 2-second sound under actions of 0.5 s (30 frames), the title voice's
    // 1.17 s (70.2 frames: the stop falls in frame 71) and 0.2 s (exactly
    // 12 frames, which must not slip to 13 through rounding).
    struct Case {
        double seconds;
        int stopFrame;
    };
    for (Case c : {Case{0.5, 30}, Case{1.17, 71}, Case{0.2, 12}}) {
        SCOPED_TRACE(c.seconds);
        auto* a = SoundAction::create("voice.mp3", c.seconds);
        node->runAction(a);
        game.step(1);
        unsigned id = a->getID();
        ASSERT_TRUE(game.audio().isEffectPlaying(id));
        // The step above already counts as frame 1. The limit of 200 ends the loop if the sound is
        // never stopped, and the comparison below then fails instead of the test hanging.
        int frame = 1;
        while (frame < 200 && game.audio().isEffectLive(id)) {
            game.step(1);
            ++frame;
        }
        EXPECT_EQ(frame, c.stopFrame);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(SoundActionTest, ASequenceMovesOnAsTheSoundEnds) {
    int calledAtFrame = -1;
    node->runAction(Sequence::create(SoundAction::create("voice.mp3", 2.0),
                                     CallFunc::create([&] { calledAtFrame = static_cast<int>(Director::getInstance()->getTotalFrames()); })));
    // 2.0 s is 120 frames. The ten spare frames let a late call happen and show up as a higher
    // number.
    game.step(130);
    EXPECT_EQ(calledAtFrame, 120);
}

TEST_F(SoundActionTest, ARepeatPlaysAgainAndStopsThePreviousPlayFirst) {
    node->runAction(Repeat::create(SoundAction::create("voice.mp3", 2.0), 3));
    // Three plays of 2 s take 3 x 120 = 360 frames, so the last stop falls on the final frame
    // stepped.
    game.step(360);
    EXPECT_EQ(game.audio().effectsPlayed("voice.mp3"), 3);
    EXPECT_EQ(game.audio().count(AudioEvent::Kind::EffectStop), 3);
    // Each stop comes before the next play.
    const auto& ev = game.audio().events();
    // Goes up on a play and down on a stop; it must be 0 at each new play, or two copies of the
    // voice would overlap.
    int playing = 0;
    for (const AudioEvent& e : ev) {
        if (e.kind == AudioEvent::Kind::Effect) {
            EXPECT_EQ(playing, 0);
            ++playing;
        }
        if (e.kind == AudioEvent::Kind::EffectStop) --playing;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SoundActionTest, StoppingTheNodeSilencesTheEffect) {
    auto* a = SoundAction::create("voice.mp3", 2.0);
    node->runAction(Sequence::create(DelayTime::create(0.1), a));
    // The delay takes 6 frames, so by frame 20 the sound has begun and is far from its end at 2.1
    // s.
    game.step(20);
    unsigned id = a->getID();
    ASSERT_TRUE(game.audio().isEffectPlaying(id));
    // Removing the action early must stop the sound as well, with no further frame needed.
    node->stopAllActions();
    EXPECT_FALSE(game.audio().isEffectLive(id));
}

TEST_F(SoundActionTest, CloneAndReverseKeepFileAndDuration) {
    auto* a = SoundAction::create("voice.mp3", 1.17);
    for (SoundAction* copy : {a->clone(), a->reverse()}) {
        EXPECT_EQ(copy->getFileName(), "voice.mp3");
        EXPECT_DOUBLE_EQ(copy->getDuration(), a->getDuration());
        // A copy starts without an id, so it cannot stop the sound of the action it was made from.
        EXPECT_EQ(copy->getID(), 0u);
    }
}

} // namespace
