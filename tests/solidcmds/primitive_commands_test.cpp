// The cylinder, cone, torus, prism, pyramid, ellipsoid and slab commands: first runs and
// default methods, the typed-value rules of each family, the refused corners with their
// messages, picks and the slab's polygon input.
#include "solidcmds/solidcmds_fixture.h"

#include <cstdio>
#include <algorithm>
#include <functional>
#include <optional>

#include "base/document_units.h"
#include "curves/tool_opts.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "solidcmds/prim_cmd_block.h"
#include "solidcmds/prim_cmd_cylcone.h"
#include "solidcmds/prim_cmd_ellipsoid.h"
#include "solidcmds/prim_cmd_prism.h"
#include "solidcmds/prim_cmd_slab.h"
#include "solidcmds/prim_cmd_sphere.h"
#include "solidcmds/prim_cmd_torus.h"
#include "solidcmds/solid_tools.h"
#include "solids/solid_regen.h"

namespace zdtest {
namespace {

using namespace w32;

// The entry bar's texts as the typed-value handlers take them: slots of kEntryBarTextSize
// characters laid end to end, one per field in field order. The buffer starts zeroed, so fields
// beyond the listed values read as empty strings. The constructor does not count its values: the
// list must not be longer than kEntryBarFields.
struct Texts {
    char buffer[kEntryBarTextSize * kEntryBarFields] = {};
    explicit Texts(std::initializer_list<const char*> values) {
        int i = 0;
        for (const char* v : values)
            std::snprintf(buffer + kEntryBarTextSize * i++, kEntryBarTextSize, "%s", v);
    }
};

// Handed unchanged to every typed-value handler below, so the calls differ in their texts, in the
// field that was edited (third argument) and in whether it was a focus change (fourth argument, 1
// for a focus change alone).
const uint8_t kKinds[kEntryBarFields] = {5, 6, 7, 8, 9, 10, 11, 11};
// About 0.3937. The document's lengths are compared in inches even where the user's unit is
// millimetres.
const double kMm = 10.0 / 25.4;  // 10 mm in inches

// Scripts the primitive commands in two ways: input is queued on the driver and a command then
// consumes it through Run, or a typed-value handler is called directly with a Texts buffer. The
// commands keep their last sizes and methods outside the fixture, so values set by one step are
// still there for the next step of the same test.
class PrimitiveCommandTest : public SolidCmdTest {
protected:
    // Both resets follow the base set-up and come before any command, because the tests count on
    // the sizes they leave, such as a torus ring radius of 0.5 and a prism of 6 sides. The beep
    // count is read last, so nothing done here counts as a beep of the test.
    void SetUp() override {
        SolidCmdTest::SetUp();
        SolidTools_Reset();
        ToolOpts_SetDefaults();
        beeps_ = MessageBeepCount();
    }
    // Queues an Escape behind the input the test has already queued and then runs the command, so
    // a command that keeps asking for the next pick still ends. Clicks, keys and idle callbacks
    // meant for the command must therefore be queued before this call. The break flag is cleared
    // first so that a break left by an earlier command does not carry over.
    void Run(void (*command)()) {
        gBreakFlag = 0;
        driver().Key(VK_ESCAPE);
        ASSERT_TRUE(session.Run([command] { command(); }));
    }
    // Beeps since SetUp, as a difference, so the count's value before the test does not matter.
    int Beeps() const { return MessageBeepCount() - beeps_; }
    int beeps_ = 0;
};

// A kind handler that fails, in place of the family's while it lives.
class FailingRebuild {
public:
    // The current handler is saved by the initialiser list, before the body replaces it; the other
    // way round the failing handler would be saved and put back. The replacement reports failure
    // by returning 0 and leaves the solid untouched.
    explicit FailingRebuild(int32_t kind) : kind_(kind), saved_(SolidRegen_GetHandler(kind)) {
        SolidRegen_RegisterHandler(kind, [](SolidClass*) -> int16_t { return 0; });
    }
    // Puts the family's handler back, so the failure lasts exactly as long as the object. Two
    // objects for the same kind must be destroyed in reverse order of their making, or a failing
    // handler stays registered.
    ~FailingRebuild() { SolidRegen_RegisterHandler(kind_, saved_); }

private:
    int32_t kind_;
    SolidRegenHandler saved_;
};

// ---- first runs and methods ----

struct CommandCase {
    const char* name;
    void (*command)();
    // Where the family remembers its chosen method; null for the slab, which has no method checked
    // here.
    uint8_t* key;
    int fieldsOfDefault;     // the default method's field count
    // Called after the command has run, to check the sizes its first run left behind.
    std::function<bool()> firstRunSizes;
};

// Runs every command once with an out-of-range stored method and looks at three moments: the field
// count while the command waits, the sizes after it has ended, and the methods that replaced the
// stored 7.
TEST_F(PrimitiveCommandTest, FirstRunsInMillimetresAndTheDefaultMethods) {
    const CommandCase cases[] = {
        {"cylinder", PrimCmd_Cylinder, &gLastCylinderSelect, 7,
         [] {
             const auto v = PrimCmd_CylinderValues();
             return std::fabs(v.radius - kMm) < 1e-12 && std::fabs(v.height - kMm) < 1e-12;
         }},
        {"cone", PrimCmd_Cone, &gLastConeSelect, 6,
         [] {
             const auto v = PrimCmd_ConeValues();
             return std::fabs(v.secondRadius - kMm) < 1e-12 && v.ratio == 1.0;
         }},
        {"torus", PrimCmd_Torus, &gLastTorusSelect, 8,
         [] {
             return std::fabs(PrimCmd_TorusMajorRadius() - kMm) < 1e-12 &&
                    std::fabs(PrimCmd_TorusMinorRadius() - kMm) < 1e-12;
         }},
        {"prism", PrimCmd_Prism, &gLastPrismSelect, 7,
         [] { return std::fabs(PrimCmd_PrismValues().height - kMm) < 1e-12; }},
        {"pyramid", PrimCmd_Pyramid, &gLastPyramidSelect, 7,
         [] { return std::fabs(PrimCmd_PyramidValues().radius - kMm) < 1e-12; }},
        {"ellipsoid", PrimCmd_Ellipsoid, &gLastEllipsoidSelect, 6,
         [] {
             const auto v = PrimCmd_EllipsoidValues();
             return std::fabs(v.sizes[0] - kMm) < 1e-12 && std::fabs(v.vector[2] - kMm) < 1e-12;
         }},
        {"slab", PrimCmd_Slab, nullptr, 2,
         [] { return std::fabs(PrimCmd_SlabThickness() - kMm) < 1e-12 && PrimCmd_SlabDraft() == 0; }},
    };
    // Has to precede the loop: the sizes checked are those the first runs set with this unit in
    // force.
    gPrefsStore->UnitGroup()->SetUnitType(4);
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A stored method no button stands for is taken as the default.
        if (c.key)
            *c.key = 7;
        // No bar has -1 fields, so the comparison below also fails if the idle callback never ran.
        int fields = -1;
        // Queued ahead of the Escape that Run adds, so the count is taken while the command is
        // waiting with its bar up. After Run the bar is already empty.
        driver().OnIdle([&] { fields = EntryBar_FieldCount(); });
        Run(c.command);
        EXPECT_EQ(fields, c.fieldsOfDefault);
        EXPECT_TRUE(c.firstRunSizes());
        EXPECT_EQ(EntryBar_FieldCount(), 0) << "the handler is removed";
    }
    // All of these were 7 before the loop; the commands themselves wrote the default back, and it
    // differs from family to family.
    EXPECT_EQ(gLastCylinderSelect, 1);
    EXPECT_EQ(gLastConeSelect, 2);
    EXPECT_EQ(gLastTorusSelect, 1);
    EXPECT_EQ(gLastPrismSelect, 2);
    EXPECT_EQ(gLastPyramidSelect, 2);
    EXPECT_EQ(gLastEllipsoidSelect, 0);
    // Later runs keep the values.
    PrimCmd_SetTorusRadii(3, 1);
    // The radii 3 and 1 were set after the first run; a command that set its first-run sizes again
    // would bring back about 0.3937.
    Run(PrimCmd_Torus);
    EXPECT_EQ(PrimCmd_TorusMajorRadius(), 3.0);
}

// ---- cylinder and cone ----

TEST_F(PrimitiveCommandTest, CylinderAndConeFromTheSameTypedValues) {
    // The fields are the centre's X, Y and Z, the diameter and the height. The diameter is 0 here,
    // which is refused without a message and leaves the remembered radius at 1.
    Texts zero({"0", "0", "0", "0", "3"});
    PrimCmd_ApplyCylinderCenterValues(zero.buffer, kKinds, 3, 0);
    EXPECT_TRUE(Solids().empty());
    EXPECT_EQ(MessageBox_Count(), 0) << "refused silently";
    EXPECT_EQ(PrimCmd_CylinderValues().radius, 1.0);

    // Diameter 4 gives radius 2, and the height is 3: the cylinder's volume is 12π, about 37.70,
    // and the cone's a third of it, 4π, about 12.57.
    Texts t({"1", "0", "0", "4", "3"});
    PrimCmd_ApplyCylinderCenterValues(t.buffer, kKinds, 3, 0);
    PrimCmd_ApplyConeCenterValues(t.buffer, kKinds, 3, 0);
    ASSERT_EQ(Solids().size(), 2u);
    SolidClass* cylinder = Solids()[0];
    SolidClass* cone = Solids()[1];
    EXPECT_EQ(cylinder->GetKind(), 140);
    EXPECT_EQ(cone->GetKind(), 160);
    EXPECT_EQ(cylinder->Dim[2], 2.0) << "top radius = radius";
    EXPECT_EQ(cone->Dim[2], 0.0) << "pointed";
    EXPECT_NEAR(Volume(cylinder), M_PI * 4.0 * 3.0, 1e-6);
    EXPECT_NEAR(Volume(cone), M_PI * 4.0 * 3.0 / 3.0, 1e-6);
    // The cone was made last, so the name on top of the undo list is that of its step.
    EXPECT_EQ(UndoName(), Text(1073));

    // The last argument is 1 in the call below, so the value is remembered without a solid being
    // made: diameter -4 becomes radius -2 with its sign kept.
    Texts negative({"0", "0", "0", "-4", "3"});
    PrimCmd_ApplyConeCenterValues(negative.buffer, kKinds, 3, 1);
    EXPECT_EQ(PrimCmd_ConeValues().radius, -2.0) << "a negative size passes the check";
    EXPECT_EQ(Solids().size(), 2u) << "the focus change alone makes nothing";
}

// Each handler gets one bad field. It has to show a single message box, move the entry bar to that
// field, make no solid and leave the remembered sizes as they were.
TEST_F(PrimitiveCommandTest, RefusedCornerDiagonalsNameTheFieldToMend) {
    struct Case {
        const char* name;
        void (*handler)(char*, const uint8_t*, int16_t, int16_t);
        // An initializer_list does not own its elements. The arrays behind these live as long as
        // the array of cases, because the entries are brace-initialised in place; a Case copied
        // out of this test would point at dead storage.
        std::initializer_list<const char*> texts;
        uint32_t message;
        // The zero-based field that must become current. For the flat cylinder the zero height is
        // text 5 of {0, 0, 0, 2, 2, 0}; for the two-sided pyramid the side count is text 6.
        int field;
    };
    const Case cases[] = {
        {"cylinder flat", PrimCmd_ApplyCylinderCornerValues, {"0", "0", "0", "2", "2", "0"}, 3358, 5},
        {"cone without Y", PrimCmd_ApplyConeCornerValues, {"0", "0", "0", "2", "0", "3"}, 3357, 4},
        {"torus flat", PrimCmd_ApplyTorusCornerValues, {"0", "0", "0", "2", "2", "0"}, 3370, 5},
        {"prism without Y", PrimCmd_ApplyPrismCornerValues, {"0", "0", "0", "2", "0", "3", "6"}, 3357, 4},
        {"pyramid two sides", PrimCmd_ApplyPyramidCornerValues, {"0", "0", "0", "2", "2", "3", "2"}, 3361, 6},
        {"ellipsoid flat", PrimCmd_ApplyEllipsoidCornerValues, {"0", "0", "0", "2", "2", "0"}, 3360, 5},
        {"ellipsoid without X", PrimCmd_ApplyEllipsoidCornerValues, {"0", "0", "0", "0", "2", "2"}, 3356, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box count is compared with exactly 1, so the boxes of earlier cases have to be
        // cleared.
        MSGBOX_Reset();
        // Taken before the handler runs, for the comparison after it. A refused entry must be
        // rejected before any of its values is stored.
        const auto cylinder = PrimCmd_CylinderValues();
        const auto ellipsoid = PrimCmd_EllipsoidValues();
        const double minor = PrimCmd_TorusMinorRadius();
        Texts t(c.texts);
        c.handler(t.buffer, kKinds, 3, 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(MessageBox_LastText(), Text(c.message));
        EXPECT_EQ(MessageBox_LastTitle(), Text(2388));
        EXPECT_EQ(EntryBar_CurrentField(), c.field);
        EXPECT_TRUE(Solids().empty());
        EXPECT_EQ(PrimCmd_CylinderValues().height, cylinder.height) << "nothing remembered";
        EXPECT_EQ(PrimCmd_EllipsoidValues().vector[0], ellipsoid.vector[0]);
        EXPECT_EQ(PrimCmd_TorusMinorRadius(), minor);
    }
}

TEST_F(PrimitiveCommandTest, CornerConesKeepTheTopRadiusOfTheConeTheyChange) {
    // A corner at the origin and a diagonal of (4, 4, 3): the base circle fits the 4 by 4 square,
    // giving radius 2, and the diagonal's Z gives height 3.
    Texts t({"0", "0", "0", "4", "4", "3"});
    PrimCmd_ApplyConeCornerValues(t.buffer, kKinds, 3, 0);
    ASSERT_EQ(Solids().size(), 1u);
    SolidClass* cone = Solids()[0];
    EXPECT_EQ(cone->GetKind(), 162);
    EXPECT_EQ(cone->Dim[2], 0.0) << "a new one is pointed";
    EXPECT_NEAR(PrimCmd_ConeValues().radius, 2.0, 1e-12);
    EXPECT_NEAR(PrimCmd_ConeValues().height, 3.0, 1e-12);
    // A frustum changed by typed corners stays a frustum.
    cone->Dim[2] = 0.5;
    // The top radius was written straight into the solid's dimensions, so the solid must be
    // regenerated before its body agrees with them.
    ASSERT_TRUE(cone->Regenerate());
    // Makes the cone the entity that typed values change. Without it the next call would add a
    // second cone instead of widening this one.
    EntryBar_SetEntity(cone);
    Texts wider({"0", "0", "0", "6", "6", "3"});
    PrimCmd_ApplyConeCornerValues(wider.buffer, kKinds, 3, 0);
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_EQ(cone->Dim[2], 0.5);
    EXPECT_EQ(UndoName(), Text(1076));
    // The cylinder's corners set its sizes (a new cylinder: the cone is no longer current).
    EntryBar_SetEntity(nullptr);
    // The 6 by 6 square gives radius 3, so the volume is π · 9 · 3, about 84.82.
    PrimCmd_ApplyCylinderCornerValues(wider.buffer, kKinds, 3, 0);
    ASSERT_EQ(Solids().size(), 2u);
    EXPECT_NEAR(Volume(Solids()[1]), M_PI * 9.0 * 3.0, 1e-6);
}

// ---- torus ----

TEST_F(PrimitiveCommandTest, TorusDiametersMustGiveARingWiderThanTheTube) {
    // Diameters of ring and tube are both 4. Equality is already refused, and the remembered ring
    // radius stays 0.5.
    Texts equal({"0", "0", "0", "4", "4"});
    PrimCmd_ApplyTorusCenterValues(equal.buffer, kKinds, 3, 0);
    EXPECT_TRUE(Solids().empty());
    EXPECT_EQ(PrimCmd_TorusMajorRadius(), 0.5);
    // The magnitude counts here, unlike the cone's kept sign: -4 and 1 give radii 2 and 0.5. The
    // volume 2π² · 2 · 0.25 equals π², about 9.87.
    Texts t({"0", "0", "0", "-4", "1"});
    PrimCmd_ApplyTorusCenterValues(t.buffer, kKinds, 3, 0);
    EXPECT_EQ(PrimCmd_TorusMajorRadius(), 2.0);
    EXPECT_EQ(PrimCmd_TorusMinorRadius(), 0.5);
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_NEAR(Volume(Solids()[0]), 2 * M_PI * M_PI * 2.0 * 0.25, 1e-6);
    // Neither the refused pair nor the accepted one beeped, so the centre method refuses without a
    // sound while the point method below beeps.
    EXPECT_EQ(Beeps(), 0);

    // Centre and point: the wrong order with the focus on a diameter only beeps.
    Texts wrong({"0", "0", "0", "0", "0", "0", "3", "5"});
    // Fields 0 to 2 are the centre, 3 to 5 the vector, 6 and 7 the ring and tube diameters. Field
    // 7 is the edited one, and a tube of 5 in a ring of 3 is refused with the earlier radii kept.
    PrimCmd_ApplyTorusPointValues(wrong.buffer, kKinds, 7, 0);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Solids().size(), 1u);
    EXPECT_EQ(PrimCmd_TorusMajorRadius(), 2.0);
    // An edited vector that is all zero beeps too.
    Texts none({"0", "0", "0", "0", "0", "0", "4", "1"});
    // Field 4 lies in the vector, so the vector decides: the diameters 4 and 1 would be
    // acceptable, but a vector of no length gives no ring.
    PrimCmd_ApplyTorusPointValues(none.buffer, kKinds, 4, 0);
    EXPECT_EQ(Beeps(), 2);
    // With the vector edited its length is the ring radius; a remembered tube as wide takes a
    // quarter of it.
    PrimCmd_SetTorusRadii(2.0, 3.0);
    Texts vector({"1", "0", "0", "0", "2", "0", "4", "1"});
    PrimCmd_ApplyTorusPointValues(vector.buffer, kKinds, 4, 0);
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(PrimCmd_TorusMajorRadius(), 2.0);
    EXPECT_EQ(PrimCmd_TorusMinorRadius(), 0.5);
    ASSERT_EQ(Solids().size(), 2u);
    EXPECT_EQ(Solids()[1]->GetKind(), 151);
    EXPECT_EQ(UndoName(), Text(1360));
}

// ---- prism and pyramid ----

TEST_F(PrimitiveCommandTest, PrismAndPyramidSidesAndSizes) {
    // The sixth field is the number of sides. Two sides are refused and the remembered 6 stays.
    Texts two({"0", "0", "0", "4", "3", "2"});
    PrimCmd_ApplyPrismCenterValues(two.buffer, kKinds, 3, 0);
    EXPECT_TRUE(Solids().empty());
    EXPECT_EQ(PrimCmd_PrismValues().sides, 6);
    // The side count is cut to a whole number, not rounded: 3.9 gives 3 sides, where rounding
    // would give 4.
    Texts t({"0", "0", "0", "4", "3", "3.9"});
    PrimCmd_ApplyPrismCenterValues(t.buffer, kKinds, 3, 0);
    PrimCmd_ApplyPyramidCenterValues(t.buffer, kKinds, 3, 0);
    ASSERT_EQ(Solids().size(), 2u);
    SolidClass* prism = Solids()[0];
    SolidClass* pyramid = Solids()[1];
    EXPECT_EQ(prism->GetKind(), 135);
    EXPECT_EQ(prism->S1, 3);
    EXPECT_EQ(pyramid->GetKind(), 130);
    EXPECT_EQ(pyramid->Dim[3], 0.0) << "a pointed top";
    // A triangle of circumradius 2: area 3√3.
    const double area = 3.0 * std::sqrt(3.0);
    // The area is 3√3, about 5.196, so with height 3 the prism holds about 15.59 and the pyramid a
    // third of that, about 5.196.
    EXPECT_NEAR(Volume(prism), area * 3.0, 1e-6);
    EXPECT_NEAR(Volume(pyramid), area * 3.0 / 3.0, 1e-6);
    EXPECT_EQ(UndoName(), Text(1124));
    // A focus change again (last argument 1): diameter -4 is remembered as -2 in both radii, sign
    // kept, as with the cone.
    Texts negative({"0", "0", "0", "-4", "3", "6"});
    PrimCmd_ApplyPyramidCenterValues(negative.buffer, kKinds, 3, 1);
    EXPECT_EQ(PrimCmd_PyramidValues().radius, -2.0);
    EXPECT_EQ(PrimCmd_PyramidValues().secondRadius, -2.0);
    // Typed corners over the work plane.
    Texts corners({"0", "0", "0", "4", "4", "2", "4"});
    PrimCmd_ApplyPyramidCornerValues(corners.buffer, kKinds, 3, 0);
    ASSERT_EQ(Solids().size(), 3u);
    EXPECT_EQ(Solids()[2]->GetKind(), 132);
    EXPECT_EQ(Solids()[2]->Dim[3], 0.0);
    // The height comes from the third component of the diagonal (4, 4, 2); the seventh field, 4,
    // is the side count.
    EXPECT_EQ(PrimCmd_PyramidValues().height, 2.0);
}

// ---- ellipsoid ----

TEST_F(PrimitiveCommandTest, EllipsoidSizesAxesAndAFailedRebuild) {
    // The typed sizes are full widths while the solid's dimensions are half of them: -4, 2, 2 are
    // remembered as 4, 2, 2 and give semi-axes 2, 1, 1. The volume is 4/3 · π · 2, about 8.378.
    Texts t({"0", "0", "0", "-4", "2", "2"});
    PrimCmd_ApplyEllipsoidCenterValues(t.buffer, kKinds, 3, 0);
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_EQ(Solids()[0]->GetKind(), 163);
    EXPECT_EQ(Solids()[0]->Dim[0], 2.0);
    EXPECT_EQ(Solids()[0]->Dim[1], 1.0);
    EXPECT_EQ(PrimCmd_EllipsoidValues().sizes[0], 4.0) << "the magnitude";
    EXPECT_NEAR(Volume(Solids()[0]), 4.0 / 3.0 * M_PI * 2.0, 1e-5);

    // Fields 3 to 5 are the axis vector, 6 and 7 the semi-axes. A semi-axis of -1 makes no solid,
    // shows no message and is not remembered.
    Texts negative({"0", "0", "0", "0", "0", "2", "-1", "1"});
    PrimCmd_ApplyEllipsoidAxisValues(negative.buffer, kKinds, 6, 0);
    EXPECT_EQ(Solids().size(), 1u);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(PrimCmd_EllipsoidValues().semiAxes[0], 1.0);

    // A zero axis is passed on; the rebuild fails and its group is undone.
    const int undoBefore = DocUndo()->CountUndo();
    Texts zero({"0", "0", "0", "0", "0", "0", "2", "1"});
    PrimCmd_ApplyEllipsoidAxisValues(zero.buffer, kKinds, 6, 0);
    EXPECT_EQ(Solids().size(), 1u);
    // The typed 2 is remembered even though no solid came of it: the undo takes back the
    // document's change, not the command's remembered values.
    EXPECT_EQ(PrimCmd_EllipsoidValues().semiAxes[0], 2.0);
    // The same count as before the call shows that the failed attempt leaves no undo step behind.
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore);
}

// ---- picks ----

TEST_F(PrimitiveCommandTest, PicksMakeOneUndoStepEachAndShortInputFollowsTheFamily) {
    UseView(3);
    // The prism asks again when Enter comes without a point; the pyramid command ends.
    gLastPrismSelect = 0;
    // Circumradius 1, height 2 and 4 sides: a square of area 2, so the picked prism holds 4.
    PrimCmd_SetPrismValues({1.0, 1.0, 2.0, 4});
    driver().Key(VK_RETURN);
    ClickAt(Pt3D(1, 1, 0));
    Run(PrimCmd_Prism);
    ASSERT_EQ(Solids().size(), 1u);
    EXPECT_EQ(Solids()[0]->GetKind(), 135);
    EXPECT_NEAR(Volume(Solids()[0]), 2.0 * 2.0, 1e-6) << "a square of circumradius 1";
    EXPECT_EQ(UndoName(), Text(1112));

    gLastPyramidSelect = 0;
    // Set inside the session below, so it stays false if the command never returns with the break
    // flag raised.
    bool ended = false;
    driver().Key(VK_RETURN);
    // Run is not used here because its Escape would end the command anyway. With Enter as the sole
    // queued input, the return and the raised flag are the command's own answer to missing input.
    ASSERT_TRUE(session.Run([&] {
        gBreakFlag = 0;
        PrimCmd_Pyramid();
        ended = gBreakFlag == 1;
    }));
    EXPECT_TRUE(ended);
    EXPECT_EQ(Solids().size(), 1u);

    // The torus command ends on Enter without a point; the ellipsoid asks again.
    gLastTorusSelect = 0;
    ended = false;
    driver().Key(VK_RETURN);
    ASSERT_TRUE(session.Run([&] {
        gBreakFlag = 0;
        PrimCmd_Torus();
        ended = gBreakFlag == 1;
    }));
    EXPECT_TRUE(ended);
    gLastEllipsoidSelect = 0;
    driver().Key(VK_RETURN);
    ClickAt(Pt3D(-3, 3, 0));
    Run(PrimCmd_Ellipsoid);
    ASSERT_EQ(Solids().size(), 2u);
    EXPECT_EQ(Solids()[1]->GetKind(), 163);
    EXPECT_EQ(UndoName(), Text(5605));
    // A single undo must remove the whole ellipsoid, which shows that the pick made one step; it
    // also leaves just the prism for the next part.
    Undo_DoUndo(0);
    ASSERT_EQ(Solids().size(), 1u);

    // The cylinder's axis method with one point asks again.
    gLastCylinderSelect = 1;
    // The first click and Enter form the pass with too few points. The two clicks after it are a
    // fresh axis, from (-2, -2) to (-2, 1).
    ClickAt(Pt3D(0, 0, 0));
    driver().Key(VK_RETURN);
    ClickAt(Pt3D(-2, -2, 0));
    ClickAt(Pt3D(-2, 1, 0));
    Run(PrimCmd_Cylinder);
    ASSERT_EQ(Solids().size(), 2u);
    EXPECT_EQ(Solids()[1]->GetKind(), 141);
    // A click lands on a whole pixel, so the axis is near 3 units long but not exactly 3. Taking
    // both ends through the pixel and back gives the length the command really saw.
    const double length = (At(PixelOf(Pt3D(-2, 1, 0))) - At(PixelOf(Pt3D(-2, -2, 0)))).Length();
    EXPECT_NEAR(PrimCmd_CylinderValues().height, length, 1e-9);
    EXPECT_EQ(UndoName(), Text(1092));
    Undo_DoUndo(0);
    EXPECT_EQ(Solids().size(), 1u);
}

// A corner cone picked without height stands as high as its base radius.
TEST_F(PrimitiveCommandTest, ACornerConePickedFlatTakesItsBaseRadiusAsHeight) {
    UseView(3);
    gLastConeSelect = 2;
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(2, 2, 0));
    driver().Advance(1000);  // no double-click
    ClickAt(Pt3D(2, 2, 0));  // the height click on the second corner: no height
    Run(PrimCmd_Cone);
    ASSERT_EQ(Solids().size(), 1u);
    SolidClass* cone = Solids()[0];
    EXPECT_EQ(cone->GetKind(), 162);
    Pt3D base, top;
    double v[4];
    // Read below as the two base radii in v[0] and v[1] and the height in v[3]. Their signs may
    // depend on the direction of the picks, so the checks use magnitudes.
    SolidPrim_GetCylConeGeometry(cone, &base, &top, v);
    // Guards the next check, which would also hold for a cone whose radius and height were both
    // zero.
    EXPECT_GT(std::fabs(v[0]), 0.5);
    EXPECT_NEAR(std::fabs(v[3]), std::fabs(v[0]), 1e-9);
    EXPECT_NEAR(Volume(cone), M_PI * std::fabs(v[0] * v[1] * v[3]) / 3.0, 1e-6);
}

