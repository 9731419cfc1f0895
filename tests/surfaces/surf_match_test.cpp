// Surface matching: the caps, the choice of the point to refine, G1 and G2 results checked
// against the kernel's normals and the target's known curvature, the cap reached on a wavy
// neighbour, rational targets, the records given back after a failed pass, the edge search
// limit and the kind-62 rebuild through the kind table.
#include "surfaces/surf_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "curves/curve_class.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_ids.h"
#include "kernel/spline_surf_data.h"
#include "model/gei_queries.h"
#include "common/scripted_alerts.h"
#include "surfaces/face_nurbs_data.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

constexpr double kPi = 3.14159265358979323846;
const double kTilt = 20.0 * kPi / 180.0;

// Clamped uniform knots (long form) of a degree and count.
std::vector<double> ClampedKnots(int degree, int count) {
    std::vector<double> k(static_cast<size_t>(degree + 1), 0.0);
    const int inner = count - degree - 1;
    for (int i = 1; i <= inner; ++i)
        k.push_back(static_cast<double>(i) / (inner + 1));
    k.insert(k.end(), static_cast<size_t>(degree + 1), 1.0);
    return k;
}

using PointAt = std::function<Pt3D(double s, double t)>;  // s along u, t along v, both 0..1

// A spline record of the degrees and counts whose control point (i, j) is point(i / (nu - 1),
// j / (nv - 1)), with the weight of each u row when given.
SplineSurfData Record(int du, int nu, int dv, int nv, const PointAt& point,
                      std::vector<double> rowWeights = {}) {
    SplineSurfData d;
    d.nu = nu;
    d.nv = nv;
    d.degreeU = static_cast<int16_t>(du);
    d.degreeV = static_cast<int16_t>(dv);
    d.knotsU = ClampedKnots(du, nu);
    d.knotsV = ClampedKnots(dv, nv);
    d.knotCountU = static_cast<int32_t>(d.knotsU.size());
    d.knotCountV = static_cast<int32_t>(d.knotsV.size());
    d.rationalU = d.rationalV = rowWeights.empty() ? 0 : 1;
    d.dimension = rowWeights.empty() ? 3 : 4;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            d.points.push_back(point(i / double(nu - 1), j / double(nv - 1)));
            d.weights.push_back(rowWeights.empty() ? 1.0 : rowWeights[static_cast<size_t>(i)]);
        }
    return d;
}

// The moving surfaces lie on x in [0, 1] and meet their targets along x = 1.
Pt3D Flat(double s, double t) { return Pt3D(s, t, 0.0); }
// A neighbour tilted by 20 degrees about the shared edge.
Pt3D Tilted(double s, double t) { return Pt3D(1.0 + s * std::cos(kTilt), t, s * std::sin(kTilt)); }
// A neighbour leaving at 20 degrees and bending: z = tan(20°) s + s² / 2 over x = 1 + s, as a
// cubic in s (exact), with the curvature cos³(20°) at the edge.
Pt3D BentZ(double s, double t) {
    // The control points of the cubic at s = 0, 1/3, 2/3, 1 (Bezier form of a s + b s²).
    const double a = std::tan(kTilt), b = 0.5;
    const int i = static_cast<int>(std::lround(s * 3));
    const double z[4] = {0.0, a / 3, 2 * a / 3 + b / 3, a + b};
    return Pt3D(1.0 + s, t, z[i]);
}

