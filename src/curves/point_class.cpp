// The point entity: plain points and their markers, the controllers that keep child points on
// curves, planes and surfaces up to date, and the layer buttons.
#include "curves/point_class.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "views/view_class.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "curves/curve_kernel.h"
#include "document/document_events.h"
#include "kernel/curves/kernel_wires.h"
#include "entities/hot_button.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "views/view_geometry.h"
#include "prefs/color_prefs_group.h"
#include "document/selection/select_set.h"
#include "document/document.h"
#include "document/draw_target.h"

// Keeps, draws and clicks point entities, some of which act as controllers for other points.
// Changed runs a controller's calculation by subtype, and SyncLinkedPoints then makes the linked
// children match the calculated positions. DrawGeometry draws markers or layer buttons, while
// ClickLayerButton tests the same button area against a click. The current view supplies the pixel
// conversions for extents, drawing and clicks. New points take their marker from this shared
// style.
int16_t gDefaultPointStyle = 10;

namespace {

// Erases an entity from the views (when it can be shown).
void Erase(EntData* e) {
    if (e->IsDisplayable())
        e->Draw(0);
}

// The controller's children of a link kind, in order.
std::vector<EntData*> ChildrenOf(EntData* owner, uint8_t kind) {
    // Child numbers start at 1 and end at the first failed lookup; null children are passed over.
    // Collecting them first lets the caller unlink children without disturbing the numbering it
    // walks through.
    std::vector<EntData*> children;
    EntData* child = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(owner->Links, kind, n, &child); ++n)
        if (child)
            children.push_back(child);
    return children;
}

// Parent 1 must be the curve and parent 2 the plane. When either is missing or unsuitable, the
// existing children stay as they are and the result is still 1.
int16_t CurvePlaneIntersection(PointClass* owner) {
    EntData* curve = nullptr;
    EntData* plane = nullptr;
    if (!LINK_GetPLink(owner->Links, LINK_POINT_INTERSECT, 1, &curve) ||
        !LINK_GetPLink(owner->Links, LINK_POINT_INTERSECT, 2, &plane) || !curve || !plane ||
        curve->GetCategory() != ENT_CATEGORY_CURVE)
        return 1;
    if (!plane->IsSubType(10))
        return 1;
    Pt3D origin, normal;
    plane->GetPts(&origin, 0);
    plane->GetPts(&normal, 1);
    std::vector<Pt3D> found(500);
    int16_t count = -500;
    // A failed slice counts as no intersections, so the sync below deletes the children instead of
    // leaving them at old positions.
    if (!GEI_PlanarSliceVertices(curve, origin, normal, found.data(), &count))
        count = 0;
    // The clamp keeps the count within the 500 points of the buffer, and turns a count still
    // negative into 0.
    SyncLinkedPoints(owner, found.data(), std::clamp<int16_t>(count, 0, 500),
                     LINK_POINT_INTERSECT, 1);
    return 1;
}

// The header's class byte gives the number of points, spread evenly by length with one at each
// end. Length 100 and 5 points give a step of 25, so the points lie at 0, 25, 50, 75 and 100.
int16_t PointsAlongCurve(PointClass* owner) {
    EntData* parent = nullptr;
    if (!LINK_GetPLink(owner->Links, LINK_POINT_ALONG, 1, &parent) || parent == nullptr)
        return 0;
    auto* curve = dynamic_cast<CurveClass*>(parent);
    if (curve == nullptr)
        return 0;
    const int32_t n = std::min<int32_t>(owner->Header.classByte, 500);
    const double length = curve->GetLength(0.0, 1.0);
    // A single point has no interval to divide, so the step is 0 and the point lies at the start
    // of the curve.
    const double step = n > 1 ? length / double(n - 1) : 0.0;
    // One element is kept even for n = 0, where the sync only removes the children.
    std::vector<Pt3D> points(static_cast<size_t>(std::max<int32_t>(n, 1)));
    for (int32_t i = 0; i < n; ++i) {
        double t = 0.0;
        curve->PointAtLength(i * step, &points[i], nullptr, &t);
    }
    SyncLinkedPoints(owner, points.data(), n, LINK_POINT_ALONG, 1);
    return 1;
}

} // namespace

PointClass::PointClass() {
    SetType(QEN_POINT);
    SetSubType(POINT_PLAIN);
    // The marker style is kept in the arrow-start field of the line style, where DrawGeometry
    // reads it back.
    Header.lineStyle.SetArrowStart(static_cast<uint8_t>(gDefaultPointStyle));
}

