// The curve entities' kernel services: the kernel edge of a curve built from its definition on
// demand, wires of curves and profiles, and kernel edges turned back into curve entities.
#include "kernel/kernel_wires.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "kernel/gei_entity.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_edges.h"
#include "kernel/kernel_ids.h"

// Turns one kernel edge into a new curve entity, answering 1 with it in *out, or 0 with *out null.
// A straight edge becomes a plain line between its end points; any other kind gets a kernel body
// copied from the edge, and the transform is applied to that copy rather than to the source.
int16_t GEI_EdgeToCurve(const KernelRef& edge, const Matrix3D* transform, int16_t,
                        int16_t level, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (edge.IsNull() || edge.kind != KernelKind::Edge)
        return 0;
    const int16_t type = KernelCurveType(edge);
    if (type == KCURVE_NONE)
        return 0;
    EntData* made = nullptr;
    if (type == KCURVE_STRAIGHT) {
        // Only the first and last points of the edge's polyline are used, as a straight edge needs
        // nothing between them. Fewer than two points give no line, and the call answers 0.
        const std::vector<Pt3D> ends = KernelEdgePolyline(edge);
        if (ends.size() < 2)
            return 0;
        Pt3D a = ends.front(), b = ends.back();
        if (transform) {
            // The end points are moved before the line is built, so the line needs no kernel body
            // to carry the transform.
            a = TransformPoint(&a, transform);
            b = TransformPoint(&b, transform);
        }
        made = new (std::nothrow) LineClass(a, b);
    } else {
        BodyData* copy = nullptr;
        if (!KernelCopyEntity(edge, &copy).ok())
            return 0;
        // An identity matrix is skipped to spare the kernel a needless operation. On failure the
        // copy has to be deleted here, because no entity holds it yet.
        if (transform && transform->GetType() != MATRIX_IDENTITY &&
            !KernelApplyMatrix(copy, *transform).ok()) {
            GEI_DeleteAcisEntity(copy);
            return 0;
        }
        auto* curve = new (std::nothrow) ACurveClass();
        if (curve == nullptr) {
            GEI_DeleteAcisEntity(copy);
            return 0;
        }
        // From here the entity holds the copy, so no later path deletes it separately. Changed is
        // called after the assignment so that it runs with the new kernel curve in place.
        curve->KernelCurve = copy;
        curve->Changed();
        made = curve;
    }
    if (made == nullptr)
        return 0;
    // A level outside 0 to 5 leaves the entity's own display quality alone: 3 is stored, while -1
    // changes nothing.
    if (level >= 0 && level <= 5)
        made->Header.displayQuality = static_cast<uint8_t>(level);
    if (auto* curve = dynamic_cast<CurveClass*>(made)) {
        // The id is read from the source edge, not from the copy. An answer of -1 is stored as 0,
        // so -1 never reaches the curve.
        const int32_t id = GEI_GetEntityId(edge);
        curve->SetEdgeId(id == -1 ? 0 : id);
    }
    *out = made;
    return 1;
}

// Answers the curve's edge only when its stored body has exactly one; with none or several the
// reference is null, since no single edge could stand for the curve. Nothing is built on demand
// here, unlike in GEI_EnsureEntity.
KernelRef GEI_GetEdge(EntData* curve) {
    BodyData* kernel = GEI_GetEntity(curve);
    if (KernelCount(kernel, KernelKind::Edge) != 1)
        return KernelRef();
    // The reference points into the curve's own body and not into a copy, so it must not outlive
    // that body. Edge numbers start at 1.
    return KernelRef{kernel, KernelKind::Edge, 1};
}

