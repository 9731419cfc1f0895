// Tests of the linear dimensions' geometry: directions, offsets and lines, the points taken from
// attached entities, moves and transforms, extents, drawing and explosion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/recording_draw.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "dimensions/dim_attach.h"
#include "dimensions/dimen_class.h"
#include "document/active_view.h"
#include "document/draw_target.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "views/view_geometry.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"

namespace {

using zdtest::EntityTest;

// The link type under which Attach ties a parent to a dimension.
constexpr uint8_t kLinkDimText = 78;

// The default tolerance suits points computed directly; callers pass a wider one for points that
// come from the kernel or depend on a movement tolerance.
void ExpectAt(const Pt3D& got, const Pt3D& want, const char* what, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Gives each test a document and two helpers. Make builds a dimension from two or three points
// without rebuilding it, so a test can call single steps such as ComputeLines or UpdateFromLinks,
// or the whole rebuild through Changed. Attach links parents in order: the first supplies P0 and
// the second P1, while a single parent supplies both. The tests then compare Pts, DimLinePts and
// WitnessPts with points worked out by hand.
class HVPDimTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // A dimension of standard 1 (its texts in the stroke font) in the XY plane.
    static std::unique_ptr<HVPDim> Make(uint8_t kind, std::vector<Pt3D> points) {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1);
        auto d = std::make_unique<HVPDim>(&record);
        d->Header.subtype = kind;
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        // Two points are allowed as well; the third is then created by the first rebuild.
        d->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        // As the creators do: the offset agrees with the third point.
        HVPDim::UpdateExtensions(*d);
        return d;
    }
    void Attach(EntData* parent, DimenClass* d) {
        LinkMgr::AddLink(parent, d, kLinkDimText, 0, 1);
    }
};

