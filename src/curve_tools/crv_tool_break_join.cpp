// Break Location, Divide and Join Curve: their loops, fields and Control hook, and the working
// steps (a split at a point, equal pieces, an end moved, two curves joined).
#include "curve_tools/crv_tool_break_join.h"

#include <cmath>
#include <cstdlib>

#include "base/document_units.h"
#include "base/qen_list.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/curve_clip_join.h"
#include "curves/ellipse_class.h"
#include "document/document.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "views/view_class.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "math/point_geometry.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "platform/w32/user.h"

namespace {

// Splits curves, divides them into equal pieces and connects or merges their ends, in loops that
// run until gBreakFlag rises. A loop picks curves through gSelect and hands them to a working step
// such as DivideCurve or MoveCurveEnd, which replaces or changes the entities inside an undo
// group. The working steps that replace a curve record the source as deleted and add the new
// pieces with its attributes. Typed values arrive through the entry bar handlers and Control
// through a hook, and both write gBJ, which the loops read after the pick.
constexpr uint32_t kPromptBreakPick = 418;
constexpr uint32_t kPromptBreakPoint = 419;
constexpr uint32_t kUndoBreakDivide = 417;
constexpr uint32_t kPromptDivide = 416;
constexpr uint32_t kDivideLabel = 415;
constexpr uint32_t kPromptJoin = 423;
constexpr uint32_t kHintMerge = 422;
constexpr uint32_t kUndoJoin = 420;
constexpr uint32_t kJoinLabel = 740;
constexpr uint32_t kJoinedText = 421;
constexpr uint32_t kNoPointsText = 5039;
constexpr double kShortestDivided = 0.0001;

// Values shared by the tool loops, the entry bar callbacks and the Control hook. The count and the
// tolerance outlive a tool run, while mergeMode and lastControl are set again each time Join Curve
// starts.
struct BreakJoinState {
    int32_t divideCount = 4;
    double joinTolerance = 0.001;
    int16_t mergeMode = 0;
    // The Control state the hook acted on last. It starts at -2 because the hook compares it only
    // with positive states, so the first press is always taken as new.
    int32_t lastControl = -2;
};
BreakJoinState gBJ;

// Points are turned away by type before the category test, so callers get either a curve they can
// evaluate and split or null. Null input also gives null, which lets the working steps pass on
// whatever was picked.
CurveClass* AsCurve(EntData* e) {
    if (!e || e->IsType(QEN_POINT) || e->GetCategory() != ENT_CATEGORY_CURVE)
        return nullptr;
    return dynamic_cast<CurveClass*>(e);
}

// Evaluates at a curve parameter, with 0 the start and 1 the end of the curve as the callers here
// use it.
Pt3D At(CurveClass* c, double t, int16_t mode = 1) {
    Pt3D p;
    c->Evaluate(mode, t, &p, nullptr);
    return p;
}

// Adds a new curve to the document, regenerates and draws it, then records the creation. An undo
// group must already be open, and attributes have to be copied before the call, or the curve would
// be drawn without them.
void AddCreated(EntData* e) {
    DocEntities()->Add(e);
    e->Changed();
    CrvTool_DrawUnderFeedback(e);
    e->UndoAction(3, 0);
}

// Starts from the selection's own filter and narrows a copy, so the user's filter settings stay as
// they were when the tool ends.
SelFilter CurvesOnly() {
    SelFilter f = gSelect->filter;
    SelFilter_Set(&f, 1, SELF_ONLY);
    SelFilter_Set(&f, QEN_POINT, SELF_CLEAR);
    return f;
}

// Also called after each typed entry, so rejected text is replaced by the count still in force and
// a fraction by its whole part.
void ShowDivideField() {
    CrvToolLabels l;
    l.Set(1, &kDivideLabel);
    const double value = gBJ.divideCount;
    const uint8_t kind = 2;
    EntryBar_SetFields(1, l.ptr, &value, &kind);
}

void ShowJoinField() {
    CrvToolLabels l;
    l.Set(1, &kJoinLabel);
    const double value = gBJ.joinTolerance;
    const uint8_t kind = 11;
    EntryBar_SetFields(1, l.ptr, &value, &kind);
}

}  // namespace

