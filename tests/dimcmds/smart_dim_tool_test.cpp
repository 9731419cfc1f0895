// The Smart Dimension tool driven with scripted clicks and keys in a top view: the kind chosen
// from what was picked, the links and attach codes, one undo step per dimension, Escape during
// the placement, the subtype from the cursor, the layer of a new dimension; Modify Value's
// accept and its failed rebuild; the "Dimen:" pop-up as the start-up builds it.
#include "app/shell_fixture.h"
#include "dim_tool_fixture.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/istring.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dimcmds/dim_tool_popup.h"
#include "dimcmds/modify_value.h"
#include "dimcmds/smart_dim_tool.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_layer.h"
#include "dimensions/dim_standards.h"
#include "dimensions/dimen_class.h"
#include "drafting/aux_view_class.h"
#include "display/draw_window_ops.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"
#include "math/point_geometry.h"
#include "menus/popup_class.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "select/select_tool.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr uint8_t kLinkDimText = 78;

// The handler's texts with the first field set.
struct FieldTexts {
    char buffer[kEntryBarTextSize * kEntryBarFields] = {};
    explicit FieldTexts(const char* first) { std::snprintf(buffer, kEntryBarTextSize, "%s", first); }
};

using SmartDimTest = DimToolTest;

TEST_F(SmartDimTest, OneClickOnALineDimensionsItsLengthInOneUndoStep) {
    LineClass* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    const int32_t undo = UndoCount();
    ClickAt(Pt3D(1.3, 0, 0));
    MoveTo(Pt3D(2, 1.5, 0));
    ClickAt(Pt3D(2, 1.5, 0));
    RunTool();
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    DimenClass* d = dims[0];
    EXPECT_EQ(d->Kind(), kDimHorizontal);
    EXPECT_NEAR(d->MeasureValue(), 4.0, 1e-9);
    EXPECT_EQ(LinkMgr::CountLinked(d, LINK_DIR_TO_PARENT, kLinkDimText), 1);
    EXPECT_NE(LinkMgr::FindLinkRecord(line, d, kLinkDimText), nullptr);
    EXPECT_EQ(d->AttachPoint[0], -1);
    EXPECT_EQ(d->AttachPoint[1], -3);
    EXPECT_EQ(d->AttachId[0], 0);
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), Text(463));
    EXPECT_EQ(d->GetTextString(), "#");
    EXPECT_EQ(DimTool_LastCreated(), d);
    Pt3D text;
    d->GetPts(&text, 2);
    EXPECT_NEAR(text.y, 1.5, 0.1) << "placed where the click was";
}

TEST_F(SmartDimTest, EscapeWhilePlacingLeavesNoDimensionAndNoUndoStep) {
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    const int32_t undo = UndoCount();
    ClickAt(Pt3D(1.3, 0, 0));
    MoveTo(Pt3D(2, 1.5, 0));
    RunTool();  // Escape while the dimension follows the cursor
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_EQ(DimTool_LastCreated(), nullptr);
}

// What two picks with Shift, or one pick of a circle, make.
TEST_F(SmartDimTest, TheKindFollowsWhatWasPicked) {
    struct Case {
        const char* what;
        std::vector<EntData*> (*make)();
        std::vector<Pt3D> picks;
        uint8_t kind;
        double value;
    };
    const Case cases[] = {
        {"two crossing lines",
         [] {
             return std::vector<EntData*>{Add(new LineClass(Pt3D(-3, 0, 0), Pt3D(3, 0, 0))),
                                          Add(new LineClass(Pt3D(0, -3, 0), Pt3D(0, 3, 0)))};
         },
         {Pt3D(2.1, 0, 0), Pt3D(0, 2.3, 0)}, kDimAngular, 90.0},
        {"two parallel lines",
         [] {
             return std::vector<EntData*>{Add(new LineClass(Pt3D(-3, 0, 0), Pt3D(3, 0, 0))),
                                          Add(new LineClass(Pt3D(-3, 2, 0), Pt3D(3, 2, 0)))};
         },
         {Pt3D(1.1, 0, 0), Pt3D(1.3, 2, 0)}, kDimLinear, 2.0},
        {"a full circle",
         [] { return std::vector<EntData*>{Add(new CircleClass(Pt3D(0, 0, 0), 2.0))}; },
         {Pt3D(1.6, 1.2, 0)}, kDimDiameter + 1, 4.0},
        {"an arc of 359 degrees",
         [] {
             auto* arc = new CircleClass(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0,
                                         359.0);
             return std::vector<EntData*>{Add(arc)};
         },
         {Pt3D(0, 2, 0)}, kDimRadius, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (EntData* e : c.make())
            e->Draw(1);
        PumpAllPending();
        const int32_t undo = UndoCount();
        if (c.picks.size() > 1)
            driver().KeyDown(VK_SHIFT);
        for (const Pt3D& p : c.picks)
            ClickAt(p);
        if (c.picks.size() > 1)
            driver().KeyUp(VK_SHIFT);
        MoveTo(Pt3D(2.5, 2.5, 0));
        ClickAt(Pt3D(2.5, 2.5, 0));
        RunTool();
        const std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0]->Kind(), c.kind);
        EXPECT_NEAR(dims[0]->MeasureValue(), c.value, 1e-6);
        EXPECT_EQ(UndoCount(), undo + 1);
        ClearDocument();
    }
}

