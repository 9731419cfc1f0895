// The line and point tools' own steps in a document window without a script: the typed line
// fields, the midpoint line, tangent and perpendicular ends over a circle, points along a
// line and their count, the surface counts, the remembered point method and the re-opening
// of a selected entity in the entry bar.
#include "curve_tools/curve_tool_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_lines.h"
#include "curve_tools/crv_tool_points.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "display/draw_window_ops.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "select/select_tool.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {



// Calls the tools' functions directly, with no main loop. Field texts travel in one block of
// fixed-size slots, so field i begins at i * kEntryBarTextSize. The callbacks' last two arguments
// are the changed field and a quiet flag; a quiet call must not edit the document.
class LineToolsTest : public CurveToolFixture {};

// The eight fields are the start (0 to 2), the offsets DX, DY, DZ (3 to 5), the length (6) and the
// angle in degrees (7). Which field is reported as changed decides what is held fixed and what is
// worked out again.
TEST_F(LineToolsTest, TypedFieldsChangeTheLineAsOneUndoStepEach) {
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    CrvTool_EditLine(line);
    EXPECT_EQ(EntryBar_GetEntity(), line);
    EXPECT_EQ(EntryBar_FieldCount(), 8);
    EXPECT_EQ(EntryBar_CurrentField(), 6);
    const int32_t undoBefore = DocUndo()->CountUndo();

    // A new length keeps the start and the direction, so the end moves from (1, 0, 0) to (2, 0,
    // 0).
    Type(6, "2");
    ExpectPt(P(line, 0), 0, 0, 0);
    ExpectPt(P(line, 1), 2, 0, 0);
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(305));

    Type(0, "0.5");  // the start moves, the end stays
    ExpectPt(P(line, 0), 0.5, 0, 0);
    ExpectPt(P(line, 1), 2, 0, 0);

    Type(1, "1,5 and more");  // the leading number, whatever the locale
    // Reading stops at the comma, so the value is 1 and not 1.5.
    EXPECT_NEAR(P(line, 0).y, 1.0, 1e-12);

    // Angle 90 on a unit line from the origin.
    line->SetPts(0, Pt3D(0, 0, 0));
    // The points are changed behind the entry bar's back, so the line is opened again to bring the
    // record in step before the angle is typed. The length of 1 is then kept while the end turns
    // to (0, 1, 0).
    line->SetPts(1, Pt3D(1, 0, 0));
    line->Changed();
    CrvTool_EditLine(line);
    Type(7, "90");
    ExpectPt(P(line, 1), 0, 1, 0);
    EXPECT_NEAR(CrvTool_LineRecord()[7], 90.0, 1e-9);
    EXPECT_NEAR(CrvTool_LineRecord()[6], 1.0, 1e-12);

    // DX = DY = DZ = length = 0 does nothing; a quiet report does nothing either.
    const int32_t undoNow = DocUndo()->CountUndo();
    // Starts from the current texts and overwrites fields 3 to 6. A line of no length is refused,
    // so neither the points nor the undo count may change.
    Texts zero = LineTexts();
    for (int i = 3; i <= 6; ++i)
        std::strcpy(&zero[i * kEntryBarTextSize], "0");
    CrvTool_LineFieldsChanged(zero.data(), nullptr, 6, 0);
    Texts quiet = LineTexts(6, "7");
    CrvTool_LineFieldsChanged(quiet.data(), nullptr, 6, 1);
    EXPECT_EQ(DocUndo()->CountUndo(), undoNow);
    ExpectPt(P(line, 1), 0, 1, 0);

    // Without a current line the fields make one (306).
    EntryBar_SetEntity(nullptr);
    const size_t linesBefore = LiveOf(QEN_LINE);
    Texts fresh = LineTexts();
    // Start and offsets are all written out, so nothing of the previous line leaks into them. With
    // DX reported as changed, the end is start plus offset: 3 + 1 = 4.
    std::strcpy(&fresh[0], "3");
    std::strcpy(&fresh[1 * kEntryBarTextSize], "0");
    std::strcpy(&fresh[2 * kEntryBarTextSize], "0");
    std::strcpy(&fresh[3 * kEntryBarTextSize], "1");
    std::strcpy(&fresh[4 * kEntryBarTextSize], "0");
    std::strcpy(&fresh[5 * kEntryBarTextSize], "0");
    CrvTool_LineFieldsChanged(fresh.data(), nullptr, 3, 0);
    EXPECT_EQ(LiveOf(QEN_LINE), linesBefore + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(306));
    // The new line is bound to the entry bar, so the next typed value would change it and not make
    // another.
    auto* made = static_cast<EntData*>(EntryBar_GetEntity());
    ASSERT_NE(made, nullptr);
    ExpectPt(P(made, 0), 3, 0, 0);
    ExpectPt(P(made, 1), 4, 0, 0);
}

