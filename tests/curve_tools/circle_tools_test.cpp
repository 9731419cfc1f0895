// The circle and arc tools' own steps in a document window without a script: the rubber bands
// of each tool, commits, typed values, the sweep of an arc by centre, the tangent arc's bar,
// tangency at the second point, the metric radius and the re-opening by subtype; the tangent
// circle's candidates, their stepping with Control, the kept result and the typed diameter.
#include "curve_tools/curve_tool_fixture.h"

#include <algorithm>
#include <cmath>

#include "common/scripted_alerts.h"
#include "curve_tools/crv_tool_circles.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "input/input_event.h"
#include "model/kernel_report.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"

namespace zdtest {
namespace {

class CircleToolsTest : public CurveToolFixture {
protected:
    // Runs a rubber band over the given points as the input would after the last click.
    static CircleClass* Band(InputFeedback band, int16_t mode, std::vector<Pt3D> pts,
                             InputEvent& input) {
        // The band reads the tool's mode from userValue, so it has to be set before the first
        // call.
        input.userValue = mode;
        for (const Pt3D& p : pts) {
            input.AddPoint();
            input.RefPts(input.count - 1) = p;
            // The band takes a pointer it may write through, so it gets a copy and the given point
            // stays as it is. The last argument is 1 for a clicked point; the tests pass 0 when
            // only the cursor moves.
            Pt3D copy = p;
            band(&input, &copy, 1);
        }
        // The band keeps its circle in userData between calls. The caller has to commit or delete
        // it and then clear userData.
        return static_cast<CircleClass*>(input.userData);
    }
    // The bar's texts lie in one block of slots of equal size. The zero fill leaves unnamed fields
    // empty and terminates the texts copied in.
    static Texts Bar(std::vector<const char*> fields) {
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        for (size_t i = 0; i < fields.size(); ++i)
            std::strncpy(&t[i * kEntryBarTextSize], fields[i], kEntryBarTextSize - 1);
        return t;
    }
};

TEST_F(CircleToolsTest, TwoAndThreePointBandsMakeTheirSubtypes) {
    {
        InputEvent input(2, 2);
        // Mode 1 takes the centre and a point on the circle: from (0, 0) to (3, 4) the radius is
        // 5.
        CircleClass* c = Band(CircleRubber_TwoPoint, 1, {Pt3D(0, 0, 0), Pt3D(3, 4, 0)}, input);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsSubType(2));
        EXPECT_NEAR(c->GetRadius(), 5.0, 1e-9);
        // A cursor within 0.00001 of the centre changes nothing.
        input.count = 1;
        // This point is 0.000005 from the centre, half the limit, so the circle and its second
        // point have to stay as they were.
        Pt3D near(0.000004, 0.000003, 0);
        CircleRubber_TwoPoint(&input, &near, 0);
        EXPECT_NEAR(c->GetRadius(), 5.0, 1e-9);
        ExpectPt(P(c, 1), 3, 4, 0);
        input.count = 2;
        // After the commit the circle belongs to the document, so the input lets go of it first.
        input.userData = nullptr;
        const int32_t undo = DocUndo()->CountUndo();
        ASSERT_EQ(CircleTool_Commit(c), 1);
        EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
        EXPECT_EQ(TopUndoName(), CrvTool_Text(147));
        EXPECT_EQ(EntryBar_GetEntity(), c);
    }
    {
        InputEvent input(2, 2);
        // Mode 2 takes the two points as the ends of a diameter: (0, 0) and (4, 0) give the centre
        // (2, 0) and the radius 2.
        CircleClass* c = Band(CircleRubber_TwoPoint, 2, {Pt3D(0, 0, 0), Pt3D(4, 0, 0)}, input);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsSubType(7));
        Pt3D centre;
        c->GetCenter(&centre);
        ExpectPt(centre, 2, 0, 0);
        EXPECT_NEAR(c->GetRadius(), 2.0, 1e-9);
        c->Draw(-2);
        // This circle was never committed, so the test deletes it and clears userData, which would
        // otherwise point at freed memory.
        delete c;
        input.userData = nullptr;
    }
    struct Case {
        int16_t mode;
        uint8_t subtype;
    };
    for (const Case& k : {Case{1, 3}, Case{2, 8}}) {
        InputEvent input(3, 3);
        CircleClass* c = Band(CircleRubber_ThreePoint, k.mode,
                              {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0)}, input);
        ASSERT_NE(c, nullptr) << k.mode;
        EXPECT_TRUE(c->IsSubType(k.subtype)) << k.mode;
        EXPECT_NEAR(c->GetRadius(), 1.0, 1e-9);
        // A cursor on the line of the first two points: the band goes, then comes back.
        input.count = 2;
        // The first two points lie on x + y = 1, and so does (2, -1). No circle passes through
        // three points of one line, so the band has to drop its circle and clear userData.
        Pt3D collinear(2, -1, 0);
        CircleRubber_ThreePoint(&input, &collinear, 0);
        EXPECT_EQ(input.userData, nullptr);
        // With the cursor off the line again a new circle is made, without clicking the first two
        // points anew.
        Pt3D off(-1, 0, 0);
        CircleRubber_ThreePoint(&input, &off, 0);
        ASSERT_NE(input.userData, nullptr);
        auto* back = static_cast<EntData*>(input.userData);
        back->Draw(-2);
        delete back;
        input.userData = nullptr;
    }
}

