// Leaf jumping: the row of leaves, hops that land or fall into the water,
// clock and thorn fish leaves, the score, and the mended faults. Every leaf
// is the 64-point stand-in picture, so the leaves lie 64 + 30 = 94 apart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ArcadeSupport.h"
#include "arcade/Water_Jump.h"
#include "platform/actions/Actions.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;
using arcadetest::Knob;
using arcadetest::text;

namespace {

constexpr float kSpan = 94;

// Draws that steer the row: even draws make no gaps and plain leaves, 1
// makes every other leaf a gap, 12 a clock leaf, 2 a thorn fish leaf.
constexpr uint32_t kPlain = 0, kGaps = 1, kClock = 12, kThorn = 2;

class LeafJump : public arcadetest::ArcadeScene {
protected:
    Water_Jump* start(uint32_t draws) {
        knob.value = draws;
        view = open<Water_Jump>(&Water_Jump::createScene);
        return view;
    }
    // One hop and its check (and a fall's slide back).
    void hop(int leaves, double settle = 0.4) {
        tapOn(leaves == 1 ? view->oneLeafButton() : view->twoLeafButton());
        game.advance(settle);
    }
    // The leaf at the landing point, or 0.
    int leafAtLanding() const {
        for (int tag = 501; tag < view->nextLeafTag(); ++tag)
            if (std::abs(view->leaf(tag)->getPositionX() - 245) < 0.01f) return tag;
        return 0;
    }

