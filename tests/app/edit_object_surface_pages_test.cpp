// The surface pages of the Edit Object palette: which selections show a page, the common values
// a page shows, what one Apply writes into every listed surface (and only what changed), the
// values a page refuses with a message, the spline information of a surface, the curve a
// surface shows, and that each Apply is one undo step and the surfaces are rebuilt from it.
#include "app/edit_object_pages_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/run_state.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/features/surface_pages.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "entities/surf_class.h"
#include "kernel/kernel_body.h"
#include "kernel/ops/body_cover.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surf_skins.h"
#include "surfcmds/surf_cmd_plane.h"
#include "toolkit/button_controls.h"
#include "toolkit/slider_control.h"

namespace zdtest {
namespace {

// The tests build surfaces by hand, list them with Show, type or click on the page, Apply, and
// then read the fields of the entities directly. The same slots mean different things from kind to
// kind: Dimension[0] is the angle of a revolved surface (12, 24), the radius of a pipe (20, 32),
// the distance of a sweep (28) and the length of a draft (27). A new test has to pick the slot by
// the kind it makes.
class SurfacePagesTest : public EditPagesTest {
protected:
    void SetUp() override {
        EditPagesTest::SetUp();
        // The surfaces made here by hand have no parents to be rebuilt from: the values alone
        // are checked, unless a test turns the rebuild on.
        gRunState.regenAllowed = 0;
    }
    // The flag is global and outlives the test, and several tests leave it at 1 while others leave
    // it at 0. Setting it here without asking gives whatever runs next the same starting point.
    void TearDown() override {
        gRunState.regenAllowed = 1;
        EditPagesTest::TearDown();
    }
    // Gives a surface with a kind and nothing else: no body, no parents, no points. A test that
    // needs an area, a box or a spline has to link parents and regenerate, or attach a body
    // itself.
    static ASurfClass* Surf(uint8_t kind) {
        auto* s = Keep(new ASurfClass());
        s->SetSubType(kind);
        return s;
    }
    // The count goes on from whatever the test did before, so callers take it just before an Apply
    // and compare the difference. Without an undo list it is 0.
    static int32_t UndoSteps() { return DocUndo() ? DocUndo()->CountUndo() : 0; }
    // Whether the newest undo command records the entity.
    static bool Recorded(const EntData* e) {
        // Looks through the actions of the top command alone, so an entity recorded by an earlier
        // command does not count. Call it right after the Apply in question, before anything else
        // adds a command.
        UndoCommand* top = DocUndo() ? DocUndo()->TopUndoCmd() : nullptr;
        for (UndoAction* a = top ? top->FirstAction() : nullptr; a; a = a->Next())
            if (a->entity == e)
                return true;
        return false;
    }
    // Compares by distance, not bit by bit, and within 1e-12. It is a plain function of two points
    // so that EXPECT_PRED2 can take it and print both points when they differ.
    static bool Same(const Pt3D& a, const Pt3D& b) { return (a - b).Length() <= 1e-12; }
    static std::vector<std::string> Boxes() { return Messages(); }
    // Turns a text id into its text, so that the tests compare a message or label with the
    // program's own string and not with a copied wording.
    static std::string Str(uint32_t id) { return IStringRef(id).Text(); }
    // A line profile at x = radius from z 0 to 2, to be revolved about the z axis.
    static ASurfClass* Revolved(double radius, double angle) {
        // The profile is parallel to the axis, so the result is part of a cylinder with an area of
        // radius times the angle in radians times 2. Radius 1 and 90 degrees give 1 * pi/2 * 2 =
        // pi.
        auto* profile = Keep(new LineClass(Pt3D(radius, 0, 0), Pt3D(radius, 0, 2)));
        ASurfClass* s = Surf(12);
        const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
        s->AssignPts(axis, 2);
        s->Dimension[0] = angle;
        LinkMgr::AddLink(profile, s, LINK_SOR_SURF, 0, 1);
        // The rebuild is allowed for this one call, because the surface has real parents and needs
        // a body. It is switched off again before returning, so a caller that wants Apply to
        // rebuild must set the flag itself.
        gRunState.regenAllowed = 1;
        // EXPECT and not ASSERT: the fatal googletest macros return from the function without a
        // value, which does not compile in a function that returns a pointer.
        EXPECT_EQ(s->Regenerate(), 1);
        gRunState.regenAllowed = 0;
        return s;
    }
    // A typed text and its change notice, as the page hears them too.
    static void TypeAndTell(int32_t id, const char* text) {
        Type(id, text);
        qenControl* c = EntEditDlg_Palette()->FindControl(id);
        qenEvent changed(kEvTextChange, kEvGroupEdit, c);
        // The handler runs within this call, so whatever the page changes in answer, such as the
        // position of a linked slider, can be read on the next line.
        EntEditDlg_Palette()->HandleItem(id, &changed);
    }
};

// ---- the shared protocol ------------------------------------------------------------------------

TEST_F(SurfacePagesTest, APageShowsOnlyWhenEverySelectedEntityIsOfItsKinds) {
    SurfClass* plane = PlaneCmd_Build(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2335);
    ASSERT_NE(plane, nullptr);
    ASurfClass* rev = Surf(24);
    // Each of the two has a page of its own, but neither page covers both kinds, so a mixed
    // selection must show neither tab.
    Show({plane, rev});
    EXPECT_FALSE(Tab(qenSurfPlnEditPage::kKindId));
    EXPECT_FALSE(Tab(qenSurfRevEditPage::kKindId));
    Show({plane});
    EXPECT_TRUE(Tab(qenSurfPlnEditPage::kKindId));
    Show({rev});
    EXPECT_TRUE(Tab(qenSurfRevEditPage::kKindId));

    // The entity stays the same and just its subtype changes, which shows that the page is chosen
    // by subtype and not by the class of the entity. Show is called again because the choice is
    // made for a selection.
    plane->SetSubType(kSurfSketchPlaneSubtype);
    Show({plane});
    EXPECT_FALSE(Tab(qenSurfPlnEditPage::kKindId)) << "a sketch plane";

    // Each page by its kinds.
    const struct {
        int32_t page;
        std::vector<uint8_t> kinds;
    } pages[] = {
        {qenSurfRevEditPage::kKindId, {12, 24}}, {qenSurfSweepEditPage::kKindId, {28}},
        {qenSurfPipeEditPage::kKindId, {20, 32}}, {qenSurfDraftEditPage::kKindId, {27}},
        {qenSurfPolyCEditPage::kKindId, {15, 26, 56, 59, 65}},
        {qenSurfTangentEditPage::kKindId, {25}}, {qenSurfBlendEditPage::kKindId, {30}},
        {qenSurfOffsetEditPage::kKindId, {223}}, {qenSurfSkinEditPage::kKindId, {13}},
        {qenSurfDeformEditPage::kKindId, {58}}, {qenSurfMatchEditPage::kKindId, {62}},
        {qenSurfTanCoverEditPage::kKindId, {63}}, {qenSurfCapPage::kKindId, {64}},
    };
    // Every kind is listed alone, so a failure names one kind. A kind added to a page needs its
    // number in the table above, or nothing here covers it.
    for (const auto& p : pages) {
        for (uint8_t kind : p.kinds) {
            ASurfClass* s = Surf(kind);
            Show({s});
            EXPECT_TRUE(Tab(p.page)) << "kind " << int(kind);
        }
    }
    // The counterpart to the loop above: one kind that no page lists is shown once and all the
    // tabs are then checked against it.
    Show({Surf(11)});
    for (const auto& p : pages)
        EXPECT_FALSE(Tab(p.page)) << "a ruled surface has no page, page " << p.page;
}

// ---- planes -------------------------------------------------------------------------------------

TEST_F(SurfacePagesTest, APlaneMovesInOneUndoStepAndAnUntouchedRoundedAngleDoesNotTurnIt) {
    SurfClass* plane = PlaneCmd_Build(Pt3D(1, 2, 3), Pt3D(0, 0, 1), 2335);
    ASSERT_NE(plane, nullptr);
    // The angle has more decimals than the page displays. Reading the shown 12.346 back would turn
    // the plane by about 0.0003 degrees, and the exact comparison of angleX further down would
    // catch it.
    plane->TransformFrame(12.34567, 0.0);
    const Pt3D normal = plane->PlaneNormal;
    // The vector from the origin to the first outline point. It must come out the same after the
    // move, which proves that the outline was shifted as a whole and neither resized nor turned.
    const Pt3D corner = plane->RefPts(1) - plane->RefPts(0);
    Show({plane});
    ASSERT_TRUE(Tab(qenSurfPlnEditPage::kKindId));
    EXPECT_EQ(Text(qenSurfPlnEditPage::kAngle1), "12.346");
    EXPECT_DOUBLE_EQ(Number(qenSurfPlnEditPage::kOriginZ), 3.0);

    // Apply on an untouched page must leave the undo list alone. The same count then serves as the
    // base for the real change, which must add exactly one step.
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps) << "nothing typed";

