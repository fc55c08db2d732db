// Pictures in and out: PNG and JPEG decoding, PNG encoding, and what bad or
// missing files turn into.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <png.h>
#include <zlib.h>

#include "fixtures/GfxFixtures.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/PlainPng.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Sprite.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;

namespace {

class Images : public gfxtest::GfxTest {};

// How long a test waits for pictures to decode before it fails: long, since
// CI runs the ThreadSanitizer tests at leisure beside its other stages,
// which leave them little of the machine.
constexpr double kLoadBound = 120.0;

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

// How a test JPEG is written: one colour (or busy noise, so that most of the
// file is scan data), grey or three components, 4:2:0 or full chroma,
// baseline or progressive, Huffman or arithmetic coding.
struct JpegKind {
    bool noise = false, grey = false, fullChroma = false, progressive = false, arithmetic = false;
};

std::vector<uint8_t> jpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b, JpegKind kind = {}) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = kind.grey ? 1 : 3;
    c.in_color_space = kind.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (kind.fullChroma)
        for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    if (kind.progressive) jpeg_simple_progression(&c);
    c.arith_code = kind.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&c, TRUE);
    const int n = c.input_components;
    std::vector<uint8_t> row(static_cast<size_t>(w) * n);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) {
            uint8_t noise = kind.noise ? static_cast<uint8_t>((x * 37) ^ (c.next_scanline * 91)) : 0;
            const uint8_t rgb[3] = {r, g, b};
            for (int k = 0; k < n; ++k) row[x * n + k] = rgb[k] ^ noise;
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
    std::vector<uint8_t> goodJpeg = jpeg(64, 64, 10, 20, 30, {.noise = true});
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

// --- the decoders against files written by another encoder ---------------------

// A PNG as libpng writes it: samples given one a value (an index for a
// palette), any colour type and depth, Adam7 or not, with a tRNS chunk from
// paletteAlpha (palette) or key (grey: key[0]; colour: key[0..2]).
struct PngFile {
    int width = 13, height = 7, type = PNG_COLOR_TYPE_GRAY, depth = 8;
    bool adam7 = false;
    std::vector<uint16_t> samples;
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;
    std::vector<uint16_t> key;
    int filter = -1;      // one PNG_FILTER_ for every row; libpng's choice if -1
    size_t idatSize = 0;  // the IDAT chunks' size; libpng's if 0
};

int channelsOf(int type) {
    switch (type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
    }
}

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Rows are packed beforehand (one byte a sample below 8 bits, which libpng
// packs; big-endian pairs at 16), so nothing with a destructor is made
// between the setjmp and the library's calls.
bool writePngRows(const PngFile& f, std::vector<png_bytep>& rows, std::vector<uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_check_for_invalid_index(png, 0);  // some files carry indices past their palette
    png_set_IHDR(png, info, static_cast<png_uint_32>(f.width), static_cast<png_uint_32>(f.height), f.depth, f.type,
                 f.adam7 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (f.type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, f.palette.data(), static_cast<int>(f.palette.size()));
        if (!f.paletteAlpha.empty())
            png_set_tRNS(png, info, f.paletteAlpha.data(), static_cast<int>(f.paletteAlpha.size()), nullptr);
    } else if (!f.key.empty()) {
        png_color_16 key{};
        if (f.type == PNG_COLOR_TYPE_GRAY) {
            key.gray = f.key[0];
        } else {
            key.red = f.key[0];
            key.green = f.key[1];
            key.blue = f.key[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (f.filter >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, f.filter);
    if (f.idatSize > 0) png_set_compression_buffer_size(png, f.idatSize);
    png_write_info(png, info);
    if (f.depth < 8) png_set_packing(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<uint8_t> writePng(const PngFile& f) {
    const int n = channelsOf(f.type), bytes = f.depth == 16 ? 2 : 1;
    std::vector<uint8_t> packed(static_cast<size_t>(f.width) * f.height * n * bytes);
    for (size_t i = 0; i < f.samples.size(); ++i) {
        if (bytes == 2) {
            packed[i * 2] = static_cast<uint8_t>(f.samples[i] >> 8);
            packed[i * 2 + 1] = static_cast<uint8_t>(f.samples[i]);
        } else {
            packed[i] = static_cast<uint8_t>(f.samples[i]);
        }
    }
    std::vector<png_bytep> rows(static_cast<size_t>(f.height));
    for (int y = 0; y < f.height; ++y) rows[y] = packed.data() + static_cast<size_t>(y) * f.width * n * bytes;
    std::vector<uint8_t> out;
    EXPECT_TRUE(writePngRows(f, rows, out));
    return out;
}

// What a sample of that depth is in 8 bits: 1, 2 and 4 bits spread over the
// full range, 16 bits rounded to the nearest.
uint8_t eightBit(uint16_t v, int depth) {
    if (depth == 16) return static_cast<uint8_t>(std::lround(v * 255.0 / 65535.0));
    return static_cast<uint8_t>(v * 255 / ((1 << depth) - 1));
}

// The straight RGBA the file stands for, worked out from its samples.
std::vector<uint8_t> expectedRgba(const PngFile& f) {
    const int n = channelsOf(f.type);
    std::vector<uint8_t> px;
    for (int i = 0; i < f.width * f.height; ++i) {
        const uint16_t* v = &f.samples[static_cast<size_t>(i) * n];
        uint8_t p[4] = {0, 0, 0, 255};
        if (f.type == PNG_COLOR_TYPE_PALETTE) {
            if (v[0] < f.palette.size()) {
                p[0] = f.palette[v[0]].red;
                p[1] = f.palette[v[0]].green;
                p[2] = f.palette[v[0]].blue;
                if (v[0] < f.paletteAlpha.size()) p[3] = f.paletteAlpha[v[0]];
            }
        } else if (n <= 2) {
            p[0] = p[1] = p[2] = eightBit(v[0], f.depth);
            if (n == 2) p[3] = eightBit(v[1], f.depth);
            if (!f.key.empty() && v[0] == f.key[0]) p[3] = 0;
        } else {
            for (int k = 0; k < 3; ++k) p[k] = eightBit(v[k], f.depth);
            if (n == 4) p[3] = eightBit(v[3], f.depth);
            if (!f.key.empty() && v[0] == f.key[0] && v[1] == f.key[1] && v[2] == f.key[2]) p[3] = 0;
        }
        px.insert(px.end(), p, p + 4);
    }
    return px;
}

// Samples that reach every value of the depth, with a few pixels repeating
// the first pixel's colour (for a tRNS key). Palette indices stay below
// `colours`.
PngFile pngFile(int type, int depth, bool adam7, int colours = 0) {
    PngFile f;
    f.type = type;
    f.depth = depth;
    f.adam7 = adam7;
    const int n = channelsOf(type);
    const uint32_t top = type == PNG_COLOR_TYPE_PALETTE ? static_cast<uint32_t>(colours) : (1u << depth);
    uint32_t seed = static_cast<uint32_t>(type * 131 + depth * 7 + adam7);
    for (int i = 0; i < f.width * f.height; ++i)
        for (int k = 0; k < n; ++k) {
            seed = seed * 1664525u + 1013904223u;
            uint32_t v = i < 3 ? (i == 2 ? top - 1 : 0) : (seed >> 8) % top;  // both ends of the range
            f.samples.push_back(static_cast<uint16_t>(i % 5 == 4 ? f.samples[k] : v));
        }
    for (int i = 0; i < colours; ++i)
        f.palette.push_back(png_color{static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i),
                                      static_cast<png_byte>(i * 11 + 5)});
    return f;
}

TEST_F(Images, PngOfEveryColourTypeDepthAndInterlaceDecodesExactly) {
    struct Case {
        const char* name;
        int type, depth, colours;
        bool transparency;
    };
    const Case cases[] = {
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1, 0, false},
        {"grey 2 with a key", PNG_COLOR_TYPE_GRAY, 2, 0, true},
        {"grey 4", PNG_COLOR_TYPE_GRAY, 4, 0, false},
        {"grey 8 with a key", PNG_COLOR_TYPE_GRAY, 8, 0, true},
        {"grey 16 with a key", PNG_COLOR_TYPE_GRAY, 16, 0, true},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0, false},
        {"grey and alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 0, false},
        {"colour 8", PNG_COLOR_TYPE_RGB, 8, 0, false},
        {"colour 8 with a key", PNG_COLOR_TYPE_RGB, 8, 0, true},
        {"colour 16 with a key", PNG_COLOR_TYPE_RGB, 16, 0, true},
        {"colour and alpha 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, false},
        {"colour and alpha 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, 0, false},
        {"palette 1", PNG_COLOR_TYPE_PALETTE, 1, 2, false},
        {"palette 2 of 3", PNG_COLOR_TYPE_PALETTE, 2, 3, true},
        {"palette 4 of 16", PNG_COLOR_TYPE_PALETTE, 4, 16, false},
        {"palette 8 of 200 with alphas", PNG_COLOR_TYPE_PALETTE, 8, 200, true},
    };
    for (const Case& c : cases)
        for (bool adam7 : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (adam7 ? ", Adam7" : ""));
            PngFile f = pngFile(c.type, c.depth, adam7, c.colours);
            if (c.transparency && c.type == PNG_COLOR_TYPE_PALETTE) {
                for (int i = 0; i < c.colours / 2; ++i) f.paletteAlpha.push_back(static_cast<uint8_t>(i * 3));
            } else if (c.transparency) {
                f.key.assign(f.samples.begin(), f.samples.begin() + channelsOf(c.type));
            }
            std::vector<uint8_t> file = writePng(f);
            LogCapture log;
            Image img;
            ASSERT_TRUE(img.initWithImageData(file.data(), file.size()));
            EXPECT_TRUE(log.lines().empty());
            ASSERT_EQ(img.getWidth(), 13);
            ASSERT_EQ(img.getHeight(), 7);
            bool alpha = c.transparency || (c.type & PNG_COLOR_MASK_ALPHA) != 0;
            EXPECT_EQ(img.hasAlpha(), alpha);
            std::vector<uint8_t> want = expectedRgba(f);
            std::vector<uint8_t> got(img.getData(), img.getData() + img.getDataLen());
            EXPECT_EQ(got, want);
        }
    // A single pixel, interlaced: six of the seven passes are empty.
    PngFile one = pngFile(PNG_COLOR_TYPE_RGB_ALPHA, 16, true);
    one.width = one.height = 1;
    one.samples = {0x00FF, 0x10F0, 0xA000, 0xFF00};  // high bytes 0, 16, 160, 255
    std::vector<uint8_t> file = writePng(one);
    Image img;
    ASSERT_TRUE(img.initWithImageData(file.data(), file.size()));
    EXPECT_EQ(std::vector<uint8_t>(img.getData(), img.getData() + 4), (std::vector<uint8_t>{1, 17, 159, 254}));
}

// The usual files (8 bits, not interlaced) go by the quick road: every
// colour type with every row filter, in one IDAT chunk or many, comes out as
// the samples say.
TEST_F(Images, PlainPngsOfEveryFilterDecodeByTheQuickRoadExactly) {
    struct Case {
        const char* name;
        int type, colours;
        bool transparency;
    };
    const Case cases[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 0, false},
        {"grey with a key", PNG_COLOR_TYPE_GRAY, 0, true},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 0, false},
        {"colour", PNG_COLOR_TYPE_RGB, 0, false},
        {"colour with a key", PNG_COLOR_TYPE_RGB, 0, true},
        {"colour and alpha", PNG_COLOR_TYPE_RGB_ALPHA, 0, false},
        {"palette of 200 with alphas", PNG_COLOR_TYPE_PALETTE, 200, true},
    };
    const struct {
        const char* name;
        int filter;
    } filters[] = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
                   {"average", PNG_FILTER_AVG}, {"Paeth", PNG_FILTER_PAETH}, {"mixed", PNG_ALL_FILTERS}};
    for (const Case& c : cases)
        for (const auto& filter : filters)
            for (size_t idatSize : {size_t{0}, size_t{61}}) {
                SCOPED_TRACE(std::string(c.name) + ", " + filter.name + (idatSize ? ", many IDATs" : ""));
                PngFile f = pngFile(c.type, 8, false, c.colours);
                f.width = 37;
                f.height = 11;
                f.samples.clear();
                uint32_t seed = 7;
                const int n = channelsOf(c.type);
                for (int i = 0; i < f.width * f.height * n; ++i) {
                    // Smooth rows with a little noise and rows of any bytes, so
                    // that every filter meets every case (Paeth's ties too).
                    seed = seed * 1664525u + 1013904223u;
                    const int top = c.colours ? c.colours : 256;
                    const bool smooth = i / (n * f.width) % 2 == 0;
                    f.samples.push_back(static_cast<uint16_t>((smooth ? i / n + (seed >> 28) : seed >> 16) % top));
                }
                if (c.transparency && c.type == PNG_COLOR_TYPE_PALETTE) {
                    for (int i = 0; i < c.colours / 2; ++i) f.paletteAlpha.push_back(static_cast<uint8_t>(i * 3));
                } else if (c.transparency) {
                    f.key.assign(f.samples.begin(), f.samples.begin() + n);
                }
                f.filter = filter.filter;
                f.idatSize = idatSize;
                const std::vector<uint8_t> file = writePng(f);
                ImageCodec::Decoded d;
                ASSERT_TRUE(decodePlainPng(file.data(), file.size(), 4096, d));
                ASSERT_EQ(d.width, 37);
                ASSERT_EQ(d.height, 11);
                EXPECT_EQ(d.hasAlpha, c.transparency || (c.type & PNG_COLOR_MASK_ALPHA) != 0);
                EXPECT_EQ(std::vector<uint8_t>(d.rgba.get(), d.rgba.get() + 37 * 11 * 4), expectedRgba(f));
                EXPECT_TRUE(d.note.empty());
            }
}

// The vector loops that undo a row's filter give the portable loops' bytes,
// for rows of one pixel, two and many, whatever the bytes, into another
// buffer or into the row's own bytes from a place before it.
TEST_F(Images, PngRowsUnfilterTheSameByTheVectorAndThePortableLoops) {
    uint32_t seed = 11;
    auto any = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint8_t>(seed >> 24);
    };
    for (int bpp = 1; bpp <= 4; ++bpp)
        for (uint8_t filter = 0; filter <= 4; ++filter)
            for (size_t pixels : {1, 2, 37}) {
                SCOPED_TRACE(std::to_string(bpp) + " bytes, filter " + std::to_string(filter) + ", " +
                             std::to_string(pixels) + " pixels");
                const size_t n = pixels * static_cast<size_t>(bpp);
                std::vector<uint8_t> src(n), prior(n), portable(n + 1, 0xEE), vector(n + 1, 0xEE);
                for (size_t i = 0; i < n; ++i) {
                    src[i] = any();
                    prior[i] = any();
                }
                unfilterPngRow(bpp, filter, src.data(), portable.data(), prior.data(), n, true);
                unfilterPngRow(bpp, filter, src.data(), vector.data(), prior.data(), n, false);
                const std::vector<uint8_t> want(portable.begin(), portable.begin() + static_cast<long>(n));
                EXPECT_EQ(std::vector<uint8_t>(vector.begin(), vector.begin() + static_cast<long>(n)), want);
                // Undone in its own bytes towards the front (a picture's rows, a
                // filter byte apart), by either loop.
                for (bool byPortable : {true, false})
                    for (size_t ahead : {size_t{1}, size_t{9}}) {
                        std::vector<uint8_t> same(ahead + n);
                        std::copy(src.begin(), src.end(), same.begin() + static_cast<long>(ahead));
                        unfilterPngRow(bpp, filter, same.data() + ahead, same.data(), prior.data(), n, byPortable);
                        EXPECT_EQ(std::vector<uint8_t>(same.begin(), same.begin() + static_cast<long>(n)), want)
                            << (byPortable ? "portable" : "vector") << ", " << ahead << " ahead";
                    }
            }
}

// The quick road leaves every file it is not sure of to libpng: other
// depths and Adam7 decode there as before; a broken file gets libpng's own
// message.
TEST_F(Images, DoubtfulPngsAreLeftToLibpng) {
    struct Chunk {
        std::string tag;
        std::vector<uint8_t> body;
    };
    auto split = [](const std::vector<uint8_t>& file) {
        std::vector<Chunk> chunks;
        for (size_t at = 8; at + 12 <= file.size();) {
            const size_t n = (size_t{file[at]} << 24) | (size_t{file[at + 1]} << 16) | (size_t{file[at + 2]} << 8) |
                             file[at + 3];
            chunks.push_back({std::string(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8),
                              std::vector<uint8_t>(file.begin() + static_cast<long>(at) + 8,
                                                   file.begin() + static_cast<long>(at + 8 + n))});
            at += 12 + n;
        }
        return chunks;
    };
    // The chunks written out again, each with a good CRC but the one named.
    auto join = [](const std::vector<Chunk>& chunks, const std::string& badCrc = "") {
        std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        for (const Chunk& c : chunks) {
            const uint32_t n = static_cast<uint32_t>(c.body.size());
            for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(n >> (24 - 8 * i)));
            std::vector<uint8_t> tagged(c.tag.begin(), c.tag.end());
            tagged.insert(tagged.end(), c.body.begin(), c.body.end());
            file.insert(file.end(), tagged.begin(), tagged.end());
            uLong crc = crc32(0, tagged.data(), static_cast<uInt>(tagged.size())) ^ (c.tag == badCrc ? 1u : 0u);
            for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
        }
        return file;
    };
    PngFile f = pngFile(PNG_COLOR_TYPE_RGB_ALPHA, 8, false);
    const std::vector<uint8_t> good = writePng(f);
    const std::vector<Chunk> chunks = split(good);
    ASSERT_EQ(chunks.size(), 3u);  // IHDR, IDAT, IEND
    // The rows as inflated, and a stream made of changed rows.
    std::vector<uint8_t> rows(static_cast<size_t>(f.height) * (f.width * 4 + 1));
    uLongf rowsSize = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &rowsSize, chunks[1].body.data(), chunks[1].body.size()), Z_OK);
    auto deflated = [](std::vector<uint8_t> raw) {
        std::vector<uint8_t> out(compressBound(raw.size()));
        uLongf n = out.size();
        compress(out.data(), &n, raw.data(), raw.size());
        out.resize(n);
        return out;
    };
    auto withIdat = [&](std::vector<uint8_t> body) {
        std::vector<Chunk> c = chunks;
        c[1].body = std::move(body);
        return join(c);
    };
    auto inserted = [&](const Chunk& extra) {
        std::vector<Chunk> c = chunks;
        c.insert(c.begin() + 1, extra);
        return c;
    };
    std::vector<uint8_t> badFilter = rows, shortRows = rows, extraBytes = chunks[1].body, badAdler = chunks[1].body;
    badFilter[(f.width * 4 + 1) * 3] = 5;
    shortRows.resize(rows.size() - 10);
    extraBytes.insert(extraBytes.end(), {1, 2, 3});
    badAdler.back() ^= 0x40;

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool decodes;  // by libpng
    };
    const Case cases[] = {
        {"16 bits", writePng(pngFile(PNG_COLOR_TYPE_RGB_ALPHA, 16, false)), true},
        {"Adam7", writePng(pngFile(PNG_COLOR_TYPE_RGB_ALPHA, 8, true)), true},
        {"4-bit palette", writePng(pngFile(PNG_COLOR_TYPE_PALETTE, 4, false, 16)), true},
        {"a colour picture with a suggested palette",
         join(inserted({"PLTE", {1, 2, 3, 4, 5, 6}})), true},
        {"a bad IDAT checksum", join(chunks, "IDAT"), false},
        {"an unknown critical chunk", join(inserted({"ABCD", {1, 2, 3}})), false},
        {"a filter byte of 5", withIdat(deflated(badFilter)), false},
        {"rows cut short", withIdat(deflated(shortRows)), false},
        {"bytes after the stream", withIdat(extraBytes), true},
        {"a bad Adler-32", withIdat(badAdler), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageCodec::Decoded d;
        EXPECT_FALSE(decodePlainPng(c.file.data(), c.file.size(), 4096, d));
        EXPECT_EQ(d.rgba, nullptr);
        std::string error;
        EXPECT_EQ(ImageCodec::decodePng(c.file.data(), c.file.size(), 4096, d, error), c.decodes) << error;
        EXPECT_EQ(error.empty(), c.decodes);
    }
    // An ancillary chunk nobody reads, with a bad checksum, is passed over by both roads.
    const std::vector<uint8_t> odd = join(inserted({"abCd", {9, 9}}), "abCd");
    ImageCodec::Decoded d;
    ASSERT_TRUE(decodePlainPng(odd.data(), odd.size(), 4096, d));
    EXPECT_EQ(std::vector<uint8_t>(d.rgba.get(), d.rgba.get() + f.width * f.height * 4), expectedRgba(f));
}

