// Palette clicks and pending commands. A click in a command palette makes (palette menu id,
// item) the pending command of the application context and raises the break flag, so the
// running tool returns and the main loop dispatches the pair. An item standing for a pop-out
// palette opens it beside itself while the button is held: sliding over it chooses its items,
// releasing closes it and dragging out of it tears it off into its own window. Text-row
// palettes toggle or edit the chosen row's value.
#pragma once

#include <cstdint>

class PopUpClass;

// The shared pop-out window's id before it exists (and after its creation failed).
constexpr int16_t kNoPopOutWindow = 255;
// Ticks (1/60 s) a press must last to open a pop-out.
constexpr uint32_t kPopOutHoldTicks = 15;

// Passes a click at a client point of a program window to the palette that owns the window;
// its HandleClick answer, 0 when no palette owns it.
int16_t PopUp_HandleWindowClick(int16_t windowId, int16_t x, int16_t y);
// Makes item i current in P: a palette with a parent also makes its parent's linking item
// pending and current; a command palette makes (its menu id, i) pending (palette 115 only for
// items 0 to 3).
void PopUp_ChooseItem(PopUpClass* palette, int16_t item);
// In the palettes with the parent menu id, the first item linking to the child becomes pending
// and selected; 1 when one was (never while a pop-out passes a click on).
int16_t PopUp_SelectLinkingItem(int16_t parentId, int16_t childId);
// Applies a text row: toggles an on/off row, asks for a number row's value; *result 1 for every
// layout kind but 5 and those above 7.
void PopUp_ApplyStringItem(PopUpClass* palette, int16_t item, int16_t* result);
// While the left button stays down: 1 once it was held more than 15 ticks, 2 when an event
// came from another window, 3 when one came right of xLimit; 0 when the button was released
// first. It waits for the next event or the hold deadline between polls.
int16_t PopUp_WaitForHold(int16_t windowId, int16_t xLimit);
// Drives the palette with the link's menu id as a pop-out; its last click answer, 0 when no
// palette has that menu id.
int16_t PopUp_OpenPopOut(int16_t parentKind, int16_t parentWindow, int16_t linkId,
                         int16_t offsetX, int16_t offsetY);
// Shows the shared pop-out window at a client point of the parent, kept inside the work area;
// its id, kNoPopOutWindow when it cannot be made.
int16_t PopUp_ShowPopOutWindow(int16_t parentWindow, int16_t x, int16_t y, int16_t width,
                               int16_t height);
// Shows, in its own window, the palette the pending palette's current item links to.
void PopUp_OpenPendingPopOut();
// The tools' key handling for the input request 255: the same.
void PopUp_HandlePendingKey();
// Makes (palette, item) pending, remembering the pair it replaces; (0, 0) puts the remembered
// pair back. Raises the break flag and shows the pending item as current in its palette.
void PopUp_PostCommand(int16_t palette, int16_t item);
// After a tool returned with the break flag raised: clears the flag again when the pending
// command still belongs to the palette (or, for a pop-out, to its parent item), so the loop
// goes on with the palette's current tool. Nothing while a quit or a window close is asked.
void PopUp_ResolveCancel(PopUpClass* palette);
// The double-click hook: SelValue 1, then the press callback; 1 (0 without a palette).
int16_t PopUp_OnDoubleClick(PopUpClass* palette);

// State (tests): the shared pop-out window, the remembered pair, the pop-out pass-on flag.
int16_t PopUp_PopOutWindow();
void PopUp_GetPrevPending(int16_t* palette, int16_t* item);
bool PopUp_PopOutTracking();
void PopUp_ResetClickState();
