// Set Slope: the methods on interpolating B-splines and Bezier curves, and the tool's loop.
#include "curve_tools/crv_tool_slope.h"

#include <cmath>
#include <vector>

#include "curve_tools/crv_tool_circles.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_class.h"
#include "curves/tool_opts.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_face_queries.h"
#include "shell/program_flags.h"
#include "toolkit/input_str_dlg.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// Changes the end or point slopes of a picked curve by one of five methods, chosen in the message
// line and run in a loop until the pick fails or a break comes. A pick yields a curve, a position
// and, if a definition point lies under it, that point's index; each method turns these into the
// through point and the handle it belongs to. Interpolating splines (subtype 1) have handles at
// their two ends, while Bezier curves (subtype 4) have one for each through point. Handles are
// stored as positions among the curve's points, so a slope is the handle minus its point. The
// methods return 0 when they do not apply, and the loop wraps each call in an undo step.
constexpr uint32_t kUndoSlope = 370;
constexpr uint32_t kPromptReference = 361;
constexpr uint32_t kPromptReferencePoint = 362;
constexpr int16_t kCursorReferencePoint = 87;
constexpr int16_t kCursorTool = 38;

// Gives null for a null entity and for other types, so the methods need just one test.
BSplClass* AsSpline(EntData* e) {
    return e && e->IsType(QEN_BSPLINE) ? dynamic_cast<BSplClass*>(e) : nullptr;
}

Pt3D Pt(EntData* e, int32_t i) {
    Pt3D p;
    e->GetPts(&p, i);
    return p;
}

// Interpolating B-spline: 0 the start, 1 the end, -1 neither, by the picked index or, without
// one, by where the pick landed.
int32_t EndOf(BSplClass* s, int32_t index, const Pt3D& at, bool byLocation) {
    // The n through points come first, then the start handle at n and the end handle at n + 1.
    // With n = 5, indices 0 and 5 mean the start, 4 and 6 the end, and 2 means neither. The
    // location is consulted only when there is no index, so a pick on an inner point is refused,
    // not moved to an end.
    const int32_t n = s->CurvePointCount();
    if (index == 0 || index == n)
        return 0;
    if (index == n - 1 || index == n + 1)
        return 1;
    if (index >= 0 || !byLocation)
        return -1;
    Pt3D near;
    double t = 0.0;
    s->ClosestPoint(0, at, &near, nullptr, &t);
    // The halfway parameter itself goes to the end.
    return t >= 0.5 ? 1 : 0;
}

// Bezier: the through point meant (a handle means its point; no index: the nearest point).
int32_t PointOf(BSplClass* s, int32_t index, const Pt3D& at, bool byLocation) {
    // The first half of the points are through points and the second half their handles, in the
    // same order. With 8 points n is 4, so index 6 is the handle of point 2.
    const int32_t n = s->GetNumPts() / 2;
    if (index >= n && index < 2 * n)
        return index - n;
    if (index >= 0 && index < n)
        return index;
    if (!byLocation)
        return -1;
    int32_t best = -1;
    // Also a limit: when no through point is nearer than this, the result stays -1.
    double least = 100000.0;
    for (int32_t i = 0; i < n; ++i) {
        const double d = Distance(Pt(s, i), at);
        if (d < least) {
            least = d;
            best = i;
        }
    }
    return best;
}

void Redraw(BSplClass* s) {
    s->Draw(0);
    // Tells the curve that its points have moved before it is drawn again.
    s->Changed();
    CrvTool_DrawUnderFeedback(s);
}

// The end must be 0 or 1: a -1 from EndOf would become a huge index here, so the callers test for
// it first. A list that is too short is filled up with 0, the value for a free slope; 1 marks a
// slope that was set.
void SetStatus(BSplClass* s, int32_t end, uint8_t value) {
    if (s->SlopeStatus.size() < 2)
        s->SlopeStatus.resize(2, 0);
    s->SlopeStatus[static_cast<size_t>(end)] = value;
}

Pt3D WorkAxis(bool normal) {
    // Without a work plane the world X and Z axes stand in.
    Pt3D v = normal ? Pt3D(0, 0, 1) : Pt3D(1, 0, 0);
    if (gWorkPlane) {
        if (normal)
            gWorkPlane->GetNormal(&v);
        else
            gWorkPlane->GetXAxis(&v);
    }
    return v;
}

