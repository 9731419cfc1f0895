// Hole and boss features rebuilt through the regeneration chain: the hole solid's accessors,
// blind, through-all, up-to-next and up-to-face holes with their counterbores and countersinks
// on a 10 x 10 x 3 plate, bosses with and without a foot fillet, the gathering of positions,
// failures that keep the body before, and the ids of repeated rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/document_units.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/point_class.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_holes.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "prefs/prefs_store.h"
#include "solids/features/hole_class.h"
#include "solids/features/hole_regen.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

// Spelled out to double precision so that the expected volumes do not rest on M_PI, which standard
// C++ does not define.
constexpr double kPiT = 3.14159265358979323846;

// Counts from the last reset, and SetUp is one such reset. A test that wants a given subtraction
// to fail sets this back to 0 first, because gFailSubtractAt is compared with the running count.
int gSubtractCalls = 0;   // Boolean subtractions asked for
int gFailSubtractAt = 0;  // the subtraction (1-based) that fails; 0 none

// Installed as the kernel's Boolean probe; returning true makes that operation fail. Operation 1
// is subtraction, and other operations pass uncounted. The count is raised before the comparison,
// so gFailSubtractAt = 2 hits the second subtraction and 0 matches none.
bool Probe(int16_t op, double, const BodyData*) {
    if (op != 1)
        return false;
    ++gSubtractCalls;
    return gSubtractCalls == gFailSubtractAt;
}

// The test double of the hole operation: counts what reaches it.
size_t gOperationPositions = 0;
int gOperationCalls = 0;
// Reports success without touching a body, so a test can check what the rebuild gathers and
// returns without any cutting. The positions are counted here because the vector belongs to the
// caller.
int16_t CountingOperation(EntData*, SolidClass*, const std::vector<EntData*>& positions) {
    ++gOperationCalls;
    gOperationPositions = positions.size();
    return 1;
}

// Fixture that builds features the way the document does: a target solid, a feature entity and
// links between them. Tests then call Regenerate and measure the resulting body by volume, ids and
// counters.
class HoleRegen : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        // The block and the hole features are rebuilt by registered handlers, so both
        // registrations come before a test makes its first solid.
        SolidPrim_EnsureRegistered();
        HoleRegen_EnsureRegistered();
        GEI_HoleToolStats() = HoleToolStats{};
        gSubtractCalls = 0;
        gFailSubtractAt = 0;
        gOperationCalls = 0;
        gOperationPositions = 0;
        // Installed last, after its counters are cleared. Since gFailSubtractAt is 0 here, the
        // probe just counts until a test arms it.
        KernelSetBooleanProbe(Probe);
    }
    void TearDown() override {
        // The probe and the operations are global state, so they are taken back before the base
        // fixture shuts down; otherwise a CountingOperation set by one test would still be in
        // force in the next.
        KernelSetBooleanProbe(nullptr);
        HoleRegen_SetOperations(nullptr, nullptr);
        GeiTest::TearDown();
    }

    // A block from the origin to (sx, sy, h).
    SolidClass* Plate(double sx = 10.0, double sy = 10.0, double h = 3.0) {
        // The block is placed by the centre of its base, so half of each side is passed to bring
        // one corner to the origin. The top face then lies at z = h, where most tests set their
        // positions.
        auto* block = new BlockClass(Pt3D(sx / 2.0, sy / 2.0, 0.0), sx, sy, h);
        DocEntities()->Add(block);
        EXPECT_NE(block->Body, nullptr);
        return block;
    }
    // A plain body solid holding the body.
    SolidClass* BodySolid(BodyData* body) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        return solid;
    }
    // Dim[0] is the radius, not the diameter, and Dim[1] the depth. Taper and counterbore or
    // countersink values go into Dim[2] to Dim[4], which the tests fill in themselves. A null
    // target gives a hole without a target link.
    HoleClass* Hole(SolidClass* target, int kind, int type, double radius, double depth) {
        auto* hole = new HoleClass(kind, type);
        DocEntities()->Add(hole);
        hole->Dim[0] = radius;
        hole->Dim[1] = depth;
        if (target != nullptr)
            LinkMgr::AddLink(target, hole, LINK_SOLID_HOLE, 0, 4);
        return hole;
    }
    // A boss uses the same array differently from a hole: Dim[2] is the foot fillet radius and
    // Dim[3] the draft angle in degrees.
    SolidClass* Boss(SolidClass* target, double radius, double height, double fillet,
                     double draft = 0.0) {
        auto* boss = new SolidClass();
        boss->SetKind(SOLID_KIND_BOSS);
        DocEntities()->Add(boss);
        boss->Dim[0] = radius;
        boss->Dim[1] = height;
        boss->Dim[2] = fillet;
        boss->Dim[3] = draft;
        LinkMgr::AddLink(target, boss, LINK_SOLID_BOSS, 0, 4);
        return boss;
    }
    // Positions reach the feature as links, and the order of the calls is the order in which the
    // feature works through them.
    EntData* AddPoint(SolidClass* feature, const Pt3D& p) {
        PointClass* point = PointClass::PointClassAt(&p);
        DocEntities()->Add(point);
        LinkMgr::AddLink(point, feature, LINK_HOLE_POSITION, 0, 1);
        return point;
    }
    static bool Same(const Pt3D& a, const Pt3D& b) { return (a - b).Length() < 1e-12; }
    static double Volume(SolidClass* s) {
        // Starts at an impossible volume, so a query that fails without writing cannot pass for a
        // real result.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
    static void ExpectVolume(SolidClass* s, double expected) {
        // The tolerance is relative: for a plate of volume 300 it is 3e-7.
        EXPECT_NEAR(Volume(s), expected, 1e-9 * expected);
    }
    // Ids are listed in index order, so comparing two of these vectors checks the order of the
    // faces or edges as well as their ids.
    static std::vector<int32_t> Ids(BodyData* body, KernelKind kind) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= KernelCount(body, kind); ++i)
            ids.push_back(GEI_GetEntityId(KernelRef{body, kind, i}));
        return ids;
    }
    // The id of the first face of the body that is a plane at height z facing up or down.
    static int32_t PlaneAt(BodyData* body, double z) {
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            const int32_t id = GEI_GetEntityId(KernelRef{body, KernelKind::Face, i});
            Pt3D p, n;
            double u = 0.0, v = 0.0;
            int32_t face = id;
            if (!GEI_ClosestPointOnFaces(body, Pt3D(5, 5, z), &p, &u, &v, &face))
                continue;
            // The height alone is not enough: for z = 3 the side face x = 10 of the plate has its
            // closest point at (10, 5, 3), also at height 3. Its normal (1, 0, 0) rules it out.
            if (std::fabs(p.z - z) < 1e-9 && GEI_EvalFace(body, id, u, v, &p, &n) &&
                std::fabs(std::fabs(n.z) - 1.0) < 1e-9 && std::fabs(p.z - z) < 1e-9)
                return id;
        }
        return -1;
    }
};

