// Feeds arbitrary text to the texture atlas reader and walks what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The view does not copy the input, so it is valid only during this call.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto atlas = platform::skeleton::Atlas::parse(text, &error);
    if (!atlas) return 0;
    float sink = 0;
    for (const auto& region : atlas->regions()) {
        float uv[8];
        region.cornerUVs(uv);
        platform::Vec2 p = region.mapUV(0.5f, 0.25f);
        // Using the results keeps the calls from being optimised away.
        sink += uv[0] + uv[7] + p.x + p.y;
        // Only null is a failure: with repeated names the lookup may return another region.
        if (atlas->findRegion(region.name) == nullptr) __builtin_trap();
    }
    volatile float keep = sink;
    (void)keep;
    return 0;
}
