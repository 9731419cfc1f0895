// The Verify menu's point coordinates (shown, and retyped under undo) and the distance between
// the first two selected entities with its deltas.
#include <cmath>
#include <string>

#include "base/document_units.h"
#include "curves/curve_class.h"
#include "curves/curve_utils.h"
#include "dialogs/verify_dialogs.h"
#include "display/views/view_draw.h"
#include "display/views/view_draw_marks.h"
#include "document/ent_data.h"
#include "document/ent_data_draw.h"
#include "document/entity_names.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/surf_class.h"
#include "model/mesh_class.h"
#include "input/message_line.h"
#include "math/point_geometry.h"
#include "model/gei_queries.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "select/measure/measure_menu.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"

namespace {

constexpr uint32_t kSelectTwo = 1620;
constexpr uint32_t kMovePointUndo = 1629;
// |N1 . N2| above this: the two planes count as parallel.
constexpr double kParallelPlanes = 0.9999;
// Samples of a curve that does not cut a plane.
constexpr int32_t kPlaneSamples = 200;

bool IsPlane(EntData* e) { return e && e->IsType(QEN_SURFACE); }

Pt3D PlaneNormal(EntData* plane) {
    auto* surface = dynamic_cast<SurfClass*>(plane);
    Pt3D n = surface ? surface->PlaneNormal : Pt3D(0.0, 0.0, 1.0);
    if (n.Length() > 0.0)
        n.Normalize();
    return n;
}

Pt3D Point0(EntData* e) {
    Pt3D p;
    if (e)
        e->GetPts(&p, 0);
    return p;
}

// The point on the curve nearest to p: the curve's own search, and where that gives no point
// on the curve (a point beyond a line's end, a curve without points) the kernel's distance.
bool CurveNearest(EntData* curve, EntData* point, const Pt3D& p, Pt3D* nearest) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (!c)
        return false;
    double t = 0.0;
    if (c->ClosestPoint(0, p, nearest, nullptr, &t))
        return true;
    // Beyond an end the search answers that end (and that it is not inside the curve).
    Pt3D start, end;
    if (c->Evaluate(0, 0.0, &start, nullptr) && c->Evaluate(0, 1.0, &end, nullptr) &&
        (Pt3DDistance(*nearest, start) < 1e-9 || Pt3DDistance(*nearest, end) < 1e-9))
        return true;
    Pt3D onPoint, onCurve;
    double d = 0.0;
    if (!GEI_Distance(point, curve, &onPoint, &onCurve, &d))
        return false;
    *nearest = onCurve;
    return true;
}

// One of the two is a plane surface: the plane is the one that is a plane surface (the first
// when it is a plane of subtype 10, else the second when both are), the other entity O.
bool PlaneMethod(EntData* e1, EntData* e2, Pt3D* p1, Pt3D* p2) {
    EntData* plane = nullptr;
    EntData* other = nullptr;
    if (IsPlane(e1) && IsPlane(e2)) {
        const bool firstIsPlane = e1->IsSubType(kSurfPlaneSubtype) != 0;
        plane = firstIsPlane ? e1 : e2;
        other = firstIsPlane ? e2 : e1;
    } else {
        // A sketch plane with anything but a plane: the plane surface of the pair is the plane.
        plane = IsPlane(e1) ? e1 : e2;
        other = IsPlane(e1) ? e2 : e1;
    }
    const Pt3D origin = Point0(plane);
    const Pt3D n = PlaneNormal(plane);
    *p1 = origin;
    switch (other->GetCategory()) {
    case ENT_CATEGORY_CURVE: {
        Pt3D cuts[10];
        int16_t count = -10;
        if (SliceCurveWithPlane(other, origin, n, cuts, &count) && count > 0) {
            *p1 = *p2 = cuts[0];
            return true;
        }
        auto* curve = dynamic_cast<CurveClass*>(other);
        if (!curve)
            return false;
        double best = 1e8;
        bool found = false;
        for (int32_t i = 0; i < kPlaneSamples; ++i) {
            Pt3D sample, foot;
            if (!curve->Evaluate(0, double(i) / double(kPlaneSamples - 1), &sample, nullptr))
                continue;
            ProjectPointToPlane(&foot, &sample, &n, &origin);
            const double d = Pt3DDistance(sample, foot);
            if (d < best) {
                best = d;
                *p1 = foot;
                *p2 = sample;
                found = true;
            }
        }
        return found;
    }
    case QEN_SURFACE: {
        const Pt3D otherOrigin = Point0(other);
        const Pt3D otherNormal = PlaneNormal(other);
        *p2 = otherOrigin;
        if (std::fabs(n.Dot(otherNormal)) > kParallelPlanes)
            ProjectPointToPlane(p2, p1, &otherNormal, &otherOrigin);
        return true;
    }
    case QEN_POINT:
        *p1 = Point0(other);
        ProjectPointToPlane(p2, p1, &n, &origin);
        return true;
    default:
        return false;
    }
}

