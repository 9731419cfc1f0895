// The dialog window class and the native-control wrappers: the window object slot, the lists of
// dialog windows, the rules of the list, combo, edit, check-box and tab wrappers, the modifier
// word, message-box answers and the Windows-1252 texts at the window system's edge.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// Exercises the dialog window class and the thin wrappers over its native controls. SetUp opens
// one plain dialog, and D() hands its window to the tests as the parent for the controls they
// make. The tests call the wrappers directly and check both the answer and what lands in the
// out-parameters, and some also look past the wrappers at the native state. The list of modeless
// dialogs is shared by the dialogs open at the time, so counts there are taken relative to a
// starting value.
class DialogClassTest : public ToolkitTest {
protected:
    // The dialog has style 0 and so needs the frame window as its owner; the toolkit's own set-up
    // therefore has to run first.
    void SetUp() override {
        ToolkitTest::SetUp();
        dlg = std::make_unique<qenDialog>(kIdDialog, "Wrappers", Rect16{0, 0, 300, 200}, 0, 0,
                                          nullptr);
        ASSERT_NE(dlg->GetSysObj(), nullptr);
    }
    // The dialog goes while the toolkit is still up. In the other order its destructor would run
    // after its surroundings had been torn down.
    void TearDown() override {
        dlg.reset();
        ToolkitTest::TearDown();
    }
    w32::HWND D() const { return dlg->GetSysObj(); }
    std::unique_ptr<qenDialog> dlg;
};

TEST_F(DialogClassTest, TheObjectLivesInItsSlotOfDialogWindowsOnly) {
    qenDialog* object = nullptr;
    ASSERT_TRUE(Win_GetWindowObject(D(), &object));
    EXPECT_EQ(object, dlg.get());
    // The object pointer is kept in the extra bytes that the window class reserves per window, so
    // the class must ask for exactly as many as the slot layout counts on.
    EXPECT_EQ(w32::GetClassLongPtrA(D(), w32::GCL_CBWNDEXTRA), kDialogExtraBytes);
    EXPECT_EQ(reinterpret_cast<qenDialog*>(w32::GetWindowLongPtrA(D(), kDialogObjectSlot)), dlg.get());
    // The frame is of another class, so a write to it is refused, and the read on the next line
    // has nothing to find either.
    EXPECT_FALSE(Win_SetWindowObject(Win_FrameWindow(), dlg.get()));
    EXPECT_FALSE(Win_GetWindowObject(Win_FrameWindow(), &object));
    EXPECT_TRUE(Win_IsDialogWindow(D()));
    EXPECT_FALSE(Win_IsDialogWindow(Win_FrameWindow()));
    // The owner is the frame; without frame and without the no-owner flag nothing is made.
    EXPECT_EQ(w32::GetParent(D()), Win_FrameWindow());
}

// Closing a dialog empties its place in the list instead of moving the later ones up, and the next
// dialog fills the gap. With n windows before, a and b make n + 2; a leaves, c takes its place,
// and the count is n + 2 again, not n + 3.
TEST_F(DialogClassTest, DestroyedDialogWindowsLeaveSlotsThatTheNextOneTakes) {
    const int32_t before = Win_ModelessDialogCount();
    auto a = std::make_unique<qenDialog>(kIdDialog, "A", Rect16{0, 0, 50, 50}, 0, 0, nullptr);
    auto b = std::make_unique<qenDialog>(kIdDialog, "B", Rect16{0, 0, 50, 50}, 0, 0, nullptr);
    EXPECT_EQ(Win_ModelessDialogCount(), before + 2);
    const w32::HWND aw = a->GetSysObj();
    int32_t slot = -1;
    // The place of a is searched for, not assumed to be the last but one, because a may itself
    // have filled an earlier gap.
    for (int32_t i = 0; i < Win_ModelessDialogCount(); ++i)
        if (Win_ModelessDialogAt(i) == aw)
            slot = i;
    a.reset();
    EXPECT_EQ(Win_ModelessDialogAt(slot), nullptr);
    auto c = std::make_unique<qenDialog>(kIdDialog, "C", Rect16{0, 0, 50, 50}, 0, 0, nullptr);
    EXPECT_EQ(Win_ModelessDialogAt(slot), c->GetSysObj());
    EXPECT_EQ(Win_ModelessDialogCount(), before + 2);
    Win_AddModelessDialog(c->GetSysObj());  // at most once
    EXPECT_EQ(Win_ModelessDialogCount(), before + 2);
}

