// Tests of the extrusion step of profile sweeps: by distance, along a vector (along the normal,
// against it, oblique), both sides, up to a body, rigid sweeps of curved faces, failures, stable
// ids, text profiles, and the wire helpers of the sweeps.
#include "model/model_test_support.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "document/links/link_mgr.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_wires.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "solids/features/solid_sweeps.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A test helper that returns a value can't use ASSERT macros, so the check is an EXPECT. If the
// mass query fails, v stays 0 and the caller's volume comparison fails as well.
double VolumeOf(EntData* e) {
    double v = 0.0;
    EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
    return v;
}

// Kernel indexes run from 1 to the count, and the ids are gathered in that order, so comparing two
// results checks the order of the faces or edges as well as the id values.
std::vector<int32_t> IdsOf(EntData* e, KernelKind kind) {
    std::vector<int32_t> ids;
    BodyData* b = GEI_GetEntity(e);
    for (int32_t i = 1; i <= KernelCount(b, kind); ++i)
        ids.push_back(GEI_GetEntityId(KernelRef{b, kind, i}));
    return ids;
}

// Keeps the lines the log receives while it lives.
class LogLines : public Log::IAppender {
public:
    // The vector is borrowed, not owned: it has to outlive the appender.
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter& formatter, const LogRecord& record) override {
        // Each record becomes one string of its own, so the size of the vector is the number of
        // records logged.
        std::ostringstream out;
        formatter.Format(out, record);
        lines_->push_back(out.str());
    }

private:
    std::vector<std::string>* lines_;
};

// The fixture holds a unit circle at the origin with normal +z, the profile surface built from it,
// and an extrude solid linked to that profile. Tests set S2 to choose the kind of sweep: 1 by
// distance, 2 along the vector, 3 up to a body, 4 both sides.
class ExtrusionTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        circle_ = std::make_unique<CircleClass>(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
        profile_ = std::make_unique<ASurfClass>();
        profile_->SetSubType(ASURF_KIND_PROFILE);
        qenList curves;
        curves.Append(circle_.get());
        // A fatal failure here skips the test body, but TearDown still runs. At that point solid_
        // is null, which is one reason for the null check there.
        ASSERT_EQ(BuildSurfaceLoops(&curves, profile_.get(), nullptr, false), 1);
        solid_ = std::make_unique<SolidClass>();
        solid_->SetSubType(SOLID_KIND_EXTRUDE);
        solid_->S1 = 1;
        // This is the sweep distance. With the unit circle it gives a volume of pi * 1 * 1 * 2,
        // the 2 * kPi several tests expect.
        solid_->Dim[0] = 2.0;
        LinkMgr::AddLink(profile_.get(), solid_.get(), LINK_SOLID_EXTRUDE_VEC, 0, 1);
    }
    void TearDown() override {
        // The casts give the braced list a single element type, without which the loop would not
        // compile. Links are cut before anything is destroyed, so no link is left pointing to a
        // dead entity. target_ is null unless the test called UpTo.
        for (EntData* e : {static_cast<EntData*>(solid_.get()),
                           static_cast<EntData*>(profile_.get()),
                           static_cast<EntData*>(target_.get())})
            if (e != nullptr)
                LinkMgr::UnlinkEntity(e, 0, 0);
        // The solid goes before its two parents, and the circle goes last because the profile was
        // built from it.
        solid_.reset();
        target_.reset();
        profile_.reset();
        circle_.reset();
        if (DocEntities() != nullptr)
            DocEntities()->Clear(true);
        GeiTest::TearDown();
    }
    // Dim[4] to Dim[6] hold the sweep vector. It doesn't replace the distance: the vector (0, 0,
    // 5) is still expected to give a height of 2, from Dim[0].
    void Direction(Pt3D d) {
        solid_->Dim[4] = d.x;
        solid_->Dim[5] = d.y;
        solid_->Dim[6] = d.z;
    }
    // Answers 1 on success and 0 on failure. The body to extrude up to is not an argument; the
    // only tie to it is the link that UpTo adds.
    int16_t Sweep() { return GEI_SweepFeature(profile_.get(), nullptr, solid_.get()); }
    void Box(Pt3D* low, Pt3D* high) { KernelBodyBox(GEI_GetEntity(solid_.get()), low, high); }
    // A block solid as the second profile parent, the body to extrude up to.
    void UpTo(Pt3D a, Pt3D b) {
        target_ = std::make_unique<SolidClass>();
        BodyData* block = nullptr;
        // A fatal failure leaves only this helper, not the calling test, which then goes on
        // without a linked target.
        ASSERT_TRUE(KernelMakeBlock(a, b, &block).ok());
        GEI_SetEntity(target_.get(), block, 0);
        LinkMgr::AddLink(target_.get(), solid_.get(), LINK_SOLID_EXTRUDE_VEC, 0, 1);
    }

    std::unique_ptr<CircleClass> circle_;
    std::unique_ptr<ASurfClass> profile_;
    std::unique_ptr<SolidClass> solid_;
    std::unique_ptr<SolidClass> target_;
};

