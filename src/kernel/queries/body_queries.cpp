// Body queries on OCCT: point classification, global properties (areas, volumes, inertia and
// principal axes), closedness by face uses of edges, planar face properties, colours, the
// body transform and topology counts.
#include "kernel/queries/body_queries.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <Bnd_Box.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Conic.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <TopoDS_Compound.hxx>
#include <gp.hxx>
#include <math.hxx>
#include <math_Vector.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_startup.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// The explorer searches at any depth, so a solid inside a compound counts too.
bool HasSolid(const TopoDS_Shape& shape) {
    TopExp_Explorer ex(shape, TopAbs_SOLID);
    return ex.More();
}

// How often each edge of the body is used by a face (a seam counts twice).
NCollection_DataMap<TopoDS_Shape, int32_t, TopTools_ShapeMapHasher> FaceUses(const BodyData& body) {
    NCollection_DataMap<TopoDS_Shape, int32_t, TopTools_ShapeMapHasher> uses;
    // The explorer visits repeated uses, where a shape map would list an edge once. The keys
    // compare without orientation, so the forward use in one face and the reversed use in its
    // neighbour add up under one key. In a box the 12 edges come out with 2 uses each.
    for (int32_t f = 1; f <= body.Faces().Extent(); ++f)
        for (TopExp_Explorer ex(body.Faces()(f), TopAbs_EDGE); ex.More(); ex.Next()) {
            int32_t* n = uses.ChangeSeek(ex.Current());
            if (n)
                ++*n;
            else
                uses.Bind(ex.Current(), 1);
        }
    return uses;
}

bool IsTolerantEdge(const TopoDS_Edge& e) {
    return BRep_Tool::Tolerance(e) > kTolerantTolerance;
}

} // namespace

int16_t KernelPointInBody(const Pt3D& position, BodyData* body) {
    // A missing body answers 1, the same as a point inside.
    if (body == nullptr || body->Shape().IsNull())
        return 1;
    // The result starts at 1 and is assigned only when a classification has finished, so a failed
    // one counts as inside.
    int16_t result = 1;
    KernelTry("KernelPointInBody", [&]() {
        const gp_Pnt p = ToPnt(position);
        // The modelling tolerance may be set finer, but the test does not go below 1e-7.
        const double tol = std::max(KernelOptions_GetResAbs(), 1e-7);
        if (HasSolid(body->Shape())) {
            BRepClass3d_SolidClassifier classifier(body->Shape(), p, tol);
            // Only a clear "outside" gives 0. A point on the boundary, or one the classifier
            // cannot decide, counts as in the body.
            result = classifier.State() == TopAbs_OUT ? 0 : 1;
        } else {
            // A sheet or wire holds no volume: only points on it count.
            BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(), body->Shape());
            result = dist.IsDone() && dist.Value() <= tol ? 1 : 0;
        }
    });
    return result;
}

namespace {

// Tolerances of the adaptive integrations: the tight one gives the value, the coarse one
// judges how far the tight one can be trusted (the integration's own estimate is too hopeful
// on curved faces).
constexpr double kTightIntegration = 1e-12;
constexpr double kCoarseIntegration = 1e-9;

// Whether Gauss integration is exact on the face: a plane, cylinder, cone, sphere or torus, or
// a line or conic swept straight or turned about an axis, bounded by straight lines, circles
// and ellipses of its parameter plane (the boundaries its analytic edges have). A face trimmed
// by a spline is not: Gauss falls short along the spline.
bool GaussIsExact(const TopoDS_Face& face) {
    // The adaptor is not restricted to the face's trimmed range, since only the kind of surface is
    // asked for here.
    const BRepAdaptor_Surface surface(face, Standard_False);
    switch (surface.GetType()) {
    case GeomAbs_Plane:
    case GeomAbs_Cylinder:
    case GeomAbs_Cone:
    case GeomAbs_Sphere:
    case GeomAbs_Torus:
        break;
    case GeomAbs_SurfaceOfRevolution:
    case GeomAbs_SurfaceOfExtrusion:
        // For swept and turned surfaces the profile decides. A turned circle passes, a turned
        // spline does not.
        switch (surface.BasisCurve()->GetType()) {
        case GeomAbs_Line:
        case GeomAbs_Circle:
        case GeomAbs_Ellipse:
            break;
        default:
            return false;
        }
        break;
    default:
        return false;
    }
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        double first = 0.0, last = 0.0;
        Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (curve.IsNull())
            return false;
        // A trimmed curve can wrap another trimmed curve, so the wrappers are taken off until the
        // real curve shows. Without this a trimmed line would be taken for a free-form boundary.
        while (curve->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)))
            curve = Handle(Geom2d_TrimmedCurve)::DownCast(curve)->BasisCurve();
        if (!curve->IsKind(STANDARD_TYPE(Geom2d_Line)) &&
            !curve->IsKind(STANDARD_TYPE(Geom2d_Conic)))
            return false;
    }
    return true;
}