TEST_F(CircleToolsTest, ArcByCentreGrowsPastAHalfTurnWithoutFlipping) {
    InputEvent input(3, 3);
    input.userValue = 3;
    for (const Pt3D& p : {Pt3D(0, 0, 0), Pt3D(1, 0, 0)}) {
        input.AddPoint();
        input.RefPts(input.count - 1) = p;
        Pt3D copy = p;
        ArcRubber_Center(&input, &copy, 1);
    }
    // The order matters: a cursor at 200 degrees could also mean 160 degrees the other way round.
    // The band has to carry on from the sweep before it, so the angles rise in steps of less than
    // a half turn.
    for (double degrees : {30.0, 120.0, 170.0, 200.0, 280.0, 340.0}) {
        const double a = degrees * M_PI / 180.0;
        Pt3D cursor(std::cos(a), std::sin(a), 0);
        ArcRubber_Center(&input, &cursor, 0);
        auto* arc = static_cast<CircleClass*>(input.userData);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->GetAngle(), degrees, 1e-6) << degrees;
    }
    // Back onto the start: the band goes and the side is chosen again.
    Pt3D start(1, 0, 0);
    // With the cursor on the start point there is no sweep, and the side chosen so far is
    // forgotten.
    ArcRubber_Center(&input, &start, 0);
    EXPECT_EQ(input.userData, nullptr);
    Pt3D below(std::cos(-0.5), std::sin(-0.5), 0);
    ArcRubber_Center(&input, &below, 0);
    auto* arc = static_cast<CircleClass*>(input.userData);
    ASSERT_NE(arc, nullptr);
    // The cursor lies 0.5 radians below the start. With the side chosen anew the arc is about 28.6
    // degrees, not the 331.4 that the old side would give.
    EXPECT_NEAR(arc->GetAngle(), 0.5 * 180.0 / M_PI, 1e-6);
    arc->Draw(-2);
    delete arc;
    input.userData = nullptr;
}

TEST_F(CircleToolsTest, TypedValuesMakeOrChangeCircles) {
    // With no entity in the bar, typed values make a new circle instead of changing one.
    EntryBar_SetEntity(nullptr);
    const double radiusBefore = CircleTool_Radius();
    const int32_t undo = DocUndo()->CountUndo();
    Texts zero = Bar({"1", "1", "0", "0"});
    // A diameter of 0 makes no circle, and the remembered radius keeps its value.
    CircleBar_ApplyCenter(zero.data(), nullptr, 3, 0);
    EXPECT_EQ(CircleTool_Radius(), radiusBefore);
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 0u);

    // The fields are the three coordinates of the centre and the diameter, so 4 is remembered as
    // the radius 2.
    Texts four = Bar({"1", "1", "0", "4"});
    CircleBar_ApplyCenter(four.data(), nullptr, 3, 0);
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 1u);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(CircleTool_Radius(), 2.0);
    EXPECT_EQ(EntryBar_GetEntity(), nullptr) << "a typed circle is not the bar's entity";

    // Three typed points make a full circle, also in the arc tool.
    Texts three = Bar({"1", "0", "0", "0", "1", "0", "-1", "0", "0"});
    CircleBar_ApplyThreePoint(three.data(), nullptr, 0, 0);
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 2u);

    // A re-opened three-point arc keeps its subtype when edited.
    auto* arc = new CircleClass();
    arc->SetSubType(8);
    arc->SetFrame(Pt3D(0, 0, 1));
    const Pt3D pts[3] = {Pt3D(2, 0, 0), Pt3D(0, 2, 0), Pt3D(-2, 0, 0)};
    arc->AssignPts(pts, 3);
    DocEntities()->Add(arc);
    arc->Changed();
    // This puts the arc into the bar, so the values applied next change it and make no further
    // circle. The nine fields are three points of three coordinates.
    CrvTool_EditCircleEntity(arc);
    EXPECT_EQ(EntryBar_FieldCount(), 9);
    Texts moved = Bar({"3", "0", "0", "0", "3", "0", "-3", "0", "0"});
    // The typed points lie 3 from the origin, so the radius grows from 2 to 3 while the subtype
    // stays 8.
    CircleBar_ApplyThreePoint(moved.data(), nullptr, 0, 0);
    EXPECT_TRUE(arc->IsSubType(8));
    EXPECT_NEAR(arc->GetRadius(), 3.0, 1e-9);

    // An arc by centre typed with a sweep of 360 is a full circle of subtype 9.
    EntryBar_SetEntity(nullptr);
    // The arc's bar takes the radius itself, where the circle's bar above takes a diameter: the 2
    // typed here gives the radius 2.
    Texts full = Bar({"0", "0", "0", "2", "0", "360"});
    ArcBar_ApplyCenter(full.data(), nullptr, 5, 0);
    EntData* last = nullptr;
    // New entities go to the end of the list, so the last one reached is the arc just made.
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        last = n->GetEnt();
    auto* full9 = dynamic_cast<CircleClass*>(last);
    ASSERT_NE(full9, nullptr);
    EXPECT_TRUE(full9->IsSubType(9));
    EXPECT_NEAR(full9->GetAngle(), 360.0, 1e-9);
    EXPECT_NEAR(full9->GetRadius(), 2.0, 1e-9);
}

