#pragma once
// The platform's built-in font: 5 by 7 pixel capitals, digits and common
// punctuation, so that text can be shown without any font file (the desktop
// runner's notes, the names written on the stand-ins of missing pictures and
// skeletons). Small letters are drawn as capitals, anything else as '?'.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

class PixelFont {
public:
    static constexpr int kWidth = 5, kHeight = 7;
    // From one character's cell to the next (one blank column between).
    static constexpr int kAdvance = kWidth + 1;

    // Whether the glyph of `c` has its pixel at column x, row y (from the top).
    static bool pixel(char c, int x, int y);
    // The width in pixels of the text (one line) drawn at that scale.
    static int width(std::string_view text, int scale = 1) {
        return text.empty() ? 0 : static_cast<int>(text.size()) * kAdvance * scale - scale;
    }
    // The text in lines of at most maxChars characters: a line ends after the
    // last '_', '-', '/' or ' ' past its first quarter, else after the last
    // '.' there (a name's extension stays whole), else mid-word. At
    // most maxLines lines; a text that does not fit ends its last line with
    // "..". Nothing for maxChars below 3 or maxLines below 1.
    static std::vector<std::string> wrap(std::string_view text, int maxChars, int maxLines);
    // Writes the lit pixels of one line of text in `ink` into straight RGBA
    // pixels of width x height (rows from the top), the first cell's top-left
    // corner at (x, y). Pixels outside the picture are left out.
    static void draw(uint8_t* rgba, int width, int height, int x, int y, std::string_view text, const Color4B& ink);
    // Every glyph row is well formed (7 rows of 5 cells): for the tests.
    static bool tableIsWellFormed();
};

} // namespace platform
