// Robot fishing through the harness: the fish and the decoys, the bar that
// fills 5 % a fish, the robot's lunge by the x of the tap, twenty fish and
// the Next button, and a pond that does not grow however long it is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FishStorySupport.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Random.h"
#include "platform/harness/SceneState.h"
#include "platform/nodes/ProgressTimer.h"
#include "story/Robo_Fish.h"

using namespace platform;
using fishstory::centre;
using platform::skeleton::SkeletonAnimation;

namespace {

std::string playing(SkeletonAnimation* s) {
    auto* e = s->getCurrent(0);
    return e ? e->getAnimation()->name() : "";
}

class RoboFish : public ::testing::Test {
protected:
    void SetUp() override {
        scene = fishstory::openScene<Robo_Fish>(game);
        ASSERT_NE(scene, nullptr);
    }

    bool locked() const { return scene->background()->getNumberOfRunningActions() > 0; }
    int played(const char* file) const { return game.audio().effectsPlayed(file); }
    // A fish the child can see (well inside the screen), or nullptr.
    Sprite* visibleFish() const {
        for (int tag = scene->nextTag() - 1; tag >= 107; --tag) {
            Sprite* f = scene->item(tag);
            if (f && f->isVisible() && f->getPositionX() > 80 && f->getPositionX() < 940) return f;
        }
        return nullptr;
    }
    // Waits (at most 20 s) for a fish to tap, then taps it; false when none came.
    bool catchOne() {
        Sprite* fish = nullptr;
        for (int f = 0; f < 1200 && !(fish = visibleFish()); ++f) game.step();
        if (!fish) return false;
        game.tap(centre(fish));
        return true;
    }

