// Tests of the composition of window pictures by region: where a change marks the top-level
// picture, and that a region composed straight into a picture gives the whole composition's
// pixels there and leaves the rest alone.
#include "platform_test_support.h"

#include "platform/w32/window_system.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zdtest::platform {
namespace {

using w32::detail::ComposeRegionInto;
using w32::detail::ComposeWindowImage;
using w32::detail::TakeDirtyRegions;

void Fill(HWND w, RECT r, COLORREF colour) {
    HDC dc = GetDC(w);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    ReleaseDC(w, dc);
    DeleteObject(brush);
}

void InvertOnScreen(int x, int y, int w, int h) {
    HDC dc = GetDC(nullptr);
    PatBlt(dc, x, y, w, h, DSTINVERT);
    ReleaseDC(nullptr, dc);
}

QRegion DirtyOf(HWND top) {
    QRegion out;
    for (const auto& d : TakeDirtyRegions())
        if (d.hwnd == top)
            out += d.region;
    return out;
}

class CompositorTest : public PlatformTest {
protected:
    CompositorTest() {
        RegisterTestClass("Comp");
        // A bordered frame with overlapping children, a grandchild reaching out of its
        // parent, a hidden child and a child with scroll bars.
        top_ = MakeTop("Comp", 40, 30, 220, 170, WS_POPUP | WS_VISIBLE | WS_BORDER);
        a_ = MakeChild("Comp", top_, 10, 10, 80, 60);
        b_ = MakeChild("Comp", top_, 50, 40, 80, 60);
        g_ = MakeChild("Comp", b_, -10, 5, 30, 20);
        hidden_ = MakeChild("Comp", top_, 0, 0, 60, 60, 0, WS_CHILD);
        bars_ = MakeChild("Comp", top_, 120, 90, 90, 70, 0,
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
        Fill(top_, RECT{0, 0, 220, 170}, RGB(200, 200, 200));
        Fill(a_, RECT{0, 0, 80, 60}, RGB(255, 0, 0));
        Fill(b_, RECT{0, 0, 80, 60}, RGB(0, 255, 0));
        Fill(g_, RECT{0, 0, 30, 20}, RGB(0, 0, 255));
        Fill(hidden_, RECT{0, 0, 60, 60}, RGB(255, 255, 0));
        Fill(bars_, RECT{0, 0, 90, 70}, RGB(0, 128, 128));
        TakeDirtyRegions();
    }
    HWND top_, a_, b_, g_, hidden_, bars_;
};

// Each window's change marks what it shows of itself, in the top-level window's coordinates
// (client areas of the ancestors clip it); the screen's inverting feedback marks its own
// rectangle in each top-level window.
TEST_F(CompositorTest, AChangeMarksOnlyWhatItShows) {
    POINT client{0, 0};
    ClientToScreen(top_, &client);
    const QPoint c(client.x - 40, client.y - 30);  // the frame's client area in the window
    struct Case {
        const char* name;
        std::function<void()> change;
        QRegion marked;
    };
    const Case cases[] = {
        {"a child's drawing", [&] { Fill(a_, RECT{5, 6, 15, 16}, RGB(1, 2, 3)); },
         QRegion(QRect(c + QPoint(15, 16), QSize(10, 10)))},
        {"a grandchild reaching out of its parent",
         [&] { Fill(g_, RECT{0, 0, 30, 20}, RGB(1, 2, 3)); },
         QRegion(QRect(c + QPoint(50, 45), QSize(20, 20)))},
        {"a child hidden", [&] { ShowWindow(a_, SW_HIDE); },
         QRegion(QRect(c + QPoint(10, 10), QSize(80, 60)))},
        {"a frame's own drawing", [&] { Fill(top_, RECT{2, 3, 4, 5}, RGB(1, 2, 3)); },
         QRegion(QRect(c + QPoint(2, 3), QSize(2, 2)))},
        {"inverting feedback on the screen", [&] { InvertOnScreen(20, 10, 50, 40); },
         QRegion(QRect(0, 0, 30, 20))},
    };
    for (const Case& k : cases) {
        k.change();
        EXPECT_EQ(DirtyOf(top_), k.marked) << k.name;
    }
}

// A region composed into a picture holds the whole composition's pixels and nothing else:
// children over their parents in their order, clipped by the parents' client areas, hidden
// children left out, scroll bars, and the screen's inverting feedback.
TEST_F(CompositorTest, ARegionComposedHoldsTheWholeCompositionsPixelsThere) {
    InvertOnScreen(100, 100, 70, 30);
    const QImage whole = ComposeWindowImage(top_);
    ASSERT_EQ(whole.size(), QSize(220, 170));
    const uint32_t untouched = 0xFF123456u;
    const struct {
        const char* name;
        QRegion region;
    } cases[] = {
        {"all", QRegion(whole.rect())},
        {"across the overlapping children", QRegion(QRect(30, 30, 70, 50))},
        {"the bars and the feedback",
         QRegion(QRect(150, 120, 70, 50)) + QRegion(QRect(55, 60, 100, 20))},
        {"reaching out of the picture", QRegion(QRect(200, -10, 50, 50))},
        {"nothing", QRegion()},
    };
    for (const auto& k : cases) {
        QImage out(whole.size(), QImage::Format_RGB32);
        out.fill(untouched);
        ComposeRegionInto(top_, k.region, out);
        int wrong = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const uint32_t want = k.region.contains(QPoint(x, y)) ? whole.pixel(x, y) : untouched;
                wrong += out.pixel(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << k.name;
    }
    InvertOnScreen(100, 100, 70, 30);
}

// A window keeps a picture only of what it shows of itself: nothing while its children cover
// it wholly, the bounding rectangle of its uncovered part otherwise. What shows again is
// painted again (WM_PAINT over just that part), and drawing into a covered part goes nowhere.
TEST_F(CompositorTest, AWindowKeepsOnlyWhatItShowsAndPaintsWhatShowsAgain) {
    HWND under = MakeTop("Comp", 300, 30, 100, 80);
    HWND cover = MakeChild("Comp", under, 0, 0, 100, 80);
    std::vector<QRect> painted;
    SetHook([&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h != under || msg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        painted.push_back(QRect(QPoint(ps.rcPaint.left, ps.rcPaint.top),
                                QPoint(ps.rcPaint.right - 1, ps.rcPaint.bottom - 1)));
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT all{0, 0, 100, 80};
        FillRect(dc, &all, red);
        DeleteObject(red);
        EndPaint(h, &ps);
        return 0;
    });
    auto pump = [] {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
    };
    pump();
    Fill(cover, RECT{0, 0, 100, 80}, RGB(0, 0, 255));
    painted.clear();
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu, green = 0xFF00FF00u;
    struct Step {
        const char* name;
        std::function<void()> change;
        QRect kept;                       // the surface, in the window
        std::vector<QRect> paints;        // the parts painted again
        std::vector<std::pair<QRect, uint32_t>> picture;  // the composed picture
    };
    const Step steps[] = {
        {"wholly covered, drawn into", [&] { Fill(under, RECT{0, 0, 100, 80}, RGB(0, 255, 0)); },
         QRect(), {}, {{QRect(0, 0, 100, 80), blue}}},
        {"the cover moved right", [&] { MoveWindow(cover, 60, 0, 100, 80, TRUE); },
         QRect(0, 0, 60, 80), {QRect(0, 0, 60, 80)},
         {{QRect(0, 0, 60, 80), red}, {QRect(60, 0, 40, 80), blue}}},
        {"the cover over the lower part", [&] { MoveWindow(cover, 0, 20, 100, 60, TRUE); },
         QRect(0, 0, 100, 20), {QRect(60, 0, 40, 20)},
         {{QRect(0, 0, 100, 20), red}, {QRect(0, 20, 100, 60), blue}}},
        {"a drawing across the cover's edge", [&] { Fill(under, RECT{10, 10, 30, 30}, RGB(0, 255, 0)); },
         QRect(0, 0, 100, 20), {},
         {{QRect(0, 0, 100, 20), red}, {QRect(10, 10, 20, 10), green}, {QRect(0, 20, 100, 60), blue}}},
        {"the cover hidden", [&] { ShowWindow(cover, SW_HIDE); },
         QRect(0, 0, 100, 80), {QRect(0, 20, 100, 60)},
         {{QRect(0, 0, 100, 80), red}, {QRect(10, 10, 20, 10), green}}},
        {"the cover shown again", [&] { ShowWindow(cover, SW_SHOWNA); },
         QRect(0, 0, 100, 20), {},
         {{QRect(0, 0, 100, 20), red}, {QRect(10, 10, 20, 10), green}, {QRect(0, 20, 100, 60), blue}}},
        {"the cover gone", [&] { DestroyWindow(cover); },
         QRect(0, 0, 100, 80), {QRect(0, 20, 100, 60)},
         {{QRect(0, 0, 100, 80), red}, {QRect(10, 10, 20, 10), green}}},
    };
    for (const Step& k : steps) {
        painted.clear();
        k.change();
        pump();
        const w32::detail::Window* w = w32::detail::FindWin(under);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w32::detail::SurfaceRect(*w), k.kept) << k.name;
        EXPECT_EQ(painted, k.paints) << k.name;
        const QImage whole = ComposeWindowImage(under);
        ASSERT_EQ(whole.size(), QSize(100, 80)) << k.name;
        QImage want(whole.size(), QImage::Format_RGB32);
        for (const auto& [r, colour] : k.picture)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    want.setPixel(x, y, colour);
        QImage region(whole.size(), QImage::Format_RGB32);
        region.fill(0u);
        ComposeRegionInto(under, QRegion(region.rect()), region);
        int wrong = 0, wrongInRegion = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                wrong += whole.pixel(x, y) != want.pixel(x, y);
                wrongInRegion += region.pixel(x, y) != want.pixel(x, y);
            }
        EXPECT_EQ(wrong, 0) << k.name;
        EXPECT_EQ(wrongInRegion, 0) << k.name;
    }
    SetHook(nullptr);
}

}  // namespace
}  // namespace zdtest::platform
