// The bath of egg 6 through the harness on the fixed clock: the tray's pages,
// the germ hunt, each washing tool from its pick to its step's end, the toys
// and the bowls, the completion, the fades held to 0..255, the shampoo's
// count across a page change, a tool over the water, and the bath's sounds
// when it is left. Every picture is the 64-point stand-in, so a foam, a drop
// and the probe are 64-point boxes; the strokes are slow enough to keep a
// tool over each foam long enough.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/egg_support.h"
#include "frame/Setting_panel.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Scene.h"
#include "platform/harness/Harness.h"
#include "platform/harness/SceneState.h"
#include "platform/core/Random.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/MenuItemSprite.h"
#include "story/BathView.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

struct Stroke {
    Vec2 to;
    double seconds;
};

// Where each tool is picked on its page, and the slow strokes that wash
// with it (the road's own).
const Vec2 kSoapThumb{425, 65}, kShampooThumb{400, 75}, kShowerThumb{590, 75}, kTowelThumb{785, 62},
    kDryerThumb{235, 90};
const std::vector<Stroke> kSoapStrokes = {{{410, 640}, 12}, {{690, 520}, 12}, {{530, 460}, 12}, {{600, 600}, 12}};
const std::vector<Stroke> kSoapRinse = {{{510, 600}, 8}, {{770, 520}, 8}, {{430, 640}, 6}, {{650, 460}, 6}};
const std::vector<Stroke> kTowelStrokes = {{{350, 520}, 14}, {{530, 460}, 14}, {{250, 480}, 14},
                                           {{550, 700}, 14}, {{670, 600}, 14}, {{250, 660}, 14}};
const std::vector<Stroke> kShampooStrokes = {{{430, 460}, 4}, {{750, 480}, 4}, {{600, 520}, 4}};
const std::vector<Stroke> kShampooRinse = {{{490, 620}, 8}, {{790, 580}, 8}, {{550, 480}, 8}, {{430, 640}, 6},
                                           {{650, 460}, 6}};
// The finger where the dryer's probe stands on each dirt spot.
const std::vector<Stroke> kDryerStrokes = {
    {{458, 222.5f}, 1}, {{737.5f, 229.5f}, 1}, {{644, 280}, 1}, {{472, 305}, 1}, {{807.5f, 268}, 1}};
const Vec2 kNext{955, 60}, kPrevious{69, 60};
const Vec2 kBowlSpot{60.5f, 457};

class BathScene : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::egg::installSkeletons();  // egg 6's dinosaur is the bath's
        game.runScene(BathView::createScene());
        game.step();
        bath = game.find<BathView>();
        ASSERT_NE(bath, nullptr);
        game.advance(0.5);
    }

    void strokes(Vec2 from, const std::vector<Stroke>& list) {
        for (const Stroke& s : list) game.drag(from, s.to, s.seconds);
    }
    // The magnifier finds a germ, the bottle sprays the three, the panel goes.
    void huntGerms() {
        game.drag({235, 70}, {606, 279.5f}, 1);
        game.advance(1.5);
        for (Vec2 to : {Vec2(704, 302.5f), Vec2(477, 227.5f), Vec2(319.5f, 283)}) {
            game.drag({820, 400}, to, 0.5);
            game.advance(1.2);
        }
        game.advance(3);
    }
    void turn(Vec2 button) {
        game.tap(button);
        game.advance(0.6);
    }
    int played(const char* file) { return game.audio().effectsPlayed(file); }
    bool loopLive(const char* file) {
        for (const AudioEvent& e : game.audio().events())
            if (e.kind == AudioEvent::Kind::Effect && e.file == file && e.loop &&
                game.audio().isEffectLive(static_cast<unsigned>(e.id)))
                return true;
        return false;
    }
    int fullShampooFoams() {
        int n = 0;
        for (int k = 0; k < 35; ++k) n += bath->shampooFoam(k)->getOpacity() == 255;
        return n;
    }

    Harness game;
    BathView* bath = nullptr;
};

// --- the tray ------------------------------------------------------------------

