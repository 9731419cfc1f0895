// SAT text and SAB binary token parsing and writing: the header, the records and their
// tokens. Every read checks the remaining size; numbers are read and written locale-free.
#include "kernel/sat/sat_tokens.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kEndMarker = "End-of-ACIS-data";
constexpr const char* kAsmEndMarker = "End-of-ASM-data";
constexpr const char* kHistoryBegin = "Begin-of-ACIS-History-Data";
constexpr const char* kAsmHistoryBegin = "Begin-of-ASM-History-Data";
constexpr int32_t kFirstAsmVersion = 20000;
constexpr size_t kMaxRecords = 50'000'000;

// SAB tags.
enum : uint8_t {
    TAG_CHAR = 2, TAG_SHORT = 3, TAG_LONG = 4, TAG_FLOAT = 5, TAG_DOUBLE = 6,
    TAG_STR1 = 7, TAG_STR2 = 8, TAG_STR4 = 9, TAG_FALSE = 10, TAG_TRUE = 11,
    TAG_POINTER = 12, TAG_IDENT = 13, TAG_SUBIDENT = 14, TAG_SUB_OPEN = 15,
    TAG_SUB_CLOSE = 16, TAG_TERMINATOR = 17, TAG_LITERAL = 18, TAG_POSITION = 19,
    TAG_VECTOR = 20, TAG_ENUM = 21, TAG_VECTOR2 = 22,
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

struct TextCursor {
    const char* p;
    const char* end;

    void SkipSpace() { while (p < end && IsSpace(*p)) ++p; }
    bool AtEnd() { SkipSpace(); return p >= end; }
    // A word up to white space or the terminator '#'.
    std::string_view Word() {
        SkipSpace();
        const char* s = p;
        while (p < end && !IsSpace(*p) && *p != '#') ++p;
        return std::string_view(s, static_cast<size_t>(p - s));
    }
    bool Int(int64_t& v) {
        auto w = Word();
        if (!w.empty() && w[0] == '@') w.remove_prefix(1);
        if (!w.empty() && w[0] == '+') w.remove_prefix(1);
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        return !w.empty() && r.ec == std::errc() && r.ptr == w.data() + w.size();
    }
    bool Real(double& v) {
        auto w = Word();
        if (!w.empty() && w[0] == '+') w.remove_prefix(1);
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        return !w.empty() && r.ec == std::errc() && r.ptr == w.data() + w.size();
    }
    // A counted string: one separating space, then n characters.
    bool Counted(int64_t n, std::string& s) {
        if (n < 0) return false;
        if (p < end && *p == ' ') ++p;
        if (static_cast<uint64_t>(end - p) < static_cast<uint64_t>(n)) return false;
        s.assign(p, static_cast<size_t>(n));
        p += n;
        return true;
    }
};

bool ParseNumber(std::string_view w, SatToken& tok) {
    if (w.empty()) return false;
    char c = w[0];
    if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9'))) return false;
    if (c == '+') w.remove_prefix(1);
    bool real = w.find_first_of(".eE") != std::string_view::npos;
    if (!real) {
        int64_t v = 0;
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec == std::errc() && r.ptr == w.data() + w.size()) {
            tok = SatToken::Int(v);
            return true;
        }
    }
    double d = 0;
    auto r = std::from_chars(w.data(), w.data() + w.size(), d);
    if (r.ec != std::errc() || r.ptr != w.data() + w.size()) return false;
    tok = SatToken::Real(d);
    return true;
}

bool IsRecordIndex(std::string_view w) {
    if (w.size() < 2 || w[0] != '-') return false;
    for (size_t k = 1; k < w.size(); ++k)
        if (w[k] < '0' || w[k] > '9') return false;
    return true;
}

// Binary reading.
struct BinCursor {
    const uint8_t* p;
    const uint8_t* end;