// Builds a body for the curve through GEI_EntityToWire and hands it over in *wire without storing
// it on the entity. It answers 0 when wire is null, as there would be nowhere to put the result.
int16_t GEI_MakeCurveEntity(EntData* curve, KernelRef* edge, BodyData** wire) {
    if (edge)
        *edge = KernelRef();
    BodyData** out = wire;
    if (out == nullptr || !GEI_EntityToWire(curve, out))
        return 0;
    // A curve of one piece is held as its edge, as the kernel keeps a single edge.
    if (KernelCount(*out, KernelKind::Edge) == 1 && !GEI_GetEntity(curve)) {
        // The edge is copied out before the wire is deleted, because the reference being copied
        // points into that wire. If the copy fails, the wire stays in *out and the call still
        // answers 1.
        BodyData* edge = nullptr;
        if (KernelCopyEntity(KernelRef{*out, KernelKind::Edge, 1}, &edge).ok()) {
            GEI_DeleteAcisEntity(*out);
            *out = edge;
        }
    }
    return 1;
}

// Answers the body the curve already has, or builds one and stores it, so that a second call finds
// the first one's result. The body belongs to the entity and callers must not delete it. Null
// means a null curve, one that could not be built, or one that did not keep its body.
BodyData* GEI_EnsureEntity(EntData* curve) {
    BodyData* kernel = GEI_GetEntity(curve);
    if (kernel || curve == nullptr)
        return kernel;
    BodyData* made = nullptr;
    if (!GEI_MakeCurveEntity(curve, nullptr, &made))
        return nullptr;
    GEI_StoreEntity(curve, made);
    // Reading the body back shows whether the entity took it. If it did not, the new body has no
    // other holder and is deleted here.
    if (GEI_GetEntity(curve) != made) {
        GEI_DeleteAcisEntity(made);
        return nullptr;
    }
    return made;
}

// Makes a wire from the entity's kernel body when it has one, and otherwise from the points of a
// line or polygon. Other entities without a body answer 0 with *out null.
int16_t GEI_EntityToWire(EntData* entity, BodyData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (entity == nullptr)
        return 0;
    // The kernel body comes first: when it exists, its result is final and a failure does not fall
    // back to the points.
    if (BodyData* kernel = GEI_GetEntity(entity))
        return KernelMakeWire(kernel, out).ok() ? 1 : 0;
    const int32_t n = entity->GetNumPts();
    if ((entity->IsType(QEN_LINE) || entity->IsType(QEN_POLYGON)) && n >= 2 && entity->Pts) {
        const Pt3D& first = entity->Pts[0];
        const Pt3D& last = entity->Pts[n - 1];
        // Closing needs exactly equal end points and more than three of them. A, B, C, A (n = 4)
        // counts as closed, while A, B, A (n = 3) does not, as it would leave only two distinct
        // corners.
        const bool closed = n > 3 && first.x == last.x && first.y == last.y && first.z == last.z;
        const bool polygon = entity->IsType(QEN_POLYGON) != 0;
        // A repeated last point is left out because the close flag already joins the last corner
        // to the first: A, B, C, A is passed as three points with closing on. A polygon is closed
        // even when its first point is not repeated.
        return KernelMakePolylineWire(entity->Pts, closed ? n - 1 : n, closed || polygon, out)
                       .ok()
                   ? 1
                   : 0;
    }
    return 0;
}

// Makes a wire from raw points after dropping those that would give steps of almost no length. The
// caller's array is left as it is, since the kept points go into a separate list.
int16_t GEI_MakePolylineWire(const Pt3D* points, int32_t count, int16_t close, int32_t,
                             BodyData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (points == nullptr || count < 2)
        return 0;
    std::vector<Pt3D> kept;
    kept.reserve(static_cast<size_t>(count) + 1);
    for (int32_t i = 0; i < count; ++i) {
        if (!kept.empty()) {
            // The distance is measured from the last kept point, not from the previous input
            // point, so tiny steps add up instead of all vanishing. With x at 0, 0.000006 and
            // 0.000012, the second is dropped and the third is kept, being 0.000012 from the
            // first.
            const Pt3D& b = kept.back();
            const double dx = points[i].x - b.x, dy = points[i].y - b.y, dz = points[i].z - b.z;
            if (std::sqrt(dx * dx + dy * dy + dz * dz) < 0.00001)
                continue;
        }
        kept.push_back(points[i]);
    }
    const KernelResult r =
        KernelMakePolylineWire(kept.data(), static_cast<int32_t>(kept.size()), close != 0, out);
    return r.ok() ? 1 : 0;
}

