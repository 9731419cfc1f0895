// The body of each feature family survives a SAT and a SAB round trip as a valid body: the
// program's own entity check passes on what is read back, with the same faces and volume. The
// files hold no parameter-space curves, so the reader rebuilds them; pipes and sweeps turning
// sharply at a corner and fully rounded blocks were where that went wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/ops/body_blend.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_local_ops.h"
#include "kernel/ops/body_path_sweep.h"
#include "kernel/ops/body_patterns.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_rib_lip.h"
#include "kernel/ops/body_skin.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/ops/body_warp.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_test_support.h"
#include "kernel/prim_bodies.h"
#include "kernel/sat/sat_body.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A failed query is recorded but does not stop the test. The caller then gets whatever v holds,
// which is 0.0 if the call never wrote to it.
double Volume(BodyData* body) {
    double v = 0.0;
    EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
    return v;
}

// The body a maker handed out (taken after the call: the reference is read only here).
BodyPtr Owned(const KernelResult& r, BodyData*& body) {
    // A failure is noted here with the maker's message, and the caller gets an empty pointer
    // instead of whatever the maker left in body. Makers that build on another body do not test
    // for this themselves, so the test's own null check is what ends the run.
    EXPECT_TRUE(r.ok()) << r.Message();
    return BodyPtr(r.ok() ? body : nullptr);
}

// The corners come in by value so that callers can pass a brace list. The vector keeps the array
// behind data() alive until the kernel call has returned.
BodyPtr Polyline(std::vector<Pt3D> corners, bool closed = false) {
    BodyData* w = nullptr;
    return Owned(KernelMakePolylineWire(corners.data(), static_cast<int32_t>(corners.size()),
                                        closed, &w),
                 w);
}

BodyPtr Disk(const Pt3D& centre, const Pt3D& normal, double radius) {
    BodyData* d = nullptr;
    return Owned(KernelMakePlanarDisk(centre, normal, radius, &d), d);
}

BodyPtr Block(double x0, double y0, double z0, double x1, double y1, double z1) {
    BodyData* b = nullptr;
    return Owned(KernelMakeBlock(Pt3D(x0, y0, z0), Pt3D(x1, y1, z1), &b), b);
}

// Both operands are only borrowed, and the result gets an owner of its own. The kernel must
// therefore hand out a body separate from a and b, or it would be freed twice.
BodyPtr Boolean(KernelBooleanOp op, const BodyPtr& a, const BodyPtr& b) {
    BodyData* out = nullptr;
    return Owned(KernelBoolean(op, a.get(), b.get(), &out), out);
}

// A pipe of radius 0.5 from the origin along x to (5, 0, 0), then on to the corner point.
BodyPtr PipeTo(const Pt3D& corner) {
    BodyPtr path = Polyline({Pt3D(0, 0, 0), Pt3D(5, 0, 0), corner});
    BodyData* out = nullptr;
    // The 0.0 asks for a pipe without a bore; the bored pipe below passes 0.3 in the same place.
    // The path is freed when this function returns, so the finished pipe must not depend on it.
    return Owned(KernelMakePipe(path.get(), 0.5, 0.0, &out, nullptr), out);
}

// The direction that turns from the x axis by the angle (degrees) in the xy plane.
Pt3D Turned(double degrees, double length) {
    // The result is a corner point, not a bare direction: the turn is measured at (5, 0, 0), where
    // the first leg ends. With length 4, 60 degrees gives (7, 3.46, 0) and 90 gives (5, 4, 0). 120
    // gives (3, 3.46, 0), where the second leg runs back above the first and the corner is at its
    // sharpest.
    const double a = degrees * kPi / 180.0;
    return Pt3D(5.0 + length * std::cos(a), length * std::sin(a), 0.0);
}

// Takes the same path and radius as PipeTo but goes through the general face sweep, so the two
// ways of making one shape can be compared at equal angles. The disk sits at the start of the path
// with its normal along the first leg.
BodyPtr ChainSweep(const Pt3D& corner) {
    BodyPtr path = Polyline({Pt3D(0, 0, 0), Pt3D(5, 0, 0), corner});
    BodyPtr disk = Disk(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 0.5);
    BodyData* out = nullptr;
    return Owned(KernelSweepFaceAlongPath(disk.get(), path.get(), &out), out);
}

