// GroupClass: the group entity (type 22). Its members are linked to it by LINK_GROUP, each
// member the parent and the group the child. Only what the importers and kernel data need so
// far; the owner of the group entity completes it.
#pragma once

#include <cstdint>
#include <vector>

#include "document/ent_data.h"

class qenList;

class GroupClass : public EntData {
public:
    // An empty group (no members, no name).
    GroupClass();
    ~GroupClass() override;

    // The group records its header (pen, flags, layer) like any entity; it holds no points.
    int16_t UndoAction(int16_t kind, int32_t argument) override;

    // Appends every member of the group to the pointer list (each once), descending into
    // member groups when recurse is set (a group met again is not entered twice). True when
    // the list is not empty afterwards. The second list is not used.
    static bool CollectMembers(GroupClass* group, qenList* list, int16_t recurse, qenList* second);

    // Records an undo action (the entity's attributes) for every member that is not deleted,
    // members of member groups included. With a list, members already in it are skipped and
    // the recorded ones appended (one record per entity in one undo command).
    void SaveMembersUndo(std::vector<EntData*>* recorded = nullptr);
    // Gives the group's pen and the pens of all its members (members of member groups
    // included) the weight.
    void SetLineScale(float weight);
};

// A new group of the listed entities, in list order (each linked to it as a member, drawn and
// picked through it): subtype 1, no name, extents computed. It is not added to the document
// and nothing is recorded for undo; the caller owns it. Null when the list is null or empty.
GroupClass* Group_FromEntities(qenList* entities);
