// The command list of the keyboard shortcuts: one row for every item of every registered
// palette and for 219 menu commands, each with its display name (title and item), its English
// key name (the entry of the command in Shortcuts.ini), a description, the command's address
// and the key that runs it. One table for the program, created by Shortcut_LoadSet.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t kShortcutMaxRows = 512;
constexpr int kShortcutNameSize = 60;          // display and key names: 59 characters
constexpr int kShortcutDescriptionSize = 100;  // descriptions: 99 characters
constexpr int16_t kShortcutMenuCommands = 228;

struct ShortcutEntry {
    char displayName[kShortcutNameSize];
    char keyName[kShortcutNameSize];
    char description[kShortcutDescriptionSize];
    uint8_t key;       // 0 none
    uint8_t savedKey;  // the key when the Short Cut Manager began editing
    int16_t id;        // menu id, or the palette's menu id
    int16_t item;      // menu item number, or palette item (the linking item of a child)
    int16_t subItem;   // 0 menu rows, -1 items of a top palette, else the child's item
    int16_t paletteTool;  // the palette's BreakOnClick; 0 for menu rows
};

struct ShortcutTable {
    // The key set whose keys the rows hold. Kept whole, so that a set read under a long name
    // is saved under that same name.
    std::string setName = "Shortcuts";
    int16_t count = 0;
    ShortcutEntry rows[kShortcutMaxRows] = {};
    int16_t editing = 0;
};

// The table, null while none exists.
ShortcutTable* Shortcut_Table();
// Creates the table (set name "Shortcuts", no rows) unless it exists; false when it cannot.
bool Shortcut_CreateTable();
// Deletes the table; nothing without one.
void Shortcut_FreeTable();

// Adds or rewrites one row: id 201 and empty display names are refused; the first row whose
// key name or display name equals the display name is rewritten, else a row is added (refused
// and logged past 512 rows). Names are cut to 59, 59 and 99 bytes.
void Shortcut_Register(int16_t id, int16_t item, int16_t subItem, int16_t paletteTool,
                       uint8_t key, const char* displayName, const char* keyName,
                       const char* description);
// Builds the whole list: the rows of every registered palette, the menu commands, then sorts.
// clear: starts from no rows; else every row is rewritten in place (back to its default key).
void Shortcut_RegisterPaletteCommands(int16_t clear);
// Registers the 219 menu commands with their default keys.
void Shortcut_RegisterMenuCommands();
// Sorts the rows in use by display name, letters compared as capitals, bytes unsigned.
void Shortcut_SortTable();
// Runs a row's command: a row of a palette that breaks on click becomes the pending command
// (the running tool ends); any other row runs through the attached menu bar or DoMenuCommand.
void Shortcut_Execute(int16_t row);
