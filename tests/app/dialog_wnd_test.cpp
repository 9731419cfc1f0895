// The dialog window procedure: native messages and control notifications become toolkit events,
// in the order and with the answers the dialogs rely on; the key routing of open dialogs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// Feeds native messages to a dialog window and checks the toolkit events that come out. A message
// goes through the window procedure, becomes an event and reaches the item handler of a recording
// dialog, which appends a copy to its list; tests then read that list, the native answer or the
// control's state. Most messages are sent and take effect at once, but posted ones, such as the
// focus event, appear only after the queue is pumped. Tests with several steps clear the list or
// count on from the earlier entries.
struct Seen {
    int16_t group, reason;
    int32_t id;
    int8_t key;
    int16_t changed;  // the control's set-by-program mark during the event
    uint32_t state;
};

// A dialog that records every event its item handler sees.
class RecordingDialog : public qenDialog {
public:
    RecordingDialog(uint32_t style = 0)
        : qenDialog(kIdDialog, "Recording", Rect16{0, 0, 300, 200}, style, 0, nullptr) {}
    // The values are copied during the event because the changed mark is lowered right after it.
    // Events without a control record 0 for the mark.
    void HandleItem(int32_t id, qenEvent* e) override {
        seen.push_back({e->group, e->reason, id, e->key,
                        e->control ? e->control->IsChanged() : int16_t{0}, e->state});
        // Only a tab change is ever marked handled, and only on request; other events stay
        // unhandled so that the toolkit's own reaction still follows, such as Cancel ending the
        // dialog.
        if (e->group == kEvGroupTabSet && e->reason == kEvTabChanging && keepTab)
            e->handled = 1;
    }
    // Counts by reason alone, whatever the group or id, since the last clear of the list.
    int Count(int16_t reason) const {
        int n = 0;
        for (const Seen& s : seen)
            n += s.reason == reason;
        return n;
    }
    std::vector<Seen> seen;
    bool keepTab = false;
};

class DialogWndTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        dlg = std::make_unique<RecordingDialog>();
        ASSERT_NE(dlg->GetSysObj(), nullptr);
    }
    void TearDown() override {
        dlg.reset();
        ToolkitTest::TearDown();
    }
    w32::HWND D() const { return dlg->GetSysObj(); }
    std::unique_ptr<RecordingDialog> dlg;
};

TEST_F(DialogWndTest, CommandsWithoutAControlWindowUseTheMappedIds) {
    dlg->AddControl(new qenPushBtnControl(dlg.get(), kIdCancel, 0, "Cancel", Rect16{10, 10, 80, 35}));
    dlg->AddControl(new qenPushBtnControl(dlg.get(), kIdNo, 0, "No", Rect16{90, 10, 160, 35}));
    // An lParam of 0 means that no control window sent the command, so the procedure has to
    // translate the native IDNO into kIdNo to find the button.
    w32::SendMessageA(D(), w32::WM_COMMAND, w32::IDNO, 0);
    ASSERT_EQ(dlg->seen.size(), 1u);
    EXPECT_EQ(dlg->seen[0].id, kIdNo);
    EXPECT_EQ(dlg->seen[0].reason, kEvPushed);
    // Cancel, left to the base handler, ends the dialog with 0.
    w32::SendMessageA(D(), w32::WM_COMMAND, w32::IDCANCEL, 0);
    ASSERT_EQ(dlg->seen.size(), 2u);
    EXPECT_EQ(dlg->seen[1].id, kIdCancel);
    EXPECT_TRUE(dlg->IsEnded());
    EXPECT_EQ(dlg->GetResult(), 0);
}