TEST_F(ExtrusionTest, ByDistanceAndAlongTheNormal) {
    struct Case {
        const char* what;
        int16_t s2;
        Pt3D direction;
        double low, high;
    };
    // Dim[0] is 2 in all rows, so the volume is the same and only the z range tells them apart.
    // Both sides shares the distance out, 1 below the profile and 1 above, rather than sweeping 2
    // each way.
    const Case cases[] = {
        {"by distance", 1, Pt3D(0, 0, 0), 0.0, 2.0},
        {"along the normal", 2, Pt3D(0, 0, 5), 0.0, 2.0},
        {"against the normal", 2, Pt3D(0, 0, -1), -2.0, 0.0},
        {"both sides", 4, Pt3D(0, 0, 0), -1.0, 1.0},
    };
    // The row order matters: the face count after the loop looks at the body left by the last row.
    // Two caps and one merged side make 3 faces; unmerged halves would give 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        solid_->S2 = c.s2;
        Direction(c.direction);
        ASSERT_EQ(Sweep(), 1);
        EXPECT_NEAR(VolumeOf(solid_.get()), 2 * kPi, 1e-9);
        Pt3D low, high;
        Box(&low, &high);
        EXPECT_NEAR(low.z, c.low, 1e-7);
        EXPECT_NEAR(high.z, c.high, 1e-7);
    }
    // Both sides merge the halves' side faces: a plain cylinder.
    EXPECT_EQ(KernelCount(GEI_GetEntity(solid_.get()), KernelKind::Face), 3);
}

TEST_F(ExtrusionTest, AnObliqueVectorGivesAnObliquePrism) {
    solid_->S2 = 2;
    Direction(Pt3D(0, std::sqrt(2.0), std::sqrt(2.0)));  // length 2, 45 degrees off the normal
    ASSERT_EQ(Sweep(), 1);
    // The side face is no cylinder: its volume is as exact as the mass computation.
    const double expected = 2 * kPi * std::cos(kPi / 4);
    // The volume is the base area times the height along the normal, pi * 2 * cos(45 degrees),
    // about 4.44, not the 6.28 of a straight sweep. The tolerance is relative, so it is scaled by
    // the expected value.
    EXPECT_NEAR(VolumeOf(solid_.get()), expected, kKernelMassAccuracy * expected);
    Pt3D low, high;
    Box(&low, &high);
    EXPECT_NEAR(high.z, std::sqrt(2.0), 1e-7);
    // The circle reaches y = 1 and the sweep shifts it by the square root of 2, so the top ends
    // near 2.414.
    EXPECT_NEAR(high.y, 1.0 + std::sqrt(2.0), 1e-7);
}

TEST_F(ExtrusionTest, UpToABodyEndsOnItsFace) {
    solid_->S2 = 3;
    Direction(Pt3D(0, 0, 1));
    // The block spans the whole circle and its near face lies at z = 3, so the height must be 3
    // although Dim[0] still says 2.
    UpTo(Pt3D(-5, -5, 3), Pt3D(5, 5, 4));
    ASSERT_EQ(Sweep(), 1);
    Pt3D low, high;
    Box(&low, &high);
    EXPECT_NEAR(low.z, 0.0, 1e-7);
    EXPECT_NEAR(high.z, 3.0, 1e-7);
    EXPECT_NEAR(VolumeOf(solid_.get()), 3 * kPi, 1e-6);
}

