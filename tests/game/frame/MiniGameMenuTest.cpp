/*
 * Exercises the mini-game menu, a horizontal strip of ten buttons that scrolls behind a fixed
 * window. The tests scroll and tap it, then check the shared game number and picture number, the
 * ad request, the sound and the scene that follows. Whether the menu plays its opening run or
 * restores its place depends on isMinigame and Min_Scroll, which outlive the scene, so tests set
 * them before showing it. Sound counts and scene history add up within a test, while openMenu
 * clears the host's record each time.
 */
#include <algorithm>

#include "FrameSceneSupport.h"
#include "frame/Loading_Screen.h"
#include "frame/Mini_Game_Level.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Random.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/ui/ScrollView.h"

using namespace platform;

namespace {

class MiniGameMenu : public frametest::LaunchedGame {
protected:
    // A fresh menu after its first-visit run (or its restore).
    Mini_Game_Level* openMenu() {
        Mini_Game_Level* menu = show<Mini_Game_Level>(Mini_Game_Level::createScene());
        game.advance(0.8);
        // Cleared after the opening run, so a test counts only the host calls that its own taps
        // cause.
        game.host().clear();
        return menu;
    }
    // Looks the menu up anew each time, so it follows a replaced scene, but a menu must be on
    // screen when it is called.
    float percent() { return game.find<Mini_Game_Level>()->scrollView()->getScrolledPercentHorizontal(); }
    // Scrolls the strip to `percent` and taps the button at strip point (x, y).
    void tapButton(float x, float y, float percent) {
        game.find<Mini_Game_Level>()->scrollView()->scrollToPercentHorizontal(percent, 0.01, false);
        game.step(3);
        // The strip is 1800 wide and the view 1024, leaving 776 to scroll. At 50 percent the
        // offset is 388, so the button at x = 840 is tapped at 452.
        float offset = (1800 - 1024) * percent / 100;
        game.tap(x - offset, y + 80);
    }
};

struct Button {
    int tag;
    float x, y;  // in the strip
    const char* scene;
    bool drawsImage;
};

constexpr Button kButtons[] = {
    {301, 180, 450, "Fire_Camp_Party", false},    {302, 180, 140, "Water_Jump", false},
    {303, 510, 450, "Dance_View", false},         {304, 510, 140, "Hole_Game_View", false},
    {305, 840, 450, "ABCD_Shadow", false},        {306, 840, 140, "Pop_It_Puzzle", true},
    {307, 1170, 450, "MachingPuzzel_View1", false}, {308, 1170, 140, "Maze_View", true},
    {309, 1500, 450, "Memory_View", false},       {310, 1500, 140, "Color_Book", false},
};

TEST_F(MiniGameMenu, EveryButtonAsksForAnAdAndStartsItsGameWithItsHowToCard) {
    for (const Button& b : kButtons) {
        SCOPED_TRACE(b.tag);
        // A value that no button gives, so the 0 expected after opening must come from the menu.
        MiniGameNo = 9;
        openMenu();
        EXPECT_EQ(MiniGameNo, 0);
        EXPECT_EQ(HintSet, 1);
        ImageNo = 0;
        Random::setSource([] { return 10u; });  // 10 % 6 + 1 = 5
        // Centres the button where possible: x = 840 gives about 42 percent and a tap at 512. For
        // x = 180 the result is negative and becomes 0; for x = 1500 it is about 127 and becomes
        // 100, with the tap at 724.
        tapButton(b.x, b.y, std::clamp((b.x - 512) / 776 * 100, 0.0f, 100.0f));
        // The count runs on through the loop, so it must equal the button's place in the table
        // plus one: 1 for tag 301, 10 for tag 310.
        EXPECT_EQ(game.audio().effectsPlayed("Memmory_Right.mp3"), 1 + (&b - kButtons));
        game.advance(0.2);
        // Removes the fixed source at once, so that later draws in the loop do not all return 10.
        Random::setSource({});
        // The menu may already have given way to the game; then there is no picked tag to read and
        // the comparison passes by itself.
        EXPECT_EQ(game.find<Mini_Game_Level>() ? game.find<Mini_Game_Level>()->pickedTag() : b.tag, b.tag);
        EXPECT_EQ(game.host().count("showFullAd"), 1);
        EXPECT_EQ(MiniGameNo, b.tag - 300);
        // Buttons that draw no picture must leave the 0 set above.
        EXPECT_EQ(ImageNo, b.drawsImage ? 5 : 0);
        game.step();
        if (game.log().contains(std::string(b.scene) + " is not available yet")) {
            EXPECT_EQ(game.sceneName(), "Mini_Game_Level");
        } else {
            EXPECT_EQ(game.sceneHistory().back(), b.scene);  // at once, no transition
        }
    }
}

TEST_F(MiniGameMenu, TheFirstVisitRunsTheStripLeftAndALaterVisitComesBackToItsPlace) {
    // Shown without openMenu, whose 0.8 s wait would pass over the start of the run that is
    // checked here.
    Mini_Game_Level* menu = show<Mini_Game_Level>(Mini_Game_Level::createScene());
    game.step(11);
    EXPECT_NEAR(percent(), 100, 0.5);  // run to the right end first
    game.advance(0.7);
    EXPECT_NEAR(percent(), 0, 0.5);
    EXPECT_EQ(isMinigame, 1);
    ASSERT_NE(menu, nullptr);

    tapButton(840, 450, 50);  // the alphabet shadows at half way
    // The place is stored as a percentage when the button is pressed, before the game starts.
    EXPECT_NEAR(Min_Scroll, 50, 0.5);
    game.advance(0.5);
    EXPECT_EQ(game.sceneHistory().back(), "ABCD_Shadow");
    // Leaving the game comes back to the menu, at its place.
    LevelScreenNo = 1;
    Director::getInstance()->replaceScene(Loading_Screen::createScene());
    game.advance(1.5);
    EXPECT_EQ(game.sceneName(), "Mini_Game_Level");
    EXPECT_NEAR(percent(), 50, 0.5);
}

TEST_F(MiniGameMenu, AKeptPlaceOutsideTheStripComesBackToItsEnd) {
    struct Case {
        float kept, shown;
    };
    // 130 is held to 100 and -20 to 0, while 35 lies inside the strip and comes back unchanged.
    for (Case c : {Case{130, 100}, Case{-20, 0}, Case{35, 35}}) {
        // Marks the menu as visited before, so that it restores Min_Scroll instead of playing the
        // first-visit run.
        isMinigame = 1;
        Min_Scroll = c.kept;
        show<Mini_Game_Level>(Mini_Game_Level::createScene());
        game.advance(0.35);
        EXPECT_NEAR(percent(), c.shown, 0.5) << c.kept;
    }
}

TEST_F(MiniGameMenu, TwoQuickTapsStartOnlyTheFirstGame) {
    openMenu();
    tapButton(840, 450, 50);   // the alphabet shadows
    // Uses the same 50 percent as the first tap, so the strip stays put and the point falls on the
    // second button, at 1170 - 388 = 782.
    tapButton(1170, 450, 50);  // and the dinosaur jigsaw within 0.2 s
    game.back();               // and the back key
    game.advance(1.5);
    // Tag 305 less 300, the first button's number; the second tap would have given 7.
    EXPECT_EQ(MiniGameNo, 5);
    EXPECT_EQ(game.audio().effectsPlayed("Memmory_Right.mp3"), 1);
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(game.sceneHistory().back(), "ABCD_Shadow");
    // Had the back key got through, the world map would appear in the history.
    EXPECT_EQ(std::count(game.sceneHistory().begin(), game.sceneHistory().end(), "Level_Screen"), 0);
}

TEST_F(MiniGameMenu, TheBackArrowAndTheBackKeyGoHome) {
    struct Case {
        int levelScreenNo;
        bool key;
        const char* home;
    };
    const Case cases[] = {{1, false, "Level_Screen"}, {1, true, "Level_Screen"}, {2, false, "Level_Screen2"},
                          {2, true, "Level_Screen2"}};
    for (const Case& c : cases) {
        // Chooses which home the menu returns to: 1 leads to the world map, 2 to the level list.
        LevelScreenNo = c.levelScreenNo;
        openMenu();
        unsigned voice = game.audio().playEffect("Voice.mp3");
        if (c.key) game.back();
        else game.tap(50, 718);
        // Only the back key stops what plays.
        EXPECT_EQ(game.audio().isEffectLive(voice), !c.key);
        EXPECT_TRUE(Director::getInstance()->isInTransition());
        game.advance(1.0);
        EXPECT_EQ(game.sceneHistory().back(), c.home);
    }
}

TEST_F(MiniGameMenu, AGameThatChangedTheMusicHandsBackTheMenuMusic) {
    isBgChange = 1;
    isMusicOnOff = 1;
    game.audio().playBackgroundMusic("Dance.mp3", true);
    openMenu();
    EXPECT_EQ(game.audio().musicFile(), "Main_BG.mp3");
    EXPECT_EQ(isBgChange, 0);
    // The track is handed back even with isMusicOnOff at 1, but at volume 0, so the music stays
    // silent.
    EXPECT_EQ(game.audio().getBackgroundMusicVolume(), 0);
}

} // namespace
