// The hidden-line driver: bodies collected for the view, the eye and reference point taken from
// it (moved together in perspective so that the reference lands under the view's centre), the
// exact computation run with the abort test, and each stretch classed, built on its edge's curve,
// made a curve entity, flattened when hidden and given its pen.
#include "solids/hidden_lines/hidden_line_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "base/run_state.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "document/ent_data.h"
#include "drafting/aux_view_content.h"
#include "drafting/line_pattern_table.h"
#include "drafting/pen_style_table.h"
#include "kernel/kernel_body.h"
#include "kernel/queries/kernel_hlr_exact.h"
#include "kernel/kernel_ids.h"
#include "model/gei_queries.h"
#include "prefs/display_prefs_group.h"
#include "solids/hidden_lines/view_bodies.h"
#include "views/view_camera.h"
#include "views/view_class.h"

namespace {

constexpr int16_t kInterrupted = 333;
constexpr double kMainAxis = 0.9999;

int16_t CurveQuality() {
    const qenDisplayPrefsGroup* prefs = PREFS_GetDisplayGroup();
    if (!prefs)
        return 3;
    return static_cast<int16_t>(std::max<int16_t>(3, prefs->GetModeForType(1)));
}

// The eye and reference point of the view; in perspective the camera its picture is drawn
// from, over the centre of the view window.
void EyeAndReference(ViewClass* view, int16_t perspective, Pt3D* eye, Pt3D* reference) {
    if (perspective) {
        View_PerspectiveCamera(*view, eye, reference);
        return;
    }
    view->GetPerspectiveParams(eye, reference, nullptr, nullptr, perspective);
}

// The views computed ahead that ComputeHiddenLineView takes from, the latest started last
// (this thread only).
std::vector<HiddenLinesAhead*> gAhead;
int64_t gTakenAhead = 0;

Pt3D Foot(const Pt3D& p, const Pt3D& unitNormal) {
    const double d = p.Dot(unitNormal);
    return Pt3D(p.x - d * unitNormal.x, p.y - d * unitNormal.y, p.z - d * unitNormal.z);
}

} // namespace

class HiddenLinesAhead {
public:
    explicit HiddenLinesAhead(std::vector<KernelHiddenLinesAhead::View> views)
        : batch_(std::move(views)) {
        gAhead.push_back(this);
    }
    ~HiddenLinesAhead() { std::erase(gAhead, this); }
    HiddenLinesAhead(const HiddenLinesAhead&) = delete;
    HiddenLinesAhead& operator=(const HiddenLinesAhead&) = delete;
    KernelHiddenLinesAhead& Batch() { return batch_; }

private:
    KernelHiddenLinesAhead batch_;
};

namespace {

// An abort met on this thread stops the views computed ahead as well.
void StopViewsAhead() {
    for (HiddenLinesAhead* a : gAhead)
        a->Batch().StopAll();
}

// The batch and place of the view made ahead with these bodies and eye, the latest batch
// first; null when none has it.
HiddenLinesAhead* FindAhead(const std::vector<const BodyData*>& bodies, const Pt3D& eye,
                            const Pt3D& reference, int16_t perspective, int32_t* at) {
    for (auto it = gAhead.rbegin(); it != gAhead.rend(); ++it)
        if ((*at = (*it)->Batch().Find(bodies, eye, reference, perspective)) >= 0)
            return *it;
    return nullptr;
}

} // namespace

int64_t HiddenLines_ViewsTakenAhead() { return gTakenAhead; }

std::shared_ptr<HiddenLinesAhead> HiddenLines_ComputeAhead(
    const std::vector<DrawingViewHiddenLinesAhead>& views) {
    if (HiddenLine_AbortRequested())
        return nullptr;
    std::vector<KernelHiddenLinesAhead::View> requests;
    for (const DrawingViewHiddenLinesAhead& v : views) {
        // The view's precise flag is asked when the view is regenerated, as always.
        auto* view = dynamic_cast<ViewClass*>(v.view);
        if (!view)
            continue;
        qenList list;
        for (EntData* s : v.sources)
            list.Append(s);
        ViewBodyList bodies;
        GEI_CollectViewBodies(view, &list, &bodies);
        if (bodies.Count() == 0)
            continue;
        bool facets = false;
        for (int32_t i = 0; i < bodies.Count(); ++i)
            facets = facets || bodies.IsFacetBody(i);
        if (facets)
            continue;
        KernelHiddenLinesAhead::View request;
        request.bodies.assign(bodies.Bodies().begin(), bodies.Bodies().end());
        EyeAndReference(view, v.perspective, &request.eye, &request.reference);
        request.perspective = v.perspective;
        requests.push_back(std::move(request));
    }
    if (requests.empty())
        return nullptr;
    return std::make_shared<HiddenLinesAhead>(std::move(requests));
}

