// The Layer Manager rows' commands: the pencil and colour boxes, the double click on the lock,
// the eye, lock and colour menus, the row's context menu (order, new, delete, rename, show,
// hide, lock all, moving the selection, the own pen) and the current layer's bold name.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/named_color_table.h"
#include "curves/line_class.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/explorer/explorer_refresh.h"
#include "dialogs/explorer/layer_manager_page.h"
#include "dialogs/explorer/layer_row_commands.h"
#include "dialogs/explorer/layer_rows.h"
#include "common/ui/session.h"
#include "display/views/saved_views.h"
#include "display/view_tools_fixture.h"
#include "document/doc_change.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/recording_doc_events.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "toolkit/dialog_class.h"
#include "toolkit/tree_control.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr unsigned Entry(int position) { return kLayerRowMenuId * 256 + position; }

class LayerRowCommandsTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gNamedColorTable) {
            NamedColorTable_Create();
            ownColours = true;
        }
        if (!gSelect)
            Select_Create();
        gAppContext->activeWindow = window;
        layers = DocLayers();
        ASSERT_NE(layers, nullptr);
        parent = static_cast<uint16_t>(layers->AddLayer("Parts", 0));
        sub = static_cast<uint16_t>(layers->AddLayer("Screws", parent));
        point = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        point->Header.layer = static_cast<int16_t>(layers->GetCurrentLayer());
        DocEntities()->Add(point);
        ASSERT_EQ(DesignExplorer_Command(1, kDELayerManagerPage), 1);
        ASSERT_NE(Tree(), nullptr);
    }
    void TearDown() override {
        DesignExplorer_Command(0, 0);
        if (ownColours)
            NamedColorTable_Delete();
        ViewToolsTest::TearDown();
    }
    static qenTreeControl* Tree() { return DELayerMgr_Page() ? DELayerMgr_Page()->GetTreeControl() : nullptr; }
    static qenDELayerTreeItem* Row(uint16_t layer) {
        return dynamic_cast<qenDELayerTreeItem*>(Tree()->FindByData(layer));
    }
    // Zones and points of a row's parts as the tree control hands them over.
    static constexpr TreeRect kLeft{0, 0, 44, 21}, kRight{100, 0, 184, 21}, kName{50, 0, 130, 21};
    static constexpr TreePoint kPencil{10, 10}, kEye{30, 10}, kLock{110, 10}, kColour{132, 10}, kLabel{60, 10};

    static uint32_t Press(qenDELayerTreeItem* row, uint32_t zone, TreePoint at, const TreeRect& rect) {
        uint32_t state = zone;
        row->OnLeftButtonDown(&state, at, 0, 0, rect);
        return state;
    }
    // The state bits of an entry of the open pop-up (1-based position).
    static UINT MenuState(int position) {
        return GetMenuState(TrackedPopupMenu(), static_cast<UINT>(position - 1), MF_BYPOSITION);
    }
    // Opens a menu through `open` and chooses the entry (0 dismisses the menu); `inspect` runs
    // while the menu shows.
    void WithMenu(int entry, const std::function<void()>& open, const std::function<void()>& inspect = {}) {
        driver().OnIdle([inspect] {
            ASSERT_NE(TrackedPopupMenu(), nullptr);
            if (inspect)
                inspect();
        });
        if (entry)
            driver().Menu(Entry(entry));
        else
            driver().Key(VK_ESCAPE);
        ASSERT_TRUE(session.Run(open));
        EXPECT_EQ(TrackedPopupMenu(), nullptr);
    }
    void RightPress(uint16_t layer, uint32_t zone, TreePoint at, const TreeRect& rect, int entry,
                    const std::function<void()>& inspect = {}, uint32_t* stateOut = nullptr) {
        WithMenu(entry, [&] {
            uint32_t state = zone;
            Row(layer)->OnRightButtonDown(&state, at, 0, 0, rect);
            if (stateOut)
                *stateOut = state;
        }, inspect);
    }
    void ContextMenu(uint16_t layer, int entry, const std::function<void()>& inspect = {},
                     uint32_t* stateOut = nullptr) {
        Tree()->SelectByData(layer);
        WithMenu(entry, [&] {
            uint32_t state = kTreeZoneText;
            qenDELayerTreeItem* row = Row(layer);
            ASSERT_EQ(row->OnRightButtonDown(&state, kLabel, 0, 0, kName), 1);
            ASSERT_EQ(row->CanOpenContextAt(kLabel, kName), 1);
            row->OnContextMenu(&state, kLabel.x, kLabel.y);
            if (stateOut)
                *stateOut = state;
        }, inspect);
    }
    std::vector<int32_t> SiblingOrder(uint16_t under) const {
        std::vector<int32_t> out;
        for (uint16_t n = layers->GetFirstLayer(0xFF, 0, under); n != LAYER_NONE; n = layers->GetNextLayer(n, 0xFF, 0, under))
            out.push_back(n);
        return out;
    }

    LayerClass* layers = nullptr;
    uint16_t parent = 0, sub = 0;
    EntData* point = nullptr;  // a line on the current layer
    bool ownColours = false;
};

