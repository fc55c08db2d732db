/*
 * Draws pictures, triangles and plain quads into a pixman image in software, with GL's rules for
 * which pixels a rectangle fills. Each call turns its shape into a box of target pixels, clips it
 * and gives up early if nothing is left. It then inverts the map, because sampling goes from
 * target pixel to texel. Bilinear work goes to the span loop where that can take it; the rest goes
 * through pixman in blend, which holds the blend modes. Both roads run inside withColorMask, which
 * writes straight into the target's memory, so the box must be clipped before it gets there.
 */
#include "platform/gfx/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/BilinearSpans.h"

namespace platform {

namespace {

// Owns one pixman reference.
struct PixRef {
    pixman_image_t* p = nullptr;
    PixRef() = default;
    // Takes over the reference the caller holds and adds none, so the result of a pixman create
    // call can be passed straight in. A failed create gives a null p, which the destructor
    // accepts.
    explicit PixRef(pixman_image_t* img) : p(img) {}
    PixRef(const PixRef&) = delete;
    PixRef& operator=(const PixRef&) = delete;
    PixRef(PixRef&& o) noexcept : p(o.p) { o.p = nullptr; }
    // Swapping hands the old image to the other object, whose destructor then releases it;
    // assigning from a temporary frees it at the end of the statement.
    PixRef& operator=(PixRef&& o) noexcept {
        std::swap(p, o.p);
        return *this;
    }
    ~PixRef() {
        if (p) pixman_image_unref(p);
    }
};

// Half open: x1 and y1 are the first column and row outside.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
};

// Far-off coordinates are clamped before they become ints.
int clampToInt(double v) { return static_cast<int>(std::clamp(v, -1.0e8, 1.0e8)); }

// The result may be inside out when the box and the clip do not meet, so callers test empty()
// before they use its width or height.
Box clipped(Box b, const RasterTarget& t) {
    b.x0 = std::max(b.x0, t.clipX0);
    b.y0 = std::max(b.y0, t.clipY0);
    b.x1 = std::min(b.x1, t.clipX1);
    b.y1 = std::min(b.y1, t.clipY1);
    return b;
}

// The pixels whose centres lie inside [x0, x1) x [y0, y1), as GL fills a rectangle.
Box centreBox(double minX, double minY, double maxX, double maxY) {
    // A rectangle from 0.5 to 2.5 gives 0 to 2, the pixels 0 and 1: the centre at 0.5 is in, the
    // one at 2.5 is out. Two rectangles sharing an edge therefore never fill the same pixel and
    // leave no gap.
    return {clampToInt(std::ceil(minX - 0.5)), clampToInt(std::ceil(minY - 0.5)), clampToInt(std::ceil(maxX - 0.5)),
            clampToInt(std::ceil(maxY - 0.5))};
}

// Every pixel the shape touches.
Box touchedBox(double minX, double minY, double maxX, double maxY) {
    // The same 0.5 to 2.5 gives 0 to 3 here, so that partly covered edge pixels are included.
    return {clampToInt(std::floor(minX)), clampToInt(std::floor(minY)), clampToInt(std::ceil(maxX)),
            clampToInt(std::ceil(maxY))};
}

// Moves a value to the nearest whole number only when it is closer than eps; 0.5 stays 0.5.
double snap(double v, double eps) {
    double r = std::round(v);
    return std::fabs(v - r) < eps ? r : v;
}

// Float noise from the node transforms (cos 90 degrees is not 0 in float)
// would keep pixman off its exact paths; values this close are meant exactly.
Affine2D snapped(Affine2D m) {
    // The factors get a tighter limit than the offsets because they are multiplied by the
    // picture's size: an error of 1e-5 over 1000 texels is already a hundredth of a pixel.
    m.a = snap(m.a, 1e-5);
    m.b = snap(m.b, 1e-5);
    m.c = snap(m.c, 1e-5);
    m.d = snap(m.d, 1e-5);
    m.tx = snap(m.tx, 1e-3);
    m.ty = snap(m.ty, 1e-3);
    return m;
}

// The comparisons are exact, so the map should have been through snapped() first; a leftover of
// 1e-8 would make it false.
bool isIntegerTranslation(const Affine2D& m) {
    return m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::round(m.tx) && m.ty == std::round(m.ty);
}

// Whether the map can be held in pixman's 16.16 fixed point.
bool fitsFixed(const Affine2D& inv) {
    // 16.16 reaches just short of 32768; the limit stays below that with some room. Infinities and
    // NaN are refused too, as they have no fixed-point value.
    const double limit = 30000.0;
    for (double v : {inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty})
        if (!std::isfinite(v) || std::fabs(v) > limit) return false;
    return true;
}

// Takes the inverse map, since pixman asks for each target pixel where to read in the source. A
// map that does not fit returns false and leaves the image as it was.
bool setTransform(pixman_image_t* img, const Affine2D& inv) {
    if (!fitsFixed(inv)) return false;
    pixman_transform_t t;
    t.matrix[0][0] = pixman_double_to_fixed(inv.a);
    t.matrix[0][1] = pixman_double_to_fixed(inv.c);
    t.matrix[0][2] = pixman_double_to_fixed(inv.tx);
    t.matrix[1][0] = pixman_double_to_fixed(inv.b);
    t.matrix[1][1] = pixman_double_to_fixed(inv.d);
    t.matrix[1][2] = pixman_double_to_fixed(inv.ty);
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    return pixman_image_set_transform(img, &t) != 0;
}

PixRef solidImage(const pixman_color_t& c) { return PixRef(pixman_image_create_solid_fill(&c)); }

// A view of part of a picture's pixels (no copy).
PixRef subImage(pixman_image_t* source, int sx, int sy, int sw, int sh) {
    // The stride is in bytes and the pointer steps in 32-bit words, hence the division by 4; this
    // holds for formats of four bytes a pixel. The view borrows the pixels, so the source must
    // outlive it. Transform, filter and repeat set on the view do not touch the source, and edge
    // clamping stops at the part's own border, not at the whole picture's.
    uint32_t* bits = pixman_image_get_data(source);
    int stride = pixman_image_get_stride(source);
    uint32_t* origin = bits + static_cast<ptrdiff_t>(sy) * (stride / 4) + sx;
    return PixRef(pixman_image_create_bits(pixman_image_get_format(source), sw, sh, origin, stride));
}

// Runs `draw` on the box; channels switched off in the mask get their old
// values back afterwards.
template <typename Draw>
void withColorMask(const RasterTarget& t, const Box& box, const bool mask[4], Draw draw) {
    if (mask[0] && mask[1] && mask[2] && mask[3]) {
        draw();
        return;
    }
    // The old pixels have to be copied before draw runs. If there is no memory for the copy
    // nothing is drawn, as the switched-off channels could not be restored.
    PixRef saved(pixman_image_create_bits(PIXMAN_a8r8g8b8, box.w(), box.h(), nullptr, 0));
    if (!saved.p) return;
    pixman_image_composite32(PIXMAN_OP_SRC, t.image, nullptr, saved.p, box.x0, box.y0, 0, 0, 0, 0, box.w(), box.h());
    draw();
    // The mask's order is red, green, blue, alpha, while a pixel word has alpha on top. With only
    // alpha switched off, keep is 0xFF000000: colours come from the drawing and alpha from the
    // copy.
    uint32_t keep = (mask[3] ? 0u : 0xFF000000u) | (mask[0] ? 0u : 0x00FF0000u) | (mask[1] ? 0u : 0x0000FF00u) |
                    (mask[2] ? 0u : 0x000000FFu);
    uint32_t* dst = pixman_image_get_data(t.image);
    int dstStride = pixman_image_get_stride(t.image) / 4;
    const uint32_t* old = pixman_image_get_data(saved.p);
    int oldStride = pixman_image_get_stride(saved.p) / 4;
    for (int y = 0; y < box.h(); ++y) {
        uint32_t* d = dst + static_cast<ptrdiff_t>(box.y0 + y) * dstStride + box.x0;
        const uint32_t* o = old + static_cast<ptrdiff_t>(y) * oldStride;
        for (int x = 0; x < box.w(); ++x) d[x] = (d[x] & ~keep) | (o[x] & keep);
    }
}

// The opacity as a mask, multiplied by the coverage when there is one; null
// means "no mask" (fully opaque, nothing to cover).
PixRef alphaMask(uint8_t opacity, pixman_image_t* coverage, const Box& box) {
    if (!coverage) {
        if (opacity == 255) return PixRef();
        // Times 257 widens a byte to 16 bits exactly: 255 becomes 65535 and 128 becomes 0x8080.
        pixman_color_t c{0, 0, 0, static_cast<uint16_t>(opacity * 257)};
        return solidImage(c);
    }
    // Another reference to the same image and not a copy, so the result must not be drawn into.
    if (opacity == 255) return PixRef(pixman_image_ref(coverage));
    PixRef m(pixman_image_create_bits(PIXMAN_a8, box.w(), box.h(), nullptr, 0));
    pixman_color_t c{0, 0, 0, static_cast<uint16_t>(opacity * 257)};
    PixRef s = solidImage(c);
    pixman_image_composite32(PIXMAN_OP_SRC, s.p, coverage, m.p, 0, 0, 0, 0, 0, 0, box.w(), box.h());
    return m;
}

// The tint times the opacity as a per-channel mask (times the coverage).
PixRef tintMask(const RasterPaint& p, pixman_image_t* coverage, const Box& box) {
    pixman_color_t c = Rasterizer::premultiplied(p.r, p.g, p.b, p.opacity);
    PixRef m;
    if (!coverage) {
        m = solidImage(c);
    } else {
        m = PixRef(pixman_image_create_bits(PIXMAN_a8r8g8b8, box.w(), box.h(), nullptr, 0));
        PixRef s = solidImage(c);
        pixman_image_composite32(PIXMAN_OP_SRC, s.p, coverage, m.p, 0, 0, 0, 0, 0, 0, box.w(), box.h());
    }
    // Makes pixman multiply each channel of the source by the same channel of the mask; otherwise
    // only the mask's alpha would count and the tint's colour would be lost.
    if (m.p) pixman_image_set_component_alpha(m.p, 1);
    return m;
}

// Blends src (its pixel (srcX, srcY) on the box's top-left) into the box of
// the target, through the coverage when given (placed on the box).
void blend(const RasterTarget& t, pixman_image_t* src, int srcX, int srcY, pixman_image_t* coverage, const Box& box,
           const RasterPaint& paint) {
    withColorMask(t, box, paint.mask, [&] {
        auto run = [&](pixman_op_t op, pixman_image_t* m) {
            pixman_image_composite32(op, src, m, t.image, srcX, srcY, 0, 0, box.x0, box.y0, box.w(), box.h());
        };
        switch (paint.mode) {
        // OUT_REVERSE multiplies the target by one minus the masked source alpha. The picture's
        // colours play no part, so a tint is not looked at.
        case BlendMode::ERASE: {
            PixRef am = alphaMask(paint.opacity, coverage, box);
            run(PIXMAN_OP_OUT_REVERSE, am.p);
            break;
        }
        case BlendMode::ADDITIVE: {
            PixRef m = paint.tinted() ? tintMask(paint, coverage, box) : alphaMask(paint.opacity, coverage, box);
            run(PIXMAN_OP_ADD, m.p);
            break;
        }
        case BlendMode::KEEP: {
            // What goes: the picture's area (the coverage, else the box)
            // less the picture's alpha; then the target loses that much.
            PixRef gone(pixman_image_create_bits(PIXMAN_a8, box.w(), box.h(), nullptr, 0));
            if (!gone.p) break;
            if (coverage) {
                pixman_image_composite32(PIXMAN_OP_SRC, coverage, nullptr, gone.p, 0, 0, 0, 0, 0, 0, box.w(), box.h());
            } else {
                pixman_color_t all{0, 0, 0, 0xFFFF};
                pixman_rectangle16_t r{0, 0, static_cast<uint16_t>(box.w()), static_cast<uint16_t>(box.h())};
                pixman_image_fill_rectangles(PIXMAN_OP_SRC, gone.p, &all, 1, &r);
            }
            // The coverage is already in gone, so only the opacity is passed. At full opacity,
            // picture alpha 0 leaves gone at 1 and clears the target, and alpha 1 brings gone to 0
            // and keeps it. A lower opacity makes more go: at 128 even an opaque picture keeps
            // only about half.
            PixRef am = alphaMask(paint.opacity, nullptr, box);
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, am.p, gone.p, srcX, srcY, 0, 0, 0, 0, box.w(),
                                     box.h());
            PixRef black = solidImage(pixman_color_t{0, 0, 0, 0xFFFF});
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, black.p, gone.p, t.image, 0, 0, 0, 0, box.x0, box.y0,
                                     box.w(), box.h());
            break;
        }
        case BlendMode::STRAIGHT: {
            // The picture tinted and faded into a box of its own, then
            // blended by its own alpha.
            PixRef s(pixman_image_create_bits(PIXMAN_a8r8g8b8, box.w(), box.h(), nullptr, 0));
            if (!s.p) break;
            PixRef m = paint.tinted() ? tintMask(paint, coverage, box) : alphaMask(paint.opacity, coverage, box);
            pixman_image_composite32(PIXMAN_OP_SRC, src, m.p, s.p, srcX, srcY, 0, 0, 0, 0, box.w(), box.h());
            // First the target is multiplied by one minus the picture's alpha, then the picture is
            // added times its own alpha, s being both source and mask. As with GL's SRC_ALPHA,
            // ONE_MINUS_SRC_ALPHA, the alpha channel is multiplied by itself as well:
            // half-transparent over opaque leaves 0.5 + 0.25 = 0.75.
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, s.p, nullptr, t.image, 0, 0, 0, 0, box.x0, box.y0,
                                     box.w(), box.h());
            pixman_image_composite32(PIXMAN_OP_ADD, s.p, s.p, t.image, 0, 0, 0, 0, box.x0, box.y0, box.w(), box.h());
            break;
        }
        case BlendMode::NORMAL:
            if (!paint.tinted()) {
                PixRef am = alphaMask(paint.opacity, coverage, box);
                run(PIXMAN_OP_OVER, am.p);
            } else {
                // One OVER with the tint mask would fade each target channel by the tint's own
                // channel: an opaque picture tinted red would leave the green of a white target
                // standing. So the target is first faded by plain alpha and opacity, then the
                // tinted colour is added. The other order would fade the new colour too.
                PixRef tm = tintMask(paint, coverage, box);
                PixRef am = alphaMask(paint.opacity, coverage, box);
                run(PIXMAN_OP_OUT_REVERSE, am.p);
                run(PIXMAN_OP_ADD, tm.p);
            }
            break;
        }
    });
}

