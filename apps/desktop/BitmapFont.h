#pragma once
// A tiny 5 by 7 pixel font for the desktop's notes, so that they need no
// font file: capitals, digits and common punctuation (small letters are drawn
// as capitals, anything else as '?').
#include <SDL.h>

#include <string_view>

namespace desktop {

class BitmapFont {
public:
    static constexpr int kWidth = 5, kHeight = 7;

    // Whether the glyph of `c` has its pixel at column x, row y (from the top).
    static bool pixel(char c, int x, int y);
    // The text at (x, y), each font pixel a scale-by-scale square.
    static void draw(SDL_Renderer* renderer, int x, int y, std::string_view text, int scale);
    // The width in screen pixels of the text drawn at that scale.
    static int width(std::string_view text, int scale) {
        return text.empty() ? 0 : static_cast<int>(text.size()) * (kWidth + 1) * scale - scale;
    }
    // Every glyph row is well formed (7 rows of 5 cells): for the tests.
    static bool tableIsWellFormed();
};

} // namespace desktop