// What v1 and v2 mean depends on the form. A plain round uses v1 and is given 0.0 for v2, a
// chamfer takes two distances, and a round with two ends takes a radius for each end.
BodyPtr Rounded(KernelBlendForm form, double v1, double v2, bool allEdges) {
    BodyPtr block = Block(0, 0, 0, 10, 8, 6);
    std::vector<KernelBlendEdge> edges;
    // Edge numbers start at 1, hence the loop from 1 to n inclusive. A block has twelve edges, so
    // n is 12 with allEdges; otherwise edge 1 alone is blended.
    const int32_t n = allEdges ? KernelCount(block.get(), KernelKind::Edge) : 1;
    for (int32_t i = 1; i <= n; ++i) {
        KernelBlendEdge e;
        // The reference holds the block's raw pointer and an index, so the block has to outlive
        // the blend call and must not be renumbered before it.
        e.edge = KernelRef{block.get(), KernelKind::Edge, i};
        e.value1 = v1;
        e.value2 = v2;
        edges.push_back(e);
    }
    BodyData* out = nullptr;
    return Owned(KernelBlendEdges(block.get(), form, edges, &out), out);
}

// The findings of the last entity check.
std::string CheckLog() {
    std::string path;
    FILE_GetTempFilePath(path, "checkEntity.log");
    return zdtest::ReadFileBytes(path);
}

// The maker is stored as a function so that the body is built inside the test loop, under the
// trace that carries the family's name. A maker's failure is then reported against the right
// family.
struct Family {
    std::string name;
    std::function<BodyPtr()> make;
};