// A pick on a block's edge measures the edge; the link goes to the block with the edge's id.
TEST_F(SmartDimTest, APickOnABlocksEdgeMeasuresThatEdge) {
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(-2, -1, -0.5), Pt3D(2, 1, 0.5), &body).ok());
    int32_t id = 1;
    for (KernelKind kind : {KernelKind::Face, KernelKind::Edge})
        for (int32_t i = 1; i <= KernelCount(body, kind); ++i)
            GEI_SetEntityId(KernelRef{body, kind, i}, id++);
    auto* block = new SolidClass();
    ASSERT_EQ(GEI_SetEntity(block, body, 0), 1);
    DocEntities()->Add(block);
    block->Draw(1);
    PumpAllPending();
    ClickAt(Pt3D(2, 0.3, 0.5));
    MoveTo(Pt3D(3, 0, 0.5));
    ClickAt(Pt3D(3, 0, 0.5));
    RunTool();
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    DimenClass* d = dims[0];
    EXPECT_EQ(d->Kind(), kDimVertical);
    EXPECT_NEAR(d->MeasureValue(), 2.0, 1e-9) << "the edge's length";
    EXPECT_NE(LinkMgr::FindLinkRecord(block, d, kLinkDimText), nullptr) << "linked to the block";
    EXPECT_GT(d->AttachId[0], 0);
    EXPECT_EQ(d->AttachId[0], d->AttachId[1]);
    int16_t type = 0;
    Pt3D s, e, ts, te;
    double length = 0;
    int32_t count = 0;
    ASSERT_TRUE(GEI_GetEdgeInfo(block, d->AttachId[0], &type, &s, &e, &ts, &te, &length, &count));
    EXPECT_NEAR(s.x, 2.0, 1e-9);
    EXPECT_NEAR(e.x, 2.0, 1e-9);
    EXPECT_NEAR(length, 2.0, 1e-9);
}

// In a drawing view of scale 2 a new radius has its offsets doubled, is rescaled by 2 for the
// placement (its sizes halved on the sheet's scale) and back after it.
TEST_F(SmartDimTest, ARadiusInADrawingViewOfScaleTwoHasItsOffsetsDoubled) {
    auto* view = new AuxViewClass();
    view->SetScale(2.0);
    DocEntities()->Add(view);
    gDocument->activeDrawingView = view;
    CircleClass* arc = new CircleClass(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 180.0);
    arc->Header.drawingViewId = view->GetId();
    Add(arc)->Draw(1);
    PumpAllPending();
    const DimStdDef defaults = DimDefaults();
    bool seen = false;
    ClickAt(Pt3D(1.6, 1.2, 0));
    driver().OnIdle([&] {
        // Being placed: doubled, then halved by the rescale for the placement.
        const std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        seen = true;
        EXPECT_NEAR(dims[0]->GetFirstOffset(true), defaults.FirstOffset, 1e-12);
        EXPECT_NEAR(dims[0]->GetNextOffset(true), defaults.NextOffset, 1e-12);
        EXPECT_NEAR(dims[0]->GetArrowLength(true), defaults.ArrowLength / 2.0, 1e-12);
        EXPECT_NEAR(dims[0]->GetScale(), 2.0, 1e-12);
    });
    MoveTo(Pt3D(3, 3, 0));
    ClickAt(Pt3D(3, 3, 0));
    RunTool();
    gDocument->activeDrawingView = nullptr;
    EXPECT_TRUE(seen);
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    DimenClass* d = dims[0];
    EXPECT_EQ(d->Kind(), kDimRadius);
    EXPECT_NEAR(d->GetArrowLength(true), defaults.ArrowLength, 1e-12) << "back after placing";
    EXPECT_NEAR(d->GetScale(), 1.0, 1e-12);
}