// Runs the steps separately first, to see the bare lines, and then the whole rebuild, which also
// fits the text and may break the line.
TEST_F(HVPDimTest, TheLinesFollowTheKindThePointsAndTheOffset) {
    struct Case {
        const char* name;
        uint8_t kind;
        Pt3D p0, p1, p2;
        // Signed along the offset direction, which is the direction from P0 to P1 turned a quarter
        // to the left. It is counted from the measured point nearer to the line.
        double offset;  // FirstOffset after the offset is taken from P2
        Pt3D dim0, dim1;  // the dimension line's ends
        // w0 to w1 is the extension line at P0, w2 to w3 the one at P1. Each starts 0.05 from its
        // measured point and ends 0.05 beyond the dimension line.
        Pt3D w0, w1, w2, w3;
        double measured;
    };
    // The gap and the overshoot follow the side the line is on, not the sign of the offset: in the
    // reversed case with P2 above, the offset is -1 but the extension lines still run from y =
    // 0.05 up to 1.05. For the oblique case the direction is (0.6, 0.8) and the offset direction
    // (-0.8, 0.6), so the gap of 0.05 becomes (-0.04, 0.03). Coinciding points give no direction,
    // and everything collapses onto them with offset 0.
    const Case cases[] = {
        {"horizontal", kDimHorizontal, {0, 0, 0}, {4, 0, 0}, {2, 1, 0}, 1, {0, 1, 0}, {4, 1, 0},
         {0, 0.05, 0}, {0, 1.05, 0}, {4, 0.05, 0}, {4, 1.05, 0}, 4},
        // P1 left of P0: the offset direction turns to -Y, and P2 above still gives a line
        // through P2 with a negative offset; P2 below is on the offset side.
        {"horizontal reversed, P2 above", kDimHorizontal, {4, 0, 0}, {0, 0, 0}, {2, 1, 0}, -1,
         {4, 1, 0}, {0, 1, 0}, {4, 0.05, 0}, {4, 1.05, 0}, {0, 0.05, 0}, {0, 1.05, 0}, 4},
        {"horizontal reversed, P2 below", kDimHorizontal, {4, 0, 0}, {0, 0, 0}, {2, -1, 0}, 1,
         {4, -1, 0}, {0, -1, 0}, {4, -0.05, 0}, {4, -1.05, 0}, {0, -0.05, 0}, {0, -1.05, 0}, 4},
        // The nearer measured point counts: P1 is 1 below the line, P0 3 below it.
        {"horizontal, nearer point", kDimHorizontal, {0, -2, 0}, {4, 0, 0}, {2, 1, 0}, 1,
         {0, 1, 0}, {4, 1, 0}, {0, -1.95, 0}, {0, 1.05, 0}, {4, 0.05, 0}, {4, 1.05, 0}, 4},
        // Level points: the offset direction is -X, so a line at x = -1 has offset 1.
        {"vertical", kDimVertical, {0, 0, 0}, {0, 3, 0}, {-1, 1, 0}, 1, {-1, 0, 0}, {-1, 3, 0},
         {-0.05, 0, 0}, {-1.05, 0, 0}, {-0.05, 3, 0}, {-1.05, 3, 0}, 3},
        {"vertical, level points", kDimVertical, {0, 0, 0}, {3, 0, 0}, {-1, 1, 0}, 1,
         {-1, 0, 0}, {-1, 0, 0}, {-0.05, 0, 0}, {-1.05, 0, 0}, {2.95, 0, 0}, {-1.05, 0, 0}, 0},
        {"oblique", kDimOblique, {0, 0, 0}, {3, 4, 0}, {-0.8 + 1.5, 0.6 + 2, 0}, 1,
         {-0.8, 0.6, 0}, {2.2, 4.6, 0}, {-0.04, 0.03, 0}, {-0.84, 0.63, 0}, {2.96, 4.03, 0},
         {2.16, 4.63, 0}, 5},
        {"linear, coinciding points", kDimLinear, {1, 1, 0}, {1, 1, 0}, {2, 2, 0}, 0, {1, 1, 0},
         {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, 0},
        {"oblique, coinciding points", kDimOblique, {1, 1, 0}, {1, 1, 0}, {2, 2, 0}, 0,
         {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make(c.kind, {c.p0, c.p1, c.p2});
        // Make has already done this once; a second call must leave the offset as it is.
        HVPDim::UpdateExtensions(*d);
        EXPECT_NEAR(d->GetFirstOffset(true), c.offset, 1e-9);
        // Fills DimLinePts and WitnessPts without looking at the text, so both pieces still cover
        // the whole line.
        HVPDim::ComputeLines(*d);
        ExpectAt(d->DimLinePts[0], c.dim0, "dimension line start");
        ExpectAt(d->DimLinePts[1], c.dim1, "dimension line end");
        ExpectAt(d->DimLinePts[2], c.dim0, "one piece");
        ExpectAt(d->DimLinePts[3], c.dim1, "one piece");
        ExpectAt(d->WitnessPts[0], c.w0, "first extension line start");
        ExpectAt(d->WitnessPts[1], c.w1, "first extension line end");
        ExpectAt(d->WitnessPts[2], c.w2, "second extension line start");
        ExpectAt(d->WitnessPts[3], c.w3, "second extension line end");
        // The whole rebuild keeps the arrow tips and measures between them.
        ASSERT_EQ(d->Changed(), 1);
        // Level points in a vertical dimension and coinciding points measure 0, and the rebuild
        // has to succeed for them too.
        EXPECT_NEAR(d->MeasureValue(), c.measured, 1e-9);
        // Part 0 is the value text, which the rebuild creates even when the measured length is 0.
        ASSERT_NE(d->GetPart(0), nullptr);
    }
}

TEST_F(HVPDimTest, TwoPointsGetTheirThirdAtTheMiddleOfTheDimensionLine) {
    struct Case {
        uint8_t kind;
        Pt3D p0, p1;
        Pt3D middle;
    };
    // FirstOffset of standard 1 from the measured point ahead along the offset direction.
    DimStdDef record;
    DimStdDef::InitForStandard(&record, 1);
    // Read from the standard, so the expected places follow its value.
    const double f = record.FirstOffset;
    // With a zero offset the line would run through the measured points, and the cases could not
    // tell which of them it was placed from.
    ASSERT_GT(f, 0.0);
    // The line clears the point that lies further along the offset direction. With P1 at (4, 1),
    // it is at y = 1 + f and its middle at x = 2; measured from P0 it would be at y = f.
    const Case cases[] = {
        {kDimHorizontal, {0, 0, 0}, {4, 0, 0}, {2, f, 0}},
        {kDimHorizontal, {0, 0, 0}, {4, 1, 0}, {2, 1 + f, 0}},   // P1 ahead along +Y
        {kDimHorizontal, {0, 1, 0}, {4, 0, 0}, {2, 1 + f, 0}},   // P0 ahead: from P0 (t0 < 0)
        {kDimVertical, {0, 0, 0}, {0, 2, 0}, {-f, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.p1.y);
        // Just P0 and P1 are passed, so NumDefPts becoming 3 shows that the rebuild added the
        // third point.
        auto d = Make(c.kind, {c.p0, c.p1});
        ASSERT_EQ(d->Changed(), 1);
        ASSERT_EQ(d->NumDefPts, 3);
        // Uses the outer ends 0 and 3, since the inner ends 1 and 2 may have been moved to make
        // room for the text.
        ExpectAt(d->Pts[2], PositionLerp(0.5, d->DimLinePts[0], d->DimLinePts[3]), "middle");
        ExpectAt(d->Pts[2], c.middle, "place");
        EXPECT_NEAR(d->GetFirstOffset(true), f, 1e-9);
        // Setting the offset moves P2 onto it, and the line follows at the next rebuild.
        d->SetFirstOffset(f + 1, true);
        ASSERT_EQ(d->Changed(), 1);
        EXPECT_NEAR(d->GetFirstOffset(true), f + 1, 1e-9);
        // P2 moves straight along the offset direction: in the first case from (2, f) to (2, f +
        // 1), a distance of 1.
        EXPECT_NEAR(Pt3DDistance(d->Pts[2], c.middle), 1.0, 1e-9);
    }
}

// A view whose viewing direction is fixed, standing for the current view.
class FixedView : public ActiveView {
public:
    explicit FixedView(const Pt3D& direction) : direction_(direction) {}
    // Reports a current view, so that the direction below is there to be used.
    bool Exists() const override { return true; }
    Pt3D ViewDirection() const override { return direction_; }

private:
    Pt3D direction_;
};

// Which points move depends on the selection made with SetRefs. Each block builds its own
// dimension, selects points, applies one move and checks the result without calling Changed, so
// Transform itself has to bring the lines up to date.
TEST_F(HVPDimTest, MovesCarryTheDimensionLineOrFollowTheMeasuredPoints) {
    FixedView view(Pt3D(0, 0, 1));
    // The view is a local object, so the previous one is kept and put back at the end of the test.
    ActiveView* before = Doc_InstallActiveView(&view);
    auto moveBy = [](const Pt3D& v) {
        Matrix3D m;
        m.Translate(v.x, v.y, v.z);
        return m;
    };
    {
        SCOPED_TRACE("no point selection: only P2 moves, back into the plane along the view");
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}});
        ASSERT_EQ(d->Changed(), 1);
        const Matrix3D m = moveBy(Pt3D(1, 2, 3));
        // P2 goes from (2, 1, 0) to (3, 3, 3) and is then brought back along the viewing direction
        // Z to (3, 3, 0). The measured points stay, so the offset becomes 3.
        d->Transform(XFORM_REFS_ONLY, &m);
        ExpectAt(d->Pts[0], Pt3D(0, 0, 0), "P0");
        ExpectAt(d->Pts[1], Pt3D(4, 0, 0), "P1");
        ExpectAt(d->Pts[2], Pt3D(3, 3, 0), "P2");
        EXPECT_NEAR(d->GetFirstOffset(true), 3, 1e-9);
        ExpectAt(d->DimLinePts[0], Pt3D(0, 3, 0), "line");
    }
    {
        SCOPED_TRACE("one measured point stretched: P2 keeps its fraction of the line");
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}});
        ASSERT_EQ(d->Changed(), 1);
        const int32_t one[1] = {1};
        // The list holds indices into Pts, so this selects P1 alone.
        d->SetRefs(1, one, 0);
        const Matrix3D m = moveBy(Pt3D(4, 0, 0));
        d->Transform(XFORM_REFS_ONLY, &m);
        ExpectAt(d->Pts[1], Pt3D(8, 0, 0), "P1");
        // P2 was at x = 1 on a line from 0 to 4, a quarter along. The line now reaches 8, so the
        // quarter is at x = 2, and the height of 1 is kept.
        ExpectAt(d->Pts[2], Pt3D(2, 1, 0), "a quarter of the line");
    }
    {
        SCOPED_TRACE("two selected points: P2 moves by the vector");
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}});
        ASSERT_EQ(d->Changed(), 1);
        const int32_t two[2] = {0, 1};
        d->SetRefs(2, two, 0);
        const Matrix3D m = moveBy(Pt3D(1, 1, 0));
        d->Transform(XFORM_REFS_ONLY, &m);
        // P2 is not in the selection but still moves by (1, 1, 0), since both measured points do.
        // The length between them stays 4.
        ExpectAt(d->Pts[2], Pt3D(2, 2, 0), "P2");
        EXPECT_NEAR(d->MeasureValue(), 4, 1e-9);
    }
    {
        SCOPED_TRACE("P2 selected: the offset follows it");
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}});
        ASSERT_EQ(d->Changed(), 1);
        const int32_t third[1] = {2};
        d->SetRefs(1, third, 0);
        const Matrix3D m = moveBy(Pt3D(0, -3, 0));
        d->Transform(XFORM_REFS_ONLY, &m);
        // P2 drops from y = 1 to y = -2 while the measured points stay at y = 0, so the offset
        // changes its sign.
        EXPECT_NEAR(d->GetFirstOffset(true), -2, 1e-9);
        ExpectAt(d->DimLinePts[0], Pt3D(0, -2, 0), "line below");
    }
    {
        SCOPED_TRACE("all points selected: the whole dimension moves, texts too");
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {1, 1, 0}});
        ASSERT_EQ(d->Changed(), 1);
        // Taken before the move, to compare the text's position with it afterwards.
        const Pt3D text = d->GetPart(0)->RefPts(0);
        const int32_t all[3] = {0, 1, 2};
        d->SetRefs(3, all, 0);
        const Matrix3D m = moveBy(Pt3D(0, 5, 0));
        d->Transform(XFORM_REFS_ONLY, &m);
        ExpectAt(d->Pts[0], Pt3D(0, 5, 0), "P0");
        // Checks the text itself, which would stay behind if just the definition points were
        // transformed.
        ExpectAt(d->GetPart(0)->RefPts(0), text + Pt3D(0, 5, 0), "value text");
    }
    Doc_InstallActiveView(before);
}

