// What start-up and the quit ask of the general preferences.
#include "prefs/window_placements.h"

#include "platform/w32/user.h"

namespace {
constexpr char kFrameClass[] = "QEN-VORN Frame";
}  // namespace

void PREFS_LoadWindowPlacements(int16_t) {
    if (w32::HWND frame = w32::FindWindowA(kFrameClass, nullptr))
        w32::ShowWindow(frame, w32::SW_SHOWMAXIMIZED);
}

void PREFS_ApplyAxisAndTriad() {}
