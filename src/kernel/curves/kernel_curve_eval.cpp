// Evaluating and measuring a curve's kernel edge, its display points, and the curve operations
// on it: splitting, offsetting, projecting, tangent points, intersections and plane cuts. The
// curve entities' forms of these live with the curves (curves/curve_kernel.h).
#include "kernel/curves/kernel_curve_eval.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_CLProps.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Extrema_ExtPC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <memory>
#include <cmath>
#include <new>
#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/curves/curve_sampling.h"
#include "kernel/curves/kernel_curve_occ.h"
#include "kernel/kernel_ids.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "kernel/occ_range.h"

namespace {

// A new edge body of an edge shape (caller owns it); null without memory.
BodyData* EdgeBody(const TopoDS_Edge& edge) {
    // A null edge gives a null body, so callers need only test the body they get back.
    return edge.IsNull() ? nullptr : NewBodyData(edge);
}

// The edge parameter of the point of the curve nearest to p, searched over the edge's range.
bool NearestParamOnEdge(const CurveEdge& ce, const Pt3D& p, double* u) {
    BRepAdaptor_Curve adaptor(ce.edge);
    Extrema_ExtPC ext(ToPnt(p), adaptor);
    // Squared distances compete against this bound. If nothing beats it, as with distances that
    // are not numbers, *u keeps the caller's value and the function returns false.
    double best = 1e300;
    if (ext.IsDone())
        for (int i = 1; i <= ext.NbExt(); ++i)
            if (ext.SquareDistance(i) < best) {
                best = ext.SquareDistance(i);
                *u = ext.Point(i).Parameter();
            }
    // The ends compete as well (the extrema miss them).
    for (double end : {ce.first, ce.last}) {
        // A line from (0,0,0) to (10,0,0) picked from (12,1,0) has its perpendicular foot outside
        // the range, so without the ends there would be no candidate. The far end wins here with a
        // squared distance of 5.
        const double d = adaptor.Value(end).SquareDistance(ToPnt(p));
        if (d < best) {
            best = d;
            *u = end;
        }
    }
    return best < 1e300;
}

// The point and derivative (with respect to the fraction) of the edge's curve at fraction t.
void PointOfEdgeAt(const CurveEdge& ce, const BRepAdaptor_Curve& adaptor, double t, Pt3D* point,
                   Pt3D* derivative) {
    gp_Pnt p;
    gp_Vec v;
    // D1 gives the derivative by the curve's own parameter. The chain rule then scales it by the
    // parameter span, and the sense turns it for a reversed edge: over a range of 2 to 6 the
    // factor is 4, or -4 when reversed.
    adaptor.D1(ce.ParamOf(t), p, v);
    if (point)
        *point = FromPnt(p);
    if (derivative)
        *derivative = FromVec(v * ((ce.last - ce.first) * ce.Sense()));
}

} // namespace

// ---- evaluation and measures ----------------------------------------------------------------

bool KernelEdgePointAt(const KernelRef& edge, double t, Pt3D* point, Pt3D* derivative) {
    CurveEdge ce;
    // Only fractions that are not finite are refused. One outside 0..1 goes on to ParamOf
    // unclamped, so a caller that must stay on the edge clamps it first.
    if (!std::isfinite(t) || !CurveEdgeOf(edge, &ce))
        return false;
    return KernelTry("KernelEdgePointAt", [&]() {
               PointOfEdgeAt(ce, BRepAdaptor_Curve(ce.edge), t, point, derivative);
           });
}

// What KernelEdgePointAt builds anew for each point, kept here for the life of the evaluator. It
// is defined in this file so that the header needs no kernel curve types.
struct KernelEdgeEvaluator::State {
    CurveEdge ce;
    BRepAdaptor_Curve adaptor;
};

KernelEdgeEvaluator::KernelEdgeEvaluator(const KernelRef& edge) {
    CurveEdge ce;
    if (!CurveEdgeOf(edge, &ce))
        return;
    // state_ is set as the last step. If Initialize throws, the half-made State is dropped and
    // state_ stays null, which Valid and PointAt read as no curve.
    KernelTry("KernelEdgeEvaluator", [&]() {
        auto made = std::make_unique<State>();
        made->ce = ce;
        made->adaptor.Initialize(ce.edge);
        state_ = std::move(made);
    });
}

