// The show and hide tool (palette and menu 114, "Show:"): hide picked entities, show picked ones
// among the hidden, show all, swap shown and hidden, and keep only the picked ones shown; each
// change is one undo command.
#pragma once

#include <cstdint>

class PopUpClass;

constexpr int16_t kShowPaletteId = 114;
enum ShowToolItem : int16_t {
    kShowItemHide = 0,
    kShowItemShow = 1,
    kShowItemShowAll = 2,
    kShowItemInvert = 3,
    kShowItemShowOnly = 4,
};

// The palette (null before HideShowToolPopup).
extern PopUpClass* gShowPalette;
// Builds the palette (once, with the tool palettes), its window hidden.
void HideShowToolPopup();
void ShowTool_ForgetPalette();
// The item actions.
void ShowTool_Hide();
void ShowTool_Show();
void ShowTool_ShowAll();
void ShowTool_Invert();
void ShowTool_ShowOnly();
// Hidden entities on visible layers, neither deleted nor excluded.
int32_t ShowTool_CountHidden();
// On: shows the hidden entities for picking, faded 80 percent towards the background, without
// undo (false when there are none). Off: gives every one its own colour back and hides again
// those not picked (highlighted).
bool ShowTool_TempShowHidden(bool on);
// Whether the temporary show is on (tests).
bool ShowTool_TempShown();
// Runs one item of the palette (its current item).
void ShowTool_RunItem(int16_t item);
// Back to the start state (tests): no temporary show, no palette.
void ShowTool_Reset();
