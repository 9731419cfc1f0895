// Booleans of bodies with their retry ladders, one-sided sheet tools, combination, lump listing
// and the split of a body by a plane. Ids travel through every algorithm's history. The
// features on solids built from these are in solids/features/solid_booleans.h.
#include "kernel/ops/body_boolean.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepTools_History.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <cmath>
#include <vector>

#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_split.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "kernel/ops/body_heal.h"
#include "kernel/parallel_for.h"

namespace {

// Sets the kernel's absolute resolution for one call and puts the previous value back on every
// way out.
class ScopedResAbs {
public:
    // The current resolution is read into saved_ before anything is set, so the destructor can
    // restore it. A value of 0 or less leaves the setting alone, which is how callers ask for
    // whatever resolution is in force.
    explicit ScopedResAbs(double value) : saved_(KernelOptions_GetResAbs()) {
        if (value > 0.0)
            KernelOptions_SetResAbs(value);
    }
    ~ScopedResAbs() { KernelOptions_SetResAbs(saved_); }
    // Copying is ruled out because a second copy would write the old resolution back a second
    // time, possibly in the middle of a later scope.
    ScopedResAbs(const ScopedResAbs&) = delete;
    ScopedResAbs& operator=(const ScopedResAbs&) = delete;

private:
    double saved_;
};

// Null means that no attempt is made to fail. The pointer is global, so a probe stays in force for
// later Booleans until it is replaced or reset.
KernelBooleanProbe gBooleanProbe = nullptr;

// Whether the test seam fails this attempt.
bool ProbeFails(int16_t op, const BodyData* tool) {
    // The resolution is read at the moment of asking, so a caller that wants the probe to see a
    // retry's value must have its ScopedResAbs in place already.
    return gBooleanProbe != nullptr && gBooleanProbe(op, KernelOptions_GetResAbs(), tool);
}

bool HasSolidIn(const TopoDS_Shape& shape) {
    TopExp_Explorer solid(shape, TopAbs_SOLID);
    return solid.More();
}

// Gives the body the shape and ids of another (the body keeps its own id, colour and flags).
// The body is a Boolean's result from now on and keeps its mesh after its display faceting:
// its faces that the Boolean left as they were carry the triangulation they had in the inputs.
void TakeResult(BodyData* body, BodyData* result) {
    // The result is consumed: its shape and ids move into the body and then it is deleted, so the
    // caller must not use its pointer afterwards. The body object itself stays, which keeps
    // pointers to the blank valid across a Boolean.
    body->SetShape(result->Shape());
    body->keepsMesh = true;
    body->ids = result->ids;
    body->subColors = result->subColors;
    GEI_DeleteAcisEntity(result);
}

// Owning list of bodies: deletes whatever is still in it.
struct BodyList {
    // A slot is set to null once its body has been handed on, so that the destructor does not
    // delete a body that somebody else now owns.
    std::vector<BodyData*> items;
    ~BodyList() {
        for (BodyData* b : items)
            GEI_DeleteAcisEntity(b);
    }
};

void DeleteAll(std::vector<BodyData*>& bodies) {
    for (BodyData* b : bodies)
        GEI_DeleteAcisEntity(b);
    bodies.clear();
}

}  // namespace

// ---- body-level cores ---------------------------------------------------------------------

void KernelSetBooleanProbe(KernelBooleanProbe probe) {
    gBooleanProbe = probe;
}

