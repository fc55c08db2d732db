// Motion streaks: points laid behind the moving head, fading away, drawn as
// a ribbon in the parent's space.
#include <gtest/gtest.h>

#include "fixtures/GfxFixtures.h"
#include "platform/actions/MoveBy.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Image.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/MotionStreak.h"

using namespace platform;

TEST(MotionStreak, LaysPointsAsTheHeadMovesAndFadesThem) {
    Harness game;
    Image::declareSolid("trail.png", 4, 4, 255, 255, 255, 255);
    Scene* scene = Scene::create();
    game.runScene(scene);
    MotionStreak* s = MotionStreak::create(1.0f, 10, 8, Color3B::WHITE, "trail.png");
    EXPECT_EQ(s->getFadeTime(), 1.0f);
    EXPECT_EQ(s->getMinSeg(), 10.0f);
    EXPECT_EQ(s->getStroke(), 8.0f);
    s->setPosition(100, 100);
    scene->addChild(s);
    // Standing still: one point, whatever the time.
    game.advance(2.5);
    EXPECT_EQ(s->getPoints().size(), 1u);

    s->runAction(MoveBy::create(0.5, Vec2(100, 0)));  // 10 px in 3 frames
    game.advance(0.5);
    const auto& pts = s->getPoints();
    ASSERT_GE(pts.size(), 9u);
    EXPECT_LE(pts.size(), 12u);
    for (size_t i = 1; i < pts.size(); ++i) {
        EXPECT_GE(pts[i].position.distance(pts[i - 1].position), 10 - 1e-3) << i;
        EXPECT_LE(pts[i].fade, 1.0f);
        EXPECT_GE(pts[i].fade, pts[i - 1].fade);  // newer points are fresher
    }
    EXPECT_EQ(pts.back().position, Vec2(200, 100));
    // A second later every point laid during the move has faded away.
    game.advance(1.0);
    ASSERT_EQ(s->getPoints().size(), 1u);
    EXPECT_EQ(s->getPoints()[0].position, Vec2(200, 100));
    Image::forgetDeclared();
}

TEST(MotionStreak, MinimumSegmentOfMinusOneIsAFifthOfTheWidth) {
    Harness game;
    MotionStreak* s = MotionStreak::create(1.0f, -1, 50, Color3B::WHITE, static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(s->getMinSeg(), 10.0f);
}

using MotionStreakDrawing = gfxtest::GfxTest;

TEST_F(MotionStreakDrawing, DrawsARibbonBetweenItsPoints) {
    Image::declareSolid("trail.png", 4, 4, 255, 255, 255, 255);
    MotionStreak* s = MotionStreak::create(1.0f, 5, 6, Color3B(0, 255, 0), "trail.png");
    s->setPosition(10, 24);
    s->update(0);
    gfxtest::drawFrame(s);
    EXPECT_EQ(gfxtest::pixel(10, 24), Color4B(0, 0, 0, 255));  // one point: no ribbon yet
    s->setPosition(54, 24);
    s->update(1.0 / 60);
    gfxtest::drawFrame(s);
    Color4B mid = gfxtest::pixel(32, 24);
    EXPECT_EQ(mid.r, 0);
    EXPECT_GT(mid.g, 240) << gfxtest::str(mid);
    EXPECT_EQ(gfxtest::pixel(32, 29), Color4B(0, 0, 0, 255));
    EXPECT_EQ(gfxtest::pixel(58, 24), Color4B(0, 0, 0, 255));
    // Half faded: half the colour over black.
    s->update(0.5);
    gfxtest::drawFrame(s);
    mid = gfxtest::pixel(32, 24);
    EXPECT_NEAR(mid.g, 128, 10) << gfxtest::str(mid);
}
