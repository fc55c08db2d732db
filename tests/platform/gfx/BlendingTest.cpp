// Tint, opacity, the three blend modes and the colour-write mask, checked
// against the GL blend equations on premultiplied colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fixtures/GfxFixtures.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/nodes/Sprite.h"

using namespace platform;
using gfxtest::pixel;
using gfxtest::str;

namespace {

// Which blend equation a case expects.
enum class BlendMode { NORMAL, ADDITIVE, ERASE };

// Supplies the tests with solid pictures whose names never repeat within a test, so patches of
// different colours can be declared side by side.
class Blending : public gfxtest::GfxTest {
protected:
    // A 16 x 16 sprite of one straight colour, bottom-left at (8, 8).
    Sprite* patch(const Color4B& straight) {
        // The counter goes up before use, so the names run patch1.png, patch2.png and on; each
        // case in a loop gets a picture of its own colour.
        std::string name = "patch" + std::to_string(++patches_) + ".png";
        Image::declareSolid(name, 16, 16, straight.r, straight.g, straight.b, straight.a);
        Sprite* s = Sprite::create(name);
        s->setAnchorPoint(Vec2::ZERO);
        s->setPosition(8, 8);
        return s;
    }
    // GoogleTest builds a new fixture object for each test, so the count restarts at 0.
    int patches_ = 0;
};

// Premultiplied framebuffer value after drawing `src` (straight) tinted by
// `tint` with `opacity` over the premultiplied `dst`.
Color4B expected(const Color4B& src, const Color3B& tint, uint8_t opacity, BlendMode mode, const Color4B& dst) {
    // Opacity scales the source alpha; tint has no alpha and leaves it alone. Alpha 128 with
    // opacity 150 gives sa = 0.502 * 0.588 = 0.295.
    double o = opacity / 255.0, sa = src.a / 255.0 * o;
    // The source is straight, so its colour is multiplied by its own alpha here, then by tint and
    // opacity.
    double s[3] = {src.r / 255.0 * src.a / 255.0 * tint.r / 255.0 * o, src.g / 255.0 * src.a / 255.0 * tint.g / 255.0 * o,
                   src.b / 255.0 * src.a / 255.0 * tint.b / 255.0 * o};
    double d[4] = {dst.r / 255.0, dst.g / 255.0, dst.b / 255.0, dst.a / 255.0};
    double out[4] = {0, 0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        switch (mode) {
        // No further factor on s[k], which already holds the alpha. Red 200 at opacity 90 over
        // 102: 0.277 + 0.4 * (1 - 0.353) = 0.536, stored as 137.
        case BlendMode::NORMAL: out[k] = s[k] + d[k] * (1 - sa); break;
        case BlendMode::ADDITIVE: out[k] = std::min(1.0, s[k] + d[k]); break;
        // The source colour plays no part, only its alpha. With sa = 0.295, red 102 drops to 72.
        case BlendMode::ERASE: out[k] = d[k] * (1 - sa); break;
        }
    }
    switch (mode) {
    case BlendMode::NORMAL: out[3] = sa + d[3] * (1 - sa); break;
    // The clamp matters here: alpha 128 over 204 sums to 332, which would wrap to 76 in a byte.
    case BlendMode::ADDITIVE: out[3] = std::min(1.0, sa + d[3]); break;
    case BlendMode::ERASE: out[3] = d[3] * (1 - sa); break;
    }
    // Rounds to nearest, where a bare cast would cut 136.6 down to 136.
    auto b = [](double v) { return static_cast<uint8_t>(std::lround(v * 255)); };
    return Color4B(b(out[0]), b(out[1]), b(out[2]), b(out[3]));
}

TEST_F(Blending, TintOpacityAndBlendModesFollowTheBlendEquations) {
    struct Case {
        const char* name;
        BlendFunc blend;
        BlendMode mode;
        Color4B src;
        Color3B tint;
        uint8_t opacity;
    };
    // `blend` is what the sprite is given and `mode` the equation its result must follow. The row
    // with straight-alpha factors therefore has to match "normal half alpha", which has the same
    // source.
    const Case cases[] = {
        {"normal opaque", BlendFunc::ALPHA_PREMULTIPLIED, BlendMode::NORMAL, {200, 100, 50, 255}, Color3B::WHITE, 255},
        {"normal half alpha", BlendFunc::ALPHA_PREMULTIPLIED, BlendMode::NORMAL, {200, 100, 50, 128}, Color3B::WHITE, 255},
        {"normal with opacity", BlendFunc::ALPHA_PREMULTIPLIED, BlendMode::NORMAL, {200, 100, 50, 255}, Color3B::WHITE, 90},
        {"straight-alpha factors draw the same", BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendMode::NORMAL,
         {200, 100, 50, 128}, Color3B::WHITE, 255},
        {"tint", BlendFunc::ALPHA_PREMULTIPLIED, BlendMode::NORMAL, {255, 255, 255, 255}, Color3B(255, 0, 128), 255},
        {"grey tint, alpha and opacity", BlendFunc::ALPHA_PREMULTIPLIED, BlendMode::NORMAL, {240, 200, 160, 180},
         Color3B::GRAY, 200},
        {"additive", BlendFunc::ADDITIVE, BlendMode::ADDITIVE, {200, 100, 50, 128}, Color3B::WHITE, 255},
        {"additive tinted with opacity", {BlendFactor::ONE, BlendFactor::ONE}, BlendMode::ADDITIVE,
         {200, 100, 50, 255}, Color3B(0, 255, 255), 100},
        {"erase", BlendFunc::ERASE, BlendMode::ERASE, {10, 20, 30, 255}, Color3B::WHITE, 255},
        {"erase by half alpha and opacity", BlendFunc::ERASE, BlendMode::ERASE, {10, 20, 30, 128}, Color3B::RED, 150},
    };
    // Clears store their colour as given: a premultiplied one here.
    const Color4F clear(0.4f, 0.2f, 0.8f, 0.8f);
    // The clear colour in bytes (0.4 * 255 = 102, and so on); change the two together.
    const Color4B dst(102, 51, 204, 204);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = patch(c.src);
        s->setBlendFunc(c.blend);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        gfxtest::drawFrame(s, clear);
        Color4B want = expected(c.src, c.tint, c.opacity, c.mode, dst);
        // The patch spans 8 to 24 on both axes, so this pixel lies well inside it and (4, 4) well
        // outside.
        Color4B got = pixel(15, 15);
        EXPECT_TRUE(gfxtest::near(got, want, 2)) << "got " << str(got) << " want " << str(want);
        EXPECT_EQ(str(pixel(4, 4)), str(dst)) << "outside the patch";
    }
}

