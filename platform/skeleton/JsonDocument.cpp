/*
 * Parses JSON text by recursive descent into one flat array of nodes. parse copies the text,
 * clears the previous result and runs a Parser once over the copy. A value appends its own node
 * before those of its children, and the container then links the child by index, so nodes lie in
 * document order with the root at 0. Keys and strings are views into the copied text or into
 * decoded buffers, so handles from an earlier parse must not be used after a new one. Failures
 * travel up as false, and parse then discards the nodes.
 */
#include "platform/skeleton/JsonDocument.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace platform::skeleton {

// --- parser ------------------------------------------------------------------

class JsonDocument::Parser {
public:
    Parser(JsonDocument& doc, const char* begin, const char* end) : doc_(doc), p_(begin), begin_(begin), end_(end) {}

    bool run() {
        skipSpace();
        if (!value(0, {})) return false;
        skipSpace();
        // A document is one value, so {} {} stops here.
        if (p_ != end_) return fail("trailing characters");
        return true;
    }

private:
    bool fail(const char* what) {
        // Keeps the first message. The offset is where p_ stands: the first character for a bad
        // number, just past the closing quote for a bad escape.
        if (doc_.error_.empty()) {
            doc_.error_ = std::string(what) + " at offset " + std::to_string(p_ - begin_);
        }
        return false;
    }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    uint32_t addNode(JsonValue::Type type, std::string_view key) {
        Node n;
        n.type = type;
        n.key = key;
        doc_.nodes_.push_back(n);
        // An index, not a reference: a later push_back may move the nodes.
        return static_cast<uint32_t>(doc_.nodes_.size() - 1);
    }

    void link(uint32_t parent, uint32_t child) {
        Node& p = doc_.nodes_[parent];
        // lastChild lets a child be appended without walking its siblings, which matters for long
        // arrays.
        if (p.lastChild) doc_.nodes_[p.lastChild].nextSibling = child;
        else p.firstChild = child;
        p.lastChild = child;
        ++p.childCount;
    }

    bool literal(const char* word) {
        size_t n = std::strlen(word);
        // What follows the word is left to the caller: truex passes here and fails at the x.
        if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return fail("unexpected character");
        p_ += n;
        return true;
    }

    bool value(int depth, std::string_view key) {
        if (p_ == end_) return fail("unexpected end");
        switch (*p_) {
        case '{': return object(depth, key);
        case '[': return array(depth, key);
        case '"': {
            std::string_view s;
            if (!string(s)) return false;
            uint32_t i = addNode(JsonValue::Type::String, key);
            doc_.nodes_[i].str = s;
            return true;
        }
        case 't':
            if (!literal("true")) return false;
            doc_.nodes_[addNode(JsonValue::Type::Bool, key)].number = 1;
            return true;
        case 'f':
            if (!literal("false")) return false;
            addNode(JsonValue::Type::Bool, key);
            return true;
        case 'n':
            if (!literal("null")) return false;
            addNode(JsonValue::Type::Null, key);
            return true;
        default: return number(key);
        }
    }