// Two crossing lines picked with Shift: the angle's text starts at the middle of the picks.
TEST_F(SmartDimTest, AnAnglesTextStartsBetweenThePicks) {
    Add(new LineClass(Pt3D(-3, 0, 0), Pt3D(3, 0, 0)))->Draw(1);
    Add(new LineClass(Pt3D(0, -3, 0), Pt3D(0, 3, 0)))->Draw(1);
    PumpAllPending();
    const Pt3D a(2.1, 0, 0), b(0, 2.3, 0);
    bool seen = false;
    driver().KeyDown(VK_SHIFT);
    ClickAt(a);
    ClickAt(b);
    driver().KeyUp(VK_SHIFT);
    driver().OnIdle([&] {
        const std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        seen = true;
        EXPECT_EQ(dims[0]->Kind(), kDimAngular);
        ASSERT_GE(dims[0]->GetNumPts(), 6);
        Pt3D text;
        dims[0]->GetPts(&text, 4);
        EXPECT_LT((text - PositionLerp(0.5, a, b)).Length(), 0.05);
    });
    RunTool();  // Escape while it is placed
    EXPECT_TRUE(seen);
    EXPECT_TRUE(Dimensions().empty());
}

// A pop-up with no item chosen waits for the next command.
TEST_F(SmartDimTest, NoItemWaitsForTheNextCommand) {
    DimensionToolPopup();
    PopUpClass* popup = DimensionTool_Popup();
    ASSERT_NE(popup, nullptr);
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)))->Draw(1);
    for (int16_t item : {-1}) {
        popup->SetCurrentItem(item);
        ClickAt(Pt3D(1.3, 0, 0));
        ClickAt(Pt3D(2, 1.5, 0));
        gBreakFlag = 0;
        EVT_TestInputFlag(-1);
        driver().Key(VK_ESCAPE);
        ASSERT_TRUE(session.Run([] { DimensionToolDispatch(); }));
        gBreakFlag = 0;
        EXPECT_TRUE(Dimensions().empty()) << item;
    }
}

TEST_F(SmartDimTest, TheSubtypeFollowsTheCursor) {
    const Pt3D p1(0, 0, 0), p2(4, 3, 0);
    struct Case {
        Pt3D cursor;
        uint8_t kind;
    };
    const Case cases[] = {
        {Pt3D(2, 1, 0), kDimOblique},     // inside the rectangle the points span
        {Pt3D(2, 20, 0), kDimHorizontal}, // above, within 50 along Y
        {Pt3D(2, -45, 0), kDimHorizontal},
        {Pt3D(30, 1, 0), kDimVertical},   // beside, within 50 along X
        {Pt3D(30, 30, 0), kDimOblique},   // elsewhere
        {Pt3D(2, 60, 0), kDimOblique},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinearSubtypeFromCursor(p1, p2, c.cursor), c.kind)
            << c.cursor.x << " " << c.cursor.y;
}

TEST_F(SmartDimTest, OnlyLinesThatAreNotParallelMakeAnAngle) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass b(Pt3D(0, 1, 0), Pt3D(-3, 1, 0));  // parallel, reversed
    LineClass c(Pt3D(0, 0, 0), Pt3D(1, 0.01, 0));
    CircleClass circle(Pt3D(0, 0, 0), 1.0);
    EXPECT_FALSE(LinesNotParallel(&a, &b));
    EXPECT_TRUE(LinesNotParallel(&a, &c));
    EXPECT_FALSE(LinesNotParallel(&a, nullptr));
    EXPECT_FALSE(LinesNotParallel(&a, &circle));
}

TEST_F(SmartDimTest, TheLayerOfANewDimension) {
    LayerClass* layers = DocLayers();
    ASSERT_NE(layers, nullptr);
    const uint16_t current = layers->GetCurrentLayer();
    for (int32_t named = layers->FindLayer("Dimension"); named >= 0;
         named = layers->FindLayer("Dimension"))
        layers->SetLayerName(static_cast<uint16_t>(named), "Notes");
    // The kept layer gone and no layer named "Dimension": the current layer becomes the kept one.
    layers->SetDimLayerId(4321);
    EXPECT_EQ(GetDimensionLayer(), current);
    EXPECT_EQ(layers->GetDimLayerId(), current);
    // A hidden kept layer: the dimension goes to the current layer.
    const int32_t hidden = layers->AddLayer("Hidden dims", 0);
    ASSERT_GE(hidden, 0);
    layers->SetVisible(static_cast<uint16_t>(hidden), false);
    layers->SetDimLayerId(static_cast<uint16_t>(hidden));
    HVPDim d(&DimDefaults());
    d.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    d.SetTextPlacement(kDimTextHorizontal);
    AssignDimensionLayer(&d);
    EXPECT_EQ(d.Header.layer, current);
    EXPECT_EQ(d.GetDimFlags() & kDimFlagAlwaysAligned, 0) << "seen along its normal";
    // Seen from aside, a horizontal text is aligned with its dimension.
    HVPDim side(&DimDefaults());
    side.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    side.SetTextPlacement(kDimTextHorizontal);
    AssignDimensionLayer(&side);
    EXPECT_NE(side.GetDimFlags() & kDimFlagAlwaysAligned, 0);
}

