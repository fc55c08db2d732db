#pragma once
// One value of a property list: a dictionary, an array, or a leaf (string,
// real, integer, boolean, data, date).
//
// The readers of the game's files (particle definitions) read numbers
// leniently, as their writers were lenient: a number may be stored as a
// <real>, an <integer> or a numeric <string>. Every accessor takes a default
// that it returns when the value is missing or of no use (wrong type,
// unparsable, not finite).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class PlistValue {
public:
    enum class Type { NONE, BOOL, INTEGER, REAL, STRING, DATA, DATE, ARRAY, DICT };

    PlistValue() = default;
    static PlistValue makeBool(bool b);
    static PlistValue makeInteger(long long i);
    static PlistValue makeReal(double d);
    static PlistValue makeString(std::string s, Type type = Type::STRING);
    static PlistValue makeData(std::vector<uint8_t> bytes);
    static PlistValue makeArray();
    static PlistValue makeDict();

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::NONE; }
    bool isDict() const { return type_ == Type::DICT; }
    bool isArray() const { return type_ == Type::ARRAY; }

    // Numbers: reals, integers, booleans (0 or 1) and numeric strings.
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const;
    int asInt(int fallback = 0) const;
    // Booleans, numbers (non-zero) and the strings "true"/"YES"/"1".
    bool asBool(bool fallback = false) const;
    // Strings and dates as they are; numbers in decimal; else the fallback.
    std::string asString(const std::string& fallback = "") const;
    const std::vector<uint8_t>& asData() const { return data_; }

    // --- containers ---------------------------------------------------------
    size_t size() const { return items_.size(); }
    // Array element or dictionary value by position.
    const PlistValue& at(size_t index) const;
    // Dictionary key by position.
    const std::string& keyAt(size_t index) const;
    // The value under `key` (the last one when a key repeats), or nullptr.
    const PlistValue* find(const std::string& key) const;
    // The value under `key`, or a NONE value.
    const PlistValue& operator[](const std::string& key) const;

    void append(PlistValue v);
    void insert(std::string key, PlistValue v);

private:
    Type type_ = Type::NONE;
    bool bool_ = false;
    long long integer_ = 0;
    double real_ = 0;
    std::string string_;
    std::vector<uint8_t> data_;
    std::vector<PlistValue> items_;
    std::vector<std::string> keys_;  // dictionaries: keys_[i] names items_[i]
};

} // namespace platform
