// Tests of the ordinate dimensions: the measured distance from the base, the texts at the
// leader's end by placement, the jogged leader, drawing and explode, the ordinate's own
// transform and copy beside the generic ones of a read ordinate, and short records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

using zdtest::EntityTest;

// Builds ordinate dimensions, which measure one coordinate from a base origin, and checks the
// value, the texts and the four-point leader between the measured point P1 and the leader's end
// P2. Make sets up a dimension, Changed lays it out, and the Leader and MainBox helpers then read
// the result. A base passes its origin to a dependent through the link that Link adds, so linking
// comes before measuring. Later tests move, copy and explode dimensions and compare the class with
// a plain DimenClass carrying an ordinate subtype.
constexpr uint8_t kLinkOrdinateBase = 46;

// The checks do not stop at the first failure, so all three coordinates are reported together with
// the label.
void ExpectAt(const Pt3D& got, const Pt3D& want, const char* what, double tol = 1e-6) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}
Pt3D Mid(const Pt3D& a, const Pt3D& b) { return PositionLerp(0.5, a, b); }

class OrdinateDimTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // An ordinate of standard 1 in the XY plane with the given points and placement.
    static std::unique_ptr<OrdinateDim> Make(uint8_t kind, std::vector<Pt3D> points,
                                             uint8_t placement = kDimTextHorizontal) {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1);
        auto d = std::make_unique<OrdinateDim>(&record);
        d->Header.subtype = kind;
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetTextPlacement(placement);
        // Plain value text is the starting point. The deviation test switches to mode 3 after this
        // call.
        d->SetTolDisplayMode(0);
        if (!points.empty())
            d->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        return d;
    }
    // The base is the parent and the measuring ordinate the child. The order matters, because the
    // origin travels from the first to the second.
    void Link(DimenClass* base, DimenClass* child) {
        LinkMgr::AddLink(base, child, kLinkOrdinateBase, 0, 1);
    }
    // Copies the display points so that a leader can be held and compared after the dimension
    // changes. A dimension without display points gives an empty list.
    static std::vector<Pt3D> Leader(const DimenClass& d) {
        std::vector<Pt3D> out;
        for (int32_t i = 0; i < d.NumDPts; ++i)
            out.emplace_back(d.DPts[i].x, d.DPts[i].y, d.DPts[i].z);
        return out;
    }
    // Reports false for a missing value text before any layout is asked of it, so callers can
    // assert on the result.
    static bool MainBox(DimenClass& d, Pt3D b[5]) {
        return d.GetPart(0) && d.GetPart(0)->ComputeLayout(b) != 0;
    }
};

TEST_F(OrdinateDimTest, MeasuresFromTheLinkedBaseAlongItsAxisNeverNegative) {
    auto base = Make(kDimOrdinateX, {{0, 0, 0}, {5, 5, 0}, {5, 6, 0}});
    // This flag makes the dimension a base. Measuring it gives 0 and also moves P1 from (5,5) onto
    // P0, so the point check has to come after MeasureValue.
    base->SetDimFlags(0x10);
    EXPECT_DOUBLE_EQ(base->MeasureValue(), 0.0);
    ExpectAt(base->Pts[1], base->Pts[0], "a base measures at its origin");

    const struct {
        uint8_t kind;
        Pt3D p1;
        double value;
    } cases[] = {
        {kDimOrdinateX, {2, 1, 0}, 2.0},   {kDimOrdinateY, {2, 1, 0}, 1.0},
        {kDimOrdinateX, {-2, -1, 0}, 2.0}, {kDimOrdinateY, {-2, -3, 0}, 3.0},
        {kDimOrdinateFree, {2, 1, 0}, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.p1.x << "," << c.p1.y);
        // Its own P0 is stale: the base's origin replaces it.
        auto d = Make(c.kind, {{9, 9, 0}, c.p1, c.p1 + Pt3D(0, 1, 0)});
        // Without the link the stale origin would count: the first case would measure 7, from 9 to
        // 2, instead of 2.
        Link(base.get(), d.get());
        EXPECT_DOUBLE_EQ(d->MeasureValue(), c.value);
        // MeasureValue writes the base's origin into the dimension's own P0 as well as using it
        // for the result.
        ExpectAt(d->Pts[0], Pt3D(0, 0, 0), "origin from the base");
    }
    // A single point and no base leave nothing to measure. The result is 0, not the point's x of
    // 3.
    auto lone = Make(kDimOrdinateX, {{3, 0, 0}});
    EXPECT_DOUBLE_EQ(lone->MeasureValue(), 0.0);
}