// Both metric branches give the same length: 0.01 mm and 0.001 cm are each about 0.000394 inch. In
// other units the stored tolerance is left as it stands.
void Trims_SetDefaultTolerance() {
    const int16_t unit = GetCurrentUnit();
    if (unit == kUnitMillimeters)
        gBJ.joinTolerance = UnitsToInches(0.01, kUnitMillimeters);
    else if (unit == kUnitCentimeters)
        gBJ.joinTolerance = UnitsToInches(0.001, kUnitCentimeters);
}

// ---- Break Location -----------------------------------------------------------------------------

int32_t BreakCurveAtPoint(EntData* entity, const Pt3D& point) {
    // Nothing is recorded or drawn until the split has produced pieces, so each return of 0 leaves
    // the document unchanged.
    CurveClass* curve = AsCurve(entity);
    if (!curve || !DocEntities())
        return 0;
    Pt3D pts[2];
    double t = 0.0;
    curve->ClosestPoint(0, point, &pts[0], nullptr, &t);
    int32_t count = 1;
    // One cut on a full turn would only open it, so a second cut is made at its start. By default
    // that is parameter 0. A circle of subtype 2 uses its second stored point instead, and
    // subtypes 7 and 3 use their first.
    if (auto* circle = dynamic_cast<CircleClass*>(curve); circle && circle->GetAngle() == 360.0) {
        pts[1] = At(curve, 0.0);
        if (circle->IsSubType(2) && circle->GetNumPts() > 1)
            circle->GetPts(&pts[1], 1);
        else if ((circle->IsSubType(7) || circle->IsSubType(3)) && circle->GetNumPts() > 0)
            circle->GetPts(&pts[1], 0);
        count = 2;
    } else if (auto* ellipse = dynamic_cast<EllipseClass*>(curve);
               ellipse && ellipse->GetEndAngle() - ellipse->GetStartAngle() > 359.999) {
        // An ellipse counts as full above 359.999 degrees rather than at exactly 360, so a sweep
        // with a small rounding error still gets the second cut.
        pts[1] = At(curve, 0.0);
        count = 2;
    }
    qenList out;
    curve->SplitAtPoints(pts, count, &out);
    if (out.GetCount() == 0)
        return 0;
    // The source is erased and recorded as deleted before the pieces are drawn, so the erase
    // cannot wipe parts of them from the screen.
    curve->Draw(0);
    curve->UndoAction(5, 1);
    int32_t made = 0;
    for (int32_t i = 0; i < out.GetCount(); ++i) {
        auto* piece = static_cast<EntData*>(out.GetItem(i));
        EntData::CopyAttributes(curve, piece);
        AddCreated(piece);
        ++made;
    }
    return made;
}

void CrvTool_BreakLocation() {
    if (!gSelect)
        return;
    gSelect->DeselectAll(1);
    const SelFilter filter = CurvesOnly();
    while (!gBreakFlag) {
        CrvTool_Show(1, kPromptBreakPick);
        // A pick that yields nothing goes back to the loop test, which is also where a raised
        // break flag ends the tool.
        if (!gSelect->Pick(&filter, 1, 0) || gBreakFlag)
            continue;
        CrvTool_Show(1, kPromptBreakPoint);
        InputEvent input(1, 1);
        input.Collect(1);
        // The undo group is opened only once both the curve and the point are in hand, so a click
        // sequence that was broken off leaves no empty step.
        if (!gBreakFlag && input.count >= 1 && gSelect->GetCount() > 0) {
            CrvTool_OpenUndo(kUndoBreakDivide);
            BreakCurveAtPoint(gSelect->ItemEntity(0), input.RefPts(0));
            CrvTool_CloseUndo();
        }
        gSelect->DeselectAll(1);
    }
}

// ---- Divide -------------------------------------------------------------------------------------

int32_t Divide_Count() { return gBJ.divideCount; }

