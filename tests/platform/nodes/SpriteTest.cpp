// Sprites as nodes: pictures, rectangles, frames, texture changes.
#include <gtest/gtest.h>

#include "fixtures/GfxFixtures.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Sprite.h"
#include "platform/nodes/SpriteFrame.h"

using namespace platform;

namespace {

class Sprites : public gfxtest::GfxTest {
protected:
    // The base set-up runs first, then two pictures are declared. Their sizes differ, 40 x 60 and
    // 50 x 30, so a sprite's size alone tells which picture it took.
    void SetUp() override {
        gfxtest::GfxTest::SetUp();
        Image::declareSolid("egg_1.png", 40, 60, 255, 255, 255, 255);
        Image::declareSolid("egg_2.png", 50, 30, 255, 0, 0, 255);
    }
};

TEST_F(Sprites, ASpriteShowsItsWholePictureFromItsCentre) {
    Sprite* s = Sprite::create("egg_1.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(40, 60));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 60));
    EXPECT_EQ(s->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_FALSE(s->isFlippedX());
    s->setPosition(100, 100);
    // The middle anchor puts the position at the centre, so the box starts half a size back: 100 -
    // 20 = 80 and 100 - 30 = 70.
    EXPECT_EQ(s->getBoundingBox(), Rect(80, 70, 40, 60));

    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

TEST_F(Sprites, ChangingThePictureResetsRectAndContentSize) {
    // Starting from a part of the picture makes the later reset visible: the 10 x 10 rect must not
    // survive the change.
    Sprite* s = Sprite::create("egg_1.png", Rect(0, 0, 10, 10));
    s->setScale(2);
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    s->setTexture("egg_2.png");
    // Pointers are compared, so asking the cache for the same name has to give back the texture
    // the sprite already holds.
    EXPECT_EQ(s->getTexture(), TextureCache::instance().addImage("egg_2.png"));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 50, 30));
    EXPECT_EQ(s->getContentSize(), Size(50, 30));
    EXPECT_EQ(s->getScale(), 2);  // only the picture changes
    s->setTexture(TextureCache::instance().addImage("egg_1.png"));
    EXPECT_EQ(s->getContentSize(), Size(40, 60));
    // A missing picture: the 64 x 64 placeholder.
    s->setTexture("egg_9.png");
    EXPECT_EQ(s->getContentSize(), Size(64, 64));
}

TEST_F(Sprites, FramesCarryTextureAndRect) {
    SpriteFrame* f = SpriteFrame::create("egg_1.png", Rect(5, 6, 20, 30));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getOriginalSize(), Size(20, 30));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    EXPECT_EQ(s->getTextureRect(), Rect(5, 6, 20, 30));
    EXPECT_EQ(s->getContentSize(), Size(20, 30));
    EXPECT_TRUE(s->isFrameDisplayed(f));
    // The new frame differs in both texture and rect, so the old one no longer counts as
    // displayed.
    s->setSpriteFrame(SpriteFrame::create("egg_2.png", Rect(0, 0, 50, 30)));
    EXPECT_FALSE(s->isFrameDisplayed(f));
    SpriteFrame* current = s->getSpriteFrame();
    EXPECT_EQ(current->getTexture(), s->getTexture());
    EXPECT_EQ(current->getRect(), Rect(0, 0, 50, 30));
    // A frame needs a texture; without one, creation gives null instead of a frame.
    EXPECT_EQ(SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 1, 1)), nullptr);
}

} // namespace
