// Extrude Curve, Revolve Curve, Project Curve and Explode curve: their loops, field callbacks
// and Control hook, and the steps that make their curves.
#include "curve_tools/crv_tool_utils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "constraints/sketch_mode.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_offset.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/curve_convert.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "entities/surf_class.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "workplane/cp_class.h"

namespace {

// Runs four interactive curve tools as loops that pick entities, read points and make or replace
// curves until gBreakFlag ends them. gUtil holds what the tools remember between passes: the entry
// bar callbacks write to it and the next pass reads it. The Extrude callback goes further and
// redoes the last extrusion from the remembered curves and points. Project takes its keep-source
// state from a Control hook that its loop installs and removes. The functions that make the curves
// work from lists and points, so they can run without clicks, and one pass is recorded as one undo
// group.
constexpr uint32_t kUndoExtrudeClicked = 234;
constexpr uint32_t kUndoExtrudeTyped = 235;
// Labels and kinds run parallel to the values in ShowExtrudeFields: X, Y, Z, then the length.
// Extrude_FieldCallback relies on this order when it takes index 3 for the length, so a new order
// has to be made in these places together.
constexpr uint32_t kExtrudeLabels[4] = {150, 151, 152, 236};
constexpr uint8_t kExtrudeKinds[4] = {8, 9, 10, 11};
constexpr uint32_t kPromptExtrudePick = 237;
constexpr uint32_t kPromptExtrudeVector = 238;
constexpr uint32_t kRevolveLabels[2] = {239, 154};
constexpr uint8_t kRevolveKinds[2] = {2, 4};
constexpr uint32_t kPromptRevolvePick = 240;
constexpr uint32_t kPromptRevolveAxis = 242;
constexpr uint32_t kUndoRevolve = 243;
constexpr uint32_t kHintKeepSource = 229;
constexpr uint32_t kPromptProjectPick = 230;
constexpr uint32_t kPromptProjectPoint = 231;
constexpr uint32_t kUndoProject = 232;
constexpr uint32_t kProjectLabel = 233;
constexpr uint32_t kProjectTip = 47;
constexpr uint8_t kProjectList = 26;
constexpr uint32_t kPromptProjectPlane = 3246;
constexpr uint32_t kPromptExplode = 3244;
constexpr uint32_t kUndoExplode = 3245;
// Serves twice: as the axis length that Revolve_Apply must see exceeded, and as the distance below
// which Revolve_MakeCopies treats a curve end as lying on the axis.
constexpr double kAxisTol = 0.00001;
constexpr int32_t kMaxRevolveCount = 32767;
constexpr uint32_t kPickEdges = 2;

// State shared by the tools and their callbacks, kept after a tool ends. The initialisers double
// as the reset values, because CrvTool_ResetUtilTools assigns a fresh object.
struct UtilTools {
    // The whole displacement, not a unit direction. Its magnitude agrees with the length, apart
    // from the sign when a negative length was typed or set.
    Pt3D vector{0.0, 0.0, 1.0};
    double length = 1.0;
    // Start and end of the last extrusion, meaningful once havePoints is set. A typed value
    // replays from points[0] and moves points[1].
    Pt3D points[2];
    bool havePoints = false;
    qenList extrudeList;
    // Counts the source as well as its copies, so Revolve_Apply asks for one copy fewer.
    int32_t revolveCount = 8;
    double revolveAngle = 180.0;
    bool keepSource = false;
    // The control time seen last by Project_CtrlHook. The start value of -2 cannot equal a
    // positive time, so the first press counts as a new one.
    int32_t lastControl = -2;
};
UtilTools gUtil;

// Takes a snapshot of the list, so callers can add, replace or delete entities while they walk it.
// A null list gives an empty result and null items are dropped. The cast is unchecked: the list
// must hold EntData pointers.
std::vector<EntData*> ItemsOf(qenList* list) {
    std::vector<EntData*> out;
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list->GetItem(i)))
            out.push_back(e);
    return out;
}

// Compares axis by axis, so points that differ by 1e-6 in x, y and z at once still match.
bool SamePoint(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 &&
           std::fabs(a.z - b.z) <= 1e-6;
}

// A made entity into the document, drawn and recorded as created.
void AddCreated(EntData* e) {
    // The entity must have its final geometry and marks before it comes here, because it is drawn
    // and recorded straight away.
    DocEntities()->Add(e);
    e->Changed();
    CrvTool_DrawUnderFeedback(e);
    e->UndoAction(3, 0);
}

