// Tests of the attach point codes of dimensions: the code of a picked point on lines, arcs,
// circles, ellipses and point arrays, and the point a code names.
#include <gtest/gtest.h>

#include <memory>

#include "curves/circles/circle_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "dimensions/dim_attach.h"
#include "base/app_folders.h"
#include "document/entity_test_support.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "model/kernel_report.h"

namespace {

using zdtest::EntityTest;

// Checks the attach codes in both directions: DIM_PointCodeOnEntity turns a picked point into a
// code, and GetAttachPointByCode turns a code back into a point. Each test builds its curves in
// place, calls Changed on those set up by angles, and walks a table of inputs and expected
// answers. The fixture starts the kernel before the curves are made and keeps its error reporting
// off for the length of a test.
class DimAttachTest : public EntityTest {
protected:
    // Curves are evaluated on their kernel edges, as in the program.
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        FILE_SetUserRoot(dir_.path().string() + "/");
        // If this fails, the test body is skipped but TearDown still runs, so the user root and
        // error reporting are put back either way.
        ASSERT_EQ(GEI_StartKernel(), 1);
        GEI_ResetIdCounter();
        GEI_SetErrorReporting(0);
    }
    void TearDown() override {
        GEI_SetErrorReporting(1);
        FILE_SetUserRoot("");
        EntityTest::TearDown();
    }
    static void ExpectNear(const Pt3D& a, const Pt3D& b, double tol = 1e-9) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
    static std::unique_ptr<EllipseClass> Ellipse(double start, double end) {
        auto e = std::make_unique<EllipseClass>();
        e->SetSubType(5);
        const Pt3D centre(0, 0, 0);
        // The centre is the only stored point. With radii 2 and 1, angle 0 lies at (2, 0, 0) and
        // angle 180 at (-2, 0, 0), which the half ellipse rows rely on.
        e->AssignPts(&centre, 1);
        e->Geometry.MajorRadius = 2;
        e->Geometry.MinorRadius = 1;
        e->Geometry.StartAngle = start;
        e->Geometry.EndAngle = end;
        e->Changed();
        return e;
    }
};

// The order of the rules shows where two could match: the arc's centre is also its point 0, yet
// the centre code wins. Tolerances differ too: 0.0003 from the line's start no longer gives the
// start code but still gives index 0, while 0.0002 from the middle gives none.
TEST_F(DimAttachTest, APickedPointGetsTheCodeOfTheFirstRuleThatHolds) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    // A quarter arc about (5, 5) from angle 0 to 90: points [centre, start, end].
    CircleClass arc(Pt3D(5, 5, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    arc.Changed();
    CircleClass circle(Pt3D(-3, 0, 0), 1.0);
    auto full = Ellipse(0, 360);
    auto half = Ellipse(0, 180);
    struct Case {
        const char* what;
        EntData* entity;
        Pt3D pick;
        int32_t code;
    } cases[] = {
        {"line start", &line, Pt3D(0, 0, 0), kAttachStart},
        {"line end", &line, Pt3D(2, 0, 0), kAttachEnd},
        {"line middle", &line, Pt3D(1, 0, 0), kAttachMiddle},
        {"near the middle", &line, Pt3D(1.0002, 0, 0), kAttachNone},
        {"near the start", &line, Pt3D(0.0003, 0, 0), 0},
        {"off the line", &line, Pt3D(1, 1, 0), kAttachNone},
        {"arc centre, also point 0", &arc, Pt3D(5, 5, 0), kAttachCentre},
        {"arc start", &arc, Pt3D(6, 5, 0), kAttachStart},
        {"arc end", &arc, Pt3D(5, 6, 0), kAttachEnd},
        {"circle centre", &circle, Pt3D(-3, 0.0009, 0), kAttachCentre},
        {"full ellipse at angle 0", full.get(), Pt3D(2, 0, 0), kAttachNone},
        {"full ellipse centre", full.get(), Pt3D(0, 0, 0), kAttachCentre},
        {"half ellipse start", half.get(), Pt3D(2, 0, 0), kAttachStart},
        {"half ellipse end", half.get(), Pt3D(-2, 0, 0), kAttachEnd},
        {"no entity", nullptr, Pt3D(0, 0, 0), kAttachNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DIM_PointCodeOnEntity(c.entity, c.pick), c.code) << c.what;
}

TEST_F(DimAttachTest, ACodeNamesTheCurrentPointOfTheEntity) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    CircleClass arc(Pt3D(5, 5, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    arc.Changed();
    auto half = Ellipse(0, 180);
    zdtest::PlainEntity text(QEN_TEXT, 1);
    const Pt3D at(7, 7, 7);
    text.AssignPts(&at, 1);
    // Sine and cosine of 45 degrees, about 0.7071: the middle of the quarter arc about (5, 5) is
    // (5.7071, 5.7071).
    const double s = std::sqrt(0.5);
    struct Case {
        const char* what;
        EntData* entity;
        int32_t code;
        Pt3D point;
    } cases[] = {
        {"line point 1", &line, 1, Pt3D(2, 0, 0)},
        {"line start", &line, kAttachStart, Pt3D(0, 0, 0)},
        {"line none", &line, kAttachNone, Pt3D(0, 0, 0)},
        {"line middle", &line, kAttachMiddle, Pt3D(1, 0, 0)},
        {"line end", &line, kAttachEnd, Pt3D(2, 0, 0)},
        {"line centre", &line, kAttachCentre, Pt3D(0, 0, 0)},
        {"line point 5", &line, 5, Pt3D(0, 0, 0)},
        {"arc middle", &arc, kAttachMiddle, Pt3D(5 + s, 5 + s, 0)},
        {"arc centre", &arc, kAttachCentre, Pt3D(5, 5, 0)},
        {"arc end", &arc, kAttachEnd, Pt3D(5, 6, 0)},
        {"half ellipse centre", half.get(), kAttachCentre, Pt3D(0, 0, 0)},
        {"half ellipse end", half.get(), kAttachEnd, Pt3D(-2, 0, 0)},
        {"text point 0", &text, 0, at},
        {"text start", &text, kAttachStart, Pt3D(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // A value that no row expects, so a call that leaves the output untouched fails. A code
        // the entity has no point for must write the origin; the text at (7, 7, 7) tells that
        // origin apart from its own point 0.
        Pt3D out(9, 9, 9);
        EXPECT_EQ(GetAttachPointByCode(&out, c.entity, c.code), &out) << c.what;
        // Failures inside ExpectNear are reported at the helper's lines, so the trace names the
        // row.
        SCOPED_TRACE(c.what);
        ExpectNear(out, c.point, 1e-6);
    }
    Pt3D out(9, 9, 9);
    // Without an entity the output is still written, as the origin; without an output the call
    // returns null.
    GetAttachPointByCode(&out, nullptr, 0);
    ExpectNear(out, Pt3D(0, 0, 0));
    EXPECT_EQ(GetAttachPointByCode(nullptr, &line, 0), nullptr);
}

} // namespace
