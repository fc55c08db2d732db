#include "platform/gfx/BilinearSpans.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define DINO_SPANS_SSE2 1
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The fetch also has an AVX2 form, chosen at run time where the processor
// has it (SSE2 is all that x86-64 promises).
#include <immintrin.h>
#define DINO_SPANS_AVX2 1
#endif
#endif

namespace platform {

namespace {

// Pixels of a row are fetched into a buffer of this many, then blended.
constexpr int kChunk = 256;
constexpr int64_t kOne = 65536, kHalf = 32768;
// Pictures of up to this many texels that are transparent outside get a
// bordered copy (see draw).
constexpr int kBorderedMax = 96 * 96;
// Rows shorter than this are sampled and blended in one pass; longer ones
// fetch a buffer (by AVX2 where there is one), then blend it.
constexpr int kOnePassRow = 16;

// Runs body(i) over [first, last) in groups of Step, the last group ending
// at `last` (it may go over pixels already done, which come out the same);
// returns where the pixels left after the groups start. Fewer than Step
// pixels make no group.
template <int Step, typename Body>
inline int groupsOf(int first, int last, Body body) {
    if (last - first < Step) return first;
    for (int i = first;; i += Step) {
        if (i + Step >= last) {
            body(last - Step);
            return last;
        }
        body(i);
    }
}

inline uint32_t mul8(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Narrows [first, end) to the i with lo <= start + i * step < hi; perStep
// is 1 / step. The bounds are worked out in floating point, then settled
// exactly (a step at most either way).
inline __attribute__((always_inline)) void keepWhere(int64_t start, int64_t step, double perStep, int64_t lo, int64_t hi, int& first, int& end) {
    if (first >= end) return;
    auto in = [&](int64_t i) {
        int64_t v = start + i * step;
        return v >= lo && v < hi;
    };
    if (step == 0) {
        if (!in(first)) end = first;
        return;
    }
    // Rising: i from ceil((lo - start) / step) up to ceil((hi - start) / step);
    // falling: from floor((hi - start) / step) + 1 up to floor((lo - start) / step) + 1.
    double a = static_cast<double>(lo - start) * perStep, b = static_cast<double>(hi - start) * perStep;
    double from = step > 0 ? std::ceil(a) : std::floor(b) + 1, to = step > 0 ? std::ceil(b) : std::floor(a) + 1;
    int64_t f = static_cast<int64_t>(std::clamp(from, static_cast<double>(first), static_cast<double>(end)));
    int64_t e = static_cast<int64_t>(std::clamp(to, static_cast<double>(f), static_cast<double>(end)));
    // Rounding may leave either bound a step off.
    if (f < e && !in(f)) ++f;
    if (f > first && f <= e && in(f - 1)) --f;
    if (e > f && !in(e - 1)) --e;
    if (e < end && e >= f && in(e)) ++e;
    if (f >= e || !in(f)) {
        first = end;
        return;
    }
    first = static_cast<int>(f);
    end = static_cast<int>(e);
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

// A map that neither turns nor shears (b = c = 0) samples the same two
// columns, with the same weights, on every row, and every pixel of a row
// shares its two rows and their weight: the columns are worked out once a
// draw. `weights` is (128 - wx) in the low half and wx in the high half.
struct Column {
    int32_t left, right;
    uint32_t weights;
};

// The two rows of a sample at row y1 (edge texels repeated).
struct RowPair {
    const uint32_t* top;
    const uint32_t* bottom;
};

inline RowPair rowsAt(const Texels& t, int64_t y1) {
    int64_t last = t.s.height - 1;
    return {t.row(std::clamp<int64_t>(y1, 0, last)), t.row(std::clamp<int64_t>(y1 + 1, 0, last))};
}

inline uint32_t lerpColumn(const RowPair& r, const Column& c, uint32_t wy, uint32_t alphaOr) {
    return lerp4(r.top[c.left] | alphaOr, r.top[c.right] | alphaOr, r.bottom[c.left] | alphaOr,
                 r.bottom[c.right] | alphaOr, c.weights >> 16, wy);
}

void fetchColumnsPortable(const RowPair& r, const Column* cols, uint32_t wy, uint32_t alphaOr, int n, uint32_t* out) {
    for (int i = 0; i < n; ++i) out[i] = lerpColumn(r, cols[i], wy, alphaOr);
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
    default: break;  // keep and straight stay with pixman
    }
}

#if DINO_SPANS_SSE2

inline __m128i mul8x8(__m128i x, __m128i y) {
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(0x80)), _mm_set1_epi16(0x0101));
}

// Two pixels in 16-bit lanes (b, g, r, a each).
// `unit`: the multiplier is 255 throughout, so the product is the sample.
template <BlendMode M>
inline __m128i blend2(__m128i s, __m128i d, __m128i m, bool unit) {
    __m128i p = unit ? s : mul8x8(s, m);
    if (M == BlendMode::ADDITIVE) return _mm_add_epi16(d, p);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i kept = mul8x8(d, _mm_xor_si128(a, _mm_set1_epi16(0xFF)));
    return M == BlendMode::ERASE ? kept : _mm_add_epi16(kept, p);
}

// The paint's constants for the vector blend, worked out once a draw.
struct Blend4 {
    __m128i tint;
    bool unit;   // untinted and unfaded
    bool plain;  // and a normal blend
    explicit Blend4(const SpanPaint& paint)
        : tint(_mm_setr_epi16(paint.tint[0], paint.tint[1], paint.tint[2], paint.tint[3], paint.tint[0],
                              paint.tint[1], paint.tint[2], paint.tint[3])),
          unit(paint.tint[0] == 255 && paint.tint[1] == 255 && paint.tint[2] == 255 && paint.tint[3] == 255),
          plain(unit && paint.mode == BlendMode::NORMAL) {}
};

// Four samples onto four target pixels, `cov` their coverage (four bytes)
// or null; returns the new target pixels.
template <BlendMode M>
inline __m128i blend4(__m128i sv, __m128i dv, const uint8_t* cov, const Blend4& b) {
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xFFFF) return dv;
    __m128i mlo = b.tint, mhi = b.tint;
    if (cov) {
        uint32_t c4;
        std::memcpy(&c4, cov, 4);
        if (c4 == 0) return dv;
        __m128i c = _mm_cvtsi32_si128(static_cast<int>(c4));
        c = _mm_unpacklo_epi8(c, c);
        c = _mm_unpacklo_epi16(c, c);  // each coverage byte four times
        mlo = mul8x8(b.tint, _mm_unpacklo_epi8(c, zero));
        mhi = mul8x8(b.tint, _mm_unpackhi_epi8(c, zero));
    } else if (M == BlendMode::NORMAL && b.plain) {
        // Opaque samples of an untinted, unfaded picture replace the target.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(sv, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi32(-1))) ==
            0xFFFF)
            return sv;
    }
    const bool unit = b.unit && !cov;
    __m128i lo = blend2<M>(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), mlo, unit);
    __m128i hi = blend2<M>(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), mhi, unit);
    return _mm_packus_epi16(lo, hi);
}