// The area of a free-form face that is the whole parameter rectangle of its spline surface,
// integrated cell by cell between the surface's knots (inside a cell the area element is
// smooth; across a knot it need not be, which the kernel's own integration along the face's
// boundary does not allow for). False for any other face.
bool WholePatchArea(const TopoDS_Face& face, double* area) {
    TopLoc_Location location;
    // The surface comes in its own coordinates with the location apart from it. The integration
    // below works on the unplaced surface.
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
    std::vector<double> uKnots, vKnots;
    if (Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(surface)) {
        // These are the distinct knots without their multiplicities, so consecutive values bound
        // the cells. Knots 0, 1 and 3 in u with 0 and 1 in v make two cells.
        for (int32_t i = 1; i <= spline->NbUKnots(); ++i)
            uKnots.push_back(spline->UKnot(i));
        for (int32_t i = 1; i <= spline->NbVKnots(); ++i)
            vKnots.push_back(spline->VKnot(i));
    } else if (!surface.IsNull() && surface->IsKind(STANDARD_TYPE(Geom_BezierSurface))) {
        // A Bezier patch has no inner knots and is a single cell.
        double u1, u2, v1, v2;
        surface->Bounds(u1, u2, v1, v2);
        uKnots = {u1, u2};
        vKnots = {v1, v2};
    } else {
        return false;
    }
    const double u1 = uKnots.front(), u2 = uKnots.back(), v1 = vKnots.front(), v2 = vKnots.back();
    const double du = u2 - u1, dv = v2 - v1;
    if (!(du > 0.0) || !(dv > 0.0))
        return false;
    // One wire whose edges all run along the rectangle's sides, and the face spans all of it.
    int32_t wires = 0;
    // A second wire means a hole, and no wire leaves no boundary to check; both send the face to
    // the general integration.
    for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More(); ex.Next())
        ++wires;
    if (wires != 1)
        return false;
    // The tolerances are relative to the parameter range, as parameters have no fixed unit: a
    // range of 0 to 10 allows 1e-8.
    const double tu = 1e-9 * du, tv = 1e-9 * dv;
    auto onSide = [&](const gp_Pnt2d& p) {
        return std::fabs(p.X() - u1) <= tu || std::fabs(p.X() - u2) <= tu ||
               std::fabs(p.Y() - v1) <= tv || std::fabs(p.Y() - v2) <= tv;
    };
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) curve =
            BRep_Tool::CurveOnSurface(TopoDS::Edge(ex.Current()), face, first, last);
        if (curve.IsNull())
            return false;
        // The middle point is needed beside the two ends: a curved boundary can begin and end on
        // the same side of the rectangle and bulge away from it in between.
        const gp_Pnt2d a = curve->Value(first), m = curve->Value(0.5 * (first + last)),
                       b = curve->Value(last);
        const bool alongU = std::fabs(a.Y() - b.Y()) <= tv && std::fabs(a.Y() - m.Y()) <= tv;
        const bool alongV = std::fabs(a.X() - b.X()) <= tu && std::fabs(a.X() - m.X()) <= tu;
        if (!(alongU || alongV) || !onSide(a) || !onSide(m) || !onSide(b))
            return false;
    }
    double fu1, fu2, fv1, fv2;
    // Edges that lie on sides do not by themselves show that all four sides are reached, so the
    // extent of the face is compared with the rectangle as well.
    BRepTools::UVBounds(face, fu1, fu2, fv1, fv2);
    if (std::fabs(fu1 - u1) > tu || std::fabs(fu2 - u2) > tu || std::fabs(fv1 - v1) > tv ||
        std::fabs(fv2 - v2) > tv)
        return false;

    // Gauss-Legendre of two orders on each cell; a cell where they differ is quartered.
    constexpr int32_t kLow = 8, kHigh = 16;
    math_Vector lowPoints(1, kLow), lowWeights(1, kLow);
    math_Vector highPoints(1, kHigh), highWeights(1, kHigh);
    // The points are given for the interval from -1 to 1, and math_Vector is indexed from 1 here,
    // which is why the rule loops from Lower to Upper.
    math::GaussPoints(kLow, lowPoints);
    math::GaussWeights(kLow, lowWeights);
    math::GaussPoints(kHigh, highPoints);
    math::GaussWeights(kHigh, highWeights);
    // Maps the points onto the cell by its middle and half width and sums the length of the cross
    // product of the two derivatives, which is the area element. For a cell from 2 to 6 the middle
    // is 4 and the half width 2, so the point -0.5 falls at 3. The factor ar * br accounts for the
    // change of variables.
    auto rule = [&](double a0, double a1, double b0, double b1, const math_Vector& points,
                    const math_Vector& weights) {
        const double am = 0.5 * (a0 + a1), ar = 0.5 * (a1 - a0);
        const double bm = 0.5 * (b0 + b1), br = 0.5 * (b1 - b0);
        double sum = 0.0;
        for (int32_t i = points.Lower(); i <= points.Upper(); ++i)
            for (int32_t j = points.Lower(); j <= points.Upper(); ++j) {
                gp_Pnt p;
                gp_Vec su, sv;
                surface->D1(am + ar * points(i), bm + br * points(j), p, su, sv);
                sum += weights(i) * weights(j) * su.Crossed(sv).Magnitude();
            }
        return sum * ar * br;
    };
    double total = 0.0;
    // The tolerance of a cell: its share of the rectangle of a relative 1e-13 of the first
    // estimate of the whole.
    double scale = 0.0;
    for (size_t i = 0; i + 1 < uKnots.size(); ++i)
        for (size_t j = 0; j + 1 < vKnots.size(); ++j)
            scale += std::fabs(rule(uKnots[i], uKnots[i + 1], vKnots[j], vKnots[j + 1], lowPoints,
                                    lowWeights));
    // This is an allowance per unit of parameter area; a cell multiplies it by its own size, so
    // the allowances of the cells add up to 1e-13 of the estimate. An estimate of 100 on a 2 by 5
    // rectangle gives 1e-12, which is what a 1 by 1 cell may differ. The floor keeps the allowance
    // above zero for an estimate of 0.
    const double tolerance = 1e-13 * std::max(scale, 1e-300) / (du * dv);
    // The lambda calls itself, which needs a named std::function captured by reference.
    std::function<double(double, double, double, double, int32_t)> cell =
        [&](double a0, double a1, double b0, double b1, int32_t depth) {
            const double low = rule(a0, a1, b0, b1, lowPoints, lowWeights);
            const double high = rule(a0, a1, b0, b1, highPoints, highWeights);
            // The depth limit ends the splitting where the two orders will not agree, for example
            // when rounding noise exceeds the allowance. One knot cell can reach at most 4^6 =
            // 4096 final pieces, and the higher order is taken as their value.
            if (depth >= 6 || std::fabs(high - low) <= tolerance * (a1 - a0) * (b1 - b0))
                return high;
            const double am = 0.5 * (a0 + a1), bm = 0.5 * (b0 + b1);
            return cell(a0, am, b0, bm, depth + 1) + cell(am, a1, b0, bm, depth + 1) +
                   cell(a0, am, bm, b1, depth + 1) + cell(am, a1, bm, b1, depth + 1);
        };
    for (size_t i = 0; i + 1 < uKnots.size(); ++i)
        for (size_t j = 0; j + 1 < vKnots.size(); ++j)
            if (uKnots[i + 1] > uKnots[i] && vKnots[j + 1] > vKnots[j])
                total += cell(uKnots[i], uKnots[i + 1], vKnots[j], vKnots[j + 1], 0);
    // A NaN or infinite sum is reported as "not handled" with the area left untouched, so the
    // caller falls back to the adaptive integration.
    if (!std::isfinite(total))
        return false;
    *area = total;  // the location moves the patch rigidly: the area stays
    return true;
}

