// Tests of the fitting of a linear dimension's line, arrows and text: leaders to a text outside
// the extension lines, arrows outside, and the line broken at the text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dimensions/dimen_class.h"
#include "document/entity_test_support.h"
#include "entities/text_class.h"
#include "math/point_geometry.h"

namespace {

using zdtest::EntityTest;

// Gives each test an open document, made after the base fixture is up, before a dimension is
// built. The one test runs a table of rows: it measures the text outline's width W on a roomy
// dimension, builds a fresh dimension for each row, rebuilds it with Changed, and then compares
// the two pieces in DimLinePts and the outline with what the row expects.
class HVPDimFitTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
};

// One row: a dimension with a fixed text "MMMM" of height 0.25, P0 at the origin and P1 at the
// span c along the measuring direction, the dimension line 1 off; what the fitting must give,
// checked on the dimension and the outline of its texts (the outline the fitting used).
struct Row {
    const char* name;
    // Goes into Header.subtype, and also decides whether the tips are compared by x or by y.
    uint8_t kind;
    uint8_t placement;
    double span;      // c, in widths W of the text outline when relative is set
    // When set, the span is multiplied by W, so that the row stays on its side of the fits or does
    // not fit boundary whatever width the font gives.
    bool relative;
    double location;  // P2's parameter along the measured points (0 at P0, 1 at P1)
    // Zero is a case of its own: a horizontal dimension then uses three arrow lengths, a vertical
    // one has no leader.
    double leader;
    double arrowLength;
    int16_t arrowType;
    // Called after the rebuild. In box, corners 0 and 3 are the ends of one long side and corners
    // 0 and 1 span the height; w is the probe's width, h the height of this row's own outline.
    std::function<void(const DimenClass&, const Pt3D box[5], double c, double w, double h)> check;
};

