// Sheets made by moving or displacing geometry. Offsets are OCCT's simple offset of a one-face
// shell (with its own tolerance on the retry), sewn and merged with ShapeUpgrade; vector sweeps
// are prisms of the wire; path sweeps of a wire are pipes with a corrected Frenet frame.
#include "kernel/ops/surf_sweep.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepOffset_MakeSimpleOffset.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>
#include <cmath>

#include "kernel/ops/body_local_ops.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/kernel_log.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_range.h"
#include "kernel/occ_geom.h"

namespace {

// Clears the caller's pointer before anything else can fail, so each entry point that calls this
// first leaves *out null on its later error returns. A null out is the only case refused.
bool OutUsable(BodyData** out) {
    if (out == nullptr)
        return false;
    *out = nullptr;
    return true;
}

// The face at the 1-based index, moved back into the body's own coordinates.
TopoDS_Face LocalFace(const BodyData* body, int32_t index) {
    const TopLoc_Location root = body->Shape().Location();
    return TopoDS::Face(body->Faces()(index).Moved(root.Inverted()));
}

// A shell of the faces (no sewing).
TopoDS_Shell ShellOf(const std::vector<TopoDS_Face>& faces) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const TopoDS_Face& f : faces)
        builder.Add(shell, f);
    return shell;
}

// The first wire of the shape, else a wire chained from its edges.
TopoDS_Wire WireOf(const BodyData* body) {
    TopExp_Explorer w(body->Shape(), TopAbs_WIRE);
    if (w.More())
        return TopoDS::Wire(w.Current());
    BRepBuilderAPI_MakeWire chain;
    for (TopExp_Explorer e(body->Shape(), TopAbs_EDGE); e.More(); e.Next())
        chain.Add(TopoDS::Edge(e.Current()));
    if (!chain.IsDone())
        return TopoDS_Wire();
    return chain.Wire();
}

// The body of a swept shape: the profile's ids carried by the builder's history, and each
// face generated from an edge of the profile given that edge's id.
KernelResult TakeSweptSheet(const BodyData* profile, const TopoDS_Shape& base,
                            BRepBuilderAPI_MakeShape& builder, BodyData** out) {
    TopTools_ListOfShape args;
    args.Append(base);
    BRepTools_History history(args, builder);
    BodyData* body = NewBodyData(builder.Shape());
    if (body == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    BodyHolder held(body);
    // Runs before the edge loop so that ids carried by the history take precedence; the loop fills
    // only faces that still have none.
    PropagateIds({profile}, &history, *body);
    for (int32_t i = 1; i <= profile->Edges().Extent(); ++i) {
        const int32_t id = profile->IdOf(profile->Edges()(i));
        if (id < 0)
            continue;
        const TopTools_ListOfShape& made = builder.Generated(profile->Edges()(i));
        // An edge can generate several faces, for instance one per segment of the path, and each
        // of them gets the edge's id. Where two edges claim one face, the lower edge index wins.
        for (TopTools_ListOfShape::Iterator it(made); it.More(); it.Next())
            if (body->Faces().Contains(it.Value()) && body->IdOf(it.Value()) < 0)
                body->SetIdOf(it.Value(), id);
    }
    KernelMakeSheet2D(body);
    *out = held.Release();
    return KernelResult::Success();
}

}  // namespace

void KernelMakeSheet2D(BodyData* body) {
    if (body != nullptr)
        body->doubleSided = true;
}