// The area of the faces of a shape: Gauss integration where it is exact, whole spline patches
// cell by cell, the others by a tight adaptive integration.
double FacesArea(const TopoDS_Shape& shape) {
    // The explorer visits a face once per use, so a face shared by two solids counts twice.
    double area = 0.0;
    BRep_Builder builder;
    TopoDS_Compound others;
    builder.MakeCompound(others);
    bool anyOther = false;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        // The cheapest exact method is tried first. A spline surface cannot pass the first test,
        // so whole patches reach the second, and what neither accepts is gathered in a compound to
        // be integrated in one call at the end.
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        double patch = 0.0;
        if (GaussIsExact(face)) {
            GProp_GProps props;
            BRepGProp::SurfaceProperties(face, props);
            area += props.Mass();
        } else if (WholePatchArea(face, &patch)) {
            area += patch;
        } else {
            builder.Add(others, face);
            anyOther = true;
        }
    }
    if (anyOther) {
        GProp_GProps props;
        // The last argument is the relative error the adaptive integration aims for. The faces
        // kept their places when added to the compound, so their areas are unaffected.
        BRepGProp::SurfaceProperties(others, props, kTightIntegration);
        area += props.Mass();
    }
    return area;
}

}  // namespace

int16_t GEI_GetKernelEntityArea(const KernelRef& entity, double* area) {
    if (entity.IsNull())
        return 0;
    const TopoDS_Shape shape = entity.body->Resolve(entity);
    if (shape.IsNull())
        return 0;
    double value = 0.0;
    const bool ok = KernelTry("GEI_GetKernelEntityArea", [&]() { value = FacesArea(shape); });
    // Nothing is written to the caller's area on a failure here; it is set only together with the
    // answer 1.
    if (!ok || !std::isfinite(value))
        return 0;
    if (area)
        *area = value;
    return 1;
}

