// Half-space cuts, plane tests, cellular splits of a body by a tool and the trim-solid feature.
// Every cut and split carries the face and edge ids of its inputs through its history.
#include "kernel/body_split.h"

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
#include "kernel/body_boolean.h"
#include "kernel/body_cover.h"
#include "kernel/body_heal.h"
#include "model/curve_makers.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "kernel/kernel_wires.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_pick.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "math/frames.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// Cuts and splits bodies with OCCT booleans. Kernel-level functions work on BodyData and answer a
// KernelResult; the entity-level ones copy the bodies of blank and tool, so the originals stay as
// they are, and work on the copies. GEI_SplitBody tries the cellular split first and falls back to
// three booleans, while GEI_CutWithSweep builds a trimming tool by category and subtracts it.
// Ownership is manual: BodyList deletes what it still holds when its scope ends, so early returns
// need no cleanup, and a result must be released from it to survive.
struct BodyList {
    std::vector<BodyData*> items;
    ~BodyList() {
        for (BodyData* b : items)
            GEI_DeleteAcisEntity(b);
    }
    // Hands the body over to the caller. The slot stays in the list as null, so the indices of the
    // other items still hold.
    BodyData* Release(size_t i) {
        BodyData* b = items[i];
        items[i] = nullptr;
        return b;
    }
};

// Emptying the list afterwards keeps the deleted pointers from being used again.
void DeleteAll(std::vector<BodyData*>& bodies) {
    for (BodyData* b : bodies)
        GEI_DeleteAcisEntity(b);
    bodies.clear();
}

// Appends bodies to a pointer list; what the list cannot take is deleted.
void AppendAll(std::vector<BodyData*>& bodies, qenList* list) {
    // Ownership of each body ends here either way: the list takes it, or it is deleted. With a
    // null list all of them are deleted.
    for (BodyData* b : bodies)
        if (list == nullptr || !list->Append(b))
            GEI_DeleteAcisEntity(b);
    bodies.clear();
}

// The cube that removes one side of the plane from a body of the given box, or a failure.
KernelResult HalfSpaceCube(BodyData* body, const Pt3D& point, const Pt3D& normal, int16_t side,
                           TopoDS_Shape* cube) {
    return KernelGuard("GEI_CutByHalfSpace", KERR_MAKE_SHAPE, [&]() {
        Bnd_Box box;
        BRepBndLib::Add(body->Shape(), box);
        // A void box has no corners to read, so this test has to come before Get.
        if (box.IsVoid())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the body has no extent");
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        // Bnd_Box adds a gap of its own; the cube is sized from the geometry's box.
        const double gap = box.GetGap();
        // Get returns the corners already widened by the gap, so it is taken off again on both
        // sides.
        x0 += gap, y0 += gap, z0 += gap, x1 -= gap, y1 -= gap, z1 -= gap;
        const double d = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) +
                                   (z1 - z0) * (z1 - z0));
        // Ten diagonals make the cube far larger than the body: a box of 3 x 4 x 12 has d = 13 and
        // w = 130, so the cube reaches 65 to each side of its axis, while the body reaches at most
        // 6.5 from its centre.
        const double w = 10.0 * d;
        if (!(w > 1e-9))
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the body has no extent");
        const gp_Pnt c(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1));
        const gp_Dir n = ToDir(normal);
        // The point of the plane straight opposite the centre of the body.
        const gp_Vec cp(c, ToPnt(point));
        // The centre moves along the normal by its signed distance to the plane. With the centre
        // at the origin, the plane point (5, 7, 2) and the normal (0, 0, 1), the dot product is 2
        // and r is (0, 0, 2). However far off the given plane point lies, the cube stays centred
        // over the body.
        const gp_Pnt r = c.Translated(gp_Vec(n) * cp.Dot(gp_Vec(n)));
        Pt3D xAxis, yAxis;
        MakeFrameFromNormal(FromDir(n), &xAxis, &yAxis);
        const gp_Vec xv = ToVec(xAxis) * (0.5 * w);
        const gp_Vec yv = ToVec(yAxis) * (0.5 * w);
        // From r, half a width back along both in-plane axes gives the corner from which the box
        // grows by w along each axis, so r ends up in the middle of the face that lies on the
        // plane.
        gp_Pnt corner = r.Translated(-xv).Translated(-yv);
        // The box grows along the normal and so covers the front of the plane. For side 2 it
        // starts one width further back and ends at the plane, covering what lies behind; any
        // other value acts as side 1.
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
    return KernelGuard("GEI_CutByHalfSpace", KERR_BOOLEAN, [&]() {
        BRepAlgoAPI_Cut cut;
        TopTools_ListOfShape args, tools;
        args.Append(body->Shape());
        tools.Append(tool);
        cut.SetArguments(args);
        cut.SetTools(tools);
        // With 0 the fuzzy value is not set and the operation works with the tolerances of the
        // shapes alone.
        if (fuzzy > 0.0)
            cut.SetFuzzyValue(fuzzy);
        cut.SetRunParallel(Standard_False);
        cut.Build();
        // Nothing has touched the body up to here, so a failed cut leaves it whole and the caller
        // can try again with another fuzzy value.
        if (!cut.IsDone() || cut.HasErrors())
            return KernelResult::Failure(KERR_BOOLEAN);
        // The handle keeps the history alive while its raw pointer is in use; the ids of the old
        // faces and edges are carried to the new shape through it.
        Handle(BRepTools_History) history = cut.History();
        ReplaceShapeKeepingIds(*body, cut.Shape(), history.get());
        return KernelResult::Success();
    });
}

}  // namespace

