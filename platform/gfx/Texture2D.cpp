/*
 * Converts straight pixel data of several formats into one premultiplied 32-bit storage in
 * reference-counted pixman images, and turns it back into straight colour for reading. Uploads are
 * validated, go through convertRow row by row, and end in replaceImage, which swaps the image, its
 * sizes and its flags together and raises the version that cached copies are checked against.
 * Pixels prepared elsewhere enter through adopt, which skips the conversion. A pending texture
 * holds a callback instead of an image; pixels() runs it on first need, and any replacement of the
 * image drops it.
 */
#include "platform/gfx/Texture2D.h"

#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Log.h"
#include "platform/gfx/BilinearSpans.h"
#include "platform/gfx/Image.h"

namespace platform {

namespace {

// Counting starts at 1 because 0 means "no texture" when binding by name.
unsigned nextTextureName() {
    static unsigned next = 1;
    return next++;
}

// Live textures by name. Never destroyed, so that textures released during
// the process's exit (the renderer's window) still find it.
std::unordered_map<unsigned, Texture2D*>& textureNames() {
    // A function-local pointer is made on first use, so a texture constructed during static
    // initialisation finds the map as well.
    static auto* names = new std::unordered_map<unsigned, Texture2D*>();
    return *names;
}

// c * a / 255, rounded to nearest, exact for all byte inputs.
inline uint32_t mul255(uint32_t c, uint32_t a) {
    // The largest sum is 255 * 255 + 128 = 65153, and adding its high byte gives 65407, so every
    // step fits 16 bits; the SSE2 version depends on that. Example: c = 200, a = 128 gives t =
    // 25728, then (25728 + 100) >> 8 = 100.
    uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Takes straight channels of 0 to 255 and multiplies the three colours by the alpha; the alpha
// itself is stored unchanged.
inline uint32_t argb(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (mul255(r, a) << 16) | (mul255(g, a) << 8) | mul255(b, a);
}

inline uint16_t word(const uint8_t* p) {
    uint16_t w;
    // A row of 16-bit pixels may start at an odd address, which a direct uint16_t load does not
    // allow; memcpy does, and keeps the machine's byte order.
    std::memcpy(&w, p, 2);
    return w;
}

#if defined(__SSE2__)
// Straight RGBA to premultiplied ARGB four pixels at a time, with the same
// rounding as mul255 (each channel times its alpha, the alpha times 255);
// the pixels left over go one at a time. Returns the AND of the alphas of
// the pixels it did.
uint32_t convertRgbaSse2(const uint8_t*& src, uint32_t* dst, int& x, int w) {
    const __m128i zero = _mm_setzero_si128(), redBlue = _mm_set1_epi32(0x00FF00FF);
    const __m128i alphaGreen = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), half = _mm_set1_epi16(128);
    // Forces the alpha's own multiplier to 255, so that it comes out as a * 255 / 255 = a while
    // the colour lanes are multiplied by a.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    // All ones is the neutral start of the AND, so a row under four pixels wide, where the loop
    // never runs, still returns 0xFF and leaves the verdict to the scalar loop.
    __m128i alphas = _mm_set1_epi8(-1);
    auto premultiply = [&](__m128i two) {  // two pixels as 16-bit B, G, R, A
        // Selector 0xFF copies lane 3, the alpha, into all four lanes of each pixel.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(two, 0xFF), 0xFF);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(two, _mm_or_si128(a, alphaLane)), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    // src and x are references, so the caller's scalar loop carries on where this one stops: with
    // w = 10, two rounds do 8 pixels and 2 are left. Each round loads its 16 bytes before storing
    // 16, which is what permits converting in place.
    for (; x + 4 <= w; x += 4, src += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));  // A B G R a pixel, high to low
        alphas = _mm_and_si128(alphas, v);
        const __m128i rb = _mm_and_si128(v, redBlue);
        // Green and alpha stay put while red and blue trade places: 0xAABBGGRR masks to
        // 0x00BB00RR, and the two shifts give 0x00RR0000 and 0x000000BB.
        const __m128i argb = _mm_or_si128(_mm_and_si128(v, alphaGreen),
                                          _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16)));
        const __m128i out = _mm_packus_epi16(premultiply(_mm_unpacklo_epi8(argb, zero)),
                                             premultiply(_mm_unpackhi_epi8(argb, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
    // Bits 3, 7, 11 and 15 of the mask belong to the four alpha bytes; the colour bytes are
    // ignored. The result is reduced to 0xFF or 0, which is enough because convertRow only
    // compares it with 0xFF.
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(alphas, _mm_set1_epi8(-1))) & 0x8888;
    return opaque == 0x8888 ? 0xFF : 0;
}
#endif

// Converts one row of the given format to premultiplied ARGB; returns whether
// every pixel of the row is opaque.
bool convertRow(Texture2D::PixelFormat f, const uint8_t* src, uint32_t* dst, int w) {
    using PF = Texture2D::PixelFormat;
    // Stays 0xFF only if every alpha is 255; formats without alpha never touch it and so count as
    // opaque.
    uint32_t alphaAnd = 0xFF;
    switch (f) {
    case PF::RGBA8888: {
        int x = 0;
#if defined(__SSE2__)
        alphaAnd = convertRgbaSse2(src, dst, x, w);
#endif
        for (; x < w; ++x, src += 4) {
            dst[x] = argb(src[0], src[1], src[2], src[3]);
            // When converting in place this reads the alpha after the pixel was written. In a
            // little-endian ARGB word the top byte is the fourth in memory, and premultiplying
            // leaves it unchanged, so src[3] still holds the alpha.
            alphaAnd &= src[3];
        }
        break;
    }
    case PF::RGB888:
        for (int x = 0; x < w; ++x, src += 3) dst[x] = 0xFF000000u | (src[0] << 16) | (src[1] << 8) | src[2];
        break;
    case PF::RGB565:
        for (int x = 0; x < w; ++x, src += 2) {
            uint16_t v = word(src);
            // The top bits are repeated below so that the full range is reached: 5-bit 31 becomes
            // 248 | 7 = 255 and 0 stays 0, where a plain shift would stop at 248.
            uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
            dst[x] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
        }
        break;
    case PF::A8:
        for (int x = 0; x < w; ++x) {
            uint32_t a = src[x];
            // White premultiplied by a has a in every channel, so no multiplication is needed.
            dst[x] = (a << 24) | (a << 16) | (a << 8) | a;
            alphaAnd &= a;
        }
        break;
    case PF::RGBA4444:
        for (int x = 0; x < w; ++x, src += 2) {
            uint16_t v = word(src);
            // Multiplying by 17 repeats the four bits: 15 becomes 255 and 8 becomes 136 (0x88).
            uint32_t r = ((v >> 12) & 15) * 17, g = ((v >> 8) & 15) * 17, b = ((v >> 4) & 15) * 17, a = (v & 15) * 17;
            dst[x] = argb(r, g, b, a);
            alphaAnd &= a;
        }
        break;
    case PF::RGB5A1:
        for (int x = 0; x < w; ++x, src += 2) {
            uint16_t v = word(src);
            // The single alpha bit means all or nothing; at 0 the premultiplied pixel becomes 0
            // whatever its colour bits were.
            uint32_t r = (v >> 11) & 31, g = (v >> 6) & 31, b = (v >> 1) & 31, a = (v & 1) ? 255 : 0;
            dst[x] = argb((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2), a);
            alphaAnd &= a;
        }
        break;
    case PF::I8:
        for (int x = 0; x < w; ++x) {
            uint32_t l = src[x];
            dst[x] = 0xFF000000u | (l << 16) | (l << 8) | l;
        }
        break;
    case PF::AI88:
        for (int x = 0; x < w; ++x, src += 2) {
            dst[x] = argb(src[0], src[0], src[0], src[1]);
            alphaAnd &= src[1];
        }
        break;
    default:
        // Reached for AUTO, with dst left unwritten; initWithData therefore resolves AUTO before
        // converting.
        return false;
    }
    return alphaAnd == 0xFF;
}

// The pixels of `data` in a new premultiplied image, or converted into
// `reuse` (kept with alpha); an opaque picture is stored without alpha so that
// pixman copies it instead of blending it. Touches nothing shared: safe on any
// thread. Null when out of memory.
pixman_image_t* convert(const void* data, Texture2D::PixelFormat format, int w, int h, pixman_image_t* reuse,
                        bool& opaque) {
    // The extra reference on a reused image matters: replaceImage releases the texture's old
    // image, which here is the same object, and this reference keeps it alive.
    pixman_image_t* img = reuse ? pixman_image_ref(reuse) : pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
    if (!img) return nullptr;
    auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(img));
    int stride = pixman_image_get_stride(img);
    // Source rows are packed without padding, whereas the destination follows pixman's own stride
    // in bytes.
    const size_t rowBytes = static_cast<size_t>(w) * (Texture2D::bitsPerPixel(format) / 8);
    const auto* src = static_cast<const uint8_t*>(data);
    opaque = true;
    // The &= must not become a short-circuiting &&, or the rows after the first translucent one
    // would not be converted.
    for (int y = 0; y < h; ++y)
        opaque &= convertRow(format, src + rowBytes * y, reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(stride) * y),
                             w);
    // The reused image keeps its alpha format, so it may not be reported as opaque even when all
    // its new pixels are. In return, the next upload of the same size can reuse it again.
    if (reuse) opaque = false;
    if (opaque) {
        pixman_image_t* x = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, reinterpret_cast<uint32_t*>(bits), stride);
        if (x) {
            // The x8 image borrows the pixels; keep the owner alive with it.
            pixman_image_set_destroy_function(
                x, [](pixman_image_t*, void* owner) { pixman_image_unref(static_cast<pixman_image_t*>(owner)); }, img);
            // The returned image now stands for both: releasing it releases the owner of the
            // pixels. If the second image could not be made, the one with alpha is returned, its
            // alphas all 255.
            img = x;
        }
    }
    return img;
}

} // namespace