    Type(qenSurfPlnEditPage::kOriginZ, "5");
    Apply();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_DOUBLE_EQ(plane->RefPts(0).z, 5.0);
    EXPECT_DOUBLE_EQ(plane->RefPts(0).x, 1.0);
    EXPECT_DOUBLE_EQ(plane->angleX, 12.34567) << "the rounded angle was left alone";
    EXPECT_LT((plane->PlaneNormal - normal).Length(), 1e-12);
    EXPECT_LT((plane->RefPts(1) - plane->RefPts(0) - corner).Length(), 1e-9)
        << "the outline follows the origin";

    Undo_DoUndo(0);
    EXPECT_DOUBLE_EQ(plane->RefPts(0).z, 3.0);

    // A typed angle turns the plane from its reference frame.
    Show({plane});
    Type(qenSurfPlnEditPage::kAngle2, "30");
    Apply();
    EXPECT_DOUBLE_EQ(plane->angleY, 30.0);
    EXPECT_DOUBLE_EQ(plane->angleX, 12.34567) << "the other angle kept unrounded";

    // A typed normal: the frame is tilted to it.
    Show({plane});
    // All three parts are typed, so the expected normal does not depend on the tilt left by the
    // angles above. (1, 0, 0) already has length 1 and can be compared directly.
    Type(qenSurfPlnEditPage::kNormalX, "1");
    Type(qenSurfPlnEditPage::kNormalY, "0");
    Type(qenSurfPlnEditPage::kNormalZ, "0");
    Apply();
    EXPECT_LT((plane->PlaneNormal - Pt3D(1, 0, 0)).Length(), 1e-9);
}

TEST_F(SurfacePagesTest, TheOriginOfTwoPlanesMovesAxisByAxisInEachPlanesOutlineMode) {
    // The origins differ in x (0 and 4) and in y (0 and 1) but share z = 0. Typing y alone must
    // then give both planes y = 7 while each keeps its x, so the page has to write by component
    // and not by whole point.
    SurfClass* a = PlaneCmd_Build(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2335);
    SurfClass* b = PlaneCmd_Build(Pt3D(4, 1, 0), Pt3D(0, 0, 1), 2335);
    ASSERT_TRUE(a && b);
    // The modes are made different on purpose: if moving the origin rebuilt both outlines in one
    // common mode, the ratio of 15 checked below would be lost.
    a->SetSizeMode(0);
    b->SetSizeMode(3);
    const double angleA = a->angleX;
    Show({a, b});
    ASSERT_TRUE(Tab(qenSurfPlnEditPage::kKindId));
    EXPECT_EQ(Text(qenSurfPlnEditPage::kOriginX), "") << "origins differ in x";
    Type(qenSurfPlnEditPage::kOriginY, "7");
    Apply();
    EXPECT_PRED2(Same, a->RefPts(0), Pt3D(0, 7, 0));
    EXPECT_PRED2(Same, b->RefPts(0), Pt3D(4, 7, 0)) << "each keeps its own x";
    const double halfA = (a->RefPts(1) - a->RefPts(0)).Length();
    const double halfB = (b->RefPts(1) - b->RefPts(0)).Length();
    EXPECT_NEAR(halfB / halfA, 15.0, 1e-9) << "outline mode 3 is 15 times mode 0";
    EXPECT_EQ(a->sizeMode, 0);
    EXPECT_EQ(b->sizeMode, 3);
    EXPECT_DOUBLE_EQ(a->angleX, angleA);
}

// ---- revolved surfaces --------------------------------------------------------------------------

TEST_F(SurfacePagesTest, ARevolvedSurfaceIsRebuiltAtItsNewAngleAndUndoBringsItBack) {
    ASurfClass* s = Revolved(1.0, 90.0);
    ASSERT_NE(s->Body, nullptr);
    const double area = KernelSheetArea(GEI_GetEntity(s));
    EXPECT_NEAR(area, 3.14159265358979, 1e-6) << "a quarter of a cylinder of radius 1, 2 high";
    Show({s});
    ASSERT_TRUE(Tab(qenSurfRevEditPage::kKindId));
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // 90 and leaves open which decimals or sign follow.
    EXPECT_EQ(Text(qenSurfRevEditPage::kAngle).rfind("90", 0), 0u) << "in the angle format";
    // Revolved leaves rebuilding switched off. It has to be on before Apply, since this test
    // compares the area of the body and not just the stored angle.
    gRunState.regenAllowed = 1;
    Type(qenSurfRevEditPage::kAngle, "180");
    Apply();
    EXPECT_DOUBLE_EQ(s->Dimension[0], 180.0);
    EXPECT_NEAR(KernelSheetArea(GEI_GetEntity(s)), 2.0 * area, 1e-6) << "rebuilt at 180 degrees";
    // One undo has to bring back both the angle and the body. Checking the area as well as
    // Dimension[0] shows that the sheet went back too, from 2 * pi to pi.
    Undo_DoUndo(0);
    EXPECT_DOUBLE_EQ(s->Dimension[0], 90.0);
    EXPECT_NEAR(KernelSheetArea(GEI_GetEntity(s)), area, 1e-6);
}

// A cap over a circle rises as a dome by its first magnitude; one whose boundary does not close
// cannot be rebuilt, and the palette says so and takes the change back.
TEST_F(SurfacePagesTest, ACapRisesByItsNewMagnitudeAndAnOpenOneIsTakenBack) {
    auto* circle = Keep(new CircleClass(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1)));
    ASurfClass* cap = Surf(64);
    LinkMgr::AddLink(circle, cap, LINK_COONS_SURF, 0, 1);
    gRunState.regenAllowed = 1;
    ASSERT_EQ(cap->Regenerate(), 1);
    // Fetches the body anew at each call, because a rebuild or an undo may have replaced it. If no
    // box can be had it returns -1, which fails both the flat check at 0 and the dome check at 2.
    auto top = [cap] {
        Pt3D low, high;
        return KernelBodyBox(GEI_GetEntity(cap), &low, &high) ? high.z : -1.0;
    };
    EXPECT_NEAR(top(), 0.0, 1e-6) << "flat at magnitude 0";
    Show({cap});
    ASSERT_TRUE(Tab(qenSurfCapPage::kKindId));
    Type(qenSurfCapPage::kMagnitude1, "1");
    Apply();
    EXPECT_TRUE(Messages().empty());
    EXPECT_DOUBLE_EQ(cap->Dimension[0], 1.0);
    EXPECT_NEAR(top(), 2.0, 0.1) << "a dome as high as the circle's radius";
    Undo_DoUndo(0);
    EXPECT_DOUBLE_EQ(cap->Dimension[0], 0.0);
    EXPECT_NEAR(top(), 0.0, 1e-6);