TEST_F(BathScene, TheTrayTurnsItsFourPages) {
    // At first only page 1, with the washing tools grey until the germs are gone.
    EXPECT_EQ(bath->page(), 1);
    EXPECT_EQ(bath->toolThumb(BathView::kSoap)->getOpacity(), 254);
    EXPECT_EQ(bath->toolThumb(BathView::kHairDryer)->getOpacity(), 255);
    EXPECT_EQ(bath->nextButton()->getOpacity(), 190);
    turn(kNext);
    EXPECT_EQ(bath->page(), 1) << "the next button is disabled before the germs";
    huntGerms();
    EXPECT_EQ(bath->nextButton()->getOpacity(), 255);

    // Heights of the magnifier, soap, shampoo, shower, towel and dryer
    // thumbnails, toy thumbnail 1 and bowl 1 on each page (350 lower: away).
    struct Page {
        Vec2 button;
        int page;
        float magnifier, soap, shampoo, shower, towel, dryer, toy, bowl;
        uint8_t next, previous;
        int cuteToys, petals;  // tray sounds so far
    };
    const Page kPages[] = {
        {kNext, 2, -280, -285, 75, 75, 62, 90, -275, -290, 255, 255, 0, 0},
        {kNext, 3, -280, -285, -275, -275, -288, -260, 75, -290, 255, 255, 1, 0},
        {kNext, 4, -280, -285, -275, -275, -288, -260, -275, 60, 190, 255, 1, 1},
        {kPrevious, 3, -280, -285, -275, -275, -288, -260, 75, -290, 255, 255, 2, 1},
        {kPrevious, 2, -280, -285, 75, 75, 62, 90, -275, -290, 255, 255, 2, 1},
        {kPrevious, 1, 70, 65, -275, 75, 62, -260, -275, -290, 255, 190, 2, 1},
    };
    for (const Page& p : kPages) {
        SCOPED_TRACE(p.page);
        game.tap(p.button);
        game.step(2);
        game.tap(p.button);  // within the 0.4 s lock: refused
        game.advance(0.6);
        EXPECT_EQ(bath->page(), p.page);
        EXPECT_NEAR(bath->magnifierThumb()->getPositionY(), p.magnifier, 1e-3);
        EXPECT_NEAR(bath->toolThumb(BathView::kSoap)->getPositionY(), p.soap, 1e-3);
        EXPECT_NEAR(bath->toolThumb(BathView::kShampoo)->getPositionY(), p.shampoo, 1e-3);
        EXPECT_NEAR(bath->toolThumb(BathView::kShower)->getPositionY(), p.shower, 1e-3);
        EXPECT_NEAR(bath->toolThumb(BathView::kTowel)->getPositionY(), p.towel, 1e-3);
        EXPECT_NEAR(bath->toolThumb(BathView::kHairDryer)->getPositionY(), p.dryer, 1e-3);
        EXPECT_NEAR(bath->toyThumb(1)->getPositionY(), p.toy, 1e-3);
        EXPECT_NEAR(bath->bowl(1)->getPositionY(), p.bowl, 1e-3);
        EXPECT_EQ(bath->nextButton()->getOpacity(), p.next);
        EXPECT_EQ(bath->previousButton()->getOpacity(), p.previous);
        EXPECT_EQ(played("Cutetoys.mp3"), p.cuteToys);
        EXPECT_EQ(played("pattelpanel.mp3"), p.petals);
    }
}

TEST_F(BathScene, TheGermsAreFoundOnceAndSprayedInThePanel) {
    game.tap(kSoapThumb);  // grey: not picked
    EXPECT_EQ(bath->activeTool(), BathView::kNoTool);
    game.drag({235, 70}, {606, 279.5f}, 1);
    EXPECT_EQ(played("Germs.mp3"), 1);
    game.advance(1.5);
    EXPECT_EQ(bath->dimOverlay()->getOpacity(), 255);
    EXPECT_EQ(bath->germPanel()->getPosition(), Vec2(0, 0));
    game.tap(kSoapThumb);  // only the bottle answers while the panel is up
    EXPECT_EQ(bath->activeTool(), BathView::kNoTool);

    const Vec2 kSprays[3] = {{704, 302.5f}, {477, 227.5f}, {319.5f, 283}};
    for (int k = 0; k < 3; ++k) {
        game.drag({820, 400}, kSprays[k], 0.5);
        EXPECT_EQ(bath->germKills(), k + 1);
        EXPECT_EQ(bath->stepDone(1), k == 2);
        game.advance(1.2);
    }
    EXPECT_EQ(played("Bath_spry.mp3"), 3);
    EXPECT_EQ(played("Complete.mp3"), 1);
    game.advance(3);
    EXPECT_EQ(bath->dimOverlay()->getOpacity(), 0);
    EXPECT_EQ(bath->germPanel()->getPosition(), Vec2(0, -1500));
    EXPECT_EQ(bath->magnifierThumb()->getOpacity(), 254);
    EXPECT_TRUE(bath->magnifierThumb()->isVisible());
    for (int t = BathView::kSoap; t <= BathView::kTowel; ++t) EXPECT_EQ(bath->toolThumb(t)->getOpacity(), 255) << t;
    game.drag({235, 70}, {606, 279.5f}, 1);  // the grey magnifier opens nothing
    EXPECT_EQ(played("Germs.mp3"), 1);
}