// Cuts one step length at a time from the front of what remains. A length of 10 with n = 4 gives a
// step of 2.5 and three cuts, and the remainder after the third cut is the fourth piece. The
// caller must hold an undo group open.
int32_t DivideCurve(EntData* entity, int32_t n, std::vector<Pt3D>* markers) {
    CurveClass* source = AsCurve(entity);
    if (!source || !DocEntities() || n < 2)
        return 0;
    const double length = source->GetLength(0.0, 1.0);
    if (!std::isfinite(length) || length < kShortestDivided)
        return 0;
    const double step = length / n;
    // What is still to be divided. It starts as the document's own curve and afterwards points to
    // a remainder that this function owns until it is deleted or added at the end.
    CurveClass* current = source;
    int32_t made = 0;
    auto note = [&](CurveClass* piece) {
        if (markers)
            markers->push_back(At(piece, 1.0));
    };
    for (int32_t i = 0; i + 1 < n; ++i) {
        Pt3D q, tan;
        double t = 0.0;
        current->PointAtLength(step, &q, &tan, &t);
        // A closed curve opens at its start; an open one is cut at the one point.
        const Pt3D pts[2] = {At(current, 0.0), q};
        const bool closed = current->IsClosed();
        qenList out;
        // Only a closed curve needs two cuts to fall into two parts. Once it has been cut, the
        // remainder is tested again on the next turn.
        if (closed)
            current->SplitAtPoints(pts, 2, &out);
        else
            current->SplitAtPoints(&pts[1], 1, &out);
        // A cut that gives fewer than two pieces ends the division early. The remainder so far is
        // still added below, so the result can be less than n pieces, and it is 0 with the source
        // untouched when the first cut is the one that fails.
        if (out.GetCount() < 2) {
            for (int32_t k = 0; k < out.GetCount(); ++k)
                delete static_cast<EntData*>(out.GetItem(k));
            break;
        }
        // The source is erased and recorded as deleted just once, and only after the first cut has
        // succeeded.
        if (made == 0) {
            source->Draw(0);
            source->UndoAction(5, 1);
        }
        auto* first = static_cast<CurveClass*>(out.GetItem(0));
        EntData::CopyAttributes(source, first);
        AddCreated(first);
        note(first);
        ++made;
        // The first piece is finished and the second is the new remainder. Further pieces have no
        // owner and are deleted here.
        for (int32_t k = 2; k < out.GetCount(); ++k)
            delete static_cast<EntData*>(out.GetItem(k));
        // Intermediate remainders never entered the document and are freed here. The source itself
        // must survive because the undo record refers to it and its attributes are still copied to
        // later pieces.
        if (current != source)
            delete current;
        current = static_cast<CurveClass*>(out.GetItem(1));
    }
    // The last remainder becomes the final piece. When no cut was made, current is still the
    // source and nothing is added.
    if (current != source) {
        EntData::CopyAttributes(source, current);
        AddCreated(current);
        note(current);
        ++made;
    }
    return made;
}

void Divide_DrawMarkers(const std::vector<Pt3D>& markers, EntData* penOf) {
    if (markers.empty() || !gAppContext)
        return;
    // The erased source is repainted first, or the repaint would take the markers with it.
    const int16_t window = gAppContext->activeWindow;
    if (w32::HWND hwnd = Win_GetAppWindow(window))
        w32::UpdateWindow(hwnd);
    SelectDrawWindow(window, 0);
    if (penOf)
        SetEntityColor(penOf, 1, nullptr);
    W2D_SetPen(1, 1, 1);
    // A filled diamond of the point symbol's size, drawn row by row in the pen: the symbol's
    // own fill pattern paints in the background colour on a model window.
    constexpr int16_t h = 3;
    for (const Pt3D& m : markers) {
        if (!gCurrentView)
            break;
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(m.x, m.y, m.z, &x, &y);
        // Row dy is 3 - |dy| pixels wide on either side of the centre. The extra 1 on the right
        // keeps the top and bottom rows, where w is 0, from being lines of no length.
        for (int16_t dy = -h; dy <= h; ++dy) {
            const int16_t w = static_cast<int16_t>(h - std::abs(dy));
            W2D_LineTo(static_cast<int16_t>(x - w), static_cast<int16_t>(y + dy),
                       static_cast<int16_t>(x + w + 1), static_cast<int16_t>(y + dy));
        }
    }
}

void Divide_FieldCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                          int16_t, int16_t) {
    bool parsed = false;
    const double v = CrvTool_ParseField(texts, &parsed);
    // The clamp comes before the cast so that the value always fits the integer: 4.9 becomes 4 and
    // 100000 becomes 32767. A count of 1 is stored too, but DivideCurve then leaves the curves
    // unchanged.
    if (parsed && std::isfinite(v) && v >= 1.0)
        gBJ.divideCount = static_cast<int32_t>(
            std::fmin(std::trunc(v), static_cast<double>(kDivideMaxCount)));
    else
        Win_Beep();
    ShowDivideField();
}

