// Tests of frames from normals, the world-to-frame transform, barycentric weights, plane
// equations and reversal.
#include "math/frames.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/matrix3d.h"

namespace {

// Exact comparison, except that 0.0 and -0.0 count as equal.
void ExpectPt(const Pt3D& p, double x, double y, double z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

// A tolerance of 0 is allowed and demands equal values.
void ExpectNear(const Pt3D& p, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST(Frames, AxisNormalsGiveFixedAxes) {
    struct Case {
        Pt3D n, x, y;
    };
    const Case cases[] = {
        {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(0, 0, -1), Pt3D(1, 0, 0), Pt3D(0, -1, 0)},
        {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
        {Pt3D(-1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, 1)},
        {Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)},
        {Pt3D(0, -1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1)},
        {Pt3D(0, 0, 7), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},  // any length
        {Pt3D(3e-7, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},  // snapped to +Z
        {Pt3D(0, 1, 4e-7), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)}, // snapped to +Y
    };
    for (const Case& c : cases) {
        // The second round asks for the same normal again and must get the same axes. Starting
        // from 9s shows that both outputs are written each time.
        for (int repeat = 0; repeat < 2; ++repeat) {
            Pt3D x(9, 9, 9), y(9, 9, 9);
            EXPECT_EQ(MakeFrameFromNormal(c.n, &x, &y), 1);
            ExpectNear(x, c.x.x, c.x.y, c.x.z, 0);
            // The x axis must be exact even for a snapped normal. The y axis may keep a trace of
            // the tilt, and 1e-6 leaves room for the 3e-7 and 4e-7 in the table.
            ExpectNear(y, c.y.x, c.y.y, c.y.z, 1e-6);
        }
    }
}

TEST(Frames, GeneralNormals) {
    Pt3D x, y;
    MakeFrameFromNormal(Pt3D(1, 1, 0), &x, &y);
    // Away from Z the x axis is Z cross n, normalised: (0, 0, 1) x (1, 1, 0) = (-1, 1, 0), which
    // has length sqrt(2).
    ExpectNear(x, -std::sqrt(0.5), std::sqrt(0.5), 0, 1e-15);
    ExpectNear(y, 0, 0, 1, 1e-15);

    // Near +Z the world X axis is taken as it is, not quite perpendicular to n.
    const Pt3D n(0.0005, 0, 0.9999999);
    MakeFrameFromNormal(n, &x, &y);
    ExpectPt(x, 1, 0, 0);
    // The dot product is 0.0005 here. Only y is made perpendicular to both, so code using such a
    // frame must not rely on x being square to n.
    EXPECT_NE(Dot(x, n), 0.0);
    EXPECT_NEAR(y.Length(), 1.0, 1e-15);
    EXPECT_NEAR(Dot(y, n), 0.0, 1e-15);
    EXPECT_NEAR(Dot(y, x), 0.0, 1e-15);

    // A right-handed unit frame for an arbitrary normal, the same on every call.
    Pt3D un(1, -2, 3);
    MakeFrameFromNormal(un, &x, &y);
    un.Normalize();
    Pt3D z = x;
    // x cross y must give the unit normal back; a left-handed frame would give its negative.
    z.CrossWith(y);
    ExpectNear(z, un.x, un.y, un.z, 1e-15);
    Pt3D x2, y2;
    MakeFrameFromNormal(Pt3D(1, -2, 3), &x2, &y2);
    ExpectPt(x2, x.x, x.y, x.z);
    ExpectPt(y2, y.x, y.y, y.z);

    // A normal without length has no frame. Both axes are overwritten with zeros, so the values of
    // the previous call do not remain.
    MakeFrameFromNormal(Pt3D(0, 0, 0), &x, &y);
    ExpectPt(x, 0, 0, 0);
    ExpectPt(y, 0, 0, 0);
}

TEST(Frames, WorldToFrameTransform) {
    // The last normal has length 0.5, so the transform has to normalise it by itself.
    for (const Pt3D& n : {Pt3D(0, 0, 1), Pt3D(0, 0, -1), Pt3D(1, 1, 0), Pt3D(1, -2, 3),
                          Pt3D(0, -1, 0), Pt3D(0, 0, -0.5)}) {
        Pt3D x, y;
        Matrix3D m;
        EXPECT_EQ(MakeWorldToFrameTransform(n, &x, &y, &m, 0), 0);
        Pt3D un = n;
        un.Normalize();
        ExpectNear(TransformPoint(&x, &m), 1, 0, 0);
        ExpectNear(TransformPoint(&y, &m), 0, 1, 0);
        ExpectNear(TransformPoint(&un, &m), 0, 0, 1);
        Matrix3D back;
        // The last argument asks for the way back, from frame to world. The axis outputs may be
        // null.
        MakeWorldToFrameTransform(n, nullptr, nullptr, &back, 1);
        const Pt3D e1(1, 0, 0), e3(0, 0, 1);
        ExpectNear(TransformPoint(&e1, &back), x.x, x.y, x.z);
        ExpectNear(TransformPoint(&e3, &back), un.x, un.y, un.z);
    }
    Pt3D x, y;
    // A null matrix is accepted as well, and the axes are still filled.
    EXPECT_EQ(MakeWorldToFrameTransform(Pt3D(1, 0, 0), &x, &y, nullptr, 0), 0);
    ExpectPt(x, 0, 1, 0);
}

TEST(Frames, BarycentricWeights) {
    const Pt3D t1(0, 0, 0), t2(4, 0, 0), t3(0, 4, 0), centroid(4.0 / 3, 4.0 / 3, 0);
    double w1 = 0, w2 = 0, w3 = 0;
    EXPECT_EQ(BarycentricWeights(&centroid, &t1, &t2, &t3, &w1, &w2, &w3), 1);
    EXPECT_NEAR(w1, 1.0 / 3, 1e-15);
    EXPECT_NEAR(w2, 1.0 / 3, 1e-15);
    EXPECT_NEAR(w3, 1.0 / 3, 1e-15);
    const Pt3D p(1, 2, 0);
    // With corners at 4 on the x and y axes, w2 = 1/4 and w3 = 2/4, and w1 is the rest, 0.25.
    BarycentricWeights(&p, &t1, &t2, &t3, &w1, &w2, &w3);
    EXPECT_NEAR(w1, 0.25, 1e-15);
    EXPECT_NEAR(w2, 0.25, 1e-15);
    EXPECT_NEAR(w3, 0.5, 1e-15);
    EXPECT_EQ(BarycentricWeights(&p, &t2, &t2, &t2, &w1, &w2, &w3), 0);  // no area at all
    const Pt3D same(2, 2, 2);
    // When the point and all the corners coincide the result is still 0, but the weights are set
    // to equal thirds, which a caller can use.
    EXPECT_EQ(BarycentricWeights(&same, &same, &same, &same, &w1, &w2, &w3), 0);
    EXPECT_EQ(w1, 1.0 / 3);
    EXPECT_EQ(w3, 1.0 / 3);
}

TEST(Frames, PlaneEquationAndReversal) {
    const Pt3D p(0, 0, 5), n(0, 0, 2);
    PlaneEquation eq;
    EXPECT_EQ(PlaneEquationFromPointNormal(&p, &n, &eq), 1);
    ExpectPt(eq.normal, 0, 0, 2);
    // d is minus the dot product of point and normal, -(5 * 2). The normal is kept at its given
    // length, so d is scaled with it.
    EXPECT_EQ(eq.d, -10.0);

    Pt3D pts[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0), Pt3D(4, 0, 0)};
    Pt3DArrayReverse(pts, 5);
    EXPECT_EQ(pts[0].x, 4.0);
    EXPECT_EQ(pts[2].x, 2.0);
    EXPECT_EQ(pts[4].x, 0.0);
    // The array is 4, 3, 2, 1, 0 by now. Reversing four of them gives 1, 2, 3, 4 and must not
    // touch the fifth.
    Pt3DArrayReverse(pts, 4);
    EXPECT_EQ(pts[0].x, 1.0);
    EXPECT_EQ(pts[3].x, 4.0);
    EXPECT_EQ(pts[4].x, 0.0);
    Pt3DArrayReverse(pts, 1);
    // One element, none, or a null array changes nothing.
    Pt3DArrayReverse(pts, 0);
    Pt3DArrayReverse(nullptr, 3);
    EXPECT_EQ(pts[0].x, 1.0);
}

} // namespace
