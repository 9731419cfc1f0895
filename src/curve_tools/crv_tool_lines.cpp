// The line tools: drawing, typed fields, tangent and perpendicular ends, Control variants.
#include "curve_tools/crv_tool_lines.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "curve_tools/crv_tool_families.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint32_t kPromptSingle = 311;
constexpr uint32_t kPromptMidPoint = 5726;
constexpr uint32_t kPromptChainFirst = 312;
constexpr uint32_t kPromptChainNext = 313;
constexpr uint32_t kBandSingle = 309;
constexpr uint32_t kBandConnected = 310;
constexpr uint32_t kBandMidPoint = 5727;
constexpr uint32_t kHintRepeat = 304;
constexpr uint32_t kHintArcs = 310;
constexpr uint32_t kUndoLine = 307;
constexpr uint32_t kUndoOther = 308;
constexpr uint32_t kUndoChanged = 305;
constexpr uint32_t kUndoTyped = 306;
constexpr uint32_t kUndoRepeat = 302;
constexpr uint32_t kDiameterLabel = 137;

// Labels, kinds and LineTools::record share one index: 0 to 2 hold the start point, 3 to 5 the
// offsets from start to end, 6 the length and 7 the angle. A change of order has to be made in all
// three and in the handler's switch.
constexpr uint32_t kLabels[kLineFields] = {134, 135, 136, 150, 151, 152, 303, 154};
constexpr uint8_t kKinds[kLineFields] = {5, 6, 7, 8, 9, 10, 11, 4};
constexpr int kLength = 6;
constexpr int kAngle = 7;

// State shared by the tool loops, the rubber bands, the Control hooks and the entry bar handlers,
// which reach one another through it rather than through arguments.
struct LineTools {
    double record[kLineFields] = {};
    // Owned by the document's entity list, not by this struct. The user can delete it between two
    // steps, so it is tested with CrvTool_IsLive before a copy, a chain segment or a typed change
    // relies on it.
    EntData* lastLine = nullptr;
    InputEvent* chain = nullptr;     // Connected Line's chain while it is collected
    // Owned here until its point is placed; from then on the document owns it and this pointer
    // must be null, or the clean-up after the chain would delete a document entity.
    EntData* segment = nullptr;      // the chain's preview segment
    bool segmentShown = false;
    bool bandShown = false;          // the rubber band of the line being drawn is on screen
    // Above 0 the next chain segment is an arc, otherwise a line. The start value -2 differs from
    // every press time and from the release value -1.
    int32_t ctrlState = -2;          // Connected Line: the last Control press seen
    int32_t lastCtrlSeen = 0;        // Single Line: the last Control press seen
    bool repeatEnd = false;
    double arcRadius = 1.0;
    double parallelOffset = 1.0;
    bool firstRunDone = false;
    CrvLineEnd ends[2];
};

LineTools gLines;

RGB8 CurrentPenColour() { return gEntityDefaults.pen.GetColor(); }

void GivePen(EntData* e) {
    if (!e)
        return;
    const RGB8 c = CurrentPenColour();
    e->SetPenRecord(&c);
}

// Falls back to world X and world Z when there is no work plane, so callers get a usable frame
// either way.
void WorkPlaneAxes(Pt3D* x, Pt3D* n) {
    *x = Pt3D(1, 0, 0);
    *n = Pt3D(0, 0, 1);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(x);
        gWorkPlane->GetNormal(n);
    }
}

// The angle is measured at the start point, from the work plane's X axis around its normal. A line
// of almost no length has no direction and gives 0.
double AngleInPlane(const Pt3D& start, const Pt3D& end) {
    Pt3D x, n;
    WorkPlaneAxes(&x, &n);
    const Pt3D p = start + x;
    if (Distance(start, end) < 1e-12)
        return 0.0;
    return AngleAroundAxis(&p, &start, &end, &n);
}

