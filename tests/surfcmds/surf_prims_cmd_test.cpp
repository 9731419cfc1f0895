// Surf Sphere, Block, Cylinder and Pyramid: the curves, surfaces, copies and group each build
// leaves, its one undo step, the typed values that build the last one again (and only while its
// step is the newest), the metric first sizes, and the clicks that build nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "curves/acurve_class.h"
#include "entities/group_class.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "surfcmds/surf_cmd_prims.h"
#include "surfcmds/surfcmds_fixture.h"

namespace zdtest {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The tests reach the builders in three ways: by calling a SurfPrim_Build function with two
// points, by handing texts to a typed-value handler, and by giving the driver clicks and keys
// before session.Run starts the command. All three share the sizes in SurfPrim_Dims, the selected
// entity of the entry bar and the undo list, so a test often sets one and reads another. SetUp
// resets the sizes and the first-run state; the expected radii, areas and counts rest on that.
class SurfPrimsCmdTest : public SurfCmdTest {
protected:
    void SetUp() override {
        SurfCmdTest::SetUp();
        SurfCmdPrims_Reset();
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        PumpAllPending();
    }
    // The millimetre test sets the unit type to 4 in the global store, so the type goes back to 1
    // here and a later test does not start in metric.
    void TearDown() override {
        SurfCmdPrims_Reset();
        if (gPrefsStore)
            gPrefsStore->UnitGroup()->SetUnitType(1);
        SurfCmdTest::TearDown();
    }
    // The undeleted entities of a type (and subtype, 255 any).
    static std::vector<EntData*> OfType(int16_t type, int subtype = 255) {
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsType(type) &&
                                          (subtype == 255 || e->IsSubType(255) == subtype))
                out.push_back(e);
        return out;
    }
    static std::string Name(EntData* e) {
        char text[128] = {};
        e->GetName(text, sizeof text);
        return text;
    }
    // Commits the fields as typed (Enter, or a click elsewhere with reason 1).
    template <class Handler>
    static void Type(Handler handler, const std::vector<double>& values, int16_t reason = 0) {
        // The handler gets one flat buffer with a slot of kEntryBarTextSize for each field. It
        // starts zeroed, so fields beyond the given values arrive as empty strings. There must be
        // no more values than kEntryBarFields.
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        // Seventeen significant digits bring a double back unchanged, so a value such as 1e-7
        // reaches the handler as given.
        for (size_t i = 0; i < values.size(); ++i)
            std::snprintf(texts + i * kEntryBarTextSize, kEntryBarTextSize, "%.17g", values[i]);
        handler(texts, nullptr, 0, reason);
    }
    static std::string FieldText(int field) {
        char text[kEntryBarTextSize] = {};
        // This reads the text in the edit window itself, not the remembered size. Callers pass it
        // to std::stod, which throws when the field holds no number.
        GetWindowTextA(EntryBar_Edit(field), text, sizeof text);
        return text;
    }
    void Click(const Pt3D& p) {
        int16_t x = 0, y = 0;
        // The point is rounded to a whole pixel, so sizes that come from clicks are compared with
        // a tolerance of 0.05 instead of exactly.
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        driver().Move(window_, x, y).Click(window_, x, y);
    }
    static double TotalArea(const std::vector<ASurfClass*>& surfaces) {
        double total = 0.0;
        for (ASurfClass* s : surfaces)
            total += Area(s);
        return total;
    }
};

TEST_F(SurfPrimsCmdTest, ACylinderIsTwoCirclesTwoCapsASideTheirCopiesAndAGroupInOneUndoStep) {
    const int32_t depth = UndoDepth();
    EntData* built = SurfPrim_BuildCylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 5));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(3709));

    std::vector<EntData*> circles = OfType(QEN_CIRCLE);
    ASSERT_EQ(circles.size(), 2u);
    for (EntData* c : circles)
        EXPECT_NEAR(static_cast<CircleClass*>(c)->GetRadius(), 1.0, 1e-12);
    const std::vector<ASurfClass*> caps = Surfaces(14), sides = Surfaces(13), copies = Surfaces(22);
    ASSERT_EQ(caps.size(), 2u);
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(copies.size(), 3u);
    // The side area is 2 * pi * r * h with the reset radius 1 and the axis length 5, which is 10
    // pi.
    EXPECT_NEAR(Area(sides[0]), 10 * kPi, 1e-6);
    EXPECT_EQ(Parents(sides[0], LINK_SURFACE_SKIN), circles);
    EXPECT_EQ(Parents(caps[0], LINK_COONS_SURF), (std::vector<EntData*>{circles[0]}));
    EXPECT_EQ(Parents(caps[1], LINK_COONS_SURF), (std::vector<EntData*>{circles[1]}));
    // The surfaces stay in the document without being shown; their copies are shown.
    for (ASurfClass* s : {caps[0], caps[1], sides[0]})
        EXPECT_EQ(s->Header.consumed, 1);

    std::vector<EntData*> groups = OfType(QEN_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    auto* group = static_cast<GroupClass*>(groups[0]);
    EXPECT_EQ(group, built);
    EXPECT_STREQ(group->groupName, "SurfCyl");
    EXPECT_EQ(Name(group), Text(3710));
    const std::vector<EntData*> members = group->Members();
    // Only the three copies belong to the group; the two caps and the side they were copied from
    // do not.
    EXPECT_EQ(members, (std::vector<EntData*>(copies.begin(), copies.end())));
    EXPECT_EQ(EntryBar_GetEntity(), group);

    // One undo empties the document, so the circles, surfaces, copies and group must all be
    // recorded in the same step.
    Undo_DoUndo(0);
    EXPECT_EQ(Entities(), 0);
}

