// Raised and sunken frames, cells by flags, and the masked item face laid over a picture.
#include "shell_fixture.h"

#include <vector>

#include "display/render_options.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/win2d.h"
#include "toolkit/cell_look.h"

using namespace w32;

namespace {

constexpr int kSize = 40;

// A memory DC filled with one colour and made the drawing target for the test's life.
class Canvas {
public:
    explicit Canvas(COLORREF background = RGB(255, 255, 255)) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(kSize, kSize, 1, 32, nullptr);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, kSize, kSize};
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
        previous_ = W2D_SetTargetDC(dc_);
    }
    ~Canvas() {
        W2D_SetTargetDC(previous_);
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    std::vector<COLORREF> All() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                out.push_back(At(x, y));
        return out;
    }

private:
    HDC dc_ = nullptr, previous_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

COLORREF Sys(int index) { return GetSysColor(index) & 0xFFFFFF; }

// Colours as the running program shows them (display settings in place).
class PopUpDraw : public zdtest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        saved_ = gRenderOptions;
        gRenderOptions = new RenderOptions();
    }
    void TearDown() override {
        delete gRenderOptions;
        gRenderOptions = saved_;
        ShellTest::TearDown();
    }

private:
    RenderOptions* saved_ = nullptr;
};

}  // namespace

TEST_F(PopUpDraw, FramesByStyle) {
    // Corners in any order draw the same frame.
    std::vector<COLORREF> ordered, reversed;
    {
        Canvas c;
        PopUp_DrawFrame(5, 5, 30, 25, 11);
        ordered = c.All();
    }
    {
        Canvas c;
        PopUp_DrawFrame(30, 25, 5, 5, 11);
        reversed = c.All();
    }
    EXPECT_EQ(ordered, reversed);

    const struct {
        int16_t style;
        COLORREF face, marker;
    } cases[] = {{11, RGB(128, 128, 128), RGB(0, 0, 0)},
                 {1, Sys(COLOR_MENU), RGB(90, 90, 90)},
                 {15, RGB(128, 128, 128), RGB(128, 128, 128)},
                 {0, Sys(COLOR_MENU), Sys(COLOR_MENU)}};
    for (const auto& k : cases) {
        Canvas c;
        PopUp_DrawFrame(5, 5, 30, 25, k.style);
        EXPECT_EQ(c.At(12, 12), k.face) << k.style;
        EXPECT_EQ(c.At(5, 5), Sys(COLOR_WINDOWFRAME)) << k.style;   // outline
        EXPECT_EQ(c.At(29, 24), Sys(COLOR_WINDOWFRAME)) << k.style;
        EXPECT_EQ(c.At(30, 25), RGB(255, 255, 255)) << k.style;     // past the rectangle
        EXPECT_EQ(c.At(28, 15), Sys(COLOR_BTNSHADOW)) << k.style;   // inner dark edge r - 2
        const COLORREF light = k.style == 11 ? Sys(COLOR_BTNSHADOW) : Sys(COLOR_WINDOW);
        EXPECT_EQ(c.At(6, 15), light) << k.style;                   // inner light edge l + 1
        EXPECT_EQ(c.At(30 - 6, 25 - 5), k.marker) << k.style;       // inside the lower-right marker
    }
}

TEST_F(PopUpDraw, CellsByFlags) {
    {
        // Flat: only the face, the whole rectangle.
        Canvas c;
        PopUp_DrawCell(Rect16{4, 4, 20, 20}, kCellFlat);
        EXPECT_EQ(c.At(4, 4), Sys(COLOR_BTNFACE));
        EXPECT_EQ(c.At(20, 20), Sys(COLOR_BTNFACE));
        EXPECT_EQ(c.At(21, 21), RGB(255, 255, 255));
    }
    {
        // Outer frame and one bevel: outline, then highlight over shadow, then the face.
        Canvas c;
        PopUp_DrawCell(Rect16{4, 4, 20, 20}, kCellOuterFrame | kCellSingleBevel);
        EXPECT_EQ(c.At(4, 10), Sys(COLOR_WINDOWFRAME));
        EXPECT_EQ(c.At(20, 10), Sys(COLOR_WINDOWFRAME));
        EXPECT_EQ(c.At(5, 10), Sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(c.At(10, 5), Sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(c.At(19, 10), Sys(COLOR_BTNSHADOW));
        EXPECT_EQ(c.At(10, 19), Sys(COLOR_BTNSHADOW));
        EXPECT_EQ(c.At(6, 6), Sys(COLOR_BTNFACE));
    }
    {
        // Pressed turns the bevel round; a grey face wins over the menu colour.
        Canvas c;
        PopUp_DrawCell(Rect16{4, 4, 20, 20}, kCellSingleBevel | kCellPressed | kCellGreyFace | kCellMenuFace);
        EXPECT_EQ(c.At(4, 10), Sys(COLOR_BTNSHADOW));
        EXPECT_EQ(c.At(20, 10), Sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(c.At(10, 10), RGB(128, 128, 128));
    }
    {
        // No lines: the outer frame only shrinks the rectangle.
        Canvas c;
        PopUp_DrawCell(Rect16{4, 4, 20, 20}, kCellOuterFrame | kCellFlat | kCellNoLines);
        EXPECT_EQ(c.At(4, 4), RGB(255, 255, 255));
        EXPECT_EQ(c.At(5, 5), Sys(COLOR_BTNFACE));
    }
    {
        // An empty rectangle draws nothing.
        Canvas c;
        const std::vector<COLORREF> before = c.All();
        PopUp_DrawCell(Rect16{20, 4, 4, 20}, kCellFlat);
        EXPECT_EQ(c.All(), before);
    }
}

TEST_F(PopUpDraw, AMaskedFaceDarkensWhatLiesUnderIt) {
    std::vector<COLORREF> direct;
    {
        Canvas c;
        PopUp_DrawFrame(0, 0, 25, 20, 1);
        direct = c.All();
    }
    {
        // Over white the masked face is the face itself, moved to its place.
        Canvas c;
        W2D_OverlayFrame(5, 6, 30, 26, 1);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 25; ++x)
                ASSERT_EQ(c.At(x + 5, y + 6), direct[y * kSize + x]) << x << "," << y;
        EXPECT_EQ(c.At(4, 6), RGB(255, 255, 255));
        EXPECT_EQ(c.At(30, 26), RGB(255, 255, 255));
    }
    {
        // Over black everything stays black.
        Canvas c(RGB(0, 0, 0));
        W2D_OverlayFrame(5, 6, 30, 26, 1);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                ASSERT_EQ(c.At(x, y), RGB(0, 0, 0)) << x << "," << y;
    }
}

TEST_F(PopUpDraw, TheThreeDColourFlagIsKeptAcrossFramesAndCells) {
    delete gAppContext;
    gAppContext = new AppContext();
    for (int16_t flag : {int16_t(0), int16_t(1)}) {
        gAppContext->glDrawing = flag;
        Canvas c;
        PopUp_DrawFrame(5, 5, 30, 25, 11);
        EXPECT_EQ(gAppContext->glDrawing, flag);
        EXPECT_EQ(c.At(12, 12), RGB(128, 128, 128)) << "drawn into the window";
        PopUp_DrawCell(Rect16{4, 4, 20, 20}, kCellFlat);
        EXPECT_EQ(gAppContext->glDrawing, flag);
        EXPECT_EQ(c.At(10, 10), Sys(COLOR_BTNFACE));
    }
}
