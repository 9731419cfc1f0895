// Tests of the curve base class (undo records, trim arrows, the flag of alternate sampling,
// splits through the kernel, direction arrows) and of point entities: their answers, clones
// and the controllers that keep points along a curve.
#include "curves/acurve_class.h"
#include "curves/curve_class.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/ini_log_capture.h"
#include "base/qen_list.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "views/view_class.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "kernel/curves/kernel_wires.h"
#include "common/recording_draw.h"
#include "curves/curve_kernel.h"
#include "document/document.h"

namespace {

// Each coordinate is compared on its own, so the tolerance is a box around the expected point and
// not a distance. A tighter or looser bound is passed where the default of 1e-7 does not suit, as
// for points that come back from a kernel split.
void ExpectPt(const Pt3D& p, double x, double y, double z, double tol = 1e-7) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

using CurveBaseTest = GeiTest;

// Child numbers start at 1 and the walk ends at the first number that GetChild turns down.
// Children marked deleted are returned as well while their link exists, so callers that want live
// ones must filter by Header.deleted.
std::vector<EntData*> Children(EntData* owner, uint8_t kind) {
    std::vector<EntData*> out;
    EntData* child = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(owner->Links, kind, n, &child); ++n)
        out.push_back(child);
    return out;
}

TEST_F(CurveBaseTest, PointEntitiesAnswerFromTheirPosition) {
    PointClass point;
    const Pt3D p(1, 2, 3);
    point.AssignPts(&p, 1);
    EXPECT_EQ(point.GetCategory(), QEN_POINT);
    // The parameter has no effect on a point entity: even 7.0, outside the 0 to 1 range of a
    // curve, gives the position itself and the fixed tangent (1, 0, 0).
    for (double t : {0.0, 0.5, 1.0, 7.0}) {
        Pt3D at, tan;
        ASSERT_EQ(point.Evaluate(2, t, &at, &tan), 1);
        ExpectPt(at, 1, 2, 3);
        ExpectPt(tan, 1, 0, 0);
    }
    EXPECT_EQ(point.GetLength(0, 1), 0.0);
    Pt3D nearest, tan;
    // Starts away from 0 so that the check below proves ClosestPoint wrote the parameter. The
    // count of 3 further down serves the same end.
    double t = 0.4;
    EXPECT_EQ(point.ClosestPoint(0, Pt3D(9, 9, 9), &nearest, &tan, &t), 1);
    ExpectPt(nearest, 1, 2, 3);
    EXPECT_EQ(t, 0.0);
    Pt3D pts[2];
    int16_t count = 3;
    EXPECT_EQ(point.TangentPointsFrom(Pt3D(), pts, &count, 2), 0);
    EXPECT_EQ(count, 0);
    // A clone of a highlighted point is a new, plain point.
    point.SetHighlighted(1);
    Matrix3D shift;
    // The translation sits in the fourth row of the matrix, so this moves by 1 along z: (1, 2, 3)
    // becomes (1, 2, 4).
    shift.m[3][2] = 1;
    std::unique_ptr<EntData> clone(point.CloneTransformed(&shift));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Header.highlight, 0);
    EXPECT_NE(clone->GetId(), point.GetId());
    ExpectPt(clone->Pts[0], 1, 2, 4);
    // No position was ever assigned here, and cloning then answers null, so callers of
    // CloneTransformed have to check the result.
    PointClass none;
    EXPECT_EQ(none.CloneTransformed(&shift), nullptr);
}

