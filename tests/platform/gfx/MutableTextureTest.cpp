// The mutable texture: single pixels read and written on the CPU in five
// formats, shown only after apply, and the formats it leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/GfxFixtures.h"
#include "platform/core/Log.h"
#include "platform/gfx/MutableTexture.h"
#include "platform/gfx/Renderer.h"
#include "platform/nodes/Sprite.h"

using namespace platform;
using gfxtest::str;
using PF = Texture2D::PixelFormat;

namespace {

// Exercises a texture whose pixels are edited in a CPU buffer and reach the drawn picture only
// through apply. Tests build textures with make, change the buffer by fill, setPixelAt,
// setPixelsInRow or copy, and read it back with pixelAt, while drawn asks what the renderer holds.
// Comparing the two, along with isDirty and getVersion, tells a buffered write from an uploaded
// one. The later tests cover pixel bounds, formats without pixel access, and the renderer's own
// upload call. The renderer and the log are shared by the tests, so binding and echo are set back
// at the end.
class MutableTextures : public gfxtest::GfxTest {};

// A texture over a zeroed buffer of w x h pixels.
RefPtr<MutableTexture> make(PF format, int w, int h, Size content = Size()) {
    // A zero width stands for "no content given": the content then covers the whole buffer.
    // Passing a smaller or larger size makes content and buffer differ on purpose.
    if (content.width == 0) content = Size(static_cast<float>(w), static_cast<float>(h));
    RefPtr<MutableTexture> t(new MutableTexture());
    // Drops the reference that came with new, leaving the RefPtr as the only owner. The same
    // pairing follows every new and copy below.
    t->release();
    size_t bytes = static_cast<size_t>(w) * h * (Texture2D::bitsPerPixel(format) / 8);
    // The trailing parentheses zero the buffer, which tests rely on when they expect unwritten
    // bytes to be 0.
    auto* data = new uint8_t[bytes]();
    // Ownership of the buffer passes to the texture only on success. After a failure it is still
    // ours to free, and the empty pointer returned makes the caller's ASSERT_TRUE stop the test.
    if (!t->initWithData(data, format, w, h, content)) {
        delete[] data;
        return {};
    }
    return t;
}

// What the renderer draws of the texture at (x, y), straight colour.
Color4B drawn(const Texture2D* t, int x, int y) {
    // The result has four bytes per pixel whatever the texture's format, with rows as wide as the
    // texture: in a 4-wide one, (3, 2) starts at byte (2 * 4 + 3) * 4 = 44. Coordinates are not
    // checked.
    std::vector<uint8_t> px = t->readPixels(false);
    const uint8_t* p = &px[(static_cast<size_t>(y) * t->getPixelsWide() + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

Vec2 at(int x, int y) { return Vec2(static_cast<float>(x), static_cast<float>(y)); }

TEST_F(MutableTextures, EachFormatReadsWritesFillsCopiesAndShowsAfterApply) {
    struct Row {
        const char* name;
        PF format;
        unsigned bytes;
        Color4B write, reads, draws;  // a colour, what pixelAt gives back, what is drawn after apply
        Color4B blackReads;           // what opaque black reads back as
    };
    // Reading back and drawing expand the short channels differently. In RGB5A1, 200 is stored as
    // 200 / 8 = 25; pixelAt gives 25 * 8 = 200, but drawing scales to the full range, 25 * 255 /
    // 31 = 206. In RGBA4444 both repeat the digit, so 0x12 becomes 0x11.
    const Row rows[] = {
        {"RGBA8888", PF::RGBA8888, 4, {10, 20, 30, 200}, {10, 20, 30, 200}, {10, 20, 30, 200}, {0, 0, 0, 255}},
        {"RGB565", PF::RGB565, 2, {255, 255, 255, 0}, {248, 252, 248, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}},
        {"A8", PF::A8, 1, {10, 20, 30, 77}, {255, 255, 255, 77}, {255, 255, 255, 77}, {255, 255, 255, 255}},
        {"RGBA4444", PF::RGBA4444, 2, {0x12, 0x34, 0x56, 0x78}, {0x11, 0x33, 0x55, 0x77}, {0x11, 0x33, 0x55, 0x77},
         {0, 0, 0, 255}},
        {"RGB5A1", PF::RGB5A1, 2, {200, 100, 50, 1}, {200, 96, 48, 255}, {206, 99, 49, 255}, {0, 0, 0, 255}},
    };
    const Color4B black(0, 0, 0, 255);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<MutableTexture> t = make(row.format, 4, 3);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->getBytesPerPixel(), row.bytes);
        Color4B before = drawn(t.get(), 0, 0);
        uint64_t version = t->getVersion();

        // Fill, then one pixel: the buffer changes, the drawn picture does not.
        t->fill(row.write);
        // The fractions are cut off, so this writes pixel (2, 1), the one singled out in the loop
        // below.
        EXPECT_TRUE(t->setPixelAt(Vec2(2.9f, 1.1f), black));
        EXPECT_TRUE(t->isDirty());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                Color4B want = (x == 2 && y == 1) ? row.blackReads : row.reads;
                EXPECT_EQ(t->pixelAt(at(x, y)), want) << x << "," << y << " " << str(t->pixelAt(at(x, y)));
            }
        EXPECT_EQ(t->getVersion(), version) << "nothing uploaded before apply";
        // The earlier sample came from (0, 0), yet it can stand for (3, 2) because the zeroed
        // buffer draws the same everywhere.
        EXPECT_EQ(drawn(t.get(), 3, 2), before);

        t->apply();
        EXPECT_FALSE(t->isDirty());
        EXPECT_GT(t->getVersion(), version);
        // One step of tolerance allows for rounding when short channels are scaled up to 8 bits.
        EXPECT_TRUE(gfxtest::near(drawn(t.get(), 3, 2), row.draws, 1)) << str(drawn(t.get(), 3, 2));
        EXPECT_EQ(Renderer::instance().boundTexture2D(), 0u) << "apply unbinds";

        // A region copied two columns right and one row up: the rest stays.
        RefPtr<MutableTexture> dst = make(row.format, 4, 3);
        // Sampled instead of written as a constant, since zero bytes read differently by format:
        // RGB565 has no alpha and reads opaque, A8 reads white with alpha 0.
        Color4B untouched = dst->pixelAt(at(1, 0));
        // Source (x, y) lands on (x + 2, y + 1), so only source columns 0 and 1 of rows 0 and 1
        // fit in the 4 x 3 target. The black pixel at (2, 1) would land on column 4 and is
        // dropped, which is why both copied pixels expect the fill colour.
        dst->copy(t.get(), Vec2(2, 1));
        EXPECT_EQ(dst->pixelAt(at(2, 1)), row.reads) << "from (0, 0)";
        EXPECT_EQ(dst->pixelAt(at(3, 2)), row.reads) << "from (1, 1)";
        EXPECT_EQ(dst->pixelAt(at(1, 0)), untouched);
        EXPECT_EQ(dst->pixelAt(at(0, 2)), untouched);

        // A mutable copy reads the same and is a buffer of its own.
        RefPtr<MutableTexture> twin(t->copy());
        twin->release();
        ASSERT_TRUE(twin);
        EXPECT_NE(twin->getTexData(), t->getTexData());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(twin->pixelAt(at(x, y)), t->pixelAt(at(x, y)));
        EXPECT_TRUE(twin->setPixelAt(at(0, 0), black));
        EXPECT_EQ(t->pixelAt(at(0, 0)), row.reads) << "the copy's writes stay in the copy";

        // A plain copy draws the same pixels and keeps none of its own.
        RefPtr<Texture2D> plain(t->copyMutable(false));
        plain->release();
        ASSERT_TRUE(plain);
        EXPECT_EQ(dynamic_cast<MutableTexture*>(plain.get()), nullptr);
        EXPECT_EQ(drawn(plain.get(), 2, 1), drawn(t.get(), 2, 1));
        EXPECT_EQ(plain->getContentSize(), Size(4, 3));
    }
}

TEST_F(MutableTextures, PixelsExistOnlyInsideTheContentAndTheBuffer) {
    RefPtr<MutableTexture> t = make(PF::RGBA8888, 8, 6);
    const Color4B red(255, 0, 0, 255);
    const Color4B none(0, 0, 0, 0);
    // The sign has to be tested before the cut to an integer, as -0.5 would otherwise become 0 and
    // hit a real pixel. A refused write must not mark the texture dirty either.
    EXPECT_FALSE(t->setPixelAt(Vec2(-0.5f, 0), red)) << "would truncate to column 0";
    EXPECT_EQ(t->pixelAt(at(0, 0)), none);
    EXPECT_FALSE(t->isDirty());
    EXPECT_EQ(t->pixelAt(Vec2(-0.5f, 0)), none);
    EXPECT_FALSE(t->setPixelAt(at(8, 0), red)) << "the far edge is outside";
    EXPECT_FALSE(t->setPixelAt(at(0, 6), red));
    EXPECT_TRUE(t->setPixelAt(Vec2(2.9f, 3.1f), red));
    EXPECT_EQ(t->pixelAt(at(2, 3)), red);

    // Content narrower than the rows: fill and copy leave the rest of each row.
    RefPtr<MutableTexture> narrow = make(PF::RGBA8888, 8, 2, Size(5, 2));
    narrow->fill(red);
    // Rows are spaced by the buffer's width, not the content's: row 1 starts 8 * 4 = 32 bytes in.
    // The pointer is used again after the copy, so it also depends on the buffer staying in place.
    const uint8_t* row1 = narrow->getTexData() + 8 * 4;
    EXPECT_EQ(row1[4 * 4], 255) << "column 4 filled";
    EXPECT_EQ(row1[5 * 4], 0) << "column 5 is beyond the content";
    EXPECT_EQ(row1[7 * 4 + 3], 0);
    RefPtr<MutableTexture> source = make(PF::RGBA8888, 8, 2);
    source->fill(Color4B(0, 0, 255, 255));
    narrow->copy(source.get(), Vec2(0, 0));
    EXPECT_EQ(row1[4 * 4 + 2], 255);
    EXPECT_EQ(row1[6 * 4 + 2], 0);

    // Content larger than the buffer never reaches past it.
    RefPtr<MutableTexture> small = make(PF::RGBA8888, 2, 2, Size(6, 6));
    EXPECT_TRUE(small->setPixelAt(at(1, 1), red));
    EXPECT_FALSE(small->setPixelAt(at(2, 0), red));
    EXPECT_FALSE(small->setPixelAt(at(5, 5), red));
    EXPECT_EQ(small->pixelAt(at(0, 4)), none);
    // No expectation follows these two calls; they must simply stay within 2 x 2 pixels, even
    // though the copy's source is 8 x 6.
    small->fill(red);
    small->copy(t.get(), Vec2(0, 0));

    // Shifted ten columns: the first ten keep their colour, the source's last
    // ten columns are dropped.
    RefPtr<MutableTexture> wide = make(PF::RGBA8888, 16, 2);
    RefPtr<MutableTexture> stripes = make(PF::RGBA8888, 16, 2);
    // Each column's red value is its own number, so a copied pixel tells which source column it
    // came from.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 2; ++y) stripes->setPixelAt(at(x, y), Color4B(static_cast<uint8_t>(x), 0, 0, 255));
    wide->fill(Color4B(0, 200, 0, 255));
    wide->copy(stripes.get(), Vec2(10, 0));
    // Row 1 is the one to look at: if row 0 were not clipped, its source column 6 would run on
    // into column 0 of row 1.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(wide->pixelAt(at(x, 1)), Color4B(0, 200, 0, 255)) << x;
    for (int x = 10; x < 16; ++x) EXPECT_EQ(wide->pixelAt(at(x, 1)), Color4B(static_cast<uint8_t>(x - 10), 0, 0, 255));
}

TEST_F(MutableTextures, ARowOfPixelsIsWrittenAsSinglePixelsWouldBe) {
    const Color4B run[4] = {{1, 2, 3, 4}, {250, 0, 0, 255}, {0, 250, 0, 255}, {0, 0, 250, 255}};
    for (PF format : {PF::RGBA8888, PF::RGB565}) {
        SCOPED_TRACE(Texture2D::formatName(format));
        RefPtr<MutableTexture> rows = make(format, 5, 2, Size(3, 2));  // three content columns
        RefPtr<MutableTexture> single = make(format, 5, 2, Size(3, 2));
        // The run starts one column left of the texture: run[0] is dropped and run[1] to run[3]
        // land on columns 0 to 2, so three pixels are counted as written.
        EXPECT_EQ(rows->setPixelsInRow(-1, 1, run, 4), 3) << "the first and the last fall outside";
        for (int i = 0; i < 4; ++i) single->setPixelAt(at(i - 1, 1), run[i]);
        EXPECT_TRUE(rows->isDirty());
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 2; ++y) EXPECT_EQ(rows->pixelAt(at(x, y)), single->pixelAt(at(x, y))) << x << "," << y;
        EXPECT_EQ(rows->pixelAt(at(0, 1)), single->pixelAt(at(0, 1)));
        // Byte offset of row 1, column 3: five buffer columns for row 0 plus three. The raw bytes
        // are checked because pixelAt does not read beyond the content.
        const uint8_t* beyond = rows->getTexData() + (5 + 3) * rows->getBytesPerPixel();
        EXPECT_EQ(beyond[0], 0) << "column 3 is beyond the content";
        EXPECT_EQ(rows->setPixelsInRow(0, 2, run, 4), 0) << "a row beyond the buffer";
        EXPECT_EQ(rows->setPixelsInRow(3, 0, run, 4), 0);
    }
}

