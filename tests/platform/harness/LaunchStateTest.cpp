// What one harness leaves behind in the process never reaches the next: each
// test runs two harnesses one after the other, as a test program runs its
// tests, and the second sees the state of a freshly launched process.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

TEST(LaunchState, ASecondHarnessLoadsItsOwnPictureOfAName) {
    {
        Harness first;
        Image::declareSolid("Egg1_Front_1.png", 4, 4, 255, 0, 0, 255);
        ASSERT_EQ(Sprite::create("Egg1_Front_1.png")->getTexture()->getPixelsWide(), 4);
    }
    Harness second;
    Image::declareSolid("Egg1_Front_1.png", 8, 6, 0, 0, 255, 255);
    Texture2D* t = Sprite::create("Egg1_Front_1.png")->getTexture();
    EXPECT_EQ(t->getPixelsWide(), 8);
    EXPECT_EQ(t->getPixelsHigh(), 6);
    EXPECT_EQ(TextureCache::instance().size(), 1u);
}

TEST(LaunchState, AColourMaskLeftOffDoesNotKeepTheNextClearOffTheScreen) {
    {
        Harness first;
        first.runScene(Scene::create());
        first.step();
        // A red screen, then every channel switched off and left so.
        Renderer& r = Renderer::instance();
        r.drawSolidRect(Rect(0, 0, 1024, 768), AffineTransform::identity(), Color4B(255, 0, 0, 255));
        r.setColorMask(false, false, false, false);
        r.render();
        ASSERT_EQ(r.windowPixel(10, 10), Color4B(255, 0, 0, 255));
    }
    Harness second;
    second.runScene(Scene::create());
    second.step();
    // The director's clear, opaque black, reaches the screen.
    EXPECT_EQ(Renderer::instance().windowPixel(10, 10), Color4B(0, 0, 0, 255));
}

} // namespace
