// The arcade shell, once for every game that stands on it: the HUD, the
// how-to card, the countdown, the pause panel, the end panel with the best
// score, replay and level, and the back key. Each row is one game's column.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ArcadeSupport.h"
#include "arcade/Hole_Game_View.h"
#include "arcade/Tree_Jump.h"
#include "arcade/Water_Jump.h"
#include "frame/Setting_panel.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/transitions/TransitionScene.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;
using arcadetest::centre;
using arcadetest::text;

namespace {

// Runs the same tests over three arcade games, with what differs between them held in one table
// row each. A test opens the game's scene with start(), which sets the shell pointer the other
// steps rely on, then taps buttons, calls the shell directly or lets frames pass. Time is counted
// in frames of a sixtieth of a second, and a tap itself takes two of them, so the expected frame
// counts allow for the taps. Results are read from labels, positions and opacities, and from the
// sounds, store writes and scene names the fixture can report.
struct Game {
    const char* name;
    Scene* (*make)();
    int panelZ;
    bool levelDoneShown;
    int hintZ;
    // The card fades out where it stands (else it slides off), and the first
    // tick comes this many frames after the tap (0.4 s of fade, then 1 s).
    bool cardFades;
    int firstTickAfterCard;
    // The HUD (the pause button's own height is the 64-point stand-in's).
    Vec2 pause, score, timer;
    // A null second entry means that the step has one sound to check.
    std::array<const char*, 2> cardSounds, pauseSounds, playSounds;
    // The labels after a clock at 2 s and after a score of 5.
    const char* clockAtTwo;
    const char* scoreFive;
    // Whether a tap on the pause button still gets through while the end overlay fades in.
    bool pausesWhileEnding;
    // Null for a game with no sound of its own when the time runs out.
    const char* timeUpSound;
    const char* bestKey;
    bool backStopsTracks;
};

// The rows are filled by position, so a field added to Game needs its value at the same place in
// each row.
const Game kGames[] = {
    {"Hole_Game_View", &Hole_Game_View::createScene, 20, false, 10, false, 60, {969, 638}, {819, 718}, {609, 718},
     {"Enter_Hit.mp3", "Tap.mp3"}, {"Tap.mp3", nullptr}, {"Tap.mp3", nullptr}, "7", "5", false, nullptr,
     "Hole_Best", true},
    // Leaf jumping's busy lock holds 0.25 s at the end, longer than the end
    // overlay's 0.2 s fade: no tap, the pause button's included, gets through.
    {"Water_Jump", &Water_Jump::createScene, 25, false, 9, false, 60, {969, 654}, {909, 718}, {699, 718},
     {"Enter_jumping.mp3", "Tap.mp3"}, {"effect_pop_1.mp3", "Tap.mp3"}, {"Tap.mp3", "Pop_Close.mp3"}, "07", "05",
     false, "Completed.mp3", "Water_Best", false},
    // Tree jumping leaves the overlay's level-done button; its card fades out
    // in 0.4 s and the countdown starts when the fade ends.
    {"Tree_Jump", &Tree_Jump::createScene, 25, true, 20, true, 24 + 60, {969, 654}, {909, 718}, {699, 718},
     {"Pop_Close.mp3", nullptr}, {"effect_pop_1.mp3", "Tap.mp3"}, {"Tap.mp3", "Pop_Close.mp3"}, "07", "05", true,
     nullptr, "TreeJump_Best", false},
};

// gtest finds this by argument lookup and prints the game's name for a parameter instead of its
// raw bytes.
void PrintTo(const Game& g, std::ostream* os) { *os << g.name; }

class Shell : public arcadetest::ArcadeScene, public ::testing::WithParamInterface<Game> {
protected:
    // A hint of 1 opens the scene with the how-to card up and the clock held; with 0 there is no
    // card and the clock runs at once. Tests that loop over cases call this once per case, and
    // shell then points at the newest scene.
    ArcadeShell* start(uint8_t hint = 0) {
        shell = open<ArcadeShell>(GetParam().make, hint);
        return shell;
    }
    void expectSounds(const std::array<const char*, 2>& sounds) {
        for (const char* s : sounds)
            if (s) {
                // Expects exactly one play, so this suits a sound that nothing earlier in the test
                // has played.
                EXPECT_EQ(played(s), 1) << s;
            }
    }
    // Frames until the timer label next changes (at most two seconds).
    int framesToTick() {
        const std::string now = text(shell->timerLabel());
        int frames = 0;
        // The frame that changes the text is counted too. A clock that stands still ends the loop
        // at 120 instead of hanging the test.
        while (text(shell->timerLabel()) == now && frames < 120) {
            game.step();
            ++frames;
        }
        return frames;
    }
    bool paused() const { return Director::getInstance()->isPaused(); }
    // Ends the round and lets the end panel come in.
    void endRound() {
        shell->View_Complete();
        // Twice the 0.2 s the end overlay needs to fade in, so the panel is in place and can be
        // tapped.
        game.advance(0.4);
    }
    std::string running() const { return game.sceneName(); }

