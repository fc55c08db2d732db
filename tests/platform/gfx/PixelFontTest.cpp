// The built-in font: its glyphs, how it wraps a name into lines, and how it
// writes into a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/PixelFont.h"

using platform::Color4B;
using platform::PixelFont;

namespace {

TEST(PixelFont, EveryGlyphIsWellFormedAndSmallLettersDrawAsCapitals) {
    EXPECT_TRUE(PixelFont::tableIsWellFormed());
    for (int y = 0; y < PixelFont::kHeight; ++y)
        for (int x = 0; x < PixelFont::kWidth; ++x) {
            EXPECT_EQ(PixelFont::pixel('a', x, y), PixelFont::pixel('A', x, y));
            EXPECT_EQ(PixelFont::pixel('~', x, y), PixelFont::pixel('?', x, y));  // no glyph: '?'
            EXPECT_FALSE(PixelFont::pixel(' ', x, y));
        }
    EXPECT_TRUE(PixelFont::pixel('T', 2, 6));
    EXPECT_FALSE(PixelFont::pixel('T', 0, 6));
    EXPECT_FALSE(PixelFont::pixel('T', 5, 0));  // outside the cell
    EXPECT_EQ(PixelFont::width("ab", 2), 22);
    EXPECT_EQ(PixelFont::width("Care_bg.png"), 65);
}

TEST(PixelFont, NamesWrapAfterTheirSeparatorsAndLongOnesAreCut) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        int chars, lines;
        Lines want;
    };
    const Case cases[] = {
        {"sound.png", 10, 6, {"sound.png"}},
        {"Care_bg.png", 10, 6, {"Care_", "bg.png"}},
        {"MainScreen_Play_button.png", 10, 6, {"MainScreen", "_Play_", "button.png"}},
        {"Main_Purple.png", 10, 6, {"Main_", "Purple.png"}},
        {"Egg1_Mountain_front.png", 10, 6, {"Egg1_", "Mountain_", "front.png"}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", 10, 6, {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY"}},  // no separator: mid-word
        {"a_bcdefghijklm", 10, 6, {"a_bcdefghi", "jklm"}},  // a break too early is not taken
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", 10, 2, {"ABCDEFGHIJ", "KLMNOPQR.."}},
        {"ABCDEFGHIJKLMNOPQRST", 10, 2, {"ABCDEFGHIJ", "KLMNOPQRST"}},  // exactly full: not cut
        {"", 10, 6, {}},
        {"x.png", 2, 6, {}},
        {"x.png", 10, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PixelFont::wrap(c.text, c.chars, c.lines), c.want);
    }
}

TEST(PixelFont, DrawsTheLitPixelsOnlyAndClipsAtTheEdges) {
    constexpr int w = 8, h = 9;
    std::vector<uint8_t> px(w * h * 4, 7);
    const Color4B ink(1, 2, 3, 255);
    // "T" with its top-left at (-1, 3): the bar's first column and the stem's
    // last rows fall outside.
    PixelFont::draw(px.data(), w, h, -1, 3, "T", ink);
    auto lit = [&](int x, int y) { return px[(y * w + x) * 4] == 1 && px[(y * w + x) * 4 + 3] == 255; };
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(lit(x, 3)) << x;  // bar columns 1..4 of the glyph
    EXPECT_FALSE(lit(4, 3));
    for (int y = 4; y < h; ++y) EXPECT_TRUE(lit(1, y)) << y;   // stem, cut at the bottom
    EXPECT_FALSE(lit(0, 4));
    EXPECT_FALSE(lit(2, 4));
    EXPECT_EQ(px[0], 7);                                      // untouched
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) count += lit(x, y);
    EXPECT_EQ(count, 4 + 5);
}

} // namespace
