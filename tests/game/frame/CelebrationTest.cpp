#include "FrameSceneSupport.h"
#include "frame/LevelComplete.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Random.h"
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
        {16, "Maze_View is not available yet", true, true, "Level_Screen2"},
        {12, "Hole_Game_View is not available yet", true, true, "Level_Screen2"},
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

TEST_F(Celebration, BackKeyOnlyTaps) {
    game.back();
    EXPECT_EQ(game.audio().effectsPlayed("Tap_Sound.mp3"), 1);
    EXPECT_EQ(game.sceneName(), "LevelComplete");
}

} // namespace
