// Rib and lip features at body level.
#include "kernel/ops/body_rib_lip.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepTools.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepOffsetAPI_MakeDraft.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Geom_Plane.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_local_ops.h"
#include "kernel/queries/body_relations.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_curve_eval.h"
#include "kernel/kernel_ids.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// How close two end points must be for the edges to chain.
constexpr double kChainTol = 1e-6;

// The curve's edges in path order, each with its sense: the wires' edges in wire order, or
// the free edges chained into one wire.
std::optional<TopoDS_Wire> SingleWire(const TopoDS_Shape& shape) {
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    // Edges are gathered from the whole shape, so it does not matter whether the curve body holds
    // wires or loose edges.
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
        edges->Append(e.Current());
    if (edges->IsEmpty())
        return std::nullopt;
    Handle(TopTools_HSequenceOfShape) wires;
    // The false flag chains edges whose ends lie within kChainTol of each other, without asking
    // that they share a vertex. Any count other than one wire means the curve is in separate
    // pieces, which has no single start and end.
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, kChainTol, Standard_False, wires);
    if (wires.IsNull() || wires->Length() != 1)
        return std::nullopt;
    return TopoDS::Wire(wires->Value(1));
}

// The nearest hit of the ray from p along the unit direction on the body's faces, within
// kCurveExtensionLength; none when it hits nothing (a hit at p itself counts: the end already
// lies on the body).
std::optional<gp_Pnt> NearestHit(IntCurvesFace_ShapeIntersector& hits, const gp_Pnt& p,
                                  const gp_Dir& d) {
    // The range starts slightly behind p so that a face passing through p is still found. The
    // direction has unit length, so WParameter is the distance from p and the smallest one is the
    // nearest hit.
    hits.Perform(gp_Lin(p, d), -Precision::Confusion(), kCurveExtensionLength);
    if (!hits.IsDone() || hits.NbPnt() < 1)
        return std::nullopt;
    int best = 1;
    for (int i = 2; i <= hits.NbPnt(); ++i)
        if (hits.WParameter(i) < hits.WParameter(best))
            best = i;
    return hits.Pnt(best);
}

}  // namespace

// Lengthens an open curve at both ends with straight segments along its end tangents until they
// meet the body. One end that hits is enough: the other then stays as it was. A closed curve, a
// curve in several pieces or a miss at both ends gives false and a null *out.
bool GEI_CurveFaceIntersections(const BodyData* curve, const BodyData* body, BodyData** out) {
    if (out == nullptr)
        return false;
    *out = nullptr;
    if (curve == nullptr || body == nullptr || body->Faces().IsEmpty())
        return false;
    BodyData* made = nullptr;
    KernelTry("GEI_CurveFaceIntersections", [&]() {
        const std::optional<TopoDS_Wire> wire = SingleWire(curve->Shape());
        if (!wire || BRep_Tool::IsClosed(*wire))
            return;
        std::vector<TopoDS_Edge> edges;
        // The edges are copied so that the new wire shares no topology with the curve body.
        for (BRepTools_WireExplorer w(*wire); w.More(); w.Next())
            edges.push_back(TopoDS::Edge(BRepBuilderAPI_Copy(w.Current()).Shape()));
        if (edges.empty())
            return;
        // The outward tangent at each end, honouring the edges' senses.
        auto endOf = [](const TopoDS_Edge& edge, bool first, gp_Pnt* p, gp_Vec* v) {
            BRepAdaptor_Curve c(edge);
            const bool reversed = edge.Orientation() == TopAbs_REVERSED;
            // The path runs against a reversed edge's parameter.
            const bool lowEnd = first != reversed;
            c.D1(lowEnd ? c.FirstParameter() : c.LastParameter(), *p, *v);
            if (reversed)
                v->Reverse();  // now along the path
            if (first)
                v->Reverse();  // outwards at the start is against the path
        };
        gp_Pnt p0, p1;
        gp_Vec v0, v1;
        endOf(edges.front(), true, &p0, &v0);
        endOf(edges.back(), false, &p1, &v1);
        // gp_Dir throws on a vector of zero length, so an end without a tangent stops the work
        // before the rays are built.
        if (v0.Magnitude() < gp::Resolution() || v1.Magnitude() < gp::Resolution())
            return;
        IntCurvesFace_ShapeIntersector hits;
        hits.Load(body->Shape(), Precision::Confusion());
        const std::optional<gp_Pnt> h0 = NearestHit(hits, p0, gp_Dir(v0));
        const std::optional<gp_Pnt> h1 = NearestHit(hits, p1, gp_Dir(v1));
        if (!h0 && !h1)
            return;
        BRepBuilderAPI_MakeWire joined;
        // An end already on the body gets no segment, since an edge between two coinciding points
        // cannot be built. The segments go in path order, start segment, curve, end segment,
        // because MakeWire needs each edge to touch the wire made so far.
        if (h0 && h0->Distance(p0) > kChainTol)
            joined.Add(BRepBuilderAPI_MakeEdge(*h0, p0).Edge());
        for (const TopoDS_Edge& e : edges)
            joined.Add(e);
        if (h1 && h1->Distance(p1) > kChainTol)
            joined.Add(BRepBuilderAPI_MakeEdge(p1, *h1).Edge());
        if (joined.IsDone())
            made = NewBodyData(joined.Wire());
    });
    *out = made;
    return made != nullptr;
}