TEST_F(Images, PaletteIndicesPastTheEndShowOpaqueBlackWithOneLogLine) {
    for (bool adam7 : {false, true}) {
        SCOPED_TRACE(adam7 ? "Adam7" : "plain");
        Log::resetOnce();
        PngFile f = pngFile(PNG_COLOR_TYPE_PALETTE, 4, adam7, 5);
        f.paletteAlpha = {0, 80};
        f.samples[6] = 9;
        f.samples[20] = 15;
        f.samples[f.samples.size() - 1] = 5;  // the first index past the end
        std::vector<uint8_t> file = writePng(f);
        std::vector<uint8_t> want = expectedRgba(f);
        for (size_t i : {6u, 20u, 90u})
            EXPECT_EQ(std::vector<uint8_t>(want.begin() + i * 4, want.begin() + i * 4 + 4),
                      (std::vector<uint8_t>{0, 0, 0, 255}));

        FileUtils::instance().addMemoryFile("odd_palette.png", file);
        LogCapture log;
        for (int twice = 0; twice < 2; ++twice) {
            Image img;
            ASSERT_TRUE(img.initWithImageFile("odd_palette.png"));
            EXPECT_EQ(std::vector<uint8_t>(img.getData(), img.getData() + img.getDataLen()), want);
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("\"odd_palette.png\": 3 pixels have palette indices past its 5 colours"), 1)
            << log.lines()[0];
    }
}

