#pragma once
// Our own span loop for bilinear pictures under an affine map: the turned
// balloons and grass, every skeleton region, sprites off the pixel grid, and
// scaled pictures that are faded or tinted. pixman's generic affine fetcher
// (and its scaled path under a fade) is far slower for these, so the
// rasterizer hands them here and keeps pixman for everything else. Pictures
// that are only moved or scaled have their columns worked out once a draw.
//
// The pixels are pixman's, within 1 in each channel (the tests compare the
// two over tables of angles, scales, opacities and edge cases): the texel
// under a target pixel is the 16.16 fixed-point map (as pixman holds it)
// applied to the pixel's centre, stepped by the map's first column along a
// row; the sample sits half a texel up and left of that point, its weights
// are cut to 7 bits and the sum is truncated; outside the picture a texel is
// transparent (kNone) or its nearest edge texel (kPad). Blending repeats
// the rasterizer's pixman passes with 8-bit rounded products:
//     A = alpha(src * m)      m = tint times opacity times coverage, per channel
//     normal:   dst = dst * (1 - A) + src * m
//     additive: dst = dst + src * m
//     erase:    dst = dst * (1 - A)
// each sum saturating at 255. An untinted picture is the tint (opacity,
// opacity, opacity, opacity). The other blend modes (keep, straight) stay
// with pixman.
//
// Sources are a8r8g8b8 or x8r8g8b8 (read as opaque), targets a8r8g8b8.
// On x86-64 the loop uses SSE2; elsewhere (ARM) the portable loop runs, with
// the same arithmetic and so the same pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/Rasterizer.h"

namespace platform {

struct SpanSource {
    const uint32_t* bits = nullptr;
    int strideWords = 0;
    int width = 0, height = 0;
    bool opaque = false;  // x8r8g8b8: alpha reads as 255
    enum Edge { kNone, kPad } edge = kNone;
};

// u = a*x + c*y + tx, v = b*x + d*y + ty in 16.16 fixed point: target pixel
// to texel, as pixman_transform_t holds it.
struct FixedAffine {
    int32_t a = 65536, b = 0, c = 0, d = 65536, tx = 0, ty = 0;
    static FixedAffine fromDouble(const Affine2D& m);
};

struct SpanTarget {
    uint32_t* bits = nullptr;
    int strideWords = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box drawn, exclusive right and bottom
    // 8-bit coverage of the box (row 0 at y0), or null for full coverage.
    const uint8_t* coverage = nullptr;
    int coverageStride = 0;
};

struct SpanPaint {
    BlendMode mode = BlendMode::NORMAL;
    // Premultiplied tint times opacity, 8 bits a channel: b, g, r, a.
    uint8_t tint[4] = {255, 255, 255, 255};
    static SpanPaint from(const RasterPaint& paint);
};

// kBest: the widest loop the processor runs (AVX2 where it has it, else
// SSE2 on x86-64, else portable); kSse2: the x86-64 loop without its AVX2
// forms (the portable loop elsewhere); kPortable: plain C++.
enum class SpanKernel { kBest, kSse2, kPortable };

// Copies of a still picture's rectangles sampled half a texel across, down
// or both: a sprite of odd size with a centred anchor, unscaled, lands on
// half pixels, and every frame would average each texel with its neighbours
// again. A texture whose pixels only change by being replaced keeps one of
// these (Texture2D::halfShiftedCopies); drawn through it, such a sprite is a
// straight blend of its copy, with the same pixels exactly (a copy holds the
// very samples the draw would take, its edge texels repeated as the
// picture's are).
// - A copy is made the second time a rectangle is drawn at a half position
//   of the same kind (a picture drawn once, or whose pixels change every
//   frame, is never copied), at most eight are kept a texture (the least
//   recently drawn goes), and all of them together at most kBudgetBytes
//   (past that, pictures are sampled as before).
// - The owner clears them when its pixels change (`clear`), and they go
//   with it.
class HalfShiftedCopies {
public:
    static constexpr size_t kBudgetBytes = size_t{32} << 20;
    static constexpr int kMaxCopies = 8;
    HalfShiftedCopies() = default;
    HalfShiftedCopies(const HalfShiftedCopies&) = delete;
    HalfShiftedCopies& operator=(const HalfShiftedCopies&) = delete;
    ~HalfShiftedCopies() { clear(); }
    void clear();
    size_t size() const { return entries_.size(); }
    // Bytes held by every texture's copies.
    static size_t bytesHeld();

private:
    friend class BilinearSpans;
    struct Entry {
        const uint32_t* bits = nullptr;
        int width = 0, height = 0, strideWords = 0;
        bool across = false, down = false;
        uint64_t lastUse = 0;
        std::vector<uint32_t> pixels;
        SpanSource copy;
    };
    std::vector<Entry> entries_;
    uint64_t clock_ = 0;
};

class BilinearSpans {
public:
    // Blends the source, sampled through `map`, into the target's box;
    // through `copies` when it is given and the source lands on half pixels
    // unscaled (see HalfShiftedCopies).
    static void draw(const SpanSource& source, const FixedAffine& map, const SpanTarget& target,
                     const SpanPaint& paint, SpanKernel kernel = SpanKernel::kBest,
                     HalfShiftedCopies* copies = nullptr);
    // Whether kBest runs the AVX2 forms here. They draw pictures that are
    // only scaled quicker than pixman's scaled path, with its pixels exactly
    // when drawn plain (the rasterizer hands those here only then).
    static bool wideLoops();
    // Whether pixman images of these formats can be drawn here.
    static bool takes(pixman_image_t* source, pixman_image_t* target);
    static SpanSource sourceOf(pixman_image_t* image, int sx, int sy, int sw, int sh, SpanSource::Edge edge);

private:
    // The copy of `source` shifted as asked, made on its second use; null
    // when there is none (yet, or past the budget).
    static const SpanSource* shiftedCopy(HalfShiftedCopies& copies, const SpanSource& source, bool across, bool down,
                                         SpanKernel kernel);
};

} // namespace platform
