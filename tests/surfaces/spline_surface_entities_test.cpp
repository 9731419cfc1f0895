// Spline surfaces of entities: records read from and built into entities, grids with their
// failures reported and the target kept, fits from the surface's own point grid.
#include <gtest/gtest.h>

#include <vector>

#include "base/memory.h"
#include "common/scripted_alerts.h"
#include "kernel/queries/body_queries.h"
#include "kernel/spline_surfaces.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

class SplineEntitiesTest : public GeiTest {};

SplineGridData Grid(int nu, int nv) {
    SplineGridData g;
    g.degreeU = g.degreeV = 3;
    g.nu = nu;
    g.nv = nv;
    auto clamped = [](int n) {
        std::vector<double> k(4, 0.0);
        for (int i = 1; i < n - 3; ++i) k.push_back(static_cast<double>(i) / (n - 3));
        k.insert(k.end(), 4, 1.0);
        return k;
    };
    g.knotsU = clamped(nu);
    g.knotsV = clamped(nv);
    g.knotCountU = static_cast<int32_t>(g.knotsU.size());
    g.knotCountV = static_cast<int32_t>(g.knotsV.size());
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) g.points.emplace_back(i, j, 0.1 * i * j);
    g.weights.assign(static_cast<size_t>(nu) * nv, 1.0);
    g.dropCollapsed = 1;
    return g;
}

}  // namespace

TEST_F(SplineEntitiesTest, RecordsGoThroughEntities) {
    auto source = Holding(SquareSheet(0, 0, 2));
    ASSERT_EQ(GEI_MoveEntity(source.get(), Pt3D(5, 0, 0)), 1);
    SplineSurfData record;
    ASSERT_EQ(GEI_DumpSplineSurface(source.get(), &record), 1);
    for (const Pt3D& p : record.points) EXPECT_GE(p.x, 5.0 - 1e-9);

    ASurfClass target;
    ASSERT_EQ(GEI_MakeSplineFaceFromPoints(&record, &target), 1);
    SplineSurfData back;
    ASSERT_EQ(GEI_DumpSplineSurface(&target, &back), 1);
    ASSERT_EQ(back.points.size(), record.points.size());
    for (size_t k = 0; k < back.points.size(); ++k)
        EXPECT_NEAR(back.points[k].x, record.points[k].x, 1e-12);

    // GEI_MakeSplineSurface needs a body in the surface and keeps its face id.
    ASurfClass empty;
    EXPECT_EQ(GEI_MakeSplineSurface(&empty, &record), 0);
    EXPECT_EQ(empty.Body, nullptr);
    const int32_t id = GEI_GetEntityId(KernelRef{target.Body, KernelKind::Face, 1});
    EXPECT_EQ(GEI_MakeSplineSurface(&target, &record), 1);
    EXPECT_EQ(GEI_GetEntityId(KernelRef{target.Body, KernelKind::Face, 1}), id);

    // No body, no record.
    SplineSurfData untouched;
    untouched.nu = 7;
    EXPECT_EQ(GEI_DumpSplineSurface(&empty, &untouched), 0);
    EXPECT_EQ(untouched.nu, 7);
}

TEST_F(SplineEntitiesTest, FailedGridsAreReportedAndTheTargetKeepsItsBody) {
    struct Case {
        const char* name;
        void (*spoil)(SplineGridData&);
    };
    const Case cases[] = {
        {"decreasing knots", [](SplineGridData& g) { g.knotsU[5] = 0.9; g.knotsU[6] = 0.1; }},
        {"knot count beyond the array", [](SplineGridData& g) { g.knotCountU = 400; }},
        {"degree 0", [](SplineGridData& g) { g.degreeV = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = Holding(SquareSheet(0, 0, 1));
        BodyData* kept = target->Body;
        SplineGridData g = Grid(6, 5);
        c.spoil(g);
        MessageBox_Reset();
        EXPECT_EQ(GEI_MakeSplineFaceGrid(g, target.get()), 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_FALSE(MessageBox_LastText().empty());
        EXPECT_EQ(target->Body, kept);
    }
    // A sound grid with a collapsed first column becomes a face one column narrower.
    SplineGridData g = Grid(6, 5);
    for (int i = 0; i < 6; ++i) g.points[static_cast<size_t>(i) * 5] = g.points[i * 5 + 1];
    ASurfClass target;
    MessageBox_Reset();
    ASSERT_EQ(GEI_MakeSplineFaceGrid(g, &target), 1);
    EXPECT_EQ(MessageBox_Count(), 0);
    SplineSurfData r;
    ASSERT_EQ(GEI_DumpSplineSurface(&target, &r), 1);
    EXPECT_EQ(r.nu, 6);
    EXPECT_EQ(r.nv, 4);
    // Without points nothing is made and nothing reported.
    SplineGridData none;
    EXPECT_EQ(GEI_MakeSplineFaceGrid(none, &target), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(SplineEntitiesTest, FitUsesTheSurfacesOwnGrid) {
    std::vector<Pt3D> pts;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double x = i / 3.0, y = j / 3.0;
            pts.emplace_back(x, y, x * x + y * y);
        }
    ASurfClass surface;
    surface.AssignPts(pts.data(), 16);
    surface.FitTolerance = 1e-4;
    surface.FitCountU = 4;
    surface.FitCountV = 4;
    ASSERT_EQ(GEI_FitSplineSurface(0, 0, 0.0, nullptr, &surface), 1);
    ASSERT_NE(surface.Body, nullptr);
    SplineSurfData r;
    ASSERT_EQ(GEI_DumpSplineSurface(&surface, &r), 1);
    // The corners of a fitted clamped surface are its corner points.
    EXPECT_NEAR(r.points.back().z, 2.0, 1e-4);

    // Counts beyond the surface's points: refused, the body kept.
    BodyData* kept = surface.Body;
    surface.FitCountU = 5;
    EXPECT_EQ(GEI_FitSplineSurface(0, 0, 0.0, nullptr, &surface), 0);
    EXPECT_EQ(surface.Body, kept);
    // Given points win over the surface's own.
    ASSERT_EQ(GEI_FitSplineSurface(4, 4, 1e-4, pts.data(), &surface), 1);
    EXPECT_NE(surface.Body, kept);
}