// Defaulted here and not in the header because unique_ptr must see the whole State to delete it.
KernelEdgeEvaluator::~KernelEdgeEvaluator() = default;

bool KernelEdgeEvaluator::PointAt(double t, Pt3D* point, Pt3D* derivative) const {
    if (!state_ || !std::isfinite(t))
        return false;
    // The adaptor was made under the guard; a point of it is read with a plain handler, the
    // guard's signal trap costing more than the point itself at every sample of a fit.
    try {
        PointOfEdgeAt(state_->ce, state_->adaptor, t, point, derivative);
        return true;
    } catch (const Standard_Failure& e) {
        // Logged under the name of the single-point function, so a failed point reads the same in
        // the log whichever way it was evaluated.
        KernelLogFailure("KernelEdgePointAt",
                         KernelResult::Failure(KERR_EXCEPTION, KernelExceptionText(e)));
    } catch (...) {
        KernelLogFailure("KernelEdgePointAt",
                         KernelResult::Failure(KERR_EXCEPTION, "unknown exception"));
    }
    return false;
}

bool KernelClosestPointOnEdge(const KernelRef& edge, const Pt3D& pick, Pt3D* nearest,
                              Pt3D* tangent, double* t) {
    CurveEdge ce;
    if (!CurveEdgeOf(edge, &ce))
        return false;
    // The lambda returns nothing, so leaving it early looks like success to the guard. This flag
    // is set on its last line and alone tells that a point was found.
    bool found = false;
    KernelTry("KernelClosestPointOnEdge", [&]() {
        BRepAdaptor_Curve adaptor(ce.edge);
        double u = ce.first;
        if (!NearestParamOnEdge(ce, pick, &u))
            return;
        double best = adaptor.Value(u).Distance(ToPnt(pick));
        // Past an end the curve's own continuation may come nearer: its fraction then lies
        // outside 0..1, which the callers clamp or keep.
        const Handle(Geom_Curve) c = ce.WorldCurve();
        if (!c.IsNull()) {
            GeomAPI_ProjectPointOnCurve proj(ToPnt(pick), c);
            // The projection runs on the curve without the edge's limits. It replaces the edge's
            // own nearest point only when nearer by more than 1e-9, so that rounding does not move
            // a pick beside the edge onto an equal point with another parameter.
            if (proj.NbPoints() > 0 && proj.LowerDistance() < best - 1e-9) {
                double v = proj.LowerDistanceParameter();
                // On a periodic curve the projection may answer a whole turn away from the edge's
                // range, so the parameter is moved to the turn nearest the middle of the range.
                // For an arc from 5.5 to 7.0 (middle 6.25) an answer of 1.0 becomes 7.283, just
                // past the end, with fraction 1.19. Unmoved, it would give -3.
                if (c->IsPeriodic()) {
                    const double period = c->Period();
                    const double mid = 0.5 * (ce.first + ce.last);
                    v += std::round((mid - v) / period) * period;
                }
                best = proj.LowerDistance();
                u = v;
            }
        }
        gp_Pnt p;
        gp_Vec d;
        // u may now lie outside the edge's range, so the point and tangent come from the unlimited
        // curve where there is one. The adaptor serves only when there is none, and u is then
        // still within the range.
        c.IsNull() ? adaptor.D1(u, p, d) : c->D1(u, p, d);
        if (nearest)
            *nearest = FromPnt(p);
        if (tangent) {
            Pt3D tan = FromVec(d * ce.Sense());
            tan.Normalize();
            *tangent = tan;
        }
        if (t)
            *t = ce.FractionOf(u);
        found = true;
    });
    return found;
}

