// The value-entry bar: its entity mode (1 world plane, 2 work plane).
#pragma once

#include <cstdint>

// Whether the bar exists; it is created with the main window.
bool EntryBar_Exists();
void EntryBar_SetExists(bool exists);
// Sets the entity mode.
void EntryBar_SetEntityMode(int16_t mode, int16_t flags);
int16_t EntryBar_GetEntityMode();
// Moves the highlighted value-entry field to the next one. The fields come with the bar's
// window; until then it only counts.
void EntryBar_CycleFocus();
int32_t EntryBar_FocusCycles();
// Redraws the bar (its fields come with the bar's window; nothing to draw until then).
void EntryBar_Redraw(int16_t mode);
// A press in the message bar that the status area does not take: the bar's fields take it.
// Until they exist nothing takes it (0); the presses are counted.
int16_t EntryBar_HandleClick(int16_t windowId, int16_t x, int16_t y);
int32_t EntryBar_ClicksReceived();
void EntryBar_ResetClicks();

// Values typed into the bar are committed to the running tool when a click in a window
// follows and the tool asked for that. Nothing is typed before the bar's fields exist.
void EntryBar_CommitIfTyped();
// The entity whose values the bar shows (null: none).
void EntryBar_SetEntity(void* entity);
void* EntryBar_GetEntity();
// A typed key the bar may take ('+', '-', '.' and digits start typing); 1 when taken. The
// bar's fields come with its window; until then no key is taken.
int16_t EntryBar_TypeKey(uint8_t key);
