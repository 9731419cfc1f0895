// Tests of the selection set: the filter, the items (growth, duplicates, index removal, failed
// copies), deselection, counting and the redraw bracket.
#include "document/selection/select_set.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/memory.h"
#include "base/named_color_table.h"
#include "document/entity_test_support.h"
#include "document/recording_doc_events.h"

namespace {

using zdtest::PlainEntity;

// Runs each test against a fresh document and the shared selection set gSelect. A test describes
// what was picked as a hit in the first slot of gHitList, passes it to AddItem and then reads the
// set, the entity's highlight or the recorded events. Memory failures are injected through
// MemSetFailAfter, which stays armed until it is called with -1. Entities come either from Add,
// which puts them in the document's list, or from the test's own locals, which the set must let go
// of before they are destroyed.
class SelectSetTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    void TearDown() override {
        // An ASSERT that ends a test early can leave the failure injection armed, so it is
        // switched off before the teardown allocates or frees anything.
        MemSetFailAfter(-1);
        for (EntData* e : owned_)
            delete e;
        EntityTest::TearDown();
    }
    // An entity of the document (the list does not own it here).
    PlainEntity* Add(int32_t type = QEN_LINE, uint8_t subtype = 1) {
        auto* e = new PlainEntity(type, subtype);
        const Pt3D pts[2] = {{0, 0, 0}, {1, 0, 0}};
        e->AssignPts(pts, 2);
        DocEntities()->Add(e);
        return e;
    }
    // Returns the shared first slot, not a new record, so each call overwrites the hit of the call
    // before. Use the result in the same expression, as the tests do with AddItem.
    SelHit& Hit(EntData* e, std::initializer_list<int32_t> indices, uint8_t kind = 3) {
        SelHit& h = gHitList[0];
        SelHit_Reset(&h);
        h.drawNow = 0;
        for (int32_t i : indices)
            HitList_Add(&h, e, i, nullptr, nullptr, kind);
        // With an empty index list the loop adds nothing, so the entity and kind have to be set
        // here. The growth test relies on this when it passes {}.
        h.entity = e;
        h.kind = kind;
        return h;
    }
    std::vector<EntData*> owned_;
};

TEST_F(SelectSetTest, FilterFlagOperations) {
    struct Case {
        int16_t flag, op;
        std::vector<int16_t> set, clear;
    };
    // Some flags act as a group: clearing flag 1 also clears 8 to 13, 16 and 17, and SELF_ONLY on
    // flag 1 keeps these on. A member of the group acts alone: clearing 9 leaves 1, 8, 10 and 17
    // set.
    const Case cases[] = {
        {1, SELF_CLEAR, {0, 2, 4, 14, 15, 18}, {1, 8, 9, 10, 11, 12, 13, 16, 17}},
        {9, SELF_CLEAR, {1, 8, 10, 17}, {9}},
        {4, SELF_ONLY, {4}, {0, 1, 8, 9, 15}},
        {1, SELF_ONLY, {1, 8, 9, 10, 11, 12, 13, 16, 17}, {0, 2, 4, 14, 15}},
    };
    // Each case starts from a new filter, because the flags expected to be 1 after a clear are the
    // ones that a default filter already has on.
    for (const Case& c : cases) {
        SelFilter f;
        EXPECT_EQ(SelFilter_Set(&f, c.flag, c.op), 1);
        for (int16_t n : c.set)
            EXPECT_EQ(f.typeFlags[n], 1) << c.flag << "/" << c.op << " flag " << n;
        for (int16_t n : c.clear)
            EXPECT_EQ(f.typeFlags[n], 0) << c.flag << "/" << c.op << " flag " << n;
    }
    SelFilter f;
    EXPECT_EQ(SelFilter_Set(&f, 0, SELF_CLEAR_ALL), 1);
    EXPECT_EQ(SelFilter_Set(&f, 41, SELF_SET), 0) << "no flag 41";
    EXPECT_EQ(SelFilter_Set(&f, -1, SELF_SET), 0);
    // These fields must still have their default values after a clear of all type flags and two
    // refused calls.
    EXPECT_EQ(f.pickFlags, 32u);
    EXPECT_EQ(f.selectMode, 1);
    EXPECT_EQ(f.requiredCount, 1);
}