// Registers the object under its name from construction on, before it has any pixels.
Texture2D::Texture2D() : name_(nextTextureName()) { textureNames()[name_] = this; }

HalfShiftedCopies* Texture2D::halfShiftedCopies() const {
    // pixels() may run a pending arrival, which raises version_, so it has to come before the
    // version comparison below.
    if (renderTarget_ || drawnInto_ || !pixels()) return nullptr;
    if (!halfCopies_) {
        halfCopies_ = std::make_unique<HalfShiftedCopies>();
    } else if (halfCopiesVersion_ != version_) {
        // Only the contents are dropped; the object stays for the new pixels.
        halfCopies_->clear();
    }
    halfCopiesVersion_ = version_;
    return halfCopies_.get();
}

// Removing the name first makes forName return null from here on. A pending callback is discarded
// without being run.
Texture2D::~Texture2D() {
    textureNames().erase(name_);
    if (image_) pixman_image_unref(image_);
}

Texture2D* Texture2D::forName(unsigned name) {
    auto it = textureNames().find(name);
    return it == textureNames().end() ? nullptr : it->second;
}

// DEFAULT has the same value as RGBA8888 and prints as that; "?" is left for values outside the
// enumeration.
const char* Texture2D::formatName(PixelFormat format) {
    switch (format) {
    case PixelFormat::AUTO: return "AUTO";
    case PixelFormat::RGBA8888: return "RGBA8888";
    case PixelFormat::RGB888: return "RGB888";
    case PixelFormat::RGB565: return "RGB565";
    case PixelFormat::A8: return "A8";
    case PixelFormat::RGBA4444: return "RGBA4444";
    case PixelFormat::RGB5A1: return "RGB5A1";
    case PixelFormat::I8: return "I8";
    case PixelFormat::AI88: return "AI88";
    }
    return "?";
}

