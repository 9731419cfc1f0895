/*
 * Builds one image out of separate window snapshots: the frame is pictured first, then the visible
 * windows it owns are gathered through EnumWindows and copied over it pixel by pixel, shifted from
 * screen to frame coordinates.
 */
#include "shell/frame_picture.h"

#include <vector>

#include "platform/plat/snapshot.h"
#include "platform/w32/user.h"
#include "shell/window_table.h"

namespace {

// The shown windows the frame owns (its palettes), bottom first.
int CollectOwned(w32::HWND hwnd, w32::LPARAM lParam) {
    auto* owned = reinterpret_cast<std::vector<w32::HWND>*>(lParam);
    // EnumWindows goes from the top window down; inserting at the front puts the bottom one first,
    // so higher windows are drawn later.
    if (w32::IsWindowVisible(hwnd) && w32::GetWindow(hwnd, w32::GW_OWNER) == Win_FrameWindow())
        owned->insert(owned->begin(), hwnd);
    return 1;
}

}  // namespace

plat::Image Win_ComposedFramePicture() {
    w32::HWND frame = Win_FrameWindow();
    if (!frame)
        return plat::Image();
    plat::Image picture = plat::SnapshotWindow(frame);
    w32::RECT fr{};
    w32::GetWindowRect(frame, &fr);
    std::vector<w32::HWND> owned;
    w32::EnumWindows(CollectOwned, reinterpret_cast<w32::LPARAM>(&owned));
    for (w32::HWND hwnd : owned) {
        const plat::Image over = plat::SnapshotWindow(hwnd);
        w32::RECT r{};
        w32::GetWindowRect(hwnd, &r);
        for (int y = 0; y < over.Height(); ++y) {
            // Rows outside the frame are dropped: with the frame's top at 100 and a palette's at
            // 90, rows 0 to 9 give -10 to -1.
            const int py = r.top - fr.top + y;
            if (py < 0 || py >= picture.Height())
                continue;
            for (int x = 0; x < over.Width(); ++x) {
                const int px = r.left - fr.left + x;
                if (px >= 0 && px < picture.Width())
                    picture.SetPixel(px, py, over.Pixel(x, y));
            }
        }
    }
    return picture;
}
