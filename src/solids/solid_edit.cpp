// Undo, transform, copy, link and pen operations of the solid. Each keeps the kernel body, the
// facet cache and the display curves consistent, so that a transform the body can follow
// exactly needs no regeneration.
#include "solids/solid_edit.h"

#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "base/log.h"
#include "base/memory.h"
#include "curves/curve_kernel.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/ent_data_draw.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_body.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/features/feature_chain.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "solids/features/xform_copy.h"

// ---- the undo snapshot ----------------------------------------------------------------------

struct SolidSnapshot {
    // Mesh buffers: flags and percentages, never their arrays.
    int32_t meshValue = 0;
    uint8_t meshEnabled[3] = {0, 0, 0};
    double meshPercent[3] = {100.0, 100.0, 100.0};
    // Plain fields.
    uint8_t facetingForDisplay = 0;
    int32_t refId1 = -1, refId2 = 0;
    int16_t s[4] = {0, 0, 0, 0};
    Pt3D xAxis, yAxis;
    double dim[7] = {0, 0, 0, 0, 0, 0, 0};
    Pt3D extraPt[4];
    int16_t extraShort[2] = {0, 0};
    int32_t extraInt[2] = {0, 0};
    uint8_t reversed = 0;
    uint8_t silhouetteMode = 0;
    int16_t isoU = 0, isoV = 0;
    uint8_t silhouetteView = 0;
    int32_t silhouetteTime = 0;
    uint8_t rebuildGuard = 0;
    uint8_t featureState = 0;
    int16_t attrIndex = -1;
    double attrValue = 0.0;
    uint8_t chainPreview = 0;
    // Owned copies; the restore takes them out.
    qenList* params = nullptr;
    // An absent value and an empty vector stay two different states through the snapshot and the
    // restore.
    std::optional<std::vector<FeatureRef>> featureRefs;
    qenList* edgeIds = nullptr;
    qenList* faceIds = nullptr;
    qenList* edgeRecords = nullptr;
    // Held as plain ids, because the solid takes these back through SetNewIds and not as lists.
    std::vector<int32_t> newEdgeIds, newFaceIds;
    char* text1 = nullptr;
    char* text2 = nullptr;
    // The record owns this body until the restore stores it in the solid or destroys it; the
    // pointer is cleared then, so Solid_FreeSnapshot does not delete it again.
    BodyData* body = nullptr;  // kind 16 only
};

