// List boxes: single and multiple selection, hit testing, item heights and scrolling.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "toolkit/list_controls.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// Each test builds its lists with MakeList in a fresh dialog. The dialog owns the controls added
// to it, so the tests keep plain pointers and delete nothing; those pointers are valid only until
// TearDown.
class ListControlTest : public ToolkitTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the dialog needs the toolkit it prepares.
        ToolkitTest::SetUp();
        dlg = std::make_unique<qenDialog>(kIdDialog, "Lists", Rect16{0, 0, 300, 240}, 0, 0, nullptr);
    }
    void TearDown() override {
        // The dialog and its lists go before the base tear-down, while the toolkit they rely on is
        // still up.
        dlg.reset();
        ToolkitTest::TearDown();
    }
    // Makes a list with alpha, beta and gamma at the indexes 0, 1 and 2, which the tests count on.
    // The strings are added after the control has joined the dialog. An item height of 0 is passed
    // when a test does not care about it.
    qenListControl* MakeList(int32_t id, uint32_t flags, const Rect16& r, int16_t itemHeight = 0) {
        auto* list = new qenListControl(dlg.get(), id, flags, r, itemHeight);
        dlg->AddControl(list);
        for (const char* t : {"alpha", "beta", "gamma"})
            list->Add(t);
        return list;
    }
    std::unique_ptr<qenDialog> dlg;
};

// The two lists differ only in id, place and the multiple-selection flag. Each family of calls
// must work on its own kind and answer false on the other, without touching outputs or selection.
TEST_F(ListControlTest, SingleSelectionOperationsOnlyInSingleSelectionLists) {
    qenListControl* single = MakeList(101, 0, Rect16{10, 10, 120, 120});
    qenListControl* multi = MakeList(102, kListMultiSel, Rect16{130, 10, 240, 120});
    ASSERT_NE(single->GetSysObj(), nullptr);
    ASSERT_NE(multi->GetSysObj(), nullptr);
    EXPECT_FALSE(single->IsMultiSel());
    EXPECT_TRUE(multi->IsMultiSel());

    // Single selection: select by text and index, read back text and index.
    char text[32] = {};
    // -2 is neither a valid index nor the -1 used for "no item", so a call that leaves the
    // variable alone can be recognised.
    int16_t index = -2;
    ASSERT_TRUE(single->SelectByText("beta"));
    ASSERT_TRUE(single->GetSelectedIndex(&index, text, sizeof text));
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(text, "beta");
    ASSERT_TRUE(single->SetSelection(2));
    ASSERT_TRUE(single->GetSelectedText(text, sizeof text));
    EXPECT_STREQ(text, "gamma");
    EXPECT_FALSE(single->SetSelection(3));  // past the end
    int16_t on = 0;
    EXPECT_FALSE(single->SetItemSelected(0, 1));
    EXPECT_FALSE(single->SetItemSelectedByText("alpha", 1));
    // Item 2, "gamma", is the selected one here, so false means the question itself is refused.
    // The state would come back through the pointer.
    EXPECT_FALSE(single->IsItemSelected(2, &on));
    EXPECT_FALSE(single->IsItemSelectedByText("gamma", &on));

    // Multiple selection: the per-item operations work ...
    ASSERT_TRUE(multi->SetItemSelected(0, 1));
    ASSERT_TRUE(multi->SetItemSelectedByText("gamma", 1));
    for (int16_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(multi->IsItemSelected(i, &on));
        // Items 0 and 2 were switched on, so only index 1 reads 0.
        EXPECT_EQ(on, i == 1 ? 0 : 1) << i;
    }
    ASSERT_TRUE(multi->IsItemSelectedByText("beta", &on));
    EXPECT_EQ(on, 0);
    // False here means that no entry has this text. For "beta" the call succeeded and reported 0,
    // which is a different answer.
    EXPECT_FALSE(multi->IsItemSelectedByText("delta", &on));
    // ... and the single-selection ones answer false and leave the native list alone.
    EXPECT_FALSE(multi->SelectByText("beta"));
    EXPECT_FALSE(multi->SetSelection(1));
    // Recognisable values go into both outputs, so a refused call that still wrote to them would
    // be caught.
    std::strcpy(text, "unchanged");
    index = -2;
    EXPECT_FALSE(multi->GetSelectedText(text, sizeof text));
    EXPECT_FALSE(multi->GetSelectedIndex(&index, text, sizeof text));
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(index, -2);
    for (int16_t i = 0; i < 3; ++i) {
        // Reads the selection again to show that the refused calls neither cleared it nor added
        // "beta" to it.
        ASSERT_TRUE(multi->IsItemSelected(i, &on));
        EXPECT_EQ(on, i == 1 ? 0 : 1) << i;
    }
    ASSERT_TRUE(multi->SetItemSelected(0, 0));
    ASSERT_TRUE(multi->IsItemSelected(0, &on));
    EXPECT_EQ(on, 0);
}

