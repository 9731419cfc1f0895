// Tests of the interface's side of the document and open events: the Edit menu's Undo, Redo
// and Resolve Links items and the File menu follow what the document says, set from what they
// ask of it; the display modes decide whether a read facets solids.
#include "app/ui_document_events.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/menu_bars.h"
#include "app/ui_open_events.h"
#include "base/app_folders.h"
#include "common/test_support.h"
#include "display/render_options.h"
#include "document/document.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "menus/menu_bar.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

constexpr int16_t kEditMenu = 130;

class UiDocumentEventsTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        DocEvents_Install(&UiDocEvents());
        Menu_CreateMenuBars();
    }
    void TearDown() override {
        Menu_DeleteMenuBars();
        EntityTest::TearDown();
    }
    PlainEntity* Add() {
        auto* e = new PlainEntity();
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 1)};
        e->AssignPts(pts, 2);
        DocEntities()->Add(e);
        return e;
    }
    static std::string Text(int16_t item) { return qenMenuBar::ItemText(kEditMenu, item); }
};

TEST_F(UiDocumentEventsTest, UndoAndRedoTextsFollowTheHistory) {
    PlainEntity* e = Add();
    DocUndo()->InitList("Kind3771 move", 1);
    EXPECT_EQ(Text(1), "Kind3771 move\tCtrl+Z");  // shown while the command is open
    EXPECT_EQ(Text(2), "Kind3984\tCtrl+Y");
    DocUndo()->SavePts(e);
    e->SetPts(0, Pt3D(5, 0, 0));
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    EXPECT_EQ(Text(1), "Kind1618\tCtrl+Z");
    EXPECT_EQ(Text(2), "Kind3985 move\tCtrl+Y");
    Undo_DoRedo(0);
    EXPECT_EQ(Text(1), "Kind3771 move\tCtrl+Z");
    EXPECT_EQ(Text(2), "Kind3984\tCtrl+Y");
    // An empty command is dropped and the menu shows the one before again.
    DocUndo()->InitList("Nothing", 1);
    EXPECT_EQ(Text(1), "Kind3771 Nothing\tCtrl+Z");
    DocUndo()->CloseList();
    EXPECT_EQ(Text(1), "Kind3771 move\tCtrl+Z");
    DocUndo()->ClearAll();
    EXPECT_EQ(Text(1), "Kind1618\tCtrl+Z");
    EXPECT_EQ(Text(1), DocUndo()->UndoMenuText());
    EXPECT_EQ(Text(2), DocUndo()->RedoMenuText());
}

TEST_F(UiDocumentEventsTest, ResolvePendingFollowsTheWaitingChanges) {
    PlainEntity* a = Add();
    PlainEntity* b = Add();
    LinkMgr::AddLink(a, b, 11, 0, 1);
    LinkMgr::PropagateChange(1, a);
    EXPECT_TRUE(LinkMgr::ResolvePending());
    LinkMgr::UpdateAll(0);
    EXPECT_FALSE(LinkMgr::ResolvePending());
}

TEST_F(UiDocumentEventsTest, TheFileMenuOffersItsItemOnceTheDocumentChanged) {
    SetDocumentModified(false);
    EXPECT_FALSE(qenMenuBar::IsItemEnabled(129, 7)) << "Revert is greyed when built";
    PlainEntity* e = Add();
    DocUndo()->InitList("Move", 1);
    DocUndo()->SavePts(e);
    DocUndo()->CloseList();
    EXPECT_TRUE(qenMenuBar::IsItemEnabled(129, 7));
}

TEST(UiOpenEvents, SolidsAreFacetedOnReadUnlessTheDisplayDrawsWireframes) {
    struct Case {
        std::optional<uint8_t> mode;  // none: no display settings
        bool facets;
    };
    // The display settings read and write their settings file in a private user folder.
    zdtest::TempDir root;
    FILE_SetUserRoot(root.path().string());
    for (const Case& c : {Case{std::nullopt, true}, Case{1, false}, Case{8, false}, Case{3, true},
                          Case{12, true}}) {
        RenderOptions options;
        if (c.mode)
            options.StaticMode = *c.mode;
        gRenderOptions = c.mode ? &options : nullptr;
        EXPECT_EQ(UiOpenEvts().ShowsFacets(), c.facets) << (c.mode ? int(*c.mode) : -1);
    }
    gRenderOptions = nullptr;
    FILE_SetUserRoot("");
}

}  // namespace
