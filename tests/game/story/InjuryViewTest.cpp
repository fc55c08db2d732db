// The doctor scene played through the harness on the fixed clock: the eight
// tools of both rounds as one table, the band-aid chooser, the reactions and
// their idles, the X-ray lens through its stencil, the bone puzzle, and the
// overlay reached once at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fixtures/eggcare_support.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "story/Character_DressUp.h"
#include "story/Injury_View.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

std::string playing(SkeletonAnimation* s) {
    auto* e = s->getCurrent(0);
    return e && e->getAnimation() ? e->getAnimation()->name() : "";
}
// The names queued on track 0, the playing one first.
std::set<std::string> queued(SkeletonAnimation* s) {
    std::set<std::string> out;
    int n = 0;
    for (auto* e = s->getCurrent(0); e && n < 500; e = e->getNext(), ++n) out.insert(e->getAnimation()->name());
    return out;
}
bool shows(const Sprite* s, const std::string& file) {
    return s && s->getTexture() == TextureCache::instance().getTextureForKey(file);
}

// Where the finger goes so that a tool's tip lands on a target.
const Vec2 kBeeFingers[3][2] = {
    // hammer (tip -150, +30), plucker (tip -150, 0)
    {{553, 259.5f}, {553, 289.5f}},
    {{893, 296}, {893, 326}},
    {{724.5f, 581.5f}, {724.5f, 611.5f}},
};
const Vec2 kPluckerOverPlate{300, 260.27f};
const Vec2 kWounds[4] = {{359, 378.5f}, {524.5f, 350}, {455.5f, 250}, {421, 522.5f}};
const Vec2 kDesigns[9] = {{390, 550}, {510, 550}, {630, 550}, {390, 390}, {510, 390},
                          {630, 390}, {390, 230}, {510, 230}, {630, 230}};
const Vec2 kDropperOverEyes{288, 589};  // tip +55 above the finger
// Tweezers' tip (-140, -140).
const Vec2 kSplinterFingers[5] = {{771, 385}, {939, 417}, {531.5f, 567}, {634, 739}, {627, 596}};
const Vec2 kTweezersOverPlate{290, 400.27f};
// Brush tip (-90, -75).
const Vec2 kBruiseFingers[2] = {{541.84f, 400.69f}, {701.08f, 395.47f}};
const Vec2 kFracture{613.93f, 349.39f};
const Vec2 kBones[2] = {{526.7f, 470.28f}, {487.82f, 337.07f}};
const Vec2 kDressingHint{670.7f, 315.49f};

class Doctor : public ::testing::Test {
protected:
    void SetUp() override { fixtures::eggcare::installSkeletons(); }

    void start() {
        game.runScene(Injury_View::createScene());
        game.step();
        view = game.find<Injury_View>();
        ASSERT_NE(view, nullptr);
    }
    Vec2 thumb(int tool) const { return view->tray().thumbnail(tool)->getPosition(); }
    void down(const Vec2& p) {
        finger = p;
        game.touchDown(p);
    }
    void move(const Vec2& p) {
        finger = p;
        game.touchMove(p);
    }
    void up() { game.touchUp(finger); }
    int effects(const char* file) const { return game.audio().effectsPlayed(file); }
    float alpha(const std::string& slot) const { return mHelper::GetItemOpacity(view->dinosaur(), slot.c_str()); }

