// The Set Slope methods on interpolating B-splines and Bezier curves: freed, reversed, typed
// and normalised slopes and handles, and the remembered method kept within 1 to 5.
#include "curve_tools/curve_tool_fixture.h"

#include <cmath>
#include <vector>

#include "curve_tools/crv_tool_slope.h"
#include "curves/bspline_class.h"
#include "curves/bspline_makers.h"
#include "curves/tool_opts.h"
#include "model/kernel_report.h"

namespace zdtest {
namespace {

class SlopeToolTest : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
    }
    static BSplClass* Make(std::vector<Pt3D> pts, int16_t subtype) {
        BSplClass* s = nullptr;
        SetBSplineFromPoints(pts.data(), static_cast<int32_t>(pts.size()), subtype, &s);
        DocEntities()->Add(s);
        return s;
    }
    static const std::vector<Pt3D> kPts;
};
const std::vector<Pt3D> SlopeToolTest::kPts = {Pt3D(0, 0, 0), Pt3D(2, 2, 0), Pt3D(4, 1, 0),
                                               Pt3D(6, 3, 0)};

TEST_F(SlopeToolTest, FreeingRefitsBezierHandlesAndFreesASplineEnd) {
    BSplClass* b = Make(kPts, 4);
    ASSERT_NE(b, nullptr);
    const int n = 4;
    std::vector<Pt3D> fitted;
    for (int i = 0; i < n; ++i)
        fitted.push_back(P(b, n + i));
    // Handles pushed off their fit, then point 0 alone refitted, then all.
    for (int i = 0; i < n; ++i)
        b->SetPts(n + i, P(b, i) + Pt3D(0, 1, 0));
    b->Changed();
    EXPECT_EQ(SlopeTool_FreeSlopes(b, 0, P(b, 0)), 1);
    EXPECT_LT(Distance(P(b, n), fitted[0]), 1e-9);
    EXPECT_GT(Distance(P(b, n + 1), fitted[1]), 0.5) << "only the first handle";
    EXPECT_EQ(SlopeTool_FreeSlopes(b, -1, Pt3D(3, 3, 0)), 1);
    for (int i = 0; i < n; ++i)
        EXPECT_LT(Distance(P(b, n + i), fitted[static_cast<size_t>(i)]), 1e-9) << i;

    // The last through point of an interpolating B-spline: its end slope becomes free.
    BSplClass* s = Make(kPts, 1);
    ASSERT_NE(s, nullptr);
    s->SlopeStatus = {1, 1};
    s->SetPts(5, P(s, 3) + Pt3D(0, 5, 0));
    s->Changed();
    EXPECT_EQ(SlopeTool_FreeSlopes(s, 3, P(s, 3)), 1);
    EXPECT_EQ(s->EndStatus(), 0);
    EXPECT_EQ(s->StartStatus(), 1);
    Pt3D end, tangent;
    ASSERT_TRUE(s->Evaluate(2, 1.0, &end, &tangent));
    const Pt3D handle = P(s, 5) - P(s, 3);
    EXPECT_NEAR(handle.Length(), Distance(P(s, 2), P(s, 3)) / 3.0, 1e-9);
    tangent.Normalize();
    EXPECT_NEAR(handle.GetNormalized().Dot(tangent), 1.0, 1e-9);
}

TEST_F(SlopeToolTest, ReversingTypingAndNormalising) {
    BSplClass* s = Make(kPts, 1);
    const Pt3D endHandle = P(s, 5), endPoint = P(s, 3);
    // Picked on the curve near its end, no point hit.
    EXPECT_EQ(SlopeTool_ReverseSlope(s, -1, Pt3D(5.9, 2.9, 0)), 1);
    ExpectPt(P(s, 5), 2 * endPoint.x - endHandle.x, 2 * endPoint.y - endHandle.y, 0);
    EXPECT_EQ(s->EndStatus(), 1);

    // A typed angle of 0: along the work plane's X axis, the length kept.
    const double length = Distance(P(s, 0), P(s, 4));
    double current = -1.0;
    const double zero = 0.0;
    EXPECT_EQ(SlopeTool_SetSlopeAngle(s, 0, P(s, 0), &zero, &current), 1);
    EXPECT_GE(current, 0.0);
    EXPECT_LT(current, 360.0);
    ExpectPt(P(s, 4), length, 0, 0);
    EXPECT_EQ(s->StartStatus(), 1);

    // The first Bezier handle: half the distance to the second point.
    BSplClass* b = Make(kPts, 4);
    b->SetPts(4, P(b, 0) + Pt3D(3, 0, 0));
    b->Changed();
    EXPECT_EQ(SlopeTool_NormalizeHandles(b, 0, P(b, 0)), 1);
    EXPECT_NEAR(Distance(P(b, 0), P(b, 4)), Distance(P(b, 0), P(b, 1)) / 2.0, 1e-9);
    ExpectPt((P(b, 4) - P(b, 0)).GetNormalized(), 1, 0, 0);
    // Kinds a method does not take are left alone.
    EXPECT_EQ(SlopeTool_NormalizeHandles(s, 0, P(s, 0)), 0);
}

TEST_F(SlopeToolTest, TheRememberedMethodStaysWithinOneToFive) {
    const double kept = gSlopeMethod;
    for (const auto& [stored, method] : std::vector<std::pair<double, int>>{
             {1.0, 1}, {3.7, 3}, {5.0, 5}, {0.0, 1}, {6.0, 1}, {-2.0, 1}, {NAN, 1}}) {
        gSlopeMethod = stored;
        EXPECT_EQ(SlopeTool_Method(), method) << stored;
    }
    gSlopeMethod = kept;
}

}  // namespace
}  // namespace zdtest
