// Spline surfaces from control points and fitted points: records read from faces give the same
// surface back, collapsed grid borders are dropped (and bad grids refused), fits pass through
// their points.
#include "kernel_test_support.h"

#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kernel/queries/body_queries.h"
#include "kernel/occ_body.h"
#include "kernel/spline_surfaces.h"

namespace {

// The tests build one-face spline sheets from a full record, a control grid or fitted points, then
// read the surface back as a record or measure its distance to given points. Clamped and Grid
// produce well-formed input, which the tests then collapse, spoil or replace with random values.
// Grid points are stored with the v index running fastest, so point (i, j) sits at i * nv + j, and
// the tests rely on that order. Bodies come back through a raw pointer, which a BodyPtr takes
// over.
class SplineSurfacesTest : public KernelTest {};

// A clamped long-form knot vector with n points, the interior knots evenly spread.
std::vector<double> Clamped(int n, int degree) {
    std::vector<double> k;
    // There are degree + 1 zeros, spans - 1 interior knots and degree + 1 ones, which makes n +
    // degree + 1 in all. Clamped(6, 3) has 3 spans and gives 0, 0, 0, 0, 1/3, 2/3, 1, 1, 1, 1.
    // This needs n > degree.
    const int spans = n - degree;
    for (int i = 0; i <= degree; ++i) k.push_back(0.0);
    for (int i = 1; i < spans; ++i) k.push_back(static_cast<double>(i) / spans);
    for (int i = 0; i <= degree; ++i) k.push_back(1.0);
    return k;
}

SplineSurfData Dump(BodyData* body) {
    SplineSurfData r;
    const KernelResult res = KernelDumpSplineSurface(body, &r);
    // The helper returns a value, so it can't use ASSERT; a failed dump is reported and the
    // calling test goes on with the record as it stands.
    EXPECT_TRUE(res.ok()) << res.Message();
    return r;
}

void ExpectSameRecord(const SplineSurfData& a, const SplineSurfData& b) {
    // The ASSERTs guard the loops below against different grid or knot sizes. They leave only this
    // helper, so the calling test still runs on after a mismatch.
    ASSERT_EQ(a.nu, b.nu);
    ASSERT_EQ(a.nv, b.nv);
    EXPECT_EQ(a.degreeU, b.degreeU);
    EXPECT_EQ(a.degreeV, b.degreeV);
    EXPECT_EQ(a.rationalU, b.rationalU);
    EXPECT_EQ(a.rationalV, b.rationalV);
    ASSERT_EQ(a.knotsU.size(), b.knotsU.size());
    ASSERT_EQ(a.knotsV.size(), b.knotsV.size());
    EXPECT_EQ(a.knotCountU, static_cast<int32_t>(a.knotsU.size()));
    for (size_t k = 0; k < a.knotsU.size(); ++k) EXPECT_NEAR(a.knotsU[k], b.knotsU[k], 1e-12);
    for (size_t k = 0; k < a.knotsV.size(); ++k) EXPECT_NEAR(a.knotsV[k], b.knotsV[k], 1e-12);
    for (size_t k = 0; k < a.points.size(); ++k) {
        EXPECT_NEAR(a.points[k].x, b.points[k].x, 1e-12);
        EXPECT_NEAR(a.points[k].y, b.points[k].y, 1e-12);
        EXPECT_NEAR(a.points[k].z, b.points[k].z, 1e-12);
        EXPECT_NEAR(a.weights[k], b.weights[k], 1e-12);
    }
}

// Compares exactly, without a tolerance, because it is used to show that a call left the points
// untouched.
bool SamePoints(const std::vector<Pt3D>& a, const std::vector<Pt3D>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].x != b[k].x || a[k].y != b[k].y || a[k].z != b[k].z) return false;
    return true;
}

double DistanceToFace(BodyData* body, const Pt3D& p) {
    // This measures to the surface under the first face, not to the trimmed face, so the face's
    // boundary plays no part. When the projection finds no point, the 1e9 makes an upper-bound
    // check fail.
    Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(body->Faces()(1)));
    GeomAPI_ProjectPointOnSurf proj(gp_Pnt(p.x, p.y, p.z), s);
    return proj.NbPoints() > 0 ? proj.LowerDistance() : 1e9;
}

