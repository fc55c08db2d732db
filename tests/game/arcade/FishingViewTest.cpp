// The fishing game of egg 5 on the fixed clock: the leaps of the fish and
// specials, each tap rule, the countdown to the round, the clock to 0 and the
// end of the round, once. The spawns a test looks at are made with scripted
// draws (u = 0.5 for every position, so the numbers below are the game's own
// formulas at u = 0.5); every other draw is 1, which spawns no fish and only
// bombs that no test touches.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "arcade/Fishing_View.h"
#include "fixtures/skeleton_fixtures.h"
#include "frame/Setting_panel.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

constexpr uint32_t kHalf = 0x80000000u;  // u = 0.5
constexpr uint32_t kQuiet = 1;           // no fish; a bomb where a special is drawn
constexpr int kFrames = 60;              // frames a second

// The draws of one fish: the turn (0: a fish), the kind draws, the side
// (1: right, 0: left), start x and y, then the leap (time, target x and y,
// height) and the spawner's re-arm.
std::vector<uint32_t> fishDraws(std::vector<uint32_t> kind, bool right) {
    std::vector<uint32_t> d{0};
    d.insert(d.end(), kind.begin(), kind.end());
    d.push_back(right ? 1 : 0);
    for (int i = 0; i < 6; ++i) d.push_back(kHalf);
    d.push_back(0);
    return d;
}
// The draws of one special: a (0 time fish, 1 bomb, 4 ice cube), the side,
// start x and y, the leap and the re-arm.
std::vector<uint32_t> specialDraws(uint32_t a, bool right) {
    std::vector<uint32_t> d{a, right ? 1u : 0u};
    for (int i = 0; i < 6; ++i) d.push_back(kHalf);
    d.push_back(0);
    return d;
}

std::string animationOn(skeleton::SkeletonAnimation* s) {
    skeleton::TrackEntry* e = s ? s->getCurrent(0) : nullptr;
    return e && e->getAnimation() ? e->getAnimation()->name() : "";
}

float degrees(float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); }

class Fishing : public ::testing::Test {
protected:
    void SetUp() override {
        // The dinosaur's animations the tap rules play (after the harness, which starts without them).
        fixtures::SkeletonFixture dino;
        dino.slot("Body");
        for (const char* a : {"Idle", "Idle_EB", "Attack_2", "Attack_3", "Ice"}) dino.animation(a, 0.5);
        dino.installFiles("Fishing_Dino");
        game.runScene(Fishing_View::createScene());
        game.step();
        v = game.find<Fishing_View>();
        ASSERT_NE(v, nullptr);
        Random::setSource([this] {
            if (script.empty()) return kQuiet;
            uint32_t r = script.front();
            script.pop_front();
            return r;
        });
    }
    void draws(const std::vector<uint32_t>& d) { script.insert(script.end(), d.begin(), d.end()); }
    // One object of the test's own, spawned now (its leap starts next frame);
    // the spawner it re-armed is stopped, so nothing else leaps.
    int spawnFish(std::vector<uint32_t> kind = {0}, bool right = true) {
        const int tag = v->nextTag();
        draws(fishDraws(std::move(kind), right));
        v->GeneratFish();
        v->spawnHost()->stopAllActions();
        return tag;
    }
    int spawnSpecial(uint32_t a, bool right = true) {
        const int tag = v->nextTag();
        draws(specialDraws(a, right));
        v->GeneratBoom();
        v->spawnHost()->stopAllActions();
        return tag;
    }
    int effects(const std::string& file) const { return game.audio().effectsPlayed(file); }

    // The demo fish tapped where it hangs; the round starts 2.9 s later.
    // With `quiet`, the spawners are stopped at once: only the test's own
    // objects leap.
    void startRound(bool quiet = true) {
        game.advance(1.5);
        game.tap(543, 420);
        game.step(174);  // 2.9 s
        ASSERT_TRUE(v->isScheduled("SetTimer"));
        if (!quiet) return;
        v->spawnHost()->stopAllActions();
        v->unschedule("GeneratBoom");
    }
    // The object spawned now (its leap starts next frame) at its apex, 0.2 s
    // + half of its 1.75 s leap on.
    Sprite* toApex(int tag) {
        game.step(12 + 52);
        return v->object(tag);
    }

    Harness game;
    Fishing_View* v = nullptr;
    std::deque<uint32_t> script;
};