// A copy made from a source owns no consumed or system mark of the source.
void ClearSourceMarks(EntData* e) {
    e->Header.consumed = 0;
    e->Header.systemMade = 0;
}

// Refills the fields from gUtil, which is also how the callback throws away a rejected text. The
// focus goes to field 3, the length.
void ShowExtrudeFields() {
    CrvToolLabels l;
    l.Set(4, kExtrudeLabels);
    const double values[4] = {gUtil.vector.x, gUtil.vector.y, gUtil.vector.z, gUtil.length};
    EntryBar_SetFields(4, l.ptr, values, kExtrudeKinds);
    EntryBar_SetFocus(3);
}

void ShowRevolveFields() {
    CrvToolLabels l;
    l.Set(2, kRevolveLabels);
    const double values[2] = {static_cast<double>(gUtil.revolveCount), gUtil.revolveAngle};
    EntryBar_SetFields(2, l.ptr, values, kRevolveKinds);
}

// SELF_ONLY comes first because it sets the base choice; the next two calls then take points out
// and let groups in.
void CurveFilter(SelFilter* filter) {
    SelFilter_Set(filter, 1, SELF_ONLY);
    SelFilter_Set(filter, QEN_POINT, SELF_CLEAR);
    SelFilter_Set(filter, QEN_GROUP, SELF_SET);
}

// A pick that ends with the break flag up counts as failed. The tool loops answer a false with
// continue and leave it to the loop condition to stop.
bool Pick(const SelFilter& filter) {
    return gSelect && gSelect->Pick(&filter, 1, 0) && !gBreakFlag;
}

// Two clicks; false when the break flag ended them or fewer came.
bool TwoPoints(Pt3D pts[2]) {
    // Goes in as the number of points wanted and comes back as the number given.
    int32_t count = 2;
    int16_t button = 0;
    EVT_GetPoints(&count, pts, 1, &button, 0, nullptr);
    return !gBreakFlag && count >= 2;
}

// The plane of a polygon's projection: its points moved onto the plane along the normal, its
// axes carried into the plane.
void ProjectPolygonPoints(EntData* polygon, const Pt3D& planePoint, const Pt3D& normal) {
    for (int32_t i = 0; i < polygon->GetNumPts(); ++i) {
        Pt3D p, foot;
        polygon->GetPts(&p, i);
        ProjectPointToPlane(&foot, &p, &normal, &planePoint);
        polygon->SetPts(i, foot);
    }
    if (auto* poly = dynamic_cast<PolyClass*>(polygon)) {
        // A unit copy is needed because n * (axis . n) is the part of the axis along the normal
        // only when n has length 1. With n = (0, 0, 1), an XAxis of (0.6, 0, 0.8) loses 0.8 along
        // n, leaves (0.6, 0, 0) and becomes (1, 0, 0). YAxis is then n x X = (0, 1, 0).
        Pt3D n = normal;
        n.Normalize();
        Pt3D x = poly->XAxis - n * poly->XAxis.Dot(n);
        // An X axis that runs along the normal projects to nothing and gives no direction, so the
        // projected Y axis takes its place.
        if (x.Length() < 1e-9)
            x = poly->YAxis - n * poly->YAxis.Dot(n);
        // When neither axis leaves a usable direction, both stay as they were instead of being
        // normalised from nearly zero.
        if (x.Length() >= 1e-9) {
            x.Normalize();
            poly->XAxis = x;
            poly->YAxis = n.Cross(x);
        }
    }
}

}  // namespace

// ---- Extrude ------------------------------------------------------------------------------------

Pt3D Extrude_Vector() { return gUtil.vector; }
double Extrude_Length() { return gUtil.length; }
// Sets the direction along Z together with the length, so a direction remembered earlier is lost;
// a negative value points down Z. Zero, infinite and NaN values are ignored without a beep.
void Extrude_SetLength(double inches) {
    if (!std::isfinite(inches) || inches == 0.0)
        return;
    gUtil.length = inches;
    gUtil.vector = Pt3D(0.0, 0.0, inches);
}
qenList* Extrude_List() { return &gUtil.extrudeList; }