TEST_F(HVPDimTest, TheMeasuredPointsComeFromTheAttachedEntities) {
    ASSERT_TRUE(KernelStart());  // the nearest points of two curves come from the kernel
    {
        SCOPED_TRACE("one line gives both ends; the swap flag exchanges them");
        for (bool swapped : {false, true}) {
            // Neither end coincides with the dimension's own points, so a result left at the old
            // points would be noticed.
            LineClass line(Pt3D(1, 1, 0), Pt3D(6, 1, 0));
            auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}});
            d->AttachPoint[0] = kAttachStart;
            d->AttachPoint[1] = kAttachEnd;
            if (swapped)
                d->SetDimFlags(kDimFlagSwapped);
            // A single link serves both measured points; AttachPoint tells which end of the line
            // each one takes.
            Attach(&line, d.get());
            // Updates the measured points without the rest of the rebuild, so the points are seen
            // before any fitting.
            HVPDim::UpdateFromLinks(*d);
            ExpectAt(d->Pts[0], swapped ? Pt3D(6, 1, 0) : Pt3D(1, 1, 0), "P0");
            ExpectAt(d->Pts[1], swapped ? Pt3D(1, 1, 0) : Pt3D(6, 1, 0), "P1");
            // Removes the link while both objects still exist; each of the following blocks does
            // the same.
            LinkMgr::Unlink(&line, d.get());
        }
    }
    {
        SCOPED_TRACE("linear on a line and a circle's centre");
        LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        CircleClass circle(Pt3D(3, 4, 0), 1.0);
        auto d = Make(kDimLinear, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        // The other parent decides where on the line the point falls: the foot of the centre (3,
        // 4, 0) on the X axis is (3, 0, 0), not the middle of the line at x = 5.
        d->AttachPoint[0] = kAttachMiddle;
        d->AttachPoint[1] = kAttachCentre;
        Attach(&line, d.get());
        Attach(&circle, d.get());
        HVPDim::UpdateFromLinks(*d);
        ExpectAt(d->Pts[0], Pt3D(3, 0, 0), "nearest the centre", 1e-6);
        ExpectAt(d->Pts[1], Pt3D(3, 4, 0), "the centre", 1e-6);
        LinkMgr::Unlink(&line, d.get());
        LinkMgr::Unlink(&circle, d.get());
    }
    {
        SCOPED_TRACE("linear on two skew lines: their closest pair");
        LineClass a(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        LineClass b(Pt3D(4, -5, 2), Pt3D(4, 5, 2));
        auto d = Make(kDimLinear, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        // The lines are 2 apart along Z, so the dimension needs a plane that contains Z; the XY
        // plane set by Make does not.
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 0, 1));
        d->AttachPoint[0] = 7;
        d->AttachPoint[1] = 7;
        Attach(&a, d.get());
        Attach(&b, d.get());
        HVPDim::UpdateFromLinks(*d);
        // The first line runs along X at z = 0 and the second along Y at x = 4, z = 2. They come
        // closest at x = 4, y = 0.
        ExpectAt(d->Pts[0], Pt3D(4, 0, 0), "on the first", 1e-6);
        ExpectAt(d->Pts[1], Pt3D(4, 0, 2), "on the second", 1e-6);
        LinkMgr::Unlink(&a, d.get());
        LinkMgr::Unlink(&b, d.get());
    }
    {
        SCOPED_TRACE("linear on a point entity: its point, no curve operation");
        PointClass point;
        const Pt3D at(2, 5, 0);
        point.AssignPts(&at, 1);
        LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        auto d = Make(kDimLinear, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        d->AttachPoint[0] = 0;
        d->AttachPoint[1] = 7;
        // Attached first, so the point supplies P0 and the line P1. The second measured point is
        // then the foot of (2, 5, 0) on the line, (2, 0, 0).
        Attach(&point, d.get());
        Attach(&line, d.get());
        HVPDim::UpdateFromLinks(*d);
        ExpectAt(d->Pts[0], Pt3D(2, 5, 0), "the point", 1e-6);
        ExpectAt(d->Pts[1], Pt3D(2, 0, 0), "nearest it", 1e-6);
        LinkMgr::Unlink(&point, d.get());
        LinkMgr::Unlink(&line, d.get());
    }
}

TEST_F(HVPDimTest, AMovedParentCarriesTheDimensionLineAlong) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {1, 2, 0}});
    d->AttachPoint[0] = kAttachStart;
    d->AttachPoint[1] = kAttachEnd;
    Attach(&line, d.get());
    // The line's ends equal the points the dimension was built with, so this rebuild finds no
    // movement and leaves P2 alone.
    ASSERT_EQ(d->Changed(), 1);
    ExpectAt(d->Pts[2], Pt3D(1, 2, 0), "unmoved");
    // Moved by less than the tolerance: P2 stays.
    line.SetPts(1, Pt3D(4.0005, 0, 0));
    // The parent is rebuilt first, as the dimension reads its ends during its own Changed.
    line.Changed();
    ASSERT_EQ(d->Changed(), 1);
    ExpectAt(d->Pts[2], Pt3D(1, 2, 0), "within the tolerance");
    // Stretched to 8 and lifted by 1: a quarter along, 2 above.
    const Pt3D ends[2] = {Pt3D(0, 1, 0), Pt3D(8, 1, 0)};
    line.AssignPts(ends, 2);
    line.Changed();
    ASSERT_EQ(d->Changed(), 1);
    ExpectAt(d->Pts[0], Pt3D(0, 1, 0), "P0");
    ExpectAt(d->Pts[1], Pt3D(8, 1, 0), "P1");
    // The wider tolerance allows for the small move before. If the fraction is taken over 4.0005,
    // P2 lands at 8 / 4.0005 = 1.99975 instead of 2.
    ExpectAt(d->Pts[2], Pt3D(2, 3, 0), "P2", 1e-3);
    EXPECT_NEAR(d->MeasureValue(), 8, 1e-9);
}

