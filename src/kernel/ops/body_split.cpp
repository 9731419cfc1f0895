// Half-space cuts, plane tests, cellular splits of a body by a tool, the split-piece filter and
// the sweep of a trimming wire. Every cut and split carries the face and edge ids of its
// inputs through its history. The split and trim features on entities are in
// solids/features/solid_booleans.h.
#include "kernel/ops/body_split.h"

#include <BOPAlgo_CellsBuilder.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_heal.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "math/frames.h"

namespace {

void DeleteAll(std::vector<BodyData*>& bodies) {
    for (BodyData* b : bodies)
        GEI_DeleteAcisEntity(b);
    bodies.clear();
}

// The cube that removes one side of the plane from a body of the given box, or a failure.
KernelResult HalfSpaceCube(BodyData* body, const Pt3D& point, const Pt3D& normal, int16_t side,
                           TopoDS_Shape* cube) {
    return KernelGuard("GEI_CutByHalfSpace", KERR_MAKE_SHAPE, [&]() {
        Bnd_Box box;
        BRepBndLib::Add(body->Shape(), box);
        if (box.IsVoid())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the body has no extent");
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        // Bnd_Box adds a gap of its own; the cube is sized from the geometry's box.
        const double gap = box.GetGap();
        // Get returns the corners pushed out by the gap, so each comes back in by the same amount;
        // otherwise the gap would count as extent.
        x0 += gap, y0 += gap, z0 += gap, x1 -= gap, y1 -= gap, z1 -= gap;
        const double d = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) +
                                   (z1 - z0) * (z1 - z0));
        // Ten diagonals make the cube large against the body: a box of 3 x 4 x 12 has d = 13 and w
        // = 130. The cube then reaches 65 to each side of r, while no point of the body lies more
        // than 6.5 from the centre.
        const double w = 10.0 * d;
        // Written as a negation so that a NaN is refused along with a zero or tiny size.
        if (!(w > 1e-9))
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the body has no extent");
        const gp_Pnt c(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1));
        const gp_Dir n = ToDir(normal);
        // The point of the plane straight opposite the centre of the body.
        const gp_Vec cp(c, ToPnt(point));
        // The product is the signed distance from the centre to the plane: centre at z = 5, plane
        // at z = 2 and n = +z give -3. The cube is centred on r and not on the given point, which
        // may lie far from the body.
        const gp_Pnt r = c.Translated(gp_Vec(n) * cp.Dot(gp_Vec(n)));
        Pt3D xAxis, yAxis;
        MakeFrameFromNormal(FromDir(n), &xAxis, &yAxis);
        const gp_Vec xv = ToVec(xAxis) * (0.5 * w);
        const gp_Vec yv = ToVec(yAxis) * (0.5 * w);
        // MakeBox builds from one corner along the frame's X, Y and n. gp_Ax2 derives its Y as n
        // cross X, so yAxis has to be that same direction for the face on the plane to be centred
        // on r.
        gp_Pnt corner = r.Translated(-xv).Translated(-yv);
        // From a corner on the plane the cube fills the front. Side 2 lowers it by its full
        // height, so that the part behind goes; any other value counts as side 1.
        if (side == 2)
            corner.Translate(gp_Vec(n) * -w);
        BRepPrimAPI_MakeBox make(gp_Ax2(corner, n, ToDir(xAxis)), w, w, w);
        make.Build();
        if (!make.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "cutting cube");
        *cube = make.Shape();
        return KernelResult::Success();
    });
}

// The body minus the shape (in place, ids through the history) at a given resolution.
KernelResult CutInPlace(BodyData* body, const TopoDS_Shape& tool, double fuzzy) {
    // The body is changed only in the last step, after the result was checked, so a failed cut
    // leaves it ready for another attempt with the same shape.
    return KernelGuard("GEI_CutByHalfSpace", KERR_BOOLEAN, [&]() {
        BRepAlgoAPI_Cut cut;
        TopTools_ListOfShape args, tools;
        args.Append(body->Shape());
        tools.Append(tool);
        cut.SetArguments(args);
        cut.SetTools(tools);
        if (fuzzy > 0.0)
            cut.SetFuzzyValue(fuzzy);
        cut.SetRunParallel(Standard_False);
        cut.Build();
        if (!cut.IsDone() || cut.HasErrors())
            return KernelResult::Failure(KERR_BOOLEAN);
        Handle(BRepTools_History) history = cut.History();
        ReplaceShapeKeepingIds(*body, cut.Shape(), history.get());
        return KernelResult::Success();
    });
}

}  // namespace