    // --- the first round -----------------------------------------------------
    void knock(int b) {
        down(thumb(1));
        move(kBeeFingers[b - 1][0]);
        up();
        game.advance(0.9);  // the knock takes 0.8 s
    }
    void knockAll() {
        for (int b = 1; b <= 3; ++b) knock(b);
    }
    // Plucks bee b, holds it `hold` seconds, puts it on the plate.
    void pluck(int b, double hold = 1.6) {
        down(thumb(2));
        move(kBeeFingers[b - 1][1]);
        game.advance(hold);
        move(kPluckerOverPlate);
        up();
    }
    void pluckAll() {
        for (int b = 1; b <= 3; ++b) {
            pluck(b);
            game.advance(0.3);
        }
    }
    // A band-aid on wound w, design d.
    void bandAid(int w, int d) {
        down(thumb(3));
        move(kWounds[w - 1]);
        up();
        game.tap(kDesigns[d - 1]);
        game.advance(0.3);
    }
    void bandAidAll() {
        for (int w = 1; w <= 4; ++w) bandAid(w, w + 2);
    }
    void eyeDrops() {
        down(thumb(4));
        move(kDropperOverEyes);
        up();
        game.advance(3.2);
    }
    void firstRound() {
        knockAll();
        pluckAll();
        bandAidAll();
        eyeDrops();
        game.advance(0.6);  // the trays swap
    }

    // --- the second round ----------------------------------------------------
    void pullSplinter(int i) {
        down(thumb(5));
        move(kSplinterFingers[i - 1]);
        move(kTweezersOverPlate);
        up();
        game.advance(0.3);
    }
    // Rubs bruise i until its spot reaches `tag` (bounded).
    void rubUntil(int i, int tag) {
        Sprite* spot = view->bruiseSpot(i);
        for (int f = 0; f < 400 && spot->getTag() < tag; ++f)
            move(kBruiseFingers[i - 1] + Vec2(static_cast<float>(f % 2), 0));
    }
    void brushAll() {
        down(thumb(6));
        for (int i = 1; i <= 2; ++i) rubUntil(i, 40);
        up();
    }
    void findFractureAndSetTheBone() {
        down(thumb(7));
        move(kFracture);
        up();
        game.advance(0.6);
        game.tap(kBones[0]);
        game.tap(kBones[1]);
        game.advance(1.2);
    }
    void wrapTheArm() {
        down(thumb(8));
        move(kDressingHint);
        up();
        game.advance(2.2);
    }

    Harness game;
    Injury_View* view = nullptr;
    Vec2 finger;
};

TEST_F(Doctor, SetsUpTheFirstRoundOnTheTray) {
    start();
    EXPECT_EQ(ToolSet, 2);
    EXPECT_EQ(effects("Pain_V.mp3"), 1);
    const struct {
        int tool;
        Vec2 at;
        uint8_t opacity;
    } tray[] = {{1, {225, 67}, 255},   {2, {410, 67}, 254},   {3, {594, 67}, 255},   {4, {778, 67}, 255},
                {5, {225, -300}, 255}, {6, {412, -300}, 255}, {7, {599, -300}, 255}, {8, {786, -300}, 200}};
    for (const auto& t : tray) {
        SCOPED_TRACE(t.tool);
        Sprite* s = view->tray().thumbnail(t.tool);
        EXPECT_EQ(s->getPosition(), t.at);
        EXPECT_EQ(s->getOpacity(), t.opacity);
        EXPECT_EQ(s->getColor(), t.opacity == 255 ? Color3B::WHITE : Color3B::GRAY);
        EXPECT_EQ(view->tray().tool(t.tool)->getPosition(), Vec2(-300, -300));
    }
    // The injuries show; the band-aids, the dressing and the fish story's extras do not.
    for (const char* shown : {"1_Bee_Body", "3_Bee_Leg_3", "Bandaid_Blood_1", "Eyewhite_Injured_Left", "Glass_5",
                              "Glass_Blood_1", "Color_Injury_2"})
        EXPECT_EQ(alpha(shown), 1) << shown;
    for (const char* hidden : {"Bandaid_1_1", "Bandaid_4_9", "Dressing_Roll_3", "Fish_Dino_Shadow2", "10", "Octopus_Shell",
                               "Dirt_4"})
        EXPECT_EQ(alpha(hidden), 0) << hidden;
    // 200 idles, every third "Idle_EB".
    std::vector<std::string> idles;
    for (auto* e = view->dinosaur()->getCurrent(0); e && idles.size() < 300; e = e->getNext())
        idles.push_back(e->getAnimation()->name());
    ASSERT_EQ(idles.size(), 200u);
    for (size_t i = 1; i <= 200; ++i) EXPECT_EQ(idles[i - 1], i % 3 == 0 ? "Idle_EB" : "Idle") << i;
    EXPECT_EQ(view->tipProbe()->getPosition(), Vec2(512, 50));
    EXPECT_FALSE(view->tipProbe()->isVisible());
}

