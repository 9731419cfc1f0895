// Match, Rebuild, Untrim, Elevate and Add Knot: bicubic patches matched, elevated and given
// knots without a change of shape, a sheet with a hole untrimmed, the boxes of trimmed surfaces
// and of a degree too high, and the replacements undone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "curves/curve_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_cover.h"
#include "kernel/kernel_body.h"
#include "kernel/spline_surf_data.h"
#include "surfaces/face_nurbs_data.h"
#include "surfaces/spline_edits.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/spline_work.h"
#include "surfaces/surf_match.h"
#include "surfcmds/surf_cmd_combine.h"
#include "surfcmds/surf_cmd_local.h"
#include "surfcmds/surfcmds_bodies.h"
#include "surfcmds/surfcmds_fixture.h"

namespace zdtest {
namespace {

constexpr double kPi = 3.14159265358979323846;

using PointAt = std::function<Pt3D(double s, double t)>;

// Returns count + degree + 1 knots: degree + 1 zeros, the evenly spaced inner knots, then degree +
// 1 ones. Degree 3 with 5 points has one inner knot, giving 0, 0, 0, 0, 0.5, 1, 1, 1, 1. With
// count equal to degree + 1 there is no inner knot and the patch is a single span. A smaller count
// makes inner negative, so the vector comes out too long for the points.
std::vector<double> ClampedKnots(int degree, int count) {
    std::vector<double> k(static_cast<size_t>(degree + 1), 0.0);
    const int inner = count - degree - 1;
    for (int i = 1; i <= inner; ++i)
        k.push_back(static_cast<double>(i) / (inner + 1));
    k.insert(k.end(), static_cast<size_t>(degree + 1), 1.0);
    return k;
}

// A clamped spline record whose control point (i, j) is point(i / (nu - 1), j / (nv - 1)).
SplineSurfData Record(int du, int nu, int dv, int nv, const PointAt& point) {
    // Both nu and nv must be at least 2, because the sample parameters divide by nu - 1 and nv -
    // 1.
    SplineSurfData d;
    d.nu = nu;
    d.nv = nv;
    d.degreeU = static_cast<int16_t>(du);
    d.degreeV = static_cast<int16_t>(dv);
    d.knotsU = ClampedKnots(du, nu);
    d.knotsV = ClampedKnots(dv, nv);
    // Taken from the finished vectors, so the counts cannot drift from what ClampedKnots returned.
    d.knotCountU = static_cast<int32_t>(d.knotsU.size());
    d.knotCountV = static_cast<int32_t>(d.knotsV.size());
    // The v index runs fastest, so control point (i, j) lands at index i * nv + j, with its weight
    // at the same index.
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            d.points.push_back(point(i / double(nu - 1), j / double(nv - 1)));
            // Equal weights make the surface a plain polynomial spline rather than a rational one.
            d.weights.push_back(1.0);
        }
    return d;
}

// Gives control points, not points the surface passes through. With 4 points each way the cubic
// reproduces linear functions, so x = 2u and y = 2v exactly; only z bends. Along s = 0 and along t
// = 0 the height is 0.
Pt3D Wavy(double s, double t) { return Pt3D(2 * s, 2 * t, 0.4 * std::sin(3 * s) * t); }
Pt3D Flat(double s, double t) { return Pt3D(s, t, 0.0); }
const double kTilt = 20.0 * kPi / 180.0;
// Starts on the line x = 1 where Flat ends and climbs at 20 degrees. The two patches therefore
// touch along that edge but meet at an angle, which leaves Match something to correct.
Pt3D Tilted(double s, double t) { return Pt3D(1.0 + s * std::cos(kTilt), t, s * std::sin(kTilt)); }

class SurfLocalCmdTest : public SurfCmdTest {
protected:
    // The menus are reset first, while what the base fixture set up is still there.
    void TearDown() override {
        SurfMenus_Reset();
        SurfCmdTest::TearDown();
    }
    // Turns a record into a spline surface in the document. The failure text carries the last
    // message box, so a refused record shows its reason. The caller gets a plain pointer and must
    // not delete it, since the document holds the entity too.
    ASurfClass* Patch(const SplineSurfData& d) {
        auto* s = new ASurfClass();
        EXPECT_EQ(GEI_MakeSplineFaceFromPoints(&d, s), 1) << MessageBox_LastText();
        s->SetSubType(ASURF_KIND_SPLINE_DATA);
        DocEntities()->Add(s);
        s->Tessellate(1, 0, 0);
        return s;
    }
    // Degree 3 with 4 control points each way is one span without inner knots. Each simple knot
    // inserted later adds one control point in its direction, which is where the expected counts
    // of the knot tests come from.
    ASurfClass* Bicubic() { return Patch(Record(3, 4, 3, 4, Wavy)); }
    // A 4 x 4 square sheet with a round hole of radius 1 in its middle.
    ASurfClass* HoledSheet() {
        ASurfClass* square = RuledSheet(Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(0, 4, 0), Pt3D(4, 4, 0));
        BodyData* disk = nullptr;
        // The disk lies in the plane of the square and wholly inside it, so the cut leaves the
        // outer boundary whole and adds a second loop.
        EXPECT_TRUE(KernelMakePlanarDisk(Pt3D(2, 2, 0), Pt3D(0, 0, 1), 1.0, &disk).ok());
        auto* hole = new ASurfClass();
        hole->SetSubType(ASURF_KIND_SPLINE_DATA);
        GEI_SetEntity(hole, disk, 0);
        DocEntities()->Add(hole);
        // The Boolean takes one undo step of its own, so a test must read UndoDepth after calling
        // this helper if it wants to count only its own command's steps.
        ASurfClass* holed = SurfCmd_Boolean2DTurn(square, hole, 1);
        EXPECT_NE(holed, nullptr);
        return holed;
    }
    // Reads the surface back as a spline and brings both knot vectors to the short form, in which
    // each distinct knot stands once beside its multiplicity. The shape comparison evaluates this
    // form, and the split test reads its inner knots from it.
    static SurfSplineRec ShortRecord(EntData* e) {
        SplineSurfData read;
        EXPECT_EQ(GEI_SurfaceToNurbs(e, &read, -1, nullptr), 1);
        SurfSplineRec r;
        SurfSpline_FromNurbs(read, &r);
        int32_t changed = 0;
        Knots_ToShortForm(r.uDegree, r.uCount, &r.uKnots, &r.uMult, &changed);
        Knots_ToShortForm(r.vDegree, r.vCount, &r.vKnots, &r.vMult, &changed);
        return r;
    }
    // The record as read, with no change to the knots, for checks of degrees and control point
    // counts.
    static SplineSurfData Nurbs(EntData* e) {
        SplineSurfData read;
        EXPECT_EQ(GEI_SurfaceToNurbs(e, &read, -1, nullptr), 1);
        return read;
    }
    // The two surfaces evaluate alike on a 7 x 7 grid of their parameters.
    static void ExpectSameShape(EntData* a, EntData* b) {
        // Points are compared at equal parameters, which is stricter than lying on the same
        // surface: a result with the same geometry but another parametrisation would fail. Both
        // surfaces must have the range 0 to 1 each way. The first one may already be marked
        // deleted, as it is after a replacement, because its body can still be read.
        const SurfSplineRec ra = ShortRecord(a), rb = ShortRecord(b);
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                Pt3D pa, pb;
                SurfSpline_EvalPoint(ra, i / 6.0, j / 6.0, &pa, nullptr);
                SurfSpline_EvalPoint(rb, i / 6.0, j / 6.0, &pb, nullptr);
                EXPECT_LT((pa - pb).Length(), 1e-9) << i << ", " << j;
            }
    }
    static bool Deleted(EntData* e) { return e->IsDeleted(255) != 0; }
    // The replacement's bookkeeping: a kind-225 surface in the document, the old one deleted in
    // one undo step of the text, which Undo takes back.
    void ExpectReplaced(ASurfClass* old, ASurfClass* made, uint32_t undoText, int32_t depth) {
        // A fatal assertion in a helper returns from the helper alone. The calling test goes on,
        // so one that uses the result in a loop has to test for null itself.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->IsSubType(255), ASURF_KIND_SPLINE_DATA);
        EXPECT_NE(DocEntities()->Find(made), nullptr);
        EXPECT_EQ(made->Header.layer, old->Header.layer);
        // The old surface is only marked deleted. Its pointer stays usable, and the tests go on to
        // compare its shape and to undo.
        EXPECT_TRUE(Deleted(old));
        EXPECT_EQ(UndoDepth(), depth + 1);
        EXPECT_EQ(UndoName(), Text(undoText));
    }
    // Expects the replacement to be the latest undo step. Afterwards the made surface may have
    // left the document or be there still, marked deleted; both count as undone. The lookup comes
    // first, so the mark is read only from an entity the document still holds.
    void ExpectUndone(ASurfClass* old, ASurfClass* made) {
        Undo_DoUndo(0);
        EXPECT_FALSE(Deleted(old));
        EXPECT_TRUE(DocEntities()->Find(made) == nullptr || Deleted(made));
    }
};

