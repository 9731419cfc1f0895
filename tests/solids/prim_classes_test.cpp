// Primitive solid classes and their regeneration: what each construction stores and derives,
// the bodies it gets, refused rebuilds that keep the previous body, and the accessors on plain
// solids read back from documents.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/scripted_alerts.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "workplane/cp_class.h"

namespace {

constexpr double kPiT = 3.14159265358979323846;

class PrimClasses : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        SolidPrim_EnsureRegistered();
    }
    void TearDown() override {
        delete gWorkPlane;
        gWorkPlane = nullptr;
        GeiTest::TearDown();
    }
    static double Volume(SolidClass* s) {
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
    static Pt3D Size(SolidClass* s) {
        Pt3D lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
        EXPECT_NE(GEI_GetBoundingBox(s, 0, &lo, &hi), nullptr);
        return Pt3D(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
    }
    static std::vector<int32_t> List(const qenList& list) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(*static_cast<const int32_t*>(list.GetItem(i)));
        return out;
    }
};

void ExpectPt(const Pt3D& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

}  // namespace

TEST_F(PrimClasses, BlockRunsAlongTheWorkPlaneWithItsFaceAndEdgeIds) {
    // Work-plane X along world y, Y along world z: X x Y along world x.
    gWorkPlane = new CPClass(Pt3D(), Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    auto block = std::make_unique<BlockClass>(Pt3D(), 2.0, 3.0, 4.0);
    ExpectPt(block->YAxis, 0, 0, 1);
    ASSERT_NE(block->Body, nullptr);
    EXPECT_NEAR(Volume(block.get()), 24.0, 0.03);
    const Pt3D size = Size(block.get());
    EXPECT_NEAR(size.x, 4.0, 1e-6);
    EXPECT_NEAR(size.y, 2.0, 1e-6);
    EXPECT_NEAR(size.z, 3.0, 1e-6);
    // The base point is the centre of the bottom face: the block rises along X x Y.
    Pt3D lo, hi(-1e30, -1e30, -1e30);
    lo = Pt3D(1e30, 1e30, 1e30);
    GEI_GetBoundingBox(block.get(), 0, &lo, &hi);
    EXPECT_NEAR(lo.x, 0.0, 1e-6);
    EXPECT_EQ(List(block->FaceIds), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(List(block->EdgeIds), (std::vector<int32_t>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST_F(PrimClasses, PickedPointKindsDeriveTheirSizes) {
    const Pt3D X(1, 0, 0), Y(0, 1, 0);
    struct Case {
        const char* name;
        std::unique_ptr<SolidClass> solid;
        std::vector<double> dims;  // expected dimensions 0..n
        bool body;
    };
    std::vector<Case> cases;
    // Point 1 on the X line through point 0: size Y = size X; a flat point 2: height = size Y.
    cases.push_back({"block 122 on the X line", std::make_unique<BlockClass>(Pt3D(), Pt3D(2, 0, 0), 3.0, X, Y),
                     {2, 2, 3}, true});
    {
        auto b = std::make_unique<BlockClass>(Pt3D(), Pt3D(2, 1, 0), 0.0, X, Y);
        cases.push_back({"block 122 flat", std::move(b), {2, 1, 1}, true});
    }
    // No extent along X: radius 0 gives ratio 1.0 (and no body).
    {
        GEI_SetErrorReporting(0);
        cases.push_back({"cylinder 142 no X extent", std::make_unique<CylinderClass>(Pt3D(), Pt3D(0, 2, 0), 1.0, X, Y),
                         {0, 1.0, 0, 1.0}, false});
        GEI_SetErrorReporting(1);
    }
    cases.push_back({"cylinder 142", std::make_unique<CylinderClass>(Pt3D(), Pt3D(4, 2, 0), 3.0, X, Y),
                     {2, 0.5, 2, 3}, true});
    // A flat point 2: the height is the base radius (pyramid: the radius), and point 2 is
    // moved up to it so that the body stands on the base plane.
    cases.push_back({"cylinder 142 flat", std::make_unique<CylinderClass>(Pt3D(), Pt3D(4, 2, 0), 0.0, X, Y),
                     {2, 0.5, 2, 2}, true});
    cases.push_back({"pyramid 132 flat", std::make_unique<PyramidClass>(Pt3D(), Pt3D(4, 2, 0), 0.0, X, Y, int16_t(4)),
                     {2, 2, 0.5, 0}, true});
    // A height above half the outer radius: minor R / 4, major 3R / 4.
    cases.push_back({"torus 152 tall", std::make_unique<TorusClass>(Pt3D(), Pt3D(4, 4, 0), 5.0, X, Y),
                     {1.5, 0.5}, true});
    cases.push_back({"torus 152 low", std::make_unique<TorusClass>(Pt3D(), Pt3D(4, 4, 0), 1.6, X, Y),
                     {1.2, 0.8}, true});
    GEI_SetErrorReporting(0);
    cases.push_back({"prism 135 radius 0", std::make_unique<PrismClass>(Pt3D(), 0.0, 4.0, 1.0, int16_t(6)),
                     {1, 0, 1.0}, false});
    GEI_SetErrorReporting(1);
    cases.push_back({"prism 135 ratio", std::make_unique<PrismClass>(Pt3D(), 2.0, 4.0, 1.0, int16_t(6)),
                     {1, 2, 2.0}, true});
    cases.push_back({"pyramid 132", std::make_unique<PyramidClass>(Pt3D(), Pt3D(4, 2, 0), 3.0, X, Y, int16_t(4)),
                     {3, 2, 0.5, 0}, true});
    cases.push_back({"ellipsoid 165", std::make_unique<EllipsoidClass>(Pt3D(), Pt3D(4, 2, 0), Pt3D(4, 2, 6), nullptr),
                     {2, 1, 3}, true});
    cases.push_back({"sphere 102", std::make_unique<SphereClass>(SphereCorners{}, Pt3D(), Pt3D(4, 2, 0)),
                     {2}, true});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.dims.size(); ++i)
            EXPECT_NEAR(c.solid->Dim[i], c.dims[i], 1e-9) << "dimension " << i;
        EXPECT_EQ(c.solid->Body != nullptr, c.body);
    }
    // The flat block's point 2 stays at point 1 (its offset from the base plane is exactly 0).
    ExpectPt(SolidPrim_Point(cases[1].solid.get(), 2), 2, 1, 0);
    for (const char* flat : {"cylinder 142 flat", "pyramid 132 flat"}) {
        SCOPED_TRACE(flat);
        SolidClass* s = nullptr;
        for (Case& c : cases)
            if (std::string(c.name) == flat)
                s = c.solid.get();
        ASSERT_NE(s, nullptr);
        ExpectPt(SolidPrim_Point(s, 2), 4, 2, 2);
        Pt3D lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
        ASSERT_NE(GEI_GetBoundingBox(s, 0, &lo, &hi), nullptr);
        EXPECT_NEAR(lo.z, 0.0, 1e-6);
        EXPECT_NEAR(hi.z, 2.0, 1e-6);
    }
}

TEST_F(PrimClasses, AxisKindsTurnTheFrame) {
    // A torus whose point 1 lies straight above its centre takes (0, 1, 0) as reference.
    TorusClass up(Pt3D(1, 1, 1), Pt3D(0, 0, 4));
    EXPECT_EQ(up.GetKind(), 151);
    EXPECT_NEAR(up.Dim[0], 4.0, 1e-12);
    EXPECT_NEAR(up.Dim[1], 1.0, 1e-12);
    ExpectPt(up.XAxis, 0, 0, 1);
    ExpectPt(TorusClass::GetAxis(&up), 0, 1, 0);
    ASSERT_NE(up.Body, nullptr);
    // A cylinder along two points: N runs from point 0 to point 1 and the height follows.
    CylinderClass cyl(Pt3D(0, 0, 0), Pt3D(3, 0, 0), 1.0, 1.0);
    const Pt3D n(cyl.XAxis.y * cyl.YAxis.z - cyl.XAxis.z * cyl.YAxis.y,
                 cyl.XAxis.z * cyl.YAxis.x - cyl.XAxis.x * cyl.YAxis.z,
                 cyl.XAxis.x * cyl.YAxis.y - cyl.XAxis.y * cyl.YAxis.x);
    ExpectPt(n, 1, 0, 0);
    EXPECT_NEAR(Volume(&cyl), kPiT * 3.0, 0.01 * kPiT * 3.0);
    // A cone from two points: dimension 3 is the distance, the top radius 0.
    ConeClass cone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0);
    EXPECT_NEAR(cone.Dim[3], 2.0, 1e-12);
    EXPECT_EQ(cone.Dim[2], 0.0);
    EXPECT_NEAR(Volume(&cone), kPiT * 2.0 / 3.0, 0.01);
}

TEST_F(PrimClasses, EllipsoidConstructionsAndFrame) {
    EllipsoidClass typed(Pt3D(), 0.0, -1.0, 3.0);
    EXPECT_EQ(typed.Dim[0], 1.0);
    EXPECT_EQ(typed.Dim[1], 1.0);
    EXPECT_EQ(typed.Dim[2], 3.0);
    EXPECT_NEAR(Volume(&typed), 4.0 / 3.0 * kPiT * 3.0, 0.02);

    // Zero second and third semi-axes: a sphere of the axis's length.
    EllipsoidClass axis(Pt3D(1, 2, 3), Pt3D(2, 0, 0), 0.0, 0.0);
    EXPECT_EQ(axis.GetKind(), 164);
    EXPECT_EQ(axis.Dim[1], 2.0);
    EXPECT_EQ(axis.Dim[2], 2.0);
    EXPECT_NEAR(Volume(&axis), 4.0 / 3.0 * kPiT * 8.0, 0.05);
    ExpectPt(EllipsoidClass::GetCenter(&axis), 1, 2, 3);

    // An axis parallel to the work plane's normal takes its second axis from the plane's Y.
    gWorkPlane = new CPClass();
    EllipsoidClass vertical(Pt3D(), Pt3D(0, 0, 2), 1.0, 1.0);
    ExpectPt(vertical.XAxis, 0, 0, 1);
    ExpectPt(vertical.YAxis, 1, 0, 0);  // (0, 1, 0) x (0, 0, 1)

    SolidClass none;
    none.SetKind(164);
    Pt3D x(7, 7, 7);
    EXPECT_FALSE(EllipsoidClass::ComputeFrame(&none, &x, nullptr, nullptr));
    ExpectPt(x, 7, 7, 7);
    ExpectPt(EllipsoidClass::GetCenter(&none), 0, 0, 0);
}

TEST_F(PrimClasses, SlabsKeepTheirPolygon) {
    const Pt3D square[] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)};
    SlabClass open(4, square, 0.5, 0.0);
    EXPECT_EQ(open.GetKind(), 110);
    EXPECT_EQ(open.GetNumPts(), 5);  // closed by a copy of the first point
    ExpectPt(open.YAxis, 0, 0, -1);
    ASSERT_NE(open.Body, nullptr);
    EXPECT_NEAR(Volume(&open), 2.0, 0.01);

    const Pt3D nearlyClosed[] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 0.001, 0)};
    SlabClass closed(4, nearlyClosed, 1.0, 0.0);
    EXPECT_EQ(closed.GetNumPts(), 4);

    const Pt3D line[] = {Pt3D(0, 0, 0), Pt3D(1, 1, 1)};
    const Pt3D same[] = {Pt3D(1, 1, 1), Pt3D(1, 1, 1), Pt3D(1, 1, 1)};
    for (const auto& [n, pts] : {std::pair{2, line}, std::pair{3, same}}) {
        SlabClass empty(n, pts, 1.0, 0.0);
        EXPECT_EQ(empty.GetKind(), 110);
        EXPECT_EQ(empty.GetNumPts(), 0);
        EXPECT_EQ(empty.Body, nullptr);
    }
}