bool KernelEdgeArcLength(const KernelRef& edge, double tolerance, double t0, double t1,
                         double* out) {
    CurveEdge ce;
    if (out == nullptr || !std::isfinite(t0) || !std::isfinite(t1) || !CurveEdgeOf(edge, &ce))
        return false;
    return KernelTry("KernelEdgeArcLength", [&]() {
               BRepAdaptor_Curve adaptor(ce.edge);
               double u0 = ce.ParamOf(t0), u1 = ce.ParamOf(t1);
               // On a reversed edge a growing fraction means a falling parameter. With a range of
               // 0 to 10, fractions 0.2 and 0.5 give parameters 8 and 5. Swapping them keeps the
               // length positive, and also lets the caller pass the fractions in either order.
               if (u1 < u0)
                   std::swap(u0, u1);
               *out = GCPnts_AbscissaPoint::Length(adaptor, u0, u1,
                                                   tolerance > 0.0 ? tolerance : 1e-7);
           });
}

bool KernelEdgePointAtLength(const KernelRef& edge, double length, double* t, Pt3D* point,
                             Pt3D* tangent) {
    CurveEdge ce;
    if (!std::isfinite(length) || !CurveEdgeOf(edge, &ce))
        return false;
    return KernelTry("KernelEdgePointAtLength", [&]() {
               BRepAdaptor_Curve adaptor(ce.edge);
               const double total = GCPnts_AbscissaPoint::Length(adaptor, ce.first, ce.last);
               // Starts at the edge's end, which is the answer for a length equal to or beyond the
               // total. Zero and negative lengths take the start instead, so the result does not
               // leave the edge.
               double u = ce.ParamOf(1.0);
               if (length <= 0.0) {
                   u = ce.ParamOf(0.0);
               } else if (length < total) {
                   // The length is signed by the sense, because the walk starts at the edge's own
                   // start and must go down in parameter on a reversed edge. On a reversed
                   // straight edge with range 0 to 10, length 3 starts at parameter 10 and reaches
                   // 7, which is fraction 0.3.
                   GCPnts_AbscissaPoint at(adaptor, length * ce.Sense(), ce.ParamOf(0.0));
                   if (at.IsDone())
                       u = at.Parameter();
               }
               gp_Pnt p;
               gp_Vec d;
               adaptor.D1(u, p, d);
               if (point)
                   *point = FromPnt(p);
               if (tangent) {
                   Pt3D tan = FromVec(d * ce.Sense());
                   tan.Normalize();
                   *tangent = tan;
               }
               // The parameter is found by iteration and may overshoot an end by a rounding error.
               // The clamp keeps the fraction within 0..1 for the caller.
               if (t)
                   *t = std::clamp(ce.FractionOf(u), 0.0, 1.0);
           });
}

bool KernelEdgeFrame(const KernelRef& edge, double t, Pt3D* position, Pt3D* curvature) {
    CurveEdge ce;
    if (!std::isfinite(t) || !CurveEdgeOf(edge, &ce))
        return false;
    bool ok = false;
    KernelTry("KernelEdgeFrame", [&]() {
        BRepAdaptor_Curve adaptor(ce.edge);
        // Order 2 is needed because the curvature uses the second derivative; 1e-9 is the length
        // below which a derivative counts as zero.
        BRepLProp_CLProps props(adaptor, ce.ParamOf(t), 2, 1e-9);
        if (position)
            *position = FromPnt(props.Value());
        Pt3D k;
        if (props.IsTangentDefined()) {
            const double c = props.Curvature();
            // The vector points to the centre of curvature with length 1/R, so a radius of 20
            // gives 0.05. Below the limit, a radius above 1e12, the curve counts as straight: it
            // has no normal there, and asking for one would throw. The edge's sense plays no part,
            // since reversing a curve leaves this vector as it is.
            if (c > 1e-12) {
                gp_Dir n;
                props.Normal(n);
                k = Pt3D(n.X() * c, n.Y() * c, n.Z() * c);
            }
        }
        if (curvature)
            *curvature = k;
        ok = true;
    });
    return ok;
}

