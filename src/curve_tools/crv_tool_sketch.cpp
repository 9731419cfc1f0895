// Sketch: the stroke's samples, the fit, the even resampling, the NURBS curve and its closure;
// on a surface, the stroke projected along the view onto the picked solid's face or surface.
#include "curve_tools/crv_tool_sketch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "curve_tools/crv_tool_families.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/curve_convert.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "math/point_geometry.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "shell/message_box.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "surfaces/gei_projection.h"
#include "views/view_class.h"

namespace {

// Turns a freehand drag into a curve, one stroke per pass of the tool's loop. Each stroke installs
// the Control callback, picks a target first in the surface mode, then gathers cursor samples
// until the button is released. The samples go either through a planar fit, even resampling and
// fairing, or along sight lines onto the target, and both routes end in the same step that adds
// the curve to the document. The callback and the stroke share gSketch.closed, which is read once
// sampling has ended. A set gBreakFlag ends the waiting loops, and the stroke's samples are then
// dropped.
constexpr uint32_t kUndoSketch = 3248;
// Curves with more control points than this skip the fairing pass in SketchTool_FinishPlanar.
constexpr int32_t kFairMaxPoints = 1000;
constexpr uint32_t kPromptStroke = 3247;
constexpr uint32_t kPromptSurface = 4584;
constexpr uint32_t kLeftTheFace = 4581;
constexpr uint32_t kSketchTitle = 4582;
constexpr uint32_t kMissedTheEntity = 4583;
// The position in this array is the mode itself: 0 sketches on the work plane, 1 on a picked
// surface or solid.
constexpr int16_t kModeButtons[2] = {294, 306};
constexpr uint32_t kModeTips[2] = {4577, 4578};
constexpr int16_t kHitCapacity = 10;

// State shared between the Control callback, which writes it, and the stroke, which reads closed
// after sampling.
struct SketchTool {
    bool closed = false;
    // Control time of the last press acted on, so that repeated calls during one press do nothing
    // more.
    int32_t lastPress = -1;
};
SketchTool gSketch;

// Compares axis by axis, not by distance. It decides both whether a sample repeats the previous
// one and whether a stroke ends where it began.
bool Same(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// Gives both ends of a spline one common slope. The through points fill indices 0 to n-1, the
// start handle is at n and the end handle at n+1; with 6 through points the handles are 6 and 7.
// Handles are positions, not vectors, so copying one to the other gives equal slopes only when the
// first and last through points coincide, which the callers check first.
void CloseSmoothly(BSplClass* s) {
    const int32_t n = s->CurvePointCount();
    if (n < 2 || s->GetNumPts() < n + 2)
        return;
    s->SlopeStatus.assign(2, 1);
    Pt3D start;
    s->GetPts(&start, n);
    s->SetPts(n + 1, start);
    s->Changed();
}

// One stroke from the press to the release, the samples in model points.
std::vector<Pt3D> ReadStroke() {
    std::vector<Pt3D> samples;
    int16_t x = 0, y = 0, button = 0, window = -1;
    uint8_t key = 0;
    // Waits for the press; window then holds where it happened.
    while (!gBreakFlag && button == 0)
        EVT_ReadInput(&x, &y, &key, &button, 1, &window);
    if (gBreakFlag)
        return samples;
    const int16_t started = window;
    Pt3D p;
    DraftAsst::GetCursorPoint(&p);
    samples.push_back(p);
    int16_t lastX = x, lastY = y;
    // Ends on release, on leaving the window where the press happened, on a break or at the sample
    // limit. The samples gathered so far are returned in each case.
    while (!gBreakFlag && static_cast<int32_t>(samples.size()) < kSketchMaxSamples) {
        EVT_ReadInput(&x, &y, &key, &button, 0, &window);
        if (button == 0 || window != started)
            break;
        // A move of 4 pixels or less both ways adds nothing.
        if (std::abs(x - lastX) > 4 || std::abs(y - lastY) > 4) {
            DraftAsst::GetCursorPoint(&p);
            // A sample snapped onto the previous one (the grid) adds nothing to the fit.
            if (!Same(p, samples.back()))
                samples.push_back(p);
            // The reference pixel moves only after a large enough move, so slow drags add up: from
            // x = 100, positions 103 and 104 are ignored and 105 is read. It moves even when the
            // sample was dropped as a repeat.
            lastX = x;
            lastY = y;
        }
    }
    return samples;
}

void Refuse(uint32_t text) {
    ShowMessageBox(1, CrvTool_Text(text).c_str(), CrvTool_Text(kSketchTitle).c_str());
}

// Adds a made curve as one undo step, selected and drawn.
void AddSketched(EntData* curve) {
    // Takes over the curve by adding it to the document. The callers have already checked that
    // DocEntities() is not null.
    DocEntities()->Add(curve);
    CrvTool_OpenUndo(kUndoSketch);
    curve->UndoAction(3, 0);
    if (gSelect)
        gSelect->SelectEntity(curve, 1);
    CrvTool_DrawUnderFeedback(curve);
    CrvTool_CloseUndo();
}

// The solid or surface to sketch on, picked with the selection's filter narrowed to them.
EntData* PickTarget() {
    if (!gSelect)
        return nullptr;
    // Works on a copy, so the selection's own filter keeps its settings.
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, QEN_SOLID, SELF_ONLY);
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_SET);
    filter.requiredCount = 1;
    filter.maxCount = 1;
    CrvTool_Show(1, kPromptSurface);
    const bool picked = gSelect->Pick(&filter, 0, 0);
    EntData* target = picked && gSelect->GetCount() > 0 ? gSelect->ItemEntity(0) : nullptr;
    if (gBreakFlag)
        return nullptr;
    return target;
}

}  // namespace

