// Helices, flat spirals and interpolated cubics as wires of one edge.
#include "kernel/curves/kernel_helix.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomConvert.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_HArray1OfBoolean.hxx>
#include <TColgp_Array1OfVec.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <cmath>
#include <vector>

#include "kernel/kernel_errors.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

constexpr double kHalfTurn = 3.141592653589793238462643383279502884;
constexpr double kFitTolerance = 1e-6;

KernelResult Emit(const TopoDS_Edge& edge, BodyData** out) {
    BRepBuilderAPI_MakeWire wire(edge);
    if (!wire.IsDone())
        return KernelResult::Failure(KERR_MAKE_SHAPE);
    BodyData* body = NewBodyData(wire.Wire());
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    *out = body;
    return KernelResult::Success();
}

// The 3D curve of a line in the parameter plane of the surface, as a B-spline fitted within
// the fit tolerance. Null when the kernel cannot build it.
Handle(Geom_BSplineCurve) CurveOnSurface(const Handle(Geom_Surface)& surface, double du, double dv,
                                         double turns) {
    const double perTurn = std::sqrt(du * du + dv * dv);
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(0.0, 0.0), gp_Dir2d(du, dv));
    BRepBuilderAPI_MakeEdge make(line, surface, 0.0, perTurn * turns);
    if (!make.IsDone())
        return nullptr;
    TopoDS_Edge edge = make.Edge();
    // One segment per quarter turn at least: the fit stays within the tolerance on long helices.
    const int segments = static_cast<int>(std::ceil(turns * 8.0)) + 8;
    if (!BRepLib::BuildCurves3d(edge, kFitTolerance, GeomAbs_C2, 14, segments))
        return nullptr;
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, first, last);
    if (c.IsNull())
        return nullptr;
    Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(c);
    if (spline.IsNull() || std::fabs(spline->FirstParameter() - first) > 1e-12 ||
        std::fabs(spline->LastParameter() - last) > 1e-12)
        spline = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, first, last));
    return spline;
}

} // namespace

KernelResult KernelMakeHelixWire(const KernelHelixData& h, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (!KernelUsablePoint(h.axisStart) || !KernelUsablePoint(h.axisDir) ||
        !KernelUsablePoint(h.start) || !KernelUsableLength(h.pitch) ||
        !KernelUsableLength(h.height) || !KernelUsableLength(h.taperDeg) ||
        !KernelUsableLength(h.innerRadius))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a value of the helix is not a number");
    const double axisLength = h.axisDir.Length();
    if (!(axisLength > 1e-9))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the helix has no axis");
    const Pt3D z = h.axisDir / axisLength;
    const Pt3D off = h.start - h.axisStart;
    const Pt3D radial = off - z * off.Dot(z);
    const double radius = radial.Length();
    if (!(radius > 1e-6))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the start point lies on the axis");
    if (!(h.pitch > 1e-9))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the pitch must be positive");
    const bool flat = h.height == 0.0;
    double turns = 0.0;
    if (flat) {
        if (!(h.innerRadius > 0.0) || !(radius - h.innerRadius > 1e-9))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the spiral has no turns");
        turns = (radius - h.innerRadius) / h.pitch;
    } else {
        turns = std::fabs(h.height) / h.pitch;
    }
    if (!(turns > 1e-9) || turns > 10000.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the number of turns is out of range");
    const double taper = flat ? 0.0 : h.taperDeg * kHalfTurn / 180.0;
    if (std::fabs(taper) >= kHalfTurn / 2.0 - 1e-6)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the taper angle is out of range");

    return KernelGuard("KernelMakeHelixWire", KERR_MAKE_SHAPE, [&]() {
        // The frame: Z along the axis (reversed for a negative height), X towards the start.
        const Pt3D zAxis = h.height < 0.0 ? -z : z;
        const gp_Ax3 frame(ToPnt(h.axisStart), ToDir(zAxis), ToDir(radial / radius));
        // Counterclockwise about the axis seen from its tip means growing u.
        const bool ccw = h.height < 0.0 ? !h.rightHanded : h.rightHanded;
        const double du = (ccw ? 2.0 : -2.0) * kHalfTurn;
        Handle(Geom_Surface) surface;
        double dv = h.pitch;
        if (flat) {
            // The spiral is the plan of a 45-degree conical helix that loses pitch of radius
            // per turn: its curve flattened onto the plane is the spiral.
            const double angle = -kHalfTurn / 4.0;
            surface = new Geom_ConicalSurface(frame, angle, radius);
            dv = h.pitch / std::sin(-angle);
        } else if (taper != 0.0) {
            surface = new Geom_ConicalSurface(frame, taper, radius);
            dv = h.pitch / std::cos(taper);
        } else {
            surface = new Geom_CylindricalSurface(frame, radius);
        }
        Handle(Geom_BSplineCurve) spline = CurveOnSurface(surface, du, dv, turns);
        if (spline.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the helix curve could not be fitted");
        if (flat) {
            // Each pole dropped onto the plane: the flattened curve is the flattened poles.
            const gp_Pnt origin = ToPnt(h.axisStart);
            const gp_Vec n = ToVec(z);
            for (int i = 1; i <= spline->NbPoles(); ++i) {
                gp_Pnt p = spline->Pole(i);
                const double d = gp_Vec(origin, p).Dot(n);
                spline->SetPole(i, p.Translated(-d * n));
            }
        }
        BRepBuilderAPI_MakeEdge edge(spline);
        if (!edge.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return Emit(edge.Edge(), out);
    });
}

KernelResult KernelMakeInterpolatedWire(const Pt3D* points, int32_t n, const Pt3D* startTangent,
                                        const Pt3D* endTangent, double tolerance, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (points == nullptr || n < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "an interpolated curve needs two points");
    for (int32_t i = 0; i < n; ++i)
        if (!KernelUsablePoint(points[i]))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "a point of the curve is not a number");
    for (const Pt3D* t : {startTangent, endTangent})
        if (t && (!KernelUsablePoint(*t) || !(t->Length() > 1e-12)))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "an end tangent has no direction");
    return KernelGuard("KernelMakeInterpolatedWire", KERR_MAKE_SHAPE, [&]() {
        Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
        for (int32_t i = 0; i < n; ++i)
            pts->SetValue(i + 1, ToPnt(points[i]));
        GeomAPI_Interpolate interp(pts, Standard_False, tolerance);
        if (startTangent || endTangent) {
            // Tangent flags per point: only the ends given are loaded, by their direction.
            TColgp_Array1OfVec tangents(1, n);
            Handle(TColStd_HArray1OfBoolean) flags = new TColStd_HArray1OfBoolean(1, n);
            for (int32_t i = 1; i <= n; ++i) {
                tangents(i) = gp_Vec(1, 0, 0);
                flags->SetValue(i, Standard_False);
            }
            if (startTangent) {
                tangents(1) = ToVec(startTangent->GetNormalized());
                flags->SetValue(1, Standard_True);
            }
            if (endTangent) {
                tangents(n) = ToVec(endTangent->GetNormalized());
                flags->SetValue(n, Standard_True);
            }
            interp.Load(tangents, flags, Standard_True);
        }
        interp.Perform();
        if (!interp.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the points cannot be interpolated");
        BRepBuilderAPI_MakeEdge edge(interp.Curve());
        if (!edge.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        return Emit(edge.Edge(), out);
    });
}
