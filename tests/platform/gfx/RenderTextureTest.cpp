// Render textures: drawing into them, reading back, saving, their sprite,
// keep-matrix and the virtual viewport of the pixel hit test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "fixtures/GfxFixtures.h"
#include "platform/core/Log.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Sprite.h"

using namespace platform;
using gfxtest::pixel;
using gfxtest::str;

namespace {

class RenderTextures : public gfxtest::GfxTest {
protected:
    // The quadrant picture (cells of 2) with its bottom-right cell half
    // transparent, sitting with its bottom-left corner at the origin.
    Sprite* picture() {
        gfxtest::declareQuadrants("quads.png", 2);
        Image probe;
        probe.initWithImageFile("quads.png");
        std::vector<uint8_t> px(probe.getData(), probe.getData() + probe.getDataLen());
        px.resize(4 * 4 * 4);  // the quadrants picture is 4 x 4
        for (size_t y = 2; y < 4; ++y)
            for (size_t x = 2; x < 4; ++x) px.at((y * 4 + x) * 4 + 3) = 100;
        Image::declare("quads-alpha.png", 4, 4, px);
        Sprite* s = Sprite::create("quads-alpha.png");
        s->getTexture()->setAliasTexParameters();
        s->setAnchorPoint(Vec2::ZERO);
        return s;
    }
    void drawInto(RenderTexture* rt, Node* n) {
        rt->beginWithClear(0, 0, 0, 0);
        n->visit(Renderer::instance(), AffineTransform::identity(), 0);
        rt->end();
    }
};

TEST_F(RenderTextures, ReadBackSaveAndLoadAgainGiveTheSamePixels) {
    RefPtr<RenderTexture> rt(RenderTexture::create(6, 5));
    Sprite* s = picture();
    s->setPosition(1, 1);
    drawInto(rt.get(), s);

    RefPtr<Image> drawn(rt->newImage());
    drawn->release();
    ASSERT_EQ(drawn->getWidth(), 6);
    ASSERT_EQ(drawn->getHeight(), 5);
    // Row 0 on top: the picture stands upright one pixel in from the left
    // and the bottom, so its red cell starts at row 0, column 1.
    auto at = [&](const Image* img, int x, int y) {
        const uint8_t* p = img->getData() + (static_cast<size_t>(y) * img->getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(str(at(drawn.get(), 1, 0)), "255,0,0,255");
    EXPECT_EQ(str(at(drawn.get(), 4, 1)), "0,255,0,255");
    EXPECT_EQ(str(at(drawn.get(), 2, 3)), "0,0,255,255");
    EXPECT_EQ(str(at(drawn.get(), 4, 3)), "255,255,255,100");
    EXPECT_EQ(str(at(drawn.get(), 0, 4)), "0,0,0,0");
    EXPECT_EQ(str(at(drawn.get(), 5, 0)), "0,0,0,0");

    std::string savedPath;
    ASSERT_TRUE(rt->saveToFile("round.png", true, [&](RenderTexture*, const std::string& p) { savedPath = p; }));
    Renderer::instance().beginFrame(Color4F(0, 0, 0, 1));
    Renderer::instance().endFrame();
    Renderer::instance().beginFrame(Color4F(0, 0, 0, 1));
    ASSERT_EQ(savedPath, writableDir() + "round.png");

    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(savedPath));
    ASSERT_EQ(loaded.getDataLen(), drawn->getDataLen());
    EXPECT_TRUE(std::equal(loaded.getData(), loaded.getData() + loaded.getDataLen(), drawn->getData()));

    // Drawn again from the file, the texture holds the same premultiplied
    // pixels as before (half-transparent ones included).
    RefPtr<RenderTexture> again(RenderTexture::create(6, 5));
    RefPtr<Texture2D> tex(new Texture2D());
    tex->release();
    ASSERT_TRUE(tex->initWithImage(&loaded));
    Sprite* copy = Sprite::createWithTexture(tex.get());
    copy->setAnchorPoint(Vec2::ZERO);
    drawInto(again.get(), copy);
    RefPtr<Image> redrawn(again->newImage());
    redrawn->release();
    EXPECT_TRUE(std::equal(redrawn->getData(), redrawn->getData() + redrawn->getDataLen(), drawn->getData()));
}

TEST_F(RenderTextures, SaveCallbackRunsOnTheNextFrameAndKeepsTheTextureAlive) {
    Renderer& r = Renderer::instance();
    int calls = 0;
    bool fileThere = false;
    {
        RenderTexture* rt = RenderTexture::create(8, 8);
        rt->retain();
        drawInto(rt, picture());
        rt->saveToFile("later.png", true, [&](RenderTexture* t, const std::string& path) {
            ++calls;
            fileThere = std::filesystem::exists(path);
            EXPECT_EQ(t->getSprite()->getContentSize(), Size(8, 8));  // still alive
        });
        rt->release();  // the pending save keeps it
        AutoreleasePool::instance().clear();
    }
    r.beginFrame(Color4F(0, 0, 0, 1));
    r.endFrame();  // the file is written during this frame's drawing...
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(std::filesystem::exists(writableDir() + "later.png"));
    r.beginFrame(Color4F(0, 0, 0, 1));  // ...and the callback runs on the next
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(fileThere);
    r.endFrame();
    r.beginFrame(Color4F(0, 0, 0, 1));
    r.endFrame();
    EXPECT_EQ(calls, 1);
}

TEST_F(RenderTextures, BadSaveNamesAreRefused) {
    RefPtr<RenderTexture> rt(RenderTexture::create(2, 2));
    LogCapture log;
    int calls = 0;
    for (const char* name : {"../out.png", "a/../../out.png", "/tmp/out.png", ""})
        EXPECT_FALSE(rt->saveToFile(name, true, [&](RenderTexture*, const std::string&) { ++calls; })) << name;
    gfxtest::drawFrame(nullptr);
    gfxtest::drawFrame(nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.count("refused to save"), 4);
}

TEST_F(RenderTextures, ItsSpriteShowsThePictureUprightAndRgbTargetsAreOpaque) {
    RefPtr<RenderTexture> rt(RenderTexture::create(gfxtest::kWindowW, gfxtest::kWindowH));
    Sprite* s = picture();
    s->setPosition(10, 10);
    s->setScale(2);
    drawInto(rt.get(), s);
    rt->setPosition(gfxtest::kWindowW / 2.0f, gfxtest::kWindowH / 2.0f);
    gfxtest::drawFrame(rt.get());
    EXPECT_EQ(str(pixel(11, 16)), "255,0,0,255");  // red on top, as drawn
    EXPECT_EQ(str(pixel(11, 11)), "0,0,255,255");
    EXPECT_EQ(str(pixel(30, 30)), "0,0,0,255");

    RefPtr<RenderTexture> rgb(RenderTexture::create(4, 4, Texture2D::PixelFormat::RGB888));
    rgb->clear(0.2f, 0.4f, 0.6f, 0.0f);
    RefPtr<Image> img(rgb->newImage());
    img->release();
    EXPECT_EQ(str(Color4B(img->getData()[0], img->getData()[1], img->getData()[2], img->getData()[3])),
              "51,102,153,255");
}

TEST_F(RenderTextures, TargetsNestAndDrawingContinuesInTheOuterOne) {
    RefPtr<RenderTexture> outer(RenderTexture::create(8, 8));
    RefPtr<RenderTexture> inner(RenderTexture::create(8, 8));
    Renderer& r = Renderer::instance();
    outer->beginWithClear(1, 0, 0, 1);
    inner->beginWithClear(0, 1, 0, 1);
    inner->end();
    r.drawSolidRect(Rect(0, 0, 4, 8), AffineTransform::identity(), Color4B(0, 0, 255, 255));
    outer->end();
    RefPtr<Image> o(outer->newImage());
    o->release();
    RefPtr<Image> i(inner->newImage());
    i->release();
    EXPECT_EQ(o->getData()[0 * 4 + 2], 255);  // left half blue
    EXPECT_EQ(o->getData()[6 * 4 + 0], 255);  // right half still red
    EXPECT_EQ(i->getData()[1], 255);          // inner all green
    EXPECT_EQ(i->getData()[2], 0);
}

// The hit test's set-up: a 1 x 1 target that keeps the window's matrix and
// has the window as virtual viewport, the sprite moved so the asked point
// lies on the target's one pixel, and a command that reads that pixel.
TEST_F(RenderTextures, OnePixelTargetReadsTheSpritePixelUnderAPoint) {
    RefPtr<RenderTexture> rt(RenderTexture::create(1, 1));
    rt->setKeepMatrix(true);
    Rect window(0, 0, gfxtest::kWindowW, gfxtest::kWindowH);
    rt->setVirtualViewport(Vec2::ZERO, window, window);
    Sprite* s = picture();
    s->setScale(3);  // 12 x 12 on screen; the scale stays during the test
    Renderer& r = Renderer::instance();
    auto hit = [&](Vec2 p) {
        Color4B read(9, 9, 9, 9);
        s->setPosition(-p.x * 3, -p.y * 3);
        rt->beginWithClear(0, 0, 0, 0);
        s->visit(r, AffineTransform::identity(), 0);
        r.addCommand([&] { read = r.readPixel(0, 0); });
        rt->end();
        uint64_t before = r.executedCommands();
        r.render();
        EXPECT_GT(r.executedCommands(), before);
        return read;
    };
    // Points in the sprite's own space (4 x 4 content).
    EXPECT_EQ(str(hit(Vec2(0.5f, 3.5f))), "255,0,0,255");
    EXPECT_EQ(str(hit(Vec2(3.2f, 3.2f))), "0,255,0,255");
    EXPECT_EQ(str(hit(Vec2(0.2f, 0.2f))), "0,0,255,255");
    EXPECT_EQ(str(hit(Vec2(3.5f, 0.5f))), "100,100,100,100");  // half-transparent white, premultiplied
    EXPECT_EQ(str(hit(Vec2(5, 1))), "0,0,0,0");                // beside it
    EXPECT_EQ(str(hit(Vec2(-0.6f, 1))), "0,0,0,0");
}

TEST_F(RenderTextures, ReadPixelCountsRowsFromTheBottomOfTheBoundTarget) {
    RefPtr<RenderTexture> rt(RenderTexture::create(4, 3));
    Renderer& r = Renderer::instance();
    Color4B low, high, outside, window;
    rt->beginWithClear(0, 0, 0, 0);
    r.drawSolidRect(Rect(0, 0, 4, 1), AffineTransform::identity(), Color4B(255, 0, 0, 255));
    r.addCommand([&] {
        low = r.readPixel(2, 0);
        high = r.readPixel(2, 2);
        outside = r.readPixel(4, 0);
    });
    rt->end();
    r.beginFrame(Color4F(0, 0, 1, 1));
    r.addCommand([&] { window = r.readPixel(0, 0); });
    r.endFrame();
    EXPECT_EQ(str(low), "255,0,0,255");
    EXPECT_EQ(str(high), "0,0,0,0");
    EXPECT_EQ(str(outside), "0,0,0,0");
    EXPECT_EQ(str(window), "0,0,255,255");
}

// The colour picker's read: glReadPixels's shape on the bound render texture
// (begun, rendered, read, ended), in straight colour. A soft edge of a red
// stroke keeps its red; the stored (premultiplied) value of readPixel does not.
TEST_F(RenderTextures, GlStyleReadGivesStraightColourOfTheBoundTarget) {
    RefPtr<RenderTexture> rt(RenderTexture::create(4, 3));
    Renderer& r = Renderer::instance();
    rt->beginWithClear(0, 0, 0, 0);
    // Row 0: opaque red; row 1: red at a quarter alpha (a brush's soft edge).
    r.drawSolidRect(Rect(0, 0, 4, 1), AffineTransform::identity(), Color4B(255, 0, 0, 255));
    r.drawSolidRect(Rect(0, 1, 4, 1), AffineTransform::identity(), Color4B(255, 0, 0, 64));
    r.render();
    uint8_t px[4 * 4];
    std::fill(std::begin(px), std::end(px), 9);
    ASSERT_TRUE(r.readPixels(1, 0, 1, 4, GLTexFormat::RGBA, GLTexType::UNSIGNED_BYTE, px));
    Color4B stored = r.readPixel(1, 1);
    rt->end();
    r.render();
    auto at = [&](int i) { return str(Color4B(px[i * 4], px[i * 4 + 1], px[i * 4 + 2], px[i * 4 + 3])); };
    EXPECT_EQ(at(0), "255,0,0,255");  // bottom row first
    EXPECT_EQ(at(1), "255,0,0,64");   // the soft edge: still red
    EXPECT_EQ(str(stored), "64,0,0,64");
    EXPECT_EQ(at(2), "0,0,0,0");  // nothing drawn there
    EXPECT_EQ(at(3), "0,0,0,0");  // above the texture

    // Formats other than RGBA bytes are refused and write nothing.
    LogCapture log;
    uint8_t untouched[4] = {7, 7, 7, 7};
    EXPECT_FALSE(r.readPixels(0, 0, 1, 1, GLTexFormat::RGB, GLTexType::UNSIGNED_BYTE, untouched));
    EXPECT_FALSE(r.readPixels(0, 0, 1, 1, GLTexFormat::RGBA, GLTexType::UNSIGNED_SHORT_4_4_4_4, untouched));
    EXPECT_FALSE(r.readPixels(0, 0, 1, 1, GLTexFormat::RGBA, GLTexType::UNSIGNED_BYTE, nullptr));
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(log.count("readPixels"), 3);
}

// A target without alpha (the colouring book's pick texture) reads opaque:
// a soft edge drawn into it is its colour over what was there.
TEST_F(RenderTextures, GlStyleReadOfAnRgbTargetIsOpaque) {
    RefPtr<RenderTexture> rgb(RenderTexture::create(2, 2, Texture2D::PixelFormat::RGB888));
    Renderer& r = Renderer::instance();
    rgb->beginWithClear(0, 0, 0, 0);
    r.drawSolidRect(Rect(0, 0, 1, 2), AffineTransform::identity(), Color4B(0, 255, 0, 128));
    r.render();
    uint8_t px[8];
    ASSERT_TRUE(r.readPixels(0, 0, 2, 1, GLTexFormat::RGBA, GLTexType::UNSIGNED_BYTE, px));
    rgb->end();
    r.render();
    EXPECT_EQ(str(Color4B(px[0], px[1], px[2], px[3])), "0,128,0,255");
    EXPECT_EQ(str(Color4B(px[4], px[5], px[6], px[7])), "0,0,0,255");
}

} // namespace
