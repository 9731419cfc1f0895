// Covering closed curves and wires with planar faces (holes included), plane disks and body
// copies between entities.
#include "kernel/ops/body_cover.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/curves/kernel_wires.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Turns closed curves into planar faces and tells how edges lie against faces, bodies and other
// entities. Covering runs in two steps: loose edges are joined into wires, then each closed wire
// becomes a face of its own and nesting decides which wires are outer boundaries and which are
// holes. The relation functions sample points along an edge, classify each point and condense the
// counts into small codes. The outline test in turn condenses those codes edge by edge. Results
// leave through out parameters, and the steps that can raise kernel failures run inside
// KernelGuard or KernelTry.
double AreaOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

// A point of the wire (the middle of its first edge with a curve).
gp_Pnt PointOnWire(const TopoDS_Wire& wire) {
    // Returns in its first pass, so only the first edge is evaluated; the middle is taken in
    // parameter, not in length.
    for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) {
        BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
        return curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
    }
    // Reached only by a wire without edges, which yields the origin.
    return gp_Pnt();
}

// Points sampled along an edge for its relation to a face, and how far from the face's surface
// a sample may lie and still be on it.
constexpr int kRelationSamples = 9;
// Also the tolerance against edges, vertices, solids and sheets in the sample tests below, so
// these tests agree on what counts as touching.
constexpr double kOnSurfaceTol = 1e-4;
constexpr double kClassifyTol = 1e-6;

// One boundary during KernelCoverWires. parent is an index into the sorted vector, so it has a
// meaning only after the sort and while the order stays as it is.
struct Loop {
    TopoDS_Wire wire;
    TopoDS_Face face;  // the wire alone, covered
    double area = 0.0;
    int parent = -1;   // the outer loop this one is a hole of
    // The number of loops around this one: 0 is an outermost boundary, odd a hole, and even above
    // 0 an island inside a hole, which gets a face of its own.
    int depth = 0;
};

}  // namespace

// ---- body-level cores ---------------------------------------------------------------------

KernelResult KernelUniteWires(const std::vector<const BodyData*>& wires, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (wires.empty())
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelUniteWires", KERR_MAKE_SHAPE, [&]() {
        Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
        for (const BodyData* w : wires) {
            // Null entries are passed over; only when no edge at all remains does the call fail
            // with KERR_NO_BODY.
            if (w == nullptr)
                continue;
            for (int32_t i = 1; i <= w->Edges().Extent(); ++i)
                edges->Append(w->Edges()(i));
        }
        if (edges->IsEmpty())
            return KernelResult::Failure(KERR_NO_BODY);
        Handle(TopTools_HSequenceOfShape) joined;
        // With the shared flag false, edges join where their ends lie within 1e-6 of each other,
        // even if they have no common vertex. Curves from different bodies never share vertices,
        // so a test for shared ones would leave them apart.
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, 1e-6, Standard_False, joined);
        if (joined.IsNull() || joined->IsEmpty())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the curves make no wire");
        // A single wire stays a bare wire; the compound is built only for several, which is the
        // shape the header promises.
        TopoDS_Shape shape = joined->Value(1);
        if (joined->Length() > 1) {
            BRep_Builder builder;
            TopoDS_Compound all;
            builder.MakeCompound(all);
            for (int32_t i = 1; i <= joined->Length(); ++i)
                builder.Add(all, joined->Value(i));
            shape = all;
        }
        BodyData* body = NewBodyData(shape);
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        std::vector<const BodyData*> inputs(wires.begin(), wires.end());
        PropagateIds(inputs, nullptr, *body);
        *out = body;
        return KernelResult::Success();
    });
}