// An attachment that names nothing (an edge id the solid no longer has, a parent that is no
// curve) leaves its measured point where it was; the rebuild goes on.
TEST_F(HVPDimTest, AnUnresolvedAttachmentKeepsTheMeasuredPoint) {
    ASSERT_TRUE(KernelStart());
    SolidClass block;
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 2, 1), &body).ok());
    // The ids run on from the faces to the edges, so no face shares an id with an edge. A block
    // has 6 faces and 12 edges, which uses ids 1 to 18 and leaves 9999 unused.
    int32_t id = 1;
    for (KernelKind kind : {KernelKind::Face, KernelKind::Edge})
        for (int32_t i = 1; i <= KernelCount(body, kind); ++i)
            GEI_SetEntityId(KernelRef{body, kind, i}, id++);
    // Ties the numbered body to the solid, so the ids have to be set before this call.
    ASSERT_EQ(GEI_SetEntity(&block, body, 0), 1);
    LineClass line(Pt3D(-3, 0, 0), Pt3D(-1, 0, 0));
    TextClass text;
    EntData* seconds[] = {&block, &text};
    for (EntData* second : seconds) {
        SCOPED_TRACE(second == &block ? "an edge id that is gone" : "a text parent");
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}});
        d->AttachPoint[0] = kAttachStart;
        d->AttachPoint[1] = kAttachStart;
        // Matters for the block, where it names an edge that does not exist; the text fails in its
        // own way, having no curve to give a point.
        d->AttachId[1] = 9999;
        Attach(&line, d.get());
        Attach(second, d.get());
        // The rebuild must report success although one of the two attachments gives no point.
        ASSERT_EQ(d->Changed(), 1);
        ExpectAt(d->Pts[0], Pt3D(-3, 0, 0), "the resolved point follows its line");
        ExpectAt(d->Pts[1], Pt3D(4, 0, 0), "the unresolved point stays");
        // P0 has moved to x = -3 and P1 is still at x = 4, so the dimension measures 7, a mix of a
        // followed and a kept point.
        EXPECT_NEAR(d->MeasureValue(), 7, 1e-9);
        LinkMgr::Unlink(&line, d.get());
        LinkMgr::Unlink(second, d.get());
    }
    // An edge that is there gives its point.
    ASSERT_GT(block.EdgeCurves.GetCount(), 0);
    // The cast to a curve gives null for an item of another type, which the next check catches
    // before the edge is used.
    auto* edge = dynamic_cast<CurveClass*>(static_cast<EntData*>(block.EdgeCurves.GetItem(0)));
    ASSERT_NE(edge, nullptr);
    auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}});
    d->AttachId[0] = edge->GetEdgeId();
    d->AttachPoint[0] = kAttachStart;
    EntData* used = nullptr;
    // Returns the point and also reports through its last argument which curve it came from: the
    // edge inside the solid, not the solid that was passed in.
    const Pt3D p = HVPDim::GetAttachedPoint(*d, &block, 0, &used);
    EXPECT_EQ(used, edge);
    Pt3D start;
    // Parameter 0 is the start of the edge, which is what kAttachStart asks for.
    edge->Evaluate(0, 0.0, &start, nullptr);
    ExpectAt(p, start, "the edge's start");
    // Takes the body off the solid before the solid goes out of scope.
    GEI_SetEntity(&block, nullptr, 0);
}

