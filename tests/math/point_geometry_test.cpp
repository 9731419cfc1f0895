// Tests of the point-array, distance, projection, intersection and angle routines.
#include "math/point_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/matrix3d.h"

namespace {

// Compares exactly, for results that doubles hold without rounding or that must be a copy of an
// input.
void ExpectPt(const Pt3D& p, double x, double y, double z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

// For results that pass through trigonometric functions and so carry rounding.
void ExpectNear(const Pt3D& p, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

class PointGeometry : public ::testing::Test {};

TEST_F(PointGeometry, DistancesAndArithmetic) {
    const Pt3D o(0, 0, 0), near(1e-8, 0, 0), p(3, 4, 12);
    // A distance of 1e-8 is reported as exactly 0, while the squared form below keeps its 1e-16.
    // The two therefore disagree on whether such points coincide.
    EXPECT_EQ(Pt3DDistance(&o, &near), 0.0);
    double sq = 0;
    Pt3DDistanceSquared(&o, &near, &sq);
    EXPECT_DOUBLE_EQ(sq, 1e-16);
    double d = 0;
    // The distance is both returned and stored: sqrt(9 + 16 + 144) = 13.
    EXPECT_EQ(Pt3DGetDistance(&o, &p, &d), 13.0);
    EXPECT_EQ(d, 13.0);
    Pt3DLengthSquared(&p, &sq);
    EXPECT_EQ(sq, 169.0);
    const DPt3D fp(1, 2, 2);
    float fsq = 0;
    DPt3DLengthSquared(&fp, &fsq);
    EXPECT_EQ(fsq, 9.0f);

    // b is off by 9e-7 in two coordinates, about 1.27e-6 in distance, and still counts as equal; c
    // is off by 2e-6 in one coordinate and does not.
    const Pt3D a(1, 1, 1), b(1 + 9e-7, 1 - 9e-7, 1), c(1, 1, 1 + 2e-6);
    EXPECT_EQ(Pt3DIsEqual(&a, &b), 1);
    EXPECT_EQ(Pt3DIsEqual(&a, &c), 0);
    // The reference forms answer as the pointer forms.
    EXPECT_EQ(Pt3DIsEqual(a, b), 1);
    EXPECT_EQ(Pt3DIsEqual(a, c), 0);
    EXPECT_EQ(Pt3DDistance(o, near), 0.0);
    EXPECT_EQ(Pt3DDistance(o, p), 13.0);
    // The parameter is not clamped to 0..1: at 2 the result is a + 2 * (p - a), so x = 1 + 2 * 2 =
    // 5.
    ExpectPt(PositionLerp(2, a, p), 5, 7, 23);

    Pt3D out;
    Pt3DLerp(0.25, &o, &p, &out);
    ExpectPt(out, 0.75, 1, 3);
    ExpectPt(PositionLerp(2, &a, &p), 5, 7, 23);
    Pt3DLinearCombination(2, &a, -1, &p, &out);
    ExpectPt(out, -1, -2, -10);
    // The factor belongs to the first point: 2 * a + p gives x = 2 + 3 = 5, where a + 2 * p would
    // give 7.
    Pt3DAddScaled(2, &a, &p, &out);
    ExpectPt(out, 5, 6, 14);
    Pt3DScaled(-1, &p, &out);
    ExpectPt(out, -3, -4, -12);
    ExpectPt(Pt3DCrossProduct(1, 0, 0, 0, 1, 0), 0, 0, 1);
}

TEST_F(PointGeometry, NearestPoint) {
    const Pt3D p(0, 0, 0);
    Pt3D pts[4] = {Pt3D(5, 0, 0), Pt3D(0, 2, 0), Pt3D(-2, 0, 0), Pt3D(0, 0, 3)};
    Pt3D out;
    FindNearestPoint(&p, pts, 4, &out);
    ExpectPt(out, 0, 2, 0);  // the first of two at the same distance
    // The second point is nearer, but at exactly 1e12 it does not beat the search limit, so the
    // first is returned as the default.
    const Pt3D far[2] = {Pt3D(2e12, 0, 0), Pt3D(1e12, 0, 0)};
    FindNearestPoint(&p, far, 2, &out);
    ExpectPt(out, 2e12, 0, 0);  // none nearer than 1e12: the first
    FindNearestPoint(&p, pts, 4, &pts[0]);  // the output may be in the array
    ExpectPt(pts[0], 0, 2, 0);
    out.Set(9, 9, 9);
    // With no points to search the output keeps its previous value, so a caller must set it
    // beforehand or check the count.
    FindNearestPoint(&p, pts, 0, &out);
    ExpectPt(out, 9, 9, 9);
}

TEST_F(PointGeometry, FootOnLine) {
    const Pt3D a(1, 1, 1), b(3, 1, 1);
    Pt3D out;
    // The plain projection would give 5e-7 / 2 = 2.5e-7. Within the tolerance of an end, the
    // parameter and the foot snap to that end exactly.
    const Pt3D nearA(1 + 5e-7, 1, 1);
    EXPECT_EQ(ProjectPointOnLine(&nearA, &a, &b, &out), 0.0);
    ExpectPt(out, 1, 1, 1);
    const Pt3D nearB(3, 1 + 5e-7, 1);
    EXPECT_EQ(ProjectPointOnLine(&nearB, &a, &b, &out), 1.0);
    ExpectPt(out, 3, 1, 1);
    // The line is not cut off at b: the parameter is (5 - 1) / 2 = 2, and the offset of 6 in y is
    // dropped.
    const Pt3D beyond(5, 7, 1);
    EXPECT_EQ(ProjectPointOnLine(&beyond, &a, &b, &out), 2.0);
    ExpectPt(out, 5, 1, 1);
    // Equal line points give no direction, so the foot is a with parameter 0, wherever the point
    // lies.
    const Pt3D elsewhere(2, 5, 5);
    EXPECT_EQ(ProjectPointOnLine(&elsewhere, &a, &a, &out), 0.0);
    ExpectPt(out, 1, 1, 1);

    // The float form snaps more coarsely: fnear, 5e-5 from fa, gives 0 and not 1.25e-5.
    const DPt3D fa(0, 0, 0), fb(4, 0, 0), fp(1, 3, 0), fnear(0.00005f, 0, 0);
    DPt3D fout;
    EXPECT_EQ(DPt3DProjectPointOnLine(&fp, &fa, &fb, &fout), 0.25f);
    EXPECT_EQ(fout.x, 1.0f);
    EXPECT_EQ(DPt3DProjectPointOnLine(&fnear, &fa, &fb, &fout), 0.0f);
    EXPECT_EQ(DPt3DProjectPointOnLine(&fp, &fa, &fa, &fout), 0.0f);

    const Pt3D v(3, 4, 0), w(2, 0, 0), zero(0, 0, 0);
    // The result is a multiple of the axis vector, not a length: (3 * 2) / (2 * 2) = 1.5, and 1.5
    // * w is (3,0,0). A zero axis gives 0 and a zero vector instead of a division by zero.
    EXPECT_EQ(ProjectVectorOnAxis(&v, &w, &out), 1.5);
    ExpectPt(out, 3, 0, 0);
    EXPECT_EQ(ProjectVectorOnAxis(&v, &zero, &out), 0.0);
    ExpectPt(out, 0, 0, 0);
}

// The middle argument is the one tested against the line through the other two. When it equals
// either end the answer is 1, but when the ends coincide and it lies elsewhere the answer is 0,
// although two distinct points do share a line.
TEST_F(PointGeometry, Collinearity) {
    const Pt3D a(0, 0, 0), c(2, 2, 0), mid(1, 1, 0), off(1, 1.001, 0), far(9, -3, 4);
    EXPECT_EQ(ArePointsCollinear(&a, &mid, &c), 1);
    EXPECT_EQ(ArePointsCollinear(&a, &off, &c), 0);
    EXPECT_EQ(ArePointsCollinear(&a, &a, &far), 1);   // b equal to a
    EXPECT_EQ(ArePointsCollinear(&far, &c, &c), 1);   // b equal to c
    EXPECT_EQ(ArePointsCollinear(&a, &mid, &a), 0);   // a = c, b elsewhere
    const DPt3D fa(0, 0, 0), fc(2, 2, 0), fm(1, 1, 0), fo(1, 1.001f, 0);
    EXPECT_EQ(DPt3DArePointsCollinear(&fa, &fm, &fc), 1);
    EXPECT_EQ(DPt3DArePointsCollinear(&fa, &fo, &fc), 0);
    EXPECT_EQ(DPt3DArePointsCollinear(&fa, &fa, &fo), 1);
}

TEST_F(PointGeometry, Normals) {
    const Pt3D p0(0, 0, 0), p1(2, 0, 0), p2(0, 3, 0), p3(-1, 0, 0);
    Pt3D n;
    // (p1 - p0) x (p2 - p0) is (0,0,6), scaled to unit length. The output pointer is returned, so
    // only a zero vector tells the caller that the points were collinear.
    EXPECT_EQ(NormalOfThreePoints(&n, &p0, &p1, &p2), &n);
    ExpectPt(n, 0, 0, 1);
    NormalOfThreePoints(&n, &p0, &p1, &p3);
    ExpectPt(n, 0, 0, 0);  // collinear
    // p1 = p2: the corners (p2, p3, p0).
    const Pt3D q0(0, 0, 0), q1(1, 0, 0), q3(1, 1, 0);
    // A repeated corner would make the first three points collinear, so another three are chosen:
    // (1,0,0), (1,1,0), (0,0,0) have edges (0,1,0) and (-1,0,0) from the first, whose product is
    // +z.
    NormalOfQuad(&n, &q0, &q1, &q1, &q3);
    ExpectPt(n, 0, 0, 1);
    // p0 = p1: the corners (p1, p2, p3).
    const Pt3D r2(1, 0, 0), r3(0, 0, 1);
    // Here the edges from the origin are (1,0,0) and (0,0,1), whose product is -y.
    NormalOfQuad(&n, &q0, &q0, &r2, &r3);
    ExpectPt(n, 0, -1, 0);
    // The ordinary case uses (p0, p1, p2).
    NormalOfQuad(&n, &p0, &p1, &p2, &r3);
    // r3 lies off the plane of the other three and does not tilt the normal.
    ExpectPt(n, 0, 0, 1);
    const DPt3D f0(0, 0, 0), f1(0, 0, 2), f2(0, 5, 0);
    DPt3D fn;
    DPt3DTriangleNormal(&fn, &f0, &f1, &f2);
    EXPECT_EQ(fn.x, -1.0f);
    EXPECT_EQ(fn.y, 0.0f);
}

TEST_F(PointGeometry, DominantAxisAndTurns) {
    struct Case {
        double x, y, z;
        int16_t axis;
    };
    // Magnitudes are compared, so -3 beats 2, and a tie goes to the later axis: (5,5,1) gives 2,
    // while (2,0,2) and even the zero vector give 3.
    const Case cases[] = {{1, -1, 0.5, 2}, {0, 0, 0, 3}, {-3, 1, 2, 1}, {1, 1, 1, 3},
                          {2, 0, 2, 3},    {0, 2, -1, 2}, {5, 5, 1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(DominantAxis(c.x, c.y, c.z), c.axis) << c.x << "," << c.y << "," << c.z;

    const Pt3D a(1, 0, 0), b(0, 0, 0), c(0, 1, 0);
    // The sign is that of (a - b) x (c - b) along the chosen axis, here +1 along z, and swapping
    // the ends reverses it. Axis 0 lets the function choose. A result of 0 can mean no turn or, as
    // with 7, an invalid axis.
    EXPECT_EQ(TurnSign3D(&a, &b, &c, 3), 1);
    EXPECT_EQ(TurnSign3D(&c, &b, &a, 3), -1);
    EXPECT_EQ(TurnSign3D(&a, &b, &c, 0), 1);
    EXPECT_EQ(TurnSign3D(&a, &b, &a, 0), 0);
    EXPECT_EQ(TurnSign3D(&a, &b, &c, 7), 0);
    const Pt3D ay(0, 1, 0), az(0, 0, 1);
    EXPECT_EQ(TurnSign3D(&ay, &b, &az, 1), 1);
}

TEST_F(PointGeometry, PerpendicularVector) {
    struct Case {
        double a, b, c;
        Pt3D want;
    };
    // The result is perpendicular but not of unit length: for (2,3,4) it is (0, 1, -3/4), since 3
    // - 4 * 0.75 = 0. The entries with 1e-6 and 1e-7 sit around the limit below which a component
    // counts as zero, so each reaches a different choice of axis.
    const Case cases[] = {
        {0, 0, 0, Pt3D(1, 0, 0)},       {2, 3, 4, Pt3D(0, 1, -0.75)},
        {0, 3, 4, Pt3D(1, 0, 0)},       {2, 0, 4, Pt3D(0, 1, 0)},
        {2, 3, 0, Pt3D(0, 0, 1)},       {0, 0, 5, Pt3D(1, 0, 0)},
        {1e-6, 2, 4, Pt3D(1, 0, -2.5e-7)}, {1e-6, 2, 0, Pt3D(0, 0, 1)},
        {1e-6, 1e-6, 3, Pt3D(1, -1, 0)}, {1e-6, 0, 3, Pt3D(0, 1, 0)},
        {1e-7, 1e-7, 1e-7, Pt3D(1, 0, 0)},
    };
    for (const Case& c : cases) {
        const Pt3D p = PerpendicularVector(c.a, c.b, c.c);
        EXPECT_EQ(p.x, c.want.x) << c.a << "," << c.b << "," << c.c;
        EXPECT_EQ(p.y, c.want.y) << c.a << "," << c.b << "," << c.c;
        EXPECT_EQ(p.z, c.want.z) << c.a << "," << c.b << "," << c.c;
        // The bound must allow for components taken as zero: for (1e-7, 1e-7, 1e-7) the answer
        // (1,0,0) leaves a product of 1e-7.
        EXPECT_NEAR(p.x * c.a + p.y * c.b + p.z * c.c, 0.0, 1e-6);
    }
}

TEST_F(PointGeometry, Planes) {
    const Pt3D n(0, 0, 1), onPlane(0, 0, 5), p(1, 2, 8);
    // The distance is measured from the given plane point, not from the origin: 8 - 5 = 3.
    EXPECT_EQ(PointPlaneDistance(&p, &n, &onPlane), 3.0);
    Pt3D out;
    EXPECT_EQ(ProjectPointToPlane(&out, &p, &n, &onPlane), &out);
    ExpectPt(out, 1, 2, 5);
    // The offset of -4 must keep its sign for the point to move up to z = 5; its magnitude alone
    // would move it down to -3.
    const Pt3D below(1, 2, 1);
    ProjectPointToPlane(&out, &below, &n, &onPlane);
    ExpectPt(out, 1, 2, 5);

    // The reverse of NormalOfThreePoints: (q0 - q1) x (q2 - q1).
    const Pt3D q0(1, 0, 0), q1(0, 0, 0), q2(0, 1, 0), up(0, 0, 2);
    // The edges from q1 are (1,0,0) and (0,1,0), giving +z and a distance of 2. With the corner
    // order of NormalOfThreePoints the same points would give -2.
    EXPECT_EQ(PointPlaneDistance3P(&up, &q0, &q1, &q2), 2.0);
    const Pt3D q3(2, 0, 0);
    // Collinear points give no normal, so the distance is 0 although the point is 2 away from
    // their line. A zero here does not prove that the point is on a plane.
    EXPECT_EQ(PointPlaneDistance3P(&up, &q0, &q1, &q3), 0.0);  // collinear
}

TEST_F(PointGeometry, LinePlaneIntersection) {
    const Pt3D n(0, 0, 1), z5(3, 3, 5), z0(0, 0, 0);
    const Pt3D l(1, 2, 3), parallel(1, 1, 0), down(0, 0, -2);
    Pt3D out;
    // The output pointer comes back for a parallel line too, and the point stored then is not on
    // the plane: z stays 3 against 5. A caller that needs to know must test the direction itself.
    EXPECT_EQ(LinePlaneIntersection(&out, &l, &parallel, &n, &z5), &out);
    ExpectPt(out, 1, 2, 3);  // parallel: the line point
    LinePlaneIntersection(&out, &l, &parallel, &n, &z0);
    ExpectPt(out, 0, 1, 3);  // parallel to a plane through the origin: L - D
    // The line runs both ways and its direction need not be a unit vector: reaching z = 5 from 3
    // with a step of -2 takes the parameter -1, and reaching z = 0 takes 1.5.
    LinePlaneIntersection(&out, &l, &down, &n, &z5);
    ExpectPt(out, 1, 2, 5);
    LinePlaneIntersection(&out, &l, &down, &n, &z0);
    ExpectPt(out, 1, 2, 0);
}

TEST_F(PointGeometry, SegmentPlaneCrossing) {
    const Pt3D n(0, 0, 1), P(0, 0, 0);
    const Pt3D a(0, 0, -1), b(2, 0, 3), on(5, 5, 0), on2(1, 1, 0), above(0, 0, 1);
    Pt3D out(9, 9, 9);
    // The ends lie at -1 and 3 from the plane, so the crossing is at 1 / (1 + 3) = 0.25 along the
    // segment, which gives x = 0.5.
    EXPECT_EQ(SegmentPlaneCrossing(&a, &b, &P, &n, &out), 1);
    ExpectPt(out, 0.5, 0, 0);
    EXPECT_EQ(SegmentPlaneCrossing(&on, &above, &P, &n, &out), 1);
    ExpectPt(out, 5, 5, 0);  // that end
    EXPECT_EQ(SegmentPlaneCrossing(&above, &on, &P, &n, &out), 1);
    ExpectPt(out, 5, 5, 0);
    out.Set(9, 9, 9);
    // A segment lying in the plane has no single crossing and counts as a miss, as does one with
    // both ends on the same side. In both cases the output is left alone.
    EXPECT_EQ(SegmentPlaneCrossing(&on, &on2, &P, &n, &out), 0);
    EXPECT_EQ(SegmentPlaneCrossing(&above, &b, &P, &n, &out), 0);
    ExpectPt(out, 9, 9, 9);
}

TEST_F(PointGeometry, SegmentIntersectionToleranceBoundary) {
    struct Case {
        double x;          // the second segment crosses the x axis at x, so s = x
        bool unbounded;
        bool want;
    };
    // The ends are widened by a tolerance: 5e-7 outside still meets, while 2e-6 or 1e-5 outside
    // does not. The unbounded flag lifts the limit, so 1.00001 and 7 then succeed.
    const Case cases[] = {{1.0, false, true},    {1.0000005, false, true}, {1.00001, false, false},
                          {1.00001, true, true},  {-5e-7, false, true},     {-2e-6, false, false},
                          {0.5, false, true},     {7.0, true, true}};
    for (const Case& c : cases) {
        // The first segment has length 1 along x, so its parameter equals x. The second runs from
        // y = -1 to 1 and is met halfway, at 0.5.
        const Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(c.x, -1, 0), Pt3D(c.x, 1, 0)};
        Pt3D out(9, 9, 9);
        double params[2] = {-1, -1};
        EXPECT_EQ(Seg3DIntersectInPlane(pts, &out, params, 0, c.unbounded), c.want) << c.x;
        if (c.want) {
            // The parameter is reported as found, not clamped, so a hit within the tolerance can
            // give 1.0000005 or -5e-7.
            EXPECT_NEAR(params[0], c.x, 1e-15);
            EXPECT_NEAR(params[1], 0.5, 1e-15);
            EXPECT_NEAR(out.x, c.x, 1e-15);
        } else {
            ExpectPt(out, 0, 0, 0);  // P0 after a failure
            // On failure the parameters keep their old values, although the output point is
            // overwritten.
            EXPECT_EQ(params[0], -1.0);
        }
    }
    // Meeting at the common end: s = 1, t = 0.
    const Pt3D end[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    double params[2];
    Pt3D out;
    EXPECT_TRUE(Seg3DIntersectInPlane(end, &out, params, 0, false));
    EXPECT_EQ(params[0], 1.0);
    EXPECT_EQ(params[1], 0.0);
    // Parallel and collinear segments fail with out = P0.
    const Pt3D par[4] = {Pt3D(2, 2, 2), Pt3D(3, 2, 2), Pt3D(2, 3, 2), Pt3D(3, 3, 2)};
    // The unbounded flag does not help parallel lines. The parameters are optional and may be
    // null.
    EXPECT_FALSE(Seg3DIntersectInPlane(par, &out, nullptr, 0, true));
    ExpectPt(out, 2, 2, 2);
    const Pt3D line[4] = {Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(2, 2, 2), Pt3D(3, 3, 3)};
    EXPECT_FALSE(Seg3DIntersectInPlane(line, &out, nullptr, 0, true));
    // Explicit projection planes; a bad mode fails.
    const Pt3D yz[4] = {Pt3D(7, 0, 0), Pt3D(7, 2, 0), Pt3D(7, 1, -1), Pt3D(7, 1, 1)};
    // Mode 1 solves in y and z, where the segments cross at (1, 0); x = 7 is then recovered from
    // the segment itself.
    EXPECT_TRUE(Seg3DIntersectInPlane(yz, &out, nullptr, 1, false));
    ExpectPt(out, 7, 1, 0);
    // Seen along z the second segment shrinks to a point, so this projection has no solution
    // although the segments do cross in space.
    EXPECT_FALSE(Seg3DIntersectInPlane(yz, &out, nullptr, 3, false));  // seen along z: parallel
    EXPECT_FALSE(Seg3DIntersectInPlane(yz, &out, nullptr, 5, false));
    // The current view's plane is not one of them.
    EXPECT_FALSE(Seg3DIntersectInPlane(yz, &out, nullptr, 4, false));
}

TEST_F(PointGeometry, AnglesAroundAxes) {
    const Pt3D c(1, 1, 1), px(2, 1, 1), qy(1, 3, 1), up(0, 0, 1), downAxis(0, 0, -1);
    // The angle runs counter-clockwise about the axis from 0 to 360 degrees, so reversing the axis
    // turns 90 into 270. The distances from the centre, 1 and 2 here, do not matter.
    EXPECT_NEAR(AngleAroundAxis(&px, &c, &qy, &up), 90.0, 1e-12);
    EXPECT_NEAR(AngleAroundAxis(&px, &c, &qy, &downAxis), 270.0, 1e-12);
    EXPECT_EQ(AngleAroundAxis(&px, &c, &px, &up), 0.0);

    EXPECT_NEAR(AngleBetweenVectors(Pt3D(1, 0, 0), Pt3D(-2, 0, 0)), 180.0, 1e-12);
    EXPECT_NEAR(AngleBetweenVectors(Pt3D(1, 0, 0), Pt3D(1, 1, 0)), 45.0, 1e-12);
    // A zero vector has no direction; its dot product of 0 is read as a right angle, so 90 alone
    // does not prove that the vectors are perpendicular.
    EXPECT_NEAR(AngleBetweenVectors(Pt3D(0, 0, 0), Pt3D(1, 1, 0)), 90.0, 1e-12);

    // The component of smallest magnitude is dropped and the angle is taken between the other two.
    // Unlike AngleAroundAxis the result is signed, as the -45 below shows.
    EXPECT_NEAR(DominantPlaneAngle(Pt3D(1, 1, 0)), 45.0, 1e-12);   // x-y plane
    EXPECT_NEAR(DominantPlaneAngle(Pt3D(0.1, 1, 1)), 45.0, 1e-12); // y-z plane
    EXPECT_NEAR(DominantPlaneAngle(Pt3D(-2, 0, 0)), 180.0, 1e-12);  // x-z plane, z = 0
    EXPECT_NEAR(DominantPlaneAngle(Pt3D(1, 0.5, -1)), -45.0, 1e-12); // x-z plane
}

TEST_F(PointGeometry, DirectionsAndAngles) {
    struct Case {
        Pt3D v;
        double azimuth, elevation;
    };
    // The azimuth is counted from +x towards +y and kept within 0..360, so (1,-1,0) gives 315 and
    // not -45. A vertical direction has azimuth 0. The zero vector gets 270, the same as -y, so
    // callers that must tell them apart check the length first.
    const Case cases[] = {
        {Pt3D(0, 0, 1), 0, 90},      {Pt3D(0, 0, -3), 0, -90},   {Pt3D(-1, 0, 0), 180, 0},
        {Pt3D(0, -2, 0), 270, 0},    {Pt3D(0, 0, 0), 270, 0},    {Pt3D(0, 5, 0), 90, 0},
        {Pt3D(1, 0, 0), 0, 0},       {Pt3D(1, -1, 0), 315, 0},   {Pt3D(-1, -1, 0), 225, 0},
        {Pt3D(-1, 1, 0), 135, 0},    {Pt3D(1, 1, 0), 45, 0},
    };
    for (const Case& c : cases) {
        double az = -1, el = -1;
        DirectionToAngles(c.v, &az, &el);
        EXPECT_NEAR(az, c.azimuth, 1e-12) << c.v.x << "," << c.v.y << "," << c.v.z;
        EXPECT_NEAR(el, c.elevation, 1e-12) << c.v.x << "," << c.v.y << "," << c.v.z;
    }
    double az = 0, el = 0;
    DirectionToAngles(Pt3D(1, 0, 1), &az, &el);
    EXPECT_NEAR(el, 45.0, 1e-12);
    // A null pointer for one angle stops the call from writing the other one as well.
    double untouched = 7;
    DirectionToAngles(Pt3D(1, 0, 0), &untouched, nullptr);
    EXPECT_EQ(untouched, 7.0);

    // The cosine of 90 degrees in radians is not exactly 0 in doubles, so a tiny tolerance is
    // needed; angles of 0 give exact values.
    ExpectNear(AnglesToDirection(90, 0), 0, 1, 0, 1e-15);
    ExpectNear(AnglesToDirection(0, 90), 0, 0, 1, 1e-15);
    ExpectPt(AnglesToDirection(0, 0), 1, 0, 0);
    // The round trip uses the quadrant where x and y are both negative, where an arctangent of y /
    // x alone would give 45 and not 225.
    const Pt3D d = AnglesToDirection(225, -30);
    DirectionToAngles(d, &az, &el);
    EXPECT_NEAR(az, 225.0, 1e-9);
    EXPECT_NEAR(el, -30.0, 1e-9);
}

} // namespace
