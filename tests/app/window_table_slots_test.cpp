// The window table's native windows: slots, binding of records and windows, creation by kind
// and the per-slot operations.
#include "shell_fixture.h"

#include "platform/plat/work_area.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "shell/program_flags.h"
#include "shell/small_caption.h"
#include "shell/win2d.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

class WinTable : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        gStartupDone = 1;
    }
    // A record of a kind at a rectangle, with its window made.
    static WindowRecord* Make(int16_t kind, int16_t left = 100, int16_t top = 100,
                              int16_t right = 300, int16_t bottom = 200) {
        WindowRecord* record = WindowTable_AddRecord(kind);
        record->left = left;
        record->top = top;
        record->right = right;
        record->bottom = bottom;
        EXPECT_EQ(Win_CreateAppWindow(record), 1) << "kind " << kind;
        return record;
    }
    static HWND Hwnd(const WindowRecord* r) { return Win_GetAppWindow(r->id); }
    static RECT WindowRect(const WindowRecord* r) {
        RECT w;
        GetWindowRect(Hwnd(r), &w);
        return w;
    }
};

TEST_F(WinTable, RecordsTakeTheFirstFreeSlotAndAreFoundThroughTheirWindow) {
    WindowRecord* a = Make(1);
    WindowRecord* b = Make(3);
    WindowRecord* c = Make(4);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(c->id, 2);
    EXPECT_EQ(Win_GetWindowRecord(Hwnd(b)), b);
    EXPECT_EQ(Win_GetWindowIndex(Hwnd(b)), 1);
    EXPECT_EQ(Win_GetWindowIndex(Win_FrameWindow()), APP_FRAME_SLOT);
    EXPECT_EQ(Win_GetWindowIndex(Win_MdiClient()), APP_MDI_CLIENT_SLOT);
    EXPECT_EQ(GetWindowLongPtrA(Hwnd(a), kWindowLongMark), kWindowMark);
    // Slot 0 became the drawing target.
    EXPECT_EQ(W2D_GetTargetDC(), GetDC(Hwnd(a)));

    HWND gone = Hwnd(b);
    EXPECT_EQ(Win_DestroyAppWindow(1), 1);
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_EQ(b->id, -1);
    EXPECT_FALSE(Win_IsValidWindowIndex(1));
    WindowRecord* d = Make(9);
    EXPECT_EQ(d->id, 1) << "the freed slot is the first free one";
    EXPECT_EQ(Win_DestroyAppWindow(1), 1);
    EXPECT_EQ(Win_DestroyAppWindow(1), 0) << "a second destroy finds nothing";
    EXPECT_EQ(Win_DestroyAppWindow(APP_FRAME_SLOT), 0) << "the frame is not the table's to destroy";
    EXPECT_TRUE(IsWindow(Win_FrameWindow()));
}

TEST_F(WinTable, AWindowIsRecognisedOnlyWithBothMarks) {
    WindowRecord* r = Make(3);
    HWND hwnd = Hwnd(r);
    ASSERT_EQ(Win_GetWindowRecord(hwnd), r);
    r->magic = 0;
    EXPECT_EQ(Win_GetWindowRecord(hwnd), nullptr) << "VIZO without 12345";
    r->magic = DRAW_WINDOW_MAGIC;
    SetWindowLongPtrA(hwnd, kWindowLongMark, 0x12345678);
    EXPECT_EQ(Win_GetWindowRecord(hwnd), nullptr) << "12345 without VIZO";
    SetWindowLongPtrA(hwnd, kWindowLongMark, kWindowMark);
    WindowRecord stray;  // not one of the table's
    SetWindowLongPtrA(hwnd, kWindowLongRecord, reinterpret_cast<LONG_PTR>(&stray));
    EXPECT_EQ(Win_GetWindowRecord(hwnd), nullptr);
    SetWindowLongPtrA(hwnd, kWindowLongRecord, reinterpret_cast<LONG_PTR>(r));
    EXPECT_EQ(Win_GetWindowRecord(hwnd), r);
    EXPECT_EQ(Win_GetWindowRecord(Win_FrameWindow()), nullptr);
    EXPECT_EQ(Win_GetWindowRecord(nullptr), nullptr);
}