// Raising the degree of a single span by one adds one control point in that direction, so degree 3
// with 4 points becomes degree 4 with 5 points both ways.
TEST_F(SurfLocalCmdTest, ElevateRaisesABicubicPatchKeepingItsShape) {
    ASurfClass* patch = Bicubic();
    const int32_t depth = UndoDepth();
    ASurfClass* made = SurfCmd_ElevateApply(patch);
    ExpectReplaced(patch, made, 2510, depth);
    const SplineSurfData d = Nurbs(made);
    EXPECT_EQ(d.degreeU, 4);
    EXPECT_EQ(d.degreeV, 4);
    EXPECT_EQ(d.nu, 5);
    EXPECT_EQ(d.nv, 5);
    ExpectSameShape(patch, made);
    EXPECT_EQ(MessageBox_Count(), 0);
    ExpectUndone(patch, made);
}

TEST_F(SurfLocalCmdTest, ElevateRefusesADegreeTooHighAndATrimmedSurfaceWithTheirBoxes) {
    // Degree 23 needs at least 24 control points, so this is again a single span in u, and linear
    // in v. The record itself builds; it is the raise to 24 that is refused.
    ASurfClass* high = Patch(Record(23, 24, 1, 2, Flat));
    const int32_t depth = UndoDepth();
    EXPECT_EQ(SurfCmd_ElevateApply(high), nullptr);
    EXPECT_EQ(MessageBox_LastText(), Text(2187));
    EXPECT_EQ(MessageBox_LastTitle(), Text(2186));
    EXPECT_FALSE(Deleted(high));
    ASurfClass* holed = HoledSheet();
    const int32_t afterHole = UndoDepth();
    EXPECT_EQ(SurfCmd_ElevateApply(holed), nullptr);
    EXPECT_EQ(MessageBox_LastText(), Text(3388));
    EXPECT_EQ(MessageBox_LastTitle(), Text(3389));
    EXPECT_EQ(UndoDepth(), afterHole);
    // The depth was read before the first refusal, so a rise of exactly one also shows that
    // refusing the high degree left no undo step behind.
    EXPECT_EQ(afterHole, depth + 1) << "only the sheet's own Boolean";
}