int16_t KernelGetArea(BodyData* body, double* area) {
    // Cleared first, so that a failure leaves 0 here, while GEI_GetKernelEntityArea by itself
    // leaves the old value.
    if (area)
        *area = 0.0;
    if (body == nullptr)
        return 0;
    return GEI_GetKernelEntityArea(KernelRef::Of(body), area);
}

namespace {

// The volume properties of a shape's solids and the relative accuracy achieved, face by face
// about one point near the body: Gauss integration where it is exact (analytic faces with
// analytic boundaries), a tight adaptive integration for the others (Gauss falls short on
// spline faces and along spline boundaries). The adaptive integration misjudges its own error
// on curved faces, so its accuracy is judged by how far a coarser run lies from it.
double VolumeWithAccuracy(const TopoDS_Shape& shape, GProp_GProps& props) {
    // A face contributes the signed volume of the cone from the reference point to it, and these
    // sum to the solid's volume. From a point far away the cones would be huge and nearly cancel,
    // losing digits, so the middle of the bounding box is used.
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    gp_Pnt about = gp::Origin();
    // Get throws on a void box, so an empty shape keeps the origin as its reference point.
    if (!box.IsVoid()) {
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        about.SetCoord(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1));
    }
    // The total is kept about the world origin. Add shifts a face's moments from its own reference
    // point to this one, so the two need not be the same.
    props = GProp_GProps(gp::Origin());
    double error = 0.0;
    BRepGProp_Face face;
    BRepGProp_Domain domain;
    for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next()) {
        for (TopExp_Explorer ex(solid.Current(), TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face& f = TopoDS::Face(ex.Current());
            // Internal and external faces lie in or beside the material without bounding it, and
            // would falsify the sum.
            if (f.Orientation() != TopAbs_FORWARD && f.Orientation() != TopAbs_REVERSED)
                continue;
            TopLoc_Location location;
            if (BRep_Tool::Surface(f, location).IsNull())
                continue;
            face.Load(f);
            // A face without wires covers its surface's natural range and has no boundary to load
            // into the domain, so the Gauss branch calls the form of Perform that takes the face
            // alone.
            const bool natural = f.NbChildren() == 0;
            if (!natural)
                domain.Init(f);
            BRepGProp_Vinert tight;
            tight.SetLocation(about);
            if (GaussIsExact(f)) {
                if (natural)
                    tight.Perform(face);
                else
                    tight.Perform(face, domain);
                props.Add(tight);
                // An exact face adds nothing to the error, so a body made only of such faces
                // reports an accuracy of 0.
                continue;
            }
            const double estimate = std::fabs(tight.Perform(face, domain, kTightIntegration));
            props.Add(tight);
            if (!natural)
                domain.Init(f);
            BRepGProp_Vinert coarse;
            coarse.SetLocation(about);
            coarse.Perform(face, domain, kCoarseIntegration);
            // Both terms are absolute volumes and the larger is added, so errors of different
            // faces cannot cancel. For a face of 50 whose coarse run gives 50.000001 and whose own
            // estimate is 1e-13, the difference of 1e-6 outweighs 5e-12. In a body of 200 that is
            // a relative error of 5e-9.
            error += std::max(std::fabs(coarse.Mass() - tight.Mass()),
                              estimate * std::fabs(tight.Mass()));
        }
    }
    const double total = std::fabs(props.Mass());
    // A body without volume reports 0 instead of dividing by zero.
    return total > 0.0 ? error / total : 0.0;
}

}  // namespace

