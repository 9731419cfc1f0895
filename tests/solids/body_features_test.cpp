// The entity side of covers, Booleans, splits, trims, extrusions and revolutions: which values
// of the feature solid they read and write, what they store, what they report, and that the
// same inputs give the same ids.
#include "model/model_test_support.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/line_class.h"
#include "entities/surf_class.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_cover.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_split.h"
#include "kernel/ops/body_sweep.h"
#include "model/gei_entity.h"
#include "solids/features/solid_booleans.h"
#include "solids/solid_class.h"
#include "solids/features/solid_sweeps.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surface_kernel.h"

namespace {

constexpr double kPiT = 3.14159265358979323846;

// A solid entity holding a block.
std::unique_ptr<SolidClass> BlockSolid(double x0, double y0, double z0, double x1, double y1,
                                       double z1) {
    // The entity takes the body over here: the tests that build entities this way do not delete it
    // themselves, while bodies that stay outside an entity are released with GEI_DeleteAcisEntity.
    auto solid = std::make_unique<SolidClass>();
    BodyData* b = nullptr;
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed build is
    // recorded and the helper carries on with whatever b holds.
    EXPECT_TRUE(KernelMakeBlock(Pt3D(x0, y0, z0), Pt3D(x1, y1, z1), &b).ok());
    GEI_SetEntity(solid.get(), b, 0);
    return solid;
}

std::unique_ptr<SolidClass> CylinderSolid(Pt3D base, Pt3D top, double r) {
    auto solid = std::make_unique<SolidClass>();
    BodyData* b = nullptr;
    EXPECT_TRUE(KernelMakeCylinderCone(base, top, r, r, &b).ok());
    GEI_SetEntity(solid.get(), b, 0);
    return solid;
}

// A closed polyline through the corners (counterclockwise seen from the normal).
std::unique_ptr<LineClass> Loop(std::vector<Pt3D> corners) {
    // Closing means repeating the first corner, so four corners become five points. The list must
    // not be empty, since front() of an empty vector is undefined. The vector is a by-value copy,
    // so the caller's corners stay as they were.
    corners.push_back(corners.front());
    return std::make_unique<LineClass>(corners.data(), static_cast<int32_t>(corners.size()));
}

// The corners run counterclockwise seen from +z, so the profile normal is +z. SquareLoop(5, 5, 10,
// 10.0) spans 5..15 in x and y at height 10.
std::unique_ptr<LineClass> SquareLoop(double x0, double y0, double size, double z = 0.0) {
    return Loop({Pt3D(x0, y0, z), Pt3D(x0 + size, y0, z), Pt3D(x0 + size, y0 + size, z),
                 Pt3D(x0, y0 + size, z)});
}

// Starting v at zero means that a failed query also fails the volume comparison that follows it in
// the callers, besides the check here.
double VolumeOf(EntData* e) {
    double v = 0.0;
    EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
    return v;
}

double VolumeOf(BodyData* b) {
    double v = 0.0;
    EXPECT_EQ(GEI_BodyMassProps(b, &v), 1);
    return v;
}

// The ids come back in the kernel's face order. Comparing two of these lists with == therefore
// checks both the numbering and the order of the faces.
std::vector<int32_t> FaceIds(EntData* e) {
    std::vector<int32_t> ids;
    BodyData* b = GEI_GetEntity(e);
    // Kernel face indices run from 1 up to and including the count, so a loop from 0 to count - 1
    // would ask for a face 0 and miss the last one.
    for (int32_t i = 1; i <= KernelCount(b, KernelKind::Face); ++i)
        ids.push_back(GEI_GetEntityId(KernelRef{b, KernelKind::Face, i}));
    return ids;
}

// Deletes the bodies of a pieces list.
struct Pieces {
    // The list owns the bodies put in it. Cleaning up in the destructor also covers an ASSERT that
    // leaves the test early. Copying a Pieces would delete the same bodies twice, so the tests
    // pass the address of the inner list instead.
    qenList list;
    ~Pieces() {
        for (int32_t i = 0; i < list.GetCount(); ++i)
            GEI_DeleteAcisEntity(static_cast<BodyData*>(list.GetItem(i)));
    }
    // There is no range check here, so a test should first establish the count, with an ASSERT
    // where a short list would make the access invalid.
    BodyData* at(int32_t i) const { return static_cast<BodyData*>(list.GetItem(i)); }
};

// Makes the first Boolean attempts fail through the kernel's test seam and records every
// attempt: its kind, the resolution in force and the tool's high box corner.
struct ForcedFailures {
    // The state is static because the probe is a plain function with no object passed to it. Two
    // live instances would share the counter and the log, and the first one destroyed would unhook
    // the probe for both, so keep one at a time.
    struct Attempt {
        int16_t op;
        double resAbs;
        Pt3D toolHigh;
    };
    static inline int failuresLeft = 0;
    static inline std::vector<Attempt> attempts;

    // The counter and the log are reset before the probe is installed, so nothing left from an
    // earlier case can reach the first recorded attempt.
    explicit ForcedFailures(int count) {
        failuresLeft = count;
        attempts.clear();
        KernelSetBooleanProbe(&Probe);
    }
    ~ForcedFailures() { KernelSetBooleanProbe(nullptr); }
    // Returning true makes the attempt fail. The tool's box is measured during the call, so it
    // shows the size the tool has on that attempt, whether grown or scaled down.
    static bool Probe(int16_t op, double resAbs, const BodyData* tool) {
        Pt3D low, high;
        // KernelBodyBox takes a non-const body, hence the cast. The probe itself just reads the
        // box.
        KernelBodyBox(const_cast<BodyData*>(tool), &low, &high);
        attempts.push_back({op, resAbs, high});
        // The old value is tested before the decrement. With a count of 2 the calls answer true,
        // true, false; after that the counter is negative and the answer stays false.
        return failuresLeft-- > 0;
    }
};

}  // namespace

// ---- Booleans -------------------------------------------------------------------------------