// Compares by coordinate with an absolute tolerance; the expectations are not fatal, so one wrong
// point reports each coordinate that is off.
void Near(const Pt3D& got, const Pt3D& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

TEST_F(HVPDimFitTest, TheLineArrowsAndTextFitEachOther) {
    // The text outline's width W (grown as the fitting grows it for placements 1 and 2) comes
    // from a probe with room to spare; each row's check gets the height of its own outline.
    auto make = [](uint8_t kind, uint8_t placement, double c, double location, double leader,
                   double arrowLength, int16_t arrowType) {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1);
        auto d = std::make_unique<HVPDim>(&record);
        d->Header.subtype = kind;
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetTextPlacement(placement);
        // The value text is switched off here, so the fixed "MMMM" set below decides the outline
        // and the measured length cannot change its width.
        d->SetAutoValue(0);
        d->SetFontHeight(0.25, true);
        d->SetTextPart(0, "MMMM");
        d->SetArrowLeader(leader, true);
        d->SetArrowLength(arrowLength, true);
        d->SetArrowType(arrowType);
        // Horizontal: along +X, the line at y = 1; vertical: along +Y, the line at x = -1.
        const bool vertical = kind == kDimVertical;
        // P0 and P1 lie on the measuring axis and P2 one unit off it. With c = 4 and location 1.5,
        // a horizontal row gets P2 = (6, 1, 0), past P1.
        const Pt3D p0(0, 0, 0);
        const Pt3D p1 = vertical ? Pt3D(0, c, 0) : Pt3D(c, 0, 0);
        const Pt3D p2 = vertical ? Pt3D(-1, location * c, 0) : Pt3D(location * c, 1, 0);
        const Pt3D pts[3] = {p0, p1, p2};
        d->AssignPts(pts, 3);
        // Takes the offset from P2. It has to follow AssignPts, as the points it works from are
        // set there.
        HVPDim::UpdateExtensions(*d);
        return d;
    };
    // Asks for the outline with the same growth as the fitting: none for Over and Under,
    // kDimBoxGrow otherwise. A different growth would shift the edges that the rows compare to
    // 1e-9.
    auto outline = [](DimenClass& d, Pt3D box[5]) {
        const uint8_t p = d.GetTextPlacement();
        const bool overUnder = p == kDimTextOver || p == kDimTextUnder;
        return d.GetTextBoxExtents(overUnder ? 0 : kDimBoxGrow, box);
    };
    double w = 0;
    {
        // A span of 100 leaves the text far inside the extension lines, so the width is read from
        // an ordinary, centred layout.
        auto probe = make(kDimHorizontal, kDimTextHorizontal, 100, 0.5, 0.2, 0.1, 2);
        ASSERT_EQ(probe->Changed(), 1);
        Pt3D b[5];
        ASSERT_TRUE(outline(*probe, b));
        w = Pt3DDistance(b[0], b[3]);
        // The rows with absolute spans of 0.15, 0.35 and 0.5 count on a text wider than their
        // span, so a narrower outline has to stop the test here.
        ASSERT_GT(w, 0.5);
    }
    const Row rows[] = {
        {"wide text, room for the arrows: leader past the second line, text at its end",
         kDimHorizontal, kDimTextHorizontal, 0.8, true, 0.5, 0.2, 0.1, 2,
         [&](const DimenClass& d, const Pt3D b[5], double c, double, double hh) {
             // The first piece carries the leader, so it ends beyond P1, while the second piece
             // covers the span itself. If W were 1, c would be 0.8 and the leader would end at x =
             // 1.0.
             Near(d.DimLinePts[1], Pt3D(c + 0.2, 1, 0), "leader's end");
             Near(d.DimLinePts[2], Pt3D(0, 1, 0), "second half: the span");
             EXPECT_NEAR(b[0].x, c + 0.2 - 0.1 * hh, 1e-9) << "near edge, a tenth short";
         }},
        {"the same, Over: the far edge at the leader's end", kDimHorizontal, kDimTextOver, 0.6,
         true, 0.5, 0.2, 0.1, 2,
         [&](const DimenClass& d, const Pt3D b[5], double c, double, double hh) {
             Near(d.DimLinePts[1], Pt3D(c + 0.2, 1, 0), "leader's end");
             // Corner 3 is checked here instead of corner 0: text above the line sits over the
             // leader and ends with it, where the other placements start at the leader's end.
             EXPECT_NEAR(b[3].x, c + 0.2 - 0.1 * hh, 1e-9) << "far edge, a tenth short";
         }},
        {"the same, Break In: the near edge", kDimHorizontal, kDimTextBreakIn, 0.8, true, 0.5,
         0.2, 0.1, 2,
         [&](const DimenClass&, const Pt3D b[5], double c, double, double hh) {
             EXPECT_NEAR(b[0].x, c + 0.2 - 0.1 * hh, 1e-9);
         }},
        {"no room for the arrows: both outside on leaders", kDimHorizontal, kDimTextHorizontal,
         0.35, false, 0.5, 0.2, 0.1, 2,
         [&](const DimenClass& d, const Pt3D b[5], double c, double, double hh) {
             // Each piece now runs outward from its own tip. With c = 0.35 the ends are at x =
             // -0.2 and x = 0.55, and the text follows the second leader.
             Near(d.DimLinePts[1], Pt3D(-0.2, 1, 0), "first leader");
             Near(d.DimLinePts[2], Pt3D(c + 0.2, 1, 0), "second leader");
             EXPECT_NEAR(b[0].x, c + 0.2 - 0.1 * hh, 1e-9);
         }},
        {"horizontal without a leader length: three arrow lengths", kDimHorizontal,
         kDimTextHorizontal, 0.15, false, 0.5, 0.0, 0.1, 2,
         [&](const DimenClass& d, const Pt3D[5], double c, double, double) {
             // 3 x 0.1 = 0.3, which puts the ends at x = -0.3 and x = 0.15 + 0.3 = 0.45.
             Near(d.DimLinePts[1], Pt3D(-0.3, 1, 0), "first leader");
             Near(d.DimLinePts[2], Pt3D(c + 0.3, 1, 0), "second leader");
         }},
        {"vertical without a leader length: none", kDimVertical, kDimTextBreakIn, 0.15, false,
         0.5, 0.0, 0.1, 2,
         [&](const DimenClass& d, const Pt3D[5], double, double, double) {
             // Both pieces shrink to a point at their tips, since a leader of length zero adds
             // nothing.
             Near(d.DimLinePts[1], d.DimLinePts[0], "no first leader");
             Near(d.DimLinePts[2], d.DimLinePts[3], "no second leader");
         }},
        {"beyond the second extension line: the line runs to P2, the text a tenth on",
         kDimHorizontal, kDimTextHorizontal, 4, false, 1.5, 0.2, 0.1, 2,
         [&](const DimenClass& d, const Pt3D b[5], double c, double, double hh) {
             // P2 is at 1.5 x 4 = 6, so the first piece goes from the first tip across the span to
             // x = 6. The leader length of 0.2 plays no part in this.
             Near(d.DimLinePts[1], Pt3D(1.5 * c, 1, 0), "to the foot of P2");
             Near(d.DimLinePts[2], Pt3D(0, 1, 0), "the span");
             EXPECT_NEAR(b[0].x, 1.5 * c + 0.1 * hh, 1e-9);
         }},
        {"before the first extension line: mirrored", kDimHorizontal, kDimTextHorizontal, 4,
         false, -0.5, 0.2, 0.1, 2,
         [&](const DimenClass& d, const Pt3D b[5], double c, double, double hh) {
             // P2 is at x = -2. With the tips exchanged, the first piece again starts at the far
             // tip and crosses the span to reach the text, now from x = 4 to x = -2.
             Near(d.DimLinePts[0], Pt3D(c, 1, 0), "tips exchanged");
             Near(d.DimLinePts[3], Pt3D(0, 1, 0), "tips exchanged");
             Near(d.DimLinePts[1], Pt3D(-0.5 * c, 1, 0), "back past the first line");
             EXPECT_NEAR(b[3].x, -0.5 * c - 0.1 * hh, 1e-9);
         }},
        {"the text fits, its arrows do not: arrows outside, text unmoved", kDimHorizontal,
         kDimTextHorizontal, 1.1, true, 0.5, 0.3, 0.1, 2,
         [&](const DimenClass& d, const Pt3D b[5], double c, double, double) {
             Near(d.DimLinePts[1], Pt3D(-0.3, 1, 0), "first leader");
             Near(d.DimLinePts[2], Pt3D(c + 0.3, 1, 0), "second leader");
             // The midpoint of the outline shows that moving the arrows out does not push the text
             // along with them.
             EXPECT_NEAR((b[0].x + b[3].x) / 2, c / 2, 1e-9) << "still centred on P2";
         }},
        {"room to spare: the line breaks at the outline", kDimHorizontal, kDimTextHorizontal, 4,
         true, 0.5, 0.2, 0.1, 2,
         [&](const DimenClass& d, const Pt3D b[5], double c, double, double) {
             // The gap between the pieces is exactly the grown outline, with no further clearance
             // added.
             Near(d.DimLinePts[1], Pt3D(b[0].x, 1, 0), "stops at the left edge");
             Near(d.DimLinePts[2], Pt3D(b[3].x, 1, 0), "starts at the right edge");
             EXPECT_NEAR((b[0].x + b[3].x) / 2, c / 2, 1e-9);
         }},
        {"placement 5: only cut at the middle", kDimHorizontal, kDimTextComputed, 4, true, 0.5,
         0.2, 0.1, 2,
         [&](const DimenClass& d, const Pt3D[5], double c, double, double) {
             // Both inner ends meet at c / 2, so the line has no gap although the text would have
             // room for one.
             Near(d.DimLinePts[1], Pt3D(c / 2, 1, 0), "middle");
             Near(d.DimLinePts[2], Pt3D(c / 2, 1, 0), "middle");
         }},
        {"arrows of long heads take room", kDimHorizontal, kDimTextHorizontal, 0.5, false, 0.5,
         0.1, 0.5, 2,
         [&](const DimenClass& d, const Pt3D[5], double c, double, double) {
             // Differs from the next row only in the arrow type: heads of 0.5 do not fit in a span
             // of 0.5, so both arrows go outside.
             Near(d.DimLinePts[1], Pt3D(-0.1, 1, 0), "outside");
             Near(d.DimLinePts[2], Pt3D(c + 0.1, 1, 0), "outside");
         }},
        {"arrow type none: the room is two leaders", kDimHorizontal, kDimTextHorizontal, 0.5,
         false, 0.5, 0.1, 0.5, 4,
         [&](const DimenClass& d, const Pt3D[5], double c, double, double) {
             // Without heads the arrow length of 0.5 no longer counts. Two leaders need 2 x 0.1 =
             // 0.2, less than the span of 0.5, so just the text moves out and the line ends at
             // 0.6.
             Near(d.DimLinePts[1], Pt3D(c + 0.1, 1, 0), "arrows inside, leader past");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const double c = r.relative ? r.span * w : r.span;
        // A new dimension for each row keeps one fitting from influencing the next.
        auto d = make(r.kind, r.placement, c, r.location, r.leader, r.arrowLength, r.arrowType);
        ASSERT_EQ(d->Changed(), 1);
        Pt3D b[5];
        ASSERT_TRUE(outline(*d, b));
        r.check(*d, b, c, w, Pt3DDistance(b[0], b[1]));
        // Holds for the rows with exchanged tips too, since the measured value is a length without
        // a sign.
        EXPECT_NEAR(d->MeasureValue(), c, 1e-9) << "the arrow tips stay on the extension lines";
        // [0] and [3] are the tips on the extension lines, in either order.
        const Pt3D tips[2] = {d->DimLinePts[0], d->DimLinePts[3]};
        for (const Pt3D& tip : tips) {
            const double along = r.kind == kDimVertical ? tip.y : tip.x;
            // Accepts either order, because a text before the first extension line exchanges the
            // tips. Two tips on the same line would pass here, but not the measured value above.
            EXPECT_TRUE(std::fabs(along) < 1e-9 || std::fabs(along - c) < 1e-9) << along;
        }
    }
}

} // namespace