void CrvTool_Divide() {
    if (!gSelect)
        return;
    const SelFilter filter = CurvesOnly();
    ShowDivideField();
    EntryBar_SetHandler(Divide_FieldCallback, 1);
    while (!gBreakFlag) {
        CrvTool_Show(1, kPromptDivide);
        if (!gSelect->Pick(&filter, 1, 0) || gBreakFlag)
            continue;
        // The picked curves are copied to a list of their own before the selection is emptied,
        // because dividing replaces the very entities that were selected.
        qenList picked;
        Select_CollectSelected(1, &picked);
        gSelect->DeselectAll(1);
        std::vector<Pt3D> markers;
        // One undo group spans the whole pick, so all curves divided together are undone together.
        CrvTool_OpenUndo(kUndoBreakDivide);
        for (int32_t i = 0; i < picked.GetCount(); ++i)
            DivideCurve(static_cast<EntData*>(picked.GetItem(i)), gBJ.divideCount, &markers);
        CrvTool_CloseUndo();
        // Markers are drawn after the last curve has been divided, in the pen of the first one
        // picked.
        Divide_DrawMarkers(markers, picked.GetCount() > 0
                                        ? static_cast<EntData*>(picked.GetItem(0))
                                        : nullptr);
    }
    // The handler is removed on the way out, so that a later entry does not reach this tool's
    // callback.
    EntryBar_SetHandler(nullptr, 1);
}

// ---- Join Curve ---------------------------------------------------------------------------------

double Join_Tolerance() { return gBJ.joinTolerance; }
int16_t Join_MergeMode() { return gBJ.mergeMode; }

// Zero, negative and non-finite values are refused. The field is shown again in either case, which
// puts the tolerance in force back after a beep.
void Join_FieldCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                        int16_t) {
    bool parsed = false;
    const double v = CrvTool_ParseField(texts, &parsed);
    if (parsed && std::isfinite(v) && v > 0.0)
        gBJ.joinTolerance = v;
    else
        Win_Beep();
    ShowJoinField();
}

// A release sets connecting again and clears the hint. A press switches to merging once: while the
// same positive state keeps being reported it equals lastControl, and the hint is not shown again.
int16_t Join_CtrlHook(int16_t flag) {
    const int32_t state = CrvTool_ControlTime();
    if (flag == 0 && (state == 0 || state == -1)) {
        gBJ.mergeMode = 0;
        gBJ.lastControl = state;
        CrvTool_Show(5, 0);
        return 0;
    }
    if (state > 0 && state != gBJ.lastControl) {
        gBJ.lastControl = state;
        CrvTool_Show(4, kHintMerge);
        gBJ.mergeMode = 1;
    }
    return 0;
}

// The stored points that fix an end differ by curve kind, so each branch picks its own indices. An
// undo record is made before any point is changed, since it has to hold the old shape.
int16_t MoveCurveEnd(EntData* entity, const Pt3D& p, int16_t end, bool beep) {
    CurveClass* curve = AsCurve(entity);
    if (!curve || (end != 1 && end != 2))
        return 0;
    const Pt3D q = At(curve, end == 1 ? 0.0 : 1.0);
    // An end already on the target is left alone, without an undo record or a message. This also
    // ends the second half of each pair in Join_ConnectAll.
    if (Pt3DDistance(p, q) <= kJoinSameEnd)
        return 0;
    const int32_t n = curve->GetNumPts();
    const bool points = curve->HasPts() && n > 0;
    bool handled = false;
    curve->Draw(0);
    if ((curve->IsType(QEN_LINE) || curve->IsType(QEN_SPLINE)) && points) {
        curve->UndoAction(1, 0);
        curve->SetPts(end == 1 ? 0 : n - 1, p);
        handled = true;
    } else if (auto* arc = dynamic_cast<CircleClass*>(curve)) {
        arc->UndoAction(6, 0);
        if (end == 1)
            arc->SetStartPoint(p);
        else
            arc->SetEndPoint(p);
        handled = true;
    } else if (curve->IsType(QEN_CONIC) && points && n >= 2) {
        curve->UndoAction(1, 0);
        curve->SetPts(end == 1 ? 0 : 1, p);
        handled = true;
    } else if (curve->IsType(QEN_BSPLINE) && points) {
        Pt3D a, b;
        // Moves a point and its slope point by the same offset, so the curve keeps its direction
        // at that end. With the point at (0,0), its slope point at (1,2) and p = (5,5), the slope
        // point goes to (6,7).
        auto moveWith = [&](int32_t onCurve, int32_t slope) {
            curve->GetPts(&a, onCurve);
            curve->GetPts(&b, slope);
            const Pt3D d = b - a;
            curve->SetPts(onCurve, p);
            curve->SetPts(slope, p + d);
        };
        if (curve->IsSubType(3)) {
            curve->UndoAction(1, 0);
            curve->SetPts(end == 1 ? 0 : n - 1, p);
            handled = true;
        } else if (curve->IsSubType(4) && n >= 2 && n % 2 == 0) {
            // The first half are the curve's points, the second half their slope points.
            curve->UndoAction(1, 0);
            // With n = 8, points 0 to 3 lie on the curve and 4 to 7 are their slope points: the
            // start moves 0 with 4, the end moves 3 with 7.
            if (end == 1)
                moveWith(0, n / 2);
            else
                moveWith(n / 2 - 1, n - 1);
            handled = true;
        } else if (curve->IsSubType(1) && n >= 3) {
            curve->UndoAction(1, 0);
            // Here only the two ends have slope points, stored last. With n = 6 the start moves
            // point 0 with 4, and the end moves point 3 with 5.
            if (end == 1)
                moveWith(0, n - 2);
            else
                moveWith(n - 3, n - 1);
            handled = true;
        }
    }
    // The curve was erased above, so it is regenerated and drawn again even when no branch could
    // move its end.
    curve->Changed();
    if (handled) {
        CrvTool_Show(1, kJoinedText);
        if (beep)
            Win_Beep();
    }
    CrvTool_DrawUnderFeedback(curve);
    return handled ? 1 : 0;
}

