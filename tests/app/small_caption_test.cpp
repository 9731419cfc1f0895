// The palettes' small caption: its place at the left or top edge, hit codes, painting with the
// pressed and released buttons, the close box and the second button, the drag with its outline
// and snapping, and the text-entry dialog.
#include "shell_fixture.h"

#include <cstring>

#include "menus/palette_wnd.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "shell/small_caption.h"
#include "shell/win2d.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

// The tests make palettes over a frame window, queue pointer and key actions on the driver, and
// then run a message loop or a modal call that consumes them. Three coordinate systems meet here:
// the caption and button rectangles are in screen coordinates, the driver takes client
// coordinates, where a top caption has negative y, and WindowPixel counts from the window's outer
// corner. Most of the arithmetic in the tests converts between them.
class SmallCaption : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        PumpAllPending();
    }
    // A palette of the table: kind 3 (top caption, close box), 2 (left) or 6 (second button).
    HWND Palette(int16_t kind, int left, int top, int right, int bottom, const char* title = "") {
        // The four edges describe the client area on the screen, not the outer window, and must be
        // in the record before the window is created from it.
        WindowRecord* record = WindowTable_AddRecord(kind);
        record->left = static_cast<int16_t>(left);
        record->top = static_cast<int16_t>(top);
        record->right = static_cast<int16_t>(right);
        record->bottom = static_cast<int16_t>(bottom);
        // EXPECT and not ASSERT, because gtest's fatal checks work only in functions that return
        // void.
        EXPECT_TRUE(Win_CreateAppWindow(record));
        HWND hwnd = Win_GetAppWindow(record->id);
        SetWindowTextA(hwnd, title);
        Win_SelectAppWindow(record->id, 2);
        // Pending messages are handled here, so the caption is painted before a test reads its
        // pixels.
        PumpAllPending();
        return hwnd;
    }
    static RECT Screen(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }
    // WM_NCHITTEST takes screen coordinates. The message is sent directly, so the pointer does not
    // have to be there.
    static LRESULT Hit(HWND hwnd, int x, int y) {
        return SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y));
    }
    // The caption lies outside the client area, so the pixel is read through the window's DC,
    // whose origin is the outer corner.
    static COLORREF WindowPixel(HWND hwnd, int x, int y) {
        HDC dc = GetWindowDC(hwnd);
        const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
        ReleaseDC(hwnd, dc);
        return c;
    }
};

TEST_F(SmallCaption, TheCaptionTakesItsEdgeAndTheClientAreaLiesBesideIt) {
    const int size = Win_DefaultCaptionSize();
    HWND top = Palette(3, 300, 200, 400, 260, "Tools");
    EXPECT_EQ(Win_GetCaptionSize(top), size) << "set when the window is made";
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(origin.x, 300);
    EXPECT_EQ(origin.y, 200);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 60) << "the record's rectangle is the client area";
    const RECT caption = Win_GetCaptionRect(top);
    EXPECT_EQ(caption.bottom, 200);
    EXPECT_EQ(caption.top, 200 - size);
    EXPECT_EQ(Hit(top, 350, 200 - size / 2), HTCAPTION);
    EXPECT_EQ(Hit(top, caption.left + 2, 200 - size / 2), HTSYSMENU);
    EXPECT_EQ(Hit(top, 350, 230), HTCLIENT);
    // Moved by its client origin: the caption and border lie above it.
    ASSERT_EQ(Win_MoveAppWindow(Win_GetWindowRecord(top)->id, 50, 60, 0), 1);
    // ClientToScreen converts in place, so the point is set back to zero first. Otherwise the old
    // 300, 200 would be added to the new origin and give 350, 260.
    ClientToScreen(top, &(origin = POINT{0, 0}));
    EXPECT_EQ(origin.x, 50);
    EXPECT_EQ(origin.y, 60);
    // The stored property is one more than the caption size. The painting test relies on this too:
    // a property of 19 gives a close box 18 wide.
    EXPECT_EQ(Win_GetCaptionSizeProp(top), size + 1);

    // Both caption bits: the caption runs along the left edge.
    HWND both = CreateWindowExA(0, kPaletteClass, "", WS_POPUPWINDOW | kCaptionLeft | kCaptionTop,
                                100, 100, 120, 80, Win_FrameWindow(), nullptr, nullptr, nullptr);
    ASSERT_NE(both, nullptr);
    const RECT left = Win_GetCaptionRect(both);
    EXPECT_EQ(left.right - left.left, size);
    EXPECT_GT(left.bottom - left.top, size);
    ClientToScreen(both, &(origin = POINT{0, 0}));
    EXPECT_EQ(origin.x, 100 + 1 + size) << "border, then the caption";
    EXPECT_EQ(origin.y, 101);
    DestroyWindow(both);

    // The second button sits at the caption's far end.
    HWND bar = Palette(6, 500, 300, 600, 340);
    const RECT second = Win_GetSecondButtonRect(bar);
    EXPECT_EQ(second.right, Win_GetCaptionRect(bar).right - 1);
    EXPECT_EQ(Hit(bar, second.left + 2, second.top + 2), 9);
}

