// The jigsaw's stones scene through the harness on the fixed clock: the two
// stone fields, the strike under the hammer's head, the swing, the pieces
// dragged into the box, the fade to the assembly scene, the card, the back
// key, and the mended faults (the end of the hammer phase whatever the
// finger holds; a cancelled touch ends like a release; lists from 1 hold
// every piece). Pictures are 64-point placeholders: a stone's touch zone is
// its place plus or minus 32, the hammer's (979 to 1043) x (288.6 to 352.6).
#include <algorithm>
#include <set>

#include "JigsawSupport.h"
#include "frame/Setting_panel.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/harness/SceneState.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

constexpr Vec2 kHammerHome{1011, 295};
constexpr Vec2 kOnHammer{990, 320};
constexpr Vec2 kGlow{913, 89};

class JigsawStones : public jigsawtest::Jigsaw {
protected:
    // The finger holding the hammer moves so that its head lands on `stone`.
    void hammerOn(const Vec2& stone) { game.touchMove(stone + Vec2(175, -5)); }
    // Every stone struck in turn, the finger down on the hammer throughout.
    void strikeAll(MachingPuzzel_View1* s, bool lift = true) {
        game.touchDown(kOnHammer);
        for (int k = 1; k <= s->partCount(); ++k) {
            hammerOn(s->stoneTop(k)->getPosition());
            game.advance(0.65);
        }
        if (lift) game.touchUp(kOnHammer);
    }
    std::string picture(const Sprite* s) const { return TextureCache::instance().keyOf(s->getTexture()); }
};

TEST_F(JigsawStones, EachFieldLaysItsStonesAndHidesAShuffledPieceInEach) {
    struct Case {
        int dino, stones;
        Vec2 first, last;
    } cases[] = {
        {3, 7, {176.5f, 294}, {127.5f, 122}},
        {1, 10, {275, 284}, {720.5f, 115}},
        {6, 10, {275, 284}, {720.5f, 115}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dino);
        MachingPuzzel_View1* s = openStones(c.dino);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->partCount(), c.stones);
        EXPECT_EQ(s->stoneBottom(1)->getPosition(), c.first);
        EXPECT_EQ(s->stoneTop(c.stones)->getPosition(), c.last);
        EXPECT_EQ(s->stoneBottom(c.stones + 1), nullptr);
        // Every piece lies in exactly one stone: entry 0 never joins the shuffle.
        std::set<int> pieces;
        for (int k = 1; k <= c.stones; ++k) {
            SCOPED_TRACE(k);
            pieces.insert(s->partOrder(k));
            const int shape = (k - 1) % 5 + 1;
            EXPECT_EQ(picture(s->stoneBottom(k)), "Stone_Down_" + std::to_string(shape) + ".png");
            EXPECT_EQ(picture(s->stoneTop(k)), "Stone_Up_" + std::to_string(shape) + ".png");
            EXPECT_EQ(s->stoneBottom(k)->getTag(), 0);
            EXPECT_EQ(s->stoneTop(k)->getTag(), k);
            const std::string piece =
                "Dino" + std::to_string(c.dino) + "_Thum_Part" + std::to_string(s->partOrder(k)) + ".png";
            EXPECT_EQ(picture(s->stonePart(k)), piece);
            EXPECT_EQ(picture(s->dragPart(k)), piece);
            EXPECT_FALSE(s->stonePart(k)->isVisible());
            EXPECT_EQ(s->stonePart(k)->getParent(), s->stoneBottom(k));
            EXPECT_EQ(s->stonePart(k)->getPosition(), Vec2(32, 18));
            EXPECT_EQ(s->dragPart(k)->getPosition(), Vec2(-300, -300));
            EXPECT_EQ(s->dragPart(k)->getLocalZOrder(), 5);
        }
        EXPECT_EQ(static_cast<int>(pieces.size()), c.stones);
        EXPECT_EQ(*pieces.begin(), 1);
        EXPECT_EQ(*pieces.rbegin(), c.stones);
        // Stone 10 of the ten-stone field is smaller and mirrored.
        const bool ten = c.stones == 10;
        EXPECT_FLOAT_EQ(s->stoneTop(c.stones)->getScaleX(), ten ? 0.88f : 1.0f);
        EXPECT_EQ(s->stoneBottom(c.stones)->isFlippedX(), ten);
        EXPECT_EQ(s->hammer()->getPosition(), kHammerHome);
        EXPECT_EQ(s->hammer()->getLocalZOrder(), 8);
        EXPECT_EQ(s->boxFront()->getPosition(), Vec2(933, 64));
        EXPECT_FLOAT_EQ(s->boxFront()->getScaleX(), 0.8f);
        EXPECT_EQ(s->boxGlow()->getPosition(), kGlow);
        EXPECT_FALSE(s->boxGlow()->isVisible());
        EXPECT_FALSE(s->hintCard().isShown());
        EXPECT_FALSE(s->hintHand()->isVisible());
        EXPECT_EQ(s->settingPanel()->getLocalZOrder(), 20);
    }
}

