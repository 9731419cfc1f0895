// Contract tests of the standard controls: which actions notify the owner (only the user's),
// in which order, and what the controls keep.
#include "platform_test_support.h"

#include "platform/w32/clipboard.h"
#include "platform/w32/controls.h"

#include <string>

namespace zdtest::platform {
namespace {

using zdtest::ui::kCtrl;
using zdtest::ui::kShift;

// The notifications the owner receives, as readable words.
std::vector<std::string>& Seen() {
    // One list serves the hook and the tests. It outlives a single test, so SetUp empties it, and
    // a test that makes unwanted notifications while preparing a control empties it again.
    static std::vector<std::string> seen;
    return seen;
}

// Installs a hook that writes down what the owner is told. Both parameters are captured by value,
// so the hook stays valid after this function returns. It answers only TCN_SELCHANGING, with
// vetoTabChange; every other message is at most noted and gets no answer from here.
void RecordNotifications(HWND owner, LRESULT vetoTabChange = 0) {
    SetHook([owner, vetoTabChange](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (h != owner)
            return std::nullopt;
        // Only controls put their window in lParam; a menu or accelerator command carries 0 there
        // and is not recorded.
        if (msg == WM_COMMAND && lParam)
            Seen().push_back("cmd " + std::to_string(HIWORD(wParam)));
        if (msg == WM_NOTIFY) {
            // Codes of the common controls are negative numbers kept in an unsigned field, so the
            // cast to int makes them readable. N() casts in the same way, or the words would never
            // match.
            const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
            Seen().push_back("notify " + std::to_string(static_cast<int>(nm->code)));
            if (nm->code == TCN_SELCHANGING)
                return vetoTabChange;
        }
        // Trackbars report through the same two messages as scroll bars, so both give "scroll"
        // words. Only the request in the low word is kept; the thumb position in the high word is
        // not compared.
        if (msg == WM_VSCROLL || msg == WM_HSCROLL)
            Seen().push_back("scroll " + std::to_string(LOWORD(wParam)));
        return std::nullopt;
    });
}

// One row of the matrix: a control, one action on it and what the owner must hear. fill and check
// may be null and are then skipped; act is called for every row.
struct Case {
    const char* name;
    const char* cls;
    // Added to WS_CHILD | WS_VISIBLE when the control is created.
    DWORD style;
    // Fills the control; runs before recording starts.
    std::function<void(HWND)> fill;
    // The action: program calls run at once, user actions add script steps.
    std::function<void(HWND, zdtest::ui::Driver&)> act;
    // Compared whole and in order, so an extra, missing or swapped notification fails. Focus
    // notifications are taken out beforehand and must not be listed here.
    std::vector<std::string> expected;
    // What the control holds afterwards.
    std::function<void(HWND)> check;
};

// W, N and S build the same words as the hook in RecordNotifications; a change of the wording
// there has to be made here too.
std::string W(int code) { return "cmd " + std::to_string(code); }
std::string N(UINT code) { return "notify " + std::to_string(static_cast<int>(code)); }
std::string S(int code) { return "scroll " + std::to_string(code); }

// Adding strings selects nothing. That is why the arrow key case needs two presses of Down to
// reach item 1: the first one lands on item 0.
void FillList(HWND h) {
    for (const char* t : {"alpha", "beta", "gamma"})
        SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
}
void FillCombo(HWND h) {
    for (const char* t : {"alpha", "beta", "gamma"})
        SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
}
// The mask names the text as the only valid field, so the rest of the item may stay unset. The
// first tab inserted becomes the selected one, which the veto test relies on when it expects index
// 0 afterwards.
void FillTabs(HWND h) {
    const char* names[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i) {
        TCITEMA item;
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(names[i]);
        SendMessageA(h, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}
// With a range of 0 to 99 and a page of 10, the last position the thumb can reach is 99 - 10 + 1 =
// 90. Starting at 0 puts the thumb right below the top arrow, where the drag case presses.
void FillScroll(HWND h) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 0;
    SetScrollInfo(h, SB_CTL, &si, FALSE);
}
// The range is packed into lParam, minimum 0 in the low word and maximum 10 in the high word.
void FillTrack(HWND h) { SendMessageA(h, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10)); }
// The rectangle is in the control's client coordinates, so its middle can be passed to Click
// unchanged.
RECT TabRect(HWND h, int i) {
    RECT r;
    SendMessageA(h, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
}
RECT ListItemRect(HWND h, int i) {
    RECT r;
    SendMessageA(h, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
}

// Built once, on the first call. The actions capture nothing and get the control and the driver as
// arguments, so the rows can be shared by all iterations.
const std::vector<Case>& Cases() {
    // Rows that call SetFocus clear the record right after it, so that only the key presses count.
    // The scroll bar rows depend on the 17 by 100 size given at creation: y 95 hits the lower
    // arrow, 70 the trough below the thumb and 20 the thumb. At the limit of 2, typing "123" gives
    // two update and change pairs, then EN_MAXTEXT for the refused third character.
    static const std::vector<Case> cases = {
        {"edit text set by program", WC_EDIT, WS_TABSTOP, nullptr,
         [](HWND h, auto&) { SetWindowTextA(h, "12.5"); }, {W(EN_UPDATE), W(EN_CHANGE)},
         [](HWND h) { EXPECT_EQ(WindowText(h), "12.5"); }},
        {"edit typed by the user", WC_EDIT, WS_TABSTOP, nullptr,
         [](HWND h, auto& d) { SetFocus(h); Seen().clear(); d.Type("7"); },
         {W(EN_UPDATE), W(EN_CHANGE)}, [](HWND h) { EXPECT_EQ(WindowText(h), "7"); }},
        {"edit at its limit", WC_EDIT, WS_TABSTOP,
         [](HWND h) { SendMessageA(h, EM_SETLIMITTEXT, 2, 0); },
         [](HWND h, auto& d) { SetFocus(h); Seen().clear(); d.Type("123"); },
         {W(EN_UPDATE), W(EN_CHANGE), W(EN_UPDATE), W(EN_CHANGE), W(EN_MAXTEXT)},
         [](HWND h) { EXPECT_EQ(WindowText(h), "12"); }},
        {"list selection set by program", WC_LISTBOX, LBS_NOTIFY, FillList,
         [](HWND h, auto&) { SendMessageA(h, LB_SETCURSEL, 2, 0); }, {},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, LB_GETCURSEL, 0, 0), 2); }},
        {"list item clicked", WC_LISTBOX, LBS_NOTIFY, FillList,
         [](HWND h, auto& d) {
             // Row heights follow the font, so the row is asked for and clicked in its middle
             // instead of at a fixed height.
             const RECT r = ListItemRect(h, 1);
             d.Click(h, 5, (r.top + r.bottom) / 2);
         },
         {W(LBN_SELCHANGE)}, [](HWND h) { EXPECT_EQ(SendMessageA(h, LB_GETCURSEL, 0, 0), 1); }},
        {"list arrow key", WC_LISTBOX, LBS_NOTIFY, FillList,
         [](HWND h, auto& d) { SetFocus(h); Seen().clear(); d.Key(VK_DOWN).Key(VK_DOWN); },
         {W(LBN_SELCHANGE), W(LBN_SELCHANGE)},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, LB_GETCURSEL, 0, 0), 1); }},
        {"combo selection set by program", WC_COMBOBOX, CBS_DROPDOWNLIST, FillCombo,
         [](HWND h, auto&) { SendMessageA(h, CB_SETCURSEL, 1, 0); }, {},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, CB_GETCURSEL, 0, 0), 1); }},
        {"combo arrow key", WC_COMBOBOX, CBS_DROPDOWNLIST, FillCombo,
         [](HWND h, auto& d) { SetFocus(h); Seen().clear(); d.Key(VK_DOWN); }, {W(CBN_SELCHANGE)},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, CB_GETCURSEL, 0, 0), 0); }},
        {"check state set by program", WC_BUTTON, BS_AUTOCHECKBOX, nullptr,
         [](HWND h, auto&) { SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0); }, {},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED)); }},
        {"check box clicked", WC_BUTTON, BS_AUTOCHECKBOX, nullptr,
         [](HWND h, auto& d) { d.Click(h, 5, 5); }, {W(BN_CLICKED)},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED)); }},
        {"three-state box clicked twice", WC_BUTTON, BS_AUTO3STATE, nullptr,
         [](HWND h, auto& d) { d.Click(h, 5, 5).Click(h, 5, 5); }, {W(BN_CLICKED), W(BN_CLICKED)},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, BM_GETCHECK, 0, 0), LRESULT(BST_INDETERMINATE)); }},
        {"push button released outside", WC_BUTTON, BS_PUSHBUTTON, nullptr,
         [](HWND h, auto& d) { d.Press(h, 5, 5).Move(h, 200, 5).Release(h, 200, 5); }, {}, nullptr},
        {"push button pressed with space", WC_BUTTON, BS_PUSHBUTTON, nullptr,
         [](HWND h, auto& d) { SetFocus(h); Seen().clear(); d.Key(VK_SPACE); }, {W(BN_CLICKED)}, nullptr},
        {"tab selection set by program", WC_TABCONTROL, 0, FillTabs,
         [](HWND h, auto&) { SendMessageA(h, TCM_SETCURSEL, 2, 0); }, {},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, TCM_GETCURSEL, 0, 0), 2); }},
        {"tab clicked", WC_TABCONTROL, 0, FillTabs,
         [](HWND h, auto& d) {
             const RECT r = TabRect(h, 1);
             d.Click(h, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
         },
         {N(TCN_SELCHANGING), N(TCN_SELCHANGE)},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, TCM_GETCURSEL, 0, 0), 1); }},
        {"scroll position set by program", WC_SCROLLBAR, SBS_VERT, FillScroll,
         [](HWND h, auto&) { SetScrollPos(h, SB_CTL, 40, TRUE); }, {},
         [](HWND h) { EXPECT_EQ(GetScrollPos(h, SB_CTL), 40); }},
        {"scroll arrow clicked", WC_SCROLLBAR, SBS_VERT, FillScroll,
         [](HWND h, auto& d) { d.Click(h, 8, 95); }, {S(SB_LINEDOWN), S(SB_ENDSCROLL)},
         // The owner moves a scroll bar; the control itself stays.
         [](HWND h) { EXPECT_EQ(GetScrollPos(h, SB_CTL), 0); }},
        {"scroll page clicked", WC_SCROLLBAR, SBS_VERT, FillScroll,
         [](HWND h, auto& d) { d.Click(h, 8, 70); }, {S(SB_PAGEDOWN), S(SB_ENDSCROLL)}, nullptr},
        {"scroll thumb dragged", WC_SCROLLBAR, SBS_VERT, FillScroll,
         [](HWND h, auto& d) { d.Press(h, 8, 20).Move(h, 8, 40).Release(h, 8, 40); },
         {S(SB_THUMBTRACK), S(SB_THUMBPOSITION), S(SB_ENDSCROLL)}, nullptr},
        {"trackbar position set by program", TRACKBAR_CLASS, TBS_HORZ, FillTrack,
         [](HWND h, auto&) { SendMessageA(h, TBM_SETPOS, TRUE, 4); }, {},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, TBM_GETPOS, 0, 0), 4); }},
        {"trackbar arrow key", TRACKBAR_CLASS, TBS_HORZ, FillTrack,
         [](HWND h, auto& d) { SetFocus(h); Seen().clear(); d.Key(VK_RIGHT); },
         {S(TB_LINEDOWN), S(TB_ENDTRACK)},
         [](HWND h) { EXPECT_EQ(SendMessageA(h, TBM_GETPOS, 0, 0), 1); }},
    };
    return cases;
}

