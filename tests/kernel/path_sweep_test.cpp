// Sweeps along path wires and pipes: volumes against closed forms (Pappus for the arc), the
// rigid frame, the draft, the bore and its fallback, and the circle wire.
#include "kernel_test_support.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/ops/body_cover.h"
#include "kernel/kernel_errors.h"
#include "kernel/ops/body_path_sweep.h"
#include "kernel/queries/body_queries.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"

namespace {

// Builds small path wires and planar profiles, sweeps one along the other and judges the solid by
// its volume, end caps, corner points or face ids. KernelSweepFaceAlongPath takes just a profile
// and a path; KernelSweepAlongPathGeneral adds options for a rigid frame, twist, draft, a body to
// stop at and a portion of the path; KernelMakePipe needs only radii. The profile is placed at the
// start of the whole path, and the expected values rely on that. Results arrive as raw pointers,
// which a BodyPtr takes over once the call has succeeded.
constexpr double kPiT = 3.14159265358979323846;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the measurement
// fails, the test is marked failed here and carries on with v.
double Volume(BodyData* body) {
    double v = 0.0;
    EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
    return v;
}

BodyPtr Line(const Pt3D& a, const Pt3D& b) {
    BodyData* w = nullptr;
    EXPECT_TRUE(KernelMakeStraightWire(a, b, &w).ok());
    return BodyPtr(w);
}

// The quarter arc of radius 5 about the origin in z = 0 from (5, 0) to (0, 5).
BodyPtr QuarterArc() {
    // The arc is given by three points; the middle one lies at 45 degrees, 5 / sqrt(2) = 3.5355 in
    // x and y. The order of the points makes the path start at (5, 0) heading along +y, which is
    // why the profiles for it have the normal (0, 1, 0).
    const double h = 5.0 / std::sqrt(2.0);
    BodyData* w = nullptr;
    EXPECT_TRUE(KernelMakeArcWire(Pt3D(5, 0, 0), Pt3D(h, h, 0), Pt3D(0, 5, 0), &w).ok());
    return BodyPtr(w);
}

// The normal need not have unit length: the test of cornered paths passes a whole leg of the path.
BodyPtr Disk(const Pt3D& centre, const Pt3D& normal, double radius) {
    BodyData* d = nullptr;
    EXPECT_TRUE(KernelMakePlanarDisk(centre, normal, radius, &d).ok());
    return BodyPtr(d);
}

// The unit normal of the planar face of the body whose centre lies at the point, or zero.
Pt3D PlanarFaceNormalAt(const BodyData* body, const Pt3D& at) {
    // The shape maps of Open CASCADE count from 1 up to and including Extent().
    for (int32_t i = 1; i <= body->Faces().Extent(); ++i) {
        const TopoDS_Face face = TopoDS::Face(body->Faces()(i));
        BRepAdaptor_Surface surface(face);
        if (surface.GetType() != GeomAbs_Plane)
            continue;
        // The centre of mass of the face's area is the centre of a disc, so an end cap can be
        // found by the path point it sits on.
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        const gp_Pnt c = props.CentreOfMass();
        if (c.Distance(gp_Pnt(at.x, at.y, at.z)) < 1e-6) {
            // This is the axis of the underlying plane and ignores the orientation of the face.
            // Its sign therefore does not tell outward from inward, and callers compare absolute
            // values.
            const gp_Dir n = surface.Plane().Axis().Direction();
            return Pt3D(n.X(), n.Y(), n.Z());
        }
    }
    // A zero vector fails the callers' checks for a length or component, so a missing cap cannot
    // pass unnoticed.
    return Pt3D();
}

// A ring in z = 0 about the origin: a disc of radius 1 with a hole of radius 0.5.
BodyPtr Ring() {
    BodyPtr outer = Disk(Pt3D(), Pt3D(0, 0, 1), 1.0);
    BodyPtr inner = Disk(Pt3D(), Pt3D(0, 0, 1), 0.5);
    // Cutting one coplanar disc from the other leaves a face with two boundary loops and the area
    // pi * (1 - 0.25) = 0.75 pi.
    BRepAlgoAPI_Cut cut(outer->Shape(), inner->Shape());
    EXPECT_TRUE(cut.IsDone());
    return BodyPtr(NewBodyData(cut.Shape()));
}

}  // namespace

