// The general preferences as start-up and shut-down use them.
#include "prefs/general_prefs_group.h"

#include "platform/w32/user.h"

namespace {
constexpr char kFrameClass[] = "QEN-VORN Frame";
}  // namespace

void qenGeneralPrefsGroup::LoadWindowPlacements(int16_t) {
    if (w32::HWND frame = w32::FindWindowA(kFrameClass, nullptr))
        w32::ShowWindow(frame, w32::SW_SHOWMAXIMIZED);
}

void qenGeneralPrefsGroup::ApplyAxisAndTriad() {}

void PREFS_ApplyAll() {}