TEST_F(SurfLocalCmdTest, UntrimGivesTheFullSurfaceOfASheetWithAHole) {
    ASurfClass* holed = HoledSheet();
    ASSERT_NE(holed, nullptr);
    // The sheet is 4 by 4 with a unit circle removed, about 12.858. This confirms the hole is
    // there before the command is asked to remove it.
    EXPECT_NEAR(Area(holed), 16.0 - kPi, 1e-3);
    EXPECT_TRUE(SurfCmd_IsTrimmed(holed));
    const int32_t depth = UndoDepth();
    ASurfClass* made = SurfCmd_UntrimApply(holed);
    ExpectReplaced(holed, made, 2512, depth);
    BodyData* body = GEI_GetEntity(made);
    EXPECT_EQ(KernelCountTopology(body, 4), 1) << "one face";
    // Together with the area this tells a real untrim from a patched hole: the sheet has one face
    // with one loop and no inner boundary left.
    EXPECT_EQ(KernelCountTopology(body, 3), 1) << "one loop";
    EXPECT_NEAR(Area(made), 16.0, 1e-6) << "the full parameter range";
    EXPECT_FALSE(SurfCmd_IsTrimmed(made));
    ExpectUndone(holed, made);
}

TEST_F(SurfLocalCmdTest, RebuildReplacesASurfaceByItsRebuiltSpline) {
    ASurfClass* patch = Bicubic();
    const int32_t depth = UndoDepth();
    ASurfClass* made = SurfCmd_RebuildApply(patch);
    ExpectReplaced(patch, made, 4011, depth);
    // Rebuilding may move the surface a little, so the check is nearness at one point, within
    // 0.02, instead of the exact comparison used for elevation and knots.
    EXPECT_LT(DistanceToBody(made, NearestOnBody(patch, Pt3D(1, 1, 1))), 0.02);
    ExpectUndone(patch, made);
}