TEST_F(CircleToolsTest, TangentArcLeavesAlongItsTangent) {
    InputEvent input(3, 3);
    // The second point gives the direction at the start and the third the end. Leaving (0, 0)
    // along x and ending at (1, 1), the arc has the radius 1 about (0, 1).
    CircleClass* c = Band(CircleRubber_ThreePoint, 4,
                          {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)}, input);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsSubType(10));
    Pt3D p, t;
    ASSERT_TRUE(c->Evaluate(0, 0.0, &p, &t));
    ExpectPt(p, 0, 0, 0);
    // The tangent's length depends on how the curve is parametrised; only its direction is
    // checked.
    t.Normalize();
    EXPECT_NEAR(t.x, 1.0, 1e-6);
    EXPECT_EQ(EntryBar_FieldCount(), 7);
    EXPECT_NEAR(CrvTool_ParseField(FieldText(3).c_str()), 0.0, 1e-9);
    c->Draw(-2);
    delete c;
    input.userData = nullptr;
}

TEST_F(CircleToolsTest, TheSecondPointTouchesALineWhileControlWasHeld) {
    LineClass* line = AddLine(Pt3D(-10, 0, 0), Pt3D(10, 0, 0));
    InputEvent input(3, 3);
    input.userValue = 1;
    for (const Pt3D& p : {Pt3D(-2, 2, 0), Pt3D(0.2, 0.05, 0)}) {
        input.AddPoint();
        input.RefPts(input.count - 1) = p;
        Pt3D copy = p;
        CircleRubber_ThreePoint(&input, &copy, 1);
    }
    // The slots go by point index: entry 1 tells the band that the second point was picked on this
    // line.
    CircleTool_TangentCurves()[1] = line;
    Pt3D cursor(2, 2, 0);
    // The circle through (-2, 2) and (2, 2) that touches y = 0 has the centre (0, 2) and the
    // radius 2. It touches at (0, 0), so the clicked point (0.2, 0.05) only names the line and is
    // not passed through.
    CircleRubber_ThreePoint(&input, &cursor, 0);
    auto* c = static_cast<CircleClass*>(input.userData);
    ASSERT_NE(c, nullptr);
    Pt3D centre;
    c->GetCenter(&centre);
    EXPECT_NEAR(std::fabs(centre.y), c->GetRadius(), 1e-9) << "touches the line";
    EXPECT_NEAR(Distance(centre, Pt3D(-2, 2, 0)), c->GetRadius(), 1e-6);
    EXPECT_NEAR(Distance(centre, Pt3D(2, 2, 0)), c->GetRadius(), 1e-6);
    c->Draw(-2);
    delete c;
    input.userData = nullptr;
}

