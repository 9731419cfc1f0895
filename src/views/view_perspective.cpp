// Perspective clipping: the model box that encloses what a view can show (document, grid, axis
// and work plane), the eye, reference, near and far distances drawn from it, and the opening
// angles of a view.
#include <algorithm>
#include <cmath>

#include "document/doc_extents.h"
#include "document/document.h"
#include "prefs/prefs_store.h"
#include "prefs/grid_prefs_group.h"
#include "views/view_camera.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

// While set, GetPerspectiveParams does not recompute the box, but it still widens it by the grid,
// axis and work plane.
bool gModelBoxFixed = false;
// The box while no document exists.
double gLooseMin[3] = {-10, -10, -10};
double gLooseMax[3] = {10, 10, 10};

// BoxMin and BoxMax return the live storage, which AddPoint writes through. Which array that is
// depends on gDocument at the moment of the call, so fetch the pointers again instead of keeping
// them.
double* BoxMin() { return gDocument ? gDocument->docBoxMin : gLooseMin; }
double* BoxMax() { return gDocument ? gDocument->docBoxMax : gLooseMax; }

// Only ever widens the box, so the order of the points does not matter. Shrinking it takes a reset
// or a recomputation.
void AddPoint(const Pt3D& p) {
    double* lo = BoxMin();
    double* hi = BoxMax();
    const double v[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(lo[i], v[i]);
        hi[i] = std::max(hi[i], v[i]);
    }
}

// The origin's axis glyph: the point and the three ends of the axes, when the point's pixel
// lies inside the current view's pixel rectangle.
void AddGlyphAt(const Pt3D& q) {
    const ViewClass* v = gCurrentView;
    if (!v)
        return;
    int16_t px = 0, py = 0;
    v->ProjectToPixel16(q, &px, &py);
    if (px < 0 || py < 0 || px > v->sMaxX || py > v->sMaxY)
        return;
    // The glyph's length follows the window, so the box it adds depends on the zoom: a window of
    // 50 by 30 gives l = 6, and q at the origin adds (0,0,6), (0,6,0) and (6,0,0).
    const double l = View_GetGlyphSize();
    AddPoint(q);
    AddPoint(q + Pt3D(0, 0, l));
    AddPoint(q + Pt3D(0, l, 0));
    AddPoint(q + Pt3D(l, 0, 0));
}

// Normalize works in place, hence the copy.
Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    u.Normalize();
    return u;
}

}  // namespace

void View_GetModelBox(Pt3D* min, Pt3D* max) {
    const double* lo = BoxMin();
    const double* hi = BoxMax();
    if (min)
        min->Set(lo[0], lo[1], lo[2]);
    if (max)
        max->Set(hi[0], hi[1], hi[2]);
}

void View_SetModelBoxFixed(bool fixed) { gModelBoxFixed = fixed; }
bool View_IsModelBoxFixed() { return gModelBoxFixed; }

int16_t View_ComputeModelBox() {
    double a, b, c, d, e, f;
    if (!gDocument) {
        // The loose box goes back to its starting size, which drops everything AddPoint merged
        // into it before.
        for (int i = 0; i < 3; ++i) {
            gLooseMin[i] = -10;
            gLooseMax[i] = 10;
        }
    }
    ComputeDocumentExtents(1, &a, &b, &c, &d, &e, &f, 0);
    return 1;
}

void View_AddGridToModelBox() {
    const qenGridPrefsGroup* grid = PREFS_GetGridGroup();
    if (!grid || !grid->IsGridShown())
        return;
    AddPoint(grid->GetExtentMin());
    AddPoint(grid->GetExtentMax());
}

void View_AddAxisToModelBox() {
    if (!gPrefsStore || !gPrefsStore->GeneralGroup()->AxisShown())
        return;
    AddGlyphAt(Pt3D(0, 0, 0));
}

void View_AddWorkPlaneToModelBox() {
    Pt3D q;
    // q is used only when the call reports the work plane as shown.
    if (View_Env().WorkPlaneShown(&q))
        AddGlyphAt(q);
}

