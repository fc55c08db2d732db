/*
 * Reads a font description line by line: parse() cuts out the tag, pairsOf() splits the rest into
 * keys and values, and toInt() turns values into bounded numbers. The results gather in the output
 * font, which find() and kerning() then query. Lines may come in any order, because the required
 * parts are checked only after the whole text has been read.
 */
#include "platform/nodes/BitmapFont.h"

#include <charconv>
#include <climits>
#include <string_view>
#include <vector>

namespace platform {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The pairs of one line after its tag; a quoted value keeps its spaces.
std::vector<std::pair<std::string_view, std::string_view>> pairsOf(std::string_view line) {
    // The views point into the caller's text and are valid only as long as it is.
    std::vector<std::pair<std::string_view, std::string_view>> out;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && isSpace(line[i])) ++i;
        size_t keyStart = i;
        while (i < n && !isSpace(line[i]) && line[i] != '=') ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        if (i >= n || line[i] != '=') {
            // The index has already moved past the word, so the loop still advances.
            continue;  // a word without a value
        }
        ++i;
        std::string_view value;
        if (i < n && line[i] == '"') {
            size_t start = ++i;
            while (i < n && line[i] != '"') ++i;
            value = line.substr(start, i - start);
            // Steps over the closing quote; when it is missing, the value runs to the end of the
            // line.
            if (i < n) ++i;
        } else {
            size_t start = i;
            while (i < n && !isSpace(line[i])) ++i;
            value = line.substr(start, i - start);
        }
        // A value with nothing before its equals sign, such as "=5", is dropped.
        if (!key.empty()) out.emplace_back(key, value);
    }
    return out;
}

int toInt(std::string_view v) {
    long long x = 0;
    const char* b = v.data();
    const char* e = v.data() + v.size();
    // std::from_chars takes a minus sign but not a plus, so "+5" needs its sign skipped.
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, x);
    // On overflow from_chars leaves x unchanged, so the sign has to come from the text itself.
    if (r.ec == std::errc::result_out_of_range) return (b != e && *b == '-') ? INT_MIN / 2 : INT_MAX / 2;
    // Parsing stops at the first character that is not a digit: "12px" reads as 12, while "px" has
    // no number and reads as 0.
    if (r.ec != std::errc()) return 0;
    // Far beyond any picture: kept in a range where sums cannot overflow.
    if (x > INT_MAX / 2) return INT_MAX / 2;
    if (x < INT_MIN / 2) return INT_MIN / 2;
    return static_cast<int>(x);
}

} // namespace

// The pointer leads into the chars map and must not be kept after the font is parsed again or
// destroyed.
const BitmapFont::Char* BitmapFont::find(uint32_t id) const {
    auto it = chars.find(id);
    return it == chars.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

bool BitmapFont::parse(const char* data, size_t length, BitmapFont& out, std::string& error) {
    out = BitmapFont();
    if (!data || length == 0) {
        error = "empty";
        return false;
    }
    bool haveCommon = false;
    std::string_view text(data, length);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Moves on before the line is handled, so the "continue" statements below cannot repeat a
        // line. After a last line without a newline this lies past the end and stops the loop.
        pos = end + 1;
        size_t t = 0;
        while (t < line.size() && isSpace(line[t])) ++t;
        size_t tagEnd = t;
        while (tagEnd < line.size() && !isSpace(line[tagEnd])) ++tagEnd;
        // The whole word is compared, so the count lines "chars" and "kernings" are not taken for
        // "char" and "kerning".
        std::string_view tag = line.substr(t, tagEnd - t);
        std::string_view rest = line.substr(tagEnd);
        if (tag == "info") {
            for (auto& [k, v] : pairsOf(rest))
                if (k == "size") out.size = toInt(v);
        } else if (tag == "common") {
            haveCommon = true;
            for (auto& [k, v] : pairsOf(rest)) {
                if (k == "lineHeight") out.lineHeight = toInt(v);
                else if (k == "base") out.base = toInt(v);
                else if (k == "scaleW") out.scaleW = toInt(v);
                else if (k == "scaleH") out.scaleH = toInt(v);
            }
        } else if (tag == "page") {
            int id = -1;
            std::string file;
            for (auto& [k, v] : pairsOf(rest)) {
                if (k == "id") id = toInt(v);
                else if (k == "file") file = std::string(v);
            }
            // A repeated id replaces the earlier file name.
            if (id >= 0 && id < kMaxPages && !file.empty()) out.pages[id] = file;
        } else if (tag == "char") {
            // Once the map is full, further lines are skipped, even those that would redefine a
            // known glyph.
            if (out.chars.size() >= kMaxChars) continue;
            Char c;
            bool haveId = false;
            for (auto& [k, v] : pairsOf(rest)) {
                if (k == "id") {
                    int id = toInt(v);
                    // Limits ids to the Unicode range, so an id of -1 makes the line be skipped
                    // instead of wrapping to a huge unsigned number.
                    haveId = id >= 0 && id <= 0x10FFFF;
                    c.id = haveId ? static_cast<uint32_t>(id) : 0;
                } else if (k == "x") c.x = toInt(v);
                else if (k == "y") c.y = toInt(v);
                else if (k == "width") c.width = toInt(v);
                else if (k == "height") c.height = toInt(v);
                else if (k == "xoffset") c.xOffset = toInt(v);
                else if (k == "yoffset") c.yOffset = toInt(v);
                else if (k == "xadvance") c.xAdvance = toInt(v);
                else if (k == "page") c.page = toInt(v);
            }
            if (!haveId) continue;
            // A glyph with a negative position or size is kept with an empty picture, so its
            // advance still moves the pen.
            if (c.width < 0 || c.height < 0 || c.x < 0 || c.y < 0) c.width = c.height = 0;
            out.chars[c.id] = c;
        } else if (tag == "kerning") {
            if (out.kernings.size() >= kMaxKernings) continue;
            int first = -1, second = -1, amount = 0;
            for (auto& [k, v] : pairsOf(rest)) {
                if (k == "first") first = toInt(v);
                else if (k == "second") second = toInt(v);
                else if (k == "amount") amount = toInt(v);
            }
            // A zero amount need not be stored, since kerning() answers 0 for an unknown pair.
            if (first >= 0 && second >= 0 && amount != 0)
                out.kernings[{static_cast<uint32_t>(first), static_cast<uint32_t>(second)}] = amount;
        }
    }
    if (!haveCommon) {
        error = "no \"common\" line";
        // Resets the output so that a refused text leaves no half-filled font with the caller.
        out = BitmapFont();
        return false;
    }
    if (out.pages.empty()) {
        error = "no page";
        out = BitmapFont();
        return false;
    }
    if (out.lineHeight < 0) out.lineHeight = 0;
    return true;
}

} // namespace platform
