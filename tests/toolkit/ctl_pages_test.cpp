// Control pages and the page manager: placement in the page area, switching pages, focus,
// input sets, and handing the pages back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/ctl_pages.h"
#include "toolkit/qen_input_set.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// Counts the show and hide requests of its page.
struct CountingEdit : qenEditControl {
    using qenEditControl::qenEditControl;
    void Activate(int16_t show) override {
        ++activations;
        qenEditControl::Activate(show);
    }
    int activations = 0;
};

// An input set holding one control.
struct OneControlSet : qenInputSet {
    explicit OneControlSet(qenControl* c) : control(c) {}
    int16_t OwnsControl(qenControl* c) override { return c == control ? 1 : 0; }
    qenControl* control;
};

class CtlPagesTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        dlg = std::make_unique<qenDialog>(kIdDialog, "Pages", Rect16{0, 0, 320, 260}, 0, 0, nullptr);
    }
    void TearDown() override {
        mgr.reset();
        dlg.reset();
        sets.clear();
        ToolkitTest::TearDown();
    }
    // A page with one edit field built at (0, 0) in page coordinates, added to the dialog.
    qenCtlPage* MakePage(int32_t id, const char* title, CountingEdit** edit) {
        auto* page = new qenCtlPage(dlg.get(), id, title, 0);
        auto* e = new CountingEdit(dlg.get(), 200 + id, 0, title, Rect16{0, 0, 80, 21});
        page->AddControl(e, 1);
        auto set = std::make_unique<OneControlSet>(e);
        dlg->AddInputSet(set.get(), 0);
        sets.push_back(std::move(set));
        if (edit)
            *edit = e;
        return page;
    }
    static Point16 TopLeft(qenControl* c) {
        Rect16 r{};
        c->GetRect(&r, 1);
        return Point16{r.left, r.top};
    }
    std::vector<std::unique_ptr<OneControlSet>> sets;  // outlive the dialog
    std::unique_ptr<qenDialog> dlg;
    std::unique_ptr<qenCtlPageMgr> mgr;
};

TEST_F(CtlPagesTest, ControlsLieInThePageAreaAndFollowItsOrigin) {
    mgr = std::make_unique<qenCtlPageMgr>(dlg.get(), Rect16{10, 40, 210, 200}, 0);
    CountingEdit* e = nullptr;
    qenCtlPage* page = MakePage(1, "One", &e);
    EXPECT_EQ(dlg->ControlCount(), 1);
    ASSERT_TRUE(mgr->AddPage(page));
    EXPECT_FALSE(e->IsVisible());  // added pages are hidden
    Point16 at = TopLeft(e);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 40);
    mgr->SetOrigin(Point16{20, 40});
    at = TopLeft(e);
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(at.y, 40);
    Rect16 area{};
    mgr->GetRect(&area);
    EXPECT_EQ(area.left, 20);
    EXPECT_EQ(area.right, 220);
    // A page rectangle turned into dialog coordinates and back.
    Rect16 r{1, 2, 3, 4};
    mgr->OffsetRect(&r, 1);
    EXPECT_EQ(r.left, 21);
    EXPECT_EQ(r.bottom, 44);
    mgr->OffsetRect(&r, 0);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);
    ASSERT_TRUE(mgr->SetRect(Rect16{5, 5, 105, 105}));
    at = TopLeft(e);
    EXPECT_EQ(at.x, 5);
    EXPECT_EQ(at.y, 5);
    EXPECT_FALSE(mgr->SetRect(Rect16{50, 50, 10, 10}));
    // Detached pages come back in page coordinates and belong to the caller again.
    mgr->ShowPage(1);
    mgr->DetachAllPages();
    EXPECT_EQ(mgr->PageCount(), 0);
    EXPECT_EQ(mgr->CurrentPage(), nullptr);
    at = TopLeft(e);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_FALSE(e->IsVisible());
    delete page;
}

TEST_F(CtlPagesTest, OnlyTheCurrentPageIsShownAndTakesInput) {
    mgr = std::make_unique<qenCtlPageMgr>(dlg.get(), Rect16{10, 40, 210, 200}, 0);
    CountingEdit* e[3] = {};
    const char* titles[3] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(mgr->AddPage(MakePage(i + 1, titles[i], &e[i])));
    EXPECT_FALSE(mgr->AddPage(nullptr));
    for (auto& s : sets)
        EXPECT_EQ(s->enabled, 0);
    EXPECT_EQ(mgr->FindPageById(0), mgr->PageAt(0));
    EXPECT_EQ(mgr->FindPageById(3), mgr->PageAt(2));
    EXPECT_EQ(mgr->FindPageById(9), nullptr);
    EXPECT_EQ(mgr->FindPageByTitle("Two"), mgr->PageAt(1));
    EXPECT_EQ(mgr->FindPageByTitle("two"), nullptr);
    EXPECT_EQ(mgr->FindPageByTitle(nullptr), nullptr);
    int16_t index = 0;
    EXPECT_EQ(mgr->FindPageOfControl(e[2], &index), mgr->PageAt(2));
    EXPECT_EQ(index, 1);

    dlg->Show(1);
    struct Case {
        int32_t show;
        int current;  // index of the page that is current afterwards
    };
    for (const Case& c : {Case{2, 1}, Case{9, 1}, Case{3, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.show);
        qenCtlPage* shown = mgr->ShowPage(c.show);
        EXPECT_EQ(shown == nullptr, c.show == 9);
        EXPECT_EQ(mgr->CurrentPage(), mgr->PageAt(static_cast<int16_t>(c.current)));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e[i]->IsVisible() != 0, i == c.current) << i;
            EXPECT_EQ(sets[static_cast<size_t>(i)]->enabled, i == c.current ? 1 : 0) << i;
        }
    }
    // Showing the current page again neither hides nor shows anything nor touches input sets.
    const int before = e[0]->activations;
    sets[0]->enabled = 7;
    EXPECT_EQ(mgr->ShowPage(1), mgr->PageAt(0));
    EXPECT_EQ(e[0]->activations, before);
    EXPECT_EQ(sets[0]->enabled, 7);
}

