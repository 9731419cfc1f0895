// The value-entry bar: its entity mode (1 world plane, 2 work plane).
#pragma once

#include <cstdint>

// Whether the bar exists; it is created with the main window.
bool EntryBar_Exists();
void EntryBar_SetExists(bool exists);
// Sets the entity mode.
void EntryBar_SetEntityMode(int16_t mode, int16_t flags);
int16_t EntryBar_GetEntityMode();