namespace {

// Transform brings solids of this kind up to date through XformCopy_Update and
// XformCopy_Regenerate and does not move their body, and their undo also records the links.
constexpr uint8_t kKindTransformCopy = 220;

SolidClass* AsSolid(EntData* e) {
    return e && e->IsType(QEN_SOLID) ? dynamic_cast<SolidClass*>(e) : nullptr;
}

// Null and empty text both give null, so an empty text comes back from an undo as null. The copy
// comes from MemAlloc and has to be released with MemFree.
char* CopyText(const char* text) {
    if (!text || !*text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MemAlloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

// Null items are skipped, so the result can be shorter than the list and its positions need not
// match the list's.
std::vector<int32_t> IdsOf(const qenList& list) {
    std::vector<int32_t> ids;
    ids.reserve(static_cast<size_t>(list.GetCount()));
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (const auto* id = static_cast<const int32_t*>(list.GetItem(i)))
            ids.push_back(*id);
    return ids;
}

// Moves the items of a by-value list into the solid's own list (the copy is deleted).
void TakeList(qenList& own, qenList*& copy) {
    // Without a copy the own list is emptied, so that the items it holds at present do not outlast
    // the restore.
    if (copy)
        own = *copy;
    else
        own.RemoveAll(0, 0);
    delete copy;
    // The caller's pointer is cleared as well, which keeps a later Solid_FreeSnapshot from
    // deleting the list a second time.
    copy = nullptr;
}

// Copies only values and leaves the source as it was. Body, facets, parameters, texts, ids and the
// feature and attribute state are left to the callers, which differ in how they treat them. A new
// plain field belongs here and also in Solid_MakeSnapshot and Solid_UndoRestore, or it gets lost
// in copies or on undo.
void MovePlainFields(const SolidClass& from, SolidClass& to) {
    to.RefId1 = from.RefId1;
    to.RefId2 = from.RefId2;
    to.S1 = from.S1;
    to.S2 = from.S2;
    to.S3 = from.S3;
    to.S4 = from.S4;
    to.XAxis = from.XAxis;
    to.YAxis = from.YAxis;
    std::memcpy(to.Dim, from.Dim, sizeof to.Dim);
    for (int i = 0; i < 4; ++i)
        to.ExtraPt[i] = from.ExtraPt[i];
    std::memcpy(to.ExtraShort, from.ExtraShort, sizeof to.ExtraShort);
    std::memcpy(to.ExtraInt, from.ExtraInt, sizeof to.ExtraInt);
    to.Reversed = from.Reversed;
    to.SilhouetteMode = from.SilhouetteMode;
    to.IsoU = from.IsoU;
    to.IsoV = from.IsoV;
}

// A deep copy of the parameter records; null when the source has none.
qenList* CopyParams(const qenList* params) {
    if (!params)
        return nullptr;
    return new (std::nothrow) qenList(*params);
}

FaceListClass* CopyFaces(const FaceListClass* faces) {
    return faces ? FaceListClass::FaceListClassCopy(*faces) : nullptr;
}

// Scale factors of the three axes of the matrix's linear part.
void AxisScales(const Matrix3D* m, double out[3]) {
    // Each factor is the length of one matrix row, since the rows hold the images of the axes and
    // row 3 the translation. A rotated row (0.6, 0.8, 0) gives 1, and a row (0, 2, 0) gives 2. The
    // sign is lost, so a reflection does not show here.
    for (int r = 0; r < 3; ++r)
        out[r] = std::sqrt(m->m[r][0] * m->m[r][0] + m->m[r][1] * m->m[r][1] +
                           m->m[r][2] * m->m[r][2]);
}

// The tolerance is relative for values above 1 and absolute below. For 1000 it is 1e-6, so 1000
// and 1000.0000005 count as equal; for 0.001 it is still 1e-9.
bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

} // namespace

// The caller owns the record and gives it back with Solid_FreeSnapshot unless the undo list has
// taken it. Definition points, links, facets and display curves are not in it: UndoAction saves
// the first two separately, and the restore clears the facets.
SolidSnapshot* Solid_MakeSnapshot(const SolidClass* solid) {
    if (!solid)
        return nullptr;
    auto* snap = new (std::nothrow) SolidSnapshot();
    if (!snap)
        return nullptr;
    snap->meshValue = solid->MeshBufs.value;
    std::memcpy(snap->meshEnabled, solid->MeshBufs.enabled, sizeof snap->meshEnabled);
    std::memcpy(snap->meshPercent, solid->MeshBufs.percent, sizeof snap->meshPercent);
    snap->facetingForDisplay = solid->FacetingForDisplay;
    snap->refId1 = solid->RefId1;
    snap->refId2 = solid->RefId2;
    snap->s[0] = solid->S1;
    snap->s[1] = solid->S2;
    snap->s[2] = solid->S3;
    snap->s[3] = solid->S4;
    snap->xAxis = solid->XAxis;
    snap->yAxis = solid->YAxis;
    std::memcpy(snap->dim, solid->Dim, sizeof snap->dim);
    for (int i = 0; i < 4; ++i)
        snap->extraPt[i] = solid->ExtraPt[i];
    std::memcpy(snap->extraShort, solid->ExtraShort, sizeof snap->extraShort);
    std::memcpy(snap->extraInt, solid->ExtraInt, sizeof snap->extraInt);
    snap->reversed = solid->Reversed;
    snap->silhouetteMode = solid->SilhouetteMode;
    snap->isoU = solid->IsoU;
    snap->isoV = solid->IsoV;
    snap->silhouetteView = solid->SilhouetteView;
    snap->silhouetteTime = solid->SilhouetteTime;
    snap->rebuildGuard = solid->RebuildGuard;
    snap->featureState = solid->FeatureState;
    snap->attrIndex = solid->AttrIndex;
    snap->attrValue = solid->AttrValue;
    snap->chainPreview = solid->ChainPreview;
    snap->params = CopyParams(solid->Params);
    snap->featureRefs = solid->FeatureRefs;
    snap->edgeIds = new (std::nothrow) qenList(solid->EdgeIds);
    snap->faceIds = new (std::nothrow) qenList(solid->FaceIds);
    snap->edgeRecords = new (std::nothrow) qenList(solid->EdgeRecords);
    snap->newEdgeIds = IdsOf(solid->NewEdgeIds());
    snap->newFaceIds = IdsOf(solid->NewFaceIds());
    snap->text1 = CopyText(solid->Text1);
    snap->text2 = CopyText(solid->Text2);
    // A plain body cannot be rebuilt from a definition: keep a copy of it.
    if (solid->GetKind() == SOLID_KIND_BODY && solid->Body)
        GEI_CopyBody(const_cast<SolidClass*>(solid), &snap->body);
    return snap;
}

// Also works on a record the restore has partly emptied: whatever was handed to the solid is null
// by then, so only what is left gets released.
void Solid_FreeSnapshot(SolidSnapshot* snap) {
    if (!snap)
        return;
    delete snap->params;
    delete snap->edgeIds;
    delete snap->faceIds;
    delete snap->edgeRecords;
    MemFree(snap->text1);
    MemFree(snap->text2);
    if (snap->body)
        GEI_DeleteAcisEntity(snap->body);
    delete snap;
}

bool Solid_SnapshotHasBody(const SolidSnapshot* snapshot) {
    return snapshot && snapshot->body;
}

namespace {

// The record whose address the undo block holds; null for a damaged block.
SolidSnapshot** SnapshotSlot(void* data, int32_t size) {
    // The block is the bytes of one pointer and not the record itself, so a block of any other
    // size cannot be read as an address. Callers take null as nothing to restore or free.
    if (!data || size != static_cast<int32_t>(sizeof(SolidSnapshot*)))
        return nullptr;
    return static_cast<SolidSnapshot**>(data);
}

// Whether the undo list's newest block (or the capture's) holds the record.
bool BlockHolds(UndoList* undo, const SolidSnapshot* snap) {
    // An active capture goes first; otherwise the last action of the newest command is looked at.
    // The test compares addresses, so another snapshot of the same solid with equal contents does
    // not count.
    const UndoAction* action = undo->captureFor;
    if (!action && undo->TopUndoCmd())
        action = undo->TopUndoCmd()->last;
    if (!action || !action->misc || action->miscSize != static_cast<int32_t>(sizeof snap))
        return false;
    SolidSnapshot* held = nullptr;
    // The block is raw memory to the undo list, so the pointer is copied out bytewise and not read
    // through a cast.
    std::memcpy(&held, action->misc, sizeof held);
    return held == snap;
}

} // namespace

// The address in the block is cleared after the release, so a second call on the same block finds
// null and does nothing.
void Solid_UndoFree(void* data, int32_t size) {
    SolidSnapshot** slot = SnapshotSlot(data, size);
    if (!slot)
        return;
    Solid_FreeSnapshot(*slot);
    *slot = nullptr;
}

// Hands the record's owned parts over to the solid, clearing each pointer as it goes, and then
// frees the record. Returns 1 after a restore, and 0 when the block holds no record or the entity
// is not a solid; the record is used up in both cases.
int16_t Solid_UndoRestore(EntData* entity, void* data, int32_t size) {
    SolidSnapshot** slot = SnapshotSlot(data, size);
    SolidSnapshot* snap = slot ? *slot : nullptr;
    SolidClass* solid = AsSolid(entity);
    if (!snap || !solid) {
        // The block is dropped after the restore: what it holds goes with it.
        Solid_UndoFree(data, size);
        return 0;
    }
    // Facets and shaded data describe the shape that is being undone, so they go before the body
    // is exchanged.
    solid->ClearFacets();
    solid->FreeShadedData();
    if (snap->body) {
        if (solid->GetKind() == SOLID_KIND_BODY) {
            // The present body has to leave before the kept one is stored in its place.
            GEI_DetachEntity(solid);  // the present body and its facets
            GEI_StoreEntity(solid, snap->body);
        } else {
            // A solid that is no plain body at this point does not take the kept body, and as
            // nobody else owns it, it is destroyed here.
            GEI_DeleteAcisEntity(snap->body);
        }
        snap->body = nullptr;
    }
    solid->MeshBufs.value = snap->meshValue;
    std::memcpy(solid->MeshBufs.enabled, snap->meshEnabled, sizeof snap->meshEnabled);
    std::memcpy(solid->MeshBufs.percent, snap->meshPercent, sizeof snap->meshPercent);
    solid->FacetingForDisplay = snap->facetingForDisplay;
    solid->RefId1 = snap->refId1;
    solid->RefId2 = snap->refId2;
    solid->S1 = snap->s[0];
    solid->S2 = snap->s[1];
    solid->S3 = snap->s[2];
    solid->S4 = snap->s[3];
    solid->XAxis = snap->xAxis;
    solid->YAxis = snap->yAxis;
    std::memcpy(solid->Dim, snap->dim, sizeof snap->dim);
    for (int i = 0; i < 4; ++i)
        solid->ExtraPt[i] = snap->extraPt[i];
    std::memcpy(solid->ExtraShort, snap->extraShort, sizeof snap->extraShort);
    std::memcpy(solid->ExtraInt, snap->extraInt, sizeof snap->extraInt);
    solid->Reversed = snap->reversed;
    solid->SilhouetteMode = snap->silhouetteMode;
    solid->IsoU = snap->isoU;
    solid->IsoV = snap->isoV;
    solid->SilhouetteView = snap->silhouetteView;
    solid->SilhouetteCamera = SolidSilhouetteCamera();  // not known: made again when drawn
    solid->SilhouetteTime = snap->silhouetteTime;
    solid->RebuildGuard = snap->rebuildGuard;
    solid->FeatureState = snap->featureState;
    solid->AttrIndex = snap->attrIndex;
    solid->AttrValue = snap->attrValue;
    solid->ChainPreview = snap->chainPreview;
    // The solid's own records are deleted first, then it takes over the snapshot's pointer without
    // another copy. A null pointer is restored as null.
    delete solid->Params;
    solid->Params = snap->params;
    snap->params = nullptr;
    solid->FeatureRefs = std::move(snap->featureRefs);
    // An optional that was moved from still counts as holding a value; the reset makes it empty.
    snap->featureRefs.reset();
    TakeList(solid->EdgeIds, snap->edgeIds);
    TakeList(solid->FaceIds, snap->faceIds);
    TakeList(solid->EdgeRecords, snap->edgeRecords);
    solid->SetNewIds(snap->newEdgeIds, snap->newFaceIds);
    // The present texts are released before their pointers are overwritten. The replacements came
    // from CopyText, so the solid can later release them with MemFree too.
    MemFree(solid->Text1);
    MemFree(solid->Text2);
    solid->Text1 = snap->text1;
    solid->Text2 = snap->text2;
    snap->text1 = snap->text2 = nullptr;
    if (solid->Body && solid->GetKind() == SOLID_KIND_BODY)
        solid->SyncFaceLists(false);
    solid->ClearFacets();
    // The record is spent: nothing is left for a later free.
    Solid_UndoFree(data, size);
    // Dependents are told last, when body, fields and lists all show the restored state.
    LinkMgr::PropagateChange(1, solid);
    return 1;
}

// Only UNDO_MISC_DATA needs the solid's own snapshot; the other kinds go to the general entity
// undo. A result of 0 means that nothing was recorded.
int16_t SolidClass::UndoAction(int16_t kind, int32_t argument) {
    if (kind != UNDO_MISC_DATA)
        return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    SolidSnapshot* snap = Solid_MakeSnapshot(this);
    if (!snap)
        return 0;
    // The undo list is given the address of the local pointer, so its block holds the record's
    // address and the two callbacks receive a pointer to that pointer.
    const bool saved = undo->SaveMiscData(this, &snap, static_cast<int32_t>(sizeof snap),
                                          &Solid_UndoRestore, &Solid_UndoFree);
    // The undo list keeps its own copy of the block, and with it the record; a block it did
    // not take (no open command, a capture that holds one already) leaves the record here.
    if (!saved || !BlockHolds(undo, snap)) {
        // The record was not taken over, so it is freed here. The answer is still 1 if the undo
        // list reported success, as with a capture that already holds an earlier state of the
        // solid.
        Solid_FreeSnapshot(snap);
        return saved ? 1 : 0;
    }
    // The snapshot has no links in it, so for a transform copy they are saved beside it.
    if (GetKind() == kKindTransformCopy)
        undo->SaveLinks(this);
    // The definition points are not part of the snapshot either; without this an undo would bring
    // back the fields but leave the points where they are.
    undo->SavePts(this);
    return 1;
}

// ---- transforms -----------------------------------------------------------------------------

bool Solid_CheckGripMove(const SolidClass* solid, int32_t index, const double vector[3]) {
    // Only point 2 of kinds 122 and 165 is bound: it may slide along the line from point 1 through
    // its present position. Any other grip or kind may move freely.
    if (!solid || index != 2)
        return true;
    const uint8_t kind = solid->GetKind();
    if (kind != 122 && kind != 165)
        return true;
    if (solid->NumDefPts < 3 || !solid->Pts)
        return false;
    const Pt3D p1 = solid->Pts[1];
    const Pt3D p2 = solid->Pts[2];
    const Pt3D moved(p2.x + vector[0], p2.y + vector[1], p2.z + vector[2]);
    Pt3D dir(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
    const double len2 = dir.x * dir.x + dir.y * dir.y + dir.z * dir.z;
    // With points 1 and 2 in the same place there is no line to slide along, and the division by
    // len2 below would fail.
    if (len2 <= 0.0)
        return false;
    const Pt3D rel(moved.x - p1.x, moved.y - p1.y, moved.z - p1.z);
    // t is 0 at point 1 and 1 at the present point 2. With p1 at the origin, p2 at (0, 0, 10) and
    // a move of (0, 0, 5), t is 150 / 100 = 1.5 and the foot is (0, 0, 15), so the distance off
    // the line is 0 and the move passes. A move of (1, 0, 0) gives t = 1 and a distance of 1, and
    // is refused.
    const double t = (rel.x * dir.x + rel.y * dir.y + rel.z * dir.z) / len2;
    const Pt3D foot(p1.x + dir.x * t, p1.y + dir.y * t, p1.z + dir.z * t);
    const double off = std::sqrt((moved.x - foot.x) * (moved.x - foot.x) +
                                 (moved.y - foot.y) * (moved.y - foot.y) +
                                 (moved.z - foot.z) * (moved.z - foot.z));
    // The second test refuses a move that puts point 2 onto point 1, such as (0, 0, -10) in the
    // example. A negative t passes, so the point may cross over to the far side of point 1.
    return off <= 0.0001 && std::fabs(t) >= 0.00001;
}

// Mirroring both axes would leave their cross product pointing the wrong way. In a mirror that
// turns z into -z, the axes (1, 0, 0) and (0, 1, 0) do not change and still span +z, while the
// mirrored normal is -z. So the normal is mirrored and a new frame built from it. On false the
// solid is unchanged and the caller transforms the axes as plain vectors.
bool Solid_MirrorFrame(SolidClass* solid, const Matrix3D* matrix) {
    if (!solid || !matrix || matrix->GetType() != MATRIX_MIRROR)
        return false;
    switch (solid->GetKind()) {
    case 120: case 130: case 132: case 135: case 140: case 150: case 160: case 162:
        break;
    default:
        return false;
    }
    const Pt3D base = solid->NumDefPts > 0 && solid->Pts ? solid->Pts[0] : Pt3D();
    const Pt3D n = Cross(solid->XAxis, solid->YAxis);
    const Pt3D tip(base.x + n.x, base.y + n.y, base.z + n.z);
    // The normal is carried as a segment from base to tip; subtracting the two transformed ends
    // removes the matrix's translation and leaves only its direction.
    const Pt3D b = TransformPoint(&base, matrix);
    const Pt3D t = TransformPoint(&tip, matrix);
    const Pt3D normal(t.x - b.x, t.y - b.y, t.z - b.z);
    Pt3D x, y;
    // The frame depends on the normal alone, so the new X axis need not be the mirror image of the
    // old one.
    if (!MakeFrameFromNormal(normal, &x, &y))
        return false;
    solid->XAxis = x;
    solid->YAxis = y;
    return true;
}

// Chooses the kernel operation by matrix type; types without a case of their own go through the
// general transform. It returns 0 if there is no body, which Transform tells apart from a failed
// move by looking at Body itself.
int16_t Solid_TransformBody(SolidClass* solid, const Matrix3D* matrix) {
    if (!solid || !matrix || !solid->Body)
        return 0;
    switch (matrix->GetType()) {
    case MATRIX_TRANSLATION:
        return GEI_MoveEntity(solid, Pt3D(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]));
    case MATRIX_ROTATION:
        return GEI_RotateEntity(solid, matrix->GetOrigin(), matrix->GetXAxis(),
                                matrix->GetAngle());
    case MATRIX_SCALE:
        return GEI_ScaleEntity(solid, *matrix);
    case MATRIX_MIRROR:
        return GEI_MirrorEntity(solid, matrix->GetOrigin(), matrix->GetXAxis(), *matrix);
    default:
        return GEI_TransformEntity(solid, matrix);
    }
}

// Multiplies only the Dim entries listed for the kind. Kind 120 with Dim 0 to 2 of 10, 20, 30 and
// scale 2 ends with 20, 40, 60; kind 140 scales entries 0, 2 and 3 and leaves entry 1 as it is. A
// kind that is not listed keeps all its entries, so a new kind with sizes needs a case here.
void Solid_ScaleDimensions(SolidClass* solid, const Matrix3D* matrix) {
    if (!solid || !matrix || matrix->GetType() != MATRIX_SCALE)
        return;
    const double s = matrix->GetScale();
    static const int kNone[] = {-1};
    static const int k0[] = {0, -1};
    static const int k012[] = {0, 1, 2, -1};
    static const int k023[] = {0, 2, 3, -1};
    static const int k03[] = {0, 3, -1};
    static const int k01[] = {0, 1, -1};
    const int* dims = kNone;
    switch (solid->GetKind()) {
    case 100: case 101: dims = k0; break;
    case 120: case 121: case 163: case 164: dims = k012; break;
    case 140: case 141: dims = k023; break;
    case 160: case 161: dims = k03; break;
    case 130: case 131: case 135: case 136: case 150: case 151: dims = k01; break;
    default: break;
    }
    // Each index list ends in -1, which stops this loop; a list without it would be read past its
    // end.
    for (const int* d = dims; *d >= 0; ++d)
        solid->Dim[*d] *= s;
}

// Accepts only matrices that keep the shape: one scale for all axes, rows square to each other and
// no reflection. Rows of length 2, 2, 2 pass, while 2, 2, 1 fail. Negating one axis gives lengths
// 1, 1, 1 and square rows, but the determinant is -1 and the final test refuses it.
bool Solid_FacetsCanFollow(const Matrix3D* matrix) {
    if (!matrix || matrix->GetType() == MATRIX_MIRROR)
        return false;
    double axis[3];
    AxisScales(matrix, axis);
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(axis[0] > 0.0) || !NearlyEqual(axis[0], axis[1]) || !NearlyEqual(axis[1], axis[2]))
        return false;
    // The facets follow the rows while Solid_ScaleDimensions uses GetScale, so the two must agree
    // or the facets and the stored sizes would drift apart.
    if (matrix->GetType() == MATRIX_SCALE && !NearlyEqual(std::fabs(matrix->GetScale()), axis[0]))
        return false;
    // The rows must stay square to each other, and a reflection turns the facets inside out.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            const double dot = matrix->m[a][0] * matrix->m[b][0] +
                               matrix->m[a][1] * matrix->m[b][1] +
                               matrix->m[a][2] * matrix->m[b][2];
            // The limit grows with the square of the scale, as the dot product does, so the test
            // judges the angle between the rows and not their length.
            if (std::fabs(dot) > 1e-9 * axis[0] * axis[0])
                return false;
        }
    return matrix->Determinant3() > 0.0;
}