// ---- the hole solid ---------------------------------------------------------------------------

TEST_F(HoleRegen, HoleSolidKindsTypesAndSizes) {
    struct Case {
        int kind, type;
        uint8_t wantKind;
        int16_t wantType;
    };
    // Kinds 212 to 214 and types 0 to 3 are accepted. The cases just outside, 215 with type 5 and
    // 211 with type -1, leave both kind and type at 0.
    for (const Case& c : {Case{213, 2, 213, 2}, Case{215, 5, 0, 0}, Case{212, 0, 212, 0},
                          Case{214, 3, 214, 3}, Case{211, -1, 0, 0}}) {
        HoleClass hole(c.kind, c.type);
        EXPECT_EQ(hole.GetKind(), c.wantKind) << c.kind;
        EXPECT_EQ(hole.GetHoleType(), c.wantType) << c.kind;
    }
    HoleClass hole(212, 1);
    // A refused type leaves the earlier one in place, which is why 1 is still expected after both
    // calls.
    EXPECT_FALSE(hole.SetHoleType(4));
    EXPECT_FALSE(hole.SetHoleType(-1));
    EXPECT_EQ(hole.GetHoleType(), 1);
    EXPECT_TRUE(hole.SetHoleType(3));
    EXPECT_EQ(hole.S4, 3);

    // Millimetres: the stored values are inches, the radius is half the diameter.
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    hole.SetDiameter(25.4, true);
    EXPECT_DOUBLE_EQ(hole.Dim[0], 0.5);
    EXPECT_DOUBLE_EQ(hole.GetDiameter(false), 1.0);
    EXPECT_DOUBLE_EQ(hole.GetDiameter(true), 25.4);
    // The flag true means document units. A depth is converted but not halved: 50.8 mm is stored
    // as 2 inches.
    hole.SetDepth(50.8, true);
    EXPECT_DOUBLE_EQ(hole.Dim[1], 2.0);
    // With false the value is taken as inches: a diameter of 3 is stored as radius 1.5 and reads
    // back as 3 * 25.4 = 76.2 mm.
    hole.SetSecondDiameter(3.0, false);
    EXPECT_DOUBLE_EQ(hole.Dim[3], 1.5);
    EXPECT_DOUBLE_EQ(hole.GetSecondDiameter(true), 76.2);

    // For angles the flag true means radians, while the field holds degrees: pi / 4 is stored as
    // 45.
    hole.SetTaperAngle(kPiT / 4.0, true);
    EXPECT_DOUBLE_EQ(hole.Dim[2], 45.0);
    EXPECT_DOUBLE_EQ(hole.GetTaperAngle(false), 45.0);
    EXPECT_NEAR(hole.GetTaperAngle(true), kPiT / 4.0, 1e-15);

    // The second depth and the second angle share their field.
    hole.SetSecondDepth(0.25, false);
    EXPECT_DOUBLE_EQ(hole.GetSecondAngle(false), 0.25);
    hole.SetSecondAngle(30.0, false);
    EXPECT_DOUBLE_EQ(hole.GetSecondDepth(false), 30.0);
    EXPECT_DOUBLE_EQ(hole.Dim[4], 30.0);

    // Without unit preferences the document unit is inches.
    PREFS_DestroyStore();
    hole.SetDiameter(2.0, true);
    EXPECT_DOUBLE_EQ(hole.Dim[0], 1.0);
    EXPECT_DOUBLE_EQ(hole.GetDepth(true), 2.0);
    // The store was destroyed for the last checks and is made again, so that the code that runs
    // after this test finds one.
    PREFS_CreateStore();
}

