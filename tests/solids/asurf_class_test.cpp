// Tests of the kernel-surface entity: planarity by face kind and by sampled normals, the frame
// of a planar surface, and the face sheet (kind 57) with its source gone.
#include <gtest/gtest.h>

#include <cmath>

#include "document/links/link_mgr.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/curves/kernel_wires.h"
#include "model/gei_face_queries.h"
#include "solids/solid_class.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

constexpr double kPi = 3.14159265358979323846;

class ASurfTest : public GeiTest {
protected:
    // A cylindrical sheet of the radius turned by the angle (radians) about z, or its spline
    // form.
    static BodyData* Bent(double radius, double angle, bool spline) {
        BodyData* line = nullptr;
        EXPECT_TRUE(KernelMakeStraightWire(Pt3D(radius, 0, 0), Pt3D(radius, 0, 1), &line).ok());
        BodyData* sheet = nullptr;
        EXPECT_TRUE(KernelRevolve(line, Pt3D(0, 0, 0), Pt3D(0, 0, 1), angle, 0.0, &sheet).ok());
        GEI_DeleteAcisEntity(line);
        if (!spline)
            return sheet;
        BodyData* converted = nullptr;
        EXPECT_TRUE(KernelConvertToSpline(sheet, &converted).ok());
        GEI_DeleteAcisEntity(sheet);
        return converted;
    }
    static BodyData* SplinePlane() {
        BodyData* plain = SquareSheet(0, 0, 2);
        BodyData* converted = nullptr;
        EXPECT_TRUE(KernelConvertToSpline(plain, &converted).ok());
        GEI_DeleteAcisEntity(plain);
        return converted;
    }
};

TEST_F(ASurfTest, PlanarByKindOrBySampledNormals) {
    struct Case {
        const char* what;
        BodyData* body;
        bool planar;
    };
    const Case cases[] = {
        {"a plane", SquareSheet(0, 0, 1), true},
        {"a plane in spline form", SplinePlane(), true},
        {"a gently bent spline", Bent(100.0, 0.01, true), true},
        {"a half cylinder", Bent(2.0, kPi, false), false},
        {"a half cylinder in spline form", Bent(2.0, kPi, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto surface = Holding(c.body);
        EXPECT_EQ(surface->IsPlanar(), c.planar);
        Pt3D origin, x, y, n;
        EXPECT_EQ(surface->ComputeFrame(&origin, &x, &y, &n), c.planar ? 1 : 0);
        if (c.planar) {
            EXPECT_NEAR(x.Dot(n), 0.0, 1e-12);
            EXPECT_NEAR(x.Cross(y).Dot(n), 1.0, 1e-9);
        }
    }
    ASurfClass empty;
    EXPECT_FALSE(empty.IsPlanar());
}

TEST_F(ASurfTest, AFaceSheetCopiesTheFaceOfItsSource) {
    SolidClass block;
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &body).ok());
    GEI_SetEntity(&block, body, 0);
    const int32_t third = GEI_GetEntityId(KernelRef{body, KernelKind::Face, 3});
    ASurfClass sheet;
    sheet.SetSubType(ASURF_KIND_FACE_SHEET);
    sheet.Dimension[0] = third;
    LinkMgr::AddLink(&block, &sheet, LINK_COPY, 0, 1);
    ASSERT_EQ(sheet.Regenerate(), 1);
    EXPECT_EQ(Faces(&sheet), 1);
    EXPECT_EQ(GEI_GetEntityId(KernelRef{sheet.Body, KernelKind::Face, 1}), third);

    // A face id that is gone: the first face, whose id is kept.
    sheet.Dimension[0] = 4242;
    ASSERT_EQ(sheet.Regenerate(), 1);
    EXPECT_EQ(static_cast<int32_t>(sheet.Dimension[0]),
              GEI_GetEntityId(KernelRef{body, KernelKind::Face, 1}));

    // Without a source the kind becomes 29 and the rebuild fails once.
    LinkMgr::UnlinkEntity(&sheet, 0, 0);
    BodyData* kept = sheet.Body;
    EXPECT_EQ(sheet.Regenerate(), 0);
    EXPECT_TRUE(sheet.IsSubType(ASURF_KIND_SOURCE_GONE));
    EXPECT_EQ(sheet.State, ASURF_STATE_FAILED);
    EXPECT_EQ(sheet.Body, kept);
    EXPECT_EQ(sheet.Regenerate(), 1);
    EXPECT_EQ(sheet.State, 0);
}

}  // namespace
