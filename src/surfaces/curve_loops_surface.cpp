// The loop builder of planar surfaces: chaining into loops, covering, combining by containment
// and touching, the rebuild of profile surfaces on faces and surfaces from mapped curves.
#include "surfaces/curve_loops_surface.h"

#include <vector>

#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "curves/curve_chains.h"
#include "curves/splines/curve_fit.h"
#include "curves/curve_plane.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "kernel/ops/body_cover.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surface_kernel.h"

namespace {

// Turns planar curves into one sheet body on a target surface. BuildSurfaceLoops chains the curves
// into loops, CoverLoopsToSurfaces makes a sheet from each, and CombineLoopSurfaces joins the
// sheets in three boolean passes and gives the target a copy of the result. BuildPlanarLoops feeds
// it the linked profile curves, first moved onto the plane of a face where the profile lies on
// one. MakeSurfacesFromCurveLoops feeds it curves mapped onto a source, or copies the source's
// body when ComputeFrame gives no frame. The lists hold bare pointers, so membership in the
// document decides whether a new sheet is deleted at the end.
EntData* ItemOf(qenList* list, int32_t i) {
    return static_cast<EntData*>(list->GetItem(i));
}

// Without a document list the answer is false, so BuildSurfaceLoops then deletes the sheets it
// made.
bool InDocument(EntData* e) {
    EntListClass* list = DocEntities();
    return list != nullptr && list->Find(e) != nullptr;
}

// The loop lists of one build, deleted with it (the entities in them are not).
struct LoopLists {
    qenList lists;
    ~LoopLists() {
        for (int32_t i = 0; i < lists.GetCount(); ++i)
            delete static_cast<qenList*>(lists.GetItem(i));
    }
};

// Combines A and B by the operation into A; B leaves the list.
void CombineInto(std::vector<ASurfClass*>& s, size_t a, size_t b, int16_t operation) {
    GEI_BooleanEntities(s[a], s[b], operation, s[a]);
    // The slot is cleared, not erased, so the indexes of the loops running over the vector stay
    // valid. The list the vector was filled from still holds the pointer for the later cleanup.
    s[b] = nullptr;
}

}  // namespace

void CollectSelectedCurves(qenList* out) {
    if (out == nullptr || gSelect == nullptr)
        return;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        if (IsChainCurve(e))
            out->Append(e);
    }
}

// Chained curves come first, then those the chaining left out, so no input curve is lost. The
// result is the input count: if 3 of 5 curves chain, out gets the 3, then the other 2, and 5 is
// returned.
int32_t AppendChainedCurves(qenList* curves, qenList* out) {
    if (curves == nullptr || out == nullptr)
        return 0;
    ChainCurves(curves, out, kLoopChainTol, true);
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        if (!out->Find(curves->GetItem(i)))
            out->Append(curves->GetItem(i));
    return curves->GetCount();
}

// The list out receives every surface to combine, while made receives only the sheets created
// here, so the caller can tell which ones it has to delete.
void CoverLoopsToSurfaces(qenList* loops, int32_t count, qenList* out, qenList* made) {
    if (loops == nullptr || out == nullptr)
        return;
    for (int32_t i = 0; i < count && i < loops->GetCount(); ++i) {
        Progress().Advance(kProgressSpinner);
        auto* loop = static_cast<qenList*>(loops->GetItem(i));
        if (loop == nullptr || loop->GetCount() == 0)
            continue;
        // The first member alone decides how the whole loop is treated.
        EntData* first = ItemOf(loop, 0);
        const int16_t category = first != nullptr ? first->GetCategory() : 0;
        if (category == ENT_CATEGORY_CURVE || category == QEN_POLYGON) {
            auto* sheet = new ASurfClass();
            // A loop that cannot be covered is skipped and the others still go on.
            if (!GEI_CoverCurvesToSurface(loop, sheet)) {
                delete sheet;
                continue;
            }
            sheet->SetSubType(ASURF_KIND_PROFILE);
            Pt3D normal;
            if (CurveList_GetPlaneNormal(loop, &normal))
                sheet->PlaneNormal = normal;
            out->Append(sheet);
            if (made != nullptr)
                made->Append(sheet);
        } else if (category == QEN_ASURFACE) {
            // An existing surface is passed on itself, not as a copy, and is kept out of made so
            // that the build does not delete it.
            out->Append(first);
        }
    }
}

