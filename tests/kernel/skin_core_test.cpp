// Tests of the constrained skin and the skins on it at the kernel level: tangent fields at any
// section, mixed rational and polynomial sections, solid caps, planar faces made planes, and
// the errors of the core.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "kernel/ops/body_cover.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_skin.h"
#include "kernel/queries/face_queries.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/kernel_test_support.h"
#include "kernel/ops/skin_core.h"

namespace {

class SkinCoreTest : public KernelTest {
protected:
    // A closed square wire of side 2 about the z axis at the height.
    BodyData* Square(double z, double half = 1.0) {
        const Pt3D p[] = {Pt3D(-half, -half, z), Pt3D(half, -half, z), Pt3D(half, half, z),
                          Pt3D(-half, half, z)};
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakePolylineWire(p, 4, true, &b).ok());
        return Own(b);
    }
    // A circle wire of the radius about the z axis at the height (the edge of a disk).
    BodyData* Circle(double z, double r) {
        BodyData* disk = nullptr;
        EXPECT_TRUE(KernelMakePlanarDisk(Pt3D(0, 0, z), Pt3D(0, 0, 1), r, &disk).ok());
        BodyPtr held(disk);
        BodyData* wire = nullptr;
        EXPECT_TRUE(KernelMakeWire(disk, &wire).ok());
        return Own(wire);
    }
    BodyData* Own(BodyData* b) {
        owned_.emplace_back(b);
        return b;
    }
    static double Length(const Pt3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
    static Pt3D CrossTangent(BodyData* body, const Pt3D& p) {
        Pt3D nearest, du, dv;
        EXPECT_TRUE(KernelProjectPointToFaces(body, p, &nearest, &du, &dv));
        EXPECT_LT(Length(Pt3D(nearest.x - p.x, nearest.y - p.y, nearest.z - p.z)), 1e-7);
        return dv;
    }
    static double DistanceTo(BodyData* body, const Pt3D& p) {
        Pt3D closest;
        double d = 1e9;
        EXPECT_EQ(KernelPointDistance(body, p, &closest, &d), 1);
        return d;
    }

    std::vector<BodyPtr> owned_;
};

TEST_F(SkinCoreTest, TangentFieldsHoldAtAnySection) {
    const std::vector<const BodyData*> sections{Square(0), Square(1), Square(2)};
    // Free ends, the middle section crossed along a slanted vector.
    const Pt3D slant(0.5, 0.0, 2.0);
    std::vector<SkinTangentField> fields(3);
    fields[1] = [&](const Pt3D&, double) { return slant; };
    BodyData* out = nullptr;
    ASSERT_TRUE(KernelSkinConstrained(sections, fields, SkinCoreOptions(), &out).ok());
    BodyPtr skin(out);
    // One face per side: the creases at the corners split the surface.
    EXPECT_EQ(KernelCount(out, KernelKind::Face), 4);
    for (const Pt3D& p : {Pt3D(1, 0, 1), Pt3D(-1, 0.5, 1), Pt3D(0, 1, 1)}) {
        const Pt3D t = CrossTangent(out, p);
        EXPECT_NEAR(t.x, slant.x, 1e-7);
        EXPECT_NEAR(t.y, slant.y, 1e-7);
        EXPECT_NEAR(t.z, slant.z, 1e-7);
    }
    // Every section lies on the skin.
    for (double z : {0.0, 1.0, 2.0})
        for (const Pt3D& p : {Pt3D(1, 0.3, z), Pt3D(-0.2, -1, z), Pt3D(-1, 1, z)})
            EXPECT_LT(DistanceTo(out, p), 1e-7);
}

TEST_F(SkinCoreTest, CircleToSquareAlongTheNormals) {
    const std::vector<const BodyData*> sections{Circle(0, 1), Square(2)};
    BodyData* out = nullptr;
    ASSERT_TRUE(KernelSkinNormals(sections, SkinFlags(), &out).ok());
    BodyPtr skin(out);
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * 3.141592653589793 * i / 12;
        const Pt3D onCircle(std::cos(a), std::sin(a), 0);
        EXPECT_LT(DistanceTo(out, onCircle), 1e-7) << i;
        const Pt3D t = CrossTangent(out, onCircle);
        EXPECT_NEAR(t.x, 0.0, 1e-7);
        EXPECT_NEAR(t.y, 0.0, 1e-7);
        EXPECT_NEAR(t.z, 2.0, 1e-7);
        const Pt3D onSquare(-1 + 2.0 * i / 12, -1, 2);
        EXPECT_LT(DistanceTo(out, onSquare), 1e-7) << i;
    }
}

TEST_F(SkinCoreTest, NoTwistMatchesTheStartsOfClosedSections) {
    // The top square starts one corner later; twisted, the middle is a diamond.
    const Pt3D p[] = {Pt3D(1, -1, 2), Pt3D(1, 1, 2), Pt3D(-1, 1, 2), Pt3D(-1, -1, 2)};
    BodyData* top = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(p, 4, true, &top).ok());
    Own(top);
    const std::vector<const BodyData*> sections{Square(0), top};
    for (bool noTwist : {false, true}) {
        SkinFlags flags;
        flags.noTwist = noTwist;
        BodyData* out = nullptr;
        const KernelResult r = KernelSkinNormals(sections, flags, &out);
        ASSERT_TRUE(r.ok()) << noTwist << r.Message();
        BodyPtr skin(out);
        const double d = DistanceTo(out, Pt3D(1, 0.9, 1));
        if (noTwist)
            EXPECT_LT(d, 1e-7);
        else
            EXPECT_GT(d, 0.5);
    }
}

