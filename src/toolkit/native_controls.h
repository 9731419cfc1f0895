// One thin wrapper per native control kind and operation: creation of statics, edits, buttons,
// check boxes, radio buttons, group boxes, lists, drop-downs, tabs, scroll bars and trackbars
// inside toolkit dialogs, and the messages that drive them, answered as 16-bit success flags.
// Texts are the program's Windows-1252 texts.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"
#include "shell/window_table.h"

// ---- creation (parent, id, rectangle with right and bottom exclusive, text, control flags) ----
w32::HWND Win_CreateStatic(w32::HWND parent, int32_t id, const Rect16& rect, const char* text,
                           uint32_t flags);
w32::HWND Win_CreateEdit(w32::HWND parent, int32_t id, const Rect16& rect, const char* text,
                         uint32_t flags);
w32::HWND Win_CreateRadioButton(w32::HWND parent, int32_t id, const Rect16& rect,
                                const char* text, uint32_t flags);
w32::HWND Win_CreateCheckBox(w32::HWND parent, int32_t id, const Rect16& rect, const char* text,
                             uint32_t flags);
w32::HWND Win_CreateButton(w32::HWND parent, int32_t id, const Rect16& rect, const char* text,
                           uint32_t flags);
w32::HWND Win_CreateGroupBox(w32::HWND parent, int32_t id, const Rect16& rect, const char* text,
                             uint32_t flags);
w32::HWND Win_CreateListBox(w32::HWND parent, int32_t id, const Rect16& rect, uint32_t flags,
                            int16_t itemHeight);
w32::HWND Win_CreateBox(w32::HWND parent, int32_t id, const Rect16& rect, uint32_t flags);
w32::HWND Win_CreateStaticBitmap(w32::HWND parent, int32_t id, const Rect16& rect,
                                 uint32_t flags, int32_t bitmapId);
w32::HWND Win_CreateTabControl(w32::HWND parent, int32_t id, const Rect16& rect, uint32_t flags);
w32::HWND Win_CreateComboBox(w32::HWND parent, int32_t id, const Rect16& rect, uint32_t flags);
w32::HWND Win_CreateSlider(w32::HWND parent, int32_t id, const Rect16& rect, uint32_t flags);

// ---- edit fields ------------------------------------------------------------------------------
int16_t Win_EditLimitText(w32::HWND edit, int32_t limit);
int16_t Win_EditGetLimitText(w32::HWND edit, int16_t* out);
int16_t Win_EditSetSel(w32::HWND edit, int16_t start, int16_t end);
int16_t Win_EditGetSel(w32::HWND edit, int16_t* start, int16_t* end);

// ---- buttons and check boxes ------------------------------------------------------------------
int16_t Win_SetCheck(w32::HWND button, int16_t on);
int16_t Win_IsChecked(w32::HWND button);
// 2 indeterminate, any other non-zero checked, 0 unchecked.
int16_t Win_SetCheckState(w32::HWND box, int16_t state);
int16_t Win_GetCheckState(w32::HWND box);

// ---- list boxes -------------------------------------------------------------------------------
int16_t Win_ListInsertString(w32::HWND list, int16_t index, const char* text);
int16_t Win_ListGetText(w32::HWND list, int16_t index, char* buffer, int16_t size,
                        int16_t* length);
int16_t Win_ListGetItemData(w32::HWND list, int16_t index, intptr_t* out);
int16_t Win_ListSetItemData(w32::HWND list, int16_t index, intptr_t value);
int16_t Win_ListFindStringExact(w32::HWND list, const char* text, int16_t* index);
int16_t Win_ListGetTextLen(w32::HWND list, int16_t index, int16_t* out);
int16_t Win_ListDeleteString(w32::HWND list, int16_t index);
int16_t Win_ListGetCount(w32::HWND list, int16_t* out);
int16_t Win_ListGetCurSel(w32::HWND list, int16_t* index, char* buffer, int16_t size,
                          int16_t* length);
