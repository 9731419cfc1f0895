// Polyline drawing into the current view on the device (a captured picture through the W2D_
// layer) and in the OpenGL pass: the output choice, clipping, dash patterns measured on the
// pictures, true-width bands, XOR drawing, arrowheads, point marks, boxes and polyline lists.
#include "display/view_draw_fixture.h"

#include <cstdio>
#include <cstring>

#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "display/views/view_draw_arrows.h"
#include "files/eps_writer.h"
#include "input/message_line.h"

namespace zdtest {
namespace {

// ---- device ------------------------------------------------------------------------------------

class ViewDrawDeviceTest : public ViewDrawFixture {
protected:
    void SetUp() override {
        ViewDrawFixture::SetUp();
        OpenDevice(200, 200);
    }
};

TEST_F(ViewDrawDeviceTest, SegmentsAreCountedAndADevicePolylineDrawsItsSegments) {
    const Pt3D one[1] = {Pt3D(0, 0, 0)};
    ViewDrawPolyline(1, one, nullptr, 2);
    EXPECT_EQ(gAppContext->segmentCount, 0);
    EXPECT_EQ(gAppContext->drawnFlag, 0);
    EXPECT_EQ(CountInk(), 0);

    const Pt3D three[3] = {Pt3D(-0.5, 0, 0), Pt3D(0.5, 0, 0), Pt3D(0.5, 0.5, 0)};
    ViewDrawPolyline(3, three, nullptr, 2);
    EXPECT_EQ(gAppContext->segmentCount, 2);
    EXPECT_EQ(gAppContext->drawnFlag, 1);
    // The horizontal segment lies on the pixel row of y = 0 from x 50 to 150.
    const int row = PixelY(0);
    EXPECT_TRUE(Ink(50, row));
    EXPECT_TRUE(Ink(149, row));
    EXPECT_FALSE(Ink(100, row - 10));
    EXPECT_TRUE(Ink(150, PixelY(0.25)));

    // Nothing without a current view or points.
    gCurrentView = nullptr;
    gAppContext->segmentCount = 0;
    ViewDrawPolyline(3, three, nullptr, 2);
    EXPECT_EQ(gAppContext->segmentCount, 0);
}

TEST_F(ViewDrawDeviceTest, ClippingRejectsEarlyNeedsTwoStepsAtACornerAndClipsDepthOnlyWhenAsked) {
    Pt3D a(2, 0, 0), b(3, 0.5, 0);
    bool moved = false;
    int32_t steps = -1;
    EXPECT_EQ(ViewClipOutcode(a), 2);
    EXPECT_FALSE(ViewDrawClippedLine(&a, &b, &moved, &steps));
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(moved);

    // From inside across the upper-right corner region: the top, then the right boundary.
    Pt3D c(0.5, 0.5, 0), d(1.6, 1.2, 0);
    EXPECT_EQ(ViewClipOutcode(d), 2 | 8);
    EXPECT_TRUE(ViewDrawClippedLine(&c, &d, &moved, &steps));
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(moved);
    EXPECT_NEAR(d.x, 1.0, 1e-9);
    EXPECT_NEAR(d.y, 0.5 + 0.7 * 0.5 / 1.1, 1e-9);

    // Depth clips only with the display settings' switch.
    Pt3D e(0, 0, 5000), f(0.5, 0, 5000);
    EXPECT_EQ(ViewClipOutcode(e), 0);
    EXPECT_TRUE(ViewDrawClippedLine(&e, &f, &moved, &steps));
    gRenderOptions->DepthClip = 1;
    EXPECT_EQ(ViewClipOutcode(e), 32);
    EXPECT_FALSE(ViewDrawClippedLine(&e, &f, &moved, &steps));
    gRenderOptions->DepthClip = 0;
}

TEST_F(ViewDrawDeviceTest, TheCallersArrayHoldsViewPointsWhileTheArrowheadsGetModelPoints) {
    view_.SetViewWindow(0, 0, -10, 4, 4, 10);  // 50 pixels to the unit, origin bottom left
    dsLineFont pen;
    pen.arrowEnd = static_cast<uint8_t>(0x80 | 3);  // frame chevron at the end
    pen.arrowLength = 0.5f;
    pen.arrowWidth = 0.4f;
    Pt3D points[2] = {Pt3D(1, 1, 0), Pt3D(3, 1, 0)};
    Pt3D expected[2] = {points[0], points[1]};
    view_.ProjectPoints(2, expected, 0);
    ViewDrawPolyline(2, points, &pen, 2);
    EXPECT_EQ(points[1].x, expected[1].x);
    EXPECT_EQ(points[1].y, expected[1].y);
    // The chevron's barbs reach back from the model tip (pixel 150, 150) half a unit.
    int16_t tx = 0, ty = 0;
    view_.WorldToScreen(3, 1, 0, &tx, &ty);
    int16_t bx = 0, by = 0;
    view_.WorldToScreen(2.5, 1.2, 0, &bx, &by);
    EXPECT_TRUE(InkNear(bx, by, 1));
    EXPECT_TRUE(Ink(tx - 1, ty));
}

TEST_F(ViewDrawDeviceTest, PatternsTooFineOrTooManyAreDrawnSolid) {
    const double fine[2] = {0.0005, -0.0005};  // finer than 0.001 of the view width of 2
    const int32_t finePattern = AddPattern(fine, 2);
    dsLineFont pen;
    pen.pattern = static_cast<uint8_t>(finePattern);
    const Pt3D line[2] = {Pt3D(-0.9, 0, 0), Pt3D(0.9, 0, 0)};
    ViewDrawPolyline(2, line, &pen, 2);
    EXPECT_EQ(CountInkInRow(PixelY(0)), 180);

    // A pattern that would repeat more than 100000 times along the line is drawn solid too,
    // not left out.
    Clear();
    view_.SetViewWindow(-0.0001, -0.0001, -10, 0.0001, 0.0001, 10);
    const double tiny[2] = {0.000001, -0.000001};
    pen.pattern = static_cast<uint8_t>(AddPattern(tiny, 2));
    const Pt3D longLine[2] = {Pt3D(-1, 0, 0), Pt3D(1, 0, 0)};
    ViewDrawPolyline(2, longLine, &pen, 2);
    EXPECT_EQ(CountInkInRow(PixelY(0)), 200);

    // An ordinary pattern leaves gaps on the device: dash 0.5, gap 0.25 from the start.
    Clear();
    view_.SetViewWindow(-1, -1, -10, 1, 1, 10);
    const double dash[2] = {0.5, -0.25};
    pen.pattern = static_cast<uint8_t>(AddPattern(dash, 2));
    const Pt3D l15[2] = {Pt3D(-0.75, 0, 0), Pt3D(0.75, 0, 0)};
    ViewDrawPolyline(2, l15, &pen, 2);
    const auto runs = RunsInRow(PixelY(0));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].first, 25, 1);
    EXPECT_NEAR(runs[0].second, 75, 1);
    EXPECT_NEAR(runs[1].first, 100, 1);
    EXPECT_NEAR(runs[1].second, 150, 1);
}

