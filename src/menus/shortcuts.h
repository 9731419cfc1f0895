// The keyboard shortcut sets.
#pragma once

#include <cstdint>

// Loads the current shortcut set.
void Shortcut_LoadSet();
// Frees the shortcut table.
void Shortcut_FreeTable();
// Whether a set is loaded.
bool Shortcut_IsLoaded();
// 1 and the key of the command (id, sub item, item) when the command list holds one. The list
// is built with the shortcut sets; until then no command has a key.
int16_t Shortcut_KeyOfCommand(int16_t id, int16_t subItem, int16_t item, uint8_t* key);