// ---- rib ----------------------------------------------------------------------------------

namespace {

gp_Vec VecOf(const Pt3D& p) { return gp_Vec(p.x, p.y, p.z); }
Pt3D PtOf(const gp_Vec& v) { return Pt3D(v.X(), v.Y(), v.Z()); }

// Frees the bodies on every path out of a step.
struct OwnedBodies {
    std::vector<BodyData*> bodies;
    ~OwnedBodies() {
        for (BodyData* b : bodies)
            GEI_DeleteAcisEntity(b);
    }
    // The slot is set to null rather than erased, so the indices of the other bodies stay valid
    // and the destructor does not free the released one.
    BodyData* Release(size_t i) {
        BodyData* b = bodies[i];
        bodies[i] = nullptr;
        return b;
    }
};

struct OwnedBody {
    BodyData* body = nullptr;
    OwnedBody() = default;
    explicit OwnedBody(BodyData* b) : body(b) {}
    // Copying is disabled because two holders of one pointer would both free it.
    OwnedBody(const OwnedBody&) = delete;
    OwnedBody& operator=(const OwnedBody&) = delete;
    ~OwnedBody() { GEI_DeleteAcisEntity(body); }
    BodyData* Release() {
        BodyData* b = body;
        body = nullptr;
        return b;
    }
    void Reset(BodyData* b) {
        GEI_DeleteAcisEntity(body);
        body = b;
    }
};

constexpr double kRibInPlaneTol = 0.00001;

// Works out the vector a rib profile is swept by: the direction times kRibSweepScale, so the
// length of the direction counts as well. When that vector lies in the wire's own plane, the swept
// sheet would stay in that plane, so the vector is tilted slightly sideways and out of the plane.
bool RibVector(const TopoDS_Shape& wire, const Pt3D& direction, gp_Vec* out) {
    const gp_Vec u = kRibSweepScale * VecOf(direction);
    gp_Vec v = u;
    BRepBuilderAPI_FindPlane find(wire, kChainTol);
    if (find.Found()) {
        const gp_Vec n(find.Plane()->Axis().Direction());
        // The dot product is the out-of-plane part of the scaled vector, a length and not an
        // angle, so scaling the direction also changes what passes as in-plane. The length test
        // keeps a zero vector, whose dot product is 0 too, out of the branch.
        if (std::abs(n.Dot(u)) < kRibInPlaneTol && u.Magnitude() > gp::Resolution()) {
            // Example: u = (10, 0, 0) and n = (0, 0, 1) give m = 0.001. The side is n x u = +y, so
            // v becomes (10, 0.1, 0.001): a hundredth of the length sideways and a ten-thousandth
            // out of the plane.
            const double m = u.Magnitude() / 10000.0;
            v += m * n;
            const gp_Vec side = n.Crossed(u);
            if (side.Magnitude() > gp::Resolution())
                v += 100.0 * m * side.Normalized();
        }
    }
    *out = v;
    return true;
}

// The direction of a wire whose edges all lie on one line; none for any other wire.
std::optional<gp_Dir> StraightDirection(const TopoDS_Wire& wire) {
    std::optional<gp_Lin> line;
    for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(e.Current()));
        if (c.GetType() != GeomAbs_Line)
            return std::nullopt;
        const gp_Lin l = c.Line();
        if (!line)
            line = l;
        else if (!line->Direction().IsParallel(l.Direction(), 1e-9) ||
                 line->Distance(l.Location()) > kChainTol)
            return std::nullopt;
    }
    if (!line)
        return std::nullopt;
    return line->Direction();
}

}  // namespace

