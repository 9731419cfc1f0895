// The window table: the records of the program's document windows (their view and refresh
// state), the active window, and the operations the open path applies to them. A window shows
// the document: its file and modified flag are the document's (gDocument).
#pragma once

#include <cstdint>

struct WindowRecord {
    int16_t id = 0;
    int16_t rememberedView = 0;  // the window remembers the current view after an open
    int16_t resetField = 0;
    int32_t refreshCount = 0;  // window operation 2 applied
    int32_t titleUpdates = 0;
    // The native window's side, read by the application window table and the window
    // procedures: a record is recognised only while its magic is 12345.
    int16_t magic = 12345;
    int16_t windowIndex = -1;  // slot in the application window table, -1 without a window
    int16_t kind = 1;          // 1 document window, 2 3 6 palettes, 4 tip, 9 panel, 11-13 bars
    int16_t closing = 0;       // a close was asked: further closes, moves and sizes are ignored
    int16_t left = 0, top = 0, right = 0, bottom = 0;  // the window (client for palettes)
};

// Adds a record of a kind to the table without making its window (palettes and bars make
// theirs with Win_CreateAppWindow); answers it.
WindowRecord* WindowTable_AddRecord(int16_t kind);
// True while the record is one of the table's (no look into the record itself).
bool WindowTable_Holds(const WindowRecord* record);

// Opens a fresh model window at its default position and makes it active; answers its id.
int16_t OpenModelWindow(int16_t flags);
// The record of a window id into *out; 1 when found.
int16_t FindWindowById(int16_t windowId, WindowRecord** out);
// Applies an operation (1 activate and show, 2 the refresh after opening) to a window.
int16_t WindowCommand(int16_t windowId, int16_t operation);
// Sets the window title from the document name and state.
void UpdateWindowTitle(int16_t windowId);
// Checks the View menu items of the current display mode.
void View_UpdateViewMenuMarks();
// Makes a program window the current drawing target: mode 0 only selects, 2, 3 and 5 show
// it, 4 hides it, 6 as at start-up. 1 when the window exists.
int16_t SelectDrawWindow(int16_t windowId, int16_t mode);
// Empties the table (start-up) and deletes every record (shut-down).
void DrawWindow_ClearTable();
void DrawWindow_DeleteAll();
// Forgets every window (tests).
void WindowTable_Reset();
// Number of windows.
int32_t WindowTable_Count();