TEST_F(LayerRowCommandsTest, TheColourBoxStepsThroughTheNamedColoursAndNotUnderAColouredParent) {
    RecordingDocEvents events;
    std::vector<int> indices;
    for (int press = 0; press < 10; ++press) {
        if (press == 9)
            SetDocumentModified(false);
        const uint32_t state = Press(Row(parent), kTreeZoneTrailing, kColour, kRight);
        EXPECT_TRUE(state & kTreeActRepaintAll) << "Parts has a sub-layer";
        indices.push_back(layers->UsesLayerPen(parent) ? DELayerRow_ColourIndex(parent) : -1);
    }
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, -1}));
    ASSERT_EQ(events.layers.size(), 10u);
    EXPECT_EQ(events.layers.front(), kDocChangeLayerColour);
    EXPECT_EQ(events.layers.back(), kLayerColourRemoved);
    EXPECT_FALSE(IsDocumentModified()) << "removing a colour leaves the document unmodified";

    // Under a coloured parent the box does nothing, whether or not the layer has its own colour.
    Press(Row(parent), kTreeZoneTrailing, kColour, kRight);
    Row(parent)->SetExpanded(1, 0, nullptr);
    events.layers.clear();
    EXPECT_EQ(Press(Row(sub), kTreeZoneTrailing, kColour, kRight) & (kTreeActRepaintAll | kTreeActRepaintRow), 0u);
    EXPECT_FALSE(layers->TestItemFlag(sub, LAYER_COLOR));
    EXPECT_TRUE(events.layers.empty());
}

TEST_F(LayerRowCommandsTest, ThePencilBoxAndTheNameMakeCurrentAndTheLockSurvivesADoubleClick) {
    RecordingDocEvents events;
    Press(Row(parent), kTreeZoneLeading, kPencil, kLeft);
    EXPECT_EQ(layers->GetCurrentLayer(), parent);
    EXPECT_TRUE(Row(parent)->TestFlags(kTreeFlagBold, 0)) << "the current row's name is bold";
    EXPECT_EQ(events.layers, (std::vector<int16_t>{kDocChangeLayerVisibility}));

    // A double click on the lock box reaches the row as a press and then the double click.
    events.layers.clear();
    uint32_t state = Press(Row(sub), kTreeZoneTrailing, kLock, kRight);
    EXPECT_EQ(Row(sub)->OnDoubleClick(&state, kLock, kRight), 1);
    EXPECT_FALSE(layers->TestItemFlag(sub, LAYER_LOCKED));
    EXPECT_EQ(events.layers, (std::vector<int16_t>{kDocChangeLayerLocked, kDocChangeLayerUnlocked}));

    // A double click on the current layer's name changes nothing.
    events.layers.clear();
    state = kTreeZoneText;
    EXPECT_EQ(Row(parent)->OnDoubleClick(&state, kLabel, kName), 1);
    EXPECT_EQ(layers->GetCurrentLayer(), parent);
    EXPECT_TRUE(events.layers.empty());
    // Nor does the press of a layer that is gone.
    qenDELayerTreeItem stale(999);
    EXPECT_EQ(Press(&stale, kTreeZoneLeading, kPencil, kLeft) & kTreeActRepaintAll, 0u);
}

TEST_F(LayerRowCommandsTest, ADoubleClickOnTheCurrentSheetLayerOnlyBringsUpTheSheetView) {
    // A layer of the drawing sheet (its sheet mark set), current, while another standard view
    // than the sheet's (subtype 3) is the main one.
    const uint16_t sheet = static_cast<uint16_t>(layers->AddItem(LAYER_KIND_DRAWING, "Sheet", 0, 0, false, nullptr, 1));
    layers->SetCurrentLayer(sheet);
    DELayerMgr_Refresh(1);
    View_CreateStandardViews(0);
    ASSERT_EQ(ActivateSavedView(1, 1, nullptr), 1);
    ASSERT_NE(gMainView, nullptr);
    ASSERT_NE(gMainView->Header.subtype, 3);
    RecordingDocEvents events;
    uint32_t state = kTreeZoneText;
    EXPECT_EQ(Row(sheet)->OnDoubleClick(&state, kLabel, kName), 1);
    EXPECT_EQ(layers->GetCurrentLayer(), sheet);
    EXPECT_TRUE(events.layers.empty()) << "nothing changed on the layers";
    EXPECT_EQ(gMainView->Header.subtype, 3) << "the sheet view";
}

