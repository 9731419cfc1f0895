// The pick test of kernel surfaces: the control points of a shown control net, the faces named
// by a pick of the edge curves, the edge, iso and silhouette curves one by one, then the facets
// (or the kernel's ray when there are none).
#include <cstdint>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "document/hit_tests.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "facets/facet_cache.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/hit_test_facets.h"
#include "surfaces/asurf_class.h"

namespace {

// Faces one face pick reports at most.
constexpr int32_t kMaxPickedFaces = 100;

// Request bits: edges, faces, both, and the whole-entity pick (which takes edges too); the ray
// bits of the facet test.
constexpr uint32_t kPickEdges = 2;
constexpr uint32_t kPickFaces = 4;
constexpr uint32_t kPickRay = 8;
constexpr uint32_t kPickBoth = 16;
constexpr uint32_t kPickWhole = 32;
// Iso lines and silhouettes are pickable with these bits.
constexpr uint32_t kPickIsoLines = kPickBoth;
// The two aliases give PickCurves its rules: flags 2 test edge curves only, 16 iso curves only, 32
// edge curves and then silhouettes, and 4 alone none of them.
constexpr uint32_t kPickSilhouettes = kPickWhole;

// The cast is unchecked, so this suits only lists whose items are EntData pointers; the callers
// deal with a null item.
EntData* CurveAt(const qenList& list, int32_t i) { return static_cast<EntData*>(list.GetItem(i)); }

}  // namespace

// Walks the curve as a polyline and stops at the first segment that meets the box, so the hit is
// the first in point order, not the nearest to the viewer. On a miss the output point is left
// untouched.
bool SurfPick_CurveHit(EntData* curve, const double* pickBox, Pt3D* at) {
    if (curve == nullptr || pickBox == nullptr)
        return false;
    std::vector<Pt3D> pts;
    // Lines, and curves without display points, fall back to their definition points; with
    // neither, the list stays empty and the result is a miss.
    if (!curve->IsType(QEN_LINE) && curve->DPts && curve->NumDPts > 0) {
        for (int32_t k = 0; k < curve->NumDPts; ++k)
            pts.emplace_back(&curve->DPts[k]);
    } else {
        for (int32_t k = 0; curve->Pts && k < curve->NumDefPts; ++k)
            pts.push_back(curve->Pts[k]);
    }
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        double t = 0.0;
        if (HitTest_SegmentInBox(pts[k], pts[k + 1], pickBox, &t)) {
            // The parameter t runs along the segment: from (0,0,0) to (10,0,0) with t = 0.3 the
            // point is (3,0,0).
            if (at)
                *at = pts[k] + (pts[k + 1] - pts[k]) * t;
            return true;
        }
    }
    // A single point forms no segment in the loop above, so it is tested as a segment of zero
    // length.
    if (pts.size() == 1 && HitTest_SegmentInBox(pts[0], pts[0], pickBox, nullptr)) {
        if (at)
            *at = pts[0];
        return true;
    }
    return false;
}

int16_t ASurfClass::PickFaces(SelFilter* filter, const double* pickBox, SelHit* hit) {
    std::vector<const CurveClass*> hitEdges;
    for (int32_t i = 0; i < EdgeCurves.GetCount(); ++i)
        if (SurfPick_CurveHit(CurveAt(EdgeCurves, i), pickBox, nullptr))
            if (auto* c = dynamic_cast<const CurveClass*>(CurveAt(EdgeCurves, i)))
                hitEdges.push_back(c);
    if (hitEdges.empty())
        return 0;
    qenList ids(static_cast<int32_t>(sizeof(int32_t)), 16);
    GEI_GetEntityIds(this, 1, &ids);
    const bool subSelect = !(filter->pickFlags & (kPickWhole | kPickRay));
    int32_t collected = 0;
    // The limit counts reported faces only; faces passed over do not use it up.
    for (int32_t f = 0; f < ids.GetCount() && collected < kMaxPickedFaces; ++f) {
        const int32_t face = *static_cast<const int32_t*>(ids.GetItem(f));
        bool beside = false;
        for (const CurveClass* c : hitEdges)
            beside = beside || c->faceId1 == face || c->faceId2 == face;
        if (beside)
            continue;
        HitList_Add(hit, this, face, nullptr, nullptr, 6);
        // HitTest comes here only with bits 2, 4 and 16 clear, so flags 0 sub-select the faces
        // while 8 or 32 only report them.
        if (subSelect)
            AddRef(face, 6);
        ++collected;
    }
    return collected > 0 ? 1 : 0;
}

