#include <algorithm>
#include <cmath>

#include "FrameSceneSupport.h"
#include "frame/Level_Screen.h"
#include "frame/Loading_Screen.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/gfx/Image.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;

namespace {

class WorldMap : public frametest::LaunchedGame {
protected:
    void SetUp() override {
        LaunchedGame::SetUp();
        // The landscape 1370 wide (the screen and the 345 it scrolls), Home 120 square.
        Image::declareSolid("Levelbg.png", 1370, backgroundHeight, 90, 160, 90, 255);
        Image::declareSolid("Home.png", 120, 120, 200, 200, 60, 255);
    }
    // A fresh map at x = `mapX`, not from the title.
    Level_Screen* openMap(float mapX) {
        isMainScreen = 0;
        Level_Scroll = mapX;
        Level_Screen* map = show<Level_Screen>(Level_Screen::createScene());
        game.step();
        game.host().clear();
        return map;
    }
    float mapX() { return game.find<Level_Screen>()->mapLayer()->getPositionX(); }
    int backgroundHeight = 768;
};

// What a tap at a map point opens: the board that pulses, ImageNo, the scene, the ad.
struct Selection {
    const char* what;
    float x, y;  // in the map
    float mapX;  // where the map stands
    int board;
    float pulseUp;
    float pulseDown;
    int imageNo;
    const char* scene;
    bool ad;
};

constexpr Selection kSelections[] = {
    // The nine hot spots, each at a point of its rectangle outside every lower-index board.
    {"spot 0", 269.9f, 123.1f, 0, 1, 1.12f, 1, 5, "Egg_Crack_View", true},
    {"spot 1", 832.5f, 285.5f, 0, 2, 1.12f, 1, 3, "Egg_Crack_View", true},
    {"spot 2", 283, 411.5f, 0, 4, 1.12f, 1, 4, "Egg_Crack_View", true},
    {"spot 3", 801.5f, 421.5f, 0, 3, 1.12f, 1, 1, "Egg_Crack_View", true},
    {"spot 4", 176.5f, 572.5f, 0, 5, 1.12f, 1, 6, "Egg_Crack_View", true},
    {"spot 5", 902, 662, 0, 7, 0.95f, 0.85f, 2, "Egg_Crack_View", true},
    {"spot 6", 560, 600, 0, 6, 1.12f, 1, 7, "Mini_Game_Level", false},
    {"spot 7", 1227, 414, -345, 8, 1.12f, 1, 8, "Skeleton_Puzzel", true},
    {"spot 8", 1151, 227, -345, 9, 1.12f, 1, 9, "Fish_Cleaning", true},
    // Boards where no hot spot covers them: no ad.
    {"board 3", 625, 355, 0, 3, 1.12f, 1, 1, "Egg_Crack_View", false},
    {"board 4", 422, 444, 0, 4, 1.12f, 1, 4, "Egg_Crack_View", false},
    {"board 5", 318, 553, 0, 5, 1.12f, 1, 6, "Egg_Crack_View", false},
    {"board 6", 464, 578, 0, 6, 1.12f, 1, 7, "Mini_Game_Level", false},
    {"board 7", 698, 619, 0, 7, 0.95f, 0.85f, 2, "Egg_Crack_View", false},
    {"board 8", 1128, 500, -345, 8, 1.12f, 1, 8, "Skeleton_Puzzel", false},
    {"board 9", 1280, 300, -345, 9, 1.12f, 1, 9, "Fish_Cleaning", false},
};

TEST_F(WorldMap, EveryHotSpotAndBoardOpensItsSceneWithItsBoardPulsing) {
    for (const Selection& s : kSelections) {
        SCOPED_TRACE(s.what);
        Level_Screen* map = openMap(s.mapX);
        ImageNo = 0;
        int taps = game.audio().effectsPlayed("Tap.mp3");
        game.tap(s.x + s.mapX, s.y);
        EXPECT_EQ(ImageNo, s.imageNo);
        EXPECT_EQ(Level_Scroll, s.mapX);
        EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), taps + 1);
        EXPECT_EQ(game.host().count("showFullAd"), s.ad ? 1 : 0);
        game.step(7);
        EXPECT_NEAR(map->board(s.board)->getScale(), s.pulseUp, 0.01);
        game.step(13);
        EXPECT_NEAR(map->board(s.board)->getScale(), s.pulseDown, 0.01);
        for (int k = 1; k <= 9; ++k)
            if (k != s.board) {
                EXPECT_EQ(map->board(k)->getScale(), 1.0f) << "board " << k;
            }
        if (game.log().contains(std::string(s.scene) + " is not available yet")) {
            game.advance(1.0);
            EXPECT_EQ(game.sceneName(), "Level_Screen");
        } else {
            EXPECT_TRUE(Director::getInstance()->isInTransition());  // the fade through white
            game.advance(1.0);
            EXPECT_EQ(game.sceneHistory().back(), s.scene);
        }
    }
}