TEST_F(LayerRowCommandsTest, TheEyeMenuGreysTheCurrentLayerAndHideAllKeepsItShown) {
    const uint16_t current = layers->GetCurrentLayer();
    RightPress(current, kTreeZoneLeading, kEye, kLeft, 0, [] {
        EXPECT_TRUE(MenuState(1) & MF_CHECKED);
        EXPECT_TRUE(MenuState(1) & MF_GRAYED);
        EXPECT_TRUE(MenuState(2) & MF_GRAYED);
        EXPECT_TRUE(MenuState(5) & MF_GRAYED) << "no sub-layers";
    });
    // Hide (entry 2) on Parts, then hide all (entry 10): the current layer stays shown.
    RightPress(parent, kTreeZoneLeading, kEye, kLeft, 2, [] { EXPECT_FALSE(MenuState(5) & MF_GRAYED); });
    EXPECT_FALSE(layers->TestItemFlag(parent, LAYER_SHOWN));
    RightPress(parent, kTreeZoneLeading, kEye, kLeft, 10, [] { EXPECT_TRUE(MenuState(2) & MF_CHECKED); });
    EXPECT_TRUE(layers->IsVisible(current));
    EXPECT_FALSE(layers->TestItemFlag(sub, LAYER_SHOWN));
    // Show below (entry 5) shows the sub-layer and Parts itself; show all (9) every kind.
    RightPress(parent, kTreeZoneLeading, kEye, kLeft, 5);
    EXPECT_TRUE(layers->TestItemFlag(parent, LAYER_SHOWN));
    EXPECT_TRUE(layers->TestItemFlag(sub, LAYER_SHOWN));
    const int32_t group = layers->AddItem(LAYER_KIND_GROUP, "Group", 0);
    layers->SetVisible(static_cast<uint16_t>(group), false);
    DELayerMgr_Refresh(1);
    RightPress(parent, kTreeZoneLeading, kEye, kLeft, 9);
    EXPECT_TRUE(layers->TestItemFlag(static_cast<uint16_t>(group), LAYER_SHOWN)) << "every kind";
    // Only this layer (entry 3) makes Parts current and hides the rest; the sub-layer follows
    // with entry 7.
    RightPress(parent, kTreeZoneLeading, kEye, kLeft, 3);
    EXPECT_EQ(layers->GetCurrentLayer(), parent);
    EXPECT_FALSE(layers->TestItemFlag(current, LAYER_SHOWN));
    EXPECT_FALSE(layers->TestItemFlag(sub, LAYER_SHOWN));
    RightPress(parent, kTreeZoneLeading, kEye, kLeft, 7);
    EXPECT_TRUE(layers->TestItemFlag(sub, LAYER_SHOWN));
}

TEST_F(LayerRowCommandsTest, TheLockMenuAndTheRowMenusAllEntriesActOnLayersOnly) {
    RecordingDocEvents events;
    layers->SetLocked(parent, true);
    RightPress(sub, kTreeZoneTrailing, kLock, kRight, 0, [] {
        EXPECT_TRUE(MenuState(1) & MF_CHECKED) << "a lock inherited from the parent counts";
    });
    RightPress(sub, kTreeZoneTrailing, kLock, kRight, 1);
    EXPECT_TRUE(layers->TestItemFlag(sub, LAYER_LOCKED));
    RightPress(sub, kTreeZoneTrailing, kLock, kRight, 1);
    EXPECT_EQ(events.layers, (std::vector<int16_t>{kDocChangeLayerLocked})) << "locking a locked layer tells nothing";

    const int32_t group = layers->AddItem(LAYER_KIND_GROUP, "Group", 0);
    DELayerMgr_Refresh(1);
    ContextMenu(parent, 13);  // lock all
    EXPECT_TRUE(layers->TestItemFlag(layers->GetCurrentLayer(), LAYER_LOCKED));
    EXPECT_FALSE(layers->TestItemFlag(static_cast<uint16_t>(group), LAYER_LOCKED)) << "layers only";
    RightPress(parent, kTreeZoneTrailing, kLock, kRight, 5);  // unlock all
    EXPECT_FALSE(layers->TestItemFlag(parent, LAYER_LOCKED));
    EXPECT_FALSE(layers->TestItemFlag(sub, LAYER_LOCKED));

    // The row menu's hide all (11) and show all (10) act on layers only, and the current layer
    // stays shown.
    ContextMenu(parent, 11);
    EXPECT_FALSE(layers->TestItemFlag(parent, LAYER_SHOWN));
    EXPECT_TRUE(layers->TestItemFlag(static_cast<uint16_t>(group), LAYER_SHOWN)) << "layers only";
    EXPECT_TRUE(layers->IsVisible(layers->GetCurrentLayer()));
    layers->SetVisible(static_cast<uint16_t>(group), false);
    ContextMenu(parent, 10);
    EXPECT_TRUE(layers->TestItemFlag(parent, LAYER_SHOWN));
    EXPECT_FALSE(layers->TestItemFlag(static_cast<uint16_t>(group), LAYER_SHOWN)) << "layers only";
}

