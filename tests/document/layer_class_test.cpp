// Layer tree tests: default layers, number reuse, find-or-create, walks, inherited states,
// colours, names and paths, removal with its entities, the layer commands, the id mapper and
// the change notification.
#include <gtest/gtest.h>

#include <vector>

#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "document/doc_change.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "recording_doc_events.h"
#include "document/document.h"

using namespace zdtest;

namespace {

// Drives the layer tree of a fresh document, where layers are known by number, hang under a parent
// and take part of their state from it. A test starts with the root 0 and the default layers 1 to
// 3, so the first layer it adds gets number 4, and expected numbers rest on the order of the adds.
// Tests build a small tree, change it through the shared DocLayers() object and compare walks,
// flags, names or the entities on the layers. The document and the scripted message boxes are
// shared state, which the set-up renews for each test.
class LayerTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        MSGBOX_Reset(true);
    }
    void TearDown() override {
        MSGBOX_Reset();
        EntityTest::TearDown();
    }
    // Lists the layers in walk order. mask picks the kinds, deep 1 goes below the children and
    // deep 0 stays among them, root -1 walks from the top. Both calls need the same arguments, and
    // the root itself is not listed.
    std::vector<uint16_t> Walk(uint32_t mask, int16_t deep, int32_t root) const {
        std::vector<uint16_t> out;
        for (uint16_t n = DocLayers()->GetFirstLayer(mask, deep, root); n != LAYER_NONE;
             n = DocLayers()->GetNextLayer(n, mask, deep, root))
            out.push_back(n);
        return out;
    }
    // AddItem returns -1 on failure, which this cast would turn into 65535, so tests of refused
    // adds call AddItem directly.
    static uint16_t Add(const char* name, uint16_t parent = 0, uint32_t kind = LAYER_KIND_DRAWING) {
        return static_cast<uint16_t>(DocLayers()->AddItem(kind, name, parent));
    }
};

TEST_F(LayerTest, DefaultLayersAndRoot) {
    DocLayers()->Reset(1, 0);  // made again now that the texts are loaded
    EXPECT_EQ(DocLayers()->GetLayerName(0, nullptr, 0), std::string("ROOT"));
    EXPECT_EQ(DocLayers()->DisplayName(1), "Construction");
    EXPECT_EQ(DocLayers()->DisplayName(2), "Dimension");
    EXPECT_EQ(DocLayers()->DisplayName(3), "Kind21121");  // text 2112 and 1
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), 3);
    EXPECT_TRUE(DocLayers()->TestItemFlag(3, LAYER_CURRENT));
    for (uint16_t n : {1, 2, 3})
        EXPECT_TRUE(DocLayers()->IsVisible(n)) << n;
    EXPECT_EQ(Walk(LAYER_KIND_DRAWING, 1, -1), (std::vector<uint16_t>{1, 2, 3}));
    // Reset with the defaults again.
    Add("Extra");
    DocLayers()->Reset(1, 0);
    EXPECT_EQ(DocLayers()->CountDrawingLayers(1, -1), 3);
}

TEST_F(LayerTest, NumbersAreReusedAfterRemoval) {
    for (int i = 4; i <= 6; ++i)
        EXPECT_EQ(DocLayers()->AddLayer(("L" + std::to_string(i)).c_str(), 0), i);
    EXPECT_TRUE(DocLayers()->RemoveLayer(4, 0, 0));
    EXPECT_FALSE(DocLayers()->FindItem(4));
    // The gap at 4 is filled first. 5 and 6 are still in use, so the add after it gets 7.
    EXPECT_EQ(DocLayers()->AddLayer("Again", 0), 4);
    EXPECT_EQ(DocLayers()->AddLayer("Next", 0), 7);
}

TEST_F(LayerTest, AddFindsOrCreates) {
    const uint16_t group = Add("G", 0, LAYER_KIND_GROUP);
    const uint16_t a = Add("A");
    EXPECT_EQ(Add("A"), a);                                 // same name, kind and parent
    EXPECT_NE(Add("A", group), a);                          // another parent
    EXPECT_NE(Add("A", 0, LAYER_KIND_SYSTEM), a);           // another kind
    EXPECT_EQ(DocLayers()->AddItem(7, "Bad", 0), -1);           // unknown kind
    EXPECT_EQ(DocLayers()->AddItem(LAYER_KIND_DRAWING, "X", 999), -1);  // unknown parent
}