TEST_F(LineToolsTest, TheLinesPopupRecordAndADocumentInMillimetres) {
    CrvTool_ResetLineRecord();
    // A fresh record describes a line of length 1 from the origin along Y: offset [4] and length
    // [6] are 1.
    EXPECT_EQ(CrvTool_LineRecord()[4], 1.0);
    EXPECT_EQ(CrvTool_LineRecord()[6], 1.0);
    EXPECT_EQ(CrvTool_LineRecord()[0], 0.0);
    // Leading blanks are skipped, the exponent is read and the unit after the number is ignored:
    // -2.5e1 is -25.
    EXPECT_NEAR(CrvTool_ParseField("  -2.5e1mm"), -25.0, 1e-12);
    bool parsed = true;
    // A text without a number yields 0, the same as a typed "0"; the flag is what separates the
    // two.
    EXPECT_EQ(CrvTool_ParseField("abc", &parsed), 0.0);
    EXPECT_FALSE(parsed);
    std::string longText(400, '7');
    // The first 255 sevens make about 7.8e254, still within the range of a double, where 400
    // digits would not be.
    EXPECT_GT(CrvTool_ParseField(longText.c_str()), 1e250);  // read within its 255 characters
}

// The first point is the middle, so the line reaches as far back as it does forward: middle 0 and
// cursor 1 give ends at -1 and 1.
TEST_F(LineToolsTest, MidPointLineTakesTheFirstClickAsItsMiddle) {
    InputEvent input(2, 2);
    // Value 3 selects the midpoint line here; it is not the pop-up's item number, which is 1.
    input.userValue = 3;
    input.AddPoint();
    input.RefPts(0) = Pt3D(0, 0, 0);
    input.AddPoint();
    input.RefPts(1) = Pt3D(1, 0, 0);
    Pt3D cursor(1, 0, 0);
    CrvTool_LineRubberBand(&input, &cursor, 1);
    // The band is kept in userData and never joins the document. The test therefore deletes it and
    // clears the pointer, so that the event is not left with a dangling one.
    auto* line = static_cast<EntData*>(input.userData);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsSubType(7));
    // The two ends come first and the middle is stored as the third point.
    ASSERT_EQ(line->NumDefPts, 3);
    ExpectPt(P(line, 0), -1, 0, 0);
    ExpectPt(P(line, 1), 1, 0, 0);
    ExpectPt(P(line, 2), 0, 0, 0);
    line->Draw(-2);
    delete line;
    input.userData = nullptr;
}

