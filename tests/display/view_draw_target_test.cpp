// Tests of the program's draw target: the drawing state it answers from the application context
// and the display settings, the window layer's pen rule, the OpenGL state, whole arcs written to
// the EPS file, and the arrows and construction lines it draws as polylines.
#include "display/view_draw_target.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>

#include "common/recording_draw.h"
#include "common/test_support.h"
#include "display/render_options.h"
#include "document/ent_data.h"
#include "drafting/poly_class.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/eps_writer.h"
#include "shell/app_context.h"
#include "views/view_class.h"

namespace {

class ViewDrawTargetTest : public ::testing::Test {
protected:
    void SetUp() override { TestDraw_Clear(); }
    void TearDown() override {
        EpsWriter_SetFile(nullptr);
        gAppContext = nullptr;
        gRenderOptions = nullptr;
        gCurrentView = nullptr;
        for (int16_t i = 0; i < target_.MaxClipPlanes(); ++i)
            target_.DisableClipPlane(i);
        target_.SetLineWidth(1);
        TestDraw_Clear();
    }
    void MakeContext() {
        context_ = std::make_unique<AppContext>();
        gAppContext = context_.get();
    }

    ViewDrawTarget& target_ = View_DrawTarget();
    std::unique_ptr<AppContext> context_;
};

TEST_F(ViewDrawTargetTest, StateComesFromTheContextAndTheDisplaySettings) {
    // Neither there: nothing is drawn through OpenGL or to paper, no window, the comb's defaults.
    EXPECT_FALSE(target_.GLDrawing());
    EXPECT_FALSE(target_.Printing());
    EXPECT_EQ(target_.PrintScale(), 1.0);
    EXPECT_FALSE(target_.EpsOutput());
    EXPECT_EQ(target_.ActiveWindow(), -1);
    EXPECT_EQ(target_.CombScale(), 1.0);
    EXPECT_EQ(target_.CombDensity(), 40.0);
    EXPECT_EQ(target_.DisplayMode(), 1);
    EXPECT_FALSE(target_.InMotion());

    MakeContext();
    gAppContext->glDrawing = 1;
    gAppContext->printing = 1;
    gAppContext->printScale = 2.5f;
    gAppContext->epsOutput = 1;
    gAppContext->activeWindow = 7;
    gAppContext->combScale = 0.5;
    gAppContext->combDensity = 12;
    RenderOptions options;
    options.StaticMode = 12;
    options.InMotion = 1;
    gRenderOptions = &options;
    EXPECT_TRUE(target_.GLDrawing());
    EXPECT_TRUE(target_.Printing());
    EXPECT_EQ(target_.PrintScale(), 2.5);
    EXPECT_TRUE(target_.EpsOutput());
    EXPECT_EQ(target_.ActiveWindow(), 7);
    EXPECT_EQ(target_.CombScale(), 0.5);
    EXPECT_EQ(target_.CombDensity(), 12.0);
    EXPECT_EQ(target_.DisplayMode(), 12);
    EXPECT_TRUE(target_.InMotion());
}

TEST_F(ViewDrawTargetTest, PensAreLeftAloneWhileOpenGLDraws) {
    MakeContext();
    target_.SetColor(RGB8(10, 20, 30));
    EXPECT_TRUE(target_.Color().Equals(RGB8(10, 20, 30)));
    target_.SetPen(2, 5, 1);
    EXPECT_EQ(target_.PenWidth(), 5);
    EXPECT_EQ(gAppContext->penMode, 2);
    target_.SetPen(-3, 7, 1);  // the mode is kept without its sign
    EXPECT_EQ(target_.PenWidth(), 7);
    EXPECT_EQ(gAppContext->penMode, 3);
    gAppContext->glDrawing = 1;
    target_.SetPen(1, 9, 1);
    EXPECT_EQ(target_.PenWidth(), 7);
    EXPECT_EQ(gAppContext->penMode, 3);
}

TEST_F(ViewDrawTargetTest, LineWidthAndClipPlanesAreOpenGLState) {
    // Without OpenGL (or with it but no context current) the width is stored and no previous
    // width is answered; there are no clip planes to switch. The OpenGL side is tested with a
    // context in the OpenGL layer's tests.
    MakeContext();
    target_.SetLineWidth(3);
    EXPECT_EQ(target_.SetLineWidth(4), 0);
    EXPECT_EQ(target_.LineWidth(), 4);
    gAppContext->glAvailable = 1;
    EXPECT_EQ(target_.SetLineWidth(2), 0);
    EXPECT_EQ(target_.LineWidth(), 2);

    EXPECT_EQ(target_.MaxClipPlanes(), 0);
    target_.EnableClipPlane(2);
    EXPECT_FALSE(target_.IsClipPlaneEnabled(2));
}

TEST_F(ViewDrawTargetTest, ArcsAreWrittenOnlyWhileAnEpsFileIsOpen) {
    zdtest::TempDir dir;
    const std::string path = dir.file("page.eps");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const Pt3D centre(1, 2, 0);
    EXPECT_FALSE(target_.Arc(centre, 0.5, 0, 360));  // no context
    MakeContext();
    EpsWriter_SetFile(f);
    EXPECT_FALSE(target_.Arc(centre, 0.5, 0, 360));  // EPS output off
    gAppContext->epsOutput = 1;
    EpsWriter_SetFile(nullptr);
    EXPECT_FALSE(target_.Arc(centre, 0.5, 0, 360));  // no file
    EpsWriter_SetFile(f);
    EXPECT_TRUE(target_.Arc(centre, 0.5, 0, 360));
    EXPECT_TRUE(target_.Arc(Pt3D(-3, 0.25, 9), 1e-3, 90, 180));
    EpsWriter_SetFile(nullptr);
    std::fclose(f);
    EXPECT_EQ(zdtest::ReadFileBytes(path),
              "newpath 1 2 0.5 0 360 arc stroke\n"
              "newpath -3 0.25 0.001 90 180 arc stroke\n");
}

TEST_F(ViewDrawTargetTest, ATextWrittenToEpsSelectsAFontShowsOnceAndGhostscriptReadsIt) {
    EXPECT_STREQ(EpsWriter_FontName("Liberation Sans", 0), "Helvetica");
    EXPECT_STREQ(EpsWriter_FontName("DejaVu Serif", 3), "Times-BoldItalic");
    EXPECT_STREQ(EpsWriter_FontName("Liberation Mono", 2), "Courier-Oblique");
    EXPECT_STREQ(EpsWriter_FontName("MS Sans Serif", 1), "Helvetica-Bold");
    zdtest::TempDir dir;
    const std::string path = dir.file("page.eps");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 400 400\n", f);
    MakeContext();
    gAppContext->epsOutput = 1;
    EpsWriter_SetFile(f);
    ViewClass view;
    view.SetPixelRect(0, 0, 400, 400);
    view.SetViewWindow(0, 0, 0, 400, 400, 0);
    gCurrentView = &view;
    DrawTarget* before = DrawOut_Install(&target_);
    {
        TextClass text(Pt3D(20, 30, 0), "a (tricky) \\ text \xE9");
        text.SetFontId(FindFontByName("Arial"));
        text.SetHeight(12.0, true);
        text.Changed();
        text.DrawGeometry(1);
    }
    DrawOut_Install(before);
    EpsWriter_SetFile(nullptr);
    std::fputs("showpage\n", f);
    std::fclose(f);
    const std::string eps = zdtest::ReadFileBytes(path);
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = eps.find(what); at != std::string::npos; at = eps.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("findfont"), 1u) << eps;
    EXPECT_EQ(count(" show\n"), 1u) << eps;
    EXPECT_NE(eps.find("(a \\(tricky\\) \\\\ text \\351) show"), std::string::npos) << eps;
    if (std::system("command -v gs >/dev/null") != 0)
        GTEST_SKIP() << "Ghostscript reads the file back";
    EXPECT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + path +
                           "' >/dev/null 2>&1")
                              .c_str()),
              0);
}

