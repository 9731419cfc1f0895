// Tests of the live host on Qt's offscreen platform: real Qt windows for top-level windows,
// the composed picture in their backing store, and Qt input events turned into messages.
#include "platform_test_support.h"

#include "platform/plat/gl_context.h"
#include "platform/plat/qt_host.h"
#include "platform/plat/snapshot.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <functional>

namespace zdtest::platform {
namespace {

class QtHostTest : public PlatformTest {
protected:
    QtHostTest() {
        auto host = std::make_unique<plat::QtHost>();
        host->KeepShownPictures(true);
        host_ = host.get();
        plat::InstallHost(std::move(host));
        RegisterTestClass("Live", 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Takes what arrived without waiting (the live host waits on real input).
    std::vector<Logged> Drain() {
        MessageLog().clear();
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        return MessageLog();
    }
    plat::QtHost* host_ = nullptr;
};

TEST_F(QtHostTest, TopLevelWindowsAreQtWindowsShowingTheComposedPicture) {
    HWND w = MakeTop("Live", 30, 40, 120, 90);
    QWindow* qw = host_->WindowOf(w);
    ASSERT_NE(qw, nullptr);
    EXPECT_EQ(qw->geometry(), QRect(30, 40, 120, 90));
    EXPECT_TRUE(qw->isVisible());
    EXPECT_TRUE(qw->flags() & Qt::FramelessWindowHint);
    HWND child = MakeChild("Live", w, 10, 10, 20, 20);
    Drain();  // the first paint (white backgrounds)
    HDC dc = GetDC(child);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, red);
    ReleaseDC(child, dc);
    Drain();  // presents what changed
    const plat::Image shown = host_->ShownPicture(w);
    ASSERT_FALSE(shown.IsNull());
    EXPECT_EQ(shown.Pixel(15, 15), plat::Argb(255, 0, 0));
    EXPECT_EQ(shown.Pixel(5, 5), plat::Argb(255, 255, 255));
    MoveWindow(w, 60, 70, 100, 80, TRUE);
    EXPECT_EQ(qw->geometry(), QRect(60, 70, 100, 80));
    ShowWindow(w, SW_HIDE);
    EXPECT_FALSE(qw->isVisible());
    DestroyWindow(w);
    EXPECT_EQ(host_->WindowOf(w), nullptr);
    DeleteObject(red);
}

TEST_F(QtHostTest, QtInputBecomesMessages) {
    HWND w = MakeTop("Live", 100, 100, 80, 60);
    QWindow* qw = host_->WindowOf(w);
    ASSERT_NE(qw, nullptr);
    Drain();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(105, 106), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(qw, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 6), QPointF(105, 106), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(qw, &release);
    std::vector<Logged> log = Drain();
    std::vector<Logged> down;
    for (const Logged& l : log)
        if (l.msg == WM_LBUTTONDOWN)
            down.push_back(l);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].lParam, MAKELPARAM(5, 6));

    SetFocus(w);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_BracketLeft, Qt::NoModifier, QStringLiteral("["));
    QCoreApplication::sendEvent(qw, &key);
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_BracketLeft, Qt::NoModifier);
    QCoreApplication::sendEvent(qw, &keyUp);
    log = Drain();
    std::vector<WPARAM> keys, chars;
    for (const Logged& l : log) {
        if (l.msg == WM_KEYDOWN)
            keys.push_back(l.wParam);
        if (l.msg == WM_CHAR)
            chars.push_back(l.wParam);
    }
    EXPECT_EQ(keys, std::vector<WPARAM>{static_cast<WPARAM>(VK_OEM_4)});
    EXPECT_EQ(chars, std::vector<WPARAM>{'['});

    // The window manager's close becomes the system command, whose default is WM_CLOSE.
    QCloseEvent close;
    QCoreApplication::sendEvent(qw, &close);
    log = Drain();
    bool closed = false;
    for (const Logged& l : log)
        closed = closed || l.msg == WM_CLOSE;
    EXPECT_TRUE(closed);
    EXPECT_FALSE(IsWindow(w));
}


// A drag whose frames take longer than the gaps between pointer moves never finds the queue
// empty: each frame still reaches the screen before the next move is taken, the moves that
// came meanwhile are one move to the newest position, and inverting feedback drawn over a
// frame and drawn again leaves the shown picture as it was, bit for bit.
TEST_F(QtHostTest, EachFrameIsShownBeforeTheNextInputIsTaken) {
    HWND w = MakeTop("Live", 100, 100, 80, 60);
    Drain();
    const plat::Image before = host_->ShownPicture(w);
    ASSERT_FALSE(before.IsNull());
    auto move = [](int x, int y) {
        plat::HostEvent e;
        e.kind = plat::HostEvent::MouseMove;
        e.x = x;
        e.y = y;
        w32::InjectHostEvent(e);
    };
    auto fill = [&](COLORREF colour) {
        HDC dc = GetDC(w);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, 80, 60};
        FillRect(dc, &all, brush);
        ReleaseDC(w, dc);
        DeleteObject(brush);
    };
    auto invert = [&] {
        HDC dc = GetDC(w);
        PatBlt(dc, 10, 10, 30, 20, DSTINVERT);
        ReleaseDC(w, dc);
    };
    struct Step {
        std::function<void()> draw;
        uint32_t centre;  // the shown pixel at (20, 15) once the next move is taken
    };
    const Step steps[] = {
        {[&] { fill(RGB(255, 0, 0)); }, plat::Argb(255, 0, 0)},
        {[&] { fill(RGB(0, 0, 255)); }, plat::Argb(0, 0, 255)},
        {invert, plat::Argb(255, 255, 0)},
        {invert, plat::Argb(0, 0, 255)},
    };
    int x = 110;
    for (const Step& step : steps) {
        step.draw();
        move(x, 120);
        move(x + 3, 121);
        move(x + 5, 122);
        MSG m;
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, static_cast<UINT>(WM_MOUSEMOVE));
        EXPECT_EQ(m.lParam, MAKELPARAM(x + 5 - 100, 22));
        const plat::Image shown = host_->ShownPicture(w);
        ASSERT_FALSE(shown.IsNull());
        EXPECT_EQ(shown.Pixel(20, 15), step.centre);
        // (An empty queue shows what changed anyway: looked at only after the picture.)
        EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE));
        x += 10;
    }
    // The second inversion gave back the frame under it: the rest of the picture is the fill.
    const plat::Image last = host_->ShownPicture(w);
    for (int y = 0; y < 60; y += 7)
        for (int px = 0; px < 80; px += 7)
            EXPECT_EQ(last.Pixel(px, y), plat::Argb(0, 0, 255)) << px << "," << y;
}