// Reads the fields directly, so describing a pending texture does not make its pixels arrive.
std::string Texture2D::getDescription() const {
    char line[160];
    std::snprintf(line, sizeof line, "Texture2D %u: %d x %d pixels, %s, content %g x %g", name_, pixelsWide_,
                  pixelsHigh_, formatName(format_), static_cast<double>(contentSize_.width),
                  static_cast<double>(contentSize_.height));
    return line;
}

int Texture2D::bitsPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGBA8888: return 32;
    case PixelFormat::RGB888: return 24;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
    case PixelFormat::AI88: return 16;
    case PixelFormat::A8:
    case PixelFormat::I8: return 8;
    case PixelFormat::AUTO: return 0;
    }
    return 0;
}

// Takes over the caller's reference to image and gives up the one to the old image. Clearing
// arrive_ keeps a late callback from overwriting the new pixels, and clearing renderTarget_ means
// initAsRenderTarget has to set it afterwards.
void Texture2D::replaceImage(pixman_image* image, PixelFormat format, int w, int h, const Size& contentSize,
                             bool opaque) {
    if (image_) pixman_image_unref(image_);
    arrive_ = nullptr;
    image_ = image;
    format_ = format;
    pixelsWide_ = w;
    pixelsHigh_ = h;
    contentSize_ = contentSize;
    opaque_ = opaque;
    renderTarget_ = false;
    ++version_;
}

