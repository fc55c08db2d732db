/*
 * Builds and reads a tagged tree value: the factories set the type tag and, for leaves, the
 * matching member, and the accessors switch on the tag to convert or fall back. Arrays and
 * dictionaries both keep their children in items_, while a dictionary fills keys_ in step with it.
 * Lookups that return a reference hand out a shared static empty when they find nothing, so calls
 * can be chained through missing levels without null checks.
 */
#include "platform/nodes/PlistValue.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

const PlistValue& noneValue() {
    static const PlistValue none;
    return none;
}

bool parseNumber(const std::string& s, double& out) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\n' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\n' || s[e - 1] == '\r')) --e;
    // from_chars takes a leading minus but no plus, so the plus is stepped over: "+1.5" gives 1.5,
    // and a lone "+" fails as empty.
    if (b < e && s[b] == '+') ++b;
    if (b == e) return false;
    double v = 0;
    auto r = std::from_chars(s.data() + b, s.data() + e, v);
    // Text such as "inf" or "nan" parses but is turned down here; out is written only on success.
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

} // namespace

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::BOOL;
    v.bool_ = b;
    return v;
}

PlistValue PlistValue::makeInteger(long long i) {
    PlistValue v;
    v.type_ = Type::INTEGER;
    v.integer_ = i;
    return v;
}

PlistValue PlistValue::makeReal(double d) {
    PlistValue v;
    v.type_ = Type::REAL;
    v.real_ = d;
    return v;
}

PlistValue PlistValue::makeString(std::string s, Type type) {
    PlistValue v;
    // Any type other than DATE becomes STRING, so the tag fits string_ whatever is passed.
    v.type_ = type == Type::DATE ? Type::DATE : Type::STRING;
    v.string_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeData(std::vector<uint8_t> bytes) {
    PlistValue v;
    v.type_ = Type::DATA;
    v.data_ = std::move(bytes);
    return v;
}

PlistValue PlistValue::makeArray() {
    PlistValue v;
    v.type_ = Type::ARRAY;
    return v;
}

PlistValue PlistValue::makeDict() {
    PlistValue v;
    v.type_ = Type::DICT;
    return v;
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
    case Type::BOOL: return bool_ ? 1.0 : 0.0;
    case Type::INTEGER: return static_cast<double>(integer_);
    case Type::REAL: return std::isfinite(real_) ? real_ : fallback;
    case Type::STRING: {
        double v;
        return parseNumber(string_, v) ? v : fallback;
    }
    default: return fallback;
    }
}

// The negated comparison below is also true for NaN, which can only get here through the fallback.
float PlistValue::asFloat(float fallback) const {
    double v = asDouble(fallback);
    // Out of float range is not a usable value either.
    if (!(std::fabs(v) <= 3.0e38)) return fallback;
    return static_cast<float>(v);
}

int PlistValue::asInt(int fallback) const {
    if (type_ == Type::INTEGER) {
        if (integer_ > INT_MAX) return INT_MAX;
        if (integer_ < INT_MIN) return INT_MIN;
        return static_cast<int>(integer_);
    }
    double v = asDouble(static_cast<double>(fallback));
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    // Within it the cast truncates toward zero: "2.9" gives 2.
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
    case Type::BOOL: return bool_;
    case Type::INTEGER: return integer_ != 0;
    case Type::REAL: return real_ != 0;
    case Type::STRING: {
        // The words match by exact case: "True" falls through to parseNumber(), fails there and
        // gives the fallback, while "1" becomes true as a number.
        if (string_ == "true" || string_ == "YES" || string_ == "yes") return true;
        if (string_ == "false" || string_ == "NO" || string_ == "no") return false;
        double v;
        return parseNumber(string_, v) ? v != 0 : fallback;
    }
    default: return fallback;
    }
}

std::string PlistValue::asString(const std::string& fallback) const {
    switch (type_) {
    case Type::STRING:
    case Type::DATE: return string_;
    case Type::BOOL: return bool_ ? "true" : "false";
    case Type::INTEGER: return std::to_string(integer_);
    case Type::REAL: {
        char buf[64];
        // Seventeen significant digits are enough to read the same double back.
        std::snprintf(buf, sizeof buf, "%.17g", real_);
        return buf;
    }
    default: return fallback;
    }
}

const PlistValue& PlistValue::at(size_t index) const { return index < items_.size() ? items_[index] : noneValue(); }

const std::string& PlistValue::keyAt(size_t index) const {
    static const std::string empty;
    return type_ == Type::DICT && index < keys_.size() ? keys_[index] : empty;
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::DICT) return nullptr;
    // Searching from the back lets the last of several equal keys win. The returned pointer goes
    // into items_, so a later insert() can invalidate it.
    for (size_t i = keys_.size(); i-- > 0;) {
        if (keys_[i] == key) return &items_[i];
    }
    return nullptr;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? *v : noneValue();
}

void PlistValue::append(PlistValue v) {
    if (type_ == Type::ARRAY) items_.push_back(std::move(v));
}

void PlistValue::insert(std::string key, PlistValue v) {
    if (type_ != Type::DICT) return;
    // Keys are not checked for duplicates; both vectors must grow together, as find() and keyAt()
    // rely on equal indexes.
    keys_.push_back(std::move(key));
    items_.push_back(std::move(v));
}

} // namespace platform