// The last one to three pixels of a row through a group of four (the rest
// transparent, so untouched).
template <BlendMode M>
inline void blendTail(uint32_t* d, __m128i sv, const uint8_t* cov, int n, const Blend4& b) {
    alignas(16) uint32_t dl[4] = {};
    alignas(16) uint8_t cl[4] = {};
    std::copy(d, d + n, dl);
    if (cov) std::copy(cov, cov + n, cl);
    const __m128i keep = _mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(n));
    __m128i out = blend4<M>(_mm_and_si128(sv, keep), _mm_load_si128(reinterpret_cast<const __m128i*>(dl)),
                            cov ? cl : nullptr, b);
    _mm_store_si128(reinterpret_cast<__m128i*>(dl), out);
    std::copy(dl, dl + n, d);
}

template <BlendMode M>
void blendWith(uint32_t* d, const uint32_t* s, const uint8_t* cov, int n, const Blend4& b) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(dp, blend4<M>(sv, _mm_loadu_si128(dp), cov ? cov + i : nullptr, b));
    }
    if (i == n) return;
    alignas(16) uint32_t sl[4] = {};
    std::copy(s + i, s + n, sl);
    blendTail<M>(d + i, _mm_load_si128(reinterpret_cast<const __m128i*>(sl)), cov ? cov + i : nullptr, n - i, b);
}

template <BlendMode M>
void blendSse2(uint32_t* d, const uint32_t* s, const uint8_t* cov, int n, const SpanPaint& paint) {
    blendWith<M>(d, s, cov, n, Blend4(paint));
}

void blendRowSse2(uint32_t* d, const uint32_t* s, const uint8_t* cov, int n, const SpanPaint& paint) {
    switch (paint.mode) {
    case BlendMode::NORMAL: blendSse2<BlendMode::NORMAL>(d, s, cov, n, paint); break;
    case BlendMode::ADDITIVE: blendSse2<BlendMode::ADDITIVE>(d, s, cov, n, paint); break;
    case BlendMode::ERASE: blendSse2<BlendMode::ERASE>(d, s, cov, n, paint); break;
    default: break;
    }
}

// One sample from its four texels (tl, tr, bl, br as 32-bit words) and its
// weights: wt = (128 - wx) * (128 - wy), wx * (128 - wy) and wb = (128 - wx)
// * wy, wx * wy, as 16-bit pairs in every 32-bit lane. Four 32-bit channels.
inline __m128i lerpSse2(__m128i texels, __m128i wt, __m128i wb) {
    const __m128i zero = _mm_setzero_si128();
    __m128i v = _mm_shuffle_epi32(texels, _MM_SHUFFLE(3, 1, 2, 0));  // tl, bl, tr, br
    v = _mm_unpacklo_epi8(v, _mm_srli_si128(v, 8));                  // tl with tr, bl with br, byte by byte
    __m128i sum = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(v, zero), wt),
                                _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), wb));
    return _mm_srli_epi32(sum, 14);
}

// One sample at (x, y): its texels straight from the picture when all four
// lie inside it, else by the edge rule.
template <int K>
inline __m128i sampleSse2(const Texels& t, int64_t x, int64_t y, __m128i wt, __m128i wb, __m128i alphaOr) {
    wt = _mm_shuffle_epi32(wt, K * 0x55);
    wb = _mm_shuffle_epi32(wb, K * 0x55);
    int64_t x1 = x >> 16, y1 = y >> 16;
    if (t.inside(x1, y1)) {
        const uint32_t* r0 = t.row(y1) + x1;
        __m128i texels = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + t.s.strideWords)));
        return lerpSse2(_mm_or_si128(texels, alphaOr), wt, wb);
    }
    __m128i texels = _mm_setr_epi32(static_cast<int>(t.at(x1, y1)), static_cast<int>(t.at(x1 + 1, y1)),
                                    static_cast<int>(t.at(x1, y1 + 1)), static_cast<int>(t.at(x1 + 1, y1 + 1)));
    return lerpSse2(texels, wt, wb);
}

// Four samples as 32-bit channels to four pixels of bytes.
inline __m128i packFour(__m128i p0, __m128i p1, __m128i p2, __m128i p3) {
    return _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
}

// Four samples a step: their weights are worked out side by side from the
// low bits of the positions (which wrap harmlessly in 32-bit lanes).
struct Sampler4 {
    const Texels& t;
    int64_t x, y;
    const int64_t dx, dy;
    __m128i xs, ys;
    const __m128i dx4, dy4, alphaOr;
    static __m128i lanes(int64_t v, int64_t step) {
        return _mm_setr_epi32(static_cast<int>(v), static_cast<int>(v + step), static_cast<int>(v + 2 * step),
                              static_cast<int>(v + 3 * step));
    }
    Sampler4(const Texels& texels, int64_t x0, int64_t y0, int64_t stepX, int64_t stepY)
        : t(texels), x(x0), y(y0), dx(stepX), dy(stepY), xs(lanes(x0, stepX)), ys(lanes(y0, stepY)),
          dx4(_mm_set1_epi32(static_cast<int>(4 * stepX))), dy4(_mm_set1_epi32(static_cast<int>(4 * stepY))),
          alphaOr(_mm_set1_epi32(static_cast<int>(texels.alphaOr))) {}
    // The next four samples, as bytes; of a last group of `count`, the rest
    // repeat the first (their positions may lie far off the picture).
    __m128i next(int count = 4) {
        const __m128i m127 = _mm_set1_epi32(127), c128 = _mm_set1_epi32(128);
        __m128i wx = _mm_and_si128(_mm_srli_epi32(xs, 9), m127), wy = _mm_and_si128(_mm_srli_epi32(ys, 9), m127);
        __m128i across = _mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(c128, wx));  // 128 - wx, wx
        __m128i up = _mm_sub_epi32(c128, wy);
        __m128i wt = _mm_mullo_epi16(across, _mm_or_si128(_mm_slli_epi32(up, 16), up));
        __m128i wb = _mm_mullo_epi16(across, _mm_or_si128(_mm_slli_epi32(wy, 16), wy));
        __m128i p0 = sampleSse2<0>(t, x, y, wt, wb, alphaOr);
        __m128i p1 = count > 1 ? sampleSse2<1>(t, x + dx, y + dy, wt, wb, alphaOr) : p0;
        __m128i p2 = count > 2 ? sampleSse2<2>(t, x + 2 * dx, y + 2 * dy, wt, wb, alphaOr) : p0;
        __m128i p3 = count > 3 ? sampleSse2<3>(t, x + 3 * dx, y + 3 * dy, wt, wb, alphaOr) : p0;
        x += 4 * dx;
        y += 4 * dy;
        xs = _mm_add_epi32(xs, dx4);
        ys = _mm_add_epi32(ys, dy4);
        return packFour(p0, p1, p2, p3);
    }
    void skip() {
        x += 4 * dx;
        y += 4 * dy;
        xs = _mm_add_epi32(xs, dx4);
        ys = _mm_add_epi32(ys, dy4);
    }
};

