// NURBS export data of faces (see nurbs_export.h).
#include "kernel/nurbs_export.h"

#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <utility>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// The face of a reference; null when it is none.
TopoDS_Face FaceOf(const KernelRef& ref) {
    if (ref.body == nullptr || ref.kind != KernelKind::Face)
        return TopoDS_Face();
    const TopoDS_Shape s = ref.body->Resolve(ref);
    if (s.IsNull() || s.ShapeType() != TopAbs_FACE)
        return TopoDS_Face();
    return TopoDS::Face(s);
}

// Peels trimmed and offset layers in whatever order they are nested. The guard stops after eight,
// so a deeper nest comes back still wrapped and a null surface comes back null.
Handle(Geom_Surface) Basis(Handle(Geom_Surface) s) {
    for (int guard = 0; guard < 8 && !s.IsNull(); ++guard) {
        if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
            s = t->BasisSurface();
        else if (auto o = Handle(Geom_OffsetSurface)::DownCast(s))
            s = o->BasisSurface();
        else
            break;
    }
    return s;
}

}  // namespace

int16_t KernelFaceSurfaceKind(const KernelRef& ref) {
    // Set before the guarded call, so every early return inside it leaves the answer at
    // kNurbsSurfOther.
    int16_t kind = kNurbsSurfOther;
    KernelTry("KernelFaceSurfaceKind", [&]() {
        const TopoDS_Face face = FaceOf(ref);
        if (face.IsNull())
            return;
        Handle(Geom_Surface) s = Basis(BRep_Tool::Surface(face));
        if (s.IsNull())
            return;
        switch (GeomAdaptor_Surface(s).GetType()) {
        case GeomAbs_Plane: kind = kNurbsSurfPlane; break;
        case GeomAbs_Cylinder:
        case GeomAbs_Cone: kind = kNurbsSurfCone; break;
        case GeomAbs_Sphere: kind = kNurbsSurfSphere; break;
        case GeomAbs_Torus: kind = kNurbsSurfTorus; break;
        case GeomAbs_BSplineSurface: kind = kNurbsSurfSpline; break;
        default: break;
        }
    });
    return kind;
}

// Worked case: p[0] = (0,0), p[1] = (4,0), p[2] = (0,8). The shorter side grows to 8, giving p[1]
// = (8,0) and p[3] = (8,8). The margin g is 8 * 0.1 / 0.8 = 1, so the corners end at -1 and 9: a
// patch of side 10 in which the old origin sits at 0.1 and the far edge at 0.9.
void NurbsPlane_SquareWithMargin(Pt3D* p) {
    Pt3D a = p[1] - p[0], b = p[2] - p[0];
    const double la = a.Length(), lb = b.Length();
    if (la > lb) {
        // A side of zero length has no direction to be lengthened along, so it stays as it is.
        if (lb > 0.0) {
            const Pt3D b2 = Pt3DScaleToLength(b, la);
            p[2] = p[0] + b2;
            // The fourth corner is rebuilt from the other three, whatever it held before.
            p[3] = p[1] + b2;
        }
    } else if (la > 0.0) {
        const Pt3D a2 = Pt3DScaleToLength(a, lb);
        p[1] = p[0] + a2;
        p[3] = p[2] + a2;
    }
    // Read again, since one of the sides may just have been lengthened and the margin is taken
    // from the new length.
    a = p[1] - p[0];
    b = p[2] - p[0];
    const double g = a.Length() * 0.1 / 0.8;
    const Pt3D ga = a.Length() > 0.0 ? Pt3DScaleToLength(a, g) : Pt3D();
    const Pt3D gb = b.Length() > 0.0 ? Pt3DScaleToLength(b, g) : Pt3D();
    p[0] -= ga + gb;
    p[1] += ga - gb;
    p[2] += gb - ga;
    p[3] += ga + gb;
}