// --- the eight tools ------------------------------------------------------------

struct ToolCase {
    int tool;
    const char* name;
    Vec2 finger;       // where the finger goes first
    Vec2 tip;          // where the tool's tip then is: on its first target
    const char* sound; // what touching the target plays
    const char* reaction;  // what the dinosaur plays once the step is done
    int completes;     // "Complete.mp3" played by the step (bursts, and the overlay at the end)
};

const ToolCase kToolCases[8] = {
    {1, "hammer", {553, 259.5f}, {403, 289.5f}, "bee.mp3", nullptr, 1},
    {2, "plucker", {553, 289.5f}, {403, 289.5f}, "Plucker_1.mp3", "Happy", 1},
    {3, "band-aid", {359, 378.5f}, {359, 378.5f}, "effect_pop_1.mp3", "Happy", 1},
    {4, "eye dropper", {288, 589}, {288, 644}, nullptr, "Medicine_Apply", 1},
    {5, "tweezers", {771, 385}, {631, 245}, "Plucker_2.mp3", nullptr, 1},
    {6, "brush", {541.84f, 400.69f}, {451.84f, 325.69f}, "applying_mask.mp3", "Happy", 2},
    {7, "X-ray lens", {613.93f, 349.39f}, {613.93f, 349.39f}, nullptr, "Cry", 1},
    {8, "dressing", {670.7f, 315.49f}, {670.7f, 315.49f}, "Powder_Get.mp3", "Laugh", 1},
};

