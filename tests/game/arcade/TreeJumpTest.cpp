// Tree jumping's own play: the branch rows and their items, the jump's arc
// onto the next tree, the landing check, the fall, and a long round of 150
// jumps whose trunk, backdrop and rows stay in order. The shell's part (HUD,
// card, countdown, panels) is the shell's table test.
#include <gtest/gtest.h>

#include <string>

#include "ArcadeSupport.h"
#include "arcade/Tree_Jump.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Random.h"
#include "platform/gfx/TextureCache.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;
using arcadetest::framesFor;
using arcadetest::Knob;
using arcadetest::text;

namespace {

// Taps on the right and the left half of the screen, away from the HUD.
constexpr Vec2 kRightTap{900, 300};
constexpr Vec2 kLeftTap{100, 300};

std::string animationOn(SkeletonAnimation* s) {
    const skeleton::TrackEntry* e = s ? s->getCurrent(0) : nullptr;
    return e && e->getAnimation() ? e->getAnimation()->name() : "";
}

class TreeJump : public arcadetest::ArcadeScene {
protected:
    // With `hint` 1 the how-to card stays up and holds the countdown (the
    // taps go past it).
    Tree_Jump* start(uint8_t hint = 0) {
        view = open<Tree_Jump>(&Tree_Jump::createScene, hint);
        return view;
    }
    // The jump has landed (or fallen) and the tree has stopped scrolling.
    bool settle(double limit = 3) {
        return stepUntil([this] {
            return view->treeLayer()->getNumberOfRunningActions() == 0 && view->dinosaur()->getNumberOfRunningActions() == 0;
        }, limit);
    }
    void jump(const Vec2& tap) {
        game.tap(tap);
        ASSERT_TRUE(settle());
    }
    bool flying() const { return view->jumpSoundId() != 0 && game.audio().isEffectLive(view->jumpSoundId()); }

    Tree_Jump* view = nullptr;
};

TEST_F(TreeJump, TenRowsAtSetUpAndWhatEachDrawGrows) {
    // One value for every draw: r = v % 3 is the row's kind, an even v hides
    // the right branch and an odd v shows both; the item test is v + v / 5 in
    // 32 bits (odd: an item), m = v % 6 picks it.
    struct Case {
        uint32_t v;
        int score;
        bool right, left;      // shown
        const char* item;      // nullptr: none
        Vec2 at;               // from (0, the row's y)
        float rotation;
    } cases[] = {
        {6, 0, false, true, "Jump_gift.png", {260, 27}, 0},
        {7, 0, true, true, nullptr, {}, 0},
        {1, 0, true, true, nullptr, {}, 0},         // a clock, but not before target 710
        {0xFFFFFFF0u, 0, false, true, nullptr, {}, 0},  // wraps to even: no gift
        {8, 0, false, true, nullptr, {}, 0},        // a bomb, but not below 30 points
        {8, 30, true, true, "Jump_Bomb.png", {265, 47}, 0},  // beside the left one, both shown
        {11, 0, true, true, nullptr, {}, 0},
        {11, 80, true, true, "Jump_Bomb.png", {755, 45}, 0},
        {6, 80, true, true, "Jump_Bomb.png", {275, 48}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "draws " << c.v << ", score " << c.score);
        Knob knob(c.v);
        start();
        ASSERT_EQ(view->rowCount(), 10u);
        const uint8_t r = static_cast<uint8_t>(c.v % 3);
        for (size_t i = 0; i < 10; ++i) {
            const Tree_Jump::Row* row = view->row(i);
            EXPECT_EQ(row->right->getPosition(), Vec2(705, 390 + 240.0f * i));
            EXPECT_EQ(row->left->getPosition(), Vec2(315, 390 + 240.0f * i));
            EXPECT_EQ(row->right->getOpacity(), 255 - r);
            EXPECT_EQ(row->left->getOpacity(), 253 - r);
            EXPECT_TRUE(row->left->isFlippedX());
            EXPECT_EQ(row->right->getLocalZOrder(), 10);
            EXPECT_TRUE(row->right->getTexture() ==
                        TextureCache::instance().getTextureForKey("Jump_Branch-" + std::to_string(r + 1) + ".png"));
        }
        view->addScore(c.score);
        view->AddBranch();
        const Tree_Jump::Row* row = view->row(10);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->right->getPositionY(), 2790);
        EXPECT_EQ(view->nextRowY(), 3030);
        EXPECT_EQ(row->right->isVisible(), c.right);
        EXPECT_EQ(row->left->isVisible(), c.left);
        if (!c.item) {
            EXPECT_EQ(row->item, nullptr);
            continue;
        }
        ASSERT_NE(row->item, nullptr);
        EXPECT_TRUE(row->item->getTexture() == TextureCache::instance().getTextureForKey(c.item));
        EXPECT_EQ(row->item->getPosition(), Vec2(c.at.x, 2790 + c.at.y));
        EXPECT_EQ(row->item->getRotation(), c.rotation);
        EXPECT_EQ(row->item->getLocalZOrder(), 15);
        EXPECT_EQ(row->item->getOpacity(), std::string(c.item) == "Jump_Bomb.png" ? 253 : 255);
    }
}