TEST_F(JigsawStones, TheHammersHeadStrikesTheFirstWholeStoneWithinReachTwiceInOneSwing) {
    MachingPuzzel_View1* s = openStones(1);
    ASSERT_NE(s, nullptr);
    game.touchDown(kOnHammer);
    EXPECT_EQ(s->dragState(), 15);
    EXPECT_EQ(effects("Tap.mp3"), 1);
    // The finger at (450, 279) puts the head on stone 1 at (275, 284).
    game.touchMove({450, 279});
    EXPECT_EQ(s->hammerHead()->getPosition(), Vec2(275, 284));
    EXPECT_EQ(s->stoneTop(1)->getTag(), 20);
    EXPECT_EQ(s->stoneBottom(1)->getTag(), 10);
    EXPECT_EQ(s->brokenCount(), 1);
    EXPECT_EQ(s->hammer()->getPosition(), Vec2(450, 284));  // its head on the stone
    // Mid-swing the hammer ignores the finger.
    game.touchMove({600, 400});
    EXPECT_EQ(s->hammer()->getPosition(), Vec2(450, 284));
    game.advance(0.35);
    EXPECT_FLOAT_EQ(s->stoneTop(1)->getScaleY(), 0.8f);
    game.advance(0.3);
    EXPECT_FLOAT_EQ(s->stoneTop(1)->getScaleX(), 0);
    EXPECT_TRUE(s->stonePart(1)->isVisible());
    EXPECT_EQ(effects("Hammer1.mp3"), 2);
    // The stone struck once is never struck again; 35 from the head strikes,
    // 35.01 does not.
    struct Move {
        Vec2 head;
        int broken;
    } moves[] = {
        {{275, 284}, 1},
        {{396 + 35.01f, 203.5f}, 1},
        {{396 + 35, 203.5f}, 2},
    };
    for (const Move& m : moves) {
        game.advance(0.65);
        game.touchMove(m.head - Vec2(-175, 5));
        EXPECT_EQ(s->brokenCount(), m.broken) << m.head.x;
    }
    // Held down through the swing, the hammer stays where the finger left it.
    game.advance(0.65);
    EXPECT_EQ(s->hammer()->getPosition(), Vec2(396 + 175, 203.5f));
    // Lifted during a swing, it goes home when the swing ends.
    hammerOn({162.5f, 221});
    EXPECT_EQ(s->brokenCount(), 3);
    game.touchUp({400, 400});
    EXPECT_NE(s->hammer()->getPosition(), kHammerHome);
    game.advance(0.65);
    EXPECT_EQ(s->hammer()->getPosition(), kHammerHome);
}

