// Tests of points between stored inches and a document unit.
#include "math/point_units.h"

#include "math/pt3d.h"

#include <gtest/gtest.h>

TEST(PointUnits, CoordinatesConvertAndMayConvertInPlace) {
    Pt3D in(1, 2, 3);
    Pt3D out(9, 9, 9);
    EXPECT_EQ(InchesToUnitsPt3D(&out, &in, 4), &out);
    EXPECT_EQ(out.x, 25.4);
    EXPECT_EQ(out.y, 50.8);
    EXPECT_DOUBLE_EQ(out.z, 76.2);
    UnitsToInchesPt3D(&out, &out, 4);  // in place
    EXPECT_DOUBLE_EQ(out.y, 2.0);
}