// Works in three passes: a face for each loop, the nesting of the loops, then the final faces.
// Example: concentric squares with sides 10, 6 and 2 have areas 100, 36 and 4 and get depths 0, 1
// and 2. The result is two faces, the first of area 100 - 36 = 64 and the second of area 4.
KernelResult KernelCoverWires(const BodyData* wires, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (wires == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelCoverWires", KERR_MAKE_SHAPE, [&]() {
        std::vector<Loop> loops;
        for (TopExp_Explorer w(wires->Shape(), TopAbs_WIRE); w.More(); w.Next()) {
            Loop loop;
            loop.wire = TopoDS::Wire(w.Current());
            // One open wire fails the whole call, so no sheet with only some of the boundaries is
            // ever returned.
            if (!BRep_Tool::IsClosed(loop.wire))
                return KernelResult::Failure(KERR_MAKE_SHAPE, "a boundary is not closed");
            // The second argument accepts planes only: a closed loop that is not flat fails here
            // instead of getting some other surface.
            BRepBuilderAPI_MakeFace make(loop.wire, Standard_True);
            if (!make.IsDone())
                return KernelResult::Failure(KERR_MAKE_SHAPE, "a boundary is not closed and planar");
            loop.face = make.Face();
            loop.area = std::fabs(AreaOf(loop.face));
            loops.push_back(loop);
        }
        if (loops.empty())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "no boundary to cover");
        // Largest first: a loop can only lie inside a larger one.
        std::stable_sort(loops.begin(), loops.end(),
                         [](const Loop& a, const Loop& b) { return a.area > b.area; });
        // A loop is compared only with those before it in the order. Their depths are already
        // final, so one pass is enough.
        for (size_t i = 0; i < loops.size(); ++i) {
            // One point stands for the whole loop, which holds as long as the loops do not cross
            // each other.
            const gp_Pnt p = PointOnWire(loops[i].wire);
            for (size_t j = 0; j < i; ++j) {
                // Each loops[j].face is filled without holes, so a point in an island counts as
                // inside every loop around it. A point on the boundary is not TopAbs_IN and makes
                // no nesting.
                BRepClass_FaceClassifier classify(loops[j].face, p, 1e-7);
                if (classify.State() != TopAbs_IN)
                    continue;
                // The innermost container is the last larger loop containing it.
                if (loops[j].depth + 1 > loops[i].depth) {
                    // Depth and parent change together. For the innermost of three nested loops, j
                    // = 0 gives depth 1 and parent 0, then j = 1 gives depth 2 and parent 1.
                    loops[i].depth = loops[j].depth + 1;
                    loops[i].parent = static_cast<int>(j);
                }
            }
        }
        BRep_Builder builder;
        std::vector<TopoDS_Face> made;
        for (size_t i = 0; i < loops.size(); ++i) {
            // Loops of odd depth are holes; they get no face here and are added to the face of
            // their parent below.
            if (loops[i].depth % 2 != 0)
                continue;
            // The empty copy keeps the surface but has no wires, so holes can be added without
            // altering the face stored in the loop. Its own wire has to be put back first.
            TopoDS_Face face = TopoDS::Face(loops[i].face.EmptyCopied());
            for (TopExp_Explorer w(loops[i].face, TopAbs_WIRE); w.More(); w.Next())
                builder.Add(face, w.Current());
            bool holes = false;
            // Only direct children are holes of this face. A loop two levels down has the hole as
            // its parent and is covered separately.
            for (size_t k = 0; k < loops.size(); ++k)
                if (loops[k].parent == static_cast<int>(i) && loops[k].depth % 2 != 0) {
                    builder.Add(face, loops[k].wire);
                    holes = true;
                }
            if (holes) {
                // Holes run against the outer boundary.
                ShapeFix_Face fix(face);
                fix.FixOrientation();
                face = fix.Face();
            }
            made.push_back(face);
        }
        if (made.empty())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "no boundary to cover");
        // The wires go along as the source of the edge ids.
        BodyData* body = NewSheetBody(made, wires);
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = body;
        return KernelResult::Success();
    });
}

double KernelSheetArea(const BodyData* body) {
    if (body == nullptr)
        return -1.0;
    // Stays -1 if the kernel throws. A computed area is made non-negative by fabs, so the two
    // cannot be confused.
    double area = -1.0;
    KernelTry("KernelSheetArea", [&]() { area = std::fabs(AreaOf(body->Shape())); });
    return area;
}