TEST_F(TreeJump, TheJumpArcsOntoTheNextTreeAndLandsThere) {
    Knob knob(7);  // both branches on every row, kind 1, no items
    start();
    struct Jump {
        Vec2 tap;
        double seconds;  // 0.15 * distance / 100, less 0.15 on a change of side
        Vec2 lands;      // the row's y less 30
        float facing;
        float treeY;
    } jumps[] = {
        {kRightTap, 0.5055, {795, 360}, 1, -240},   // from the trampoline (482, 85): a change of side
        {kRightTap, 0.405, {795, 600}, 1, -480},    // 270 straight up
        {kLeftTap, 0.7024, {220, 840}, -1, -720},   // across to the left
    };
    int k = 0;
    for (const Jump& j : jumps) {
        SCOPED_TRACE(::testing::Message() << "jump " << ++k);
        const int taps = played("Tap.mp3");
        const Vec2 from = view->dinosaur()->getPosition();
        game.tap(j.tap);
        EXPECT_EQ(played("Tap.mp3"), taps + 1);
        EXPECT_TRUE(flying()) << "\"Fly_1.mp3\" loops while in the air";
        EXPECT_EQ(animationOn(view->dinosaur()), "Fly_2");
        // A second tap while the tree scrolls is ignored.
        game.tap(j.tap);
        EXPECT_EQ(played("Tap.mp3"), taps + 1);
        // Half-way up the dinosaur is well above the straight line.
        game.step(framesFor(j.seconds / 2) - 4);
        const float line = from.y + (j.lands.y - from.y) * 0.5f;
        EXPECT_GT(view->dinosaur()->getPositionY(), line + 60);
        game.step(framesFor(j.seconds / 2) - 1);
        EXPECT_TRUE(flying()) << "still in the air";
        ASSERT_TRUE(settle());
        EXPECT_FALSE(flying());
        EXPECT_NEAR(view->dinosaur()->getPositionX(), j.lands.x, 0.5f);
        EXPECT_NEAR(view->dinosaur()->getPositionY(), j.lands.y, 0.5f);
        EXPECT_EQ(view->dinosaur()->getScaleX(), j.facing);
        EXPECT_NEAR(view->treeLayer()->getPositionY(), j.treeY, 0.01f);
        EXPECT_TRUE(animationOn(view->dinosaur()) == "Idle" || animationOn(view->dinosaur()) == "Idle_EB");
        EXPECT_FALSE(view->roundEnded());
    }
    EXPECT_EQ(view->firstBackground()->getOpacity(), 254) << "the first jump is behind";
    EXPECT_EQ(view->rowCount(), 13u);
    EXPECT_EQ(view->targetTag(), 707);
    EXPECT_EQ(game.audio().effectsPlayed("Fly_1.mp3"), 3);
    EXPECT_EQ(played("crash.mp3"), 0);
}