// --- the leaps -----------------------------------------------------------------

// Each kind draw, side and special, on exact frames: hidden for 0.2 s, up at
// the start, at the arc's top halfway, down at the target when the leap ends,
// then hidden with a splash 30 to its left. The skeleton sits at
// (carrier width / 2 - dx, dy) with the kind's row of the offsets.
TEST_F(Fishing, EachLeapFollowsItsArcOnExactFrames) {
    struct Case {
        const char* what;
        bool special;
        uint32_t a;                  // the special's draw
        std::vector<uint32_t> kind;  // the fish's kind draws
        bool right;
        int expectKind;  // 0: no skeleton (bomb, ice cube)
        float dx, dy;    // the kind's offsets
        uint8_t opacity;
        Vec2 start, target;
        float endRotation;
        float scaleY;
    };
    // Right: start (700 + 120u, 60 + 50u), target (350 + 150u, 60 + 50u);
    // left: start (320 + 130u, ...), target (750 + 90u, ...); height 300 + 40u, 1.5 + 0.5u s.
    const Case cases[] = {
        {"kind 1", false, 0, {0}, true, 1, 35, -10, 0, {760, 85}, {425, 85}, 270, 1},
        {"kind 10", false, 0, {9}, true, 10, 10, -10, 0, {760, 85}, {425, 85}, 270, 1},
        {"a kind draw of 8 is redrawn: 2", false, 0, {8, 1}, false, 2, 0, -10, 0, {385, 85}, {795, 85}, 270, -1},
        {"a kind draw of 8 is redrawn: 8", false, 0, {8, 7}, true, 8, 10, -5, 0, {760, 85}, {425, 85}, 270, 1},
        {"kind 9 is in the table", false, 0, {8, 8}, true, 1, 35, -10, 0, {760, 85}, {425, 85}, 270, 1},
        {"time fish", true, 0, {}, false, 11, 0, 0, 5, {385, 85}, {795, 85}, 270, -1},
        {"bomb", true, 1, {}, false, 0, 0, 0, 254, {385, 85}, {795, 85}, 270, 1},
        {"ice cube", true, 4, {}, true, 0, 0, 0, 255, {775, 85}, {425, 85}, 270, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int tag = c.special ? spawnSpecial(c.a, c.right) : spawnFish(c.kind, c.right);
        EXPECT_TRUE(script.empty());
        EXPECT_EQ(v->nextTag(), tag + 1);
        Sprite* o = v->object(tag);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->getLocalZOrder(), 5);
        EXPECT_EQ(o->getOpacity(), c.opacity);
        EXPECT_FLOAT_EQ(o->getScaleY(), c.scaleY);
        if (c.expectKind) {
            EXPECT_TRUE(o->getTexture() ==
                        TextureCache::instance().getTextureForKey("Dummy_Fish_" + std::to_string(c.expectKind) + ".png"));
            Node* fish = o->getChildByTag(5);
            ASSERT_NE(fish, nullptr);
            EXPECT_FLOAT_EQ(fish->getPositionX(), o->getContentSize().width / 2 - c.dx);
            EXPECT_FLOAT_EQ(fish->getPositionY(), c.dy);
        }
        EXPECT_FLOAT_EQ(o->getPositionX(), c.start.x);
        EXPECT_FLOAT_EQ(o->getPositionY(), c.start.y);

        game.step(11);
        EXPECT_FALSE(o->isVisible());
        game.step(1);
        EXPECT_TRUE(o->isVisible());
        EXPECT_NEAR(o->getPositionX(), c.start.x, 0.01f);
        game.step(52);  // 52 of the leap's 105 frames
        const float f = 52.0f / 105.0f;
        EXPECT_NEAR(o->getPositionX(), c.start.x + (c.target.x - c.start.x) * f, 0.05f);
        EXPECT_NEAR(o->getPositionY(), 85 + 320 * 4 * f * (1 - f), 0.05f);
        game.step(52);
        EXPECT_TRUE(o->isVisible());
        game.step(1);
        EXPECT_FALSE(o->isVisible());
        EXPECT_NEAR(o->getPositionX(), c.target.x, 0.01f);
        EXPECT_NEAR(o->getPositionY(), c.target.y, 0.01f);
        EXPECT_NEAR(degrees(o->getRotation()), c.endRotation, 0.01f);
        bool splash = false;
        for (Sprite* sp : game.findAll<Sprite>())
            splash |= sp->getPosition().distance(Vec2(c.target.x - 30, c.target.y)) < 0.01f && sp->getLocalZOrder() == 0;
        EXPECT_TRUE(splash) << "the splash where it fell";
        // It stays in the layer, hidden, with its tag.
        game.step(kFrames);
        EXPECT_EQ(v->object(tag), o);
    }
}