// Returns false before anything is touched, so the caller can still clear the facets and
// regenerate. Pass curvesToo as false when the display curves are already in their new place.
bool SolidClass::TransformFacets(const Matrix3D* matrix, bool curvesToo) {
    if (!Solid_FacetsCanFollow(matrix))
        return false;
    if (FaceList) {
        for (int32_t i = 0; i < FaceList->GetFaceCount(); ++i) {
            if (DPt3D* v = FaceList->GetVerticesAt(i))
                TransformDPt3Ds(FaceList->GetVertexCountAt(i), v, matrix);
            if (DPt3D* n = FaceList->GetNormalsAt(i))
                DPt3DArray_Transform(FaceList->GetNormalCountAt(i), n, matrix);
        }
        // The shaded data was made from the old vertices and has to be built again.
        FreeShadedData();
    }
    if (curvesToo) {
        // The display curves keep a bounds cache only where one was asked for (UpdateExtents
        // below bounds the solid by them), and their circles no kernel wire.
        const ExtentsOnFirstNeed curveBounds;
        const CircleWiresOnDemand displayCircles;
        for (qenList* list : {&EdgeCurves, &SilhouetteCurves, &IsoCurves})
            for (int32_t i = 0; i < list->GetCount(); ++i)
                if (auto* curve = static_cast<EntData*>(list->GetItem(i)))
                    curve->Transform(XFORM_ALL_POINTS, matrix);
    }
    if (Body)
        SyncFaceLists(false);
    // Comes after the curves have moved, because the extents are taken from them; listeners and
    // linked entities are told only after that.
    UpdateExtents(17);
    DocEvents().EntityRebuilt(this);
    LinkMgr::PropagateChange(0, this);
    return true;
}