TEST_F(OrdinateDimTest, ValueTextStandsAtTheLeaderEndByPlacementAndDirection) {
    const struct {
        uint8_t kind;
        uint8_t placement;
        double up;  // the leader's direction along its axis
        double angle;
        int edge;   // 0 bottom, 1 top, 2 left, 3 right middle on P2
    } cases[] = {
        {kDimOrdinateX, kDimTextHorizontal, 1, 0, 0},
        {kDimOrdinateX, kDimTextHorizontal, -1, 0, 1},
        {kDimOrdinateX, kDimTextBreakIn, 1, 90, 2},
        {kDimOrdinateX, kDimTextBreakIn, -1, 90, 3},
        {kDimOrdinateY, kDimTextHorizontal, 1, 0, 2},
        {kDimOrdinateY, kDimTextHorizontal, -1, 0, 3},
        // Placements outside 1 to 4 are laid out as Horizontal.
        {kDimOrdinateX, 0, 1, 0, 0},
        {kDimOrdinateX, 5, -1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " placement " << int(c.placement)
                                        << " dir " << c.up);
        const Pt3D p1(2, 1, 0);
        const Pt3D along = c.kind == kDimOrdinateX ? Pt3D(0, 1, 0) : Pt3D(1, 0, 0);
        // Places P2 two units along the axis and 0.3 across it. For the X kind that is (2.3, 3)
        // upwards and (2.3, -1) downwards; for the Y kind (4, 1.3) and (0, 1.3). The sideways step
        // shows that the text is anchored on P2 and not on P1's axis.
        const Pt3D p2 = p1 + along * (2 * c.up) + Pt3D(0.3, 0.3, 0) - along * 0.3;
        auto d = Make(c.kind, {{0, 0, 0}, p1, p2}, c.placement);
        d->SetTextString("#");
        ASSERT_EQ(d->Changed(), 1);
        EXPECT_NEAR(d->GetPart(0)->GetAngle(), c.angle, 1e-9);
        Pt3D b[5];
        ASSERT_TRUE(MainBox(*d, b));
        // Edge middles in the order of the edge codes, taken in the text's own frame. For a text
        // at 90 degrees, left is its lower end, so an upward leader meets the start of the text
        // and a downward one its end.
        const Pt3D at[4] = {Mid(b[0], b[3]), Mid(b[1], b[2]), Mid(b[0], b[1]), Mid(b[2], b[3])};
        ExpectAt(at[c.edge], p2, "anchor", 1e-5);
    }
}

TEST_F(OrdinateDimTest, LeaderJogsAQuarterInFromEachEndAndRunsStraightOnItsAxis) {
    auto d = Make(kDimOrdinateX, {{0, 0, 0}, {2, 1, 0}, {3, 5, 0}});
    // The gap is kept at both ends: the leader starts 0.1 past P1 at y = 1.1 and stops 0.1 short
    // of P2 at y = 4.9. The quarter is taken from the full axis distance of 4, not from the 3.8
    // left between the gaps, which gives the jog points 2.1 and 3.9.
    d->SetExtensionGap(0.1, true);
    d->SetTextString("#");
    ASSERT_EQ(d->Changed(), 1);
    auto l = Leader(*d);
    ASSERT_EQ(l.size(), 4u);
    ExpectAt(l[0], {2, 1.1, 0}, "L0");
    ExpectAt(l[1], {2, 2.1, 0}, "L1 a quarter of the length of 4 on");
    ExpectAt(l[2], {3, 3.9, 0}, "L2");
    ExpectAt(l[3], {3, 4.9, 0}, "L3");

    // P1 and P2 share y = 1, so there is no jog, yet the leader still has four points. It runs
    // towards smaller x, which the falling order below confirms.
    auto straight = Make(kDimOrdinateY, {{0, 0, 0}, {2, 1, 0}, {-2, 1, 0}});
    straight->SetExtensionGap(0.1, true);
    ASSERT_EQ(straight->Changed(), 1);
    l = Leader(*straight);
    ASSERT_EQ(l.size(), 4u);
    for (const Pt3D& p : l)
        EXPECT_NEAR(p.y, 1.0, 1e-9);
    EXPECT_GT(l[0].x, l[1].x);
    EXPECT_GT(l[1].x, l[2].x);
    EXPECT_GT(l[2].x, l[3].x);
}