TEST_F(HoleRegen, TaperedBottomRadiusAndDirection) {
    // The radius shrinks by depth times the tangent of the taper: 1 - 3 * tan(5 degrees) =
    // 0.737534. At 45 degrees the same sum gives 1 - 3 = -2, the case in which the radius is kept.
    EXPECT_DOUBLE_EQ(GEI_TaperedBottomRadius(1.0, 3.0, 0.0), 1.0);
    EXPECT_NEAR(GEI_TaperedBottomRadius(1.0, 3.0, 5.0), 0.737534, 1e-6);
    // A taper that closes the hole before its bottom keeps the radius.
    EXPECT_DOUBLE_EQ(GEI_TaperedBottomRadius(1.0, 3.0, 45.0), 1.0);

    HolePlacement p;
    EXPECT_TRUE(Same(GEI_HoleDirection(p, Pt3D(0, 0, 2)), Pt3D(0, 0, 1)));
    p.directionMode = 1;
    // This direction runs against the face normal, their dot product being -1. The result is
    // expected reversed and scaled to unit length, so it leaves the face on the same side as the
    // normal does.
    p.storedDirection = Pt3D(0, 1, -1);
    const Pt3D d = GEI_HoleDirection(p, Pt3D(0, 0, 1));
    EXPECT_NEAR(d.y, -std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(d.z, std::sqrt(0.5), 1e-15);
}

// ---- holes in the plate ---------------------------------------------------------------------

struct PlateCase {
    const char* name;
    int kind, type;
    // These go into Dim[0] to Dim[4] in this order. The counter value is a depth for a counterbore
    // and an angle for a countersink.
    double radius, depth, taper, counterRadius, counterValue;
    double volume;
    // What Dim[1] holds after the rebuild. A blind hole keeps the depth it was given, while a
    // through hole has its depth written back.
    double storedDepth;
    int rays;
};

TEST_F(HoleRegen, HolesAtTheCentreOfThePlate) {
    // The plate's volume is 300. The counterbore removes 3 pi for the hole and pi * (4 - 1) * 1 =
    // 3 pi for the ring around it. The blind hole of depth 5 removes just the 3 pi that lie in the
    // plate. Through all stores 9, three times the thickness, but 3 when tapered, because a longer
    // tapered tool would change the radii inside the plate.
    const PlateCase cases[] = {
        {"blind", 212, 0, 1.0, 2.0, 0.0, 0.0, 0.0, 300.0 - 2.0 * kPiT, 2.0, 0},
        {"blind deeper than the plate", 212, 0, 1.0, 5.0, 0.0, 0.0, 0.0, 290.575222039,
         5.0, 0},
        {"through all", 212, 1, 1.0, 0.0, 0.0, 0.0, 0.0, 300.0 - 3.0 * kPiT, 9.0, 1},
        {"through all tapered", 212, 1, 1.0, 0.0, 5.0, 0.0, 0.0,
         300.0 - kPiT * (1.0 + (1.0 - std::tan(kPiT / 36.0) * 3.0) +
                         std::pow(1.0 - std::tan(kPiT / 36.0) * 3.0, 2)),
         3.0, 1},
        {"counterbore", 213, 1, 1.0, 0.0, 0.0, 2.0, 1.0, 300.0 - 6.0 * kPiT, 9.0, 1},
        {"blind tapered", 212, 0, 1.0, 2.0, 10.0, 0.0, 0.0,
         300.0 - kPiT * 2.0 / 3.0 *
                     (1.0 + (1.0 - std::tan(kPiT / 18.0) * 2.0) +
                      std::pow(1.0 - std::tan(kPiT / 18.0) * 2.0, 2)),
         2.0, 0},
    };
    for (const PlateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh counters for each case, so that c.rays is compared with the ray casts of one
        // rebuild.
        GEI_HoleToolStats() = HoleToolStats{};
        SolidClass* plate = Plate();
        HoleClass* hole = Hole(plate, c.kind, c.type, c.radius, c.depth);
        hole->Dim[2] = c.taper;
        hole->Dim[3] = c.counterRadius;
        hole->Dim[4] = c.counterValue;
        AddPoint(hole, Pt3D(5, 5, 3));
        ASSERT_EQ(hole->Regenerate(), 1);
        ExpectVolume(hole, c.volume);
        // A literal figure beside the formula, so a slip in the formula shows up: the bottom
        // radius is 0.737534, and 300 - pi * (1 + 0.737534 + 0.543956) is 292.8325.
        if (c.taper != 0.0 && c.type == 1) {
            EXPECT_NEAR(Volume(hole), 292.832486, 1e-6);
        }
        EXPECT_NEAR(hole->Dim[1], c.storedDepth, 1e-9);
        EXPECT_EQ(GEI_HoleToolStats().rayCasts, c.rays);
        EXPECT_EQ(GEI_HoleToolStats().extensions, 0);
        // The plate itself is untouched.
        ExpectVolume(plate, 300.0);
    }
}

TEST_F(HoleRegen, TheToolOfABlindHoleIsExactlyItsDepth) {
    SolidClass* plate = Plate();
    HoleToolParams p;
    p.radius = 1.0;
    p.depth = 5.0;
    p.placement.faceId = PlaneAt(plate->Body, 3.0);
    Pt3D point;
    int32_t face = p.placement.faceId;
    // Gives u and v of the point on the top face; the placement needs them together with the face
    // id.
    ASSERT_EQ(GEI_ClosestPointOnFaces(plate->Body, Pt3D(5, 5, 3), &point, &p.placement.u,
                                      &p.placement.v, &face),
              1);
    BodyData* tool = nullptr;
    ASSERT_TRUE(GEI_BuildHoleTool(plate->Body, &p, nullptr, &tool).ok());
    BodyHolder held(tool);
    Pt3D low, high;
    ASSERT_EQ(KernelBodyBox(tool, &low, &high), 1);
    // The plate is 3 thick, so a height of 5 shows that the tool is neither cut off at the plate
    // nor lengthened.
    EXPECT_NEAR(high.z - low.z, 5.0, 1e-6);
    double volume = 0.0;
    GEI_BodyMassProps(tool, &volume);
    EXPECT_NEAR(volume, 5.0 * kPiT, 1e-9 * 5.0 * kPiT);
    // The depth is given, so there is nothing to measure along a ray and no depth to write back.
    EXPECT_EQ(GEI_HoleToolStats().rayCasts, 0);
    EXPECT_FALSE(p.depthWritten);
}

TEST_F(HoleRegen, CountersinkInAThickPlate) {
    SolidClass* plate = Plate(20.0, 20.0, 10.0);
    HoleClass* hole = Hole(plate, 214, 0, 3.0, 8.0);
    hole->Dim[3] = 6.0;
    hole->Dim[4] = 45.0;
    AddPoint(hole, Pt3D(10, 10, 10));
    ASSERT_EQ(hole->Regenerate(), 1);
    // The hole removes 9 pi * 8 = 72 pi. The sink narrows from radius 6 to 3 at 45 degrees, so it
    // is 3 deep and holds pi * (36 + 18 + 9) = 63 pi, of which 27 pi is already in the hole: 72 +
    // 36 = 108 pi.
    ExpectVolume(hole, 4000.0 - 108.0 * kPiT);
    EXPECT_NEAR(Volume(hole), 3660.707993, 1e-6);
}

// A block 10 x 10 x 6 with a slot through it along x (y 3..7, z 2..4): a ray down the middle
// meets the slot's ceiling, its floor and the bottom.
TEST_F(HoleRegen, UpToTheNextFaceAndUpToAGivenFace) {
    auto slotted = [&]() {
        BodyData* block = nullptr;
        BodyData* slot = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 10, 6), &block).ok());
        // The slot body reaches 1 beyond the block at both ends, so no end face coincides with a
        // face of the block. It takes away 10 * 4 * 2 = 80 of the 600.
        EXPECT_TRUE(KernelMakeBlock(Pt3D(-1, 3, 2), Pt3D(11, 7, 4), &slot).ok());
        EXPECT_TRUE(KernelBooleanInto(1, block, slot, 0.0).ok());
        // The subtraction changes the block in place and leaves the slot body to the caller.
        GEI_DeleteAcisEntity(slot);
        return BodySolid(block);
    };
    SolidClass* body = slotted();
    ExpectVolume(body, 520.0);

    HoleClass* next = Hole(body, 212, 2, 1.0, 0.0);
    AddPoint(next, Pt3D(5, 5, 6));
    ASSERT_EQ(next->Regenerate(), 1);
    // The hole stops at the slot's ceiling at z = 4, so it removes 2 of material below z = 6. With
    // radius 1 at y = 5 it spans y 4 to 6 and stays within the slot's width of 3 to 7.
    ExpectVolume(next, 520.0 - 2.0 * kPiT);
    // The depth written is the distance to the last face met.
    EXPECT_NEAR(next->Dim[1], 6.0, 1e-9);

    SolidClass* body2 = slotted();
    HoleClass* toFace = Hole(body2, 212, 3, 1.0, 0.0);
    toFace->RefId2 = PlaneAt(body2->Body, 0.0);
    // PlaneAt returns -1 when it finds no face; stopping here keeps that from being taken as a
    // target face id.
    ASSERT_GT(toFace->RefId2, 0);
    AddPoint(toFace, Pt3D(5, 5, 6));
    ASSERT_EQ(toFace->Regenerate(), 1);
    // Down to z = 0 the hole meets material from 6 to 4 and from 2 to 0, which makes 4 pi; the gap
    // in between adds nothing.
    ExpectVolume(toFace, 520.0 - 4.0 * kPiT);

    // Up to the slot's floor: nothing more than the next face gives.
    SolidClass* body3 = slotted();
    HoleClass* toFloor = Hole(body3, 212, 3, 1.0, 0.0);
    toFloor->RefId2 = PlaneAt(body3->Body, 2.0);
    AddPoint(toFloor, Pt3D(5, 5, 6));
    ASSERT_EQ(toFloor->Regenerate(), 1);
    ExpectVolume(toFloor, 520.0 - 2.0 * kPiT);
}