TEST_F(ViewDrawDeviceTest, WeightsBecomeBandsOnPaperAndNegativeWidthDotsAreSquares) {
    // -0.01 inch at 96 dpi and scales 1 is one pixel: too thin for a band, a thin line.
    EXPECT_EQ(DimTextPixelSize(-0.01), 1);
    dsLineFont pen;
    pen.weight = -0.01f;
    const Pt3D line[2] = {Pt3D(-0.5, 0, 0), Pt3D(0.5, 0, 0)};
    ViewDrawPolyline(2, line, &pen, 2);
    EXPECT_NEAR(CountInk(), 100, 1);

    // 0.1 inch is ten pixels: a band ten pixels high over the line's 100 pixels.
    Clear();
    pen.weight = -0.1f;
    EXPECT_NEAR(PenWidthInView(&pen), -0.1, 1e-9);
    ViewDrawPolyline(2, line, &pen, 2);
    EXPECT_NEAR(CountInkInColumn(100), 10, 1);
    EXPECT_NEAR(CountInkInRow(PixelY(0)), 100, 1);
    EXPECT_EQ(gAppContext->drawnFlag, 1);

    // Screen dpi, output scale and page scale enter the size on paper.
    gAppContext->printScale = 2.0f;
    EXPECT_EQ(DimTextPixelSize(-0.1), 19);  // 0.1 x 96 x 2, truncated after + 0.5: 19.7 -> 19
    Win_SetScreenDpiOverride(100);
    EXPECT_EQ(DimTextPixelSize(-0.1), 20);
    gAppContext->printing = 0;
    EXPECT_EQ(DimTextPixelSize(-0.1), 10);
    gAppContext->printing = 1;
    gAppContext->printScale = 1.0f;
    Win_SetScreenDpiOverride(96);

    // Dots of a pattern drawn with a negative width are squares |w| across.
    Clear();
    const double dots[2] = {0, -0.5};
    pen.pattern = static_cast<uint8_t>(AddPattern(dots, 2));
    const Pt3D shortLine[2] = {Pt3D(-0.5, 0, 0), Pt3D(0.3, 0, 0)};
    ViewDrawPolyline(2, shortLine, &pen, 2);
    // The dot at 0.5 along the line: (0, 0), ten pixels square.
    const ui::Box box = InkBox(90, 80, 120, 120);
    EXPECT_NEAR(box.right - box.left, 10, 1);
    EXPECT_NEAR(box.bottom - box.top, 10, 1);
}

