// Tests of the angular dimension: the ordering of its lines by the side point and its flags,
// the angle, the main and extension arcs, the extension lines, the standard it falls back to,
// the text placements and the arc left out under the text, parallel lines, a damaged arc count,
// and explode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/recording_draw.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "document/draw_target.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "math/point_geometry.h"

namespace {

using zdtest::EntityTest;

// Link kind that ties each measured line, as parent, to its dimension.
constexpr uint8_t kLinkDimension = 11;

// The default tolerance suits points read back from the display list; the checks on extension line
// ends pass a much tighter one.
void ExpectAt(const Pt3D& got, const Pt3D& want, const char* what, double tol = 1e-4) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Builds dimensions on lines that are locals of the test. The lines are declared before the
// dimension, so it is destroyed first and its links never outlive their parents during the test.
class AngularDimenTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // A dimension of standard 1 between the lines, both linked to it, with the side point and
    // the arc point given; x and y are the plane's axes.
    std::unique_ptr<AngularDimen> Make(LineClass* a, LineClass* b, const Pt3D& side,
                                       const Pt3D& arc, const Pt3D& x = Pt3D(1, 0, 0),
                                       const Pt3D& y = Pt3D(0, 1, 0)) {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1);
        auto d = std::make_unique<AngularDimen>(&record);
        d->SetPlane(x, y);
        // Order of the definition points: 0 and 1 are line A, 2 and 3 line B, 4 the arc point, 5
        // the side point. The tests below index Pts by this order.
        const Pt3D six[6] = {a->Pts[0], a->Pts[1], b->Pts[0], b->Pts[1], arc, side};
        d->AssignPts(six, 6);
        LinkMgr::AddLink(a, d.get(), kLinkDimension, 0, 1);
        LinkMgr::AddLink(b, d.get(), kLinkDimension, 0, 1);
        return d;
    }
};

