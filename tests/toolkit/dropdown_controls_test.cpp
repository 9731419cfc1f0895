// Drop-down lists: font, list operations on the combo box, item data and bound variables.
#include <gtest/gtest.h>

#include <memory>

#include "platform/w32/gdi.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// Drives drop-down lists on real combo boxes, from plain list calls up to a modal dialog fed with
// scripted keys. The fixture holds one dialog; boxes are added to it and go when it is destroyed.
// Most checks call the box directly without showing the dialog, and the shown event is delivered
// by hand where it matters. The pen-style test also depends on the global PenStyleTable, which it
// resets at its start and end.
class DropDownTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        dlg = std::make_unique<qenDialog>(kIdDialog, "Drop-downs", Rect16{0, 0, 300, 240}, 0, 0, nullptr);
    }
    void TearDown() override {
        // The dialog and its boxes go first, while the toolkit they were built on is still up.
        dlg.reset();
        ToolkitTest::TearDown();
    }
    // The dialog owns the returned box, so the pointer is good until TearDown and must not be
    // deleted by the test.
    qenDropDownControl* Make(int32_t id, uint32_t flags, const char* face = nullptr,
                             int16_t size = 0, uint16_t style = 0) {
        auto* box = new qenDropDownControl(dlg.get(), id, flags, Rect16{10, 10, 150, 120}, face,
                                           size, style);
        dlg->AddControl(box);
        return box;
    }
    std::unique_ptr<qenDialog> dlg;
};

TEST_F(DropDownTest, TheFontOfTheGivenFaceSizeAndStyle) {
    qenDropDownControl* box = Make(101, 0, "Arial", 14, 1);
    ASSERT_NE(box->GetSysObj(), nullptr);
    ASSERT_NE(box->GetFont(), nullptr);
    w32::LOGFONTA lf{};
    ASSERT_GT(w32::GetObjectA(box->GetFont(), sizeof lf, &lf), 0);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    // A negative height in a LOGFONT asks for the character height, not the cell height, so size
    // 14 is stored as -14. Style 1 is what makes the weight bold.
    EXPECT_EQ(lf.lfHeight, -14);
    EXPECT_EQ(lf.lfWeight, w32::FW_BOLD);
    // Without a face the box keeps the dialog's font.
    EXPECT_EQ(Make(102, 0)->GetFont(), nullptr);
}

TEST_F(DropDownTest, ListOperationsOnTheComboBox) {
    qenDropDownControl* box = Make(101, 0);
    for (const char* t : {"one", "two", "four"})
        ASSERT_TRUE(box->Add(t));
    // Inserting at index 2 pushes "four" to index 3, giving one, two, three, four.
    ASSERT_TRUE(box->Insert(2, "three"));
    // Starts at -2 because -1 is a value the box itself can report for no selection.
    int16_t count = 0, index = -2;
    ASSERT_TRUE(box->GetItemCount(&count));
    EXPECT_EQ(count, 4);
    char text[32] = {};
    ASSERT_TRUE(box->SelectByText("three"));
    ASSERT_TRUE(box->GetSelectedIndex(&index, text, sizeof text));
    EXPECT_EQ(index, 2);
    EXPECT_STREQ(text, "three");
    EXPECT_FALSE(box->SelectByText("thr"));  // exact text only
    ASSERT_TRUE(box->SetSelection(3));
    ASSERT_TRUE(box->GetSelectedText(text, sizeof text));
    EXPECT_STREQ(text, "four");
    // Four entries make 3 the last valid index; 4 is refused, whereas -1 is accepted and clears.
    EXPECT_FALSE(box->SetSelection(4));
    // Clearing through an index of -1 and through a null text.
    ASSERT_TRUE(box->SetSelection(-1));
    EXPECT_FALSE(box->GetSelectedIndex(&index, nullptr, 0));
    // Something has to be selected again first, or the clearing through a null text would prove
    // nothing.
    ASSERT_TRUE(box->SetSelection(0));
    ASSERT_TRUE(box->SelectByText(nullptr));
    EXPECT_FALSE(box->GetSelectedText(text, sizeof text));
    // The entries behind the deleted one move up, so "two" is now at index 0.
    ASSERT_TRUE(box->Delete(0));
    ASSERT_TRUE(box->GetItemText(0, text, sizeof text));
    EXPECT_STREQ(text, "two");
    ASSERT_TRUE(box->ResetList());
    ASSERT_TRUE(box->GetItemCount(&count));
    EXPECT_EQ(count, 0);
}