TEST_F(Images, ArithmeticCodedJpegsAreRefused) {
    // A few hundred bytes that declare the largest picture allowed, the same
    // cut short with its end marker put back, and a small whole one.
    std::vector<uint8_t> huge = jpeg(8192, 8192, 90, 90, 90, {.grey = true, .arithmetic = true});
    ASSERT_LT(huge.size(), 4096u);
    const uint8_t scanMarker[] = {0xFF, 0xDA};
    auto scan = std::search(huge.begin(), huge.end(), std::begin(scanMarker), std::end(scanMarker));
    ASSERT_NE(scan, huge.end());
    std::vector<uint8_t> cut(huge.begin(), scan + (huge.end() - scan) / 2);
    cut.insert(cut.end(), {0xFF, 0xD9});
    const std::vector<uint8_t> files[] = {huge, cut, jpeg(16, 16, 10, 200, 30, {.arithmetic = true})};
    for (const std::vector<uint8_t>& file : files) {
        LogCapture log;
        Image img;
        EXPECT_FALSE(img.initWithImageData(file.data(), file.size()));
        EXPECT_EQ(img.getData(), nullptr);
        EXPECT_EQ(log.count("cannot read picture data: arithmetic-coded JPEG not supported"), 1);
    }
}

TEST_F(Images, ProgressiveAndGreyJpegsDecodeUpToTheSizeLimit) {
    struct Case {
        const char* name;
        int side;
        JpegKind kind;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {"progressive 4:4:4 at the limit", Image::kMaxDimension, {.fullChroma = true, .progressive = true}, 40, 160, 220},
        {"progressive grey", 37, {.grey = true, .progressive = true}, 77, 77, 77},
        {"baseline 4:4:4", 21, {.fullChroma = true}, 250, 10, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Image img;
        {
            std::vector<uint8_t> file = jpeg(c.side, c.side, c.r, c.g, c.b, c.kind);
            ASSERT_TRUE(img.initWithImageData(file.data(), file.size())) << (log.lines().empty() ? "" : log.lines()[0]);
        }
        ASSERT_EQ(img.getWidth(), c.side);
        ASSERT_EQ(img.getHeight(), c.side);
        const size_t pixels = static_cast<size_t>(c.side) * c.side;
        for (size_t i = 0; i < pixels; i += 1 + pixels / 997) {
            const uint8_t* p = img.getData() + i * 4;
            ASSERT_NEAR(p[0], c.r, 3) << i;
            ASSERT_NEAR(p[1], c.g, 3) << i;
            ASSERT_NEAR(p[2], c.b, 3) << i;
            ASSERT_EQ(p[3], 255) << i;
        }
    }
}

// --- loading off the frame's path ---------------------------------------------

TEST_F(Images, AHeaderGivesThePicturesSizeAndAWholeFileOnly) {
    const std::vector<uint8_t> png12x7 = png(gradient(12, 7), 12, 7);
    const std::vector<uint8_t> jpg9x5 = jpeg(9, 5, 10, 20, 30);
    const std::vector<uint8_t> progressive = jpeg(33, 17, 10, 20, 30, {.progressive = true});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool reads;
        int w, h;
    };
    const Case cases[] = {
        {"PNG", png12x7, true, 12, 7},
        {"JPEG", jpg9x5, true, 9, 5},
        {"progressive JPEG", progressive, true, 33, 17},
        {"PNG cut short", std::vector<uint8_t>(png12x7.begin(), png12x7.end() - 1), false, 0, 0},
        {"PNG header only", std::vector<uint8_t>(png12x7.begin(), png12x7.begin() + 33), false, 0, 0},
        {"JPEG cut short", std::vector<uint8_t>(jpg9x5.begin(), jpg9x5.end() - 2), false, 0, 0},
        {"JPEG without a frame", {0xFF, 0xD8, 0xFF, 0xD9}, false, 0, 0},
        {"PNG over the limit", withSize(png12x7, Image::kMaxDimension + 1, 7), false, 0, 0},
        {"neither", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = -1, h = -1;
        EXPECT_EQ(ImageCodec::readSize(c.bytes.data(), c.bytes.size(), Image::kMaxDimension, w, h), c.reads);
        if (c.reads) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

// A picture file is sized at once and decoded once; its pixels are the file's
// whichever thread decoded them, and a frame drawing it waits for them.
TEST_F(Images, APictureFileIsSizedAtOnceAndDecodedOnce) {
    const std::vector<uint8_t> px = gradient(20, 10);
    FileUtils::instance().addMemoryFile("wide.png", png(px, 20, 10));
    FileUtils::instance().addMemoryFile("back.jpg", jpeg(16, 8, 200, 100, 50));
    TextureCache& cache = TextureCache::instance();
    const uint64_t before = cache.picturesDecoded();
    Texture2D* t = cache.addImage("wide.png");
    EXPECT_EQ(t->getContentSize(), Size(20, 10));
    Sprite* s = Sprite::create("wide.png");
    EXPECT_EQ(s->getTexture(), t);
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    EXPECT_EQ(cache.addImage("back.jpg")->getContentSize(), Size(16, 8));

    // Wanted now: here at once, whether a decoding thread had it or not.
    std::vector<uint8_t> back = t->readPixels(false);
    EXPECT_FALSE(t->hasPendingPixels());
    ASSERT_EQ(back.size(), px.size());
    for (size_t i = 0; i < px.size(); i += 4) {
        if (px[i + 3] != 255) continue;  // straight colour under alpha comes back rounded
        ASSERT_EQ(std::vector<uint8_t>(&back[i], &back[i] + 4), std::vector<uint8_t>(&px[i], &px[i] + 4)) << i;
    }
    EXPECT_FALSE(cache.isPlaceholder(t));
    cache.finishLoads();
    EXPECT_EQ(cache.picturesDecoded() - before, 2u);
    // Asked for again: the same texture, nothing decoded again.
    EXPECT_EQ(cache.addImage("wide.png"), t);
    gfxtest::drawFrame(s);
    EXPECT_EQ(cache.picturesDecoded() - before, 2u);
    EXPECT_TRUE(cache.addImage("back.jpg")->isOpaque());
}

// The texture holds gradient(w, h): every opaque pixel exactly (straight
// colour under alpha comes back rounded).
void expectGradient(Texture2D* t, int w, int h) {
    const std::vector<uint8_t> want = gradient(w, h), got = t->readPixels(false);
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); k += 4) {
        if (want[k + 3] != 255) continue;
        ASSERT_EQ(std::vector<uint8_t>(&got[k], &got[k] + 4), std::vector<uint8_t>(&want[k], &want[k] + 4)) << k;
    }
}

// The test thread kept to `n` of the cores the process may run on (all of
// them if `n` is 0) for as long as it lives; the cores it had come back
// after. The cache's decoding threads, started again, follow it.
class OnCores {
public:
    OnCores() {
        EXPECT_EQ(sched_getaffinity(0, sizeof all_, &all_), 0);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &all_)) cores_.push_back(c);
    }
    ~OnCores() {
        sched_setaffinity(0, sizeof all_, &all_);
        TextureCache::instance().stopDecodingThreads();
    }
    size_t available() const { return cores_.size(); }
    void keepTo(size_t n) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < n; ++i) CPU_SET(cores_[i], &some);
        EXPECT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        TextureCache::instance().stopDecodingThreads();  // the next picture starts threads for these cores
    }

