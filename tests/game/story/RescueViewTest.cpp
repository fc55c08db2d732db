// The rescue of egg 2: the four tools one after another (each pick, its
// target, animation and sound, the step's end and the next tool unlocked),
// the flight out, the scene's own level-done button and the hand-over to tree
// jumping with its how-to card; a tool let go early, the busy lock, locked
// thumbnails and the back key; the scene's state on a fixed seed.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "arcade/Tree_Jump.h"
#include "fixtures/skeleton_fixtures.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Random.h"
#include "platform/harness/Harness.h"
#include "platform/harness/SceneState.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/MenuItemSprite.h"
#include "story/Rescue_View.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

constexpr Vec2 kThumb[5] = {{}, {240, 75}, {430, 70}, {610, 70}, {780, 70}};
// Where the finger goes for the tool's tip to reach its target.
constexpr Vec2 kOverDust{592, 294};  // the blower's tip on the dust at (512, 414)
constexpr Vec2 kScissorsFinger[5] = {{}, {603, 487.5f}, {694.5f, 385.5f}, {545.5f, 80}, {478, 554.5f}};
constexpr Vec2 kChainFinger{454.5f, 136.5f};
constexpr Vec2 kRopeFinger{401, 342};


std::string animationOn(SkeletonAnimation* s) {
    const skeleton::TrackEntry* e = s ? s->getCurrent(0) : nullptr;
    return e && e->getAnimation() ? e->getAnimation()->name() : "";
}

class Rescue : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::SkeletonFixture trapped;
        trapped.slot("Body").slot("Chain_Up_Part").slot("Chain").slot("Rope_1").slot("Rope_2").slot("Rope_3");
        for (const char* a : {"Idle_1", "Idle_1_EB", "Idle_2", "Idle_2_EB", "Small_Grill_Cut"}) trapped.animation(a, 1.0);
        trapped.installFiles("Rescue_View");
        fixtures::SkeletonFixture flyer;
        flyer.slot("Body").slot("Shadow");
        for (const char* a : {"Fly", "Fly_2", "Idle", "Idle_EB"}) flyer.animation(a, 1.0);
        flyer.installFiles("Trampoline_Dino");
        fixtures::SkeletonFixture trampoline;
        trampoline.slot("Body").animation("Idle", 1.0).animation("Tap_2", 1.0);
        trampoline.installFiles("Trampoline");
        LevelScreenNo = 2;
    }
    Rescue_View* open() {
        game.runScene(Rescue_View::createScene());
        game.step();
        view = game.find<Rescue_View>();
        return view;
    }
    int played(const std::string& file) const { return game.audio().effectsPlayed(file); }
    bool usable(int n) const {
        return view->thumbnail(n)->getOpacity() == 255 && view->thumbnail(n)->getColor() == Color3B::WHITE;
    }
    bool locked(int n) const {
        return view->thumbnail(n)->getOpacity() == 254 && view->thumbnail(n)->getColor() == Color3B::GRAY;
    }
    // The blower's whole job: picked, rubbed over the dust until it has gone.
    void blowDust() {
        std::vector<Vec2> path{kThumb[1], kOverDust};
        for (int i = 0; i < 200; ++i) path.push_back(i % 2 ? kOverDust : kOverDust + Vec2(6, 4));
        game.drag(path, 20);
    }
    void cutNet() {
        for (int k = 1; k <= 4; ++k) {
            game.drag(kThumb[2], kScissorsFinger[k], 0.3);
            game.advance(1.5);
        }
    }
    void cutChain() {
        game.drag(kThumb[3], kChainFinger, 0.3);
        game.advance(3.2);
    }
    void cutRopes() {
        for (int n = 1; n <= 3; ++n) {
            game.drag(kThumb[4], kRopeFinger, 0.3);
            game.advance(2);
        }
    }

    Harness game;
    Rescue_View* view = nullptr;
};

TEST_F(Rescue, AtSetUpOnlyTheBlowerCanBePicked) {
    open();
    EXPECT_EQ(played("trap.mp3"), 1);
    ASSERT_NE(view->panel(), nullptr);
    EXPECT_EQ(view->panel()->getLocalZOrder(), 30);
    EXPECT_TRUE(usable(1));
    for (int n = 2; n <= 4; ++n) EXPECT_TRUE(locked(n)) << n;
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(view->thumbnail(n)->getPosition(), kThumb[n]);
    EXPECT_EQ(view->levelDoneButton()->getScale(), 0) << "neither seen nor hit";
    EXPECT_EQ(view->levelDoneButton()->getPosition(), Vec2(1024 - 32 - 10, 768 - 32 - 10));
    EXPECT_EQ(view->cutIndex(), 1);
    EXPECT_EQ(animationOn(view->trapped()).rfind("Idle_1", 0), 0u);
    // A locked thumbnail does nothing.
    game.tap(kThumb[2]);
    EXPECT_EQ(view->activeTool(), 0);
    EXPECT_TRUE(view->thumbnail(2)->isVisible());
    EXPECT_EQ(played("Tap.mp3"), 0);
}

