// The tab set that switches control pages: tabs in order, the user's tab choice, one title
// twice, taking all tabs away, and the pages' place in the display area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/w32/controls.h"
#include "toolkit/tab_controls.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// The tests add pages to a tab control inside a dialog and compare three views of the result: the
// native tabs, the page manager's current page, and the controls as the dialog finds them.
// Selection comes either from calls by id or title or from mouse messages sent to the native tab
// control, which also reach TabDialog as a counted event. HookPage replaces a page's actions with
// log entries, so the order and the targets of page-wide calls can be read from one list.
struct HookPage : qenCtlPage {
    HookPage(qenDialog* d, int32_t id, const char* title, std::vector<std::string>* log)
        : qenCtlPage(d, id, title, 0), log_(log) {}
    void Restore() override { Note("restore"); }
    void Save() override { Note("save"); }
    void Revert() override { Note("revert"); }
    void Factory() override { Note("factory"); }
    void HandleItem(int32_t id, qenEvent*) override { Note("item " + std::to_string(id)); }
    // The page's own id ends each entry, so "save 1" is page 1 being saved and "item 77 2" is item
    // 77 arriving at page 2.
    void Note(const std::string& what) { log_->push_back(what + " " + std::to_string(GetId())); }
    std::vector<std::string>* log_;
};

struct TabDialog : qenDialog {
    TabDialog() : qenDialog(kIdDialog, "Tab pages", Rect16{0, 0, 360, 280}, 0, 0, nullptr) {}
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupTabSet && e->reason == kEvTabChanged)
            ++tabChanges;
        // Counting only watches: the event still goes on to the base class.
        qenDialog::HandleItem(id, e);
    }
    int tabChanges = 0;
};

class TabPagesTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        dlg = std::make_unique<TabDialog>();
        tabs = new qenTabPgMgrControl(dlg.get(), 60, 0, Rect16{10, 10, 340, 260});
        dlg->AddControl(tabs);
    }
    void TearDown() override {
        // The dialog and its controls go while the session of the base fixture is still up; tabs
        // is not valid afterwards.
        dlg.reset();
        ToolkitTest::TearDown();
    }
    qenCtlPage* MakePage(int32_t id, const char* title) {
        auto* page = new qenCtlPage(dlg.get(), id, title, 0);
        // The edit field's id is 100 plus the page's id, so control 102 belongs to page 2. It sits
        // at 0, 0 in page coordinates, which lets the tests see how far the page has been moved.
        page->AddControl(new qenEditControl(dlg.get(), 100 + id, 0, title, Rect16{0, 0, 80, 21}), 1);
        return page;
    }
    std::string TabText(int16_t i) {
        // The zeroed buffer gives an empty string if no text is read, which then fails the
        // comparison.
        char buf[64] = {};
        Win_TabGetItemText(tabs->GetSysObj(), i, buf, sizeof buf);
        return buf;
    }
    int32_t CurrentId() const {
        qenCtlPage* p = tabs->PageMgr()->CurrentPage();
        // -1 stands for no current page; no page here has that id.
        return p ? p->GetId() : -1;
    }
    // A press on the tab, as the user does it.
    void ClickTab(int16_t index) {
        w32::RECT r{};
        // The native control gives the tab's rectangle in its own client coordinates, the same
        // ones the mouse messages need. A failed ASSERT leaves only this helper, not the calling
        // test.
        ASSERT_TRUE(w32::SendMessageA(tabs->GetSysObj(), w32::TCM_GETITEMRECT, static_cast<w32::WPARAM>(index),
                                      reinterpret_cast<w32::LPARAM>(&r)));
        const auto at = w32::MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The 1 is MK_LBUTTON, the button held during the press. The release follows so that no
        // click is left half done.
        w32::SendMessageA(tabs->GetSysObj(), w32::WM_LBUTTONDOWN, 1, at);
        w32::SendMessageA(tabs->GetSysObj(), w32::WM_LBUTTONUP, 0, at);
    }
    std::unique_ptr<TabDialog> dlg;
    qenTabPgMgrControl* tabs = nullptr;
};