TEST_F(HoleRegen, AHoleOnACurvedFaceIsLengthenedAtItsPlacement) {
    // A cylinder of radius 5 along z, 10 long; a blind hole 2 deep into its side.
    BodyData* cylinder = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 10), 5.0, 5.0, &cylinder).ok());
    SolidClass* body = BodySolid(cylinder);
    const double before = Volume(body);
    HoleClass* hole = Hole(body, 212, 0, 1.0, 2.0);
    // The point lies 3 outside the cylinder. The hole is placed at the closest point (5, 0, 5)
    // and, being 2 deep, ends at x = 3.
    AddPoint(hole, Pt3D(8, 0, 5));
    ASSERT_EQ(hole->Regenerate(), 1);
    EXPECT_EQ(GEI_HoleToolStats().extensions, 1);
    // The lengthened tool leaves no sliver of the curved face over the hole: the cylinder of
    // radius 1 along x from x = 3 up to the curved face, whose volume is the integral of
    // 2 cos^2 t (sqrt(25 - sin^2 t) - 3) over -pi/2..pi/2 (Simpson).
    const int n = 2000;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double t = -kPiT / 2.0 + kPiT * i / n;
        const double f = 2.0 * std::cos(t) * std::cos(t) *
                         (std::sqrt(25.0 - std::sin(t) * std::sin(t)) - 3.0);
        // Simpson weights: 1 at both ends, 4 at odd and 2 at even steps. They need an even number
        // of steps.
        sum += f * (i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0));
    }
    const double expected = sum * kPiT / n / 3.0;
    // Mass properties of the cut cylinder are good to a few parts in a million of its volume.
    EXPECT_NEAR(before - Volume(hole), expected, 1e-5 * before);

    // Square on a plane: no lengthening.
    GEI_HoleToolStats() = HoleToolStats{};
    SolidClass* plate = Plate();
    HoleClass* flat = Hole(plate, 212, 0, 1.0, 2.0);
    AddPoint(flat, Pt3D(5, 5, 3));
    ASSERT_EQ(flat->Regenerate(), 1);
    EXPECT_EQ(GEI_HoleToolStats().extensions, 0);
}

