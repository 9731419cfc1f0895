// Contract tests of windows: handles, creation and destruction order, window data, properties,
// rectangles and point mapping, z-order, painting with its clip.
#include "platform_test_support.h"

#include "platform/plat/image.h"
#include "platform/plat/snapshot.h"

namespace zdtest::platform {
namespace {

// "Plain" has no extra window bytes and "WithData" has 34. Neither is given a background brush, so
// a client area nobody paints stays white, and the picture tests count on that.
class WindowTest : public PlatformTest {
protected:
    WindowTest() {
        RegisterTestClass("Plain");
        RegisterTestClass("WithData", 0, 34);
    }
};

TEST_F(WindowTest, StaleWindowHandlesAreRefusedAndDoubleDestroyIsHarmless) {
    HWND w = MakeTop("Plain", 0, 0, 50, 50);
    ASSERT_TRUE(IsWindow(w));
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(DestroyWindow(w));
    // Each call on the dead handle gives its own failure value, 0, FALSE or null, and changes
    // nothing.
    EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE), 0);
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, 5), 0);
    EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0);
    EXPECT_FALSE(SetWindowTextA(w, "x"));
    EXPECT_EQ(GetDC(w), nullptr);
    RECT r;
    EXPECT_FALSE(GetClientRect(w, &r));
    // A new window never takes the stale handle.
    HWND again = MakeTop("Plain", 0, 0, 50, 50);
    // The window is created in the same place with the same class, which is when a reused handle
    // would be most likely. Code that kept the old handle must not reach the new window.
    EXPECT_NE(again, w);
    EXPECT_FALSE(IsWindow(w));
    // Values that never were handles are refused too.
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(uintptr_t{12345})));
    // This value needs 40 bits, so the check also covers handles that do not fit in 32.
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(uintptr_t{0xFFFFFFFFFFull})));
}

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
    HWND w = MakeTop("Plain", 10, 20, 100, 50, WS_POPUP | WS_VISIBLE);
    // The log also holds other messages; the filter keeps those whose order matters. WM_SHOWWINDOW
    // and WM_ACTIVATE come last because the style has WS_VISIBLE.
    const std::vector<UINT> msgs = MessageNumbers(
        Filtered({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE}, w));
    EXPECT_EQ(msgs, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                       WM_ACTIVATE}));
    const std::vector<Logged> size = Filtered({WM_SIZE}, w);
    // WM_SIZE carries the client size. A bare popup has no frame, so it equals the window size of
    // 100 x 50.
    EXPECT_EQ(size[0].lParam, MAKELPARAM(100, 50));
    EXPECT_EQ(WindowText(w), "top");
}

TEST_F(WindowTest, CreateAnsweringMinusOneFailsAndDestroysTheWindow) {
    // A value returned from the hook is the answer to the message; an empty optional leaves the
    // message to the usual handling.
    SetHook([](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CREATE)
            return -1;
        return std::nullopt;
    });
    EXPECT_EQ(MakeTop("Plain", 0, 0, 10, 10), nullptr);
    // The window existed when WM_CREATE was refused, so it still gets its one WM_DESTROY, and it
    // must not stay behind in the z-order.
    EXPECT_EQ(Filtered({WM_DESTROY}).size(), 1u);
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
}

