// Robot building through the harness: the tray of four in the shuffled
// order, the snap distance, wrong drops and misses, the next part taking
// the freed slot, the scene's own level-done button and the ad before robot
// fishing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FishStorySupport.h"
#include "frame/Setting_panel.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/harness/SceneState.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/ui/MenuItemSprite.h"
#include "story/Robo_Making.h"

using namespace platform;
using fishstory::centre;

namespace {

class RoboMaking : public ::testing::Test {
protected:
    void TearDown() override { Random::setSource({}); }
    // Every draw 0: both shuffle passes swap each entry with the first,
    // which orders the parts 3, 4, 5, 6, 7, 8, 9, 10, 1, 2.
    void startWithZeroDraws() {
        Random::setSource([] { return 0u; });
        start();
    }
    void start() {
        scene = fishstory::openScene<Robo_Making>(game);
        ASSERT_NE(scene, nullptr);
        game.advance(0.4);
    }
    int visibleThumbnails() const {
        int n = 0;
        for (int p = 1; p <= 10; ++p) n += scene->thumbnail(p)->isVisible();
        return n;
    }
    // Drags part n out of the tray to `to`, and a frame more.
    void drop(int n, Vec2 to) {
        game.drag(scene->thumbnail(n)->getPosition(), to, 0.2);
        game.step();
    }
    int played(const char* file) const { return game.audio().effectsPlayed(file); }

