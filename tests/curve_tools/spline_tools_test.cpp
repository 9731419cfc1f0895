// The click-built spline tools' steps without a script: clicks, drags and typed points of the
// B-spline tool with their undo steps and the smooth close, the vector and Bezier rules, and
// the helix: its typed values, its bounds, Control for a left-handed one and its failure box.
#include "curve_tools/curve_tool_fixture.h"

#include <cmath>

#include "common/scripted_alerts.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_splines.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "input/input_event.h"
#include "model/kernel_report.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"

namespace zdtest {
namespace {

// Drives the tools as the program would, with track calls for clicks and drags and entry-bar
// callbacks for typed values, then reads the result from the current spline, the live entities and
// the undo stack. The tools keep their state outside the test object, so SetUp and TearDown both
// reset it. A test must start point entry with SplineTool_InitPointEntry before its first Click or
// TypePoint.
class SplineToolsTest : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so the
        // cleanup must cope with a setup that stopped half way.
        ASSERT_EQ(GEI_StartKernel(), 1);
        CrvTool_ResetSplineTools();
        MSGBOX_Reset();
    }
    void TearDown() override {
        CrvTool_ResetSplineTools();
        // The callback is cleared while the application context still exists, before the base
        // fixture takes its own setup down.
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        CurveToolFixture::TearDown();
    }
    static void Click(InputEvent& input, InputFeedback track, const Pt3D& p) {
        // The input already holds the new point when the track function runs, so a tool sees the
        // count including this click. The last argument 1 marks a click; the drags further down
        // pass 2 and add no point.
        input.AddPoint();
        input.RefPts(input.count - 1) = p;
        Pt3D copy = p;
        track(&input, &copy, 1);
    }
    static void TypePoint(const char* x, const char* y, const char* z) {
        // The entry bar's texts form one flat block: field i starts at i * kEntryBarTextSize.
        // Copying at most size - 1 characters into a zeroed block leaves each text terminated, and
        // fields that are not typed stay empty.
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        const char* f[3] = {x, y, z};
        for (int i = 0; i < 3; ++i)
            std::strncpy(&t[i * kEntryBarTextSize], f[i], kEntryBarTextSize - 1);
        SplineTool_OnTypedPoint(t.data(), nullptr, 0, 0);
    }
    // Fields go in the order pitch, diameter, length, taper, at most kEntryBarFields of them. The
    // table test keeps the default quiet of 1; the test that expects an existing helix to change
    // passes 0.
    static void TypeHelix(std::vector<const char*> fields, int16_t quiet = 1) {
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        for (size_t i = 0; i < fields.size(); ++i)
            std::strncpy(&t[i * kEntryBarTextSize], fields[i], kEntryBarTextSize - 1);
        HelixTool_OnTypedValues(t.data(), nullptr, 0, quiet);
    }
};