CurveClass* HiddenLine_StretchCurve(const KernelExactHlrSegment& s, const KernelRef& edge,
                                    int16_t quality, KernelStretchCurves* stretches) {
    EntData* made = nullptr;
    KernelStretchCurve geometry;
    if (stretches && stretches->Between(edge, s.start, s.end, s.t0, s.t1, &geometry))
        made = GEI_StretchToCurve(geometry, quality);
    if (made)
        return static_cast<CurveClass*>(made);  // a line, circle or ellipse: a curve
    // Any other curve: a piece of kernel edge, gone once its curve exists.
    BodyHolder piece;
    piece.body = GEI_MakeEdgeBetweenPoints(edge, s.start, s.end);
    if (!piece.body)
        piece.body = GEI_MakeEdgeBetweenParams(edge, s.t0, s.t1);
    if (!piece.body)
        return nullptr;
    if (!GEI_EdgeToCurve(KernelRef{piece.body, KernelKind::Edge, 1}, nullptr, 6, quality, &made) ||
        !made)
        return nullptr;
    auto* curve = dynamic_cast<CurveClass*>(made);
    if (!curve)
        delete made;
    return curve;
}

int16_t HiddenLine_SegmentClass(const HiddenLineStretch& s, const uint8_t edgePens[5]) {
    int16_t c = HLV_CLASS_NONE;
    if (s.visible) {
        c = edgePens[HLV_PEN_VISIBLE] ? HLV_CLASS_VISIBLE : HLV_CLASS_NONE;
    } else {
        if (edgePens[HLV_PEN_HIDDEN])
            c = HLV_CLASS_HIDDEN;
        if (edgePens[HLV_PEN_CIRCLE] && s.fullCircle)
            c = HLV_CLASS_HIDDEN_CIRCLE;
    }
    if (c == HLV_CLASS_NONE)
        return c;
    // Silhouettes are asked for by the outline byte, smooth edges by the tangent byte.
    if (s.outline && !edgePens[HLV_PEN_OUTLINE])
        return HLV_CLASS_NONE;
    if (!s.outline && s.smooth && !edgePens[HLV_PEN_TANGENT])
        return HLV_CLASS_NONE;
    if (c == HLV_CLASS_VISIBLE && s.outline)
        return HLV_CLASS_OUTLINE;
    if (c == HLV_CLASS_VISIBLE && edgePens[HLV_PEN_TANGENT] &&
        edgePens[HLV_PEN_TANGENT] != edgePens[HLV_PEN_VISIBLE] && s.smooth)
        return HLV_CLASS_TANGENT;
    return c;
}

bool HiddenLine_AbortRequested() {
    return gRunState.errorCode == kInterrupted || gRunState.interruptCode == kInterrupted;
}

void HiddenLine_SetSegmentPen(EntData* curve, BodyData* body, EntData* source,
                              const uint8_t edgePens[5], int16_t edgeClass,
                              double hiddenPatternScale) {
    if (!curve)
        return;
    uint8_t byte = 0;
    switch (edgeClass) {
    case HLV_CLASS_VISIBLE: byte = edgePens[HLV_PEN_VISIBLE]; break;
    case HLV_CLASS_HIDDEN: byte = edgePens[HLV_PEN_HIDDEN]; break;
    case HLV_CLASS_OUTLINE: byte = edgePens[HLV_PEN_OUTLINE]; break;
    case HLV_CLASS_TANGENT: byte = edgePens[HLV_PEN_TANGENT]; break;
    case HLV_CLASS_HIDDEN_CIRCLE: byte = edgePens[HLV_PEN_CIRCLE]; break;
    default: return;
    }
    dsLineFont& pen = curve->Header.lineStyle;
    if (byte != 255) {
        PenStyleTable::SetStyle(pen, byte);
        return;
    }
    if (source) {
        RGB8 colour;
        source->GetEffectivePen(&colour);
        curve->SetPenRecord(&colour);
    } else if (body) {
        GEI_GetEntityColor(KernelRef::Of(body), curve);
    }
    switch (edgeClass) {
    case HLV_CLASS_VISIBLE:
        if (source)
            pen = source->Header.lineStyle;
        break;
    case HLV_CLASS_HIDDEN:
        if (gHiddenLinePattern >= 0)
            pen.SetPattern(static_cast<uint8_t>(gHiddenLinePattern));
        break;
    case HLV_CLASS_HIDDEN_CIRCLE:
        if (gHiddenLinePattern >= 0)
            pen.SetPattern(static_cast<uint8_t>(gHiddenLinePattern));
        pen.SetScale(static_cast<float>(hiddenPatternScale));
        break;
    default:
        break;
    }
}