class SurfMatch : public GeiTest {
protected:
    ASurfClass* Surface(const SplineSurfData& d) {
        auto* s = new ASurfClass();
        EXPECT_EQ(GEI_MakeSplineFaceFromPoints(&d, s), 1) << MessageBox_LastText();
        s->SetSubType(ASURF_KIND_SPLINE_DATA);
        DocEntities()->Add(s);
        s->Tessellate(1, 0, 0);
        return s;
    }
    // The edge id of the surface's edge curve that runs along x = 1 in z = 0.
    static int32_t SharedEdge(ASurfClass* s) {
        for (int32_t i = 0; i < s->EdgeCurves.GetCount(); ++i) {
            auto* c = static_cast<CurveClass*>(s->EdgeCurves.GetItem(i));
            Pt3D a, b;
            c->Evaluate(0, 0.0, &a, nullptr);
            c->Evaluate(0, 1.0, &b, nullptr);
            if (std::fabs(a.x - 1) < 1e-6 && std::fabs(b.x - 1) < 1e-6 && std::fabs(a.z) < 1e-6 &&
                std::fabs(a.y - b.y) > 0.5)
                return c->GetEdgeId();
        }
        ADD_FAILURE() << "no edge along x = 1";
        return 0;
    }
    static int32_t FirstFace(EntData* e) {
        return GEI_GetEntityId(KernelRef{GEI_GetEntity(e), KernelKind::Face, 1});
    }
    // The kernel's unit normal of the entity's face at the point of it nearest to p.
    static Pt3D NormalNear(EntData* e, const Pt3D& p) {
        Pt3D at, normal;
        double u = 0, v = 0;
        int32_t face = -1;
        EXPECT_EQ(GEI_EntityClosestPoint(e, p, &at, &u, &v, &face), 1);
        EXPECT_EQ(GEI_EvalFaceOfEntity(e, FirstFace(e), u, v, &at, &normal), 1);
        EXPECT_LT(Distance(at, p), 1e-5);
        return normal * (1.0 / normal.Length());
    }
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
    // Every point of the edge x = 1 of the result: the normals of both sides within 1°.
    void ExpectTangent(EntData* result, EntData* target) {
        for (int k = 0; k <= 20; ++k) {
            const Pt3D p(1.0, k / 20.0, 0.0);
            const double c = std::fabs(Dot(NormalNear(result, p), NormalNear(target, p)));
            EXPECT_GE(c, kMatchCosine) << "at y = " << p.y;
        }
    }
};

TEST(SurfMatchRules, CapsFromTheControlCounts) {
    const struct {
        int32_t u, v;
        int16_t cap;
    } cases[] = {{20, 3, 70}, {2, 2, 10}, {4, 6, 30}, {10, 14, 70}, {14, 10, 70}, {3, 3, 15},
                 {0, 0, 0}, {100000, 2, 70}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchSurface_Cap(c.u, c.v), c.cap) << c.u << " x " << c.v;
}

TEST(SurfMatchRules, TheWorstEligiblePointByScanDirection) {
    const struct {
        const char* what;
        bool g2;
        std::vector<double> measures, along, inserted;
        int32_t forward, backward;  // the point chosen scanning +1 and -1
    } cases[] = {
        {"G1 tie: the first met", false, {0.99, 0.98, 0.98, 0.9999}, {0.1, 0.3, 0.6, 0.9}, {}, 1, 2},
        {"G1 strictly worst", false, {0.97, 0.98, 0.99}, {0.1, 0.3, 0.6}, {}, 0, 0},
        {"G2 tie", true, {0.02, 0.05, 0.05, 0.001}, {0.1, 0.3, 0.6, 0.9}, {}, 1, 2},
        {"all pass", false, {0.99999, 1.0}, {0.2, 0.7}, {}, -1, -1},
        {"G2 passing points", true, {0.01, 0.0}, {0.2, 0.7}, {}, -1, -1},
        {"near an inserted knot", false, {0.9, 0.95}, {0.3, 0.6}, {0.305}, 1, 1},
        {"all near inserted knots", false, {0.9, 0.95}, {0.3, 0.6}, {0.305, 0.5951}, -1, -1},
        {"0.01 away counts as far", true, {0.5, 0.02}, {0.3, 0.6}, {0.3101}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double limit = c.g2 ? kMatchGapLimit : kMatchCosine;
        EXPECT_EQ(MatchSurface_PickWorst(c.g2, limit, c.measures, c.along, +1, c.inserted), c.forward);
        EXPECT_EQ(MatchSurface_PickWorst(c.g2, limit, c.measures, c.along, -1, c.inserted), c.backward);
    }
}

TEST_F(SurfMatch, AlreadyTangentPatchesGiveTheRaisedMovingSurfaceAtOnce) {
    // A biquadratic patch bending up towards x = 0 and leaving x = 1 flat, beside a flat
    // neighbour: nothing fails, the result is the moving surface raised to cubic.
    const PointAt bowl = [](double s, double t) {
        return Pt3D(s, t, s < 0.25 ? 0.3 : 0.0);
    };
    ASurfClass* moving = Surface(Record(2, 3, 2, 3, bowl));
    ASurfClass* target = Surface(Record(3, 4, 3, 4, [](double s, double t) { return Pt3D(1 + s, t, 0); }));
    EntData* made = nullptr;
    MatchRun run;
    ASSERT_EQ(MatchSurface_Apply(target, moving, SharedEdge(moving), 0, &made, &run), 1);
    std::unique_ptr<EntData> result(made);
    EXPECT_EQ(run.code, kMatchConverged);
    EXPECT_EQ(run.capG1, 15) << "the cap of the 3 x 3 net as read, not of the raised one";
    EXPECT_EQ(run.passesG1, 0);
    EXPECT_EQ(run.side, 3);
    EXPECT_TRUE(run.inserted.empty()) << "a clamped side takes no knots";
    EXPECT_EQ(made->IsSubType(255), ASURF_KIND_SPLINE_DATA);
    const SurfSplineRec r = ShortRecord(made), m = ShortRecord(moving);
    EXPECT_EQ(r.uDegree, 3);
    EXPECT_EQ(r.vDegree, 3);
    EXPECT_EQ(r.uCount, 4);
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            Pt3D a, b;
            SurfSpline_EvalPoint(r, i / 6.0, j / 6.0, &a, nullptr);
            SurfSpline_EvalPoint(m, i / 6.0, j / 6.0, &b, nullptr);
            EXPECT_LT(Distance(a, b), 1e-9) << i << ", " << j;
        }
}