TEST_F(GeiTest, UnionLadderRungsLooserResolutionThenAGrownTool) {
    constexpr double kRest = kKernelRestingResAbs;
    // With n forced failures the ladder makes n + 1 attempts, up to its three rungs. The length of
    // the resolutions list is therefore also the expected number of attempts.
    struct Case {
        const char* what;
        int failures;
        int16_t stored;
        std::vector<double> resolutions;  // of the attempts, in order
        double toolHighX;                 // the tool's high x on the last attempt
    };
    // The third rung goes back to the resting resolution and enlarges the tool instead, so the two
    // remedies are not combined. The tool's high x starts at 2.0 and is multiplied by the growth
    // factor on that rung.
    const Case cases[] = {
        {"first try", 0, 1, {kRest}, 2.0},
        {"looser resolution", 1, 1, {kRest, kRetryResAbs}, 2.0},
        {"grown tool", 2, 1, {kRest, kRetryResAbs, kRest}, 2.0 * kUnionToolGrowth},
        {"every rung fails", 3, 0, {kRest, kRetryResAbs, kRest}, 2.0 * kUnionToolGrowth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The message count is shared by all cases of the loop. Without the reset, a later case
        // would also count the messages of earlier ones.
        MessageBox_Reset();
        auto blank = BlockSolid(0, 0, 0, 1, 1, 1);
        auto tool = BlockSolid(0.5, 0, 0, 2, 1, 1);
        qenList tools;
        tools.Append(tool.get());
        // The result starts with a body far from the operands, so that a failed union which
        // replaced or dropped it would show up in the pointer comparison below.
        auto result = BlockSolid(5, 5, 5, 6, 6, 6);
        BodyData* previous = GEI_GetEntity(result.get());
        {
            // The inner scope unhooks the probe before the checks further down. The static log
            // could still be read afterwards, until the next instance clears it.
            ForcedFailures forced(c.failures);
            EXPECT_EQ(GEI_UniteBodies(blank.get(), &tools, result.get()), c.stored);
            // This must be fatal, because the loop below indexes the attempts by the expected
            // count and back() needs at least one entry.
            ASSERT_EQ(ForcedFailures::attempts.size(), c.resolutions.size());
            for (size_t i = 0; i < c.resolutions.size(); ++i) {
                EXPECT_EQ(ForcedFailures::attempts[i].op, 0);
                EXPECT_EQ(ForcedFailures::attempts[i].resAbs, c.resolutions[i]) << i;
            }
            EXPECT_NEAR(ForcedFailures::attempts.back().toolHigh.x, c.toolHighX, 1e-9);
        }
        // The resolution is a global kernel setting. Every outcome, including total failure, has
        // to put it back, or later kernel work would run at the looser value.
        EXPECT_EQ(KernelOptions_GetResAbs(), kRest);
        // The tool entity itself never grows.
        EXPECT_NEAR(VolumeOf(tool.get()), 1.5, 1e-9);
        if (c.stored) {
            // The stored body holds the tool as it was on the rung that worked.
            Pt3D low, high;
            KernelBodyBox(GEI_GetEntity(result.get()), &low, &high);
            EXPECT_NEAR(high.x, c.toolHighX, 1e-7);
            EXPECT_EQ(MessageBox_Count(), 0);
        } else {
            // A failure leaves the very same body in the result, so the pointer is compared and
            // not just the shape. The three failed rungs together give a single message.
            EXPECT_EQ(GEI_GetEntity(result.get()), previous);
            EXPECT_EQ(MessageBox_Count(), 1);
        }
    }
}

// Both attempts use the two resolutions in turn; there is no third rung with a grown tool as in
// the union. The report argument decides how a double failure shows: 1 gives answer 0 and a
// message, 0 gives answer -1 and none.
TEST_F(GeiTest, IntersectionRetriesOnceThenFailsLoudlyOrSilently) {
    struct Case {
        const char* what;
        int failures;
        int16_t report;
        int16_t answer;
        int32_t messages;
    };
    const Case cases[] = {
        {"the retry works", 1, 1, 1, 0},
        {"both fail, reported", 2, 1, 0, 1},
        {"both fail, silent", 2, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox_Reset();
        auto a = BlockSolid(0, 0, 0, 2, 2, 2);
        auto b = BlockSolid(1, 1, 1, 3, 3, 3);
        auto result = BlockSolid(5, 5, 5, 6, 6, 6);
        // Seven is neither of the contact values 0 and 1, so finding 1 afterwards proves that the
        // call wrote the flag.
        result->S1 = 7;
        BodyData* previous = GEI_GetEntity(result.get());
        {
            ForcedFailures forced(c.failures);
            EXPECT_EQ(GEI_IntersectBodies(a.get(), b.get(), result.get(), c.report), c.answer);
            // Each case forces at least the first attempt to fail, so two attempts are expected
            // throughout, even where the second one succeeds.
            ASSERT_EQ(ForcedFailures::attempts.size(), 2u);
            EXPECT_EQ(ForcedFailures::attempts[0].op, 2);
            EXPECT_EQ(ForcedFailures::attempts[0].resAbs, kKernelRestingResAbs);
            EXPECT_EQ(ForcedFailures::attempts[1].resAbs, kRetryResAbs);
        }
        EXPECT_EQ(KernelOptions_GetResAbs(), kKernelRestingResAbs);
        EXPECT_EQ(result->S1, 1);  // the boundaries meet, whatever the outcome
        EXPECT_EQ(MessageBox_Count(), c.messages);
        // The blocks 0..2 and 1..3 share the cube 1..2 in each direction, which has volume 1. On
        // failure the earlier body must still be there.
        if (c.answer == 1)
            EXPECT_NEAR(VolumeOf(result.get()), 1.0, 1e-9);
        else
            EXPECT_EQ(GEI_GetEntity(result.get()), previous);
    }
}

// The tool box in the log shows the scale of each attempt: the cylinder is centred on x = 2 with
// radius 1, so its high x is 3.0 at full size and 0.3 at a tenth.
TEST_F(GeiTest, SubtractionFailingAtFullSizeIsRedoneAtATenth) {
    struct Case {
        const char* what;
        int failures;
        int16_t stored;
        std::vector<double> toolHighX;  // per attempt
    };
    const Case cases[] = {
        {"redone at a tenth", 1, 1, {3.0, 0.3}},
        {"both attempts fail", 2, 0, {3.0, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox_Reset();
        auto blank = BlockSolid(0, 0, 0, 4, 4, 1);
        auto hole = CylinderSolid(Pt3D(2, 2, -1), Pt3D(2, 2, 2), 1.0);
        qenList tools;
        tools.Append(hole.get());
        SolidClass result;
        {
            ForcedFailures forced(c.failures);
            EXPECT_EQ(GEI_SubtractBodies(blank.get(), &tools, &result), c.stored);
            ASSERT_EQ(ForcedFailures::attempts.size(), c.toolHighX.size());
            for (size_t i = 0; i < c.toolHighX.size(); ++i)
                EXPECT_NEAR(ForcedFailures::attempts[i].toolHigh.x, c.toolHighX[i], 1e-7) << i;
        }
        if (c.stored) {
            // The stored body is back at full size even when it was computed at a tenth: 4 x 4 x 1
            // less a hole of radius 1 through a thickness of 1 gives 16 - pi.
            EXPECT_NEAR(VolumeOf(&result), 16.0 - kPiT, 1e-6);
            EXPECT_EQ(MessageBox_Count(), 0);
        } else {
            // The result entity began without a body, so after a failure it must still have none.
            EXPECT_EQ(GEI_GetEntity(&result), nullptr);
            EXPECT_EQ(MessageBox_Count(), 1);
        }
    }
}

// Ids are what other features use to find faces again, so the union has to keep those of the
// blank, give the tool's faces new ones, and repeat the same numbering on a rebuild.
TEST_F(GeiTest, UnionKeepsBlankIdsAndRegeneratesWithTheSameIds) {
    auto blank = BlockSolid(0, 0, 0, 10, 10, 2);
    auto tool = CylinderSolid(Pt3D(5, 5, 1), Pt3D(5, 5, 6), 1.0);
    // The blank's ids are read before the union, so the later comparison can also detect a union
    // that renumbered its input.
    const std::vector<int32_t> blankIds = FaceIds(blank.get());
    qenList tools;
    tools.Append(tool.get());
    SolidClass result;
    // Clearing the flag first makes the 1 checked below a value that the union must have written.
    result.S1 = 0;
    ASSERT_EQ(GEI_UniteBodies(blank.get(), &tools, &result), 1);
    EXPECT_EQ(result.S1, 1);
    // The cylinder spans z = 1..6 and the block's top is at 2, so 4 units stick out: 10 x 10 x 2
    // plus pi x 4. The buried unit must not be counted twice.
    EXPECT_NEAR(VolumeOf(&result), 200.0 + kPiT * 4.0, 1e-6);
    const std::vector<int32_t> first = FaceIds(&result);
    for (int32_t id : blankIds)
        EXPECT_NE(std::find(first.begin(), first.end(), id), first.end()) << id;
    // The tool gave up its ids: its faces in the result are numbered afresh.
    for (int32_t id : FaceIds(tool.get()))
        EXPECT_EQ(std::find(first.begin(), first.end(), id), first.end()) << id;
    // No face of the result may carry the id -1; each face needs a real number to be found by
    // later.
    EXPECT_EQ(std::find(first.begin(), first.end(), -1), first.end());
    // The inputs are untouched.
    EXPECT_NEAR(VolumeOf(blank.get()), 200.0, 1e-9);
    EXPECT_EQ(FaceIds(blank.get()), blankIds);
    // Regenerating the same feature gives the same ids.
    ASSERT_EQ(GEI_UniteBodies(blank.get(), &tools, &result), 1);
    EXPECT_EQ(FaceIds(&result), first);
    // A second result built from the same inputs has its faces in the same order.
    SolidClass again;
    ASSERT_EQ(GEI_UniteBodies(blank.get(), &tools, &again), 1);
    EXPECT_EQ(KernelCount(GEI_GetEntity(&again), KernelKind::Face),
              static_cast<int32_t>(first.size()));
}

// Covers the operand lists that cannot make a Boolean, and the form in which the blank comes from
// the tool list.
TEST_F(GeiTest, BooleanOperandRules) {
    auto blank = BlockSolid(0, 0, 0, 4, 4, 1);
    auto hole1 = CylinderSolid(Pt3D(1, 1, -1), Pt3D(1, 1, 2), 0.5);
    auto hole2 = CylinderSolid(Pt3D(3, 3, -1), Pt3D(3, 3, 2), 0.5);
    SolidClass result;
    qenList only;
    only.Append(blank.get());
    // A union or subtraction without a tool stores nothing.
    EXPECT_EQ(GEI_UniteBodies(nullptr, &only, &result), 0);
    // With no blank given, the sole list entry is taken as the blank, which leaves no tool. One
    // entry is therefore refused here just like an empty list with a blank.
    EXPECT_EQ(GEI_SubtractBodies(nullptr, &only, &result), 0);
    qenList none;
    EXPECT_EQ(GEI_SubtractBodies(blank.get(), &none, &result), 0);
    EXPECT_EQ(GEI_UniteBodies(blank.get(), &none, &result), 0);
    EXPECT_EQ(GEI_GetEntity(&result), nullptr);
    // A missing blank: the first entry is the blank.
    qenList list;
    list.Append(blank.get());
    list.Append(hole1.get());
    list.Append(hole2.get());
    ASSERT_EQ(GEI_SubtractBodies(nullptr, &list, &result), 1);
    EXPECT_EQ(result.S1, 1);
    // Both holes have radius 0.5 and pass through a thickness of 1, so each removes pi x 0.25 from
    // the 16 of the plate.
    EXPECT_NEAR(VolumeOf(&result), 16.0 - 2.0 * kPiT * 0.25, 1e-6);
    // The refused calls above are silent too: an operand that is missing gives 0 without a
    // message, unlike a kernel failure.
    EXPECT_EQ(MessageBox_Count(), 0);
}

// Runs one attempt directly, without the fallback from full size to a tenth, so that the scaled
// route is tested without forcing a failure.
TEST_F(GeiTest, SubtractionAttemptAtAScaleGivesTheSameBodyBack) {
    auto blank = BlockSolid(0, 0, 0, 4, 4, 1);
    auto hole = CylinderSolid(Pt3D(2, 2, -1), Pt3D(2, 2, 2), 1.0);
    qenList tools;
    tools.Append(hole.get());
    for (double scale : {1.0, 0.1}) {
        SCOPED_TRACE(scale);
        SolidClass result;
        ASSERT_TRUE(GEI_SubtractBodiesScaled(blank.get(), &tools, &result, scale).ok());
        EXPECT_NEAR(VolumeOf(&result), 16.0 - kPiT, 1e-6);
        Pt3D low, high;
        KernelBodyBox(GEI_GetEntity(&result), &low, &high);
        // The high x tells whether the result was scaled back. A body left at a tenth would end at
        // 0.4 instead of 4.0.
        EXPECT_NEAR(high.x, 4.0, 1e-6);
        EXPECT_EQ(GEI_CheckEntity(GEI_GetEntity(&result)), 1);
    }
    // The inputs keep their size.
    EXPECT_NEAR(VolumeOf(blank.get()), 16.0, 1e-9);
    // The cylinder is 3 long with radius 1, so its volume is 3 pi. Scaling must work on copies,
    // since these entities serve both passes of the loop.
    EXPECT_NEAR(VolumeOf(hole.get()), kPiT * 3.0, 1e-6);
    SolidClass result;
    // Missing operands come back as a failed status and are not dereferenced.
    EXPECT_FALSE(GEI_SubtractBodiesScaled(nullptr, nullptr, &result, 1.0).ok());
}

TEST_F(GeiTest, SurfaceToolActsOnOneSide) {
    // A sheet in z = 1 facing +z: subtracting it removes what lies behind (below) it, and a
    // sheet whose normals were flipped removes the other side.
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        auto blank = BlockSolid(-1, -1, 0, 1, 1, 2);
        ASurfClass sheet;
        // The sheet reaches 5 each way while the blank reaches 1, so it cuts right through. A
        // sheet ending inside the blank would not separate the two sides.
        const Pt3D pts[] = {Pt3D(-5, -5, 1), Pt3D(5, -5, 1), Pt3D(5, 5, 1), Pt3D(-5, 5, 1)};
        BodyData* s = nullptr;
        ASSERT_TRUE(KernelMakePolygonSheet(pts, 4, &s).ok());
        if (flipped) {
            // The normals of the body and the entity's Reversed flag are changed together, so the
            // two agree about which side the surface faces.
            ASSERT_TRUE(KernelReverseBody(s).ok());
            sheet.Reversed = 1;
        }
        GEI_SetEntity(&sheet, s, 0);
        qenList tools;
        tools.Append(&sheet);
        SolidClass result;
        ASSERT_EQ(GEI_SubtractBodies(blank.get(), &tools, &result), 1);
        // The sheet halves a block of volume 8, so both orientations give 4. The volume proves
        // that a cut took place, and the low z below tells which half was kept.
        EXPECT_NEAR(VolumeOf(&result), 4.0, 1e-7);
        Pt3D low, high;
        KernelBodyBox(GEI_GetEntity(&result), &low, &high);
        EXPECT_NEAR(low.z, flipped ? 0.0 : 1.0, 1e-7);
        // The surface's own body stays a sheet.
        EXPECT_TRUE(KernelIsSheetBody(GEI_GetEntity(&sheet)));
    }
}

TEST_F(GeiTest, UnionThatFailsOnEveryRungIsReportedOnceAndStoresNothing) {
    // A solid cannot be united with a wire: every rung of the ladder fails.
    auto blank = BlockSolid(0, 0, 0, 1, 1, 1);
    ASurfClass wireHolder;
    // The wire runs through the block from x = -1 to x = 2, so the failure comes from the kind of
    // body and not from the two being apart.
    const Pt3D pts[] = {Pt3D(-1, 0.5, 0.5), Pt3D(2, 0.5, 0.5)};
    BodyData* wire = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(pts, 2, false, &wire).ok());
    GEI_SetEntity(&wireHolder, wire, 0);
    qenList tools;
    tools.Append(&wireHolder);
    SolidClass result;
    auto previous = BlockSolid(5, 5, 5, 6, 6, 6);
    BodyData* before = GEI_GetEntity(previous.get());
    EXPECT_EQ(GEI_UniteBodies(blank.get(), &tools, previous.get()), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    // Here the failures are real ones from the kernel rather than forced by the probe, and the
    // same rules hold: the old body stays and the resolution is restored.
    EXPECT_EQ(GEI_GetEntity(previous.get()), before);
    EXPECT_EQ(KernelOptions_GetResAbs(), kKernelRestingResAbs);
}

TEST_F(GeiTest, IntersectionSetsContactFlagAndReportsOnlyWhenAsked) {
    auto a = BlockSolid(0, 0, 0, 2, 2, 2);
    auto b = BlockSolid(1, 1, 1, 3, 3, 3);
    auto far = BlockSolid(5, 5, 5, 6, 6, 6);
    SolidClass result;
    ASSERT_EQ(GEI_IntersectBodies(a.get(), b.get(), &result, 1), 1);
    EXPECT_EQ(result.S1, 1);
    EXPECT_NEAR(VolumeOf(&result), 1.0, 1e-9);
    SolidClass apart;
    // As 7 is not a value the call writes, the 0 found afterwards shows that the flag was cleared
    // for blocks that do not touch.
    apart.S1 = 7;
    GEI_IntersectBodies(a.get(), far.get(), &apart, 0);
    EXPECT_EQ(apart.S1, 0);
    // A missing operand gives 0 even with reporting on, and the check below confirms that no
    // message was raised for it.
    EXPECT_EQ(GEI_IntersectBodies(a.get(), nullptr, &result, 1), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
}

// Combining puts both blocks into one body without a Boolean. They are apart in x (0..1 and 3..4),
// so the body has two lumps that the listing can separate again.
TEST_F(GeiTest, CombineAndLumpListing) {
    auto a = BlockSolid(0, 0, 0, 1, 1, 1);
    auto b = BlockSolid(3, 0, 0, 4, 1, 2);
    SolidClass both;
    ASSERT_EQ(GEI_CombineBodies(a.get(), b.get(), &both), 1);
    EXPECT_NEAR(VolumeOf(&both), 3.0, 1e-9);
    EXPECT_EQ(GEI_CombineBodies(a.get(), nullptr, &both), 0);
    Pieces lumps;
    ASSERT_EQ(GEI_CountLumps(&both, &lumps.list), 1);
    ASSERT_EQ(lumps.list.GetCount(), 2);
    // The volumes are 1 and 2. Comparing their sum leaves the order of the lumps open.
    EXPECT_NEAR(VolumeOf(lumps.at(0)) + VolumeOf(lumps.at(1)), 3.0, 1e-9);
    // A lump without volume (a sheet beside the solid) is left out.
    ASurfClass withSheet;
    const Pt3D pts[] = {Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(6, 1, 0)};
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(pts, 3, &sheet).ok());
    BodyData* mixed = nullptr;
    ASSERT_TRUE(KernelCombine(GEI_GetEntity(a.get()), sheet, &mixed).ok());
    // The sheet can be deleted straight after the combine, and the block's body stays with its
    // entity, because the combined body does not depend on its sources.
    GEI_DeleteAcisEntity(sheet);
    GEI_SetEntity(&withSheet, mixed, 0);
    Pieces solidsOnly;
    ASSERT_EQ(GEI_CountLumps(&withSheet, &solidsOnly.list), 1);
    EXPECT_EQ(solidsOnly.list.GetCount(), 1);
    // One lump: the list stays empty.
    Pieces one;
    // The return value says that the body could be examined; it is not the number of lumps. A
    // caller must read an empty list together with 1 as a body that is already whole.
    ASSERT_EQ(GEI_CountLumps(a.get(), &one.list), 1);
    EXPECT_EQ(one.list.GetCount(), 0);
    EXPECT_EQ(GEI_CountLumps(nullptr, &one.list), 0);
}

// ---- splits and trims -----------------------------------------------------------------------

TEST_F(GeiTest, SplitByPlaneOfAnEntity) {
    auto block = BlockSolid(0, 0, 0, 2, 2, 2);
    Pieces pieces;
    // The point on the plane comes first and the normal second. The two have equal values here;
    // the call below, with a point at x = 9, tells them apart.
    ASSERT_EQ(GEI_SplitByPlane(block.get(), Pt3D(1, 0, 0), Pt3D(1, 0, 0), &pieces.list, 0, 1), 1);
    ASSERT_EQ(pieces.list.GetCount(), 2);
    Pt3D low, high;
    KernelBodyBox(pieces.at(0), &low, &high);
    EXPECT_NEAR(high.x, 1.0, 1e-7);  // behind the plane first
    // The pieces are new bodies, so the block keeps its full 8.
    EXPECT_NEAR(VolumeOf(block.get()), 8.0, 1e-9);
    Pieces none;
    // A plane at x = 9 misses the block, which ends at 2. The answer is 0 and the uncut block is
    // not listed as a piece either.
    EXPECT_EQ(GEI_SplitByPlane(block.get(), Pt3D(9, 0, 0), Pt3D(1, 0, 0), &none.list, 0, 1), 0);
    EXPECT_EQ(none.list.GetCount(), 0);
}

TEST_F(GeiTest, SplitBodyByToolGivesThreeCells) {
    auto a = BlockSolid(0, 0, 0, 2, 2, 2);
    auto b = BlockSolid(1, 0, 0, 3, 2, 2);
    Pieces cells;
    // The answer is the number of cells. In x they are 0..1 (blank alone), 1..2 (both) and 2..3
    // (tool alone), and with the filter off the tool's leftover is kept.
    EXPECT_EQ(GEI_SplitBody(a.get(), b.get(), 0, &cells.list), 3);
    Pieces lumps;
    // Unlike the split above, this returns a success flag and puts the count in the list. The
    // tool's leftover 2..3 is not listed, and each remaining part is 1 x 2 x 2 = 4.
    ASSERT_EQ(GEI_SplitOffLumps(a.get(), b.get(), &lumps.list), 1);
    ASSERT_EQ(lumps.list.GetCount(), 2);
    EXPECT_NEAR(VolumeOf(lumps.at(0)), 4.0, 1e-9);  // blank outside the tool
    EXPECT_NEAR(VolumeOf(lumps.at(1)), 4.0, 1e-9);  // blank inside the tool
}

// Calls the piece filter directly on hand-made pieces first, then through whole splits, where its
// effect shows in the number of pieces.
TEST_F(GeiTest, SplitPieceFilterDropsTheToolsLeftoversOnly) {
    auto blank = BlockSolid(0, 0, 0, 2, 2, 2);
    BodyData* own = nullptr;
    // The copy keeps the face ids of the blank, which is what makes it a piece with only the
    // blank's faces. BodyPtr takes over the deletion.
    ASSERT_EQ(GEI_CopyBody(blank.get(), &own), 1);
    BodyPtr sameIds(own);
    auto inside = BlockSolid(0.5, 0.5, 0.5, 1.5, 1.5, 1.5);
    // Touching shares the plane x = 2 with the blank but lies outside it, so contact alone must
    // not be enough to keep a piece with foreign faces.
    auto touching = BlockSolid(2, 0, 0, 3, 2, 2);
    auto apart = BlockSolid(5, 5, 5, 6, 6, 6);
    SolidClass empty;
    struct Case {
        const char* what;
        EntData* blank;
        BodyData* piece;
        int16_t filter;
        int16_t kept;
    };
    const Case cases[] = {
        {"filter off", blank.get(), GEI_GetEntity(inside.get()), 0, 1},
        {"blank without a body", &empty, GEI_GetEntity(inside.get()), 1, 1},
        {"only the blank's faces", blank.get(), sameIds.get(), 1, 1},
        {"foreign faces inside the blank", blank.get(), GEI_GetEntity(inside.get()), 1, 1},
        {"foreign faces, reaching outside", blank.get(), GEI_GetEntity(touching.get()), 1, 0},
        {"foreign faces away from the blank", blank.get(), GEI_GetEntity(apart.get()), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GEI_KeepSplitPiece(c.blank, c.piece, c.filter), c.kept);
    }
    // Filtered splits keep the blank's pieces: by a block, the blank outside and inside it;
    // by a sheet, both halves.
    auto tool = BlockSolid(1, 0, 0, 3, 2, 2);
    Pieces byBlock;
    // The unfiltered split of the same kind of blocks above gives three cells. Here the tool's
    // part 2..3 is dropped, and the two kept pieces add up to the blank's 8.
    ASSERT_EQ(GEI_SplitBody(blank.get(), tool.get(), 1, &byBlock.list), 2);
    EXPECT_NEAR(VolumeOf(byBlock.at(0)) + VolumeOf(byBlock.at(1)), 8.0, 1e-9);
    ASurfClass sheet;
    const Pt3D pts[] = {Pt3D(-5, -5, 1), Pt3D(5, -5, 1), Pt3D(5, 5, 1), Pt3D(-5, 5, 1)};
    BodyData* s = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(pts, 4, &s).ok());
    GEI_SetEntity(&sheet, s, 0);
    Pieces bySheet;
    ASSERT_EQ(GEI_SplitBody(blank.get(), &sheet, 1, &bySheet.list), 2);
    EXPECT_NEAR(VolumeOf(bySheet.at(0)), 4.0, 1e-9);
    EXPECT_NEAR(VolumeOf(bySheet.at(1)), 4.0, 1e-9);
}

TEST_F(GeiTest, TrimByCurvePlaneAndSurfaceRemovesOneSideAndOptionFlipsIt) {
    auto blank = BlockSolid(0, 0, 0, 2, 2, 2);
    auto line = std::make_unique<LineClass>(Pt3D(-1, 1, 0), Pt3D(3, 1, 0));
    SurfClass plane;
    plane.AssignPts(nullptr, 1);
    plane.SetPts(0, Pt3D(1, 1, 1));
    plane.PlaneNormal = Pt3D(0, 1, 0);
    struct Case {
        const char* name;
        EntData* tool;
    };
    for (const Case& c : {Case{"curve", line.get()}, Case{"plane", &plane}}) {
        SCOPED_TRACE(c.name);
        // Indexed by the option value, so each pass of the inner loop fills its own entry.
        double centreY[2] = {0, 0};
        for (int16_t flip : {0, 1}) {
            SolidClass trim;
            // The line lies in z = 0 and needs a direction to become a cutting sheet; sweeping it
            // along z gives the plane y = 1. The plane trim after the loop does not set this
            // field.
            trim.XAxis = Pt3D(0, 0, 1);
            trim.S1 = flip;
            ASSERT_EQ(GEI_CutWithSweep(blank.get(), c.tool, &trim), 1);
            // Both options leave half of the block's 8, so the volume cannot tell the sides apart
            // and the box centre is needed.
            EXPECT_NEAR(VolumeOf(&trim), 4.0, 1e-7);
            Pt3D low, high;
            KernelBodyBox(GEI_GetEntity(&trim), &low, &high);
            centreY[flip] = 0.5 * (low.y + high.y);
        }
        // The halves 0..1 and 1..2 have centres 0.5 and 1.5, so they differ by 1. The absolute
        // value leaves open which option keeps which half.
        EXPECT_NEAR(std::fabs(centreY[0] - centreY[1]), 1.0, 1e-7);
    }
    // The plane entity keeps the side its normal points to.
    SolidClass trim;
    ASSERT_EQ(GEI_CutWithSweep(blank.get(), &plane, &trim), 1);
    Pt3D low, high;
    KernelBodyBox(GEI_GetEntity(&trim), &low, &high);
    EXPECT_NEAR(low.y, 0.0, 1e-7);
    // A tool of no usable category stores nothing.
    zdtest::PlainEntity point(QEN_POINT);
    EXPECT_EQ(GEI_CutWithSweep(blank.get(), &point, &trim), 0);
}

// The sheet made from a trim curve must reach past the blank on both sides. With a blank its half
// length comes from the boxes; without one it is a fixed 50.
TEST_F(GeiTest, TrimSheetLengthFromTheBoxesOrFiftyEachWay) {
    auto line = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    struct Case {
        const char* name;
        bool withBlank;
        double halfLength;
    };
    // With a blank of 0..3 x 0..4 x 0..12: the largest of |blank high - line low| (13),
    // the blank's diagonal (13) and the line's (2).
    for (const Case& c : {Case{"no blank", false, 50.0}, Case{"boxes", true, 13.0}}) {
        SCOPED_TRACE(c.name);
        auto blank = BlockSolid(0, 0, 0, 3, 4, 12);
        // The direction is deliberately not a unit vector: with length 3 it must not stretch the
        // sheet.
        BodyData* sheet = GEI_SheetFromTrimCurve(line.get(), c.withBlank ? blank.get() : nullptr,
                                                 Pt3D(0, 0, 3));
        ASSERT_NE(sheet, nullptr);
        double area = 0.0;
        KernelGetArea(sheet, &area);
        // The line is 2 long and the sheet extends the half length both ways, so the area is 2 x
        // 100 = 200 without a blank and 2 x 26 = 52 with it.
        EXPECT_NEAR(area, 2.0 * 2.0 * c.halfLength, 1e-7);
        Pt3D low, high;
        KernelBodyBox(sheet, &low, &high);
        // Area alone would accept a sheet shifted along its direction. The low z shows that it is
        // centred on the curve.
        EXPECT_NEAR(low.z, -c.halfLength, 1e-7);
        GEI_DeleteAcisEntity(sheet);
    }
    zdtest::PlainEntity point(QEN_POINT);
    EXPECT_EQ(GEI_SheetFromTrimCurve(&point, nullptr, Pt3D(0, 0, 1)), nullptr);
    EXPECT_EQ(GEI_SheetFromTrimCurve(nullptr, nullptr, Pt3D(0, 0, 1)), nullptr);
}

TEST_F(GeiTest, TrimBySolidKeepsTheCellNearestThePoint) {
    auto blank = BlockSolid(0, 0, 0, 2, 2, 2);
    auto tool = BlockSolid(1, 0, 0, 3, 2, 2);
    struct Case {
        Pt3D point;
        double centreX;
    };
    // The cells span 0..1, 1..2 and 2..3 in x, with centres 0.5, 1.5 and 2.5. The last point picks
    // the cell 2..3, which belongs to the tool alone, so the kept cell need not be part of the
    // blank.
    for (const Case& c : {Case{Pt3D(-1, 1, 1), 0.5}, Case{Pt3D(1.5, 1, 0.05), 1.5},
                          Case{Pt3D(9, 1, 1), 2.5}}) {
        SolidClass trim;
        // The pick point travels in Dim[2], Dim[3] and Dim[4] of the result entity, so it must be
        // set before the call.
        trim.Dim[2] = c.point.x;
        trim.Dim[3] = c.point.y;
        trim.Dim[4] = c.point.z;
        ASSERT_EQ(GEI_CutWithSweep(blank.get(), tool.get(), &trim), 1);
        Pt3D low, high;
        KernelBodyBox(GEI_GetEntity(&trim), &low, &high);
        EXPECT_NEAR(0.5 * (low.x + high.x), c.centreX, 1e-7);
    }
}

// ---- covers ---------------------------------------------------------------------------------

TEST_F(GeiTest, CoverCurvesWithAHoleAndTheirFailures) {
    auto outer = SquareLoop(0, 0, 10);
    auto hole = SquareLoop(3, 3, 4);
    qenList curves;
    // The hole goes in before the outer loop, so the cover has to work out for itself which curve
    // encloses the other.
    curves.Append(hole.get());
    curves.Append(outer.get());
    ASurfClass surface;
    ASSERT_EQ(GEI_CoverCurvesToSurface(&curves, &surface), 1);
    double area = 0.0;
    ASSERT_EQ(KernelGetArea(GEI_GetEntity(&surface), &area), 1);
    // The area is 10 x 10 less the 4 x 4 hole, 84. Together with the single face checked below,
    // this rules out two separate faces whose areas would add up to 116.
    EXPECT_NEAR(area, 84.0, 1e-9);
    EXPECT_EQ(KernelCount(GEI_GetEntity(&surface), KernelKind::Face), 1);

    // Nothing converts: 0 without a message.
    zdtest::PlainEntity point(QEN_POINT);
    qenList points;
    points.Append(&point);
    BodyData* sheet = nullptr;
    EXPECT_EQ(GEI_CoverCurves(&points, &sheet), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    // An open curve converts but cannot be covered: reported.
    auto open = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    qenList opens;
    opens.Append(open.get());
    EXPECT_EQ(GEI_CoverCurves(&opens, &sheet), 0);
    // A failed cover leaves the output pointer null, so there is no half-made sheet for the caller
    // to delete.
    EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(GeiTest, DegenerateCoverIsRetriedThenReportedWithTheCurvesHighlighted) {
    // A bow tie: its two halves cancel, so both orders give a sheet of no area.
    auto tiny = Loop({Pt3D(0, 0, 0), Pt3D(2, 2, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0)});
    auto other = std::make_unique<LineClass>(Pt3D(1, 0, 0), Pt3D(1, 0, 0));  // makes no wire
    qenList curves;
    curves.Append(tiny.get());
    curves.Append(other.get());
    BodyData* sheet = nullptr;
    EXPECT_EQ(GEI_CoverCurves(&curves, &sheet), 0);
    EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(tiny->IsHighlighted(1), 1);
    // All the curves handed in are highlighted, including the zero-length line that contributed no
    // wire.
    EXPECT_EQ(other->IsHighlighted(1), 1);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_NE(MessageBox_LastText().find("Kind5269"), std::string::npos) << MessageBox_LastText();
}

TEST_F(GeiTest, PlaneDiskOnlyForPlaneEntitiesAndBodyCopies) {
    SurfClass plane;
    plane.AssignPts(nullptr, 1);
    plane.SetPts(0, Pt3D(0, 0, 3));
    BodyData* disk = GEI_PlaneToDiskBody(&plane, 2.0);
    ASSERT_NE(disk, nullptr);
    double area = 0.0;
    KernelGetArea(disk, &area);
    EXPECT_NEAR(area, 4.0 * kPiT, 1e-9);
    GEI_DeleteAcisEntity(disk);
    SurfClass other;
    // Two near misses are tried: the same class with another subtype, and a different class. The
    // disk needs a real plane entity, and anything else gives null.
    other.SetSubType(3);
    zdtest::PlainEntity generic(QEN_SURFACE, 10);
    EXPECT_EQ(GEI_PlaneToDiskBody(&other, 2.0), nullptr);
    EXPECT_EQ(GEI_PlaneToDiskBody(&generic, 2.0), nullptr);
    EXPECT_EQ(GEI_PlaneToDiskBody(nullptr, 2.0), nullptr);

    auto block = BlockSolid(0, 0, 0, 1, 2, 3);
    SolidClass target;
    ASSERT_EQ(GEI_CopyBodyInto(block.get(), &target), 1);
    // The pointers must differ, because two entities holding the same body would both own it.
    EXPECT_NE(GEI_GetEntity(&target), GEI_GetEntity(block.get()));
    EXPECT_NEAR(VolumeOf(&target), 6.0, 1e-9);
    // The source has no body, so there is nothing to copy and the answer is 0.
    EXPECT_EQ(GEI_CopyBodyInto(&other, &target), 0);
}

// ---- extrusions and revolutions -------------------------------------------------------------

TEST_F(GeiTest, ExtrusionOfACurveProfileWithDraft) {
    auto square = SquareLoop(0, 0, 10);
    struct Case {
        // The option goes into S2 and turns the extrusion to the other side of the profile: z =
        // -5..0 instead of 0..5.
        int16_t reverse;  // option value 2
        double draft;
        double volume;
        double zLow, zHigh;
    };
    // With a 10 degree draft over 5 units each side moves in by 5 tan 10 = 0.8816, so the top
    // square measures 8.2367. The frustum is 5/3 x (100 + 82.367 + 67.844) = 417.018. Without
    // draft it is 100 x 5.
    for (const Case& c : {Case{0, 10.0, 417.01838, 0.0, 5.0}, Case{2, 0.0, 500.0, -5.0, 0.0}}) {
        SolidClass solid;
        solid.Dim[0] = 5.0;
        solid.Dim[1] = c.draft;
        solid.S2 = c.reverse;
        ASSERT_EQ(GEI_SweepFeature(square.get(), nullptr, &solid), 1);
        EXPECT_NEAR(VolumeOf(&solid), c.volume, 1e-5);
        // Regenerating gives the same ids.
        const std::vector<int32_t> ids = FaceIds(&solid);
        // The solid already holds the first body and its ids here, as it does when a model is
        // rebuilt.
        ASSERT_EQ(GEI_SweepFeature(square.get(), nullptr, &solid), 1);
        EXPECT_EQ(FaceIds(&solid), ids);
        Pt3D low, high;
        KernelBodyBox(GEI_GetEntity(&solid), &low, &high);
        EXPECT_NEAR(low.z, c.zLow, 1e-7);
        EXPECT_NEAR(high.z, c.zHigh, 1e-7);
    }
    // Option 1 set to 1 takes the profile from the solid's links: without them nothing is
    // stored and nothing reported.
    SolidClass toBody;
    toBody.S1 = 1;
    toBody.Dim[0] = 5.0;
    EXPECT_EQ(GEI_SweepFeature(square.get(), nullptr, &toBody), 0);
    EXPECT_EQ(GEI_GetEntity(&toBody), nullptr);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(GEI_SweepFeature(nullptr, nullptr, &toBody), 0);
}

TEST_F(GeiTest, ExtrusionOfABodyProfileByFaceIndexAndUpToAFace) {
    // A surface of three faces: the face index picks one, an index past the end none.
    ASurfClass surface;
    BodyData* a = nullptr;
    BodyData* b = nullptr;
    const Pt3D f1[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    // The three faces have areas 1, 4 and 9, so the extruded volume tells which face was used.
    const Pt3D f2[] = {Pt3D(3, 0, 0), Pt3D(5, 0, 0), Pt3D(5, 2, 0), Pt3D(3, 2, 0)};
    ASSERT_TRUE(KernelMakePolygonSheet(f1, 4, &a).ok());
    ASSERT_TRUE(KernelMakePolygonSheet(f2, 4, &b).ok());
    BodyData* ab = nullptr;
    ASSERT_TRUE(KernelCombine(a, b, &ab).ok());
    // The combined body stands on its own, so the sources can go at once. Just the final body is
    // handed to the surface entity.
    GEI_DeleteAcisEntity(a);
    GEI_DeleteAcisEntity(b);
    const Pt3D f3[] = {Pt3D(7, 0, 0), Pt3D(10, 0, 0), Pt3D(10, 3, 0), Pt3D(7, 3, 0)};
    BodyData* c = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(f3, 4, &c).ok());
    BodyData* all = nullptr;
    ASSERT_TRUE(KernelCombine(ab, c, &all).ok());
    GEI_DeleteAcisEntity(ab);
    GEI_DeleteAcisEntity(c);
    GEI_SetEntity(&surface, all, 0);
    ASSERT_EQ(KernelCount(all, KernelKind::Face), 3);

    struct Case {
        int32_t faceIndex;
        int16_t result;
        double volume;
    };
    // FaceIndex counts from 0, whereas kernel faces count from 1. The length is 2, so the areas 1,
    // 4 and 9 give 2, 8 and 18; index 5 lies past the three faces and is refused.
    for (const Case& k : {Case{0, 1, 2.0}, Case{1, 1, 8.0}, Case{2, 1, 18.0}, Case{5, 0, 0.0}}) {
        SCOPED_TRACE(k.faceIndex);
        surface.FaceIndex = k.faceIndex;
        SolidClass solid;
        // A zero id leaves the choice of the profile face to FaceIndex.
        solid.RefId1 = 0;
        solid.Dim[0] = 2.0;
        solid.Dim[4] = 0.0;
        solid.Dim[5] = 0.0;
        solid.Dim[6] = 1.0;
        EXPECT_EQ(GEI_SweepFeature(&surface, nullptr, &solid), k.result);
        if (k.result) {
            EXPECT_NEAR(VolumeOf(&solid), k.volume, 1e-9);
        }
    }

    // The solid's face id picks the profile face by its id, whatever the face index.
    surface.FaceIndex = 0;
    SolidClass byId;
    // Kernel face 3 is the one of area 9. The expected 18 shows that the id overrides FaceIndex 0,
    // which would have given 2.
    byId.RefId1 = GEI_GetEntityId(KernelRef{all, KernelKind::Face, 3});
    byId.Dim[0] = 2.0;
    byId.Dim[6] = 1.0;
    ASSERT_EQ(GEI_SweepFeature(&surface, nullptr, &byId), 1);
    EXPECT_NEAR(VolumeOf(&byId), 18.0, 1e-9);
    // An id that no face carries makes the call fail; it does not fall back to FaceIndex.
    byId.RefId1 = 987654;
    EXPECT_EQ(GEI_SweepFeature(&surface, nullptr, &byId), 0);

    // Up to a face of a target: dimension 3 names the face; an unknown id stores nothing.
    auto target = BlockSolid(-5, -5, 4, 15, 15, 6);
    int32_t bottomId = -1;
    BodyData* tb = GEI_GetEntity(target.get());
    for (int32_t i = 1; i <= KernelCount(tb, KernelKind::Face); ++i) {
        Pt3D mid;
        GEI_FaceMidPoint(&mid, tb, KernelRef{tb, KernelKind::Face, i});
        // The block spans z = 4..6, so its face centres lie at 4, 6 and, for the sides, 5. The
        // test on 4 therefore matches the bottom alone.
        if (std::fabs(mid.z - 4.0) < 1e-9)
            bottomId = GEI_GetEntityId(KernelRef{tb, KernelKind::Face, i});
    }
    ASSERT_GT(bottomId, 0);
    surface.FaceIndex = 0;
    auto solid = BlockSolid(20, 20, 20, 21, 21, 21);  // a previous body
    BodyData* previous = GEI_GetEntity(solid.get());
    solid->RefId1 = 0;
    solid->Dim[0] = 1.0;
    solid->Dim[6] = 1.0;
    // The target face id is passed in a dimension, which is a double. Any 32-bit id is represented
    // exactly there.
    solid->Dim[2] = 99999.0;
    EXPECT_EQ(GEI_SweepFeature(&surface, target.get(), solid.get()), 0);
    EXPECT_EQ(GEI_GetEntity(solid.get()), previous);
    solid->Dim[2] = bottomId;
    ASSERT_EQ(GEI_SweepFeature(&surface, target.get(), solid.get()), 1);
    // The profile of area 1 rises from z = 0 to the face at z = 4, so the volume is 4. The length
    // of 1 in Dim[0] would have given 1 and is not what limits the extrusion.
    EXPECT_NEAR(VolumeOf(solid.get()), 4.0, 1e-7);
}

TEST_F(GeiTest, CutoutDirectionOptionsAndBackShift) {
    struct Case {
        const char* name;
        int16_t option;
        double volume;      // left of the 20 x 20 x 10 blank
        int16_t optionAfter;
        double dirZ;        // direction written back
    };
    // The profile lies on the top face, z = 10, and the depth is 4. Option 2 turns the tool down
    // into z = 6..10. Option 3 keeps the +z direction but shifts the tool back into the same
    // place. Option 1 leaves it at z = 10..14, where it removes nothing. A hit removes 10 x 10 x 4
    // = 400.
    const Case cases[] = {
        {"profile normal with back shift", 3, 4000.0 - 400.0, 4, 1.0},
        {"reversed normal", 2, 4000.0 - 400.0, 0, -1.0},
        {"profile normal: runs outside the blank", 1, 4000.0, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto blank = BlockSolid(0, 0, 0, 20, 20, 10);
        auto profile = SquareLoop(5, 5, 10, 10.0);
        SolidClass cut;
        cut.RefId1 = 0;
        cut.S1 = c.option;
        cut.Dim[0] = 4.0;
        // Cutting nothing still counts as success: the option 1 case stores a body with the
        // blank's full volume.
        ASSERT_EQ(GEI_ExtrudeCut(blank.get(), profile.get(), &cut), 1);
        EXPECT_NEAR(VolumeOf(&cut), c.volume, 1e-6);
        // The call replaces the option once it has turned it into a stored direction: 1 and 2
        // become 0, while 3 becomes 4. Otherwise a rebuild would work out the direction anew and
        // could turn it a second time.
        EXPECT_EQ(cut.S1, c.optionAfter);
        EXPECT_NEAR(cut.Dim[6], c.dirZ, 1e-12);
        EXPECT_NEAR(VolumeOf(blank.get()), 4000.0, 1e-9);
        // The rebuild uses the stored direction and option, and gives the same ids.
        const std::vector<int32_t> ids = FaceIds(&cut);
        ASSERT_EQ(GEI_ExtrudeCut(blank.get(), profile.get(), &cut), 1);
        EXPECT_EQ(FaceIds(&cut), ids);
        EXPECT_NEAR(VolumeOf(&cut), c.volume, 1e-6);
        // The option left by the first run must be stable, so that any number of rebuilds gives
        // the same cut.
        EXPECT_EQ(cut.S1, c.optionAfter);
    }
}

TEST_F(GeiTest, AddOnUnitesAndRefusesAnUnknownToFace) {
    auto blank = BlockSolid(0, 0, 0, 20, 20, 10);
    auto profile = SquareLoop(5, 5, 10, 10.0);
    SolidClass addOn;
    addOn.RefId1 = 0;
    addOn.S1 = 1;
    addOn.Dim[0] = 3.0;
    addOn.Dim[1] = 0.0;
    ASSERT_EQ(GEI_ExtrudeProfile(blank.get(), profile.get(), &addOn), 1);
    // The profile sits on the top face and the add-on grows away from the blank, so the whole 10 x
    // 10 x 3 = 300 is added.
    EXPECT_NEAR(VolumeOf(&addOn), 4000.0 + 300.0, 1e-6);
    const std::vector<int32_t> blankIds = FaceIds(blank.get());
    const std::vector<int32_t> ids = FaceIds(&addOn);
    for (int32_t id : blankIds)
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;

    BodyData* before = GEI_GetEntity(&addOn);
    // An id that matches no face refuses the feature as a whole. It does not quietly fall back to
    // the length of 3, and the earlier body remains.
    addOn.RefId1 = 424242;
    EXPECT_EQ(GEI_ExtrudeProfile(blank.get(), profile.get(), &addOn), 0);
    EXPECT_EQ(GEI_GetEntity(&addOn), before);
}

TEST_F(GeiTest, RevolutionOfAProfileWithAndWithoutDraft) {
    // The rectangle lies in the plane y = 0, from 1 to 2 off the axis and 2 high. It does not
    // touch the axis, so a full turn gives a ring.
    auto rect = Loop({Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 0, 2), Pt3D(1, 0, 2)});
    const double dir[3] = {0, 0, 1};
    const double point[3] = {0, 0, 0};
    SolidClass lathe;
    lathe.Dim[0] = 360.0;
    ASSERT_EQ(GEI_RevolveProfile(rect.get(), dir, point, &lathe), 1);
    // The ring has outer radius 2, inner radius 1 and height 2: pi x (4 - 1) x 2. The half turn
    // below gives half of that, so Dim[0] is an angle in degrees.
    EXPECT_NEAR(VolumeOf(&lathe), kPiT * 3.0 * 2.0, 1e-6);
    lathe.Dim[0] = 180.0;
    ASSERT_EQ(GEI_RevolveProfile(rect.get(), dir, point, &lathe), 1);
    EXPECT_NEAR(VolumeOf(&lathe), kPiT * 3.0, 1e-6);

    // With a draft the profile shrinks as it turns (k = 1.5 tan 5 degrees off each side per
    // radian): Pappus's integral of its area about its centre, 1.5 from the axis.
    lathe.Dim[1] = 5.0;
    ASSERT_EQ(GEI_RevolveProfile(rect.get(), dir, point, &lathe), 1);
    const double k = 1.5 * std::tan(5.0 * kPiT / 180.0), t = kPiT;
    // At angle a the section measures (1 - 2ka) by (2 - 2ka); integrating its area from 0 to t
    // gives the bracket. With k = 0.1312 and t = pi the volume is about 4.66, against 9.42 without
    // draft. The width still has 0.18 left at the end, so the profile stays open.
    EXPECT_NEAR(VolumeOf(&lathe), 1.5 * (2 * t - 3 * k * t * t + 4.0 / 3.0 * k * k * t * t * t), 1e-4);
    // A draft that closes the profile before the end of the turn is reported; the body stays.
    BodyData* before = GEI_GetEntity(&lathe);
    // At 40 degrees k is about 1.259, so the width of 1 is used up after 1 / (2k) = 0.397 radians,
    // some 23 degrees into the 180 degree turn.
    lathe.Dim[1] = 40.0;
    EXPECT_EQ(GEI_RevolveProfile(rect.get(), dir, point, &lathe), 0);
    EXPECT_EQ(GEI_GetEntity(&lathe), before);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(GEI_RevolveProfile(nullptr, dir, point, &lathe), 0);
}
