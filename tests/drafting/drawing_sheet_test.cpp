// The document side of the drawing sheet set-up: the numbered sheet layers and their undo, the
// default pattern scale by unit, which selected entities become a view's sources, and the new
// entities of a title block moved, shrunk and recorded.
#include "drafting/drawing_sheet.h"

#include <gtest/gtest.h>

#include "base/document_units.h"
#include "document/entity_test_support.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/sheet_setup.h"

namespace {

// A line that counts the removals recorded for it.
class CountedLine : public zdtest::PlainEntity {
public:
    CountedLine() : PlainEntity(QEN_LINE, 1) {}
    int16_t UndoAction(int16_t kind, int32_t) override {
        // The comparison adds 1 for a removal and 0 for any other kind, so other undo records
        // leave the count alone.
        removals += kind == UNDO_REMOVE;
        return 1;
    }
    int removals = 0;
};

class DrawingSheetTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // Each entity gets the same two points, (1, 2, 0) and (3, 4, 0), and goes into the document in
    // call order. The tests rely on both: the scaling test halves these coordinates, and the
    // source and new-entity tests compare lists in that order.
    static zdtest::PlainEntity* Add(int32_t type, bool selected) {
        auto* e = new zdtest::PlainEntity(type, 1);
        const Pt3D p[2] = {Pt3D(1, 2, 0), Pt3D(3, 4, 0)};
        e->AssignPts(p, 2);
        e->SetHighlighted(selected ? 1 : 0);
        DocEntities()->Add(e);
        return e;
    }
    static std::vector<EntData*> Sources(AuxViewClass* view) {
        std::vector<EntData*> out;
        view->ForEachSource(LINK_AUXVIEW_PARENT, &out);
        return out;
    }
};

TEST_F(DrawingSheetTest, TheLayersTakeTheFirstFreeNumberAndOneUndoTakesThemAway) {
    LayerClass* layers = DocLayers();
    layers->AddLayer("Sheet 1", 0);
    layers->AddLayer("Sheet 2", 0);
    // Kept because making the sheet layers also changes the current layer, and the undo has to
    // bring this one back.
    const uint16_t current = layers->GetCurrentLayer();
    const uint16_t hidden = static_cast<uint16_t>(layers->AddLayer("Parts", 0));
    // Sheets 1 and 2 are taken, so the first free number is 3.
    EXPECT_EQ(DrawingSheet_FreeSheetNumber("Sheet"), 3);

    // The list is opened before the first layer change and closed after the last, so that a single
    // undo covers the visibility changes, the four new layers and the current layer.
    ASSERT_TRUE(DocUndo()->InitList("Model To Sheet", 1));
    layers->SetVisible(hidden, false);
    SheetSetup setup;
    ASSERT_TRUE(DrawingSheet_MakeLayers("Sheet", &setup));
    EXPECT_EQ(setup.sheetLayer, layers->FindLayer("Sheet 3"));
    // The three working layers carry the sheet's number and are children of the sheet layer.
    for (const char* name : {"Title Block 3", "Dimensions 3", "Drawing 3"})
        EXPECT_EQ(layers->GetParentLayer(static_cast<uint16_t>(layers->FindLayer(name))),
                  setup.sheetLayer)
            << name;
    EXPECT_EQ(setup.titleBlockLayer, layers->FindLayer("Title Block 3"));
    EXPECT_EQ(setup.drawingLayer, layers->FindLayer("Drawing 3"));
    EXPECT_EQ(setup.dimensionsLayer, layers->FindLayer("Dimensions 3"));
    EXPECT_EQ(layers->GetCurrentLayer(), setup.drawingLayer);
    // The layer is now hidden and shown again within one list. Undo must end at the state before
    // the first change, not at the hidden state between the two.
    layers->SetVisible(hidden, true);
    DocUndo()->CloseList();

    Undo_DoUndo(0);
    for (const char* name : {"Sheet 3", "Title Block 3", "Dimensions 3", "Drawing 3"})
        EXPECT_LT(layers->FindLayer(name), 0) << name;
    EXPECT_EQ(layers->GetCurrentLayer(), current);
    EXPECT_TRUE(layers->IsVisible(hidden)) << "the visibility the command found";
}