TEST_F(SurfMatch, ATwentyDegreeCreaseBecomesTangentKeepingTheBoundaryRow) {
    for (const bool rational : {false, true}) {
        SCOPED_TRACE(rational ? "rational target" : "polynomial target");
        ASurfClass* moving = Surface(Record(3, 4, 3, 4, Flat));
        ASurfClass* target =
            Surface(Record(3, 4, 3, 4, Tilted, rational ? std::vector<double>{1, 2, 2, 1}
                                                        : std::vector<double>{}));
        EntData* made = nullptr;
        MatchRun run;
        ASSERT_EQ(MatchSurface_Apply(target, moving, SharedEdge(moving), 0, &made, &run), 1)
            << run.code << " " << run.passesG1 << " " << MessageBox_LastText();
        std::unique_ptr<EntData> result(made);
        EXPECT_EQ(run.code, kMatchConverged);
        EXPECT_GE(run.passesG1, 1);
        ExpectTangent(made, target);
        SplineSurfData read;
        ASSERT_EQ(GEI_SurfaceToNurbs(made, &read, -1, nullptr), 1);
        EXPECT_EQ(read.rationalU || read.rationalV, rational);
        // The boundary row (u at its end) is where it was: x = 1, z = 0.
        const SurfSplineRec r = ShortRecord(made);
        for (int32_t j = 0; j < r.vCount; ++j) {
            const Pt3D& p = r.points[static_cast<size_t>(r.uCount - 1)][static_cast<size_t>(j)];
            EXPECT_NEAR(p.x, 1.0, 1e-9);
            EXPECT_NEAR(p.z, 0.0, 1e-9);
        }
        EXPECT_NEAR(r.points[0][0].x, 0.0, 1e-9) << "the far side stays";
    }
}

TEST_F(SurfMatch, CurvatureMatchesTheBendingNeighbour) {
    ASurfClass* moving = Surface(Record(3, 4, 3, 4, Flat));
    ASurfClass* target = Surface(Record(3, 4, 1, 2, BentZ));
    EntData* made = nullptr;
    MatchRun run;
    ASSERT_EQ(MatchSurface_Apply(target, moving, SharedEdge(moving), 1, &made, &run), 1);
    std::unique_ptr<EntData> result(made);
    EXPECT_EQ(run.code, kMatchConverged);
    EXPECT_GE(run.passesG2, 1);
    ExpectTangent(made, target);
    // The cross curve of the result at the edge against the neighbour's cos³(20°).
    const SurfSplineRec r = ShortRecord(made);
    const double targetCurvature = std::pow(std::cos(kTilt), 3);
    for (int k = 0; k <= 10; ++k) {
        double d1[4], d2[4];
        const double v = k / 10.0;
        SurfSpline_EvalDeriv(3, r, 1.0, v, 1, 0, d1);
        SurfSpline_EvalDeriv(3, r, 1.0, v, 2, 0, d2);
        const Pt3D a(d1[0], d1[1], d1[2]), b(d2[0], d2[1], d2[2]);
        const double curvature = Cross(a, b).Length() / std::pow(a.Length(), 3);
        const double h = std::fabs(curvature - targetCurvature);
        EXPECT_TRUE(h / (curvature + targetCurvature) <= kMatchGapLimit || h < kMatchLeastCurvatureGap)
            << "at v = " << v << ": " << curvature;
        // Bending the same way as the neighbour (the gap itself is unsigned).
        EXPECT_GT(Dot(b, Pt3D(-std::sin(kTilt), 0, std::cos(kTilt))), 0.0) << "at v = " << v;
    }
}