// The volume tells whether the hole survived: 7.5 pi with it over the length of 10, 10 pi if only
// the outer circle were swept.
TEST_F(KernelTest, GeneralPathSweepKeepsTheProfilesHole) {
    struct Case {
        const char* name;
        bool rigid;
        double twistDegrees, draftDegrees;
        double volume, tolerance;
    };
    // A draft scales the whole ring by the outer circle's linear law s (1 at the start), so the
    // volume is 0.75 pi times the integral of s^2 along the path.
    const double s1 = 1.0 - 10.0 * std::tan(2.0 * kPiT / 180.0) / 1.0;
    // The integral of s^2 for a scale falling evenly from 1 to s1 over 10. With s1 = 1 - 10 *
    // 0.03492 = 0.6508 it is 10 * (1 + 0.6508 + 0.4235) / 3 = 6.914, so the drafted volume is
    // about 16.29.
    const double scaled = 10.0 * (1.0 + s1 + s1 * s1) / 3.0;
    // The tolerances are relative to the volume. The twisted and drafted rows get wider ones than
    // the plain and rigid rows.
    const Case cases[] = {
        {"plain", false, 0, 0, 7.5 * kPiT, 1e-6},
        {"rigid", true, 0, 0, 7.5 * kPiT, 1e-6},
        {"twisted", false, 90, 0, 7.5 * kPiT, 1e-3},
        {"drafted", false, 0, 2, 0.75 * kPiT * scaled, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyPtr path = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
        BodyPtr profile = Ring();
        // The sweep is meant to get one face with a hole, so the cut must not have left several
        // faces or none.
        ASSERT_EQ(profile->Faces().Extent(), 1);
        KernelPathSweepOptions options;
        options.rigid = c.rigid;
        options.twistRadians = c.twistDegrees * kPiT / 180.0;
        options.draftRadians = c.draftDegrees * kPiT / 180.0;
        BodyData* out = nullptr;
        const KernelResult r = KernelSweepAlongPathGeneral(profile.get(), path.get(), options, &out);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(out);
        EXPECT_NEAR(Volume(out), c.volume, c.tolerance * c.volume);
        EXPECT_EQ(GEI_CheckEntity(out), 1);
    }
}

TEST_F(KernelTest, PathSweepVolumes) {
    struct Case {
        const char* name;
        bool general;
        bool rigid;
        double draftDegrees;
        bool arc;
        double radius;
        double volume;
        double tolerance;
        // Last and with a default, so that only the twisted row has to give it.
        double twistDegrees = 0;
    };
    // Along the arc Pappus gives the area pi times the length 5 * pi / 2, so 2.5 pi^2. The drafted
    // row is a frustum: the radius falls from 2 to 2 - 10 * tan(5 degrees) = 1.1251, and pi * 10 /
    // 3 * (4 + 2.2502 + 1.2659) = 78.7085. Twisting a circle about its own centre changes nothing,
    // so that row keeps the plain volume.
    const Case cases[] = {
        {"chain sweep along a line", false, false, 0, false, 1, 10 * kPiT, 1e-9},
        {"chain sweep along a quarter arc", false, false, 0, true, 1, 2.5 * kPiT * kPiT, 1e-6},
        {"general sweep along a line", true, false, 0, false, 1, 10 * kPiT, 1e-9},
        {"general sweep along a quarter arc", true, false, 0, true, 1, 2.5 * kPiT * kPiT, 1e-6},
        {"drafted 5 degrees along a line", true, false, 5, false, 2, 78.708486, 1e-4},
        {"twisted circle along a quarter arc", true, false, 0, true, 1, 2.5 * kPiT * kPiT, 1e-3,
         45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyPtr path = c.arc ? QuarterArc() : Line(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
        BodyPtr profile = c.arc ? Disk(Pt3D(5, 0, 0), Pt3D(0, 1, 0), c.radius)
                                : Disk(Pt3D(), Pt3D(0, 0, 1), c.radius);
        GEI_AssignIds(profile.get(), 1);
        BodyData* out = nullptr;
        KernelResult r;
        // The chain sweep takes no options, so a row with general false must leave rigid, draft
        // and twist at their defaults; they would have no effect.
        if (c.general) {
            KernelPathSweepOptions options;
            options.rigid = c.rigid;
            options.draftRadians = c.draftDegrees * kPiT / 180.0;
            options.twistRadians = c.twistDegrees * kPiT / 180.0;
            r = KernelSweepAlongPathGeneral(profile.get(), path.get(), options, &out);
        } else {
            r = KernelSweepFaceAlongPath(profile.get(), path.get(), &out);
        }
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(out);
        EXPECT_NEAR(Volume(out), c.volume, c.tolerance * c.volume);
        EXPECT_EQ(GEI_CheckEntity(out), 1);
    }
}

// Along the quarter arc the tangent turns from +y to -x. A rigid section keeps its first attitude,
// so its end cap at (0, 5, 0) still has a normal along y, while a section that follows the path
// ends with its normal along x.
TEST_F(KernelTest, PathSweepRigidKeepsTheSectionParallel) {
    BodyPtr path = QuarterArc();
    BodyPtr profile = Disk(Pt3D(5, 0, 0), Pt3D(0, 1, 0), 1);
    KernelPathSweepOptions options;
    options.rigid = true;
    BodyData* out = nullptr;
    const KernelResult r = KernelSweepAlongPathGeneral(profile.get(), path.get(), options, &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr body(out);
    const Pt3D n = PlanarFaceNormalAt(out, Pt3D(0, 5, 0));
    EXPECT_NEAR(std::fabs(n.y), 1.0, 1e-9);
    // Followed by the frame instead, the end section faces along the path's end tangent.
    BodyData* turned = nullptr;
    ASSERT_TRUE(KernelSweepFaceAlongPath(profile.get(), path.get(), &turned).ok());
    BodyPtr turnedBody(turned);
    EXPECT_NEAR(std::fabs(PlanarFaceNormalAt(turned, Pt3D(0, 5, 0)).x), 1.0, 1e-9);
}

TEST_F(KernelTest, PathSweepRefusesBadInput) {
    BodyPtr path = Line(Pt3D(), Pt3D(0, 0, 10));
    BodyPtr profile = Disk(Pt3D(), Pt3D(0, 0, 1), 2);
    // Set to null once and never reset, so the check at the end covers all three refusals.
    BodyData* out = nullptr;
    EXPECT_FALSE(KernelSweepFaceAlongPath(nullptr, path.get(), &out).ok());
    EXPECT_FALSE(KernelSweepFaceAlongPath(profile.get(), nullptr, &out).ok());
    KernelPathSweepOptions closing;
    // The radius shrinks by tan(20 degrees) = 0.364 per unit of length, and 2 / 0.364 is about
    // 5.5.
    closing.draftRadians = 20 * kPiT / 180.0;  // the radius 2 closes after 5.5 of the 10
    EXPECT_FALSE(KernelSweepAlongPathGeneral(profile.get(), path.get(), closing, &out).ok());
    EXPECT_EQ(out, nullptr);
}

TEST_F(KernelTest, PipeVolumesAndBore) {
    struct Case {
        const char* name;
        double outer;
        double inner;
        double volume;
        bool boreMissing;
    };
    // An inner radius of 0 asks for no bore, so none is missing. One equal to the outer radius
    // cannot be cut: the call still succeeds with the solid pipe and reports the missing bore
    // through the flag.
    const Case cases[] = {
        {"bored", 1.0, 0.5, 7.5 * kPiT, false},
        {"no bore", 1.0, 0.0, 10 * kPiT, false},
        {"bore not below the outer radius", 1.0, 1.0, 10 * kPiT, true},
    };
    BodyPtr path = Line(Pt3D(1, 2, 3), Pt3D(11, 2, 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* out = nullptr;
        // Starts as the opposite of the expected value, so the check passes only if the call
        // really writes the flag.
        bool missing = !c.boreMissing;
        const KernelResult r = KernelMakePipe(path.get(), c.outer, c.inner, &out, &missing);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(out);
        EXPECT_NEAR(Volume(out), c.volume, 1e-9 * c.volume);
        EXPECT_EQ(missing, c.boreMissing);
    }
    BodyData* out = nullptr;
    // An outer radius of 0 is refused outright, unlike a bore that does not fit.
    EXPECT_FALSE(KernelMakePipe(path.get(), 0.0, 0.0, &out, nullptr).ok());
    EXPECT_EQ(out, nullptr);
}

// At a corner of the path the section turns with it, the legs meeting in the mitre plane: the
// volume is the section's area times the path's length, and the end cap lies square to the
// last leg. (Carried on unturned, the section would lie along the next leg as a flat sheet.)
TEST_F(KernelTest, PipeAndSweepTurnAtTheCornersOfThePath) {
    struct Case {
        const char* name;
        std::vector<Pt3D> corners;
        bool closed;
        double inner;
        bool general;  // the general sweep of a disk instead of the pipe
    };
    // The mitre adds on the outside of a corner what it takes away on the inside, so area times
    // length holds as long as the legs are long enough. In the acute row the legs meet at 21.8
    // degrees, so the mitre reaches 0.2 / tan(10.9 degrees), about 1.04, along legs of 3 and 2.69.
    const Case cases[] = {
        {"right angle", {Pt3D(-9, 3, 0), Pt3D(-6, 3, 0), Pt3D(-6, 5, 0)}, false, 0.0, false},
        {"corners in space", {Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 2, 0), Pt3D(3, 2, 4)}, false,
         0.0, false},
        {"acute corner", {Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(0.5, 1, 0)}, false, 0.0, false},
        {"closed square", {Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 3, 0), Pt3D(0, 3, 0)}, true, 0.0,
         false},
        {"bored", {Pt3D(-9, 3, 0), Pt3D(-6, 3, 0), Pt3D(-6, 5, 0)}, false, 0.1, false},
        {"general sweep", {Pt3D(-9, 3, 0), Pt3D(-6, 3, 0), Pt3D(-6, 5, 0)}, false, 0.0, true},
    };
    const double outer = 0.2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* w = nullptr;
        ASSERT_TRUE(KernelMakePolylineWire(c.corners.data(), static_cast<int32_t>(c.corners.size()),
                                           c.closed, &w)
                        .ok());
        BodyPtr path(w);
        double length = 0.0;
        for (size_t i = 0; i + 1 < c.corners.size(); ++i)
            length += (c.corners[i + 1] - c.corners[i]).Length();
        // A closed wire has one more leg, from the last corner back to the first: the square is 4
        // * 3 = 12 long, not 9.
        if (c.closed)
            length += (c.corners.front() - c.corners.back()).Length();
        BodyData* out = nullptr;
        if (c.general) {
            // The disk faces along the first leg, so it starts square to the path as the pipe's
            // section does.
            BodyPtr disk = Disk(c.corners[0], c.corners[1] - c.corners[0], outer);
            ASSERT_TRUE(KernelSweepAlongPathGeneral(disk.get(), path.get(),
                                                    KernelPathSweepOptions(), &out)
                            .ok());
        } else {
            // The flag for a missing bore is optional; null is passed where it is of no interest.
            ASSERT_TRUE(KernelMakePipe(path.get(), outer, c.inner, &out, nullptr).ok());
        }
        BodyPtr body(out);
        const double area = kPiT * (outer * outer - c.inner * c.inner);
        EXPECT_NEAR(Volume(out), area * length, 1e-7 * area * length);
        // A closed path joins up with itself and has no end cap to look for.
        if (c.closed)
            continue;
        const Pt3D last = c.corners.back() - c.corners[c.corners.size() - 2];
        const Pt3D cap = PlanarFaceNormalAt(out, c.corners.back());
        // The product of a unit normal and the leg equals the leg's length only when the two are
        // parallel. In the right angle row that length is 2; a tilted cap gives less, and a cap
        // that was not found gives 0.
        EXPECT_NEAR(std::fabs(cap.x * last.x + cap.y * last.y + cap.z * last.z), last.Length(),
                    1e-9)
            << "the end cap square to the last leg";
    }
}

TEST_F(KernelTest, CircleWire) {
    BodyData* out = nullptr;
    // Here 0 means refused and 1 means made, unlike the calls that return a KernelResult. A radius
    // of zero and a negative one are both refused.
    EXPECT_EQ(GEI_MakeCircleWire(Pt3D(), Pt3D(0, 0, 1), 0.0, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(GEI_MakeCircleWire(Pt3D(), Pt3D(0, 0, 1), -1.0, &out), 0);
    // The normal has length 2 on purpose: it gives only a direction and must not scale the radius
    // of 3.
    ASSERT_EQ(GEI_MakeCircleWire(Pt3D(1, 1, 1), Pt3D(0, 0, 2), 3.0, &out), 1);
    BodyPtr wire(out);
    EXPECT_EQ(out->Edges().Extent(), 1);
    Pt3D start, tangent;
    ASSERT_TRUE(KernelPathStart(out, &start, &tangent));
    // Where on the circle the wire starts is left open, so only the distance from the centre (1,
    // 1) and the height are checked. The tangent must lie in the circle's plane.
    EXPECT_NEAR(std::hypot(start.x - 1, start.y - 1), 3.0, 1e-9);
    EXPECT_NEAR(start.z, 1.0, 1e-9);
    EXPECT_NEAR(tangent.z, 0.0, 1e-9);
}

TEST_F(KernelTest, PathSweepTwistTurnsTheEndSection) {
    struct Case {
        const char* name;
        double width, height, twistDegrees;
    };
    // A square turned by 90 degrees falls onto itself, and a rectangle looks the same after +90
    // and -90. Only the 30 degree row shows the direction: the corner (0.5, 1) goes to (-0.067,
    // 1.116), a place that a turn the other way leaves empty.
    const Case cases[] = {
        {"unit square a quarter turn", 1, 1, 90},
        {"1 x 2 rectangle a quarter turn", 1, 2, 90},
        {"1 x 2 rectangle turned 30 degrees", 1, 2, 30},
    };
    BodyPtr path = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double w = c.width / 2, h = c.height / 2;
        const Pt3D corners[] = {Pt3D(-w, -h, 0), Pt3D(w, -h, 0), Pt3D(w, h, 0), Pt3D(-w, h, 0)};
        BodyData* sheet = nullptr;
        ASSERT_TRUE(KernelMakePolygonSheet(corners, 4, &sheet).ok());
        BodyPtr profile(sheet);
        KernelPathSweepOptions options;
        options.twistRadians = c.twistDegrees * kPiT / 180.0;
        BodyData* out = nullptr;
        const KernelResult r = KernelSweepAlongPathGeneral(profile.get(), path.get(), options, &out);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(out);
        const double area = c.width * c.height;
        // Twisting turns each section without changing its area, so the volume stays 10 times the
        // area.
        EXPECT_NEAR(Volume(out), 10 * area, 1e-3 * 10 * area);
        // Each end corner is a start corner turned by the twist (anticlockwise about +z).
        const double a = options.twistRadians;
        int32_t ends = 0;
        for (int32_t i = 1; i <= out->Vertices().Extent(); ++i) {
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(out->Vertices()(i)));
            // Keeps only the vertices in the end plane z = 10; those of the start section are
            // skipped.
            if (std::fabs(p.Z() - 10) > 1e-6)
                continue;
            ++ends;
            // The order of the vertices is not known, so each is compared with the nearest of the
            // four turned corners.
            double best = 1e9;
            for (const Pt3D& k : corners) {
                const double x = k.x * std::cos(a) - k.y * std::sin(a);
                const double y = k.x * std::sin(a) + k.y * std::cos(a);
                best = std::min(best, std::hypot(p.X() - x, p.Y() - y));
            }
            EXPECT_LT(best, 1e-3) << p.X() << " " << p.Y();
        }
        // Without this count the test would pass when no vertex lies at the end at all.
        EXPECT_EQ(ends, 4);
    }
}

TEST_F(KernelTest, PathSweepUpToABodyAndAPortion) {
    BodyPtr line = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    BodyPtr first = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 4));
    BodyPtr second = Line(Pt3D(0, 0, 4), Pt3D(0, 0, 10));
    BodyData* joined = nullptr;
    // The pieces meet at z = 4, inside the portion from 2 to 7. The row on this path shows that
    // the fractions count along the whole length, not along one piece, and that the sweep crosses
    // the joint.
    ASSERT_TRUE(KernelUniteWires({first.get(), second.get()}, &joined).ok());
    BodyPtr twoPieces(joined);
    BodyPtr block = Block(-3, -3, 5, 3, 3, 8);
    BodyPtr profile = Disk(Pt3D(), Pt3D(0, 0, 1), 1);
    struct Case {
        const char* name;
        const BodyData* path;
        bool upTo;
        bool portion;
        double from, to;
    };
    // Each row leaves a length of 5, hence the one volume 5 pi: the block's flat underside at z =
    // 5 is wider than the disc and stops it there, and 0.2 to 0.7 of 10 is z 2 to 7. Fractions
    // given in falling order must mean the same portion.
    const Case cases[] = {
        {"up to a block from z 5", line.get(), true, false, 0, 1},
        {"between 0.2 and 0.7 of a line", line.get(), false, true, 0.2, 0.7},
        {"between 0.7 and 0.2, given the other way", line.get(), false, true, 0.7, 0.2},
        {"between 0.2 and 0.7 of a path of two pieces", twoPieces.get(), false, true, 0.2, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KernelPathSweepOptions options;
        // Null stands for no body to stop at.
        options.upTo = c.upTo ? block.get() : nullptr;
        options.portion = c.portion;
        options.portionStart = c.from;
        options.portionEnd = c.to;
        BodyData* out = nullptr;
        const KernelResult r = KernelSweepAlongPathGeneral(profile.get(), c.path, options, &out);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(out);
        EXPECT_NEAR(Volume(out), 5 * kPiT, 1e-6 * 5 * kPiT);
    }
    // A body the sweep never reaches: refused, nothing handed out.
    BodyPtr aside = Block(10, 10, 0, 12, 12, 2);
    KernelPathSweepOptions options;
    options.upTo = aside.get();
    BodyData* out = nullptr;
    // The block starts at x = 10 and the disc reaches only to 1, so they never meet. The code
    // itself is checked, so a failure for some other reason does not pass.
    EXPECT_EQ(KernelSweepAlongPathGeneral(profile.get(), line.get(), options, &out).code,
              KERR_NOT_DONE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(KernelTest, PathSweepSideFacesTakeTheProfileEdgesIds) {
    for (bool general : {false, true}) {
        SCOPED_TRACE(general ? "general sweep" : "chain sweep");
        BodyPtr path = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 10));
        BodyPtr profile = Disk(Pt3D(), Pt3D(0, 0, 1), 1.0);
        // The ids have to be given before the sweep, since its result takes them over from the
        // profile.
        GEI_AssignIds(profile.get(), 1);
        ASSERT_EQ(profile->Edges().Extent(), 1);
        const int32_t edgeId = profile->IdOf(profile->Edges()(1));
        const int32_t faceId = profile->IdOf(profile->Faces()(1));
        ASSERT_GE(edgeId, 0);
        BodyData* out = nullptr;
        const KernelResult r =
            general ? KernelSweepAlongPathGeneral(profile.get(), path.get(), {}, &out)
                    : KernelSweepFaceAlongPath(profile.get(), path.get(), &out);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(out);
        int32_t sides = 0, caps = 0;
        for (int32_t i = 1; i <= out->Faces().Extent(); ++i) {
            const TopoDS_Face face = TopoDS::Face(out->Faces()(i));
            // A plane means a cap only because the profile's one edge is a circle. A profile with
            // straight edges would give flat sides too, and they would be counted here.
            if (BRepAdaptor_Surface(face).GetType() == GeomAbs_Plane)
                caps += out->IdOf(face) == faceId ? 1 : 0;
            else
                sides += out->IdOf(face) == edgeId ? 1 : 0;
        }
        // The circle is a single edge, so it makes a single side face, which carries the id of
        // that edge.
        EXPECT_EQ(sides, 1);
        EXPECT_EQ(caps, 2);  // both caps; the id pass of the store derives one anew
    }
}