TEST_F(AngularDimenTest, TheSidePointChoosesTheAngleAndTheFlagsRecordTheOrdering) {
    struct Case {
        const char* name;
        Pt3D bEnd;
        Pt3D side;
        int16_t flags;
        double angle;
        int32_t arcPoints;
    };
    // The side point picks the sector. At (-5, 5) it lies between the reverse of A and B, so A is
    // flagged as reversed and the sweep turns clockwise, still 90 degrees. At (1, 3), about 72
    // degrees, it lies inside the 135 degree sector, whose arc takes 60 points in place of 30.
    const Case cases[] = {
        {"inside", {0, 10, 0}, {5, 5, 0}, 0, 90, 30},
        {"left of A", {0, 10, 0}, {-5, 5, 0}, kDimFlagAngleReversedA | kDimFlagAngleClockwise, 90,
         30},
        {"obtuse", {-10, 10, 0}, {1, 3, 0}, 0, 135, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        LineClass b(Pt3D(0, 0, 0), c.bEnd);
        // The arc point inside the angle, at radius 5.
        auto d = Make(&a, &b, c.side, Pt3DScaleToLength(c.side, 5.0));
        ASSERT_EQ(d->Changed(), 1);
        // The mask keeps only the bits that record the ordering, so other flags of the dimension
        // cannot disturb the comparison.
        EXPECT_EQ(d->GetDimFlags() & 0x7800, c.flags);
        EXPECT_NEAR(d->MeasureValue(), c.angle, 1e-9);
        EXPECT_EQ(d->NumDPts, c.arcPoints);
        // DimLinePts[0] holds data about the arc and not a position: x is the number of points in
        // the main arc. With no extension arc it equals the whole display count.
        EXPECT_EQ(d->DimLinePts[0].x, c.arcPoints);
        // The arc runs from line A to line B about the measuring normal at the arc point's
        // radius, and the side point lies inside it.
        const Pt3D first(&d->DPts[0]);
        const Pt3D last(&d->DPts[d->NumDPts - 1]);
        EXPECT_NEAR(Pt3DDistance(first, Pt3D(0, 0, 0)), 5.0, 1e-5);
        // The normal is taken from the dimension because a clockwise ordering turns it over;
        // measured about a fixed Z axis, the second case would not come out as 90.
        const Pt3D n = AngularDimen::GetNormal(*d);
        const Pt3D o(0, 0, 0);
        const double toSide = AngleAroundAxis(&first, &o, &c.side, &n);
        EXPECT_LT(toSide, c.angle);
        EXPECT_NEAR(AngleAroundAxis(&first, &o, &last, &n), c.angle, 1e-3);
    }
    // The ordering is made again at each rebuild: the flags do not pile up.
    LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass b(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    // The second rebuild starts with the flags already set by the first, so toggling them or
    // adding to them would show up here.
    auto d = Make(&a, &b, Pt3D(-5, 5, 0), Pt3D(4, 3, 0));
    ASSERT_EQ(d->Changed(), 1);
    ASSERT_EQ(d->Changed(), 1);
    EXPECT_EQ(d->GetDimFlags() & 0x7800, kDimFlagAngleReversedA | kDimFlagAngleClockwise);
}

TEST_F(AngularDimenTest, AnArcPointOutsideTheAngleAddsAnExtensionArc) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass b(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    struct Case {
        Pt3D arc;
        double extension;
        int32_t points;
    };
    // Beyond B less than 180 degrees from A; beyond A the other way; inside.
    const Case cases[] = {{{-3, 4, 0}, 1, 60}, {{3, -4, 0}, 2, 60}, {{3, 4, 0}, 0, 30}};
    // Every arc point is at radius 5 (3, 4, 5), so the main arc runs from (5, 0) to (0, 5). For
    // (-3, 4) the extension goes on from the B end; for (3, -4) it leaves from the A end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        auto d = Make(&a, &b, Pt3D(5, 5, 0), c.arc);
        ASSERT_EQ(d->Changed(), 1);
        // The y of the same record tells where the extension arc starts: 0 for none, 1 from line
        // B, 2 from line A.
        EXPECT_EQ(d->DimLinePts[0].y, c.extension);
        // An extension adds 30 points after the 30 of the main arc, so index 30 is its first
        // point. This must stop the test on failure, since that index is read next.
        ASSERT_EQ(d->NumDPts, c.points);
        if (c.extension != 0)
            ExpectAt(Pt3D(&d->DPts[d->NumDPts - 1]), c.arc, "the extension arc ends at point 4");
        if (c.extension == 1)
            ExpectAt(Pt3D(&d->DPts[30]), Pt3D(0, 5, 0), "from line B");
        if (c.extension == 2)
            ExpectAt(Pt3D(&d->DPts[30]), Pt3D(5, 0, 0), "from line A");
    }
}

TEST_F(AngularDimenTest, TheExtensionLinesReachPastTheArc) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass b(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    auto d = Make(&a, &b, Pt3D(5, 5, 0), Pt3D(8, 8, 0));
    d->SetExtensionGap(0.0625, true);
    d->SetExtensionOver(0.125, true);
    ASSERT_EQ(d->Changed(), 1);
    // The arc point (8, 8) gives a radius of about 11.31, beyond the lines' ends at 10. Each
    // extension line starts a gap past its line, at 10.0625, and ends the overshoot past the arc,
    // at about 11.44.
    const double r = std::sqrt(128.0);
    ExpectAt(d->WitnessPts[0], Pt3D(10.0625, 0, 0), "start along A", 1e-9);
    ExpectAt(d->WitnessPts[1], Pt3D(r + 0.125, 0, 0), "end along A", 1e-9);
    ExpectAt(d->WitnessPts[2], Pt3D(0, 10.0625, 0), "start along B", 1e-9);
    ExpectAt(d->WitnessPts[3], Pt3D(0, r + 0.125, 0), "end along B", 1e-9);
}

TEST_F(AngularDimenTest, FourPointsGetTheBisectorAndDualStandardsFallBackToOne) {
    DimStdDef record;
    // Starts from standard 7 to show that the rebuild itself changes the dimension to standard 1.
    DimStdDef::InitForStandard(&record, 7);
    AngularDimen d(&record);
    d.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    d.SetFirstOffset(0.5, true);
    d.SetExtensionGap(0.25, true);
    // No lines are linked and no arc or side point is given, so the rebuild has to work from these
    // points and add the last two itself.
    const Pt3D four[4] = {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 8, 0}};
    d.AssignPts(four, 4);
    ASSERT_EQ(d.Changed(), 1);
    EXPECT_EQ(d.GetSettings().Standard, 1);
    ASSERT_EQ(d.NumDefPts, 6);
    // The longer line's 10, the gap 0.25 and the first offset 0.5 make a radius of 10.75; on the
    // 45 degree bisector that is about 7.60 in both X and Y.
    const double r = 10.75 / std::sqrt(2.0);
    ExpectAt(d.Pts[4], Pt3D(r, r, 0), "arc point on the bisector", 1e-9);
    ExpectAt(d.Pts[5], d.Pts[4], "side point", 1e-12);
    EXPECT_EQ(d.GetPart(kDimPartAdded), nullptr) << "no alternate value";
    // Moves the side point from the arc point onto the display arc, to the point at index 6.
    AngularDimen::SetSidePointFromArc(d);
    ExpectAt(d.Pts[5], Pt3D(&d.DPts[6]), "side point on the arc");
}