TEST_F(Fishing, KindOffsetsReadTheRowOfTheKind) {
    struct Row {
        int kind;
        float dx, dy;
    };
    const Row rows[] = {{1, 35, -10}, {2, 0, -10}, {3, 0, 0},   {4, 0, 0},     {5, 0, -5},  {6, 10, -5},
                        {7, 0, -5},   {8, 10, -5}, {9, 25, -10}, {10, 10, -10}, {11, 0, 0}, {12, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(Fishing_View::kindOffset(r.kind).x, r.dx) << "kind " << r.kind;
        EXPECT_FLOAT_EQ(Fishing_View::kindOffset(r.kind).y, r.dy) << "kind " << r.kind;
    }
}

// A turn with rnd % 10 = 1 spawns nothing; a time fish drawn during a time
// freeze spawns nothing; both spawners re-arm.
TEST_F(Fishing, EmptyTurnsSpawnNothingAndReArm) {
    draws({1, 0});
    v->GeneratFish();
    EXPECT_EQ(v->nextTag(), 101);
    EXPECT_EQ(v->spawnHost()->getNumberOfRunningActions(), 2u);  // the intro voice and the re-arm

    v->timeFish()->setVisible(true);  // a time freeze is on
    draws({3, 0});
    v->GeneratBoom();
    EXPECT_EQ(v->nextTag(), 101);
    EXPECT_EQ(v->spawnHost()->getNumberOfRunningActions(), 3u);
}

// --- the tap rules -----------------------------------------------------------

struct TapCase {
    const char* what;
    bool special;
    uint32_t a;
    std::vector<const char*> sounds;
    int score;
    float bar;
    uint8_t opacity;
};

class TapRule : public Fishing, public ::testing::WithParamInterface<TapCase> {};

// One object at the top of its leap, right of the dinosaur, tapped in a round.
TEST_P(TapRule, SoundsScoreAndBar) {
    const TapCase& c = GetParam();
    startRound();
    Sprite* o = toApex(c.special ? spawnSpecial(c.a) : spawnFish());
    ASSERT_NE(o, nullptr);
    const int clock = v->timeLeft();
    std::vector<int> before;
    for (const char* s : c.sounds) before.push_back(effects(s));
    game.tap(o->getPosition());
    for (size_t i = 0; i < c.sounds.size(); ++i) EXPECT_EQ(effects(c.sounds[i]), before[i] + 1) << c.sounds[i];
    EXPECT_EQ(v->score(), c.score);
    EXPECT_EQ(v->scoreLabel()->getString(), c.score ? std::to_string(c.score) : "00");
    EXPECT_FLOAT_EQ(v->catchBar()->getPercentage(), c.bar);
    EXPECT_EQ(o->getOpacity(), c.opacity);
    EXPECT_EQ(v->attackNo(), 3);  // the tap lies right of the dinosaur
    EXPECT_EQ(animationOn(v->dinosaur()), "Attack_3");
    EXPECT_EQ(v->timeLeft(), clock);
    // A second tap on the same object does nothing more.
    game.tap(o->getPosition());
    for (size_t i = 0; i < c.sounds.size(); ++i) EXPECT_EQ(effects(c.sounds[i]), before[i] + 1) << c.sounds[i];
    EXPECT_EQ(v->score(), c.score);
}

const TapCase kTaps[] = {
    {"Fish", false, 0, {"Slapping.mp3"}, 5, 1, 1},
    {"TimeFish", true, 0, {"Magic.mp3", "Slapping.mp3", "Time_get.mp3"}, 0, 0, 1},
    {"IceCube", true, 4, {"IceCubeTap.mp3"}, 0, 0, 250},
    {"Bomb", true, 1, {"Slapping.mp3", "Bomb_Blast.mp3", "Bomb.mp3"}, 0, 0, 250},
};
INSTANTIATE_TEST_SUITE_P(Objects, TapRule, ::testing::ValuesIn(kTaps),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.what); });