bool Texture2D::initWithData(const void* data, size_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                             const Size& contentSize) {
    // AUTO has 0 bits per pixel, which would make the length check below pass for a buffer of any
    // size.
    if (format == PixelFormat::AUTO) format = PixelFormat::DEFAULT;
    int bpp = bitsPerPixel(format) / 8;
    if (!data) {
        log("Texture2D: no pixel data");
        return false;
    }
    // Checked before any size arithmetic: a negative width cast to size_t would be enormous, and
    // the limit bounds the products that follow.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > kMaxSize || pixelsHigh > kMaxSize) {
        log("Texture2D: refused texture of %d x %d", pixelsWide, pixelsHigh);
        return false;
    }
    size_t rowBytes = static_cast<size_t>(pixelsWide) * bpp;
    // A longer buffer is accepted and its tail ignored. Example: 3 x 2 pixels of RGB565 need 6 * 2
    // = 12 bytes.
    if (dataLen < rowBytes * pixelsHigh) {
        log("Texture2D: %zu bytes are too few for %d x %d pixels", dataLen, pixelsWide, pixelsHigh);
        return false;
    }
    // A re-upload of the same size into pixels with alpha converts in place
    // (a painted canvas is uploaded on every stroke), keeping the alpha.
    arrive_ = nullptr;
    // An image stored without alpha is not reused, since new pixels with alpha would lose it
    // there; it gets a fresh image instead.
    bool reuse = image_ && pixelsWide == pixelsWide_ && pixelsHigh == pixelsHigh_ &&
                 pixman_image_get_format(image_) == PIXMAN_a8r8g8b8;
    bool opaque = false;
    pixman_image_t* img = convert(data, format, pixelsWide, pixelsHigh, reuse ? image_ : nullptr, opaque);
    if (!img) {
        log("Texture2D: out of memory for %d x %d", pixelsWide, pixelsHigh);
        return false;
    }
    replaceImage(img, format, pixelsWide, pixelsHigh, contentSize, opaque);
    return true;
}

Texture2D::PreparedPixels Texture2D::PreparedPixels::fromRGBA(std::unique_ptr<uint8_t[]> rgba, int width,
                                                              int height) {
    PreparedPixels p;
    // The buffer's length can't be checked here: it must hold width * height * 4 bytes. On refusal
    // the result is empty and the unique_ptr frees the buffer.
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) return p;
    // Each pixel is read before its own four bytes are written: converted in place.
    auto* bits = reinterpret_cast<uint32_t*>(rgba.get());
    const size_t w = static_cast<size_t>(width);
    bool opaque = true;
    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        opaque &= convertRow(PixelFormat::RGBA8888, rgba.get() + y * w * 4, bits + y * w, width);
    // pixman uses the given buffer directly, with a stride of width * 4 bytes and no copy. The
    // rows are already converted, so the format can be chosen by the opacity found.
    pixman_image_t* img =
        pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width, height, bits, width * 4);
    if (!img) return p;
    // Ownership passes to the image only once it exists; if creating it failed, rgba still frees
    // the buffer. delete[] matches the array form of the unique_ptr.
    pixman_image_set_destroy_function(
        img, [](pixman_image_t*, void* pixels) { delete[] static_cast<uint8_t*>(pixels); }, rgba.release());
    p.image_ = img;
    p.opaque_ = opaque;
    p.width_ = width;
    p.height_ = height;
    return p;
}

Texture2D::PreparedPixels::PreparedPixels(PreparedPixels&& o) noexcept
    : image_(o.image_), width_(o.width_), height_(o.height_), opaque_(o.opaque_) {
    o.image_ = nullptr;
}

Texture2D::PreparedPixels& Texture2D::PreparedPixels::operator=(PreparedPixels&& o) noexcept {
    // The swap hands the old image to o, whose destructor releases it. The sizes left in o are
    // stale, but they count only along with an image.
    std::swap(image_, o.image_);
    width_ = o.width_;
    height_ = o.height_;
    opaque_ = o.opaque_;
    return *this;
}

Texture2D::PreparedPixels::~PreparedPixels() {
    if (image_) pixman_image_unref(image_);
}

// Sizes and format are answered from these fields until the pixels arrive, so they should match
// what the callback will deliver; adopt overwrites them with the real ones.
void Texture2D::initPending(int pixelsWide, int pixelsHigh, std::function<void(Texture2D&)> arrive) {
    if (image_) pixman_image_unref(image_);
    image_ = nullptr;
    format_ = PixelFormat::RGBA8888;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    contentSize_ = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    opaque_ = false;
    arrive_ = std::move(arrive);
}

void Texture2D::arrive() {
    // Taken out first: the function gives the pixels through adopt or an init
    // function, and runs once whatever it does.
    std::function<void(Texture2D&)> fn = std::move(arrive_);
    // A moved-from std::function may still hold its target, so it is cleared explicitly; otherwise
    // a call to pixels() inside fn could start the arrival again. If fn gives no pixels, the
    // texture stays without an image and later calls return null.
    arrive_ = nullptr;
    fn(*this);
}