// A last group of fewer than four is worked out whole and cut.
void fetchSse2(const Texels& t, int64_t x, int64_t y, int64_t dx, int64_t dy, int n, uint32_t* out) {
    Sampler4 samples(t, x, y, dx, dy);
    for (int i = 0; i < n; i += 4) {
        __m128i four = samples.next(std::min(4, n - i));
        if (i + 4 <= n) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
        } else {
            alignas(16) uint32_t last[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(last), four);
            std::copy(last, last + (n - i), out + i);
        }
    }
}

// Samples and blends a row in one pass, four pixels a step, without a
// buffer between: for short rows (a skeleton's regions), where the set-up
// of two passes costs more than the pixels.
template <BlendMode M>
void drawRowSse2(const Texels& t, int64_t x, int64_t y, int64_t dx, int64_t dy, int n, uint32_t* d,
                 const uint8_t* cov, const Blend4& b) {
    Sampler4 samples(t, x, y, dx, dy);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        if (cov) {
            uint32_t c4;
            std::memcpy(&c4, cov + i, 4);
            if (c4 == 0) {
                samples.skip();
                continue;
            }
        }
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(dp, blend4<M>(samples.next(), _mm_loadu_si128(dp), cov ? cov + i : nullptr, b));
    }
    if (i < n) blendTail<M>(d + i, samples.next(n - i), cov ? cov + i : nullptr, n - i, b);
}

inline __m128i floorAverageSse2(__m128i a, __m128i b) {
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

// Samples of a picture whose edge texels repeat, straight from its two rows
// with the column clamped: the run's ends, where a sample reaches past the
// picture's left or right edge.
void fetchHalfEdge(const RowPair& r, int64_t x1, int64_t width, uint32_t alphaOr, bool acrossX, bool acrossY, int n,
                   uint32_t* out) {
    for (int i = 0; i < n; ++i) {
        int64_t a = std::clamp<int64_t>(x1 + i, 0, width - 1), b = std::clamp<int64_t>(x1 + i + 1, 0, width - 1);
        out[i] = halfSample(r.top[a] | alphaOr, r.top[b] | alphaOr, r.bottom[a] | alphaOr, r.bottom[b] | alphaOr,
                            acrossX, acrossY);
    }
}

void fetchHalfSse2(const Texels& t, int64_t x1, int64_t y1, bool acrossX, bool acrossY, int n, uint32_t* out) {
    // Half-pixel samples are only taken of pictures whose edge texels repeat
    // (unscaled pictures on the grid's axes): the rows are clamped, the
    // picture's inner columns go four at a time and its edges one by one.
    if (t.s.edge != SpanSource::kPad) {
        fetchHalfPortable(t, x1, y1, acrossX, acrossY, n, out);
        return;
    }
    const RowPair rows = rowsAt(t, y1);
    int64_t w = t.s.width;
    int first = static_cast<int>(std::clamp<int64_t>(-x1, 0, n));
    int last = static_cast<int>(std::clamp<int64_t>(w - 1 - x1, first, n));  // x1 + i + 1 <= w - 1
    fetchHalfEdge(rows, x1, w, t.alphaOr, acrossX, acrossY, first, out);
    const __m128i alphaOr = _mm_set1_epi32(static_cast<int>(t.alphaOr));
    const uint32_t* r0 = rows.top + x1;
    const uint32_t* r1 = rows.bottom + x1;
    auto load = [&](const uint32_t* p) {
        return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), alphaOr);
    };
    const __m128i zero = _mm_setzero_si128();
    int i = groupsOf<4>(first, last, [&](int i) {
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
    });
    fetchHalfEdge(rows, x1 + i, w, t.alphaOr, acrossX, acrossY, n - i, out + i);
}

// The first step of lerp4 for the 16-bit lanes of two pixels: the top
// row's texels by (128 - wy), the bottom row's by wy.
inline __m128i blendDown(__m128i top, __m128i bottom, __m128i up, __m128i down) {
    return _mm_add_epi16(_mm_mullo_epi16(top, up), _mm_mullo_epi16(bottom, down));
}

// Columns [first, last) of the run have both texels inside the picture, one
// beside the other. Every sample of a row shares the row's weight down, so
// the picture's columns under the run are blended down once (16 bits a
// channel, as lerp4's first step), and each sample is then one load of its
// two blended columns and the step across. A run that spans far more
// columns than pixels (a picture shrunk a lot) blends each sample's four
// texels itself.
constexpr int kColumnsMax = 2 * kChunk + 2;

void fetchColumnsSse2(const RowPair& r, const Column* cols, uint32_t wy, uint32_t alphaOr, int first, int last, int n,
                      uint32_t* out) {
    const __m128i up = _mm_set1_epi16(static_cast<int16_t>(128 - wy)), down = _mm_set1_epi16(static_cast<int16_t>(wy));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(alphaOr));
    const __m128i zero = _mm_setzero_si128();
    // The step across: 16-bit (left, right) channel pairs by the column's
    // weights, to four 32-bit channels.
    auto across = [](__m128i leftRight, const Column& col) {
        __m128i pairs = _mm_unpacklo_epi16(leftRight, _mm_srli_si128(leftRight, 8));
        return _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32(static_cast<int>(col.weights))), 14);
    };
    auto groups = [&](auto sample) {
        return groupsOf<4>(first, last, [&](int g) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + g),
                             packFour(sample(cols[g]), sample(cols[g + 1]), sample(cols[g + 2]), sample(cols[g + 3])));
        });
    };
    fetchColumnsPortable(r, cols, wy, alphaOr, first, out);
    int i = first;
    const int lo = last > first ? std::min(cols[first].left, cols[last - 1].left) : 0;
    const int m = last > first ? std::max(cols[first].right, cols[last - 1].right) - lo + 1 : 0;
    if (last - first >= 4 && m <= kColumnsMax) {
        alignas(16) uint16_t blended[(kColumnsMax + 4) * 4];
        const uint32_t* t0 = r.top + lo;
        const uint32_t* t1 = r.bottom + lo;
        int j = 0;
        for (; j + 4 <= m; j += 4) {
            __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t0 + j)), alpha);
            __m128i c = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t1 + j)), alpha);
            _mm_store_si128(reinterpret_cast<__m128i*>(blended + j * 4),
                            blendDown(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(c, zero), up, down));
            _mm_store_si128(reinterpret_cast<__m128i*>(blended + j * 4 + 8),
                            blendDown(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(c, zero), up, down));
        }
        for (; j < m; ++j) {
            uint32_t a = t0[j] | alphaOr, c = t1[j] | alphaOr;
            for (int k = 0; k < 4; ++k)
                blended[j * 4 + k] =
                    static_cast<uint16_t>(((a >> (8 * k)) & 255) * (128 - wy) + ((c >> (8 * k)) & 255) * wy);
        }
        i = groups([&](const Column& col) {
            return across(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + (col.left - lo) * 4)), col);
        });
    } else {
        i = groups([&](const Column& col) {
            __m128i texels = _mm_or_si128(
                _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.top + col.left)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.bottom + col.left))),
                alpha);
            return across(blendDown(_mm_unpacklo_epi8(texels, zero), _mm_unpackhi_epi8(texels, zero), up, down), col);
        });
    }
    fetchColumnsPortable(r, cols + i, wy, alphaOr, n - i, out + i);
}

