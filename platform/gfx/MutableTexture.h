#pragma once
// A texture whose pixels are read and written one at a time on the CPU: it
// keeps the buffer it was made from, and `apply` uploads the whole buffer
// through the renderer's GL-shaped upload (bind the texture's name, specify
// its image). Writes change only the buffer: what is drawn changes at the
// next `apply`.
//
// Pixel layout: row y starts y * pixelsWide pixels into the buffer (rows from
// the top, as the base texture takes them), pixel x x pixels further. Colours
// in and out are straight RGBA bytes. Five formats are read, written and
// uploaded:
//   RGBA8888  bytes r, g, b, a
//   RGB565    word r 15-11, g 10-5, b 4-0        (reads alpha 255)
//   A8        byte a                             (reads white with that alpha)
//   RGBA4444  word r 15-12, g 11-8, b 7-4, a 3-0 (nibbles read back as n * 17)
//   RGB5A1    word r 15-11, g 10-6, b 5-1, a 0   (alpha reads 255 or 0)
// The 5- and 6-bit fields read back in the top bits of the byte, low bits 0.
// Any other format (RGB888, I8, AI88) is inert: the base texture takes and
// draws it, but every read gives transparent black, every write fails, and
// `apply` uploads nothing and raises the debug assertion.
//
// A pixel (x, y) exists when 0 <= x < content width and 0 <= y < content
// height (points are truncated toward zero after that test, so x = -0.5 is
// outside), and also x < pixels wide and y < pixels high: a content size
// larger than the buffer never reads or writes past it.
//
// Ownership: initWithData takes the buffer (allocated with new[]) and frees
// it with delete[] when the texture goes. Frame-loop thread only.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/gfx/Texture2D.h"

namespace platform {

class MutableTexture : public Texture2D {
public:
    MutableTexture() = default;
    ~MutableTexture() override;

    // Initialises the base texture from the buffer (uploaded once). On
    // success takes the buffer without copying it; on failure returns false,
    // keeps nothing and leaves the buffer to the caller.
    bool initWithData(uint8_t* data, PixelFormat format, int pixelsWide, int pixelsHigh, const Size& contentSize);

    // Transparent black outside the pixels, without pixel data, or for an
    // inert format.
    Color4B pixelAt(const Vec2& point) const;
    // False, with nothing written, where pixelAt gives transparent black for
    // want of a pixel; sets the dirty flag otherwise.
    bool setPixelAt(const Vec2& point, const Color4B& color);
    // The same for a whole pixel position (a painter's loops).
    Color4B pixelAt(int x, int y) const;
    bool setPixelAt(int x, int y, const Color4B& color);
    // setPixelAt for count pixels of row y from column x on, one colour each
    // (a painted run); what lies outside is dropped. Returns how many were written.
    int setPixelsInRow(int x, int y, const Color4B* colors, int count);
    // Every pixel of the content area, row by row from y = 0; no upload.
    void fill(const Color4B& color);
    // Every content pixel p takes the source's pixelAt(p) at p + offset;
    // what falls outside is dropped; no upload.
    void copy(const MutableTexture* source, const Vec2& offset);
    // A new texture the caller owns (one reference, not autoreleased) or null:
    // a MutableTexture with its own copy of the pixels (mutable), else a plain
    // texture of the same pixels.
    Texture2D* copyMutable(bool isMutable) const;
    MutableTexture* copy() const;
    // Uploads the whole buffer and clears the dirty flag.
    void apply();
    // Disabled: raises the debug assertion.
    void restore();

    uint8_t* getTexData() const { return data_; }
    // Replaces the buffer without freeing the one held: the caller has it
    // (from getTexData) and frees it. The new buffer is the texture's.
    void setTexData(uint8_t* data) { data_ = data; }
    // A new[] copy of length bytes.
    static uint8_t* keepData(const void* data, size_t length);
    void releaseData(void* data) { (void)data; }
    void Reset_Size() {}
    void Reset_PixelFormat();

    bool isDirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }
    unsigned getBytesPerPixel() const { return bytesPerPixel_; }