KernelResult KernelMakePlanarDisk(const Pt3D& centre, const Pt3D& normal, double radius,
                                  BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    // The negated comparison also turns away a NaN radius. A normal of length zero has no
    // direction to build the circle's axis from.
    if (!(radius > 0.0) || !KernelUsableSize(radius) || !KernelUsablePlacement(centre, radius) ||
        !KernelUsablePoint(normal) || normal.Length() == 0.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "disk");
    return KernelGuard("KernelMakePlanarDisk", KERR_MAKE_SHAPE, [&]() {
        // Only the main axis is given, so the library chooses where on the circle the edge starts
        // and ends.
        const gp_Circ circle(gp_Ax2(ToPnt(centre), ToDir(normal)), radius);
        BRepBuilderAPI_MakeEdge edge(circle);
        BRepBuilderAPI_MakeWire wire(edge.Edge());
        BRepBuilderAPI_MakeFace face(wire.Wire(), Standard_True);
        if (!face.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "disk");
        BRep_Builder builder;
        // The face is wrapped in a shell to make a sheet. The disk has no source body, so no ids
        // are carried into it.
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        builder.Add(shell, face.Face());
        BodyData* body = NewBodyData(shell);
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = body;
        return KernelResult::Success();
    });
}

// ---- covers of edges and relations of edges to faces ------------------------------------------

bool GEI_CoverPlanarEdges(const std::vector<KernelRef>& edges, BodyData** sheet) {
    // *sheet is written only on the last step, so every failure leaves the caller's value as it
    // was.
    if (sheet == nullptr || edges.empty())
        return false;
    BodyData* wires = nullptr;
    const KernelResult joined = KernelGuard("GEI_CoverPlanarEdges", KERR_MAKE_SHAPE, [&]() {
        Handle(TopTools_HSequenceOfShape) list = new TopTools_HSequenceOfShape;
        std::vector<const BodyData*> owners;
        for (const KernelRef& ref : edges) {
            // References that are null, of another kind or no longer resolve are skipped, not
            // reported; the remaining edges must then close by themselves.
            if (ref.IsNull() || ref.kind != KernelKind::Edge)
                continue;
            const TopoDS_Shape e = ref.body->Resolve(ref);
            if (e.IsNull())
                continue;
            list->Append(e);
            // Kept in step with the list, so a body that owns several of the edges appears several
            // times.
            owners.push_back(ref.body);
        }
        if (list->IsEmpty())
            return KernelResult::Failure(KERR_NO_BODY);
        Handle(TopTools_HSequenceOfShape) joinedWires;
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(list, 1e-6, Standard_False, joinedWires);
        if (joinedWires.IsNull() || joinedWires->IsEmpty())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the edges make no wire");
        BRep_Builder builder;
        // A compound is made even for one wire; KernelCoverWires explores for wires and does not
        // care how they are wrapped.
        TopoDS_Compound all;
        builder.MakeCompound(all);
        for (int32_t i = 1; i <= joinedWires->Length(); ++i)
            builder.Add(all, joinedWires->Value(i));
        wires = NewBodyData(all);
        if (wires == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        PropagateIds(owners, nullptr, *wires);
        return KernelResult::Success();
    });
    if (!joined.ok())
        return false;
    // The joined wires are only an intermediate result and do not go to the caller.
    BodyHolder held(wires);
    BodyData* made = nullptr;
    if (!KernelCoverWires(wires, &made).ok())
        return false;
    *sheet = made;
    return true;
}

// The face-only entry: it checks the kind and leaves the null checks, the sampling and the codes
// to KernelEdgeEntityRelation.
bool KernelEdgeFaceRelation(const KernelRef& edgeRef, const KernelRef& faceRef, int16_t* a,
                            int16_t* b) {
    if (faceRef.kind != KernelKind::Face)
        return false;
    return KernelEdgeEntityRelation(edgeRef, faceRef, a, b);
}

namespace {

// Where one sample point lies against the entity tested: inside, on its boundary or outside,
// and whether it lies on (or in) the entity at all.
enum class SampleState { In, On, Out };

// A failed computation gives the largest real number, so every comparison with a tolerance then
// reads as not touching.
double DistanceTo(const gp_Pnt& p, const TopoDS_Shape& shape) {
    BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(), shape);
    if (!dist.IsDone() || dist.NbSolution() < 1)
        return RealLast();
    return dist.Value();
}

// Against an edge: on the edge away from its ends is inside, at an end vertex on its boundary.
SampleState EdgeSampleState(const gp_Pnt& p, const TopoDS_Edge& edge) {
    // Distance comes first and the ends second, so a point near an end vertex becomes On instead
    // of In. On a closed edge its one vertex counts as such an end.
    if (DistanceTo(p, edge) > kOnSurfaceTol)
        return SampleState::Out;
    for (TopExp_Explorer v(edge, TopAbs_VERTEX); v.More(); v.Next())
        if (p.Distance(BRep_Tool::Pnt(TopoDS::Vertex(v.Current()))) <= kOnSurfaceTol)
            return SampleState::On;
    return SampleState::In;
}

// Against a body: a point is classified by the body's solids (inside, on their faces or
// outside); a body without solids (a sheet or a wire) holds the points that lie on it.
SampleState BodySampleState(const gp_Pnt& p, const TopoDS_Shape& body) {
    // A point on the wall of one solid may still be inside another, so In returns at once while On
    // is only remembered until all solids are tried.
    bool anySolid = false, on = false;
    for (TopExp_Explorer s(body, TopAbs_SOLID); s.More(); s.Next()) {
        anySolid = true;
        BRepClass3d_SolidClassifier classify(s.Current(), p, kOnSurfaceTol);
        if (classify.State() == TopAbs_IN)
            return SampleState::In;
        if (classify.State() == TopAbs_ON)
            on = true;
    }
    if (on)
        return SampleState::On;
    // Used only when the body has no solid at all; beside a solid, loose sheets or wires do not
    // count.
    if (!anySolid && DistanceTo(p, body) <= kOnSurfaceTol)
        return SampleState::In;
    return SampleState::Out;
}

}  // namespace