TEST_F(DialogWndTest, EscapeGivesExactlyOneCloseEvent) {
    // A close left unhandled could end the dialog at the first event and hide a second one.
    struct Closing : RecordingDialog {
        void HandleItem(int32_t id, qenEvent* e) override {
            RecordingDialog::HandleItem(id, e);
            if (e->reason == kEvDlgClose)
                e->handled = 1;  // keep the dialog open to count
        }
    } d;
    // With style 0 DoModal does not wait for the dialog to end: it answers 1 with the dialog open,
    // and the test runs its own message loop below.
    ASSERT_EQ(d.DoModal(), 1);
    // The fixture's dialog exists too, so the focus decides that Escape is meant for d.
    w32::SetFocus(d.GetSysObj());
    // The idle step runs between press and release, so its count of 0 shows that the press alone
    // closes nothing. Quit then ends the loop below.
    driver().KeyDown(w32::VK_ESCAPE).OnIdle([&] { EXPECT_EQ(d.Count(kEvDlgClose), 0); })
        .KeyUp(w32::VK_ESCAPE).Quit();
    // The pumps of the program route keys to the dialogs.
    ASSERT_TRUE(session.Run([] {
        for (;;) {
            w32::MSG m;
            if (w32::GetMessageA(&m, nullptr, 0, 0) <= 0)
                return;
            // A key taken by the routing must not be translated and dispatched as well, or the
            // dialog could see it twice.
            if (Win_RouteKeyToDialog(&m))
                continue;
            w32::TranslateMessage(&m);
            w32::DispatchMessageA(&m);
        }
    }));
    EXPECT_EQ(d.Count(kEvDlgClose), 1);
    EXPECT_TRUE(w32::IsWindow(d.GetSysObj()));
}

TEST_F(DialogWndTest, EditFocusComesAfterTheMoveWhileTypingIsReportedAtOnce) {
    auto* edit = new qenEditControl(dlg.get(), 101, 0, "", Rect16{10, 10, 100, 31});
    dlg->AddControl(edit);
    w32::SetFocus(edit->GetSysObj());
    EXPECT_EQ(dlg->Count(kEvSetFocus), 0);  // posted, not sent
    PumpAllPending();
    ASSERT_EQ(dlg->Count(kEvSetFocus), 1);
    EXPECT_EQ(w32::GetFocus(), edit->GetSysObj());
    // Drops the focus event, so that the counts and the last entry below belong to the text change
    // alone.
    dlg->seen.clear();
    // A write by the program: its change event sees the mark raised.
    edit->SetTextByProgram("12");
    ASSERT_EQ(dlg->Count(kEvTextChange), 1);
    EXPECT_EQ(dlg->seen.back().changed, 1);
    EXPECT_EQ(edit->IsChanged(), 0);  // lowered after the event
    // Typing: reported at once, mark lowered.
    dlg->seen.clear();
    w32::SendMessageA(edit->GetSysObj(), w32::WM_CHAR, '3', 0);
    ASSERT_EQ(dlg->Count(kEvTextChange), 1);
    EXPECT_EQ(dlg->seen.back().changed, 0);
}

TEST_F(DialogWndTest, ScrollLineUpAtZeroStaysAndStillReports) {
    struct SliderCtl : qenControl {
        SliderCtl(qenDialog* d) : qenControl(d, kObjSlider, 101, 0) {
            AttachWindow(Win_CreateSlider(d->GetSysObj(), 101, Rect16{10, 10, 200, 27}, 0x1));
        }
    };
    auto* s = new SliderCtl(dlg.get());
    dlg->AddControl(s);
    Win_SetScrollRange(s->GetSysObj(), 0, 100);
    // The two words are the line step, 5, and the page step, 20. Line up from 0 would give -5 and
    // is held at 0; page down then gives 0 + 20 = 20.
    Win_SetWindowUserWords(s->GetSysObj(), 5, 20);
    Win_SetScrollPos(s->GetSysObj(), 0);
    // The lParam carries the slider's window, which tells the procedure which control is being
    // scrolled.
    w32::SendMessageA(D(), w32::WM_HSCROLL, w32::SB_LINEUP, reinterpret_cast<w32::LPARAM>(s->GetSysObj()));
    int16_t pos = -1;
    Win_GetScrollPos(s->GetSysObj(), &pos);
    EXPECT_EQ(pos, 0);
    // The event is sent even though the position did not move, so handlers must not take it as
    // proof of a change.
    EXPECT_EQ(dlg->Count(2306), 1);
    w32::SendMessageA(D(), w32::WM_HSCROLL, w32::SB_PAGEDOWN, reinterpret_cast<w32::LPARAM>(s->GetSysObj()));
    Win_GetScrollPos(s->GetSysObj(), &pos);
    EXPECT_EQ(pos, 20);
    EXPECT_EQ(dlg->Count(2309), 1);
    int16_t line = 0, page = 0;
    Win_SetWindowUserWords(s->GetSysObj(), -1, 30);  // -1 keeps the line step
    Win_GetWindowUserWords(s->GetSysObj(), &line, &page);
    EXPECT_EQ(line, 5);
    EXPECT_EQ(page, 30);
}

