// The memory game through the harness on the fixed clock: the deal of each
// round's cards in pairs on their laid-out places, two cards a try, a match
// staying open, a wrong pair closing, taps refused while two cards turn, the
// next round two cards more under a white fade, the level-done button once
// after the 14-card round, the how-to card only when asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/Loading_Screen.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/Memory_View.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/harness/SceneState.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

// The card and its cover are drawn 150 x 180 here, so a step of w + 10 is 160.
constexpr float kW = 150, kH = 180;

struct Round {
    int cards;
    float scale;
    std::vector<Vec2> places;  // the laid-out places, in any order
};

// Two rows of N/2 from the row's start by the step, at y 550 and 550 - h - 10.
Round twoRows(int cards, float x0, float step, float scale) {
    Round r{cards, scale, {}};
    for (float y : {550.0f, 360.0f})
        for (int i = 0; i < cards / 2; ++i) r.places.push_back({x0 + static_cast<float>(i) * step, y});
    return r;
}

Round fourteen() {
    Round r{14, 0.8f, {}};
    for (int i = 0; i < 4; ++i) r.places.push_back({300 + 135.0f * static_cast<float>(i), 630});  // w - 15
    for (int i = 0; i < 6; ++i) r.places.push_back({85 + 130.0f * static_cast<float>(i), 465});   // w - 20, 645 - h
    for (int i = 0; i < 4; ++i) r.places.push_back({300 + 135.0f * static_cast<float>(i), 300});  // 660 - 2h
    return r;
}

const Round kRounds[] = {
    twoRows(4, 400, 160, 1.0f),  twoRows(6, 305, 160, 1.0f), twoRows(8, 190, 160, 1.0f),
    twoRows(10, 140, 150, 0.9f), twoRows(12, 95, 125, 0.8f), fourteen(),
};

std::string textureName(const Sprite* s) { return TextureCache::instance().keyOf(s->getTexture()); }

class MemoryGame : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* card : {"Memory_Card_Back.png", "Memory_Card_Front.png"})
            Image::declareSolid(card, static_cast<int>(kW), static_cast<int>(kH), 200, 180, 120, 255);
    }
    void start(int cards, uint8_t hint = 0) {
        Memory_Cnt = cards;
        HintSet = hint;
        game.runScene(Memory_View::createScene());
        game.step();
        view = game.find<Memory_View>();
        ASSERT_NE(view, nullptr);
    }
    bool locked() const { return view->background()->getNumberOfRunningActions() > 0; }
    // Frames until the scene takes taps again (at most `most`).
    int waitUnlocked(int most = 600) {
        int n = 0;
        for (; locked() && n < most; ++n) game.step();
        return n;
    }
    void tapCard(int k) { game.tap(view->card(k)->getPosition()); }
    bool faceUp(int k) const { return view->cover(k)->getScaleY() == 0.0f; }
    bool faceDown(int k) const { return view->cover(k)->getScaleY() == 1.0f && view->cover(k)->isVisible(); }
    int taps() const { return game.audio().effectsPlayed("Memmory_Tap.mp3"); }
    // The time of the latest `file` effect, or -1.
    double playedAt(const std::string& file) const {
        double t = -1;
        for (const AudioEvent& e : game.audio().events())
            if (e.kind == AudioEvent::Kind::Effect && e.file == file) t = e.time;
        return t;
    }

    Harness game;
    Memory_View* view = nullptr;
};

class MemoryRound : public MemoryGame, public ::testing::WithParamInterface<Round> {};

