/*
 * Checks the audio engine that plays nothing but keeps track of what would be playing. Time passes
 * for its tracks only through advance, so the tests step it frame by frame and know exactly when a
 * track must end. They follow tracks through volume, pause and stop by id, and an id that has
 * ended answers ERROR. The last test installs the engine as the game's backend and reads its list
 * of events.
 */
#include "platform/audio/AudioEngine.h"
#include "platform/audio/recording/RecordingAudioEngine.h"

#include <gtest/gtest.h>

using platform::AudioEngine;
using platform::AudioEvent;
using platform::RecordingAudioEngine;
using State = platform::AudioEngine::State;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Each test gets a new engine, but the declared sound lengths are static and shared by all
// engines, so they are cleared both before and after.
class RecordingAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { RecordingAudioEngine::clearSoundLengths(); }
    void TearDown() override { RecordingAudioEngine::clearSoundLengths(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.advance(kFrame);
    }
    RecordingAudioEngine engine;
};

// The camp-fire band: six silent looping tracks, each turned up on its own.
TEST_F(RecordingAudioEngineTest, EachTrackKeepsItsOwnVolume) {
    int ids[6];
    for (int k = 0; k < 6; ++k) {
        ids[k] = engine.play2d("Fir_Play_" + std::to_string(k + 1) + ".mp3", true, 0.0f);
        EXPECT_NE(ids[k], AudioEngine::INVALID_AUDIO_ID);
        for (int j = 0; j < k; ++j) EXPECT_NE(ids[j], ids[k]);
    }
    engine.setVolume(ids[2], 1.0f);
    engine.setVolume(ids[4], 1.0f);
    // Turned up and down again, so only ids[2] is left at full volume.
    engine.setVolume(ids[4], 0.0f);
    // 100 seconds, to show that looping tracks do not run out.
    frames(6000);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(engine.getState(ids[k]), State::PLAYING);
        EXPECT_EQ(engine.getVolume(ids[k]), k == 2 ? 1.0f : 0.0f);
    }

    engine.stopAll();
    for (int id : ids) EXPECT_EQ(engine.getState(id), State::ERROR);
    engine.setVolume(ids[0], 1.0f);  // an ended id: nothing happens
    EXPECT_EQ(engine.getVolume(ids[0]), 0.0f);
    EXPECT_EQ(engine.liveTrackCount(), 0);
    // Counts the tracks ever started, so stopping them does not lower it.
    EXPECT_EQ(engine.count(AudioEvent::Kind::Track), 6);
}

TEST_F(RecordingAudioEngineTest, ANonLoopingTrackEndsAfterItsLengthUnlessPaused) {
    RecordingAudioEngine::setSoundLength("Dance1.mp3", 2.0);
    int track = engine.play2d("Dance1.mp3");
    int unknown = engine.play2d("not_declared.mp3");
    frames(30);
    engine.pauseAll();
    EXPECT_EQ(engine.getState(track), State::PAUSED);
    // Ten seconds of pause must not count towards either track's length.
    frames(600);
    engine.resumeAll();
    // With the 30 frames before the pause this makes 59. The undeclared file ends on the 60th, so
    // its length is taken as one second.
    frames(29);
    EXPECT_EQ(engine.getState(unknown), State::PLAYING);
    frames(1);
    EXPECT_EQ(engine.getState(unknown), State::ERROR);
    // Now 119 frames played; the declared 2.0 s are over on the 120th.
    frames(59);
    EXPECT_EQ(engine.getState(track), State::PLAYING);
    frames(1);
    EXPECT_EQ(engine.getState(track), State::ERROR);
    EXPECT_EQ(engine.trackFile(track), "");
}

TEST_F(RecordingAudioEngineTest, StopEndsOneTrackAndUnknownIdsAnswerError) {
    int a = engine.play2d("a.mp3", true);
    int b = engine.play2d("b.mp3", true);
    engine.stop(a);
    // Stopping ids that name no track must do nothing, and b must play on.
    engine.stop(AudioEngine::INVALID_AUDIO_ID);
    engine.stop(999);
    EXPECT_EQ(engine.getState(a), State::ERROR);
    EXPECT_EQ(engine.getState(b), State::PLAYING);
    EXPECT_EQ(engine.getState(AudioEngine::INVALID_AUDIO_ID), State::ERROR);
    EXPECT_NE(engine.play2d("c.mp3"), a);  // ids are not reused
}

TEST(AudioEngineBackend, AnInstalledRecorderHearsTheGameUntilItIsTakenAway) {
    // The engine is handed over with its ownership, so the test reaches it through current() from
    // here on.
    AudioEngine::setBackend(std::make_unique<RecordingAudioEngine>());
    ASSERT_NE(RecordingAudioEngine::current(), nullptr);
    int id = AudioEngine::instance().play2d("Fire_bg.mp3", true, 0.5f);
    const auto& events = RecordingAudioEngine::current()->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, AudioEvent::Kind::Track);
    EXPECT_EQ(events.back().id, id);
    EXPECT_FLOAT_EQ(events.back().volume, 0.5f);
    // Taking the recorder away also ends the use of events, which refers to a list inside it.
    AudioEngine::setBackend(nullptr);
    EXPECT_EQ(RecordingAudioEngine::current(), nullptr);
}

} // namespace
