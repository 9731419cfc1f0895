// The language the program's texts are shown in: named by the string table as it loads, read
// wherever a path or a code page depends on it (the language sub-folders of the data folders).
#pragma once

#include <string>

// The loaded language's name; empty before the string table loads and after it is unloaded.
std::string IString_CurrentLanguage();
// Names the loaded language (empty: none); the string table's loading and unloading call it.
void IString_SetCurrentLanguage(const std::string& language);
