// Imprints of curves on bodies along a direction: the sheet swept from the curve, the edges in
// which it meets the body (filtered by the mode), and the split of the body's faces by them.
#include "kernel/ops/body_imprint.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepProj_Projection.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/kernel_ids.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Distances below this count as touching (the section's own accuracy is far better).
constexpr double kTouch = 1e-5;

// Gives the smallest distance between two shapes, 0 where they touch. A computation that fails or
// finds no solution answers 1e300, so a caller that tests the result against a tolerance takes it
// as not touching and needs no error path of its own.
double Distance(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    BRepExtrema_DistShapeShape d(a, b);
    if (!d.IsDone() || d.NbSolution() == 0)
        return 1e300;
    return d.Value();
}

// The middle point of an edge and its unit tangent there (a zero tangent where there is none).
void EdgeMiddle(const TopoDS_Edge& edge, gp_Pnt* p, gp_Vec* tangent) {
    BRepAdaptor_Curve c(edge);
    // This is the middle of the parameter range, which need not be the middle of the length: an
    // edge that runs over parameters 0 to 3 is evaluated at 1.5.
    const double t = 0.5 * (c.FirstParameter() + c.LastParameter());
    c.D1(t, *p, *tangent);
    // After this the tangent has length 1 or 0 and nothing in between, so SeenFromWire can tell
    // the two apart with a plain test against 0.5.
    if (tangent->Magnitude() > 1e-12)
        tangent->Normalize();
    else
        *tangent = gp_Vec(0, 0, 0);
}