    // A single line from x = 5 to x = 7 has two loose ends, so it bounds no area and the cap over
    // it cannot be built. Rebuilding is still switched on from the first half of the test, which
    // is what makes the Apply fail.
    auto* open = Keep(new LineClass(Pt3D(5, 0, 0), Pt3D(7, 0, 0)));
    ASurfClass* broken = Surf(64);
    LinkMgr::AddLink(open, broken, LINK_COONS_SURF, 0, 1);
    Show({broken});
    ASSERT_TRUE(Tab(qenSurfCapPage::kKindId));
    const int32_t steps = UndoSteps();
    // Announced before the Apply that raises the message, as everywhere in these tests, with one
    // call for each message.
    ExpectMessage();
    Type(qenSurfCapPage::kMagnitude2, "0.5");
    Apply();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], Str(1627));
    // The typed 0.5 must not stay behind in the surface after the failed rebuild, and the step
    // count must be as before, so that the user is not left with an undo step that does nothing.
    EXPECT_DOUBLE_EQ(broken->Dimension[1], 0.0) << "taken back";
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(SurfacePagesTest, RevolvedSurfacesWithoutTheirOwnAxisEditOnlyTheAngle) {
    // Kind 12 carries its axis in its own two points, while kind 24, used further down, has none.
    // The page can offer the axis fields only when every listed surface is of the first sort.
    ASurfClass* a = Surf(12);
    ASurfClass* b = Surf(12);
    const Pt3D axisA[2] = {Pt3D(1, 0, 0), Pt3D(1, 0, 5)};
    const Pt3D axisB[2] = {Pt3D(2, 0, 0), Pt3D(2, 0, 5)};
    a->AssignPts(axisA, 2);
    b->AssignPts(axisB, 2);
    a->Dimension[0] = b->Dimension[0] = 45.0;
    Show({a, b});
    ASSERT_TRUE(Tab(qenSurfRevEditPage::kKindId));
    // Brings the page to the front before asking what is visible. The other visibility checks in
    // these tests do the same.
    Front(qenSurfRevEditPage::kKindId);
    EXPECT_TRUE(Visible(qenSurfRevEditPage::kStartX));
    EXPECT_EQ(Text(qenSurfRevEditPage::kStartX), "");
    Type(qenSurfRevEditPage::kStartY, "3");
    Apply();
    EXPECT_PRED2(Same, a->RefPts(0), Pt3D(1, 3, 0));
    EXPECT_PRED2(Same, b->RefPts(0), Pt3D(2, 3, 0));
    EXPECT_PRED2(Same, a->RefPts(1), Pt3D(1, 0, 5)) << "the end untouched";

    ASurfClass* c = Surf(24);
    c->Dimension[0] = 45.0;
    Show({a, c});
    ASSERT_TRUE(Tab(qenSurfRevEditPage::kKindId));
    Front(qenSurfRevEditPage::kKindId);
    // Walks the ids from the first axis field to the last label, so it relies on those controls
    // being numbered without a gap. A control numbered into this range would be expected to hide
    // as well.
    for (int32_t id = qenSurfRevEditPage::kStartX; id <= qenSurfRevEditPage::kEndZLabel; ++id)
        EXPECT_FALSE(Visible(id)) << id;
    EXPECT_TRUE(Visible(qenSurfRevEditPage::kAngle));
    // The angle exists in both kinds, so it stays editable and reaches both surfaces. The axis of
    // the first one keeps the start point (1, 3, 0) from the earlier edit.
    Type(qenSurfRevEditPage::kAngle, "60");
    Apply();
    EXPECT_DOUBLE_EQ(a->Dimension[0], 60.0);
    EXPECT_DOUBLE_EQ(c->Dimension[0], 60.0);
    EXPECT_PRED2(Same, a->RefPts(0), Pt3D(1, 3, 0));
}

