// The thin layer under the program's menu bars: native menus and their items by 1-based
// position, the shortcut text beside an item, the accelerator entries the items bring, the
// menu bar of the frame with its accelerator table, and pop-up menus.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/w32/controls.h"
#include "platform/w32/user.h"

// Shortcut modifier flags of an appended item.
constexpr int16_t kMenuModCtrl = 1;
constexpr int16_t kMenuModAlt = 2;
constexpr int16_t kMenuModShift = 4;
// The shortcut character that stands for the F4 key (signed -13).
constexpr uint8_t kMenuKeyF4 = 243;
// Longest item text (text and shortcut text).
constexpr size_t kMenuItemTextMax = 255;

w32::HMENU Win_CreateMenu();
w32::HMENU Win_CreatePopupMenu(const char* title);
void Win_DestroyMenu(w32::HMENU menu);
// Appends an item opening `sub` with the title; 0 for a missing title or an invalid menu.
int16_t Win_AppendSubMenu(w32::HMENU menu, w32::HMENU sub, int32_t id, const char* title);
// Appends a string item: the text followed by the shortcut text (cut to 255 characters); a
// shortcut character other than 0 also adds an accelerator entry for the command.
int16_t Win_AppendMenuItem(w32::HMENU menu, int32_t commandId, const char* text, uint8_t key,
                           int16_t modifiers);
int16_t Win_AppendBitmapItem(w32::HMENU menu, int32_t commandId, w32::HBITMAP bitmap);
int16_t Win_AppendSeparator(w32::HMENU menu);
// Positions are 1-based; a position outside 1..count changes nothing and answers 0.
int16_t Win_DeleteMenuItem(w32::HMENU menu, int16_t position);
int16_t Win_CheckMenuItem(w32::HMENU menu, int16_t position, int16_t on);
int16_t Win_EnableMenuItem(w32::HMENU menu, int16_t position, int16_t on);
// Sets (set non-zero) or clears state bits (8 checked, 3 greyed) of an item.
int16_t Win_SetMenuItemState(w32::HMENU menu, int16_t position, int16_t set, uint32_t bits);
// Copies the item's text; the buffer is always terminated (empty on failure).
int16_t Win_GetMenuItemText(w32::HMENU menu, int16_t position, char* buffer, int16_t size);
int16_t Win_SetMenuItemText(w32::HMENU menu, int16_t position, const char* text);
int16_t Win_GetMenuItemCount(w32::HMENU menu);
// Installs the bar on the frame and builds the accelerator table from every entry collected.
void Win_SetFrameMenu(w32::HMENU bar);
void Win_DrawMenuBar();
// Runs a pop-up menu for the owner (null: the frame); answers the chosen item number (the low
// byte of the command id, 0 when nothing was chosen) and the menu id in *menuId.
int16_t Win_TrackPopupMenu(w32::HWND owner, w32::HMENU menu, int16_t x, int16_t y,
                           int16_t* menuId);

// The accelerator entries collected so far.
const std::vector<w32::ACCEL>& Win_AcceleratorEntries();
// Forgets the entries and the table (tests).
void WinMenus_Reset();
