// The drag of the sheet's origin mark: grabbed within 3 pixels, moved with the pointer while
// the page frame follows in XOR, the view redrawn at the end.
#include "display/page_origin_drag.h"

#include <cmath>
#include <cstdlib>

#include "drafting/page_setup_record.h"
#include "input/point_input.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "views/view_class.h"

namespace {

constexpr int16_t kGrabDistance = 4;  // pixels, exclusive
constexpr int16_t kXorFrame = -2;
constexpr int16_t kRedrawView = 1000;

}  // namespace

bool PageSetup_GrabsOrigin(int16_t x, int16_t y) {
    const WindowPageSetup* setup = gCurrentPageSetup;
    if (!setup || !setup->ShowPages() || !gCurrentView)
        return false;
    double px = 0, py = 0;
    gCurrentView->ViewToPixelF(setup->origin.x, setup->origin.y, 0.0, &px, &py);
    return std::fabs(x - px) < kGrabDistance && std::fabs(y - py) < kGrabDistance;
}

int16_t PageSetup_DragOrigin(int16_t x, int16_t y) {
    if (!PageSetup_GrabsOrigin(x, y))
        return 0;
    ViewClass* view = gCurrentView;
    WindowPageSetup* setup = gCurrentPageSetup;
    Pt3D last(-100, -101, -102);
    int16_t button = 1;
    while (!gBreakFlag && button != 0) {
        int32_t count = 1;
        Pt3D points[2];
        EVT_GetPoints(&count, points, 0, &button, 0, nullptr);
        if (gBreakFlag || button == 0 || !gCurrentPageSetup || gCurrentView != view)
            break;
        const Pt3D& p = points[0];
        if (std::fabs(p.x - last.x) < 1e-6 && std::fabs(p.y - last.y) < 1e-6 &&
            std::fabs(p.z - last.z) < 1e-6)
            continue;
        view->DrawPageFrame(kXorFrame);
        double px = 0, py = 0, vx = 0, vy = 0, vz = 0;
        view->WorldToPixelF(&p, &px, &py);
        view->PixelToViewF(px, py, &vx, &vy, &vz);
        setup->origin.x = vx;
        setup->origin.y = vy;
        view->DrawPageFrame(kXorFrame);
        last = p;
    }
    ViewClass::HandleViewCommand(view, kRedrawView);
    return 1;
}
