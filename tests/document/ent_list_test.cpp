// Tests of the entity list: nodes, adding, inserting, removing, clearing, drawing order, the
// purges of deleted entities and the Arrange commands.
#include "document/ent_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/ini_log_capture.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "document/document.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

// Counts its destructions.
class CountedEntity : public PlainEntity {
public:
    explicit CountedEntity(int* destroyed, int32_t type = QEN_LINE) : PlainEntity(type, 1), destroyed_(destroyed) {}
    // Writes through the pointer, so the counter must outlive the entity, including one that is
    // freed only when the document list is torn down.
    ~CountedEntity() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// Checks the list as well as reading it: each call walks it in both directions, so a broken
// backward link fails the calling test even when the forward order is right.
std::vector<EntData*> Order(const EntListClass& list) {
    std::vector<EntData*> out;
    for (EntListElement* n = list.GetFirst(); n; n = n->GetNext())
        out.push_back(n->GetEnt());
    // The backward links agree with the forward ones.
    std::vector<EntData*> back;
    // Inserting at the front turns the backward walk into forward order, so that both vectors can
    // be compared directly.
    for (EntListElement* n = list.GetLast(); n; n = n->GetPrev())
        back.insert(back.begin(), n->GetEnt());
    EXPECT_EQ(out, back);
    return out;
}

class EntListTest : public EntityTest {
protected:
    // The document must exist before the four entities are built, because new entities take their
    // defaults from it.
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        for (auto& e : e_)
            e = new PlainEntity();
    }
    // Runs before the base tear-down because it still asks the document list. A test must not
    // delete one of the e_ entities itself, or the loop would free it again, and a local list has
    // to let go of them with Clear(false).
    void TearDown() override {
        // The document list owns what it holds; the rest is freed here.
        for (EntData* e : e_)
            if (!DocEntities()->Find(e))
                delete e;
        EntityTest::TearDown();
    }
    void AddAll() {
        for (EntData* e : e_)
            DocEntities()->Add(e);
    }
    EntData* e_[4];
};

TEST_F(EntListTest, AddAppendsRealEntitiesOnly) {
    EntListClass list;
    EXPECT_EQ(list.GetFirstEnt(), nullptr);
    EXPECT_EQ(list.GetLastEnt(), nullptr);
    EXPECT_EQ(EntListClass::GetFirst(nullptr), nullptr);
    EXPECT_EQ(EntListClass::GetLast(nullptr), nullptr);
    // Null asks for the first node, so on an empty list the answer is null; further down the same
    // call answers the node of e_[0].
    EXPECT_EQ(list.GetNextAfter(nullptr), nullptr);
    // Type 0 makes the entity untyped: Add refuses it just as it refuses null.
    PlainEntity untyped(0, 0);
    list.Add(&untyped);
    list.Add(nullptr);
    EXPECT_EQ(list.GetFirst(), nullptr);
    list.Add(e_[0]);
    list.Add(e_[1]);
    EXPECT_EQ(Order(list), (std::vector<EntData*>{e_[0], e_[1]}));
    EXPECT_EQ(list.GetFirst()->owner, &list);
    EXPECT_TRUE(list.GetFirst()->IsOwner(&list));
    // A null owner matches a node of any list.
    EXPECT_TRUE(list.GetFirst()->IsOwner(nullptr));
    EXPECT_EQ(list.GetNextAfter(nullptr)->GetEnt(), e_[0]);
    EXPECT_EQ(list.GetNextAfter(e_[0])->GetEnt(), e_[1]);
    EXPECT_EQ(list.GetNextAfter(e_[1]), nullptr);
    // The last entity and an absent one both answer null, so the answer does not tell them apart.
    EXPECT_EQ(list.GetNextAfter(e_[2]), nullptr);
    EXPECT_EQ(list.GetFirst()->Holds(e_[0]), e_[0]);
    EXPECT_EQ(list.GetFirst()->Holds(e_[1]), nullptr);
    EXPECT_EQ(list.GetFirst()->Holds(nullptr), nullptr);
    // An untyped entity is inserted on the InsertBefore road.
    list.InsertBefore(e_[1], &untyped);
    EXPECT_EQ(Order(list), (std::vector<EntData*>{e_[0], &untyped, e_[1]}));
    // Passing false drops the nodes and leaves the entities, which is needed here: untyped lives
    // on the stack and the others are freed in TearDown.
    list.Clear(false);
}