// An unscaled picture off the pixel grid: every sample has the same weights
// and its columns follow each other, so four samples are four plain loads
// from each row. Columns [first, last) of the run are inside the picture;
// the rest repeat its edge texels.
void fetchShiftedSse2(const RowPair& r, const Column* cols, uint32_t wy, uint32_t alphaOr, int first, int last, int n,
                      uint32_t* out) {
    if (last - first < 4) {
        fetchColumnsPortable(r, cols, wy, alphaOr, n, out);
        return;
    }
    fetchColumnsPortable(r, cols, wy, alphaOr, first, out);
    const uint32_t wx = cols[first].weights >> 16;
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(alphaOr));
    const __m128i up = _mm_set1_epi16(static_cast<int16_t>(128 - wy)), down = _mm_set1_epi16(static_cast<int16_t>(wy));
    const __m128i across = _mm_set1_epi32(static_cast<int>(cols[first].weights));
    const uint32_t* t0 = r.top + cols[first].left - first;
    const uint32_t* t1 = r.bottom + cols[first].left - first;
    auto load = [&](const uint32_t* p) {
        return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), alpha);
    };
    // Two pixels in 16-bit lanes: down, then across.
    auto half = [&](__m128i tl, __m128i tr, __m128i bl, __m128i br) {
        __m128i left = blendDown(tl, bl, up, down), right = blendDown(tr, br, up, down);
        __m128i a = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(left, right), across), 14);
        __m128i b = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(left, right), across), 14);
        return _mm_packs_epi32(a, b);
    };
    int i = first;
    if (wx == 0) {
        // Down only (the columns' right texels weigh nothing).
        i = groupsOf<4>(first, last, [&](int i) {
            __m128i a = load(t0 + i), c = load(t1 + i);
            __m128i lo = _mm_srli_epi16(blendDown(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(c, zero), up, down), 7);
            __m128i hi = _mm_srli_epi16(blendDown(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(c, zero), up, down), 7);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
        });
    } else {
        i = groupsOf<4>(first, last, [&](int i) {
            __m128i a = load(t0 + i), b = load(t0 + i + 1), c = load(t1 + i), d = load(t1 + i + 1);
            __m128i lo = half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero),
                              _mm_unpacklo_epi8(d, zero));
            __m128i hi = half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero),
                              _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
        });
    }
    fetchColumnsPortable(r, cols + i, wy, alphaOr, n - i, out + i);
}

// The one-pass row by blend mode.
void rowSse2(const Texels& t, int64_t x, int64_t y, int64_t dx, int64_t dy, int n, uint32_t* d, const uint8_t* cov,
             const SpanPaint& paint) {
    const Blend4 b(paint);
    switch (paint.mode) {
    case BlendMode::NORMAL: drawRowSse2<BlendMode::NORMAL>(t, x, y, dx, dy, n, d, cov, b); break;
    case BlendMode::ADDITIVE: drawRowSse2<BlendMode::ADDITIVE>(t, x, y, dx, dy, n, d, cov, b); break;
    case BlendMode::ERASE: drawRowSse2<BlendMode::ERASE>(t, x, y, dx, dy, n, d, cov, b); break;
    default: break;
    }
}

#if DINO_SPANS_AVX2