TEST_F(DialogWndTest, AHandledSelectionChangingKeepsTheOldTab) {
    struct TabCtl : qenControl {
        TabCtl(qenDialog* d) : qenControl(d, kObjTabSet, 101, 0) {
            AttachWindow(Win_CreateTabControl(d->GetSysObj(), 101, Rect16{5, 5, 280, 180}, 0));
        }
    };
    auto* tab = new TabCtl(dlg.get());
    dlg->AddControl(tab);
    Win_TabInsertItem(tab->GetSysObj(), -1, "One");
    Win_TabInsertItem(tab->GetSysObj(), -1, "Two");
    Win_TabSetCurSel(tab->GetSysObj(), 0);
    // The notification is built by hand, so the test sees the answer that the native tab control
    // would get; the window and id in the header name the sender.
    w32::NMHDR nm;
    nm.hwndFrom = tab->GetSysObj();
    nm.idFrom = 101;
    nm.code = w32::TCN_SELCHANGING;
    dlg->keepTab = true;
    // A nonzero answer tells the native control to refuse the change, so a handled event becomes 1
    // and an unhandled one 0, which lets the new tab come up.
    EXPECT_EQ(w32::SendMessageA(D(), w32::WM_NOTIFY, 101, reinterpret_cast<w32::LPARAM>(&nm)), 1);
    dlg->keepTab = false;
    EXPECT_EQ(w32::SendMessageA(D(), w32::WM_NOTIFY, 101, reinterpret_cast<w32::LPARAM>(&nm)), 0);
    EXPECT_EQ(dlg->Count(kEvTabChanging), 2);
}

TEST_F(DialogWndTest, SizeEventsOnlyForARestoredDialog) {
    // The size is a usable 10 x 10 in both messages, so it is the kind of sizing in wParam that
    // holds the event back.
    w32::SendMessageA(D(), w32::WM_SIZE, 1 /* SIZE_MINIMIZED */, w32::MAKELPARAM(10, 10));
    w32::SendMessageA(D(), w32::WM_SIZE, 2 /* SIZE_MAXIMIZED */, w32::MAKELPARAM(10, 10));
    EXPECT_EQ(dlg->Count(kEvDlgSize), 0);
    w32::SendMessageA(D(), w32::WM_SIZE, w32::SIZE_RESTORED, w32::MAKELPARAM(120, 80));
    EXPECT_EQ(dlg->Count(kEvDlgSize), 1);
}