// The edits build on each other: inserting at 1 gives alpha, between, beta, gamma, which puts
// "gamma" at 3, and deleting entry 0 then moves "between" to the front.
TEST_F(ListControlTest, ItemTextsCountsAndEdits) {
    qenListControl* list = MakeList(101, 0, Rect16{10, 10, 120, 120});
    int16_t count = 0, index = -2, length = 0;
    ASSERT_TRUE(list->GetItemCount(&count));
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(list->Insert(1, "between"));
    char text[32] = {};
    ASSERT_TRUE(list->GetItemText(1, text, sizeof text));
    EXPECT_STREQ(text, "between");
    ASSERT_TRUE(list->FindExact("gamma", &index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(list->FindExact("gam", &index));  // exact text only
    ASSERT_TRUE(list->GetTextLength(1, &length));
    // The length of "between" without a terminator; a caller sizing a buffer has to add one.
    EXPECT_EQ(length, 7);
    ASSERT_TRUE(list->Delete(0));
    ASSERT_TRUE(list->GetItemText(0, text, sizeof text));
    EXPECT_STREQ(text, "between");
    ASSERT_TRUE(list->ResetList());
    ASSERT_TRUE(list->GetItemCount(&count));
    EXPECT_EQ(count, 0);
}

TEST_F(ListControlTest, ItemFromPointNeedsThePointInsideAnItemRectangle) {
    // 190 pixels high, which leaves free room below the three entries for the miss tested further
    // down.
    qenListControl* list = MakeList(101, 0, Rect16{10, 10, 150, 200});
    Rect16 r1{};
    // The rectangle is asked for, not computed, since the height of a row depends on the font.
    ASSERT_TRUE(list->GetItemRect(1, &r1));
    ASSERT_GT(r1.bottom, r1.top);
    char text[32] = {};
    int16_t index = -2;
    const Point16 inItem{static_cast<int16_t>(r1.left + 5),
                         static_cast<int16_t>((r1.top + r1.bottom) / 2)};
    // True says that the test was carried out; whether an entry was hit is told by the index,
    // which is -1 for a miss.
    ASSERT_TRUE(list->ItemFromPoint(inItem, &index, 0, text, sizeof text));
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(text, "beta");
    // The variant with the arguments in the other order.
    index = -2;
    ASSERT_TRUE(list->ItemFromPoint(&index, inItem, nullptr, 0, 0));
    EXPECT_EQ(index, 1);

    // Inside the list, below the last item: no item.
    Rect16 r2{};
    ASSERT_TRUE(list->GetItemRect(2, &r2));
    // Makes sure that the point used next, 10 pixels below the last entry, is still inside the
    // list. With taller rows it would test the outside case instead.
    ASSERT_LT(r2.bottom + 10, 190 - 10);
    index = -2;
    // The native hit test names the nearest entry even for a point below the last one, so -1 here
    // depends on comparing the point with the entry's rectangle. Passing no text buffer is
    // allowed.
    ASSERT_TRUE(list->ItemFromPoint(Point16{inItem.x, static_cast<int16_t>(r2.bottom + 10)}, &index,
                                    0, nullptr, 0));
    EXPECT_EQ(index, -1);
    // Outside the list altogether.
    index = -2;
    ASSERT_TRUE(list->ItemFromPoint(Point16{-5, -5}, &index, 0, nullptr, 0));
    EXPECT_EQ(index, -1);
}

// Both lists are given a height of 22, but only the owner-drawn one accepts it. The plain list
// refuses to read or set a height and leaves the output at -1.
TEST_F(ListControlTest, ItemHeightsOnlyOnOwnerDrawnLists) {
    qenListControl* drawn = MakeList(101, kListOwnerDrawn, Rect16{10, 10, 120, 120}, 22);
    qenListControl* plain = MakeList(102, 0, Rect16{130, 10, 240, 120}, 22);
    int16_t height = 0;
    ASSERT_TRUE(drawn->GetItemHeight(&height));
    EXPECT_EQ(height, 22);
    ASSERT_TRUE(drawn->SetItemHeight(30));
    ASSERT_TRUE(drawn->GetItemHeight(&height));
    EXPECT_EQ(height, 30);
    Rect16 r{};
    ASSERT_TRUE(drawn->GetItemRect(1, &r));
    // The rows themselves must follow the new height, not just the number that is read back.
    EXPECT_EQ(r.bottom - r.top, 30);
    height = -1;
    EXPECT_FALSE(plain->GetItemHeight(&height));
    EXPECT_EQ(height, -1);
    EXPECT_FALSE(plain->SetItemHeight(30));
}

// With 23 entries in a box 30 pixels high, plenty remain below entry 5. A native list does not
// scroll past its last full view, so a short list could not bring entry 5 to the top.
TEST_F(ListControlTest, TopIndexScrollsTheList) {
    qenListControl* list = MakeList(101, 0, Rect16{10, 10, 120, 40});
    for (int i = 0; i < 20; ++i)
        list->Add("more");
    int16_t top = -1;
    ASSERT_TRUE(list->GetTopIndex(&top));
    EXPECT_EQ(top, 0);
    ASSERT_TRUE(list->SetTopIndex(5));
    ASSERT_TRUE(list->GetTopIndex(&top));
    EXPECT_EQ(top, 5);
}

}  // namespace
}  // namespace zdtest
