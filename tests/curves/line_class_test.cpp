// Tests of the line entity: nearest points and fractions by subtype, evaluation along a
// polyline, lengths, midpoint lines, offsets, trimming, splitting, projection, reversal and
// records.
#include "curves/line_class.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/point_class.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "math/matrix3d.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// Checks the three coordinates separately against an absolute tolerance, so a failure shows which
// axis is off. The EXPECT form lets the test run on, and inside loops the SCOPED_TRACE text tells
// which case failed.
void ExpectPt(const Pt3D& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// The vector is a by-value parameter and dies on return, yet the tests read Pts long afterwards,
// so they rely on the line holding its own points.
std::unique_ptr<LineClass> Line(std::vector<Pt3D> pts, uint8_t subtype = LINE_POLYLINE) {
    return std::make_unique<LineClass>(pts.data(), static_cast<int32_t>(pts.size()), subtype);
}

// Gives each test a fresh document and reset split pieces, because several tests count document
// entities or undo commands from zero.
class LineTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // The split pieces are globals and outlive a test, so a piece left by an earlier one must
        // not reach the null checks of the split test.
        ResetSplitPieces();
    }
    // Runs in the reverse order of SetUp: the piece pointers are dropped before the base class
    // takes down its part.
    void TearDown() override {
        ResetSplitPieces();
        EntityTest::TearDown();
    }
};

// Runs one table through ClosestPoint and checks the returned code, the nearest point and the
// parameter t. The tangent is passed but not checked.
TEST_F(LineTest, ClosestPointByKindOfLine) {
    struct Case {
        const char* what;
        std::vector<Pt3D> pts;
        uint8_t subtype;
        int16_t mode;
        Pt3D pick;
        // Value that t holds before the call; the rows here start it at 0.
        double tIn;
        Pt3D nearest;
        // On two points and on polylines t is a fraction of the whole length; for separate
        // segments it is a fraction of the chosen pair.
        double t;
        int16_t result;
    };
    const std::vector<Pt3D> two = {{0, 0, 0}, {2, 0, 0}};
    const std::vector<Pt3D> bend = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}};  // segments 3 and 1
    // The gap from x = 1 to x = 5 belongs to no pair. A foot at x = 6 lies halfway along the pair
    // 5 to 7, hence t = 0.5 and not a share of the summed length.
    const std::vector<Pt3D> pairs = {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {7, 0, 0}};
    // With two points a foot at x = 3 on a length of 2 gives t = 1.5 in mode 1, while mode 0 stops
    // at the end with t = 1. On the bend the vertex lies at 3 of 4, so t = 0.75. Past the ends in
    // mode 1 the overrun is measured in lengths of the end segment: -2/3 before the first segment
    // of 3, and 1 + 1/1 = 2 after the last segment of 1.
    const Case cases[] = {
        {"beside the middle", two, 1, 0, {1, 1, 0}, 0, {1, 0, 0}, 0.5, 1},
        {"beyond P1, mode 0", two, 1, 0, {3, 1, 0}, 0, {2, 0, 0}, 1.0, 0},
        {"beyond P1, mode 1: foot on the extension", two, 1, 1, {3, 1, 0}, 0, {3, 0, 0}, 1.5, 0},
        {"before P0, mode 0", two, 1, 0, {-1, 1, 0}, 0, {0, 0, 0}, 0.0, 0},
        {"polyline, along the second segment", bend, 1, 0, {4, 1, 0}, 0, {3, 1, 0}, 1.0, 1},
        {"polyline, at the vertex", bend, 1, 0, {4, -1, 0}, 0, {3, 0, 0}, 0.75, 1},
        {"polyline, mode 1 past the start", bend, 1, 1, {-2, 0, 0}, 0, {-2, 0, 0}, -2.0 / 3.0, 1},
        {"polyline, mode 1 past the end", bend, 1, 1, {3, 2, 0}, 0, {3, 2, 0}, 2.0, 0},
        {"segments: the nearer pair", pairs, 2, 0, {6, 1, 0}, 0, {6, 0, 0}, 0.5, 1},
        {"segments: in a gap nothing competes", pairs, 2, 0, {3, 1, 0}, 0, {0, 0, 0}, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto line = Line(c.pts, c.subtype);
        Pt3D nearest, tan;
        double t = c.tIn;
        EXPECT_EQ(line->ClosestPoint(c.mode, c.pick, &nearest, &tan, &t), c.result);
        ExpectPt(nearest, c.nearest.x, c.nearest.y, c.nearest.z);
        EXPECT_NEAR(t, c.t, 1e-9);
    }
}