TEST_F(SelectSetTest, FilterAcceptsByTypeColourLayerAndSubtype) {
    // The table must exist before At(3) reads a colour from it. Index 3 there is also the index
    // into colorFlags, which is why the test switches colorFlags[3] below.
    NamedColorTable_Create();
    const auto locked = static_cast<int16_t>(DocLayers()->AddLayer("Locked", 0));
    DocLayers()->SetLocked(static_cast<uint16_t>(locked), true);
    const auto closed = static_cast<int16_t>(DocLayers()->AddLayer("Closed", 0));
    DocLayers()->SetSelectable(static_cast<uint16_t>(closed), false);
    const RGB8 named = gNamedColorTable->At(3).colour;

    PlainEntity line(QEN_LINE, 2);
    line.Header.lineStyle.SetColor(named);
    SelFilter any;
    EXPECT_TRUE(gSelect->FilterAccepts(&line, &any, 0));
    EXPECT_FALSE(gSelect->FilterAccepts(nullptr, &any, 0));

    // The set's own colour flag of the pen's named colour.
    gSelect->filter.colorFlags[3] = 0;
    EXPECT_FALSE(gSelect->FilterAccepts(&line, &any, 0));
    // A subtype filter skips the colour and layer-selectable tests but not the lock.
    SelFilter bySubtype;
    bySubtype.subtype = 2;
    EXPECT_TRUE(gSelect->FilterAccepts(&line, &bySubtype, 0));
    line.Header.layer = closed;
    EXPECT_FALSE(gSelect->FilterAccepts(&line, &any, 0)) << "layer not selectable";
    EXPECT_TRUE(gSelect->FilterAccepts(&line, &bySubtype, 0));
    line.Header.layer = locked;
    EXPECT_FALSE(gSelect->FilterAccepts(&line, &bySubtype, 0));
    // The third argument lifts only the layer lock. Two lines on, the same forced call with
    // subtype 3 still refuses the line, whose subtype is 2.
    EXPECT_TRUE(gSelect->FilterAccepts(&line, &bySubtype, 1)) << "forced past the lock";
    bySubtype.subtype = 3;
    EXPECT_FALSE(gSelect->FilterAccepts(&line, &bySubtype, 1));
    line.Header.layer = 0;
    // The flag is put back so that only the flag for other colours can decide the next checks.
    gSelect->filter.colorFlags[3] = 1;

    // A colour matching no named colour follows flag 512.
    line.Header.lineStyle.SetColor(RGB8(1, 254, 3));
    EXPECT_TRUE(gSelect->FilterAccepts(&line, &any, 0));
    gSelect->filter.colorFlags[kSelOtherColor] = 0;
    EXPECT_FALSE(gSelect->FilterAccepts(&line, &any, 0));
    gSelect->filter.colorFlags[kSelOtherColor] = 1;

    // A command's copy narrows; it never admits what the set's own filter refuses.
    SelFilter_Set(&gSelect->filter, QEN_LINE, SELF_CLEAR);
    // A new filter accepts every type tested so far, so the first refusal comes from the set's own
    // filter. The flags are then swapped round, and the second refusal comes from the filter
    // passed in.
    SelFilter wide;
    EXPECT_FALSE(gSelect->FilterAccepts(&line, &wide, 0));
    SelFilter_Set(&gSelect->filter, QEN_LINE, SELF_SET);
    SelFilter_Set(&wide, QEN_LINE, SELF_CLEAR);
    EXPECT_FALSE(gSelect->FilterAccepts(&line, &wide, 0));

    // Type codes past the flags fail.
    for (int32_t type : {41, 60, 200, -1}) {
        PlainEntity odd(type, 1);
        EXPECT_FALSE(gSelect->FilterAccepts(&odd, &any, 0)) << type;
    }
    NamedColorTable_Delete();
}

TEST_F(SelectSetTest, TheItemsGrowThreeTimesWithTheirMessage) {
    zdtest::RecordingDocEvents events;
    std::vector<PlainEntity> entities(1000);
    // Entities 0 to 997 fill 998 places and the capacity stays 1000. The next item, number 999,
    // already triggers the growth to 3000, so the array grows before it is completely full.
    for (int32_t i = 0; i < 998; ++i)
        ASSERT_EQ(gSelect->AddItem(&Hit(&entities[static_cast<size_t>(i)], {}), 1, 0), 1);
    EXPECT_EQ(gSelect->GetCapacity(), 1000);
    EXPECT_TRUE(events.messages.empty());
    ASSERT_EQ(gSelect->AddItem(&Hit(&entities[998], {}), 1, 0), 1);
    EXPECT_EQ(gSelect->GetCount(), 999);
    EXPECT_EQ(gSelect->GetCapacity(), 3000);
    ASSERT_EQ(events.messages.size(), 2u);
    // Exactly one pair of messages is expected for the one growth, in this order: id 910 with kind
    // 4, then with kind 5.
    EXPECT_EQ(events.messages[0], std::make_pair(910u, int16_t(4)));
    EXPECT_EQ(events.messages[1], std::make_pair(910u, int16_t(5)));
    // The items survived the move into the larger array.
    EXPECT_EQ(gSelect->ItemEntity(0), &entities[0]);
    EXPECT_EQ(gSelect->ItemEntity(998), &entities[998]);
    EXPECT_EQ(entities[500].IsHighlighted(1), 1);
    // The entities are locals of this test, so the set must drop its pointers before the vector
    // destroys them.
    gSelect->DeselectAll(0);
}

