#include <set>

#include "FrameSceneSupport.h"
#include "frame/LevelComplete.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Random.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextureCache.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/nodes/ParticleSystem.h"

using namespace platform;

namespace {

class Celebration : public frametest::LaunchedGame {
protected:
    void SetUp() override {
        LaunchedGame::SetUp();
        TryCount = 2;
        scene = show<LevelComplete>(LevelComplete::createScene());
    }
    std::vector<Node*> balloons() {
        std::vector<Node*> out;
        for (int tag = 101; tag <= 110; ++tag)
            if (Node* b = scene->getChildByTag(tag)) out.push_back(b);
        return out;
    }
    Vec2 centreOf(Node* n) {
        Rect r = n->getBoundingBox();
        return Vec2(r.getMidX(), r.getMidY());
    }
    LevelComplete* scene = nullptr;
};

TEST_F(Celebration, TenBalloonsRiseThenThePopUpComes) {
    EXPECT_EQ(TryCount, 0);
    EXPECT_EQ(game.audio().effectsPlayed("effect_clap.mp3"), 1);
    int most = 0;
    for (int i = 0; i < 600 && scene->lock()->getOpacity() == 255; ++i) {
        game.step();
        most = std::max<int>(most, static_cast<int>(balloons().size()));
    }
    EXPECT_EQ(scene->balloonCount(), 111u);
    EXPECT_EQ(scene->lock()->getOpacity(), 254);
    for (Node* b : scene->getChildren()) EXPECT_LE(b->getTag() == -1 ? 0 : b->getTag(), 110);
    game.advance(1.2);
    EXPECT_FLOAT_EQ(scene->popup()->getScale(), 1);
    EXPECT_FLOAT_EQ(scene->doneButton()->getScale(), 1);
    EXPECT_EQ(game.audio().effectsPlayed("effect_pop_1.mp3"), 1);
}

TEST_F(Celebration, APoppedBalloonIsNeverPoppedTwice) {
    game.advance(1.0);  // two or three balloons in the air
    std::vector<Node*> up = balloons();
    ASSERT_GE(up.size(), 2u);
    Node* newest = up.back();
    Vec2 p = centreOf(newest);
    game.tap(p);
    EXPECT_EQ(newest->getOpacity(), 240);
    EXPECT_EQ(game.audio().effectsPlayed("Ballon.mp3"), 1);
    EXPECT_EQ(game.findAll<ParticleSystem>().size(), 1u);
    game.tap(p);  // the same spot: the popped one is passed over
    EXPECT_LE(game.audio().effectsPlayed("Ballon.mp3"), 2);
    int popped = 0;
    for (Node* b : balloons()) popped += b->getOpacity() == 240;
    EXPECT_EQ(popped, game.audio().effectsPlayed("Ballon.mp3"));
}

TEST_F(Celebration, ExactlyTenBalloonsWithTags101To110WhateverIsPopped) {
    std::set<int> tags;
    auto note = [&] {
        for (Node* n : scene->getChildren())
            if (n->getTag() >= 100) tags.insert(n->getTag());
    };
    for (int i = 0; i < 900 && scene->lock()->getOpacity() == 255; ++i) {
        game.step();
        note();
        if (i % 20 != 0) continue;
        // Now and then the child pops the newest balloon in view.
        for (int tag = 110; tag >= 101; --tag) {
            Node* b = scene->getChildByTag(tag);
            if (!b || b->getOpacity() == 240 || centreOf(b).y < 20 || centreOf(b).y > 748) continue;
            game.tap(centreOf(b));
            note();
            break;
        }
    }
    EXPECT_GE(game.audio().effectsPlayed("Ballon.mp3"), 3);
    game.advance(3.0);
    note();
    std::set<int> ten;
    for (int tag = 101; tag <= 110; ++tag) ten.insert(tag);
    EXPECT_EQ(tags, ten);
    EXPECT_EQ(scene->balloonCount(), 111u);
}

TEST_F(Celebration, ASecondTapPopsTheNextOlderBalloonUnderTheFinger) {
    // Every draw the same: every balloon takes the same road up, 0.65 s after the last.
    TextureCache::instance().removeTextureForKey("No_9.png");
    Image::declareSolid("No_9.png", 60, 400, 200, 40, 40, 255);  // tall, so they overlap
    Random::setSource([] { return 0x80000000u; });
    auto* s = show<LevelComplete>(LevelComplete::createScene());
    game.advance(1.45);  // three balloons up: 101 highest, 103 lowest
    Random::setSource({});
    Node* b[3] = {s->getChildByTag(101), s->getChildByTag(102), s->getChildByTag(103)};
    for (Node* n : b) ASSERT_NE(n, nullptr);
    ASSERT_EQ(s->getChildByTag(104), nullptr);
    Rect all = b[0]->getBoundingBox();
    for (Node* n : b) {
        Rect r = n->getBoundingBox();
        float x0 = std::max(all.getMinX(), r.getMinX()), y0 = std::max(all.getMinY(), r.getMinY());
        float x1 = std::min(all.getMaxX(), r.getMaxX()), y1 = std::min(all.getMaxY(), r.getMaxY());
        ASSERT_LT(x0 + 20, x1);
        ASSERT_LT(y0 + 60, y1);  // room for the rise during the taps
        all = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    const Vec2 finger(all.getMidX(), all.getMidY());
    for (int k = 2; k >= 0; --k) {
        game.tap(finger);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b[j]->getOpacity() == 240, j >= k) << "tap " << 3 - k << ", balloon " << 101 + j;
    }
    game.tap(finger);  // all three popped: nothing more
    EXPECT_EQ(game.audio().effectsPlayed("Ballon.mp3"), 3);
    TextureCache::instance().removeTextureForKey("No_9.png");
    Image::forgetDeclared();
}

TEST_F(Celebration, TheBlastTakesTheBalloonsColour) {
    // Every draw is a: the balloon's opacity is 254 - a % 5, its colour number 255 - opacity.
    struct Case {
        uint32_t a;
        Color4F colour;
    } cases[] = {
        {0, Color4F(Color3B(221, 0, 21), 1)},   // opacity 254: number 1, the first colour
        {4, Color4F(Color3B(146, 114, 249), 1)},  // opacity 250: number 5, the last colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        auto* s = show<LevelComplete>(LevelComplete::createScene());
        Random::setSource([&c] { return c.a; });
        s->GeneratBallon();
        Random::setSource({});
        Node* b = s->getChildByTag(static_cast<int>(s->balloonCount() - 1));
        ASSERT_NE(b, nullptr);
        game.advance(1.0);
        game.tap(centreOf(b));
        auto blasts = game.findAll<ParticleSystem>();
        ASSERT_FALSE(blasts.empty());
        EXPECT_EQ(blasts.back()->getStartColor(), c.colour);
    }
}

TEST_F(Celebration, DoneAndReloadFollowTheReplayTable) {
    struct Case {
        int level;
        const char* expectLog;  // the game that is not built yet
        bool ad;
        bool reload;
        const char* scene;  // where the child ends up
    } cases[] = {
        {3, nullptr, true, true, "Egg_Crack_View"},  // the same egg again
        {16, nullptr, true, true, "Maze_View"},  // a drawn maze
        {9, nullptr, true, true, "Fire_Camp_Party"},  // the band replays itself
        {12, nullptr, true, true, "Hole_Game_View"},  // the arcade games replay themselves
        {10, nullptr, true, true, "Water_Jump"},
        {18, nullptr, true, true, "Color_Book"},  // the colouring book opens afresh
        {5, nullptr, false, false, "Level_Screen2"},  // Done
        {42, nullptr, true, true, "Level_Screen2"},   // an unknown level falls back to the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ImageNo = 3;
        auto* s = show<LevelComplete>(LevelComplete::createScene());
        Selectrd_Level = c.level;
        game.advance(9.0);  // balloons done, the pop-up up
        game.host().clear();
        Vec2 target = c.reload ? centreOf(s->reloadButton()) : centreOf(s->doneButton());
        game.tap(target);
        game.tap(target);  // a second quick tap leaves once
        EXPECT_EQ(game.host().count("showFullAd"), c.ad ? 1 : 0);
        game.advance(1.5);
        if (c.expectLog) {
            EXPECT_TRUE(game.log().contains(c.expectLog));
        }
        if (!c.reload) {
            EXPECT_EQ(Selectrd_Level, 19);
        }
        // Unbuilt games fall back to the list, as does an unknown level.
        EXPECT_EQ(game.sceneName(), c.scene);
    }
}

TEST_F(Celebration, AButtonHeldWhenTheAppGoesAwayDoesNothing) {
    Selectrd_Level = 3;
    ImageNo = 3;
    game.advance(9.0);  // balloons done, the pop-up up
    for (Sprite* held : {scene->reloadButton(), scene->doneButton()}) {
        holdThroughBackground(centreOf(held));
        game.advance(1.5);
        EXPECT_EQ(game.sceneName(), "LevelComplete");
        EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 0);
        EXPECT_EQ(game.host().count("showFullAd"), 0);
        EXPECT_EQ(Selectrd_Level, 3);
    }
    game.tap(centreOf(scene->reloadButton()));  // a real tap still replays the egg
    game.advance(1.5);
    EXPECT_EQ(game.sceneName(), "Egg_Crack_View");
}

TEST_F(Celebration, BackKeyOnlyTaps) {
    game.back();
    EXPECT_EQ(game.audio().effectsPlayed("Tap_Sound.mp3"), 1);
    EXPECT_EQ(game.sceneName(), "LevelComplete");
}

} // namespace
