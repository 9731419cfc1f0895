// Text and number helpers: display texts of numbers, angles and fractions, angle parsing,
// line and token reading, and bounded string operations on 8-bit texts.
#include "base/text_utils.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "base/base_preferences.h"
#include "base/c_format.h"
#include "base/expression_reader.h"

namespace {

constexpr int kInternalSize = 32;
char sNumberBuffer[kInternalSize];
char sAngleBuffer[kInternalSize];

int DecimalDigitsPref() { return BasePrefs().DisplayDecimalDigits(); }

bool CommaAsDecimalPref() { return BasePrefs().CommaAsDecimal(); }

void DropLeadingBlanks(std::string& text) {
    size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

// A number too long for its buffer: fewer decimals when allowed, then the exponent form
// with as many digits as fit, and "#" when not even that fits.
std::string FitNumber(double value, int precision, int capacity, bool tryFixed,
                      const char* suffix = "") {
    size_t room = static_cast<size_t>(capacity - 1);
    if (tryFixed) {
        for (int q = precision - 1; q >= 0; --q) {
            std::string text = CFormat("%.*f%s", q, value, suffix);
            if (text.size() <= room)
                return text;
        }
    }
    for (int q = std::min(precision, capacity); q >= 0; --q) {
        std::string text = CFormat("%.*e%s", q, value, suffix);
        if (text.size() <= room)
            return text;
    }
    return "#";
}

void CommaForPoint(std::string& text) {
    if (CommaAsDecimalPref())
        std::replace(text.begin(), text.end(), '.', ',');
}

// Copies a text that is known to fit (length < capacity) and returns the buffer, or null
// when the text is empty.
char* Deliver(const std::string& text, char* buffer, int capacity) {
    size_t length = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length ? buffer : nullptr;
}

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Windows-1252 case mapping, independent of the process locale.
unsigned char ToUpper1252(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

unsigned char ToLower1252(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

template <class Same> int16_t CompareN(const char* a, const char* b, int16_t n, Same same) {
    if (!a || !b || n == 0)
        return 0;
    if (n > 0) {
        for (int i = 0; i < n; ++i) {
            if (!same(static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i])))
                return 0;
            if (a[i] == '\0')
                return 1;
        }
        return 1;
    }
    for (size_t i = 0;; ++i) {
        if (!same(static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i])))
            return 0;
        if (a[i] == '\0')
            return 1;
    }
}

} // namespace

// ---- numbers ------------------------------------------------------------------------------

char* FormatNumber(double value, char* buffer, int16_t capacity, int16_t trimZeros,
                   int16_t precision) {
    int cap = capacity;
    if (!buffer || cap < 2) {
        buffer = sNumberBuffer;
        cap = kInternalSize;
    }
    int p = precision;
    bool general = false;
    if (p >= 200) {
        general = true;
        p -= 200;
    }
    int digits = std::max(0, DecimalDigitsPref());
    if (p == 0)
        p = digits;
    else if (p < 0)
        p = std::max(-p, digits);
    if (p >= cap)
        p = cap - 2;
    const int width = cap - 2;

    std::string text;
    bool fixed = true;
    if (general) {
        text = CFormat("%#*.*g", width, p, value);
        if (text.find('e') != std::string::npos) {
            if (std::fabs(value) <= 1.0) {
                fixed = false;
            } else {
                text = CFormat("%#*.*g", width, p + 1, value);
                fixed = text.find('e') == std::string::npos;
            }
        }
    }
    if (fixed) {
        text = CFormat("%*.*lf", width, p, value);
        size_t n = text.size();
        if (trimZeros && n > 0 && text[n - 1] == '0' && p >= 2) {
            while (n > 3 && text[n - 2] == '0')
                --n;
            text.resize(n);
        }
        // A value that shows as zero shows no sign: -1e-17 and -0.0 read 0.0, not -0.0.
        if (text.find_first_of("123456789") == std::string::npos) {
            const size_t minus = text.find('-');
            if (minus != std::string::npos)
                text.erase(minus, 1);
        }
    }
    DropLeadingBlanks(text);
    if (text.size() > static_cast<size_t>(cap - 1))
        text = FitNumber(value, p, cap, fixed);
    CommaForPoint(text);
    return Deliver(text, buffer, cap);
}