int16_t CombineLoopSurfaces(qenList* surfaces, ASurfClass* target) {
    if (surfaces == nullptr || target == nullptr)
        return 0;
    std::vector<ASurfClass*> s;
    // An item that is no kernel surface becomes a null slot, which the passes skip.
    for (int32_t i = 0; i < surfaces->GetCount(); ++i)
        s.push_back(dynamic_cast<ASurfClass*>(ItemOf(surfaces, i)));
    const size_t n = s.size();
    // The order matters: holes are cut first, touching sheets are united next, and what is left is
    // united last. With outer sheet A, B inside it and C apart, pass 1 cuts B out of A, pass 2
    // finds nothing and pass 3 adds C to A.
    for (int pass = 1; pass <= 3; ++pass)
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b < n; ++b) {
                if (a == b || s[a] == nullptr || s[b] == nullptr)
                    continue;
                // No relation is asked here, so the first remaining sheet takes in all the others
                // and at most one slot stays filled for the search below.
                if (pass == 3) {
                    CombineInto(s, a, b, 0);
                    continue;
                }
                int16_t code = -1;
                if (!GEI_EdgeFacesRelation(s[b], s[a], &code))
                    continue;
                if (pass == 1 && code == kOutlineWithin)
                    CombineInto(s, a, b, 1);  // an inner loop becomes a hole
                else if (pass == 2 && code == kOutlineTouches)
                    CombineInto(s, a, b, 0);
            }
    ASurfClass* result = nullptr;
    for (ASurfClass* r : s)
        if (r != nullptr)
            result = r;
    if (result == nullptr)
        return 0;
    // The target's face and edge ids go over to the new body by place.
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(result, &copy) || copy == nullptr)
        return 0;
    // Has to happen before GEI_SetEntity, so that the ids copied from the result do not stand in
    // the way of the target's.
    GEI_RemoveIdAttribs(copy);
    GEI_SetEntity(target, copy, 0);
    target->PlaneNormal = result->PlaneNormal;
    for (int32_t i = 0; i < surfaces->GetCount(); ++i) {
        Progress().Advance(kProgressSpinner);
        EntData* e = ItemOf(surfaces, i);
        // Only profile sheets that are not yet in the document are added, marked deleted and
        // system-made. Surfaces of other kinds and the target itself are left alone.
        if (e == nullptr || !e->IsSubType(ASURF_KIND_PROFILE) || e == target || InDocument(e) ||
            DocEntities() == nullptr)
            continue;
        e->SetDeleted(2);
        e->Header.systemMade = 1;
        DocEntities()->Add(e);
    }
    return 1;
}

// A null curve list means the current selection. The result is 1 when the target received a body,
// otherwise 0.
int16_t BuildSurfaceLoops(qenList* curves, ASurfClass* target, int16_t* outValue,
                          bool gapClosing) {
    if (target == nullptr)
        return 0;
    qenList selected;
    qenList* working = curves;
    if (working == nullptr) {
        CollectSelectedCurves(&selected);
        working = &selected;
    }
    if (target->FaceSelector() == ASURF_COVER_AT_ONCE) {
        qenList ordered;
        AppendChainedCurves(working, &ordered);
        // A result of 0 or less is not final: the curves then go through the loop build below.
        if (GEI_CoverPlanarCurves(&ordered, target) > 0)
            return 1;
    }
    LoopLists loops;
    int32_t count = 0;
    ChainIntoLoops(working, &loops.lists, &count, gapClosing);
    // Polygons and kernel surfaces are loops of their own, after the curve loops.
    for (int32_t i = 0; i < working->GetCount(); ++i) {
        EntData* e = ItemOf(working, i);
        if (e == nullptr || (!e->IsType(QEN_POLYGON) && !e->IsType(QEN_ASURFACE)))
            continue;
        auto* own = new qenList();
        own->Append(e);
        // The chaining may leave more lists than it counts, and those slots are used first. With 3
        // lists and a count of 2, the first polygon replaces the list at index 2 and the next one
        // is appended at index 3.
        if (count < loops.lists.GetCount()) {
            delete static_cast<qenList*>(loops.lists.GetItem(count));
            loops.lists.SetAt(count, own);
        } else if (!loops.lists.Append(own)) {
            delete own;
            continue;
        }
        ++count;
    }
    if (count == 0)
        return 0;
    qenList covered, made;
    CoverLoopsToSurfaces(&loops.lists, count, &covered, &made);
    if (outValue)
        *outValue = 0;
    // Combining must come before the cleanup, because it puts the used sheets into the document.
    // When it fails it has added none, and the sheets still outside are deleted below.
    const int16_t combined = CombineLoopSurfaces(&covered, target);
    if (combined)
        target->SetSubType(ASURF_KIND_PROFILE);
    // The covered sheets that did not go to the document are this build's to delete.
    for (int32_t i = 0; i < made.GetCount(); ++i)
        if (!InDocument(ItemOf(&made, i)))
            delete ItemOf(&made, i);
    return combined ? 1 : 0;
}

