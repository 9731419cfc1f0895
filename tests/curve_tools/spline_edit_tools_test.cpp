// The spline editing steps on curves of the document: a point added to a through-point
// B-spline, the fewest points each kind keeps when one is removed, a curve's degree raised in
// one undo step (refused above degree 21), and Fair Spline on a line asking to convert it.
#include "curve_tools/curve_tool_fixture.h"

#include <cmath>
#include <vector>

#include "common/scripted_alerts.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_spline_edit.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/curve_kernel.h"
#include "curves/splines/nurb_data_class.h"
#include "model/kernel_report.h"

namespace zdtest {
namespace {

// These tests put a curve into the document, run one spline editing step on it, and check the
// result together with the undo list and the last message box. A step that succeeds adds a single
// undo entry, while a refused one returns 0 and leaves the curve as it was. Adding or removing a
// point edits the curve in place, whereas elevating and fairing make a new curve and mark the old
// one deleted. Message box answers and the fairing tolerance outlive a single call, so the setup
// resets them along with starting the kernel.
class SplineEditToolsTest : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
        CrvTool_ResetSplineEditTools();
        MSGBOX_Reset();
    }
    static BSplClass* Spline(std::vector<Pt3D> pts, int16_t subtype) {
        BSplClass* s = nullptr;
        // Subtype 3 is built straight from its control points and needs Changed() before use; the
        // other subtypes go through the maker, which also lays out their slope handles.
        if (subtype == 3) {
            s = BSplClass::BSplClassFromPoints(pts.data(), static_cast<int32_t>(pts.size()), 3);
            s->Changed();
        } else {
            SetBSplineFromPoints(pts.data(), static_cast<int32_t>(pts.size()), subtype, &s);
        }
        DocEntities()->Add(s);
        return s;
    }
};

TEST_F(SplineEditToolsTest, AddPointPutsAThroughPointIntoTheSpline) {
    BSplClass* s = Spline({Pt3D(0, 0, 0), Pt3D(2, 2, 0), Pt3D(4, 0, 0)}, 1);
    ASSERT_NE(s, nullptr);
    // This counts the through points alone. The two slope handles stored after them are included
    // in GetNumPts() but not here.
    ASSERT_EQ(s->CurvePointCount(), 3);
    const int32_t undo = DocUndo()->CountUndo();
    ASSERT_EQ(SplineEdit_AddPoint(s, Pt3D(3, 1.5, 0)), 1);
    EXPECT_EQ(s->CurvePointCount(), 4);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(385));
    Pt3D near;
    s->ClosestPoint(0, Pt3D(3, 1.5, 0), &near, nullptr, nullptr);
    // The new point was not on the old curve, so a near-zero distance shows that the spline was
    // refitted through it.
    EXPECT_LT(Distance(near, Pt3D(3, 1.5, 0)), 1e-6) << "the curve passes through it";
    Undo_DoUndo(0);
    EXPECT_EQ(s->CurvePointCount(), 3);
}

TEST_F(SplineEditToolsTest, RemovePointKeepsTheFewestPointsOfEachKind) {
    struct Case {
        const char* what;
        std::vector<Pt3D> pts;
        int16_t subtype;
        int32_t minimum;
        bool removed;
    };
    const Pt3D a(0, 0, 0), b(1, 2, 0), c(2, -1, 0), d(3, 1, 0), e(4, 0, 0);
    // A point may go while the stored count, handles included, is at least the minimum. Three
    // through points store 3 + 2 = 5 and pass, two store 4 and fail. A Bezier stores a handle for
    // each point, so three give 6 and pass, two give 4 and fail. The vector spline's minimum
    // depends on the curve: it is 5 with the doubled middle point, which makes four stored points
    // too few, and 4 for five distinct ones.
    const Case cases[] = {
        {"through points, three", {a, b, c}, 1, 5, true},
        {"through points, two", {a, b}, 1, 5, false},
        {"vector of three points", {a, b, b, c}, 3, 5, false},
        {"vector of five", {a, b, c, d, e}, 3, 4, true},
        {"Bezier of three", {a, b, c}, 4, 6, true},
        {"Bezier of two", {a, b}, 4, 6, false},
    };
    for (const Case& k : cases) {
        // Clearing the last message for each case keeps a refusal from being judged by the text of
        // an earlier one.
        MSGBOX_Reset();
        BSplClass* s = Spline(k.pts, k.subtype);
        ASSERT_NE(s, nullptr) << k.what;
        EXPECT_EQ(SplineEdit_MinimumPoints(s), k.minimum) << k.what;
        const int32_t before = s->GetNumPts();
        Pt3D at;
        s->GetPts(&at, 1);
        EXPECT_EQ(SplineEdit_RemovePoint(s, at), k.removed ? 1 : 0) << k.what;
        if (k.removed) {
            // The drop is not always one, because a Bezier point takes its handle with it.
            EXPECT_LT(s->GetNumPts(), before) << k.what;
            EXPECT_EQ(TopUndoName(), CrvTool_Text(382));
        } else {
            EXPECT_EQ(s->GetNumPts(), before) << k.what;
            EXPECT_EQ(MessageBox_LastText(), CrvTool_Text(3254)) << k.what;
            EXPECT_EQ(MessageBox_LastTitle(), CrvTool_Text(3255)) << k.what;
        }
    }
    auto* nurbs = new ACurveClass();
    EXPECT_EQ(SplineEdit_MinimumPoints(nurbs), 2);
    // This curve was not added to the document, so the test has to free it.
    delete nurbs;
}

