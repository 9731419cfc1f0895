// The render presets of RenderPresets.ini as the display settings load them by name.
#pragma once

#include <cstdint>
#include <string>

// Loads the preset of the name: the section of RenderPresets.ini becomes the current preset.
// The renderer that reads its values is not in the program yet, so what is kept is the name
// and the section's entries. 1 when the section exists, 0 for an empty name or a missing
// section (the current preset is then unchanged).
int16_t RENDER_LoadPreset(const char* name);
// The name of the preset loaded last (empty before any) and its entries as "key=value".
const std::string& RENDER_CurrentPresetName();
int32_t RENDER_CurrentPresetEntryCount();
// Tests: forgets the loaded preset.
void RENDER_ResetPreset();
