// Rebuild Surface: which net each kind of surface is rebuilt as (iso curves for untrimmed ones,
// the four edges or a skin of three for trimmed ones, tiny edges not counted), the deviation
// reported, iso nets that stop at 7 x 7, the failure box, and the swap in the document as one
// undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/istring.h"
#include "document/undo/undo_list.h"
#include "model/gei_face_queries.h"
#include "surfaces/rebuild_surface.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surface_kernel.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

// The tests compare box titles and texts through this lookup. An id without text, or with an empty
// one, becomes its number: 7 gives "Message 7". HasText is asked first, so the pointer is read
// only when there is a text.
std::string Text(uint32_t id) {
    IStringRef text(id);
    return text.HasText() && *text.Text() ? text.Text() : "Message " + std::to_string(id);
}

// Surfaces built here belong to the test and stay outside the document; only the replace test
// hands its surfaces over to it.
class RebuildSurface : public GeiTest {
protected:
    // Samples the height on an n by n grid over the square from 0 to 2 and fits a spline face to
    // it. The step is 2 / (n - 1), so n = 4 gives 0, 0.667, 1.333 and 2; n must be at least 2, or
    // the division has a zero divisor.
    static std::unique_ptr<ASurfClass> Fitted(int32_t n, double (*height)(double, double)) {
        std::vector<Pt3D> points;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                // y varies fastest, so the points of one x lie next to each other in the list.
                const double x = 2.0 * i / (n - 1), y = 2.0 * j / (n - 1);
                points.emplace_back(x, y, height(x, y));
            }
        auto s = std::make_unique<ASurfClass>();
        EXPECT_EQ(GEI_FitSplineSurface(n, n, 1e-6, points.data(), s.get()), 1);
        s->SetSubType(ASURF_KIND_SPLINE_DATA);
        return s;
    }
    // A bilinear patch whose corner (1, 1) sits on corner (1, 0): three edges and a point.
    static std::unique_ptr<ASurfClass> Collapsed() {
        SplineSurfData r;
        r.nu = r.nv = 2;
        r.degreeU = r.degreeV = 1;
        // Degree 1 with two points in a direction needs 2 + 1 + 1 = 4 knots, and equal weights
        // keep the patch non-rational.
        r.knotCountU = r.knotCountV = 4;
        r.knotsU = r.knotsV = {0, 0, 1, 1};
        r.weights.assign(4, 1.0);
        // The second index runs fastest, so the last two entries are the ends of the side u = 1.
        // Being equal, they give that side zero length.
        r.points = {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0)};
        auto s = std::make_unique<ASurfClass>();
        EXPECT_EQ(GEI_MakeSplineFaceFromPoints(&r, s.get()), 1);
        return s;
    }
    // Lists the boxes recorded so far, in order, so a test that wants just its own must call
    // MessageBox_Reset first.
    static std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (const MessageBoxQuestion& q : MSGBOX_Questions())
            out.push_back(q.title);
        return out;
    }
};

double Flat(double, double) { return 0.0; }
// Zero along x = 0 and y = 0 but not along the other two sides, with its peak of 0.2 near (1.57,
// 1.57) inside the square.
double Bump(double x, double y) { return 0.2 * std::sin(x) * std::sin(y); }