TEST_F(PrimClasses, SlabSweepsByTheSignOfItsThicknessAndTheSideOfItsProfile) {
    const Pt3D square[] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)};
    auto box = [](SolidClass* s, Pt3D* low, Pt3D* high) {
        ASSERT_NE(s->Body, nullptr);
        ASSERT_EQ(KernelBodyBox(s->Body, low, high), 1);
    };
    // A negative thickness sweeps against the extrusion direction.
    SlabClass ahead(4, square, 0.5, 0.0), back(4, square, -0.5, 0.0);
    Pt3D lowA, highA, lowB, highB;
    box(&ahead, &lowA, &highA);
    box(&back, &lowB, &highB);
    const double sign = ahead.YAxis.z;  // the direction the constructor chose (+z or -z)
    ASSERT_NEAR(std::fabs(sign), 1.0, 1e-12);
    EXPECT_NEAR(sign > 0 ? highA.z : lowA.z, 0.5 * sign, 1e-7);
    EXPECT_NEAR(sign > 0 ? lowB.z : highB.z, -0.5 * sign, 1e-7);
    EXPECT_NEAR(Volume(&back), 2.0, 1e-6);

    // The same slab from a profile covered against the direction: the opposite direction and
    // thickness give the same sweep, and the draft follows the sweep, not the profile's side.
    SlabClass drafted(4, square, 0.5, 10.0);
    SlabClass turned(4, square, 0.5, 10.0);
    turned.YAxis = Pt3D(-turned.YAxis.x, -turned.YAxis.y, -turned.YAxis.z);
    turned.Dim[0] = -0.5;
    MessageBox_Reset();
    ASSERT_EQ(turned.Regenerate(), 1);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_NEAR(Volume(&turned), Volume(&drafted), 1e-6);
    box(&drafted, &lowA, &highA);
    box(&turned, &lowB, &highB);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR((&lowA.x)[i], (&lowB.x)[i], 1e-6);
        EXPECT_NEAR((&highA.x)[i], (&highB.x)[i], 1e-6);
    }
}

