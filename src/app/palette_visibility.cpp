// The hidden interface and keeping the frame on a monitor.
#include "app/palette_visibility.h"

#include "app/frame_window.h"
#include "platform/plat/services.h"
#include "platform/w32/user.h"

namespace {
bool gHidden = false;

bool Overlaps(const w32::RECT& a, const w32::RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

void EnsureFrameOnMonitor() {
    w32::HWND frame = Win_FrameWindow();
    if (!frame || w32::IsZoomed(frame) || w32::IsIconic(frame))
        return;
    w32::RECT r;
    if (!w32::GetWindowRect(frame, &r))
        return;
    const std::vector<w32::RECT> areas = plat::MonitorWorkAreas();
    for (const w32::RECT& area : areas)
        if (Overlaps(r, area))
            return;
    if (areas.empty())
        return;
    const w32::RECT& first = areas.front();
    w32::SetWindowPos(frame, nullptr, first.left, first.top, 0, 0,
                      w32::SWP_NOSIZE | w32::SWP_NOZORDER | w32::SWP_NOACTIVATE);
}

void App_SetUiHidden(int16_t hidden) {
    gHidden = hidden != 0;
    if (w32::HWND frame = Win_FrameWindow())
        w32::ShowWindow(frame, gHidden ? w32::SW_HIDE : w32::SW_SHOW);
}

bool App_IsUiHidden() { return gHidden; }
