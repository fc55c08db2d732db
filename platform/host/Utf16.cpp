/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Both directions that read UTF-8
 * share decodeOne, and both that write it share appendUtf8, so bad input is replaced by the same
 * rules throughout.
 */
#include "platform/host/Utf16.h"

#include <cstdint>

namespace platform {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; invalid input gives U+FFFD and
// consumes only the bytes that were part of the broken sequence.
char32_t decodeOne(std::string_view s, size_t& i) {
    // Plain char may be signed, so bytes are compared as unsigned values.
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len;
    // min is the smallest code point that needs this length, used below to refuse overlong forms.
    char32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2; cp = b0 & 0x1F; min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3; cp = b0 & 0x0F; min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4; cp = b0 & 0x07; min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    size_t k = 1;
    for (; k < static_cast<size_t>(len); ++k) {
        // Stops before the first byte that does not continue the sequence, so that byte is decoded
        // afresh: E2 82 41 gives U+FFFD and then "A".
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) break;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (k < static_cast<size_t>(len)) {
        i += k;
        return kReplacement;
    }
    i += static_cast<size_t>(len);
    // C0 80 decodes to 0, below its min of 0x80, and so becomes one U+FFFD for both bytes.
    // Surrogate values are refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

std::u16string Utf16::fromUtf8(std::string_view s) {
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = decodeOne(s, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the top ten bits, 0x3D, give D83D and the low ten, 0x200,
            // give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16::toUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        // The bounds test comes before s[i + 1] is read; a high surrogate at the end falls through
        // to the replacement branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = kReplacement;
        }
        appendUtf8(out, u);
    }
    return out;
}

std::string Utf16::sanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // The result can be longer than the input: one stray byte becomes the three bytes of U+FFFD.
    for (size_t i = 0; i < s.size();) appendUtf8(out, decodeOne(s, i));
    return out;
}

} // namespace platform
