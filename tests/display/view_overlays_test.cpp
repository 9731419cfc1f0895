// View overlays: triad and sun glyph sizes at any zoom, the triad's origin dot, letters at the
// window's edge, page tiles of the page frame, when nothing is drawn, the sun's east, and the
// depth nudge of highlighted entities, also as the scene draws them.
#include "display/view_draw_fixture.h"

#include "curves/line_class.h"
#include "renderdata/sun_settings.h"
#include "display/views/view_overlays.h"
#include "display/views/view_redraw.h"
#include "document/ent_list.h"
#include "drafting/page_setup_record.h"
#include "drafting/printer_info.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

class ViewOverlaysTest : public ViewDrawFixture {
protected:
    void SetUp() override {
        ViewDrawFixture::SetUp();
        OpenDevice(200, 200);
        gAppContext->printing = 0;  // the overlays draw on the screen only
        plane_ = std::make_unique<CPClass>(CPClass::kGlobalPlane);
        gWorkPlane = plane_.get();
    }
    void TearDown() override {
        gWorkPlane = nullptr;
        gCurrentPageSetup = nullptr;
        RENU_ResetModelSunSettings();
        PrinterInfo_SetPage(PrinterPageInfo{});
        ViewDrawFixture::TearDown();
    }
    double PixelLength(const Pt3D& a, const Pt3D& b) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        view_.WorldToPixelF(&a, &ax, &ay);
        view_.WorldToPixelF(&b, &bx, &by);
        return std::hypot(bx - ax, by - ay);
    }
    std::unique_ptr<CPClass> plane_;
};

TEST_F(ViewOverlaysTest, TriadAndSunKeepTheirPixelSizesAtAnyZoom) {
    for (double half : {1.0, 37.5}) {
        SCOPED_TRACE(half);
        view_.SetViewWindow(-half, -half, -10, half, half, 10);
        Pt3D t[4];
        view_.GetTriadPoints(-1, -1, t);
        for (int axis = 1; axis <= 2; ++axis)
            EXPECT_NEAR(PixelLength(t[0], t[axis]), 40, 0.5);
        double px = 0, py = 0;
        view_.WorldToPixelF(&t[0], &px, &py);
        EXPECT_NEAR(px, 45, 0.5);
        EXPECT_NEAR(py, 70, 0.5);
        Pt3D s[10];
        view_.GetSunGlyphPoints(-1, -1, s);
        EXPECT_NEAR(PixelLength(s[0], s[2]), 35, 0.5);
        view_.WorldToPixelF(&s[0], &px, &py);
        EXPECT_NEAR(py, 200 - 70, 0.5);
    }
}

TEST_F(ViewOverlaysTest, TheTriadsOriginDotStaysAtItsFixedPlace) {
    gRenderOptions->DrawingMode = 3;
    view_.DrawTriad(1, 100, 100);
    EXPECT_TRUE(Ink(45, 70));
    const ui::Box dot = InkBox(38, 63, 52, 77);
    EXPECT_GE(dot.left, 42);
    EXPECT_LE(dot.right, 49);
    EXPECT_GE(dot.top, 67);
    EXPECT_LE(dot.bottom, 74);
    // The axes start at the given place (95 pixels long: x - 5).
    EXPECT_TRUE(InkNear(110, 100, 1));
    EXPECT_TRUE(InkNear(100, 90, 1));
    EXPECT_TRUE(InkNear(190, 100, 1));
}

TEST_F(ViewOverlaysTest, AnAxisEndOffTheWindowIsDrawnWithoutItsLetter) {
    view_.DrawTriad(1, 100, 100);
    const int32_t inside = gAppContext->segmentCount;
    Clear();
    view_.DrawTriad(1, 100, 30);  // the Y end (100, -65) lies off the window
    // The Y letter's five strokes are left out; the axis itself is drawn up to the edge.
    EXPECT_EQ(gAppContext->segmentCount, inside - 5);
    EXPECT_TRUE(InkNear(100, 0, 1));
    // A letter whose anchor is outside draws nothing.
    Clear();
    View_DrawLetterZ(&view_, 201, 50);
    EXPECT_EQ(gAppContext->segmentCount, 0);
    View_DrawLetterZ(&view_, 100, 50);
    EXPECT_EQ(gAppContext->segmentCount, 3);
}

