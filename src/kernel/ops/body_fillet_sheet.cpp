// The rolling-ball fillet sheet between two faces: offsets, their intersection as the centre
// path, the stretch where the ball touches both faces, and the circular sweep along it.
#include "kernel/ops/body_fillet_sheet.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomFill_Pipe.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "kernel/kernel_errors.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Builds the surface that a ball of a given radius leaves as it rolls between two faces, and
// returns it as a body holding a one-face shell. Each face's surface is offset by the radius
// towards the other face, and the curve where the offsets meet carries the ball's centre. That
// curve is cut first to the range of the faces' vertices, then to the longest stretch where both
// feet lie inside the trimmed faces. Samples of the stretch and of both feet are fitted on one
// shared parameter and swept into the surface. A step that fails ends the work with a reason.
constexpr double kIntersectTol = 1e-7;
constexpr double kFitTol = 1e-8;
// The scan tests 201 points, so a gap or a contact shorter than one two-hundredth of the range can
// fall between two samples unseen.
constexpr int kScanSamples = 200;
constexpr int kFitSamples = 41;
// Thirty halvings shrink one scan step by about a billion: a step of 1 mm ends near 1e-9 mm.
constexpr int kRefineSteps = 30;

// The face carries the trimming, needed for the inside test and the vertices; the surface is the
// untrimmed geometry that is projected onto and offset.
struct FilletFace {
    TopoDS_Face face;
    Handle(Geom_Surface) surface;
};

// The nearest point of the surface to p with the surface's normal there; false when the
// projection or the normal fails.
bool Foot(const FilletFace& f, const gp_Pnt& p, gp_Pnt* foot, gp_Vec* normal, double* u,
          double* v) {
    // The projection ignores the face's trimming, so a foot can be found outside the face; Touches
    // therefore passes u and v on to InsideFace.
    GeomAPI_ProjectPointOnSurf projection(p, f.surface);
    if (!projection.IsDone() || projection.NbPoints() == 0)
        return false;
    projection.LowerDistanceParameters(*u, *v);
    *foot = projection.NearestPoint();
    if (normal != nullptr) {
        // This is the normal of the surface, without regard to the face's orientation flag. The
        // caller only compares its direction with the other foot, so a reversed face gives the
        // same ball side.
        GeomLProp_SLProps props(f.surface, *u, *v, 1, Precision::Confusion());
        if (!props.IsNormalDefined())
            return false;
        *normal = gp_Vec(props.Normal());
    }
    return true;
}

bool InsideFace(const FilletFace& f, double u, double v) {
    BRepClass_FaceClassifier classifier(f.face, gp_Pnt2d(u, v), 1e-6);
    // A foot on the boundary counts as inside, which lets the sheet run right up to a face's edge.
    const TopAbs_State state = classifier.State();
    return state == TopAbs_IN || state == TopAbs_ON;
}

// Whether the ball centred at p touches both faces inside them.
bool Touches(const FilletFace& a, const FilletFace& b, const gp_Pnt& p) {
    gp_Pnt foot;
    double u = 0.0, v = 0.0;
    // Both faces share u and v, so the order matters: a's foot must be classified before b's
    // projection overwrites it. The distance to the faces is not measured; p is expected to lie on
    // both offsets.
    return Foot(a, p, &foot, nullptr, &u, &v) && InsideFace(a, u, v) &&
           Foot(b, p, &foot, nullptr, &u, &v) && InsideFace(b, u, v);
}

Handle(Geom_Surface) Offset(const Handle(Geom_Surface)& s, double distance) {
    Handle(Geom_OffsetSurface) offset = new Geom_OffsetSurface(s, distance);
    // Planes, cylinders and the like have an offset of their own kind.
    Handle(Geom_Surface) plain = offset->Surface();
    // Surface() gives null when the offset has no simpler equivalent, and the general offset
    // surface is then used itself.
    return plain.IsNull() ? Handle(Geom_Surface)(offset) : plain;
}