PointClass* PointClass::PointClassAt(const Pt3D* p) {
    auto* point = new (std::nothrow) PointClass();
    if (point == nullptr)
        return nullptr;
    if (p)
        point->AssignPts(p, 1);
    point->Changed();
    return point;
}

int16_t PointClass::UndoAction(int16_t kind, int32_t argument) {
    return RecordUndo(kind, argument, "point");
}

// The box is widened by the model distance that 3 pixels cover in the current view, so it depends
// on the zoom. If 3 pixels cover 0.6 units, the box reaches 0.6 each way from the point. Without a
// valid view it is the point alone.
void PointClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max || !HasPts())
        return;
    double d = 0.0;
    if (gCurrentView && gCurrentView->IsValid()) {
        Pt3D a, b;
        gCurrentView->PixelToModel(0, 0, &a.x, &a.y, &a.z);
        gCurrentView->PixelToModel(3, 0, &b.x, &b.y, &b.z);
        d = Pt3DGetDistance(&a, &b, nullptr);
    }
    const Pt3D p = Pts[0];
    const Pt3D box[3] = {p, Pt3D(p.x - d, p.y - d, p.z - d), Pt3D(p.x + d, p.y + d, p.z + d)};
    Pt3DArrayBounds(box, 3, 0, mode, min, max);
}

EntData* PointClass::CloneTransformed(const Matrix3D* transform) {
    if (!HasPts())
        return nullptr;
    Pt3D p = Pts[0];
    if (transform)
        p = TransformPoint(&p, transform);
    auto* clone = new (std::nothrow) PointClass();
    if (clone == nullptr)
        return nullptr;
    clone->AssignPts(&p, 1);
    FlagData::Copy(&clone->Header, &Header);
    // This follows the header copy, so that a highlight carried over from the source is cleared on
    // the clone.
    clone->SetHighlighted(0);
    clone->Changed();
    return clone;
}

// Failed dependents stop the update before the controller runs. Otherwise the children are synced
// first, then the point's own primitive and extents are renewed, listeners told and the change
// passed on. The dirty flag is cleared last. A controller's 0 is returned but does not skip these
// steps.
int16_t PointClass::Changed() {
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        return 0;
    }
    int16_t result = 1;
    switch (Header.subtype) {
    case POINT_CURVE_PLANE:
        result = CurvePlaneIntersection(this);
        break;
    case POINT_ALONG_CURVE:
        result = PointsAlongCurve(this);
        break;
    case POINT_SURFACE_GRID:
        result = 0;  // surface grids need the surface iso-curves, not built yet
        break;
    default:
        break;
    }
    ReleasePrimitive();
    UpdateExtents(17);
    DocEvents().EntityRebuilt(this);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return result;
}

void PointClass::DrawGeometry(int16_t mode) {
    if (!HasPts())
        return;
    // A normal draw of a highlighted point becomes mode 10, which also brings up the selection
    // marks below.
    if (mode == 1 && Header.highlight)
        mode = 10;
    const Pt3D p = Pts[0];
    const int16_t style = Header.lineStyle.GetArrowStart();
    if (DrawOut().GLDrawing()) {
        if (Header.subtype == POINT_PLAIN || Header.subtype == POINT_GL_PLAIN) {
            SetEntityColor(this, mode, nullptr);
            DrawOut().PointSymbol(p, style);
        }
    } else {
        // This is half the marker size in pixels, scaled up or down for printing. The whole marker
        // must fit strictly inside the view: with a left edge of 0, style 10 at px = 1 reaches -1
        // and is left out, together with its selection marks.
        double h = (style == 10 || style == 11) ? 2.0 : 3.0;
        if (DrawOut().Printing())
            h *= DrawOut().PrintScale();
        bool inside = true;
        double px = 0.0, py = 0.0;
        if (gCurrentView && gCurrentView->IsValid()) {
            gCurrentView->WorldToPixelF(&p, &px, &py);
            inside = px - h > gCurrentView->sMinX && px + h < gCurrentView->sMaxX &&
                     py - h > gCurrentView->sMinY && py + h < gCurrentView->sMaxY;
        }
        if (!inside)
            return;
        SetEntityColor(this, mode, nullptr);
        if (Header.subtype == POINT_NEXT_LAYER || Header.subtype == POINT_PREVIOUS_LAYER)
            DrawLayerButton(static_cast<int16_t>(px), static_cast<int16_t>(py), Header.subtype,
                            mode);
        else
            DrawOut().PointSymbol(p, style);
    }
    if (Select_MarksSwitch() == 0 && (mode == 10 || mode == -10 || Header.highlight))
        DrawOut().SelectionMarks(this, mode);
}

