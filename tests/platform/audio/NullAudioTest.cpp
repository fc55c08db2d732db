/*
 * Checks the silent audio backends, which take every call a game makes but play nothing. NullAudio
 * still behaves like a player to its caller: it hands out effect ids and remembers its volumes
 * within 0 to 1. NullAudioEngine instead refuses each play and answers ERROR for the ids it is
 * asked about. The last test shows that both are what remains when a backend is set to null.
 */
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/audio/null/NullAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using platform::AudioEngine;
using platform::NullAudio;
using platform::NullAudioEngine;
using platform::SimpleAudio;
using State = platform::AudioEngine::State;

namespace {

TEST(NullAudio, PlaysNothingAndReadsBackItsClampedVolumes) {
    NullAudio audio;
    audio.playBackgroundMusic("Main_BG.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Out-of-range volumes go to the nearer limit, 1.5 to 1 and -0.5 to 0. NaN needs a rule of its
    // own, since every ordering comparison with it is false; it reads back as 0.
    struct Case {
        float set, read;
    } cases[] = {{0.2f, 0.2f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        audio.setBackgroundMusicVolume(c.set);
        audio.setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.read) << c.set;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.read) << c.set;
    }
    // The music volume is the player's: it carries over to the next piece.
    audio.setBackgroundMusicVolume(0.2f);
    audio.playBackgroundMusic("Other.mp3", false);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.2f);
}

TEST(NullAudio, EveryEffectGetsAnIdOfItsOwnThatIsNeverZero) {
    NullAudio audio;
    std::set<unsigned> ids;
    for (int i = 0; i < 100; ++i) {
        unsigned id = audio.playEffect("Tap.mp3", i % 2 == 0, 1.0f, 0.0f, 1.0f);
        EXPECT_NE(id, 0u);
        ids.insert(id);
        audio.stopEffect(id);
        audio.pauseEffect(id);
        audio.resumeEffect(0);
    }
    // A set drops duplicates, so 100 entries mean that no id was given twice, even though each
    // effect was stopped before the next one began.
    EXPECT_EQ(ids.size(), 100u);
}

TEST(NullAudioEngine, CannotPlayAtAll) {
    NullAudioEngine engine;
    int id = engine.play2d("Fire_bg.mp3", true, 0.5f);
    EXPECT_EQ(id, AudioEngine::INVALID_AUDIO_ID);
    // Covers the id just returned as well as numbers that were never handed out. Setting a volume
    // on them must leave nothing behind to read back.
    for (int asked : {id, 0, 1, 999}) {
        engine.setVolume(asked, 0.7f);
        EXPECT_EQ(engine.getState(asked), State::ERROR);
        EXPECT_FLOAT_EQ(engine.getVolume(asked), 0.0f);
    }
    engine.pauseAll();
    engine.resumeAll();
    engine.stopAll();
    EXPECT_EQ(engine.getState(id), State::ERROR);
}

TEST(AudioDefaults, TakingABackendAwayInstallsTheSilentOnes) {
    SimpleAudio::setBackend(nullptr);
    AudioEngine::setBackend(nullptr);
    // instance() returns a reference, so there must be an object behind it even with no backend
    // set. The cast on its address tells which type that is.
    EXPECT_NE(dynamic_cast<NullAudio*>(&SimpleAudio::instance()), nullptr);
    EXPECT_NE(dynamic_cast<NullAudioEngine*>(&AudioEngine::instance()), nullptr);
}

} // namespace