// The Boolean builds a separate result, and only a success reaches TakeResult, which is why a
// failed attempt leaves the blank as it was and the ladders can try again with the same blank.
KernelResult KernelBooleanInto(int16_t op, BodyData* blank, const BodyData* tool, double resAbs) {
    if (blank == nullptr || tool == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    // The kind is cast straight to the enumeration below, so the range has to be checked first.
    if (op < 0 || op > 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "Boolean kind");
    BodyData* out = nullptr;
    KernelResult r;
    {
        // The inner block ends the scope as soon as the attempt is over, so the resolution is back
        // at its old value before the blank takes the result. The probe is asked inside it and
        // therefore sees the retry's resolution.
        ScopedResAbs scope(resAbs);
        if (ProbeFails(op, tool))
            r = KernelResult::Failure(KERR_BOOLEAN);
        else
            r = KernelBoolean(static_cast<KernelBooleanOp>(op), blank, tool, &out);
    }
    if (!r.ok())
        return r;
    TakeResult(blank, out);
    return r;
}

KernelResult KernelMergeSameDomain(BodyData* body) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelMergeSameDomain", KERR_NOT_DONE, [&]() {
        // The Boolean of sheets leaves a shared face in the shell of each input: every face
        // once, in one compound, before the faces on one surface are merged.
        BRep_Builder builder;
        TopoDS_Compound faces;
        builder.MakeCompound(faces);
        // The body's face map counts from 1 and holds a face once even when several shells use it,
        // which is what removes the duplicates.
        for (int32_t f = 1; f <= body->Faces().Extent(); ++f)
            builder.Add(faces, body->Faces()(f));
        // A body with a solid keeps its structure, because a loose compound of its faces would no
        // longer be a solid. The faces themselves are the same shapes as before, so no history is
        // needed to carry the ids here.
        if (!HasSolidIn(body->Shape()) && body->Faces().Extent() > 0)
            ReplaceShapeKeepingIds(*body, faces, nullptr);
        // The flags ask for edges and faces to be merged, but not for B-spline pieces to be joined
        // into one curve or surface.
        ShapeUpgrade_UnifySameDomain unify(body->Shape(), Standard_True, Standard_True,
                                           Standard_False);
        unify.Build();
        const TopoDS_Shape merged = unify.Shape();
        if (merged.IsNull())
            return KernelResult::Failure(KERR_NOT_DONE, "merging faces");
        // Merged faces and edges are new shapes, so their ids can only be found through the
        // history of the merge, unlike in the regrouping step above.
        Handle(BRepTools_History) history = unify.History();
        ReplaceShapeKeepingIds(*body, merged, history.get());
        return KernelResult::Success();
    });
}