private:
    cpu_set_t all_;
    std::vector<int> cores_;
};

// The decoding threads follow the cores the process may run on: one for
// each beyond the first, at least one, at most three. Pictures decoded on
// several threads at once each come out whole.
TEST_F(Images, DecodingThreadsFollowTheCoresAndEachPictureComesOutWhole) {
    OnCores cores;
    TextureCache& cache = TextureCache::instance();
    const struct {
        int cores, threads;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {8, 3}};
    for (const auto& c : cases) {
        if (c.cores > static_cast<int>(cores.available())) continue;
        SCOPED_TRACE(std::to_string(c.cores) + " cores");
        cores.keepTo(static_cast<size_t>(c.cores));
        EXPECT_EQ(TextureCache::decodingThreads(), c.threads);
        std::vector<Texture2D*> textures;
        for (int i = 0; i < 9; ++i) {
            const std::string name = "many" + std::to_string(c.cores) + "-" + std::to_string(i) + ".png";
            FileUtils::instance().addMemoryFile(name, png(gradient(60 + i, 40), 60 + i, 40));
            textures.push_back(cache.addImage(name));
        }
        ASSERT_TRUE(cache.waitForLoads(kLoadBound));  // bounded: a fault fails, not hangs
        for (int i = 0; i < 9; ++i) expectGradient(textures[static_cast<size_t>(i)], 60 + i, 40);
    }
}

