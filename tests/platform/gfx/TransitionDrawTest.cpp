// The pictures of the fade, cross-fade and page turn at a given progress.
#include <gtest/gtest.h>

#include "fixtures/GfxFixtures.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TransitionDraw.h"
#include "platform/nodes/Sprite.h"

using namespace platform;
using gfxtest::pixel;
using gfxtest::str;

namespace {

class Transitions : public gfxtest::GfxTest {
protected:
    void SetUp() override {
        gfxtest::GfxTest::SetUp();
        // The outgoing scene: red with a green stripe in its last four
        // columns; the incoming one: blue.
        std::vector<uint8_t> px(static_cast<size_t>(gfxtest::kWindowW) * gfxtest::kWindowH * 4);
        for (int y = 0; y < gfxtest::kWindowH; ++y)
            for (int x = 0; x < gfxtest::kWindowW; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * gfxtest::kWindowW + x) * 4];
                bool stripe = x >= gfxtest::kWindowW - 4;
                p[0] = stripe ? 0 : 255;
                p[1] = stripe ? 255 : 0;
                p[2] = 0;
                p[3] = 255;
            }
        Image::declare("out.png", gfxtest::kWindowW, gfxtest::kWindowH, px);
        Image::declareSolid("in.png", gfxtest::kWindowW, gfxtest::kWindowH, 0, 0, 255, 255);
        out_ = Sprite::create("out.png");
        in_ = Sprite::create("in.png");
        out_->setAnchorPoint(Vec2::ZERO);
        in_->setAnchorPoint(Vec2::ZERO);
    }
    template <typename Draw>
    void frame(Draw draw) {
        Renderer& r = Renderer::instance();
        r.beginFrame(Color4F(0, 0, 0, 1));
        draw(r);
        r.endFrame();
    }
    Sprite* out_ = nullptr;
    Sprite* in_ = nullptr;
};

TEST_F(Transitions, FadeDrawsTheSceneUnderAVeil) {
    frame([&](Renderer& r) { TransitionDraw::fade(r, out_, AffineTransform::identity(), 0, Color3B::WHITE, 128); });
    EXPECT_TRUE(gfxtest::near(pixel(10, 10), Color4B(255, 128, 128, 255), 1)) << str(pixel(10, 10));
    frame([&](Renderer& r) { TransitionDraw::fade(r, in_, AffineTransform::identity(), 0, Color3B::BLACK, 0); });
    EXPECT_EQ(str(pixel(10, 10)), "0,0,255,255");
    frame([&](Renderer& r) { TransitionDraw::fade(r, in_, AffineTransform::identity(), 0, Color3B::WHITE, 255); });
    EXPECT_EQ(str(pixel(10, 10)), "255,255,255,255");
}

TEST_F(Transitions, CrossFadeMixesByProgress) {
    frame([&](Renderer& r) { TransitionDraw::crossFade(r, out_, in_, AffineTransform::identity(), 0, 0.25f); });
    EXPECT_TRUE(gfxtest::near(pixel(10, 10), Color4B(191, 0, 64, 255), 1)) << str(pixel(10, 10));
    frame([&](Renderer& r) { TransitionDraw::crossFade(r, out_, in_, AffineTransform::identity(), 0, 1.0f); });
    EXPECT_EQ(str(pixel(10, 10)), "0,0,255,255");
}

TEST_F(Transitions, PageTurnFoldsFromTheRightAndBackwardsReturnsFromTheLeft) {
    // A quarter turned: the fold at x 48 of 64; the page's last 16 columns lie
    // mirrored over x 32..47 (their back, greyed); beyond the fold the
    // incoming scene shows.
    frame([&](Renderer& r) { TransitionDraw::pageTurn(r, out_, in_, AffineTransform::identity(), 0, 0.25f, false); });
    EXPECT_EQ(str(pixel(10, 20)), "255,0,0,255");
    EXPECT_EQ(str(pixel(40, 20)), "200,0,0,255");
    EXPECT_EQ(str(pixel(33, 20)), "0,200,0,255");  // the stripe of columns 60..63, mirrored to 32..35
    EXPECT_EQ(str(pixel(36, 20)), "200,0,0,255");
    EXPECT_EQ(str(pixel(56, 20)), "0,0,255,255");

    // Backwards at 0.75 is the same fold, with the incoming scene as the page.
    frame([&](Renderer& r) { TransitionDraw::pageTurn(r, out_, in_, AffineTransform::identity(), 0, 0.75f, true); });
    EXPECT_EQ(str(pixel(10, 20)), "0,0,255,255");
    EXPECT_EQ(str(pixel(40, 20)), "0,0,200,255");
    EXPECT_EQ(str(pixel(56, 20)), "255,0,0,255");

    // The ends: all outgoing at the start, all incoming at the end, either way.
    struct End {
        float progress;
        bool backwards;
        const char* left;
        const char* right;
    };
    const End ends[] = {{0, false, "255,0,0,255", "0,255,0,255"},
                        {1, false, "0,0,255,255", "0,0,255,255"},
                        {0, true, "255,0,0,255", "0,255,0,255"},
                        {1, true, "0,0,255,255", "0,0,255,255"}};
    for (const End& e : ends) {
        frame([&](Renderer& r) {
            TransitionDraw::pageTurn(r, out_, in_, AffineTransform::identity(), 0, e.progress, e.backwards);
        });
        EXPECT_EQ(str(pixel(2, 20)), e.left) << e.progress << " " << e.backwards;
        EXPECT_EQ(str(pixel(62, 20)), e.right) << e.progress << " " << e.backwards;
    }
}

} // namespace
