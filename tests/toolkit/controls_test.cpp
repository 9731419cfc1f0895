// The control base (tips, item data, bound list selections), check boxes bound to a variable or
// collecting several values, and the edit and float fields.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "platform/w32/controls.h"
#include "toolkit/context_menus.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// Each test gets a fresh dialog of its own and adds the controls it needs; values and events then
// reach those controls through the dialog.
class ControlsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        dlg = std::make_unique<qenDialog>(kIdDialog, "Controls", Rect16{0, 0, 300, 240}, 0, 0, nullptr);
    }
    void TearDown() override {
        // The dialog goes first, while the toolkit that the base class set up is still there for
        // its windows.
        dlg.reset();
        ToolkitTest::TearDown();
    }
    // Returns the control with its own type, so a test can create it, hand it to the dialog and
    // keep the pointer in one statement.
    template <class T>
    T* Add(T* c) {
        dlg->AddControl(c);
        return c;
    }
    // BM_CLICK makes the button act as if the user had clicked it. SendMessage returns only after
    // the click is handled, so the checks can follow at once.
    void Click(qenControl* c) {
        w32::SendMessageA(c->GetSysObj(), w32::BM_CLICK, 0, 0);
    }
    std::unique_ptr<qenDialog> dlg;
};

TEST_F(ControlsTest, ItemDataFollowsInsertionsAndDeletions) {
    auto* list = Add(new qenListControl(dlg.get(), 101, kListKeepsData, Rect16{10, 10, 100, 100}, 0));
    list->AddItem("a", 10);
    list->AddItem("b", 20);
    list->AddItem("c", 30);
    // Inserting before index 2 moves 30 to index 3, and its data has to move along with it: 10,
    // 20, 7, 30.
    ASSERT_TRUE(list->InsertItem(2, "x", 7));
    EXPECT_EQ(list->ItemData(), (std::vector<int32_t>{10, 20, 7, 30}));
    // Index -1 means the end of the list.
    list->InsertItem(-1, "y", 40);
    EXPECT_EQ(list->ItemData().back(), 40);
    ASSERT_TRUE(list->DeleteItem(0));
    EXPECT_EQ(list->ItemData(), (std::vector<int32_t>{20, 7, 30, 40}));
    int16_t index = 0;
    // A start of -1 searches from item 0. In 20, 7, 30, 40 the value 30 is at index 2.
    EXPECT_TRUE(list->FindByData(30, &index, -1));
    EXPECT_EQ(index, 2);
    // From index 3 on there is only 40. The search does not wrap round to the start, and a failed
    // one sets the index to -1.
    EXPECT_FALSE(list->FindByData(30, &index, 2));  // searched from start + 1
    EXPECT_EQ(index, -1);
    ASSERT_TRUE(list->ResetContent());
    EXPECT_TRUE(list->ItemData().empty());
    // A list without item data keeps none.
    auto* plain = Add(new qenListControl(dlg.get(), 102, 0, Rect16{110, 10, 200, 100}, 0));
    plain->AddItem("a", 10);
    EXPECT_TRUE(plain->ItemData().empty());
    // The item itself exists, but without kListKeepsData there is no value to give for it.
    EXPECT_FALSE(plain->GetItemData(0, nullptr));
}

TEST_F(ControlsTest, BoundDropDownsSelectByDataFirstThenByIndex) {
    auto* drop = Add(new qenDropDownControl(dlg.get(), 101, kListKeepsData, Rect16{10, 10, 150, 120}, nullptr, 0, 0));
    for (int32_t v : {10, 20, 30})
        drop->AddItem(v == 10 ? "ten" : v == 20 ? "twenty" : "thirty", v);
    // Any value other than -1 would do here; it shows that a failed search writes the index as
    // well.
    int16_t index = 5;
    EXPECT_FALSE(drop->SelectByData(99, &index));
    EXPECT_EQ(index, -1);
    int16_t sel = 0;
    // Neither adding items nor the failed search has selected anything.
    EXPECT_FALSE(Win_ComboGetCurSel(drop->GetSysObj(), &sel, nullptr, 0, nullptr));

    // The two bound values disagree on purpose: 30 belongs to item 2, while the index names item
    // 0. The data wins, and the index variable is then set to 2.
    int32_t data = 30, boundIndex = 0;
    drop->BindData(&data);
    drop->BindIndex(&boundIndex);
    ASSERT_EQ(dlg->DoModal(), 1);  // the shown event loads the bound values
    ASSERT_TRUE(Win_ComboGetCurSel(drop->GetSysObj(), &sel, nullptr, 0, nullptr));
    EXPECT_EQ(sel, 2);
    EXPECT_EQ(boundIndex, 2);
    // Hidden first, so that the next DoModal shows the dialog again and loads the changed values.
    dlg->Hide();
    // No item has the data 99, and index 5 does not exist either, so the selection falls back to
    // item 0.
    data = 99;
    boundIndex = 5;  // past the 3 items
    dlg->DoModal();
    ASSERT_TRUE(Win_ComboGetCurSel(drop->GetSysObj(), &sel, nullptr, 0, nullptr));
    EXPECT_EQ(sel, 0);
    // A selection change stores the index and the data.
    Win_ComboSetCurSel(drop->GetSysObj(), 1);
    // Setting the selection from the program sends no notification, so the message Windows would
    // send after a user's choice is sent by hand: the control's id in the low word and the
    // notification code in the high word.
    w32::SendMessageA(dlg->GetSysObj(), w32::WM_COMMAND, w32::MAKEWPARAM(101, w32::CBN_SELCHANGE),
                      reinterpret_cast<w32::LPARAM>(drop->GetSysObj()));
    EXPECT_EQ(boundIndex, 1);
    EXPECT_EQ(data, 20);
}

