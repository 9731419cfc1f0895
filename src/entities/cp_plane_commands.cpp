// The standard work planes and the plane from a frame.
#include "entities/cp_plane_commands.h"

#include <cmath>

#include "entities/cp_class.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"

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
}  // namespace

int16_t WorkPlaneMenu_Command(int16_t item) {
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

int16_t WorkPlaneFromView_Run(const Pt3D& origin, const Pt3D frame[3]) {
    if (!gWorkPlane || !frame)
        return 0;
    Pt3D x = frame[0], y = frame[1], n = frame[2];
    if (!x.Normalize() || !y.Normalize() || !n.Normalize())
        return 0;
    gWorkPlane->SetBaseFrame(origin, x, y, n);
    return 1;
}