// ---- bosses -----------------------------------------------------------------------------------

TEST_F(HoleRegen, BossesWithAndWithoutAFootFillet) {
    SolidClass* plate = Plate();
    SolidClass* boss = Boss(plate, 1.0, 2.0, 0.0);
    AddPoint(boss, Pt3D(5, 5, 3));
    ASSERT_EQ(boss->Regenerate(), 1);
    ExpectVolume(boss, 300.0 + 2.0 * kPiT);
    EXPECT_NEAR(Volume(boss), 306.283185, 1e-6);
    const int32_t plainFaces = KernelCount(boss->Body, KernelKind::Face);
    EXPECT_EQ(plainFaces, 8);  // six of the plate, the side and the top of the boss

    SolidClass* plate2 = Plate();
    SolidClass* rounded = Boss(plate2, 1.0, 2.0, 0.5);
    AddPoint(rounded, Pt3D(5, 5, 3));
    ASSERT_EQ(rounded->Regenerate(), 1);
    // The fillet adds about 0.3747 to the plain boss: a ring with cross-section 0.25 * (1 - pi /
    // 4) around the foot.
    EXPECT_NEAR(Volume(rounded), 306.657929, 1e-6);
    EXPECT_EQ(KernelCount(rounded->Body, KernelKind::Face), plainFaces + 1);
    // The top rim stays a sharp circle of radius 1 at (5, 5, 5).
    bool rim = false;
    for (int32_t i = 1; i <= KernelCount(rounded->Body, KernelKind::Edge); ++i) {
        Pt3D centre, major;
        const KernelRef edge{rounded->Body, KernelKind::Edge, i};
        // The length of the major axis vector is the radius when the edge is a circle. The boss
        // stands on z = 3 and is 2 high, so its top rim is at z = 5.
        if (GEI_GetEllipseParams(edge, nullptr, &centre, &major, nullptr, nullptr, nullptr,
                                 nullptr) &&
            (centre - Pt3D(5, 5, 5)).Length() < 1e-9 && std::fabs(major.Length() - 1.0) < 1e-9)
            rim = true;
    }
    EXPECT_TRUE(rim);
}

