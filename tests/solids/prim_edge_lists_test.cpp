// The edge curves of the two-point cylinder, block and pyramid on real bodies: the order the
// surface primitives read, the seam left out, and the refusals.
#include <cmath>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/entity_edge_curves.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_edge_lists.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"

namespace {

class PrimEdgeLists : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        SolidPrim_EnsureRegistered();
    }
    void TearDown() override {
        for (CurveClass* c : edges)
            delete c;
        GeiTest::TearDown();
    }
    static Pt3D Start(CurveClass* c) {
        Pt3D p;
        c->GetPts(&p, 0);
        return p;
    }
    static Pt3D End(CurveClass* c) {
        Pt3D p;
        c->GetPts(&p, 1);
        return p;
    }
    static bool Same(const Pt3D& a, const Pt3D& b) { return (a - b).Length() < 1e-9; }
    std::vector<CurveClass*> edges;
};

TEST_F(PrimEdgeLists, ACylinderGivesItsTwoCirclesAndNotItsSeam) {
    CylinderClass cyl(Pt3D(1, 2, 0), Pt3D(1, 2, 5), 1.5, 1.5);
    ASSERT_NE(cyl.Body, nullptr);
    // The body itself has a third edge, the seam of its side.
    qenList bodyEdges;
    ASSERT_TRUE(GEI_EntityEdgesToCurves(&cyl, 0, 0, nullptr, nullptr, &bodyEdges, nullptr));
    EXPECT_EQ(bodyEdges.GetCount(), 3);
    for (int32_t i = 0; i < bodyEdges.GetCount(); ++i)
        delete static_cast<EntData*>(bodyEdges.GetItem(i));
    ASSERT_TRUE(SolidPrim_EdgeCurves(&cyl, &edges));
    ASSERT_EQ(edges.size(), 2u);
    const double heights[2] = {0.0, 5.0};
    for (int i = 0; i < 2; ++i) {
        auto* c = dynamic_cast<CircleClass*>(edges[static_cast<size_t>(i)]);
        ASSERT_NE(c, nullptr);
        Pt3D centre;
        c->GetCenter(&centre);
        EXPECT_TRUE(Same(centre, Pt3D(1, 2, heights[i]))) << i;
        EXPECT_NEAR(c->GetRadius(), 1.5, 1e-12);
    }
}

TEST_F(PrimEdgeLists, ABlockGivesItsBaseLoopThenTheTopLoopBackwardsThenTheUprights) {
    BlockClass block(Pt3D(0, 0, 0), Pt3D(0, 0, 3), 1.0, 2.0);
    ASSERT_NE(block.Body, nullptr);
    ASSERT_TRUE(SolidPrim_EdgeCurves(&block, &edges));
    ASSERT_EQ(edges.size(), 12u);
    for (int k = 0; k < 4; ++k) {
        // The base loop is closed at z = 0.
        EXPECT_NEAR(Start(edges[k]).z, 0.0, 1e-9);
        EXPECT_TRUE(Same(End(edges[k]), Start(edges[(k + 1) % 4]))) << k;
        // The uprights run from the base corners up.
        EXPECT_TRUE(Same(Start(edges[8 + k]), Start(edges[k]))) << k;
        EXPECT_NEAR(End(edges[8 + k]).z, 3.0, 1e-9);
    }
    // E4 above E0, E5 above E3, E6 above E2, E7 above E1, each against the edge below.
    const int below[4] = {0, 3, 2, 1};
    const Pt3D up(0, 0, 3);
    for (int k = 0; k < 4; ++k) {
        CurveClass* top = edges[4 + k];
        CurveClass* base = edges[below[k]];
        EXPECT_TRUE(Same(Start(top), End(base) + up)) << k;
        EXPECT_TRUE(Same(End(top), Start(base) + up)) << k;
    }
    // The sizes: width along one base side, depth along the next.
    EXPECT_NEAR((End(edges[0]) - Start(edges[0])).Length() *
                    (End(edges[1]) - Start(edges[1])).Length(),
                2.0, 1e-9);
}

TEST_F(PrimEdgeLists, APyramidGivesItsBaseThenItsApexEdgesWithTheFirstTwoChanged) {
    const int n = 5;
    PyramidClass pyr(Pt3D(0, 0, 1), Pt3D(0, 0, 4), 2.0, n);
    ASSERT_NE(pyr.Body, nullptr);
    ASSERT_TRUE(SolidPrim_EdgeCurves(&pyr, &edges));
    ASSERT_EQ(edges.size(), static_cast<size_t>(2 * n));
    for (int k = 0; k < n; ++k) {
        EXPECT_TRUE(Same(End(edges[k]), Start(edges[(k + 1) % n]))) << k;
        EXPECT_NEAR((Start(edges[k]) - Pt3D(0, 0, 1)).Length(), 2.0, 1e-9);
        EXPECT_TRUE(Same(End(edges[n + k]), Pt3D(0, 0, 4))) << k;
    }
    // With positions n and n + 1 changed, apex edge i starts at base corner i.
    std::vector<CurveClass*> order(edges.begin() + n, edges.end());
    std::swap(order[0], order[1]);
    for (int k = 0; k < n; ++k)
        EXPECT_TRUE(Same(Start(order[k]), Start(edges[k]))) << k;
}

TEST_F(PrimEdgeLists, OtherSolidsAndSolidsWithoutBodyGiveNothing) {
    struct Case {
        const char* what;
        SolidClass* solid;
    };
    SphereClass sphere(Pt3D(0, 0, 0), 1.0);
    BlockClass cornerBlock(Pt3D(0, 0, 0), 1.0, 1.0, 1.0);
    CylinderClass cone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0, 0.5);
    CylinderClass noBody(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0, 1.0);
    GEI_DeleteAcisEntity(noBody.Body);
    noBody.Body = nullptr;
    const Case cases[] = {{"a sphere", &sphere},
                          {"a block by its base", &cornerBlock},
                          {"a tapered cylinder", &cone},
                          {"no body", &noBody}};
    for (const Case& c : cases) {
        EXPECT_FALSE(SolidPrim_EdgeCurves(c.solid, &edges)) << c.what;
        EXPECT_TRUE(edges.empty()) << c.what;
    }
}

}  // namespace
