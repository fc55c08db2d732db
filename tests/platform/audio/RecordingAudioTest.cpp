/*
 * Steps a recording audio backend frame by frame and checks which sounds are live, paused or over,
 * and which calls it has logged. A test starts sounds on the fixture's own recorder, moves time on
 * with frames(), then asks about an effect by the id that playEffect() returned. The table of
 * sound lengths is static and so shared between recorders, which is why the fixture empties it
 * around each test. The last test works without the fixture: it installs recorders as the global
 * backend behind SimpleAudio and has to take the last one out again.
 */
#include "platform/audio/SimpleAudio.h"
#include "platform/audio/recording/RecordingAudio.h"

#include <gtest/gtest.h>

#include <set>

using platform::AudioEvent;
using platform::RecordingAudio;
using platform::SimpleAudio;

namespace {
constexpr double kFrame = 1.0 / 60.0;

class RecordingAudioTest : public ::testing::Test {
protected:
    // The lengths belong to the class, not to the audio member, so a new recorder alone would
    // still see lengths declared by an earlier test.
    void SetUp() override { RecordingAudio::clearSoundLengths(); }
    void TearDown() override { RecordingAudio::clearSoundLengths(); }
    // Time is counted in whole frames of 1/60 s, so a sound of 0.5 s needs frames(30) to run out.
    void frames(int n) {
        for (int i = 0; i < n; ++i) audio.advance(kFrame);
    }
    RecordingAudio audio;
};

TEST_F(RecordingAudioTest, EffectIdsAreNeverZeroAndNeverRepeat) {
    std::set<unsigned> ids;
    for (int i = 0; i < 200; ++i) {
        unsigned id = audio.playEffect("Tap.mp3");
        EXPECT_NE(id, 0u);
        ids.insert(id);
        // Stopping everything on each third round checks that an id is not handed out again once
        // its effect is gone.
        if (i % 3 == 0) audio.stopAllEffects();
    }
    // A set drops duplicates, so 200 entries after 200 plays means that no id came twice.
    EXPECT_EQ(ids.size(), 200u);
}

TEST_F(RecordingAudioTest, StoppingZeroOrAnEndedIdLeavesOtherEffectsAlone) {
    RecordingAudio::setSoundLength("Snd1.mp3", 0.5);
    unsigned loop = audio.playEffect("campfire.mp3", true);
    unsigned ended = audio.playEffect("Snd1.mp3");
    unsigned stopped = audio.playEffect("Tap.mp3");
    audio.stopEffect(stopped);
    // 30 frames are 0.5 s, just the declared length of Snd1.mp3, so that effect has ended by
    // itself while the looping one goes on.
    frames(30);
    ASSERT_FALSE(audio.isEffectLive(ended));

    // Four kinds of id without a live effect: zero, one that ran out, one that was stopped, and a
    // number that was not handed out here. Each must be accepted and change nothing.
    for (unsigned id : {0u, ended, stopped, 12345u}) {
        audio.stopEffect(id);
        audio.pauseEffect(id);
        audio.resumeEffect(id);
    }
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    EXPECT_EQ(audio.liveEffectCount(), 1);
    // The calls are on record even though they changed nothing.
    EXPECT_EQ(audio.count(AudioEvent::Kind::EffectStop), 5);
}

TEST_F(RecordingAudioTest, MusicVolumeCarriesOverToTheNextPiece) {
    audio.setBackgroundMusicVolume(0.2f);
    audio.playBackgroundMusic("Main_BG.mp3", true);
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("Dance1.mp3", true);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.2f);
    EXPECT_EQ(audio.musicFile(), "Dance1.mp3");
    EXPECT_TRUE(audio.musicLoops());