// Bilinear pictures under a map go through our own span loop (pixman's
// generic affine fetcher is several times slower), when the formats allow.
bool gSpanLoop = true;

bool spansTake(const RasterTarget& t, pixman_image_t* source, const Affine2D& inv, bool bilinear,
               const RasterPaint& paint) {
    // KEEP and STRAIGHT need an image in between, which blend builds, so they stay with pixman.
    bool mode = paint.mode == BlendMode::NORMAL || paint.mode == BlendMode::ADDITIVE || paint.mode == BlendMode::ERASE;
    return gSpanLoop && mode && bilinear && fitsFixed(inv) && BilinearSpans::takes(source, t.image);
}

void drawSpans(const RasterTarget& t, const SpanSource& source, const Affine2D& inv, const Box& box,
               pixman_image_t* coverage, const RasterPaint& paint, HalfShiftedCopies* copies = nullptr) {
    SpanTarget st;
    st.bits = pixman_image_get_data(t.image);
    st.strideWords = pixman_image_get_stride(t.image) / 4;
    st.x0 = box.x0;
    st.y0 = box.y0;
    st.x1 = box.x1;
    st.y1 = box.y1;
    // The coverage has one byte a pixel and its first byte belongs to the box's top-left corner,
    // not the target's. Its stride stays in bytes, unlike the target's, which is given in words.
    if (coverage) {
        st.coverage = reinterpret_cast<const uint8_t*>(pixman_image_get_data(coverage));
        st.coverageStride = pixman_image_get_stride(coverage);
    }
    withColorMask(t, box, paint.mask,
                  [&] {
        BilinearSpans::draw(source, FixedAffine::fromDouble(inv), st, SpanPaint::from(paint), SpanKernel::kBest, copies);
    });
}

} // namespace

