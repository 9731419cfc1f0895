// Sweeps of profiles along path wires and pipes. The chain sweep is OCCT's pipe of a face
// along a wire; the general sweep is the pipe shell of the profile's outer wire with a
// corrected Frenet frame (or a fixed frame when rigid) and a linear scale law for a draft.
#include "kernel/ops/body_path_sweep.h"

#include <BRepAdaptor_CompCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakeSweep.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Law_Linear.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_log.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// The path's wire: the first wire of the shape, or a wire chained from its edges in order.
TopoDS_Wire PathWire(const BodyData* path) {
    // The explorer finds the wire itself when the shape is one, and otherwise the first one inside
    // it; further wires are ignored. Callers have to test the result with IsNull, since edges that
    // don't chain give a null wire.
    TopExp_Explorer w(path->Shape(), TopAbs_WIRE);
    if (w.More())
        return TopoDS::Wire(w.Current());
    BRepBuilderAPI_MakeWire chain;
    // Each edge has to connect to the wire built so far, so the order in which the explorer meets
    // the edges matters. With no edges the builder is never done, and the null wire is returned.
    for (TopExp_Explorer e(path->Shape(), TopAbs_EDGE); e.More(); e.Next())
        chain.Add(TopoDS::Edge(e.Current()));
    if (!chain.IsDone())
        return TopoDS_Wire();
    return chain.Wire();
}

// The volume is signed: a closed shape whose faces point inward gives a negative value. The
// callers use that sign to detect a solid that is inside out.
double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// The body of a swept shape with the profile's ids carried through the builder's history; a
// solid that came out inside out is reversed.
KernelResult TakeSwept(const BodyData* profile, const TopoDS_Shape& base,
                       BRepPrimAPI_MakeSweep& builder, BodyData** out,
                       BRepAlgoAPI_Cut* bored = nullptr) {
    TopoDS_Shape shape = bored ? bored->Shape() : builder.Shape();
    // The history is asked about the profile's sub-shapes, so the profile shape is its argument,
    // not the path.
    TopTools_ListOfShape args;
    args.Append(base);
    BRepTools_History history(args, builder);
    // With a cut, the result's faces come out of two steps, profile to sweep and sweep to cut.
    // Merging chains them, so a profile edge leads straight to the face left after the cut;
    // without it the ids would be looked up on shapes the cut has replaced.
    if (bored != nullptr) {
        TopTools_ListOfShape cutArgs;
        cutArgs.Append(builder.Shape());
        history.Merge(cutArgs, *bored);
    }
    BodyData* body = NewBodyData(shape);
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    // From here the holder owns the body, so the early return below frees it; Release hands it to
    // the caller only at the end.
    BodyHolder held(body);
    PropagateIds({profile}, &history, *body);
    // The faces the profile's edges generate along the path take the edges' ids, and the edges
    // its vertices generate the vertices' ids, where nothing was carried to them.
    const auto carryGenerated = [&](const ShapeIndexMap& from,
                                    const ShapeIndexMap& into) {
        // OCCT's indexed maps count from 1 to Extent inclusive. A negative id means the shape
        // carries none, so there is nothing to pass on.
        for (int32_t i = 1; i <= from.Extent(); ++i) {
            const int32_t id = profile->IdOf(from(i));
            if (id < 0)
                continue;
            const TopTools_ListOfShape& made = history.Generated(from(i));
            for (TopTools_ListOfShape::Iterator it(made); it.More(); it.Next())
                if (into.Contains(it.Value()) && body->IdOf(it.Value()) < 0)
                    body->SetIdOf(it.Value(), id);
        }
    };
    // A swept edge makes a face and a swept vertex makes an edge, hence the shift of one dimension
    // between the two maps. This runs after PropagateIds, because only shapes still without an id
    // are filled in.
    carryGenerated(profile->Edges(), body->Faces());
    carryGenerated(profile->Vertices(), body->Edges());
    // The caps come from the profile face: both take its id (the id pass then derives a new
    // one for the end cap).
    const int32_t faceId = base.ShapeType() == TopAbs_FACE ? profile->IdOf(base) : -1;
    if (faceId >= 0) {
        // A sweep that was not closed into a solid has wires as its ends, not faces, so the face
        // explorer finds nothing there and no id is set.
        for (const TopoDS_Shape& cap : {builder.FirstShape(), builder.LastShape()}) {
            if (cap.IsNull())
                continue;
            for (TopExp_Explorer f(cap, TopAbs_FACE); f.More(); f.Next()) {
                // The cut may have replaced a cap, for instance by one with the holes in it.
                // Modified lists the replacements and is empty for a face left as it was, in which
                // case the cap itself is looked up. The Contains test then drops faces that are
                // not in the final body.
                TopTools_ListOfShape now;
                if (bored != nullptr)
                    now = bored->Modified(f.Current());
                if (now.IsEmpty())
                    now.Append(f.Current());
                for (TopTools_ListOfShape::Iterator it(now); it.More(); it.Next())
                    if (body->Faces().Contains(it.Value()) && body->IdOf(it.Value()) < 0)
                        body->SetIdOf(it.Value(), faceId);
            }
        }
    }
    // The sign of the volume says something about orientation only for a closed solid, so an open
    // sheet is left as it is.
    TopExp_Explorer solid(shape, TopAbs_SOLID);
    if (solid.More() && VolumeOf(shape) < 0.0) {
        const KernelResult r = KernelReverseBody(body);
        if (!r.ok())
            return r;
    }
    *out = held.Release();
    return KernelResult::Success();
}

