// The window framebuffer: golden hashes, screenshots, presenting at another
// size, offscreen layers, and render-now.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/GfxFixtures.h"
#include "platform/core/Node.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/nodes/Sprite.h"

using namespace platform;
using gfxtest::pixel;
using gfxtest::str;

namespace {

class Framebuffer : public gfxtest::GfxTest {
protected:
    // A small scene touching every drawing path: nearest and bilinear
    // sampling, rotation, tint, opacity, additive and erase blending.
    RefPtr<Node> scene() {
        gfxtest::declareQuadrants("quads.png", 3);
        Image::declareSolid("glow.png", 10, 10, 255, 200, 40, 160);
        RefPtr<Node> root(Node::create());
        Sprite* a = Sprite::create("quads.png");
        a->setPosition(16, 20);
        a->setScale(3);
        a->setRotation(90);
        Sprite* b = Sprite::create("quads.png");
        b->setPosition(40, 24);
        b->setScale(2.5f, 2);
        b->setRotation(33);
        b->setColor(Color3B(255, 128, 0));
        b->setOpacity(200);
        Sprite* c = Sprite::create("glow.png");
        c->setPosition(30, 30);
        c->setBlendFunc(BlendFunc::ADDITIVE);
        Sprite* d = Sprite::create("glow.png");
        d->setPosition(12, 36);
        d->setSkewX(25);
        d->setBlendFunc(BlendFunc::ERASE);
        for (Node* n : {static_cast<Node*>(a), static_cast<Node*>(b), static_cast<Node*>(c), static_cast<Node*>(d)})
            root->addChild(n);
        return root;
    }
};

TEST_F(Framebuffer, HashIsStableAndSeesEveryPixel) {
    RefPtr<Node> root = scene();
    gfxtest::drawFrame(root.get(), Color4F(0.1f, 0.2f, 0.3f, 1));
    uint64_t first = Renderer::instance().framebufferHash();
    // The same scene drawn again, and built again from nothing, hashes the same.
    gfxtest::drawFrame(root.get(), Color4F(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(Renderer::instance().framebufferHash(), first);
    root = scene();
    gfxtest::drawFrame(root.get(), Color4F(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(Renderer::instance().framebufferHash(), first);
    // The golden value: a change to any drawing path changes it.
    EXPECT_EQ(first, 0xf50f3bf543e1fd01ull);

    // One pixel different is a different hash.
    Renderer& r = Renderer::instance();
    r.beginFrame(Color4F(0.1f, 0.2f, 0.3f, 1));
    root->visit(r, AffineTransform::identity(), 0);
    r.drawSolidRect(Rect(63, 0, 1, 1), AffineTransform::identity(), Color4B(255, 255, 255, 255));
    r.endFrame();
    EXPECT_NE(r.framebufferHash(), first);
}

TEST_F(Framebuffer, ScreenshotIsThePictureOnScreen) {
    RefPtr<Node> root = scene();
    gfxtest::drawFrame(root.get(), Color4F(0, 0, 0, 1));
    ASSERT_TRUE(Renderer::instance().saveFramebufferPNG("shot.png"));
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(writableDir() + "shot.png"));
    ASSERT_EQ(shot.getWidth(), gfxtest::kWindowW);
    ASSERT_EQ(shot.getHeight(), gfxtest::kWindowH);
    // Row 0 of the file is the top of the window; the frame is opaque, so
    // its straight colour is the stored one.
    for (int y = 0; y < gfxtest::kWindowH; ++y) {
        for (int x = 0; x < gfxtest::kWindowW; ++x) {
            const uint8_t* p = shot.getData() + (static_cast<size_t>(gfxtest::kWindowH - 1 - y) * gfxtest::kWindowW + x) * 4;
            ASSERT_EQ(str(Color4B(p[0], p[1], p[2], p[3])), str(pixel(x, y))) << x << "," << y;
        }
    }
}

TEST_F(Framebuffer, PresentStretchesTheWindowOverTheOutput) {
    Renderer& r = Renderer::instance();
    r.beginFrame(Color4F(0, 0, 1, 1));
    r.drawSolidRect(Rect(0, 0, 32, 48), AffineTransform::identity(), Color4B(255, 0, 0, 255));  // left half red
    r.endFrame();
    std::vector<uint32_t> out(128 * 24);
    r.presentTo(out.data(), 128, 24, 128 * 4);
    EXPECT_EQ(out[10 * 128 + 10], 0xFFFF0000u);
    EXPECT_EQ(out[10 * 128 + 120], 0xFF0000FFu);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[23 * 128 + 127], 0xFF0000FFu);
    std::vector<uint32_t> same(64 * 48);
    r.presentTo(same.data(), 64, 48, 64 * 4);
    EXPECT_EQ(same[5 * 64 + 40], 0xFF0000FFu);
}

TEST_F(Framebuffer, LayersAreDrawnBackWithOpacity) {
    gfxtest::declareQuadrants("quads.png", 4);
    Sprite* s = Sprite::create("quads.png");
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(10, 10);
    Renderer& r = Renderer::instance();
    r.beginFrame(Color4F(0, 0, 0, 1));
    Texture2D* layer = r.beginLayer();
    s->visit(r, AffineTransform::identity(), 0);
    r.endLayer();
    TexturedQuad q;
    q.texture = layer;
    q.textureRect = Rect(0, 0, gfxtest::kWindowW, gfxtest::kWindowH);
    q.size = Size(gfxtest::kWindowW, gfxtest::kWindowH);
    q.opacity = 128;
    r.drawQuad(q);
    r.endFrame();
    EXPECT_EQ(str(pixel(11, 17)), "128,0,0,255");   // red cell at half strength
    EXPECT_EQ(str(pixel(17, 11)), "128,128,128,255");
    EXPECT_EQ(str(pixel(40, 40)), "0,0,0,255");      // transparent in the layer
}

TEST_F(Framebuffer, RenderNowDrawsBeforeTheFrameEnds) {
    Renderer& r = Renderer::instance();
    r.beginFrame(Color4F(0, 1, 0, 1));
    r.render();
    EXPECT_EQ(str(pixel(3, 3)), "0,255,0,255");
    r.drawSolidRect(Rect(0, 0, 8, 8), AffineTransform::identity(), Color4B(255, 0, 0, 255));
    EXPECT_EQ(str(pixel(3, 3)), "0,255,0,255");  // queued, not drawn yet
    r.endFrame();
    EXPECT_EQ(str(pixel(3, 3)), "255,0,0,255");
}

} // namespace
