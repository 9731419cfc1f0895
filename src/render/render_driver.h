// The renderer's start and release, and the checkerboard texture of textures that cannot be
// loaded.
#pragma once

#include <cstdint>

// 1 fills the render choices and makes the application's render world (which starts the
// renderer); 0 destroys it (which writes Render.ini and stops the renderer). Answers 1.
int16_t RENDER_Initialise(int16_t start);
// True while the application's render world exists.
bool RENDER_IsStarted();
// Fills the 64 x 64 checkerboard texture.
void RENDER_InitCheckerTexture();
// The texture's texel (x, y): 0xFFFFFF or 0x000000 in 8 x 8 squares; 0 before it is filled.
uint32_t RENDER_CheckerTexel(int x, int y);
