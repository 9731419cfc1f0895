// The parts catalog's palette of twelve buttons (menu id 205): built once per run when the
// catalog starts, shown while it runs and hidden when it stops. A click runs the item's
// catalog function through the library.
#pragma once

#include <cstdint>

class CInterJetLibrary;
class PopUpClass;

inline constexpr int16_t kCatalogPaletteId = 205;
inline constexpr int kCatalogPaletteItems = 12;

// The palette; null before the first start.
extern PopUpClass* CatalogPalette;

// Builds the palette (once) and shows it.
void Catalog_CommandMenu();
// Hides the palette when it is shown.
void Catalog_HidePalette();
// The code an item sends through "CallUTFunction"; -1 for item 11 ("Options") and others.
int32_t Catalog_ItemCode(int16_t item);
// Runs the palette's chosen item with the library, then the Select tool becomes current.
void Catalog_PaletteCommand(CInterJetLibrary* library);