TEST_F(EntListTest, InsertBeforeTheFirstOrAnAbsentReference) {
    EntListClass list;
    list.Add(e_[0]);
    list.InsertBefore(e_[0], e_[1]);
    EXPECT_EQ(list.GetFirstEnt(), e_[1]);
    list.InsertBefore(e_[3], e_[2]);  // absent: appended
    EXPECT_EQ(Order(list), (std::vector<EntData*>{e_[1], e_[0], e_[2]}));
    // The reference is neither first nor absent, so e_[3] goes between two existing nodes and all
    // four neighbouring links have to be set.
    list.InsertBefore(e_[2], e_[3]);
    EXPECT_EQ(Order(list), (std::vector<EntData*>{e_[1], e_[0], e_[3], e_[2]}));
    EXPECT_EQ(list.Count(), 4);
    list.Clear(false);
}

TEST_F(EntListTest, RemoveAnswersThePredecessor) {
    EntListClass list, other;
    list.Add(e_[0]);
    // Remove answers the node before the removed one, from which a loop can go on. Null means that
    // the removed node was the first.
    EXPECT_EQ(list.Remove(list.GetFirst()), nullptr);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);

    list.Add(e_[0]);
    list.Add(e_[1]);
    list.Add(e_[2]);
    EXPECT_EQ(list.Remove(list.GetLast())->GetEnt(), e_[1]);
    EXPECT_EQ(list.GetLastEnt(), e_[1]);
    EXPECT_EQ(list.RemoveEnt(e_[1])->GetEnt(), e_[0]);
    // An absent entity also answers null, the same as removing the first one.
    EXPECT_EQ(list.RemoveEnt(e_[3]), nullptr);

    zdtest::LogCapture log;
    other.Add(e_[3]);
    EntListElement* foreign = other.GetFirst();
    // A node of another list is refused: it comes back unchanged, both lists stay as they were and
    // the call is logged. A null node is logged too, hence two records.
    EXPECT_EQ(list.Remove(foreign), foreign);
    EXPECT_EQ(list.Remove(nullptr), nullptr);
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_NE(log.records[0].text.find("EntListClass::Remove -- not (cur && cur->IsOwner(this))"),
              std::string::npos);
    EXPECT_EQ(other.GetFirstEnt(), e_[3]);
    EXPECT_EQ(Order(list), (std::vector<EntData*>{e_[0]}));
    list.Clear(false);
    other.Clear(false);
}

TEST_F(EntListTest, NodesAndClearing) {
    {
        zdtest::LogCapture log;
        EntListElement bare;
        EXPECT_EQ(bare.owner, nullptr);
        ASSERT_EQ(log.records.size(), 1u);
        EXPECT_NE(log.records[0].text.find("never use the default constructor"), std::string::npos);
    }
    int destroyed = 0;
    EntListClass list;
    list.Add(new CountedEntity(&destroyed));
    list.Add(new CountedEntity(&destroyed));
    EntListElement* node = list.GetFirst();
    EntData* held = node->GetEnt();
    node->SetEnt(e_[0], true);  // a new entity: the old one is left alone
    EXPECT_EQ(destroyed, 0);
    // Puts the counted entity back before Clear(true). Otherwise the list would destroy e_[0],
    // which TearDown frees, and the counted one would be lost.
    node->SetEnt(held, false);
    list.Clear(true);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(list.GetFirst(), nullptr);

    auto* owned = new EntListClass();
    owned->Add(new CountedEntity(&destroyed));
    FreeEntList(owned);
    FreeEntList(nullptr);
    EXPECT_EQ(destroyed, 3);
    // FreeEntList destroys the entities and empties the list but keeps the list object, so it can
    // still be read here and is deleted separately.
    EXPECT_EQ(owned->GetFirst(), nullptr);
    delete owned;
}