// --- the washing tools -------------------------------------------------------------

struct Wash {
    const char* name;
    int page;
    std::vector<int> before;  // washes done first, by row number
    int tool;
    Vec2 thumb;
    const std::vector<Stroke>* strokes;
    Vec2 probe;             // offset of the tip probe from the finger
    const char* loop;       // the tool's looping sound, or null
    int step;
};

const Wash kWashes[] = {
    {"Soap", 1, {}, BathView::kSoap, kSoapThumb, &kSoapStrokes, {0, 0}, "soap_mask.mp3", 2},
    {"ShowerRinsesTheSoap", 1, {0}, BathView::kShower, kShowerThumb, &kSoapRinse, {-85, -25}, "p1_p2_p4_shower.mp3", 4},
    {"TowelAfterTheSoapRinse", 1, {0, 1}, BathView::kTowel, kTowelThumb, &kTowelStrokes, {0, 0}, "towel.mp3", 6},
    {"Shampoo", 2, {}, BathView::kShampoo, kShampooThumb, &kShampooStrokes, {0, 85}, nullptr, 3},
    {"ShowerRinsesTheShampoo", 2, {3}, BathView::kShower, kShowerThumb, &kShampooRinse, {-85, -25},
     "p1_p2_p4_shower.mp3", 5},
    {"TowelAfterTheShampooRinse", 2, {3, 4}, BathView::kTowel, kTowelThumb, &kTowelStrokes, {0, 0}, "towel.mp3", 7},
    {"HairDryer", 2, {}, BathView::kHairDryer, kDryerThumb, &kDryerStrokes, {-95, 150}, "Hair_Dryer.mp3", 8},
};

class WashingTool : public BathScene, public ::testing::WithParamInterface<Wash> {};

TEST_P(WashingTool, IsPickedWorksOnTheBodyAndEndsItsStepWithABurst) {
    const Wash& w = GetParam();
    huntGerms();
    if (w.page == 2) turn(kNext);
    for (int r : w.before) strokes(kWashes[r].thumb, *kWashes[r].strokes);
    const int bursts = played("Complete.mp3");
    ASSERT_FALSE(bath->stepDone(w.step));

    // Picked: the thumbnail hides and the tool follows the finger with its probe.
    const Stroke& first = w.strokes->front();
    game.touchDown(w.thumb);
    EXPECT_EQ(bath->activeTool(), w.tool);
    EXPECT_FALSE(bath->toolThumb(w.tool)->isVisible());
    const Vec2 onBody = w.tool == BathView::kHairDryer ? first.to : Vec2(480, 420);
    for (int f = 0; f < 6; ++f) {
        game.touchMove(onBody);
        game.step();
    }
    EXPECT_EQ(bath->toolSprite(w.tool)->getPosition(), onBody);
    if (w.tool != BathView::kTowel) {
        EXPECT_EQ(bath->tipProbe()->getPosition(), onBody + w.probe);
    }
    EXPECT_EQ(bath->dinoState(), BathView::kApplying);
    if (w.loop) {
        EXPECT_TRUE(loopLive(w.loop)) << w.loop;
    }
    game.touchUp(onBody);
    game.step();
    EXPECT_EQ(bath->activeTool(), BathView::kNoTool);
    EXPECT_TRUE(bath->toolThumb(w.tool)->isVisible());
    EXPECT_EQ(bath->dinoState(), BathView::kIdle) << "let go while applying: idle at once";
    if (w.loop) {
        EXPECT_FALSE(loopLive(w.loop)) << w.loop;
    }

    // The strokes end the step once, with one burst.
    strokes(w.thumb, *w.strokes);
    EXPECT_TRUE(bath->stepDone(w.step));
    EXPECT_EQ(played("Complete.mp3") - bursts, 1);
    EXPECT_FALSE(bath->isOpened());
}
INSTANTIATE_TEST_SUITE_P(Bath, WashingTool, ::testing::ValuesIn(kWashes),
                         [](const auto& info) { return std::string(info.param.name); });

