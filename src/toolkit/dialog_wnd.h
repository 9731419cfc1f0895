// The window procedures of toolkit dialogs and owner-drawn controls, where native messages and
// control notifications become toolkit events; the key routing of open dialogs for the pumps;
// the list of dialog windows that take keyboard navigation.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"
#include "shell/window_table.h"

class qenDialog;
class qenControl;

// Deferred edit-field focus events (posted to the dialog).
constexpr w32::UINT kMsgEditFocus = w32::WM_USER + 100;

w32::LRESULT DialogWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam);
w32::LRESULT OwnerDrawWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam,
                              w32::LPARAM lParam);
// 1 when a toolkit dialog or a modeless native dialog took the message.
int16_t Win_RouteKeyToDialog(w32::MSG* msg);
void Win_AddModelessDialog(w32::HWND hwnd);
void Win_RemoveModelessDialog(w32::HWND hwnd);
// The list as it stands (empty slots are null), for tests.
int32_t Win_ModelessDialogCount();
w32::HWND Win_ModelessDialogAt(int32_t index);
void Win_ResetModelessDialogs();
int16_t Win_SendDialogMouseEvent(qenDialog* dialog, int16_t reason, uint32_t extraBits,
                                 int32_t controlId, w32::HWND source, qenControl* control,
                                 const w32::POINT* point = nullptr);
int16_t Win_ListItemRect(w32::HWND list, int16_t item, Rect16* out);
w32::HWND Win_CreateOwnerDrawWindow(w32::HWND parent, const Rect16& rect, const char* text,
                                    int32_t id, uint32_t flags);