TEST_F(Rescue, TheChildFreesTheDinosaurToolByTool) {
    open();
    // The blower: the hand shows the way, the blower hums while held, the dust thins 2 a step.
    game.touchDown(kThumb[1]);
    EXPECT_EQ(view->activeTool(), 1);
    EXPECT_FALSE(view->thumbnail(1)->isVisible());
    EXPECT_EQ(view->thumbnail(1)->getNumberOfRunningActions(), 0u) << "its pulse is over";
    EXPECT_TRUE(view->hand()->isVisible());
    EXPECT_TRUE(game.audio().isEffectLive(view->blowerSoundId()));
    game.touchMove(kOverDust);
    EXPECT_EQ(view->dust()->getOpacity(), 253);
    EXPECT_EQ(played("invisible.mp3"), 1);
    EXPECT_FALSE(view->hand()->isVisible()) << "the blower reached the middle";
    game.step(3);
    game.touchMove(kOverDust + Vec2(4, 0));
    EXPECT_EQ(view->dust()->getOpacity(), 253) << "at most one step each 0.1 s";
    game.touchUp(kOverDust);
    EXPECT_EQ(view->activeTool(), 0);
    EXPECT_EQ(view->tool(1)->getPosition(), Vec2(-500, -500));
    EXPECT_TRUE(view->thumbnail(1)->isVisible());
    EXPECT_EQ(view->blowerSoundId(), 0u);
    blowDust();
    EXPECT_EQ(view->toolsFinished(), 1);
    EXPECT_EQ(view->dust()->getOpacity(), 0);
    EXPECT_EQ(played("Complete.mp3"), 1);
    EXPECT_EQ(played("invisible.mp3"), 1);
    EXPECT_TRUE(locked(1));
    EXPECT_TRUE(usable(2));
    EXPECT_FALSE(view->hand()->isVisible());
    EXPECT_EQ(view->hand()->getTag(), 5) << "the hand is gone for good";

    // The scissors: the current cut point only, then in turn.
    struct Cut {
        int voices;             // "Scissor_Cut_4.mp3", 0.4 s each: the busy lock
        double thumbBack;
        int fallingPiece;       // 1 to 4 front, 5 and 6 back
    } cuts[] = {{2, 1.0, 1}, {3, 1.2, 2}, {2, 1.2, 3}, {2, 1.0, 5}};
    game.drag(kThumb[2], kScissorsFinger[2], 0.3);  // the second point before the first
    EXPECT_EQ(view->cutIndex(), 1);
    EXPECT_NE(view->cutHint(2)->getTag(), 1);
    game.advance(0.1);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(::testing::Message() << "cut " << k);
        const Cut& c = cuts[k - 1];
        const int voices = played("Scissor_Cut_4.mp3");
        game.touchDown(kThumb[2]);
        EXPECT_TRUE(view->cutHint(k)->isVisible()) << "its point glows";
        game.touchMove(kScissorsFinger[k] + Vec2(0, 30));
        EXPECT_NE(view->cutHint(k)->getTag(), 1) << "30 points off is not near enough";
        game.touchMove(kScissorsFinger[k]);
        EXPECT_EQ(view->cutHint(k)->getTag(), 1);
        EXPECT_FALSE(view->cutHint(k)->isVisible());
        EXPECT_EQ(view->activeTool(), 0);
        EXPECT_EQ(view->netPiece(k)->getLocalZOrder(), 20);
        game.touchUp(kScissorsFinger[k]);
        EXPECT_TRUE(view->background()->getNumberOfRunningActions() > 0) << "the busy lock";
        game.advance(c.voices * 0.4 + 0.05);
        EXPECT_EQ(played("Scissor_Cut_4.mp3") - voices, c.voices);
        EXPECT_EQ(view->background()->getNumberOfRunningActions(), 0u);
        game.advance(c.thumbBack - c.voices * 0.4);
        EXPECT_TRUE(view->thumbnail(2)->isVisible());
        game.advance(1.0);
        EXPECT_EQ(view->netPiece(c.fallingPiece)->getPositionY(), -300);
        EXPECT_EQ(view->cutIndex(), k < 4 ? k + 1 : 4);
    }
    EXPECT_EQ(view->toolsFinished(), 2);
    EXPECT_EQ(played("Thankyou.mp3") + played("relieving.mp3"), 1);
    EXPECT_TRUE(locked(2));
    EXPECT_TRUE(usable(3));

    // The chain cutter: 2.64 s of wiggling, then the chain's slots go.
    game.drag(kThumb[3], kChainFinger, 0.3);
    EXPECT_EQ(played("heavychain.mp3"), 1);
    EXPECT_EQ(animationOn(view->trapped()), "Small_Grill_Cut");
    EXPECT_EQ(view->chainHint()->getTag(), 5);
    game.advance(2.64 - 0.1);
    EXPECT_EQ(view->toolsFinished(), 2);
    game.advance(0.2);
    EXPECT_EQ(view->toolsFinished(), 3);
    game.advance(0.25);
    EXPECT_TRUE(locked(3));
    EXPECT_TRUE(usable(4));

    // The pliers: three ropes at one spot, one gesture each, in order.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(::testing::Message() << "rope " << n);
        const int snips = played("Scissor_Cut_3.mp3");
        game.drag(kThumb[4], kRopeFinger, 0.3);
        EXPECT_EQ(view->rope(n)->getTag(), 1);
        for (int later = n + 1; later <= 3; ++later) EXPECT_NE(view->rope(later)->getTag(), 1);
        EXPECT_EQ(animationOn(view->trapped()), "Small_Grill_Cut");
        game.advance(1.45);
        EXPECT_EQ(played("Scissor_Cut_3.mp3") - snips, 3);
        EXPECT_EQ(view->ropesCut(), n);
        game.advance(0.4);
        EXPECT_EQ(view->rope(n)->getPositionY(), -300) << "the cut piece falls";
        if (n < 3) game.advance(0.2);
    }
    EXPECT_EQ(view->toolsFinished(), 4);
    EXPECT_EQ(played("Complete.mp3"), 4);
    EXPECT_EQ(view->trapped()->getTag(), 5);
    EXPECT_EQ(animationOn(view->trapped()).rfind("Idle_2", 0), 0u);

    // The flight: the panel goes, the flying dinosaur goes up and off, the button comes.
    EXPECT_FALSE(view->trapped()->isVisible());
    EXPECT_TRUE(view->flyer()->isVisible());
    EXPECT_EQ(animationOn(view->flyer()), "Fly");
    game.advance(0.5);
    EXPECT_EQ(view->toolPanel()->getPositionY(), -300);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(view->thumbnail(n)->getPositionY(), -300);
    EXPECT_EQ(view->levelDoneButton()->getScale(), 0);
    EXPECT_TRUE(view->panel()->levelDoneItem->isVisible());
    game.advance(4.43 - 0.5 - 0.15 + 0.1);
    EXPECT_EQ(view->flyer()->getPositionY(), 900);
    EXPECT_EQ(played("canfly.mp3"), 1);
    EXPECT_EQ(played("Fly_2.mp3"), 1);
    game.advance(0.25);
    EXPECT_GT(view->levelDoneButton()->getScale(), 0);
    EXPECT_FALSE(view->panel()->levelDoneItem->isVisible()) << "hidden at the end, as its own button shows";

    // The button: the host's ad, HintSet 1, tree jumping with its card after 0.3 s.
    EXPECT_EQ(game.host().count("showFullAd"), 0);
    game.tap(view->levelDoneButton()->getPosition());
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    game.tap(view->levelDoneButton()->getPosition());
    EXPECT_EQ(game.host().count("showFullAd"), 1) << "a second tap does nothing";
    game.advance(0.3);
    EXPECT_EQ(game.sceneName(), "Tree_Jump");
    auto* trees = game.find<Tree_Jump>();
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(trees->hintCard()->getOpacity(), 255) << "the how-to card";
    EXPECT_EQ(HintSet, 0);
}