int16_t GEI_BodyMassProps(BodyData* body, double* volume) {
    // The value -1 marks "no answer". It stays when there is no body or the integration fails, and
    // is then handed out together with the return value 0.
    double value = -1.0;
    if (body != nullptr) {
        KernelTry("GEI_BodyMassProps", [&]() {
            if (!HasSolid(body->Shape())) {
                // A sheet or wire is a valid question with the volume 0, so the function still
                // returns 1.
                value = 0.0;
                return;
            }
            GProp_GProps props;
            VolumeWithAccuracy(body->Shape(), props);
            value = props.Mass();
        });
    }
    if (volume)
        *volume = value;
    return value == -1.0 ? 0 : 1;
}

bool KernelMassProperties(BodyData* body, double* record, KernelResult* failure) {
    if (failure)
        *failure = KernelResult::Success();
    if (record == nullptr)
        return false;
    if (body == nullptr) {
        if (failure)
            *failure = KernelResult::Failure(KERR_NO_BODY);
        return false;
    }
    // The numbers are gathered here and copied out only when the whole computation succeeded, so a
    // failure never leaves a half-filled record.
    double out[kMassRecordSize] = {};
    const KernelResult r = KernelGuard("KernelMassProperties", KERR_PROPERTIES, [&]() {
        if (!HasSolid(body->Shape()))
            return KernelResult::Failure(KERR_PROPERTIES, "the body has no volume");
        GProp_GProps props;
        const double error = VolumeWithAccuracy(body->Shape(), props);
        // The sign is kept up to this point, so an inside-out solid, whose volume is negative, is
        // refused together with an empty one.
        if (!(props.Mass() > 0.0))
            return KernelResult::Failure(KERR_PROPERTIES, "the body has no volume");
        const gp_Pnt c = props.CentreOfMass();
        // OCCT gives this matrix about the centre of mass, not about the origin the sums were kept
        // for.
        const gp_Mat inertia = props.MatrixOfInertia();
        const GProp_PrincipalProps principal = props.PrincipalProperties();
        double i1, i2, i3;
        principal.Moments(i1, i2, i3);
        const gp_Vec axes[3] = {principal.FirstAxisOfInertia(), principal.SecondAxisOfInertia(),
                                principal.ThirdAxisOfInertia()};
        // Layout of the record: 0 the volume, 1 to 3 the centre, 4 to 6 the diagonal of the
        // inertia matrix, 7 to 9 its yz, zx and xy entries, 10 to 12 the principal moments, 13 to
        // 21 the principal axes, 22 the relative accuracy.
        out[0] = props.Mass();
        out[1] = c.X();
        out[2] = c.Y();
        out[3] = c.Z();
        out[4] = inertia(1, 1);
        out[5] = inertia(2, 2);
        out[6] = inertia(3, 3);
        out[7] = inertia(2, 3);
        out[8] = inertia(3, 1);
        out[9] = inertia(1, 2);
        out[10] = i1;
        out[11] = i2;
        out[12] = i3;
        for (int a = 0; a < 3; ++a) {
            const double len = axes[a].Magnitude();
            // The three axes start at slots 13, 16 and 19. An axis of no length is stored as it
            // is, since dividing by zero would put NaN in the record.
            const gp_Vec unit = len > 0.0 ? axes[a] / len : axes[a];
            out[13 + 3 * a] = unit.X();
            out[14 + 3 * a] = unit.Y();
            out[15 + 3 * a] = unit.Z();
        }
        out[22] = std::fabs(error);
        return KernelResult::Success();
    });
    if (!r.ok()) {
        if (failure)
            *failure = r;
        return false;
    }
    std::copy(out, out + kMassRecordSize, record);
    return true;
}

