#include "platform/gfx/BilinearSpans.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define DINO_SPANS_SSE2 1
#endif

namespace platform {

namespace {

// Pixels of a row are fetched into a buffer of this many, then blended.
constexpr int kChunk = 256;
constexpr int64_t kOne = 65536, kHalf = 32768;

inline uint32_t mul8(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

inline int64_t floorDiv(int64_t n, int64_t d) {  // d > 0
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// Narrows [first, end) to the i with lo <= start + i * step < hi.
void keepWhere(int64_t start, int64_t step, int64_t lo, int64_t hi, int& first, int& end) {
    if (step == 0) {
        if (start < lo || start >= hi) end = first;
        return;
    }
    int64_t a, b;  // i in [a, b)
    if (step > 0) {
        a = floorDiv(lo - start + step - 1, step);
        b = floorDiv(hi - start + step - 1, step);
    } else {
        int64_t s = -step;
        a = floorDiv(start - hi, s) + 1;
        b = floorDiv(start - lo, s) + 1;
    }
    first = static_cast<int>(std::clamp<int64_t>(a, first, end));
    end = static_cast<int>(std::clamp<int64_t>(b, first, end));
}

struct Texels {
    const SpanSource& s;
    uint32_t alphaOr;
    explicit Texels(const SpanSource& src) : s(src), alphaOr(src.opaque ? 0xFF000000u : 0u) {}
    const uint32_t* row(int64_t y) const { return s.bits + static_cast<ptrdiff_t>(y) * s.strideWords; }
    // One texel by the edge rule.
    uint32_t at(int64_t x, int64_t y) const {
        if (s.edge == SpanSource::kPad) {
            x = std::clamp<int64_t>(x, 0, s.width - 1);
            y = std::clamp<int64_t>(y, 0, s.height - 1);
        } else if (x < 0 || y < 0 || x >= s.width || y >= s.height) {
            return 0;
        }
        return row(y)[x] | alphaOr;
    }
    // The sample's four texels lie inside the picture.
    bool inside(int64_t x1, int64_t y1) const {
        return static_cast<uint64_t>(x1) < static_cast<uint64_t>(s.width - 1) &&
               static_cast<uint64_t>(y1) < static_cast<uint64_t>(s.height - 1);
    }
};

// Bilinear blend of four texels, 7-bit weights, truncated.
inline uint32_t lerp4(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t wx, uint32_t wy) {
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        uint32_t l = ((tl >> sh) & 255) * (128 - wy) + ((bl >> sh) & 255) * wy;
        uint32_t r = ((tr >> sh) & 255) * (128 - wy) + ((br >> sh) & 255) * wy;
        out |= ((l * (128 - wx) + r * wx) >> 14) << sh;
    }
    return out;
}

inline uint32_t floorAverage(uint32_t a, uint32_t b) { return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7Fu); }

inline uint32_t quarterSum(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t m = 0x00FF00FFu;
    uint32_t lo = (a & m) + (b & m) + (c & m) + (d & m);
    uint32_t hi = ((a >> 8) & m) + ((b >> 8) & m) + ((c >> 8) & m) + ((d >> 8) & m);
    return ((lo >> 2) & m) | (((hi >> 2) & m) << 8);
}

// --- fetching: a row of samples into a buffer ----------------------------------

// x and y are the sample position of the first pixel (half a texel up and
// left of the mapped centre), 16.16; dx, dy the step a pixel.
void fetchPortable(const Texels& t, int64_t x, int64_t y, int64_t dx, int64_t dy, int n, uint32_t* out) {
    for (int i = 0; i < n; ++i, x += dx, y += dy) {
        int64_t x1 = x >> 16, y1 = y >> 16;
        uint32_t wx = static_cast<uint32_t>(x >> 9) & 127, wy = static_cast<uint32_t>(y >> 9) & 127;
        if (t.inside(x1, y1)) {
            const uint32_t* r0 = t.row(y1) + x1;
            const uint32_t* r1 = r0 + t.s.strideWords;
            out[i] = lerp4(r0[0] | t.alphaOr, r0[1] | t.alphaOr, r1[0] | t.alphaOr, r1[1] | t.alphaOr, wx, wy);
        } else {
            out[i] = lerp4(t.at(x1, y1), t.at(x1 + 1, y1), t.at(x1, y1 + 1), t.at(x1 + 1, y1 + 1), wx, wy);
        }
    }
}

// A sample whose weights are 0 or one half (an unscaled picture at a
// half-pixel position): averages of neighbours, exactly as the bilinear sum.
inline uint32_t halfSample(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, bool acrossX, bool acrossY) {
    if (acrossX && acrossY) return quarterSum(tl, tr, bl, br);
    if (acrossX) return floorAverage(tl, tr);
    if (acrossY) return floorAverage(tl, bl);
    return tl;
}

void fetchHalfPortable(const Texels& t, int64_t x1, int64_t y1, bool acrossX, bool acrossY, int n, uint32_t* out) {
    for (int i = 0; i < n; ++i, ++x1)
        out[i] = halfSample(t.at(x1, y1), t.at(x1 + 1, y1), t.at(x1, y1 + 1), t.at(x1 + 1, y1 + 1), acrossX, acrossY);
}

// --- blending: a buffer of samples onto the target row ---------------------------

template <BlendMode M>
inline uint32_t blendPixel(uint32_t d, uint32_t s, const uint32_t m[4]) {
    uint32_t p[4], out = 0;
    for (int k = 0; k < 4; ++k) p[k] = mul8((s >> (8 * k)) & 255, m[k]);
    uint32_t keep = 255 - p[3];
    for (int k = 0; k < 4; ++k) {
        uint32_t dc = (d >> (8 * k)) & 255;
        uint32_t v = M == BlendMode::ADDITIVE ? dc + p[k] : M == BlendMode::ERASE ? mul8(dc, keep) : mul8(dc, keep) + p[k];
        out |= std::min<uint32_t>(v, 255) << (8 * k);
    }
    return out;
}

template <BlendMode M>
void blendPortable(uint32_t* d, const uint32_t* s, const uint8_t* cov, int n, const SpanPaint& paint) {
    uint32_t m[4] = {paint.tint[0], paint.tint[1], paint.tint[2], paint.tint[3]};
    for (int i = 0; i < n; ++i) {
        if (s[i] == 0) continue;
        if (cov) {
            if (cov[i] == 0) continue;
            for (int k = 0; k < 4; ++k) m[k] = mul8(paint.tint[k], cov[i]);
        }
        d[i] = blendPixel<M>(d[i], s[i], m);
    }
}

void blendRowPortable(uint32_t* d, const uint32_t* s, const uint8_t* cov, int n, const SpanPaint& paint) {
    switch (paint.mode) {
    case BlendMode::NORMAL: blendPortable<BlendMode::NORMAL>(d, s, cov, n, paint); break;
    case BlendMode::ADDITIVE: blendPortable<BlendMode::ADDITIVE>(d, s, cov, n, paint); break;
    case BlendMode::ERASE: blendPortable<BlendMode::ERASE>(d, s, cov, n, paint); break;
    }
}

#if DINO_SPANS_SSE2

inline __m128i mul8x8(__m128i x, __m128i y) {
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(0x80)), _mm_set1_epi16(0x0101));
}

