// The application window table.
#include "app/app_window_table.h"

#include "platform/w32/user.h"

namespace {

w32::HWND gAppWindows[kAppWindowSlots] = {};

bool ValidIndex(int16_t index) { return index >= 0 && index < kAppWindowSlots; }

}  // namespace

w32::HWND Win_GetAppWindow(int16_t index) {
    if (!ValidIndex(index) || !gAppWindows[index])
        return nullptr;
    return w32::IsWindow(gAppWindows[index]) ? gAppWindows[index] : nullptr;
}

int16_t Win_GetAppWindowHandle(int16_t index, w32::HWND* out) {
    w32::HWND hwnd = Win_GetAppWindow(index);
    if (!hwnd)
        return 0;
    if (out)
        *out = hwnd;
    return 1;
}

void Win_SetAppWindow(int16_t index, w32::HWND hwnd) {
    if (ValidIndex(index))
        gAppWindows[index] = hwnd;
}

int16_t Win_FindAppWindowIndex(w32::HWND hwnd) {
    if (!hwnd)
        return -1;
    for (int16_t i = 0; i < kAppWindowSlots; ++i)
        if (gAppWindows[i] == hwnd)
            return i;
    return -1;
}

void Win_ClearWindowTable() {
    for (w32::HWND& h : gAppWindows)
        h = nullptr;
}

int16_t Win_SelectAppWindow(int16_t index, int16_t mode) {
    w32::HWND hwnd = Win_GetAppWindow(index);
    if (!hwnd)
        return 0;
    if (mode == 4)
        w32::ShowWindow(hwnd, w32::SW_HIDE);
    else if (mode == 2 || mode == 3 || mode == 5)
        w32::ShowWindow(hwnd, w32::SW_SHOW);
    return 1;
}
