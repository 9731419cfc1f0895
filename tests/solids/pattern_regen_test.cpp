// Patterns of union and subtraction tools on a 20 x 20 x 2 plate, and feature arrays of a boss
// on a 10 x 10 x 10 block, rebuilt through the regeneration table: the placements of each kind
// (grids, turns, rings, stepped rows, double rotations, linked copies), the refused values, the
// failures that keep the previous body or store what the other placements gave, and the ids of
// repeated rebuilds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/ini_log_capture.h"
#include "base/istring.h"
#include "common/scripted_alerts.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_patterns.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/pattern_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "surfaces/asurf_class.h"

namespace {

// Fixture points and expected volumes are both worked out from this one constant, so an error in
// its digits would show up against the kernel's own volumes.
constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t kLinkUnion = 49;
constexpr uint8_t kLinkSubtract = 50;

// The Boolean probe: counts the attempts of one kind and fails the listed ones (1-based).
struct ProbeState {
    // The default -1 matches none of the kinds used here (0 for a union, 1 for a subtraction).
    // Until a test sets op, nothing fails and calls stays at 0, so numbering starts at the first
    // attempt made after op is set.
    int16_t op = -1;
    int calls = 0;
    // Counts attempts of any kind, so a test can show that a refused value never reached a Boolean
    // even when op is left at -1.
    int all = 0;
    std::vector<int> failing;
};
// Global because the kernel takes a plain function pointer, which carries no state. SetUp puts it
// back to its defaults for each test.
ProbeState gProbe;

bool Probe(int16_t op, double, const BodyData*) {
    // Counted before the kind is compared, so all also grows for attempts that calls leaves out.
    ++gProbe.all;
    if (op != gProbe.op)
        return false;
    ++gProbe.calls;
    for (int f : gProbe.failing)
        if (f == gProbe.calls)
            return true;
    // True makes the attempt fail, false lets the kernel carry on. The numbers in failing count
    // from the last time calls was zeroed, not from the start of a rebuild.
    return false;
}

class PatternRegen : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        PatternRegen_EnsureRegistered();
        // Cleared before the probe is installed, so counts and failure lists of an earlier test
        // cannot reach this one.
        gProbe = ProbeState();
        KernelSetBooleanProbe(Probe);
        MessageBox_Reset();
    }
    void TearDown() override {
        // The probe is set outside the fixture object and would otherwise stay active for tests
        // that follow, so it is taken out before the base class cleans up.
        KernelSetBooleanProbe(nullptr);
        GeiTest::TearDown();
    }

    // A plain body solid (kind 16) holding the body.
    SolidClass* Holding(BodyData* body) {
        // The solid joins the document before it is given the body. From then on the body belongs
        // to the solid, so callers hand it over and do not delete it.
        auto* solid = new SolidClass();
        solid->SetKind(16);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        return solid;
    }
    SolidClass* Box(const Pt3D& a, const Pt3D& b) {
        BodyData* body = nullptr;
        // EXPECT is used instead of ASSERT in the helpers that return a value, because the ASSERT
        // macros return without a value and compile only in void functions.
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        return Holding(body);
    }
    SolidClass* Cylinder(const Pt3D& base, const Pt3D& top, double r) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeCylinderCone(base, top, r, r, &body).ok());
        return Holding(body);
    }
    SolidClass* Solid(uint8_t kind) {
        auto* solid = new SolidClass();
        solid->SetKind(kind);
        // These axes are the grid directions that a rectangular pattern falls back on when its own
        // direction points are left at zero, as in the first half of RectangularPatternOfHoles.
        solid->XAxis = Pt3D(1, 0, 0);
        solid->YAxis = Pt3D(0, 1, 0);
        DocEntities()->Add(solid);
        return solid;
    }
    // A union or subtraction of the plate and the tool, and a pattern of the kind on it.
    SolidClass* PatternOf(uint8_t patternKind, uint8_t sourceKind, SolidClass* tool) {
        // Plate and tool are linked to the source with the same link type, so only the order of
        // the AddLink calls tells them apart: plate first, tool second. A null tool gives a source
        // with a plate alone. The source gets no body here, and the tests rebuild the pattern
        // directly.
        SolidClass* plate = Box(Pt3D(0, 0, 0), Pt3D(20, 20, 2));
        SolidClass* source = Solid(sourceKind);
        const uint8_t link = sourceKind == SOLID_KIND_UNION ? kLinkUnion : kLinkSubtract;
        LinkMgr::AddLink(plate, source, link, 0, 4);
        if (tool != nullptr)
            LinkMgr::AddLink(tool, source, link, 0, 4);
        SolidClass* pattern = Solid(patternKind);
        LinkMgr::AddLink(source, pattern,
                         patternKind == SOLID_KIND_RECT_PATTERN ? LINK_SOLID_RECT_ARRAY
                                                                : LINK_SOLID_POLAR_ARRAY,
                         0, 4);
        return pattern;
    }
    // The cylinder runs from z = -1 to 3 and so passes one unit beyond the plate on both sides. No
    // end face lies in a plate face, and a hole removes exactly pi * 1 * 1 * 2 = 2 pi.
    SolidClass* HoleTool(double x, double y) { return Cylinder(Pt3D(x, y, -1), Pt3D(x, y, 3), 1); }

    static double Volume(BodyData* body) {
        // Starts at a value no body can have, so a call that leaves it untouched also fails the
        // volume comparison that follows.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
        return v;
    }
    static bool Inside(SolidClass* s, double x, double y, double z) {
        // Any result other than 0 counts as inside, so sample points are chosen well away from
        // faces, where a boundary answer cannot decide the test.
        return KernelPointInBody(Pt3D(x, y, z), s->Body) != 0;
    }
    static std::vector<int32_t> Ids(BodyData* body, KernelKind kind) {
        std::vector<int32_t> ids;
        // Kernel indices start at 1. The ids are kept in index order, so comparing two of these
        // lists checks the order of the entities as well as their ids.
        for (int32_t i = 1; i <= KernelCount(body, kind); ++i)
            ids.push_back(GEI_GetEntityId(KernelRef{body, kind, i}));
        return ids;
    }
    // Rebuilds once more through the kind's registered rebuild: a new body with the same ids.
    static void ExpectStableIds(SolidClass* s) {
        // An ASSERT that fails in this helper ends the helper only; the calling test goes on with
        // its next line.
        ASSERT_NE(s->Body, nullptr);
        const auto faces = Ids(s->Body, KernelKind::Face);
        const auto edges = Ids(s->Body, KernelKind::Edge);
        // Kept only to compare addresses. The rebuild replaces the body, so this pointer must not
        // be read afterwards.
        const BodyData* before = s->Body;
        const SolidRegenHandler rebuild = SolidRegen_GetHandler(s->GetKind());
        ASSERT_NE(rebuild, nullptr);
        ASSERT_EQ(rebuild(s), 1);
        EXPECT_NE(s->Body, before);
        EXPECT_EQ(Ids(s->Body, KernelKind::Face), faces);
        EXPECT_EQ(Ids(s->Body, KernelKind::Edge), edges);
    }

    // ---- the boss block of the feature arrays ----------------------------------------------
    // A 10 x 10 x 10 block with a boss of radius 1 and height 2 at (2, 2) on its top.
    SolidClass* BossBlock() {
        BodyData* block = nullptr;
        BodyData* boss = nullptr;
        BodyData* joined = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 10, 10), &block).ok());
        EXPECT_TRUE(KernelMakeCylinderCone(Pt3D(2, 2, 10), Pt3D(2, 2, 12), 1, 1, &boss).ok());
        EXPECT_TRUE(KernelBoolean(KernelBooleanOp::Unite, block, boss, &joined).ok());
        // The union gives a body of its own, so both inputs are released here and only the joined
        // one passes to the solid.
        GEI_DeleteAcisEntity(block);
        GEI_DeleteAcisEntity(boss);
        return Holding(joined);
    }
    // The id of the face of the body whose box lies above z (the boss's faces above the top).
    static std::vector<int32_t> FacesAbove(BodyData* body, double z) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            const KernelRef face{body, KernelKind::Face, i};
            BodyData* piece = nullptr;
            // The box query works on a body, so the face is copied out into a small body first,
            // which is released again before the result is judged.
            if (!KernelCopyEntity(face, &piece).ok())
                continue;
            Pt3D low, high;
            const bool boxed = KernelBodyBox(piece, &low, &high) == 1;
            GEI_DeleteAcisEntity(piece);
            // The first test drops faces that reach below z, the second drops flat faces lying in
            // z itself. With z = 10 the block's top spans 10 to 10 and is left out, while the
            // boss's side (10 to 12) and its end (12 to 12) stay.
            if (boxed && low.z > z - 1e-9 && high.z > z + 1e-6)
                ids.push_back(GEI_GetEntityId(face));
        }
        return ids;
    }
    static int32_t FaceAtX(BodyData* body, double x) {
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            const KernelRef face{body, KernelKind::Face, i};
            Pt3D p, d;
            // The sign of the normal is ignored, so a face looking along +x or -x is found alike.
            // Without a match the result is -1, which callers have to test for.
            if (KernelFaceGeometry(face, &p, &d) == KFACE_PLANE && std::fabs(p.x - x) < 1e-9 &&
                std::fabs(std::fabs(d.x) - 1.0) < 1e-9)
                return GEI_GetEntityId(face);
        }
        return -1;
    }
    // A feature array of the kind on the source, listing the boss's faces.
    SolidClass* ArrayOf(uint8_t kind, SolidClass* source) {
        SolidClass* array = Solid(kind);
        LinkMgr::AddLink(source, array, LINK_SOLID_FEATURE_ARRAY, 0, 4);
        // The ids are read from the source's current body, so the source must already hold one
        // when the array is set up.
        for (int32_t id : FacesAbove(source->Body, 10.0))
            array->SetParam(SPARAM_ID, id, 0, 0.0);
        // Two faces: the boss's cylindrical side and its flat end.
        EXPECT_EQ(array->GetParamCount(), 2);
        return array;
    }
    static bool HasBossAt(SolidClass* s, double x, double y) {
        // z = 11 is half way up a boss of height 2 standing on the top at z = 10, so the block
        // itself can never answer for a missing boss.
        return KernelPointInBody(Pt3D(x, y, 11), s->Body) != 0;
    }

    // The image of the point under the placement.
    static Pt3D Moved(const Matrix3D& m, const Pt3D& p) { return TransformPoint(&p, &m); }
    // The angle (degrees, 0 to 360) and distance of p about the centre in the xy plane.
    static void Polar(const Pt3D& p, const Pt3D& centre, double* degrees, double* radius) {
        // The z difference is left out; callers check the height on its own.
        const Pt3D v = p - centre;
        *radius = std::hypot(v.x, v.y);
        double a = std::atan2(v.y, v.x) * 180.0 / kPi;
        // Tiny negative angles are rounding noise around 0 and must not turn into almost 360. For
        // example -1e-14 skips the addition and is returned as 0, while -90 becomes 270.
        if (a < -1e-9)
            a += 360.0;
        *degrees = std::fabs(a) < 1e-9 ? 0.0 : a;
    }
};

