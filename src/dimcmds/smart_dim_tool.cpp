// The Smart Dimension tool and the makers of new dimensions.
#include "dimcmds/smart_dim_tool.h"

#include <cmath>
#include <string>

#include "constraints/sketch_mode.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/ellipse_class.h"
#include "curves/entity_edge_curves.h"
#include "dimcmds/modify_value.h"
#include "dimensions/dim_attach.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_layer.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/drawing_views.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "solids/solid_class.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint32_t kPromptFirst = 5769;
constexpr uint32_t kPromptSecond = 4664;
constexpr uint32_t kPromptLinear = 4994;
constexpr uint32_t kPromptRadial = 5102;
constexpr uint32_t kUndoDimension = 463;
constexpr uint32_t kUndoRadius = 461;
constexpr uint32_t kUndoDiameter = 457;
// Angular and radial dimensions are linked to their parents with 11, linear ones with 78. The
// angular rebuild looks its two lines up by link kind 11, so the two places must agree.
constexpr uint8_t kLinkDimension = 11;
constexpr uint8_t kLinkDimText = 78;
constexpr int16_t kDefaultCursor = 38;

// Shared by the whole pass: OnePass clears and fills it, the makers read the points, and
// DimTool_LinkMeasured uses up the measured entities. The points stay after that.
DimToolPicks gPicks;
// Points at a dimension it does not own; Discard clears it before deleting that dimension.
DimenClass* gLastCreated = nullptr;

// Selects how PlaceDimension follows the cursor: Linear picks its subtype anew at each move,
// Radial is just shifted, and Angular has its lines ordered again around the cursor.
enum class Drag { Linear, Radial, Angular };

void Prompt(uint32_t text) { MsgLine_Show(1, 0, Menu_Text(text).c_str()); }

void PumpAll() {
    while (Win_PeekAndDispatch() != 0) {
    }
}

bool IsCurve(EntData* e) { return e && e->GetCategory() == ENT_CATEGORY_CURVE; }
bool IsPointEntity(EntData* e) { return e && e->IsType(QEN_POINT); }
bool IsPlane(EntData* e) { return e && e->IsType(QEN_SURFACE); }
bool Measurable(EntData* e) { return IsCurve(e) || IsPointEntity(e) || IsPlane(e); }

// Falls back to the world X and Y axes without a work plane. The axes come as the work plane gives
// them, so a caller that needs unit length normalizes them itself.
void WorkPlaneAxes(Pt3D* x, Pt3D* y) {
    *x = Pt3D(1, 0, 0);
    *y = Pt3D(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(x);
        gWorkPlane->GetYAxis(y);
    }
}

void PlaneFromWorkPlane(DimenClass* d) {
    Pt3D x, y;
    WorkPlaneAxes(&x, &y);
    d->SetPlane(x, y);
}

// A zero, negative or non-finite scale becomes 1.0, so the callers can multiply by the result and
// divide by it.
double ViewScale() {
    const double s = GetDrawingViewScale(nullptr);
    return s > 0.0 && std::isfinite(s) ? s : 1.0;
}

// A sweep of a whole turn; an arc of 359 degrees measured from its points may come out a hair
// above 359 and stays an arc.
bool IsFullSweep(double sweep) { return sweep > 359.0 + 1e-6; }

bool RatioDiffersFromOne(double scale) { return std::fabs(1.0 / scale - 1.0) > 1e-8; }

// Either source is enough: the keyboard state, negative while the key is down, or the
// application's own input cell.
bool ShiftHeld() {
    return w32::GetKeyState(w32::VK_SHIFT) < 0 ||
           (gAppContext && gAppContext->inputCells[kCellShift] > 0);
}

// The dimension taken out of the document and deleted (a break during its drag).
void Discard(DimenClass* d) {
    // The selection, entry bar, document list, links and gLastCreated may all still refer to the
    // dimension, so each one lets go of it before the delete.
    if (gSelect)
        gSelect->DeselectAll(1);
    d->Draw(0);
    if (EntryBar_GetEntity(0) == d)
        EntryBar_SetEntity(nullptr);
    if (DocEntities())
        DocEntities()->RemoveEnt(d);
    LinkMgr::UnlinkEntity(d, 0, 0);
    if (gLastCreated == d)
        gLastCreated = nullptr;
    delete d;
}