// The nice values of the decoding threads now running (the 19th field of
// their stat, counted after the name's ")").
std::vector<int> decodingThreadsNice() {
    std::vector<int> nice;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != TextureCache::kDecodingThreadName) continue;
        std::ifstream statFile(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 19; ++i) fields >> field;
        nice.push_back(std::stoi(field));
    }
    return nice;
}

// The decoding threads are named for profilers. A launch (the harness) keeps
// them at the priority of the thread that started them; in the background
// (the device's surface) they run ten nice steps lower, nineteen at most.
TEST_F(Images, DecodingThreadsRunAtTheFramesPriorityOrTenStepsBelow) {
    TextureCache& cache = TextureCache::instance();
    EXPECT_FALSE(cache.decodesInBackground());
    errno = 0;
    const int mine = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    int round = 0;
    for (const bool background : {false, true, false}) {
        SCOPED_TRACE(background ? "in the background" : "at the frames' priority");
        cache.setDecodesInBackground(background);
        EXPECT_EQ(cache.decodesInBackground(), background);
        const std::string name = "named" + std::to_string(++round) + ".png";
        FileUtils::instance().addMemoryFile(name, png(gradient(64, 48), 64, 48));
        cache.addImage(name);
        ASSERT_TRUE(cache.waitForLoads(kLoadBound));  // a decoding thread has taken it
        const std::vector<int> nice = decodingThreadsNice();
        EXPECT_GE(nice.size(), 1u);
        EXPECT_LE(nice.size(), static_cast<size_t>(TextureCache::decodingThreads()));
        for (int n : nice) EXPECT_EQ(n, background ? std::min(mine + 10, 19) : mine);
    }
}