TEST_F(CurveBaseTest, UndoKindsAndTheOutOfRangeAssertion) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    ASSERT_TRUE(DocUndo()->InitList("edit", 1));
    struct Case {
        int16_t kind;
        int16_t recorded;
    };
    // Kinds 4 and 15 are within the accepted range and still answer 0. The return value alone
    // therefore cannot tell an unrecorded kind from an invalid one; the logged assertion does
    // that.
    const Case cases[] = {{1, 1}, {2, 1}, {5, 1}, {6, 1}, {4, 0}, {15, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(line.UndoAction(c.kind, 1), c.recorded) << c.kind;
    // The capture begins after the loop, so the two records counted below belong to kinds 16 and
    // 0, one beyond each end of the range.
    zdtest::LogCapture log;
    EXPECT_EQ(line.UndoAction(16, 0), 0);
    EXPECT_EQ(line.UndoAction(0, 0), 0);
    ASSERT_EQ(log.records.size(), 2u);
    // The text of the asserted condition is compared, so renaming either constant or rewording the
    // condition in the code breaks this check.
    EXPECT_NE(log.records[0].text.find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"),
              std::string::npos);
    DocUndo()->CloseList();
}

TEST_F(CurveBaseTest, TrimArrowsAndTheAlternateSamplingFlag) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    const Pt3D dir(0, 0, 1);
    line.SetTrimArrow(1, &dir);
    ASSERT_NE(line.TrimArrowDir(), nullptr);
    ExpectPt(*line.TrimArrowDir(), 0, 0, 1);
    // Without a direction and without a view the direction stays.
    line.SetTrimArrow(2, nullptr);
    EXPECT_EQ(line.TrimArrowMode(), 2);
    ExpectPt(*line.TrimArrowDir(), 0, 0, 1);
    // Mode 0 removes the arrow together with its direction: TrimArrowDir answers null afterwards,
    // not the last vector.
    line.SetTrimArrow(0, nullptr);
    EXPECT_EQ(line.TrimArrowMode(), 0);
    EXPECT_EQ(line.TrimArrowDir(), nullptr);
    line.SetFlag8000(true);
    EXPECT_TRUE(line.HasFlag8000());
    // Another bit is set before the flag is cleared, so clearing the whole mask instead of the one
    // bit would fail the last check.
    line.SetFlags(0x10);
    line.SetFlag8000(false);
    EXPECT_FALSE(line.HasFlag8000());
    EXPECT_EQ(line.Header.flagMask & 0x10u, 0x10u);
}

TEST_F(CurveBaseTest, SplitThroughTheKernelEdge) {
    const Pt3D poles[4] = {{0, 0, 0}, {2, 2, 0}, {4, 2, 0}, {6, 0, 0}};
    // Six knots serve four poles of degree 3: each end value is repeated three times, without the
    // extra outer knot that the longer convention (4 + 3 + 1 = 8) carries.
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    ACurveClass curve;
    ASSERT_EQ(GEI_MakeEdgeFromControlPoints(3, 0, 4, 6, knots, poles, nullptr, &curve), 1);
    Pt3D mid;
    // With these poles the curve at 0.5 is x = (0 + 3*2 + 3*4 + 6) / 8 = 3 and y = (3*2 + 3*2) / 8
    // = 1.5.
    curve.Evaluate(1, 0.5, &mid, nullptr);
    // SplitAt hands its result back through the two globals, which the next call overwrites. The
    // curve itself lives on the stack and was not added to the document, so the count of 2 below
    // is the two pieces alone.
    curve.SplitAt(0, 0.5, mid);
    ASSERT_NE(gSplitPiece1, nullptr);
    ASSERT_NE(gSplitPiece2, nullptr);
    EXPECT_EQ(DocEntities()->Count(), 2);
    EXPECT_NEAR(gSplitPiece1->GetLength(0, 1) + gSplitPiece2->GetLength(0, 1),
                curve.GetLength(0, 1), 1e-6);
    // At an end nothing is split and both pieces are null.
    Pt3D start;
    curve.Evaluate(1, 0.0, &start, nullptr);
    // The globals still point at the pieces of the first split when this call begins, so the null
    // checks show that a split that does nothing resets them.
    curve.SplitAt(0, 0.0, start);
    EXPECT_EQ(gSplitPiece1, nullptr);
    EXPECT_EQ(gSplitPiece2, nullptr);
    // Two points make three pieces, outside the document.
    Pt3D a, b;
    // The cut points are (1.5, 1.125, 0) at 0.25 and (4.5, 1.125, 0) at 0.75, in the order of the
    // curve.
    curve.Evaluate(1, 0.25, &a, nullptr);
    curve.Evaluate(1, 0.75, &b, nullptr);
    const Pt3D at[2] = {a, b};
    qenList out;
    curve.SplitAtPoints(at, 2, &out);
    ASSERT_EQ(out.GetCount(), 3);
    Pt3D end0, start2;
    // The pieces are listed along the curve: the first ends at a, the third starts at b, and the
    // one between them is item 1.
    static_cast<CurveClass*>(out.GetItem(0))->Evaluate(1, 1.0, &end0, nullptr);
    static_cast<CurveClass*>(out.GetItem(2))->Evaluate(1, 0.0, &start2, nullptr);
    ExpectPt(end0, a.x, a.y, a.z, 1e-6);
    ExpectPt(start2, b.x, b.y, b.z, 1e-6);
    // These pieces belong to the caller, who deletes them. The list keeps the three old pointers,
    // so from here on it may be counted and emptied but its items must not be followed.
    for (int32_t i = 0; i < out.GetCount(); ++i)
        delete static_cast<EntData*>(out.GetItem(i));
    EXPECT_EQ(DocEntities()->Count(), 2);
    curve.SplitAtPoints(at, 3, &out);
    EXPECT_EQ(out.GetCount(), 3);  // any other count: nothing
    out.RemoveAll(0, 0);
}