TEST_F(DialogWndTest, LetterKeysGoToTheDialogManagerAndTheirCharactersToTheDialog) {
    auto* edit = new qenEditControl(dlg.get(), 101, 0, "", Rect16{10, 10, 100, 31});
    dlg->AddControl(edit);
    w32::SetFocus(edit->GetSysObj());
    PumpAllPending();
    dlg->seen.clear();
    // The messages are given straight to the routing function without passing through the queue,
    // so its answer can be checked for each one.
    w32::MSG down{};
    down.hwnd = edit->GetSysObj();
    down.message = w32::WM_KEYDOWN;
    down.wParam = 'A';
    // No code for a letter: the modeless dialogs' dialog manager takes it.
    EXPECT_EQ(Win_RouteKeyToDialog(&down), 1);
    EXPECT_EQ(dlg->Count(kEvKeyDown), 0);
    w32::MSG ch = down;
    ch.message = w32::WM_CHAR;
    ch.wParam = 'a';
    Win_RouteKeyToDialog(&ch);
    ASSERT_EQ(dlg->Count(kEvKeyDown), 1);
    EXPECT_EQ(dlg->seen[0].key, 'a');
    // The event names the edit control that the message was addressed to, not the dialog.
    EXPECT_EQ(dlg->seen[0].id, 101);
    // Tab has a code of its own.
    dlg->seen.clear();
    w32::MSG tab = down;
    tab.wParam = w32::VK_TAB;
    // Unlike the letter, Tab is reported from the key-down message itself, as key 9, with no
    // character message needed.
    Win_RouteKeyToDialog(&tab);
    ASSERT_EQ(dlg->Count(kEvKeyDown), 1);
    EXPECT_EQ(dlg->seen[0].key, 9);
    // Other messages take no part.
    w32::MSG up = down;
    up.message = w32::WM_KEYUP;
    // An answer of 0 leaves the message to the caller, which translates and dispatches it as
    // usual.
    EXPECT_EQ(Win_RouteKeyToDialog(&up), 0);
}

TEST_F(DialogWndTest, AMessageForADialogWithoutItsObjectGoesToTheDefaultProcedure) {
    // Made without a qenDialog, so its object slot is never filled and the procedure has no object
    // to pass events to.
    const w32::HWND bare = Win_CreateDialogWindow(nullptr, "Bare", Rect16{0, 0, 100, 100}, 0);
    ASSERT_TRUE(bare);
    // DM_SETDEFID / DM_GETDEFID are the default procedure's own.
    w32::SendMessageA(bare, w32::DM_SETDEFID, 77, 0);
    // The answer holds the id in its low word and a flag in its high word, so only the low word is
    // compared.
    EXPECT_EQ(w32::LOWORD(static_cast<uintptr_t>(w32::SendMessageA(bare, w32::DM_GETDEFID, 0, 0))), 77);
    // A close is the default procedure's Cancel command, not a toolkit event.
    EXPECT_EQ(w32::SendMessageA(bare, w32::WM_CLOSE, 0, 0), 0);
    // No dialog object owns this window, so the test has to destroy it itself.
    Win_DestroyNative(bare);
}

TEST_F(DialogWndTest, ButtonPressesOverAListPointAtItsItemInItsOwnCoordinates) {
    auto* list = new qenListControl(dlg.get(), 101, 0, Rect16{50, 60, 200, 160}, 0);
    dlg->AddControl(list);
    list->Add("first");
    list->Add("second");
    Rect16 item;
    ASSERT_TRUE(Win_ListGetItemRect(list->GetSysObj(), 1, &item));
    // A point inside the second item, given in the dialog's client coordinates.
    w32::POINT pt{item.left + 5, item.top + 2};
    // The item rectangle is in the list's coordinates, but a parent notification carries the
    // dialog's. The procedure must map the point back before it looks for the item.
    w32::MapWindowPoints(list->GetSysObj(), D(), &pt, 1);
    w32::SendMessageA(D(), w32::WM_PARENTNOTIFY, w32::MAKEWPARAM(w32::WM_RBUTTONDOWN, 101),
                      w32::MAKELPARAM(pt.x, pt.y));
    ASSERT_EQ(dlg->Count(kEvMouseBtn), 1);
    EXPECT_EQ(dlg->seen.back().id, 101);
    // Bit 2 of the state stands for the right button, the one pressed here.
    EXPECT_TRUE(dlg->seen.back().state & 2);
    // Below the last item: nothing.
    w32::POINT below{60, 150};
    w32::SendMessageA(D(), w32::WM_PARENTNOTIFY, w32::MAKEWPARAM(w32::WM_LBUTTONDOWN, 101),
                      w32::MAKELPARAM(below.x, below.y));
    EXPECT_EQ(dlg->Count(kEvMouseBtn), 1);
}

}  // namespace
}  // namespace zdtest