// --- toys and bowls ----------------------------------------------------------------

TEST_F(BathScene, ToysGoInTheWaterAndBowlsArePouredOverTheHead) {
    huntGerms();
    turn(kNext);
    turn(kNext);
    const Vec2 kToyThumbs[4] = {{225, 75}, {301, 75}, {371, 75}, {417, 60}};
    const Vec2 kSpots[4] = {{534.5f, 560}, {51, 272}, {956, 206}, {799.5f, 342}};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const Vec2 way = (kSpots[i - 1] - kToyThumbs[i - 1]).getNormalized();
        game.drag(kToyThumbs[i - 1], kSpots[i - 1] - way * 36, 1);  // 36 short: back to the tray
        EXPECT_FALSE(bath->stepDone(8 + i));
        EXPECT_TRUE(bath->toyThumb(i)->isVisible());
        game.drag(kToyThumbs[i - 1], kSpots[i - 1] - way * 34.9f, 1);  // within 35: in the water
        EXPECT_TRUE(bath->stepDone(8 + i));
        EXPECT_TRUE(bath->toy(i)->isVisible());
        EXPECT_EQ(bath->toyThumb(i)->getOpacity(), 190);
        game.advance(0.5);
        game.drag(kToyThumbs[i - 1], {500, 500}, 0.3);  // a grey thumbnail is not picked again
        EXPECT_EQ(played("Put_Toy.mp3"), i);
    }

    turn(kNext);
    const float kBowlX[4] = {250, 349, 448, 547};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const Vec2 home(kBowlX[i - 1], 60);
        const Vec2 way = (kBowlSpot - home).getNormalized();
        game.drag(home, kBowlSpot - way * 31, 1);  // 31 short: back to its place
        EXPECT_EQ(bath->bowl(i)->getPosition(), home);
        EXPECT_FALSE(bath->stepDone(12 + i));
        game.drag(home, kBowlSpot - way * 29.9f, 1);  // within 30: poured
        EXPECT_TRUE(bath->stepDone(12 + i));
        EXPECT_GT(bath->mountain()->getNumberOfRunningActions(), 0u);  // 2.4 s busy
        game.advance(2.6);
        EXPECT_EQ(bath->bowl(i)->getPosition(), home);
        EXPECT_EQ(bath->bowl(i)->getOpacity(), 254);
        for (int m = 0; m < 10; ++m) EXPECT_TRUE(bath->flower(i, m)->isVisible()) << m;
    }
    EXPECT_EQ(bath->stepsDone(), 9);

    // A poured bowl tapped again empties, and is poured again without a new step.
    game.tap({250, 60});
    game.advance(1.1);
    EXPECT_EQ(bath->bowl(1)->getOpacity(), 255);
    EXPECT_FALSE(bath->flower(1, 0)->isVisible());
    EXPECT_EQ(bath->flower(1, 0)->getPosition(), Vec2(197.5f, 294));
    game.drag({250, 60}, kBowlSpot, 1);
    game.advance(2.6);
    EXPECT_EQ(played("syrup_Flow.mp3"), 10);
    EXPECT_EQ(bath->stepsDone(), 9);
}