KernelResult KernelOffsetFaces(const BodyData* body, const std::vector<int32_t>& faces,
                               double distance, double fitTolerance, BodyData** out,
                               int32_t* offsetCount) {
    // Zeroed before the first check, so the count is defined on the error returns as well.
    if (offsetCount != nullptr)
        *offsetCount = 0;
    if (!OutUsable(out))
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    if (!KernelUsableLength(distance) || !std::isfinite(fitTolerance))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "offset distance");
    return KernelGuard("KernelOffsetFaces", KERR_MAKE_SHAPE, [&]() {
        if (!KernelGrownKeepsRange(body->Shape(), distance))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "offset distance");
        // Each source face's id and its offset (in the body's own coordinates).
        std::vector<TopoDS_Face> made;
        // Runs parallel to made: both grow together, and only after an offset has succeeded. With
        // faces {2, 99, 5} on a six-face body, 99 is skipped, and made[1] and ids[1] both belong
        // to face 5.
        std::vector<int32_t> ids;
        // Returned when nothing was offset. A failing offset replaces it with its own message, so
        // the caller sees the reason of the last failure, or this text if every index was out of
        // range.
        KernelResult last = KernelResult::Failure(KERR_NOT_DONE, "no face to offset");
        // The cap counts list entries, not successes: of 120 entries only the first 100 are looked
        // at, even when some of those are skipped.
        const int32_t n = std::min<int32_t>(static_cast<int32_t>(faces.size()), kOffsetMaxFaces);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t index = faces[k];
            if (index < 1 || index > body->Faces().Extent())
                continue;
            const TopoDS_Face face = LocalFace(body, index);
            // One offset per face, so a face that cannot be offset is dropped without spoiling the
            // others.
            BRepOffset_MakeSimpleOffset offset(ShellOf({face}), distance);
            // Zero or a negative value keeps the algorithm's default tolerance.
            if (fitTolerance > 0.0)
                offset.SetTolerance(fitTolerance);
            offset.Perform();
            if (!offset.IsDone() || offset.GetResultShape().IsNull()) {
                last = KernelResult::Failure(KERR_NOT_DONE,
                                             offset.GetErrorMessage().ToCString());
                continue;
            }
            TopExp_Explorer f(offset.GetResultShape(), TopAbs_FACE);
            if (!f.More())
                continue;
            made.push_back(TopoDS::Face(f.Current()));
            ids.push_back(body->IdOf(body->Faces()(index)));
        }
        if (offsetCount != nullptr)
            *offsetCount = static_cast<int32_t>(made.size());
        if (made.empty())
            return last;
        // One sheet: a single face as it is, several sewn and merged.
        TopoDS_Shape sheet = ShellOf(made);
        // Tracks what each offset face has become after sewing and merging, index for index with
        // ids. A face that vanishes is nullified instead of erased to keep the two aligned.
        std::vector<TopoDS_Shape> now(made.begin(), made.end());
        if (made.size() > 1) {
            // Faces offset one by one share no edges, so sewing joins them where their borders lie
            // within 1e-6. Coplanar neighbours meet again, while two faces at a right-angled
            // convex corner, offset outward by 1, end with borders about 1.41 apart and stay
            // unjoined.
            BRepBuilderAPI_Sewing sewing(1e-6);
            for (const TopoDS_Face& f : made)
                sewing.Add(f);
            sewing.Perform();
            if (!sewing.SewedShape().IsNull()) {
                sheet = sewing.SewedShape();
                // Has to be done before the merge, whose history knows the sewn faces and not the
                // ones that went into the sewing.
                for (TopoDS_Shape& s : now)
                    if (sewing.IsModified(s))
                        s = sewing.Modified(s);
            }
            // Merges edges and faces lying on the same geometry; the last flag leaves B-splines
            // unconcatenated.
            ShapeUpgrade_UnifySameDomain unify(sheet, Standard_True, Standard_True,
                                               Standard_False);
            unify.Build();
            if (!unify.Shape().IsNull()) {
                const Handle(BRepTools_History) h = unify.History();
                for (TopoDS_Shape& s : now) {
                    if (!h.IsNull() && h->IsRemoved(s)) {
                        s.Nullify();
                        continue;
                    }
                    if (!h.IsNull() && h->Modified(s).Extent() > 0)
                        s = h->Modified(s).First();
                }
                sheet = unify.Shape();
            }
        }
        const TopLoc_Location root = body->Shape().Location();
        // The sheet was built in local coordinates; putting the body's location in front of its
        // own brings it back to where the source faces lie.
        BodyData* result = NewBodyData(sheet.Located(root * sheet.Location()));
        if (result == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        BodyHolder held(result);
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i].IsNull() || ids[i] < 0)
                continue;
            // The face lookup compares location as well as geometry, so the tracked face needs the
            // same move as the sheet or it would not be found.
            const TopoDS_Shape placed = now[i].Moved(root);
            // Several source faces may have merged into one; the first with an id names it.
            // Sources with ids 7 and 9 merged into one face give 7.
            if (result->Faces().Contains(placed) && result->IdOf(placed) < 0)
                result->SetIdOf(placed, ids[i]);
        }
        KernelMakeSheet2D(result);
        *out = held.Release();
        return KernelResult::Success();
    });
}