// ---- plane tools ----------------------------------------------------------------------------

double GEI_BodySizeMeasure(BodyData* body) {
    if (body == nullptr)
        return 0.0;
    // Lengths and areas are added although their units differ, as the sum only serves to tell a
    // changed body from an unchanged one. A 10 cube with its twelve edges counted once each gives
    // 120 + 600 = 720; cut to half its height it gives 100 + 400 = 500. An exception leaves what
    // was summed so far.
    double total = 0.0;
    KernelTry("GEI_BodySizeMeasure", [&]() {
        for (int32_t i = 1; i <= body->Edges().Extent(); ++i) {
            const TopoDS_Edge edge = TopoDS::Edge(body->Edges()(i));
            // A degenerated edge, such as the pole of a sphere, has no 3D curve to measure.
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

int16_t GEI_CutByHalfSpace(BodyData* body, const Pt3D& point, const Pt3D& normal, int16_t side) {
    if (body == nullptr)
        return 0;
    if (!KernelUsablePoint(point) || !KernelUsablePoint(normal) || normal.Length() == 0.0) {
        GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT, "cutting plane"), nullptr,
                        nullptr);
        return 0;
    }
    // Has to be taken before the cut, which replaces the shape in place.
    const double m0 = GEI_BodySizeMeasure(body);
    TopoDS_Shape cube;
    KernelResult r = HalfSpaceCube(body, point, normal, side, &cube);
    if (r.ok()) {
        r = CutInPlace(body, cube, 0.0);
        // The second try treats gaps of up to 1e-4 as contact, which can get past nearly
        // coincident faces that the exact cut fails on.
        if (!r.ok())
            r = CutInPlace(body, cube, 1e-4);
    }
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    const double m1 = GEI_BodySizeMeasure(body);
    // The threshold grows with the body but never falls below 1e-9: a measure of 500 needs a
    // change of more than 5e-7, one of 0.2 a change of more than 1e-9.
    const bool changed = std::fabs(m1 - m0) > 1e-9 * std::max(1.0, std::fabs(m0));
    // A body cut away completely measures 0 and answers 0 like an unchanged one, though its shape
    // has been replaced by then.
    return changed && m1 != 0.0 ? 1 : 0;
}

Pt3D GEI_FaceMidPoint(Pt3D* out, BodyData* body, const KernelRef& face) {
    Pt3D mid;
    if (body != nullptr) {
        // Only the kind and index of the given reference count; it is bound to the body passed in,
        // whatever body it names itself.
        const KernelRef ref{body, face.kind, face.index};
        const TopoDS_Shape f = body->Resolve(ref);
        if (!f.IsNull() && f.ShapeType() == TopAbs_FACE) {
            KernelTry("GEI_FaceMidPoint", [&]() {
                double u0, u1, v0, v1;
                // These are the bounds of the trimmed face, not of the whole surface. Their middle
                // lies on the surface but not necessarily on the face: for a flat ring it falls in
                // the hole.
                BRepTools::UVBounds(TopoDS::Face(f), u0, u1, v0, v1);
                BRepAdaptor_Surface surface(TopoDS::Face(f));
                mid = FromPnt(surface.Value(u0 + (u1 - u0) * 0.5, v0 + (v1 - v0) * 0.5));
            });
        }
    }
    if (out != nullptr)
        *out = mid;
    return mid;
}

int16_t GEI_BodySideOfPlane(BodyData* body, const Pt3D& point, const Pt3D& normal) {
    Pt3D mean;
    const int32_t n = KernelCount(body, KernelKind::Face);
    for (int32_t i = 1; i <= n; ++i) {
        const Pt3D p = GEI_FaceMidPoint(nullptr, body, KernelRef{body, KernelKind::Face, i});
        // Each face weighs the same, whatever its area. For a box from z = 0 to 10 the mid points
        // have z = 0, 10 and four times 5, so the mean is 5; against a plane at z = 4 with its
        // normal up the distance is 1 and the answer 0.
        mean.Add(p);
    }
    // Without faces the mean stays at the origin, and the origin is what gets tested.
    if (n > 0)
        mean.Set(mean.x / n, mean.y / n, mean.z / n);
    const Pt3D unit = normal.GetNormalized();
    const double distance = (mean.x - point.x) * unit.x + (mean.y - point.y) * unit.y +
                            (mean.z - point.z) * unit.z;
    // A mean lying exactly on the plane counts as behind.
    return distance > 0.0 ? 0 : 1;
}

int16_t GEI_PlaneCutsBody(BodyData* body, const Pt3D& point, const Pt3D& normal) {
    if (body == nullptr)
        return 0;
    if (!KernelUsablePoint(point) || !KernelUsablePoint(normal) || normal.Length() == 0.0)
        return 1;  // no answer: as a section that fails
    // Stays -1 when the section fails or throws. As the answer tests for "not 0", a failure then
    // counts as a cut, while a section that worked but has no edges counts as a miss.
    int32_t edges = -1;
    KernelTry("GEI_PlaneCutsBody", [&]() {
        BRepAlgoAPI_Section section(body->Shape(), gp_Pln(ToPnt(point), ToDir(normal)),
                                    Standard_False);
        section.SetRunParallel(Standard_False);
        section.Build();
        if (!section.IsDone() || section.HasErrors())
            return;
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
    // Cells are collected here first, so a failure halfway can delete them and the caller's list
    // stays untouched.
    std::vector<BodyData*> made;
    const KernelResult r = KernelGuard("KernelCellSplit", KERR_BOOLEAN, [&]() {
        BOPAlgo_CellsBuilder builder;
        builder.AddArgument(blank->Shape());
        builder.AddArgument(tool->Shape());
        builder.SetRunParallel(Standard_False);
        builder.Perform();
        if (builder.HasErrors())
            return KernelResult::Failure(KERR_BOOLEAN, "cells");
        // Material 0 keeps the boundaries between neighbouring cells. Under a common material,
        // cells that touch could be merged back into one when the boundaries are removed.
        builder.AddAllToResult(0, Standard_False);
        if (builder.HasErrors())
            return KernelResult::Failure(KERR_BOOLEAN, "cells");
        Handle(BRepTools_History) history = builder.History();
        // Only solids become cells. Two overlapping solids give three, while a sheet tool divides
        // the blank but adds no cell of its own.
        for (TopExp_Explorer s(builder.Shape(), TopAbs_SOLID); s.More(); s.Next()) {
            BodyData* cell = NewBodyData(s.Current());
            if (cell == nullptr)
                return KernelResult::Failure(KERR_OUT_OF_MEMORY);
            made.push_back(cell);
            // Both inputs are sources, so a cell's faces can carry ids from the blank or from the
            // tool. GEI_KeepSplitPiece relies on this to tell them apart.
            PropagateIds({blank, tool}, history.get(), *cell);
        }
        return KernelResult::Success();
    });
    if (!r.ok()) {
        DeleteAll(made);
        return r;
    }
    cells.insert(cells.end(), made.begin(), made.end());
    return r;
}

int16_t GEI_SubtractToolCopy(BodyData* body, EntData* tool, int16_t mode) {
    BodyData* copy = nullptr;
    if (body == nullptr || !GEI_CopyBody(tool, &copy))
        return 0;
    BodyList held;
    held.items.push_back(copy);
    KernelResult r = KernelResult::Success();
    // The reversal has to come before the tool is made one-sided, as the side that is removed
    // depends on the orientation. Modes 1 and 2 thus take away opposite sides.
    if (mode == 2)
        r = KernelReverseBody(copy);
    if (r.ok())
        r = KernelMakeOneSidedTool(copy);
    if (r.ok())
        r = KernelBooleanInto(1, body, copy, 0.0);
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    return 1;
}

int16_t GEI_SplitOffLumps(EntData* blank, EntData* tool, qenList* pieces) {
    BodyData* a = nullptr;
    if (!GEI_CopyBody(blank, &a))
        return 0;
    BodyList held;
    held.items.push_back(a);
    BodyData* b = nullptr;
    const KernelResult copied = KernelCopyBody(a, &b);
    if (!copied.ok()) {
        GEI_ReportError(copied, blank, nullptr);
        return 0;
    }
    held.items.push_back(b);
    // Two equal copies of the blank lose opposite sides of the tool, so together they make up the
    // blank again. Both cuts must succeed before any lump reaches the list.
    if (!GEI_SubtractToolCopy(a, tool, 1) || !GEI_SubtractToolCopy(b, tool, 2))
        return 0;
    for (BodyData* part : {a, b}) {
        std::vector<BodyData*> lumps;
        const KernelResult r = KernelSeparateLumps(part, lumps);
        if (!r.ok()) {
            GEI_ReportError(r, blank, nullptr);
            return 0;
        }
        AppendAll(lumps, pieces);
    }
    return 1;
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
            // The samples sit in the middle of five equal steps: over a range of 0 to 10 at 1, 3,
            // 5, 7 and 9. The ends are left out, so an edge that merely starts on the body does
            // not pass because of that contact.
            const double t = curve.FirstParameter() +
                             (curve.LastParameter() - curve.FirstParameter()) * (i + 0.5) /
                                 kSamples;
            classifier.Perform(curve.Value(t), 1e-6);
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
            // One sample clearly outside is enough. Unlike in KernelEdgeTouchesBody, an unknown
            // state does not count here, so in doubt the edge does not leave and the piece is
            // kept.
            leaves = classifier.State() == TopAbs_OUT;
        }
    });
    return leaves;
}

}  // namespace