// Two pixels in 16-bit lanes (b, g, r, a each).
template <BlendMode M>
inline __m128i blend2(__m128i s, __m128i d, __m128i m) {
    __m128i p = mul8x8(s, m);
    if (M == BlendMode::ADDITIVE) return _mm_add_epi16(d, p);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i kept = mul8x8(d, _mm_xor_si128(a, _mm_set1_epi16(0xFF)));
    return M == BlendMode::ERASE ? kept : _mm_add_epi16(kept, p);
}

template <BlendMode M>
void blendSse2(uint32_t* d, const uint32_t* s, const uint8_t* cov, int n, const SpanPaint& paint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_setr_epi16(paint.tint[0], paint.tint[1], paint.tint[2], paint.tint[3], paint.tint[0],
                                        paint.tint[1], paint.tint[2], paint.tint[3]);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xFFFF) continue;
        __m128i mlo = tint, mhi = tint;
        if (cov) {
            uint32_t c4;
            std::memcpy(&c4, cov + i, 4);
            if (c4 == 0) continue;
            __m128i c = _mm_cvtsi32_si128(static_cast<int>(c4));
            c = _mm_unpacklo_epi8(c, c);
            c = _mm_unpacklo_epi16(c, c);  // each coverage byte four times
            mlo = mul8x8(tint, _mm_unpacklo_epi8(c, zero));
            mhi = mul8x8(tint, _mm_unpackhi_epi8(c, zero));
        }
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = blend2<M>(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), mlo);
        __m128i hi = blend2<M>(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), mhi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
    blendPortable<M>(d + i, s + i, cov ? cov + i : nullptr, n - i, paint);
}

