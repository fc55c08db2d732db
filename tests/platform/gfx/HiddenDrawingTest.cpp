// Drawing that an opaque picture over the whole window hides is skipped
// (whack-a-dinosaur's hit pads lie under its background), and nothing that
// could show is: a picture that is faded, has one see-through texel, falls a
// pixel short, is turned, clipped or drawn with a channel switched off hides
// nothing, and drawing into a render texture (unless covered there) or read
// back by a callback before the cover still happens (a callback that draws only into a picture
// of its own runs, and hides nothing from the cover).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "fixtures/GfxFixtures.h"
#include "platform/core/Ref.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"

using namespace platform;
using gfxtest::kWindowH;
using gfxtest::kWindowW;

namespace {

// A w x h picture of one straight colour; `hole` makes texel (hx, hy) (rows
// from the top) fully see-through.
RefPtr<Texture2D> picture(int w, int h, Color4B colour, bool hole = false, int hx = 0, int hy = 0) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        px[i * 4] = colour.r;
        px[i * 4 + 1] = colour.g;
        px[i * 4 + 2] = colour.b;
        px[i * 4 + 3] = colour.a;
    }
    if (hole) std::fill_n(&px[(static_cast<size_t>(hy) * w + hx) * 4], 4, 0);
    RefPtr<Texture2D> t(new Texture2D());
    t->release();
    t->initWithData(px.data(), px.size(), Texture2D::PixelFormat::RGBA8888, w, h, Size(w, h));
    return t;
}

TexturedQuad quadOf(Texture2D* t, float x, float y) {
    TexturedQuad q;
    q.texture = t;
    q.textureRect = Rect(0, 0, t->getPixelsWide(), t->getPixelsHigh());
    q.size = Size(t->getPixelsWide(), t->getPixelsHigh());
    q.transform = AffineTransform::translation(x, y);
    return q;
}

class HiddenDrawing : public gfxtest::GfxTest {
protected:
    Renderer& renderer = Renderer::instance();
    RefPtr<Texture2D> red = picture(kWindowW, kWindowH, Color4B(255, 0, 0, 255));
    RefPtr<Texture2D> blue = picture(kWindowW, kWindowH, Color4B(0, 0, 255, 255));

    void SetUp() override {
        gfxtest::GfxTest::SetUp();
        renderer.setWindowSize(Size(kWindowW, kWindowH));
    }
    // A frame: cleared to transparent, the red picture over the window (a
    // touch faded), then
    // `cover` (which draws the would-be cover and whatever goes with it).
    uint64_t frame(const std::function<void()>& cover) {
        uint64_t before = renderer.hiddenDrawing();
        renderer.beginFrame(Color4F(0, 0, 0, 0));
        TexturedQuad under = quadOf(red.get(), 0, 0);
        under.opacity = 254;  // not a cover itself
        renderer.drawQuad(under);
        cover();
        renderer.endFrame();
        return renderer.hiddenDrawing() - before;
    }
};