// The plate's 20 * 20 * 2 = 800 less six holes of 2 pi each. It holds only while the holes neither
// overlap nor cross the plate's rim.
const double kSixHoles = 800.0 - 12.0 * kPi;  // 762.300888

}  // namespace

TEST_F(PatternRegen, KindsAreRegistered) {
    for (int kind : {208, 209, 247, 251, 252, 253, 254})
        EXPECT_NE(SolidRegen_GetHandler(kind), nullptr) << kind;
    for (int kind : {208, 209, 247, 251, 252, 253, 254})
        EXPECT_TRUE(SolidRegen_IsFeatureKind(kind)) << kind;
}

// ---- patterns -------------------------------------------------------------------------------

TEST_F(PatternRegen, RectangularPatternOfHoles) {
    SolidClass* pattern = PatternOf(SOLID_KIND_RECT_PATTERN, SOLID_KIND_SUBTRACT, HoleTool(3, 3));
    // S1 counts the columns and S2 the rows, with Dim[0] and Dim[1] as their spacings. The tool's
    // own place is the first copy, so the holes sit at x = 3, 8, 13 and y = 3, 9.
    pattern->S1 = 3;
    pattern->S2 = 2;
    pattern->Dim[0] = 5.0;
    pattern->Dim[1] = 6.0;
    ASSERT_EQ(Regen_FeatureByKind(pattern), 1);
    EXPECT_NEAR(Volume(pattern->Body), kSixHoles, kSixHoles * 1e-9);
    for (double x : {3.0, 8.0, 13.0})
        for (double y : {3.0, 9.0}) {
            EXPECT_FALSE(Inside(pattern, x, y, 1.0)) << x << "," << y;
            // 1.5 from the centre of a hole of radius 1 there must still be material, which shows
            // that the hole has not grown or shifted.
            EXPECT_TRUE(Inside(pattern, x + 1.5, y, 1.0)) << x << "," << y;
        }
    // A fourth column would fall at x = 3 + 3 * 5 = 18, so material here shows that the count
    // includes the original.
    EXPECT_TRUE(Inside(pattern, 18.0, 3.0, 1.0));
    // One Boolean for the six copies.
    EXPECT_EQ(gProbe.all, 1);
    EXPECT_EQ(MessageBox_Count(), 0);
    ExpectStableIds(pattern);

    // Directions of their own: columns along y, rows along x.
    pattern->ExtraPt[0] = Pt3D(0, 2, 0);
    pattern->ExtraPt[1] = Pt3D(3, 0, 0);
    ASSERT_EQ(Regen_RectArray(pattern), 1);
    EXPECT_FALSE(Inside(pattern, 3.0, 13.0, 1.0));
    EXPECT_FALSE(Inside(pattern, 9.0, 8.0, 1.0));
    EXPECT_NEAR(Volume(pattern->Body), kSixHoles, kSixHoles * 1e-9);

    // 1 x 1 is the source's own result.
    pattern->S1 = 1;
    pattern->S2 = 1;
    ASSERT_EQ(Regen_RectArray(pattern), 1);
    EXPECT_NEAR(Volume(pattern->Body), 800.0 - 2.0 * kPi, 1e-6);
    EXPECT_FALSE(Inside(pattern, 3.0, 3.0, 1.0));
}