int16_t GEI_GetWireEnds(BodyData* wire, const KernelRef* fallback, Pt3D* start, Pt3D* tangent) {
    CurveEdge ce;
    bool have = false;
    if (wire && KernelCount(wire, KernelKind::Edge) > 0) {
        KernelTry("GEI_GetWireEnds", [&]() {
            TopoDS_Edge first;
            const TopoDS_Shape& s = wire->Shape();
            // The explorer walks the edges as they connect, so its first edge is where the path
            // starts. The order in which a body stores its edges need not follow the path, so
            // Edges() is used only for other shapes or when the walk yields nothing. Its index
            // starts at 1.
            if (s.ShapeType() == TopAbs_WIRE) {
                BRepTools_WireExplorer walk(TopoDS::Wire(s));
                if (walk.More())
                    first = walk.Current();
            }
            if (first.IsNull())
                first = TopoDS::Edge(wire->Edges()(1));
            double f = 0.0, l = 0.0;
            // An edge can lack a 3D curve, as a degenerate one does. Leaving here keeps have
            // false, and the fallback edge is tried as if there were no wire.
            if (BRep_Tool::Curve(first, f, l).IsNull())
                return;
            ce.edge = first;
            ce.first = f;
            ce.last = l;
            // The orientation decides which end ParamOf(0.0) gives and which way the tangent
            // points below, so it must be read from the edge as it was found in the wire.
            ce.reversed = first.Orientation() == TopAbs_REVERSED;
            have = true;
        });
    }
    // The fallback is read only when the wire gave no usable edge, including when the kernel
    // failed on it. With neither, start and tangent are left untouched.
    if (!have && !(fallback && CurveEdgeOf(*fallback, &ce)))
        return 0;
    return KernelTry("GEI_GetWireEnds", [&]() {
               BRepAdaptor_Curve adaptor(ce.edge);
               gp_Pnt p;
               gp_Vec d;
               adaptor.D1(ce.ParamOf(0.0), p, d);
               if (start)
                   *start = FromPnt(p);
               if (tangent) {
                   Pt3D tan = FromVec(d * ce.Sense());
                   tan.Normalize();
                   *tangent = tan;
               }
           })
               ? 1
               : 0;
}

// ---- display points -------------------------------------------------------------------------

double KernelChordTolerance(int16_t quality) {
    // The tolerance does not fall steadily with the number: 5 lies between 3 and 4, so qualities
    // must not be ranked by comparing their numbers. The 0 of other values makes KernelFacetEdge
    // use even steps of length.
    switch (quality) {
    case 1:
        return 0.075;
    case 2:
        return 0.05;
    case 3:
        return 0.01;
    case 4:
        return 0.001;
    case 5:
        return 0.005;
    default:
        return 0.0;
    }
}

int32_t KernelFacetEdge(const KernelRef& edge, double chord, bool fine, bool alternate,
                        Pt3D* points, int32_t maxPoints) {
    CurveEdge ce;
    if (points == nullptr || maxPoints < 2 || !CurveEdgeOf(edge, &ce))
        return 0;
    int32_t count = 0;
    KernelTry("KernelFacetEdge", [&]() {
        BRepAdaptor_Curve adaptor(ce.edge);
        Bnd_Box box;
        BRepBndLib::Add(ce.edge, box);
        // The size lets the sampler raise a chord too fine for a huge curve. With a diagonal of
        // 1e6 the finest chord is 1.0, so an asked 0.001 is replaced by 1.0. A size of 0 switches
        // that floor off.
        const double size = box.IsVoid() ? 0.0 : std::sqrt(box.SquareExtent());
        // Finer angular steps unless the quality is the finest one; no chord or the alternate
        // sampling: even steps of length (at most 100 of them without a chord).
        const double angle = fine ? 0.2 : 0.1;
        const int n = chord > 0.0 || alternate ? maxPoints : std::min<int32_t>(maxPoints, 100);
        std::vector<double> params = kernelsampling::DrawingParameters(
            adaptor, ce.first, ce.last, size, chord, angle, n, alternate || chord <= 0.0);
        // The caller's array holds maxPoints points, so a longer list must not be written. The
        // list is empty when the range is infinite or does not increase, and the count is then 0.
        if (params.size() < 2 || static_cast<int32_t>(params.size()) > maxPoints)
            return;
        // The sampler works upwards in parameter. Turning the list over makes the points run from
        // the edge's start to its end, as the fractions do.
        if (ce.reversed)
            std::reverse(params.begin(), params.end());
        for (double u : params)
            points[count++] = FromPnt(adaptor.Value(u));
    });
    return count;
}

