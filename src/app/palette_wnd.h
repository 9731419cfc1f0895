// The window procedure of the palettes, tips, panels, message line and message bar (class
// "QEN-VORN Menu"): input state, double clicks, the context menu of the caption, characters
// for the active document; palettes never take the activation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/w32/types.h"

w32::LRESULT PaletteWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam);

// The palettes' context-menu requests and double clicks so far: window id and screen or client
// point; with their reset (tests).
struct PaletteEvent {
    int16_t windowId = 0;
    int16_t x = 0, y = 0;
};
const std::vector<PaletteEvent>& Palette_ContextMenusAsked();
const std::vector<PaletteEvent>& Palette_DoubleClicksReported();
void PaletteWnd_Reset();
