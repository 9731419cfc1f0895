// The palette cells' drawing beside PopUpClass::DrawItem: the skins prepared once per run.
#pragma once

#include <cstdint>

// Texts of the on/off rows of text lists.
constexpr uint32_t kTextOn = 1613;
constexpr uint32_t kTextOff = 1614;

// Clears the skin picture cache once per run and pre-builds the palette icons.
void PopUp_PrepareSkinsOnce();
