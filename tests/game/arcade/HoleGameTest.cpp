// Whack-a-dinosaur: dinosaurs popping from the holes, hits and misses, bombs
// and clocks, the score never below 0, and the pop-ups' mended faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArcadeSupport.h"
#include "arcade/Hole_Game_View.h"
#include "platform/actions/Actions.h"
#include "platform/core/Log.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"

using namespace platform;
using arcadetest::centre;
using arcadetest::Knob;
using arcadetest::text;

namespace {

constexpr Vec2 kHoles[10] = {{253, 300}, {522, 300}, {765, 300}, {125, 170}, {380, 170},
                             {630, 170}, {885, 170}, {267, 40},  {525, 40},  {780, 40}};

class Whack : public arcadetest::ArcadeScene {
protected:
    // The scene with every chain held still, so that the test pops them.
    Hole_Game_View* startQuiet() {
        view = open<Hole_Game_View>(&Hole_Game_View::createScene);
        for (int k = 1; k <= 10; ++k) {
            view->pad(k)->stopAllActions();
            view->pad(k)->setOpacity(255);
            view->pad(k)->setTag(-1);
            view->bomb(k)->stopAllActions();
        }
        view->clock()->stopAllActions();
        view->clock()->setVisible(false);
        for (int n = 1; n <= 6; ++n) {
            view->dinosaur(n)->stopAllActions();
            view->dinosaur(n)->setVisible(false);
        }
        return view;
    }
    // The holes chain n holds (pad not free, tagged n).
    std::vector<int> heldBy(int n) const {
        std::vector<int> out;
        for (int k = 1; k <= 10; ++k)
            if (view->pad(k)->getOpacity() != 255 && view->pad(k)->getTag() == n) out.push_back(k);
        return out;
    }
    int busyHoles() const {
        int busy = 0;
        for (int k = 1; k <= 10; ++k) busy += view->pad(k)->getOpacity() != 255;
        return busy;
    }
    // Chain n pops once; the hole it took (0 when none).
    int pop(int n) {
        view->CharJump(n);
        std::vector<int> held = heldBy(n);
        return held.empty() ? 0 : held.front();
    }
    void hit(int k) { game.tap(view->pad(k)->getPosition()); }
    int labels(const std::string& s) const {
        int n = 0;
        for (Label* l : game.findAll<Label>()) n += l->getString() == s;
        return n;
    }

    Hole_Game_View* view = nullptr;
};

TEST_F(Whack, TheTenHolesAndTheirPads) {
    startQuiet();
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(view->pad(k)->getPosition(), kHoles[k - 1] + Vec2(0, 95));
        EXPECT_EQ(view->pad(k)->getLocalZOrder(), -1);
        EXPECT_EQ(view->pad(k)->getScaleX(), 2.3f);
        EXPECT_EQ(view->pad(k)->getScaleY(), 3);
    }
    EXPECT_EQ(view->hammer()->getPosition(), Vec2(980, 460));
    EXPECT_EQ(view->dinosaur(6)->getScaleX(), 0.85f);
}

// The six chains start 0, 0.5 to 1, 2 to 4 and 3.5 to 5.5 s after set-up;
// with every draw 0 they start at the earliest and pop their dinosaurs.
TEST_F(Whack, SixChainsPopTheirDinosaursFromTheHoles) {
    Knob knob(0);
    view = open<Hole_Game_View>(&Hole_Game_View::createScene);
    struct At {
        double seconds;
        int busy;
    } times[] = {{0.45, 1}, {0.55, 2}, {2.05, 4}, {3.55, 6}};
    double now = 1.0 / 60;
    for (const At& t : times) {
        game.advance(t.seconds - now);
        now = t.seconds;
        EXPECT_EQ(busyHoles(), t.busy) << "at " << t.seconds << " s";
    }
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(heldBy(n).size(), 1u) << "chain " << n;
}

