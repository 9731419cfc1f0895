// The palette cells' drawing beside PopUpClass::DrawItem: the skins prepared once per run.
#pragma once

#include <cstdint>

// Texts of the on/off rows of text lists.
constexpr uint32_t kTextOn = 1613;
constexpr uint32_t kTextOff = 1614;

class PrefsSkinPictures;

// Clears the skin picture cache once per run and pre-builds the palette icons.
void PopUp_PrepareSkinsOnce();
// While the skin draws palette buttons: the released face of every button of every open
// palette that the cache lacks, built into the skin picture cache.
void Skin_PrebuildPaletteButtons();
// The skin preferences' way to the picture cache and the palette buttons.
PrefsSkinPictures& Menus_SkinPictures();
