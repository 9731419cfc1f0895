// The flat form of the older Dorrin 3D export and the splines of both forms read back: rational
// and plain splines, open and closed, arcs and full circles come back as the same curves; solids
// and surfaces come back as all their edges and silhouettes put into the view (a straight edge
// seen end on as its point), texts and dimensions only when they face the view, hatches as the
// 3D form writes them and drawing views as the curves of their sheet.
#include "files/drm/drm_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/hatch_class.h"
#include "entities/text_class.h"
#include "files/drm/drm_curves.h"
#include "files/drm/drm_import.h"
#include "files/filters/draft_filter.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

// Bound for the distance between whole curves, which comes from sampling and a closest point
// search. Points that are merely projected are held to tighter bounds in the tests, 1e-9 to 1e-12.
constexpr double kTolerance = 1e-8;
// The cosine of 45 degrees, the middle weight that makes a rational quadratic a quarter circle.
// With poles (2,0), (2,2), (0,2) and weights 1, kS, 1 the point at t = 0.5 is 1.2071 / 0.8536 =
// 1.4142 in x and y, which is at radius 2.
const double kS = std::sqrt(0.5);

// The exports take no view argument, so the tests steer them through gCurrentView, which points at
// the fixture's own view_ for the length of a test. A test turns that view with Look, fills the
// document, writes it, clears it and imports the file into the same document. What comes back is
// then compared with the model projected by Flat.
class DrmFlatTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        savedView_ = gCurrentView;
        gCurrentView = &view_;
        // Tests that never call Look keep this view from the top, in which drawing coordinates
        // equal the model's x and y.
        Look(Pt3D(0, 0, 1));
        DrmExport_ResetViewCounter();
    }
    void TearDown() override {
        // view_ dies with the fixture, so the global must be put back here or it would point at a
        // destroyed view in the next test.
        gCurrentView = savedView_;
        GeiTest::TearDown();
    }

    // A parallel view of the origin from a direction.
    void Look(const Pt3D& from) {
        // The up direction must not be parallel to the line of sight. Seen from (0, 0, 1) Z is
        // useless and Y is taken; from (1, 1, 1) / sqrt(3) z is 0.577 and Z stays up. The
        // threshold expects a direction of unit length, as the callers pass.
        const Pt3D up = std::fabs(from.z) > 0.99 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
        // The camera looks at the origin, so the model's origin falls on the drawing's origin.
        // Flat relies on this, as it adds no offset.
        ASSERT_EQ(view_.SetCamera(from * 100.0, Pt3D(0, 0, 0), up), 1);
        view_.viewMin = Pt3D(-50, -50, -1000);
        view_.viewMax = Pt3D(50, 50, 1000);
    }
    // The view's X and Y in the model.
    void Axes(Pt3D* x, Pt3D* y) const {
        // The axes are taken from the view itself rather than computed from the camera again.
        // Subtracting the image of the origin removes the view's position and the division removes
        // its scale, which leaves unit vectors. This holds because the view is parallel.
        Pt3D o, ex, ey;
        view_.ViewToWorld(0, 0, 0, &o);
        view_.ViewToWorld(1, 0, 0, &ex);
        view_.ViewToWorld(0, 1, 0, &ey);
        *x = (ex - o) / (ex - o).Length();
        *y = (ey - o) / (ey - o).Length();
    }
    // Where a model point is expected in the flat drawing: its components along the view's axes,
    // with z dropped to 0. From the front the axes are (1, 0, 0) and (0, 0, 1), so (3, 7, 4)
    // becomes (3, 4, 0).
    Pt3D Flat(const Pt3D& p) const {
        Pt3D x, y;
        Axes(&x, &y);
        return Pt3D(p.Dot(x), p.Dot(y), 0.0);
    }

    // A null entity is passed through and not added, so a creation that failed can still be
    // reported by the test's own assertion afterwards.
    static EntData* Add(EntData* e) {
        if (e)
            DocEntities()->Add(e);
        return e;
    }
    // The live entities of one type, or of every type for 0. Deleted ones stay in the list and
    // must be skipped, and so must the children of a drawing view, which carry its id in
    // drawingViewId.
    static std::vector<EntData*> Entities(int32_t type = 0) {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255) && (type == 0 || e->entity->IsType(type)) &&
                e->entity->Header.drawingViewId == 0)
                out.push_back(e->entity);
        return out;
    }
    // Straight lines count as curves here, points do not. A test that expects lines and an ellipse
    // must therefore count them together.
    static std::vector<EntData*> Curves() {
        std::vector<EntData*> out;
        for (EntData* e : Entities())
            if (e->GetCategory() == ENT_CATEGORY_CURVE && !e->IsType(QEN_POINT))
                out.push_back(e);
        return out;
    }
    // Entities are marked deleted and stay in the list. The children of drawing views are not
    // reached, since Entities leaves them out; a test that has such children must mark them
    // itself.
    static void ClearDocument() {
        for (EntData* e : Entities())
            e->SetDeleted(1);
    }
    // Writes the document in a form, clears it and reads the file back.
    void RoundTrip(int16_t flat) {
        // The two forms get different file names, so one test can write both without the second
        // replacing the first.
        const std::string path = dir_.file(flat ? "flat.drm" : "model.dr6");
        ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, flat), 1);
        // The import adds to the current document. Without clearing it first the originals would
        // be counted along with the entities read back.
        ClearDocument();
        ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
    }

    zdtest::TempDir dir_;
    ViewClass view_;
    ViewClass* savedView_ = nullptr;
};

