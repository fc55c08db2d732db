// Pictures in and out: PNG and JPEG decoding, PNG encoding, and what bad or
// missing files turn into.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "fixtures/GfxFixtures.h"
#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

class Images : public gfxtest::GfxTest {};

std::vector<uint8_t> gradient(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
            p[3] = static_cast<uint8_t>((x + y) * 40);
        }
    return px;
}

std::vector<uint8_t> png(const std::vector<uint8_t>& rgba, int w, int h, bool alpha = true) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(ImageCodec::encodePng(rgba.data(), w, h, alpha, out, error)) << error;
    return out;
}

// A JPEG of one colour, or of busy noise (so that most of the file is scan data).
std::vector<uint8_t> jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b, bool noise = false) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) {
            uint8_t n = noise ? static_cast<uint8_t>((x * 37) ^ (c.next_scanline * 91)) : 0;
            row[x * 3] = r ^ n;
            row[x * 3 + 1] = g ^ n;
            row[x * 3 + 2] = b ^ n;
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}

// The PNG with its IHDR width and height replaced (and the CRC made good).
std::vector<uint8_t> withSize(std::vector<uint8_t> file, uint32_t w, uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        file[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
        file[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    uLong crc = crc32(0, file.data() + 12, 17);
    for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return file;
}

TEST_F(Images, PngRoundTripKeepsEveryByte) {
    std::vector<uint8_t> px = gradient(7, 5);
    Image img;
    std::vector<uint8_t> file = png(px, 7, 5);
    ASSERT_TRUE(img.initWithImageData(file.data(), file.size()));
    EXPECT_EQ(img.getWidth(), 7);
    EXPECT_EQ(img.getHeight(), 5);
    EXPECT_TRUE(img.hasAlpha());
    EXPECT_EQ(img.getFileType(), Image::Format::PNG);
    EXPECT_TRUE(std::equal(px.begin(), px.end(), img.getData()));

    // Without alpha: the colours stay and every pixel is opaque.
    std::vector<uint8_t> rgb = png(px, 7, 5, false);
    Image opaque;
    ASSERT_TRUE(opaque.initWithImageData(rgb.data(), rgb.size()));
    EXPECT_FALSE(opaque.hasAlpha());
    for (size_t i = 0; i < px.size(); i += 4) {
        ASSERT_EQ(opaque.getData()[i], px[i]);
        ASSERT_EQ(opaque.getData()[i + 3], 255);
    }

    // Saved through the file layer and read back by name.
    ASSERT_TRUE(img.saveToFile(writableDir() + "g.png"));
    Image again;
    ASSERT_TRUE(again.initWithImageFile(writableDir() + "g.png"));
    EXPECT_TRUE(std::equal(px.begin(), px.end(), again.getData()));
}

TEST_F(Images, JpegDecodesToOpaqueRgba) {
    std::vector<uint8_t> file = jpeg(16, 8, 200, 60, 30);
    Image img;
    ASSERT_TRUE(img.initWithImageData(file.data(), file.size()));
    EXPECT_EQ(img.getFileType(), Image::Format::JPG);
    EXPECT_EQ(img.getWidth(), 16);
    EXPECT_EQ(img.getHeight(), 8);
    EXPECT_FALSE(img.hasAlpha());
    const uint8_t* p = img.getData() + (4 * 16 + 5) * 4;
    EXPECT_NEAR(p[0], 200, 4);
    EXPECT_NEAR(p[1], 60, 4);
    EXPECT_NEAR(p[2], 30, 4);
    EXPECT_EQ(p[3], 255);
}

TEST_F(Images, BadFilesAreRefusedWithALogLine) {
    std::vector<uint8_t> good = png(gradient(32, 32), 32, 32);
    std::vector<uint8_t> goodJpeg = jpeg(64, 64, 10, 20, 30, true);
    auto cut = [](std::vector<uint8_t> v, size_t n) {
        v.resize(n);
        return v;
    };
    std::vector<uint8_t> badCrc = good;
    badCrc[good.size() / 2] ^= 0x5A;
    std::vector<uint8_t> jpegGarbage = goodJpeg;
    for (size_t i = 200; i < jpegGarbage.size() - 2; i += 3) jpegGarbage[i] = 0x00;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"PNG signature only", cut(good, 8)},
        {"PNG cut in its header", cut(good, 20)},
        {"PNG cut in its pixels", cut(good, good.size() / 2)},
        {"PNG without its end", cut(good, good.size() - 12)},
        {"PNG with a bad checksum", badCrc},
        {"PNG wider than the limit", withSize(good, 9000, 10)},
        {"PNG claiming far more pixels than its bytes", withSize(good, 8000, 8000)},
        {"JPEG cut in half", cut(goodJpeg, goodJpeg.size() / 2)},
        {"JPEG with zeroed data", jpegGarbage},
        {"JPEG marker only", {0xFF, 0xD8, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Image img;
        EXPECT_FALSE(img.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(img.getData(), nullptr);
        EXPECT_EQ(log.count("cannot read picture"), 1);
    }
}

TEST_F(Images, MissingAndBadPicturesShowANamedPlaceholderLoggedOnce) {
    std::vector<uint8_t> good = png(gradient(8, 8), 8, 8);
    FileUtils::instance().addMemoryFile("broken.png", std::vector<uint8_t>(good.begin(), good.begin() + 40));
    LogCapture log;
    for (const char* name : {"absent.png", "broken.png"}) {
        SCOPED_TRACE(name);
        Texture2D* a = TextureCache::instance().addImage(name);
        Texture2D* b = TextureCache::instance().addImage(name);
        Sprite* s = Sprite::create(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(a, b);
        EXPECT_EQ(s->getTexture(), a);
        EXPECT_TRUE(TextureCache::instance().isPlaceholder(a));
        EXPECT_EQ(s->getContentSize(), Size(64, 64));
        EXPECT_EQ(log.count(name), 1);
    }
    // Each name has its own colour; the pictures are checkers.
    auto px = [](const char* name, int x, int y) {
        std::vector<uint8_t> p = TextureCache::instance().addImage(name)->readPixels(false);
        return gfxtest::str(Color4B(p[(y * 64 + x) * 4], p[(y * 64 + x) * 4 + 1], p[(y * 64 + x) * 4 + 2], 255));
    };
    EXPECT_NE(px("absent.png", 0, 0), px("broken.png", 0, 0));
    EXPECT_NE(px("absent.png", 0, 0), px("absent.png", 8, 0));
    EXPECT_EQ(px("absent.png", 0, 0), px("absent.png", 8, 8));

    // Each carries its name in dark letters inside the box: a short name on
    // one line (letters 7 pixels high), a long one wrapped onto lines of ten.
    // The checker alone has no dark pixel (the nameless stand-in).
    auto inkRows = [](const std::string& name, int& left, int& right) {
        Texture2D* t = TextureCache::instance().addImage(name);
        EXPECT_EQ(t->getContentSize(), Size(64, 64));
        std::vector<uint8_t> p = t->readPixels(false);
        int rows = 0;
        left = 64, right = -1;
        for (int y = 0; y < 64; ++y) {
            bool any = false;
            for (int x = 0; x < 64; ++x) {
                const uint8_t* c = &p[(y * 64 + x) * 4];
                if (c[0] < 64 && c[1] < 64 && c[2] < 64) {
                    any = true;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            rows += any;
        }
        return rows;
    };
    int left, right;
    EXPECT_EQ(inkRows("", left, right), 0);
    int one = inkRows("absent.png", left, right);
    EXPECT_GE(one, 5);
    EXPECT_LE(one, 7);
    EXPECT_GE(left, 1);
    EXPECT_LE(right, 62);
    EXPECT_GT(inkRows("Egg1_Mountain_front.png", left, right), 2 * 7);  // three lines
    EXPECT_GE(left, 1);
    EXPECT_LE(right, 62);
}

TEST_F(Images, EachFileIsLoadedOnceAndShared) {
    std::vector<uint8_t> good = png(gradient(8, 8), 8, 8);
    FileUtils::instance().addMemoryFile("shared.png", good);
    Texture2D* t = TextureCache::instance().addImage("shared.png");
    EXPECT_FALSE(TextureCache::instance().isPlaceholder(t));
    EXPECT_EQ(Sprite::create("shared.png")->getTexture(), t);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("shared.png"), t);
    EXPECT_EQ(t->getContentSize(), Size(8, 8));
    // Declared pictures come before files of the same name.
    Image::declareSolid("shared2.png", 3, 2, 1, 2, 3, 255);
    EXPECT_EQ(TextureCache::instance().addImage("shared2.png")->getPixelsWide(), 3);
}

TEST_F(Images, ReleasedPixelsBelongToTheCaller) {
    Image::declareSolid("solid.png", 2, 2, 9, 8, 7, 255);
    Image img;
    ASSERT_TRUE(img.initWithImageFile("solid.png"));
    std::unique_ptr<uint8_t[]> px(img.releaseData());
    EXPECT_EQ(px[0], 9);
    EXPECT_EQ(img.getData(), nullptr);
    EXPECT_EQ(img.getDataLen(), 0u);
}

} // namespace