void blendRowSse2(uint32_t* d, const uint32_t* s, const uint8_t* cov, int n, const SpanPaint& paint) {
    switch (paint.mode) {
    case BlendMode::NORMAL: blendSse2<BlendMode::NORMAL>(d, s, cov, n, paint); break;
    case BlendMode::ADDITIVE: blendSse2<BlendMode::ADDITIVE>(d, s, cov, n, paint); break;
    case BlendMode::ERASE: blendSse2<BlendMode::ERASE>(d, s, cov, n, paint); break;
    }
}

// One sample from the texel pairs (tl, tr) and (bl, br) in the low 64 bits;
// four 32-bit channels.
inline __m128i lerpSse2(__m128i top, __m128i bottom, uint32_t wx, uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    __m128i t = _mm_unpacklo_epi8(top, zero), b = _mm_unpacklo_epi8(bottom, zero);
    // top * (128 - wy) + bottom * wy, as top * 128 + (bottom - top) * wy
    __m128i v = _mm_add_epi16(_mm_slli_epi16(t, 7),
                              _mm_mullo_epi16(_mm_sub_epi16(b, t), _mm_set1_epi16(static_cast<short>(wy))));
    __m128i lr = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));  // left and right of each channel side by side
    __m128i sum = _mm_madd_epi16(lr, _mm_set1_epi32(static_cast<int>((wx << 16) | (128 - wx))));
    return _mm_srli_epi32(sum, 14);
}

inline __m128i sampleSse2(const Texels& t, int64_t x, int64_t y, __m128i alphaOr) {
    int64_t x1 = x >> 16, y1 = y >> 16;
    uint32_t wx = static_cast<uint32_t>(x >> 9) & 127, wy = static_cast<uint32_t>(y >> 9) & 127;
    if (t.inside(x1, y1)) {
        const uint32_t* r0 = t.row(y1) + x1;
        __m128i top = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), alphaOr);
        __m128i bottom =
            _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + t.s.strideWords)), alphaOr);
        return lerpSse2(top, bottom, wx, wy);
    }
    uint32_t top[2] = {t.at(x1, y1), t.at(x1 + 1, y1)}, bottom[2] = {t.at(x1, y1 + 1), t.at(x1 + 1, y1 + 1)};
    return lerpSse2(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), wx, wy);
}

void fetchSse2(const Texels& t, int64_t x, int64_t y, int64_t dx, int64_t dy, int n, uint32_t* out) {
    const __m128i alphaOr = _mm_set1_epi32(static_cast<int>(t.alphaOr));
    int i = 0;
    for (; i + 2 <= n; i += 2, x += 2 * dx, y += 2 * dy) {
        __m128i p = _mm_packs_epi32(sampleSse2(t, x, y, alphaOr), sampleSse2(t, x + dx, y + dy, alphaOr));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(p, p));
    }
    fetchPortable(t, x, y, dx, dy, n - i, out + i);
}