// A pick whose solid gets no body leaves nothing, says nothing and asks again: the next pick
// of the same command makes its solid in one undo step.
TEST_F(PrimitiveCommandTest, APickedSolidWithoutABodyGoesSilentlyAndThePassComesAgain) {
    // For each family the order of the queue is the test: a click under a failing handler, an idle
    // check that also restores the handler, a second click that succeeds, and Run's Escape.
    UseView(3);
    struct Case {
        const char* name;
        void (*command)();
        uint8_t* method;
        int kind;
    };
    const Case cases[] = {
        {"sphere", PrimCmd_Sphere, &gLastSphereSelect, 100},
        {"block", PrimCmd_Block, &gLastBlockSelect, 120},
        {"cylinder", PrimCmd_Cylinder, &gLastCylinderSelect, 140},
        {"cone", PrimCmd_Cone, &gLastConeSelect, 160},
        {"torus", PrimCmd_Torus, &gLastTorusSelect, 150},
        {"prism", PrimCmd_Prism, &gLastPrismSelect, 135},
        {"pyramid", PrimCmd_Pyramid, &gLastPyramidSelect, 130},
        {"ellipsoid", PrimCmd_Ellipsoid, &gLastEllipsoidSelect, 163},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSGBOX_Reset();
        // The solids of earlier cases stay in the document, so counts are taken relative to the
        // start of each case.
        const size_t before = Solids().size();
        const int32_t undoBefore = DocUndo()->CountUndo();
        *c.method = 0;  // the centre: one click
        // Built in place on purpose: a temporary copied into the optional would run its destructor
        // at once and restore the working handler before the first click.
        std::optional<FailingRebuild> failing(std::in_place, c.kind);
        ClickAt(Pt3D(1, 1, 0));
        // Runs between the two clicks, while the command is still waiting. Resetting here is what
        // lets the second click of the same run build its solid.
        driver().OnIdle([&] {
            EXPECT_EQ(Solids().size(), before) << "the solid without a body is gone";
            failing.reset();
        });
        ClickAt(Pt3D(-2, -2, 0));
        Run(c.command);
        ASSERT_EQ(Solids().size(), before + 1);
        EXPECT_EQ(Solids().back()->GetKind(), c.kind);
        // Two picks but one new step: the failed one must not leave an empty step in the undo
        // list.
        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
        EXPECT_EQ(MessageBox_Count(), 0);
    }
}