TEST_F(CtlPagesTest, FocusGoesToTheFirstEditFieldOnlyWhenAsked) {
    auto* page = new qenCtlPage(dlg.get(), 1, "Page", 0);
    auto* label = new qenEditControl(dlg.get(), 301, 0, "", Rect16{0, 0, 10, 21});
    label->Show(0);
    dlg->AddControl(label);
    auto* first = new qenEditControl(dlg.get(), 302, 0, "hello", Rect16{0, 30, 80, 51});
    auto* second = new qenEditControl(dlg.get(), 303, 0, "world", Rect16{0, 60, 80, 81});
    page->AddControl(first, 0);
    page->AddControl(second, 0);
    dlg->Show(1);
    page->Activate(1, 0);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_FALSE(first->HasFocus());
    EXPECT_EQ(page->Shown(), 1);
    page->Activate(1, 1);
    EXPECT_TRUE(first->HasFocus());
    int16_t start = -1, end = -1;
    ASSERT_TRUE(Win_EditGetSel(first->GetSysObj(), &start, &end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    page->Deactivate();
    EXPECT_FALSE(first->IsVisible());
    EXPECT_EQ(page->Shown(), 0);
    delete page;
}

TEST_F(CtlPagesTest, PageControlsTitlesAndTheDialog) {
    auto* page = new qenCtlPage(dlg.get(), 4, "A title that is longer than sixty-three characters, "
                                               "so it is cut at sixty-three", 9);
    EXPECT_EQ(std::strlen(page->GetTitle(nullptr, 0)), 63u);
    page->SetTitle("Short");
    page->SetTitle(nullptr);
    char buf[4];
    EXPECT_STREQ(page->GetTitle(buf, sizeof buf), "Sho");
    EXPECT_EQ(page->SetFlags(3), 9);
    EXPECT_EQ(page->GetFlags(), 3);

    auto* a = new qenEditControl(dlg.get(), 11, 0, "", Rect16{0, 0, 50, 21});
    auto* b = new qenEditControl(dlg.get(), 11, 0, "", Rect16{0, 30, 50, 51});
    EXPECT_FALSE(page->AddControl(nullptr, 1));
    ASSERT_TRUE(page->AddControl(a, 0));
    EXPECT_EQ(dlg->ControlCount(), 1);
    // A control hidden at that moment (already on another page, hidden) is not added twice.
    qenCtlPage other(dlg.get(), 5, "Other", 0);
    ASSERT_TRUE(other.AddControl(a, 1));
    EXPECT_EQ(dlg->ControlCount(), 1);
    ASSERT_TRUE(page->AddControl(b, 1));
    EXPECT_EQ(dlg->ControlCount(), 2);
    EXPECT_EQ(page->FindControl(11), b);  // last added first
    EXPECT_EQ(page->FindControl(0), nullptr);
    EXPECT_EQ(page->IndexOfControl(a), 1);
    EXPECT_EQ(page->IndexOfControl(b), 2);
    EXPECT_EQ(page->IndexOfControl(nullptr), 0);

    // A page without a dialog only groups the controls.
    qenCtlPage loose(6, nullptr, 0);
    EXPECT_STREQ(loose.GetTitle(nullptr, 0), "");
    auto* c = new qenEditControl(dlg.get(), 12, 0, "", Rect16{0, 60, 50, 81});
    dlg->AddControl(c);
    ASSERT_TRUE(loose.AddControl(c, 1));
    EXPECT_EQ(dlg->ControlCount(), 3);

    // Controls placed on a page through the manager move into the area, hidden; the dialog
    // that already holds the control does not get it twice (it would delete it twice).
    mgr = std::make_unique<qenCtlPageMgr>(dlg.get(), Rect16{10, 40, 210, 200}, 0);
    ASSERT_TRUE(mgr->AddPage(page));
    ASSERT_TRUE(mgr->ShowControlById(4, 12));
    EXPECT_FALSE(c->IsVisible());
    EXPECT_EQ(TopLeft(c).x, 10);
    EXPECT_EQ(TopLeft(c).y, 100);
    EXPECT_EQ(dlg->ControlCount(), 3);
    EXPECT_FALSE(mgr->ShowControlById(8, 12));
    EXPECT_FALSE(mgr->ShowControlById(4, 999));
    EXPECT_EQ(page->IndexOfControl(c), 3);
}

}  // namespace
}  // namespace zdtest