TEST_F(SelectSetTest, DuplicatesAndIndexRemoval) {
    PlainEntity* e = Add();
    EXPECT_EQ(gSelect->AddItem(&Hit(e, {3, 5}, 1), 1, 0), 1);
    // An item counts as a duplicate by its entity and first index alone: {3} matches {3, 5},
    // although the lists differ. Index 4 on the same entity is accepted as a second item.
    EXPECT_EQ(gSelect->AddItem(&Hit(e, {3}, 1), 1, 0), 0) << "same entity and first index";
    EXPECT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(gSelect->AddItem(&Hit(e, {4}, 1), 1, 0), 1);
    EXPECT_EQ(gSelect->GetCount(), 2);
    // Takes the {4} item away again, so that the index removals below work on the {3, 5} item
    // alone.
    gSelect->RemoveItemAt(1);

    // Removing 3 from {3, 5} keeps the item and moves 5 to the front. Removing 5 as well empties
    // the list, and the item goes with it.
    EXPECT_TRUE(gSelect->RemoveIndex(e, 3));
    ASSERT_EQ(gSelect->GetCount(), 1);
    EXPECT_EQ(gSelect->Item(0)->IndexCount(), 1);
    EXPECT_EQ(gSelect->Item(0)->Index(0), 5);
    EXPECT_TRUE(gSelect->RemoveIndex(e, 5));
    EXPECT_EQ(gSelect->GetCount(), 0);
    EXPECT_FALSE(gSelect->RemoveIndex(e, 5)) << "an entity without items changes nothing";
}

TEST_F(SelectSetTest, AFailedCopyAddsNoItemAndAHitWithoutRoomGrows) {
    PlainEntity* e = Add();
    // A hit whose indices outgrew the slot's array: the slot must grow to take the copy.
    SelHit big;
    big.entity = e;
    big.kind = 1;
    for (int32_t i = 0; i < 30; ++i)
        ASSERT_EQ(HitList_Add(&big, e, i, nullptr, nullptr, 1), 1);
    EXPECT_GE(big.indexCapacity, 30);
    big.drawNow = 0;
    // From here the next allocation fails, and AddItem needs one to hold the 30 indices. It must
    // return 0 with no item counted and no highlight left on the entity.
    MemSetFailAfter(0);
    EXPECT_EQ(gSelect->AddItem(&big, 1, 0), 0);
    MemSetFailAfter(-1);
    EXPECT_EQ(gSelect->GetCount(), 0) << "no zeroed item counted";
    EXPECT_EQ(e->IsHighlighted(255), 0);
    // The same hit goes in once memory is available, so the failed attempt left the slot usable.
    EXPECT_EQ(gSelect->AddItem(&big, 1, 0), 1);
    EXPECT_EQ(gSelect->Item(0)->IndexCount(), 30);

    // A record that has no indices array at all grows to at least 10.
    SelHit empty;
    MemFree(empty.indices);
    // The pointer and capacity are cleared along with the release, so the record consistently says
    // that it has no array and nothing uses the freed one.
    empty.indices = nullptr;
    empty.indexCapacity = 0;
    EXPECT_EQ(HitList_Add(&empty, e, 7, nullptr, nullptr, 1), 1);
    EXPECT_GE(empty.indexCapacity, 10);
    EXPECT_EQ(empty.Index(0), 7);
    MemSetFailAfter(0);
    // Constructed while allocations fail, so the record starts with capacity 0 instead of its
    // usual array.
    SelHit none;
    MemSetFailAfter(-1);
    EXPECT_EQ(none.indexCapacity, 0);
    MemSetFailAfter(0);
    EXPECT_EQ(HitList_Add(&none, e, 1, nullptr, nullptr, 1), 0) << "no memory: nothing added";
    MemSetFailAfter(-1);
    EXPECT_EQ(none.IndexCount(), 0);
}

TEST_F(SelectSetTest, SelectingDeselectingAndCounting) {
    PlainEntity* a = Add();
    PlainEntity* b = Add();
    PlainEntity* group = Add(QEN_GROUP);
    EXPECT_EQ(Select_Count(1), 0);
    gSelect->SelectEntity(a);
    gSelect->SelectEntity(a);
    EXPECT_EQ(gSelect->GetCount(), 1) << "no duplicates";
    gSelect->SelectEntity(b);
    EXPECT_EQ(Select_Count(1), 2);
    EXPECT_EQ(Select_Count(0), 1) << "only-any stops at the first";
    gSelect->SelectEntity(group, 1);
    EXPECT_EQ(gSelect->GetCount(), 1) << "clear-first";
    EXPECT_EQ(a->IsHighlighted(255), 0);
    // A point reference counts as selected too.
    const int32_t idx = 0;
    // Entity a is no longer an item after the clear-first selection, but the reference makes it
    // count: the group plus a gives 2.
    a->SetRefs(1, &idx, 1);
    EXPECT_EQ(Select_Count(1), 2);
    qenList items;
    Select_CollectSelected(0, &items);
    EXPECT_EQ(items.GetCount(), 2);
    // With argument 1 the point references go as well as the items, so a ends with NumRefs 0 and
    // the count falls to 0.
    gSelect->DeselectAll(1);
    EXPECT_EQ(gSelect->GetCount(), 0);
    EXPECT_EQ(a->NumRefs, 0);
    EXPECT_EQ(Select_Count(1), 0);
    // The last entity of the document.
    gSelect->SelectLast();
    EXPECT_EQ(gSelect->ItemEntity(0), group);
}

