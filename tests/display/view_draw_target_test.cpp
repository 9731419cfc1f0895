// Tests of the program's draw target: the drawing state it answers from the application context
// and the display settings, the window layer's pen rule, the OpenGL state, whole arcs written to
// the EPS file, and the arrows and construction lines it draws as polylines.
#include "display/views/view_draw_target.h"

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
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(sink);
    EpsDeviceScope device(sink.get(), EpsPageFrame());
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
