// The tree control: rows and their geometry, mouse on expanders and texts, keys, the wheel,
// selection notices, tooltips, renaming in place, the expander's pop-up menu, and long trees
// whose last rows lie beyond 16-bit coordinates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/istring.h"
#include "base/qen_timer.h"
#include "common/screen_device.h"
#include "common/ui/session.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "toolkit/toolkit_fixture.h"
#include "toolkit/tree_control.h"

namespace zdtest {
namespace {

using namespace w32;

class TreeDialog : public qenDialog {
public:
    using qenDialog::qenDialog;
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupTree && e->reason == kEvTreeSelChange)
            notices.push_back(static_cast<qenEventTreeSelChange*>(e)->item);
        qenDialog::HandleItem(id, e);
    }
    std::vector<qenTreeItem*> notices;
};

// A row that may be renamed when asked.
class RenamableItem : public qenTreeItem {
public:
    using qenTreeItem::qenTreeItem;
    int16_t CanRename(const TreeRect&) override { return renamable; }
    int16_t renamable = 1;
};

class TreeControlTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        saved_ = W2D_InstallDevice(&screenDevice_);
        dlg = std::make_unique<TreeDialog>(kIdDialog, "Tree", Rect16{0, 0, 400, 400}, 0, 0, nullptr);
        tree = new qenTreeControl(dlg.get(), 0x40000 + 7, 0, Rect16{10, 10, 209, 209}, 0, 0);
        dlg->AddControl(tree);
        ASSERT_NE(tree->GetSysObj(), nullptr);
        ShowWindow(dlg->GetSysObj(), SW_SHOW);
    }
    void TearDown() override {
        dlg.reset();
        W2D_InstallDevice(saved_);
        ToolkitTest::TearDown();
    }
    qenTreeItem* Add(const char* text, int32_t data, qenTreeItem* parent = nullptr) {
        auto* item = new RenamableItem(text, data, 0, 0);
        return parent ? parent->AddChild(item, 1) : tree->AddItem(item, 1);
    }
    void Rows(int n) {
        for (int i = 0; i < n; ++i)
            Add(("row " + std::to_string(i)).c_str(), i);
        tree->UpdateScrollBars(true);
    }
    // Mouse messages at client points of the control.
    void Send(UINT msg, WPARAM keys, int x, int y) {
        SendMessageA(tree->GetSysObj(), msg, keys, MAKELPARAM(x, y));
    }
    void Click(int x, int y) {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        Send(WM_LBUTTONUP, 0, x, y);
    }
    int16_t Key(int8_t code, uint32_t state = 0) {
        qenEvent e(kEvKeyDown, kEvGroupBasic, tree);
        e.key = code;
        e.state = state;
        qenDialog::DispatchEvent(dlg.get(), tree->GetId(), &e);
        return e.handled;
    }
    std::string String(uint32_t id) {
        std::string s = gIString->GetString(id);
        gIString->ReleaseString(id);
        return s;
    }
    std::unique_ptr<TreeDialog> dlg;
    qenTreeControl* tree = nullptr;

private:
    DrawingDevice* saved_ = nullptr;
    zdtest::ScreenDrawingDevice screenDevice_;
};

// The expander of a top-level row is at x 0..21, its text from x 44 on; row r at y 23 r.
constexpr int kExpanderX = 11, kTextX = 60;
int RowY(int r) { return 23 * r + 11; }

TEST_F(TreeControlTest, RowsTakeTheirHeightPlusOnePixel) {
    Rows(3);
    TreeRect r;
    ASSERT_TRUE(tree->GetItemRect(tree->GetNthItem(1, nullptr), &r));
    EXPECT_EQ(r.top, 23);
    EXPECT_EQ(r.bottom, 45);
    EXPECT_EQ(tree->ItemAtPoint({50, 46}, nullptr, false), tree->GetNthItem(2, nullptr));
    EXPECT_EQ(tree->ItemAtPoint({50, 45}, nullptr, false), tree->GetNthItem(1, nullptr));
    EXPECT_EQ(tree->ItemAtPoint({50, 190}, nullptr, false), nullptr);
    int32_t count = 0;
    EXPECT_EQ(tree->GetNthItem(-1, &count), tree->GetNthItem(2, nullptr));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(tree->GetNthItem(5, nullptr), nullptr);
}

TEST_F(TreeControlTest, ExpanderClicksExpandWithoutSelecting) {
    qenTreeItem* a = Add("a", 1);
    qenTreeItem* b = Add("b", 2, a);
    Add("c", 3, b);
    Add("d", 4);
    tree->UpdateScrollBars(true);
    Click(kExpanderX, RowY(0));
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(dlg->notices.empty());
    EXPECT_EQ(tree->CountVisibleRows(), 3);
    Click(kExpanderX, RowY(0));
    EXPECT_FALSE(a->IsExpanded());
    // A double click: its first press expands the row, the double click makes the whole
    // subtree follow it.
    Click(kExpanderX, RowY(0));
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, kExpanderX, RowY(0));
    Send(WM_LBUTTONUP, 0, kExpanderX, RowY(0));
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_TRUE(b->IsExpanded());
    EXPECT_EQ(tree->CountVisibleRows(), 4);
    // A click on the text selects and tells the dialog.
    Click(kTextX, RowY(3));
    ASSERT_EQ(dlg->notices.size(), 1u);
    EXPECT_EQ(dlg->notices[0], tree->GetNthItem(3, nullptr));
    EXPECT_EQ(tree->GetSelectedItem(), tree->GetNthItem(3, nullptr));
    // Selecting the selected row again tells nothing.
    EXPECT_FALSE(tree->Select(tree->GetNthItem(3, nullptr), true));
    EXPECT_EQ(dlg->notices.size(), 1u);
}