    // Bytes per pixel the texture reads and writes in; 0 for an inert format.
    static unsigned bytesPerPixelOf(PixelFormat format);

private:
    // The pixel's first byte, or null when there is none there.
    uint8_t* pixelPointer(int x, int y) const;

    uint8_t* data_ = nullptr;
    Size size_;
    // Whole columns and rows that are both content and buffer.
    int limitX_ = 0, limitY_ = 0;
    PixelFormat pixelFormat_ = PixelFormat::AUTO;
    unsigned bytesPerPixel_ = 0;
    bool dirty_ = false;
};

// Single pixels are read and written in the painter's innermost loops, so
// they are decoded and encoded here, inline.

inline uint8_t* MutableTexture::pixelPointer(int x, int y) const {
    if (!data_ || x < 0 || y < 0 || x >= limitX_ || y >= limitY_) return nullptr;
    return data_ + (static_cast<size_t>(y) * getPixelsWide() + x) * bytesPerPixel_;
}

inline Color4B MutableTexture::pixelAt(const Vec2& point) const {
    // Written so that NaN is outside too; truncated only once inside.
    if (!(point.x >= 0 && point.y >= 0 && point.x < size_.width && point.y < size_.height)) return Color4B(0, 0, 0, 0);
    return pixelAt(static_cast<int>(point.x), static_cast<int>(point.y));
}

inline bool MutableTexture::setPixelAt(const Vec2& point, const Color4B& color) {
    if (!(point.x >= 0 && point.y >= 0 && point.x < size_.width && point.y < size_.height)) return false;
    return setPixelAt(static_cast<int>(point.x), static_cast<int>(point.y), color);
}

inline Color4B MutableTexture::pixelAt(int x, int y) const {
    const uint8_t* p = pixelPointer(x, y);
    if (!p) return Color4B(0, 0, 0, 0);
    auto word = [p] {
        uint16_t w;
        std::memcpy(&w, p, 2);
        return w;
    };
    switch (pixelFormat_) {
    case PixelFormat::RGBA8888: return Color4B(p[0], p[1], p[2], p[3]);
    case PixelFormat::RGB565: {
        uint16_t w = word();
        return Color4B(static_cast<uint8_t>((w >> 8) & 0xF8), static_cast<uint8_t>((w >> 3) & 0xFC),
                       static_cast<uint8_t>((w << 3) & 0xFF), 255);
    }
    case PixelFormat::A8: return Color4B(255, 255, 255, p[0]);
    case PixelFormat::RGBA4444: {
        uint16_t w = word();
        return Color4B(static_cast<uint8_t>(((w >> 12) & 15) * 17), static_cast<uint8_t>(((w >> 8) & 15) * 17),
                       static_cast<uint8_t>(((w >> 4) & 15) * 17), static_cast<uint8_t>((w & 15) * 17));
    }
    case PixelFormat::RGB5A1: {
        uint16_t w = word();
        return Color4B(static_cast<uint8_t>((w >> 8) & 0xF8), static_cast<uint8_t>((w >> 3) & 0xF8),
                       static_cast<uint8_t>((w << 2) & 0xF8), (w & 1) ? 255 : 0);
    }
    default: return Color4B(0, 0, 0, 0);
    }
}

inline bool MutableTexture::setPixelAt(int x, int y, const Color4B& c) {
    uint8_t* p = pixelPointer(x, y);
    if (!p) return false;
    auto put = [p](unsigned w) {
        uint16_t v = static_cast<uint16_t>(w);
        std::memcpy(p, &v, 2);
    };
    switch (pixelFormat_) {
    case PixelFormat::RGBA8888:
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
        break;
    case PixelFormat::RGB565: put((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)); break;
    case PixelFormat::A8: p[0] = c.a; break;
    case PixelFormat::RGBA4444: put((c.r >> 4) << 12 | (c.g >> 4) << 8 | (c.b >> 4) << 4 | (c.a >> 4)); break;
    case PixelFormat::RGB5A1: put((c.r >> 3) << 11 | (c.g >> 3) << 6 | (c.b >> 3) << 1 | (c.a != 0 ? 1 : 0)); break;
    default: return false;
    }
    dirty_ = true;
    return true;
}

} // namespace platform