// Building this list makes no bodies; the kernel is first called when a family's make runs. The
// lambdas outlive this function, so they capture nothing or, in the corner loop, a copy of the
// angle.
std::vector<Family> Families() {
    std::vector<Family> f;
    // Primitives.
    f.push_back({"block on a turned frame", [] {
                     PrimFrame frame;
                     frame.origin = Pt3D(1, 2, 3);
                     // The axes are at right angles (-1 + 1 + 0 = 0) but not of unit length: they
                     // measure the square roots of 2 and 3. The third direction is along (1, -1,
                     // 2), so no face of the block is parallel to a coordinate plane.
                     frame.xAxis = Pt3D(1, 1, 0);
                     frame.yAxis = Pt3D(-1, 1, 1);
                     BodyData* b = nullptr;
                     return Owned(KernelMakePrimBlock(frame, 10, 8, 6, &b), b);
                 }});
    f.push_back({"elliptic cone", [] {
                     BodyData* b = nullptr;
                     return Owned(KernelMakePrimCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 4), 2, 1,
                                                             0.5, Pt3D(1, 0, 0), &b),
                                  b);
                 }});
    f.push_back({"cone to an apex", [] {
                     BodyData* b = nullptr;
                     return Owned(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(1, 2, 4), 2, 0, &b),
                                  b);
                 }});
    f.push_back({"torus", [] {
                     BodyData* b = nullptr;
                     return Owned(KernelMakePrimTorus(PrimFrame(), 4, 1, &b), b);
                 }});
    f.push_back({"ellipsoid", [] {
                     BodyData* b = nullptr;
                     return Owned(KernelMakePrimEllipsoid(PrimFrame(), 1, 2, 3, &b), b);
                 }});
    f.push_back({"pyramid", [] {
                     BodyData* b = nullptr;
                     return Owned(KernelMakePrimPyramid(PrimFrame(), 4, 2, 1, 0.5, 6, &b), b);
                 }});
    f.push_back({"drafted slab", [] {
                     const Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0),
                                         Pt3D(0, 3, 0)};
                     BodyData* b = nullptr;
                     return Owned(KernelMakeSlab(pts, 4, Pt3D(0, 0, 2), 10.0, &b), b);
                 }});
    // Booleans.
    f.push_back({"block with a hole", [] {
                     BodyData* c = nullptr;
                     // The cylinder runs from z = -1 to 7 through a block from 0 to 6. It sticks
                     // out by 1 at both ends, so its caps never coincide with the block's faces.
                     BodyPtr cyl = Owned(
                         KernelMakeCylinderCone(Pt3D(5, 4, -1), Pt3D(5, 4, 7), 1.5, 1.5, &c), c);
                     return Boolean(KernelBooleanOp::Subtract, Block(0, 0, 0, 10, 8, 6), cyl);
                 }});
    f.push_back({"block and sphere united", [] {
                     BodyData* s = nullptr;
                     // The centre is the block's far corner, so one eighth of the sphere lies
                     // inside the block and the rest stands out across three faces.
                     BodyPtr sphere = Owned(KernelMakeSphere(Pt3D(10, 8, 6), 3, &s), s);
                     return Boolean(KernelBooleanOp::Unite, Block(0, 0, 0, 10, 8, 6), sphere);
                 }});
    // Extrusions and revolutions.
    f.push_back({"drafted extrusion", [] {
                     BodyPtr disk = Disk(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2.0);
                     BodyData* b = nullptr;
                     return Owned(KernelExtrudeFace(disk.get(), Pt3D(0, 0, 3), 0.2, &b), b);
                 }});
    f.push_back({"revolved disk", [] {
                     // The disk lies in the xz plane with its centre 3 from the z axis. With
                     // radius 1 it stays 2 clear of the axis, so the full turn gives a ring that
                     // does not cut itself.
                     BodyPtr disk = Disk(Pt3D(3, 0, 0), Pt3D(0, 1, 0), 1.0);
                     BodyData* b = nullptr;
                     return Owned(KernelRevolve(disk.get(), Pt3D(), Pt3D(0, 0, 1), 2 * kPi, 0, &b),
                                  b);
                 }});
    f.push_back({"part turn of a square", [] {
                     const Pt3D pts[] = {Pt3D(2, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 0, 1),
                                         Pt3D(2, 0, 1)};
                     BodyData* sq = nullptr;
                     BodyPtr square = Owned(KernelMakePolygonSheet(pts, 4, &sq), sq);
                     BodyData* b = nullptr;
                     // The angle is in radians, as the full turn of 2 * kPi above shows, so 2.0 is
                     // about 115 degrees. The square has area 1 and its centre is 2.5 from the
                     // axis, which makes the volume 2.5 * 2.0 = 5.
                     return Owned(KernelRevolve(square.get(), Pt3D(), Pt3D(0, 0, 1), 2.0, 0, &b),
                                  b);
                 }});
    // Pipes and chain sweeps turning at a corner, in the plane and out of it.
    for (double angle : {60.0, 80.0, 90.0, 100.0, 110.0, 120.0}) {
        const std::string a = std::to_string(static_cast<int>(angle));
        f.push_back({"pipe turning " + a, [angle] { return PipeTo(Turned(angle, 4.0)); }});
        f.push_back({"chain sweep turning " + a, [angle] { return ChainSweep(Turned(angle, 4.0)); }});
    }
    // This is the corner of the 90 degree turn again, written as whole numbers instead of through
    // sine and cosine.
    f.push_back({"pipe (0,0,0)-(5,0,0)-(5,4,0)", [] { return PipeTo(Pt3D(5, 4, 0)); }});
    // The second leg runs along (-1, 1, 3), about 108 degrees from the x axis, so this pipe both
    // doubles back and leaves the xy plane.
    f.push_back({"pipe turning out of the plane", [] { return PipeTo(Pt3D(4, 1, 3)); }});
    f.push_back({"bored pipe", [] {
                     BodyPtr path = Polyline({Pt3D(0, 0, 0), Pt3D(5, 0, 0), Pt3D(5, 4, 0)});
                     BodyData* out = nullptr;
                     return Owned(KernelMakePipe(path.get(), 0.5, 0.3, &out, nullptr), out);
                 }});
    f.push_back({"twisted sweep", [] {
                     // A unit square in the plane x = 0, centred on the start of the path and
                     // square to it. A quarter turn carries a square onto itself, so both ends
                     // have the same outline while the sides between them are twisted.
                     const Pt3D pts[] = {Pt3D(0, -0.5, -0.5), Pt3D(0, 0.5, -0.5),
                                         Pt3D(0, 0.5, 0.5), Pt3D(0, -0.5, 0.5)};
                     BodyData* sq = nullptr;
                     BodyPtr square = Owned(KernelMakePolygonSheet(pts, 4, &sq), sq);
                     BodyPtr path = Polyline({Pt3D(0, 0, 0), Pt3D(6, 0, 0)});
                     KernelPathSweepOptions options;
                     options.twistRadians = kPi / 2;
                     BodyData* out = nullptr;
                     return Owned(KernelSweepAlongPathGeneral(square.get(), path.get(), options,
                                                              &out),
                                  out);
                 }});
    // Skins.
    f.push_back({"skin between two circles", [] {
                     BodyData* a = nullptr;
                     BodyData* b = nullptr;
                     // EXPECT is used because ASSERT returns without a value, which a lambda
                     // returning a BodyPtr does not allow.
                     EXPECT_EQ(GEI_MakeCircleWire(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2, &a), 1);
                     EXPECT_EQ(GEI_MakeCircleWire(Pt3D(0, 1, 4), Pt3D(0, 0, 1), 1, &b), 1);
                     BodyPtr low(a), high(b);
                     SkinFlags flags;
                     flags.solid = true;
                     BodyData* out = nullptr;
                     return Owned(KernelSkinSections({low.get(), high.get()}, false, flags, &out),
                                  out);
                 }});
    // Blends.
    f.push_back({"all twelve edges rounded by 1",
                 [] { return Rounded(KernelBlendForm::Round, 1.0, 0.0, true); }});
    f.push_back({"all twelve edges chamfered",
                 [] { return Rounded(KernelBlendForm::ChamferDistances, 1.0, 0.5, true); }});
    f.push_back({"variable round", [] { return Rounded(KernelBlendForm::RoundTwoEnds, 0.5, 1.5, false); }});
    // Local operations.
    f.push_back({"open shell", [] {
                     BodyPtr block = Block(0, 0, 0, 10, 8, 6);
                     BodyData* out = nullptr;
                     // The top is picked by number, so this case depends on the order in which the
                     // block numbers its faces. The tapered case relies on face 1 being a side in
                     // the same way.
                     const KernelRef top{block.get(), KernelKind::Face, 6};
                     return Owned(KernelHollowBody(block.get(), {top}, -0.5, KernelLopOptions(),
                                                   &out),
                                  out);
                 }});
    f.push_back({"closed shell", [] {
                     BodyPtr block = Block(0, 0, 0, 10, 8, 6);
                     BodyData* out = nullptr;
                     // With an empty face list nothing is opened, so the hollow stays enclosed by
                     // the walls.
                     return Owned(KernelHollowBody(block.get(), {}, -0.5, KernelLopOptions(), &out),
                                  out);
                 }});
    f.push_back({"tapered faces", [] {
                     BodyPtr block = Block(0, 0, 0, 10, 8, 6);
                     BodyData* out = nullptr;
                     const KernelRef side{block.get(), KernelKind::Face, 1};
                     return Owned(KernelTaperFaces(block.get(), {side}, Pt3D(0, 0, 0),
                                                   Pt3D(0, 0, 1), 0.1, &out),
                                  out);
                 }});
    f.push_back({"offset body", [] {
                     BodyPtr block = Block(0, 0, 0, 10, 8, 6);
                     BodyData* out = nullptr;
                     return Owned(KernelOffsetBody(block.get(), 0.5, KernelLopOptions(), &out),
                                  out);
                 }});
    f.push_back({"thickened disk", [] {
                     BodyPtr disk = Disk(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2.0);
                     BodyData* out = nullptr;
                     return Owned(KernelSheetThicken(disk.get(), 0.5, true, KernelLopOptions(),
                                                     &out),
                                  out);
                 }});
    // A pattern: copies of a tool placed along x, united with the blank.
    f.push_back({"pattern of bosses", [] {
                     BodyPtr blank = Block(0, 0, 0, 10, 8, 1);
                     BodyData* c = nullptr;
                     BodyPtr boss = Owned(
                         KernelMakeCylinderCone(Pt3D(1, 4, 0.5), Pt3D(1, 4, 3), 0.7, 0.7, &c), c);
                     // copies owns the bodies and tools borrows them. The vector may move its
                     // BodyPtr elements as it grows, but the bodies stay where they are, so the
                     // pointers in tools remain good until the lambda returns.
                     std::vector<BodyPtr> copies;
                     std::vector<const BodyData*> tools;
                     for (int k = 0; k < 4; ++k) {
                         Matrix3D placement;
                         // The shift along x is set in the fourth row; the rest of the matrix is
                         // left as constructed. It takes the values 0, 2.5, 5 and 7.5, which puts
                         // the bosses at x = 1, 3.5, 6 and 8.5. At radius 0.7 they stay apart and
                         // within the blank's length of 10.
                         placement.m[3][0] = 2.5 * k;
                         BodyData* copy = nullptr;
                         copies.push_back(
                             Owned(KernelTransformedCopy(boss.get(), placement, &copy), copy));
                         tools.push_back(copies.back().get());
                     }
                     // The union changes the blank in place, which is why the blank itself is
                     // returned. The bosses start at z = 0.5, inside the blank of height 1, so
                     // they overlap it instead of just touching.
                     EXPECT_TRUE(KernelUniteAll(blank.get(), tools).ok());
                     return blank;
                 }});
    // Warps and scaling.
    f.push_back({"twisted block", [] {
                     BodyPtr block = Block(-1, -1, 0, 1, 1, 6);
                     BodyData* out = nullptr;
                     return Owned(KernelTwistBody(block.get(), Pt3D(0, 0, 0), Pt3D(0, 0, 6), 0,
                                                  kPi / 3, 1, &out),
                                  out);
                 }});
    f.push_back({"bent block", [] {
                     BodyPtr block = Block(0, -0.5, -0.5, 10, 0.5, 0.5);
                     BodyData* out = nullptr;
                     return Owned(KernelBendBody(block.get(), Pt3D(0, 0, 0), Pt3D(1, 0, 0),
                                                 Pt3D(0, 1, 0), 5, kPi / 2, false, nullptr, &out),
                                  out);
                 }});
    f.push_back({"sphere scaled unevenly", [] {
                     BodyData* s = nullptr;
                     BodyPtr sphere = Owned(KernelMakeSphere(Pt3D(0, 0, 0), 1.5, &s), s);
                     BodyData* out = nullptr;
                     // The factors turn the sphere of radius 1.5 into an ellipsoid with half axes
                     // 3, 0.75 and 4.5, and multiply its volume by 2 * 0.5 * 3 = 3.
                     return Owned(KernelWarpScale(sphere.get(), Pt3D(), 2, 0.5, 3, &out), out);
                 }});
    // Ribs and lips.
    f.push_back({"rib", [] {
                     BodyPtr block = Block(0, 0, 0, 10, 10, 2);
                     // The line floats at z = 6, above the block's top at z = 2, so the rib
                     // direction has to point down along -z to reach the block.
                     BodyPtr line = Polyline({Pt3D(2, 5, 6), Pt3D(8, 5, 6)});
                     KernelRibParams p;
                     p.style = 3;
                     p.thickness = 1.0;
                     p.direction = Pt3D(0, 0, -1);
                     BodyData* out = nullptr;
                     return Owned(KernelRibFeature(block.get(), {line.get()}, p, &out), out);
                 }});
    return f;
}

}  // namespace