TEST_F(Blending, ColourMaskKeepsTheChannelsSwitchedOff) {
    Renderer& r = Renderer::instance();
    Sprite* white = patch(Color4B(255, 255, 255, 255));
    Sprite* eraser = patch(Color4B(0, 0, 0, 255));
    eraser->setBlendFunc(BlendFunc::ERASE);

    // The sprites are visited by hand so the mask can change between beginFrame and endFrame.
    r.beginFrame(Color4F(40 / 255.0f, 80 / 255.0f, 120 / 255.0f, 1));
    // Only alpha: the eraser takes the alpha and leaves the colour (the mask
    // node cuts its object this way).
    r.setColorMask(false, false, false, true);
    eraser->visit(r, AffineTransform::identity(), 0);
    // Back on before the next beginFrame, whose clear has to write every channel.
    r.setColorMask(true, true, true, true);
    r.endFrame();
    EXPECT_EQ(str(pixel(15, 15)), "40,80,120,0");
    EXPECT_EQ(str(pixel(4, 4)), "40,80,120,255");

    // Red off: a white picture lights green and blue only; clears obey too.
    r.beginFrame(Color4F(40 / 255.0f, 80 / 255.0f, 120 / 255.0f, 1));
    r.setColorMask(false, true, true, true);
    white->visit(r, AffineTransform::identity(), 0);
    // Asks for red 255 with green and blue 0 over the whole window. Red is masked, so it keeps the
    // 40 from beginFrame, and both probes read 40,0,0,255.
    r.clear(Color4F(1, 0, 0, 1));
    r.setColorMask(true, true, true, true);
    r.endFrame();
    EXPECT_EQ(str(pixel(15, 15)), "40,0,0,255");
    EXPECT_EQ(str(pixel(4, 4)), "40,0,0,255");

    // The mask is state: switched on again, everything draws.
    gfxtest::drawFrame(white);
    EXPECT_EQ(str(pixel(15, 15)), "255,255,255,255");
}