TEST_F(LayerTest, MadeUpNamesFollowTheParent) {
    const uint16_t a = Add("A");
    // A null name asks for a made-up one: the parent's name, a dash and a number. A-1 is taken
    // after this, so the next becomes A-2.
    const uint16_t child = static_cast<uint16_t>(DocLayers()->AddLayer(nullptr, a));
    EXPECT_EQ(DocLayers()->DisplayName(child), "A-1");
    EXPECT_EQ(DocLayers()->DisplayName(static_cast<uint16_t>(DocLayers()->AddLayer(nullptr, a))), "A-2");
    // Under the root: text 2112 with the next free number (1 is taken by layer 3).
    EXPECT_EQ(DocLayers()->DisplayName(static_cast<uint16_t>(DocLayers()->AddLayer(nullptr, 0))), "Kind21122");
    // A stored null name shows the default name of its number.
    for (int i = 0; i < 3; ++i)
        Add(("P" + std::to_string(i)).c_str());
    // Layer 7 is the one just made as Kind21122, since A is 4 and its children are 5 and 6. With
    // its name cleared it shows Kind21125, so the default name is not built from the next free
    // number.
    DocLayers()->SetLayerName(7, "");
    EXPECT_EQ(DocLayers()->DisplayName(7), "Kind21125");
    DocLayers()->SetLayerName(1, nullptr);
    EXPECT_EQ(DocLayers()->DisplayName(1), "Construction");
}

TEST_F(LayerTest, WalksInPreOrderOrOverSiblings) {
    const uint16_t g = Add("G", 0, LAYER_KIND_GROUP);     // 4
    const uint16_t a = Add("A", g);                        // 5
    const uint16_t h = Add("H", g, LAYER_KIND_GROUP);      // 6
    const uint16_t b = Add("B", h);                        // 7
    const uint16_t c = Add("C");                           // 8
    EXPECT_EQ(Walk(255, 1, -1), (std::vector<uint16_t>{1, 2, 3, g, a, h, b, c}));
    // The mask filters what is reported, not where the walk goes: B is found although its parents
    // H and G are groups.
    EXPECT_EQ(Walk(LAYER_KIND_DRAWING, 1, -1), (std::vector<uint16_t>{1, 2, 3, a, b, c}));
    EXPECT_EQ(Walk(255, 0, -1), (std::vector<uint16_t>{1, 2, 3, g, c}));
    EXPECT_EQ(Walk(255, 0, g), (std::vector<uint16_t>{a, h}));
    EXPECT_EQ(Walk(255, 1, g), (std::vector<uint16_t>{a, h, b}));
    EXPECT_EQ(DocLayers()->GetNextLayer(a, 255, 0, -1), h);
    EXPECT_EQ(DocLayers()->FindByName("B", LAYER_KIND_DRAWING, 1, -1), b);
    EXPECT_EQ(DocLayers()->FindByName("B", LAYER_KIND_DRAWING, 0, -1), -1);
    EXPECT_EQ(DocLayers()->FindLayerGroup("H"), h);
    qenList list;
    EXPECT_EQ(DocLayers()->CollectLayers(&list, LAYER_KIND_GROUP, 1, -1), 2);
    int32_t depth = 0;
    // B lies in H and H in G, so the depth is 2. The third argument 1 accepts a direct parent
    // only, which G is not.
    EXPECT_TRUE(DocLayers()->IsDescendant(b, g, 0, &depth));
    EXPECT_EQ(depth, 2);
    EXPECT_FALSE(DocLayers()->IsDescendant(b, g, 1));
    EXPECT_EQ(DocLayers()->GetParentLayer(b), h);
    EXPECT_EQ(DocLayers()->GetParentLayer(0), -1);
    // Moving swaps a layer with a neighbour under the same parent and keeps its number. At either
    // end of the siblings there is nothing to swap with and the call returns false.
    EXPECT_TRUE(DocLayers()->MoveUp(c));
    EXPECT_EQ(Walk(255, 0, -1), (std::vector<uint16_t>{1, 2, 3, c, g}));
    EXPECT_TRUE(DocLayers()->MoveDown(c));
    EXPECT_FALSE(DocLayers()->MoveDown(c));
    EXPECT_FALSE(DocLayers()->MoveUp(1));
}

