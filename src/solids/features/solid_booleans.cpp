// The Boolean, split and trim features of solids: unions, subtractions and intersections of
// entities' bodies with their reports, combination, lumps, splits by a plane or a tool body,
// and the trim-solid feature. The body-level work is the kernel's (kernel/ops/body_boolean.h,
// kernel/ops/body_split.h); results are stored with GEI_SetEntity.
#include "solids/features/solid_booleans.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_heal.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_split.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surface_kernel.h"

namespace {

// Owns the body copies a function is still working on, so that an early return deletes them. A
// listed body is handed on only after it has left the list through clear, pop_back or Release; if
// it stayed listed, the destructor would delete it while the solid or piece list that received it
// still points to it.
struct BodyList {
    std::vector<BodyData*> items;
    ~BodyList() {
        for (BodyData* b : items)
            GEI_DeleteAcisEntity(b);
    }
    // The slot is emptied, not erased, so the indexes of the other bodies stay valid:
    // GEI_SplitBody releases items 1 and 2 of the same list one after the other.
    BodyData* Release(size_t i) {
        BodyData* b = items[i];
        items[i] = nullptr;
        return b;
    }
};

void DeleteAll(std::vector<BodyData*>& bodies) {
    for (BodyData* b : bodies)
        GEI_DeleteAcisEntity(b);
    bodies.clear();
}

// Appends bodies to a pointer list; what the list cannot take is deleted.
void AppendAll(std::vector<BodyData*>& bodies, qenList* list) {
    // Ownership passes to the list body by body, and the vector ends up empty either way, so the
    // caller has nothing left to delete.
    for (BodyData* b : bodies)
        if (list == nullptr || !list->Append(b))
            GEI_DeleteAcisEntity(b);
    bodies.clear();
}

// Option 1 is written before the kernel runs, so the result entity keeps the new value even when
// the Boolean then fails. GEI_CutWithSweep reads the same option number for another purpose, the
// reversal of its tool.
void SetContactFlag(SolidClass* solid, int16_t value) {
    if (solid != nullptr)
        SetFeatureOption(solid, 1, value);
}

// The blank and the index of the first tool: a missing blank is the first list entry.
EntData* BlankOf(EntData* blank, qenList* tools, int32_t* firstTool) {
    *firstTool = 0;
    if (blank != nullptr)
        return blank;
    // With a null blank and the list {A, B, C}, A becomes the blank and *firstTool is 1, so the
    // callers' loops start at B and do not apply A to itself.
    if (tools == nullptr || tools->GetCount() < 1)
        return nullptr;
    *firstTool = 1;
    return static_cast<EntData*>(tools->GetItem(0));
}

// A copy of a tool entity's body, one-sided when the tool is a surface entity. 0 when the copy
// fails (reported by the copy). The operands of a Boolean are copied with their meshes, which
// the faces the Boolean leaves unchanged carry into the result.
int16_t CopyTool(EntData* tool, BodyData** out) {
    *out = nullptr;
    if (!GEI_CopyBody(tool, out, true))
        return 0;
    // A surface acts on one side: the material lies behind its faces as they are now (a
    // surface whose normals were flipped carries the flip in its body already).
    if (dynamic_cast<ASurfClass*>(tool) != nullptr) {
        // The copy is not yet in any BodyList here, so it has to be deleted by hand. Callers add
        // it to their list only after a 1.
        if (!KernelMakeOneSidedTool(*out).ok()) {
            GEI_DeleteAcisEntity(*out);
            *out = nullptr;
            return 0;
        }
    }
    return 1;
}

// A tool applied to a body that carries program ids gives up its own, so that the result
// keeps the ids of the blank.
void StripToolIds(const BodyData* blank, std::vector<BodyData*>& tools) {
    // Kinds 1 and 2 are both asked for, and an id of either kind on the blank is enough to strip
    // the tools. A blank without ids leaves the tools' ids in place. The callers pass copies, so
    // the tool entities keep their own ids.
    if (KernelCollectIds(blank, 1, nullptr, 0) == 0 && KernelCollectIds(blank, 2, nullptr, 0) == 0)
        return;
    for (BodyData* tool : tools)
        GEI_RemoveIdAttribs(tool);
}

}  // namespace

