// Tests of the curve conversions: projections of lists keeping their kinds, simplification into
// lines and circles, merging of tangent neighbours and fairing of control polygons.
#include "curves/curve_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "curves/circle_test_support.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"

namespace {

using circletest::CircleTest;

class CurveConvertTest : public CircleTest {
protected:
    static std::unique_ptr<BSplClass> Spline(const std::vector<Pt3D>& pts, uint8_t subtype) {
        std::unique_ptr<BSplClass> s(
            BSplClass::BSplClassFromPoints(pts.data(), static_cast<int32_t>(pts.size()), subtype));
        EXPECT_NE(s, nullptr);
        EXPECT_EQ(s->Changed(), 1);
        return s;
    }
    static void DeleteAll(qenList* list) {
        for (int32_t i = 0; i < list->GetCount(); ++i)
            delete static_cast<EntData*>(list->GetItem(i));
        list->RemoveAll(0, 0);
    }
};

TEST_F(CurveConvertTest, ProjectionsKeepTheKindOfTheirSource) {
    const Pt3D z(0, 0, 1);
    CircleClass circle(Pt3D(1, 1, 0), 2, z);
    circle.Changed();
    circle.Header.layer = 6;
    circle.SetEdgeId(41);
    // A control-point B-spline out of the plane z = 0.
    auto control = Spline({{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 0, 1}, {4, 1, 0}}, 3);
    control->SetEdgeId(42);
    qenList sources;
    sources.Append(&circle);
    sources.Append(control.get());
    qenList out;
    ASSERT_EQ(ProjectCurvesToPlane(&sources, &out, Pt3D(0, 0, 0), z, 0), 1);
    ASSERT_EQ(out.GetCount(), 2);
    // The circle onto its own plane: an equal circle with the source's layer and edge id.
    auto* flat = dynamic_cast<CircleClass*>(static_cast<EntData*>(out.GetItem(0)));
    ASSERT_NE(flat, nullptr);
    EXPECT_NEAR(flat->Radius, 2.0, 1e-9);
    EXPECT_LT(Pt3DDistance(flat->Center, Pt3D(1, 1, 0)), 1e-9);
    EXPECT_EQ(flat->Header.layer, 6);
    EXPECT_EQ(flat->GetEdgeId(), 41);
    // The control-point B-spline: a control-point B-spline again, on the plane, whose control
    // points are the through points of the sampled projection.
    auto* refit = dynamic_cast<BSplClass*>(static_cast<EntData*>(out.GetItem(1)));
    ASSERT_NE(refit, nullptr);
    EXPECT_EQ(refit->Header.subtype, 3);
    EXPECT_EQ(refit->GetEdgeId(), 42);
    ASSERT_GE(refit->NumDefPts, 11);
    for (int32_t i = 0; i < refit->NumDefPts; ++i)
        EXPECT_NEAR(refit->Pts[i].z, 0.0, 1e-9) << i;
    EXPECT_LT(Pt3DDistance(refit->Pts[0], Pt3D(0, 0, 0)), 1e-9);
    EXPECT_LT(Pt3DDistance(refit->Pts[refit->NumDefPts - 1], Pt3D(4, 1, 0)), 1e-9);
    DeleteAll(&out);

    // Onto a parallel plane the B-spline is a copy with its control points on the plane.
    auto planar = Spline({{0, 0, 2}, {1, 1, 2}, {2, 0, 2}, {3, 1, 2}}, 3);
    qenList one;
    one.Append(planar.get());
    ASSERT_EQ(ProjectCurvesToPlane(&one, &out, Pt3D(0, 0, 0.5), z, 0), 1);
    ASSERT_EQ(out.GetCount(), 1);
    auto* copy = dynamic_cast<BSplClass*>(static_cast<EntData*>(out.GetItem(0)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Header.subtype, 3);
    ASSERT_EQ(copy->NumDefPts, 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(copy->Pts[i].z, 0.5, 1e-9);
        EXPECT_NEAR(copy->Pts[i].x, planar->Pts[i].x, 1e-9);
    }
    DeleteAll(&out);
}

TEST_F(CurveConvertTest, WirePointsAndExportSplines) {
    const Pt3D pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    LineClass line(pts, 3);
    std::vector<Pt3D> out;
    int32_t count = -1;
    EXPECT_EQ(LinePointsForWire(&line, &count, &out), 3);
    EXPECT_EQ(count, 3);
    EXPECT_LT(Pt3DDistance(out[2], pts[2]), 1e-12);

    // Without a current view nothing is fitted; with one, the curve as seen in it.
    auto wave = Spline({{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}}, 1);
    EXPECT_EQ(FitSplineForExport(wave.get()), nullptr);
    circletest::CurrentViewScope view;
    std::unique_ptr<CurveClass> spline(FitSplineForExport(wave.get()));
    ASSERT_NE(spline, nullptr);
    EXPECT_TRUE(spline->IsType(QEN_SPLINE));
}

TEST_F(CurveConvertTest, SimpleShapesBecomeLinesAndCircles) {
    EntData* out = nullptr;
    // A straight through-point spline: a line from its start to its end.
    auto straight = Spline({{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}, 1);
    straight->Header.layer = 2;
    ASSERT_EQ(SimplifyCurve(straight.get(), &out, 0.001), 1);
    std::unique_ptr<EntData> line(out);
    auto* asLine = dynamic_cast<LineClass*>(line.get());
    ASSERT_NE(asLine, nullptr);
    EXPECT_EQ(asLine->Header.layer, 2);
    EXPECT_LT(Pt3DDistance(asLine->Pts[1], Pt3D(3, 3, 0)), 1e-9);
    // Points on a quarter circle of radius 2: an arc within the tolerance.
    std::vector<Pt3D> quarter;
    for (int i = 0; i <= 8; ++i) {
        const double a = i * M_PI / 16;
        quarter.push_back(Pt3D(2 * std::cos(a), 2 * std::sin(a), 0));
    }
    auto round = Spline(quarter, 1);
    ASSERT_EQ(SimplifyCurve(round.get(), &out, 0.001), 1);
    std::unique_ptr<EntData> arc(out);
    auto* asCircle = dynamic_cast<CircleClass*>(arc.get());
    ASSERT_NE(asCircle, nullptr);
    EXPECT_NEAR(asCircle->Radius, 2.0, 0.001);
    // A line is left alone; a wavy spline has no simpler form.
    LineClass plain(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(SimplifyCurve(&plain, &out, 0.001), 0);
    EXPECT_EQ(out, nullptr);
    auto wave = Spline({{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}}, 1);
    EXPECT_EQ(SimplifyCurve(wave.get(), &out, 0.001), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CurveConvertTest, TangentNeighboursMergeAndKinkedOnesStay) {
    const Pt3D z(0, 0, 1), x(1, 0, 0);
    // The first arc ends at (0, 1) heading along -x; the second starts there turned by the
    // kink about z, so its centre lies on the turned inward normal.
    for (double kink : {1.0, 3.0}) {
        SCOPED_TRACE(kink);
        auto* first = new CircleClass(Pt3D(0, 0, 0), 1, z, x, 0, 90);
        first->Changed();
        const double k = kink * M_PI / 180.0;
        // The turned tangent (-cos k, -sin k) and its left normal (sin k, -cos k).
        const Pt3D centre(2 * std::sin(k), 1 - 2 * std::cos(k), 0);
        const double startAngle = std::atan2(1 - centre.y, 0 - centre.x) * 180.0 / M_PI;
        auto* second = new CircleClass(centre, 2, z, x, startAngle, startAngle + 40);
        second->Changed();
        Pt3D s;
        ASSERT_EQ(second->Evaluate(1, 0.0, &s, nullptr), 1);
        ASSERT_LT(Pt3DDistance(s, Pt3D(0, 1, 0)), 1e-9);
        qenList in, out;
        in.Append(first);
        in.Append(second);
        ASSERT_EQ(MergeCurveList(&in, &out), 1);
        if (kink < 2) {
            ASSERT_EQ(out.GetCount(), 1);  // the two arcs were deleted
            auto* merged = dynamic_cast<CurveClass*>(static_cast<EntData*>(out.GetItem(0)));
            ASSERT_NE(merged, nullptr);
            Pt3D a, b;
            ASSERT_EQ(merged->Evaluate(1, 0.0, &a, nullptr), 1);
            ASSERT_EQ(merged->Evaluate(1, 1.0, &b, nullptr), 1);
            EXPECT_LT(Pt3DDistance(a, Pt3D(1, 0, 0)), 1e-6);
            EXPECT_GT(Pt3DDistance(b, Pt3D(0, 1, 0)), 1.0);
        } else {
            EXPECT_EQ(out.GetCount(), 2);
        }
        DeleteAll(&out);
    }
}

TEST_F(CurveConvertTest, FairingPassesAndMovesStayWithinTheAllowance) {
    // MovePointToward: onto the target while the allowance lasts, then only what is left.
    Pt3D p(0, 0, 0);
    double total = 0.0;
    MovePointToward(&p, Pt3D(1, 0, 0), &total, 3.0);
    EXPECT_LT(Pt3DDistance(p, Pt3D(1, 0, 0)), 1e-12);
    MovePointToward(&p, Pt3D(1, 5, 0), &total, 3.0);
    EXPECT_LT(Pt3DDistance(p, Pt3D(1, 2, 0)), 1e-12);
    EXPECT_EQ(total, 3.0);
    MovePointToward(&p, Pt3D(9, 9, 9), &total, 3.0);
    EXPECT_LT(Pt3DDistance(p, Pt3D(1, 2, 0)), 1e-12);

    // Fewer than three points never move; the ends of a longer polygon never move.
    std::vector<Pt3D> two = {{0, 0, 0}, {1, 1, 0}};
    std::vector<double> totals(2, 0.0);
    FairPass(two, totals, 10.0);
    EXPECT_LT(Pt3DDistance(two[1], Pt3D(1, 1, 0)), 1e-12);
    std::vector<Pt3D> zig = {{0, 0, 0}, {1, 2, 0}, {2, -2, 0}, {3, 2, 0}, {4, -2, 0}, {5, 0, 0}};
    std::vector<double> moved(zig.size(), 0.0);
    FairPass(zig, moved, 0.5);
    EXPECT_LT(Pt3DDistance(zig.front(), Pt3D(0, 0, 0)), 1e-12);
    EXPECT_LT(Pt3DDistance(zig.back(), Pt3D(5, 0, 0)), 1e-12);
    for (double m : moved)
        EXPECT_LE(m, 0.5 + 1e-12);
    EXPECT_GT(moved[2], 0.0);
}

TEST_F(CurveConvertTest, ControlPolygonsAreFairedUntilTheyNoLongerCrossTheCurve) {
    // A zigzag control polygon crosses its curve.
    const std::vector<Pt3D> zig = {{0, 0, 0}, {1, 2, 0}, {2, -2, 0}, {3, 2, 0},
                                   {4, -2, 0}, {5, 2, 0}, {6, 0, 0}};
    auto spline = Spline(zig, 3);
    ASSERT_EQ(ControlPolygonCrossesCurve(spline.get(), zig), 1);
    // Allowance 0: nothing moves.
    ASSERT_EQ(FairControlPolygon(spline.get(), 0.0), 1);
    for (size_t i = 0; i < zig.size(); ++i)
        EXPECT_LT(Pt3DDistance(spline->Pts[i], zig[i]), 1e-12);
    // A generous allowance: faired until the polygon no longer crosses, or 11 passes.
    ASSERT_EQ(FairControlPolygon(spline.get(), 0.75), 1);
    std::vector<Pt3D> now(spline->Pts, spline->Pts + spline->NumDefPts);
    EXPECT_LT(Pt3DDistance(now.front(), zig.front()), 1e-12);
    EXPECT_LT(Pt3DDistance(now.back(), zig.back()), 1e-12);
    for (size_t i = 0; i < zig.size(); ++i)
        EXPECT_LE(Pt3DDistance(now[i], zig[i]), 0.75 + 1e-9) << i;
    EXPECT_GT(Pt3DDistance(now[3], zig[3]), 0.0);

    // A polygon of many points is faired all the same (no fixed buffers).
    std::vector<Pt3D> many;
    for (int i = 0; i < 1200; ++i)
        many.push_back(Pt3D(i * 0.01, (i % 2) ? 0.02 : -0.02, 0));
    auto dense = Spline(many, 3);
    EXPECT_EQ(FairControlPolygon(dense.get(), 0.005), 1);
    EXPECT_LT(Pt3DDistance(dense->Pts[0], many[0]), 1e-12);

    // A NURBS curve: its record's control points and its definition points move together.
    NurbDataClass r;
    const double knots[] = {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1};
    ASSERT_TRUE(r.Assign(3, 0, zig.data(), nullptr, 7, knots, 11));
    r.paramStart = 0;
    r.paramEnd = 1;
    std::unique_ptr<ACurveClass> nurbs(ACurveClass::ACurveClassFromNurbs(r));
    ASSERT_EQ(nurbs->Changed(), 1);
    ASSERT_EQ(FairControlPolygon(nurbs.get(), 0.75), 1);
    ASSERT_EQ(nurbs->NumDefPts, nurbs->Nurbs->numCtrlPts);
    for (int32_t i = 0; i < nurbs->NumDefPts; ++i)
        EXPECT_LT(Pt3DDistance(nurbs->Pts[i], nurbs->Nurbs->ctrlPts[i]), 1e-12);
    EXPECT_GT(Pt3DDistance(nurbs->Nurbs->ctrlPts[3], zig[3]), 0.0);

    // Curves without control points are not faired.
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(FairControlPolygon(&line, 1.0), 0);
}

}  // namespace
