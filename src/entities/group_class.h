// GroupClass: the group entity (type 22). Its members are linked to it by LINK_GROUP, each
// member the parent and the group the child; members are drawn and picked through the group.
#pragma once

#include <cstdint>
#include <vector>

#include "document/ent_data.h"
#include "math/matrix3d.h"

class qenList;

class GroupClass : public EntData {
public:
    static constexpr int32_t kNameChars = 80;
    static constexpr int32_t kSpareBytes = 6;

    // An empty group (no members, no name, subtype 0: the makers set 1).
    GroupClass();
    ~GroupClass() override;

    // ---- record ---------------------------------------------------------------------------------
    // One block after the header: format 2 (documents above version 2) adds the layer check,
    // the two extra texts, the extra value and the placement to what format 1 holds.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 101 read; 100 for a raw stream, a format of 0 or less, or extra texts longer than the
    // block (the record is then kept as stored). A record written without its block (older
    // documents of this program) reads with the defaults and nothing after it is touched.
    int16_t ReadData(DocumentStream* s, uint8_t type) override;

    // ---- entity operations ---------------------------------------------------------------------
    // Points and class data (1, 6) record the links, the members and the points; flags (2),
    // removal (3) and one flag (5) the group itself.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    void SetDisplayQuality(int16_t q) override;
    // The union of the undeleted members' boxes; the eight corners become the group's points.
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // A new group of transformed copies of the undeleted members (the copies added to the
    // document, the new group returned to the caller, which adds it).
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
    // Dissolves the group: the members stand on their own again, the group loses its links
    // and becomes deleted (subtype 0).
    int16_t DetachLinks(int16_t saveUndo, int16_t demote) override;
    void SetPen(RGB8 colour) override;
    void SetPenRecord(const RGB8* colour) override;
    // A new face list with copies of the faces of the undeleted meshes, solids and kernel
    // surfaces among the members (numbered anew); the caller frees it.
    FaceListClass* GetFaceList() override;

    // ---- the members --------------------------------------------------------------------------
    // The members in the order of the group's link chain, deleted ones included.
    std::vector<EntData*> Members() const;
    // Appends every member to the list (deleted ones included). With recurse a member group
    // is descended into instead of being appended; without, it is appended like any member.
    // The owners list, when given, receives in parallel the group that holds each appended
    // entity directly. A group met again (a ring of groups) is not entered twice. True when
    // the list is not empty afterwards; false unless the entity is a group and a list is given.
    static bool CollectMembers(EntData* entity, qenList* list, int16_t recurse, qenList* owners);
    // CollectMembers with member groups descended into, into a vector (the form the render
    // utilities read the members of a group in).
    static bool CollectMembersDeep(EntData* entity, std::vector<EntData*>* out);

    // Every undeleted member, member groups (and their members) included, each once.
    std::vector<EntData*> AllLiveMembers();
    // Records an undo action (the entity's attributes) for every member that is not deleted,
    // members of member groups included. With a list, members already in it are skipped and
    // the recorded ones appended (one record per entity in one undo command).
    void SaveMembersUndo(std::vector<EntData*>* recorded = nullptr);
    // Sets the entity's own line-pattern scale; member groups get the same recursively, every
    // other undeleted member's pattern scale is multiplied by it.
    static void SetLineScale(EntData* entity, float scale);
    // Draws the undeleted text members in the mode (only those on visible layers while the
    // layer check is on), member groups' included; answers 1.
    int16_t VisitTextMembers(int16_t mode);
    // Draws the undeleted members the test accepts, in the mode (the highlight mode while the
    // group is highlighted), member groups' included, with each group's layer check: the
    // view's window-pixel pass draws the members it draws for entities standing on their own
    // (texts, filled polygons, symbols) this way. Answers 1.
    int16_t DrawMembersWhere(int16_t mode, bool (*wanted)(EntData*));
    // Draws the undeleted curve members again, member groups' included (the view draws curves
    // a second time over the shaded scene); answers 1.
    int16_t DrawCurveMembers(int16_t mode);

    // ---- stored fields -------------------------------------------------------------------------
    Pt3D storedPoints[4];
    char groupName[kNameChars] = {};
    char spare[kSpareBytes] = {};
    int16_t checkLayers = 0;
    char* extraText1 = nullptr;  // owned (new[]), null for none
    char* extraText2 = nullptr;
    int32_t extraValue = 0;
    Matrix3D placement;

    // Every undeleted member by the matrix (mode 2).
    void TransformMembers(const Matrix3D* matrix);
    // Replaces an extra text (1 or 2) by a copy of text (null for none).
    void SetExtraText(int16_t which, const char* text);
};

// A new group of the listed entities, in list order (each linked to it as a member, drawn and
// picked through it): subtype 1, no name, extents computed. It is not added to the document
// and nothing is recorded for undo; the caller owns it. Null when the list is null or empty.
GroupClass* Group_FromEntities(qenList* entities);

// Sets the highlight byte of the members (memberState not 0) of every group of the document,
// or of the highlighted groups only, to value, descending into member groups.
void Group_MarkMembersHighlight(int16_t onlyHighlighted, int16_t value);
