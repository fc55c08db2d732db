/*
 * Plays small generated sound files through SdlAudio and SdlAudioEngine and checks the ids,
 * states, volumes and log lines they report. The fixture opens the shared mixer, writes the sounds
 * to a fresh temporary directory and makes that a resource root, so that tests can name a sound by
 * its bare file name. Both players work on that one mixer, yet effects and tracks must not disturb
 * each other. The last test runs without the fixture and needs the mixer closed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#ifdef DINO_HAVE_VORBISENC
#include <vorbis/vorbisenc.h>
#endif

#include "platform/audio/sdl/SdlAudio.h"
#include "platform/audio/sdl/SdlAudioEngine.h"
#include "platform/audio/sdl/SdlMixer.h"
#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Silent MPEG-1 layer III frames, 128 kbit/s, 44.1 kHz, mono: a header and
// zero side information and data decode to silence.
std::vector<uint8_t> silentMp3(int frames) {
    std::vector<uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        // A frame's length follows from its header: 144 * 128000 / 44100 = 417.96, cut to 417
        // because the padding bit is clear. With another length the next header would not be where
        // a decoder looks for it.
        std::vector<uint8_t> frame(417, 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        frame[3] = 0xC0;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

#ifdef DINO_HAVE_VORBISENC
// Half a second of a quiet tone as Ogg Vorbis, made with the reference encoder.
std::vector<uint8_t> toneOgg() {
    std::vector<uint8_t> out;
    // libogg hands out a page as two separate buffers, which must be joined header first.
    auto put = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    vorbis_info vi;
    vorbis_info_init(&vi);
    // An empty result means failure; SetUp asserts on it.
    if (vorbis_encode_init_vbr(&vi, 1, 44100, 0.1f) != 0) return {};
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The serial number only tells streams in one file apart, so with a single stream any value
    // does.
    ogg_stream_init(&os, 7);
    ogg_packet h0, h1, h2;
    // A Vorbis stream opens with these three packets in this order; a decoder cannot start without
    // them.
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    // Flushing here, rather than waiting for a full page, makes the audio begin on a page of its
    // own, as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) put(page);
    const int total = 22050;
    // Runs one pass beyond the last sample: 21 blocks of 1024, one of 546, then one with n = 0.
    // That empty write tells the encoder the input has ended; done then becomes total + 1 and the
    // loop stops.
    for (int done = 0; done <= total;) {
        int n = done < total ? std::min(1024, total - done) : 0;
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, n);
            // A square wave with a period of 100 samples, 441 Hz. Counting from done + i keeps the
            // wave unbroken from block to block.
            for (int i = 0; i < n; ++i) buf[0][i] = 0.1f * static_cast<float>((done + i) % 100 < 50 ? 1 : -1);
        }
        vorbis_analysis_wrote(&vd, n);
        done += n > 0 ? n : 1;
        // One write may yield no block or several, so each stage is drained before more samples go
        // in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page)) put(page);
            }
        }
    }
    while (ogg_stream_flush(&os, &page)) put(page);
    // The block and the encoder state refer to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
#endif

// The mixer on SDL's silent "dummy" device, with fixture sounds on disk.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the mixer opens, since SDL reads the variable when it starts audio. The
        // 1 overrides a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(SdlMixer::open(error)) << error;
        std::string tmpl = (fs::temp_directory_path() / "dino-sdl-audio-XXXXXX").string();
        // mkdtemp writes the final name over the X's, hence the writable data() and the copy to
        // dir only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        write("Tap.mp3", silentMp3(80));  // about two seconds
#ifdef DINO_HAVE_VORBISENC
        std::vector<uint8_t> ogg = toneOgg();
        ASSERT_FALSE(ogg.empty());
        write("Main_BG.ogg", ogg);
#endif
        FileUtils::instance().reset();
        FileUtils::instance().addResourceRoot(dir.string());
        // The missing-sound test expects exactly one log line per file, so earlier tests must not
        // have used that line up.
        Log::resetOnce();
    }
    void TearDown() override {
        // The players are locals of the test bodies and so are already destroyed here.
        // SdlAudioClosed relies on the mixer being left closed.
        SdlMixer::close();
        FileUtils::instance().reset();
        fs::remove_all(dir);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
    }
    fs::path dir;
};

TEST_F(SdlAudioTest, EffectsOfEveryFormatPlayPauseAndStopByTheirIds) {
    SdlAudio audio;
    std::vector<std::string> files = {"Tap.mp3"};
#ifdef DINO_HAVE_VORBISENC
    files.push_back("Main_BG.ogg");
#endif
    unsigned last = 0;
    for (const std::string& f : files) {
        // Looped, so the effect cannot run out by itself between the checks.
        unsigned id = audio.playEffect(f, true);
        EXPECT_GT(id, last) << f;
        last = id;
        EXPECT_TRUE(audio.isEffectLive(id)) << f << " did not decode";
        audio.pauseEffect(id);
        EXPECT_TRUE(audio.isEffectLive(id));  // paused is still live
        audio.resumeEffect(id);
        audio.stopEffect(id);
        EXPECT_FALSE(audio.isEffectLive(id));
        audio.stopEffect(id);  // an ended id: nothing happens
    }
    // Ids that playEffect has not given out must be ignored too.
    audio.stopEffect(0);
    audio.pauseEffect(12345);

    unsigned a = audio.playEffect("Tap.mp3", true);
    unsigned b = audio.playEffect("Tap.mp3", true, 1.0f, -1.0f, 0.5f);
    // Volumes are clamped to 0..1: 3 becomes 1 and -1 becomes 0. At volume 0 both effects must
    // still count as live.
    audio.setEffectsVolume(3.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    audio.setEffectsVolume(-1.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectLive(a) && audio.isEffectLive(b));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectLive(a) || audio.isEffectLive(b));
}

TEST_F(SdlAudioTest, AMissingOrBrokenSoundPlaysSilenceLoggedOnce) {
    // A hundred bytes of 0x42 hold no 0xFF, so no MP3 frame header can be found in them.
    write("Broken.mp3", std::vector<uint8_t>(100, 0x42));
    LogCapture log;
    SdlAudio audio;
    for (const char* f : {"Nowhere.mp3", "Nowhere.mp3", "Broken.mp3", "Broken.mp3"}) {
        unsigned id = audio.playEffect(f);
        // The caller still gets a non-zero id, though nothing plays under it.
        EXPECT_NE(id, 0u);
        EXPECT_FALSE(audio.isEffectLive(id));
    }
    audio.playBackgroundMusic("Nowhere.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Three attempts, two as an effect and one as music, share a single line.
    EXPECT_EQ(log.count("Nowhere.mp3 is missing"), 1);
    EXPECT_EQ(log.count("Broken.mp3 cannot be decoded"), 1);
}

TEST_F(SdlAudioTest, MusicPausesResumesAndKeepsItsVolumeAcrossPieces) {
    SdlAudio audio;
    audio.setBackgroundMusicVolume(0.2f);
    audio.playBackgroundMusic("Tap.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    // Paused music counts as not playing, unlike a paused effect, which stays live.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
#ifdef DINO_HAVE_VORBISENC
    audio.playBackgroundMusic("Main_BG.ogg", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
#endif
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.2f);
    // Passing -1 reads the volume without changing it. 0.2 * 128 = 25.6, so cutting instead of
    // rounding would give 25.
    EXPECT_EQ(Mix_VolumeMusic(-1), 26);  // 0.2 of the mixer's 128, rounded
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, TracksHaveVolumesOfTheirOwnAndIdsThatAreNeverReused) {
    SdlAudioEngine engine;
    SdlAudio audio;
    int t0 = engine.play2d("Tap.mp3", true, 0.0f);
    int t1 = engine.play2d("Tap.mp3", true, 2.0f);
    // Track ids start at 0, so 0 is a valid track, while an effect id is never 0.
    EXPECT_EQ(t0, 0);
    EXPECT_EQ(t1, 1);
    EXPECT_EQ(engine.getVolume(t0), 0.0f);
    EXPECT_EQ(engine.getVolume(t1), 1.0f);
    engine.setVolume(t0, 0.6f);
    EXPECT_FLOAT_EQ(engine.getVolume(t0), 0.6f);
    EXPECT_EQ(engine.getState(t0), AudioEngine::State::PLAYING);

    // The simple player's effects share the mixer but not the tracks.
    unsigned effect = audio.playEffect("Tap.mp3", true);
    audio.pauseAllEffects();
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectLive(effect));
    EXPECT_EQ(engine.getState(t1), AudioEngine::State::PLAYING);

    engine.pauseAll();
    EXPECT_EQ(engine.getState(t0), AudioEngine::State::PAUSED);
    engine.resumeAll();
    EXPECT_EQ(engine.getState(t0), AudioEngine::State::PLAYING);
    engine.stop(t0);
    // An ended track reports ERROR and volume 0, even though t0 was last set to 0.6.
    EXPECT_EQ(engine.getState(t0), AudioEngine::State::ERROR);
    EXPECT_EQ(engine.getVolume(t0), 0.0f);
    engine.setVolume(t0, 1.0f);  // an ended track: nothing happens
    EXPECT_EQ(engine.getVolume(t0), 0.0f);

    int missing = engine.play2d("Nowhere.mp3");
    // A file that fails to load still uses up an id, which is why the last track gets 3.
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(engine.getState(missing), AudioEngine::State::ERROR);
    engine.stopAll();
    EXPECT_EQ(engine.getState(t1), AudioEngine::State::ERROR);
    EXPECT_EQ(engine.play2d("Tap.mp3"), 3);
}

TEST(SdlAudioClosed, WithoutADeviceTheEngineCannotPlayAndThePlayerIsSilent) {
    // A precondition: with a device left open the checks below would mean nothing.
    ASSERT_FALSE(SdlMixer::isOpen());
    SdlAudioEngine engine;
    EXPECT_EQ(engine.play2d("Tap.mp3"), AudioEngine::INVALID_AUDIO_ID);
    SdlAudio audio;
    // The two differ: the engine returns its invalid id, the simple player a usable-looking one.
    EXPECT_NE(audio.playEffect("Tap.mp3"), 0u);
    audio.playBackgroundMusic("Tap.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

} // namespace