TEST_F(BathScene, TheSixteenthStepInAnyOrderOpensTheOverlayOnce) {
    huntGerms();
    turn(kNext);
    turn(kNext);
    turn(kNext);
    for (float x : {250.0f, 349.0f, 448.0f, 547.0f}) {
        game.drag({x, 60}, kBowlSpot, 1);
        game.advance(2.6);
    }
    turn(kPrevious);
    const Vec2 kToyThumbs[4] = {{225, 75}, {301, 75}, {371, 75}, {417, 60}};
    const Vec2 kSpots[4] = {{534.5f, 560}, {51, 272}, {956, 206}, {799.5f, 342}};
    for (int i = 0; i < 4; ++i) game.drag(kToyThumbs[i], kSpots[i], 1);
    turn(kPrevious);
    for (int r : {6, 3, 4, 5}) strokes(kWashes[r].thumb, *kWashes[r].strokes);
    turn(kPrevious);
    for (int r : {0, 1}) strokes(kWashes[r].thumb, *kWashes[r].strokes);
    EXPECT_EQ(bath->stepsDone(), 15);
    EXPECT_FALSE(bath->isOpened());
    EXPECT_FALSE(bath->panel()->levelDoneItem->isEnabled());
    strokes(kTowelThumb, kTowelStrokes);  // the last: dry after the soap rinse
    EXPECT_EQ(bath->stepsDone(), 16);
    EXPECT_TRUE(bath->isOpened());
    EXPECT_TRUE(bath->panel()->levelDoneItem->isEnabled());
    // A second towel step sets its flag again and opens nothing more.
    game.advance(2);
    strokes(kShowerThumb, kSoapRinse);
    strokes(kTowelThumb, kTowelStrokes);
    EXPECT_TRUE(bath->isOpened());
}

// --- mended faults --------------------------------------------------------------------

// One move of a tool over a foam or a drop whose opacity lies near an end:
// the step is held to 0..255 instead of wrapping round.
struct Clamp {
    const char* name;
    int tool;
    int page;
    char kind;  // 's' soap foam, 'h' shampoo foam, 'd' drop
    int index;
    uint8_t before, after;
};
const Clamp kClamps[] = {
    {"ShampooOnANearlyFullFoamFillsIt", BathView::kShampoo, 2, 'h', 6, 250, 255},
    {"ShowerOnANearlyClearSoapFoamRinsesIt", BathView::kShower, 1, 's', 12, 4, 0},
    {"ShowerOnANearlyFullDropFillsIt", BathView::kShower, 1, 'd', 6, 252, 255},
    {"TowelOnANearlyDryDropDriesIt", BathView::kTowel, 1, 'd', 6, 2, 0},
};

class OpacityClamp : public BathScene, public ::testing::WithParamInterface<Clamp> {};

TEST_P(OpacityClamp, AFadeNeverWrapsRound) {
    const Clamp& c = GetParam();
    huntGerms();
    if (c.page == 2) turn(kNext);
    Sprite* target = c.kind == 's' ? bath->soapFoam(c.index) : c.kind == 'h' ? bath->shampooFoam(c.index) : bath->drop(c.index);
    const int fullBefore = bath->shampooFullCount(), dropsBefore = bath->filledDropCount(),
              wipedBefore = bath->wipedDropCount();
    Vec2 offset = c.tool == BathView::kShampoo ? Vec2(0, 85) : c.tool == BathView::kShower ? Vec2(-85, -25) : Vec2();
    Vec2 aim = target->getPosition() - offset;
    if (c.kind == 'd') aim.y -= 20;  // a drop hangs below its point
    const Vec2 thumbs[8] = {{}, {}, {}, kSoapThumb, kShampooThumb, kShowerThumb, kTowelThumb, kDryerThumb};
    game.touchDown(thumbs[c.tool]);
    target->setOpacity(c.before);
    game.touchMove(aim);
    EXPECT_EQ(target->getOpacity(), c.after);
    game.touchUp(aim);
    game.step();
    if (c.tool == BathView::kShampoo) {
        EXPECT_EQ(bath->shampooFullCount(), fullBefore + 1);
    }
    if (c.kind == 'd' && c.tool == BathView::kShower) {
        EXPECT_EQ(bath->filledDropCount(), dropsBefore + 1);
    }
    if (c.tool == BathView::kTowel) {
        EXPECT_EQ(bath->wipedDropCount(), wipedBefore + 1);
    }
}
INSTANTIATE_TEST_SUITE_P(Bath, OpacityClamp, ::testing::ValuesIn(kClamps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BathScene, TheShampooCountStartsAgainWithPageTwosFoam) {
    huntGerms();
    turn(kNext);
    game.drag(kShampooThumb, {430, 460}, 4);
    const int before = bath->shampooFullCount();
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 30);
    turn(kPrevious);  // page 2's foam is washed away ...
    turn(kNext);
    EXPECT_EQ(fullShampooFoams(), 0);
    EXPECT_EQ(bath->shampooFullCount(), 0);  // ... and its count with it
    game.drag(kShampooThumb, {750, 480}, 4);
    EXPECT_FALSE(bath->stepDone(3)) << "a count from before the page change ended the shampooing";
    EXPECT_EQ(bath->shampooFullCount(), fullShampooFoams());
}