TEST_F(SurfPrimsCmdTest, ABlockHasItsCapsAndSidesOnTheLoopsWithEveryNormalOutward) {
    // The two points give only the axis, so width and depth have to be set before the build. The
    // height of 3 comes from the points.
    SurfPrim_Dims().width = 1.0;
    SurfPrim_Dims().depth = 2.0;
    ASSERT_NE(SurfPrim_BuildBlock(Pt3D(0, 0, 0), Pt3D(0, 0, 3)), nullptr);
    const std::vector<EntData*> e = OfType(QEN_LINE);
    ASSERT_EQ(e.size(), 8u);
    const std::vector<ASurfClass*> caps = Surfaces(14), sides = Surfaces(13);
    ASSERT_EQ(caps.size(), 2u);
    ASSERT_EQ(sides.size(), 4u);
    EXPECT_EQ(Parents(caps[0], LINK_COONS_SURF), (std::vector<EntData*>{e[0], e[1], e[2], e[3]}));
    EXPECT_EQ(Parents(caps[1], LINK_COONS_SURF), (std::vector<EntData*>{e[4], e[5], e[6], e[7]}));
    const int pairs[4][2] = {{4, 0}, {7, 1}, {6, 2}, {5, 3}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Parents(sides[i], LINK_SURFACE_SKIN),
                  (std::vector<EntData*>{e[pairs[i][0]], e[pairs[i][1]]}))
            << i;
    std::vector<ASurfClass*> all = caps;
    all.insert(all.end(), sides.begin(), sides.end());
    // For 1 x 2 x 3 the caps give 2 * 2 = 4 and the sides 2 * 3 + 2 * 6 = 18, together 22.
    EXPECT_NEAR(TotalArea(all), 22.0, 1e-6);
    // The normals point away from the middle.
    const Pt3D middle(0, 0, 1.5);
    for (ASurfClass* s : all) {
        Pt3D origin, x, y, normal;
        ASSERT_EQ(s->ComputeFrame(&origin, &x, &y, &normal), 1);
        // For a unit normal the product is the distance from the middle to the plane of the face,
        // here 0.5, 1 or 1.5, wherever on the face the origin lies. An inward normal would make it
        // negative.
        EXPECT_GT(Dot(normal, origin - middle), 0.1) << int(s->IsSubType(255));
    }
    // The remembered sizes are the block's.
    EXPECT_DOUBLE_EQ(SurfPrim_Dims().height, 3.0);
}

TEST_F(SurfPrimsCmdTest, APyramidOfFourSidesHasABaseOfFourAndFourSidesAndTwoSidesAreRefused) {
    SurfPrim_Dims().sides = 4;
    ASSERT_NE(SurfPrim_BuildPyramid(Pt3D(0, 0, 0), Pt3D(0, 0, 2)), nullptr);
    const std::vector<ASurfClass*> base = Surfaces(14), sides = Surfaces(13);
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(Parents(base[0], LINK_COONS_SURF).size(), 4u);
    ASSERT_EQ(sides.size(), 4u);
    // Each side is a triangle on one base edge: radius 1 about the axis, height 2.
    const double edge = std::sqrt(2.0), slant = std::sqrt(4.0 + 0.5);
    // The base is a square in a circle of radius 1: its edge is sqrt(2) and its middle lies
    // sqrt(0.5) from the axis. With height 2 the slant is sqrt(4.5), so each side has an area of
    // 1.5.
    for (ASurfClass* s : sides)
        EXPECT_NEAR(Area(s), edge * slant / 2.0, 1e-6);
    EXPECT_EQ(Surfaces(22).size(), 5u);

    const int32_t entities = Entities(), depth = UndoDepth();
    // The last value is the number of sides. Diameter 2 and dZ 2 match the pyramid already built,
    // so the two sides are the only reason to refuse. The refusal must come before the last
    // pyramid is undone and before the count of 4 is overwritten.
    Type(SurfPrim_PyramidTyped, {0, 0, 0, 0, 0, 2, 2, 2});
    EXPECT_EQ(Entities(), entities);
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_EQ(SurfPrim_Dims().sides, 4);
}