// ---- Booleans -------------------------------------------------------------------------------

int16_t GEI_UniteBodies(EntData* blank, qenList* tools, SolidClass* result) {
    int32_t first = 0;
    EntData* base = BlankOf(blank, tools, &first);
    if (result == nullptr || base == nullptr)
        return 0;
    BodyData* body = nullptr;
    if (!GEI_CopyBody(base, &body, true))
        return 0;
    BodyList held;
    held.items.push_back(body);
    BodyList toolCopies;
    for (int32_t i = first; tools != nullptr && i < tools->GetCount(); ++i) {
        BodyData* copy = nullptr;
        if (!CopyTool(static_cast<EntData*>(tools->GetItem(i)), &copy))
            return 0;
        toolCopies.items.push_back(copy);
    }
    // A union needs at least one tool besides the blank: a null blank with a list of one entry
    // ends here, since that entry has become the blank.
    if (toolCopies.items.empty())
        return 0;
    StripToolIds(body, toolCopies.items);
    SetContactFlag(result, 1);
    // Each tool is united into the outcome of the tools before it. If the third of three fails,
    // the first two unions are dropped with the copy, and the body stored in the result entity is
    // not replaced.
    for (BodyData* tool : toolCopies.items) {
        const KernelResult r = KernelUniteLadder(body, tool);
        if (!r.ok()) {
            GEI_ReportError(r, result, nullptr);
            return 0;
        }
    }
    // The body must leave the holder before it is stored. The tool copies stay in theirs and are
    // deleted on return.
    held.items.clear();
    GEI_SetEntity(result, body, 0);
    return 1;
}