TEST_F(HoleRegen, TwoBossesKeepTheirIdsOverRebuilds) {
    SolidClass* plate = Plate();
    SolidClass* boss = Boss(plate, 1.0, 2.0, 0.25);
    AddPoint(boss, Pt3D(3, 3, 3));
    AddPoint(boss, Pt3D(7, 7, 3));
    ASSERT_EQ(boss->Regenerate(), 1);
    const double once = Volume(boss);
    // Each fillet of radius 0.25 adds about 0.09, so the volume must lie a little above the two
    // plain bosses and well below the upper bound.
    EXPECT_GT(once, 300.0 + 4.0 * kPiT);
    EXPECT_LT(once, 300.0 + 4.0 * kPiT + 1.0);
    const std::vector<int32_t> faces = Ids(boss->Body, KernelKind::Face);
    const std::vector<int32_t> edges = Ids(boss->Body, KernelKind::Edge);
    ASSERT_EQ(boss->Regenerate(), 1);
    EXPECT_NEAR(Volume(boss), once, 1e-9 * once);
    EXPECT_EQ(Ids(boss->Body, KernelKind::Face), faces);
    EXPECT_EQ(Ids(boss->Body, KernelKind::Edge), edges);
}

TEST_F(HoleRegen, WithoutPositionsTheFeatureIsTheTarget) {
    SolidClass* plate = Plate();
    HoleClass* hole = Hole(plate, 212, 0, 1.0, 1.0);
    ASSERT_EQ(hole->Regenerate(), 1);
    ASSERT_NE(hole->Body, nullptr);
    // The feature must own a copy: sharing the plate's body would let a later change to one reach
    // the other. The ids are carried over, so references to faces stay valid.
    EXPECT_NE(hole->Body, plate->Body);
    ExpectVolume(hole, 300.0);
    EXPECT_EQ(Ids(hole->Body, KernelKind::Face), Ids(plate->Body, KernelKind::Face));
}

TEST_F(HoleRegen, ADraftedBossWidensTowardsItsFoot) {
    SolidClass* plate = Plate();
    SolidClass* boss = Boss(plate, 1.0, 2.0, 0.0, 10.0);
    AddPoint(boss, Pt3D(5, 5, 3));
    ASSERT_EQ(boss->Regenerate(), 1);
    // The radius given is that of the top; the foot is wider by height times the tangent of the
    // draft, 1 + 2 * 0.176327 = 1.352654.
    const double foot = 1.0 + std::tan(kPiT / 18.0) * 2.0;
    ExpectVolume(boss, 300.0 + kPiT * 2.0 / 3.0 * (1.0 + foot + foot * foot));
}

// ---- positions ----------------------------------------------------------------------------------