TEST_F(LineToolsTest, TangentAndPerpendicularEndsOverACircle) {
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1));
    DocEntities()->Add(circle);
    circle->Changed();
    LineClass* line = AddLine(Pt3D(-5, -3, 0), Pt3D(5, -3, 0));

    // A far enough drag along the tangent at (2, 0, 0).
    double d = 1.0;
    {
        const CrvLineEnd a = EndAt(Pt3D(2, 0, 0), 3, circle);
        CrvLineEnd b = EndAt(Pt3D(2, d, 0), -1, nullptr);
        // Doubles d until the cursor is at least 20 pixels from the start, because ends also carry
        // screen positions and the view's scale is not fixed here. The bound ends the loop at d =
        // 128 at the latest if the view is too small.
        while (std::abs(b.sx - a.sx) + std::abs(b.sy - a.sy) < 20 && d < 100) {
            d *= 2;
            b = EndAt(Pt3D(2, d, 0), -1, nullptr);
        }
    }
    struct Case {
        const char* what;
        Pt3D start;
        EntData* startCurve;
        Pt3D cursor;
        int16_t kind;
        Pt3D solvedStart;
    };
    // At (2, 0, 0) the circle's tangent runs along Y and its radius along X, so the direction of
    // the drag picks the constraint. Over a straight line, dragging along it gives no constraint.
    // The start already lies at the solution each time, so it must not move.
    const Case cases[] = {
        {"along the tangent", Pt3D(2, 0, 0), circle, Pt3D(2, d, 0), kLineEndTangent,
         Pt3D(2, 0, 0)},
        {"straight out", Pt3D(2, 0, 0), circle, Pt3D(2 + d, 0, 0), kLineEndPerpendicular,
         Pt3D(2, 0, 0)},
        {"along a line entity", Pt3D(0, -3, 0), line, Pt3D(d, -3, 0), kLineEndFree,
         Pt3D(0, -3, 0)},
    };
    for (const Case& c : cases) {
        CrvLineEnd ends[2] = {EndAt(c.start, kLineEndOnCurve, c.startCurve),
                              EndAt(c.cursor, -1, nullptr)};
        // Works on the array in place: both the kinds and the positions are read back from it.
        // Zero and null say that the cursor end rests on no curve.
        CrvTool_SolveTangentLine(ends, 0, nullptr);
        EXPECT_EQ(ends[0].kind, c.kind) << c.what;
        EXPECT_NEAR(Distance(ends[0].pos, c.solvedStart), 0.0, 1e-6) << c.what;
        EXPECT_NEAR(Distance(ends[1].pos, c.cursor), 0.0, 1e-9) << c.what;
    }

    // A start pressed far from where the tangent point falls: both ends free, unmoved.
    {
        // The start is on the circle, since 1.2 * 1.2 + 1.6 * 1.6 = 4. Shifting its screen x by
        // 200 makes the pressed place and the tangent point disagree, and the solver then gives up
        // the constraint and leaves the position alone.
        CrvLineEnd ends[2] = {EndAt(Pt3D(1.2, 1.6, 0), kLineEndOnCurve, circle),
                              EndAt(Pt3D(2, d, 0), -1, nullptr)};
        ends[0].kind = kLineEndTangent;
        ends[0].sx = static_cast<int16_t>(ends[0].sx + 200);
        CrvTool_SolveTangentLine(ends, 0, nullptr);
        EXPECT_EQ(ends[0].kind, kLineEndFree);
        EXPECT_EQ(ends[1].kind, kLineEndFree);
        EXPECT_NEAR(Distance(ends[0].pos, Pt3D(1.2, 1.6, 0)), 0.0, 1e-12);
    }

    // Two constrained ends: the common tangent of two equal circles.
    const double far = 10.0 * d;
    auto* other = new CircleClass(Pt3D(far, 0, 0), 2.0, Pt3D(0, 0, 1));
    DocEntities()->Add(other);
    other->Changed();
    {
        // With equal radii of 2 the outer tangent is the line y = 2. The cursor is set a little
        // off at 2.05 and has to be pulled onto it.
        CrvLineEnd ends[2] = {EndAt(Pt3D(0, 2, 0), kLineEndOnCurve, circle),
                              EndAt(Pt3D(far, 2.05, 0), -1, nullptr)};
        CrvTool_SolveTangentLine(ends, SNAP_ON_CURVE, other);
        EXPECT_EQ(ends[0].kind, kLineEndTangent);
        EXPECT_EQ(ends[1].kind, kLineEndTangent);
        EXPECT_NEAR(Distance(ends[0].pos, Pt3D(0, 2, 0)), 0.0, 1e-3);
        EXPECT_NEAR(Distance(ends[1].pos, Pt3D(far, 2, 0)), 0.0, 1e-3);
    }
}