TEST_F(PatternRegen, PolarPatternsOfHolesAndBosses) {
    // An angle below a full turn is the step between copies, while 360 is shared out among them:
    // 360 / 6 = 60. The first two cases therefore expect the same holes. Taken as a step, 360
    // would put the six copies on top of each other and leave a single hole.
    const struct {
        uint8_t sourceKind;
        double angle;
        double volume;
    } cases[] = {{SOLID_KIND_SUBTRACT, 60.0, kSixHoles},
                 {SOLID_KIND_SUBTRACT, 360.0, kSixHoles},
                 {SOLID_KIND_UNION, 60.0, 800.0 + 12.0 * kPi}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.sourceKind) << " " << c.angle);
        const bool boss = c.sourceKind == SOLID_KIND_UNION;
        SolidClass* tool = boss ? Cylinder(Pt3D(15, 10, 2), Pt3D(15, 10, 4), 1) : HoleTool(15, 10);
        SolidClass* pattern = PatternOf(SOLID_KIND_POLAR_PATTERN, c.sourceKind, tool);
        pattern->S1 = 6;
        pattern->Dim[0] = c.angle;
        pattern->ExtraPt[0] = Pt3D(0, 0, 1);
        pattern->ExtraPt[1] = Pt3D(10, 10, 0);
        ASSERT_EQ(Regen_FeatureByKind(pattern), 1);
        EXPECT_NEAR(Volume(pattern->Body), c.volume, c.volume * 1e-9);
        // Bosses stand on the plate from z = 2 to 4 and holes pass through 0 to 2, so the sample
        // height is the middle of whichever was made. A boss is expected to be solid there and a
        // hole empty.
        const double z = boss ? 3.0 : 1.0;
        for (int k = 0; k < 6; ++k) {
            const double a = k * kPi / 3.0;
            const double x = 10 + 5 * std::cos(a), y = 10 + 5 * std::sin(a);
            EXPECT_EQ(Inside(pattern, x, y, z), boss) << k;
        }
        EXPECT_EQ(MessageBox_Count(), 0);
    }
}

TEST_F(PatternRegen, OverlappingCopiesGiveOneValidBody) {
    SolidClass* pattern = PatternOf(SOLID_KIND_RECT_PATTERN, SOLID_KIND_SUBTRACT, HoleTool(3, 3));
    pattern->S1 = 4;
    pattern->S2 = 3;
    // A spacing of 1.5 is less than the hole diameter of 2, so neighbouring tools cut into each
    // other in both directions.
    pattern->Dim[0] = 1.5;
    pattern->Dim[1] = 1.5;
    ASSERT_EQ(Regen_RectArray(pattern), 1);
    EXPECT_EQ(GEI_CheckEntity(pattern->Body), 1);
    const double v = Volume(pattern->Body);
    // The exact volume of the merged holes is not worked out, only its bounds: more is removed
    // than by one hole (2 pi), less than by 4 * 3 = 12 separate ones (24 pi).
    EXPECT_LT(v, 800.0 - 2.0 * kPi);
    EXPECT_GT(v, 800.0 - 24.0 * kPi);
    // Half way between the columns at x = 4.5 and 6 on the row y = 4.5, so 0.75 from both centres
    // and inside both holes.
    EXPECT_FALSE(Inside(pattern, 5.25, 4.5, 1.0));
}

