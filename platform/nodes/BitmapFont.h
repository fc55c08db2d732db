#pragma once
// A bitmap font description in the text .fnt format: lines of a tag and
// key=value pairs ("info", "common", "page", "chars", "char", "kernings",
// "kerning"), values being numbers or quoted strings.
//
// Safe on any input: unknown tags and keys are skipped, numbers that do not
// parse read as 0, and counts are capped (kMaxChars glyphs, kMaxKernings
// pairs, pages 0 to kMaxPages - 1). A text without a "common" line or without
// any page is refused.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform {

class BitmapFont {
public:
    static constexpr size_t kMaxChars = 65536;
    static constexpr size_t kMaxKernings = 65536;
    static constexpr int kMaxPages = 64;

    struct Char {
        uint32_t id = 0;
        int x = 0, y = 0, width = 0, height = 0;  // on the page, pixels from its top-left
        int xOffset = 0, yOffset = 0;             // from the pen and the top of the line
        int xAdvance = 0;
        int page = 0;
    };

    // False with `error` set when the text is not a usable font description.
    static bool parse(const char* data, size_t length, BitmapFont& out, std::string& error);
    static bool parse(const std::string& text, BitmapFont& out, std::string& error) {
        return parse(text.data(), text.size(), out, error);
    }

    int size = 0;  // "info size"
    int lineHeight = 0;
    int base = 0;  // from the top of a line to the baseline
    int scaleW = 0, scaleH = 0;
    std::map<int, std::string> pages;  // page id to picture file, as written
    std::unordered_map<uint32_t, Char> chars;

    const Char* find(uint32_t id) const;
    // The extra advance between two letters, 0 when none is given.
    int kerning(uint32_t first, uint32_t second) const;
    std::map<std::pair<uint32_t, uint32_t>, int> kernings;
};

} // namespace platform
