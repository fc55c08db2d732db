#pragma once
// A decoded picture: straight (not premultiplied) RGBA, 8 bits a channel, row 0
// at the top. Decodes PNG and JPEG, encodes PNG.
//
// Bad input never gets past the decoders: a truncated, corrupt or oversized
// file (more than kMaxDimension pixels a side) is refused with a log line, and
// the decoders never read beyond the bytes they are given.
//
// What a decoded picture holds:
// - PNG of every colour type, depth and interlacing. 16-bit samples are
//   scaled to 8 bits with rounding (v * 255 / 65535 to the nearest), not cut
//   to their high byte; 1, 2 and 4-bit grey is scaled to the full range.
//   Transparency chunks give alpha. A palette index past the palette's end
//   shows opaque black, and the picture gets one log line saying so.
// - JPEG of grey or three components, baseline or progressive, any
//   subsampling, as opaque RGBA; every picture inside the size limit decodes
//   (the decoder's memory cap follows the picture's size). Arithmetic-coded
//   files are refused: a truncated one cannot be told from a whole one.
//
// Tests can declare pictures in memory under a file name; initWithImageFile
// finds a declared picture before it looks for a file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class Image : public Ref {
public:
    enum class Format { UNKNOWN, PNG, JPG, RAW };
    static constexpr int kMaxDimension = 8192;

    Image() = default;
    ~Image() override = default;

    // A declared picture of that name, else the resource file. A missing or
    // bad file is logged once per name and gives false.
    bool initWithImageFile(const std::string& name);
    // PNG or JPEG bytes. A bad picture is logged and gives false.
    bool initWithImageData(const uint8_t* data, size_t length);
    // Straight RGBA pixels, rows from the top; length must be at least w*h*4.
    bool initWithRawData(const uint8_t* rgba, size_t length, int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // width * height * 4 bytes of straight RGBA.
    const uint8_t* getData() const { return data_.get(); }
    uint8_t* getData() { return data_.get(); }
    size_t getDataLen() const { return static_cast<size_t>(width_) * height_ * 4; }
    // Whether the source had an alpha channel (PNG with alpha or transparency).
    bool hasAlpha() const { return hasAlpha_; }
    Format getFileType() const { return format_; }
    bool isPremultipliedAlpha() const { return false; }

    // Hands the pixel buffer to the caller, who frees it with delete[]; the
    // image is empty afterwards.
    uint8_t* releaseData();

    // Writes a PNG file (RGBA, or RGB when isToRGB). False with a log line if
    // the image is empty or the file cannot be written.
    bool saveToFile(const std::string& path, bool isToRGB = false) const;
    // The PNG bytes; empty on failure.
    std::vector<uint8_t> encodePNG(bool withAlpha = true) const;

    // --- pictures declared in memory (tests) -----------------------------------
    // A picture of width x height straight RGBA pixels (rows from the top)
    // found under `name` by initWithImageFile and so by the texture cache.
    static void declare(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
    // A picture of one colour.
    static void declareSolid(const std::string& name, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                             uint8_t a);
    static bool isDeclared(const std::string& name);
    static void forgetDeclared();

private:
    bool adopt(std::unique_ptr<uint8_t[]> pixels, int w, int h, bool alpha, Format format);

    std::unique_ptr<uint8_t[]> data_;
    int width_ = 0, height_ = 0;
    bool hasAlpha_ = false;
    Format format_ = Format::UNKNOWN;
};

} // namespace platform
