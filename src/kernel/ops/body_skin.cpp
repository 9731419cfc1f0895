// Skins through profile wires: through sections (ruled or smooth), with the sections' normals or
// end drafts on the constrained skin, along guides, and branched; the corner options.
#include "kernel/ops/body_skin.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <limits>

#include "kernel/ops/body_net.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "kernel/ops/skin_core.h"

namespace {

// The sewing tolerance of the pieces of a branched skin.
constexpr double kBranchSewTolerance = 1e-4;

// The wire a profile or guide body stands for: its first wire when it has one, any further wires
// being ignored, otherwise its loose edges joined into a new wire. False, with *wire untouched,
// for a missing body, a null shape, a body without edges or edges that do not join.
bool WireOf(const BodyData* body, TopoDS_Wire* wire) {
    if (body == nullptr || body->Shape().IsNull())
        return false;
    TopExp_Explorer w(body->Shape(), TopAbs_WIRE);
    if (w.More()) {
        *wire = TopoDS::Wire(w.Current());
        return true;
    }
    // Each edge has to connect to the wire built so far, so this fallback depends on the order in
    // which the explorer meets the edges.
    BRepBuilderAPI_MakeWire make;
    bool any = false;
    for (TopExp_Explorer e(body->Shape(), TopAbs_EDGE); e.More(); e.Next()) {
        make.Add(TopoDS::Edge(e.Current()));
        any = true;
    }
    if (!any || !make.IsDone())
        return false;
    *wire = make.Wire();
    return true;
}

// Where the wire begins in path order, or the origin for a wire without edges. The True argument
// makes the vertex follow the edge's orientation, so a reversed edge answers the end of its curve.
gp_Pnt StartPoint(const TopoDS_Wire& wire) {
    BRepTools_WireExplorer ex(wire);
    if (!ex.More())
        return gp_Pnt();
    return BRep_Tool::Pnt(TopExp::FirstVertex(ex.Current(), Standard_True));
}

// Where the wire ends in path order, or the origin for a wire without edges. On a closed wire this
// is the same point as StartPoint, so the chord between the two is zero there.
gp_Pnt EndPoint(const TopoDS_Wire& wire) {
    TopoDS_Edge last;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next())
        last = ex.Current();
    if (last.IsNull())
        return gp_Pnt();
    return BRep_Tool::Pnt(TopExp::LastVertex(last, Standard_True));
}

// Distinct vertices of the wire. The map keeps a vertex shared by two edges once, whatever its
// orientation, so a closed square counts 4 and an open chain of three edges also counts 4.
int VertexCount(const TopoDS_Wire& wire) {
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(wire, TopAbs_VERTEX, vertices);
    return vertices.Extent();
}

// The closed wire started at its vertex nearest the point.
TopoDS_Wire StartNear(const TopoDS_Wire& wire, const gp_Pnt& point) {
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next())
        edges.push_back(ex.Current());
    // A wire of a single edge has no other vertex to start from.
    if (edges.size() < 2)
        return wire;
    size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t k = 0; k < edges.size(); ++k) {
        const double d =
            BRep_Tool::Pnt(TopExp::FirstVertex(edges[k], Standard_True)).Distance(point);
        // The strict comparison keeps the earliest vertex on a tie, so a wire whose present start
        // is as near as any other is returned unchanged.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    if (best == 0)
        return wire;
    // The edges are taken cyclically from the best one: with four edges and best = 2 the order
    // becomes 2, 3, 0, 1. Direction and geometry stay the same; only the start moves.
    BRepBuilderAPI_MakeWire make;
    for (size_t j = 0; j < edges.size(); ++j)
        make.Add(edges[(best + j) % edges.size()]);
    return make.IsDone() ? make.Wire() : wire;
}

// The winding of a closed wire (Newell's normal of points along it).
gp_Vec Winding(const TopoDS_Wire& wire) {
    std::vector<gp_Pnt> p;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        double f = 0.0, l = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(ex.Current(), f, l);
        // An edge without a 3D curve, such as a degenerated one, has no points to sample.
        if (c.IsNull())
            continue;
        const bool reversed = ex.Current().Orientation() == TopAbs_REVERSED;
        // Sixteen samples per edge give even a circle made of one edge a usable polygon. The
        // edge's end is left out because the next edge begins there.
        for (int i = 0; i < 16; ++i) {
            const double t = f + (l - f) * i / 16.0;
            // A reversed edge is sampled from l down to f, so that the points follow the wire and
            // not the curve: over [0, 1] it gives 1, 15/16, 14/16 and so on.
            p.push_back(c->Value(reversed ? f + l - t : t));
        }
    }
    gp_Vec n(0, 0, 0);
    for (size_t i = 0; i < p.size(); ++i) {
        const gp_Pnt& a = p[i];
        const gp_Pnt& b = p[(i + 1) % p.size()];
        // The sum is twice the enclosed area along the normal. A unit square run counterclockwise
        // in the XY plane gives (0, 0, 2), and run clockwise (0, 0, -2). Only the sign of a dot
        // product of two such vectors is used, so the length does not matter.
        n += gp_Vec((a.Y() - b.Y()) * (a.Z() + b.Z()), (a.Z() - b.Z()) * (a.X() + b.X()),
                    (a.X() - b.X()) * (a.Y() + b.Y()));
    }
    return n;
}