TEST_F(HoleRegen, TwoPositionsAreDrilledInOrderOnTheGrowingBody) {
    SolidClass* plate = Plate();
    HoleClass* hole = Hole(plate, 212, 1, 1.0, 0.0);
    // Positions above the plate: the hole sits at the closest point of the top face.
    AddPoint(hole, Pt3D(3, 3, 7));
    // The circle supplies just its centre; its radius of 0.25 has no effect on the hole, which
    // keeps radius 1.
    auto* circle = new CircleClass(Pt3D(7, 6, 3.5), 0.25, Pt3D(0, 0, 1));
    DocEntities()->Add(circle);
    LinkMgr::AddLink(circle, hole, LINK_HOLE_POSITION, 0, 1);
    ASSERT_EQ(hole->Regenerate(), 1);
    ExpectVolume(hole, 300.0 - 6.0 * kPiT);
    // One subtraction for each position, not one with a joined tool. The failure tests rely on
    // this when they pick the second.
    EXPECT_EQ(gSubtractCalls, 2);
    ASSERT_EQ(hole->GetNumPts(), 2);
    Pt3D p0, p1;
    hole->GetPts(&p0, 0);
    hole->GetPts(&p1, 1);
    EXPECT_NEAR(p0.x, 3.0, 1e-9);
    EXPECT_NEAR(p0.y, 3.0, 1e-9);
    EXPECT_NEAR(p0.z, 3.0, 1e-9);
    EXPECT_NEAR(p1.x, 7.0, 1e-9);  // the circle's centre
    EXPECT_NEAR(p1.y, 6.0, 1e-9);
    EXPECT_NEAR(p1.z, 3.0, 1e-9);
    // Reference id 1 and u, v name the last position on the plate's top face.
    Pt3D at, normal;
    // The face id is looked up in the plate's body, not in the drilled one, so the stored
    // reference is to the target as it was before the cut.
    ASSERT_EQ(GEI_EvalFace(plate->Body, hole->RefId1, hole->Dim[5], hole->Dim[6], &at, &normal),
              1);
    EXPECT_NEAR((at - Pt3D(7, 6, 3)).Length(), 0.0, 1e-9);
}

TEST_F(HoleRegen, ReferencePointsOfPositioningEntities) {
    const Pt3D at(1, 2, 3);
    PointClass* point = PointClass::PointClassAt(&at);
    CircleClass circle(Pt3D(4, 5, 6), 1.0, Pt3D(0, 0, 1));
    auto* block = new BlockClass(Pt3D(7, 8, 9), 1.0, 1.0, 1.0);
    SolidClass bare;
    EXPECT_TRUE(Same(HoleRegen_ReferencePoint(point), Pt3D(1, 2, 3)));
    EXPECT_TRUE(Same(HoleRegen_ReferencePoint(&circle), Pt3D(4, 5, 6)));
    Pt3D p0;
    block->GetPts(&p0, 0);
    EXPECT_TRUE(Same(HoleRegen_ReferencePoint(block), p0));
    // An entity without points, like a null one, yields the origin rather than an error.
    EXPECT_TRUE(Same(HoleRegen_ReferencePoint(&bare), Pt3D(0, 0, 0)));
    EXPECT_TRUE(Same(HoleRegen_ReferencePoint(nullptr), Pt3D(0, 0, 0)));
    // These two were not added to the document, so the test has to delete them itself.
    delete point;
    delete block;
}

TEST_F(HoleRegen, WithoutPositionsOrTargetAndWithManyPositions) {
    // Both operations are replaced, so the returns and point lists below come from the gathering
    // step alone.
    HoleRegen_SetOperations(CountingOperation, CountingOperation);
    SolidClass* plate = Plate();

    // No positioning entity: the operation runs with an empty list, the points stay.
    HoleClass* empty = Hole(plate, 212, 0, 1.0, 1.0);
    const Pt3D kept(1, 2, 3);
    empty->AssignPts(&kept, 1);
    EXPECT_EQ(Regen_Hole(empty), 1);
    EXPECT_EQ(gOperationCalls, 1);
    EXPECT_EQ(gOperationPositions, 0u);
    ASSERT_EQ(empty->GetNumPts(), 1);
    Pt3D p;
    EXPECT_TRUE(Same(*empty->GetPts(&p, 0), kept));

    // No target: 0 before anything is called.
    gOperationCalls = 0;
    HoleClass* orphan = Hole(nullptr, 212, 0, 1.0, 1.0);
    AddPoint(orphan, Pt3D(5, 5, 3));
    EXPECT_EQ(Regen_Hole(orphan), 0);
    SolidClass* lonelyBoss = new SolidClass();
    lonelyBoss->SetKind(SOLID_KIND_BOSS);
    DocEntities()->Add(lonelyBoss);
    EXPECT_EQ(Regen_Boss(lonelyBoss), 0);
    EXPECT_EQ(gOperationCalls, 0);

    // 1,001 positions all reach the operation and become the definition points.
    HoleClass* many = Hole(plate, 212, 0, 0.01, 1.0);
    // A grid 31 wide with integer division for the rows: the last one, i = 1000, falls in column 8
    // and row 32, at x = 2.9 and y = 9.14. All points lie over the plate, so each has a closest
    // point on the top face at z = 3.
    for (int i = 0; i < 1001; ++i)
        AddPoint(many, Pt3D(0.5 + (i % 31) * 0.3, 0.5 + (i / 31) * 0.27, 5.0));
    EXPECT_EQ(Regen_Hole(many), 1);
    EXPECT_EQ(gOperationPositions, 1001u);
    ASSERT_EQ(many->GetNumPts(), 1001);
    many->GetPts(&p, 1000);
    EXPECT_NEAR(p.z, 3.0, 1e-9);
    EXPECT_NEAR(p.x, 0.5 + (1000 % 31) * 0.3, 1e-9);
}