TEST_F(Whack, NeverMoreThanSixHolesBusy) {
    view = open<Hole_Game_View>(&Hole_Game_View::createScene);
    view->addScore(40);  // bombs too
    int most = 0;
    for (int f = 0; f < 60 * 30; ++f) {
        game.step();
        most = std::max(most, busyHoles());
        if (f % 7 == 0) hit(1 + f % 10);
    }
    EXPECT_LE(most, 6);
    EXPECT_GE(most, 5);
}

TEST_F(Whack, HitsAndMisses) {
    Knob knob(0);  // dinosaurs only; d = 0.1 s
    struct Case {
        const char* what;
        double after;  // seconds after the pop-up
        bool onPad;
        const char* score;
    } cases[] = {
        {"while its hole is still busy", 0.1, true, "00"},
        {"while it is up", 0.5, true, "20"},
        {"after it has sunk, before the hole frees", 2.3, true, "20"},
        {"outside every pad", 0.5, false, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startQuiet();
        const int k = pop(1);
        ASSERT_NE(k, 0);
        game.advance(c.after);
        const int taps = played("Hole_tap.mp3");
        if (c.onPad) hit(k);
        else game.tap(1000, 700);
        EXPECT_EQ(text(view->scoreLabel()), c.score);
        const bool scored = std::string(c.score) == "20";
        EXPECT_EQ(played("Hole_tap.mp3") - taps, scored ? 1 : 0);
        if (!scored) continue;
        EXPECT_EQ(labels("+20"), 1);
        EXPECT_EQ(view->pad(k)->getOpacity(), 180);
        auto* tap = view->dinosaur(1)->getCurrent(1);
        ASSERT_NE(tap, nullptr);
        EXPECT_EQ(tap->getAnimation()->name(), "Tap");
        // The hole cools down 1.53 s and chain 1 pops again.
        game.advance(1.53);
        EXPECT_EQ(heldBy(1).size(), 1u);
    }
}

TEST_F(Whack, WhatPopsUpByTheDrawAndTheScore) {
    struct Case {
        int score;
        uint32_t draw;
        const char* pops;     // "dinosaur", "bomb" or "clock"
        uint8_t at0, at15;    // the pad at once and 0.25 s later
    } cases[] = {
        {0, 0, "dinosaur", 180, 170},
        {0, 1, "clock", 180, 172},  // odd, and no bomb below 20: the clock
        {0, 2, "dinosaur", 180, 170},
        {20, 1, "bomb", 180, 171},  // timing A
        {20, 2, "bomb", 171, 171},  // timing B: hittable at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "score " << c.score << ", draw " << c.draw);
        startQuiet();
        view->addScore(c.score);
        Knob knob(c.draw);
        const int k = pop(1);
        ASSERT_NE(k, 0);
        EXPECT_EQ(view->pad(k)->getOpacity(), c.at0);
        game.advance(0.25);
        EXPECT_EQ(view->pad(k)->getOpacity(), c.at15);
        const std::string pops = c.pops;
        EXPECT_EQ(view->bomb(k)->isVisible() && view->bomb(k)->getScaleX() == 1, pops == "bomb");
        EXPECT_EQ(view->clock()->isVisible(), pops == "clock");
        EXPECT_EQ(view->dinosaur(1)->isVisible(), pops == "dinosaur");
    }
}

TEST_F(Whack, OnlyOneClockIsEverUp) {
    startQuiet();
    Knob knob(1);
    const int first = pop(1);
    ASSERT_TRUE(view->clock()->getNumberOfRunningActions() > 0);
    const int second = pop(2);
    ASSERT_NE(second, 0);
    EXPECT_NE(second, first);
    game.advance(0.5);
    EXPECT_EQ(view->pad(second)->getOpacity(), 170) << "a dinosaur in place of a second clock";
    EXPECT_TRUE(view->dinosaur(2)->isVisible());
}

TEST_F(Whack, AClockAddsFiveSeconds) {
    startQuiet();
    Knob knob(1);
    const int k = pop(1);
    game.advance(0.2);
    hit(k);
    EXPECT_EQ(view->time(), 95);
    EXPECT_EQ(text(view->timerLabel()), "95");
    EXPECT_EQ(played("stamp.mp3"), 1);
    EXPECT_EQ(played("Hammer_Ston.mp3"), 1);
    EXPECT_EQ(view->pad(k)->getOpacity(), 180);
}

TEST_F(Whack, ABombCostsTwentyAndTheScoreStaysAtZero) {
    startQuiet();
    view->addScore(20);
    Knob knob(1);  // bombs, timing A
    const int a = pop(1), b = pop(2);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    game.advance(0.25);
    hit(a);
    EXPECT_EQ(view->score(), 0);
    EXPECT_EQ(text(view->scoreLabel()), "0");
    EXPECT_EQ(labels("-20"), 1);
    hit(b);  // the second bomb rose while the score was 20
    EXPECT_EQ(view->score(), 0);
    EXPECT_EQ(labels("-20"), 1) << "no \"-20\" at 0";
    EXPECT_EQ(played("boom.mp3"), 2);
    // And no bomb is chosen again below 20.
    game.advance(1.0);
    view->clock()->stopAllActions();
    view->clock()->runAction(DelayTime::create(10));  // a clock busy elsewhere
    const int c = pop(3);
    ASSERT_NE(c, 0);
    game.advance(0.25);
    EXPECT_EQ(view->pad(c)->getOpacity(), 170);
}

// The fault: after a hit the dinosaur's sink (1.33 s, 0.4 s down, hidden)
// outlasts its hole's cool-down (1.53 s), so its next pop-up, 0.1 s after,
// was hidden and pulled down halfway up by the old sink.
TEST_F(Whack, APopUpIsNotHiddenByTheLastOnesSink) {
    startQuiet();
    Knob knob(0);
    const int k = pop(1);
    game.advance(0.5);
    hit(k);
    game.advance(1.53);  // the hole frees and chain 1 pops again at once
    ASSERT_EQ(heldBy(1).size(), 1u);
    const int next = heldBy(1).front();
    game.advance(0.1 + 0.3 + 0.05);
    EXPECT_TRUE(view->dinosaur(1)->isVisible());
    EXPECT_NEAR(view->dinosaur(1)->getPositionY(), kHoles[next - 1].y, 0.01);
    EXPECT_NEAR(view->dinosaur(1)->getPositionX(), kHoles[next - 1].x, 0.01);
}

// The fault: a bomb or clock swing turns by +25° and -25° from where the
// hammer stands, so one cut short left its tilt on every later swing.
TEST_F(Whack, TheHammerStandsUprightAfterASwingCutShort) {
    startQuiet();
    view->addScore(40);
    Knob knob(1);
    const int a = pop(1), b = pop(2);
    game.advance(0.25);
    hit(a);
    game.step();  // the first swing is under way
    hit(b);
    game.advance(1.0);
    EXPECT_NEAR(view->hammer()->getRotation(), 0, 1e-3);
    EXPECT_EQ(view->hammer()->getPosition(), Vec2(980, 460));
}

// The fault: the holes' list was read at its first place even when empty.
TEST_F(Whack, AChainWithNoFreeHoleSkipsItsTurn) {
    startQuiet();
    for (int k = 1; k <= 10; ++k) view->pad(k)->setOpacity(180);
    LogCapture log;
    view->CharJump(1);
    EXPECT_TRUE(log.contains("no hole is free"));
    game.advance(0.5);
    EXPECT_FALSE(view->dinosaur(1)->isVisible());
    EXPECT_EQ(view->clock()->getNumberOfRunningActions(), 0u);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(view->pad(k)->getTag(), -1);
}

TEST_F(Whack, NoPopUpsOnceTheTimeIsOut) {
    startQuiet();
    view->addTime(-90);
    EXPECT_EQ(pop(1), 0);
}

}  // namespace