// The auxiliary spine of a twisted sweep: beside each point of the path, at a fixed distance
// along the path's frame normal turned about the tangent by the share of the twist reached at
// that length, fitted within 1e-4. The normal is carried along the path without spin (each
// sample's normal is the last one made square to the new tangent), so the section turns by the
// twist alone. Null when the path is degenerate or the fit fails.
TopoDS_Wire TwistSpine(const TopoDS_Wire& spine, double twist) {
    BRepAdaptor_CompCurve curve(spine);
    int32_t edges = 0;
    for (TopExp_Explorer e(spine, TopAbs_EDGE); e.More(); e.Next())
        ++edges;
    // 24 samples an edge, held between 96 and 2400: a path of one edge gets 96, one of 10 edges
    // 240, and from 100 edges on the count stays at 2400.
    const int32_t samples = std::clamp(edges * 24, 96, 2400);
    const double u0 = curve.FirstParameter();
    const double u1 = curve.LastParameter();
    std::vector<gp_Pnt> points(samples + 1);
    std::vector<gp_Vec> tangents(samples + 1);
    std::vector<double> lengths(samples + 1, 0.0);
    for (int32_t i = 0; i <= samples; ++i) {
        gp_Vec d;
        // Samples are even in the parameter, not in length, which is why the lengths are summed
        // separately. A vanishing derivative gives no direction to build a frame on, so the path
        // is refused.
        curve.D1(u0 + (u1 - u0) * i / samples, points[i], d);
        if (d.Magnitude() < 1e-12)
            return TopoDS_Wire();
        tangents[i] = d.Normalized();
        // Lengths are sums of chords between samples, slightly short on a curve. The twist uses
        // only their ratio to the total, so it still begins at 0 and ends at the full angle.
        if (i > 0)
            lengths[i] = lengths[i - 1] + points[i].Distance(points[i - 1]);
    }
    const double total = lengths[samples];
    if (!(total > 1e-9))
        return TopoDS_Wire();
    // The distance grows with the path, so the auxiliary curve stays clearly apart from the spine
    // at any scale: a path 50 long gets one 5 away.
    const double offset = 0.1 * total;
    // A first normal square to the start tangent.
    const gp_Vec t0 = tangents[0];
    // The axis crossed with the tangent must not be nearly parallel to it. Below 0.9 in X, the
    // product with the X axis is at least about 0.44 long; otherwise Y is at most about 0.44, and
    // the product with the Y axis is at least about 0.9.
    gp_Vec n = std::fabs(t0.X()) < 0.9 ? t0.Crossed(gp_Vec(1, 0, 0)) : t0.Crossed(gp_Vec(0, 1, 0));
    n.Normalize();
    TColgp_Array1OfPnt aux(1, samples + 1);
    for (int32_t i = 0; i <= samples; ++i) {
        const gp_Vec& t = tangents[i];
        // Removing the part of the old normal along the new tangent leaves the closest direction
        // square to it. If the tangent has swung onto the old normal within one step, nothing is
        // left to normalise and the spine is given up.
        gp_Vec square = n - t * n.Dot(t);
        if (square.Magnitude() < 1e-9)
            return TopoDS_Wire();
        n = square.Normalized();
        // The angle follows length, not parameter. For a twist of pi, the sample halfway along
        // gets pi/2, where the cosine term vanishes and the offset points along the tangent
        // crossed with the normal.
        const double angle = twist * lengths[i] / total;
        const gp_Vec turned = n * std::cos(angle) + t.Crossed(n) * std::sin(angle);
        aux.SetValue(i + 1, points[i].Translated(turned * offset));
    }
    // The fit is one curve of degree 3 to 8 with continuous curvature, so the auxiliary spine is a
    // single edge however many edges the path has.
    GeomAPI_PointsToBSpline fit(aux, 3, 8, GeomAbs_C2, 1e-4);
    if (!fit.IsDone() || fit.Curve().IsNull())
        return TopoDS_Wire();
    BRepBuilderAPI_MakeEdge edge(fit.Curve());
    if (!edge.IsDone())
        return TopoDS_Wire();
    BRepBuilderAPI_MakeWire wire(edge.Edge());
    return wire.IsDone() ? wire.Wire() : TopoDS_Wire();
}