bool KernelRibSweepVector(const BodyData* wire, const Pt3D& direction, Pt3D* v) {
    if (wire == nullptr || v == nullptr || wire->Edges().IsEmpty())
        return false;
    gp_Vec out;
    if (!KernelTry("KernelRibSweepVector", [&]() { RibVector(wire->Shape(), direction, &out); }))
        return false;
    *v = PtOf(out);
    return true;
}

// Pools the edges of all profiles, chains them into wires and sweeps each wire into a sheet of its
// own, so one profile may give several sheets and two touching profiles may give one. Null
// profiles are passed over and edges beyond kRibMaxEdges are not taken. The sheets are appended
// for the caller to own, and only when every wire succeeded.
KernelResult KernelRibSheets(const std::vector<const BodyData*>& profiles, const Pt3D& direction,
                             double draftRadians, std::vector<BodyData*>& sheets) {
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    for (const BodyData* p : profiles) {
        if (p == nullptr)
            continue;
        for (TopExp_Explorer e(p->Shape(), TopAbs_EDGE); e.More() && edges->Length() < kRibMaxEdges;
             e.Next())
            edges->Append(e.Current());
    }
    if (edges->IsEmpty())
        return KernelResult::Failure(KERR_NOT_FOUND, "no profile edges");
    // A zero direction has to be refused before the sweep: the prism would have no length and
    // gp_Dir in the draft branch would throw.
    if (VecOf(direction).Magnitude() < gp::Resolution())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no rib direction");
    OwnedBodies made;
    const KernelResult r = KernelGuard("KernelRibSheets", KERR_MAKE_SHAPE, [&]() {
        Handle(TopTools_HSequenceOfShape) wires;
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, kChainTol, Standard_False, wires);
        if (wires.IsNull() || wires->IsEmpty())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "profile edges do not chain");
        for (int i = 1; i <= wires->Length(); ++i) {
            const TopoDS_Wire wire = TopoDS::Wire(wires->Value(i));
            gp_Vec v;
            RibVector(wire, direction, &v);
            TopoDS_Shape sheet;
            // The three ways differ only in how the draft is applied: none, a leaned straight
            // sweep, or a drafted sweep from the wire's plane. Angles below 1e-12 count as no
            // draft.
            if (std::abs(draftRadians) < 1e-12) {
                BRepPrimAPI_MakePrism prism(wire, v, Standard_True);
                if (!prism.IsDone())
                    return KernelResult::Failure(KERR_MAKE_SHAPE, "rib sweep");
                sheet = prism.Shape();
            } else if (const std::optional<gp_Dir> along = StraightDirection(wire)) {
                // A straight profile has no plane to draft in: its sheet leans by the angle
                // about the line, as the drafted sheet of a flat open profile does.
                const gp_Vec leaned = v.Rotated(gp_Ax1(gp::Origin(), *along), draftRadians);
                BRepPrimAPI_MakePrism prism(wire, leaned, Standard_True);
                if (!prism.IsDone())
                    return KernelResult::Failure(KERR_MAKE_SHAPE, "rib sweep");
                sheet = prism.Shape();
            } else {
                BRepOffsetAPI_MakeDraft draft(wire, gp_Dir(v), draftRadians);
                // The draft takes its direction and its length separately, so the length of v is
                // passed here to reach as far as the prisms do.
                draft.Perform(v.Magnitude());
                if (!draft.IsDone())
                    return KernelResult::Failure(KERR_MAKE_SHAPE, "rib draft sweep");
                sheet = draft.Shape();
            }
            BodyData* body = NewBodyData(sheet);
            if (body == nullptr)
                return KernelResult::Failure(KERR_OUT_OF_MEMORY);
            made.bodies.push_back(body);
        }
        return KernelResult::Success();
    });
    if (!r.ok())
        return r;
    // Ownership moves to the caller only now. On the failure return above, made still holds the
    // finished sheets and frees them.
    for (size_t i = 0; i < made.bodies.size(); ++i)
        sheets.push_back(made.Release(i));
    return r;
}