// The time fish stops the clock for 10 s: the time-fish skeleton shows in
// place of the time, and the clock then ticks on from where it stood.
TEST_F(Fishing, TheTimeFishStopsTheClockForTenSeconds) {
    startRound();
    game.step(5 * kFrames);
    EXPECT_EQ(v->timeLeft(), 55);
    game.tap(toApex(spawnSpecial(0))->getPosition());  // 1.08 s later: no tick since
    EXPECT_EQ(v->timeLeft(), 54);
    EXPECT_TRUE(v->timeFish()->isVisible());
    EXPECT_FALSE(v->timeLabel()->isVisible());
    game.step(10 * kFrames - 1);
    EXPECT_EQ(v->timeLeft(), 54);
    game.step(1);  // 10 s: the clock goes on
    EXPECT_FALSE(v->timeFish()->isVisible());
    EXPECT_TRUE(v->timeLabel()->isVisible());
    game.step(kFrames);
    EXPECT_EQ(v->timeLeft(), 53);
    EXPECT_EQ(v->timeLabel()->getString(), "53");
}

// An ice cube freezes the dinosaur: taps on the river do nothing until the
// block has been tapped three times, each tap taken only after the 0.4 s shake.
TEST_F(Fishing, TheIceBlockTakesThreeTapsAndFishWaitMeanwhile) {
    startRound();
    game.tap(toApex(spawnSpecial(4))->getPosition());
    game.step(20);  // 0.25 s to the dinosaur, 0.1 s shrinking
    EXPECT_EQ(v->iceBack()->getOpacity(), 0);
    game.step(1);
    EXPECT_EQ(v->iceBack()->getOpacity(), 255);
    EXPECT_EQ(v->iceFront()->getOpacity(), 255);
    EXPECT_EQ(effects("IceCube.mp3"), 1);
    EXPECT_EQ(animationOn(v->dinosaur()), "Ice");
    const Vec2 block(374.5f, 400);
    EXPECT_EQ(v->iceBack()->getPosition(), block);

    game.tap(toApex(spawnFish())->getPosition());
    EXPECT_EQ(v->score(), 0) << "a frozen dinosaur catches nothing";
    EXPECT_EQ(v->object(102)->getOpacity(), 0);

    struct Tap {
        int waitFrames;
        int stage;
        const char* back;
        uint8_t opacity;
    };
    const Tap taps[] = {
        {0, 2, "Frozen_2_back.png", 255},
        {21, 2, "Frozen_2_back.png", 255},  // 23 frames after the first: the 24-frame shake still runs
        {0, 3, "Frozen_3_back.png", 255},
        {23, 4, "Frozen_3_back.png", 0},
    };
    for (const Tap& t : taps) {
        game.step(t.waitFrames);
        game.tap(block);
        EXPECT_EQ(v->iceBack()->getTag(), t.stage);
        EXPECT_TRUE(v->iceBack()->getTexture() == TextureCache::instance().getTextureForKey(t.back)) << t.back;
        EXPECT_EQ(v->iceBack()->getOpacity(), t.opacity);
    }
    EXPECT_EQ(effects("IceCube_Breaking.mp3"), 3);
    EXPECT_EQ(animationOn(v->dinosaur()), "Ice");
    game.step(12);
    EXPECT_EQ(effects("IceCubeTap.mp3"), 2) << "the block breaks 0.2 s after the third tap";

    game.tap(toApex(spawnFish())->getPosition());
    EXPECT_EQ(v->score(), 5) << "free again";
}