// ---- swept surfaces and pipes -------------------------------------------------------------------

TEST_F(SurfacePagesTest, ATypedDistanceOrDiameterReachesEverySurfaceThatDiffers) {
    ASurfClass* a = Surf(28);
    ASurfClass* b = Surf(28);
    a->Dimension[0] = 2.0;
    b->Dimension[0] = 3.0;
    // For a sweep the direction is kept in XAxis. It is equal in both surfaces, so its fields show
    // numbers while the distance, 2 against 3, shows empty.
    a->XAxis = b->XAxis = Pt3D(0, 0, 1);
    Show({a, b});
    ASSERT_TRUE(Tab(qenSurfSweepEditPage::kKindId));
    EXPECT_EQ(Text(qenSurfSweepEditPage::kDistance), "");
    EXPECT_DOUBLE_EQ(Number(qenSurfSweepEditPage::kDirZ), 1.0);
    Type(qenSurfSweepEditPage::kDistance, "3");
    Apply();
    EXPECT_DOUBLE_EQ(a->Dimension[0], 3.0);
    EXPECT_DOUBLE_EQ(b->Dimension[0], 3.0);
    // The second surface already had the distance 3 and is recorded all the same. The continuity
    // page further down behaves differently and records just the surfaces that change.
    EXPECT_TRUE(Recorded(a) && Recorded(b)) << "every listed surface is recorded";

    Show({a, b});
    // Only x is typed and z keeps its 1, so the direction becomes (1, 0, 1) and is stored with
    // length 1, about (0.707, 0, 0.707).
    Type(qenSurfSweepEditPage::kDirX, "1");
    Apply();
    EXPECT_LT((a->XAxis - Pt3D(1, 0, 1).GetNormalized()).Length(), 1e-12) << "normalised";

    // Three pipes: a diameter of 3 is a radius of 1.5 in each.
    ASurfClass* p[3] = {Surf(20), Surf(32), Surf(20)};
    // The first and last radii are equal and the middle one differs, so the field comes up empty
    // only if every surface is compared and not merely the two ends of the list.
    p[0]->Dimension[0] = 1.0;
    p[1]->Dimension[0] = 2.0;
    p[2]->Dimension[0] = 1.0;
    Show({p[0], p[1], p[2]});
    ASSERT_TRUE(Tab(qenSurfPipeEditPage::kKindId));
    EXPECT_EQ(Text(qenSurfPipeEditPage::kDiameter), "");
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps) << "an empty mixed field writes nothing";
    // The page works in diameters and the surface stores radii: 3 is halved to 1.5 on writing, and
    // 1.5 is doubled to 3 when the page is shown again below.
    Type(qenSurfPipeEditPage::kDiameter, "3");
    Apply();
    for (ASurfClass* s : p)
        EXPECT_DOUBLE_EQ(s->Dimension[0], 1.5);
    Show({p[0]});
    EXPECT_DOUBLE_EQ(Number(qenSurfPipeEditPage::kDiameter), 3.0);
    Type(qenSurfPipeEditPage::kDiameter, "abc");
    Apply();
    EXPECT_DOUBLE_EQ(p[0]->Dimension[0], 1.5) << "a text that is no number changes nothing";
}

// ---- lofts and caps -----------------------------------------------------------------------------

TEST_F(SurfacePagesTest, AMixedSideSwitchIsLeftUntilClickedAndTheOptionsAreWrittenToAll) {
    ASurfClass* a = Surf(25);
    ASurfClass* b = Surf(25);
    // The side flag runs against its box: 0 is shown as checked and 1 as unchecked. With 0 and 1
    // in the selection the box is mixed.
    a->OptionValue[0] = 0;
    b->OptionValue[0] = 1;
    a->OptionValue[1] = b->OptionValue[1] = 1;
    a->FaceId = 0;
    b->FaceId = 1;  // the last listed: its options are shown
    a->KindValue2 = 1;
    b->KindValue2 = 0;
    a->Dimension[0] = b->Dimension[0] = 1.0;
    Show({a, b});
    ASSERT_TRUE(Tab(qenSurfTangentEditPage::kKindId));
    EXPECT_TRUE(CheckBox(qenSurfTangentEditPage::kSide1)->IsIndeterminate());
    EXPECT_TRUE(CheckBox(qenSurfTangentEditPage::kSide2)->IsUnchecked()) << "flag 1";
    EXPECT_TRUE(CheckBox(qenSurfTangentEditPage::kOption1)->IsChecked());
    EXPECT_TRUE(CheckBox(qenSurfTangentEditPage::kOption2)->IsUnchecked());

    Type(qenSurfTangentEditPage::kMagnitude1, "2");
    // Only the magnitude was typed, yet the two options are written as well. They come from the
    // last listed surface, so the first one goes from FaceId 0 to 1 and from KindValue2 1 to 0.
    // The mixed side switch, by contrast, is skipped.
    Apply();
    EXPECT_EQ(a->OptionValue[0], 0) << "the mixed side left alone";
    EXPECT_EQ(b->OptionValue[0], 1);
    for (ASurfClass* s : {a, b}) {
        EXPECT_DOUBLE_EQ(s->Dimension[0], 2.0);
        EXPECT_EQ(s->FaceId, 1) << "the options go to every surface";
        EXPECT_EQ(s->KindValue2, 0);
    }
    a->OptionValue[0] = 0;
    Show({a, b});
    Click(qenSurfTangentEditPage::kSide1);  // mixed -> unchecked
    EXPECT_TRUE(CheckBox(qenSurfTangentEditPage::kSide1)->IsUnchecked());
    Apply();
    EXPECT_EQ(a->OptionValue[0], 1);
    EXPECT_EQ(b->OptionValue[0], 1);

    // A click from checked leaves the box unchecked, never mixed.
    Show({a});
    Click(qenSurfTangentEditPage::kSide2);  // unchecked -> checked
    Click(qenSurfTangentEditPage::kSide2);  // checked -> (mixed) -> unchecked
    EXPECT_TRUE(CheckBox(qenSurfTangentEditPage::kSide2)->IsUnchecked());

    ASurfClass* cap = Surf(64);
    cap->Dimension[0] = 1.0;
    cap->Dimension[1] = 2.0;
    Show({cap});
    ASSERT_TRUE(Tab(qenSurfCapPage::kKindId));
    // The two magnitudes start out different, 1 and 2, so writing the typed value into the wrong
    // slot, or into both, would show.
    Type(qenSurfCapPage::kMagnitude2, "0.5");
    Apply();
    EXPECT_DOUBLE_EQ(cap->Dimension[0], 1.0);
    EXPECT_DOUBLE_EQ(cap->Dimension[1], 0.5);
}

