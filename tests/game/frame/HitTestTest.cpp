/*
 * Checks that HitDetectHelper::hitTest answers from the alpha of one pixel of a sprite's picture,
 * not from its outline or colour. The fixture declares a small picture in memory, shows it as a
 * sprite in a running scene and steps one frame before a test asks anything. The tests then ask
 * about fixed points in various poses and with the sprite hidden, and check that asking leaves the
 * pose as it was.
 */
#include <gtest/gtest.h>

#include "frame/HitDetectHelper.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Image.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 10 x 10: the left half clear, the right half opaque black.
        std::vector<uint8_t> px(10 * 10 * 4, 0);
        // Only the alpha byte is written: pixel (7, 5) has it at (5 * 10 + 7) * 4 + 3 = 231. The
        // colour bytes stay 0 in both halves, so alpha alone tells them apart.
        for (int y = 0; y < 10; ++y)
            for (int x = 5; x < 10; ++x) px[static_cast<size_t>((y * 10 + x) * 4 + 3)] = 255;
        Image::declare("HalfBlack.png", 10, 10, std::move(px));
        Scene* s = Scene::create();
        sprite = Sprite::create("HalfBlack.png");
        sprite->setPosition(300, 200);
        s->addChild(sprite);
        game.runScene(s);
        game.step();
    }
    void TearDown() override { Image::forgetDeclared(); }
    Harness game;
    Sprite* sprite = nullptr;
};

TEST_F(HitTest, AnswersForThePixelUnderThePointInAnyPose) {
    struct Pose {
        const char* what;
        float rotation, skew, scale;
        bool visible;
    } poses[] = {
        {"plain", 0, 0, 1, true},
        {"rotated and skewed", 45, 12, 1, true},
        {"scaled up", 0, 0, 3, true},
        {"mirrored", 0, 0, -1, true},
    };
    // Points are in the picture's own space, not the window's, so one table of answers serves
    // every pose although the sprite stands at (300, 200).
    struct Point {
        Vec2 p;
        bool hit;
    } points[] = {
        {{7, 5}, true},    // black but opaque
        {{2, 5}, false},   // fully transparent
        {{12, 5}, false},  // outside the picture
        {{7, -3}, false},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.what);
        sprite->setRotation(pose.rotation);
        sprite->setSkewX(pose.skew);
        sprite->setScale(pose.scale);
        for (const Point& pt : points) {
            SCOPED_TRACE(pt.p.x);
            EXPECT_EQ(HitDetectHelper::hitTest(sprite, pt.p), pt.hit);
        }
        // Nothing of the sprite changed.
        EXPECT_EQ(sprite->getPosition(), Vec2(300, 200));
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(sprite->getRotation(), pose.rotation);
        EXPECT_FLOAT_EQ(sprite->getSkewX(), pose.skew);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), pose.scale);
    }
}

TEST_F(HitTest, AHiddenSpriteIsNeverHit) {
    sprite->setVisible(false);
    EXPECT_FALSE(HitDetectHelper::hitTest(sprite, Vec2(7, 5)));
}

} // namespace
