// Tests of the work plane: frames, the working frame that follows the view, plane
// coordinates, projection onto the plane through the view, and projection along its axes.
#include "workplane/cp_class.h"

#include "curves/curve_class.h"
#include "views/view_class.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// The tolerance is absolute and is applied to each coordinate separately. A tol of 0 demands exact
// equality, which the tests of cleaned-up tiny coordinates rely on.
void ExpectPoint(const Pt3D& p, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

Pt3D Unit(double x, double y, double z) {
    Pt3D p(x, y, z);
    p.Normalize();
    return p;
}

TEST(CPClass, WorldPlaneByDefault) {
    const CPClass plane;
    // The point starts at 9, 9, 9 so that a getter that writes nothing cannot pass. The getters
    // return the pointer they were given, which lets later tests dereference the call itself.
    Pt3D p(9, 9, 9);
    EXPECT_EQ(plane.GetXAxis(&p), &p);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 0.0);
    plane.GetNormal(&p);
    EXPECT_EQ(p.z, 1.0);
    plane.GetYAxis(&p);
    EXPECT_EQ(p.y, 1.0);
    plane.GetOrigin(&p);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(plane.GetXAxis(nullptr), nullptr);
}

TEST(CPClass, YAxisCompletesTheFrame) {
    // The arguments are origin, X axis and normal; Y follows as normal cross X. Here (1, 0, 0) x
    // (0, 1, 0) = (0, 0, 1), and the opposite order would give z = -1.
    const CPClass side(Pt3D(1, 2, 3), Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    Pt3D y;
    side.GetYAxis(&y);
    EXPECT_EQ(y.x, 0.0);
    EXPECT_EQ(y.y, 0.0);
    EXPECT_EQ(y.z, 1.0);
    Pt3D o;
    side.GetOrigin(&o);
    EXPECT_EQ(o.z, 3.0);
}

class WorkPlaneTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // Runs before and after each test. The globals point at the fixture's view or at a plane local
    // to the test, so they must be cleared before those objects go. The shared shown flag would
    // otherwise leak into the next test's new planes.
    static void Clear() {
        gCurrentView = nullptr;
        gMainView = nullptr;
        gWorkPlane = nullptr;
        CPClass::ResetShared();
    }

    // A parallel view whose view axes are x, y and z (z towards the viewer), showing the view
    // window -50..50 in a 200 x 200 pixel rectangle, made the current and main view.
    void UseView(const Pt3D& x, const Pt3D& y, const Pt3D& z) {
        // A failed ASSERT leaves only this helper, before the view is made current; the calling
        // test still carries on.
        ASSERT_EQ(view.SetViewMatrix(Matrix3D(&x, &y, &z)), 1);
        view.SetPixelRect(0, 0, 200, 200);
        // 100 units over 200 pixels makes 2 pixels to the unit, the scale to bear in mind for the
        // pixel tolerances further down.
        view.SetViewWindow(-50, -50, -1000, 50, 50, 1000);
        gCurrentView = &view;
        gMainView = &view;
    }
    void UseTopView() { UseView(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)); }

    ViewClass view;
};

TEST_F(WorkPlaneTest, NewPlane) {
    CPClass plane(CPClass::kGlobalPlane);
    // The literal 1 also pins the numeric value of kGlobalPlane, not just the round trip through
    // the constructor.
    EXPECT_EQ(plane.GetKind(), 1);
    Pt3D p;
    ExpectPoint(*plane.GetXAxis(&p), 1, 0, 0);
    ExpectPoint(*plane.GetYAxis(&p), 0, 1, 0);
    ExpectPoint(*plane.GetNormal(&p), 0, 0, 1);
    ExpectPoint(*plane.GetOrigin(&p), 0, 0, 0);
    EXPECT_EQ(plane.IsShown(), 0);
    EXPECT_EQ(plane.transform1.GetType(), MATRIX_IDENTITY);
    // A new plane starts with the shown flag last set on any plane.
    plane.SetShown(1);
    CPClass next;
    EXPECT_EQ(next.IsShown(), 1);
    EXPECT_EQ(next.GetKind(), CPClass::kScratchPlane);
    EXPECT_EQ(plane.GetXAxis(nullptr), nullptr);
}

