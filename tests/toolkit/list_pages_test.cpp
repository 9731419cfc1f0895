// The list box that switches control pages: adding pages, selecting by id and title, following
// the user's selection, and the page-wide walks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/w32/controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// Records the hooks run on it.
struct HookPage : qenCtlPage {
    // The log belongs to the fixture and is shared by all its pages, so the order of entries shows
    // the order in which pages were called. It has to outlive them.
    HookPage(qenDialog* d, int32_t id, const char* title, std::vector<std::string>* log)
        : qenCtlPage(d, id, title, 0), log_(log) {}
    void Restore() override { Note("restore"); }
    void Save() override { Note("save"); }
    void Revert() override { Note("revert"); }
    void Factory() override { Note("factory"); }
    // Records the id of the control the event came from; Note then adds the page's own id.
    void HandleItem(int32_t id, qenEvent*) override { Note("item " + std::to_string(id)); }
    // Builds entries such as "save 2": the hook, then the page it ran on.
    void Note(const std::string& what) { log_->push_back(what + " " + std::to_string(GetId())); }
    std::vector<std::string>* log_;
};

// Counts the selection changes its item handler sees.
struct PagesDialog : qenDialog {
    PagesDialog() : qenDialog(kIdDialog, "List pages", Rect16{0, 0, 360, 260}, 0, 0, nullptr) {}
    // Counts and then passes the event on to the base, so the dialog behaves as it would without
    // the counter. A change already marked as handled does not arrive here.
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->reason == kEvSelChange)
            ++selChanges;
        qenDialog::HandleItem(id, e);
    }
    int selChanges = 0;
};

// The list, id 50, stands on the left and its pages fill the area from x = 110 to 350. The tests
// drive it through its own calls or through UserSelects and read the outcome from CurrentId, the
// controls' visibility and the hook log.
class ListPagesTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        dlg = std::make_unique<PagesDialog>();
        list = new qenListPgMgrControl(dlg.get(), 50, 0, Rect16{10, 10, 100, 200}, 0,
                                       Rect16{110, 10, 350, 200});
        dlg->AddControl(list);
    }
    void TearDown() override {
        // Takes the list with it, so the plain pointer must not be used after this.
        dlg.reset();
        ToolkitTest::TearDown();
    }
    // A page with one edit field at (0, 0) of the page.
    HookPage* MakePage(int32_t id, const char* title) {
        // The edit field gets the id 100 + page id, so page 3 holds control 103. It is created on
        // the dialog, which is why FindControl on the dialog can find it.
        auto* page = new HookPage(dlg.get(), id, title, &log);
        page->AddControl(new qenEditControl(dlg.get(), 100 + id, 0, title, Rect16{0, 0, 80, 21}), 1);
        return page;
    }
    // The user picks an entry: the native list selects it and tells the dialog.
    void UserSelects(int16_t index) {
        ASSERT_TRUE(Win_ListSetCurSel(list->GetSysObj(), index));
        // Setting the selection by message makes a native list box send no notification, so it is
        // sent by hand: the control id 50 in the low word, the code in the high word and the
        // list's window as lParam.
        w32::SendMessageA(dlg->GetSysObj(), w32::WM_COMMAND, w32::MAKEWPARAM(50, w32::LBN_SELCHANGE),
                          reinterpret_cast<w32::LPARAM>(list->GetSysObj()));
    }
    // Answers -1 when no page is current, a value that no page in these tests has as its id.
    int32_t CurrentId() const {
        qenCtlPage* p = list->PageMgr()->CurrentPage();
        return p ? p->GetId() : -1;
    }
    std::vector<std::string> log;
    std::unique_ptr<PagesDialog> dlg;
    qenListPgMgrControl* list = nullptr;
};