// A kernel curve of a spline.
struct SplineCase {
    const char* name;
    int16_t degree;
    // Pole coordinates are plain, not multiplied by their weights, which are passed separately.
    std::vector<Pt3D> points;
    std::vector<double> weights;   // empty: not rational
    // The length must be the number of poles plus the degree plus one. The quarter arc has 3 + 2 +
    // 1 = 6 knots, the closed cubic 7 + 3 + 1 = 11.
    std::vector<double> knots;     // the whole vector
};

EntData* KernelCurve(const SplineCase& c) {
    // Each call makes a new entity that belongs to the caller. Tests call it twice: one curve goes
    // into the document, the other stays outside it as the reference, out of reach of
    // ClearDocument.
    auto* curve = new ACurveClass();
    const bool rational = !c.weights.empty();
    // EXPECT is used because ASSERT needs a function returning void.
    EXPECT_EQ(GEI_MakeNurbsWire(c.degree, rational ? 1 : 0, static_cast<int32_t>(c.points.size()),
                                static_cast<int32_t>(c.knots.size()), c.knots.data(), c.points.data(),
                                rational ? c.weights.data() : nullptr, curve),
              1)
        << c.name;
    curve->Changed();
    return curve;
}

// The largest distance from points along one curve to the other, both ways.
double Apart(EntData* a, EntData* b) {
    double worst = 0.0;
    // Both directions are needed because a part of a curve lies wholly on the whole. From a half
    // circle of radius 2 to the full circle the distance is 0, but from the full circle's point
    // (0, -2) to the half's nearest end (2, 0) it is 2.83. Closest points are used rather than
    // equal parameters, so the sense and the parametrization of the curves may differ.
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        for (int i = 0; i <= 40; ++i) {
            Pt3D p, q, tangent;
            double t = 0.0;
            // A curve that can't be evaluated or searched gives a distance far above any
            // tolerance, so the comparison fails instead of passing with the 0 it started from.
            if (!GEI_CurvePointAt(from, i / 40.0, &p, nullptr) ||
                !GEI_ClosestPointOnEdge(to, p, &q, &tangent, &t))
                return 1e9;
            worst = std::max(worst, (q - p).Length());
        }
    }
    return worst;
}