TEST_F(LayerTest, StatesInheritFromAbove) {
    const uint16_t g = Add("G", 0, LAYER_KIND_GROUP);
    const uint16_t a = Add("A", g);
    const uint16_t cur = Add("Cur", g);
    DocLayers()->SetCurrentLayer(cur);
    DocLayers()->SetVisible(g, false);
    bool own = false, above = false;
    // own reports the layer's own shown bit, still set, and above reports that a group over it
    // hides it. The lock query below splits its answer the same way.
    EXPECT_FALSE(DocLayers()->IsVisible(a, &own, &above));
    EXPECT_TRUE(own);
    EXPECT_TRUE(above);
    EXPECT_TRUE(DocLayers()->IsVisible(cur));  // the current layer is always shown
    DocLayers()->SetLocked(g, true);
    bool inherited = false;
    EXPECT_TRUE(DocLayers()->IsLocked(a, &own, &inherited));
    EXPECT_FALSE(own);
    EXPECT_TRUE(inherited);
    EXPECT_TRUE(DocLayers()->IsSelectable(a));
    DocLayers()->SetAllSelectable(false, 255, 1, g);
    EXPECT_FALSE(DocLayers()->IsSelectable(a));
    EXPECT_TRUE(DocLayers()->IsSelectable(1));
    // Toggle and the flag setter keep the kind byte.
    EXPECT_FALSE(DocLayers()->ToggleLocked(a));
    // Until now a was locked just through G. The toggle sets its own bit and returns false, the
    // state that bit had before.
    EXPECT_TRUE(DocLayers()->TestItemFlag(a, LAYER_LOCKED));
    EXPECT_FALSE(DocLayers()->SetItemFlag(a, 1, 0xFF));
    EXPECT_EQ(DocLayers()->GetItemKind(a), LAYER_KIND_DRAWING);
    bool held = false;
    EXPECT_TRUE(DocLayers()->HoldsCurrentLayer(g, &own, &held));
    EXPECT_FALSE(own);
    EXPECT_TRUE(held);
    // Hiding all keeps the current layer shown.
    DocLayers()->SetAllVisible(false, 255, 1, -1);
    // Tests the stored bit, because IsVisible would give true for the current layer even with the
    // bit cleared.
    EXPECT_TRUE(DocLayers()->TestItemFlag(cur, LAYER_SHOWN));
    EXPECT_FALSE(DocLayers()->TestItemFlag(1, LAYER_SHOWN));
}

TEST_F(LayerTest, ColourGroupsTheHighestWins) {
    const uint16_t top = Add("Top", 0, LAYER_KIND_GROUP);
    const uint16_t mid = Add("Mid", top, LAYER_KIND_GROUP);
    const uint16_t leaf = Add("Leaf", mid);
    DocLayers()->SetItemColor(leaf, RGB8(1, 1, 1));
    DocLayers()->SetItemColor(mid, RGB8(2, 2, 2));
    DocLayers()->SetItemColor(top, RGB8(3, 3, 3));
    RGB8 rgb, own;
    bool overridden = false;
    ASSERT_TRUE(DocLayers()->GetLayerRGB(leaf, &rgb, &own, &overridden));
    EXPECT_EQ(rgb.red, 3);
    EXPECT_EQ(own.red, 1);
    EXPECT_TRUE(overridden);
    // Takes Top out of the contest, so Mid, the next one down, supplies the colour: 2.
    DocLayers()->SetUsesLayerPen(top, false);
    DocLayers()->GetLayerRGB(leaf, &rgb);
    EXPECT_EQ(rgb.red, 2);
    EXPECT_FALSE(DocLayers()->GetLayerRGB(999, &rgb));
}

