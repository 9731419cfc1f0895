// The application window table.
#include "app/win_table.h"

#include "platform/w32/user.h"

namespace {

// The table does not own the windows. A handle may outlive its window here, which is why readers
// go through Win_GetAppWindow.
w32::HWND gAppWindows[APP_TABLE_SLOTS] = {};

bool ValidIndex(int16_t index) { return index >= 0 && index < APP_TABLE_SLOTS; }

}  // namespace

w32::HWND Win_GetAppWindow(int16_t index) {
    // Tested at each call, since a window can be destroyed without its slot being emptied.
    if (!ValidIndex(index) || !gAppWindows[index])
        return nullptr;
    return w32::IsWindow(gAppWindows[index]) ? gAppWindows[index] : nullptr;
}

bool Win_IsValidWindowIndex(int16_t index) { return Win_GetAppWindow(index) != nullptr; }

void Win_SetFrameWindows(w32::HWND frame, w32::HWND mdiClient) {
    gAppWindows[APP_FRAME_SLOT] = frame;
    gAppWindows[APP_MDI_CLIENT_SLOT] = mdiClient;
}

int16_t Win_GetAppWindowHandle(int16_t index, w32::HWND* out) {
    w32::HWND hwnd = Win_GetAppWindow(index);
    if (!hwnd)
        return 0;
    if (out)
        *out = hwnd;
    return 1;
}

// Overwrites the slot without destroying the window it held; an index outside the table is
// ignored.
void Win_SetAppWindow(int16_t index, w32::HWND hwnd) {
    if (ValidIndex(index))
        gAppWindows[index] = hwnd;
}

int16_t Win_GetWindowIndex(w32::HWND hwnd) {
    // Without this test null would match the first empty slot and give its index.
    if (!hwnd)
        return -1;
    // Compares the stored handles without asking whether the window still lives.
    for (int16_t i = 0; i < APP_TABLE_SLOTS; ++i)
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