const std::vector<SplineCase>& SplineCases() {
    // Other tests take the full circle of four segments by its index 2, so new cases belong at the
    // end. The arcs of a circle meet at doubled inner knots, where the curve passes through a
    // pole: at 0.25 that circle is at (0, 2, 0). The circle of three segments spans 120 degrees
    // per arc, hence its middle weight 0.5, the cosine of 60 degrees. All curves lie in z = 0, so
    // from the top the flat form must give them unchanged.
    static const std::vector<SplineCase> cases = {
        {"quarter arc", 2, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1, kS, 1}, {0, 0, 0, 1, 1, 1}},
        {"half circle", 2, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {-2, 2, 0}, {-2, 0, 0}},
         {1, kS, 1, kS, 1}, {0, 0, 0, 0.5, 0.5, 1, 1, 1}},
        {"full circle of four segments", 2,
         {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {-2, 2, 0}, {-2, 0, 0}, {-2, -2, 0}, {0, -2, 0},
          {2, -2, 0}, {2, 0, 0}},
         {1, kS, 1, kS, 1, kS, 1, kS, 1}, {0, 0, 0, .25, .25, .5, .5, .75, .75, 1, 1, 1}},
        {"full circle of three segments", 2,
         {{1, 0, 0}, {1, std::sqrt(3.0), 0}, {-0.5, std::sqrt(3.0) / 2, 0}, {-2, 0, 0},
          {-0.5, -std::sqrt(3.0) / 2, 0}, {1, -std::sqrt(3.0), 0}, {1, 0, 0}},
         {1, 0.5, 1, 0.5, 1, 0.5, 1}, {0, 0, 0, 1. / 3, 1. / 3, 2. / 3, 2. / 3, 1, 1, 1}},
        {"rational cubic", 3, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, {1, 2, 2, 1},
         {0, 0, 0, 0, 1, 1, 1, 1}},
        {"cubic with uneven knots", 3,
         {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 1, 0}, {4, -1, 0}, {5, 0, 0}}, {},
         {0, 0, 0, 0, 0.2, 0.7, 1, 1, 1, 1}},
        {"closed cubic", 3,
         {{0, 0, 0}, {2, -1, 0}, {4, 0, 0}, {4, 3, 0}, {2, 4, 0}, {0, 3, 0}, {0, 0, 0}}, {},
         {0, 0, 0, 0, .25, .5, .75, 1, 1, 1, 1}},
        {"quadratic", 2, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, {}, {0, 0, 0, 0.4, 1, 1, 1}},
    };
    return cases;
}

TEST_F(DrmFlatTest, SplinesComeBackAsTheSameCurvesInBothForms) {
    for (const int16_t flat : {0, 1}) {
        for (const SplineCase& c : SplineCases()) {
            SCOPED_TRACE(std::string(c.name) + (flat ? ", flat" : ", 3D"));
            // Curves read back in the case before would otherwise be written again with this one.
            ClearDocument();
            std::unique_ptr<EntData> original(KernelCurve(c));
            Add(KernelCurve(c));
            RoundTrip(flat);
            const auto back = Curves();
            ASSERT_EQ(back.size(), 1u);
            EXPECT_LT(Apart(original.get(), back[0]), kTolerance);
        }
    }
}

TEST_F(DrmFlatTest, ATiltedRationalCircleComesBackInTheThreeDForm) {
    // A full circle in a plane through the X axis turned 30 degrees: written as a spline.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    SplineCase circle = SplineCases()[2];
    // Turns the circle out of z = 0: its point (0, 2, 0) moves to (0, 1.732, 1). The 3D form keeps
    // model coordinates, so the result is compared with the original directly, without Flat.
    for (Pt3D& p : circle.points)
        p = Pt3D(p.x, p.y * c, p.y * s);
    std::unique_ptr<EntData> original(KernelCurve(circle));
    Add(KernelCurve(circle));
    RoundTrip(0);
    const auto back = Curves();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_LT(Apart(original.get(), back[0]), kTolerance);
}