TEST_F(LayerTest, PathsAndUniqueNames) {
    const uint16_t g = Add("G", 0, LAYER_KIND_GROUP);
    const uint16_t a = Add("A", g);
    char buffer[8];
    EXPECT_STREQ(DocLayers()->GetLayerPath(a, nullptr, 0, 0), "G\\A");
    EXPECT_STREQ(DocLayers()->GetLayerPath(a, buffer, sizeof buffer, '/'), "G/A");
    char small[3];
    EXPECT_STREQ(DocLayers()->GetLayerName(g, small, sizeof small), "G");
    const uint16_t longName = Add("Longer");
    EXPECT_STREQ(DocLayers()->GetLayerName(longName, small, sizeof small), "Lo");  // cut
    EXPECT_STREQ(DocLayers()->MakeUniqueLayerName("Fresh", 1, -1), "Fresh");
    Add("A0");
    // The deep search sees the A inside G, so A is taken, and A0 was just added; A1 is free.
    EXPECT_STREQ(DocLayers()->MakeUniqueLayerName("A", 1, -1), "A1");
}

TEST_F(LayerTest, RemovingFixesEntitiesAndRefusesTheCurrentLayer) {
    const uint16_t g = Add("G", 0, LAYER_KIND_GROUP);
    const uint16_t a = Add("A", g);
    const uint16_t cur = Add("Cur", g);
    // The current layer sits inside G on purpose, since the refusal covers the current layer
    // itself but not a group that holds it.
    DocLayers()->SetCurrentLayer(cur);
    EXPECT_FALSE(DocLayers()->RemoveLayer(cur, 0, 0));
    EXPECT_FALSE(DocLayers()->RemoveLayer(0, 0, 0));
    auto* plain = new PlainEntity();
    auto* consumedLinked = new PlainEntity();
    auto* consumedLoose = new PlainEntity();
    auto* owner = new PlainEntity();
    for (PlainEntity* e : {plain, consumedLinked, consumedLoose}) {
        e->Header.layer = static_cast<int16_t>(a);
        DocEntities()->Add(e);
    }
    // On layer 1, outside G, so that the owner survives the removal and its link keeps
    // consumedLinked alive.
    owner->Header.layer = 1;
    DocEntities()->Add(owner);
    consumedLinked->Header.consumed = 1;
    consumedLoose->Header.consumed = 1;
    LinkMgr::AddLink(consumedLinked, owner, 34, 0, 1);
    EXPECT_EQ(DocLayers()->CountEntities(g, nullptr), 1);  // consumed ones are not counted
    // Used layers ask first; a refusal keeps them.
    MSGBOX_ScriptAnswer(0);
    EXPECT_FALSE(DocLayers()->RemoveLayer(a, 1, 1));
    EXPECT_TRUE(DocLayers()->FindItem(a));
    // Removing the group moves the current layer up to the root's child... the group's parent.
    EXPECT_TRUE(DocLayers()->RemoveLayer(g, 1, 0));
    EXPECT_FALSE(DocLayers()->FindItem(a));
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), 0);
    // Removal marks entities as deleted and leaves the objects in memory, so they can still be
    // asked.
    EXPECT_EQ(plain->IsDeleted(255), 2);
    EXPECT_EQ(consumedLoose->IsDeleted(255), 2);
    EXPECT_EQ(consumedLinked->IsDeleted(255), 0);
    // Its layer no longer exists, so the surviving entity is moved to the root.
    EXPECT_EQ(consumedLinked->Header.layer, 0);
}