TEST_F(LineToolsTest, ATypedDiameterResizesTheChainsArcAboutItsStart) {
    auto* arc = new CircleClass();
    arc->SetSubType(10);
    arc->SetFrame(Pt3D(0, 0, 1));
    // Start, corner and end: the middle point is where the end tangents meet, not a point on the
    // arc. That gives radius 1 about the origin; a circle through all three points would have
    // radius 0.707.
    const Pt3D pts[3] = {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    arc->AssignPts(pts, 3);
    DocEntities()->Add(arc);
    ASSERT_TRUE(arc->Changed());
    EXPECT_NEAR(arc->GetRadius(), 1.0, 1e-9);
    EntryBar_SetEntity(arc);
    char texts[kEntryBarTextSize * kEntryBarFields] = {};
    // The field holds a diameter, so 4 means a radius of 2. The start stays at (1, 0, 0) and the
    // other points adjust.
    std::strcpy(texts, "4");
    CrvTool_ArcFieldChanged(texts, nullptr, 0, 0);
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-9);
    EXPECT_NEAR(CrvTool_ArcRadius(), 2.0, 1e-12);
    ExpectPt(P(arc, 0), 1, 0, 0);
    EXPECT_EQ(EntryBar_FieldCount(), 1);
    char shown[64] = {};
    // The bar's own text is read back to show that it displays the diameter, not the stored
    // radius.
    GetWindowTextA(EntryBar_Edit(0), shown, sizeof shown);
    EXPECT_NEAR(CrvTool_ParseField(shown), 4.0, 1e-9);
    // A value below 1e-6 is ignored.
    std::strcpy(texts, "0");
    CrvTool_ArcFieldChanged(texts, nullptr, 0, 0);
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-9);
}

TEST_F(LineToolsTest, PointsAlongALineAndTheirCount) {
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // The tool's own list, not a copy: the count typed further down places points again along the
    // curves still in it.
    qenList* curves = CrvTool_CurveList();
    curves->Append(line);
    const int32_t undoBefore = DocUndo()->CountUndo();
    ASSERT_TRUE(CrvTool_PlacePointsAlongCurves(curves, 5, 0));
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(336));
    std::vector<double> xs;
    EntData* container = nullptr;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsType(QEN_POINT) || e->IsDeleted(255))
            continue;
        // The container is itself a point entity, so it is separated by subtype; its position must
        // not be mixed with the five placed ones.
        if (e->IsSubType(POINT_ALONG_CURVE))
            container = e;
        else
            xs.push_back(P(e, 0).x);
    }
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Header.classByte, 5);
    ASSERT_EQ(xs.size(), 5u);
    // Both ends of the line get a point, so five points make four gaps of 10 / 4 = 2.5: 0, 2.5, 5,
    // 7.5 and 10.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(xs[i], 2.5 * i, 1e-9);
    EntData* child = nullptr;
    // The link from the line leads to the container, not to the single points.
    EXPECT_TRUE(LinkMgr::GetChild(line->Links, LINK_POINT_ALONG, 1, &child));
    EXPECT_EQ(child, container);

    // The typed count: clamped, then 3 replaces the placement as one more step.
    struct CountCase {
        const char* text;
        int32_t count;
    };
    // Counts are held between 1 and 255 and fractions are cut off. 65537 must give 255: cut to 16
    // bits before the limit it would turn into 1.
    for (const CountCase& c : {CountCase{"300", 255}, CountCase{"0", 1}, CountCase{"-4", 1},
                               CountCase{"65537", 255}, CountCase{"12.9", 12}}) {
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        std::strcpy(texts, c.text);
        CrvTool_AlongCountChanged(texts, nullptr, 0, 1);
        EXPECT_EQ(CrvTool_AlongCount(), c.count) << c.text;
    }
    EXPECT_EQ(LiveOf(QEN_POINT), 6u) << "quiet reports place nothing";
    char three[kEntryBarTextSize * kEntryBarFields] = {};
    std::strcpy(three, "3");
    CrvTool_AlongCountChanged(three, nullptr, 0, 0);
    // Three points and a new container take the place of the old six. The undo count stays the
    // same, as the new placement takes over the old one's step, so a single Undo removes all
    // points and leaves the line.
    EXPECT_EQ(LiveOf(QEN_POINT), 4u);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(338));
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    Undo_DoUndo(0);
    EXPECT_EQ(LiveOf(QEN_POINT), 0u);
    EXPECT_EQ(LiveOf(QEN_LINE), 1u);
}

