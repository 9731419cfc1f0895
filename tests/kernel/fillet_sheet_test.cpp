// The rolling-ball fillet sheet: a quarter round between two planar sheets at right angles,
// tangent to both along its contact lines, and the fillets that cannot be built.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "kernel/ops/body_fillet_sheet.h"
#include "kernel/kernel_test_support.h"
#include "kernel/occ_body.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A planar sheet of the plane through the origin with the normal, over the parameter box.
BodyPtr Sheet(const gp_Dir& normal, const gp_Dir& xDir, double u0, double u1, double v0,
              double v1) {
    const gp_Pln plane(gp_Ax3(gp_Pnt(0, 0, 0), normal, xDir));
    return BodyPtr(NewBodyData(BRepBuilderAPI_MakeFace(plane, u0, u1, v0, v1).Face()));
}

class FilletSheetTest : public KernelTest {
protected:
    // The floor z = 0 over x 0..2, y 0..3 and the wall x = 0 over y 0..3, z 0..2.
    void SetUp() override {
        KernelTest::SetUp();
        floor = Sheet(gp_Dir(0, 0, 1), gp_Dir(1, 0, 0), 0, 2, 0, 3);
        wall = Sheet(gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), 0, 3, 0, 2);
    }
    static KernelRef Face(const BodyPtr& b) { return KernelRef{b.get(), KernelKind::Face, 1}; }
    // The unit normal of the sheet's face at the point nearest to p.
    static gp_Dir NormalNear(const BodyData* sheet, const gp_Pnt& p) {
        const TopoDS_Face face = TopoDS::Face(sheet->Faces()(1));
        GeomAPI_ProjectPointOnSurf projection(p, BRep_Tool::Surface(face));
        double u = 0, v = 0;
        projection.LowerDistanceParameters(u, v);
        EXPECT_LT(projection.LowerDistance(), 1e-6);
        BRepLProp_SLProps props(BRepAdaptor_Surface(face), u, v, 1, 1e-9);
        return props.Normal();
    }
    static double Area(const BodyData* b) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(b->Shape(), props);
        return props.Mass();
    }
    BodyPtr floor, wall;
};

TEST_F(FilletSheetTest, AQuarterRoundBetweenAFloorAndAWallTouchesBothAlongItsLength) {
    BodyData* out = nullptr;
    const KernelResult r = KernelFilletSheet(Face(floor), Pt3D(1, 1.5, 0), Face(wall),
                                             Pt3D(0, 1.5, 1), 0.5, &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr fillet(out);
    EXPECT_EQ(fillet->Faces().Extent(), 1);
    // A quarter of a cylinder of radius 0.5 over the full 3 of the corner.
    EXPECT_NEAR(Area(fillet.get()), kPi / 2 * 0.5 * 3, 1e-5);
    // Along the contact lines the fillet's normal is the face's (either way round).
    for (double y : {0.0, 0.7, 1.5, 3.0}) {
        const gp_Dir onFloor = NormalNear(fillet.get(), gp_Pnt(0.5, y, 0));
        const gp_Dir onWall = NormalNear(fillet.get(), gp_Pnt(0, y, 0.5));
        EXPECT_TRUE(onFloor.IsParallel(gp_Dir(0, 0, 1), 1e-6)) << y;
        EXPECT_TRUE(onWall.IsParallel(gp_Dir(1, 0, 0), 1e-6)) << y;
    }
    // The arc's middle is the point of the round nearest to the corner.
    const double d = 0.5 - 0.5 / std::sqrt(2.0);
    NormalNear(fillet.get(), gp_Pnt(d, 1.5, d));
}

TEST_F(FilletSheetTest, AFilletThatCannotBeBuiltFailsWithItsReason) {
    BodyPtr ceiling(NewBodyData(BRepBuilderAPI_MakeFace(
        gp_Pln(gp_Ax3(gp_Pnt(0, 0, 2), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0))), 0, 2, 0, 3).Face()));
    struct Case {
        const char* what;
        KernelRef b;
        Pt3D pickB;
        double radius;
        int32_t code;
    };
    const Case cases[] = {
        {"no radius", Face(wall), Pt3D(0, 1.5, 1), 0.0, KERR_BAD_ARGUMENT},
        {"no second face", KernelRef{}, Pt3D(0, 1.5, 1), 0.5, KERR_BAD_ARGUMENT},
        {"a ball wider than the faces", Face(wall), Pt3D(0, 1.5, 1), 5.0, KERR_MAKE_SHAPE},
        // Two parallel faces never meet when offset.
        {"parallel faces", Face(ceiling), Pt3D(1, 1.5, 2), 0.5, KERR_MAKE_SHAPE},
    };
    for (const Case& c : cases) {
        BodyData* out = nullptr;
        const KernelResult r = KernelFilletSheet(Face(floor), Pt3D(1, 1.5, 0), c.b, c.pickB,
                                                 c.radius, &out);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_FALSE(r.Message().empty()) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
    }
}

}  // namespace
