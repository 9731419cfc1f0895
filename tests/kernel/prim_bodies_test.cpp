// Kernel bodies of the primitive solids on plain values: sizes, placement by the frame, face and
// edge order (part of the document format), volumes and refused sizes.
#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>

#include <cmath>
#include <functional>
#include <vector>

#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/occ_body.h"
#include "kernel/prim_bodies.h"
#include "kernel_test_support.h"

namespace {

// Builds blocks, ellipsoids, cylinders, cones, pyramids, prisms, tori, spheres and slabs through
// the kernel makers and compares the results with figures worked out by hand. A maker answers with
// a result code and a raw body pointer; a BodyPtr takes that pointer over while the helpers go on
// reading the same body through it. The helpers measure with OCCT itself: volume, box extents, and
// the centres of faces and edges found by their place in the body's maps. Much of the placement
// checking uses TurnedFrame, where local (x, y, z) lands on world (y, z, x), so a maker that mixes
// up its axes gives wrong extents or centres. Refused input must yield a failure code and a null
// pointer.
constexpr double kPiT = 3.14159265358979323846;

// Local x along world y, local y along world z, local z (X x Y) along world x.
PrimFrame TurnedFrame(Pt3D origin = Pt3D()) {
    // With this frame a local point (a, b, c) lies in the world at origin + (c, a, b); the
    // expected values in the tests are written with that mapping.
    PrimFrame f;
    f.origin = origin;
    f.xAxis = Pt3D(0, 1, 0);
    f.yAxis = Pt3D(0, 0, 1);
    return f;
}

// The volume to a relative accuracy of 1e-10 (the adapter's own query is only meant to 0.1%).
double Volume(BodyData* body) {
    GProp_GProps props;
    // The last argument counts closed shells only, so a body with a gap measures as empty instead
    // of nearly right. The result is signed: an inside-out solid would come out negative and fail
    // the comparisons too.
    BRepGProp::VolumeProperties(body->Shape(), props, 1e-10, Standard_True);
    return props.Mass();
}

Pt3D Size(BodyData* body) {
    Pt3D lo, hi;
    // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one. After a failed query the test is already marked as failed and the
    // extents mean nothing.
    EXPECT_EQ(KernelBodyBox(body, &lo, &hi), 1);
    return Pt3D(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
}

// The centre of mass of a face.
gp_Pnt FaceCentre(BodyData* body, int32_t index) {
    GProp_GProps props;
    // Places in the map run from 1, not 0. The centre is the mean of the area, so on a curved face
    // it lies off the surface.
    BRepGProp::SurfaceProperties(body->Faces().FindKey(index), props);
    return props.CentreOfMass();
}

gp_Pnt EdgeMid(BodyData* body, int32_t index) {
    GProp_GProps props;
    // The centre is weighted by length: the midpoint of a straight edge, but the middle of the
    // circle for a closed circular one. Checks on a circle's plane can therefore read its height
    // from here.
    BRepGProp::LinearProperties(body->Edges().FindKey(index), props);
    return props.CentreOfMass();
}

bool Valid(BodyData* body) {
    // Checks the topology and how the geometry fits it. It does not look for faces that cut
    // through each other; the ellipsoid test asks GEI_CheckEntity for that.
    return BRepCheck_Analyzer(body->Shape()).IsValid();
}

void ExpectNear(const gp_Pnt& p, double x, double y, double z, const char* what) {
    // Each coordinate is compared on its own, so a failure shows which axis is off; the label
    // tells which face or edge was meant.
    EXPECT_NEAR(p.X(), x, 1e-9) << what;
    EXPECT_NEAR(p.Y(), y, 1e-9) << what;
    EXPECT_NEAR(p.Z(), z, 1e-9) << what;
}

}  // namespace

using PrimBodies = KernelTest;

TEST_F(PrimBodies, BlockRunsAlongTheFrameWithFixedFaceAndEdgeOrder) {
    // 2 along X (world y), 3 along Y (world z), 4 along X x Y (world x), centred at (10, 0, 0).
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        // Both passes expect ids from 1, so the counter has to go back before each block; carrying
        // on from the first pass would begin the second at 19.
        GEI_ResetIdCounter();
        BodyData* raw = nullptr;
        // All three sizes change sign together in the second pass. The expectations below stay the
        // same, so a negative size must give the same body with the same face order, not a
        // mirrored or inside-out one.
        ASSERT_TRUE(KernelMakePrimBlock(TurnedFrame(Pt3D(10, 0, 0)), 2 * sign, 3 * sign, 4 * sign, &raw).ok());
        // The body belongs to this pointer from here on; raw stays valid as a plain view of it
        // until the end of the pass.
        BodyPtr body(raw);
        EXPECT_TRUE(Valid(raw));
        EXPECT_NEAR(Volume(raw), 24.0, 1e-9);
        const Pt3D size = Size(raw);
        EXPECT_NEAR(size.x, 4.0, 1e-6);
        EXPECT_NEAR(size.y, 2.0, 1e-6);
        EXPECT_NEAR(size.z, 3.0, 1e-6);
        ASSERT_EQ(KernelCount(raw, KernelKind::Face), 6);
        ASSERT_EQ(KernelCount(raw, KernelKind::Edge), 12);
        // One run numbers the faces first and then the edges: 6 faces take 1 to 6 and 12 edges
        // take 7 to 18. The ids thus follow the map order, and a change of that order would move
        // them to other faces.
        ASSERT_EQ(GEI_AssignIds(raw, 0), 1);
        EXPECT_EQ(Ids(raw, KernelKind::Face), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(Ids(raw, KernelKind::Edge),
                  (std::vector<int32_t>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
        // Faces -x, +x, -y, +y, -z, +z of the local frame, in world terms.
        ExpectNear(FaceCentre(raw, 1), 10, -1, 0, "face 1");
        ExpectNear(FaceCentre(raw, 2), 10, 1, 0, "face 2");
        ExpectNear(FaceCentre(raw, 3), 10, 0, -1.5, "face 3");
        ExpectNear(FaceCentre(raw, 4), 10, 0, 1.5, "face 4");
        // Local z is world x, so half of the size 4 puts these two centres at 10 - 2 = 8 and 10 +
        // 2 = 12.
        ExpectNear(FaceCentre(raw, 5), 8, 0, 0, "face 5");
        ExpectNear(FaceCentre(raw, 6), 12, 0, 0, "face 6");
        // Edge order (local coordinates of the midpoints: x, y, z).
        const double e[12][3] = {{-1, -1.5, 0}, {-1, 0, 2},  {-1, 1.5, 0}, {-1, 0, -2},
                                 {1, -1.5, 0},  {1, 0, 2},   {1, 1.5, 0},  {1, 0, -2},
                                 {0, -1.5, -2}, {0, -1.5, 2}, {0, 1.5, -2}, {0, 1.5, 2}};
        // The first four edges bound the -x face, the next four the +x face, and the last four run
        // along local x between them.
        for (int32_t i = 0; i < 12; ++i) {
            // Edge i holds id i + 7, behind the six faces, while its place in the edge map is i +
            // 1.
            SCOPED_TRACE(i + 7);
            // Local (x, y, z) becomes world (10 + z, x, y). The second row, (-1, 0, 2), is
            // expected at (12, -1, 0).
            ExpectNear(EdgeMid(raw, i + 1), 10 + e[i][2], e[i][0], e[i][1], "edge");
        }
    }
}

TEST_F(PrimBodies, FrameAxesAreSquaredOrRefused) {
    // Y not square to X: the block still runs along X and X x Y.
    PrimFrame skew;
    // Taking away the part of (1, 1, 0) that runs along X leaves (0, 1, 0), so the box must
    // measure 2, 3, 4. With Y used as it stands the block would lean and its box would be wider in
    // x.
    skew.yAxis = Pt3D(1, 1, 0);
    BodyData* raw = nullptr;
    ASSERT_TRUE(KernelMakePrimBlock(skew, 2, 3, 4, &raw).ok());
    BodyPtr body(raw);
    const Pt3D size = Size(raw);
    EXPECT_NEAR(size.x, 2.0, 1e-6);
    EXPECT_NEAR(size.y, 3.0, 1e-6);
    EXPECT_NEAR(size.z, 4.0, 1e-6);

    // In turn: a Y parallel to X, which leaves nothing square to it; an X with no direction; and
    // an origin that is not a number.
    const PrimFrame bad[] = {
        {Pt3D(), Pt3D(1, 0, 0), Pt3D(2, 0, 0)},
        {Pt3D(), Pt3D(0, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(NAN, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
    };
    for (const PrimFrame& f : bad) {
        BodyData* none = nullptr;
        const KernelResult r = KernelMakePrimBlock(f, 1, 1, 1, &none);
        EXPECT_EQ(r.code, KERR_BAD_ARGUMENT);
        EXPECT_EQ(none, nullptr);
    }
}

// Frames as a damaged document may store them: axes whose length overflows or vanishes when
// squared, axes beyond the kernel's range, nearly or exactly parallel axes, values that are no
// numbers. Every maker placed by a frame refuses them with a failure answer and makes nothing
// (the axis constructors would throw on some of them).
TEST_F(PrimBodies, DamagedFramesAreRefusedByEveryMaker) {
    const double inf = INFINITY, nan = NAN;
    // The largest double is about 1.8e308. Squaring 1e160 gives 1e320, which overflows to
    // infinity, and squaring 1e-170 gives 1e-340, which vanishes to 0. The pair (3, 4, 0) and (-6,
    // -8, 0) is parallel in opposite directions, and the pair with 1e-300 and 1e-250 points the
    // same way.
    const PrimFrame bad[] = {
        {Pt3D(), Pt3D(1e160, 1e160, 0), Pt3D(0, 1, 0)},
        {Pt3D(), Pt3D(1, 0, 0), Pt3D(-1e160, 0, 1e160)},
        {Pt3D(), Pt3D(1e300, 0, 0), Pt3D(0, 1e300, 0)},
        {Pt3D(), Pt3D(1e-170, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(), Pt3D(1, 1e-300, 0), Pt3D(1e50, 1e-250, 0)},
        {Pt3D(), Pt3D(3, 4, 0), Pt3D(-6, -8, 0)},
        {Pt3D(), Pt3D(inf, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(), Pt3D(1, 0, 0), Pt3D(0, nan, 0)},
        {Pt3D(nan, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
    };
    // The wrappers give all makers one signature so that one loop can try them. Their sizes are
    // valid, as the good frame at the end of the loop shows, so a refusal can only come from the
    // frame.
    const std::function<KernelResult(const PrimFrame&, BodyData**)> makers[] = {
        [](const PrimFrame& f, BodyData** o) { return KernelMakePrimBlock(f, 10, 8, 6, o); },
        [](const PrimFrame& f, BodyData** o) { return KernelMakePrimEllipsoid(f, 1, 2, 3, o); },
        [](const PrimFrame& f, BodyData** o) { return KernelMakePrimPyramid(f, 2, 1, 1, 0, 5, o); },
        [](const PrimFrame& f, BodyData** o) { return KernelMakePrimPrism(f, 2, 1, 1, 6, o); },
        [](const PrimFrame& f, BodyData** o) { return KernelMakePrimTorus(f, 3, 1, o); },
    };
    for (size_t m = 0; m < std::size(makers); ++m) {
        for (size_t k = 0; k < std::size(bad); ++k) {
            SCOPED_TRACE(testing::Message() << "maker " << m << " frame " << k);
            // Starting from a value that is not null shows that the maker itself clears the output
            // on failure. The pointer is only compared, never followed.
            BodyData* out = reinterpret_cast<BodyData*>(0x1);
            const KernelResult r = makers[m](bad[k], &out);
            EXPECT_EQ(r.code, KERR_BAD_ARGUMENT) << r.Message();
            EXPECT_EQ(out, nullptr);
        }
        // A frame of long but usable axes places the body as a unit frame would.
        BodyData* raw = nullptr;
        // Here 1e90 squared is 1e180 and still fits in a double. Y is also oblique: without its
        // part along X it points along world y.
        ASSERT_TRUE(makers[m]({Pt3D(1, 2, 3), Pt3D(1e90, 0, 0), Pt3D(1e90, 1e90, 0)}, &raw).ok());
        BodyPtr body(raw);
        EXPECT_EQ(GEI_CheckEntity(raw), 1);
    }
}

TEST_F(PrimBodies, EllipsoidIsTwoHalvesMeetingAtLocalXZero) {
    const PrimFrame frame = TurnedFrame(Pt3D(0, 0, 5));
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        BodyData* raw = nullptr;
        // Two of the three semi-axes turn negative in the second pass while b stays 3. Volume,
        // extents and the order of the halves must not change.
        ASSERT_TRUE(KernelMakePrimEllipsoid(frame, 2 * sign, 3, 4 * sign, &raw).ok());
        BodyPtr body(raw);
        EXPECT_TRUE(Valid(raw));
        EXPECT_EQ(GEI_CheckEntity(raw), 1);  // the full check, self-intersection included
        // The volume is 4/3 * pi * 2 * 3 * 4 = 32 * pi. Dividing by it makes the tolerance
        // relative.
        EXPECT_NEAR(Volume(raw) / (32.0 * kPiT), 1.0, 1e-6);
        const Pt3D size = Size(raw);  // a along world y, b along world z, c along world x
        EXPECT_NEAR(size.x, 8.0, 1e-5);
        EXPECT_NEAR(size.y, 4.0, 1e-5);
        EXPECT_NEAR(size.z, 6.0, 1e-5);
        ASSERT_EQ(KernelCount(raw, KernelKind::Face), 2);
        // The first face is the half at local x > 0 (world y > 0).
        EXPECT_GT(FaceCentre(raw, 1).Y(), 0.5);
        // The area centre of a half lies between the cutting plane and the tip at distance 2. The
        // margin of 0.5 tells the halves apart and would also fail a face that spans both sides.
        EXPECT_LT(FaceCentre(raw, 2).Y(), -0.5);
        // The seam: the edges the two faces share lie in local x = 0.
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        // Lists for each edge the faces that use it, a face being named once even if the edge runs
        // through it twice.
        TopExp::MapShapesAndUniqueAncestors(raw->Shape(), TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        int32_t shared = 0;
        for (int32_t i = 1; i <= edgeFaces.Extent(); ++i) {
            // An edge between the halves has exactly two faces. Degenerate edges have no length,
            // so a length-weighted centre would say nothing about them.
            if (edgeFaces(i).Extent() != 2 || BRep_Tool::Degenerated(TopoDS::Edge(edgeFaces.FindKey(i))))
                continue;
            const TopoDS_Shape& f1 = edgeFaces(i).First();
            const TopoDS_Shape& f2 = edgeFaces(i).Last();
            if (f1.IsSame(f2))
                continue;  // the seam of one face
            ++shared;
            // The ancestor map has an order of its own, so the edge is looked up again in the
            // body's edge map before EdgeMid can take its place. World y is local x, hence the
            // expected 0.
            const gp_Pnt mid = EdgeMid(raw, raw->Edges().FindIndex(edgeFaces.FindKey(i)));
            EXPECT_NEAR(mid.Y(), 0.0, 1e-7);
        }
        // Without this the loop could skip every edge and the seam check would pass having tested
        // nothing.
        EXPECT_GE(shared, 1);
    }
    // Equal semi-axes still give the two-face body.
    BodyData* sphere = nullptr;
    // A ball made this way keeps the two-face layout, unlike KernelMakeSphere, whose body has a
    // single face.
    ASSERT_TRUE(KernelMakePrimEllipsoid(PrimFrame(), 1, 1, 1, &sphere).ok());
    BodyPtr owned(sphere);
    EXPECT_EQ(KernelCount(sphere, KernelKind::Face), 2);
    EXPECT_NEAR(Volume(sphere), 4.0 / 3.0 * kPiT, 1e-6);
}

TEST_F(PrimBodies, EllipsoidSemiAxesGoThroughSixDecimals) {
    EXPECT_EQ(PrimLawValue(1.23456789), 1.234568);
    EXPECT_EQ(PrimLawValue(0.0000004), 0.0);
    // The comparison is by ==, for which -0.0 equals 0.0, so a rounded result that keeps its minus
    // sign passes as well.
    EXPECT_EQ(PrimLawValue(-0.0000004), 0.0);
    EXPECT_EQ(PrimLawValue(0.0000005), 0.0);  // the binary value lies just below the half
    EXPECT_EQ(PrimLawValue(0.00000051), 0.000001);
    EXPECT_EQ(PrimLawValue(2.0), 2.0);
    EXPECT_EQ(PrimLawValue(1e300), 1e300);
    // 0.0000004 is above zero as given but rounds to 0, so the refusal has to judge the rounded
    // semi-axis.
    for (double small : {0.0, 0.0000004, double(NAN)}) {
        BodyData* none = nullptr;
        EXPECT_EQ(KernelMakePrimEllipsoid(PrimFrame(), 1, small, 1, &none).code, KERR_BAD_ARGUMENT);
        EXPECT_EQ(none, nullptr);
    }
}

TEST_F(PrimBodies, CylinderAndConeVolumesAndMajorDirection) {
    struct Case {
        const char* name;
        // The top value is the major radius at the far end; the minor one shrinks in the same
        // ratio. The row 2, 1, 1 ends in an ellipse of 1 by 0.5, with area pi * 0.5. A top of 0
        // makes an apex, and the top face drops out.
        double major, minor, top;
        double volume;
        double extentMajor, extentMinor;  // box extents along world y (major point) and world x
        int32_t faces;
    };
    const double h = 3.0;
    // Volume between two similar sections of areas a1 and a2. For the round frustum it is 3 / 3 *
    // (4 + 1 + 2) * pi = 7 * pi.
    auto frustum = [&](double a1, double a2) { return h / 3.0 * (a1 + a2 + std::sqrt(a1 * a2)); };
    const Case cases[] = {
        {"cylinder", 2, 2, 2, kPiT * 4 * h, 4, 4, 3},
        {"cone", 2, 2, 0, kPiT * 4 * h / 3, 4, 4, 2},
        {"round frustum", 2, 2, 1, frustum(kPiT * 4, kPiT), 4, 4, 3},
        {"elliptic cylinder", 2, 1, 2, kPiT * 2 * h, 4, 2, 3},
        {"elliptic frustum", 2, 1, 1, frustum(kPiT * 2, kPiT * 0.5), 4, 2, 3},
        {"elliptic cone", 2, 1, 0, kPiT * 2 * h / 3, 4, 2, 2},
        {"minor larger", 1, 2, 1, kPiT * 2 * h, 2, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* raw = nullptr;
        // The major point lies 5 from the base centre along world y, yet the extents follow the
        // radii, so it gives only a direction. The major radius is the one along it even when it
        // is the smaller: the last row measures 2 in y and 4 in x.
        const KernelResult r = KernelMakePrimCylinderCone(Pt3D(0, 0, 1), Pt3D(0, 0, 1 + h), c.major, c.minor,
                                                          c.top, Pt3D(0, 5, 1), &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(raw);
        EXPECT_TRUE(Valid(raw));
        EXPECT_NEAR(Volume(raw) / c.volume, 1.0, 1e-6);
        const Pt3D size = Size(raw);
        EXPECT_NEAR(size.y, c.extentMajor, 1e-5);
        EXPECT_NEAR(size.x, c.extentMinor, 1e-5);
        EXPECT_NEAR(size.z, h, 1e-6);
        EXPECT_EQ(KernelCount(raw, KernelKind::Face), c.faces);
    }
    const struct {
        Pt3D top;
        double major, minor, top_;
    } refused[] = {
        {Pt3D(0, 0, 1), 1, 1, 1},   // no height
        {Pt3D(0, 0, 4), -1, -1, 1}, // negative radius
        {Pt3D(0, 0, 4), 1, 0, 1},   // no minor radius
        {Pt3D(0, 0, 4), 1, 1, -1},  // negative top
        {Pt3D(0, 0, NAN), 1, 1, 1},
    };
    for (const auto& c : refused) {
        BodyData* none = nullptr;
        // Any failure code will do here, whereas most refusals in these tests ask for
        // KERR_BAD_ARGUMENT.
        EXPECT_FALSE(KernelMakePrimCylinderCone(Pt3D(0, 0, 1), c.top, c.major, c.minor, c.top_, Pt3D(1, 0, 1), &none).ok());
        EXPECT_EQ(none, nullptr);
    }
}

TEST_F(PrimBodies, PyramidsAndPrismsFromTheirSides) {
    // Six equilateral triangles of side 1, each of area sqrt(3) / 4.
    const double hexArea = 3.0 * std::sqrt(3.0) / 2.0;  // regular hexagon of radius 1
    struct Case {
        const char* name;
        bool prism;
        // The radii reach to the corners, not to the middles of the sides: a square of radius 1
        // has area 2. The second radius stretches the base across the first, so doubling it
        // doubles the volume. The prism maker takes no top value, and its rows leave that at 0.
        double height, radius, second, top;
        int32_t sides;
        double volume;
        int32_t faces;
    };
    // The square frustum has base area 2 * 2 * 2 = 8 and top area 2, so its volume is 3 / 3 * (8 +
    // 2 + sqrt(16)) = 14. Faces are one per side plus the base, and a top unless there is an apex.
    const Case cases[] = {
        {"hexagonal prism", true, 2, 1, 1, 0, 6, hexArea * 2, 8},
        {"negative height", true, -2, 1, 1, 0, 6, hexArea * 2, 8},
        {"elliptic prism", true, 2, 1, 2, 0, 6, hexArea * 2 * 2, 8},
        {"square pyramid apex", false, 3, 1, 1, 0, 4, 2.0 * 3 / 3, 5},
        {"triangular pyramid", false, -3, 1, 1, 0, 3, 3 * std::sqrt(3.0) / 4 * 3 / 3, 4},
        {"square frustum", false, 3, 2, 2, 1, 4, 3.0 / 3 * (8 + 2 + 4), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* raw = nullptr;
        const KernelResult r =
            c.prism ? KernelMakePrimPrism(TurnedFrame(), c.height, c.radius, c.second, c.sides, &raw)
                    : KernelMakePrimPyramid(TurnedFrame(), c.height, c.radius, c.second, c.top, c.sides, &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(raw);
        EXPECT_TRUE(Valid(raw));
        EXPECT_NEAR(Volume(raw) / c.volume, 1.0, 1e-9);
        EXPECT_EQ(KernelCount(raw, KernelKind::Face), c.faces);
        // The first corner of the base lies on local +x (world +y), half the height down local z.
        bool corner = false;
        for (int32_t i = 1; i <= raw->Vertices().Extent(); ++i) {
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(raw->Vertices().FindKey(i)));
            // The absolute height keeps the base at the low end for either sign: heights 2 and -2
            // with radius 1 both expect the corner at (-1, 1, 0).
            if (p.Distance(gp_Pnt(-std::fabs(c.height) / 2, c.radius, 0)) < 1e-9)
                corner = true;
        }
        EXPECT_TRUE(corner);
    }
    // Three sides are the fewest that enclose an area, and one more than kPrimMaxSides is the
    // first count refused at the upper end.
    for (int32_t sides : {2, 0, -5, kPrimMaxSides + 1}) {
        BodyData* none = nullptr;
        EXPECT_EQ(KernelMakePrimPrism(PrimFrame(), 1, 1, 1, sides, &none).code, KERR_BAD_ARGUMENT);
        EXPECT_EQ(none, nullptr);
    }
    BodyData* none = nullptr;
    EXPECT_EQ(KernelMakePrimPyramid(PrimFrame(), 1, -1, 1, 0, 4, &none).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(KernelMakePrimPyramid(PrimFrame(), 0, 1, 1, 0, 4, &none).code, KERR_BAD_ARGUMENT);
}

TEST_F(PrimBodies, TorusMinorRadiusAsPositiveAndRefusals) {
    for (double minor : {1.0, -1.0}) {
        BodyData* raw = nullptr;
        ASSERT_TRUE(KernelMakePrimTorus(TurnedFrame(Pt3D(0, 0, 2)), 3, minor, &raw).ok());
        BodyPtr body(raw);
        // The volume is 2 * pi^2 * R * r^2 with R = 3 and r = 1. The square hides the sign of r,
        // but the extents below would show a wrong use of it.
        EXPECT_NEAR(Volume(raw) / (2 * kPiT * kPiT * 3), 1.0, 1e-6);
        // Along the axis the tube is 2 * 1 wide; across it the ring measures 2 * (3 + 1) = 8.
        const Pt3D size = Size(raw);  // axis along world x
        EXPECT_NEAR(size.x, 2.0, 1e-6);
        EXPECT_NEAR(size.y, 8.0, 1e-6);
        EXPECT_NEAR(size.z, 8.0, 1e-6);
    }
    // The tube must be thinner than the ring: equal radii, which close the hole to a point, are
    // refused like a larger minor radius. A negative major radius is refused although a negative
    // minor one is accepted.
    for (const auto& c : {std::pair{1.0, 1.0}, std::pair{1.0, 2.0}, std::pair{-3.0, 1.0}, std::pair{3.0, 0.0}}) {
        BodyData* none = nullptr;
        EXPECT_EQ(KernelMakePrimTorus(PrimFrame(), c.first, c.second, &none).code, KERR_BAD_ARGUMENT);
        EXPECT_EQ(none, nullptr);
    }
}

TEST_F(PrimBodies, NonFiniteOrOutOfRangeValuesAreRefusedBeforeTheKernel) {
    const double inf = INFINITY, nan = NAN;
    auto at = [](double x, double y, double z) {
        PrimFrame f;
        f.origin = Pt3D(x, y, z);
        return f;
    };
    // Near 1e20 neighbouring doubles are 16384 apart, so adding a radius of 1 changes nothing and
    // the solid would have no width. At 1e300 any squared coordinate overflows.
    struct Case {
        const char* name;
        std::function<KernelResult(BodyData**)> make;
    } const cases[] = {
        {"sphere at inf", [&](BodyData** o) { return KernelMakeSphere(Pt3D(inf, 0, 0), 1, o); }},
        {"sphere at NaN", [&](BodyData** o) { return KernelMakeSphere(Pt3D(0, nan, 0), 1, o); }},
        {"sphere of infinite radius", [&](BodyData** o) { return KernelMakeSphere(Pt3D(), inf, o); }},
        {"sphere at 1e300", [&](BodyData** o) { return KernelMakeSphere(Pt3D(1e300, 0, 0), 1, o); }},
        {"sphere lost at 1e20", [&](BodyData** o) { return KernelMakeSphere(Pt3D(1e20, 0, 0), 1, o); }},
        {"cylinder at 1e300",
         [&](BodyData** o) { return KernelMakeCylinderCone(Pt3D(1e300, 0, 0), Pt3D(1e300, 0, 1), 1, 1, o); }},
        {"cylinder of radius 1e200",
         [&](BodyData** o) { return KernelMakeCylinderCone(Pt3D(), Pt3D(0, 0, 1), 1e200, 1e200, o); }},
        {"block at 1e300", [&](BodyData** o) { return KernelMakeBlock(Pt3D(1e300, 0, 0), Pt3D(1, 1, 1), o); }},
        {"torus at 1e300",
         [&](BodyData** o) { return KernelMakeTorus(Pt3D(1e300, 0, 0), Pt3D(0, 0, 1), 2, 1, o); }},
        {"torus of axis NaN", [&](BodyData** o) { return KernelMakeTorus(Pt3D(), Pt3D(0, 0, nan), 2, 1, o); }},
        {"prim block at 1e300", [&](BodyData** o) { return KernelMakePrimBlock(at(1e300, 0, 0), 1, 1, 1, o); }},
        {"prim block of 1e200", [&](BodyData** o) { return KernelMakePrimBlock(PrimFrame(), 1e200, 1, 1, o); }},
        {"ellipsoid at 1e300", [&](BodyData** o) { return KernelMakePrimEllipsoid(at(0, 1e300, 0), 1, 2, 3, o); }},
        {"prim cylinder at 1e300",
         [&](BodyData** o) {
             // The end points differ by a plain (0, 0, 1) and the radii are 1, so only the
             // position is out of range.
             return KernelMakePrimCylinderCone(Pt3D(1e300, 0, 0), Pt3D(1e300, 0, 1), 1, 1, 1,
                                               Pt3D(1e300, 1, 0), o);
         }},
        {"prim cone lost at 1e20",
         [&](BodyData** o) {
             // The height survives, because z stays small, but the radius is lost in x, where 1e20
             // + 1 equals 1e20.
             return KernelMakePrimCylinderCone(Pt3D(1e20, 0, 0), Pt3D(1e20, 0, 1), 1, 1, 0,
                                               Pt3D(1e20, 1, 0), o);
         }},
        {"pyramid at 1e300", [&](BodyData** o) { return KernelMakePrimPyramid(at(0, 0, 1e300), 1, 1, 1, 0, 4, o); }},
        {"prim torus at -inf", [&](BodyData** o) { return KernelMakePrimTorus(at(-inf, 0, 0), 2, 1, o); }},
        {"prim torus of major 1e200", [&](BodyData** o) { return KernelMakePrimTorus(PrimFrame(), 1e200, 1, o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* out = reinterpret_cast<BodyData*>(0x1);
        const KernelResult r = c.make(&out);
        EXPECT_EQ(r.code, KERR_BAD_ARGUMENT);
        EXPECT_EQ(out, nullptr);
    }
    // Far from the origin but still resolvable: built.
    BodyData* raw = nullptr;
    // At 1e6 doubles lie about 1e-10 apart, fine enough for a radius of 1. The volume tolerance is
    // loosened to 1e-3 for the larger rounding at this distance.
    ASSERT_TRUE(KernelMakeSphere(Pt3D(1e6, 0, 0), 1, &raw).ok());
    BodyPtr sphere(raw);
    EXPECT_NEAR(Volume(sphere.get()), 4.0 / 3.0 * kPiT, 1e-3);
}

TEST_F(PrimBodies, SlabSweepsTheProfileEitherWay) {
    // This profile repeats its first point at the end, while the reversed one is left open and
    // runs the other way round. Both must give four sides, so the repeated point adds no edge.
    const Pt3D square[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0)};
    const Pt3D reversed[] = {Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 0)};
    struct Case {
        const Pt3D* points;
        int32_t count;
        Pt3D sweep;
    };
    // A volume of +2 in all three rows shows that neither the direction of the sweep nor that of
    // the profile turns the solid inside out.
    const Case cases[] = {{square, 5, Pt3D(0, 0, 2)}, {square, 5, Pt3D(0, 0, -2)}, {reversed, 4, Pt3D(0, 0, 2)}};
    for (const Case& c : cases) {
        BodyData* raw = nullptr;
        const KernelResult r = KernelMakeSlab(c.points, c.count, c.sweep, 0.0, &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(raw);
        EXPECT_NEAR(Volume(raw), 2.0, 1e-9);
        EXPECT_EQ(KernelCount(raw, KernelKind::Face), 6);
    }
    // A positive draft widens the slab along the sweep, a negative one narrows it.
    for (double draft : {10.0, -10.0}) {
        BodyData* raw = nullptr;
        const KernelResult r = KernelMakeSlab(square, 5, Pt3D(0, 0, 1), draft, &raw);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(raw);
        // The draft is in degrees and the sweep is 1 long, so each side moves by tan(10) = 0.176
        // at the far end. The top is then 1.353 wide and the volume (1 + 1.830 + 1.353) / 3 =
        // 1.394; with -10 the width is 0.647 and the volume 0.689.
        const double d = std::tan(draft * kPiT / 180.0);
        const double top = 1 + 2 * d;
        EXPECT_NEAR(Volume(raw), (1 + top * top + top) / 3.0, 1e-9);
    }
    // Points on one line, like the two distinct points below, enclose no area to sweep.
    const Pt3D line[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)};
    const Pt3D two[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 0)};
    BodyData* none = nullptr;
    EXPECT_FALSE(KernelMakeSlab(line, 3, Pt3D(0, 0, 1), 0, &none).ok());
    EXPECT_FALSE(KernelMakeSlab(two, 3, Pt3D(0, 0, 1), 0, &none).ok());
    EXPECT_FALSE(KernelMakeSlab(square, 5, Pt3D(0, 0, 0), 0, &none).ok());
    // The tangent of the draft grows without limit towards 90 degrees, so no far end exists.
    EXPECT_FALSE(KernelMakeSlab(square, 5, Pt3D(0, 0, 1), 90, &none).ok());
    EXPECT_EQ(none, nullptr);
}

TEST_F(PrimBodies, FaceAndEdgeOrderOfEachKind) {
    // Cylinders and cones, round or elliptic: side, top, bottom; edges top (or apex), seam,
    // bottom. Ids are carried by place, so an edit between round and elliptic keeps them.
    struct Round {
        const char* name;
        double major, minor, top;
        int32_t faces;
    };
    const Round rounds[] = {
        {"cylinder", 1, 1, 1, 3},       {"elliptic cylinder", 2, 1, 2, 3}, {"frustum", 1, 1, 0.5, 3},
        {"elliptic frustum", 2, 1, 1, 3}, {"cone", 1, 1, 0, 2},           {"elliptic cone", 2, 1, 0, 2},
    };
    for (const Round& c : rounds) {
        SCOPED_TRACE(c.name);
        BodyData* raw = nullptr;
        ASSERT_TRUE(KernelMakePrimCylinderCone(Pt3D(), Pt3D(0, 0, 2), c.major, c.minor, c.top, Pt3D(1, 0, 0), &raw).ok());
        BodyPtr body(raw);
        EXPECT_TRUE(Valid(raw));
        ASSERT_EQ(KernelCount(raw, KernelKind::Face), c.faces);
        // A cone still counts three edges, since its apex is stored as a degenerate edge in the
        // place of the top circle. That keeps the seam and the bottom at places 2 and 3.
        ASSERT_EQ(KernelCount(raw, KernelKind::Edge), 3);
        EXPECT_NE(BRepAdaptor_Surface(TopoDS::Face(raw->Faces().FindKey(1))).GetType(), GeomAbs_Plane);
        if (c.faces == 3) {
            EXPECT_NEAR(FaceCentre(raw, 2).Z(), 2.0, 1e-9);
        }
        // The bottom is the last face: place 3 with a top, place 2 for a cone.
        EXPECT_NEAR(FaceCentre(raw, c.faces).Z(), 0.0, 1e-9);
        const TopoDS_Edge first = TopoDS::Edge(raw->Edges().FindKey(1));
        EXPECT_EQ(BRep_Tool::Degenerated(first), c.top == 0);
        if (c.top > 0) {
            EXPECT_NEAR(EdgeMid(raw, 1).Z(), 2.0, 1e-6);
        }
        // The seam climbs from z = 0 to z = 2, so its centre is at 1 for straight and tapered
        // sides alike.
        EXPECT_NEAR(EdgeMid(raw, 2).Z(), 1.0, 1e-6);  // the seam, on the major-radius side
        EXPECT_GT(EdgeMid(raw, 2).X(), 0.0);
        EXPECT_NEAR(EdgeMid(raw, 3).Z(), 0.0, 1e-6);
    }
    // Pyramids and prisms: the sides from the first corner on, the bottom, then the top.
    struct Poly {
        const char* name;
        double top;
        int32_t faces;
    };
    for (const Poly& c : {Poly{"prism", 1, 6}, Poly{"frustum", 0.5, 6}, Poly{"apex", 0, 5}}) {
        SCOPED_TRACE(c.name);
        BodyData* raw = nullptr;
        ASSERT_TRUE(KernelMakePrimPyramid(PrimFrame(), 2, 1, 1, c.top, 4, &raw).ok());
        BodyPtr body(raw);
        ASSERT_EQ(KernelCount(raw, KernelKind::Face), c.faces);
        // The corners lie on the axes, starting at +x, so each side spans one quadrant: side 1
        // runs from +x to +y, side 2 from +y to -x.
        const double quadrant[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (int i = 0; i < 4; ++i) {
            // Multiplying by the quadrant's sign makes the wanted value positive in all four
            // cases, so one test serves them all.
            EXPECT_GT(FaceCentre(raw, i + 1).X() * quadrant[i][0], 0.1) << i;
            EXPECT_GT(FaceCentre(raw, i + 1).Y() * quadrant[i][1], 0.1) << i;
        }
        // The four sides come first, which puts the bottom at place 5 with or without a top, at
        // minus half the height of 2.
        EXPECT_NEAR(FaceCentre(raw, 5).Z(), -1.0, 1e-9);
        if (c.faces == 6) {
            EXPECT_NEAR(FaceCentre(raw, 6).Z(), 1.0, 1e-9);
        }
    }
    // Slabs: a side per profile edge in profile order, the profile, the far end.
    const Pt3D square[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    BodyData* raw = nullptr;
    ASSERT_TRUE(KernelMakeSlab(square, 4, Pt3D(0, 0, 1), 0, &raw).ok());
    BodyPtr slab(raw);
    ExpectNear(FaceCentre(raw, 1), 0.5, 0, 0.5, "side 1");
    ExpectNear(FaceCentre(raw, 2), 1, 0.5, 0.5, "side 2");
    ExpectNear(FaceCentre(raw, 5), 0.5, 0.5, 0, "profile");
    ExpectNear(FaceCentre(raw, 6), 0.5, 0.5, 1, "far end");
    // Spheres and tori are one face each.
    BodyData* sphere = nullptr;
    BodyData* torus = nullptr;
    ASSERT_TRUE(KernelMakeSphere(Pt3D(), 1, &sphere).ok());
    ASSERT_TRUE(KernelMakePrimTorus(PrimFrame(), 2, 1, &torus).ok());
    BodyPtr s1(sphere), s2(torus);
    EXPECT_EQ(KernelCount(sphere, KernelKind::Face), 1);
    EXPECT_EQ(KernelCount(torus, KernelKind::Face), 1);
}