int32_t KernelTolerantEdges(const BodyData* body, int32_t* edges, int32_t capacity) {
    if (body == nullptr)
        return 0;
    int32_t n = 0;
    for (int32_t i = 1; i <= body->Edges().Extent(); ++i)
        if (IsTolerantEdge(TopoDS::Edge(body->Edges()(i)))) {
            // The count goes on past the capacity, so a caller can ask with a null array first and
            // allocate afterwards. With 5 tolerant edges and room for 3, three numbers are written
            // and 5 is returned. The numbers are indices into the body's edge map, starting at 1.
            if (edges && n < capacity)
                edges[n] = i;
            ++n;
        }
    return n;
}

bool KernelIsClosedBody(BodyData* body, std::vector<KernelRef>* tolerantEdges) {
    if (body == nullptr || body->Faces().IsEmpty())
        return false;
    bool closed = true;
    const bool ok = KernelTry("KernelIsClosedBody", [&]() {
        // A single face with no edges at all has no boundary to count, so having a surface is
        // enough to be closed.
        if (body->Faces().Extent() == 1 && body->Edges().IsEmpty()) {
            closed = !BRep_Tool::Surface(TopoDS::Face(body->Faces()(1))).IsNull();
            return;
        }
        const auto uses = FaceUses(*body);
        for (int32_t i = 1; i <= body->Edges().Extent(); ++i) {
            const TopoDS_Edge& edge = TopoDS::Edge(body->Edges()(i));
            // A degenerated edge, such as the pole of a sphere, is a single point in space. It has
            // one use but leaves no gap.
            if (BRep_Tool::Degenerated(edge))
                continue;
            double first, last;
            if (BRep_Tool::Curve(edge, first, last).IsNull())
                continue;
            // Tolerant edges are listed instead of judged, so they do not make the body open; a
            // caller that minds them has to look at the list. The list is appended to, not
            // cleared, and it ends early when an open edge is found first.
            if (IsTolerantEdge(edge)) {
                if (tolerantEdges)
                    tolerantEdges->push_back(KernelRef{body, KernelKind::Edge, i});
                continue;
            }
            const int32_t* n = uses.Seek(edge);
            // An edge with one use borders a gap, and an edge with no entry belongs to no face. A
            // box with one face removed has four edges with a single use and is open. More than
            // two uses pass as closed.
            if (n == nullptr || *n < 2) {
                closed = false;
                return;
            }
        }
    });
    // When the check itself fails, the body counts as not closed.
    return ok && closed;
}