// Declared ahead because the face sweep hands paths with corners to it. The definition further
// down must stay in an unnamed namespace too, or it would be a different function.
KernelResult SweepGeneral(const BodyData* profile, const BodyData* path,
                          const KernelPathSweepOptions& options, BodyData** out);

// Whether the path turns sharply somewhere: two edges that meet at an angle (the closing joint
// of a closed wire included).
bool HasCorner(const TopoDS_Wire& spine) {
    gp_Vec firstStart, previousEnd;
    bool any = false;
    const auto tangentAt = [](const TopoDS_Edge& edge, bool atEnd) {
        BRepAdaptor_Curve curve(edge);
        const bool reversed = edge.Orientation() == TopAbs_REVERSED;
        // The start and end are meant in the wire's sense of travel. A reversed edge is travelled
        // from its last parameter to its first, so its end is at the first parameter, and its
        // derivative there must be turned round to point along the travel.
        const double u = (atEnd != reversed) ? curve.LastParameter() : curve.FirstParameter();
        gp_Pnt p;
        gp_Vec d;
        curve.D1(u, p, d);
        if (reversed)
            d.Reverse();
        return d;
    };
    // The lengths are tested first because Angle raises an exception on a null vector. A joint
    // with no usable tangent counts as smooth, and so does any turn up to 1e-6 radians.
    const auto turns = [](const gp_Vec& a, const gp_Vec& b) {
        return a.Magnitude() > 1e-12 && b.Magnitude() > 1e-12 && a.Angle(b) > 1e-6;
    };
    // The wire explorer visits edges in connection order, which the comparison needs: each edge's
    // start is held against the end of the one before. A plain shape explorer would give them in
    // stored order.
    for (BRepTools_WireExplorer e(spine); e.More(); e.Next()) {
        const TopoDS_Edge& edge = e.Current();
        const gp_Vec start = tangentAt(edge, false);
        if (!any)
            firstStart = start;
        else if (turns(previousEnd, start))
            return true;
        previousEnd = tangentAt(edge, true);
        any = true;
    }
    // The last edge is compared with the first only on a closed wire; on an open one the two ends
    // do not meet, and different directions there are no corner.
    return any && BRep_Tool::IsClosed(spine) && turns(previousEnd, firstStart);
}

// Clears the output before the inputs are judged, so a caller that is refused for a null profile
// or path still finds null in it.
bool Usable(const BodyData* profile, const BodyData* path, BodyData** out) {
    if (out == nullptr)
        return false;
    *out = nullptr;
    return profile != nullptr && path != nullptr;
}

}  // namespace