// ---- plane tools ----------------------------------------------------------------------------

double GEI_BodySizeMeasure(BodyData* body) {
    // Lengths and areas are added as plain numbers, so the sum serves only to compare bodies. A
    // cube of edge 2 gives 12 * 2 + 6 * 4 = 48; an edge shared by two faces is measured once.
    if (body == nullptr)
        return 0.0;
    double total = 0.0;
    KernelTry("GEI_BodySizeMeasure", [&]() {
        for (int32_t i = 1; i <= body->Edges().Extent(); ++i) {
            const TopoDS_Edge edge = TopoDS::Edge(body->Edges()(i));
            if (BRep_Tool::Degenerated(edge))
                continue;
            BRepAdaptor_Curve curve(edge);
            total += GCPnts_AbscissaPoint::Length(curve);
        }
        GProp_GProps props;
        BRepGProp::SurfaceProperties(body->Shape(), props);
        total += props.Mass();
    });
    return total;
}

bool KernelCutByHalfSpace(BodyData* body, const Pt3D& point, const Pt3D& normal, int16_t side,
                          KernelResult* failure) {
    if (failure)
        *failure = KernelResult::Success();
    if (body == nullptr)
        return false;
    if (!KernelUsablePoint(point) || !KernelUsablePoint(normal) || normal.Length() == 0.0) {
        if (failure)
            *failure = KernelResult::Failure(KERR_BAD_ARGUMENT, "cutting plane");
        return false;
    }
    const double m0 = GEI_BodySizeMeasure(body);
    TopoDS_Shape cube;
    KernelResult r = HalfSpaceCube(body, point, normal, side, &cube);
    if (r.ok()) {
        // The exact cut goes first. Only when it fails is the same cube tried with a fuzzy value,
        // which lets nearly coincident faces and edges count as touching.
        r = CutInPlace(body, cube, 0.0);
        if (!r.ok())
            r = CutInPlace(body, cube, 1e-4);
    }
    if (!r.ok()) {
        if (failure)
            *failure = r;
        return false;
    }
    const double m1 = GEI_BodySizeMeasure(body);
    // The limit is relative, with a floor for small bodies: for a cube of edge 2, which measures
    // 48, it is 4.8e-8. Cut in half the cube measures 20 + 16 = 36. A body cut away completely
    // measures 0 and gives false while *failure still reports success.
    const bool changed = std::fabs(m1 - m0) > 1e-9 * std::max(1.0, std::fabs(m0));
    return changed && m1 != 0.0;
}

Pt3D GEI_FaceMidPoint(Pt3D* out, BodyData* body, const KernelRef& face) {
    Pt3D mid;
    if (body != nullptr) {
        const KernelRef ref{body, face.kind, face.index};
        const TopoDS_Shape f = body->Resolve(ref);
        if (!f.IsNull() && f.ShapeType() == TopAbs_FACE) {
            KernelTry("GEI_FaceMidPoint", [&]() {
                double u0, u1, v0, v1;
                BRepTools::UVBounds(TopoDS::Face(f), u0, u1, v0, v1);
                BRepAdaptor_Surface surface(TopoDS::Face(f));
                // The middle of the parameter box is a point of the surface and may fall outside
                // the trimmed face, as in a flat ring, where it lands in the hole.
                mid = FromPnt(surface.Value(u0 + (u1 - u0) * 0.5, v0 + (v1 - v0) * 0.5));
            });
        }
    }
    if (out != nullptr)
        *out = mid;
    return mid;
}

// Each face counts once whatever its area. A box from 0 to 10 has mid points at z = 0, 10 and four
// times 5, mean 5; against a plane at z = 4 with an upward normal the distance is 1 and the answer
// 0. A mean exactly on the plane answers 1.
int16_t GEI_BodySideOfPlane(BodyData* body, const Pt3D& point, const Pt3D& normal) {
    Pt3D mean;
    const int32_t n = KernelCount(body, KernelKind::Face);
    for (int32_t i = 1; i <= n; ++i) {
        const Pt3D p = GEI_FaceMidPoint(nullptr, body, KernelRef{body, KernelKind::Face, i});
        mean.Add(p);
    }
    if (n > 0)
        mean.Set(mean.x / n, mean.y / n, mean.z / n);
    const Pt3D unit = normal.GetNormalized();
    const double distance = (mean.x - point.x) * unit.x + (mean.y - point.y) * unit.y +
                            (mean.z - point.z) * unit.z;
    return distance > 0.0 ? 0 : 1;
}