// Keeps the lumps of the body that the curves' edges touch and joins them into one body. With a
// single lump, or when no curve touches any, the answer is a copy of the whole body. False means
// that a copy or the separation failed. A failed union does not end the call: it is reported
// through unionResult and the remaining lumps are still tried.
bool GEI_SeparateByCurves(const BodyData* body, const std::vector<const BodyData*>& curves,
                          BodyData** out, KernelResult* unionResult) {
    if (out == nullptr)
        return false;
    *out = nullptr;
    if (unionResult)
        *unionResult = KernelResult::Success();
    OwnedBody whole;
    if (body == nullptr || !KernelCopyBody(body, &whole.body).ok())
        return false;
    OwnedBodies pieces;
    if (!KernelSeparateLumps(body, pieces.bodies).ok())
        return false;
    if (pieces.bodies.size() <= 1) {
        *out = whole.Release();
        return true;
    }
    std::vector<size_t> chosen;
    for (const BodyData* curve : curves) {
        if (curve == nullptr)
            continue;
        for (int32_t e = 1; e <= curve->Edges().Extent(); ++e) {
            // Edge indices start at 1. The const_cast is there only because KernelRef holds a
            // non-const body pointer.
            const KernelRef edge{const_cast<BodyData*>(curve), KernelKind::Edge, e};
            for (size_t i = 0; i < pieces.bodies.size(); ++i) {
                // Each lump is chosen once, however many edges touch it. Otherwise it would later
                // be united with itself or joined twice.
                if (std::find(chosen.begin(), chosen.end(), i) != chosen.end())
                    continue;
                if (GEI_EdgeInEntity(edge, KernelRef::Of(pieces.bodies[i]), kEdgeInOn))
                    chosen.push_back(i);
            }
        }
    }
    if (chosen.empty()) {
        *out = whole.Release();
        return true;
    }
    // The lump found first takes in the others in place and is the one handed out. The rest stay
    // in pieces and are freed with it.
    BodyData* first = pieces.bodies[chosen.front()];
    for (size_t k = 1; k < chosen.size(); ++k) {
        const KernelResult r = KernelBooleanInto(0, first, pieces.bodies[chosen[k]], 0.0);
        if (!r.ok() && unionResult)
            *unionResult = KernelForgetBlame(r, {first, pieces.bodies[chosen[k]]});
    }
    *out = pieces.Release(chosen.front());
    return true;
}

bool KernelRibThicknessUsable(const KernelRibParams& p) {
    switch (p.style) {
    case 1:
    // The finite test is needed besides the zero test because NaN != 0.0 is true. Style 2 needs
    // only one of its two thicknesses to differ from zero, and styles other than 1 to 3 use none.
    case 3: return std::isfinite(p.thickness) && p.thickness != 0.0;
    case 2:
        return std::isfinite(p.thickness) && std::isfinite(p.second) &&
               (p.thickness != 0.0 || p.second != 0.0);
    default: return true;
    }
}

namespace {

// The sheet thickened as the rib's style asks; the sheet itself for other styles.
KernelResult ThickenRibSheet(const BodyData* sheet, const KernelRibParams& p, BodyData** out) {
    const KernelLopOptions options;
    switch (p.style) {
    case 1:
        return KernelSheetThicken(sheet, p.flip ? -p.thickness : p.thickness, false, options,
                                  out);
    case 3: return KernelSheetThicken(sheet, p.thickness, true, options, out);
    case 2: {
        // Style 2 builds one slab on each side of the sheet and unites them where they meet on it.
        // With thickness 3 and second 1 the slabs are +3 and -1, 4 in all; flip makes them +1 and
        // -3. The second value is negated because the sign picks the side.
        const double first = p.flip ? p.second : p.thickness;
        const double second = p.flip ? p.thickness : p.second;
        OwnedBody a, b;
        KernelResult r = KernelSheetThicken(sheet, first, false, options, &a.body);
        if (!r.ok())
            return r;
        r = KernelSheetThicken(sheet, -second, false, options, &b.body);
        if (!r.ok())
            return r;
        r = KernelBooleanInto(0, a.body, b.body, 0.0);
        if (!r.ok())
            return KernelForgetBlame(r, {a.body, b.body});
        *out = a.Release();
        return r;
    }
    default: return KernelCopyBody(sheet, out);
    }
}

}  // namespace

