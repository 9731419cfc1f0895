// The language texts of the links to outside programs that were added after the numbered ones
// (lines of the string table).
#pragma once

#include <cstdint>

// File menu: "Insert Ca&talog Part..."
inline constexpr uint32_t kTextInsertCatalogPart = 5821;