TEST_F(SurfMatch, AWavyNeighbourStopsAtTheCapWithoutACurvaturePass) {
    // A bilinear net (cap 10) beside a neighbour whose slope swings six times along the edge.
    ASurfClass* moving = Surface(Record(1, 2, 1, 2, Flat));
    const PointAt wavy = [](double s, double t) {
        return Pt3D(1 + s, t, s * 0.6 * std::sin(12 * kPi * t));
    };
    ASurfClass* target = Surface(Record(1, 2, 3, 40, wavy));
    EntData* made = nullptr;
    MatchRun run;
    ASSERT_EQ(MatchSurface_Apply(target, moving, SharedEdge(moving), 1, &made, &run), 1)
        << "the net of the last pass is still built";
    std::unique_ptr<EntData> result(made);
    EXPECT_EQ(run.code, kMatchAtCap);
    EXPECT_EQ(run.capG1, 10);
    EXPECT_EQ(run.passesG1, 10);
    EXPECT_EQ(run.passesG2, 0);
    // One knot after each pass but the last, never twice at the same place.
    EXPECT_EQ(run.inserted.size(), 9u);
    for (size_t i = 0; i < run.inserted.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(std::fabs(run.inserted[i] - run.inserted[j]), 1e-9);
    EXPECT_EQ(ShortRecord(made).vCount, 4 + 9);
}

TEST_F(SurfMatch, ModesAndFailedPassesGiveTheRecordsBack) {
    // Records built here: a flat bicubic whose whole edge is one knot span shorter than a
    // refinement may split (v in [0, 0.0004]), its edge u = 1 as a parameter line, and a
    // rational neighbour at 20 degrees (so the nets are centred while they are matched).
    SurfSplineRec moving, target;
    SurfSpline_FromNurbs(Record(3, 4, 3, 4, Flat), &moving);
    moving.vKnots = {0, 0, 0, 0, 4e-4, 4e-4, 4e-4, 4e-4};
    SurfSpline_FromNurbs(Record(3, 4, 3, 4, Tilted, {1, 20, 20, 1}), &target);
    for (SurfSplineRec* r : {&moving, &target}) {
        Knots_MarkMultiplicity(r->uKnots, kKnotReadTolerance, &r->uMult);
        Knots_MarkMultiplicity(r->vKnots, kKnotReadTolerance, &r->vMult);
    }
    auto line = [](Pt3D a, Pt3D b) {
        CurveSplineRec c;
        c.degree = 1;
        c.points = {a, b};
        c.weights = {1, 1};
        c.knots = {0, 0, 1, 1};
        Knots_MarkMultiplicity(c.knots, kKnotReadTolerance, &c.multiplicity);
        return c;
    };
    CurveSplineRec movingEdge = line(Pt3D(1, 0, 0), Pt3D(1, 4e-4, 0));
    CurveSplineRec targetEdge = line(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    const SurfSplineRec moving0 = moving, target0 = target;
    const CurveSplineRec movingEdge0 = movingEdge, targetEdge0 = targetEdge;
    auto expectBack = [&](const std::string& what) {
        SCOPED_TRACE(what);
        for (auto [now, was] : {std::pair{&moving, &moving0}, std::pair{&target, &target0}}) {
            EXPECT_EQ(now->uKnots, was->uKnots);
            EXPECT_EQ(now->vKnots, was->vKnots);
            EXPECT_EQ(now->rational, was->rational);
            for (size_t i = 0; i < was->points.size(); ++i)
                for (size_t j = 0; j < was->points[i].size(); ++j)
                    EXPECT_LT(Distance(now->points[i][j], was->points[i][j]), 1e-12);
        }
        EXPECT_EQ(movingEdge.knots, movingEdge0.knots);
        EXPECT_EQ(targetEdge.knots, targetEdge0.knots);
    };
    SurfSplineRec result;
    MatchRun run;
    run.capG1 = run.capG2 = MatchSurface_Cap(moving.uCount, moving.vCount);
    EXPECT_EQ(MatchSurface_Iterate(&run, 2, kMatchTolerance, kMatchCosine, kMatchGapLimit, &moving,
                                   &movingEdge, &target, &targetEdge, &result),
              kMatchBadMode);
    expectBack("mode 2");
    EXPECT_EQ(MatchSurface_Iterate(&run, 0, kMatchTolerance, kMatchCosine, kMatchGapLimit, &moving,
                                   &movingEdge, &target, &targetEdge, &result),
              kMatchNoSpan);
    EXPECT_EQ(run.passesG1, 0);
    expectBack("no span to refine");

    // With an edge of ordinary length the same pair converges and gives the inputs back too.
    SurfSpline_FromNurbs(Record(3, 4, 3, 4, Flat), &moving);
    Knots_MarkMultiplicity(moving.uKnots, kKnotReadTolerance, &moving.uMult);
    Knots_MarkMultiplicity(moving.vKnots, kKnotReadTolerance, &moving.vMult);
    movingEdge = line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    const SurfSplineRec target1 = target;
    MatchRun good;
    good.capG1 = good.capG2 = 20;
    EXPECT_EQ(MatchSurface_Iterate(&good, 0, kMatchTolerance, kMatchCosine, kMatchGapLimit,
                                   &moving, &movingEdge, &target, &targetEdge, &result),
              kMatchConverged);
    EXPECT_EQ(target.uKnots, target1.uKnots);
    EXPECT_LT(Distance(target.points[1][1], target1.points[1][1]), 1e-12);
    EXPECT_EQ(result.rational, 1) << "a rational neighbour makes the result rational";
    EXPECT_EQ(result.uKnots.size(), moving.uKnots.size() - 2) << "the result stays short";
}

TEST_F(SurfMatch, TheTargetEdgeIsTheNearestWithinTheSearchLimit) {
    ASurfClass* moving = Surface(Record(3, 4, 3, 4, Flat));
    ASurfClass* near = Surface(Record(3, 4, 3, 4, Tilted));
    ASurfClass* far = Surface(Record(3, 4, 3, 4, [](double s, double t) {
        return Pt3D(5000 + s, t, 0);
    }));
    const int32_t edge = SharedEdge(moving);
    const int32_t found = MatchSurface_CheckPair(near, moving, edge);
    EXPECT_EQ(found, SharedEdge(near));
    EXPECT_EQ(MatchSurface_CheckPair(near, moving, 987654), 0) << "no such edge on the moving one";
    EXPECT_EQ(MatchSurface_CheckPair(far, moving, edge), 0);
    MessageBox_Reset();
    EntData* made = reinterpret_cast<EntData*>(0x1);
    EXPECT_EQ(MatchSurface_Apply(far, moving, edge, 0, &made), 0);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(MessageBox_Count(), 0) << "no message";
}

TEST_F(SurfMatch, TheMatchKindRebuildsFromItsParents) {
    ASurfClass* moving = Surface(Record(3, 4, 3, 4, Flat));
    ASurfClass* target = Surface(Record(3, 4, 3, 4, Tilted));
    const int32_t edge = SharedEdge(moving);
    auto* match = new ASurfClass();
    match->SetSubType(62);
    match->Dimension[0] = edge;
    match->OptionValue[0] = 0;
    DocEntities()->Add(match);
    LinkMgr::AddLink(moving, match, LINK_SURFACE_MATCH, 0, 1);
    LinkMgr::AddLink(target, match, LINK_SURFACE_MATCH, 0, 2);
    // The parents' edge curves are made again when they have none.
    moving->ClearEdgeCurves();
    target->ClearEdgeCurves();
    ASSERT_EQ(match->Regenerate(), 1) << MessageBox_LastText();
    ExpectTangent(match, target);

    // Without the target: the rebuild fails and the body stays.
    BodyData* body = match->Body;
    auto* lone = new ASurfClass();
    lone->SetSubType(62);
    lone->Dimension[0] = edge;
    DocEntities()->Add(lone);
    LinkMgr::AddLink(moving, lone, LINK_SURFACE_MATCH, 0, 1);
    EXPECT_EQ(lone->Regenerate(), 0);
    EXPECT_EQ(lone->State, ASURF_STATE_FAILED);
    EXPECT_EQ(match->Body, body);
}

}  // namespace