// Returns 1 with a body the caller owns, or 0 with *out null whenever out itself is given. A
// radius of zero, below zero or NaN is refused before the guard and is not logged; failures inside
// the guard are.
int16_t GEI_MakeCircleWire(const Pt3D& centre, const Pt3D& normal, double radius,
                           BodyData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    if (!(radius > 0.0))
        return 0;
    const KernelResult r = KernelGuard("GEI_MakeCircleWire", KERR_MAKE_SHAPE, [&]() {
        // The normal needs no unit length, but a zero one has no direction to make an axis from.
        if (!KernelUsableSize(radius) || !KernelUsablePlacement(centre, radius) ||
            !KernelUsablePoint(normal) || normal.Length() == 0.0)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "circle");
        const gp_Circ circle(gp_Ax2(ToPnt(centre), ToDir(normal)), radius);
        // The full turn gives one closed edge, so the wire has a single edge and a single vertex
        // where it begins and ends.
        BRepBuilderAPI_MakeEdge edge(circle, 0.0, 2.0 * kPi);
        if (!edge.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "circle");
        BRepBuilderAPI_MakeWire wire(edge.Edge());
        if (!wire.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "circle");
        BodyData* body = NewBodyData(wire.Wire());
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = body;
        return KernelResult::Success();
    });
    if (!r.ok()) {
        KernelLogFailure("GEI_MakeCircleWire", r);
        return 0;
    }
    return 1;
}

// Either output may be null when the caller does not want it. Both are written only after the wire
// and its tangent have proved usable, so a failure leaves them untouched. The tangent is returned
// at unit length.
bool KernelPathStart(const BodyData* path, Pt3D* start, Pt3D* tangent) {
    if (path == nullptr)
        return false;
    const KernelResult r = KernelGuard("KernelPathStart", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Wire wire = PathWire(path);
        if (wire.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "path wire");
        BRepAdaptor_CompCurve curve(wire);
        gp_Pnt p;
        gp_Vec d;
        curve.D1(curve.FirstParameter(), p, d);
        if (d.Magnitude() < 1e-12)
            return KernelResult::Failure(KERR_MAKE_SHAPE, "path tangent");
        if (start != nullptr)
            *start = FromPnt(p);
        if (tangent != nullptr)
            *tangent = FromVec(d.Normalized());
        return KernelResult::Success();
    });
    return r.ok();
}

KernelResult KernelSweepFaceAlongPath(const BodyData* profile, const BodyData* path,
                                      BodyData** out) {
    // This also sets *out to null, so every later failure leaves the caller with null.
    if (!Usable(profile, path, out))
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    return KernelGuard("KernelSweepFaceAlongPath", KERR_MAKE_SHAPE, [&]() {
        // Exactly one face is wanted here, while the general sweep takes the first face of several
        // or a bare wire.
        if (profile->Faces().Extent() != 1)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "profile face");
        const TopoDS_Wire spine = PathWire(path);
        if (spine.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "path wire");
        // The face sweep keeps the section's frame continuous, so at a corner of the path it
        // would carry the section on unturned (a flat, doubled sheet along the next edge): a
        // path with corners takes the general sweep, which mitres them.
        if (HasCorner(spine))
            return SweepGeneral(profile, path, KernelPathSweepOptions(), out);
        const TopoDS_Shape base = profile->Faces()(1);
        // The corrected Frenet frame avoids the sudden flips of the plain one at inflections and
        // straight stretches, where the curvature gives no normal.
        BRepOffsetAPI_MakePipe pipe(spine, base, GeomFill_IsCorrectedFrenet);
        pipe.Build();
        if (!pipe.IsDone() || pipe.Shape().IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "sweep along the path");
        return TakeSwept(profile, base, pipe, out);
    });
}