TEST_F(KernelTest, EveryFeatureFamilySurvivesSatAndSabValid) {
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.name);
        BodyPtr body = family.make();
        // An ASSERT leaves the whole test, so a body that cannot be made also keeps the later
        // families from running. The EXPECTs further down let the loop go on.
        ASSERT_NE(body, nullptr);
        // The body is checked before it is written, so a bad copy later points to the round trip
        // and not to the maker. The log is read only when the check fails, because the streamed
        // message is evaluated only then.
        ASSERT_EQ(GEI_CheckEntity(body.get()), 1) << "the body itself: " << CheckLog();
        GEI_AssignIds(body.get(), 0);
        const double volume = Volume(body.get());
        // Both formats are written from the original body, never from the copy read back, so
        // losses in SAT cannot carry over into SAB.
        for (bool binary : {false, true}) {
            SCOPED_TRACE(binary ? "SAB" : "SAT");
            std::vector<uint8_t> bytes;
            std::string err;
            ASSERT_TRUE(SatSaveBodies({body.get()}, SatWriteOptions{}, binary, bytes, err)) << err;
            std::vector<SatReadBody> back;
            ASSERT_TRUE(SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                      back, err))
                << err;
            ASSERT_EQ(back.size(), 1u);
            ASSERT_NE(back[0].body, nullptr) << back[0].message;
            // The copy takes ownership before the comparisons, so the body that was read is freed
            // at the end of each pass whether or not they hold.
            BodyPtr copy(back[0].body);
            EXPECT_EQ(GEI_CheckEntity(copy.get()), 1) << CheckLog();
            EXPECT_EQ(KernelCount(copy.get(), KernelKind::Face),
                      KernelCount(body.get(), KernelKind::Face));
            // The tolerance is relative: a volume of 480 may differ by 0.00048. Taking the
            // absolute value keeps the tolerance from going negative should the volume be
            // negative.
            EXPECT_NEAR(Volume(copy.get()), volume, 1e-6 * std::fabs(volume));
        }
    }
}

// The corner spheres of a rounded block whose frames are left-handed stay spheres in the file
// (they are written about the opposite axis, the face turned), and so do such tori and cones.
TEST_F(KernelTest, LeftHandedAnalyticSurfacesStayAnalyticInSat) {
    BodyPtr rounded = Rounded(KernelBlendForm::Round, 1.0, 0.0, true);
    ASSERT_NE(rounded, nullptr);
    std::vector<uint8_t> bytes;
    std::string err;
    // Text output is needed here because the test searches the file for the names of its surface
    // types.
    ASSERT_TRUE(SatSaveBodies({rounded.get()}, SatWriteOptions{}, false, bytes, err)) << err;
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("spline-surface"), std::string::npos);
    size_t spheres = 0;
    for (size_t at = text.find("sphere-surface"); at != std::string::npos;
         at = text.find("sphere-surface", at + 1))
        ++spheres;
    // A block has eight corners, and with all twelve edges rounded by the same radius each corner
    // becomes one sphere patch. Fewer matches would mean that some corner was written as another
    // kind of surface.
    EXPECT_EQ(spheres, 8u);
}