    // Volumes are clamped to the range 0 to 1, so -1 reads back as 0 and 3 as 1.
    audio.setBackgroundMusicVolume(-1.0f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    audio.setEffectsVolume(3.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
}

TEST_F(RecordingAudioTest, ASoundEndsOnTheFrameItsLengthIsReached) {
    struct Case {
        const char* file;
        // A negative length skips setSoundLength(), and the 60 frames of that case show that an
        // undeclared sound lasts one second.
        double length;  // < 0: not in the table
        int frames;
    } cases[] = {
        {"dinoTitle.mp3", 2.0, 120},
        {"Dimond_Done.mp3", 0.2, 12},
        {"never_declared.mp3", -1, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The recorder is shared by the cases, so it is cleared before the next file is played.
        audio.clear();
        if (c.length >= 0) RecordingAudio::setSoundLength(c.file, c.length);
        unsigned effect = audio.playEffect(c.file);
        unsigned looped = audio.playEffect(c.file, true);
        audio.playBackgroundMusic(c.file);
        // Stops one frame short of the end: for 0.2 s that is 11 of 12 frames, and the sounds must
        // still be playing. The next single frame ends them, so an error of one frame either way
        // fails the test.
        frames(c.frames - 1);
        EXPECT_TRUE(audio.isEffectPlaying(effect));
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        frames(1);
        EXPECT_FALSE(audio.isEffectLive(effect));
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        // Music that has run out also gives up its file name.
        EXPECT_EQ(audio.musicFile(), "");
        // Ten more lengths go by, and the looped effect must still be playing although it uses the
        // same file.
        frames(10 * c.frames);
        EXPECT_TRUE(audio.isEffectPlaying(looped));
    }
}

TEST_F(RecordingAudioTest, PausedSoundsKeepTheirPosition) {
    RecordingAudio::setSoundLength("Laugh.mp3", 2.0);
    unsigned one = audio.playEffect("Laugh.mp3");
    unsigned all = audio.playEffect("Laugh.mp3");
    audio.playBackgroundMusic("Laugh.mp3");
    frames(60);

    audio.pauseEffect(one);
    EXPECT_TRUE(audio.isEffectPaused(one));
    EXPECT_TRUE(audio.isEffectPlaying(all));
    audio.pauseAllEffects();
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    // Ten seconds of pause, far beyond the 2 s length. If paused time counted, the sounds would be
    // over before they are resumed.
    frames(600);
    audio.resumeAllEffects();  // resumes the one paused on its own too
    audio.resumeBackgroundMusic();

    // 60 frames before the pause and 59 after it make 119 of the 120 frames in 2 s, so one more
    // frame ends all three sounds.
    frames(59);
    EXPECT_TRUE(audio.isEffectPlaying(one));
    EXPECT_TRUE(audio.isEffectPlaying(all));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    frames(1);
    EXPECT_EQ(audio.liveEffectCount(), 0);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(RecordingAudioTest, BackgroundAndForegroundTwiceLeavesOneOfEachPlaying) {
    audio.playBackgroundMusic("Main_BG.mp3", true);
    unsigned effect = audio.playEffect("campfire.mp3", true);
    for (int i = 0; i < 2; ++i) {
        audio.pauseBackgroundMusic();
        audio.pauseAllEffects();
        audio.resumeBackgroundMusic();
        audio.resumeAllEffects();
    }
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isEffectPlaying(effect));
    EXPECT_EQ(audio.liveEffectCount(), 1);
    // Resuming must not be logged as a new start of the music, so the single play call stays the
    // only Music event.
    EXPECT_EQ(audio.count(AudioEvent::Kind::Music), 1);
}

TEST_F(RecordingAudioTest, ListenersSeeEachCallAsItIsMade) {
    std::vector<std::string> lines;
    int handle = audio.addListener([&](const AudioEvent& e) {
        // Adding 0.5 before the cast rounds the time to the nearest frame: three frames are 0.05
        // s, and 0.05 * 60 + 0.5 = 3.5 gives 3. A plain cast could fall to 2 through rounding
        // error.
        lines.push_back(std::string(AudioEvent::kindName(e.kind)) + " " + e.file + " " +
                        std::to_string(e.id) + (e.loop ? " loop" : "") + " @" +
                        std::to_string(static_cast<int>(e.time * 60 + 0.5)));
    });
    unsigned id = audio.playEffect("Tap.mp3", false, 1.0f, 0.0f, 0.5f);
    frames(3);
    audio.stopEffect(id);
    audio.playBackgroundMusic("Main_BG.mp3", true);
    audio.stopAllEffects();
    // The volume change below comes after the listener is removed, so the listener has four lines
    // while the recorder itself holds five events.
    audio.removeListener(handle);
    audio.setEffectsVolume(0.0f);

    // A stop event carries no file name, which leaves two spaces in a row in the expected text.
    // Music and stop-all events carry id 0.
    std::vector<std::string> want = {
        "effect Tap.mp3 " + std::to_string(id) + " @0",
        "effect-stop  " + std::to_string(id) + " @3",
        "music Main_BG.mp3 0 loop @3",
        "effects-stop-all  0 @3",
    };
    EXPECT_EQ(lines, want);
    ASSERT_EQ(audio.events().size(), 5u);
    EXPECT_FLOAT_EQ(audio.events()[0].volume, 0.5f);
    EXPECT_EQ(audio.effectsPlayed("Tap.mp3"), 1);
}

TEST(SimpleAudioBackend, AnInstalledRecorderHearsTheGameUntilItIsReplaced) {
    SimpleAudio::setBackend(std::make_unique<RecordingAudio>());
    // An ASSERT, because the lines below dereference current().
    ASSERT_NE(RecordingAudio::current(), nullptr);
    SimpleAudio::instance().playEffect("Tap.mp3");
    EXPECT_EQ(RecordingAudio::current()->effectsPlayed("Tap.mp3"), 1);

    auto fresh = std::make_unique<RecordingAudio>();
    // The raw pointer is taken before the move, since fresh is empty afterwards. It stays usable
    // only while that recorder is the installed backend.
    RecordingAudio* installed = fresh.get();
    SimpleAudio::setBackend(std::move(fresh));
    EXPECT_EQ(&SimpleAudio::instance(), installed);
    EXPECT_EQ(installed->effectsPlayed("Tap.mp3"), 0);

    // Taking it away returns to the silent default, which records nothing.
    SimpleAudio::setBackend(nullptr);
    EXPECT_EQ(RecordingAudio::current(), nullptr);
}

} // namespace