// Finds the edge nearest to the point and returns the length travelled to the projection over the
// whole length. With edges 4 and 6 long and a point nearest to a spot 3 into the second, that is
// (4 + 3) / 10 = 0.7. The output is written only on success.
bool KernelPathFractionAt(const BodyData* path, const Pt3D& point, double* fraction) {
    if (path == nullptr || fraction == nullptr || !KernelUsablePoint(point))
        return false;
    const KernelResult r = KernelGuard("KernelPathFractionAt", KERR_NOT_FOUND, [&]() {
        const TopoDS_Wire wire = PathWire(path);
        if (wire.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "path wire");
        const gp_Pnt p = ToPnt(point);
        // A negative best marks that no edge has been measured yet, as a distance is never
        // negative.
        double total = 0.0, best = -1.0, bestAt = 0.0;
        for (BRepTools_WireExplorer e(wire); e.More(); e.Next()) {
            const TopoDS_Edge& edge = e.Current();
            BRepAdaptor_Curve curve(edge);
            const double length = GCPnts_AbscissaPoint::Length(curve);
            gp_Pnt projected;
            double u = 0.0;
            const double d = ShapeAnalysis_Curve().Project(curve, p, 1e-7, projected, u, false);
            // The comparison is strict, so of two edges equally near, such as those meeting at the
            // nearest vertex, the earlier one keeps the result.
            if (best < 0.0 || d < best) {
                best = d;
                // The length from the edge's start in the wire's sense of travel.
                const bool reversed = edge.Orientation() == TopAbs_REVERSED;
                const double along =
                    reversed ? GCPnts_AbscissaPoint::Length(curve, u, curve.LastParameter())
                             : GCPnts_AbscissaPoint::Length(curve, curve.FirstParameter(), u);
                bestAt = total + along;
            }
            // Added after the test, so that while an edge is examined the total is the length
            // before it.
            total += length;
        }
        if (best < 0.0 || !(total > 1e-12))
            return KernelResult::Failure(KERR_NOT_FOUND, "path wire");
        *fraction = std::clamp(bestAt / total, 0.0, 1.0);
        return KernelResult::Success();
    });
    return r.ok();
}

// The two fractions may come in either order and beyond the ends: 0.8 and -0.2 are swapped and
// clamped to 0 and 0.8. What remains must be wider than 1e-9. The result is a new wire body owned
// by the caller.
KernelResult KernelTrimPathWire(const BodyData* path, double from, double to, BodyData** out) {
    if (out == nullptr || path == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    // NaN has to be stopped here: it would pass through the clamp, and the width test below is
    // false for it.
    if (!std::isfinite(from) || !std::isfinite(to))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "path portion");
    if (from > to)
        std::swap(from, to);
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (to - from < 1e-9)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "path portion");
    return KernelGuard("KernelTrimPathWire", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Wire wire = PathWire(path);
        if (wire.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "path wire");
        GProp_GProps props;
        BRepGProp::LinearProperties(wire, props);
        const double total = props.Mass();
        const double l0 = from * total;
        const double l1 = to * total;
        BRepBuilderAPI_MakeWire trimmed;
        double at = 0.0;  // the length before the edge
        for (BRepTools_WireExplorer e(wire); e.More(); e.Next()) {
            const TopoDS_Edge& edge = e.Current();
            BRepAdaptor_Curve curve(edge);
            const double length = GCPnts_AbscissaPoint::Length(curve);
            // The overlap of this edge with the wanted stretch, as lengths from the path's start.
            // For edges 4 and 6 long and fractions 0.25 to 0.75, the stretch is 2.5 to 7.5: the
            // first edge gives 2.5 to 4, the second 4 to 7.5. An edge outside the stretch gives a
            // negative or zero width and is skipped.
            const double a = std::max(l0, at);
            const double b = std::min(l1, at + length);
            if (b - a > 1e-9) {
                // Distances along the edge in the wire's sense of travel.
                const bool reversed = edge.Orientation() == TopAbs_REVERSED;
                // Lengths are measured from where the travel enters the edge. On a reversed edge
                // that is the last parameter, and the negative sign makes the search walk down the
                // parameter.
                const double origin = reversed ? curve.LastParameter() : curve.FirstParameter();
                const double sign = reversed ? -1.0 : 1.0;
                // When the portion starts or ends at the edge's own end, the exact end parameter
                // is taken instead of a computed one, so neighbouring pieces meet at the original
                // vertex position.
                const double pa =
                    a - at < 1e-12 ? origin
                                   : GCPnts_AbscissaPoint(curve, sign * (a - at), origin).Parameter();
                const double pb = at + length - b < 1e-12
                                      ? (reversed ? curve.FirstParameter() : curve.LastParameter())
                                      : GCPnts_AbscissaPoint(curve, sign * (b - at), origin).Parameter();
                double first = 0.0, last = 0.0;
                Handle(Geom_Curve) geometry = BRep_Tool::Curve(edge, first, last);
                if (geometry.IsNull())
                    return KernelResult::Failure(KERR_MAKE_SHAPE, "path edge");
                // On a reversed edge pa is greater than pb, so the two are sorted to give the edge
                // an increasing range. The orientation is put back afterwards, so the piece runs
                // the way the path does.
                BRepBuilderAPI_MakeEdge piece(geometry, std::min(pa, pb), std::max(pa, pb));
                if (!piece.IsDone())
                    return KernelResult::Failure(KERR_MAKE_SHAPE, "path portion");
                TopoDS_Edge made = piece.Edge();
                if (reversed)
                    made.Reverse();
                // The pieces arrive in travel order, each joining the end of the wire so far.
                // Testing after each one stops at the first that does not connect.
                trimmed.Add(made);
                if (!trimmed.IsDone())
                    return KernelResult::Failure(KERR_MAKE_SHAPE, "path portion");
            }
            at += length;
        }
        // Reached with nothing added when no edge overlapped the stretch by more than 1e-9; the
        // builder is then not done.
        if (!trimmed.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "path portion");
        BodyData* body = NewBodyData(trimmed.Wire());
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = body;
        return KernelResult::Success();
    });
}