// Work between two frames that takes no input (the silhouettes computed when a drag ends, a
// posted message handled meanwhile) does not keep the first frame from the screen: opening the
// next frame hands it over.
TEST_F(QtHostTest, AFrameIsShownBeforeTheNextIsDrawnOverIt) {
    HWND w = MakeTop("Live", 100, 100, 80, 60);
    Drain();
    HDC dc = GetDC(w);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 80, 60};
    FillRect(dc, &all, red);
    ReleaseDC(w, dc);
    DeleteObject(red);
    ASSERT_TRUE(PostMessageA(w, WM_USER + 1, 0, 0));
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(host_->ShownPicture(w).Pixel(40, 30), plat::Argb(255, 255, 255));
    plat::GlContext::PresentDrawn();
    EXPECT_EQ(host_->ShownPicture(w).Pixel(40, 30), plat::Argb(255, 0, 0));
}

// A timer that comes due after a frame, with no input waiting to hand the frame over, finds it
// on the screen before its work runs (giving heap back or writing a snapshot takes tens of
// milliseconds).
TEST_F(QtHostTest, AFrameIsShownBeforeATimersWorkRuns) {
    HWND w = MakeTop("Live", 100, 100, 80, 60);
    Drain();
    HDC dc = GetDC(w);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 80, 60};
    FillRect(dc, &all, red);
    ReleaseDC(w, dc);
    DeleteObject(red);
    ASSERT_NE(SetTimer(w, 7, 10, nullptr), 0u);
    session().clock().Advance(20);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(host_->ShownPicture(w).Pixel(40, 30), plat::Argb(255, 0, 0));
    KillTimer(w, 7);
}


// The screen gets only what changed: a child's drawing presents its own rectangle, drawing
// into a window its visible child wholly covers changes nothing shown but is there when the
// child goes, and the screen's inverting feedback is shown over its rectangle and taken back
// bit for bit. What is shown is always the whole composition.
TEST_F(QtHostTest, OnlyWhatChangedIsPresentedAndTheShownPictureStaysWhole) {
    HWND w = MakeTop("Live", 100, 100, 120, 90);
    HWND cover = MakeChild("Live", w, 0, 0, 120, 90);
    Drain();
    auto fill = [](HWND h, RECT r, COLORREF colour) {
        HDC dc = GetDC(h);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &r, brush);
        ReleaseDC(h, dc);
        DeleteObject(brush);
    };
    auto invert = [] {
        HDC dc = GetDC(nullptr);
        PatBlt(dc, 130, 120, 40, 30, DSTINVERT);
        ReleaseDC(nullptr, dc);
    };
    auto presented = [&] {
        QRegion r;
        for (const w32::RECT& q : host_->LastPresented(w))
            r += QRect(q.left, q.top, q.right - q.left, q.bottom - q.top);
        return r;
    };
    auto wholeShown = [&] {
        EXPECT_EQ(zdtest::ui::CompareImages(host_->ShownPicture(w), plat::SnapshotWindow(w)), "");
    };
    // The window under the cover paints red; drawing into it while covered goes nowhere.
    SetHook([&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h != w || msg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        RECT all{0, 0, 120, 90};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EndPaint(h, &ps);
        return 0;
    });
    fill(cover, RECT{0, 0, 120, 90}, RGB(0, 0, 255));
    fill(w, RECT{0, 0, 120, 90}, RGB(0, 255, 255));  // under the cover
    Drain();
    EXPECT_EQ(host_->ShownPicture(w).Pixel(60, 45), plat::Argb(0, 0, 255));
    wholeShown();

    fill(cover, RECT{10, 20, 30, 25}, RGB(0, 255, 0));
    Drain();
    EXPECT_EQ(presented(), QRegion(QRect(10, 20, 20, 5)));
    EXPECT_EQ(host_->ShownPicture(w).Pixel(15, 22), plat::Argb(0, 255, 0));
    wholeShown();

    const plat::Image before = host_->ShownPicture(w);
    invert();
    Drain();
    EXPECT_EQ(presented(), QRegion(QRect(30, 20, 40, 30)));
    EXPECT_EQ(host_->ShownPicture(w).Pixel(40, 30), plat::Argb(255, 255, 0));
    wholeShown();
    invert();
    Drain();
    EXPECT_EQ(zdtest::ui::CompareImages(host_->ShownPicture(w), before), "");

    ShowWindow(cover, SW_HIDE);
    Drain();
    EXPECT_EQ(host_->ShownPicture(w).Pixel(60, 45), plat::Argb(255, 0, 0));
    wholeShown();
    SetHook(nullptr);
}

}  // namespace
}  // namespace zdtest::platform