// A grid record of nu x nv points on z = 0 spaced by 1, cubic in both directions.
SplineGridData Grid(int nu, int nv) {
    SplineGridData g;
    g.degreeU = 3;
    g.degreeV = 3;
    g.nu = nu;
    g.nv = nv;
    // For the 6 x 5 grid used by the tests this gives 10 knots in u and 9 in v.
    g.knotsU = Clamped(nu, 3);
    g.knotsV = Clamped(nv, 3);
    g.knotCountU = static_cast<int32_t>(g.knotsU.size());
    g.knotCountV = static_cast<int32_t>(g.knotsV.size());
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) g.points.emplace_back(i, j, 0.0);
    g.weights.assign(static_cast<size_t>(nu) * nv, 1.0);
    // Lets the sheet builder drop collapsed borders; a test that wants them kept clears it.
    g.dropCollapsed = 1;
    return g;
}

}  // namespace

TEST_F(SplineSurfacesTest, RecordsRoundTripThroughFaces) {
    // A 5 x 4 grid fitted.
    std::vector<Pt3D> pts;
    // The points are pushed v fastest, 4 for each of the 5 u steps, and the uneven heights keep
    // the fit from being a plane.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) pts.emplace_back(i, j, 0.1 * i * j + 0.05 * i * i);
    BodyData* f = nullptr;
    ASSERT_TRUE(KernelFitSplineSheet(5, 4, 1e-6, pts, &f).ok());
    BodyPtr fitted(f);
    // A rational one: a quarter circle in u swept linearly in v.
    SplineSurfData arc;
    // Both flags are set here, but the dump reports only one direction as rational, so they are
    // overwritten before the final comparison.
    arc.rationalU = arc.rationalV = 1;
    arc.nu = 3;
    arc.nv = 2;
    arc.degreeU = 2;
    arc.degreeV = 1;
    arc.knotsU = {0, 0, 0, 1, 1, 1};
    arc.knotsV = {0, 0, 1, 1};
    arc.knotCountU = 6;
    arc.knotCountV = 4;
    arc.points = {Pt3D(1, 0, 0), Pt3D(1, 0, 2), Pt3D(1, 1, 0),
                  Pt3D(1, 1, 2), Pt3D(0, 1, 0), Pt3D(0, 1, 2)};
    // One weight per point in the same order; the middle pair, about cos 45 degrees, bends the
    // three u points into the quarter circle.
    arc.weights = {1, 1, 0.7071, 0.7071, 1, 1};
    BodyData* a = nullptr;
    ASSERT_TRUE(KernelSplineSheetFromRecord(arc, &a).ok());
    BodyPtr rational(a);
    for (BodyData* body : {fitted.get(), rational.get()}) {
        // The first comparison is dump against dump: whatever form the kernel reports must survive
        // being rebuilt. The comparison with the hand-written record follows after the loop.
        const SplineSurfData first = Dump(body);
        BodyData* again = nullptr;
        ASSERT_TRUE(KernelSplineSheetFromRecord(first, &again).ok());
        BodyPtr rebuilt(again);
        ExpectSameRecord(first, Dump(rebuilt.get()));
    }
    const SplineSurfData r = Dump(rational.get());
    EXPECT_EQ(r.dimension, 4);
    // Rational in one direction only (which one is the kernel's to say).
    EXPECT_EQ(r.rationalU + r.rationalV, 1);
    // With the flags taken from the dump, the comparison checks the degrees, knots, points and
    // weights against the input.
    arc.rationalU = r.rationalU;
    arc.rationalV = r.rationalV;
    ExpectSameRecord(arc, r);
    EXPECT_EQ(Dump(fitted.get()).dimension, 3);
}