// Children are matched to points by order, so a child keeps its identity when only positions
// change. With 5 children and 3 points, three are moved and two marked deleted; with 2 children
// and 4 points, two are moved and two made. The draw argument affects new points only.
void SyncLinkedPoints(EntData* owner, const Pt3D* points, int32_t n, uint8_t kind, int16_t draw) {
    if (owner == nullptr || n < 0 || (n > 0 && points == nullptr))
        return;
    const std::vector<EntData*> children = ChildrenOf(owner, kind);
    const int32_t have = static_cast<int32_t>(children.size());
    if (n == 0) {
        for (EntData* child : children) {
            Erase(child);
            child->SetDeleted(2);
            // The child's own dependents are invalidated before its links are cut, while they can
            // still be reached through them.
            LinkMgr::InvalidateChildren(child, 0, 0);
            LinkMgr::UnlinkEntity(child, 0, 0);
        }
        return;
    }
    const int32_t moved = std::min(have, n);
    for (int32_t i = 0; i < moved; ++i) {
        EntData* child = children[i];
        // The erase must come before the new position is set, since it draws from the stored
        // point.
        Erase(child);
        child->SetPts(0, points[i]);
        child->UpdateExtents(17);
        child->Draw(1);
    }
    for (int32_t i = moved; i < n; ++i) {
        PointClass* made = PointClass::PointClassAt(&points[i]);
        if (made == nullptr)
            continue;  // no memory: this point is left out
        if (DocEntities())
            DocEntities()->Add(made);
        if (draw && made->IsDisplayable())
            made->Draw(1);
        LinkMgr::AddLink(owner, made, kind, 0, 0);
    }
    for (int32_t i = n; i < have; ++i) {
        Erase(children[i]);
        children[i]->SetDeleted(2);
    }
}

// The frame reaches 30 pixels sideways and 10 up and down from the centre, the same area that
// ClickLayerButton tests, so change both together. The fifth corner repeats the first to close the
// outline. Nothing is drawn when printing.
void DrawLayerButton(int16_t x, int16_t y, int16_t subtype, int16_t mode) {
    if (DrawOut().Printing())
        return;
    // The button's frame, in window pixels taken back into the model through the view.
    if (gCurrentView == nullptr || !gCurrentView->IsValid())
        return;
    Pt3D corners[5];
    const double xs[5] = {x - 30.0, x + 30.0, x + 30.0, x - 30.0, x - 30.0};
    const double ys[5] = {y - 10.0, y - 10.0, y + 10.0, y + 10.0, y - 10.0};
    for (int i = 0; i < 5; ++i)
        gCurrentView->PixelToModelF(xs[i], ys[i], &corners[i].x, &corners[i].y, &corners[i].z);
    (void)subtype;
    DrawOut().Polyline(5, corners, nullptr, mode);
}

// The first matching button in list order takes the click, and hot buttons are asked only when no
// layer button matches. It returns 1 for a hit even if there is no layer list to step through.
int16_t ClickLayerButton(int16_t x, int16_t y) {
    if (DocEntities() == nullptr || gCurrentView == nullptr)
        return 0;
    for (EntListElement* node = DocEntities()->GetFirst(); node; node = node->GetNext()) {
        auto* point = dynamic_cast<PointClass*>(node->GetEnt());
        if (point == nullptr || !point->HasPts())
            continue;
        const uint8_t sub = point->Header.subtype;
        if (sub != POINT_NEXT_LAYER && sub != POINT_PREVIOUS_LAYER)
            continue;
        // Buttons that are hidden, deleted or on an invisible layer must not react to clicks.
        if (!point->Header.shown || point->Header.deleted ||
            (DocLayers() && !DocLayers()->IsVisible(static_cast<uint16_t>(point->Header.layer))))
            continue;
        double px = 0.0, py = 0.0;
        gCurrentView->WorldToPixelF(&point->Pts[0], &px, &py);
        // The limits are exclusive: a click at x = 100 hits a button whose centre lies between 70
        // and 130, but not at exactly 70.
        if (x - 30 < px && px < x + 30 && y - 10 < py && py < y + 10) {
            if (DocLayers()) {
                if (sub == POINT_NEXT_LAYER)
                    DocLayers()->GoToNextLayer(1);
                else
                    DocLayers()->GoToPreviousLayer(1);
            }
            return 1;
        }
    }
    // Then the hot buttons, the first that takes the click wins.
    return HotButton_ClickButtons(x, y);
}