TEST_F(DrmFlatTest, CirclesFacingTheViewStayArcsAndOthersComeBackProjected) {
    // Seen from the front (along +Y): an arc in the XZ plane faces the view, a circle in the XY
    // plane is seen edge on, one in a tilted plane as an ellipse.
    Look(Pt3D(0, -1, 0));
    ImpResult res = 0;
    EntData* facing = nullptr;
    // A quarter arc of radius 2, made in the XY plane and then turned to face the front view.
    ImpCreateArc(&res, Pt3D(0, 0, 0), 2.0, 0.0, M_PI / 2, &facing);
    ASSERT_TRUE(facing);
    Matrix3D upright(1, -90.0);   // the XY plane turned onto XZ
    facing->Transform(2, &upright);
    facing->Changed();
    Add(facing);
    Pt3D facingNormal;
    static_cast<CircleClass*>(facing)->GetNormal(&facingNormal);
    // Checks the setup, not the export: if the arc did not face the view, it could not be expected
    // back as an arc. The sign of the normal doesn't matter.
    ASSERT_NEAR(std::fabs(facingNormal.y), 1.0, 1e-12);
    // The ends are read before RoundTrip, which marks the arc deleted.
    const Pt3D start = static_cast<CircleClass*>(facing)->GetStartPoint();
    const Pt3D end = static_cast<CircleClass*>(facing)->GetEndPoint();
    const double c = std::cos(M_PI / 3), s = std::sin(M_PI / 3);
    SplineCase tilted = SplineCases()[2];
    // Moved by 10 along X, the tilted circle spans x from 8 to 12 and stays clear of the arc
    // around the origin.
    for (Pt3D& p : tilted.points)
        p = Pt3D(p.x + 10, p.y * c, p.y * s);
    Add(KernelCurve(tilted));
    RoundTrip(1);
    const auto circles = Entities(QEN_CIRCLE);
    ASSERT_EQ(circles.size(), 1u);
    auto* arc = static_cast<CircleClass*>(circles[0]);
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-9);
    Pt3D centre;
    arc->GetCenter(&centre);
    EXPECT_NEAR(centre.Length(), 0.0, 1e-9);
    // The ends where the view shows them, in either sense.
    const Pt3D a = arc->GetStartPoint(), b = arc->GetEndPoint();
    // The drawing may run the arc from either end, so the errors are summed for both pairings and
    // the smaller one counts.
    const double same = (a - Flat(start)).Length() + (b - Flat(end)).Length();
    const double swapped = (a - Flat(end)).Length() + (b - Flat(start)).Length();
    EXPECT_LT(std::min(same, swapped), 1e-9);
    // The tilted circle: an ellipse of half axes 2 and 2 sin 60 about (10, 0).
    const auto curves = Curves();
    ASSERT_EQ(curves.size(), 2u);
    // The arc is itself among the curves; the other of the two is the ellipse.
    EntData* ellipse = curves[0] == circles[0] ? curves[1] : curves[0];
    for (int i = 0; i < 12; ++i) {
        const double t = 2 * M_PI * i / 12;
        // Points of the tilted circle at steps of 30 degrees, projected by Flat. At 90 degrees the
        // model point is (10, 1, 1.732), seen at (10, 1.732).
        const Pt3D on = Flat(Pt3D(10 + 2 * std::cos(t), 2 * std::sin(t) * c, 2 * std::sin(t) * s));
        Pt3D q, tangent;
        double u = 0;
        ASSERT_TRUE(GEI_ClosestPointOnEdge(ellipse, on, &q, &tangent, &u));
        EXPECT_LT((q - on).Length(), kTolerance) << i;
    }
}

TEST_F(DrmFlatTest, PolylinesPolygonsAndPointsKeepTheirFormInTheView) {
    Look(Pt3D(0, -1, 0));   // from the front: model x and z become the drawing's x and y
    ImpResult res = 0;
    EntData* polyline = nullptr;
    const Pt3D three[3] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 0}};
    ImpCreateLineWithPts(&res, three, 3, &polyline);
    Add(polyline);
    EntData* polygon = nullptr;
    const Pt3D square[4] = {{5, 0, 0}, {6, 1, 0}, {6, 2, 1}, {5, 3, 1}};
    ImpCreatePoly(&res, square, 4, &polygon);
    Add(polygon);
    EntData* point = nullptr;
    ImpCreatePoint(&res, Pt3D(3, 7, 4), &point);
    Add(point);
    EntData* endOn = nullptr;   // along the view: seen as its point
    ImpCreateLine(&res, Pt3D(8, 0, 2), Pt3D(8, 5, 2), &endOn);
    Add(endOn);
    ASSERT_TRUE(polyline && polygon && point && endOn);
    RoundTrip(1);
    EXPECT_EQ(Entities(QEN_GROUP).size(), 1u) << "the polyline's segments together";
    const auto lines = Entities(QEN_LINE);
    // Three points give the polyline two segments. The polygon's four points give three lines,
    // with none expected from the last point back to the first.
    ASSERT_EQ(lines.size(), 2u + 3u);
    std::vector<std::pair<Pt3D, Pt3D>> expected = {{Flat(three[0]), Flat(three[1])},
                                                   {Flat(three[1]), Flat(three[2])}};
    for (int i = 0; i < 3; ++i)
        expected.emplace_back(Flat(square[i]), Flat(square[i + 1]));
    // The lines may come back in any order, but each must keep its direction, since its first
    // point is matched with the first point expected.
    for (const auto& [a, b] : expected) {
        bool found = false;
        for (EntData* l : lines) {
            Pt3D p, q;
            l->GetPts(&p, 0);
            l->GetPts(&q, 1);
            found = found || ((p - a).Length() < 1e-12 && (q - b).Length() < 1e-12);
        }
        EXPECT_TRUE(found) << a.x << " " << a.y << " to " << b.x << " " << b.y;
    }
    const auto points = Entities(QEN_POINT);
    // One is the point entity, seen at (3, 4). The other is the line along the view, both of whose
    // ends fall on (8, 2).
    ASSERT_EQ(points.size(), 2u);
    for (const Pt3D& want : {Pt3D(3, 4, 0), Pt3D(8, 2, 0)}) {
        double nearest = 1e9;
        for (EntData* p : points) {
            Pt3D at;
            p->GetPts(&at, 0);
            nearest = std::min(nearest, (at - want).Length());
        }
        EXPECT_LT(nearest, 1e-12) << want.x << " " << want.y;
    }
}