TEST_F(WinTable, AFullTableRefusesAndKindsWithoutWindowFail) {
    for (int i = 0; i < APP_WINDOW_SLOTS; ++i)
        ASSERT_EQ(Make(4, 0, 0, 10, 10)->id, i);
    // The drawing-window table is full as well: a record outside it asks for the 101st slot.
    EXPECT_EQ(WindowTable_AddRecord(4), nullptr);
    WindowRecord extra;
    extra.kind = 4;
    EXPECT_EQ(Win_CreateAppWindow(&extra), 0);
    EXPECT_EQ(extra.id, -1);
    WindowRecord* fifty = nullptr;
    ASSERT_EQ(FindWindowById(50, &fifty), 1);
    DrawWindow_Remove(50);
    delete fifty;
    WindowRecord* odd = WindowTable_AddRecord(7);
    EXPECT_EQ(Win_CreateAppWindow(odd), 0) << "kind 7 makes no window";
    EXPECT_EQ(Win_CreateAppWindow(nullptr), 0);
}

// Kinds whose rectangle is a client rectangle, grown by frame and caption: the caption is 10
// (half the system caption of 19, plus 1), the border 1.
TEST_F(WinTable, PaletteKindsGrowTheirRectangleByFrameAndCaption) {
    struct Case {
        int16_t kind;
        RECT expected;  // screen rectangle of the window (kind 11: in the frame's client area)
    };
    const Case cases[] = {
        {2, {89, 99, 301, 201}},  {3, {99, 89, 301, 201}},   {9, {99, 89, 301, 201}},
        {6, {99, 89, 301, 201}},  {4, {99, 99, 301, 201}},   {12, {100, 100, 300, 200}},
    };
    for (const Case& c : cases) {
        WindowRecord* r = Make(c.kind);
        const RECT w = WindowRect(r);
        RECT got = w;
        if (c.kind >= 11)
            MapWindowPoints(nullptr, Win_FrameWindow(), reinterpret_cast<POINT*>(&got), 2);
        EXPECT_EQ(got.left, c.expected.left) << "kind " << c.kind;
        EXPECT_EQ(got.top, c.expected.top) << "kind " << c.kind;
        EXPECT_EQ(got.right, c.expected.right) << "kind " << c.kind;
        EXPECT_EQ(got.bottom, c.expected.bottom) << "kind " << c.kind;
        EXPECT_FALSE(IsWindowVisible(Hwnd(r))) << "made hidden, shown by selection";
    }
    const auto style = [](int16_t kind) {
        return static_cast<DWORD>(GetWindowLongPtrA(Hwnd(Make(kind)), GWL_STYLE));
    };
    EXPECT_TRUE(style(2) & kCaptionLeft);
    EXPECT_TRUE(style(3) & kCaptionTop);
    EXPECT_TRUE((style(6) & (kCaptionTop | kCaptionSecondButton | WS_SYSMENU)) ==
                (kCaptionTop | kCaptionSecondButton | WS_SYSMENU));
    EXPECT_TRUE(style(11) & WS_CHILD);
}

