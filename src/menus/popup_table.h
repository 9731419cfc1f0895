// The palette table: 45 slots holding every palette that opened its window. Palettes are
// addressed by menu id (or by window id from the window layer), never by their windows; the
// palette commands open, close, show, hide and redraw them; dragged palette windows snap to
// their neighbours; shut-down deletes them all.
#pragma once

#include <cstdint>

class PopUpClass;

constexpr int kPopUpTableSlots = 45;

// Palette command codes.
constexpr int16_t kPopUpClose = 0;
constexpr int16_t kPopUpDraw = 1;
constexpr int16_t kPopUpHideAll = 2;
constexpr int16_t kPopUpOpen = 3;
constexpr int16_t kPopUpHideWindow = 4;
constexpr int16_t kPopUpShowShown = 5;
constexpr int16_t kPopUpHideKeep = 7;
constexpr int16_t kPopUpShowWindow = 8;

// ---- the table ----
// The palette in a slot (null when empty or out of range).
PopUpClass* PopUpTable_At(int slot);
// Registers the palette in the first free slot; -1 when the table is full.
int PopUpTable_Register(PopUpClass* palette);
// Empties the slot that holds the palette.
void PopUpTable_Unregister(PopUpClass* palette);
// Empties every slot without deleting the palettes (tests).
void PopUpTable_Reset();

// 1 and the palette (first match in slot order) when a registered palette has the menu id;
// 0 otherwise and always without a place for the result.
int16_t PopUp_FindByMenuId(int16_t menuId, PopUpClass** out);
// The registered palette whose window has the id, or null.
PopUpClass* PopUp_FindByWindowId(int16_t windowId);

// Opens, closes, shows, hides and redraws palettes by code (the kPopUp… constants).
void PopUp_Command(int16_t id, int16_t x, int16_t y, int16_t code);
// Draws the pending palette's current item pressed.
void PopUp_MarkPendingItem();
// Lifts the pressed look of current items: program-wide for no palette or one that breaks on
// click, otherwise of that palette alone.
void PopUp_ClearHighlights(PopUpClass* palette);
// The first item of the palettes with the menu id whose link id is the child's; -1 none.
int16_t PopUp_FindLinkingItem(int16_t menuId, int16_t childMenuId);
// Snaps the top-left screen position of a dragged window to the shown palettes, the windows
// of slots 12 and 16, the screen's corner and the work area's right and bottom edges.
void PopUp_SnapWindowPos(int16_t movingWindowId, int16_t* x, int16_t* y, int16_t width,
                         int16_t height);
// Deletes every registered palette and empties the table.
void PopUpTable_DeleteAll();

// The skins-prepared flag of the cell drawing, cleared for tests.
bool PopUp_SkinsPrepared();
void PopUp_ResetSkinsPrepared();
void PopUp_SetSkinsPrepared();
