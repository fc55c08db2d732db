#include "platform/gfx/MutableTexture.h"

#include <cstring>

#include "platform/core/Assert.h"
#include "platform/gfx/Renderer.h"

namespace platform {

namespace {

inline uint16_t readWord(const uint8_t* p) {
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

inline void writeWord(uint8_t* p, uint16_t w) { std::memcpy(p, &w, 2); }

} // namespace

MutableTexture::~MutableTexture() { delete[] data_; }

unsigned MutableTexture::bytesPerPixelOf(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGBA8888: return 4;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1: return 2;
    case PixelFormat::A8: return 1;
    default: return 0;
    }
}

bool MutableTexture::initWithData(uint8_t* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                                  const Size& contentSize) {
    if (!Texture2D::initWithData(data, format, pixelsWide, pixelsHigh, contentSize)) return false;
    if (unsigned bpp = bytesPerPixelOf(format)) bytesPerPixel_ = bpp;
    if (data_ != data) delete[] data_;
    data_ = data;
    size_ = contentSize;
    pixelFormat_ = format;
    return true;
}

void MutableTexture::Reset_PixelFormat() {
    if (unsigned bpp = bytesPerPixelOf(pixelFormat_)) bytesPerPixel_ = bpp;
}

uint8_t* MutableTexture::pixelPointer(const Vec2& point) const {
    if (!data_ || bytesPerPixelOf(pixelFormat_) == 0) return nullptr;
    // Written so that NaN is outside too.
    if (!(point.x >= 0 && point.y >= 0 && point.x < size_.width && point.y < size_.height)) return nullptr;
    int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    if (x >= getPixelsWide() || y >= getPixelsHigh()) return nullptr;
    return data_ + (static_cast<size_t>(y) * getPixelsWide() + x) * bytesPerPixel_;
}

Color4B MutableTexture::pixelAt(const Vec2& point) const {
    const uint8_t* p = pixelPointer(point);
    if (!p) return Color4B(0, 0, 0, 0);
    switch (pixelFormat_) {
    case PixelFormat::RGBA8888: return Color4B(p[0], p[1], p[2], p[3]);
    case PixelFormat::RGB565: {
        uint16_t w = readWord(p);
        return Color4B(static_cast<uint8_t>((w >> 8) & 0xF8), static_cast<uint8_t>((w >> 3) & 0xFC),
                       static_cast<uint8_t>((w << 3) & 0xFF), 255);
    }
    case PixelFormat::A8: return Color4B(255, 255, 255, p[0]);
    case PixelFormat::RGBA4444: {
        uint16_t w = readWord(p);
        return Color4B(static_cast<uint8_t>(((w >> 12) & 15) * 17), static_cast<uint8_t>(((w >> 8) & 15) * 17),
                       static_cast<uint8_t>(((w >> 4) & 15) * 17), static_cast<uint8_t>((w & 15) * 17));
    }
    case PixelFormat::RGB5A1: {
        uint16_t w = readWord(p);
        return Color4B(static_cast<uint8_t>((w >> 8) & 0xF8), static_cast<uint8_t>((w >> 3) & 0xF8),
                       static_cast<uint8_t>((w << 2) & 0xF8), (w & 1) ? 255 : 0);
    }
    default: return Color4B(0, 0, 0, 0);
    }
}

bool MutableTexture::setPixelAt(const Vec2& point, const Color4B& c) {
    uint8_t* p = pixelPointer(point);
    if (!p) return false;
    switch (pixelFormat_) {
    case PixelFormat::RGBA8888:
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
        break;
    case PixelFormat::RGB565:
        writeWord(p, static_cast<uint16_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)));
        break;
    case PixelFormat::A8: p[0] = c.a; break;
    case PixelFormat::RGBA4444:
        writeWord(p, static_cast<uint16_t>((c.r >> 4) << 12 | (c.g >> 4) << 8 | (c.b >> 4) << 4 | (c.a >> 4)));
        break;
    case PixelFormat::RGB5A1:
        writeWord(p, static_cast<uint16_t>((c.r >> 3) << 11 | (c.g >> 3) << 6 | (c.b >> 3) << 1 | (c.a != 0 ? 1 : 0)));
        break;
    default: return false;
    }
    dirty_ = true;
    return true;
}

void MutableTexture::fill(const Color4B& color) {
    for (int y = 0; y < size_.height; ++y)
        for (int x = 0; x < size_.width; ++x) setPixelAt(Vec2(static_cast<float>(x), static_cast<float>(y)), color);
}

void MutableTexture::copy(const MutableTexture* source, const Vec2& offset) {
    if (!source) return;
    for (int y = 0; y < size_.height; ++y) {
        for (int x = 0; x < size_.width; ++x) {
            Vec2 p(static_cast<float>(x), static_cast<float>(y));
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