// Compares the two arrow types: 6 widens the extents and 5 leaves them at the bounds of the lines.
TEST_F(HVPDimTest, TheSlashLeftArrowWidensTheExtents) {
    for (int16_t type : {5, 6}) {
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}});
        d->SetArrowType(type);
        ASSERT_EQ(d->Changed(), 1);
        // Starts with the minimum above the maximum, so the first point taken in replaces both.
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        HVPDim::ExtendExtents(*d, &lo, &hi);
        Pt3D plainLo(1e12, 1e12, 1e12), plainHi(-1e12, -1e12, -1e12);
        Pt3DArrayBounds(d->WitnessPts, 4, 0, 0, &plainLo, &plainHi);
        Pt3DArrayBounds(d->DimLinePts, 4, 0, 0, &plainLo, &plainHi);
        Pt3D grow = plainHi - plainLo;
        // The margin is 0.1 along the box's diagonal, not 0.1 on each axis. A box 4 wide and 1
        // high grows by about 0.097 in x and 0.024 in y at each corner.
        grow = type == 6 ? Pt3DScaleToLength(grow, 0.1) : Pt3D(0, 0, 0);
        ExpectAt(lo, plainLo - grow, "minimum");
        ExpectAt(hi, plainHi + grow, "maximum");
    }
}

