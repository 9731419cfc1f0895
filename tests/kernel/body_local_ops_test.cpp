// Local face operations on bodies: shells, tapers, face removal, face and body offsets, sheet
// thickening, exact non-uniform scaling, bringing a face onto another surface and the sheet of
// a swept wire; volumes against the closed forms and the ids the results keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_local_ops.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_test_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class BodyLocalOps : public KernelTest {
protected:
    void TearDown() override {
        KernelSetLocalOpProbe(nullptr);
        KernelTest::TearDown();
    }
    static double Volume(BodyData* body) {
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
        return v;
    }
    // The planar face whose normal runs along the axis (0 x, 1 y, 2 z) at the coordinate.
    static KernelRef PlaneAt(BodyData* body, int axis, double at) {
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            const KernelRef face{body, KernelKind::Face, i};
            Pt3D point, dir;
            if (KernelFaceGeometry(face, &point, &dir) != KFACE_PLANE)
                continue;
            const double n[3] = {dir.x, dir.y, dir.z};
            const double p[3] = {point.x, point.y, point.z};
            if (std::fabs(std::fabs(n[axis]) - 1.0) < 1e-9 && std::fabs(p[axis] - at) < 1e-9)
                return face;
        }
        return KernelRef();
    }
    static BodyPtr Square(double z) {
        const Pt3D pts[] = {Pt3D(0, 0, z), Pt3D(10, 0, z), Pt3D(10, 10, z), Pt3D(0, 10, z)};
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakePolygonSheet(pts, 4, &b).ok());
        return BodyPtr(b);
    }
    static double CentroidZ(BodyData* body) {
        double record[32] = {};
        EXPECT_TRUE(KernelMassProperties(body, record));
        return record[3];
    }
};