// Works in two passes: the copies first, gathering pairs of matching ends, then the lines, so that
// ends shared by different curves can be compared. Two lines that meet at a corner give 2 copies
// and 4 pairs; one pair repeats, so 3 lines follow and the result is 5. With no sources or no
// document it returns before an undo group is opened.
int32_t Extrude_MakeCopies(qenList* curves, const Pt3D& first, const Pt3D& second,
                           uint32_t undoText) {
    const std::vector<EntData*> sources = ItemsOf(curves);
    if (sources.empty() || !DocEntities())
        return 0;
    CrvTool_OpenUndo(undoText);
    Matrix3D move;
    move.Identity();
    move.Translate(second.x - first.x, second.y - first.y, second.z - first.z);
    struct EndPair {
        Pt3D from, to;
    };
    std::vector<EndPair> ends;
    int32_t made = 0;
    bool firstCopy = true;
    for (EntData* e : sources) {
        auto* curve = dynamic_cast<CurveClass*>(e);
        if (!curve || !CrvTool_IsLive(curve))
            continue;
        auto* copy = dynamic_cast<CurveClass*>(curve->CloneTransformed(&move));
        if (!copy)
            continue;
        ClearSourceMarks(copy);
        AddCreated(copy);
        ++made;
        // The first copy goes to the entry bar and later ones into the selection.
        // Extrude_FieldCallback redoes an extrusion only while CrvTool_EntryEntity returns an
        // entity.
        if (firstCopy)
            EntryBar_SetEntity(copy);
        else if (gSelect)
            gSelect->SelectEntity(copy, 0, 1, 1);
        firstCopy = false;
        // Parameters 0 and 1 are the two ends of a curve. A closed curve gives the same pair twice
        // and therefore gets a single line.
        for (double t : {0.0, 1.0}) {
            EndPair pair;
            if (curve->Evaluate(1, t, &pair.from, nullptr) && copy->Evaluate(1, t, &pair.to, nullptr))
                ends.push_back(pair);
        }
    }
    for (size_t i = 0; i < ends.size(); ++i) {
        bool seen = false;
        // Looks back at the earlier pairs, so the first of several equal pairs is the one that
        // gets the line. The work grows with the square of the number of ends.
        for (size_t k = 0; k < i && !seen; ++k)
            seen = SamePoint(ends[k].from, ends[i].from) && SamePoint(ends[k].to, ends[i].to);
        // A move within the tolerance would give a line without length, so the copy stands alone.
        if (seen || SamePoint(ends[i].from, ends[i].to))
            continue;
        auto* line = new LineClass(ends[i].from, ends[i].to);
        AddCreated(line);
        ++made;
        if (gSelect)
            gSelect->SelectEntity(line, 0, 1, 1);
    }
    CrvTool_CloseUndo();
    EVT_SetToolCursor(38);
    return made;
}

// Stores the input before making anything, because Extrude_FieldCallback replays from gUtil and
// not from the selection.
int32_t Extrude_Apply(qenList* curves, const Pt3D& first, const Pt3D& second) {
    gUtil.points[0] = first;
    gUtil.points[1] = second;
    gUtil.havePoints = true;
    // When the caller passes the remembered list itself, clearing it would empty the input before
    // it is read.
    if (curves != &gUtil.extrudeList) {
        gUtil.extrudeList.RemoveAll(0, 0);
        for (EntData* e : ItemsOf(curves))
            gUtil.extrudeList.Append(e);
    }
    const int32_t made = Extrude_MakeCopies(&gUtil.extrudeList, first, second, kUndoExtrudeClicked);
    const Pt3D v = second - first;
    // Equal points leave the old vector in place: a zero vector would have no direction to scale
    // when a length is typed later.
    if (v.Length() > 0.0) {
        gUtil.vector = v;
        gUtil.length = v.Length();
    }
    ShowExtrudeFields();
    return made;
}