int16_t KernelPlanarFaceProperties(const KernelRef& faceRef, double* record) {
    if (faceRef.IsNull() || faceRef.kind != KernelKind::Face || record == nullptr)
        return 0;
    const TopoDS_Shape shape = faceRef.body->Resolve(faceRef);
    if (shape.IsNull())
        return 0;
    double out[kPlanarFaceRecordSize] = {};
    const bool ok = KernelTry("GEI_PlanarFaceProperties", [&]() {
        const TopoDS_Face& face = TopoDS::Face(shape);
        GProp_GProps props;
        // These properties supply only the centre and the moments; the area in slot 0 comes from
        // FacesArea, so it agrees with the area queries above.
        BRepGProp::SurfaceProperties(face, props, kKernelMassAccuracy);
        out[0] = FacesArea(face);
        BRepAdaptor_Surface surface(face, Standard_False);
        // Slots 1 to 11 describe a plane and stay 0 for a curved face, which still gets its area,
        // its perimeter and the answer 1.
        if (surface.GetType() == GeomAbs_Plane) {
            const gp_Dir normal = surface.Plane().Axis().Direction();
            const gp_Pnt c = props.CentreOfMass();
            out[1] = c.X();
            out[2] = c.Y();
            out[3] = c.Z();
            // Of the three principal axes, the two that lie in the plane, in their order.
            const GProp_PrincipalProps principal = props.PrincipalProperties();
            double m[3];
            principal.Moments(m[0], m[1], m[2]);
            const gp_Vec axes[3] = {principal.FirstAxisOfInertia(),
                                    principal.SecondAxisOfInertia(),
                                    principal.ThirdAxisOfInertia()};
            // The axis along the normal is found by direction, not by a fixed place in the order.
            // The absolute value is taken because an axis may point either way. The start of -1
            // makes sure that one axis is chosen even if all compare as 0.
            int normalAxis = 0;
            double best = -1.0;
            for (int a = 0; a < 3; ++a) {
                const double len = axes[a].Magnitude();
                const double along = len > 0.0 ? std::fabs(axes[a].Dot(gp_Vec(normal)) / len) : 0.0;
                if (along > best) {
                    best = along;
                    normalAxis = a;
                }
            }
            int slot = 0;
            for (int a = 0; a < 3 && slot < 2; ++a) {
                if (a == normalAxis)
                    continue;
                const double len = axes[a].Magnitude();
                const gp_Vec unit = len > 0.0 ? axes[a] / len : axes[a];
                // The moments go to slots 4 and 5 and the axes to 6 to 8 and 9 to 11. If the
                // normal is axis 0, axes 1 and 2 fill them in that order.
                out[4 + slot] = m[a];
                out[6 + 3 * slot] = unit.X();
                out[7 + 3 * slot] = unit.Y();
                out[8 + 3 * slot] = unit.Z();
                ++slot;
            }
        }
        double perimeter = 0.0;
        TopTools_IndexedMapOfShape edges;
        // The map holds an edge once, however often the face uses it, so no length is added twice.
        TopExp::MapShapes(face, TopAbs_EDGE, edges);
        for (int32_t i = 1; i <= edges.Extent(); ++i) {
            // A seam closes a periodic surface on itself; it bounds nothing.
            if (BRep_Tool::IsClosed(TopoDS::Edge(edges(i)), face))
                continue;
            perimeter += GEI_EdgeLength(faceRef.body->RefOfShape(edges(i)));
        }
        out[12] = perimeter;
    });
    if (!ok)
        return 0;
    std::copy(out, out + kPlanarFaceRecordSize, record);
    return 1;
}

void KernelSetColor(const KernelRef& entity, const KernelRgb& rgb) {
    if (entity.IsNull())
        return;
    KernelRgb c;
    // Components outside 0 to 1 are pulled to the nearer limit: 1.2 is stored as 1 and -0.1 as 0.
    c.r = std::clamp(rgb.r, 0.0, 1.0);
    c.g = std::clamp(rgb.g, 0.0, 1.0);
    c.b = std::clamp(rgb.b, 0.0, 1.0);
    if (entity.kind == KernelKind::Body) {
        entity.body->hasColor = true;
        entity.body->color = c;
        return;
    }
    // The colour is kept under the subshape itself, not under its index. A reference that no
    // longer resolves is ignored.
    const TopoDS_Shape sub = entity.body->Resolve(entity);
    if (!sub.IsNull())
        entity.body->subColors.Bind(sub, c);
}

int16_t KernelGetColor(const KernelRef& entity, int16_t inherit, KernelRgb* out) {
    if (entity.IsNull())
        return 0;
    // The entity's own colour wins. Without one, the body's colour is used only when inherit is
    // set. A reference to the body itself skips this part, so inherit makes no difference to it.
    if (entity.kind != KernelKind::Body) {
        const TopoDS_Shape sub = entity.body->Resolve(entity);
        const KernelRgb* c = sub.IsNull() ? nullptr : entity.body->subColors.Seek(sub);
        if (c) {
            if (out)
                *out = *c;
            return 1;
        }
        if (!inherit)
            return 0;
    }
    if (!entity.body->hasColor)
        return 0;
    if (out)
        *out = entity.body->color;
    return 1;
}

void GEI_GetBodyTransform(const KernelRef& entity, Matrix3D* out) {
    if (out == nullptr)
        return;
    *out = KernelBodyTransform(entity.body);
}