TEST_F(WindowTest, DestroyGoesOwnedFirstThenParentsBeforeChildren) {
    HWND frame = MakeTop("Plain", 0, 0, 200, 200);
    // The palette is owned by the frame, not a child of it. That decides its place in the order
    // below.
    HWND palette = MakeTop("Plain", 10, 10, 50, 50, WS_POPUP | WS_VISIBLE, 0, frame);
    HWND child = MakeChild("Plain", frame, 5, 5, 50, 50);
    HWND grandchild = MakeChild("Plain", child, 1, 1, 10, 10);
    // The four creations are dropped from the log, which leaves only the destruction.
    MessageLog().clear();
    // A window that destroys itself again from its own WM_DESTROY is refused harmlessly.
    SetHook([&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // At this moment the child is already being destroyed. A second pass would send its
        // messages twice and break the expected list.
        if (msg == WM_DESTROY && h == child) {
            EXPECT_FALSE(DestroyWindow(child));
        }
        return std::nullopt;
    });
    EXPECT_TRUE(DestroyWindow(frame));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& l : Filtered({WM_DESTROY, WM_NCDESTROY}))
        order.emplace_back(l.hwnd, l.msg);
    // The owned palette is finished completely before the frame starts. Then WM_DESTROY goes down
    // from frame to grandchild, and WM_NCDESTROY comes back up, so a window still has its children
    // while it handles WM_DESTROY and has lost them by WM_NCDESTROY.
    const std::vector<std::pair<HWND, UINT>> expected{
        {palette, WM_DESTROY}, {palette, WM_NCDESTROY}, {frame, WM_DESTROY},
        {child, WM_DESTROY},   {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
        {child, WM_NCDESTROY}, {frame, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {frame, palette, child, grandchild})
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, WindowDataSlotsArePointerSizedAndSeparate) {
    HWND w = MakeTop("WithData", 0, 0, 10, 10);
    // The value fills all 64 bits, so a slot cut to 32 bits would be noticed.
    const LONG_PTR big = static_cast<LONG_PTR>(0x123456789ABCDEF0ll);
    EXPECT_EQ(SetWindowLongPtrA(w, 0, 0x4F5A4956), 0);  // "VIZO"
    // Offsets 4 and 8 are only four bytes apart, yet each keeps a full 64-bit value. The slots do
    // not overlap as raw memory would, so writing at 8 leaves the value at 4 alone.
    EXPECT_EQ(SetWindowLongPtrA(w, 4, big), 0);
    EXPECT_EQ(SetWindowLongPtrA(w, 8, big + 1), 0);
    // 30 is the last offset accepted: four bytes from there end at 34, while 31 would end at 35.
    EXPECT_EQ(SetWindowLongPtrA(w, 30, 77), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, 0), 0x4F5A4956);
    EXPECT_EQ(GetWindowLongPtrA(w, 4), big);
    EXPECT_EQ(GetWindowLongPtrA(w, 8), big + 1);
    EXPECT_EQ(GetWindowLongPtrA(w, 30), 77);
    EXPECT_EQ(SetWindowLongPtrA(w, 4, 9), big);  // answers the old value
    // Outside the 34 extra bytes: refused.
    EXPECT_EQ(SetWindowLongPtrA(w, 31, 1), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, 31), 0);
    // Negative offsets name fixed fields such as the style. One that names none answers 0.
    EXPECT_EQ(GetWindowLongPtrA(w, -100), 0);
    HWND plain = MakeTop("Plain", 0, 0, 10, 10);
    // With no extra bytes even offset 0 is refused, and the value is not kept.
    EXPECT_EQ(SetWindowLongPtrA(plain, 0, 1), 0);
    EXPECT_EQ(GetWindowLongPtrA(plain, 0), 0);
    // User data, id and properties.
    SetWindowLongPtrA(w, GWLP_USERDATA, big);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), big);
    EXPECT_TRUE(SetPropA(w, "ibSize", 42));
    EXPECT_EQ(GetPropA(w, "ibSize"), 42u);
    EXPECT_EQ(GetPropA(w, "other"), 0u);
    // Removing a property hands its value back; afterwards it reads as 0, just like one never set.
    EXPECT_EQ(RemovePropA(w, "ibSize"), 42u);
    EXPECT_EQ(GetPropA(w, "ibSize"), 0u);
}