    ArcadeShell* shell = nullptr;
};

TEST_P(Shell, TheHudAtSetUp) {
    ASSERT_NE(start(), nullptr);
    const Game& g = GetParam();
    EXPECT_EQ(text(shell->timerLabel()), "90");
    EXPECT_EQ(text(shell->scoreLabel()), "00");
    EXPECT_EQ(shell->time(), 90);
    EXPECT_EQ(shell->score(), 0);
    EXPECT_EQ(shell->pauseButton()->getPosition(), g.pause);
    EXPECT_EQ(shell->scoreFrame()->getPosition(), g.score);
    EXPECT_EQ(shell->timerFrame()->getPosition(), g.timer);
    EXPECT_EQ(shell->timerLabel()->getTTFConfig().fontSize, 45);
    EXPECT_EQ(shell->bestLabel()->getTTFConfig().fontSize, 60);
    ASSERT_NE(shell->panel(), nullptr);
    EXPECT_EQ(shell->panel()->getLocalZOrder(), g.panelZ);
    EXPECT_EQ(shell->panel()->levelDoneItem->isVisible(), g.levelDoneShown);
    // No card without HintSet.
    EXPECT_FALSE(shell->hintCard()->isVisible());
    EXPECT_EQ(shell->hintCard()->getOpacity(), 0);
    EXPECT_EQ(shell->pauseOverlay()->getOpacity(), 0);
    EXPECT_EQ(shell->endOverlay()->getOpacity(), 0);
}

TEST_P(Shell, TheCountdownTicksOnceASecondToTheEndPanel) {
    start();
    // One frame less than the full second of the later ticks, since one frame has gone by when
    // start() returns.
    EXPECT_EQ(framesToTick(), 59) << "the first tick 1 s after set-up";
    EXPECT_EQ(text(shell->timerLabel()), "89");
    EXPECT_EQ(framesToTick(), 60);
    EXPECT_EQ(text(shell->timerLabel()), "88");
    game.advance(77);  // at 11 now
    // These three values cross from two digits to one, where the leading zero has to appear.
    struct Tick {
        const char* shows;
    } ticks[] = {{"11"}, {"10"}, {"09"}};
    EXPECT_EQ(text(shell->timerLabel()), ticks[0].shows);
    for (size_t i = 1; i < std::size(ticks); ++i) {
        EXPECT_EQ(framesToTick(), 60);
        EXPECT_EQ(text(shell->timerLabel()), ticks[i].shows);
    }
    // From 09, nine seconds less one frame are 539 frames: eight ticks have passed and the ninth
    // is due on the next frame, which shows the end coming neither early nor late.
    game.advance(9.0 - 1.0 / 60);
    EXPECT_EQ(text(shell->timerLabel()), "01");
    EXPECT_EQ(shell->endOverlay()->getOpacity(), 0);
    game.step();
    EXPECT_EQ(text(shell->timerLabel()), "00");
    // The round ends on the very frame that shows 00, not a tick later.
    EXPECT_TRUE(shell->roundEnded());
    EXPECT_EQ(played("effect_pop_1.mp3"), 1);
    if (GetParam().timeUpSound) {
        EXPECT_EQ(played(GetParam().timeUpSound), 1);
    }
    game.advance(0.2);
    EXPECT_EQ(shell->endOverlay()->getOpacity(), 255);
    // Three more seconds would give three more ticks if the countdown were still scheduled.
    game.advance(3);
    EXPECT_EQ(text(shell->timerLabel()), "00") << "the countdown stopped at 0";
}

TEST_P(Shell, TheHowToCardHoldsTheCountdownUntilItIsTapped) {
    const Game& g = GetParam();
    start(1);
    // Setting up the scene uses the flag up, which is why a replay comes without the card.
    EXPECT_EQ(HintSet, 0);
    EXPECT_TRUE(shell->hintCard()->isVisible());
    EXPECT_EQ(shell->hintCard()->getOpacity(), 255);
    EXPECT_EQ(shell->hintCard()->getLocalZOrder(), g.hintZ);
    // Long enough for three ticks, had the card not held the clock.
    game.advance(3);
    EXPECT_EQ(text(shell->timerLabel()), "90");

    tapOn(shell->hintCard());
    expectSounds(g.cardSounds);
    if (!g.cardFades) {
        EXPECT_EQ(shell->hintCard()->getOpacity(), 254);
    }
    // While it goes every touch is refused: the pause button does nothing.
    tapOn(shell->pauseButton());
    EXPECT_FALSE(paused());
    game.advance(0.4);
    if (g.cardFades) {
        EXPECT_EQ(shell->hintCard()->getOpacity(), 0);
        // Asserted, because the next lines index the first child.
        ASSERT_EQ(shell->hintCard()->getChildrenCount(), 1u);
        EXPECT_EQ(shell->hintCard()->getChildren()[0]->getOpacity(), 0) << "the picture fades with the card";
        EXPECT_EQ(shell->hintCard()->getChildren()[0]->getTag(), 5);
    } else {
        EXPECT_NEAR(shell->hintCard()->getPositionY(), -1300, 0.01);
    }
    // From the tap's frame on, less the two taps and the 0.4 s.
    EXPECT_EQ(framesToTick(), g.firstTickAfterCard - 2 - 2 - 24 + 1);
    // The wait just measured is 60 - 2 - 2 - 24 + 1 = 33 frames for the cards that slide off, and
    // 84 - 2 - 2 - 24 + 1 = 57 for the one that fades.
    EXPECT_EQ(text(shell->timerLabel()), "89");
}

TEST_P(Shell, PauseFreezesTheRoundAndPlayGoesOnWhereItStood) {
    start();
    // Stops in the middle of a second, so that a clock which started its second afresh after the
    // pause would be noticed.
    game.advance(0.5);
    tapOn(shell->pauseButton());
    expectSounds(GetParam().pauseSounds);
    ASSERT_TRUE(paused());
    EXPECT_EQ(shell->pauseOverlay()->getOpacity(), 255);
    // The panel is moved to the origin while it is up and parked at (-1500, -1500) again once play
    // goes on.
    EXPECT_EQ(shell->pauseLayer()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(shell->pauseLayer()->getScale(), 1);
    game.advance(5);
    EXPECT_EQ(text(shell->timerLabel()), "90");

    tapOn(shell->playButton());
    EXPECT_FALSE(paused());
    // The first play sound is Tap.mp3, which the pause has already played, so a count of one would
    // not fit it; the second is new here and can be counted.
    if (GetParam().playSounds[1]) {
        EXPECT_EQ(played(GetParam().playSounds[1]), 1);
    }
    // Half a second was left of the first second (the taps took two frames each).
    EXPECT_EQ(framesToTick(), 30 - 4 + 1);
    EXPECT_EQ(text(shell->timerLabel()), "89");
    EXPECT_EQ(shell->pauseOverlay()->getOpacity(), 0);
    EXPECT_EQ(shell->pauseLayer()->getPosition(), Vec2(-1500, -1500));
}

TEST_P(Shell, ThePausePanelsRestartAndLevelLeaveTheRound) {
    struct Case {
        const char* button;
        const char* firstScene;  // right after the transition
        const char* thenScene;   // a second later
        bool page;               // a page turn (else a fade through white)
    };
    // The cases keep pointers into this string, so it has to outlive them.
    const std::string me = GetParam().name;
    const Case cases[] = {
        {"Restart", me.c_str(), me.c_str(), true},
        {"Level", "Loading_Screen", "Level_Screen2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Opened with the card up, so that the missing card after the restart shows something.
        start(1);
        tapOn(shell->hintCard());
        // While the card goes, touches are refused; without this wait the pause tap would be lost.
        game.advance(0.4);
        tapOn(shell->pauseButton());
        ASSERT_TRUE(paused());
        // Kept for comparing addresses, as the restart has to build a new shell and not reset this
        // one.
        ArcadeShell* before = shell;
        tapOn(c.button == std::string("Restart") ? shell->restartButton() : shell->levelButton());
        EXPECT_FALSE(paused());
        // During a change of scene the transition is itself the running scene, so its type tells
        // which effect was chosen.
        Scene* turning = Director::getInstance()->getRunningScene();
        if (c.page) {
            EXPECT_NE(dynamic_cast<TransitionPageTurn*>(turning), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<TransitionFade*>(turning), nullptr);
        }
        // The length of the transition: 0.5 s for the page turn, 0.2 s for the fade. After it the
        // target scene is the running one.
        game.advance(c.page ? 0.5 : 0.2);
        EXPECT_EQ(running(), c.firstScene);
        game.advance(1.5);
        EXPECT_EQ(running(), c.thenScene);
        if (c.page) {
            auto* fresh = game.find<ArcadeShell>();
            ASSERT_NE(fresh, nullptr);
            EXPECT_NE(fresh, before);
            EXPECT_EQ(fresh->getOpacity(), 255);
            EXPECT_EQ(fresh->hintCard()->getOpacity(), 0) << "a replay shows no card";
            EXPECT_EQ(fresh->score(), 0);
        }
    }
}

TEST_P(Shell, ThePauseButtonWhileTheEndFadesIn) {
    start();
    shell->View_Complete();
    // Three frames into a fade of twelve, so the overlay is partly shown; the two asserts make
    // sure of that before the tap.
    game.step(3);
    ASSERT_GT(shell->endOverlay()->getOpacity(), 0);
    ASSERT_LT(shell->endOverlay()->getOpacity(), 255);
    tapOn(shell->pauseButton());
    EXPECT_EQ(paused(), GetParam().pausesWhileEnding);
}

TEST_P(Shell, TheEndPanelWritesTheBestScoreOnlyOnAStrictBeat) {
    struct Case {
        int stored;  // -1: never stored
        int score;
        const char* endScore;
        const char* best;
        bool writes;
    } cases[] = {
        {-1, 0, "00", "00", false},
        {0, 0, "00", "00", false},
        {40, 40, "40", "40", false},
        {20, 45, "45", "45", true},
        {150, 5, "05", "150", false},
    };
    const char* key = GetParam().bestKey;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", score " << c.score);
        KeyValueStore& store = KeyValueStore::instance();
        if (c.stored >= 0) {
            store.setIntegerForKey(key, c.stored);
            store.flush();
        }
        start();
        shell->addScore(c.score);
        // Counted after the stored value is set and the scene is open, so the difference holds
        // what the end of the round wrote.
        const size_t writes = game.storeWrites().size();
        endRound();
        EXPECT_EQ(text(shell->endScoreLabel()), c.endScore);
        EXPECT_EQ(text(shell->bestLabel()), c.best);
        // A score of 0 with nothing stored writes nothing, since 0 does not beat the 0 shown as
        // best, and an equal 40 does not beat 40. With 45 against 20 there is one write.
        EXPECT_EQ(game.storeWrites().size() - writes, c.writes ? 1u : 0u);
        store.reload();  // what the file holds: flushed at once
        // The default of -1 matches the row that was never stored, so this also shows that the key
        // is still absent.
        EXPECT_EQ(store.getIntegerForKey(key, -1), c.writes ? c.score : c.stored);
        EXPECT_EQ(shell->endLayer()->getPosition(), Vec2(0, 0));
        EXPECT_EQ(shell->endLayer()->getScale(), 1);
    }
}

TEST_P(Shell, ARoundEndsOnceHoweverManyEndsArriveInOneFrame) {
    start();
    shell->addScore(30);
    // Takes the clock from 90 to 1, so that the next tick is the one that reaches 0.
    shell->addTime(1 - 90);
    // The time runs out and the game ends the round in the same frame, twice.
    shell->View_Complete();
    // The countdown's own step, called by hand between two direct ends, so all three fall in one
    // frame.
    shell->SetTime();
    shell->View_Complete();
    EXPECT_EQ(played("effect_pop_1.mp3"), 1);
    EXPECT_EQ(game.storeWrites().size(), 1u);
    // A second end that got through would start another action beside the first on the layer or
    // the overlay.
    EXPECT_EQ(shell->endLayer()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(shell->endOverlay()->getNumberOfRunningActions(), 1u);
    // Gives a late second end the time to show itself as another sound.
    game.advance(2);
    EXPECT_EQ(played("effect_pop_1.mp3"), 1);
    EXPECT_EQ(text(shell->bestLabel()), "30");
}

TEST_P(Shell, ReplayAndLevelFromTheEndPanel) {
    struct Case {
        const char* button;
        const char* firstScene;
        const char* thenScene;
        // The length of the transition, which also tells the cases apart below: 0.5 is the page
        // turn of a replay, 0.2 the fade to the levels.
        double transition;
    };
    const std::string me = GetParam().name;
    const Case cases[] = {
        {"replay", me.c_str(), me.c_str(), 0.5},
        {"level", "Loading_Screen", "Level_Screen2", 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        start(1);
        // Ends the round with the card still up; the end panel's buttons have to work all the
        // same.
        endRound();
        // Taken as a starting count, so that the check covers the one sound of the button.
        const int taps = played("Tap.mp3");
        tapOn(c.button == std::string("replay") ? shell->replayButton() : shell->endLevelButton());
        EXPECT_EQ(played("Tap.mp3"), taps + 1);
        Scene* turning = Director::getInstance()->getRunningScene();
        if (c.transition == 0.5) {
            EXPECT_NE(dynamic_cast<TransitionPageTurn*>(turning), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<TransitionFade*>(turning), nullptr);
        }
        game.advance(c.transition);
        EXPECT_EQ(running(), c.firstScene);
        game.advance(1.5);
        EXPECT_EQ(running(), c.thenScene);
        if (c.transition == 0.5) {
            // The round was opened with the card, yet the replay has none.
            EXPECT_EQ(game.find<ArcadeShell>()->hintCard()->getOpacity(), 0);
        }
    }
}

TEST_P(Shell, TheBackKeyLeavesEvenWhilePaused) {
    start();
    tapOn(shell->pauseButton());
    ASSERT_TRUE(paused());
    const int taps = played("Tap.mp3");
    // The key has to undo the pause as well as leave, or the next scene would start with the
    // director paused.
    game.back();
    EXPECT_FALSE(paused());
    EXPECT_EQ(played("Tap.mp3"), taps + 1);
    // Where the row says no, the key must not send a stop for all tracks at all.
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::TracksStopAll), GetParam().backStopsTracks ? 1 : 0);
    game.advance(0.2);
    EXPECT_EQ(running(), "Loading_Screen");
    game.advance(1.5);
    EXPECT_EQ(running(), "Level_Screen2");
}

TEST_P(Shell, ClocksAndScoresAsTheHudWritesThem) {
    start();
    // Goes to 96 first, so the next 5 seconds carry the clock past 99 to three digits.
    shell->addTime(96 - 90);
    shell->addTime(5);
    EXPECT_EQ(text(shell->timerLabel()), "101");
    shell->addTime(2 - 101);
    shell->addTime(5);
    // The clock stood at 2 and gained 5. One game writes the 7 without a leading zero here, the
    // other two write 07.
    EXPECT_EQ(text(shell->timerLabel()), GetParam().clockAtTwo);
    // A tick writes the label with two digits in each game, whatever the added time wrote.
    framesToTick();
    EXPECT_EQ(text(shell->timerLabel()), "06");

    shell->addScore(5);
    EXPECT_EQ(text(shell->scoreLabel()), GetParam().scoreFive);
    // 5 - 20 would be -15, and the score stops at 0.
    shell->addScore(-20);
    EXPECT_EQ(shell->score(), 0) << "never below 0";
    // Adding 125 gives 125 only if the score itself was held at 0; from a hidden -15 it would be
    // 110.
    shell->addScore(125);
    EXPECT_EQ(text(shell->scoreLabel()), "125");
}

// The game's name becomes the end of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryGame, Shell, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& info) { return std::string(info.param.name); });

}  // namespace