// Eight samples a step, two to a register, their positions and weights side
// by side. Used where every position of the run fits 32 bits and the
// picture is at least 2 x 2; runs that reach the picture's edge, and short runs, go by SSE2.
__attribute__((target("avx2"))) void fetchAvx2(const Texels& t, int64_t x, int64_t y, int64_t dx, int64_t dy, int n,
                                               uint32_t* out) {
    auto fits = [](int64_t v) { return v > -(int64_t(1) << 30) && v < (int64_t(1) << 30); };
    int64_t xe = x + (n - 1) * dx, ye = y + (n - 1) * dy;
    if (n < 16 || t.s.width < 2 || t.s.height < 2 || !fits(x) || !fits(y) || !fits(xe) || !fits(ye) || !fits(8 * dx) ||
        !fits(8 * dy)) {
        fetchSse2(t, x, y, dx, dy, n, out);
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaOr = _mm256_set1_epi32(static_cast<int>(t.alphaOr));
    const __m256i m127 = _mm256_set1_epi32(127), c128 = _mm256_set1_epi32(128);
    const __m256i lastX = _mm256_set1_epi32(t.s.width - 2), lastY = _mm256_set1_epi32(t.s.height - 2);
    const __m256i stride = _mm256_set1_epi32(t.s.strideWords);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i pick[4] = {_mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1), _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3),
                             _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5), _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7)};
    const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(x)),
                                  _mm256_mullo_epi32(step, _mm256_set1_epi32(static_cast<int>(dx))));
    __m256i ys = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(y)),
                                  _mm256_mullo_epi32(step, _mm256_set1_epi32(static_cast<int>(dy))));
    const __m256i dx8 = _mm256_set1_epi32(static_cast<int>(8 * dx)), dy8 = _mm256_set1_epi32(static_cast<int>(8 * dy));
    const ptrdiff_t rowWords = t.s.strideWords;
    int i = 0;
    for (; i + 8 <= n; i += 8, xs = _mm256_add_epi32(xs, dx8), ys = _mm256_add_epi32(ys, dy8)) {
        __m256i x1 = _mm256_srai_epi32(xs, 16), y1 = _mm256_srai_epi32(ys, 16);
        __m256i inside = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(x1, lastX), x1),
                                          _mm256_cmpeq_epi32(_mm256_min_epu32(y1, lastY), y1));
        if (_mm256_movemask_epi8(inside) != -1) {
            fetchSse2(t, x + i * dx, y + i * dy, dx, dy, 8, out + i);
            continue;
        }
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_add_epi32(_mm256_mullo_epi32(y1, stride), x1));
        __m256i wx = _mm256_and_si256(_mm256_srli_epi32(xs, 9), m127);
        __m256i wy = _mm256_and_si256(_mm256_srli_epi32(ys, 9), m127);
        __m256i across = _mm256_or_si256(_mm256_slli_epi32(wx, 16), _mm256_sub_epi32(c128, wx));
        __m256i up = _mm256_sub_epi32(c128, wy);
        __m256i wt = _mm256_mullo_epi16(across, _mm256_or_si256(_mm256_slli_epi32(up, 16), up));
        __m256i wb = _mm256_mullo_epi16(across, _mm256_or_si256(_mm256_slli_epi32(wy, 16), wy));
        __m256i p[4];
        for (int k = 0; k < 4; ++k) {
            const uint32_t* a = t.s.bits + at[2 * k];
            const uint32_t* b = t.s.bits + at[2 * k + 1];
            __m128i ta = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + rowWords)));
            __m128i tb = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + rowWords)));
            __m256i v = _mm256_or_si256(_mm256_inserti128_si256(_mm256_castsi128_si256(ta), tb, 1), alphaOr);
            v = _mm256_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0));  // tl, bl, tr, br
            v = _mm256_unpacklo_epi8(v, _mm256_srli_si256(v, 8));
            __m256i sum = _mm256_add_epi32(
                _mm256_madd_epi16(_mm256_unpacklo_epi8(v, zero), _mm256_permutevar8x32_epi32(wt, pick[k])),
                _mm256_madd_epi16(_mm256_unpackhi_epi8(v, zero), _mm256_permutevar8x32_epi32(wb, pick[k])));
            p[k] = _mm256_srli_epi32(sum, 14);
        }
        __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(p[0], p[1]), _mm256_packs_epi32(p[2], p[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(bytes, order));
    }
    fetchSse2(t, x + i * dx, y + i * dy, dx, dy, n - i, out + i);
}

#define DINO_AVX2 __attribute__((target("avx2")))

DINO_AVX2 inline __m256i loadOrAvx2(const uint32_t* p, __m256i alpha) {
    return _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), alpha);
}

// A row's weights down, (128 - wy) and wy, in every 16-bit lane, and the
// picture's alpha for texels without one.
struct DownAvx2 {
    __m256i up, down, alpha;
    DINO_AVX2 DownAvx2(uint32_t wy, uint32_t alphaOr)
        : up(_mm256_set1_epi16(static_cast<int16_t>(128 - wy))), down(_mm256_set1_epi16(static_cast<int16_t>(wy))),
          alpha(_mm256_set1_epi32(static_cast<int>(alphaOr))) {}
    // lerp4's first step for the 16-bit lanes of four texels of each row.
    DINO_AVX2 __m256i blend(__m256i top, __m256i bottom) const {
        return _mm256_add_epi16(_mm256_mullo_epi16(top, up), _mm256_mullo_epi16(bottom, down));
    }
};

// Down by (up, down), then across by the pair of weights, for the 16-bit
// lanes of two pixels in each half.
DINO_AVX2 inline __m256i lerpHalvesAvx2(__m256i tl, __m256i tr, __m256i bl, __m256i br, const DownAvx2& by,
                                        __m256i across) {
    __m256i left = by.blend(tl, bl), right = by.blend(tr, br);
    __m256i a = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(left, right), across), 14);
    __m256i b = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(left, right), across), 14);
    return _mm256_packs_epi32(a, b);
}

// The unscaled picture's run eight samples a step (see fetchShiftedSse2);
// unpacking and packing both keep to each 128-bit half, so the pixels come
// back in order.
DINO_AVX2 void fetchShiftedAvx2(const RowPair& r, const Column* cols, uint32_t wy, uint32_t alphaOr, int first,
                                int last, int n, uint32_t* out) {
    if (last - first < 16) {
        fetchShiftedSse2(r, cols, wy, alphaOr, first, last, n, out);
        return;
    }
    fetchColumnsPortable(r, cols, wy, alphaOr, first, out);
    const __m256i zero = _mm256_setzero_si256();
    const DownAvx2 by(wy, alphaOr);
    const __m256i across = _mm256_set1_epi32(static_cast<int>(cols[first].weights));
    const uint32_t* t0 = r.top + cols[first].left - first;
    const uint32_t* t1 = r.bottom + cols[first].left - first;
    // Groups of eight, the last one ending at `last` (see groupsOf).
    for (int i = first;; i += 8) {
        if (i + 8 >= last) i = last - 8;
        __m256i a = loadOrAvx2(t0 + i, by.alpha), b = loadOrAvx2(t0 + i + 1, by.alpha);
        __m256i c = loadOrAvx2(t1 + i, by.alpha), d = loadOrAvx2(t1 + i + 1, by.alpha);
        __m256i lo = lerpHalvesAvx2(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero),
                                    _mm256_unpacklo_epi8(c, zero), _mm256_unpacklo_epi8(d, zero), by, across);
        __m256i hi = lerpHalvesAvx2(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero),
                                    _mm256_unpackhi_epi8(c, zero), _mm256_unpackhi_epi8(d, zero), by, across);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
        if (i + 8 == last) break;
    }
    fetchColumnsPortable(r, cols + last, wy, alphaOr, n - last, out + last);
}

// Two samples of a scaled run from the picture's columns blended down:
// each one's (left, right) channels, paired, by its weights across; four
// 32-bit channels in each half.
DINO_AVX2 inline __m256i acrossPairAvx2(const uint16_t* blended, int lo, const Column& a, const Column& b) {
    const __m256i pairs = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                                           0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    __m256i v = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + (a.left - lo) * 4))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + (b.left - lo) * 4)), 1);
    __m256i w = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(static_cast<int>(a.weights))),
                                        _mm_set1_epi32(static_cast<int>(b.weights)), 1);
    return _mm256_srli_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(v, pairs), w), 14);
}