// Works on fresh copies and reports no Boolean failure itself, so the caller can try again at
// another scale and report only the final outcome. A failed attempt stores no body, though the
// contact flag may already be set.
KernelResult GEI_SubtractBodiesScaled(EntData* blank, qenList* tools, SolidClass* result,
                                      double scale) {
    int32_t first = 0;
    EntData* base = BlankOf(blank, tools, &first);
    if (base == nullptr || result == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    BodyData* body = nullptr;
    if (!GEI_CopyBody(base, &body, true))
        return KernelResult::Failure(KERR_COPY);
    BodyList held;
    held.items.push_back(body);
    BodyList toolCopies;
    for (int32_t i = first; tools != nullptr && i < tools->GetCount(); ++i) {
        BodyData* copy = nullptr;
        // A tool that cannot be copied fails the attempt, as it does in the union.
        if (!CopyTool(static_cast<EntData*>(tools->GetItem(i)), &copy))
            return KernelResult::Failure(KERR_COPY);
        toolCopies.items.push_back(copy);
    }
    StripToolIds(body, toolCopies.items);
    const bool scaled = scale != 1.0;
    // Blank and tools are scaled by the same factor about the same origin, which keeps their
    // relative position. At 0.1, a blank reaching from 20 to 60 is cut as 2 to 6 and later scaled
    // by 10 back to 20 to 60. Scaling only one of them would put the cut in the wrong place.
    if (scaled)
        GEI_ScaleBody(body, scale);
    SetContactFlag(result, 1);
    std::vector<const BodyData*> cutters;
    for (BodyData* tool : toolCopies.items) {
        if (scaled)
            GEI_ScaleBody(tool, scale);
        // The vector only borrows the pointers; toolCopies remains the owner and deletes the tools
        // after the cut.
        cutters.push_back(tool);
    }
    // All tools in one cut: the same all-or-nothing result as one cut per tool, in one pass.
    const KernelResult last = KernelSubtractAll(body, cutters);
    if (!last.ok())
        return last;
    // Only a body that went through the scaling and back is made tolerant. At scale 1.0 the cut
    // body is stored as the kernel left it.
    if (scaled) {
        GEI_ScaleBody(body, 1.0 / scale);
        GEI_MakeTolerant(body);
    }
    held.items.clear();
    GEI_SetEntity(result, body, 0);
    return last;
}

// Checks that there is a blank and at least one tool, counting the first list entry as the blank
// when none is given: a null blank with one entry is refused, with two it is accepted.
int16_t GEI_SubtractBodies(EntData* blank, qenList* tools, SolidClass* result) {
    const int32_t count = tools != nullptr ? tools->GetCount() : 0;
    if (!((blank != nullptr && count >= 1) || (blank == nullptr && count >= 2)))
        return 0;
    KernelResult r = GEI_SubtractBodiesScaled(blank, tools, result, 1.0);
    if (r.ok())
        return 1;
    // The second attempt copies the operands again, so nothing of the failed cut carries over. Its
    // outcome replaces the first one, and it is this second failure that gets reported.
    r = GEI_SubtractBodiesScaled(blank, tools, result, 0.1);
    if (r.ok())
        return 1;
    GEI_ReportError(r, blank, nullptr);
    return 0;
}

int16_t GEI_IntersectBodies(EntData* first, EntData* second, SolidClass* result,
                            int16_t report) {
    if (first == nullptr || second == nullptr || result == nullptr)
        return 0;
    BodyData* tool = nullptr;
    BodyData* body = nullptr;
    if (!GEI_CopyBody(first, &tool, true))
        return 0;
    BodyList held;
    held.items.push_back(tool);
    if (!GEI_CopyBody(second, &body, true))
        return 0;
    held.items.push_back(body);
    // The edges are counted while both copies are still untouched, because the intersection below
    // changes body in place. No common edge gives flag 0.
    SetContactFlag(result, GEI_CountSliceEdges(tool, body) > 0 ? 1 : 0);
    const KernelResult r = KernelIntersectLadder(body, tool);
    if (!r.ok()) {
        // Only a failed intersection gives -1. Missing operands and failed copies return 0
        // whatever the report flag says, so a caller that passes 0 must handle both values.
        if (report == 0)
            return -1;
        GEI_ReportError(r, result, nullptr);
        return 0;
    }
    // The body was pushed last, so pop_back takes out exactly the result and leaves the tool to be
    // deleted. Changing the order of the pushes would break this.
    held.items.pop_back();
    GEI_SetEntity(result, body, 0);
    return 1;
}

int16_t GEI_CombineBodies(EntData* first, EntData* second, EntData* result) {
    if (result == nullptr)
        return 0;
    BodyData* a = nullptr;
    BodyData* b = nullptr;
    if (!GEI_CopyBody(first, &a))
        return 0;
    BodyList held;
    held.items.push_back(a);
    if (!GEI_CopyBody(second, &b))
        return 0;
    held.items.push_back(b);
    // The combined body is a third one: a and b stay in the holder and are deleted on return,
    // while only this one is stored.
    BodyData* both = nullptr;
    if (!KernelCombine(a, b, &both).ok())
        return 0;
    GEI_SetEntity(result, both, 0);
    return 1;
}

int16_t GEI_CountLumps(EntData* entity, qenList* pieces) {
    if (pieces == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy))
        return 0;
    BodyList held;
    held.items.push_back(copy);
    std::vector<BodyData*> lumps;
    if (!KernelSeparateLumps(copy, lumps).ok())
        return 0;
    // A body of one lump counts as done but adds nothing to pieces, so a caller must read an empty
    // list together with a 1 as "not divisible", not as a failure.
    if (lumps.size() <= 1) {
        DeleteAll(lumps);
        return 1;
    }
    for (BodyData* lump : lumps) {
        double volume = 0.0;
        // A lump enters the list only if its volume can be computed, is not exactly zero and the
        // list accepts it; failing any of these, it is deleted below. A negative volume passes.
        if (GEI_BodyMassProps(lump, &volume) && volume != 0.0 && pieces->Append(lump)) {
            continue;
        }
        GEI_DeleteAcisEntity(lump);
    }
    return 1;
}

