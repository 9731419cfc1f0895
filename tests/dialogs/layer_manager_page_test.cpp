// The Design Explorer's layer page: its layout and listing settings, the rows built from the
// layer tree (their pictures, counts and styles), rebuilds while hidden, the Layer Manager
// toggle, the delete button's rule and the rows' eye, lock, double click and rename.
#include <string>
#include <vector>

#include "dialogs/explorer/design_explorer.h"
#include "dialogs/explorer/explorer_refresh.h"
#include "dialogs/explorer/layer_manager_page.h"
#include "dialogs/explorer/layer_rows.h"
#include "display/view_tools_fixture.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "toolkit/button_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"
#include "toolkit/tree_control.h"

namespace zdtest {
namespace {

class LayerManagerPageTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gSelect)
            Select_Create();
        gAppContext->activeWindow = window;
        layers = DocLayers();
        ASSERT_NE(layers, nullptr);
        // Three layers of the defaults and one more with a sub-layer holding an object.
        parent = static_cast<uint16_t>(layers->AddLayer("Parts", 0));
        sub = static_cast<uint16_t>(layers->AddLayer("Screws", parent));
        auto* e = new EntData();
        e->SetType(QEN_POINT);
        e->Header.layer = static_cast<int16_t>(sub);
        DocEntities()->Add(e);
    }
    void TearDown() override {
        DesignExplorer_Command(0, 0);
        ViewToolsTest::TearDown();
    }
    static qenDELayerMgrCtlPgC* Page() { return DELayerMgr_Page(); }
    static qenTreeControl* Tree() { return Page() ? Page()->GetTreeControl() : nullptr; }
    static qenDELayerTreeItem* Row(uint16_t layer) { return dynamic_cast<qenDELayerTreeItem*>(Tree()->FindByData(layer)); }
    static void ShowLayerPage() {
        ASSERT_EQ(DesignExplorer_Command(1, kDELayerManagerPage), 1);
        ASSERT_NE(Tree(), nullptr);
    }
    static int32_t CurrentTab() { return DesignExplorer_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(); }
    std::vector<int32_t> TopLayers() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < Tree()->GetTreeData()->GetCount(); ++i)
            out.push_back(Tree()->GetTreeData()->GetItemAt(i)->GetData());
        return out;
    }
    LayerClass* layers = nullptr;
    uint16_t parent = 0, sub = 0;
};

TEST_F(LayerManagerPageTest, ThePageLaysOutItsTreeAndButtonsAndListsLayersAndGroups) {
    DesignExplorer_Command(-6, 0);
    ASSERT_NE(Page(), nullptr);
    qenDELayerMgrCtlPgC page(DesignExplorer_Palette(), Rect16{0, 0, 200, 300}, 0);
    EXPECT_EQ(page.GetKindMask(), 6u);
    EXPECT_EQ(page.GetRootLayer(), 0);
    ASSERT_NE(page.GetTreeControl(), nullptr);
    EXPECT_EQ(page.GetTreeControl()->GetLeadingWidth(), 44);
    EXPECT_EQ(page.GetTreeControl()->GetTrailingWidth(), 84);
    // Screen rectangles, compared from the tree's top-left corner (the page's origin); the tree
    // control's window ends one pixel past its inclusive rectangle (273 -> 274).
    Rect16 origin{};
    ASSERT_TRUE(page.GetTreeControl()->GetRect(&origin, 0));
    struct Case {
        qenUserObj* control;
        Rect16 expected;
    };
    for (const Case& c : {Case{page.GetTreeControl(), Rect16{0, 0, 201, 274}},
                          Case{page.Button(qenDELayerMgrCtlPgC::kDeleteId), Rect16{178, 278, 200, 300}},
                          Case{page.Button(qenDELayerMgrCtlPgC::kNewSubLayerId), Rect16{145, 278, 167, 300}},
                          Case{page.Button(qenDELayerMgrCtlPgC::kNewLayerId), Rect16{117, 278, 139, 300}}}) {
        ASSERT_NE(c.control, nullptr);
        Rect16 r{};
        ASSERT_TRUE(c.control->GetRect(&r, 0));
        EXPECT_EQ(r.left - origin.left, c.expected.left);
        EXPECT_EQ(r.top - origin.top, c.expected.top);
        EXPECT_EQ(r.right - origin.left, c.expected.right);
        EXPECT_EQ(r.bottom - origin.top, c.expected.bottom);
    }
    EXPECT_NE(DELayerMgr_Page(), &page) << "the palette's page stays the registered one";
}

