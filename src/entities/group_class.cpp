// The group entity: construction and the walk over its members.
#include "entities/group_class.h"

#include <algorithm>
#include <vector>

#include "base/qen_list.h"
#include "document/entity_undo.h"
#include "document/link_mgr.h"
#include "document/undo_list.h"

GroupClass::GroupClass() {
    SetType(QEN_GROUP);
}

GroupClass::~GroupClass() = default;

int16_t GroupClass::UndoAction(int16_t kind, int32_t argument) {
    return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
}

namespace {
struct CollectState {
    qenList* list;
    bool recurse;
    std::vector<EntData*> groupsSeen;
};

bool InList(qenList* list, EntData* entity) {
    for (int32_t k = 0; k < list->GetCount(); ++k)
        if (list->GetItem(k) == entity)
            return true;
    return false;
}

int16_t CollectOne(EntData* member, void* context) {
    auto* state = static_cast<CollectState*>(context);
    if (!member)
        return 1;
    if (!InList(state->list, member))
        state->list->Append(member);
    if (state->recurse && member->IsType(0) == QEN_GROUP) {
        for (EntData* seen : state->groupsSeen)
            if (seen == member)
                return 1;
        state->groupsSeen.push_back(member);
        LinkMgr::ForEachParent(member, LINK_GROUP, CollectOne, state);
    }
    return 1;
}
}  // namespace

bool GroupClass::CollectMembers(GroupClass* group, qenList* list, int16_t recurse, qenList* /*second*/) {
    if (!group || !list)
        return false;
    CollectState state{list, recurse != 0, {group}};
    LinkMgr::ForEachParent(group, LINK_GROUP, CollectOne, &state);
    return list->GetCount() > 0;
}

void GroupClass::SaveMembersUndo(std::vector<EntData*>* recorded) {
    qenList members;
    CollectMembers(this, &members, 1, nullptr);
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(members.GetItem(i));
        if (!e || e->IsDeleted(255))
            continue;
        if (recorded) {
            if (std::find(recorded->begin(), recorded->end(), e) != recorded->end())
                continue;
            recorded->push_back(e);
        }
        e->UndoAction(UNDO_FLAGS, 0);
    }
}

void GroupClass::SetLineScale(float weight) {
    Header.lineStyle.SetWeight(weight);
    qenList members;
    CollectMembers(this, &members, 1, nullptr);
    for (int32_t i = 0; i < members.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(members.GetItem(i)))
            e->Header.lineStyle.SetWeight(weight);
}

GroupClass* Group_FromEntities(qenList* entities) {
    if (!entities || entities->GetCount() <= 0)
        return nullptr;
    auto* group = new GroupClass();
    group->SetSubType(1);
    for (int32_t i = 0; i < entities->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(entities->GetItem(i));
        if (!e || e == group)
            continue;
        LinkMgr::AddLink(e, group, LINK_GROUP, 0, 1);
        e->Header.groupKind = 1;
        e->SetHighlighted(0);
        e->Header.consumed = 2;
    }
    group->Changed();
    return group;
}
