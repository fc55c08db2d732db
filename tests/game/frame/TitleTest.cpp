/*
 * Starts the whole application and checks its launch, title screen and reaction to going to the
 * background. The launch tests each build their own harness to vary the window, while the title
 * tests share a fixture that starts the application and then launches it. Taps use fixed design
 * points, and results are read from global flags, the recorded audio, host calls and the scene
 * history. The input lock's opacity doubles as its state: 255 is free and 254 is locked.
 */
#include <gtest/gtest.h>

#include "frame/GameApplication.h"
#include "frame/Level_Screen2.h"
#include "frame/MainScreen.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Director.h"
#include "platform/core/GLView.h"
#include "platform/harness/Harness.h"
#include "platform/host/inprocess/InProcessHost.h"

using namespace platform;

namespace {

class Title : public ::testing::Test {
protected:
    void SetUp() override {
        // The application has to exist before launch() runs it.
        app = GameApplication::start();
        game.launch();
    }
    // Looks the screen up in the game on each call, so no pointer is kept across a scene change.
    MainScreen* title() { return game.find<MainScreen>(); }
    Harness game;
    GameApplication* app = nullptr;
};

TEST(Launch, DesignSizeFollowsTheWindowsShape) {
    struct Case {
        Size frame;
        // The shape picks one of three fixed sizes, not the frame's exact ratio: 1920 x 1080 is
        // 16:9 but gets the 4:3 size 1024 x 768.
        Size design;
    } cases[] = {
        {{1920, 1080}, {1024, 768}},
        {{800, 1280}, {768, 1024}},
        {{900, 900}, {1024, 1024}},
    };
    for (const Case& c : cases) {
        Harness::Options o;
        o.frameSize = c.frame;
        // The harness lives for one case only, so each window shape gets a fresh launch.
        Harness game(o);
        GameApplication::start();
        ASSERT_TRUE(game.launch());
        EXPECT_EQ(Director::getInstance()->getWinSize(), c.design);
        EXPECT_EQ(isIphone5, 0);
        EXPECT_EQ(Iphone_Pos, 0);
        EXPECT_TRUE(ToolSet == 1 || ToolSet == 2);
        EXPECT_EQ(game.audio().musicFile(), "Main_BG.mp3");
        EXPECT_TRUE(game.audio().musicLoops());
        EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 0.2f);
        EXPECT_EQ(game.sceneName(), "MainScreen");
    }
}

TEST(Launch, ANarrowPortraitWindowOnlyChangesTheLoggedScale) {
    Harness::Options o;
    // Width over height is 0.5 here, narrower than the 0.625 of the 800 x 1280 case above.
    o.frameSize = Size(600, 1200);
    Harness game(o);
    GameApplication::start();
    game.launch();
    EXPECT_FLOAT_EQ(ScreenScal, 0.69f);
    EXPECT_EQ(isIphone5, 0);
}

TEST(Launch, ASecondStartLeavesOneApplication) {
    Harness game;
    GameApplication* first = GameApplication::start();
    EXPECT_EQ(Application::getInstance(), first);
    GameApplication* second = GameApplication::start();
    // getInstance() follows the latest start, so a pointer from an earlier start should not be
    // taken for the current application.
    EXPECT_EQ(Application::getInstance(), second);
}

TEST_F(Title, PlayLocksInputAndFadesToTheList) {
    MainScreen* screen = title();
    game.tap(552, 328);
    EXPECT_EQ(screen->inputLock()->getOpacity(), 254);
    // The list number is set by the tap itself, before the fade has brought in the new scene.
    EXPECT_EQ(LevelScreenNo, 2);
    game.tap(552, 328);  // locked: nothing more
    game.advance(1.0);
    EXPECT_EQ(game.sceneName(), "Level_Screen2");
    // The history shows the list once, which together with the single tap sound proves that the
    // second tap was refused.
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2"}));
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);
}

