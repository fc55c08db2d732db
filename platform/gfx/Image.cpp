/*
 * Fills a picture with straight RGBA pixels from a declared in-memory picture, a file, encoded
 * bytes or raw pixels, and writes it back out as PNG. Each successful load ends in `adopt`, the
 * one place that installs a buffer with its size, alpha flag and format, so a failed load leaves
 * the previous picture as it was. Declared pictures sit in one map shared by the whole program,
 * and loading one goes through the same checks and copy as raw pixels.
 */
#include "platform/gfx/Image.h"

#include <cstring>
#include <map>
#include <new>

#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/ImageCodec.h"

namespace platform {

namespace {

// Width, height and byte count are stored as given; whether they agree is checked when the picture
// is loaded.
struct DeclaredImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The map is built on first call, so it is ready even for code that runs during static
// initialisation.
std::map<std::string, DeclaredImage>& declared() {
    static std::map<std::string, DeclaredImage> images;
    return images;
}

const ResetHook kForgetDeclared("declared pictures", [] { Image::forgetDeclared(); });

} // namespace

// Takes ownership of the buffer and frees the one held before, so pointers from an earlier
// `getData` dangle afterwards. Returns true so that loaders can end with it.
bool Image::adopt(std::unique_ptr<uint8_t[]> pixels, int w, int h, bool alpha, Format format) {
    data_ = std::move(pixels);
    width_ = w;
    height_ = h;
    hasAlpha_ = alpha;
    format_ = format;
    return true;
}

bool Image::initWithImageFile(const std::string& name) {
    auto it = declared().find(name);
    if (it != declared().end()) {
        const DeclaredImage& d = it->second;
        // A declared picture that is refused here gives false; the file of the same name is not
        // tried.
        return initWithRawData(d.rgba.data(), d.rgba.size(), d.width, d.height);
    }
    std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(name);
    if (bytes.empty()) {
        // The three messages in this function share one key per name, so a name that was logged as
        // missing does not log a decode error later.
        logOnce("image:" + name, "Image: missing picture \"%s\"", name.c_str());
        return false;
    }
    ImageCodec::Decoded d;
    std::string error;
    bool ok = false;
    Format format = Format::UNKNOWN;
    if (ImageCodec::isPng(bytes.data(), bytes.size())) {
        format = Format::PNG;
        ok = ImageCodec::decodePng(bytes.data(), bytes.size(), kMaxDimension, d, error);
    } else if (ImageCodec::isJpeg(bytes.data(), bytes.size())) {
        format = Format::JPG;
        ok = ImageCodec::decodeJpeg(bytes.data(), bytes.size(), kMaxDimension, d, error);
    } else {
        error = "neither PNG nor JPEG";
    }
    if (!ok) {
        logOnce("image:" + name, "Image: cannot read picture \"%s\": %s", name.c_str(), error.c_str());
        return false;
    }
    if (!d.note.empty()) logOnce("image:" + name, "Image: picture \"%s\": %s", name.c_str(), d.note.c_str());
    return adopt(std::move(d.rgba), d.width, d.height, d.hasAlpha, format);
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    ImageCodec::Decoded d;
    std::string error;
    bool ok = false;
    Format format = Format::UNKNOWN;
    if (ImageCodec::isPng(data, length)) {
        format = Format::PNG;
        ok = ImageCodec::decodePng(data, length, kMaxDimension, d, error);
    } else if (ImageCodec::isJpeg(data, length)) {
        format = Format::JPG;
        ok = ImageCodec::decodeJpeg(data, length, kMaxDimension, d, error);
    } else {
        error = "neither PNG nor JPEG";
    }
    if (!ok) {
        log("Image: cannot read picture data: %s", error.c_str());
        return false;
    }
    if (!d.note.empty()) log("Image: picture data: %s", d.note.c_str());
    return adopt(std::move(d.rgba), d.width, d.height, d.hasAlpha, format);
}

bool Image::initWithRawData(const uint8_t* rgba, size_t length, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        length < static_cast<size_t>(width) * height * 4) {
        log("Image: refused raw picture of %d x %d from %zu bytes", width, height, length);
        return false;
    }
    // Widening before multiplying keeps the product in `size_t`: 8192 x 8192 x 4 is 268435456
    // bytes.
    size_t bytes = static_cast<size_t>(width) * height * 4;
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[bytes]);
    if (!copy) return false;
    std::memcpy(copy.get(), rgba, bytes);
    bool alpha = false;
    // Alpha is every fourth byte from index 3; the scan stops at the first one below 255, so a
    // fully opaque picture counts as having no alpha.
    for (size_t i = 3; i < bytes && !alpha; i += 4) alpha = rgba[i] != 255;
    return adopt(std::move(copy), width, height, alpha, Format::RAW);
}

// The alpha flag and format keep their old values; just the size and the buffer are cleared.
uint8_t* Image::releaseData() {
    width_ = height_ = 0;
    return data_.release();
}

std::vector<uint8_t> Image::encodePNG(bool withAlpha) const {
    std::vector<uint8_t> out;
    std::string error;
    if (!ImageCodec::encodePng(data_.get(), width_, height_, withAlpha, out, error))
        log("Image: cannot encode PNG: %s", error.c_str());
    return out;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    std::vector<uint8_t> png = encodePNG(!isToRGB);
    // An empty result is the failure signal, so no file is written for it.
    if (png.empty()) return false;
    if (!FileUtils::instance().writeDataToFile(png, path)) {
        log("Image: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

void Image::declare(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    DeclaredImage d;
    d.width = width;
    d.height = height;
    d.rgba = std::move(rgba);
    // A second declaration under the same name replaces the first; images already loaded keep
    // their own copy.
    declared()[name] = std::move(d);
}

void Image::declareSolid(const std::string& name, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                         uint8_t a) {
    // A negative side counts as 0 and gives no pixels, while 2 x 3 gives 24 bytes. The size is
    // still declared as passed, so loading a picture with a zero or negative side is refused.
    std::vector<uint8_t> px(static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    declare(name, width, height, std::move(px));
}

bool Image::isDeclared(const std::string& name) { return declared().count(name) != 0; }

void Image::forgetDeclared() { declared().clear(); }

} // namespace platform
