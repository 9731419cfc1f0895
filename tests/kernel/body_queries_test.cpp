// Body queries: containment, volume and mass properties, closedness, planar face properties,
// colours and topology counts.
#include "kernel_test_support.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/ops/body_cover.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/kernel_body.h"
#include "kernel/prim_bodies.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_tokens.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The sheet is the open body of these tests: one unit square in the plane z = 0, with area but no
// volume. It checks with EXPECT because the ASSERT macros of GoogleTest return without a value and
// so cannot be used in a function that returns one.
BodyPtr Sheet() {
    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    BodyData* b = nullptr;
    EXPECT_TRUE(KernelMakePolygonSheet(square, 4, &b).ok());
    return BodyPtr(b);
}

} // namespace

TEST_F(KernelTest, PointClassification) {
    BodyPtr cube = UnitCube();
    struct Case {
        Pt3D p;
        int16_t in;
    };
    // Points on the boundary count as inside: the centre, a point on the face x = 1 and the corner
    // (1, 1, 1) all expect 1. A step of 0.01 beyond the face already expects 0.
    const Case cases[] = {
        {Pt3D(0.5, 0.5, 0.5), 1}, {Pt3D(1, 0.5, 0.5), 1}, {Pt3D(1, 1, 1), 1},
        {Pt3D(1.01, 0.5, 0.5), 0}, {Pt3D(-3, 0, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KernelPointInBody(c.p, cube.get()), c.in) << c.p.x;
    // A null body answers 1 here, while the area, volume and closedness queries answer 0 for null.
    // Code that calls this must not read 1 as proof that a body exists.
    EXPECT_EQ(KernelPointInBody(Pt3D(9, 9, 9), nullptr), 1);
    BodyPtr sheet = Sheet();
    EXPECT_EQ(KernelPointInBody(Pt3D(0.5, 0.5, 0), sheet.get()), 1);
    // A sheet has no thickness, so a point 0.1 above its plane is outside even though it lies over
    // the square.
    EXPECT_EQ(KernelPointInBody(Pt3D(0.5, 0.5, 0.1), sheet.get()), 0);
}

TEST_F(KernelTest, VolumeAndArea) {
    BodyPtr cube = UnitCube();
    double volume = 0;
    ASSERT_EQ(GEI_BodyMassProps(cube.get(), &volume), 1);
    EXPECT_NEAR(volume, 1.0, 0.001);
    double area = -1;
    ASSERT_EQ(KernelGetArea(cube.get(), &area), 1);
    EXPECT_NEAR(area, 6.0, 0.006);
    // Both outputs still hold good results from the calls above, so these checks show that a
    // failed call overwrites them. The two failure values differ: area becomes 0, volume becomes
    // -1.
    EXPECT_EQ(KernelGetArea(nullptr, &area), 0);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(GEI_BodyMassProps(nullptr, &volume), 0);
    EXPECT_EQ(volume, -1.0);
    double faceArea = 0;
    // Face indices start at 1. Each face of the unit cube has area 1, so the check does not depend
    // on which face comes first.
    ASSERT_EQ(GEI_GetKernelEntityArea(KernelRef{cube.get(), KernelKind::Face, 1}, &faceArea), 1);
    EXPECT_NEAR(faceArea, 1.0, 0.001);
    BodyPtr sphere = Sphere(Pt3D(1, 2, 3), 2);
    ASSERT_EQ(GEI_BodyMassProps(sphere.get(), &volume), 1);
    EXPECT_NEAR(volume, 4.0 / 3.0 * kPi * 8, 0.001 * 33.5);
}

TEST_F(KernelTest, MassPropertiesReachTheAccuracyTheyReport) {
    // Primitives and solids of revolution (Pappus: area times the path of the centroid).
    auto revolved = [](Pt3D centre, Pt3D normal, Pt3D axis) {
        BodyData* disk = nullptr;
        EXPECT_TRUE(KernelMakePlanarDisk(centre, normal, 1.0, &disk).ok());
        // The disk is released when the lambda returns, while the revolved body lives on in the
        // case table, so the solid must not depend on its profile.
        BodyPtr held(disk);
        BodyData* out = nullptr;
        EXPECT_TRUE(KernelRevolve(disk, Pt3D(), axis, 2 * kPi, 0.0, &out).ok());
        return BodyPtr(out);
    };
    BodyData* torus = nullptr;
    ASSERT_TRUE(KernelMakeTorus(Pt3D(1, 1, 1), Pt3D(0, 0, 1), 3, 1, &torus).ok());
    // Rational spline faces, which Gauss integration does not reach.
    auto Ellipsoid = [](double a, double b, double c) {
        BodyData* out = nullptr;
        EXPECT_TRUE(KernelMakePrimEllipsoid(PrimFrame(), a, b, c, &out).ok());
        return BodyPtr(out);
    };
    BodyData* cone = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 3), 2, 0.5, &cone).ok());
    struct Case {
        const char* name;
        BodyPtr body;
        double volume;
    };
    // Worked values: a disk of area pi travels 2 * pi * 3, which gives 6 * pi^2, the same as a
    // torus of radii 3 and 1. The cone is pi * h * (R^2 + R * r + r^2) / 3 = 5.25 * pi, and the
    // ellipsoid 4/3 * pi * 2 * 3 * 4 = 32 * pi.
    Case cases[] = {
        {"circle 3 from Z turned about Z", revolved(Pt3D(3, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)), 6 * kPi * kPi},
        {"circle 3 from X turned about X", revolved(Pt3D(0, 3, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0)), 6 * kPi * kPi},
        {"torus", BodyPtr(torus), 6 * kPi * kPi},
        {"sphere", Sphere(Pt3D(1, 2, 3), 2), 32.0 / 3.0 * kPi},
        {"cylinder", Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1), 2 * kPi},
        {"cone", BodyPtr(cone), kPi * 3 * (4 + 1 + 0.25) / 3},
        {"block", Block(0, 0, 0, 2, 3, 4), 24.0},
        {"ellipsoid", Ellipsoid(2, 3, 4), 32 * kPi},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The builders above only record a failure and carry on, so a null body can get this far.
        // The ASSERT ends the whole test, and later cases are then not run.
        ASSERT_NE(c.body, nullptr);
        double r[kMassRecordSize];
        ASSERT_EQ(KernelMassProperties(c.body.get(), r), 1);
        EXPECT_NEAR(r[0], c.volume, 1e-6 * c.volume);
        // Analytic faces within 1e-6; the rational spline faces of the ellipsoid are judged by
        // the spread of two integrations, a looser bound that still holds.
        EXPECT_LE(r[22], std::string(c.name) == "ellipsoid" ? 1e-5 : 1e-6);
        // r[22] is the relative error that the record claims for itself, and the real error may
        // not exceed it. The floor of 1e-12 leaves room for rounding when the claim is close to
        // zero; for the block of volume 24 it allows about 2.4e-11.
        EXPECT_LE(std::fabs(r[0] - c.volume) / c.volume, std::max(r[22], 1e-12));
        double volume = 0;
        ASSERT_EQ(GEI_BodyMassProps(c.body.get(), &volume), 1);
        EXPECT_NEAR(volume, c.volume, 1e-6 * c.volume);
    }
}