// Collects the edges in which the body and the sheet intersect. A section that does not finish
// gives an empty list, just as shapes that never meet do, and KernelImprintAlongDirection answers
// both with KERR_NOT_FOUND.
std::vector<TopoDS_Edge> SectionEdges(const TopoDS_Shape& body, const TopoDS_Shape& sheet) {
    std::vector<TopoDS_Edge> edges;
    // The last argument keeps the constructor from computing at once. The options below have to be
    // set before Build, or they would have no effect on the result.
    BRepAlgoAPI_Section section(body, sheet, Standard_False);
    section.Approximation(Standard_True);
    section.SetRunParallel(Standard_False);
    section.Build();
    if (!section.IsDone())
        return edges;
    for (TopExp_Explorer x(section.Shape(), TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge e = TopoDS::Edge(x.Current());
        // A degenerated edge, such as the one at the pole of a sphere, has no extent in space. It
        // has no usable middle point or tangent and cannot split a face.
        if (!BRep_Tool::Degenerated(e))
            edges.push_back(e);
    }
    return edges;
}

// Mode 1: the section edge is seen from the wire along the direction. Edges that run along the
// direction are the sheet grazing a face side on; an edge with some face of the body between it
// and the wire is hidden.
bool SeenFromWire(const TopoDS_Edge& edge, const TopoDS_Shape& body, const TopoDS_Shape& wire,
                  const gp_Dir& u, double length = kImprintSweepLength) {
    gp_Pnt p;
    gp_Vec t;
    EdgeMiddle(edge, &p, &t);
    // Both vectors are of unit length, so the cross product's magnitude is the sine of the angle
    // between them. Below 1e-6 the edge runs along the direction and is dropped, as is an edge
    // whose tangent is zero.
    if (t.Magnitude() < 0.5 || t.Crossed(gp_Vec(u)).Magnitude() < 1e-6)
        return false;
    // Back along the direction to the wire: the ray's nearest point to the wire.
    const gp_Pnt back = p.Translated(gp_Vec(u) * -(length + 1.0));
    // The segment goes 1 farther back than the length. With the default of 200 it is 201 long, so
    // a wire at the full sweep distance is still met beside the segment and not just at its end
    // point.
    BRepExtrema_DistShapeShape toWire(BRepBuilderAPI_MakeEdge(p, back).Edge(), wire);
    if (!toWire.IsDone() || toWire.NbSolution() == 0)
        return false;
    if (length != kImprintSweepLength &&
        (toWire.Value() > 1e-4 || p.Distance(toWire.PointOnShape1(1)) > length + 1e-7))
        return false;
    // PointOnShape1 is the nearest point on the segment, not on the wire, so reach is measured
    // strictly along the direction.
    const double reach = p.Distance(toWire.PointOnShape1(1));
    // An edge within 2e-5 of the wire has no room for a face in between, so the wire lies on the
    // body there and no ray is cast.
    if (reach <= 2.0 * kTouch)
        return true;
    IntCurvesFace_ShapeIntersector hits;
    hits.Load(body, kTouch);
    // The ray runs from the edge back to the wire. It starts 1e-4 off the edge, so the faces that
    // meet in the edge do not hide it, and stops 1e-5 before the wire, so a face the wire lies on
    // does not count either. For a reach of 50 the parameters searched are 0.0001 to 49.99999.
    hits.Perform(gp_Lin(p, u.Reversed()), 10.0 * kTouch, reach - kTouch);
    // One hit is enough to hide the edge. When the intersector does not finish there is no
    // evidence of a hiding face, and the edge counts as seen.
    return !hits.IsDone() || hits.NbPnt() == 0;
}

// The sheet swept from the wire, ended at the surface of the face: the sheet is split by a
// face of that surface taken well past the sheet, and the pieces that touch the wire are kept.
TopoDS_Shape SheetUpToSurface(const TopoDS_Shape& sheet, const TopoDS_Shape& wire,
                              const TopoDS_Face& face) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return TopoDS_Shape();
    double u0, u1, v0, v1;
    // These are the parameter limits of the trimmed face, while Bounds below gives those of the
    // whole surface. The widened face is built from the first and clamped to the second.
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    double su0, su1, sv0, sv1;
    surface->Bounds(su0, su1, sv0, sv1);
    // The margin grows with the face's own parameter range. A plane face of 10 by 20 gives 800 +
    // 30 = 830, and it is taken that far past each of its sides, well beyond a sheet 200 long.
    const double reach = 4.0 * kImprintSweepLength + (u1 - u0) + (v1 - v0);
    // Periodic or bounded directions keep the surface's own range; open ones are taken past.
    auto widen = [&](double lo, double hi, double slo, double shi, bool periodic, double* a,
                     double* b) {
        // A full period already covers the surface all the way round. Going past it would make the
        // face overlap itself, so a cylinder stays at 0 to 2 pi in U and grows only along its
        // axis.
        if (periodic) {
            *a = slo;
            *b = shi;
            return;
        }
        *a = std::max(slo, lo - reach);
        *b = std::min(shi, hi + reach);
    };
    double a0, a1, b0, b1;
    widen(u0, u1, su0, su1, surface->IsUPeriodic(), &a0, &a1);
    widen(v0, v1, sv0, sv1, surface->IsVPeriodic(), &b0, &b1);
    BRepBuilderAPI_MakeFace big(surface, a0, a1, b0, b1, 1e-7);
    if (!big.IsDone())
        return TopoDS_Shape();
    // The sheet is the argument and the big face only a tool, so the result holds pieces of the
    // sheet and nothing of the big face. A sheet that does not reach the surface comes back whole.
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape args, tools;
    args.Append(sheet);
    tools.Append(big.Face());
    splitter.SetArguments(args);
    splitter.SetTools(tools);
    splitter.SetRunParallel(Standard_False);
    splitter.Build();
    if (!splitter.IsDone() || splitter.HasErrors())
        return TopoDS_Shape();
    BRep_Builder builder;
    TopoDS_Compound kept;
    builder.MakeCompound(kept);
    bool any = false;
    // The pieces beyond the surface are cut off from the wire and lie away from it, so the
    // distance to the wire alone tells which side to keep.
    for (TopExp_Explorer x(splitter.Shape(), TopAbs_FACE); x.More(); x.Next()) {
        if (Distance(x.Current(), wire) <= kTouch) {
            builder.Add(kept, x.Current());
            any = true;
        }
    }
    // A null shape stands for every way of not getting a sheet here, and the caller turns it into
    // KERR_NOT_FOUND.
    return any ? TopoDS_Shape(kept) : TopoDS_Shape();
}