TEST_F(RebuildSurface, EachKindOfSurfaceGetsItsNet) {
    struct Case {
        const char* name;
        std::unique_ptr<ASurfClass> surface;
        bool rebuilt;
        std::vector<uint32_t> titles;  // the boxes shown, in order
        uint32_t text;                 // the first box's text
    };
    std::vector<Case> cases;
    cases.push_back({"an untrimmed four-sided surface: its iso curves", Fitted(4, Flat), true,
                     {kRebuildIsoTitle}, kRebuildTextIsoDeviation});
    cases.push_back({"a curved untrimmed four-sided surface: its iso curves", Fitted(5, Bump), true,
                     {kRebuildIsoTitle}, kRebuildTextIsoDeviation});
    cases.push_back({"a trimmed four-sided one: its edges, within 0.01 without sections",
                     Holding(Sheet({Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(2, 2, 0), Pt3D(0.5, 1.5, 0)})),
                     true, {kRebuildTitle}, kRebuildTextDeviation});
    cases.push_back({"a trimmed three-sided one: skinned without a box",
                     Holding(Sheet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0)})), true, {}, 0});
    // The two five-edged cases fail by different routes. This one is first tried by iso curves,
    // which shows a box, and then by its edges, which shows a second; the trimmed one below goes
    // straight to its edges and shows a single box.
    cases.push_back({"an untrimmed plane of five edges: its iso lines touch it at corners only",
                     Holding(Sheet({Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 2, 0), Pt3D(1.5, 3, 0),
                                    Pt3D(0, 2, 0)})),
                     false, {kRebuildIsoTitle, kRebuildTitle}, kRebuildTextIsoDeviation});
    cases.push_back({"a trimmed one of five edges fails", Holding(Sheet({Pt3D(0, 0, 0), Pt3D(3, 0, 0),
                                                  Pt3D(2.5, 1, 0), Pt3D(2, 2, 0), Pt3D(0.5, 1.5, 0)})),
                     false, {kRebuildTitle}, kRebuildTextFailed});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox_Reset();
        EntData* result = nullptr;
        EXPECT_EQ(RebuildSurface_Apply(c.surface.get(), &result), c.rebuilt ? 1 : 0);
        // Owns the result from here on, and a null from a failed rebuild does no harm.
        std::unique_ptr<EntData> made(result);
        EXPECT_EQ(result != nullptr, c.rebuilt);
        std::vector<std::string> want;
        for (uint32_t t : c.titles)
            want.push_back(Text(t));
        EXPECT_EQ(Titles(), want);
        // The skinned case shows no box, so there is no first entry to read.
        if (!MSGBOX_Questions().empty()) {
            // rfind from position 0 is a starts-with test: in the deviation box the measured
            // number follows the fixed text, so the whole string cannot be compared.
            EXPECT_EQ(MSGBOX_Questions()[0].text.rfind(Text(c.text), 0), 0u)
                << MSGBOX_Questions()[0].text;
        }
        // The remaining checks need a rebuilt surface; the failing cases end here.
        if (!result)
            continue;
        EXPECT_EQ(Faces(result), 1);
        // One untrimmed spline face that follows the source.
        double deviation = -1;
        ASSERT_TRUE(Surface_MaxDeviation(c.surface.get(), result, &deviation));
        EXPECT_LT(deviation, kRebuildNetDeviation);
        // The allowance is relative: the flat 2 by 2 sheet has area 4, so it may be off by 0.08.
        EXPECT_NEAR(AreaOf(result), AreaOf(c.surface.get()), 0.02 * AreaOf(c.surface.get()));
    }
}

TEST_F(RebuildSurface, EdgesAreCountedAndSortedIntoTheFamilies) {
    struct Case {
        const char* name;
        std::unique_ptr<ASurfClass> surface;
        bool found;
        int16_t mode;
        int32_t a, b;
    };
    std::vector<Case> cases;
    cases.push_back({"four edges: the first and its opposite, the two touching it",
                     Holding(Sheet({Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(2, 2, 0), Pt3D(0.5, 1.5, 0)})),
                     true, kRebuildFourSided, 2, 2});
    // The last corner is sqrt(0.00003^2 + 0.00004^2) = 0.00005 from the first, so the outline has
    // five edges of which four count, and the result must equal that of the case above.
    cases.push_back({"an edge of 0.00005 is not counted",
                     Holding(Sheet({Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(2, 2, 0), Pt3D(0.5, 1.5, 0),
                                    Pt3D(0.00003, 0.00004, 0)})),
                     true, kRebuildFourSided, 2, 2});
    cases.push_back({"three edges, the second straight", Collapsed(), true, kRebuildSkin, 3, 0});
    cases.push_back({"five edges", Holding(Sheet({Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 2, 0),
                                                  Pt3D(1.5, 3, 0), Pt3D(0, 2, 0)})),
                     false, kRebuildNoMode, 0, 0});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set for each case, so that the counts below never include curves of an earlier
        // surface.
        RebuildCurves curves;
        int16_t mode = -1;
        EXPECT_EQ(RebuildSurface_CollectEdges(c.surface.get(), &curves, &mode), c.found);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(curves.a.GetCount(), c.a);
        EXPECT_EQ(curves.b.GetCount(), c.b);
        // Every curve of the families is the rebuild's own copy.
        for (const qenList* family : {&curves.a, &curves.b})
            for (int32_t i = 0; i < family->GetCount(); ++i)
                for (int32_t k = 0; k < c.surface->EdgeCurves.GetCount(); ++k)
                    EXPECT_NE(family->GetItem(i), c.surface->EdgeCurves.GetItem(k));
    }
    // The untrimmed three-sided patch goes the way of its iso curves, not the skin: the iso
    // net's box comes, whatever the kernel makes of the net over its collapsed side.
    std::unique_ptr<ASurfClass> collapsed = Collapsed();
    MessageBox_Reset();
    EntData* result = nullptr;
    // The return value is left unchecked on purpose, since the test is about the route taken and
    // not about whether this net can be filled.
    RebuildSurface_Apply(collapsed.get(), &result);
    std::unique_ptr<EntData> made(result);
    const std::vector<std::string> titles = Titles();
    // Looks for the title anywhere in the list, because a fallback after the iso attempt may add
    // boxes of its own.
    EXPECT_NE(std::find(titles.begin(), titles.end(), Text(kRebuildIsoTitle)), titles.end());
}

