// Tests of the work plane's axes.
#include "entities/cp_class.h"

#include <gtest/gtest.h>

namespace {

TEST(CPClass, WorldPlaneByDefault) {
    const CPClass plane;
    // Starting from (9, 9, 9) shows that the getter writes through the pointer, which it also
    // returns; a null pointer is accepted and handed back.
    Pt3D p(9, 9, 9);
    EXPECT_EQ(plane.GetXAxis(&p), &p);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 0.0);
    plane.GetNormal(&p);
    EXPECT_EQ(p.z, 1.0);
    plane.GetYAxis(&p);
    EXPECT_EQ(p.y, 1.0);
    plane.GetOrigin(&p);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(plane.GetXAxis(nullptr), nullptr);
}

TEST(CPClass, YAxisCompletesTheFrame) {
    // The Y axis is the third argument crossed with the second: (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
    const CPClass side(Pt3D(1, 2, 3), Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    Pt3D y;
    side.GetYAxis(&y);
    EXPECT_EQ(y.x, 0.0);
    EXPECT_EQ(y.y, 0.0);
    EXPECT_EQ(y.z, 1.0);
    Pt3D o;
    side.GetOrigin(&o);
    EXPECT_EQ(o.z, 3.0);
}

} // namespace
