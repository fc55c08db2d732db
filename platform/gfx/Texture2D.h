#pragma once
// A picture the renderer can draw: pixels held on the CPU as premultiplied
// 32-bit ARGB in a pixman image, whatever format they were handed over in.
//
// Pixel data handed to initWithData is straight (not premultiplied) colour in
// one of the game's formats; 16-bit formats are one word per pixel in the
// machine's byte order. Rows run from the top of the picture down, row y
// starting y * pixelsWide pixels into the buffer. Calling initWithData again
// replaces the pixels (the renderer's texImage2D re-uploads this way).
//
// The content size may be smaller than the pixel size; sprites made from the
// texture show its content rectangle (the top-left content size of pixels).
//
// Pixels that arrive later: a texture can be made with its size only
// (initPending) and a function that gives it its pixels; that function runs,
// on the frame thread, the first time anything needs the pixels (drawing,
// reading them back, asking whether they are opaque), so that a picture can
// decode elsewhere meanwhile (the texture cache's loading). Everything that
// hands out or reads pixels calls it first; the sizes are known at once.
// PreparedPixels are pixels converted to the texture's storage on any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

union pixman_image;

namespace platform {

class HalfShiftedCopies;
class Image;

class Texture2D : public Ref {
public:
    enum class PixelFormat {
        AUTO,
        RGBA8888,  // bytes r, g, b, a
        RGB888,    // bytes r, g, b
        RGB565,    // word: r 15-11, g 10-5, b 4-0
        A8,        // byte: alpha (drawn as white with that alpha)
        RGBA4444,  // word: r 15-12, g 11-8, b 7-4, a 3-0
        RGB5A1,    // word: r 15-11, g 10-6, b 5-1, a bit 0
        I8,        // byte: intensity (drawn as that grey, opaque)
        AI88,      // bytes: intensity, alpha
        DEFAULT = RGBA8888,
    };
    // Larger textures are refused.
    static constexpr int kMaxSize = 8192;

    Texture2D();
    ~Texture2D() override;

    // False, with a log line and nothing changed, for a null buffer, a size
    // out of range or a buffer shorter than the pixels.
    bool initWithData(const void* data, size_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    bool initWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh, const Size& contentSize);
    bool initWithImage(Image* image);

    // Straight RGBA pixels (rows from the top) converted to a texture's
    // storage: safe on any thread, as it touches no texture. The pixels are
    // converted where they lie and become the storage (a decoded picture is
    // not copied).
    class PreparedPixels {
    public:
        PreparedPixels() = default;
        static PreparedPixels fromRGBA(std::unique_ptr<uint8_t[]> rgba, int width, int height);
        PreparedPixels(PreparedPixels&& o) noexcept;
        PreparedPixels& operator=(PreparedPixels&& o) noexcept;
        ~PreparedPixels();
        explicit operator bool() const { return image_ != nullptr; }

    private:
        friend class Texture2D;
        pixman_image* image_ = nullptr;
        int width_ = 0, height_ = 0;
        bool opaque_ = false;
    };
    // A texture of that size whose pixels `arrive` gives (through adopt or an
    // init function) when they are first needed; until then it has none.
    void initPending(int pixelsWide, int pixelsHigh, std::function<void(Texture2D&)> arrive);
    bool hasPendingPixels() const { return static_cast<bool>(arrive_); }
    // Takes the prepared pixels as the texture's, as RGBA8888 of their size.
    void adopt(PreparedPixels&& pixels);
    // A cleared texture to draw into (render textures): RGBA8888 or RGB888.
    bool initAsRenderTarget(int pixelsWide, int pixelsHigh, PixelFormat format);
    // Made by initAsRenderTarget (and not given pixels since): it holds what
    // was drawn into it, as a GL framebuffer does, which a colour mask may
    // leave with more colour than alpha.
    bool isRenderTarget() const { return renderTarget_; }

    PixelFormat getPixelFormat() const { return format_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    const Size& getContentSize() const { return contentSize_; }
    Size getContentSizeInPixels() const { return contentSize_; }
    // A number unique to this texture for the life of the process.
    unsigned getName() const { return name_; }
    // Textures keep premultiplied colour.
    bool hasPremultipliedAlpha() const { return true; }
    bool hasPixels() const { return pixels() != nullptr; }

    // Bilinear sampling (the default) or nearest-pixel sampling.
    void setAntiAliasTexParameters() { antiAlias_ = true; }
    void setAliasTexParameters() { antiAlias_ = false; }
    bool isAntiAlias() const { return antiAlias_; }

    // Bits of one pixel of the format; 0 for AUTO.
    static int bitsPerPixel(PixelFormat format);
    static const char* formatName(PixelFormat format);
    // One line for logs: name, pixel size, format and content size.
    std::string getDescription() const;
    // The live texture of that name, or null (the GL-shaped upload binds by name).
    static Texture2D* forName(unsigned name);

    // The pixels as straight RGBA, rows in storage order or reversed.
    std::vector<uint8_t> readPixels(bool reverseRows) const;
    // A stored (premultiplied) channel back to straight colour under its
    // alpha, rounded so that premultiplying it again gives the stored value.
    static uint8_t straightChannel(uint32_t stored, uint32_t alpha);

    // --- for the renderer ----------------------------------------------------
    pixman_image* pixmanImage() const { return pixels(); }
    // Every pixel opaque (stored without alpha, which lets pixman copy it).
    bool isOpaque() const {
        pixels();
        return opaque_;
    }
    // Bumped whenever the pixels change through initWithData or drawing.
    uint64_t getVersion() const { return version_; }
    void markChanged() {
        ++version_;
        drawnInto_ = true;
    }
    // The copies of this picture shifted by half a texel (BilinearSpans.h),
    // for a texture whose pixels change only by being replaced (a picture
    // from a file, or made from data); null for a render target or anything
    // drawn into. Cleared whenever the pixels are replaced.
    HalfShiftedCopies* halfShiftedCopies() const;

private:
    // The pixels, once any pending ones have arrived.
    pixman_image* pixels() const {
        if (arrive_) const_cast<Texture2D*>(this)->arrive();
        return image_;
    }
    void arrive();
    void replaceImage(pixman_image* image, PixelFormat format, int w, int h, const Size& contentSize, bool opaque);

    pixman_image* image_ = nullptr;
    PixelFormat format_ = PixelFormat::AUTO;
    int pixelsWide_ = 0, pixelsHigh_ = 0;
    Size contentSize_;
    unsigned name_;
    bool antiAlias_ = true;
    bool opaque_ = false;
    bool renderTarget_ = false;
    uint64_t version_ = 0;
    bool drawnInto_ = false;
    mutable std::unique_ptr<HalfShiftedCopies> halfCopies_;
    mutable uint64_t halfCopiesVersion_ = 0;
    std::function<void(Texture2D&)> arrive_;
};

} // namespace platform