TEST_F(ViewDrawDeviceTest, InvertingMarksDrawnTwiceLeaveThePictureAsItWas) {
    const Pt3D line[3] = {Pt3D(-0.8, -0.2, 0), Pt3D(0.1, 0.6, 0), Pt3D(0.7, -0.5, 0)};
    ViewDrawPolyline(3, line, nullptr, 2);  // something to invert over
    const std::vector<uint32_t> before = Picture();
    W2D_SetPen(2, 1, 1);
    const Pt3D p(0.2, 0.1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        ViewDrawPolyline(3, line, nullptr, 2);
        ViewDrawPointMark(&p);
        ViewDrawPointSquare(&p, 2);
        ViewDrawPointSymbol(&p, 2);
        if (pass == 0) {
            EXPECT_NE(Picture(), before);
        }
    }
    EXPECT_EQ(Picture(), before);
}

TEST_F(ViewDrawDeviceTest, EpsOutputTakesTheViewPointsAsTheyCome) {
    // EPS into a memory file; the points are projected once, by the polyline.
    char* data = nullptr;
    size_t size = 0;
    std::FILE* mem = open_memstream(&data, &size);
    ASSERT_TRUE(mem);
    const Pt3D line[2] = {Pt3D(-0.5, 0, 0), Pt3D(0.5, 0.25, 0)};
    {
        EpsDeviceScope device(mem, EpsPageFrame());
        ViewDrawPolyline(2, line, nullptr, 2);
    }
    std::fclose(mem);
    EXPECT_EQ(std::string(data, size),
              "newpath\r\n -0.500000 0.000000 moveto\r\n 0.500000 0.250000 lineto\r\n"
              "0.25 setlinewidth\r\n0 setgray\r\nstroke\r\n");
    std::free(data);
    EXPECT_EQ(CountInk(), 0);
}

// ---- arrowheads --------------------------------------------------------------------------------