int16_t FormatTrimmedNumber(double value, int16_t width, int16_t precision, char* buffer,
                            int16_t capacity) {
    if (!buffer || capacity < 1 || precision > width)
        return 0;
    std::string text = CFormat("%*.*lf", width, precision, value);
    // Trailing zeros of the decimals go, down to one digit after the point.
    if (text.find('.') != std::string::npos) {
        while (text.size() > 3 && text.back() == '0' && text[text.size() - 2] != '.')
            text.pop_back();
    }
    if (text.size() > static_cast<size_t>(capacity - 1))
        DropLeadingBlanks(text);
    if (text.size() > static_cast<size_t>(capacity - 1))
        text = FitNumber(value, precision, capacity, true);
    CommaForPoint(text);
    Deliver(text, buffer, capacity);
    return 1;
}

// ---- angles -------------------------------------------------------------------------------

double SplitDegrees(double angle, double* degrees, double* minutes, double* seconds) {
    double a = std::fabs(angle);
    double d, m, s;
    if (std::isnan(a)) {
        d = m = s = a;
    } else {
        double scaled = std::trunc(a * 360000.0);
        if (scaled < 9.0e15) {
            // Hundredths of a second, rounded up from one hundredth.
            uint64_t h = static_cast<uint64_t>(scaled) + 99;
            d = static_cast<double>(h / 360000);
            m = static_cast<double>((h % 360000) / 6000);
            s = static_cast<double>((h % 6000) / 100);
        } else {
            // Far beyond any real angle: minutes and seconds are below the precision.
            d = std::trunc(a);
            m = s = 0.0;
        }
    }
    if (degrees)
        *degrees = d;
    if (minutes)
        *minutes = m;
    if (seconds)
        *seconds = s;
    return d;
}

char* FormatAngleText(double angle, int flags, char* buffer, int16_t capacity) {
    int cap = capacity;
    if (!buffer || cap < 2) {
        buffer = sAngleBuffer;
        cap = kInternalSize;
    }
    if (flags & 0x8000)
        angle *= 57.29577951308232;
    double d, m, s;
    SplitDegrees(angle, &d, &m, &s);
    if (flags & 4) {
        if ((flags & 2) && s == 0.0)
            flags = (flags & ~2) | 1;
        if ((flags & 1) && m == 0.0)
            flags &= ~1;
    }
    const char* sign = angle < 0.0 ? "-" : "";
    const int degree = static_cast<unsigned char>(kDegreeSign);
    std::string text;
    if (flags & 2) {
        text = CFormat("%s%.0f%c %.0f' %.0f\"", sign, d, degree, m, s);
    } else if (flags & 1) {
        if (s >= 30.0)
            m += 1.0;
        text = CFormat("%s%.0f%c %.0f'", sign, d, degree, m);
    } else {
        if (s >= 30.0)
            m += 1.0;
        if (m >= 30.0)
            d += 1.0;
        text = CFormat("%s%.0f%c", sign, d, degree);
    }
    if (text.size() > static_cast<size_t>(cap - 1)) {
        const char suffix[2] = {kDegreeSign, '\0'};
        text = FitNumber(angle, 6, cap, false, suffix);
    }
    return Deliver(text, buffer, cap);
}

int16_t ParseAngleText(const char* text, double* angle, double* degrees, double* minutes,
                       double* seconds) {
    if (!text || !*text)
        return 0;
    double slots[3] = {0.0, 0.0, 0.0};
    int index = 0;
    bool negative = false;
    bool error = false;
    const char* p = text;
    {
        CLocaleScope scope;
        while (*p && !error && index <= 2) {
            while (IsSpace(static_cast<unsigned char>(*p)))
                ++p;
            if (!*p)
                break;
            if (*p == '-') {
                negative = true;
                ++p;
            }
            char* end = nullptr;
            errno = 0;
            double number = static_cast<double>(std::strtol(p, &end, 10));
            // A decimal number, or a whole number beyond the integer range, is read again.
            if (*end == '.' || errno == ERANGE)
                number = std::strtod(p, &end);
            if (end == p) {
                error = true;  // no number where one was expected
                break;
            }
            p = end;
            while (IsSpace(static_cast<unsigned char>(*p)))
                ++p;
            char c = *p;
            if (c != '\0' && !(c >= '0' && c <= '9')) {
                ++p;
                if (c == kDegreeSign || c == 'd' || c == 'o') {
                    if (index > 0)
                        error = true;
                } else if (c == '\'' || c == 'm') {
                    if (index > 1)
                        error = true;
                    else
                        index = 1;
                } else if (c == '"' || c == 's') {
                    index = 2;
                } else if (c != '/') {
                    error = true;
                }
            }
            if (!error)
                slots[index++] = number;
        }
    }
    double value = 0.0;
    if (error) {
        const char* end = nullptr;
        if (!Expressions().Evaluate(text, &end, &value))
            return 0;
    } else {
        value = slots[0] + slots[1] / 60.0 + slots[2] / 3600.0;
        if (negative)
            value = -value;
    }
    if (angle)
        *angle = value;
    SplitDegrees(value, degrees, minutes, seconds);
    return 1;
}

