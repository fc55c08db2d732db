/*
 * Plays the egg-hatching scene through the harness, from the waiting egg to the scene that follows
 * the hatching. The global ImageNo picks the egg and is set before the view is built; the fixture
 * then opens the view, taps the egg and steps a fixed clock. Two parameterised tests run a table
 * of six eggs through the same checks, first at rest and then through the six taps, the blast, the
 * laugh and the hand-over. The remaining tests use single eggs for the tap lock, the hand's
 * return, the sounds, cancelled touches, the back key and ImageNo values outside the table.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "fixtures/egg_support.h"
#include "frame/GameRoutes.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "story/Egg_Crack_View.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

// Frames of the hatching from the sixth tap, on the fixed 1/60 s clock: the
// zoom ends in the blast (1.3 s) and the hatchling laughs 2.4 s later. The
// hand-over timer (2.66 s) is armed from inside the frame's actions, so the
// frame it is armed in may or may not count: it comes 159 or 160 frames on.
constexpr int kBlastFrame = 78;
// 2.4 s at 60 frames a second is 144 frames, so the first laugh falls on frame 78 + 144 = 222.
constexpr int kLaughFrame = kBlastFrame + 144;
// 2.66 s is 159.6 frames, which gives frame 381 or 382. The tests require that nothing has
// happened by frame 380 and that the change is under way by frame 382, leaving either outcome
// open.
constexpr int kHandOverEarliest = kLaughFrame + 159;
constexpr int kHandOverLatest = kLaughFrame + 160;

// The pattern must hold exactly one integer conversion, as in "Egg3_Front_%d.png". Results longer
// than 63 characters would be cut short.
std::string picture(const char* pattern, int k) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, k);
    return buf;
}

// For positions reached by a running action, where float steps may miss the target by a hair;
// positions that were simply set are compared exactly.
void expectAt(const Node* n, Vec2 p) {
    EXPECT_NEAR(n->getPositionX(), p.x, 0.01f);
    EXPECT_NEAR(n->getPositionY(), p.y, 0.01f);
}

// Compares texture identity, not pixels: the sprite must hold the very texture cached under this
// file name. A null sprite counts as not showing it.
bool shows(const Sprite* s, const std::string& file) {
    return s && s->getTexture() == TextureCache::instance().getTextureForKey(file);
}

// Gives an empty string for a null entry or one without an animation, so the end of a track's
// queue can be passed in directly.
std::string animationOn(const skeleton::TrackEntry* e) {
    return e && e->getAnimation() ? e->getAnimation()->name() : "";
}

class EggHub : public ::testing::Test {
protected:
    // Has to run before open(), because the view already has its hatchling skeleton when it is
    // first looked at.
    void SetUp() override { fixtures::egg::installSkeletons(); }
    Egg_Crack_View* open(int egg) {
        // Set before createScene(), since the view settles which egg it shows while it is being
        // built.
        ImageNo = egg;
        game.runScene(Egg_Crack_View::createScene());
        game.step();
        return game.find<Egg_Crack_View>();
    }
    // Steps on to `frame`, counted from the last call of startClock().
    void startClock() { clock_ = 0; }
    // Frames must be asked for in rising order: the step count is the difference from the last
    // frame reached, so after until(78), until(108) steps 30.
    void until(int frame) {
        game.step(frame - clock_);
        clock_ = frame;
    }
    // Read afresh for most taps because the egg wobbles and its bounding box moves with it.
    Vec2 eggCentre(const Egg_Crack_View* v) const {
        Rect r = v->eggSprite()->getBoundingBox();
        return Vec2(r.getMidX(), r.getMidY());
    }
    // Taps the egg and waits out the busy lock.
    void crack(const Egg_Crack_View* v, int taps) {
        for (int i = 0; i < taps; ++i) {
            game.tap(eggCentre(v));
            // Half a second outlasts both the lock, which still refuses a tap at about 0.43 s, and
            // the bounce at whose end the egg changes picture.
            game.advance(0.5);
        }
    }
    int effects(const std::string& file) const { return game.audio().effectsPlayed(file); }
    Harness game;
    int clock_ = 0;
};

// --- the six eggs --------------------------------------------------------------

struct EggCase {
    int egg;
    // Pattern for the egg's pictures, numbered 1 (whole) to 6 (after the fifth crack); the egg's
    // tag carries the same number.
    const char* pictures;
    Vec2 eggAt;
    const char* cloud1;
    const char* cloud2;
    Vec2 piece1To, piece2To;
    bool hasFrontNest;
    Vec2 landing;
    // A negative x mirrors the hatchling, as for egg 5.
    Vec2 finalScale;
    const char* greeting;
    bool greetingInFixture;  // egg 1's skeleton is the care scene's fixture, without one
    const char* laugh;
    // How often the laugh has played within two seconds of its first sound.
    int laughs;
    const char* careScene;
    int toolSetAfter;  // from ToolSet 1
};

const EggCase kEggs[] = {
    {1, "Egg1_Front_%d.png", {482, 115}, "Care_Cloud_1.png", "Care_Cloud_2.png", {194.5f, 160.5f}, {766.5f, 177.5f},
     true, {467.5f, 79}, {0.78f, 0.78f}, "Egg", false, "Laguh1.mp3", 2, "Care_View", 1},
    {2, "Egg2_Front_%d.png", {512, 200}, "Care_Cloud_1.png", "Care_Cloud_2.png", {159.5f, 270.5f}, {766.5f, 177},
     true, {467.5f, 199}, {1.8f, 1.8f}, "Tap", true, "Laguh2.mp3", 2, "Rescue_View", 1},
    {3, "Egg3_Front_%d.png", {542, 140}, "Care_Cloud_1.png", "Care_Cloud_2.png", {284.5f, 175.5f}, {796.5f, 177},
     false, {487, 119}, {0.95f, 0.95f}, "Egg", true, "Bath_Laguh2.mp3", 2, "Character_DressUp", 1},
    {4, "Egg4_Front_%d.png", {512, 140}, "Care_Cloud_1.png", "Care_Cloud_2.png", {234.5f, 170.5f}, {831.5f, 177},
     true, {526, 117.5f}, {0.85f, 0.85f}, "Egg", true, "Laguh2.mp3", 2, "Injury_View", 2},
    {5, "Egg5_Front_%d.png", {512, 205}, "Egg5_Cloud1.png", "Egg5_Cloud2.png", {214.5f, 240.5f}, {831.5f, 177},
     true, {526, 117.5f}, {-1.2f, 1.2f}, "Egg", true, "Laguh4.mp3", 1, "Fishing_View", 1},
    {6, "Egg6_Front_%d.png", {482, 185}, "Egg5_Cloud1.png", "Egg5_Cloud2.png", {214.5f, 240.5f}, {831.5f, 177},
     true, {526, 82.5f}, {1.1f, 1.1f}, "Egg", true, "Bath_Laguh1.mp3", 2, "BathView", 1},
};

// Found by GoogleTest through the argument's namespace, so a failing case is reported as "egg 3"
// rather than as a dump of raw bytes.
void PrintTo(const EggCase& c, std::ostream* os) { *os << "egg " << c.egg; }

// Adds the table row to the common fixture, so the parameterised tests share open(), crack() and
// the frame clock with the plain ones.
class EachEgg : public EggHub, public ::testing::WithParamInterface<EggCase> {};

// Checks the scene before any touch: which pictures are used, what is hidden, and the parts that
// only some eggs have, such as the front nest or egg 5's water.
TEST_P(EachEgg, WaitsInItsLandscapeWithTheHandPointingAtIt) {
    const EggCase& c = GetParam();
    Egg_Crack_View* v = open(c.egg);
    ASSERT_NE(v, nullptr);
    Sprite* egg = v->eggSprite();
    EXPECT_TRUE(shows(egg, picture(c.pictures, 1)));
    EXPECT_EQ(egg->getPosition(), c.eggAt);
    EXPECT_EQ(egg->getTag(), 1);
    EXPECT_TRUE(v->hand()->isVisible());
    EXPECT_EQ(v->hand()->getPosition(), Vec2(c.eggAt.x, c.eggAt.y + 120));
    EXPECT_EQ(v->hand()->getLocalZOrder(), 10);
    ASSERT_NE(v->panel(), nullptr);
    EXPECT_EQ(v->panel()->getLocalZOrder(), 20);
    EXPECT_FALSE(v->hatchling()->isVisible());
    EXPECT_EQ(v->background()->getOpacity(), 255);
    EXPECT_EQ(v->frontNest() != nullptr, c.hasFrontNest);
    EXPECT_EQ(v->water() != nullptr, c.egg == 5);
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(v->piece(k)->isVisible());
    EXPECT_TRUE(shows(v->cloud(0), c.cloud1));
    EXPECT_TRUE(shows(v->cloud(1), c.cloud1));
    EXPECT_TRUE(shows(v->cloud(2), c.cloud2));
    // The first cloud drifts right for 22 s (then back).
    game.advance(11);
    // Half of the 22 s drift from -150 to 1200 puts the cloud at 525. It moves about one unit a
    // frame, so the tolerance allows for roughly two frames.
    EXPECT_NEAR(v->cloud(0)->getPositionX(), (-150 + 1200) / 2.0f, 2.0f);
    EXPECT_EQ(v->cloud(0)->getPositionY(), 710);
    // The care scene's extra slots are off on the hatchling.
    const fixtures::egg::SlotProbe& slots = fixtures::egg::slotsOf(c.egg);
    for (const char* s : slots.hidden) EXPECT_EQ(mHelper::GetItemOpacity(v->hatchling(), s), 0.0f) << s;
    for (const char* s : slots.shown) EXPECT_EQ(mHelper::GetItemOpacity(v->hatchling(), s), 1.0f) << s;
}

TEST_P(EachEgg, SixTapsHatchTheDinosaurWhoLaughsAndMovesOn) {
    const EggCase& c = GetParam();
    // A known start, so that the value after the hand-over shows whether this egg changes it; in
    // the table only egg 4 does, from 1 to 2.
    ToolSet = 1;
    Egg_Crack_View* v = open(c.egg);
    ASSERT_NE(v, nullptr);
    Sprite* egg = v->eggSprite();
    crack(v, 5);
    game.advance(0.2);  // the second piece lands
    // The tag starts at 1 and goes up by one with each of the first five cracks. The sixth tap
    // starts the hatching instead and leaves it at 6.
    EXPECT_EQ(egg->getTag(), 6);
    EXPECT_TRUE(shows(egg, picture(c.pictures, 6)));
    expectAt(v->piece(1), c.piece1To);
    expectAt(v->piece(2), c.piece2To);
    EXPECT_TRUE(v->piece(1)->isVisible() && v->piece(2)->isVisible());
    EXPECT_FALSE(v->piece(3)->isVisible());

    game.tap(eggCentre(v));  // the sixth
    startClock();
    // Down one step from the 255 of the waiting scene: the mark the sixth tap leaves before the
    // zoom has got anywhere.
    EXPECT_EQ(v->background()->getOpacity(), 254);
    // Each timed event is checked on the frame before it and on its own frame, so a shift of a
    // single frame in either direction fails.
    until(kBlastFrame - 1);
    EXPECT_FALSE(v->hatchling()->isVisible());
    EXPECT_EQ(effects("Egg_Break.mp3") + effects("Egg_Break2.mp3"), 0);
    until(kBlastFrame);
    // Either of the two break sounds may play, so the sum is tested: exactly one of them, once.
    EXPECT_EQ(effects("Egg_Break.mp3") + effects("Egg_Break2.mp3"), 1);
    until(kBlastFrame + 30);  // out and landed
    EXPECT_TRUE(v->hatchling()->isVisible());
    EXPECT_FALSE(egg->isVisible());
    EXPECT_FALSE(v->nest()->isVisible());
    expectAt(v->hatchling(), c.landing);
    EXPECT_FLOAT_EQ(v->hatchling()->getScaleX(), c.finalScale.x);
    EXPECT_FLOAT_EQ(v->hatchling()->getScaleY(), c.finalScale.y);
    if (c.egg == 5) {
        EXPECT_TRUE(v->water()->isVisible());
        EXPECT_FALSE(v->stoneBack()->isVisible());
    }

    until(kLaughFrame - 1);
    EXPECT_EQ(effects(c.laugh), 0);
    until(kLaughFrame);
    EXPECT_EQ(effects(c.laugh), 1);
    EXPECT_EQ(v->hatchling()->getLocalZOrder(), 3);
    skeleton::TrackEntry* now = v->hatchling()->getCurrent(0);
    if (c.greetingInFixture) {
        EXPECT_EQ(animationOn(now), c.greeting);
        ASSERT_NE(now, nullptr);
        // The greeting is queued twice before the idles. Which idle comes first is not fixed, so
        // both names are accepted.
        EXPECT_EQ(animationOn(now->getNext()), c.greeting);
        ASSERT_NE(now->getNext(), nullptr);
        std::string then = animationOn(now->getNext()->getNext());
        EXPECT_TRUE(then == "Idle" || then == "Idle_EB") << then;
    } else {
        // With no greeting in the skeleton there is no queue to inspect; the logged complaint
        // proves that the view asked for the right name.
        EXPECT_TRUE(game.log().contains(std::string("no animation \"") + c.greeting + "\""));
    }
    // Frame 342: late enough for a second laugh, yet well before the earliest hand-over at 381.
    until(kLaughFrame + 120);
    EXPECT_EQ(effects(c.laugh), c.laughs);
    EXPECT_EQ(effects(picture("Dino%d.mp3", c.egg)), 1);
    EXPECT_EQ(effects("Dino.mp3"), 1);

    until(kHandOverEarliest - 1);
    EXPECT_EQ(game.sceneName(), "Egg_Crack_View");
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    until(kHandOverLatest);  // the hand-over, into a 0.3 s fade
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    EXPECT_EQ(ToolSet, c.toolSetAfter);
    // A care scene that is not registered is no failure here: the view must then log it and end on
    // the loading screen.
    const bool careBuilt = gameScene(c.careScene) != nullptr;
    if (!careBuilt) {
        EXPECT_TRUE(game.log().contains(std::string(c.careScene) + " is not available yet"));
    }
    // 18 frames are the 0.3 s of the fade, after which the new scene's name is the current one.
    until(kHandOverLatest + 18);
    EXPECT_EQ(game.sceneName(), careBuilt ? c.careScene : "Loading_Screen");
}

INSTANTIATE_TEST_SUITE_P(Eggs, EachEgg, ::testing::ValuesIn(kEggs),
                         [](const ::testing::TestParamInfo<EggCase>& info) {
                             // Becomes part of the test's name, so it must be unique in the table
                             // and made of letters, digits or underscores.
                             return "Egg" + std::to_string(info.param.egg);
                         });

// --- taps --------------------------------------------------------------------

TEST_F(EggHub, TapsDuringTheLockOrBesideTheEggAreIgnored) {
    Egg_Crack_View* v = open(1);
    Vec2 onEgg = eggCentre(v);
    game.tap(onEgg.x + 200, onEgg.y);  // beside it
    EXPECT_EQ(effects("Open.mp3"), 0);
    EXPECT_TRUE(v->hand()->isVisible());

    game.tap(onEgg);
    EXPECT_EQ(effects("Open.mp3"), 1);
    EXPECT_FALSE(v->hand()->isVisible());
    game.step(24);  // 0.43 s after the tap: the lock still runs
    game.tap(onEgg);
    EXPECT_EQ(effects("Open.mp3"), 1);
    // Still 1 although the first tap was accepted: its bounce has not finished, so the refused
    // second tap is judged by the sound count.
    EXPECT_EQ(v->eggSprite()->getTag(), 1);
    game.advance(0.2);
    game.tap(onEgg);
    EXPECT_EQ(effects("Open.mp3"), 2);
    EXPECT_EQ(v->eggSprite()->getTag(), 2);  // the crack comes at the end of the bounce
    game.advance(0.5);
    EXPECT_EQ(v->eggSprite()->getTag(), 3);
}

TEST_F(EggHub, TheHandComesBackThreeSecondsAfterTheLatestTap) {
    Egg_Crack_View* v = open(1);
    game.tap(eggCentre(v));
    game.advance(2.0);
    game.tap(eggCentre(v));  // before the hand was back: its return starts again
    // 4.5 s after the first tap and 2.5 s after the second. A return still timed from the first
    // tap would have shown the hand at 3 s; the restarted one is due at 5 s.
    game.advance(2.5);
    EXPECT_FALSE(v->hand()->isVisible());
    game.advance(0.6);
    EXPECT_TRUE(v->hand()->isVisible());
    EXPECT_GT(v->hand()->getNumberOfRunningActions(), 0u);  // pulsing again
}

TEST_F(EggHub, EachTapHasItsOwnSounds) {
    Egg_Crack_View* v = open(3);
    struct Tap {
        // Running totals after each tap. Taps 1 to 3 play Open and Cracking1, the fourth Open and
        // Cracking2, the fifth only Cracking2 and the sixth only Cracking1.
        int open, cracking1, cracking2;
    } after[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 3, 1}, {4, 3, 2}, {4, 4, 2}};
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t + 1);
        crack(v, 1);
        EXPECT_EQ(effects("Open.mp3"), after[t].open);
        EXPECT_EQ(effects("Cracking1.mp3"), after[t].cracking1);
        EXPECT_EQ(effects("Cracking2.mp3"), after[t].cracking2);
    }
    // The hand stays away for good after the sixth.
    game.advance(4);
    EXPECT_FALSE(v->hand()->isVisible());
}

TEST_F(EggHub, TheWholeBoxIsTheEggTransparentCornersToo) {
    // Declared before the view opens, so that the egg is built from this fully transparent 100 by
    // 120 picture.
    Image::declareSolid("Egg2_Front_1.png", 100, 120, 0, 0, 0, 0);
    Egg_Crack_View* v = open(2);
    Rect box = v->eggSprite()->getBoundingBox();
    EXPECT_NEAR(box.size.width, 100, 1);  // wobbling a little
    // Six units in from the top left corner: inside the box even with the wobble, but on a
    // transparent pixel.
    game.tap(box.getMinX() + 6, box.getMaxY() - 6);
    EXPECT_EQ(effects("Open.mp3"), 1);
}

// Uses egg 4 because its hand-over changes ToolSet to 2, so a ToolSet still at 1 shows that the
// hand-over never ran.
TEST_F(EggHub, AfterTheSixthTapEveryTouchIsRefusedButTheBackKeyLeaves) {
    Egg_Crack_View* v = open(4);
    crack(v, 6);
    const int cracks = effects("Cracking1.mp3") + effects("Cracking2.mp3");
    // With the half second inside crack() this is 4.5 s after the sixth tap, still short of the
    // hand-over at about 6.35 s, so the back key gets in first.
    game.advance(4.0);  // the lock has run out and the egg is gone
    for (int i = 0; i < 3; ++i) game.tap(512, 200);
    EXPECT_EQ(effects("Cracking1.mp3") + effects("Cracking2.mp3"), cracks);
    EXPECT_EQ(v->eggSprite()->getTag(), 6);
    game.back();
    EXPECT_EQ(effects("Tap.mp3"), 1);
    EXPECT_GE(game.audio().count(AudioEvent::Kind::EffectsStopAll), 1);
    game.advance(0.25);
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
    game.advance(2.0);  // past the time of the hand-over: it never comes
    EXPECT_EQ(game.log().count("ToolSet"), 0);
    EXPECT_EQ(ToolSet, 1);
}

TEST_F(EggHub, ACancelledTouchOnTheEggIsNoTap) {
    Egg_Crack_View* v = open(1);
    game.advance(3.0);
    // The state is noted rather than assumed, since the point is that a cancelled touch leaves the
    // hand as it was, shown or hidden.
    const bool handShown = v->hand()->isVisible();
    game.touchDown(eggCentre(v));
    game.toBackground();  // the app goes away with the finger on the egg
    game.toForeground();
    game.advance(0.5);
    EXPECT_EQ(effects("Open.mp3"), 0);
    EXPECT_EQ(v->eggSprite()->getTag(), 1);
    EXPECT_EQ(v->hand()->isVisible(), handShown);

    game.tap(eggCentre(v));  // the next real tap is the first crack
    game.advance(0.5);
    EXPECT_EQ(effects("Open.mp3"), 1);
    EXPECT_EQ(v->eggSprite()->getTag(), 2);
}

// --- a wrong egg -----------------------------------------------------------------

TEST_F(EggHub, AnImageNoThatNamesNoEggGoesBackThroughTheLoadingScreen) {
    // 0 and 7 lie just outside the valid range of 1 to 6; -1 covers negative numbers.
    for (int bad : {0, 7, -1}) {
        SCOPED_TRACE(bad);
        ImageNo = bad;
        // Built by hand instead of through open(), because the empty view has to be examined
        // before the scene runs and moves on to the loading screen.
        Scene* s = Egg_Crack_View::createScene();
        ASSERT_EQ(s->getChildren().size(), 1u);
        auto* v = dynamic_cast<Egg_Crack_View*>(s->getChildren().front());
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->getChildren().empty());  // not half a landscape
        EXPECT_TRUE(game.log().contains("ImageNo " + std::to_string(bad) + " names no egg"));
        game.runScene(s);
        game.advance(0.3);
        EXPECT_EQ(game.sceneName(), "Loading_Screen");
    }
}

} // namespace