TEST_F(ViewDrawDeviceTest, ArrowStylesByName) {
    EXPECT_EQ(ArrowStyleFromName("filled triangle"), 2);
    EXPECT_EQ(ArrowStyleFromName("FRAME CIRCLE"), 8);
    EXPECT_EQ(ArrowStyleFromName("open arrow"), 4);
    EXPECT_EQ(ArrowStyleFromName(nullptr), 4);
    EXPECT_EQ(ArrowStyleName(9), nullptr);
    EXPECT_EQ(ArrowStyleName(0), nullptr);
    EXPECT_STREQ(ArrowStyleName(4), "{none}");
    char buffer[6];
    EXPECT_STREQ(ArrowStyleName(1, buffer, sizeof buffer), "Fille");
}

TEST_F(ViewDrawDeviceTest, ArrowheadsCollapseWithoutADirectionAndFillOnlyWhatIsVisible) {
    const Pt3D n(0, 0, 1);
    const Pt3D tip(0.2, 0.2, 0);
    for (int16_t style = 1; style <= 11; ++style) {
        if (style == 7 || style == 8)
            continue;  // circles are round the tip whatever the direction
        ViewDrawArrowhead(tip, tip, n, 0.3, 0.2, style, 1);
        // Whatever was drawn lies on the tip's pixel.
        const ui::Box box = InkBox(0, 0, 200, 200);
        if (!box.empty) {
            EXPECT_LE(box.right - box.left, 3) << style;
            EXPECT_LE(box.bottom - box.top, 3) << style;
        }
        Clear();
    }
    int32_t count = 2;
    Pt3D outline[6] = {tip, tip};
    dsLineFont pen;
    pen.arrowStart = static_cast<uint8_t>(0x80 | 1);
    ViewGetArrowheadOutline(&count, outline, &pen, nullptr);
    ASSERT_EQ(count, 5);
    for (const Pt3D& p : outline)
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));

    // A filled chevron wholly outside the window is not filled.
    ViewDrawArrowhead(Pt3D(5, 5, 0), Pt3D(4, 5, 0), n, 0.5, 0.4, 1, 1);
    EXPECT_EQ(gAppContext->drawnFlag, 0);
    EXPECT_EQ(CountInk(), 0);
    // Inside it is filled: more ink than its outline.
    ViewDrawArrowhead(Pt3D(0.5, 0, 0), Pt3D(0, 0, 0), n, 0.5, 0.4, 1, 1);
    const int filled = CountInk();
    Clear();
    ViewDrawArrowhead(Pt3D(0.5, 0, 0), Pt3D(0, 0, 0), n, 0.5, 0.4, 3, 1);
    EXPECT_GT(filled, CountInk() + 100);
}

TEST_F(ViewDrawDeviceTest, ACircleHeadIsTheLengthAcrossAtThePixelScale) {
    view_.viewNorm = Pt3D(0, 0, 1);
    ViewDrawArrowhead(Pt3D(0, 0, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1), 0.4, 0.1, 8, 1);
    const ui::Box box = InkBox(0, 0, 200, 200);
    EXPECT_NEAR(box.right - box.left, 40, 1);  // 0.4 x 100 pixels to the unit
    // Outside the pixel rectangle nothing is drawn.
    Clear();
    ViewDrawArrowhead(Pt3D(1.0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.4, 0.1, 7, 1);
    EXPECT_EQ(CountInk(), 0);
}

TEST_F(ViewDrawDeviceTest, ExportersGetTheEndArrowheadsOutlineAndSlashesAreNotFilled) {
    dsLineFont pen;
    pen.arrowStart = static_cast<uint8_t>(0x80 | 3);
    pen.arrowEnd = static_cast<uint8_t>(0x80 | 5);
    pen.arrowLength = 0.2f;
    Pt3D points[6] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)};
    int32_t count = 3;
    int16_t fill = 1;
    ViewGetArrowheadOutline(&count, points, &pen, &fill);
    EXPECT_EQ(count, 4);  // the end's slash
    EXPECT_EQ(fill, 0);
    EXPECT_NEAR(points[2].x, 2.0, 1e-12);  // the tip
    EXPECT_NEAR(std::hypot(points[0].x - points[1].x, points[0].y - points[1].y),
                std::sqrt(2.0) * 0.2, 1e-6);
    pen.arrowStart = pen.arrowEnd = 2;  // neither shown
    count = 3;
    ViewGetArrowheadOutline(&count, points, &pen, &fill);
    EXPECT_EQ(count, 0);
}