TEST_P(MemoryRound, DealsEveryPairOnItsLaidOutPlace) {
    const Round& r = GetParam();
    start(r.cards);
    ASSERT_EQ(view->cardCount(), r.cards);
    EXPECT_FLOAT_EQ(view->cardScale(), r.scale);
    EXPECT_EQ(view->card(r.cards + 1), nullptr);

    std::vector<int> pictures;
    std::vector<Vec2> homes;
    for (int k = 1; k <= r.cards; ++k) {
        SCOPED_TRACE(k);
        const int pair = (k + 1) / 2;
        EXPECT_EQ(view->card(k)->getTag(), (k % 2 ? 200 : 100) + pair);
        EXPECT_EQ(view->card(k)->getOpacity(), 255);
        EXPECT_EQ(view->card(k)->getScaleX(), 0.0f);  // grows during the deal
        EXPECT_EQ(view->card(k)->getPosition(), view->cardHome(k));
        homes.push_back(view->cardHome(k));
        const int picture = view->imageOrder(pair);
        EXPECT_EQ(textureName(view->picture(k)), "Memory_Img" + std::to_string(picture) + ".png");
        if (k % 2) pictures.push_back(picture);
    }
    // N/2 different pictures of the ten, each on the two cards of its pair.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::unique(pictures.begin(), pictures.end()), pictures.end());
    EXPECT_GE(pictures.front(), 1);
    EXPECT_LE(pictures.back(), 10);
    // Every laid-out place holds exactly one card.
    auto order = [](const Vec2& a, const Vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::vector<Vec2> expected = r.places;
    std::sort(homes.begin(), homes.end(), order);
    std::sort(expected.begin(), expected.end(), order);
    EXPECT_EQ(homes, expected);

    // The deal locks the scene for 1 s from its first frame; a tap during
    // it turns nothing.
    game.advance(0.5);
    tapCard(1);
    EXPECT_EQ(taps(), 0);
    EXPECT_EQ(waitUnlocked(), 60 - 1 - 30 - 2);
    for (int k = 1; k <= r.cards; ++k) {
        EXPECT_FLOAT_EQ(view->card(k)->getScaleX(), r.scale);
        EXPECT_TRUE(faceDown(k)) << k;
    }
}

TEST_P(MemoryRound, PlaysThroughToTheNextRoundOrTheLevelDoneButton) {
    const Round& r = GetParam();
    start(r.cards);
    waitUnlocked();
    for (int n = 1; n <= r.cards / 2; ++n) {
        SCOPED_TRACE(n);
        tapCard(2 * n);
        EXPECT_EQ(view->firstCard(), 2 * n);
        tapCard(2 * n - 1);
        EXPECT_EQ(view->secondCard(), 2 * n - 1);
        game.advance(0.5);
        EXPECT_EQ(view->pairsFound(), n);
        EXPECT_EQ(view->firstCard(), 0);
        EXPECT_TRUE(faceUp(2 * n) && faceUp(2 * n - 1));
        EXPECT_EQ(view->card(2 * n)->getOpacity(), 254);
        if (n < r.cards / 2) {
            EXPECT_EQ(waitUnlocked(), 0);
        }
    }
    EXPECT_EQ(game.audio().effectsPlayed("Memmory_Right.mp3"), r.cards / 2);
    EXPECT_EQ(game.audio().effectsPlayed("Memmory_Wrong.mp3"), 0);

    if (r.cards < 14) {
        EXPECT_EQ(Memory_Cnt, r.cards + 2);
        EXPECT_EQ(view->background()->getOpacity(), 254);
        game.advance(2.5);  // 3.0 s after the last card turned
        ASSERT_TRUE(Director::getInstance()->isInTransition());
        game.advance(0.4);
        auto* next = game.find<Memory_View>();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, view);
        EXPECT_EQ(next->cardCount(), r.cards + 2);
        EXPECT_FALSE(game.find<Setting_panel>()->levelDoneItem->isEnabled());
    } else {
        // The 14th card is the second of the seventh pair, and it played.
        EXPECT_EQ(view->card(14)->getTag(), 107);
        Setting_panel* panel = view->panel();
        EXPECT_TRUE(panel->levelDoneItem->isEnabled());
        EXPECT_GT(panel->levelDoneItem->getNumberOfRunningActions(), 0);
        game.advance(6.0);
        EXPECT_EQ(game.find<Memory_View>(), view);  // no further round
        EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);
        EXPECT_EQ(Memory_Cnt, 14);
        tapCard(1);
        EXPECT_EQ(taps(), 14);  // every card is open: the tap turns nothing
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, MemoryRound, ::testing::ValuesIn(kRounds),
                         [](const auto& info) { return std::to_string(info.param.cards) + "Cards"; });

