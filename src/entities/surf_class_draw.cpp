// The plane entity's drawing: the marker or the sized square with its outline, centre lines and
// normal, and the sketch plane's tripod.
#include <algorithm>
#include <cmath>

#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/select_set.h"
#include "entities/surf_class.h"
#include "views/view_class.h"

namespace {
// The model length of 10 pixels in the current view (1 without one), recomputed at every
// drawing so that the marker keeps its size on the screen.
double TenPixels() {
    if (!gCurrentView)
        return 1.0;
    Pt3D a, b;
    gCurrentView->PixelToViewF(0.0, 0.0, &a);
    gCurrentView->PixelToViewF(0.0, 10.0, &b);
    a.z = b.z = 0.0;
    const double u = (b - a).Length();
    return u > 0.0 && std::isfinite(u) ? u : 1.0;
}
}  // namespace

void SurfClass::DrawGeometry(int16_t mode) {
    const bool plane = IsSubType(kSurfPlaneSubtype) != 0;
    if (!plane && !IsSubType(kSurfSketchPlaneSubtype)) {
        EntData::DrawGeometry(mode);
        return;
    }
    DrawTarget& out = DrawOut();
    // A clipping plane is itself drawn whole: the clip planes on now are put back after.
    bool enabled[8] = {};
    const int16_t clipCount = plane && clipping ? std::min<int16_t>(out.MaxClipPlanes(), 8) : 0;
    for (int16_t i = 0; i < clipCount; ++i) {
        enabled[i] = out.IsClipPlaneEnabled(i);
        if (enabled[i])
            out.DisableClipPlane(i);
    }
    if (mode == DRAW_ERASE_ALT)
        mode = DRAW_ERASE;
    if (mode == DRAW_NORMAL && Header.highlight)
        mode = DRAW_HIGHLIGHT;
    SetEntityColor(this, mode, nullptr);
    if (Header.displayFlags & 1)
        DrawPointMarks(2, mode);
    const double u = TenPixels();
    Pt3D normal = PlaneNormal;
    normal.Normalize();
    if (plane && (sizeMode == 0 || NumDefPts < 9)) {
        Pt3D c[5];
        ComputeCorners(c, 1.0);
        out.Polyline(5, c, nullptr, 2);
        out.VectorArrow((c[0] + c[2]) * 0.5, normal, u, 0);
    } else if (plane) {
        out.TranslucentQuad(&Pts[1], normal);
        const Pt3D outline[5] = {Pts[1], Pts[2], Pts[3], Pts[4], Pts[1]};
        out.Polyline(5, outline, nullptr, 2);
        const Pt3D xLine[2] = {Pts[5], Pts[7]}, yLine[2] = {Pts[6], Pts[8]};
        out.Polyline(2, xLine, nullptr, 2);
        out.Polyline(2, yLine, nullptr, 2);
        out.VectorArrow(Pts[0], normal, (Pts[2] - Pts[1]).Length() / 4.0, 0);
    } else if (NumDefPts >= 3) {
        // The sketch plane: its X, Y and normal directions, 6 pixel units long.
        const Pt3D o = Pts[0];
        const Pt3D dirs[3] = {Pts[1] - o, Pts[2] - o, normal};
        const RGB8 colours[3] = {RGB8(255, 100, 100), RGB8(100, 100, 255), RGB8(100, 255, 100)};
        for (int i = 0; i < 3; ++i) {
            if (mode != DRAW_HIGHLIGHT)
                out.SetColor(colours[i]);
            Pt3D d = dirs[i];
            if (d.Normalize())
                out.VectorArrow(o, d, 6.0 * u, 0);
        }
    }
    if (Select_MarksSwitch() == 0 &&
        (mode == DRAW_HIGHLIGHT || mode == -DRAW_HIGHLIGHT || Header.highlight))
        out.SelectionMarks(this, mode);
    if (NumRefs > 0)
        DrawReferenceMarks(this, mode);
    for (int16_t i = 0; i < clipCount; ++i)
        if (enabled[i])
            out.EnableClipPlane(i);
}