TEST_F(SmallCaption, ThePaintedCaptionShowsItsColourAndButtonEdges) {
    HWND hwnd = Palette(3, 300, 200, 400, 260, "Tools");
    const RECT caption = Win_GetCaptionRect(hwnd);
    const RECT wr = Screen(hwnd);
    // Subtracting the window's corner turns the screen rectangles into the coordinates WindowPixel
    // takes.
    const int cy = (caption.top + caption.bottom) / 2 - wr.top;
    EXPECT_EQ(WindowPixel(hwnd, caption.right - 3 - wr.left, caption.top + 1 - wr.top),
              GetSysColor(COLOR_ACTIVECAPTION) & 0xFFFFFF);
    const RECT close = Win_GetCloseBoxRect(hwnd);
    const int bx = close.left - wr.left, by = close.top - wr.top;
    EXPECT_EQ(WindowPixel(hwnd, bx + 1, by + 1), 0xFFFFFFu) << "released: light upper-left edge";
    EXPECT_EQ(WindowPixel(hwnd, bx + 4, cy), 0xC0C0C0u) << "the face";

    struct Case {
        int size;
        bool bold;
        int edge;
        bool doubled;
    };
    // The sizes sit on both sides of two thresholds: bold text and the 2 px edge begin at 20, the
    // doubled released edge at 21.
    for (const Case& c : {Case{19, false, 1, false}, Case{20, true, 2, false}, Case{21, true, 2, true}}) {
        const CaptionLook look = Win_CaptionLook(c.size);
        EXPECT_EQ(look.boldText, c.bold) << c.size;
        EXPECT_EQ(look.edge, c.edge) << c.size;
        EXPECT_EQ(look.doubledReleasedEdge, c.doubled) << c.size;
        // Pressed edges on the screen: as wide as the look says.
        SetPropA(hwnd, kCaptionSizeProp, static_cast<uintptr_t>(c.size));
        // Nothing moves or changes size; SWP_FRAMECHANGED makes the window work out its frame
        // again from the new property before the caption is painted.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        Win_PaintCaption(hwnd, 1);
        const RECT box = Win_GetCloseBoxRect(hwnd);
        const RECT now = Screen(hwnd);
        const int x = box.left - now.left + 1, y = box.top - now.top + 1;
        EXPECT_EQ(box.right - box.left, c.size - 1);
        EXPECT_EQ(WindowPixel(hwnd, x + 6, y), 0x808080u) << c.size;
        // The second row tells the widths apart: an edge of 2 is still dark grey here, while an
        // edge of 1 has already given way to the face.
        EXPECT_EQ(WindowPixel(hwnd, x + 6, y + 1), c.edge == 2 ? 0x808080u : 0xC0C0C0u) << c.size;
    }
}