// ---- splitting, offsets, projections, intersections -------------------------------------------

bool KernelSplitEdgeAt(const KernelRef& edge, const Pt3D& at, BodyData* out[2]) {
    CurveEdge ce;
    if (out == nullptr)
        return false;
    // Cleared before the first check that can fail, so the caller finds null in both places on
    // each later failure.
    out[0] = out[1] = nullptr;
    if (!CurveEdgeOf(edge, &ce))
        return false;
    TopoDS_Edge pieces[2];
    bool made = false;
    KernelTry("KernelSplitEdgeAt", [&]() {
        double u = ce.first;
        if (!NearestParamOnEdge(ce, at, &u))
            return;
        const double span = ce.last - ce.first;
        // The margin grows with the parameter span: 1e-6 for a span of 1000, but no less than 1e-9
        // for short ones. A piece shorter than that in parameter would be no usable edge. Written
        // as a negated comparison, the test also turns away a parameter that is not a number.
        if (!(u - ce.first > 1e-9 * std::max(1.0, std::fabs(span))) ||
            !(ce.last - u > 1e-9 * std::max(1.0, std::fabs(span))))
            return;  // at an end: nothing to split
        const Handle(Geom_Curve) c = ce.WorldCurve();
        if (c.IsNull())
            return;
        BRepBuilderAPI_MakeEdge low(c, ce.first, u), high(c, u, ce.last);
        if (!low.IsDone() || !high.IsDone())
            return;
        TopoDS_Edge a = low.Edge(), b = high.Edge();
        // Both pieces were built along the curve, so each is turned over too. A reversed edge with
        // range 0 to 10 split at 3 gives first the piece from 10 down to 3, then the one from 3
        // down to 0.
        if (ce.reversed) {
            // In the edge's own sense the piece after u comes first.
            a = TopoDS::Edge(high.Edge().Reversed());
            b = TopoDS::Edge(low.Edge().Reversed());
        }
        pieces[0] = a;
        pieces[1] = b;
        made = true;
    });
    if (!made)
        return false;
    out[0] = EdgeBody(pieces[0]);
    out[1] = EdgeBody(pieces[1]);
    // Both pieces or neither: if only one body could be made, it is deleted here, since the caller
    // is told nothing was split and would not free it.
    if (out[0] == nullptr || out[1] == nullptr) {
        GEI_DeleteAcisEntity(out[0]);
        GEI_DeleteAcisEntity(out[1]);
        out[0] = out[1] = nullptr;
        return false;
    }
    return true;
}

BodyData* KernelOffsetEdge(const KernelRef& source, const Pt3D& normal, double dist) {
    CurveEdge ce;
    // A normal of zero length has no direction and must be refused before ToDir. These checks come
    // before any kernel work.
    if (!KernelUsableLength(dist) || !KernelUsablePoint(normal) || normal.Length() == 0.0 ||
        !CurveEdgeOf(source, &ce))
        return nullptr;
    TopoDS_Edge edge;
    if (!KernelTry("KernelOffsetEdge", [&]() {
            const Handle(Geom_Curve) c = ce.WorldCurve();
            if (c.IsNull() || !KernelGrownKeepsRange(ce.edge, dist))
                return;
            // Trimming first gives the offset curve the edge's range as its own, so MakeEdge below
            // needs no limits and does not run over the whole basis curve.
            Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(c, ce.first, ce.last);
            // Positive distances go to the side of tangent x normal, in the edge's sense.
            Handle(Geom_OffsetCurve) offset =
                new Geom_OffsetCurve(trimmed, dist * ce.Sense(), ToDir(normal));
            // Along +x with normal +z, tangent x normal is -y, so a distance of 2 gives y = -2. If
            // the edge is reversed its own tangent is -x; the distance is then passed as -2 and
            // the result lies at y = +2.
            BRepBuilderAPI_MakeEdge make(offset);
            if (!make.IsDone())
                return;
            edge = ce.reversed ? TopoDS::Edge(make.Edge().Reversed()) : make.Edge();
        }) ||
        edge.IsNull())
        return nullptr;
    return EdgeBody(edge);
}