// A decoding thread in the background can be starved by other work: a frame
// that needs the picture it is on does not wait for it but decodes the
// picture itself. Here two busy threads at the frame's priority share the
// one core with it and with the decoding thread.
TEST_F(Images, AFrameTakesOverAPictureFromAStarvedDecodingThread) {
    OnCores cores;
    cores.keepTo(1);
    TextureCache& cache = TextureCache::instance();
    cache.setDecodesInBackground(true);
    FileUtils::instance().addMemoryFile("starved.png", png(gradient(800, 600), 800, 600));
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    for (int i = 0; i < 2; ++i)
        busy.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    const uint64_t takenOver = cache.picturesTakenOver();
    Texture2D* t = cache.addImage("starved.png");
    for (int i = 0; i < 10000 && cache.picturesInProgress() == 0; ++i)  // bounded: 10 s
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const size_t onIt = cache.picturesInProgress();
    const bool arrived = t->hasPixels();
    stop = true;
    for (std::thread& b : busy) b.join();
    ASSERT_EQ(onIt, 1u) << "the decoding thread never took the picture";
    ASSERT_TRUE(arrived);
    EXPECT_EQ(cache.picturesTakenOver() - takenOver, 1u);
    expectGradient(t, 800, 600);
    EXPECT_TRUE(cache.waitForLoads(kLoadBound));  // bounded: the thread's own decoding is dropped
    cache.setDecodesInBackground(false);
}

