// The Parallel tool and the construction lines that span the view.
#include "curve_tools/crv_tool_parallel.h"

#include <cmath>

#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_lines.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/point_geometry.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint32_t kUndoPlaced = 302;
constexpr uint32_t kUndoMoved = 305;
constexpr uint32_t kUndoTyped = 306;
constexpr uint32_t kUndoGesture = 316;
constexpr uint32_t kPromptPick = 315;
constexpr uint32_t kNotALine = 314;
constexpr uint32_t kFieldLabel = 222;

// State shared by the Parallel tool, its typed field handler and the assistant's construction
// line. The preview is owned here until CrvTool_TakeParallelPreview gives it away; the reference
// belongs to the document. side follows each previewed point, so a typed distance goes to the same
// side as the last placement.
struct ParallelTool {
    LineClass* reference = nullptr;
    Pt3D side;
    LineClass* preview = nullptr;
    bool previewShown = false;
    bool havePrevious = false;
    Pt3D previous;
    bool assistantRunning = false;
};

ParallelTool gParallel;

bool Same(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// Gives the Z axis when there is no work plane. The length is not checked here: the callers test
// it and normalise.
Pt3D WorkNormal() {
    Pt3D n(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&n);
    return n;
}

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

void ShowField(double value) {
    const uint32_t label = kFieldLabel;
    const uint8_t kind = 11;
    CrvToolLabels l;
    l.Set(1, &label);
    EntryBar_SetFields(1, l.ptr, &value, &kind);
}

LineClass* AsLine(EntData* e) {
    return e && e->IsType(QEN_LINE) ? dynamic_cast<LineClass*>(e) : nullptr;
}

void TakePen(const EntData* from, EntData* to) {
    RGB8 pen{};
    const_cast<EntData*>(from)->GetEffectivePen(&pen);
    to->SetPenRecord(&pen);
}

void DropPreview() {
    if (gParallel.preview) {
        if (gParallel.previewShown)
            gParallel.preview->Draw(-2);
        delete gParallel.preview;
    }
    gParallel.preview = nullptr;
    gParallel.previewShown = false;
}

// The placement of a copy of the reference while the button stays down; the last preview.
LineClass* PlaceParallel(LineClass* reference, const Pt3D& start) {
    // The pick point counts as already previewed, so releasing without a move gives no preview and
    // returns null. A code of 0 ends the drag, and the point that comes with it is not used: the
    // result is the last preview made.
    gParallel.previous = start;
    gParallel.havePrevious = true;
    int16_t code = 1;
    while (!gBreakFlag && code != 0) {
        int32_t count = 1;
        Pt3D pts[2];
        EVT_GetPoints(&count, pts, 0, &code, 0, nullptr);
        if (code == 0 || gBreakFlag)
            break;
        CrvTool_ParallelPreview(reference, pts[0]);
    }
    return CrvTool_TakeParallelPreview();
}

// The line the pick landed on, or none (message 314).
LineClass* PickReferenceLine() {
    // The line comes from the assistant's hit target; the coordinates only become the side point.
    // Null means a miss or a break, which the caller tells apart by gBreakFlag.
    while (!gBreakFlag) {
        int32_t count = 1;
        Pt3D pts[2];
        int16_t code = 0;
        EVT_GetPoints(&count, pts, 0, &code, 0, nullptr);
        if (gBreakFlag || code == 0)
            continue;
        if (auto* line = AsLine(DraftAsst::GetHitTarget()); line && CrvTool_IsLive(line)) {
            gParallel.side = pts[0];
            return line;
        }
        CrvTool_Show(4, kNotALine);
        return nullptr;
    }
    return nullptr;
}

}  // namespace

// ---- Parallel -----------------------------------------------------------------------------------