// ---- slab ----

TEST_F(PrimitiveCommandTest, ASlabFromThreeClicksAndEnterAndNothingFromOnePoint) {
    UseView(3);
    // Three clicks on one spot do not make a polygon, so the Enter that follows ends this pass
    // without a slab. The advance keeps the clicks from pairing into a double-click, which would
    // test another path.
    for (int k = 0; k < 3; ++k) {
        driver().Advance(1000);
        ClickAt(Pt3D(2, 2, 0));  // the same point three times
    }
    driver().Key(VK_RETURN);
    ClickAt(Pt3D(0, 0, 0));
    ClickAt(Pt3D(3, 0, 0));
    ClickAt(Pt3D(0, 4, 0));
    driver().Key(VK_RETURN);
    Run(PrimCmd_Slab);
    ASSERT_EQ(Solids().size(), 1u);
    SolidClass* slab = Solids()[0];
    EXPECT_EQ(slab->GetKind(), 110);
    // The two legs of the right triangle as the clicks gave them, after rounding to pixels: near 3
    // and 4. The area is half their product, and the 1.0 in the volume is the slab thickness in
    // force.
    const double a = (At(PixelOf(Pt3D(3, 0, 0))) - At(PixelOf(Pt3D(0, 0, 0)))).Length();
    const double b = (At(PixelOf(Pt3D(0, 4, 0))) - At(PixelOf(Pt3D(0, 0, 0)))).Length();
    EXPECT_NEAR(Volume(slab), a * b / 2.0 * 1.0, 1e-6);
    EXPECT_EQ(UndoName(), Text(1138));
    EXPECT_EQ(gAppContext->GetCallback6(), nullptr) << "the double-click hook is removed";
}