TEST_F(ViewDrawDeviceTest, VectorArrowsAreAShaftAndAnOutlineTriangleHead) {
    view_.viewNorm = Pt3D(0, 0, 1);
    const Pt3D start(-0.5, 0, 0), along(2, 0, 0);
    ViewDrawVectorArrow(&start, &along, 1.0, 1);
    EXPECT_EQ(gAppContext->segmentCount, 1 + 3);
    // Tip at pixel (150, y 0); the head's base 0.2 back, 0.1 across: pixels 130, +-5.
    const int row = PixelY(0);
    EXPECT_TRUE(InkNear(149, row, 1));
    EXPECT_TRUE(InkNear(130, row - 5, 1));
    EXPECT_TRUE(InkNear(130, row + 5, 1));
    EXPECT_TRUE(InkNear(140, row - 2, 1));  // the barbs' outline
    EXPECT_FALSE(Ink(130, row - 10));
    Clear();
    const Pt3D zero(0, 0, 0), up(0, 1, 0);
    ViewDrawVectorArrow(&start, &zero, 1.0, 1);
    ViewDrawVectorArrow(&start, &up, 0.0, 1);
    EXPECT_EQ(gAppContext->segmentCount, 0);
    EXPECT_EQ(CountInk(), 0);
}

// ---- marks, boxes, dotted lines, polyline lists --------------------------------------------------

TEST_F(ViewDrawDeviceTest, MarksAtTheEdgeAreLeftOutAndTheDiamondGrowsWithTheOutputScale) {
    // x = 1 maps onto pixel 200, the right edge: no mark.
    const Pt3D edge(1.0, 0, 0);
    ViewDrawPointSymbol(&edge, 1);
    ViewDrawPointMark(&edge);
    EXPECT_EQ(CountInk(), 0);
    EXPECT_EQ(ViewPointSymbolHalfSize(1), 2);  // 3 x 1 x 0.75 = 2.25
    gAppContext->printScale = 2.0f;
    EXPECT_EQ(ViewPointSymbolHalfSize(1), 5);  // 4.5 rounded half away from zero
    gAppContext->printing = 0;
    EXPECT_EQ(ViewPointSymbolHalfSize(1), 3);
    PREFS_GetSelectGroup()->SetSelectSize(2);
    EXPECT_EQ(ViewPointSymbolHalfSize(10), 7);
    // Target mark kinds outside 0, +-2, +-10, 1 draw nothing.
    const Pt3D c(0, 0, 0);
    ViewDrawTargetMark(3, &c);
    EXPECT_EQ(CountInk(), 0);
    ViewDrawTargetMark(1, &c);
    EXPECT_GT(CountInk(), 40);
}

TEST_F(ViewDrawDeviceTest, ABoxSeenAlongFourEdgesDrawsItsFrontFaceOnce) {
    const Pt3D a(-0.5, -0.5, -0.5), b(0.5, 0.5, 0.5);
    Pt3D corners[8];
    const double xs[4] = {-0.5, 0.5, 0.5, -0.5}, ys[4] = {-0.5, -0.5, 0.5, 0.5};
    for (int i = 0; i < 4; ++i) {
        corners[i] = Pt3D(xs[i], ys[i], 0.5);
        corners[i + 4] = Pt3D(xs[i], ys[i], -0.5);
    }
    ViewDrawBoxEdges(corners);
    // Front face 4 edges, rear face skipped, four side edges as single pixels.
    EXPECT_EQ(gAppContext->segmentCount, 8);
    gAppContext->segmentCount = 0;
    ViewDrawBox(&a, &b);
    EXPECT_EQ(gAppContext->segmentCount, 12);
    Pt3D lo, hi;
    ViewBoxExtents(&a, &b, &lo, &hi);
    EXPECT_NEAR(lo.x, -0.5, 1e-9);
    EXPECT_NEAR(hi.z - lo.z, 1.0, 1e-9);
}