TEST_F(Doctor, EightToolsPickedUsedAndGreyedBackInTheTray) {
    start();
    for (const ToolCase& c : kToolCases) {
        SCOPED_TRACE(c.name);
        game.advance(1.5);  // the last reaction is over
        ASSERT_FALSE(view->stepDone(c.tool));
        Sprite* thumbnail = view->tray().thumbnail(c.tool);
        ASSERT_EQ(thumbnail->getOpacity(), 255);
        const int taps = effects("Tap.mp3"), completes = effects("Complete.mp3");
        const int sounds = c.sound ? effects(c.sound) : 0;

        // Picked: the thumbnail leaves the tray, the tool is in the hand.
        down(thumb(c.tool));
        EXPECT_EQ(effects("Tap.mp3"), taps + 1);
        EXPECT_FALSE(thumbnail->isVisible());
        EXPECT_EQ(view->currentTool(), c.tool);
        // Its tip on the first target.
        move(c.finger);
        EXPECT_NEAR(view->tipProbe()->getPositionX(), c.tip.x, 0.01);
        EXPECT_NEAR(view->tipProbe()->getPositionY(), c.tip.y, 0.01);
        game.step();  // a sound action starts on its first step
        if (c.sound) {
            EXPECT_EQ(effects(c.sound), sounds + 1);
        }

        // The rest of the step, the way a child does it.
        switch (c.tool) {
        case 1:
            up();
            EXPECT_EQ(view->bee(1)->getTag(), 1);
            game.advance(0.9);
            knock(2);
            knock(3);
            EXPECT_EQ(view->tray().thumbnail(2)->getOpacity(), 255);  // the plucker is free
            break;
        case 2:
            game.advance(1.6);  // the plucker holds still while the bee is lifted
            move(kPluckerOverPlate);
            up();
            game.advance(0.3);
            pluck(2);
            game.advance(0.3);
            pluck(3, 2.8);      // held until the pick's own sad reaction is over
            game.advance(0.7);  // the happy reaction follows 0.6 s after the plate
            break;
        case 3:
            up();
            game.tap(kDesigns[0]);
            EXPECT_EQ(alpha("Bandaid_1_1"), 1);
            game.advance(0.3);
            bandAid(2, 5);
            bandAid(3, 9);
            bandAid(4, 2);
            break;
        case 4:
            up();
            game.advance(3.2);
            EXPECT_EQ(effects("Drop.mp3"), 2);
            EXPECT_EQ(alpha("Eyewhite_Injured_Left"), 0);
            EXPECT_EQ(alpha("Eyewhite_Injured_Right"), 0);
            EXPECT_EQ(playing(view->dinosaur()), "Medicine_Apply");
            game.advance(0.6);  // the trays swap
            EXPECT_EQ(ToolSet, 1);
            for (int k = 1; k <= 8; ++k)
                EXPECT_EQ(view->tray().thumbnail(k)->getPositionY(), k <= 4 ? -300 : 67) << k;
            EXPECT_EQ(view->beeHint(1)->getPosition(), Vec2(456.84f, 325.69f));
            EXPECT_EQ(view->beeHint(2)->getPosition(), Vec2(611.08f, 320.47f));
            break;
        case 5:
            EXPECT_EQ(alpha("Glass_1"), 0);
            EXPECT_EQ(playing(view->dinosaur()), "Pain");
            move(kTweezersOverPlate);
            up();
            game.advance(0.3);
            for (int i = 2; i <= 5; ++i) pullSplinter(i);
            break;
        case 6:
            rubUntil(1, 39);  // 40 rubs from -1
            EXPECT_NEAR(alpha("Color_Injury_1"), 0.2f, 1e-4);
            rubUntil(1, 40);
            EXPECT_EQ(alpha("Color_Injury_1"), 0);
            rubUntil(2, 40);
            up();
            break;
        case 7:
            up();
            EXPECT_EQ(view->fracture()->getTag(), 5);
            game.advance(0.6);
            game.tap(kBones[0]);
            game.tap(kBones[1]);
            game.advance(1.1);
            EXPECT_EQ(view->tray().thumbnail(8)->getOpacity(), 255);  // the dressing is free
            break;
        case 8:
            up();
            game.advance(1.63 + 0.25);
            for (int turn = 1; turn <= 3; ++turn) EXPECT_EQ(alpha("Dressing_Roll_" + std::to_string(turn)), 1) << turn;
            break;
        }

        EXPECT_TRUE(view->stepDone(c.tool));
        EXPECT_EQ(view->currentTool(), 0);
        EXPECT_EQ(thumbnail->getOpacity(), 254);
        EXPECT_EQ(thumbnail->getColor(), Color3B::GRAY);
        EXPECT_TRUE(thumbnail->isVisible());
        EXPECT_EQ(effects("Complete.mp3"), completes + c.completes);
        if (c.reaction) {
            EXPECT_EQ(playing(view->dinosaur()), c.reaction);
        }
        EXPECT_EQ(view->isOpened(), c.tool == 8);
    }
    EXPECT_EQ(ToolSet, 3);
    EXPECT_TRUE(view->painFlag());
    // The overlay stays opened once.
    game.advance(3);
    EXPECT_EQ(effects("Complete.mp3"), 9);
}

// --- the idles of each round -------------------------------------------------------

TEST_F(Doctor, TheIdlesMixInPainUntilTheFirstSplinterIsOut) {
    start();
    game.advance(0.1);
    view->Play_Exption(10);  // a plain idle queue
    EXPECT_EQ(queued(view->dinosaur()), (std::set<std::string>{"Idle", "Idle_EB"}));
    firstRound();
    ASSERT_EQ(ToolSet, 1);
    game.advance(1.5);
    view->Play_Exption(10);
    EXPECT_EQ(queued(view->dinosaur()), (std::set<std::string>{"Idle", "Pain"}));
    pullSplinter(1);
    EXPECT_TRUE(view->painFlag());
    EXPECT_EQ(playing(view->dinosaur()), "Pain");  // the pull hurts
    game.advance(1.5);
    view->Play_Exption(10);
    EXPECT_EQ(queued(view->dinosaur()), (std::set<std::string>{"Idle", "Idle_EB"}));
}