// Takes one of three ways: it moves single definition points and regenerates, moves the whole
// solid together with its facets and curves, or moves it and regenerates. Returns 0 only without a
// matrix.
int16_t SolidClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // Moving by references needs both references and points; if either is absent the whole solid
    // moves.
    if (mode == XFORM_REFS_ONLY) {
        if (NumRefs <= 0 || !Refs || NumDefPts <= 0 || !Pts) {
            mode = XFORM_ALL_POINTS;
        } else {
            // Only the translation row matters for grips; a rotation or scale in the matrix has no
            // effect on them.
            const double vector[3] = {matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]};
            std::vector<int32_t> grips;
            // Collected first and applied later, so that no point has moved yet if a later
            // reference turns this into a move of the whole solid.
            for (int32_t i = 0; i < NumRefs; ++i) {
                if (Refs[i].role != 1) {
                    mode = XFORM_ALL_POINTS;  // a face or edge moves the whole solid
                    break;
                }
                grips.push_back(Refs[i].index);
            }
            // An index out of range or a move that Solid_CheckGripMove refuses is passed over, and
            // that point stays where it is while the others still move.
            if (mode == XFORM_REFS_ONLY)
                for (int32_t k : grips)
                    if (k >= 0 && k < NumDefPts && Solid_CheckGripMove(this, k, vector)) {
                        Pts[k].x += vector[0];
                        Pts[k].y += vector[1];
                        Pts[k].z += vector[2];
                    }
        }
    }
    if (mode != XFORM_REFS_ONLY) {
        // Solid_MirrorFrame has already set the axes when it returns true; transforming them again
        // would mirror them twice.
        if (!Solid_MirrorFrame(this, matrix)) {
            Pt3D axes[2] = {XAxis, YAxis};
            TransformVectors(2, axes, matrix);
            XAxis = axes[0];
            YAxis = axes[1];
        }
        TransformPoints(NumDefPts, Pts, matrix);
        // The adapter drops the facets of a body it moves; they are kept aside and follow the
        // matrix themselves when they can.
        FaceListClass* faces = FaceList;
        const uint8_t facetState = FacetsStale;
        // With the list detached, nothing the adapter drops below can reach the facets held in
        // faces.
        FaceList = nullptr;
        bool bodyFollowed = false;
        if (GetKind() == kKindTransformCopy) {
            XformCopy_Update(this, matrix);
            bodyFollowed = XformCopy_Regenerate(this) != 0;
        } else {
            bodyFollowed = Solid_TransformBody(this, matrix) != 0;
        }
        // Whatever list the body operation has built meanwhile is discarded before the kept one
        // returns, along with its stale state, which may have changed too.
        delete FaceList;
        FaceList = faces;
        FacetsStale = facetState;
        // Done before the early return below, so that the stored sizes fit the scaled body on that
        // way too.
        if (matrix->GetType() == MATRIX_SCALE)
            Solid_ScaleDimensions(this, matrix);
        // The kept facets are right only if the body really moved or there is none. On success
        // TransformFacets has updated the extents and told listeners and links, so there is
        // nothing left to do. A mirror goes on to the regeneration.
        if ((bodyFollowed || !Body) && matrix->GetType() != MATRIX_MIRROR &&
            TransformFacets(matrix, true))
            return 1;
        ClearFacets();
    }
    Regenerate();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