BodyData* KernelProjectEdgeToPlane(const KernelRef& source, const Pt3D& planePoint,
                                   const Pt3D& planeNormal) {
    CurveEdge ce;
    if (!KernelUsablePoint(planePoint) || !KernelUsablePoint(planeNormal) ||
        planeNormal.Length() == 0.0 || !CurveEdgeOf(source, &ce))
        return nullptr;
    TopoDS_Edge edge;
    if (!KernelTry("KernelProjectEdgeToPlane", [&]() {
            const Handle(Geom_Curve) c = ce.WorldCurve();
            if (c.IsNull())
                return;
            Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(c, ce.first, ce.last);
            Handle(Geom_Plane) plane = new Geom_Plane(ToPnt(planePoint), ToDir(planeNormal));
            // Projecting along the plane's own normal makes this a perpendicular projection. The
            // last argument keeps the parameters of the source curve, so the result runs the same
            // way and the reversal below still fits.
            Handle(Geom_Curve) projected = GeomProjLib::ProjectOnPlane(
                trimmed, plane, ToDir(planeNormal), Standard_True);
            if (projected.IsNull())
                return;
            BRepBuilderAPI_MakeEdge make(projected);
            if (!make.IsDone())
                return;
            // The new edge follows the curve, so a reversed source needs its result reversed to
            // keep the same start and end. If a step above returned early, edge is still null and
            // the test after the guard catches it.
            edge = ce.reversed ? TopoDS::Edge(make.Edge().Reversed()) : make.Edge();
        }) ||
        edge.IsNull())
        return nullptr;
    return EdgeBody(edge);
}

int16_t KernelTangentPointsFrom(const KernelRef& edge, const Pt3D& point, const Pt3D& normal,
                                Pt3D* out, int16_t capacity) {
    int16_t found = 0;
    CurveEdge ce;
    if (out == nullptr || capacity <= 0 || !CurveEdgeOf(edge, &ce))
        return 0;
    const gp_Vec n = ToVec(normal);
    KernelTry("KernelTangentPointsFrom", [&]() {
        BRepAdaptor_Curve adaptor(ce.edge);
        const gp_Pnt from = ToPnt(point);
        // A line from the point touches the curve where (C - point) x C' has no part along
        // the normal.
        auto f = [&](double u) {
            gp_Pnt p;
            gp_Vec d;
            adaptor.D1(u, p, d);
            return gp_Vec(from, p).Crossed(d).Dot(n);
        };
        // The range is cut into 400 equal steps, and a change of sign of f across a step brackets
        // a touching point. For the unit circle seen from (2,0) with normal +z, f is 1 - 2 cos u.
        // It changes sign in step 67, between 1.0367 and 1.0524, around the root 1.0472.
        const int steps = 400;
        const double h = (ce.last - ce.first) / steps;
        double u0 = ce.first, f0 = f(u0);
        // The search goes upwards in curve parameter whatever the edge's sense, so on a reversed
        // edge the points come out from its end to its start. It stops once out is full.
        for (int i = 1; i <= steps && found < capacity; ++i) {
            const double u1 = ce.first + h * i;
            const double f1 = f(u1);
            // Zero counts as not negative in the sign test, so a fall from positive to exactly 0
            // shows no change of sign. The second condition catches it, and the halving then
            // closes in on u1.
            if ((f0 < 0.0) != (f1 < 0.0) || f1 == 0.0) {
                double a = u0, b = u1, fa = f0;
                // Each pass keeps the half whose ends differ in sign. Sixty halvings bring the
                // bracket down to the resolution of a double, so no tolerance is needed to stop.
                for (int k = 0; k < 60; ++k) {
                    const double m = 0.5 * (a + b);
                    const double fm = f(m);
                    if ((fa < 0.0) == (fm < 0.0)) {
                        a = m;
                        fa = fm;
                    } else {
                        b = m;
                    }
                }
                const gp_Pnt p = adaptor.Value(0.5 * (a + b));
                const Pt3D q = FromPnt(p);
                // If the given point lies on the curve, C - point is zero there and so is f,
                // though no tangent line is defined by it; such a root is dropped.
                bool repeat = p.Distance(from) < 1e-9;
                // A root on the border of two steps can be found by both, so points within 1e-6 of
                // an earlier one are left out.
                for (int16_t j = 0; j < found && !repeat; ++j)
                    repeat = Distance(out[j], q) < 1e-6;
                if (!repeat)
                    out[found++] = q;
            }
            u0 = u1;
            f0 = f1;
        }
    });
    return found;
}