TEST_F(BodyLocalOps, ShellsOfABlock) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    GEI_AssignIds(block.get(), 1);
    const KernelRef top = PlaneAt(block.get(), 2, 10);
    ASSERT_FALSE(top.IsNull());
    BodyData* out = nullptr;
    KernelResult r = KernelHollowBody(block.get(), {top}, -1.0, KernelLopOptions(), &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr shell(out);
    EXPECT_NEAR(Volume(shell.get()), 424.0, 424.0 * 1e-9);
    // The outer faces keep their ids.
    const KernelRef bottom = PlaneAt(shell.get(), 2, 0);
    EXPECT_EQ(GEI_GetEntityId(bottom), GEI_GetEntityId(PlaneAt(block.get(), 2, 0)));

    // One side wall 2 thick.
    const KernelRef side = PlaneAt(block.get(), 0, 10);
    r = KernelHollowBodySpecific(block.get(), {top}, -1.0, {{side, -2.0}}, KernelLopOptions(),
                                 &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr specific(out);
    EXPECT_NEAR(Volume(specific.get()), 496.0, 496.0 * 1e-9);

    // A face of another body is refused.
    BodyPtr other = Block(0, 0, 0, 1, 1, 1);
    r = KernelHollowBody(block.get(), {PlaneAt(other.get(), 2, 1)}, -1.0, KernelLopOptions(),
                         &out);
    EXPECT_EQ(r.code, KERR_NOT_FOUND);
    EXPECT_EQ(out, nullptr);
}

// With no face open the shell is closed: the body less its inward offset (or its outward
// offset less the body), a solid with a void. The body's own faces keep their ids; the faces of
// the offset shell are new.
TEST_F(BodyLocalOps, ShellsWithNoOpenFaceKeepTheVoid) {
    BodyPtr block = Block(0, 0, 0, 10, 8, 6);
    GEI_AssignIds(block.get(), 1);
    const KernelRef side = PlaneAt(block.get(), 0, 10);
    // The outward offset of a box by r: its volume, faces times r, quarter cylinders along the
    // edges and eighth spheres at the corners.
    const double outward = 480.0 + 376.0 * 0.5 + kPi * 0.25 * 96.0 / 4.0 + 4.0 / 3.0 * kPi * 0.125;
    struct Case {
        const char* name;
        double thickness;
        bool specific;  // one side wall 1 thick
        double volume;
    } cases[] = {
        {"inward", -0.5, false, 480.0 - 9.0 * 7.0 * 5.0},
        {"outward", 0.5, false, outward - 480.0},
        {"inward, one wall thicker", -0.5, true, 480.0 - 8.5 * 7.0 * 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* out = nullptr;
        const KernelResult r =
            c.specific ? KernelHollowBodySpecific(block.get(), {}, c.thickness, {{side, -1.0}},
                                                  KernelLopOptions(), &out)
                       : KernelHollowBody(block.get(), {}, c.thickness, KernelLopOptions(), &out);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr shell(out);
        EXPECT_NEAR(Volume(shell.get()), c.volume, c.volume * 1e-7);
        EXPECT_EQ(GEI_CheckEntity(shell.get()), 1);
        std::vector<int32_t> kept, mine = Ids(block.get(), KernelKind::Face);
        for (int32_t id : Ids(shell.get(), KernelKind::Face))
            if (id != -1)
                kept.push_back(id);
        std::sort(kept.begin(), kept.end());
        std::sort(mine.begin(), mine.end());
        EXPECT_EQ(kept, mine);
    }
}

TEST_F(BodyLocalOps, TaperLeansInwardForPositiveAngles) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    const KernelRef face = PlaneAt(block.get(), 0, 10);
    const struct {
        double degrees;
        double volume;
    } cases[] = {{10.0, 911.836510}, {-10.0, 1088.163490}};
    for (const auto& c : cases) {
        BodyData* out = nullptr;
        const KernelResult r = KernelTaperFaces(block.get(), {face}, Pt3D(0, 0, 0), Pt3D(0, 0, 1),
                                                c.degrees * kPi / 180.0, &out);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr tapered(out);
        EXPECT_NEAR(Volume(tapered.get()), c.volume, 1e-6) << c.degrees;
    }
}

TEST_F(BodyLocalOps, OffsetsAndThickening) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    const KernelRef top = PlaneAt(block.get(), 2, 10);
    BodyData* out = nullptr;
    KernelResult r = KernelOffsetFaces(block.get(), {top}, 2.0, KernelLopOptions(), &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr offset(out);
    EXPECT_NEAR(Volume(offset.get()), 1200.0, 1200.0 * 1e-9);
    EXPECT_EQ(KernelOffsetFaces(block.get(), {top}, 0.0, KernelLopOptions(), &out).code,
              KERR_BAD_ARGUMENT);

    r = KernelOffsetBody(block.get(), 1.0, KernelLopOptions(), &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr grown(out);
    EXPECT_NEAR(Volume(grown.get()), 1000.0 + 600.0 + 30.0 * kPi + 4.0 * kPi / 3.0, 1e-6);

    BodyPtr sheet = Square(0);
    const struct {
        double t;
        bool both;
        double volume;
        double centroidZ;
    } cases[] = {{1.0, false, 100.0, 0.5}, {-1.0, false, 100.0, -0.5}, {1.0, true, 200.0, 0.0}};
    for (const auto& c : cases) {
        r = KernelSheetThicken(sheet.get(), c.t, c.both, KernelLopOptions(), &out);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr thick(out);
        EXPECT_NEAR(Volume(thick.get()), c.volume, c.volume * 1e-9) << c.t << c.both;
        EXPECT_NEAR(CentroidZ(thick.get()), c.centroidZ, 1e-9) << c.t << c.both;
    }
    // A solid is not a sheet.
    EXPECT_EQ(KernelSheetThicken(block.get(), 1.0, false, KernelLopOptions(), &out).code,
              KERR_BAD_ARGUMENT);
}

TEST_F(BodyLocalOps, WarpScaleIsExact) {
    BodyPtr sphere = Sphere(Pt3D(0, 0, 0), 1.0);
    BodyData* out = nullptr;
    const KernelResult r = KernelWarpScale(sphere.get(), Pt3D(0, 0, 0), 2.0, 1.0, 1.0, &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr warped(out);
    // The mass properties of spline faces are good to a tenth of a percent; the extents are
    // exact.
    EXPECT_NEAR(Volume(warped.get()), 8.0 * kPi / 3.0, 8.0 * kPi / 3.0 * 1e-3);
    Pt3D low, high;
    ASSERT_EQ(KernelBodyBox(warped.get(), &low, &high), 1);
    EXPECT_NEAR(low.x, -2.0, 1e-6);
    EXPECT_NEAR(high.x, 2.0, 1e-6);
    EXPECT_NEAR(high.y, 1.0, 1e-6);
    EXPECT_NEAR(high.z, 1.0, 1e-6);
    // The source is not changed.
    EXPECT_NEAR(Volume(sphere.get()), 4.0 * kPi / 3.0, 1e-9);
}

TEST_F(BodyLocalOps, RemoveFaces) {
    // A plate with a blind hole: removing the hole's faces gives the plain plate back.
    BodyPtr plate = Block(0, 0, 0, 20, 20, 5);
    BodyPtr tool = Cylinder(Pt3D(10, 10, 2), Pt3D(10, 10, 6), 3.0);
    BodyPtr holed = Boolean(KernelBooleanOp::Subtract, plate, tool);
    std::vector<KernelRef> holeFaces;
    for (int32_t i = 1; i <= KernelCount(holed.get(), KernelKind::Face); ++i) {
        const KernelRef f{holed.get(), KernelKind::Face, i};
        Pt3D p, d;
        const int16_t kind = KernelFaceGeometry(f, &p, &d);
        if (kind != KFACE_PLANE || std::fabs(p.z - 2.0) < 1e-9)
            holeFaces.push_back(f);
    }
    ASSERT_EQ(holeFaces.size(), 2u);
    BodyData* out = nullptr;
    const KernelResult r = KernelRemoveFaces(holed.get(), holeFaces, &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr plain(out);
    EXPECT_NEAR(Volume(plain.get()), 2000.0, 2000.0 * 1e-9);
}

TEST_F(BodyLocalOps, TweakBringsAFaceToAnotherSurface) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    BodyPtr target = Block(20, 20, 12, 30, 30, 14);
    const KernelRef top = PlaneAt(block.get(), 2, 10);
    const KernelRef plane = PlaneAt(target.get(), 2, 12);
    ASSERT_FALSE(plane.IsNull());
    BodyData* out = nullptr;
    KernelResult r = KernelTweakFace(block.get(), top, plane, false, KernelLopOptions(), &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr grown(out);
    EXPECT_NEAR(Volume(grown.get()), 1200.0, 1200.0 * 1e-9);
    // Downward: cut.
    BodyPtr low = Block(20, 20, 4, 30, 30, 6);
    r = KernelTweakFace(block.get(), top, PlaneAt(low.get(), 2, 6), false, KernelLopOptions(),
                        &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr cut(out);
    EXPECT_NEAR(Volume(cut.get()), 600.0, 600.0 * 1e-9);
}

TEST_F(BodyLocalOps, WireSweptAndThickened) {
    const Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(10, 0, 0)};
    BodyPtr line;
    {
        BodyData* b = nullptr;
        ASSERT_TRUE(KernelMakePolylineWire(pts, 2, false, &b).ok());
        line.reset(b);
    }
    BodyData* wire = nullptr;
    ASSERT_TRUE(KernelMakeEdgeWire({KernelRef{line.get(), KernelKind::Edge, 1}}, &wire).ok());
    BodyPtr w(wire);
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelSweepWireVector(w.get(), Pt3D(0, 0, 4), &sheet).ok());
    BodyPtr s(sheet);
    BodyData* out = nullptr;
    const KernelResult tr = KernelSheetThicken(s.get(), 0.5, false, KernelLopOptions(), &out);
    ASSERT_TRUE(tr.ok()) << tr.Message();
    BodyPtr one(out);
    EXPECT_NEAR(Volume(one.get()), 20.0, 20.0 * 1e-9);
    ASSERT_TRUE(KernelSheetThicken(s.get(), 0.5, true, KernelLopOptions(), &out).ok());
    BodyPtr both(out);
    EXPECT_NEAR(Volume(both.get()), 40.0, 40.0 * 1e-9);
}

}  // namespace

namespace {

bool gFailCheck = false;
bool FailingCheck(const BodyData*) {
    return !gFailCheck;
}

class HealBodies : public BodyLocalOps {
protected:
    void TearDown() override {
        KernelSetHealCheckProbe(nullptr);
        BodyLocalOps::TearDown();
    }
    // The faces of the body, each a sheet of its own (ids carried).
    static std::vector<BodyData*> FaceSheets(BodyData* body) {
        std::vector<BodyData*> sheets;
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            BodyData* sheet = nullptr;
            EXPECT_TRUE(KernelSheetFromFace(body, i, &sheet).ok());
            sheets.push_back(sheet);
        }
        return sheets;
    }
    static void Delete(std::vector<BodyData*>& bodies) {
        for (BodyData* b : bodies)
            GEI_DeleteAcisEntity(b);
        bodies.clear();
    }
};

}  // namespace

TEST_F(HealBodies, SixFacesOfABoxCloseIntoASolidKeepingTheirIds) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    GEI_AssignIds(block.get(), 1);
    std::vector<BodyData*> sheets = FaceSheets(block.get());
    std::vector<BodyData*> out;
    HealOptions options;
    options.stitchTolerance = 0.1;
    options.geometryBuildTolerance = 0.1;
    EXPECT_EQ(GEI_HealBodies(sheets, &out, options), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(Volume(out[0]), 1000.0, 1000.0 * 1e-9);
    EXPECT_EQ(GEI_GetEntityId(PlaneAt(out[0], 2, 10)), GEI_GetEntityId(PlaneAt(block.get(), 2, 10)));
    Delete(out);

    // Two squares sharing an edge: sewn, open.
    std::vector<BodyData*> two(sheets.begin(), sheets.begin() + 1);
    for (size_t i = 1; i < sheets.size() && two.size() < 2; ++i) {
        // The next face that meets the first along an edge.
        std::vector<BodyData*> pair = {sheets[0], sheets[i]};
        std::vector<BodyData*> trial;
        if (GEI_HealBodies(pair, &trial, options) == -1 &&
            KernelCount(trial[0], KernelKind::Edge) == 7)
            two.push_back(sheets[i]);
        Delete(trial);
    }
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(GEI_HealBodies(two, &out, options), -1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(KernelCount(out[0], KernelKind::Face), 2);
    Delete(out);

    // The check failing: -2, and the body is handed over all the same.
    KernelSetHealCheckProbe(FailingCheck);
    gFailCheck = true;
    EXPECT_EQ(GEI_HealBodies(sheets, &out, options), -2);
    EXPECT_EQ(out.size(), 1u);
    Delete(out);
    // Without the check asked for, the probe is not asked.
    options.checkResult = 0;
    EXPECT_EQ(GEI_HealBodies(sheets, &out, options), 1);
    Delete(out);
    gFailCheck = false;
    EXPECT_EQ(GEI_HealBodies({}, &out, options), 0);
    EXPECT_TRUE(out.empty());
    Delete(sheets);
}