EntData* SketchTool_ProjectStroke(EntData* target, const std::vector<Pt3D>& samples,
                                  bool closed) {
    // Without a view there is no line of sight to follow.
    if (!target || !gCurrentView)
        return nullptr;
    Pt3D eye, ref;
    double nearDist = 0, farDist = 0;
    gCurrentView->GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, 0);
    Pt3D d = ref - eye;
    // Written as a negated comparison so that a NaN length is refused along with zero, before the
    // division below.
    if (!(d.Length() > 0.0))
        return nullptr;
    d = d * (1.0 / d.Length());
    const bool solid = target->IsType(QEN_SOLID);
    std::vector<Pt3D> onFace;
    onFace.reserve(samples.size() + 10);
    // Stays -1 for a surface target; for a solid, the first sample whose face is found fixes it
    // for the whole stroke.
    int32_t face = -1;
    bool faceKnown = false;
    // The sight line runs 500 units to each side of the sample along the view direction, so a
    // target farther away than that counts as missed. One miss abandons the whole stroke.
    for (const Pt3D& p : samples) {
        // The sample's line of sight through the target.
        LineClass sight(p - d * 500.0, p + d * 500.0);
        Pt3D hits[kHitCapacity];
        int32_t count = 0;
        if (!GEI_IntersectCurveWithFaces(target, &sight, kHitCapacity, hits, &count) ||
            count <= 0) {
            Refuse(kMissedTheEntity);
            return nullptr;
        }
        Pt3D hit;
        // The reported count is capped at the array's capacity before the hits are read. Choosing
        // the hit nearest the eye keeps the stroke on the visible side of the target.
        FindNearestPoint(&eye, hits, std::min<int32_t>(count, kHitCapacity), &hit);
        if (solid) {
            Pt3D closest;
            double u = 0, v = 0;
            int32_t id = -1;
            // A sample whose face can't be determined is left out without a message, which is why
            // the number of points is checked again after the loop.
            if (!GEI_EntityClosestPoint(target, hit, &closest, &u, &v, &id))
                continue;
            if (faceKnown && id != face) {
                Refuse(kLeftTheFace);
                return nullptr;
            }
            face = id;
            faceKnown = true;
        }
        onFace.push_back(hit);
    }
    if (onFace.size() < 2)
        return nullptr;
    if (closed)
        onFace.push_back(onFace.front());
    BSplClass* made = nullptr;
    if (!SetBSplineFromPoints(onFace.data(), static_cast<int32_t>(onFace.size()), 1, &made) ||
        !made)
        return nullptr;
    // Holds for a stroke closed with Control and also for one that happens to end on its starting
    // point.
    if (Same(onFace.front(), onFace.back()))
        CloseSmoothly(made);
    EntData* projected = nullptr;
    if (GEI_ProjectCurveToFace(made, target, solid ? face : -1, &projected) && projected) {
        // The projection replaces the fitted spline, which is freed here; otherwise the spline
        // itself is handed to the caller.
        delete made;
        return projected;
    }
    return made;
}

