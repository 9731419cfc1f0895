// The render presets of RenderPresets.ini as the display settings load them by name.
#pragma once

#include <cstdint>
#include <string>

// Loads the preset of the name into the application's render world (its settings record, its
// use-materials switch, the ambient values and the model's sun, wireframe and environment
// switches). 1 when the section exists, 0 for an empty name or a missing section (the world
// is then unchanged).
int16_t RENDER_LoadPreset(const char* name);
// The name of the preset the application's render world holds (empty before any, or without
// a world).
const std::string& RENDER_CurrentPresetName();
// Tests: forgets the loaded preset's name.
void RENDER_ResetPreset();