inline __m128i floorAverageSse2(__m128i a, __m128i b) {
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

void fetchHalfSse2(const Texels& t, int64_t x1, int64_t y1, bool acrossX, bool acrossY, int n, uint32_t* out) {
    // The picture's inner texels four at a time, its edges by the edge rule.
    int64_t w = t.s.width;
    int first = static_cast<int>(std::clamp<int64_t>(-x1, 0, n));
    int last = static_cast<int>(std::clamp<int64_t>(w - 1 - x1, first, n));  // x1 + i + 1 <= w - 1
    bool rowsInside = y1 >= 0 && y1 + 1 <= t.s.height - 1;
    if (!rowsInside || last - first < 4) {
        fetchHalfPortable(t, x1, y1, acrossX, acrossY, n, out);
        return;
    }
    fetchHalfPortable(t, x1, y1, acrossX, acrossY, first, out);
    const __m128i alphaOr = _mm_set1_epi32(static_cast<int>(t.alphaOr));
    const uint32_t* r0 = t.row(y1) + x1;
    const uint32_t* r1 = r0 + t.s.strideWords;
    auto load = [&](const uint32_t* p) {
        return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), alphaOr);
    };
    const __m128i zero = _mm_setzero_si128();
    int i = first;
    for (; i + 4 <= last; i += 4) {
        __m128i v;
        if (acrossX && acrossY) {
            __m128i a = load(r0 + i), b = load(r0 + i + 1), c = load(r1 + i), d = load(r1 + i + 1);
            __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                                       _mm_add_epi16(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero)));
            __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)),
                                       _mm_add_epi16(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero)));
            v = _mm_packus_epi16(_mm_srli_epi16(lo, 2), _mm_srli_epi16(hi, 2));
        } else if (acrossX) {
            v = floorAverageSse2(load(r0 + i), load(r0 + i + 1));
        } else if (acrossY) {
            v = floorAverageSse2(load(r0 + i), load(r1 + i));
        } else {
            v = load(r0 + i);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    }
    fetchHalfPortable(t, x1 + i, y1, acrossX, acrossY, n - i, out + i);
}

#endif

struct Kernel {
    void (*fetch)(const Texels&, int64_t, int64_t, int64_t, int64_t, int, uint32_t*);
    void (*fetchHalf)(const Texels&, int64_t, int64_t, bool, bool, int, uint32_t*);
    void (*blend)(uint32_t*, const uint32_t*, const uint8_t*, int, const SpanPaint&);
};

Kernel kernelFor(SpanKernel k) {
#if DINO_SPANS_SSE2
    if (k == SpanKernel::kBest) return {fetchSse2, fetchHalfSse2, blendRowSse2};
#endif
    (void)k;
    return {fetchPortable, fetchHalfPortable, blendRowPortable};
}

// The map applied to the centre of pixel (x, y), 16.16, rounded.
int64_t mapCentre(int32_t m0, int32_t m1, int32_t m2, int x, int y) {
    int64_t px = static_cast<int64_t>(x) * kOne + kHalf, py = static_cast<int64_t>(y) * kOne + kHalf;
    return ((static_cast<int64_t>(m0) * px + static_cast<int64_t>(m1) * py + kHalf) >> 16) + m2;
}

} // namespace

FixedAffine FixedAffine::fromDouble(const Affine2D& m) {
    FixedAffine f;
    f.a = pixman_double_to_fixed(m.a);
    f.b = pixman_double_to_fixed(m.b);
    f.c = pixman_double_to_fixed(m.c);
    f.d = pixman_double_to_fixed(m.d);
    f.tx = pixman_double_to_fixed(m.tx);
    f.ty = pixman_double_to_fixed(m.ty);
    return f;
}