int16_t GEI_ProjectEntityPoints(CurveClass* curve, const ViewClass* view, CurveClass** result) {
    if (!result)
        return 0;
    *result = curve;
    if (!curve || !view)
        return 1;
    const Pt3D d = view->ViewDirection();
    if (std::abs(d.x) <= kMainAxis && std::abs(d.y) <= kMainAxis && std::abs(d.z) <= kMainAxis)
        return 1;
    if (curve->IsType(QEN_LINE) && curve->GetNumPts() >= 2) {
        curve->SetPts(0, Foot(curve->RefPts(0), d));
        curve->SetPts(1, Foot(curve->RefPts(1), d));
        curve->Changed();
        return 1;
    }
    CurveClass* flat = curve->ProjectToPlane(Pt3D(0, 0, 0), d, 0);
    if (!flat)
        return 0;
    *result = flat;
    return 1;
}

int16_t ComputeHiddenLineView(ViewClass* view, double hiddenPatternScale, int16_t perspective,
                              qenList* sources, qenList* results, const uint8_t edgePens[5]) {
    if (!view || !edgePens)
        return 0;
    const int16_t quality = CurveQuality();
    ViewBodyList bodies;
    GEI_CollectViewBodies(view, sources, &bodies);
    if (bodies.Count() == 0)
        return -1;
    Pt3D eye, reference;
    EyeAndReference(view, perspective, &eye, &reference);
    if (!view->preciseHiddenLine)
        return 0;
    if (HiddenLine_AbortRequested()) {
        StopViewsAhead();
        return 0;
    }
    std::vector<const BodyData*> array(bodies.Bodies().begin(), bodies.Bodies().end());
    KernelExactHlrResult computed;
    int32_t at = -1;
    HiddenLinesAhead* ahead = FindAhead(array, eye, reference, perspective, &at);
    if (ahead)
        ++gTakenAhead;
    const KernelResult r =
        ahead ? ahead->Batch().Take(at, &HiddenLine_AbortRequested, &computed)
              : KernelExactHiddenLines(array, eye, reference, perspective,
                                       &HiddenLine_AbortRequested, &computed);
    if (!r.ok()) {
        if (computed.interrupted)
            StopViewsAhead();
        return 0;
    }

    // The circles among the curves build their kernel wires when something asks for them.
    const CircleWiresOnDemand circles;
    // Each edge's curve and each face's full-circle answer, looked up once for all stretches.
    KernelStretchCurves stretches;
    // A list not yet holding anything takes room for a curve a stretch at once, instead of
    // growing ten slots at a time.
    if (results->GetCount() == 0 && results->GetStorage() == nullptr && !computed.segments.empty())
        results->SetGrowBy(static_cast<int32_t>(computed.segments.size()));
    for (const KernelExactHlrSegment& s : computed.segments) {
        HiddenLineStretch stretch;
        stretch.visible = s.visible != 0;
        stretch.outline = s.outline != 0;
        if (!stretch.visible && edgePens[HLV_PEN_CIRCLE])
            stretch.fullCircle = stretches.HasFullCircle(s.edge, s.face);
        stretch.smooth = s.smooth != 0;
        const int16_t edgeClass = HiddenLine_SegmentClass(stretch, edgePens);
        if (edgeClass == HLV_CLASS_NONE)
            continue;
        const KernelRef edge = s.edge.IsNull()
                                   ? KernelRef{computed.silhouettes[s.silhouette], KernelKind::Edge, 1}
                                   : s.edge;
        CurveClass* curve = HiddenLine_StretchCurve(s, edge, quality, &stretches);
        if (!curve)
            continue;
        if (edgeClass == HLV_CLASS_HIDDEN) {
            CurveClass* flat = nullptr;
            if (GEI_ProjectEntityPoints(curve, view, &flat) && flat && flat != curve) {
                delete curve;
                curve = flat;
            }
        }
        const int32_t id = s.edge.IsNull() ? -1 : GEI_GetEntityId(s.edge);
        // Curves without a model edge keep no edge id (0), as every curve of this program does.
        curve->SetEdgeId(id == -1 ? 0 : id);
        results->Append(curve);
        HiddenLine_SetSegmentPen(curve, bodies.Body(s.body), bodies.Owner(s.body), edgePens,
                                 edgeClass, hiddenPatternScale);
    }
    if (HiddenLine_AbortRequested()) {
        StopViewsAhead();
        return 0;
    }
    return 1;
}
