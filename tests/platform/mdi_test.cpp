// Contract tests of MDI: cascade positions, the maximised state handed to a new child,
// activation messages (never re-entered), tiling, the window-menu ids and the MDI system keys.
#include "platform_test_support.h"

#include "platform/w32/controls.h"

#include <algorithm>

namespace zdtest::platform {
namespace {

using zdtest::ui::kCtrl;

constexpr UINT kFirstChild = 35358;

class MdiTest : public PlatformTest {
protected:
    void SetUp() override {
        RegisterTestClass("MdiFrame");
        RegisterTestClass("Doc", 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetHook([this](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (h == frame_)
                return DefFrameProcA(h, client_, msg, wParam, lParam);
            if (h != client_ && IsWindow(client_) && GetParent(h) == client_)
                return DefMDIChildProcA(h, msg, wParam, lParam);
            return std::nullopt;
        });
        frame_ = MakeTop("MdiFrame", 0, 0, 640, 480, WS_POPUP | WS_VISIBLE);
        windowMenu_ = CreatePopupMenu();
        AppendMenuA(windowMenu_, MF_STRING, 35353, "Tile");
        CLIENTCREATESTRUCT ccs;
        ccs.hWindowMenu = windowMenu_;
        ccs.idFirstChild = kFirstChild;
        client_ = CreateWindowExA(0, "mdiclient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE,
                                  0, 0, 600, 400, frame_, nullptr, nullptr, &ccs);
        ASSERT_NE(client_, nullptr);
    }
    void TearDown() override { DestroyMenu(windowMenu_); }
    HWND NewDoc(const char* title) {
        return CreateMDIWindowA("Doc", title, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                client_, nullptr, 0);
    }
    HWND Active(BOOL* maximized = nullptr) {
        return reinterpret_cast<HWND>(SendMessageA(client_, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }
    RECT RectInClient(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, client_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    HWND frame_ = nullptr, client_ = nullptr;
    HMENU windowMenu_ = nullptr;
};

TEST_F(MdiTest, NewChildrenAreCascadedAndActivated) {
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    HWND a = NewDoc("A");
    MessageLog().clear();
    HWND b = NewDoc("B");
    HWND c = NewDoc("C");
    ASSERT_TRUE(a && b && c);
    const HWND docs[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const RECT r = RectInClient(docs[i]);
        EXPECT_EQ(r.left, i * step);
        EXPECT_EQ(r.top, i * step);
        EXPECT_EQ(r.right - r.left, 450);
        EXPECT_EQ(r.bottom - r.top, 300);
    }
    EXPECT_EQ(Active(), c);
    EXPECT_EQ(GetFocus(), c);
    // Activation messages to both: (deactivated, activated) in wParam and lParam.
    std::vector<Logged> acts = Filtered({WM_MDIACTIVATE});
    ASSERT_EQ(acts.size(), 4u);
    EXPECT_EQ(acts[0].hwnd, a);
    EXPECT_EQ(acts[1].hwnd, b);
    EXPECT_EQ(acts[2].hwnd, b);
    EXPECT_EQ(acts[3].hwnd, c);
    for (int i : {0, 1})
        EXPECT_EQ(acts[static_cast<size_t>(i)].wParam, reinterpret_cast<WPARAM>(a));
    EXPECT_EQ(acts[1].lParam, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(acts[3].lParam, reinterpret_cast<LPARAM>(c));
    // Cascade again after moving one.
    MoveWindow(a, 200, 200, 50, 50, TRUE);
    SendMessageA(client_, WM_MDICASCADE, 0, 0);
    EXPECT_EQ(RectInClient(a).left, 0);
    EXPECT_EQ(RectInClient(c).top, 2 * step);
}

TEST_F(MdiTest, AMaximisedActiveChildHandsItsStateToANewOne) {
    HWND a = NewDoc("A");
    SendMessageA(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), a);
    EXPECT_TRUE(maximized);
    RECT cr;
    GetClientRect(a, &cr);
    EXPECT_EQ(cr.right, 600);
    EXPECT_EQ(cr.bottom, 400);
    HWND b = NewDoc("B");
    EXPECT_EQ(Active(&maximized), b);
    EXPECT_TRUE(maximized);
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(RectInClient(a).right - RectInClient(a).left, 450);
    SendMessageA(client_, WM_MDIRESTORE, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_FALSE(IsZoomed(b));
}

// Document windows that take the focus whenever they are sized (as the program's do), while
// the focus lies in a field of the frame (a value typed into the entry bar): a new maximised
// child restores the old one, whose sizing takes the focus back to it. The activation runs
// to its end once, and a child already active hears nothing more.
TEST_F(MdiTest, AnActivationNeverReEntersItselfThroughTheFocus) {
    RegisterTestClass("Field");
    HWND field = MakeChild("Field", frame_, 0, 410, 100, 20, 7);
    int depth = 0, deepest = 0;
    SetHook([&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (h == frame_)
            return DefFrameProcA(h, client_, msg, wParam, lParam);
        if (h != client_ && IsWindow(client_) && GetParent(h) == client_) {
            if (msg == WM_SIZE && ++depth < 50) {
                deepest = std::max(deepest, depth);
                SetFocus(h);
            }
            if (msg == WM_SIZE)
                --depth;
            return DefMDIChildProcA(h, msg, wParam, lParam);
        }
        return std::nullopt;
    });
    HWND a = NewDoc("A");
    SendMessageA(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    SetFocus(field);
    MessageLog().clear();
    HWND b = NewDoc("B");
    ASSERT_NE(b, nullptr);
    EXPECT_LT(deepest, 3) << "a sizing inside a sizing inside a sizing: the activation re-entered";
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), b);
    EXPECT_TRUE(maximized);
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(GetFocus(), b);
    // One deactivation of A and one activation of B.
    std::vector<Logged> acts = Filtered({WM_MDIACTIVATE});
    ASSERT_EQ(acts.size(), 2u);
    EXPECT_EQ(acts[0].hwnd, a);
    EXPECT_EQ(acts[1].hwnd, b);
    EXPECT_EQ(acts[1].lParam, reinterpret_cast<LPARAM>(b));
    // Asking for the active child again sends nothing.
    SetFocus(field);
    MessageLog().clear();
    SendMessageA(client_, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_TRUE(Filtered({WM_MDIACTIVATE, WM_NCACTIVATE, WM_SIZE}).empty());
    // Back to A through the focus: the same one activation, the maximised state handed back.
    SetFocus(a);
    EXPECT_EQ(Active(&maximized), a);
    EXPECT_TRUE(maximized);
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(Filtered({WM_MDIACTIVATE}).size(), 2u);
}

TEST_F(MdiTest, TileSplitsTheClientArea) {
    HWND a = NewDoc("A");
    HWND b = NewDoc("B");
    SendMessageA(client_, WM_MDITILE, MDITILE_VERTICAL, 0);
    EXPECT_EQ(RectInClient(a).left, 0);
    EXPECT_EQ(RectInClient(a).right, 300);
    EXPECT_EQ(RectInClient(b).left, 300);
    EXPECT_EQ(RectInClient(b).bottom, 400);
    SendMessageA(client_, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    EXPECT_EQ(RectInClient(a).bottom, 200);
    EXPECT_EQ(RectInClient(b).top, 200);
    EXPECT_EQ(RectInClient(b).right, 600);
}

TEST_F(MdiTest, TheWindowMenuListsTheChildrenFromTheFirstId) {
    HWND a = NewDoc("Alpha");
    HWND b = NewDoc("Beta");
    EXPECT_EQ(GetDlgCtrlID(a), int(kFirstChild));
    EXPECT_EQ(GetDlgCtrlID(b), int(kFirstChild + 1));
    ASSERT_EQ(GetMenuItemCount(windowMenu_), 4);
    EXPECT_EQ(GetMenuState(windowMenu_, 1, MF_BYPOSITION), MF_SEPARATOR);
    char text[32];
    GetMenuStringA(windowMenu_, kFirstChild, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(text, "&1 Alpha");
    EXPECT_EQ(GetMenuState(windowMenu_, kFirstChild + 1, MF_BYCOMMAND), MF_CHECKED);
    // Choosing an id activates that child.
    SendMessageA(frame_, WM_COMMAND, kFirstChild, 0);
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetMenuState(windowMenu_, kFirstChild, MF_BYCOMMAND), MF_CHECKED);
    // Closing the first renumbers the rest.
    SendMessageA(client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(Active(), b);
    EXPECT_EQ(GetDlgCtrlID(b), int(kFirstChild));
    EXPECT_EQ(GetMenuItemCount(windowMenu_), 3);
}

TEST_F(MdiTest, CtrlF4ClosesTheActiveChildAndCtrlTabMovesOn) {
    HWND a = NewDoc("A");
    HWND b = NewDoc("B");
    HWND c = NewDoc("C");
    driver().Key(VK_TAB, kCtrl).OnIdle([&] { EXPECT_EQ(Active(), a); });
    driver().Key(VK_F4, kCtrl).Quit();
    ASSERT_TRUE(session().Run([&] {
        MSG m;
        while (GetMessageA(&m, nullptr, 0, 0) > 0)
            if (!TranslateMDISysAccel(client_, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    }));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_TRUE(IsWindow(b));
    EXPECT_TRUE(IsWindow(c));
    EXPECT_NE(Active(), nullptr);
}

}  // namespace
}  // namespace zdtest::platform
