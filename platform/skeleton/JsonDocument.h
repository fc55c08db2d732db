#pragma once
// A small, strict JSON reader for skeleton files.
//
// Skeleton files are large and mostly numbers; a general JSON library builds
// its tree several times slower than the loading budget allows, so the
// skeleton loader reads through this one: one pass, values in a flat array,
// strings pointing into the document's own copy of the text.
//
// The reader never trusts its input: nesting is limited, numbers must follow
// the JSON grammar and be finite, and a malformed document yields no values
// and an error message with the byte offset.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::skeleton {

class JsonDocument;

// A read-only handle on one value of a document; cheap to copy. A handle
// that points at nothing (a missing member) answers false to every is*()
// and its defaults to every as*().
class JsonValue {
public:
    enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;
    bool exists() const { return doc_ != nullptr; }
    Type type() const;
    bool isNull() const { return exists() && type() == Type::Null; }
    bool isBool() const { return exists() && type() == Type::Bool; }
    bool isNumber() const { return exists() && type() == Type::Number; }
    bool isString() const { return exists() && type() == Type::String; }
    bool isArray() const { return exists() && type() == Type::Array; }
    bool isObject() const { return exists() && type() == Type::Object; }

    double asNumber(double fallback = 0) const;
    bool asBool(bool fallback = false) const;
    std::string_view asString(std::string_view fallback = {}) const;

    // Members of an object or elements of an array.
    uint32_t size() const;
    // The first member with this key; a missing one if none or not an object.
    JsonValue get(std::string_view key) const;
    // The key of this value inside its object ("" for array elements).
    std::string_view key() const;

    // Iteration over the children of an array or object.
    JsonValue firstChild() const;
    JsonValue next() const;
    class Iterator;
    Iterator begin() const;
    Iterator end() const;

private:
    friend class JsonDocument;
    JsonValue(const JsonDocument* doc, uint32_t index) : doc_(doc), index_(index) {}
    const JsonDocument* doc_ = nullptr;
    uint32_t index_ = 0;
};

class JsonValue::Iterator {
public:
    explicit Iterator(JsonValue v) : v_(v) {}
    JsonValue operator*() const { return v_; }
    Iterator& operator++() { v_ = v_.next(); return *this; }
    bool operator!=(const Iterator& o) const { return v_.index_ != o.v_.index_ || v_.doc_ != o.v_.doc_; }
private:
    JsonValue v_;
};

class JsonDocument {
public:
    static constexpr int kMaxDepth = 64;

    // Parses `text` (copied). Returns false for a malformed document; then
    // error() says why and root() is missing.
    bool parse(std::string_view text);
    JsonValue root() const { return nodes_.empty() ? JsonValue() : JsonValue(this, 0); }
    const std::string& error() const { return error_; }

private:
    friend class JsonValue;
    struct Node {
        std::string_view key;
        std::string_view str;   // strings
        double number = 0;      // numbers; bools as 0/1
        uint32_t firstChild = 0; // 0: none (the root is never a child)
        uint32_t lastChild = 0;
        uint32_t nextSibling = 0;
        uint32_t childCount = 0;
        JsonValue::Type type = JsonValue::Type::Null;
    };
    class Parser;

    std::string text_;  // the values' strings point into it
    std::vector<Node> nodes_;
    std::vector<std::unique_ptr<char[]>> decoded_;  // strings that had escapes
    std::string error_;
};

// Small accessors, inline: the skeleton loader calls them for every value.
inline JsonValue::Type JsonValue::type() const { return doc_->nodes_[index_].type; }
inline double JsonValue::asNumber(double fallback) const {
    return isNumber() ? doc_->nodes_[index_].number : fallback;
}
inline bool JsonValue::asBool(bool fallback) const { return isBool() ? doc_->nodes_[index_].number != 0 : fallback; }
inline std::string_view JsonValue::asString(std::string_view fallback) const {
    return isString() ? doc_->nodes_[index_].str : fallback;
}
inline uint32_t JsonValue::size() const { return exists() ? doc_->nodes_[index_].childCount : 0; }
inline std::string_view JsonValue::key() const { return exists() ? doc_->nodes_[index_].key : std::string_view(); }
inline JsonValue JsonValue::get(std::string_view key) const {
    if (!isObject()) return {};
    for (uint32_t i = doc_->nodes_[index_].firstChild; i != 0; i = doc_->nodes_[i].nextSibling) {
        if (doc_->nodes_[i].key == key) return JsonValue(doc_, i);
    }
    return {};
}
inline JsonValue JsonValue::firstChild() const {
    if (!exists()) return {};
    uint32_t c = doc_->nodes_[index_].firstChild;
    return c ? JsonValue(doc_, c) : JsonValue();
}
inline JsonValue JsonValue::next() const {
    if (!exists()) return {};
    uint32_t n = doc_->nodes_[index_].nextSibling;
    return n ? JsonValue(doc_, n) : JsonValue();
}
inline JsonValue::Iterator JsonValue::begin() const { return Iterator(firstChild()); }
inline JsonValue::Iterator JsonValue::end() const { return Iterator(JsonValue()); }

} // namespace platform::skeleton
