// Transformed copies: which entities a move replaces by one, and making them.
#include "solids/features/xform_copy.h"

#include <algorithm>
#include <vector>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/document.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "math/matrix3d.h"
#include "model/history_result_solid.h"
#include "solids/solid_class.h"
#include "solids/solid_utils.h"
#include "surfaces/asurf_class.h"

namespace {

constexpr uint8_t kKindPlainBody = 16;
// The role travels as the last argument of the LINK_COPY link. Only the move role also brings the
// source's solid data across in XformCopy_Make.
constexpr int16_t kRoleMove = 4;
constexpr int16_t kRoleCopy = 1;

bool IsSolid(const EntData* e) { return e && e->IsType(QEN_SOLID); }
bool IsSurface(const EntData* e) { return e && e->IsType(QEN_ASURFACE); }

// The entity's own recorder, else the common one.
void Record(EntData* e, int16_t kind, int32_t argument) {
    if (!e->UndoAction(kind, argument))
        RecordEntityUndo(e, kind, argument, nullptr, 0, nullptr);
}

// The word goes to a different field for each class, S1 for a solid and OptionValue[0] for a
// surface; an entity of neither class is left as it is.
void SetModeWord(EntData* copy, int16_t force) {
    if (auto* s = dynamic_cast<SolidClass*>(copy))
        s->S1 = force;
    else if (auto* a = dynamic_cast<ASurfClass*>(copy))
        a->OptionValue[0] = force;
}

bool HasAnyParent(EntData* e) {
    EntData* parent = nullptr;
    // Parent numbers start at 1 and the walk ends at the first number the chain cannot answer. A
    // null parent on the way is passed over and does not end the search.
    for (int32_t n = 1; LINK_GetPLink(e->Links, LINK_ALL, n, &parent); ++n)
        if (parent)
            return true;
    return false;
}

}  // namespace

int16_t XformCopy_Make(EntData* source, EntData** copy, const Matrix3D* transform, int16_t role,
                       int16_t add) {
    if (copy)
        *copy = nullptr;
    if (!source || !copy)
        return 0;
    // A null transform stands for the identity. This local must outlive the StoreMatrix call
    // below, since m may point at it.
    const Matrix3D identity;
    const Matrix3D* m = transform ? transform : &identity;
    EntData* n = source->CloneTransformed(m);
    if (!n)
        return 0;
    n->AssignPts(nullptr, 0);
    const bool solid = IsSolid(n);
    n->SetSubType(solid ? kXformCopySolidKind : kXformCopySurfaceKind);
    if (add && DocEntities())
        DocEntities()->Add(n);
    if (solid) {
        LinkMgr::AddLink(source, n, LINK_COPY, 0, static_cast<uint8_t>(role));
        if (role == kRoleMove)
            CopySolidData(source, n);
    } else {
        // The role argument is ignored for a surface, whose link gets role 1 even when the copy is
        // made for a move.
        LinkMgr::AddLink(source, n, LINK_COPY, 0, kRoleCopy);
    }
    // Without memory for the block the link stands without a transform: the copy is then
    // treated as holding none (the identity).
    XformCopy_StoreMatrix(n, m);
    *copy = n;
    return 1;
}

bool XformCopy_IsNeeded(EntData* entity, const Matrix3D* transform) {
    if (!entity || !transform || (!IsSolid(entity) && !IsSurface(entity)))
        return false;
    const uint8_t copyKind = IsSolid(entity) ? kXformCopySolidKind : kXformCopySurfaceKind;
    // IsSubType(255) serves as a query here: its answer is compared as the kind number, not as yes
    // or no.
    if (entity->IsSubType(255) == copyKind) {
        Matrix3D stored;
        const bool has = XformCopy_GetMatrix(entity, &stored);
        // A stored translation moved by another translation gives false. A stored rotation moved
        // by a translation gives true, and so does a copy with no stored matrix, whatever the
        // move.
        return !(has && stored.type == MATRIX_TRANSLATION && transform->type == MATRIX_TRANSLATION);
    }
    if (IsSolid(entity)) {
        const int32_t kind = entity->IsSubType(255);
        return !SolidClass::IsPrimitiveKind(kind) && kind != kKindPlainBody;
    }
    return HasAnyParent(entity);
}