TEST_F(SelectSetTest, OnlyTheOutermostBracketEndRefreshes) {
    zdtest::RecordingDocEvents events;
    // The depth runs 1, 2, 1 over these three calls, and nothing is refreshed. The next end brings
    // it to 0 and gives the single refresh.
    Select_RedrawBracket(1);
    Select_RedrawBracket(1);
    Select_RedrawBracket(2);
    EXPECT_EQ(events.selectionChanged, 0);
    EXPECT_EQ(Select_BracketDepth(), 1);
    Select_RedrawBracket(2);
    EXPECT_EQ(events.selectionChanged, 1);
    // An unmatched end refreshes too and leaves the counter at 0; a reset refreshes nothing.
    Select_RedrawBracket(2);
    EXPECT_EQ(events.selectionChanged, 2);
    EXPECT_EQ(Select_BracketDepth(), 0);
    Select_RedrawBracket(1);
    Select_RedrawBracket(3);
    EXPECT_EQ(Select_BracketDepth(), 0);
    EXPECT_EQ(events.selectionChanged, 2);
    // A selection made in one bracket refreshes once.
    PlainEntity* e = Add();
    // The clear-first step and the selection share one bracket, so the count goes from 2 to 3 and
    // not to 4.
    gSelect->SelectEntity(e, 1);
    EXPECT_EQ(events.selectionChanged, 3);
}

TEST_F(SelectSetTest, SplittingMultiIndexItems) {
    PlainEntity* e = Add(QEN_SOLID);
    ASSERT_EQ(gSelect->AddItem(&Hit(e, {4, 7, 9}, 5), 1, 0), 1);
    // The item {4, 7, 9} gives two new items, for 7 and 9. Index 4 needs none, because it is
    // already the first index of the original item.
    gSelect->SplitMultiIndexItems();
    ASSERT_EQ(gSelect->GetCount(), 3);
    EXPECT_EQ(gSelect->Item(0)->IndexCount(), 3) << "the item keeps its whole list";
    EXPECT_EQ(gSelect->Item(1)->Index(0), 7);
    EXPECT_EQ(gSelect->Item(2)->Index(0), 9);
    EXPECT_EQ(gSelect->Item(2)->kind, 5);
}

} // namespace

namespace {

// Face hits on selected solids become role-6 references of those solids only; edge hits and
// other types are left alone, and a face marked twice is referenced once.
TEST_F(SelectSetTest, PickedFacesAreMarkedOnTheSelectedEntitiesOfTheType) {
    PlainEntity* solid = Add(QEN_SOLID, 0);
    PlainEntity* surface = Add(QEN_ASURFACE, 0);
    PlainEntity* edged = Add(QEN_SOLID, 0);
    ASSERT_EQ(gSelect->AddItem(&Hit(solid, {4, 7}, 6), 1, 0), 1);
    ASSERT_EQ(gSelect->AddItem(&Hit(surface, {2}, 6), 1, 0), 1);
    ASSERT_EQ(gSelect->AddItem(&Hit(edged, {3}, 5), 1, 0), 1);
    // The result counts new references: 4 and 7 on the first solid make 2. The surface is of
    // another type, and the hit on the other solid has kind 5.
    EXPECT_EQ(gSelect->MarkSelectedFaces(QEN_SOLID), 2);
    ASSERT_EQ(solid->NumRefs, 2);
    EXPECT_EQ(solid->Refs[0].index, 4);
    EXPECT_EQ(solid->Refs[1].index, 7);
    EXPECT_EQ(solid->Refs[1].role, 6);
    EXPECT_EQ(surface->NumRefs, 0);
    EXPECT_EQ(edged->NumRefs, 0);
    // A repeated call returns 0, because both faces already have their references.
    EXPECT_EQ(gSelect->MarkSelectedFaces(QEN_SOLID), 0);
    EXPECT_EQ(gSelect->MarkSelectedFaces(QEN_ASURFACE), 1);
    EXPECT_EQ(surface->Refs[0].index, 2);
}

}  // namespace
