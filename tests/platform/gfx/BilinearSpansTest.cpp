// Turned, scaled and half-pixel pictures drawn by our span loop give pixman's
// pixels within 1 in each channel, over tables of angles, scales, opacities,
// tints and blend modes, and at the edges: quads partly off the target,
// tiny quads, mirrored ones, and a picture's edge texels (transparent
// outside a turned picture, repeated outside an aligned one).
#include <gtest/gtest.h>

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/BilinearSpans.h"
#include "platform/gfx/Rasterizer.h"

using namespace platform;

namespace {

constexpr int kTargetW = 96, kTargetH = 80;

struct Image {
    pixman_image_t* p = nullptr;
    Image(pixman_format_code_t f, int w, int h) : p(pixman_image_create_bits(f, w, h, nullptr, 0)) {}
    Image(const Image& o) : Image(pixman_image_get_format(o.p), pixman_image_get_width(o.p), pixman_image_get_height(o.p)) {
        std::copy(o.bits(), o.bits() + words(), bits());
    }
    Image& operator=(const Image&) = delete;
    ~Image() { pixman_image_unref(p); }
    uint32_t* bits() const { return pixman_image_get_data(p); }
    size_t words() const { return static_cast<size_t>(pixman_image_get_stride(p) / 4) * pixman_image_get_height(p); }
};

// Premultiplied pixels from a fixed seed: soft alpha with some fully
// transparent and fully opaque texels, as pictures have.
Image noise(int w, int h, uint32_t seed, bool opaque = false) {
    Image img(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, w, h);
    uint32_t* px = img.bits();
    for (size_t i = 0; i < img.words(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        uint32_t r = seed >> 8;
        uint32_t a = opaque ? 255 : (r % 5 == 0 ? 0 : r % 5 == 1 ? 255 : (r >> 3) & 255);
        auto ch = [&](int sh) { return ((r >> sh) & 255) * a / 255; };
        px[i] = (opaque ? 0xFF000000u : a << 24) | ch(2) << 16 | ch(9) << 8 | ch(14);
    }
    return img;
}

// The largest difference of any channel, and how many pixels differ at all.
struct Difference {
    int largest = 0;
    int pixels = 0;
};

Difference compare(const Image& a, const Image& b) {
    Difference d;
    for (size_t i = 0; i < a.words(); ++i) {
        int most = 0;
        for (int sh = 0; sh < 32; sh += 8)
            most = std::max(most, std::abs(static_cast<int>((a.bits()[i] >> sh) & 255) -
                                           static_cast<int>((b.bits()[i] >> sh) & 255)));
        d.largest = std::max(d.largest, most);
        d.pixels += most > 0;
    }
    return d;
}

// Texel (0, 0) to (w, h) of the picture placed with its centre on (cx, cy),
// scaled, then turned by `degrees`.
Affine2D placed(int w, int h, double cx, double cy, double degrees, double sx, double sy) {
    double r = degrees * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
    Affine2D turn{cs * sx, sn * sx, -sn * sy, cs * sy, cx, cy};
    Affine2D centre{1, 0, 0, 1, -w / 2.0, -h / 2.0};
    return turn * centre;
}

struct SpanLoopGuard {
    bool was = Rasterizer::spanLoop();
    ~SpanLoopGuard() { Rasterizer::setSpanLoop(was); }
};

// The same drawing with pixman and with the span loop, on one background.
template <typename Draw>
Difference bothWays(const Image& background, Draw draw) {
    SpanLoopGuard guard;
    Image byPixman(background), bySpans(background);
    Rasterizer::setSpanLoop(false);
    draw(byPixman.p);
    Rasterizer::setSpanLoop(true);
    draw(bySpans.p);
    return compare(byPixman, bySpans);
}

RasterTarget whole(pixman_image_t* img) {
    RasterTarget t;
    t.image = img;
    t.clipX1 = pixman_image_get_width(img);
    t.clipY1 = pixman_image_get_height(img);
    return t;
}

struct Pose {
    const char* name;
    double degrees, sx, sy;
    double cx, cy;
};

// Angles and scales, mirrored and not, some partly off the target.
const Pose kPoses[] = {
    {"7 degrees", 7, 1, 1, 48, 40},
    {"30 degrees, 1.3", 30, 1.3, 1.3, 47.3, 41.6},
    {"45 degrees, shrunk", 45, 0.6, 0.6, 40.5, 35.25},
    {"quarter turn, 2.5", 90, 2.5, 2.5, 48.5, 40},
    {"135 degrees, stretched", 135, 1.7, 0.8, 50.1, 39.9},
    {"200 degrees", 200, 1.1, 1.1, 44, 38},
    {"-60 degrees, mirrored in x", -60, -1.2, 1.2, 52, 42},
    {"12 degrees, mirrored both", 12, -0.9, -1.4, 46, 40},
    {"scaled only, 1.37", 0, 1.37, 1.37, 48.2, 40.7},
    {"scaled only, 0.43", 0, 0.43, 0.55, 30.1, 20.9},
    {"mirrored, unscaled, 0.3 off the grid", 0, -1, 1, 48.3, 40},
    {"unscaled, a third off the grid", 0, 1, 1, 48.33, 40.71},
    {"unscaled, off the left edge", 0, 1, 1, 3.4, 40.2},
    {"unscaled, off the bottom edge", 0, 1, 1, 50.1, 78.6},
    {"scaled only, mirrored, off the right edge", 0, -1.6, 1.25, 90.3, 41.1},
    {"scaled only, 2.6, off the top", 0, 2.6, 2.6, 47.1, 3.3},
    {"off the left edge, turned", 25, 1.5, 1.5, 2, 40},
    {"off the bottom right corner", -33, 2, 2, 95, 79},
    {"almost all off the top", 70, 1, 1, 50, -14},
    {"smaller than a pixel", 40, 0.02, 0.03, 30.5, 30.5},
};

struct Ink {
    const char* name;
    uint8_t r, g, b, opacity;
    BlendMode mode;
};

const Ink kInks[] = {
    {"plain", 255, 255, 255, 255, BlendMode::NORMAL},
    {"half opacity", 255, 255, 255, 128, BlendMode::NORMAL},
    {"faint", 255, 255, 255, 3, BlendMode::NORMAL},
    {"tinted orange", 255, 128, 0, 255, BlendMode::NORMAL},
    {"tinted, 200 opacity", 90, 200, 255, 200, BlendMode::NORMAL},
    {"additive", 255, 255, 255, 255, BlendMode::ADDITIVE},
    {"additive tinted, 150", 255, 60, 60, 150, BlendMode::ADDITIVE},
    {"erase", 255, 255, 255, 255, BlendMode::ERASE},
    {"erase, 77", 255, 255, 255, 77, BlendMode::ERASE},
};

RasterPaint paintOf(const Ink& ink) {
    RasterPaint p;
    p.r = ink.r;
    p.g = ink.g;
    p.b = ink.b;
    p.opacity = ink.opacity;
    p.mode = ink.mode;
    return p;
}

TEST(BilinearSpans, TurnedAndScaledPicturesGivePixmansPixels) {
    const Image background = noise(kTargetW, kTargetH, 7);
    const Image picture = noise(37, 23, 11);
    const Image opaque = noise(29, 31, 13, true);
    for (const Pose& pose : kPoses)
        for (const Ink& ink : kInks)
            for (const Image* src : {&picture, &opaque}) {
                int w = pixman_image_get_width(src->p), h = pixman_image_get_height(src->p);
                Affine2D f = placed(w, h, pose.cx, pose.cy, pose.degrees, pose.sx, pose.sy);
                Difference d = bothWays(background, [&](pixman_image_t* target) {
                    Rasterizer::drawImage(whole(target), src->p, 0, 0, w, h, f, true, paintOf(ink));
                });
                EXPECT_LE(d.largest, 1) << pose.name << ", " << ink.name << (src == &opaque ? ", opaque" : "")
                                        << ": " << d.pixels << " pixels differ";
            }
}

TEST(BilinearSpans, SkeletonRegionsGivePixmansPixels) {
    // A region is two triangles of one picture: the coverage of their edges
    // comes from pixman in both cases, the sampling through the region's map.
    const Image background = noise(kTargetW, kTargetH, 17);
    const Image page = noise(64, 40, 19);
    for (const Pose& pose : kPoses)
        for (const Ink& ink : kInks) {
            // The region is the page's texels (20, 8) to (44, 30).
            Affine2D f = placed(64, 40, pose.cx, pose.cy, pose.degrees, pose.sx, pose.sy);
            auto at = [&](double s, double t) { return PixelPoint{f.applyX(s, t), f.applyY(s, t)}; };
            PixelPoint tris[6] = {at(20, 8), at(44, 8), at(44, 30), at(20, 8), at(44, 30), at(20, 30)};
            Difference d = bothWays(background, [&](pixman_image_t* target) {
                Rasterizer::drawTriangles(whole(target), page.p, f, true, tris, 2, paintOf(ink));
            });
            EXPECT_LE(d.largest, 1) << pose.name << ", " << ink.name << ": " << d.pixels << " pixels differ";
        }
}

TEST(BilinearSpans, EdgeTexelsAreTreatedAsPixmanTreatsThem) {
    // A part of a larger picture: its neighbours on the page never bleed in,
    // turned (transparent beyond the part) or aligned (the part's edge texels
    // repeat); tiny pictures, and a clip that cuts the box.
    const Image background = noise(kTargetW, kTargetH, 23);
    const Image page = noise(50, 40, 29);
    const Image one = noise(1, 1, 31), wide = noise(2, 1, 37), tall = noise(1, 3, 41);
    struct Part {
        const char* name;
        const Image* image;
        int sx, sy, sw, sh;
    };
    const Part parts[] = {
        {"part of a page", &page, 9, 7, 21, 17},
        {"a page's corner", &page, 30, 25, 20, 15},
        {"one texel", &one, 0, 0, 1, 1},
        {"two texels across", &wide, 0, 0, 2, 1},
        {"three texels down", &tall, 0, 0, 1, 3},
    };
    struct Place {
        const char* name;
        double degrees, scale;
    };
    const Place places[] = {{"turned", 33, 4.3}, {"aligned, scaled", 0, 3.7}, {"quarter turn, scaled", -90, 2.2},
                            {"half turn, unscaled", 180, 1}};
    for (const Part& part : parts)
        for (const Place& place : places)
            for (bool clipped : {false, true}) {
                Affine2D f = placed(part.sw, part.sh, 40.5, 30.5, place.degrees, place.scale, place.scale);
                Difference d = bothWays(background, [&](pixman_image_t* target) {
                    RasterTarget t = whole(target);
                    if (clipped) {
                        t.clipX0 = 33;
                        t.clipY0 = 21;
                        t.clipX1 = 47;
                        t.clipY1 = 36;
                    }
                    RasterPaint p;
                    p.opacity = 180;
                    Rasterizer::drawImage(t, part.image->p, part.sx, part.sy, part.sw, part.sh, f, true, p);
                });
                EXPECT_LE(d.largest, 1) << part.name << ", " << place.name << (clipped ? ", clipped" : "") << ": "
                                        << d.pixels << " pixels differ";
            }
}

TEST(BilinearSpans, HalfPixelPicturesGivePixmansPixels) {
    // Odd sizes with centred anchors land on half pixels: in x, in y or both.
    const Image background = noise(kTargetW, kTargetH, 43);
    const Image picture = noise(33, 21, 47);
    const Image opaque = noise(25, 19, 53, true);
    const double positions[][2] = {{40.5, 30},   {40, 30.5},  {40.5, 30.5},   {0.5, 10.5},
                                   {95.5, 79.5}, {-15.5, 40}, {60.5, -9.5},   {47.5, 39.75}};
    for (const auto& at : positions)
        for (const Ink& ink : kInks)
            for (const Image* src : {&picture, &opaque}) {
                int w = pixman_image_get_width(src->p), h = pixman_image_get_height(src->p);
                Affine2D f{1, 0, 0, 1, at[0], at[1]};
                Difference d = bothWays(background, [&](pixman_image_t* target) {
                    Rasterizer::drawImage(whole(target), src->p, 0, 0, w, h, f, true, paintOf(ink));
                });
                EXPECT_LE(d.largest, 1) << "at " << at[0] << ", " << at[1] << ", " << ink.name
                                        << (src == &opaque ? ", opaque" : "") << ": " << d.pixels << " pixels differ";
            }
}

TEST(BilinearSpans, ColourMaskKeepsTheChannelsSwitchedOff) {
    const Image background = noise(kTargetW, kTargetH, 59);
    const Image picture = noise(30, 30, 61);
    RasterPaint p;
    p.mask[1] = false;  // green
    p.mask[3] = false;  // alpha
    Affine2D f = placed(30, 30, 48, 40, 20, 1.5, 1.5);
    Image drawn(background);
    Rasterizer::drawImage(whole(drawn.p), picture.p, 0, 0, 30, 30, f, true, p);
    int changed = 0;
    for (size_t i = 0; i < drawn.words(); ++i) {
        EXPECT_EQ(drawn.bits()[i] & 0xFF00FF00u, background.bits()[i] & 0xFF00FF00u) << "pixel " << i;
        changed += drawn.bits()[i] != background.bits()[i];
    }
    EXPECT_GT(changed, 500);
    EXPECT_LE(bothWays(background, [&](pixman_image_t* target) {
                  Rasterizer::drawImage(whole(target), picture.p, 0, 0, 30, 30, f, true, p);
              }).largest,
              1);
}

// The box (x0, y0) to (x1, y1) of an image as a span loop's target, through
// the coverage's bytes from `coverageAt` on when given.
SpanTarget spanTarget(const Image& out, int x0, int y0, int x1, int y1, const Image* coverage, ptrdiff_t coverageAt) {
    SpanTarget t;
    t.bits = out.bits();
    t.strideWords = pixman_image_get_stride(out.p) / 4;
    t.x0 = x0;
    t.y0 = y0;
    t.x1 = x1;
    t.y1 = y1;
    if (coverage) {
        t.coverageStride = pixman_image_get_stride(coverage->p);
        t.coverage = reinterpret_cast<const uint8_t*>(coverage->bits()) + coverageAt;
    }
    return t;
}

TEST(BilinearSpans, PortableLoopGivesTheSamePixelsAsTheVectorLoop) {
    // The ARM build runs the portable loop: exactly the same arithmetic.
    const Image background = noise(kTargetW, kTargetH, 67);
    const Image picture = noise(37, 23, 71);
    const Image coverage = noise(kTargetW, kTargetH, 73);  // any bytes will do as coverage
    struct Map {
        const char* name;
        FixedAffine map;
    };
    const Map maps[] = {
        {"turned", {53000, -21000, 19000, 61000, -400000, 300000}},
        {"mirrored", {-70000, 0, 0, 50000, 2400000, -200000}},
        {"half pixel across", {65536, 0, 0, 65536, -15 * 65536 + 32768, -11 * 65536}},
        {"half pixel both ways", {65536, 0, 0, 65536, -15 * 65536 + 32768, -11 * 65536 + 32768}},
        {"half pixel down", {65536, 0, 0, 65536, 4 * 65536, -11 * 65536 + 32768}},
        {"moved by a third of a pixel", {65536, 0, 0, 65536, -15 * 65536 + 21845, -11 * 65536 + 45000}},
        {"scaled only", {40000, 0, 0, 52000, -300000, -100000}},
    };
    for (const Map& m : maps)
        for (const Ink& ink : kInks)
            for (SpanSource::Edge edge : {SpanSource::kNone, SpanSource::kPad})
                for (bool covered : {false, true}) {
                    Image best(background), portable(background);
                    for (auto* out : {&best, &portable}) {
                        SpanTarget t = spanTarget(*out, 3, 2, kTargetW - 1, kTargetH - 5, covered ? &coverage : nullptr,
                                                  2 * pixman_image_get_stride(coverage.p) + 1);
                        SpanSource s = BilinearSpans::sourceOf(picture.p, 0, 0, 37, 23, edge);
                        BilinearSpans::draw(s, m.map, t, SpanPaint::from(paintOf(ink)),
                                            out == &best ? SpanKernel::kBest : SpanKernel::kPortable);
                    }
                    Difference d = compare(best, portable);
                    EXPECT_EQ(d.pixels, 0) << m.name << ", " << ink.name << (edge ? ", padded" : "")
                                           << (covered ? ", covered" : "");
                }
}

TEST(BilinearSpans, SkeletonSizedRegionsGivePixmansPixels) {
    // A skeleton's regions are 16 x 16 parts of a page, drawn turned: rows
    // of a few pixels, each ending part-way through a group of four. Parts
    // at the page's ends sit on its edge texels.
    const Image background = noise(kTargetW, kTargetH, 79);
    const Image page = noise(128, 16, 83);
    struct Part {
        const char* name;
        int sx, sy, sw, sh;
    };
    const Part parts[] = {
        {"first part, on the page's left edge", 0, 0, 16, 16},
        {"a middle part", 48, 0, 16, 16},
        {"last part, on the page's right edge", 112, 0, 16, 16},
        {"a sliver", 70, 3, 2, 11},
        {"one texel", 127, 15, 1, 1},
    };
    struct Place {
        const char* name;
        double degrees, sx, sy, cx, cy;
    };
    const Place places[] = {
        {"3 degrees", 3, 1, 1, 40.3, 30.6},
        {"37 degrees, 1.05 by 0.95", 37, 1.05, 0.95, 50.7, 41.2},
        {"-100 degrees", -100, 1, 1, 20.5, 60.25},
        {"163 degrees, mirrored", 163, -1, 1, 61.1, 22.9},
        {"250 degrees, mirrored both, 0.7", 250, -0.7, -0.7, 33.3, 44.4},
        {"part off the left", 21, 1, 1, 3.2, 40.1},
        {"part off the top right", -48, 1.2, 1.2, 93.6, 1.5},
        {"part off the bottom", 75, 1, 1, 47, 79.2},
        {"tiny", 15, 0.1, 0.1, 30.4, 30.6},
    };
    for (const Part& part : parts)
        for (const Place& place : places)
            for (const Ink& ink : {kInks[0], kInks[1], kInks[4], kInks[6], kInks[8]}) {
                Affine2D f = placed(part.sw, part.sh, place.cx, place.cy, place.degrees, place.sx, place.sy);
                Difference d = bothWays(background, [&](pixman_image_t* target) {
                    Rasterizer::drawImage(whole(target), page.p, part.sx, part.sy, part.sw, part.sh, f, true,
                                          paintOf(ink));
                });
                EXPECT_LE(d.largest, 1) << part.name << ", " << place.name << ", " << ink.name << ": " << d.pixels
                                        << " pixels differ";
            }
}

TEST(BilinearSpans, HalfPixelRowsOfEveryLengthGivePixmansPixels) {
    // Narrow pictures at half pixels: rows of one to thirteen pixels, their
    // edge texels repeated, partly off either side of the target.
    const Image background = noise(kTargetW, kTargetH, 89);
    const Image page = noise(40, 9, 97);
    const Image opaque = noise(40, 9, 101, true);
    const double positions[][2] = {{30.5, 20}, {30, 20.5}, {30.5, 20.5}, {-3.5, 70.5}, {90.5, 3.5}, {10.5, -4.5}};
    for (int w = 1; w <= 13; ++w)
        for (const auto& at : positions)
            for (const Ink& ink : {kInks[0], kInks[1], kInks[3], kInks[5], kInks[7]})
                for (const Image* src : {&page, &opaque}) {
                    Affine2D f{1, 0, 0, 1, at[0], at[1]};
                    Difference d = bothWays(background, [&](pixman_image_t* target) {
                        Rasterizer::drawImage(whole(target), src->p, 40 - w, 0, w, 9, f, true, paintOf(ink));
                    });
                    EXPECT_LE(d.largest, 1) << w << " wide at " << at[0] << ", " << at[1] << ", " << ink.name
                                            << (src == &opaque ? ", opaque" : "") << ": " << d.pixels
                                            << " pixels differ";
                }
}

TEST(BilinearSpans, ShortRowsGiveThePortableLoopsPixels) {
    // Rows shorter than a group of four, or a few past one, in both loops
    // and through coverage: the same pixels exactly.
    const Image background = noise(kTargetW, kTargetH, 103);
    const Image picture = noise(16, 16, 107);
    const Image coverage = noise(kTargetW, kTargetH, 109);
    const FixedAffine maps[] = {
        {60000, 25000, -25000, 60000, 200000, -300000},        // turned
        {-65536, 0, 0, 65536, 20 * 65536 + 32768, -65536 * 3},  // mirrored, half pixel across
        {65536, 0, 0, 65536, -2 * 65536 + 32768, 32768},        // half pixel both ways
    };
    for (const FixedAffine& map : maps)
        for (int w = 1; w <= 11; ++w)
            for (const Ink& ink : {kInks[0], kInks[2], kInks[6], kInks[8]})
                for (SpanSource::Edge edge : {SpanSource::kNone, SpanSource::kPad})
                    for (bool covered : {false, true}) {
                        Image best(background), portable(background);
                        for (auto* out : {&best, &portable}) {
                            SpanTarget t = spanTarget(*out, 5, 1, 5 + w, 25, covered ? &coverage : nullptr, 3);
                            SpanSource s = BilinearSpans::sourceOf(picture.p, 0, 0, 16, 16, edge);
                            BilinearSpans::draw(s, map, t, SpanPaint::from(paintOf(ink)),
                                                out == &best ? SpanKernel::kBest : SpanKernel::kPortable);
                        }
                        EXPECT_EQ(compare(best, portable).pixels, 0)
                            << w << " wide, " << ink.name << (edge ? ", padded" : "") << (covered ? ", covered" : "");
                    }
}

// A picture drawn at half pixels again and again is drawn from its shifted
// copy from the second time on, with exactly the pixels of sampling it: in
// x, y or both, partly off the target, opaque or not, under every ink.
TEST(BilinearSpans, HalfShiftedCopiesGiveTheSampledPixels) {
    const Image background = noise(kTargetW, kTargetH, 137);
    const Image picture = noise(33, 21, 139);
    const Image opaque = noise(25, 19, 149, true);
    const double positions[][2] = {{40.5, 30}, {40, 30.5}, {40.5, 30.5}, {-7.5, 70.5}, {80.5, -9.5}, {47.5, 39.5}};
    for (const auto& at : positions)
        for (const Ink& ink : kInks)
            for (const Image* src : {&picture, &opaque}) {
                const int w = pixman_image_get_width(src->p), h = pixman_image_get_height(src->p);
                const Affine2D f{1, 0, 0, 1, at[0], at[1]};
                Image sampled(background);
                Rasterizer::drawImage(whole(sampled.p), src->p, 1, 2, w - 3, h - 4, f, true, paintOf(ink));
                HalfShiftedCopies copies;
                const size_t held = HalfShiftedCopies::bytesHeld();
                for (int time = 1; time <= 3; ++time) {
                    Image copied(background);
                    Rasterizer::drawImage(whole(copied.p), src->p, 1, 2, w - 3, h - 4, f, true, paintOf(ink), &copies);
                    EXPECT_EQ(compare(sampled, copied).pixels, 0)
                        << "at " << at[0] << ", " << at[1] << ", " << ink.name << (src == &opaque ? ", opaque" : "")
                        << ", drawn " << time << " times";
                    // Copied on the second drawing: the rectangle's samples, one more across and down.
                    const size_t across = at[0] != std::floor(at[0]), down = at[1] != std::floor(at[1]);
                    EXPECT_EQ(HalfShiftedCopies::bytesHeld() - held, time == 1 ? 0 : (w - 3 + across) * (h - 4 + down) * 4);
                }
                copies.clear();
                EXPECT_EQ(HalfShiftedCopies::bytesHeld(), held);
            }
}

// Which copies are kept: eight rectangles of a picture at most, the least
// recently drawn going first; none past the budget; none for a texture that
// is drawn into, and a texture's copies go when its pixels are replaced.
TEST(BilinearSpans, HalfShiftedCopiesAreKeptWithinBounds) {
    const Image background = noise(kTargetW, kTargetH, 151);
    const Image picture = noise(64, 16, 157);
    HalfShiftedCopies copies;
    const Affine2D f{1, 0, 0, 1, 10.5, 20};
    auto drawRect = [&](int sx) {
        Image out(background);
        Rasterizer::drawImage(whole(out.p), picture.p, sx, 0, 7, 16, f, true, RasterPaint(), &copies);
    };
    for (int sx = 0; sx < 9; ++sx) drawRect(sx);  // nine rectangles, each drawn once: none copied
    EXPECT_EQ(copies.size(), 8u);
    const size_t held = HalfShiftedCopies::bytesHeld();
    drawRect(0);  // the least recent was let go: seen afresh, not copied
    EXPECT_EQ(HalfShiftedCopies::bytesHeld(), held);
    drawRect(8);  // seen before: copied
    EXPECT_EQ(HalfShiftedCopies::bytesHeld(), held + 8 * 16 * 4);
    copies.clear();

    // A picture whose copy would pass the budget is sampled every time.
    const int side = 2900;  // 2901 x 2900 samples, more than 32 MB
    ASSERT_GT(size_t{side + 1} * side * 4, HalfShiftedCopies::kBudgetBytes);
    Image big(PIXMAN_a8r8g8b8, side, side);
    for (int time = 0; time < 2; ++time) {
        Image out(background);
        Rasterizer::drawImage(whole(out.p), big.p, 0, 0, side, side, Affine2D{1, 0, 0, 1, -1000.5, -1000}, true,
                              RasterPaint(), &copies);
    }
    EXPECT_EQ(HalfShiftedCopies::bytesHeld(), held);
}

TEST(BilinearSpans, HalfPixelRowsGiveThePortableLoopsPixels) {
    // Unscaled pictures at half pixels: rows from one pixel to longer than
    // the picture, starting left of it, on it and near its right edge, in
    // groups of four and of eight with the rest one by one: the same pixels
    // exactly.
    const Image background = noise(kTargetW, kTargetH, 113);
    const Image picture = noise(40, 12, 127);
    const Image cover = noise(kTargetW, kTargetH, 131);
    const int32_t half = 32768, px = 65536;
    const FixedAffine maps[] = {
        {px, 0, 0, px, -3 * px + half, 0},          // across, from left of the picture
        {px, 0, 0, px, 2 * px + half, half},        // both ways
        {px, 0, 0, px, 0, -2 * px + half},          // down, from above it
        {px, 0, 0, px, 20 * px + half, 3 * px + half},  // both ways, to past its right edge
    };
    for (const FixedAffine& map : maps)
        for (int w = 1; w <= 48; ++w)
            for (const Ink& ink : {kInks[0], kInks[6]})
                for (bool covered : {false, true}) {
                    Image best(background), portable(background);
                    for (auto* out : {&best, &portable}) {
                        SpanTarget t = spanTarget(*out, 4, 2, 4 + w, 18, covered ? &cover : nullptr, 1);
                        SpanSource s = BilinearSpans::sourceOf(picture.p, 0, 0, 40, 12, SpanSource::kPad);
                        BilinearSpans::draw(s, map, t, SpanPaint::from(paintOf(ink)),
                                            out == &best ? SpanKernel::kBest : SpanKernel::kPortable);
                    }
                    EXPECT_EQ(compare(best, portable).pixels, 0)
                        << w << " wide, map " << (&map - maps) << ", " << ink.name << (covered ? ", covered" : "");
                }
}

} // namespace

// Pictures that are only scaled and drawn plain go by our loop where the
// processor runs its AVX2 forms, by pixman's scaled path elsewhere: both
// give the same pixels exactly (an opaque picture's samples replace the
// target), grown, shrunk, stretched, mirrored, off the target's edges.
// A target and two pictures to draw on it, one with alpha, one opaque.
struct Canvas {
    Image background, picture, opaque;
    Canvas(int w, int h, int pictureW, int pictureH, uint32_t seed)
        : background(noise(w, h, seed)), picture(noise(pictureW, pictureH, seed + 6)),
          opaque(noise(pictureW, pictureH, seed + 12, true)) {}
};

TEST(BilinearSpans, ScaledPicturesDrawnPlainGivePixmansPixelsExactly) {
    const Canvas canvas(260, 120, 150, 61, 151);
    const Image &background = canvas.background, &picture = canvas.picture, &opaque = canvas.opaque;
    struct Scale {
        double sx, sy, cx, cy;
    };
    const Scale scales[] = {{1.25, 1.25, 130.3, 60.2}, {1.0417, 1.0417, 129.5, 60}, {2, 2, 131.1, 59.7},
                            {0.8, 0.8, 128.25, 61.5},  {0.43, 0.55, 70.1, 30.9},    {1.6, 1.1, 12.6, 100.3},
                            {-1.3, 1.2, 240.4, 20.1},  {1.2, -0.7, 130, 61},        {1, 1.7, 100.5, 50},
                            {3.1, 3.1, 130.2, 60.1},   {1.15, 1.15, -40.4, 60.8},   {0.24, 0.3, 200.2, 90.6}};
    for (const Scale& sc : scales)
        for (const Image* src : {&picture, &opaque}) {
            int w = pixman_image_get_width(src->p), h = pixman_image_get_height(src->p);
            Affine2D f = placed(w, h, sc.cx, sc.cy, 0, sc.sx, sc.sy);
            Difference d = bothWays(background, [&](pixman_image_t* target) {
                Rasterizer::drawImage(whole(target), src->p, 0, 0, w, h, f, true, RasterPaint());
            });
            EXPECT_EQ(d.pixels, 0) << sc.sx << " x " << sc.sy << " at " << sc.cx << ", " << sc.cy
                                   << (src == &opaque ? ", opaque" : "") << ": largest difference " << d.largest;
        }
}

// Rows of a scaled picture by every loop (AVX2 where the processor has it,
// SSE2, portable) give the same pixels exactly: every width up to a few
// groups of eight and past a chunk, the run starting at odd offsets of
// the target and of the picture, grown, shrunk and mirrored, plain and
// faded, opaque and not.
TEST(BilinearSpans, ScaledRowsOfEveryWidthGiveThePortableLoopsPixels) {
    constexpr int kW = 620;
    const Canvas canvas(kW, 12, 700, 9, 167);
    const Image &background = canvas.background, &picture = canvas.picture, &opaque = canvas.opaque;
    struct Scale {
        int32_t a, tx;  // texels a pixel across, and where the row starts
    };
    const Scale scales[] = {{52429, 3 * 65536 + 1234},  {65536 * 4 / 5, 40000},   {83886, -2 * 65536 + 777},
                            {32768, 17 * 65536 + 5},     {-78643, 650 * 65536 + 3}, {131072, -65536 * 3 + 40000},
                            {60000, 500 * 65536 + 9000}, {65535, 100000}};
    const int widths[] = {1, 3, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 33, 40, 63, 255, 256, 257, 300, 513};
    for (const Scale& sc : scales)
        for (int w : widths)
            for (int x0 : {0, 5})
                for (uint8_t opacity : {uint8_t{255}, uint8_t{200}})
                    for (const Image* src : {&picture, &opaque}) {
                        if (x0 + w > kW) continue;
                        RasterPaint p;
                        p.opacity = opacity;
                        Image best(background), sse2(background), portable(background);
                        const std::pair<Image*, SpanKernel> runs[] = {
                            {&best, SpanKernel::kBest}, {&sse2, SpanKernel::kSse2}, {&portable, SpanKernel::kPortable}};
                        for (const auto& [out, kernel] : runs) {
                            SpanTarget t = spanTarget(*out, x0, 1, x0 + w, 11, nullptr, 0);
                            SpanSource s = BilinearSpans::sourceOf(src->p, 0, 0, 700, 9, SpanSource::kPad);
                            BilinearSpans::draw(s, FixedAffine{sc.a, 0, 0, 50000, sc.tx, -20000}, t,
                                                SpanPaint::from(p), kernel);
                        }
                        EXPECT_EQ(compare(best, portable).pixels, 0)
                            << sc.a << " across from " << sc.tx << ", " << w << " wide at " << x0 << ", opacity "
                            << int{opacity} << (src == &opaque ? ", opaque" : "");
                        EXPECT_EQ(compare(sse2, portable).pixels, 0)
                            << "SSE2: " << sc.a << " across from " << sc.tx << ", " << w << " wide at " << x0;
                    }
}