// The result names the direction that gets the knot: 1 for v, 0 for u, -1 for both. The u boundary
// is decided first, so a corner gives 1. The rows also bracket the tolerance: 5e-7 from the end
// still counts as on it, 2e-6 does not.
TEST_F(SurfLocalCmdTest, TheKnotDirectionAtAPointByWhereItLies) {
    const struct {
        const char* what;
        double u, v;
        int16_t direction;
    } cases[] = {
        {"on the u start", 0.0, 0.4, 1},     {"on the u end", 1.0 - 5e-7, 0.4, 1},
        {"on the v start only", 0.3, 0.0, 0}, {"on the v end only", 0.3, 1.0, 0},
        {"at a corner", 0.0, 1.0, 1},         {"inside", 0.3, 0.6, -1},
        {"just off the boundary", 2e-6, 0.5, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SurfCmd_AddKnotDirection(c.u, c.v, 0, 1, 0, 1), c.direction) << c.what;
}

TEST_F(SurfLocalCmdTest, AddKnotAtAPointInsertsTheKnotsOfWhereItLies) {
    const struct {
        const char* what;
        Pt3D at;  // the patch spans [0, 2] x [0, 2] in x and y
        int32_t nu, nv;
    } cases[] = {
        {"inside: one each way", Pt3D(0.7, 1.3, 0), 5, 5},
        {"on the u boundary: a v knot", Pt3D(0.0, 1.3, 0), 4, 5},
        {"on the v boundary: a u knot", Pt3D(0.7, 0.0, 0), 5, 4},
    };
    for (const auto& c : cases) {
        ASurfClass* patch = Bicubic();
        const int32_t depth = UndoDepth();
        // The listed points have z = 0 and are first brought onto the patch. The two boundary
        // points already lie on it, as its height is 0 along x = 0 and y = 0, so they keep their
        // place on the edge.
        ASurfClass* made = SurfCmd_AddKnotAtApply(patch, NearestOnBody(patch, c.at));
        ExpectReplaced(patch, made, 3387, depth);
        // The null check inside ExpectReplaced does not leave this loop, and the lines below read
        // the surface.
        if (made == nullptr)
            continue;
        const SplineSurfData d = Nurbs(made);
        EXPECT_EQ(d.nu, c.nu) << c.what;
        EXPECT_EQ(d.nv, c.nv) << c.what;
        ExpectSameShape(patch, made);
    }
}

TEST_F(SurfLocalCmdTest, AddKnotByCountTakesTheTypedCountTruncated) {
    // The entry bar's fields stand one after another in equal slots. Only the first is filled here
    // and the rest stay empty.
    char texts[kEntryBarTextSize * kEntryBarFields] = {};
    snprintf(texts, kEntryBarTextSize, "3.7");
    AddKnotCmd_CountChanged(texts, nullptr, 0, 0);
    EXPECT_EQ(SurfCmd_AddKnotCount(), 3);
    // This runs after a valid count was stored, so 3 can only be the kept value.
    snprintf(texts, kEntryBarTextSize, "many");
    AddKnotCmd_CountChanged(texts, nullptr, 0, 0);
    EXPECT_EQ(SurfCmd_AddKnotCount(), 3) << "a text that is no number keeps the count";
    ASurfClass* patch = Bicubic();
    const int32_t depth = UndoDepth();
    ASurfClass* made = SurfCmd_AddKnotByCountApply(patch, SurfCmd_AddKnotCount());
    ExpectReplaced(patch, made, 3387, depth);
    const SplineSurfData d = Nurbs(made);
    // Three knots each way on 4 control points make 7.
    EXPECT_EQ(d.nu, 7);
    EXPECT_EQ(d.nv, 7);
    ExpectSameShape(patch, made);
    ExpectUndone(patch, made);
}

TEST_F(SurfLocalCmdTest, AddKnotLeavesATrimmedSurfaceAloneWithoutAMessage) {
    ASurfClass* holed = HoledSheet();
    const int32_t depth = UndoDepth();
    // Clears the count, so the zero expected below speaks only of the two calls that follow.
    MSGBOX_Reset();
    EXPECT_EQ(SurfCmd_AddKnotByCountApply(holed, 2), nullptr);
    EXPECT_EQ(SurfCmd_AddKnotAtApply(holed, Pt3D(0.5, 0.5, 0)), nullptr);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_FALSE(Deleted(holed));
}

TEST_F(SurfLocalCmdTest, TheSplitRefinesTheKnotSpanWithoutChangingTheShape) {
    ASurfClass* patch = Patch(Record(3, 5, 3, 4, Wavy));  // u knots 0, 0.5, 1
    // The copy never enters the document and is freed by its owner here. It has its own copied
    // body, so splitting it leaves the patch unchanged for the comparison at the end.
    auto copy = std::make_unique<ASurfClass>();
    BodyData* body = nullptr;
    ASSERT_TRUE(GEI_CopyBody(patch, &body));
    GEI_SetEntity(copy.get(), body, 0);
    ASSERT_EQ(GEI_DeformSurfaceSplit(copy.get(), 2, 0.7, 0.5), 1);
    const SplineSurfData d = Nurbs(copy.get());
    // Two knots go in each way: 5 + 2 in u and 4 + 2 in v.
    EXPECT_EQ(d.nu, 7);
    EXPECT_EQ(d.nv, 6);
    // The two u knots go evenly inside the span [0.5, 1] that holds 0.7.
    const SurfSplineRec r = ShortRecord(copy.get());
    std::vector<double> inner;
    for (double k : r.uKnots)
        if (k > 1e-12 && k < 1 - 1e-12)
            inner.push_back(k);
    // The knot 0.5 that was there before plus the two new ones; the end knots are filtered out
    // above.
    ASSERT_EQ(inner.size(), 3u);
    EXPECT_NEAR(inner[0], 0.5, 1e-12);
    // The span is 0.5 wide and two knots cut it into thirds, so they stand at about 0.6667 and
    // 0.8333. The point 0.7 selects the span but is not itself a knot.
    EXPECT_NEAR(inner[1], 0.5 + 0.5 / 3, 1e-12);
    EXPECT_NEAR(inner[2], 0.5 + 1.0 / 3, 1e-12);
    ExpectSameShape(patch, copy.get());
    EXPECT_EQ(GEI_DeformSurfaceSplit(nullptr, 0, 0.5, 0.5), 0);
}

TEST_F(SurfLocalCmdTest, MatchMakesTheEdgeMeetItsNeighbourAndCannotBeRedone) {
    ASurfClass* moving = Patch(Record(3, 4, 3, 4, Flat));
    ASurfClass* target = Patch(Record(3, 4, 3, 4, Tilted));
    int32_t edge = 0;
    for (int32_t i = 0; i < moving->EdgeCurves.GetCount(); ++i) {
        auto* c = static_cast<CurveClass*>(moving->EdgeCurves.GetItem(i));
        Pt3D a, b;
        c->Evaluate(0, 0.0, &a, nullptr);
        c->Evaluate(0, 1.0, &b, nullptr);
        // Both ends must lie on x = 1. The edges along y = 0 and y = 1 each have one end there and
        // are passed over.
        if (std::fabs(a.x - 1) < 1e-6 && std::fabs(b.x - 1) < 1e-6)
            edge = c->GetEdgeId();
    }
    ASSERT_NE(edge, 0);
    const int32_t depth = UndoDepth();
    ASurfClass* made = SurfCmd_MatchApply(moving, edge, target, 0);
    ASSERT_NE(made, nullptr);
    // Unlike the other commands, Match leaves a surface of its own kind that stays linked to both
    // inputs and remembers the edge. The first surface is consumed, not deleted.
    EXPECT_EQ(made->IsSubType(255), kSurfKindMatch);
    EXPECT_EQ(made->Dimension[0], edge);
    EXPECT_EQ(made->OptionValue[0], 0);
    EXPECT_EQ(Parents(made, LINK_SURFACE_MATCH), (std::vector<EntData*>{moving, target}));
    EXPECT_NE(moving->Header.consumed, 0) << "the first surface hidden";
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(2515));
    // The normals across the shared edge agree.
    for (int k = 1; k < 10; ++k) {
        const Pt3D p(1.0, k / 10.0, 0.0);
        Pt3D na, nb, at;
        double u = 0, v = 0;
        int32_t face = -1;
        ASSERT_EQ(GEI_EntityClosestPoint(made, p, &at, &u, &v, &face), 1);
        ASSERT_EQ(GEI_EvalFaceOfEntity(made, face, u, v, &at, &na), 1);
        // The first lookup wrote the face of the made surface into this variable, so it is set
        // back before the other surface is searched.
        face = -1;
        ASSERT_EQ(GEI_EntityClosestPoint(target, p, &at, &u, &v, &face), 1);
        ASSERT_EQ(GEI_EvalFaceOfEntity(target, face, u, v, &at, &nb), 1);
        na.Normalize();
        nb.Normalize();
        // The bound is the cosine of about one degree. Unmatched, the patches would give cos 20,
        // about 0.94. The absolute value allows the two normals to point to opposite sides.
        EXPECT_GE(std::fabs(na.Dot(nb)), 0.9998477) << "at y = " << p.y;
    }
    Undo_DoUndo(0);
    EXPECT_EQ(moving->Header.consumed, 0);
    EXPECT_EQ(DocUndo()->CountRedo(), 0) << "the match cannot be redone";
}

