// Raw group values: one code and its value, typed by the code ranges of the drawing exchange
// format. Whatever the database does not model (the data of unknown kinds, header variables
// without a typed field, extended data, xrecords) is kept as groups, so that a read followed by
// a write gives the values back unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "files/drawing/drawing_types.h"

namespace drawing {

using Bytes = std::vector<uint8_t>;

// The value kind of a group code.
enum class GroupType : uint8_t {
    Unknown,  // a code outside every range
    String,   // texts (UTF-8)
    Double,
    Int16,
    Int32,
    Int64,
    Bool,
    Handle,   // a reference to an object (written as hexadecimal in the text form)
    Binary,   // binary chunks
};
GroupType groupTypeOf(int code);

class GroupValue {
public:
    GroupValue() = default;
    static GroupValue text(int code, std::string value);
    static GroupValue real(int code, double value);
    static GroupValue integer(int code, int64_t value);
    static GroupValue handle(int code, Handle value);
    static GroupValue binary(int code, Bytes value);
    // A value of the kind the code asks for, from the form given: a string for a number code
    // is refused (Error InvalidInput), a number is accepted for every number code.
    static GroupValue of(int code, std::string value);
    static GroupValue of(int code, double value);
    static GroupValue of(int code, int64_t value);
    static GroupValue of(int code, int value) { return of(code, int64_t{value}); }

    int code() const { return code_; }
    GroupType type() const { return groupTypeOf(code_); }
    // The value is held as a text (or as bytes) rather than as a number.
    bool holdsText() const { return std::holds_alternative<std::string>(value_); }
    bool holdsBytes() const { return std::holds_alternative<Bytes>(value_); }

    // The value in the form asked for; a number asked as another kind of number is converted
    // (integers are truncated towards zero), any other mismatch gives the empty value.
    const std::string& asString() const;
    double asDouble() const;
    int64_t asInt() const;
    Handle asHandle() const;
    const Bytes& asBytes() const;

    bool operator==(const GroupValue&) const = default;

private:
    int code_ = 0;
    std::variant<int64_t, double, std::string, Bytes> value_ = int64_t{0};
};

using Groups = std::vector<GroupValue>;

// The first group of the code in a run of groups; null when there is none.
const GroupValue* findGroup(const Groups& groups, int code);

}  // namespace drawing