// A frame that waits for a large picture a decoding thread is on decodes
// the small pictures still waiting meanwhile: when the large one arrives,
// nothing is left to decode, and none of them counts as decoded for want.
TEST_F(Images, WaitingForALargePictureTheFrameDecodesTheSmallOnes) {
    OnCores cores;
    if (cores.available() < 2) GTEST_SKIP() << "needs two cores";
    cores.keepTo(2);  // one decoding thread
    TextureCache& cache = TextureCache::instance();
    FileUtils::instance().addMemoryFile("large.png", png(gradient(2400, 2000), 2400, 2000));
    for (int i = 0; i < 6; ++i)
        FileUtils::instance().addMemoryFile("small" + std::to_string(i) + ".png", png(gradient(300, 250), 300, 250));
    const uint64_t onFrameThread = cache.picturesDecodedOnFrameThread(), before = cache.picturesDecoded();
    Texture2D* large = cache.addImage("large.png");
    std::vector<Texture2D*> small;
    for (int i = 0; i < 6; ++i) small.push_back(cache.addImage("small" + std::to_string(i) + ".png"));
    // A head start, so that the decoding thread is on the large picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(large->hasPixels());  // needed now
    if (cache.picturesDecodedOnFrameThread() == onFrameThread) {
        EXPECT_TRUE(cache.waitForLoads(0));  // the small ones were decoded while it waited
    }
    EXPECT_EQ(large->readPixels(false).size(), size_t{2400} * 2000 * 4);
    ASSERT_TRUE(cache.waitForLoads(kLoadBound));  // bounded: a fault fails, not hangs
    EXPECT_EQ(cache.picturesDecoded() - before, 7u);
    EXPECT_LE(cache.picturesDecodedOnFrameThread() - onFrameThread, 1u);
    for (Texture2D* t : small) expectGradient(t, 300, 250);
}

// A scene's pictures decode while the fade plays: given the time the frames
// leave, the decoding threads have them all before the scene is first drawn,
// and no frame decodes one itself.
TEST_F(Images, AScenesPicturesAreDecodedBeforeItsFirstFrame) {
    Harness game;
    Director::getInstance()->setRenderer(&Renderer::instance());
    for (int i = 1; i <= 3; ++i)
        FileUtils::instance().addMemoryFile("layer" + std::to_string(i) + ".png", png(gradient(40, 30), 40, 30));
    game.runScene(Scene::create());
    game.step(2);
    TextureCache& cache = TextureCache::instance();
    const uint64_t onFrameThread = cache.picturesDecodedOnFrameThread();
    Scene* next = Scene::create();
    for (int i = 1; i <= 3; ++i) next->addChild(Sprite::create("layer" + std::to_string(i) + ".png"));
    Director::getInstance()->replaceScene(TransitionFade::create(0.8, next));
    game.step(1);
    ASSERT_TRUE(cache.waitForLoads(kLoadBound));  // bounded: a fault fails, not hangs
    game.advance(1.0);
    EXPECT_EQ(game.scene(), next);
    EXPECT_EQ(cache.picturesDecodedOnFrameThread(), onFrameThread);
    for (Node* n : next->getChildren()) EXPECT_FALSE(static_cast<Sprite*>(n)->getTexture()->hasPendingPixels());
}

// With a picture wait, a scene entered without a transition comes on once
// its pictures are in: meanwhile the frames show the leaving scene, which
// does not tick, and the scene arrives with nothing left to decode. With the
// wait used up, the change goes ahead and its first frame has the picture.
TEST_F(Images, ASceneChangeWaitsForItsPicturesWithTheLeavingSceneStill) {
    struct Case {
        double wait;
        bool picturesIn;  // none left decoding when the scene enters
    };
    for (const Case& c : {Case{kLoadBound, true}, Case{0.001, false}}) {
        SCOPED_TRACE(c.wait);
        Harness game;
        Director* director = Director::getInstance();
        director->setRenderer(&Renderer::instance());
        director->setPictureWait(c.wait);
        FileUtils::instance().addMemoryFile("big.png", png(gradient(800, 600), 800, 600));
        Scene* leaving = Scene::create();
        int ticks = 0;
        leaving->schedule([&](double) { ++ticks; }, "tick", 0);
        game.runScene(leaving);
        game.step(2);
        Scene* next = Scene::create();
        Sprite* big = Sprite::create("big.png");
        big->setPosition(Vec2(512, 384));
        next->addChild(big);
        bool leftDecoding = true;
        int listener = director->addSceneListener(
            [&](Scene* s) { if (s == next) leftDecoding = !TextureCache::instance().waitForLoads(0); });
        const int ticksBefore = ticks;
        director->replaceScene(next);
        int frames = 0;
        while (game.scene() != next && frames < 100000) {  // bounded: the wait is at most kLoadBound
            game.step(1);
            ++frames;
        }
        director->removeSceneListener(listener);
        ASSERT_EQ(game.scene(), next);
        EXPECT_EQ(ticks - ticksBefore, 1);  // only in the frame the change was asked in
        if (c.picturesIn) EXPECT_FALSE(leftDecoding);
        else EXPECT_LE(frames, 2);
        expectGradient(big->getTexture(), 800, 600);
        ASSERT_TRUE(TextureCache::instance().waitForLoads(kLoadBound));
    }
}

