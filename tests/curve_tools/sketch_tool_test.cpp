// The sketch's finish on the work plane: too short a stroke, an open stroke made into a faired
// NURBS curve in one undo step, a closed one (Control, or ending on its start) whose closing
// point lies midway between its neighbours, and a view without a width; and the stroke laid
// along the view onto a solid's face, refused when it misses the solid or leaves the face.
#include "curve_tools/curve_tool_fixture.h"

#include <cmath>
#include <vector>

#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_sketch.h"
#include "common/scripted_alerts.h"
#include "curves/acurve_class.h"
#include "curves/curve_class.h"
#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "shell/app_context.h"
#include "solids/solid_class.h"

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

TEST_F(SketchToolTest, AStrokeOnASolidLiesOnTheFaceItIsSeenOn) {
    Pt3D eye, ref;
    double nearDist = 0, farDist = 0;
    gCurrentView->GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, 0);
    const Pt3D sight = (ref - eye) * (1.0 / (ref - eye).Length());
    ASSERT_NEAR(sight.z, -1.0, 1e-9) << "the fixture looks down on the work plane";
    const Pt3D c((gCurrentView->viewMax.x + gCurrentView->viewMin.x) / 2,
                 (gCurrentView->viewMax.y + gCurrentView->viewMin.y) / 2, 0);
    const double half = width_ / 4;
    auto block = [&]() {
        BodyData* body = nullptr;
        EXPECT_TRUE(
            KernelMakeBlock(c + Pt3D(-half, -half, -half), c + Pt3D(half, half, half), &body)
                .ok());
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        return solid;
    };
    // A cube about the view's middle; an arc well inside its top face: the curve lies on the
    // top along the stroke.
    SolidClass* solid = block();
    const std::vector<Pt3D> stroke = Arc(150, 30);
    const int32_t undo = DocUndo()->CountUndo();
    EntData* made = SketchTool_AddOnSurface(stroke, solid, false);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(CrvTool_IsLive(made));
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(3248));
    auto* curve = dynamic_cast<CurveClass*>(made);
    ASSERT_NE(curve, nullptr);
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        Pt3D at;
        ASSERT_TRUE(curve->Evaluate(0, t, &at, nullptr));
        EXPECT_NEAR(at.z, half, 1e-6) << t;
        // Seen from above it follows the stroke.
        const Pt3D seen(at.x, at.y, 0);
        double least = 1e300;
        for (const Pt3D& p : stroke)
            least = std::min(least, Distance(p, seen));
        EXPECT_LT(least, 0.05 * width_) << t;
    }
    // A stroke reaching past the block misses it: message 4583, no curve.
    std::vector<Pt3D> beyond = stroke;
    beyond.push_back(c + Pt3D(3 * half, 0, 0));
    EXPECT_EQ(SketchTool_ProjectStroke(solid, beyond, false), nullptr);
    EXPECT_EQ(MessageBox_LastText(), CrvTool_Text(4583));
    // The block turned 45 degrees about X shows two faces from above, meeting along the ridge
    // over y = c.y: a stroke across it leaves its face (4581); one on one side stays.
    SolidClass* ridge = block();
    Matrix3D turn;
    MakeAxisRotation(&c, Pt3D(1, 0, 0), 45.0, &turn);
    ASSERT_TRUE(GEI_TransformEntity(ridge, &turn));
    std::vector<Pt3D> across, side;
    for (int i = 0; i < 12; ++i) {
        across.push_back(c + Pt3D(-0.2 * half + 0.03 * half * i, -0.3 * half + 0.05 * half * i, 0));
        side.push_back(c + Pt3D(-0.2 * half + 0.03 * half * i, 0.1 * half + 0.02 * half * i, 0));
    }
    EXPECT_EQ(SketchTool_ProjectStroke(ridge, across, false), nullptr);
    EXPECT_EQ(MessageBox_LastText(), CrvTool_Text(4581));
    EntData* onOneSide = SketchTool_ProjectStroke(ridge, side, false);
    EXPECT_NE(onOneSide, nullptr);
    delete onOneSide;
}

}  // namespace
}  // namespace zdtest