class ControlsTest : public PlatformTest {
protected:
    // The owner has neither border nor caption, and every control under test becomes its child, so
    // that the controls' notifications go to this window.
    void SetUp() override {
        RegisterTestClass("Owner", 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        owner_ = MakeTop("Owner", 0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
        Seen().clear();
    }
    HWND owner_ = nullptr;
};

TEST_F(ControlsTest, OnlyTheUsersActionsNotifyTheOwner) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A vertical scroll bar needs height for its arrows, trough and thumb; the other controls
        // get a flat 150 by 24 field.
        const bool vert = std::string(c.cls) == WC_SCROLLBAR;
        // For a child window the menu argument carries the control's id. The recorder does not
        // look at it, so one id does for all rows.
        HWND h = CreateWindowExA(0, c.cls, "", WS_CHILD | WS_VISIBLE | c.style, 10, 10,
                                 vert ? 17 : 150, vert ? 100 : 24, owner_,
                                 reinterpret_cast<HMENU>(uintptr_t{77}), nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        if (c.fill)
            c.fill(h);
        // Recording starts after fill, so messages caused by the preparation cannot reach the
        // list.
        RecordNotifications(owner_);
        Seen().clear();
        c.act(h, driver());
        // Program calls have already taken effect inside act and leave nothing pending. User
        // actions are only queued so far; the loop plays them, and the Quit queued last ends it.
        if (driver().Pending() > 0) {
            driver().Quit();
            ASSERT_TRUE(session().RunMessageLoop());
        }
        // Focus changes tell edits' owners about the focus; they are not part of the matrix.
        std::vector<std::string> seen;
        // The words hold only the number, not the kind of control. CBN_KILLFOCUS and LBN_SETFOCUS
        // are both 4, so this filter drops the list box's focus notification as well.
        for (const std::string& s : Seen())
            if (s != W(EN_SETFOCUS) && s != W(EN_KILLFOCUS) && s != W(CBN_SETFOCUS) && s != W(CBN_KILLFOCUS))
                seen.push_back(s);
        EXPECT_EQ(seen, c.expected);
        if (c.check)
            c.check(h);
        // The hook goes first, so nothing sent during destruction is recorded. The control must go
        // too, because the next one is created at the same place and would otherwise share it.
        SetHook(nullptr);
        DestroyWindow(h);
    }
}

// Opens the list with one click and picks the second row with another, then checks the order in
// which the owner hears of it.
TEST_F(ControlsTest, AComboPickSendsSelEndOkCloseUpAndSelChange) {
    HWND h = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10,
                             150, 24, owner_, reinterpret_cast<HMENU>(uintptr_t{5}), nullptr, nullptr);
    FillCombo(h);
    RecordNotifications(owner_);
    driver().Click(h, 10, 10);
    // The step runs inside the loop, between the two clicks, and so sees the list while it is
    // open. It may capture h by reference because the loop ends before the test returns.
    driver().OnIdle([&] { EXPECT_EQ(SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0), TRUE); });
    // The list lies below the field, one border pixel, then rows of the font's height: the
    // middle of the second row.
    RECT wr;
    // Screen coordinates, of which only the height is used.
    GetWindowRect(h, &wr);
    HDC dc = GetDC(h);
    TEXTMETRICA tm;
    // The metrics are those of the font selected in the context, so the font the list rows use has
    // to be selected before measuring.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsA(dc, &tm);
    ReleaseDC(h, dc);
    // The point is relative to the combo box although it lies below its field. With a field 24
    // high and a text height of 13, y is 24 + 1 + 13 + 6 = 44, inside the second row, which spans
    // 38 to 50.
    driver().Click(h, 10, (wr.bottom - wr.top) + 1 + tm.tmHeight + tm.tmHeight / 2).Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    std::vector<std::string> seen;
    for (const std::string& s : Seen())
        if (s != W(CBN_SETFOCUS) && s != W(CBN_KILLFOCUS))
            seen.push_back(s);
    // The list is closed before the change is announced, so an owner handling CBN_SELCHANGE
    // already finds it closed.
    EXPECT_EQ(seen, (std::vector<std::string>{W(CBN_DROPDOWN), W(CBN_SELENDOK), W(CBN_CLOSEUP), W(CBN_SELCHANGE)}));
    EXPECT_EQ(SendMessageA(h, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

TEST_F(ControlsTest, TheOwnerCanVetoATabChange) {
    HWND h = CreateWindowExA(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, owner_,
                             reinterpret_cast<HMENU>(uintptr_t{9}), nullptr, nullptr);
    FillTabs(h);
    // A nonzero answer to TCN_SELCHANGING forbids the change.
    RecordNotifications(owner_, /*veto*/ TRUE);
    const RECT r = TabRect(h, 2);
    driver().Click(h, (r.left + r.right) / 2, (r.top + r.bottom) / 2).Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    // No TCN_SELCHANGE may follow a veto, and the selection stays on the first tab.
    EXPECT_EQ(Seen(), (std::vector<std::string>{N(TCN_SELCHANGING)}));
    EXPECT_EQ(SendMessageA(h, TCM_GETCURSEL, 0, 0), 0);
}

TEST_F(ControlsTest, EditSelectionClipboardKeysAndReadOnly) {
    HWND h = CreateWindowExA(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 10, 10, 150, 24, owner_,
                             reinterpret_cast<HMENU>(uintptr_t{3}), nullptr, nullptr);
    HWND other = CreateWindowExA(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_READONLY, 10, 40, 150,
                                 24, owner_, reinterpret_cast<HMENU>(uintptr_t{4}), nullptr, nullptr);
    SetWindowTextA(h, "hello world");
    SetFocus(h);
    // Positions count from 0 and the end is exclusive: 6 to 11 covers "world" in "hello world".
    SendMessageA(h, EM_SETSEL, 6, 11);
    DWORD a = 0, b = 0;
    SendMessageA(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 6u);
    EXPECT_EQ(b, 11u);
    // Ctrl+X cuts the selection; End, then Ctrl+V pastes it back at the end; Shift+Left
    // selects the last character, which typing replaces.
    driver().Key('X', kCtrl).Key(VK_HOME).Key('V', kCtrl).Key(VK_END).Key(VK_LEFT, kShift).Type("!");
    driver().Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    // Step by step: the cut leaves "hello " with its trailing space, Home and paste give
    // "worldhello ", End and Shift+Left select that space, and "!" replaces it.
    EXPECT_EQ(WindowText(h), "worldhello!");
    // SetWindowText clears the modified flag, so it is the user's editing that set it.
    EXPECT_EQ(SendMessageA(h, EM_GETMODIFY, 0, 0), TRUE);
    // The cut went to the system clipboard, and text put there by others pastes.
    std::string onClipboard;
    // Pasting does not use up the clipboard, so the cut word is still there.
    ASSERT_TRUE(plat::GetClipboardText(onClipboard));
    EXPECT_EQ(onClipboard, "world");
    plat::SetClipboardText("caf\xC3\xA9");
    // An empty selection at the start makes the paste insert there instead of replacing text. The
    // accented letter is two bytes in UTF-8, and the comparison is made on bytes.
    SendMessageA(h, EM_SETSEL, 0, 0);
    SendMessageA(h, WM_PASTE, 0, 0);
    EXPECT_EQ(WindowText(h), "caf\xC3\xA9worldhello!");
    // A read-only edit keeps its text against typing and pasting but takes SetWindowText.
    SetFocus(other);
    // The clipboard still holds text at this point, so an empty edit afterwards shows that the
    // paste was refused and not merely without content.
    driver().Type("abc").Key('V', kCtrl).Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    EXPECT_EQ(WindowText(other), "");
    SetWindowTextA(other, "shown");
    EXPECT_EQ(WindowText(other), "shown");
}

// The owner measures and draws the items of a list that allows several selections; each draw
// request is checked inside the hook and noted for the comparison at the end.
TEST_F(ControlsTest, MultipleSelectionListAndOwnerDrawRecords) {
    std::vector<UINT> drawn;
    UINT measuredType = 0;
    HWND h = nullptr;
    // Has to be installed before the list is created, because the owner is asked for the item
    // height during creation. h is captured by reference, so the draw requests compare against the
    // handle assigned later.
    SetHook([&](HWND w, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (w != owner_)
            return std::nullopt;
        if (msg == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measuredType = mis->CtlType;
            mis->itemHeight = 20;
            return TRUE;
        }
        if (msg == WM_DRAWITEM) {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            EXPECT_EQ(dis->CtlType, ODT_LISTBOX);
            EXPECT_EQ(dis->hwndItem, h);
            EXPECT_EQ(dis->rcItem.bottom - dis->rcItem.top, 20);
            EXPECT_EQ(dis->itemData, 100u + dis->itemID);
            // Packs the item number and its selection into one value: item 1 gives 1 when
            // unselected and 0x101 when selected.
            drawn.push_back(dis->itemID | ((dis->itemState & ODS_SELECTED) ? 0x100u : 0u));
            return TRUE;
        }
        return std::nullopt;
    });
    h = CreateWindowExA(0, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL | LBS_NOTIFY,
                        10, 10, 150, 100, owner_, reinterpret_cast<HMENU>(uintptr_t{6}), nullptr, nullptr);
    // An owner-drawn list without LBS_HASSTRINGS stores the lParam itself as item data, not a
    // string. Items 0 to 2 therefore carry 100 to 102, which the hook checks.
    for (int i = 0; i < 3; ++i)
        SendMessageA(h, LB_ADDSTRING, 0, 100 + i);
    EXPECT_EQ(SendMessageA(h, LB_GETITEMHEIGHT, 0, 0), 20);
    EXPECT_EQ(measuredType, ODT_LISTBOX);
    // For LB_SETSEL the state goes in wParam and the index in lParam. The click that follows
    // toggles item 1 and leaves item 2 selected, since rows are 20 high and y 25 falls in the
    // second.
    SendMessageA(h, LB_SETSEL, TRUE, 2);
    driver().Click(h, 5, 25).Quit();  // item 1
    ASSERT_TRUE(session().RunMessageLoop());
    EXPECT_EQ(SendMessageA(h, LB_GETSELCOUNT, 0, 0), 2);
    int items[4] = {};
    // The indexes come back in ascending order, not in the order of selection: item 2 was selected
    // first but is listed second.
    ASSERT_EQ(SendMessageA(h, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 2);
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(items[1], 2);
    // Forgets the draws made so far, so that one full repaint, forced at once by UpdateWindow,
    // yields exactly one entry for each item.
    drawn.clear();
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(drawn, (std::vector<UINT>{0, 0x101, 0x102}));
}

TEST_F(ControlsTest, OwnerDrawButtonGetsItsRecordAndAutoRadioButtonsShareAGroup) {
    // Starts with all the low bits set, ODS_SELECTED among them, so the first check fails if no
    // draw request ever arrives.
    UINT state = 0xFFFF;
    SetHook([&](HWND w, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (w == owner_ && msg == WM_DRAWITEM) {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            EXPECT_EQ(dis->CtlType, ODT_BUTTON);
            EXPECT_EQ(dis->CtlID, 21u);
            state = dis->itemState;
            return TRUE;
        }
        return std::nullopt;
    });
    HWND od = CreateWindowExA(0, WC_BUTTON, "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 60, 24,
                              owner_, reinterpret_cast<HMENU>(uintptr_t{21}), nullptr, nullptr);
    UpdateWindow(od);
    EXPECT_EQ(state & ODS_SELECTED, 0u);
    // Shows the button as pushed without a click; the repaint must then hand the owner the
    // selected state.
    SendMessageA(od, BM_SETSTATE, TRUE, 0);
    UpdateWindow(od);
    EXPECT_EQ(state & ODS_SELECTED, ODS_SELECTED);

    // WS_GROUP opens a group that runs up to the next control with that style: r1 and r2 belong
    // together, and next begins a group of its own.
    HWND r1 = CreateWindowExA(0, WC_BUTTON, "a", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 10, 40,
                              60, 20, owner_, reinterpret_cast<HMENU>(uintptr_t{31}), nullptr, nullptr);
    HWND r2 = CreateWindowExA(0, WC_BUTTON, "b", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 60, 60, 20,
                              owner_, reinterpret_cast<HMENU>(uintptr_t{32}), nullptr, nullptr);
    HWND next = CreateWindowExA(0, WC_BUTTON, "c", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 10, 80,
                                60, 20, owner_, reinterpret_cast<HMENU>(uintptr_t{33}), nullptr, nullptr);
    SendMessageA(next, BM_SETCHECK, BST_CHECKED, 0);
    // Checks 31 and unchecks the rest of the range 31 to 32. The click on r2 must then clear r1
    // without help from the owner, while 33 keeps its check.
    CheckRadioButton(owner_, 31, 32, 31);
    driver().Click(r2, 5, 5).Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    EXPECT_EQ(IsDlgButtonChecked(owner_, 31), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(owner_, 32), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(owner_, 33), BST_CHECKED);  // another group
    (void)r1;
}

TEST_F(ControlsTest, StandardClassesComeBackAfterAReset) {
    ResetWindowSystem();
    WNDCLASSA wc;
    // Class names are matched without regard to case, and a null instance asks for a class of the
    // system.
    EXPECT_EQ(GetClassInfoA(nullptr, "edit", &wc), TRUE);
    EXPECT_NE(wc.lpfnWndProc, nullptr);
}

}  // namespace
}  // namespace zdtest::platform

namespace zdtest::platform {
namespace {

// A COLORREF keeps red in its lowest byte, unlike the pixels of a snapshot, so colours are taken
// apart and put together again before they are compared.
uint32_t ArgbOf(COLORREF c) { return plat::Argb(GetRValue(c), GetGValue(c), GetBValue(c)); }

TEST_F(ControlsTest, TheSelectedListItemIsPaintedInTheHighlightColour) {
    HWND h = CreateWindowExA(0, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 80, owner_,
                             reinterpret_cast<HMENU>(uintptr_t{8}), nullptr, nullptr);
    FillList(h);
    SendMessageA(h, LB_SETCURSEL, 1, 0);
    UpdateWindow(h);
    const RECT r = ListItemRect(h, 1);
    // The smallest box around all highlight pixels has to equal the item's rectangle. This catches
    // a highlight that is too small as well as one spilling into a neighbouring row; the text
    // inside in another colour does not matter.
    const zdtest::ui::Box box =
        zdtest::ui::BoundingBox(zdtest::ui::SnapshotClient(h), ArgbOf(GetSysColor(COLOR_HIGHLIGHT)));
    // An empty box has no edges worth comparing, so the test stops here if nothing was
    // highlighted.
    ASSERT_FALSE(box.empty);
    EXPECT_EQ(box.left, r.left);
    EXPECT_EQ(box.top, r.top);
    EXPECT_EQ(box.right, r.right);
    EXPECT_EQ(box.bottom, r.bottom);
}

}  // namespace
}  // namespace zdtest::platform

namespace zdtest::platform {
namespace {

// A radio button's well is round (its corners show the face around it, the middle of each side
// its outline) with a round dot when chosen; a check box's box is square. Disabled, both draw
// their text grey.
TEST_F(ControlsTest, RadioButtonsAreRoundAndCheckBoxesSquare) {
    const uint32_t face = ArgbOf(GetSysColor(COLOR_BTNFACE));
    const uint32_t shadow = ArgbOf(GetSysColor(COLOR_BTNSHADOW));
    const uint32_t ink = ArgbOf(GetSysColor(COLOR_WINDOWTEXT));
    const uint32_t grey = ArgbOf(GetSysColor(COLOR_GRAYTEXT));
    // Hides the Case of the notification matrix inside this test.
    struct Case {
        const char* name;
        DWORD kind;
        bool round;
    };
    for (const Case& c : {Case{"radio button", BS_AUTORADIOBUTTON, true},
                          Case{"check box", BS_AUTOCHECKBOX, false}}) {
        SCOPED_TRACE(c.name);
        HWND b = CreateWindowExA(0, WC_BUTTON, "Thick", WS_CHILD | WS_VISIBLE | c.kind, 10, 10, 80, 20,
                                 owner_, reinterpret_cast<HMENU>(uintptr_t{40}), nullptr, nullptr);
        // Checked by program, so that the mark is in the picture without a click or a change of
        // focus.
        SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
        UpdateWindow(b);
        const plat::Image on = zdtest::ui::SnapshotClient(b);
        // The well: 13 pixels square, centred on the height of 20.
        const int top = (20 - 13) / 2;
        // The division gives top = 3, so the well covers rows 3 to 15 and columns 0 to 12. The
        // corner is read at (0, 3) and the middle of the left side at (0, 9).
        const uint32_t corner = on.Pixel(0, top), side = on.Pixel(0, top + 6);
        if (c.round) {
            EXPECT_EQ(corner, face);
            EXPECT_EQ(on.Pixel(12, top + 12), face);
            EXPECT_EQ(side, shadow);
            EXPECT_EQ(on.Pixel(6, top), shadow);
        } else {
            // The square box has its outline in the corner, where the round well leaves the face
            // visible.
            EXPECT_NE(corner, face);
        }
        EXPECT_EQ(on.Pixel(6, top + 6), ink);  // the mark of the choice
        // Text edges may be blended into other shades, so the enabled text is only required to
        // have more ink than grey.
        EXPECT_GT(zdtest::ui::CountPixels(on, ink), zdtest::ui::CountPixels(on, grey));
        EnableWindow(b, FALSE);
        UpdateWindow(b);
        const plat::Image off = zdtest::ui::SnapshotClient(b);
        // The mark at the centre, (6, 9), stays when the button is disabled and only changes
        // colour.
        EXPECT_EQ(off.Pixel(6, top + 6), grey);
        EXPECT_EQ(zdtest::ui::CountPixels(off, ink), 0) << "the disabled text is not grey";
        // The next kind is created at the same place, so this one has to be gone first.
        DestroyWindow(b);
    }
}

}  // namespace
}  // namespace zdtest::platform
