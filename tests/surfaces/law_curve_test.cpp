// Law curves and surfaces as entities: the kernel curve holding a law's edge survives its record
// round trip with its shape, the law surface is a kernel surface of kind 225, and a bad law makes
// no entity.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "curves/acurve_class.h"
#include "curves/circle_test_support.h"
#include "curves/curve_kernel.h"
#include "document/stream/document_stream.h"
#include "kernel/queries/kernel_pick.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surface_kernel.h"

namespace {

using circletest::ExpectNear;

// Adds nothing to its base, from which the tests take the Write and Read helpers for record
// streams; its own name groups the tests.
class LawCurveTest : public circletest::CircleTest {};

}  // namespace

TEST_F(LawCurveTest, LawCurveIsAKernelCurveAndKeepsItsShapeThroughItsRecord) {
    EntData* made = nullptr;
    ASSERT_EQ(GEI_LawCurve("vec(t,t^2,0)", 0, 1, &made), 1);
    // The entity is not in the document, so the test owns it. Taking it over at once frees it even
    // when a later ASSERT leaves the test.
    std::unique_ptr<EntData> owner(made);
    auto* curve = dynamic_cast<ACurveClass*>(made);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Header.typeCode, 16);
    EXPECT_EQ(curve->Header.subtype, 0);
    double length = 0;
    ASSERT_EQ(GEI_CurveArcLength(curve, 0.01, 0, 1, &length), 1);
    // The arc length of y = x squared from 0 to 1 is sqrt(5)/2 + asinh(2)/4, or 1.118034 +
    // 0.360909.
    EXPECT_NEAR(length, 1.4789428575, 1e-6);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        const std::string bytes = Write(type, [&](DocumentStream* s) {
            EXPECT_EQ(curve->WriteData(s, type, 9), ENT_RECORD_DONE);
        });
        ACurveClass back;
        Read(type, bytes, [&](DocumentStream* s) { EXPECT_EQ(back.ReadData(s, type), ENT_RECORD_DONE); });
        // The curve that was read must accept Changed() before it is evaluated.
        ASSERT_EQ(back.Changed(), 1);
        for (int i = 0; i <= 100; ++i) {
            Pt3D p;
            ASSERT_EQ(back.Evaluate(1, i / 100.0, &p, nullptr), 1);
            // On the parabola (the fraction is the law's parameter here).
            ExpectNear(p, Pt3D(p.x, p.x * p.x, 0), 1e-6);
            // The check above takes x from the point itself, so it proves the shape alone. This
            // one proves the speed: at i = 50 the point must be (0.5, 0.25, 0), not just somewhere
            // on the parabola.
            EXPECT_NEAR(p.x, i / 100.0, 1e-9);
        }
    }
}

TEST_F(LawCurveTest, LawSurfaceIsASplineSurfaceOfKind225) {
    EntData* made = nullptr;
    ASSERT_EQ(GEI_LawSurface("vec(u,v,u*v)", 0, 1, 0, 1, &made), 1);
    std::unique_ptr<EntData> owner(made);
    auto* surface = dynamic_cast<ASurfClass*>(made);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Header.subtype, ASURF_KIND_SPLINE_DATA);
    BodyData* body = GEI_GetEntity(surface);
    ASSERT_NE(body, nullptr);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            // Cell centres run from 0.025 to 0.975, which keeps the samples off the border. For i
            // = 0 and j = 19 the point is (0.025, 0.975, 0.024375).
            const double u = (i + 0.5) / 20, v = (j + 0.5) / 20;
            double d = 1;
            ASSERT_EQ(KernelPointDistance(body, Pt3D(u, v, u * v), nullptr, &d), 1);
            EXPECT_LT(d, 1e-5);
        }
}

// The laws cover an unclosed call, an unknown function, a pole at the start of the range, 100
// nested parentheses and a name of 10000 letters. The two long strings are named variables because
// the loop holds bare pointers into them.
TEST_F(LawCurveTest, BadLawsMakeNoEntity) {
    const std::string deep = "vec(" + std::string(100, '(') + "t" + std::string(100, ')') + ",0)";
    const std::string huge(10000, 't');
    for (const char* law : {"vec(t,", "foo(t)", "vec(1/t,0,0)", deep.c_str(), huge.c_str()}) {
        SCOPED_TRACE(std::string(law).substr(0, 30));
        // A non-null marker that is never dereferenced: it shows that a failing call itself sets
        // the result to null.
        EntData* made = reinterpret_cast<EntData*>(0x1);
        EXPECT_EQ(GEI_LawCurve(law, 0, 10, &made), 0);
        EXPECT_EQ(made, nullptr);
        made = reinterpret_cast<EntData*>(0x1);
        EXPECT_EQ(GEI_LawSurface(law, 0, 1, 0, 1, &made), 0);
        EXPECT_EQ(made, nullptr);
    }
    EntData* made = nullptr;
    EXPECT_EQ(GEI_LawCurve(nullptr, 0, 1, &made), 0);
    // The divisor u*v is zero along the edges u = 0 and v = 0, so this pole lies on the border of
    // the patch.
    EXPECT_EQ(GEI_LawSurface("vec(u,v,1/(u*v))", 0, 1, 0, 1, &made), 0);
    EXPECT_EQ(made, nullptr);
}