// The bomb: a fish and the bomb under one finger are taken in tag order, and
// the sweep catches every fish not caught yet (fallen back, or still waiting
// to leap) for 10 points and 2 % each; a full bar stops at 100 % and the
// round goes on.
TEST_F(Fishing, TheBombSweepsEveryFishNotYetCaught) {
    startRound();
    spawnFish();  // 101: falls back before the bomb
    game.step(2 * kFrames);
    ASSERT_FALSE(v->object(101)->isVisible());
    spawnFish();          // 102: at the bomb's place when it is tapped
    spawnSpecial(1, false);  // 103: the bomb, from the left
    game.step(12 + 52 - 5);
    spawnFish();  // 104: still hidden before its leap
    game.step(5);
    Sprite* bomb = v->object(103);
    ASSERT_TRUE(bomb->getBoundingBox().intersectsRect(v->object(102)->getBoundingBox()));
    game.tap(v->object(102)->getPosition());
    EXPECT_EQ(v->score(), 5 + 10 + 10);
    EXPECT_FLOAT_EQ(v->catchBar()->getPercentage(), 1 + 2 + 2);
    for (int tag : {101, 102, 104}) EXPECT_EQ(v->object(tag)->getOpacity(), 1) << tag;
    EXPECT_FALSE(v->object(104)->isVisible()) << "swept without being shown";
    EXPECT_EQ(effects("Bomb.mp3"), 1);
    game.step(10);
    EXPECT_EQ(v->object(103), nullptr) << "the bomb is gone";

    v->catchBar()->setPercentage(99);
    spawnFish();
    spawnFish();
    game.step(2 * kFrames);  // both fallen back
    game.tap(toApex(spawnSpecial(1))->getPosition());
    EXPECT_EQ(v->score(), 25 + 20);
    EXPECT_FLOAT_EQ(v->catchBar()->getPercentage(), 100);
    EXPECT_FALSE(v->isEnded()) << "a bomb never ends the round";
    EXPECT_EQ(effects("effect_pop_1.mp3"), 0);
}

// Two fish under one finger: both caught, one combo badge. With the bar full
// every fish still scores and flies into the bucket, and the round ends once
// however many are tapped, in one frame or later.
TEST_F(Fishing, AFullBarEndsTheRoundOnceHoweverManyFishAreTapped) {
    startRound();
    auto twoFish = [&] {
        spawnFish();
        return spawnFish();
    };
    auto badges = [&] {
        int n = 0;
        for (Sprite* s : game.findAll<Sprite>())
            n += s->getTexture() == TextureCache::instance().getTextureForKey("Fish_Combo.png");
        return n;
    };
    const int slaps = effects("Slapping.mp3");
    game.tap(toApex(twoFish())->getPosition());
    EXPECT_EQ(v->score(), 10);
    EXPECT_FLOAT_EQ(v->catchBar()->getPercentage(), 2);
    EXPECT_EQ(badges(), 1);
    EXPECT_EQ(effects("Slapping.mp3"), slaps + 2);

    v->catchBar()->setPercentage(100);
    const int last = twoFish();
    const int tagsBefore = v->nextTag();
    game.tap(toApex(last)->getPosition());
    EXPECT_TRUE(v->isEnded());
    EXPECT_EQ(v->score(), 20);
    EXPECT_EQ(v->object(103)->getOpacity(), 1);
    EXPECT_EQ(v->object(104)->getOpacity(), 1);
    EXPECT_EQ(effects("effect_pop_1.mp3"), 1);
    EXPECT_TRUE(v->panel()->levelDoneItem->isEnabled());
    EXPECT_FLOAT_EQ(v->timerPanel()->getScale(), 0);

    // A fish tapped after the end is caught as before; the end is not
    // played again, and nothing new leaps although time is left.
    v->GeneratFish();
    EXPECT_EQ(v->nextTag(), tagsBefore);
    game.step(13);
    EXPECT_EQ(effects("Completed.mp3"), 1);
    game.step(3 * kFrames);
    EXPECT_EQ(v->nextTag(), tagsBefore);
    EXPECT_GT(v->timeLeft(), 0);
    EXPECT_FALSE(v->isScheduled("SetTimer"));
    EXPECT_EQ(effects("effect_pop_1.mp3"), 1);
    EXPECT_EQ(effects("Completed.mp3"), 1);
}

// --- the round -----------------------------------------------------------------

