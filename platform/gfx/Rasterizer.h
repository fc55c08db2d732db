#pragma once
// The pixel work under the renderer: pixman composites of transformed
// pictures, triangles and fills into a target, in premultiplied ARGB.
//
// Blending is done by pixman operators: normal = OVER, additive = ADD,
// erase = OUT_REVERSE (dst * (1 - src alpha)). Keep (dst * src alpha, only
// where the picture lies) removes dst * (1 - src alpha) through the picture's
// area. Straight (src * src alpha + dst * (1 - src alpha), for pictures whose
// colour may exceed their alpha) is OUT_REVERSE, then ADD of the picture
// through its own alpha. A tint needs its destination
// factor from the tinted alpha, which one pixman pass with a per-channel mask
// cannot give, so a tinted picture is drawn in two passes: OUT_REVERSE with
// the opacity, then ADD with the tint as a component-alpha mask; together
// they are exactly src * tint + dst * (1 - src alpha * opacity).
//
// Bilinear pictures that are turned (quarter turns too), at a fraction of a
// pixel unscaled, scaled and faded or tinted, or skeleton triangles are
// sampled and blended by BilinearSpans instead, with the same pixels within
// 1; pictures only scaled and drawn plain go there too where the processor
// runs its AVX2 loops (with pixman's pixels exactly), and keep pixman's
// scaled-bilinear path elsewhere, which is as quick as the SSE2 loop.
#include <cstddef>
#include <cstdint>

#include <pixman.h>

namespace platform {

class HalfShiftedCopies;

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty, in double precision.
struct Affine2D {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    double applyX(double x, double y) const { return a * x + c * y + tx; }
    double applyY(double x, double y) const { return b * x + d * y + ty; }
    Affine2D operator*(const Affine2D& in) const {
        return {a * in.a + c * in.b, b * in.a + d * in.b, a * in.c + c * in.d,
                b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
    }
    double determinant() const { return a * d - b * c; }
    Affine2D inverse() const;
};

enum class BlendMode { NORMAL, ADDITIVE, ERASE, KEEP, STRAIGHT };

struct RasterTarget {
    pixman_image_t* image = nullptr;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // exclusive right and bottom
};

struct RasterPaint {
    uint8_t r = 255, g = 255, b = 255;  // tint, straight
    uint8_t opacity = 255;
    BlendMode mode = BlendMode::NORMAL;
    bool mask[4] = {true, true, true, true};  // colour writes: r, g, b, a
    bool tinted() const { return r != 255 || g != 255 || b != 255; }
    bool masked() const { return !(mask[0] && mask[1] && mask[2] && mask[3]); }
};

struct PixelPoint {
    double x, y;
};

class Rasterizer {
public:
    // The sub-rectangle (sx, sy, sw, sh) of `source`, its local pixel (0, 0)
    // at the rectangle's top-left, mapped onto the target by `texelToPixel`.
    // `copies`, when given, are the source's half-shifted copies
    // (BilinearSpans.h), for a source whose pixels stay as they are.
    static void drawImage(const RasterTarget& target, pixman_image_t* source, int sx, int sy, int sw, int sh,
                          const Affine2D& texelToPixel, bool bilinear, const RasterPaint& paint,
                          HalfShiftedCopies* copies = nullptr);
    // Triangles in target pixels (three points each) filled from `source`
    // mapped by `texelToPixel`, or from the solid premultiplied colour when
    // source is null.
    static void drawTriangles(const RasterTarget& target, pixman_image_t* source, const Affine2D& texelToPixel,
                              bool bilinear, const PixelPoint* points, size_t triangleCount,
                              const RasterPaint& paint, const pixman_color_t* solid = nullptr);
    // A solid premultiplied colour over a parallelogram given by 4 corners
    // (p0, p1, p2, p3 in order around it).
    static void drawSolidQuad(const RasterTarget& target, const PixelPoint corners[4], const pixman_color_t& color,
                              const RasterPaint& paint);
    // Sets every pixel of the target (honouring the colour mask), or only
    // those inside its clip rectangle.
    static void clear(const RasterTarget& target, const pixman_color_t& color, const bool mask[4],
                      bool withinClip = false);

    // Bilinear pictures under a map (turned, at half-pixel positions,
    // skeleton regions) are drawn by our own span loop (BilinearSpans) unless
    // this is switched off, when pixman draws them as before: the comparison
    // tests and benchmarks measure one against the other. On by default.
    static void setSpanLoop(bool on);
    static bool spanLoop();

    // Straight 8-bit colour to pixman's premultiplied 16-bit colour.
    static pixman_color_t premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};

} // namespace platform