void GEI_GetInverseBodyTransform(const KernelRef& entity, Matrix3D* out) {
    // When the body has no location, or its transform cannot be inverted, the output keeps what
    // the caller put there, so it must hold a sensible matrix before the call.
    if (out == nullptr || entity.body == nullptr || entity.body->Shape().Location().IsIdentity())
        return;
    const Matrix3D m = KernelBodyTransform(entity.body);
    Matrix3D inverse;
    if (Matrix3DInverse(&m, &inverse))
        *out = inverse;
}

int32_t KernelCountTopology(BodyData* body, int16_t kind) {
    if (body == nullptr || body->Shape().IsNull())
        return 0;
    int32_t count = 0;
    const bool ok = KernelTry("KernelCountTopology", [&]() {
        const TopoDS_Shape& s = body->Shape();
        // The map lists a shape once even when several parents share it, where walking the shape
        // with an explorer would count it per use.
        auto countUnique = [&](TopAbs_ShapeEnum t) {
            TopTools_IndexedMapOfShape map;
            TopExp::MapShapes(s, t, map);
            return map.Extent();
        };
        // The explorer does not descend into shapes of the avoided type, so this finds only those
        // that stand outside it. The set keeps a shape reached by two paths from counting twice.
        auto freeCount = [&](TopAbs_ShapeEnum t, TopAbs_ShapeEnum avoid) {
            int32_t n = 0;
            TopTools_IndexedMapOfShape seen;
            for (TopExp_Explorer ex(s, t, avoid); ex.More(); ex.Next())
                if (!seen.Contains(ex.Current())) {
                    seen.Add(ex.Current());
                    ++n;
                }
            return n;
        };
        switch (kind) {
        case 1:  // lumps: solids, and sheets or wires outside any solid
            // The terms cannot overlap, since each lower kind is counted only outside the next
            // higher one. A compound of two solids and one loose shell gives 3.
            count = countUnique(TopAbs_SOLID) + freeCount(TopAbs_SHELL, TopAbs_SOLID) +
                    freeCount(TopAbs_FACE, TopAbs_SHELL) + freeCount(TopAbs_WIRE, TopAbs_FACE);
            // Loose edges without even a wire count together as one lump, however many there are.
            if (count == 0)
                count = freeCount(TopAbs_EDGE, TopAbs_WIRE) > 0 ? 1 : 0;
            break;
        case 2:
            count = countUnique(TopAbs_SHELL);
            break;
        case 3: {  // loops: the wires of faces
            TopTools_IndexedMapOfShape loops;
            // The map is filled across the faces, so a wire is counted once in total. Wires
            // outside faces are left to kind 5.
            for (int32_t f = 1; f <= body->Faces().Extent(); ++f)
                TopExp::MapShapes(body->Faces()(f), TopAbs_WIRE, loops);
            count = loops.Extent();
            break;
        }
        case 4:
            count = body->Faces().Extent();
            break;
        case 5:
            count = freeCount(TopAbs_WIRE, TopAbs_FACE);
            break;
        case 6:
            // References to edges carry indices from this same map, so the count is also the
            // highest edge index.
            count = body->Edges().Extent();
            break;
        case 7:
        case 10: {  // coedges: edge uses in faces, and edges of wires outside faces
            const auto uses = FaceUses(*body);
            for (int32_t i = 1; i <= body->Edges().Extent(); ++i) {
                const TopoDS_Edge& e = TopoDS::Edge(body->Edges()(i));
                // Kind 10 is kind 7 limited to tolerant edges. A box gives 24 for kind 7, its 12
                // edges with two uses each, and an edge outside the faces adds 1.
                if (kind == 10 && !IsTolerantEdge(e))
                    continue;
                const int32_t* n = uses.Seek(e);
                count += n ? *n : 1;
            }
            break;
        }
        case 8:
            count = body->Vertices().Extent();
            break;
        case 9:
            // A null array with capacity 0 asks for the count alone.
            count = KernelTolerantEdges(body, nullptr, 0);
            break;
        case 11:
            for (int32_t i = 1; i <= body->Vertices().Extent(); ++i)
                if (BRep_Tool::Tolerance(TopoDS::Vertex(body->Vertices()(i))) > kTolerantTolerance)
                    ++count;
            break;
        default:
            count = 0;
            break;
        }
    });
    // The count may already be partly added up when something fails, so it is dropped and 0 is
    // returned.
    return ok ? count : 0;
}