Affine2D Affine2D::inverse() const {
    double det = determinant();
    // A map that flattens the picture has no inverse. The all-zero map stands for that, and
    // callers recognise it by its zero determinant.
    if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, 0, 0};
    double inv = 1.0 / det;
    // The offsets are the old ones sent back through the inverted factors. Scale 2 with tx = 10
    // has determinant 4 and gives a = 0.5 and tx = -5, so pixel 10 maps to texel 0.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

void Rasterizer::setSpanLoop(bool on) { gSpanLoop = on; }

bool Rasterizer::spanLoop() { return gSpanLoop; }

pixman_color_t Rasterizer::premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // 16-bit channels: byte * 257; premultiplying in 16 bits keeps the
    // rounding of the 8-bit result exact.
    auto pm = [a](uint8_t c) { return static_cast<uint16_t>((c * a * 257 + 127) / 255); };
    return pixman_color_t{pm(r), pm(g), pm(b), static_cast<uint16_t>(a * 257)};
}

void Rasterizer::drawImage(const RasterTarget& target, pixman_image_t* source, int sx, int sy, int sw, int sh,
                           const Affine2D& texelToPixel, bool bilinear, const RasterPaint& paint,
                           HalfShiftedCopies* copies) {
    if (!target.image || !source || sw <= 0 || sh <= 0) return;
    Affine2D f = snapped(texelToPixel);
    // All four corners are needed, as a turn or a flip can make any of them the outermost.
    double xs[4] = {f.tx, f.applyX(sw, 0), f.applyX(0, sh), f.applyX(sw, sh)};
    double ys[4] = {f.ty, f.applyY(sw, 0), f.applyY(0, sh), f.applyY(sw, sh)};
    double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    // Rectangles on the pixel grid's axes (any scale, flips, quarter turns)
    // take the pixels whose centres they cover, with edge texels clamped as GL
    // does; others are sampled with transparent outside, which softens edges.
    bool aligned = (f.b == 0 && f.c == 0) || (f.a == 0 && f.d == 0);
    Box box = aligned ? centreBox(minX, minY, maxX, maxY) : touchedBox(minX, minY, maxX, maxY);
    box = clipped(box, target);
    if (box.empty()) return;
    Affine2D inv = f.inverse();
    if (inv.determinant() == 0) return;
    // Inverting brings back small rounding errors, and the tests below for whole offsets and pure
    // scaling compare exactly.
    inv = snapped(inv);

    // pixman's own scaled-bilinear path is as quick as our SSE2 loop for
    // pictures that are only scaled, drawn plain (our AVX2 loop is quicker,
    // with the same pixels); faded or tinted ones (which pixman draws
    // slowly, worst from pictures without alpha), unscaled ones off the
    // pixel grid, quarter turns and everything turned come here.
    bool onlyScaled = inv.b == 0 && inv.c == 0 && !(inv.a == 1 && inv.d == 1);
    bool plain = paint.mode == BlendMode::NORMAL && paint.opacity == 255 && !paint.tinted();
    bool pixmanAsQuick = onlyScaled && plain && !BilinearSpans::wideLoops();
    // A shift by whole pixels needs no filtering, so it skips the span loop and goes to pixman
    // without a transform. Whatever spansTake refuses falls through to pixman as well.
    if (!isIntegerTranslation(inv) && !pixmanAsQuick && spansTake(target, source, inv, bilinear, paint)) {
        SpanSource s = BilinearSpans::sourceOf(source, sx, sy, sw, sh, aligned ? SpanSource::kPad : SpanSource::kNone);
        drawSpans(target, s, inv, box, nullptr, paint, copies);
        return;
    }
    PixRef view = subImage(source, sx, sy, sw, sh);
    if (!view.p) return;
    // With a transform set, pixman takes these as target coordinates and maps them to texels
    // itself. Without one the offset is added by hand: a picture at x = 10 clipped to start at 15
    // has inv.tx = -10 and reads from column 5.
    int srcX = box.x0, srcY = box.y0;
    if (isIntegerTranslation(inv)) {
        srcX = box.x0 + static_cast<int>(inv.tx);
        srcY = box.y0 + static_cast<int>(inv.ty);
    } else {
        if (!setTransform(view.p, inv)) return;
        pixman_image_set_filter(view.p, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(view.p, aligned ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    }
    // Keep changes the target wherever it is drawn, so a turned picture
    // keeps to its own area of the box.
    PixRef area;
    // Outside a turned picture the samples are transparent. That changes nothing in the other
    // modes, but here it would clear the corners of the box. The two triangles together make the
    // picture's outline, measured from the box's corner.
    if (!aligned && paint.mode == BlendMode::KEEP) {
        area = PixRef(pixman_image_create_bits(PIXMAN_a8, box.w(), box.h(), nullptr, 0));
        if (!area.p) return;
        auto fx = [](double v) { return pixman_double_to_fixed(std::clamp(v, -30000.0, 30000.0)); };
        pixman_point_fixed_t c[4];
        const double cx[4] = {0, static_cast<double>(sw), static_cast<double>(sw), 0};
        const double cy[4] = {0, 0, static_cast<double>(sh), static_cast<double>(sh)};
        for (int i = 0; i < 4; ++i) c[i] = {fx(f.applyX(cx[i], cy[i]) - box.x0), fx(f.applyY(cx[i], cy[i]) - box.y0)};
        pixman_triangle_t tris[2] = {{c[0], c[1], c[2]}, {c[0], c[2], c[3]}};
        pixman_add_triangles(area.p, 0, 0, 2, tris);
    }
    blend(target, view.p, srcX, srcY, area.p, box, paint);
}

void Rasterizer::drawTriangles(const RasterTarget& target, pixman_image_t* source, const Affine2D& texelToPixel,
                               bool bilinear, const PixelPoint* points, size_t triangleCount,
                               const RasterPaint& paint, const pixman_color_t* solid) {
    // A source wins when both are given; solid is read only without one. points must hold three
    // corners for each triangle.
    if (!target.image || triangleCount == 0 || (!source && !solid)) return;
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (size_t i = 1; i < triangleCount * 3; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    Box box = clipped(touchedBox(minX, minY, maxX, maxY), target);
    if (box.empty()) return;

    std::vector<pixman_triangle_t> tris(triangleCount);
    auto fx = [](double v) { return pixman_double_to_fixed(std::clamp(v, -30000.0, 30000.0)); };
    for (size_t i = 0; i < triangleCount; ++i) {
        const PixelPoint* p = points + i * 3;
        tris[i].p1 = {fx(p[0].x - box.x0), fx(p[0].y - box.y0)};
        tris[i].p2 = {fx(p[1].x - box.x0), fx(p[1].y - box.y0)};
        tris[i].p3 = {fx(p[2].x - box.x0), fx(p[2].y - box.y0)};
    }
    // All triangles gather in one coverage, which starts empty, and the paint goes on once.
    // Painted one by one, two triangles each half covering a pixel on their shared edge would
    // leave it at 0.5 + 0.5 * 0.5 = 0.75, a visible seam.
    PixRef coverage(pixman_image_create_bits(PIXMAN_a8, box.w(), box.h(), nullptr, 0));
    if (!coverage.p) return;
    pixman_add_triangles(coverage.p, 0, 0, static_cast<int>(tris.size()), tris.data());

    PixRef src;
    if (source) {
        Affine2D inv = snapped(snapped(texelToPixel).inverse());
        if (inv.determinant() == 0) return;
        if (spansTake(target, source, inv, bilinear, paint)) {
            // The coverage already cuts the shape and softens its edges, so texels beyond the
            // picture repeat its border; transparent ones would fade the edge twice.
            SpanSource s = BilinearSpans::sourceOf(source, 0, 0, pixman_image_get_width(source),
                                                   pixman_image_get_height(source), SpanSource::kPad);
            drawSpans(target, s, inv, box, coverage.p, paint);
            return;
        }
        src = subImage(source, 0, 0, pixman_image_get_width(source), pixman_image_get_height(source));
        if (!src.p || !setTransform(src.p, inv)) return;
        pixman_image_set_filter(src.p, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(src.p, PIXMAN_REPEAT_PAD);
    } else {
        src = solidImage(*solid);
    }
    blend(target, src.p, box.x0, box.y0, coverage.p, box, paint);
}

void Rasterizer::drawSolidQuad(const RasterTarget& target, const PixelPoint corners[4], const pixman_color_t& color,
                               const RasterPaint& paint) {
    if (!target.image) return;
    PixelPoint c[4];
    for (int i = 0; i < 4; ++i) c[i] = {snap(corners[i].x, 1e-3), snap(corners[i].y, 1e-3)};
    // The corners go round the quad, so the first side may be level or upright; both orders are
    // tried. The comparison is exact and relies on the snapping above.
    bool aligned = (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
                   (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
    if (aligned) {
        double minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        double minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        Box box = clipped(centreBox(minX, minY, maxX, maxY), target);
        if (box.empty()) return;
        PixRef src = solidImage(color);
        blend(target, src.p, 0, 0, nullptr, box, paint);
        return;
    }
    // Cut along the diagonal from corner 0 to corner 2, which suits convex quads. With no source,
    // the map and the filter are not used.
    PixelPoint tris[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
    drawTriangles(target, nullptr, Affine2D(), false, tris, 2, paint, &color);
}

void Rasterizer::clear(const RasterTarget& target, const pixman_color_t& color, const bool mask[4], bool withinClip) {
    if (!target.image) return;
    Box box{0, 0, pixman_image_get_width(target.image), pixman_image_get_height(target.image)};
    if (withinClip) box = clipped(box, target);
    if (box.empty()) return;
    // The rectangle is filled with SRC, so the colour replaces what was there, alpha included,
    // even when it is transparent. Channels switched off in the mask still keep their old values.
    withColorMask(target, box, mask, [&] {
        pixman_rectangle16_t r{static_cast<int16_t>(box.x0), static_cast<int16_t>(box.y0),
                               static_cast<uint16_t>(box.w()), static_cast<uint16_t>(box.h())};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, target.image, &color, 1, &r);
    });
}

} // namespace platform
