// Building the two menu bars: the main bar of a document (File, Edit, the layer menu, View,
// Work Plane, Pen, Text, Dimension, Verify, Window, Render, Animation and Help) and the short
// alternate bar shown while no document window is open (File and Help).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "menus/menu_bar.h"
#include "menus/menu_items.h"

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