// The first edge curve in list order that meets the box wins, and the old indices are cleared only
// then, so a miss leaves the hit as it was.
int16_t ASurfClass::PickEdgeCurves(const double* pickBox, SelHit* hit) {
    for (int32_t i = 0; i < EdgeCurves.GetCount(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(CurveAt(EdgeCurves, i));
        Pt3D at;
        if (!c || !SurfPick_CurveHit(c, pickBox, &at))
            continue;
        hit->ClearIndices();
        HitList_Add(hit, this, c->GetEdgeId(), &at, nullptr, 5);
        return 1;
    }
    return 0;
}

int16_t ASurfClass::PickCurves(SelFilter* filter, const double* pickBox, SelHit* hit) {
    const uint32_t flags = filter->pickFlags;
    // Edge curves go first, so they win over an iso curve or silhouette in the same box.
    if ((flags & (kPickEdges | kPickWhole)) && PickEdgeCurves(pickBox, hit))
        return 1;
    const struct {
        qenList* list;
        bool pickable;
        int16_t kind;
    } passes[] = {{&IsoCurves, (flags & kPickIsoLines) != 0, 2},
                  {&SilhouetteCurves, (flags & kPickSilhouettes) != 0, 7}};
    for (const auto& pass : passes) {
        if (!pass.pickable)
            continue;
        for (int32_t i = 0; i < pass.list->GetCount(); ++i) {
            EntData* c = CurveAt(*pass.list, i);
            Pt3D at;
            if (!c || !SurfPick_CurveHit(c, pickBox, &at))
                continue;
            hit->ClearIndices();
            // Iso curves are named by entity id, silhouettes by list position: the third
            // silhouette is reported as 2, which means something only while that list is
            // unchanged.
            HitList_Add(hit, this, pass.kind == 2 ? c->GetId() : i, &at, nullptr, pass.kind);
            return 1;
        }
    }
    return 0;
}

// Runs the stages in a fixed order, each only when the earlier ones found nothing. Flags 32, for
// example, try faces by way of edges, then curves, then facets or the ray; flags 2 try edge curves
// alone.
int16_t ASurfClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!filter || !pickBox || !hit)
        return 0;
    // A surface in the failed state skips this step and is tested with what it already holds.
    if (State != ASURF_STATE_FAILED && !EnsureDisplayData())
        return 0;
    const uint32_t flags = filter->pickFlags;
    int16_t found = 0;
    if (filter->pickVertices && IsSubType(255) == ASURF_KIND_SPLINE_DATA &&
        (Header.displayFlags & ASURF_SHOW_CONTROL_NET))
        found = HitList_PointsInBox(this, filter, pickBox, hit);
    // The control points need no body, so their result stands even when there is none.
    if (Body == nullptr)
        return found;
    if (EdgeCurves.GetCount() == 0 && SilhouetteCurves.GetCount() == 0)
        Tessellate(1, 0, 0);
    if (!found && !(flags & (kPickEdges | kPickFaces | kPickBoth)))
        found = PickFaces(filter, pickBox, hit);
    if (!found && (flags & (kPickEdges | kPickFaces | kPickBoth | kPickWhole)))
        found = PickCurves(filter, pickBox, hit);
    if (!found && (flags & (kPickFaces | kPickRay | kPickWhole))) {
        if (FaceList && FaceList->GetFaceCount() > 0) {
            found = HitTest_Facets(this, filter, pickBox, hit);
        } else {
            // The ray works on a copy of the filter and a hit of its own, so the caller's filter
            // keeps its flags and the caller's hit changes only when the ray names a face.
            SelFilter ray = *filter;
            ray.pickFlags = kPickFaces;
            SelHit rayHit;
            if (GEI_PickAtCursor(this, &ray, pickBox, &rayHit, 0.0) && rayHit.IndexCount() > 0) {
                hit->ClearIndices();
                HitList_Add(hit, this, rayHit.Index(0), &rayHit.points[0], nullptr, 6);
                found = 1;
            }
        }
    }
    // An edge picked as an edge (not as a way to the whole surface) is sub-selected.
    if (found && hit->kind == 5 && !(flags & (kPickWhole | kPickRay)))
        for (int32_t i = 0; i < hit->IndexCount(); ++i)
            AddRef(hit->Index(i), 5);
    // A face pick that met a curve names the surface's first face; a facet hit keeps its own.
    if (found && (flags & kPickFaces) && hit->kind != 6 && hit->IndexCount() > 0) {
        // This must follow the sub-selection above, which needs the edge id. With flags 6, edge 12
        // hit and first face 40, AddRef gets 12 and only then index 0 becomes 40. Without face ids
        // the index stays.
        qenList ids(static_cast<int32_t>(sizeof(int32_t)), 16);
        GEI_GetEntityIds(this, 1, &ids);
        if (ids.GetCount() > 0)
            hit->indices[0] = *static_cast<const int32_t*>(ids.GetItem(0));
    }
    if (found)
        hit->entity = this;
    return found;
}