TEST_F(HVPDimTest, DrawingPutsTheArrowsAtTheTipsAndTheExtensionLinesTheWitnessFlagsKeep) {
    // The drawing goes to a recording target, so the test can look at single events afterwards.
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    for (int16_t witnessEnd : {1, 0}) {
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}});
        d->SetWitnessEnd(witnessEnd);
        d->SetArrowType(2);
        // Drops the events of the previous pass; without this the arrowheads and lines of both
        // passes would be counted together.
        out.Reset();
        d->DrawGeometry(1);  // never built: the first drawing builds it
        const auto arrows = zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Arrowhead);
        ASSERT_EQ(arrows.size(), 2u);
        ExpectAt(arrows[0].points[0], d->DimLinePts[0], "first tip");
        // Each arrowhead gets its tip and the inner end of its own piece, which gives its
        // direction: 1 to 0 for the first, 2 to 3 for the second.
        ExpectAt(arrows[0].points[1], d->DimLinePts[1], "first from");
        ExpectAt(arrows[1].points[0], d->DimLinePts[3], "second tip");
        ExpectAt(arrows[1].points[1], d->DimLinePts[2], "second from");
        EXPECT_EQ(arrows[0].value, 2);
        EXPECT_DOUBLE_EQ(arrows[0].length, d->GetArrowLength(true));
        // The third point of the event is the normal of the plane the arrowhead lies in, +Z for a
        // dimension in the XY plane.
        ExpectAt(arrows[0].points[2], Pt3D(0, 0, 1), "in the dimension plane");
        // Counts vertical two-point lines that start below y = 0.1. The extension lines start at y
        // = 0.05, while the dimension line is at y = 1, so it is left out.
        int witness = 0;
        for (const auto& e : zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline))
            if (e.points.size() == 2 && e.points[0].x == e.points[1].x && e.points[0].y < 0.1)
                ++witness;
        // The first extension line is drawn in both passes, the second when the flag is 1: two
        // lines, then one.
        EXPECT_EQ(witness, 1 + witnessEnd);
    }
}