namespace {

// Every tool cut from (1) or united with (0) the blank in one Boolean; the blank is replaced in
// place with its ids carried, untouched on failure.
template <class Algo>
KernelResult BooleanWithAll(const char* where, int16_t op, BodyData* blank,
                            const std::vector<const BodyData*>& tools) {
    // The arguments are checked before anything is built, and one null tool refuses the whole
    // call. An empty tool list is a success that leaves the blank alone, and the probe is asked
    // after that check because it is given the first tool.
    if (blank == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    for (const BodyData* t : tools)
        if (t == nullptr)
            return KernelResult::Failure(KERR_NO_BODY);
    if (tools.empty())
        return KernelResult::Success();
    if (ProbeFails(op, tools.front()))
        return KernelResult::Failure(KERR_BOOLEAN);
    BodyData* out = nullptr;
    const KernelResult r = KernelGuard(where, KERR_BOOLEAN, [&]() {
        Algo algo;
        TopTools_ListOfShape args, toolShapes;
        // The blank is the only argument and the bodies to cut or unite are all tools. For a cut
        // this split decides what is kept: material of the arguments that lies outside every tool.
        args.Append(blank->Shape());
        for (const BodyData* t : tools)
            toolShapes.Append(t->Shape());
        algo.SetArguments(args);
        algo.SetTools(toolShapes);
        // The options have to be set before Build, which is where the algorithm does its work.
        algo.SetFuzzyValue(KernelOptions_FuzzyValue());
        algo.SetRunParallel(KernelRunsParallel());
        algo.Build();
        if (!algo.IsDone() || algo.HasErrors())
            return KernelResult::Failure(KERR_BOOLEAN);
        out = NewBodyData(algo.Shape());
        if (out == nullptr)
            return KernelResult::Failure(KERR_BOOLEAN, "empty result");
        // The inputs are listed blank first and then the tools in their given order, and the
        // algorithm's history links their faces and edges to those of the result.
        std::vector<const BodyData*> inputs{blank};
        inputs.insert(inputs.end(), tools.begin(), tools.end());
        Handle(BRepTools_History) history = algo.History();
        PropagateIds(inputs, history.get(), *out);
        return KernelResult::Success();
    });
    if (!r.ok()) {
        GEI_DeleteAcisEntity(out);
        return r;
    }
    TakeResult(blank, out);
    return r;
}

}  // namespace

KernelResult KernelSubtractAll(BodyData* blank, const std::vector<const BodyData*>& tools) {
    return BooleanWithAll<BRepAlgoAPI_Cut>("KernelSubtractAll", 1, blank, tools);
}

KernelResult KernelUniteAll(BodyData* blank, const std::vector<const BodyData*>& tools) {
    return BooleanWithAll<BRepAlgoAPI_Fuse>("KernelUniteAll", 0, blank, tools);
}

// Each rung runs only if the one before failed. The growth is about the origin, so it also shifts
// a tool that lies away from it: with 1.0001, a point 100 units out moves by 0.01. That small
// shift can separate faces that nearly coincide. The tool is not scaled back afterwards, whatever
// the last rung returns.
KernelResult KernelUniteLadder(BodyData* blank, BodyData* tool) {
    KernelResult r = KernelBooleanInto(0, blank, tool, 0.0);
    if (r.ok())
        return r;
    r = KernelBooleanInto(0, blank, tool, kRetryResAbs);
    if (r.ok())
        return r;
    const KernelResult s = KernelScaleBody(tool, kUnionToolGrowth, kUnionToolGrowth,
                                           kUnionToolGrowth, Pt3D());
    // If the tool cannot be scaled there is no third attempt, and the caller gets the failure of
    // the second Boolean instead of the scaling error.
    if (!s.ok())
        return r;
    return KernelBooleanInto(0, blank, tool, 0.0);
}

// There is no scaling rung here, so the tool can be const and is unchanged after the call.
KernelResult KernelIntersectLadder(BodyData* blank, const BodyData* tool) {
    KernelResult r = KernelBooleanInto(2, blank, tool, 0.0);
    if (r.ok())
        return r;
    return KernelBooleanInto(2, blank, tool, kRetryResAbs);
}

KernelResult KernelMakeOneSidedTool(BodyData* tool) {
    if (tool == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    // The flag is cleared before the test for a sheet, so a solid tool loses it too and then
    // returns with its shape unchanged.
    tool->doubleSided = false;
    if (!KernelIsSheetBody(tool))
        return KernelResult::Success();
    return KernelGuard("KernelMakeOneSidedTool", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Shape& shape = tool->Shape();
        TopoDS_Shell shell;
        TopExp_Explorer shells(shape, TopAbs_SHELL);
        // The first shell found is used as it is. Loose faces without a shell are gathered into a
        // new one, because the half-space is built from a single shell.
        if (shells.More()) {
            shell = TopoDS::Shell(shells.Current());
        } else {
            BRep_Builder builder;
            builder.MakeShell(shell);
            for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
                builder.Add(shell, f.Current());
        }
        // A point just behind the middle of the first face: the material side.
        const TopoDS_Face face = TopoDS::Face(tool->Faces()(1));
        BRepAdaptor_Surface surface(face);
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        gp_Pnt p;
        gp_Vec du, dv;
        // The two derivatives at the middle of the face's parameter range span the tangent plane,
        // and their cross product is the surface normal.
        surface.D1(0.5 * (u0 + u1), 0.5 * (v0 + v1), p, du, dv);
        gp_Vec n = du.Crossed(dv);
        // Where the derivatives vanish or run parallel the product has no direction, so
        // normalizing it would fail and the material side could not be told.
        if (n.Magnitude() < 1e-12)
            return KernelResult::Failure(KERR_MAKE_SHAPE, "degenerate sheet face");
        n.Normalize();
        // The surface knows nothing of the face's orientation, so for a reversed face its normal
        // points the wrong way and has to be turned. Without this the half-space would fill the
        // opposite side.
        if (face.Orientation() == TopAbs_REVERSED)
            n.Reverse();
        Bnd_Box box;
        BRepBndLib::Add(shape, box);
        const double size = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
        // The step grows with the sheet but never falls below 1e-4: a box diagonal of 50 gives
        // 0.05, while a diagonal of 0.01 would give 1e-5 and is raised to 1e-4. The point only has
        // to be off the sheet on the right side, since it selects which side becomes solid.
        const double step = std::max(1e-4, 1e-3 * size);
        BRepPrimAPI_MakeHalfSpace half(shell, p.Translated(-step * n));
        if (!half.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "half-space of the sheet");
        ReplaceShapeKeepingIds(*tool, half.Solid(), nullptr);
        tool->doubleSided = false;
        return KernelResult::Success();
    });
}

// The work has two stages: the shapes of the pieces are collected first, then a body is made for
// each. The caller's list is extended only when both have succeeded, so a failure adds nothing to
// it. Pieces come in the order solids, free shells, free edge sets.
KernelResult KernelSeparateLumps(const BodyData* body, std::vector<BodyData*>& lumps) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    std::vector<TopoDS_Shape> parts;
    KernelResult r = KernelGuard("KernelSeparateLumps", KERR_EXCEPTION, [&]() {
        const TopoDS_Shape& shape = body->Shape();
        BRep_Builder builder;
        // The map compares shapes without their orientation, so an edge that runs forward in one
        // face and reversed in its neighbour counts as one.
        TopTools_IndexedMapOfShape used;  // faces and edges already in a lump
        for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) {
            parts.push_back(s.Current());
            TopExp::MapShapes(s.Current(), TopAbs_FACE, used);
            TopExp::MapShapes(s.Current(), TopAbs_EDGE, used);
        }
        // Sub-shapes of one kind not yet in a lump, grouped by the sub-shapes of the linking
        // kind they share (free faces by edges into shells, then free edges by vertices into
        // compounds). The links met are marked used, so edges of free faces are not met again.
        auto groupConnected = [&](TopAbs_ShapeEnum kind, TopAbs_ShapeEnum link) {
            TopTools_IndexedDataMapOfShapeListOfShape owners;
            // This lists, for each linking sub-shape of the whole body, the items that use it.
            // Items of solids are in these lists too, but they are already marked used and so are
            // never pulled into a free group.
            TopExp::MapShapesAndAncestors(shape, link, kind, owners);
            for (TopExp_Explorer x(shape, kind); x.More(); x.Next()) {
                if (used.Contains(x.Current()))
                    continue;
                TopoDS_Shape group;
                if (kind == TopAbs_FACE) {
                    TopoDS_Shell shell;
                    builder.MakeShell(shell);
                    group = shell;
                } else {
                    TopoDS_Compound compound;
                    builder.MakeCompound(compound);
                    group = compound;
                }
                std::vector<TopoDS_Shape> stack{x.Current()};
                // An item is marked when it is pushed, not when it is popped. A face reached
                // through two shared edges is therefore stacked and added once.
                used.Add(x.Current());
                while (!stack.empty()) {
                    const TopoDS_Shape item = stack.back();
                    stack.pop_back();
                    builder.Add(group, item);
                    for (TopExp_Explorer l(item, link); l.More(); l.Next()) {
                        used.Add(l.Current());
                        // Indices in the map start at 1, so 0 means that no entry exists for this
                        // link.
                        const int32_t k = owners.FindIndex(l.Current());
                        if (k == 0)
                            continue;
                        for (TopTools_ListOfShape::Iterator it(owners(k)); it.More(); it.Next())
                            if (!used.Contains(it.Value())) {
                                used.Add(it.Value());
                                stack.push_back(it.Value());
                            }
                    }
                }
                parts.push_back(group);
            }
        };
        // Faces have to go first, because their pass marks their edges. For a box, two sheet faces
        // sharing an edge and a loose wire, the box gives one part, the faces one shell, and the
        // edge pass finds only the wire's edges, so three parts result.
        groupConnected(TopAbs_FACE, TopAbs_EDGE);
        groupConnected(TopAbs_EDGE, TopAbs_VERTEX);
        return KernelResult::Success();
    });
    if (!r.ok())
        return r;
    std::vector<BodyData*> made;
    r = KernelGuard("KernelSeparateLumps", KERR_EXCEPTION, [&]() {
        for (const TopoDS_Shape& part : parts) {
            BodyData* lump = NewBodyData(part);
            if (lump == nullptr)
                return KernelResult::Failure(KERR_OUT_OF_MEMORY);
            // A lump is built from the body's own sub-shapes, so ids are carried without a
            // history.
            PropagateIds({body}, nullptr, *lump);
            lump->doubleSided = body->doubleSided;
            made.push_back(lump);
        }
        return KernelResult::Success();
    });
    if (!r.ok()) {
        DeleteAll(made);
        return r;
    }
    lumps.insert(lumps.end(), made.begin(), made.end());
    return r;
}