TEST_F(LayerRowCommandsTest, TheColourMenuSetsNamedOrChosenColoursAndClearsThem) {
    ASSERT_NE(gNamedColorTable, nullptr);
    RecordingDocEvents events;
    RightPress(parent, kTreeZoneTrailing, kColour, kRight, 1);  // named colour 0
    EXPECT_TRUE(layers->TestItemFlag(parent, LAYER_COLOR));
    EXPECT_EQ(DELayerRow_ColourIndex(parent), 0);
    // The system colour dialog cancelled, and the menu dismissed, change nothing.
    plat::ScriptedDialogs::Instance().ScriptCancel(plat::DialogKind::ChooseColor);
    RightPress(parent, kTreeZoneTrailing, kColour, kRight, 12);
    RightPress(parent, kTreeZoneTrailing, kColour, kRight, 0);
    EXPECT_EQ(DELayerRow_ColourIndex(parent), 0);
    EXPECT_EQ(events.layers, (std::vector<int16_t>{kDocChangeLayerColour}));
    // A chosen colour.
    plat::DialogAnswer chosen;
    chosen.kind = plat::DialogKind::ChooseColor;
    chosen.color = RGB(10, 20, 30);
    plat::ScriptedDialogs::Instance().Script(chosen);
    RightPress(parent, kTreeZoneTrailing, kColour, kRight, 12);
    RGB8 effective, own;
    layers->GetLayerRGB(parent, &effective, &own);
    EXPECT_EQ(own.red, 10);
    EXPECT_EQ(own.blue, 30);
    EXPECT_EQ(DELayerRow_ColourIndex(parent), 255);
    // Clear (14) tells only when there was a colour; clear all (15) clears every item.
    RightPress(sub, kTreeZoneTrailing, kColour, kRight, 2);
    events.layers.clear();
    RightPress(parent, kTreeZoneTrailing, kColour, kRight, 14);
    RightPress(parent, kTreeZoneTrailing, kColour, kRight, 14);
    EXPECT_EQ(events.layers, (std::vector<int16_t>{kLayerColourRemoved}));
    RightPress(parent, kTreeZoneTrailing, kColour, kRight, 15);
    EXPECT_FALSE(layers->TestItemFlag(sub, LAYER_COLOR));
}

TEST_F(LayerRowCommandsTest, TheRowMenuMovesAddsRenamesAndDeletesLayers) {
    const uint16_t current = layers->GetCurrentLayer();
    const std::vector<int32_t> before = SiblingOrder(0);
    ASSERT_GE(before.size(), 4u);
    ContextMenu(static_cast<uint16_t>(before.front()), 0, [] {
        EXPECT_TRUE(MenuState(1) & MF_GRAYED) << "the first sibling cannot go up";
        EXPECT_FALSE(MenuState(2) & MF_GRAYED);
    });
    ContextMenu(parent, 0, [] { EXPECT_TRUE(MenuState(2) & MF_GRAYED) << "the last one cannot go down"; });
    // Up moves the layer tree itself: the order survives a rebuild.
    ContextMenu(parent, 1);
    std::vector<int32_t> moved = before;
    std::swap(moved[moved.size() - 1], moved[moved.size() - 2]);
    EXPECT_EQ(SiblingOrder(0), moved);
    DELayerMgr_Refresh(1);
    EXPECT_EQ(Tree()->GetTreeData()->GetItemAt(static_cast<int32_t>(moved.size()) - 2)->GetData(), parent);

    // New sub-layer (5) under Parts; new layer (4) at the top.
    ContextMenu(parent, 5);
    EXPECT_EQ(SiblingOrder(parent).size(), 2u);
    ContextMenu(parent, 4);
    EXPECT_EQ(SiblingOrder(0).size(), before.size() + 1);

    // Delete is greyed on the current layer and on a locked one; on Parts it deletes the layer
    // and leaves the row to the tree control, selecting the next sibling's row first.
    ContextMenu(current, 0, [] { EXPECT_TRUE(MenuState(6) & MF_GRAYED); });
    const std::vector<int32_t> top = SiblingOrder(0);
    const auto at = std::find(top.begin(), top.end(), parent);
    ASSERT_TRUE(at != top.end() && at + 1 != top.end());
    const uint16_t next = static_cast<uint16_t>(*(at + 1));
    uint32_t state = 0;
    ContextMenu(parent, 6, {}, &state);
    EXPECT_FALSE(layers->FindItem(parent));
    EXPECT_FALSE(layers->FindItem(sub));
    EXPECT_TRUE(state & kTreeActDeleteItem);
    ASSERT_NE(Tree()->GetSelectedItem(), nullptr);
    EXPECT_EQ(Tree()->GetSelectedItem()->GetData(), next);

    // Rename (8) opens the name's editor on the selected row.
    ContextMenu(next, 8);
    EXPECT_TRUE(Tree()->IsEditing());
}

