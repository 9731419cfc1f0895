// Sketch: the stroke's samples, the fit, the even resampling, the NURBS curve and its closure.
#include "curve_tools/crv_tool_sketch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "curve_tools/crv_tool_families.h"
#include "curves/acurve_class.h"
#include "curves/bspline_class.h"
#include "curves/bspline_makers.h"
#include "curves/curve_convert.h"
#include "curves/curve_kernel.h"
#include "curves/nurb_data_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/select_set.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kUndoSketch = 3248;
constexpr int32_t kFairMaxPoints = 1000;

struct SketchTool {
    bool closed = false;
    int32_t lastPress = -1;
};
SketchTool gSketch;

bool Same(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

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
    while (!gBreakFlag && button == 0)
        EVT_ReadInput(&x, &y, &key, &button, 1, &window);
    if (gBreakFlag)
        return samples;
    const int16_t started = window;
    Pt3D p;
    DraftAsst::GetCursorPoint(&p);
    samples.push_back(p);
    int16_t lastX = x, lastY = y;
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
            lastX = x;
            lastY = y;
        }
    }
    return samples;
}

}  // namespace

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
    std::unique_ptr<BSplClass> spline(made);
    if (Same(samples.front(), samples.back()))
        CloseSmoothly(spline.get());
    const double length = spline->GetLength(0.0, 1.0);
    const double width = std::fabs(gCurrentView->viewMax.x - gCurrentView->viewMin.x);
    if (!(width > 0.0) || !std::isfinite(width) || !(length > 0.0) || !std::isfinite(length))
        return nullptr;
    const double count = std::trunc(40.0 * length / width);
    const int32_t m = static_cast<int32_t>(std::clamp(count, 2.0, 3998.0));
    const double step = length / (m - 1);
    std::vector<Pt3D> even(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i)
        spline->PointAtLength(i * step, &even[static_cast<size_t>(i)], nullptr, nullptr);
    spline->GetPts(&even[static_cast<size_t>(m - 1)], spline->CurvePointCount() - 1);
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
    if (curve->GetNumPts() <= kFairMaxPoints)
        FairControlPolygon(curve.get(), 0.008 * width);
    if (closed)
        SketchTool_SmoothClosure(curve.get());
    ACurveClass::ConvertToSubtype20(curve.get());
    ACurveClass* result = curve.release();
    DocEntities()->Add(result);
    CrvTool_OpenUndo(kUndoSketch);
    result->UndoAction(3, 0);
    if (gSelect)
        gSelect->SelectEntity(result, 1);
    CrvTool_DrawUnderFeedback(result);
    CrvTool_CloseUndo();
    return result;
}

void SketchTool_SmoothClosure(ACurveClass* curve) {
    if (!curve || !curve->IsSubType(20))
        return;
    const int32_t n = curve->GetNumPts();
    if (n < 4)
        return;
    Pt3D p0, a, b;
    curve->GetPts(&p0, 0);
    curve->GetPts(&a, 1);
    curve->GetPts(&b, n - 2);
    const Pt3D mid = (a + b) * 0.5;
    const Pt3D v = p0 - mid;
    const Pt3D a2 = a + (b - a) * 0.2, b2 = b + (a - b) * 0.2;
    curve->SetPts(1, a2 + v);
    curve->SetPts(n - 2, b2 + v);
    if (curve->Nurbs && curve->Nurbs->numCtrlPts == n) {
        curve->Nurbs->ctrlPts[1] = a2 + v;
        curve->Nurbs->ctrlPts[n - 2] = b2 + v;
    }
    curve->Changed();
}

int16_t SketchTool_OnCtrlKey(int16_t) {
    const int32_t t = CrvTool_ControlTime();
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

void CrvTool_SketchSpline() {
    while (!gBreakFlag) {
        if (gAppContext)
            gAppContext->SetCallback2(SketchTool_OnCtrlKey);
        CrvTool_Show(1, 3247);
        while (!gBreakFlag && Win_PeekAndDispatch() != 0) {
        }
        std::vector<Pt3D> samples;
        if (!gBreakFlag)
            samples = ReadStroke();
        if (!gBreakFlag)
            SketchTool_FinishPlanar(std::move(samples), gSketch.closed);
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}
