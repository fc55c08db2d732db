#pragma once
// Reads XML property lists (the particle definitions' format) into a
// PlistValue tree, on pugixml.
//
// Safe on any input: malformed XML, unknown elements, nesting deeper than
// kMaxDepth, bad base64 in <data> all give false with a message, never a
// crash; a <key> without a value is dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/nodes/PlistValue.h"

namespace platform {

class PlistReader {
public:
    static constexpr int kMaxDepth = 64;

    // The value of the document's <plist> root (or of its root element when
    // that is not <plist>). False with `error` set when the text is no plist.
    static bool parse(const char* data, size_t length, PlistValue& out, std::string& error);
    static bool parse(const std::string& text, PlistValue& out, std::string& error) {
        return parse(text.data(), text.size(), out, error);
    }
    // The resource `name`; false with `error` when missing or malformed.
    static bool readFile(const std::string& name, PlistValue& out, std::string& error);

    // Standard base64 (whitespace ignored, '=' padding optional). False for
    // any other character.
    static bool decodeBase64(const char* text, size_t length, std::vector<uint8_t>& out);
};

} // namespace platform
