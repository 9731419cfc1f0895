// The standard work planes and the plane from a frame.
#include "workplane/cp_plane_commands.h"

#include <cmath>

#include "document/menu_host.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"
#include "workplane/cp_menu.h"

namespace {
bool Aerospace() {
    return gPrefsStore && gPrefsStore->GeneralGroup() &&
           gPrefsStore->GeneralGroup()->GetAerospaceViewDefs();
}

void SetFrame(const Pt3D& x, const Pt3D& normal) {
    Pt3D origin;
    gWorkPlane->GetOrigin(&origin);
    gWorkPlane->SetBaseFrame(origin, x, normal.Cross(x), normal);
}

// Items 2 to 5: the plane turns about its origin.
int16_t OrientPlane(int16_t item);

// Sets the mark of an item of the work-plane menu.
void Mark(int16_t item, bool on) { Menus().CheckItem(kWorkPlaneMenuId, item, on ? 1 : 0); }

}  // namespace

int16_t WorkPlaneMenu_Command(int16_t item) {
    switch (item) {
    case 1:
        if (!gWorkPlane)
            return 0;
        gWorkPlane->SetBaseFrame(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
        CPClass::UpdateMenu(nullptr, 1);
        return 1;
    case 2:
    case 3:
    case 4:
    case 5: {
        const int16_t done = OrientPlane(item);
        if (done)
            CPClass::UpdateMenu(nullptr, 1);
        return done;
    }
    case 16:
        if (!gPrefsStore)
            return 0;
        gPrefsStore->triadShown = gPrefsStore->triadShown ? 0 : 1;
        Mark(16, gPrefsStore->triadShown != 0);
        return 1;
    case 17:
        if (qenGridPrefsGroup* grid = PREFS_GetGridGroup()) {
            grid->SetGridShown(!grid->IsGridShown());
            Mark(17, grid->IsGridShown());
            return 1;
        }
        return 0;
    case 18:
        if (!gWorkPlane)
            return 0;
        gWorkPlane->SetShown(gWorkPlane->IsShown() ? 0 : 1);
        Mark(18, gWorkPlane->IsShown() != 0);
        return 1;
    case 19:
        CPClass::SetDimOffPlane(!CPClass::GetDimOffPlane());
        Mark(19, CPClass::GetDimOffPlane());
        return 1;
    default: return 0;
    }
}

namespace {

int16_t OrientPlane(int16_t item) {
    if (!gWorkPlane)
        return 0;
    const bool aero = Aerospace();
    switch (item) {
    case 2:  // front
        if (aero)
            SetFrame(Pt3D(0, -1, 0), Pt3D(-1, 0, 0));
        else
            SetFrame(Pt3D(1, 0, 0), Pt3D(0, -1, 0));
        return 1;
    case 3:  // side
        if (aero)
            SetFrame(Pt3D(1, 0, 0), Pt3D(0, -1, 0));
        else
            SetFrame(Pt3D(0, 1, 0), Pt3D(1, 0, 0));
        return 1;
    case 4:  // top
        SetFrame(Pt3D(1, 0, 0), Pt3D(0, 0, 1));
        return 1;
    case 5: {  // the view's plane
        if (!gCurrentView)
            return 0;
        const Matrix3D& m = gCurrentView->viewInverse;
        Pt3D x(m.m[0][0], m.m[0][1], m.m[0][2]);
        Pt3D n = gCurrentView->ViewDirection();
        if (!x.Normalize() || !n.Normalize())
            return 0;
        SetFrame(x, n);
        return 1;
    }
    default: return 0;
    }
}

}  // namespace

int16_t WorkPlaneFromView_Run(const Pt3D& origin, const Pt3D frame[3]) {
    if (!gWorkPlane || !frame)
        return 0;
    Pt3D x = frame[0], y = frame[1], n = frame[2];
    if (!x.Normalize() || !y.Normalize() || !n.Normalize())
        return 0;
    gWorkPlane->SetBaseFrame(origin, x, y, n);
    return 1;
}

int16_t WorkPlane_ApplyFrame(const Pt3D& origin, const Pt3D& xAxis, const Pt3D& yAxis) {
    if (!gWorkPlane)
        return 0;
    Pt3D n = xAxis.Cross(yAxis);
    if (n.Length() < 0.0001 || !n.Normalize())
        return 0;
    gWorkPlane->SetBaseFrame(origin, xAxis, yAxis, n);
    CPClass::UpdateMenu(nullptr, 1);
    return 1;
}