TEST_F(SurfPrimsCmdTest, ASphereIsOneRevolvedSurfaceOfAHalfCircleAndNoDeltasAreRefused) {
    EntData* built = SurfPrim_BuildSphere(Pt3D(0, 0, 0), Pt3D(0, 0, 2));
    ASSERT_NE(built, nullptr);
    const std::vector<ASurfClass*> made = Surfaces(12);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], built);
    // The distance between the points is the radius, 2, so the area is 4 * pi * 4 = 16 pi.
    EXPECT_NEAR(Area(made[0]), 16 * kPi, 1e-6);
    EXPECT_EQ(Name(made[0]), Text(3714));
    EXPECT_EQ(UndoName(), Text(3713));
    const std::vector<EntData*> profile = Parents(made[0], LINK_SOR_SURF);
    ASSERT_EQ(profile.size(), 1u);
    auto* arc = dynamic_cast<CircleClass*>(profile[0]);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->IsSubType(255), 8);
    // The sign of the sweep depends on the direction of the arc, so only its size is compared.
    EXPECT_NEAR(std::fabs(arc->GetAngle()), 180.0, 1e-9);
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-12);
    EXPECT_TRUE(OfType(QEN_GROUP).empty());

    const int32_t entities = Entities(), depth = UndoDepth();
    // These deltas are about 1.4e-7 long, not exactly zero, so a comparison with zero alone would
    // let them through.
    Type(SurfPrim_SphereTyped, {1, 1, 1, 1e-7, 0, -1e-7});
    EXPECT_EQ(Entities(), entities);
    EXPECT_EQ(UndoDepth(), depth);
    // Deltas that make a sphere build it again in place of the last one.
    Type(SurfPrim_SphereTyped, {0, 0, 0, 0, 0, 1});
    ASSERT_EQ(Surfaces(12).size(), 1u);
    EXPECT_NEAR(Area(Surfaces(12)[0]), 4 * kPi, 1e-6);
    // The depth stays the same because the new sphere's step takes the place of the old one.
    EXPECT_EQ(UndoDepth(), depth);
}

TEST_F(SurfPrimsCmdTest, ANewDiameterBuildsTheLastCylinderAgainWithoutARedoStep) {
    ASSERT_NE(SurfPrim_BuildCylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 5)), nullptr);
    const int32_t depth = UndoDepth(), entities = Entities();
    // A click elsewhere only remembers the values.
    Type(SurfPrim_CylinderTyped, {0, 0, 0, 0, 0, 5, 4}, 1);
    EXPECT_EQ(Entities(), entities);
    // The field holds a diameter, so 4 is remembered as radius 2 even though nothing is built.
    EXPECT_DOUBLE_EQ(SurfPrim_Dims().radius, 2.0);
    Type(SurfPrim_CylinderTyped, {0, 0, 0, 0, 0, 5, 4});
    EXPECT_EQ(UndoDepth(), depth);
    // Building again takes the last step back first. If that step stayed on the redo list, a redo
    // could bring the old cylinder back beside the new one.
    EXPECT_EQ(DocUndo()->CountRedo(), 0);
    EXPECT_EQ(Entities(), entities);
    ASSERT_EQ(Surfaces(13).size(), 1u);
    // With radius 2 and height 5 the side area is 20 pi, twice that of the first build.
    EXPECT_NEAR(Area(Surfaces(13)[0]), 2 * kPi * 2 * 5, 1e-6);
    EXPECT_EQ(OfType(QEN_GROUP).size(), 1u);
    EXPECT_DOUBLE_EQ(std::stod(FieldText(6)), 4.0);
}

TEST_F(SurfPrimsCmdTest, TypedValuesAfterAnotherStepBuildANewCylinderAndKeepTheLast) {
    ASSERT_NE(SurfPrim_BuildCylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 5)), nullptr);
    // Another command's step comes after the build.
    DocUndo()->InitList("other", 1);
    SurfCmd_RecordCreated(Line(Pt3D(3, 0, 0), Pt3D(4, 0, 0)));
    DocUndo()->CloseList();
    const int32_t depth = UndoDepth();
    Type(SurfPrim_CylinderTyped, {0, 0, 0, 0, 0, 2, 1});
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(OfType(QEN_GROUP).size(), 2u);
    // The line shows that the newest step was left alone. Had the handler undone one step as it
    // does right after a build, the line would be gone and the old cylinder still there.
    EXPECT_EQ(OfType(QEN_LINE).size(), 1u);
}

