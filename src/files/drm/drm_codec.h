// The value codec of the older Dorrin 3D file: compact integers, reals and texts, the format
// letters of DrmRecord (checked against the argument types when the call is compiled) and the
// record framing with nested write levels and continuation chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "files/drm/drm_file.h"

struct Pt3D;

// ---- bytes and values ----
// A read past the end gives 0xFF and marks the file as ended.
uint8_t DrmGetByte(DrmFile* file);
void DrmPutByte(DrmFile* file, uint8_t byte);
void DrmPutBytes(DrmFile* file, const uint8_t* data, int32_t length);
int32_t DrmGetCompactInt(DrmFile* file);
void DrmPutCompactInt(DrmFile* file, int32_t value);
double DrmGetCompactDouble(DrmFile* file);
void DrmPutCompactDouble(DrmFile* file, double value);
double DrmLegacyToDouble(const uint8_t bytes[8]);

// Latin-1 bytes to UTF-8 and back (a character outside Latin-1 becomes '?').
std::string DrmLatin1ToUtf8(const char* text, size_t length);
std::string DrmUtf8ToLatin1(const char* text);

// ---- framing ----
void DrmBeginRecord(DrmFile* file, int32_t classPos);
int32_t DrmEndRecord(DrmFile* file, int32_t final);
// Reads a record header: its class position and its body length (continuations resolved).
// 0 when the header cannot be read or the body would end beyond the file.
int16_t DrmReadRecord(DrmFile* file, int32_t* classPos, int32_t* length);
int32_t DrmResolveLength(DrmFile* file, int32_t value);
inline void DrmRecord_Begin(DrmFile* f, int32_t c) { DrmBeginRecord(f, c); }
inline int32_t DrmRecord_End(DrmFile* f, int32_t final) { return DrmEndRecord(f, final); }
inline int16_t DrmRecord_ReadFramed(DrmFile* f, int32_t* c, int32_t* l) { return DrmReadRecord(f, c, l); }

// ---- DrmRecord ----
namespace drm_detail {

enum ArgType : uint8_t {
    kNone, kInt, kI8, kU8, kChar, kI16, kU16, kI32, kU32, kFloat, kDouble, kText, kPoints,
    kGroup, kSymbolRefs, kOther
};

template <class T>
consteval ArgType TypeOf() {
    if constexpr (std::is_same_v<T, int32_t>) return kInt;
    else if constexpr (std::is_same_v<T, int8_t*>) return kI8;
    else if constexpr (std::is_same_v<T, uint8_t*>) return kU8;
    else if constexpr (std::is_same_v<T, char*>) return kChar;
    else if constexpr (std::is_same_v<T, int16_t*>) return kI16;
    else if constexpr (std::is_same_v<T, uint16_t*>) return kU16;
    else if constexpr (std::is_same_v<T, int32_t*>) return kI32;
    else if constexpr (std::is_same_v<T, uint32_t*>) return kU32;
    else if constexpr (std::is_same_v<T, float*>) return kFloat;
    else if constexpr (std::is_same_v<T, double*>) return kDouble;
    else if constexpr (std::is_same_v<T, char**>) return kText;
    else if constexpr (std::is_same_v<T, Pt3D**>) return kPoints;
    else if constexpr (std::is_same_v<T, EntData**>) return kGroup;
    else if constexpr (std::is_same_v<T, DrmSymbolRefs*>) return kSymbolRefs;
    else return kOther;
}

constexpr bool IsByteTarget(ArgType t) { return t == kI8 || t == kU8 || t == kChar; }
constexpr bool IsShortTarget(ArgType t) { return t == kI16 || t == kU16; }
constexpr bool IsLongTarget(ArgType t) { return t == kI32 || t == kU32; }

// Whether the argument types fit the letters of the format, one by one and all used.
consteval bool FormatFits(const char* f, const ArgType* types, size_t n) {
    size_t a = 0;
    auto take = [&](bool ok) {
        if (a >= n || !ok)
            return false;
        ++a;
        return true;
    };
    for (; *f; ++f) {
        const char c = *f;
        bool ok = true;
        switch (c) {
        case ' ': case '\t': case '\n': case '\r': case '\v': case '\f':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            break;
        case '*': case 'A': ok = take(types[a] == kInt); break;
        case '.': {
            const char t = f[1];
            if (!t)
                return false;
            ++f;
            ok = take(types[a] == kInt);
            if (ok)
                ok = take(t == 'i' || t == 'l' ? IsLongTarget(types[a])
                          : t == 's'            ? IsShortTarget(types[a])
                                                : IsByteTarget(types[a]));
            break;
        }
        case 'b': case 'c': ok = take(IsByteTarget(types[a])); break;
        case 's': ok = take(IsShortTarget(types[a])); break;
        case 'i': case 'l': ok = take(IsLongTarget(types[a])); break;
        case 'f': ok = take(types[a] == kFloat); break;
        case 'd': case 'R': case 'E': case 'x': case 'D': ok = take(types[a] == kDouble); break;
        case 'C': ok = take(types[a] == kU16) && take(types[a] == kChar); break;
        case 'S': ok = take(types[a] == kText); break;
        case 'L': ok = take(types[a] == kU8); break;
        case 'V': ok = take(types[a] == kPoints); break;
        case 'G': ok = take(types[a] == kGroup); break;
        case 'Y': ok = take(types[a] == kSymbolRefs); break;
        default: break;   // ignored, as the reader of old files does
        }
        if (!ok)
            return false;
    }
    return a == n;
}

// Reached only when a format does not fit its arguments: not constexpr, so the call does not
// compile.
void FormatDoesNotFitItsArguments();

union Arg {
    int32_t i;
    void* p;
};

template <class T>
Arg ToArg(T v) {
    Arg a{};
    if constexpr (std::is_same_v<T, int32_t>)
        a.i = v;
    else
        a.p = static_cast<void*>(v);
    return a;
}

int32_t RunRecord(DrmFile* file, const char* format, const Arg* args, size_t n);

}  // namespace drm_detail

template <class... Args>
struct DrmFormat {
    const char* text;
    template <size_t N>
    consteval DrmFormat(const char (&s)[N]) : text(s) {
        constexpr drm_detail::ArgType types[] = {drm_detail::TypeOf<Args>()..., drm_detail::kNone};
        if (!drm_detail::FormatFits(s, types, sizeof...(Args)))
            drm_detail::FormatDoesNotFitItsArguments();
    }
};

// Reads (mode 'r') or writes the values the format names. Write: the bytes written (plus what
// the import's letters answer); read: what the import's letters answer; -1 once the stream
// failed or a read went past its end.
template <class... Args>
int32_t DrmRecord(DrmFile* file, DrmFormat<std::type_identity_t<Args>...> format, Args... args) {
    const drm_detail::Arg packed[] = {drm_detail::ToArg<Args>(args)..., drm_detail::Arg{}};
    return drm_detail::RunRecord(file, format.text, packed, sizeof...(Args));
}

// Frees a text that letter S allocated.
void DrmFreeText(char** text);