// The parameter range of the curve that the faces' vertices project onto.
bool VertexRange(const Handle(Geom_Curve)& c, const FilletFace& a, const FilletFace& b,
                 double* t0, double* t1) {
    // The bounds start crossed, so lo stays above hi only when no vertex projects. The range
    // matters because two planes meet in an endless line: vertices projecting to 0 and 50 limit
    // the scan to [0, 50].
    double lo = std::numeric_limits<double>::max(), hi = -lo;
    for (const FilletFace* f : {&a, &b})
        for (TopExp_Explorer e(f->face, TopAbs_VERTEX); e.More(); e.Next()) {
            GeomAPI_ProjectPointOnCurve projection(BRep_Tool::Pnt(TopoDS::Vertex(e.Current())), c);
            if (projection.NbPoints() == 0)
                continue;
            const double t = projection.LowerDistanceParameter();
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
    if (lo > hi)
        return false;
    *t0 = std::max(lo, c->FirstParameter());
    *t1 = std::min(hi, c->LastParameter());
    return *t1 > *t0;
}

// Bisects between a parameter where the ball touches both faces and one where it does not.
double Refine(const Handle(Geom_Curve)& c, const FilletFace& a, const FilletFace& b, double in,
              double out) {
    // The ball touches at in and not at out throughout, and either one may be the larger
    // parameter, so the same loop serves both ends of a stretch.
    for (int i = 0; i < kRefineSteps; ++i) {
        const double mid = (in + out) / 2.0;
        (Touches(a, b, c->Value(mid)) ? in : out) = mid;
    }
    // Returning in rather than the midpoint keeps the result on the touching side.
    return in;
}

// The longest stretch of the curve within [t0, t1] where the ball touches both faces.
bool TouchingStretch(const Handle(Geom_Curve)& c, const FilletFace& a, const FilletFace& b,
                     double t0, double t1, double* s0, double* s1) {
    std::vector<bool> touching(kScanSamples + 1);
    for (int i = 0; i <= kScanSamples; ++i)
        touching[static_cast<size_t>(i)] = Touches(a, b, c->Value(t0 + (t1 - t0) * i / kScanSamples));
    int best = -1, bestLength = 0;
    for (int i = 0; i <= kScanSamples;) {
        if (!touching[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 <= kScanSamples && touching[static_cast<size_t>(j + 1)])
            ++j;
        // The strict comparison keeps the earlier of two equally long runs. With samples 3 to 5
        // and 10 to 14 touching, the lengths are 2 and 4, so best becomes 10 and bestLength 4.
        if (j - i > bestLength || best < 0) {
            best = i;
            bestLength = j - i;
        }
        i = j + 1;
    }
    // A run of a single sample has length 0 and is refused like no contact at all.
    if (best < 0 || bestLength == 0)
        return false;
    const auto at = [&](int i) { return t0 + (t1 - t0) * i / kScanSamples; };
    *s0 = best > 0 ? Refine(c, a, b, at(best), at(best - 1)) : t0;
    // A run ends where the next sample fails, which gives Refine its non-touching side. For
    // samples 10 to 14 the ends are refined between 10 and 9 and between 14 and 15; a run reaching
    // the end of the scan keeps t0 or t1.
    const int last = best + bestLength;
    *s1 = last < kScanSamples ? Refine(c, a, b, at(last), at(last + 1)) : t1;
    return *s1 > *s0;
}

Handle(Geom_Curve) Fit(const TColgp_Array1OfPnt& points, const TColStd_Array1OfReal& params) {
    // The parameters are passed in rather than derived from point spacing, so equal parameters on
    // the three curves belong to the same ball position. The degree may go from 3 to 8.
    GeomAPI_PointsToBSpline fit(points, params, 3, 8, GeomAbs_C2, kFitTol);
    if (!fit.IsDone())
        return Handle(Geom_Curve)();
    return Handle(Geom_Curve)(fit.Curve());
}

KernelResult MakeFailure(const char* reason) {
    return KernelResult::Failure(KERR_MAKE_SHAPE, reason);
}

}  // namespace

KernelResult KernelFilletSheet(const KernelRef& faceA, const Pt3D& pickA, const KernelRef& faceB,
                               const Pt3D& pickB, double radius, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    // Written as a negated comparison, the radius test also refuses NaN, which a plain test for
    // radius <= 0 would let through.
    if (faceA.IsNull() || faceB.IsNull() || faceA.kind != KernelKind::Face ||
        faceB.kind != KernelKind::Face || !(radius > 0.0) || !std::isfinite(radius) ||
        !KernelUsablePoint(pickA) || !KernelUsablePoint(pickB))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "fillet faces or radius");
    return KernelGuard("KernelFilletSheet", KERR_MAKE_SHAPE, [&]() {
        FilletFace a, b;
        const TopoDS_Shape sa = faceA.body->Resolve(faceA), sb = faceB.body->Resolve(faceB);
        // The resolved shapes are tested as well as the reference kinds, because the casts below
        // accept faces only.
        if (sa.IsNull() || sb.IsNull() || sa.ShapeType() != TopAbs_FACE ||
            sb.ShapeType() != TopAbs_FACE)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "fillet faces");
        a.face = TopoDS::Face(sa);
        b.face = TopoDS::Face(sb);
        a.surface = BRep_Tool::Surface(a.face);
        b.surface = BRep_Tool::Surface(b.face);
        if (a.surface.IsNull() || b.surface.IsNull())
            return MakeFailure("a face without a surface");

        // Each face is offset towards the other face's pick point.
        gp_Pnt footA, footB;
        gp_Vec normalA, normalB;
        double u = 0.0, v = 0.0;
        if (!Foot(a, ToPnt(pickA), &footA, &normalA, &u, &v) ||
            !Foot(b, ToPnt(pickB), &footB, &normalB, &u, &v))
            return MakeFailure("the pick points do not lie over the faces");
        // For a floor at z = 0 with its normal up and the wall's foot above it, the sign is +1 and
        // a radius of 5 offsets to z = 5. With the normal down the sign is -1, and the offset
        // lands on z = 5 again.
        const double sideA = normalA.Dot(gp_Vec(footA, footB)) >= 0.0 ? 1.0 : -1.0;
        const double sideB = normalB.Dot(gp_Vec(footB, footA)) >= 0.0 ? 1.0 : -1.0;
        GeomAPI_IntSS meet(Offset(a.surface, sideA * radius), Offset(b.surface, sideB * radius),
                           kIntersectTol);
        if (!meet.IsDone() || meet.NbLines() == 0)
            return MakeFailure("the faces offset by the radius do not meet");

        // The centre path nearest to the pick points.
        const gp_Pnt middle((footA.XYZ() + footB.XYZ()) / 2.0);
        Handle(Geom_Curve) path;
        double nearest = std::numeric_limits<double>::max();
        // Offsets can meet in several curves, numbered from 1; the one closest to the midpoint of
        // the two feet wins, so the picks choose between the branches.
        for (int i = 1; i <= meet.NbLines(); ++i) {
            Handle(Geom_Curve) c = meet.Line(i);
            GeomAPI_ProjectPointOnCurve projection(middle, c);
            if (c.IsNull() || projection.NbPoints() == 0)
                continue;
            if (projection.LowerDistance() < nearest) {
                nearest = projection.LowerDistance();
                path = c;
            }
        }
        double t0 = 0.0, t1 = 0.0, s0 = 0.0, s1 = 0.0;
        if (path.IsNull() || !VertexRange(path, a, b, &t0, &t1) ||
            !TouchingStretch(path, a, b, t0, t1, &s0, &s1))
            return MakeFailure("a ball of the radius touches the two faces nowhere");

        // The path and the two lines of contact, on one parameter.
        TColgp_Array1OfPnt centres(1, kFitSamples), feetA(1, kFitSamples), feetB(1, kFitSamples);
        TColStd_Array1OfReal params(1, kFitSamples);
        for (int i = 0; i < kFitSamples; ++i) {
            const double t = s0 + (s1 - s0) * i / (kFitSamples - 1);
            const gp_Pnt p = path->Value(t);
            gp_Pnt fa, fb;
            if (!Foot(a, p, &fa, nullptr, &u, &v) || !Foot(b, p, &fb, nullptr, &u, &v))
                return MakeFailure("the ball's contact with a face was lost");
            centres.SetValue(i + 1, p);
            feetA.SetValue(i + 1, fa);
            feetB.SetValue(i + 1, fb);
            // The parameter runs from 0 to 1 whatever s0 and s1 are: sample 10 of 0 to 40 gets
            // 0.25.
            params.SetValue(i + 1, static_cast<double>(i) / (kFitSamples - 1));
        }
        Handle(Geom_Curve) centreCurve = Fit(centres, params);
        Handle(Geom_Curve) contactA = Fit(feetA, params);
        Handle(Geom_Curve) contactB = Fit(feetB, params);
        if (centreCurve.IsNull() || contactA.IsNull() || contactB.IsNull())
            return MakeFailure("the path of the ball could not be fitted");

        GeomFill_Pipe pipe(centreCurve, contactA, contactB, radius);
        // Standard_False allows a rational result, which can hold circular arcs exactly where a
        // polynomial one only approximates them.
        pipe.Perform(kIntersectTol, Standard_False);
        if (!pipe.IsDone() || pipe.Surface().IsNull())
            return MakeFailure("the arc could not be swept along the path");
        BRepBuilderAPI_MakeFace face(pipe.Surface(), Precision::Confusion());
        if (!face.IsDone())
            return MakeFailure("the fillet surface gave no face");
        BRep_Builder builder;
        TopoDS_Shell shell;
        // MakeShell must come before Add, since a default TopoDS_Shell is null and can take no
        // face.
        builder.MakeShell(shell);
        builder.Add(shell, face.Face());
        BodyData* body = NewBodyData(shell);
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = body;
        return KernelResult::Success();
    });
}