    Harness game;
    Robo_Making* scene = nullptr;
};

TEST_F(RoboMaking, TheTrayShowsTheFirstFourOfTheShuffledOrder) {
    startWithZeroDraws();
    const std::array<int, 10> order = {3, 4, 5, 6, 7, 8, 9, 10, 1, 2};
    EXPECT_EQ(scene->order(), order);
    // 580 down, each thumbnail 70 high and 30 apart.
    const float ys[4] = {580, 480, 380, 280};
    for (int i = 0; i < 4; ++i) {
        Sprite* t = scene->thumbnail(order[i]);
        EXPECT_TRUE(t->isVisible()) << i;
        EXPECT_EQ(t->getPosition(), Vec2(960, ys[i])) << i;
        EXPECT_FLOAT_EQ(t->getScale(), 1.0f) << i;
    }
    EXPECT_EQ(visibleThumbnails(), 4);
    EXPECT_EQ(game.audio().effectsPlayed("Cleani_5.mp3"), 1);
    // After 3.5 s the hand shows the first part's way to its place.
    EXPECT_FALSE(scene->hand()->isVisible());
    game.advance(3.2);
    EXPECT_TRUE(scene->hand()->isVisible());
    EXPECT_EQ(scene->hand()->getPosition(), Vec2(980, 550));
    game.advance(1.2);
    EXPECT_LT(scene->hand()->getPositionX(), 980);
}

TEST_F(RoboMaking, TheOrderIsShuffledAtLeastTwice) {
    int draws = 0;
    Random::setSource([&draws] { return ++draws, 0u; });
    start();
    // Two passes of nine swaps and a draw after each: 0 % 19 + 2 passes.
    EXPECT_EQ(draws, 20);
    std::array<int, 10> sorted = scene->order();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// A drop is judged by the first place within 40 points of the part, in part order.
TEST_F(RoboMaking, DropsSnapWithinFortyPointsOfTheirOwnPlace) {
    startWithZeroDraws();  // the tray holds 3, 4, 5, 6
    struct Case {
        const char* what;
        int part;
        Vec2 at;
        bool placed;
        bool wrongSound;
    };
    const Case cases[] = {
        {"41 points right of its place: a silent miss", 3, {453.5f + 41, 314.5f}, false, false},
        {"on part 10's place", 3, {503, 247}, false, true},
        {"40 points right of its place", 3, {453.5f + 40, 314.5f}, true, false},
        // Part 7 took the freed slot; parts 7 to 10 look alike but each has its place.
        {"part 7 on part 8's place", 7, {577, 228.5f}, false, true},
        {"within 40 of the places of 4 and 6: part 4's decides", 6, {304, 391.75f}, false, true},
        {"part 6 on its place", 6, {313, 361}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 slot = scene->thumbnail(c.part)->getPosition();
        const int wrong = played("Diamond_Wrong.mp3");
        const int complete = played("Complete.mp3");
        drop(c.part, c.at);
        EXPECT_EQ(scene->placedPart(c.part)->isVisible(), c.placed);
        EXPECT_EQ(played("Diamond_Wrong.mp3") - wrong, c.wrongSound ? 1 : 0);
        EXPECT_EQ(played("Complete.mp3") - complete, c.placed ? 1 : 0);
        EXPECT_EQ(scene->dragCopy(c.part)->getPosition(), Vec2(-500, -5000));
        EXPECT_EQ(scene->selectedPart(), 0);
        if (c.placed) {
            EXPECT_FALSE(scene->outlineHint(c.part)->isVisible());
            EXPECT_FALSE(scene->thumbnail(c.part)->isVisible());
        } else {
            EXPECT_EQ(scene->outlineHint(c.part)->getOpacity(), 0);
            EXPECT_TRUE(scene->thumbnail(c.part)->isVisible());
            EXPECT_EQ(scene->thumbnail(c.part)->getPosition(), slot);
        }
    }
    EXPECT_TRUE(scene->partSixSecond()->isVisible());
    EXPECT_EQ(scene->partsPlaced(), 2);
    // Parts 7 and 8 took the freed slots of 3 and 6.
    EXPECT_EQ(scene->thumbnail(8)->getPosition(), Vec2(960, 280));
    EXPECT_TRUE(scene->thumbnail(8)->isVisible());
    EXPECT_EQ(visibleThumbnails(), 4);
}

TEST_F(RoboMaking, WhileAPartIsDraggedItsOutlineShows) {
    startWithZeroDraws();
    game.touchDown(scene->thumbnail(3)->getPosition());
    game.touchMove({600, 400});
    EXPECT_EQ(scene->selectedPart(), 3);
    EXPECT_FALSE(scene->thumbnail(3)->isVisible());
    EXPECT_EQ(scene->outlineHint(3)->getOpacity(), 95);
    EXPECT_EQ(scene->dragCopy(3)->getPosition(), Vec2(600, 400));
    game.touchUp({600, 400});
}

// Each placed part hands its slot to the next of the order until the order
// is used up; the tenth brings the scene's own button and the ad.
TEST_F(RoboMaking, TenPartsBuildTheRobotAndItsButtonAsksForTheAd) {
    start();
    game.tap(scene->levelDoneButton()->getPosition());  // scale 0: not there yet
    EXPECT_EQ(game.host().count("showFullAd"), 0);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        int part = 0;
        for (int n = 1; n <= 10 && !part; ++n)
            if (scene->thumbnail(n)->isVisible()) part = n;
        ASSERT_NE(part, 0);
        drop(part, Robo_Making::targetOf(part));
        EXPECT_EQ(scene->partsPlaced(), k);
        EXPECT_EQ(visibleThumbnails(), std::min(4, 10 - k));
    }
    game.advance(0.4);
    EXPECT_NEAR(scene->trayPanel()->getPositionX(), 1024 - 64 / 2 + 150, 1e-3);  // the placeholder panel
    EXPECT_FALSE(scene->panel()->levelDoneItem->isVisible());
    EXPECT_GT(scene->levelDoneButton()->getScale(), 0.85f);
    EXPECT_EQ(played("Complete.mp3"), 11);
    EXPECT_FALSE(scene->hand()->isVisible());

    game.tap(centre(scene->levelDoneButton()));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(scene->levelDoneButton()->getOpacity(), 254);
    game.tap(centre(scene->levelDoneButton()));  // once only
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    game.advance(0.35);
    EXPECT_EQ(game.sceneName(), "Robo_Fish");
}


// The scene as it stands after these touches on the fixed seed, written down
// when it was built: a change that draws in another order, adds a node
// elsewhere or starts something a frame later shows here.
TEST_F(RoboMaking, TheSameTouchesLeaveTheSameScene) {
    start();
    for (int i = 0; i < 3; ++i) {
        const int part = scene->order()[i];
        drop(part, Robo_Making::targetOf(part));
    }
    drop(scene->order()[3], {600, 600});
    game.advance(1.0);
    EXPECT_EQ(fishstory::fingerprint(game), 0x5ddc6f639cd5b200ull);
}

} // namespace
