// The operations of the shortcut table that serve the Short Cut Manager: the key sets of the
// file, the command list walked title by title, keys found and set by title and item, the edit
// snapshot that lets the manager cancel, and the File menu command that runs the manager.
#pragma once

#include <cstdint>

// The name of the index-th section of Shortcuts.ini, cut to size - 1 bytes: 1 when it exists;
// 0 with the last section's name when the index is past them; 0 with the buffer untouched when
// the file has none. A negative index, no buffer or a size below 1 is logged.
int16_t Shortcut_GetSetNameAt(int16_t index, char* buffer, int16_t size);
int16_t Shortcut_FirstSetName(int16_t* cursor, char* buffer, int16_t size);
int16_t Shortcut_NextSetName(int16_t* cursor, char* buffer, int16_t size);

// A row's display name split at its first colon into title and item: 1 for a row 0 to 511
// with a display name. The item buffer stays unchanged for a name without colon.
int16_t Shortcut_SplitDisplayName(int16_t row, char* title, int16_t titleSize, char* item,
                                  int16_t itemSize);
int16_t Shortcut_FirstTitle(int16_t* cursor, char* title, int16_t size);
// The next title after the cursor's (compared exactly); 0 when none follows.
int16_t Shortcut_NextTitle(int16_t* cursor, char* title, int16_t size);
// The first command under a title; the cursor is left on its row.
int16_t Shortcut_FirstCommandOfTitle(int16_t* cursor, const char* title, char* item,
                                     int16_t itemSize);
// The command of the next row when it has the cursor row's title; the cursor moves on by one.
int16_t Shortcut_NextCommandOfTitle(int16_t* cursor, char* item, int16_t itemSize);

// The key and description of the row named "title:item" (display or key name); 1 when found.
// The title and item must be shorter than 59 bytes together.
int16_t Shortcut_FindByName(const char* title, const char* item, uint8_t* key,
                            char* description);
// Sets that row's key (0 takes it away); 1 when found.
int16_t Shortcut_SetKeyByTitleItem(const char* title, const char* item, uint8_t key);

// Begins editing (1 when a table with rows exists and no editing runs): every key is saved.
int16_t Shortcut_BeginEdit();
// 1 while editing when any key differs from its saved key.
int16_t Shortcut_IsModified();
// Ends editing: commit keeps the keys (and zeroes the saved keys), cancel puts the saved keys
// back.
void Shortcut_EndEdit(int16_t commit);