TEST_F(CircleToolsTest, TwoAndThreeTangentCurvesAndTheSnapKindsGivenBack) {
    // The kernel is started before the cases with two and three tangent curves; without it the
    // test stops here.
    ASSERT_EQ(GEI_StartKernel(), 1);
    LineClass* bottom = AddLine(Pt3D(-10, 0, 0), Pt3D(10, 0, 0));
    LineClass* left = AddLine(Pt3D(0, -10, 0), Pt3D(0, 10, 0));
    LineClass* slant = AddLine(Pt3D(-2, 8, 0), Pt3D(8, -2, 0));  // x + y = 6
    // Circles touching both axes and passing through (3, 1.5) satisfy r x r - 9r + 11.25 = 0, so r
    // is 1.5 or 7.5. The picks lie close to where the smaller one touches: (1.5, 0) and (0, 1.5).
    const Pt3D through(3, 1.5, 0);
    struct Case {
        const char* what;
        std::vector<int> tangentAt;  // the points recorded with a curve
        Pt3D pts[3];
    };
    const Case cases[] = {
        {"first and second", {0, 1}, {{1.5, 0.05, 0}, {0.05, 1.5, 0}, through}},
        {"first and third", {0, 2}, {{1.5, 0.05, 0}, through, {0.05, 1.5, 0}}},
        {"second and third", {1, 2}, {through, {1.5, 0.05, 0}, {0.05, 1.5, 0}}},
        {"all three", {0, 1, 2}, {{1.5, 0.05, 0}, {0.05, 1.5, 0}, {2.9, 2.9, 0}}},
    };
    for (const Case& k : cases) {
        InputEvent input(3, 3);
        input.userValue = 1;
        for (const Pt3D& p : {k.pts[0], k.pts[1]}) {
            input.AddPoint();
            input.RefPts(input.count - 1) = p;
            Pt3D copy = p;
            CircleRubber_ThreePoint(&input, &copy, 1);
        }
        EntData* const byPoint[2][3] = {{bottom, left, nullptr}, {bottom, left, slant}};
        // The slots are shared state and outlive the input, so those of the case before are
        // emptied first.
        for (int i = 0; i < 3; ++i)
            CircleTool_TangentCurves()[i] = nullptr;
        int n = 0;
        // `n` counts curves, not points: with points 0 and 2 tangent, the bottom line goes to slot
        // 0 and the left one to slot 2. The comparison picks the second row when all three points
        // have a curve.
        for (int i : k.tangentAt)
            CircleTool_TangentCurves()[i] = byPoint[k.tangentAt.size() == 3][n++];
        Pt3D cursor = k.pts[2];
        CircleRubber_ThreePoint(&input, &cursor, 0);
        auto* c = static_cast<CircleClass*>(input.userData);
        ASSERT_NE(c, nullptr) << k.what;
        Pt3D centre;
        c->GetCenter(&centre);
        const double r = c->GetRadius();
        // The centre may lie on either side of the line, so its distance is taken without sign.
        EXPECT_NEAR(std::fabs(centre.y), r, 1e-6) << k.what << ": touches the bottom line";
        EXPECT_NEAR(std::fabs(centre.x), r, 1e-6) << k.what << ": touches the left line";
        // The distance of the centre from x + y = 6 is |x + y - 6| / sqrt(2). The circle inside
        // the triangle of the three lines, for instance, has a radius of about 1.757.
        if (k.tangentAt.size() == 3)
            EXPECT_NEAR(std::fabs(centre.x + centre.y - 6) / std::sqrt(2.0), r, 1e-6) << k.what;
        else
            EXPECT_NEAR(Distance(centre, through), r, 1e-6) << k.what << ": through the point";
        c->Draw(-2);
        delete c;
        input.userData = nullptr;
    }
    // The lines belong to this test's document, so the shared slots must not go on pointing at
    // them.
    for (int i = 0; i < 3; ++i)
        CircleTool_TangentCurves()[i] = nullptr;

    // Control held: only the curve snap; released: the user's snap kinds again.
    DraftAsst::SetSnapEnabled(1, 1, 0);
    DraftAsst::SetSnapEnabled(5, 1, 0);
    DraftAsst::ApplySnapSet();
    // The cell plays three states here: a positive value for Control held, -1 for its release and
    // 0 at rest.
    gAppContext->inputCells[kCellCtrl] = 1234;
    EXPECT_EQ(CircleTool_OnControlTangent(0), 2);
    // A negative kind asks for the snap set in force, a positive one for the user's own choice.
    // Kinds 1 and 5 were switched on by the user and are out of force while Control is held.
    EXPECT_EQ(DraftAsst::IsSnapEnabled(-3), 1);
    EXPECT_EQ(DraftAsst::IsSnapEnabled(-1), 0);
    EXPECT_EQ(DraftAsst::IsSnapEnabled(-5), 0);
    gAppContext->inputCells[kCellCtrl] = -1;
    CircleTool_OnControlTangent(0);
    gAppContext->inputCells[kCellCtrl] = 0;
    // After the release the set in force has to agree with the user's choice for each kind. The
    // loop starts at 1 because 0 has no separate negative.
    for (int16_t kind = 1; kind < kSnapKindCount; ++kind)
        EXPECT_EQ(DraftAsst::IsSnapEnabled(static_cast<int16_t>(-kind)) != 0,
                  DraftAsst::IsSnapEnabled(kind) != 0)
            << kind;
}