// Three steps in order: trim the path to the portion, sweep along what is left, then split the
// sweep by the upTo body. Draft and twist therefore run over the trimmed length, not the whole
// path.
KernelResult KernelSweepAlongPathGeneral(const BodyData* profile, const BodyData* path,
                                         const KernelPathSweepOptions& options,
                                         BodyData** out) {
    if (out != nullptr)
        *out = nullptr;
    // Declared outside the block because path is pointed at the trimmed body, which must live
    // until the sweep is done.
    BodyHolder portion;
    if (options.portion && path != nullptr && out != nullptr) {
        const KernelResult r =
            KernelTrimPathWire(path, options.portionStart, options.portionEnd, &portion.body);
        if (!r.ok())
            return r;
        path = portion.body;
    }
    BodyData* swept = nullptr;
    const KernelResult r = SweepGeneral(profile, path, options, &swept);
    if (!r.ok() || options.upTo == nullptr) {
        *out = swept;
        return r;
    }
    // The split works on the swept body itself, and that same body is returned. Until then the
    // holder owns it, so a failed split frees it and leaves *out null.
    BodyHolder held(swept);
    const KernelResult split = KernelSplitSweepByBody(swept, profile, options.upTo);
    if (!split.ok())
        return split;
    KernelFixInsideOut(swept);
    *out = held.Release();
    return split;
}

