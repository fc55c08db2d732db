// The PNG decoder on arbitrary bytes: it must refuse or decode, never read
// outside its input; what it decodes must survive an encode and decode again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/gfx/ImageCodec.h"

using platform::ImageCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs get the signature, so that the fuzzer spends its time on chunks.
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> file;
    if (size < 8 || std::memcmp(data, sig, 8) != 0) file.assign(sig, sig + 8);
    file.insert(file.end(), data, data + size);

    ImageCodec::Decoded d;
    std::string error;
    if (!ImageCodec::decodePng(file.data(), file.size(), platform::Image::kMaxDimension, d, error)) return 0;
    size_t bytes = static_cast<size_t>(d.width) * d.height * 4;
    if (bytes > (1u << 20)) return 0;
    std::vector<uint8_t> png;
    if (!ImageCodec::encodePng(d.rgba.get(), d.width, d.height, true, png, error)) std::abort();
    ImageCodec::Decoded back;
    if (!ImageCodec::decodePng(png.data(), png.size(), platform::Image::kMaxDimension, back, error)) std::abort();
    if (back.width != d.width || back.height != d.height || std::memcmp(back.rgba.get(), d.rgba.get(), bytes) != 0)
        std::abort();
    return 0;
}