// Entry indexes count from 0 while the page ids here start at 1, so choosing entry 2 shows page 3.
TEST_F(ListPagesTest, PagesBecomeEntriesAndTheUsersChoiceShowsItsPage) {
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(list->AddPage(MakePage(i, ("Page " + std::to_string(i)).c_str())));
    EXPECT_FALSE(list->AddPage(nullptr));
    ASSERT_TRUE(list->AppendNewPage("Fourth", 0));
    ASSERT_NE(list->PageMgr()->FindPageByTitle("Fourth"), nullptr);
    // This page was created by the list itself, which gave it the id after the three already
    // present.
    EXPECT_EQ(list->PageMgr()->FindPageByTitle("Fourth")->GetId(), 4);
    int16_t count = 0;
    ASSERT_TRUE(list->GetItemCount(&count));
    // Three added pages and one appended; the refused null page left no entry behind.
    EXPECT_EQ(count, 4);

    Rect16 r{};
    // With 1 the area comes in the dialog's coordinates, with 0 relative to itself, so it starts
    // at (0, 0) and is 350 - 110 = 240 wide.
    ASSERT_TRUE(list->GetPageRect(&r, 1));
    EXPECT_EQ(r.left, 110);
    ASSERT_TRUE(list->GetPageRect(&r, 0));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 240);

    dlg->Show(1);
    ASSERT_TRUE(list->SelectPageById(1));
    EXPECT_EQ(CurrentId(), 1);
    UserSelects(2);
    EXPECT_EQ(CurrentId(), 3);
    qenControl* third = dlg->FindControl(103);
    EXPECT_TRUE(third->IsVisible());
    EXPECT_FALSE(dlg->FindControl(101)->IsVisible());
    EXPECT_EQ(dlg->selChanges, 0);  // the switch is marked handled

    // Unknown titles and ids change nothing.
    EXPECT_FALSE(list->SelectPageByTitle("Nowhere"));
    EXPECT_FALSE(list->SelectPageById(9));
    EXPECT_FALSE(list->SelectPageByTitle(nullptr));
    // Both halves are checked after the refused calls: the current page here and the highlighted
    // entry below.
    EXPECT_EQ(CurrentId(), 3);
    char text[32] = {};
    ASSERT_TRUE(list->GetSelectedText(text, sizeof text));
    EXPECT_STREQ(text, "Page 3");

    // Events of other controls reach the current page.
    qenEvent other(kEvTextChange, kEvGroupEdit, third);
    list->HandleItem(103, &other);
    EXPECT_EQ(log.back(), "item 103 3");
}

// The page search and the entry search settle a repeated title differently: page 3 is shown while
// entry 0 is highlighted. With equal titles, the selected index therefore does not tell which page
// is current.
TEST_F(ListPagesTest, OneTitleTwiceSelectsTheLastPageAndTheFirstEntry) {
    ASSERT_TRUE(list->AddPage(MakePage(1, "Same")));
    ASSERT_TRUE(list->AddPage(MakePage(2, "Other")));
    ASSERT_TRUE(list->AddPage(MakePage(3, "Same")));
    dlg->Show(1);
    ASSERT_TRUE(list->SelectPageByTitle("Same"));
    EXPECT_EQ(CurrentId(), 3);
    int16_t index = -1;
    ASSERT_TRUE(list->GetSelectedIndex(&index, nullptr, 0));
    EXPECT_EQ(index, 0);
}

// An argument of 0 limits RevertAll to the current page and 1 covers all pages. Each walk goes
// through the pages in the order they were added.
TEST_F(ListPagesTest, PageWideWalks) {
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(list->AddPage(MakePage(i, ("P" + std::to_string(i)).c_str())));
    // Without a current page, reverting the current page does nothing.
    ASSERT_TRUE(list->RevertAll(0));
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(list->SaveAll());
    ASSERT_TRUE(list->RestoreAll());
    ASSERT_TRUE(list->FactoryAll());
    ASSERT_TRUE(list->RevertAll(1));
    // Making page 2 current adds nothing to the log; it only gives the following RevertAll(0) a
    // page to work on.
    list->SelectPageById(2);
    ASSERT_TRUE(list->RevertAll(0));
    // The whole log is compared, so an extra, missing or reordered call on any page fails: four
    // walks over three pages and one single revert make 13 entries.
    EXPECT_EQ(log, (std::vector<std::string>{"save 1", "save 2", "save 3", "restore 1", "restore 2",
                                             "restore 3", "factory 1", "factory 2", "factory 3",
                                             "revert 1", "revert 2", "revert 3", "revert 2"}));
}

}  // namespace
}  // namespace zdtest