bool KernelCurveIntersections(const BodyData* wa, const BodyData* wb, Pt3D* out,
                              int32_t capacity, int16_t* count) {
    if (count == nullptr || out == nullptr)
        return false;
    *count = 0;
    if (wa == nullptr || wb == nullptr)
        return false;
    int16_t found = 0;
    const bool ok = KernelTry("KernelCurveIntersections", [&]() {
        BRepExtrema_DistShapeShape dist(wa->Shape(), wb->Shape());
        // The search yields the places where the shapes are closest, and these are meeting points
        // only when that least distance is practically zero. Curves that stay apart return true
        // with a count of 0.
        if (!dist.IsDone() || dist.Value() > 1e-6)
            return;
        for (int i = 1; i <= dist.NbSolution() && found < capacity; ++i) {
            // The point is taken from the first shape; its partner on the second may lie up to
            // 1e-6 away.
            const Pt3D p = FromPnt(dist.PointOnShape1(i));
            if (std::fabs(p.x) >= 1e16 || std::fabs(p.y) >= 1e16 || std::fabs(p.z) >= 1e16)
                continue;
            bool repeat = false;
            // One meeting can be reported several times, for instance where it falls on a vertex
            // shared by two edges, so each point is compared with those already kept.
            for (int16_t j = 0; j < found && !repeat; ++j)
                repeat = Distance(out[j], p) < 1e-6;
            if (!repeat)
                out[found++] = p;
        }
    });
    *count = found;
    return ok;
}

bool KernelPlaneSliceVertices(const BodyData* wire, const Pt3D& planePoint,
                              const Pt3D& planeNormal, Pt3D* out, int32_t capacity,
                              int16_t* count) {
    if (count == nullptr || out == nullptr)
        return false;
    *count = 0;
    if (wire == nullptr || !KernelUsablePoint(planePoint) || !KernelUsablePoint(planeNormal) ||
        planeNormal.Length() == 0.0)
        return false;
    int16_t found = 0;
    const bool ok = KernelTry("KernelPlaneSliceVertices", [&]() {
        // The last argument holds back the computation in the constructor, and Build runs it as a
        // step of its own.
        BRepAlgoAPI_Section section(wire->Shape(), gp_Pln(ToPnt(planePoint), ToDir(planeNormal)),
                                    Standard_False);
        section.Build();
        if (!section.IsDone())
            return;
        for (TopExp_Explorer x(section.Shape(), TopAbs_VERTEX); x.More() && found < capacity;
             x.Next()) {
            const Pt3D p = FromPnt(BRep_Tool::Pnt(TopoDS::Vertex(x.Current())));
            // The explorer visits a vertex once for each place that uses it, so the same point can
            // come up again and is dropped by its distance from those kept.
            bool repeat = false;
            for (int16_t j = 0; j < found && !repeat; ++j)
                repeat = Distance(out[j], p) < 1e-6;
            if (!repeat)
                out[found++] = p;
        }
    });
    *count = found;
    return ok;
}