// Free-form faces measure as exactly as analytic ones: a sphere scaled into an ellipsoid (one
// rational spline face) against the closed forms, and a torus whose face a SAT round trip turns
// into a spline against the torus itself.
TEST_F(KernelTest, FreeFormFacesMeasureAsExactlyAsAnalyticOnes) {
    // The ellipsoid of semi-axes 3, 0.75 and 4.5: its area by a numerical integration of the
    // closed-form area element (to 1e-14), its volume and moments in closed form.
    const double a = 3.0, b = 0.75, c = 4.5;
    const double area = 93.49844582335585;
    const double volume = 4.0 / 3.0 * kPi * a * b * c;
    BodyPtr scaled = Sphere(Pt3D(1, -2, 0.5), 1.5);
    // Radius 1.5 times the factors 2, 0.5 and 3 gives the semi-axes 3, 0.75 and 4.5. The fixed
    // point of the scaling is the centre of the sphere, so the centroid stays at (1, -2, 0.5) and
    // both bodies can be held to the same numbers.
    ASSERT_TRUE(KernelScaleBody(scaled.get(), 2.0, 0.5, 3.0, Pt3D(1, -2, 0.5)).ok());
    BodyData* e = nullptr;
    ASSERT_TRUE(KernelMakePrimEllipsoid(PrimFrame{Pt3D(1, -2, 0.5)}, a, b, c, &e).ok());
    BodyPtr ellipsoid(e);
    for (BodyData* body : {scaled.get(), ellipsoid.get()}) {
        SCOPED_TRACE(body == scaled.get() ? "scaled sphere" : "ellipsoid");
        double measured = 0.0;
        ASSERT_EQ(KernelGetArea(body, &measured), 1);
        EXPECT_NEAR(measured, area, 1e-6 * area);
        double r[kMassRecordSize];
        ASSERT_TRUE(KernelMassProperties(body, r));
        EXPECT_NEAR(r[0], volume, 1e-6 * volume);
        EXPECT_NEAR(r[1], 1.0, 1e-6);
        EXPECT_NEAR(r[2], -2.0, 1e-6);
        EXPECT_NEAR(r[3], 0.5, 1e-6);
        // With volume as mass, a solid ellipsoid has the moment m * (b^2 + c^2) / 5 about x
        // through its centroid. Here that is 42.41 * (0.5625 + 20.25) / 5, about 176.5.
        const double moments[3] = {volume * (b * b + c * c) / 5.0, volume * (a * a + c * c) / 5.0,
                                   volume * (a * a + b * b) / 5.0};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(r[4 + k], moments[k], 1e-6 * moments[k]) << k;
        EXPECT_LE(r[22], 1e-6);
    }

    BodyData* disk = nullptr;
    // The normal along Y puts the disk in the plane y = 0, which contains the Z axis, so a full
    // turn about Z sweeps out a ring torus of radii 3 and 1.
    ASSERT_TRUE(KernelMakePlanarDisk(Pt3D(3, 0, 0), Pt3D(0, 1, 0), 1.0, &disk).ok());
    BodyPtr held(disk);
    BodyData* t = nullptr;
    ASSERT_TRUE(KernelRevolve(disk, Pt3D(), Pt3D(0, 0, 1), 2 * kPi, 0.0, &t).ok());
    BodyPtr torus(t);
    std::vector<uint8_t> bytes;
    std::string err;
    ASSERT_TRUE(SatSaveBodies({torus.get()}, SatWriteOptions{}, false, bytes, err)) << err;
    // This guards the premise of the test: unless the saved text holds a spline surface, the
    // comparison below would say nothing about spline faces.
    ASSERT_NE(std::string(bytes.begin(), bytes.end()).find("spline-surface"), std::string::npos);
    std::vector<SatReadBody> back;
    ASSERT_TRUE(SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(), back, err))
        << err;
    ASSERT_EQ(back.size(), 1u);
    // The reader hands back a raw pointer, and the BodyPtr takes it over so that it is released
    // with the test.
    BodyPtr copy(back[0].body);
    ASSERT_NE(copy, nullptr) << back[0].message;
    double before[kMassRecordSize], after[kMassRecordSize];
    ASSERT_TRUE(KernelMassProperties(torus.get(), before));
    ASSERT_TRUE(KernelMassProperties(copy.get(), after));
    EXPECT_NEAR(before[0], 6 * kPi * kPi, 1e-6 * before[0]);
    EXPECT_NEAR(after[0], before[0], 1e-6 * before[0]);
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(after[k], before[k], 1e-6) << k;
    // Entries 4 to 12 are moments, products of inertia and principal moments. The products are
    // close to zero, so the tolerance is scaled by the moment r[4] instead of by each value. The
    // principal axes from 13 on are not compared: a torus has two equal moments, which leaves the
    // directions across its axis undetermined.
    for (int k = 4; k <= 12; ++k)
        EXPECT_NEAR(after[k], before[k], 1e-6 * before[4]) << k;
    double areaBefore = 0.0, areaAfter = 0.0;
    ASSERT_EQ(KernelGetArea(torus.get(), &areaBefore), 1);
    ASSERT_EQ(KernelGetArea(copy.get(), &areaAfter), 1);
    // By Pappus the area is the circumference 2 * pi of the circle times its path 6 * pi, which is
    // 12 * pi^2.
    EXPECT_NEAR(areaBefore, 12 * kPi * kPi, 1e-6 * areaBefore);
    EXPECT_NEAR(areaAfter, areaBefore, 1e-6 * areaBefore);
}

