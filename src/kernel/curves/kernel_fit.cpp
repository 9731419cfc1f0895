// B-spline wires interpolating points: the through-point B-splines and the importers' splines.
#include "kernel/curves/kernel_fit.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_HArray1OfBoolean.hxx>
#include <TColgp_Array1OfVec.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <memory>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {
bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
}  // namespace

int16_t GEI_FitBSplineWire(const Pt3D* points, int32_t n, const Pt3D* startTangent,
                           const Pt3D* endTangent, BodyData** out, double tolerance) {
    if (!out) return 0;
    *out = nullptr;
    if (!points || n < 2) return 0;
    for (int32_t k = 0; k < n; ++k) {
        if (!Finite(points[k])) return 0;
        if (k > 0) {
            const Pt3D& a = points[k - 1];
            const Pt3D& b = points[k];
            if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) <= 1e-9) return 0;
        }
    }
    if (!(tolerance > 0.0) || !std::isfinite(tolerance)) return 0;
    for (const Pt3D* t : {startTangent, endTangent})
        if (t && (!Finite(*t) || std::sqrt(t->x * t->x + t->y * t->y + t->z * t->z) <= 1e-12))
            return 0;
    // A curve held at its end only is fitted from that end and turned round, so that a curve
    // and its reverse (held at the other end) come out as one shape.
    const bool fromEnd = endTangent && !startTangent;
    BodyData* made = nullptr;
    KernelResult r = KernelGuard("GEI_FitBSplineWire", KERR_MAKE_SHAPE, [&]() {
        Handle(TColgp_HArray1OfPnt) poles = new TColgp_HArray1OfPnt(1, n);
        for (int32_t k = 0; k < n; ++k) {
            const Pt3D& p = points[fromEnd ? n - 1 - k : k];
            poles->SetValue(k + 1, gp_Pnt(p.x, p.y, p.z));
        }
        GeomAPI_Interpolate fit(poles, Standard_False, tolerance);
        if (startTangent && endTangent) {
            // Unit tangents, unscaled: the points are parameterised by chord length, along which
            // a curve moves at unit speed. The interpolator's own scaling of the tangents can
            // leave a loop at an end whose last chord is much longer than its neighbours.
            const gp_Vec start(startTangent->x, startTangent->y, startTangent->z);
            const gp_Vec end(endTangent->x, endTangent->y, endTangent->z);
            fit.Load(start.Normalized(), end.Normalized(), Standard_False);
        } else if (startTangent || endTangent) {
            // One end held: the tangent of every other point is left to the interpolator.
            const gp_Vec held = startTangent ? gp_Vec(startTangent->x, startTangent->y, startTangent->z)
                                             : -gp_Vec(endTangent->x, endTangent->y, endTangent->z);
            TColgp_Array1OfVec tangents(1, n);
            tangents.Init(gp_Vec(0.0, 0.0, 0.0));
            tangents.SetValue(1, held);
            Handle(TColStd_HArray1OfBoolean) flags = new TColStd_HArray1OfBoolean(1, n);
            flags->Init(Standard_False);
            flags->SetValue(1, Standard_True);
            fit.Load(tangents, flags, Standard_True);
        }
        fit.Perform();
        if (!fit.IsDone()) return KernelResult::Failure(KERR_NOT_DONE);
        Handle(Geom_BSplineCurve) curve = fit.Curve();
        if (fromEnd) curve->Reverse();
        BRepBuilderAPI_MakeEdge edge(curve);
        if (!edge.IsDone()) return KernelResult::Failure(KERR_MAKE_SHAPE);
        BRepBuilderAPI_MakeWire wire(edge.Edge());
        if (!wire.IsDone()) return KernelResult::Failure(KERR_MAKE_SHAPE);
        made = NewBodyData(wire.Wire());
        return made ? KernelResult::Success() : KernelResult::Failure(KERR_MAKE_SHAPE);
    });
    if (!r.ok()) return 0;
    *out = made;
    return 1;
}