TEST_F(OrdinateDimTest, OverStandsTheTextsAboveTheLeaderWhichRunsToTheirEnd) {
    for (double dir : {1.0, -1.0}) {
        SCOPED_TRACE(dir);
        const Pt3D p2(4 * dir, 3, 0);
        auto d = Make(kDimOrdinateY, {{0, 0, 0}, {0, 3 - 1, 0}, {0, 0, 0}}, kDimTextOver);
        // The points are written straight into the array that AssignPts filled with three entries.
        // This has to happen before Changed, which derives texts and leader from them.
        d->Pts[1] = Pt3D(0, 3, 0);
        d->Pts[2] = p2;
        d->SetTextOffset(0.05, true);
        d->SetTextString("#");
        ASSERT_EQ(d->Changed(), 1);
        Pt3D b[5];
        ASSERT_TRUE(d->GetTextBoxExtents(0, b));
        // The text's bottom is the leader's height of 3 plus the text offset of 0.05.
        EXPECT_NEAR(b[0].y, 3.05, 1e-6);
        const auto l = Leader(*d);
        ASSERT_EQ(l.size(), 4u);
        // Forward the texts start at P2 and the leader ends at their far end; backward they end
        // at P2 and the leader reaches their start.
        EXPECT_NEAR(l[3].x, dir > 0 ? b[3].x : b[0].x, 1e-6);
        EXPECT_NEAR(dir > 0 ? b[0].x : b[3].x, p2.x, 1e-6);
        EXPECT_NEAR(l[3].y, 3.0, 1e-9);
    }
}

TEST_F(OrdinateDimTest, BreakInWithDeviationsBackwardsPutsTheGroupsRightEdgeOnP2) {
    auto d = Make(kDimOrdinateY, {{0, 0, 0}, {1, 2, 0}, {-3, 2.5, 0}}, kDimTextBreakIn);
    d->SetTolDisplayMode(3);
    d->SetUpperTol(0.01);
    d->SetLowerTol(0.02);
    d->SetTextString("#");
    ASSERT_EQ(d->Changed(), 1);
    // Both tolerance texts must exist, or the group box below would be that of the value alone and
    // the test would not show that the group is anchored as a whole.
    ASSERT_NE(d->GetPart(1), nullptr);
    ASSERT_NE(d->GetPart(2), nullptr);
    Pt3D b[5];
    // Prefix and suffix are masked out, which leaves the value with its tolerances. The leader
    // runs from x = 1 to x = -3, so the group lies beyond P2 on the left and touches it with its
    // right edge.
    ASSERT_TRUE(d->GetTextBoxExtents(kDimBoxSkipPrefix | kDimBoxSkipSuffix, b));
    ExpectAt(Mid(b[2], b[3]), d->Pts[2], "right edge's middle", 1e-5);
}

TEST_F(OrdinateDimTest, OwnTransformScalesSizesAndSkipsIndicesBeyondThePoints) {
    auto d = Make(kDimOrdinateX, {{0, 0, 0}, {2, 1, 0}, {2, 3, 0}});
    d->SetTextString("#");
    ASSERT_EQ(d->Changed(), 1);
    // A copy, because a reference would follow the transform and compare the new sizes with
    // themselves.
    const DimStdDef before = d->GetSettings();
    const double h = d->GetPart(0)->GetHeight(nullptr, true);
    Matrix3D scale;
    scale.ScaleUniform(2.0);
    // The matrix is marked as a scale and the mark is read back, so that the size checks below
    // really concern a scaling transform.
    scale.SetType(MATRIX_SCALE);
    ASSERT_EQ(scale.GetType(), MATRIX_SCALE);
    d->Transform(XFORM_ALL_POINTS, &scale);
    const DimStdDef& after = d->GetSettings();
    EXPECT_DOUBLE_EQ(after.ArrowLength, 2 * before.ArrowLength);
    EXPECT_DOUBLE_EQ(after.ExtensionGap, 2 * before.ExtensionGap);
    EXPECT_DOUBLE_EQ(after.TextOffset, 2 * before.TextOffset);
    EXPECT_NEAR(d->GetPart(0)->GetHeight(nullptr, true), 2 * h, 1e-9);
    ExpectAt(d->Pts[2], {4, 6, 0}, "P2 scaled");

    // Index 7 lies beyond the three points. It must be skipped without touching memory past them
    // or lengthening the list, while index 2 still moves.
    const int32_t refs[2] = {2, 7};
    d->SetRefs(2, refs, 0);
    Matrix3D move;
    move.Translate(1, 0, 0);
    d->Transform(XFORM_REFS_ONLY, &move);
    ExpectAt(d->Pts[2], {5, 6, 0}, "selected point moved");
    // P1 was doubled from (2,1) to (4,2) by the scaling and is not among the selected points, so
    // this move leaves it there.
    ExpectAt(d->Pts[1], {4, 2, 0}, "others stay");
    EXPECT_EQ(d->NumDefPts, 3);
}