TEST_F(SplineToolsTest, BSplineClicksAreUndoStepsDragsAreNotAndTheLastOnTheFirstCloses) {
    InputEvent input(2, 200);
    SplineTool_InitPointEntry(&input, 1);
    // Taken before the first click, because that click makes neither a curve nor an undo step: the
    // count is still only one higher after the second.
    const int32_t undo = DocUndo()->CountUndo();
    Click(input, BSplineTool_Track, Pt3D(0, 0, 0));
    EXPECT_EQ(SplineTool_CurrentSpline(), nullptr);
    EXPECT_TRUE(SplineTool_TypedPointMode());
    Click(input, BSplineTool_Track, Pt3D(2, 1, 0));
    BSplClass* s = SplineTool_CurrentSpline();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsSubType(1));
    EXPECT_TRUE(CrvTool_IsLive(s));
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    // Text 371 names the step that makes the curve and 372 each later step that adds a point to
    // it.
    EXPECT_EQ(TopUndoName(), CrvTool_Text(371));
    Click(input, BSplineTool_Track, Pt3D(4, 0, 0));
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 2);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(372));
    EXPECT_EQ(s->CurvePointCount(), 3);
    // The same spot twice: no refit, no step.
    Click(input, BSplineTool_Track, Pt3D(4, 0, 0));
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 2);
    EXPECT_EQ(s->CurvePointCount(), 3);
    // Sets the input back to the three points the curve has, whatever the repeated click left in
    // it, so that the next click becomes point 3.
    input.count = 3;
    // A drag moves the last point and refits without a step.
    Click(input, BSplineTool_Track, Pt3D(3, -2, 0));
    const int32_t afterClick = DocUndo()->CountUndo();
    for (const Pt3D& p : {Pt3D(3, -2.5, 0), Pt3D(2, -3, 0)}) {
        Pt3D copy = p;
        BSplineTool_Track(&input, &copy, 2);
    }
    // The drags belong to the step of the click before them, so one undo takes away the point
    // together with its dragged position.
    EXPECT_EQ(DocUndo()->CountUndo(), afterClick);
    ExpectPt(P(s, 3), 2, -3, 0);
    // Undo of the last click gives the three-point shape back.
    Undo_DoUndo(0);
    EXPECT_EQ(s->CurvePointCount(), 3);
    ExpectPt(P(s, 2), 4, 0, 0);
    // Undo restores the document's curve, not this local input, so its count is set by hand to
    // match the three points again.
    input.count = 3;
    // Closing on the first point: both slopes fixed, the end handle on the start handle.
    Click(input, BSplineTool_Track, Pt3D(0, 0, 0));
    SplineTool_FinishCurve(&input);
    // The curve's n points come first, at 0 to n - 1, followed by the start handle at n and the
    // end handle at n + 1; with n = 4 these are 4 and 5.
    const int32_t n = s->CurvePointCount();
    ASSERT_EQ(n, 4);
    EXPECT_EQ(s->StartStatus(), 1);
    EXPECT_EQ(s->EndStatus(), 1);
    const Pt3D start = P(s, n), end = P(s, n + 1);
    ExpectPt(end, start.x, start.y, start.z);
    Pt3D p0, t0, p1, t1;
    ASSERT_TRUE(s->Evaluate(2, 0.0, &p0, &t0));
    ASSERT_TRUE(s->Evaluate(2, 1.0, &p1, &t1));
    // With both tangents at unit length their dot product is the cosine of the angle between them,
    // so 1 means that the curve leaves and arrives in the same direction.
    t0.Normalize();
    t1.Normalize();
    EXPECT_NEAR(t0.Dot(t1), 1.0, 1e-6) << "closed smoothly";
}

TEST_F(SplineToolsTest, TypedPointsMoveTheClickedPointThenAddAndRefuseRepeats) {
    InputEvent input(2, 200);
    SplineTool_InitPointEntry(&input, 1);
    Click(input, BSplineTool_Track, Pt3D(0, 0, 0));
    Click(input, BSplineTool_Track, Pt3D(1, 1, 0));
    BSplClass* s = SplineTool_CurrentSpline();
    ASSERT_NE(s, nullptr);
    // The click's point (1, 1, 0) becomes (2, 1, 0) and the count stays 2. Only the next typed
    // value, with no click in between, counts as a new point.
    TypePoint("2", "1", "0");
    EXPECT_EQ(input.count, 2) << "right after a click the typed value moves that point";
    ExpectPt(P(s, 1), 2, 1, 0);
    TypePoint("3", "0", "0");
    EXPECT_EQ(input.count, 3) << "a second typed value adds one";
    EXPECT_EQ(s->CurvePointCount(), 3);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(372));
    // 3.00005 lies 0.00005 from the last point at x = 3, which the tool treats as the same spot:
    // it beeps and adds nothing. A text that is no number adds nothing either.
    const int beeps = w32::MessageBeepCount();
    TypePoint("3.00005", "0", "0");
    EXPECT_EQ(input.count, 3);
    EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
    TypePoint("x", "0", "0");
    EXPECT_EQ(input.count, 3);
}

