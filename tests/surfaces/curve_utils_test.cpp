// Tests of the curve utilities the profile commands use: coplanarity of a list (with the
// curves that fail drawn highlighted), overlapping curves, and the nearest points of two
// curves or of a curve and a point.
#include "curves/curve_utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "common/recording_draw.h"
#include "curves/circle_test_support.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "surfaces/asurf_class.h"

namespace {

using circletest::CircleTest;

class CurveUtilsTest : public CircleTest {};

qenList ListOf(std::initializer_list<EntData*> items) {
    qenList list;
    for (EntData* e : items)
        list.Append(e);
    return list;
}

// The pen scales of the polylines drawn since the last clear.
std::vector<float> DrawnScales() {
    std::vector<float> scales;
    for (const DrawEvent& e : TestDraw_EventsOf(DrawEventKind::Polyline))
        if (e.hasPen)
            scales.push_back(e.pen.GetScale());
    return scales;
}

void ExpectAt(const Pt3D& p, const Pt3D& q, double tol = 1e-6) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

TEST_F(CurveUtilsTest, CoplanarCurvesAndTheOnesThatLeaveThePlane) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass b(Pt3D(2, 0, 0), Pt3D(2, 2, 0));
    CircleClass circle(Pt3D(5, 5, 0), 1.0, Pt3D(0, 0, 1));
    qenList flat = ListOf({&a, &circle, &b});
    EXPECT_EQ(AreCurvesCoplanar(&flat, 1), 1);

    // A polyline that rises out of the plane fails and is drawn highlighted.
    const Pt3D rising[3] = {{0, 2, 0}, {0, 3, 0}, {0, 4, 0.001}};
    LineClass off(rising, 3);
    qenList mixed = ListOf({&a, &off, &circle, &b});
    TestDraw_Clear();
    EXPECT_EQ(AreCurvesCoplanar(&mixed, 0), 0);
    EXPECT_TRUE(DrawnScales().empty());
    EXPECT_EQ(AreCurvesCoplanar(&mixed, 1), 0);
    EXPECT_EQ(DrawnScales(), std::vector<float>{2.0f});
    EXPECT_EQ(off.Header.lineStyle.GetScale(), 1.0f);  // put back
    // Within the tolerance it still counts.
    const Pt3D almost[3] = {{0, 2, 0}, {0, 3, 0}, {0, 4, 0.0004}};
    LineClass near(almost, 3);
    qenList close = ListOf({&a, &near, &b});
    EXPECT_EQ(AreCurvesCoplanar(&close, 0), 1);
}

TEST_F(CurveUtilsTest, OverlappingCurves) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass b(Pt3D(1, 0, 0), Pt3D(3, 0, 0));
    LineClass crossing(Pt3D(1, -1, 0), Pt3D(1, 1, 0));
    LineClass touching(Pt3D(2, 0, 0), Pt3D(2, 5, 0));
    LineClass shortInside(Pt3D(0.43, 0, 0), Pt3D(0.47, 0, 0));
    struct Case {
        const char* what;
        std::vector<EntData*> curves;
        int16_t overlap;
    };
    const Case cases[] = {
        {"collinear and overlapping", {&a, &b}, 1},
        {"crossing", {&a, &crossing}, 0},
        {"meeting at an end", {&a, &touching}, 0},
        {"a short piece inside a long one", {&a, &shortInside}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qenList list;
        for (EntData* e : c.curves)
            list.Append(e);
        EXPECT_EQ(HighlightOverlappingCurves(&list, 0), c.overlap);
    }
    qenList three = ListOf({&crossing, &a, &b});
    TestDraw_Clear();
    EXPECT_EQ(HighlightOverlappingCurves(&three, 1), 1);
    // Each of the two overlapping lines is drawn once as the other's partner.
    EXPECT_EQ(DrawnScales().size(), 2u);
}

TEST_F(CurveUtilsTest, NearestPointsOfTwoCurves) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(2, 2, 0));
    LineClass b(Pt3D(0, 2, 0), Pt3D(2, 0, 0));
    Pt3D pa, pb;
    double d = -1;
    CurveCurveMinDistance(&a, &b, &pa, &pb, &d);
    EXPECT_EQ(d, 0.0);
    ExpectAt(pa, Pt3D(1, 1, 0));
    ExpectAt(pb, Pt3D(1, 1, 0));

    CircleClass circle(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
    LineClass beside(Pt3D(3, -1, 0), Pt3D(3, 1, 0));
    CurveCurveMinDistance(&circle, &beside, &pa, &pb, &d);
    EXPECT_NEAR(d, 2.0, 1e-6);
    ExpectAt(pa, Pt3D(1, 0, 0));
    ExpectAt(pb, Pt3D(3, 0, 0));

    // A point entity on either side.
    const Pt3D at(1, 5, 0);
    std::unique_ptr<PointClass> owned(PointClass::PointClassAt(&at));
    PointClass* point = owned.get();
    LineClass floor(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    CurveCurveMinDistance(point, &floor, &pa, &pb, &d);
    EXPECT_NEAR(d, 5.0, 1e-12);
    ExpectAt(pa, Pt3D(1, 5, 0));
    ExpectAt(pb, Pt3D(1, 0, 0));
    CurveCurveMinDistance(&floor, point, &pa, &pb, &d);
    ExpectAt(pa, Pt3D(1, 0, 0));
    ExpectAt(pb, Pt3D(1, 5, 0));

    // Neither a curve nor a point: the origin and -11.
    ASurfClass surface;
    pa = pb = Pt3D(7, 7, 7);
    CurveCurveMinDistance(&surface, &floor, &pa, &pb, &d);
    EXPECT_EQ(d, -11.0);
    ExpectAt(pa, Pt3D(0, 0, 0));
    ExpectAt(pb, Pt3D(0, 0, 0));
}

}  // namespace