TEST_F(JigsawStones, APieceLandsInTheBoxWithin35OfTheGlowElseGoesBackToItsStone) {
    struct Case {
        Vec2 at;
        bool boxed;
        int wrong;
    } cases[] = {
        {kGlow + Vec2(35, 0), true, 0},
        {kGlow + Vec2(0, -35.01f), false, 1},
        {Vec2(275, 284) + Vec2(24, 0), false, 0},  // let go near its own stone: silently
        {Vec2(275, 284) + Vec2(25, 0), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        MachingPuzzel_View1* s = openStones(1);
        ASSERT_NE(s, nullptr);
        game.touchDown(kOnHammer);
        hammerOn({275, 284});
        game.touchUp({450, 279});
        game.advance(0.7);
        game.audio().clear();
        trace({{275, 284}, {500, 200}, c.at});
        EXPECT_EQ(s->dragState(), 0);
        EXPECT_FALSE(s->boxGlow()->isVisible());
        EXPECT_EQ(effects("Diamond_Wrong.mp3"), c.wrong);
        EXPECT_EQ(effects("Put_try.mp3"), c.boxed ? 1 : 0);
        EXPECT_EQ(s->boxedCount(), c.boxed ? 1 : 0);
        EXPECT_EQ(s->stoneBottom(1)->getTag(), c.boxed ? 0 : 10);
        EXPECT_EQ(s->stonePart(1)->isVisible(), !c.boxed);
        const Vec2 p = s->dragPart(1)->getPosition();
        if (c.boxed) {
            // Somewhere in the box opening, under the box front.
            EXPECT_GE(p.x, 933 - 30);
            EXPECT_LE(p.x, 933 + 30);
            EXPECT_GE(p.y, 64 - 10 - 1);  // the 15-point hop may still be under way
            EXPECT_LE(p.y, 64 + 25 + 16);
            EXPECT_EQ(s->dragPart(1)->getLocalZOrder(), 2);
        } else {
            EXPECT_EQ(p, Vec2(-500, -500));
            // The piece can be picked up again.
            trace({{275, 284}, kGlow});
            EXPECT_EQ(s->boxedCount(), 1);
        }
    }
}

TEST_F(JigsawStones, EveryPieceBoxedFadesToTheAssemblyOfTheSameDinosaur) {
    struct Case {
        int dino;
    } cases[] = {{3}, {5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dino);
        game.audio().clear();
        MachingPuzzel_View1* s = openStones(c.dino);
        ASSERT_NE(s, nullptr);
        strikeAll(s);
        game.advance(0.7);
        // The hammer phase is over: the burst, the hammer away, the hand to the box.
        EXPECT_TRUE(s->hammerPhaseEnded());
        EXPECT_EQ(effects("Complete.mp3"), 1);
        game.advance(0.3);
        EXPECT_EQ(s->hammer()->getPosition(), Vec2(1300, 295));
        EXPECT_GT(s->hintHand()->getNumberOfRunningActions(), 0u);
        for (int k = 1; k <= s->partCount(); ++k) trace({s->stoneBottom(k)->getPosition(), kGlow});
        EXPECT_EQ(s->boxedCount(), s->partCount());
        EXPECT_EQ(effects("Complete.mp3"), 2);
        game.advance(1.9);
        EXPECT_EQ(game.find<MachingPuzzel_View1>(), s);
        game.advance(0.15);
        EXPECT_TRUE(Director::getInstance()->isInTransition());  // 0.3 s through white
        game.advance(0.3);
        MachingPuzzel_View2* next = game.find<MachingPuzzel_View2>();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->dinoNumber(), c.dino);
        EXPECT_EQ(next->partCount(), c.dino == 3 ? 7 : 10);
    }
}

TEST_F(JigsawStones, TheHammerPhaseEndsOnceWhateverTheFingerHoldsAtTheLastSwingsEnd) {
    // During the last swing the child lifts the finger and picks up a piece,
    // or the hammer again. The end still runs, once; a piece stays in hand.
    struct Case {
        const char* what;
        Vec2 grab;
        int heldAfter;
    } cases[] = {
        {"a piece", {275, 284}, 1},
        {"the hammer", {870, 140}, 0},  // where it struck the last stone, at (895.5, 115)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.audio().clear();
        MachingPuzzel_View1* s = openStones(1);
        ASSERT_NE(s, nullptr);
        game.touchDown(kOnHammer);
        for (int k = 1; k <= 9; ++k) {
            hammerOn(s->stoneTop(k)->getPosition());
            game.advance(0.65);
        }
        hammerOn(s->stoneTop(10)->getPosition());
        game.touchUp({0, 0});
        game.touchDown(c.grab);
        EXPECT_NE(s->dragState(), 0);
        game.advance(0.65);
        EXPECT_TRUE(s->hammerPhaseEnded());
        EXPECT_EQ(s->dragState(), c.heldAfter);
        EXPECT_EQ(effects("Complete.mp3"), 1);
        game.advance(0.3);
        EXPECT_EQ(s->hammer()->getPosition().x, 1300);
        EXPECT_GT(s->hintHand()->getNumberOfRunningActions(), 0u);
        game.touchMove(kGlow);
        game.touchUp(kGlow);
        EXPECT_EQ(s->boxedCount(), c.heldAfter ? 1 : 0);
        game.advance(1.0);
        EXPECT_EQ(effects("Complete.mp3"), 1);
    }
}