// The shapes are only placed in one compound: nothing is intersected or joined, so bodies that
// overlap or touch still do so as separate parts.
KernelResult KernelCombine(const BodyData* first, const BodyData* second, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (first == nullptr || second == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelCombine", KERR_MAKE_SHAPE, [&]() {
        BRep_Builder builder;
        TopoDS_Compound both;
        builder.MakeCompound(both);
        builder.Add(both, first->Shape());
        builder.Add(both, second->Shape());
        BodyData* body = NewBodyData(both);
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        PropagateIds({first, second}, nullptr, *body);
        *out = body;
        return KernelResult::Success();
    });
}

int32_t KernelSliceEdgeCount(const BodyData* a, const BodyData* b) {
    if (a == nullptr || b == nullptr)
        return -1;
    // The count stays -1 unless the section completes, which keeps a failure apart from 0, the
    // answer for bodies that do not meet.
    int32_t count = -1;
    KernelTry("KernelSliceEdgeCount", [&]() {
        // The last argument holds the computation back until Build, so that the parallel setting
        // below takes effect.
        BRepAlgoAPI_Section section(a->Shape(), b->Shape(), Standard_False);
        section.SetRunParallel(Standard_False);
        section.Build();
        if (!section.IsDone() || section.HasErrors())
            return;
        // The map counts an edge once even if the section lists it repeatedly. A large flat sheet
        // passing through a box parallel to two of its faces gives 4.
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(section.Shape(), TopAbs_EDGE, edges);
        count = edges.Extent();
    });
    return count;
}