TEST_F(SplineSurfacesTest, PlaneAndTransformedBodiesDumpInWorldCoordinates) {
    BodyPtr block = Block(0, 0, 0, 2, 3, 4);
    GEI_AssignIds(block.get(), 1);
    const std::vector<int32_t> ids = Ids(block.get(), KernelKind::Face);
    const SplineSurfData plane = Dump(block.get());
    EXPECT_EQ(plane.rationalU + plane.rationalV, 0);
    for (double w : plane.weights) EXPECT_EQ(w, 1.0);
    ASSERT_GE(plane.nu, 2);
    ASSERT_TRUE(KernelTranslateBody(block.get(), Pt3D(10, 20, 30)).ok());
    double before = 0.0, after = 0.0;
    // Measured after the move but before the second dump, so the pair of volumes shows that
    // dumping leaves the body as it was.
    ASSERT_EQ(GEI_BodyMassProps(block.get(), &before), 1);
    const SplineSurfData moved = Dump(block.get());
    ASSERT_EQ(moved.points.size(), plane.points.size());
    for (size_t k = 0; k < moved.points.size(); ++k) {
        EXPECT_NEAR(moved.points[k].x, plane.points[k].x + 10, 1e-9);
        EXPECT_NEAR(moved.points[k].y, plane.points[k].y + 20, 1e-9);
        EXPECT_NEAR(moved.points[k].z, plane.points[k].z + 30, 1e-9);
    }
    // The moved coordinates together with an identity location show that the shift is in the
    // geometry itself, not held as a location on the body's shape.
    EXPECT_TRUE(block->Shape().Location().IsIdentity());
    ASSERT_EQ(GEI_BodyMassProps(block.get(), &after), 1);
    EXPECT_NEAR(after, before, 1e-9);
    EXPECT_NEAR(after, 24.0, 1e-9);
    // The ids were read before the move, so this covers both the translation and the dumps.
    EXPECT_EQ(Ids(block.get(), KernelKind::Face), ids);
}

TEST_F(SplineSurfacesTest, CollapsedBordersAreDropped) {
    struct Case {
        const char* name;
        bool firstColumn, lastColumn, firstRow, lastRow;
        int nu, nv;  // after the clean-up
    };
    // Each dropped border takes one off its direction's count, but never below degree + 1 = 4.
    // With every border collapsed, u goes from 6 to 4, while v can lose only one of its two
    // columns, from 5 to 4.
    const Case cases[] = {
        {"none", false, false, false, false, 6, 5},
        {"first column", true, false, false, false, 6, 4},
        {"last column", false, true, false, false, 6, 4},
        {"first and last rows", false, false, true, true, 4, 5},
        {"every border", true, true, true, true, 4, 4},  // 4 = degree + 1 left in u
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineGridData g = Grid(6, 5);
        auto collapse = [&](int i, int j, int si, int sj) {
            g.points[static_cast<size_t>(i) * 5 + j] = g.points[static_cast<size_t>(si) * 5 + sj];
            // The small offset makes the border nearly, not exactly, equal to its neighbour, so
            // the tolerance is tested too.
            g.points[static_cast<size_t>(i) * 5 + j].z += 4e-7;  // within 1e-6
        };
        for (int i = 0; i < 6; ++i) {
            if (c.firstColumn) collapse(i, 0, i, 1);
            if (c.lastColumn) collapse(i, 4, i, 3);
        }
        // Rows come after columns so that the copied border rows carry the collapsed columns with
        // them. With every border collapsed, point (0, 0) ends at z = 8e-7 and (0, 1) at 4e-7,
        // still within the tolerance of each other.
        for (int j = 0; j < 5; ++j) {
            if (c.firstRow) collapse(0, j, 1, j);
            if (c.lastRow) collapse(5, j, 4, j);
        }
        // Copied first because the call below edits the grid in place.
        const std::vector<double> knotsU = g.knotsU, knotsV = g.knotsV;
        const std::vector<Pt3D> original = g.points;
        // The knot arrays go v first, while the point counts, knot counts and degrees go u first.
        // Both arrays have the same type, so swapping them would still compile.
        ASSERT_TRUE(SplineGrid_DropCollapsedBorders(g.points, g.weights, g.knotsV, g.knotsU,
                                                    g.nu, g.nv, g.knotCountU, g.knotCountV,
                                                    g.degreeU, g.degreeV));
        EXPECT_EQ(g.nu, c.nu);
        EXPECT_EQ(g.nv, c.nv);
        EXPECT_EQ(g.points.size(), static_cast<size_t>(c.nu) * c.nv);
        EXPECT_EQ(g.weights.size(), g.points.size());
        // Points + degree + 1 with degree 3: a drop from 6 to 4 points leaves 8 knots.
        EXPECT_EQ(g.knotCountU, c.nu + 4);
        EXPECT_EQ(g.knotCountV, c.nv + 4);
        EXPECT_EQ(g.knotsU.size(), static_cast<size_t>(g.knotCountU));
        if (c.firstColumn && !c.lastColumn) {
            // The v knot at index degree + 1 went.
            std::vector<double> expected = knotsV;
            // The v knots 0, 0, 0, 0, 0.5, 1, 1, 1, 1 lose the 0.5 and stay clamped.
            expected.erase(expected.begin() + 4);
            EXPECT_EQ(g.knotsV, expected);
        }
        // Of the cases above only "none" gets here, and its arrays must come back exactly as they
        // went in.
        if (!c.firstColumn && !c.lastColumn && !c.firstRow) {
            EXPECT_EQ(g.knotsV, knotsV);
            if (!c.lastRow) {
                EXPECT_EQ(g.knotsU, knotsU);
                EXPECT_TRUE(SamePoints(g.points, original));
            }
        }
        BodyData* body = nullptr;
        // The same collapsed points now go through the sheet builder, which cleans the grid it is
        // given, so the new counts can be read from it afterwards.
        SplineGridData fresh = Grid(6, 5);
        fresh.points = original;
        EXPECT_TRUE(KernelSplineSheetFromGrid(fresh, &body).ok());
        BodyPtr sheet(body);
        EXPECT_EQ(fresh.nu, c.nu);
        EXPECT_EQ(fresh.nv, c.nv);
    }
    // With the switch clear the collapsed row reaches the face builder unchanged.
    SplineGridData g = Grid(6, 5);
    // Row 0 becomes an exact copy of row 1, which starts at index 5. The dump must still show 6 x
    // 5.
    for (int j = 0; j < 5; ++j) g.points[j] = g.points[5 + j];
    g.dropCollapsed = 0;
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelSplineSheetFromGrid(g, &body).ok());
    BodyPtr sheet(body);
    const SplineSurfData r = Dump(sheet.get());
    EXPECT_EQ(r.nu, 6);
    EXPECT_EQ(r.nv, 5);
}