TEST_F(LayerManagerPageTest, RowsShowTheLayerTreeWithPencilEyeLockAndCounts) {
    const uint16_t current = layers->GetCurrentLayer();
    ShowLayerPage();
    // The root's layers in their order; the sub-layer is a child row.
    const std::vector<int32_t> top = TopLayers();
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top.back(), parent);
    ASSERT_NE(Row(sub), nullptr);
    EXPECT_EQ(Row(sub)->GetParentItem(), Row(parent));
    EXPECT_STREQ(Row(sub)->GetTextOverride(), "Screws");

    // The current layer's pencil and bold name; others have neither.
    EXPECT_EQ(Row(current)->CurrentMarkBitmap(), 155);
    EXPECT_TRUE(Row(current)->GetFlags() & kTreeFlagBold);
    EXPECT_EQ(Row(parent)->CurrentMarkBitmap(), 0);
    EXPECT_FALSE(Row(parent)->GetFlags() & kTreeFlagBold);

    // Collapsed, the parent counts its sub-layer's object with a plus; expanded only its own.
    EXPECT_EQ(Row(parent)->CountText(), "1+");
    EXPECT_EQ(Row(sub)->CountText(), "1");
    Row(parent)->SetExpanded(1, 0, nullptr);
    EXPECT_EQ(Row(parent)->CountText(), "0");

    // A hidden parent fades its sub-layer's eye; the lock of a parent fades the padlock.
    EXPECT_EQ(Row(sub)->VisibleBitmap(), 156);
    layers->SetVisible(parent, false);
    EXPECT_EQ(Row(parent)->VisibleBitmap(), 0);
    EXPECT_EQ(Row(sub)->VisibleBitmap(), 1542);
    layers->SetLocked(parent, true);
    EXPECT_EQ(Row(parent)->LockBitmap(), 154);
    EXPECT_EQ(Row(sub)->LockBitmap(), 1541);

    // Made current inside a collapsed parent: the parent shows the faded pencil.
    layers->SetCurrentLayer(sub);
    Row(parent)->SetExpanded(0, 0, nullptr);
    EXPECT_EQ(Row(parent)->CurrentMarkBitmap(), 1543);
    Row(parent)->SetExpanded(1, 0, nullptr);
    EXPECT_EQ(Row(parent)->CurrentMarkBitmap(), 0);
    EXPECT_EQ(Row(sub)->CurrentMarkBitmap(), 155);

    // The boxes: the current and eye boxes left, lock, colour and count right.
    Row(sub)->LayoutRow(Rect16{0, 0, 43, 20});
    EXPECT_EQ(Row(sub)->HitTest(kLayerZoneLeft, 5, 5), kLayerRowCurrentBox);
    EXPECT_EQ(Row(sub)->HitTest(kLayerZoneLeft, 30, 5), kLayerRowEyeBox);
    EXPECT_EQ(Row(sub)->HitTest(kLayerZoneLeft, 22, 5), kLayerRowNone);
    Row(sub)->LayoutRow(Rect16{100, 0, 183, 20});
    EXPECT_EQ(Row(sub)->HitTest(kLayerZoneRight, 110, 5), kLayerRowLockBox);
    EXPECT_EQ(Row(sub)->HitTest(kLayerZoneRight, 130, 5), kLayerRowColourBox);
    EXPECT_EQ(Row(sub)->HitTest(kLayerZoneRight, 160, 5), kLayerRowCount);
    EXPECT_EQ(Row(sub)->HitTest(kLayerZoneName, 160, 5), kLayerRowName);
}