// Takes the four texts as a set: one bad text rejects them all. An edited length wins over the
// magnitude of X, Y and Z; an edit elsewhere makes the length follow the vector. Fields 3, 0, 4
// with a length of 10 typed give the unit (0.6, 0, 0.8) and the vector (6, 0, 8). With X as the
// edited field they stay (3, 0, 4) and the length becomes 5.
void Extrude_FieldCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                           int16_t index, int16_t noAction) {
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool parsed = false;
        v[i] = CrvTool_ParseField(texts + i * kEntryBarTextSize, &parsed);
        if (!parsed || !std::isfinite(v[i])) {
            Win_Beep();
            ShowExtrudeFields();
            return;
        }
    }
    const bool lengthTyped = index == 3;
    const Pt3D typed(v[0], v[1], v[2]);
    // Has to come before Normalize, which needs a vector with length. A zero in the length field
    // matters only when that field was edited, since it is recomputed otherwise.
    if (typed.Length() == 0.0 || (lengthTyped && v[3] == 0.0)) {
        Win_Beep();
        ShowExtrudeFields();
        return;
    }
    Pt3D vector = typed;
    double length = lengthTyped ? v[3] : typed.Length();
    // The sign of the length survives: -10 on the direction (0.6, 0, 0.8) gives (-6, 0, -8) and so
    // turns the extrusion round.
    if (lengthTyped) {
        Pt3D unit = typed;
        unit.Normalize();
        vector = unit * length;
    }
    gUtil.vector = vector;
    gUtil.length = length;
    // With noAction set the values are remembered and the last extrusion stays as it is.
    if (!noAction) {
        if (CrvTool_EntryEntity() && gUtil.extrudeList.GetCount() > 0 && gUtil.havePoints) {
            // The last extrusion is taken back before it is made again, or both sets of copies
            // would remain. This expects that extrusion to be the latest undo step.
            Undo_DoUndo(0);
            gUtil.points[1] = gUtil.points[0] + vector;
            Extrude_MakeCopies(&gUtil.extrudeList, gUtil.points[0], gUtil.points[1],
                               kUndoExtrudeTyped);
        } else {
            // Without an extrusion to redo the list is dropped, so that a later edit cannot replay
            // it.
            gUtil.extrudeList.RemoveAll(0, 0);
        }
    }
    ShowExtrudeFields();
}

void CrvTool_ExtrudeCurve() {
    // A negative length left from earlier turns into its magnitude here, while the vector keeps
    // its direction.
    gUtil.length = gUtil.vector.Length();
    ShowExtrudeFields();
    EntryBar_SetHandler(Extrude_FieldCallback, 1);
    gUtil.extrudeList.RemoveAll(0, 0);
    while (!gBreakFlag && gSelect) {
        CrvTool_Show(1, kPromptExtrudePick);
        SelFilter filter = gSelect->filter;
        CurveFilter(&filter);
        if (!Pick(filter))
            continue;
        EVT_SetToolCursor(87);
        CrvTool_Show(1, kPromptExtrudeVector);
        Pt3D pts[2];
        const bool clicked = TwoPoints(pts);
        // Two clicks on the same spot give no displacement, so the pass is dropped and the
        // selection cleared.
        if (clicked && (pts[1] - pts[0]).Length() > 0.0) {
            qenList picked;
            CrvUtils_CollectPickedCurves(&picked);
            // The curves are already in picked, so the selection can go. It has to be cleared
            // before Extrude_Apply, which selects what it makes.
            gSelect->DeselectAll(1);
            Extrude_Apply(&picked, pts[0], pts[1]);
        } else if (!gBreakFlag) {
            gSelect->DeselectAll(1);
        }
        EVT_SetToolCursor(38);
    }
    // The list points at entities of the document, so it is not carried past the end of the tool.
    // Removing the handler keeps later typing in the entry bar away from this callback.
    gUtil.extrudeList.RemoveAll(0, 0);
    EntryBar_SetHandler(nullptr, 1);
}

// ---- Revolve ------------------------------------------------------------------------------------

int32_t Revolve_Count() { return gUtil.revolveCount; }
double Revolve_Angle() { return gUtil.revolveAngle; }

// Expects an undo group to be open, as Revolve_Apply arranges, and records into it. The angle
// reaches the last copy and the arcs alike, so the arcs end where the last copy stands.
int32_t Revolve_MakeCopies(EntData* curve, const Pt3D& a, const Pt3D& b, double angle,
                           int32_t n) {
    auto* source = dynamic_cast<CurveClass*>(curve);
    if (!source || !DocEntities())
        return 0;
    const Pt3D axis = b - a;
    int32_t made = 0;
    // The default count of 8 and angle of 180 arrive as n = 7, a step of about 25.71, with the
    // seventh copy at the full 180. A count of 1 arrives as n = 0: the division is skipped and
    // just the arcs are made.
    if (n > 0) {
        Matrix3D turn;
        MakeAxisRotation(&a, axis, angle / n, &turn);
        EntData* previous = source;
        for (int32_t i = 0; i < n; ++i) {
            // Turning the previous copy lets one matrix serve the whole series. After a failed
            // clone there is nothing to turn further, so the loop stops.
            EntData* copy = previous->CloneTransformed(&turn);
            if (!copy)
                break;
            ClearSourceMarks(copy);
            AddCreated(copy);
            ++made;
            previous = copy;
        }
    }
    for (double t : {0.0, 1.0}) {
        Pt3D p, foot;
        if (!source->Evaluate(1, t, &p, nullptr))
            continue;
        // The foot of the perpendicular from the end to the axis is the centre of the circle that
        // the end travels on, and the distance between them is its radius.
        ProjectPointOnLine(&p, &a, &b, &foot);
        if ((p - foot).Length() < kAxisTol)
            continue;  // an end on the axis sweeps no arc
        auto* arc = new CircleClass();
        arc->SetSubType(5);
        const Pt3D pts[2] = {foot, p};
        arc->AssignPts(pts, 2);
        // The direction from A to B is also the one the copies turn about. Using it here keeps
        // arcs and copies sweeping the same way; swapping A and B reverses both.
        arc->SetNormal(axis.GetNormalized());
        arc->SetAngle(angle);
        AddCreated(arc);
        ++made;
    }
    return made;
}