TEST_F(ExtrusionTest, AFailedSweepIsReportedAndTheBodyStays) {
    ASSERT_EQ(Sweep(), 1);
    // The pointer is kept, not a copy: the failed sweeps must leave this very body in place.
    BodyData* before = GEI_GetEntity(solid_.get());
    // A body beside the sweep is never reached.
    solid_->S2 = 3;
    Direction(Pt3D(0, 0, 1));
    UpTo(Pt3D(10, 10, 3), Pt3D(11, 11, 4));
    MessageBox_Reset();
    EXPECT_EQ(Sweep(), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(GEI_GetEntity(solid_.get()), before);

    // No profile at all: nothing reported.
    LinkMgr::UnlinkEntity(solid_.get(), 0, 0);
    MessageBox_Reset();
    EXPECT_EQ(Sweep(), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(GEI_GetEntity(solid_.get()), before);
}

TEST_F(ExtrusionTest, RebuildingKeepsTheIds) {
    // Both sides is checked too because its side faces come from a merge, and the ids must come
    // out the same after that as well.
    for (int16_t s2 : {1, 4}) {
        SCOPED_TRACE(s2);
        solid_->S2 = s2;
        ASSERT_EQ(Sweep(), 1);
        const std::vector<int32_t> faces = IdsOf(solid_.get(), KernelKind::Face);
        const std::vector<int32_t> edges = IdsOf(solid_.get(), KernelKind::Edge);
        ASSERT_EQ(Sweep(), 1);
        EXPECT_EQ(IdsOf(solid_.get(), KernelKind::Face), faces);
        EXPECT_EQ(IdsOf(solid_.get(), KernelKind::Edge), edges);
    }
}

TEST_F(ExtrusionTest, ACurvedFaceIsSweptRigid) {
    // Half a cylinder of radius 2 and height 1 as the profile: swept along its middle normal.
    BodyData* line = nullptr;
    ASSERT_TRUE(KernelMakeStraightWire(Pt3D(2, 0, 0), Pt3D(2, 0, 1), &line).ok());
    BodyData* half = nullptr;
    // The angle is in radians: kPi turns the line through half a circle around the z axis.
    ASSERT_TRUE(KernelRevolve(line, Pt3D(0, 0, 0), Pt3D(0, 0, 1), kPi, 0.0, &half).ok());
    GEI_DeleteAcisEntity(line);
    ASurfClass curved;
    GEI_SetEntity(&curved, half, 0);
    solid_->Dim[1] = 10.0;  // a draft is ignored by a rigid sweep
    // The curved face is passed directly, so it is swept and not the linked circle. With distance
    // 2 the volume is 2 * 4 * 1 = 8.
    ASSERT_TRUE(GEI_SweepToBody(solid_.get(), &curved));
    // The prism's volume: the distance times the face's shadow (4 wide, 1 high).
    EXPECT_NEAR(VolumeOf(solid_.get()), 8.0, 1e-6);
}

TEST_F(ExtrusionTest, ATextProfileSweepsBothHalvesFromItsSurface) {
    // With the link gone, the profile reaches the sweep only as an argument.
    LinkMgr::UnlinkEntity(solid_.get(), 0, 0);
    solid_->S2 = 4;
    ASSERT_TRUE(GEI_SweepToBody(solid_.get(), profile_.get()));
    EXPECT_NEAR(VolumeOf(solid_.get()), 2 * kPi, 1e-9);
    Pt3D low, high;
    Box(&low, &high);
    EXPECT_NEAR(low.z, -1.0, 1e-7);
    EXPECT_NEAR(high.z, 1.0, 1e-7);
    // The profile surface keeps its own ids.
    EXPECT_GT(GEI_GetEntityId(KernelRef{profile_->Body, KernelKind::Face, 1}), 0);
}

TEST_F(ExtrusionTest, SeparateLoopsAreExtrudedTogether) {
    CircleClass a(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
    CircleClass b(Pt3D(5, 0, 0), 1.0, Pt3D(0, 0, 1));
    qenList curves;
    curves.Append(&a);
    curves.Append(&b);
    ASurfClass two;
    ASSERT_EQ(BuildSurfaceLoops(&curves, &two, nullptr, false), 1);
    LinkMgr::UnlinkEntity(solid_.get(), 0, 0);
    solid_->S2 = 1;
    ASSERT_TRUE(GEI_SweepToBody(solid_.get(), &two));
    // Each circle gives a cylinder of 2 * kPi; if one loop were lost the result would be half of
    // this.
    EXPECT_NEAR(VolumeOf(solid_.get()), 4 * kPi, 1e-9);
    Pt3D low, high;
    Box(&low, &high);
    EXPECT_NEAR(high.z, 2.0, 1e-7);
}

TEST_F(ExtrusionTest, AProfileWireTakesTwoHundredEdges) {
    std::vector<Pt3D> points;
    // The 251 points make 250 edges, and y alternates between 0 and 0.5 so that neighbouring edges
    // never lie on one line.
    for (int i = 0; i <= 250; ++i)
        points.push_back(Pt3D(i, (i % 2) * 0.5, 0));
    BodyData* zigzag = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(points.data(), 251, false, &zigzag).ok());
    BodyPtr held(zigzag);
    ASSERT_EQ(KernelCount(zigzag, KernelKind::Edge), 250);
    std::vector<std::string> lines;
    LogManager::Instance().AddSink(new Log::Sink(new LogLines(&lines), new Log::LineFormatter));
    // Drops whatever was logged while the sink was being added, so that only lines of the next
    // call count.
    lines.clear();
    BodyPtr wire(GEI_EdgesToWire(zigzag));
    // The lines are copied and the sink is removed before the first ASSERT. A fatal failure
    // returns from the test and destroys lines, which the appender still points to.
    const std::vector<std::string> logged = lines;
    LogManager::Reset();
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(KernelCount(wire.get(), KernelKind::Edge), 200);
    // One line for the dropped edges.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("50 of 250 edges dropped"), std::string::npos) << logged[0];

    // Edges that do not chain: their cover stands in (a square given side by side).
    BodyData* first = nullptr;
    BodyPtr square(nullptr);
    const Pt3D corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Points are read in pairs, giving the edges 0-1, 2-3, 1-2 and 3-0. Each edge starts away from
    // where the one before it ended, so in this order they form no chain, although together they
    // close a square.
    ASSERT_TRUE(KernelMakeSegmentEdges(std::vector<Pt3D>{corners[0], corners[1], corners[2],
                                                         corners[3], corners[1], corners[2],
                                                         corners[3], corners[0]}
                                           .data(),
                                       8, &first)
                    .ok());
    square.reset(first);
    BodyPtr covered(GEI_EdgesToWire(square.get()));
    ASSERT_NE(covered, nullptr);
    EXPECT_EQ(KernelCount(covered.get(), KernelKind::Face), 1);

    BodyData* one = nullptr;
    ASSERT_TRUE(GEI_FirstEdgeWire(zigzag, &one).ok());
    BodyPtr oneEdge(one);
    EXPECT_EQ(KernelCount(one, KernelKind::Edge), 1);
    BodyData* none = nullptr;
    EXPECT_FALSE(GEI_FirstEdgeWire(nullptr, &none).ok());
}

TEST_F(ExtrusionTest, TheSweptFacesOnTheProfileAreKept) {
    ASSERT_EQ(Sweep(), 1);
    // The sweep has three faces. The top cap at z = 2 doesn't touch the circle at z = 0 and drops
    // out. The result is a body of its own, released by kept.
    BodyPtr kept(GEI_KeepProfileFaces(GEI_GetEntity(solid_.get()), profile_->Body));
    ASSERT_NE(kept, nullptr);
    // The bottom cap and the side face hold the profile's circle.
    EXPECT_EQ(KernelCount(kept.get(), KernelKind::Face), 2);
}

TEST_F(ExtrusionTest, TheDirectionCheck) {
    struct Case {
        Pt3D vector;
        bool oblique;
        double distance;
    };
    // The distance is read and written: a vector against the normal turns 2 into -2, and its
    // length of 3 plays no part. An oblique vector leaves the distance alone, and the zero vector
    // is answered like an oblique one.
    for (const Case& c : {Case{Pt3D(0, 0, 3), false, 2.0}, Case{Pt3D(0, 0, -3), false, -2.0},
                          Case{Pt3D(1, 0, 1), true, 2.0}, Case{Pt3D(0, 0, 0), true, 2.0}}) {
        double d = 2.0;
        bool rigid = false;
        EXPECT_EQ(GEI_ExtrudeDirectionCheck(profile_->Body, c.vector, &d, &rigid), c.oblique);
        EXPECT_EQ(d, c.distance);
        // The profile is a flat disk, so the check must not ask for a rigid sweep.
        EXPECT_FALSE(rigid);
    }
}

}  // namespace