// fetchColumnsSse2 eight columns and eight samples a step, for runs with at
// least two groups of eight inside the picture; shorter runs, and runs over
// far more columns than pixels, go by SSE2.
DINO_AVX2 void fetchColumnsAvx2(const RowPair& r, const Column* cols, uint32_t wy, uint32_t alphaOr, int first,
                                int last, int n, uint32_t* out) {
    const int lo = last > first ? std::min(cols[first].left, cols[last - 1].left) : 0;
    const int m = last > first ? std::max(cols[first].right, cols[last - 1].right) - lo + 1 : 0;
    if (last - first < 16 || m > kColumnsMax) {
        fetchColumnsSse2(r, cols, wy, alphaOr, first, last, n, out);
        return;
    }
    fetchColumnsPortable(r, cols, wy, alphaOr, first, out);
    const __m256i zero = _mm256_setzero_si256();
    const DownAvx2 by(wy, alphaOr);
    alignas(32) uint16_t blended[(kColumnsMax + 8) * 4];
    const uint32_t* t0 = r.top + lo;
    const uint32_t* t1 = r.bottom + lo;
    int j = 0;
    for (; j + 8 <= m; j += 8) {
        __m256i a = loadOrAvx2(t0 + j, by.alpha), c = loadOrAvx2(t1 + j, by.alpha);
        // Columns j, j + 1 | j + 4, j + 5 and j + 2, j + 3 | j + 6, j + 7.
        __m256i l = by.blend(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(c, zero));
        __m256i h = by.blend(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(c, zero));
        _mm256_store_si256(reinterpret_cast<__m256i*>(blended + j * 4), _mm256_permute2x128_si256(l, h, 0x20));
        _mm256_store_si256(reinterpret_cast<__m256i*>(blended + j * 4 + 16), _mm256_permute2x128_si256(l, h, 0x31));
    }
    for (; j < m; ++j) {
        uint32_t a = t0[j] | alphaOr, c = t1[j] | alphaOr;
        for (int k = 0; k < 4; ++k)
            blended[j * 4 + k] = static_cast<uint16_t>(((a >> (8 * k)) & 255) * (128 - wy) + ((c >> (8 * k)) & 255) * wy);
    }
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    // Groups of eight, the last one ending at `last` (see groupsOf).
    for (int i = first;; i += 8) {
        if (i + 8 >= last) i = last - 8;
        const Column* c = cols + i;
        __m256i p0 = acrossPairAvx2(blended, lo, c[0], c[1]), p1 = acrossPairAvx2(blended, lo, c[2], c[3]);
        __m256i p2 = acrossPairAvx2(blended, lo, c[4], c[5]), p3 = acrossPairAvx2(blended, lo, c[6], c[7]);
        // Samples 0, 2, 4, 6 | 1, 3, 5, 7, put back in order.
        __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(p0, p1), _mm256_packs_epi32(p2, p3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(bytes, order));
        if (i + 8 == last) break;
    }
    fetchColumnsPortable(r, cols + last, wy, alphaOr, n - last, out + last);
}

DINO_AVX2 inline __m256i floorAverageAvx2(__m256i a, __m256i b) {
    return _mm256_sub_epi8(_mm256_avg_epu8(a, b), _mm256_and_si256(_mm256_xor_si256(a, b), _mm256_set1_epi8(1)));
}

// fetchHalfSse2 eight samples a step, for rows with at least a group of
// eight inside the picture.
DINO_AVX2 void fetchHalfAvx2(const Texels& t, int64_t x1, int64_t y1, bool acrossX, bool acrossY, int n, uint32_t* out) {
    const int64_t w = t.s.width;
    const int first = static_cast<int>(std::clamp<int64_t>(-x1, 0, n));
    const int last = static_cast<int>(std::clamp<int64_t>(w - 1 - x1, first, n));  // x1 + i + 1 <= w - 1
    if (t.s.edge != SpanSource::kPad || last - first < 8) {
        fetchHalfSse2(t, x1, y1, acrossX, acrossY, n, out);
        return;
    }
    const RowPair rows = rowsAt(t, y1);
    fetchHalfEdge(rows, x1, w, t.alphaOr, acrossX, acrossY, first, out);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(t.alphaOr)), zero = _mm256_setzero_si256();
    const uint32_t* r0 = rows.top + x1;
    const uint32_t* r1 = rows.bottom + x1;
    // Groups of eight, the last one ending at `last` (see groupsOf; a lambda
    // would not inherit this function's AVX2).
    for (int i = first;; i += 8) {
        if (i + 8 >= last) i = last - 8;
        __m256i v;
        if (acrossX && acrossY) {
            __m256i a = loadOrAvx2(r0 + i, alpha), b = loadOrAvx2(r0 + i + 1, alpha);
            __m256i c = loadOrAvx2(r1 + i, alpha), d = loadOrAvx2(r1 + i + 1, alpha);
            __m256i lo = _mm256_add_epi16(_mm256_add_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero)),
                                          _mm256_add_epi16(_mm256_unpacklo_epi8(c, zero), _mm256_unpacklo_epi8(d, zero)));
            __m256i hi = _mm256_add_epi16(_mm256_add_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero)),
                                          _mm256_add_epi16(_mm256_unpackhi_epi8(c, zero), _mm256_unpackhi_epi8(d, zero)));
            v = _mm256_packus_epi16(_mm256_srli_epi16(lo, 2), _mm256_srli_epi16(hi, 2));
        } else if (acrossX) {
            v = floorAverageAvx2(loadOrAvx2(r0 + i, alpha), loadOrAvx2(r0 + i + 1, alpha));
        } else if (acrossY) {
            v = floorAverageAvx2(loadOrAvx2(r0 + i, alpha), loadOrAvx2(r1 + i, alpha));
        } else {
            v = loadOrAvx2(r0 + i, alpha);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
        if (i + 8 == last) break;
    }
    fetchHalfEdge(rows, x1 + last, w, t.alphaOr, acrossX, acrossY, n - last, out + last);
}

DINO_AVX2 inline __m256i mul8x8Avx2(__m256i x, __m256i y) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x0101));
}

// blend2's sum for the 16-bit lanes of four pixels.
template <BlendMode M>
DINO_AVX2 inline __m256i blendLanesAvx2(__m256i s, __m256i d, __m256i tint, bool unit) {
    __m256i p = unit ? s : mul8x8Avx2(s, tint);
    if (M == BlendMode::ADDITIVE) return _mm256_add_epi16(d, p);
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m256i kept = mul8x8Avx2(d, _mm256_xor_si256(a, _mm256_set1_epi16(0xFF)));
    return M == BlendMode::ERASE ? kept : _mm256_add_epi16(kept, p);
}