TEST_F(MemoryGame, AWrongPairClosesAgainAndTapsWaitWhileTwoCardsTurn) {
    start(6);
    waitUnlocked();
    tapCard(1);
    tapCard(1);  // the same card again: it is turned already
    EXPECT_EQ(taps(), 1);
    EXPECT_EQ(view->secondCard(), 0);

    tapCard(3);  // pair 2: wrong
    EXPECT_EQ(taps(), 2);
    tapCard(5);  // a third card within the 0.5 s: ignored
    EXPECT_EQ(taps(), 2);
    EXPECT_EQ(view->card(5)->getOpacity(), 255);
    game.step(28);  // 0.5 s after the second card: the check
    EXPECT_EQ(game.audio().effectsPlayed("Memmory_Wrong.mp3"), 1);
    EXPECT_EQ(view->card(1)->getOpacity(), 255);
    EXPECT_EQ(view->card(3)->getOpacity(), 255);
    EXPECT_EQ(view->firstCard() + view->secondCard(), 0);
    // 0.7 s locked while the covers wait 0.2 s and close in 0.5 s.
    tapCard(5);
    EXPECT_EQ(taps(), 2);
    EXPECT_EQ(waitUnlocked(), 42 - 2);
    EXPECT_TRUE(faceDown(1) && faceDown(3));
    // Tried again: a card of the wrong pair with its partner matches.
    tapCard(1);
    tapCard(2);
    game.advance(0.5);
    EXPECT_EQ(view->pairsFound(), 1);
    EXPECT_EQ(game.audio().effectsPlayed("Memmory_Right.mp3"), 1);
}

// From the tap that turns the last card: Check at 0.5 s, the burst and its
// sound at 1.5 s, the next round's fade at 3.0 s; the pair's bursts differ
// by 30 points.
TEST_F(MemoryGame, AClearedRoundFollowsItsTimeline) {
    start(4);
    waitUnlocked();
    tapCard(1);
    tapCard(2);
    game.advance(0.6);
    tapCard(3);
    game.touchDown(view->card(4)->getPosition());
    game.touchUp(view->card(4)->getPosition());
    const double turned = game.time();
    std::vector<ParticleSystem*> before = game.findAll<ParticleSystem>();
    game.step(30);
    EXPECT_NEAR(playedAt("Memmory_Right.mp3") - turned, 0.5, 1e-6);
    std::vector<ParticleSystem*> bursts;
    for (ParticleSystem* p : game.findAll<ParticleSystem>())
        if (std::find(before.begin(), before.end(), p) == before.end()) bursts.push_back(p);
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0]->getPosition(), view->card(4)->getPosition() + Vec2(0, 30));
    EXPECT_EQ(bursts[1]->getPosition(), view->card(3)->getPosition());
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 5);
    EXPECT_EQ(Memory_Cnt, 6);

    game.step(60);
    EXPECT_NEAR(playedAt("Complete.mp3") - turned, 1.5, 1e-6);
    game.step(89);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    game.step(1);
    EXPECT_TRUE(Director::getInstance()->isInTransition());  // 3.0 s
    EXPECT_NEAR(game.time() - turned, 3.0, 1e-6);
}

