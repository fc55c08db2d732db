// Feeding the fish through the harness: sixteen fish on the table, the eat
// test at the mouth, the swallow and its lock, the overlay after the
// sixteenth, opened once.
#include <gtest/gtest.h>

#include <string>

#include "FishStorySupport.h"
#include "frame/Setting_panel.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Random.h"
#include "platform/harness/SceneState.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/ui/MenuItemSprite.h"
#include "story/Eat_Fish.h"

using namespace platform;
using fishstory::centre;

namespace {

const Vec2 kMouth{289.5f, 422.5f};

class EatFish : public ::testing::Test {
protected:
    void SetUp() override {
        scene = fishstory::openScene<Eat_Fish>(game);
        ASSERT_NE(scene, nullptr);
    }

    bool locked() const { return scene->background()->getNumberOfRunningActions() > 0; }
    int played(const char* file) const { return game.audio().effectsPlayed(file); }
    // Fish n dragged from its place to just below the mouth.
    void feed(int n) { game.drag(scene->fish(n)->getPosition(), kMouth + Vec2(0, -50), 0.3); }

    Harness game;
    Eat_Fish* scene = nullptr;
};

TEST_F(EatFish, SixteenFishLieInTwoRowsOfEight) {
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        Sprite* f = scene->fish(n);
        const int c = (n - 1) % 8;
        EXPECT_EQ(f->getPosition(), Vec2(140 + 105 * c, n <= 8 ? 180 : 132));
        EXPECT_GE(f->getTag(), 1);  // its kind
        EXPECT_LE(f->getTag(), 10);
    }
    EXPECT_EQ(scene->dinosaur()->getPosition(), Vec2(512, 145));
    EXPECT_EQ(scene->mouthProbe()->getPosition(), kMouth);
    EXPECT_FALSE(scene->mouthProbe()->isVisible());
    const SlotList dirt = StoryDinosaur::dirtSlots();
    for (const std::string& slot : dirt.names())
        EXPECT_EQ(fishstory::slotAlpha(scene->dinosaur(), slot), 0.0f) << slot;
    EXPECT_EQ(fishstory::trackZero(scene->dinosaur()).size(), 200u);
    EXPECT_EQ(played("Cleani_7.mp3"), 1);
    // From 3.5 s the hand shows the way from fish 5 to the mouth.
    game.advance(3.6);
    EXPECT_TRUE(scene->hand()->isVisible());
    EXPECT_EQ(scene->hand()->getPosition(), scene->fish(5)->getPosition() + Vec2(20, -30));
    game.advance(1.2);
    EXPECT_NEAR(scene->hand()->getPositionX(), 309.5f, 1e-3);
    EXPECT_NEAR(scene->hand()->getPositionY(), 392.5f, 1e-3);
}

TEST_F(EatFish, TheIdleQueueFollowsItsDraws) {
    // A draw of 1 or 3 modulo 5 queues "Idle_EB".
    Random::setSource([n = 0u]() mutable { return n++; });
    game.runScene(Eat_Fish::createScene());
    game.step();
    auto* fresh = game.find<Eat_Fish>();
    ASSERT_NE(fresh, nullptr);
    std::vector<std::string> q = fishstory::trackZero(fresh->dinosaur());
    Random::setSource({});
    ASSERT_EQ(q.size(), 200u);
    // The sixteen kinds take draws 0 to 15; idle i takes draw 15 + i.
    for (int i = 1; i <= 200; ++i) {
        const unsigned r = (15u + static_cast<unsigned>(i)) % 5;
        EXPECT_EQ(q[i - 1], (r == 1 || r == 3) ? "Idle_EB" : "Idle") << i;
    }
}