// Eight samples onto eight target pixels without coverage, as blend4 does
// four.
template <BlendMode M>
DINO_AVX2 void blendAvx2(uint32_t* d, const uint32_t* s, int n, const SpanPaint& paint) {
    const Blend4 b(paint);
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi32(-1);
    const __m256i colourBits = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i tint = _mm256_broadcastsi128_si256(b.tint);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_testz_si256(sv, sv)) continue;
        __m256i* dp = reinterpret_cast<__m256i*>(d + i);
        if (M == BlendMode::NORMAL && b.plain && _mm256_testc_si256(_mm256_or_si256(sv, colourBits), ones)) {
            _mm256_storeu_si256(dp, sv);
            continue;
        }
        __m256i dv = _mm256_loadu_si256(dp);
        __m256i lo = blendLanesAvx2<M>(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), tint, b.unit);
        __m256i hi = blendLanesAvx2<M>(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), tint, b.unit);
        _mm256_storeu_si256(dp, _mm256_packus_epi16(lo, hi));
    }
    if (i < n) blendWith<M>(d + i, s + i, nullptr, n - i, b);
}

// Rows with coverage (skeleton regions) keep the four-pixel blend.
void blendRowAvx2(uint32_t* d, const uint32_t* s, const uint8_t* cov, int n, const SpanPaint& paint) {
    if (cov) {
        blendRowSse2(d, s, cov, n, paint);
        return;
    }
    switch (paint.mode) {
    case BlendMode::NORMAL: blendAvx2<BlendMode::NORMAL>(d, s, n, paint); break;
    case BlendMode::ADDITIVE: blendAvx2<BlendMode::ADDITIVE>(d, s, n, paint); break;
    case BlendMode::ERASE: blendAvx2<BlendMode::ERASE>(d, s, n, paint); break;
    default: break;
    }
}

#endif

#endif

// The portable loop has one way for every picture that is only scaled or
// moved.
void fetchColumnRun(const RowPair& r, const Column* cols, uint32_t wy, uint32_t alphaOr, int, int, int n,
                    uint32_t* out) {
    fetchColumnsPortable(r, cols, wy, alphaOr, n, out);
}

struct Kernel {
    void (*fetch)(const Texels&, int64_t, int64_t, int64_t, int64_t, int, uint32_t*);
    void (*fetchHalf)(const Texels&, int64_t, int64_t, bool, bool, int, uint32_t*);
    void (*fetchColumns)(const RowPair&, const Column*, uint32_t, uint32_t, int, int, int, uint32_t*);
    void (*fetchShifted)(const RowPair&, const Column*, uint32_t, uint32_t, int, int, int, uint32_t*);
    void (*blend)(uint32_t*, const uint32_t*, const uint8_t*, int, const SpanPaint&);
    // Sampling and blending in one pass, for rows shorter than kOnePassRow
    // (null: fetch, then blend).
    void (*row)(const Texels&, int64_t, int64_t, int64_t, int64_t, int, uint32_t*, const uint8_t*, const SpanPaint&);
};