SpanPaint SpanPaint::from(const RasterPaint& p) {
    SpanPaint s;
    s.mode = p.mode;
    pixman_color_t c = Rasterizer::premultiplied(p.r, p.g, p.b, p.opacity);
    s.tint[0] = static_cast<uint8_t>(c.blue >> 8);
    s.tint[1] = static_cast<uint8_t>(c.green >> 8);
    s.tint[2] = static_cast<uint8_t>(c.red >> 8);
    s.tint[3] = static_cast<uint8_t>(c.alpha >> 8);
    return s;
}

bool BilinearSpans::takes(pixman_image_t* source, pixman_image_t* target) {
    if (!source || !target || pixman_image_get_format(target) != PIXMAN_a8r8g8b8) return false;
    pixman_format_code_t f = pixman_image_get_format(source);
    return f == PIXMAN_a8r8g8b8 || f == PIXMAN_x8r8g8b8;
}

SpanSource BilinearSpans::sourceOf(pixman_image_t* image, int sx, int sy, int sw, int sh, SpanSource::Edge edge) {
    SpanSource s;
    s.strideWords = pixman_image_get_stride(image) / 4;
    s.bits = pixman_image_get_data(image) + static_cast<ptrdiff_t>(sy) * s.strideWords + sx;
    s.width = sw;
    s.height = sh;
    s.opaque = pixman_image_get_format(image) == PIXMAN_x8r8g8b8;
    s.edge = edge;
    return s;
}

void BilinearSpans::draw(const SpanSource& source, const FixedAffine& map, const SpanTarget& target,
                         const SpanPaint& paint, SpanKernel which) {
    if (!source.bits || !target.bits || source.width <= 0 || source.height <= 0) return;
    const int w = target.x1 - target.x0;
    if (w <= 0 || target.y1 <= target.y0) return;
    const Kernel kernel = kernelFor(which);
    const Texels texels(source);
    // An unscaled picture (a translation) samples every pixel with the same
    // weights; when those are 0 or one half the sample is an average of
    // neighbours.
    const bool unscaled = map.a == kOne && map.d == kOne && map.b == 0 && map.c == 0 && source.edge == SpanSource::kPad;
    uint32_t buffer[kChunk];
    for (int y = target.y0; y < target.y1; ++y) {
        int64_t x = mapCentre(map.a, map.c, map.tx, target.x0, y) - kHalf;
        int64_t v = mapCentre(map.b, map.d, map.ty, target.x0, y) - kHalf;
        int first = 0, end = w;
        const uint8_t* cov = target.coverage
                                 ? target.coverage + static_cast<ptrdiff_t>(y - target.y0) * target.coverageStride
                                 : nullptr;
        if (cov) {
            while (first < end && cov[first] == 0) ++first;
            while (end > first && cov[end - 1] == 0) --end;
        }
        if (source.edge == SpanSource::kNone) {
            // Samples wholly outside the picture are transparent: skip them.
            keepWhere(x, map.a, -kOne, source.width * kOne, first, end);
            keepWhere(v, map.b, -kOne, source.height * kOne, first, end);
        }
        uint32_t* dst = target.bits + static_cast<ptrdiff_t>(y) * target.strideWords + target.x0;
        for (int i = first; i < end; i += kChunk) {
            int n = std::min(kChunk, end - i);
            int64_t xi = x + i * static_cast<int64_t>(map.a), vi = v + i * static_cast<int64_t>(map.b);
            uint32_t wx = static_cast<uint32_t>(xi >> 9) & 127, wy = static_cast<uint32_t>(vi >> 9) & 127;
            if (unscaled && (wx == 0 || wx == 64) && (wy == 0 || wy == 64))
                kernel.fetchHalf(texels, xi >> 16, vi >> 16, wx == 64, wy == 64, n, buffer);
            else
                kernel.fetch(texels, xi, vi, map.a, map.b, n, buffer);
            kernel.blend(dst + i, buffer, cov ? cov + i : nullptr, n, paint);
        }
    }
}

} // namespace platform