// ---- copies ---------------------------------------------------------------------------------

int16_t SolidClass::ClearCache(EntData* other) {
    // Makes this solid take over the contents of another one and then regenerates it. An entity
    // that is not a solid goes to the base class, and null gives 0.
    SolidClass* source = AsSolid(other);
    if (!source) {
        if (!other)
            return 0;
        return EntData::ClearCache(other);
    }
    // Has to be caught before the deletions below, which would destroy the very facets that are
    // about to be copied.
    if (source == this)
        return Regenerate();
    FreeShadedData();
    delete FaceList;
    FaceList = nullptr;
    MeshBufs.Assign(source->MeshBufs);
    MovePlainFields(*source, *this);
    FacetingForDisplay = source->FacetingForDisplay;
    SilhouetteView = source->SilhouetteView;
    SilhouetteCamera = source->SilhouetteCamera;
    SilhouetteTime = source->SilhouetteTime;
    RebuildGuard = source->RebuildGuard;
    FeatureState = source->FeatureState;
    AttrIndex = source->AttrIndex;
    AttrValue = source->AttrValue;
    ChainPreview = source->ChainPreview;
    SetNewIds(IdsOf(source->NewEdgeIds()), IdsOf(source->NewFaceIds()));
    // The texts are not taken over; this solid ends up with none.
    SetText1(nullptr);
    SetText2(nullptr);
    delete Params;
    Params = CopyParams(source->Params);
    FeatureRefs = source->FeatureRefs;
    // The present body goes before the new one arrives. The facets are copied after both steps,
    // because storing a body drops the facets of the solid it goes into.
    GEI_DetachEntity(this);
    if (source->Body)
        GEI_CopyEntity(source, this, 0);
    FaceList = CopyFaces(source->FaceList);
    // A list without faces counts as stale whatever the source says, so that it is not taken for a
    // finished result.
    FacetsStale = FaceList && FaceList->GetFaceCount() > 0 ? source->FacetsStale : 1;
    AssignPts(source->Pts, source->NumDefPts);
    // The header is copied whole, so the solid's own id and subtype are put aside and written
    // back. The highlight is cleared because it belongs to the source's state on screen.
    const int32_t id = Header.id;
    const uint8_t kind = Header.subtype;
    Header = source->Header;
    Header.id = id;
    Header.subtype = kind;
    Header.highlight = 0;
    return Regenerate();
}