// The how-to card shows only when HintSet is 1, and HintSet is 0 after
// every set-up. A card not shown never catches a touch.
TEST_F(MemoryGame, TheHowToCardOnlyWhenAskedFor) {
    struct Case {
        uint8_t hintSet;
        bool shown;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hintSet));
        game.audio().clear();
        start(4, c.hintSet);
        EXPECT_EQ(HintSet, 0);
        const HintCard& hint = view->hintCard();
        EXPECT_EQ(hint.sprite()->isVisible(), c.shown);
        EXPECT_EQ(hint.sprite()->getOpacity(), c.shown ? 255 : 0);
        EXPECT_EQ(hint.sprite()->getLocalZOrder(), 10);
        EXPECT_EQ(textureName(hint.picture()), "Min_Hint_Pop_6.png");
        waitUnlocked();
        // The window centre lies on the card at (560, 360).
        int atCentre = 0;
        for (int k = 1; k <= 4; ++k)
            if (view->cardHome(k) == Vec2(560, 360)) atCentre = k;
        ASSERT_NE(atCentre, 0);
        game.tap(512, 384);
        if (c.shown) {
            EXPECT_EQ(game.audio().effectsPlayed("Enter_memory.mp3"), 1);
            EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);
            EXPECT_EQ(taps(), 0);
            tapCard(atCentre == 1 ? 2 : 1);  // refused while the card flies off
            EXPECT_EQ(taps(), 0);
            game.advance(0.32);
            EXPECT_EQ(hint.sprite()->getPosition(), Vec2(512, -1300));
            tapCard(atCentre);
            EXPECT_EQ(taps(), 1);
        } else {
            EXPECT_EQ(game.audio().effectsPlayed("Enter_memory.mp3"), 0);
            EXPECT_EQ(taps(), 1);
            EXPECT_EQ(view->firstCard(), atCentre);
        }
    }
}

TEST_F(MemoryGame, ACountThatNamesNoRoundDealsFourCards) {
    for (int count : {0, 5, 16}) {
        SCOPED_TRACE(count);
        start(count);
        EXPECT_EQ(view->cardCount(), 4);
        EXPECT_EQ(Memory_Cnt, 4);
        EXPECT_TRUE(game.log().contains("Memory_Cnt " + std::to_string(count) + " is no round of cards"));
    }
}

// A cancelled touch is no tap; the back key leaves from any state and the
// count stays.
TEST_F(MemoryGame, ACancelTurnsNothingAndTheBackKeyLeavesKeepingTheCount) {
    enum class State { Dealing, OneTurned, Checking, RoundOver };
    for (State s : {State::Dealing, State::OneTurned, State::Checking, State::RoundOver}) {
        SCOPED_TRACE(static_cast<int>(s));
        start(8);
        if (s != State::Dealing) {
            waitUnlocked();
            game.touchDown(view->card(1)->getPosition());
            game.toBackground();
            game.step();
            game.toForeground();  // back again: only the cancel is under test
            EXPECT_EQ(taps(), 0);
            tapCard(1);
            if (s == State::Checking) tapCard(3);
            if (s == State::RoundOver) {
                tapCard(2);
                for (int n = 2; n <= 4; ++n) {
                    game.advance(0.6);
                    tapCard(2 * n - 1);
                    tapCard(2 * n);
                }
                game.advance(0.6);
                ASSERT_EQ(view->background()->getOpacity(), 254);
            }
        }
        const int count = Memory_Cnt;
        game.back();
        game.advance(0.3);
        EXPECT_EQ(game.sceneName(), "Loading_Screen");
        EXPECT_EQ(Memory_Cnt, count);
        game.audio().clear();
    }
}

std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016" PRIx64, v);
    return buf;
}

// Seed 1, a six-card round: the deal, a wrong pair, a right pair.
TEST_F(MemoryGame, TheSameTapsLeaveTheSameState) {
    Random::seed(1);
    start(6);
    auto state = [&] {
        uint64_t h = sceneStateHash(game.scene());
        return hex(fnv1a(&h, sizeof h, audioLogHash(game.audio())));
    };
    game.step(40);
    EXPECT_EQ(state(), "0x04410ae9050f039a");
    waitUnlocked();
    tapCard(1);
    tapCard(3);
    game.advance(1.5);
    tapCard(3);
    tapCard(4);
    game.step(20);
    EXPECT_EQ(state(), "0x0d550b6ea5d72f00");
}

} // namespace