LineClass* CrvTool_ParallelPreview(LineClass* reference, const Pt3D& at) {
    if (!reference || !reference->HasPts())
        return nullptr;
    if (gParallel.havePrevious && Same(at, gParallel.previous))
        return nullptr;
    // A work plane without a normal gives no plane to offset in: the point is skipped.
    Pt3D normal = WorkNormal();
    if (normal.Length() <= 0.0001)
        return nullptr;
    normal.Normalize();
    Pt3D point = at;
    // With the assistant in state 0 the point slides along the view direction onto the plane
    // through the reference's first point. With normal and view both (0, 0, 1) and the reference
    // at z = 0, a cursor at (2, 3, 7) becomes (2, 3, 0). A view lying in the plane gives no
    // intersection, so the point then stays as it is.
    if (DraftAsst::GetState() == 0 && gCurrentView) {
        Pt3D r0, onPlane;
        reference->GetPts(&r0, 0);
        const Pt3D view = gCurrentView->viewNorm;
        if (view.Length() > 0.0 && std::fabs(view.Dot(normal)) > 1e-12 &&
            LinePlaneIntersection(&onPlane, &point, &view, &normal, &r0))
            point = onPlane;
    }
    gParallel.side = point;
    DropPreview();
    CurveClass* made = reference->Offset(4, 0.0, 0.0, normal, point);
    auto* line = dynamic_cast<LineClass*>(made);
    if (!line) {
        delete made;
        return nullptr;
    }
    EntData::CopyAttributes(reference, line);
    line->SetSubType(reference->Header.subtype);
    line->Draw(2);
    gParallel.preview = line;
    gParallel.previewShown = true;
    Pt3D foot;
    reference->ClosestPoint(0, point, &foot, nullptr, nullptr);
    ShowField(Distance(point, foot));
    // Keeps the raw cursor point, not the projected one, because the next call compares its own
    // raw point with it.
    gParallel.previous = at;
    gParallel.havePrevious = true;
    return line;
}

// Ownership passes to the caller, which must add the line to the document or delete it. The rubber
// band is taken off the screen first.
LineClass* CrvTool_TakeParallelPreview() {
    LineClass* line = gParallel.preview;
    if (line && gParallel.previewShown)
        line->Draw(-2);
    gParallel.preview = nullptr;
    gParallel.previewShown = false;
    return line;
}

void CrvTool_SetParallelReference(LineClass* reference, const Pt3D& side) {
    gParallel.reference = reference;
    gParallel.side = side;
}

// The stored pointer can outlast the line, so users go through this check instead of reading the
// field.
LineClass* CrvTool_ParallelReference() {
    return CrvTool_IsLive(gParallel.reference) ? gParallel.reference : nullptr;
}

// Expects gParallel.reference to be set already, since the pen is read through it; with no live
// reference the line keeps its own pen.
void CrvTool_CommitParallel(LineClass* line) {
    if (!line || !DocEntities())
        return;
    EntryBar_HighlightEntity(0);
    if (LineClass* reference = CrvTool_ParallelReference())
        TakePen(reference, line);
    DocEntities()->Add(line);
    line->Changed();
    CrvTool_DrawUnderFeedback(line);
    CrvTool_OpenUndo(kUndoPlaced);
    line->UndoAction(3, 0);
    CrvTool_CloseUndo();
    while (!gBreakFlag && Win_PeekAndDispatch() != 0) {
    }
    EntryBar_SetEntity(line);
}

// Repeats pick, drag and commit until gBreakFlag is set. The assistant's flag 1 is forced on for
// the run and restored after the loop, where the bar handler is also removed, so a new exit must
// leave by break, not by return.
void CrvTool_ParallelLine() {
    ShowField(CrvTool_ParallelOffset());
    EntryBar_SetHandler(CrvTool_ParallelFieldChanged, 1);
    gParallel.reference = nullptr;
    gParallel.havePrevious = false;
    EVT_SetToolCursor(66);
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    const int16_t assistant = DraftAsst::GetFlag(1);
    DraftAsst::SetFlag(1, 1);
    while (!gBreakFlag) {
        CrvTool_Show(1, kPromptPick);
        LineClass* reference = PickReferenceLine();
        if (!reference || gBreakFlag)
            continue;
        const Pt3D start = gParallel.side;
        LineClass* placed = PlaceParallel(reference, start);
        if (!placed)
            continue;
        if (gBreakFlag) {
            delete placed;
            break;
        }
        // Stored before the commit, which takes the pen from it, and kept for distances typed
        // later.
        gParallel.reference = reference;
        CrvTool_CommitParallel(placed);
    }
    DropPreview();
    DraftAsst::SetFlag(1, assistant);
    EVT_SetToolCursor(38);
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    EntryBar_SetHandler(nullptr, 1);
}