TEST_F(OrdinateDimTest, CopiesOfTheClassStayOrdinatesAndReadOrdinatesTakeTheGenericPaths) {
    auto d = Make(kDimOrdinateX, {{0, 0, 0}, {2, 1, 0}, {2, 3, 0}});
    d->SetTextString("#");
    ASSERT_EQ(d->Changed(), 1);
    Matrix3D move;
    move.Translate(1, 0, 0);
    // The caller owns the returned copy, so it goes straight into a smart pointer.
    std::unique_ptr<EntData> copy(d->CloneTransformed(&move));
    auto* ord = dynamic_cast<OrdinateDim*>(copy.get());
    ASSERT_NE(ord, nullptr);
    EXPECT_NE(ord->Header.id, d->Header.id);
    ExpectAt(ord->Pts[2], {3, 3, 0}, "copy moved");
    ASSERT_NE(ord->GetPart(0), nullptr);
    // The copy has a text object of its own, so changing or deleting one dimension's text cannot
    // affect the other.
    EXPECT_NE(ord->GetPart(0), d->GetPart(0));
    EXPECT_EQ(Leader(*ord).size(), 4u);

    // A read ordinate is of the base class: its copy too, with the same geometry.
    DimenClass plain;
    plain.SetSettings(d->GetSettings());
    // The subtype alone makes the base class lay out an ordinate. The comparison below expects the
    // same leader, point for point, as from the derived class.
    plain.Header.subtype = kDimOrdinateX;
    plain.AssignPts(d->Pts, 3);
    plain.SetTextString("#");
    ASSERT_EQ(plain.Changed(), 1);
    const auto lp = Leader(plain), ld = Leader(*d);
    ASSERT_EQ(lp.size(), ld.size());
    for (size_t i = 0; i < lp.size(); ++i)
        ExpectAt(lp[i], ld[i], "same leader");
    std::unique_ptr<EntData> pcopy(plain.CloneTransformed(&move));
    // Checked first because casting a null pointer also gives null, so a failed copy would
    // otherwise pass the class check that follows.
    ASSERT_NE(pcopy, nullptr);
    EXPECT_EQ(dynamic_cast<OrdinateDim*>(pcopy.get()), nullptr);
    ExpectAt(static_cast<DimenClass*>(pcopy.get())->Pts[2], {3, 3, 0}, "generic copy moved");
}

TEST_F(OrdinateDimTest, ExplodesIntoThreeLinesAndAShortRecordHasNoLeader) {
    auto d = Make(kDimOrdinateX, {{0, 0, 0}, {2, 1, 0}, {3, 5, 0}});
    d->SetTextString("#");
    ASSERT_EQ(d->Changed(), 1);
    std::vector<std::unique_ptr<EntData>> list;
    d->Explode(&list);
    // The exploded list holds texts too, so lines are counted by type. Four leader points make
    // three segments.
    int lines = 0;
    for (auto& e : list)
        if (dynamic_cast<LineClass*>(e.get()))
            ++lines;
    EXPECT_EQ(lines, 3);

    // Two points, as a damaged record may hold: no leader, only the texts come out.
    auto shortOne = Make(kDimOrdinateX, {{0, 0, 0}, {2, 1, 0}});
    shortOne->SetTextString("#");
    ASSERT_EQ(shortOne->Changed(), 1);
    EXPECT_EQ(shortOne->NumDPts, 0);
    // Emptied so that the three lines of the first dimension are not taken for output of the short
    // one.
    list.clear();
    shortOne->Explode(&list);
    for (auto& e : list)
        EXPECT_EQ(dynamic_cast<LineClass*>(e.get()), nullptr);
    Matrix3D move;
    move.Translate(0, 1, 0);
    // Moving all points must cope with two of them: P1 goes from (2,1) to (2,2), and no third
    // point is added.
    shortOne->Transform(XFORM_ALL_POINTS, &move);
    EXPECT_EQ(shortOne->NumDefPts, 2);
    ExpectAt(shortOne->Pts[1], {2, 2, 0}, "moved");
}

}  // namespace