// The item's position in inches; false when it has none (a mesh vertex index outside the
// mesh). A plane or a point becomes a vertex item.
bool ItemPosition(SelHit* item, Pt3D* p) {
    EntData* e = item->entity;
    const int32_t type = e->IsType(0);
    const int32_t k = item->Index(0);
    if (type == QEN_SURFACE || type == QEN_POINT) {
        *p = Point0(e);
        item->kind = 1;
        return true;
    }
    if (type == QEN_MESH) {
        auto* mesh = dynamic_cast<MeshClass*>(e);
        if (k < 0)
            return false;
        if (e->HasPts() && e->NumDefPts > k) {
            *p = e->Pts[k];
            return true;
        }
        if (!mesh || !mesh->Vertices || k >= mesh->VertexCount)
            return false;
        *p = Pt3D(&mesh->Vertices[k]);
        return true;
    }
    if (item->kind == 1) {
        if (!e->IsValidPtIndex(k))
            return false;
        *p = e->Pts[k];
        return true;
    }
    *p = item->points[0];
    return true;
}

// Moves point k of the entity to p (inches) inside the open undo group.
void MovePoint(EntData* e, int32_t k, const Pt3D& p) {
    const int32_t type = e->IsType(0);
    // Dimensions keep their points; a mesh's vertices are not moved (its class keeps no undo
    // record of them).
    if (type == 6 || type == QEN_DIMENSION || type == QEN_MESH || !e->IsValidPtIndex(k))
        return;
    Measure_RecordUndo(e, UNDO_PTS, 0);
    e->Draw(DRAW_ERASE);
    e->RefPts(k) = p;
    e->Changed();
    e->Draw(DRAW_NORMAL);
}

}  // namespace

bool Measure_NearestPoints(EntData* e1, EntData* e2, Pt3D* p1, Pt3D* p2) {
    if (!e1 || !e2 || !p1 || !p2)
        return false;
    const int16_t c1 = e1->GetCategory();
    const int16_t c2 = e2->GetCategory();
    if (c1 == QEN_POINT && c2 == QEN_POINT) {
        *p1 = Point0(e1);
        *p2 = Point0(e2);
        return true;
    }
    if (c1 == QEN_POINT && c2 == ENT_CATEGORY_CURVE) {
        *p1 = Point0(e1);
        return CurveNearest(e2, e1, *p1, p2);
    }
    if (c1 == ENT_CATEGORY_CURVE && c2 == QEN_POINT) {
        *p1 = Point0(e2);
        return CurveNearest(e1, e2, *p1, p2);
    }
    if (c1 == QEN_SURFACE || c2 == QEN_SURFACE)
        return PlaneMethod(e1, e2, p1, p2);
    double d = 0.0;
    return GEI_Distance(e1, e2, p1, p2, &d) != 0;
}

void MeasureCmd_Distance() {
    if (!gSelect || Select_Count(1) < 2 || gSelect->GetCount() < 2) {
        MsgLine_Show(1, 0, Menu_Text(kSelectTwo).c_str());
        return;
    }
    EntData* e1 = gSelect->ItemEntity(0);
    EntData* e2 = gSelect->ItemEntity(1);
    Pt3D p1, p2;
    if (!Measure_NearestPoints(e1, e2, &p1, &p2))
        return;
    const Pt3D d = p2 - p1;
    const double values[4] = {InchesToUnits(d.Length(), kUnitCurrent),
                              InchesToUnits(d.x, kUnitCurrent), InchesToUnits(d.y, kUnitCurrent),
                              InchesToUnits(d.z, kUnitCurrent)};
    // The segment in the foreground colour, inverted, so that the next redraw takes it away.
    Measure_SelectActiveWindow();
    if (gPrefsStore && gPrefsStore->ColorGroup())
        W2D_SetColor(gPrefsStore->ColorGroup()->GetForeground());
    W2D_SetPen(2, 2, 1);
    const Pt3D segment[2] = {p1, p2};
    ViewDrawPolyline(2, segment, nullptr, 2);
    W2D_SetPen(1, 1, 1);
    DistanceDeltasDlg_Run(values);
}

void MeasureCmd_Coordinates() {
    if (!gSelect)
        return;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        SelHit* item = gSelect->Item(i);
        if (!item || !item->entity)
            continue;
        Pt3D p;
        if (!ItemPosition(item, &p))
            continue;
        EntData* e = item->entity;
        const int32_t type = e->IsType(0);
        const bool vertex = item->kind == 1;
        const int32_t k = type == QEN_SURFACE || type == QEN_POINT ? 0 : item->Index(0);
        char name[64] = {};
        BuildEntityName(type, 0, name, static_cast<int32_t>(sizeof name), e->GetId());
        const Pt3D mark = p;
        Measure_SelectActiveWindow();
        ViewDrawPointMark(&mark);
        int16_t result = 0;
        int16_t changed = 0;
        {
            qenVerifyXYZDlgC dlg(&p, name, 0, kDlgModal);
            result = dlg.GetSysObj() ? dlg.DoModal() : 0;
            changed = dlg.GetFlag();
        }
        Measure_SelectActiveWindow();
        if (result == 0) {
            ViewDrawPointMark(&mark);
            return;
        }
        if (changed && vertex) {
            UndoList* undo = DocUndo();
            const bool opened = undo && undo->InitList(Menu_Text(kMovePointUndo).c_str(), 1);
            MovePoint(e, k, p);
            if (opened)
                undo->CloseList();
        }
        Measure_SelectActiveWindow();
        ViewDrawPointMark(&mark);
    }
}
