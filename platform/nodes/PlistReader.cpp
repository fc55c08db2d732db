/*
 * Turns the bytes of an XML property list into a tree of PlistValue. readFile fetches the bytes
 * and hands them to parse, which has pugixml build a document, steps inside the <plist> wrapper
 * and lets a Converter walk the elements recursively. The first failure at any depth travels back
 * up as false with a message, and parse then resets the output, so a caller gets either a whole
 * tree or an empty value. decodeBase64 serves the <data> elements and keeps no state between
 * calls.
 */
#include "platform/nodes/PlistReader.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <pugixml.hpp>

#include "platform/files/FileUtils.h"

namespace platform {
namespace {

std::string trimmed(const char* s) {
    size_t b = 0, e = std::strlen(s);
    // The second loop stops at b, so text made only of whitespace gives an empty string instead of
    // running past the front.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (b < e && space(s[b])) ++b;
    while (e > b && space(s[e - 1])) --e;
    return std::string(s + b, e - b);
}

// One Converter serves one parse. The level that fails writes the error, and the levels above only
// pass false on, so the message names the innermost cause.
struct Converter {
    std::string error;

    bool convert(const pugi::xml_node& node, int depth, PlistValue& out) {
        // The root is at depth 0 and each enclosing dict or array adds one. The limit bounds the
        // recursion, and with it the stack a deeply nested file can use.
        if (depth > PlistReader::kMaxDepth) {
            error = "nested too deeply";
            return false;
        }
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) {
            out = PlistValue::makeDict();
            std::string key;
            // Kept apart from the key's text because an empty <key> is still a key. Of two keys in
            // a row, the later one wins.
            bool haveKey = false;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                if (std::strcmp(child.name(), "key") == 0) {
                    key = child.text().get();
                    haveKey = true;
                    continue;
                }
                if (!haveKey) continue;  // a value without a key: nothing to file it under
                PlistValue v;
                if (!convert(child, depth + 1, v)) return false;
                out.insert(std::move(key), std::move(v));
                // A moved-from string has no specified content, so it is cleared before the next
                // round.
                key.clear();
                haveKey = false;
            }
            return true;
        }
        if (std::strcmp(name, "array") == 0) {
            out = PlistValue::makeArray();
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                PlistValue v;
                if (!convert(child, depth + 1, v)) return false;
                out.append(std::move(v));
            }
            return true;
        }
        // Unlike dates and numbers, a string keeps its surrounding whitespace.
        if (std::strcmp(name, "string") == 0) {
            out = PlistValue::makeString(node.text().get());
            return true;
        }
        if (std::strcmp(name, "date") == 0) {
            out = PlistValue::makeString(trimmed(node.text().get()), PlistValue::Type::DATE);
            return true;
        }
        if (std::strcmp(name, "real") == 0) {
            std::string t = trimmed(node.text().get());
            // An unparsable real stays text, which reads as every accessor's fallback.
            PlistValue text = PlistValue::makeString(t);
            // NAN as the fallback tells a failed conversion apart from every ordinary number, 0
            // included.
            double d = text.asDouble(NAN);
            out = std::isnan(d) ? std::move(text) : PlistValue::makeReal(d);
            return true;
        }
        if (std::strcmp(name, "integer") == 0) {
            std::string t = trimmed(node.text().get());
            long long i = 0;
            const char* b = t.data();
            // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
            if (!t.empty() && t[0] == '+') ++b;
            auto r = std::from_chars(b, t.data() + t.size(), i);
            // The pointer check demands that the whole text was used: "12px" stops at the p and
            // stays text. Empty text and numbers too large for long long also stay text.
            if (r.ec == std::errc() && r.ptr == t.data() + t.size()) {
                out = PlistValue::makeInteger(i);
            } else {
                out = PlistValue::makeString(t);  // "1.0" and the like still read as numbers
            }
            return true;
        }
        if (std::strcmp(name, "true") == 0) {
            out = PlistValue::makeBool(true);
            return true;
        }
        if (std::strcmp(name, "false") == 0) {
            out = PlistValue::makeBool(false);
            return true;
        }
        if (std::strcmp(name, "data") == 0) {
            const char* t = node.text().get();
            std::vector<uint8_t> bytes;
            // Bad base64 fails the whole parse, whereas a malformed number merely stays text.
            if (!PlistReader::decodeBase64(t, std::strlen(t), bytes)) {
                error = "bad base64 in <data>";
                return false;
            }
            out = PlistValue::makeData(std::move(bytes));
            return true;
        }
        error = std::string("unknown element <") + name + ">";
        return false;
    }
};

} // namespace

bool PlistReader::parse(const char* data, size_t length, PlistValue& out, std::string& error) {
    out = PlistValue();
    if (!data || length == 0) {
        error = "empty";
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(data, length, pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        error = std::string("XML: ") + result.description();
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "no root element";
        return false;
    }
    // The wrapper is optional: a document whose root is itself a value element converts directly.
    // Inside <plist> only the first element counts, and later ones are ignored.
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node value;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element) {
                value = child;
                break;
            }
        }
        if (!value) {
            error = "empty <plist>";
            return false;
        }
        root = value;
    }
    Converter c;
    if (!c.convert(root, 0, out)) {
        // convert fills the output in place, so a failure deep inside can leave a partly built
        // tree here.
        out = PlistValue();
        error = c.error;
        return false;
    }
    return true;
}

bool PlistReader::readFile(const std::string& name, PlistValue& out, std::string& error) {
    std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(name);
    if (bytes.empty()) {
        out = PlistValue();
        error = "file not found";
        return false;
    }
    return parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), out, error);
}

bool PlistReader::decodeBase64(const char* text, size_t length, std::vector<uint8_t>& out) {
    out.clear();
    // Four characters carry three bytes; the extra 3 covers an incomplete last group. Whitespace
    // only makes the estimate generous.
    out.reserve(length / 4 * 3 + 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (size_t i = 0; i < length; ++i) {
        char ch = text[i];
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;
        if (ch == '=') {
            padding = true;
            continue;
        }
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else return false;
        if (padding) return false;  // data after the padding
        // Each character adds six bits at the low end, and a byte is taken once eight are waiting.
        // For "TW", T is 19 and W is 22, so acc is 19 * 64 + 22 = 1238 with 12 bits; shifting
        // right by 4 gives 77, and 4 bits wait for the next character. Older bits may fall off the
        // top of acc, since at most 12 are ever pending.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // Leftover bits too few for a byte are dropped: "TQ==" gives the single byte 77 and discards
    // four bits. The count of '=' is not checked, so "TQ" decodes alike.
    return true;
}

} // namespace platform
