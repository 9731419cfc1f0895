// Locale-free number text: printf-style formatting and parsing under the "C" locale, whatever
// locale the process runs in.
#pragma once

#include <locale.h>
#include <string>

// Makes the "C" locale current on this thread while it lives.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_ = static_cast<locale_t>(0);
};

// printf-style formatting under the "C" locale into a string of any length.
__attribute__((format(printf, 1, 2))) std::string CFormat(const char* format, ...);
