// The usable screen area; a fixed default screen until a display host reports its own.
#include "platform/plat/work_area.h"

void Win_GetWorkArea(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int16_t* flag,
                     int16_t screen, int32_t unused) {
    (void)screen;
    (void)unused;
    constexpr int32_t kWidth = 1920;
    constexpr int32_t kHeight = 1080;
    if (left)
        *left = 0;
    if (top)
        *top = 0;
    if (right)
        *right = kWidth - 1;
    if (bottom)
        *bottom = kHeight - 1;
    if (flag)
        *flag = 1;
}