// Takes the depths of the model box in view coordinates, where z grows towards the eye, and turns
// them into distances from the eye as eye depth minus z. The largest z therefore gives the near
// distance and the smallest the far one.
void ViewClass::GetPerspectiveParams(Pt3D* eyeOut, Pt3D* refOut, double* nearOut,
                                     double* farOut, int16_t perspective) {
    ViewEnvironment& env = View_Env();
    const double dist = (eyePt - refPt).Length();
    Pt3D eye = eyePt, ref = refPt;
    double nearDist = 0.001, farDist = dist;
    // Captures by reference, so it hands out the values as they stand when it is called. Each way
    // out must call it, and any output may be null.
    auto done = [&] {
        if (eyeOut)
            *eyeOut = eye;
        if (refOut)
            *refOut = ref;
        if (nearOut)
            *nearOut = nearDist;
        if (farOut)
            *farOut = farDist;
    };
    if (!env.HasContext()) {
        done();
        return;
    }
    // Comes before the three additions, since they only widen the box that this leaves.
    if (!gModelBoxFixed)
        View_ComputeModelBox();
    View_AddGridToModelBox();
    View_AddAxisToModelBox();
    View_AddWorkPlaneToModelBox();

    Pt3D lo, hi;
    View_GetModelBox(&lo, &hi);
    Pt3D corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = Pt3D((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const ViewClass* through = gCurrentView ? gCurrentView : this;
    // Any corner can be the nearest or farthest once the view is turned. Only z is used below, and
    // the perspective division leaves z alone.
    through->ProjectPoints(8, corners, 0);
    double zmin = corners[0].z, zmax = corners[0].z;
    for (const Pt3D& c : corners) {
        zmin = std::min(zmin, c.z);
        zmax = std::max(zmax, c.z);
    }
    // A flat or very thin box is treated as 10 deep, so that the margins do not vanish: 0.25 * 10
    // = 2.5 on each side.
    double d = std::fabs(zmax - zmin);
    if (d < 1)
        d = 10;
    const int16_t eyeClip = env.EyeClip();
    const bool clipOrMissing = eyeClip != 0;  // -1: no display settings
    // Depths from -4 to 4 give d = 8 and become -6 to 6, or -6 to 4.8 with eye clipping on or the
    // settings missing.
    zmin -= 0.25 * d;
    zmax += clipOrMissing ? 0.1 * d : 0.25 * d;

    const Pt3D sight = Unit(refPt - eyePt);
    if (perspective) {
        const double e = GetPerspectiveDistance();
        // The eye slides along the line of sight to the perspective distance e from the reference
        // point. With e = 100 and depths from -6 to 6, near is 94 and far 106.
        eye = refPt - sight * e;
        nearDist = e - zmax;
        farDist = e - zmin;
        // Cuts away what lies behind the view's own eye: with e = 100, dist = 40 and zmax = 55,
        // near becomes 60 instead of 45. When the whole box lies behind that eye, a slab one unit
        // deep remains.
        if (eyeClip == 1) {
            if (zmax > dist)
                nearDist = e - dist;
            if (zmin > dist)
                farDist = nearDist + 1;
        }
    } else {
        nearDist = dist - zmax;
        farDist = dist - zmin;
    }
    if (nearDist > 1e-7 && farDist > 0) {
        done();
        return;
    }
    // The eye must stay where it is here, so the distances are forced to be positive instead: near
    // to 0.01, and far to one unit beyond near.
    if (clipOrMissing || perspective) {
        if (nearDist <= 0.001)
            nearDist = 0.01;
        if (farDist <= 0.001)
            farDist = nearDist + 1;
        done();
        return;
    }
    // In a parallel view, moving the eye along the line of sight does not change the picture, so
    // it steps back until the box is in front of it. Depths from -50 to 200 give l = 210 and far =
    // 260.
    const double l = 1.05 * std::fabs(zmax);
    eye = refPt - sight * l;
    nearDist = 0.01;
    farDist = l - zmin;
    done();
}

void View_PerspectiveCameraOver(const ViewClass& view, double cx, double cy, Pt3D* eyeOut,
                                Pt3D* referenceOut) {
    Pt3D toEye = view.eyePt - view.refPt;
    // Eye and reference may coincide, which leaves no direction to normalize; the view's own
    // direction is used then.
    if (!(toEye.Length() > 0.0))
        toEye = view.ViewDirection();
    const Pt3D eye = view.refPt + Unit(toEye) * view.GetPerspectiveDistance();
    Pt3D r = view.refPt;
    view.ProjectPoints(1, &r, 0);
    Pt3D over, under;
    view.ViewToWorld(cx, cy, 0.0, &over);
    view.ViewToWorld(r.x, r.y, 0.0, &under);
    // The shift in the view plane from the projected reference point to (cx, cy), as a model
    // vector. Adding the same shift to eye and reference keeps the direction of sight.
    const Pt3D across = over - under;
    if (eyeOut)
        *eyeOut = eye + across;
    if (referenceOut)
        *referenceOut = view.refPt + across;
}

void View_PerspectiveCamera(const ViewClass& view, Pt3D* eye, Pt3D* reference) {
    // The window's middle is the point that ProjectPoints leaves in place at every depth, so the
    // camera has to stand over it.
    View_PerspectiveCameraOver(view, (view.viewMin.x + view.viewMax.x) / 2,
                               (view.viewMin.y + view.viewMax.y) / 2, eye, reference);
}

void View_PerspectiveFrustum(const ViewClass& view, double xmin, double xmax, double ymin,
                             double ymax, double nearDist, double frustum[4], Pt3D* eye,
                             Pt3D* reference) {
    View_PerspectiveCamera(view, eye, reference);
    // The eye stands over the window's middle at the perspective distance from the view plane;
    // the rectangle seen on that plane scales onto the near plane by near / distance.
    const double cx = (view.viewMin.x + view.viewMax.x) / 2;
    const double cy = (view.viewMin.y + view.viewMax.y) / 2;
    // With near 10 and distance 100, k is 0.1; a left edge at -20 with the middle at 5 gives
    // frustum[0] = -2.5.
    const double k = nearDist / view.GetPerspectiveDistance();
    frustum[0] = (xmin - cx) * k;
    frustum[1] = (xmax - cx) * k;
    frustum[2] = (ymin - cy) * k;
    frustum[3] = (ymax - cy) * k;
}

// The angle is in radians: a window 2 wide seen from distance 1 opens 2 * atan(1), about 1.57. The
// vertical angle is returned unless the smaller one is asked for and the horizontal is smaller.
double ViewClass::GetFieldOfView(int16_t smaller) {
    const double d = IsPerspective() ? GetPerspectiveDistance() : (eyePt - refPt).Length();
    const double h = 2 * std::atan((viewMax.x - viewMin.x) / 2 / d);
    const double v = 2 * std::atan((viewMax.y - viewMin.y) / 2 / d);
    return (smaller && h < v) ? h : v;
}