// One point inside the four-sided polygon, both seen along the work plane's normal.
bool InsideQuad(const Pt3D q[4], const Pt3D& m) {
    Pt3D x, y;
    WorkPlaneAxes(&x, &y);
    auto u = [&](const Pt3D& p) { return p.Dot(x); };
    auto v = [&](const Pt3D& p) { return p.Dot(y); };
    bool inside = false;
    // Even-odd rule: j trails i, so the pairs run round the outline, and each edge crossed to the
    // right of m flips the answer. In the box (0,0) (10,0) (10,5) (0,5) the point (4,2) crosses
    // only the side at 10, one flip, and is inside.
    for (int i = 0, j = 3; i < 4; j = i++) {
        const double yi = v(q[i]), yj = v(q[j]), xi = u(q[i]), xj = u(q[j]);
        // The first test holds only when the edge's ends lie on different sides of m, so yj - yi
        // is not zero in the division. A flat box, with all corners at one height, has no such
        // edge and contains nothing.
        if ((yi > v(m)) != (yj > v(m)) && u(m) < (xj - xi) * (v(m) - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// The point of the pick, what is under it and the object the dimension measures.
void PickAtCursor(EntData** hit, EntData** measured, Pt3D* point) {
    *hit = DraftAsst::GetHitEntity();
    DraftAsst::GetCursorPoint(point);
    *measured = DraftAsst::GetHitTarget();
    // A solid under the cursor can hide a point entity at the same place. A live, displayable
    // point within 0.0001 of the pick takes over as both hit and measured; with several, the last
    // one in the document list wins.
    if (*hit && (*hit)->IsType(QEN_SOLID)) {
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (!e || !e->IsType(QEN_POINT) || e->Header.deleted != 0 || !e->IsDisplayable() ||
                !e->HasPts())
                continue;
            Pt3D at;
            e->GetPts(&at, 0);
            if (Distance(at, *point) < 0.0001)
                *hit = *measured = e;
        }
    }
    // Reached with the hit still a solid when the scan found no point: the assistant's previous
    // target is used instead if that is a point entity.
    if (*hit && *measured && (*hit)->IsType(QEN_SOLID))
        if (EntData* before = DraftAsst::GetPreviousHitTarget(); IsPointEntity(before))
            *hit = *measured = before;
    // Last resort for a solid: one of its edge curves passing through the pick. The result stays
    // null when no edge is that near, and a pass without a first measured entity makes no
    // dimension.
    if (!*measured && *hit && (*hit)->IsType(QEN_SOLID))
        *measured = FindSolidEdgeCurveAt(dynamic_cast<SolidClass*>(*hit), *point);
}

bool IsPointSnap(int16_t state) {
    return state == SNAP_END || state == SNAP_CENTRE || state == SNAP_VERTEX;
}

// The cursor point projected along the view onto the dimension's plane through its point 0.
Pt3D OntoPlane(DimenClass* d, const Pt3D& m) {
    // The cursor point is returned unchanged when there is nothing to project with: no points, no
    // view, a zero normal or view direction, or a plane seen edge-on, where the view ray would not
    // meet it.
    if (!d->HasPts() || !gCurrentView)
        return m;
    Pt3D origin;
    d->GetPts(&origin, 0);
    const Pt3D n = d->GetSettings().PlaneNormal;
    const Pt3D dir = gCurrentView->viewNorm;
    if (n.Length() == 0.0 || dir.Length() == 0.0 || std::fabs(n.Dot(dir)) < 1e-12)
        return m;
    Pt3D out = m;
    LinePlaneIntersection(&out, &m, &dir, &n, &origin);
    return out;
}

int16_t CurrentWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

// The placement of a new dimension: it follows the cursor until the button goes down; false
// when the break flag rose.
bool PlaceDimension(DimenClass* d, Drag variant, const Pt3D& p1, const Pt3D& p2, bool force76,
                    EntData* lineA, EntData* lineB) {
    // q is the position the dimension was last brought to; each step moves it by the difference
    // between the cursor and q.
    Pt3D q;
    DraftAsst::GetCursorPoint(&q);
    // Starting values meant to differ from a real cursor position, so that the first linear
    // reading is not skipped as a repeat.
    int16_t lastX = -32768, lastY = -32768;
    while (true) {
        // The entity filter is on just for the duration of the read, and must be switched off
        // again before the loop can leave or continue.
        if (variant != Drag::Radial)
            DraftAsst::SetEntityFilter(1);
        int16_t x = 0, y = 0, button = 0, window = -1;
        uint8_t key = 126;
        EVT_ReadInput(&x, &y, &key, &button, 0, &window);
        if (variant != Drag::Radial)
            DraftAsst::SetEntityFilter(0);
        // Tested before the window check, so a break or a left click ends the drag in whichever
        // window it comes.
        if (gBreakFlag || button == kButtonLeft)
            break;
        if (window != CurrentWindow())
            continue;
        // A linear drag ignores readings at an unchanged screen position before it does any
        // geometry.
        if (variant == Drag::Linear) {
            if (x == lastX && y == lastY)
                continue;
            lastX = x;
            lastY = y;
        }
        Pt3D m;
        DraftAsst::GetCursorPoint(&m);
        // Less than 1e-6 from the last position on every axis counts as no movement, so the points
        // and the subtype are left alone.
        if (std::fabs(m.x - q.x) < 1e-6 && std::fabs(m.y - q.y) < 1e-6 &&
            std::fabs(m.z - q.z) < 1e-6) {
            if (variant != Drag::Angular)
                d->Draw(1);
            continue;
        }
        // The subtype follows the cursor during the drag, for example from horizontal to vertical,
        // unless the picks fixed it at kDimLinear.
        if (variant == Drag::Linear)
            d->Header.subtype = force76 ? kDimLinear : LinearSubtypeFromCursor(p1, p2, m);
        m = OntoPlane(d, m);
        // An angular dimension is not shifted. Its lines are ordered again with the cursor as side
        // point, so moving into another sector changes the measured angle, and points 4 and 5 go
        // to the cursor.
        if (variant == Drag::Angular) {
            d->Draw(0);
            Pt3D pts[6];
            AngularDimen::OrderLines(*d, lineA, lineB, m, pts, true);
            pts[4] = pts[5] = m;
            d->AssignPts(pts, 6);
            d->Changed();
            d->Draw(1);
            q = m;
            continue;
        }
        d->Draw(0);
        Matrix3D move;
        move.Identity();
        move.Translate(m.x - q.x, m.y - q.y, m.z - q.z);
        // The automatic value is switched on while a linear dimension is transformed and the
        // dimension's own setting is put back right after, so the drag does not change it.
        const uint8_t autoValue = d->GetAutoValue();
        if (variant == Drag::Linear)
            d->SetAutoValue(1);
        d->Transform(1, &move);
        if (variant == Drag::Linear)
            d->SetAutoValue(autoValue);
        d->Draw(1);
        // Takes the place where point 2 really ended, which need not be the cursor. If the cursor
        // is at 8 but point 2 came to 7.5, a move to 9 shifts by 1.5, so differences are made up
        // instead of adding up.
        if (d->HasPts() && d->GetNumPts() > 2)
            d->GetPts(&q, 2);
        else
            q = m;
    }
    // Waiting messages are dispatched before the flag is read, so a break raised by one of them
    // still makes the placement fail.
    PumpAll();
    return !gBreakFlag;
}

// Builds the dimension outside the document, links and orders it, and adds it only once the
// ordering succeeded. After that point a break has to go through Discard rather than a plain
// delete.
DimenClass* AngularFromLines(EntData* l1, EntData* l2) {
    PumpAll();
    DimenClass* d = new AngularDimen(&DimDefaults());
    const double s = ViewScale();
    // The line weight is scaled by the view for the drag and scaled back with the arguments
    // exchanged after placement; the two calls belong together.
    d->ScaleLineWeight(s, 1.0);
    d->SetDecimals(DimDefaultsValues().angularDecimals);
    d->SetTextString(DimDefaultsValues().angularText);
    PlaneFromWorkPlane(d);
    AssignDimensionLayer(d);
    // The first side point is halfway between the picks. With picks at (10,0) and (0,10) on lines
    // through the origin it is (5,5), which selects the sector between the picked halves.
    const Pt3D t = PositionLerp(0.5, gPicks.point[0], gPicks.point[1]);
    // Must come before OrderLines, which reads the lines back through these links and attach
    // codes. The call also clears the measured entities in gPicks, which is why the lines are
    // passed in as l1 and l2.
    DimTool_LinkMeasured(d, kLinkDimension);
    Pt3D pts[6];
    if (!AngularDimen::OrderLines(*d, l1, l2, t, pts, true)) {
        // Lines the ordering cannot take make no dimension: it was never in the document.
        LinkMgr::UnlinkEntity(d, 0, 0);
        delete d;
        return nullptr;
    }
    pts[4] = pts[5] = t;
    d->AssignPts(pts, 6);
    d->SetFontStyle(d->GetFontStyle());
    d->Changed();
    if (DocEntities())
        DocEntities()->Add(d);
    d->Draw(1);
    EntryBar_SetEntity(d);
    if (!PlaceDimension(d, Drag::Angular, Pt3D(), Pt3D(), false, l1, l2)) {
        Discard(d);
        return nullptr;
    }
    d->ScaleLineWeight(1.0, s);
    // Needs the arc of the final placement, so it runs last.
    AngularDimen::SetSidePointFromArc(*d);
    return d;
}

// Answers 0 for anything but a circle or an ellipse, and RadialFromCurve then makes a radius
// dimension. An ellipse running from 0 to 360 gives 360, a full turn, and gets a diameter.
double SweepOf(EntData* curve) {
    if (auto* c = dynamic_cast<CircleClass*>(curve))
        return c->GetAngle();
    if (auto* e = dynamic_cast<EllipseClass*>(curve))
        return std::fabs(e->GetEndAngle() - e->GetStartAngle());
    return 0.0;
}

// A full turn gets a diameter, an arc a radius. The makers are called without undo because OnePass
// records the finished dimension after the placement; recording here would also store one that a
// break discards.
DimenClass* RadialFromCurve(EntData* curve) {
    PumpAll();
    const double sweep = SweepOf(curve);
    DimenClass* d = nullptr;
    if (IsFullSweep(sweep)) {
        d = NewDiameterDimension(curve, gPicks.point[0], false);
        // The diameter maker sets 94; the tool changes it to 95, the outside kind, before the
        // rebuild below. A radius keeps 92.
        if (d)
            d->Header.subtype = kDimDiameter + 1;
    } else {
        d = NewRadiusDimension(curve, gPicks.point[0], false);
    }
    // Set before the drag, so Discard can clear it if the placement is broken off.
    gLastCreated = d;
    if (!d)
        return nullptr;
    const double s = ViewScale();
    // Both offsets grow with the view scale: at scale 2 an offset of 5 becomes 10. A scale within
    // about 1e-8 of 1 leaves them untouched.
    if (RatioDiffersFromOne(s)) {
        d->SetFirstOffset(d->GetFirstOffset(true) * s, true);
        d->SetNextOffset(d->GetNextOffset(true) * s, true);
    }
    d->ScaleLineWeight(s, 1.0);
    d->Changed();
    Prompt(kPromptRadial);
    if (!PlaceDimension(d, Drag::Radial, Pt3D(), Pt3D(), false, nullptr, nullptr)) {
        Discard(d);
        return nullptr;
    }
    d->ScaleLineWeight(1.0, s);
    return d;
}

DimenClass* LinearFromPicks(EntData* m1, EntData* m2) {
    PumpAll();
    // A plane has no ends to measure between, so it needs a second pick.
    if (IsPlane(m1) && !m2)
        return nullptr;
    // With two entities of which at least one was not picked on a snapped point, the kind is fixed
    // at kDimLinear. Two point picks, or a single entity, leave the kind to the cursor.
    const bool force76 = m2 && !(gPicks.pointPick[0] && gPicks.pointPick[1]);
    // A drawing view's line can stand for a circular edge. It then gets a radius or diameter at
    // the pick, returned at once without the drag that follows for linear dimensions.
    if (m1->IsType(QEN_LINE) && m1->IsSubType(2)) {
        Pt3D centre;
        double radius = 0.0, sweep = 0.0;
        if (GetCurveViewEdge(m1, &centre, &radius, &sweep, nullptr) == 10)
            return IsFullSweep(sweep) ? NewDiameterDimension(m1, gPicks.point[0], false)
                                 : NewRadiusDimension(m1, gPicks.point[0], false);
    }
    Pt3D p1 = gPicks.point[0], p2 = gPicks.point[1];
    // A single curve is measured from end to end, at parameters 0 and 1. Ends closer than 0.001,
    // as on a closed curve, leave no length to measure and no dimension is made.
    if (!m2 && IsCurve(m1)) {
        auto* curve = dynamic_cast<CurveClass*>(m1);
        if (!curve)
            return nullptr;
        curve->Evaluate(0, 0.0, &p1, nullptr);
        curve->Evaluate(0, 1.0, &p2, nullptr);
        if (Distance(p1, p2) < 0.001)
            return nullptr;
    } else if (!m2) {
        // A single pick of a point entity measures from where it was picked.
        p2 = gPicks.point[0];
    }
    // Only a starting kind: the drag chooses again from the cursor unless it is forced.
    const uint8_t kind = force76 ? kDimLinear : LinearSubtypeFromCursor(p1, p2, gPicks.point[1]);
    const Pt3D pts[2] = {p1, p2};
    DimenClass* d = NewLinearDimension(kind, false, pts, 2, 0.0);
    if (!d)
        return nullptr;
    const double s = ViewScale();
    if (RatioDiffersFromOne(s))
        d->SetFirstOffset(d->GetFirstOffset(true) * s, true);
    d->ScaleLineWeight(s, 1.0);
    d->Draw(1);
    Prompt(kPromptLinear);
    if (!PlaceDimension(d, Drag::Linear, p1, p2, force76, nullptr, nullptr)) {
        Discard(d);
        return nullptr;
    }
    d->ScaleLineWeight(1.0, s);
    // Matches the Draw(1) that OnePass makes once the undo step is recorded.
    d->Draw(0);
    return d;
}

// The snap state is read in the same step as the point, since it tells whether this very pick was
// locked on an end, a centre or a vertex.
void TakePick(int which) {
    PickAtCursor(&gPicks.hit[which], &gPicks.measured[which], &gPicks.point[which]);
    gPicks.pointPick[which] = IsPointSnap(DraftAsst::GetState());
}

// One pass runs from picking to the value field: collect one or two picks, choose a maker by what
// they hit, record the result as one undo step, then open Modify Value on it. It has no early
// return, so the snap set is applied again after a break too.
void OnePass() {
    // Nothing of the previous pass may remain, or a single pick would be paired with an old second
    // entity.
    gPicks.pointPick[0] = gPicks.pointPick[1] = false;
    gPicks.hit[0] = gPicks.hit[1] = gPicks.measured[0] = gPicks.measured[1] = nullptr;
    InputEvent input(1, 2);
    Prompt(kPromptFirst);
    DraftAsst::SetSingleSnap(SNAP_ON_CURVE, 0);
    for (int16_t kind : {SNAP_END, SNAP_CENTRE, SNAP_VERTEX, SNAP_MIDPOINT})
        DraftAsst::SetSnapEnabled(kind, 1, 0);
    input.Collect(1);
    if (!gBreakFlag && input.count > 0) {
        TakePick(0);
        // After a single pick the second pick point is the first one, not one of an earlier pass.
        gPicks.point[1] = gPicks.point[0];
        // A second pick is asked for when Shift is held or the first pick locked on a point;
        // otherwise the first entity is measured alone.
        if (!gBreakFlag && (ShiftHeld() || gPicks.pointPick[0])) {
            Prompt(kPromptSecond);
            input.Collect(3);
            if (!gBreakFlag)
                TakePick(1);
        }
    }
    if (!gBreakFlag && input.count > 0) {
        Select_RedrawBracket(1);
        // What lies directly under the cursor is measured in preference to the assistant's target,
        // if it is a curve, point or plane. A solid is none of these and keeps the edge or point
        // found for it.
        for (int i = 0; i < 2; ++i)
            if (Measurable(gPicks.hit[i]))
                gPicks.measured[i] = gPicks.hit[i];
        // Kept in locals because the makers clear gPicks.measured when they link.
        EntData* m1 = gPicks.measured[0];
        EntData* m2 = gPicks.measured[1];
        DimenClass* made = nullptr;
        if (m1) {
            // The order of these tests matters. Two lines at an angle become an angular dimension
            // only if neither pick locked on a point; parallel lines fall through to a linear one.
            // A circle or ellipse picked alone becomes radial, but with a second entity it is
            // measured linearly.
            if (!gPicks.pointPick[0] && !gPicks.pointPick[1] && LinesNotParallel(m1, m2))
                made = AngularFromLines(m1, m2);
            else if ((m1->IsType(QEN_CIRCLE) || m1->IsType(QEN_ELLIPSE)) && !m2)
                made = RadialFromCurve(m1);
            else if (Measurable(m1))
                made = LinearFromPicks(m1, m2);
            gLastCreated = made;
        }
        if (made) {
            if (UndoList* u = DocUndo()) {
                // The creation is recorded even if no list could be opened here; just a list
                // opened here is closed here.
                const bool open = u->InitList(Menu_Text(kUndoDimension).c_str(), 1);
                made->UndoAction(3, 0);
                if (open)
                    u->CloseList();
            }
            made->Draw(1);
        }
        // Called with null as well, which puts "0.0" in the field and so removes the text of an
        // earlier dimension.
        ModifyValue_Begin(made);
        Select_RedrawBracket(2);
    }
    DraftAsst::ApplySnapSet();
}

}  // namespace

DimToolPicks& DimTool_Picks() { return gPicks; }
DimenClass* DimTool_LastCreated() { return gLastCreated; }
void DimTool_SetLastCreated(DimenClass* dimension) { gLastCreated = dimension; }

// With p1 (0,0), p2 (10,4) and X to the right, the box is (0,0) (10,0) (10,4) (0,4). A cursor at
// (5,2) is inside it: 79. At (5,20) it is in the band reaching 50 above and below the segment: 77.
// At (-20,2) it is in the band reaching 50 left and right: 78. At (30,40) it is in none of them:
// 79.
uint8_t LinearSubtypeFromCursor(const Pt3D& p1, const Pt3D& p2, const Pt3D& m) {
    Pt3D x, y;
    WorkPlaneAxes(&x, &y);
    // Unit axes make the dot products below true lengths and the 50 a distance in drawing units. A
    // zero axis is left as it is, avoiding a division by zero.
    if (x.Length() > 0.0)
        x = x * (1.0 / x.Length());
    if (y.Length() > 0.0)
        y = y * (1.0 / y.Length());
    // The feet of each point on the line through the other along X.
    const Pt3D foot2 = p1 + x * (p2 - p1).Dot(x);
    const Pt3D foot1 = p2 + x * (p1 - p2).Dot(x);
    const Pt3D box[4] = {p1, foot2, p2, foot1};
    if (InsideQuad(box, m))
        return kDimOblique;
    const Pt3D ys = y * 50.0, xs = x * 50.0;
    const Pt3D band[4] = {p1 + ys, p2 + ys, p2 - ys, p1 - ys};
    if (InsideQuad(band, m))
        return kDimHorizontal;
    const Pt3D side[4] = {p1 - xs, p2 - xs, p2 + xs, p1 + xs};
    if (InsideQuad(side, m))
        return kDimVertical;
    return kDimOblique;
}

// The absolute value makes opposite directions count as parallel, and the limit amounts to about
// 0.08 degrees. A line without length has no direction and answers false, so such a pair is not
// given to the angular maker.
bool LinesNotParallel(EntData* a, EntData* b) {
    if (!a || !b || !a->IsType(QEN_LINE) || !b->IsType(QEN_LINE) || a->GetNumPts() < 2 ||
        b->GetNumPts() < 2)
        return false;
    Pt3D a0, a1, b0, b1;
    a->GetPts(&a0, 0);
    a->GetPts(&a1, 1);
    b->GetPts(&b0, 0);
    b->GetPts(&b1, 1);
    Pt3D u = a1 - a0, v = b1 - b0;
    if (u.Length() == 0.0 || v.Length() == 0.0)
        return false;
    u = u * (1.0 / u.Length());
    v = v * (1.0 / v.Length());
    return std::fabs(u.Dot(v)) < 0.999999;
}

EntData* FindSolidEdgeCurveAt(SolidClass* solid, const Pt3D& point) {
    if (!solid)
        return nullptr;
    // The edge curves come with the solid's display; a solid not drawn yet makes them here.
    if (solid->EdgeCurves.GetCount() == 0)
        GEI_EntityEdgesToCurves(solid, 0, 0, nullptr, nullptr, &solid->EdgeCurves, nullptr);
    for (int32_t i = 0; i < solid->EdgeCurves.GetCount(); ++i) {
        auto* curve =
            dynamic_cast<CurveClass*>(static_cast<EntData*>(solid->EdgeCurves.GetItem(i)));
        if (!curve)
            continue;
        Pt3D nearest;
        double t = 0.0;
        if (curve->ClosestPoint(0, point, &nearest, nullptr, &t) && Distance(nearest, point) < 0.0001)
            return curve;
    }
    return nullptr;
}

namespace {

// With which 1 or 2, one pick fills attach slot 0 or 1. With 3, both slots are tied to the two
// ends of the single picked entity.
void LinkOne(DimenClass* d, int which, uint8_t kind) {
    const int slot = which == 2 ? 1 : 0;
    EntData* parent = gPicks.hit[slot];
    // For a single entity the measured curve does not stand in for a missing hit; no link is made
    // then.
    if (!parent && which != 3)
        parent = gPicks.measured[slot];
    if (!parent)
        return;
    EntData* measured = gPicks.measured[slot];
    // An edge id is taken only when the parent is a solid, where it says which edge is measured.
    // For other parents it stays 0 and the parent itself is the measured thing.
    int32_t edge = 0;
    if (parent->IsType(QEN_SOLID))
        if (auto* c = dynamic_cast<CurveClass*>(measured))
            edge = c->GetEdgeId();
    LinkMgr::AddLink(parent, d, kind, 0, 1);
    if (which == 3) {
        d->AttachId[0] = d->AttachId[1] = edge;
        d->AttachPoint[0] = kAttachStart;
        d->AttachPoint[1] = kAttachEnd;
        return;
    }
    d->AttachId[slot] = edge;
    // The attach code is worked out on the measured curve at the picked point, even when the link
    // itself goes to the solid that owns the curve.
    d->AttachPoint[slot] = DIM_PointCodeOnEntity(measured ? measured : parent, gPicks.point[slot]);
}

}  // namespace

// The first pick is linked before the second. The angular code pairs the first parent it finds
// with attach slot 0 and the next with slot 1, so the order of these calls counts.
void DimTool_LinkMeasured(DimenClass* d, uint8_t kind) {
    if (!d)
        return;
    if (gPicks.measured[0] && gPicks.measured[1]) {
        if (Measurable(gPicks.measured[0]))
            LinkOne(d, 1, kind);
        if (Measurable(gPicks.measured[1]))
            LinkOne(d, 2, kind);
    } else if (gPicks.measured[0]) {
        LinkOne(d, 3, kind);
    }
    // The next dimension must not be linked to these picks again. Callers that still need the
    // entities keep their own pointers.
    gPicks.measured[0] = gPicks.measured[1] = nullptr;
}

void DimTool_CheckEdgeLink(DimenClass* d, EntData* curve) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    // An edge id of 0 or -1 marks no model edge, so the curve stays the dimension's parent.
    if (!d || !c || c->GetEdgeId() == 0 || c->GetEdgeId() == -1)
        return;
    // A curve made by a drawing view also keeps its dimension linked, although it carries an edge
    // id.
    if (LinkMgr::CountLinked(curve, LINK_DIR_TO_PARENT, LINK_AUXVIEW_CHILD) > 0)
        return;
    LinkMgr::UnlinkEntity(d, 0, 0);
}

// Everything that can fail comes before the document sees the dimension, so a refused one needs
// just its links detached and a delete. Once added, it is in the document's list and must be taken
// out of there before it is deleted, as Discard does.
DimenClass* NewLinearDimension(uint8_t kind, bool withUndo, const Pt3D* points, int32_t count,
                               double firstOffset) {
    if (!points || count < 2 || count > 3 || kind < kDimLinear || kind > kDimOblique)
        return nullptr;
    DimenClass* d = new HVPDim(&DimDefaults());
    PlaneFromWorkPlane(d);
    AssignDimensionLayer(d);
    d->Header.subtype = kind;
    d->AssignPts(points, count);
    d->SetTextString(DimDefaultsValues().linearText);
    if (firstOffset != 0.0)
        d->SetFirstOffset(firstOffset, true);
    // Linked before the first rebuild, so that Changed already finds the measured entities. This
    // reads gPicks, so a caller outside the tool sets or clears the picks first.
    DimTool_LinkMeasured(d, kLinkDimText);
    if (!d->Changed()) {
        d->DetachLinks(0, 0);
        delete d;
        return nullptr;
    }
    if (DocEntities())
        DocEntities()->Add(d);
    if (withUndo)
        if (UndoList* u = DocUndo()) {
            const bool open = u->InitList(Menu_Text(kUndoDimension).c_str(), 1);
            d->UndoAction(3, 0);
            if (open)
                u->CloseList();
        }
    d->Draw(1);
    EntryBar_SetEntity(d);
    return d;
}

// Shared by the radius and diameter makers. The curve is linked directly as parent, so gPicks
// plays no part here, unlike in the linear maker.
DimenClass* NewRadialDimension(EntData* curve, const Pt3D& point, uint8_t subtype,
                               bool withUndo) {
    if (!curve || subtype < kDimRadius || subtype > kDimDiameter + 1)
        return nullptr;
    // True for 94 and 95; it selects both the text and the name of the undo step.
    const bool diameter = subtype >= kDimDiameter;
    DimenClass* d = new RadialDimen(&DimDefaults());
    PlaneFromWorkPlane(d);
    AssignDimensionLayer(d);
    LinkMgr::AddLink(curve, d, kLinkDimension, 0, 1);
    d->Header.subtype = subtype;
    d->AssignPts(&point, 1);
    d->SetTextString(diameter ? DimDefaultsValues().diameterText : DimDefaultsValues().radiusText);
    d->Changed();
    if (DocEntities())
        DocEntities()->Add(d);
    if (withUndo)
        if (UndoList* u = DocUndo()) {
            const bool open =
                u->InitList(Menu_Text(diameter ? kUndoDiameter : kUndoRadius).c_str(), 1);
            d->UndoAction(3, 0);
            if (open)
                u->CloseList();
        }
    d->Draw(1);
    EntryBar_SetEntity(d);
    // Done last because the rebuild above has already run with the curve as parent; from here on
    // the link may go.
    DimTool_CheckEdgeLink(d, curve);
    return d;
}

DimenClass* NewRadiusDimension(EntData* curve, const Pt3D& point, bool withUndo) {
    return NewRadialDimension(curve, point, kDimRadius, withUndo);
}

DimenClass* NewDiameterDimension(EntData* curve, const Pt3D& point, bool withUndo) {
    return NewRadialDimension(curve, point, kDimDiameter, withUndo);
}

// Runs passes until the break flag rises, with the selection filter narrowed for the tool. If the
// flag is already up no pass runs, but the cursor, handler and filter are still reset.
void SmartDimensionTool() {
    if (IsSketchMode())
        ModifyValue_Begin(nullptr);
    // Cleared once per run: OnePass resets the entities and snap marks itself but overwrites the
    // points only when a pick is taken.
    gPicks.point[0] = gPicks.point[1] = Pt3D();
    SelFilter saved;
    if (gSelect) {
        // The whole filter is copied, so the user's own choice comes back at the end whatever the
        // tool sets here.
        saved = gSelect->filter;
        SelFilter_Set(&gSelect->filter, 1, SELF_ONLY);
        SelFilter_Set(&gSelect->filter, QEN_SOLID, SELF_SET);
        SelFilter_Set(&gSelect->filter, QEN_SURFACE, SELF_SET);
    }
    while (!gBreakFlag)
        OnePass();
    EVT_SetToolCursor(kDefaultCursor);
    EntryBar_SetHandler(nullptr, 1);
    if (gSelect)
        gSelect->filter = saved;
}