int16_t GEI_PlaneCutsBody(BodyData* body, const Pt3D& point, const Pt3D& normal) {
    if (body == nullptr)
        return 0;
    if (!KernelUsablePoint(point) || !KernelUsablePoint(normal) || normal.Length() == 0.0)
        return 1;  // no answer: as a section that fails
    // Stays -1 unless a section comes out, which sets a failed section apart from one without
    // edges.
    int32_t edges = -1;
    KernelTry("GEI_PlaneCutsBody", [&]() {
        BRepAlgoAPI_Section section(body->Shape(), gp_Pln(ToPnt(point), ToDir(normal)),
                                    Standard_False);
        section.SetRunParallel(Standard_False);
        section.Build();
        if (!section.IsDone() || section.HasErrors())
            return;
        // Only edges count: a plane that merely touches a corner yields a vertex and no edge, so
        // it is a miss.
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(section.Shape(), TopAbs_EDGE, map);
        edges = map.Extent();
    });
    return edges != 0 ? 1 : 0;
}

// ---- splits by a tool -------------------------------------------------------------------------

KernelResult KernelCellSplit(const BodyData* blank, const BodyData* tool,
                             std::vector<BodyData*>& cells) {
    if (blank == nullptr || tool == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    std::vector<BodyData*> made;
    const KernelResult r = KernelGuard("KernelCellSplit", KERR_BOOLEAN, [&]() {
        BOPAlgo_CellsBuilder builder;
        builder.AddArgument(blank->Shape());
        builder.AddArgument(tool->Shape());
        builder.SetRunParallel(Standard_False);
        builder.Perform();
        if (builder.HasErrors())
            return KernelResult::Failure(KERR_BOOLEAN, "cells");
        // Material 0 leaves the boundaries between cells in place, so that neighbouring cells stay
        // separate instead of merging into one.
        builder.AddAllToResult(0, Standard_False);
        if (builder.HasErrors())
            return KernelResult::Failure(KERR_BOOLEAN, "cells");
        Handle(BRepTools_History) history = builder.History();
        // Two boxes that overlap at a corner come out as three solids. Loose faces and edges are
        // passed over, since only solids become cells.
        for (TopExp_Explorer s(builder.Shape(), TopAbs_SOLID); s.More(); s.Next()) {
            BodyData* cell = NewBodyData(s.Current());
            if (cell == nullptr)
                return KernelResult::Failure(KERR_OUT_OF_MEMORY);
            // The cell goes into the list before its ids are set, so that the clean-up below also
            // reaches it when that step fails.
            made.push_back(cell);
            PropagateIds({blank, tool}, history.get(), *cell);
        }
        return KernelResult::Success();
    });
    if (!r.ok()) {
        DeleteAll(made);
        return r;
    }
    // The cells are handed over only after a complete split; a failure leaves the caller's list as
    // it was.
    cells.insert(cells.end(), made.begin(), made.end());
    return r;
}

int16_t KernelEdgeTouchesBody(const KernelRef& edge, BodyData* body) {
    if (edge.IsNull() || edge.kind != KernelKind::Edge || body == nullptr)
        return 0;
    const TopoDS_Shape e = edge.body->Resolve(edge);
    if (e.IsNull())
        return 0;
    int16_t related = 0;
    KernelTry("KernelEdgeTouchesBody", [&]() {
        if (BRep_Tool::Degenerated(TopoDS::Edge(e)))
            return;
        BRepAdaptor_Curve curve(TopoDS::Edge(e));
        BRepClass3d_SolidClassifier classifier(body->Shape());
        // Related when every sample lies inside or on the body.
        constexpr int kSamples = 5;
        for (int i = 0; i < kSamples; ++i) {
            // The samples sit in the middle of five equal parameter steps: on a range from 0 to 10
            // at 1, 3, 5, 7 and 9. The end points are never tested.
            const double t = curve.FirstParameter() +
                             (curve.LastParameter() - curve.FirstParameter()) * (i + 0.5) /
                                 kSamples;
            classifier.Perform(curve.Value(t), 1e-6);
            // A sample the classifier cannot place counts as outside here, while EdgeLeavesBody
            // ignores it; the two answers are therefore not exact opposites.
            if (classifier.State() == TopAbs_OUT || classifier.State() == TopAbs_UNKNOWN)
                return;
        }
        related = 1;
    });
    return related;
}

namespace {

// Whether some sampled point of the edge lies outside the body (degenerate edges and failed
// classifications say no).
bool EdgeLeavesBody(const KernelRef& edge, BodyData* body) {
    const TopoDS_Shape e = edge.body->Resolve(edge);
    if (e.IsNull())
        return false;
    bool leaves = false;
    KernelTry("EdgeLeavesBody", [&]() {
        if (BRep_Tool::Degenerated(TopoDS::Edge(e)))
            return;
        BRepAdaptor_Curve curve(TopoDS::Edge(e));
        BRepClass3d_SolidClassifier classifier(body->Shape());
        constexpr int kSamples = 5;
        for (int i = 0; i < kSamples && !leaves; ++i) {
            const double t = curve.FirstParameter() +
                             (curve.LastParameter() - curve.FirstParameter()) * (i + 0.5) /
                                 kSamples;
            classifier.Perform(curve.Value(t), 1e-6);
            leaves = classifier.State() == TopAbs_OUT;
        }
    });
    return leaves;
}

}  // namespace

// A piece with a face the blank does not have is material of the tool; the filter drops it
// when it reaches outside the blank (the tool's own leftovers), and keeps the blank's pieces,
// which are bounded by the tool's faces wherever the tool cut them.
bool KernelKeepSplitPiece(BodyData* body, BodyData* piece, bool filter) {
    if (!filter || body == nullptr || piece == nullptr)
        return true;
    // Faces are compared by id and not by shape, so the split must have carried the ids over to
    // the piece before. With blank ids 1 to 6, a piece with faces 1, 3 and 9 is foreign because of
    // 9.
    std::vector<int32_t> blankIds;
    for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i)
        blankIds.push_back(GEI_GetEntityId(KernelRef{body, KernelKind::Face, i}));
    bool foreign = false;
    for (int32_t i = 1; i <= KernelCount(piece, KernelKind::Face) && !foreign; ++i) {
        const int32_t id = GEI_GetEntityId(KernelRef{piece, KernelKind::Face, i});
        foreign = std::find(blankIds.begin(), blankIds.end(), id) == blankIds.end();
    }
    if (!foreign)
        return true;
    // The common part of blank and tool has tool faces as well, but its edges lie in or on the
    // blank, so it stays. One edge with a sample outside drops a piece.
    for (int32_t i = 1; i <= KernelCount(piece, KernelKind::Edge); ++i)
        if (EdgeLeavesBody(KernelRef{piece, KernelKind::Edge, i}, body))
            return false;
    return true;
}