// ---- drafts, blend sheets and offsets -----------------------------------------------------------

TEST_F(SurfacePagesTest, NumbersThePagesRefuseAreToldAndNothingOfThePageIsWritten) {
    ASurfClass* d1 = Surf(27);
    ASurfClass* d2 = Surf(27);
    // In a draft the angle is in Dimension[2] and the length in Dimension[0].
    d1->Dimension[2] = 10.0;
    d2->Dimension[2] = 20.0;
    d1->Dimension[0] = d2->Dimension[0] = 1.0;
    Show({d1, d2});
    ASSERT_TRUE(Tab(qenSurfDraftEditPage::kKindId));
    EXPECT_EQ(Text(qenSurfDraftEditPage::kAngle), "");
    Type(qenSurfDraftEditPage::kAngle, "15");
    Apply();
    EXPECT_DOUBLE_EQ(d1->Dimension[2], 15.0);
    EXPECT_DOUBLE_EQ(d2->Dimension[2], 15.0);

    Show({d1, d2});
    ExpectMessage();
    // A good angle is typed together with a refused length. The page must check all its fields
    // before it writes the first one, otherwise the surfaces would end up with an angle of 25 and
    // the old length.
    Type(qenSurfDraftEditPage::kAngle, "25");
    Type(qenSurfDraftEditPage::kLength, "0");
    const int32_t steps = UndoSteps();
    Apply();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], Str(2505));
    EXPECT_DOUBLE_EQ(d1->Dimension[2], 15.0) << "not even the angle";
    EXPECT_DOUBLE_EQ(d1->Dimension[0], 1.0);
    EXPECT_EQ(UndoSteps(), steps);

    Show({d1});
    Type(qenSurfDraftEditPage::kAngle, "12.123456789");
    Apply();
    // Compared exactly on purpose. The typed number does not fit a float, so the stored value
    // differs from the double 12.123456789, and a page that kept full precision would fail here.
    EXPECT_EQ(d1->Dimension[2], static_cast<double>(12.123456789f)) << "single precision";

    // Blend sheets.
    ASurfClass* b1 = Surf(30);
    ASurfClass* b2 = Surf(30);
    b1->Dimension[0] = 1.0;
    b2->Dimension[0] = 2.0;
    Show({b1, b2});
    ASSERT_TRUE(Tab(qenSurfBlendEditPage::kKindId));
    EXPECT_EQ(Text(qenSurfBlendEditPage::kRadius), "");
    // An empty field that stands for differing radii is not a refused value. The one message
    // counted here is still the one from the draft above.
    Apply();
    EXPECT_EQ(Boxes().size(), 1u) << "an untouched mixed radius passes";
    const struct {
        const char* typed;
        bool told;
        double stored;
    } cases[] = {{"-1", true, 1.0}, {"0.0000001", true, 1.0}, {"0.25", false, 0.25}};
    // The messages pile up over the whole test, so the loop keeps a running count: it starts at 1,
    // goes to 2 and 3 for the two refused texts and stays at 3 for 0.25. The second text shows
    // that a radius above zero can still be too small.
    size_t told = Boxes().size();
    for (const auto& c : cases) {
        Show({b1, b2});
        if (c.told)
            ExpectMessage();
        Type(qenSurfBlendEditPage::kRadius, c.typed);
        Apply();
        told += c.told ? 1 : 0;
        EXPECT_EQ(Boxes().size(), told) << c.typed;
        if (c.told)
            EXPECT_EQ(Boxes().back(), Str(2507));
        EXPECT_DOUBLE_EQ(b1->Dimension[0], c.stored) << c.typed;
    }
    // A sheet of radius 0 is told of at every Apply, touched or not.
    b1->Dimension[0] = 0.0;
    Show({b1});
    for (int i = 0; i < 2; ++i) {
        ExpectMessage();
        Apply();
        EXPECT_EQ(Boxes().back(), Str(2507));
    }
    EXPECT_EQ(Boxes().size(), told + 2);

    // Offsets take any sign.
    ASurfClass* o = Surf(223);
    o->Dimension[0] = 1.0;
    Show({o});
    ASSERT_TRUE(Tab(qenSurfOffsetEditPage::kKindId));
    // A negative distance is stored as typed and raises no message, unlike the radius of a blend
    // sheet.
    Type(qenSurfOffsetEditPage::kDistance, "-0.5");
    Apply();
    EXPECT_DOUBLE_EQ(o->Dimension[0], -0.5);
}

// ---- spline information -------------------------------------------------------------------------

