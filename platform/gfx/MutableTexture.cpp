/*
 * Keeps a texture's pixels in a CPU buffer that can be edited and then sent to the renderer.
 * initWithData sets up the base texture, adopts the buffer and works out the limits that bound
 * later pixel access. Row writes, fills and copies change that buffer and raise the dirty flag,
 * and apply uploads it whole and lowers the flag. Callers therefore initialise first, batch their
 * edits, then apply once.
 */
#include "platform/gfx/MutableTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Assert.h"
#include "platform/gfx/Renderer.h"

namespace platform {

MutableTexture::~MutableTexture() { delete[] data_; }

unsigned MutableTexture::bytesPerPixelOf(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGBA8888: return 4;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1: return 2;
    case PixelFormat::A8: return 1;
    // Zero marks a format whose pixels can't be edited; callers test for it before using the size.
    default: return 0;
    }
}

bool MutableTexture::initWithData(uint8_t* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                                  const Size& contentSize) {
    // The base goes first, so a refusal leaves the old buffer and limits in place and the new
    // buffer with the caller.
    if (!Texture2D::initWithData(data, format, pixelsWide, pixelsHigh, contentSize)) return false;
    if (unsigned bpp = bytesPerPixelOf(format)) bytesPerPixel_ = bpp;
    // Initialising again with the buffer already held must not free it, since it stays in use.
    if (data_ != data) delete[] data_;
    data_ = data;
    size_ = contentSize;
    pixelFormat_ = format;
    // Whole positions x < content width, up to the buffer's own.
    limitX_ = static_cast<int>(std::min<double>(std::ceil(std::max(0.0f, contentSize.width)), pixelsWide));
    // Rounding up keeps a partly covered last row: height 10.5 in a 16-row buffer gives 11, so
    // rows 0 to 10 exist; in an 8-row buffer it gives 8.
    limitY_ = static_cast<int>(std::min<double>(std::ceil(std::max(0.0f, contentSize.height)), pixelsHigh));
    return true;
}

void MutableTexture::Reset_PixelFormat() {
    if (unsigned bpp = bytesPerPixelOf(pixelFormat_)) bytesPerPixel_ = bpp;
}

int MutableTexture::setPixelsInRow(int x, int y, const Color4B* colors, int count) {
    if (!colors || count <= 0 || y < 0 || y >= limitY_) return 0;
    int from = std::max(x, 0), to = std::min(x + count, limitX_);  // [from, to)
    if (from >= to || bytesPerPixelOf(pixelFormat_) == 0) return 0;
    // Skips the colours of clipped columns: x = -2 with count 5 and a limit of 10 writes columns 0
    // to 2 from colors[2] on and returns 3.
    colors += from - x;
    if (pixelFormat_ == PixelFormat::RGBA8888) {
        static_assert(sizeof(Color4B) == 4, "a colour is its four bytes r, g, b, a");
        std::memcpy(pixelPointer(from, y), colors, static_cast<size_t>(to - from) * 4);
        dirty_ = true;
    } else {
        for (int cx = from; cx < to; ++cx) setPixelAt(cx, y, *colors++);
    }
    return to - from;
}

void MutableTexture::fill(const Color4B& color) {
    // Where the content is larger than the buffer, setPixelAt rejects the positions beyond it.
    for (int y = 0; y < size_.height; ++y)
        for (int x = 0; x < size_.width; ++x) setPixelAt(Vec2(static_cast<float>(x), static_cast<float>(y)), color);
}

void MutableTexture::copy(const MutableTexture* source, const Vec2& offset) {
    if (!source) return;
    for (int y = 0; y < size_.height; ++y) {
        for (int x = 0; x < size_.width; ++x) {
            Vec2 p(static_cast<float>(x), static_cast<float>(y));
            // The source's alpha is stored, not blended, and a position the source lacks writes
            // transparent black over what was here. A fractional target is truncated: 3.5 lands on
            // column 3.
            setPixelAt(p + offset, source->pixelAt(p));
        }
    }
}

Texture2D* MutableTexture::copyMutable(bool isMutable) const {
    if (!data_) return nullptr;
    // The buffer's real length, from the format the base texture took: an
    // inert format still has pixels of its size.
    size_t length = static_cast<size_t>(getPixelsWide()) * getPixelsHigh() * (bitsPerPixel(getPixelFormat()) / 8);
    if (isMutable) {
        auto* t = new MutableTexture();
        uint8_t* copied = keepData(data_, length);
        if (!t->initWithData(copied, pixelFormat_, getPixelsWide(), getPixelsHigh(), size_)) {
            // The failed texture never adopted the copy, so it is freed here and the destructor
            // doesn't free it again.
            delete[] copied;
            delete t;
            return nullptr;
        }
        return t;
    }
    auto* t = new Texture2D();
    if (!t->initWithData(data_, length, pixelFormat_, getPixelsWide(), getPixelsHigh(), size_)) {
        delete t;
        return nullptr;
    }
    return t;
}

MutableTexture* MutableTexture::copy() const { return static_cast<MutableTexture*>(copyMutable(true)); }

uint8_t* MutableTexture::keepData(const void* data, size_t length) {
    auto* out = new uint8_t[length];
    // With length 0 data is never read, and the result is still an array to delete[].
    if (length) std::memcpy(out, data, length);
    return out;
}

void MutableTexture::apply() {
    if (!data_) return;
    // The GL format (internal and external) and type of each format uploaded.
    struct Upload {
        PixelFormat format;
        GLTexFormat gl;
        GLTexType type;
    };
    static constexpr Upload kUploads[] = {
        {PixelFormat::RGBA8888, GLTexFormat::RGBA, GLTexType::UNSIGNED_BYTE},
        {PixelFormat::RGB565, GLTexFormat::RGB, GLTexType::UNSIGNED_SHORT_5_6_5},
        {PixelFormat::A8, GLTexFormat::ALPHA, GLTexType::UNSIGNED_BYTE},
        {PixelFormat::RGBA4444, GLTexFormat::RGBA, GLTexType::UNSIGNED_SHORT_4_4_4_4},
        {PixelFormat::RGB5A1, GLTexFormat::RGBA, GLTexType::UNSIGNED_SHORT_5_5_5_1},
    };
    Renderer& r = Renderer::instance();
    // texImage2D works on the bound texture, so the bind has to come before the upload.
    r.bindTexture2D(getName());
    const Upload* upload = nullptr;
    for (const Upload& u : kUploads)
        if (u.format == getPixelFormat()) upload = &u;
    if (upload)
        r.texImage2D(upload->gl, getPixelsWide(), getPixelsHigh(), upload->gl, upload->type, data_);
    else
        DINO_ASSERT(false, "NSInternalInconsistencyException");
    r.bindTexture2D(0);
    dirty_ = false;
}

void MutableTexture::restore() { DINO_ASSERT(false, "MutableTexture: restore has been disabled"); }

} // namespace platform