TEST_F(LayerTest, GoToNextAndPreviousLayer) {
    const uint16_t four = Add("Four");
    DocLayers()->SetCurrentLayer(3);
    EXPECT_EQ(DocLayers()->GoToNextLayer(1), four);
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), four);
    EXPECT_FALSE(DocLayers()->TestItemFlag(3, LAYER_SHOWN));  // every other drawing layer hidden
    // On the last layer: none, the current layer stays, the others are still hidden.
    EXPECT_EQ(DocLayers()->GoToNextLayer(1), -1);
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), four);
    EXPECT_FALSE(DocLayers()->IsVisible(1));
    // Layer 3 was hidden by the step forward and is found all the same, so stepping does not skip
    // hidden layers.
    EXPECT_EQ(DocLayers()->GoToPreviousLayer(3), 3);
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), 3);
    // While symbolEditing is set both calls refuse, one with -1 and the other with 0, although
    // layer 4 would be next.
    gDocument->symbolEditing = 1;
    EXPECT_EQ(DocLayers()->GoToNextLayer(1), -1);
    EXPECT_EQ(DocLayers()->SelectCurrentLayer(1, 1), 0);
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), 3);
}

TEST_F(LayerTest, IdMapperFirstPairWins) {
    IdMapper map;
    EXPECT_TRUE(map.AddPair(5, 10));
    EXPECT_TRUE(map.AddPair(5, 11));
    EXPECT_TRUE(map.AddPair(6, 12));
    uint16_t out = 0;
    EXPECT_TRUE(map.Lookup(5, &out));
    EXPECT_EQ(out, 10);
    EXPECT_TRUE(map.Lookup(6, &out));
    EXPECT_EQ(out, 12);
    EXPECT_FALSE(map.Lookup(7, &out));
    for (uint16_t i = 0; i < 200; ++i)
        EXPECT_TRUE(map.AddPair(static_cast<uint16_t>(100 + i), i));
    EXPECT_TRUE(map.Lookup(299, &out));
    EXPECT_EQ(out, 199);
}

TEST_F(LayerTest, NotificationMarksTheDocumentByKind) {
    struct Case {
        int16_t kind;
        bool modifies;
    };
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{4, true}, Case{8, true},
                          Case{16, true}, Case{32, true}, Case{64, true}, Case{128, false},
                          Case{512, false}}) {
        // Both states are set anew in each round, or the result of the kind before would carry
        // over.
        SetDocumentModified(false);
        gDocument->docBoxValid = 1;
        RecordingDocEvents events;
        NotifyDocumentChange(c.kind, 0);
        EXPECT_EQ(IsDocumentModified(), c.modifies) << c.kind;
        EXPECT_EQ(events.modified, c.modifies ? 1 : 0) << c.kind;
        // The box is marked invalid even for 128 and 512, which leave the document unmodified.
        EXPECT_EQ(gDocument->docBoxValid, 0) << c.kind;
        // Every kind reaches the interface.
        EXPECT_EQ(events.layers, std::vector<int16_t>{c.kind});
    }
}

TEST_F(LayerTest, ShowingALayerBuildsItsCurvesDisplayData) {
    const uint16_t off = Add("Off");
    // Hidden before the line is added, so that no display data exists until the layer is shown.
    DocLayers()->SetVisible(off, false);
    auto* line = new PlainEntity(QEN_LINE, 1);
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 2, 3)};
    line->AssignPts(pts, 2);
    line->Header.layer = static_cast<int16_t>(off);
    DocEntities()->Add(line);
    EXPECT_EQ(line->Extents, nullptr);
    DocLayers()->SetVisible(off, true);
    // Asserted, not expected, because the next line reads through the pointer. The 3 there is the
    // z of the second point.
    ASSERT_NE(line->Extents, nullptr);
    EXPECT_EQ(line->Extents->modelMax.z, 3);
}

// A hidden layer's selected entities leave the selection.
TEST_F(LayerTest, HidingDeselects) {
    const uint16_t a = Add("A");
    auto* e = new PlainEntity();
    e->Header.layer = static_cast<int16_t>(a);
    DocEntities()->Add(e);
    // The entity is selected while its layer is still shown; hiding the layer must then clear both
    // the highlight and the count.
    gSelect->SelectEntity(e);
    EXPECT_EQ(e->IsHighlighted(255), 1);
    DocLayers()->SetVisible(a, false);
    EXPECT_EQ(e->IsHighlighted(255), 0);
    EXPECT_EQ(gSelect->GetCount(), 0);
}

} // namespace
