// Lofts through edges: first coedges, section wires, the matching of sheet edges and the loft
// through sections with the faces' cross tangents on the constrained skin.
#include "kernel/ops/body_loft_edges.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <memory>

#include "kernel/ops/body_skin.h"
#include "kernel/kernel_body.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "kernel/ops/skin_core.h"

namespace {

// A coefficient smaller than this in size gives the tangent its natural length (1).
constexpr double kMinCoefficient = 1e-6;

// The bodies made for one loft, deleted when it ends.
struct Made {
    // Owned here: each wire goes in right after it is made, so an early return for a later section
    // still frees the earlier ones. A wire listed twice for a closed loft is held only once, or it
    // would be deleted twice.
    std::vector<BodyData*> bodies;
    ~Made() {
        for (BodyData* b : bodies)
            GEI_DeleteAcisEntity(b);
    }
};

// One edge of a held section as the face's boundary runs along it.
struct FaceEdge {
    TopoDS_Edge edge;  // oriented as in the face
    TopoDS_Face face;  // oriented as in the body
    // The curve in its own direction over first to last, whatever the edge's orientation; the
    // sense of the boundary is held by edge alone.
    Handle(Geom_Curve) curve;
    double first = 0.0, last = 0.0;
};

// The direction out of the face across the edge at the curve parameter u: the edge's tangent
// (in the face's sense) crossed with the face's normal (in the face's sense), the boundary
// running with the face on its left.
gp_Vec OutOfFace(const FaceEdge& fe, double u) {
    gp_Pnt p;
    gp_Vec t;
    fe.curve->D1(u, p, t);
    // D1 follows the curve and knows nothing of the edge's orientation, so a reversed edge needs
    // its tangent turned to run with the boundary.
    if (fe.edge.Orientation() == TopAbs_REVERSED)
        t.Reverse();
    double su = 0.0, sv = 0.0;
    double f2 = 0.0, l2 = 0.0;
    // The edge's curve on the surface shares the parameter of its space curve, so u serves for
    // both and no projection is needed. Projecting the point is the fallback for an edge that
    // stores no such curve.
    Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(fe.edge, fe.face, f2, l2);
    BRepAdaptor_Surface surface(fe.face, Standard_False);
    if (!pcurve.IsNull()) {
        const gp_Pnt2d uv = pcurve->Value(u);
        su = uv.X();
        sv = uv.Y();
    } else {
        Handle(Geom_Surface) s = BRep_Tool::Surface(fe.face);
        GeomAPI_ProjectPointOnSurf proj(p, s);
        if (proj.NbPoints() == 0)
            return gp_Vec(0, 0, 0);
        proj.LowerDistanceParameters(su, sv);
    }
    gp_Pnt q;
    gp_Vec du, dv;
    surface.D1(su, sv, q, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (fe.face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    // For a face in the plane z = 0 with normal +z and its material on the +y side, the boundary
    // runs along +x, and x cross z gives -y, which points away from the material.
    gp_Vec out = t.Crossed(n);
    // A zero normal, as at the pole of a sphere where one derivative vanishes, gives no direction.
    // The zero vector is returned because normalizing it would throw.
    if (out.Magnitude() < 1e-14)
        return gp_Vec(0, 0, 0);
    return out.Normalized();
}

// The out-of-face direction at the point of the section's edges nearest the pole.
gp_Vec OutOfFaceNear(const std::vector<FaceEdge>& edges, const gp_Pnt& pole) {
    double best = 1e300;
    const FaceEdge* bestEdge = nullptr;
    double bestU = 0.0;
    for (const FaceEdge& fe : edges) {
        // The ends are measured separately because the projection reports only points where the
        // line to the pole is perpendicular to the curve. A pole beyond the end of an edge may
        // have none.
        for (double u : {fe.first, fe.last}) {
            const double d = fe.curve->Value(u).Distance(pole);
            if (d < best) {
                best = d;
                bestEdge = &fe;
                bestU = u;
            }
        }
        GeomAPI_ProjectPointOnCurve proj(pole, fe.curve, fe.first, fe.last);
        // The comparison is strict, so on an exact tie the earlier candidate stays: at a corner
        // shared by two edges, the edge that comes first in the section gives the direction.
        if (proj.NbPoints() > 0 && proj.LowerDistance() < best) {
            best = proj.LowerDistance();
            bestEdge = &fe;
            bestU = proj.LowerDistanceParameter();
        }
    }
    if (bestEdge == nullptr)
        return gp_Vec(0, 0, 0);
    return OutOfFace(*bestEdge, bestU);
}

// The edges of a flagged section with their faces; false when an edge bounds no face (the
// section is then lofted freely).
bool FaceEdgesOf(const LoftSection& section, std::vector<FaceEdge>* out) {
    // One edge without a usable face gives up the whole section, not just that edge. The list may
    // then be partly filled, and the caller must not use it.
    for (const LoftCoedge& c : section.coedges) {
        if (c.edge.body == nullptr || c.face.body == nullptr || c.edge.kind != KernelKind::Edge)
            return false;
        const TopoDS_Shape edge = c.edge.body->Resolve(c.edge);
        const TopoDS_Shape face = c.face.body->Resolve(c.face);
        if (edge.IsNull() || face.IsNull())
            return false;
        FaceEdge fe;
        fe.face = TopoDS::Face(face);
        // The edge is taken from the face's own boundary rather than from the reference, because
        // IsSame ignores orientation and OutOfFace needs the sense the edge has in this face.
        for (TopExp_Explorer e(fe.face, TopAbs_EDGE); e.More(); e.Next())
            if (e.Current().IsSame(edge)) {
                fe.edge = TopoDS::Edge(e.Current());
                break;
            }
        if (fe.edge.IsNull())
            return false;
        fe.curve = BRep_Tool::Curve(fe.edge, fe.first, fe.last);
        if (fe.curve.IsNull())
            return false;
        out->push_back(fe);
    }
    return !out->empty();
}

// Replaces a coefficient too small to give a tangent by the natural length.
double Coefficient(double c) {
    // A value that is not finite also becomes 1. The sign is kept: 0 gives 1, while -0.5 stays
    // -0.5 and turns the tangent round.
    return std::isfinite(c) && std::fabs(c) >= kMinCoefficient ? c : 1.0;
}

}  // namespace

LoftCoedge KernelFirstCoedge(const KernelRef& edge) {
    LoftCoedge out;
    if (edge.body == nullptr || edge.kind != KernelKind::Edge)
        return out;
    KernelTry("KernelFirstCoedge", [&]() {
        const TopoDS_Shape shape = edge.body->Resolve(edge);
        if (shape.IsNull())
            return;
        // Set before the faces are searched, so an edge of a plain wire still comes back with a
        // valid reference, the sense the body holds and a null face.
        out.edge = edge;
        out.reversed = shape.Orientation() == TopAbs_REVERSED;
        const ShapeIndexMap& faces = edge.body->Faces();
        for (int i = 1; i <= faces.Extent(); ++i)
            for (TopExp_Explorer e(faces(i), TopAbs_EDGE); e.More(); e.Next())
                if (e.Current().IsSame(shape)) {
                    out.face = KernelRef{edge.body, KernelKind::Face, i};
                    // This replaces the sense taken from the body. In a solid, the two faces at an
                    // edge normally run along it in opposite senses, so the choice of the first
                    // face decides the result.
                    out.reversed = e.Current().Orientation() == TopAbs_REVERSED;
                    return;
                }
    });
    return out;
}

KernelRef GEI_MatchEdgeOnSheet(const KernelRef& edge, BodyData* sheet) {
    if (edge.body == nullptr || edge.kind != KernelKind::Edge || sheet == nullptr)
        return KernelRef{};
    const TopoDS_Shape given = edge.body->Resolve(edge);
    if (given.IsNull())
        return KernelRef{};
    const double res2 = kLoftMatchResolution * kLoftMatchResolution;
    const ShapeIndexMap& edges = sheet->Edges();
    for (int i = 1; i <= edges.Extent(); ++i) {
        bool match = false;
        // Each candidate has a guard of its own: an exception while comparing one edge only rules
        // out that edge, and the search goes on.
        KernelTry("GEI_MatchEdgeOnSheet", [&]() {
            double gf = 0.0, gl = 0.0, f = 0.0, l = 0.0;
            Handle(Geom_Curve) a = BRep_Tool::Curve(TopoDS::Edge(given), gf, gl);
            const TopoDS_Edge candidate = TopoDS::Edge(edges(i));
            Handle(Geom_Curve) b = BRep_Tool::Curve(candidate, f, l);
            if (a.IsNull() || b.IsNull())
                return;
            double start = f, end = l;
            if (candidate.Orientation() == TopAbs_REVERSED) {
                start = -l;
                end = -f;
            }
            // Both curves are evaluated at the same parameter, so an edge of the same shape but
            // with another parametrization does not match. For a forward candidate over 2 to 4 the
            // samples are 2.0, 2.2 and so on up to 3.8.
            for (int k = 0; k < 10; ++k) {
                const double t = start + (end - start) * k / 10.0;
                const gp_XYZ d = a->Value(t).XYZ() - b->Value(t).XYZ();
                const double x = d.X() * d.X(), y = d.Y() * d.Y(), z = d.Z() * d.Z();
                // The sum is stricter than the single coordinates: differences of 0.8e-6 in both x
                // and y pass one by one (0.64e-12 against 1e-12) but fail together (1.28e-12).
                // Written as a negation, the last test also rejects a distance that is not a
                // number.
                if (x > res2 || y > res2 || z > res2 || !(x + y + z < res2))
                    return;
            }
            match = true;
        });
        if (match)
            return KernelRef{sheet, KernelKind::Edge, i};
    }
    return KernelRef{};
}

KernelRef GEI_PointWireEdge(const Pt3D& position) {
    BodyData* body = nullptr;
    KernelGuard("GEI_PointWireEdge", KERR_MAKE_SHAPE, [&]() {
        BRepBuilderAPI_MakeVertex v(ToPnt(position));
        body = NewBodyData(v.Vertex());
        return body ? KernelResult::Success() : KernelResult::Failure(KERR_OUT_OF_MEMORY);
    });
    // The guard's result is dropped, since a body left null already tells of the failure.
    if (body == nullptr)
        return KernelRef{};
    return KernelRef{body, KernelKind::Vertex, 1};
}

KernelResult KernelSectionWire(const LoftSection& section, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (section.coedges.empty())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a section has no edges");
    return KernelGuard("KernelSectionWire", KERR_MAKE_SHAPE, [&]() {
        const LoftCoedge& first = section.coedges.front();
        // The first entry decides the kind of the section. A vertex further along a row of edges
        // is refused in the loop below.
        if (first.edge.kind == KernelKind::Vertex) {
            if (section.coedges.size() != 1 || first.edge.body == nullptr)
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "a point section has one vertex");
            const TopoDS_Shape v = first.edge.body->Resolve(first.edge);
            if (v.IsNull())
                return KernelResult::Failure(KERR_NO_BODY);
            BRepBuilderAPI_MakeVertex copy(BRep_Tool::Pnt(TopoDS::Vertex(v)));
            *out = NewBodyData(copy.Vertex());
            return *out ? KernelResult::Success() : KernelResult::Failure(KERR_OUT_OF_MEMORY);
        }
        BRepBuilderAPI_MakeWire wire;
        for (const LoftCoedge& c : section.coedges) {
            if (c.edge.body == nullptr || c.edge.kind != KernelKind::Edge)
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "a section edge is no edge");
            const TopoDS_Shape shape = c.edge.body->Resolve(c.edge);
            if (shape.IsNull())
                return KernelResult::Failure(KERR_NO_BODY);
            // The copy is taken forward to drop whatever orientation the body holds, so that the
            // coedge's own flag alone sets the sense. Geometry is copied too, so the wire shares
            // no curves with the source body.
            BRepBuilderAPI_Copy copier(shape.Oriented(TopAbs_FORWARD), Standard_True,
                                       Standard_False);
            TopoDS_Edge e = TopoDS::Edge(copier.Shape());
            e.Orientation(c.reversed ? TopAbs_REVERSED : TopAbs_FORWARD);
            // Copied edges no longer share vertices, so the builder joins them where their ends
            // coincide. Each edge has to touch the wire built so far, which is why the chain order
            // matters.
            wire.Add(e);
            if (!wire.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE, "the section's edges do not chain");
        }
        *out = NewBodyData(wire.Wire());
        return *out ? KernelResult::Success() : KernelResult::Failure(KERR_OUT_OF_MEMORY);
    });
}