void Texture2D::adopt(PreparedPixels&& p) {
    arrive_ = nullptr;
    // Empty prepared pixels, as from a refused fromRGBA, drop the pending callback and leave the
    // rest as it was.
    if (!p.image_) return;
    replaceImage(p.image_, PixelFormat::RGBA8888, p.width_, p.height_,
                 Size(static_cast<float>(p.width_), static_cast<float>(p.height_)), p.opaque_);
    // The texture holds the reference now; without this the destructor of p would release it a
    // second time.
    p.image_ = nullptr;
}

// Computes the length the sizes imply, so the length check can't catch a short buffer and the
// caller answers for it. Sizes of zero or less give length 0 and are refused by the other
// overload.
bool Texture2D::initWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                             const Size& contentSize) {
    if (format == PixelFormat::AUTO) format = PixelFormat::DEFAULT;
    size_t len = static_cast<size_t>(pixelsWide > 0 ? pixelsWide : 0) * (pixelsHigh > 0 ? pixelsHigh : 0) *
                 (bitsPerPixel(format) / 8);
    return initWithData(data, len, format, pixelsWide, pixelsHigh, contentSize);
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->getData()) {
        log("Texture2D: no picture to make a texture of");
        return false;
    }
    return initWithData(image->getData(), image->getDataLen(), PixelFormat::RGBA8888, image->getWidth(),
                        image->getHeight(), Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())));
}

// Divides by the alpha with rounding: stored 50 under alpha 100 gives (12750 + 50) / 100 = 128,
// and mul255(128, 100) is 50 again. The clamp covers stored colour above its alpha, which a colour
// mask can leave in a render target: 200 under 100 would be 510. At alpha 0 the colour is gone and
// reads 0.
uint8_t Texture2D::straightChannel(uint32_t stored, uint32_t alpha) {
    if (alpha >= 255) return static_cast<uint8_t>(std::min(255u, stored));
    if (alpha == 0) return 0;
    return static_cast<uint8_t>(std::min(255u, (stored * 255 + alpha / 2) / alpha));
}

std::vector<uint8_t> Texture2D::readPixels(bool reverseRows) const {
    std::vector<uint8_t> out;
    // Runs a pending arrival first, because that can change the sizes read next. Without pixels
    // the result is an empty vector.
    if (!pixels()) return out;
    int w = pixelsWide_, h = pixelsHigh_;
    out.resize(static_cast<size_t>(w) * h * 4);
    const uint32_t* bits = pixman_image_get_data(image_);
    int stride = pixman_image_get_stride(image_) / 4;
    // In the format without alpha the top byte carries no meaning, so such pixels read as alpha
    // 255.
    bool alpha = PIXMAN_FORMAT_A(pixman_image_get_format(image_)) > 0;
    for (int y = 0; y < h; ++y) {
        // Reversed, output row 0 comes from stored row h - 1; the stride is counted in 32-bit
        // words here.
        const uint32_t* row = bits + static_cast<ptrdiff_t>(reverseRows ? h - 1 - y : y) * stride;
        uint8_t* o = out.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, o += 4) {
            uint32_t p = row[x];
            uint32_t a = alpha ? p >> 24 : 255;
            uint32_t c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            for (int k = 0; k < 3; ++k) o[k] = straightChannel(c[k], a);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

bool Texture2D::initAsRenderTarget(int pixelsWide, int pixelsHigh, PixelFormat format) {
    // Any format other than RGB888 becomes RGBA8888, so a target's format is one of these two.
    if (format != PixelFormat::RGB888) format = PixelFormat::RGBA8888;
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > kMaxSize || pixelsHigh > kMaxSize) {
        log("Texture2D: refused render target of %d x %d", pixelsWide, pixelsHigh);
        return false;
    }
    pixman_format_code_t pf = format == PixelFormat::RGB888 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
    // Given no buffer, pixman allocates one and clears it to zero, so a new target with alpha
    // starts transparent.
    pixman_image_t* img = pixman_image_create_bits(pf, pixelsWide, pixelsHigh, nullptr, 0);
    if (!img) {
        log("Texture2D: out of memory for %d x %d", pixelsWide, pixelsHigh);
        return false;
    }
    replaceImage(img, format, pixelsWide, pixelsHigh,
                 Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)), format == PixelFormat::RGB888);
    // Has to follow replaceImage, which resets the flag.
    renderTarget_ = true;
    return true;
}

} // namespace platform
