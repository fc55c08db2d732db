/*
 * Draws short texts from a table of glyphs kept as strings, and breaks longer texts into lines.
 * Drawing and the single pixel test find a character through the same lookup, which falls back to
 * the question mark, so they agree on every shape. Both index the glyph strings without looking at
 * their length; the table check is what proves that the strings have the right form. Wrapping
 * counts characters and not pixels, since all cells are equally wide, and drawing takes one line
 * at a time. Nothing is kept between calls.
 */
#include "platform/gfx/PixelFont.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {
struct Glyph {
    char c;
    // The cell at column x of row y is rows[y * 6 + x], the space after a row counting as its
    // sixth column: row 1 of 'A' starts at index 6.
    const char* rows;  // 7 rows of 5 cells, '#' lit, separated by spaces
};

// Searched from the top by glyphOf, so the order is free as long as no character is listed twice.
// The entry for '?' must stay: the lookup returns it for whatever it does not find.
constexpr Glyph kGlyphs[] = {
    {' ', "..... ..... ..... ..... ..... ..... ....."},
    {'A', ".###. #...# #...# ##### #...# #...# #...#"},
    {'B', "####. #...# #...# ####. #...# #...# ####."},
    {'C', ".###. #...# #.... #.... #.... #...# .###."},
    {'D', "####. #...# #...# #...# #...# #...# ####."},
    {'E', "##### #.... #.... ####. #.... #.... #####"},
    {'F', "##### #.... #.... ####. #.... #.... #...."},
    {'G', ".###. #...# #.... #.### #...# #...# .####"},
    {'H', "#...# #...# #...# ##### #...# #...# #...#"},
    {'I', ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###."},
    {'J', "..### ...#. ...#. ...#. ...#. #..#. .##.."},
    {'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...#"},
    {'L', "#.... #.... #.... #.... #.... #.... #####"},
    {'M', "#...# ##.## #.#.# #.#.# #...# #...# #...#"},
    {'N', "#...# #...# ##..# #.#.# #..## #...# #...#"},
    {'O', ".###. #...# #...# #...# #...# #...# .###."},
    {'P', "####. #...# #...# ####. #.... #.... #...."},
    {'Q', ".###. #...# #...# #...# #.#.# #..#. .##.#"},
    {'R', "####. #...# #...# ####. #.#.. #..#. #...#"},
    {'S', ".#### #.... #.... .###. ....# ....# ####."},
    {'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
    {'U', "#...# #...# #...# #...# #...# #...# .###."},
    {'V', "#...# #...# #...# #...# #...# .#.#. ..#.."},
    {'W', "#...# #...# #...# #.#.# #.#.# #.#.# .#.#."},
    {'X', "#...# #...# .#.#. ..#.. .#.#. #...# #...#"},
    {'Y', "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.."},
    {'Z', "##### ....# ...#. ..#.. .#... #.... #####"},
    {'0', ".###. #...# #..## #.#.# ##..# #...# .###."},
    {'1', "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###."},
    {'2', ".###. #...# ....# ...#. ..#.. .#... #####"},
    {'3', "##### ...#. ..#.. ...#. ....# #...# .###."},
    {'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#."},
    {'5', "##### #.... ####. ....# ....# #...# .###."},
    {'6', "..##. .#... #.... ####. #...# #...# .###."},
    {'7', "##### ....# ...#. ..#.. .#... .#... .#..."},
    {'8', ".###. #...# #...# .###. #...# #...# .###."},
    {'9', ".###. #...# #...# .#### ....# ...#. .##.."},
    {'.', "..... ..... ..... ..... ..... .##.. .##.."},
    {',', "..... ..... ..... ..... .##.. ..#.. .#..."},
    {':', "..... .##.. .##.. ..... .##.. .##.. ....."},
    {';', "..... .##.. .##.. ..... .##.. ..#.. .#..."},
    {'!', "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.."},
    {'?', ".###. #...# ....# ...#. ..#.. ..... ..#.."},
    {'\'', "..#.. ..#.. .#... ..... ..... ..... ....."},
    {'"', ".#.#. .#.#. .#.#. ..... ..... ..... ....."},
    {'(', "...#. ..#.. .#... .#... .#... ..#.. ...#."},
    {')', ".#... ..#.. ...#. ...#. ...#. ..#.. .#..."},
    {'[', ".###. .#... .#... .#... .#... .#... .###."},
    {']', ".###. ...#. ...#. ...#. ...#. ...#. .###."},
    {'-', "..... ..... ..... ##### ..... ..... ....."},
    {'_', "..... ..... ..... ..... ..... ..... #####"},
    {'+', "..... ..#.. ..#.. ##### ..#.. ..#.. ....."},
    {'=', "..... ..... ##### ..... ##### ..... ....."},
    {'/', "..... ....# ...#. ..#.. .#... #.... ....."},
    {'\\', "..... #.... .#... ..#.. ...#. ....# ....."},
    {'<', "...#. ..#.. .#... #.... .#... ..#.. ...#."},
    {'>', ".#... ..#.. ...#. ....# ...#. ..#.. .#..."},
    {'#', ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#."},
    {'%', "##... ##..# ...#. ..#.. .#... #..## ...##"},
    {'&', ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#"},
    {'*', "..... ..#.. #.#.# .###. #.#.# ..#.. ....."},
    {'@', ".###. #...# ....# .##.# #.#.# #.#.# .###."},
};

const Glyph& glyphOf(char c) {
    // toupper is defined only for EOF and the values of an unsigned char, so a negative char has
    // to be converted first.
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Noted in passing, so a miss needs no second search. The text is looked up byte by byte: a
    // two-byte UTF-8 letter comes out as two question marks.
    const Glyph* question = nullptr;
    for (const Glyph& g : kGlyphs) {
        if (g.c == up) return g;
        if (g.c == '?') question = &g;
    }
    return *question;
}
} // namespace

bool PixelFont::pixel(char c, int x, int y) {
    // Without this, x = 5 would read the space between two rows and y = 7 would read past the end
    // of the string.
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
    return glyphOf(c).rows[y * kAdvance + x] == '#';
}

std::vector<std::string> PixelFont::wrap(std::string_view text, int maxChars, int maxLines) {
    std::vector<std::string> lines;
    // The ".." of a cut text takes two characters, so three is the least that leaves one of the
    // text's own.
    if (maxChars < 3 || maxLines < 1) return lines;
    const size_t most = static_cast<size_t>(maxChars);
    // A word separator first; the dot before an extension only when there is none.
    auto breaksAfter = [](char c, bool dot) { return dot ? c == '.' : c == '_' || c == '-' || c == '/' || c == ' '; };
    size_t pos = 0;
    while (pos < text.size()) {
        // Reached only with text left over. With maxChars 6 a last line "abcdef" becomes "abcd..",
        // while "abc_" keeps all it has and becomes "abc_..".
        if (lines.size() == static_cast<size_t>(maxLines)) {
            std::string& last = lines.back();
            last.resize(std::min(last.size(), most - 2));
            last += "..";
            break;
        }
        size_t take = std::min(most, text.size() - pos);
        for (bool dot : {false, true}) {
            if (pos + take == text.size() || take < most) break;
            // Searches backwards and gives up at the first quarter, so an early separator leaves
            // no stub of a line. With maxChars 6, "abc_defgh" is cut at i = 4 into "abc_" and
            // "defgh". take never becomes 0, so the outer loop moves on each time.
            for (size_t i = take; i > most / 4; --i) {
                if (breaksAfter(text[pos + i - 1], dot)) {
                    take = i;
                    break;
                }
            }
        }
        lines.emplace_back(text.substr(pos, take));
        pos += take;
    }
    return lines;
}

void PixelFont::draw(uint8_t* rgba, int width, int height, int x, int y, std::string_view text, const Color4B& ink) {
    if (!rgba || width <= 0 || height <= 0) return;
    for (size_t i = 0; i < text.size(); ++i) {
        int gx = x + static_cast<int>(i) * kAdvance;
        const char* rows = glyphOf(text[i]).rows;
        for (int row = 0; row < kHeight; ++row) {
            int py = y + row;
            if (py < 0 || py >= height) continue;
            for (int col = 0; col < kWidth; ++col) {
                int px = gx + col;
                if (px < 0 || px >= width || rows[row * kAdvance + col] != '#') continue;
                // Rows are packed without padding. The cast keeps the product from overflowing an
                // int in a large picture. The ink replaces all four bytes, alpha included; nothing
                // is blended.
                uint8_t* p = rgba + (static_cast<size_t>(py) * width + px) * 4;
                p[0] = ink.r;
                p[1] = ink.g;
                p[2] = ink.b;
                p[3] = ink.a;
            }
        }
    }
}

bool PixelFont::tableIsWellFormed() {
    for (const Glyph& g : kGlyphs) {
        std::string_view rows(g.rows);
        // 7 * 6 - 1 = 41 characters, as no space follows the last row.
        if (rows.size() != static_cast<size_t>(kHeight * kAdvance - 1)) return false;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Indices 5, 11, 17 and so on up to 35 are the gaps between rows.
            bool separator = (i + 1) % kAdvance == 0;
            if (separator ? rows[i] != ' ' : (rows[i] != '#' && rows[i] != '.')) return false;
        }
    }
    return true;
}

} // namespace platform