TEST_F(HiddenDrawing, AnOpaquePictureOverTheWindowHidesWhatLiesUnder) {
    RefPtr<Texture2D> bigger = picture(kWindowW + 30, kWindowH + 20, Color4B(0, 0, 255, 255));
    struct Case {
        const char* name;
        std::function<void()> cover;
    };
    const Case cases[] = {
        {"the window's size", [&] { renderer.drawQuad(quadOf(blue.get(), 0, 0)); }},
        {"larger, reaching past every edge", [&] { renderer.drawQuad(quadOf(bigger.get(), -10, -7)); }},
        {"tinted", [&] {
             TexturedQuad q = quadOf(blue.get(), 0, 0);
             q.color = Color3B(0, 0, 128);
             renderer.drawQuad(q);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame(c.cover), 2u) << c.name << ": the clear and the red picture are skipped";
        Color4B p = gfxtest::pixel(kWindowW / 2, kWindowH / 2);
        EXPECT_EQ(p.r, 0) << c.name << ": " << gfxtest::str(p);
        EXPECT_EQ(p.a, 255) << c.name;
    }
    // Drawing on top of the cover shows as usual.
    RefPtr<Texture2D> green = picture(8, 8, Color4B(0, 255, 0, 255));
    frame([&] {
        renderer.drawQuad(quadOf(blue.get(), 0, 0));
        renderer.drawQuad(quadOf(green.get(), 4, 4));
    });
    EXPECT_TRUE(gfxtest::near(gfxtest::pixel(6, 6), Color4B(0, 255, 0, 255), 0)) << gfxtest::str(gfxtest::pixel(6, 6));
}

TEST_F(HiddenDrawing, WhatMightShowIsDrawn) {
    // The probe pixel (design point) where the red must show through.
    struct Case {
        const char* name;
        int probeX, probeY;
        std::function<void()> cover;
    };
    RefPtr<Texture2D> holed = picture(kWindowW, kWindowH, Color4B(0, 0, 255, 255), true, 20, kWindowH - 1 - 10);
    RefPtr<Texture2D> narrow = picture(kWindowW - 1, kWindowH, Color4B(0, 0, 255, 255));
    const Case cases[] = {
        {"faded to 254", 30, 20, [&] {
             TexturedQuad q = quadOf(blue.get(), 0, 0);
             q.opacity = 254;
             renderer.drawQuad(q);
         }},
        {"one see-through texel", 20, 10, [&] { renderer.drawQuad(quadOf(holed.get(), 0, 0)); }},
        {"a pixel short of the right edge", kWindowW - 1, 20, [&] { renderer.drawQuad(quadOf(narrow.get(), 0, 0)); }},
        {"turned by a degree", 0, 0, [&] {
             TexturedQuad q = quadOf(blue.get(), 0, 0);
             const float c = std::cos(0.0175f), s = std::sin(0.0175f);
             q.transform.a = c;
             q.transform.b = s;
             q.transform.c = -s;
             q.transform.d = c;
             renderer.drawQuad(q);
         }},
        {"inside a clip", 60, 40, [&] {
             renderer.pushClipRect(Rect(0, 0, 32, 24));
             renderer.drawQuad(quadOf(blue.get(), 0, 0));
             renderer.popClipRect();
         }},
        {"added, not blended", 30, 20, [&] {
             TexturedQuad q = quadOf(blue.get(), 0, 0);
             q.blend = BlendFunc::ADDITIVE;
             renderer.drawQuad(q);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame(c.cover), 0u) << c.name;
        Color4B p = gfxtest::pixel(c.probeX, c.probeY);
        EXPECT_GT(p.r, 0) << c.name << ": " << gfxtest::str(p);
    }
}

TEST_F(HiddenDrawing, ChannelsSwitchedOffKeepTheirValues) {
    // The red at half alpha leaves alpha 128; a cover drawn without alpha
    // writes must leave it so.
    RefPtr<Texture2D> faint = picture(kWindowW, kWindowH, Color4B(255, 0, 0, 128));
    renderer.beginFrame(Color4F(0, 0, 0, 0));
    renderer.drawQuad(quadOf(faint.get(), 0, 0));
    renderer.setColorMask(true, true, true, false);
    renderer.drawQuad(quadOf(blue.get(), 0, 0));
    renderer.setColorMask(true, true, true, true);
    renderer.endFrame();
    EXPECT_EQ(gfxtest::pixel(30, 20).a, 128) << gfxtest::str(gfxtest::pixel(30, 20));
}

TEST_F(HiddenDrawing, RenderTexturesAndCallbacksBeforeTheCoverStillSeeTheirDrawing) {
    // A callback reading the frame before the cover sees the red.
    Color4B seen;
    EXPECT_EQ(frame([&] {
                  renderer.addCommand([&] { seen = renderer.readPixel(10, 10); });
                  renderer.drawQuad(quadOf(blue.get(), 0, 0));
              }),
              0u);
    EXPECT_GE(seen.r, 254) << gfxtest::str(seen);

    // A callback that draws only into a picture of its own (a particle
    // system's canvas) runs under the cover and leaves what lies under it hidden.
    bool ran = false;
    EXPECT_EQ(frame([&] {
                  renderer.addOffscreenCommand([&] { ran = true; });
                  renderer.drawQuad(quadOf(blue.get(), 0, 0));
              }),
              2u);
    EXPECT_TRUE(ran);

    // Inside a render texture larger than the window, a picture covering
    // the window's area is not a cover: the red beyond it stays.
    RefPtr<Texture2D> canvas(new Texture2D());
    canvas->release();
    canvas->initAsRenderTarget(2 * kWindowW, 2 * kWindowH, Texture2D::PixelFormat::RGBA8888);
    RefPtr<Texture2D> wide = picture(2 * kWindowW, 2 * kWindowH, Color4B(255, 0, 0, 255));
    RenderTarget target;
    target.texture = canvas.get();
    target.designToPixels.d = -1;
    target.designToPixels.ty = 2 * kWindowH;
    target.clipW = 2 * kWindowW;
    target.clipH = 2 * kWindowH;
    RefPtr<Texture2D> wideBlue = picture(2 * kWindowW, 2 * kWindowH, Color4B(0, 0, 255, 255));
    // The red over the render target, then `cover`; the count of drawing
    // hidden, and texel (100, 10) from the top, which lies beyond a
    // window-sized picture.
    auto drawInto = [&](Texture2D* cover, Color4B& texel) {
        const uint64_t before = renderer.hiddenDrawing();
        renderer.beginFrame(Color4F(0, 0, 0, 1));
        renderer.pushRenderTarget(target);
        renderer.drawQuad(quadOf(wide.get(), 0, 0));
        renderer.drawQuad(quadOf(cover, 0, 0));
        renderer.popRenderTarget();
        renderer.endFrame();
        const std::vector<uint8_t> px = canvas->readPixels(false);
        const uint8_t* p = &px[(static_cast<size_t>(10) * 2 * kWindowW + 100) * 4];
        texel = Color4B(p[0], p[1], p[2], p[3]);
        return renderer.hiddenDrawing() - before;
    };
    Color4B texel;
    EXPECT_EQ(drawInto(blue.get(), texel), 0u);
    EXPECT_EQ(texel, Color4B(255, 0, 0, 255)) << gfxtest::str(texel);
    // A picture covering the whole render target (a transition's picture of
    // a scene under its opaque background) hides the drawing before it there,
    // and the target holds the cover.
    EXPECT_EQ(drawInto(wideBlue.get(), texel), 1u);
    EXPECT_EQ(texel, Color4B(0, 0, 255, 255)) << gfxtest::str(texel);
}

} // namespace