TEST_F(EntListTest, DrawingOrder) {
    AddAll();
    EntList_MoveForward(e_[3]);  // last: stays
    EntList_MoveBackward(e_[0]);  // first: stays
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[0], e_[1], e_[2], e_[3]}));
    // Forward is one step towards the end of the list: e_[1] changes places with e_[2].
    EntList_MoveForward(e_[1]);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[0], e_[2], e_[1], e_[3]}));
    EntList_MoveBackward(e_[3]);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[0], e_[2], e_[3], e_[1]}));
    // Front means the head of the list here, while Arrange command 2 in the next test sends its
    // entity to the end.
    EntList_MoveToFront(e_[3]);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[3], e_[0], e_[2], e_[1]}));
    EntList_MoveToEnd(e_[0]);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[3], e_[2], e_[1], e_[0]}));
    EntList_MoveToEnd(e_[0]);
    EntList_MoveToFront(e_[3]);
    PlainEntity absent;
    // An entity that is not in the list is ignored, not added.
    EntList_MoveToEnd(&absent);
    EntList_MoveForward(&absent);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[3], e_[2], e_[1], e_[0]}));
}

TEST_F(EntListTest, ArrangeMoveToFrontTakesOneSelectedEntityPerCall) {
    AddAll();
    for (int i : {0, 1, 2})
        e_[i]->SetHighlighted(1);
    // Command 2 moves the first selected entity to the end and changes its byte from 1 to 3. The
    // second call then meets e_[1] at the head and takes that one.
    Arrange_MenuCommand(2);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[1], e_[2], e_[3], e_[0]}));
    EXPECT_EQ(e_[0]->IsHighlighted(255), 3);
    Arrange_MenuCommand(2);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[2], e_[3], e_[0], e_[1]}));
    // Neither call reached e_[2], so its byte is still 1.
    EXPECT_EQ(e_[2]->IsHighlighted(255), 1);
}

TEST_F(EntListTest, ArrangeMoveToBackTakesEverySelectedEntity) {
    AddAll();
    for (int i : {1, 2, 3})
        e_[i]->SetHighlighted(1);
    Arrange_MenuCommand(4);
    // Sending each selected entity to the head in list order reverses them: 1,0,2,3 after e_[1],
    // then 2,1,0,3, then 3,2,1,0.
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[3], e_[2], e_[1], e_[0]}));
    for (int i : {1, 2, 3})
        EXPECT_EQ(e_[i]->IsHighlighted(255), 3);
}

TEST_F(EntListTest, ArrangeForwardAndBackwardMoveTheFirstSelected) {
    AddAll();
    e_[1]->SetHighlighted(3);  // any non-zero byte counts as selected
    e_[2]->SetHighlighted(1);
    Arrange_MenuCommand(1);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[0], e_[2], e_[1], e_[3]}));
    // The first command put e_[2] in front of e_[1], so e_[2] is now the first selected and steps
    // back past e_[0].
    Arrange_MenuCommand(3);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[2], e_[0], e_[1], e_[3]}));
}

TEST_F(EntListTest, ArrangeWithoutSelectionPrompts) {
    AddAll();
    Arrange_MenuCommand(4);
    EXPECT_STREQ(Alerts_Prompt(), "Select something first");
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[0], e_[1], e_[2], e_[3]}));
    // A hidden selected entity does not count.
    e_[3]->SetHighlighted(1);
    e_[3]->Header.shown = 0;
    // Resets the alert state between the two cases, so that the prompt checked below belongs to
    // the second command.
    MSGBOX_Reset(true);
    Arrange_MenuCommand(4);
    EXPECT_STREQ(Alerts_Prompt(), "Select something first");
}