// Leaves the target half moved: its curves are already transformed, but its facets are still in
// the source's place. CloneTransformed finishes the job with TransformFacets. Curves are appended
// to the target's lists, so those should be empty beforehand.
void SolidClass::CloneDisplayData(const SolidClass* source, SolidClass* target,
                                  const Matrix3D* matrix) {
    if (!source || !target)
        return;
    target->FacetsStale = 0;
    if (source->FaceList) {
        delete target->FaceList;
        target->FaceList = CopyFaces(source->FaceList);
    }
    // The copies, like the display curves they copy, make their bounds caches on first need.
    const ExtentsOnFirstNeed curveBounds;
    const auto cloneList = [&](const qenList& from, qenList& to) {
        for (int32_t i = 0; i < from.GetCount(); ++i)
            if (auto* curve = static_cast<EntData*>(from.GetItem(i)))
                if (EntData* copy = curve->CloneTransformed(matrix))
                    to.Append(copy);
    };
    cloneList(source->EdgeCurves, target->EdgeCurves);
    GEI_SyncEdgeRecords(target);
    cloneList(source->SilhouetteCurves, target->SilhouetteCurves);
    cloneList(source->IsoCurves, target->IsoCurves);
}

// Primitives are rebuilt from their transformed points, axes and sizes. Other solids with a body
// get a moved copy of it, and their facets and curves follow when the matrix allows; if not, they
// are regenerated. A null transform means an unmoved copy. The caller owns the result, which is
// null when memory runs out.
EntData* SolidClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) SolidClass();
    if (!copy)
        return nullptr;
    const Matrix3D identity;
    const Matrix3D* matrix = transform ? transform : &identity;
    copy->MeshBufs.Assign(MeshBufs);
    MovePlainFields(*this, *copy);
    copy->SilhouetteView = SilhouetteView;
    copy->SilhouetteCamera = SilhouetteCamera;
    copy->SilhouetteTime = SilhouetteTime;
    copy->FeatureState = FeatureState;
    copy->ChainPreview = 0;
    copy->SetNewIds(IdsOf(NewEdgeIds()), IdsOf(NewFaceIds()));
    delete copy->FaceList;
    copy->FaceList = nullptr;
    copy->AssignPts(Pts, NumDefPts);
    FlagData::Copy(&copy->Header, &Header);
    copy->AuxByte = AuxByte;
    if (!Solid_MirrorFrame(copy, matrix)) {
        Pt3D axes[2] = {copy->XAxis, copy->YAxis};
        TransformVectors(2, axes, matrix);
        copy->XAxis = axes[0];
        copy->YAxis = axes[1];
    }
    TransformPoints(copy->NumDefPts, copy->Pts, matrix);
    copy->AttrIndex = AttrIndex;
    copy->AttrValue = AttrValue;
    copy->FacetsStale = 1;
    // A scaled copy of a primitive is rebuilt from its definition: its sizes scale with it.
    if (matrix->GetType() == MATRIX_SCALE)
        Solid_ScaleDimensions(copy, matrix);
    if (!IsPrimitive() && Body) {
        GEI_CopyEntity(this, copy, 0);
        if (copy->Body) {
            int16_t moved = 0;
            // A rotation has no case here and goes through the general transform. The identity
            // counts as moved without a kernel call, so its display data can be taken over
            // directly.
            switch (matrix->GetType()) {
            case MATRIX_TRANSLATION:
                moved = GEI_MoveEntity(copy, Pt3D(matrix->m[3][0], matrix->m[3][1],
                                                  matrix->m[3][2]));
                break;
            case MATRIX_SCALE: moved = GEI_ScaleEntity(copy, *matrix); break;
            case MATRIX_MIRROR:
                moved = GEI_MirrorEntity(copy, matrix->GetOrigin(), matrix->GetXAxis(), *matrix);
                break;
            case MATRIX_IDENTITY: moved = 1; break;
            default: moved = GEI_TransformEntity(copy, matrix); break;
            }
            // The copy gets the finished body but not the parameters or feature references it was
            // made from, so it goes on as a plain body.
            copy->SetKind(SOLID_KIND_BODY);
            if (moved && matrix->GetType() != MATRIX_MIRROR) {
                CloneDisplayData(this, copy, matrix);
                // False, since CloneDisplayData has already put the curves through the matrix;
                // moving them again would turn a shift of 10 into one of 20.
                if (copy->TransformFacets(matrix, false))
                    return copy;
                // The facets just copied are still in the source's place, for example under an
                // uneven scale, and must not be shown there.
                copy->ClearFacets();
            }
        }
    }
    copy->Regenerate();
    return copy;
}