EntData* SketchTool_AddOnSurface(const std::vector<Pt3D>& samples, EntData* target,
                                 bool closed) {
    // Checked before any work, so that no curve is made that could not be added and would be left
    // without an owner.
    if (!DocEntities())
        return nullptr;
    EntData* curve = SketchTool_ProjectStroke(target, samples, closed);
    if (curve)
        AddSketched(curve);
    return curve;
}

// Takes the samples by value because closing the stroke changes the list.
ACurveClass* SketchTool_FinishPlanar(std::vector<Pt3D> samples, bool closed) {
    if (samples.size() < 5 || !gCurrentView || !DocEntities())
        return nullptr;
    if (closed) {
        // A stroke that filled the buffer gives up its last sample for the closing copy.
        if (static_cast<int32_t>(samples.size()) >= kSketchMaxSamples)
            samples.pop_back();
        samples.push_back(samples.front());
    }
    BSplClass* made = nullptr;
    if (!SetBSplineFromPoints(samples.data(), static_cast<int32_t>(samples.size()), 1, &made) ||
        !made)
        return nullptr;
    // Owns the fitted spline from here on, so each early return below frees it.
    std::unique_ptr<BSplClass> spline(made);
    if (Same(samples.front(), samples.back()))
        CloseSmoothly(spline.get());
    const double length = spline->GetLength(0.0, 1.0);
    const double width = std::fabs(gCurrentView->viewMax.x - gCurrentView->viewMin.x);
    // The negated tests also catch NaN, which must not reach the conversion to an integer below.
    if (!(width > 0.0) || !std::isfinite(width) || !(length > 0.0) || !std::isfinite(length))
        return nullptr;
    // Aims at 40 points per view width of curve, so the density follows the zoom: a curve 100 long
    // in a view 200 wide gets 20 points, 100 / 19 apart. The lower limit of 2 keeps m - 1 from
    // being zero in the step.
    const double count = std::trunc(40.0 * length / width);
    const int32_t m = static_cast<int32_t>(std::clamp(count, 2.0, 3998.0));
    const double step = length / (m - 1);
    std::vector<Pt3D> even(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i)
        spline->PointAtLength(i * step, &even[static_cast<size_t>(i)], nullptr, nullptr);
    // Replaces the last point with the spline's exact end, so that rounding in the arc length
    // can't shift it off the end or open a closed curve.
    spline->GetPts(&even[static_cast<size_t>(m - 1)], spline->CurvePointCount() - 1);
    // Starts out pointing at the existing spline, so the refit goes into that object, which the
    // conversion below then reads.
    BSplClass* refit = spline.get();
    if (!SetBSplineFromPoints(even.data(), m, 1, &refit))
        return nullptr;
    NurbDataClass data;
    if (!GEI_GetCurveSplineData(spline.get(), &data, true))
        return nullptr;
    std::unique_ptr<ACurveClass> curve(ACurveClass::ACurveClassFromNurbs(data));
    if (!curve || !curve->Changed())
        return nullptr;
    curve->RefreshNurbData();
    // The fairing value scales with the view, 1.6 for a view 200 wide, so it looks the same at any
    // zoom.
    if (curve->GetNumPts() <= kFairMaxPoints)
        FairControlPolygon(curve.get(), 0.008 * width);
    // Comes after the fairing, so that the neighbours it balances are the faired ones.
    if (closed)
        SketchTool_SmoothClosure(curve.get());
    ACurveClass::ConvertToSubtype20(curve.get());
    // Ownership passes to the document through AddSketched; the returned pointer is only for the
    // caller's use.
    ACurveClass* result = curve.release();
    AddSketched(result);
    return result;
}