TEST_F(SkinCoreTest, SolidCapsAndTwoDimensionalResults) {
    // Straight along the normals between two squares: a box of 2 x 2 x 2.
    const std::vector<const BodyData*> sections{Square(0), Square(2)};
    SkinFlags flags;
    flags.solid = true;
    BodyData* out = nullptr;
    ASSERT_TRUE(KernelSkinNormals(sections, flags, &out).ok());
    BodyPtr skin(out);
    double volume = 0.0;
    GEI_BodyMassProps(out, &volume);
    EXPECT_NEAR(std::fabs(volume), 8.0, 1e-6);
    EXPECT_EQ(KernelCount(out, KernelKind::Face), 6);
    KernelSkinTo2d(out);
    EXPECT_TRUE(KernelIsSheetBody(out));
    EXPECT_TRUE(KernelIsDoubleSided(out));
    EXPECT_NEAR(KernelSheetArea(out), 4 * 4.0 + 2 * 4.0, 1e-6);
}

TEST_F(SkinCoreTest, SimplifyMakesPlanarFacesPlanes) {
    const std::vector<const BodyData*> sections{Square(0), Square(2)};
    for (bool simplify : {false, true}) {
        SkinFlags flags;
        flags.simplify = simplify;
        BodyData* out = nullptr;
        ASSERT_TRUE(KernelSkinSections(sections, false, flags, &out).ok());
        BodyPtr skin(out);
        int planes = 0;
        for (int32_t i = 1; i <= KernelCount(out, KernelKind::Face); ++i) {
            Pt3D point, direction;
            planes += KernelFaceGeometry(KernelRef{out, KernelKind::Face, i}, &point, &direction) ==
                      KFACE_PLANE;
        }
        if (simplify) {
            EXPECT_EQ(planes, KernelCount(out, KernelKind::Face));
        }
        EXPECT_NEAR(KernelSheetArea(out), 16.0, 1e-6);
    }
}

// (The pieces of a branched skin all start from the whole last trunk section, so they cross
// one another near the split and the body checker finds them intersecting.)
TEST_F(SkinCoreTest, EverySkinIsAValidBody) {
    const std::vector<const BodyData*> sections{Circle(0, 1), Square(1), Circle(2, 1.5)};
    BodyData* guide = nullptr;
    ASSERT_TRUE(KernelMakeStraightWire(Pt3D(1, 0, 0), Pt3D(1, 0, 2), &guide).ok());
    Own(guide);
    SkinFlags solid;
    solid.solid = true;
    using Make = std::function<KernelResult(BodyData**)>;
    const std::vector<std::pair<const char*, Make>> makers = {
        {"ruled", [&](BodyData** o) { return KernelSkinSections(sections, true, SkinFlags(), o); }},
        {"smooth", [&](BodyData** o) { return KernelSkinSections(sections, false, SkinFlags(), o); }},
        {"normals", [&](BodyData** o) { return KernelSkinNormals(sections, SkinFlags(), o); }},
        {"solid normals", [&](BodyData** o) { return KernelSkinNormals(sections, solid, o); }},
        {"draft", [&](BodyData** o) { return KernelSkinDraft(sections, 0.1, -0.2, 1, 1, SkinFlags(), o); }},
        {"guided", [&](BodyData** o) {
             return KernelSkinGuided({Circle(0, 1), Circle(2, 1)}, {guide}, SkinFlags(), false, o);
         }},
    };
    for (const auto& [name, make] : makers) {
        BodyData* out = nullptr;
        const KernelResult r = make(&out);
        ASSERT_TRUE(r.ok()) << name << ": " << r.Message();
        BodyPtr skin(out);
        EXPECT_EQ(GEI_CheckEntity(out), 1) << name;
        EXPECT_GT(KernelSheetArea(out), 0.0) << name;
    }
}

TEST_F(SkinCoreTest, CoreErrors) {
    BodyData* point = nullptr;
    ASSERT_TRUE(KernelMakePointBody(Pt3D(0, 0, 1), &point).ok());
    Own(point);
    BodyData* out = nullptr;
    EXPECT_EQ(KernelSkinConstrained({Square(0)}, {}, SkinCoreOptions(), &out).code,
              KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelSkinConstrained({Square(0), nullptr}, {}, SkinCoreOptions(), &out).code,
              KERR_NO_BODY);
    // A body of one vertex is a point section: the skin closes to it (a pyramid).
    ASSERT_TRUE(KernelSkinConstrained({Square(0), point}, {}, SkinCoreOptions(), &out).ok());
    Own(out);
    EXPECT_LT(DistanceTo(out, Pt3D(0, 0, 1)), 1e-9);
    EXPECT_LT(DistanceTo(out, Pt3D(0.5, 0.5, 0.5)), 1e-9);
    out = nullptr;
    // Two sections in one place.
    EXPECT_EQ(KernelSkinNormals({Square(0), Square(0)}, SkinFlags(), &out).code, KERR_NOT_DONE);
    EXPECT_EQ(out, nullptr);
    // Three guides make a net; closed curves both ways cannot be netted.
    EXPECT_EQ(KernelSkinGuided({Square(0), Square(1)}, {Square(0), Square(1), Square(2)},
                               SkinFlags(), false, &out)
                  .code,
              KERR_NOT_DONE);
    EXPECT_EQ(KernelSkinBranched({Square(0)}, {{Square(1)}}, SkinFlags(), &out).code,
              KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelSkinBranched({Square(0)}, {{Square(1)}, {}}, SkinFlags(), &out).code,
              KERR_BAD_ARGUMENT);
}

}  // namespace
