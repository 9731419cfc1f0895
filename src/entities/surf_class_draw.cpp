// The plane entity's drawing: the marker or the sized square with its outline, centre lines and
// normal, and the sketch plane's tripod.
#include <algorithm>
#include <cmath>

#include "document/document.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "document/ent_data_draw.h"
#include "document/selection/select_set.h"
#include "entities/section_cap_fill.h"
#include "entities/surf_class.h"
#include "views/view_class.h"

void SurfClass::DrawGeometry(int16_t mode) {
    const bool plane = IsSubType(kSurfPlaneSubtype) != 0;
    if (!plane && !IsSubType(kSurfSketchPlaneSubtype)) {
        // A face subtype draws the boundary of its face.
        if (NumDPts == 0)
            Tessellate(0, 0, 0);
        EntData::DrawGeometry(mode);
        return;
    }
    DrawTarget& out = DrawOut();
    // A clipping plane first fills the cuts it makes through the solids.
    if (plane && clipping && capColorMode != 0 && clipIndex >= 0 && clipIndex < 6)
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (!e || !e->IsType(QEN_SOLID) || e->Header.deleted != 0 || e->Header.shown == 0)
                continue;
            if (capHighlightedOnly && e->Header.highlight == 0)
                continue;
            // A highlighted plane's caps are drawn a little away from the eye, under it.
            if (Header.highlight)
                out.DepthNudge(3, out.DisplayMode());
            DrawSectionCap(e, mode);
            if (Header.highlight)
                out.DepthNudge(2, out.DisplayMode());
        }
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
    const double u = SurfClass_TenPixels();
    Pt3D normal = PlaneNormal;
    normal.Normalize();
    if (plane && (sizeMode == 0 || NumDefPts < 9)) {
        Pt3D c[5];
        ComputeCorners(c, 1.0);
        out.Polyline(5, c, nullptr, 2);
        out.VectorArrow((c[0] + c[2]) * 0.5, normal, u, 0);
    } else if (plane) {
        // A plane that faces the eye is drawn a little towards it, one that faces away and is
        // highlighted a little away, so that it shows over or under the faces it lies on.
        const int16_t display = out.DisplayMode();
        const bool lit = Header.highlight != 0;
        const bool facing =
            gCurrentView && normal.Dot(gCurrentView->eyePt - gCurrentView->refPt) > 0.0;
        if (facing)
            out.DepthNudge(2, display);
        else if (lit)
            out.DepthNudge(3, display);
        // A pre-highlighted plane (highlight byte 2) shows in its own pen, see-through as usual.
        if (Header.highlight == 2)
            out.SetColor(Header.lineStyle.GetColor());
        // A see-through plane blends over what lies behind it; an opaque one covers it.
        if (AuxByte != 0)
            out.TranslucentQuad(&Pts[1], normal, Header.highlight == 1);
        else
            out.OpaqueQuad(&Pts[1], normal);
        const Pt3D outline[5] = {Pts[1], Pts[2], Pts[3], Pts[4], Pts[1]};
        out.Polyline(5, outline, nullptr, 2);
        const Pt3D xLine[2] = {Pts[5], Pts[7]}, yLine[2] = {Pts[6], Pts[8]};
        out.Polyline(2, xLine, nullptr, 2);
        out.Polyline(2, yLine, nullptr, 2);
        out.VectorArrow(Pts[0], normal, (Pts[2] - Pts[1]).Length() / 4.0, 0);
        if (facing)
            out.DepthNudge(3, display);
        else if (lit)
            out.DepthNudge(2, display);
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

void SurfClass::DrawPointMarks(int16_t mode, int16_t style) {
    // Modes 1 and 3 mark one point only (the base's); the gizmos go with the marks of all.
    if (!IsSubType(kSurfPlaneSubtype) || (mode != 2 && mode != 4)) {
        EntData::DrawPointMarks(mode, style);
        return;
    }
    if (sizeMode == 0 || NumDefPts < 9 || !Pts) {
        // A marker shows its centre only.
        const int32_t held = NumDefPts;
        NumDefPts = std::min<int32_t>(NumDefPts, 1);
        EntData::DrawPointMarks(mode, style);
        NumDefPts = held;
        return;
    }
    EntData::DrawPointMarks(mode, style);
    DrawTarget& out = DrawOut();
    if (NumRefs > 0)
        DrawReferenceMarks(this, mode);
    else if (activeHandle >= 0 && activeHandle < NumDefPts)
        out.PointSymbol(Pts[activeHandle], style);
    int32_t selected = NumRefs == 1 && Refs ? Refs[0].index : -1;
    if (activeHandle >= 0 && activeHandle < NumDefPts)
        selected = activeHandle;
    if (selected < 0 && !Header.highlight)
        return;
    Pt3D normal = PlaneNormal;
    if (!normal.Normalize())
        return;
    // Corner handles push along the normal: an arrow each way at the corner.
    for (int32_t e = 1; e <= 4; ++e) {
        const int32_t f = e == 4 ? 1 : e + 1;
        const Pt3D edge = Pts[f] - Pts[e];
        const double length = edge.Length() / 24.0;
        const double size = edge.Length() / 192.0 * (e == selected ? 2.0 : 1.0);
        out.Arrow3D(Pts[e], edge, normal * length, size);
        out.Arrow3D(Pts[e], edge, normal * -length, size);
    }
    // Edge handles tilt the plane: an arc about the centre line through the handle.
    static constexpr int32_t kOpposite[4] = {7, 8, 5, 6};
    for (int32_t h = 5; h <= 8; ++h) {
        const Pt3D axis = Pts[h] - Pts[kOpposite[h - 5]];
        const double radius = axis.Length() / 48.0 * (h == selected ? 2.0 : 1.0);
        out.RotationArrow(Pts[h], axis, normal, radius);
    }
}

void SurfClass::DrawSectionCap(EntData* solid, int16_t /*mode*/) {
    if (!solid || clipIndex < 0 || clipIndex >= 6)
        return;
    // The solid counted twice into the stencil (back faces up, front faces down) leaves 1
    // where the plane runs through its inside; the plane is filled there.
    DrawTarget& out = DrawOut();
    out.SectionCapPass(1, clipIndex);
    solid->DrawGeometry(33);
    out.SectionCapPass(2, clipIndex);
    solid->DrawGeometry(33);
    out.SectionCapPass(3, clipIndex);
    Surf_SectionCapFill().FillCut(solid, 1, this);
    out.SectionCapPass(4, clipIndex);
}

double SurfClass_TenPixels() {
    if (!gCurrentView)
        return 1.0;
    Pt3D a, b;
    gCurrentView->PixelToViewF(0.0, 0.0, &a);
    gCurrentView->PixelToViewF(0.0, 10.0, &b);
    a.z = b.z = 0.0;
    const double u = (b - a).Length();
    return u > 0.0 && std::isfinite(u) ? u : 1.0;
}