LRESULT Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The procedure that was in place before. It is a global because a window procedure is a plain
// function and cannot capture it.
WNDPROC gSaved = nullptr;
// Answers one message itself and hands the others to the saved procedure. gSaved has to be set
// before a message reaches this function.
LRESULT Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER + 7)
        return 70;
    return CallWindowProcA(gSaved, hwnd, msg, wParam, lParam);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedure) {
    HWND w = MakeTop("Plain", 0, 0, 10, 10);
    // Setting the procedure returns the one it replaces, which is what the subclass must call on
    // to.
    gSaved = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    EXPECT_EQ(gSaved, &RecordingProc);
    MessageLog().clear();
    EXPECT_EQ(SendMessageA(w, WM_USER + 7, 0, 0), 70);
    SendMessageA(w, WM_USER + 8, 0, 0);
    // WM_USER + 7 ended in the subclass and never reached the recording procedure; only the
    // message passed on is in the log.
    EXPECT_EQ(MessageNumbers(MessageLog()), std::vector<UINT>{WM_USER + 8});
}

TEST_F(WindowTest, ClassesAreFoundWithoutRegardToCase) {
    WNDCLASSA wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "plain";
    // The fixture registered "Plain", and "plain" counts as the same name.
    EXPECT_EQ(RegisterClassA(&wc), 0);  // taken
    HWND w = CreateWindowExA(0, "PLAIN", "x", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    char name[16];
    // The result is the length without the closing zero. The name comes back as it was registered,
    // not as "PLAIN" was written at creation.
    EXPECT_EQ(GetClassNameA(w, name, sizeof(name)), 5);
    EXPECT_STREQ(name, "Plain");
    EXPECT_EQ(CreateWindowExA(0, "Missing", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // The refusal matters because the living window still needs its class.
    EXPECT_FALSE(UnregisterClassA("Plain", nullptr));  // a window of it exists
    EXPECT_EQ(FindWindowA("pLaIn", "x"), w);
    // A null class name matches windows of any class, so here the title alone decides.
    EXPECT_EQ(FindWindowA(nullptr, "nothing"), nullptr);
}

TEST_F(WindowTest, RectanglesAndPointMappingFollowTheStyles) {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE;
    RECT want{0, 0, 300, 200};
    // The call grows a wanted client rectangle outwards by the frame and caption, so left and top
    // turn negative. A window of the grown size then has exactly the wanted client area, 300 x
    // 200.
    ASSERT_TRUE(AdjustWindowRectEx(&want, style, FALSE, 0));
    HWND top = MakeTop("Plain", 100, 50, want.right - want.left, want.bottom - want.top, style);
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    HWND child = MakeChild("Plain", top, 10, 20, 40, 30);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    EXPECT_EQ(p.x, origin.x + 10);
    EXPECT_EQ(p.y, origin.y + 20);
    // want.left is negative, so subtracting it moves the origin right by the width of the frame;
    // the same holds for the top with the caption added.
    EXPECT_EQ(origin.x, 100 - want.left);
    EXPECT_EQ(origin.y, 50 - want.top);
    POINT pts[2] = {{1, 2}, {3, 4}};
    // The child sits at (10, 20) in the parent, so (1, 2) becomes (11, 22) and (3, 4) becomes (13,
    // 24).
    MapWindowPoints(child, top, pts, 2);
    EXPECT_EQ(pts[0].x, 11);
    EXPECT_EQ(pts[1].y, 24);
    RECT wr;
    GetWindowRect(child, &wr);
    EXPECT_EQ(wr.left, origin.x + 10);
    EXPECT_EQ(wr.right - wr.left, 40);
    // The point (15, 25) in client coordinates falls inside the child, which covers 10..49 by
    // 20..49. The next point, (100, 100), misses it and finds the parent.
    EXPECT_EQ(WindowFromPoint(POINT{origin.x + 15, origin.y + 25}), child);
    EXPECT_EQ(WindowFromPoint(POINT{origin.x + 100, origin.y + 100}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 25}), child);
    // The child was created without an id of its own, so it is found under 0.
    EXPECT_EQ(GetDlgItem(top, 0), child);
}

TEST_F(WindowTest, AWindowCanTakeANonClientBandAndPaintsItItself) {
    // A 10-pixel band above the client area, as the palettes' small caption takes.
    bool band = true;
    SetHook([&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_NCCALCSIZE && band) {
            // The default goes first and takes off the border; the band is then cut from what
            // remains. The other way round, the default would not start from the window's full
            // rectangle.
            const LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
            reinterpret_cast<RECT*>(lParam)->top += 10;
            return r;
        }
        return std::nullopt;
    });
    HWND w = MakeTop("Plain", 100, 100, 120, 80, WS_POPUP | WS_BORDER);
    RECT client;
    GetClientRect(w, &client);
    // The border takes 1 pixel on each side: 120 - 2 = 118 wide and 80 - 2 - 10 = 68 high. The
    // client origin is at y = 100 + 1 + 10 = 111.
    EXPECT_EQ(client.right, 118);
    EXPECT_EQ(client.bottom, 68);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.y, 111);
    // Hit testing takes screen coordinates. y = 105 lies in the band, above the client's first row
    // 111, and y = 115 lies below it.
    EXPECT_NE(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(150, 105)), HTCLIENT);
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(150, 115)), HTCLIENT);
    MessageLog().clear();
    // Shown without activation, so that no caption repaint adds a second WM_NCPAINT to the count.
    ShowWindow(w, SW_SHOWNA);
    EXPECT_EQ(Filtered({WM_NCPAINT}, w).size(), 1u) << "painted when shown";
    MessageLog().clear();
    MoveWindow(w, 100, 100, 150, 90, TRUE);
    EXPECT_EQ(Filtered({WM_NCPAINT}, w).size(), 1u) << "and when sized";
    // 90 - 2 - 10 = 78: the hook runs again for the new size, otherwise the band would be lost on
    // the first resize.
    GetClientRect(w, &client);
    EXPECT_EQ(client.bottom, 78) << "the band is asked for again";
    MessageLog().clear();
    MoveWindow(w, 120, 100, 150, 90, TRUE);
    EXPECT_TRUE(Filtered({WM_NCPAINT}, w).empty()) << "a move keeps the picture";

    // A window without frame, caption or edge has no non-client area to paint.
    band = false;
    HWND plain = MakeTop("Plain", 0, 0, 50, 50, WS_POPUP);
    MessageLog().clear();
    ShowWindow(plain, SW_SHOWNA);
    EXPECT_TRUE(Filtered({WM_NCPAINT}, plain).empty());
    GetClientRect(plain, &client);
    EXPECT_EQ(client.bottom, 50);
}

