// The texts of the interface by number from the language file.
#pragma once

#include <cstdint>
#include <string>

// The language text of an id ("" when it has none).
std::string Menu_Text(uint32_t id);