// Classifies nine points of the edge, counts the three outcomes and derives the codes from the
// counts. The codes are gathered in local variables and handed over only on success.
bool KernelEdgeEntityRelation(const KernelRef& edgeRef, const KernelRef& entityRef, int16_t* a,
                              int16_t* b) {
    if (edgeRef.IsNull() || entityRef.IsNull() || edgeRef.kind != KernelKind::Edge)
        return false;
    const TopoDS_Shape e = edgeRef.body->Resolve(edgeRef);
    const TopoDS_Shape target = entityRef.body->Resolve(entityRef);
    if (e.IsNull() || target.IsNull())
        return false;
    int16_t codeA = kEdgeOnSurface, codeB = kEdgeInside;
    const bool ok = KernelTry("KernelEdgeEntityRelation", [&]() {
        const TopoDS_Edge& edge = TopoDS::Edge(e);
        // A degenerate edge has no curve in space to sample; throwing here leaves KernelTry, and
        // the function returns false.
        if (BRep_Tool::Degenerated(edge))
            throw Standard_Failure("degenerate edge");
        Handle(Geom_Surface) surface;
        if (entityRef.kind == KernelKind::Face) {
            surface = BRep_Tool::Surface(TopoDS::Face(target));
            if (surface.IsNull())
                throw Standard_Failure("face without a surface");
        }
        BRepAdaptor_Curve curve(edge);
        int inside = 0, outside = 0, on = 0;
        for (int i = 0; i < kRelationSamples; ++i) {
            // Samples sit at the middle of nine equal parameter steps, at 0.5/9, 1.5/9 up to 8.5/9
            // of the range. The ends are never sampled, so an edge inside a face that only ends on
            // its boundary still counts as inside.
            const double t = curve.FirstParameter() +
                             (curve.LastParameter() - curve.FirstParameter()) * (i + 0.5) /
                                 kRelationSamples;
            const gp_Pnt p = curve.Value(t);
            SampleState state = SampleState::Out;
            switch (entityRef.kind) {
            case KernelKind::Face: {
                // A: on the face's surface; B: where the point lies against the face itself.
                GeomAPI_ProjectPointOnSurf project(p, surface);
                if (!project.IsDone() || project.NbPoints() < 1 ||
                    project.LowerDistance() > kOnSurfaceTol) {
                    // One sample off the surface is enough to set A for the whole edge; nothing
                    // sets it back.
                    codeA = kEdgeOffSurface;
                    state = SampleState::Out;  // off the surface is outside the face
                    break;
                }
                BRepClass_FaceClassifier classify(TopoDS::Face(target), p, kClassifyTol);
                state = classify.State() == TopAbs_IN   ? SampleState::In
                        : classify.State() == TopAbs_ON ? SampleState::On
                                                        : SampleState::Out;
                break;
            }
            case KernelKind::Edge:
                state = EdgeSampleState(p, TopoDS::Edge(target));
                break;
            case KernelKind::Vertex:
                // A vertex has no inside, so B can only become touching or outside here. An edge
                // with one sample at the vertex and eight away gives A = 1 and B = 1.
                state = p.Distance(BRep_Tool::Pnt(TopoDS::Vertex(target))) <= kOnSurfaceTol
                            ? SampleState::On
                            : SampleState::Out;
                break;
            default:
                state = BodySampleState(p, target);
                break;
            }
            if (entityRef.kind != KernelKind::Face && state == SampleState::Out)
                codeA = kEdgeOffSurface;
            switch (state) {
            case SampleState::In: ++inside; break;
            case SampleState::On: ++on; break;
            case SampleState::Out: ++outside; break;
            }
        }
        // Crossing is tested before touching. Counts of 5 inside, 1 on and 3 outside give 2, while
        // 8 inside and 1 on give 1, and so do 1 on and 8 outside.
        if (inside > 0 && outside > 0)
            codeB = kEdgeCrossing;
        else if (on > 0)
            codeB = kEdgeTouching;
        else if (outside > 0)
            codeB = kEdgeOutside;
        else
            codeB = kEdgeInside;
    });
    if (!ok)
        return false;
    // Either pointer may be null when the caller wants only one code.
    if (a)
        *a = codeA;
    if (b)
        *b = codeB;
    return true;
}