// The wire run the other way, with new edges on reversed curves (the skin builders follow the
// curves rather than the orientation flags).
TopoDS_Wire ReversedWire(const TopoDS_Wire& wire) {
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next())
        edges.push_back(ex.Current());
    BRepBuilderAPI_MakeWire make;
    // Going through the edges backwards makes the new wire begin where the old one ended. A closed
    // wire therefore keeps its start point.
    for (auto it = edges.rbegin(); it != edges.rend(); ++it) {
        double f = 0.0, l = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(*it, f, l);
        // Without a curve to reverse, the whole wire falls back to a flipped orientation flag.
        if (c.IsNull())
            return TopoDS::Wire(wire.Reversed());
        // A reversed edge already runs against its curve, so walking it backwards means following
        // the curve as it is; only forward edges need a reversed curve.
        if (it->Orientation() == TopAbs_REVERSED) {
            make.Add(BRepBuilderAPI_MakeEdge(c, f, l).Edge());
        } else {
            Handle(Geom_Curve) r = c->Reversed();
            // The two bounds trade places so that the first parameter stays the smaller one: a
            // line over [0, 5] becomes the reversed line over [-5, 0].
            make.Add(BRepBuilderAPI_MakeEdge(r, c->ReversedParameter(l), c->ReversedParameter(f)).Edge());
        }
    }
    return make.IsDone() ? make.Wire() : TopoDS::Wire(wire.Reversed());
}

// Whether the wire runs opposite to the first section. Two closed wires are compared by winding,
// otherwise by their start-to-end chords: chords (1, 0, 0) and (-2, 1, 0) give -2, so the wire
// runs against. A dot product of zero counts as agreeing, which leaves a closed wire paired with
// an open one as it is.
bool RunsAgainst(const TopoDS_Wire& wire, const TopoDS_Wire& first) {
    if (BRep_Tool::IsClosed(wire) && BRep_Tool::IsClosed(first))
        return Winding(wire).Dot(Winding(first)) < 0.0;
    return gp_Vec(StartPoint(first), EndPoint(first))
               .Dot(gp_Vec(StartPoint(wire), EndPoint(wire))) < 0.0;
}

// The section wires as the skin through sections takes them: aligned against the first, and
// with the corner options on, closed sections of differing vertex counts started at the vertex
// nearest the previous section's start.
bool PrepareSections(const std::vector<const BodyData*>& bodies, const SkinFlags& flags,
                     std::vector<TopoDS_Wire>* wires) {
    for (const BodyData* b : bodies) {
        TopoDS_Wire w;
        if (!WireOf(b, &w))
            return false;
        wires->push_back(w);
    }
    // Each section is compared with the first one, not with its neighbour, so a flip made at one
    // section does not carry over to the next.
    if (flags.align)
        for (size_t k = 1; k < wires->size(); ++k)
            if (RunsAgainst((*wires)[k], (*wires)[0]))
                (*wires)[k] = ReversedWire((*wires)[k]);
    // Sections with equal vertex counts keep their own starts. When the counts differ, say 4 and
    // 6, the loop goes forward so that each section is matched to a predecessor whose start is
    // already settled.
    if (KernelSkinCornersMatched()) {
        bool differ = false;
        for (const TopoDS_Wire& w : *wires)
            differ = differ || VertexCount(w) != VertexCount(wires->front());
        if (differ)
            for (size_t k = 1; k < wires->size(); ++k)
                if (BRep_Tool::IsClosed((*wires)[k]))
                    (*wires)[k] = StartNear((*wires)[k], StartPoint((*wires)[k - 1]));
    }
    return true;
}

// Edges met when walking the wire in path order; ThruSections uses it to see whether sections
// correspond edge by edge.
int EdgeCount(const TopoDS_Wire& wire) {
    int n = 0;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next())
        ++n;
    return n;
}