// With quiet set only the offset is stored. Otherwise the bar's line moves to the typed distance,
// or, if the bar holds no other line, a new parallel is made on the remembered side. The field is
// rewritten at the end, so unreadable text gives way to the stored offset.
void CrvTool_ParallelFieldChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                  const uint8_t*, int16_t, int16_t quiet) {
    bool parsed = false;
    const double offset = CrvTool_ParseField(texts, &parsed);
    if (parsed && std::isfinite(offset))
        CrvTool_SetParallelOffset(offset);
    if (quiet)
        return;
    LineClass* reference = CrvTool_ParallelReference();
    const double distance = CrvTool_ParallelOffset();
    if (LineClass* target = AsLine(CrvTool_EntryEntity()); target && reference &&
                                                          target != reference &&
                                                          target->GetNumPts() >= 2) {
        target->Draw(4);
        CrvTool_OpenUndo(kUndoMoved);
        target->UndoAction(6, 0);
        CrvTool_CloseUndo();
        // Each end is set at the distance from the matching end of the reference, in the direction
        // it already lies: r = (0, 0, 0), t = (0, 3, 0) and a distance of 5 give (0, 5, 0).
        for (int i = 0; i < 2; ++i) {
            Pt3D r, t;
            reference->GetPts(&r, i);
            target->GetPts(&t, i);
            Pt3D away = t - r;
            // An end lying on the reference's end stays there.
            if (away.Length() > 0.0)
                away.Normalize();
            target->SetPts(i, r + away * distance);
        }
        target->Changed();
        target->Draw(1);
    } else if (reference) {
        Pt3D normal = WorkNormal();
        if (normal.Length() > 0.0001) {
            normal.Normalize();
            // Mode 3 is given the distance as a number and the point for the side, while the
            // preview's mode 4 passes zero distances and lets the point decide.
            CurveClass* made = reference->Offset(3, 0.0, distance, normal, gParallel.side);
            if (auto* line = dynamic_cast<LineClass*>(made); line && DocEntities()) {
                line->SetSubType(1);
                // Only a construction line hands on its subtype, layer and pen; a copy of another
                // line stays subtype 1.
                if (reference->IsSubType(3)) {
                    line->SetSubType(3);
                    line->SetLayer(reference->GetLayer(), line);
                    TakePen(reference, line);
                }
                line->Changed();
                DocEntities()->Add(line);
                CrvTool_DrawUnderFeedback(line);
                CrvTool_OpenUndo(kUndoTyped);
                line->UndoAction(3, 0);
                CrvTool_CloseUndo();
            } else {
                delete made;
            }
        }
    }
    ShowField(distance);
}

// ---- construction lines -------------------------------------------------------------------------

LineClass* CrvTool_NewConstructionLine() {
    auto* line = new LineClass();
    line->MakeConstructionLine();
    return line;
}

void CrvTool_SpanConstructionLine(int16_t mode, Pt3D pts[2]) {
    const double w = gCurrentView ? gCurrentView->viewMax.x - gCurrentView->viewMin.x : 0.0;
    if (mode == 1) {
        Pt3D d = pts[1] - pts[0];
        // Coincident points give no direction and stay untouched. With w = 10, (0, 0, 0) and (1,
        // 0, 0) become (-20, 0, 0) and (21, 0, 0).
        if (d.Length() <= 0.0)
            return;
        d.Normalize();
        const Pt3D a = pts[0] - d * (2.0 * w), b = pts[1] + d * (2.0 * w);
        pts[0] = a;
        pts[1] = b;
        return;
    }
    Pt3D axis = WorkAxis(mode == 3 ? 1 : 0);
    if (axis.Length() > 0.0)
        axis.Normalize();
    // P is copied because pts[0] is overwritten before the second end is worked out. With w = 10
    // along X, P = (3, 1, 0) gives (-7, 1, 0) and (13, 1, 0); the incoming pts[1] is not read.
    const Pt3D p = pts[0];
    pts[0] = p - axis * w;
    pts[1] = p + axis * w;
}

