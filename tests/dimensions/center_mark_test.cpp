// Tests of the centre mark: the cross and extension lines from the parent circle, the mark size
// with the drawing scale, a parent without a centre, explode and the transforms of a linked
// and an unlinked mark.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/recording_draw.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/draw_target.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "math/matrix3d.h"

namespace {

using zdtest::EntityTest;

constexpr uint8_t kLinkDimension = 11;

void ExpectAt(const Pt3D& got, const Pt3D& want, const char* what, double tol = 1e-6) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

class CenterMarkTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // The active view is a member of this fixture while the document is reached through a global,
    // so the document's pointer to it is cleared before the fixture goes away.
    void TearDown() override {
        if (gDocument)
            gDocument->activeDrawingView = nullptr;
        for (auto& [parent, child] : links_)
            LinkMgr::Unlink(parent, child);
        EntityTest::TearDown();
    }
    void Attach(EntData* parent, DimenClass* d) {
        LinkMgr::AddLink(parent, d, kLinkDimension, 0, 1);
        links_.push_back({parent, d});
    }
    // The six segments of the mark as drawn.
    static std::vector<std::pair<Pt3D, Pt3D>> Drawn(DimenClass& mark) {
        auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
        // Clears earlier drawing, so the result holds the segments of this mark alone, in drawing
        // order. Polylines with other than two points are left out.
        out.Reset();
        CenterMark::Draw(mark, 1);
        std::vector<std::pair<Pt3D, Pt3D>> segments;
        for (const auto& e : zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline))
            if (e.points.size() == 2)
                segments.emplace_back(e.points[0], e.points[1]);
        return segments;
    }
    // The links made by Attach. A test that unlinks a pair by hand empties this list, so that
    // TearDown does not unlink it again.
    std::vector<std::pair<EntData*, EntData*>> links_;
    AuxViewClass view_;
};

TEST_F(CenterMarkTest, TheCrossAndTheExtensionLinesFollowTheCircle) {
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    circle.Changed();
    CenterMark mark;
    EXPECT_DOUBLE_EQ(mark.GetMarkSize(true), 1.0) << "a new mark's size";
    // Replaces the default of 1.0, so that the outer ends below come out at 2 + 0.25.
    mark.SetMarkSize(0.25, true);
    Attach(&circle, &mark);
    ASSERT_EQ(mark.Changed(), 1);
    ASSERT_EQ(mark.NumDefPts, 1);
    // The rebuild has taken the circle's radius as the first offset; the test never sets it.
    EXPECT_DOUBLE_EQ(mark.GetFirstOffset(true), 2.0);
    // In drawing order, with start and end compared as given. The cross reaches 0.1 from the
    // centre and the extension lines begin at 0.3, which leaves a gap of 0.2. They end at radius
    // plus mark size, 2 + 0.25 = 2.25.
    const std::vector<std::pair<Pt3D, Pt3D>> want = {
        {{0.1, 0, 0}, {-0.1, 0, 0}},  {{0, -0.1, 0}, {0, 0.1, 0}},
        {{0.3, 0, 0}, {2.25, 0, 0}},  {{-0.3, 0, 0}, {-2.25, 0, 0}},
        {{0, 0.3, 0}, {0, 2.25, 0}},  {{0, -0.3, 0}, {0, -2.25, 0}},
    };
    const auto drawn = Drawn(mark);
    // Fatal, because the loop below indexes the drawn segments by the expected count.
    ASSERT_EQ(drawn.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectAt(drawn[i].first, want[i].first, "from");
        ExpectAt(drawn[i].second, want[i].second, "to");
    }
    // The circle moves: the mark follows at its next rebuild; explode gives the same lines.
    circle.MoveCenterTo(Pt3D(1, 1, 0));
    ASSERT_EQ(mark.Changed(), 1);
    // The centre comes from the linked parent at each rebuild, so moving the circle is enough and
    // the mark's own point need not be set.
    ExpectAt(mark.Pts[0], Pt3D(1, 1, 0), "centre");
    std::vector<std::unique_ptr<EntData>> list;
    EXPECT_EQ(mark.Explode(&list), 6);
    // Entries 0 and 1 are the two lines of the cross, so entry 2 is the first extension line. With
    // the centre now at x 1 it runs from 1 + 0.3 to 1 + 2.25.
    auto* first = dynamic_cast<LineClass*>(list[2].get());
    ASSERT_NE(first, nullptr);
    ExpectAt(first->Pts[0], Pt3D(1.3, 1, 0), "first extension line");
    ExpectAt(first->Pts[1], Pt3D(3.25, 1, 0), "its outer end");
}