TEST_F(ViewDrawDeviceTest, DottedLinesShorterThanThreePixelsAreDrawnWhole) {
    const Pt3D a(0, 0, 0), b(0.02, 0, 0);
    ViewDrawDottedLine(&a, &b);
    EXPECT_EQ(gAppContext->segmentCount, 1);
    EXPECT_EQ(CountInk(), 2);  // the device leaves out the end pixel
    Clear();
    gAppContext->segmentCount = 0;
    const Pt3D c(0.3, 0, 0);
    ViewDrawDottedLine(&a, &c);  // 30 pixels: ten steps, five dashes
    EXPECT_EQ(gAppContext->segmentCount, 5);
}

TEST(PolylineList, AppendingGrowsTheListByFiveHundredElements) {
    PolylineListOwner owner;
    owner.capacity = 20;
    owner.list = static_cast<DPt3D*>(std::calloc(20, sizeof(DPt3D)));
    // One polyline of 13 points: end 15.
    owner.list[0].x = 1;
    owner.list[1].x = 13;
    ASSERT_EQ(PolylineList_End(owner.list), 15);
    Pt3D ten[10];
    for (int i = 0; i < 10; ++i)
        ten[i] = Pt3D(i, 2 * i, 0);
    ASSERT_TRUE(PolylineList_Append(&owner, ten, 10));
    EXPECT_EQ(owner.capacity, 526);
    EXPECT_EQ(PolylineList_End(owner.list), 26);
    EXPECT_EQ(owner.list[0].x, 2.0f);
    EXPECT_EQ(owner.list[17].y, 2.0f);  // the second point
    EXPECT_EQ(PolylineList_End(nullptr), 0);
    PolylineListOwner none;
    EXPECT_EQ(PolylineList_Append(&none, ten, 10), nullptr);
    std::free(owner.list);
}

// ---- OpenGL --------------------------------------------------------------------------------------

class ViewDrawGLTest : public ViewDrawFixture {
protected:
    void SetUp() override {
        ViewDrawFixture::SetUp();
        Open(200, 200);
        TopView();
        gAppContext->printing = 0;
        // The rows are read against a flat background.
        if (gPrefsStore)
            gPrefsStore->ColorGroup()->SetGradientEnabled(0);
    }
    // Draws the polyline with the pen in an OpenGL frame and answers the picture.
    plat::Image DrawGL(int32_t n, const Pt3D* points, const dsLineFont* pen) {
        EXPECT_TRUE(Begin(1));
        gAppContext->glDrawing = 1;
        const RGB8 black(0, 0, 0);
        SYS_SetColor(&black);
        ViewDrawPolyline(n, points, pen, 2);
        gAppContext->glDrawing = 0;
        return End();
    }
    // Runs of dark pixels along the row, as model x (100 pixels to the unit, x 0 at pixel 100).
    static std::vector<std::pair<double, double>> Dashes(const plat::Image& img, int row) {
        std::vector<std::pair<double, double>> runs;
        int start = -1;
        for (int x = 0; x <= img.Width(); ++x) {
            const bool dark = x < img.Width() && Brightness(img.Pixel(x, row)) < 300;
            if (dark && start < 0)
                start = x;
            if (!dark && start >= 0) {
                runs.push_back({(start - 100) / 100.0, (x - 100) / 100.0});
                start = -1;
            }
        }
        return runs;
    }
    static int DarkRow(const plat::Image& img) {
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                if (Brightness(img.Pixel(x, y)) < 300)
                    return y;
        return -1;
    }
};