TEST_F(SplineSurfacesTest, BadGridsAreRefusedNotIndexed) {
    struct Case {
        const char* name;
        void (*spoil)(SplineGridData&);
    };
    // Each entry spoils one field of a good 6 x 5 grid. For example, nu = 40 would need 200 points
    // where 30 are given, and degree 7 needs at least 8 points in u.
    const Case cases[] = {
        {"degree 0", [](SplineGridData& g) { g.degreeV = 0; }},
        {"negative degree", [](SplineGridData& g) { g.degreeU = -3; }},
        {"knot count too large", [](SplineGridData& g) { g.knotCountV += 5; }},
        {"knot count too small", [](SplineGridData& g) { g.knotCountU = 2; }},
        {"short knot array", [](SplineGridData& g) { g.knotsU.resize(3); }},
        {"more points than given", [](SplineGridData& g) { g.nu = 40; }},
        {"too few points for the degree", [](SplineGridData& g) { g.degreeU = 7; }},
        {"short weights", [](SplineGridData& g) { g.weights.resize(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineGridData g = Grid(6, 5);
        c.spoil(g);
        // A refused grid must be left as it was, so the state is saved after the spoiling and
        // before the call.
        const SplineGridData before = g;
        std::string why;
        EXPECT_FALSE(SplineGrid_DropCollapsedBorders(g.points, g.weights, g.knotsV, g.knotsU,
                                                     g.nu, g.nv, g.knotCountU, g.knotCountV,
                                                     g.degreeU, g.degreeV, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(SamePoints(g.points, before.points));
        EXPECT_EQ(g.nu, before.nu);
        EXPECT_EQ(g.knotCountV, before.knotCountV);
        BodyData* body = nullptr;
        EXPECT_FALSE(KernelSplineSheetFromGrid(g, &body).ok());
        EXPECT_EQ(body, nullptr);
    }
    // A decreasing knot vector is the kernel's to refuse, with a message.
    SplineGridData g = Grid(6, 5);
    // The u knots now run 1/3, 0.9, 0.1, 1 in the middle. Counts and array sizes still agree, so
    // only the order is wrong.
    g.knotsU[5] = 0.9;
    g.knotsU[6] = 0.1;
    BodyData* body = nullptr;
    const KernelResult r = KernelSplineSheetFromGrid(g, &body);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.Message().empty());
    EXPECT_EQ(body, nullptr);
}

TEST_F(SplineSurfacesTest, FittedSheetPassesThroughItsPoints) {
    std::vector<Pt3D> pts;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double x = i / 3.0, y = j / 3.0;
            pts.emplace_back(x, y, x * x + y * y);
        }
    const double tolerance = 1e-4;
    BodyData* f = nullptr;
    ASSERT_TRUE(KernelFitSplineSheet(4, 4, tolerance, pts, &f).ok());
    BodyPtr sheet(f);
    for (const Pt3D& p : pts) EXPECT_LT(DistanceToFace(sheet.get(), p), tolerance);
    // One point in u, 20 points asked for with 16 given, and a zero tolerance are each refused.
    EXPECT_FALSE(KernelFitSplineSheet(1, 4, tolerance, pts, &f).ok());
    EXPECT_FALSE(KernelFitSplineSheet(4, 5, tolerance, pts, &f).ok());
    EXPECT_FALSE(KernelFitSplineSheet(4, 4, 0.0, pts, &f).ok());
}

TEST_F(SplineSurfacesTest, RandomGridsAreRefusedOrMadeNeverOverrun) {
    // The fixed seed makes the generator give the same numbers on each run, so a failing round can
    // be repeated.
    std::mt19937 rng(76);
    auto small = [&](int n) { return static_cast<int32_t>(rng() % n); };
    int made = 0;
    for (int round = 0; round < 400; ++round) {
        SplineGridData g;
        // Degrees run from -1 to 3 and point counts from 0 to 7, so impossible values turn up
        // often.
        g.degreeU = small(5) - 1;
        g.degreeV = small(5) - 1;
        g.nu = small(8);
        g.nv = small(8);
        // Even rounds get matching counts and sizes, so that some grids reach the face builder;
        // odd rounds draw each size on its own.
        const bool consistent = round % 2 == 0;
        g.knotCountU = consistent ? g.nu + g.degreeU + 1 : small(16);
        g.knotCountV = consistent ? g.nv + g.degreeV + 1 : small(16);
        g.dropCollapsed = 1;
        // One loop fills both knot arrays, so it runs to the longer count, and the resizes below
        // trim each array to its own.
        const int nk = consistent ? std::max(g.knotCountU, g.knotCountV) : small(16);
        double ku = 0.0, kv = 0.0;
        for (int k = 0; k < nk; ++k) {
            // Steps of 0, 0.5 or 1 keep the knots from decreasing while repeating them often.
            ku += small(3) * 0.5;
            kv += small(3) * 0.5;
            g.knotsU.push_back(ku);
            g.knotsV.push_back(kv);
        }
        g.knotsU.resize(consistent ? std::max(g.knotCountU, 0) : g.knotsU.size());
        g.knotsV.resize(consistent ? std::max(g.knotCountV, 0) : g.knotsV.size());
        const int np = consistent ? g.nu * g.nv : small(64);
        for (int k = 0; k < np; ++k) {
            g.points.emplace_back(small(3), small(3), small(2));  // borders often collapse
            g.weights.push_back(1.0);
        }
        BodyData* body = nullptr;
        const KernelResult r = KernelSplineSheetFromGrid(g, &body);
        // Success and a returned body must go together: no body on failure, and no success without
        // one.
        EXPECT_EQ(r.ok(), body != nullptr);
        BodyPtr sheet(body);
        made += r.ok() ? 1 : 0;
    }
    // Without this the test would also pass if every grid were refused.
    EXPECT_GT(made, 0);
}