TEST_F(SplineEditToolsTest, ElevateReplacesTheCurveInOneStep) {
    BSplClass* s = Spline({Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(2, -1, 0), Pt3D(4, 1, 0)}, 3);
    const int32_t undo = DocUndo()->CountUndo();
    EntData* made = nullptr;
    ASSERT_EQ(SplineEdit_Elevate(s, &made), 1);
    ASSERT_NE(made, nullptr);
    // The old curve is only marked deleted, not freed. That keeps the pointer usable here and lets
    // the undo below bring the curve back.
    EXPECT_TRUE(s->IsDeleted(255));
    EXPECT_TRUE(CrvTool_IsLive(made));
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(2188));
    NurbDataClass data;
    ASSERT_EQ(GEI_GetCurveSplineData(made, &data, true), 1);
    // The cubic goes up by one degree, from 3 to 4.
    EXPECT_EQ(data.degree, 4);
    Undo_DoUndo(0);
    // One undo reverses both halves of the replacement: the original is live again and the
    // elevated curve is not.
    EXPECT_FALSE(s->IsDeleted(255));
    EXPECT_FALSE(CrvTool_IsLive(made));

    // Degree 22: refused with its message.
    std::vector<Pt3D> poles;
    std::vector<double> knots;
    // A degree 22 curve with 23 poles is a single span, the smallest curve of that degree.
    for (int i = 0; i < 23; ++i)
        poles.push_back(Pt3D(i, std::sin(i * 0.3), 0));
    knots.assign(22, 0.0);
    knots.insert(knots.end(), 22, 1.0);
    NurbDataClass record;
    ASSERT_TRUE(record.Assign(22, 0, poles.data(), nullptr, 23, knots.data(), 44));
    ACurveClass* high = ACurveClass::ACurveClassFromNurbs(record);
    ASSERT_NE(high, nullptr);
    DocEntities()->Add(high);
    // The curve is valid and live in the document before the call, so the refusal comes from its
    // degree alone.
    ASSERT_TRUE(high->Changed());
    EXPECT_EQ(SplineEdit_Elevate(high), 0);
    EXPECT_EQ(MessageBox_LastText(), CrvTool_Text(2187));
    EXPECT_EQ(MessageBox_LastTitle(), CrvTool_Text(2186));
}

TEST_F(SplineEditToolsTest, FairSplineOnALineAsksToConvertIt) {
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
    const int32_t undo = DocUndo()->CountUndo();
    // The answer has to be queued before the call, because the question is asked and answered
    // inside it.
    MSGBOX_ScriptAnswer(kAnswerCancel);
    EXPECT_EQ(SplineEdit_Fair(line), 0);
    EXPECT_EQ(MessageBox_LastText(), CrvTool_Text(4579));
    EXPECT_EQ(MessageBox_LastTitle(), CrvTool_Text(4580));
    // Cancelling leaves no trace: no undo entry, and the line stays live.
    EXPECT_EQ(DocUndo()->CountUndo(), undo);
    EXPECT_FALSE(line->IsDeleted(255));

    MSGBOX_ScriptAnswer(kAnswerOk);
    EntData* made = nullptr;
    ASSERT_EQ(SplineEdit_Fair(line, &made), 1);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsType(QEN_ACURVE));
    EXPECT_TRUE(made->IsSubType(20));
    EXPECT_TRUE(line->IsDeleted(255));
    // Converting the line and fairing the result count as one step, so a single undo covers both.
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(2188));

    // A tolerance of 0 is ignored; a positive one is taken.
    Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
    // The length of 2 copies the digit and its terminator, as 5 does for "0.02" below; the handler
    // reads the text from the first field.
    std::strncpy(t.data(), "0", 2);
    FairTool_OnTypedTolerance(t.data(), nullptr, 0, 0);
    // 0.1 is the tolerance in force after the setup's reset, and the typed 0 leaves it standing.
    EXPECT_DOUBLE_EQ(FairTool_Tolerance(), 0.1);
    std::strncpy(t.data(), "0.02", 5);
    FairTool_OnTypedTolerance(t.data(), nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(FairTool_Tolerance(), 0.02);
}

}  // namespace
}  // namespace zdtest