TEST_F(SmallCaption, DraggingTheCaptionSnapsToTheScreenEdgeAndErasesTheOutline) {
    HWND hwnd = Palette(3, 300, 200, 400, 260, "Tools");
    const int size = Win_GetCaptionSize(hwnd);
    const RECT before = Screen(hwnd);
    // This picture serves twice: during the drag the frame must differ from it, and after the
    // release it must equal it again.
    const plat::Image frameBefore = ui::Snapshot(Win_FrameWindow());
    // Grab the caption 50 px from the window's left edge and move it to x = 55: 5 px from the
    // screen's left edge.
    // The pointer keeps its offset from the window's corner: window left 5 puts it at
    // 5 + (300 + gx - before.left) on the screen.
    const int gx = 50, gy = -size / 2;
    // The last 300 turns the screen position back into client coordinates. With the window's left
    // at 300 this is 5 + 50 - 300 = -245, which is x = 55 on the screen.
    const int targetX = 5 + (300 + gx - before.left) - 300;
    bool outlineSeen = false;
    // Only the outline follows the pointer until the release, so all these client coordinates
    // refer to the window's starting place. The far move in the middle makes the outline be drawn
    // and erased more than once.
    driver()
        .Press(hwnd, gx, gy)
        .Move(hwnd, 20, gy)
        .OnIdle([&] {
            outlineSeen = ui::CountDifferences(ui::Snapshot(Win_FrameWindow()), frameBefore) > 0;
        })
        .Move(hwnd, -200, gy - 100)
        .Move(hwnd, targetX, gy - 40)
        .Release(hwnd, targetX, gy - 40)
        .Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    const RECT after = Screen(hwnd);
    EXPECT_TRUE(outlineSeen) << "the outline shows while dragging";
    EXPECT_EQ(after.left, 0) << "5 px from the edge snaps to it";
    EXPECT_EQ(after.top, before.top - 40);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_TRUE(ui::CompareImages(ui::Snapshot(Win_FrameWindow()), frameBefore).empty())
        << "the outline is erased bit for bit";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SmallCaption, AScreenFrameKeepsThePointersOffsetAndSnaps) {
    HWND frame = Win_FrameWindow();
    const plat::Image before = ui::Snapshot(frame);
    // The pointer has to be in place before the call, since its distance from the outline's corner
    // at the start is what the drag keeps.
    SetCursorPos(420, 310);
    auto client = [&](int sx, int sy) {
        POINT p{sx, sy};
        ScreenToClient(frame, &p);
        return p;
    };
    // The outline starts at (400, 300): the pointer holds it 20, 10 from its corner.
    const POINT far = client(320, 260), edge = client(26, 17);
    driver()
        .Move(frame, far.x, far.y)
        .Move(frame, edge.x, edge.y)
        .Release(frame, edge.x, edge.y);
    int16_t x = 400, y = 300;
    // The call tracks the pointer until the button is released, so the moves had to be queued
    // before it. It takes the starting corner in x and y and returns the final one there.
    ASSERT_TRUE(session.Run([&] { W2D_XorScreenFrame(-1, &x, &y, 80, 60); }));
    EXPECT_EQ(x, 0) << "6 px from the left edge";
    EXPECT_EQ(y, 0) << "7 px from the top edge";
    EXPECT_TRUE(ui::CompareImages(ui::Snapshot(frame), before).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SmallCaption, ThePaletteSnappingOfTheDragIsThePaletteTablesRule) {
    // Plain palette windows are not palettes of the table: they attract nothing; the screen's
    // corner still does.
    HWND first = Palette(3, 300, 200, 400, 260);
    HWND second = Palette(3, 600, 200, 700, 260);
    const RECT a = Screen(first);
    RECT r = Screen(second);
    const int width = r.right - r.left;
    // A gap of 4 px is smaller than the 5 px that snapped in the drag test, so an unchanged
    // rectangle means that the neighbour does not attract, not that it was too far away.
    r.left = a.right + 4;
    r.right = r.left + width;
    WindowRecord* record = Win_GetWindowRecord(second);
    PopUp_SnapRect(record->id, &r);
    EXPECT_EQ(r.left, a.right + 4);
    EXPECT_EQ(r.right - r.left, width);
    int16_t x = -7, y = 8;
    PopUp_SnapDragFrame(record->id, &x, &y, 50, 50);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(SmallCaption, TheCloseBoxClosesOnlyWhenReleasedOverIt) {
    HWND hwnd = Palette(3, 300, 200, 400, 260);
    const RECT wr = Screen(hwnd);
    const RECT box = Win_GetCloseBoxRect(hwnd);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const int bx = box.left + 3 - origin.x, by = box.top + 3 - origin.y;
    driver().Press(hwnd, bx, by).Move(hwnd, bx + 60, by).Release(hwnd, bx + 60, by).Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    EXPECT_TRUE(IsWindowVisible(hwnd)) << "released outside: not closed";
    EXPECT_EQ(WindowPixel(hwnd, box.left - wr.left + 1, box.top - wr.top + 1), 0xFFFFFFu)
        << "drawn released again";
    // Leaving the box and coming back still closes: the place of the release decides, not the path
    // to it.
    driver().Press(hwnd, bx, by).Move(hwnd, bx + 60, by).Move(hwnd, bx, by).Release(hwnd, bx, by).Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    EXPECT_FALSE(IsWindowVisible(hwnd)) << "the palette hides on close";
    // Closing hides the palette but keeps its window, so it can be shown again.
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(SmallCaption, TheSecondButtonSendsItsCommand) {
    HWND hwnd = Palette(6, 300, 200, 400, 260);
    // The window procedure below is a lambda without captures, as a WNDPROC must be, so it reaches
    // its counter and the previous procedure through statics. The counter is reset because a
    // static keeps its value if the test is repeated.
    static int commands = 0;
    commands = 0;
    static WNDPROC previous = nullptr;
    // Stored before the new procedure is installed, since that one passes every message on to it.
    previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                          if (m == WM_COMMAND && LOWORD(w) == kCmdCaptionSecondButton)
                              ++commands;
                          return CallWindowProcA(previous, h, m, w, l);
                      }));
    const RECT box = Win_GetSecondButtonRect(hwnd);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const int bx = box.left + 3 - origin.x, by = box.top + 3 - origin.y;
    driver().Click(hwnd, bx, by).Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    EXPECT_EQ(commands, 1);
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(SmallCaption, TheTextEntryDialogAnswersOkAndCancel) {
    struct Case {
        const char* start;
        int32_t size;
        bool ok;
        const char* typed;
        int16_t result;
        const char* expect;
    };
    // The size counts the terminating null: 4 keeps "lon" of "longer", and 1 leaves no room for
    // text, yet OK still answers 1. Typing "new" replaces "old" instead of adding to it. Cancel
    // answers 0 and leaves the buffer as it was.
    const Case cases[] = {
        {"old", 32, true, "new", 1, "new"},
        {"old", 32, false, "new", 0, "old"},
        {"", 1, true, "new", 1, ""},
        {"old", 4, true, "longer", 1, "lon"},
    };
    for (const Case& c : cases) {
        // The buffer must be at least as large as the largest size in the table, which is 32.
        char buffer[32] = {};
        std::strcpy(buffer, c.start);
        std::string seenTitle;
        // The dialog runs modally inside DLG_EnterText, so the checks and keys are queued before
        // the call.
        driver()
            .OnIdle([&] {
                HWND dialog = DLG_EnterTextWindow();
                ASSERT_NE(dialog, nullptr);
                char title[64] = {};
                GetWindowTextA(dialog, title, sizeof title);
                seenTitle = title;
                char field[80] = {};
                GetDlgItemTextA(dialog, kEnterTextEditId, field, sizeof field);
                EXPECT_STREQ(field, c.start);
            })
            .Type(c.typed)
            .Key(c.ok ? VK_RETURN : VK_ESCAPE);
        // Neither answer is -1, so a result that was never set shows up.
        int16_t result = -1;
        ASSERT_TRUE(session.Run([&] { result = DLG_EnterText("Name", buffer, c.size); }));
        EXPECT_EQ(result, c.result) << c.typed;
        EXPECT_STREQ(buffer, c.expect) << c.typed;
        EXPECT_EQ(seenTitle, "Name");
        EXPECT_EQ(DLG_EnterTextWindow(), nullptr);
    }
    // The field takes the whole text the buffer holds, so that OK on a long name keeps it.
    char big[100];
    std::memset(big, 'x', 99);
    big[99] = 0;
    size_t shown = 0;
    driver().OnIdle([&] {
        // Larger than the 99 characters and their null, so a shorter text would come from the
        // dialog's field and not from this read.
        char field[120] = {};
        GetDlgItemTextA(DLG_EnterTextWindow(), kEnterTextEditId, field, sizeof field);
        shown = std::strlen(field);
    }).Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([&] { DLG_EnterText(nullptr, big, sizeof big); }));
    EXPECT_EQ(shown, 99u);
}

}  // namespace
}  // namespace zdtest