int16_t GEI_SplitByPlane(EntData* entity, const Pt3D& point, const Pt3D& normal,
                         qenList* pieces, int16_t keepBehind, int16_t cutRequired) {
    if (pieces == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy))
        return 0;
    std::vector<BodyData*> made;
    KernelResult failure, cutFailure;
    // Two outcomes come back: cutFailure is reported without an entity and failure against the
    // entity. The pieces made are handed over in either case, and the return value is the
    // kernel's, not a count of pieces.
    const int16_t done = KernelSplitByPlane(copy, point, normal, made, keepBehind, cutRequired,
                                            &failure, &cutFailure);
    GEI_DeleteAcisEntity(copy);
    GEI_ReportFailure(cutFailure);
    if (!failure.ok())
        GEI_ReportError(failure, entity, nullptr);
    for (BodyData* piece : made)
        if (!pieces->Append(piece))
            GEI_DeleteAcisEntity(piece);
    return done;
}

// ---- plane tools ----------------------------------------------------------------------------

int16_t GEI_CutByHalfSpace(BodyData* body, const Pt3D& point, const Pt3D& normal, int16_t side) {
    KernelResult failure;
    // The cut changes the caller's own body, unlike GEI_SplitByPlane, which cuts a copy.
    const int16_t changed = KernelCutByHalfSpace(body, point, normal, side, &failure);
    GEI_ReportFailure(failure);
    return changed;
}

// ---- splits by a tool -------------------------------------------------------------------------

