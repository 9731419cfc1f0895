// The ellipse and conic tools: their rubber bands, commits, typed fields and Control-key copies.
#include "curve_tools/crv_tool_ellipses.h"

#include <algorithm>
#include <cmath>

#include "base/document_units.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/conic_class.h"
#include "curves/ellipse_class.h"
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
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "workplane/cp_class.h"

namespace {

// These are text ids, not undo codes: CrvTool_OpenUndo looks the text up and hands it to the undo
// list as the name of the step.
constexpr uint32_t kUndoEllipse = 260;
constexpr uint32_t kUndoConic = 263;
constexpr uint32_t kUndoRho = 255;

// The one state shared by the tools, their rubber bands, the entry-bar handlers and the Control
// hooks. lastCurve is a borrowed pointer to a curve of the document, which may be deleted
// meanwhile, so it is checked with CrvTool_IsLive before it is used.
struct EllipseTools {
    EllipseToolState values;
    EntData* lastCurve = nullptr;
    // The number RunTool was started with, 0 to 6; below 4 it is an ellipse tool, from 4 on a
    // conic tool.
    int16_t currentItem = 1;
    // The Control time last handled, slot 0 for EllipseTool_OnControl and slot 1 for
    // EllipseCopies_OnControl. The hooks compare positive times, so -2 can match none and the
    // first press is taken.
    int32_t ctrlTick[2] = {-2, -2};
    bool copiesDone = false;
    // True while the band's present shape is on screen; it keeps Draw(-2) paired with an earlier
    // Draw(2).
    bool bandShown = false;
};

EllipseTools gEllipses;

// Compares coordinate by coordinate, so two points count as one when they differ by less than 1e-6
// on each axis.
bool Same(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// The distance from p to the line through a along d.
double FromLine(const Pt3D& p, const Pt3D& a, const Pt3D& d) {
    const Pt3D b = a + d;
    Pt3D foot;
    ProjectPointOnLine(&p, &a, &b, &foot);
    return Distance(p, foot);
}

bool Collinear(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    return ArePointsCollinear(&a, &b, &c) != 0;
}

// Without a work plane the world X and Y axes stand in; any value of which other than 0 means Y.
Pt3D WorkAxis(int which) {
    Pt3D v = which == 0 ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
    if (gWorkPlane) {
        if (which == 0)
            gWorkPlane->GetXAxis(&v);
        else
            gWorkPlane->GetYAxis(&v);
    }
    return v;
}

Pt3D WorkOrigin() {
    Pt3D o;
    if (gWorkPlane)
        gWorkPlane->GetOrigin(&o);
    return o;
}

void GivePen(EntData* e) {
    if (!e)
        return;
    const RGB8 c = gEntityDefaults.pen.GetColor();
    e->SetPenRecord(&c);
}

// A field read locale-free; false (the value untouched) when it holds no finite number.
bool ReadField(const char* texts, int i, double* value) {
    // Field i starts at i * kEntryBarTextSize in the flat text buffer. The finite test is needed
    // because the parser also accepts words such as inf and nan as numbers.
    bool parsed = false;
    const double v = CrvTool_ParseField(texts + i * kEntryBarTextSize, &parsed);
    if (!parsed || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

void Fields(int count, const uint32_t* labels, const double* values, const uint8_t* kinds) {
    CrvToolLabels l;
    l.Set(count, labels);
    EntryBar_SetFields(count, l.ptr, values, kinds);
}

// Gives null for a null entity or another type, so callers can test the result alone.
EllipseClass* AsEllipse(EntData* e) {
    return e && e->IsType(QEN_ELLIPSE) ? dynamic_cast<EllipseClass*>(e) : nullptr;
}
ConicClass* AsConic(EntData* e) {
    return e && e->IsType(QEN_CONIC) ? dynamic_cast<ConicClass*>(e) : nullptr;
}

// ---- rubber bands ---------------------------------------------------------------------------

enum class BandTest { Centred, ThreePoints, Chord, ConicThree, ConicFour };

// One row describes how one tool's band behaves, so RunBand can serve the seven tools. RunBand
// casts the band entity by the test, so conic must agree with it: Centred needs an ellipse, Chord
// a conic.
struct BandRow {
    bool conic;
    uint8_t subtype;
    int32_t needs;            // points taken before the band follows the cursor
    uint32_t prompts[3];      // after 1, 2, 3 points (0 none)
    int16_t cursorBefore;     // while fewer points than make an entity (0 none)
    int16_t cursorWith;       // once the entity exists (0 none)
    BandTest test;
};

// The band entity of an input, made on first use: default pen, the tool's subtype, the axes of
// the face under the cursor when the assistant reports one, Rho for conics.
EntData* EnsureBandEntity(InputEvent* input, const BandRow& row) {
    // The entity stays in input->userData between calls, so later cursor moves reshape it instead
    // of making another. RunTool takes it from there and either commits or deletes it.
    if (auto* e = static_cast<EntData*>(input->userData))
        return e;
    Pt3D frame[3];
    const bool onFace = DraftAsst::GetFaceFrame(frame) != 0;
    EntData* made = nullptr;
    if (row.conic) {
        auto* c = new ConicClass();
        c->SetSubType(row.subtype);
        c->SetRho(gEllipses.values.rho);
        if (onFace)
            c->SetXAxis(frame[0]);
        made = c;
    } else {
        auto* e = new EllipseClass();
        e->SetSubType(row.subtype);
        if (onFace)
            e->SetAxes(frame);
        made = e;
        if (row.cursorWith)
            EVT_SetToolCursor(row.cursorWith);
    }
    GivePen(made);
    input->userData = made;
    // A new entity has not been drawn yet, so there is nothing to erase before its first shape.
    gEllipses.bandShown = false;
    return made;
}

void EraseBand(EntData* e) {
    if (e && gEllipses.bandShown)
        e->Draw(-2);
    gEllipses.bandShown = false;
}

// Showing an ellipse also writes its radii into the tool state, so the last band shape supplies
// the values for a later typed ellipse.
void RefillBar(EntData* e) {
    if (AsConic(e))
        ConicBar_Show(e);
    else
        EllipseBar_Show(e);
}

// Called while points are being collected: it shows the prompt for the points taken, waits until
// row.needs of them exist, then treats the cursor as the next point. A shape that passes the row's
// test replaces the one on screen and refills the entry bar.
void RunBand(InputEvent* input, Pt3D* cursorPoint, int16_t code, const BandRow& row) {
    if (!input || !cursorPoint || input->count == 0)
        return;
    if (code == 20) {
        // The window was drawn again without the band.
        gEllipses.bandShown = false;
        // The entity may exist without points when no cursor position has passed the test yet;
        // such a one is not drawn.
        if (auto* e = static_cast<EntData*>(input->userData); e && e->HasPts()) {
            e->Draw(2);
            gEllipses.bandShown = true;
        }
        return;
    }
    const int32_t taken = input->count;
    // With code 0 the prompt is left as it is. The range check guards the three-element array: for
    // k3PtsBand one point taken shows text 279, two show 280, and a third shows nothing because
    // its entry is 0.
    if (code != 0 && taken >= 1 && taken <= 3 && row.prompts[taken - 1])
        CrvTool_Show(1, row.prompts[taken - 1]);
    if (taken < row.needs) {
        if (row.cursorBefore)
            EVT_SetToolCursor(row.cursorBefore);
        return;
    }
    const Pt3D cursor = *cursorPoint;
    const Pt3D a = input->RefPts(0);
    // A band that needs one point has no second one to read yet, so the cursor fills in.
    const Pt3D b = row.needs >= 2 ? input->RefPts(1) : cursor;
    EntData* e = EnsureBandEntity(input, row);
    Pt3D pts[4];
    int n = 0;
    bool ok = false;
    switch (row.test) {
    // The cursor is a corner of the box around the ellipse, so it must lie off both axes or one
    // radius would vanish. With the centre at the origin and world axes, (3, 2) passes, while (3,
    // 0) lies on the X axis and is refused.
    case BandTest::Centred: {
        auto* el = static_cast<EllipseClass*>(e);
        ok = !Same(cursor, a) && FromLine(cursor, a, el->GetXAxis()) >= 0.0001 &&
             FromLine(cursor, a, el->GetYAxis()) >= 0.0001;
        pts[0] = a;
        pts[1] = cursor;
        n = 2;
        break;
    }
    // The three points must differ pairwise and not lie on one line.
    case BandTest::ThreePoints:
        ok = !Same(cursor, a) && !Same(cursor, b) && !Same(a, b) && !Collinear(a, b, cursor);
        pts[0] = a;
        pts[1] = b;
        pts[2] = cursor;
        n = 3;
        break;
    // The conic's own X axis decides here, which EnsureBandEntity may have taken from the face
    // under the cursor.
    case BandTest::Chord:
        ok = !Same(cursor, a) &&
             ConicRubber_ChordValid(static_cast<ConicClass*>(e)->GetXAxis(), a, cursor) != 0;
        pts[0] = a;
        pts[1] = cursor;
        n = 2;
        break;
    case BandTest::ConicThree:
        ok = !Same(a, b) && !Same(cursor, b) && !Collinear(a, b, cursor);
        pts[0] = a;
        pts[1] = b;
        pts[2] = cursor;
        n = 3;
        break;
    // The line test uses the three points already taken; the cursor is the fourth point and is
    // itself compared with b alone.
    case BandTest::ConicFour: {
        const Pt3D s = input->RefPts(2);
        ok = !Same(a, b) && !Same(cursor, b) && !Collinear(a, b, s);
        pts[0] = a;
        pts[1] = b;
        pts[2] = s;
        pts[3] = cursor;
        n = 4;
        break;
    }
    }
    if (!ok)
        return;  // the band keeps its last valid shape
    // Erasing comes before AssignPts, so it works on the shape that is still on screen.
    EraseBand(e);
    e->AssignPts(pts, n);
    e->Changed();
    e->Draw(2);
    gEllipses.bandShown = true;
    RefillBar(e);
}

// Centred and Chord rows need one taken point, the three-point rows two and the four-point row
// three, since the cursor supplies the last. Subtype 6 is also the one EllipseBar_Apply creates
// and resizes from typed radii.
constexpr BandRow kCenterBand{false, 6, 1, {285, 0, 0}, 0, 104, BandTest::Centred};
constexpr BandRow kDiagBand{false, 1, 1, {275, 0, 0}, 0, 106, BandTest::Centred};
constexpr BandRow k3PtsBand{false, 2, 2, {279, 280, 0}, 108, 109, BandTest::ThreePoints};
constexpr BandRow kMajorBand{false, 4, 2, {282, 283, 0}, 111, 112, BandTest::ThreePoints};
constexpr BandRow kConic2Band{true, 1, 1, {273, 0, 0}, 0, 0, BandTest::Chord};
constexpr BandRow kConic3Band{true, 2, 2, {270, 271, 0}, 0, 0, BandTest::ConicThree};
constexpr BandRow kConic4Band{true, 3, 3, {264, 265, 266}, 0, 0, BandTest::ConicFour};

// ---- copies with Control --------------------------------------------------------------------

void PlaceCopies() {
    // Runs inside EllipseTool_OnControl, with its own hook in place of that one. Each round waits
    // for a click and places a copy there; the loop ends when the hook sets copiesDone or the
    // break flag is raised.
    if (gAppContext)
        gAppContext->SetCallback2(EllipseCopies_OnControl);
    gEllipses.ctrlTick[1] = -2;
    gEllipses.copiesDone = false;
    while (!gBreakFlag && !gEllipses.copiesDone) {
        int32_t count = 1;
        Pt3D pts[2];
        int16_t button = 0;
        EVT_GetPoints(&count, pts, 1, &button, 0, nullptr);
        // Letting go of Control also ends the wait, so copiesDone is tested again to keep that
        // from counting as a click.
        const bool click = count == 1 && !gEllipses.copiesDone;
        // The source stays the committed curve and does not move on to the newest copy. It is
        // looked up again every round because it may have been deleted since.
        EntData* source = gEllipses.lastCurve;
        if (click && !gBreakFlag && CrvTool_IsLive(source) && source->HasPts()) {
            Pt3D p0, at = pts[0];
            source->GetPts(&p0, 0);
            DraftAsst::GetCursorPoint(&at);
            // The shift carries the source's point 0 onto the click: from (1, 2, 0) to a click at
            // (4, 6, 0) it is (3, 4, 0).
            Matrix3D m;
            m.Identity();
            m.Translate(at.x - p0.x, at.y - p0.y, at.z - p0.z);
            if (EntData* copy = source->CloneTransformed(&m)) {
                if (DocLayers())
                    copy->SetLayer(static_cast<int16_t>(DocLayers()->GetCurrentLayer()), copy);
                DocEntities()->Add(copy);
                copy->Changed();
                CrvTool_DrawUnderFeedback(copy);
                EntryBar_SetEntity(copy);
                CrvTool_OpenUndo(kUndoEllipse);
                copy->UndoAction(3, 0);
                CrvTool_CloseUndo();
            }
        }
        // Pending messages are handled before the next wait, so a Control change already queued
        // can end the loop.
        while (!gBreakFlag && Win_PeekAndDispatch() != 0) {
        }
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// ---- the tools' skeleton --------------------------------------------------------------------

struct ToolRow {
    bool conic;
    // Used by the ellipse tools alone; the conic rows hold 0 and RunTool leaves the cursor
    // untouched for them.
    int16_t cursor;
    uint32_t prompt;
    int16_t points;
    InputFeedback band;
    uint32_t failText, failTitle;
};

// The common loop of the seven tools: set up the bar and the Control hook, then collect points and
// commit one curve per round until the break flag is raised. On the way out the hook and the bar
// handler are removed, so neither acts for a tool that has ended.
void RunTool(int16_t item, const ToolRow& row) {
    gEllipses.currentItem = item;
    if (row.conic) {
        ConicBar_Show(nullptr);
        EntryBar_SetHandler(ConicBar_Apply, 1);
    } else {
        EllipseBar_Show(nullptr);
        EntryBar_SetHandler(EllipseBar_Apply, 1);
    }
    // Until this run commits something, Control has no curve to copy.
    gEllipses.lastCurve = nullptr;
    if (gAppContext)
        gAppContext->SetCallback2(EllipseTool_OnControl);
    while (!gBreakFlag) {
        if (!row.conic)
            EVT_SetToolCursor(row.cursor);
        CrvTool_Show(1, row.prompt);
        InputEvent input(row.points, row.points);
        input.feedback = row.band;
        gEllipses.bandShown = false;
        input.CollectPlanePoints(1);
        // Ownership passes from the input to this function; from here the entity must end up
        // either in the document or deleted.
        auto* e = static_cast<EntData*>(input.userData);
        input.userData = nullptr;
        // A broken-off input leaves an entity that never reached the document, so it is erased and
        // deleted here.
        if (gBreakFlag) {
            EraseBand(e);
            delete e;
            break;
        }
        // Enter alone tried nothing; points that made no curve are told.
        if (input.count == 0 && !e)
            continue;
        EraseBand(e);
        GivePen(e);
        // A result of 0 means the document did not take the entity, so it is still ours to delete.
        // The pointer may be null when points were taken but no band was made, which delete
        // accepts.
        if (!EllipseTool_Commit(e)) {
            delete e;
            ShowMessageBox(1, CrvTool_Text(row.failText).c_str(),
                           CrvTool_Text(row.failTitle).c_str());
        }
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    EntryBar_SetHandler(nullptr, 1);
    if (!row.conic)
        EVT_SetToolCursor(38);
}

}  // namespace

// ---- tools ------------------------------------------------------------------------------------

void CrvTool_EllipseCenter() {
    RunTool(0, {false, 103, 286, 2, EllipseRubber_Center, 277, 278});
}
void CrvTool_EllipseDiag() { RunTool(1, {false, 105, 276, 2, EllipseRubber_Diag, 277, 278}); }
void CrvTool_Ellipse3Pts() { RunTool(2, {false, 107, 281, 3, EllipseRubber_3Pts, 277, 278}); }
void CrvTool_EllipseMajor() {
    RunTool(3, {false, 110, 284, 3, EllipseRubber_Major, 277, 278});
}
void CrvTool_Conic2Pts() { RunTool(4, {true, 0, 274, 2, ConicRubber_2Pts, 268, 269}); }
void CrvTool_Conic3Pts() { RunTool(5, {true, 0, 272, 3, ConicRubber_3Pts, 268, 269}); }
void CrvTool_Conic4Pts() { RunTool(6, {true, 0, 267, 4, ConicRubber_4Pts, 268, 269}); }

void EllipseRubber_Center(InputEvent* input, Pt3D* cursor, int16_t code) {
    RunBand(input, cursor, code, kCenterBand);
}
void EllipseRubber_Diag(InputEvent* input, Pt3D* cursor, int16_t code) {
    RunBand(input, cursor, code, kDiagBand);
}
void EllipseRubber_3Pts(InputEvent* input, Pt3D* cursor, int16_t code) {
    RunBand(input, cursor, code, k3PtsBand);
}
void EllipseRubber_Major(InputEvent* input, Pt3D* cursor, int16_t code) {
    RunBand(input, cursor, code, kMajorBand);
}
void ConicRubber_2Pts(InputEvent* input, Pt3D* cursor, int16_t code) {
    RunBand(input, cursor, code, kConic2Band);
}
void ConicRubber_3Pts(InputEvent* input, Pt3D* cursor, int16_t code) {
    RunBand(input, cursor, code, kConic3Band);
}
void ConicRubber_4Pts(InputEvent* input, Pt3D* cursor, int16_t code) {
    RunBand(input, cursor, code, kConic4Band);
}

// n is normal to the plane of chord and axis, and across lies in that plane at right angles to the
// axis. For axis (1, 0, 0) and a at the origin, b = (2, 1, 0) lies 2 off the one line and 1 off
// the other and passes. b = (0, 1, 0) gives 0 for the first distance and fails, and b = (2, 0, 0)
// already fails on the length of n.
int16_t ConicRubber_ChordValid(const Pt3D& xAxis, const Pt3D& a, const Pt3D& b) {
    const Pt3D n = (b - a).Cross(xAxis);
    if (n.Length() < 0.0001)
        return 0;
    const Pt3D across = n.Cross(xAxis);
    return FromLine(a, b, across) >= 0.0001 && FromLine(b, a, xAxis) >= 0.0001 ? 1 : 0;
}

// On 0 the caller still owns the entity; on 1 it is in the document's list. UndoAction has to run
// between opening and closing the undo step to be part of it.
int16_t EllipseTool_Commit(EntData* entity) {
    if (!entity || !entity->HasPts() || !DocEntities())
        return 0;
    DocEntities()->Add(entity);
    entity->Changed();
    CrvTool_DrawUnderFeedback(entity);
    EntryBar_SetEntity(entity);
    CrvTool_OpenUndo(entity->IsType(QEN_CONIC) ? kUndoConic : kUndoEllipse);
    entity->UndoAction(3, 0);
    CrvTool_CloseUndo();
    gEllipses.lastCurve = entity;
    return 1;
}

// ---- bars -------------------------------------------------------------------------------------

void EllipseBar_Show(EntData* ellipse) {
    // The order of the fields is shared with EllipseBar_Apply, which reads them by index: 0 to 2
    // the point, 3 and 4 the first radius and angle, 5 and 6 the second.
    static const uint32_t labels[7] = {134, 135, 136, 256, 258, 257, 259};
    static const uint8_t kinds[7] = {5, 6, 7, 11, 4, 11, 4};
    EllipseToolState& v = gEllipses.values;
    Pt3D p = WorkOrigin();
    // A given ellipse overwrites the remembered radii and sets the angles back to 0 and 90;
    // otherwise the work plane's origin and the remembered values are shown.
    if (auto* e = AsEllipse(ellipse); e && e->HasPts()) {
        e->GetPts(&p, 0);
        v.firstRadius = e->GetMajorRadius();
        v.secondRadius = e->GetMinorRadius();
        v.firstAngle = 0.0;
        v.secondAngle = 90.0;
    }
    const double values[7] = {p.x, p.y, p.z, v.firstRadius, v.firstAngle, v.secondRadius,
                              v.secondAngle};
    Fields(7, labels, values, kinds);
}

void ConicBar_Show(EntData* conic) {
    static const uint32_t labels[1] = {254};
    static const uint8_t kinds[1] = {1};
    // Unlike the ellipse bar, showing a conic does not change the remembered Rho.
    double rho = gEllipses.values.rho;
    if (auto* c = AsConic(conic))
        rho = c->GetRho();
    Fields(1, labels, &rho, kinds);
}

// Reads the fields into the tool state, then moves the bar's ellipse or, if it has none, makes a
// new one of subtype 6 at the typed point. A quiet call or an unreadable coordinate stops after
// the state is updated.
void EllipseBar_Apply(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                      int16_t quiet) {
    EllipseToolState& v = gEllipses.values;
    Pt3D p = WorkOrigin();
    bool havePoint = ReadField(texts, 0, &p.x);
    // ReadField stands before the && so that y and z are read even when an earlier coordinate
    // failed.
    havePoint = ReadField(texts, 1, &p.y) && havePoint;
    havePoint = ReadField(texts, 2, &p.z) && havePoint;
    double r = 0.0;
    // Zero and negative radii are ignored and the remembered one stays.
    if (ReadField(texts, 3, &r) && r > 0.0)
        v.firstRadius = r;
    ReadField(texts, 4, &v.firstAngle);
    if (ReadField(texts, 5, &r) && r > 0.0)
        v.secondRadius = r;
    ReadField(texts, 6, &v.secondAngle);
    if (quiet || !havePoint)
        return;
    if (auto* e = AsEllipse(CrvTool_EntryEntity()); e && e->HasPts()) {
        e->Draw(4);
        Pt3D p0;
        e->GetPts(&p0, 0);
        // The shift is taken from point 0 before the loop moves it, and every point gets the same
        // one.
        const Pt3D offset = p - p0;
        for (int32_t i = 0; i < e->GetNumPts(); ++i) {
            Pt3D q;
            e->GetPts(&q, i);
            e->SetPts(i, q + offset);
        }
        // Point 1 of this subtype is the corner of the box, so typed radii move it: centre (1, 1),
        // radii 2 and 1 on world axes give (3, 2). Other subtypes are shifted without being
        // resized.
        if (e->IsSubType(6) && e->GetNumPts() >= 2)
            e->SetPts(1, p + Pt3DScaleToLength(e->GetXAxis(), v.firstRadius) +
                             Pt3DScaleToLength(e->GetYAxis(), v.secondRadius));
        e->Changed();
        e->Draw(1);
        EllipseBar_Show(e);
        return;
    }
    if (!DocEntities())
        return;
    auto* e = new EllipseClass();
    e->SetXAxis(WorkAxis(0));
    e->SetYAxis(WorkAxis(1));
    e->SetSubType(6);
    const Pt3D pts[2] = {p, p + Pt3DScaleToLength(WorkAxis(0), v.firstRadius) +
                                Pt3DScaleToLength(WorkAxis(1), v.secondRadius)};
    e->AssignPts(pts, 2);
    GivePen(e);
    e->Changed();
    DocEntities()->Add(e);
    CrvTool_DrawUnderFeedback(e);
    CrvTool_OpenUndo(kUndoEllipse);
    e->UndoAction(3, 0);
    CrvTool_CloseUndo();
    // A typed ellipse counts as the last curve too, so Control can copy it.
    gEllipses.lastCurve = e;
    EllipseBar_Show(e);
}

void ConicBar_Apply(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                    int16_t quiet) {
    double rho = 0.0;
    if (!ReadField(texts, 0, &rho))
        return;
    // The limits keep Rho above 0.5, the parabola, and below 1: 0.3 becomes 0.501 and 1.2 becomes
    // 0.999. The value is remembered even on a quiet call, for the next conic.
    gEllipses.values.rho = std::clamp(rho, 0.501, 0.999);
    if (quiet)
        return;
    auto* c = AsConic(CrvTool_EntryEntity());
    if (!c)
        return;
    CrvTool_OpenUndo(kUndoRho);
    // Recorded before SetRho, while the conic still has its old Rho and points.
    c->UndoAction(6, 0);
    CrvTool_CloseUndo();
    c->Draw(4);
    c->SetRho(gEllipses.values.rho);
    // The fourth point of this subtype lies on the curve, so it is moved to the new curve;
    // PointAtParam must therefore come after SetRho.
    if (c->IsSubType(3) && c->GetNumPts() >= 4)
        c->SetPts(3, c->PointAtParam(gEllipses.values.rho));
    c->Changed();
    c->Draw(1);
}

// ---- Control ----------------------------------------------------------------------------------

int16_t EllipseTool_OnControl(int16_t) {
    // A time of -1 clears the message. A positive time not seen before starts the copies, and
    // storing it first keeps the same press from starting them again.
    const int32_t t = CrvTool_ControlTime();
    if (t == -1) {
        MsgLine_Show(5, 0, "");
    } else if (t > 0 && t != gEllipses.ctrlTick[0]) {
        gEllipses.ctrlTick[0] = t;
        // PlaceCopies installs its own hook and leaves none behind, so this one is set again
        // afterwards.
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        if (CrvTool_IsLive(gEllipses.lastCurve)) {
            CrvTool_Show(4, gEllipses.currentItem < 4 ? 5259 : 261);
            PlaceCopies();
        }
        if (gAppContext)
            gAppContext->SetCallback2(EllipseTool_OnControl);
    }
    return 1;
}

int16_t EllipseCopies_OnControl(int16_t) {
    // While Control stays down the time is positive and copying goes on; zero or less ends it.
    const int32_t t = CrvTool_ControlTime();
    if (t > 0 && t != gEllipses.ctrlTick[1]) {
        gEllipses.ctrlTick[1] = t;
        gEllipses.copiesDone = false;
    } else if (t <= 0) {
        MsgLine_Show(5, 0, "");
        gEllipses.copiesDone = true;
        EVT_RequestEnter();  // the wait for the next click ends
    }
    return 1;
}

// ---- state ------------------------------------------------------------------------------------

EllipseToolState& EllipseTool_State() { return gEllipses.values; }
EntData* EllipseTool_LastCurve() { return gEllipses.lastCurve; }

// Both branches give the same lengths, about 0.787 and 0.394 inches, since 20 mm is 2 cm. In other
// units the present radii stay.
void EllipseTool_SetMetricRadii() {
    const int16_t unit = GetCurrentUnit();
    if (unit == kUnitMillimeters) {
        gEllipses.values.firstRadius = UnitsToInches(1.0 * 20, kUnitMillimeters);
        gEllipses.values.secondRadius = UnitsToInches(1.0 * 10, kUnitMillimeters);
    } else if (unit == kUnitCentimeters) {
        gEllipses.values.firstRadius = UnitsToInches(0.1 * 20, kUnitCentimeters);
        gEllipses.values.secondRadius = UnitsToInches(0.1 * 10, kUnitCentimeters);
    }
}

// The last curve is forgotten, not deleted, because it belongs to the document.
void CrvTool_ResetEllipseTools() { gEllipses = EllipseTools(); }
