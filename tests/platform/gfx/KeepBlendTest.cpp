// The keep blend {ZERO, SRC_ALPHA} (the target stays where the picture is
// opaque, only within the picture) and render textures drawn by their own
// alpha {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}, as GL blends them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/GfxFixtures.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"
#include "platform/nodes/Sprite.h"

using namespace platform;
using gfxtest::pixel;
using gfxtest::str;

namespace {

class KeepBlend : public gfxtest::GfxTest {
protected:
    // A 16 x 16 picture, bottom-left at (8, 8): its left half of alpha
    // `left`, its right half of alpha `right` (white).
    Sprite* halves(uint8_t left, uint8_t right) {
        std::vector<uint8_t> px(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &px[(y * 16 + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = x < 8 ? left : right;
            }
        std::string name = "halves" + std::to_string(++pictures_) + ".png";
        Image::declare(name, 16, 16, std::move(px));
        Sprite* s = Sprite::create(name);
        s->setAnchorPoint(Vec2::ZERO);
        s->setPosition(8, 8);
        return s;
    }
    int pictures_ = 0;
};

// Premultiplied, as the window stores it.
const Color4F kClear(0.4f, 0.2f, 0.8f, 0.8f);
const Color4B kDst(102, 51, 204, 204);

} // namespace

TEST_F(KeepBlend, TheTargetStaysInProportionToThePicturesAlpha) {
    struct Case {
        const char* name;
        uint8_t left, right, opacity;
        Color4B wantLeft, wantRight;
    };
    const Case cases[] = {
        {"opaque keeps, clear takes away", 255, 0, 255, kDst, {0, 0, 0, 0}},
        {"half alpha keeps half", 128, 255, 255, {51, 26, 102, 102}, kDst},
        {"opacity counts as alpha", 255, 255, 128, {51, 26, 102, 102}, {51, 26, 102, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = halves(c.left, c.right);
        s->setBlendFunc(BlendFunc::KEEP);
        s->setOpacity(c.opacity);
        s->setColor(Color3B(255, 0, 0));  // a tint changes nothing: only alpha counts
        gfxtest::drawFrame(s, kClear);
        EXPECT_TRUE(gfxtest::near(pixel(10, 15), c.wantLeft, 1)) << str(pixel(10, 15));
        EXPECT_TRUE(gfxtest::near(pixel(21, 15), c.wantRight, 1)) << str(pixel(21, 15));
        EXPECT_EQ(str(pixel(4, 4)), str(kDst)) << "outside the picture";
        EXPECT_EQ(str(pixel(30, 15)), str(kDst)) << "outside the picture";
    }
}

TEST_F(KeepBlend, ATurnedPictureKeepsToItsOwnArea) {
    // A clear square turned by 45 degrees about (32, 24): inside it the
    // target goes, in the corners of its bounding box it stays.
    Sprite* s = halves(0, 0);
    s->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    s->setPosition(32, 24);
    s->setRotation(45);
    s->setBlendFunc(BlendFunc::KEEP);
    gfxtest::drawFrame(s, kClear);
    EXPECT_EQ(str(pixel(32, 24)), "0,0,0,0");
    EXPECT_EQ(str(pixel(32 + 9, 24 + 9)), str(kDst));
    EXPECT_EQ(str(pixel(32 - 9, 24 - 9)), str(kDst));
}

TEST_F(KeepBlend, ARenderTextureCutUnderAnAlphaMaskShowsOnlyWhereItsAlphaIs) {
    // Opaque white into the render texture, then its alpha cut by a mask
    // under an alpha-only colour mask: the colour stays, so the texture holds
    // more colour than alpha (GL's framebuffer would hold the same).
    Renderer& r = Renderer::instance();
    RenderTexture* rt = RenderTexture::create(gfxtest::kWindowW, gfxtest::kWindowH);
    ASSERT_NE(rt, nullptr);
    rt->setPosition(gfxtest::kWindowW / 2.0f, gfxtest::kWindowH / 2.0f);
    Sprite* object = halves(255, 255);
    Sprite* mask = halves(255, 128);
    mask->setBlendFunc(BlendFunc::KEEP);
    rt->beginWithClear(0, 0, 0, 0);
    object->visit(r, AffineTransform::identity(), 0);
    r.setColorMask(false, false, false, true);
    mask->visit(r, AffineTransform::identity(), 0);
    r.setColorMask(true, true, true, true);
    rt->end();
    r.render();

    // By its own alpha: white * a + blue * (1 - a), alpha a * a + 1 * (1 - a).
    rt->getSprite()->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    gfxtest::drawFrame(rt, Color4F(0, 0, 1, 1));
    EXPECT_EQ(str(pixel(10, 15)), "255,255,255,255");
    EXPECT_TRUE(gfxtest::near(pixel(21, 15), Color4B(128, 128, 255, 191), 1)) << str(pixel(21, 15));
    EXPECT_EQ(str(pixel(4, 4)), "0,0,255,255");

    // The premultiplied factors add its whole colour, as GL would too.
    rt->getSprite()->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    gfxtest::drawFrame(rt, Color4F(0, 0, 1, 1));
    EXPECT_TRUE(gfxtest::near(pixel(21, 15), Color4B(255, 255, 255, 255), 1)) << str(pixel(21, 15));
}
