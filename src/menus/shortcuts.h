// The keyboard shortcut sets.
#pragma once

// Loads the current shortcut set.
void Shortcut_LoadSet();
// Frees the shortcut table.
void Shortcut_FreeTable();
// Whether a set is loaded.
bool Shortcut_IsLoaded();
