// Tests of the curve utilities that answer questions about one curve or a pair: intersections,
// the curve's plane, straightness, coplanarity, coincidence, matching, end joins and plane cuts.
#include "curves/curve_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_curve_intersect.h"
#include "curves/circle_test_support.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
#include "document/ent_list.h"
#include "drafting/poly_class.h"
#include "workplane/cp_class.h"

namespace {

using circletest::CircleTest;

class CurvePairsTest : public CircleTest {
protected:
    void SetUp() override {
        CircleTest::SetUp();
        // A work plane whose normal is not z, so that its use can be told apart.
        plane_ = std::make_unique<CPClass>(Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0));
        gWorkPlane = plane_.get();
    }
    void TearDown() override {
        gWorkPlane = nullptr;
        CircleTest::TearDown();
    }
    static std::unique_ptr<BSplClass> Spline(const std::vector<Pt3D>& pts, uint8_t subtype = 1) {
        std::unique_ptr<BSplClass> s(
            BSplClass::BSplClassFromPoints(pts.data(), static_cast<int32_t>(pts.size()), subtype));
        EXPECT_EQ(s->Changed(), 1);
        return s;
    }
    static std::unique_ptr<ACurveClass> Nurbs(const std::vector<Pt3D>& poles) {
        NurbDataClass r;
        std::vector<double> knots = {0, 0, 0, 0};
        for (size_t i = 4; i < poles.size(); ++i)
            knots.push_back(static_cast<double>(i - 3) / static_cast<double>(poles.size() - 3));
        knots.insert(knots.end(), {1, 1, 1, 1});
        EXPECT_TRUE(r.Assign(3, 0, poles.data(), nullptr, static_cast<int32_t>(poles.size()),
                             knots.data(), static_cast<int32_t>(knots.size())));
        r.paramStart = 0;
        r.paramEnd = 1;
        std::unique_ptr<ACurveClass> c(ACurveClass::ACurveClassFromNurbs(r));
        EXPECT_EQ(c->Changed(), 1);
        return c;
    }
    std::unique_ptr<CPClass> plane_;
};