// The same triangle is given in both turning directions. Its area is 6 and the thickness 2, so
// both must hold 12; a slab built inside out could show up as a missing body or another volume.
TEST_F(PrimitiveCommandTest, SlabsOfEitherTurnAreSolids) {
    const Pt3D ccw[3] = {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}};
    const Pt3D cw[3] = {{0, 0, 0}, {0, 4, 0}, {3, 0, 0}};
    for (const Pt3D* points : {ccw, cw}) {
        // A local object that is never added to the document, so it goes at the end of each pass
        // and the two slabs do not meet.
        SlabClass slab(3, points, 2.0, 0.0);
        ASSERT_NE(GEI_GetEntity(&slab), nullptr);
        EXPECT_NEAR(Volume(&slab), 12.0, 1e-9);
    }
}

TEST_F(PrimitiveCommandTest, TypedSlabValuesChangeOnlyTheLastSlab) {
    // The slab's bar has two fields, the thickness and the draft.
    Texts t({"2", "0"});
    PrimCmd_ApplySlabValues(t.buffer, kKinds, 0, 0);
    EXPECT_EQ(PrimCmd_SlabThickness(), 2.0);
    EXPECT_TRUE(Solids().empty()) << "typed values never make a slab";
    const Pt3D square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    auto* slab = new SlabClass(4, square, PrimCmd_SlabThickness(), 0.0);
    ASSERT_NE(GEI_GetEntity(slab), nullptr);
    DocEntities()->Add(slab);
    // From here typed values have a slab to change; the call above had no current entity and so
    // merely remembered its thickness.
    EntryBar_SetEntity(slab);
    EXPECT_NEAR(Volume(slab), 2.0, 1e-9);
    Texts thicker({"3", "0"});
    PrimCmd_ApplySlabValues(thicker.buffer, kKinds, 0, 0);
    EXPECT_NEAR(Volume(slab), 3.0, 1e-9);
    EXPECT_EQ(UndoName(), Text(1137));
    {
        // The inner scope restores the slab handler right after the refused change, before the
        // checks below look at the slab.
        FailingRebuild failing(110);
        Texts zero({"0", "0"});
        PrimCmd_ApplySlabValues(zero.buffer, kKinds, 0, 0);
    }
    // The solid and the remembered value part ways here: undoing the failed rebuild brings the
    // slab back to 3, while the command keeps the typed 0.
    EXPECT_EQ(slab->Dim[0], 3.0) << "the failed change is undone";
    EXPECT_EQ(PrimCmd_SlabThickness(), 0.0) << "the typed value is remembered as typed";
}