void SketchTool_SmoothClosure(ACurveClass* curve) {
    if (!curve || !curve->IsSubType(20))
        return;
    const int32_t n = curve->GetNumPts();
    // With fewer than 4 points, indices 1 and n - 2 are not two distinct inner points.
    if (n < 4)
        return;
    Pt3D p0, a, b;
    curve->GetPts(&p0, 0);
    curve->GetPts(&a, 1);
    curve->GetPts(&b, n - 2);
    // Draws the neighbours together by a fifth of their gap from each side, then shifts both so
    // that their midpoint falls on p0, which stays put. With p0 (0,0), a (4,2) and b (-2,2), the
    // midpoint is (1,2) and v is (-1,-2), giving (1.8,0) and (-1.8,0): one straight line through
    // p0.
    const Pt3D mid = (a + b) * 0.5;
    const Pt3D v = p0 - mid;
    const Pt3D a2 = a + (b - a) * 0.2, b2 = b + (a - b) * 0.2;
    curve->SetPts(1, a2 + v);
    curve->SetPts(n - 2, b2 + v);
    // The NURBS data holds its own control points, so they are changed in step, provided that the
    // counts agree.
    if (curve->Nurbs && curve->Nurbs->numCtrlPts == n) {
        curve->Nurbs->ctrlPts[1] = a2 + v;
        curve->Nurbs->ctrlPts[n - 2] = b2 + v;
    }
    curve->Changed();
}

int16_t SketchTool_OnCtrlKey(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    // A time of zero or less means Control is not down, which clears the closed state; a time not
    // seen before is a new press and sets it.
    if (t <= 0) {
        MsgLine_Show(5, 0, "");
        gSketch.closed = false;
    } else if (t != gSketch.lastPress) {
        gSketch.lastPress = t;
        gSketch.closed = true;
    }
    return 1;
}

bool SketchTool_Closed() { return gSketch.closed; }

void SketchTool_Stroke(bool onSurface) {
    if (gAppContext)
        gAppContext->SetCallback2(SketchTool_OnCtrlKey);
    EntData* target = onSurface ? PickTarget() : nullptr;
    if (!onSurface || target) {
        CrvTool_Show(1, kPromptStroke);
        // Dispatches the messages still queued before the stroke starts waiting for its press.
        while (!gBreakFlag && Win_PeekAndDispatch() != 0) {
        }
        std::vector<Pt3D> samples;
        if (!gBreakFlag)
            samples = ReadStroke();
        if (!gBreakFlag) {
            if (onSurface) {
                // Deselects the target so that only the new curve ends up selected.
                if (gSelect)
                    gSelect->DeselectAll(1);
                // Events were handled during the stroke, so the target is checked to be still
                // there before it is used.
                if (CrvTool_IsLive(target))
                    SketchTool_AddOnSurface(samples, target, gSketch.closed);
            } else {
                SketchTool_FinishPlanar(std::move(samples), gSketch.closed);
            }
        }
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

void CrvTool_SketchSpline() {
    // A damaged or hand-edited options file may hold any value: only 0 and 1 name a mode.
    if (gLastSketchSelect > 1)
        gLastSketchSelect = 0;
    if (gMsgLine) {
        gMsgLine->ResetFields();
        gMsgLine->clickedField = gLastSketchSelect;
        for (int i = 0; i < 2; ++i)
            gMsgLine->SetField(kMsgFieldPictureButton, i, 1, kModeButtons[i], 0, "",
                               CrvTool_Text(kModeTips[i]).c_str());
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    while (!gBreakFlag) {
        // The mode is read at the start of a stroke; a button clicked meanwhile counts from the
        // next one.
        SketchTool_Stroke(gLastSketchSelect == 1);
        if (gMsgLine && gMsgLine->clickedField <= 1)
            gLastSketchSelect = gMsgLine->clickedField;
        MessageLine::ClearPendingCancel();
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    if (gMsgLine)
        gMsgLine->Clear();
}