// The sheet less the body, keeping the faces that touch the wire.
TopoDS_Shape SheetOutsideBody(const TopoDS_Shape& sheet, const TopoDS_Shape& wire,
                              const TopoDS_Shape& body) {
    // Cuts the body's material out of the sheet, which leaves separate pieces before and behind
    // the body.
    BRepAlgoAPI_Cut cut;
    TopTools_ListOfShape args, tools;
    args.Append(sheet);
    tools.Append(body);
    cut.SetArguments(args);
    cut.SetTools(tools);
    cut.SetRunParallel(Standard_False);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors())
        return TopoDS_Shape();
    BRep_Builder builder;
    TopoDS_Compound kept;
    builder.MakeCompound(kept);
    bool any = false;
    // Only the stretch from the wire to the first entry is wanted. If the sheet enters a slab at
    // 30 and leaves it at 50, the cut leaves 0 to 30 and 50 to 200, and only the first of these
    // touches the wire.
    for (TopExp_Explorer x(cut.Shape(), TopAbs_FACE); x.More(); x.Next()) {
        if (Distance(x.Current(), wire) <= kTouch) {
            builder.Add(kept, x.Current());
            any = true;
        }
    }
    return any ? TopoDS_Shape(kept) : TopoDS_Shape();
}

// The body's faces split by the edges (which lie on them) into a new body: ids carried through
// the split's history, the edges the split made carry none. Runs inside the caller's guard.
KernelResult SplitFacesByEdges(const BodyData* body, const std::vector<TopoDS_Edge>& kept,
                               double fuzzy, BodyData** out) {
    // The body is the single argument and the edges are the tools, so they divide its faces
    // without adding wire edges of their own as separate parts.
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape args, tools;
    args.Append(body->Shape());
    for (const TopoDS_Edge& e : kept)
        tools.Append(e);
    splitter.SetArguments(args);
    splitter.SetTools(tools);
    splitter.SetRunParallel(Standard_False);
    // At 0 the splitter keeps its default tolerance. A value above 0 lets edges that lie slightly
    // off the faces still be matched with them.
    if (fuzzy > 0.0)
        splitter.SetFuzzyValue(fuzzy);
    splitter.Build();
    if (!splitter.IsDone() || splitter.HasErrors())
        return KernelResult::Failure(KERR_BOOLEAN, "the faces could not be split");
    // The splitter answers a compound of the split arguments: a single one is the body.
    TopoDS_Shape result = splitter.Shape();
    // A solid comes back as a compound holding one solid and is unwrapped, so the new body has the
    // same kind of shape as before. A compound of several parts stays whole, and a body that was a
    // compound from the start is not unwrapped.
    if (result.ShapeType() == TopAbs_COMPOUND && body->Shape().ShapeType() != TopAbs_COMPOUND) {
        TopoDS_Iterator it(result);
        if (it.More()) {
            const TopoDS_Shape first = it.Value();
            it.Next();
            if (!it.More())
                result = first;
        }
    }
    BodyData* made = NewBodyData(result);
    if (made == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    // The history tells which new pieces came from which old face or edge. The output is set only
    // after the ids and the double-sided flag are in place, so the caller gets no half-filled
    // body.
    Handle(BRepTools_History) history = splitter.History();
    PropagateIds({body}, history.get(), *made);
    made->doubleSided = body->doubleSided;
    *out = made;
    return KernelResult::Success();
}

}  // namespace