int16_t GEI_SubtractToolCopy(BodyData* body, EntData* tool, int16_t mode) {
    BodyData* copy = nullptr;
    if (body == nullptr || !GEI_CopyBody(tool, &copy))
        return 0;
    BodyList held;
    held.items.push_back(copy);
    KernelResult r = KernelResult::Success();
    // The reversal has to come before the tool is made one-sided, because the side is taken from
    // the faces as they are at that moment. Each later step runs only if the one before succeeded,
    // so r holds the first failure for the report.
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
    // Two equal copies of the blank are cut by opposite sides of the same tool. For a blank from 0
    // to 10 and a tool face at 6 with its material above, a keeps 0 to 6 and b keeps 6 to 10.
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

int16_t GEI_KeepSplitPiece(EntData* blank, BodyData* piece, int16_t filter) {
    // The piece is compared with the body stored in the blank entity, not with the copy that went
    // into the split.
    return KernelKeepSplitPiece(GEI_GetEntity(blank), piece, filter);
}

int16_t GEI_CellSplit(EntData* blank, EntData* tool, int16_t filter, qenList* pieces,
                      KernelResult* outcome) {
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
    // Only a failure of this split is written to *outcome. A failed copy above returns 0 with
    // *outcome still at success, which GEI_KeepNearestPiece takes into account.
    const KernelResult r = KernelCellSplit(a, b, cells);
    if (!r.ok()) {
        if (outcome != nullptr)
            *outcome = r;
        return 0;
    }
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

int16_t GEI_SplitBody(EntData* blank, EntData* tool, int16_t filter, qenList* pieces) {
    if (pieces == nullptr)
        return 0;
    KernelResult outcome;
    // A failed cell split has appended nothing, so the fallback starts with the list as the caller
    // gave it. The count returned includes entries that were there before the call.
    if (GEI_CellSplit(blank, tool, filter, pieces, &outcome))
        return static_cast<int16_t>(pieces->GetCount());
    BodyList b, t;
    // Each of the three Booleans below changes its first operand, so each needs its own pair of
    // copies.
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
    // For a blank from 0 to 10 and a tool from 6 to 15, the three results are 0 to 6, 6 to 10 and
    // 10 to 15. They end up in b.items[0], t.items[1] and t.items[2], which are the slots released
    // below; the other three copies are deleted on return.
    KernelResult r = KernelBooleanInto(1, b.items[0], t.items[0], 0.0);  // blank minus tool
    if (r.ok())
        r = KernelBooleanInto(2, t.items[1], b.items[1], 0.0);  // the common part
    if (r.ok())
        r = KernelBooleanInto(1, t.items[2], b.items[2], 0.0);  // tool minus blank
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    GEI_AppendCheckedLumps(b.Release(0), pieces);
    GEI_AppendCheckedLumps(t.Release(1), pieces);
    GEI_AppendCheckedLumps(t.Release(2), pieces);
    return static_cast<int16_t>(pieces->GetCount());
}

// ---- trim solid ---------------------------------------------------------------------------------

BodyData* GEI_SheetFromTrimCurve(EntData* curve, EntData* blank, Pt3D direction) {
    if (curve == nullptr)
        return nullptr;
    double length = 50.0;
    direction.Normalize();
    Pt3D tLow, tHigh, bLow, bHigh;
    bool boxes = true;
    for (EntData* e : {blank, curve}) {
        if (e == nullptr) {
            boxes = false;
            continue;
        }
        // An entity that was never displayed may have no box yet, so it is tessellated first and
        // its extents are updated from that.
        if (e->Extents == nullptr) {
            e->Tessellate(1, 0, 0);
            e->UpdateExtents(17);
        }
        // A minimum above the maximum marks an empty box. One missing or empty box is enough to
        // fall back to the length of 50.
        if (e->Extents == nullptr || e->Extents->modelMin.x > e->Extents->modelMax.x) {
            boxes = false;
            continue;
        }
        (e == blank ? bLow : tLow) = e->Extents->modelMin;
        (e == blank ? bHigh : tHigh) = e->Extents->modelMax;
    }
    if (boxes) {
        // The sweep length is the longest of three diagonals. For a blank box from (0,0,0) to
        // (10,10,10) and a curve box from (5,5,0) to (5,5,12) they are about 12.2, 17.3 and 12, so
        // the length is 17.3.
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
    if (!GEI_CellSplit(blank, tool, 0, &pieces, &outcome)) {
        // An outcome that is still ok means a body copy failed before the split ran, so a missing
        // body is reported instead of a success.
        GEI_ReportError(outcome.ok() ? KernelResult::Failure(KERR_NO_BODY) : outcome, nullptr,
                        nullptr);
        return 0;
    }
    const Pt3D target(FeatureDimension(solid, 3), FeatureDimension(solid, 4),
                      FeatureDimension(solid, 5));
    BodyData* winner = nullptr;
    // A piece counts only if it lies closer than 1e8 to the target. The comparison is strict, so
    // of two equally near pieces the earlier one wins.
    double best = 1e8;
    for (int32_t i = 0; i < pieces.GetCount(); ++i) {
        auto* piece = static_cast<BodyData*>(pieces.GetItem(i));
        Pt3D closest;
        double u = 0.0, v = 0.0;
        int32_t faceId = -1;
        if (GEI_ClosestPointOnFaces(piece, target, &closest, &u, &v, &faceId)) {
            const double d = Pt3DSubtract(&closest, &target).Length();
            if (d < best) {
                best = d;
                winner = piece;
            }
        }
    }
    // The list holds plain pointers that this function must free. The winner is spared because the
    // solid takes it over; without a winner every piece is deleted here.
    for (int32_t i = 0; i < pieces.GetCount(); ++i) {
        auto* piece = static_cast<BodyData*>(pieces.GetItem(i));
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
        // The disk is reversed before the common steps, as is the surface in case 15, while a
        // swept sheet is not. Option 1 below then reverses once more, which turns a disk or
        // surface back to its first orientation.
        trimTool = GEI_PlaneToDiskBody(tool, 300.0);
        if (trimTool != nullptr)
            (void)KernelReverseBody(trimTool);
        break;
    // A solid tool needs no cut here: the nearest-piece search makes its own copies, and the copy
    // of the blank made above is deleted on return.
    case 4:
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
    // Release(0) takes out the blank's copy, which was pushed first; the trimming tool in slot 1
    // is deleted on return.
    GEI_SetEntity(solid, held.Release(0), 0);
    return 1;
}