TEST_F(EatFish, AFishAtTheMouthIsEatenAndSwallowed) {
    const int kind = scene->fish(3)->getTag();
    const std::string mouth = std::to_string(kind);
    feed(3);
    EXPECT_EQ(scene->eatenCount(), 1);
    EXPECT_EQ(scene->draggedFish(), 0);
    EXPECT_EQ(scene->fish(3)->getPosition(), Vec2(-500, -5000));
    EXPECT_EQ(fishstory::slotAlpha(scene->dinosaur(), mouth), 1.0f);
    std::vector<std::string> q = fishstory::trackZero(scene->dinosaur(), 2);
    EXPECT_EQ(q, (std::vector<std::string>{"Eat", "Happy"}));
    EXPECT_EQ(fishstory::trackZero(scene->dinosaur()).size(), 202u);
    EXPECT_EQ(played("Fish_eat2.mp3"), 1);
    game.advance(2.8);
    EXPECT_EQ(fishstory::slotAlpha(scene->dinosaur(), mouth), 1.0f);
    game.advance(0.1);
    EXPECT_EQ(fishstory::slotAlpha(scene->dinosaur(), mouth), 0.0f);  // swallowed after 2.87 s
    EXPECT_EQ(played("Fish_Eat_Jump.mp3"), 1);
    EXPECT_EQ(played("Fish_eat.mp3"), 1);
    // The eat's sounds hold the table for 3.98 s.
    game.advance(0.95);
    EXPECT_TRUE(locked());
    EXPECT_EQ(played("Fish_Dino.mp3"), 1);
    game.touchDown(scene->fish(4)->getPosition());
    EXPECT_EQ(scene->draggedFish(), 0);
    game.touchMove(kMouth);
    game.touchUp(kMouth);
    EXPECT_EQ(scene->eatenCount(), 1);
    game.advance(0.2);
    EXPECT_FALSE(locked());
    feed(4);
    EXPECT_EQ(scene->eatenCount(), 2);
}

// A finger that picked no fish can pass the mouth: nothing is eaten.
TEST_F(EatFish, OnlyAFishInTheHandIsEaten) {
    game.touchDown({700, 600});
    EXPECT_EQ(scene->draggedFish(), 0);
    game.touchMove(kMouth + Vec2(0, 40));
    game.touchMove(kMouth);
    game.touchUp(kMouth);
    EXPECT_EQ(scene->eatenCount(), 0);
    EXPECT_EQ(played("Fish_eat2.mp3"), 0);
    EXPECT_FALSE(locked());
    for (int n = 1; n <= 16; ++n) EXPECT_NE(scene->fish(n)->getPosition(), Vec2(-500, -5000)) << n;
}

TEST_F(EatFish, AFishLetGoAwayFromTheMouthGoesBack) {
    game.advance(3.6);
    const Vec2 start = scene->fish(12)->getPosition();
    game.touchDown(start);
    EXPECT_EQ(scene->draggedFish(), 12);
    EXPECT_EQ(scene->fish(12)->getLocalZOrder(), 20);
    EXPECT_FALSE(scene->hand()->isVisible());
    game.touchMove({600, 500});
    EXPECT_EQ(scene->fish(12)->getPosition(), Vec2(600, 500));
    game.touchUp({600, 500});
    EXPECT_EQ(scene->fish(12)->getPosition(), start);
    EXPECT_EQ(scene->fish(12)->getLocalZOrder(), 0);
    game.advance(4.0);
    EXPECT_FALSE(scene->hand()->isVisible());  // the hand does not come back
    // Where the rows overlap the fish in front (the higher number) is picked.
    game.touchDown({140, 156});
    EXPECT_EQ(scene->draggedFish(), 9);
    game.touchUp({140, 156});
}

TEST_F(EatFish, TheSixteenthSwallowOpensTheOverlayOnce) {
    for (int n = 1; n <= 16; ++n) {
        feed(n);
        ASSERT_EQ(scene->eatenCount(), n);
        game.advance(4.0);
    }
    EXPECT_EQ(scene->eatenCount(), 0);
    Setting_panel* panel = scene->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->levelDoneItem->isEnabled());
    EXPECT_GT(panel->levelDoneItem->getNumberOfRunningActions(), 0u);  // it pulses
    EXPECT_EQ(played("Complete.mp3"), 2);  // the swallow's and the overlay's
    game.advance(5.0);
    EXPECT_EQ(played("Complete.mp3"), 2);
    Rect r = panel->levelDoneItem->getBoundingBox();
    game.tap(panel->levelDoneItem->getParent()->convertToWorldSpace(Vec2(r.getMidX(), r.getMidY())));
    game.advance(0.6);
    EXPECT_EQ(game.sceneName(), "LevelComplete");
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
}


// The scene as it stands after these touches on the fixed seed, written down
// when it was built: a change that draws in another order, adds a node
// elsewhere or starts something a frame later shows here.
TEST_F(EatFish, TheSameDragsLeaveTheSameScene) {
    feed(1);
    game.advance(4.0);
    game.drag(scene->fish(16)->getPosition(), {700, 500}, 0.3);
    feed(7);
    game.advance(1.0);
    EXPECT_EQ(fishstory::fingerprint(game), 0xe80c22d62b6c7b0aull);
}

} // namespace
