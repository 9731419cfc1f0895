// The name of the loaded language, kept for the string table and the folder resolver.
#include "base/current_language.h"

namespace {

std::string gCurrentLanguage;

}  // namespace

std::string IString_CurrentLanguage() { return gCurrentLanguage; }

void IString_SetCurrentLanguage(const std::string& language) { gCurrentLanguage = language; }