TEST_F(WinTable, DocumentWindowsAreMdiChildrenWithBarsAtTheMiddle) {
    WindowRecord* a = Make(1, 10, 10, 410, 310);
    HWND hwnd = Hwnd(a);
    EXPECT_EQ(GetParent(hwnd), Win_MdiClient());
    char title[32] = {};
    GetWindowTextA(hwnd, title, sizeof(title));
    EXPECT_STREQ(title, "Untitled");
    for (int bar : {SB_HORZ, SB_VERT}) {
        int lo = -1, hi = -1;
        GetScrollRange(hwnd, bar, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 100);
        EXPECT_EQ(GetScrollPos(hwnd, bar), 50);
    }
    // The record's rectangle places the first window.
    RECT r = WindowRect(a);
    MapWindowPoints(nullptr, Win_MdiClient(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right - r.left, 400);

    // 0 x 0 maximises (through the MDI client), and the next window comes maximised too.
    EXPECT_EQ(Win_SizeAppWindow(a->id, 0, 0), 1);
    PumpAllPending();
    EXPECT_TRUE(Win_IsAppWindowZoomed(a->id));
    WindowRecord* b = Make(1);
    EXPECT_TRUE(IsZoomed(Hwnd(b)));
    // -1 x -1 minimises.
    EXPECT_EQ(Win_SizeAppWindow(b->id, -1, -1), 1);
    EXPECT_TRUE(Win_IsAppWindowIconic(b->id));
}

TEST_F(WinTable, SizesAreClientSizesAndInvalidIndexesAnswerZero) {
    WindowRecord* doc = Make(1, 0, 0, 300, 200);
    ShowWindow(Hwnd(doc), SW_SHOW);
    ASSERT_EQ(Win_SizeAppWindow(doc->id, 320, 240), 1);
    int16_t w = 0, h = 0;
    ASSERT_EQ(Win_GetWindowSize(doc->id, &w, &h), 1);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    WindowRecord* pal = Make(3);
    ASSERT_EQ(Win_SizeAppWindow(pal->id, 120, 80), 1);
    Win_GetWindowSize(pal->id, &w, &h);
    EXPECT_EQ(w, 120);
    const RECT pr = WindowRect(pal);
    EXPECT_EQ(pr.right - pr.left, 122);
    EXPECT_EQ(pr.bottom - pr.top, 80 + 2 + 10);

    for (int16_t bad : {int16_t{-1}, int16_t{57}, int16_t{102}, int16_t{500}}) {
        w = h = 7;
        EXPECT_EQ(Win_GetWindowSize(bad, &w, &h), 0);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(Win_SizeAppWindow(bad, 10, 10), 0);
        EXPECT_EQ(Win_MoveAppWindow(bad, 1, 1, 1), 0);
        EXPECT_EQ(Win_SelectAppWindow(bad, 2), 0);
        EXPECT_EQ(Win_IsAppWindowIconic(bad), 0);
        Rect16 r;
        EXPECT_EQ(Win_GetAppWindowScreenRect(bad, &r), 0);
    }
    // The frame's size is its window size.
    RECT fr;
    GetWindowRect(Win_FrameWindow(), &fr);
    Win_GetWindowSize(APP_FRAME_SLOT, &w, &h);
    EXPECT_EQ(w, fr.right - fr.left);
}

TEST_F(WinTable, SelectingShowsHidesAndMakesTheDrawingTargetExceptWhilePrinting) {
    WindowRecord* doc = Make(1);
    WindowRecord* pal = Make(3);
    HWND palWnd = Hwnd(pal);
    gAppContext->printing = 1;
    W2D_SetTargetDC(nullptr);
    EXPECT_EQ(Win_SelectAppWindow(pal->id, 2), 1);
    EXPECT_FALSE(IsWindowVisible(palWnd));
    EXPECT_EQ(W2D_GetTargetDC(), nullptr);
    gAppContext->printing = 0;
    EXPECT_EQ(Win_SelectAppWindow(pal->id, 2), 1);
    EXPECT_TRUE(IsWindowVisible(palWnd));
    EXPECT_EQ(W2D_GetTargetDC(), GetDC(palWnd));
    EXPECT_EQ(Win_CurrentDrawWindow(), pal->id);
    EXPECT_NE(GetFocus(), palWnd) << "palettes are shown without activation";
    EXPECT_EQ(Win_SelectAppWindow(doc->id, 3), 1);
    EXPECT_EQ(GetFocus(), Hwnd(doc));
    EXPECT_EQ(Win_SelectAppWindow(pal->id, 4), 1);
    EXPECT_FALSE(IsWindowVisible(palWnd));
    EXPECT_EQ(Win_SelectAppWindow(pal->id, 0), 1);
    EXPECT_FALSE(IsWindowVisible(palWnd)) << "mode 0 only selects";
}

TEST_F(WinTable, RectanglesCoordinatesTitlesAndScrollBars) {
    WindowRecord* pal = Make(4, 200, 150, 260, 190);
    const int16_t i = pal->id;
    int16_t l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(Win_GetWindowRect16(i, &l, &t, &r, &b), 1);
    EXPECT_EQ(l, 200);
    EXPECT_EQ(t, 150);
    EXPECT_EQ(r, 260);
    EXPECT_EQ(b, 190);
    EXPECT_EQ(Win_GetWindowRect16(i, nullptr, nullptr, nullptr, nullptr), 1);
    Rect16 screen;
    ASSERT_EQ(Win_GetAppWindowScreenRect(i, &screen), 1);
    EXPECT_EQ(screen.left, 199);
    int16_t x = 205, y = 160;
    ASSERT_EQ(Win_ScreenToClient16(i, &x, &y), 1);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 10);
    ASSERT_EQ(Win_ClientToScreen16(i, &x, &y), 1);
    EXPECT_EQ(x, 205);
    // Moving by client origin: the tip takes off its frame.
    ASSERT_EQ(Win_MoveAppWindow(i, 50, 60, 0), 1);
    Win_GetWindowRect16(i, &l, &t, nullptr, nullptr);
    EXPECT_EQ(l, 50);
    EXPECT_EQ(t, 60);
    ASSERT_EQ(Win_MoveAppWindow(i, 50, 60, 1), 1);
    Win_GetWindowRect16(i, &l, &t, nullptr, nullptr);
    EXPECT_EQ(l, 51) << "raw moves the window rectangle";

    EXPECT_EQ(Win_SetAppWindowTitle(i, "Tools"), 1);
    char title[16] = {};
    GetWindowTextA(Win_GetAppWindow(i), title, sizeof(title));
    EXPECT_STREQ(title, "Tools");

    WindowRecord* doc = Make(1);
    const int16_t d = doc->id;
    HWND dw = Hwnd(doc);
    EXPECT_EQ(Win_SetAppScrollBar(d, 2, 30), 1);
    EXPECT_EQ(GetScrollPos(dw, SB_VERT), 30);
    EXPECT_EQ(Win_SetAppScrollBar(d, 1, 70), 1);
    EXPECT_EQ(GetScrollPos(dw, SB_HORZ), 70);
    EXPECT_EQ(Win_SetAppScrollBar(d, 3, 70), 0);
    EXPECT_EQ(Win_InitScrollBarsByMode(d, 1), 1);
    EXPECT_EQ(GetScrollPos(dw, SB_VERT), 30) << "mode 1 does nothing";
    EXPECT_EQ(Win_InitScrollBarsByMode(d, 4), 1);
    EXPECT_EQ(GetScrollPos(dw, SB_VERT), 50);
    EXPECT_EQ(GetScrollPos(dw, SB_HORZ), 50);
    EXPECT_EQ(Win_EnableScrollBars(d, 0), 1);
    EXPECT_EQ(Win_EnableScrollBars(d, 1), 1);

    // Invalidation marks a paint as pending.
    ShowWindow(dw, SW_SHOW);
    PumpAllPending();
    EXPECT_EQ(Win_HasPendingPaint(d), 0);
    Win_InvalidateAppWindow(d, 0, 0, -1, -1);
    EXPECT_EQ(Win_HasPendingPaint(d), 1);
    EXPECT_EQ(Win_GetConstEight(), 8);
    EXPECT_EQ(Win_StubTrue(), 1);
}