// A window's picture as ARGB words against system colours.
uint32_t Argb(COLORREF c) {
    // A COLORREF keeps red in its low byte and the picture keeps blue there, so the two are
    // swapped and full alpha is added: RGB(10, 20, 30) is 0x001E140A and becomes 0xFF0A141E.
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Right and bottom are exclusive, as usual for a RECT, so a full match gives width times height.
int CountIn(const plat::Image& picture, const RECT& r, uint32_t argb) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += picture.Pixel(x, y) == argb;
    return n;
}

// Both pictures must cover the rectangle; the same pixel is compared in each.
int CountDiffering(const plat::Image& a, const plat::Image& b, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

TEST_F(WindowTest, TheDefaultProcedurePaintsACaptionedWindowsBandFrameAndCloseBox) {
    // A dialog-framed window 200 x 100: a 3-pixel frame, the band in rows 3..21, the close box
    // in its last 19 pixels, the client area below.
    HWND w = MakeTop("Plain", 100, 100, 200, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    SetWindowTextA(w, "Snap Filters");
    ShowWindow(w, SW_SHOWNA);  // shown without activation: an inactive caption
    // All rectangles are in window coordinates. The band is 194 x 19, the close box takes its last
    // 19 columns from 178, and the title starts 4 pixels into the band.
    const RECT band{3, 3, 197, 22}, title{7, 3, 178, 22}, closeBox{178, 3, 197, 22};
    const RECT client{3, 22, 197, 97};
    const uint32_t inactiveText = Argb(GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    const plat::Image inactive = plat::SnapshotWindow(w);
    ASSERT_EQ(inactive.Width(), 200);
    // More than half the band, 1843 of 3686 pixels, must be background. The text and the box take
    // the rest, so an exact count would depend on the font.
    EXPECT_GT(CountIn(inactive, band, Argb(GetSysColor(COLOR_INACTIVECAPTION))), 19 * 194 / 2);
    const int titlePixels = CountIn(inactive, title, inactiveText);
    EXPECT_GT(titlePixels, 40) << "the window's text is the title";
    EXPECT_GT(CountIn(inactive, closeBox, Argb(GetSysColor(COLOR_3DFACE))), 50);
    EXPECT_GT(CountIn(inactive, closeBox, Argb(GetSysColor(COLOR_BTNTEXT))), 10) << "its cross";
    EXPECT_EQ(inactive.Pixel(1, 50), Argb(GetSysColor(COLOR_3DFACE))) << "the frame";
    // Columns 3..196 and rows 22..96 make 194 x 75 white pixels; one stray pixel of the band or
    // frame would lower the count.
    EXPECT_EQ(CountIn(inactive, client, 0xFFFFFFFFu), 194 * 75) << "the client area untouched";
    // The window stands at (100, 100), so these screen points are (50, 10) in the title and (190,
    // 10) in the close box.
    for (LPARAM hit : {MAKELPARAM(150, 110), MAKELPARAM(290, 110)})
        EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, hit), hit == MAKELPARAM(150, 110) ? HTCAPTION : HTCLOSE)
            << "painted where hit testing finds them";

    // Activation repaints the band in the active colours; nothing else changes.
    SendMessageA(w, WM_NCACTIVATE, TRUE, 0);
    const plat::Image active = plat::SnapshotWindow(w);
    EXPECT_GT(CountIn(active, band, Argb(GetSysColor(COLOR_ACTIVECAPTION))), 19 * 194 / 2);
    EXPECT_EQ(CountIn(active, band, Argb(GetSysColor(COLOR_INACTIVECAPTION))), 0);
    // The same number of pixels in the other text colour shows that the title is drawn with the
    // same shapes in the same place.
    EXPECT_EQ(CountIn(active, title, Argb(GetSysColor(COLOR_CAPTIONTEXT))), titlePixels);
    // If the whole window differs in as many pixels as the band does, no pixel outside the band
    // has changed.
    EXPECT_EQ(CountDiffering(active, inactive, RECT{0, 0, 200, 100}),
              CountDiffering(active, inactive, band));

    // A new text is painted at once, and an empty one leaves the band bare.
    SetWindowTextA(w, "Snap Filters and Grids");
    EXPECT_GT(CountIn(plat::SnapshotWindow(w), title, Argb(GetSysColor(COLOR_CAPTIONTEXT))),
              titlePixels);
    // With the empty text no pixel of the old title may remain, so the band has to be filled again
    // before the text is drawn.
    SetWindowTextA(w, "");
    EXPECT_EQ(CountIn(plat::SnapshotWindow(w), title, Argb(GetSysColor(COLOR_CAPTIONTEXT))), 0);
    SendMessageA(w, WM_NCACTIVATE, FALSE, 0);
    EXPECT_GT(CountIn(plat::SnapshotWindow(w), band, Argb(GetSysColor(COLOR_INACTIVECAPTION))),
              19 * 194 / 2);

    // A tool window's band is 15 pixels; without a system menu there is no close box.
    HWND tool = MakeTop("Plain", 0, 0, 120, 60, WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_TOOLWINDOW);
    const plat::Image small = plat::SnapshotWindow(tool);
    EXPECT_GT(CountIn(small, RECT{3, 3, 117, 18}, Argb(GetSysColor(COLOR_ACTIVECAPTION))), 114 * 15 / 2);
    // A close box would bring face-coloured pixels into the band, so zero proves there is none.
    EXPECT_EQ(CountIn(small, RECT{3, 3, 117, 18}, Argb(GetSysColor(COLOR_3DFACE))), 0);
    // The client starts right under the shorter band, at row 18, and has 57 - 18 = 39 rows.
    EXPECT_EQ(CountIn(small, RECT{3, 18, 117, 57}, 0xFFFFFFFFu), 114 * 39);
}

// Frames without a caption and the edges inside frames are painted by the default procedure
// where their styles reserve them: a border is a line in the window-frame colour, a dialog or
// sizing frame a raised edge on the face colour, a client edge two sunken lines (shadow and
// dark shadow above and left, highlight and light below and right) around the client area and
// its scroll bars, a static edge one. Each case names pixels of a 60 x 40 window; the client
// area stays as it was. They were reserved and left blank.
TEST_F(WindowTest, TheDefaultProcedurePaintsFramesAndEdgesWithoutACaption) {
    const uint32_t face = Argb(GetSysColor(COLOR_3DFACE)), line = Argb(GetSysColor(COLOR_WINDOWFRAME)),
                   shadow = Argb(GetSysColor(COLOR_3DSHADOW)), dark = Argb(GetSysColor(COLOR_3DDKSHADOW)),
                   high = Argb(GetSysColor(COLOR_3DHIGHLIGHT)), light = Argb(GetSysColor(COLOR_3DLIGHT));
    // A point in window coordinates with the colour expected there.
    struct Pixel {
        int x, y;
        uint32_t argb;
    };
    struct Case {
        const char* name;
        DWORD style, exStyle;
        RECT client;  // in the window
        std::vector<Pixel> pixels;
    };
    // The insets add up from the outside. A border of 1 and a client edge of 2 leave a client from
    // 3 to 57 across and 3 to 37 down. With a client edge and a vertical bar the right side is 60
    // - 2 - 17 = 41.
    const std::vector<Case> cases = {
        {"border", WS_BORDER, 0, {1, 1, 59, 39}, {{0, 0, line}, {59, 20, line}, {30, 39, line}}},
        {"dialog frame", WS_DLGFRAME, 0, {3, 3, 57, 37}, {{0, 0, high}, {59, 39, shadow}, {2, 20, face}}},
        {"sizing frame", WS_THICKFRAME, 0, {4, 4, 56, 36}, {{0, 10, high}, {59, 10, shadow}, {3, 3, face}}},
        {"client edge", 0, WS_EX_CLIENTEDGE, {2, 2, 58, 38},
         {{0, 0, shadow}, {20, 0, shadow}, {1, 1, dark}, {1, 20, dark}, {59, 39, high}, {59, 0, high},
          {58, 38, light}, {20, 38, light}}},
        {"static edge", 0, WS_EX_STATICEDGE, {1, 1, 59, 39}, {{0, 5, shadow}, {59, 5, high}, {5, 39, high}}},
        {"border and client edge", WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 57, 37},
         {{0, 0, line}, {1, 1, shadow}, {2, 2, dark}, {58, 38, high}, {57, 37, light}}},
        // The edge encloses the scroll bar: its light line lies right of the bar.
        {"client edge and scroll bar", WS_VSCROLL, WS_EX_CLIENTEDGE, {2, 2, 41, 38},
         {{1, 1, dark}, {59, 20, high}, {58, 20, light}}},
    };
    for (const Case& c : cases) {
        HWND w = MakeTop("Plain", 10, 10, 60, 40, WS_POPUP | c.style, c.exStyle);
        // The window is created hidden and shown here, so the frame must be painted by showing it.
        ShowWindow(w, SW_SHOWNA);
        const plat::Image picture = plat::SnapshotWindow(w);
        ASSERT_EQ(picture.Width(), 60) << c.name;
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(picture.Pixel(p.x, p.y), p.argb) << c.name << " at " << p.x << ", " << p.y;
        RECT client{};
        GetClientRect(w, &client);
        // This checks the size the window reports; the count after it checks that the area also
        // lies where the case says, as an edge painted too far in would cost white pixels.
        EXPECT_EQ(client.right, c.client.right - c.client.left) << c.name;
        EXPECT_EQ(CountIn(picture, c.client, 0xFFFFFFFFu),
                  (c.client.right - c.client.left) * (c.client.bottom - c.client.top))
            << c.name << ": the client area untouched";
        DestroyWindow(w);
    }
}