KernelResult KernelImprintAlongDirection(const BodyData* body, const BodyData* wire,
                                         const Pt3D& direction, int32_t faceId, int16_t mode,
                                         BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    // The output is already null at this point, so a failure from here on leaves the caller with
    // nothing to free.
    if (body == nullptr || body->Shape().IsNull() || wire == nullptr || wire->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    if (mode != KIMPRINT_PROJECT && mode != KIMPRINT_SWEEP && mode != KIMPRINT_TO_FACE)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "unknown imprint mode");
    // The length test is written with a negation so that a NaN length, for which every comparison
    // is false, is refused as well.
    if (!KernelUsablePoint(direction) || !(direction.Length() > 1e-9))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the imprint direction has no length");
    TopoDS_Face toFace;
    if (mode == KIMPRINT_TO_FACE) {
        // The face id is read in this mode only. The lookup takes a non-const body, hence the
        // cast.
        const KernelRef ref = GEI_FindFace(const_cast<BodyData*>(body), faceId, 0);
        const TopoDS_Shape f = ref.IsNull() ? TopoDS_Shape() : body->Resolve(ref);
        if (f.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "no face has the imprint's face id");
        toFace = TopoDS::Face(f);
    }
    return KernelGuard("KernelImprintAlongDirection", KERR_MAKE_SHAPE, [&]() {
        const gp_Dir u = ToDir(direction);
        // Sweeping the wire turns each of its edges into a face. The direction is made a unit
        // vector first, so the sheet is 200 long whatever the length of the direction passed in.
        BRepPrimAPI_MakePrism prism(wire->Shape(), gp_Vec(u) * kImprintSweepLength);
        if (!prism.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the curve could not be swept");
        const TopoDS_Shape sheet = prism.Shape();
        TopoDS_Shape meeting = sheet;  // the part of the sheet whose meeting with the body counts
        if (mode == KIMPRINT_SWEEP)
            meeting = SheetOutsideBody(sheet, wire->Shape(), body->Shape());
        else if (mode == KIMPRINT_TO_FACE)
            meeting = SheetUpToSurface(sheet, wire->Shape(), toFace);
        if (meeting.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "the swept curve does not reach the body");
        // In every mode the edges come from the whole sheet, and the modes differ only in which of
        // them they keep. KIMPRINT_PROJECT decides by sight from the wire, the other two by the
        // distance to the meeting part.
        std::vector<TopoDS_Edge> edges = SectionEdges(body->Shape(), sheet);
        std::vector<TopoDS_Edge> kept;
        for (const TopoDS_Edge& e : edges) {
            if (mode == KIMPRINT_PROJECT) {
                if (SeenFromWire(e, body->Shape(), wire->Shape(), u))
                    kept.push_back(e);
                continue;
            }
            gp_Pnt p;
            gp_Vec t;
            // The middle point stands for the whole edge. In the slab entered at 30 and left at
            // 50, the entry edge bounds the kept piece and passes, while the exit edge is 20 away
            // from it and is dropped.
            EdgeMiddle(e, &p, &t);
            if (Distance(BRepBuilderAPI_MakeVertex(p).Vertex(), meeting) <= kTouch)
                kept.push_back(e);
        }
        if (kept.empty())
            return KernelResult::Failure(KERR_NOT_FOUND, "the curve does not meet the body");
        // These edges were computed on the body's own faces, so the split needs no extra
        // tolerance.
        return SplitFacesByEdges(body, kept, 0.0, out);
    });
}

KernelResult KernelImprint(const BodyData* tool, const BodyData* blank, double fuzzy,
                           BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (tool == nullptr || blank == nullptr || tool->Shape().IsNull() || blank->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelImprint", KERR_BOOLEAN, [&]() {
        std::vector<TopoDS_Edge> edges;
        // A tool without faces is taken as curves, which split the blank by their own edges. A
        // tool with faces goes through a section instead.
        if (tool->Faces().Extent() == 0) {
            // Curves: their own edges, where they lie on the blank, split its faces.
            // Edges off the blank imprint nothing; a curve with none on it is no imprint.
            const double reach = std::max(fuzzy, kTouch);
            // An edge is accepted up to the fuzzy value, but never under 1e-5: a fuzzy value of
            // 0.01 gives a reach of 0.01, and 0 still gives 1e-5.
            for (TopExp_Explorer x(tool->Shape(), TopAbs_EDGE); x.More(); x.Next()) {
                const TopoDS_Edge e = TopoDS::Edge(x.Current());
                if (!BRep_Tool::Degenerated(e) && Distance(e, blank->Shape()) <= reach)
                    edges.push_back(e);
            }
            if (edges.empty())
                return KernelResult::Failure(KERR_NOT_FOUND, "the curve does not lie on the body");
        } else {
            BRepAlgoAPI_Section section(blank->Shape(), tool->Shape(), Standard_False);
            section.Approximation(Standard_True);
            section.SetRunParallel(Standard_False);
            if (fuzzy > 0.0)
                section.SetFuzzyValue(fuzzy);
            // The section was constructed without computing, so that the approximation and the
            // fuzzy value are in force when it is built here.
            section.Build();
            if (!section.IsDone())
                return KernelResult::Failure(KERR_BOOLEAN, "the bodies could not be sectioned");
            for (TopExp_Explorer x(section.Shape(), TopAbs_EDGE); x.More(); x.Next()) {
                const TopoDS_Edge e = TopoDS::Edge(x.Current());
                if (!BRep_Tool::Degenerated(e))
                    edges.push_back(e);
            }
        }
        // Only a tool with faces can get here with no edges, since the curve branch has already
        // failed in that case.
        if (edges.empty()) {
            // Nothing meets: the blank as it was.
            BodyData* same = NewBodyData(blank->Shape());
            if (same == nullptr)
                return KernelResult::Failure(KERR_OUT_OF_MEMORY);
            // The shape is unchanged, so there is no history to follow and the ids are passed on
            // directly.
            PropagateIds({blank}, nullptr, *same);
            same->doubleSided = blank->doubleSided;
            *out = same;
            return KernelResult::Success();
        }
        // The split uses the same fuzzy value as the search for the edges, so an edge accepted at
        // that distance can also be matched with the faces.
        return SplitFacesByEdges(blank, edges, fuzzy, out);
    });
}