// The definition point under the pick (within the aperture), -1 when none.
int32_t PickedIndex(EntData* curve, const Pt3D& at) {
    if (!gCurrentView)
        return -1;
    int16_t x = 0, y = 0;
    gCurrentView->WorldToScreen(at.x, at.y, at.z, &x, &y);
    int32_t best = -1;
    double least = 0.0;
    // Goes through handles as well as through points. The aperture test is made on the screen, but
    // among the points that pass it the one nearest in model space wins.
    for (int32_t i = 0; i < curve->GetNumPts(); ++i) {
        const Pt3D p = Pt(curve, i);
        const double d = Distance(p, at);
        if (DraftAsst::IsWithinAperture(x, y, p) && (best < 0 || d < least)) {
            best = i;
            least = d;
        }
    }
    return best;
}

}  // namespace

int32_t SlopeTool_Method() {
    // The choice is kept as a double, so it is checked before the conversion: 5.9 gives 5, while
    // 0.5, 6.0 and NaN give 1. CrvTool_SetSlope indexes its prompts with the result and relies on
    // the range 1 to 5.
    const double v = gSlopeMethod;
    if (!std::isfinite(v) || v < 1.0 || v >= 6.0)
        return 1;
    return static_cast<int32_t>(v);
}

// Half the distance to the neighbouring through point, or to the nearer one inside the curve: with
// neighbours 6 and 10 away the length is 3. An index outside the range is treated as the nearest
// end, and a curve with fewer than two through points gives 0.
double SlopeTool_StandardLength(BSplClass* s, int32_t i) {
    const int32_t n = s->GetNumPts() / 2;
    if (n < 2)
        return 0.0;
    if (i <= 0)
        return Distance(Pt(s, 0), Pt(s, 1)) / 2.0;
    if (i >= n - 1)
        return Distance(Pt(s, n - 1), Pt(s, n - 2)) / 2.0;
    return std::min(Distance(Pt(s, i), Pt(s, i - 1)), Distance(Pt(s, i), Pt(s, i + 1))) / 2.0;
}

int16_t SlopeTool_FreeSlopes(EntData* curve, int32_t index, const Pt3D& at) {
    BSplClass* s = AsSpline(curve);
    if (!s)
        return 0;
    if (s->IsSubType(1)) {
        // No fallback to the location here: without an index that names an end, nothing is freed.
        const int32_t end = EndOf(s, index, at, false);
        if (end < 0)
            return 0;
        s->ClearSlopeStatus(s->SlopeStart + end, false);
        SetStatus(s, end, 0);
        Redraw(s);
        return 1;
    }
    if (!s->IsSubType(4))
        return 0;
    const int32_t n = s->GetNumPts() / 2;
    if (n < 2)
        return 0;
    // The handles of an interpolating B-spline through the through points alone.
    std::vector<Pt3D> through;
    for (int32_t i = 0; i < n; ++i)
        through.push_back(Pt(s, i));
    // The fit is given the through points alone, so the handles the curve has now can't influence
    // the result.
    BSplClass temporary;
    temporary.SetSubType(4);
    temporary.AssignPts(through.data(), n);
    std::vector<Pt3D> handles;
    // A failed or short fit returns here, before the curve has been touched.
    if (!BSpl_FitThroughPoints(&temporary, false, &handles) ||
        static_cast<int32_t>(handles.size()) < n)
        return 0;
    s->Draw(0);
    // A point or its handle limits the change to that one handle; a negative result resets the
    // handles of all through points.
    const int32_t only = PointOf(s, index, at, false);
    for (int32_t i = 0; i < n; ++i)
        if (only < 0 || i == only)
            s->SetPts(n + i, handles[static_cast<size_t>(i)]);
    Redraw(s);
    return 1;
}

int16_t SlopeTool_ReverseSlope(EntData* curve, int32_t index, const Pt3D& at) {
    BSplClass* s = AsSpline(curve);
    if (!s)
        return 0;
    if (s->IsSubType(1)) {
        const int32_t end = EndOf(s, index, at, true);
        if (end < 0)
            return 0;
        const int32_t n = s->CurvePointCount();
        // Mirrors the handle through its point, which keeps its length: point (2,0) with handle
        // (5,1) gives (-1,-1).
        const Pt3D p = Pt(s, end == 0 ? 0 : n - 1), h = Pt(s, n + end);
        s->SetPts(n + end, p + (p - h));
        // The end now has a slope of its own, so it is marked as set even if it was free before.
        SetStatus(s, end, 1);
        Redraw(s);
        return 1;
    }
    if (!s->IsSubType(4))
        return 0;
    const int32_t n = s->GetNumPts() / 2;
    const int32_t i = PointOf(s, index, at, true);
    if (i < 0)
        return 0;
    const Pt3D p = Pt(s, i), h = Pt(s, n + i);
    s->SetPts(n + i, p + (p - h));
    Redraw(s);
    return 1;
}