int16_t ClosestEndPairWithin(const Pt3D& aStart, const Pt3D& aEnd, const Pt3D& bStart,
                             const Pt3D& bEnd, double tolerance) {
    // The order of the gaps is the result code minus one, and Join_ConnectAll decodes the code by
    // that order. The first gap in range wins, not the smallest: with a tolerance of 0.005, gaps
    // of 2, 0.004, 0.001 and 3 answer 2.
    const double gaps[4] = {Pt3DDistance(aStart, bStart), Pt3DDistance(aStart, bEnd),
                            Pt3DDistance(aEnd, bStart), Pt3DDistance(aEnd, bEnd)};
    for (int16_t k = 0; k < 4; ++k)
        if (gaps[k] > kJoinSameEnd && gaps[k] < tolerance)
            return static_cast<int16_t>(k + 1);
    return 0;
}

int16_t Join_ConnectTwo(EntData* a, EntData* b, const Pt3D& pa, const Pt3D& pb, bool beep) {
    CurveClass* ca = AsCurve(a);
    CurveClass* cb = AsCurve(b);
    if (!ca || !cb)
        return 0;
    Pt3D atA = pa, atB = pb;
    // B is the curve that gets moved, so it must be the one with stored points. The pick positions
    // are swapped along with the curves, or each would be measured on the wrong curve.
    if (!cb->HasPts() && ca->HasPts()) {
        std::swap(ca, cb);
        std::swap(atA, atB);
    }
    if (!cb->HasPts() && !ca->HasPts()) {
        ShowMessageBox(1, CrvTool_Text(kNoPointsText).c_str(), CrvTool_Text(kJoinedText).c_str());
        return 0;
    }
    double tA = 0.0, tB = 0.0;
    ca->ClosestPoint(0, atA, nullptr, nullptr, &tA);
    cb->ClosestPoint(0, atB, nullptr, nullptr, &tB);
    CrvTool_OpenUndo(kUndoJoin);
    // The pick chooses the end by parameter: above 0.5 the end, otherwise the start, so exactly
    // 0.5 counts as the start. The function answers 1 from here on, even when the ends already met
    // and nothing moved.
    const Pt3D e = At(ca, tA > 0.5 ? 1.0 : 0.0, 2);
    MoveCurveEnd(cb, e, tB > 0.5 ? 2 : 1, beep);
    CrvTool_CloseUndo();
    return 1;
}

namespace {

int16_t FindCloseEnds(CurveClass* a, CurveClass* b, double tolerance) {
    const Pt3D as = At(a, 0.0), ae = At(a, 1.0), bs = At(b, 0.0), be = At(b, 1.0);
    // A closed curve has no free end to connect, so a pair containing one is passed over.
    if (Pt3DDistance(as, ae) < kJoinSameEnd || Pt3DDistance(bs, be) < kJoinSameEnd)
        return 0;
    return ClosestEndPairWithin(as, ae, bs, be, tolerance);
}

}  // namespace