// A piece with a face the blank does not have is material of the tool; the filter drops it
// when it reaches outside the blank (the tool's own leftovers), and keeps the blank's pieces,
// which are bounded by the tool's faces wherever the tool cut them.
int16_t GEI_KeepSplitPiece(EntData* blank, BodyData* piece, int16_t filter) {
    BodyData* body = GEI_GetEntity(blank);
    if (filter == 0 || body == nullptr || piece == nullptr)
        return 1;
    std::vector<int32_t> blankIds;
    for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i)
        blankIds.push_back(GEI_GetEntityId(KernelRef{body, KernelKind::Face, i}));
    bool foreign = false;
    for (int32_t i = 1; i <= KernelCount(piece, KernelKind::Face) && !foreign; ++i) {
        const int32_t id = GEI_GetEntityId(KernelRef{piece, KernelKind::Face, i});
        // Faces are compared by id, not by shape, so this depends on the ids having been carried
        // through the split. One face with an id the blank lacks is enough.
        foreign = std::find(blankIds.begin(), blankIds.end(), id) == blankIds.end();
    }
    // A piece bounded by the blank's faces alone is kept without the slower edge classification.
    if (!foreign)
        return 1;
    // The common part also has faces of the tool, but its edges lie inside or on the blank, so it
    // passes. A leftover of the tool has edges running outside and is dropped.
    for (int32_t i = 1; i <= KernelCount(piece, KernelKind::Edge); ++i)
        if (EdgeLeavesBody(KernelRef{piece, KernelKind::Edge, i}, body))
            return 0;
    return 1;
}