TEST_F(DialogClassTest, ListAndComboSelectionRules) {
    w32::HWND list = Win_CreateListBox(D(), 101, Rect16{10, 10, 100, 100}, 0, 0);
    w32::HWND combo = Win_CreateComboBox(D(), 102, Rect16{110, 10, 200, 100}, 0);
    ASSERT_TRUE(list && combo);
    // Position -1 appends, so "alpha" gets index 0 and "beta" index 1 in both controls; the index
    // checks below rest on this order.
    for (const char* t : {"alpha", "beta"}) {
        EXPECT_TRUE(Win_ListInsertString(list, -1, t));
        EXPECT_TRUE(Win_ComboInsertString(combo, -1, t));
    }
    int16_t index = -1;
    EXPECT_TRUE(Win_ListSetCurSel(list, 1));
    // The native list box answers -1 with its error value even when the clearing worked, so the
    // wrapper cannot simply pass that answer on.
    EXPECT_TRUE(Win_ListSetCurSel(list, -1));  // clears, and counts as success
    EXPECT_FALSE(Win_ListGetCurSel(list, &index, nullptr, 0, nullptr));
    EXPECT_TRUE(Win_ComboSetCurSel(combo, -1));
    EXPECT_TRUE(Win_ComboSelectString(combo, "beta"));
    EXPECT_FALSE(Win_ComboSelectString(combo, "gamma"));  // fails and keeps the selection
    char text[16] = {};
    // Read after the failed search for "gamma", so index 1 also proves that "beta" stayed
    // selected.
    ASSERT_TRUE(Win_ComboGetCurSel(combo, &index, text, sizeof text, nullptr));
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(text, "beta");
    EXPECT_TRUE(Win_ComboSelectString(combo, nullptr));  // null clears
    EXPECT_FALSE(Win_ComboGetCurSel(combo, &index, nullptr, 0, nullptr));
    // A text copy needs room for the whole item.
    int16_t length = 0;
    // "alpha" has 5 characters and needs 6 bytes with the closing zero. A buffer of 5 is refused,
    // yet the length is still reported, so a caller can size a second attempt.
    EXPECT_FALSE(Win_ListGetText(list, 0, text, 5, &length));
    EXPECT_EQ(length, 5);
    EXPECT_TRUE(Win_ListGetText(list, 0, text, 6, &length));
    EXPECT_STREQ(text, "alpha");
    // Null windows and buffers answer 0 without a call.
    EXPECT_FALSE(Win_ListInsertString(nullptr, -1, "x"));
    EXPECT_FALSE(Win_ListInsertString(list, -1, nullptr));
}

TEST_F(DialogClassTest, EditAndCheckBoxRules) {
    w32::HWND edit = Win_CreateEdit(D(), 101, Rect16{10, 10, 100, 31}, "abc", 0);
    ASSERT_TRUE(edit);
    // The limit is read back through an int16_t, whose largest value is 32767; 32768 is refused
    // instead of wrapping round to a negative limit.
    EXPECT_FALSE(Win_EditLimitText(edit, 32768));
    EXPECT_TRUE(Win_EditLimitText(edit, 32767));
    int16_t limit = 0;
    ASSERT_TRUE(Win_EditGetLimitText(edit, &limit));
    EXPECT_EQ(limit, 32767);
    EXPECT_TRUE(Win_EditSetSel(edit, 1, 2));
    int16_t a = 0, b = 0;
    // With neither end asked for, the call fails; with both pointers it gives the range set above,
    // start 1 and end 2.
    EXPECT_FALSE(Win_EditGetSel(edit, nullptr, nullptr));
    ASSERT_TRUE(Win_EditGetSel(edit, &a, &b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);

    w32::HWND box = Win_CreateCheckBox(D(), 102, Rect16{10, 40, 100, 60}, "box", 0x1);
    ASSERT_TRUE(box);
    // Pairs of the value set and the value read back: 0 and 2 are kept, while 1, 3 and -5 all read
    // as 1.
    const struct { int16_t set, read; } cases[] = {{2, 2}, {3, 1}, {1, 1}, {0, 0}, {-5, 1}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Win_SetCheckState(box, c.set));
        EXPECT_EQ(Win_GetCheckState(box), c.read) << c.set;
    }
    EXPECT_EQ(Win_GetCheckState(nullptr), 0);
}

// Both edit calls use the same parent, id and rectangle, so only the flag can explain the
// different answers.
TEST_F(DialogClassTest, AnEditGoesIntoAnOwnerDrawnWindowOnlyWithItsFlag) {
    w32::HWND owner = Win_CreateOwnerDrawWindow(D(), Rect16{10, 10, 200, 100}, "", 103, 0);
    ASSERT_TRUE(owner);
    EXPECT_EQ(Win_CreateEdit(owner, 104, Rect16{0, 0, 50, 21}, "", 0), nullptr);
    EXPECT_NE(Win_CreateEdit(owner, 104, Rect16{0, 0, 50, 21}, "", kCtlInOwnerDraw), nullptr);
    // Other parents need the dialog.
    EXPECT_EQ(Win_CreateStatic(owner, 105, Rect16{0, 0, 50, 21}, "", 0), nullptr);
}