int16_t FormatAngleList(const double* angles, int16_t count, char* buffer, int16_t capacity) {
    if (!buffer || capacity < 1)
        return 0;
    if (!angles || count <= 0)
        return 1;
    std::string joined;
    int16_t result = 1;
    for (int i = 0; i < count; ++i) {
        char item[kInternalSize];
        const char* text = FormatAngleText(angles[i], 6, item, kInternalSize);
        std::string next = joined;
        if (i > 0)
            next += ';';
        next += text ? text : "";
        if (next.size() > static_cast<size_t>(capacity - 1)) {
            result = 0;  // only whole angles are written
            break;
        }
        joined = std::move(next);
    }
    Deliver(joined, buffer, capacity);
    return result;
}

int16_t ParseAngleList(const char* text, double* angles, int16_t maxAngles, int16_t* count) {
    if (!text || !angles || !count)
        return 0;
    // One slot more than the list may hold tells a text with too many items.
    char tokens[kMaxAngleListItems + 1][kTokenSize];
    int16_t tokenCount = 0;
    SplitTokens(text, tokens, kMaxAngleListItems + 1, &tokenCount, ";,");
    const int room = std::clamp<int>(maxAngles, 0, kMaxAngleListItems);
    int16_t result = 1;
    *count = 0;
    for (int i = 0; i < tokenCount; ++i) {
        if (i >= room) {
            result = 0;
            break;
        }
        ++*count;
        if (!ParseAngleText(tokens[i], &angles[i], nullptr, nullptr, nullptr))
            result = 0;
    }
    return result;
}

// ---- fractions ----------------------------------------------------------------------------

void ReduceFraction(int16_t* numerator, int16_t* denominator) {
    if (!numerator || !denominator)
        return;
    while (*numerator >= 2 && *numerator % 2 == 0) {
        *numerator = static_cast<int16_t>(*numerator / 2);
        *denominator = static_cast<int16_t>(*denominator / 2);
    }
}

void FormatFraction(double value, int16_t code, char* numText, char* denText, char* fracText,
                    int16_t capacity) {
    if (capacity < 1)
        return;
    for (char* out : {numText, denText, fracText})
        if (out)
            out[0] = '\0';
    auto put = [capacity](char* out, const std::string& text) {
        if (out && text.size() < static_cast<size_t>(capacity))
            std::memcpy(out, text.c_str(), text.size() + 1);
    };
    const int den = (code >= 0 && code <= 7) ? (1 << code) : 0;
    if (!std::isfinite(value) || den == 1)
        return;
    const double whole = std::trunc(value);
    const double part = value - whole;
    // |part| < 1, so the numerator is within [-den, den].
    int16_t num = static_cast<int16_t>(std::round(den * part));
    if (num == den && num > 0) {
        // |value| < 2^52 here, since it has a fractional part.
        put(fracText, CFormat("%lld", static_cast<long long>(std::round(value))));
        return;
    }
    if (num <= 0)
        return;
    int16_t reducedDen = static_cast<int16_t>(den);
    ReduceFraction(&num, &reducedDen);
    std::string numberText = CFormat((num < 10 && reducedDen > 10) ? "% d" : "%d", num);
    std::string denominatorText = CFormat("%d", reducedDen);
    const char* middle = code < 3 ? "_ ^" : code <= 5 ? "__ ^" : "___ ^";
    put(numText, numberText);
    put(denText, denominatorText);
    put(fracText, numberText + "^" + middle + denominatorText);
}

// ---- lines and tokens ---------------------------------------------------------------------

int16_t ReadLine(FILE* file, char* buffer, int32_t capacity) {
    if (!file || !buffer || capacity < 1 || std::feof(file))
        return 0;
    int32_t stored = 0;
    bool any = false;
    for (;;) {
        int c = std::fgetc(file);
        if (c == EOF) {
            if (!any) {
                buffer[0] = '\0';
                return 0;
            }
            break;
        }
        any = true;
        if (c == '\r') {
            int next = std::fgetc(file);
            if (next != '\n' && next != EOF)
                std::ungetc(next, file);
            break;
        }
        if (c == '\n')
            break;
        if (stored < capacity - 1)
            buffer[stored++] = static_cast<char>(c);
        // Characters beyond the capacity are dropped up to the end of the line.
    }
    buffer[stored] = '\0';
    return 1;
}