TEST_F(LayerManagerPageTest, ChangesWhileHiddenWaitAndTheCollapsedStateSurvives) {
    ShowLayerPage();
    Row(parent)->SetExpanded(1, 0, nullptr);
    Tree()->SelectByData(sub);
    DesignExplorer_Command(-1, 0);
    const int32_t built = Page()->RebuildCount();
    DELayerMgr_Refresh(0);
    DELayerMgr_Refresh(0);
    EXPECT_EQ(Page()->RebuildCount(), built) << "hidden";
    EXPECT_GT(Page()->PendingRebuilds(), 0);
    DesignExplorer_Command(1, kDELayerManagerPage);
    EXPECT_EQ(Page()->PendingRebuilds(), 0);
    EXPECT_TRUE(Row(parent)->IsExpanded());
    ASSERT_NE(Tree()->GetSelectedItem(), nullptr);
    EXPECT_EQ(Tree()->GetSelectedItem()->GetData(), sub);
    // Collapsed, then rebuilt: still collapsed.
    Row(parent)->SetExpanded(0, 0, nullptr);
    DELayerMgr_Refresh(0);
    EXPECT_FALSE(Row(parent)->IsExpanded());
    // On the feature tree tab a layer change only waits.
    DesignExplorer_Palette()->SelectTab(kDEFeatureTreePage);
    const int32_t before = Page()->RebuildCount();
    DELayerMgr_Refresh(0);
    EXPECT_EQ(Page()->RebuildCount(), before);
    // The kind mask 0 empties the tree; the old mask brings the rows back.
    DesignExplorer_Palette()->SelectTab(kDELayerManagerPage);
    const uint32_t old = DELayerMgr_SetKindMask(0, 1);
    EXPECT_EQ(old, 6u);
    EXPECT_EQ(Tree()->GetTreeData()->GetCount(), 0);
    DELayerMgr_SetKindMask(old, 1);
    EXPECT_EQ(Tree()->GetTreeData()->GetCount(), 4);
    // The symbol editor's calls: the same through DELayerMgr_SelectLayer, and without a page
    // the answer is the mask a new page lists with, so restoring it changes nothing.
    EXPECT_EQ(DELayerMgr_SelectLayer(0, 1), 6u);
    EXPECT_EQ(Tree()->GetTreeData()->GetCount(), 0);
    EXPECT_EQ(DELayerMgr_SelectLayer(6, 1), 0u);
    EXPECT_EQ(Tree()->GetTreeData()->GetCount(), 4);
    DesignExplorer_Command(0, 0);
    ASSERT_EQ(DELayerMgr_Page(), nullptr);
    EXPECT_EQ(DELayerMgr_SelectLayer(0, 1), 6u);
}

TEST_F(LayerManagerPageTest, TheLayerManagerItemShowsTheLayerPageOrHidesIt) {
    // Hidden: shown on the layer page; again: hidden.
    EXPECT_EQ(DesignExplorer_ToggleLayerPage(), 1);
    EXPECT_EQ(CurrentTab(), kDELayerManagerPage);
    EXPECT_EQ(DesignExplorer_ToggleLayerPage(), -1);
    // Shown on the feature tree: turns to the layer page, stays shown.
    DesignExplorer_Command(1, kDEFeatureTreePage);
    EXPECT_EQ(CurrentTab(), kDEFeatureTreePage);
    EXPECT_EQ(DesignExplorer_ToggleLayerPage(), 1);
    EXPECT_EQ(CurrentTab(), kDELayerManagerPage);
}

TEST_F(LayerManagerPageTest, DeleteIsRefusedForCurrentLockedAndDimensionLayers) {
    const uint16_t current = layers->GetCurrentLayer();
    const uint16_t locked = static_cast<uint16_t>(layers->AddLayer("Locked", 0));
    const uint16_t inLocked = static_cast<uint16_t>(layers->AddLayer("Inside", locked));
    layers->SetLocked(locked, true);
    const uint16_t free = static_cast<uint16_t>(layers->AddLayer("Free", 0));
    struct Case {
        uint16_t layer;
        bool deletable;
        const char* what;
    };
    for (const Case& c : {Case{current, false, "current"}, Case{locked, false, "locked"},
                          Case{inLocked, false, "inside a locked layer"},
                          Case{layers->GetDimLayerId(), false, "dimension layer"}, Case{free, true, "free"}})
        EXPECT_EQ(DELayerMgr_CanDelete(c.layer), c.deletable) << c.what;
    ShowLayerPage();
    qenBitmapBtnControl* button = Page()->Button(qenDELayerMgrCtlPgC::kDeleteId);
    // The current layer selected: the button is greyed and a press deletes nothing.
    Tree()->SelectByData(current);
    DELayerMgr_UpdateDeleteButton(Tree()->GetSelectedItem());
    EXPECT_FALSE(w32::IsWindowEnabled(button->GetSysObj()));
    qenEventPushBtn push(kEvPushed);
    Page()->HandleItem(qenDELayerMgrCtlPgC::kDeleteId, &push);
    EXPECT_TRUE(layers->FindItem(current));
    // A free layer is deleted and the previous sibling's row selected.
    Tree()->SelectByData(free);
    DELayerMgr_UpdateDeleteButton(Tree()->GetSelectedItem());
    EXPECT_TRUE(w32::IsWindowEnabled(button->GetSysObj()));
    qenEventPushBtn again(kEvPushed);
    Page()->HandleItem(qenDELayerMgrCtlPgC::kDeleteId, &again);
    EXPECT_FALSE(layers->FindItem(free));
    EXPECT_EQ(Tree()->FindByData(free), nullptr);
    ASSERT_NE(Tree()->GetSelectedItem(), nullptr);
    EXPECT_EQ(Tree()->GetSelectedItem()->GetData(), locked);
}