// The lines read back: their count and total length, all in the plane z = 0.
void ExpectLines(const std::vector<EntData*>& lines, size_t count, double length) {
    ASSERT_EQ(lines.size(), count);
    // The total length depends neither on the order of the lines nor on their direction, so the
    // callers need not list each line.
    double total = 0.0;
    for (EntData* l : lines) {
        Pt3D a, b;
        l->GetPts(&a, 0);
        l->GetPts(&b, 1);
        EXPECT_NEAR(a.z, 0.0, 1e-12);
        EXPECT_NEAR(b.z, 0.0, 1e-12);
        total += (b - a).Length();
    }
    EXPECT_NEAR(total, length, 1e-7);
}

TEST_F(DrmFlatTest, ABlockComesBackAsAllItsEdgesInTheView) {
    struct Case {
        const char* name;
        Pt3D from;
        size_t lines;
        double length;
        size_t points;
    };
    // A 2 x 3 x 4 block, none of its edges hidden: from the top its top and bottom outlines on
    // each other, the silhouettes of its four sides (seen edge on) on them as well, and its four
    // upright edges seen end on as the corners' points; from a corner all twelve edges, each of
    // length l seen shortened to l sqrt(2/3), and no silhouette.
    const double iso = std::sqrt(2.0 / 3.0);
    // From the top the outline measures 2 * (2 + 3) = 10 and is covered four times, which gives 16
    // lines and a length of 40. From the corner the edges add up to 36, seen as 36 * 0.8165 =
    // 29.39.
    const Case cases[] = {
        {"top", Pt3D(0, 0, 1), 16, 40.0, 4},
        {"iso", Pt3D(1, 1, 1) / std::sqrt(3.0), 12, (2 + 3 + 4) * 4 * iso, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDocument();
        Look(c.from);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &body).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        Add(solid);
        RoundTrip(1);
        EXPECT_TRUE(Entities(QEN_SOLID).empty());
        EXPECT_TRUE(Entities(QEN_ASURFACE).empty());
        ExpectLines(Entities(QEN_LINE), c.lines, c.length);
        // In the view from the corner no edge is seen end on, so the list is empty and the loop
        // below does not run.
        const auto points = Entities(QEN_POINT);
        ASSERT_EQ(points.size(), c.points);
        for (EntData* p : points) {
            Pt3D at;
            p->GetPts(&at, 0);
            EXPECT_NEAR(at.z, 0.0, 1e-12);
            EXPECT_TRUE((std::fabs(at.x) < 1e-9 || std::fabs(at.x - 2) < 1e-9) &&
                        (std::fabs(at.y) < 1e-9 || std::fabs(at.y - 3) < 1e-9))
                << "a corner, not the origin only: " << at.x << " " << at.y;
        }
    }
}

TEST_F(DrmFlatTest, AKernelSurfaceComesBackAsTheLinesOfItsBoundary) {
    Look(Pt3D(1, 1, 1) / std::sqrt(3.0));
    // A square of side 2, tilted to the view, so no silhouette is added to its four edges. Each is
    // seen as 2 * 0.8165 = 1.633 long, 6.532 in all.
    const Pt3D square[4] = {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}};
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(square, 4, &sheet).ok());
    auto* surface = new ASurfClass();
    GEI_SetEntity(surface, sheet, 1);
    Add(surface);
    RoundTrip(1);
    EXPECT_TRUE(Entities(QEN_ASURFACE).empty());
    ExpectLines(Entities(QEN_LINE), 4, 4 * 2 * std::sqrt(2.0 / 3.0));
}

