// Split pieces: matching new bodies to the pieces they came from, and the pieces' upkeep.
#include "solids/features/split_pieces.h"

#include <cmath>

#include "document/links/link_mgr.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// What a body is matched by.
struct Signature {
    int16_t faceKind = 0;
    int32_t faces = 0;
    Pt3D start, end;
    // Stays false until the first edge has been read; an invalid signature matches nothing.
    bool valid = false;
};

Signature SignatureOf(EntData* holder) {
    Signature s;
    Pt3D point, direction;
    double r1 = 0.0, r2 = 0.0;
    // Only the face kind and the face count are kept; the point, direction and radii are read
    // because the query fills them.
    s.faceKind = GEI_GetFaceGeometry(holder, -1, &point, &direction, &r1, &r2, &s.faces);
    int16_t curveType = 0;
    Pt3D t0, t1;
    double length = 0.0;
    int32_t edges = 0;
    s.valid = GEI_GetEdgeInfo(holder, -1, &curveType, &s.start, &s.end, &t0, &t1, &length,
                              &edges) != 0;
    return s;
}

bool Near(const Pt3D& a, const Pt3D& b) {
    // Each coordinate is compared by itself, limit included: an offset of 5e-7 in x, y and z
    // matches, 2e-6 in x alone does not.
    return std::abs(a.x - b.x) <= kSplitMatchTolerance &&
           std::abs(a.y - b.y) <= kSplitMatchTolerance &&
           std::abs(a.z - b.z) <= kSplitMatchTolerance;
}

// The signature of a bare body, read through a temporary surface entity that is discarded
// without deleting the body.
Signature SignatureOfBody(BodyData* body) {
    ASurfClass holder;
    holder.Body = body;
    const Signature s = SignatureOf(&holder);
    holder.Body = nullptr;
    return s;
}

}  // namespace

bool SplitPieces::IsUsed(const SolidClass* piece) const {
    // Pieces are recognised by entity id, not by address.
    return piece != nullptr && used.count(piece->Header.id) != 0;
}

void SplitPieces::MarkUsed(SolidClass* piece) {
    if (piece != nullptr)
        used.insert(piece->Header.id);
}

SplitPieces SplitPiece_Collect(SolidClass* split) {
    SplitPieces out;
    if (split == nullptr)
        return out;
    for (int32_t n = 1;; ++n) {
        EntData* child = nullptr;
        // Only a failed lookup ends the loop. Children that are null, deleted or not solids are
        // passed over and the count goes on.
        if (!LinkMgr::GetChild(split->Links, LINK_SOLID_SPLIT, n, &child))
            break;
        if (child != nullptr && child->IsType(0) == QEN_SOLID && child->Header.deleted == 0)
            out.pieces.push_back(static_cast<SolidClass*>(child));
    }
    return out;
}

void SplitPiece_ClearUsedMarks(SplitPieces* pieces) {
    if (pieces != nullptr)
        pieces->used.clear();
}

SolidClass* SplitPiece_FindMatch(const std::vector<BodyData*>& bodies, size_t index,
                                 SplitPieces* pieces) {
    if (pieces == nullptr || index >= bodies.size() || bodies[index] == nullptr ||
        pieces->pieces.size() <= index)
        return nullptr;
    const Signature fresh = SignatureOfBody(bodies[index]);
    if (!fresh.valid)
        return nullptr;
    // The first match in link order wins and is not marked here: the caller has to mark it, or the
    // next body could be given the same piece.
    for (SolidClass* piece : pieces->pieces) {
        if (pieces->IsUsed(piece) || piece->Body == nullptr)
            continue;
        const Signature old = SignatureOf(piece);
        if (old.valid && old.faceKind == fresh.faceKind && old.faces == fresh.faces &&
            Near(old.start, fresh.start) && Near(old.end, fresh.end))
            return piece;
    }
    return nullptr;
}

SolidClass* SplitPiece_FirstFree(SplitPieces* pieces) {
    if (pieces == nullptr)
        return nullptr;
    // Like the match, this leaves the marking to the caller; without it the same piece comes back
    // each time.
    for (SolidClass* piece : pieces->pieces)
        if (!pieces->IsUsed(piece))
            return piece;
    return nullptr;
}

void SplitPiece_Finish(SolidClass* piece) {
    if (piece == nullptr)
        return;
    piece->SetDirty(0);
    LinkMgr::PropagateChange(0, piece);
    piece->ClearDisplay();
    piece->SyncFaceLists(false);
    // The old extents describe the previous body. The pointer is cleared so that nothing reads or
    // deletes them again.
    delete piece->Extents;
    piece->Extents = nullptr;
    piece->RebuildGuard = SOLID_GUARD_IDLE;
    // Only a failed state is lifted; other states stay as they are.
    if (piece->FeatureState == SOLID_FEATURE_FAILED)
        piece->FeatureState = SOLID_FEATURE_ACTIVE;
    // A piece emptied by an earlier rebuild that has a body again is shown again.
    if (piece->Header.consumed == kSplitPieceEmptied)
        piece->Header.consumed = 0;
    piece->PostRebuildFixup();
}

void SplitPiece_MarkEmptied(SplitPieces* pieces) {
    if (pieces == nullptr)
        return;
    // Meaningful only after the new bodies have been given out and their pieces marked, since a
    // piece not yet marked counts as emptied.
    for (SolidClass* piece : pieces->pieces)
        if (!pieces->IsUsed(piece))
            piece->Header.consumed = kSplitPieceEmptied;
}

void SplitPiece_InvalidateEmptied(SplitPieces* pieces) {
    if (pieces == nullptr)
        return;
    // Relies on the same marks, so they must not be cleared before this has run.
    for (SolidClass* piece : pieces->pieces)
        if (!pieces->IsUsed(piece))
            LinkMgr::InvalidateChildren(piece, 0, 0);
}