int16_t GEI_CellSplit(EntData* blank, EntData* tool, int16_t filter, qenList* pieces,
                      KernelResult* outcome) {
    // Set before anything can fail. If a body cannot be copied, the answer is 0 while *outcome
    // still says success, so callers have to test the return value first.
    if (outcome != nullptr)
        *outcome = KernelResult::Success();
    BodyData* a = nullptr;
    BodyData* b = nullptr;
    if (!GEI_CopyBody(blank, &a))
        return 0;
    BodyList held;
    held.items.push_back(a);
    if (!GEI_CopyBody(tool, &b))
        return 0;
    held.items.push_back(b);
    std::vector<BodyData*> cells;
    const KernelResult r = KernelCellSplit(a, b, cells);
    if (!r.ok()) {
        if (outcome != nullptr)
            *outcome = r;
        return 0;
    }
    // The loop takes the pointers by reference so that a dropped cell can be nulled in place and
    // passed over when the kept ones are gathered. The pieces keep the order of the cells.
    for (BodyData*& cell : cells)
        if (!GEI_KeepSplitPiece(blank, cell, filter)) {
            GEI_DeleteAcisEntity(cell);
            cell = nullptr;
        }
    std::vector<BodyData*> kept;
    for (BodyData* cell : cells)
        if (cell != nullptr)
            kept.push_back(cell);
    AppendAll(kept, pieces);
    return 1;
}