TEST_F(LineToolsTest, SurfaceCountsMethodsAndRemembering) {
    char texts[kEntryBarTextSize * kEntryBarFields] = {};
    std::strcpy(texts, "1");
    std::strcpy(texts + kEntryBarTextSize, "7");
    // A first count of 1 is refused, and the 7 beside it is not taken either: both still read 5.
    // With 3 in its place the pair is accepted.
    CrvTool_SurfaceCountsChanged(texts, nullptr, 0, 0);
    double u = 0, v = 0;
    CrvTool_SurfaceCounts(&u, &v);
    EXPECT_EQ(u, 5.0);
    EXPECT_EQ(v, 5.0);
    std::strcpy(texts, "3");
    CrvTool_SurfaceCountsChanged(texts, nullptr, 0, 0);
    CrvTool_SurfaceCounts(&u, &v);
    EXPECT_EQ(u, 3.0);
    EXPECT_EQ(v, 7.0);

    // A remembered method above 3 (a damaged options file) starts the location method.
    for (uint8_t stored : {uint8_t(4), uint8_t(255)}) {
        CrvTool_PointMethod() = stored;
        // With the break flag up the tool does its start-up work and returns without waiting for
        // input. The flag is cleared after each run so it does not reach the next call.
        gBreakFlag = 1;
        CrvTool_RunPoints();
        gBreakFlag = 0;
        EXPECT_EQ(CrvTool_PointMethod(), kPointAtLocation);
    }
    // Method 3 is kept, though no button selects it.
    CrvTool_PointMethod() = kHotButtonPoint;
    gBreakFlag = 1;
    CrvTool_RunPoints();
    gBreakFlag = 0;
    EXPECT_EQ(CrvTool_PointMethod(), kHotButtonPoint);
    ASSERT_NE(gMsgLine, nullptr);
}

TEST_F(LineToolsTest, TypedPointsAndTheSelectionReopened) {
    char texts[kEntryBarTextSize * kEntryBarFields] = {};
    std::strcpy(texts, "1");
    std::strcpy(texts + kEntryBarTextSize, "2");
    std::strcpy(texts + 2 * kEntryBarTextSize, "3");
    EntryBar_SetEntity(nullptr);
    // Nothing is bound, so the fields make a point and bind it. The second call finds it bound and
    // moves it: another undo name, the same entity, still one point. Fields 1 and 2 keep their
    // texts, so Y and Z stay 2 and 3.
    CrvTool_PointFieldsChanged(texts, nullptr, 0, 0);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(330));
    auto* point = static_cast<EntData*>(EntryBar_GetEntity());
    ASSERT_NE(point, nullptr);
    ExpectPt(P(point, 0), 1, 2, 3);
    std::strcpy(texts, "4");
    CrvTool_PointFieldsChanged(texts, nullptr, 0, 0);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(329));
    ExpectPt(P(point, 0), 4, 2, 3);
    EXPECT_EQ(LiveOf(QEN_POINT), 1u);

    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(3, 4, 0));
    gSelect->SelectEntity(line, 1, 1, 0);
    // The bar is filled from the selection, so it has to be loaded again after each change of it.
    // The line from (0, 0, 0) to (3, 4, 0) shows the length 5 and opens at the length field; a
    // point shows three fields and opens at X.
    SelectTool_LoadEntryBar();
    EXPECT_EQ(EntryBar_FieldCount(), 8);
    EXPECT_EQ(EntryBar_CurrentField(), 6);
    EXPECT_NEAR(CrvTool_LineRecord()[6], 5.0, 1e-12);
    EXPECT_EQ(EntryBar_GetEntity(), line);

    gSelect->SelectEntity(point, 1, 1, 0);
    SelectTool_LoadEntryBar();
    EXPECT_EQ(EntryBar_FieldCount(), 3);
    EXPECT_EQ(EntryBar_CurrentField(), 0);
    EXPECT_EQ(EntryBar_GetEntity(), point);

    gSelect->SelectEntity(line, 0, 1, 0);
    SelectTool_LoadEntryBar();
    // After the last deselection the bar is bound to nothing, so a value typed now could not alter
    // an entity that is no longer selected.
    EXPECT_EQ(EntryBar_GetEntity(), nullptr);
}

}  // namespace
}  // namespace zdtest