TEST_F(MutableTextures, RgbFiveFiveFiveOneAlphaIsOneBit) {
    RefPtr<MutableTexture> t = make(PF::RGB5A1, 3, 1);
    // Any alpha above zero sets the single bit and reads back as 255, so 1 and 254 give the same
    // result. Colour is kept even at alpha 0, as 255 / 8 = 31 and 31 * 8 = 248.
    t->setPixelAt(at(0, 0), Color4B(255, 255, 255, 1));
    t->setPixelAt(at(1, 0), Color4B(255, 255, 255, 254));
    t->setPixelAt(at(2, 0), Color4B(255, 255, 255, 0));
    EXPECT_EQ(t->pixelAt(at(0, 0)), Color4B(248, 248, 248, 255));
    EXPECT_EQ(t->pixelAt(at(1, 0)).a, 255);
    EXPECT_EQ(t->pixelAt(at(2, 0)), Color4B(248, 248, 248, 0));
}

TEST_F(MutableTextures, OtherFormatsAreTakenButNeverReadWrittenOrUploaded) {
    Log::setEchoToStderr(false);
    for (PF format : {PF::RGB888, PF::I8, PF::AI88}) {
        SCOPED_TRACE(Texture2D::formatName(format));
        RefPtr<MutableTexture> t = make(format, 4, 2);
        ASSERT_TRUE(t) << "the base texture takes the format";
        EXPECT_NE(t->getDescription().find(Texture2D::formatName(format)), std::string::npos) << t->getDescription();
        // Zero marks a format without pixel access, although the base texture knows its real size
        // and make used that to allocate the buffer.
        EXPECT_EQ(t->getBytesPerPixel(), 0u);
        EXPECT_FALSE(t->setPixelAt(at(1, 1), Color4B(255, 255, 255, 255)));
        t->fill(Color4B(255, 255, 255, 255));
        EXPECT_FALSE(t->isDirty());
        EXPECT_EQ(t->pixelAt(at(1, 1)), Color4B(0, 0, 0, 0));

        uint64_t version = t->getVersion();
        // Capturing starts right before apply, so the single line expected below can only be its
        // own.
        LogCapture log;
        t->apply();
        EXPECT_EQ(t->getVersion(), version) << "nothing uploaded";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("Assertion failed: NSInternalInconsistencyException"), std::string::npos)
            << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("MutableTexture.cpp:"), std::string::npos) << "where it was raised";

        // Its copy holds the whole buffer, though no pixel of it is read.
        RefPtr<MutableTexture> twin(t->copy());
        twin->release();
        ASSERT_TRUE(twin);
        EXPECT_EQ(twin->getPixelsWide(), 4);
    }

    // Before initWithData: nothing to read, write or upload.
    RefPtr<MutableTexture> empty(new MutableTexture());
    empty->release();
    LogCapture log;
    EXPECT_FALSE(empty->setPixelAt(at(0, 0), Color4B(1, 2, 3, 4)));
    EXPECT_EQ(empty->pixelAt(at(0, 0)), Color4B(0, 0, 0, 0));
    empty->apply();
    EXPECT_EQ(empty->copy(), nullptr);
    // Without any data apply returns silently, unlike the unsupported formats above, which log an
    // assertion.
    EXPECT_TRUE(log.lines().empty());
    // A failed initialisation keeps nothing: the buffer stays the caller's.
    uint8_t mine[4] = {};
    // The zero width makes this fail. The array lives on the stack, so a texture that kept the
    // pointer would later hold memory it must not free.
    EXPECT_FALSE(empty->initWithData(mine, PF::RGBA8888, 0, 1, Size(0, 1)));
    EXPECT_EQ(empty->getTexData(), nullptr);
    log.clear();
    empty->restore();
    EXPECT_EQ(log.count("restore has been disabled"), 1);
    Log::setEchoToStderr(true);
}