TEST_F(WinTable, TheEntryBarControlsAreChildrenWithTheSmallFont) {
    WindowRecord* bar = Make(11, 0, 0, 600, 42);
    const int16_t i = bar->id;
    HWND label = Win_CreateStaticLabel(i, 501, 5, 5, 40, 15);
    HWND edit = Win_CreateSmallEdit(i, 502, 50, 5, 60, 20);
    HWND button = Win_CreateSmallButton(i, 503, 120, 5, 40, 20, "OK");
    ASSERT_TRUE(label && edit && button);
    EXPECT_EQ(GetParent(edit), Win_GetAppWindow(i));
    EXPECT_EQ(GetDlgCtrlID(edit), 502);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), Win_SmallFont());
    Win_SetEditTextCaretEnd(edit, "12345678901234567890");
    char text[40] = {};
    EXPECT_EQ(Win_GetFieldText(edit, text, sizeof(text)), 16) << "16 characters at most";
    EXPECT_EQ(Win_GetFieldText(edit, text, 0), 0);
    Win_SetFieldWidth(edit, 90);
    RECT r;
    GetWindowRect(edit, &r);
    EXPECT_EQ(r.right - r.left, 90);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_EQ(Win_CreateSmallEdit(77, 1, 0, 0, 1, 1), nullptr);
}

TEST_F(WinTable, TheWorkAreaIsTheScreenOrTheMdiClient) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    int16_t flag = 0;
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    Win_GetWorkArea(&l, &t, &r, &b, &flag, 1, 0);
    EXPECT_EQ(r, area.right - 1);
    EXPECT_EQ(b, area.bottom - 1);
    EXPECT_EQ(flag, 1);
    RECT client;
    GetClientRect(Win_MdiClient(), &client);
    Win_GetWorkArea(&l, &t, &r, &b, &flag, 0, 0);
    EXPECT_EQ(l, client.left + 7);
    EXPECT_EQ(r, client.right - 3);
    EXPECT_EQ(b, client.bottom);
}

}  // namespace
}  // namespace zdtest