TEST_F(CircleToolsTest, ReopeningBySubtypeAndTheMetricRadius) {
    struct Case {
        uint8_t subtype;
        int fields;
        int focus;
    };
    for (const Case& k : {Case{1, 4, 3}, Case{2, 4, 3}, Case{3, 9, 0}, Case{8, 9, 0}, Case{7, 6, 0}, Case{9, 6, 3},
                          Case{10, 7, 3}}) {
        auto* c = new CircleClass();
        c->SetSubType(k.subtype);
        c->SetFrame(Pt3D(0, 0, 1));
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
        c->AssignPts(pts, 3);
        DocEntities()->Add(c);
        c->Changed();
        // The bar is reset for each subtype, so that the field count comes from this re-opening
        // and not from the circle before.
        EntryBar_SetHandler(nullptr, 1);
        CrvTool_EditCircleEntity(c);
        EXPECT_EQ(EntryBar_FieldCount(), k.fields) << int(k.subtype);
        EXPECT_EQ(EntryBar_CurrentField(), k.focus) << int(k.subtype);
        EXPECT_EQ(EntryBar_GetEntity(), c) << int(k.subtype);
    }
    auto* snapped = new CircleClass();
    snapped->SetSubType(4);
    DocEntities()->Add(snapped);
    EntryBar_SetHandler(nullptr, 1);
    EntryBar_SetEntity(nullptr);
    // Subtype 4 is not re-opened: the bar keeps no fields and takes no entity.
    CrvTool_EditCircleEntity(snapped);
    EXPECT_EQ(EntryBar_FieldCount(), 0);
    EXPECT_EQ(EntryBar_GetEntity(), nullptr);

    // A store that existed before the test stays; only one made here is destroyed at the end.
    const bool made = gPrefsStore == nullptr;
    if (made)
        PREFS_CreateStore();
    ASSERT_NE(gPrefsStore, nullptr);
    for (int16_t unit : {int16_t(4), int16_t(5)}) {
        gPrefsStore->UnitGroup()->SetUnitType(unit);
        // The starting radius 1 differs from the expected 10 / 25.4, about 0.3937 inches, so the
        // call has to set it.
        CircleTool_Radius() = 1.0;
        CircleTool_SetMetricRadius();
        EXPECT_NEAR(CircleTool_Radius(), 10.0 / 25.4, 1e-12) << unit;
        // The arc by centre's bar without an arc shows 10 mm (in the document's unit).
        ArcBar_ShowCenter(nullptr, nullptr);
        // The same length reads 10 in unit 4 and 1 in unit 5.
        EXPECT_NEAR(CrvTool_ParseField(FieldText(3).c_str()), unit == 4 ? 10.0 : 1.0, 1e-9)
            << unit;
    }
    gPrefsStore->UnitGroup()->SetUnitType(1);
    if (made)
        PREFS_DestroyStore();
}


// The tangent circle tool's offer and its steps, without the picks.
class TangentCircleTest : public CircleToolsTest {
protected:
    void SetUp() override {
        CircleToolsTest::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
        // The remembered radius is shared by the circle tools and may be left over from another
        // test, so each test starts from 1.
        CircleTool_Radius() = 1.0;
        MSGBOX_Reset();
    }
    void TearDown() override {
        // Closing the offer while the document still exists means that no candidate is left over
        // for the next test.
        TangentCircle_KeepShown();
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        CircleToolsTest::TearDown();
    }
    static CircleClass* Shown() {
        int32_t count = 0, shown = 0;
        CircleClass* const* c = TangentCircle_Candidates(&count, &shown);
        // `shown` counts from 1, so the circle on show is in slot shown - 1. Zero or a number
        // beyond the count gives null.
        return shown >= 1 && shown <= count ? c[shown - 1] : nullptr;
    }
    static int32_t Count() {
        int32_t count = 0;
        TangentCircle_Candidates(&count, nullptr);
        return count;
    }
    // A release of Control as the event pump reports it.
    static void ReleaseControl() {
        // The callback finds the release in the cell, so -1 has to be set before the call. The
        // cell then returns to 0 so that no later call takes it for another release.
        gAppContext->inputCells[kCellCtrl] = -1;
        ASSERT_EQ(gAppContext->GetCallback2(), TangentCircle_OnControl);
        gAppContext->GetCallback2()(0);
        gAppContext->inputCells[kCellCtrl] = 0;
    }
    static void TypeDiameter(const char* text) {
        Texts t = Bar({text});
        CircleBar_ApplyTangentDiameter(t.data(), nullptr, 0, 0);
    }
    static Pt3D Centre(CircleClass* c) {
        Pt3D p;
        c->GetCenter(&p);
        return p;
    }
};