// Turns a handle to an angle in degrees, measured from the work plane's X axis about its normal.
// With typed null the user is asked, starting from the present angle. The present angle is stored
// in current before that, so the caller receives it even when the entry is cancelled.
int16_t SlopeTool_SetSlopeAngle(EntData* curve, int32_t index, const Pt3D& at,
                                const double* typed, double* current) {
    BSplClass* s = AsSpline(curve);
    if (!s || (!s->IsSubType(1) && !s->IsSubType(4)))
        return 0;
    int32_t pointIndex = -1, handleIndex = -1, end = -1;
    if (s->IsSubType(1)) {
        end = EndOf(s, index, at, true);
        if (end < 0)
            return 0;
        const int32_t n = s->CurvePointCount();
        pointIndex = end == 0 ? 0 : n - 1;
        handleIndex = n + end;
    } else {
        const int32_t i = PointOf(s, index, at, true);
        if (i < 0)
            return 0;
        pointIndex = i;
        handleIndex = s->GetNumPts() / 2 + i;
    }
    const Pt3D p = Pt(s, pointIndex), h = Pt(s, handleIndex);
    const Pt3D x = WorkAxis(false), z = WorkAxis(true);
    const Pt3D px = p + x;
    double angle = AngleAroundAxis(&px, &p, &h, &z);
    // A handle lying on its point has no direction to measure, so an angle that isn't finite
    // counts as 0.
    if (!std::isfinite(angle))
        angle = 0.0;
    // Brings negative angles into the range from 0 up to 360: -30 becomes 330.
    angle = std::fmod(angle + 360.0, 360.0);
    if (current)
        *current = angle;
    if (typed) {
        angle = *typed;
    } else if (!InputStrDlg_RunExpression(CrvTool_Text(363).c_str(), &angle)) {
        return 0;
    }
    if (!std::isfinite(angle))
        return 0;
    Matrix3D turn;
    const Pt3D origin;
    // The rotation is about the origin because it turns a direction; the point's position is added
    // afterwards.
    MakeAxisRotation(&origin, z, angle, &turn);
    Pt3D dir = x;
    TransformPoints(1, &dir, &turn);
    // Only the length of the old handle is kept. The new direction is the X axis turned about the
    // normal, so the handle ends up parallel to the work plane even if it was tilted before.
    const double length = Distance(p, h);
    s->Draw(0);
    s->SetPts(handleIndex, p + Pt3DScaleToLength(dir, length));
    if (end >= 0)
        SetStatus(s, end, 1);
    Redraw(s);
    return 1;
}

int16_t SlopeTool_ReferenceDirection(EntData* reference, const Pt3D& clicked, const Pt3D& slope,
                                     Pt3D* out) {
    // The result takes this length, so matching changes the direction of a slope but not its size.
    // A slope of practically no length is refused, as it can't tell which way the reference should
    // point.
    const double length = slope.Length();
    if (!reference || !out || !(length > 1e-14))
        return 0;
    Pt3D d;
    if (reference->GetCategory() == 1) {
        auto* curve = dynamic_cast<CurveClass*>(reference);
        if (!curve)
            return 0;
        Pt3D nearest, tangent;
        double t = 0.0;
        curve->ClosestPoint(0, clicked, &nearest, &tangent, &t);
        d = tangent;
        // A tangent depends on which way the reference was drawn, so it is flipped to the side of
        // the present slope. For slope (3,4,0) and tangent (-2,0,0) the dot product is -6; the
        // flipped tangent, scaled to length 5, gives (5,0,0).
        if (Dot(d, slope) < 0.0)
            d = d * -1.0;
    } else if (reference->GetCategory() == QEN_ASURFACE) {
        Pt3D nearest, du, dv;
        GEI_ProjectPointToFaces(reference, clicked, &nearest, &du, &dv);
        // The surface direction nearer the current slope's line, turned against it.
        d = std::fabs(Dot(du, slope)) >= std::fabs(Dot(dv, slope)) ? du : dv;
        if (Dot(d, slope) > 0.0)
            d = d * -1.0;
    } else {
        return 0;
    }
    // A reference without a usable direction at that spot fails here, leaving out unchanged.
    if (!(d.Length() > 1e-14))
        return 0;
    *out = Pt3DScaleToLength(d, length);
    return 1;
}