void SplitTokens(const char* text, char (*tokens)[kTokenSize], int16_t slotCount,
                 int16_t* count, const char* separators) {
    int16_t stored = 0;
    if (text && tokens && slotCount > 0) {
        auto isSeparator = [separators](char c) {
            return c == '\n' || (separators && c != '\0' && std::strchr(separators, c));
        };
        const char* p = text;
        while (*p) {
            while (*p && isSeparator(*p))
                ++p;
            if (!*p)
                break;
            const char* start = p;
            while (*p && !isSeparator(*p))
                ++p;
            if (stored >= slotCount)
                break;  // no slot left: the remaining tokens are dropped
            size_t length = std::min(static_cast<size_t>(p - start),
                                     static_cast<size_t>(kTokenSize - 1));
            std::memcpy(tokens[stored], start, length);
            tokens[stored][length] = '\0';
            ++stored;
        }
    }
    if (count)
        *count = stored;
}

// ---- strings ------------------------------------------------------------------------------

uint16_t STR_FindIndex(const char* text, const char* pattern) {
    if (!text || !pattern)
        return 0xFFFF;
    const char* found = std::strstr(text, pattern);
    if (!found || found - text >= 0xFFFF)
        return 0xFFFF;
    return static_cast<uint16_t>(found - text);
}

int16_t StrEqualN(const char* a, const char* b, int16_t n) {
    return CompareN(a, b, n, [](unsigned char x, unsigned char y) { return x == y; });
}

int16_t StrEqualNoCase(const char* a, const char* b, int16_t n) {
    return CompareN(a, b, n, [](unsigned char x, unsigned char y) {
        return ToUpper1252(x) == ToUpper1252(y);
    });
}

int16_t STR_ReplaceFirst(const char* source, char* destination, const char* pattern,
                         const char* replacement, uint32_t size) {
    if (!source || !destination || size == 0)
        return 0;
    const size_t sourceLength = std::strlen(source);
    const auto s0 = reinterpret_cast<uintptr_t>(source);
    const auto d0 = reinterpret_cast<uintptr_t>(destination);
    if (s0 < d0 + size && d0 < s0 + sourceLength + 1)
        return 0;  // overlapping buffers: nothing is done
    std::string result(source, sourceLength);
    const char* found = pattern ? std::strstr(source, pattern) : nullptr;
    if (found) {
        result.resize(static_cast<size_t>(found - source));
        result += replacement ? replacement : "";
        result += found + std::strlen(pattern);
    }
    if (result.size() >= size) {
        destination[0] = '\0';
        return 0;
    }
    std::memcpy(destination, result.c_str(), result.size() + 1);
    return found ? 1 : 0;
}

int16_t StrCopyN(char* destination, const char* source, uint32_t size) {
    if (!destination || !source || size == 0)
        return 0;
    size_t length = strnlen(source, size - 1);
    std::memmove(destination, source, length);
    std::memset(destination + length, 0, size - length);
    return 1;
}

std::string STR_JoinSentences(const std::string& first, const std::string& second) {
    std::string a = first;
    while (!a.empty() && a.back() == ' ')
        a.pop_back();
    const size_t start = second.find_first_not_of(' ');
    const std::string b = start == std::string::npos ? std::string() : second.substr(start);
    if (a.empty() || b.empty())
        return a.empty() ? b : a;
    if (std::string(".!?:;").find(a.back()) == std::string::npos)
        a += '.';
    return a + ' ' + b;
}

int16_t StrCatN(char* destination, const char* source, uint32_t size) {
    if (!destination || !source || size == 0)
        return 0;
    size_t length = strnlen(destination, size);
    if (length >= size - 1)
        return 0;
    return StrCopyN(destination + length, source, static_cast<uint32_t>(size - length));
}

char* STR_ChangeCase(const char* source, char* destination, int16_t mode) {
    if (!source)
        return nullptr;
    char* out = destination ? destination : const_cast<char*>(source);
    unsigned char before = ' ';
    for (size_t i = 0;; ++i) {
        unsigned char c = static_cast<unsigned char>(source[i]);
        if (c == '\0') {
            out[i] = '\0';
            break;
        }
        unsigned char changed;
        if (mode == 2)
            changed = ToLower1252(c);
        else if (mode == 3)
            changed = before == ' ' ? ToUpper1252(c) : ToLower1252(c);
        else
            changed = ToUpper1252(c);
        out[i] = static_cast<char>(changed);
        before = c;
    }
    return out;
}

char* STR_ChangeCaseInPlace(char* text, int16_t mode) { return STR_ChangeCase(text, nullptr, mode); }

char* STR_TrimLeadingBlanks(char* text) {
    if (!text)
        return nullptr;
    size_t skip = 0;
    while (text[skip] == ' ')
        ++skip;
    if (skip)
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    return text;
}