namespace {

KernelResult SweepGeneral(const BodyData* profile, const BodyData* path,
                          const KernelPathSweepOptions& options, BodyData** out) {
    // The draft must stay short of a right angle either way, because its tangent is used as a
    // slope. The twist only has to be finite and may exceed a full turn.
    if (!Usable(profile, path, out) || !std::isfinite(options.draftRadians) ||
        !std::isfinite(options.twistRadians) ||
        std::fabs(options.draftRadians) >= kPi / 2.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    return KernelGuard("KernelSweepAlongPathGeneral", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Wire spine = PathWire(path);
        if (spine.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "path wire");
        TopoDS_Wire section;
        TopoDS_Shape base;
        std::vector<TopoDS_Wire> holes;
        if (profile->Faces().Extent() >= 1) {
            // The first face alone is swept. IsSame ignores orientation, so the outer wire is
            // recognised among the face's wires and the others are taken as holes.
            base = profile->Faces()(1);
            section = BRepTools::OuterWire(TopoDS::Face(base));
            for (TopExp_Explorer w(base, TopAbs_WIRE); w.More(); w.Next())
                if (!w.Current().IsSame(section))
                    holes.push_back(TopoDS::Wire(w.Current()));
        } else {
            // A profile without faces is swept as a wire: it has no holes, and as the base is no
            // face, TakeSwept gives no id to the caps.
            section = PathWire(profile);
            base = section;
        }
        if (section.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "profile wire");
        TopoDS_Wire auxiliary;
        // A twist takes precedence over rigid: the auxiliary spine then steers the section, and
        // the fixed frame is not built.
        if (options.twistRadians != 0.0) {
            auxiliary = TwistSpine(spine, options.twistRadians);
            if (auxiliary.IsNull())
                return KernelResult::Failure(KERR_MAKE_SHAPE, "twist");
        }
        gp_Ax2 rigidFrame;
        if (options.twistRadians == 0.0 && options.rigid) {
            Pt3D start, tangent;
            if (!KernelPathStart(path, &start, &tangent))
                return KernelResult::Failure(KERR_MAKE_SHAPE, "path start");
            rigidFrame = gp_Ax2(ToPnt(start), ToDir(tangent));
        }
        Handle(Law_Linear) law;
        if (options.draftRadians != 0.0) {
            // The section's size falls (or grows) by tan(draft) per unit of path length.
            GProp_GProps props;
            BRepGProp::LinearProperties(spine, props);
            const double length = props.Mass();
            GProp_GProps sectionProps;
            BRepGProp::LinearProperties(section, sectionProps);
            // The radius of the section: exact for a circle, its mean radius otherwise.
            const double radius = sectionProps.Mass() / (2.0 * kPi);
            // For a section of radius 10 on a path 100 long with a tangent of 0.05, the end scale
            // is 1 - 100 * 0.05 / 10 = 0.5. A negative draft gives more than 1, a growing section.
            // At zero or below, the section would have shrunk to a point before the end, so it is
            // refused.
            const double endScale = 1.0 - length * std::tan(options.draftRadians) / radius;
            if (!(endScale > 1e-9))
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "draft closes the section");
            BRepAdaptor_CompCurve curve(spine);
            law = new Law_Linear();
            // The law runs over the parameter range of the whole wire, from full size at the start
            // to endScale at the end.
            law->Set(curve.FirstParameter(), 1.0, curve.LastParameter(), endScale);
        }
        // Every wire of the profile is swept with the same frame and law, so that the holes
        // keep their place in the section.
        const auto setUp = [&](BRepOffsetAPI_MakePipeShell& shell, const TopoDS_Wire& wire) {
            // The mode and the section have to be set before Build. Both flags are false so that
            // the section is swept from where it lies, neither moved into contact with the spine
            // nor turned square to it.
            if (!auxiliary.IsNull())
                shell.SetMode(auxiliary, Standard_False, BRepFill_NoContact);
            else if (options.rigid)
                shell.SetMode(rigidFrame);
            else
                shell.SetMode(GeomFill_IsCorrectedFrenet);
            // At a corner of the path the section turns with the path, the two legs meeting in
            // the mitre plane.
            if (auxiliary.IsNull() && !options.rigid)
                shell.SetTransitionMode(BRepBuilderAPI_RightCorner);
            if (!law.IsNull())
                shell.SetLaw(wire, law, Standard_False, Standard_False);
            else
                shell.Add(wire, Standard_False, Standard_False);
            shell.Build();
        };
        BRepOffsetAPI_MakePipeShell shell(spine);
        setUp(shell, section);
        if (!shell.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "general sweep along the path");
        // MakeSolid closes the ends and changes what the builder returns as its shape, so it must
        // come before TakeSwept reads it.
        if (options.makeSolid && !shell.MakeSolid())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "closing the sweep");
        if (!options.makeSolid || holes.empty())
            return TakeSwept(profile, base, shell, out);
        // The holes of the profile: each swept into a solid of its own and cut away.
        TopTools_ListOfShape tools;
        for (const TopoDS_Wire& hole : holes) {
            BRepOffsetAPI_MakePipeShell bore(spine);
            setUp(bore, hole);
            if (!bore.IsDone() || !bore.MakeSolid())
                return KernelResult::Failure(KERR_MAKE_SHAPE, "the profile's hole");
            TopoDS_Shape solid = bore.Shape();
            // An inside-out solid stands for the space outside it, and cutting with it would
            // remove the wrong side. The tools and the outer solid are therefore all turned
            // outward before the cut.
            if (VolumeOf(solid) < 0.0)
                solid.Reverse();
            tools.Append(solid);
        }
        TopoDS_Shape outer = shell.Shape();
        if (VolumeOf(outer) < 0.0)
            outer.Reverse();
        TopTools_ListOfShape objects;
        objects.Append(outer);
        BRepAlgoAPI_Cut cut;
        cut.SetArguments(objects);
        cut.SetTools(tools);
        cut.Build();
        if (!cut.IsDone() || cut.Shape().IsNull())
            return KernelResult::Failure(KERR_BOOLEAN, "the profile's holes");
        // The sweep is passed along with the cut because the ids are traced through both; the
        // body's shape is taken from the cut.
        return TakeSwept(profile, base, shell, out, &cut);
    });
}

}  // namespace

