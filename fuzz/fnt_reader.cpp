// Feeds arbitrary text to the bitmap-font (.fnt) reader and walks what it
// accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/nodes/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::BitmapFont font;
    std::string error;
    if (!platform::BitmapFont::parse(reinterpret_cast<const char*>(data), size, font, error)) return 0;
    if (font.pages.empty() || font.chars.size() > platform::BitmapFont::kMaxChars ||
        font.kernings.size() > platform::BitmapFont::kMaxKernings)
        __builtin_trap();
    long sum = font.lineHeight + font.base;
    for (const auto& [id, c] : font.chars) {
        if (font.find(id) != &c || id > 0x10FFFF || c.width < 0 || c.height < 0) __builtin_trap();
        // What a label does with the numbers: pen sums and picture edges.
        sum += static_cast<long>(c.x) + c.width + c.xOffset + c.xAdvance + font.kerning(id, id);
    }
    for (const auto& [id, file] : font.pages)
        if (id < 0 || id >= platform::BitmapFont::kMaxPages || file.empty()) __builtin_trap();
    volatile long keep = sum;
    (void)keep;
    return 0;
}