TEST_F(WindowTest, ACaptionedWindowPaintingItsOwnNonClientAreaIsLeftToIt) {
    SetHook([](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The hook answers for the window, so anything found in its frame could only come from
        // painting done outside WM_NCPAINT.
        if (msg == WM_NCPAINT)
            return 0;  // paints nothing and never calls the default
        return std::nullopt;
    });
    HWND w = MakeTop("Plain", 10, 10, 200, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    MessageLog().clear();
    ShowWindow(w, SW_SHOWNA);
    // Activation and a new text both change the caption. They must ask for it through WM_NCPAINT
    // instead of drawing directly, or the default caption would appear over the window's own.
    SendMessageA(w, WM_NCACTIVATE, TRUE, 0);
    SetWindowTextA(w, "Design Explorer");
    EXPECT_EQ(Filtered({WM_NCPAINT}, w).size(), 3u) << "shown, activated, retitled";
    const plat::Image picture = plat::SnapshotWindow(w);
    // The whole window is counted, frame and caption included: all 20000 pixels are still white.
    EXPECT_EQ(CountIn(picture, RECT{0, 0, 200, 100}, 0xFFFFFFFFu), 200 * 100);
}

TEST_F(WindowTest, PositionChangesCanBeAdjustedByTheProcedure) {
    HWND parent = MakeTop("Plain", 0, 0, 400, 400);
    HWND client = MakeChild("Plain", parent, 0, 0, 100, 100);
    // As the program's MDI client does: y forced to 41 and the height reduced by 83.
    SetHook([&](HWND h, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // WM_WINDOWPOSCHANGING comes before the change is applied, so what the procedure writes
        // into the structure is what takes effect. The hook is limited to this one child so that
        // other windows keep their places.
        if (h == client && msg == WM_WINDOWPOSCHANGING) {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            wp->y = 41;
            wp->cy -= 83;
            return 0;
        }
        return std::nullopt;
    });
    MessageLog().clear();
    // Asked for y = 1 and height 300, the child ends at y = 41 and height 300 - 83 = 217, with x
    // and width as asked.
    MoveWindow(client, 1, 1, 300, 300, TRUE);
    RECT r;
    GetWindowRect(client, &r);
    POINT o{0, 0};
    ClientToScreen(parent, &o);
    EXPECT_EQ(r.top - o.y, 41);
    EXPECT_EQ(r.bottom - r.top, 217);
    const std::vector<Logged> sizes = Filtered({WM_SIZE}, client);
    ASSERT_EQ(sizes.size(), 1u);
    // The messages must report the adjusted size, not the one requested, since a program lays out
    // its contents from them.
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(300, 217));
    EXPECT_EQ(Filtered({WM_MOVE}, client).size(), 1u);
}

