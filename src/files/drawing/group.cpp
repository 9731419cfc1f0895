// Group codes and their typed values.
#include "files/drawing/group.h"

#include <cmath>
#include <limits>

namespace drawing {

// Decides from a group code which kind of value it carries, and builds and reads the values
// themselves. The code alone gives the kind, while the variant records what was really stored, so
// the two can differ. The factories named "of" check the kind before storing; the other factories
// store what they get under any code. The accessors convert between the two number forms and
// otherwise fall back to an empty value. In the range chain the first match wins, so 5 and 105
// must stay ahead of the text ranges that contain them.
GroupType groupTypeOf(int code) {
    if (code == 5 || code == 105)
        return GroupType::Handle;
    // 100 to 109 are texts (101 the embedded-object marker of R2013 and later), but for 105.
    if ((code >= 0 && code <= 9) || (code >= 100 && code <= 109) || code == 999)
        return GroupType::String;
    if (code >= 10 && code <= 59)
        return GroupType::Double;
    if (code >= 60 && code <= 79)
        return GroupType::Int16;
    if (code >= 90 && code <= 99)
        return GroupType::Int32;
    if (code >= 110 && code <= 149)
        return GroupType::Double;
    if (code >= 160 && code <= 169)
        return GroupType::Int64;
    if (code >= 170 && code <= 179)
        return GroupType::Int16;
    if (code >= 210 && code <= 239)
        return GroupType::Double;
    if (code >= 270 && code <= 289)
        return GroupType::Int16;
    if (code >= 290 && code <= 299)
        return GroupType::Bool;
    if (code >= 300 && code <= 309)
        return GroupType::String;
    if (code >= 310 && code <= 319)
        return GroupType::Binary;
    if (code >= 320 && code <= 369)
        return GroupType::Handle;
    if (code >= 370 && code <= 389)
        return GroupType::Int16;
    if (code >= 390 && code <= 399)
        return GroupType::Handle;
    if (code >= 400 && code <= 409)
        return GroupType::Int16;
    if (code >= 410 && code <= 419)
        return GroupType::String;
    if (code >= 420 && code <= 429)
        return GroupType::Int32;
    if (code >= 430 && code <= 439)
        return GroupType::String;
    if (code >= 440 && code <= 459)
        return GroupType::Int32;
    if (code >= 460 && code <= 469)
        return GroupType::Double;
    if (code >= 470 && code <= 479)
        return GroupType::String;
    if (code >= 480 && code <= 481)
        return GroupType::Handle;
    // 1004 and 1005 lie inside the text range 1000 to 1009, so both tests must come before it;
    // placed after it they would never be reached.
    if (code == 1004)
        return GroupType::Binary;
    if (code == 1005)
        return GroupType::Handle;
    if (code >= 1000 && code <= 1009)
        return GroupType::String;
    if (code >= 1010 && code <= 1059)
        return GroupType::Double;
    if (code >= 1060 && code <= 1070)
        return GroupType::Int16;
    if (code == 1071)
        return GroupType::Int32;
    // Negative codes and the gaps between the ranges end here, for example 80 to 89, 180 to 209
    // and everything from 1072 up.
    return GroupType::Unknown;
}

namespace {

// Handle counts as a number because handles are stored as int64_t.
bool isNumberType(GroupType t) {
    return t == GroupType::Double || t == GroupType::Int16 || t == GroupType::Int32 ||
           t == GroupType::Int64 || t == GroupType::Bool || t == GroupType::Handle;
}

const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

const Bytes& emptyBytes() {
    static const Bytes empty;
    return empty;
}

// A double as an integer, truncated towards zero and kept within the 64-bit range.
int64_t toInteger(double d) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d))
        return 0;
    // The limits sit just inside the int64_t range (about 9.22e18), so the cast only sees values
    // that fit.
    if (d >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

}  // namespace

GroupValue GroupValue::text(int code, std::string value) {
    GroupValue g;
    g.code_ = code;
    g.value_ = std::move(value);
    return g;
}

// The stored form counts in comparisons: real(40, 1.0) and integer(40, 1) are unequal, although
// both read back as 1.
GroupValue GroupValue::real(int code, double value) {
    GroupValue g;
    g.code_ = code;
    g.value_ = value;
    return g;
}

GroupValue GroupValue::integer(int code, int64_t value) {
    GroupValue g;
    g.code_ = code;
    g.value_ = value;
    return g;
}

GroupValue GroupValue::handle(int code, Handle value) {
    return integer(code, static_cast<int64_t>(value));
}

GroupValue GroupValue::binary(int code, Bytes value) {
    GroupValue g;
    g.code_ = code;
    g.value_ = std::move(value);
    return g;
}

GroupValue GroupValue::of(int code, std::string value) {
    const GroupType t = groupTypeOf(code);
    // Unknown codes pass this test, so a text can be kept under a code outside the ranges; the
    // number overloads throw for such a code.
    if (t == GroupType::Binary || isNumberType(t))
        throw Error(ErrorCode::InvalidInput, "Group code " + std::to_string(code) + " takes no text");
    return text(code, std::move(value));
}

GroupValue GroupValue::of(int code, double value) {
    const GroupType t = groupTypeOf(code);
    if (t == GroupType::Double)
        return real(code, value);
    // Truncates for every integer kind without narrowing to its width: of(70, 2.9) stores 2, and
    // of(290, 5.0) stores 5, not 1.
    if (isNumberType(t))
        return integer(code, toInteger(value));
    throw Error(ErrorCode::InvalidInput, "Group code " + std::to_string(code) + " takes no number");
}

GroupValue GroupValue::of(int code, int64_t value) {
    const GroupType t = groupTypeOf(code);
    // Makes of(40, 3) hold the double 3.0. Integers beyond 2^53 may be rounded here.
    if (t == GroupType::Double)
        return real(code, static_cast<double>(value));
    if (isNumberType(t))
        return integer(code, value);
    throw Error(ErrorCode::InvalidInput, "Group code " + std::to_string(code) + " takes no number");
}

// The reference points into this value, or to a shared empty string when no text is held, so it
// must not outlive the value.
const std::string& GroupValue::asString() const {
    const std::string* s = std::get_if<std::string>(&value_);
    return s ? *s : emptyString();
}

double GroupValue::asDouble() const {
    if (const double* d = std::get_if<double>(&value_))
        return *d;
    if (const int64_t* i = std::get_if<int64_t>(&value_))
        return static_cast<double>(*i);
    return 0.0;
}

int64_t GroupValue::asInt() const {
    if (const int64_t* i = std::get_if<int64_t>(&value_))
        return *i;
    if (const double* d = std::get_if<double>(&value_))
        return toInteger(*d);
    return 0;
}

// Accepts only the integer form: a stored double gives the null handle, though asInt would convert
// it.
Handle GroupValue::asHandle() const {
    if (const int64_t* i = std::get_if<int64_t>(&value_))
        return static_cast<Handle>(*i);
    return kNullHandle;
}

const Bytes& GroupValue::asBytes() const {
    const Bytes* b = std::get_if<Bytes>(&value_);
    return b ? *b : emptyBytes();
}

// Later groups with the same code are not seen. The pointer refers into the vector and is lost
// when that reallocates.
const GroupValue* findGroup(const Groups& groups, int code) {
    for (const GroupValue& g : groups)
        if (g.code() == code)
            return &g;
    return nullptr;
}

}  // namespace drawing