TEST_F(DrawingSheetTest, DefaultPatternScaleByUnit) {
    const struct {
        int16_t unit;
        // The expected scale in inches. Centimeters and millimeters share one size, since 10 mm is
        // 1 cm or about 0.394 inches; meters use a tenth of a meter, about 3.94 inches. Points
        // give 1, as inches do.
        double inches;
    } cases[] = {{kUnitFeet, 12.0},           {kUnitFeetInches, 12.0},
                 {kUnitCentimeters, 1 / 2.54}, {kUnitYards, 36.0},
                 {kUnitMillimeters, 10 / 25.4}, {kUnitMeters, 0.1 / 0.0254},
                 {kUnitInches, 1.0},           {kUnitPoints, 1.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(DrawingSheet_DefaultPatternScale(c.unit), c.inches, 1e-9) << c.unit;
}

TEST_F(DrawingSheetTest, OnlySelectedModelEntitiesThatCanBeDrawnBecomeSources) {
    auto* view = new AuxViewClass();
    view->SetSubType(AUXVIEW_DRAWING);
    DocEntities()->Add(view);
    EntData* solid = Add(QEN_SOLID, true);
    EntData* mesh = Add(QEN_MESH, true);
    EntData* curve = Add(QEN_LINE, true);
    Add(QEN_SOLID, false);                    // not selected
    Add(QEN_TEXT, true);                      // no model body or curve
    EntData* onSheet = Add(QEN_LINE, true);   // a drawing view's own curve
    // A nonzero view id is enough to keep a selected line out, though the same line without it is
    // a source.
    onSheet->Header.drawingViewId = 77;
    EntData* hiddenSolid = Add(QEN_SOLID, true);
    hiddenSolid->Header.shown = 0;
    // A group of a solid is a source; a group of curves is not, nor its unselected curve.
    EntData* bodyGroup = Add(QEN_GROUP, true);
    // The solid in the group is not selected, so it can only count through its group.
    LinkMgr::AddLink(Add(QEN_SOLID, false), bodyGroup, LINK_GROUP, 0, 1);
    EntData* curveGroup = Add(QEN_GROUP, true);
    LinkMgr::AddLink(Add(QEN_LINE, false), curveGroup, LINK_GROUP, 0, 1);
    EXPECT_TRUE(DrawingSheet_GroupHasBody(bodyGroup));
    EXPECT_FALSE(DrawingSheet_GroupHasBody(curveGroup));
    // A solid is a body itself but not a group, so the answer is false.
    EXPECT_FALSE(DrawingSheet_GroupHasBody(solid));

    // The return value is the number of sources linked; the links keep document order.
    EXPECT_EQ(DrawingSheet_LinkSelectedSources(view), 4);
    EXPECT_EQ(Sources(view), (std::vector<EntData*>{solid, mesh, curve, bodyGroup}));
}

TEST_F(DrawingSheetTest, NewEntitiesAreMovedShrunkCollectedAndRecorded) {
    // This entity is the marker: whatever follows it in the document counts as new, and the marker
    // itself does not.
    EntData* old = Add(QEN_LINE, false);
    old->SetLayer(1, nullptr);
    EntData* border = Add(QEN_LINE, false);
    auto* view = new AuxViewClass();
    const Pt3D frame[2] = {Pt3D(2, 6, 0), Pt3D(6, 2, 0)};
    view->AssignPts(frame, 2);
    DocEntities()->Add(view);
    auto* gone = new AuxViewClass();
    gone->SetDeleted(2);
    DocEntities()->Add(gone);

    EXPECT_EQ(DrawingSheet_NewEntities(old), (std::vector<EntData*>{border, view, gone}));
    // Without a marker the whole document is new, here four entities including the deleted view.
    EXPECT_EQ(DrawingSheet_NewEntities(nullptr).size(), 4u);
    DrawingSheet_MoveToLayer(old, 2);
    EXPECT_EQ(old->GetLayer(), 1);
    EXPECT_EQ(border->GetLayer(), 2);
    EXPECT_EQ(view->GetLayer(), 2);

    SheetSetup setup;
    setup.scale = 2.0;
    // Coordinates are divided by the scale: the border's x goes from 3 to 1.5 and the frame's y
    // from 6 to 3. The scale is then reset to 1, so a repeated call cannot shrink the sheet twice.
    DrawingSheet_ScaleContents(old, &setup);
    EXPECT_EQ(setup.scale, 1.0);
    EXPECT_NEAR(border->RefPts(1).x, 1.5, 1e-12);
    EXPECT_NEAR(old->RefPts(1).x, 3.0, 1e-12) << "the model stays";
    EXPECT_NEAR(view->RefPts(0).y, 3.0, 1e-12);
    DrawingSheet_ScaleContents(old, &setup);  // scale 1: nothing more
    EXPECT_NEAR(border->RefPts(1).x, 1.5, 1e-12);

    // Unlike the list of new entities, this one leaves out the deleted view as well as the border
    // line.
    EXPECT_EQ(DrawingSheet_CollectTemplateViews(old), (std::vector<AuxViewClass*>{view}));
    setup.scale = 0.5;
    setup.wireframeMode = 7;
    setup.shadedMode = 0;
    setup.drawingLayer = 3;
    setup.penStyles[1] = 1;
    setup.penStyles[2] = 9;
    // The pattern scale is the given default divided by the view scale, 1.0 / 0.5 = 2. With
    // shadedMode 0 the display mode is the wireframe one, and pen style 1 is stored as 255 while 9
    // is kept.
    DrawingSheet_SetUpView(view, setup, 1.0);
    EXPECT_TRUE(view->IsSubType(AUXVIEW_DRAWING));
    EXPECT_EQ(view->settings.hiddenLineFlag, 1);
    EXPECT_DOUBLE_EQ(view->settings.patternScale, 2.0);
    EXPECT_EQ(view->settings.displayMode, 7);
    EXPECT_EQ(view->settings.edgePens[1], 255);
    EXPECT_EQ(view->settings.edgePens[2], 9);
    EXPECT_EQ(view->GetLayer(), 3);

}

TEST_F(DrawingSheetTest, TheRemovalOfEveryLiveNewEntityButTheViewsIsRecorded) {
    auto* old = new CountedLine();
    DocEntities()->Add(old);
    auto* fresh = new CountedLine();
    DocEntities()->Add(fresh);
    auto* deleted = new CountedLine();
    deleted->SetDeleted(2);
    DocEntities()->Add(deleted);
    DocEntities()->Add(new AuxViewClass());
    // Of the three lines only the live one after the marker gets a removal record; the marker and
    // the deleted line stay at 0.
    DrawingSheet_RecordNewEntities(old);
    EXPECT_EQ(old->removals, 0);
    EXPECT_EQ(fresh->removals, 1);
    EXPECT_EQ(deleted->removals, 0);
}

}  // namespace