// A reaction asked for while another plays is refused; when a knock has just
// cleared the dinosaur's queue, the idles still follow what plays.
TEST_F(Doctor, ARefusedReactionNeverLeavesTheDinosaurStanding) {
    start();
    game.advance(0.5);
    view->Play_Exption(2);  // sad, for 1.33 s
    EXPECT_EQ(playing(view->dinosaur()), "Sad");
    game.advance(0.2);
    down(thumb(1));
    move(kBeeFingers[0][0]);  // the knock plays "Bee_Tap_1" alone
    up();
    EXPECT_EQ(playing(view->dinosaur()), "Bee_Tap_1");
    view->Play_Exption(3);  // refused: the sad reaction still locks
    EXPECT_EQ(effects("Crying2.mp3"), 0);
    game.advance(0.6);  // "Bee_Tap_1" (0.5 s) is over; the knock's own reaction is 0.7 s away
    const std::string now = playing(view->dinosaur());
    EXPECT_TRUE(now == "Idle" || now == "Idle_EB") << "'" << now << "'";
}

// The happy reaction after the third bee is on the plate comes 0.6 s later.
TEST_F(Doctor, TheThirdBeeOnThePlateMakesItHappy06sLater) {
    start();
    knockAll();
    pluck(1);
    game.advance(0.3);
    pluck(2);
    game.advance(0.3);
    pluck(3, 2.8);  // held until the sad reaction of the pick is over
    EXPECT_TRUE(view->stepDone(2));
    game.advance(0.1);
    EXPECT_NE(playing(view->dinosaur()), "Happy");
    EXPECT_EQ(effects("Laguh1.mp3"), 0);
    game.advance(0.55);
    EXPECT_EQ(playing(view->dinosaur()), "Happy");
    EXPECT_EQ(effects("Laguh1.mp3"), 1);
}