TEST_F(LayerRowCommandsTest, TheRowMenuMovesTheSelectionInOneStepAndMarksTheOwnPen) {
    // Without a selection the move entry is absent; the own-pen entries are absent on the
    // default layers 1 and 2.
    for (uint16_t layer : {uint16_t(1), uint16_t(2)})
        ContextMenu(layer, 0, [] { EXPECT_EQ(GetMenuItemCount(TrackedPopupMenu()), 14); });
    ContextMenu(parent, 0, [] { EXPECT_EQ(GetMenuItemCount(TrackedPopupMenu()), 16); });

    gSelect->SelectEntity(point, 1);
    const int32_t steps = DocUndo()->CountUndo();
    ContextMenu(parent, 16, [] {
        char text[300] = {};
        GetMenuStringA(TrackedPopupMenu(), 15, text, sizeof text, MF_BYPOSITION);
        EXPECT_NE(std::string(text).find("'Parts'"), std::string::npos) << text;
    });
    EXPECT_EQ(point->Header.layer, parent);
    EXPECT_EQ(DocUndo()->CountUndo(), steps + 1) << "one undo step";
    gSelect->DeselectAll(0);

    // The own pen: checked afterwards, the row italic, the style named in the last entry.
    ContextMenu(parent, 16);
    EXPECT_TRUE(DELayerRow_HasOwnPen(parent));
    EXPECT_TRUE(Row(parent)->TestFlags(kTreeFlagItalic, 0));
    ContextMenu(parent, 0, [] {
        EXPECT_TRUE(MenuState(16) & MF_CHECKED);
        char text[300] = {};
        GetMenuStringA(TrackedPopupMenu(), 16, text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(text[0], '(');
    });
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// Dark pixels of a row's name zone in the tree's picture.
int DarkInName(const plat::Image& shot, qenTreeControl* tree, qenTreeItem* row) {
    TreeRect r{};
    if (!tree->GetItemRect(row, &r))
        return -1;
    int dark = 0;
    for (int y = r.top; y < r.top + 21 && y < shot.Height(); ++y)
        for (int x = r.left + 44 + 21 * (row->GetDepth() + 1); x < r.left + 44 + 21 * (row->GetDepth() + 1) + 70 && x < shot.Width(); ++x)
            if ((shot.Pixel(x, y) & 0xFF) < 100)
                ++dark;
    return dark;
}

TEST_F(LayerRowCommandsTest, TheCurrentLayersNameIsPaintedBold) {
    // The same name on the current layer and on a sub-layer, painted side by side.
    const uint16_t current = layers->GetCurrentLayer();
    layers->SetLayerName(current, "Mmmm");
    layers->SetLayerName(sub, "Mmmm");
    DELayerMgr_Refresh(1);
    Row(parent)->SetExpanded(1, 0, nullptr);
    Tree()->SelectByData(parent);
    Tree()->Repaint(true);
    const plat::Image shot = ui::Snapshot(Tree()->GetSysObj());
    const int bold = DarkInName(shot, Tree(), Row(current)), plain = DarkInName(shot, Tree(), Row(sub));
    EXPECT_GT(plain, 10);
    EXPECT_GT(bold, plain + plain / 5) << "bold " << bold << " plain " << plain;
}

}  // namespace
}  // namespace zdtest
