// Building the two menu bars: the main bar of a document (File, Edit, the layer menu, View,
// Work Plane, Pen, Text, Dimension, Verify, Window, Render, Animation and Help) and the short
// alternate bar shown while no document window is open (File and Help).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "menus/menu_bar.h"

class IniFile;

// Creates and fills gMainMenuBar and gAltMenuBar once; nothing when either exists. Neither bar
// is attached here.
void Menu_CreateMenuBars();
// Deletes both bars (the program's end and the tests' reset).
void Menu_DeleteMenuBars();
// Appends the main bar's thirteen menus, in order.
void Menu_FillMainMenuBar(qenMenuBar* bar);
// Appends the short File menu and a Help menu of its own.
void Menu_FillAlternateMenuBar(qenMenuBar* bar);

// The callback of the built items: runs DoMenuCommand (menu id, item) and answers 1.
int16_t Menu_ItemCallback(int16_t menuId, int16_t item);
// A built item of a menu: (text, menu id x 256 + item, key, modifiers, Menu_ItemCallback, menu
// id, item); a null text is taken as the empty text.
qenMenuItem* Menu_NewItem(int32_t menuId, int32_t item, const char* text, uint8_t key = 0,
                          uint8_t modifiers = 0);
// A built menu with the language text as its title.
qenMenu* Menu_NewMenu(int32_t menuId, uint32_t titleText);
// Appends the built item whose text is the language text of an id.
void Menu_AppendTextItem(qenMenu* menu, int32_t item, uint32_t text, uint8_t key = 0,
                         uint8_t modifiers = 0);

// One row of a menu table: item number, language text, key and modifiers; item 0 appends a
// separator.
struct MenuRow {
    int32_t item;
    uint32_t text;
    uint8_t key = 0;
    uint8_t modifiers = 0;
};
constexpr MenuRow kMenuSeparatorRow{0, 0};
// Appends the rows' items (built items of the menu's id) and separators in order.
void Menu_AppendRows(qenMenu* menu, std::initializer_list<MenuRow> rows);

// The Help menu (142): the items of Help.ini [MenuText], a separator and About (128).
qenMenu* Menu_Build142();
// The item text of a Help.ini entry: the entry's value when [MenuText] "UseThese" reads true
// (TRUE when absent) and the entry can be read; else the default. Bounded by the size, always
// terminated.
void Menu_GetItemTextOverride(const IniFile& file, const char* section, const char* key,
                              const char* def, char* buffer, int32_t size);

// Rebuilds the recent-file items of the File menus (item 24 + k is recent file k) after the
// Quit item, from the filing preferences.
void Menu_UpdateRecentFiles();