TEST_F(SplineToolsTest, VectorAndBezierRules) {
    {
        InputEvent input(2, 200);
        SplineTool_InitPointEntry(&input, 2);
        Click(input, VectorTool_Track, Pt3D(0, 0, 0));
        Click(input, VectorTool_Track, Pt3D(1, 2, 0));
        // A vector spline needs three clicks before it exists, where the B-spline and the Bezier
        // curve appear at the second.
        EXPECT_EQ(SplineTool_CurrentSpline(), nullptr);
        Click(input, VectorTool_Track, Pt3D(3, 0, 0));
        BSplClass* v = SplineTool_CurrentSpline();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->IsSubType(3));
        // Four points are stored from three clicks: the middle click fills both inner points, 1
        // and 2. The fourth click adds none but gives point 2 the third click's place, (3, 0, 0).
        ASSERT_EQ(v->GetNumPts(), 4);
        ExpectPt(P(v, 1), 1, 2, 0);
        ExpectPt(P(v, 2), 1, 2, 0);
        EXPECT_EQ(TopUndoName(), CrvTool_Text(371));
        // Bit 0 of the display flags is set while the curve is being drawn, and
        // SplineTool_FinishCurve clears it.
        EXPECT_TRUE(v->Header.displayFlags & 1);
        Click(input, VectorTool_Track, Pt3D(4, 2, 0));
        EXPECT_EQ(v->GetNumPts(), 4);
        ExpectPt(P(v, 2), 3, 0, 0);
        EXPECT_EQ(TopUndoName(), CrvTool_Text(372));
        SplineTool_FinishCurve(&input);
        EXPECT_FALSE(v->Header.displayFlags & 1);
    }
    {
        InputEvent input(4, 200);
        SplineTool_InitPointEntry(&input, 3);
        // The vector curve of the block above is still in the document, so only the difference
        // from this count says anything about the Bezier tool.
        const size_t before = LiveOf(QEN_BSPLINE);
        Click(input, BezierTool_Track, Pt3D(0, 0, 0));
        EXPECT_EQ(LiveOf(QEN_BSPLINE), before);
        Click(input, BezierTool_Track, Pt3D(4, 0, 0));
        BSplClass* b = SplineTool_CurrentSpline();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(LiveOf(QEN_BSPLINE), before + 1) << "added at the second click";
        EXPECT_TRUE(b->IsSubType(4));
        Click(input, BezierTool_Track, Pt3D(5, 1, 0));
        // Three curve points are followed by their three handles, so the handle of point i is at 3
        // + i and the middle one at 4. The neighbours of the middle point are 4 and 1.414 away,
        // which makes its handle 0.7071 long.
        ASSERT_EQ(b->GetNumPts(), 6);
        // The middle handle: half the shorter neighbour distance (sqrt 2) from its point.
        const Pt3D mid = P(b, 1), handle = P(b, 4);
        const double len = Distance(mid, handle);
        EXPECT_NEAR(len, std::sqrt(2.0) / 2.0, 1e-6);
    }
}

TEST_F(SplineToolsTest, HelixValuesAreCheckedAndBounded) {
    HelixValues& h = HelixTool_Values();
    struct Case {
        const char* what;
        std::vector<const char*> fields;
        double pitch, diameter, length, taper;
    };
    // The rows run in order on the same values, and a refused row must leave those of the row
    // before. The second row sets 0.1, 0.3, 0, 0, its diameter raised from 0.2, and the refused
    // rows then repeat them. The limit on turns is length / pitch: 2 / 0.0001 = 20000 is refused,
    // 1 / 0.0001 = 10000 still passes.
    const Case cases[] = {
        {"accepted", {"0.2", "1", "3", "5"}, 0.2, 1, 3, 5},
        {"flat and too narrow", {"0.1", "0.2", "0", "0"}, 0.1, 0.3, 0, 0},
        {"taper 90", {"0.3", "1", "3", "90"}, 0.1, 0.3, 0, 0},
        {"taper -90", {"0.3", "1", "3", "-90"}, 0.1, 0.3, 0, 0},
        {"no pitch", {"0", "1", "3", "0"}, 0.1, 0.3, 0, 0},
        {"too many turns", {"0.0001", "1", "2", "0"}, 0.1, 0.3, 0, 0},
        {"not a number", {"abc", "1", "2", "0"}, 0.1, 0.3, 0, 0},
        {"ten thousand turns", {"0.0001", "1", "1", "0"}, 0.0001, 1, 1, 0},
    };
    for (const Case& k : cases) {
        TypeHelix(k.fields);
        EXPECT_NEAR(h.pitch, k.pitch, 1e-12) << k.what;
        EXPECT_NEAR(h.diameter, k.diameter, 1e-12) << k.what;
        EXPECT_NEAR(h.length, k.length, 1e-12) << k.what;
        EXPECT_NEAR(h.taper, k.taper, 1e-12) << k.what;
    }
}