TEST_F(ViewDrawGLTest, DashesAreLaidSymmetricallyAlongTheLine) {
    const double table[2] = {0.5, -0.25};
    dsLineFont pen;
    pen.pattern = static_cast<uint8_t>(AddPattern(table, 2));
    struct Case {
        double length;
        std::vector<std::pair<double, double>> dashes;  // along the line from its start
    };
    const Case cases[] = {{1.5, {{0, 0.625}, {0.875, 1.5}}},
                          {0.75, {{0, 0.75}}},
                          {1.2, {{0, 0.475}, {0.725, 1.2}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const double x0 = -c.length / 2;
        const Pt3D line[2] = {Pt3D(x0, 0, 0), Pt3D(x0 + c.length, 0, 0)};
        const plat::Image img = DrawGL(2, line, &pen);
        const int row = DarkRow(img);
        ASSERT_GE(row, 0);
        const auto runs = Dashes(img, row);
        ASSERT_EQ(runs.size(), c.dashes.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_NEAR(runs[i].first, x0 + c.dashes[i].first, 0.0101);
            EXPECT_NEAR(runs[i].second, x0 + c.dashes[i].second, 0.0101);
        }
    }
}

TEST_F(ViewDrawGLTest, DotPatternsDrawPointsOrNothing) {
    const Pt3D line[2] = {Pt3D(-0.5, 0, 0), Pt3D(0.5, 0, 0)};
    dsLineFont pen;
    const double dotsOnly[2] = {0, 0};
    pen.pattern = static_cast<uint8_t>(AddPattern(dotsOnly, 2));
    plat::Image img = DrawGL(2, line, &pen);
    EXPECT_EQ(DarkRow(img), -1);

    const double dotGap[2] = {0, -0.1};
    pen.pattern = static_cast<uint8_t>(AddPattern(dotGap, 2));
    img = DrawGL(2, line, &pen);
    const int row = DarkRow(img);
    ASSERT_GE(row, 0);
    // Two-pixel points, 10 pixels apart: every run is two pixels, no line between them.
    const auto runs = Dashes(img, row);
    ASSERT_GE(runs.size(), 8u);
    for (const auto& r : runs)
        EXPECT_NEAR(r.second - r.first, 0.02, 0.0001);
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_NEAR(runs[i].first - runs[i - 1].first, 0.1, 0.0101);
}

TEST_F(ViewDrawGLTest, APatternRepeatedTooOftenIsDrawnSolid) {
    view_.SetViewWindow(-0.0001, -0.0001, -10, 0.0001, 0.0001, 10);
    const double tiny[2] = {0.000001, -0.000001};
    dsLineFont pen;
    pen.pattern = static_cast<uint8_t>(AddPattern(tiny, 2));
    const Pt3D line[2] = {Pt3D(-1, 0, 0), Pt3D(1, 0, 0)};
    const plat::Image img = DrawGL(2, line, &pen);
    const int row = DarkRow(img);
    ASSERT_GE(row, 0);
    const auto runs = Dashes(img, row);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].first, -1.0, 0.0101);
    EXPECT_NEAR(runs[0].second, 1.0, 0.0101);
}

TEST_F(ViewDrawGLTest, APlainPolylineGoesToOpenGLAndIsMarkedDrawn) {
    const Pt3D line[2] = {Pt3D(-0.5, 0.5, 0), Pt3D(0.5, 0.5, 0)};
    gAppContext->drawnFlag = 0;
    const plat::Image img = DrawGL(2, line, nullptr);
    EXPECT_EQ(gAppContext->drawnFlag, 1);
    const int row = DarkRow(img);
    EXPECT_NEAR(row, 50, 1);
    const auto runs = Dashes(img, row);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].first, -0.5, 0.0101);
    EXPECT_NEAR(runs[0].second, 0.5, 0.0101);
}

}  // namespace
}  // namespace zdtest
