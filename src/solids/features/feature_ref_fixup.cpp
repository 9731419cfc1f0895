// Feature references of solids: the stored list, the capture and the resolution by kind.
#include "solids/features/feature_ref_fixup.h"
#include "solids/solid_utils.h"

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "document/stream/document_stream.h"
#include "document/links/link_mgr.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "solids/features/feature_classes.h"
#include "solids/features/hole_class.h"
#include "solids/features/local_op_regen.h"
#include "solids/solid_class.h"

namespace {

// Evaluation at these parameters means the middle of the face's parameter box.
constexpr double kFaceMiddle = 1000.5;
constexpr double kEdgeTolerance = 0.005;
// Used with a strict less-than, both for the distance to the captured point and for the distance
// to the captured plane.
constexpr double kPointTolerance = 0.001;
// Limit per component when the second geometry vectors are compared: a component that moved by
// 0.0000005 still matches, one that moved by 0.00001 does not.
constexpr double kVectorTolerance = 1e-6;

// Takes the first parent over one link kind. A null entity answers null, so calls can be nested
// without checking the step between.
EntData* ParentOfKind(EntData* e, uint8_t kind) {
    EntData* parent = nullptr;
    if (!e || !LINK_GetPLink(e->Links, kind, 1, &parent))
        return nullptr;
    return parent;
}

EntData* Flag4Parent(EntData* e) {
    EntData* parent = nullptr;
    if (!e || !LinkMgr::GetFlag4Parent(e, 1, &parent))
        return nullptr;
    return parent;
}

// The solid the kind's references are taken from (the capture's target).
EntData* CaptureTarget(SolidClass* solid) {
    // The link to follow depends on the kind. A kind not listed, or a missing link, gives null;
    // CaptureEdge and CaptureFace answer that with false, so no reference is stored.
    switch (solid->GetKind()) {
    case 175: case 176: case 211: case 222: case 235: case 236:
        return ParentOfKind(solid, LINK_SOLID_FILLET);
    case 212: case 213: case 214:
        return ParentOfKind(solid, LINK_SOLID_HOLE);
    case 215:
        return ParentOfKind(solid, LINK_SOLID_BOSS);
    case 237:
        // Climbs two sketch links: the solid's sketch parent, then that parent's own sketch
        // parent. When the first is missing the outer call receives null and answers null.
        return ParentOfKind(ParentOfKind(solid, LINK_SKETCH), LINK_SKETCH);
    case 230:
        return ParentOfKind(solid, LINK_SOLID_SHELL);
    case 221: case 225: case 231: case 233: case 234: case 239: case 243: case 244:
        return Flag4Parent(solid);
    default:
        return nullptr;
    }
}

// The target of a replace-face solid's second face: its second replace-face parent, else the
// flag-4 parent.
EntData* SecondFaceTarget(SolidClass* solid) {
    EntData* parent = nullptr;
    // The pointer is tested as well as the answer, so a null second parent also falls back to the
    // flag-4 parent.
    if (LINK_GetPLink(solid->Links, LINK_SOLID_REPLACE_FACE, 2, &parent) && parent)
        return parent;
    return Flag4Parent(solid);
}

// Compares axis by axis and accepts the limit itself, so it tests a box and not a ball: with a
// tolerance of 0.001 a difference of (0.0009, 0.0009, 0) passes here, although Distance gives
// about 0.00127.
bool Near(const Pt3D& a, const Pt3D& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

double Distance(const Pt3D& a, const Pt3D& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Fills a local record and copies it out only when both queries succeed, so a false answer leaves
// the caller's reference untouched. The four points and the measure are what FindEdgeByRef hands
// to GEI_MatchEdge; the neighbours are the faces on either side, kept for its fallback. The id -1
// means no edge.
bool CaptureEdge(EntData* target, int32_t edgeId, FeatureRef* ref) {
    if (!target || edgeId == -1)
        return false;
    int16_t type = 0;
    int32_t count = 0;
    FeatureRef r;
    if (!GEI_GetEdgeInfo(target, edgeId, &type, &r.points[0], &r.points[1], &r.points[2],
                         &r.points[3], &r.measure, &count))
        return false;
    if (!GEI_GetEdgeFaceIds(target, edgeId, &r.neighbour1, &r.neighbour2))
        return false;
    r.kind = type;
    r.id = edgeId;
    r.extra = count;
    *ref = r;
    return true;
}

// Face records use the points differently from edge records: 0 and 1 are the point and normal
// evaluated at (u, v), 2 and 3 the face's geometry vectors. The neighbours are the first edge and
// the face across it, and extra is the body's face count. Unchanged, ResolveFaceRef and
// FindFaceByRef rely on this layout.
bool CaptureFace(EntData* target, int32_t faceId, double u, double v, FeatureRef* ref) {
    if (!target || faceId == -1)
        return false;
    FeatureRef r;
    // The geometry query also returns this second measure; it is not stored and no comparison uses
    // it.
    double second = 0.0;
    int32_t count = 0;
    const int16_t kind = GEI_GetFaceGeometry(target, faceId, &r.points[2], &r.points[3],
                                             &r.measure, &second, &count);
    if (kind == 0)
        return false;
    if (!GEI_EvalFaceOfEntity(target, faceId, u, v, &r.points[0], &r.points[1]))
        return false;
    GEI_GetFaceEdgeIds(target, faceId, &r.neighbour1, &r.neighbour2);
    r.kind = kind;
    r.id = faceId;
    r.extra = count;
    *ref = r;
    return true;
}

// Makes an empty list on first use. The returned reference is good only until the list is
// replaced, as CaptureFeatureRefs does when it starts.
std::vector<FeatureRef>& List(SolidClass* solid) {
    if (!solid->FeatureRefs)
        solid->FeatureRefs.emplace();
    return *solid->FeatureRefs;
}

// Null means no list or an index outside it, which the resolving loops use as their end. The
// pointer leads into the vector, so it must not be held across an append.
const FeatureRef* RefAt(SolidClass* solid, int32_t index) {
    if (!solid->FeatureRefs || index < 0 ||
        static_cast<size_t>(index) >= solid->FeatureRefs->size())
        return nullptr;
    return &(*solid->FeatureRefs)[static_cast<size_t>(index)];
}

// The face's kind, geometry vectors and the two ids of its first edge; the kind 0 when the
// face is not found.
struct FaceFacts {
    int16_t kind = 0;
    Pt3D first, second;
    int32_t edge = 0, across = 0;
    int32_t faceCount = 0;
};

// Asks the same queries as CaptureFace, so the results line up with a record: first with
// points[2], second with points[3], edge with neighbour1, across with neighbour2 and faceCount
// with extra.
FaceFacts FactsOf(EntData* target, int32_t faceId) {
    FaceFacts f;
    if (faceId == -1)
        return f;
    double a = 0.0, b = 0.0;
    f.kind = GEI_GetFaceGeometry(target, faceId, &f.first, &f.second, &a, &b, &f.faceCount);
    GEI_GetFaceEdgeIds(target, faceId, &f.edge, &f.across);
    return f;
}

// The face with the reference's id is as it was: same kind, same first edge and face across
// it, and the body has as many faces as when captured.
bool Unchanged(EntData* target, const FeatureRef& ref) {
    // The face count makes this strict. If face 12 was captured on a body of 6 faces and the body
    // now has 7, the answer is false even when face 12 itself has the same kind and edge, and the
    // callers go on to compare geometry.
    const FaceFacts f = FactsOf(target, ref.id);
    return f.kind != 0 && f.kind == ref.kind && f.edge == ref.neighbour1 &&
           f.across == ref.neighbour2 && f.faceCount == ref.extra;
}

std::vector<int32_t> FaceIdsOf(EntData* target) {
    std::vector<int32_t> ids;
    qenList list(static_cast<int32_t>(sizeof(int32_t)), 10);
    const qenList* from = &list;
    // A solid's own FaceIds are preferred and the kernel is asked only when that list is empty or
    // the target is no solid. The loop below reads through one pointer for both, so the local list
    // has to live as long as the loop.
    auto* solid = target && target->IsType(QEN_SOLID) ? dynamic_cast<SolidClass*>(target) : nullptr;
    if (solid && solid->FaceIds.GetCount() > 0)
        from = &solid->FaceIds;
    else
        GEI_GetEntityIds(target, 1, &list);
    for (int32_t i = 0; i < from->GetCount(); ++i)
        if (const auto* id = static_cast<const int32_t*>(from->GetItem(i)))
            ids.push_back(*id);
    return ids;
}

// The single face reference of holes, bosses and sketches.
int16_t ResolveFaceRef(EntData* target, SolidClass* solid) {
    // A solid without a reference has nothing to find and succeeds with its ids as they are; this
    // is tested before the target, so a missing target fails only when a reference exists.
    const FeatureRef* ref = RefAt(solid, 0);
    if (!ref)
        return 1;
    if (!target)
        return 0;
    if (Unchanged(target, *ref))
        return 1;
    Pt3D at;
    double u = 0.0, v = 0.0;
    int32_t face = -1;  // any face
    // Looks for the face now closest to the captured point. It must have the captured kind and
    // second vector, but how far away it lies is not tested, so a face that moved along its normal
    // can still be taken.
    if (Solid_EntityClosestPoint(target, ref->points[0], &at, &u, &v, &face)) {
        const FaceFacts f = FactsOf(target, face);
        if (f.kind != 0 && f.kind == ref->kind && Near(f.second, ref->points[3], kVectorTolerance)) {
            solid->RefId1 = face;
            // The new position on the face is stored with the new id, because CaptureFeatureRefs
            // evaluates the face at Dim[5] and Dim[6] for these kinds.
            solid->Dim[5] = u;
            solid->Dim[6] = v;
            return 1;
        }
    }
    return 0;
}

// The edge id goes into the field it was captured from: ints[0] for kind 236, paramId for the
// other edge kinds. The faces beside the edge are refreshed too, since their ids can change along
// with the edge's.
void ResolveEdgeInto(EntData* target, SolidParam* p, int32_t hit, bool secondField) {
    if (secondField)
        p->ints[0] = hit;
    else
        p->paramId = hit;
    GEI_GetEdgeFaceIds(target, hit, &p->ints[2], &p->ints[3]);
}

int16_t ResolveEdges(SolidClass* solid, EntData* target, bool secondField) {
    const int32_t n = solid->GetParamCount();
    // Reference i is matched to parameter i by position alone, so the lists must be equally long.
    // If one of three edges could not be captured there are 2 references for 3 parameters, and all
    // ids are left as they are with a success answer.
    if (!solid->FeatureRefs || static_cast<size_t>(n) != solid->FeatureRefs->size())
        return 1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t hit = target ? FindEdgeByRef(target, (*solid->FeatureRefs)[i]) : 0;
        // FindEdgeByRef answers 0 for no match, and so does a missing target. The first miss ends
        // the loop, and parameters already handled keep their new ids.
        if (hit == 0)
            return 0;
        if (SolidParam* p = solid->GetParamAt(i))
            ResolveEdgeInto(target, p, hit, secondField);
    }
    return 1;
}

EntData* FirstParent(EntData* e) {
    EntData* parent = nullptr;
    if (!e || !LINK_GetPLink(e->Links, LINK_ALL, 1, &parent))
        return nullptr;
    return parent;
}

}  // namespace

// ---- stored form ----------------------------------------------------------------------------

int16_t ReadFeatureRefs(SolidClass* solid, DocumentStream* s, uint8_t format) {
    if (!solid || !s)
        return 0;
    const int32_t count = STRM_ReadLong(s, format);
    if (s->LastReadFailed() || count < 0 || count > kFeatureRefMaxCount)
        return 0;
    // The list is made even for a count of 0, and records go behind those already there. If the
    // stream ends in the second of three records, the first stays in the list and the answer is 0.
    std::vector<FeatureRef>& list = List(solid);
    for (int32_t i = 0; i < count; ++i) {
        FeatureRef r;
        r.Read(s, format);
        if (s->LastReadFailed())
            return 0;
        list.push_back(r);
    }
    return 1;
}

void WriteFeatureRefs(SolidClass* solid, DocumentStream* s, uint8_t format, int16_t version) {
    // A null solid or a missing list is written as a count of 0, so the reader still finds a valid
    // count.
    const int32_t n = solid && solid->FeatureRefs ? static_cast<int32_t>(solid->FeatureRefs->size()) : 0;
    STRM_WriteLong(s, format, n);
    for (int32_t i = 0; i < n; ++i)
        (*solid->FeatureRefs)[static_cast<size_t>(i)].Write(s, format, version);
}

void AppendFeatureRef(SolidClass* solid, const FeatureRef& ref) {
    if (solid)
        List(solid).push_back(ref);
}

// ---- capture --------------------------------------------------------------------------------

int16_t CaptureFeatureRefs(SolidClass* solid) {
    if (!solid)
        return 0;
    // The old list is dropped before anything is captured, so a kind without references, or an
    // early return, leaves an empty list and no stale records.
    solid->FeatureRefs.emplace();
    EntData* target = CaptureTarget(solid);
    const int32_t params = solid->GetParamCount();
    FeatureRef ref;
    switch (solid->GetKind()) {
    case 175: case 176: case 211: case 222: case 235:
        // An edge that cannot be captured is skipped, which leaves the list shorter than the
        // parameters; ResolveEdges sees the unequal lengths and changes nothing.
        for (int32_t i = 0; i < params; ++i)
            if (const SolidParam* p = solid->GetParamAt(i); p && CaptureEdge(target, p->paramId, &ref))
                AppendFeatureRef(solid, ref);
        return 1;
    case 236:
        if (solid->S1 != 3)
            return 1;
        if (!target)
            return 0;
        for (int32_t i = 0; i < params; ++i)
            if (const SolidParam* p = solid->GetParamAt(i); p && CaptureEdge(target, p->ints[0], &ref))
                AppendFeatureRef(solid, ref);
        return 1;
    case 212: case 213: case 214: case 215: case 237:
        if (CaptureFace(target, solid->RefId1, solid->Dim[5], solid->Dim[6], &ref))
            AppendFeatureRef(solid, ref);
        return 1;
    case 221: case 225: case 243: case 244:
        // The second face is captured only after the first, so index 0 belongs to RefId1 and index
        // 1 to RefId2, as ResolveFeatureRefs expects.
        if (!CaptureFace(target, solid->RefId1, kFaceMiddle, kFaceMiddle, &ref))
            return 1;
        AppendFeatureRef(solid, ref);
        if (solid->GetKind() == 225 &&
            CaptureFace(SecondFaceTarget(solid), solid->RefId2, kFaceMiddle, kFaceMiddle, &ref))
            AppendFeatureRef(solid, ref);
        return 1;
    case 230: case 231: case 233: case 234: case 239: {
        const SolidParam* last = nullptr;
        for (int32_t i = 0; i < params; ++i) {
            const SolidParam* p = solid->GetParamAt(i);
            // Stops at the first failure instead of skipping it, which keeps reference i paired
            // with parameter i. If parameter 2 of 5 fails, references 0 and 1 are stored and the
            // resolving loop ends after them.
            if (!p || !CaptureFace(target, p->paramId, kFaceMiddle, kFaceMiddle, &ref))
                break;
            AppendFeatureRef(solid, ref);
            last = p;
        }
        if (solid->GetKind() != 230 && last)
            solid->RefId1 = last->paramId;
        return 1;
    }
    default:
        return 1;
    }
}

// ---- resolution -----------------------------------------------------------------------------

int32_t FindEdgeByRef(EntData* target, const FeatureRef& ref) {
    if (!target)
        return 0;
    const int32_t hit = GEI_MatchEdge(target, static_cast<int16_t>(ref.kind), ref.points[0],
                                      ref.points[1], ref.points[2], ref.points[3], ref.measure);
    if (hit != 0)
        return hit;
    // The fallback needs the same two faces in the same order; a swapped pair counts as a
    // different edge.
    int32_t face1 = 0, face2 = 0;
    if (ref.id != -1 && GEI_GetEdgeFaceIds(target, ref.id, &face1, &face2) &&
        face1 == ref.neighbour1 && face2 == ref.neighbour2)
        return ref.id;
    return 0;
}

int32_t FindFaceByRef(EntData* target, int32_t index, SolidClass* solid) {
    const FeatureRef* found = solid ? RefAt(solid, index) : nullptr;
    if (!target || !found)
        return 0;
    // Works on a copy of the record, so the searches below do not depend on the solid's list
    // staying in place.
    const FeatureRef ref = *found;
    // 1. The face is as it was.
    if (Unchanged(target, ref))
        return ref.id;
    bool lastKindMatched = false;
    // 2. The face under the closest point, when that point is the captured one.
    Pt3D at;
    double u = 0.0, v = 0.0;
    int32_t face = -1;  // any face
    if (Solid_EntityClosestPoint(target, ref.points[0], &at, &u, &v, &face)) {
        const FaceFacts f = FactsOf(target, face);
        lastKindMatched = f.kind == ref.kind;
        // A closest point exists even for a face that has moved away, so it must also lie within
        // 0.001 of the captured one.
        if (Distance(at, ref.points[0]) < kPointTolerance && lastKindMatched)
            return face;
    }
    const std::vector<int32_t> faces = FaceIdsOf(target);
    // 3. A face whose middle point is the captured point.
    for (int32_t id : faces) {
        Pt3D middle, normal;
        // Comparable only because the kinds resolved through this function are captured at
        // kFaceMiddle as well. Holes, captured at their own u and v, go through ResolveFaceRef.
        if (!GEI_EvalFaceOfEntity(target, id, kFaceMiddle, kFaceMiddle, &middle, &normal))
            continue;
        const FaceFacts f = FactsOf(target, id);
        lastKindMatched = f.kind == ref.kind;
        if (Distance(middle, ref.points[0]) < kPointTolerance && lastKindMatched)
            return id;
    }
    // 4. A face with the same geometry: the same second vector, and the first vector on the
    // captured plane (through point 3, normal point 4), on either side within the tolerance.
    for (int32_t id : faces) {
        const FaceFacts f = FactsOf(target, id);
        lastKindMatched = f.kind == ref.kind;
        if (!lastKindMatched || !Near(f.second, ref.points[3], kVectorTolerance))
            continue;
        const Pt3D d(f.first.x - ref.points[2].x, f.first.y - ref.points[2].y,
                     f.first.z - ref.points[2].z);
        // Only the offset along the captured normal counts, so the first vector may slide within
        // the plane. With captured point (0, 0, 2) and normal (0, 0, 1), a face at (5, 3, 2.0004)
        // gives 0.0004 and matches; at (5, 3, 2.002) it gives 0.002 and does not.
        const double signedDistance =
            d.x * ref.points[3].x + d.y * ref.points[3].y + d.z * ref.points[3].z;
        if (std::fabs(signedDistance) < kPointTolerance)
            return id;
    }
    // 5. The last kind check decides whether the captured id still stands.
    return lastKindMatched ? ref.id : 0;
}

int16_t ResolveFeatureRefs(SolidClass* solid) {
    if (!solid)
        return 0;
    const uint8_t kind = solid->GetKind();
    switch (kind) {
    case 175: case 176: case 211: case 222: case 235:
        return ResolveEdges(solid, CaptureTarget(solid), false);
    case 236:
        // Same condition as in the capture: with another S1 there are no references and the ids
        // stay.
        return solid->S1 == 3 ? ResolveEdges(solid, CaptureTarget(solid), true) : 1;
    case 212: case 213: case 214: case 215: case 237:
        return ResolveFaceRef(CaptureTarget(solid), solid);
    case 221: case 225: case 243: case 244: {
        if (!RefAt(solid, 0))
            return 1;
        const int32_t hit = FindFaceByRef(CaptureTarget(solid), 0, solid);
        if (hit == 0)
            return 0;
        // Written before the second face of kind 225 is looked for, so an answer of 0 can come
        // with RefId1 already updated.
        solid->RefId1 = hit;
        if (kind == 225 && RefAt(solid, 1)) {
            const int32_t second = FindFaceByRef(SecondFaceTarget(solid), 1, solid);
            if (second == 0)
                return 0;
            solid->RefId2 = second;
        }
        return 1;
    }
    case 230: {
        EntData* target = CaptureTarget(solid);
        // Asked once before the loop, because face parameters are looked up by face id and the
        // loop rewrites those ids.
        const bool uniform = Shell_GetFaceThickness(solid) == 0;
        for (int32_t i = 0; i < solid->GetParamCount() && RefAt(solid, i); ++i) {
            SolidParam* p = solid->GetParamAt(i);
            if (!p)
                continue;
            double thickness = 0.0;
            int16_t open = 0;
            if (uniform && ShellSolidClass::GetFaceParams(solid, p->paramId, &thickness, &open) &&
                thickness != 0.0)
                continue;  // a face with a thickness of its own keeps its id
            const int32_t hit = FindFaceByRef(target, i, solid);
            if (hit == 0)
                return 0;
            p->paramId = hit;
        }
        return 1;
    }
    case 231: case 233: case 234: case 239: {
        EntData* target = FirstParent(solid);
        for (int32_t i = 0; i < solid->GetParamCount() && RefAt(solid, i); ++i) {
            SolidParam* p = solid->GetParamAt(i);
            const int32_t hit = FindFaceByRef(target, i, solid);
            // A face that is not found is no failure here: the parameter keeps its id and the
            // answer stays 1, whereas a shell returns 0.
            if (p && hit != 0 && hit != p->paramId)
                p->paramId = hit;
        }
        return 1;
    }
    default:
        return 1;
    }
}

// ---- shells and closest points ----------------------------------------------------------------

int16_t Shell_GetFaceThickness(SolidClass* shell) {
    if (!shell || shell->GetParamCount() == 0 || shell->FaceIds.GetCount() == 0)
        return 0;
    // Marks that no non-zero thickness has been seen yet. With a shell size of 2 and faces that
    // are open, 2 and 3, the open one is skipped, 2 becomes the first and 3 differs, so the answer
    // is 1.
    double first = -1.0;
    for (int32_t i = 0; i < shell->FaceIds.GetCount(); ++i) {
        const auto* id = static_cast<const int32_t*>(shell->FaceIds.GetItem(i));
        if (!id)
            continue;
        // Preset to the shell's size for faces that have no record of their own.
        double thickness = shell->Dim[0];
        int16_t open = 0;
        if (ShellSolidClass::GetFaceParams(shell, *id, &thickness, &open) && open != 0)
            thickness = 0.0;
        if (thickness == 0.0)
            continue;
        if (first == -1.0)
            first = thickness;
        else if (thickness != first)
            return 1;
    }
    return 0;
}