TEST_F(TreeJump, AMissingBranchDropsTheDinosaurAndEndsTheRound) {
    // Every row shows only its left branch, a gift on it.
    struct Case {
        int landings;  // on the left before the jump to the right
        double fall;   // |y - 150| * 0.2 / 250 from where the jump ends, 1 s from 1.5 s on
        int score;
    } cases[] = {
        {0, 0.168, 0},     // from the first row's landing y 360
        {6, 1.32, 120},    // from y 1800
        {7, 1.0, 140},     // from y 2040: 1.512 s would be longer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.landings << " landings");
        Knob knob(6);
        start();
        const int gifts = played("Memmory_Right.mp3"), voices = played("Snd7.mp3"), crashes = played("crash.mp3"),
                  fails = played("failed.mp3");
        for (int i = 0; i < c.landings; ++i) jump(kLeftTap);
        EXPECT_EQ(view->score(), c.score);
        EXPECT_EQ(text(view->scoreLabel()), c.landings ? std::to_string(c.score) : "00");
        EXPECT_EQ(played("Memmory_Right.mp3") - gifts, c.landings);
        EXPECT_EQ(played("Snd7.mp3") - voices, c.landings) << "an even draw praises";
        game.tap(kRightTap);
        ASSERT_TRUE(stepUntil([&] { return played("crash.mp3") == crashes + 1; }, 2));
        EXPECT_FALSE(flying());
        EXPECT_EQ(view->dinosaur()->getScaleY(), -1) << "upside down";
        const std::string timer = text(view->timerLabel());
        // The end comes g s after the crash (a frame either way: it is armed mid-frame).
        game.step(framesFor(c.fall) - 2);
        EXPECT_FALSE(view->roundEnded());
        game.step(3);
        EXPECT_TRUE(view->roundEnded());
        EXPECT_EQ(text(view->timerLabel()), timer) << "the countdown stopped with the fall";
        EXPECT_GT(view->time(), 0) << "time was left";
        EXPECT_NEAR(view->treeLayer()->getPositionY(), 0, 0.01f);
        game.advance(0.2);
        EXPECT_EQ(view->dinosaur()->getPosition(), Vec2(482, 85));
        EXPECT_EQ(view->dinosaur()->getScaleY(), 1);
        EXPECT_EQ(played("failed.mp3") - fails, 1);
        EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("TreeJump_Best"), c.score);
        KeyValueStore::instance().setIntegerForKey("TreeJump_Best", 0);
    }
}

TEST_F(TreeJump, ATimeUpWhileInTheAirAndTheFallEndTheRoundOnce) {
    Knob knob(6);
    start();
    view->addScore(30);
    game.tap(kRightTap);  // onto the missing right branch
    game.step(5);
    view->View_Complete();  // the countdown reaches 0 mid-air
    ASSERT_TRUE(stepUntil([&] { return played("crash.mp3") == 1; }, 2));
    game.advance(1);
    EXPECT_EQ(played("effect_pop_1.mp3"), 1);
    EXPECT_EQ(played("failed.mp3"), 1);
    EXPECT_EQ(game.storeWrites().size(), 1u);
    EXPECT_EQ(view->endOverlay()->getOpacity(), 255);
}