TEST_F(TangentCircleTest, CrossingLinesOfferACircleThatIsKeptAsOneStep) {
    LineClass* across = AddLine(Pt3D(-5, 0, 0), Pt3D(5, 0, 0));
    LineClass* up = AddLine(Pt3D(0, -5, 0), Pt3D(0, 5, 0));
    const int32_t undo = DocUndo()->CountUndo();
    // Four circles of radius 1 touch both lines, one in each quadrant. The hint (1.5, 0.5) selects
    // the one about (1, 1), and the offer holds just that.
    ASSERT_EQ(TangentCircle_Offer(across, up, Pt3D(1.5, 0.5, 0)), 1);
    CircleClass* shown = Shown();
    ASSERT_NE(shown, nullptr);
    // The candidate is already in the document so that it can be seen, but no undo step exists
    // until it is kept.
    EXPECT_TRUE(CrvTool_IsLive(shown));
    EXPECT_EQ(EntryBar_GetEntity(), shown);
    EXPECT_NEAR(shown->GetRadius(), 1.0, 1e-9);
    ExpectPt(Centre(shown), 1, 1, 0);
    EXPECT_EQ(DocUndo()->CountUndo(), undo) << "a candidate is no step yet";
    EXPECT_EQ(std::string(MsgLine_GetPrompt()), CrvTool_Text(5300));

    // One candidate: a release of Control shows it again.
    ReleaseControl();
    EXPECT_EQ(Shown(), shown);
    EXPECT_TRUE(CrvTool_IsLive(shown));
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 1u);
    // Control gone elsewhere (a chord) steps nothing.
    gAppContext->inputCells[kCellCtrl] = -1;
    // The argument 1 marks a Control that was used up by a chord: the cell shows a release and the
    // candidate still stays.
    TangentCircle_OnControl(1);
    gAppContext->inputCells[kCellCtrl] = 0;
    EXPECT_TRUE(CrvTool_IsLive(shown));

    // Keeping empties the offer and records the making of the circle as one undo step. A second
    // call finds nothing on offer and adds no step.
    TangentCircle_KeepShown();
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(CrvTool_IsLive(shown));
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(147));
    TangentCircle_KeepShown();
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1) << "kept once";
    DocUndo()->PerformUndo(0);
    // Undo takes the circle away again, while the two lines, which were there before the offer,
    // stay.
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 0u);
    EXPECT_EQ(LiveOf(QEN_LINE), 2u);
}

TEST_F(TangentCircleTest, ControlStepsThroughTheCandidatesInTurn) {
    // Radius 3 about two unit circles 4 apart: seven tangent circles.
    auto* left = new CircleClass(Pt3D(0, 0, 0), 1.0);
    auto* right = new CircleClass(Pt3D(4, 0, 0), 1.0);
    for (CircleClass* c : {left, right}) {
        DocEntities()->Add(c);
        c->Changed();
    }
    CircleTool_Radius() = 3.0;
    // Outside both circles the centre is 4 from each: 2 solutions. Around both it is 2 from each:
    // 1 solution, at (2, 0). Outside one and around the other gives 2 solutions each way, so 2 + 1
    // + 4 = 7.
    const int32_t n = TangentCircle_Offer(left, right, Pt3D(2, 5, 0));
    ASSERT_EQ(n, 7);
    CircleClass* const* slots = TangentCircle_Candidates(nullptr, nullptr);
    // The pointers are copied out, so the expected order stays fixed while the releases step
    // through the slots.
    const std::vector<CircleClass*> offered(slots, slots + n);
    // Nine turns for seven candidates go past the end and show the wrap: turn 7 is on candidate 0
    // again.
    for (int32_t turn = 0; turn < n + 2; ++turn) {
        CircleClass* expected = offered[static_cast<size_t>(turn % n)];
        EXPECT_EQ(Shown(), expected) << turn;
        EXPECT_EQ(EntryBar_GetEntity(), expected) << turn;
        EXPECT_EQ(LiveOf(QEN_CIRCLE), 3u) << "only the one on show is in the document";
        ReleaseControl();
    }
    CircleClass* kept = Shown();
    // The release at the end of each turn makes nine steps in all, and 9 modulo 7 is 2.
    EXPECT_EQ(kept, offered[2]);
    TangentCircle_KeepShown();
    EXPECT_TRUE(CrvTool_IsLive(kept));
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 3u);
    EXPECT_NEAR(kept->GetRadius(), 3.0, 1e-9);
}

