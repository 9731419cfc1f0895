// The circle and arc tools: drawing, typed fields, copies, tangent snapping, re-opening, and the
// circle of a given diameter touching two picked curves.
#include "curve_tools/crv_tool_circles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/document_units.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "curves/circles/circle_curve_intersect.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "workplane/cp_class.h"

namespace {

// Draws circles and arcs from clicks or typed values, and finds circles of a given diameter that
// touch two curves. RunTool drives the click tools: a rubber band function builds the circle in
// the input's userData as points arrive, and RunTool then takes it over and commits or deletes it.
// Typed values go through the bar handlers, which change the entry bar's circle or commit a new
// one. Control hooks place copies, switch tangent snapping or step through candidates. All of them
// meet in gCircles, so a hook or handler can act while a tool loop is waiting.
constexpr uint32_t kUndoCircle = 147;

// State shared by the loops, bands, bar handlers and Control hooks, which call one another only
// through the input system.
struct CircleTools {
    // Half of the diameter typed last, with its sign kept. Code that builds a circle from it by
    // centre or by tangency takes the absolute value first.
    double radius = 1.0;
    // The diameter the centre bar showed last, so that the first click can put a new centre in the
    // bar without losing the diameter.
    double shownDiameter = 1.0;
    // The Control press each hook handled last: 0 for starting copies, 1 for the copying loop, 2
    // for tangent snapping. Comparing with it makes one press act once, however often the hook is
    // called.
    int32_t ctrlTick[3] = {-2, -2, -2};
    int16_t copyMode = 0;
    // The centre tool's input while its clicks are being collected, otherwise null. It points to a
    // local of RunTool, so it must be cleared before that local goes.
    InputEvent* running = nullptr;
    // The circle that Control copies. It is not owned here, and PlaceCopies tests that it is still
    // live before using it.
    EntData* lastCircle = nullptr;
    bool copiesDone = false;
    bool tangentSnapping = false;
    // The curves hit by the clicks, indexed by click, so that a slot matches the point of the same
    // number. The tangent circle tool keeps its two picked curves in the first two slots.
    EntData* tangentCurves[3] = {nullptr, nullptr, nullptr};
    int16_t circleMode = 0;
    int32_t pointsTaken = 0;
    // Tells whether the band is on screen now. EraseBand and DrawBand keep it in step, so a band
    // is erased only when it was really drawn.
    bool bandShown = false;
    bool planeChosen = false;   // the arc by centre keeps the plane it chose first
    EntData* planeOwner = nullptr;
    // The tangent circle tool's offer: only the one on show (1-based) is in the document.
    CircleClass* candidates[kTangentCandidates] = {};
    int32_t candidateCount = 0;
    int32_t shownCandidate = 0;
};

CircleTools gCircles;

void GivePen(EntData* e) {
    if (!e)
        return;
    const RGB8 c = gEntityDefaults.pen.GetColor();
    e->SetPenRecord(&c);
}

Pt3D WorkNormal() {
    Pt3D n(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&n);
    return n;
}

Pt3D WorkXAxis() {
    Pt3D x(1, 0, 0);
    if (gWorkPlane)
        gWorkPlane->GetXAxis(&x);
    return x;
}

Pt3D WorkOrigin() {
    Pt3D o;
    if (gWorkPlane)
        gWorkPlane->GetOrigin(&o);
    return o;
}

// Compares axis by axis, so the tolerance describes a cube around the point and not a sphere.
bool Same(const Pt3D& a, const Pt3D& b, double tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// p turned by `degrees` about the axis through c along unit n.
Pt3D Turn(const Pt3D& p, const Pt3D& c, Pt3D n, double degrees) {
    n.Normalize();
    const double a = degrees * M_PI / 180.0;
    const Pt3D v = p - c;
    // The rotation formula for an axis through c, with n normalized in a local copy. Turning
    // (1,0,0) by 90 degrees about z through the origin leaves only the cross product term and
    // gives (0,1,0).
    const Pt3D r = v * std::cos(a) + n.Cross(v) * std::sin(a) + n * (n.Dot(v) * (1.0 - std::cos(a)));
    return c + r;
}

CircleClass* AsCircle(EntData* e) { return e && e->IsType(QEN_CIRCLE) ? dynamic_cast<CircleClass*>(e) : nullptr; }

// The texts lie one after another in fixed slots of kEntryBarTextSize characters, so field i
// starts at i times that size.
double Parse(const char* texts, int i) { return CrvTool_ParseField(texts + i * kEntryBarTextSize); }

Pt3D ParsePoint(const char* texts, int i) {
    return Pt3D(Parse(texts, i), Parse(texts, i + 1), Parse(texts, i + 2));
}

void Fields(int count, const uint32_t* labels, const double* values, const uint8_t* kinds) {
    CrvToolLabels l;
    l.Set(count, labels);
    EntryBar_SetFields(count, l.ptr, values, kinds);
}

void EraseBand(EntData* e) {
    if (e && gCircles.bandShown)
        e->Draw(-2);
    gCircles.bandShown = false;
}

void DrawBand(EntData* e) {
    if (!e)
        return;
    e->Draw(2);
    gCircles.bandShown = true;
}

// The band entity of an input: made on first use with the subtype and the work plane's frame.
CircleClass* EnsureEntity(InputEvent* input, uint8_t subtype) {
    // The input's userData is the only owner of the band while points are being collected. A
    // second call returns the same entity and ignores the subtype.
    auto* c = static_cast<CircleClass*>(input->userData);
    if (c)
        return c;
    c = new CircleClass();
    c->SetSubType(subtype);
    GivePen(c);
    c->SetFrame(WorkNormal());
    input->userData = c;
    // The circle of the bar is let go: a value typed from now on makes a new circle.
    EntryBar_HighlightEntity(0);
    gCircles.bandShown = false;
    // A new band has not chosen a plane yet, so the choice left by an earlier arc must not hold
    // it.
    gCircles.planeChosen = false;
    gCircles.planeOwner = c;
    return c;
}

// The band is erased while the entity still exists. planeOwner is compared by address, so it is
// cleared too, or a later circle at the same address could pass for this one.
void DropEntity(InputEvent* input) {
    auto* c = static_cast<EntData*>(input->userData);
    EraseBand(c);
    input->userData = nullptr;
    if (gCircles.planeOwner == c)
        gCircles.planeOwner = nullptr;
    delete c;
}

void SetPoints(EntData* e, const Pt3D* pts, int n) { e->AssignPts(pts, n); }

// New circles made from typed values: committed, never the bar's entity.
void CommitTyped(CircleClass* c) {
    if (!c || !DocEntities())
        return;
    GivePen(c);
    // The circle is added and regenerated before its creation is recorded. It becomes the source
    // for Control copies, and the document holds it from here on.
    DocEntities()->Add(c);
    c->Changed();
    CrvTool_DrawUnderFeedback(c);
    CrvTool_OpenUndo(kUndoCircle);
    c->UndoAction(3, 0);
    CrvTool_CloseUndo();
    gCircles.lastCircle = c;
}

// ---- copies with Control ----------------------------------------------------------------------

int16_t CopiesOnControl(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    if (t > 0 && t != gCircles.ctrlTick[1]) {
        gCircles.ctrlTick[1] = t;
        gCircles.copiesDone = false;
    } else if (t <= 0) {
        MsgLine_Show(5, 0, "");
        gCircles.copiesDone = true;
        EVT_RequestEnter();  // the wait for the next click ends
    }
    return 1;
}

// Runs its own click loop, nested in the Control hook that called it, and returns when Control is
// let go or the break flag rises. Each click gives one copy with its own undo step.
void PlaceCopies() {
    if (gAppContext)
        gAppContext->SetCallback2(CopiesOnControl);
    gCircles.ctrlTick[1] = -2;
    gCircles.copiesDone = false;
    while (!gBreakFlag && !gCircles.copiesDone) {
        int32_t count = 1;
        Pt3D pts[2];
        int16_t button = 0;
        EVT_GetPoints(&count, pts, 1, &button, 0, nullptr);
        // A release also ends the wait, so a returned point counts as a click only while copying
        // is still on.
        const bool click = count == 1 && !gCircles.copiesDone;
        EntData* source = gCircles.lastCircle;
        if (click && !gBreakFlag && CrvTool_IsLive(source) && source->HasPts()) {
            Pt3D p0, at = pts[0];
            source->GetPts(&p0, 0);
            DraftAsst::GetCursorPoint(&at);
            Matrix3D m;
            m.Identity();
            // The copy is shifted by the difference between the click and the source's first
            // point. With that point at (1,1,0) and a click at (4,5,0), the copy moves by (3,4,0).
            m.Translate(at.x - p0.x, at.y - p0.y, at.z - p0.z);
            if (EntData* copy = source->CloneTransformed(&m)) {
                // The copy takes the current line scale and the current layer rather than those of
                // the source, as a newly drawn circle would.
                copy->Header.lineStyle.SetScale(gEntityDefaults.pen.GetScale());
                if (DocLayers())
                    copy->SetLayer(static_cast<int16_t>(DocLayers()->GetCurrentLayer()), copy);
                DocEntities()->Add(copy);
                copy->Changed();
                CrvTool_DrawUnderFeedback(copy);
                EntryBar_SetEntity(copy);
                CrvTool_OpenUndo(kUndoCircle);
                copy->UndoAction(3, 0);
                CrvTool_CloseUndo();
                // copyMode names the tool that is running, so the bar keeps the field layout its
                // handler expects. lastCircle is not changed, and later clicks go on copying the
                // same source.
                if (gCircles.copyMode == 1)
                    CircleBar_ShowOpposite(copy);
                else
                    CircleBar_ShowCenter(copy);
            }
        }
        while (!gBreakFlag && Win_PeekAndDispatch() != 0) {
        }
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// ---- tangency -----------------------------------------------------------------------------------

// Replaces the band entity by the circle the tangency functions make, when they make one.
void ApplyTangents(InputEvent* input, Pt3D pts[3], int16_t arc) {
    // The live curves are packed to the front, and which[] remembers the click each belongs to.
    // Their number decides which of the three tangency functions is called.
    CurveClass* curves[3] = {nullptr, nullptr, nullptr};
    int which[3] = {0, 0, 0};
    int n = 0;
    for (int i = 0; i < 3; ++i)
        if (auto* c = dynamic_cast<CurveClass*>(gCircles.tangentCurves[i]);
            c && CrvTool_IsLive(c)) {
            curves[n] = c;
            which[n] = i;
            ++n;
        }
    CurveClass* made = nullptr;
    if (n == 3) {
        made = MakeCircleTangent3Curves(curves, pts, arc);
    } else if (n == 2) {
        // The touching points first and last, the point the circle passes through between.
        const Pt3D ordered[3] = {pts[which[0]], pts[3 - which[0] - which[1]], pts[which[1]]};
        made = MakeCircleTangent2CurvesPoint(curves[0], curves[1], ordered, arc);
    } else if (n == 1) {
        Pt3D ordered[3];
        // The touching point goes first and the other two follow in click order. For a curve hit
        // by the second click the order is points 1, 0, 2.
        const int k = which[0];
        ordered[0] = pts[k];
        int j = 1;
        for (int i = 0; i < 3; ++i)
            if (i != k)
                ordered[j++] = pts[i];
        made = MakeCircleTangentCurve2Points(curves[0], ordered, arc);
    }
    // When no tangent circle exists, the plain circle through the three points stays as the band.
    if (!made)
        return;
    // The input takes the new entity before the old one goes.
    auto* old = static_cast<EntData*>(input->userData);
    GivePen(made);
    input->userData = made;
    gCircles.planeOwner = made;
    if (old) {
        EraseBand(old);
        delete old;
    }
}

// Gives the band its three points and plane, then lets tangency replace it. False means the points
// make no usable circle, and the caller then drops the band.
bool SetThreePoints(InputEvent* input, int16_t mode, Pt3D pts[3]) {
    auto* c = static_cast<CircleClass*>(input->userData);
    if (ArePointsCollinear(&pts[0], &pts[1], &pts[2]))
        return false;
    SetPoints(c, pts, 3);
    CircleRubber_SetPlane(c, pts);
    // Only the three-point circle (1) and the three-point arc (2) follow tangent curves. The arc
    // from a tangent (4) uses its points as they are.
    if (mode == 1 || mode == 2)
        ApplyTangents(input, pts, mode != 1 ? 1 : 0);
    // ApplyTangents may have deleted the entity that c pointed to, so the pointer is read again
    // from the input.
    c = static_cast<CircleClass*>(input->userData);
    return c && c->Changed() && c->GetRadius() > 0.0;
}

void OnPointTaken(int32_t taken, int16_t mode) {
    // The first click of a new circle forgets the curves of the one before, or they would bend the
    // new circle to fit them.
    if (taken == 1)
        for (EntData*& e : gCircles.tangentCurves)
            e = nullptr;
    gCircles.pointsTaken = taken;
    // Indexed by kind of tool, points taken less one, and tangent snapping. The three-point circle
    // after its second point with snapping on uses prompts[0][1][1], which is 172.
    static const uint32_t prompts[3][2][2] = {
        {{171, 170}, {173, 172}}, {{175, 174}, {177, 176}}, {{178, 178}, {179, 179}}};
    const int m = mode == 1 ? 0 : mode == 2 ? 1 : 2;
    if (taken == 1 || taken == 2)
        CrvTool_Show(1, prompts[m][taken - 1][gCircles.tangentSnapping ? 1 : 0]);
    if (gCircles.tangentSnapping && taken >= 1 && taken <= 3)
        if (EntData* hit = DraftAsst::GetHitTarget())
            gCircles.tangentCurves[taken - 1] = hit;
}

// ---- the tools' skeleton ------------------------------------------------------------------------

struct ToolRow {
    void (*show)();
    EntryBarHandler apply;
    int16_t cursor;
    uint32_t prompt;
    int16_t points;
    int16_t mode;
    InputFeedback band;
    uint32_t failText, failTitle;
};

void ShowCenterNone() { CircleBar_ShowCenter(nullptr); }
void ShowOppositeNone() { CircleBar_ShowOpposite(nullptr); }
void ShowThreeNone() { CircleBar_ShowThreePoint(nullptr); }
void ShowArcNone() { ArcBar_ShowCenter(nullptr, nullptr); }
void ShowTangentNone() { ArcBar_ShowTangent(nullptr); }

// Collects, takes over and commits one circle per turn until the break flag rises. The band fills
// input.userData while points come in, and the finished entity changes hands here.
void RunTool(const ToolRow& row, AppHook16 perTurnHook, AppHook16 wholeHook) {
    row.show();
    EntryBar_SetHandler(row.apply, 1);
    if (wholeHook && gAppContext)
        gAppContext->SetCallback2(wholeHook);
    while (!gBreakFlag) {
        // Installed again on each turn because CircleRubber_TwoPoint removes the hook as soon as
        // it makes a band.
        if (perTurnHook && gAppContext)
            gAppContext->SetCallback2(perTurnHook);
        if (row.mode == 3)
            EntryBar_SetFocus(CrvTool_EntryEntity() ? 3 : 0);
        gCircles.pointsTaken = 0;
        EVT_SetToolCursor(row.cursor);
        CrvTool_Show(1, row.prompt);
        InputEvent input(row.points, row.points);
        input.feedback = row.band;
        input.userValue = row.mode;
        if (row.band == CircleRubber_TwoPoint && row.mode == 1)
            gCircles.running = &input;
        input.CollectPlanePoints(1);
        gCircles.running = nullptr;
        // Ownership moves from the input to this function, which must now either commit the entity
        // or delete it.
        auto* c = static_cast<EntData*>(input.userData);
        input.userData = nullptr;
        // A break discards the unfinished circle. Circles committed on earlier turns stay.
        if (gBreakFlag) {
            if (gAppContext)
                SelectDrawWindow(gAppContext->activeWindow, 0);
            EraseBand(c);
            delete c;
            break;
        }
        // No point taken (Enter alone, or the clicks restarted by a typed circle): nothing
        // was tried. Points that made no circle are told.
        if (input.count == 0 && !c)
            continue;
        EraseBand(c);
        GivePen(c);
        // The commit refuses null and a circle without points, and leaves ownership here in that
        // case. When it succeeds, the document holds the circle.
        if (!CircleTool_Commit(c)) {
            delete c;
            ShowMessageBox(1, CrvTool_Text(row.failText).c_str(),
                           CrvTool_Text(row.failTitle).c_str());
        }
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    EntryBar_SetHandler(nullptr, 1);
    EVT_SetToolCursor(38);
}

}  // namespace

// ---- tools ----------------------------------------------------------------------------------------

void CrvTool_CircleCenterPoint() {
    gCircles.copyMode = 2;
    // Control then copies only a circle made since this tool started, not one left by an earlier
    // tool.
    gCircles.lastCircle = nullptr;
    RunTool({ShowCenterNone, CircleBar_ApplyCenter, 85, 168, 2, 1, CircleRubber_TwoPoint, 166, 169},
            CircleTool_OnControl, nullptr);
}

void CrvTool_CircleOppositePoint() {
    gCircles.copyMode = 1;
    gCircles.lastCircle = nullptr;
    RunTool({ShowOppositeNone, CircleBar_ApplyOpposite, 83, 165, 2, 2, CircleRubber_TwoPoint, 166,
             167},
            CircleTool_OnControl, nullptr);
}

// A nonzero circleMode draws a full circle, zero an arc. The Control hook stays in place for the
// whole run, since tangent snapping may be switched between any two clicks.
void CrvTool_Circle3Point(int16_t circleMode) {
    gCircles.tangentSnapping = false;
    gCircles.circleMode = circleMode;
    if (circleMode)
        RunTool({ShowThreeNone, CircleBar_ApplyThreePoint, 80, 180, 3, 1, CircleRubber_ThreePoint,
                 182, 184},
                nullptr, CircleTool_OnControlTangent);
    else
        RunTool({ShowThreeNone, CircleBar_ApplyThreePoint, 77, 181, 3, 2, CircleRubber_ThreePoint,
                 183, 185},
                nullptr, CircleTool_OnControlTangent);
    // The tool can end while Control is still held, so that no release restores the snaps. They
    // are put back here instead.
    if (gCircles.tangentSnapping)
        DraftAsst::ApplySnapSet();
    gCircles.tangentSnapping = false;
}

void CrvTool_ArcCenterPoint() {
    RunTool({ShowArcNone, ArcBar_ApplyCenter, 74, 192, 3, 3, ArcRubber_Center, 193, 194}, nullptr,
            nullptr);
}

void CrvTool_ArcTangent() {
    RunTool({ShowTangentNone, ArcBar_ApplyTangent, 88, 195, 3, 4, CircleRubber_ThreePoint, 193,
             196},
            nullptr, nullptr);
}

// Adds the circle as one undo step, makes it the bar's entity, so that typed values change it, and
// the source for copies. On 0 nothing was added and the caller still owns the circle.
int16_t CircleTool_Commit(EntData* circle) {
    if (!circle || !circle->HasPts() || !DocEntities())
        return 0;
    DocEntities()->Add(circle);
    circle->Changed();
    CrvTool_DrawUnderFeedback(circle);
    EntryBar_SetEntity(circle);
    CrvTool_OpenUndo(kUndoCircle);
    circle->UndoAction(3, 0);
    CrvTool_CloseUndo();
    gCircles.lastCircle = circle;
    return 1;
}

// ---- rubber bands ---------------------------------------------------------------------------------

void CircleRubber_TwoPoint(InputEvent* input, Pt3D* cursorPoint, int16_t code) {
    if (!input || !cursorPoint || input->count == 0)
        return;
    if (code == 20)
        gCircles.bandShown = false;  // the window was drawn again without the band
    const int16_t mode = static_cast<int16_t>(input->userValue);
    // At a redraw or at the last point the band must end up visible, even when the geometry has
    // not changed since it was last drawn.
    const bool final = code == 20 || (code == 1 && input->count >= 2);
    // pointsTaken makes this run once for the first point, though the band function is called
    // again as the cursor moves.
    if (code == 1 && input->count == 1 && gCircles.pointsTaken != 1) {
        gCircles.pointsTaken = 1;
        if (mode == 2) {
            CrvTool_Show(1, 163);
        } else {
            CrvTool_Show(1, 164);
            CircleBar_ShowCenterValues(input->RefPts(0), gCircles.shownDiameter);
        }
    }
    const bool fresh = input->userData == nullptr;
    CircleClass* c = EnsureEntity(input, mode == 1 ? 2 : 7);
    // Once a circle is being stretched, Control no longer starts copies. RunTool puts the hook
    // back for the next circle.
    if (fresh) {
        EVT_SetToolCursor(mode == 1 ? 86 : 84);
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
    }
    const Pt3D first = input->RefPts(0);
    const Pt3D cursor = *cursorPoint;
    // A cursor on the first point would give a radius of zero, so the shape from the move before
    // is kept.
    if (Same(cursor, first, 0.00001)) {
        if (final && c->HasPts() && !gCircles.bandShown)
            DrawBand(c);
        return;
    }
    // The band is erased with its old points and only then changed, otherwise the erase would
    // follow the new shape and leave the old one on screen.
    EraseBand(c);
    const Pt3D pts[2] = {first, cursor};
    SetPoints(c, pts, 2);
    if (mode == 2)
        c->SetAngle(360.0);
    c->Changed();
    DrawBand(c);
    if (mode == 1)
        CircleBar_ShowCenter(c);
    else
        CircleBar_ShowOpposite(c);
}

void CircleRubber_ThreePoint(InputEvent* input, Pt3D* cursorPoint, int16_t code) {
    if (!input || !cursorPoint || input->count == 0)
        return;
    if (code == 20)
        gCircles.bandShown = false;  // the window was drawn again without the band
    const int16_t mode = static_cast<int16_t>(input->userValue);
    // The count is compared with the one seen last, so each click is reported to OnPointTaken
    // once.
    if (code == 1 && input->count != gCircles.pointsTaken)
        OnPointTaken(input->count, mode);
    if (input->count < 2) {
        EVT_SetToolCursor(mode == 1 ? 81 : mode == 2 ? 78 : 89);
        return;
    }
    const bool final = code == 20 || (code == 1 && input->count >= 3);
    CircleClass* c = EnsureEntity(input, mode == 1 ? 3 : mode == 2 ? 8 : 10);
    const Pt3D p1 = input->RefPts(0), p2 = input->RefPts(1);
    // After the third click the taken point counts, not the cursor, which may lie elsewhere by
    // then.
    const Pt3D cursor = input->count >= 3 ? input->RefPts(2) : *cursorPoint;
    if (Same(cursor, p2, 1e-6) || Same(p2, p1, 1e-6)) {
        if (final && c->HasPts() && !gCircles.bandShown)
            DrawBand(c);
        return;
    }
    EVT_SetToolCursor(mode == 1 ? 82 : mode == 2 ? 79 : 90);
    EraseBand(c);
    Pt3D pts[3] = {p1, p2, cursor};
    if (SetThreePoints(input, mode, pts)) {
        // Read again from the input, since tangency may have put another entity in place of c.
        auto* now = static_cast<EntData*>(input->userData);
        DrawBand(now);
        if (mode == 4)
            ArcBar_ShowTangent(now);
        else
            CircleBar_ShowThreePoint(now);
    } else {
        // With the band dropped, a third point that makes no circle leaves userData null. RunTool
        // then fails to commit and shows its message.
        DropEntity(input);
    }
}

void ArcRubber_Center(InputEvent* input, Pt3D* cursorPoint, int16_t code) {
    if (!input || !cursorPoint || input->count == 0)
        return;
    if (code == 20)
        gCircles.bandShown = false;  // the window was drawn again without the band
    if (code == 1 && input->count != gCircles.pointsTaken) {
        gCircles.pointsTaken = input->count;
        if (input->count == 1)
            CrvTool_Show(1, 190);
        else if (input->count == 2)
            CrvTool_Show(1, 191);
    }
    if (input->count <= 1) {
        EVT_SetToolCursor(75);
        const Pt3D centre = input->RefPts(0);
        // With only the centre known there is no arc yet, so the bar shows the centre with its
        // default radius and angles.
        ArcBar_ShowCenter(nullptr, &centre);
        return;
    }
    const bool final = code == 20 || (code == 1 && input->count >= 3);
    const Pt3D centre = input->RefPts(0), start = input->RefPts(1);
    const Pt3D cursor = input->count >= 3 ? input->RefPts(2) : *cursorPoint;
    // An arc needs a start apart from the centre and an end apart from the start. Otherwise the
    // else path below drops the band while moving, or keeps the last good one at the final point.
    if (!Same(cursor, start, 1e-6) && !Same(start, centre, 1e-6)) {
        CircleClass* c = EnsureEntity(input, 9);
        EVT_SetToolCursor(76);
        EraseBand(c);
        const Pt3D pts[3] = {centre, start, cursor};
        SetPoints(c, pts, 3);
        CircleRubber_SetPlane(c, pts);
        if (c->Changed() && c->GetRadius() > 0.0) {
            DrawBand(c);
            ArcBar_ShowCenter(c, nullptr);
        }
        return;
    }
    auto* c = static_cast<EntData*>(input->userData);
    if (final) {
        if (c && c->HasPts() && !gCircles.bandShown)
            DrawBand(c);
    } else if (c) {
        DropEntity(input);
    }
}

// Turns the circle's plane to the one through the three points. Collinear points define no plane,
// so the present normal is used for them.
void CircleRubber_SetPlane(CircleClass* circle, const Pt3D pts[3]) {
    if (!circle)
        return;
    Pt3D current;
    circle->GetNormal(&current);
    Pt3D candidate = current;
    if (!ArePointsCollinear(&pts[0], &pts[1], &pts[2])) {
        // The normal's side follows the order of the points: (0,0,0), (1,0,0), (0,1,0) give +z,
        // and swapping the last two gives -z.
        Pt3D n = (pts[1] - pts[0]).Cross(pts[2] - pts[0]);
        n.Normalize();
        if (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) > 1e-6)
            candidate = n;
    }
    // When the cursor passes the half turn, the cross product flips to the opposite normal, which
    // would reverse the arc. The first normal is therefore kept while the new one lies within
    // about 0.8 degrees of it or of its opposite. A truly different plane is still taken.
    if (circle->IsSubType(9) && gCircles.planeChosen && gCircles.planeOwner == circle) {
        Pt3D a = candidate, b = current;
        a.Normalize();
        b.Normalize();
        if (std::fabs(a.Dot(b)) > 0.9999)
            return;
    }
    Pt3D frame[3];
    frame[2] = candidate;
    frame[2].Normalize();
    MakeFrameFromNormal(frame[2], &frame[0], &frame[1]);
    circle->SetAxesFrom(frame);
    if (circle->IsSubType(9)) {
        gCircles.planeChosen = true;
        gCircles.planeOwner = circle;
    }
}

// ---- bars -----------------------------------------------------------------------------------------

void CircleBar_ShowCenter(EntData* circle) {
    Pt3D centre = WorkOrigin();
    double diameter = 2.0 * gCircles.radius;
    if (auto* c = AsCircle(circle); c && c->HasPts()) {
        c->GetPts(&centre, 0);
        diameter = 2.0 * c->GetRadius();
    }
    gCircles.shownDiameter = diameter;
    CircleBar_ShowCenterValues(centre, diameter);
}

void CircleBar_ShowCenterValues(const Pt3D& centre, double diameter) {
    static const uint32_t labels[4] = {134, 135, 136, 137};
    static const uint8_t kinds[4] = {5, 6, 7, 11};
    const double values[4] = {centre.x, centre.y, centre.z, diameter};
    Fields(4, labels, values, kinds);
    EntryBar_SetFocus(3);
}

// The second point is shown as an offset from the first: points (1,2,0) and (4,6,0) appear as 1,
// 2, 0 and 3, 4, 0. CircleBar_ApplyOpposite adds the offset back.
void CircleBar_ShowOpposite(EntData* circle) {
    static const uint32_t labels[6] = {134, 135, 136, 150, 151, 152};
    static const uint8_t kinds[6] = {5, 6, 7, 8, 9, 10};
    Pt3D a = WorkOrigin(), d;
    if (circle && circle->HasPts() && circle->GetNumPts() >= 2) {
        Pt3D b;
        circle->GetPts(&a, 0);
        circle->GetPts(&b, 1);
        d = b - a;
    }
    const double values[6] = {a.x, a.y, a.z, d.x, d.y, d.z};
    Fields(6, labels, values, kinds);
}

void CircleBar_ShowThreePoint(EntData* circle) {
    static const uint32_t labels[9] = {138, 139, 140, 141, 142, 143, 144, 145, 146};
    static const uint8_t kinds[9] = {5, 6, 7, 5, 6, 7, 5, 6, 7};
    double values[9];
    // A point the circle does not have yet is shown as the work plane's origin, so all nine fields
    // hold a number.
    for (int i = 0; i < 3; ++i) {
        Pt3D p = WorkOrigin();
        if (circle && circle->HasPts() && circle->GetNumPts() > i)
            circle->GetPts(&p, i);
        values[3 * i] = p.x;
        values[3 * i + 1] = p.y;
        values[3 * i + 2] = p.z;
    }
    Fields(9, labels, values, kinds);
}

void ArcBar_ShowCenter(EntData* circle, const Pt3D* centre) {
    static const uint32_t labels[6] = {134, 135, 136, 153, 154, 155};
    static const uint8_t kinds[6] = {5, 6, 7, 11, 4, 4};
    Pt3D c = centre ? *centre : WorkOrigin();
    double radius = CrvTool_DefaultUnitLength(), start = 0.0, sweep = 360.0;
    auto* arc = AsCircle(circle);
    // An arc with points overrides both the passed centre and the defaults. Once an arc or a
    // centre is known, the focus goes to the radius, otherwise to the first coordinate.
    if (arc && arc->HasPts()) {
        arc->GetCenter(&c);
        radius = arc->GetRadius();
        start = arc->GetStartAngle();
        sweep = arc->GetAngle();
    }
    const double values[6] = {c.x, c.y, c.z, radius, start, sweep};
    Fields(6, labels, values, kinds);
    EntryBar_SetFocus(arc || centre ? 3 : 0);
}

void ArcBar_ShowTangent(EntData* circle) {
    static const uint32_t labels[7] = {134, 135, 136, 154, 150, 151, 152};
    static const uint8_t kinds[7] = {5, 6, 7, 4, 8, 9, 10};
    Pt3D s = WorkOrigin(), d;
    double angle = 0.0;
    auto* arc = AsCircle(circle);
    if (arc && arc->HasPts() && arc->GetNumPts() >= 3) {
        Pt3D t, e, x, n;
        arc->GetPts(&s, 0);
        arc->GetPts(&t, 1);
        arc->GetPts(&e, 2);
        arc->GetXAxis(&x);
        arc->GetNormal(&n);
        // The angle runs from the circle's x axis to the tangent point, around the start point and
        // the circle's normal. A result within 1e-9 of a full turn is shown as 0.
        const Pt3D px = s + x;
        if (Distance(t, s) > 1e-12)
            angle = AngleAroundAxis(&px, &s, &t, &n);
        if (angle >= 360.0 - 1e-9)
            angle = 0.0;
        d = e - s;
    }
    const double values[7] = {s.x, s.y, s.z, angle, d.x, d.y, d.z};
    Fields(7, labels, values, kinds);
    EntryBar_SetFocus(3);
}

// ---- typed values ---------------------------------------------------------------------------------

void CircleBar_ApplyCenter(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                           int16_t, int16_t quiet) {
    const Pt3D centre = ParsePoint(texts, 0);
    const double diameter = Parse(texts, 3);
    // A diameter of practically zero is dropped before anything is stored, so the last usable
    // radius stays.
    if (std::fabs(diameter) < 1e-6)
        return;
    // Stored even for a quiet call, so the next circle takes the typed size. Only what follows
    // touches the document.
    gCircles.radius = diameter / 2.0;
    if (quiet)
        return;
    const double r = std::fabs(gCircles.radius);
    if (auto* c = AsCircle(CrvTool_EntryEntity())) {
        c->Draw(4);
        Pt3D oldSecond;
        const bool two = c->GetNumPts() >= 2;
        if (two)
            c->GetPts(&oldSecond, 1);
        c->SetPts(0, centre);
        if (c->IsSubType(2) && two) {
            // The second point keeps its direction from the new centre and takes the new distance.
            // With the centre at the origin, an old second point (3,4,0) and a radius of 10, it
            // goes to (6,8,0). If it falls on the centre, the work plane's x axis gives the
            // direction.
            Pt3D off = oldSecond - centre;
            if (off.Length() == 0.0)
                off = WorkXAxis();
            off = Pt3DScaleToLength(off, r);
            c->SetPts(1, centre + off);
        }
        c->SetRadiusField(r);
        c->Changed();
        c->Draw(1);
        CircleBar_ShowCenter(c);
        return;
    }
    auto* c = new CircleClass(centre, r, WorkNormal());
    c->SetFrame(WorkNormal());
    CommitTyped(c);
    if (gCircles.running) {
        // A typed circle restarts the clicks of the centre-point tool.
        auto* band = static_cast<EntData*>(gCircles.running->userData);
        EraseBand(band);
        // The band is freed and the point count set to 0 before the wait is ended, so RunTool sees
        // that nothing was tried and starts a new turn without a message.
        delete band;
        gCircles.running->userData = nullptr;
        gCircles.running->count = 0;
        gCircles.pointsTaken = 0;
        EVT_RequestEnter();
    }
    CircleBar_ShowCenter(c);
}

void CircleBar_ApplyOpposite(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                             int16_t, int16_t quiet) {
    if (quiet)
        return;
    const Pt3D a = ParsePoint(texts, 0);
    const Pt3D b = a + ParsePoint(texts, 3);
    const Pt3D pts[2] = {a, b};
    // A circle held by the bar is changed in place. Otherwise the values make a new one, with the
    // angle set to 360 because two opposite points stand for a full circle here.
    if (auto* c = AsCircle(CrvTool_EntryEntity())) {
        c->Draw(4);
        SetPoints(c, pts, 2);
        c->Changed();
        c->Draw(1);
        CircleBar_ShowOpposite(c);
        return;
    }
    auto* c = new CircleClass();
    c->SetSubType(7);
    SetPoints(c, pts, 2);
    c->SetAngle(360.0);
    c->SetFrame(WorkNormal());
    CommitTyped(c);
    CircleBar_ShowOpposite(c);
}

void CircleBar_ApplyThreePoint(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                               int16_t, int16_t quiet) {
    if (quiet)
        return;
    const Pt3D pts[3] = {ParsePoint(texts, 0), ParsePoint(texts, 3), ParsePoint(texts, 6)};
    if (auto* c = AsCircle(CrvTool_EntryEntity())) {
        c->Draw(4);
        SetPoints(c, pts, 3);
        c->Changed();
        c->Draw(1);
        CircleBar_ShowThreePoint(c);
        return;
    }
    auto* c = new CircleClass();
    c->SetFrame(WorkNormal());
    c->SetSubType(3);
    SetPoints(c, pts, 3);
    CommitTyped(c);
    CircleBar_ShowThreePoint(c);
}

void ArcBar_ApplyCenter(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                        int16_t quiet) {
    if (quiet)
        return;
    const Pt3D centre = ParsePoint(texts, 0);
    const double radius = Parse(texts, 3);
    const double start = Parse(texts, 4);
    bool parsed = false;
    double sweep = CrvTool_ParseField(texts + 5 * kEntryBarTextSize, &parsed);
    // A sweep that cannot be read is taken as a full circle.
    if (!parsed)
        sweep = 360.0;
    if (auto* c = AsCircle(CrvTool_EntryEntity())) {
        c->Draw(4);
        Pt3D x, n;
        c->GetXAxis(&x);
        c->GetNormal(&n);
        // The typed angles are applied in the arc's own frame. With its centre at the origin, x
        // and z axes as in the world, radius 2, start 0 and sweep 90, the points are s = (2,0,0)
        // and e = (0,2,0).
        const Pt3D s = Turn(centre + Pt3DScaleToLength(x, radius), centre, n, start);
        const Pt3D e = Turn(s, centre, n, sweep);
        const Pt3D pts[3] = {centre, s, e};
        SetPoints(c, pts, 3);
        // At a sweep of 360 the start and end points coincide, so the points alone cannot tell a
        // full circle from an empty arc and the sweep is set explicitly.
        c->SetAngle(sweep);
        c->Changed();
        c->Draw(1);
        ArcBar_ShowCenter(c, nullptr);
        return;
    }
    // The constructor receives start and end angles, not a sweep: a start of 30 and a sweep of 90
    // are passed as 30 and 120.
    auto* c = new CircleClass(centre, radius, WorkNormal(), WorkXAxis(), start, start + sweep);
    CommitTyped(c);
    ArcBar_ShowCenter(c, nullptr);
}

void ArcBar_ApplyTangent(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                         int16_t quiet) {
    if (quiet)
        return;
    const Pt3D s = ParsePoint(texts, 0);
    const double angle = Parse(texts, 3);
    const Pt3D e = s + ParsePoint(texts, 4);
    if (auto* c = AsCircle(CrvTool_EntryEntity())) {
        c->Draw(4);
        Pt3D x, n, p0, p1;
        c->GetXAxis(&x);
        c->GetNormal(&n);
        c->GetPts(&p0, 0);
        c->GetPts(&p1, 1);
        // An arc being changed keeps the distance between its start and its tangent point, and
        // only the direction follows the typed angle. A new arc uses the stored radius for that
        // distance.
        const Pt3D t = Turn(s + Pt3DScaleToLength(x, Distance(p0, p1)), s, n, angle);
        const Pt3D pts[3] = {s, t, e};
        SetPoints(c, pts, 3);
        c->Changed();
        c->Draw(1);
        ArcBar_ShowTangent(c);
        return;
    }
    auto* c = new CircleClass();
    c->SetSubType(10);
    const Pt3D t = Turn(s + Pt3DScaleToLength(WorkXAxis(), gCircles.radius), s, WorkNormal(), angle);
    c->SetFrame(WorkNormal());
    const Pt3D pts[3] = {s, t, e};
    SetPoints(c, pts, 3);
    CommitTyped(c);
    ArcBar_ShowTangent(c);
}

// ---- Control --------------------------------------------------------------------------------------

int16_t CircleTool_OnControl(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    if (t == -1) {
        MsgLine_Show(5, 0, "");
    } else if (t > 0 && t != gCircles.ctrlTick[0]) {
        gCircles.ctrlTick[0] = t;
        // PlaceCopies runs a message loop inside this hook, so the hook is taken out first and put
        // back after. ctrlTick[0] then keeps the same press from starting the copies again.
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        CrvTool_Show(4, 5719);
        PlaceCopies();
        if (gAppContext)
            gAppContext->SetCallback2(CircleTool_OnControl);
    }
    return 1;
}

int16_t CircleTool_OnControlTangent(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    if (t > 0 && t != gCircles.ctrlTick[2]) {
        gCircles.ctrlTick[2] = t;
        gCircles.tangentSnapping = true;
        DraftAsst::SetSingleSnap(-3, 0);
        // The hint follows the points already taken, limited to 0 to 2. A full circle with one
        // point taken shows 157 + 1 = 158.
        const int taken = std::min<int32_t>(std::max<int32_t>(gCircles.pointsTaken, 0), 2);
        CrvTool_Show(4, (gCircles.circleMode ? 157 : 160) + taken);
        return 2;
    }
    // The release brings back the usual snaps. Curves already remembered for earlier clicks stay,
    // so Control may be held for some of the three clicks only.
    if (t == -1) {
        gCircles.tangentSnapping = false;
        MsgLine_Show(5, 0, "");
        gCircles.ctrlTick[2] = 0;
        DraftAsst::ApplySnapSet();
    }
    return 0;
}

// ---- re-opening -----------------------------------------------------------------------------------

void CrvTool_EditCircleEntity(EntData* circle) {
    auto* c = AsCircle(circle);
    if (!c)
        return;
    EntryBarHandler handler = nullptr;
    int16_t focus = 0;
    // The subtype tells how the circle was made and so which fields describe it. Other subtypes
    // return before the bar's handler and entity are touched.
    switch (c->Header.subtype) {
    case 1:
    case 2: CircleBar_ShowCenter(c); handler = CircleBar_ApplyCenter; focus = 3; break;
    case 3:
    case 8: CircleBar_ShowThreePoint(c); handler = CircleBar_ApplyThreePoint; break;
    case 7: CircleBar_ShowOpposite(c); handler = CircleBar_ApplyOpposite; break;
    case 9: ArcBar_ShowCenter(c, nullptr); handler = ArcBar_ApplyCenter; focus = 3; break;
    case 10: ArcBar_ShowTangent(c); handler = ArcBar_ApplyTangent; focus = 3; break;
    default: return;
    }
    EntryBar_SetHandler(handler, 1);
    EntryBar_SetFocus(focus);
    EntryBar_SetEntity(c);
}

// ---- the tangent circle ---------------------------------------------------------------------------

namespace {

constexpr uint32_t kPromptFirstCurve = 186;
constexpr uint32_t kPromptSecondCurve = 187;
constexpr uint32_t kPromptCandidates = 5300;
constexpr uint32_t kNoTangentText = 188, kNoTangentTitle = 189;
constexpr uint32_t kNoResizeText = 148, kNoResizeTitle = 149;
// Radii below this make no tangent circle.
constexpr double kSmallestTangentRadius = 1e-6;

// Liveness is tested before the cast, because a remembered curve may have been deleted since and a
// cast would read the freed object.
CurveClass* AsCurve(EntData* e) { return CrvTool_IsLive(e) ? dynamic_cast<CurveClass*>(e) : nullptr; }

// Puts a candidate on show: in the document, regenerated, drawn and the bar's entity.
void ShowCandidate(CircleClass* c) {
    if (!c || !c->HasPts() || !DocEntities())
        return;
    // No undo step is recorded, as the candidate is only a preview. TangentCircle_KeepShown makes
    // it a real step later.
    DocEntities()->Add(c);
    c->Changed();
    CrvTool_DrawUnderFeedback(c);
    EntryBar_SetEntity(c);
}

// Takes a candidate off the screen and out of the document's list, without deleting it.
// False when the document does not hold it.
bool TakeOffShow(CircleClass* c) {
    if (!c || !DocEntities() || !DocEntities()->Find(c))
        return false;
    // The selection lets go of the candidate while it is still in the document, before it is
    // erased and removed from the list.
    if (gSelect)
        gSelect->DeselectEntity(c, 1, 1, 1);
    c->Draw(0);
    DocEntities()->RemoveEnt(c);
    return true;
}

// Deletes the candidates the tool still owns and empties the offer. The one on show is left to
// whoever holds it (the caller has committed, dropped or taken it off the document first).
void ClearOffer(int32_t keepIndex) {
    for (int32_t i = 0; i < gCircles.candidateCount; ++i) {
        // The reference lets each slot be set to null after its circle is deleted. A keepIndex of
        // -1 matches no slot, so every candidate is deleted.
        CircleClass*& c = gCircles.candidates[i];
        if (c && i != keepIndex)
            delete c;
        c = nullptr;
    }
    gCircles.candidateCount = 0;
    gCircles.shownCandidate = 0;
}

// Of the circles found, the kTangentCandidates nearest the hint by centre, in the finder's
// order; the rest are deleted.
int32_t KeepNearest(CircleClass** found, int32_t count, const Pt3D& hint, CircleClass** out) {
    std::vector<int32_t> order;
    for (int32_t i = 0; i < count; ++i)
        if (found[i])
            order.push_back(i);
    const auto distance = [&](int32_t i) {
        Pt3D c;
        found[i]->GetCenter(&c);
        return Distance(c, hint);
    };
    if (order.size() > static_cast<size_t>(kTangentCandidates)) {
        std::stable_sort(order.begin(), order.end(),
                         [&](int32_t a, int32_t b) { return distance(a) < distance(b); });
        for (size_t k = kTangentCandidates; k < order.size(); ++k) {
            delete found[order[k]];
            found[order[k]] = nullptr;
        }
        order.resize(kTangentCandidates);
        // Sorting the indices again restores the finder's order after the cut by distance:
        // survivors 5, 0, 3 are offered as 0, 3, 5.
        std::sort(order.begin(), order.end());
    }
    int32_t n = 0;
    for (int32_t i : order)
        out[n++] = found[i];
    return n;
}

}  // namespace

// Waits until a click hits a live curve, ignoring clicks on anything else, so 0 means the break
// flag rose. The single snap holds only for the wait, and the usual set is applied again on both
// ways out.
int16_t CrvTool_PickCurve(EntData** curve, Pt3D* point) {
    DraftAsst::SetSingleSnap(-3, 0);
    EntData* found = nullptr;
    Pt3D at;
    while (!gBreakFlag && !found) {
        InputEvent input(1, 1);
        input.showMarks = 0;
        input.Collect(1);
        if (gBreakFlag || input.count < 1)
            continue;
        // The entity under the press is preferred, and the snap's own target is used only when the
        // press recorded none.
        auto* hit = const_cast<EntData*>(static_cast<const EntData*>(input.pressTarget));
        if (!hit)
            hit = DraftAsst::GetHitTarget();
        if (AsCurve(hit)) {
            found = hit;
            at = input.RefPts(0);
        }
    }
    DraftAsst::ApplySnapSet();
    if (curve)
        *curve = found;
    if (point && found)
        *point = at;
    return found ? 1 : 0;
}

// Starts a new offer by resetting the count without deleting anything, so the previous offer must
// have been settled by TangentCircle_KeepShown first.
int32_t TangentCircle_Offer(EntData* first, EntData* second, const Pt3D& hint) {
    gCircles.shownCandidate = 1;
    gCircles.candidateCount = 0;
    CurveClass* const curves[2] = {AsCurve(first), AsCurve(second)};
    const double radius = std::fabs(gCircles.radius);
    if (curves[0] && curves[1] && radius >= kSmallestTangentRadius) {
        // Each of the finder's offset pairs meets in at most the intersection capacity.
        CircleClass* found[4 * kCurveIntersectCapacity] = {};
        int32_t count = 0;
        MakeCirclesTangent2Curves(radius, curves, hint, found, 4 * kCurveIntersectCapacity,
                                  &count);
        gCircles.candidateCount = KeepNearest(found, count, hint, gCircles.candidates);
    }
    for (int32_t i = 0; i < gCircles.candidateCount; ++i)
        GivePen(gCircles.candidates[i]);
    if (gCircles.candidateCount > 0)
        ShowCandidate(gCircles.candidates[0]);
    else
        ShowMessageBox(1, CrvTool_Text(kNoTangentText).c_str(),
                       CrvTool_Text(kNoTangentTitle).c_str());
    if (gAppContext)
        gAppContext->SetCallback2(TangentCircle_OnControl);
    CrvTool_Show(1, gCircles.candidateCount > 0 ? kPromptCandidates : kPromptFirstCurve);
    // Remembered for the diameter field, which computes the circle again from the same two curves.
    gCircles.tangentCurves[0] = first;
    gCircles.tangentCurves[1] = second;
    return gCircles.candidateCount;
}

// Ends the offer by turning the candidate on show into a normal circle with its own undo step and
// deleting the others. It does nothing when no offer is open.
void TangentCircle_KeepShown() {
    const int32_t shown = gCircles.shownCandidate - 1;
    CircleClass* kept = nullptr;
    if (shown >= 0 && shown < gCircles.candidateCount && gCircles.candidates[shown]) {
        kept = gCircles.candidates[shown];
        // A candidate the document no longer holds is not the tool's to commit or delete.
        if (!TakeOffShow(kept))
            kept = nullptr;
    }
    ClearOffer(shown);
    if (kept && !CircleTool_Commit(kept))
        delete kept;
}

int16_t TangentCircle_OnControl(int16_t code) {
    // Only the release of Control steps on, so holding it down does not race through the
    // candidates.
    if (code != 0 || CrvTool_ControlTime() != -1 || gCircles.candidateCount == 0)
        return 1;
    const int32_t shown = gCircles.shownCandidate - 1;
    if (shown >= 0 && shown < gCircles.candidateCount)
        TakeOffShow(gCircles.candidates[shown]);
    // shownCandidate counts from 1, so its value is also the index of the next candidate. With
    // three on offer, 1 leads to index 1, and 3 wraps round to index 0.
    if (gCircles.shownCandidate >= gCircles.candidateCount)
        gCircles.shownCandidate = 0;
    ShowCandidate(gCircles.candidates[gCircles.shownCandidate]);
    ++gCircles.shownCandidate;
    return 1;
}

void CircleBar_ShowDiameter(EntData* circle) {
    static const uint32_t labels[1] = {137};
    static const uint8_t kinds[1] = {11};
    double diameter = 2.0 * gCircles.radius;
    if (auto* c = AsCircle(circle))
        diameter = 2.0 * c->GetRadius();
    // The stored radius follows the circle shown, so the next tangent circle is sought with the
    // size in the bar.
    gCircles.radius = diameter / 2.0;
    Fields(1, labels, &diameter, kinds);
}

void CircleBar_ApplyTangentDiameter(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t*, int16_t, int16_t quiet) {
    gCircles.radius = Parse(texts, 0) / 2.0;
    if (quiet)
        return;
    auto* old = AsCircle(CrvTool_EntryEntity());
    CurveClass* const curves[2] = {AsCurve(gCircles.tangentCurves[0]),
                                   AsCurve(gCircles.tangentCurves[1])};
    // Resizing needs the bar's circle and both picked curves still live. Without them the typed
    // size is kept for the next circle, and the beep tells that nothing on screen changed.
    if (!old || !curves[0] || !curves[1]) {
        Win_Beep();
        CircleBar_ShowDiameter(old);
        return;
    }
    old->Draw(0);
    Pt3D centre;
    old->GetCenter(&centre);
    const double radius = std::fabs(gCircles.radius);
    // The old centre goes in with the new radius, and no replacement is made for a radius below
    // the limit. In that case the old circle is drawn again and stays.
    CircleClass* made =
        radius >= kSmallestTangentRadius ? MakeTangentArc(radius, curves, centre, 0) : nullptr;
    if (!made) {
        old->Draw(1);
        ShowMessageBox(1, CrvTool_Text(kNoResizeText).c_str(),
                       CrvTool_Text(kNoResizeTitle).c_str());
        CircleBar_ShowDiameter(old);
        return;
    }
    // A candidate on show was never a step of the document: the replacement takes its place,
    // the offer ends and the candidate goes. A committed circle is replaced in the same step.
    const int32_t shown = gCircles.shownCandidate - 1;
    const bool candidate = shown >= 0 && shown < gCircles.candidateCount &&
                           gCircles.candidates[shown] == old;
    GivePen(made);
    DocEntities()->Add(made);
    made->Changed();
    CrvTool_DrawUnderFeedback(made);
    CrvTool_OpenUndo(kUndoCircle);
    made->UndoAction(3, 0);
    if (candidate) {
        TakeOffShow(old);
        // The old circle has just left the document, so the whole offer can be deleted, including
        // the slot that holds it. No pointer to it may be used after this.
        ClearOffer(-1);
    } else {
        // A committed circle is recorded as deleted in the same undo group as its replacement, so
        // one undo brings it back.
        old->UndoAction(5, 1);
    }
    CrvTool_CloseUndo();
    EntryBar_SetEntity(made);
    gCircles.lastCircle = made;
    CircleBar_ShowDiameter(made);
}

void CrvTool_CircleTangent() {
    CircleBar_ShowDiameter(nullptr);
    EntryBar_SetHandler(CircleBar_ApplyTangentDiameter, 1);
    gCircles.tangentCurves[0] = gCircles.tangentCurves[1] = nullptr;
    CrvTool_Show(1, kPromptFirstCurve);
    while (!gBreakFlag) {
        EVT_SetToolCursor(22);
        EntData* first = nullptr;
        EntData* second = nullptr;
        Pt3D firstAt, secondAt;
        if (!CrvTool_PickCurve(&first, &firstAt))
            break;
        // Control no longer steps through the old candidates once the first curve of the next
        // circle has been picked.
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        EVT_SetToolCursor(23);
        CrvTool_Show(1, kPromptSecondCurve);
        if (!CrvTool_PickCurve(&second, &secondAt))
            break;
        Pt3D hint;
        // The hint is the midpoint of the two clicks, for example (2,1,0) for clicks at (0,0,0)
        // and (4,2,0). Candidates nearest to it are kept when there are too many.
        Pt3DLerp(0.5, &firstAt, &secondAt, &hint);
        // The candidate on show is committed only now, so a break during either pick still leaves
        // it to be kept by the call after the loop.
        TangentCircle_KeepShown();
        TangentCircle_Offer(first, second, hint);
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    TangentCircle_KeepShown();
    EntryBar_SetHandler(nullptr, 1);
    EVT_SetToolCursor(38);
}

// Gives the tool's own array, which stays its property and changes with the next offer. The shown
// number counts from 1, and either output pointer may be null.
CircleClass* const* TangentCircle_Candidates(int32_t* count, int32_t* shown) {
    if (count)
        *count = gCircles.candidateCount;
    if (shown)
        *shown = gCircles.shownCandidate;
    return gCircles.candidates;
}

// ---- state ----------------------------------------------------------------------------------------

double& CircleTool_Radius() { return gCircles.radius; }

// Both metric units give a radius of 10 mm, stored as about 0.394 inch, so the bar offers a
// diameter of 20 mm or 2 cm. In other units the radius stays as it is.
void CircleTool_SetMetricRadius() {
    const int16_t unit = GetCurrentUnit();
    if (unit == kUnitMillimeters)
        gCircles.radius = UnitsToInches(1.0 * 10, kUnitMillimeters);
    else if (unit == kUnitCentimeters)
        gCircles.radius = UnitsToInches(0.1 * 10, kUnitCentimeters);
}

EntData** CircleTool_TangentCurves() { return gCircles.tangentCurves; }

void CrvTool_ResetCircleTools() {
    // Candidates off show belong to the tool; the one on show to its document.
    for (int32_t i = 0; i < gCircles.candidateCount; ++i)
        if (i != gCircles.shownCandidate - 1)
            delete gCircles.candidates[i];
    gCircles = CircleTools();
}