TEST_F(TreeControlTest, AClickOnTheSelectedTextRenamesAfterTheDelay) {
    auto* a = static_cast<RenamableItem*>(Add("Alpha", 1));
    Add("Beta", 2);
    tree->UpdateScrollBars(true);
    Click(kTextX, RowY(0));
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(tree->GetEditTimer() && tree->GetEditTimer()->IsActive()) << "first click selects only";
    Click(kTextX, RowY(0));
    ASSERT_NE(tree->GetEditTimer(), nullptr);
    session.clock().Advance(700);
    TimerMgr().FireDueTimers();
    EXPECT_FALSE(tree->IsEditing());
    session.clock().Advance(200);
    TimerMgr().FireDueTimers();
    ASSERT_TRUE(tree->IsEditing());
    qenIPEditControl* edit = tree->GetInPlaceEdit(nullptr);
    char text[32] = {};
    edit->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Alpha");
    // The field lies over the text zone (x 44.. less 1, y 2..20).
    Rect16 r;
    ASSERT_TRUE(tree->GetEditRect(&r));
    EXPECT_EQ(r.left, 45);
    EXPECT_EQ(r.top, 2);
    // Renaming to another case keeps the old text; a new text is taken.
    Win_SetText(edit->GetSysObj(), "ALPHA");
    tree->EndInPlaceEdit(true);
    EXPECT_STREQ(a->GetText(), "Alpha");
    ASSERT_TRUE(tree->BeginInPlaceEdit(false));
    Win_SetText(edit->GetSysObj(), "Gamma");
    tree->EndInPlaceEdit(true);
    EXPECT_STREQ(a->GetText(), "Gamma");
    // A row that refuses renaming never starts the timer.
    a->renamable = 0;
    Click(kTextX, RowY(0));
    session.clock().Advance(2000);
    TimerMgr().FireDueTimers();
    EXPECT_FALSE(tree->IsEditing());
}

TEST_F(TreeControlTest, Keys) {
    // An empty tree: End selects nothing.
    EXPECT_TRUE(Key(-120));
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    qenTreeItem* a = Add("a", 1);
    Add("a1", 11, a);
    qenTreeItem* b = Add("b", 2);
    Add("c", 3);
    tree->UpdateScrollBars(true);
    // Left on a collapsed top-level row selects nothing.
    ASSERT_TRUE(tree->Select(a, true));
    Key(-128);
    EXPECT_EQ(tree->GetSelectedItem(), a);
    // Right expands, Right again goes to the child, Left selects the parent, Left collapses.
    Key(-127);
    EXPECT_TRUE(a->IsExpanded());
    Key(-127);
    EXPECT_EQ(tree->GetSelectedItem(), a->GetChildTree()->GetItemAt(0));
    Key(-128);
    EXPECT_EQ(tree->GetSelectedItem(), a);
    Key(-128);
    EXPECT_FALSE(a->IsExpanded());
    // Down and Up; Ctrl takes the key without moving, Shift passes it on.
    Key(-125);
    EXPECT_EQ(tree->GetSelectedItem(), b);
    EXPECT_TRUE(Key(-125, 0x18));
    EXPECT_EQ(tree->GetSelectedItem(), b);
    EXPECT_TRUE(Key(-126, 0x18));
    EXPECT_EQ(tree->GetSelectedItem(), b);
    qenEvent shifted(kEvKeyDown, kEvGroupBasic, tree);
    shifted.key = -126;
    shifted.state = 0x60;
    tree->OnKey(dlg.get(), &shifted);
    EXPECT_FALSE(shifted.handled);
    EXPECT_EQ(tree->GetSelectedItem(), b);
    Key(-126);
    EXPECT_EQ(tree->GetSelectedItem(), a);
    // Home and End.
    Key(-120);
    EXPECT_EQ(tree->GetSelectedItem(), tree->GetNthItem(-1, nullptr));
    Key(-121);
    EXPECT_EQ(tree->GetSelectedItem(), a);
    // "+" and "-" expand and collapse the selected row.
    Key('+');
    EXPECT_TRUE(a->IsExpanded());
    Key('-');
    EXPECT_FALSE(a->IsExpanded());
    // Keys the tree does not use go on.
    qenEvent other(kEvKeyDown, kEvGroupBasic, tree);
    other.key = 9;
    tree->OnKey(dlg.get(), &other);
    EXPECT_FALSE(other.handled);
}