TEST_F(ViewDrawTargetTest, AFilledPolygonWrittenToEpsIsFilledWhereGhostscriptPaintsIt) {
    zdtest::TempDir dir;
    const std::string path = dir.file("fill.eps");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n", f);
    MakeContext();
    gAppContext->epsOutput = 1;
    EpsWriter_SetFile(f);
    ViewClass view;
    view.SetPixelRect(0, 0, 100, 100);
    view.SetViewWindow(0, 0, 0, 100, 100, 0);
    gCurrentView = &view;
    DrawTarget* before = DrawOut_Install(&target_);
    {
        const Pt3D square[5] = {Pt3D(20, 20, 0), Pt3D(80, 20, 0), Pt3D(80, 80, 0),
                                Pt3D(20, 80, 0), Pt3D(20, 20, 0)};
        PolyClass p(square, 5, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        p.SetSubType(kPolyPoints);
        p.FillPattern = 7;
        p.FillColor = RGB8(255, 0, 0);
        p.Tessellate(1, 0, 0);
        p.DrawGeometry(1);
    }
    DrawOut_Install(before);
    EpsWriter_SetFile(nullptr);
    std::fputs("showpage\n", f);
    std::fclose(f);
    const std::string eps = zdtest::ReadFileBytes(path);
    EXPECT_NE(eps.find("closepath 1 0 0 setrgbcolor eofill"), std::string::npos) << eps;
    if (std::system("command -v gs >/dev/null") != 0)
        GTEST_SKIP() << "Ghostscript paints the file";
    const std::string ppm = dir.file("fill.ppm");
    ASSERT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r72 -g100x100 "
                           "-sOutputFile='" + ppm + "' '" + path + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    const std::string img = zdtest::ReadFileBytes(ppm);
    // The header "P6\n100 100\n255\n" and three bytes a pixel, the top row first.
    const size_t header = img.size() - 100 * 100 * 3;
    auto pixel = [&](int x, int y) {
        const size_t at = header + (static_cast<size_t>(y) * 100 + x) * 3;
        return std::string(img, at, 3);
    };
    EXPECT_EQ(pixel(50, 50), std::string("\xff\x00\x00", 3));
    EXPECT_EQ(pixel(5, 5), std::string("\xff\xff\xff", 3));
}

TEST_F(ViewDrawTargetTest, ConstructionLinesCrossTheWholeView) {
    ViewClass view;
    view.viewMin = Pt3D(0, 0, -10);
    view.viewMax = Pt3D(300, 500, 10);  // the larger side: 500
    gCurrentView = &view;
    EntData entity;
    entity.Header.lineStyle.SetColor(RGB8(1, 2, 3));
    target_.ConstructionLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0), &entity, 2);
    target_.ConstructionLine(Pt3D(0, 0, 0), Pt3D(0, 0, 0), &entity, 2);  // no direction
    gCurrentView = nullptr;
    target_.ConstructionLine(Pt3D(0, 1, 0), Pt3D(0, 2, 0), nullptr, 1);  // no view: 1000
    const std::vector<DrawEvent> lines = TestDraw_EventsOf(DrawEventKind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points[0].x, -500.0);
    EXPECT_EQ(lines[0].points[1].x, 502.0);
    EXPECT_TRUE(lines[0].hasPen);
    EXPECT_TRUE(lines[0].pen.GetColor().Equals(RGB8(1, 2, 3)));
    EXPECT_EQ(lines[0].mode, 2);
    EXPECT_EQ(lines[1].points[0].y, -999.0);
    EXPECT_EQ(lines[1].points[1].y, 1002.0);
    EXPECT_FALSE(lines[1].hasPen);
}

} // namespace
