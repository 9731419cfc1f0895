// The group stream of DXF files in the text and the binary form.
#include "files/drawing/dxf_tokens.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "files/drawing/group.h"

namespace drawing::dxf {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A short, printable quotation of a value for a description.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size() && i < 40; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (s.size() > 40)
        out += "...";
    return out + "\"";
}

bool IsNumberType(GroupType t) {
    return t == GroupType::Double || t == GroupType::Int16 || t == GroupType::Int32 ||
           t == GroupType::Int64 || t == GroupType::Bool;
}

bool FitsIntegerType(GroupType t, int64_t v) {
    switch (t) {
    case GroupType::Int16: return v >= -32768 && v <= 65535;
    case GroupType::Int32: return v >= std::numeric_limits<int32_t>::min() && v <= 0xFFFFFFFFLL;
    case GroupType::Bool: return v >= -32768 && v <= 32767;
    default: return true;
    }
}

}  // namespace

bool parseReal(std::string_view text, double& out) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool parseInteger(std::string_view text, int64_t& out) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    int64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) {
        out = v;
        return true;
    }
    // Some writers give integers with a fraction of zero ("1.0").
    double d = 0.0;
    if (parseReal(s, d) && d == std::floor(d) && std::fabs(d) < 9e18) {
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

bool parseHandle(std::string_view text, Handle& out) {
    std::string_view s = Trim(text);
    if (s.empty()) {
        out = kNullHandle;
        return true;
    }
    if (s.size() > 16)
        return false;
    Handle v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return false;
    out = v;
    return true;
}

TokenStream::TokenStream(std::string_view data) : data_(data) {
    constexpr std::string_view kPrefix = "AutoCAD Binary DXF";
    if (data_.substr(0, kPrefix.size()) == kPrefix) {
        if (data_.substr(0, kBinarySentinel.size()) != kBinarySentinel)
            throw Error(ErrorCode::DamagedFile,
                        "The binary DXF file's sentinel is damaged (the first 22 bytes)");
        binary_ = true;
        start_ = kBinarySentinel.size();
        // The first group is 0 SECTION: a second zero byte means two-byte codes.
        wideCodes_ = !(data_.size() > start_ + 1 && data_[start_] == 0 && data_[start_ + 1] == 'S');
    } else if (data_.substr(0, 3) == "\xEF\xBB\xBF") {
        start_ = 3;  // the byte-order mark some editors put before a text file
    }
    rewind();
}

void TokenStream::rewind() {
    pos_ = start_;  // the text form counts lines, so a mark before the first line is no line
    line_ = 0;
}

std::string TokenStream::where(size_t at) const {
    return binary_ ? "byte offset " + std::to_string(at) : "line " + std::to_string(at);
}

void TokenStream::fail(ErrorCode code, size_t at, const std::string& what) const {
    throw Error(code, "DXF " + where(at) + ": " + what);
}

bool TokenStream::next(Token& token) { return binary_ ? nextBinary(token) : nextText(token); }

bool TokenStream::readLine(std::string_view& line) {
    if (pos_ >= data_.size())
        return false;
    const size_t end = data_.find('\n', pos_);
    const size_t stop = end == std::string_view::npos ? data_.size() : end;
    line = data_.substr(pos_, stop - pos_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    pos_ = end == std::string_view::npos ? data_.size() : end + 1;
    ++line_;
    return true;
}

bool TokenStream::nextText(Token& token) {
    std::string_view codeLine;
    // Blank lines at the end of the file (after EOF) are no group.
    do {
        if (!readLine(codeLine))
            return false;
    } while (Trim(codeLine).empty() && pos_ >= data_.size());
    const size_t at = line_;
    int64_t code = 0;
    if (!parseInteger(codeLine, code) || code < 0 || code > 32767 ||
        Trim(codeLine).find('.') != std::string_view::npos)
        fail(ErrorCode::DamagedFile, at, "the group code " + Quote(codeLine) + " is not a number");
    std::string_view value;
    if (!readLine(value))
        fail(ErrorCode::EndOfFile, at, "the file ends after the group code " + std::to_string(code));
    token.code = static_cast<int>(code);
    token.where = at;
    const GroupType type = groupTypeOf(token.code);
    if (type == GroupType::Double) {
        token.form = ValueForm::Real;
        if (!parseReal(value, token.real))
            fail(ErrorCode::DamagedFile, at + 1,
                 "group " + std::to_string(code) + ": " + Quote(value) + " is not a number");
    } else if (IsNumberType(type)) {
        token.form = ValueForm::Integer;
        if (!parseInteger(value, token.integer) || !FitsIntegerType(type, token.integer))
            fail(ErrorCode::DamagedFile, at + 1,
                 "group " + std::to_string(code) + ": " + Quote(value) + " is not an integer of its range");
    } else {
        token.form = ValueForm::Text;
        token.text = value;
    }
    return true;
}

bool TokenStream::nextBinary(Token& token) {
    if (pos_ >= data_.size())
        return false;
    const size_t at = pos_;
    auto need = [&](size_t n, const char* what) {
        if (data_.size() - pos_ < n)
            fail(ErrorCode::EndOfFile, at, std::string("the file ends inside ") + what);
    };
    auto u8 = [&]() { return static_cast<uint8_t>(data_[pos_++]); };
    auto u16 = [&]() {
        const uint16_t v = static_cast<uint16_t>(u8());
        return static_cast<uint16_t>(v | static_cast<uint16_t>(u8()) << 8);
    };
    int code = 0;
    if (wideCodes_) {
        need(2, "a group code");
        code = u16();
    } else {
        need(1, "a group code");
        code = u8();
        if (code == 255) {
            need(2, "a group code");
            code = u16();
        }
    }
    token.code = code;
    token.where = at;
    const std::string group = "group " + std::to_string(code);
    switch (groupTypeOf(code)) {
    case GroupType::Double: {
        need(8, group.c_str());
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<uint64_t>(u8()) << (8 * i);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d))
            fail(ErrorCode::DamagedFile, at, group + ": the value is not a finite number");
        token.form = ValueForm::Real;
        token.real = d;
        return true;
    }
    case GroupType::Int16:
        need(2, group.c_str());
        token.form = ValueForm::Integer;
        token.integer = static_cast<int16_t>(u16());
        return true;
    case GroupType::Int32: {
        need(4, group.c_str());
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(u8()) << (8 * i);
        token.form = ValueForm::Integer;
        token.integer = static_cast<int32_t>(v);
        return true;
    }
    case GroupType::Int64: {
        need(8, group.c_str());
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(u8()) << (8 * i);
        token.form = ValueForm::Integer;
        token.integer = static_cast<int64_t>(v);
        return true;
    }
    case GroupType::Bool:
        need(1, group.c_str());
        token.form = ValueForm::Integer;
        token.integer = u8();
        return true;
    case GroupType::Binary: {
        need(1, group.c_str());
        const size_t n = u8();
        need(n, group.c_str());
        token.form = ValueForm::Bytes;
        token.text = data_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    case GroupType::Unknown:
        fail(ErrorCode::DamagedFile, at, "the group code " + std::to_string(code) + " is not one of the format");
    default: {
        const size_t end = data_.find('\0', pos_);
        if (end == std::string_view::npos)
            fail(ErrorCode::EndOfFile, at, "the file ends inside the text of " + group);
        token.form = ValueForm::Text;
        token.text = data_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }
    }
}

}  // namespace drawing::dxf