TEST_F(TreeControlTest, SelectByDataAndTooltips) {
    qenTreeItem* a = Add("a", 1);
    Add("hidden", 11, a);
    Add("b", 2);
    tree->UpdateScrollBars(true);
    EXPECT_FALSE(tree->SelectByData(11)) << "inside a collapsed subtree";
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_TRUE(tree->SelectByData(2));
    EXPECT_EQ(tree->GetItemIndexByData(2), 1);
    EXPECT_EQ(tree->GetItemIndexByData(11), -1);

    int16_t changed = 0;
    a->SetExpanded(1, 0, &changed);
    const char* tip = tree->GetToolTipAt(kExpanderX, RowY(0));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(std::string(tip), String(3220) + " / " + String(3219));
    a->SetExpanded(0, 0, &changed);
    EXPECT_EQ(std::string(tree->GetToolTipAt(kExpanderX, RowY(0))), String(3221) + " / " + String(3219));
    // On a selected text, 3218 comes first.
    tip = tree->GetToolTipAt(kTextX, RowY(1));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(std::string(tip), String(3218) + " / " + String(3219));
    EXPECT_EQ(tree->GetToolTipAt(kTextX, 190), nullptr);
}

TEST_F(TreeControlTest, TheWheelScrollsOneRowPerNotch) {
    Rows(40);
    ASSERT_NE(tree->GetVertBar(), nullptr);
    EXPECT_EQ(tree->GetVertPos(), 0);
    qenEvent toward(kEvMouseWheel, kEvGroupBasic, tree);
    toward.state = kStateWheelToward;
    tree->CallHandleEvent(dlg.get(), &toward);
    EXPECT_EQ(tree->GetVertPos(), 23);
    tree->CallHandleEvent(dlg.get(), &toward);
    EXPECT_EQ(tree->GetVertPos(), 46);
    // Away from the user: the row before the last fully visible one ends at the bottom.
    qenTreeItem* lastFull = tree->GetBottomItem(false);
    qenEvent away(kEvMouseWheel, kEvGroupBasic, tree);
    away.state = kStateWheelAway;
    tree->CallHandleEvent(dlg.get(), &away);
    EXPECT_EQ(tree->GetBottomItem(false), tree->GetPrevItem(lastFull));
    EXPECT_LT(tree->GetVertPos(), 46);
}

TEST_F(TreeControlTest, EveryRowOfALongTreeCanBeReached) {
    Rows(2000);
    ODCanvasSize canvas;
    ASSERT_TRUE(tree->GetCanvasSize(&canvas));
    EXPECT_EQ(canvas.height, 2000 * 23) << "no 16-bit cap";
    EXPECT_EQ(canvas.vertLine, 23);
    ASSERT_NE(tree->GetVertBar(), nullptr);
    Rect16 content;
    ASSERT_TRUE(tree->GetContentRect(&content));
    EXPECT_EQ(tree->GetVertBar()->GetMax32(), 2000 * 23 - (content.bottom - content.top));
    ASSERT_TRUE(tree->Select(tree->GetNthItem(0, nullptr), true));
    Key(-120);
    qenTreeItem* last = tree->GetSelectedItem();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetData(), 1999);
    // Scrolled to the end of the range, far beyond 16 bits; the row shows (the window's
    // sunken edge takes the last pixels of the range's page).
    EXPECT_EQ(tree->GetVertPos(), tree->GetVertBar()->GetMax32());
    EXPECT_GT(tree->GetVertPos(), 32767);
    EXPECT_TRUE(tree->IsItemVisible(last, true));
    EXPECT_EQ(tree->GetBottomItem(true), last);
    Key(-121);
    EXPECT_EQ(tree->GetSelectedItem()->GetData(), 0);
    EXPECT_EQ(tree->GetVertPos(), 0);
}

TEST_F(TreeControlTest, TheExpanderMenu) {
    qenTreeItem* a = Add("a", 1);
    qenTreeItem* b = Add("b", 2, a);
    Add("c", 3, b);
    tree->UpdateScrollBars(true);
    session.driver().Menu(kTreeMenuId * 256 + kTreeMenuExpandAll);
    session.Run([&] {
        Send(WM_RBUTTONDOWN, MK_RBUTTON, kExpanderX, RowY(0));
    });
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_TRUE(b->IsExpanded());
    // Collapse is enabled only for an expanded row; the menu holds its seven entries.
    bool accepted = true;
    a->SetExpanded(0, 0, nullptr);
    session.driver().Menu(kTreeMenuId * 256 + kTreeMenuCollapse, &accepted).Key(VK_ESCAPE);
    session.Run([&] { Send(WM_RBUTTONDOWN, MK_RBUTTON, kExpanderX, RowY(0)); });
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(tree->RunMenuCommand(a, kTreeMenuExpandTree));
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_TRUE(tree->RunMenuCommand(a, kTreeMenuCollapseTree));
    EXPECT_FALSE(b->IsExpanded());
}

}  // namespace
}  // namespace zdtest
