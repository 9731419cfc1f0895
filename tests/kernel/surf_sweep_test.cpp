// Offset, copied and swept sheets: areas against closed forms, placement of offsets of
// transformed bodies, ids carried to the new faces, and the one-by-one vector sweep.
#include "kernel_test_support.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <vector>

#include "kernel/ops/body_path_sweep.h"
#include "kernel/ops/body_local_ops.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/ops/surf_sweep.h"

namespace {

constexpr double kPiT = 3.14159265358979323846;

double Area(BodyData* body) {
    double a = 0.0;
    EXPECT_EQ(KernelGetArea(body, &a), 1);
    return a;
}

BodyPtr SquareSheet(double z, double size = 2.0) {
    const Pt3D pts[4] = {Pt3D(0, 0, z), Pt3D(size, 0, z), Pt3D(size, size, z), Pt3D(0, size, z)};
    BodyData* b = nullptr;
    EXPECT_TRUE(KernelMakePolygonSheet(pts, 4, &b).ok());
    return BodyPtr(b);
}

BodyPtr Line(const Pt3D& a, const Pt3D& b) {
    BodyData* w = nullptr;
    EXPECT_TRUE(KernelMakeStraightWire(a, b, &w).ok());
    return BodyPtr(w);
}

// The z of the box of the body (low and high).
std::pair<double, double> ZRange(const BodyData* body) {
    Pt3D lo, hi;
    EXPECT_EQ(KernelBodyBox(body, &lo, &hi), 1);
    return {lo.z, hi.z};
}

std::vector<int32_t> AllFaces(const BodyData* body) {
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= body->Faces().Extent(); ++i)
        v.push_back(i);
    return v;
}

}  // namespace

class SurfSweepTest : public KernelTest {};

TEST_F(SurfSweepTest, OffsetOfAPlaneAndACylinder) {
    // A plane by +0.5 and -0.5 (passed on: the other way), the same area; a cylinder of radius
    // 2 by 1 gives radius 3 and 1.5 times the area.
    BodyPtr square = SquareSheet(0.0);
    Pt3D lo, hi;
    for (const double d : {0.5, -0.5}) {
        BodyData* out = nullptr;
        int32_t count = -1;
        ASSERT_TRUE(KernelOffsetFaces(square.get(), {1}, d, 0.0, &out, &count).ok());
        BodyPtr held(out);
        EXPECT_EQ(count, 1);
        EXPECT_NEAR(Area(out), 4.0, 1e-9);
        const auto z = ZRange(out);
        EXPECT_NEAR(std::fabs(z.first), 0.5, 1e-6);
        EXPECT_NEAR(z.second - z.first, 0.0, 1e-6);
        EXPECT_TRUE(KernelIsDoubleSided(out));
    }
    BodyData* out = nullptr;
    ASSERT_TRUE(KernelOffsetFaces(square.get(), {1}, 0.5, 0.0, &out).ok());
    BodyPtr up(out);
    BodyData* down = nullptr;
    ASSERT_TRUE(KernelOffsetFaces(square.get(), {1}, -0.5, 0.0, &down).ok());
    BodyPtr downHeld(down);
    EXPECT_NEAR(ZRange(up.get()).first + ZRange(down).first, 0.0, 1e-6);
    EXPECT_GT(std::fabs(ZRange(up.get()).first - ZRange(down).first), 0.9);

    BodyPtr cyl = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 3), 2.0);
    int32_t side = 0;
    for (int32_t i = 1; i <= cyl->Faces().Extent(); ++i)
        if (BRepAdaptor_Surface(TopoDS::Face(cyl->Faces()(i))).GetType() == GeomAbs_Cylinder)
            side = i;
    ASSERT_GT(side, 0);
    BodyData* source = nullptr;
    ASSERT_TRUE(KernelSheetFromFaces(cyl.get(), {side}, &source).ok());
    BodyPtr sourceHeld(source);
    const double a0 = Area(source);
    EXPECT_NEAR(a0, 2.0 * kPiT * 2.0 * 3.0, 1e-6);
    BodyData* grown = nullptr;
    ASSERT_TRUE(KernelOffsetFaces(source, {1}, 1.0, 0.0, &grown).ok());
    BodyPtr grownHeld(grown);
    EXPECT_NEAR(Area(grown), 1.5 * a0, 1e-6);
    BRepAdaptor_Surface s(TopoDS::Face(grown->Faces()(1)));
    ASSERT_EQ(s.GetType(), GeomAbs_Cylinder);
    EXPECT_NEAR(s.Cylinder().Radius(), 3.0, 1e-9);
    // The retry's own fit tolerance gives the same offset.
    BodyData* retried = nullptr;
    ASSERT_TRUE(KernelOffsetFaces(source, {1}, 1.0, kOffsetRetryTolerance, &retried).ok());
    BodyPtr retriedHeld(retried);
    EXPECT_NEAR(Area(retried), 1.5 * a0, 1e-4);
}