TEST_F(Title, SwitchesToggleFlagsVolumesAndPictures) {
    game.tap(444.5f, 201);
    // 1 means off, so the effects volume drops to 0 with it.
    EXPECT_EQ(isSoundOnOff, 1);
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 0);
    game.tap(444.5f, 201);  // during the pulse: ignored
    EXPECT_EQ(isSoundOnOff, 1);
    game.advance(0.5);
    game.tap(444.5f, 201);
    EXPECT_EQ(isSoundOnOff, 0);
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 1);

    game.tap(662, 201);
    EXPECT_EQ(isMusicOnOff, 1);
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 0);
    // Switching music off only mutes it; the track keeps playing, so switching on again needs just
    // the volume.
    EXPECT_TRUE(game.audio().isBackgroundMusicPlaying());
    game.advance(0.5);
    game.tap(662, 201);
    // Music returns to its launch level of 0.2, whereas effects return to 1.
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 0.2f);
}

TEST_F(Title, PlayDuringTheSoundPulseFallsThrough) {
    game.tap(444.5f, 201);
    game.tap(552, 328);
    // Still 255: Play was not taken during the pulse, so input was never locked and no scene
    // change began.
    EXPECT_EQ(title()->inputLock()->getOpacity(), 255);
    game.advance(1.0);
    EXPECT_EQ(game.sceneName(), "MainScreen");
}

TEST_F(Title, TheTitleAnswersTapsOnlyWhenIdle) {
    game.tap(500, 500);  // within the first 1.17 s: ignored
    // This one play comes from the screen's own start; the tap added none.
    EXPECT_EQ(game.audio().effectsPlayed("dinoTitle.mp3"), 1);
    game.advance(1.2);
    game.tap(500, 500);
    EXPECT_EQ(game.audio().effectsPlayed("dinoTitle.mp3"), 2);
    game.tap(500, 500);
    // The tap at 1.2 s started the second play, and while that one runs a further tap is ignored.
    EXPECT_EQ(game.audio().effectsPlayed("dinoTitle.mp3"), 2);
}

TEST_F(Title, AHeldButtonWhenTheAppGoesAwayDoesNothing) {
    game.advance(1.2);  // the title answers taps by now
    // The title voice has already played by now, so the loop compares with this count instead of
    // with zero.
    const int titleSounds = game.audio().effectsPlayed("dinoTitle.mp3");
    const int listNo = LevelScreenNo;
    // The points are Play, the sound switch, the music switch and the title, in that order.
    for (Vec2 held : {Vec2(552, 328), Vec2(444.5f, 201), Vec2(662, 201), Vec2(500, 500)}) {
        SCOPED_TRACE(held.x);
        game.touchDown(held);
        // The finger is never lifted in this loop, so going to the background has to end the press
        // without it counting as a tap.
        game.toBackground();
        game.toForeground();
        game.advance(1.0);
        EXPECT_EQ(game.sceneName(), "MainScreen");
        EXPECT_EQ(title()->inputLock()->getOpacity(), 255);
        EXPECT_EQ(LevelScreenNo, listNo);
        EXPECT_EQ(isSoundOnOff, 0);
        EXPECT_EQ(isMusicOnOff, 0);
        EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 0);
        EXPECT_EQ(game.audio().effectsPlayed("dinoTitle.mp3"), titleSounds);
    }
    game.tap(552, 328);  // a real tap on Play still opens the list
    game.advance(1.0);
    EXPECT_EQ(game.sceneName(), "Level_Screen2");
}

TEST_F(Title, BackKeyAsksForTheExitDialog) {
    game.back();
    EXPECT_EQ(game.host().count("showExitDialog"), 1);
    // The back key's sound is "tap.mp3" in lower case, recorded under another name than the
    // buttons' "Tap.mp3".
    EXPECT_EQ(game.audio().effectsPlayed("tap.mp3"), 1);
    EXPECT_EQ(game.sceneName(), "MainScreen");
}

TEST_F(Title, BackgroundPausesEveryKindOfSoundAndForegroundResumes) {
    game.toBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(game.audio().isBackgroundMusicPaused());
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::TracksPauseAll), 1);
    game.toForeground();
    // A second round trip shows that pausing and resuming can be repeated: two returns give two
    // resume calls for the tracks.
    game.toBackground();
    game.toForeground();
    EXPECT_TRUE(game.audio().isBackgroundMusicPlaying());
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::TracksResumeAll), 2);
    EXPECT_TRUE(Director::getInstance()->isAnimating());
}

} // namespace