TEST_F(CurveBaseTest, DirectionArrowsAndCurvatureComb) {
    TestDraw_Clear();
    ViewClass view;  // a view window 1000 wide: arrows of 100
    gCurrentView = &view;
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line.DrawDirection(1);
    // The view is a local object, so the global pointer is cleared as soon as the drawing is done.
    gCurrentView = nullptr;
    EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::PointSymbol).size(), 1u);
    const std::vector<DrawEvent> arrows = TestDraw_EventsOf(DrawEventKind::VectorArrow);
    ASSERT_EQ(arrows.size(), 2u);  // at both ends, along the line
    for (const DrawEvent& e : arrows) {
        // The length is a tenth of the view window's width of 1000 and has nothing to do with the
        // line, which is only 1 long.
        EXPECT_EQ(e.length, 100.0);
        const Pt3D tip = zdtest::ArrowTip(e);
        EXPECT_NEAR(tip.x - e.points[0].x, 100.0, 1e-9);
        EXPECT_NEAR(tip.y - e.points[0].y, 0.0, 1e-9);
    }
    TestDraw_Clear();
    const Pt3D poles[4] = {{0, 0, 0}, {2, 2, 0}, {4, 2, 0}, {6, 0, 0}};
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    ACurveClass curve;
    ASSERT_EQ(GEI_MakeEdgeFromControlPoints(3, 0, 4, 6, knots, poles, nullptr, &curve), 1);
    TestDraw().combDensity = 12.9;  // truncated to 12 teeth
    curve.DrawCurvatureComb(0);
    // Twelve teeth and one outline make 13 polylines. The outline has one point for each tooth and
    // is drawn last, which is why the last event must hold 12 points.
    EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::Polyline).size(), 13u);  // teeth, then outline
    ASSERT_FALSE(TestDraw_Events().empty());
    EXPECT_EQ(TestDraw_Events().back().points.size(), 12u);
    TestDraw_Clear();
}

TEST_F(CurveBaseTest, PointsAlongACurveFollowTheCount) {
    auto* line = MakeLineEntity(std::vector<Pt3D>{{0, 0, 0}, {10, 0, 0}}.data(), 2);
    ASSERT_NE(line, nullptr);
    auto* controller = new PointClass();
    controller->SetSubType(POINT_ALONG_CURVE);
    controller->Header.shown = 0;
    DocEntities()->Add(controller);
    // One link kind serves two levels: the curve is the controller's parent, and the points the
    // controller makes are its children under the same kind.
    LinkMgr::AddLink(line, controller, LINK_POINT_ALONG, 0, 0);

    struct Step {
        uint8_t count;
        std::vector<double> xs;  // positions of the live children
        size_t children;         // children still linked
    };
    // The steps build on each other, since every count starts from the children the step before
    // left. Spacing is the length divided by count - 1, so 5 points on a length of 10 lie 10 / 4 =
    // 2.5 apart; a single point sits at the start.
    const Step steps[] = {
        {1, {0}, 1},
        {3, {0, 5, 10}, 3},
        {5, {0, 2.5, 5, 7.5, 10}, 5},
        {3, {0, 5, 10}, 5},  // two surplus children marked deleted, still linked
        {0, {}, 0},          // every child deleted and unlinked
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.count));
        // The wanted number of points is held in this header byte, and Changed brings the children
        // into line with it.
        controller->Header.classByte = s.count;
        EXPECT_EQ(controller->Changed(), 1);
        const std::vector<EntData*> children = Children(controller, LINK_POINT_ALONG);
        EXPECT_EQ(children.size(), s.children);
        std::vector<double> live;
        for (EntData* child : children)
            if (!child->Header.deleted)
                live.push_back(child->Pts[0].x);
        // Positions are compared in link order without sorting, so the live children have to stay
        // in order along the curve when the count grows or shrinks.
        ASSERT_EQ(live.size(), s.xs.size());
        for (size_t i = 0; i < live.size(); ++i)
            EXPECT_NEAR(live[i], s.xs[i], 1e-9);
    }
    // Without its curve the controller answers 0 and keeps what it has.
    LinkMgr::Unlink(line, controller);
    controller->Header.classByte = 2;
    EXPECT_EQ(controller->Changed(), 0);
}