TEST_F(AngularDimenTest, ParallelLinesMeasureNothingAndKeepTheLastArc) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass b(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    auto d = Make(&a, &b, Pt3D(5, 5, 0), Pt3D(3, 4, 0));
    ASSERT_EQ(d->Changed(), 1);
    // Copied before the lines change, to be compared with what the next rebuild leaves.
    const Pt3D arcStart(&d->DPts[0]);
    const int32_t n = d->NumDPts;
    // Line B made parallel to A, in the parent and in the dimension's own points.
    for (Pt3D* p : {&b.Pts[0], &d->Pts[2]})
        *p = Pt3D(0, 2, 0);
    // The parent and the dimension's own copy are changed alike, so neither can bring back the old
    // crossing line.
    for (Pt3D* p : {&b.Pts[1], &d->Pts[3]})
        *p = Pt3D(10, 2, 0);
    b.Changed();
    // Parallel lines do not make the rebuild fail: it still returns 1, while the value is 0 and
    // the display points are left as they were. OrderLines is what reports the case, by returning
    // false.
    EXPECT_EQ(d->Changed(), 1);
    EXPECT_EQ(d->MeasureValue(), 0.0);
    Pt3D q[6] = {};
    EXPECT_FALSE(AngularDimen::OrderLines(*d, &a, &b, d->Pts[5], q, true));
    ASSERT_EQ(d->NumDPts, n);
    ExpectAt(Pt3D(&d->DPts[0]), arcStart, "the last arc stays");
    ExpectAt(d->Pts[3], Pt3D(10, 2, 0), "the points stay");
}

TEST_F(AngularDimenTest, TheArcUnderTheTextIsLeftOutInAnyPlane) {
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    // The same dimension in the XY plane and in a front plane (X, Z).
    struct Case {
        const char* name;
        Pt3D x, y;
    };
    const Case cases[] = {{"XY", {1, 0, 0}, {0, 1, 0}}, {"XZ", {1, 0, 0}, {0, 0, 1}}};
    std::vector<size_t> drawn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All points are built from the plane's own axes, so both cases are the same figure and
        // differ only in how it lies in space.
        LineClass a(Pt3D(0, 0, 0), c.x * 10.0);
        LineClass b(Pt3D(0, 0, 0), c.y * 10.0);
        auto d = Make(&a, &b, (c.x + c.y) * 5.0, (c.x * 3.0 + c.y * 4.0), c.x, c.y);
        d->SetTextPlacement(kDimTextBreakIn);
        d->SetFontHeight(0.5, true);
        ASSERT_EQ(d->Changed(), 1);
        EXPECT_NEAR(d->GetPart(kDimPartMain)->GetAngle(), 0.0, 1e-12) << "horizontal";
        out.Reset();
        // With both extension lines off, the polylines recorded come from the arc alone and can be
        // counted.
        d->SetWitnessStart(0);
        d->SetWitnessEnd(0);
        AngularDimen::Draw(*d, 1);
        const auto lines = zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline);
        // An arc of 30 points has 29 segments, so fewer than 29 means a gap was left for the text.
        // The lower bound makes sure that the arc was not dropped altogether.
        EXPECT_LT(lines.size(), 29u) << "segments under the text are left out";
        EXPECT_GT(lines.size(), 10u);
        drawn.push_back(lines.size());
        EXPECT_EQ(zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Arrowhead).size(), 2u);
    }
    // Equal counts show that the gap is found in the dimension's plane; a test on world X and Y
    // would give another result for the front plane.
    EXPECT_EQ(drawn[0], drawn[1]);
}

