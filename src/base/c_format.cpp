// Locale-free printf-style formatting.
#include "base/c_format.h"

#include <cstdarg>
#include <cstdio>

CLocaleScope::CLocaleScope() {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (cLocale)
        previous_ = uselocale(cLocale);
}

CLocaleScope::~CLocaleScope() {
    if (previous_)
        uselocale(previous_);
}

std::string CFormat(const char* format, ...) {
    CLocaleScope scope;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}