TEST_F(Doctor, ABeeLetGoBeforeThePlateGoesBackOntoTheDinosaur) {
    start();
    knockAll();
    down(thumb(2));
    move(kBeeFingers[0][1]);
    EXPECT_EQ(effects("Plucker_1.mp3"), 1);
    game.advance(0.5);
    up();  // within 1.33 s of the pick
    EXPECT_EQ(view->reactionNode()->getNumberOfRunningActions(), 0u);
    game.advance(1.5);  // the pick's reaction never comes
    for (const char* slot : {"1_Bee_Body", "1_Bee_Face", "1_Bee_Leg_3", "1_Bee_Shadow"}) EXPECT_EQ(alpha(slot), 1) << slot;
    EXPECT_EQ(view->beeHint(1)->getTag(), 0);
    EXPECT_EQ(view->tray().tool(2)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(view->plate()->getPositionX(), -300);
    // And it can be plucked again, and put down.
    pluck(1);
    EXPECT_EQ(effects("Plucker_1.mp3"), 2);
    EXPECT_EQ(effects("Put_try.mp3"), 1);
    EXPECT_EQ(alpha("1_Bee_Body"), 0);
}

// --- wounds and band-aids ---------------------------------------------------------

TEST_F(Doctor, EachWoundTakesOneBandAidFromAChooserThatClosesAtOnce) {
    start();
    game.advance(0.5);
    down(thumb(3));
    move(kWounds[1]);
    EXPECT_EQ(view->chooserShade()->getOpacity(), 255);
    EXPECT_EQ(view->design(5)->getScale(), 1);
    up();
    game.tap(kDesigns[4]);
    EXPECT_EQ(alpha("Bandaid_2_5"), 1);
    EXPECT_NE(view->chooserShade()->getOpacity(), 255);  // closed at once
    EXPECT_TRUE(view->tray().thumbnail(3)->isVisible());
    game.tap(kDesigns[6]);  // a second tap while it shrinks away: no second band-aid
    EXPECT_EQ(alpha("Bandaid_2_7"), 0);
    EXPECT_EQ(effects("Band_Tap.mp3"), 1);
    EXPECT_EQ(view->bandAidsOn(), 1);
    game.advance(0.2);
    EXPECT_EQ(view->chooserShade()->getOpacity(), 0);
    EXPECT_EQ(view->design(1)->getScale(), 0);

    // Picked again at once: the chooser for the next wound stays open.
    bandAid(1, 1);
    down(thumb(3));
    move(kWounds[2]);
    up();
    game.advance(0.3);
    EXPECT_EQ(view->chooserShade()->getOpacity(), 255);
    EXPECT_EQ(view->design(9)->getScale(), 1);
    game.tap(kDesigns[8]);
    game.advance(0.3);
    EXPECT_EQ(view->bandAidsOn(), 3);
    EXPECT_FALSE(view->stepDone(3));
    // A wound with its band-aid takes no other.
    down(thumb(3));
    move(kWounds[1]);
    EXPECT_NE(view->chooserShade()->getOpacity(), 255);
    move(kWounds[3]);
    up();
    game.tap(kDesigns[3]);
    EXPECT_EQ(view->bandAidsOn(), 4);
    EXPECT_TRUE(view->stepDone(3));
    EXPECT_EQ(effects("Complete.mp3"), 1);
    EXPECT_EQ(playing(view->dinosaur()), "Happy");
    game.advance(4.0);  // healed: every band-aid and its blood gone
    for (const char* slot : {"Bandaid_1_1", "Bandaid_2_5", "Bandaid_3_9", "Bandaid_4_4", "Bandaid_Blood_1",
                             "Bandaid_Blood_4"})
        EXPECT_EQ(alpha(slot), 0) << slot;
}

// --- the X-ray lens -------------------------------------------------------------

TEST_F(Doctor, TheLensShowsTheXRayThroughAnEllipseOnly) {
    Image::declareSolid("Inj_XRay_img1.png", 1024, 768, 255, 0, 255, 255);
    Image::declareSolid("Injery_Bg_Front_bg.png", 1024, 768, 0, 200, 0, 255);
    start();
    firstRound();
    game.advance(1.0);
    down(thumb(7));
    move({300, 400});
    game.step();
    Renderer* r = Director::getInstance()->getRenderer();
    // The ellipse is 203 wide and 140 high: 101.5 and 70 from its centre.
    const struct {
        Vec2 offset;
        bool xray;
    } points[] = {{{0, 0}, true},       {{95, 0}, true},    {{-95, 0}, true},  {{0, 65}, true},
                  {{0, -65}, true},     {{108, 0}, false},  {{-108, 0}, false}, {{0, 76}, false},
                  {{0, -76}, false},    {{80, 55}, false},  {{60, 40}, true}};
    for (const auto& p : points) {
        SCOPED_TRACE(::testing::Message() << p.offset.x << "," << p.offset.y);
        if (p.offset == Vec2(0, 0)) continue;  // under the lens picture itself
        Color4B c = r->windowPixel(static_cast<int>(300 + p.offset.x), static_cast<int>(400 + p.offset.y));
        EXPECT_EQ(c.r == 255 && c.g == 0 && c.b == 255, p.xray) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    up();  // the lens is put away: nothing of the X-ray shows
    game.step();
    Color4B c = r->windowPixel(395, 400);
    EXPECT_EQ(c.g, 200);
}

struct BoneOrder {
    const char* name;
    int first, second;  // 1 "Bon_Puzzel_bone4.png", 2 "Bon_Puzzel_bone5.png"
};
void PrintTo(const BoneOrder& o, std::ostream* os) { *os << o.name; }

class BonePuzzle : public Doctor, public ::testing::WithParamInterface<BoneOrder> {};

TEST_P(BonePuzzle, TheFractureOpensThePuzzleAndEitherOrderSetsTheBone) {
    const BoneOrder& o = GetParam();
    start();
    firstRound();
    game.advance(1.0);
    down(thumb(7));
    move({613.93f + 15, 349.39f});  // 15 points off: within 20
    EXPECT_EQ(view->fracture()->getTag(), 5);
    EXPECT_EQ(view->currentTool(), 0);
    up();
    game.advance(0.45);
    EXPECT_EQ(view->boneShade()->getOpacity(), 0);
    EXPECT_FALSE(view->looseBone(1)->isVisible());
    game.advance(0.1);  // 0.5 s after the find
    EXPECT_EQ(view->boneShade()->getOpacity(), 255);
    EXPECT_TRUE(view->looseBone(1)->isVisible());
    EXPECT_TRUE(view->looseBone(2)->isVisible());
    EXPECT_TRUE(view->tray().thumbnail(7)->isVisible());
    EXPECT_EQ(view->tray().tool(7)->getPosition(), Vec2(-500, -500));

    // While the puzzle is open the tray is out of reach.
    const int taps = effects("Tap.mp3");
    game.tap(thumb(6));
    EXPECT_EQ(view->currentTool(), 0);
    EXPECT_EQ(effects("Tap.mp3"), taps);

    const char* set[2] = {"Bon_Puzzel_bone1.png", "Bon_Puzzel_bone2.png"};
    game.tap(kBones[o.first - 1]);
    EXPECT_TRUE(shows(view->looseBone(o.first), set[o.first - 1]));
    EXPECT_EQ(view->looseBone(o.first)->getTag(), 5);
    game.tap(kBones[o.first - 1]);  // one tap a bone
    EXPECT_EQ(effects("Tap.mp3"), taps + 1);
    EXPECT_FALSE(view->stepDone(7));
    game.tap(kBones[o.second - 1]);
    EXPECT_FALSE(view->looseBone(1)->isVisible());
    EXPECT_FALSE(view->looseBone(2)->isVisible());
    EXPECT_EQ(view->joinedBone()->getOpacity(), 255);
    EXPECT_TRUE(shows(view->xRayPicture(), "Inj_XRay_img2.png"));
    EXPECT_TRUE(view->stepDone(7));
    EXPECT_EQ(view->tray().thumbnail(7)->getOpacity(), 254);
    EXPECT_EQ(view->tray().thumbnail(8)->getOpacity(), 255);
    EXPECT_EQ(view->tray().thumbnail(8)->getColor(), Color3B::WHITE);
    game.advance(1.15);
    EXPECT_EQ(view->boneShade()->getOpacity(), 0);
    EXPECT_EQ(playing(view->dinosaur()), "Cry");
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, BonePuzzle,
                         ::testing::Values(BoneOrder{"TopFirst", 1, 2}, BoneOrder{"BottomFirst", 2, 1}),
                         [](const ::testing::TestParamInfo<BoneOrder>& info) { return std::string(info.param.name); });

// Both care scenes of eggs 3 and 4 leave by the back key.
TEST_F(Doctor, BothScenesLeaveByTheBackKeyThroughTheLoadingScreen) {
    for (Scene* (*create)() : {&Character_DressUp::createScene, &Injury_View::createScene}) {
        game.runScene(create());
        game.advance(0.5);
        const int taps = effects("Tap.mp3");
        const int stops = game.audio().count(AudioEvent::Kind::EffectsStopAll);
        game.back();
        EXPECT_EQ(effects("Tap.mp3"), taps + 1);
        EXPECT_EQ(game.audio().count(AudioEvent::Kind::EffectsStopAll), stops + 1);
        game.advance(0.25);
        EXPECT_EQ(game.sceneName(), "Loading_Screen");
    }
}

// On a fixed seed the same treatment leaves the same scene.
TEST_F(Doctor, TheSameTreatmentLeavesTheSameScene) {
    Random::seed(11);
    start();
    firstRound();
    pullSplinter(1);
    game.advance(2.0);
    EXPECT_EQ(fixtures::eggcare::stateHash(game), "0x899e01a7aa38eb3a");
}

} // namespace
