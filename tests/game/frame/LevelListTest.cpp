/*
 * Drives the level list as a player would: it scrolls to a picture, taps it and reads the shared
 * level values, the host's ad calls, the sounds and the scene history. Most tests begin with
 * openList and then go on to a game, the title or the loading screen and back. The shared values
 * carry state from one scene to the next, so a test sets them before it creates the scene that
 * reads them. Times matter too, because presses are locked for a moment and fades must finish
 * before the history is read.
 */
#include "FrameSceneSupport.h"
#include "frame/Level_Screen2.h"
#include "frame/Loading_Screen.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

using namespace platform;

namespace {

class LevelList : public frametest::LaunchedGame {
protected:
    Level_Screen2* list() { return game.find<Level_Screen2>(); }
    // Scrolls the list so that the picture of `tag` is on screen; where it is.
    Vec2 showPicture(int tag) {
        // The entry is used without a check, so the tag must be one that the table holds.
        const Level_Screen2::Entry* e = Level_Screen2::entryFor(tag);
        ui::ScrollView* s = list()->scrollView();
        // The strip is 3000 wide and the view 1024, so it can scroll by at most 1976.
        float maxOffset = 3000 - 1024;
        // Centres the picture where the strip allows it. For x = 1500 the offset is 988, which is
        // 50 percent, and the picture lands at 512; for x below 512 the offset stays 0 and the
        // picture is tapped at its own x.
        float offset = std::clamp(e->x - 512, 0.0f, maxOffset);
        s->scrollToPercentHorizontal(100 * offset / maxOffset, 0.01, false);
        // Gives the 0.01 s scroll a few frames to end, so that the returned point is where the
        // picture really is.
        game.step(3);
        return Vec2(e->x - offset, e->y + 80);
    }
    void tapPicture(int tag) { game.tap(showPicture(tag)); }
};

TEST_F(LevelList, EveryPictureSetsItsLevelAsksForAnAdAndStartsItsGame) {
    openList();
    for (const Level_Screen2::Entry& e : Level_Screen2::kEntries) {
        SCOPED_TRACE(e.tag);
        // A fresh list for each picture (a started game leaves it).
        Director::getInstance()->replaceScene(Level_Screen2::createScene());
        game.advance(0.5);
        ASSERT_EQ(game.sceneName(), "Level_Screen2");
        // Drops the calls made while the list was opening, so the count below belongs to this tap
        // alone.
        game.host().clear();
        tapPicture(e.tag);
        game.advance(0.2);
        EXPECT_EQ(Selectrd_Level, e.level);
        EXPECT_EQ(game.host().count("showFullAd"), 1);
        if (e.imageNo == Level_Screen2::kDrawn) {
            EXPECT_GE(ImageNo, 1);
            EXPECT_LE(ImageNo, 6);
        } else if (e.imageNo == Level_Screen2::kUnchanged) {
            EXPECT_EQ(ImageNo, 0);
        } else {
            EXPECT_EQ(ImageNo, e.imageNo);
        }
        // A scene that is not built is known only by its log line, so the test follows the table
        // without a list of its own.
        bool built = !game.log().contains(std::string(e.scene) + " is not available yet");
        if (built) {
            // The story levels fade in through white; the mini-games start at once.
            EXPECT_EQ(Director::getInstance()->isInTransition(), e.fade);
            // Long enough for the fade to end, so the new scene has been entered by the time the
            // history is read.
            game.advance(1.0);
            EXPECT_EQ(game.sceneHistory().back(), e.scene);
        } else {
            // A game not built yet: one log line, and the list stays.
            game.advance(0.5);
            EXPECT_EQ(game.sceneName(), "Level_Screen2");
        }
    }
}

TEST_F(LevelList, TheFirstVisitPlaysTheIntroAndTheNextRestoresThePosition) {
    // These three are set to values the list must undo, so the checks below cannot pass merely
    // because nothing was touched.
    KeyValueStore::instance().setBoolForKey("diamond", true);
    HintSet = 1;
    TryCount = 3;
    openList();
    EXPECT_EQ(game.audio().effectsPlayed("Level.mp3"), 1);
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("diamond"));
    EXPECT_EQ(HintSet, 0);
    EXPECT_EQ(TryCount, 0);
    EXPECT_NEAR(list()->scrollView()->getScrolledPercentHorizontal(), 0, 0.01);