// The axis is tested before the undo group opens, so a refused axis leaves no empty group behind.
int32_t Revolve_Apply(qenList* curves, const Pt3D& a, const Pt3D& b) {
    if ((b - a).Length() <= kAxisTol)
        return 0;
    int32_t made = 0;
    CrvTool_OpenUndo(kUndoRevolve);
    for (EntData* e : ItemsOf(curves))
        made += Revolve_MakeCopies(e, a, b, gUtil.revolveAngle, gUtil.revolveCount - 1);
    CrvTool_CloseUndo();
    return made;
}

// Stores the values for the next Revolve_Apply and leaves existing entities alone. Both texts have
// to be good for either one to be taken.
void Revolve_FieldCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                           int16_t, int16_t) {
    bool countRead = false, angleRead = false;
    const double count = CrvTool_ParseField(texts, &countRead);
    const double angle = CrvTool_ParseField(texts + kEntryBarTextSize, &angleRead);
    if (countRead && angleRead && std::isfinite(count) && std::isfinite(angle) && count > 0.0 &&
        angle != 0.0) {
        // Clamped while still a double, so a huge number cannot overflow the cast. 7.9 gives 7,
        // 0.5 truncates to 0 and is raised to 1, and 40000 gives 32767.
        gUtil.revolveCount = static_cast<int32_t>(std::clamp(std::trunc(count), 1.0,
                                                             static_cast<double>(kMaxRevolveCount)));
        gUtil.revolveAngle = angle;
    } else {
        Win_Beep();
    }
    ShowRevolveFields();
}

// Count and angle are read from gUtil once the axis is known, so a value accepted between the pick
// and the second axis point still applies to that pass.
void CrvTool_RevolveCurve() {
    ShowRevolveFields();
    EntryBar_SetHandler(Revolve_FieldCallback, 1);
    while (!gBreakFlag && gSelect) {
        CrvTool_Show(1, kPromptRevolvePick);
        SelFilter filter = gSelect->filter;
        CurveFilter(&filter);
        if (!Pick(filter))
            continue;
        CrvTool_Show(1, kPromptRevolveAxis);
        Pt3D axis[2];
        if (TwoPoints(axis)) {
            qenList picked;
            CrvUtils_CollectPickedCurves(&picked);
            Revolve_Apply(&picked, axis[0], axis[1]);
        }
        if (!gBreakFlag)
            gSelect->DeselectAll(1);
    }
    EntryBar_SetHandler(nullptr, 1);
}

// ---- Project ------------------------------------------------------------------------------------

int16_t Project_CtrlHook(int16_t) {
    // The control time decides, not the argument. A value of 0 or less counts as released: it
    // drops keepSource and empties the hint.
    const int32_t t = CrvTool_ControlTime();
    if (t <= 0) {
        gUtil.keepSource = false;
        gUtil.lastControl = t;
        MsgLine_Show(5, 0, "");
        return 0;
    }
    // The same time again belongs to a press already handled, so the hint is shown once. A release
    // stores a value of 0 or less, which makes the next press differ.
    if (t != gUtil.lastControl) {
        gUtil.lastControl = t;
        CrvTool_Show(4, kHintKeepSource);
        gUtil.keepSource = true;
        return 2;
    }
    return 0;
}

bool Project_KeepsSource() { return gUtil.keepSource; }

int16_t Project_Option() {
    const double v = gProjectOption;
    // The range test is negated so that NaN, which fails both comparisons, falls to 4 as well. 2
    // passes, while 2.5 fails the whole-number test and 7 the range.
    if (!(v >= 1.0 && v <= 5.0) || v != std::trunc(v))
        return 4;
    return static_cast<int16_t>(v);
}