    bool object(int depth, std::string_view key) {
        // Bounds the recursion: the root has depth 0, so with kMaxDepth 64 the 65th nested
        // container fails.
        if (depth >= kMaxDepth) return fail("nesting too deep");
        ++p_;
        uint32_t self = addNode(JsonValue::Type::Object, key);
        skipSpace();
        // The empty object is accepted here alone; after a comma the loop demands a key, so a
        // trailing comma fails.
        if (p_ != end_ && *p_ == '}') { ++p_; return true; }
        for (;;) {
            skipSpace();
            if (p_ == end_ || *p_ != '"') return fail("expected a key");
            std::string_view k;
            if (!string(k)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return fail("expected ':'");
            ++p_;
            skipSpace();
            // value appends the child's own node first, so the child takes this index whatever it
            // contains.
            uint32_t child = static_cast<uint32_t>(doc_.nodes_.size());
            if (!value(depth + 1, k)) return false;
            // Repeated keys are all linked; JsonValue::get finds the first.
            link(self, child);
            skipSpace();
            if (p_ == end_) return fail("unexpected end");
            if (*p_ == ',') { ++p_; continue; }
            if (*p_ == '}') { ++p_; return true; }
            return fail("expected ',' or '}'");
        }
    }

    bool array(int depth, std::string_view key) {
        if (depth >= kMaxDepth) return fail("nesting too deep");
        ++p_;
        uint32_t self = addNode(JsonValue::Type::Array, key);
        skipSpace();
        if (p_ != end_ && *p_ == ']') { ++p_; return true; }
        for (;;) {
            skipSpace();
            // In [[1],2] the outer array is node 0, the inner 1 and the numbers 2 and 3, so the
            // outer one links 1 and 3.
            uint32_t child = static_cast<uint32_t>(doc_.nodes_.size());
            // After a comma, a ] reaches number and fails there, so trailing commas are rejected.
            if (!value(depth + 1, {})) return false;
            link(self, child);
            skipSpace();
            if (p_ == end_) return fail("unexpected end");
            if (*p_ == ',') { ++p_; continue; }
            if (*p_ == ']') { ++p_; return true; }
            return fail("expected ',' or ']'");
        }
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool hex4(const char*& q, uint32_t& out) {
        // Measured to the end of the text, not of the string; the closing quote is not a hex
        // digit, so a short escape still fails.
        if (end_ - q < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int d = hexDigit(q[i]);
            if (d < 0) return false;
            out = out * 16 + static_cast<uint32_t>(d);
        }
        q += 4;
        return true;
    }

    // On entry *p_ == '"'. Strings without escapes point into the text.
    bool string(std::string_view& out) {
        ++p_;
        const char* start = p_;
        bool escaped = false;
        while (p_ != end_ && *p_ != '"') {
            unsigned char c = static_cast<unsigned char>(*p_);
            // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be
            // negative and rejected here.
            if (c < 0x20) return fail("control character in string");
            if (c == '\\') {
                escaped = true;
                // Steps over the escaped character, so that an escaped quote does not end the
                // string; whether the escape is valid is checked while decoding.
                ++p_;
                if (p_ == end_) break;
            }
            ++p_;
        }
        if (p_ == end_) return fail("unterminated string");
        const char* stop = p_;
        ++p_;
        if (!escaped) {
            out = std::string_view(start, static_cast<size_t>(stop - start));
            return true;
        }
        // Decoding never makes a string longer.
        auto buffer = std::make_unique<char[]>(static_cast<size_t>(stop - start));
        char* w = buffer.get();
        for (const char* q = start; q < stop;) {
            if (*q != '\\') { *w++ = *q++; continue; }
            ++q;
            // The scan above saw a character after each backslash, so this read stays before stop.
            char e = *q++;
            switch (e) {
            case '"': *w++ = '"'; break;
            case '\\': *w++ = '\\'; break;
            case '/': *w++ = '/'; break;
            case 'b': *w++ = '\b'; break;
            case 'f': *w++ = '\f'; break;
            case 'n': *w++ = '\n'; break;
            case 'r': *w++ = '\r'; break;
            case 't': *w++ = '\t'; break;
            case 'u': {
                uint32_t cp;
                if (!hex4(q, cp)) return fail("bad \\u escape");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t lo;
                    if (stop - q < 6 || q[0] != '\\' || q[1] != 'u') return fail("lone surrogate");
                    q += 2;
                    if (!hex4(q, lo) || lo < 0xDC00 || lo > 0xDFFF) return fail("lone surrogate");
                    // Example: D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return fail("lone surrogate");
                }
                // UTF-8 never takes more bytes than the escape's six.
                if (cp < 0x80) {
                    *w++ = static_cast<char>(cp);
                } else if (cp < 0x800) {
                    *w++ = static_cast<char>(0xC0 | (cp >> 6));
                    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
                } else if (cp < 0x10000) {
                    *w++ = static_cast<char>(0xE0 | (cp >> 12));
                    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    *w++ = static_cast<char>(0xF0 | (cp >> 18));
                    *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
                }
                break;
            }
            default: return fail("bad escape");
            }
        }
        out = std::string_view(buffer.get(), static_cast<size_t>(w - buffer.get()));
        // Moving the pointer leaves the characters in place, so out stays valid as long as the
        // document keeps the buffer.
        doc_.decoded_.push_back(std::move(buffer));
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Checks the JSON grammar by hand before converting, because from_chars also accepts forms
    // such as 1. and inf. p_ moves on success alone.
    bool number(std::string_view key) {
        const char* start = p_;
        const char* q = p_;
        if (q != end_ && *q == '-') ++q;
        if (q == end_ || !isDigit(*q)) return fail("unexpected character");
        // A leading 0 stands alone: in 01 the scan stops before the 1, which the caller then
        // rejects.
        if (*q == '0') ++q;
        else while (q != end_ && isDigit(*q)) ++q;
        if (q != end_ && *q == '.') {
            ++q;
            if (q == end_ || !isDigit(*q)) return fail("bad number");
            while (q != end_ && isDigit(*q)) ++q;
        }
        if (q != end_ && (*q == 'e' || *q == 'E')) {
            ++q;
            if (q != end_ && (*q == '+' || *q == '-')) ++q;
            if (q == end_ || !isDigit(*q)) return fail("bad number");
            while (q != end_ && isDigit(*q)) ++q;
        }
        double v = 0;
        auto r = std::from_chars(start, q, v);
        // from_chars reports overflow and underflow with the same code, so the exponent's sign
        // decides: 1e999 fails, 1e-999 becomes 0.
        if (r.ec == std::errc::result_out_of_range && std::string_view(start, q - start).find("e-") == std::string_view::npos &&
            std::string_view(start, q - start).find("E-") == std::string_view::npos) {
            return fail("number out of range");
        }
        if (r.ec == std::errc::result_out_of_range) v = 0;  // underflow: harmless
        else if (r.ec != std::errc() || r.ptr != q || !std::isfinite(v)) return fail("bad number");
        p_ = q;
        doc_.nodes_[addNode(JsonValue::Type::Number, key)].number = v;
        return true;
    }

    JsonDocument& doc_;
    const char* p_;
    const char* begin_;
    const char* end_;
};

bool JsonDocument::parse(std::string_view text) {
    nodes_.clear();
    decoded_.clear();
    error_.clear();
    // Copied before the Parser takes its pointers, since assigning may move the buffer that they
    // and the nodes' views refer to.
    text_.assign(text.data(), text.size());
    // Roughly one value per eight bytes in skeleton files.
    nodes_.reserve(text.size() / 8 + 16);
    Parser parser(*this, text_.data(), text_.data() + text_.size());
    if (!parser.run()) {
        // Drops the half-built tree, so that root is missing; error_ is kept for the caller.
        nodes_.clear();
        decoded_.clear();
        return false;
    }
    return true;
}

} // namespace platform::skeleton