TEST_F(DrmFlatTest, ACylinderSeenFromTheSideGivesItsSilhouettes) {
    Look(Pt3D(0, -1, 0));
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 4), 1.0, 1.0, &body).ok());
    auto* solid = new SolidClass();
    GEI_SetEntity(solid, body, 1);
    Add(solid);
    RoundTrip(1);
    // The silhouettes of the height at x = -1 and x = 1 (and the seam edge on one of them); the
    // end circles seen edge on lie along y = 0 and y = 4.
    int left = 0, right = 0;
    // Counts upright lines of length 4 at x = -1 and x = 1. At least one is asked for on each
    // side, not exactly one, because the seam may lie on a silhouette.
    for (EntData* l : Entities(QEN_LINE)) {
        Pt3D a, b;
        l->GetPts(&a, 0);
        l->GetPts(&b, 1);
        if (std::fabs(std::fabs(a.x) - 1.0) < 1e-9 && std::fabs(b.x - a.x) < 1e-9 &&
            std::fabs(std::fabs(b.y - a.y) - 4.0) < 1e-9)
            ++(a.x < 0 ? left : right);
    }
    EXPECT_GE(left, 1);
    EXPECT_GE(right, 1);
    // Whatever else comes back must lie on the 2 x 4 rectangle the cylinder is seen as: within x
    // from -1 to 1, and on its bottom, its top or one of its sides. Samples inside the curves
    // catch one that has only its ends there.
    for (EntData* c : Curves()) {
        Pt3D p;
        for (double t : {0.0, 0.3, 0.7, 1.0}) {
            ASSERT_TRUE(GEI_CurvePointAt(c, t, &p, nullptr));
            EXPECT_NEAR(p.z, 0.0, 1e-9);
            EXPECT_LE(std::fabs(p.x), 1.0 + 1e-9);
            EXPECT_TRUE(std::fabs(p.y) < 1e-9 || std::fabs(p.y - 4.0) < 1e-9 || std::fabs(p.x) > 1.0 - 1e-9)
                << "an outline or an end circle edge on";
        }
    }
}

TEST_F(DrmFlatTest, ADimensionFacingTheViewComesBackAsADimensionAndOthersWriteNothing) {
    struct Case {
        const char* name;
        Pt3D from;
        bool written;
    };
    // A horizontal dimension in the XZ plane (its normal -Y): it faces the front view only.
    const Case cases[] = {
        {"front, facing", Pt3D(0, -1, 0), true},
        {"back, turned away", Pt3D(0, 1, 0), false},
        {"top, edge on", Pt3D(0, 0, 1), false},
        {"corner, tilted", Pt3D(1, -1, 1) / std::sqrt(3.0), false},
    };
    // The points lie in the plane y = 2. From the front they are seen at (0, 0), (2, 1) and (1,
    // 3).
    const Pt3D p[3] = {{0, 2, 0}, {2, 2, 1}, {1, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDocument();
        Look(c.from);
        auto* dim = new HVPDim(&DimDefaults());
        dim->AssignPts(p, 3);
        dim->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 0, 1));
        dim->SetSubType(kDimHorizontal);
        // A prefix that can be looked for in the text read back, to show that the text parts
        // survive the file.
        dim->SetTextPart(kDimPartPrefix, "ab");
        HVPDim::UpdateExtensions(*dim);
        dim->Changed();
        Add(dim);
        // The steps of RoundTrip are written out here because the entities must be counted between
        // the export and the clearing.
        const size_t before = Entities().size();
        const std::string path = dir_.file("dimension.drm");
        ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 1), 1);
        EXPECT_EQ(Entities().size(), before) << "no copy is left in the document";
        ClearDocument();
        ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
        const auto dims = Entities(QEN_DIMENSION);
        if (!c.written) {
            // Not even the lines or the text of the dimension may appear.
            EXPECT_TRUE(Entities().empty());
            continue;
        }
        EXPECT_TRUE(Entities(QEN_LINE).empty()) << "a dimension record, not its pieces";
        ASSERT_EQ(dims.size(), 1u);
        auto* back = static_cast<DimenClass*>(dims[0]);
        EXPECT_TRUE(back->IsSubType(kDimHorizontal));
        EXPECT_NE(back->GetTextString().find("ab"), std::string::npos);
        for (int32_t i = 0; i < 3; ++i) {
            Pt3D at;
            back->GetPts(&at, i);
            EXPECT_NEAR((at - Flat(p[i])).Length(), 0.0, 1e-9) << i;
        }
        // The model's X and Z axes, in which the dimension was set, have become the X and Y of the
        // drawing.
        EXPECT_NEAR((back->GetSettings().PlaneX - Pt3D(1, 0, 0)).Length(), 0.0, 1e-9);
        EXPECT_NEAR((back->GetSettings().PlaneY - Pt3D(0, 1, 0)).Length(), 0.0, 1e-9);
    }
}