TEST_F(Blending, SolidRectsAndTrianglesBlendLikePictures) {
    Renderer& r = Renderer::instance();
    r.beginFrame(Color4F(0, 0, 0, 1));
    // Covers 4 to 14 on both axes, so pixel 14 is the first one outside. Half-alpha red over
    // opaque black gives 128 and leaves alpha at 255.
    r.drawSolidRect(Rect(0, 0, 10, 10), AffineTransform::translation(4, 4), Color4B(255, 0, 0, 128));
    TexturedVertex v[3];
    v[0].position = Vec2(30, 4);
    v[1].position = Vec2(60, 4);
    v[2].position = Vec2(30, 34);
    for (auto& x : v) x.color = Color4B(0, 255, 0, 255);
    TexturedTriangles tri;
    // No indices are given: the three vertices form one triangle in the order they stand.
    tri.vertices = v;
    tri.vertexCount = 3;
    r.drawTriangles(tri);
    r.endFrame();
    EXPECT_EQ(str(pixel(8, 8)), "128,0,0,255");
    EXPECT_EQ(str(pixel(14, 8)), "0,0,0,255");
    EXPECT_EQ(str(pixel(34, 8)), "0,255,0,255");   // inside the triangle
    // The slanted edge is the line x + y = 64. Pixel (34, 8) has its centre at a sum of 43, this
    // one at 87.
    EXPECT_EQ(str(pixel(56, 30)), "0,0,0,255");    // beyond its slanted edge
}

TEST_F(Blending, TexturedTrianglesMatchTheSpriteDrawingTheSameQuad) {
    gfxtest::declareQuadrants("quads.png", 4);
    Renderer& r = Renderer::instance();
    Sprite* s = Sprite::create("quads.png");
    // Set on the texture itself, so the triangles below sample it the same way as the sprite.
    s->getTexture()->setAliasTexParameters();
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(4, 4);
    s->setScale(2);
    s->setRotation(20);
    gfxtest::drawFrame(s);
    // Copied out row by row before the second frame replaces the window; the lookup y * kWindowW +
    // x relies on this order.
    std::vector<Color4B> bySprite;
    for (int y = 0; y < gfxtest::kWindowH; ++y)
        for (int x = 0; x < gfxtest::kWindowW; ++x) bySprite.push_back(pixel(x, y));

    // The same quad as two triangles over the sprite's content (8 x 8).
    TexturedVertex v[4];
    // Each row is x, y, u, v. The v axis runs against y: the bottom corners take v = 1.
    const float corners[4][4] = {{0, 0, 0, 1}, {8, 0, 1, 1}, {8, 8, 1, 0}, {0, 8, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = Vec2(corners[i][0], corners[i][1]);
        v[i].texCoord = Vec2(corners[i][2], corners[i][3]);
        v[i].color = Color4B(255, 255, 255, 255);
    }
    const uint16_t idx[] = {0, 1, 2, 0, 2, 3, 7, 7, 7};  // the last one points nowhere: skipped
    TexturedTriangles t;
    t.texture = s->getTexture();
    t.vertices = v;
    t.vertexCount = 4;
    t.indices = idx;
    // Counts the bad triple too, so the renderer really meets index 7 with only 4 vertices.
    t.indexCount = 9;
    // Carries the sprite's position, scale and rotation, so the vertices stay in its own 0 to 8
    // space.
    t.transform = s->getNodeToWorldTransform();
    r.beginFrame(Color4F(0, 0, 0, 1));
    r.drawTriangles(t);
    r.endFrame();
    // Edges are antialiased differently; inside, every pixel agrees.
    int differing = 0, inside = 0;
    AffineTransform toNode = s->getWorldToNodeTransform();
    for (int y = 0; y < gfxtest::kWindowH; ++y) {
        for (int x = 0; x < gfxtest::kWindowW; ++x) {
            Vec2 p = toNode.apply(Vec2(x + 0.5f, y + 0.5f));
            // Takes pixel centres back into the sprite's space and drops a border of 0.5 units,
            // one pixel at scale 2, where the edges are antialiased.
            if (p.x < 0.5f || p.y < 0.5f || p.x > 7.5f || p.y > 7.5f) continue;
            ++inside;
            if (pixel(x, y) != bySprite[static_cast<size_t>(y) * gfxtest::kWindowW + x]) ++differing;
        }
    }
    // Guards against a comparison that passes by looking at nothing: the 7 x 7 unit interior at
    // scale 2 holds about 196 pixels.
    EXPECT_GT(inside, 150);
    EXPECT_EQ(differing, 0);
}

} // namespace
