// The Set Slope methods on interpolating B-splines and Bezier curves: freed, matched to a
// reference, reversed, typed and normalised slopes and handles, and the remembered method kept
// within 1 to 5.
#include "curve_tools/curve_tool_fixture.h"

#include <cmath>
#include <vector>

#include "curve_tools/crv_tool_slope.h"
#include "curves/splines/bspline_class.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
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

TEST_F(SlopeToolTest, MatchingTakesTheReferencesDirectionAtTheCurrentLength) {
    // The reference: a line along (1, -1, 0); its tangent is turned along the current slope.
    LineClass* reference = AddLine(Pt3D(10, 0, 0), Pt3D(12, -2, 0));
    Pt3D taken;
    EXPECT_EQ(SlopeTool_ReferenceDirection(reference, Pt3D(11, -1, 0), Pt3D(-3, 3, 0), &taken), 1);
    ExpectPt(taken, -3, 3, 0);
    EXPECT_EQ(SlopeTool_ReferenceDirection(reference, Pt3D(11, -1, 0), Pt3D(0.5, 0, 0), &taken), 1);
    ExpectPt(taken, 0.5 / std::sqrt(2.0), -0.5 / std::sqrt(2.0), 0);
    // A zero slope or a reference that is no curve or surface takes nothing.
    EXPECT_EQ(SlopeTool_ReferenceDirection(reference, Pt3D(11, -1, 0), Pt3D(0, 0, 0), &taken), 0);
    const Pt3D down(0, -1, 0);
    struct Case {
        int16_t subtype;
        int32_t index;   // the definition point picked
        Pt3D at;         // where the pick landed
        int32_t moved;   // the point that takes the new slope
        int32_t fixed;   // the point it leaves from (or arrives at, for an end leg)
    };
    // Interpolating (n = 4: slope handles 4 and 5), vector (the legs 0-1 and 3-2), Bezier
    // (handles 4 to 7 of the through points 0 to 3).
    for (const Case& c : std::vector<Case>{{1, 3, kPts[3], 5, 3},
                                           {1, -1, Pt3D(0.1, 0.1, 0), 4, 0},
                                           {3, -1, Pt3D(5.9, 2.9, 0), 2, 3},
                                           {3, -1, Pt3D(0.05, 0.05, 0), 1, 0},
                                           {4, -1, Pt3D(4.1, 1.1, 0), 6, 2}}) {
        BSplClass* s = Make(kPts, c.subtype);
        ASSERT_NE(s, nullptr);
        const double length = Distance(P(s, c.moved), P(s, c.fixed));
        const Pt3D fixed = P(s, c.fixed);
        EXPECT_EQ(SlopeTool_MatchSlope(s, c.index, c.at, &down), 1) << c.subtype;
        EXPECT_LT(Distance(P(s, c.fixed), fixed), 1e-12) << c.subtype;
        const Pt3D leg = c.subtype == 3 && c.moved > c.fixed ? P(s, c.moved) - fixed
                         : c.subtype == 3                    ? fixed - P(s, c.moved)
                                                             : P(s, c.moved) - fixed;
        ExpectPt(leg, 0, -length, 0);
        if (c.subtype == 1) {
            EXPECT_EQ(c.moved == 5 ? s->EndStatus() : s->StartStatus(), 1) << "the slope fixed";
        }
        // The curve follows: its tangent at the end is the reference's direction.
        if (c.subtype != 4) {
            Pt3D at, tangent;
            ASSERT_TRUE(s->Evaluate(0, c.fixed == 0 ? 0.0 : 1.0, &at, &tangent));
            EXPECT_NEAR(tangent.GetNormalized().Dot(down), 1.0, 1e-6) << c.subtype;
        }
    }

    // A NURBS curve: the end leg in its points and its record.
    std::vector<Pt3D> poles = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(3, 2, 0), Pt3D(4, 0, 0)};
    std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
    NurbDataClass record;
    ASSERT_TRUE(record.Assign(3, 0, poles.data(), nullptr, 4, knots.data(), 8));
    ACurveClass* nurbs = ACurveClass::ACurveClassFromNurbs(record);
    ASSERT_NE(nurbs, nullptr);
    DocEntities()->Add(nurbs);
    ASSERT_TRUE(nurbs->Changed());
    const double leg = Distance(P(nurbs, 3), P(nurbs, 2));
    EXPECT_EQ(SlopeTool_MatchSlope(nurbs, -1, Pt3D(3.9, 0.1, 0), &down), 1);
    ExpectPt(P(nurbs, 2), 4, leg, 0);
    ASSERT_NE(nurbs->Nurbs, nullptr);
    ExpectPt(nurbs->Nurbs->ctrlPts[2], 4, leg, 0);
    // Kinds the method does not take, and a zero reference, are left alone.
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(SlopeTool_MatchSlope(line, -1, Pt3D(1, 0, 0), &down), 0);
    BSplClass* kept = Make(kPts, 1);
    const Pt3D handle = P(kept, 5);
    const Pt3D none(0, 0, 0);
    EXPECT_EQ(SlopeTool_MatchSlope(kept, 3, kPts[3], &none), 0);
    EXPECT_LT(Distance(P(kept, 5), handle), 1e-12);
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