TEST_F(SplineToolsTest, HelixMadeLeftHandedWithControlAndItsFailures) {
    // h refers to the tool's own values, so assigning to it or to its members changes what the
    // next HelixTool_Make uses.
    HelixValues& h = HelixTool_Values();
    h = HelixValues();
    // The two axis points are only 5e-7 apart, too short for an axis, so the tool makes nothing
    // and shows its box.
    EXPECT_EQ(HelixTool_Make(Pt3D(1, 1, 0), Pt3D(1, 1, 5e-7)), nullptr);
    EXPECT_EQ(MessageBox_LastText(), CrvTool_Text(3252));
    EXPECT_EQ(MessageBox_LastTitle(), CrvTool_Text(3253));

    // A positive cell value stands for Control held and -1 for released. The hook reads the cell
    // when it is called, so the cell is set first.
    gAppContext->inputCells[kCellCtrl] = 777;
    HelixTool_OnCtrlKey(0);
    EXPECT_EQ(h.rightHanded, 0);
    EXPECT_EQ(std::string(MsgLine_GetShown()), CrvTool_Text(3251));
    EntData* left = HelixTool_Make(Pt3D(0, 0, 0), Pt3D(0, 0, 2));
    ASSERT_NE(left, nullptr);
    auto* helix = dynamic_cast<ACurveClass*>(left);
    ASSERT_NE(helix, nullptr);
    EXPECT_TRUE(helix->IsSubType(10));
    EXPECT_EQ(helix->S1, 0);
    EXPECT_NEAR(helix->R4, 2.0, 1e-12);
    // Points 0 and 2 lie one radius apart: 0.125 for the diameter of 0.25 here, and 0.25 once 0.5
    // is typed.
    EXPECT_NEAR(Distance(P(helix, 0), P(helix, 2)), 0.125, 1e-12);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(380));
    // The new helix becomes the entry bar's entity, which lets the values typed below reach it.
    // The tool also takes the length of 2 from the picked axis.
    EXPECT_EQ(EntryBar_GetEntity(), helix);
    EXPECT_NEAR(h.length, 2.0, 1e-12);
    gAppContext->inputCells[kCellCtrl] = -1;
    HelixTool_OnCtrlKey(0);
    EXPECT_EQ(h.rightHanded, 1);

    // Typed values change the current helix in one step.
    TypeHelix({"0.2", "0.5", "2", "0"}, 0);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(3250));
    EXPECT_NEAR(helix->R1, 0.2, 1e-12);
    EXPECT_NEAR(Distance(P(helix, 0), P(helix, 2)), 0.25, 1e-12);

    // An axis of more turns than the program makes is refused.
    h.pitch = 0.0001;
    // Five units at a pitch of 0.0001 would be 50000 turns. The unchanged count shows that the
    // refusal leaves no helix in the document.
    const size_t helices = LiveOf(QEN_ACURVE);
    EXPECT_EQ(HelixTool_Make(Pt3D(0, 0, 0), Pt3D(0, 0, 5)), nullptr);
    EXPECT_EQ(LiveOf(QEN_ACURVE), helices);
}

TEST_F(SplineToolsTest, HelixDefaultsFollowTheDocumentUnit) {
    // The store is made here only when none exists, and destroyed at the end only in that case, so
    // a store owned by someone else survives the test.
    const bool made = gPrefsStore == nullptr;
    if (made)
        PREFS_CreateStore();
    ASSERT_NE(gPrefsStore, nullptr);
    gPrefsStore->UnitGroup()->SetUnitType(4);
    CrvTool_ResetSplineTools();
    HelixTool_SetUnitDefaults();
    // The values are held in inches: for unit type 4 the defaults are 2, 10 and 20 millimetres, so
    // the pitch is 2 / 25.4 = 0.0787.
    EXPECT_NEAR(HelixTool_Values().pitch, 2.0 / 25.4, 1e-12);
    EXPECT_NEAR(HelixTool_Values().diameter, 10.0 / 25.4, 1e-12);
    EXPECT_NEAR(HelixTool_Values().length, 20.0 / 25.4, 1e-12);
    gPrefsStore->UnitGroup()->SetUnitType(1);
    // The reset comes before the defaults are set again, so that nothing from the first unit is
    // left to be mistaken for a default of the second.
    CrvTool_ResetSplineTools();
    HelixTool_SetUnitDefaults();
    EXPECT_NEAR(HelixTool_Values().pitch, 0.1, 1e-12);
    EXPECT_NEAR(HelixTool_Values().diameter, 0.25, 1e-12);
    EXPECT_NEAR(HelixTool_Values().length, 1.0, 1e-12);
    if (made)
        PREFS_DestroyStore();
}

}  // namespace
}  // namespace zdtest
