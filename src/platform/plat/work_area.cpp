// The usable screen area: the desktop's work area or the program's MDI client.
#include "platform/plat/work_area.h"

#include "platform/plat/host.h"
#include "platform/w32/user.h"

namespace {
w32::HWND gWorkAreaClient = nullptr;
}  // namespace

void Win_SetWorkAreaClient(w32::HWND client) { gWorkAreaClient = client; }

void Win_GetWorkArea(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int16_t* flag,
                     int16_t screen, int32_t unused) {
    (void)unused;
    w32::RECT r{0, 0, 0, 0};
    if (!screen && gWorkAreaClient && w32::IsWindow(gWorkAreaClient) &&
        w32::GetClientRect(gWorkAreaClient, &r)) {
        r.left += 7;
        r.right -= 3;
    } else if (!plat::HasHost()) {
        // Asked before the program has chosen its host (static set-up): a 1920 x 1080 screen.
        r = w32::RECT{0, 0, 1919, 1079};
    } else if (w32::SystemParametersInfoA(w32::SPI_GETWORKAREA, 0, &r, 0)) {
        r.right -= 1;
        r.bottom -= 1;
    } else {
        r = w32::RECT{0, 0, w32::GetSystemMetrics(w32::SM_CXSCREEN) - 1,
                      w32::GetSystemMetrics(w32::SM_CYSCREEN) - 1};
    }
    if (left)
        *left = r.left;
    if (top)
        *top = r.top;
    if (right)
        *right = r.right;
    if (bottom)
        *bottom = r.bottom;
    if (flag)
        *flag = 1;
}