// Builds the rib on a copy of the base, one sheet at a time: thicken the sheet, cut away what lies
// inside the present result, keep the pieces that touch the profiles, and unite them with the
// result. The base is never changed, and *out is set only after the last sheet, so a failure
// midway hands out nothing.
KernelResult KernelRibFeature(const BodyData* base, const std::vector<const BodyData*>& profiles,
                              const KernelRibParams& params, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (base == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    if (!KernelRibThicknessUsable(params))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "rib thickness");
    OwnedBodies sheets;
    // Degrees to radians: a draft of 3 becomes about 0.0524.
    const double draft = params.draftDegrees * 0.017453292519943295;
    KernelResult r = KernelRibSheets(profiles, params.direction, draft, sheets.bodies);
    if (!r.ok())
        return r;
    OwnedBody result;
    r = KernelCopyBody(base, &result.body);
    if (!r.ok())
        return r;
    // The base while result is still the plain copy of it (before the first rib joins).
    const BodyData* copied = base;
    for (BodyData* sheet : sheets.bodies) {
        OwnedBody thick;
        r = ThickenRibSheet(sheet, params, &thick.body);
        if (!r.ok())
            return r;
        OwnedBody clip;
        // The copy is taken anew for each sheet, so a later rib is also cut by the ribs already
        // joined and not just by the base.
        r = KernelCopyBody(result.body, &clip.body);
        if (!r.ok())
            return r;
        r = KernelBooleanInto(1, thick.body, clip.body, 0.0);
        if (!r.ok())
            return KernelForgetBlame(r, {thick.body}, clip.body, copied);
        // After the cut the slab may be in several lumps, such as one beyond a far wall. Only
        // those touching the profile curves belong to the rib.
        OwnedBody piece;
        KernelResult unionResult;
        if (!GEI_SeparateByCurves(thick.body, profiles, &piece.body, &unionResult))
            return KernelResult::Failure(KERR_COPY, "rib pieces");
        r = KernelBooleanInto(0, result.body, piece.body, 0.0);
        // The bodies named here are freed when the function returns, so the failure must not go on
        // referring to them. While copied is set, the base can stand in for its copy; once a rib
        // has joined, the two differ and copied is null.
        if (!r.ok())
            return KernelForgetBlame(r, {piece.body}, result.body, copied);
        copied = nullptr;
    }
    *out = result.Release();
    return KernelResult::Success();
}

// ---- lip ----------------------------------------------------------------------------------

namespace {

// The unit tangent of the edge at its vertex, pointing into the edge; none when the vertex is
// not one of its ends or the tangent vanishes.
std::optional<gp_Vec> TangentInto(const TopoDS_Edge& edge, const TopoDS_Vertex& vertex) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(edge, first, last, Standard_False);  // in parameter order
    BRepAdaptor_Curve c(edge);
    double t;
    bool atFirst;
    // The curve adaptor ignores the edge's orientation, so the vertices are matched in parameter
    // order too. At the last parameter the derivative leaves the edge and is negated to point into
    // it.
    if (vertex.IsSame(first)) {
        t = c.FirstParameter();
        atFirst = true;
    } else if (vertex.IsSame(last)) {
        t = c.LastParameter();
        atFirst = false;
    } else {
        return std::nullopt;
    }
    gp_Pnt p;
    gp_Vec d;
    c.D1(t, p, d);
    if (d.Magnitude() < gp::Resolution())
        return std::nullopt;
    d.Normalize();
    return atFirst ? d : -d;
}

// The other end of the edge.
TopoDS_Vertex OtherEnd(const TopoDS_Edge& edge, const TopoDS_Vertex& vertex) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(edge, first, last, Standard_False);
    return vertex.IsSame(first) ? last : first;
}

