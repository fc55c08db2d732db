#pragma once
// Text between the game (UTF-8) and a JVM (UTF-16 strings). Java's own
// "modified UTF-8" differs for NUL and for characters beyond the basic plane,
// so the JNI glue goes through UTF-16. Bad input never fails: an invalid byte
// sequence or a lone surrogate becomes U+FFFD.
#include <string>
#include <string_view>

namespace platform {

class Utf16 {
public:
    static std::u16string fromUtf8(std::string_view utf8);
    static std::string toUtf8(std::u16string_view utf16);
    // The same text with every invalid sequence replaced by U+FFFD.
    static std::string sanitizeUtf8(std::string_view utf8);
};

} // namespace platform