TEST_F(ControlsTest, TipsAndTheHoverTooltipText) {
    auto* text = Add(new qenTextControl(dlg.get(), 101, 0, "Tip", Rect16{10, 10, 100, 30}));
    text->SetToolTip("the tip", 7);
    EXPECT_EQ(text->GetTipKey(), 7);
    // The hover takes the text once the mouse moves again inside the control.
    PopUp_CreateHoverTimer();
    qenEvent move(kEvMouseMove, kEvGroupBasic, text);
    move.x = 20;
    move.y = 20;
    qenDialog::DispatchEvent(dlg.get(), 101, &move);
    // The first move only brings the mouse into the control. It takes this second one, a pixel
    // further, for the hover to pick up the tip.
    move.x = 21;
    qenDialog::DispatchEvent(dlg.get(), 101, &move);
    EXPECT_EQ(PopUp_HoverTipText(), "the tip");
    EXPECT_EQ(PopUp_HoverItem(), 7) << "the control's tip key is the hover's item";
    PopUp_FreeHoverTimer();
    // An empty text removes the tip altogether: the key 9 passed with it is not kept and reads 0
    // afterwards.
    text->SetToolTip("", 9);
    EXPECT_EQ(text->GetTipTextRaw(), nullptr);
    EXPECT_EQ(text->GetTipKey(), 0);
}

TEST_F(ControlsTest, BoundCheckBoxesStoreClicksAndNeverIndeterminate) {
    // -1 is neither off nor on, so the bound box starts out indeterminate, and showing the dialog
    // leaves it so.
    int16_t value = -1;
    auto* box = Add(new qenCheckBtnControl(dlg.get(), 101, 0x1, "Bound", Rect16{10, 10, 150, 30}, &value));
    EXPECT_TRUE(box->IsIndeterminate());
    ASSERT_EQ(dlg->DoModal(), 1);
    EXPECT_TRUE(box->IsIndeterminate());
    Click(box);
    // Either state is accepted after the click; what counts is that the variable no longer holds
    // -1 and agrees with the box.
    EXPECT_TRUE(value == 0 || value == 1);
    EXPECT_EQ(value, box->IsChecked() ? 1 : 0);

    // An unbound box's click reaches the dialog's handler.
    struct Counting : qenDialog {
        Counting() : qenDialog(kIdDialog, "C", Rect16{0, 0, 200, 100}, 0, 0, nullptr) {}
        // Adds one for each click event and ignores other reasons. The base handler is not called.
        void HandleItem(int32_t, qenEvent* e) override { clicks += e->reason == kEvCheckClicked; }
        int clicks = 0;
    } counting;
    // This box belongs to the other dialog, so it can't go through Add, which always uses dlg.
    auto* free = new qenCheckBtnControl(&counting, 101, 0, "Free", Rect16{10, 10, 150, 30});
    counting.AddControl(free);
    Click(free);
    EXPECT_EQ(counting.clicks, 1);
}

TEST_F(ControlsTest, BoolCheckBoxesCollectValues) {
    auto* box = Add(new qenBoolChkBtnControl(dlg.get(), 101, 0, "Many", Rect16{10, 10, 150, 30}));
    // Equal values from several objects add up to one common state.
    for (int i = 0; i < 3; ++i)
        box->AddValue(1);
    EXPECT_TRUE(box->IsChecked());
    int16_t state = -9;
    // False because nobody has clicked. The state is written anyway, which the start value -9
    // makes visible.
    EXPECT_FALSE(box->GetChangedValue(&state));
    EXPECT_EQ(state, 1);
    box->Reset();
    box->AddValue(1);
    // 0 after 1 makes the values differ, and AddValue reports the mixed state with true.
    EXPECT_TRUE(box->AddValue(0));
    EXPECT_TRUE(box->IsIndeterminate());
    Click(box);  // a click decides a mixed box
    EXPECT_FALSE(box->IsMixed());
    EXPECT_FALSE(box->IsIndeterminate());
    // After a click the box reports a change, with the state it now shows.
    EXPECT_TRUE(box->GetChangedValue(&state));
    EXPECT_EQ(state, box->IsChecked() ? 1 : 0);
    // Empty: hidden when its page shows.
    box->Reset();
    box->Activate(1);
    EXPECT_FALSE(box->IsVisible());
}

