// The tool palettes of every command family, built at start-up in one fixed order that also
// starts the kernel and builds the view palette, and closed at shut-down.
#pragma once

#include <string>
#include <vector>

#include "menus/main_tool_palette.h"

// Start-up: (100, 0) pending (the break flag untouched), the Tools palette, the surface and
// solid palettes, the default pen, the tool pop-ups with the hover timer, the work-plane menu,
// the kernel and the view palette, in this order.
void Palettes_CreateToolPalettes();
// The builders Palettes_CreateToolPalettes and ToolPopups_Build ran, in order (tests).
const std::vector<std::string>& ToolPalettes_BuildTrace();
// Closes them (tests): the Tools palette's window is destroyed and the palette deleted.
void Palettes_DestroyToolPalettes();
// Forgets the Tools palette before the palette table deletes the registered palettes.
void Palettes_ForgetToolPalettes();
// The hover timer (one-shot, 8 tenths of a second) and the tool pop-ups, in a fixed order.
void ToolPopups_Build();

// Shut-down of the palettes: the hover timer, the tool palettes forgotten, every registered
// palette deleted, then the light pop-up, the plotter fonts and the dimension standards.
void PopUp_DeleteHoverTimer();