// Makes an unmoved copy with parameters, ids, feature references and texts, and does not
// regenerate it or copy its display curves. On failure it returns 0 and leaves null in out; on
// success the caller owns the new solid.
int16_t Solid_CopyFromTo(SolidClass* source, SolidClass** out) {
    if (out)
        *out = nullptr;
    SolidClass* solid = source ? new (std::nothrow) SolidClass() : nullptr;
    if (!source || !solid || !out) {
        LOGGER_Assert("fromSolid && toSolid", __FILE__, __LINE__);
        delete solid;
        return 0;
    }
    if (source->NumDefPts > 0 && !source->Pts) {
        // Counted points that are not there: nothing to copy from.
        delete solid;
        return 0;
    }
    solid->AssignPts(source->Pts, source->NumDefPts);
    FlagData::Copy(&solid->Header, &source->Header);
    solid->AuxByte = source->AuxByte;
    MovePlainFields(*source, *solid);
    // The body first: storing it drops the facets of the solid it goes into.
    if (source->Body)
        GEI_CopyEntity(source, solid, 0);
    delete solid->FaceList;
    solid->FaceList = CopyFaces(source->FaceList);
    // Without facets the copy is marked stale, even if the source was not.
    solid->FacetsStale = solid->FaceList ? source->FacetsStale : 1;
    delete solid->Params;
    solid->Params = CopyParams(source->Params);
    solid->EdgeIds = source->EdgeIds;
    solid->FaceIds = source->FaceIds;
    solid->FeatureState = source->FeatureState;
    solid->FeatureRefs = source->FeatureRefs;
    solid->SetText1(source->Text1);
    solid->SetText2(source->Text2);
    solid->AttrIndex = source->AttrIndex;
    solid->AttrValue = source->AttrValue;
    *out = solid;
    return 1;
}

