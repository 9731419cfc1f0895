// Contract tests of the dialog manager: tab order, arrow keys inside a group, Enter and Esc,
// controls that want keys, the default button and the dialog procedure's answers.
#include "platform_test_support.h"

#include "platform/w32/controls.h"

namespace zdtest::platform {
namespace {

using zdtest::ui::kShift;

std::vector<int>& Commands() {
    static std::vector<int> commands;
    return commands;
}

LONG_PTR TestDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        Commands().push_back(LOWORD(wParam));
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 0);
        return TRUE;
    }
    return FALSE;
}

class DialogTest : public PlatformTest {
protected:
    void SetUp() override {
        Commands().clear();
        dlg_ = CreateDialogWindow(nullptr, "Test", WS_POPUP | WS_CAPTION, 20, 20, 300, 240, TestDlgProc);
        ASSERT_NE(dlg_, nullptr);
        edit_ = Add(WC_EDIT, 10, WS_TABSTOP | WS_GROUP, 10, 10);
        r1_ = Add(WC_BUTTON, 11, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 10, 40);
        r2_ = Add(WC_BUTTON, 12, BS_AUTORADIOBUTTON, 10, 60);
        r3_ = Add(WC_BUTTON, 13, BS_AUTORADIOBUTTON, 10, 80);
        Add(WC_STATIC, 14, WS_GROUP, 10, 100);
        memo_ = Add(WC_EDIT, 15, ES_MULTILINE | WS_TABSTOP | WS_GROUP, 10, 120);
        disabled_ = Add(WC_BUTTON, 16, BS_PUSHBUTTON | WS_TABSTOP, 10, 150);
        EnableWindow(disabled_, FALSE);
        ok_ = Add(WC_BUTTON, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 180);
        cancel_ = Add(WC_BUTTON, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 100, 180);
        CheckRadioButton(dlg_, 11, 13, 11);
        ShowWindow(dlg_, SW_SHOW);
        InitDialog(dlg_, 0);
    }
    HWND Add(const char* cls, int id, DWORD style, int x, int y) {
        return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, 80, 20, dlg_,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
    // The modeless-dialog loop.
    bool Pump() {
        return session().Run([this] {
            MSG m;
            while (GetMessageA(&m, nullptr, 0, 0) > 0)
                if (!IsDialogMessageA(dlg_, &m)) {
                    TranslateMessage(&m);
                    DispatchMessageA(&m);
                }
        });
    }
    HWND dlg_ = nullptr, edit_ = nullptr, r1_ = nullptr, r2_ = nullptr, r3_ = nullptr,
         memo_ = nullptr, disabled_ = nullptr, ok_ = nullptr, cancel_ = nullptr;
};

TEST_F(DialogTest, TabAndShiftTabVisitTheEnabledTabStopsInOrder) {
    EXPECT_EQ(GetFocus(), edit_);  // WM_INITDIALOG answered TRUE
    std::vector<HWND> visited;
    auto note = [&] { visited.push_back(GetFocus()); };
    driver().Key(VK_TAB).OnIdle(note).Key(VK_TAB).OnIdle(note);
    // The multi-line edit wants every key: Tab stays there, so leave it with a click on OK.
    driver().Key(VK_TAB).OnIdle(note);
    driver().OnIdle([&] { SetFocus(ok_); }).Key(VK_TAB).OnIdle(note).Key(VK_TAB).OnIdle(note);
    driver().Key(VK_TAB, kShift).OnIdle(note).Quit();
    ASSERT_TRUE(Pump());
    // The radio group's tab stop, the memo, (Tab kept by the memo), Cancel (the disabled
    // button is skipped), wrap to the first edit, back to Cancel.
    EXPECT_EQ(visited, (std::vector<HWND>{r1_, memo_, memo_, cancel_, edit_, cancel_}));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, ArrowsMoveInsideTheGroupAndCheckAutoRadioButtons) {
    SetFocus(r1_);
    driver().Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).OnIdle([&] {
        EXPECT_EQ(GetFocus(), r1_);  // wrapped inside the group
    });
    driver().Key(VK_UP).Quit();
    ASSERT_TRUE(Pump());
    EXPECT_EQ(GetFocus(), r3_);
    EXPECT_EQ(IsDlgButtonChecked(dlg_, 13), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg_, 11), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg_, 12), BST_UNCHECKED);
    // Each arrow clicked the radio button it reached.
    EXPECT_EQ(Commands(), (std::vector<int>{12, 13, 11, 13}));
}

TEST_F(DialogTest, EnterSendsTheDefaultIdAndEscCancel) {
    driver().Type("5").Key(VK_RETURN).Key(VK_ESCAPE).Quit();
    ASSERT_TRUE(Pump());
    EXPECT_EQ(WindowText(edit_), "5");
    EXPECT_EQ(Commands(), (std::vector<int>{IDOK, IDCANCEL}));
}

TEST_F(DialogTest, DefaultIdMovesAndAFocusedPushButtonTakesEnter) {
    SendMessageA(dlg_, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(SendMessageA(dlg_, DM_GETDEFID, 0, 0))), IDCANCEL);
    EXPECT_EQ(GetWindowLongPtrA(ok_, GWL_STYLE) & BS_TYPEMASK, LONG_PTR(BS_PUSHBUTTON));
    EXPECT_EQ(GetWindowLongPtrA(cancel_, GWL_STYLE) & BS_TYPEMASK, LONG_PTR(BS_DEFPUSHBUTTON));
    driver().Key(VK_RETURN).OnIdle([&] { SetFocus(ok_); }).Key(VK_RETURN).Quit();
    ASSERT_TRUE(Pump());
    EXPECT_EQ(Commands(), (std::vector<int>{IDCANCEL, IDOK}));
}

TEST_F(DialogTest, AControlThatWantsKeysKeepsThem) {
    SetFocus(memo_);
    driver().Type("a").Key(VK_RETURN).Type("b").Key(VK_ESCAPE).Quit();
    ASSERT_TRUE(Pump());
    EXPECT_EQ(WindowText(memo_), "a\r\nb");
    EXPECT_EQ(GetFocus(), memo_);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(SendMessageA(memo_, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(DialogTest, CloseBecomesCancelAndMessagesOutsideTheDialogAreLeft) {
    PostMessageA(dlg_, WM_CLOSE, 0, 0);
    RegisterTestClass("Other");
    HWND other = MakeTop("Other", 400, 0, 50, 50);
    MSG m;
    m.hwnd = other;
    m.message = WM_KEYDOWN;
    m.wParam = VK_RETURN;
    EXPECT_EQ(IsDialogMessageA(dlg_, &m), FALSE);
    // The dialog procedure called for a control's window leaves the control's state alone.
    EXPECT_EQ(DefDlgProcA(edit_, DM_SETDEFID, 5, 0), 0);
    SetWindowTextA(edit_, "kept");
    EXPECT_EQ(WindowText(edit_), "kept");
    driver().Quit();
    ASSERT_TRUE(Pump());
    EXPECT_EQ(Commands(), (std::vector<int>{IDCANCEL}));
}

}  // namespace
}  // namespace zdtest::platform
