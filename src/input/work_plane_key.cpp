// The work-plane key: moving and turning the work plane at the cursor.
#include "input/work_plane_key.h"

#include <cmath>

#include "input/draft_asst.h"
#include "math/frames.h"
#include "menus/menu_bar.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"
#include "workplane/cp_plane_commands.h"
#include "workplane/cp_plane_entities.h"

namespace {
constexpr int32_t kWorkPlaneMenu = 133;
constexpr int32_t kShowWorkPlaneItem = 18;

void ShowPlane() {
    if (!gWorkPlane->IsShown())
        gWorkPlane->SetShown(1);
    qenMenuBar::CheckItem(kWorkPlaneMenu, kShowWorkPlaneItem, gWorkPlane->IsShown() ? 1 : 0);
}

bool Is(const Pt3D& n, double x, double y, double z) {
    return std::fabs(n.x - x) < 1e-6 && std::fabs(n.y - y) < 1e-6 && std::fabs(n.z - z) < 1e-6;
}

// The standard plane that follows the plane of this normal.
int16_t NextPlaneCommand(const Pt3D& n) {
    const bool aero = WorkPlane_AerospaceAxes();
    if (Is(n, 0, 0, 1))
        return 3;
    if (aero) {
        if (Is(n, 0, -1, 0))
            return 2;
        if (Is(n, 1, 0, 0) || Is(n, -1, 0, 0))
            return 5;
        return 4;
    }
    if (Is(n, 1, 0, 0))
        return 2;
    if (Is(n, 0, 1, 0) || Is(n, 0, -1, 0))
        return 5;
    return 4;
}
}  // namespace

int16_t EVT_WorkPlaneKey(uint8_t key) {
    if (key != 'c' || !gWorkPlane || DraftAsst::GetState() == 0)
        return 0;
    Pt3D cursor;
    DraftAsst::GetCursorPoint(&cursor);
    if (DraftAsst::GetState() == SNAP_FACE) {
        Pt3D frame[3];
        if (DraftAsst::GetFaceFrame(frame) && WorkPlaneFromSnapFrame(frame[0], frame[1], frame[2]))
            ShowPlane();
        return 1;
    }
    const ViewClass* view = gMainView ? gMainView : gCurrentView;
    const double near = view ? 0.01 * (view->viewMax.x - view->viewMin.x) : 0.0;
    const Pt3D origin = gWorkPlane->baseOrigin;
    if ((origin - cursor).Length() > near) {
        gWorkPlane->SetBaseFrame(cursor, gWorkPlane->baseX, gWorkPlane->baseY,
                                 gWorkPlane->baseNormal);
        ShowPlane();
        WorkPlaneMenu_Command(4);
        return 1;
    }
    // The base plane decides: the working frame turns to the view while the plane is seen
    // edge-on.
    WorkPlaneMenu_Command(NextPlaneCommand(gWorkPlane->baseNormal));
    return 1;
}

int16_t WorkPlaneFromSnapFrame(const Pt3D& xAxis, const Pt3D& yAxis, const Pt3D& normal) {
    Pt3D origin;
    DraftAsst::GetCursorPoint(&origin);
    Pt3D x = xAxis, y = yAxis;
    // The frame of an inference point comes as unit axes; an odd one is made orthonormal
    // about its normal.
    if (!x.Normalize() || !y.Normalize()) {
        Pt3D n = normal;
        if (!n.Normalize())
            return 0;
        MakeFrameFromNormal(n, &x, &y);
    }
    return WorkPlane_ApplyFrame(origin, x, y);
}