// ---- links and pens -------------------------------------------------------------------------

int16_t SolidClass::DetachLinks(int16_t saveUndo, int16_t demote) {
    // Cuts the solid off from what it was made from: a solid that is no primitive becomes a plain
    // body, and the consumed members of its chain are deleted.
    EntData* root = FindRootSolid(this);
    if (!root)
        return 0;
    std::vector<EntData*> chain{root};
    // Collected before EntData::DetachLinks runs, while the links are still in place.
    CollectTargetChain(root, chain);
    EntData::DetachLinks(saveUndo, demote);
    if (!IsPrimitive()) {
        // The undo entry has to be made before the kind changes, or it would record the new kind.
        // The same order holds for the members below.
        if (saveUndo)
            UndoAction(UNDO_FLAG, 10);
        SetKind(SOLID_KIND_BODY);
    }
    for (EntData* member : chain) {
        // A member that is not consumed still stands in the document on its own and is kept, as is
        // this solid itself.
        if (!member || member == this || !member->Header.consumed)
            continue;
        if (saveUndo)
            member->UndoAction(UNDO_FLAG, 1);
        member->SetDeleted(2);
    }
    FeatureState = SOLID_FEATURE_ACTIVE;
    return 1;
}

// The display curves are entities with pen records of their own, so the colour is passed on to
// each of them; otherwise they would keep the old one until the next regeneration.
void SolidClass::SetPenRecord(const RGB8* colour) {
    EntData::SetPenRecord(colour);
    for (qenList* list : {&EdgeCurves, &SilhouetteCurves, &IsoCurves})
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (auto* curve = static_cast<EntData*>(list->GetItem(i)))
                curve->SetPenRecord(colour);
}