TEST_F(Rescue, TouchesThatBeginDuringTheBusyLockNeverReachTheScene) {
    open();
    blowDust();
    game.drag(kThumb[2], kScissorsFinger[1], 0.3);
    ASSERT_GT(view->background()->getNumberOfRunningActions(), 0u);
    game.advance(1.0);  // thumbnail 2 is back; the 0.8 s voice is over
    game.drag(kThumb[2], kScissorsFinger[2], 0.3);
    ASSERT_EQ(view->cutIndex(), 3);
    ASSERT_GT(view->background()->getNumberOfRunningActions(), 0u);
    // A touch on the locked scene: not claimed, so neither its moves nor its release count.
    game.advance(1.2 - 0.05 - 0.3);
    const int taps = played("Tap.mp3");
    game.touchDown(kThumb[2]);
    EXPECT_EQ(played("Tap.mp3"), taps);
    EXPECT_EQ(view->activeTool(), 0);
    game.advance(0.2);  // the lock ends while the finger is down
    game.touchMove(kScissorsFinger[3]);
    game.touchUp(kScissorsFinger[3]);
    EXPECT_EQ(view->cutIndex(), 3);
    EXPECT_NE(view->cutHint(3)->getTag(), 1);
}

TEST_F(Rescue, TheBackKeyLeavesForTheListMidBlow) {
    open();
    game.touchDown(kThumb[1]);
    game.touchMove(kOverDust);
    const unsigned hum = view->blowerSoundId();
    ASSERT_TRUE(game.audio().isEffectLive(hum));
    game.back();
    EXPECT_FALSE(game.audio().isEffectLive(hum));
    game.advance(0.2);
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
    game.advance(1.5);
    EXPECT_EQ(game.sceneName(), "Level_Screen2");
}

TEST_F(Rescue, TheSameStateOnAFixedSeed) {
    Random::seed(5);
    open();
    blowDust();
    cutNet();
    cutChain();
    cutRopes();
    game.advance(5);
    uint64_t h = sceneStateHash(game.scene());
    h = fnv1a(&h, sizeof h, audioLogHash(game.audio()));
    uint32_t draw = Random::next();
    h = fnv1a(&draw, sizeof draw, h);
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%016" PRIx64, h);
    EXPECT_EQ(std::string(hex), "0x33ed6357cd37ae30");
}

}  // namespace