int32_t Join_ConnectAll(qenList* curves, double tolerance) {
    std::vector<CurveClass*> list;
    for (int32_t i = 0; curves && i < curves->GetCount(); ++i)
        if (CurveClass* c = AsCurve(static_cast<EntData*>(curves->GetItem(i))))
            list.push_back(c);
    if (list.size() < 2)
        return 0;
    int32_t moved = 0;
    CrvTool_OpenUndo(kUndoJoin);
    // Both orders of a pair are visited, and ends are evaluated afresh each time, so moves already
    // made count. After B has been moved onto A, the reverse visit finds a gap of about zero and
    // does nothing.
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = 0; j < list.size(); ++j) {
            if (i == j || !list[i]->HasPts() || !list[j]->HasPts())
                continue;
            const int16_t k = FindCloseEnds(list[i], list[j], tolerance);
            if (k == 0)
                continue;
            // k names A's end (1, 2: start; 3, 4: end) and B's (odd: start, even: end).
            const Pt3D target = At(list[i], k <= 2 ? 0.0 : 1.0, 2);
            // For k = 2, A's start is the target and B's end is moved onto it. Passing moved == 0
            // limits the beep to the first successful move.
            moved += MoveCurveEnd(list[j], target, k % 2 == 1 ? 1 : 2, moved == 0);
        }
    CrvTool_CloseUndo();
    return moved;
}

// The joined curve is built before anything is recorded, so a pair that cannot be joined leaves
// both curves as they were. The result takes its attributes from the first curve.
int16_t Join_MergeTwo(EntData* a, EntData* b, double tolerance) {
    EntData* joined = nullptr;
    if (!AsCurve(a) || !AsCurve(b) || !JoinCurvePair(a, b, tolerance, &joined) || !joined)
        return 0;
    CrvTool_OpenUndo(kUndoJoin);
    for (EntData* e : {a, b}) {
        e->Draw(0);
        e->UndoAction(5, 1);
    }
    EntData::CopyAttributes(a, joined);
    AddCreated(joined);
    CrvTool_CloseUndo();
    return 1;
}

void CrvTool_JoinCurve() {
    if (!gSelect)
        return;
    // The picks add to the selection: one left from before would be joined too.
    gSelect->DeselectAll(1);
    ShowJoinField();
    EntryBar_SetHandler(Join_FieldCallback, 1);
    SelFilter filter = CurvesOnly();
    filter.selectMode = 2;  // the second curve adds to the first
    gBJ.mergeMode = 0;
    gBJ.lastControl = -2;
    if (gAppContext)
        gAppContext->SetCallback2(Join_CtrlHook);
    while (!gBreakFlag) {
        CrvTool_Show(1, kPromptJoin);
        if (!gSelect->Pick(&filter, 1, 0) || gBreakFlag)
            continue;
        const int32_t count = gSelect->GetCount();
        if (count < 2)
            continue;  // the first curve stays selected for the second
        EntData* a = gSelect->ItemEntity(0);
        EntData* b = gSelect->ItemEntity(1);
        // Read after the pick, because the hook may have changed the mode while the pick was
        // waiting.
        if (gBJ.mergeMode == 0) {
            // One pick can bring in more than two curves. These are connected with the fixed
            // kJoinConnectAllTol, whereas the typed tolerance applies to merging, which takes the
            // first two curves only.
            if (count > 2) {
                qenList picked;
                Select_CollectSelected(0, &picked);
                gSelect->DeselectAll(1);
                Join_ConnectAll(&picked, kJoinConnectAllTol);
            } else {
                // The pick positions belong to the selection's items, so they are copied before
                // the selection is emptied.
                const Pt3D pa = gSelect->Item(0)->points[0], pb = gSelect->Item(1)->points[0];
                gSelect->DeselectAll(1);
                Join_ConnectTwo(a, b, pa, pb, true);
            }
        } else {
            gSelect->DeselectAll(1);
            Join_MergeTwo(a, b, gBJ.joinTolerance);
        }
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    EntryBar_SetHandler(nullptr, 1);
}

void CrvTool_ResetBreakJoinTools() { gBJ = BreakJoinState(); }