    Harness game;
    Robo_Fish* scene = nullptr;
};

TEST_F(RoboFish, DecoysLieStillAndThreeFishStart) {
    struct Decoy {
        int tag;
        int kind;
        Vec2 at;
    };
    const Decoy decoys[6] = {{101, 140, {191, 270}},      {102, 145, {313.84f, 338.96f}},
                             {103, 140, {505.84f, 200}},  {104, 145, {314.31f, 161.66f}},
                             {105, 140, {801.27f, 190}},  {106, 145, {664.74f, 113.3f}}};
    for (const Decoy& d : decoys) {
        Sprite* s = scene->item(d.tag);
        ASSERT_NE(s, nullptr) << d.tag;
        EXPECT_EQ(s->getOpacity(), d.kind) << d.tag;
        EXPECT_EQ(s->getPosition(), d.at) << d.tag;
        EXPECT_EQ(s->getLocalZOrder(), 2) << d.tag;
    }
    for (int tag = 107; tag <= 109; ++tag) {
        Sprite* fish = scene->item(tag);
        ASSERT_NE(fish, nullptr) << tag;
        EXPECT_GE(fish->getOpacity(), 1);  // its type
        EXPECT_LE(fish->getOpacity(), 10);
        auto* skeleton = dynamic_cast<SkeletonAnimation*>(fish->getChildren().front());
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(playing(skeleton), "Tap");
        EXPECT_EQ(skeleton->getOpacity(), 220);
        EXPECT_FLOAT_EQ(std::abs(fish->getScaleX()), 0.75f);
    }
    const Vec2 first = scene->item(107)->getPosition();
    game.advance(0.3);
    EXPECT_TRUE(scene->hand()->isVisible());
    EXPECT_EQ(scene->hand()->getPosition(), Vec2(first.x + 30, first.y - 40));
    EXPECT_EQ(scene->robot()->getPosition(), Vec2(664, 277.72f));
    EXPECT_FLOAT_EQ(scene->robot()->getScale(), 0.33f);
    for (int n = 41; n <= 50; ++n) EXPECT_EQ(fishstory::slotAlpha(scene->robot(), std::to_string(n)), 0.0f) << n;
    std::vector<std::string> idles = fishstory::trackZero(scene->robot());
    ASSERT_EQ(idles.size(), 300u);
    for (size_t i = 1; i <= 300; ++i) EXPECT_EQ(idles[i - 1], i % 3 == 0 ? "Idle_EB" : "Idle") << i;
    EXPECT_EQ(played("Cleani_6.mp3"), 1);

    // From 2 s on a new fish every 2 s; the first one stays under the hand.
    game.advance(1.75);
    EXPECT_EQ(scene->nextTag(), 111);
    EXPECT_EQ(scene->item(110)->getLocalZOrder(), 1);
    game.advance(2.0);
    EXPECT_EQ(scene->nextTag(), 112);
    EXPECT_EQ(scene->item(107)->getPosition(), first);
}

TEST_F(RoboFish, ACaughtFishFillsTheBarShowsInTheMouthAndGoes) {
    Sprite* fish = scene->item(107);
    const int slot = fish->getOpacity() + 40;
    const Vec2 climber = scene->climbingFish()->getPosition();
    game.tap(centre(fish));
    EXPECT_EQ(played("Water_2.mp3"), 1);
    EXPECT_FALSE(scene->hand()->isVisible());
    game.advance(0.1);
    EXPECT_FLOAT_EQ(scene->bar()->getPercentage(), 5);
    EXPECT_NEAR(scene->climbingFish()->getPositionY(), climber.y + 22, 1e-3);
    game.advance(0.15);
    EXPECT_EQ(fishstory::slotAlpha(scene->robot(), std::to_string(slot)), 1.0f);
    EXPECT_EQ(scene->item(107), nullptr);  // caught, and gone from the pond
    // The robot's next catch waits 1 s.
    game.advance(0.6);
    EXPECT_TRUE(locked());
    game.tap(scene->item(103)->getPosition());
    EXPECT_EQ(played("Water_2.mp3"), 1);
    game.advance(0.2);
    EXPECT_EQ(fishstory::slotAlpha(scene->robot(), std::to_string(slot)), 0.0f);
    EXPECT_FALSE(locked());
    EXPECT_EQ(scene->robot()->getPosition(), Vec2(664, 277.72f));
}

TEST_F(RoboFish, ADecoyIsGrabbedAndSpatBackFillingNothing) {
    game.tap(191, 270);  // grass 1, below x 250: the robot reaches out to it
    EXPECT_EQ(playing(scene->robot()), "Catch_fish");
    EXPECT_EQ(scene->robot()->getPosition(), Vec2(191 + 550, 270 - 20));
    std::vector<std::string> queue = fishstory::trackZero(scene->robot());
    EXPECT_EQ(queue, (std::vector<std::string>{"Catch_fish", "Catch_fish_after_ignore", "Idle_EB"}));
    game.advance(0.25);
    EXPECT_EQ(fishstory::slotAlpha(scene->robot(), "Grass"), 1.0f);
    EXPECT_FALSE(scene->item(101)->isVisible());
    game.advance(0.8);
    EXPECT_EQ(scene->robot()->getPosition(), Vec2(664, 277.72f));
    game.advance(1.1);
    EXPECT_EQ(fishstory::slotAlpha(scene->robot(), "Grass"), 0.0f);
    EXPECT_EQ(played("Dino_Wing.mp3"), 1);
    game.advance(1.0);
    EXPECT_FLOAT_EQ(scene->item(101)->getScale(), 0.0f);  // thrown back once, and vanished
    EXPECT_TRUE(locked());                                  // 3.5 s with the wing's sound
    game.advance(0.4);
    EXPECT_FALSE(locked());
    EXPECT_FLOAT_EQ(scene->bar()->getPercentage(), 0);
    game.tap(scene->item(101)->getPosition());
    EXPECT_EQ(played("Water_2.mp3"), 1);  // it cannot be caught again
}

// Each band of the catch takes its own animation and reach; a tap on a
// band's edge belongs to the band above it.
struct Band {
    float x;
    const char* animation;
    Vec2 robotAt;  // where the robot lunges for a fish tapped at (x, 200)
};
class RoboFishCatch : public RoboFish, public ::testing::WithParamInterface<Band> {};

TEST_P(RoboFishCatch, TheTapsXChoosesTheLunge) {
    const Band& b = GetParam();
    Sprite* fish = scene->item(107);
    fish->setPosition(b.x, 200);
    game.tap(b.x, 200);
    EXPECT_EQ(playing(scene->robot()), b.animation);
    EXPECT_EQ(scene->robot()->getPosition(), b.robotAt);
    EXPECT_EQ(fishstory::trackZero(scene->robot()).back(), "Idle_EB");
}
INSTANTIATE_TEST_SUITE_P(Bands, RoboFishCatch,
                         ::testing::Values(Band{650, "Catch_fish_back", {610, 280}},
                                           Band{649.5f, "Catch_fish_down", {749.5f, 280}},
                                           Band{450, "Catch_fish_down", {550, 280}},
                                           Band{449.5f, "Catch_fish_down2", {799.5f, 210}},
                                           Band{250, "Catch_fish_down2", {600, 210}},
                                           Band{249.5f, "Catch_fish", {799.5f, 180}}));

TEST_F(RoboFish, TwentyFishFillTheBarAndNextLeadsToTheFeeding) {
    for (int n = 1; n <= 20; ++n) {
        ASSERT_TRUE(catchOne()) << "fish " << n;
        game.advance(1.05);
        EXPECT_FLOAT_EQ(scene->bar()->getPercentage(), 5.0f * n);
        EXPECT_EQ(scene->isFull(), n == 20);
    }
    EXPECT_EQ(scene->background()->getOpacity(), 254);
    EXPECT_EQ(played("Complete.mp3"), 1);
    EXPECT_GT(scene->nextButton()->getScale(), 0.85f);
    const int splashes = played("Water_2.mp3");
    ASSERT_TRUE(catchOne());  // the fish no longer bite
    EXPECT_EQ(played("Water_2.mp3"), splashes);
    game.tap(centre(scene->nextButton()));
    EXPECT_EQ(scene->nextButton()->getOpacity(), 254);
    game.advance(0.35);
    EXPECT_EQ(game.sceneName(), "Eat_Fish");
}

// Ten minutes in the pond: fish keep coming every 2 s, but the ones that
// have crossed and the ones caught are gone, so the scene stays the same size.
TEST_F(RoboFish, TenMinutesKeepTheNodeCountBounded) {
    int most = 0;
    for (int second = 0; second < 600; ++second) {
        if (second % 7 == 0) {
            if (Sprite* fish = visibleFish()) game.tap(centre(fish));
        }
        game.advance(1.0);
        most = std::max(most, fishstory::countNodes(game.scene()));
    }
    EXPECT_GT(scene->nextTag(), 400);  // three hundred fish made
    EXPECT_LT(most, 80);
}


// The scene as it stands after these touches on the fixed seed, written down
// when it was built: a change that draws in another order, adds a node
// elsewhere or starts something a frame later shows here.
TEST_F(RoboFish, TheSameTapsLeaveTheSameScene) {
    game.tap(centre(scene->item(107)));
    game.advance(1.1);
    game.tap(313.84f, 338.96f);
    game.advance(4.0);
    catchOne();
    game.advance(0.5);
    EXPECT_EQ(fishstory::fingerprint(game), 0x82e7f01a2e853caeull);
}

} // namespace