// ---- not built yet ----------------------------------------------------------------------

bool GEI_RebuildCurveEntity(EntData*) { return false; }
int16_t GEI_MakeEdgeFromControlPoints(int16_t, int16_t, int32_t, int32_t, const double*,
                                      const Pt3D*, const double*, EntData*) { return 0; }
int16_t KernelMakeNurbsWire(int16_t, int16_t, int32_t, int32_t, const double*, const Pt3D*,
                            const double*, BodyData** out) {
    if (out)
        *out = nullptr;
    return 0;
}
int16_t GEI_CurvePointAt(EntData*, double, Pt3D*, Pt3D*) { return 0; }
bool GEI_ClosestPointOnEdge(EntData*, const Pt3D&, Pt3D*, Pt3D*, double*) { return false; }
int16_t GEI_CurveArcLength(EntData*, double, double, double, double*) { return 0; }
int16_t GEI_CurvePointAtLength(EntData*, double, double, double*, Pt3D*, Pt3D*) { return 0; }
bool GEI_EvalEdgeFrame(EntData*, double, Pt3D*, Pt3D*) { return false; }
int16_t GEI_GetWireEnds(BodyData*, const KernelRef*, Pt3D*, Pt3D*) { return 0; }
double KernelChordTolerance(int16_t) { return 0.0; }
int32_t KernelFacetEdge(const KernelRef&, double, bool, bool, Pt3D*, int32_t) { return 0; }
int16_t GEI_TessellateCurve(EntData*) { return 0; }
int16_t GEI_SplitCurveAt(EntData*, const Pt3D&, qenList*) { return 0; }
bool GEI_OffsetCurve(EntData*, const Pt3D&, double, double, EntData** out) {
    if (out)
        *out = nullptr;
    return false;
}
int16_t GEI_ProjectCurveToPlane(EntData*, const Pt3D&, const Pt3D&, int16_t, EntData** out) {
    if (out)
        *out = nullptr;
    return 0;
}
int16_t GEI_TangentLinePointCurve(EntData*, const Pt3D&, const Pt3D&, Pt3D*, int16_t* count,
                                  int16_t) {
    if (count)
        *count = 0;
    return 0;
}
int16_t GEI_IntersectCurves(EntData*, EntData*, int32_t, Pt3D*, int16_t* count) {
    if (count)
        *count = 0;
    return 0;
}
int16_t GEI_PlanarSliceVertices(EntData*, const Pt3D&, const Pt3D&, Pt3D*, int16_t* count) {
    if (count)
        *count = 0;
    return 0;
}
int16_t GEI_GetCurveSplineData(EntData*, NurbDataClass*, bool) { return 0; }
int16_t GEI_GetCurveSplineLists(EntData*, int16_t*, int16_t*, qenList*, qenList*, qenList*) {
    return 0;
}
int16_t GEI_TransformSplineEdge(EntData*, const Matrix3D&) { return 0; }
int16_t GEI_JoinCurveEdges(qenList*, EntData*, int16_t) { return 0; }
int16_t GEI_EdgeByIdToCurve(EntData*, int32_t, EntData** out) {
    if (out)
        *out = nullptr;
    return 0;
}
int16_t GEI_BodyEdgesToCurves(BodyData*, int16_t, int16_t, int32_t, const Pt3D*, qenList*) {
    return 0;
}
int16_t GEI_MoveWireEnds(BodyData*, const Pt3D&) { return 0; }
int16_t GEI_TrimBodyFaces(EntData*) { return 0; }
int16_t GEI_ArcTangentTo3Curves(EntData*, EntData*, EntData*, const Pt3D&, const Pt3D&,
                                const Pt3D&, EntData** out) {
    if (out)
        *out = nullptr;
    return 0;
}
int16_t GEI_LawCurve(const char*, double, double, EntData** out) {
    if (out)
        *out = nullptr;
    return 0;
}
int16_t GEI_LawSurface(const char*, double, double, double, double, EntData** out) {
    if (out)
        *out = nullptr;
    return 0;
}
