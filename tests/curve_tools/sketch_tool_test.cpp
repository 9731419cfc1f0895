// The sketch's finish on the work plane: too short a stroke, an open stroke made into a faired
// NURBS curve in one undo step, a closed one (Control, or ending on its start) whose closing
// point lies midway between its neighbours, and a view without a width.
#include "curve_tools/curve_tool_fixture.h"

#include <cmath>
#include <vector>

#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_sketch.h"
#include "curves/acurve_class.h"
#include "model/kernel_report.h"
#include "shell/app_context.h"

namespace zdtest {
namespace {

class SketchToolTest : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
        width_ = std::fabs(gCurrentView->viewMax.x - gCurrentView->viewMin.x);
        ASSERT_GT(width_, 0.0);
    }
    // Samples along an arc of the given sweep (degrees) about the view's middle.
    std::vector<Pt3D> Arc(double sweep, int count) const {
        const Pt3D c((gCurrentView->viewMax.x + gCurrentView->viewMin.x) / 2,
                     (gCurrentView->viewMax.y + gCurrentView->viewMin.y) / 2, 0);
        const double r = width_ / 8;
        std::vector<Pt3D> pts;
        for (int i = 0; i < count; ++i) {
            const double a = sweep * M_PI / 180.0 * i / (count - 1);
            pts.push_back(c + Pt3D(r * std::cos(a), r * std::sin(a), 0));
        }
        return pts;
    }
    static void ExpectClosedSmoothly(ACurveClass* c) {
        const int32_t n = c->GetNumPts();
        ASSERT_GE(n, 4);
        ExpectPt(P(c, 0), P(c, n - 1).x, P(c, n - 1).y, P(c, n - 1).z);
        const Pt3D mid = (P(c, 1) + P(c, n - 2)) * 0.5;
        EXPECT_LT(Distance(mid, P(c, 0)), 1e-9) << "the closing point between its neighbours";
    }
    double width_ = 0.0;
};

TEST_F(SketchToolTest, StrokesBecomeFairedNurbsCurves) {
    EXPECT_EQ(SketchTool_FinishPlanar(Arc(90, 4), false), nullptr) << "four samples";
    EXPECT_EQ(LiveOf(QEN_ACURVE), 0u);

    const int32_t undo = DocUndo()->CountUndo();
    ACurveClass* open = SketchTool_FinishPlanar(Arc(120, 30), false);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->IsSubType(20));
    EXPECT_TRUE(CrvTool_IsLive(open));
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(3248));
    // Within the fairing tolerance of the stroke.
    const std::vector<Pt3D> arc = Arc(120, 30);
    for (const Pt3D& p : arc) {
        Pt3D near;
        open->ClosestPoint(0, p, &near, nullptr, nullptr);
        EXPECT_LT(Distance(near, p), 0.02 * width_);
    }

    // Control held at the release: the first sample again, closed without a corner.
    ACurveClass* closed = SketchTool_FinishPlanar(Arc(300, 40), true);
    ASSERT_NE(closed, nullptr);
    ExpectClosedSmoothly(closed);
    // A stroke ending on its start closes without Control.
    std::vector<Pt3D> loop = Arc(300, 40);
    loop.push_back(loop.front());
    ACurveClass* ended = SketchTool_FinishPlanar(loop, false);
    ASSERT_NE(ended, nullptr);
    ExpectPt(P(ended, 0), P(ended, ended->GetNumPts() - 1).x,
             P(ended, ended->GetNumPts() - 1).y, 0);
}

TEST_F(SketchToolTest, AViewWithoutWidthEndsTheStrokeAndControlFollowsTheKey) {
    const double keep = gCurrentView->viewMax.x;
    gCurrentView->viewMax.x = gCurrentView->viewMin.x;
    EXPECT_EQ(SketchTool_FinishPlanar(Arc(120, 30), false), nullptr);
    gCurrentView->viewMax.x = keep;
    EXPECT_EQ(LiveOf(QEN_ACURVE), 0u);

    gAppContext->inputCells[kCellCtrl] = 55;
    SketchTool_OnCtrlKey(0);
    EXPECT_TRUE(SketchTool_Closed());
    gAppContext->inputCells[kCellCtrl] = -1;
    SketchTool_OnCtrlKey(0);
    EXPECT_FALSE(SketchTool_Closed());
    gAppContext->inputCells[kCellCtrl] = 0;
}

}  // namespace
}  // namespace zdtest