// The edges continuing the chain beyond the vertex, leaving from `from`, nearest first.
std::vector<TopoDS_Edge> WalkSmooth(const TopTools_IndexedDataMapOfShapeListOfShape& map,
                                    TopoDS_Edge from, TopoDS_Vertex at,
                                    TopTools_MapOfShape& seen) {
    std::vector<TopoDS_Edge> chain;
    // The walk ends at a free vertex, at a corner, or when every smooth neighbour has been taken.
    // Each edge is entered in seen as it is added, so a closed loop cannot be walked for ever.
    while (!at.IsNull() && map.Contains(at)) {
        const std::optional<gp_Vec> out = TangentInto(from, at);
        if (!out)
            break;
        TopoDS_Edge next;
        for (TopTools_ListIteratorOfListOfShape it(map.FindFromKey(at)); it.More(); it.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(it.Value());
            if (seen.Contains(e) || BRep_Tool::Degenerated(e))
                continue;
            const std::optional<gp_Vec> in = TangentInto(e, at);
            // Both tangents point away from the vertex into their edges, so a smooth continuation
            // has them opposite. If the walk arrives along +x, out is -x; an edge going on along
            // +x then compares at angle 0, while one turning back compares at pi. The first edge
            // within kSmoothChainAngle is taken, not the smoothest.
            if (in && in->Angle(-*out) < kSmoothChainAngle) {
                next = e;
                break;
            }
        }
        if (next.IsNull())
            break;
        seen.Add(next);
        chain.push_back(next);
        at = OtherEnd(next, at);
        from = next;
    }
    return chain;
}

// The edges joined in order into one wire (copies of the edges); chained by ends when they do
// not join in the order given. None when they do not make one wire.
std::optional<TopoDS_Wire> JoinPath(const std::vector<TopoDS_Edge>& edges) {
    BRepBuilderAPI_MakeWire make;
    for (const TopoDS_Edge& e : edges) {
        make.Add(TopoDS::Edge(BRepBuilderAPI_Copy(e).Shape()));
        if (!make.IsDone())
            break;
    }
    // MakeWire is tried first because it keeps the given order. It fails as soon as an edge does
    // not touch the wire so far, and the edges are then chained by their ends in whatever order
    // fits.
    if (make.IsDone())
        return make.Wire();
    Handle(TopTools_HSequenceOfShape) loose = new TopTools_HSequenceOfShape;
    for (const TopoDS_Edge& e : edges)
        loose->Append(BRepBuilderAPI_Copy(e).Shape());
    Handle(TopTools_HSequenceOfShape) wires;
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(loose, kChainTol, Standard_False, wires);
    if (wires.IsNull() || wires->Length() != 1)
        return std::nullopt;
    return TopoDS::Wire(wires->Value(1));
}

}  // namespace

// Returns the run of tangent-continuous edges through the given edge, in order along that edge's
// sense. A null reference or one that is not an edge gives an empty list, and an edge with no
// smooth neighbour gives itself alone.
std::vector<KernelRef> KernelSmoothEdgeChain(const KernelRef& edgeRef) {
    std::vector<KernelRef> out;
    if (edgeRef.IsNull() || edgeRef.kind != KernelKind::Edge)
        return out;
    const TopoDS_Shape shape = edgeRef.body->Resolve(edgeRef);
    if (shape.IsNull())
        return out;
    KernelTry("KernelSmoothEdgeChain", [&]() {
        const TopoDS_Edge start = TopoDS::Edge(shape);
        TopTools_IndexedDataMapOfShapeListOfShape map;
        TopExp::MapShapesAndUniqueAncestors(edgeRef.body->Shape(), TopAbs_VERTEX, TopAbs_EDGE,
                                            map);
        TopTools_MapOfShape seen;
        seen.Add(start);
        TopoDS_Vertex first, last;
        TopExp::Vertices(start, first, last, Standard_True);  // along the edge's sense
        // Both walks share seen, so on a smooth closed loop the walk ahead takes all the other
        // edges and the one behind finds none, and no edge is listed twice.
        const std::vector<TopoDS_Edge> ahead = WalkSmooth(map, start, last, seen);
        const std::vector<TopoDS_Edge> behind = WalkSmooth(map, start, first, seen);
        // The walk behind lists edges from the start edge outwards, so it is read backwards:
        // behind b1, b2 and ahead a1 give b2, b1, edge, a1.
        for (auto it = behind.rbegin(); it != behind.rend(); ++it)
            out.push_back(edgeRef.body->RefOfShape(*it));
        out.push_back(edgeRef);
        for (const TopoDS_Edge& e : ahead)
            out.push_back(edgeRef.body->RefOfShape(e));
    });
    return out;
}

