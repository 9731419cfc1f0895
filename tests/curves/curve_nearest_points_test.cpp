// Tests of the nearest-point searches on entities in the view plane, the tangent circle of
// three curves and the entity plane normals.
#include "curves/curve_nearest_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "views/view_class.h"
#include "drafting/poly_class.h"
#include "entities/text_class.h"
#include "document/ent_data.h"
#include "curves/curve_plane.h"

namespace {

// Passing a tolerance of 0 demands exact equality, which suits results that are copied or reset to
// zero, not computed.
void ExpectNear(const Pt3D& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// The view is global state: one test points it at a local ViewClass, so it is cleared on both
// sides of each test and no later test can read a view that has gone out of scope.
class NearestPoints : public ::testing::Test {
protected:
    void SetUp() override { gCurrentView = nullptr; }
    void TearDown() override { gCurrentView = nullptr; }
};

TEST_F(NearestPoints, PointEntityAlwaysGivesItsPoint) {
    EntData point;
    point.SetType(QEN_POINT);
    const Pt3D at(4, 5, 6);
    point.AssignPts(&at, 1);
    Pt3D out;
    EXPECT_EQ(NearestPointOnEntity(&point, Pt3D(100, -3, 0), &out), 1);
    ExpectNear(out, 4, 5, 6, 0);
}

TEST_F(NearestPoints, LinesOfEachSubtype) {
    const Pt3D pts[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}};
    LineClass poly(pts, 4, 0);
    // The last argument picks how the points pair up: 0 joins all four into a chain, 2 makes
    // separate segments 0-1 and 2-3. In the chain the query (10.5, 5) has its foot on segment 1-2,
    // at distance 0.5.
    LineClass pairs(pts, 4, 2);
    Pt3D out;
    ASSERT_EQ(NearestPointOnEntity(&poly, Pt3D(10.5, 5, 0), &out), 1);
    ExpectNear(out, 10, 5, 0);
    // Segment 1-2 does not exist for separate segments: 2-3 is found.
    ASSERT_EQ(NearestPointOnEntity(&pairs, Pt3D(10.5, 5, 0), &out), 1);
    ExpectNear(out, 10.5, 10, 0);
    // Beyond the end every foot falls outside its segment.
    EXPECT_EQ(NearestPointOnEntity(&poly, Pt3D(25, 12, 0), &out), 0);
    // A failed search still writes the output, setting it to the origin.
    ExpectNear(out, 0, 0, 0, 0);
}

TEST_F(NearestPoints, LineAlongTheLineOfSightFindsNothing) {
    const Pt3D pts[2] = {{1, 1, 0}, {1, 1, 5}};
    LineClass line(pts, 2);
    // Both ends share x and y, so the line has no length in the view plane. The output starts at
    // 7s to show that the failing call overwrites it.
    Pt3D out(7, 7, 7);
    EXPECT_EQ(NearestPointOnEntity(&line, Pt3D(1, 1, 0), &out), 0);
    ExpectNear(out, 0, 0, 0, 0);
}

TEST_F(NearestPoints, ViewPlaneFractionGivesModelPoint) {
    // A view that turns the model about Y: model z becomes depth, so the line (0,0,0)-(10,0,10)
    // is measured in the view plane and answered as a model point.
    ViewClass view;
    view.viewMatrix.Translate(5, 0, 0);
    gCurrentView = &view;
    const Pt3D pts[2] = {{0, 0, 0}, {10, 0, 10}};
    LineClass line(pts, 2);
    Pt3D out;
    ASSERT_EQ(NearestPointOnEntity(&line, Pt3D(2.5, 3, 0), &out), 1);
    // The fraction comes from the view plane alone: 2.5 of 10 in x is 0.25, and applied to the
    // model ends it gives z = 2.5. The nearest point in space would be at fraction 0.125, or
    // (1.25, 0, 1.25). The view's shift of 5 does not show in the answer.
    ExpectNear(out, 2.5, 0, 2.5);
}

TEST_F(NearestPoints, CircleResultLiesOnTheCircle) {
    CircleClass circle(Pt3D(1, 1, 0), 2.0, Pt3D(0, 0, 1));
    Pt3D out;
    ASSERT_EQ(NearestPointOnEntity(&circle, Pt3D(3.05, 1.2, 0), &out), 1);
    // The foot on a chord of the display polygon lies inside the circle, so the tight radius check
    // shows that the result is moved out onto the true circle. The angle below is allowed 0.01
    // because the chord's foot need not lie in exactly the query's direction.
    EXPECT_NEAR(std::hypot(out.x - 1, out.y - 1), 2.0, 1e-12);
    EXPECT_NEAR(std::atan2(out.y - 1, out.x - 1), std::atan2(0.2, 2.05), 0.01);
    // Far outside beyond a vertex of the display polygon, every foot misses its chord.
    EXPECT_EQ(NearestPointOnEntity(&circle, Pt3D(4, 1, 0), &out), 0);
}

TEST_F(NearestPoints, PolylineOfDisplayPointsAndVertexTie) {
    EntData spline;
    spline.SetType(12);
    const Pt3D pts[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    spline.AssignDPts(pts, 1, 3);
    Pt3D out;
    // Exactly at the corner: both segments find it, the first wins.
    ASSERT_EQ(NearestPointOnEntity(&spline, Pt3D(10, 0, 0), &out), 1);
    ExpectNear(out, 10, 0, 0, 1e-6);
    // The best distance is an input as well: the query is 1 from the first segment and 5 from the
    // second, neither beats 0.5, so the call reports no find.
    double best = 0.5;  // a best distance from an earlier polyline
    const Pt3D q(5, 1, 0);
    EXPECT_EQ(NearestPointOnPolyline(&best, &q, spline.DPts, 3, &out), 0);
}

TEST_F(NearestPoints, WireframeListsAndDamagedCounts) {
    EntData solid;
    solid.SetType(QEN_SOLID);
    Pt3D out;
    EXPECT_EQ(NearestPointOnEntity(&solid, Pt3D(1, 1, 0), &out), 0);
    // Two polylines: (0,0)-(4,0) and (0,5)-(4,5).
    const Pt3D list[7] = {{2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {0, 5, 0}, {4, 5, 0}};
    // Counts are stored in the x of points in the same array: entry 0 holds the number of
    // polylines, and entries 1 and 4 hold the number of points that follow each of them.
    solid.AssignDPts(list, 0, 7);
    ASSERT_EQ(NearestPointOnEntity(&solid, Pt3D(1, 4, 0), &out), 1);
    ExpectNear(out, 1, 5, 0, 1e-6);
    // All feet outside: nothing, out at the origin.
    EXPECT_EQ(NearestPointOnEntity(&solid, Pt3D(9, 4, 0), &out), 0);
    ExpectNear(out, 0, 0, 0, 0);
    // A count that runs past the array is not followed.
    solid.DPts[4].x = 1e9f;
    // Now both the polyline total and the second polyline's point count exceed the seven entries.
    // The first polyline is still whole, so it answers with (1, 0, 0).
    solid.DPts[0].x = 1e9f;
    EXPECT_EQ(NearestPointOnEntity(&solid, Pt3D(1, 0.5, 0), &out), 1);
    ExpectNear(out, 1, 0, 0, 1e-6);
}

TEST_F(NearestPoints, CircleTangentToThreeLines) {
    const Pt3D a[2] = {{-10, 0, 0}, {10, 0, 0}};
    const Pt3D b[2] = {{0, -10, 0}, {0, 10, 0}};
    const Pt3D c[2] = {{-6, 10, 0}, {10, -6, 0}};
    LineClass la(a, 2), lb(b, 2), lc(c, 2);
    EntData* curves[3] = {&la, &lb, &lc};
    Pt3D start[3] = {{1, 0, 0}, {0, 1, 0}, {2, 2, 0}};
    Pt3D centre, touch[3];
    ASSERT_EQ(CircleTangentToThreeCurves(curves, start, &centre, touch), 1);
    // The third line is x + y = 4, so the three lines enclose a right triangle with legs of 4 and
    // hypotenuse 4√2. Its inscribed radius is (4 + 4 - 4√2) / 2, about 1.17, and the circle
    // touches both axes, so its centre is (r, r).
    const double r = 4.0 - 2.0 * std::sqrt(2.0);
    ExpectNear(centre, r, r, 0, 1e-5);
    ExpectNear(touch[0], r, 0, 0, 1e-5);
    ExpectNear(touch[1], 0, r, 0, 1e-5);

    // No circle passes through three collinear starting points, so the search is refused even
    // though the curves themselves have a solution.
    Pt3D collinear[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    EXPECT_EQ(CircleTangentToThreeCurves(curves, collinear, &centre, touch), 0);
    EntData* missing[3] = {&la, nullptr, &lc};
    EXPECT_EQ(CircleTangentToThreeCurves(missing, start, &centre, touch), 0);
}

TEST_F(NearestPoints, TangentPointOnFullCircleTakesOppositeWhenNearer) {
    CircleClass circle(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
    // The direction towards the centre meets the circle at (1, 0, 0), about 2 from the previous
    // point. The opposite point (-1, 0, 0) is only 0.1 away, so it is taken.
    const Pt3D centre(3, 0, 0), previous(-1, 0.1, 0);
    const Pt3D r = TangentPointOnCurve(&circle, &previous, &centre);
    ExpectNear(r, -1, 0, 0, 1e-12);
}

TEST_F(NearestPoints, EntityAndCurveListNormals) {
    CircleClass tilted(Pt3D(0, 0, 0), 1.0, Pt3D(0, 2, 0));
    Pt3D n;
    ASSERT_EQ(GetEntityNormal(&tilted, &n), 1);
    ExpectNear(n, 0, 1, 0);
    EXPECT_EQ(GetEntityNormal(nullptr, &n), 0);

    // Four lines round a square, in either direction: the flat normal snaps to +Z.
    const Pt3D sq[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    // This ring runs clockwise, so its own winding would give -Z.
    const Pt3D rev[5] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    for (const Pt3D* ring : {sq, rev}) {
        std::vector<LineClass*> lines;
        qenList list;
        for (int i = 0; i < 4; ++i) {
            // The list only refers to its entities: these are deleted by the test, and the list
            // further down holds lines on the stack.
            lines.push_back(new LineClass(&ring[i], 2));
            list.Append(lines.back());
        }
        ASSERT_EQ(CurveList_GetPlaneNormal(&list, &n), 1);
        ExpectNear(n, 0, 0, 1);
        for (LineClass* l : lines)
            delete l;
    }
    // Collinear lines span no plane, so there is no normal to give.
    const Pt3D straight[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    LineClass l1(&straight[0], 2), l2(&straight[1], 2);
    qenList list;
    list.Append(&l1);
    list.Append(&l2);
    EXPECT_EQ(CurveList_GetPlaneNormal(&list, &n), 0);
}

TEST_F(NearestPoints, PolygonAndTextNormalsComeFirstInCurveLists) {
    const Pt3D sq[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    PolyClass poly(sq, 4, Pt3D(0, 2, 0), Pt3D(0, 0, 1), true);  // normal -(2, 0, 0)
    TextClass text(Pt3D(0, 0, 0));
    text.normal = Pt3D(0, 1, 0);
    const Pt3D seg[2] = {{0, 0, 0}, {1, 0, 0}};
    LineClass line(seg, 2);
    Pt3D n;
    qenList a;
    // The line comes first but is passed over. Between the text and the polygon, list order
    // decides: the text wins here, the polygon in the second list.
    a.Append(&line);
    a.Append(&text);
    a.Append(&poly);
    ASSERT_EQ(CurveList_GetPlaneNormal(&a, &n), 1);
    ExpectNear(n, 0, 1, 0);
    qenList b;
    b.Append(&poly);
    b.Append(&text);
    ASSERT_EQ(CurveList_GetPlaneNormal(&b, &n), 1);
    ExpectNear(n, -2, 0, 0);  // not normalised here
    ASSERT_EQ(GetEntityNormal(&poly, &n), 1);
    // Asked for singly, the polygon's normal comes back at unit length, unlike the list result
    // above.
    ExpectNear(n, -1, 0, 0);
    ASSERT_EQ(GetEntityNormal(&text, &n), 1);
    ExpectNear(n, 0, 1, 0);
    EntData other;
    // A type with no normal of its own falls back to +Z and still reports success.
    other.SetType(QEN_GROUP + 1);
    ASSERT_EQ(GetEntityNormal(&other, &n), 1);
    ExpectNear(n, 0, 0, 1);
}

TEST_F(NearestPoints, ExtentsCentre) {
    EntData e;
    Pt3D c;
    EXPECT_EQ(GetEntityExtentsCenter(&e, &c), 0);
    ExtentsCache cache;
    cache.modelMin = Pt3D(0, 0, 0);
    cache.modelMax = Pt3D(2, 4, 6);
    e.Extents = &cache;
    ASSERT_EQ(GetEntityExtentsCenter(&e, &c), 1);
    ExpectNear(c, 1, 2, 3, 0);
    // The cache is declared after the entity and so destroyed before it; detaching it keeps the
    // entity from being destroyed with a dangling pointer.
    e.Extents = nullptr;
}

}  // namespace