// A tool moved over the water, away from the body, leaves the idles playing.
class OverTheWater : public BathScene, public ::testing::WithParamInterface<int> {};

TEST_P(OverTheWater, TheIdleIsNotRestartedOnEveryMove) {
    const int tool = GetParam();
    huntGerms();
    const bool page2 = tool == BathView::kShampoo || tool == BathView::kHairDryer;
    if (page2) turn(kNext);
    const Vec2 thumbs[8] = {{}, {}, {}, kSoapThumb, kShampooThumb, kShowerThumb, kTowelThumb, kDryerThumb};
    SkeletonAnimation* dino = bath->dinosaur();
    game.touchDown(thumbs[tool]);
    double longest = 0;  // the longest an idle has played on
    for (int f = 0; f < 40; ++f) {
        game.touchMove({950, 700});
        game.step();
        if (auto* playing = dino->getCurrent(0)) longest = std::max(longest, playing->getTrackTime());
    }
    EXPECT_GT(longest, 0.3) << "the idle started again on every move";
    game.touchUp({950, 700});
    game.step();
}
INSTANTIATE_TEST_SUITE_P(Bath, OverTheWater,
                         ::testing::Values(BathView::kSoap, BathView::kShampoo, BathView::kShower, BathView::kTowel,
                                           BathView::kHairDryer));

// Leaving the bath while a finger still holds the shower: by the back key,
// or by the level-done button under a second finger. Timed so that the
// river's sound would start again during the fade.
class LeavingTheBath : public BathScene, public ::testing::WithParamInterface<bool> {};

TEST_P(LeavingTheBath, StopsTheRiverAndTheToolsLoop) {
    const bool byBackKey = GetParam();
    huntGerms();
    int rivers = played("River.mp3");
    for (int f = 0; f < 200 && played("River.mp3") == rivers; ++f) game.step();
    ASSERT_GT(played("River.mp3"), rivers);
    game.advance(1.55);  // the next start is 0.17 s away
    game.touchDown(kShowerThumb);
    game.touchMove({480, 420});
    game.step();
    ASSERT_TRUE(loopLive("p1_p2_p4_shower.mp3"));
    rivers = played("River.mp3");
    if (byBackKey) game.back();
    else bath->panel()->menuItemFunction(bath->panel()->levelDoneItem);
    game.advance(1.0);
    EXPECT_NE(game.sceneName(), "BathView");
    EXPECT_EQ(played("River.mp3"), rivers) << "the river flowed on into the fade";
    EXPECT_FALSE(loopLive("p1_p2_p4_shower.mp3"));
    game.touchUp({480, 420});
    game.step();
}
INSTANTIATE_TEST_SUITE_P(Bath, LeavingTheBath, ::testing::Bool());

// --- determinism ------------------------------------------------------------------------

std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016" PRIx64, v);
    return buf;
}

TEST(BathState, TheSameSeedAndTouchesLeaveTheSameBath) {
    Harness game;
    fixtures::egg::installSkeletons();
    game.runScene(BathView::createScene());
    game.step(60);
    auto state = [&](bool last) {
        uint64_t h = sceneStateHash(game.scene());
        h = fnv1a(&h, sizeof h, audioLogHash(game.audio()));
        if (last) {
            uint32_t draw = Random::next();
            h = fnv1a(&draw, sizeof draw, h);
        }
        return hex(h);
    };
    EXPECT_EQ(state(false), "0x557473a9534f3af2") << "bath-start";
    game.drag({235, 70}, {606, 279.5f}, 1);
    game.advance(1.5);
    EXPECT_EQ(state(false), "0xaf386138a98ee1bb") << "bath-germ-panel";
    game.drag({820, 400}, {704, 302.5f}, 0.5);
    game.advance(0.5);
    EXPECT_EQ(state(true), "0xc74bb1db504e0e61") << "bath-first-germ";
}

} // namespace
