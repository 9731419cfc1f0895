// The installed window layout of the general preferences.
#include "prefs/window_placements.h"

namespace {
WindowLayout* gLayout = nullptr;
}  // namespace

WindowLayout* PREFS_InstallWindowLayout(WindowLayout* layout) {
    WindowLayout* before = gLayout;
    gLayout = layout;
    return before;
}

WindowLayout* PREFS_WindowLayout() { return gLayout; }