TEST_F(RebuildSurface, IsoNetsThatNeverComeCloseStopAtSevenBySeven) {
    // The iso nets of the collapsed patch never fill: the best deviation stays at its start.
    std::unique_ptr<ASurfClass> collapsed = Collapsed();
    auto rebuilt = std::make_unique<ASurfClass>();
    RebuildCurves curves;
    // Receives the size of the last net tried: the cap when none is good enough, 2 when the first
    // one is accepted.
    int32_t last = 0;
    RebuildSurface_IsoNet(collapsed.get(), &curves, rebuilt.get(), &last);
    EXPECT_EQ(last, kRebuildMaxIsoNet);
    // Calling back() on an empty list is undefined, so this must stop the test before the box is
    // read.
    ASSERT_FALSE(MSGBOX_Questions().empty());
    const MessageBoxQuestion& box = MSGBOX_Questions().back();
    EXPECT_EQ(box.title, Text(kRebuildIsoTitle));
    // Cuts off the fixed text and parses the number behind it. The best deviation starts at 1.0
    // and drops only when a net is filled, so exactly 1.0 shows that none was.
    EXPECT_EQ(std::stod(box.text.substr(Text(kRebuildTextIsoDeviation).size())), 1.0) << box.text;

    // A saddle is met by its first net.
    MessageBox_Reset();
    // The heights come from Flat, so this surface is the plane z = 0 and a net of straight lines
    // already matches it. The curve set and the target surface are reused from the failed run,
    // which must not spoil this one.
    std::unique_ptr<ASurfClass> saddle = Fitted(4, Flat);
    EXPECT_TRUE(RebuildSurface_IsoNet(saddle.get(), &curves, rebuilt.get(), &last));
    EXPECT_EQ(last, 2);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_LE(std::stod(MSGBOX_Questions()[0].text.substr(Text(kRebuildTextIsoDeviation).size())),
              kRebuildIsoDeviation);
}

TEST_F(RebuildSurface, TheSwapIsOneUndoStepAndAFailureReplacesNothing) {
    ASurfClass* old = Holding(Sheet({Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(2, 2, 0),
                                     Pt3D(0.5, 1.5, 0)}))
                          .release();
    // Set before the swap so that the check on the new surface's layer shows it was carried over
    // from the old one.
    old->Header.layer = 1;
    DocEntities()->Add(old);
    const int32_t before = DocEntities()->Count();
    ASurfClass* made = nullptr;
    ASSERT_EQ(RebuildSurface_Replace(old, &made), 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->IsSubType(255), ASURF_KIND_SPLINE_DATA);
    // The old surface is only marked deleted and still counts, so the total grows by one although
    // one surface took the place of another. Undo relies on it still being there.
    EXPECT_EQ(DocEntities()->Count(), before + 1);
    EXPECT_NE(old->IsDeleted(255), 0);
    EXPECT_EQ(made->IsDeleted(255), 0);
    EXPECT_EQ(made->Header.layer, 1);
    // Exactly one step: adding the old surface directly to the document recorded none, and the
    // deletion and the addition made by the swap share theirs.
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(old->IsDeleted(255), 0) << "Undo brings the old surface back";

    // Two loops: nothing is made, the box says so, the document keeps what it had.
    MessageBox_Reset();
    auto outer = SquareLoop(10, 0, 4);
    auto hole = Circle(12, 2, 0.5);
    // The document takes this surface over below, while the two loops stay with the test; the
    // inner block ends the list that refers to them.
    auto* holed = new ASurfClass();
    {
        qenList curves = ListOf({outer.get(), hole.get()});
        ASSERT_EQ(GEI_CoverCurvesToSurface(&curves, holed), 1);
    }
    DocEntities()->Add(holed);
    // Both baselines are taken after the holed surface is added, so any difference comes from the
    // failed replace.
    const int32_t count = DocEntities()->Count();
    const int32_t steps = DocUndo()->CountUndo();
    EXPECT_EQ(RebuildSurface_Replace(holed, &made), 0);
    // made still held the surface from the first swap, so null here shows that a failing call
    // clears its output.
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(DocEntities()->Count(), count);
    EXPECT_EQ(DocUndo()->CountUndo(), steps);
    EXPECT_EQ(holed->IsDeleted(255), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Text(kRebuildTextFailed));
    EXPECT_EQ(MSGBOX_Questions()[0].title, Text(kRebuildTitle));
}

}  // namespace