// A surface counts as a plane when its PlaneNormal has a length. The normal is handed on as
// stored, not scaled to 1, and both outputs stay untouched when the result is false.
bool Project_PlaneOfEntity(EntData* plane, Pt3D* point, Pt3D* normal) {
    auto* surface = dynamic_cast<SurfClass*>(plane);
    if (!surface || !surface->HasPts() || surface->PlaneNormal.Length() <= 0.0)
        return false;
    *normal = surface->PlaneNormal;
    surface->GetPts(point, 0);
    return true;
}

Pt3D Project_PlaneForOption(int16_t option) {
    switch (option) {
    case 1: return Pt3D(0, 0, 1);
    case 2: return Pt3D(0, 1, 0);
    case 3: return Pt3D(1, 0, 0);
    // Option 4 arrives here. Without a work plane the normal stays on Z, the same as option 1.
    default: {
        Pt3D n(0, 0, 1);
        if (gWorkPlane)
            gWorkPlane->GetNormal(&n);
        return n;
    }
    }
}

namespace {

// One source can give several results. Unless the source is kept, the first result takes over its
// links and consumed mark, and later ones are plain additions. With no result the source is left
// untouched.
void ProjectOneCurve(EntData* curve, const Pt3D& planePoint, const Pt3D& normal) {
    qenList one, made;
    one.Append(curve);
    ProjectCurvesToPlane(&one, &made, planePoint, normal, 0);
    bool first = true;
    for (EntData* result : ItemsOf(&made)) {
        DocEntities()->Add(result);
        result->Changed();
        CrvTool_DrawUnderFeedback(result);
        result->UndoAction(3, 19);
        if (auto* c = dynamic_cast<CurveClass*>(result))
            c->SetEdgeId(0);
        if (!gUtil.keepSource && first) {
            // The links are saved for undo while they still point at the source; after
            // ReplaceLinkedEntity the old state would be gone.
            if (DocUndo())
                DocUndo()->SaveReplaceLinks(curve, result);
            LinkMgr::ReplaceLinkedEntity(curve, result);
            result->Header.consumed = curve->Header.consumed;
            result->Header.systemMade = 0;
            curve->Draw(0);
            curve->UndoAction(5, 1);  // marked deleted by a command (2)
        }
        first = false;
    }
}

// With the source kept, a copy is projected. Otherwise the polygon changes in place and stays the
// same entity, so no links have to be moved as in ProjectOneCurve.
void ProjectPolygon(EntData* polygon, const Pt3D& planePoint, const Pt3D& normal) {
    if (polygon->IsSubType(5))
        Win_Beep();
    if (gUtil.keepSource) {
        Matrix3D identity;
        identity.Identity();
        EntData* copy = polygon->CloneTransformed(&identity);
        if (!copy)
            return;
        ProjectPolygonPoints(copy, planePoint, normal);
        ClearSourceMarks(copy);
        AddCreated(copy);
        return;
    }
    // Drawing with 0 and the undo record come before the points move, since both have to see the
    // old shape.
    polygon->Draw(0);
    polygon->UndoAction(1, 0);
    ProjectPolygonPoints(polygon, planePoint, normal);
    polygon->Changed();
    CrvTool_DrawUnderFeedback(polygon);
}

// The entities to project, the plane point and normal, the plane entity of option 5: false
// when nothing was picked or the input was broken off.
bool PickProjectInput(qenList* entities, Pt3D* planePoint, Pt3D* normal, EntData** planeEntity) {
    CrvTool_Show(1, kPromptProjectPick);
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, 1, SELF_ONLY);
    SelFilter_Set(&filter, QEN_SOLID, SELF_SET);
    SelFilter_Set(&filter, QEN_POLYGON, SELF_SET);
    SelFilter_Set(&filter, QEN_GROUP, SELF_SET);
    SelFilter_Set(&filter, QEN_POINT, SELF_SET);
    if (!Pick(filter))
        return false;
    gSelect->MarkSelectedFaces(QEN_SOLID);
    // The entities are copied out now because option 5 uses the selection again to pick the plane.
    Select_CollectSelected(1, entities);
    // Read after the pick, so an option changed in the message line during the pick applies to
    // this pass.
    if (gMsgLine)
        gProjectOption = gMsgLine->GetField(0);
    const int16_t option = Project_Option();
    *planeEntity = nullptr;
    // Options 1 to 4 know their normal and need just a point on the plane. Option 5 takes both
    // from a picked surface.
    if (option != 5) {
        CrvTool_Show(1, kPromptProjectPoint);
        int32_t count = 1;
        int16_t button = 0;
        Pt3D pts[2];
        EVT_GetPoints(&count, pts, 1, &button, 0, nullptr);
        if (gBreakFlag)
            return false;
        *planePoint = count >= 1 ? pts[0] : Pt3D();
        *normal = Project_PlaneForOption(option);
        return true;
    }
    CrvTool_Show(1, kPromptProjectPlane);
    SelFilter planes = gSelect->filter;
    SelFilter_Set(&planes, QEN_SURFACE, SELF_ONLY);
    // Exactly one surface is wanted, since its normal and first point define the plane.
    planes.requiredCount = 1;
    planes.maxCount = 1;
    if (!Pick(planes) || gSelect->GetCount() < 1)
        return false;
    EntData* plane = gSelect->ItemEntity(0);
    if (!Project_PlaneOfEntity(plane, planePoint, normal))
        return false;
    *planeEntity = plane;
    return true;
}

}  // namespace

