// The native windows of drawing-window records.
#include "app/win_records.h"

#include "app/frame_window.h"
#include "app/win_table.h"
#include "display/window_table.h"
#include "platform/plat/services.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"

namespace {

// The window property that holds the record of a native window.
constexpr char kRecordProperty[] = "ZD.DrawWindow";

// Any value of 0 or below means no override.
double gDpiOverride = 0.0;

// Asks Win_GetAppWindow, so a slot whose window is gone counts as free. The search ends before the
// frame's and the MDI client's slots.
int16_t FirstFreeSlot() {
    for (int16_t i = 0; i < APP_WINDOW_SLOTS; ++i)
        if (!Win_GetAppWindow(i))
            return i;
    return -1;
}

// The kind decides the parent and the style. Document windows are MDI children and need the
// client, and the message windows are children that need the frame; without it the result is null.
// The remaining kinds are popups, for which the frame is the owner and the position is in screen
// coordinates.
w32::HWND CreateByKind(const DrawWindow& r) {
    const w32::HINSTANCE instance = w32::GetModuleHandleA(nullptr);
    const int w = r.right - r.left, h = r.bottom - r.top;
    switch (r.kind) {
    case WINDOW_KIND_MODEL: {
        w32::HWND client = Win_GetAppWindow(APP_MDI_CLIENT_SLOT);
        if (!client)
            return nullptr;
        return w32::CreateMDIWindowA(kChildClass, "Untitled",
                                     w32::WS_VSCROLL | w32::WS_HSCROLL | w32::WS_VISIBLE, r.left,
                                     r.top, w, h, client, instance, 0);
    }
    case WINDOW_KIND_JOURNAL_NOTE:
    case WINDOW_KIND_MESSAGE_LINE:
    case WINDOW_KIND_MESSAGE_BAR: {
        w32::HWND frame = Win_GetAppWindow(APP_FRAME_SLOT);
        if (!frame)
            return nullptr;
        return w32::CreateWindowExA(0, kPaletteClass, "", w32::WS_CHILD | w32::WS_VISIBLE, r.left,
                                    r.top, w, h, frame, nullptr, instance, nullptr);
    }
    case WINDOW_KIND_PALETTE_STRIP_HIGH:
    case WINDOW_KIND_PALETTE_STRIP_WIDE:
    case WINDOW_KIND_TIP:
    case WINDOW_KIND_PALETTE_THIRD:
    case WINDOW_KIND_ROTATION_PANEL:
        return w32::CreateWindowExA(0, kPaletteClass, "", w32::WS_POPUP | w32::WS_BORDER, r.left,
                                    r.top, w, h, Win_GetAppWindow(APP_FRAME_SLOT), nullptr,
                                    instance, nullptr);
    default: return nullptr;
    }
}

}  // namespace

int16_t Win_CreateAppWindow(DrawWindow* record) {
    if (!record)
        return 0;
    // The slot is found before the window is made, so a full table leaves no window to clean up.
    // On every failure the record keeps its old id.
    const int16_t slot = FirstFreeSlot();
    if (slot < 0)
        return 0;
    w32::HWND hwnd = CreateByKind(*record);
    if (!hwnd)
        return 0;
    // Messages sent while the window is being created arrive before this binding, so for them
    // Win_GetWindowRecord gives null and Win_GetWindowIndex -1.
    w32::SetPropA(hwnd, kRecordProperty, reinterpret_cast<uintptr_t>(record));
    Win_SetAppWindow(slot, hwnd);
    record->id = slot;
    return 1;
}

void Win_DestroyAppWindow(int16_t index) {
    if (index < 0 || index >= APP_WINDOW_SLOTS)
        return;
    w32::HWND hwnd = Win_GetAppWindow(index);
    if (!hwnd)
        return;
    // Read before the property is removed, because the record's kind decides how the window is
    // destroyed. The record itself is not freed here.
    DrawWindow* record = Win_GetWindowRecord(hwnd);
    w32::RemovePropA(hwnd, kRecordProperty);
    w32::HWND client = Win_GetAppWindow(APP_MDI_CLIENT_SLOT);
    // An MDI child has to be destroyed through its client, which keeps track of its children and
    // of the active one.
    if (record && record->kind == WINDOW_KIND_MODEL && client)
        w32::SendMessageA(client, w32::WM_MDIDESTROY, reinterpret_cast<w32::WPARAM>(hwnd), 0);
    else
        w32::DestroyWindow(hwnd);
    // Emptied last, so messages sent during the destruction still find the window's index, though
    // no longer its bound record.
    Win_SetAppWindow(index, nullptr);
}

// The magic is read through the stored pointer, so a record must stay alive as long as it is
// bound: call Win_DestroyAppWindow before freeing it.
DrawWindow* Win_GetWindowRecord(w32::HWND hwnd) {
    if (!hwnd)
        return nullptr;
    auto* record = reinterpret_cast<DrawWindow*>(w32::GetPropA(hwnd, kRecordProperty));
    return record && record->magic == DRAW_WINDOW_MAGIC ? record : nullptr;
}

int16_t Win_GetWindowRect16(int16_t index, int16_t* left, int16_t* top, int16_t* right,
                            int16_t* bottom) {
    w32::HWND hwnd = Win_GetAppWindow(index);
    if (!hwnd)
        return 0;
    w32::RECT r{};
    if (index >= APP_WINDOW_SLOTS) {
        w32::GetWindowRect(hwnd, &r);
    } else {
        // A client rectangle starts at 0,0 and is moved to the screen by its origin: 640 by 480 at
        // origin 200,150 gives 200,150,840,630. The window rectangle in the other branch is in
        // screen coordinates already.
        w32::GetClientRect(hwnd, &r);
        w32::POINT origin{0, 0};
        w32::ClientToScreen(hwnd, &origin);
        r.left += origin.x;
        r.right += origin.x;
        r.top += origin.y;
        r.bottom += origin.y;
    }
    if (left)
        *left = static_cast<int16_t>(r.left);
    if (top)
        *top = static_cast<int16_t>(r.top);
    if (right)
        *right = static_cast<int16_t>(r.right);
    if (bottom)
        *bottom = static_cast<int16_t>(r.bottom);
    return 1;
}

double Win_GetScreenDpi() { return gDpiOverride > 0.0 ? gDpiOverride : plat::ScreenDpi(); }

void Win_SetScreenDpiOverride(double dpi) { gDpiOverride = dpi; }

int16_t Win_SetScrollPosition(int16_t index, int16_t bar, int16_t position) {
    w32::HWND hwnd = Win_GetAppWindow(index);
    // Other bar numbers are refused, so they are not taken for the vertical bar below.
    if (!hwnd || (bar != 1 && bar != 2))
        return 0;
    w32::SetScrollPos(hwnd, bar == 1 ? w32::SB_HORZ : w32::SB_VERT, position, w32::TRUE);
    return 1;
}
