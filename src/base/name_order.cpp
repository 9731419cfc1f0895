// Case-insensitive name order: names copied into a 256-byte area, upper-cased, compared.
#include "base/name_order.h"

#include <cstddef>
#include <cstring>

namespace {
// Orders names by upper-casing copies of them and comparing the copies with strcmp, so the
// callers' texts stay unchanged. The other comparisons all go through NameCompareNoCase; names
// that differ only after their 255th byte count as equal.
constexpr size_t kNameArea = 256;

void CopyUpper(const char* text, char (&area)[kNameArea]) {
    size_t n = 0;
    if (text) {
        for (; n + 1 < kNameArea && text[n]; ++n)
            area[n] = text[n];
    }
    area[n] = 0;
    NameToUpper(area);
}
} // namespace

void NameToUpper(char* text) {
    if (!text)
        return;
    for (; *text; ++text) {
        // Works on a to z only, whatever the locale; bytes of accented letters keep their value.
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}

int NameCompareNoCase(const char* a, const char* b) {
    char ua[kNameArea], ub[kNameArea];
    CopyUpper(a, ua);
    CopyUpper(b, ub);
    return std::strcmp(ua, ub);
}

int CompareNamesNoCase(const std::string& a, const std::string& b) {
    return NameCompareNoCase(a.c_str(), b.c_str());
}

int CompareNamesNoCase(const char* a, const char* b) { return NameCompareNoCase(a, b); }

bool NameLessNoCase(const std::string& a, const std::string& b) {
    // Equal names give false, as std::sort requires of its comparison.
    return CompareNamesNoCase(a, b) < 0;
}

bool NameGreaterNoCase(const std::string& a, const std::string& b) {
    return CompareNamesNoCase(a, b) > 0;
}

bool StringLessNoCase(std::string a, std::string b) { return CompareNamesNoCase(a, b) < 0; }

bool StringGreaterNoCase(std::string a, std::string b) { return CompareNamesNoCase(a, b) > 0; }