KernelResult KernelSheetFromFaces(const BodyData* body, const std::vector<int32_t>& faces,
                                  BodyData** out) {
    if (!OutUsable(out))
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelSheetFromFaces", KERR_MAKE_SHAPE, [&]() {
        std::vector<TopoDS_Face> picked;
        std::vector<int32_t> ids;
        const int32_t n = std::min<int32_t>(static_cast<int32_t>(faces.size()), kSheetMaxFaces);
        for (int32_t k = 0; k < n; ++k) {
            if (faces[k] < 1 || faces[k] > body->Faces().Extent())
                continue;
            picked.push_back(LocalFace(body, faces[k]));
            ids.push_back(body->IdOf(body->Faces()(faces[k])));
        }
        if (picked.empty())
            return KernelResult::Failure(KERR_NO_FACES);
        // ShellOf reuses the body's own faces, so the copy is what gives the new sheet topology
        // and geometry separate from the source.
        BRepBuilderAPI_Copy copy(ShellOf(picked));
        if (!copy.IsDone())
            return KernelResult::Failure(KERR_COPY, "faces");
        const TopLoc_Location root = body->Shape().Location();
        const TopoDS_Shape sheet = copy.Shape();
        BodyData* result = NewBodyData(sheet.Located(root * sheet.Location()));
        if (result == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        BodyHolder held(result);
        for (size_t i = 0; i < picked.size(); ++i) {
            if (ids[i] < 0)
                continue;
            // ModifiedShape leads from the picked face to its copy, still in local coordinates;
            // the move matches the location given to the sheet.
            const TopoDS_Shape placed = copy.ModifiedShape(picked[i]).Moved(root);
            if (result->Faces().Contains(placed))
                result->SetIdOf(placed, ids[i]);
        }
        KernelMakeSheet2D(result);
        *out = held.Release();
        return KernelResult::Success();
    });
}

KernelResult KernelSweepWiresVector(const std::vector<const BodyData*>& wires,
                                    const Pt3D& vector, BodyData** out) {
    if (!OutUsable(out))
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    // The running union, owned by this function until it is handed to *out. The first successful
    // sweep is adopted as it is and each later one is fused in, so three sweeps take two fuses.
    BodyData* total = nullptr;
    for (const BodyData* w : wires) {
        BodyData* swept = nullptr;
        if (!KernelSweepWireVector(w, vector, &swept).ok() || swept == nullptr)
            continue;
        KernelMakeSheet2D(swept);
        if (total == nullptr) {
            total = swept;
            continue;
        }
        // The sweep is needed only for the fuse and its ids, so it is released at the end of this
        // pass whether or not the fuse succeeds.
        BodyHolder keep(swept);
        const KernelResult r = KernelGuard("KernelSweepWiresVector", KERR_BOOLEAN, [&]() {
            BRepAlgoAPI_Fuse fuse(total->Shape(), swept->Shape());
            if (!fuse.IsDone() || fuse.Shape().IsNull())
                return KernelResult::Failure(KERR_BOOLEAN, "unite");
            TopTools_ListOfShape args;
            args.Append(total->Shape());
            args.Append(swept->Shape());
            BRepTools_History history(args, fuse);
            BodyData* united = NewBodyData(fuse.Shape());
            if (united == nullptr)
                return KernelResult::Failure(KERR_OUT_OF_MEMORY);
            // Both inputs must still be alive here, since their ids are read; the old total is
            // deleted only afterwards.
            PropagateIds({total, swept}, &history, *united);
            KernelMakeSheet2D(united);
            GEI_DeleteAcisEntity(total);
            total = united;
            return KernelResult::Success();
        });
        // A failed fuse leaves total as it was, and the loop continues with the next wire.
        if (!r.ok())
            KernelLogFailure("KernelSweepWiresVector", r);
    }
    if (total == nullptr)
        return KernelResult::Failure(KERR_NOT_DONE, "no edge could be swept");
    *out = total;
    return KernelResult::Success();
}

KernelResult KernelSweepWireAlongPath(const BodyData* profile, const BodyData* path,
                                      BodyData** out) {
    if (!OutUsable(out))
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    if (profile == nullptr || path == nullptr || profile->Edges().IsEmpty())
        return KernelResult::Failure(KERR_NO_BODY);
    return KernelGuard("KernelSweepWireAlongPath", KERR_MAKE_SHAPE, [&]() {
        const TopoDS_Wire spine = WireOf(path);
        const TopoDS_Wire base = WireOf(profile);
        if (spine.IsNull() || base.IsNull())
            return KernelResult::Failure(KERR_NOT_FOUND, "wire");
        // The corrected Frenet frame keeps the profile from spinning about the path where the
        // path's curvature changes abruptly or vanishes, as at an inflection.
        BRepOffsetAPI_MakePipe pipe(spine, base, GeomFill_IsCorrectedFrenet);
        pipe.Build();
        if (!pipe.IsDone() || pipe.Shape().IsNull())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "sweep along the path");
        return TakeSweptSheet(profile, base, pipe, out);
    });
}

int32_t KernelWireCount(const BodyData* body) {
    if (body == nullptr)
        return 0;
    // The map holds a wire once however often it is reached. A plain box gives 6, one per face,
    // and a single face with one hole gives 2.
    TopTools_IndexedMapOfShape wires;
    TopExp::MapShapes(body->Shape(), TopAbs_WIRE, wires);
    return wires.Extent();
}

// Empties the id table only; the shape and the other fields of the body stay as they are.
void KernelClearSubIds(BodyData* body) {
    if (body != nullptr)
        body->ids.Clear();
}