TEST_F(CurvePairsTest, IntersectionsByKindOfPair) {
    std::vector<Pt3D> out(kCurveIntersectCapacity);
    int32_t count = -1;
    // Parallel lines: none, extended none.
    LineClass a(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), b(Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    for (int16_t extend : {0, 1}) {
        IntersectCurveCurve(&a, &b, extend, out.data(), &count);
        EXPECT_EQ(count, 0) << extend;
    }
    // A line stopping short of a circle: none; extended, the two circle-line points.
    CircleClass circle(Pt3D(5, 0, 0), 1, Pt3D(0, 0, 1));
    circle.Changed();
    IntersectCurveCurve(&a, &circle, 0, out.data(), &count);
    EXPECT_EQ(count, 0);
    IntersectCurveCurve(&a, &circle, 1, out.data(), &count);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(std::fabs(out[0].x - 5) + std::fabs(out[1].x - 5), 2.0, 1e-9);
    // Two arcs of one circle, extended: coincident full circles meet in no points.
    const Pt3D z(0, 0, 1), x(1, 0, 0);
    CircleClass arc1(Pt3D(0, 0, 0), 1, z, x, 0, 60), arc2(Pt3D(0, 0, 0), 1, z, x, 120, 200);
    arc1.Changed();
    arc2.Changed();
    IntersectCurveCurve(&arc1, &arc2, 1, out.data(), &count);
    EXPECT_EQ(count, 0);
    // A zigzag of 60 segments across a line: 49 points and nothing written past them.
    std::vector<Pt3D> zig;
    for (int i = 0; i <= 60; ++i)
        zig.push_back(Pt3D(i, (i % 2) ? 1.0 : -1.0, 0));
    LineClass zigzag(zig.data(), static_cast<int32_t>(zig.size()));
    LineClass across(Pt3D(-1, 0, 0), Pt3D(61, 0, 0));
    const Pt3D sentinel(777, 777, 777);
    std::fill(out.begin(), out.end(), sentinel);
    IntersectCurveCurve(&across, &zigzag, 0, out.data(), &count);
    EXPECT_EQ(count, 49);
    EXPECT_EQ(out[49].x, 777);
    // Two polyline segments crossed away from their ends: two points.
    const Pt3D vee[3] = {{0, -1, 0}, {1, 1, 0}, {2, -1, 0}};
    LineClass polyline(vee, 3);
    IntersectCurveCurve(&across, &polyline, 0, out.data(), &count);
    EXPECT_EQ(count, 2);
    // A polygon: a line across two of its sides gives two points, a circle nothing.
    const Pt3D square[4] = {{0, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0, 1, 0}};
    PolyClass polygon(square, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    LineClass through(Pt3D(-1, 0.5, 0), Pt3D(3, 0.5, 0));
    IntersectCurveCurve(&through, &polygon, 0, out.data(), &count);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(std::fabs(out[0].x - out[1].x), 2.0, 1e-9);
    IntersectCurveCurve(&polygon, &circle, 1, out.data(), &count);
    EXPECT_EQ(count, 0);
    // A line across a B-spline goes through the kernel; extended, the line is moved out and
    // back, its points bit for bit the same afterwards.
    auto arch = Spline({{0, 0, 0}, {1, 1, 0}, {2, 1.2, 0}, {3, 0, 0}});
    LineClass cut(Pt3D(-1, 0.5, 0), Pt3D(4, 0.5, 0));
    IntersectCurveCurve(&cut, arch.get(), 0, out.data(), &count);
    EXPECT_EQ(count, 2);
    LineClass shortCut(Pt3D(1.4, 0.5, 0), Pt3D(1.6, 0.5, 0));
    const Pt3D before[2] = {shortCut.Pts[0], shortCut.Pts[1]};
    IntersectCurveCurve(&shortCut, arch.get(), 0, out.data(), &count);
    EXPECT_EQ(count, 0);
    IntersectCurveCurve(&shortCut, arch.get(), 1, out.data(), &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::memcmp(&before[0], &shortCut.Pts[0], sizeof(Pt3D)), 0);
    EXPECT_EQ(std::memcmp(&before[1], &shortCut.Pts[1], sizeof(Pt3D)), 0);
}

TEST_F(CurvePairsTest, CurvePlanesByKind) {
    Pt3D n, o;
    const Pt3D two[2] = {{0, 0, 0}, {1, 0, 0}};
    LineClass shortLine(two, 2);
    EXPECT_EQ(GetCurvePlane(&shortLine, &n, &o), 2);
    EXPECT_LT(Pt3DDistance(n, Pt3D(1, 0, 0)), 1e-12);  // the work plane's normal
    const Pt3D three[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    LineClass bent(three, 3);
    EXPECT_EQ(GetCurvePlane(&bent, &n, &o), 1);
    EXPECT_LT(Pt3DDistance(n, Pt3D(0, 0, 1)), 1e-12);
    CircleClass circle(Pt3D(1, 2, 3), 1, Pt3D(0, 0, 1));
    circle.Changed();
    circle.SetReverseNormals(1);
    EXPECT_EQ(GetCurvePlane(&circle, &n, &o), 1);
    EXPECT_LT(Pt3DDistance(n, Pt3D(0, 0, -1)), 1e-12);
    EXPECT_LT(Pt3DDistance(o, Pt3D(1, 2, 3)), 1e-12);
    // A free-form curve in the plane y = 2: the plane of its tangents at 0 and 0.25.
    auto wave = Nurbs({{0, 2, 0}, {1, 2, 1}, {2, 2, -1}, {3, 2, 0}});
    EXPECT_EQ(GetCurvePlane(wave.get(), &n, &o), 1);
    EXPECT_NEAR(std::fabs(n.y), 1.0, 1e-9);
    EXPECT_NEAR(o.y, 2.0, 1e-9);
    // A straight one has no plane of its own.
    auto straight = Nurbs({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    EXPECT_EQ(GetCurvePlane(straight.get(), &n, &o), 2);
    EXPECT_LT(Pt3DDistance(n, Pt3D(1, 0, 0)), 1e-12);
}

TEST_F(CurvePairsTest, StraightPlanarAndCoplanarCurves) {
    auto straight = Spline({{0, 0, 0}, {1, 1, 1}, {3, 3, 3}});
    Pt3D d, m;
    ASSERT_EQ(GetStraightCurveAxis(straight.get(), &d, &m), 1);
    EXPECT_LT(Pt3DDistance(d, Pt3D(1, 1, 1) * (1 / std::sqrt(3.0))), 1e-9);
    EXPECT_LT(Pt3DDistance(m, Pt3D(1.5, 1.5, 1.5)), 1e-6);
    EXPECT_EQ(IsCurvePlanar(straight.get()), 1);
    auto s = Spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, -1, 0}, {4, 0, 0}});
    EXPECT_EQ(IsCurvePlanar(s.get()), 1);
    EXPECT_EQ(GetStraightCurveAxis(s.get(), &d, nullptr), 0);
    std::vector<Pt3D> helixPoints;
    for (int i = 0; i <= 16; ++i)
        helixPoints.push_back(Pt3D(std::cos(i * 0.5), std::sin(i * 0.5), i * 0.1));
    auto helix = Spline(helixPoints);
    EXPECT_EQ(IsCurvePlanar(helix.get()), 0);

    struct Case {
        const char* name;
        CurveClass* a;
        CurveClass* b;
        int16_t coplanar;
    };
    LineClass l1(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), l2(Pt3D(0, 1, 0), Pt3D(1, 3, 0));
    LineClass skew(Pt3D(0, 0, 1), Pt3D(0, 1, 1));
    CircleClass circle(Pt3D(0, 0, 0), 2, Pt3D(0, 0, 1));
    circle.Changed();
    CircleClass lifted(Pt3D(0, 0, 1), 2, Pt3D(0, 0, 1));
    lifted.Changed();
    const Case cases[] = {
        {"crossing lines", &l1, &l2, 1},        {"skew lines", &l1, &skew, 0},
        {"circle and line in it", &circle, &l2, 1}, {"line above a circle", &skew, &circle, 0},
        {"circle and S-curve", &circle, s.get(), 1}, {"parallel circles", &circle, &lifted, 0},
        {"helix", helix.get(), &l1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AreTwoCurvesCoplanar(c.a, c.b), c.coplanar) << c.name;
}

TEST_F(CurvePairsTest, CoincidenceAndMatchingCurves) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    const Matrix3D identity;
    std::unique_ptr<EntData> copy(line.CloneTransformed(&identity));
    EXPECT_EQ(CurvesCoincide(&line, copy.get()), 1);
    EXPECT_EQ(CurvesCoincide(&line, &line), 0);
    LineClass part(Pt3D(1, 0, 0), Pt3D(3, 0, 0));
    EXPECT_EQ(CurvesCoincide(&line, &part), 1);   // part lies on line
    EXPECT_EQ(CurvesCoincide(&part, &line), 0);   // not the other way round
    LineClass dashed(Pt3D(1, 0, 0), Pt3D(3, 0, 0));
    dashed.Header.lineStyle.SetPattern(3);
    EXPECT_EQ(CurvesCoincide(&line, &dashed), 0);
    CircleClass circle(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1));
    circle.Changed();
    EXPECT_EQ(CurvesCoincide(&line, &circle), 0);

    // Matching: by coincidence among curves without an edge id, by edge id otherwise; marked
    // curves are passed over.
    LineClass other(Pt3D(0, 1, 0), Pt3D(4, 1, 0));
    LineClass withId(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    withId.SetEdgeId(9);
    qenList list;
    list.Append(&other);
    list.Append(&withId);
    list.Append(copy.get());
    EXPECT_EQ(FindMatchingCurve(&part, &list), copy.get());
    EXPECT_EQ(ListHasCoincidentCurve(&list, &part), 1);
    copy->Header.loopMark = 1;
    EXPECT_EQ(FindMatchingCurve(&part, &list), &other);  // the first without an id
    LineClass tagged(Pt3D(9, 9, 9), Pt3D(9, 9, 8));
    tagged.SetEdgeId(9);
    EXPECT_EQ(FindMatchingCurve(&tagged, &list), &withId);
    withId.Header.loopMark = 1;
    EXPECT_EQ(FindMatchingCurve(&tagged, &list), nullptr);
}

TEST_F(CurvePairsTest, EndJoinsAndPlaneCuts) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass b(Pt3D(2.0005, 0, 0), Pt3D(2, 3, 0));
    double t = -1;
    Pt3D at;
    ASSERT_EQ(CurveEndJoin(&a, &b, nullptr, &t, &at, 0.001), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_LT(Pt3DDistance(at, Pt3D(2, 0, 0)), 1e-12);
    EXPECT_EQ(CurveEndJoin(&a, &b, nullptr, &t, &at, 0.0001), 0);
    // Both ends of a near b's ends: the pick chooses.
    LineClass back(Pt3D(2, 0.0002, 0), Pt3D(0, 0.0002, 0));
    const Pt3D nearStart(0.1, 0, 0);
    ASSERT_EQ(CurveEndJoin(&a, &back, &nearStart, &t, &at, 0.001), 1);
    EXPECT_EQ(t, 0.0);
    ASSERT_EQ(CurveEndJoin(&a, &back, nullptr, &t, &at, 0.001), 1);
    // An end of b on a's body: b's start lies on a near a's end.
    LineClass onBody(Pt3D(1.99995, 0, 0), Pt3D(1.99995, 5, 0));
    LineClass shorter(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    ASSERT_EQ(CurveEndJoin(&shorter, &onBody, nullptr, &t, &at, 0.00001), 1);
    EXPECT_GT(t, 0.9999);
    LineClass middle(Pt3D(1, 0, 0), Pt3D(1, 5, 0));
    EXPECT_EQ(CurveEndJoin(&shorter, &middle, nullptr, &t, &at, 0.00001), 0);
    EXPECT_EQ(CurvesShareEnd(&a, &back), 0);
    LineClass touching(Pt3D(2, 0, 0), Pt3D(5, 5, 0));
    EXPECT_EQ(CurvesShareEnd(&a, &touching), 1);

    // Plane cuts: the default capacity is 10, a negative count is the capacity.
    std::vector<Pt3D> zig;
    for (int i = 0; i <= 30; ++i)
        zig.push_back(Pt3D(i, (i % 2) ? 1.0 : -1.0, 0));
    LineClass zigzag(zig.data(), static_cast<int32_t>(zig.size()));
    std::vector<Pt3D> cuts(40);
    int16_t count = 0;
    ASSERT_EQ(SliceCurveWithPlane(&zigzag, Pt3D(0, 0, 0), Pt3D(0, 1, 0), cuts.data(), &count), 1);
    EXPECT_EQ(count, 10);
    count = -40;
    ASSERT_EQ(SliceCurveWithPlane(&zigzag, Pt3D(0, 0, 0), Pt3D(0, 1, 0), cuts.data(), &count), 1);
    EXPECT_EQ(count, 30);
    count = -40;
    EXPECT_EQ(SliceCurveWithPlane(&zigzag, Pt3D(0, 5, 0), Pt3D(0, 1, 0), cuts.data(), &count), 0);
    EXPECT_EQ(count, 0);

    // The plane across a's start cuts c in its first half: c is reversed unless kept.
    LineClass along(Pt3D(0, 0, 0), Pt3D(0, 4, 0));
    LineClass c(Pt3D(-1, -1, 0), Pt3D(5, 2, 0));  // crosses y = 0 a third of the way
    c.Changed();
    EXPECT_EQ(NearestPlaneCrossing(&along, &c, 1), 1);
    EXPECT_LT(Pt3DDistance(c.Pts[0], Pt3D(-1, -1, 0)), 1e-12);
    EXPECT_EQ(NearestPlaneCrossing(&along, &c, 0), 1);
    EXPECT_LT(Pt3DDistance(c.Pts[0], Pt3D(5, 2, 0)), 1e-12);
    c.Changed();
    EXPECT_EQ(NearestPlaneCrossing(&along, &c, 0), 0);  // now in its second half
}

TEST_F(CurvePairsTest, ConnectedCurvesAreCollectedFromTheDocument) {
    // A chain of three lines through the middle one, a stray line, and a hidden line that
    // touches the chain.
    auto* left = new LineClass(Pt3D(-1, 0, 0), Pt3D(0, 0, 0));
    auto* middle = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* right = new LineClass(Pt3D(1, 0, 0), Pt3D(2, 1, 0));
    auto* stray = new LineClass(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    auto* hidden = new LineClass(Pt3D(2, 1, 0), Pt3D(3, 3, 0));
    hidden->Header.shown = 0;
    for (EntData* e : {static_cast<EntData*>(left), static_cast<EntData*>(middle),
                       static_cast<EntData*>(right), static_cast<EntData*>(stray),
                       static_cast<EntData*>(hidden)})
        DocEntities()->Add(e);
    qenList found;
    ASSERT_EQ(CollectConnectedCurves(middle, &found), 1);
    ASSERT_EQ(found.GetCount(), 3);
    EXPECT_EQ(found.GetItem(0), middle);
    EXPECT_EQ(found.Find(left), 1);
    EXPECT_EQ(found.Find(right), 1);
    EXPECT_EQ(FindNextConnectedCurve(stray, nullptr), nullptr);
}

}  // namespace
