// The JPEG decoder on arbitrary bytes: it must refuse or decode, never read
// outside its input, and decode to opaque pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/gfx/ImageCodec.h"

using platform::ImageCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs get the start-of-image marker, so that the fuzzer spends its time
    // on the segments.
    std::vector<uint8_t> file;
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) file = {0xFF, 0xD8, 0xFF};
    file.insert(file.end(), data, data + size);

    ImageCodec::Decoded d;
    std::string error;
    if (!ImageCodec::decodeJpeg(file.data(), file.size(), platform::Image::kMaxDimension, d, error)) return 0;
    if (d.width <= 0 || d.height <= 0 || !d.rgba) std::abort();
    size_t pixels = static_cast<size_t>(d.width) * d.height;
    for (size_t i = 0; i < pixels; i += 1 + pixels / 64)
        if (d.rgba[i * 4 + 3] != 255) std::abort();
    return 0;
}