TEST_F(LayerManagerPageTest, NewLayerAndSubLayerButtons) {
    ShowLayerPage();
    const int32_t before = layers->CountLayers(6, 1, -1);
    // No row selected: the sub-layer button acts as the new-layer button.
    Tree()->Select(nullptr, true);
    qenEventPushBtn push(kEvPushed);
    Page()->HandleItem(qenDELayerMgrCtlPgC::kNewSubLayerId, &push);
    EXPECT_EQ(layers->CountLayers(6, 1, -1), before + 1);
    ASSERT_NE(Tree()->GetSelectedItem(), nullptr);
    const uint16_t made = static_cast<uint16_t>(Tree()->GetSelectedItem()->GetData());
    EXPECT_EQ(layers->GetParentLayer(made), 0);
    // A sub-item of a group is a group.
    const uint16_t group = static_cast<uint16_t>(layers->AddItem(LAYER_KIND_GROUP, "Group", 0));
    DELayerMgr_Refresh(1);
    uint16_t inGroup = 0;
    ASSERT_TRUE(DELayerMgr_NewLayer(Tree(), 0, Row(group), 1, &inGroup));
    EXPECT_EQ(layers->GetItemKind(inGroup), LAYER_KIND_GROUP);
    EXPECT_EQ(layers->GetParentLayer(inGroup), group);
    EXPECT_TRUE(Row(group)->IsExpanded());
}

TEST_F(LayerManagerPageTest, TheEyeLockDoubleClickAndRenameActOnTheLayer) {
    const uint16_t current = layers->GetCurrentLayer();
    ShowLayerPage();
    qenDELayerTreeItem* row = Row(parent);
    const TreeRect left{0, 0, 44, 21}, right{100, 0, 184, 21}, name{50, 0, 130, 21};
    const TreePoint eye{30, 10}, label{60, 10};
    uint32_t state = kTreeZoneLeading;
    row->OnLeftButtonDown(&state, eye, 0, 0, left);
    EXPECT_FALSE(layers->TestItemFlag(parent, LAYER_SHOWN));
    state = kTreeZoneLeading;
    row->OnLeftButtonDown(&state, eye, 0, 0, left);
    EXPECT_TRUE(layers->TestItemFlag(parent, LAYER_SHOWN));
    // The current layer's eye does nothing.
    state = kTreeZoneLeading;
    Row(current)->OnLeftButtonDown(&state, eye, 0, 0, left);
    EXPECT_TRUE(layers->IsVisible(current));
    state = kTreeZoneTrailing;
    Row(parent)->OnLeftButtonDown(&state, TreePoint{110, 10}, 0, 0, right);
    EXPECT_TRUE(layers->TestItemFlag(parent, LAYER_LOCKED));
    // A double click on the name makes the layer current.
    state = kTreeZoneText;
    Row(parent)->OnDoubleClick(&state, label, name);
    EXPECT_EQ(layers->GetCurrentLayer(), parent);

    // Rename: a sibling's name is refused, another letter case and the own name are accepted.
    layers->SetLocked(parent, false);
    const uint16_t other = static_cast<uint16_t>(layers->AddLayer("Bolts", parent));
    DELayerMgr_Refresh(1);
    auto& dialogs = plat::ScriptedDialogs::Instance();
    dialogs.ScriptMessageBox(plat::kIdOk);
    const size_t asked = dialogs.Questions().size();
    EXPECT_EQ(Row(other)->ApplyEditText("Screws"), 0);
    ASSERT_EQ(dialogs.Questions().size(), asked + 1) << "the refusal is told";
    EXPECT_EQ(dialogs.Questions().back().title, "Rename Layer");
    EXPECT_EQ(layers->DisplayName(other), "Bolts");
    EXPECT_EQ(Row(other)->ApplyEditText("Bolts"), 1);
    EXPECT_EQ(Row(other)->ApplyEditText("SCREWS"), 1);
    EXPECT_EQ(layers->DisplayName(other), "SCREWS");
}

}  // namespace
}  // namespace zdtest