TEST_F(KernelTest, MassPropertiesOfBoxAndCylinder) {
    BodyPtr box = Block(0, 0, 0, 2, 3, 4);
    // Layout of the record as checked here: 0 volume, 1 to 3 centroid, 4 to 6 moments about x, y
    // and z through the centroid, 7 to 9 products of inertia, 10 to 12 principal moments, 13 to 21
    // their three axes, 22 the relative error.
    double r[kMassRecordSize];
    ASSERT_EQ(KernelMassProperties(box.get(), r), 1);
    EXPECT_NEAR(r[0], 24.0, 0.024);
    EXPECT_NEAR(r[1], 1.0, 1e-6);
    EXPECT_NEAR(r[2], 1.5, 1e-6);
    EXPECT_NEAR(r[3], 2.0, 1e-6);
    // With mass 24 and sides 2, 3 and 4: 24 * (9 + 16) / 12 = 50, 24 * (4 + 16) / 12 = 40 and 24 *
    // (4 + 9) / 12 = 26.
    EXPECT_NEAR(r[4], 50.0, 0.05);  // m (b^2 + c^2) / 12 about the centroid
    EXPECT_NEAR(r[5], 40.0, 0.04);
    EXPECT_NEAR(r[6], 26.0, 0.03);
    EXPECT_NEAR(r[7], 0.0, 1e-6);
    EXPECT_NEAR(r[8], 0.0, 1e-6);
    EXPECT_NEAR(r[9], 0.0, 1e-6);
    // Principal moments pair with axes along the coordinate axes.
    for (int a = 0; a < 3; ++a) {
        // Axis a fills three entries from 13 + 3 * a and belongs to moment 10 + a. Neither the
        // order of the pairs nor the sign of an axis is assumed, so the direction picks the
        // expected moment and absolute values are compared.
        const Pt3D axis(r[13 + 3 * a], r[14 + 3 * a], r[15 + 3 * a]);
        const double ax = std::fabs(axis.x), ay = std::fabs(axis.y), az = std::fabs(axis.z);
        const double moment = r[10 + a];
        if (ax > 0.99)
            EXPECT_NEAR(moment, 50.0, 0.05);
        else if (ay > 0.99)
            EXPECT_NEAR(moment, 40.0, 0.04);
        else {
            EXPECT_NEAR(az, 1.0, 1e-6);
            EXPECT_NEAR(moment, 26.0, 0.03);
        }
    }
    EXPECT_LE(r[22], 0.001);

    BodyPtr cyl = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1);
    ASSERT_EQ(KernelMassProperties(cyl.get(), r), 1);
    EXPECT_NEAR(r[0], 2 * kPi, 0.002 * 2 * kPi);
    EXPECT_NEAR(r[3], 1.0, 1e-6);
    EXPECT_NEAR(r[6], kPi, 0.002 * kPi);            // m r^2 / 2
    EXPECT_NEAR(r[4], 7 * kPi / 6, 0.002 * kPi);    // m (3 r^2 + h^2) / 12
    // The moments about x and y are equal, so only the axis along Z is unique. The flag makes the
    // test fail if no axis points that way, as the loop alone would then check nothing.
    bool zAxisFound = false;
    for (int a = 0; a < 3; ++a)
        if (std::fabs(r[15 + 3 * a]) > 0.999) {
            zAxisFound = true;
            EXPECT_NEAR(r[10 + a], kPi, 0.002 * kPi);
        }
    EXPECT_TRUE(zAxisFound);

    KernelResult failure;
    EXPECT_EQ(KernelMassProperties(nullptr, r, &failure), 0);
    EXPECT_EQ(failure.code, KERR_NO_BODY);
    BodyPtr sheet = Sheet();
    // A sheet is a real body that encloses no volume, so its code differs from the one for a null
    // body.
    EXPECT_EQ(KernelMassProperties(sheet.get(), r, &failure), 0);
    EXPECT_EQ(failure.code, KERR_PROPERTIES);
    EXPECT_EQ(KernelMassProperties(cyl.get(), nullptr, &failure), 0);
    // The failure object still held KERR_PROPERTIES from the sheet, so this also shows that the
    // call resets it.
    EXPECT_TRUE(failure.ok());  // no record: nothing to report
    EXPECT_EQ(MessageBox_Count(), 0);  // the kernel reports nothing itself
}