void Project_ProjectEntities(qenList* entities, const Pt3D& planePoint, const Pt3D& normal,
                             EntData*) {
    const std::vector<EntData*> list = ItemsOf(entities);
    if (list.empty() || !DocEntities() || normal.Length() <= 0.0)
        return;
    CrvTool_OpenUndo(kUndoProject);
    for (EntData* e : list) {
        // Projecting can mark a source deleted inside this loop. A curve listed by itself and
        // again through its group would otherwise be projected twice.
        if (e->IsDeleted(255))
            continue;
        if (e->GetCategory() == ENT_CATEGORY_CURVE || e->IsType(QEN_POINT)) {
            ProjectOneCurve(e, planePoint, normal);
        } else if (e->IsType(QEN_GROUP)) {
            // Members are collected before the first is replaced. The group is told of the change
            // once, after its curves are done.
            qenList members;
            GroupClass::CollectMembers(e, &members, 1, nullptr);
            for (EntData* m : ItemsOf(&members))
                if (!m->IsDeleted(255) && m->GetCategory() == ENT_CATEGORY_CURVE)
                    ProjectOneCurve(m, planePoint, normal);
            e->Changed();
        } else if (e->GetCategory() == QEN_POLYGON) {
            ProjectPolygon(e, planePoint, normal);
        }
    }
    CrvTool_CloseUndo();
}