TEST_F(ViewOverlaysTest, ASheetTwoAndAHalfPagesWideShowsThreeTiles) {
    const double margins[4] = {0.25, 0.5, 0.25, 0.5};
    PrinterInfo_SetPage(PrinterPage_FromInches(4, 8, margins, 100));
    WindowPageSetup setup;
    setup.sheetWidth = 10;
    setup.sheetHeight = 6;
    gCurrentPageSetup = &setup;
    view_.SetViewWindow(-1, -1, -10, 15, 15, 10);
    view_.DrawPageFrame(1);
    // Three pages (four segments each), the sheet and the paper.
    EXPECT_EQ(gAppContext->segmentCount, 3 * 4 + 4 + 4);
    // The third tile reaches past the sheet: its right edge at x = 12.
    int16_t x = 0, y = 0;
    view_.WorldToScreen(12, 3, 0, &x, &y);
    EXPECT_TRUE(InkNear(x, y, 1));

    // A sheet of more than ten thousand pages: its outline and paper only.
    Clear();
    setup.sheetWidth = 4e5;
    setup.sheetHeight = 8e5;
    view_.DrawPageFrame(1);
    EXPECT_EQ(gAppContext->segmentCount, 4 + 4);
    setup.sheetWidth = 10;
    setup.sheetHeight = 6;

    // Nothing in a drawing view's own view, without a page set-up, or (no overlay) while
    // printing.
    for (int c = 0; c < 3; ++c) {
        Clear();
        view_.viewKind = c == 0 ? 1 : 0;
        gAppContext->printing = c == 1 ? 1 : 0;
        gCurrentPageSetup = c == 2 ? nullptr : &setup;
        view_.DrawPageFrame(1);
        if (c == 1) {
            view_.DrawTriad(1, -1, -1);
            view_.DrawSunGlyph(1, -1, -1);
            view_.DrawAxis(1);
        }
        EXPECT_EQ(gAppContext->segmentCount, 0) << c;
        EXPECT_EQ(CountInk(), 0) << c;
    }
}

TEST_F(ViewOverlaysTest, TheSunsEastFollowsNorthAndUp) {
    SunSettings* sun = RENU_GetModelSunSettings(1);
    sun->north = Pt3D(0, 1, 0);
    sun->up = Pt3D(0, 0, 1);
    Pt3D p[10];
    const double L = view_.GetSunGlyphPoints(-1, -1, p);
    EXPECT_NEAR(p[4].x - p[0].x, L, 1e-9);
    EXPECT_NEAR(p[4].y - p[0].y, 0, 1e-9);
    EXPECT_NEAR(p[2].y - p[0].y, L, 1e-9);
    sun->north = Pt3D(1, 0, 0);
    view_.GetSunGlyphPoints(-1, -1, p);
    EXPECT_NEAR(p[4].y - p[0].y, -L, 1e-9);  // east turns with north
    view_.DrawSunGlyph(1, -1, -1);
    EXPECT_GT(CountInk(), 100);  // four filled quarters
}

TEST_F(ViewOverlaysTest, AHighlightedCurveIsLiftedAndLoweredAHighlightedSolidIsNot) {
    CloseDevice();
    gRenderOptions->DrawingMode = 3;
    ASSERT_TRUE(Begin(3));
    auto translation = [] {
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        return Pt3D(m[12], m[13], m[14]);
    };
    LineClass curve(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    curve.Header.highlight = 1;
    const Pt3D before = translation();
    RENDER_NudgeHighlighted(&curve, 4);
    const Pt3D lifted = translation();
    EXPECT_GT(Distance(lifted, before), 1e-6);
    RENDER_NudgeHighlighted(&curve, 5);
    EXPECT_LT(Distance(translation(), before), 1e-9);
    LineClass solid(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    solid.SetType(4);
    solid.Header.highlight = 1;
    RENDER_NudgeHighlighted(&solid, 4);
    EXPECT_LT(Distance(translation(), before), 1e-12);
    curve.Header.highlight = 0;
    RENDER_NudgeHighlighted(&curve, 4);
    EXPECT_LT(Distance(translation(), before), 1e-12);
    End();
}

// The scene's entity pass draws a highlighted line lifted towards the eye and puts the model
// back afterwards; an unhighlighted one draws where it is.
TEST_F(ViewOverlaysTest, TheScenePassLiftsAHighlightedLineWhileItDraws) {
    CloseDevice();
    gRenderOptions->DrawingMode = 3;
    ASSERT_TRUE(Begin(3));
    auto translation = [] {
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        return Pt3D(m[12], m[13], m[14]);
    };
    struct Recording : LineClass {
        Recording(std::function<Pt3D()> now) : LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), now_(now) {}
        void DrawGeometry(int16_t) override { drawnAt.push_back(now_()); }
        std::function<Pt3D()> now_;
        std::vector<Pt3D> drawnAt;
    };
    EntListClass list;
    auto* lit = new Recording(translation);
    auto* plain = new Recording(translation);
    lit->Header.highlight = 1;
    list.Add(lit);
    list.Add(plain);
    const Pt3D before = translation();
    View_DrawSceneEntities(0, 0, 3, 0, &list, nullptr, nullptr);
    ASSERT_EQ(lit->drawnAt.size(), 1u);
    ASSERT_EQ(plain->drawnAt.size(), 1u);
    EXPECT_GT(Distance(lit->drawnAt[0], before), 1e-6) << "lifted while it draws";
    EXPECT_LT(Distance(plain->drawnAt[0], before), 1e-12);
    EXPECT_LT(Distance(translation(), before), 1e-9) << "put back afterwards";
    list.Clear(true);
    End();
}

}  // namespace
}  // namespace zdtest