int16_t GEI_AppendCheckedLumps(BodyData* body, qenList* list) {
    std::vector<BodyData*> lumps;
    const bool separated = KernelSeparateLumps(body, lumps).ok();
    // The body is used up even when separating fails, so callers must hand over ownership and not
    // touch it afterwards.
    GEI_DeleteAcisEntity(body);
    if (!separated)
        return 1;
    for (BodyData* lump : lumps) {
        if (GEI_CheckEntity(lump)) {
            if (list == nullptr || !list->Append(lump))
                GEI_DeleteAcisEntity(lump);
            continue;
        }
        // Healing gives a separate body, so the faulty lump is deleted whether or not it worked; a
        // lump that cannot be healed is left out of the list.
        BodyData* healed = nullptr;
        if (GEI_HealBody(lump, &healed) && (list == nullptr || !list->Append(healed)))
            GEI_DeleteAcisEntity(healed);
        GEI_DeleteAcisEntity(lump);
    }
    return 1;
}

int16_t GEI_SplitBody(EntData* blank, EntData* tool, int16_t filter, qenList* pieces) {
    if (pieces == nullptr)
        return 0;
    KernelResult outcome;
    // The count covers the whole list, including pieces that were in it before the call. A failed
    // cellular split has appended nothing, so the fallback below starts without duplicates.
    if (GEI_CellSplit(blank, tool, filter, pieces, &outcome))
        return static_cast<int16_t>(pieces->GetCount());
    BodyList b, t;
    // Each boolean writes its result into its first operand, so each of the three needs a fresh
    // pair of copies.
    for (int i = 0; i < 3; ++i) {
        BodyData* copy = nullptr;
        if (!GEI_CopyBody(blank, &copy))
            return 0;
        b.items.push_back(copy);
        copy = nullptr;
        if (!GEI_CopyBody(tool, &copy))
            return 0;
        t.items.push_back(copy);
    }
    KernelResult r = KernelBooleanInto(1, b.items[0], t.items[0], 0.0);  // blank minus tool
    if (r.ok())
        r = KernelBooleanInto(2, t.items[1], b.items[1], 0.0);  // the common part
    if (r.ok())
        r = KernelBooleanInto(1, t.items[2], b.items[2], 0.0);  // tool minus blank
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    // The results sit in the first operands: b[0], t[1] and t[2]. They are released because
    // GEI_AppendCheckedLumps deletes them itself; the other three copies go with the lists at the
    // return.
    GEI_AppendCheckedLumps(b.Release(0), pieces);
    GEI_AppendCheckedLumps(t.Release(1), pieces);
    GEI_AppendCheckedLumps(t.Release(2), pieces);
    return static_cast<int16_t>(pieces->GetCount());
}

