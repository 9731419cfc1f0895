// NURBS data of faces for the writers of trimmed-patch formats (see face_nurbs_data.h).
#include "surfaces/face_nurbs_data.h"

#include <cmath>
#include <utility>
#include <vector>

#include "base/qen_list.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/curve_chains.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "document/ent_data.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"

namespace {

EntData* Item(qenList* list, int32_t i) {
    return static_cast<EntData*>(list->GetItem(i));
}

qenList* LoopAt(qenList* loops, int32_t i) {
    return static_cast<qenList*>(loops->GetItem(i));
}

// Deletes the curves of one loop list and the list.
void FreeLoop(qenList* loop) {
    if (loop == nullptr)
        return;
    for (int32_t i = 0; i < loop->GetCount(); ++i)
        delete Item(loop, i);
    delete loop;
}

// Moves the loops of one list to the end of another; the source is left empty.
void MoveLoops(qenList* from, qenList* to) {
    for (int32_t i = 0; i < from->GetCount(); ++i)
        to->Append(from->GetItem(i));
    from->RemoveAll(0, 0);
}

// The curve of a lifted parameter-space edge body; the body is deleted.
EntData* CurveOfEdgeBody(BodyData* edge, int16_t level) {
    EntData* curve = nullptr;
    GEI_EdgeToCurve(KernelRef{edge, KernelKind::Edge, 1}, nullptr, 4, level, &curve);
    GEI_DeleteAcisEntity(edge);
    return curve;
}

// Twice the signed area of the loop's outline in the xy plane, sampled at fractions 0, 1/4 ..
// 1 of each curve in list order: positive when it runs counterclockwise seen from +z.
// (CurveList_GetPlaneNormal snaps every flat outline's normal to +z whichever way it runs, so
// it cannot tell the winding.)
double LoopTurn(qenList* loop) {
    std::vector<Pt3D> pts;
    for (int32_t i = 0; i < loop->GetCount(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(Item(loop, i));
        if (curve == nullptr)
            continue;
        for (int k = 0; k <= 4; ++k) {
            Pt3D p;
            if (curve->Evaluate(1, k / 4.0, &p, nullptr) &&
                (pts.empty() || (p - pts.back()).Length() > 1e-12))
                pts.push_back(p);
        }
    }
    double area = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt3D& a = pts[i];
        const Pt3D& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// The smallest x of the curve's extents (its display geometry); 1e12 when it has none.
double MinX(EntData* curve) {
    Pt3D low(1e12, 1e12, 1e12), high(-1e12, -1e12, -1e12);
    curve->GetExtents(2, &low, &high);
    return low.x;
}

}  // namespace

// ---- trimming loops ---------------------------------------------------------------------

void TrimLoops_Free(qenList* loops) {
    if (loops == nullptr)
        return;
    for (int32_t i = 0; i < loops->GetCount(); ++i)
        FreeLoop(LoopAt(loops, i));
    loops->RemoveAll(0, 0);
}

int16_t TrimLoop_IsFreeEnd(qenList* loop, const Pt3D& point, int32_t owner) {
    if (loop == nullptr)
        return 1;
    for (int32_t j = 0; j < loop->GetCount(); ++j) {
        EntData* other = Item(loop, j);
        if (j == owner || other == nullptr)
            continue;
        Pt3D s, e;
        if (!CurveEnds(other, &s, &e))
            continue;
        if (Pt3DDistance(s, point) < kTrimEndMatch || Pt3DDistance(e, point) < kTrimEndMatch)
            return 0;
    }
    return 1;
}

int16_t TrimLoop_Close(qenList* loop, int16_t lenient) {
    if (loop == nullptr)
        return 0;
    if (loop->GetCount() == 0 || IsClosedChain(loop, nullptr))
        return 1;
    const int32_t n = loop->GetCount();
    std::vector<Pt3D> freeEnds;  // every free end, however many
    std::vector<bool> isolated(static_cast<size_t>(n), false);
    int32_t marked = 0;
    for (int32_t i = 0; i < n; ++i) {
        EntData* curve = Item(loop, i);
        Pt3D s, e;
        if (curve == nullptr || !CurveEnds(curve, &s, &e))
            continue;
        const bool startFree = TrimLoop_IsFreeEnd(loop, s, i) != 0;
        const bool endFree = TrimLoop_IsFreeEnd(loop, e, i) != 0;
        if (startFree && endFree) {
            isolated[static_cast<size_t>(i)] = true;
            ++marked;
            continue;
        }
        if (startFree)
            freeEnds.push_back(s);
        if (endFree)
            freeEnds.push_back(e);
    }
    if (marked > 1 && lenient == 0)
        return 0;
    // The isolated curves leave the loop; they belong to it, so they are deleted.
    for (int32_t i = n - 1; i >= 0; --i)
        if (isolated[static_cast<size_t>(i)]) {
            delete Item(loop, i);
            loop->RemoveAt(i);
        }
    if (freeEnds.size() == 2) {
        BSplClass* bridge = nullptr;
        if (SetBSplineFromPoints(freeEnds.data(), 2, 1, &bridge) && bridge != nullptr)
            loop->Append(bridge);
    }
    return 1;
}

int16_t TrimLoop_IsBackward(qenList* loop) {
    if (loop == nullptr || loop->GetCount() < 2)
        return 0;
    Pt3D s1, e1, s2, e2;
    if (!CurveEnds(Item(loop, 0), &s1, &e1) || !CurveEnds(Item(loop, 1), &s2, &e2))
        return 0;
    return std::fabs(s1.x - e2.x) < 1e-6 && std::fabs(s1.y - e2.y) < 1e-6 &&
                   std::fabs(s1.z - e2.z) < 1e-6
               ? 1
               : 0;
}

void TrimLoop_Orient(qenList* loop, int32_t index, int32_t count, qenList* out) {
    if (loop == nullptr || out == nullptr)
        return;
    // The loop's plane normal is +z when it runs counterclockwise, -z when clockwise.
    const double turn = LoopTurn(loop);
    const bool outer = index == count - 1;
    if ((outer && turn < 0.0) || (!outer && turn > 0.0))
        for (int32_t i = 0; i < loop->GetCount(); ++i)
            if (auto* curve = dynamic_cast<CurveClass*>(Item(loop, i)))
                curve->Reverse(0);
    auto* oriented = new qenList();
    const int32_t n = loop->GetCount();
    const bool backward = TrimLoop_IsBackward(loop) != 0;
    for (int32_t i = 0; i < n; ++i)
        oriented->Append(Item(loop, backward ? n - 1 - i : i));
    out->Append(oriented);
}

void TrimLoops_Order(qenList* loops, qenList* out) {
    if (loops == nullptr || out == nullptr)
        return;
    const int32_t n = loops->GetCount();
    if (n > 1) {
        // The loop reaching furthest towards -x is the outer one: it goes last.
        double leftmost = 1e7;
        int32_t outer = -1;
        for (int32_t i = 0; i < n; ++i) {
            qenList* loop = LoopAt(loops, i);
            for (int32_t j = 0; j < loop->GetCount(); ++j) {
                const double x = MinX(Item(loop, j));
                if (x < leftmost) {
                    leftmost = x;
                    outer = i;
                }
            }
        }
        if (outer >= 0 && outer != n - 1) {
            void* last = loops->GetItem(n - 1);
            loops->SetAt(n - 1, loops->GetItem(outer));
            loops->SetAt(outer, last);
        }
    }
    for (int32_t i = 0; i < n; ++i)
        TrimLoop_Orient(LoopAt(loops, i), i, n, out);
}

int16_t GEI_FaceTrimLoops2D(int16_t kind, const KernelRef& face, const double uRange[2],
                            const double vRange[2], qenList* out, int16_t lenient) {
    if (out == nullptr || uRange == nullptr || vRange == nullptr)
        return 0;
    std::vector<std::vector<BodyData*>> edges;
    if (!KernelFaceParamEdges(face, NurbsParamMapFor(kind, uRange, vRange), &edges).ok())
        return 0;
    const int16_t level = GEI_CurveDisplayLevel();
    qenList loops;  // the closed, chained loops, before ordering
    bool refused = false;
    for (auto& loopEdges : edges) {
        qenList curves;
        for (BodyData* edge : loopEdges)
            if (EntData* curve = CurveOfEdgeBody(edge, level))
                curves.Append(curve);
        loopEdges.clear();
        if (curves.GetCount() == 0)
            continue;
        if (refused || !TrimLoop_Close(&curves, lenient)) {
            refused = true;
            for (int32_t i = 0; i < curves.GetCount(); ++i)
                delete Item(&curves, i);
            continue;
        }
        if (curves.GetCount() == 0)
            continue;  // nothing but isolated curves
        auto* chained = new qenList();
        ChainCurvesHeadToTail(&curves, chained, kTrimChainTolerance);
        // Curves the chain never reached are not part of the loop.
        for (int32_t i = 0; i < curves.GetCount(); ++i)
            if (!chained->Find(curves.GetItem(i)))
                delete Item(&curves, i);
        loops.Append(chained);
    }
    if (refused) {
        TrimLoops_Free(&loops);
        return 0;
    }
    TrimLoops_Order(&loops, out);
    // The curves now belong to the ordered lists; the intermediate lists go.
    for (int32_t i = 0; i < loops.GetCount(); ++i)
        delete LoopAt(&loops, i);
    return 1;
}

int16_t GEI_FaceTrimLoops3D(const KernelRef& face, qenList* out) {
    if (out == nullptr)
        return 0;
    std::vector<std::vector<KernelRef>> edges;
    if (!KernelFaceLoopEdges(face, &edges).ok())
        return 0;
    const int16_t level = GEI_CurveDisplayLevel();
    for (const auto& loopEdges : edges) {
        auto* loop = new qenList();
        for (const KernelRef& edge : loopEdges) {
            EntData* curve = nullptr;
            if (GEI_EdgeToCurve(edge, nullptr, 4, level, &curve) && curve != nullptr)
                loop->Append(curve);
        }
        out->Append(loop);
    }
    return 1;
}

// ---- entities and faces -------------------------------------------------------------------

int16_t GEI_FaceToNurbsData(EntData* entity, NurbsFaceSet* faces) {
    if (entity == nullptr || faces == nullptr)
        return 0;
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr)
        return 0;
    return KernelFaceToNurbsData(body, faces).ok() ? 1 : 0;
}

int16_t GEI_FaceTrimData(const KernelRef& face, SplineSurfData* record, qenList* loops3D,
                         qenList* loops2D) {
    if (record == nullptr)
        return 0;
    const int16_t kind = KernelFaceSurfaceKind(face);
    BodyHolder prepared;
    if (!GEI_PrepareFaceForNurbs(kind, false, face, &prepared.body).ok())
        return 0;
    const KernelRef ready{prepared.body, KernelKind::Face, 1};
    for (int16_t pass = 0; pass < 2; ++pass) {
        SplineSurfData r;
        double uRange[2] = {0, 0}, vRange[2] = {0, 0};
        if (!GEI_FaceNurbsRecord(ready, kind, true, &r, uRange, vRange).ok())
            continue;
        // Each try builds into lists of its own: a failed try leaves nothing behind.
        qenList tried2D, tried3D;
        bool ok = true;
        if (loops2D != nullptr)
            ok = GEI_FaceTrimLoops2D(kind, ready, uRange, vRange, &tried2D, pass) != 0;
        if (ok && loops3D != nullptr)
            ok = GEI_FaceTrimLoops3D(ready, &tried3D) != 0;
        if (!ok) {
            TrimLoops_Free(&tried2D);
            TrimLoops_Free(&tried3D);
            continue;
        }
        *record = std::move(r);
        if (loops2D != nullptr)
            MoveLoops(&tried2D, loops2D);
        if (loops3D != nullptr)
            MoveLoops(&tried3D, loops3D);
        return 1;
    }
    return 0;
}

int16_t GEI_SurfaceToNurbs(EntData* surface, SplineSurfData* record, int32_t edgeId,
                           EntData** curve) {
    if (curve != nullptr)
        *curve = nullptr;
    if (surface == nullptr || record == nullptr)
        return 0;
    BodyData* body = GEI_GetEntity(surface);
    if (body == nullptr)
        return 0;
    // The body's shape is already placed in world space: the copy needs no transform folded.
    BodyHolder converted;
    if (!KernelConvertToSpline(body, &converted.body).ok())
        return 0;
    const KernelRef face{converted.body, KernelKind::Face, 1};
    if (KernelCount(converted.body, KernelKind::Face) < 1)
        return 0;
    double uRange[2] = {0, 0}, vRange[2] = {0, 0};
    if (!GEI_FaceNurbsRecord(face, KernelFaceSurfaceKind(face), false, record, uRange, vRange)
             .ok())
        return 0;
    if (edgeId == -1 || curve == nullptr)
        return 1;
    BodyData* edge = nullptr;
    if (KernelFaceEdgeParamEdge(face, edgeId, &edge).ok() && edge != nullptr)
        *curve = CurveOfEdgeBody(edge, 2);
    return 1;
}