TEST_F(JigsawStones, ACancelledTouchEndsLikeARelease) {
    struct Case {
        const char* what;
        Vec2 down, last;
        int boxed;
        bool partBack;
    } cases[] = {
        {"the hammer held", kOnHammer, {700, 600}, 0, true},
        {"a piece over the box", {275, 284}, kGlow, 1, false},
        {"a piece over the field", {275, 284}, {600, 500}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachingPuzzel_View1* s = openStones(1);
        ASSERT_NE(s, nullptr);
        game.touchDown(kOnHammer);
        hammerOn({275, 284});
        game.touchUp({450, 279});
        game.advance(0.7);
        game.touchDown(c.down);
        game.touchMove(c.last);
        game.toBackground();
        game.toForeground();
        game.step();
        EXPECT_EQ(s->dragState(), 0);
        EXPECT_EQ(s->hammer()->getPosition(), kHammerHome);
        EXPECT_EQ(s->boxedCount(), c.boxed);
        EXPECT_EQ(s->stonePart(1)->isVisible(), c.partBack);
        EXPECT_FALSE(s->boxGlow()->isVisible());
    }
}

TEST_F(JigsawStones, TheCardShowsOnlyWhenAskedAndItsTapShowsTheWayToTheFirstStone) {
    struct Case {
        uint8_t hint;
        bool shown;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hint));
        game.audio().clear();
        MachingPuzzel_View1* s = openStones(2, c.hint);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(HintSet, c.hint);  // the assembly scene clears it
        EXPECT_EQ(s->hintCard().isShown(), c.shown);
        game.tap(512, 384);
        EXPECT_EQ(effects("Enter_jigsawpuzzle.mp3"), c.shown ? 1 : 0);
        EXPECT_EQ(s->hintHand()->getNumberOfRunningActions() > 0, c.shown);
        if (!c.shown) continue;
        // While the card slides the hammer cannot be taken; after it, it can.
        game.touchDown(kOnHammer);
        EXPECT_EQ(s->dragState(), 0);
        game.touchUp(kOnHammer);
        game.advance(0.35);
        game.touchDown(kOnHammer);
        EXPECT_EQ(s->dragState(), 15);
        EXPECT_FALSE(s->hintHand()->isVisible());
        EXPECT_EQ(s->hintHand()->getNumberOfRunningActions(), 0u);
        game.touchUp(kOnHammer);
    }
}

TEST_F(JigsawStones, TheBackKeyStopsEverythingAndLeavesThroughTheLoadingScreen) {
    MachingPuzzel_View1* s = openStones(4);
    ASSERT_NE(s, nullptr);
    game.audio().clear();
    game.back();
    EXPECT_EQ(game.audio().count(AudioEvent::Kind::EffectsStopAll), 1);
    EXPECT_EQ(effects("Tap.mp3"), 1);
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::TracksStopAll), 1);
    game.advance(0.25);
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
}

TEST_F(JigsawStones, AHammeredFieldLeavesTheSameStateOnTheSameSeed) {
    MachingPuzzel_View1* s = openStones(1, 1, 20);
    ASSERT_NE(s, nullptr);
    game.tap(512, 384);
    game.advance(0.5);
    strikeAll(s);
    game.advance(1.0);
    trace({s->stoneBottom(2)->getPosition(), kGlow});
    game.advance(0.5);
    EXPECT_EQ(sceneStateHash(s), 13544637275528660274u) << describeSceneState(s);
    EXPECT_EQ(audioLogHash(game.audio()), 3735765905063884283u);
}

} // namespace