void CrvTool_ProjectCurve() {
    if (gMsgLine) {
        gMsgLine->ResetFields();
        // The list opens on the checked option, so a stored value that is out of range shows as 4.
        gMsgLine->SetField(kMsgFieldChoiceList, 0, 0, Project_Option(), kProjectList,
                           CrvTool_Text(kProjectLabel).c_str(), CrvTool_Text(kProjectTip).c_str());
        MsgLine_Draw();
    }
    // Reset before the hook goes in, so the Control state of an earlier run does not decide the
    // first pass.
    gUtil.keepSource = false;
    gUtil.lastControl = -2;
    if (gAppContext)
        gAppContext->SetCallback2(Project_CtrlHook);
    while (!gBreakFlag && gSelect) {
        if (gMsgLine)
            gProjectOption = gMsgLine->GetField(0);
        qenList entities;
        Pt3D planePoint, normal;
        EntData* planeEntity = nullptr;
        if (PickProjectInput(&entities, &planePoint, &normal, &planeEntity))
            Project_ProjectEntities(&entities, planePoint, normal, planeEntity);
        if (!gBreakFlag)
            gSelect->DeselectAll(1);
        if (gMsgLine)
            MsgLine_Draw();
    }
    if (gMsgLine)
        gMsgLine->Clear();
    // Once removed, the hook no longer changes keepSource or writes hints while other tools run.
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// ---- Explode ------------------------------------------------------------------------------------

namespace {

// The result points into the entity, which keeps the list. Entities that are neither surface nor
// solid give null, and ExplodeItem checks for it.
qenList* SilhouettesOf(EntData* e) {
    if (auto* s = dynamic_cast<ASurfClass*>(e))
        return &s->SilhouetteCurves;
    if (auto* s = dynamic_cast<SolidClass*>(e))
        return &s->SilhouetteCurves;
    return nullptr;
}

qenList* IsoCurvesOf(EntData* e) {
    if (auto* s = dynamic_cast<ASurfClass*>(e))
        return &s->IsoCurves;
    if (auto* s = dynamic_cast<SolidClass*>(e))
        return &s->IsoCurves;
    return nullptr;
}

// The curve in the body's list stays where it is and an independent copy joins the document. No
// undo record is made here: Explode_SelectedItems makes it once pen and layer are set.
EntData* IdentityCopy(EntData* e) {
    if (!e)
        return nullptr;
    Matrix3D identity;
    identity.Identity();
    EntData* copy = e->CloneTransformed(&identity);
    if (copy) {
        DocEntities()->Add(copy);
        copy->Changed();
    }
    return copy;
}

// The curve of one selection item, in the document; null when it gives none.
EntData* ExplodeItem(SelHit* item) {
    EntData* owner = item->entity;
    // The last entry of the index path identifies the curve within its owner; an empty path gives
    // -1.
    const int32_t last = item->IndexCount() > 0 ? item->Index(item->IndexCount() - 1) : -1;
    // For this kind the index is a position in the silhouette list.
    if (item->kind == 7) {
        qenList* list = SilhouettesOf(owner);
        return list && last >= 0 ? IdentityCopy(static_cast<EntData*>(list->GetItem(last))) : nullptr;
    }
    // Here the index is compared with the ids of the iso curves, not used as a position. Without a
    // match IdentityCopy receives null and returns null.
    if (item->kind == 2) {
        qenList* list = IsoCurvesOf(owner);
        EntData* match = nullptr;
        for (EntData* c : ItemsOf(list))
            if (c->GetId() == last)
                match = c;
        return IdentityCopy(match);
    }
    if (last < 0)
        return nullptr;
    ACurveClass* tracking = nullptr;
    EntData* curve = MakeCurveFromBodyEdge(owner, &tracking, last);
    // The tracking curve needs its own record, because the caller records just the curve returned
    // to it.
    if (tracking)
        tracking->UndoAction(3, 0);
    return curve;
}

}  // namespace

int32_t Explode_SelectedItems() {
    if (!gSelect || !DocEntities())
        return 0;
    // New curves are gathered and selected after the loop. Selecting them inside it would alter
    // the very list being walked.
    std::vector<EntData*> made;
    CrvTool_OpenUndo(kUndoExplode);
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        SelHit* item = gSelect->Item(i);
        if (!item || !item->entity)
            continue;
        EntData* curve = ExplodeItem(item);
        if (!curve)
            continue;
        // Pen, layer and mark are set before the undo record and the drawing, so both get the
        // finished curve.
        curve->Header.lineStyle = gEntityDefaults.pen;
        if (DocLayers())
            curve->SetLayer(static_cast<int16_t>(DocLayers()->GetCurrentLayer()), curve);
        curve->Header.systemMade = 0;
        curve->UndoAction(3, 0);
        CrvTool_DrawUnderFeedback(curve);
        made.push_back(curve);
    }
    CrvTool_CloseUndo();
    Select_RedrawBracket(1);
    gSelect->DeselectAll(1);
    for (EntData* e : made)
        gSelect->SelectEntity(e, 0, 1, 1);
    Select_RedrawBracket(2);
    return static_cast<int32_t>(made.size());
}

void CrvTool_ExplodeCurve() {
    // Sketch mode has nothing to explode: wait for the next command rather than return to a
    // family loop that would call the tool again at once.
    if (IsSketchMode()) {
        EVT_IdleUntilCommand();
        return;
    }
    while (!gBreakFlag && gSelect) {
        CrvTool_Show(1, kPromptExplode);
        SelFilter filter = gSelect->filter;
        SelFilter_Set(&filter, QEN_SOLID, SELF_ONLY);
        SelFilter_Set(&filter, QEN_ASURFACE, SELF_SET);
        // These flags let the pick return the items that ExplodeItem handles: edges, iso lines and
        // silhouettes.
        filter.pickFlags = kPickEdges | SOLID_PICK_ISOLINES | SOLID_PICK_SILHOUETTES;
        if (!Pick(filter))
            continue;
        Explode_SelectedItems();
    }
    EntryBar_SetHandler(nullptr, 1);
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// Brings back the initial values, among them the vector (0, 0, 1), a count of 8 and an angle of
// 180.
void CrvTool_ResetUtilTools() {
    gUtil.extrudeList.RemoveAll(0, 0);
    gUtil = UtilTools();
}
