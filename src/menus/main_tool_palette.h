// The Tools palette (palette 100: thirteen cells, each standing for a tool family whose tools
// live in the pop-up attached to the cell) and the operations that make a palette item current
// from outside a click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menus/popup_click.h"
#include "shell/hover_tips.h"

class PopUpClass;

constexpr int16_t kToolsPaletteId = 100;
constexpr int16_t kToolsPaletteTop = 72;
// The window slot of the Tools palette (Window > Tools, the Window menu's first item).
constexpr int16_t kToolsWindowSlot = 1;

// A palette item as the palette-item hook sees it.
struct PopUpItemRecord {
    int16_t chosen = 0;
    void (*callback)(int32_t) = nullptr;
};

// The Tools palette: thirteen skinned cells of 30 x 24 in one column at (0, 72), each linked to
// the pop-up with its own index as menu id; its bottom edge and window id are recorded. 1.
int16_t ToolsPalette_Build();
// The Tools palette's bottom edge (its top plus its height), 0 before it is built.
int16_t ToolsPalette_Bottom();
// The Tools palette, null while it does not exist.
PopUpClass* PopUp_MainToolPalette();
// Destroys its window and deletes it (tests and the closing of the tool palettes).
void ToolsPalette_Destroy();
// Forgets it before the palette table deletes the registered palettes (deleting it when it is
// not registered).
void ToolsPalette_Forget();
// Back to the selection tool: (100, 0) pending, the break flag 1, cell 0 shown current.
void TOOL_ActivateSelect();
// Makes the item current in the registered palette with the menu id and draws it pressed (the
// other palettes' highlights lifted); only re-selects the active window when none has the id.
void PopUp_ShowCurrentItem(int16_t menuId, int16_t item);
// Makes the sub item current in the pop-up that the palette's item links to; nothing when
// either palette is missing.
void PopUp_SetChildCurrentItem(int16_t menuId, int16_t item, int16_t subItem);

// The application context's palette-item hook: marks the item chosen and calls its callback
// with 1; answers 1 (0 for no record).
int16_t PopUp_ItemHook(PopUpItemRecord* record);