TEST_F(HoleRegen, AFailedSubtractionKeepsTheBodyBefore) {
    SolidClass* plate = Plate();
    HoleClass* hole = Hole(plate, 212, 0, 0.5, 1.0);
    AddPoint(hole, Pt3D(2, 2, 3));
    AddPoint(hole, Pt3D(5, 5, 3));
    AddPoint(hole, Pt3D(8, 8, 3));
    ASSERT_EQ(hole->Regenerate(), 1);
    BodyData* before = hole->Body;
    const double good = Volume(hole);
    ExpectVolume(hole, 300.0 - 3.0 * 0.25 * kPiT);

    // The first rebuild already counted three subtractions; without the reset the running count
    // would be past 2 and nothing would fail.
    gSubtractCalls = 0;
    gFailSubtractAt = 2;
    MessageBox_Reset();
    EXPECT_EQ(hole->Regenerate(), 0);
    EXPECT_EQ(gSubtractCalls, 2);  // the third position is not tried
    EXPECT_EQ(MessageBox_Count(), 1);
    // Compares the pointer, not just the shape: the old body must still be the one in place, not a
    // rebuilt equal.
    EXPECT_EQ(hole->Body, before);
    EXPECT_NEAR(Volume(hole), good, 1e-12 * good);
    EXPECT_EQ(hole->FeatureState, SOLID_FEATURE_FAILED);

    // A first rebuild that fails leaves no tool standing as the solid.
    SolidClass* plate2 = Plate();
    HoleClass* fresh = Hole(plate2, 212, 0, 0.5, 1.0);
    AddPoint(fresh, Pt3D(2, 2, 3));
    AddPoint(fresh, Pt3D(5, 5, 3));
    gSubtractCalls = 0;
    gFailSubtractAt = 2;
    EXPECT_EQ(fresh->Regenerate(), 0);
    // The first position was cut successfully before the second failed, yet that partial result
    // must not become the body either.
    EXPECT_EQ(fresh->Body, nullptr);
}

TEST_F(HoleRegen, NoCoreFailsThePositionWithAReport) {
    struct Case {
        const char* name;
        int type;
        double radius, depth;
        int32_t targetFace;
    };
    // Each case must fail before a subtraction is asked for. The NaN has its own case because
    // every ordered comparison with it is false, so a check such as radius <= 0 would let it
    // through.
    const Case cases[] = {
        {"up to a face the body does not have", 3, 1.0, 0.0, 987654},
        {"no radius", 0, 0.0, 1.0, 0},
        {"a radius that is not a number", 1, std::nan(""), 1.0, 0},
        {"no depth", 0, 1.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* plate = Plate();
        HoleClass* hole = Hole(plate, 212, c.type, c.radius, c.depth);
        // For type 3 this is the id of the face to stop at, looked up in the target's body; the
        // other cases leave it at 0.
        hole->RefId2 = c.targetFace;
        AddPoint(hole, Pt3D(5, 5, 3));
        gSubtractCalls = 0;
        MessageBox_Reset();
        EXPECT_EQ(hole->Regenerate(), 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(hole->Body, nullptr);
        EXPECT_EQ(gSubtractCalls, 0);
        EXPECT_EQ(hole->FeatureState, SOLID_FEATURE_FAILED);
    }
}

TEST_F(HoleRegen, RebuildingTwiceGivesTheSameIds) {
    SolidClass* plate = Plate();
    HoleClass* hole = Hole(plate, 213, 1, 1.0, 0.0);
    hole->Dim[3] = 2.0;
    hole->Dim[4] = 1.0;
    // With a counterbore radius of 2 the two holes, about 5.66 apart, do not overlap, so each
    // contributes its own full set of faces and edges.
    AddPoint(hole, Pt3D(3, 3, 3));
    AddPoint(hole, Pt3D(7, 7, 3));
    ASSERT_EQ(hole->Regenerate(), 1);
    const std::vector<int32_t> faces = Ids(hole->Body, KernelKind::Face);
    const std::vector<int32_t> edges = Ids(hole->Body, KernelKind::Edge);
    for (int32_t id : faces)
        EXPECT_GT(id, 0);
    // The first rebuild writes a depth into Dim[1], so the later ones start from other values than
    // the first did. The ids must not depend on that, nor on the body being replaced.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(hole->Regenerate(), 1);
        EXPECT_EQ(Ids(hole->Body, KernelKind::Face), faces);
        EXPECT_EQ(Ids(hole->Body, KernelKind::Edge), edges);
    }
}

}  // namespace