// Pops and transitions never wait for pictures: the scene under a pop has
// its own, and a transition's pictures decode while it plays.
TEST_F(Images, PopsAndTransitionsDoNotWaitForPictures) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade);
        Harness game;
        Director* director = Director::getInstance();
        director->setRenderer(&Renderer::instance());
        director->setPictureWait(10.0);
        FileUtils::instance().addMemoryFile("big.png", png(gradient(800, 600), 800, 600));
        Scene* under = Scene::create();
        game.runScene(under);
        game.step(2);
        if (!fade) {
            director->pushScene(Scene::create());
            game.step(1);
        }
        Scene* next = Scene::create();
        next->addChild(Sprite::create("big.png"));
        if (fade) {
            director->replaceScene(TransitionFade::create(0.5, next));
        } else {
            director->popScene();
        }
        game.step(1);
        if (fade) EXPECT_TRUE(director->isInTransition());
        else EXPECT_EQ(game.scene(), under);
        ASSERT_TRUE(TextureCache::instance().waitForLoads(kLoadBound));
    }
}

// A scene entered without a transition is drawn in the frame it is asked
// for: its pictures that draw nothing yet (squashed to nothing before they
// grow in, parked off the screen, wholly see-through) are not waited for in
// that frame, and leaving them out changes no pixel. One that shows a single
// column of pixels at the window's edge is drawn.
TEST_F(Images, PicturesThatDrawNothingAreNotWaitedForInTheFirstFrame) {
    Harness game;
    Director::getInstance()->setRenderer(&Renderer::instance());
    game.runScene(Scene::create());
    game.step(2);
    struct Case {
        const char* name;
        Vec2 at;
        float scale;
        uint8_t opacity;
        bool drawn;
    };
    const Case cases[] = {
        {"shown.png", Vec2(200, 200), 1, 255, true},
        {"edge.png", Vec2(-19, 300), 1, 255, true},  // 40 wide, centred: one column inside
        {"squashed.png", Vec2(300, 300), 0, 255, false},
        {"parked.png", Vec2(-500, -500), 1, 255, false},
        {"clear.png", Vec2(400, 400), 1, 0, false},
    };
    Scene* next = Scene::create();
    std::vector<Texture2D*> textures;
    for (const Case& c : cases) {
        FileUtils::instance().addMemoryFile(c.name, png(gradient(40, 30), 40, 30));
        Sprite* s = Sprite::create(c.name);
        s->setPosition(c.at);
        s->setScale(c.scale);
        s->setOpacity(c.opacity);
        next->addChild(s);
        textures.push_back(s->getTexture());
    }
    TextureCache& cache = TextureCache::instance();
    const uint64_t onFrameThread = cache.picturesDecodedOnFrameThread();
    Director::getInstance()->replaceScene(next);
    game.step(1);
    ASSERT_EQ(game.scene(), next);
    for (size_t i = 0; i < textures.size(); ++i)
        EXPECT_EQ(textures[i]->hasPendingPixels(), !cases[i].drawn) << cases[i].name;
    EXPECT_LE(cache.picturesDecodedOnFrameThread() - onFrameThread, 2u);
    const uint64_t first = Renderer::instance().framebufferHash();

    for (Texture2D* t : textures) EXPECT_TRUE(t->hasPixels());
    game.step(1);
    EXPECT_EQ(Renderer::instance().framebufferHash(), first);
}

// A fork while pictures are still decoding (the monkey forks copies of the
// game): the child, which has no decoding threads, still gets every picture
// and lets the cache go; so does the parent.
TEST_F(Images, AForkWhilePicturesDecodeLeavesBothProcessesTheirPictures) {
    const std::vector<uint8_t> px = gradient(256, 256);
    std::vector<Texture2D*> pictures;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "big" + std::to_string(i) + ".png";
        FileUtils::instance().addMemoryFile(name, png(px, 256, 256));
        pictures.push_back(TextureCache::instance().addImage(name));
    }
    auto allThere = [&] {
        for (Texture2D* t : pictures)
            if (t->readPixels(false).size() != px.size() || TextureCache::instance().isPlaceholder(t)) return false;
        TextureCache::instance().finishLoads();
        return true;
    };
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30);  // a child stuck on a lock fails instead of hanging the test
        const bool ok = allThere();
        TextureCache::instance().addImage("big0.png");  // the thread starts again here too
        FileUtils::instance().addMemoryFile("late.png", png(px, 256, 256));
        const bool late = TextureCache::instance().addImage("late.png")->readPixels(false).size() == px.size();
        _exit(ok && late ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(allThere());
}

// A file whose header reads but whose pixels do not: the labelled stand-in at
// the header's size, logged once, counted as a placeholder.
TEST_F(Images, AFailedDecodeStillGivesTheLabelledStandIn) {
    std::vector<uint8_t> file = png(gradient(30, 20), 30, 20);
    const size_t idat = std::search(file.begin(), file.end(), std::begin("IDAT"), std::end("IDAT") - 1) - file.begin();
    for (size_t i = idat + 4; i < idat + 12; ++i) file[i] ^= 0x5A;  // the compressed pixels spoilt
    FileUtils::instance().addMemoryFile("spoilt.png", file);
    LogCapture log;
    Texture2D* t = TextureCache::instance().addImage("spoilt.png");
    EXPECT_EQ(t->getContentSize(), Size(30, 20));
    EXPECT_TRUE(TextureCache::instance().isPlaceholder(t));
    EXPECT_EQ(log.count("cannot read picture \"spoilt.png\""), 1);
    EXPECT_EQ(t->getPixelsWide(), 30);
    // The stand-in's corner cell, stretched: the same colour as the 64-point one.
    Texture2D* small = TextureCache::createPlaceholder("spoilt.png");
    EXPECT_EQ(t->readPixels(false)[0], small->readPixels(false)[0]);
    small->release();
    EXPECT_FALSE(t->isAntiAlias());
    Sprite::create("spoilt.png");
    EXPECT_EQ(log.count("spoilt.png"), 1);
}

} // namespace