// The total length is 4, so a fraction is turned into a distance of 4t and the segments are walked
// until it is used up: 0.5 gives 2, still on the first segment of 3.
TEST_F(LineTest, EvaluateWalksTheSegmentsByLength) {
    auto line = Line({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}});
    Pt3D p, tan;
    ASSERT_EQ(line->Evaluate(2, 0.5, &p, &tan), 1);
    ExpectPt(p, 2, 0, 0);
    ExpectPt(tan, 1, 0, 0);
    // Close to an end the result snaps to it. Plain evaluation would give y = 0.998, far outside
    // the tolerance of ExpectPt, and the tangent is that of the last segment.
    line->Evaluate(2, 0.9995, &p, &tan);
    ExpectPt(p, 3, 1, 0);
    ExpectPt(tan, 0, 1, 0);
    // The same snap at the start: the distance of 0.0002 is dropped and the first point comes
    // back.
    line->Evaluate(2, 0.00005, &p, &tan);
    ExpectPt(p, 0, 0, 0);
    // A distance of 3.5 uses up the first segment and leaves 0.5 for the second.
    line->Evaluate(2, 0.875, &p, &tan);
    ExpectPt(p, 3, 0.5, 0);
    // Mode 1 in the middle leaves the tangent alone.
    tan = Pt3D(9, 9, 9);
    line->Evaluate(1, 0.5, &p, &tan);
    ExpectPt(tan, 9, 9, 9);
    // Without points there is nothing to evaluate, and the return value of 0 is how a caller
    // learns it.
    LineClass empty;
    EXPECT_EQ(empty.Evaluate(2, 0.5, &p, &tan), 0);
}

// The same four points measure differently by subtype. Segments add the pairs, 1 + 2 = 3, and skip
// the gap of 4; a polyline adds 1 + 4 + 2 = 7; a construction line measures just its first two
// points.
TEST_F(LineTest, LengthsBySubtype) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {7, 0, 0}};
    EXPECT_DOUBLE_EQ(Line(pts, LINE_SEGMENTS)->GetLength(), 3.0);
    EXPECT_DOUBLE_EQ(Line(pts, LINE_POLYLINE)->GetLength(), 7.0);
    EXPECT_DOUBLE_EQ(Line(pts, LINE_CONSTRUCTION)->GetLength(), 1.0);
    // The slot: two points measure between fractions, others the whole length.
    auto two = Line({{0, 0, 0}, {4, 0, 0}});
    EXPECT_DOUBLE_EQ(two->GetLength(0.25, 0.75), 2.0);
    EXPECT_DOUBLE_EQ(Line(pts)->GetLength(0.25, 0.5), 7.0);
    double t = 0;
    Pt3D p, tan;
    auto poly = Line({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}});
    // After the first segment of 3 the remaining 0.5 runs up the second, and t is 3.5 / 4 = 0.875.
    EXPECT_EQ(poly->PointAtLength(3.5, &p, &tan, &t), 1);
    ExpectPt(p, 3, 0.5, 0);
    EXPECT_NEAR(t, 0.875, 1e-9);
    // A distance beyond the length of 4 is held at the end point, with t exactly 1 and not 10 / 4.
    poly->PointAtLength(10, &p, &tan, &t);
    ExpectPt(p, 3, 1, 0);
    EXPECT_EQ(t, 1.0);
    poly->PointAtLength(0, &p, &tan, &t);
    ExpectPt(p, 0, 0, 0);
    EXPECT_EQ(t, 0.0);
}

