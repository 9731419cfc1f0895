// Kernel services of the circle entity: its kernel edge from the circle's geometry, and the
// meeting points of its edge with another curve's edge.
#include "kernel/kernel_circle_support.h"

#include <BRepExtrema_DistShapeShape.hxx>
#include <gp_Pnt.hxx>

#include <cmath>

#include "curves/circle_class.h"
#include "kernel/gei_entity.h"
#include "kernel/gei_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "math/numeric_helpers.h"

// Angles are in degrees here and are converted to radians for the kernel. The caller's pointer is
// cleared first, so each failed return after the null check leaves it null.
int16_t GEI_MakeCircleEdge(const CircleClass* circle, BodyData** out) {
    if (!out)
        return 0;
    *out = nullptr;
    if (!circle)
        return 0;
    const double r = circle->GetRadius();
    // Written as a negated comparison so that a NaN radius is refused as well as one that is too
    // small.
    if (!(r >= 1e-6) || !std::isfinite(r))
        return 0;
    Pt3D normal, xAxis, centre;
    circle->GetNormal(&normal);
    circle->GetXAxis(&xAxis);
    circle->GetCenter(&centre);
    double sweep = circle->GetAngle();
    double start = circle->GetStartAngle();
    if (!std::isfinite(sweep) || !std::isfinite(start))
        return 0;
    if (sweep < 0.0) {
        // Clockwise about the normal is counterclockwise about its reverse, from the mirrored
        // start angle.
        normal.Negate();
        start = -start;
        // For example, start 30 and sweep -90 become start -30 and sweep 90 about the reversed
        // normal: the arc runs from -30 to 60 there, which is 30 down to -60 about the original
        // one.
        sweep = -sweep;
    }
    double a0 = 0.0, a1 = MATH_TWO_PI;
    // From 359.9999 degrees up the start angle is ignored and the range stays 0 to two pi, so a
    // nearly full sweep yields a closed circle without a sliver gap.
    if (sweep < 359.9999) {
        a0 = start * MATH_DEG_TO_RAD;
        a1 = (start + sweep) * MATH_DEG_TO_RAD;
    }
    BodyData* made = nullptr;
    if (!KernelMakeEllipseEdge(centre, normal, xAxis.SetLength(r), 1.0, a0, a1, &made).ok() || !made)
        return 0;
    // The curve holds its one edge, as every one-piece curve does.
    if (KernelCount(made, KernelKind::Edge) == 1) {
        BodyData* edge = nullptr;
        // If the copy fails, the body first made is kept and returned, so it is deleted only once
        // its replacement exists.
        if (KernelCopyEntity(KernelRef{made, KernelKind::Edge, 1}, &edge).ok() && edge) {
            GEI_DeleteAcisEntity(made);
            made = edge;
        }
    }
    *out = made;
    return 1;
}

int16_t GEI_RebuildCircleEdge(CircleClass* circle) {
    if (!circle)
        return 0;
    if (!KernelIsRunning()) {
        if (BodyData* old = GEI_GetEntity(circle)) {
            // The circle lets go of the edge before it is deleted, so it does not hold a pointer
            // to a deleted body.
            GEI_StoreEntity(circle, nullptr);
            GEI_DeleteAcisEntity(old);
        }
        return -1;
    }
    BodyData* made = nullptr;
    if (!GEI_MakeCircleEdge(circle, &made))
        return 0;
    GEI_SetEntity(circle, made, 0);
    return 1;
}

int16_t GEI_IntersectCircleCurves(CurveClass* a, CurveClass* b, Pt3D* out, int32_t capacity,
                                  int32_t* count) {
    if (count)
        *count = 0;
    if (!a || !b || !out || capacity <= 0 || !count)
        return 0;
    // An edge dropped by GEI_RebuildCircleEdge while the kernel was stopped has to be built again
    // before it can be looked up.
    GEI_EnsureEntity(a);
    GEI_EnsureEntity(b);
    const KernelRef ea = GEI_GetEdge(a), eb = GEI_GetEdge(b);
    if (ea.IsNull() || eb.IsNull())
        return 0;
    const TopoDS_Shape sa = ea.body->Resolve(ea), sb = eb.body->Resolve(eb);
    if (sa.IsNull() || sb.IsNull())
        return 0;
    int32_t found = 0;
    const KernelResult r = KernelGuard("GEI_IntersectCircleCurves", KERR_DISTANCE, [&]() {
        BRepExtrema_DistShapeShape dist(sa, sb);
        if (!dist.IsDone())
            return KernelResult::Failure(KERR_DISTANCE);
        // Edges that lie apart are not an error: the guard succeeds, no point is found and the
        // function returns 0.
        if (dist.Value() > 1e-6)
            return KernelResult::Success();
        for (int i = 1; i <= dist.NbSolution() && found < capacity; ++i) {
            const gp_Pnt p = dist.PointOnShape1(i);
            if (std::fabs(p.X()) >= 1e16 || std::fabs(p.Y()) >= 1e16 || std::fabs(p.Z()) >= 1e16)
                continue;
            // The distance search can report one place several times, for instance once for a
            // vertex and once for the edge ending there. A point within 1e-6 of a stored one in
            // each coordinate is dropped, so repeats do not use up the capacity.
            bool repeated = false;
            for (int32_t k = 0; k < found; ++k)
                repeated = repeated || (std::fabs(out[k].x - p.X()) < 1e-6 &&
                                        std::fabs(out[k].y - p.Y()) < 1e-6 &&
                                        std::fabs(out[k].z - p.Z()) < 1e-6);
            if (!repeated)
                out[found++].Set(p.X(), p.Y(), p.Z());
        }
        return KernelResult::Success();
    });
    *count = found;
    return r.ok() && found > 0 ? 1 : 0;
}
