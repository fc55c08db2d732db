#include "platform/gfx/PlainPng.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

uint32_t be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

enum ColourType { GREY = 0, RGB = 2, PALETTE = 3, GREY_ALPHA = 4, RGBA = 6 };

int bytesPerPixel(int type) {
    switch (type) {
    case GREY: case PALETTE: return 1;
    case GREY_ALPHA: return 2;
    case RGB: return 3;
    case RGBA: return 4;
    default: return 0;
    }
}

uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

// One row's filter undone: `dst` gets the row's bytes from `src`, `prior` is
// the row above, unfiltered (zeros for the first). B bytes a pixel. `dst`
// may begin before `src` in the same bytes (never after it): each byte is
// read before anything is written over it.
template <int B>
void unfilter(uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* prior, size_t n) {
    switch (filter) {
    case 0:
        std::memmove(dst, src, n);
        break;
    case 1:  // sub: the byte a pixel to the left
        for (size_t i = 0; i < B; ++i) dst[i] = src[i];
        for (size_t i = B; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] + dst[i - B]);
        break;
    case 2:  // up
        for (size_t i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] + prior[i]);
        break;
    case 3:  // average of left and up, rounded down
        for (size_t i = 0; i < B; ++i) dst[i] = static_cast<uint8_t>(src[i] + (prior[i] >> 1));
        for (size_t i = B; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] + ((dst[i - B] + prior[i]) >> 1));
        break;
    default:  // 4, Paeth: left, up or up-left, whichever is nearest left + up - up-left
        for (size_t i = 0; i < B; ++i) dst[i] = static_cast<uint8_t>(src[i] + prior[i]);
        for (size_t i = B; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] + paeth(dst[i - B], prior[i], prior[i - B]));
        break;
    }
}

#if defined(__SSE2__)
// Sub, average and Paeth for 3 and 4 bytes a pixel, a pixel at a time with
// the pixel to the left kept in a register (the scalar loops wait on the
// byte just stored). `dst` may begin before `src`, as above: each pixel is
// loaded before it is stored, and a store reaches no byte not yet loaded. A
// pixel of three (whose `dst` is another buffer) is loaded and
// stored as four bytes, the fourth left as the source had it (`dst` has a
// byte to spare past the row); the row's last pixel, whose fourth byte may
// lie past the source, goes through the scalar loop.
template <int B>
bool unfilterSse2(uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* prior, size_t n) {
    if (filter != 1 && filter != 3 && filter != 4) return false;
    const size_t pixels = n / B, vector = B == 4 ? pixels : pixels - 1;
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(1);
    const __m128i keep = B == 4 ? _mm_set1_epi32(-1) : _mm_set1_epi32(0x00FFFFFF);
    auto load = [](const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return _mm_cvtsi32_si128(v);
    };
    auto store = [](uint8_t* p, __m128i v) {
        const int32_t w = _mm_cvtsi128_si32(v);
        std::memcpy(p, &w, 4);
    };
    __m128i a = zero;
    size_t i = 0;
    if (filter == 1) {
        for (; i < vector * B; i += B) {
            a = _mm_add_epi8(load(src + i), _mm_and_si128(a, keep));
            store(dst + i, a);
        }
    } else if (filter == 3) {
        for (; i < vector * B; i += B) {
            const __m128i b = load(prior + i);
            // (a + b) >> 1: the rounded-up average less the bit it rounded up.
            __m128i avg = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), ones));
            a = _mm_add_epi8(load(src + i), _mm_and_si128(avg, keep));
            store(dst + i, a);
        }
    } else {
        __m128i c = zero, a16 = zero;
        for (; i < vector * B; i += B) {
            const __m128i b = _mm_unpacklo_epi8(load(prior + i), zero);
            const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a16, c);
            const __m128i abc = _mm_add_epi16(bc, ac);
            const __m128i pa = _mm_max_epi16(bc, _mm_sub_epi16(zero, bc));
            const __m128i pb = _mm_max_epi16(ac, _mm_sub_epi16(zero, ac));
            const __m128i pc = _mm_max_epi16(abc, _mm_sub_epi16(zero, abc));
            // a where pa <= pb and pa <= pc; else b where pb <= pc; else c.
            const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
            const __m128i notB = _mm_cmpgt_epi16(pb, pc);
            const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(notB, b), _mm_and_si128(notB, c));
            const __m128i pred = _mm_or_si128(_mm_andnot_si128(notA, a16), _mm_and_si128(notA, bOrC));
            a = _mm_add_epi8(load(src + i), _mm_and_si128(_mm_packus_epi16(pred, zero), keep));
            store(dst + i, a);
            a16 = _mm_unpacklo_epi8(a, zero);
            c = b;
        }
    }
    // The rest (a pixel of three's last one) byte by byte.
    for (; i < n; ++i) {
        const int left = i >= B ? dst[i - B] : 0, up = prior[i], upLeft = i >= B ? prior[i - B] : 0;
        const int pred = filter == 1 ? left : filter == 3 ? (left + up) >> 1 : paeth(left, up, upLeft);
        dst[i] = static_cast<uint8_t>(src[i] + pred);
    }
    return true;
}
#endif