int16_t BuildPlanarLoops(ASurfClass* profile) {
    if (profile == nullptr)
        return 0;
    qenList profiles;
    LinkMgr::CollectLinked(&profiles, profile, LINK_DIR_TO_PARENT, LINK_PROFILE);
    const bool onFace = profile->FaceSelector() == ASURF_ON_FACE && profile->FaceId != 0;
    // The first linked parent is taken as the owner of the face.
    EntData* holder = onFace && profiles.GetCount() > 0 ? ItemOf(&profiles, 0) : nullptr;
    if (holder != nullptr) {
        Pt3D f, n;
        if (GEI_EvalFaceOfEntity(holder, profile->FaceId, profile->FaceU, profile->FaceV, &f,
                                 &n) &&
            n.Normalize()) {
            Pt3D p0;
            if (profile->HasPts() && profile->IsValidPtIndex(0))
                profile->GetPts(&p0, 0);
            // With n of unit length, a face point (3,4,5) and normal (0,0,1) give g = (0,0,5).
            const Pt3D g = n * n.Dot(f);  // the foot of the origin on the face's plane
            Matrix3D back;
            back.Translate(-p0.x, -p0.y, -p0.z);
            back.SetType(MATRIX_TRANSLATION);
            const Matrix3D turn(profile->PlaneNormal, n);
            Matrix3D forth;
            forth.Translate(g.x, g.y, g.z);
            forth.SetType(MATRIX_TRANSLATION);
            // The steps apply from left to right: the old base point goes to the origin, the old
            // normal turns to the new one, and the result shifts to g. With p0 = (1,2,0), no turn
            // and g = (0,0,5), the point (3,2,0) lands on (2,0,5).
            const Matrix3D first = Matrix3DMultiply(&back, &turn);
            Matrix3D move = Matrix3DMultiply(&first, &forth);
            move.SetType(MATRIX_ROTATION);
            // The new normal and base point are stored only after the matrices used the old ones.
            // On the next run with an unchanged face they cancel out and the curves stay where
            // they are.
            profile->PlaneNormal = n;
            profile->SecondDirection = n;
            profile->AssignPts(&g, 1);
            for (int32_t i = 0; i < profiles.GetCount(); ++i) {
                EntData* e = ItemOf(&profiles, i);
                if (e != nullptr && e->GetCategory() == ENT_CATEGORY_CURVE)
                    e->Transform(XFORM_ALL_POINTS, &move);
            }
        }
        // The body that holds the face is no loop of the profile.
        profiles.Remove(holder);
    } else if (profiles.GetCount() == 0) {
        // With no linked parents left there is nothing to build from: the profile is marked
        // deleted and the call still reports 1.
        profile->SetDeleted(2);
        return 1;
    }
    return BuildSurfaceLoops(&profiles, profile, nullptr, false);
}

int16_t MakeSurfacesFromCurveLoops(EntData* source, qenList* curves, qenList* converted,
                                   ASurfClass* target, bool gapClosing) {
    if (source == nullptr || curves == nullptr || converted == nullptr)
        return 0;
    // Mapping runs only for an empty list, so a caller can pass curves it has already converted.
    // The mapped curves stay in converted after the call.
    if (converted->GetCount() == 0)
        for (int32_t i = 0; i < curves->GetCount(); ++i) {
            EntData* curve = ItemOf(curves, i);
            EntData* mapped = nullptr;
            if (IsChainCurve(curve) && CurveOnFaceSampled(source, curve, &mapped) && mapped)
                if (!converted->Append(mapped))
                    delete mapped;
        }
    auto* surface = dynamic_cast<ASurfClass*>(source);
    // The null arguments make this a plain yes or no question: with a frame, the mapped curves can
    // be built as planar loops.
    if (surface != nullptr && surface->ComputeFrame(nullptr, nullptr, nullptr, nullptr))
        return BuildSurfaceLoops(converted, target, nullptr, gapClosing);
    const Matrix3D identity;
    // On this path no loops are built: copies of the original and the mapped curves go into the
    // document, and the target takes the source's body.
    for (qenList* list : {curves, converted})
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            EntData* e = ItemOf(list, i);
            EntData* copy = e != nullptr ? e->CloneTransformed(&identity) : nullptr;
            if (copy == nullptr)
                continue;
            if (DocEntities() != nullptr)
                DocEntities()->Add(copy);
            else
                delete copy;
        }
    return GEI_CopyBodyInto(source, target);
}