TEST_F(SurfacePagesTest, TheSplinePageShowsDegreesRationalDirectionsAndControlPoints) {
    const std::string rational = Str(3043);
    // A plane face.
    ASurfClass* flat = Surf(ASURF_KIND_SPLINE_DATA);
    const Pt3D square[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    BodyData* sheet = nullptr;
    // The sheet made here is handed to the surface by GEI_SetEntity, and the test does not delete
    // it afterwards.
    ASSERT_TRUE(KernelMakePolygonSheet(square, 4, &sheet).ok());
    GEI_SetEntity(flat, sheet, 0);
    Show({flat});
    ASSERT_TRUE(Tab(qenSurfFaceEditPage::kKindId));
    EXPECT_EQ(Text(qenSurfFaceEditPage::kDegreeU), "1");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kDegreeV), "1");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kRationalU), "");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kRationalV), "");
    // The counts go with the degrees: a single span needs one point more than its degree, so
    // degree 1 gives 2 points here, and the quadratic quarter circle below gives 3.
    EXPECT_EQ(Text(qenSurfFaceEditPage::kCountU), "2");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kCountV), "2");

    // A cylinder made by revolving a line and then flattened between commands: rational along
    // its circle (u), straight along its line.
    ASurfClass* cyl = Revolved(1.0, 90.0);
    // Cutting the links turns the revolved surface into a plain spline surface that keeps its
    // body. The next line makes sure of the new kind, since the spline page would not show for
    // kind 12.
    cyl->DetachLinks(0, 1);
    ASSERT_EQ(cyl->IsSubType(255), ASURF_KIND_SPLINE_DATA);
    Show({cyl});
    ASSERT_TRUE(Tab(qenSurfFaceEditPage::kKindId));
    EXPECT_EQ(Text(qenSurfFaceEditPage::kDegreeU), "2");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kDegreeV), "1");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kRationalU), rational);
    EXPECT_EQ(Text(qenSurfFaceEditPage::kRationalV), "");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kCountU), "3");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kCountV), "2");

    // A sphere's face: quadratic and rational both ways.
    BodyData* ball = nullptr;
    ASSERT_TRUE(KernelMakeSphere(Pt3D(0, 0, 0), 1.0, &ball).ok());
    BodyData* skin = nullptr;
    ASSERT_TRUE(KernelSheetFromFace(ball, 1, &skin).ok());
    // The sheet taken from the face stands on its own, so the solid ball can be deleted at once.
    // The sheet itself goes to the surface below and is not deleted here.
    GEI_DeleteAcisEntity(ball);
    ASurfClass* sphere = Surf(ASURF_KIND_SPLINE_DATA);
    GEI_SetEntity(sphere, skin, 0);
    Show({sphere});
    ASSERT_TRUE(Tab(qenSurfFaceEditPage::kKindId));
    EXPECT_EQ(Text(qenSurfFaceEditPage::kDegreeU), "2");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kDegreeV), "2");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kRationalU), rational);
    EXPECT_EQ(Text(qenSurfFaceEditPage::kRationalV), rational);
    EXPECT_EQ(Text(qenSurfFaceEditPage::kCountU), "6") << "around the sphere";
    EXPECT_EQ(Text(qenSurfFaceEditPage::kCountV), "5") << "from pole to pole";

    // Two surfaces: no page.
    Show({flat, cyl});
    EXPECT_FALSE(Tab(qenSurfFaceEditPage::kKindId));

    // A surface whose spline cannot be read keeps the texts.
    Show({cyl});
    ASurfClass* empty = Surf(ASURF_KIND_SPLINE_DATA);
    Show({empty});
    EXPECT_EQ(Text(qenSurfFaceEditPage::kDegreeU), "2");
    EXPECT_EQ(Text(qenSurfFaceEditPage::kCountU), "3");
}

// ---- the curve a surface shows ------------------------------------------------------------------

TEST_F(SurfacePagesTest, TheDefiningCurveIsShownUndoablyAndNoSurfaceIsRebuilt) {
    struct Case {
        uint8_t kind;
        // Counted from 1 in the order the links were added, hence the minus 1 when the line is
        // picked from the vector below.
        int32_t curve;  // which link-18 parent is the defining curve
    };
    for (const Case c : {Case{26, 3}, Case{59, 5}}) {
        SCOPED_TRACE(int(c.kind));
        ASurfClass* s = Surf(c.kind);
        std::vector<LineClass*> lines;
        // Both kinds get five lines, though kind 26 is defined by its third. That way, picking the
        // wrong parent still finds a line and is noticed only because that line's flag was never
        // set.
        for (int i = 0; i < 5; ++i) {
            lines.push_back(Keep(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 0))));
            LinkMgr::AddLink(lines.back(), s, LINK_POLY_SURF, 0, 1);
        }
        LineClass* curve = lines[static_cast<size_t>(c.curve - 1)];
        // A consumed curve is a hidden one. The box starts unchecked for it, and checking the box
        // clears the flag on the curve.
        curve->Header.consumed = 1;
        Show({s});
        ASSERT_TRUE(Tab(qenSurfPolyCEditPage::kKindId));
        EXPECT_TRUE(CheckBox(qenSurfPolyCEditPage::kShown)->IsUnchecked());
        Click(qenSurfPolyCEditPage::kShown);
        const int32_t steps = UndoSteps();
        Apply();
        EXPECT_EQ(curve->Header.consumed, 0);
        EXPECT_EQ(UndoSteps(), steps + 1);
        // The change belongs to the curve alone. Recording or dirtying the surface would cause a
        // rebuild for what is merely a matter of display.
        EXPECT_FALSE(Recorded(s)) << "the surface is neither recorded";
        EXPECT_FALSE(s->IsDirty(255)) << "nor rebuilt";
        Undo_DoUndo(0);
        EXPECT_EQ(curve->Header.consumed, 1);
    }
    // Two surfaces, one curve shown and one hidden: mixed.
    ASurfClass* a = Surf(15);
    ASurfClass* b = Surf(15);
    for (ASurfClass* s : {a, b})
        for (int i = 0; i < 3; ++i)
            LinkMgr::AddLink(Keep(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 0))), s, LINK_POLY_SURF,
                             0, 1);
    // Hides the third curve of the second surface only. The first surface still shows its own, and
    // that difference makes the box mixed.
    EntData* third = nullptr;
    ASSERT_TRUE(LinkMgr::GetParent(b, LINK_POLY_SURF, 3, &third));
    third->Header.consumed = 1;
    Show({a, b});
    EXPECT_TRUE(CheckBox(qenSurfPolyCEditPage::kShown)->IsIndeterminate());
    // A surface without a third curve: unchecked, and checking it changes nothing.
    ASurfClass* bare = Surf(15);
    // This surface has no parents at all, so there is no curve whose flag could change, and Apply
    // must not leave an empty undo step behind.
    Show({bare});
    EXPECT_TRUE(CheckBox(qenSurfPolyCEditPage::kShown)->IsUnchecked());
    Click(qenSurfPolyCEditPage::kShown);
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps);
}

// ---- deformed, matched and tangent-cover surfaces -----------------------------------------------