int16_t Win_ListSetCurSel(w32::HWND list, int16_t index);
int16_t Win_ListSelectString(w32::HWND list, const char* text);
int16_t Win_ListSetSel(w32::HWND list, int16_t index, int16_t select);
int16_t Win_ListSetSelByString(w32::HWND list, const char* text, int16_t select);
int16_t Win_ListGetSel(w32::HWND list, int16_t index, int16_t* out);
int16_t Win_ListGetSelByString(w32::HWND list, const char* text, int16_t* out);
int16_t Win_ListSetTopIndex(w32::HWND list, int16_t index);
int16_t Win_ListGetTopIndex(w32::HWND list, int16_t* out);
// The item under a point (screen or client coordinates); index -1 when none.
int16_t Win_ListItemFromPoint(w32::HWND list, int16_t x, int16_t y, int16_t* index,
                              int16_t screen, char* buffer, int16_t size);
int16_t Win_ListGetItemRect(w32::HWND list, int16_t index, Rect16* out);
int16_t Win_ListSetItemHeight(w32::HWND list, int16_t height, int16_t index);
int16_t Win_ListGetItemHeight(w32::HWND list, int16_t index, int16_t* out);
int16_t Win_ListResetContent(w32::HWND list);

// ---- drop-down lists --------------------------------------------------------------------------
int16_t Win_ComboInsertString(w32::HWND combo, int16_t index, const char* text);
int16_t Win_ComboGetItemText(w32::HWND combo, int16_t index, char* buffer, int16_t size,
                             int16_t* length);
int16_t Win_ComboFindStringExact(w32::HWND combo, const char* text, int16_t* index);
int16_t Win_ComboGetTextLen(w32::HWND combo, int16_t index, int16_t* out);
int16_t Win_ComboDeleteString(w32::HWND combo, int16_t index);
int16_t Win_ComboGetCount(w32::HWND combo, int16_t* out);
int16_t Win_ComboGetCurSel(w32::HWND combo, int16_t* index, char* buffer, int16_t size,
                           int16_t* length);
int16_t Win_ComboGetSelText(w32::HWND combo, char* buffer, int16_t size, int16_t* length);
int16_t Win_ComboSetCurSel(w32::HWND combo, int16_t index);
int16_t Win_ComboSelectString(w32::HWND combo, const char* text);
int16_t Win_ComboResetContent(w32::HWND combo);

// ---- static bitmaps ---------------------------------------------------------------------------
int16_t Win_StaticSetBitmap(w32::HWND stat, int32_t bitmapId);
int16_t Win_StaticDeleteImage(w32::HWND stat);

// ---- tab controls (each request first sends the control to the bottom of the z-order) ---------
int16_t Win_TabInsertItem(w32::HWND tab, int16_t index, const char* text);
int16_t Win_TabDeleteItem(w32::HWND tab, int16_t index);
int16_t Win_TabGetItemText(w32::HWND tab, int16_t index, char* buffer, int16_t size);
int16_t Win_TabGetCurSel(w32::HWND tab, int16_t* index, char* buffer, int16_t size);
int16_t Win_TabSetCurSel(w32::HWND tab, int16_t index);
int16_t Win_TabFindByText(w32::HWND tab, const char* text, int16_t* index);
int16_t Win_TabSelectByText(w32::HWND tab, const char* text);
int16_t Win_TabGetCount(w32::HWND tab, int16_t* out);
int16_t Win_TabAdjustRect(w32::HWND tab, Rect16* rect);

// ---- sliders (scroll bars and trackbars) ------------------------------------------------------
int16_t Win_IsScrollBarClass(w32::HWND hwnd);
int16_t Win_SetScrollRange(w32::HWND slider, uint16_t minimum, uint16_t maximum);
int16_t Win_GetScrollRange(w32::HWND slider, uint16_t* minimum, uint16_t* maximum);
int16_t Win_SetWindowUserWords(w32::HWND slider, int16_t lineStep, int16_t pageStep);
int16_t Win_GetWindowUserWords(w32::HWND slider, int16_t* lineStep, int16_t* pageStep);
int16_t Win_SetScrollPos(w32::HWND slider, int16_t position);
int16_t Win_GetScrollPos(w32::HWND slider, int16_t* out);