bool XformCopy_HasSelectedParent(EntData* entity) {
    if (!entity)
        return false;
    EntData* parent = nullptr;
    for (int32_t n = 1; LINK_GetPLink(entity->Links, LINK_ALL, n, &parent); ++n)
        if (parent && parent->Header.highlight != 0)
            return true;
    return false;
}

int16_t ConvertSolidEntity(EntData* entity, EntData** result, const Matrix3D* transform,
                           int16_t checkParents, int16_t recordUndo, int16_t force) {
    if (result)
        *result = entity;
    if (!entity || !result)
        return 0;
    const Matrix3D identity;
    const Matrix3D* m = transform ? transform : &identity;
    if (entity->IsType(QEN_GROUP)) {
        // The members decide for themselves whether they become copies: force and recordUndo are
        // not handed on, and the answer stays 0 with *result the group even when members were
        // replaced.
        Group_ApplyMatrix(entity, m, checkParents);
        return 0;
    }
    const bool solid = IsSolid(entity);
    if (!solid && !IsSurface(entity))
        return 0;
    if (checkParents && XformCopy_HasSelectedParent(entity))
        return 0;
    const bool needed = XformCopy_IsNeeded(entity, m);
    // Force alone is enough for a solid but has no effect on a surface, which must need the copy
    // by its own links or stored matrix.
    if (!(needed || (solid && force)))
        return 0;
    // The source's links as they were, so that undo takes the link to the copy away too.
    if (recordUndo && DocUndo())
        DocUndo()->SaveLinks(entity);
    EntData* copy = nullptr;
    if (!XformCopy_Make(entity, &copy, m, solid ? kRoleMove : kRoleCopy, 1) || !copy)
        return 0;
    // The copy is recorded as new whatever recordUndo says; the flag governs only the records of
    // the source.
    Record(copy, UNDO_REMOVE, 0);
    if (recordUndo)
        Record(entity, UNDO_FLAG, 2);
    // The source is hidden and not deleted, because the copy's link still refers to it for its
    // body. Its record above is made before this change.
    entity->Header.consumed = 1;
    copy->Header.highlight = 1;
    if (recordUndo)
        Record(entity, UNDO_FLAG, 6);
    entity->Header.highlight = 0;
    SetModeWord(copy, force);
    *result = copy;
    return 1;
}

int16_t XformCopy_CreateForEntity(EntData* entity, EntData** copy, const Matrix3D* transform) {
    if (copy)
        *copy = entity;
    // The entity preset in *copy does not outlive a call: each path below ends with either a new
    // copy or null.
    if (!entity || !copy)
        return 0;
    if (IsSolid(entity)) {
        // Every solid stands for its own history result here.
        EntData* source = GetHistoryResultSolid(entity, 1);
        if (!source)
            source = entity;
        // When the history result is another solid, it is marked changed before it is cloned, and
        // the copy is then linked to that solid and not to the entity passed in.
        if (source != entity)
            source->Changed();
        if (!XformCopy_Make(source, copy, transform, kRoleCopy, 0) || !*copy) {
            *copy = nullptr;
            return 0;
        }
        (*copy)->Header.consumed = 0;
        return 1;
    }
    if (IsSurface(entity)) {
        if (!XformCopy_Make(entity, copy, transform, kRoleCopy, 0) || !*copy) {
            *copy = nullptr;
            return 0;
        }
        return 1;
    }
    *copy = nullptr;
    return 0;
}