TEST_F(AngularDimenTest, OverTurnsTheTextsWithTheArcAndUnderPutsThemInside) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass b(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    // Point 4 at 45 degrees: the tangent there points to 135 degrees.
    const double h = 5 / std::sqrt(2.0);
    {
        auto d = Make(&a, &b, Pt3D(5, 5, 0), Pt3D(h, h, 0));
        d->SetTextPlacement(kDimTextOver);
        ASSERT_EQ(d->Changed(), 1);
        EXPECT_NEAR(d->GetPart(kDimPartMain)->GetAngle(), 135.0, 1e-9);
    }
    auto d = Make(&a, &b, Pt3D(5, 5, 0), Pt3D(h, h, 0));
    d->SetTextPlacement(kDimTextUnder);
    d->SetTextOffset(0.1, true);
    ASSERT_EQ(d->Changed(), 1);
    Pt3D e[5];
    ASSERT_TRUE(d->GetTextBoxExtents(0, e));
    // Unit vector from the centre through the arc point. A corner's dot product with it is its
    // distance outward in that direction, so the largest of the four belongs to the edge nearest
    // the arc.
    const Pt3D radial(1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0);
    double farthest = -1e9;
    for (int i = 0; i < 4; ++i)
        farthest = std::max(farthest, e[i].Dot(radial));
    // Radius 5 less the text offset 0.1 puts that edge at 4.9.
    EXPECT_NEAR(farthest, 5.0 - 0.1, 1e-9) << "the edge nearest the arc lies the offset inside";
}

TEST_F(AngularDimenTest, ADamagedArcCountNeverReadsBeyondTheDisplayPoints) {
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass b(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    auto d = Make(&a, &b, Pt3D(5, 5, 0), Pt3D(3, 4, 0));
    ASSERT_EQ(d->Changed(), 1);
    // Each value gets past a different careless check: 1e9 fits an int32 and is stopped only by an
    // upper bound, -5 needs a lower one, and NaN makes every ordered comparison false.
    for (double count : {1e9, -5.0, std::nan("")}) {
        SCOPED_TRACE(count);
        d->DimLinePts[0].x = count;
        out.Reset();
        AngularDimen::Draw(*d, 1);
        std::vector<std::unique_ptr<EntData>> list;
        // Explode uses the arc as well, so it is run on the same damaged count; its list is not
        // examined, only the points that were drawn.
        AngularDimen::Explode(*d, &list);
        for (const auto& e : zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline))
            for (const Pt3D& p : e.points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST_F(AngularDimenTest, ExplodeGivesTheMainArcTheArrowsAndTheKeptExtensionLines) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass b(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    auto d = Make(&a, &b, Pt3D(5, 5, 0), Pt3D(-3, 4, 0));  // with an extension arc
    d->SetArrowType(2);
    d->SetArrowLength(0.3, true);
    // Keeps the extension line along A and drops the one along B, which accounts for the single
    // extension line counted below.
    d->SetWitnessStart(1);
    d->SetWitnessEnd(0);
    ASSERT_EQ(d->Changed(), 1);
    // Makes sure there is an extension arc to leave out; without one, the check for 30 points
    // would prove nothing.
    ASSERT_EQ(d->DimLinePts[0].y, 1);
    std::vector<std::unique_ptr<EntData>> list;
    d->Explode(&list);
    // Borrowed pointers: the list keeps ownership and must outlive them. Entities that are not
    // lines, such as the text, are passed over.
    std::vector<LineClass*> lines;
    for (auto& e : list)
        if (auto* l = dynamic_cast<LineClass*>(e.get()))
            lines.push_back(l);
    ASSERT_EQ(lines.size(), 4u) << "main arc, two arrows, one extension line";
    // The dimension has 60 display points here, 30 for each arc, and only the first 30 go into the
    // exploded line.
    EXPECT_EQ(lines[0]->NumDefPts, 30) << "the main arc only";
    // The arrows come out as lines whose pen carries an arrowhead at its start, so the type and
    // length set on the dimension are read from the line style, and the tip is the line's first
    // point.
    for (int i : {1, 2}) {
        const dsLineFont& pen = lines[static_cast<size_t>(i)]->Header.lineStyle;
        EXPECT_EQ(pen.GetArrowStartFlag(), 1);
        EXPECT_EQ(pen.GetArrowStart(), 2);
        EXPECT_FLOAT_EQ(pen.GetArrowLength(), 0.3f);
    }
    ExpectAt(lines[1]->Pts[0], Pt3D(5, 0, 0), "first arrow at line A");
    ExpectAt(lines[2]->Pts[0], Pt3D(0, 5, 0), "second arrow at line B");
    ExpectAt(lines[3]->Pts[0], d->WitnessPts[0], "extension line along A", 1e-9);
}

}  // namespace