TEST_F(KernelTest, Closedness) {
    BodyPtr cube = UnitCube();
    EXPECT_EQ(KernelIsClosedBody(cube.get(), nullptr), 1);
    BodyPtr sphere = Sphere(Pt3D(), 1);
    // OCCT's sphere has one face with a seam and two degenerate edges.
    EXPECT_EQ(KernelCount(sphere.get(), KernelKind::Face), 1);
    // A seam is used twice by the same face and a degenerate edge has no length. Neither may be
    // taken for an open border, so closedness cannot mean that two different faces meet at each
    // edge.
    EXPECT_EQ(KernelIsClosedBody(sphere.get(), nullptr), 1);
    BodyData* torus = nullptr;
    ASSERT_TRUE(KernelMakeTorus(Pt3D(), Pt3D(0, 0, 1), 3, 1, &torus).ok());
    BodyPtr torusOwner(torus);
    EXPECT_EQ(KernelIsClosedBody(torus, nullptr), 1);
    BodyPtr sheet = Sheet();
    EXPECT_EQ(KernelIsClosedBody(sheet.get(), nullptr), 0);
    const Pt3D line[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    BodyData* wire = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(line, 3, false, &wire).ok());
    BodyPtr wireOwner(wire);
    EXPECT_EQ(KernelIsClosedBody(wire, nullptr), 0);
    EXPECT_EQ(KernelIsClosedBody(nullptr, nullptr), 0);
    // A copy of one face of the cube is open.
    BodyData* face = nullptr;
    ASSERT_TRUE(KernelSheetFromFace(cube.get(), 1, &face).ok());
    BodyPtr faceOwner(face);
    EXPECT_EQ(KernelIsClosedBody(face, nullptr), 0);
    // A null array of size 0 asks for the count alone.
    EXPECT_EQ(KernelTolerantEdges(cube.get(), nullptr, 0), 0);
}