TEST_F(SurfacePagesTest, DeformSlidersFollowTheirFieldsAndTheFieldsTheirSliders) {
    ASurfClass* a = Surf(58);
    ASurfClass* b = Surf(58);
    for (ASurfClass* s : {a, b}) {
        s->Dimension[0] = 1.0;
        s->Dimension[1] = 10.0;
        s->Dimension[2] = 20.0;
        s->Dimension[5] = 20.0;
    }
    a->OptionValue[1] = 0;
    b->OptionValue[1] = 1;
    Show({a, b});
    ASSERT_TRUE(Tab(qenSurfDeformEditPage::kKindId));
    auto* beta = dynamic_cast<qenSliderControl*>(
        EntEditDlg_Palette()->FindControl(qenSurfDeformEditPage::kBetaSlider));
    auto* refinement = dynamic_cast<qenSliderControl*>(
        EntEditDlg_Palette()->FindControl(qenSurfDeformEditPage::kRefinementSlider));
    ASSERT_TRUE(beta && refinement);
    uint16_t pos = 0;
    beta->GetPos(&pos);
    EXPECT_EQ(pos, 20) << "the slider shows its field on Load";
    EXPECT_TRUE(CheckBox(qenSurfDeformEditPage::kOption)->IsIndeterminate());

    // Moving the control does not tell the page, so the slider event is built by hand with the
    // same position and sent to the handler. The field then takes the 30 without sending the
    // slider elsewhere.
    beta->MoveTo(30);
    qenEventSlider moved(2309, beta);
    moved.position32 = 30;
    EntEditDlg_Palette()->HandleItem(qenSurfDeformEditPage::kBetaSlider, &moved);
    EXPECT_EQ(Number(qenSurfDeformEditPage::kBeta), 30.0);
    beta->GetPos(&pos);
    EXPECT_EQ(pos, 30) << "the slider stays";

    // The slider ends at 100, but the field is not held to that range. The stored value is 250,
    // not 251, so the fraction is dropped and not rounded.
    TypeAndTell(qenSurfDeformEditPage::kRefinement, "250.7");
    refinement->GetPos(&pos);
    EXPECT_EQ(pos, 100) << "at the nearer end";
    TypeAndTell(qenSurfDeformEditPage::kPressure, "5");
    Apply();
    for (ASurfClass* s : {a, b}) {
        EXPECT_DOUBLE_EQ(s->Dimension[0], 5.0);
        EXPECT_DOUBLE_EQ(s->Dimension[2], 30.0) << "the slider's value counts as typed";
        EXPECT_DOUBLE_EQ(s->Dimension[5], 250.0) << "a whole number";
    }
    EXPECT_EQ(a->OptionValue[1], 0) << "the mixed option left alone";
    EXPECT_EQ(b->OptionValue[1], 1);
    Show({a, b});
    // A click on a mixed box gives unchecked, and here unchecked is stored as 0 in both surfaces.
    // The side switches of the tangent page store 1 for the same state.
    Click(qenSurfDeformEditPage::kOption);
    Apply();
    EXPECT_EQ(a->OptionValue[1], 0);
    EXPECT_EQ(b->OptionValue[1], 0);
}

TEST_F(SurfacePagesTest, AContinuityIsWrittenOnlyWhereItDiffers) {
    ASurfClass* a = Surf(62);
    ASurfClass* b = Surf(62);
    a->OptionValue[0] = 0;
    b->OptionValue[0] = 1;
    Show({a, b});
    ASSERT_TRUE(Tab(qenSurfMatchEditPage::kKindId));
    auto* g1 = dynamic_cast<qenRadioBtnControl*>(
        EntEditDlg_Palette()->FindControl(qenSurfMatchEditPage::kG1));
    auto* g2 = dynamic_cast<qenRadioBtnControl*>(
        EntEditDlg_Palette()->FindControl(qenSurfMatchEditPage::kG2));
    ASSERT_TRUE(g1 && g2);
    // With 0 in one surface and 1 in the other neither button is set. That stands for mixed, and
    // the Apply below must then write nothing.
    EXPECT_FALSE(g1->IsChecked());
    EXPECT_FALSE(g2->IsChecked());
    Rect16 r1{}, r2{};
    g1->GetRect(&r1, 0);
    g2->GetRect(&r2, 0);
    // Two rows of the group's width less 5 each side, 15 high and 20 apart.
    EXPECT_EQ(r1.right - r1.left, 175);
    EXPECT_EQ(r1.bottom - r1.top, 15);
    EXPECT_EQ(r2.left, r1.left);
    EXPECT_EQ(r2.top - r1.top, 20);
    EXPECT_EQ(r2.bottom - r2.top, 15);
    const int32_t steps = UndoSteps();
    Apply();
    EXPECT_EQ(UndoSteps(), steps);
    g2->SetChecked(1);
    Apply();
    EXPECT_EQ(a->OptionValue[0], 1);
    EXPECT_EQ(b->OptionValue[0], 1);
    // Only the surface that really changed is in the undo command. The second one already had the
    // value 1.
    EXPECT_TRUE(Recorded(a));
    EXPECT_FALSE(Recorded(b)) << "already G2: untouched";

    // Tangent covers: a count outside (1, 100) is not taken, but the surfaces are recorded.
    ASurfClass* t = Surf(63);
    t->Dimension[5] = 10.0;
    const struct {
        const char* typed;
        double stored;
    } cases[] = {{"100", 10.0}, {"1", 10.0}, {"99.5", 99.5}};
    for (const auto& c : cases) {
        // The same surface goes through all the cases. Both limits are themselves refused, so 100
        // and 1 leave the 10 in place, while 99.5 is taken with its fraction.
        Show({t});
        ASSERT_TRUE(Tab(qenSurfTanCoverEditPage::kKindId));
        Type(qenSurfTanCoverEditPage::kCount, c.typed);
        Apply();
        EXPECT_DOUBLE_EQ(t->Dimension[5], c.stored) << c.typed;
        EXPECT_TRUE(Recorded(t)) << c.typed;
    }
}

// ---- skins --------------------------------------------------------------------------------------