TEST_F(SurfLocalCmdTest, MatchRefusesATrimmedFirstSurface) {
    ASurfClass* holed = HoledSheet();
    ASurfClass* other = Bicubic();
    const int32_t depth = UndoDepth();
    // The refusal has to leave no result and no undo step, with the trimmed surface in first
    // place.
    EXPECT_EQ(SurfCmd_MatchApply(holed, 1, other, 0), nullptr);
    EXPECT_EQ(MessageBox_LastText(), Text(3385));
    EXPECT_EQ(MessageBox_LastTitle(), Text(3386));
    EXPECT_EQ(UndoDepth(), depth);
}

TEST_F(SurfLocalCmdTest, StoredWaysOutsideTheirChoicesAreTakenAsTheDefaults) {
    const struct {
        double stored;
        int16_t continuity, way;
    } cases[] = {{1, 1, 1}, {2, 2, 2}, {0, 1, 1}, {3, 1, 1}, {-2, 1, 1}, {1.5, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(SurfCmd_MatchContinuity(c.stored), c.continuity) << c.stored;
        // The way is looked up from a whole number, so 1.5 arrives as 1 and is a valid choice. The
        // continuity gets 1.5 itself, which is neither 1 nor 2, and falls back to 1.
        EXPECT_EQ(SurfCmd_AddKnotWay(static_cast<int32_t>(c.stored)), c.way) << c.stored;
    }
}

}  // namespace
}  // namespace zdtest