TEST_F(WindowTest, ZOrderAndOwnedWindowsStayInFrontOfTheirOwner) {
    HWND frame = MakeTop("Plain", 0, 0, 100, 100);
    HWND palette = MakeTop("Plain", 0, 0, 10, 10, WS_POPUP | WS_VISIBLE, WS_EX_NOACTIVATE, frame);
    HWND other = MakeTop("Plain", 0, 0, 50, 50);
    // The window created last is in front, also of the palette and its owner.
    EXPECT_EQ(GetTopWindow(nullptr), other);
    // Activating the frame raises it above the other window, but the palette it owns must stay one
    // step ahead of it.
    SetActiveWindow(frame);
    EXPECT_EQ(GetTopWindow(nullptr), palette);
    EXPECT_EQ(GetWindow(palette, GW_HWNDNEXT), frame);
    EXPECT_EQ(GetWindow(palette, GW_OWNER), frame);
    // For an owned popup GetParent answers the owner, although the palette is no child of the
    // frame.
    EXPECT_EQ(GetParent(palette), frame);
}

TEST_F(WindowTest, BeginPaintClipsToTheUpdateRegion) {
    // A class brush may be a system colour index plus one instead of a real brush.
    RegisterTestClass("Painted", 0, 0, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
    HWND w = MakeTop("Painted", 0, 0, 40, 30);
    MSG m;
    // Creation leaves paint work pending. It is drained first, so that later the update region
    // holds only the part invalidated by the test.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
    RECT rcPaint{};
    BOOL erase = FALSE;
    SetHook([&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h != w || msg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        rcPaint = ps.rcPaint;
        erase = ps.fErase;
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // The fill asks for the whole client area; only the clip of the paint DC can keep it
        // inside the invalid part.
        RECT all{0, 0, 40, 30};
        FillRect(dc, &all, red);
        DeleteObject(red);
        EndPaint(h, &ps);
        return 0;
    });
    RECT part{5, 6, 15, 10};
    InvalidateRect(w, &part, TRUE);
    // Paints at once, without the message loop, so the results can be read right after.
    UpdateWindow(w);
    EXPECT_EQ(rcPaint.left, 5);
    EXPECT_EQ(rcPaint.bottom, 10);
    EXPECT_FALSE(erase);  // the class brush erased it
    const plat::Image img = zdtest::ui::SnapshotClient(w);
    const zdtest::ui::Box box = zdtest::ui::BoundingBox(img, plat::Argb(255, 0, 0));
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 6);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(box.bottom, 10);
    // The invalid part is 10 wide and 4 high, so 40 red pixels together with the bounding box
    // prove that it is filled without gaps or spills.
    EXPECT_EQ(zdtest::ui::CountPixels(img, plat::Argb(255, 0, 0)), 40);
    RECT left;
    // Painting has to clear the update region, or the window would be asked to paint again without
    // end.
    EXPECT_FALSE(GetUpdateRect(w, &left, FALSE));
}

