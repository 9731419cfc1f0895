// The commands a user gives on a row of the Layer Manager page: making a layer current, stepping
// its colour, the menus of the eye, lock and colour boxes and the row's own context menu.
// Every command looks its layer up in the active document first and does nothing when it is
// gone; none touches its row after it has told the program what changed (that may rebuild
// the rows).
#pragma once

#include <cstdint>

class qenDELayerTreeItem;
class qenTreeControl;

// Menu id of the row menus; a menu's entries are numbered by position, separators included.
constexpr int32_t kLayerRowMenuId = 999;
// The change kind of a removed layer colour (it leaves the document unmodified).
constexpr int16_t kLayerColourRemoved = 128;

// Draws the active document window's view again.
void DELayerRow_RedrawActiveView();
// The tree control's zone word gets kTreeActRepaintAll (a layer with sub-items) or
// kTreeActRepaintRow added.
void DELayerRow_RepaintByExtent(uint16_t layer, uint32_t* state);
// Makes the row's layer current (and shown) and, when it carries the sheet mark, brings up the
// sheet view even when it was current already. True when the current layer changed.
bool DELayerRow_MakeCurrent(qenDELayerTreeItem* row, uint32_t* state);
// Steps the layer's colour: none, named colour 1 .. 9, none; nothing under a coloured parent.
void DELayerRow_StepColour(uint16_t layer, uint32_t* state);
// Locks or unlocks every layer of the tree.
void DELayerRow_LockAll(bool lock, uint32_t* state);
// The box menus and the row's context menu at a point of the tree control's client area.
void DELayerRow_VisibilityMenu(qenDELayerTreeItem* row, uint32_t* state, int32_t x, int32_t y);
void DELayerRow_LockMenu(qenDELayerTreeItem* row, uint32_t* state, int32_t x, int32_t y);
void DELayerRow_ColorMenu(qenDELayerTreeItem* row, uint32_t* state, int32_t x, int32_t y);
void DELayerRow_ContextMenu(qenDELayerTreeItem* row, uint32_t* state, int32_t x, int32_t y);

// The palette index of a layer's own colour: 0 to 9 for the first ten named colours, else 255.
uint8_t DELayerRow_ColourIndex(uint16_t layer);
// The own-pen mark of a layer (its pen becomes the drawing pen while it is current).
bool DELayerRow_HasOwnPen(uint16_t layer);