TEST_F(DrmFlatTest, AHatchIsWrittenAsTheThreeDFormWritesIt) {
    Look(Pt3D(0, -1, 0));
    auto* hatch = new HatchClass();
    // Two segments, given as pairs of points. No file is written: the contexts differ in the flat
    // flag alone, and the number of records must be the same for both.
    const Pt3D segments[4] = {Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(5, 0, 1), Pt3D(6, 0, 2)};
    hatch->AssignPts(segments, 4);
    hatch->SetSubType(HatchClass::kDetached);
    Add(hatch);
    DrmExportContext model, flat;
    flat.flat = 1;
    EXPECT_EQ(DrmExport_CountRecords(hatch, flat), DrmExport_CountRecords(hatch, model));
}

TEST_F(DrmFlatTest, ATextComesBackOnlyWhenItFacesTheView) {
    struct Case {
        const char* name;
        Pt3D from;
        bool inViewPlane;   // the text's axes those of the view
        bool written;
    };
    const Case cases[] = {
        {"top, facing", Pt3D(0, 0, 1), false, true},
        {"corner, in the view's plane", Pt3D(1, 1, 1) / std::sqrt(3.0), true, true},
        {"bottom, turned away", Pt3D(0, 0, -1), false, false},
        {"front, edge on", Pt3D(0, -1, 0), false, false},
        {"corner, tilted", Pt3D(1, 1, 1) / std::sqrt(3.0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDocument();
        Look(c.from);
        ImpResult res = 0;
        EntData* text = nullptr;
        ImpCreateText(&res, Pt3D(1, 2, 3), &text);
        ASSERT_TRUE(text);
        auto* t = static_cast<TextClass*>(text);
        t->SetText("Note");
        ImpSetTextHeightF(&res, 0.5f, text);
        // Gives the text the axes and the normal of the view, so that it faces a corner view. The
        // last case uses the same view without this step and must write nothing.
        if (c.inViewPlane) {
            Pt3D x, y;
            Axes(&x, &y);
            t->xAxis = x;
            t->yAxis = y;
            t->normal = view_.ViewDirection();
        }
        t->SetAngle(30.0);
        text->Changed();
        Add(text);
        RoundTrip(1);
        const auto texts = Entities(QEN_TEXT);
        if (!c.written) {
            EXPECT_TRUE(Entities().empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        auto* back = static_cast<TextClass*>(texts[0]);
        EXPECT_STREQ(back->GetText(), "Note");
        Pt3D at;
        back->GetPts(&at, 0);
        EXPECT_NEAR((at - Flat(Pt3D(1, 2, 3))).Length(), 0.0, 1e-9);
        EXPECT_NEAR((back->normal - Pt3D(0, 0, 1)).Length(), 0.0, 1e-9);
        // Angles are compared modulo a full turn: 390 or -330 would do as well as 30.
        EXPECT_NEAR(std::remainder(back->GetAngle() - 30.0, 360.0), 0.0, 1e-4);
        float h = 0.0f;
        EXPECT_NEAR(back->GetHeight(&h, false), 0.5, 1e-6);
    }
}

TEST_F(DrmFlatTest, ADrawingViewComesBackAsTheCurvesOfItsSheet) {
    // A drawing view of scale 2 whose frame is centred on (12, 3.5), showing two lines and its
    // label "A" (a text, not one of its curves).
    auto* view = new AuxViewClass();
    view->SetSubType(AUXVIEW_DRAWING);
    auto own = std::make_unique<ViewClass>();
    own->name = "Top";
    view->SetOwnedView(std::move(own));
    // The window is 4 x 3 around the origin, like the frame, so the view's origin falls on the
    // frame's centre.
    view->settings.windowMinX = -2;
    view->settings.windowMaxX = 2;
    view->settings.windowMinY = -1.5;
    view->settings.windowMaxY = 1.5;
    view->SetScale(2);
    view->settings.showLabel = 1;
    view->SetName("A");
    const Pt3D frame[2] = {Pt3D(10, 5, 0), Pt3D(14, 2, 0)};
    view->AssignPts(frame, 2);
    Add(view);
    const Pt3D ends[2][2] = {{Pt3D(0, 0, 0), Pt3D(0.5, 0, 0)}, {Pt3D(-0.5, -0.25, 0), Pt3D(0.5, 0.25, 0)}};
    for (const auto& e : ends) {
        auto* line = new LineClass(e[0], e[1]);
        // The id keeps the line out of Entities, which therefore counts only what stands on the
        // sheet itself.
        line->Header.drawingViewId = view->GetId();
        Add(line);
        LinkMgr::AddLink(view, line, LINK_AUXVIEW_CHILD, 0, 1);
    }
    const size_t before = Entities().size();
    const std::string path = dir_.file("sheet.drm");
    qenDraftFilterC draft(nullptr, nullptr);
    ASSERT_EQ(draft.Export(FileSpec(path.c_str())), 1);
    EXPECT_EQ(Entities().size(), before);
    // Goes through the whole list instead of calling ClearDocument, which would leave the view's
    // child lines alive.
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        n->entity->SetDeleted(1);
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
    EXPECT_TRUE(Entities(QEN_DRAWINGVIEW).empty());
    // Centre plus scale times the view's coordinates: (0.5, 0) goes to (12 + 1, 3.5) and (-0.5,
    // -0.25) to (12 - 1, 3.5 - 0.5) = (11, 3). The lines are compared by index, so they must come
    // back in the order they were added.
    const Pt3D expected[2][2] = {{Pt3D(12, 3.5, 0), Pt3D(13, 3.5, 0)}, {Pt3D(11, 3, 0), Pt3D(13, 4, 0)}};
    const auto lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        Pt3D a, b;
        lines[i]->GetPts(&a, 0);
        lines[i]->GetPts(&b, 1);
        EXPECT_NEAR((a - expected[i][0]).Length(), 0.0, 1e-9) << i;
        EXPECT_NEAR((b - expected[i][1]).Length(), 0.0, 1e-9) << i;
    }
    EXPECT_TRUE(Entities(QEN_TEXT).empty());
}

// The shipped drawing tests/fixtures/drm/draft_view.drm (the open roads read it): a 2 x 3 x 4
// block and a circle of radius 2 in the XY plane about (6, -6, 0), seen from a corner, written
// by the Draft filter. With ZD_WRITE_DRAFT_FIXTURE naming a path the drawing is written there.
TEST_F(DrmFlatTest, TheShippedDraftDrawingIsTheBlockAndTheCircleSeenFromACorner) {
    Look(Pt3D(1, 1, 1) / std::sqrt(3.0));
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &body).ok());
    auto* solid = new SolidClass();
    GEI_SetEntity(solid, body, 1);
    Add(solid);
    SplineCase circle = SplineCases()[2];
    for (Pt3D& p : circle.points)
        p = p + Pt3D(6, -6, 0);
    std::unique_ptr<EntData> original(KernelCurve(circle));
    Add(KernelCurve(circle));
    // Only writes the drawing. The test still reads the fixture's own path below, so a new drawing
    // is tested only if the variable names that path.
    if (const char* target = std::getenv("ZD_WRITE_DRAFT_FIXTURE")) {
        qenDraftFilterC draft(nullptr, nullptr);
        ASSERT_EQ(draft.Export(FileSpec(target)), 1);
    }
    ClearDocument();
    ASSERT_EQ(DrmFile_Import(FileSpec(zdtest::FixturePath("drm/draft_view.drm").c_str()), nullptr), 1);
    ExpectLines(Entities(QEN_LINE), 12, (2 + 3 + 4) * 4 * std::sqrt(2.0 / 3.0));
    const auto curves = Curves();
    // The block's twelve edges and the ellipse of the circle.
    ASSERT_EQ(curves.size(), 13u);
    EntData* ellipse = nullptr;
    for (EntData* c : curves)
        if (!c->IsType(QEN_LINE))
            ellipse = c;
    ASSERT_NE(ellipse, nullptr);
    for (int i = 0; i < 12; ++i) {
        const double t = 2 * M_PI * i / 12;
        // The expected points come from the circle's equation, not from the curve built above.
        // From this corner the centre (6, -6, 0) is seen at about (-8.485, 0), well clear of the
        // block.
        const Pt3D on = Flat(Pt3D(6 + 2 * std::cos(t), -6 + 2 * std::sin(t), 0));
        Pt3D q, tangent;
        double u = 0;
        ASSERT_TRUE(GEI_ClosestPointOnEdge(ellipse, on, &q, &tangent, &u));
        EXPECT_LT((q - on).Length(), kTolerance) << i;
    }
}

}  // namespace