TEST_F(WindowTest, DrawingIntoAWindowNeverTouchesACoveringSibling) {
    HWND top = MakeTop("Plain", 0, 0, 100, 100);
    HWND below = MakeChild("Plain", top, 0, 0, 60, 60);
    // The siblings share the square from 30 to 59, and the drawing below runs straight through it.
    HWND cover = MakeChild("Plain", top, 30, 30, 60, 60);  // in front of `below`
    HDC coverDC = GetDC(cover);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 60, 60};
    FillRect(coverDC, &all, blue);
    ReleaseDC(cover, coverDC);
    const plat::Image before = zdtest::ui::SnapshotClient(top);
    HDC dc = GetDC(below);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // The fill covers all of `below`, so without clipping it would overwrite the shared square of
    // the cover.
    FillRect(dc, &all, green);
    // Inverting depends on the pixels already there, and the diagonal crosses the shared square,
    // so this tests the clip for lines as well as for fills.
    SetROP2(dc, R2_NOT);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 60, 60);
    ReleaseDC(below, dc);
    const plat::Image after = zdtest::ui::SnapshotClient(top);
    for (int y = 30; y < 90; ++y)
        for (int x = 30; x < 90; ++x)
            ASSERT_EQ(after.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
    // (10, 20) lies off the diagonal and keeps the green of the fill, which shows that the drawing
    // did happen where `below` is visible. On the diagonal the green is inverted to magenta.
    EXPECT_EQ(after.Pixel(10, 20), plat::Argb(0, 255, 0));
    EXPECT_EQ(after.Pixel(10, 10), plat::Argb(255, 0, 255));  // the inverting line
    DeleteObject(blue);
    DeleteObject(green);
}

TEST_F(WindowTest, HidingTheActiveWindowActivatesAnother) {
    HWND a = MakeTop("Plain", 0, 0, 10, 10);
    HWND b = MakeTop("Plain", 0, 0, 10, 10);
    // Both windows are created visible, and the later one takes the activation.
    EXPECT_EQ(GetActiveWindow(), b);
    ShowWindow(b, SW_HIDE);
    // A hidden window cannot stay active, so the activation goes to the one still visible.
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_FALSE(IsWindowVisible(b));
    DestroyWindow(a);
    // The other window still exists but is hidden, so it is no candidate and no window is active.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

}  // namespace
}  // namespace zdtest::platform