TEST_F(EntListTest, PurgeMarkedTakesOnlyByteOne) {
    int destroyed = 0;
    auto* purged = new CountedEntity(&destroyed);
    auto* kept = new CountedEntity(&destroyed);
    DocEntities()->Add(e_[0]);
    DocEntities()->Add(purged);
    DocEntities()->Add(kept);
    DocEntities()->Add(e_[1]);
    purged->SetDeleted(1);
    kept->SetDeleted(2);
    // The entity is selected and linked before the purge, which must take it out of the selection
    // and cut the link at e_[0]; otherwise both would point to freed memory.
    gSelect->SelectEntity(purged);
    LinkMgr::AddLink(e_[0], purged, 11, 0, 1);
    EntList_PurgeMarked(nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[0], kept, e_[1]}));
    EXPECT_EQ(gSelect->GetCount(), 0);
    EXPECT_EQ(e_[0]->Links, nullptr);
    // A depth of 0 shows that no selection bracket is left open after the purge.
    EXPECT_EQ(Select_BracketDepth(), 0);

    // PurgeDeleted also takes byte 2, which PurgeMarked left, and a null start covers the whole
    // list.
    EntList_PurgeDeleted(1, nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{e_[0], e_[1]}));
}

TEST_F(EntListTest, PurgesStartBehindTheStartEntity) {
    int destroyed = 0;
    auto* first = new CountedEntity(&destroyed);
    auto* second = new CountedEntity(&destroyed);
    DocEntities()->Add(first);
    DocEntities()->Add(e_[0]);
    DocEntities()->Add(second);
    first->SetDeleted(2);
    e_[0]->SetDeleted(2);
    second->SetDeleted(2);
    EntList_PurgeDeleted(1, e_[0]);
    // Three entities carry the mark, but only second stands behind e_[0], so one is destroyed.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{first, e_[0]}));
    EXPECT_EQ(first->IsDeleted(255), 2);  // untouched in front of the start
    EXPECT_EQ(e_[0]->IsDeleted(255), 2);  // and the start itself
    // Destroyed while its counter still exists.
    DocEntities()->RemoveEnt(first);
    // Must be out of the list before it is deleted, or the list would keep a pointer to freed
    // memory.
    delete first;
}

TEST_F(EntListTest, UnusedConsumedSolidsAndHistoryResultsArePurged) {
    static int destroyed;  // outlives the test: the list frees the rest at tear-down
    // A static keeps its value when the test is repeated in one process, so it is set anew.
    destroyed = 0;
    auto* tool = new CountedEntity(&destroyed, QEN_SOLID);
    auto* usedTool = new CountedEntity(&destroyed, QEN_SOLID);
    auto* surface = new CountedEntity(&destroyed, QEN_ASURFACE);
    auto* history = new CountedEntity(&destroyed, QEN_SOLID);
    auto* consumedLine = new CountedEntity(&destroyed, QEN_LINE);
    tool->Header.consumed = 1;
    usedTool->Header.consumed = 1;
    surface->Header.consumed = 1;
    consumedLine->Header.consumed = 1;
    history->SetSubType(53);
    // This link is what sets usedTool apart from tool: both are consumed solids, but only the one
    // without links gets marked.
    LinkMgr::AddLink(e_[0], usedTool, 11, 0, 1);
    for (EntData* e : {static_cast<EntData*>(tool), static_cast<EntData*>(usedTool),
                       static_cast<EntData*>(surface), static_cast<EntData*>(history),
                       static_cast<EntData*>(consumedLine), e_[0]})
        DocEntities()->Add(e);
    // Only marks with byte 1 and destroys nothing; the purge below does that. The consumed line
    // stays unmarked although it has no links, because its type is not one of those treated here.
    EntList_MarkUnusedMembers(nullptr);
    EXPECT_EQ(tool->IsDeleted(255), 1);
    EXPECT_EQ(surface->IsDeleted(255), 1);
    EXPECT_EQ(usedTool->IsDeleted(255), 0);
    EXPECT_EQ(consumedLine->IsDeleted(255), 0);
    EntList_PurgeDeleted(0, nullptr);  // mode 0 leaves history results alone
    // The two are tool and surface. The third, counted after mode 1, is the solid with subtype 53.
    EXPECT_EQ(destroyed, 2);
    EntList_PurgeDeleted(1, nullptr);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(Order(*DocEntities()), (std::vector<EntData*>{usedTool, consumedLine, e_[0]}));
}

} // namespace