// Decides whether a skin may be made solid: an open section bounds no area that could cap an end.
bool AllClosed(const std::vector<TopoDS_Wire>& wires) {
    for (const TopoDS_Wire& w : wires)
        if (!BRep_Tool::IsClosed(w))
            return false;
    return true;
}

// The skin through wires already prepared by PrepareSections, ruled or smooth. A solid is asked
// for only when every section is closed, otherwise the result is a shell. *shape is written only
// on success.
KernelResult ThruSections(const std::vector<TopoDS_Wire>& wires, bool ruled,
                          const SkinFlags& flags, TopoDS_Shape* shape) {
    BRepOffsetAPI_ThruSections skin(flags.solid && AllClosed(wires), ruled, 1e-6);
    skin.SetParType(flags.arcLength ? Approx_ChordLength : Approx_IsoParametric);
    // Sections of differing edge counts can only be skinned once made compatible, which also
    // matches their start points; otherwise the start points are matched only for no twist.
    bool differ = false;
    for (const TopoDS_Wire& w : wires)
        differ = differ || EdgeCount(w) != EdgeCount(wires.front());
    skin.CheckCompatibility(flags.noTwist || differ);
    for (const TopoDS_Wire& w : wires)
        skin.AddWire(w);
    // Adding the first section again at the end leads the skin back to its beginning: sections A,
    // B, C are skinned as A, B, C, A. Other values of closed add nothing here.
    if (flags.closed == 2)
        skin.AddWire(wires.front());
    skin.Build();
    if (!skin.IsDone() || skin.Shape().IsNull())
        return KernelResult::Failure(KERR_NOT_DONE, "the skin through the sections failed");
    *shape = skin.Shape();
    return KernelResult::Success();
}

// Wraps the shape in a new body owned by the caller. Simplification comes before *out is set, and
// *out is not touched when no body could be made.
KernelResult StoreShape(const TopoDS_Shape& shape, bool simplify, BodyData** out) {
    BodyData* body = NewBodyData(shape);
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    if (simplify)
        KernelSimplifyPlanarFaces(body);
    *out = body;
    return KernelResult::Success();
}

// The flags in the form KernelSkinConstrained takes. Corner matching is the exception: it comes
// from the kernel options at the time of the call, not from the flags.
SkinCoreOptions CoreOptions(const SkinFlags& flags) {
    SkinCoreOptions o;
    o.arcLength = flags.arcLength;
    o.align = flags.align;
    o.noTwist = flags.noTwist;
    o.matchCorners = KernelSkinCornersMatched();
    o.simplify = flags.simplify;
    o.solid = flags.solid;
    return o;
}

// The cross tangent field of an end section: its inward normal tilted by the angle away from
// its centroid, times the length; at the last section the skin arrives, so the field points
// out of it.
SkinTangentField EndField(const SkinSectionFrame& frame, double angle, double length, bool last) {
    // The values are pulled out as locals so that the lambda copies them and the field does not
    // depend on the frame staying alive.
    const gp_Vec n = ToVec(frame.normal);
    const gp_Pnt c = ToPnt(frame.centroid);
    const double radius = frame.meanRadius;
    const double sign = last ? -1.0 : 1.0;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    return [=](const Pt3D& pole, double) {
        gp_Vec t = n * cosA;
        // The sideways part grows with the distance from the centroid. At 30 degrees a pole at the
        // mean radius gets 0.866 n plus 0.5 outward, and one at twice that radius gets 1.0
        // outward. The radius test avoids dividing by zero for a section shrunk to a point.
        if (radius > 1e-12 && sinA != 0.0)
            t += gp_Vec(c, ToPnt(pole)) * (sinA / radius);
        return FromVec(t * (sign * length));
    };
}

// The common path of KernelSkinNormals and KernelSkinDraft: tangent fields on the two end
// sections, then the constrained skin. Angles are in radians; magnitudes are multiples of the
// distance between the end centroids.
KernelResult EndConstrained(const std::vector<const BodyData*>& wires, double startAngle,
                            double endAngle, double startMagnitude, double endMagnitude,
                            const SkinFlags& flags, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (wires.size() < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a skin needs at least two profiles");
    std::vector<SkinSectionFrame> frames;
    if (!KernelSkinSectionFrames(wires, &frames))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "a profile makes no section");
    // Scaling by this distance keeps the tangents in proportion to the model: with centroids 50
    // apart, a magnitude of 0.5 gives tangents of length 25.
    const double distance =
        ToPnt(frames.front().centroid).Distance(ToPnt(frames.back().centroid));
    // Written as a negation so that a NaN distance is refused as well; at zero distance the
    // tangents would vanish.
    if (!(distance > 1e-9))
        return KernelResult::Failure(KERR_NOT_DONE, "the end sections share one centroid");
    // One entry per section. Those between the ends stay default-constructed, so tangents are
    // prescribed only at the first and last.
    std::vector<SkinTangentField> fields(wires.size());
    fields.front() = EndField(frames.front(), startAngle, startMagnitude * distance, false);
    fields.back() = EndField(frames.back(), endAngle, endMagnitude * distance, true);
    return KernelSkinConstrained(wires, fields, CoreOptions(flags), out);
}

}  // namespace

