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
    // The pixel's first byte, or null when there is none at the point.
    uint8_t* pixelPointer(const Vec2& point) const;

    uint8_t* data_ = nullptr;
    Size size_;
    PixelFormat pixelFormat_ = PixelFormat::AUTO;
    unsigned bytesPerPixel_ = 0;
    bool dirty_ = false;
};

} // namespace platform