TEST_F(PrimClasses, RefusedRebuildKeepsTheBodyAndReportsOnce) {
    TorusClass torus(Pt3D(), 3.0, 1.0);
    ASSERT_NE(torus.Body, nullptr);
    BodyData* before = torus.Body;
    MessageBox_Reset();
    for (double bad : {5.0, 3.0}) {  // R < r and R = r
        torus.Dim[1] = bad;
        EXPECT_EQ(torus.Regenerate(), 0);
        EXPECT_EQ(torus.Body, before);
        EXPECT_EQ(torus.FeatureState, SOLID_FEATURE_FAILED);
    }
    EXPECT_EQ(MessageBox_Count(), 2);  // once per refused rebuild
    torus.Dim[0] = -3.0;
    torus.Dim[1] = 1.0;
    GEI_SetErrorReporting(0);
    EXPECT_EQ(torus.Regenerate(), 0);
    EXPECT_EQ(MessageBox_Count(), 2);
    GEI_SetErrorReporting(1);
    torus.Dim[0] = 3.0;
    torus.Dim[1] = -1.0;  // a negative minor radius is taken as positive
    EXPECT_EQ(torus.Regenerate(), 1);
    EXPECT_EQ(torus.FeatureState, SOLID_FEATURE_ACTIVE);
}

