// Case-insensitive name order of the program's names (layers, folders, symbols): ASCII letters
// compared without regard to case, each text over its first 255 bytes.
#pragma once

#include <string>

void NameToUpper(char* text);
int NameCompareNoCase(const char* a, const char* b);
int CompareNamesNoCase(const std::string& a, const std::string& b);
int CompareNamesNoCase(const char* a, const char* b);  // a null text counts as empty
bool NameLessNoCase(const std::string& a, const std::string& b);
bool NameGreaterNoCase(const std::string& a, const std::string& b);
bool StringLessNoCase(std::string a, std::string b);
bool StringGreaterNoCase(std::string a, std::string b);