TEST_F(SurfSweepTest, OffsetKeepsPlacementAndIds) {
    // A moved body: one face and several faces land where the faces lie, and keep their ids.
    BodyPtr block = Block(0, 0, 0, 1, 1, 1);
    ASSERT_EQ(GEI_AssignIds(block.get(), 0), 1);
    ASSERT_TRUE(KernelTranslateBody(block.get(), Pt3D(0, 0, 10)).ok());
    int32_t top = 0;
    for (int32_t i = 1; i <= block->Faces().Extent(); ++i) {
        GProp_GProps p;
        BRepGProp::SurfaceProperties(block->Faces()(i), p);
        if (std::fabs(p.CentreOfMass().Z() - 11.0) < 1e-9)
            top = i;
    }
    ASSERT_GT(top, 0);
    BodyData* one = nullptr;
    ASSERT_TRUE(KernelOffsetFaces(block.get(), {top}, 0.5, 0.0, &one).ok());
    BodyPtr oneHeld(one);
    EXPECT_NEAR(ZRange(one).first, 11.5, 1e-6);
    EXPECT_EQ(one->IdOf(one->Faces()(1)), block->IdOf(block->Faces()(top)));

    BodyData* all = nullptr;
    int32_t count = 0;
    ASSERT_TRUE(KernelOffsetFaces(block.get(), AllFaces(block.get()), 0.25, 0.0, &all, &count)
                    .ok());
    BodyPtr allHeld(all);
    EXPECT_EQ(count, 6);
    const auto z = ZRange(all);
    EXPECT_NEAR(z.first, 9.75, 1e-6);
    EXPECT_NEAR(z.second, 11.25, 1e-6);
    // Each face moved along its own normal (not grown into its neighbours).
    EXPECT_NEAR(Area(all), 6.0, 1e-6);
    EXPECT_TRUE(all->Shape().Location().IsEqual(block->Shape().Location()));
    int32_t withIds = 0;
    for (int32_t i = 1; i <= all->Faces().Extent(); ++i)
        withIds += all->IdOf(all->Faces()(i)) >= 0 ? 1 : 0;
    EXPECT_EQ(withIds, all->Faces().Extent());
}

TEST_F(SurfSweepTest, OffsetMergesFacesAndRefusesBadInput) {
    // Two coplanar squares side by side merge into one face; no usable face is not done.
    BodyData* a = nullptr;
    const Pt3D pts[6] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0),
                         Pt3D(2, 1, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    const Pt3D left[4] = {pts[0], pts[1], pts[4], pts[5]};
    const Pt3D right[4] = {pts[1], pts[2], pts[3], pts[4]};
    BodyData* l = nullptr;
    BodyData* r = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(left, 4, &l).ok());
    ASSERT_TRUE(KernelMakePolygonSheet(right, 4, &r).ok());
    BodyPtr lh(l), rh(r);
    ASSERT_TRUE(KernelBoolean(KernelBooleanOp::Unite, l, r, &a).ok());
    BodyPtr ah(a);
    ASSERT_EQ(a->Faces().Extent(), 2);
    BodyData* out = nullptr;
    ASSERT_TRUE(KernelOffsetFaces(a, {1, 2}, 1.0, 0.0, &out).ok());
    BodyPtr oh(out);
    EXPECT_EQ(out->Faces().Extent(), 1);
    EXPECT_NEAR(Area(out), 2.0, 1e-9);

    int32_t count = -1;
    EXPECT_EQ(KernelOffsetFaces(a, {7}, 1.0, 0.0, &out, &count).code, KERR_NOT_DONE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(KernelOffsetFaces(nullptr, {1}, 1.0, 0.0, &out).ok());
    EXPECT_EQ(KernelSheetFromFaces(a, {}, &out).code, KERR_NO_FACES);
}