TEST_F(SmartDimTest, ModifyValueAppliesOnAcceptInOneStep) {
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(3, 0, 0)};
    DimenClass* d = NewLinearDimension(kDimHorizontal, false, pts, 2, 0.0);
    ASSERT_NE(d, nullptr);
    ModifyValue_Begin(d);
    EXPECT_EQ(EntryBar_FieldCount(), 1);
    EXPECT_EQ(EntryBar_GetEntity(1), d);
    const int32_t undo = UndoCount();
    FieldTexts typed("#  TYP");
    ModifyValue_OnField(typed.buffer, nullptr, 0, 0);
    EXPECT_EQ(d->GetTextString(), "#  TYP");
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), "Modify Value");
    // Not a dimension: nothing.
    LineClass* line = Add(new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
    EntryBar_SetEntity(line);
    ModifyValue_OnField(typed.buffer, nullptr, 0, 0);
    EXPECT_EQ(UndoCount(), undo + 1);
}

// The Select tool offers one selected dimension's text to Modify Value.
TEST_F(SmartDimTest, OneSelectedDimensionOpensModifyValue) {
    const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(3, 0, 0)};
    DimenClass* d = NewLinearDimension(kDimHorizontal, false, pts, 2, 0.0);
    ASSERT_NE(d, nullptr);
    EntryBar_SetHandler(nullptr, 1);
    EntryBar_SetEntity(nullptr);
    gSelect->DeselectAll(0);
    gSelect->SelectEntity(d, 0, 1, 1);
    SelectTool_LoadEntryBar();
    EXPECT_EQ(EntryBar_FieldCount(), 1);
    EXPECT_EQ(EntryBar_GetEntity(1), d);
    EXPECT_EQ(SelectTool_EntryBarEntity(), d);
    const int32_t undo = UndoCount();
    EXPECT_TRUE(EntryBar_Commit(0)) << "the field's text applied";
    EXPECT_EQ(UndoCount(), undo + 1);
}

// A radius dimension whose parent gives no circle cannot be rebuilt: the change is taken back
// as an Undo would, and only that step.
TEST_F(SmartDimTest, ModifyValuesFailedRebuildLeavesTheOldTextAndTheHistory) {
    CircleClass* circle = Add(new CircleClass(Pt3D(0, 0, 0), 2.0));
    LineClass* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
    DimenClass* d = NewRadiusDimension(circle, Pt3D(1.6, 1.2, 0), true);
    ASSERT_NE(d, nullptr);
    // The fixture: the dimension's parent becomes a line, which gives no circle.
    LinkMgr::Unlink(circle, d);
    LinkMgr::AddLink(line, d, 11, 0, 1);
    ASSERT_EQ(d->Changed(), 0);
    const std::string before = d->GetTextString();
    const int32_t undo = UndoCount();
    const std::string top = UndoName();
    ModifyValue_Begin(d);
    FieldTexts typed("R # MAX");
    ModifyValue_OnField(typed.buffer, nullptr, 0, 0);
    EXPECT_EQ(d->GetTextString(), before);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_EQ(UndoName(), top) << "the earlier step is untouched";
    EXPECT_TRUE(DocUndo()->IsRedoEmpty());
}

TEST_F(SmartDimTest, ThePopupHasThirteenItemsAndReadsTheDefaultsAfterTheTable) {
    DimStdDefs_Free();
    DimDefaults_Reset();
    DimensionToolPopup();
    PopUpClass* popup = DimensionTool_Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(DimStdDefs_Get(), nullptr);
    EXPECT_EQ(DimDefaults().Standard, 1) << "the defaults read over the table";
    int16_t icon = popup->GetItemIcon(12);
    EXPECT_EQ(icon, 295);
    EXPECT_EQ(popup->GetItemCmdName(0), "Smart Dimension");
    EXPECT_EQ(popup->GetItemCmdName(12), "Length");
    EXPECT_EQ(popup->GetItemTip(5), Text(493));
    EXPECT_EQ(popup->GetItemDisplayName(5), Text(496));
    EXPECT_EQ(popup->GetItemTip(6), Text(495));
    EXPECT_EQ(popup->GetItemDisplayName(6), Text(494));
    EXPECT_EQ(popup->GetNumItems(), 13) << "no GDT callout";
}

}  // namespace
}  // namespace zdtest