TEST_F(DropDownTest, SelectionByDataAndTheBoundVariables) {
    qenDropDownControl* box = Make(101, kListKeepsData);
    // The data values differ from the indexes 0 to 2, so a call that mixed up the two would be
    // noticed.
    box->AddItem("red", 10);
    box->AddItem("green", 20);
    box->AddItem("blue", 30);
    int16_t index = -2;
    int32_t data = 0;
    ASSERT_TRUE(box->SelectByData(20, &index));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(box->GetSelData(&data, &index));
    EXPECT_EQ(data, 20);
    // A missing value clears the selection and reports -1.
    EXPECT_FALSE(box->SelectByData(99, &index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(box->GetSelectedIndex(&index, nullptr, 0));

    // Shown with a bound data value, the box selects that value and updates the bound index.
    int32_t boundIndex = 0, boundData = 30;
    box->BindIndex(&boundIndex);
    box->BindData(&boundData);
    // Handing the event to the box directly stands in for opening the dialog.
    qenEvent shown(kEvDlgShown, kEvGroupDlg, nullptr);
    box->CallHandleEvent(dlg.get(), &shown);
    EXPECT_EQ(boundIndex, 2);
    char text[32] = {};
    ASSERT_TRUE(box->GetSelectedText(text, sizeof text));
    EXPECT_STREQ(text, "blue");
}

}  // namespace
}  // namespace zdtest

#include "drafting/pen_style_table.h"
#include "shell/ui_text.h"
#include "toolkit/pen_style_dropdown.h"