TEST_F(WorkPlaneTest, CopyFromTakesFramesAndTransformsOnly) {
    CPClass a(CPClass::kNamedPlane);
    a.SetBaseFrame(Pt3D(1, 2, 3), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
    a.transform1.Translate(5, 0, 0);
    a.SetShown(1);
    // Must come before b is built: a has just set the shared shown flag to 1, and b would start
    // with it. With the flag back at 0, the check on b shows that CopyFrom does not bring the flag
    // over.
    CPClass::ResetShared();
    CPClass b(CPClass::kGlobalPlane);
    b.CopyFrom(&a);
    EXPECT_EQ(b.GetKind(), 1);
    EXPECT_EQ(b.IsShown(), 0);
    Pt3D p;
    ExpectPoint(*b.GetXAxis(&p), 0, 1, 0);
    ExpectPoint(*b.GetOrigin(&p), 1, 2, 3);
    ExpectPoint(b.baseNormal, 1, 0, 0);
    // The translation sits in row 3 of the matrix, so the 5 units along x appear in m[3][0].
    EXPECT_EQ(b.transform1.m[3][0], 5);
    // A null source leaves the plane as it was.
    b.CopyFrom(nullptr);
    ExpectPoint(*b.GetOrigin(&p), 1, 2, 3);
}

TEST_F(WorkPlaneTest, PlaneCoordinatesAndBack) {
    CPClass plane;
    const Pt3D x = Unit(1, 1, 0), n = Unit(0, 0, 1);
    // CrossWith overwrites its own object, so Y starts as a copy of the const normal.
    Pt3D y(n);
    y.CrossWith(x);
    const Pt3D o(1, 2, 3);
    plane.SetBaseFrame(o, x, y, n);

    Pt3D c;
    ExpectPoint(*plane.WorldToPlane(&o, &c), 0, 0, 0);
    // Built as o + 2x - 3n, so its plane coordinates must come out as 2, 0, -3 whatever way the
    // axes are turned.
    const Pt3D p(o.x + 2 * x.x - 3 * n.x, o.y + 2 * x.y - 3 * n.y, o.z + 2 * x.z - 3 * n.z);
    ExpectPoint(*plane.WorldToPlane(&p, &c), 2, 0, -3);
    const Pt3D u(1, 0, 0), zero(0, 0, 0);
    Pt3D w;
    // PlaneToWorld only rotates, so the unit vector along plane X gives the X axis itself.
    // PlaneToWorldOffset also adds the origin, so zero maps to 1, 2, 3.
    ExpectPoint(*plane.PlaneToWorld(&u, &w), x.x, x.y, x.z);
    ExpectPoint(*plane.PlaneToWorldOffset(&zero, &w), 1, 2, 3);

    const Pt3D samples[] = {{4, -1, 7}, {-3, 0.5, 2}, {1, 2, 3.25}, {100, 200, -300}};
    for (const Pt3D& s : samples) {
        // Points pair WorldToPlane with PlaneToWorldOffset. The third sample lies 0.25 above the
        // origin along the normal, so it passes through plane coordinates 0, 0, 0.25.
        plane.WorldToPlane(&s, &c);
        plane.PlaneToWorldOffset(&c, &w);
        ExpectPoint(w, s.x, s.y, s.z, 1e-9);
        // A direction has the components of the point it reaches from the origin.
        Pt3D d;
        // Directions pair WorldVectorToPlane with PlaneToWorld, neither of which involves the
        // origin. Mixing the two pairs would leave the result off by the origin.
        plane.WorldVectorToPlane(&s, &d);
        plane.PlaneToWorld(&d, &w);
        ExpectPoint(w, s.x, s.y, s.z, 1e-9);
    }
}

TEST_F(WorkPlaneTest, EdgeOnPlaneTakesTheViewFrame) {
    UseTopView();
    CPClass plane;
    // The x-z plane, seen edge-on from the top.
    plane.SetBaseFrame(Pt3D(0, 5, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
    Pt3D p;
    // The plane normal (0, -1, 0) and the view's z axis (0, 0, 1) have dot product 0. SetBaseFrame
    // applies this test at once, with no separate update call. The working frame then lies flat in
    // the view, its normal pointing away from the viewer, while the origin stays.
    ExpectPoint(*plane.GetXAxis(&p), 1, 0, 0);
    ExpectPoint(*plane.GetYAxis(&p), 0, -1, 0);
    ExpectPoint(*plane.GetNormal(&p), 0, 0, -1);
    ExpectPoint(*plane.GetOrigin(&p), 0, 5, 0);
    ExpectPoint(plane.baseNormal, 0, -1, 0);  // the base frame is kept

    // Turning the view to look at the plane restores the base axes.
    UseView(Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
    plane.UpdateWorkingFrame();
    ExpectPoint(*plane.GetXAxis(&p), 1, 0, 0);
    ExpectPoint(*plane.GetYAxis(&p), 0, 0, 1);
    ExpectPoint(*plane.GetNormal(&p), 0, -1, 0);

    // Nearly edge-on (cosine above 0.0001) keeps the base frame; no view keeps it too.
    const Pt3D tilted = Unit(0, -1, 0.001);
    plane.SetBaseFrame(Pt3D(), Pt3D(1, 0, 0), Unit(0, 0.001, 1), tilted);
    // The cosine between the tilted normal and the view's z axis is about 0.001, ten times the
    // limit, so the base frame survives the update.
    UseTopView();
    plane.UpdateWorkingFrame();
    ExpectPoint(*plane.GetNormal(&p), tilted.x, tilted.y, tilted.z);
    // The view has to go before the frame is set, because this same normal was replaced while the
    // top view was current. gMainView is still set, which shows that only gCurrentView decides.
    gCurrentView = nullptr;
    plane.SetBaseFrame(Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
    ExpectPoint(*plane.GetNormal(&p), 0, -1, 0);
}

TEST_F(WorkPlaneTest, AlignToScreenAndBack) {
    UseView(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0));  // looking along -x
    CPClass plane;
    // The base normal equals the view's z axis, so the plane is seen face-on and differs from the
    // screen only by a quarter turn of its axes.
    plane.SetBaseFrame(Pt3D(1, 1, 1), Pt3D(0, 0, 1), Pt3D(0, -1, 0), Pt3D(1, 0, 0));
    plane.AlignToScreen();
    Pt3D p;
    ExpectPoint(*plane.GetXAxis(&p), 0, 1, 0);
    ExpectPoint(*plane.GetYAxis(&p), 0, 0, 1);
    ExpectPoint(*plane.GetNormal(&p), 1, 0, 0);
    ExpectPoint(*plane.GetOrigin(&p), 1, 1, 1);
    // AlignToScreen changes the working frame alone. The base axes stay, and that is what lets
    // UpdateWorkingFrame undo the alignment.
    ExpectPoint(plane.baseX, 0, 0, 1);
    plane.UpdateWorkingFrame();
    ExpectPoint(*plane.GetXAxis(&p), 0, 0, 1);
    ExpectPoint(*plane.GetYAxis(&p), 0, -1, 0);
    ExpectPoint(*plane.GetNormal(&p), 1, 0, 0);
}

TEST_F(WorkPlaneTest, ProjectionWithoutAView) {
    CPClass plane;
    plane.SetBaseFrame(Pt3D(0, 0, 2), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    // With no view the projection runs along world z, so on the plane z = 2 only the height
    // changes, from 9 to 2.
    const Pt3D p(3, 1e-7, 9);
    Pt3D r;
    ExpectPoint(*plane.ProjectToPlane(&p, &r), 3, 0, 2, 0);  // tiny coordinates become 0
    // A plane parallel to the view direction leaves the point where it is.
    plane.SetBaseFrame(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
    ExpectPoint(*plane.ProjectToPlane(&p, &r), 3, 0, 9, 0);
    EXPECT_EQ(CPClass::GetLastSearchSteps(), 0);
}

TEST_F(WorkPlaneTest, ParallelViewProjectsStraightBehindThePoint) {
    UseTopView();
    CPClass plane;
    const Pt3D n = Unit(0, 0.5, 1);
    Pt3D x(1, 0, 0);
    Pt3D y(n);
    y.CrossWith(x);
    plane.SetBaseFrame(Pt3D(0, 0, 1), x, y, n);
    // The plane satisfies 0.5y + (z - 1) = 0, so with x and y kept the result is 10, 20, -9. No
    // search is needed, because moving along the view direction does not change the pixel in a
    // parallel view.
    const Pt3D p(10, 20, 30);
    Pt3D r;
    plane.ProjectToPlane(&p, &r);
    EXPECT_EQ(CPClass::GetLastSearchSteps(), 0);
    EXPECT_NEAR(r.x, 10, 1e-12);
    EXPECT_NEAR(r.y, 20, 1e-12);
    EXPECT_NEAR(n.x * r.x + n.y * r.y + n.z * (r.z - 1), 0, 1e-9);  // on the plane
}

TEST_F(WorkPlaneTest, PerspectiveSearchFindsThePlanePointUnderThePixel) {
    UseTopView();
    // A nonzero distance turns the parallel view into a perspective one, where a point's depth
    // affects its pixel.
    view.perspDistance = 200;
    CPClass plane;
    const Pt3D n = Unit(0, 0.4, 1);
    Pt3D x(1, 0, 0);
    Pt3D y(n);
    y.CrossWith(x);
    plane.SetBaseFrame(Pt3D(0, 0, -20), x, y, n);
    const Pt3D targets[] = {{30, 20, 60}, {-35, 10, 0}, {5, -40, 100}, {0, 0, 50}};
    int searched = 0;
    for (const Pt3D& p : targets) {
        SCOPED_TRACE(p.x);
        Pt3D r;
        plane.ProjectToPlane(&p, &r);
        EXPECT_LE(CPClass::GetLastSearchSteps(), CPClass::kMaxSearchSteps);
        // Adds 1 for each target that needed a search, since the step count describes only the
        // latest projection.
        searched += CPClass::GetLastSearchSteps() > 0;
        double px = 0, py = 0, rx = 0, ry = 0;
        view.WorldToPixelF(&p, &px, &py);
        view.WorldToPixelF(&r, &rx, &ry);
        // The pixel check alone would also pass for p itself, and the plane equation alone for any
        // point of the plane. The pixel match is approximate, 2 pixels being about a unit, but the
        // result must lie on the plane to within rounding.
        EXPECT_LT(std::fabs(px - rx), 2.0);
        EXPECT_LT(std::fabs(py - ry), 2.0);
        EXPECT_NEAR(n.x * r.x + n.y * r.y + n.z * (r.z + 20), 0, 1e-9);
    }
    // The target 0, 0, 50 is on the view axis, so the point straight behind it, 0, 0, -20, shares
    // its pixel and may need no search.
    EXPECT_GE(searched, 3);  // the point straight behind is not under the pixel in perspective
    // A pixel that the plane never covers: the searches give up within their step limit.
    const Pt3D far(0, 1e6, 150);
    Pt3D r;
    plane.ProjectToPlane(&far, &r);
    EXPECT_GT(CPClass::GetLastSearchSteps(), 0);
    EXPECT_LE(CPClass::GetLastSearchSteps(), CPClass::kMaxSearchSteps);
    // Even after giving up, the result is a point of the plane. The tolerance is looser because
    // the input coordinate is a million.
    EXPECT_NEAR(n.x * r.x + n.y * r.y + n.z * (r.z + 20), 0, 1e-6);
}

TEST_F(WorkPlaneTest, ProjectAlongAxis) {
    CPClass plane;
    // The reference point is off the plane's origin, so the results show that the lines run
    // through it: mode 1 turns y = 3 into 1, not 0.
    const Pt3D r(1, 1, 0);
    struct Case {
        // Modes 1, 2 and 4 keep only the x, y or z offset from r. Mode 3 drops the point onto the
        // diagonal x = y through r: offsets 3 and 2 average 2.5, giving 3.5, 3.5. Mode 0 picks the
        // nearest line, including the second diagonal, and the unknown mode 9 changes nothing.
        int16_t mode;
        Pt3D in;
        Pt3D out;
    } const cases[] = {
        {1, {4, 3, 5}, {4, 1, 0}},        {2, {4, 3, 5}, {1, 3, 0}},
        {3, {4, 3, 0}, {3.5, 3.5, 0}},    {4, {4, 3, 5}, {1, 1, 5}},
        {0, {5, 1.5, 0}, {5, 1, 0}},      {0, {1.2, 6, 0}, {1, 6, 0}},
        {0, {4, 4.5, 0}, {4.25, 4.25, 0}}, {0, {-2, 4.5, 0}, {-2.25, 4.25, 0}},
        {0, {1, 1, 0}, {1, 1, 0}},        {9, {4, 3, 5}, {4, 3, 5}},
        // Mode 3 never uses the second diagonal, however near the point is to it.
        {3, {-2, 4, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The projection overwrites its point, so it works on a copy of the const case.
        Pt3D p = c.in;
        plane.ProjectAlongAxis(c.mode, &r, &p);
        ExpectPoint(p, c.out.x, c.out.y, c.out.z, 1e-9);
    }
}

TEST_F(WorkPlaneTest, IsAnEntityThatIsNeverDisplayed) {
    CPClass plane(CPClass::kNamedPlane);
    EXPECT_EQ(plane.IsType(0), QEN_CPLANE);
    // The plane's kind doubles as its entity subtype. Both calls are compared with the value
    // itself, not with a yes or no.
    EXPECT_EQ(plane.IsSubType(255), CPClass::kNamedPlane);
    EXPECT_EQ(plane.IsDisplayable(), 0);
    plane.SetKind(CPClass::kGlobalPlane);
    EXPECT_EQ(plane.GetKind(), 1);
}

TEST_F(WorkPlaneTest, LiesInPlane) {
    CPClass current;
    current.SetBaseFrame(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    gWorkPlane = &current;

    // Curves are curve entities; every other kind is a plain entity of its type.
    auto entity = [](int32_t type, std::initializer_list<Pt3D> points) {
        // The curve is later deleted through an EntData pointer, which requires a virtual
        // destructor in EntData.
        EntData* e = (type == QEN_SPLINE || type == QEN_LINE) ? new CurveClass : new EntData;
        e->SetType(type);
        std::vector<Pt3D> v(points);
        e->AssignPts(v.empty() ? nullptr : v.data(), static_cast<int32_t>(v.size()));
        return std::unique_ptr<EntData>(e);
    };
    struct Case {
        const char* what;
        int32_t type;
        // The lists' backing arrays live as long as cases because Case is a brace-initialised
        // aggregate. Giving Case a constructor would leave these lists dangling.
        std::initializer_list<Pt3D> points;
        int16_t lies;
    };
    const Case cases[] = {
        {"curve in the plane", QEN_SPLINE, {{0, 0, 1}, {5, 2, 1}, {9, -3, 1}}, 1},
        {"curve touching at its ends only", QEN_SPLINE, {{0, 0, 1}, {5, 0, 4}, {10, 0, 1}}, 0},
        {"line off by less than the tolerance", QEN_LINE, {{0, 0, 1.00005}, {4, 0, 0.99995}}, 1},
        {"line leaving the plane", QEN_LINE, {{0, 0, 1}, {4, 0, 1.001}}, 0},
        {"point on the plane", QEN_POINT, {{7, 7, 1.00009}}, 1},
        {"point off the plane", QEN_POINT, {{7, 7, 1.0002}}, 0},
        {"surface by its first point", QEN_SURFACE, {{1, 1, 1}, {1, 1, 9}}, 1},
        {"point without points", QEN_POINT, {}, 0},
        {"mesh", QEN_MESH, {{1, 1, 1}}, 0},
        {"solid", QEN_SOLID, {{1, 1, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = entity(c.type, c.points);
        EXPECT_EQ(current.LiesInPlane(e.get()), c.lies);
    }
    // Always against the current work plane, whichever plane is asked.
    CPClass other;
    // This is the plane x = 0, which the line leaves at 3, 3, 1. The answer is still 1, because
    // the line lies in the current plane z = 1.
    other.SetBaseFrame(Pt3D(), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
    auto flat = entity(QEN_LINE, {{0, 0, 1}, {3, 3, 1}});
    EXPECT_EQ(other.LiesInPlane(flat.get()), 1);
    // Without a current work plane the plane that is asked tests against itself, so the same line
    // now gets different answers from the two planes.
    gWorkPlane = nullptr;
    EXPECT_EQ(other.LiesInPlane(flat.get()), 0);
    EXPECT_EQ(current.LiesInPlane(flat.get()), 1);
    EXPECT_EQ(current.LiesInPlane(nullptr), 0);
}

TEST_F(WorkPlaneTest, CurveEvaluationAlongItsPoints) {
    CurveClass curve;
    Pt3D p, t;
    EXPECT_EQ(curve.Evaluate(1, 0.5, &p, nullptr), 0);
    const Pt3D pts[] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}};
    curve.AssignPts(pts, 3);
    // The parameter is shared equally between segments, not by length: 0.25 is halfway along the
    // first of two, at x = 1. Measured by length, a quarter of 6 would give 1.5. The tangent is
    // returned at unit length.
    ASSERT_EQ(curve.Evaluate(2, 0.25, &p, &t), 1);
    ExpectPoint(p, 1, 0, 0);
    ExpectPoint(t, 1, 0, 0);
    ASSERT_EQ(curve.Evaluate(2, 0.75, &p, &t), 1);
    ExpectPoint(p, 2, 2, 0);
    ExpectPoint(t, 0, 1, 0);
    curve.Evaluate(1, 1.0, &p, nullptr);
    ExpectPoint(p, 2, 4, 0);
    // A parameter below the range is clamped to the first point rather than extrapolated.
    curve.Evaluate(1, -3, &p, nullptr);
    ExpectPoint(p, 0, 0, 0);
}

} // namespace