// The tolerance applies to each axis separately, so two points 0.9e-6 apart on all three axes
// still coincide.
bool Coincide(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

bool IsLine(const EntData* e) { return e && e->IsType(QEN_LINE); }
bool IsArc(const EntData* e) { return e && e->IsType(QEN_CIRCLE) && e->IsSubType(10); }

Pt3D ViewDirection() {
    Pt3D d = gCurrentView ? gCurrentView->viewNorm : Pt3D(0, 0, 1);
    if (d.Length() == 0.0)
        d = Pt3D(0, 0, 1);
    return d;
}

void ToScreen(const Pt3D& p, int16_t* x, int16_t* y) {
    *x = *y = 0;
    if (gCurrentView)
        gCurrentView->WorldToScreen(p.x, p.y, p.z, x, y);
}

int Aperture() { return PREFS_DraftAsstSettings().aperture; }

// Tests a square around the pixel, not a circle: with an aperture of 5, an offset of (5, 5) passes
// and (6, 0) fails.
bool WithinAperture(const Pt3D& p, int16_t sx, int16_t sy) {
    int16_t x = 0, y = 0;
    ToScreen(p, &x, &y);
    return std::abs(x - sx) <= Aperture() && std::abs(y - sy) <= Aperture();
}

// The plane of a curve used to project a free end: its own plane, or the work plane.
void CurvePlane(EntData* curve, const Pt3D& fallback, Pt3D* n, Pt3D* origin) {
    *origin = fallback;
    *n = Pt3D(0, 0, 1);
    // The values set just before, world Z through the fallback point, stay in force if this call
    // writes nothing.
    GetCurvePlane(curve, n, origin);
}

// Slides the point along the viewing direction onto the plane. It comes back unchanged when the
// normal is zero or the plane is seen edge-on, because then there is no usable intersection.
Pt3D ProjectAlongView(const Pt3D& p, const Pt3D& n, const Pt3D& origin) {
    if (n.Length() == 0.0)
        return p;
    const Pt3D d = ViewDirection();
    if (std::fabs(d.Dot(n)) < 1e-9)
        return p;
    Pt3D out = p;
    LinePlaneIntersection(&out, &p, &d, &n, &origin);
    return out;
}

// Moves `end` onto its curve from the point `from`: the tangent point nearest to where it is,
// or the foot of the perpendicular (clamped to the curve's ends). False when there is none.
bool SolveEnd(CrvLineEnd& end, const Pt3D& from) {
    auto* curve = dynamic_cast<CurveClass*>(end.curve);
    if (!curve)
        return false;
    // Several tangent points can exist, and taking the one nearest to the present position keeps
    // the line on the side of the curve the user picked. The loop also stops at 8, the size of the
    // buffer.
    if (end.kind == kLineEndTangent) {
        Pt3D pts[8];
        int16_t count = 0;
        curve->TangentPointsFrom(from, pts, &count, 8);
        if (count <= 0)
            return false;
        int best = 0;
        for (int i = 1; i < count && i < 8; ++i)
            if (Distance(pts[i], end.pos) < Distance(pts[best], end.pos))
                best = i;
        end.pos = pts[best];
        return true;
    }
    if (end.kind == kLineEndPerpendicular) {
        Pt3D foot, tan;
        double t = 0.0;
        // The curve runs from parameter 0 to 1. A foot found at 1.3 lies beyond the end, so the
        // point at 1.0 replaces it; below 0 the start point does.
        curve->ClosestPoint(0, from, &foot, &tan, &t);
        if (t < 0.0)
            curve->Evaluate(0, 0.0, &foot, nullptr);
        else if (t > 1.0)
            curve->Evaluate(0, 1.0, &foot, nullptr);
        end.pos = foot;
        return true;
    }
    return false;
}

void MakeFree(CrvLineEnd ends[2]) {
    ends[0].kind = kLineEndFree;
    ends[1].kind = kLineEndFree;
}

// Solves the constrained end `c` against the free end. With the start constrained, the cursor
// point is first brought into the curve's plane and, on success, stays there. The work is done on
// a copy, so a failure, or a solution farther than the aperture from the end's own pixel, leaves
// both positions alone and frees both ends. A freed start makes CrvTool_SolveTangentLine return at
// once, so the constraint does not come back while the same line is being drawn.
void SolveOne(CrvLineEnd ends[2], int c) {
    const int f = 1 - c;
    CrvLineEnd& con = ends[c];
    Pt3D from = ends[f].pos;
    if (c == 0) {
        Pt3D n, o;
        CurvePlane(con.curve, con.pos, &n, &o);
        from = ProjectAlongView(from, n, o);
    }
    CrvLineEnd solved = con;
    if (!SolveEnd(solved, from) || !WithinAperture(solved.pos, con.sx, con.sy)) {
        MakeFree(ends);
        return;
    }
    con.pos = solved.pos;
    if (c == 0)
        ends[f].pos = from;
}

// Each end depends on the other, so the two are solved in turn: the cursor end from the start,
// then the start from the new cursor end, for at most ten passes. Running out of passes still
// counts as a result; only a missing solution or a cursor end outside the aperture rejects it.
void SolveTwo(CrvLineEnd ends[2]) {
    const CrvLineEnd saved[2] = {ends[0], ends[1]};
    {
        Pt3D n, o;
        CurvePlane(ends[1].curve, ends[1].pos, &n, &o);
        ends[1].pos = ProjectAlongView(ends[1].pos, n, o);
    }
    bool result = true;
    for (int pass = 0; pass < 10; ++pass) {
        const Pt3D before1 = ends[1].pos;
        if (!SolveEnd(ends[1], ends[0].pos)) {
            result = false;
            break;
        }
        // Squared distances are summed, so the limit of 1e-6 below corresponds to a movement of
        // about 0.001 units in one pass.
        double moved = LengthSq(ends[1].pos - before1);
        const Pt3D before0 = ends[0].pos;
        if (!SolveEnd(ends[0], ends[1].pos)) {
            result = false;
            break;
        }
        moved += LengthSq(ends[0].pos - before0);
        if (moved < 1e-6)
            break;
    }
    if (result && WithinAperture(ends[1].pos, saved[1].sx, saved[1].sy))
        return;
    // The passes have moved both ends, so both go back to their saved state before the cursor end
    // is freed and the start is solved alone.
    ends[0] = saved[0];
    ends[1] = saved[1];
    ends[1].kind = kLineEndFree;
    ends[1].curve = nullptr;
    if (ends[0].kind == kLineEndTangent || ends[0].kind == kLineEndPerpendicular)
        SolveOne(ends, 0);
}

// Switched off while a tangent or perpendicular end is being solved, and on again by the rubber
// band at code 3. Leaving out the second call would keep both snaps off for the following lines.
void SetInferenceSnaps(int16_t on) {
    DraftAsst::SetSnapEnabled(SNAP_INFERENCE, on, 0);
    DraftAsst::SetSnapEnabled(SNAP_TANGENT, on, 0);
}

// In mode 3 `start` is the middle of the line, and the far end is mirrored through it. Start (2,
// 0, 0) and end (5, 0, 0) give the points (-1, 0, 0), (5, 0, 0) and (2, 0, 0), with the middle
// stored last.
void AssignLine(EntData* line, const Pt3D& start, const Pt3D& end, int16_t mode) {
    if (mode == 3) {
        line->SetSubType(LINE_MIDPOINT);
        const Pt3D pts[3] = {start * 2.0 - end, end, start};
        line->AssignPts(pts, 3);
    } else {
        const Pt3D pts[2] = {start, end};
        line->AssignPts(pts, 2);
    }
}

// Draw(-2) is the counterpart of the Draw(2) that shows a band. The flag keeps the two in step, so
// a band that is not on screen is not erased.
void EraseBand(EntData* e, bool* shown) {
    if (e && *shown)
        e->Draw(-2);
    *shown = false;
}

// For entities that have not joined the document. The active window is selected first so the
// erasing goes there, and the caller's pointer is dangling afterwards.
void DiscardEntity(EntData* e, bool* shown) {
    if (!e)
        return;
    if (gAppContext)
        SelectDrawWindow(gAppContext->activeWindow, 0);
    EraseBand(e, shown);
    delete e;
}

void ShowFields(int count, const uint32_t* labels, const double* values, const uint8_t* kinds) {
    CrvToolLabels l;
    l.Set(count, labels);
    EntryBar_SetFields(count, l.ptr, values, kinds);
}

// The field holds a diameter while the state holds a radius, so a radius of 1.0 shows as 2.0. With
// null, or an entity that is no circle, the remembered radius is shown.
void ShowArcField(EntData* arc) {
    const auto* c = dynamic_cast<CircleClass*>(arc);
    const double value = 2.0 * (c ? c->GetRadius() : gLines.arcRadius);
    const uint8_t kind = kEntryLength;
    ShowFields(1, &kDiameterLabel, &value, &kind);
    EntryBar_SetFocus(0);
}

// The end of the chain's last entity: point 1 of a line, point 2 of an arc.
Pt3D LastEnd(EntData* last) {
    Pt3D p;
    if (IsArc(last))
        last->GetPts(&p, 2);
    else if (last)
        last->GetPts(&p, std::max<int32_t>(last->GetNumPts() - 1, 0));
    return p;
}

void RunDrawingTool(int16_t mode);
void RepeatLastLine();

// The keyboard focus stays in the value-entry bar while a chain is drawn: Enter there with
// nothing typed ends the chain, as Enter in the drawing window does.
bool EndsChain(int16_t quiet) {
    // True tells the calling handler to stop, since the Enter was meant for the chain and not for
    // a value. Quiet calls don't end a chain.
    if (quiet || !gLines.chain || EntryBar_Typed())
        return false;
    EVT_RequestEnter();
    return true;
}

// Takes the place of the tool's own hook while copies are being placed. Any time that is not above
// 0 counts as released, which ends the repeat loop.
int16_t RepeatCtrlHook(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    if (t <= 0) {
        MsgLine_Show(5, 0, "");
        gLines.repeatEnd = true;
        EVT_RequestEnter();  // the wait for the next click ends
    } else {
        gLines.repeatEnd = false;
    }
    return 1;
}

// Copies of the last line moved to each click while Control is held.
void RepeatLastLine() {
    if (gAppContext)
        gAppContext->SetCallback2(RepeatCtrlHook);
    gLines.repeatEnd = false;
    while (!gBreakFlag && !gLines.repeatEnd) {
        int32_t count = 1;
        Pt3D pts[2];
        int16_t button = 0;
        EVT_GetPoints(&count, pts, 1, &button, 0, nullptr);
        // The Enter requested on release also ends the wait, so repeatEnd is checked again here;
        // otherwise letting go of Control could place one more copy.
        const bool click = count == 1 && !gLines.repeatEnd;
        if (click && !gBreakFlag && CrvTool_IsLive(gLines.lastLine) &&
            gLines.lastLine->HasPts()) {
            Pt3D p0;
            gLines.lastLine->GetPts(&p0, 0);
            Pt3D at = pts[0];
            DraftAsst::GetCursorPoint(&at);
            // Moves the line so that its point 0 lands on the click. With point 0 at (1, 1, 0) and
            // a click at (4, 3, 0) the shift is (3, 2, 0).
            Matrix3D m;
            m.Identity();
            m.Translate(at.x - p0.x, at.y - p0.y, at.z - p0.z);
            EntData* copy = gLines.lastLine->CloneTransformed(&m);
            if (copy) {
                copy->Header.lineStyle.SetScale(gEntityDefaults.pen.GetScale());
                if (DocLayers())
                    copy->SetLayer(static_cast<int16_t>(DocLayers()->GetCurrentLayer()), copy);
                DocEntities()->Add(copy);
                copy->Changed();
                CrvTool_DrawUnderFeedback(copy);
                if (IsLine(copy))
                    CrvTool_ShowLineFields(copy);
                EntryBar_SetEntity(copy);
                CrvTool_OpenUndo(kUndoRepeat);
                copy->UndoAction(3, 0);
                CrvTool_CloseUndo();
                // The next copy is taken from this one, so a value typed for the newest copy
                // carries over to those that follow.
                gLines.lastLine = copy;
            }
        }
        while (!gBreakFlag && Win_PeekAndDispatch() != 0) {
        }
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// One pass draws one line. The rubber band creates the line and leaves it in the input's userData;
// this loop takes it over and either hands it to CrvTool_FinishLine or deletes it.
void RunDrawingTool(int16_t mode) {
    CrvTool_ResetLineFields();
    gLines.lastLine = nullptr;
    gLines.chain = nullptr;
    gLines.lastCtrlSeen = 0;
    while (!gBreakFlag) {
        EntryBar_SetFocus(CrvTool_EntryEntity() ? kLength : 0);
        // Installed again on every pass, because the rubber band removes it as soon as a line has
        // been started.
        if (gAppContext)
            gAppContext->SetCallback2(CrvTool_LineCtrlHook);
        CrvTool_Show(1, mode == 3 ? kPromptMidPoint : kPromptSingle);
        InputEvent input(2, 2);
        input.feedback = CrvTool_LineRubberBand;
        input.userValue = mode;
        gLines.bandShown = false;
        input.Collect(1);
        // Taking the pointer out and clearing userData makes this loop the one owner, so every
        // path below has to finish or discard the line.
        auto* line = static_cast<EntData*>(input.userData);
        input.userData = nullptr;
        if (gBreakFlag) {
            DiscardEntity(line, &gLines.bandShown);
            break;
        }
        if (!line)
            continue;
        GivePen(line);
        Pt3D a, b;
        if (input.count > 1 && line->HasPts()) {
            line->GetPts(&a, 0);
            line->GetPts(&b, 1);
        }
        // A second click on the first point gives a line without length, which is dropped instead
        // of being added to the document.
        if (input.count > 1 && line->HasPts() && !Coincide(a, b))
            CrvTool_FinishLine(line, &input);
        else
            DiscardEntity(line, &gLines.bandShown);
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    EntryBar_SetHandler(nullptr, 1);
    gLines.chain = nullptr;
    gLines.lastLine = nullptr;
}

// Makes the chain's segment the right kind (an arc while Control is held) and puts it between
// start and end; the segment is none when an arc cannot be made there.
void BuildChainSegment(const Pt3D& start, const Pt3D& end) {
    const bool arc = gLines.ctrlState > 0;
    EntData* seg = gLines.segment;
    // The preview is reused from one move to the next and replaced only when Control changed its
    // kind. The caller has already erased it, so it can be deleted without leaving its picture
    // behind.
    if (seg && (arc != IsArc(seg))) {
        delete seg;
        seg = nullptr;
    }
    if (!seg) {
        if (arc) {
            auto* c = new CircleClass();
            c->SetSubType(10);
            seg = c;
        } else {
            seg = new LineClass();
        }
        GivePen(seg);
    }
    gLines.segment = seg;
    if (!arc) {
        const Pt3D pts[2] = {start, end};
        seg->AssignPts(pts, 2);
        seg->Changed();
        return;
    }
    // An arc leaves the last entity smoothly, so it needs the tangent at that entity's end,
    // parameter 1.0. Without one there is no preview, and callers must expect a null segment.
    Pt3D p, t;
    auto* last = dynamic_cast<CurveClass*>(gLines.lastLine);
    if (!last || !last->Evaluate(0, 1.0, &p, &t) || t.Length() == 0.0) {
        delete seg;
        gLines.segment = nullptr;
        return;
    }
    t.Normalize();
    // The tangent and the chord span the arc's plane. Tangent (1, 0, 0) with chord (3, 2, 0) gives
    // the normal (0, 0, 2); with chord (3, 0, 0) the end lies straight ahead, the normal is zero
    // and no arc exists.
    const Pt3D n = t.Cross(end - start);
    auto* c = static_cast<CircleClass*>(seg);
    if (n.Length() <= 0.00001) {
        delete seg;
        gLines.segment = nullptr;
        return;
    }
    c->SetFrame(n);
    // The middle point is one unit along the tangent from the start. It gives the arc its starting
    // direction and need not lie on the arc.
    const Pt3D pts[3] = {start, start + t, end};
    c->AssignPts(pts, 3);
    if (!c->Changed() || c->GetRadius() <= 0.0) {
        delete seg;
        gLines.segment = nullptr;
    }
}

}  // namespace

// ---- record and first run -------------------------------------------------------------------

void CrvTool_ResetLineRecord() {
    // Offset 4 and the length get the same default so that they agree: in an inch document the
    // record describes a line of 1 inch along Y.
    for (double& v : gLines.record)
        v = 0.0;
    gLines.record[4] = CrvTool_DefaultUnitLength();
    gLines.record[kLength] = CrvTool_DefaultUnitLength();
}

double* CrvTool_LineRecord() { return gLines.record; }

// Sets the offset once, from the units of the document current at that moment. Later runs keep the
// value the user has chosen, until CrvTool_ResetLineTools clears the flag.
void CrvTool_LinesFirstRun() {
    if (gLines.firstRunDone)
        return;
    gLines.firstRunDone = true;
    gLines.parallelOffset = CrvTool_DefaultUnitLength();
}

double CrvTool_ParallelOffset() { return gLines.parallelOffset; }
void CrvTool_SetParallelOffset(double offset) { gLines.parallelOffset = offset; }

// ---- the tools ------------------------------------------------------------------------------

void CrvTool_SingleLine() { RunDrawingTool(1); }
void CrvTool_MidPointLines() { RunDrawingTool(3); }

// Works in two stages: the first segment is drawn like a single line, then a second input collects
// the rest of the chain, with each further segment starting at the end of the last entity. When
// the chain ends, the outer loop begins a new one.
void CrvTool_ConnectedLine() {
    CrvTool_ResetLineFields();
    gLines.ctrlState = -2;
    gLines.lastLine = nullptr;
    gLines.chain = nullptr;
    while (!gBreakFlag) {
        EntryBar_SetFocus(CrvTool_EntryEntity() ? kLength : 0);
        CrvTool_Show(1, kPromptChainFirst);
        InputEvent first(2, 2);
        first.feedback = CrvTool_LineRubberBand;
        first.userValue = 2;
        gLines.bandShown = false;
        first.Collect(1);
        auto* line = static_cast<EntData*>(first.userData);
        first.userData = nullptr;
        if (gBreakFlag) {
            DiscardEntity(line, &gLines.bandShown);
            break;
        }
        if (!line)
            continue;
        if (first.count < 2) {
            DiscardEntity(line, &gLines.bandShown);
            continue;
        }
        GivePen(line);
        CrvTool_FinishLine(line, &first);

        CrvTool_Show(1, kPromptChainNext);
        InputEvent chain(1, 100);
        chain.feedback = CrvTool_ConnectedRubberBand;
        chain.userValue = 2;
        // Each segment is drawn as its point is placed, so the inverted marks of the placed
        // points would leave holes in it when they are taken off at the end.
        chain.showMarks = 0;
        // The chain starts with the two ends of the finished line. The field handlers rely on this
        // when they rewrite the points at count - 2 and count - 1.
        chain.AddPoint();
        chain.AddPoint();
        line->GetPts(&chain.RefPts(0), 0);
        line->GetPts(&chain.RefPts(1), 1);
        // Points to a local object, so it must be cleared again before this pass of the loop ends;
        // the entry bar handlers would otherwise write into a dead input.
        gLines.chain = &chain;
        gLines.segment = nullptr;
        gLines.segmentShown = false;
        if (gAppContext)
            gAppContext->SetCallback2(CrvTool_ConnectedCtrlHook);
        DraftAsst::SetPreviousPoint(chain.RefPts(1), 1);
        EntryBar_SetActive(0);
        chain.Collect(2);
        EntryBar_SetActive(1);
        // The preview segment was never placed: it goes whatever ended the chain.
        if (gLines.segment) {
            DiscardEntity(gLines.segment, &gLines.segmentShown);
            gLines.segment = nullptr;
        }
        gLines.chain = nullptr;
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        // A chain can end while Control is still held. Clearing the state makes the next chain
        // start with lines, and the cursor set below replaces the one used for arcs.
        gLines.ctrlState = 0;
        CrvTool_ResetLineFields();
        EVT_SetToolCursor(38);
    }
    EntryBar_SetHandler(nullptr, 1);
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    gLines.lastLine = nullptr;
    gLines.chain = nullptr;
}

// ---- rubber bands ---------------------------------------------------------------------------

void CrvTool_LineRubberBand(InputEvent* input, Pt3D* cursorPoint, int16_t code) {
    if (!input || !cursorPoint)
        return;
    if (input->count == 0)
        return;
    const int16_t mode = static_cast<int16_t>(input->userValue);
    if (code == 0 || code == 1) {
        CrvTool_Show(1, mode == 3 ? kBandMidPoint : mode == 2 ? kBandConnected : kBandSingle);
        EntryBar_SetFocus(kLength);
    }
    if (code == 3)
        DraftAsst::SetPreviousPoint(input->RefPts(0), 1);
    Pt3D start = input->RefPts(0);
    Pt3D cursor = *cursorPoint;
    auto* line = static_cast<EntData*>(input->userData);
    bool nothingToErase = false;
    // The line is created on the first call that has a start point, and later calls only move it.
    // Both end records are reset with it, so no constraint carries over from the previous line.
    if (!line) {
        line = new LineClass();
        AssignLine(line, start, cursor, 1);
        GivePen(line);
        input->userData = line;
        gLines.ends[0] = CrvLineEnd();
        gLines.ends[1] = CrvLineEnd();
        // The start is where the press snapped.
        gLines.ends[0].pos = start;
        gLines.ends[0].sx = input->pressPixelX;
        gLines.ends[0].sy = input->pressPixelY;
        // Only a press that snapped onto a curve can later become a tangent or perpendicular
        // start.
        gLines.ends[0].kind = input->pressSnapKind == SNAP_ON_CURVE ? kLineEndOnCurve : -1;
        gLines.ends[0].curve =
            const_cast<EntData*>(static_cast<const EntData*>(input->pressTarget));
        nothingToErase = true;
    }
    // Once a line is under way, Control must not start the repeat loop in the middle of it. Mode 2
    // is left out because RunDrawingTool, which installs that hook, doesn't use this mode.
    if (gAppContext && mode != 2)
        gAppContext->SetCallback2(nullptr);
    // Two coinciding points give no drag direction to classify, so the ends are solved only when
    // they are apart.
    if ((code == 2 || code == 3) && Distance(start, cursor) > 1e-6) {
        gLines.ends[0].pos = start;
        gLines.ends[1].pos = cursor;
        ToScreen(cursor, &gLines.ends[1].sx, &gLines.ends[1].sy);
        const int16_t kind = DraftAsst::GetState();
        EntData* target = DraftAsst::GetHitTarget();
        CrvTool_SolveTangentLine(gLines.ends, kind, target);
        start = gLines.ends[0].pos;
        cursor = gLines.ends[1].pos;
        // Solving may have moved the start along its curve. It is written back so that the next
        // call and the finished line begin from the same point.
        input->RefPts(0) = start;
        if (input->count > 1)
            input->RefPts(1) = cursor;
    }
    if (code == 3)
        SetInferenceSnaps(1);
    // At code 20 the old band counts as already gone from the screen, so the flag is dropped
    // without a Draw(-2).
    if (!nothingToErase && code != 20)
        EraseBand(line, &gLines.bandShown);
    else if (code == 20)
        gLines.bandShown = false;
    AssignLine(line, start, cursor, mode);
    line->Changed();
    line->Draw(2);
    gLines.bandShown = true;
    CrvTool_ShowLineFields(line);
}

// Previews the next segment of the chain and, at code 1, makes it permanent. It needs a live last
// entity, because the segment starts at that entity's end and an arc also takes its direction from
// there.
void CrvTool_ConnectedRubberBand(InputEvent* input, Pt3D* cursorPoint, int16_t code) {
    if (!input || !cursorPoint || !CrvTool_IsLive(gLines.lastLine))
        return;
    if (code == 20)
        gLines.segmentShown = false;
    EraseBand(gLines.segment, &gLines.segmentShown);
    if (!gLines.segment)
        DraftAsst::SetTrail(input->points, input->count);
    const Pt3D start = LastEnd(gLines.lastLine);
    const Pt3D end = *cursorPoint;
    // With the cursor on the chain's end nothing is shown, but the segment object is kept for the
    // next move.
    if (Coincide(start, end))
        return;
    BuildChainSegment(start, end);
    EntData* seg = gLines.segment;
    if (!seg)
        return;
    if (code == 1) {
        // A placed point: the segment joins the document and the chain goes on from it.
        GivePen(seg);
        if (IsArc(gLines.lastLine)) {
            EntryBar_SetHandler(CrvTool_LineFieldsChanged, 1);
            EntryBar_SetFocus(kLength);
        }
        // Must come before CrvTool_FinishLine and before any further preview: the document takes
        // the entity over, and the next move has to build a new segment instead of changing the
        // placed one.
        gLines.segment = nullptr;
        gLines.segmentShown = false;
        CrvTool_FinishLine(seg, input);
        DraftAsst::SetPreviousPoint(end, 1);
        return;
    }
    seg->Draw(2);
    gLines.segmentShown = true;
}

// ---- finishing and fields -------------------------------------------------------------------

void CrvTool_FinishLine(EntData* entity, InputEvent* input) {
    // The entity stays with the caller when this test fails. Chain segments pass the count test
    // from the first one on, since the chain begins with two points.
    if (!entity || !input || input->count < 2 || !DocEntities())
        return;
    if (entity != gLines.segment)
        EraseBand(entity, &gLines.bandShown);
    DocEntities()->Add(entity);
    entity->Changed();
    CrvTool_DrawUnderFeedback(entity);
    if (IsLine(entity))
        CrvTool_ShowLineFields(entity);
    EntryBar_SetEntity(entity);
    CrvTool_OpenUndo(IsLine(entity) ? kUndoLine : kUndoOther);
    // Action 3 is used for entities just added to the document, action 6 for a change to an
    // existing one.
    entity->UndoAction(3, 0);
    CrvTool_CloseUndo();
    gLines.lastLine = entity;
}

// Refreshes the record from the line before showing it: from (1, 1, 0) to (4, 5, 0) the offsets
// are 3, 4, 0 and the length is 5. Without a line of at least two points the stored record is
// shown as it stands.
void CrvTool_ShowLineFields(EntData* line) {
    if (line && line->HasPts() && line->GetNumPts() >= 2) {
        Pt3D a, b;
        line->GetPts(&a, 0);
        line->GetPts(&b, 1);
        double* r = gLines.record;
        r[0] = a.x;
        r[1] = a.y;
        r[2] = a.z;
        r[3] = b.x - a.x;
        r[4] = b.y - a.y;
        r[5] = b.z - a.z;
        r[kLength] = Distance(a, b);
        r[kAngle] = AngleInPlane(a, b);
    }
    ShowFields(kLineFields, kLabels, gLines.record, kKinds);
}

// Does not clear any values: it puts the line labels and the stored record back into the bar and
// makes the line handler current, for instance after the arc field was shown.
void CrvTool_ResetLineFields() {
    ShowFields(kLineFields, kLabels, gLines.record, kKinds);
    EntryBar_SetHandler(CrvTool_LineFieldsChanged, 1);
}

// Turns typed values into a new line or a change of the current one. The index names the edited
// field and so decides which of the partly redundant values wins; the others are then computed
// again from the resulting points.
void CrvTool_LineFieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                               const uint8_t* /*kinds*/, int16_t index, int16_t quiet) {
    if (EndsChain(quiet))
        return;
    double* r = gLines.record;
    for (int i = 0; i < kLineFields; ++i)
        r[i] = CrvTool_ParseField(texts + i * kEntryBarTextSize);
    // Quiet calls stop here, after the record has taken the typed values. With all offsets and the
    // length at 0 there is no line to make.
    if ((r[3] == 0.0 && r[4] == 0.0 && r[5] == 0.0 && r[kLength] == 0.0) || quiet)
        return;
    EntData* target = CrvTool_EntryEntity();
    // When the bar still holds an older entity, the change goes to the line drawn last.
    if (target && CrvTool_IsLive(gLines.lastLine) && IsLine(gLines.lastLine) &&
        target != gLines.lastLine) {
        target->Draw(4);
        target = gLines.lastLine;
    }
    auto* line = dynamic_cast<LineClass*>(target);
    Pt3D start(r[0], r[1], r[2]);
    Pt3D end = start + Pt3D(r[3], r[4], r[5]);
    if (line) {
        // Drawn and given to undo while its points are still the old ones; both steps must stay
        // ahead of SetLength, SetOrientation and SetPts.
        line->Draw(4);
        CrvTool_OpenUndo(kUndoChanged);
        line->UndoAction(6, 0);
        CrvTool_CloseUndo();
    } else {
        line = new LineClass(start, end);
        GivePen(line);
        DocEntities()->Add(line);
        CrvTool_OpenUndo(kUndoTyped);
        line->UndoAction(3, 0);
        CrvTool_CloseUndo();
        gLines.lastLine = line;
    }
    Pt3D p0, p1;
    line->GetPts(&p0, 0);
    line->GetPts(&p1, 1);
    switch (index) {
    // A typed start coordinate moves only the start. For a line from (0, 0, 0) to (4, 0, 0),
    // typing 1 for X keeps the end at 4, and the length becomes 3.
    case 0:
    case 1:
    case 2: end = p1; break;
    // The direction comes from the old points. For (0, 0, 0) to (3, 4, 0) it is (0.6, 0.8, 0), so
    // a length of 10 with an unmoved start puts the end at (6, 8, 0). The start is read again
    // because SetLength may move it, and a mid-point line takes both ends from the entity.
    case kLength: {
        line->SetLength(r[kLength]);
        line->GetPts(&start, 0);
        Pt3D d = p1 - p0;
        d.Normalize();
        end = start + d * r[kLength];
        if (line->IsSubType(LINE_MIDPOINT))
            line->GetPts(&end, 1);
        break;
    }
    case kAngle:
        if (line->IsSubType(LINE_MIDPOINT)) {
            line->SetOrientation(r[kAngle]);
            line->GetPts(&start, 0);
            line->GetPts(&end, 1);
        } else {
            // The end is swung around the start within the work plane's directions. On the default
            // axes, length 2 and angle 90 give an end 2 units along Y. Any part of the line that
            // rose out of the plane is lost. A length of 0 is replaced by the one the offsets
            // describe.
            Pt3D x, n;
            WorkPlaneAxes(&x, &n);
            double len = r[kLength];
            if (len == 0.0)
                len = Distance(start, end);
            const Pt3D y = n.Cross(x);
            const double a = r[kAngle] * M_PI / 180.0;
            end = start + (x * std::cos(a) + y * std::sin(a)) * len;
        }
        break;
    default: break;
    }
    line->SetPts(0, start);
    line->SetPts(1, end);
    // The third point of a mid-point line has to stay halfway between the two ends that were just
    // written.
    if (line->IsSubType(LINE_MIDPOINT) && line->GetNumPts() >= 3)
        line->SetPts(2, (start + end) * 0.5);
    line->Changed();
    line->Draw(1);
    // All eight values are derived again from the final points, so the fields agree with each
    // other whichever one was typed.
    r[0] = start.x;
    r[1] = start.y;
    r[2] = start.z;
    r[3] = end.x - start.x;
    r[4] = end.y - start.y;
    r[5] = end.z - start.z;
    r[kLength] = Distance(start, end);
    r[kAngle] = AngleInPlane(start, end);
    ShowFields(kLineFields, kLabels, r, kKinds);
    EntryBar_SetEntity(line);
    // A chain being drawn goes on from the typed line.
    if (gLines.chain && gLines.chain->count >= 2) {
        // The last two chain points are the ends of the segment just edited. Without this the
        // trail would keep showing the old position.
        gLines.chain->RefPts(gLines.chain->count - 2) = start;
        gLines.chain->RefPts(gLines.chain->count - 1) = end;
        DraftAsst::SetTrail(gLines.chain->points, gLines.chain->count);
        // The preview still starts at the old end. It is erased and shrunk to no length at the new
        // end until the next cursor move builds it again.
        if (gLines.segment) {
            EraseBand(gLines.segment, &gLines.segmentShown);
            const Pt3D pts[2] = {end, end};
            gLines.segment->AssignPts(pts, 2);
        }
    }
}

void CrvTool_ArcFieldChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                             const uint8_t* /*kinds*/, int16_t /*index*/, int16_t quiet) {
    if (EndsChain(quiet))
        return;
    const double value = CrvTool_ParseField(texts);
    // An empty or unreadable field parses as 0 and is ignored here, so the remembered radius is
    // not lost.
    if (std::fabs(value) < 1e-6)
        return;
    // The typed value is a diameter. It is remembered even on a quiet call, or when the entry bar
    // holds no arc to change.
    gLines.arcRadius = value / 2.0;
    if (quiet)
        return;
    auto* arc = dynamic_cast<CircleClass*>(CrvTool_EntryEntity());
    if (!arc || !arc->IsSubType(10) || arc->GetNumPts() < 3)
        return;
    arc->Draw(4);
    Pt3D p0;
    arc->GetPts(&p0, 0);
    arc->SetRadius(gLines.arcRadius);
    Pt3D q0;
    arc->GetPts(&q0, 0);
    // Changing the radius can move the arc's start away from the entity it joins. Shifting all
    // three points by the difference puts it back: a start moved from (1, 0, 0) to (-1, 0, 0)
    // gives a shift of (2, 0, 0).
    const Pt3D shift = p0 - q0;
    for (int i = 0; i < 3; ++i) {
        Pt3D p;
        arc->GetPts(&p, i);
        arc->SetPts(i, p + shift);
    }
    arc->Changed();
    arc->Draw(1);
    ShowArcField(arc);
    if (gLines.chain && gLines.chain->count >= 2) {
        // Point 0 of the arc is its start and point 2 its end, so the chain takes these two and
        // leaves out point 1.
        arc->GetPts(&gLines.chain->RefPts(gLines.chain->count - 2), 0);
        arc->GetPts(&gLines.chain->RefPts(gLines.chain->count - 1), 2);
        DraftAsst::SetTrail(gLines.chain->points, gLines.chain->count);
    }
}

// ---- Control --------------------------------------------------------------------------------

int16_t CrvTool_LineCtrlHook(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    if (t == -1) {
        MsgLine_Show(5, 0, "");
    } else if (t > 0 && t != gLines.lastCtrlSeen) {
        // Remembered before the repeat loop runs, so that the same press, still held or reported
        // again, does not start a second loop.
        gLines.lastCtrlSeen = t;
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        CrvTool_Show(4, kHintRepeat);
        RepeatLastLine();
        // RepeatLastLine leaves the callback empty when it returns, so this hook has to be put
        // back to catch the next press.
        if (gAppContext)
            gAppContext->SetCallback2(CrvTool_LineCtrlHook);
    }
    return 1;
}

// Switches a running chain between lines and arcs. It changes just the state, the fields and the
// cursor; the preview changes kind at the next rubber band call, when BuildChainSegment compares
// the state with the segment it has.
int16_t CrvTool_ConnectedCtrlHook(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    if (t == -1) {
        MsgLine_Show(5, 0, "");
        gLines.ctrlState = 0;
        // After a release the bar follows the last placed entity: an arc can still be given
        // another diameter, while a line gets the full set of line fields.
        if (IsArc(gLines.lastLine)) {
            ShowArcField(gLines.lastLine);
            EntryBar_SetHandler(CrvTool_ArcFieldChanged, 1);
        } else {
            CrvTool_ResetLineFields();
            EntryBar_SetFocus(kLength);
        }
        EVT_SetToolCursor(38);
    } else if (t > 0 && t != gLines.ctrlState) {
        CrvTool_Show(4, kHintArcs);
        gLines.ctrlState = t;
        // No arc exists yet at this moment, so the field shows the remembered radius as a
        // diameter.
        ShowArcField(nullptr);
        EntryBar_SetHandler(CrvTool_ArcFieldChanged, 1);
        EVT_SetToolCursor(50);
    }
    return 1;
}

// ---- tangent and perpendicular ends ---------------------------------------------------------

int16_t CrvTool_ClassifyByDragDirection(const CrvLineEnd& end, const Pt3D& other) {
    auto* curve = dynamic_cast<CurveClass*>(end.curve);
    if (!curve)
        return kLineEndFree;
    Pt3D n, origin = end.pos;
    const bool line = IsLine(end.curve);
    if (line) {
        Pt3D a, b;
        end.curve->GetPts(&a, 0);
        end.curve->GetPts(&b, 1);
        // A straight line has no plane of its own, so the one through the line and the other point
        // is used. That point already lies in it, and when it is on the line itself the normal is
        // zero and the projection returns it unchanged.
        n = (other - a).Cross(b - a);
        origin = a;
    } else {
        CurvePlane(end.curve, end.pos, &n, &origin);
    }
    const Pt3D projected = ProjectAlongView(other, n, origin);
    Pt3D nearest, tan;
    double t = 0.0;
    curve->ClosestPoint(0, end.pos, &nearest, &tan, &t);
    Pt3D d = projected - end.pos;
    // Without a drag direction or a tangent no angle can be measured, so a line end is left free
    // and any other curve gets a perpendicular.
    if (!d.Normalize() || !tan.Normalize())
        return line ? kLineEndFree : kLineEndPerpendicular;
    // 0.707 is about the cosine of 45 degrees. A drag 30 degrees off the tangent gives 0.866 and
    // selects tangent; one at 60 degrees gives 0.5 and selects perpendicular. Dragging along a
    // straight line leaves the end free, since a tangent there would just follow that line.
    if (std::fabs(d.Dot(tan)) >= 0.707)
        return line ? kLineEndFree : kLineEndTangent;
    return kLineEndPerpendicular;
}

// Decides for each end whether it is tangent, perpendicular or free, then moves the constrained
// ends. It acts only when the line started on a curve; a line from a free start to a curve is left
// as the cursor has it.
void CrvTool_SolveTangentLine(CrvLineEnd ends[2], int16_t cursorKind, EntData* cursorCurve) {
    CrvLineEnd& s = ends[0];
    CrvLineEnd& c = ends[1];
    const bool startOnCurve = s.kind == kLineEndOnCurve || s.kind == kLineEndTangent ||
                              s.kind == kLineEndPerpendicular;
    if (!startOnCurve)
        return;
    // The start.
    if (s.kind == kLineEndOnCurve) {
        if (!s.curve || s.curve->GetCategory() != ENT_CATEGORY_CURVE) {
            s.kind = kLineEndFree;
        } else if (std::abs(c.sx - s.sx) + std::abs(c.sy - s.sy) >= 9) {
            // Reached once the cursor is at least 9 pixels away, counted as horizontal plus
            // vertical distance: (5, 3) is too close, (5, 4) is enough. The kind then no longer
            // reads as on-curve, so the choice is made once per line and does not flip as the drag
            // goes on.
            s.kind = CrvTool_ClassifyByDragDirection(s, c.pos);
        }
    }
    // The cursor end.
    if (cursorKind == SNAP_ON_CURVE && cursorCurve && cursorCurve != s.curve &&
        cursorCurve->GetCategory() == ENT_CATEGORY_CURVE) {
        c.curve = cursorCurve;
        // Unlike the start, the cursor end is classified anew on each call, because the curve
        // under the cursor can change with every move. The start's own curve is not accepted as
        // its target.
        c.kind = CrvTool_ClassifyByDragDirection(c, s.pos);
    } else {
        c.kind = kLineEndFree;
        c.curve = nullptr;
    }
    const bool sCon = s.kind == kLineEndTangent || s.kind == kLineEndPerpendicular;
    const bool cCon = c.kind == kLineEndTangent || c.kind == kLineEndPerpendicular;
    if (sCon && cCon) {
        // The snaps go off before the solving, so that from now on they don't compete with the
        // constraint for the cursor position.
        SetInferenceSnaps(0);
        SolveTwo(ends);
    } else if (sCon) {
        SetInferenceSnaps(0);
        SolveOne(ends, 0);
    } else if (cCon) {
        SetInferenceSnaps(0);
        SolveOne(ends, 1);
    }
}

// ---- re-opening -----------------------------------------------------------------------------

void CrvTool_EditLine(EntData* line) {
    // Cleared so that a typed value changes the line being edited; the field handler would
    // otherwise prefer a live last line over the entry bar's entity.
    gLines.lastLine = nullptr;
    CrvTool_ShowLineFields(line);
    EntryBar_SetHandler(CrvTool_LineFieldsChanged, 1);
    EntryBar_SetFocus(kLength);
    EntryBar_SetEntity(line);
}

// ---- state ----------------------------------------------------------------------------------

CrvLineEnd* CrvTool_LineEnds() { return gLines.ends; }
EntData* CrvTool_LastLine() { return gLines.lastLine; }
double CrvTool_ArcRadius() { return gLines.arcRadius; }

void CrvTool_ResetLineTools() {
    // The preview belongs to this state and would leak if the struct were overwritten first. The
    // last line is not deleted, because the document owns it.
    delete gLines.segment;
    gLines = LineTools();
    CrvTool_ResetLineRecord();
}
