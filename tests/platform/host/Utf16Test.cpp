#include <gtest/gtest.h>

#include "platform/host/Utf16.h"

using namespace platform;

namespace {

TEST(Utf16, RoundTripsTextOfEveryWidth) {
    const std::string texts[] = {
        "", "NotShow", "caf\xC3\xA9", "\xE6\x81\x90\xE9\xBE\x99",  // two-byte and three-byte
        "\xF0\x9F\xA6\x96 dino",                                    // beyond the basic plane: a surrogate pair
        std::string("a\0b", 3),                                     // NUL survives (modified UTF-8 would not)
    };
    for (const std::string& t : texts) {
        std::u16string u = Utf16::fromUtf8(t);
        EXPECT_EQ(Utf16::toUtf8(u), t);
        EXPECT_EQ(Utf16::sanitizeUtf8(t), t);
    }
    EXPECT_EQ(Utf16::fromUtf8("\xF0\x9F\xA6\x96"), (std::u16string{0xD83E, 0xDD96}));
}

TEST(Utf16, BrokenInputBecomesReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\xFF", fffd},                       // never a lead byte
        {"a\x80z", "a" + fffd + "z"},         // a stray continuation byte
        {"\xC3", fffd},                       // cut short at the end
        {"\xE6\x81z", fffd + "z"},            // cut short before a plain byte
        {"\xC0\xAF", fffd},                   // overlong '/'
        {"\xED\xA0\x80", fffd},               // an encoded surrogate
        {"\xF4\x90\x80\x80", fffd},           // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16::sanitizeUtf8(c.in), c.out) << c.in;
        EXPECT_EQ(Utf16::toUtf8(Utf16::fromUtf8(c.in)), c.out) << c.in;
    }
    // Lone surrogates coming from the JVM side.
    EXPECT_EQ(Utf16::toUtf8(std::u16string{u'a', 0xD800}), "a" + fffd);
    EXPECT_EQ(Utf16::toUtf8(std::u16string{0xDC00, u'b'}), fffd + "b");
}

} // namespace