// ---- trim solid ---------------------------------------------------------------------------------

BodyData* KernelSweepWireBothWays(const BodyData* wire, const Pt3D& direction, double length) {
    if (wire == nullptr || !(length > 0.0) || direction.Length() == 0.0)
        return nullptr;
    BodyData* sheet = nullptr;
    KernelTry("KernelSweepWireBothWays", [&]() {
        const gp_Vec unit(ToDir(direction));
        gp_Trsf back;
        // The wire is first moved back by the length and then swept by twice that: with 50 the
        // sheet runs from -50 to +50 around the wire. Moved only sets a location on a new shape,
        // so the wire itself stays put.
        back.SetTranslation(unit * -length);
        const TopoDS_Shape start = wire->Shape().Moved(TopLoc_Location(back));
        // Standard_True makes the prism copy its base, so the sheet shares no geometry with the
        // wire and the wire can be deleted afterwards.
        BRepPrimAPI_MakePrism prism(start, unit * (2.0 * length), Standard_True);
        if (!prism.IsDone())
            return;
        sheet = NewBodyData(prism.Shape());
    });
    return sheet;
}

BodyData* GEI_SheetFromTrimCurve(EntData* curve, EntData* blank, Pt3D direction) {
    if (curve == nullptr)
        return nullptr;
    // Used when either entity has no usable box.
    double length = 50.0;
    direction.Normalize();
    Pt3D tLow, tHigh, bLow, bHigh;
    bool boxes = true;
    for (EntData* e : {blank, curve}) {
        if (e == nullptr) {
            boxes = false;
            continue;
        }
        // Extents are made on demand: an entity that has none yet is tessellated first. A box
        // whose minimum exceeds its maximum in x counts as empty.
        if (e->Extents == nullptr) {
            e->Tessellate(1, 0, 0);
            e->UpdateExtents(17);
        }
        if (e->Extents == nullptr || e->Extents->modelMin.x > e->Extents->modelMax.x) {
            boxes = false;
            continue;
        }
        (e == blank ? bLow : tLow) = e->Extents->modelMin;
        (e == blank ? bHigh : tHigh) = e->Extents->modelMax;
    }
    if (boxes) {
        // The longest of three spans wins. A blank from (0, 0, 0) to (30, 40, 0) with a curve from
        // (-30, -40, 0) to (0, -40, 0) gives 100, 50 and 30, so the sheet reaches 100 to each side
        // of the curve.
        const Pt3D a = Pt3DSubtract(&bHigh, &tLow);
        const Pt3D b = Pt3DSubtract(&bHigh, &bLow);
        const Pt3D t = Pt3DSubtract(&tHigh, &tLow);
        length = std::max({a.Length(), b.Length(), t.Length()});
    }
    BodyData* wire = nullptr;
    if (!GEI_EntityToWire(curve, &wire))
        return nullptr;
    BodyData* sheet = KernelSweepWireBothWays(wire, direction, length);
    GEI_DeleteAcisEntity(wire);
    return sheet;
}