TEST_F(PatternRegen, RefusedPatternsReportBeforeAnyBoolean) {
    SolidClass* pattern = PatternOf(SOLID_KIND_RECT_PATTERN, SOLID_KIND_SUBTRACT, HoleTool(3, 3));
    pattern->S1 = 2;
    pattern->S2 = 2;
    pattern->Dim[0] = 5.0;
    pattern->Dim[1] = 5.0;
    // A good rebuild comes first, so the refusals below have a body they could wrongly replace.
    ASSERT_EQ(Regen_RectArray(pattern), 1);
    BodyData* kept = pattern->Body;
    // The cases cover a zero and a negative count, a product too large (200 * 100 = 20000) though
    // both counts are moderate, and spacings that are not finite. NaN compares false with
    // everything, so an ordinary range test would not catch it.
    const struct {
        int16_t columns, rows;
        double spacing;
    } cases[] = {{0, 2, 5.0},    {2, -1, 5.0},      {200, 100, 5.0},
                 {2, 2, NAN},     {2, 2, INFINITY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows << " " << c.spacing);
        pattern->S1 = c.columns;
        pattern->S2 = c.rows;
        pattern->Dim[1] = c.spacing;
        MessageBox_Reset();
        gProbe.all = 0;
        EXPECT_EQ(Regen_RectArray(pattern), 0);
        EXPECT_EQ(gProbe.all, 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(pattern->Body, kept);
    }

    // A polar pattern with a damaged count or angle.
    SolidClass* polar = PatternOf(SOLID_KIND_POLAR_PATTERN, SOLID_KIND_SUBTRACT, HoleTool(15, 10));
    polar->ExtraPt[1] = Pt3D(10, 10, 0);
    for (const auto& [copies, angle] : {std::pair<int16_t, double>{0, 60.0},
                                        {20000, 60.0},
                                        {6, NAN}}) {
        polar->S1 = copies;
        polar->Dim[0] = angle;
        MessageBox_Reset();
        EXPECT_EQ(Regen_PolarArray(polar), 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        // This pattern was never built, so a refusal leaves it without a body instead of keeping
        // an old one.
        EXPECT_EQ(polar->Body, nullptr);
    }
}

TEST_F(PatternRegen, SourcesThatAreNotToolFeatures) {
    // A plain body as source, a subtraction without a tool, and no source at all.
    SolidClass* plain = Solid(SOLID_KIND_RECT_PATTERN);
    LinkMgr::AddLink(Box(Pt3D(0, 0, 0), Pt3D(1, 1, 1)), plain, LINK_SOLID_RECT_ARRAY, 0, 4);
    SolidClass* toolless = PatternOf(SOLID_KIND_RECT_PATTERN, SOLID_KIND_SUBTRACT, nullptr);
    SolidClass* orphan = Solid(SOLID_KIND_POLAR_PATTERN);
    for (SolidClass* pattern : {plain, toolless, orphan}) {
        pattern->S1 = pattern->S2 = 2;
        MessageBox_Reset();
        EXPECT_EQ(Regen_FeatureByKind(pattern), 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(pattern->Body, nullptr);
    }
    // Checked once after the loop, since the count runs on over the three refusals and building
    // the sources takes no Boolean.
    EXPECT_EQ(gProbe.all, 0);
}

TEST_F(PatternRegen, AFailedBooleanKeepsThePreviousBody) {
    SolidClass* pattern = PatternOf(SOLID_KIND_RECT_PATTERN, SOLID_KIND_SUBTRACT, HoleTool(3, 3));
    pattern->S1 = 2;
    pattern->S2 = 1;
    pattern->Dim[0] = 5.0;
    ASSERT_EQ(Regen_RectArray(pattern), 1);
    BodyData* kept = pattern->Body;
    // The probe is armed only after the good rebuild. While op was -1 calls stayed at 0, so number
    // 1 is the first subtraction of the next rebuild.
    gProbe.op = 1;
    gProbe.failing = {1};
    EXPECT_EQ(Regen_RectArray(pattern), 0);
    EXPECT_EQ(pattern->Body, kept);
    EXPECT_EQ(MessageBox_Count(), 1);
}

// ---- feature arrays: placements -------------------------------------------------------------

TEST_F(PatternRegen, PolarRingsOfTheGeneralArray) {
    SolidClass* block = BossBlock();
    SolidClass* array = ArrayOf(SOLID_KIND_ARRAY_FACE, block);
    const Pt3D centre(5, 5, 10), p(2, 2, 10);
    // S2 is the number of rings with the centre as ring 0, Dim[2] the distance between rings and
    // Dim[1] the angle they cover. S3 says whether copies turn with their position. Angles are
    // measured from ExtraPt[1] about the axis ExtraPt[0] through ExtraPt[2], and ExtraPt[3] is the
    // point of the source that lands on the ring.
    array->S1 = 1;
    array->S2 = 3;
    array->S3 = 1;
    array->S4 = 1;
    array->Dim[2] = 2.0;
    array->ExtraPt[0] = Pt3D(0, 0, 1);
    array->ExtraPt[1] = Pt3D(1, 0, 0);
    array->ExtraPt[2] = centre;
    array->ExtraPt[3] = p;
    // A full turn gives ring n 6n copies, and 360 is left out because it would repeat 0. A part
    // turn has a copy at both ends: over 90 degrees ring 1 has 2 copies and ring 2 has 4, 30
    // degrees apart.
    const struct {
        double total;
        std::vector<std::vector<double>> rings;  // the angles of each ring's copies
    } cases[] = {{360.0, {{0}, {0, 60, 120, 180, 240, 300},
                          {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}}},
                 {90.0, {{0}, {0, 90}, {0, 30, 60, 90}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        array->Dim[1] = c.total;
        std::vector<Matrix3D> placements;
        ASSERT_TRUE(FeatureArray_Placements(array, block, &placements));
        // Placements come as one flat list, ring after ring, so a single index runs on through
        // both loops. The check after them that it equals the list's size catches surplus copies.
        size_t at = 0;
        for (size_t ring = 0; ring < c.rings.size(); ++ring) {
            for (double expected : c.rings[ring]) {
                ASSERT_LT(at, placements.size());
                double degrees = 0.0, radius = 0.0;
                const Pt3D image = Moved(placements[at++], p);
                Polar(image, centre, &degrees, &radius);
                EXPECT_NEAR(radius, 2.0 * ring, 1e-9) << ring;
                // On ring 0 the image is the centre itself, where an angle has no meaning.
                if (ring > 0) {
                    EXPECT_NEAR(degrees, expected, 1e-9) << ring;
                }
                EXPECT_NEAR(image.z, 10.0, 1e-9);
            }
        }
        EXPECT_EQ(at, placements.size());
    }
    // Without the turn the copies sit at the same places and keep their orientation.
    {
        array->S3 = 0;
        array->Dim[1] = 360.0;
        std::vector<Matrix3D> moves;
        ASSERT_TRUE(FeatureArray_Placements(array, block, &moves));
        // 1 + 6 + 12 copies. Ring 2 therefore starts at index 7, and index 8 is its second copy,
        // 30 degrees on at radius 4.
        ASSERT_EQ(moves.size(), 19u);
        double degrees = 0.0, radius = 0.0;
        Polar(Moved(moves[8], p), centre, &degrees, &radius);  // ring 2, copy 1
        EXPECT_NEAR(radius, 4.0, 1e-9);
        EXPECT_NEAR(degrees, 30.0, 1e-9);
        // The upper 3 x 3 part is the rotation. It has to be the identity for each copy, which
        // leaves a pure move.
        for (const Matrix3D& m : moves)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    EXPECT_NEAR(m.m[i][j], i == j ? 1.0 : 0.0, 1e-12);
        array->S3 = 1;
    }
    // Ring 0 is one copy moved by Pc - P.
    std::vector<Matrix3D> placements;
    ASSERT_TRUE(FeatureArray_Placements(array, block, &placements));
    // The move is (5, 5, 10) - (2, 2, 10) = (3, 3, 0), so a point unrelated to the array, (7, 1,
    // 3), goes to (10, 4, 3).
    const Pt3D moved = Moved(placements[0], Pt3D(7, 1, 3));
    EXPECT_NEAR(moved.x, 10.0, 1e-12);
    EXPECT_NEAR(moved.y, 4.0, 1e-12);
    EXPECT_NEAR(moved.z, 3.0, 1e-12);

    // The ring sizes themselves.
    double step = 0.0;
    EXPECT_EQ(ArrayRingSize(0, 360.0, &step), 1);
    EXPECT_EQ(step, 0.0);
    EXPECT_EQ(ArrayRingSize(1, 360.0, &step), 6);
    EXPECT_DOUBLE_EQ(step, 60.0);
    EXPECT_EQ(ArrayRingSize(2, 90.0, &step), 4);
    EXPECT_DOUBLE_EQ(step, 30.0);
    // An angle that is not a number falls back to a single copy instead of spoiling the count.
    EXPECT_EQ(ArrayRingSize(3, NAN, &step), 1);
}

TEST_F(PatternRegen, GeneralArrayOfRingsBuildsTheBosses) {
    SolidClass* block = BossBlock();
    SolidClass* array = ArrayOf(SOLID_KIND_ARRAY_FACE, block);
    array->S2 = 2;
    array->S3 = 1;
    array->S4 = 1;
    array->Dim[1] = 360.0;
    array->Dim[2] = 3.0;
    array->ExtraPt[0] = Pt3D(0, 0, 1);
    array->ExtraPt[1] = Pt3D(1, 0, 0);
    array->ExtraPt[2] = Pt3D(5, 5, 10);
    array->ExtraPt[3] = Pt3D(2, 2, 10);
    ASSERT_EQ(Regen_FeatureByKind(array), 1);
    // Two rings give 1 + 6 = 7 bosses of volume 2 pi. At radius 3 neighbours are 3 apart and the
    // outermost reaches x = 9, so they neither touch nor leave the top and the volumes simply add
    // up.
    const double expected = 1000.0 + 7.0 * 2.0 * kPi;
    EXPECT_NEAR(Volume(array->Body), expected, expected * 1e-9);
    EXPECT_TRUE(HasBossAt(array, 5, 5));
    EXPECT_TRUE(HasBossAt(array, 8, 5));
    EXPECT_TRUE(HasBossAt(array, 5 + 3 * std::cos(kPi / 3), 5 + 3 * std::sin(kPi / 3)));
    // The source's boss is taken off before the copies are placed, and no copy comes back to (2,
    // 2), so the spot must be empty.
    EXPECT_FALSE(HasBossAt(array, 2, 2));
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(PatternRegen, StepArrayStaggersOddRows) {
    SolidClass* block = BossBlock();
    SolidClass* array = ArrayOf(SOLID_KIND_ARRAY_STEP, block);
    const Pt3D centre(5, 5, 0), p(2, 2, 10);
    // S1 copies per row turn by Dim[0], and S2 rows rise by Dim[2]. S4 picks how the rows are
    // offset: staggering turns odd rows by half a step (45), otherwise each row adds the twist
    // Dim[3].
    array->S1 = 4;
    array->S2 = 3;
    array->Dim[0] = 90.0;
    array->Dim[2] = 1.5;
    array->Dim[3] = 10.0;  // a twist per row, passed over while staggering
    array->ExtraPt[0] = Pt3D(0, 0, 1);
    array->ExtraPt[1] = centre;
    for (int16_t stagger : {1, 0}) {
        SCOPED_TRACE(stagger);
        array->S4 = stagger;
        std::vector<Matrix3D> placements;
        ASSERT_TRUE(FeatureArray_Placements(array, block, &placements));
        ASSERT_EQ(placements.size(), 12u);
        for (int row = 0; row < 3; ++row)
            for (int j = 0; j < 4; ++j) {
                const double offset = stagger ? (row % 2) * 45.0 : row * 10.0;
                double degrees = 0.0, radius = 0.0;
                const Pt3D image = Moved(placements[row * 4 + j], p);
                Polar(image, centre, &degrees, &radius);
                EXPECT_NEAR(radius, std::sqrt(18.0), 1e-9);
                // The point (2, 2) lies at 225 degrees about (5, 5) with radius sqrt(9 + 9). In
                // staggered row 1, copy 1 gives 225 + 90 + 45 = 360, which fmod brings to 0, in
                // line with the range that Polar returns.
                EXPECT_NEAR(degrees, std::fmod(225.0 + j * 90.0 + offset, 360.0), 1e-9)
                    << row << "," << j;
                EXPECT_NEAR(image.z, 10.0 + row * 1.5, 1e-9);
            }
    }
}

TEST_F(PatternRegen, GridDirectionsFollowTheFace) {
    // A side face, the direct opposite of the grid's own normal (where the cross product of the
    // two normals vanishes and gives no turning axis), and a tilted unit normal.
    const struct {
        Pt3D normal;
    } cases[] = {{Pt3D(1, 0, 0)}, {Pt3D(0, 0, -1)}, {Pt3D(0, 0.6, 0.8)}};
    for (const auto& c : cases) {
        Pt3D d1(1, 0, 0), d2(0, 1, 0);
        FeatureArray_GridDirections(c.normal, &d1, &d2);
        EXPECT_NEAR(Dot(d1, c.normal), 0.0, 1e-12);
        EXPECT_NEAR(Dot(d2, c.normal), 0.0, 1e-12);
        const Pt3D h = Cross(d1, d2);
        // With unit directions this is 1 only if they are still perpendicular and form a
        // right-handed pair with the normal, so the grid is turned and never mirrored.
        EXPECT_NEAR(Dot(h, c.normal), 1.0, 1e-12);
    }
    Pt3D d1(2, 0, 0), d2(0, 3, 0);
    FeatureArray_GridDirections(Pt3D(0, 0, 1), &d1, &d2);
    // A face already in the plane of the grid must leave the vectors untouched, length included,
    // hence the exact comparison.
    EXPECT_TRUE(d1.x == 2.0 && d1.y == 0.0 && d1.z == 0.0);
    EXPECT_TRUE(d2.x == 0.0 && d2.y == 3.0 && d2.z == 0.0);

    // Through the array: the block's side face at x = 10 turns the grid into its plane.
    SolidClass* block = BossBlock();
    SolidClass* array = ArrayOf(SOLID_KIND_ARRAY_GRID, block);
    array->S1 = 2;
    array->S2 = 2;
    array->Dim[0] = 3.0;
    array->Dim[1] = 4.0;
    array->ExtraPt[0] = Pt3D(1, 0, 0);
    array->ExtraPt[1] = Pt3D(0, 1, 0);
    array->ExtraShort[0] = static_cast<int16_t>(FaceAtX(block->Body, 10.0));
    // FaceAtX answers -1 when it finds nothing, and that must not pass for a face id.
    ASSERT_GT(array->ExtraShort[0], 0);
    std::vector<Matrix3D> placements;
    ASSERT_TRUE(FeatureArray_Placements(array, block, &placements));
    ASSERT_EQ(placements.size(), 4u);
    for (const Matrix3D& m : placements)
        EXPECT_NEAR(m.m[3][0], 0.0, 1e-12);
    // The last placement is one step along both directions, sqrt(3 * 3 + 4 * 4) = 5. Taking the
    // length leaves open which of y and z each direction was turned to.
    EXPECT_NEAR(std::hypot(placements[3].m[3][1], placements[3].m[3][2]), 5.0, 1e-12);
    // Reference id 1 above 0 wins over extra short 0.
    array->RefId1 = -1;
    EXPECT_EQ(FeatureArray_FaceId(array), array->ExtraShort[0]);
    array->RefId1 = 77;
    EXPECT_EQ(FeatureArray_FaceId(array), 77);
}

// ---- feature arrays: rebuilds ---------------------------------------------------------------

TEST_F(PatternRegen, FaceGridArrayOfBosses) {
    SolidClass* block = BossBlock();
    const double source = Volume(block->Body);
    SolidClass* array = ArrayOf(SOLID_KIND_ARRAY_GRID, block);
    array->S1 = 1;
    array->S2 = 1;
    array->ExtraPt[0] = Pt3D(1, 0, 0);
    array->ExtraPt[1] = Pt3D(0, 1, 0);
    ASSERT_EQ(Regen_FeatureByKind(array), 1);
    EXPECT_NEAR(Volume(array->Body), source, source * 1e-9);
    // Taking the boss off and putting it back in the same place must close the top and split it
    // again without leaving extra faces.
    EXPECT_EQ(KernelCount(array->Body, KernelKind::Face), KernelCount(block->Body, KernelKind::Face));
    EXPECT_TRUE(HasBossAt(array, 2, 2));

    array->S1 = 3;
    array->S2 = 2;
    array->Dim[0] = 3.0;
    array->Dim[1] = 3.5;
    ASSERT_EQ(Regen_FeatureByKind(array), 1);
    const double six = 1000.0 + 6.0 * 2.0 * kPi;
    EXPECT_NEAR(Volume(array->Body), six, six * 1e-9);
    for (double x : {2.0, 5.0, 8.0})
        for (double y : {2.0, 5.5})
            EXPECT_TRUE(HasBossAt(array, x, y)) << x << "," << y;
    EXPECT_EQ(MessageBox_Count(), 0);
    ExpectStableIds(array);

    // A failing placement is reported and the others are still placed.
    gProbe.op = 0;
    gProbe.failing = {2};
    ASSERT_EQ(Regen_FeatureByKind(array), 1);
    const double five = 1000.0 + 5.0 * 2.0 * kPi;
    EXPECT_NEAR(Volume(array->Body), five, five * 1e-9);
    EXPECT_FALSE(HasBossAt(array, 5, 2));
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(PatternRegen, PolarArrayOfBosses) {
    SolidClass* block = BossBlock();
    SolidClass* array = ArrayOf(SOLID_KIND_ARRAY_POLAR, block);
    // The three points give the plane of the turn: from the centre (5, 5) one lies along x and the
    // other along y, so the axis is z. Quarter turns take (2, 2) to (8, 2), (8, 8) and (2, 8).
    array->S1 = 4;
    array->S2 = 1;
    array->Dim[0] = 90.0;
    array->ExtraPt[1] = Pt3D(5, 6, 10);
    array->ExtraPt[2] = Pt3D(5, 5, 10);
    array->ExtraPt[3] = Pt3D(6, 5, 10);
    ASSERT_EQ(Regen_FeatureByKind(array), 1);
    const double four = 1000.0 + 4.0 * 2.0 * kPi;
    EXPECT_NEAR(Volume(array->Body), four, four * 1e-9);
    for (const auto& [x, y] : {std::pair{2.0, 2.0}, {8.0, 2.0}, {8.0, 8.0}, {2.0, 8.0}})
        EXPECT_TRUE(HasBossAt(array, x, y)) << x << "," << y;
    EXPECT_EQ(MessageBox_Count(), 0);

    // Two of the four unions fail: told once, the two others stored.
    gProbe.op = 0;
    gProbe.failing = {2, 3};
    ASSERT_EQ(Regen_FeatureByKind(array), 1);
    const double two = 1000.0 + 2.0 * 2.0 * kPi;
    EXPECT_NEAR(Volume(array->Body), two, two * 1e-9);
    EXPECT_EQ(MessageBox_Count(), 1);

    // Every union failing (nothing to subtract): nothing stored.
    BodyData* kept = array->Body;
    // The previous rebuild left calls at its last number, so it must go back to 0 for the list 1
    // to 4 to meet the unions of this rebuild.
    gProbe.calls = 0;
    gProbe.failing = {1, 2, 3, 4};
    MessageBox_Reset();
    EXPECT_EQ(Regen_FeatureByKind(array), 0);
    EXPECT_EQ(array->Body, kept);
    EXPECT_EQ(MessageBox_Count(), 1);

    // Centre, second and third points on one line.
    gProbe.failing.clear();
    array->ExtraPt[1] = Pt3D(7, 5, 10);
    MessageBox_Reset();
    EXPECT_EQ(Regen_FeatureByKind(array), 0);
    EXPECT_EQ(array->Body, kept);
    ASSERT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastTitle(), "Error");
    EXPECT_EQ(MessageBox_LastText(), std::string(IStringRef(ARRAY_TEXT_COLLINEAR).Text()));
}

TEST_F(PatternRegen, StepArrayBuildsTurnedBosses) {
    SolidClass* block = BossBlock();
    SolidClass* array = ArrayOf(SOLID_KIND_ARRAY_STEP, block);
    array->S1 = 4;
    array->S2 = 1;
    array->Dim[0] = 90.0;
    array->ExtraPt[0] = Pt3D(0, 0, 1);
    array->ExtraPt[1] = Pt3D(5, 5, 0);
    ASSERT_EQ(Regen_FeatureByKind(array), 1);
    const double four = 1000.0 + 4.0 * 2.0 * kPi;
    EXPECT_NEAR(Volume(array->Body), four, four * 1e-9);
    // Half a turn about the vertical line through (5, 5) takes (2, 2) to (8, 8).
    EXPECT_TRUE(HasBossAt(array, 8, 8));
    ExpectStableIds(array);
}

TEST_F(PatternRegen, LinkedCopiesAreNamedAndListTheirEdges) {
    SolidClass* block = BossBlock();
    SolidClass* array = ArrayOf(SOLID_KIND_ARRAY_LINKED, block);
    std::vector<SolidClass*> copies;
    // Each copy is the whole block moved by hand, and the array works out the placement from where
    // that body lies. Only the boss is placed, so the total grows by 2 pi per copy and not by
    // another block.
    for (const Pt3D& move : {Pt3D(3, 0, 0), Pt3D(0, 3, 0), Pt3D(3, 3, 0)}) {
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelCopyBody(block->Body, &body).ok());
        ASSERT_TRUE(KernelTranslateBody(body, move).ok());
        SolidClass* copy = Holding(body);
        // The link runs from the array to the copy, the reverse of the source link, so the copies
        // depend on the array.
        LinkMgr::AddLink(array, copy, LINK_ARRAY_COPY, 0, 1);
        copies.push_back(copy);
    }
    ASSERT_EQ(Regen_FeatureByKind(array), 1);
    const double three = 1000.0 + 3.0 * 2.0 * kPi;
    EXPECT_NEAR(Volume(array->Body), three, three * 1e-9);
    for (const auto& [x, y] : {std::pair{5.0, 2.0}, {2.0, 5.0}, {5.0, 5.0}})
        EXPECT_TRUE(HasBossAt(array, x, y)) << x << "," << y;
    EXPECT_FALSE(HasBossAt(array, 2, 2));
    const std::string label = IStringRef(ARRAY_TEXT_COPY_NAME).Text();
    // The numbers run against the order in which the copies were linked: the first one linked is
    // named last.
    const char* expected[] = {"3 of 3", "2 of 3", "1 of 3"};
    std::vector<int32_t> seen;
    for (size_t k = 0; k < copies.size(); ++k) {
        char name[256] = "";
        copies[k]->GetName(name, sizeof(name));
        EXPECT_EQ(std::string(name), label + " " + expected[k]);
        EXPECT_EQ(copies[k]->GetKind(), SOLID_KIND_ARRAY_COPY);
        // Its records list the edges its placement added, ascending, all on the result.
        ASSERT_GT(copies[k]->GetParamCount(), 0) << k;
        // Ids start above 0, so starting here checks that the first one is positive and the rest
        // strictly ascending.
        int32_t last = 0;
        for (int32_t i = 0; i < copies[k]->GetParamCount(); ++i) {
            const int32_t id = copies[k]->GetParamAt(i)->paramId;
            EXPECT_GT(id, last);
            last = id;
            EXPECT_FALSE(GEI_FindEdge(array->Body, id, 0).IsNull()) << id;
            seen.push_back(id);
        }
    }
    // Sorted over the three copies so that equal ids become neighbours. None may repeat, since an
    // edge belongs to the one placement that added it.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());

    // A skipped copy is passed over.
    copies[0]->Header.classByte = 1;
    copies[0]->SetName("kept");
    ASSERT_EQ(Regen_FeatureByKind(array), 1);
    const double two = 1000.0 + 2.0 * 2.0 * kPi;
    EXPECT_NEAR(Volume(array->Body), two, two * 1e-9);
    char name[64] = "";
    copies[0]->GetName(name, sizeof(name));
    EXPECT_EQ(std::string(name), "kept");

    // A failed placement stores nothing.
    BodyData* kept = array->Body;
    // Unlike the grid and polar arrays, which store what the remaining placements gave, the linked
    // array gives up at one failure and keeps the body it had.
    gProbe.op = 0;
    gProbe.failing = {1};
    EXPECT_EQ(Regen_FeatureByKind(array), 0);
    EXPECT_EQ(array->Body, kept);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(PatternRegen, SingleLinkedCopyAndACopyWithoutBody) {
    SolidClass* block = BossBlock();
    SolidClass* array = ArrayOf(SOLID_KIND_ARRAY_LINKED, block);
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelCopyBody(block->Body, &body).ok());
    SolidClass* copy = Holding(body);
    LinkMgr::AddLink(array, copy, LINK_ARRAY_COPY, 0, 1);
    ASSERT_EQ(Regen_FeatureArray1(array), 1);
    char name[256] = "";
    copy->GetName(name, sizeof(name));
    // With a single copy the "k of n" part is left empty, but the blank after the label remains.
    EXPECT_EQ(std::string(name), std::string(IStringRef(ARRAY_TEXT_COPY_NAME).Text()) + " ");
    EXPECT_TRUE(HasBossAt(array, 2, 2));

    // A copy without a body cannot give its placement: logged, nothing stored.
    SolidClass* empty = Solid(16);
    LinkMgr::AddLink(array, empty, LINK_ARRAY_COPY, 0, 1);
    BodyData* kept = array->Body;
    zdtest::LogCapture log;
    EXPECT_EQ(Regen_FeatureArray1(array), 0);
    EXPECT_EQ(array->Body, kept);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_NE(log.records[0].text.find("!profile entity"), std::string::npos);
}

TEST_F(PatternRegen, FeatureFacesThatCannotBeRemoved) {
    SolidClass* block = BossBlock();
    SolidClass* array = ArrayOf(SOLID_KIND_ARRAY_GRID, block);
    array->S1 = array->S2 = 1;
    ASSERT_EQ(Regen_FeatureArray4(array), 1);
    BodyData* kept = array->Body;

    // No listed face on the source: nothing rebuilt, no message.
    array->Params->RemoveAll(0, 0);
    array->SetParam(SPARAM_ID, 999999, 0, 0.0);
    gProbe.all = 0;
    EXPECT_EQ(Regen_FeatureArray4(array), 0);
    EXPECT_EQ(array->Body, kept);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(gProbe.all, 0);

    // A source that is an open box: taking a face out leaves it open (message 31).
    BodyData* box = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 10, 10), &box).ok());
    std::vector<BodyData*> faces;
    // Five of the block's six faces, sewn into one sheet body with one side open. The separate
    // sheets are released once sewn, because the result is a body of its own.
    for (int32_t i = 1; i <= 5; ++i) {
        BodyData* sheet = nullptr;
        ASSERT_TRUE(KernelSheetFromFace(box, i, &sheet).ok());
        faces.push_back(sheet);
    }
    GEI_DeleteAcisEntity(box);
    std::vector<BodyData*> sewn;
    HealOptions options;
    GEI_HealBodies(faces, &sewn, options);
    for (BodyData* f : faces)
        GEI_DeleteAcisEntity(f);
    ASSERT_EQ(sewn.size(), 1u);
    // The source is a surface entity and not a solid, so the array has to take its body from
    // either type.
    auto* open = new ASurfClass();
    DocEntities()->Add(open);
    GEI_SetEntity(open, sewn.front(), 1);
    SolidClass* opening = Solid(SOLID_KIND_ARRAY_GRID);
    LinkMgr::AddLink(open, opening, LINK_SOLID_FEATURE_ARRAY, 0, 4);
    opening->S1 = opening->S2 = 1;
    opening->SetParam(SPARAM_ID, GEI_GetEntityId(KernelRef{open->Body, KernelKind::Face, 1}), 0,
                      0.0);
    EXPECT_EQ(Regen_FeatureArray4(opening), 0);
    EXPECT_EQ(opening->Body, nullptr);
    ASSERT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), std::string(IStringRef(LOP_TEXT_REMOVE_OPENS).Text()));
}