// Mode 7 draws a frame around the text and mode 8 a line under it; both use the grown outline.
TEST_F(HVPDimTest, FramedAndUnderlinedTolerancesDrawTheTextOutline) {
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    for (int16_t mode : {7, 8}) {
        SCOPED_TRACE(mode);
        auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}});
        d->SetTolDisplayMode(mode);
        ASSERT_EQ(d->Changed(), 1);
        Pt3D box[5];
        // Has to use the same growth as the drawing, since the corners are compared to 1e-9.
        ASSERT_TRUE(d->GetTextBoxExtents(kDimBoxGrow, box));
        out.Reset();
        HVPDim::Draw(*d, 1);
        // The checks below run just for a matching line, so without this flag a drawing with no
        // frame or underline would pass.
        bool found = false;
        for (const auto& e : zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline)) {
            // The frame is one closed line of five points, the fifth repeating the first corner.
            if (mode == 7 && e.points.size() == 5) {
                for (int i = 0; i < 5; ++i)
                    ExpectAt(e.points[static_cast<size_t>(i)], box[i], "the outline");
                found = true;
            }
            // The underline is picked out by x alone; its height is left to the checks inside, so
            // a line at the wrong height fails instead of being passed over.
            if (mode == 8 && e.points.size() == 2 && std::fabs(e.points[0].x - box[3].x) < 1e-12 &&
                std::fabs(e.points[1].x - box[4].x) < 1e-12) {
                ExpectAt(e.points[0], box[3], "the underline's start");
                ExpectAt(e.points[1], box[4], "the underline's end");
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(HVPDimTest, ExplodeGivesTheArrowedHalvesAndTheKeptExtensionLines) {
    auto d = Make(kDimHorizontal, {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}});
    d->SetArrowType(2);
    d->SetArrowLength(0.3, true);
    d->SetArrowHeight(0.1, true);
    // Turns off the first extension line, so the explosion has to leave out exactly that one.
    d->SetWitnessStart(0);
    ASSERT_EQ(d->Changed(), 1);
    std::vector<std::unique_ptr<EntData>> list;
    const int32_t n = d->Explode(&list);
    int32_t texts = 0;
    // The number of texts depends on which parts the dimension has. It is counted here, because
    // the lines follow the texts in the list.
    for (int32_t i = 0; i < kDimParts; ++i)
        texts += d->GetPart(i) ? 1 : 0;
    // The three extra entities are the two halves of the dimension line and the one extension line
    // that is kept.
    ASSERT_EQ(n, texts + 3);
    for (int32_t i = 0; i < texts; ++i)
        EXPECT_EQ(list[static_cast<size_t>(i)]->Header.typeCode, QEN_TEXT);
    // The order is fixed: texts, first half, second half, extension line. With one text, the lines
    // are at 1, 2 and 3.
    auto* first = dynamic_cast<LineClass*>(list[static_cast<size_t>(texts)].get());
    auto* second = dynamic_cast<LineClass*>(list[static_cast<size_t>(texts + 1)].get());
    auto* witness = dynamic_cast<LineClass*>(list[static_cast<size_t>(texts + 2)].get());
    ASSERT_TRUE(first && second && witness);
    ExpectAt(first->Pts[0], d->DimLinePts[0], "first half");
    // Tips are compared at the outer ends, the start of the first half and the end of the second,
    // as the inner ends depend on the room the text takes.
    ExpectAt(second->Pts[1], d->DimLinePts[3], "second half");
    const dsLineFont& a = first->Header.lineStyle;
    const dsLineFont& b = second->Header.lineStyle;
    // Each half carries one arrowhead, at its outer end. A flag at the inner end would draw an
    // extra arrow next to the text.
    EXPECT_EQ(a.GetArrowStartFlag(), 1);
    EXPECT_EQ(a.GetArrowEndFlag(), 0);
    EXPECT_EQ(a.GetArrowStart(), 2);
    EXPECT_EQ(b.GetArrowStartFlag(), 0);
    EXPECT_EQ(b.GetArrowEndFlag(), 1);
    EXPECT_EQ(b.GetArrowEnd(), 2);
    // Compared as float, the type of the expected values; 0.3 and 0.1 have no exact binary form.
    EXPECT_FLOAT_EQ(a.GetArrowLength(), 0.3f);
    EXPECT_FLOAT_EQ(b.GetArrowWidth(), 0.1f);
    // Only the second extension line is kept.
    ExpectAt(witness->Pts[0], d->WitnessPts[2], "second extension line");
    // An extension line is a plain line, so the arrows set on the dimension must not be passed on
    // to it.
    EXPECT_EQ(witness->Header.lineStyle.GetArrowStartFlag(), 0);
    EXPECT_EQ(witness->Header.lineStyle.GetArrowEndFlag(), 0);
}

} // namespace
