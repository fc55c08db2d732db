/*
 * Runs picture strips on a sprite and reads which picture is showing from the sprite's width. The
 * three declared pictures are 10, 20 and 30 wide, so a width of 20 means the second one. One test
 * plays a strip once, the other loops it.
 */
#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/FrameStrip.h"
#include "platform/actions/Actions.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

class FrameStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures are declared before the sprite is created, since the sprite takes its size
        // from the first.
        for (int i = 1; i <= 3; ++i)
            Image::declareSolid("Splash_" + std::to_string(i) + ".png", 10 * i, 10, 255, 255, 255, 255);
        layer = toolkittest::runEmptyScene(game);
        sprite = Sprite::create("Splash_1.png");
        layer->addChild(sprite);
    }
    float width() const { return sprite->getContentSize().width; }
    Harness game;
    Layer* layer = nullptr;
    Sprite* sprite = nullptr;
};

// The fishing splash: frames 1 to 3 at 0.1 s each, once, then it stays on the last.
TEST_F(FrameStripTest, OncePlaysEachPictureForItsTime) {
    auto* strip = FrameStrip::once("Splash_%d.png", 1, 3, 0.1);
    // Three pictures of 0.1 s each; the last gets its full time too.
    EXPECT_DOUBLE_EQ(strip->getDuration(), 0.3);
    // The pictures are loaded when the strip is made.
    EXPECT_NE(TextureCache::instance().getTextureForKey("Splash_3.png"), nullptr);
    sprite->runAction(strip);
    game.step(1);
    EXPECT_FLOAT_EQ(width(), 10);
    game.advance(0.1);
    EXPECT_FLOAT_EQ(width(), 20);
    game.advance(0.1);
    EXPECT_FLOAT_EQ(width(), 30);
    game.advance(0.5);
    // Well past the 0.3 s the last picture stays, although the action has left the sprite.
    EXPECT_FLOAT_EQ(width(), 30);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameStripTest, ForeverStartsOverAfterTheLast) {
    sprite->runAction(FrameStrip::forever("Splash_%d.png", 1, 3, 0.1));
    game.step(1);
    // One whole pass of 0.3 s brings the first picture, 10 wide, back.
    game.advance(0.3);
    EXPECT_FLOAT_EQ(width(), 10);
    game.advance(60.0);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

} // namespace