int16_t GEI_KeepNearestPiece(EntData* blank, EntData* tool, SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    qenList pieces;
    KernelResult outcome;
    // Filter 0 keeps every cell, so a leftover of the tool can win as well if it lies nearest to
    // the point.
    if (!GEI_CellSplit(blank, tool, 0, &pieces, &outcome)) {
        // A failure with a successful outcome means that a body could not be copied, so it is
        // reported as a missing body.
        GEI_ReportError(outcome.ok() ? KernelResult::Failure(KERR_NO_BODY) : outcome, nullptr,
                        nullptr);
        return 0;
    }
    const Pt3D target(FeatureDimension(solid, 3), FeatureDimension(solid, 4),
                      FeatureDimension(solid, 5));
    BodyData* winner = nullptr;
    double best = 1e8;
    for (int32_t i = 0; i < pieces.GetCount(); ++i) {
        auto* piece = static_cast<BodyData*>(pieces.GetItem(i));
        Pt3D closest;
        double u = 0.0, v = 0.0;
        int32_t faceId = -1;
        if (GEI_ClosestPointOnFaces(piece, target, &closest, &u, &v, &faceId)) {
            const double d = Pt3DSubtract(&closest, &target).Length();
            // With a strict comparison the earlier cell wins a tie: distances of 4, 2 and 2 pick
            // the second. A cell at 1e8 or beyond is never picked.
            if (d < best) {
                best = d;
                winner = piece;
            }
        }
    }
    for (int32_t i = 0; i < pieces.GetCount(); ++i) {
        auto* piece = static_cast<BodyData*>(pieces.GetItem(i));
        // The winner alone is spared, as it goes into the solid below. Without a winner all pieces
        // are deleted here.
        if (piece != winner)
            GEI_DeleteAcisEntity(piece);
    }
    if (winner == nullptr) {
        GEI_ReportError(KernelResult::Failure(KERR_NOT_FOUND), nullptr, nullptr);
        return 0;
    }
    GEI_SetEntity(solid, winner, 0);
    return 1;
}

int16_t GEI_CutWithSweep(EntData* blank, EntData* tool, SolidClass* solid) {
    if (solid == nullptr || tool == nullptr)
        return 0;
    const Pt3D direction = FeatureXAxis(solid);
    BodyData* body = nullptr;
    if (!GEI_CopyBody(blank, &body))
        return 0;
    BodyList held;
    held.items.push_back(body);
    BodyData* trimTool = nullptr;
    switch (tool->GetCategory()) {
    case 1:
    case 22:
        trimTool = GEI_SheetFromTrimCurve(tool, blank, direction);
        break;
    case 2:
        // The disk is reversed at once, and so is the copied surface of category 15; the swept
        // curve is not. Option 1 of the solid then flips each of them once more, which turns these
        // two back to their first orientation.
        trimTool = GEI_PlaneToDiskBody(tool, 300.0);
        if (trimTool != nullptr)
            (void)KernelReverseBody(trimTool);
        break;
    case 4:
        // This case leaves the function and stores its own result; the copy of the blank made
        // above is deleted with the holder.
        return GEI_KeepNearestPiece(blank, tool, solid);
    case 15:
        if (!GEI_CopyBody(tool, &trimTool))
            return 0;
        (void)KernelReverseBody(trimTool);
        break;
    default:
        break;
    }
    if (trimTool == nullptr)
        return 0;
    held.items.push_back(trimTool);
    KernelResult r = KernelResult::Success();
    if (FeatureOption(solid, 1) != 0)
        r = KernelReverseBody(trimTool);
    if (r.ok())
        r = KernelMakeOneSidedTool(trimTool);
    if (r.ok())
        r = KernelBooleanInto(1, body, trimTool, 0.0);
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    // Slot 0 is the cut copy of the blank. Released, it lives on in the solid, while the trimming
    // tool is deleted at the return.
    GEI_SetEntity(solid, held.Release(0), 0);
    return 1;
}