// Sets both options together. They are shared kernel state, so the choice holds for later skins
// until it is changed again.
void GEI_SetSkinCornerOptions(int16_t flag) {
    KernelOptions_SetInt("align_corners", flag != 0 ? 1 : 0);
    KernelOptions_SetInt("match_corners", flag != 0 ? 1 : 0);
}

// Corner matching is on only when both options are set. The zero starting values make an option
// that is not filled in count as off.
bool KernelSkinCornersMatched() {
    int32_t align = 0, match = 0;
    KernelOptions_GetInt("align_corners", &align);
    KernelOptions_GetInt("match_corners", &match);
    return align != 0 && match != 0;
}

// The skin through the sections in the order given, with no tangent conditions. *out is cleared
// before the other checks and filled last, so a reported failure leaves it null.
KernelResult KernelSkinSections(const std::vector<const BodyData*>& wires, bool ruled,
                                const SkinFlags& flags, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (wires.size() < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a skin needs at least two profiles");
    return KernelGuard("KernelSkinSections", KERR_NOT_DONE, [&]() {
        std::vector<TopoDS_Wire> sections;
        if (!PrepareSections(wires, flags, &sections))
            return KernelResult::Failure(KERR_MAKE_SHAPE, "a profile makes no wire");
        TopoDS_Shape shape;
        KernelResult r = ThruSections(sections, ruled, flags, &shape);
        if (!r.ok())
            return r;
        return StoreShape(shape, flags.simplify, out);
    });
}

// With zero angles the end tangents run straight along the section normals, and with magnitudes of
// 1 they are as long as the distance between the end centroids.
KernelResult KernelSkinNormals(const std::vector<const BodyData*>& wires, const SkinFlags& flags,
                               BodyData** out) {
    return EndConstrained(wires, 0.0, 0.0, 1.0, 1.0, flags, out);
}

KernelResult KernelSkinDraft(const std::vector<const BodyData*>& wires, double startAngle,
                             double endAngle, double startMagnitude, double endMagnitude,
                             const SkinFlags& flags, BodyData** out) {
    return EndConstrained(wires, startAngle, endAngle, startMagnitude, endMagnitude, flags, out);
}

// The number of guides picks the method: none gives a smooth skin through the sections, one or two
// a pipe shell along the first guide, and more than two a net of profiles and guides.
KernelResult KernelSkinGuided(const std::vector<const BodyData*>& wires,
                              const std::vector<const BodyData*>& guides, const SkinFlags& flags,
                              bool /*last*/, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (wires.size() < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a skin needs at least two profiles");
    if (guides.empty())
        return KernelSkinSections(wires, false, flags, out);
    if (guides.size() > 2) {
        KernelResult r = KernelNetWires(wires, guides, out);
        // *out may be simplified only after success, since it is a body only then.
        if (r.ok() && flags.simplify)
            KernelSimplifyPlanarFaces(*out);
        return r;
    }
    return KernelGuard("KernelSkinGuided", KERR_NOT_DONE, [&]() {
        std::vector<TopoDS_Wire> sections;
        if (!PrepareSections(wires, flags, &sections))
            return KernelResult::Failure(KERR_MAKE_SHAPE, "a profile makes no wire");
        TopoDS_Wire spine, auxiliary;
        if (!WireOf(guides[0], &spine) || (guides.size() == 2 && !WireOf(guides[1], &auxiliary)))
            return KernelResult::Failure(KERR_MAKE_SHAPE, "a guide makes no wire");
        BRepOffsetAPI_MakePipeShell pipe(spine);
        // A second guide steers how the sections turn along the spine and is kept in contact with
        // their border. With one guide the pipe keeps its default mode.
        if (!auxiliary.IsNull())
            pipe.SetMode(auxiliary, Standard_True, BRepFill_ContactOnBorder);
        pipe.SetTolerance(kGuidedSkinTolerance, kGuidedSkinTolerance, 1e-2);
        // Both False arguments leave the sections where they were drawn: they are neither moved to
        // touch the spine nor turned perpendicular to it.
        for (const TopoDS_Wire& w : sections)
            pipe.Add(w, Standard_False, Standard_False);
        pipe.Build();
        if (!pipe.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the skin along the guides failed");
        // MakeSolid closes the shell that Build made, so it has to come after Build and before the
        // shape is taken.
        if (flags.solid && AllClosed(sections))
            pipe.MakeSolid();
        return StoreShape(pipe.Shape(), flags.simplify, out);
    });
}

// A skin that splits: the trunk's profiles form one piece and each branch another, starting from
// the trunk's last profile, and the pieces are sewn together. With trunk A, B and branches C, D
// and E the pieces are A-B, B-C-D and B-E.
KernelResult KernelSkinBranched(const std::vector<const BodyData*>& trunk,
                                const std::vector<std::vector<const BodyData*>>& branches,
                                const SkinFlags& flags, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (trunk.empty() || branches.size() < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a branched skin needs two branches");
    for (const auto& branch : branches)
        if (branch.empty())
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "a branch has no profiles");
    return KernelGuard("KernelSkinBranched", KERR_NOT_DONE, [&]() {
        std::vector<TopoDS_Shape> pieces;
        // The pieces must stay open shells. Solid pieces would have caps across the shared
        // section, and a closed one would run back to its own start.
        SkinFlags pieceFlags = flags;
        pieceFlags.closed = 0;
        pieceFlags.solid = false;
        // A trunk of a single profile makes no piece of its own and only serves as the common
        // start of the branches.
        if (trunk.size() >= 2) {
            std::vector<TopoDS_Wire> sections;
            if (!PrepareSections(trunk, pieceFlags, &sections))
                return KernelResult::Failure(KERR_MAKE_SHAPE, "a profile makes no wire");
            TopoDS_Shape shape;
            KernelResult r = ThruSections(sections, false, pieceFlags, &shape);
            if (!r.ok())
                return r;
            pieces.push_back(shape);
        }
        for (const auto& branch : branches) {
            // Being first in the list, the trunk's last profile is also the one each branch's
            // sections are aligned against.
            std::vector<const BodyData*> bodies{trunk.back()};
            bodies.insert(bodies.end(), branch.begin(), branch.end());
            std::vector<TopoDS_Wire> sections;
            if (!PrepareSections(bodies, pieceFlags, &sections))
                return KernelResult::Failure(KERR_MAKE_SHAPE, "a profile makes no wire");
            TopoDS_Shape shape;
            KernelResult r = ThruSections(sections, false, pieceFlags, &shape);
            if (!r.ok())
                return r;
            pieces.push_back(shape);
        }
        // The last argument allows non-manifold edges, needed because the trunk and two or more
        // branches meet along the same section. The one before it lets free edges be cut where
        // neighbouring pieces are divided differently.
        BRepBuilderAPI_Sewing sew(kBranchSewTolerance, Standard_True, Standard_True,
                                  Standard_True, Standard_True);
        for (const TopoDS_Shape& piece : pieces)
            sew.Add(piece);
        sew.Perform();
        TopoDS_Shape sewn = sew.SewedShape();
        if (sewn.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the branches cannot be sewn");
        return StoreShape(sewn, flags.simplify, out);
    });
}

// Turns a solid body into the sheets that bound it, in place, and marks the body double-sided. A
// null body is ignored.
void KernelSkinTo2d(BodyData* body) {
    if (body == nullptr)
        return;
    KernelTry("KernelSkinTo2d", [&]() {
        // A body without a solid already consists of sheets and keeps its shape.
        TopExp_Explorer solid(body->Shape(), TopAbs_SOLID);
        if (solid.More()) {
            BRep_Builder builder;
            TopoDS_Compound shells;
            builder.MakeCompound(shells);
            int count = 0;
            TopoDS_Shape single;
            for (TopExp_Explorer s(body->Shape(), TopAbs_SHELL); s.More(); s.Next()) {
                builder.Add(shells, s.Current());
                single = s.Current();
                ++count;
            }
            // A lone shell is stored directly, without a compound around it; several shells, as
            // from a solid with a void, stay together in one compound.
            if (count > 0)
                body->SetShape(count == 1 ? single : TopoDS_Shape(shells));
        }
    });
    // Placed outside the solid test so that bodies which were sheets from the start are marked
    // too.
    KernelSetDoubleSided(body, true);
}
