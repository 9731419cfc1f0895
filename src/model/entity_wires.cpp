// Kernel wires of entities: a curve's wire from its definition (points and lines here, every
// other curve class through its own builder), the kernel entity a curve holds made sure of, the
// wire of a profile and of a polyline.
#include "model/entity_wires.h"

#include <cmath>
#include <new>
#include <vector>

#include "drafting/poly_class.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/curves/kernel_wires.h"
#include "model/body_entity.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"

namespace {

bool UsablePoints(const Pt3D* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (!KernelUsablePoint(p[i]))
            return false;
    return true;
}

bool SamePointEachCoordinate(const Pt3D& a, const Pt3D& b, double tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// The straight edges of a line entity, by subtype.
KernelResult MakeLineWire(EntData* line, BodyData** out) {
    const int32_t n = line->GetNumPts();
    const Pt3D* p = line->Pts;
    if (n < 2 || p == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a line needs two points");
    if (!UsablePoints(p, n))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a point of the line is not a number");
    if (n == 2) {
        if (SamePointEachCoordinate(p[0], p[1], 1e-6))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the line's ends coincide");
        return KernelMakeStraightWire(p[0], p[1], out);
    }
    if (line->IsSubType(LINE_SEGMENTS))
        return KernelMakeSegmentEdges(p, n, out);
    return GEI_MakePolylineWire(p, n, 0, 0, out) ? KernelResult::Success()
                                                 : KernelResult::Failure(KERR_MAKE_SHAPE);
}

} // namespace

KernelRef GEI_GetEdge(EntData* curve) {
    BodyData* kernel = GEI_GetEntity(curve);
    if (KernelCount(kernel, KernelKind::Edge) != 1)
        return KernelRef();
    return KernelRef{kernel, KernelKind::Edge, 1};
}

int16_t GEI_MakeCurveEntity(EntData* curve, KernelRef* edge, BodyData** wire) {
    if (edge)
        *edge = KernelRef();
    if (wire == nullptr)
        return 0;
    *wire = nullptr;
    if (curve == nullptr)
        return 0;
    KernelResult r = KernelResult::Failure(KERR_BAD_ARGUMENT, "no kernel form for this curve");
    switch (curve->IsType(0)) {
    case QEN_POINT:
        if (curve->HasPts() && curve->NumDefPts > 0 && UsablePoints(curve->Pts, 1))
            r = KernelMakePointBody(curve->Pts[0], wire);
        else
            r = KernelResult::Failure(KERR_BAD_ARGUMENT, "a point without a position");
        break;
    case QEN_LINE:
        r = MakeLineWire(curve, wire);
        break;
    case QEN_CIRCLE:
    case QEN_ELLIPSE:
    case QEN_CONIC:
    case QEN_ACURVE:
    case QEN_SPLINE:
    case QEN_BSPLINE:
        // Each curve class builds its wire from its own definition.
        if (auto* body = dynamic_cast<BodyEntity*>(curve))
            r = body->MakeKernelWire(wire);
        break;
    default:
        break;
    }
    if (!r.ok()) {
        GEI_DeleteAcisEntity(*wire);
        *wire = nullptr;
        if (r.code != KERR_NOT_STARTED)
            GEI_ReportError(r, curve, nullptr);
        return 0;
    }
    if (edge && KernelCount(*wire, KernelKind::Edge) > 0)
        *edge = KernelRef{*wire, KernelKind::Edge, 1};
    return 1;
}

BodyData* GEI_EnsureEntity(EntData* curve) {
    if (curve == nullptr)
        return nullptr;
    if (BodyData* kernel = GEI_GetEntity(curve))
        return kernel;
    // Held kernel curves keep their geometry; nothing is built for them here. Kernel curves
    // with a definition of their own are built from it.
    if (curve->IsType(QEN_ACURVE)) {
        const int16_t st = curve->IsSubType(255);
        if (st != 1 && st != 2 && st != 10 && st != 20)
            return nullptr;
        auto* acurve = dynamic_cast<BodyEntity*>(curve);
        if (acurve == nullptr || (st == 1 && acurve->IsTrackingCurve()))
            return nullptr;
    }
    BodyData* made = nullptr;
    if (!GEI_MakeCurveEntity(curve, nullptr, &made))
        return nullptr;
    // A curve of one piece is held as its edge, as the kernel keeps a single edge.
    if (KernelCount(made, KernelKind::Edge) == 1 && KernelIsWireBody(made)) {
        BodyData* edge = nullptr;
        if (KernelCopyEntity(KernelRef{made, KernelKind::Edge, 1}, &edge).ok()) {
            GEI_DeleteAcisEntity(made);
            made = edge;
        }
    }
    GEI_StoreEntity(curve, made);
    if (GEI_GetEntity(curve) != made) {
        GEI_DeleteAcisEntity(made);
        return nullptr;
    }
    return made;
}

int16_t GEI_EntityToWire(EntData* entity, BodyData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (entity == nullptr)
        return 0;
    // A polygon's wire is its closed outline (a frame kind keeps a single defining point).
    if (auto* polygon = entity->IsType(QEN_POLYGON) ? dynamic_cast<PolyClass*>(entity) : nullptr) {
        std::vector<Pt3D> outline = polygon->GetOutline();
        const int32_t count = static_cast<int32_t>(outline.size());
        if (count < 3)
            return 0;
        const Pt3D& f = outline.front();
        const Pt3D& l = outline.back();
        const bool repeats = f.x == l.x && f.y == l.y && f.z == l.z;
        return GEI_MakePolylineWire(outline.data(), repeats ? count - 1 : count, 1, 0, out);
    }
    const int32_t n = entity->GetNumPts();
    if ((entity->IsType(QEN_LINE) || entity->IsType(QEN_POLYGON)) && n >= 2 && entity->Pts &&
        !entity->IsSubType(LINE_SEGMENTS)) {
        // A polyline whose last point repeats its first is a closed profile.
        const Pt3D& first = entity->Pts[0];
        const Pt3D& last = entity->Pts[n - 1];
        const bool closed = n > 3 && first.x == last.x && first.y == last.y && first.z == last.z;
        const bool polygon = entity->IsType(QEN_POLYGON) != 0;
        return GEI_MakePolylineWire(entity->Pts, closed ? n - 1 : n,
                                    (closed || polygon) ? 1 : 0, 0, out);
    }
    if (BodyData* kernel = GEI_GetEntity(entity))
        return KernelMakeWire(kernel, out).ok() ? 1 : 0;
    if (entity->GetCategory() == ENT_CATEGORY_CURVE)
        return GEI_MakeCurveEntity(entity, nullptr, out);
    return 0;
}

int16_t GEI_MakePolylineWire(const Pt3D* points, int32_t count, int16_t close, int32_t,
                             BodyData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (points == nullptr || count < 2 || !UsablePoints(points, count))
        return 0;
    std::vector<Pt3D> kept;
    try {
        kept.reserve(static_cast<size_t>(count) + 1);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!kept.empty()) {
            const Pt3D& b = kept.back();
            const double dx = points[i].x - b.x, dy = points[i].y - b.y, dz = points[i].z - b.z;
            if (std::sqrt(dx * dx + dy * dy + dz * dz) < 0.00001)
                continue;
        }
        kept.push_back(points[i]);
    }
    if (close && kept.size() > 2) {
        const Pt3D& f = kept.front();
        const Pt3D& b = kept.back();
        const double dx = f.x - b.x, dy = f.y - b.y, dz = f.z - b.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < 0.00001)
            kept.pop_back();  // closing makes the last point the first
    }
    if (kept.size() < 2)
        return 0;  // every point on the first: no wire, and no kernel call to report
    const KernelResult r =
        KernelMakePolylineWire(kept.data(), static_cast<int32_t>(kept.size()), close != 0, out);
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    return 1;
}