TEST_F(DialogClassTest, TabRequestsFirstSendTheTabControlToTheBottom) {
    w32::HWND tab = Win_CreateTabControl(D(), 101, Rect16{5, 5, 280, 180}, 0);
    // The page gives the tab control a sibling. Alone, it would be top and bottom child at once
    // and the order could not be tested.
    w32::HWND page = Win_CreateStatic(D(), 102, Rect16{20, 40, 100, 60}, "page", 0);
    ASSERT_TRUE(tab && page);
    // GW_CHILD gives the topmost child of the dialog and GW_HWNDLAST the last of its siblings,
    // which is the bottom of the stacking order.
    auto bottom = [&] { return w32::GetWindow(w32::GetWindow(D(), w32::GW_CHILD), w32::GW_HWNDLAST) == tab; };
    // Each request is preceded by a raise, so that finding the tab control at the bottom
    // afterwards is the work of that request and not left over from the one before.
    auto raise = [&] { Win_BringToTop(tab); ASSERT_FALSE(bottom()); };
    raise();
    EXPECT_TRUE(Win_TabInsertItem(tab, -1, "First"));
    EXPECT_TRUE(bottom());
    raise();
    EXPECT_TRUE(Win_TabInsertItem(tab, -1, "Second"));
    raise();
    int16_t count = 0;
    EXPECT_TRUE(Win_TabGetCount(tab, &count));
    EXPECT_TRUE(bottom());
    EXPECT_EQ(count, 2);
    raise();
    EXPECT_TRUE(Win_TabSelectByText(tab, "Second"));
    EXPECT_TRUE(bottom());
    int16_t index = -1;
    char text[32];
    ASSERT_TRUE(Win_TabGetCurSel(tab, &index, text, sizeof text));
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(text, "Second");
    EXPECT_FALSE(Win_TabSelectByText(tab, "second"));  // case counts
}

TEST_F(DialogClassTest, TheModifierWordAtRestAndTheMessageBoxAnswers) {
    EXPECT_EQ(Win_GetModifierState(), 896u);
    // An answer is scripted before the call that consumes it. The wrapper turns the system's
    // button into the toolkit's own number: No 92, Yes 93, Cancel 99, OK 98.
    session.dialogs().ScriptMessageBox(plat::kIdNo);
    EXPECT_EQ(Win_DialogMessageBox(D(), 4, "Replace?", "Dump"), 92);
    session.dialogs().ScriptMessageBox(plat::kIdYes);
    EXPECT_EQ(Win_DialogMessageBox(D(), 4, "Replace?", "Dump"), 93);
    session.dialogs().ScriptMessageBox(plat::kIdCancel);
    EXPECT_EQ(Win_DialogMessageBox(D(), 2, "Go on?", "Dump"), 99);
    session.dialogs().ScriptMessageBox(plat::kIdOk);
    EXPECT_EQ(Win_DialogMessageBox(D(), 1, "Done", "Dump"), 98);
    // A parent that is no dialog window, or a null text, gives 0, which none of the four buttons
    // above uses.
    EXPECT_EQ(Win_DialogMessageBox(Win_FrameWindow(), 1, "Done", "Dump"), 0);
    EXPECT_EQ(Win_DialogMessageBox(D(), 1, nullptr, "Dump"), 0);
}

TEST_F(DialogClassTest, ProgramTextsAreWindows1252AtTheEdge) {
    w32::HWND edit = Win_CreateEdit(D(), 101, Rect16{10, 10, 100, 31}, "", 0);
    // The degree sign and the accented e take one byte each in Windows-1252 and two in UTF-8, so
    // these 8 bytes become 10 inside the control and 8 again on the way out.
    ASSERT_TRUE(Win_SetText(edit, "30\xB0 caf\xE9"));
    EXPECT_EQ(w32::WindowText(edit), "30\xC2\xB0 caf\xC3\xA9");  // UTF-8 inside
    char back[32] = {};
    EXPECT_EQ(Win_GetText(edit, back, sizeof back), 8);
    EXPECT_STREQ(back, "30\xB0 caf\xE9");
    // A character with no Windows-1252 form reads as '?'; the euro sign has one.
    w32::SetWindowTextA(edit, "\xE2\x82\xAC \xE4\xB8\xAD");
    // The control now holds 7 bytes of UTF-8 for three characters; the program reads one byte for
    // each, 0x80, a space and '?'.
    Win_GetText(edit, back, sizeof back);
    EXPECT_STREQ(back, "\x80 ?");
    // The length counts Windows-1252 bytes, not the 7 stored ones, so it agrees with what
    // Win_GetText copies.
    EXPECT_EQ(Win_GetTextLength(edit), 3);
}

}  // namespace
}  // namespace zdtest