TEST_F(TangentCircleTest, OnlyTheEightNearestTheHintAreKept) {
    // A zigzag across a straight line: every leg gives a small circle touching both.
    std::vector<Pt3D> zig;
    // Thirteen points alternate between y = 0 and y = 3, so each of the twelve legs crosses the
    // straight line at y = 1.5.
    for (int i = 0; i <= 12; ++i)
        zig.emplace_back(i, i % 2 ? 3.0 : 0.0, 0.0);
    auto* zigzag = new LineClass(zig.data(), static_cast<int32_t>(zig.size()));
    DocEntities()->Add(zigzag);
    zigzag->Changed();
    LineClass* straight = AddLine(Pt3D(-1, 1.5, 0), Pt3D(13, 1.5, 0));
    CircleTool_Radius() = 0.1;
    const Pt3D hint(2.0, 1.7, 0);

    CurveClass* const both[2] = {zigzag, straight};
    CircleClass* all[200] = {};
    int32_t found = 0;
    // The construction is called directly with room for 200 circles, to get the full set that the
    // tool has to choose from.
    MakeCirclesTangent2Curves(0.1, both, hint, all, 200, &found);
    ASSERT_GT(found, kTangentCandidates) << "the fixture offers more than the slots";
    std::vector<double> distances;
    for (int32_t i = 0; i < found; ++i) {
        distances.push_back(Distance(Centre(all[i]), hint));
        // These circles never enter the document, so the test frees them once their distance is
        // taken.
        delete all[i];
    }
    std::sort(distances.begin(), distances.end());

    ASSERT_EQ(TangentCircle_Offer(zigzag, straight, hint), kTangentCandidates);
    CircleClass* const* slots = TangentCircle_Candidates(nullptr, nullptr);
    std::vector<double> kept;
    for (int32_t i = 0; i < kTangentCandidates; ++i) {
        ASSERT_NE(slots[i], nullptr);
        kept.push_back(Distance(Centre(slots[i]), hint));
    }
    // The order of the slots is not laid down here, so both lists are sorted. Distances are
    // compared because the tool makes circles of its own, whose pointers differ from those above.
    std::sort(kept.begin(), kept.end());
    for (int32_t i = 0; i < kTangentCandidates; ++i)
        EXPECT_NEAR(kept[static_cast<size_t>(i)], distances[static_cast<size_t>(i)], 1e-9) << i;
}

TEST_F(TangentCircleTest, NoTangentCircleShowsTheBox) {
    struct Case {
        const char* what;
        Pt3D a0, a1, b0, b1;
    };
    const Case cases[] = {
        {"parallel lines farther apart than the diameter", {-5, 0, 0}, {5, 0, 0}, {-5, 5, 0},
         {5, 5, 0}},
        {"lines in no common plane", {-5, 0, 0}, {5, 0, 0}, {0, -5, 3}, {0, 5, 3}},
    };
    for (const Case& k : cases) {
        // Cleared for each case, so that exactly one box is expected from one failed offer.
        MSGBOX_Reset();
        LineClass* a = AddLine(k.a0, k.a1);
        LineClass* b = AddLine(k.b0, k.b1);
        EXPECT_EQ(TangentCircle_Offer(a, b, Pt3D(0, 1, 0)), 0) << k.what;
        EXPECT_EQ(LiveOf(QEN_CIRCLE), 0u) << k.what;
        ASSERT_EQ(MSGBOX_Questions().size(), 1u) << k.what;
        EXPECT_EQ(MessageBox_LastText(), CrvTool_Text(188)) << k.what;
        EXPECT_EQ(MessageBox_LastTitle(), CrvTool_Text(189)) << k.what;
        // A Control release has nothing to show.
        ReleaseControl();
        EXPECT_EQ(LiveOf(QEN_CIRCLE), 0u) << k.what;
    }
}