void CrvTool_GestureConstructionLine(int16_t direction, int16_t sx, int16_t sy) {
    if (!DocEntities())
        return;
    // Flag 1 and the entity filter are changed for the tracking and restored at the end; the early
    // return above comes before either is touched.
    const int16_t assistant = DraftAsst::GetFlag(1);
    DraftAsst::SetFlag(1, 1);
    const int16_t filter = DraftAsst::GetEntityFilter();
    DraftAsst::SetEntityFilter(0);
    DraftAsst::Track(sx, sy, 0, 126);
    Pt3D p;
    if (!DraftAsst::GetCursorPoint(&p))
        DraftAsst::PixelPoint(sx, sy, &p);
    LineClass* line = CrvTool_NewConstructionLine();
    Pt3D pts[2] = {p, p + WorkAxis(direction == 2 ? 1 : 0)};
    CrvTool_SpanConstructionLine(direction == 2 ? 3 : 2, pts);
    line->AssignPts(pts, 2);
    line->Changed();
    // With entities A, B, C the order becomes A, line, B, C; with none or one, appending gives the
    // same place.
    EntListElement* first = DocEntities()->GetFirst();
    if (first && first->GetNext())
        DocEntities()->InsertBefore(first->GetNext()->GetEnt(), line);
    else
        DocEntities()->Add(line);
    CrvTool_DrawUnderFeedback(line);
    CrvTool_OpenUndo(kUndoGesture);
    line->UndoAction(3, 0);
    CrvTool_CloseUndo();
    DraftAsst::SetFlag(1, assistant);
    DraftAsst::SetEntityFilter(filter);
}

void CrvTool_AssistantConstructionLine(int16_t kind) {
    // The loop below handles input while it waits, so the menu item could be chosen again; the
    // flag turns such a nested call away.
    if (gParallel.assistantRunning || (kind != 2 && kind != 3))
        return;
    gParallel.assistantRunning = true;
    const int16_t assistant = DraftAsst::GetFlag(1);
    DraftAsst::SetFlag(1, 1);
    LineClass* line = nullptr;
    bool shown = false;
    bool placed = false;
    Pt3D previous;
    int16_t code = 0;
    // Code 0 keeps the line following the cursor. The code is tested only at the next turn, so the
    // point that ends the loop is still used, unlike in the parallel drag.
    while (!gBreakFlag && code == 0) {
        int32_t count = 1;
        Pt3D pts[2];
        EVT_GetPoints(&count, pts, 0, &code, 0, nullptr);
        if (gBreakFlag)
            break;
        if (!line)
            line = CrvTool_NewConstructionLine();
        if (placed && Same(pts[0], previous))
            continue;
        Pt3D span[2] = {pts[0], pts[0] + WorkAxis(kind == 3 ? 1 : 0)};
        CrvTool_SpanConstructionLine(kind, span);
        if (shown)
            line->Draw(-2);
        line->AssignPts(span, 2);
        line->Changed();
        line->Draw(2);
        shown = true;
        placed = true;
        previous = pts[0];
    }
    while (!gBreakFlag && Win_PeekAndDispatch() != 0) {
    }
    if (line && shown)
        line->Draw(-2);
    // The line joins the document only when a point was placed and no break came; until then it is
    // owned here and must be deleted.
    if (gBreakFlag || !placed || !line || !DocEntities()) {
        delete line;
    } else {
        DocEntities()->Add(line);
        CrvTool_DrawUnderFeedback(line);
        CrvTool_OpenUndo(kUndoPlaced);
        line->UndoAction(3, 0);
        CrvTool_CloseUndo();
    }
    DraftAsst::SetFlag(1, assistant);
    gParallel.assistantRunning = false;
}

void CrvTool_ResetParallelTool() {
    // Must come first: the assignment below would lose the pointer to a preview that is still
    // allocated and drawn.
    DropPreview();
    gParallel = ParallelTool();
}
