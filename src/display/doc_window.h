// Document windows: each shows its own document. The current document (gDocument with its
// entities, layers, undo history, file and modified flag, the saved views, main view and work
// plane, the page set-up) is the active window's; activating another window swaps them. New
// windows with a new empty document, closing one window or all of them, and the title with its
// modified mark.
#pragma once

#include <cstdint>
#include <string>

class DrawWindow;

// Where a new window opens over the current one when the current one lies further right or
// down than this.
constexpr int16_t DOC_WINDOW_CASCADE_LIMIT = 370;
constexpr int16_t DOC_WINDOW_RESET_LEFT = 50, DOC_WINDOW_RESET_TOP = 84;

// Stores the current document's state into a window's record (a prompt and nothing stored while
// no window is current).
void DrawWindow_StoreDocumentState(DrawWindow* record);
// The first free default name: language text 605, a space and the lowest number no live window
// has.
std::string DrawWindow_DefaultDocName();
// The rectangle a new window takes over the current one.
void DrawWindow_NewWindowRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom);
// Opens a window with a new empty document (the standard views, the default name) and makes it
// current; its id, -1 when it could not be made.
int16_t DrawWindow_NewDocument();
// Closes a window without the save question (the window's document goes with it).
void DrawWindow_CloseById(int16_t windowId);
// Closes a window by kind (model windows: the next one becomes current, or the program returns
// to its no-document state).
void DrawWindow_Close(DrawWindow* record);
// Makes the first model window other than the closed one current; 0 when none is left.
int16_t DrawWindow_ActivateNext(int16_t closedId);
// Hides and shows every program window (the journal player).
void DrawWindow_HideAll();
void DrawWindow_ShowAll();
// The title a window shows: "name*--view" with text 604 for a read-only document.
std::string DrawWindow_Title(const DrawWindow* record);
// Rebuilds the menus that follow the document (the views menus).
void RefreshDocumentMenus();