namespace {

// A unit cube read back from SAT text whose absolute resolution is 1e-4: the reader gives its
// edges ten times that as tolerance, which makes every edge a tolerant one.
BodyData* TolerantCube(const BodyData* cube) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(SatSaveBodies({cube}, SatWriteOptions{}, false, bytes, error)) << error;
    SatFile file;
    EXPECT_TRUE(SatParse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), file, error))
        << error;
    // The resolution has to change between parsing and building, because the bodies take their
    // edge tolerance from the header while they are built. 1e-4 leads to a tolerance of 1e-3.
    file.header.resabs = 1e-4;
    std::vector<SatReadBody> bodies;
    EXPECT_TRUE(SatReadBodies(file, bodies, error)) << error;
    // The caller owns the body and must check for null, which is what comes back when nothing was
    // read.
    return bodies.empty() ? nullptr : bodies.front().body;
}

}  // namespace

TEST_F(KernelTest, ClosednessPassesOverTolerantEdgesAndNamesThem) {
    BodyPtr cube = UnitCube();
    BodyPtr tolerant(TolerantCube(cube.get()));
    ASSERT_TRUE(tolerant);
    EXPECT_EQ(KernelTolerantEdges(tolerant.get(), nullptr, 0), 12);
    std::vector<KernelRef> met;
    // Tolerant edges do not make a body open: the answer stays true, and the edges are listed for
    // the caller to judge.
    EXPECT_TRUE(KernelIsClosedBody(tolerant.get(), &met));
    ASSERT_EQ(met.size(), 12u);
    for (size_t i = 0; i < met.size(); ++i) {
        EXPECT_EQ(met[i].body, tolerant.get());
        EXPECT_EQ(met[i].kind, KernelKind::Edge);
        // The list follows the edge order of the body, with indices from 1: met[0] is edge 1 and
        // met[11] is edge 12.
        EXPECT_EQ(met[i].index, static_cast<int32_t>(i) + 1);
    }
    met.clear();
    EXPECT_TRUE(KernelIsClosedBody(cube.get(), &met));
    EXPECT_TRUE(met.empty());
}