// A midpoint line stores its middle as a third definition point, which GetNumPts leaves out.
// Changes of length or of one end must keep that middle fixed.
TEST_F(LineTest, MidpointLinesAndSetLength) {
    auto mid = Line({{0, 0, 0}, {2, 0, 0}}, LINE_MIDPOINT);
    ASSERT_EQ(mid->NumDefPts, 3);
    EXPECT_EQ(mid->GetNumPts(), 2);
    ExpectPt(mid->Pts[2], 1, 0, 0);
    // The new length is laid out as 2 on either side of the middle at x = 1, giving -1 and 3. The
    // plain line below keeps its first point and moves just the second.
    mid->SetLength(4);
    ExpectPt(mid->Pts[0], -1, 0, 0);
    ExpectPt(mid->Pts[1], 3, 0, 0);
    auto plain = Line({{0, 0, 0}, {2, 0, 0}});
    plain->SetLength(4);
    ExpectPt(plain->Pts[0], 0, 0, 0);
    ExpectPt(plain->Pts[1], 4, 0, 0);
    // A line without direction keeps its points.
    auto dot = Line({{1, 1, 1}, {1, 1, 1}});
    // Two equal points give no direction to stretch along, so a length of 5 cannot be applied and
    // the points must stay finite and unchanged.
    dot->SetLength(5);
    ExpectPt(dot->Pts[1], 1, 1, 1);
    // Moving one end of a midpoint line mirrors the other about the midpoint.
    mid->AddRef(0, 1);
    Matrix3D move;
    move.m[3][0] = -1;  // P0 from (-1,0,0) to (-2,0,0)
    mid->Transform(XFORM_REFS_ONLY, &move);
    ExpectPt(mid->Pts[0], -2, 0, 0);
    ExpectPt(mid->Pts[1], 4, 0, 0);
    ExpectPt(mid->Pts[2], 1, 0, 0);
}

// SetOrientation turns the line about its first point and keeps the length of 2: at 90 degrees the
// end goes from (3, 1) to (1, 3).
TEST_F(LineTest, OrientationInTheWorkPlane) {
    // Without a work plane the angles are expected to be counted from the world X axis in the XY
    // plane.
    gWorkPlane = nullptr;
    auto line = Line({{1, 1, 0}, {3, 1, 0}});
    line->SetOrientation(90);
    ExpectPt(line->Pts[1], 1, 3, 0);
    EXPECT_NEAR(line->GetAngleInPlane(), 90.0, 1e-9);
    // An angle past 180 degrees must be read back as 225 and not as -135.
    line->SetOrientation(225);
    EXPECT_NEAR(line->GetAngleInPlane(), 225.0, 1e-9);
    EXPECT_NEAR(line->GetLength(), 2.0, 1e-12);
}