namespace zdtest {
namespace {

// The pen-style drop-down: the two fixed entries, then the styles from number 2 on with their
// numbers as data; a refill keeps the selected style.
TEST_F(DropDownTest, PenStylesAreListedFromTheTable) {
    // The table is shared by the whole program, so styles left by another test would change the
    // counts below.
    PenStyleTable::Reset();
    auto* empty = new qenPenStyleDropDownControl(dlg.get(), 102, 0, Rect16{10, 10, 150, 120}, 0,
                                                 nullptr, 0, 0);
    dlg->AddControl(empty);
    int16_t count = 0;
    empty->GetItemCount(&count);
    EXPECT_EQ(count, 2) << "only the two texts with an empty table";
    PenStyleTable::InitDefaults();
    PenStyle mine;
    mine.name = "Mine";
    PenStyleTable::AddStyle(mine);
    auto* box = new qenPenStyleDropDownControl(dlg.get(), 103, 0, Rect16{10, 40, 150, 150}, 0,
                                               nullptr, 0, 0);
    dlg->AddControl(box);
    box->GetItemCount(&count);
    // Two fixed texts plus the styles numbered 2 to 10 make 11 entries. "Mine" was added last, so
    // it has number 10 and also stands at index 10.
    ASSERT_EQ(count, 11);
    std::string text;
    ASSERT_TRUE(box->GetItemText(0, &text));
    EXPECT_EQ(text, Menu_Text(4776));
    ASSERT_TRUE(box->GetItemText(1, &text));
    EXPECT_EQ(text, Menu_Text(4803));
    ASSERT_TRUE(box->GetItemText(10, &text));
    EXPECT_EQ(text, "Mine");
    int32_t data = -1;
    box->GetItemData(2, &data);
    EXPECT_EQ(data, 2);
    box->GetItemData(10, &data);
    EXPECT_EQ(data, 10);
    int16_t index = -1;
    ASSERT_TRUE(box->SelectByData(10, &index));
    // Another style added: the refill keeps "Mine" selected.
    ASSERT_TRUE(PenStyleTable::AddStyle("Other", RGB8(), -0.01f, 0, 1.0f));
    box->Refill();
    box->GetSelData(&data, &index);
    EXPECT_EQ(data, 10);
    // RemoveStyle does not take the style number: 2 stands for number 11 here and 1 for number 10.
    // Removing the higher one first leaves the position of the other unchanged.
    PenStyleTable::RemoveStyle(2);  // "Other", number 11
    PenStyleTable::RemoveStyle(1);  // "Mine"
    // Data 10 is no longer listed. SelectByData clears the selection on a missing value, but
    // Refill falls back to index 0.
    box->Refill();
    box->GetSelData(&data, &index);
    EXPECT_EQ(index, 0) << "the style is gone: the first entry";
    PenStyleTable::Reset();
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// A modal dialog with a drop-down list: Escape while its list is open closes the list and leaves
// the dialog up with what it holds; the next Escape cancels the dialog.
class DropDownDialog : public qenDialog {
public:
    static constexpr int32_t kBox = 101;
    DropDownDialog() : qenDialog(kIdDialog, "Colours", Rect16{0, 0, 240, 120}, kDlgModal, 0, "DropDlg") {
        // The bottom edge, 120, lies below the tops of the buttons at 85 because the height of a
        // drop-down combo box includes its open list, not just the closed field.
        box = new qenDropDownControl(this, kBox, kCtlTabStop, Rect16{10, 10, 150, 120}, nullptr, 0, 0);
        AddControl(box);
        for (const char* t : {"Red", "Green", "Blue", "Other Colour..."})
            box->Add(t);
        // "Green", index 1, is the selection that has to survive the first Escape.
        box->SetSelection(1);
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, "OK", Rect16{60, 85, 135, 110}));
        AddControl(new qenPushBtnControl(this, kIdCancel, 0, "Cancel", Rect16{145, 85, 220, 110}));
    }
    qenDropDownControl* box = nullptr;
};

TEST_F(ToolkitTest, EscapeInAnOpenListClosesTheListAndNotTheDialog) {
    DropDownDialog dlg;
    w32::HWND combo = dlg.box->GetSysObj();
    // Asks the combo box itself whether its list is open, so the check does not rely on state kept
    // by the control class.
    auto dropped = [combo] { return w32::SendMessageA(combo, w32::CB_GETDROPPEDSTATE, 0, 0) != 0; };
    driver().Click(combo, 10, 8).OnIdle([&] { EXPECT_TRUE(dropped()); });
    // The expectations sit in an idle step that would be skipped silently if the first Escape
    // ended the dialog; this flag shows that they ran.
    bool checked = false;
    // Down moves from index 1 to 2 in the open list, and Escape has to drop that move as well as
    // close the list, so index 1 is expected again.
    driver().Key(w32::VK_DOWN).Key(w32::VK_ESCAPE).OnIdle([&] {
        checked = true;
        EXPECT_FALSE(dropped());
        EXPECT_TRUE(dlg.IsOpen());
        EXPECT_TRUE(w32::IsWindowVisible(dlg.GetSysObj()));
        int16_t index = -1;
        EXPECT_TRUE(dlg.box->GetSelectedIndex(&index, nullptr, 0));
        EXPECT_EQ(index, 1);
    });
    // With the list closed, this Escape reaches the dialog as Cancel. It is also what ends the
    // modal run, with the answer 0.
    driver().Key(w32::VK_ESCAPE);
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
    EXPECT_TRUE(checked) << "the dialog ended before the check";
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace zdtest