TEST_F(CenterMarkTest, TheMarkSizeIsStoredWithoutTheDrawingScale) {
    CenterMark mark;
    view_.SetScale(0.5);
    gDocument->activeDrawingView = &view_;
    // The mark needs a view id other than 0 here, so 77 stands in when the view has none.
    mark.Header.drawingViewId = view_.GetId() ? view_.GetId() : 77;
    // Checked first and fatally, since the sizes below depend on this scale.
    ASSERT_DOUBLE_EQ(mark.DrawingScale(), 0.5);
    // With false the size is given as it appears in the scaled view, and it is stored divided by
    // the scale: 0.25 / 0.5 = 0.5. Reading with true returns the stored 0.5, reading with false
    // multiplies again to 0.25.
    mark.SetMarkSize(0.25, false);
    EXPECT_DOUBLE_EQ(mark.GetSettings().NextOffset, 0.5);
    EXPECT_DOUBLE_EQ(mark.GetMarkSize(true), 0.5);
    EXPECT_DOUBLE_EQ(mark.GetMarkSize(false), 0.25);
    // The sign is dropped and, with true, no scale is applied, so 0.3 is stored.
    mark.SetMarkSize(-0.3, true);
    EXPECT_DOUBLE_EQ(mark.GetSettings().NextOffset, 0.3);
}

TEST_F(CenterMarkTest, AParentWithoutACentreLeavesTheMarkWhereItWas) {
    CircleClass circle(Pt3D(3, 4, 0), 1.0);
    circle.Changed();
    CenterMark mark;
    Attach(&circle, &mark);
    // This first rebuild gives the mark the centre (3, 4, 0) and the radius 1 that must outlast
    // the change of parent.
    ASSERT_EQ(mark.Changed(), 1);
    LinkMgr::Unlink(&circle, &mark);
    links_.clear();
    // A drawing-view line whose model edge gives no circle.
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    line.SetSubType(2);
    line.Changed();
    Attach(&line, &mark);
    // The rebuild still reports success with a parent that gives no circle; centre, radius and
    // axis simply stay as they were.
    EXPECT_EQ(mark.Changed(), 1);
    ExpectAt(mark.Pts[0], Pt3D(3, 4, 0), "centre");
    EXPECT_DOUBLE_EQ(mark.GetFirstOffset(true), 1.0);
    ExpectAt(mark.GetSettings().PlaneX, Pt3D(1, 0, 0), "axis");
}

TEST_F(CenterMarkTest, ALinkedMarkIgnoresARotationAnUnlinkedOneTurns) {
    CircleClass circle(Pt3D(2, 0, 0), 1.0);
    circle.Changed();
    CenterMark mark;
    Attach(&circle, &mark);
    ASSERT_EQ(mark.Changed(), 1);
    const Matrix3D turn(3, 90.0);  // a quarter turn about Z
    // Returns 1 although nothing turns: a linked mark takes its place from its parent, and the
    // circle itself has not been rotated.
    ASSERT_EQ(mark.Transform(XFORM_ALL_POINTS, &turn), 1);
    ExpectAt(mark.Pts[0], Pt3D(2, 0, 0), "linked centre");
    LinkMgr::Unlink(&circle, &mark);
    links_.clear();
    ASSERT_EQ(mark.Transform(XFORM_ALL_POINTS, &turn), 1);
    // Either sense of rotation is accepted, but the centre and both axes must then agree on it.
    // For a positive turn (2, 0, 0) goes to (0, 2, 0), X to (0, 1, 0) and Y to (-1, 0, 0).
    const double turnSign = mark.Pts[0].y > 0 ? 1.0 : -1.0;
    ExpectAt(mark.Pts[0], Pt3D(0, 2 * turnSign, 0), "centre turned");
    ExpectAt(mark.GetSettings().PlaneX, Pt3D(0, turnSign, 0), "X turned");
    ExpectAt(mark.GetSettings().PlaneY, Pt3D(-turnSign, 0, 0), "Y turned");
    // Radius 1 and size 1 beyond the centre along the new X.
    ExpectAt(Pt3D(&mark.DPts[9]), Pt3D(0, 4 * turnSign, 0), "outer end along the new X");
}

}  // namespace