KernelResult KernelProjectWire(const BodyData* wire, const BodyData* body, const Pt3D& direction,
                               double distance, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (wire == nullptr || body == nullptr || wire->Shape().IsNull() || body->Shape().IsNull())
        return KernelResult::Failure(KERR_NO_BODY);
    // The negated comparisons refuse NaN along with zero and negative values, for the distance as
    // well as for the direction.
    if (!KernelUsablePoint(direction) || !(direction.Length() > 1e-9) || !(distance > 0.0))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the projection direction has no length");
    return KernelGuard("KernelProjectWire", KERR_MAKE_SHAPE, [&]() {
        const gp_Dir u = ToDir(direction);
        BRepProj_Projection projection(wire->Shape(), body->Shape(), u);
        if (!projection.IsDone())
            return KernelResult::Failure(KERR_NOT_FOUND, "the curve does not project onto the body");
        std::vector<TopoDS_Edge> kept;
        // The projection marks the places where the line of sight crosses the body, the far sides
        // included. On a box both the near and the far face receive a copy of the curve, and the
        // near face hides the far one.
        for (TopExp_Explorer x(projection.Shape(), TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(x.Current());
            if (!BRep_Tool::Degenerated(e) &&
                SeenFromWire(e, body->Shape(), wire->Shape(), u, distance))
                kept.push_back(e);
        }
        if (kept.empty())
            return KernelResult::Failure(KERR_NOT_FOUND, "the curve does not project onto the body");
        return SplitFacesByEdges(body, kept, 0.0, out);
    });
}

KernelResult KernelProjectEdgeToFaceSurface(const KernelRef& edgeRef, const KernelRef& faceRef,
                                            BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (edgeRef.IsNull() || faceRef.IsNull() || edgeRef.kind != KernelKind::Edge ||
        faceRef.kind != KernelKind::Face)
        return KernelResult::Failure(KERR_NO_BODY);
    const TopoDS_Shape edgeShape = edgeRef.body->Resolve(edgeRef);
    const TopoDS_Shape faceShape = faceRef.body->Resolve(faceRef);
    if (edgeShape.IsNull() || faceShape.IsNull())
        return KernelResult::Failure(KERR_NOT_FOUND);
    return KernelGuard("KernelProjectEdgeToFaceSurface", KERR_MAKE_SHAPE, [&]() {
        double first = 0.0, last = 0.0;
        // Curve gives the edge's curve in space with its parameter range. It is null for an edge
        // that has no such curve, which the test below catches.
        Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(edgeShape), first, last);
        Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(faceShape));
        if (curve.IsNull() || surface.IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "no curve or surface to project");
        // The curve is trimmed to the edge first because the curve under it may be endless, as a
        // line is. The surface is used without the face's boundary, so the result may run outside
        // the face.
        Handle(Geom_Curve) projected =
            GeomProjLib::Project(new Geom_TrimmedCurve(curve, first, last), surface);
        if (projected.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "the curve does not project onto the surface");
        BRepBuilderAPI_MakeEdge edge(projected);
        if (!edge.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        // The projected edge is new geometry, and no ids are carried over from the source edge.
        BodyData* made = NewBodyData(edge.Edge());
        if (made == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = made;
        return KernelResult::Success();
    });
}