int16_t SlopeTool_PickReferenceTangent(const Pt3D& slope, Pt3D* out) {
    if (!gSelect)
        return 0;
    CrvTool_Show(1, kPromptReference);
    SelFilter filter = gSelect->filter;
    filter.requiredCount = 1;
    filter.maxCount = 1;
    const bool picked = gSelect->Pick(&filter, 0, 0);
    // Has to be read before the selection is emptied on the next line.
    EntData* reference = picked && gSelect->GetCount() > 0 ? gSelect->ItemEntity(0) : nullptr;
    gSelect->DeselectAll(1);
    if (!reference || gBreakFlag)
        return 0;
    CrvTool_Show(1, kPromptReferencePoint);
    EVT_Cursor(1, kCursorReferencePoint, 0);
    InputEvent input(1, 1);
    input.showMarks = 0;
    input.Collect(1);
    // The tool's cursor is put back before the result is tested, so the failure return below
    // leaves it right too.
    EVT_Cursor(1, kCursorTool, 0);
    // The reference is checked again because input was handled since it was picked.
    if (gBreakFlag || input.count < 1 || !CrvTool_IsLive(reference))
        return 0;
    return SlopeTool_ReferenceDirection(reference, input.RefPts(0), slope, out);
}

int16_t SlopeTool_MatchSlope(EntData* curve, int32_t index, const Pt3D& at,
                             const Pt3D* direction) {
    // The current slope of the end or point meant, and where the matched one goes.
    BSplClass* s = AsSpline(curve);
    // ACurves take part only with subtype 20; others are dropped here and refused by the test
    // below.
    auto* acurve = curve && curve->IsType(QEN_ACURVE) ? dynamic_cast<ACurveClass*>(curve) : nullptr;
    if (acurve && !acurve->IsSubType(20))
        acurve = nullptr;
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (!c || (!acurve && (!s || !(s->IsSubType(1) || s->IsSubType(3) || s->IsSubType(4)))))
        return 0;
    // The point that stays and the point that moves. They are worked out per curve kind first, so
    // that the change itself can be written once for each layout.
    int32_t fixed = -1, moved = -1, end = -1;
    Pt3D current;
    if (s && s->IsSubType(4)) {
        const int32_t k = PointOf(s, index, at, true);
        if (k < 0)
            return 0;
        fixed = k;
        moved = s->GetNumPts() / 2 + k;
        current = Pt(s, moved) - Pt(s, fixed);
    } else {
        // Interpolating splines take the end by the pick; the control-point curves by where
        // the pick landed on the curve.
        if (s && s->IsSubType(1)) {
            end = EndOf(s, index, at, true);
        } else {
            Pt3D near;
            double t = 0.0;
            c->ClosestPoint(0, at, &near, nullptr, &t);
            end = t >= 0.5 ? 1 : 0;
        }
        if (end < 0)
            return 0;
        Pt3D point, derivative;
        // The direction comes from the curve's derivative at the end, which runs along the curve
        // at both ends.
        if (!c->Evaluate(0, end == 1 ? 1.0 : 0.0, &point, &derivative))
            return 0;
        const int32_t n = s && s->IsSubType(1) ? s->CurvePointCount() : curve->GetNumPts();
        if (n < 2)
            return 0;
        double length = 0.0;
        if (s && s->IsSubType(1)) {
            // With 5 through points, the start keeps 0 and moves 5, and the end keeps 4 and moves
            // 6.
            fixed = end == 0 ? 0 : n - 1;
            moved = n + end;
            length = Distance(Pt(s, fixed), Pt(s, moved));
        } else {
            // A control-point curve has no handles; the control point next to the end sets the
            // slope. With 6 points, the start moves 1 and the end moves 4.
            fixed = end == 0 ? 0 : n - 1;
            moved = end == 0 ? 1 : n - 2;
            length = Distance(Pt(curve, fixed), Pt(curve, moved));
        }
        if (!(derivative.Length() > 1e-14))
            return 0;
        // Joins the derivative's direction to the length of the present handle or leg, so that the
        // derivative's own size doesn't carry over.
        current = Pt3DScaleToLength(derivative, length);
    }
    Pt3D taken;
    // A given direction replaces the interactive pick and is used as it points, without being
    // flipped; only its length is adapted.
    if (direction) {
        if (!(current.Length() > 1e-14) || !(direction->Length() > 1e-14))
            return 0;
        taken = Pt3DScaleToLength(*direction, current.Length());
    } else if (!SlopeTool_PickReferenceTangent(current, &taken)) {
        return 0;
    }
    curve->Draw(0);
    const Pt3D p = Pt(curve, fixed);
    if (s && s->IsSubType(1)) {
        // The end handle lies beyond the curve's last point in the direction of travel, so the
        // slope is added at both ends, unlike the leg of a control-point curve.
        curve->SetPts(moved, p + taken);
        SetStatus(s, end, 1);
    } else if (s && s->IsSubType(4)) {
        curve->SetPts(moved, p + taken);
    } else {
        // The end leg of a control-point curve: the start's leg leaves P[0], the end's arrives
        // at P[n-1].
        curve->SetPts(moved, end == 0 ? p + taken : p - taken);
        if (acurve && acurve->Nurbs)
            acurve->StoreControlPoints();
    }
    curve->Changed();
    CrvTool_DrawUnderFeedback(curve);
    return 1;
}

