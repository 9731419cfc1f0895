// Contract tests of menus and accelerators: the item model, pop-ups tracked in our own loop
// (commands picked by the script, by mouse and by keys), the menu bar of a frame, and the
// character and virtual-key accelerators.
#include "platform_test_support.h"

#include "platform/w32/controls.h"

namespace zdtest::platform {
namespace {

using zdtest::ui::kAlt;
using zdtest::ui::kCtrl;

class MenuTest : public PlatformTest {
protected:
    void SetUp() override {
        RegisterTestClass("Frame", 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        frame_ = MakeTop("Frame", 0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
        popup_ = CreatePopupMenu();
        AppendMenuA(popup_, MF_STRING, 201, "Grey\tCtrl+G");
        AppendMenuA(popup_, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(popup_, MF_STRING | MF_CHECKED, 202, "Save\tCtrl+S");
        sub_ = CreatePopupMenu();
        AppendMenuA(sub_, MF_STRING, 301, "Deep");
        AppendMenuA(popup_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_), "More");
        EnableMenuItem(popup_, 201, MF_BYCOMMAND | MF_GRAYED);
    }
    std::vector<UINT> Commands(HWND h) {
        std::vector<UINT> out;
        for (const Logged& l : Filtered({WM_COMMAND}, h))
            out.push_back(static_cast<UINT>(l.wParam));
        return out;
    }
    HWND frame_ = nullptr;
    HMENU popup_ = nullptr;
    HMENU sub_ = nullptr;
};

TEST_F(MenuTest, ItemModel) {
    EXPECT_EQ(GetMenuItemCount(popup_), 4);
    EXPECT_EQ(GetMenuState(popup_, 201, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(popup_, 202, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(popup_, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(popup_, 999, MF_BYCOMMAND), MENU_FAILED);
    EXPECT_EQ(CheckMenuItem(popup_, 202, MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(GetMenuState(popup_, 202, MF_BYCOMMAND), 0u);
    // Commands are found in submenus too.
    EXPECT_EQ(CheckMenuItem(popup_, 301, MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(sub_, 301, MF_BYCOMMAND), MF_CHECKED);
    char text[8];
    EXPECT_EQ(GetMenuStringA(popup_, 202, text, sizeof(text), MF_BYCOMMAND), 7);
    EXPECT_STREQ(text, "Save\tCt");
    EXPECT_EQ(GetSubMenu(popup_, 3), sub_);
    EXPECT_EQ(GetMenuItemID(popup_, 3), MENU_FAILED);
    EXPECT_EQ(GetMenuItemID(popup_, 2), 202u);
    HBITMAP bmp = CreateBitmap(8, 8, 1, 32, nullptr);
    EXPECT_EQ(AppendMenuA(popup_, MF_BITMAP, 205, reinterpret_cast<const char*>(bmp)), TRUE);
    EXPECT_EQ(GetMenuState(popup_, 205, MF_BYCOMMAND), MF_BITMAP);
    EXPECT_EQ(InsertMenuA(popup_, 0, MF_BYPOSITION | MF_STRING, 200, "First"), TRUE);
    EXPECT_EQ(GetMenuItemID(popup_, 0), 200u);
    // Deleting the submenu's item destroys the submenu; a stale handle is refused.
    EXPECT_EQ(DeleteMenu(popup_, 4, MF_BYPOSITION), TRUE);
    EXPECT_EQ(IsMenu(sub_), FALSE);
    EXPECT_EQ(AppendMenuA(sub_, MF_STRING, 1, "x"), FALSE);
    EXPECT_EQ(AppendMenuA(popup_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_), "Stale"), FALSE);
    EXPECT_EQ(DestroyMenu(popup_), TRUE);
    EXPECT_EQ(DestroyMenu(popup_), FALSE);
    DeleteObject(bmp);
}

TEST_F(MenuTest, APopupReturnsTheScriptedCommandAndRefusesGreyedItems) {
    bool greyAccepted = true, missingAccepted = true;
    UINT cmd = 99;
    driver().OnIdle([&] { EXPECT_EQ(TrackedPopupMenu(), popup_); });
    driver().Menu(201, &greyAccepted).Menu(999, &missingAccepted).Menu(202);
    ASSERT_TRUE(session().Run([&] {
        cmd = static_cast<UINT>(TrackPopupMenuEx(popup_, TPM_RETURNCMD, 100, 100, frame_, nullptr));
    }));
    EXPECT_FALSE(greyAccepted);
    EXPECT_FALSE(missingAccepted);
    EXPECT_EQ(cmd, 202u);
    EXPECT_EQ(TrackedPopupMenu(), nullptr);
    EXPECT_EQ(Filtered({WM_INITMENUPOPUP}, frame_).size(), 1u);
    EXPECT_TRUE(Commands(frame_).empty());  // return-the-command mode posts nothing
    // Every pop-up window is gone.
    EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr);
}

TEST_F(MenuTest, MouseAndKeysChooseOrCancel) {
    UINT cmd = 99;
    // Escape cancels.
    driver().Key(VK_ESCAPE);
    ASSERT_TRUE(session().Run([&] {
        cmd = static_cast<UINT>(TrackPopupMenuEx(popup_, TPM_RETURNCMD, 100, 100, frame_, nullptr));
    }));
    EXPECT_EQ(cmd, 0u);
    // A click on the greyed first row does nothing; a click on the third row chooses it.
    driver().Click(nullptr, 120, 100 + 1 + 2 + 9).Click(nullptr, 120, 100 + 1 + 2 + 18 + 8 + 9);
    ASSERT_TRUE(session().Run([&] {
        cmd = static_cast<UINT>(TrackPopupMenuEx(popup_, TPM_RETURNCMD, 100, 100, frame_, nullptr));
    }));
    EXPECT_EQ(cmd, 202u);
    // Keys: down skips the separator, down again reaches the submenu, right opens it, Enter
    // chooses its first item.
    driver().Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RIGHT).Key(VK_DOWN).Key(VK_RETURN);
    ASSERT_TRUE(session().Run([&] {
        cmd = static_cast<UINT>(TrackPopupMenuEx(popup_, TPM_RETURNCMD, 100, 100, frame_, nullptr));
    }));
    EXPECT_EQ(cmd, 301u);
    // Enter on the greyed row, as on no row, closes the menu without a command (the menu
    // would otherwise keep the keyboard and take the next click).
    for (int downs : {1, 0}) {
        SCOPED_TRACE(downs);
        cmd = 99;
        for (int i = 0; i < downs; ++i)
            driver().Key(VK_DOWN);
        driver().Key(VK_RETURN);
        ASSERT_TRUE(session().Run([&] {
            cmd = static_cast<UINT>(TrackPopupMenuEx(popup_, TPM_RETURNCMD, 100, 100, frame_, nullptr));
        }));
        EXPECT_EQ(cmd, 0u);
        EXPECT_EQ(TrackedPopupMenu(), nullptr);
    }
    // A click elsewhere cancels.
    driver().Click(nullptr, 5, 290);
    ASSERT_TRUE(session().Run([&] {
        cmd = static_cast<UINT>(TrackPopupMenuEx(popup_, TPM_RETURNCMD, 100, 100, frame_, nullptr));
    }));
    EXPECT_EQ(cmd, 0u);
}

TEST_F(MenuTest, WithoutReturnCommandTheChoiceIsPostedToTheOwner) {
    driver().Menu(301).Quit();
    BOOL r = FALSE;
    ASSERT_TRUE(session().Run([&] { r = TrackPopupMenuEx(popup_, 0, 10, 10, frame_, nullptr); }));
    EXPECT_EQ(r, TRUE);
    ASSERT_TRUE(session().RunMessageLoop());
    EXPECT_EQ(Commands(frame_), (std::vector<UINT>{301}));
}

TEST_F(MenuTest, TheMenuBarTakesRoomAndItsCommandsArePicked) {
    RECT before;
    GetClientRect(frame_, &before);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup_), "File");
    ASSERT_EQ(SetMenu(frame_, bar), TRUE);
    EXPECT_EQ(GetMenu(frame_), bar);
    RECT after;
    GetClientRect(frame_, &after);
    EXPECT_EQ(before.bottom - after.bottom, 19);
    bool grey = true;
    driver().Menu(202).Menu(201, &grey);
    // A click on the bar's title opens its pop-up below it, tracked in our loop.
    driver().Click(frame_, 10, -8).OnIdle([&] { EXPECT_EQ(TrackedPopupMenu(), popup_); }).Menu(301);
    driver().Quit();
    ASSERT_TRUE(session().RunMessageLoop());
    EXPECT_FALSE(grey);
    EXPECT_EQ(Commands(frame_), (std::vector<UINT>{202, 301}));
    EXPECT_GE(Filtered({WM_INITMENU}, frame_).size(), 2u);
}

TEST_F(MenuTest, AcceleratorsMatchCharactersAndVirtualKeys) {
    const ACCEL entries[] = {
        {FCONTROL, 19, 100},             // Ctrl+S
        {FVIRTKEY | FALT, VK_F4, 101},   // Alt+F4
        {0, '~', 102},                   // a plain character
        {FALT, '1', 103},                // Alt+1
        {FVIRTKEY, VK_F5, 104},          // F5 alone
        {FALT, '[', 105},                // Alt+[
    };
    HACCEL table = CreateAcceleratorTableA(entries, 6);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 6);
    driver().Key('S', kCtrl).Key(VK_F4, kAlt).Type("~").Key('1', kAlt).Key(VK_F5).Key(VK_F5, kCtrl);
    // "[" typed without Alt is a plain character and fires nothing; with Alt it fires.
    driver().Key(VK_OEM_4, 0, "[").Key(VK_OEM_4, kAlt, "[");
    // The control character 19 arriving without Ctrl held does not fire.
    driver().OnIdle([&] { PostMessageA(frame_, WM_CHAR, 19, 0); });
    driver().Type("s").Quit();
    ASSERT_TRUE(session().Run([&] {
        MSG m;
        while (GetMessageA(&m, nullptr, 0, 0) > 0)
            if (!TranslateAcceleratorA(frame_, table, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    }));
    EXPECT_EQ(Commands(frame_), (std::vector<UINT>{MAKEWPARAM(100, 1), MAKEWPARAM(101, 1), MAKEWPARAM(102, 1),
                                                   MAKEWPARAM(103, 1), MAKEWPARAM(104, 1), MAKEWPARAM(105, 1)}));
    // Alt+F4 went to the accelerator, not to the default close.
    EXPECT_TRUE(IsWindow(frame_));
    EXPECT_EQ(DestroyAcceleratorTable(table), TRUE);
    EXPECT_EQ(DestroyAcceleratorTable(table), FALSE);
}

}  // namespace
}  // namespace zdtest::platform