void unfilterRow(int bpp, uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* prior, size_t n) {
    unfilterPngRow(bpp, filter, src, dst, prior, n, false);
}

} // namespace

void unfilterPngRow(int bpp, uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* prior, size_t n,
                    bool portable) {
    if (portable) {
        switch (bpp) {
        case 1: unfilter<1>(filter, src, dst, prior, n); break;
        case 2: unfilter<2>(filter, src, dst, prior, n); break;
        case 3: unfilter<3>(filter, src, dst, prior, n); break;
        default: unfilter<4>(filter, src, dst, prior, n); break;
        }
        return;
    }
    switch (bpp) {
    case 1: unfilter<1>(filter, src, dst, prior, n); break;
    case 2: unfilter<2>(filter, src, dst, prior, n); break;
#if defined(__SSE2__)
    case 3:
        if (!unfilterSse2<3>(filter, src, dst, prior, n)) unfilter<3>(filter, src, dst, prior, n);
        break;
    default:
        if (!unfilterSse2<4>(filter, src, dst, prior, n)) unfilter<4>(filter, src, dst, prior, n);
        break;
#else
    case 3: unfilter<3>(filter, src, dst, prior, n); break;
    default: unfilter<4>(filter, src, dst, prior, n); break;
#endif
    }
}

namespace {

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// What the chunks said.
struct Header {
    uint32_t width = 0, height = 0;
    int type = 0;
    uint8_t palette[256][4];
    int paletteSize = 0;
    bool transparency = false;
    int key[3] = {-1, -1, -1};  // the tRNS colour of a grey or colour picture
    std::vector<std::pair<const uint8_t*, size_t>> idats;
    size_t idatBytes = 0;
};

// Walks the chunks up to IEND; false at anything doubtful (see the header).
bool readChunks(const uint8_t* data, size_t length, int maxSide, Header& h) {
    size_t pos = 8;
    bool header = false, palette = false, idatEnded = false;
    for (;;) {
        if (length - pos < 12) return false;
        const uint32_t n = be32(data + pos);
        if (n > 0x7FFFFFFFu || n > length - pos - 12) return false;
        const uint8_t* tag = data + pos + 4;
        const uint8_t* body = tag + 4;
        auto is = [tag](const char* name) { return std::memcmp(tag, name, 4) == 0; };
        const bool known = is("IHDR") || is("PLTE") || is("tRNS") || is("IDAT") || is("IEND");
        const bool critical = (tag[0] & 0x20) == 0;
        if (!known && critical) return false;
        if (known && libdeflate_crc32(0, tag, n + 4) != be32(body + n)) return false;
        if (!header && !is("IHDR")) return false;
        if (!h.idats.empty() && !is("IDAT")) idatEnded = true;
        if (is("IHDR")) {
            if (header || n != 13) return false;
            h.width = be32(body);
            h.height = be32(body + 4);
            h.type = body[9];
            if (h.width == 0 || h.height == 0 || h.width > static_cast<uint32_t>(maxSide) ||
                h.height > static_cast<uint32_t>(maxSide))
                return false;
            // 8 bits, deflate, the one filter method, not interlaced.
            if (body[8] != 8 || bytesPerPixel(h.type) == 0 || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return false;
            header = true;
        } else if (is("PLTE")) {
            if (palette || h.transparency || !h.idats.empty() || h.type != PALETTE || n == 0 || n % 3 != 0 ||
                n / 3 > 256)
                return false;
            h.paletteSize = static_cast<int>(n / 3);
            for (int i = 0; i < 256; ++i) {
                const bool inside = i < h.paletteSize;
                for (int k = 0; k < 3; ++k) h.palette[i][k] = inside ? body[i * 3 + k] : 0;
                h.palette[i][3] = 255;
            }
            palette = true;
        } else if (is("tRNS")) {
            if (h.transparency || !h.idats.empty()) return false;
            if (h.type == PALETTE) {
                if (!palette || n == 0 || n > static_cast<uint32_t>(h.paletteSize)) return false;
                for (uint32_t i = 0; i < n; ++i) h.palette[i][3] = body[i];
            } else if (h.type == GREY || h.type == RGB) {
                const uint32_t samples = h.type == GREY ? 1 : 3;
                if (n != samples * 2) return false;
                for (uint32_t k = 0; k < samples; ++k) {
                    const uint32_t v = (static_cast<uint32_t>(body[k * 2]) << 8) | body[k * 2 + 1];
                    if (v > 255) return false;
                    h.key[k] = static_cast<int>(v);
                }
            } else {
                return false;
            }
            h.transparency = true;
        } else if (is("IDAT")) {
            if (idatEnded || (h.type == PALETTE && !palette)) return false;
            h.idats.emplace_back(body, n);
            h.idatBytes += n;
        } else if (is("IEND")) {
            return n == 0 && !h.idats.empty();
        }
        pos += 12 + static_cast<size_t>(n);
    }
}

} // namespace

size_t expandPaletteRow(const uint8_t* indices, uint8_t* rgba, size_t width, const uint8_t (*palette)[4],
                        int paletteSize) {
    size_t past = 0;
    for (size_t x = width; x-- > 0;) {
        const uint8_t index = indices[x];
        past += index >= paletteSize;
        std::memcpy(rgba + x * 4, palette[index], 4);
    }
    return past;
}

std::string paletteNote(size_t past, int paletteSize) {
    char note[128];
    std::snprintf(note, sizeof note, "%zu pixels have palette indices past its %d colours; they show opaque black",
                  past, paletteSize);
    return note;
}

bool decodePlainPng(const uint8_t* data, size_t length, int maxSide, ImageCodec::Decoded& out) {
    out = ImageCodec::Decoded();
    if (!ImageCodec::isPng(data, length)) return false;
    auto h = std::make_unique<Header>();
    if (!readChunks(data, length, maxSide, *h)) return false;

    const int bpp = bytesPerPixel(h->type);
    const size_t w = h->width, rows = h->height, rowBytes = w * static_cast<size_t>(bpp);
    const size_t rawBytes = rows * (rowBytes + 1);
    if (!rowsFitTheStream(static_cast<double>(rawBytes), static_cast<double>(h->idatBytes))) return false;

    // One IDAT (the usual case) is inflated where it lies; several are joined.
    // The rows are inflated into the picture's own memory and undone from
    // there, so that a picture takes one allocation: at its start for
    // colour and alpha (the rows are the picture's, moved one byte a row
    // towards the front), at its end for the others (a row written as RGBA
    // never reaches a row not yet read).
    std::vector<uint8_t> joined;
    const uint8_t* stream = h->idats[0].first;
    if (h->idats.size() > 1) {
        joined.reserve(h->idatBytes);
        for (const auto& [at, n] : h->idats) joined.insert(joined.end(), at, at + n);
        stream = joined.data();
    }
    const size_t pictureBytes = w * rows * 4, bufferBytes = std::max(pictureBytes, rawBytes);
    std::unique_ptr<uint8_t[]> rgba(new (std::nothrow) uint8_t[bufferBytes]);
    uint8_t* const raw = rgba ? rgba.get() + (h->type == RGBA ? 0 : bufferBytes - rawBytes) : nullptr;
    std::unique_ptr<libdeflate_decompressor, FreeDecompressor> inflater(libdeflate_alloc_decompressor());
    if (!rgba || !inflater) return false;
    size_t used = 0, made = 0;
    if (libdeflate_zlib_decompress_ex(inflater.get(), stream, h->idatBytes, raw, rawBytes, &used, &made) !=
            LIBDEFLATE_SUCCESS ||
        used != h->idatBytes || made != rawBytes)
        return false;
    joined = std::vector<uint8_t>();
    inflater.reset();

    // The row above (zeros above the first) and this one, for pictures whose
    // rows are not the picture's RGBA; each with a byte to spare.
    std::unique_ptr<uint8_t[]> lines(new (std::nothrow) uint8_t[(rowBytes + 4) * 3]());
    if (!lines) return false;
    uint8_t* const zeros = lines.get() + (rowBytes + 4) * 2;
    size_t pastPalette = 0;
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* line = raw + y * (rowBytes + 1);
        const uint8_t filter = line[0];
        if (filter > 4) return false;
        const uint8_t* in = line + 1;
        uint8_t* px = rgba.get() + y * w * 4;
        if (h->type == RGBA) {
            // Unfiltered straight into the picture: its rows are the file's.
            unfilterRow(4, filter, in, px, y ? px - w * 4 : zeros, rowBytes);
            continue;
        }
        uint8_t* src = lines.get() + (rowBytes + 4) * (y & 1);
        const uint8_t* above = y ? lines.get() + (rowBytes + 4) * ((y - 1) & 1) : zeros;
        unfilterRow(bpp, filter, in, src, above, rowBytes);
        switch (h->type) {
        case PALETTE:
            pastPalette += expandPaletteRow(src, px, w, h->palette, h->paletteSize);
            break;
        case GREY:
            for (size_t x = 0; x < w; ++x) {
                const uint8_t g = src[x];
                px[x * 4] = px[x * 4 + 1] = px[x * 4 + 2] = g;
                px[x * 4 + 3] = g == h->key[0] ? 0 : 255;
            }
            break;
        case GREY_ALPHA:
            for (size_t x = 0; x < w; ++x) {
                px[x * 4] = px[x * 4 + 1] = px[x * 4 + 2] = src[x * 2];
                px[x * 4 + 3] = src[x * 2 + 1];
            }
            break;
        default:  // RGB
            for (size_t x = 0; x < w; ++x) {
                const uint8_t* c = src + x * 3;
                px[x * 4] = c[0];
                px[x * 4 + 1] = c[1];
                px[x * 4 + 2] = c[2];
                px[x * 4 + 3] = c[0] == h->key[0] && c[1] == h->key[1] && c[2] == h->key[2] ? 0 : 255;
            }
            break;
        }
    }
    out.rgba = std::move(rgba);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(rows);
    out.hasAlpha = h->type == RGBA || h->type == GREY_ALPHA || h->transparency;
    if (pastPalette > 0) out.note = paletteNote(pastPalette, h->paletteSize);
    return true;
}

} // namespace platform