KernelResult KernelLoftCoedges(const std::vector<LoftSection>& sections, const LoftOptions& options,
                               BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (sections.size() < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a loft needs at least two sections");
    Made made;
    std::vector<const BodyData*> wires;
    for (const LoftSection& s : sections) {
        BodyData* wire = nullptr;
        const KernelResult r = KernelSectionWire(s, &wire);
        if (!r.ok())
            return r;
        made.bodies.push_back(wire);
        wires.push_back(wire);
    }
    // Runs parallel to wires, index for index, and points into the caller's sections.
    std::vector<const LoftSection*> order;
    for (const LoftSection& s : sections)
        order.push_back(&s);
    if (options.closed != 0) {
        wires.push_back(wires.front());
        // The null entry keeps the repeat from getting a tangent field even when the first section
        // is flagged. Three sections closed give n = 4, and the third then counts as an inner one.
        order.push_back(nullptr);  // the first again, free
    }
    const size_t n = wires.size();
    std::vector<SkinSectionFrame> frames;
    if (!KernelSkinSectionFrames(wires, &frames) || frames.size() != n)
        return KernelResult::Failure(KERR_MAKE_SHAPE, "a section makes no curve");

    // The section parameters as the skin gives them.
    std::vector<double> v(n, 0.0);
    double total = 0.0;
    // With centroids 2 and then 6 apart, the running totals 0, 2, 8 become the parameters 0, 0.25,
    // 1.
    if (options.arcLength != 0)
        for (size_t k = 1; k < n; ++k) {
            total += ToPnt(frames[k - 1].centroid).Distance(ToPnt(frames[k].centroid));
            v[k] = total;
        }
    // Without arc length, or when all centroids coincide, total is 0 and the spacing is even: 0,
    // 0.5, 1 for three sections. n is at least 2 here, so the divisor is never 0.
    for (size_t k = 0; k < n; ++k)
        v[k] = total > 1e-12 ? v[k] / total : static_cast<double>(k) / static_cast<double>(n - 1);

    std::vector<SkinTangentField> fields(n);
    const bool ran = KernelTry("KernelLoftCoedges", [&]() {
        for (size_t k = 0; k < n; ++k) {
            const LoftSection* s = order[k];
            if (s == nullptr || s->crossTangent == 0)
                continue;
            // Shared ownership, because the field built below is called by the skin after this
            // loop has ended.
            auto edges = std::make_shared<std::vector<FaceEdge>>();
            if (!FaceEdgesOf(*s, edges.get()))
                continue;  // no face to continue: lofted freely
            // An end section has a neighbour on one side only and stands in for the other: with
            // four sections, k = 0 measures from 0 to 1 and k = 1 from 0 to 2.
            const size_t before = k > 0 ? k - 1 : k;
            const size_t after = k + 1 < n ? k + 1 : k;
            const gp_Pnt a = ToPnt(frames[before].centroid), b = ToPnt(frames[after].centroid);
            const double span = v[after] - v[before];
            const double distance = a.Distance(b);
            // Coinciding neighbours give no length or direction to scale by, so the section stays
            // free. The negated tests also catch values that are not numbers.
            if (!(span > 0.0) || !(distance > 1e-12))
                continue;
            // The tangent is a derivative by the section parameter, hence the division by the
            // span: coefficient 0.5, distance 10 and span 0.25 give a length of 20.
            const double length = Coefficient(s->coefficient) * distance / span;
            // The loft leaves the first section's faces and arrives at the last's; an inner
            // section is passed in the direction of the loft.
            double sign = 1.0;
            const gp_Vec along(a, b);
            const bool last = k + 1 == n;
            const bool inner = k > 0 && !last;
            // Out of the face points into the loft at the first section but back into it at the
            // last, so it is turned there to keep pointing towards rising parameters.
            if (last)
                sign = -1.0;
            fields[k] = [edges, length, sign, inner, along](const Pt3D& pole, double) {
                gp_Vec t = OutOfFaceNear(*edges, ToPnt(pole));
                double sg = sign;
                // Decided pole by pole, since the faces around an inner section may lie on either
                // side of it. A direction at right angles to the loft keeps its sign.
                if (inner && t.Dot(along) < 0.0)
                    sg = -1.0;
                return FromVec(t * (sg * length));
            };
        }
    });
    if (!ran)
        return KernelResult::Failure(KERR_NOT_DONE, "the faces' tangents cannot be found");

    // The closed flag is not handed on, as the repeated wire has already taken care of it. Corner
    // matching does not come from the loft's options but from a separate call.
    SkinCoreOptions core;
    core.arcLength = options.arcLength != 0;
    core.noTwist = options.noTwist != 0;
    core.align = options.align != 0;
    core.matchCorners = KernelSkinCornersMatched();
    core.simplify = options.simplify != 0;
    core.solid = options.solid != 0;
    // The fields evaluate kernel geometry inside the skin's guard: an exception there is the
    // skin's failure.
    return KernelSkinConstrained(wires, fields, core, out);
}
