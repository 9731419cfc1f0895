// The B-spline, vector, Bezier and helix tools: point tracking, undo steps, typed points and
// the helix values.
#include "curve_tools/crv_tool_splines.h"

#include <cmath>
#include <vector>

#include "base/document_units.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/frames.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "workplane/cp_class.h"

namespace {

// RunClickTool collects points for three of the tools, whose tracking callbacks pass them to
// Rebuild; that makes the curve once enough points exist and refits the same entity afterwards.
// Typed points enter the same input record and go through Rebuild too. When the input ends,
// SplineTool_FinishCurve must run while the record and the current curve are still valid. The
// helix instead is made in one go from two axis points and the stored values, which typed entries
// can later change on the entity. The functions share gSplines, so only one of these tools can run
// at a time.
constexpr uint32_t kUndoFirst = 371;
constexpr uint32_t kUndoPoint = 372;
constexpr uint32_t kUndoHelix = 380;
constexpr uint32_t kUndoHelixValues = 3250;

enum Tool : int16_t { kToolBSpline = 1, kToolVector = 2, kToolBezier = 3 };

// `current` does not own its curve: once added, the curve belongs to the document and may go away
// between two clicks, so it is tested with CrvTool_IsLive before use. `input` points at a local of
// RunClickTool and is valid only during one turn of its loop.
struct SplineTools {
    BSplClass* current = nullptr;
    bool typedMode = false;
    InputEvent* input = nullptr;
    int16_t tool = 0;
    HelixValues helix;
    int32_t helixTick = -2;
};

SplineTools gSplines;

bool Same(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

void GivePen(EntData* e) {
    const RGB8 c = gEntityDefaults.pen.GetColor();
    e->SetPenRecord(&c);
}

void ShowPoint(const Pt3D& p) {
    static const uint32_t labels[3] = {134, 135, 136};
    static const uint8_t kinds[3] = {5, 6, 7};
    const double values[3] = {p.x, p.y, p.z};
    CrvToolLabels l;
    l.Set(3, labels);
    EntryBar_SetFields(3, l.ptr, values, kinds);
}

// A copy, so the refit can work on the points without touching the input record.
std::vector<Pt3D> PointsOf(InputEvent* input) {
    std::vector<Pt3D> pts;
    for (int32_t i = 0; i < input->count; ++i)
        pts.push_back(input->RefPts(i));
    return pts;
}

bool IsLastEntity(const EntData* e) {
    return DocEntities() && DocEntities()->GetLastEnt() == e;
}

// The count by which a step is recorded: a vector spline of three points is made at its
// third point, recorded as a new curve.
int32_t StepCount(int16_t tool, int32_t count) {
    // For the vector tool count 3 becomes 2, which RecordCreated accepts and RecordBefore skips;
    // count 4 stays 4 and is recorded as a change.
    return tool == kToolVector && count == 3 ? 2 : count;
}

// A change of a curve already in the document is one undo step per click (drags are not
// recorded); the points are taken before they change.
void RecordBefore(BSplClass* curve, int16_t tool, int32_t count, int16_t event) {
    // Event 2 is a drag. The click that added the point has already recorded the earlier shape, so
    // one undo goes back past both the click and the dragging after it.
    if (!curve || !CrvTool_IsLive(curve) || StepCount(tool, count) < 3 || event == 2)
        return;
    CrvTool_OpenUndo(kUndoPoint);
    curve->UndoAction(1, 0);
    CrvTool_CloseUndo();
}

// A curve reaching its second point enters the document as one undo step.
void RecordCreated(BSplClass* curve, int16_t tool, int32_t count) {
    // The last-entity test keeps the curve from being added twice when Rebuild runs again at the
    // same count, as when the second point is dragged or retyped.
    if (!curve || StepCount(tool, count) != 2 || IsLastEntity(curve) || !DocEntities())
        return;
    DocEntities()->Add(curve);
    CrvTool_OpenUndo(kUndoFirst);
    curve->UndoAction(3, 0);
    CrvTool_CloseUndo();
}

void SelectAlone(BSplClass* curve) {
    if (!gSelect || !CrvTool_IsLive(curve))
        return;
    // Bit 0 of the display flags is cleared only for the selection call and put back afterwards,
    // so a curve showing its control structure keeps showing it.
    const uint8_t flags = curve->Header.displayFlags;
    curve->Header.displayFlags = static_cast<uint8_t>(flags & ~1u);
    gSelect->SelectEntity(curve, 1);
    curve->Header.displayFlags = flags;
}

// The curve's area is drawn again from the document: its old shape goes.
void Refresh(EntData* e) {
    if (e && CrvTool_IsLive(e))
        e->Draw(0);
}

// The new shape drawn at once (the area's repaint draws it again the same way).
void Show(EntData* e) {
    if (e && CrvTool_IsLive(e))
        CrvTool_DrawUnderFeedback(e);
}

// Makes or refits the running tool's curve from the points of the input; false when the rule
// makes none at this count or the points repeat.
bool Rebuild(InputEvent* input, int16_t event) {
    const int32_t n = input->count;
    std::vector<Pt3D> pts = PointsOf(input);
    BSplClass* curve = CrvTool_IsLive(gSplines.current) ? gSplines.current : nullptr;
    switch (gSplines.tool) {
    case kToolBSpline: {
        // A point repeated on its predecessor would give a span of no length, so nothing is
        // recorded or redrawn. The count is tested first because the comparison reads index n - 2.
        if (n < 2 || Same(pts[n - 1], pts[n - 2]))
            return false;
        // The order matters: the undo record and the redraw both need the old shape, which the
        // refit below overwrites.
        RecordBefore(curve, gSplines.tool, n, event);
        Refresh(curve);
        // Passed in and out: a null pointer asks for a new curve, an existing one is refitted, so
        // the entity keeps its identity from click to click.
        BSplClass* made = curve;
        if (!SetBSplineFromPoints(pts.data(), n, 1, &made) || !made)
            return false;
        if (curve)
            DraftAsst::GetSnapCache(curve, 1);  // its snap points follow the new shape
        if (!curve)
            GivePen(made);
        gSplines.current = made;
        RecordCreated(made, gSplines.tool, n);
        break;
    }
    case kToolVector: {
        if (n < 3 || Same(pts[n - 1], pts[n - 2]))
            return false;
        std::vector<Pt3D> control = pts;
        // Three clicks give only three control points, so the middle one is doubled: A, B, C
        // becomes A, B, B, C. From the fourth click on the points are used as they are, and the
        // doubling disappears because the list is rebuilt from the input each time.
        if (n == 3)
            control = {pts[0], pts[1], pts[1], pts[2]};
        RecordBefore(curve, gSplines.tool, n, event);
        Refresh(curve);
        if (!curve) {
            curve = BSplClass::BSplClassFromPoints(control.data(),
                                                   static_cast<int32_t>(control.size()), 3);
            if (!curve)
                return false;
            // Bit 0 shows the control structure while the curve is being built;
            // SplineTool_FinishCurve clears it again.
            curve->Header.displayFlags |= 1;
            GivePen(curve);
        } else {
            curve->AssignPts(control.data(), static_cast<int32_t>(control.size()));
        }
        curve->Changed();
        gSplines.current = curve;
        RecordCreated(curve, gSplines.tool, n);
        break;
    }
    case kToolBezier: {
        if (n < 2 || Same(pts[n - 1], pts[n - 2]))
            return false;
        RecordBefore(curve, gSplines.tool, n, event);
        Refresh(curve);
        BSplClass* made = curve;
        if (!SetBSplineFromPoints(pts.data(), n, 4, &made) || !made)
            return false;
        if (!curve) {
            made->Header.displayFlags |= 1;
            GivePen(made);
        }
        gSplines.current = made;
        RecordCreated(made, gSplines.tool, n);
        break;
    }
    default:
        return false;
    }
    SelectAlone(gSplines.current);
    Show(gSplines.current);
    ShowPoint(pts[n - 1]);
    return true;
}

// One turn of the loop builds one curve. The record lives on the stack of that turn, so
// gSplines.input is cleared before it goes out of scope; otherwise a typed point could be written
// through a dangling pointer.
void RunClickTool(int16_t tool, uint32_t prompt, int16_t escapeCount) {
    while (!gBreakFlag) {
        Select_RedrawBracket(1);
        CrvTool_Show(1, prompt);
        InputEvent input(escapeCount, 200);
        input.feedback = tool == kToolBSpline  ? BSplineTool_Track
                         : tool == kToolVector ? VectorTool_Track
                                               : BezierTool_Track;
        SplineTool_InitPointEntry(&input, tool);
        input.Collect(2);
        SplineTool_FinishCurve(&input);
        gSplines.input = nullptr;
        Select_RedrawBracket(2);
    }
    gSplines.input = nullptr;
    gSplines.current = nullptr;
    EntryBar_SetHandler(nullptr, 1);
}

bool TooManyTurns(double length, double pitch, double diameter) {
    if (pitch <= 0.0)
        return true;
    const double turns = length > 0.0 ? length / pitch : diameter / (2.0 * pitch);
    return !std::isfinite(turns) || turns > kHelixMaxTurns;
}

}  // namespace

// ---- B-spline, vector, Bezier -------------------------------------------------------------------

void CrvTool_BSpline() {
    RunClickTool(kToolBSpline, 373, 2);
}
void CrvTool_VectorSpline() { RunClickTool(kToolVector, 374, 2); }
void CrvTool_Bezier() { RunClickTool(kToolBezier, 376, 4); }

// Must run before the input is collected: it drops the previous curve, so that the first points do
// not refit it, and names the tool Rebuild switches on.
void SplineTool_InitPointEntry(InputEvent* input, int16_t tool) {
    gSplines.current = nullptr;
    gSplines.typedMode = false;
    gSplines.input = input;
    gSplines.tool = tool;
    ShowPoint(Pt3D(0, 0, 0));
    EntryBar_SetHandler(SplineTool_OnTypedPoint, 1);
}

// Code 1 is a placed point, code 2 a drag of the pressed one. Both refit the curve at once, with
// the drag first moving the last point to the cursor; other codes only keep the highlighted entity
// up to date.
void BSplineTool_Track(InputEvent* input, Pt3D* cursor, int16_t code) {
    if (!input || !cursor)
        return;
    if (gSplines.current && !CrvTool_IsLive(gSplines.current))
        gSplines.current = nullptr;
    input->highlightedEntity = gSplines.current;
    // The first point starts another curve: the former one is deselected and let go, but stays in
    // the document.
    if (code == 1 && input->count == 1) {
        ShowPoint(input->RefPts(0));
        if (gSplines.current && gSelect)
            gSelect->DeselectEntity(gSplines.current, 0, 0, 1);
        gSplines.current = nullptr;
    }
    if (code == 1) {
        CrvTool_Show(1, 373);
        // The next typed point corrects the one just clicked instead of adding another.
        gSplines.typedMode = true;
    }
    if (code == 2)
        input->continuation = 1;  // the pressed point follows the drag, none is added
    if (input->count < 2 || (code != 1 && code != 2))
        return;
    const int32_t n = input->count;
    // The last point must not fall on the one before it; with points 0, 1 and 2 placed, the cursor
    // is compared with point 1 here and with point 2 for a drag that has not moved.
    if (Same(*cursor, input->RefPts(n - 2)))
        return;
    if (code == 2) {
        if (Same(*cursor, input->RefPts(n - 1)))
            return;
        input->RefPts(n - 1) = *cursor;
    }
    if (Rebuild(input, code))
        input->highlightedEntity = gSplines.current;
}

// Drags are ignored. The event passed on is 0, which RecordBefore does not take for a drag, so
// each point from the fourth on gets its undo step.
void VectorTool_Track(InputEvent* input, Pt3D* cursor, int16_t code) {
    if (!input || !cursor || code != 1)
        return;
    if (input->count == 1) {
        ShowPoint(input->RefPts(0));
        gSplines.current = nullptr;
    }
    if (input->count >= 3)
        Rebuild(input, 0);
}

void BezierTool_Track(InputEvent* input, Pt3D* cursor, int16_t code) {
    if (!input || !cursor || code != 1)
        return;
    CrvTool_Show(1, 375);
    if (input->count >= 2)
        Rebuild(input, code);
}

void SplineTool_FinishCurve(InputEvent* input) {
    BSplClass* curve = CrvTool_IsLive(gSplines.current) ? gSplines.current : nullptr;
    if (!curve || !input)
        return;
    if (gSplines.tool == kToolBSpline) {
        const int32_t n = input->count;
        const int32_t through = curve->CurvePointCount();
        // The two definition points after the through points are the end slopes. With four through
        // points, indexes 0 to 3 lie on the curve, 4 is the start slope and 5 the end slope;
        // copying 4 to 5 gives both ends the same tangent where they meet. The count test makes
        // sure those two slots exist before they are written.
        if (n >= 3 && Same(input->RefPts(0), input->RefPts(n - 1)) && through >= 3 &&
            curve->GetNumPts() == through + 2) {
            curve->SlopeStatus.resize(2);
            curve->SlopeStatus[0] = 1;
            curve->SlopeStatus[1] = 1;
            Pt3D start;
            curve->GetPts(&start, through);
            curve->SetPts(through + 1, start);
            curve->Changed();
        }
    } else {
        curve->Header.displayFlags = static_cast<uint8_t>(curve->Header.displayFlags & ~1u);
    }
    Refresh(curve);
    Show(curve);
}

void SplineTool_OnTypedPoint(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                             int16_t, int16_t quiet) {
    InputEvent* input = gSplines.input;
    if (quiet || !input)
        return;
    double v[3];
    // All three fields must parse to finite numbers before anything is changed, so a half-typed
    // point has no effect.
    for (int i = 0; i < 3; ++i) {
        bool parsed = false;
        v[i] = CrvTool_ParseField(texts + i * kEntryBarTextSize, &parsed);
        if (!parsed || !std::isfinite(v[i]))
            return;
    }
    const Pt3D p(v[0], v[1], v[2]);
    // Only BSplineTool_Track turns this mode on, so in the vector and Bezier tools typed points
    // are added rather than replacing the last one. It is switched off below, which makes a second
    // typed point in a row an added one.
    if (gSplines.typedMode && input->count > 0) {
        input->RefPts(input->count - 1) = p;
    } else {
        if (input->count > 0 && Distance(p, input->RefPts(input->count - 1)) < 0.0001) {
            Win_Beep();
            return;
        }
        if (!input->AddPoint())
            return;
        input->RefPts(input->count - 1) = p;
        // Typed points do not pass through a click, so the drafting assistant is told of the new
        // previous point here.
        DraftAsst::SetPreviousPoint(p, 1);
    }
    Rebuild(input, 0);
    ShowPoint(p);
    gSplines.typedMode = false;
}

// ---- helix --------------------------------------------------------------------------------------

void HelixTool_ShowValues() {
    static const uint32_t labels[4] = {377, 378, 70, 1030};
    static const uint8_t kinds[4] = {11, 11, 11, 4};
    const HelixValues& h = gSplines.helix;
    const double values[4] = {h.pitch, h.diameter, h.length, h.taper};
    CrvToolLabels l;
    l.Set(4, labels);
    EntryBar_SetFields(4, l.ptr, values, kinds);
}

void HelixTool_OnTypedValues(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                             int16_t, int16_t quiet) {
    double v[4];
    // The values are parsed and checked as a set before any is stored, so gSplines.helix never
    // takes on part of an entry.
    for (int i = 0; i < 4; ++i) {
        bool parsed = false;
        v[i] = CrvTool_ParseField(texts + i * kEntryBarTextSize, &parsed);
        if (!parsed || !std::isfinite(v[i]))
            return;
    }
    const double pitch = v[0], diameter = v[1], length = v[2], taper = v[3];
    if (pitch <= 0.0 || diameter <= 0.0 || length < 0.0 || std::fabs(taper) >= 90.0)
        return;
    if (TooManyTurns(length, pitch, diameter))
        return;
    HelixValues& h = gSplines.helix;
    h.pitch = pitch;
    h.diameter = diameter;
    h.length = length;
    h.taper = taper;
    // A flat spiral needs more than one turn, that is a diameter above twice the pitch. Pitch 0.2
    // with diameter 0.25 fails (0.4 against 0.25), so the diameter becomes 0.6, which gives 0.6 /
    // 0.4 = 1.5 turns. The fields are shown again because a typed value was changed.
    if (h.length == 0.0 && 2.0 * h.pitch >= h.diameter) {
        h.diameter = 3.0 * h.pitch;
        HelixTool_ShowValues();
    }
    // A quiet call stores the values for the next helix but leaves the existing one alone.
    if (quiet)
        return;
    EntData* e = CrvTool_EntryEntity();
    auto* helix = e && e->IsType(QEN_ACURVE) ? dynamic_cast<ACurveClass*>(e) : nullptr;
    if (!helix || !helix->IsSubType(10))
        return;
    CrvTool_OpenUndo(kUndoHelixValues);
    // Recorded before the fields below are overwritten, so that undo brings back the old values
    // and start point.
    helix->UndoAction(6, 0);
    CrvTool_CloseUndo();
    helix->Draw(4);
    helix->R1 = h.pitch;
    helix->R2 = h.diameter;
    helix->R3 = h.taper;
    helix->R4 = h.length;
    helix->S1 = h.rightHanded;
    // The start point carries the radius: it moves out or in to the typed diameter.
    if (helix->GetNumPts() >= 3) {
        Pt3D a, s;
        helix->GetPts(&a, 0);
        helix->GetPts(&s, 2);
        // Point 0 is the axis start and point 2 the start of the curve, so their difference gives
        // the radial direction. Only its length changes: diameter 0.5 puts the start 0.25 from the
        // axis point. A zero difference has no direction and is left as it is.
        Pt3D out = s - a;
        if (out.Length() > 0.0)
            helix->SetPts(2, a + Pt3DScaleToLength(out, h.diameter / 2.0));
    }
    helix->Changed();
    helix->Draw(1);
    HelixTool_ShowValues();
}

// Called repeatedly while points are collected. Letting go of the key goes back to right-handed,
// while a held key sets left-handed and shows its message once, because later calls with the same
// time are skipped.
int16_t HelixTool_OnCtrlKey(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    if (t <= 0) {
        MsgLine_Show(5, 0, "");
        gSplines.helix.rightHanded = 1;
    } else if (t != gSplines.helixTick) {
        gSplines.helixTick = t;
        CrvTool_Show(4, 3251);
        gSplines.helix.rightHanded = 0;
    }
    return 1;
}

EntData* HelixTool_Make(const Pt3D& a, const Pt3D& b) {
    // The axis needs a direction for the frame below, so coinciding points are turned away first.
    if (Distance(a, b) < 1e-6) {
        ShowMessageBox(1, CrvTool_Text(3252).c_str(), CrvTool_Text(3253).c_str());
        return nullptr;
    }
    HelixValues& h = gSplines.helix;
    // The stored length only decides the kind: above zero the clicked distance replaces it, at
    // zero the result is a flat spiral and the two points just give its normal. With the default
    // pitch 0.1 and points 3 apart, the helix gets length 3 and 30 turns.
    const double length = h.length > 0.0 ? Distance(a, b) : 0.0;
    if (TooManyTurns(length, h.pitch, h.diameter) || !DocEntities()) {
        Win_Beep();
        return nullptr;
    }
    Pt3D x, y;
    MakeFrameFromNormal(b - a, &x, &y);
    // The x axis of the frame is perpendicular to the helix axis, so the start lies one radius out
    // from a.
    const Pt3D start = a + Pt3DScaleToLength(x, h.diameter / 2.0);
    auto* helix = new ACurveClass();
    helix->SetSubType(10);
    helix->R1 = h.pitch;
    helix->R2 = h.diameter;
    helix->R3 = h.taper;
    helix->R4 = length;
    helix->S1 = h.rightHanded;
    const Pt3D pts[3] = {a, b, start};
    helix->AssignPts(pts, 3);
    GivePen(helix);
    // Until it is added to the document the helix belongs to this function, so a failed build is
    // deleted here.
    if (!helix->Changed()) {
        delete helix;
        return nullptr;
    }
    helix->Draw(1);
    DocEntities()->Add(helix);
    CrvTool_OpenUndo(kUndoHelix);
    helix->UndoAction(3, 0);
    CrvTool_CloseUndo();
    // The measured length becomes the stored one, and the new helix becomes the bar's entity, so
    // typing into the fields now edits it with the values shown. A flat spiral stores 0 and the
    // next one made is flat too.
    h.length = length;
    HelixTool_ShowValues();
    EntryBar_SetEntity(helix);
    return helix;
}

void CrvTool_Helix() {
    HelixTool_ShowValues();
    EntryBar_SetHandler(HelixTool_OnTypedValues, 1);
    while (!gBreakFlag) {
        InputEvent input(2, 2);
        CrvTool_Show(1, 379);
        // Times handled by the key hook are above zero, so -2 never matches one and the first hold
        // of each turn is noticed.
        gSplines.helixTick = -2;
        if (gAppContext)
            gAppContext->SetCallback2(HelixTool_OnCtrlKey);
        input.Collect(1);
        if (gBreakFlag)
            break;
        if (input.count < 2)
            continue;
        HelixTool_Make(input.RefPts(0), input.RefPts(1));
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    // Control may still be held when the tool ends; without this reset the next helix could start
    // out left-handed.
    gSplines.helix.rightHanded = 1;
    EntryBar_SetHandler(nullptr, 1);
}

// ---- state ----------------------------------------------------------------------------------------

HelixValues& HelixTool_Values() { return gSplines.helix; }

// Stored values are in inches, so the metric defaults are converted: 10 mm becomes about 0.394.
// For any other unit the current values stay, which after a reset are 0.1, 0.25 and 1.0.
void HelixTool_SetUnitDefaults() {
    HelixValues& h = gSplines.helix;
    const int16_t unit = GetCurrentUnit();
    if (unit == kUnitMillimeters) {
        h.pitch = UnitsToInches(2.0, unit);
        h.diameter = UnitsToInches(10.0, unit);
        h.length = UnitsToInches(20.0, unit);
    } else if (unit == kUnitCentimeters) {
        h.pitch = UnitsToInches(0.2, unit);
        h.diameter = UnitsToInches(1.0, unit);
        h.length = UnitsToInches(2.0, unit);
    }
}

BSplClass* SplineTool_CurrentSpline() { return gSplines.current; }
bool SplineTool_TypedPointMode() { return gSplines.typedMode; }
// Puts the helix values back to their defaults as well. The current curve is only forgotten, not
// deleted, since the document may hold it.
void CrvTool_ResetSplineTools() { gSplines = SplineTools(); }