// No Enter is queued, so the one slab found at the end can come from nothing but the point limit.
TEST_F(PrimitiveCommandTest, TheFiveHundredthPointEndsTheSlabPolygon) {
    UseView(3);
    // Points round a circle: the 500th ends the input, the click after it starts the next
    // polygon (which Escape then drops).
    RECT client{};
    // The clicks are placed in window pixels instead of model points, with a radius of 0.4 of the
    // shorter side, so the whole circle stays inside the drawing area whatever its size.
    GetClientRect(window_, &client);
    const int cx = client.right / 2, cy = client.bottom / 2;
    const double r = std::min(client.right, client.bottom) * 0.4;
    // One click more than the limit: the last one, a full turn round, has to fall to the next
    // polygon and must not be added to the finished slab.
    for (int k = 0; k < kSlabMaxPoints + 1; ++k) {
        const double a = 2.0 * M_PI * k / kSlabMaxPoints;
        // Apart in time: quick clicks this close would make a double-click.
        driver().Advance(1000).Click(window_, static_cast<int>(cx + r * std::cos(a)),
                                     static_cast<int>(cy + r * std::sin(a)));
    }
    Run(PrimCmd_Slab);
    ASSERT_EQ(Solids().size(), 1u);
    // The slab keeps its polygon closed: the first point again at the end.
    EXPECT_EQ(Solids()[0]->GetNumPts(), kSlabMaxPoints + 1);
}

}  // namespace
}  // namespace zdtest
