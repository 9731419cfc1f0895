// How a kernel surface draws itself through the draw target the solids use: its facets shaded,
// its edge, silhouette and iso curves in its pen (or the outlines of its facets), the control
// net of a spline-data surface, curvature combs along its curves, facet normals, and its
// selection and reference marks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "curves/curve_class.h"
#include "document/active_view.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/shaded_draw.h"
#include "facets/facet_cache.h"
#include "model/display_curves.h"
#include "model/gei_face_queries.h"
#include "surfaces/asurf_class.h"
#include "surfaces/spline_surface_entities.h"

namespace {

// Line type of the dotted control-net segments.
constexpr int16_t kDottedLine = 26;
// Curvature combs take at most this many samples per curve.
constexpr int32_t kMaxCombSamples = 4000;
// Facet normals are this fraction of the view's width long.
constexpr double kNormalLengthOfView = 0.06;

EntData* CurveAt(const qenList& list, int32_t i) { return static_cast<EntData*>(list.GetItem(i)); }

bool StartsWithSubSelection(const EntData& e) {
    return e.NumRefs > 0 && e.Refs && (e.Refs[0].role == 5 || e.Refs[0].role == 6);
}

}  // namespace

void ASurfClass::DrawGeometry(int16_t mode) {
    const int16_t display = DrawOut().DisplayMode();
    if (display == 7 || display == 8)
        return;
    if (Header.highlight && mode == 1)
        mode = 10;
    if (StartsWithSubSelection(*this) && mode != 4)
        mode = 1;
    if (State != ASURF_STATE_FAILED && !EnsureDisplayData())
        return;
    // Nothing while a rebuild runs; a surface without a body draws nothing.
    if (DisplayState == ASURF_DISPLAY_REBUILDING || Body == nullptr)
        return;
    const bool transparent = AuxByte != 0 && Doc_TransparencyShown();
    if (!transparent && MeshBufs.CheckPercentages()) {
        Facet();
        Doc_DrawShaded(this, 0, display);
    }
    SetEntityColor(this, mode, nullptr);
    SetEntityEdgeColor(this, mode);
    if (display == 15 && Doc_FacetEdgesShown())
        DrawFacetEdges();
    else
        DrawCurves(mode);
    if (transparent && MeshBufs.CheckPercentages()) {
        Facet();
        Doc_DrawShaded(this, 0, display);
    }
    if (display != 16 && (MeshBufs.enabled[0] || MeshBufs.enabled[1] || MeshBufs.enabled[2]))
        Doc_DrawShaded(this, 38, display);
    if (Header.displayFlags & ASURF_SHOW_CONTROL_NET)
        DrawControlNet();
    if (Header.displayFlags & ASURF_SHOW_COMBS)
        DrawCurvatureCombs();
    if (Header.displayFlags & ASURF_SHOW_NORMALS)
        DrawFacetNormals();
    if (Header.highlight || mode == 10 || mode == -10)
        DrawOut().SelectionMarks(this, mode);
    if (NumRefs > 0)
        EntData::DrawReferenceMarks(this, mode);
}

void ASurfClass::MarkPickedEdges() {
    for (int32_t i = 0; i < EdgeCurves.GetCount(); ++i)
        if (EntData* c = CurveAt(EdgeCurves, i))
            c->SetHighlighted(0);
    for (int32_t r = 0; Refs && r < NumRefs; ++r) {
        if (Refs[r].role != 5)
            continue;
        for (int32_t i = 0; i < EdgeCurves.GetCount(); ++i)
            if (auto* c = dynamic_cast<CurveClass*>(CurveAt(EdgeCurves, i));
                c && c->GetEdgeId() == Refs[r].index)
                c->SetHighlighted(1);
    }
}

void ASurfClass::DrawCurves(int16_t mode) {
    RefreshViewCurves();
    const bool picked = Refs && NumRefs > 0 && Refs[0].role == 5;
    if (picked)
        MarkPickedEdges();
    RGB8 shown;
    const bool overridden = DisplayColourOverride(this, &shown);
    for (qenList* list : {&EdgeCurves, &SilhouetteCurves, &IsoCurves})
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            EntData* c = CurveAt(*list, i);
            if (!c)
                continue;
            // The curves draw in the surface's pen, not in their layer's.
            c->Header.lineStyle = Header.lineStyle;
            c->Header.layer = Header.layer;
            c->Header.displayFlags = 0;
            if (!picked || list != &EdgeCurves)
                c->SetHighlighted(Header.highlight);
            if (overridden)
                SetDisplayColourOverride(c, &shown);
            c->DrawGeometry(c->Header.highlight && mode == 1 ? 10 : mode);
            if (overridden)
                SetDisplayColourOverride(this, &shown);
        }
}

