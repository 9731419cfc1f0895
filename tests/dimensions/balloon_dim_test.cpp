// Tests of the balloon dimensions: where the square stands by the leader's direction and the
// shoulder, the circle polygon and the dividing line of split balloons, texts kept without the
// second one, the plain balloon, explode and the drag of the location.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/recording_draw.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "document/draw_target.h"
#include "document/entity_test_support.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

using zdtest::EntityTest;

// Each axis is checked by itself with a non-fatal EXPECT, so one wrong point reports all of its
// bad coordinates and the test goes on.
void ExpectAt(const Pt3D& got, const Pt3D& want, const char* what, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

class BalloonDimTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // Returns the balloon without calling Changed() itself, so a test that draws, explodes or
    // reads the text layout has to rebuild it first. The kind is set before the texts and the
    // size.
    static std::unique_ptr<BalloonDim> Make(uint8_t kind, const Pt3D& p0, const Pt3D& p1,
                                            double shoulder) {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1);
        auto d = std::make_unique<BalloonDim>(&record);
        d->Header.subtype = kind;
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SettingsRecord().ArrowLeader = shoulder;
        // Point 0 is the arrow tip and point 1 the location where the leader ends. The expected
        // positions in the tests are worked out from point 1.
        const Pt3D pts[2] = {p0, p1};
        d->AssignPts(pts, 2);
        d->SetTextPart(0, "7");
        // Only the split kinds get a second text; part 1 is what the test of kind 91 later
        // removes.
        if (kind == 90 || kind == 91)
            d->SetTextPart(1, "B");
        // The full side of the square or diameter of the circle. Half of it, 0.25, is the distance
        // that recurs in the expected centres and radii.
        d->SetSize(0.5);
        return d;
    }
    // Gives the recorded polylines in drawing order, which lets tests pick the leader, shoulder
    // and outline by index. The target has to be reset just before the draw, or earlier polylines
    // would shift those indices.
    static std::vector<std::vector<Pt3D>> Polylines() {
        std::vector<std::vector<Pt3D>> out;
        for (const auto& e : zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline))
            out.push_back(e.points);
        return out;
    }
};