KernelResult KernelFaceNurbsRecord(const KernelRef& ref, int16_t kind, bool normalise,
                                   SplineSurfData* record, double uRange[2],
                                   double vRange[2]) {
    return KernelGuard("KernelFaceNurbsRecord", KERR_EXCEPTION, [&]() {
        const TopoDS_Face face = FaceOf(ref);
        if (face.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "no face");
        // BRep_Tool::Surface gives the surface placed in world space.
        Handle(Geom_BSplineSurface) b =
            Handle(Geom_BSplineSurface)::DownCast(Basis(BRep_Tool::Surface(face)));
        if (b.IsNull())
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the face is not a spline");
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        b->Bounds(u0, u1, v0, v1);
        const double du = u1 - u0, dv = v1 - v0;
        // Written as a negation so that a NaN range is refused too; both lengths are divisors for
        // the knots below.
        if (normalise && !(du > 0.0 && dv > 0.0))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "empty parameter range");
        // Built in a local record and moved out only at the end, which is what keeps the caller's
        // record untouched on an early return.
        SplineSurfData r;
        const bool rational = b->IsURational() || b->IsVRational();
        r.rationalU = b->IsURational() ? 1 : 0;
        r.rationalV = b->IsVRational() ? 1 : 0;
        // One rational direction is enough to make every control point carry a weight.
        r.dimension = rational ? 4 : 3;
        r.nu = b->NbUPoles();
        r.nv = b->NbVPoles();
        r.formU = b->IsUPeriodic() ? kSplineFormPeriodic
                  : b->IsUClosed() ? kSplineFormClosed
                                   : kSplineFormOpen;
        r.formV = b->IsVPeriodic() ? kSplineFormPeriodic
                  : b->IsVClosed() ? kSplineFormClosed
                                   : kSplineFormOpen;
        r.degreeU = static_cast<int16_t>(b->UDegree());
        r.degreeV = static_cast<int16_t>(b->VDegree());
        // The sequence repeats each knot by its multiplicity: a single clamped cubic span from 2
        // to 6 reads 2 2 2 2 6 6 6 6, and normalising makes it 0 0 0 0 1 1 1 1.
        const TColStd_Array1OfReal& us = b->UKnotSequence();
        const TColStd_Array1OfReal& vs = b->VKnotSequence();
        r.knotsU.assign(us.begin(), us.end());
        r.knotsV.assign(vs.begin(), vs.end());
        if (normalise) {
            for (double& k : r.knotsU) k = (k - u0) / du;
            for (double& k : r.knotsV) k = (k - v0) / dv;
        }
        r.knotCountU = static_cast<int32_t>(r.knotsU.size());
        r.knotCountV = static_cast<int32_t>(r.knotsV.size());
        r.points.resize(static_cast<size_t>(r.nu) * r.nv);
        r.weights.assign(static_cast<size_t>(r.nu) * r.nv, 1.0);
        for (int32_t i = 0; i < r.nu; ++i)
            for (int32_t j = 0; j < r.nv; ++j) {
                // V runs fastest: with nv = 4, i = 1 and j = 2 land at index 6, read from pole (2,
                // 3) as poles count from 1. For a 2 by 2 patch this is the corner order
                // NurbsPlane_SquareWithMargin expects.
                const size_t k = static_cast<size_t>(i) * r.nv + j;
                const gp_Pnt& p = b->Pole(i + 1, j + 1);
                r.points[k] = Pt3D(p.X(), p.Y(), p.Z());
                if (rational) {
                    r.weights[k] = b->Weight(i + 1, j + 1);
                    // Without normalise the point stays unweighted and its weight is only stored
                    // beside it.
                    if (normalise)
                        r.points[k] = r.points[k] * r.weights[k];
                }
            }
        // The caller's kind decides here, not the surface's own type; only the first four points
        // are changed.
        if (kind == kNurbsSurfPlane && r.points.size() >= 4)
            NurbsPlane_SquareWithMargin(r.points.data());
        *record = std::move(r);
        // These are the bounds before normalising, so a caller can map face parameters onto the
        // record's knots: with a range of 2 to 6, u = 3 becomes 0.25.
        uRange[0] = u0;
        uRange[1] = u1;
        vRange[0] = v0;
        vRange[1] = v1;
        return KernelResult::Success();
    });
}