void ASurfClass::DrawFacetEdges() { DisplayCurves_DrawFacetEdges(FaceList); }

void ASurfClass::DrawNetSegment(const Pt3D& a, const Pt3D& b) {
    const Pt3D segment[2] = {a, b};
    DrawOut().Polyline(2, segment, nullptr, 1);
}

void ASurfClass::DrawControlNet() {
    if (IsSubType(255) != ASURF_KIND_SPLINE_DATA)
        return;
    if (SplineData.Empty()) {
        SplineSurfData fresh;
        if (GEI_DumpSplineSurface(this, &fresh) != 1)
            return;
        SplineData = std::move(fresh);
    }
    const int32_t nu = SplineData.nu, nv = SplineData.nv;
    if (nu <= 0 || nv <= 0 ||
        static_cast<int64_t>(nu) * nv > static_cast<int64_t>(SplineData.points.size()))
        return;
    const int16_t width = DrawOut().PenWidth();
    DrawOut().SetPen(1, width, kDottedLine);
    for (int32_t row = 0; row < nu; ++row)
        for (int32_t k = 0; k + 1 < nv; ++k)
            DrawNetSegment(SplineData.points[static_cast<size_t>(row * nv + k)],
                           SplineData.points[static_cast<size_t>(row * nv + k + 1)]);
    DrawOut().SetPen(1, width, 1);
}

void ASurfClass::DrawCurveComb(EntData* curve) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (!c)
        return;
    const double density = DrawOut().CombDensity();
    const int32_t n = std::clamp(
        std::isfinite(density) ? static_cast<int32_t>(density) : 0, 0, kMaxCombSamples);
    if (n < 2)
        return;
    std::vector<Pt3D> at(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        c->Evaluate(0, static_cast<double>(i) / (n - 1), &at[static_cast<size_t>(i)], nullptr);
    std::vector<double> curvatures(static_cast<size_t>(2 * n), 0.0);
    std::vector<Pt3D> spikes(static_cast<size_t>(n));
    GEI_EvalFacePoints(this, n, curvatures.data(), at.data(), nullptr, spikes.data());
    const double scale = DrawOut().CombScale();
    std::vector<Pt3D> ends(static_cast<size_t>(n));
    for (size_t i = 0; i < ends.size(); ++i) {
        ends[i] = at[i] + spikes[i] * scale;
        const Pt3D spike[2] = {at[i], ends[i]};
        DrawOut().Polyline(2, spike, nullptr, 1);
    }
    DrawOut().Polyline(n, ends.data(), nullptr, 1);
}

void ASurfClass::DrawCurvatureCombs() {
    for (qenList* list : {&EdgeCurves, &IsoCurves})
        for (int32_t i = 0; i < list->GetCount(); ++i)
            DrawCurveComb(CurveAt(*list, i));
}

void ASurfClass::DrawFacetNormals() {
    Facet();
    if (!FaceList)
        return;
    Pt3D vmin, vmax;
    Doc_ActiveView().ViewWindow(&vmin, &vmax);
    double length = kNormalLengthOfView * std::fabs(vmax.x - vmin.x);
    if (!(length > 0.0) || !std::isfinite(length))
        length = kNormalLengthOfView;
    for (int32_t i = 0; i < FaceList->GetFaceCount(); ++i) {
        const DPt3D* v = FaceList->GetVerticesAt(i);
        const DPt3D* n = FaceList->GetNormalsAt(i);
        const FacetView f = FaceList->GetFacetsAt(i);
        const int32_t nv = FaceList->GetVertexCountAt(i), nn = FaceList->GetNormalCountAt(i);
        for (int32_t k = 0; v && n && f && k < FaceList->GetFacetCountAt(i); ++k)
            for (int32_t c = 0; c < 3; ++c) {
                const int32_t vi = f[k].vertex[c], ni = f[k].Normal(c);
                if (vi < 0 || vi >= nv || ni < 0 || ni >= nn)
                    continue;
                DrawOut().VectorArrow(Pt3D(&v[vi]), Pt3D(&n[ni]), length, 0);
            }
    }
}