// In mode 1 the distance argument is 0 and has no say: a pick at y = 2 gives an offset of 2
// upwards, one at y = -3 an offset of 3 downwards. The caller owns the returned curve, which is
// why it goes into a unique_ptr.
TEST_F(LineTest, OffsetModeOneTakesTheDistanceAndSideOfThePick) {
    auto segment = Line({{0, 0, 0}, {10, 0, 0}});
    std::unique_ptr<CurveClass> a(segment->Offset(1, 0, 0, Pt3D(0, 0, 1), Pt3D(5, 2, 0)));
    ASSERT_NE(a, nullptr);
    ExpectPt(a->Pts[0], 0, 2, 0);
    ExpectPt(a->Pts[1], 10, 2, 0);
    std::unique_ptr<CurveClass> b(segment->Offset(1, 0, 0, Pt3D(0, 0, 1), Pt3D(5, -3, 0)));
    ExpectPt(b->Pts[0], 0, -3, 0);
    // A corner: the inner point is where the two offset segments meet.
    auto corner = Line({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    // In mode 0 the third argument is the distance, and a positive one goes to the side of normal
    // x direction: up by 1 for the first segment, left by 1 for the second. The lines y = 1 and x
    // = 3 meet at (3, 1).
    std::unique_ptr<CurveClass> c(corner->Offset(0, 0, 1, Pt3D(0, 0, 1), Pt3D()));
    ASSERT_EQ(c->GetNumPts(), 3);
    ExpectPt(c->Pts[0], 0, 1, 0);
    ExpectPt(c->Pts[1], 3, 1, 0);
    ExpectPt(c->Pts[2], 3, 4, 0);
    LineClass empty;
    EXPECT_EQ(empty.Offset(0, 0, 1, Pt3D(0, 0, 1), Pt3D()), nullptr);
}

// The second argument names the end that moves: 2 the last point, 1 the first. TrimEnd changes the
// line in place, so the opposite trim of the polyline needs a new line.
TEST_F(LineTest, TrimEnd) {
    auto two = Line({{0, 0, 0}, {2, 0, 0}});
    // The pick is dropped onto the line's carrier, so (5, 1) becomes (5, 0) and the line grows
    // past its old end at 2.
    EXPECT_EQ(two->TrimEnd(Pt3D(5, 1, 0), 2), 1);
    ExpectPt(two->Pts[1], 5, 0, 0);
    two->TrimEnd(Pt3D(1, 3, 0), 1);
    ExpectPt(two->Pts[0], 1, 0, 0);
    auto poly = Line({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {8, 4, 0}});
    // The pick is 0.5 beside the second segment, whose foot is (4, 2). That foot becomes the new
    // last point and the two vertices behind it go.
    poly->TrimEnd(Pt3D(4.5, 2, 0), 2);  // on the second segment, keep the start
    ASSERT_EQ(poly->GetNumPts(), 3);
    ExpectPt(poly->Pts[2], 4, 2, 0);
    auto poly2 = Line({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {8, 4, 0}});
    poly2->TrimEnd(Pt3D(4.5, 2, 0), 1);  // keep the end
    ASSERT_EQ(poly2->GetNumPts(), 3);
    ExpectPt(poly2->Pts[0], 4, 2, 0);
    ExpectPt(poly2->Pts[2], 8, 4, 0);
}

// SplitAt leaves the line as it is and hands its two pieces over through the globals gSplitPiece1
// and gSplitPiece2, besides adding them to the document.
TEST_F(LineTest, SplitAtMakesTwoPiecesInTheDocument) {
    auto two = Line({{0, 0, 0}, {10, 0, 0}});
    // A weight set by hand shows that the pieces take over the line style.
    two->Header.lineStyle.weight = 3.0f;
    // The cut would leave a rest of 0.0005 on a length of 10, which is too close to the end, so no
    // pieces are made.
    two->SplitAt(0, 0.99995, Pt3D(9.9995, 0, 0));
    EXPECT_EQ(gSplitPiece1, nullptr);
    EXPECT_EQ(gSplitPiece2, nullptr);
    two->SplitAt(0, 0.4, Pt3D(4, 1, 0));
    ASSERT_NE(gSplitPiece1, nullptr);
    ASSERT_NE(gSplitPiece2, nullptr);
    ExpectPt(gSplitPiece1->Pts[1], 4, 0, 0);
    ExpectPt(gSplitPiece2->Pts[0], 4, 0, 0);
    EXPECT_EQ(gSplitPiece1->Header.lineStyle.weight, 3.0f);
    // The line under test was not added to the document, so the count of 2 is the pieces alone.
    EXPECT_EQ(DocEntities()->Count(), 2);
    ExpectPt(two->Pts[1], 10, 0, 0);  // the line itself is unchanged

    auto poly = Line({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    // The vertex lies at 4 of 8, a fraction of 0.5, so for a polyline the given point decides the
    // cut and not the 0.75. A cut at 0.75 would leave three points in the first piece.
    poly->SplitAt(0, 0.75, Pt3D(4, 0, 0));  // at the vertex: the repeated point is dropped
    ASSERT_NE(gSplitPiece1, nullptr);
    EXPECT_EQ(gSplitPiece1->GetNumPts(), 2);
    EXPECT_EQ(gSplitPiece2->GetNumPts(), 2);
    ExpectPt(gSplitPiece2->Pts[1], 4, 4, 0);
}

TEST_F(LineTest, SplitAtPointsAppendsNewPiecesOutsideTheDocument) {
    // Cuts the line, copies the points of each piece and deletes it. The pieces belong to the
    // caller because no document holds them, and the points must be copied before the delete.
    auto pieces = [](LineClass& line, std::vector<Pt3D> at) {
        qenList out;
        line.SplitAtPoints(at.data(), static_cast<int32_t>(at.size()), &out);
        std::vector<std::vector<Pt3D>> result;
        for (int32_t i = 0; i < out.GetCount(); ++i) {
            auto* piece = static_cast<LineClass*>(out.GetItem(i));
            result.emplace_back(piece->Pts, piece->Pts + piece->GetNumPts());
            delete piece;
        }
        return result;
    };
    auto two = Line({{0, 0, 0}, {10, 0, 0}});
    auto r = pieces(*two, {{3, 0, 0}, {6, 0, 0}});
    ASSERT_EQ(r.size(), 3u);
    ExpectPt(r[1][0], 3, 0, 0);
    ExpectPt(r[1][1], 6, 0, 0);
    // A cut at the start point would give a first piece of length 0, so the whole line comes back
    // as the single piece.
    EXPECT_EQ(pieces(*two, {{0, 0, 0}}).size(), 1u);  // a piece without length is not made
    // B lies on the second piece only; the first piece stays whole although B's foot falls
    // inside its far segment.
    auto poly = Line({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    // The second point is tried on the pieces left by the first. The results are (0, 0) (10, 0)
    // (10, 5), then (10, 5) (10, 10) (5, 10), then (5, 10) (0, 10).
    r = pieces(*poly, {{10, 5, 0}, {5, 10, 0}});
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].size(), 3u);
    ExpectPt(r[0].back(), 10, 5, 0);
    ExpectPt(r[1].back(), 5, 10, 0);
    ExpectPt(r[2].back(), 0, 10, 0);
    EXPECT_EQ(DocEntities()->Count(), 0);
}

// Points move along the plane's normal onto the plane. The kind of the result depends on whether
// any length is left.
TEST_F(LineTest, ProjectionOntoAPlane) {
    auto upright = Line({{1, 2, 5}, {1, 2, 9}});
    // The line runs along the normal, so both ends land on (1, 2, 0) and a point entity is
    // returned in place of a line without length.
    std::unique_ptr<CurveClass> point(upright->ProjectToPlane(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->IsType(0), QEN_POINT);
    ExpectPt(point->Pts[0], 1, 2, 0);
    auto slanted = Line({{0, 0, 3}, {2, 0, 5}, {2, 2, 7}}, LINE_SEGMENTS);
    slanted->Header.layer = 4;
    // The plane lies at z = 1, so x and y stay and z becomes 1. Subtype and layer are given values
    // of their own beforehand to show that they carry over.
    std::unique_ptr<CurveClass> flat(slanted->ProjectToPlane(Pt3D(0, 0, 1), Pt3D(0, 0, 1), 0));
    ASSERT_EQ(flat->GetNumPts(), 3);
    EXPECT_EQ(flat->Header.subtype, LINE_SEGMENTS);
    EXPECT_EQ(flat->Header.layer, 4);
    ExpectPt(flat->Pts[2], 2, 2, 1);
}

// Point i must end up at index 4999 - i, so index 3999 holds 1000. Looking deep into a long list
// shows that the reversal covers the whole of it and not just a first part.
TEST_F(LineTest, ReversalTurnsEveryPointOverHoweverLong) {
    std::vector<Pt3D> pts;
    for (int i = 0; i < 5000; ++i)
        pts.emplace_back(i, 0, 0);
    auto line = Line(pts);
    line->Reverse(0);
    EXPECT_EQ(line->Pts[0].x, 4999);
    EXPECT_EQ(line->Pts[3999].x, 1000);
    EXPECT_EQ(line->Pts[4999].x, 0);
    line->Reverse();  // the entity slot reverses as well
    EXPECT_EQ(line->Pts[0].x, 0);
    Pt3D from[2];
    // Starts at a value other than 0, so the check below proves that the call sets the count when
    // a line has no tangent points to offer.
    int16_t count = 7;
    EXPECT_EQ(line->TangentPointsFrom(Pt3D(0, 5, 0), from, &count, 2), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(LineTest, ClonesAndConstructionLines) {
    auto mid = Line({{0, 0, 0}, {2, 0, 0}}, LINE_MIDPOINT);
    Matrix3D shift;
    shift.m[3][1] = 1;
    std::unique_ptr<EntData> clone(mid->CloneTransformed(&shift));
    // The clone is a new entity with an id of its own. Its stored middle is moved along with the
    // ends, from (1, 0, 0) to (1, 1, 0); otherwise later length changes would work about the old
    // place.
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetId(), mid->GetId());
    ASSERT_EQ(clone->NumDefPts, 3);
    ExpectPt(clone->Pts[2], 1, 1, 0);
    LineClass none;
    EXPECT_EQ(none.CloneTransformed(&shift), nullptr);

    // The temporary vector lives until the end of this statement, so its points must not be used
    // through that pointer later. The document holds the new line, which is why the test does not
    // delete it.
    auto* c = MakeLineEntity(std::vector<Pt3D>{{0, 0, 0}, {1, 0, 0}}.data(), 2);
    ASSERT_NE(c, nullptr);
    c->MakeConstructionLine();
    EXPECT_EQ(c->Header.subtype, LINE_CONSTRUCTION);
    // Deletion marks the line and records one undo command, while the object stays in memory; this
    // is why c can still be read below.
    EXPECT_EQ(DeleteConstructionLines(), 1);
    EXPECT_EQ(c->Header.deleted, 2);
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
    EXPECT_EQ(DeleteConstructionLines(), 0);  // nothing left: no undo command
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
}

// The format number is given to the writer alone; the reader is told just the stream type and must
// find its way through the record by itself.
TEST_F(LineTest, LineAndPointRecordsRoundTripInBothFormsAndEveryFormat) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        for (int16_t format : {1, 2, 5, 9}) {
            SCOPED_TRACE(testing::Message() << int(type) << " format " << format);
            auto line = Line({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}});
            line->SetEdgeId(77);
            const std::string bytes =
                Write(type, [&](DocumentStream* s) { line->WriteBinary(s, type, format); });
            LineClass back;
            Read(type, bytes, [&](DocumentStream* s) {
                ASSERT_EQ(back.ReadBinary(s, type), ENT_RECORD_DONE);
            });
            ASSERT_EQ(back.GetNumPts(), 3);
            ExpectPt(back.Pts[2], 4, 5, 6);
            // Format 1 has no edge id block, so a line read from it keeps the 0 of a new line.
            EXPECT_EQ(back.GetEdgeId(), format >= 2 ? 77 : 0);
            PointClass point;
            const Pt3D p(1, -2, 0.5);
            point.AssignPts(&p, 1);
            point.SetEdgeId(5);
            const std::string pointBytes =
                Write(type, [&](DocumentStream* s) { point.WriteBinary(s, type, format); });
            PointClass pointBack;
            Read(type, pointBytes, [&](DocumentStream* s) {
                ASSERT_EQ(pointBack.ReadBinary(s, type), ENT_RECORD_DONE);
            });
            ExpectPt(pointBack.Pts[0], 1, -2, 0.5);
            EXPECT_EQ(pointBack.GetEdgeId(), 0);  // points carry no edge id block
        }
    }
}

// Checks the block byte by byte, then reads blocks built by hand, one of them longer than the
// known layout.
TEST_F(LineTest, EdgeIdBlockBytesAndBlocksOfAnotherVersion) {
    auto line = Line({{0, 0, 0}, {1, 0, 0}});
    line->SetEdgeId(77);
    const std::string v9 = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        line->WriteBinary(s, STRM_BINARY_DOCUMENT, 9);
    });
    // Name length 0, the block (its length, version 1, the id), the aux byte.
    EXPECT_EQ(v9.substr(v9.size() - 13), zdtest::Bytes("0000 0000000A 0001 0000004D 00"));
    const std::string v1 = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        line->WriteBinary(s, STRM_BINARY_DOCUMENT, 1);
    });
    EXPECT_EQ(v1.find(zdtest::Bytes("0001 0000004D")), std::string::npos);
    struct Case {
        const char* what;
        const char* block;
        int16_t result;
        int32_t edgeId;
    };
    // In the second block the length of 0x10 covers six further bytes after the id. The reader
    // must use that length to step over them, or the closing 77 would not be the next byte.
    const Case cases[] = {
        {"version 1", "0000000A 0001 00000063 77", ENT_RECORD_DONE, 99},
        {"version 2 is refused and stepped over", "00000010 0002 00000063 AABBCCDDEEFF 77",
         ENT_RECORD_DROP, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineClass back;
        // A preset id tells the cases apart: the accepted block replaces it with 0x63 = 99, the
        // refused one leaves 5.
        back.SetEdgeId(5);
        Read(STRM_BINARY_DOCUMENT, zdtest::Bytes(c.block), [&](DocumentStream* s) {
            EXPECT_EQ(back.ReadEdgeId(s, STRM_BINARY_DOCUMENT), c.result);
            EXPECT_EQ(STRM_ReadByte(s, STRM_BINARY_DOCUMENT), 0x77);  // the block was read whole
        });
        EXPECT_EQ(back.GetEdgeId(), c.edgeId);
    }
}