// The expected centre is P1 plus the shoulder plus half the size along the side taken. To the
// right with shoulder 0.2 that is 2 + 0.2 + 0.25 = 2.45, to the left 2 - 0.2 - 0.25 = 1.55.
// Without a shoulder the square goes beside P1 only for an exactly horizontal leader; a rise of
// 0.001 already puts it above, at y 1 + 0.25 = 1.25.
TEST_F(BalloonDimTest, TheSquareStandsByTheLeadersDirectionAndTheShoulder) {
    const Pt3D p1(2, 1, 0);
    const struct {
        const char* what;
        uint8_t kind;
        Pt3D p0;
        double shoulder;
        Pt3D centre;  // of the square
    } cases[] = {
        {"same point, no shoulder: centred on P1", 84, p1, 0.0, {2, 1, 0}},
        {"same point, no shoulder, square: above", 85, p1, 0.0, {2, 1.25, 0}},
        {"same point, shoulder: to the right", 85, p1, 0.2, {2.45, 1, 0}},
        {"exactly right, no shoulder: beside", 85, {1, 1, 0}, 0.0, {2.25, 1, 0}},
        {"slightly above horizontal: above", 85, {1, 0.999, 0}, 0.0, {2, 1.25, 0}},
        {"below: below", 85, {1, 2, 0}, 0.0, {2, 0.75, 0}},
        {"left, no shoulder", 85, {3, 1, 0}, 0.0, {1.75, 1, 0}},
        {"left, shoulder", 85, {3, 0.5, 0}, 0.2, {1.55, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = Make(c.kind, c.p0, p1, c.shoulder);
        Pt3D anchor, c1, c2;
        // The corners are asked for before the explicit rebuild below, and the output that is not
        // needed is passed as null.
        BalloonDim::ComputeBox(*d, &anchor, nullptr, &c1, &c2);
        ExpectAt(PositionLerp(0.5, c1, c2), c.centre, "centre");
        // The differences are signed, so swapped corners fail here even though their midpoint
        // would still be right.
        EXPECT_NEAR(c1.y - c2.y, 0.5, 1e-9);  // top-left above bottom-right by the size
        EXPECT_NEAR(c2.x - c1.x, 0.5, 1e-9);
        // The text is centred in the square.
        ASSERT_EQ(d->Changed(), 1);
        Pt3D box[5];
        ASSERT_TRUE(d->GetPart(0)->ComputeLayout(box) != 0);
        // Corners 0 and 2 of the text box lie opposite each other, so their midpoint is the middle
        // of the text.
        ExpectAt(PositionLerp(0.5, box[0], box[2]), c.centre, "text centre", 1e-6);
    }
}

TEST_F(BalloonDimTest, CirclesAreRoundPolygonsAndSplitBalloonsDivideOnlyWithoutAShoulder) {
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    for (double shoulder : {0.0, 0.2}) {
        SCOPED_TRACE(shoulder);
        auto d = Make(90, Pt3D(0, 0, 0), Pt3D(2, 1, 0), shoulder);
        ASSERT_EQ(d->Changed(), 1);
        // Reset comes after the rebuild and right before the draw, so that the counts below cover
        // this one draw.
        out.Reset();
        BalloonDim::Draw(*d, 1);
        const auto lines = Polylines();
        // Leader, shoulder, the circle, and the divider only without a shoulder.
        ASSERT_EQ(lines.size(), shoulder > 0 ? 3u : 4u);
        // The circle is at index 2 in both passes, because the shoulder is recorded as a polyline
        // even when its length is 0.
        ASSERT_EQ(lines[2].size(), 33u);
        Pt3D anchor, c1, c2;
        BalloonDim::ComputeBox(*d, &anchor, nullptr, &c1, &c2);
        const Pt3D m = PositionLerp(0.5, c1, c2);
        for (const Pt3D& p : lines[2])
            EXPECT_NEAR((p - m).Length(), 0.25, 1e-6);
        std::vector<std::unique_ptr<EntData>> list;
        // The list owns the new entities, and they are freed at the end of each pass.
        d->Explode(&list);
        int lineCount = 0, circles = 0;
        for (auto& e : list) {
            lineCount += dynamic_cast<LineClass*>(e.get()) ? 1 : 0;
            circles += dynamic_cast<CircleClass*>(e.get()) ? 1 : 0;
        }
        EXPECT_EQ(circles, 1);
        // Leader and shoulder make two lines, and the divider is the third when the shoulder is 0.
        // A shoulder without length still counts as a line.
        EXPECT_EQ(lineCount, shoulder > 0 ? 2 : 3);
    }
    // Without its second text a split balloon keeps its texts where they were.
    auto d = Make(91, Pt3D(0, 0, 0), Pt3D(2, 1, 0), 0.0);
    d->RemovePart(1);
    // Make has not called Changed(), so this is the text's place before the rebuild. The rebuild
    // must report success and still leave it there.
    const Pt3D before = d->GetPart(0)->RefPts(0);
    ASSERT_EQ(d->Changed(), 1);
    ExpectAt(d->GetPart(0)->RefPts(0), before, "first text kept");
}

TEST_F(BalloonDimTest, ExplodeAndDrawByOutline) {
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    // 85: the leader with its start arrow, the shoulder and four separate sides.
    auto square = Make(85, Pt3D(0, 0, 0), Pt3D(2, 1, 0), 0.2);
    ASSERT_EQ(square->Changed(), 1);
    std::vector<std::unique_ptr<EntData>> list;
    BalloonDim::Explode(*square, &list);
    ASSERT_EQ(list.size(), 6u);
    // The arrow is a flag in the leader's line style and adds no entity of its own: leader,
    // shoulder and four sides make the six.
    EXPECT_EQ(list[0]->Header.lineStyle.GetArrowStartFlag(), 1);
    for (auto& e : list)
        EXPECT_NE(dynamic_cast<LineClass*>(e.get()), nullptr);
    // 84: a circle entity of half the size.
    auto circle = Make(84, Pt3D(0, 0, 0), Pt3D(2, 1, 0), 0.2);
    ASSERT_EQ(circle->Changed(), 1);
    list.clear();
    BalloonDim::Explode(*circle, &list);
    ASSERT_EQ(list.size(), 3u);
    // Leader and shoulder come first, so the circle is entry 2. The pointer is borrowed from the
    // list and ends with the next clear().
    auto* c = dynamic_cast<CircleClass*>(list[2].get());
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->GetRadius(), 0.25, 1e-6);
    // 103: only the leader, arrowhead and shoulder.
    auto plain = Make(kDimBalloonPlain, Pt3D(0, 0, 0), Pt3D(2, 1, 0), 0.2);
    ASSERT_EQ(plain->Changed(), 1);
    out.Reset();
    BalloonDim::Draw(*plain, 1);
    // The arrowhead is not recorded as a polyline, which leaves the leader and the shoulder.
    EXPECT_EQ(Polylines().size(), 2u);
    list.clear();
    BalloonDim::Explode(*plain, &list);
    EXPECT_EQ(list.size(), 2u);
    // The outlines of the other kinds: triangle, octagon, slot.
    const struct {
        uint8_t kind;
        // One entry per polyline, giving its number of points and not of sides: the octagon is a
        // single polyline of 9 points.
        std::vector<size_t> sizes;  // after leader and shoulder
    } rows[] = {{86, {4, 2}}, {87, {4, 2}}, {88, {9}}, {89, {2, 2, 20, 20}}};
    for (const auto& r : rows) {
        // Cast to int because a uint8_t would be streamed as a character.
        SCOPED_TRACE(int(r.kind));
        auto d = Make(r.kind, Pt3D(0, 0, 0), Pt3D(2, 1, 0), 0.2);
        ASSERT_EQ(d->Changed(), 1);
        out.Reset();
        BalloonDim::Draw(*d, 1);
        const auto lines = Polylines();
        // Fatal on purpose, since the loop below indexes up to this count. Kind 89 gives 2 + 4 = 6
        // polylines.
        ASSERT_EQ(lines.size(), 2 + r.sizes.size());
        for (size_t i = 0; i < r.sizes.size(); ++i)
            EXPECT_EQ(lines[2 + i].size(), r.sizes[i]);
    }
}

TEST_F(BalloonDimTest, ADragWithoutSelectedPointsMovesOnlyTheLocation) {
    auto d = Make(84, Pt3D(0, 0, 0), Pt3D(2, 1, 0), 0.2);
    ASSERT_EQ(d->Changed(), 1);
    Matrix3D move;
    move.Translate(1, 1, 0);
    d->Transform(XFORM_REFS_ONLY, &move);
    ExpectAt(d->Pts[0], Pt3D(0, 0, 0), "arrow tip stays");
    ExpectAt(d->Pts[1], Pt3D(3, 2, 0), "location moved");
    // No Changed() is called in between, so Transform itself has to bring the display points up to
    // date.
    ExpectAt(Pt3D(&d->DPts[1]), Pt3D(3, 2, 0), "display follows", 1e-6);
    d->Transform(XFORM_ALL_POINTS, &move);
    // The second move adds to the first: the tip moves for the first time here, from the origin to
    // (1, 1, 0).
    ExpectAt(d->Pts[0], Pt3D(1, 1, 0), "all moved");
}

}  // namespace