TEST_F(SurfSweepTest, SheetFromFacesCopiesAtMostTheLimit) {
    // A staircase of 250 unit segments swept by 1: 250 unit faces, of which 200 are copied.
    std::vector<Pt3D> pts;
    // Unit segments: alternate along x and along y.
    Pt3D at(0, 0, 0);
    pts.push_back(at);
    for (int32_t i = 0; i < 250; ++i) {
        at = i % 2 == 0 ? Pt3D(at.x + 1, at.y, 0) : Pt3D(at.x, at.y + 1, 0);
        pts.push_back(at);
    }
    BodyData* wire = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(pts.data(), static_cast<int32_t>(pts.size()), false, &wire)
                    .ok());
    BodyPtr wireHeld(wire);
    BodyData* wall = nullptr;
    ASSERT_TRUE(KernelSweepWireVector(wire, Pt3D(0, 0, 1), &wall).ok());
    BodyPtr wallHeld(wall);
    ASSERT_EQ(wall->Faces().Extent(), 250);
    BodyData* out = nullptr;
    ASSERT_TRUE(KernelSheetFromFaces(wall, AllFaces(wall), &out).ok());
    BodyPtr held(out);
    EXPECT_EQ(out->Faces().Extent(), kSheetMaxFaces);
    EXPECT_NEAR(Area(out), kSheetMaxFaces * 1.0, 1e-6);
}

TEST_F(SurfSweepTest, VectorSweeps) {
    // A line of length 2 by a perpendicular vector of length 3: area 6.
    BodyPtr line = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    ASSERT_EQ(GEI_AssignIds(line.get(), 0), 1);
    BodyData* out = nullptr;
    ASSERT_TRUE(KernelSweepWireVector(line.get(), Pt3D(0, 3, 0), &out).ok());
    BodyPtr held(out);
    EXPECT_NEAR(Area(out), 6.0, 1e-9);
    EXPECT_FALSE(KernelSweepWireVector(line.get(), Pt3D(0, 0, 0), &out).ok());

    // Two disjoint lines swept one by one and united: the sum.
    BodyPtr other = Line(Pt3D(0, 0, 5), Pt3D(0, 0, 6));
    BodyData* both = nullptr;
    ASSERT_TRUE(KernelSweepWiresVector({line.get(), nullptr, other.get()}, Pt3D(0, 3, 0), &both)
                    .ok());
    BodyPtr bothHeld(both);
    EXPECT_NEAR(Area(both), 6.0 + 3.0, 1e-9);
    EXPECT_EQ(both->Faces().Extent(), 2);
    EXPECT_EQ(KernelSweepWiresVector({}, Pt3D(0, 3, 0), &both).code, KERR_NOT_DONE);
}

TEST_F(SurfSweepTest, ChainSweepAndRevolveOfWires) {
    // A circle of radius 1 along a line of length 4: 8 pi.
    BodyPtr path = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    BodyData* circle = nullptr;
    ASSERT_EQ(GEI_MakeCircleWire(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1.0, &circle), 1);
    BodyPtr circleHeld(circle);
    BodyData* pipe = nullptr;
    ASSERT_TRUE(KernelSweepWireAlongPath(circle, path.get(), &pipe).ok());
    BodyPtr pipeHeld(pipe);
    EXPECT_NEAR(Area(pipe), 8.0 * kPiT, 1e-6);
    EXPECT_TRUE(KernelIsDoubleSided(pipe));
    EXPECT_FALSE(KernelSweepWireAlongPath(circle, nullptr, &pipe).ok());

    // The line (1,0,0)-(1,0,2) about z: 4 pi for a full turn, pi for a quarter.
    BodyPtr profile = Line(Pt3D(1, 0, 0), Pt3D(1, 0, 2));
    for (const auto& [deg, area] : {std::pair{360.0, 4.0 * kPiT}, std::pair{90.0, kPiT}}) {
        BodyData* rev = nullptr;
        ASSERT_TRUE(KernelRevolve(profile.get(), Pt3D(0, 0, 0), Pt3D(0, 0, 1),
                                  KernelRadians(deg), 0.0, &rev)
                        .ok());
        BodyPtr revHeld(rev);
        EXPECT_NEAR(Area(rev), area, 1e-9) << deg;
    }
}