// The demo fish hangs where the hand points; only its first tap counts. The
// four countdown pictures pop at 0.5, 1.1, 1.7 and 2.3 s, the clock starts
// at 2.9 s and ticks every second: "59" ... "11", "10", "09" ... "00", and
// at "00" the round ends, once; the clock never runs below 0.
TEST_F(Fishing, TheDemoFishCountsDownToTheRoundAndTheClockEndsItAtZero) {
    game.advance(1.3);
    EXPECT_NEAR(v->demoFish()->getPositionX(), 543, 0.01f);
    EXPECT_NEAR(v->demoFish()->getPositionY(), 420, 0.01f);
    EXPECT_TRUE(v->hand()->isVisible());
    game.tap(300, 600);  // beside it: nothing
    EXPECT_EQ(effects("Slapping.mp3"), 0);

    game.tap(543, 420);
    EXPECT_EQ(effects("Slapping.mp3"), 1);
    EXPECT_FALSE(v->hand()->isVisible());
    EXPECT_EQ(v->demoFish()->getTag(), 5);
    game.tap(v->demoFish()->getPosition());
    EXPECT_EQ(effects("Slapping.mp3"), 1) << "the demo fish answers once";

    // Frames counted from the release of the first tap (the second one took
    // two); a picture grows from the frame after its wait.
    int frame = 2;
    const double pops[] = {0.5, 1.1, 1.7, 2.3};
    for (int n = 1; n <= 4; ++n) {
        const int at = static_cast<int>(std::lround(pops[n - 1] * kFrames)) + 1;
        game.step(at - 1 - frame);
        EXPECT_LT(v->countdownPicture(n)->getScale(), 1e-6f) << n;
        game.step(1);
        EXPECT_GT(v->countdownPicture(n)->getScale(), 0.05f) << n;
        frame = at;
    }
    game.step(174 - 1 - frame);
    EXPECT_FALSE(v->isScheduled("SetTimer"));
    game.step(1);  // 2.9 s
    EXPECT_TRUE(v->isScheduled("SetTimer"));
    EXPECT_FLOAT_EQ(v->countdownPicture(4)->getScale(), 0);
    EXPECT_EQ(v->timeLabel()->getString(), "60");

    struct Tick {
        int ticks;
        const char* label;
    };
    const Tick ticks[] = {{1, "59"}, {49, "11"}, {50, "10"}, {51, "09"}, {59, "01"}};
    int done = 0;
    for (const Tick& t : ticks) {
        game.step((t.ticks - done) * kFrames);
        done = t.ticks;
        EXPECT_EQ(v->timeLeft(), 60 - t.ticks);
        EXPECT_EQ(v->timeLabel()->getString(), t.label);
    }
    EXPECT_FALSE(v->isEnded());
    EXPECT_EQ(effects("effect_pop_1.mp3"), 0);
    game.step(kFrames);
    EXPECT_EQ(v->timeLabel()->getString(), "00");
    EXPECT_TRUE(v->isEnded());
    EXPECT_EQ(effects("effect_pop_1.mp3"), 1);
    EXPECT_TRUE(v->panel()->levelDoneItem->isEnabled());
    EXPECT_EQ(effects("Complete.mp3"), 1);  // the overlay lights up
    const int tags = v->nextTag();
    game.step(5 * kFrames);
    EXPECT_EQ(v->timeLeft(), 0);
    EXPECT_EQ(v->nextTag(), tags) << "neither spawner re-arms";
    EXPECT_EQ(effects("effect_pop_1.mp3"), 1);
    EXPECT_EQ(effects("Completed.mp3"), 1);
}

// A time fish still in the air when the clock reaches 0 can be caught, but
// the clock stays at 0: no time freeze restarts it.
TEST_F(Fishing, ATimeFishCaughtAfterTheEndLeavesTheClockAtZero) {
    startRound();
    game.step(59 * kFrames + 30);
    Sprite* fish = toApex(spawnSpecial(0));
    ASSERT_TRUE(v->isEnded());
    ASSERT_EQ(fish->getOpacity(), 5);
    game.tap(fish->getPosition());
    EXPECT_EQ(effects("Time_get.mp3"), 1);
    EXPECT_EQ(fish->getOpacity(), 1);
    game.step(12 * kFrames);
    EXPECT_EQ(v->timeLeft(), 0);
    EXPECT_EQ(v->timeLabel()->getString(), "00");
    EXPECT_FALSE(v->isScheduled("SetTimer"));
    EXPECT_EQ(effects("effect_pop_1.mp3"), 1);
}

// The back key leaves through the loading screen, and no effect keeps
// playing (the river's murmur stops with the scene).
TEST_F(Fishing, TheBackKeyLeavesThroughTheLoadingScreen) {
    game.advance(1.0);
    game.back();
    EXPECT_EQ(effects("Tap.mp3"), 1);
    game.advance(1.2);  // the fade, and the tap's own second
    // (the loading screen then goes on to the home menu)
    const auto& seen = game.sceneHistory();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Loading_Screen"), seen.end());
    EXPECT_EQ(game.audio().liveEffectCount(), 0);
}

}  // namespace