TEST_F(SurfacePagesTest, TheSkinPageShowsItsSwitchesAndWritesTheEndConditions) {
    ASurfClass* s = Surf(13);
    // An end angle is stored with a full turn added: 390 stands for 30 and 315 for -45. This keeps
    // it above 180, apart from the 0 that means no end angle. The two magnitudes are the x and y
    // of XAxis.
    s->Dimension[4] = 390.0;
    s->Dimension[5] = 315.0;
    s->XAxis = Pt3D(2, 3, 0);
    Show({s});
    ASSERT_TRUE(Tab(qenSurfSkinEditPage::kKindId));
    EXPECT_TRUE(CheckBox(qenSurfSkinEditPage::kEndAngles)->IsChecked());
    EXPECT_DOUBLE_EQ(Number(qenSurfSkinEditPage::kStartAngle), 30.0);
    EXPECT_DOUBLE_EQ(Number(qenSurfSkinEditPage::kStartMagnitude), 2.0);
    EXPECT_DOUBLE_EQ(Number(qenSurfSkinEditPage::kEndAngle), -45.0);
    EXPECT_DOUBLE_EQ(Number(qenSurfSkinEditPage::kEndMagnitude), 3.0);
    EXPECT_EQ(Enabled(qenSurfSkinEditPage::kStartAngle), 1);
    Type(qenSurfSkinEditPage::kStartAngle, "60");
    Apply();
    EXPECT_DOUBLE_EQ(s->Dimension[4], 420.0);
    EXPECT_DOUBLE_EQ(s->Dimension[5], 315.0);
    EXPECT_PRED2(Same, s->XAxis, Pt3D(2, 3, 0));

    // An end angle of -180 or less stays an end angle.
    const struct {
        const char* typed;
        double stored;
    } angles[] = {{"-180", 540.0}, {"-200", 520.0}, {"180", 540.0}, {"270", 270.0}};
    // The results fit adding 360 until the value exceeds 180. 180 becomes 540, -180 reaches 180
    // and needs a second turn to 540, -200 goes over 160 to 520, and 270 is already large enough
    // and stays.
    for (const auto& a : angles) {
        Show({s});
        Type(qenSurfSkinEditPage::kEndAngle, a.typed);
        Apply();
        EXPECT_DOUBLE_EQ(s->Dimension[5], a.stored) << a.typed;
        EXPECT_GT(std::fabs(s->Dimension[5]), 180.0);
    }

    // The normal condition turns the end conditions off; turning it off again brings them.
    Show({s});
    // The controls are switched by the click itself, before any Apply. After the second click the
    // angle field is usable again because the end angle box is still checked.
    Click(qenSurfSkinEditPage::kNormals);
    EXPECT_EQ(Enabled(qenSurfSkinEditPage::kEndAngles), 0);
    EXPECT_EQ(Enabled(qenSurfSkinEditPage::kStartAngle), 0);
    Click(qenSurfSkinEditPage::kNormals);
    EXPECT_EQ(Enabled(qenSurfSkinEditPage::kEndAngles), 1);
    EXPECT_EQ(Enabled(qenSurfSkinEditPage::kStartAngle), 1);
    // End angles off: parameters 5 and 6 become 0, the magnitudes stay.
    Click(qenSurfSkinEditPage::kEndAngles);
    EXPECT_TRUE(CheckBox(qenSurfSkinEditPage::kEndAngles)->IsUnchecked());
    Apply();
    EXPECT_DOUBLE_EQ(s->Dimension[4], 0.0);
    EXPECT_DOUBLE_EQ(s->Dimension[5], 0.0);
    EXPECT_PRED2(Same, s->XAxis, Pt3D(2, 3, 0));
}

TEST_F(SurfacePagesTest, SkinsOpenAndCloseThroughTheirSwitchButAGuidedSkinKeepsItsOwn) {
    ASurfClass* closed = Surf(13);
    ASurfClass* open = Surf(13);
    closed->OptionValue[1] = kSkinClosed;
    Show({closed, open});
    ASSERT_TRUE(Tab(qenSurfSkinEditPage::kKindId));
    EXPECT_TRUE(CheckBox(qenSurfSkinEditPage::kClosed)->IsIndeterminate());
    Type(qenSurfSkinEditPage::kStartMagnitude, "1");  // unchanged: nothing written
    Apply();
    EXPECT_EQ(closed->OptionValue[1], kSkinClosed);
    EXPECT_EQ(open->OptionValue[1], 0);
    // The box is mixed, so this click makes it unchecked, and both skins are written as open.
    Click(qenSurfSkinEditPage::kClosed);
    Apply();
    EXPECT_EQ(closed->OptionValue[1], 0);
    EXPECT_EQ(open->OptionValue[1], 0);

    // A guided skin keeps its closed value.
    ASurfClass* guided = Surf(13);
    // The skin is made a guided one by its option 0 together with a linked guide curve.
    guided->OptionValue[0] = 1;
    LinkMgr::AddLink(Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1))), guided,
                     LINK_SURFACE_GUIDECURVE, 0, 1);
    Show({open, guided});
    Click(qenSurfSkinEditPage::kClosed);  // unchecked -> checked
    // Both skins are listed when the box is checked, but the guided one is passed over when the
    // closed value is written and stays at 0.
    Apply();
    EXPECT_EQ(open->OptionValue[1], kSkinClosed);
    EXPECT_EQ(guided->OptionValue[1], 0);

    // Every listed skin guided: no closed switch.
    Show({guided});
    Front(qenSurfSkinEditPage::kKindId);
    EXPECT_FALSE(Visible(qenSurfSkinEditPage::kClosed));

    // A closed skin without guides: no arc length or twist to choose until it is opened.
    Show({open});
    // Despite its name, this skin was closed by the Apply above, and so the two choices start out
    // disabled. The click that opens it enables them at once, without an Apply.
    Front(qenSurfSkinEditPage::kKindId);
    EXPECT_EQ(Enabled(qenSurfSkinEditPage::kArcLength), 0);
    EXPECT_EQ(Enabled(qenSurfSkinEditPage::kNoTwist), 0);
    Click(qenSurfSkinEditPage::kClosed);
    EXPECT_EQ(Enabled(qenSurfSkinEditPage::kArcLength), 1);
    EXPECT_EQ(Enabled(qenSurfSkinEditPage::kNoTwist), 1);
}

TEST_F(SurfacePagesTest, ASkinClosedThroughThePageRebuildsClosed) {
    // Three square loops one above the other, skinned open.
    ASurfClass* s = Surf(13);
    for (int i = 0; i < 3; ++i) {
        // The loops lie at z = 0, 2 and 4 with half widths 1, 1.5 and 1, and the bulge in the
        // middle keeps the skin from being a plain box. The fifth point repeats the first, which
        // closes each loop.
        const double r = i == 1 ? 1.5 : 1.0;
        const Pt3D pts[5] = {Pt3D(-r, -r, 2.0 * i), Pt3D(r, -r, 2.0 * i), Pt3D(r, r, 2.0 * i),
                             Pt3D(-r, r, 2.0 * i), Pt3D(-r, -r, 2.0 * i)};
        auto* loop = Keep(new LineClass(pts, 5));
        LinkMgr::AddLink(loop, s, LINK_SURFACE_SKIN, 0, 1);
    }
    gRunState.regenAllowed = 1;
    ASSERT_EQ(s->Regenerate(), 1);
    // Measured before the Apply, since the rebuild changes the body. The closed skin must exceed
    // it by more than 1, far beyond any rounding, because it has a whole extra stretch from z = 4
    // back to z = 0.
    const double openArea = KernelSheetArea(GEI_GetEntity(s));
    Show({s});
    ASSERT_TRUE(Tab(qenSurfSkinEditPage::kKindId));
    Click(qenSurfSkinEditPage::kClosed);
    Apply();
    EXPECT_EQ(s->OptionValue[1], kSkinClosed);
    EXPECT_EQ(s->State, 0) << "rebuilt";
    EXPECT_GT(KernelSheetArea(GEI_GetEntity(s)), openArea + 1.0)
        << "the skin runs back from the last loop to the first";
}

}  // namespace
}  // namespace zdtest