TEST_F(TangentCircleTest, ATypedDiameterRebuildsTheCircleOnShow) {
    LineClass* across = AddLine(Pt3D(-5, 0, 0), Pt3D(5, 0, 0));
    LineClass* up = AddLine(Pt3D(0, -5, 0), Pt3D(0, 5, 0));
    const int32_t undo = DocUndo()->CountUndo();
    ASSERT_EQ(TangentCircle_Offer(across, up, Pt3D(1, 1, 0)), 1);
    CircleClass* candidate = Shown();

    // The candidate on show is replaced by a circle of the typed size touching the same lines.
    TypeDiameter("4");
    EXPECT_NEAR(CircleTool_Radius(), 2.0, 1e-9);
    auto* bigger = dynamic_cast<CircleClass*>(EntryBar_GetEntity());
    ASSERT_NE(bigger, nullptr);
    EXPECT_NE(bigger, candidate);
    EXPECT_NEAR(bigger->GetRadius(), 2.0, 1e-9);
    ExpectPt(Centre(bigger), 2, 2, 0);
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 1u);
    // The candidate had no undo step of its own, so its replacement is the first one.
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(147));
    EXPECT_EQ(Count(), 0) << "the replaced candidate leaves the offer";
    EXPECT_NEAR(CrvTool_ParseField(FieldText(0).c_str()), 4.0, 1e-9);
    // The next pair keeps nothing more: the replaced candidate is never committed again.
    TangentCircle_KeepShown();
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 1u);

    // A committed circle is replaced in one step with the making of the new one.
    TypeDiameter("3");
    auto* third = dynamic_cast<CircleClass*>(EntryBar_GetEntity());
    ASSERT_NE(third, nullptr);
    EXPECT_NEAR(third->GetRadius(), 1.5, 1e-9);
    EXPECT_FALSE(CrvTool_IsLive(bigger));
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 1u);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 2);
    // One undo takes the third circle away and brings the one before back; the next removes that
    // one too.
    DocUndo()->PerformUndo(0);
    EXPECT_TRUE(CrvTool_IsLive(bigger));
    EXPECT_FALSE(CrvTool_IsLive(third));
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 0u);
}

TEST_F(TangentCircleTest, TypedDiametersWithoutACircleToRebuild) {
    // A unit circle 2 above a line: circles of radius 1.2 fit between them, of 0.5 none.
    auto* ring = new CircleClass(Pt3D(0, 0, 0), 1.0);
    DocEntities()->Add(ring);
    ring->Changed();
    LineClass* low = AddLine(Pt3D(-5, -3, 0), Pt3D(5, -3, 0));
    // The ring's lowest point is y = -1 and the line runs at y = -3. At radius 1.2 the centre lies
    // at y = -1.8 and 2.2 from the ring's centre, so x is about 1.265 to either side.
    CircleTool_Radius() = 1.2;
    ASSERT_GE(TangentCircle_Offer(ring, low, Pt3D(0, -2, 0)), 1);
    CircleClass* shown = Shown();
    const int32_t undo = DocUndo()->CountUndo();
    // Diameter 1 means the radius 0.5, too small to bridge the gap of 2. The rebuild fails, and
    // the circle, the radius, the field and the undo count all have to stay as they were.
    TypeDiameter("1");
    EXPECT_EQ(MessageBox_LastText(), CrvTool_Text(148));
    EXPECT_EQ(MessageBox_LastTitle(), CrvTool_Text(149));
    EXPECT_TRUE(CrvTool_IsLive(shown)) << "the old circle stays";
    EXPECT_NEAR(CircleTool_Radius(), 1.2, 1e-9) << "the bar shows the old circle again";
    EXPECT_NEAR(CrvTool_ParseField(FieldText(0).c_str()), 2.4, 1e-9);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
    // Keeping the circle commits it, which is why two circles, the ring and this one, are counted
    // further down.
    TangentCircle_KeepShown();

    // Without a circle in the bar: the diameter is remembered, whatever it is, and the
    // system beeps.
    EntryBar_SetEntity(nullptr);
    // The beep counter runs on, so only its growth is compared.
    const int beeps = w32::MessageBeepCount();
    TypeDiameter("0");
    // Here a diameter of 0 is stored, unlike in the circle by centre's bar, which ignores it.
    EXPECT_EQ(CircleTool_Radius(), 0.0);
    EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(LiveOf(QEN_CIRCLE), 2u);
    // A remembered radius of 0 offers no circle.
    MSGBOX_Reset();
    EXPECT_EQ(TangentCircle_Offer(ring, low, Pt3D(0, -2, 0)), 0);
    EXPECT_EQ(MessageBox_LastText(), CrvTool_Text(188));
}

}  // namespace
}  // namespace zdtest