TEST_F(TreeJump, ClocksAndBombsOnTheBranches) {
    struct Case {
        const char* what;
        uint32_t v;
        int scoreBefore;
        Vec2 tap;
        int jumps;
        int score;        // after the last landing
        int timeGained;   // by the last landing
        const char* sound;
        int sounds;
    } cases[] = {
        // Clocks grow from the row the fifth jump adds (row 14) on, right of kind 1.
        {"clock", 1, 0, kRightTap, 14, 0, 0, "Time_get.mp3", 0},
        {"clock", 1, 0, kRightTap, 15, 0, 5, "Time_get.mp3", 1},
        // Bombs on every row added once the score is 30; each costs 20, never below 0.
        {"bomb", 8, 40, kLeftTap, 11, 20, 0, "Bomb_Blast.mp3", 1},
        {"bomb", 8, 40, kLeftTap, 12, 0, 0, "Bomb_Blast.mp3", 2},
        {"bomb", 8, 40, kLeftTap, 13, 0, 0, "Bomb_Blast.mp3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << " after " << c.jumps << " jumps");
        Knob knob(c.v);
        const int sounds = played(c.sound), noes = played("No.mp3");
        start(1);  // no countdown: the time changes only by clocks
        view->addScore(c.scoreBefore);
        for (int i = 0; i + 1 < c.jumps; ++i) jump(c.tap);
        const int time = view->time();
        game.tap(c.tap);
        ASSERT_TRUE(settle());
        EXPECT_FALSE(view->roundEnded());
        EXPECT_EQ(view->score(), c.score);
        EXPECT_EQ(text(view->scoreLabel()), ArcadeShell::padded(c.score));
        EXPECT_EQ(view->time() - time, c.timeGained);
        if (c.timeGained) {
            EXPECT_EQ(text(view->timerLabel()), ArcadeShell::padded(view->time()));
        }
        EXPECT_EQ(played(c.sound) - sounds, c.sounds);
        if (std::string(c.what) == "bomb") {
            EXPECT_EQ(played("No.mp3") - noes, c.sounds) << "an even draw says no";
        }
    }
}

TEST_F(TreeJump, HundredAndFiftyJumpsKeepTheTreeInOrder) {
    Random::seed(3);
    start();
    view->addTime(200);  // time enough for all of them
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(::testing::Message() << "jump " << i + 1);
        const size_t target = view->targetRow();
        ASSERT_EQ(target, static_cast<size_t>(i));
        const Tree_Jump::Row* row = view->row(target);
        ASSERT_NE(row, nullptr);
        const bool right = row->right->isVisible() && (!row->left->isVisible() || i % 2 == 0);
        game.tap(right ? kRightTap : kLeftTap);
        ASSERT_TRUE(settle());
        ASSERT_FALSE(view->roundEnded()) << "it fell";
        const float below = row->right->getOpacity() == 253 ? 45 : 30;
        EXPECT_NEAR(view->dinosaur()->getPositionX(), right ? 795 : 220, 0.5f);
        EXPECT_NEAR(view->dinosaur()->getPositionY(), 390 + 240.0f * i - below, 0.5f);
        EXPECT_NEAR(view->treeLayer()->getPositionY(), -240.0f * (i + 1), 0.01f);
    }
    EXPECT_EQ(view->targetTag(), 701 + 300);
    // Every row 240 above the last; each trunk pair stacked on the one below;
    // each backdrop piece on the one below.
    ASSERT_EQ(view->rowCount(), 160u);
    for (size_t i = 0; i < view->rowCount(); ++i) {
        EXPECT_EQ(view->row(i)->right->getPositionY(), 390 + 240.0f * i);
        EXPECT_EQ(view->row(i)->left->getPositionY(), 390 + 240.0f * i);
    }
    const auto& trunk = view->trunk();
    ASSERT_EQ(trunk.size(), 1u + 2 + 150);
    for (size_t i = 1; i < trunk.size(); ++i) {
        const Sprite* below = trunk[i - 1].right;
        const Sprite* piece = trunk[i].right;
        EXPECT_FLOAT_EQ(piece->getPositionY(), below->getPositionY() + below->getBoundingBox().size.height / 2 +
                                                   piece->getBoundingBox().size.height / 2)
            << "trunk pair " << i;
        EXPECT_EQ(trunk[i].left->getPositionY(), piece->getPositionY());
        EXPECT_EQ(piece->getPositionX(), 903);
        EXPECT_EQ(trunk[i].left->getPositionX(), 111);
    }
    const auto& backdrop = view->backgrounds();
    ASSERT_EQ(backdrop.size(), 1u + 76);
    EXPECT_EQ(backdrop[0]->getPositionY(), 768);
    for (size_t i = 1; i < backdrop.size(); ++i)
        EXPECT_FLOAT_EQ(backdrop[i]->getPositionY(),
                        backdrop[i - 1]->getPositionY() + backdrop[i - 1]->getBoundingBox().size.height);
}

TEST_F(TreeJump, TheFlightSoundGoesWithTheSceneLeftMidAir) {
    enum class Exit { BackKey, PauseLevel, EndLevel };
    struct Case {
        const char* name;
        Exit exit;
    } cases[] = {{"back key", Exit::BackKey}, {"pause panel's Level", Exit::PauseLevel},
                 {"end panel's level", Exit::EndLevel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Knob knob(7);
        start();
        jump(kRightTap);
        game.tap(kLeftTap);  // across to the left: 0.70 s in the air
        ASSERT_TRUE(flying());
        const unsigned flight = view->jumpSoundId();
        switch (c.exit) {
        case Exit::BackKey:
            game.back();
            break;
        case Exit::PauseLevel:
            tapOn(view->pauseButton());
            tapOn(view->levelButton());
            break;
        case Exit::EndLevel:
            view->View_Complete();
            game.advance(0.25);
            tapOn(view->endLevelButton());
            break;
        }
        game.advance(0.25);
        EXPECT_EQ(game.sceneName(), "Loading_Screen");
        EXPECT_FALSE(game.audio().isEffectLive(flight)) << "the flight sound outlived the scene";
    }
}

}  // namespace