TEST_F(WorldMap, SetUpResetsTheMenusValuesAndPlaysTheMenuMusic) {
    MiniGameNo = 4;
    HintSet = 1;
    Min_Scroll = 40;
    isMinigame = 1;
    Memory_Cnt = 10;
    isBgChange = 1;
    KeyValueStore::instance().setBoolForKey("diamond", true);
    openMap(0);
    EXPECT_EQ(MiniGameNo, 0);
    EXPECT_EQ(HintSet, 0);
    EXPECT_EQ(Min_Scroll, 0);
    EXPECT_EQ(isMinigame, 0);
    EXPECT_EQ(Memory_Cnt, 4);
    EXPECT_EQ(isBgChange, 0);
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("diamond"));
    EXPECT_EQ(game.audio().musicFile(), "Main_BG.mp3");
}

TEST_F(WorldMap, TheMapDragsWithinItsRangeAndADragSelectsNothing) {
    struct Drag {
        float startX;
        std::vector<float> moves;  // finger x at each move, from x = 700
        float endMapX;
    };
    const Drag drags[] = {
        {0, {600, 400, 100, -300}, -345},  // far left: stops at -345
        {-345, {800, 1000, 1400}, 0},      // far right: stops at 0
        {-100, {650, 620}, -180},
    };
    for (const Drag& d : drags) {
        Level_Screen* map = openMap(d.startX);
        game.touchDown({700, 300});
        for (float x : d.moves) {
            game.touchMove({x, 300});
            game.step();
            EXPECT_GE(mapX(), -345);
            EXPECT_LE(mapX(), 0);
        }
        EXPECT_FALSE(map->isTap());
        game.touchUp({d.moves.back(), 300});
        game.step();
        EXPECT_FLOAT_EQ(mapX(), d.endMapX);
    }

    // Moved by more than 3 points and released on board 7 (at 598 with the map at -100): nothing opens.
    openMap(-100);
    ImageNo = 0;
    game.touchDown({598, 619});
    for (float x : {599.0f, 600.0f, 602.0f, 603.0f, 604.0f, 602.0f, 598.0f}) {
        game.touchMove({x, 619});
        game.step();
    }
    EXPECT_FLOAT_EQ(mapX(), -100);
    game.touchUp({598, 619});
    game.advance(1.0);
    EXPECT_EQ(ImageNo, 0);
    EXPECT_EQ(game.sceneName(), "Level_Screen");
}

TEST_F(WorldMap, AFingerThatMovesTheMapThreePointsOrLessIsStillATap) {
    struct Case {
        std::vector<float> moves;  // finger x, from 598 (board 7 with the map at -100)
        bool opens;
    };
    const Case cases[] = {
        {{599, 600, 601}, true},             // 3 points: a tap
        {{599, 600, 601, 602, 602}, false},  // 4 points, then one more move: a drag
    };
    for (const Case& c : cases) {
        openMap(-100);
        ImageNo = 0;
        game.touchDown({598, 619});
        for (float x : c.moves) {
            game.touchMove({x, 619});
            game.step();
        }
        game.touchUp({c.moves.back(), 619});
        game.step();
        EXPECT_EQ(ImageNo, c.opens ? 2 : 0);
        game.advance(1.0);
    }
}