TEST_F(PrimClasses, OnlyPrimitiveKindsAreRebuiltHere) {
    SolidClass s;
    for (int32_t kind : {99, 103, 109, 111, 119, 123, 129, 133, 134, 138, 139, 143, 149, 153, 159, 166, 200, 255}) {
        s.SetKind(static_cast<uint8_t>(kind));
        EXPECT_EQ(SolidPrim_Rebuild(&s), -1) << kind;
        EXPECT_EQ(Regen_PrimitiveByKind(&s), -1) << kind;
    }
    // Typed-value kinds rebuild from their stored values without touching them.
    s.SetKind(120);
    const Pt3D base(1, 2, 3);
    s.AssignPts(&base, 1);
    s.Dim[0] = 1;
    s.Dim[1] = 2;
    s.Dim[2] = -3;
    EXPECT_EQ(Regen_PrimitiveByKind(&s), 1);
    EXPECT_EQ(s.Dim[2], -3.0);
    EXPECT_NEAR(Volume(&s), 6.0, 0.01);
}

TEST_F(PrimClasses, AccessorsWorkOnPlainSolids) {
    SphereClass sphere(Pt3D(1, 2, 3), 2.0);
    SolidClass plain;  // as read back from a document
    plain.SetKind(100);
    const Pt3D centre(1, 2, 3);
    plain.AssignPts(&centre, 1);
    plain.Dim[0] = 2.0;
    for (const SolidClass* s : {static_cast<const SolidClass*>(&sphere), static_cast<const SolidClass*>(&plain)}) {
        Pt3D c;
        double r = 0;
        EXPECT_TRUE(SphereClass::GetCenterAndRadius(s, &c, &r));
        ExpectPt(c, 1, 2, 3);
        EXPECT_EQ(r, 2.0);
    }
    BlockClass block(Pt3D(), 1, 1, 1);
    Pt3D c(5, 5, 5);
    double r = 9;
    EXPECT_FALSE(SphereClass::GetCenterAndRadius(&block, &c, &r));
    ExpectPt(c, 5, 5, 5);
    EXPECT_EQ(r, 9);

    TorusClass torus(Pt3D(), Pt3D(4, 4, 0), 1.0, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    ExpectPt(TorusClass::GetCenter(&torus), 2, 2, 0.5);
    EXPECT_EQ(TorusClass::GetMajorRadius(&torus), torus.Dim[0]);
    EXPECT_EQ(TorusClass::GetMinorRadius(&torus), torus.Dim[1]);
    ExpectPt(TorusClass::GetCenter(&block), 0, 0, 0);
}

TEST_F(PrimClasses, SettersMoveThePointsSoTheRebuildKeepsTheSizes) {
    const Pt3D X(1, 0, 0), Y(0, 1, 0);
    BlockClass block(Pt3D(), Pt3D(-2, 1, 0), 1.0, X, Y);
    SolidPrim_SetBlockDimensions(&block, 3, 4, 5);
    ASSERT_EQ(block.Regenerate(), 1);
    EXPECT_NEAR(block.Dim[0], 3, 1e-9);
    EXPECT_NEAR(block.Dim[1], 4, 1e-9);
    EXPECT_NEAR(block.Dim[2], 5, 1e-9);
    ExpectPt(SolidPrim_Point(&block, 1), -3, 4, 0);  // signs of the old corner kept

    CylinderClass cyl(Pt3D(), Pt3D(2, 2, 0), 1.0, X, Y);
    SolidPrim_SetCylinderDimensions(&cyl, 2.0, 3.0, 0.5, 3.0);
    ASSERT_EQ(cyl.Regenerate(), 1);
    EXPECT_NEAR(cyl.Dim[0], 3.0, 1e-9);
    EXPECT_NEAR(cyl.Dim[1], 0.5, 1e-9);
    EXPECT_NEAR(cyl.Dim[3], 2.0, 1e-9);

    TorusClass torus(Pt3D(), Pt3D(4, 4, 0), 1.0, X, Y);
    SolidPrim_SetTorusDimensions(&torus, Pt3D(1, 1, 1), 2.0, 0.5);
    ASSERT_EQ(torus.Regenerate(), 1);
    EXPECT_NEAR(torus.Dim[0], 2.0, 1e-9);
    EXPECT_NEAR(torus.Dim[1], 0.5, 1e-9);
    ExpectPt(TorusClass::GetCenter(&torus), 1, 1, 1);

    EllipsoidClass ell(Pt3D(), Pt3D(1, 1, 0), Pt3D(1, 1, 1), nullptr);
    SolidPrim_SetEllipsoidDimensions(&ell, 3.0, 2.0, 1.0, Pt3D(5, 5, 5));
    ASSERT_EQ(ell.Regenerate(), 1);
    EXPECT_NEAR(ell.Dim[0], 3.0, 1e-9);
    EXPECT_NEAR(ell.Dim[1], 2.0, 1e-9);
    EXPECT_NEAR(ell.Dim[2], 1.0, 1e-9);
    ExpectPt(EllipsoidClass::GetCenter(&ell), 5, 5, 5);

    SphereClass sphere(SphereCorners{}, Pt3D(), Pt3D(2, 2, 0));
    SolidPrim_SetSphereDimensions(&sphere, Pt3D(3, 3, 3), 2.0);
    ASSERT_EQ(sphere.Regenerate(), 1);
    Pt3D c;
    double r = 0;
    SphereClass::GetCenterAndRadius(&sphere, &c, &r);
    EXPECT_NEAR(r, 2.0, 1e-9);
    ExpectPt(c, 3, 3, 3);
}

TEST_F(PrimClasses, DamagedDefinitionsAreRefusedWithoutACrash) {
    GEI_SetErrorReporting(0);
    SolidClass s;
    const int32_t kinds[] = {100, 101, 102, 120, 121, 122, 130, 131, 132, 135, 136, 137,
                             140, 141, 142, 150, 151, 152, 160, 161, 162, 163, 164, 165, 110};
    for (int32_t kind : kinds) {
        s.SetKind(static_cast<uint8_t>(kind));
        s.AssignPts(nullptr, 0);  // no points at all
        for (double& d : s.Dim)
            d = std::nan("");
        s.S1 = -7;
        EXPECT_EQ(SolidPrim_Rebuild(&s), 0) << kind;
        EXPECT_EQ(s.Body, nullptr) << kind;
    }
    // Finite but absurd sizes and points: built or refused, never a crash or a hang.
    for (double huge : {1e300, -1e300, 1e-300}) {
        for (int32_t kind : kinds) {
            SCOPED_TRACE(testing::Message() << kind << " " << huge);
            SolidClass h;
            h.SetKind(static_cast<uint8_t>(kind));
            const Pt3D pts[4] = {Pt3D(), Pt3D(huge, 1, 0), Pt3D(huge, huge, huge), Pt3D(0, huge, 0)};
            h.AssignPts(pts, 4);
            for (double& d : h.Dim)
                d = huge;
            h.S1 = 6;
            const int16_t answer = SolidPrim_Rebuild(&h);
            EXPECT_TRUE(answer == 0 || answer == 1);
        }
    }
}