// Gathers the edges of the lip path and joins copies of them into a wire body. In face mode they
// are the outer boundary of the face named by the first id, holes left out; otherwise they are the
// edges named by the ids, each widened to its smooth chain when asked. Ids that find nothing are
// skipped, and it is an error only when no edge is left.
KernelResult KernelLipPathWire(BodyData* base, const KernelLipParams& params, BodyData** path) {
    if (path == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *path = nullptr;
    if (base == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    std::vector<TopoDS_Edge> edges;
    if (params.faceMode) {
        const KernelRef face =
            params.ids.empty() ? KernelRef{} : GEI_FindFace(base, params.ids.front(), 0);
        if (!face.IsNull()) {
            const KernelResult walked = KernelGuard("KernelLipPathWire", KERR_MAKE_SHAPE, [&]() {
                const TopoDS_Face f = TopoDS::Face(base->Resolve(face));
                const TopoDS_Wire outer = BRepTools::OuterWire(f);
                for (BRepTools_WireExplorer w(outer, f); w.More(); w.Next())
                    edges.push_back(w.Current());
                return KernelResult::Success();
            });
            if (!walked.ok())
                return walked;
        }
    } else {
        TopTools_MapOfShape taken;
        for (int32_t id : params.ids) {
            const KernelRef edge = GEI_FindEdge(base, id, 0);
            if (edge.IsNull())
                continue;
            const std::vector<KernelRef> chain =
                params.smooth ? KernelSmoothEdgeChain(edge) : std::vector<KernelRef>{edge};
            for (const KernelRef& e : chain) {
                const TopoDS_Shape s = base->Resolve(e);
                // Two ids on the same smooth chain each give the whole chain. The map lets every
                // edge in once, since a repeated edge would spoil the wire.
                if (!s.IsNull() && taken.Add(s))
                    edges.push_back(TopoDS::Edge(s));
            }
        }
    }
    if (edges.empty())
        return KernelResult::Failure(KERR_NOT_FOUND, "no path edges");
    return KernelGuard("KernelLipPathWire", KERR_MAKE_SHAPE, [&]() {
        const std::optional<TopoDS_Wire> wire = JoinPath(edges);
        if (!wire)
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the path edges do not join");
        *path = NewBodyData(*wire);
        return *path ? KernelResult::Success() : KernelResult::Failure(KERR_OUT_OF_MEMORY);
    });
}

namespace {

// The unit normal of the sheet's first face at the middle of its parameter box.
std::optional<gp_Vec> SheetNormal(const BodyData* sheet) {
    TopExp_Explorer f(sheet->Shape(), TopAbs_FACE);
    if (!f.More())
        return std::nullopt;
    const TopoDS_Face& face = TopoDS::Face(f.Current());
    BRepAdaptor_Surface s(face);
    gp_Pnt p;
    gp_Vec du, dv;
    // On a flat profile the normal is the same everywhere, so it does not matter if the middle of
    // the box falls in a hole. The surface ignores the face's orientation, which is why a reversed
    // face has its normal turned below.
    s.D1(0.5 * (s.FirstUParameter() + s.LastUParameter()),
         0.5 * (s.FirstVParameter() + s.LastVParameter()), p, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (n.Magnitude() < gp::Resolution())
        return std::nullopt;
    n.Normalize();
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    return n;
}

}  // namespace

// Moves a copy of the profile to the start of the path: the reference point goes to start and the
// profile's normal is lined up with the path direction. Both frames are built from their normals
// alone, so the turn about the path follows from MakeFrameFromNormal and not from the shape of the
// profile.
KernelResult KernelPlaceProfileAtPathStart(const BodyData* profile, const Pt3D& xAxis,
                                           const Pt3D& start, const Pt3D& startDirection,
                                           const Pt3D& reference, BodyData** placed) {
    if (placed == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *placed = nullptr;
    if (profile == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    std::optional<gp_Vec> n;
    KernelTry("KernelPlaceProfileAtPathStart", [&]() { n = SheetNormal(profile); });
    const gp_Vec d = VecOf(startDirection);
    if (!n || d.Magnitude() < gp::Resolution())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "profile normal or path direction");
    // The sheet may face either way, so xAxis settles the side: a normal (0, 0, -1) with xAxis (0,
    // 0, 1) has the dot product -1 and is turned round.
    if (n->Dot(VecOf(xAxis)) < 0)
        n->Reverse();
    Pt3D frameA[3], frameB[3];
    frameA[2] = PtOf(*n);
    MakeFrameFromNormal(frameA[2], &frameA[0], &frameA[1]);
    frameB[2] = PtOf(d.Normalized());
    MakeFrameFromNormal(frameB[2], &frameB[0], &frameB[1]);
    Matrix3D m;
    MakeFrameAlignTransform(&reference, frameA, &start, frameB, &m);
    OwnedBody copy;
    KernelResult r = KernelCopyBody(profile, &copy.body);
    if (!r.ok())
        return r;
    r = KernelApplyMatrix(copy.body, m);
    if (!r.ok())
        return r;
    *placed = copy.Release();
    return r;
}

KernelResult KernelSweepProfileAlongPath(const BodyData* profile, const BodyData* path,
                                         BodyData** swept) {
    if (swept == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *swept = nullptr;
    if (profile == nullptr || path == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelSweepProfileAlongPath", KERR_MAKE_SHAPE, [&]() {
        TopExp_Explorer f(profile->Shape(), TopAbs_FACE);
        if (!f.More())
            return KernelResult::Failure(KERR_NO_FACES, "profile");
        // Only the outer outline is swept, so holes in the profile do not reach the solid.
        const TopoDS_Wire outline = BRepTools::OuterWire(TopoDS::Face(f.Current()));
        const std::optional<TopoDS_Wire> spine = SingleWire(path->Shape());
        if (outline.IsNull() || !spine)
            return KernelResult::Failure(KERR_MAKE_SHAPE, "profile outline or path");
        BRepOffsetAPI_MakePipeShell pipe(*spine);
        pipe.SetMode(Standard_False);  // corrected Frenet
        // The outline is swept from where it lies, without being moved to the spine, so the
        // profile must already have been placed at the path start.
        pipe.Add(outline);
        pipe.Build();
        // MakeSolid has to follow Build: it closes the swept shell at its ends, and fails when the
        // shell cannot be closed.
        if (!pipe.IsDone() || !pipe.MakeSolid())
            return KernelResult::Failure(KERR_NOT_DONE, "lip sweep");
        *swept = NewBodyData(pipe.Shape());
        return *swept ? KernelResult::Success() : KernelResult::Failure(KERR_OUT_OF_MEMORY);
    });
}

// Runs the lip in the order its steps depend on: the path from the edges, its start and direction,
// the profile placed there, the sweep, and last the union or subtraction.
KernelResult KernelLipFeature(BodyData* base, const BodyData* profile,
                              const KernelLipParams& params, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (base == nullptr || profile == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    OwnedBody result;
    KernelResult r = KernelCopyBody(base, &result.body);
    if (!r.ok())
        return r;
    OwnedBody path;
    // The ids are looked up on the copy. The path is made of copied edges, so it does not depend
    // on the edges of result when the boolean changes that body.
    r = KernelLipPathWire(result.body, params, &path.body);
    if (!r.ok())
        return r;
    Pt3D start, direction;
    if (!GEI_GetWireEnds(path.body, nullptr, &start, &direction))
        return KernelResult::Failure(KERR_NOT_FOUND, "path start");
    OwnedBody placed;
    r = KernelPlaceProfileAtPathStart(profile, params.xAxis, start, direction, params.reference,
                                      &placed.body);
    if (!r.ok())
        return r;
    OwnedBody swept;
    r = KernelSweepProfileAlongPath(placed.body, path.body, &swept.body);
    if (!r.ok())
        return r;
    r = KernelBooleanInto(params.add ? 0 : 1, result.body, swept.body, 0.0);
    if (!r.ok())
        return KernelForgetBlame(r, {swept.body}, result.body, base);
    *out = result.Release();
    return r;
}