TEST_F(WorldMap, FromTheTitleTheMapGlidesInAndAfterwardsItComesBackWhereItWas) {
    isMainScreen = 1;
    Level_Screen* map = show<Level_Screen>(Level_Screen::createScene());
    EXPECT_EQ(game.audio().effectsPlayed("Level.mp3"), 1);
    EXPECT_EQ(isMainScreen, 0);
    EXPECT_EQ(mapX(), -345);
    // Locked while it waits: a tap on spot 0 is refused.
    ImageNo = 0;
    game.tap(269.9f - 345, 123.1f);
    EXPECT_EQ(ImageNo, 0);
    EXPECT_TRUE(map->background()->getNumberOfRunningActions() > 0);
    game.advance(0.4);
    EXPECT_EQ(mapX(), -345);
    game.advance(0.7);
    EXPECT_EQ(mapX(), 0);
    EXPECT_EQ(game.audio().effectsPlayed("Level.mp3"), 1);

    // The kept place comes back, brought within the map's range (the level
    // list keeps a percentage in the same value).
    struct Restore {
        float saved, x;
    };
    for (Restore r : {Restore{-120, -120}, Restore{57, 0}, Restore{-500, -345}}) {
        openMap(r.saved);
        EXPECT_EQ(mapX(), r.x) << r.saved;
    }
}

TEST_F(WorldMap, AfterASelectionTouchesWaitOneSecond) {
    openMap(-345);
    game.tap(801.5f - 345, 421.5f);  // spot 3: egg 1
    EXPECT_EQ(ImageNo, 1);
    game.advance(0.5);
    game.tap(1151 - 345, 227);  // spot 8 would open the fish story
    EXPECT_EQ(ImageNo, 1);
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    game.advance(1.0);
    EXPECT_EQ(game.sceneHistory().back(), "Egg_Crack_View");
}

TEST_F(WorldMap, HomeAndTheBackKeyGoToTheTitle) {
    for (bool key : {false, true}) {
        openMap(0);
        if (key) game.back();
        else game.tap(55, 713);
        EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), key ? 2 : 1);
        game.advance(1.0);
        EXPECT_EQ(game.sceneHistory().back(), "MainScreen");
    }
}

TEST_F(WorldMap, ATapOnAHotSpotUnderHomeOpensOnlyTheHotSpotsScene) {
    openMap(0);
    game.tap(60, 660);  // spot 4 and the Home button
    EXPECT_EQ(ImageNo, 6);
    // One tap sound, and no second scene asked for.
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);
    EXPECT_FALSE(game.log().contains("scene change asked for by a leaving scene is ignored"));
    game.advance(1.5);
    EXPECT_EQ(game.sceneHistory().back(), "Egg_Crack_View");
    auto from = std::find(game.sceneHistory().rbegin(), game.sceneHistory().rend(), "Level_Screen");
    EXPECT_EQ(std::find(game.sceneHistory().rbegin(), from, "MainScreen"), from);
}

class ShortWorldMap : public WorldMap {
protected:
    ShortWorldMap() { backgroundHeight = 600; }  // y 84 to 684: the top strip is off the landscape
};

TEST_F(ShortWorldMap, ATouchStartedOffTheLandscapeNeitherDragsNorTaps) {
    openMap(-200);
    game.drag({600, 300}, {560, 300}, 0.3);  // a drag on the landscape
    float x = mapX();
    EXPECT_FLOAT_EQ(x, -240);
    ImageNo = 0;
    game.drag({600, 740}, {300, 740}, 0.3);  // above it
    EXPECT_FLOAT_EQ(mapX(), x);
    game.advance(1.0);
    EXPECT_EQ(ImageNo, 0);
}

TEST_F(WorldMap, TheLoadingScreenGoesHomeToTheMapOrTheMenu) {
    struct Case {
        int miniGameNo;
        const char* home;
    };
    for (Case c : {Case{0, "Level_Screen"}, Case{3, "Mini_Game_Level"}}) {
        LevelScreenNo = 1;
        MiniGameNo = c.miniGameNo;
        Director::getInstance()->replaceScene(Loading_Screen::createScene());
        game.advance(1.5);
        EXPECT_EQ(game.sceneHistory().back(), c.home);
    }
}

} // namespace