    Knob knob;
    Water_Jump* view = nullptr;
};

TEST_F(LeafJump, TheFirstRow) {
    struct Case {
        uint32_t draws;
        const char* shown;  // leaves 501 to 510: 1 shown, 0 a gap
    } cases[] = {{kPlain, "1111111111"}, {kGaps, "1010101010"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        start(c.draws);
        EXPECT_EQ(view->span(), kSpan);
        EXPECT_EQ(view->nextLeafTag(), 511);
        EXPECT_EQ(view->rowEndX(), 245 + 9 * kSpan);
        std::string shown;
        for (int k = 0; k < 10; ++k) {
            Sprite* leaf = view->leaf(501 + k);
            ASSERT_NE(leaf, nullptr);
            EXPECT_EQ(leaf->getPosition(), Vec2(245 + k * kSpan, 245));
            EXPECT_EQ(leaf->getOpacity(), 255);
            EXPECT_FALSE(leaf->isFlippedX());
            shown += leaf->isVisible() ? '1' : '0';
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(view->dinosaur()->getPosition(), Vec2(240, 220));
    }
}

TEST_F(LeafJump, HopsLandOnLeavesOrFallIntoTheWater) {
    struct Case {
        const char* what;
        uint32_t draws;
        int leaves;
        int landsOn;  // 0: a fall
        const char* score;
        int nextTag;
    } cases[] = {
        {"one leaf onto a leaf", kPlain, 1, 502, "01", 512},
        {"one leaf onto a gap", kGaps, 1, 0, "00", 511},
        {"two leaves over a gap", kGaps, 2, 503, "01", 513},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.draws);
        const int jumps = played("Dino Jump2.mp3"), splashes = played("Water_4.mp3"), drops = played("jums.mp3"),
                  careful = played("careful.mp3");
        tapOn(c.leaves == 1 ? view->oneLeafButton() : view->twoLeafButton());
        EXPECT_EQ(played("Dino Jump2.mp3"), jumps + 1);
        if (c.leaves == 1) {
            EXPECT_FLOAT_EQ(view->dinosaur()->getTimeScale(), 1.4f);
        }
        // A second tap while the world slides does nothing.
        tapOn(view->oneLeafButton());
        game.advance(c.leaves == 1 ? 0.31 : 0.48);
        EXPECT_FLOAT_EQ(view->dinosaur()->getTimeScale(), 1.0f);
        EXPECT_EQ(text(view->scoreLabel()), c.score);
        EXPECT_EQ(view->nextLeafTag(), c.nextTag);
        if (c.landsOn) {
            EXPECT_EQ(leafAtLanding(), c.landsOn);
            EXPECT_EQ(played("Water_4.mp3"), splashes + 1);
            EXPECT_TRUE(view->dinosaur()->isVisible());
            continue;
        }
        EXPECT_EQ(played("jums.mp3"), drops + 1);
        EXPECT_EQ(played("careful.mp3"), careful + 1);  // an odd draw
        game.advance(0.5 + 0.15 + 0.1);
        EXPECT_EQ(leafAtLanding(), 501) << "the world slid back";
        EXPECT_EQ(view->dinosaur()->getPosition(), Vec2(240, 220));
        EXPECT_TRUE(view->dinosaur()->isVisible());
        EXPECT_EQ(text(view->scoreLabel()), "00");
    }
}

TEST_F(LeafJump, AClockLeafAddsFiveSecondsAndTurnsPlain) {
    start(kPlain);
    knob.value = kClock;
    hop(1);  // the landing brings leaf 511, a clock leaf
    knob.value = kPlain;
    ASSERT_EQ(view->leaf(511)->getOpacity(), 254);
    EXPECT_EQ(view->leaf(511)->getChildrenCount(), 2u);  // the clock and its shadow
    for (int i = 0; i < 8; ++i) hop(1);
    ASSERT_EQ(leafAtLanding(), 510);
    const int ticked = view->time();
    ASSERT_TRUE(stepUntil([&] { return view->time() != ticked; }, 1.1));  // no tick during the hop
    const int before = view->time();
    hop(1, 0.32);
    ASSERT_EQ(leafAtLanding(), 511);
    EXPECT_EQ(view->time(), before + 5);
    EXPECT_EQ(text(view->timerLabel()), ArcadeShell::padded(before + 5));
    EXPECT_EQ(played("stamp.mp3"), 1);
    EXPECT_EQ(view->leaf(511)->getOpacity(), 255);
    EXPECT_EQ(view->leaf(511)->getChildrenCount(), 0u) << "no clock, shadow or splash";
    EXPECT_EQ(text(view->scoreLabel()), "10");
}

TEST_F(LeafJump, AThornFishLandingCountsThenEndsTheRound) {
    start(kPlain);
    knob.value = kThorn;
    hop(1);
    knob.value = kPlain;
    ASSERT_EQ(view->leaf(511)->getOpacity(), 253);
    for (int i = 0; i < 8; ++i) hop(1);
    hop(1, 0.32);
    ASSERT_EQ(leafAtLanding(), 511);
    const std::string timer = text(view->timerLabel());
    EXPECT_EQ(text(view->scoreLabel()), "10") << "the landing counts first";
    EXPECT_EQ(view->nextLeafTag(), 521) << "and brings its new leaf";
    EXPECT_EQ(played("Memmory_Wrong.mp3"), 1);
    EXPECT_FALSE(view->roundEnded());
    game.advance(1.17);
    EXPECT_TRUE(view->roundEnded());
    EXPECT_EQ(played("Completed.mp3"), 0);
    game.advance(0.2);
    EXPECT_EQ(view->endOverlay()->getOpacity(), 255);
    EXPECT_EQ(text(view->endScoreLabel()), "10");
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("Water_Best"), 10);
    game.advance(3);
    EXPECT_EQ(text(view->timerLabel()), timer) << "the countdown stopped";
}

// The fault: a leaf counted only when it sat exactly on the landing point,
// so a leaf that a stacked move left a little off was a fall.
TEST_F(LeafJump, ALeafWithinAPointOfTheLandingCounts) {
    start(kPlain);
    tapOn(view->oneLeafButton());
    view->leaf(502)->runAction(MoveBy::create(0.3, Vec2(0.5f, 0)));
    game.advance(0.31);
    EXPECT_EQ(text(view->scoreLabel()), "01");
    EXPECT_EQ(played("jums.mp3"), 0);
}

// The fault: the time ran out while a hop was in the air, and its thorn fish
// ended the round a second time 1.17 s later.
TEST_F(LeafJump, ARoundEndsOnceWhenTheTimeRunsOutUnderAThornFishHop) {
    start(kPlain);
    knob.value = kThorn;
    hop(1);
    knob.value = kPlain;
    for (int i = 0; i < 8; ++i) hop(1);
    // The next tick comes 10 frames into the last hop, at 1 s left.
    const int now = view->time();
    ASSERT_TRUE(stepUntil([&] { return view->time() != now; }, 1.1));
    game.step(49);
    view->addTime(1 - view->time());
    tapOn(view->oneLeafButton());
    game.advance(0.4);
    ASSERT_TRUE(view->roundEnded());
    EXPECT_EQ(played("Memmory_Wrong.mp3"), 1) << "the hop met its thorn fish after the end";
    game.advance(2);
    EXPECT_EQ(played("effect_pop_1.mp3"), 1);
    EXPECT_EQ(played("Completed.mp3"), 1);
    EXPECT_EQ(game.storeWrites().size(), 1u);
    EXPECT_EQ(view->endOverlay()->getOpacity(), 255);
}

TEST_F(LeafJump, TheBusyLockRefusesTouchesWhileTheWorldSlides) {
    start(kPlain);
    tapOn(view->oneLeafButton());
    game.step(5);
    tapOn(view->pauseButton());
    EXPECT_FALSE(Director::getInstance()->isPaused());
    game.advance(0.4);
    tapOn(view->pauseButton());
    EXPECT_TRUE(Director::getInstance()->isPaused());
}

}  // namespace
