// The planar fillet of two wires' edges through ChFi2d_FilletAPI.
#include "kernel/curves/kernel_fillet2d.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <ChFi2d_FilletAPI.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

bool FirstEdge(const BodyData* wire, TopoDS_Edge* edge) {
    TopExp_Explorer it(wire->Shape(), TopAbs_EDGE);
    if (!it.More())
        return false;
    *edge = TopoDS::Edge(it.Current());
    return true;
}

double Gap(const Pt3D& a, const Pt3D& b) { return (a - b).Length(); }

}  // namespace

bool KernelFillet2D(const BodyData* a, const BodyData* b, const Pt3D& planePoint,
                    const Pt3D& normal, double radius, const Pt3D& near, KernelFilletArc* out) {
    if (!a || !b || !out || !(radius > 0.0) || !std::isfinite(radius) || normal.Length() == 0.0)
        return false;
    bool made = false;
    KernelFilletArc arc;
    KernelTry("KernelFillet2D", [&]() {
        TopoDS_Edge e1, e2;
        if (!FirstEdge(a, &e1) || !FirstEdge(b, &e2))
            return;
        ChFi2d_FilletAPI fillet(e1, e2, gp_Pln(ToPnt(planePoint), ToDir(normal)));
        if (!fillet.Perform(radius))
            return;
        const gp_Pnt pick = ToPnt(near);
        if (fillet.NbResults(pick) < 1)
            return;
        TopoDS_Edge m1, m2;
        const TopoDS_Edge result = fillet.Result(pick, m1, m2);
        if (result.IsNull())
            return;
        BRepAdaptor_Curve curve(result);
        if (curve.GetType() != GeomAbs_Circle)
            return;
        const double f = curve.FirstParameter(), l = curve.LastParameter();
        Pt3D p0 = FromPnt(curve.Value(f)), p1 = FromPnt(curve.Value(l));
        arc.mid = FromPnt(curve.Value(0.5 * (f + l)));
        arc.centre = FromPnt(curve.Circle().Location());
        arc.radius = curve.Circle().Radius();
        // The arc starts on the first curve.
        BRepAdaptor_Curve first(e1);
        const auto distanceToFirst = [&](const Pt3D& p) {
            double best = 1e300;
            const int n = 64;
            for (int i = 0; i <= n; ++i) {
                const double t = first.FirstParameter() +
                                 (first.LastParameter() - first.FirstParameter()) * i / n;
                best = std::fmin(best, Gap(FromPnt(first.Value(t)), p));
            }
            return best;
        };
        if (distanceToFirst(p1) < distanceToFirst(p0))
            std::swap(p0, p1);
        arc.start = p0;
        arc.end = p1;
        made = std::fabs(arc.radius - radius) < 1e-6 * std::fmax(1.0, radius);
    });
    if (made)
        *out = arc;
    return made;
}