    size_t Left() const { return static_cast<size_t>(end - p); }
    bool Bytes(void* out, size_t n) {
        if (Left() < n) return false;
        std::memcpy(out, p, n);
        p += n;
        return true;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool I16(int16_t& v) {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        v = static_cast<int16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool I32(int32_t& v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                 (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
        return true;
    }
    bool F64(double& v) {
        uint8_t b[8];
        if (!Bytes(b, 8)) return false;
        uint64_t u = 0;
        for (int k = 7; k >= 0; --k) u = (u << 8) | b[k];
        std::memcpy(&v, &u, 8);
        return true;
    }
    bool F32(double& v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                     (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        float f;
        std::memcpy(&f, &u, 4);
        v = f;
        return true;
    }
    bool Str(size_t lenBytes, std::string& s) {
        uint32_t n = 0;
        if (lenBytes == 1) { uint8_t v; if (!U8(v)) return false; n = v; }
        else if (lenBytes == 2) { int16_t v; if (!I16(v)) return false; n = static_cast<uint16_t>(v); }
        else { int32_t v; if (!I32(v)) return false; n = static_cast<uint32_t>(v); }
        if (Left() < n) return false;
        s.assign(reinterpret_cast<const char*>(p), n);
        p += n;
        return true;
    }
};

void PutU8(std::vector<uint8_t>& o, uint8_t v) { o.push_back(v); }
void PutI16(std::vector<uint8_t>& o, int16_t v) {
    o.push_back(static_cast<uint8_t>(v & 0xff));
    o.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
// Appends the n low bytes of u, least significant first.
template <int n>
void PutLittle(std::vector<uint8_t>& o, uint64_t u) {
    uint8_t b[n];
    for (int k = 0; k < n; ++k) b[k] = static_cast<uint8_t>((u >> (8 * k)) & 0xff);
    o.insert(o.end(), b, b + n);
}
void PutI32(std::vector<uint8_t>& o, int32_t v) { PutLittle<4>(o, static_cast<uint32_t>(v)); }
void PutF64(std::vector<uint8_t>& o, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    PutLittle<8>(o, u);
}
void PutStr(std::vector<uint8_t>& o, const std::string& s) {
    if (s.size() <= 0xff) {
        PutU8(o, TAG_STR1);
        PutU8(o, static_cast<uint8_t>(s.size()));
    } else if (s.size() <= 0xffff) {
        PutU8(o, TAG_STR2);
        PutI16(o, static_cast<int16_t>(static_cast<uint16_t>(s.size())));
    } else {
        PutU8(o, TAG_STR4);
        PutI32(o, static_cast<int32_t>(s.size()));
    }
    o.insert(o.end(), s.begin(), s.end());
}
void PutIdent(std::vector<uint8_t>& o, const std::string& s) {
    const size_t n = std::min<size_t>(s.size(), 255);
    PutU8(o, TAG_IDENT);
    PutU8(o, static_cast<uint8_t>(n));
    o.insert(o.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

int32_t SatLayoutVersion(int64_t headerVersion) {
    if (headerVersion < 100 || headerVersion > 100000) return 0;
    return headerVersion >= kFirstAsmVersion ? 700 : static_cast<int32_t>(headerVersion);
}

namespace {
void SetHeaderVersion(SatHeader& h, int64_t version) {
    h.version = SatLayoutVersion(version);
    h.asmVersion = version >= kFirstAsmVersion ? static_cast<int32_t>(version) : 0;
}
}  // namespace

std::string SatFormatReal(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    // Keep reals recognisable as reals in the text form.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

bool SatParseText(const char* data, size_t size, SatFile& out, std::string& error, size_t* used) {
    out = SatFile{};
    if (!data) { error = "no data"; return false; }
    TextCursor c{data, data + size};
    int64_t v[4];
    for (auto& x : v)
        if (!c.Int(x)) { error = "damaged SAT header (first line)"; return false; }
    if (v[0] < 100 || v[0] > 100000) { error = "unknown SAT version"; return false; }
    SetHeaderVersion(out.header, v[0]);
    out.header.recordCount = static_cast<int32_t>(v[1]);
    out.header.entityCount = static_cast<int32_t>(v[2]);
    out.header.flags = static_cast<int32_t>(v[3]);
    std::string* strings[3] = {&out.header.product, &out.header.acisVersion, &out.header.date};
    for (auto* s : strings) {
        int64_t n;
        if (!c.Int(n) || !c.Counted(n, *s)) { error = "damaged SAT header (second line)"; return false; }
    }
    if (!c.Real(out.header.units) || !c.Real(out.header.resabs) || !c.Real(out.header.resnor)) {
        error = "damaged SAT header (third line)";
        return false;
    }
    bool inHistory = false;
    for (;;) {
        if (c.AtEnd()) {
            if (out.header.recordCount > 0 && out.records.size() >= static_cast<size_t>(out.header.recordCount)) {
                if (used) *used = size;
                return true;
            }
            error = "SAT data ends without its end marker";
            return false;
        }
        std::string_view w = c.Word();
        if (w.empty()) { ++c.p; continue; }  // a stray terminator
        if (w == kEndMarker || w == kAsmEndMarker) {
            // The line end behind the marker belongs to the data; nothing further does.
            if (c.p < c.end && *c.p == '\r') ++c.p;
            if (c.p < c.end && *c.p == '\n') ++c.p;
            if (used) *used = static_cast<size_t>(c.p - data);
            return true;
        }
        if (w == kHistoryBegin || w == kAsmHistoryBegin) { inHistory = true; continue; }
        if (inHistory) {
            if (w.rfind("End-of-ACIS-History", 0) == 0 || w.rfind("End-of-ASM-History", 0) == 0) inHistory = false;
            continue;  // history and rollback data are not kept
        }
        if (IsRecordIndex(w)) {
            w = c.Word();
            if (w.empty()) { error = "SAT record without a type"; return false; }
        }
        if (out.records.size() >= kMaxRecords) { error = "too many SAT records"; return false; }
        SatRecord rec;
        rec.type.assign(w);
        int depth = 0;
        for (;;) {
            c.SkipSpace();
            if (c.p >= c.end) { error = "SAT record \"" + rec.type + "\" is not terminated"; return false; }
            if (*c.p == '#') { ++c.p; break; }
            if (*c.p == '@') {
                int64_t n;
                std::string s;
                if (!c.Int(n) || !c.Counted(n, s)) { error = "damaged SAT string"; return false; }
                rec.tokens.push_back(SatToken::Str(std::move(s)));
                continue;
            }
            std::string_view t = c.Word();
            if (t.empty()) continue;
            SatToken tok;
            if (t == "{") { tok.kind = SatTokKind::SubOpen; ++depth; }
            else if (t == "}") {
                tok.kind = SatTokKind::SubClose;
                if (--depth < 0) { error = "unbalanced SAT subtype"; return false; }
            } else if (t[0] == '$') {
                int64_t n = 0;
                auto r = std::from_chars(t.data() + 1, t.data() + t.size(), n);
                if (r.ec != std::errc() || r.ptr != t.data() + t.size()) { error = "damaged SAT pointer"; return false; }
                tok = SatToken::Ptr(n);
            } else if (!ParseNumber(t, tok)) {
                tok = SatToken::Word(std::string(t));
            }
            rec.tokens.push_back(std::move(tok));
        }
        if (depth != 0) { error = "unbalanced SAT subtype"; return false; }
        out.records.push_back(std::move(rec));
    }
}

namespace {
// Whether the text reader takes the word back as one bare word of a record: not empty, no white
// space or terminator in it, and not read as a number, a pointer, a counted string or a brace.
// Words read from text always are; words from a binary file need not be.
bool IsPlainWord(const std::string& w) {
    if (w.empty()) return false;
    for (char c : w)
        if (IsSpace(c) || c == '#') return false;
    if (w[0] == '$' || w[0] == '@' || w == "{" || w == "}") return false;
    SatToken number;
    return !ParseNumber(w, number);
}

// A record type as the text form can carry it: a word with the characters that would end it
// replaced; "?" for none.
std::string TypeWord(const std::string& type) {
    if (type.empty()) return "?";
    std::string w = type;
    for (char& c : w)
        if (IsSpace(c) || c == '#') c = '_';
    return w;
}

// Whether a record type must follow its record index to be read back as a type: a type that
// looks like an index, or is the end or history marker, would otherwise be taken for those.
bool TypeNeedsIndex(const std::string& word) {
    return IsRecordIndex(word) || word == kEndMarker || word == kAsmEndMarker || word == kHistoryBegin;
}

void AppendTokenText(std::string& s, const SatToken& t) {
    switch (t.kind) {
    case SatTokKind::Int: s += std::to_string(t.i); break;
    case SatTokKind::Real: s += SatFormatReal(t.d[0]); break;
    case SatTokKind::Pointer: s += '$'; s += std::to_string(t.i); break;
    case SatTokKind::Ident:
        // A word the reader would take for something else goes as a counted string.
        if (t.text.empty()) s += '?';
        else if (IsPlainWord(t.text)) s += t.text;
        else { s += '@'; s += std::to_string(t.text.size()); s += ' '; s += t.text; }
        break;
    case SatTokKind::String: s += '@'; s += std::to_string(t.text.size()); s += ' '; s += t.text; break;
    case SatTokKind::Logical: s += t.text.empty() ? (t.i ? "1" : "0") : t.text; break;
    case SatTokKind::Position:
        s += SatFormatReal(t.d[0]); s += ' '; s += SatFormatReal(t.d[1]); s += ' '; s += SatFormatReal(t.d[2]);
        break;
    case SatTokKind::SubOpen: s += '{'; break;
    case SatTokKind::SubClose: s += '}'; break;
    }
}
}  // namespace

std::string SatWriteText(const SatFile& file) {
    const SatHeader& h = file.header;
    std::string s;
    s += std::to_string(h.asmVersion ? h.asmVersion : h.version) + ' ' + std::to_string(h.recordCount) + ' ' +
         std::to_string(h.entityCount) + ' ' + std::to_string(h.flags) + " \n";
    for (const std::string* str : {&h.product, &h.acisVersion, &h.date})
        s += std::to_string(str->size()) + ' ' + *str + ' ';
    s += '\n';
    s += SatFormatReal(h.units) + ' ' + SatFormatReal(h.resabs) + ' ' + SatFormatReal(h.resnor) + " \n";
    for (size_t k = 0; k < file.records.size(); ++k) {
        const SatRecord& r = file.records[k];
        const std::string type = TypeWord(r.type);
        if (TypeNeedsIndex(type)) s += '-' + std::to_string(k) + ' ';
        s += type;
        for (const SatToken& t : r.tokens) {
            s += ' ';
            AppendTokenText(s, t);
        }
        s += " #\n";
    }
    s += file.header.asmVersion ? kAsmEndMarker : kEndMarker;
    s += '\n';
    return s;
}

bool SatIsBinary(const char* data, size_t size) {
    return data && size >= kSabMagicSize && std::memcmp(data, kSabMagic, kSabMagicSize) == 0;
}

namespace {

// The binary parse; without kKeep the records are walked and checked alike but neither their
// tokens nor the records are kept (the extent of the data is all that is asked).
template <bool kKeep>
bool ParseBinary(const char* data, size_t size, SatFile& out, std::string& error, size_t* used) {
    out = SatFile{};
    if (!SatIsBinary(data, size)) { error = "not a binary SAT file"; return false; }
    const uint8_t* base = reinterpret_cast<const uint8_t*>(data);
    BinCursor c{base + kSabMagicSize, base + size};
    int32_t v[4];
    for (auto& x : v)
        if (!c.I32(x)) { error = "damaged binary SAT header"; return false; }
    if (v[0] < 100 || v[0] > 100000) { error = "unknown SAT version"; return false; }
    SetHeaderVersion(out.header, v[0]);
    out.header.recordCount = v[1];
    out.header.entityCount = v[2];
    out.header.flags = v[3];
    std::string* strings[3] = {&out.header.product, &out.header.acisVersion, &out.header.date};
    for (auto* s : strings) {
        uint8_t tag;
        if (!c.U8(tag) || tag < TAG_STR1 || tag > TAG_STR4 ||
            !c.Str(static_cast<size_t>(tag == TAG_STR1 ? 1 : tag == TAG_STR2 ? 2 : 4), *s)) {
            error = "damaged binary SAT header";
            return false;
        }
    }
    double* reals[3] = {&out.header.units, &out.header.resabs, &out.header.resnor};
    for (auto* d : reals) {
        uint8_t tag;
        if (!c.U8(tag) || tag != TAG_DOUBLE || !c.F64(*d)) { error = "damaged binary SAT header"; return false; }
    }
    SatRecord rec;
    size_t records = 0;
    bool haveType = false;
    int depth = 0;
    for (;;) {
        uint8_t tag;
        if (!c.U8(tag)) {
            if (!haveType && out.header.recordCount > 0 &&
                records >= static_cast<size_t>(out.header.recordCount)) {
                if (used) *used = size;
                return true;
            }
            error = "binary SAT data ends without its end marker";
            return false;
        }
        if (!haveType) {
            // A record type: sub-ident parts, then the ident.
            std::string type;
            while (tag == TAG_SUBIDENT) {
                std::string part;
                if (!c.Str(1, part)) { error = "damaged binary SAT record type"; return false; }
                type += part;
                type += '-';
                if (!c.U8(tag)) { error = "damaged binary SAT record type"; return false; }
            }
            std::string last;
            if (tag != TAG_IDENT || !c.Str(1, last)) { error = "binary SAT record without a type"; return false; }
            type += last;
            if (type == kEndMarker || type == kAsmEndMarker) {
                if (used) *used = static_cast<size_t>(c.p - base);
                return true;
            }
            if (records >= kMaxRecords) { error = "too many SAT records"; return false; }
            rec = SatRecord{};
            rec.type = std::move(type);
            haveType = true;
            depth = 0;
            continue;
        }
        SatToken t;
        switch (tag) {
        case TAG_CHAR: { uint8_t b; if (!c.U8(b)) goto damaged; t = SatToken::Int(static_cast<int8_t>(b)); break; }
        case TAG_SHORT: { int16_t s; if (!c.I16(s)) goto damaged; t = SatToken::Int(s); break; }
        case TAG_LONG: case TAG_ENUM: { int32_t n; if (!c.I32(n)) goto damaged; t = SatToken::Int(n); break; }
        case TAG_FLOAT: { double d; if (!c.F32(d)) goto damaged; t = SatToken::Real(d); break; }
        case TAG_DOUBLE: { double d; if (!c.F64(d)) goto damaged; t = SatToken::Real(d); break; }
        case TAG_STR1: case TAG_LITERAL: { std::string s; if (!c.Str(1, s)) goto damaged; t = SatToken::Str(std::move(s)); break; }
        case TAG_STR2: { std::string s; if (!c.Str(2, s)) goto damaged; t = SatToken::Str(std::move(s)); break; }
        case TAG_STR4: { std::string s; if (!c.Str(4, s)) goto damaged; t = SatToken::Str(std::move(s)); break; }
        case TAG_FALSE: t = SatToken::Logic(false, std::string()); break;
        case TAG_TRUE: t = SatToken::Logic(true, std::string()); break;
        case TAG_POINTER: { int32_t n; if (!c.I32(n)) goto damaged; t = SatToken::Ptr(n); break; }
        case TAG_IDENT: case TAG_SUBIDENT: { std::string s; if (!c.Str(1, s)) goto damaged; t = SatToken::Word(std::move(s)); break; }
        case TAG_SUB_OPEN: t.kind = SatTokKind::SubOpen; ++depth; break;
        case TAG_SUB_CLOSE:
            t.kind = SatTokKind::SubClose;
            if (--depth < 0) goto damaged;
            break;
        case TAG_POSITION: case TAG_VECTOR:
            t.kind = SatTokKind::Position;
            if (!c.F64(t.d[0]) || !c.F64(t.d[1]) || !c.F64(t.d[2])) goto damaged;
            break;
        case TAG_VECTOR2: {
            double a, b;
            if (!c.F64(a) || !c.F64(b)) goto damaged;
            if constexpr (kKeep) rec.tokens.push_back(SatToken::Real(a));
            t = SatToken::Real(b);
            break;
        }
        case TAG_TERMINATOR:
            if (depth != 0) goto damaged;
            ++records;
            if constexpr (kKeep) out.records.push_back(std::move(rec));
            haveType = false;
            continue;
        default:
            error = "unknown binary SAT tag " + std::to_string(tag);
            return false;
        }
        if constexpr (kKeep) rec.tokens.push_back(std::move(t));
        continue;
    damaged:
        error = "damaged binary SAT record \"" + rec.type + "\"";
        return false;
    }
}

}  // namespace

bool SatParseBinary(const char* data, size_t size, SatFile& out, std::string& error, size_t* used) {
    return ParseBinary<true>(data, size, out, error, used);
}

bool SatBinaryExtent(const char* data, size_t size, size_t* used, std::string& error) {
    SatFile header;
    return ParseBinary<false>(data, size, header, error, used);
}

std::vector<uint8_t> SatWriteBinary(const SatFile& file) {
    std::vector<uint8_t> o(kSabMagic, kSabMagic + kSabMagicSize);
    // Room for the usual sizes: a tag and up to eight bytes a token, the type and terminator.
    size_t guess = 256;
    for (const SatRecord& r : file.records)
        guess += 24 + r.type.size() + 9 * r.tokens.size();
    o.reserve(guess);
    const SatHeader& h = file.header;
    PutI32(o, h.asmVersion ? h.asmVersion : h.version);
    PutI32(o, h.recordCount);
    PutI32(o, h.entityCount);
    PutI32(o, h.flags);
    PutStr(o, h.product);
    PutStr(o, h.acisVersion);
    PutStr(o, h.date);
    for (double d : {h.units, h.resabs, h.resnor}) {
        PutU8(o, TAG_DOUBLE);
        PutF64(o, d);
    }
    for (const SatRecord& r : file.records) {
        PutIdent(o, r.type);
        for (const SatToken& t : r.tokens) {
            switch (t.kind) {
            case SatTokKind::Int:
                if (t.i >= INT32_MIN && t.i <= INT32_MAX) {
                    PutU8(o, TAG_LONG);
                    PutI32(o, static_cast<int32_t>(t.i));
                } else {
                    PutU8(o, TAG_DOUBLE);
                    PutF64(o, static_cast<double>(t.i));
                }
                break;
            case SatTokKind::Real: PutU8(o, TAG_DOUBLE); PutF64(o, t.d[0]); break;
            case SatTokKind::Pointer: PutU8(o, TAG_POINTER); PutI32(o, static_cast<int32_t>(t.i)); break;
            case SatTokKind::Ident: PutIdent(o, t.text); break;
            case SatTokKind::String: PutStr(o, t.text); break;
            case SatTokKind::Logical: PutU8(o, t.i ? TAG_TRUE : TAG_FALSE); break;
            case SatTokKind::Position:
                PutU8(o, TAG_POSITION);
                PutF64(o, t.d[0]); PutF64(o, t.d[1]); PutF64(o, t.d[2]);
                break;
            case SatTokKind::SubOpen: PutU8(o, TAG_SUB_OPEN); break;
            case SatTokKind::SubClose: PutU8(o, TAG_SUB_CLOSE); break;
            }
        }
        PutU8(o, TAG_TERMINATOR);
    }
    PutIdent(o, file.header.asmVersion ? kAsmEndMarker : kEndMarker);
    return o;
}

bool SatParse(const char* data, size_t size, SatFile& out, std::string& error, size_t* used) {
    if (SatIsBinary(data, size)) return SatParseBinary(data, size, out, error, used);
    return SatParseText(data, size, out, error, used);
}

bool SatHeaderLooksRight(const char* data, size_t size) {
    if (!data) return false;
    if (SatIsBinary(data, size)) {
        const uint8_t* base = reinterpret_cast<const uint8_t*>(data);
        BinCursor c{base + kSabMagicSize, base + size};
        int32_t version = 0;
        return c.I32(version) && version >= 100 && version <= 100000;
    }
    TextCursor c{data, data + size};
    int64_t v[4];
    for (auto& x : v)
        if (!c.Int(x)) return false;
    return v[0] >= 100 && v[0] <= 100000;
}

bool SatReadFileBytes(const char* path, std::vector<char>& bytes, std::string& error) {
    bytes.clear();
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) { error = std::string("cannot open ") + (path ? path : ""); return false; }
    long fileSize = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) fileSize = std::ftell(f);
    if (fileSize < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        error = std::string("cannot read ") + path;
        return false;
    }
    // The header first: a file that does not start as a SAT or SAB file is not read further.
    constexpr size_t kHead = 4096;
    const size_t headSize = std::min(static_cast<size_t>(fileSize), kHead);
    bytes.resize(headSize);
    if (std::fread(bytes.data(), 1, headSize, f) != headSize) {
        std::fclose(f);
        bytes.clear();
        error = std::string("cannot read ") + path;
        return false;
    }
    if (!SatHeaderLooksRight(bytes.data(), bytes.size())) {
        std::fclose(f);
        bytes.clear();
        error = "not a SAT or SAB file";
        return false;
    }
    if (static_cast<uint64_t>(fileSize) > kSatMaxFileBytes) {
        std::fclose(f);
        bytes.clear();
        error = "the SAT file is too large";
        return false;
    }
    bytes.resize(static_cast<size_t>(fileSize));
    const size_t rest = bytes.size() - headSize;
    const size_t got = rest ? std::fread(bytes.data() + headSize, 1, rest, f) : 0;
    std::fclose(f);
    bytes.resize(headSize + got);  // a file that shrank meanwhile is read as far as it goes
    return true;
}