int16_t XformCopy_TransformGroupMember(EntData* member, EntData** result,
                                       const Matrix3D* transform, EntData* /*group*/,
                                       int16_t force) {
    if (result)
        *result = member;
    if (!member || !result)
        return 0;
    const bool solid = IsSolid(member);
    if (!solid && !IsSurface(member))
        return 0;
    // A null transform makes XformCopy_IsNeeded answer false, so only a forced solid gets past
    // this test, and its copy stores the identity. ConvertSolidEntity differs: it puts in the
    // identity before asking.
    if (!(XformCopy_IsNeeded(member, transform) || (solid && force)))
        return 0;
    EntData* copy = nullptr;
    if (!XformCopy_Make(member, &copy, transform, solid ? kRoleMove : kRoleCopy, 1) || !copy)
        return 0;
    copy->Header.highlight = 0;
    UndoList* undo = DocUndo();
    if (undo) {
        // The member's flags are saved before its groupKind is cleared further down.
        undo->SaveFlags(member);
        undo->SaveLinks(copy);
    }
    // Recorded as a hidden, deleted entity outside the group, so that undo takes it away; then
    // it takes the member's place.
    const uint8_t groupKind = copy->Header.groupKind;
    copy->Header.groupKind = 0;
    copy->Header.consumed = 1;
    copy->Header.deleted = 1;
    if (undo)
        undo->SaveFlags(copy);
    // These are the final values, set with or without an undo list; groupKind goes back to what
    // the clone came with.
    copy->Header.consumed = 2;
    copy->Header.deleted = 0;
    copy->Header.groupKind = groupKind;
    // Only the header mark is cleared here. The group's link still names the member until the
    // caller, ApplyToMembers, points it at the copy after an answer of 1.
    member->Header.groupKind = 0;
    SetModeWord(copy, force);
    *result = copy;
    return 1;
}

namespace {
// A scale whose three factors differ moves solids only through a copy.
bool IsNonUniformScale(const Matrix3D* m) {
    // The diagonal is compared exactly: factors 2, 2, 2 give false and 2, 2, 3 give true. A null
    // matrix or one of another type gives false whatever its diagonal holds.
    return m && m->GetType() == MATRIX_SCALE &&
           !(m->m[0][0] == m->m[1][1] && m->m[1][1] == m->m[2][2]);
}

void ApplyToMembers(EntData* group, const Matrix3D* transform, int16_t checkParents,
                    std::vector<EntData*>* seen) {
    // The group is noted before its members are visited, so groups that contain each other cannot
    // recurse without end. The list is shared by all levels.
    seen->push_back(group);
    const int16_t nonUniform = IsNonUniformScale(transform) ? 1 : 0;
    // The group's own records, in chain order, deleted members included.
    std::vector<LinkRecord*> records;
    // In link terms the members are the parents of the group. The records are gathered first
    // because the loop below edits the links, and a record leading back to the group itself is
    // left out.
    for (LinkRecord* r = group->Links; r; r = r->next)
        if (r->direction == LINK_DIR_TO_PARENT && r->kind == LINK_GROUP && r->other &&
            r->other != group)
            records.push_back(r);
    for (LinkRecord* r : records) {
        EntData* member = r->other;
        if (checkParents && XformCopy_HasSelectedParent(member))
            continue;
        if (member->IsType(QEN_GROUP)) {
            if (std::find(seen->begin(), seen->end(), member) == seen->end())
                ApplyToMembers(member, transform, checkParents, seen);
            continue;
        }
        EntData* copy = nullptr;
        // A member that needs no copy is left untouched, so this function does not move it.
        if (!XformCopy_TransformGroupMember(member, &copy, transform, group, nonUniform) ||
            !copy || copy == member)
            continue;
        // The copy takes the member's place under the same link number.
        if (DocUndo()) {
            // Both ends are saved before any relinking.
            DocUndo()->SaveLinks(member);
            DocUndo()->SaveLinks(group);
        }
        LinkMgr::RemoveLinkTo(group, member);
        // The record is reused with its number, so a copy of member 3 becomes member 3 and the
        // order of the group holds. The id has to change together with the pointer.
        r->other = copy;
        r->otherId = copy->GetId();
        LinkMgr::AddChildRecord(copy, group, r->number, LINK_GROUP);
        // (Number 0 asks the chain for its next free number: the pair keeps the stored one.)
        if (LinkRecord* up = LinkMgr::FindLinkRecord(group, copy, LINK_GROUP))
            up->number = r->number;
    }
}
}  // namespace

void Group_ApplyMatrix(EntData* group, const Matrix3D* transform, int16_t checkParents) {
    if (!group || !group->IsType(QEN_GROUP))
        return;
    std::vector<EntData*> seen;
    ApplyToMembers(group, transform, checkParents, &seen);
}