int16_t GEI_AppendCheckedLumps(BodyData* body, qenList* list) {
    std::vector<BodyData*> lumps;
    // The lumps must stand on their own, because the body is deleted before they are looked at,
    // and also when the separation failed.
    const bool separated = KernelSeparateLumps(body, lumps).ok();
    GEI_DeleteAcisEntity(body);
    if (!separated)
        return 1;
    for (BodyData* lump : lumps) {
        if (GEI_CheckEntity(lump)) {
            if (list == nullptr || !list->Append(lump))
                GEI_DeleteAcisEntity(lump);
            continue;
        }
        BodyData* healed = nullptr;
        // The healed form is a body of its own beside the lump: it goes into the list or is
        // deleted, and the failed lump is deleted in either case.
        if (GEI_HealBody(lump, &healed) && (list == nullptr || !list->Append(healed)))
            GEI_DeleteAcisEntity(healed);
        GEI_DeleteAcisEntity(lump);
    }
    return 1;
}

// ---- trim solid ---------------------------------------------------------------------------------

BodyData* KernelSweepWireBothWays(const BodyData* wire, const Pt3D& direction, double length) {
    if (wire == nullptr || !(length > 0.0) || direction.Length() == 0.0)
        return nullptr;
    BodyData* sheet = nullptr;
    KernelTry("KernelSweepWireBothWays", [&]() {
        const gp_Vec unit(ToDir(direction));
        gp_Trsf back;
        // The wire is moved back by the length and then swept twice as far: with length 5 along +z
        // a wire at z = 0 starts at z = -5 and ends at z = 5. Moved returns a relocated shape and
        // leaves the wire where it was.
        back.SetTranslation(unit * -length);
        const TopoDS_Shape start = wire->Shape().Moved(TopLoc_Location(back));
        BRepPrimAPI_MakePrism prism(start, unit * (2.0 * length), Standard_True);
        if (!prism.IsDone())
            return;
        sheet = NewBodyData(prism.Shape());
    });
    return sheet;
}
