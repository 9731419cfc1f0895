// Small classic dialogs built in code on the window system's dialog manager, the functions
// that place them and read or write their items by value kind, and the monitor count.
#pragma once

#include <cstdint>
#include <string>

#include "platform/w32/controls.h"
#include "platform/w32/user.h"

// Item value kinds.
constexpr int16_t kItemInteger = 1;
constexpr int16_t kItemNumber = 2;
constexpr int16_t kItemText = 3;
constexpr int16_t kItemCheck = 4;
constexpr int16_t kItemTitle = 5;

// Runs a dialog made in code modally: the frame is disabled while it is up; the loop ends when
// *done turns true, the window is gone or the program quits, and the window is destroyed.
void DLG_RunModalLoop(w32::HWND dialog, const bool* done);
// Centres the window on the main frame, then keeps it on the screen (a window larger than the
// screen lands at 0, 0); moves without sizing, activating or changing the z-order.
void DLG_CenterOnFrame(w32::HWND dialog);
// Reads an item by kind; each out value is written only when given. Number texts are read the
// same under every locale; a text that does not parse reads 0.
void DLG_GetItemValue(w32::HWND dialog, int id, int16_t kind, int16_t* value, double* number,
                      std::string* text);
// Writes an item by kind. Numbers are shown with the decimal places of the units in use,
// trailing zeros cut down to one, the same under every locale.
void DLG_SetItemValue(w32::HWND dialog, int id, int16_t kind, int32_t value, double number,
                      const char* text);
// The number text kind 2 writes with `places` decimal places.
std::string DLG_FormatNumber(double number, int places);
// Converts both corners of a screen rectangle (left, top, right, bottom) to client points.
void Win_ScreenToClientRect(w32::HWND window, int32_t rect[4]);
// Counts the monitors of the desktop; answers true (1 and false when they cannot be counted).
bool Win_CountMonitors(int16_t* count);

// The point-style dialog: style codes 10..13; on OK the chosen code is written back. Answers
// 1 OK, 0 Cancel, -1 when the dialog cannot be made.
int16_t DLG_RunStyleDialog(int16_t* style);
// The notice of a value outside its range, showing both limits; answers true after OK.
bool DLG_ShowValueRange(double minimum, double maximum);
// The dialog run by DLG_RunStyleDialog / DLG_ShowValueRange while it is open (tests).
w32::HWND DLG_OpenResourceDialog();