bool hasAvx2() {
#if DINO_SPANS_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

Kernel kernelFor(SpanKernel k) {
#if DINO_SPANS_AVX2
    if (k == SpanKernel::kBest && hasAvx2())
        return {fetchAvx2, fetchHalfAvx2, fetchColumnsAvx2, fetchShiftedAvx2, blendRowAvx2, rowSse2};
#endif
#if DINO_SPANS_SSE2
    if (k != SpanKernel::kPortable)
        return {fetchSse2, fetchHalfSse2, fetchColumnsSse2, fetchShiftedSse2, blendRowSse2, rowSse2};
#endif
    (void)k;
    return {fetchPortable, fetchHalfPortable, fetchColumnRun, fetchColumnRun, blendRowPortable, nullptr};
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

bool BilinearSpans::wideLoops() { return hasAvx2(); }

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

namespace {
std::atomic<size_t> gCopyBytes{0};
} // namespace

const SpanSource* BilinearSpans::shiftedCopy(HalfShiftedCopies& copies, const SpanSource& source, bool across,
                                             bool down, SpanKernel which) {
    using Entry = HalfShiftedCopies::Entry;
    ++copies.clock_;
    auto& entries = copies.entries_;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.bits == source.bits && e.width == source.width && e.height == source.height &&
               e.strideWords == source.strideWords && e.across == across && e.down == down;
    });
    if (it == entries.end()) {
        // First seen: remembered, not yet copied.
        if (static_cast<int>(entries.size()) >= HalfShiftedCopies::kMaxCopies) {
            auto oldest = std::min_element(entries.begin(), entries.end(),
                                           [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
            gCopyBytes -= oldest->pixels.size() * sizeof(uint32_t);
            entries.erase(oldest);
        }
        Entry e;
        e.bits = source.bits;
        e.width = source.width;
        e.height = source.height;
        e.strideWords = source.strideWords;
        e.across = across;
        e.down = down;
        e.lastUse = copies.clock_;
        entries.push_back(std::move(e));
        return nullptr;
    }
    it->lastUse = copies.clock_;
    if (!it->pixels.empty()) return &it->copy;
    // The second time: copied, if the budget allows. Column c of the copy is
    // the sample at texel c - 1 across (c without the shift across), row r
    // likewise down.
    const int cw = source.width + across, ch = source.height + down;
    const size_t bytes = static_cast<size_t>(cw) * ch * sizeof(uint32_t);
    if (gCopyBytes.load() + bytes > HalfShiftedCopies::kBudgetBytes) return nullptr;
    it->pixels.resize(static_cast<size_t>(cw) * ch);
    gCopyBytes += bytes;
    const Kernel kernel = kernelFor(which);
    const Texels texels(source);
    for (int r = 0; r < ch; ++r)
        for (int c = 0; c < cw; c += kChunk)
            kernel.fetchHalf(texels, c - across, r - down, across, down, std::min(kChunk, cw - c),
                             it->pixels.data() + static_cast<size_t>(r) * cw + c);
    it->copy.bits = it->pixels.data();
    it->copy.strideWords = cw;
    it->copy.width = cw;
    it->copy.height = ch;
    it->copy.opaque = false;  // the samples carry their alpha
    it->copy.edge = SpanSource::kPad;
    return &it->copy;
}

void HalfShiftedCopies::clear() {
    for (const Entry& e : entries_) gCopyBytes -= e.pixels.size() * sizeof(uint32_t);
    entries_.clear();
}

size_t HalfShiftedCopies::bytesHeld() { return gCopyBytes.load(); }

void BilinearSpans::draw(const SpanSource& source, const FixedAffine& map, const SpanTarget& target,
                         const SpanPaint& paint, SpanKernel which, HalfShiftedCopies* copies) {
    if (!source.bits || !target.bits || source.width <= 0 || source.height <= 0) return;
    const int w = target.x1 - target.x0;
    if (w <= 0 || target.y1 <= target.y0) return;
    const Kernel kernel = kernelFor(which);
    // Unscaled at half a texel (the sample weights, 7 bits, are 0 or one
    // half): through the picture's shifted copy, if it has one, at the whole
    // texel the copy starts half a texel before.
    const uint32_t fx = (static_cast<uint32_t>(map.tx) >> 9) & 127, fy = (static_cast<uint32_t>(map.ty) >> 9) & 127;
    if (copies && map.a == kOne && map.d == kOne && map.b == 0 && map.c == 0 && source.edge == SpanSource::kPad &&
        (fx == 0 || fx == 64) && (fy == 0 || fy == 64) && (fx | fy)) {
        const bool across = fx == 64, down = fy == 64;
        if (const SpanSource* copy = shiftedCopy(*copies, source, across, down, which)) {
            FixedAffine whole = map;
            whole.tx = static_cast<int32_t>(((map.tx >> 16) + across) * kOne);
            whole.ty = static_cast<int32_t>(((map.ty >> 16) + down) * kOne);
            draw(*copy, whole, target, paint, which, nullptr);
            return;
        }
    }
    // A small picture that is transparent outside (a skeleton region) is
    // copied with a transparent border of one texel, so that every sample
    // reads its four texels straight from memory; positions move by a texel.
    thread_local std::vector<uint32_t> bordered;
    SpanSource framed = source;
    int64_t shift = 0;
    if (source.edge == SpanSource::kNone && source.width * source.height <= kBorderedMax) {
        int bw = source.width + 2, bh = source.height + 2;
        bordered.resize(static_cast<size_t>(bw) * bh);
        uint32_t* out = bordered.data();
        std::fill(out, out + bw, 0u);
        std::fill(out + static_cast<size_t>(bh - 1) * bw, out + static_cast<size_t>(bh) * bw, 0u);
        for (int r = 0; r < source.height; ++r) {
            const uint32_t* from = source.bits + static_cast<ptrdiff_t>(r) * source.strideWords;
            uint32_t* to = out + static_cast<size_t>(r + 1) * bw;
            to[0] = to[bw - 1] = 0;
            if (source.opaque)
                for (int c = 0; c < source.width; ++c) to[c + 1] = from[c] | 0xFF000000u;
            else
                std::memcpy(to + 1, from, static_cast<size_t>(source.width) * 4);
        }
        framed.bits = bordered.data();
        framed.strideWords = bw;
        framed.width = bw;
        framed.height = bh;
        framed.opaque = false;
        shift = kOne;
    }
    const Texels texels(framed);
    // A picture that is only scaled or moved (no turn, edges repeated) has
    // its columns worked out once. An unscaled one (a translation) samples
    // every pixel with the same weights; when those are 0 or one half the
    // sample is an average of neighbours.
    const bool separable = map.b == 0 && map.c == 0 && source.edge == SpanSource::kPad;
    const bool unscaled = separable && map.a == kOne && map.d == kOne;
    thread_local std::vector<Column> columns;
    int insideFirst = 0, insideEnd = 0;  // columns whose two texels are both in the picture
    if (separable) {
        columns.resize(static_cast<size_t>(w));
        const int64_t x = mapCentre(map.a, map.c, map.tx, target.x0, target.y0) - kHalf;
        const int64_t last = source.width - 1;
        insideFirst = w;
        for (int i = 0; i < w; ++i) {
            int64_t xi = x + i * static_cast<int64_t>(map.a), x1 = xi >> 16;
            uint32_t wx = static_cast<uint32_t>(xi >> 9) & 127;
            columns[i] = {static_cast<int32_t>(std::clamp<int64_t>(x1, 0, last)),
                          static_cast<int32_t>(std::clamp<int64_t>(x1 + 1, 0, last)), wx << 16 | (128 - wx)};
            if (x1 >= 0 && x1 + 1 <= last) {
                insideFirst = std::min(insideFirst, i);
                insideEnd = i + 1;
            }
        }
    }
    const double perA = map.a ? 1.0 / map.a : 0, perB = map.b ? 1.0 / map.b : 0;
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
            // Across and down are narrowed apart (so the two run side by
            // side), then met.
            int firstU = first, endU = end, firstV = first, endV = end;
            keepWhere(x, map.a, perA, -kOne, source.width * kOne, firstU, endU);
            keepWhere(v, map.b, perB, -kOne, source.height * kOne, firstV, endV);
            first = std::max(firstU, firstV);
            end = std::max(first, std::min(endU, endV));
        }
        uint32_t* dst = target.bits + static_cast<ptrdiff_t>(y) * target.strideWords + target.x0;
        // The target's rows lie a page apart, where the processor does not
        // look ahead by itself: the row after next is asked for now.
        if (y + 2 < target.y1) {
            const uint32_t* ahead = dst + 2 * static_cast<ptrdiff_t>(target.strideWords) + first;
            for (int k = 0; k < end - first; k += 16) __builtin_prefetch(ahead + k, 1);
            __builtin_prefetch(ahead + (end - first) - 1, 1);
        }
        for (int i = first; i < end; i += kChunk) {
            int n = std::min(kChunk, end - i);
            int64_t xi = x + shift + i * static_cast<int64_t>(map.a), vi = v + shift + i * static_cast<int64_t>(map.b);
            uint32_t wx = static_cast<uint32_t>(xi >> 9) & 127, wy = static_cast<uint32_t>(vi >> 9) & 127;
            const uint8_t* c = cov ? cov + i : nullptr;
            if (unscaled && (wx == 0 || wx == 64) && (wy == 0 || wy == 64)) {
                // On whole texels, inside the picture, with its alpha: blended
                // straight from its row.
                const int64_t x1 = xi >> 16, y1 = vi >> 16;
                if (wx == 0 && wy == 0 && texels.alphaOr == 0 && x1 >= 0 && x1 + n <= framed.width && y1 >= 0 &&
                    y1 < framed.height) {
                    kernel.blend(dst + i, texels.row(y1) + x1, c, n, paint);
                    continue;
                }
                kernel.fetchHalf(texels, x1, y1, wx == 64, wy == 64, n, buffer);
            } else if (separable) {
                // The run's columns with both texels inside the picture.
                int from = std::clamp(insideFirst - i, 0, n), to = std::clamp(insideEnd - i, from, n);
                (unscaled ? kernel.fetchShifted : kernel.fetchColumns)(rowsAt(texels, vi >> 16), columns.data() + i,
                                                                       wy, texels.alphaOr, from, to, n, buffer);
            } else {
                if (kernel.row && n < kOnePassRow) {
                    kernel.row(texels, xi, vi, map.a, map.b, n, dst + i, c, paint);
                    continue;
                }
                kernel.fetch(texels, xi, vi, map.a, map.b, n, buffer);
            }
            kernel.blend(dst + i, buffer, c, n, paint);
        }
    }
}

} // namespace platform