TEST_F(ControlsTest, FloatFieldsCollectValuesAndReportOnlyTypedChanges) {
    auto* f = Add(new qenFloatControl(dlg.get(), 101, 0, 0.0, Rect16{10, 10, 150, 31}));
    // A difference of 1e-9 counts as the same value, whereas 1.0 and 2.0 make the field mixed.
    const struct { std::vector<double> values; bool mixed; } cases[] = {
        {{1.0, 1.0, 1.000000001}, false}, {{1.0, 2.0}, true}};
    for (const auto& c : cases) {
        f->Reset();
        for (double v : c.values)
            f->AddValue(v);
        EXPECT_EQ(f->IsMixed(), c.mixed);
        char text[32];
        f->GetText(text, sizeof text);
        if (c.mixed) {
            // A mixed field shows no text, and DBL_MAX stands in for the loaded value, so no real
            // number can be taken for it.
            EXPECT_STREQ(text, "");
            EXPECT_EQ(f->LoadedValue(), DBL_MAX);
        }
    }
    f->Reset();
    // 0.50005 is 0.00005 away from 0.5 and still counts as equal, so false is returned for not
    // mixed.
    f->AddFloat(0.5f);
    EXPECT_FALSE(f->AddFloat(0.50005f));

    // Loaded with 10: left alone or typed "10" no change, "12" a change to 12, "abc" none.
    f->Reset();
    f->LoadValue(10.0);
    w32::SetFocus(f->GetSysObj());
    // The rows build on one another in the same field. The one without typing has to come first,
    // while the loaded text is still untouched.
    const struct { const char* typed; int16_t changed; double value; } typing[] = {
        {nullptr, 0, 10.0}, {"10", 0, 10.0}, {"12", 1, 12.0}, {"abc", 0, 10.0}};
    for (const auto& t : typing) {
        if (t.typed) {
            // Selecting everything lets the first character typed replace the old text. Otherwise
            // "12" after the row with "10" would leave "1012" in the field.
            Win_EditSetSel(f->GetSysObj(), 0, -1);
            for (const char* p = t.typed; *p; ++p)
                w32::SendMessageA(f->GetSysObj(), w32::WM_CHAR, static_cast<unsigned char>(*p), 0);
            // Typing replaced the text as a user does (the program's write would be marked).
        }
        double v = 0;
        // The comparison is always with the loaded 10 and not with the row before. So "abc",
        // though typed after "12", reports no change and gives back 10.
        EXPECT_EQ(f->GetValueOrDefault(&v), t.changed) << (t.typed ? t.typed : "(none)");
        EXPECT_DOUBLE_EQ(v, t.value);
    }
    EXPECT_TRUE(f->IsMixed());  // "abc"
}

TEST_F(ControlsTest, FieldHeightsHiddenEmptyFieldsAndLimits) {
    ASSERT_EQ(dlg->DoModal(), 1);
    auto* low = Add(new qenEditControl(dlg.get(), 101, 0, "", Rect16{10, 0, 100, 14}));
    auto* ok = Add(new qenEditControl(dlg.get(), 102, 0, "", Rect16{110, 0, 200, 20}));
    // Right and bottom of the created window are one past its last pixel.
    Rect16 r;
    low->GetRect(&r, 1);
    // The height of 14 was raised to 21, but the 20 of the other field is left as it is: 21 is
    // what a field that is too low gets, not the least height allowed.
    EXPECT_EQ(r.bottom, 21);
    ok->GetRect(&r, 1);
    EXPECT_EQ(r.bottom, 20);
    // 32767 is the largest signed 16-bit number; one more is refused.
    EXPECT_FALSE(low->LimitText(32768));
    EXPECT_TRUE(low->LimitText(100));
    EXPECT_EQ(low->GetLimitText(), 100);
    auto* f = Add(new qenFloatControl(dlg.get(), 103, 0, 1.0, Rect16{10, 40, 100, 61}));
    f->Reset();
    // A field that has collected no value is hidden when its page shows, though its window stays
    // enabled.
    f->Activate(1);
    EXPECT_FALSE(f->IsVisible());
    EXPECT_TRUE(w32::IsWindowEnabled(f->GetSysObj()));
    // One value is enough for the field to appear the next time it is activated.
    f->AddValue(3.0);
    f->Activate(1);
    EXPECT_TRUE(f->IsVisible());
}

}  // namespace
}  // namespace zdtest