TEST_F(LineTest, ConstructionLinesAndTrimArrowsGoToTheDrawTarget) {
    auto construction = Line({{1, 2, 0}, {3, 2, 0}}, LINE_CONSTRUCTION);
    struct Case {
        int16_t mode;
        bool openGL;
        // Mode the draw target is expected to receive, which differs from the one passed to
        // DrawGeometry: 1 stays 1, while 4 arrives as 0.
        int16_t drawnMode;  // -1: no construction line
    };
    const Case cases[] = {{1, false, 1}, {4, false, 0}, {1, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TestDraw_Clear();
        TestDraw().glDrawing = c.openGL;
        construction->DrawGeometry(c.mode);
        // The colour is sent even when OpenGL drawing suppresses the construction line itself.
        EXPECT_FALSE(TestDraw_EventsOf(DrawEventKind::Color).empty());
        EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
        const std::vector<DrawEvent> lines = TestDraw_EventsOf(DrawEventKind::ConstructionLine);
        if (c.drawnMode < 0) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        ExpectPt(lines[0].points[0], 1, 2, 0);
        ExpectPt(lines[0].points[1], 3, 2, 0);
        EXPECT_EQ(lines[0].entity, construction.get());
        EXPECT_EQ(lines[0].mode, c.drawnMode);
    }

    // Trim arrows: ten, across the line in the plane of the direction, 0.04 of the view's width.
    auto cut = Line({{0, 0, 0}, {10, 0, 0}});
    const Pt3D up(0, 0, 1);
    cut->SetTrimArrow(1, &up);
    TestDraw_Clear();
    // Arrow length is a share of the view's width, so without a current view no arrows can be
    // sized and none are drawn.
    cut->DrawGeometry(1);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::VectorArrow).empty());  // no view
    ViewClass view;  // a window 1000 wide
    // The view is a local object, so the global pointer is set for this one draw and taken back
    // right after it.
    gCurrentView = &view;
    cut->DrawGeometry(1);
    gCurrentView = nullptr;
    const std::vector<DrawEvent> arrows = TestDraw_EventsOf(DrawEventKind::VectorArrow);
    ASSERT_EQ(arrows.size(), 10u);
    for (size_t i = 0; i < arrows.size(); ++i) {
        // Ten arrows on a length of 10 sit in the middle of equal parts, at 0.5, 1.5 and so on.
        // Their length is 0.04 * 1000 = 40, and up x direction points them along +y.
        ExpectPt(arrows[i].points[0], 0.5 + double(i), 0, 0);
        EXPECT_EQ(arrows[i].length, 40.0);
        ExpectPt(zdtest::ArrowTip(arrows[i]), 0.5 + double(i), 40, 0);
    }
}