    tapPicture(316);  // the maze, near the right end
    game.advance(0.5);
    // Copied because the list created next may write Level_Scroll again. It is a percentage,
    // compared below with the scroll view's percentage.
    float saved = Level_Scroll;
    EXPECT_GT(saved, 50);
    // Back out through the loading screen: no intro, the same position.
    Director::getInstance()->replaceScene(Loading_Screen::createScene());
    game.advance(2.0);
    EXPECT_EQ(game.sceneName(), "Level_Screen2");
    // The count covers the whole test, so 1 still means that the intro played on the first visit
    // only.
    EXPECT_EQ(game.audio().effectsPlayed("Level.mp3"), 1);
    EXPECT_NEAR(list()->scrollView()->getScrolledPercentHorizontal(), saved, 0.5);
}

TEST_F(LevelList, TwoQuickPressesStartOnlyTheFirstAndBackWaitsForTheLock) {
    openList();
    game.host().clear();
    tapPicture(303);
    // Tapped directly, since tapPicture would first scroll the strip and spend three frames of the
    // lock.
    game.tap(180, 447 + 80 - 3);  // another picture within 0.3 s
    game.back();                  // and the back key, still within the lock
    game.advance(1.5);
    EXPECT_EQ(Selectrd_Level, 1);
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    // The egg's game, and never the title as well.
    EXPECT_EQ(game.sceneHistory().back(), "Egg_Crack_View");
    // The one visit is from the way in through openList; a back key that got through would make it
    // two.
    EXPECT_EQ(std::count(game.sceneHistory().begin(), game.sceneHistory().end(), "MainScreen"), 1);
}

TEST_F(LevelList, APictureHeldWhenTheAppGoesAwayStartsNothing) {
    openList();
    game.host().clear();
    holdThroughBackground(showPicture(303));
    game.advance(1.5);
    EXPECT_EQ(game.sceneName(), "Level_Screen2");
    EXPECT_EQ(game.host().count("showFullAd"), 0);
    EXPECT_EQ(game.audio().effectsPlayed("Memmory_Right.mp3"), 0);
    // Shows that the interrupted press left no lock or held state behind.
    tapPicture(303);  // a real tap still starts the egg
    game.advance(1.5);
    EXPECT_EQ(game.sceneHistory().back(), "Egg_Crack_View");
}

TEST_F(LevelList, HomeButtonReturnsToTheTitle) {
    openList();
    game.tap(50, 718);
    game.advance(0.7);
    EXPECT_EQ(game.sceneName(), "MainScreen");
    EXPECT_EQ(isMainScreen, 1);
}

TEST_F(LevelList, AGameThatChangedTheMusicHandsBackMainMusic) {
    openList();
    // The flag tells the list that a game has replaced the music; the list must both restore the
    // track and clear the flag.
    isBgChange = 1;
    game.audio().playBackgroundMusic("Dance.mp3", true);
    Director::getInstance()->replaceScene(Level_Screen2::createScene());
    game.step();
    EXPECT_EQ(game.audio().musicFile(), "Main_BG.mp3");
    EXPECT_EQ(isBgChange, 0);
}

TEST_F(LevelList, LoadingScreenRoutesHomeAndItsBackKeyOnlyTaps) {
    openList();
    Director::getInstance()->replaceScene(Loading_Screen::createScene());
    game.step();
    game.back();
    // Two presses give two tap sounds, and the loading screen still goes on to the list by itself.
    game.back();
    EXPECT_EQ(game.audio().effectsPlayed("Tap_Sound.mp3"), 2);
    game.advance(1.5);
    EXPECT_EQ(game.sceneHistory().back(), "Level_Screen2");

    // Before Play, home is the world map.
    LevelScreenNo = 1;
    Director::getInstance()->replaceScene(Loading_Screen::createScene());
    game.advance(1.5);
    EXPECT_EQ(game.sceneHistory().back(), "Level_Screen");
}

TEST_F(LevelList, BackKeyExitOfAGameStopsEffectsAndTracks) {
    openList();
    unsigned id = game.audio().playEffect("Voice.mp3");
    Loading_Screen::leaveGame({.tapSound = "Tap.mp3", .stopsTracks = true, .fade = 0.2});
    // Checked before any frame is stepped: effects and tracks stop at the call itself, not when
    // the fade ends, while the music plays on.
    EXPECT_FALSE(game.audio().isEffectLive(id));
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::TracksStopAll), 1);
    EXPECT_TRUE(game.audio().isBackgroundMusicPlaying());
    game.advance(0.3);
    EXPECT_EQ(game.sceneHistory().back(), "Loading_Screen");
}

} // namespace