TEST_F(PatternRegen, MissingSourceIsLoggedWithoutAKernelCall) {
    for (uint8_t kind : {247, 251, 252, 253, 254}) {
        SCOPED_TRACE(int(kind));
        SolidClass* array = Solid(kind);
        array->S1 = array->S2 = 1;
        zdtest::LogCapture log;
        gProbe.all = 0;
        EXPECT_EQ(Regen_FeatureByKind(array), 0);
        EXPECT_EQ(gProbe.all, 0);
        EXPECT_EQ(array->Body, nullptr);
        // One log record and no message box, unlike a pattern without a source, which shows a
        // message. The capture is made anew for each kind, so the count covers a single rebuild.
        ASSERT_EQ(log.records.size(), 1u);
        EXPECT_EQ(log.records[0].text,
                  "(!LINK_GetPLink (solid->Links, LINK_SOLID_FEATURE_ARRAY, 1, &pTemp))");
        EXPECT_EQ(log.records[0].scopes, "");
        EXPECT_EQ(MessageBox_Count(), 0);
    }
}

TEST_F(PatternRegen, TransformedCopiesKeepTheirIds) {
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &block).ok());
    // Ids are given before the copy is made, so the comparison below is between real ids.
    GEI_AssignIds(block, 1);
    Matrix3D turn;
    const Pt3D origin;
    MakeAxisRotation(&origin, Pt3D(0, 0, 1), 90.0, &turn);
    // The move is applied after the turn. Turning takes x 0..1, y 0..2 to x -2..0, y 0..1, and the
    // move then gives x 3..5. In the other order the box would reach y = 6.
    turn.Translate(5, 0, 0);
    BodyData* copy = nullptr;
    ASSERT_TRUE(KernelTransformedCopy(block, turn, &copy).ok());
    EXPECT_EQ(Ids(copy, KernelKind::Face), Ids(block, KernelKind::Face));
    EXPECT_EQ(Ids(copy, KernelKind::Edge), Ids(block, KernelKind::Edge));
    Pt3D low, high;
    ASSERT_EQ(KernelBodyBox(copy, &low, &high), 1);
    EXPECT_NEAR(low.x, 3.0, 1e-9);
    EXPECT_NEAR(high.y, 1.0, 1e-9);
    GEI_DeleteAcisEntity(copy);
    // A scale is not a placement.
    Matrix3D scale;
    scale.Scale(2, 2, 2);
    EXPECT_FALSE(KernelTransformedCopy(block, scale, &copy).ok());
    // The variable still held the address of the body deleted above, so null here shows that a
    // refused call clears its output.
    EXPECT_EQ(copy, nullptr);
    GEI_DeleteAcisEntity(block);
}