TEST_F(MutableTextures, TheUploadCallTakesWhatGlWouldAndRefusesTheRest) {
    Log::setEchoToStderr(false);
    Renderer& r = Renderer::instance();
    RefPtr<Texture2D> t(new Texture2D());
    t->release();
    const uint8_t clear[8] = {};
    ASSERT_TRUE(t->initWithData(clear, sizeof clear, PF::RGBA8888, 2, 1, Size(2, 1)));
    const uint8_t white[8] = {255, 255, 255, 255, 255, 255, 255, 255};
    const uint16_t words[2] = {0xF800, 0x07E0};  // 5-6-5 red, green
    LogCapture log;
    // With no texture bound, the upload that follows has no target and is refused, though its
    // arguments are otherwise valid.
    r.bindTexture2D(0);
    EXPECT_FALSE(r.texImage2D(GLTexFormat::RGBA, 2, 1, GLTexFormat::RGBA, GLTexType::UNSIGNED_BYTE, white))
        << "nothing bound";
    r.bindTexture2D(t->getName());
    EXPECT_EQ(r.boundTexture2D(), t->getName());
    // Three mismatches in turn: the internal format differs from the data's format, 4-4-4-4 words
    // are paired with RGB, and 5-6-5 words with ALPHA. Together with the unbound call they give
    // the four log lines counted below.
    EXPECT_FALSE(r.texImage2D(GLTexFormat::RGB, 2, 1, GLTexFormat::RGBA, GLTexType::UNSIGNED_BYTE, white));
    EXPECT_FALSE(r.texImage2D(GLTexFormat::RGB, 2, 1, GLTexFormat::RGB, GLTexType::UNSIGNED_SHORT_4_4_4_4, words));
    EXPECT_FALSE(r.texImage2D(GLTexFormat::ALPHA, 2, 1, GLTexFormat::ALPHA, GLTexType::UNSIGNED_SHORT_5_6_5, words));
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(drawn(t.get(), 0, 0), Color4B(0, 0, 0, 0)) << "refused uploads change nothing";

    // The accepted upload replaces RGBA8888 pixels with 5-6-5 ones in the same texture object,
    // keeping its size.
    EXPECT_TRUE(r.texImage2D(GLTexFormat::RGB, 2, 1, GLTexFormat::RGB, GLTexType::UNSIGNED_SHORT_5_6_5, words));
    EXPECT_EQ(drawn(t.get(), 0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(drawn(t.get(), 1, 0), Color4B(0, 255, 0, 255));
    EXPECT_EQ(t->getContentSize(), Size(2, 1));

    // A sprite of the texture shows the upload in the next frame.
    Sprite* s = Sprite::createWithTexture(t.get());
    s->setAnchorPoint(Vec2::ZERO);
    // Nearest-pixel sampling keeps the green neighbour from blending into the red pixel checked at
    // (0, 0).
    s->getTexture()->setAliasTexParameters();
    gfxtest::drawFrame(s);
    EXPECT_EQ(gfxtest::pixel(0, 0), Color4B(255, 0, 0, 255));
    r.bindTexture2D(0);
    Log::setEchoToStderr(true);
}

} // namespace