TEST_F(KernelTest, PlanarFaceProperties) {
    BodyPtr box = Block(0, 0, 0, 2, 1, 3);
    // Layout as checked here: 0 area, 1 to 3 centroid, 4 and 5 moments in the plane, 6 to 8 and 9
    // to 11 their two axes, 12 perimeter.
    double rec[kPlanarFaceRecordSize];
    // Find the face z = 3 (2 by 1): area 2, perimeter 6.
    bool found = false;
    for (int32_t f = 1; f <= 6; ++f) {
        ASSERT_EQ(KernelPlanarFaceProperties(KernelRef{box.get(), KernelKind::Face, f}, rec), 1);
        // The face order is not assumed. The centroid of the top face has z = 3, that of the
        // bottom 0 and those of the sides 1.5, so just one face passes.
        if (std::fabs(rec[3] - 3.0) > 1e-9)
            continue;
        found = true;
        EXPECT_NEAR(rec[0], 2.0, 0.002);
        EXPECT_NEAR(rec[1], 1.0, 1e-6);
        EXPECT_NEAR(rec[2], 0.5, 1e-6);
        EXPECT_NEAR(rec[12], 6.0, 1e-9);
        // Moments in the plane: about x (through the centroid) b^3 a / 12, about y a^3 b / 12.
        const double m1 = rec[4], m2 = rec[5];
        // The order of the two moments is left open, hence min and max: 1 * 2 / 12 is about 0.167
        // and 8 * 1 / 12 about 0.667.
        EXPECT_NEAR(std::min(m1, m2), 2.0 * 1.0 / 12.0, 1e-3);
        EXPECT_NEAR(std::max(m1, m2), 8.0 * 1.0 / 12.0, 1e-3);
        EXPECT_NEAR(rec[8], 0.0, 1e-9);   // axes lie in the plane
        EXPECT_NEAR(rec[11], 0.0, 1e-9);
    }
    EXPECT_TRUE(found);

    // The side of a cylinder is not planar: area and perimeter (the two circles; the seam
    // bounds nothing) only.
    BodyPtr cyl = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1);
    for (int32_t f = 1; f <= KernelCount(cyl.get(), KernelKind::Face); ++f) {
        ASSERT_EQ(KernelPlanarFaceProperties(KernelRef{cyl.get(), KernelKind::Face, f}, rec), 1);
        // The area tells the side from the caps: 2 * pi * r * h = 4 * pi against pi for a cap. The
        // perimeter, two circles of 2 * pi, happens to be 4 * pi as well; counting the seam of
        // length 2 would make it larger.
        if (std::fabs(rec[0] - 4 * kPi) < 0.02) {
            for (int i = 1; i <= 11; ++i)
                EXPECT_EQ(rec[i], 0.0);
            EXPECT_NEAR(rec[12], 4 * kPi, 1e-6);
        }
    }
    EXPECT_EQ(KernelPlanarFaceProperties(KernelRef(), rec), 0);
}