TEST_F(CurveBaseTest, PointsWhereACurveCutsAPlane) {
    // Each segment climbs or falls from one side of y = 0 to the other and crosses it halfway: x =
    // 1, 3 and 5.
    const Pt3D zig[4] = {{0, -1, 0}, {2, 1, 0}, {4, -1, 0}, {6, 1, 0}};
    auto* curve = MakeLineEntity(zig, 4);
    auto* plane = new PointClass();  // a stand-in plane: subtype 10, point and normal
    plane->SetSubType(10);
    // The second entry is a direction and not a position: the plane passes through the origin with
    // normal y.
    const Pt3D frame[2] = {{0, 0, 0}, {0, 1, 0}};
    plane->AssignPts(frame, 2);
    DocEntities()->Add(plane);
    auto* controller = new PointClass();
    controller->SetSubType(POINT_CURVE_PLANE);
    DocEntities()->Add(controller);
    LinkMgr::AddLink(curve, controller, LINK_POINT_INTERSECT, 0, 0);
    LinkMgr::AddLink(plane, controller, LINK_POINT_INTERSECT, 0, 0);
    EXPECT_EQ(controller->Changed(), 1);
    const std::vector<EntData*> children = Children(controller, LINK_POINT_INTERSECT);
    ASSERT_EQ(children.size(), 3u);
    std::vector<double> xs;
    for (EntData* c : children)
        xs.push_back(c->Pts[0].x);
    // Sorted first, so the test does not depend on the order in which the cuts are found.
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 1, 1e-7);
    EXPECT_NEAR(xs[1], 3, 1e-7);
    EXPECT_NEAR(xs[2], 5, 1e-7);
}

// A view 100 pixels square showing model x and y from 0 to 100 one to one (pixel y downwards).
class ViewedPointTest : public CurveBaseTest {
protected:
    void SetUp() override {
        CurveBaseTest::SetUp();
        // A hundred pixels for a hundred units makes one pixel per unit, so the x values in the
        // tests below are also pixel distances from the left edge.
        view_.SetPixelRect(0, 0, 100, 100);
        view_.SetViewWindow(0, 0, -1000, 100, 100, 1000);
        gCurrentView = &view_;
        TestDraw_Clear();
    }
    void TearDown() override {
        // The global must let go of view_ before the fixture, which owns it, is destroyed.
        gCurrentView = nullptr;
        TestDraw_Clear();
        CurveBaseTest::TearDown();
    }
    ViewClass view_;
};

TEST_F(ViewedPointTest, MarkersOnlyWhollyInsideTheView) {
    struct Case {
        double x;
        int16_t style;
        bool drawn;
    };
    // The limits are exclusive: at 2.0 a marker reaching 2 pixels touches the edge and is dropped,
    // at 2.5 it is drawn. The last case tests the right edge in the same way, 100 - 98 = 2.
    const Case cases[] = {
        {2.0, 10, false},  // exactly h = 2 pixels from the left edge
        {2.5, 10, true},
        {3.0, 12, false},  // circles are 3 pixels each way
        {3.5, 12, true},
        {98.0, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        TestDraw_Clear();
        PointClass point;
        const Pt3D p(c.x, 50, 0);
        point.AssignPts(&p, 1);
        // A point keeps its marker style in the arrow start field of its line style.
        point.Header.lineStyle.SetArrowStart(static_cast<uint8_t>(c.style));
        point.DrawGeometry(1);
        bool symbol = false;
        for (const DrawEvent& e : TestDraw_Events())
            symbol |= e.kind == DrawEventKind::PointSymbol;
        EXPECT_EQ(symbol, c.drawn);
    }
}

TEST_F(ViewedPointTest, LayerButtonsTakeClicksWithinTheirRectangle) {
    const int32_t second = DocLayers()->AddLayer("Second", 0);
    ASSERT_GT(second, 0);
    // Read after the second layer is added, so the comparisons hold whether or not adding a layer
    // changes the current one.
    const uint16_t first = DocLayers()->GetCurrentLayer();
    auto* next = new PointClass();
    next->SetSubType(POINT_NEXT_LAYER);
    const Pt3D centre(50, 50, 0);  // pixel (50, 50)
    next->AssignPts(&centre, 1);
    next->Header.layer = static_cast<int16_t>(first);
    DocEntities()->Add(next);
    EXPECT_EQ(ClickLayerButton(80, 50), 0);  // 30 pixels right: outside
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), first);
    EXPECT_EQ(ClickLayerButton(50, 60), 0);  // 10 pixels down: outside
    // 29 pixels right and 9 down is a hit, while 30 right or 10 down misses, so the rectangle's
    // edge is pinned to within a pixel both ways.
    EXPECT_EQ(ClickLayerButton(79, 59), 1);
    EXPECT_NE(DocLayers()->GetCurrentLayer(), first);
    // A deleted button takes no click.
    next->SetDeleted(2);
    EXPECT_EQ(ClickLayerButton(50, 50), 0);
}

} // namespace