TEST_F(TabPagesTest, PagesBecomeTabsAndATabChoiceShowsItsPage) {
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(tabs->AddPage(MakePage(i, ("Tab " + std::to_string(i)).c_str())));
    EXPECT_FALSE(tabs->AddPage(nullptr));
    int16_t count = 0;
    ASSERT_TRUE(Win_TabGetCount(tabs->GetSysObj(), &count));
    EXPECT_EQ(count, 3);
    for (int16_t i = 0; i < 3; ++i)
        EXPECT_EQ(TabText(i), "Tab " + std::to_string(i + 1));
    ASSERT_TRUE(tabs->AppendNewPage("Fourth", 0));
    ASSERT_NE(tabs->PageMgr()->FindPageByTitle("Fourth"), nullptr);
    // The new page gets an id without the caller giving one: 4, after the pages 1 to 3.
    EXPECT_EQ(tabs->PageMgr()->FindPageByTitle("Fourth")->GetId(), 4);

    // The pages lie in the display area, below the tab row.
    Rect16 display{}, page{}, edit{};
    ASSERT_TRUE(Win_TabAdjustRect(tabs->GetSysObj(), &display));
    tabs->PageMgr()->GetRect(&page);
    EXPECT_EQ(page.left, display.left);
    EXPECT_EQ(page.top, display.top);
    // The tab control itself starts at 10, so a page top beyond that leaves room for the row of
    // tabs.
    EXPECT_GT(page.top, 10);
    dlg->FindControl(102)->GetRect(&edit, 1);
    // The field is at 0, 0 within its page, so in dialog coordinates it must lie exactly on the
    // corner of the display area.
    EXPECT_EQ(edit.left, display.left);
    EXPECT_EQ(edit.top, display.top);

    // The dialog must be on screen for the steps below: WindowFromPoint doesn't find hidden
    // windows.
    dlg->Show(1);
    ASSERT_TRUE(tabs->SelectPageById(1));
    EXPECT_EQ(CurrentId(), 1);
    // Tab indexes count from 0 and page ids from 1 here, so tab 1 brings up page 2.
    ClickTab(1);
    EXPECT_EQ(CurrentId(), 2);
    EXPECT_TRUE(dlg->FindControl(102)->IsVisible());
    EXPECT_FALSE(dlg->FindControl(101)->IsVisible());
    // One event in all: adding four pages and selecting page 1 from code add none to the user's
    // click.
    EXPECT_EQ(dlg->tabChanges, 1);  // the dialog still sees the change
    // The page's controls lie above the tab control: a point of the page finds the edit field.
    w32::POINT pt{edit.left + 5, edit.top + 5};
    // The field's place is in the dialog's client coordinates, while WindowFromPoint expects
    // screen coordinates.
    w32::ClientToScreen(dlg->GetSysObj(), &pt);
    EXPECT_EQ(w32::WindowFromPoint(pt), dlg->FindControl(102)->GetSysObj());

    EXPECT_FALSE(tabs->SelectPageByTitle("Nowhere"));
    EXPECT_FALSE(tabs->SelectPageById(9));
    // A failed selection by title or id leaves the page chosen before it current.
    EXPECT_EQ(CurrentId(), 2);
}

TEST_F(TabPagesTest, OneTitleTwiceMakesTheLastPageCurrent) {
    ASSERT_TRUE(tabs->AddPage(MakePage(1, "Same")));
    ASSERT_TRUE(tabs->AddPage(MakePage(2, "Same")));
    // Both pages match and the later one, page 2, ends up current. Where titles may repeat, only
    // the id picks a certain page.
    ASSERT_TRUE(tabs->SelectPageByTitle("Same"));
    EXPECT_EQ(CurrentId(), 2);
}

TEST_F(TabPagesTest, DeleteAllTabsForgetsThePagesWithoutDeletingThem) {
    tabs->DeleteAllTabs();  // empty: stays empty
    int16_t count = -1;
    ASSERT_TRUE(Win_TabGetCount(tabs->GetSysObj(), &count));
    EXPECT_EQ(count, 0);

    qenCtlPage* a = MakePage(1, "A");
    qenCtlPage* b = MakePage(2, "B");
    ASSERT_TRUE(tabs->AddPage(a));
    ASSERT_TRUE(tabs->AddPage(b));
    // Selecting page 2 first means there is a current page to forget, so the null check below
    // tests something.
    tabs->SelectPageById(2);
    tabs->DeleteAllTabs();
    ASSERT_TRUE(Win_TabGetCount(tabs->GetSysObj(), &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(tabs->PageMgr()->PageCount(), 0);
    EXPECT_EQ(tabs->PageMgr()->CurrentPage(), nullptr);
    Rect16 edit{};
    // The dialog still finds the field of page 2 although its tab is gone.
    dlg->FindControl(102)->GetRect(&edit, 1);
    EXPECT_EQ(edit.left, 0);  // back in page coordinates
    EXPECT_EQ(edit.top, 0);
    // The pages are still ours and can be added again.
    ASSERT_TRUE(tabs->AddPage(b));
    EXPECT_EQ(tabs->PageMgr()->PageCount(), 1);
    // Page a was not added again, so nothing but this test holds it, and it is deleted while its
    // dialog still exists. Page b is back in the tab set and must not be deleted here.
    delete a;
}

TEST_F(TabPagesTest, PageWideWalksAndItemEventsOfTheCurrentPage) {
    std::vector<std::string> log;
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(tabs->AddPage(new HookPage(dlg.get(), i, ("T" + std::to_string(i)).c_str(), &log)));
    // Without a current page, reverting the current page does nothing.
    ASSERT_EQ(tabs->PageMgr()->CurrentPage(), nullptr);
    // The argument chooses the pages: 0 reverts just the current page, 1 reverts them all. With no
    // current page the call still succeeds.
    ASSERT_TRUE(tabs->RevertAll(0));
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(tabs->SaveAll());
    ASSERT_TRUE(tabs->RestoreAll());
    ASSERT_TRUE(tabs->FactoryAll());
    ASSERT_TRUE(tabs->RevertAll(1));
    // Selecting a page adds no entry to the log: no save or restore comes with the switch.
    ASSERT_TRUE(tabs->SelectPageById(2));
    ASSERT_TRUE(tabs->RevertAll(0));
    qenEvent click(kEvPushed, kEvGroupPushBtn, nullptr);
    tabs->HandleItem(77, &click);
    // The walks visit pages in the order they were added, one action at a time. The second "revert
    // 2" comes from RevertAll(0) after page 2 was selected.
    EXPECT_EQ(log, (std::vector<std::string>{"save 1", "save 2", "save 3", "restore 1", "restore 2",
                                             "restore 3", "factory 1", "factory 2", "factory 3",
                                             "revert 1", "revert 2", "revert 3", "revert 2",
                                             "item 77 2"}));  // to the current page
}

}  // namespace
}  // namespace zdtest