// Gives a Bezier handle its standard length without turning it. For a point at (0,0) with
// neighbours 6 and 8 away, a handle at (10,0) moves to (3,0). Needs a picked point or handle, as
// the location alone is not used.
int16_t SlopeTool_NormalizeHandles(EntData* curve, int32_t index, const Pt3D& at) {
    BSplClass* s = AsSpline(curve);
    if (!s || !s->IsSubType(4))
        return 0;
    const int32_t n = s->GetNumPts() / 2;
    const int32_t i = PointOf(s, index, at, false);
    if (i < 0)
        return 0;
    const Pt3D p = Pt(s, i), h = Pt(s, n + i);
    // A handle lying on its point has no direction to keep, so it is left alone.
    if (Distance(p, h) <= 0.0)
        return 0;
    s->Draw(0);
    s->SetPts(n + i, p + Pt3DScaleToLength(h - p, SlopeTool_StandardLength(s, i)));
    Redraw(s);
    return 1;
}

void CrvTool_SetSlope() {
    // Indexed by the method number, which starts at 1; entry 0 is only a filler.
    static const uint32_t prompts[6] = {0, 366, 367, 368, 369, 4132};
    while (!gBreakFlag) {
        const int32_t method = SlopeTool_Method();
        if (gMsgLine) {
            gMsgLine->ResetFields();
            // The field's tip says what it chooses; the alignment's tip text stays its own.
            gMsgLine->SetField(kMsgFieldChoiceList, 0, 0, method, 11, "",
                               CrvTool_Text(365).c_str());
            gMsgLine->ResetFocusField();
            MsgLine_Draw();
        }
        CrvTool_Show(1, prompts[method]);
        EntData* curve = nullptr;
        Pt3D at;
        if (!CrvTool_PickCurve(&curve, &at) || gBreakFlag)
            break;
        if (gMsgLine)
            gSlopeMethod = gMsgLine->GetField(0);
        const int32_t index = PickedIndex(curve, at);
        // Freeing the slopes takes a pick on a point of the curve.
        if (!(curve->IsType(QEN_BSPLINE) || curve->IsType(QEN_ACURVE)) ||
            (method == 1 && index < 0))
            continue;
        CrvTool_OpenUndo(kUndoSlope);
        // Recorded before the method runs, while the curve still has its old points.
        curve->UndoAction(6, 0);
        switch (method) {
        case 1: SlopeTool_FreeSlopes(curve, index, at); break;
        case 2: SlopeTool_MatchSlope(curve, index, at); break;
        case 3: SlopeTool_ReverseSlope(curve, index, at); break;
        case 4: SlopeTool_SetSlopeAngle(curve, index, at); break;
        case 5: SlopeTool_NormalizeHandles(curve, index, at); break;
        default: break;
        }
        CrvTool_CloseUndo();
        // Lets entities linked to the curve follow its new shape.
        LinkMgr::PropagateChange(0, curve);
        // Empties the selection so that the next pass starts with a fresh pick.
        if (gSelect)
            gSelect->DeselectAll(1);
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine)
        gMsgLine->Clear();
}