// ---- simple body functions and the split by a plane ---------------------------------------

void GEI_ScaleBody(BodyData* body, double factor) {
    if (body != nullptr)
        (void)KernelScaleBody(body, factor, factor, factor, Pt3D());
}

int32_t GEI_CountEdges(BodyData* body) {
    return KernelCount(body, KernelKind::Edge);
}

int32_t GEI_CountSliceEdges(BodyData* a, BodyData* b) {
    const int32_t n = KernelSliceEdgeCount(a, b);
    // Callers of this form cannot tell a failed section from bodies that do not meet;
    // KernelSliceEdgeCount can.
    return n > 0 ? n : 0;
}

bool KernelSplitByPlane(const BodyData* body, const Pt3D& point, const Pt3D& normal,
                        std::vector<BodyData*>& pieces, bool keepBehind, bool cutRequired,
                        KernelResult* failure, KernelResult* cutFailure) {
    if (failure != nullptr)
        *failure = KernelResult::Success();
    if (cutFailure != nullptr)
        *cutFailure = KernelResult::Success();
    BodyData* behind = nullptr;
    if (!KernelCopyBody(body, &behind).ok())
        return false;
    BodyList held;
    // From here each return deletes the copies still in the list, so a copy must be taken out of
    // it before it is passed on.
    held.items.push_back(behind);
    GEI_RemoveIdAttribs(behind);
    BodyData* front = nullptr;
    // The second copy is made from the first after the id step, so both halves start in the same
    // state.
    const KernelResult copied = KernelCopyBody(behind, &front);
    if (!copied.ok()) {
        if (failure != nullptr)
            *failure = copied;
        return false;
    }
    held.items.push_back(front);
    const bool meets = GEI_PlaneCutsBody(front, point, normal) != 0;
    if (cutRequired && !meets)
        return false;

    // Pieces are collected here and reach the caller's list only at the end, so a failure halfway
    // can delete them without touching what the caller already had.
    std::vector<BodyData*> made;
    // Lists one half: dropped when keep-behind finds it in front, else listed lump by lump.
    auto take = [&](BodyData* half) -> bool {
        if (keepBehind) {
            // A side of 0 is the one answer that drops the half. With keepBehind the half is
            // listed whole and is not separated into lumps.
            if (GEI_BodySideOfPlane(half, point, normal) == 0) {
                GEI_DeleteAcisEntity(half);
                return true;
            }
            made.push_back(half);
            return true;
        }
        std::vector<BodyData*> lumps;
        const KernelResult r = KernelSeparateLumps(half, lumps);
        if (!r.ok()) {
            if (failure != nullptr)
                *failure = r;
            GEI_DeleteAcisEntity(half);
            return false;
        }
        // With a single lump the half itself is listed and the separated copy is deleted. With
        // several, the lumps replace the half: one that falls into 3 pieces adds 3 bodies and is
        // then deleted.
        if (lumps.size() == 1) {
            DeleteAll(lumps);
            made.push_back(half);
        } else {
            made.insert(made.end(), lumps.begin(), lumps.end());
            GEI_DeleteAcisEntity(half);
        }
        return true;
    };

    const bool cutFirst = KernelCutByHalfSpace(behind, point, normal, kCutKeepBehind, cutFailure);
    if (cutFirst) {
        // The slot is cleared before the call because take owns the half on each of its paths,
        // whether it lists or deletes it. Leaving it in the list would delete the body twice.
        held.items[0] = nullptr;
        if (!take(behind)) {
            DeleteAll(made);
            return false;
        }
        // The front is cut only after the back has succeeded. If this cut fails, the front copy
        // stays in the held list and is deleted on return, while the pieces behind the plane are
        // still listed.
        if (KernelCutByHalfSpace(front, point, normal, kCutKeepFront, cutFailure)) {
            held.items[1] = nullptr;
            if (!take(front)) {
                DeleteAll(made);
                return false;
            }
        }
    }
    if (cutRequired || cutFirst) {
        if (!cutFirst)
            return false;
        pieces.insert(pieces.end(), made.begin(), made.end());
        return true;
    }
    // The plane missed the body. A cut that would remove everything has already emptied the
    // first copy, so the whole body is the second copy, which no cut has touched.
    held.items[1] = nullptr;
    pieces.push_back(front);
    return true;
}
