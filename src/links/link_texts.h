// The language texts of the links to outside programs that were added after the numbered ones
// (lines of the string table).
#pragma once

#include <cstdint>

// File menu: "Insert Ca&talog Part..."
inline constexpr uint32_t kTextInsertCatalogPart = 5821;
// File menu: "Parts Catalo&g" (starts and stops the parts catalog).
inline constexpr uint32_t kTextPartsCatalog = 5834;
// The notice of a catalog that does not start: "The parts catalog could not be started:".
inline constexpr uint32_t kTextCatalogNotStarted = 5835;