// Keeps the entities the document says were rebuilt, while installed.
struct RebuiltEntities : DocumentEvents {
    // Installing hands back the previous receiver, and the destructor puts it back, so the
    // document is not left with a pointer to a dead object.
    RebuiltEntities() : before(DocEvents_Install(this)) {}
    ~RebuiltEntities() override { DocEvents_Install(before); }
    void EntityRebuilt(EntData* entity) override { entities.push_back(entity); }
    DocumentEvents* before;
    std::vector<EntData*> entities;
};

TEST_F(LineTest, RebuiltLinesAndPointsAreAnnounced) {
    auto line = Line({{0, 0, 0}, {1, 0, 0}});
    PointClass point;
    const Pt3D p(1, 2, 3);
    point.AssignPts(&p, 1);
    // Created after the points are assigned, so just the calls below are recorded, and destroyed
    // before the line and the point.
    RebuiltEntities rebuilt;
    EXPECT_EQ(line->Changed(), 1);
    point.Changed();
    line->Tessellate(2, 0, 0);  // a display rebuild in mode 2 announces it too
    // Mode 0 rebuilds without an announcement, which is why four calls give three entries.
    line->Tessellate(0, 0, 0);
    ASSERT_EQ(rebuilt.entities.size(), 3u);
    EXPECT_EQ(rebuilt.entities[0], line.get());
    EXPECT_EQ(rebuilt.entities[1], &point);
    EXPECT_EQ(rebuilt.entities[2], line.get());
}

} // namespace