int16_t KernelEdgeFacesRelation(BodyData* outline, BodyData* region) {
    bool inside = true, clear = true, crossing = false;
    if (outline != nullptr && region != nullptr && region->Faces().Extent() > 0) {
        const KernelRef face{region, KernelKind::Face, 1};
        for (int32_t i = 1; i <= outline->Edges().Extent(); ++i) {
            int16_t a = 0, b = 0;
            if (!KernelEdgeFaceRelation(KernelRef{outline, KernelKind::Edge, i}, face, &a, &b))
                continue;  // no relation: the flags stay
            if (a != kEdgeOnSurface)
                inside = false;
            else if (b == kEdgeInside)
                clear = false;
            else if (b == kEdgeTouching || b == kEdgeCrossing)
                crossing = true;
            else
                inside = false;
        }
    }
    // clear is tested first, so an outline whose edges all lie outside gives kOutlineClear
    // although inside is false. With one edge inside and one outside, both flags fall and, without
    // a touching edge, the result is kOutlineApart.
    if (clear)
        return kOutlineClear;
    if (inside)
        return kOutlineWithin;
    return crossing ? kOutlineTouches : kOutlineApart;
}

// Two neighbouring hits are needed because a single one may be just a crossing point. On a
// straight edge of length 20 the samples are 1 apart, so a contact 0.5 long can never hold two of
// them, while one 2 long always does.
bool KernelEdgeOverlapsBody(const KernelRef& edgeRef, const BodyData* body) {
    if (edgeRef.IsNull() || edgeRef.kind != KernelKind::Edge || body == nullptr)
        return false;
    const TopoDS_Shape e = edgeRef.body->Resolve(edgeRef);
    if (e.IsNull())
        return false;
    constexpr int kSteps = 20;
    bool overlap = false;
    KernelTry("KernelEdgeOverlapsBody", [&]() {
        if (BRep_Tool::Degenerated(TopoDS::Edge(e)))
            return;
        BRepAdaptor_Curve curve(TopoDS::Edge(e));
        bool previous = false;
        // Here both ends are sampled, unlike in KernelEdgeEntityRelation, and the loop stops at
        // the first pair found.
        for (int i = 0; i <= kSteps && !overlap; ++i) {
            const double t = curve.FirstParameter() +
                             (curve.LastParameter() - curve.FirstParameter()) * i / kSteps;
            BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(curve.Value(t)).Vertex(),
                                            body->Shape());
            const bool on = dist.IsDone() && dist.Value() < kOverlapTol;
            overlap = on && previous;
            previous = on;
        }
    });
    // Still false for a degenerate edge or after a kernel failure.
    return overlap;
}
