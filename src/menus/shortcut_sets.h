// Keyboard shortcut key sets: named sets in Shortcuts.ini (section "Shortcuts" names the
// current set in "CurKeySetName"; each section is a set whose entries give a command's key name
// the key's name), loading at start-up, reading, saving and deleting a set, running a command
// by its key, a command's key for the palette tips and the release of a key another command
// holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The path of Shortcuts.ini.
std::string Shortcut_IniPath();
// Start-up: creates the table and reads the set the file names current.
void Shortcut_LoadSet();
// Rebuilds the command list and applies one set's keys (none: the table's set). True when a
// key was applied. A name holding "]", CR or LF is refused.
bool Shortcut_ReadSetSection(const char* setName);
// Writes the table's keys as a set (none: the table's set) and makes it the file's current
// set. True when a table exists, the name is usable and Shortcuts.ini (the user's own) was
// written.
bool Shortcut_SaveSet(const char* setName);
// Removes a set's section from the file; true when the file was written.
bool Shortcut_DeleteSet(const char* setName);
// The table's set name (none: "Shortcuts"); the name cut to size - 1 bytes.
bool Shortcut_SetSetName(const char* setName);
bool Shortcut_GetSetName(char* buffer, size_t size);
// Whether a set name can be a section of the file (not empty, no "]", CR or LF).
bool Shortcut_IsValidSetName(const char* setName);
// The first row whose key name or display name equals the text.
bool Shortcut_FindByDisplayName(const char* text, int16_t* row);
// 1 when no row holds the key or its holder gave it up (asked first with ask; released with
// release), 0 when a row keeps it or without a table.
int16_t Shortcut_FindByKey(uint8_t key, int16_t ask, int16_t release);
// Runs the first row holding the key; 1 when a command ran. Nothing while the ShortCutKeys
// preference is off.
int16_t Shortcut_RunKey(uint8_t key);
// 1 and the key when a row with exactly (id, item, sub item) holds one; 0 while the
// ShortCutKeys preference is off.
int16_t Shortcut_KeyOfCommand(int16_t id, int16_t subItem, int16_t item, uint8_t* key);
// The ShortCutKeys preference (on without a preference store).
bool Shortcut_KeysEnabled();
