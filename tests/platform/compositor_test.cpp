// Tests of the composition of window pictures by region: where a change marks the top-level
// picture, and that a region composed straight into a picture gives the whole composition's
// pixels there and leaves the rest alone.
#include "platform_test_support.h"

#include "platform/w32/window_system.h"

#include <functional>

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

}  // namespace
}  // namespace zdtest::platform
