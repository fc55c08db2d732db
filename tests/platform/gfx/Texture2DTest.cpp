// Texture pixel formats: what each format's bytes become, and what is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <pixman.h>

#include "fixtures/GfxFixtures.h"
#include "platform/core/Log.h"
#include "platform/gfx/BilinearSpans.h"
#include "platform/gfx/Rasterizer.h"
#include "platform/gfx/Texture2D.h"

using namespace platform;
using PF = Texture2D::PixelFormat;

namespace {

class Textures : public gfxtest::GfxTest {};

std::vector<uint8_t> words(std::initializer_list<uint16_t> w) {
    std::vector<uint8_t> out(w.size() * 2);
    std::memcpy(out.data(), w.begin(), out.size());
    return out;
}

TEST_F(Textures, EachFormatBecomesTheColourItEncodes) {
    struct Case {
        const char* name;
        PF format;
        std::vector<uint8_t> data;  // two pixels
        Color4B first, second;      // straight colour read back (premultiplying costs at most 1)
    };
    const Case cases[] = {
        {"RGBA8888", PF::RGBA8888, {10, 20, 30, 255, 200, 100, 50, 128}, {10, 20, 30, 255}, {200, 100, 50, 128}},
        {"RGB888", PF::RGB888, {10, 20, 30, 250, 251, 252}, {10, 20, 30, 255}, {250, 251, 252, 255}},
        {"RGB565", PF::RGB565, words({0xF800, 0xFFFF}), {255, 0, 0, 255}, {255, 255, 255, 255}},
        {"A8 is white with that alpha", PF::A8, {255, 64}, {255, 255, 255, 255}, {255, 255, 255, 64}},
        {"RGBA4444", PF::RGBA4444, words({0x123F, 0xF008}), {0x11, 0x22, 0x33, 0xFF}, {0xFF, 0x00, 0x00, 0x88}},
        {"RGB5A1", PF::RGB5A1, words({0xF801, 0xFFFE}), {255, 0, 0, 255}, {0, 0, 0, 0}},
        {"I8 is an opaque grey", PF::I8, {0, 200}, {0, 0, 0, 255}, {200, 200, 200, 255}},
        {"AI88 is a grey with alpha", PF::AI88, {90, 255, 200, 64}, {90, 90, 90, 255}, {200, 200, 200, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture2D> t(new Texture2D());
        t->release();
        ASSERT_TRUE(t->initWithData(c.data.data(), c.data.size(), c.format, 2, 1, Size(2, 1)));
        EXPECT_EQ(t->getPixelFormat(), c.format);
        std::vector<uint8_t> px = t->readPixels(false);
        Color4B got[2] = {{px[0], px[1], px[2], px[3]}, {px[4], px[5], px[6], px[7]}};
        EXPECT_TRUE(gfxtest::near(got[0], c.first, 1)) << gfxtest::str(got[0]);
        EXPECT_TRUE(gfxtest::near(got[1], c.second, 1)) << gfxtest::str(got[1]);
    }
}

// Straight RGBA is stored premultiplied: every colour with every alpha
// becomes colour x alpha / 255 rounded to the nearest, whatever its place in
// a row (rows of 251 pixels, so that a row ends between groups of four);
// a picture is opaque only when every pixel is.
TEST_F(Textures, EveryColourWithEveryAlphaIsPremultipliedToTheNearest) {
    const int w = 251, h = 262;  // 65,762 pixels: every (colour, alpha) pair
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        const uint8_t c = static_cast<uint8_t>(i), a = static_cast<uint8_t>(i >> 8);
        const uint8_t px[4] = {c, static_cast<uint8_t>(255 - c), static_cast<uint8_t>(c ^ 0x5A), a};
        std::memcpy(&rgba[i * 4], px, 4);
    }
    RefPtr<Texture2D> t(new Texture2D());
    t->release();
    ASSERT_TRUE(t->initWithData(rgba.data(), rgba.size(), PF::RGBA8888, w, h, Size(w, h)));
    EXPECT_FALSE(t->isOpaque());
    pixman_image_t* img = t->pixmanImage();
    const auto* bits = reinterpret_cast<const uint8_t*>(pixman_image_get_data(img));
    const int stride = pixman_image_get_stride(img);
    auto times = [](int c, int a) { return static_cast<uint32_t>((2 * c * a + 255) / 510); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            uint32_t stored;
            std::memcpy(&stored, bits + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
            const uint32_t want = (uint32_t{s[3]} << 24) | (times(s[0], s[3]) << 16) | (times(s[1], s[3]) << 8) |
                                  times(s[2], s[3]);
            ASSERT_EQ(stored, want) << x << ", " << y;
        }
    // Opaque throughout, then with one pixel of 254 in each place of a group of four and in the tail.
    for (int late : {-1, 0, 1, 2, 3, 249, 250}) {
        std::vector<uint8_t> solid(static_cast<size_t>(w) * 2 * 4, 200);
        for (size_t i = 3; i < solid.size(); i += 4) solid[i] = 255;
        if (late >= 0) solid[static_cast<size_t>(w + late) * 4 + 3] = 254;
        RefPtr<Texture2D> fresh(new Texture2D());
        fresh->release();
        ASSERT_TRUE(fresh->initWithData(solid.data(), solid.size(), PF::RGBA8888, w, 2, Size(w, 2)));
        EXPECT_EQ(fresh->isOpaque(), late < 0) << late;
    }
}

TEST_F(Textures, BadDataIsRefusedAndTheOldPixelsStay) {
    RefPtr<Texture2D> t(new Texture2D());
    t->release();
    uint8_t px[16] = {1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255};
    ASSERT_TRUE(t->initWithData(px, sizeof px, PF::RGBA8888, 2, 2, Size(2, 2)));
    uint64_t version = t->getVersion();
    LogCapture log;
    EXPECT_FALSE(t->initWithData(px, sizeof px - 1, PF::RGBA8888, 2, 2, Size(2, 2)));  // short buffer
    EXPECT_FALSE(t->initWithData(nullptr, 16, PF::RGBA8888, 2, 2, Size(2, 2)));
    EXPECT_FALSE(t->initWithData(px, sizeof px, PF::RGBA8888, 0, 2, Size(0, 2)));
    EXPECT_FALSE(t->initWithData(px, sizeof px, PF::RGBA8888, 9000, 1, Size(9000, 1)));
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(t->getVersion(), version);
    EXPECT_EQ(t->getPixelsWide(), 2);

    // Re-initialising with good data replaces the pixels, as an upload does.
    uint8_t red[4] = {255, 0, 0, 255};
    ASSERT_TRUE(t->initWithData(red, PF::RGBA8888, 1, 1, Size(1, 1)));
    EXPECT_GT(t->getVersion(), version);
    EXPECT_EQ(t->readPixels(false)[0], 255);
    EXPECT_EQ(t->getPixelsWide(), 1);
}

// Half-shifted copies are kept only for a texture whose pixels change by
// being replaced, and go when they are: a copy made of the old pixels would
// draw them again.
TEST_F(Textures, HalfShiftedCopiesAreKeptOnlyForStillPixels) {
    std::vector<uint8_t> px(8 * 8 * 4, 200);
    auto made = [&] {
        RefPtr<Texture2D> t(new Texture2D());
        t->release();
        EXPECT_TRUE(t->initWithData(px.data(), px.size(), PF::RGBA8888, 8, 8, Size(8, 8)));
        return t;
    };
    // Drawn twice at half a pixel: copied.
    auto drawTwice = [](Texture2D* t) {
        pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, 16, 16, nullptr, 0);
        RasterTarget r;
        r.image = target;
        r.clipX1 = r.clipY1 = 16;
        for (int i = 0; i < 2; ++i)
            Rasterizer::drawImage(r, t->pixmanImage(), 0, 0, 8, 8, Affine2D{1, 0, 0, 1, 3.5, 3}, true, RasterPaint(),
                                  t->halfShiftedCopies());
        pixman_image_unref(target);
    };
    RefPtr<Texture2D> still = made();
    ASSERT_NE(still->halfShiftedCopies(), nullptr);
    drawTwice(still.get());
    EXPECT_EQ(still->halfShiftedCopies()->size(), 1u);
    ASSERT_TRUE(still->initWithData(px.data(), px.size(), PF::RGBA8888, 8, 8, Size(8, 8)));  // new pixels
    EXPECT_EQ(still->halfShiftedCopies()->size(), 0u);

    RefPtr<Texture2D> drawnInto = made();
    drawnInto->markChanged();
    EXPECT_EQ(drawnInto->halfShiftedCopies(), nullptr);

    RefPtr<Texture2D> target(new Texture2D());
    target->release();
    ASSERT_TRUE(target->initAsRenderTarget(8, 8, PF::RGBA8888));
    EXPECT_EQ(target->halfShiftedCopies(), nullptr);
}

TEST_F(Textures, ContentSizeAndNames) {
    std::vector<uint8_t> px(8 * 4 * 4, 255);
    RefPtr<Texture2D> a(new Texture2D());
    a->release();
    RefPtr<Texture2D> b(new Texture2D());
    b->release();
    ASSERT_TRUE(a->initWithData(px.data(), px.size(), PF::RGBA8888, 8, 4, Size(6, 3)));
    EXPECT_EQ(a->getContentSize(), Size(6, 3));
    EXPECT_EQ(a->getPixelsWide(), 8);
    EXPECT_TRUE(a->isOpaque());
    EXPECT_NE(a->getName(), b->getName());
    EXPECT_EQ(Texture2D::forName(a->getName()), a.get());
    EXPECT_EQ(Texture2D::bitsPerPixel(PF::RGB565), 16);
    EXPECT_EQ(a->getDescription(),
              "Texture2D " + std::to_string(a->getName()) + ": 8 x 4 pixels, RGBA8888, content 6 x 3");

    // A name outlives nothing: the texture's end frees it.
    unsigned name = b->getName();
    b.reset();
    EXPECT_EQ(Texture2D::forName(name), nullptr);
}

} // namespace