TEST_F(SurfPrimsCmdTest, TheFirstRunInMillimetresProposesTenMillimetresForEachCommand) {
    gPrefsStore->UnitGroup()->SetUnitType(4);
    // The sizes are remembered in inches while the fields show the current unit, so 10 mm is about
    // 0.3937 in SurfPrim_Dims and 10 in the field.
    const double mm10 = UnitsToInches(10.0, 4);
    // The cylinder proposes a diameter of 20 mm and a dZ of 10 mm.
    driver().Key(w32::VK_ESCAPE);
    // The Escape given beforehand ends the command without a point, so only the proposed sizes are
    // left to check.
    ASSERT_TRUE(session.Run([] { SurfCmd_Cylinder(); }));
    // The break flag is global and is cleared after each run, so that the next command does not
    // start with it set.
    gBreakFlag = 0;
    EXPECT_NEAR(SurfPrim_Dims().radius, mm10, 1e-12);
    EXPECT_DOUBLE_EQ(std::stod(FieldText(6)), 20.0);
    EXPECT_DOUBLE_EQ(std::stod(FieldText(5)), 10.0);
    // A diameter typed meanwhile does not outlast the pyramid's first run.
    Type(SurfPrim_CylinderTyped, {0, 0, 0, 0, 0, 1, 3}, 1);
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SurfCmd_Pyramid(); }));
    gBreakFlag = 0;
    // The first run is counted for each command separately: the cylinder has used up its own, yet
    // the pyramid still replaces the typed radius of 1.5.
    EXPECT_NEAR(SurfPrim_Dims().radius, mm10, 1e-12);
    // Not on a second run of the cylinder.
    Type(SurfPrim_CylinderTyped, {0, 0, 0, 0, 0, 1, 3}, 1);
    SurfPrim_ApplyFirstRun(SurfPrimKind::kCylinder, 4);
    EXPECT_DOUBLE_EQ(SurfPrim_Dims().radius, 1.5);
    // Another unit leaves the sizes as they are and uses up the first run.
    SurfPrim_ApplyFirstRun(SurfPrimKind::kBlock, 1);
    SurfPrim_ApplyFirstRun(SurfPrimKind::kBlock, 4);
    // The call with unit 1 came first, so the one with unit 4 finds the first run used up and the
    // width keeps its reset value 1.
    EXPECT_DOUBLE_EQ(SurfPrim_Dims().width, 1.0);
}

TEST_F(SurfPrimsCmdTest, ClicksThatGiveNoPrimitiveBuildNothing) {
    struct Case {
        const char* what;
        void (*command)();
        std::vector<Pt3D> clicks;
        bool enter;
        int beeps;
    };
    // A missing second point ends quietly, while two equal points give a sphere no radius and are
    // refused with one beep.
    const Case cases[] = {
        {"one point, then Enter", SurfCmd_Cylinder, {Pt3D(1, 1, 0)}, true, 0},
        {"a sphere on one point", SurfCmd_Sphere, {Pt3D(1, 1, 0), Pt3D(1, 1, 0)}, false, 1},
    };
    for (const Case& c : cases) {
        const int beeps = w32::MessageBeepCount();
        for (const Pt3D& p : c.clicks) {
            Click(p);
            // The sphere case clicks twice on the same pixel. The time between the clicks keeps
            // them from pairing up as a double click.
            driver().Advance(2000);
        }
        if (c.enter)
            driver().Key(w32::VK_RETURN);
        driver().Key(w32::VK_ESCAPE);
        ASSERT_TRUE(session.Run(c.command)) << c.what;
        gBreakFlag = 0;
        EXPECT_EQ(Entities(), 0) << c.what;
        EXPECT_EQ(w32::MessageBeepCount(), beeps + c.beeps) << c.what;
        // The depth is compared with 0 and not with a value taken before, so the cases must run
        // before anything is built in this test.
        EXPECT_EQ(UndoDepth(), 0) << c.what;
    }
    // Two clicks make one.
    Click(Pt3D(0, 0, 0));
    Click(Pt3D(2, 0, 0));
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SurfCmd_Block(); }));
    gBreakFlag = 0;
    EXPECT_EQ(OfType(QEN_GROUP).size(), 1u);
    // The clicks lie 2 apart, and that distance becomes the height; the tolerance covers the
    // rounding to pixels.
    EXPECT_NEAR(SurfPrim_Dims().height, 2.0, 0.05);
}

}  // namespace
}  // namespace zdtest