TEST_F(KernelTest, ColoursInherit) {
    BodyPtr cube = UnitCube();
    const KernelRef edge{cube.get(), KernelKind::Edge, 2};
    KernelRgb c;
    EXPECT_EQ(KernelGetColor(edge, 1, &c), 0);
    KernelSetColor(KernelRef::Of(cube.get()), KernelRgb{0.2, 0.4, 2.0});
    // With 1 as second argument the edge falls back on the colour of its body; with 0 only a
    // colour set on the edge itself counts, so the same edge answers 0 below until it gets its
    // own.
    ASSERT_EQ(KernelGetColor(edge, 1, &c), 1);
    EXPECT_DOUBLE_EQ(c.b, 1.0);  // clamped
    EXPECT_EQ(KernelGetColor(edge, 0, &c), 0);
    KernelSetColor(edge, KernelRgb{1, 0, 0});
    ASSERT_EQ(KernelGetColor(edge, 0, &c), 1);
    EXPECT_DOUBLE_EQ(c.r, 1.0);
    // Colours travel with copies and transforms like ids.
    ASSERT_TRUE(KernelTranslateBody(cube.get(), Pt3D(1, 0, 0)).ok());
    ASSERT_EQ(KernelGetColor(edge, 0, &c), 1);
    EXPECT_DOUBLE_EQ(c.r, 1.0);
}

TEST_F(KernelTest, TopologyCounts) {
    BodyPtr cube = UnitCube();
    // The index is the kind code. Code 6 counts 12 edges and code 8 counts 8 vertices. Code 7
    // counts the uses of edges by faces: 6 faces with 4 edges each make 24, and the single sheet
    // makes 4.
    const int32_t expected[] = {0, 1, 1, 6, 6, 0, 12, 24, 8, 0, 0, 0, 0};
    for (int16_t kind = 0; kind <= 12; ++kind)
        EXPECT_EQ(KernelCountTopology(cube.get(), kind), expected[kind]) << kind;
    BodyPtr sheet = Sheet();
    EXPECT_EQ(KernelCountTopology(sheet.get(), 1), 1);
    EXPECT_EQ(KernelCountTopology(sheet.get(), 7), 4);
    const Pt3D line[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    BodyData* wire = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(line, 3, false, &wire).ok());
    BodyPtr owner(wire);
    EXPECT_EQ(KernelCountTopology(wire, 1), 1);
    // Code 5, which is 0 for the cube, counts 1 for the wire. Its three points make two edges,
    // each used once, so codes 6 and 7 both give 2.
    EXPECT_EQ(KernelCountTopology(wire, 5), 1);
    EXPECT_EQ(KernelCountTopology(wire, 6), 2);
    EXPECT_EQ(KernelCountTopology(wire, 7), 2);
    EXPECT_EQ(KernelCountTopology(nullptr, 4), 0);
}

TEST_F(KernelTest, BodyTransformFollowsRigidMoves) {
    BodyPtr cube = UnitCube();
    Matrix3D m;
    GEI_GetBodyTransform(KernelRef::Of(cube.get()), &m);
    EXPECT_EQ(m.GetType(), MATRIX_IDENTITY);
    ASSERT_TRUE(KernelTranslateBody(cube.get(), Pt3D(1, 2, 3)).ok());
    // A reference to a face yields the transform of the body that owns it.
    GEI_GetBodyTransform(KernelRef{cube.get(), KernelKind::Face, 1}, &m);
    EXPECT_EQ(m.GetType(), MATRIX_TRANSLATION);
    // Row 3 of the matrix holds the translation (1, 2, 3), so column 1 is the y part. The inverse
    // negates it, which gives -3 for z in column 2.
    EXPECT_DOUBLE_EQ(m.m[3][1], 2.0);
    Matrix3D inverse;
    GEI_GetInverseBodyTransform(KernelRef::Of(cube.get()), &inverse);
    EXPECT_DOUBLE_EQ(inverse.m[3][2], -3.0);
}