// The outer sweep has to succeed, but the bore may fail: the call then still succeeds with the
// unbored pipe and reports it through boreMissing, which may be null. An inner radius of zero or a
// finite negative one asks for no bore and reports nothing.
KernelResult KernelMakePipe(const BodyData* path, double outerRadius, double innerRadius,
                            BodyData** out, bool* boreMissing) {
    if (boreMissing != nullptr)
        *boreMissing = false;
    if (out == nullptr || path == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    Pt3D start, tangent;
    if (!KernelPathStart(path, &start, &tangent))
        return KernelResult::Failure(KERR_NOT_FOUND, "path wire");
    BodyData* outerDisk = nullptr;
    // Both disks are made from the same start point and tangent, so the bore is concentric with
    // the pipe along the whole path.
    KernelResult r = KernelMakePlanarDisk(start, tangent, outerRadius, &outerDisk);
    if (!r.ok())
        return r;
    BodyHolder outerDiskHeld(outerDisk);
    BodyData* outer = nullptr;
    r = KernelSweepFaceAlongPath(outerDisk, path, &outer);
    if (!r.ok())
        return r;
    BodyHolder outerHeld(outer);
    // A bore that is no number or no size cannot be made: the pipe comes out unbored too.
    if (innerRadius > 0.0 || !std::isfinite(innerRadius)) {
        bool bored = false;
        // A radius not smaller than the outer one would leave no wall, so nothing is swept for it
        // and the bore is reported missing.
        if (innerRadius > 0.0 && innerRadius < outerRadius && KernelUsableSize(innerRadius)) {
            BodyData* innerDisk = nullptr;
            BodyData* inner = nullptr;
            if (KernelMakePlanarDisk(start, tangent, innerRadius, &innerDisk).ok()) {
                BodyHolder innerDiskHeld(innerDisk);
                if (KernelSweepFaceAlongPath(innerDisk, path, &inner).ok()) {
                    BodyHolder innerHeld(inner);
                    BodyData* boredBody = nullptr;
                    if (KernelBoolean(KernelBooleanOp::Subtract, outer, inner, &boredBody).ok() &&
                        boredBody != nullptr) {
                        // The unbored pipe is given up only once the subtraction has produced a
                        // body. Release comes first so that the holder no longer owns what is
                        // deleted, and it then takes over the bored body for the common exit
                        // below.
                        GEI_DeleteAcisEntity(outerHeld.Release());
                        outerHeld.body = boredBody;
                        bored = true;
                    }
                }
            }
        }
        if (!bored && boreMissing != nullptr)
            *boreMissing = true;
    }
    *out = outerHeld.Release();
    return KernelResult::Success();
}
