// Faceting a solid's body into its facet cache through the kernel adapter: faces in body order
// with their ids, triangles only, one outward unit normal per vertex (also on the reversed
// faces of a hole), and long edges split only with the refine mark.
#include "model/model_test_support.h"

#include <cmath>
#include <vector>

#include "document/document.h"
#include "facets/facet_cache.h"
#include "kernel/mesh/kernel_facets.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"

namespace {

// Turns a facet point into a Pt3D, so that the vector functions Dot, Cross and Length can be used
// on it.
Pt3D Of(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

// Provides solids that hold a given body and a measure of how fine their triangles are.
class SolidFacetsTest : public GeiTest {
protected:
    // A solid holding the body (owned by the solid from now on).
    SolidClass* Hold(BodyPtr body) {
        auto* solid = new SolidClass();
        solid->SetKind(16);
        GEI_SetEntity(solid, body.release(), 1);
        DocEntities()->Add(solid);
        return solid;
    }
    // Measures the three sides of every triangle in the cache. A side shared by two triangles is
    // measured twice, which doesn't change the maximum, and a cache without triangles gives 0.
    static double LongestEdge(const FaceListClass& cache) {
        double longest = 0.0;
        for (int32_t i = 0; i < cache.GetFaceCount(); ++i) {
            const DPt3D* v = cache.GetVerticesAt(i);
            const FacetView f = cache.GetFacetsAt(i);
            for (int32_t k = 0; k < cache.GetFacetCountAt(i); ++k)
                for (int32_t c = 0; c < 3; ++c) {
                    // The modulo closes the triangle: the corner pairs are 0-1, 1-2 and 2-0.
                    const Pt3D a = Of(v[f[k].vertex[c]]), b = Of(v[f[k].vertex[(c + 1) % 3]]);
                    longest = std::max(longest, (a - b).Length());
                }
        }
        return longest;
    }
};

} // namespace

TEST_F(SolidFacetsTest, FacesInBodyOrderWithOutwardNormalsAndTriangles) {
    SolidClass* solid = Hold(Block(0, 0, 0, 1, 2, 3));
    // This one call must leave the facets built as well as the body, as the next two checks show;
    // the test doesn't call Tessellate.
    ASSERT_EQ(solid->EnsureBody(), 1);
    EXPECT_EQ(solid->FacetsStale, 0);
    EXPECT_EQ(solid->RebuildGuard, SOLID_GUARD_DISPLAY_BUILT);
    const FaceListClass& cache = *solid->FaceList;
    // The ids are read from the body itself, so the loop below can check the cache's faces against
    // them, position by position.
    const std::vector<int32_t> ids = Ids(solid->Body, KernelKind::Face);
    ASSERT_EQ(cache.GetFaceCount(), static_cast<int32_t>(ids.size()));
    // The middle of the 1 by 2 by 3 block. A block is convex, so at each of its vertices an
    // outward normal makes a positive dot product with the direction from here to that vertex.
    const Pt3D centre(0.5, 1.0, 1.5);
    for (int32_t i = 0; i < cache.GetFaceCount(); ++i) {
        EXPECT_EQ(cache.GetFaceId(i), ids[static_cast<size_t>(i)]);
        const DPt3D* v = cache.GetVerticesAt(i);
        const DPt3D* n = cache.GetNormalsAt(i);
        // Vertices and normals must come in equal numbers, because the loops below use one index
        // for both.
        ASSERT_EQ(cache.GetVertexCountAt(i), cache.GetNormalCountAt(i));
        ASSERT_GT(cache.GetFacetCountAt(i), 0);
        for (int32_t k = 0; k < cache.GetVertexCountAt(i); ++k) {
            EXPECT_NEAR(Of(n[k]).Length(), 1.0, 1e-5);
            EXPECT_GT(Dot(Of(n[k]), (Of(v[k]) - centre)), 0.0) << "face " << i;
        }
        const FacetView f = cache.GetFacetsAt(i);
        for (int32_t k = 0; k < cache.GetFacetCountAt(i); ++k) {
            for (int32_t c = 0; c < 3; ++c)
                EXPECT_EQ(f[k].vertex[c], f[k].Normal(c));
            // Counter-clockwise seen from outside.
            const Pt3D a = Of(v[f[k].vertex[0]]);
            // The cross product of two sides points towards the side from which the corners run
            // counter-clockwise. A positive dot product with the stored normal means that winding
            // and normal agree.
            const Pt3D turn = Cross(Of(v[f[k].vertex[1]]) - a, Of(v[f[k].vertex[2]]) - a);
            EXPECT_GT(Dot(turn, Of(n[f[k].vertex[0]])), 0.0);
        }
    }
}

TEST_F(SolidFacetsTest, NormalsOfAHoleFaceAwayFromTheMaterial) {
    BodyPtr box = Block(0, 0, 0, 2, 2, 2);
    // The pin reaches from z = -1 to 3 while the box ends at 0 and 2. It cuts right through, and
    // none of its end faces coincides with a face of the box.
    BodyPtr pin = Cylinder(Pt3D(1, 1, -1), Pt3D(1, 1, 3), 0.5);
    SolidClass* solid = Hold(Boolean(KernelBooleanOp::Subtract, box, pin));
    solid->Tessellate(1, 0, 0);
        ASSERT_EQ(solid->FacetsStale, 0);
    const FaceListClass& cache = *solid->FaceList;
    int holeFaces = 0;
    for (int32_t i = 0; i < cache.GetFaceCount(); ++i) {
        const DPt3D* v = cache.GetVerticesAt(i);
        const DPt3D* n = cache.GetNormalsAt(i);
        // A face without vertices is not counted as part of the hole, since the loop below would
        // have nothing to reject it by.
        bool onHole = cache.GetVertexCountAt(i) > 0;
        // A face belongs to the hole if every vertex is 0.5 from the axis. The top and bottom
        // touch the hole too, but their outer corners lie about 1.41 away, which rules them out.
        for (int32_t k = 0; k < cache.GetVertexCountAt(i) && onHole; ++k)
            onHole = std::fabs(std::hypot(v[k].x - 1.0, v[k].y - 1.0) - 0.5) < 1e-3;
        if (!onHole)
            continue;
        ++holeFaces;
        for (int32_t k = 0; k < cache.GetVertexCountAt(i); ++k) {
            // Points from the axis to the vertex with z left at 0, so only the sideways direction
            // counts.
            const Pt3D radial(v[k].x - 1.0, v[k].y - 1.0, 0.0);
            EXPECT_LT(Dot(Of(n[k]), radial), 0.0);  // towards the axis: out of the material
        }
    }
    // The kernel may split the cylinder wall into several faces, so the count is open upwards. At
    // least one is needed, or the normals would not have been checked at all.
    EXPECT_GE(holeFaces, 1);
}

TEST_F(SolidFacetsTest, LongEdgesAreSplitOnlyWithTheRefineMark) {
    SolidClass* solid = Hold(Block(0, 0, 0, 4, 3, 2));
    solid->SetDisplayQuality(5);
    FacetParams params;
    int16_t own = 0;
    GetFacetParams(solid, &params, &own);
    EXPECT_EQ(own, 0);
    // Zero stands for no limit on the edge length.
    EXPECT_EQ(params.maxEdgeLength, 0.0);
    solid->Tessellate(1, 0, 0);
        ASSERT_EQ(solid->FacetsStale, 0);
    // A tenth of the block's diagonal: the square root of 16 + 9 + 4 = 29 is about 5.385, so the
    // limit is about 0.539. Without the mark, sides as long as 4 stay whole.
    const double limit = std::sqrt(16.0 + 9.0 + 4.0) / 10.0;
    EXPECT_GT(LongestEdge(*solid->FaceList), limit);
    const int32_t plainFaces = solid->FaceList->GetFaceCount();

    solid->SetRefineMark(true);
    // The facets of the unmarked run are dropped, so the next Tessellate has to build new ones
    // with the limit.
    solid->ClearFacets();
    GetFacetParams(solid, &params, &own);
    EXPECT_EQ(own, 1);
    EXPECT_NEAR(params.maxEdgeLength, limit, 1e-9);
    solid->Tessellate(1, 0, 0);
        ASSERT_EQ(solid->FacetsStale, 0);
    // The small factor leaves room for rounding in the stored coordinates.
    EXPECT_LE(LongestEdge(*solid->FaceList), limit * (1 + 1e-5));
    // Splitting adds nodes and triangles within the faces; the number of faces must not change.
    EXPECT_EQ(solid->FaceList->GetFaceCount(), plainFaces);
    // Split nodes lie on the faces: every vertex stays on the box.
    for (int32_t i = 0; i < solid->FaceList->GetFaceCount(); ++i) {
        const DPt3D* v = solid->FaceList->GetVerticesAt(i);
        for (int32_t k = 0; k < solid->FaceList->GetVertexCountAt(i); ++k) {
            const bool onSide = std::fabs(v[k].x) < 1e-5 || std::fabs(v[k].x - 4) < 1e-5 ||
                                std::fabs(v[k].y) < 1e-5 || std::fabs(v[k].y - 3) < 1e-5 ||
                                std::fabs(v[k].z) < 1e-5 || std::fabs(v[k].z - 2) < 1e-5;
            EXPECT_TRUE(onSide);
        }
    }
}

TEST_F(SolidFacetsTest, NothingToFacetAnswersZero) {
    SolidClass empty;
    FacetParams params;
    // Starts at 7, so that reading 0 afterwards shows the call wrote it even though there was
    // nothing to facet.
    int32_t count = 7;
    EXPECT_EQ(GEI_FacetEntity(&empty, &params, false, false, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GEI_FacetEntity(nullptr, &params, false, false, &count), 0);
    EXPECT_EQ(empty.Tessellate(1, 0, 0), 0);

    SolidClass* solid = Hold(UnitCube());
    // Null parameters are accepted. Each of the cube's six faces gives two triangles, so 12 are
    // returned, and the count of 24 fits four nodes per face, with none shared between faces that
    // need different normals.
    EXPECT_EQ(GEI_FacetEntity(solid, nullptr, false, false, &count), 12);
    EXPECT_EQ(count, 24);
    // GetFaceList hands out a copy the caller owns.
    FaceListClass* copy = solid->GetFaceList();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFaceCount(), 6);
    // The addresses differ, so deleting the copy leaves the solid's own facets in place.
    EXPECT_NE(copy->GetVerticesAt(0), solid->FaceList->GetVerticesAt(0));
    delete copy;
}

TEST_F(SolidFacetsTest, BodyPositionIsTheCentroid) {
    SolidClass* solid = Hold(Block(0, 0, 0, 2, 4, 6));
    const Pt3D c = Solid_GetBodyPosition(solid);
    EXPECT_NEAR(c.x, 1.0, 1e-9);
    EXPECT_NEAR(c.y, 2.0, 1e-9);
    EXPECT_NEAR(c.z, 3.0, 1e-9);
    // Without a body, or without a solid, the answer is the zero point.
    SolidClass empty;
    const Pt3D none = Solid_GetBodyPosition(&empty);
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(Solid_GetBodyPosition(nullptr).z, 0.0);
}

// Meshing many bodies at once ahead of their faceting gives every solid the facets it gets on
// its own: same faces, ids, nodes, normals and triangles in the same order.
TEST_F(SolidFacetsTest, MeshingAheadSeveralAtATimeGivesTheSameFacets) {
    // Fills a list with twelve solids, cycling through four shapes. The offset d grows from 0 to
    // 1.1 and goes into sizes too, so repeats of one shape are not all the same mesh. Called
    // twice, it gives two matching sets.
    const auto make = [&](std::vector<SolidClass*>& out) {
        for (int i = 0; i < 12; ++i) {
            const double d = 0.1 * i;
            BodyPtr body;
            switch (i % 4) {
            case 0: body = Block(d, 0, 0, d + 1, 2, 0.5); break;
            case 1: body = Cylinder(Pt3D(d, 0, 0), Pt3D(d, 0, 1.5), 0.6 + d); break;
            case 2: body = Sphere(Pt3D(d, 3, 0), 0.8 + d); break;
            default:
                body = Boolean(KernelBooleanOp::Subtract, Block(d, 0, 0, d + 2, 2, 1),
                               Cylinder(Pt3D(d + 1, 1, -1), Pt3D(d + 1, 1, 2), 0.4));
                break;
            }
            // The body is moved in, because Hold takes over its ownership.
            out.push_back(Hold(std::move(body)));
        }
    };
    // Two separate sets are needed, because a solid keeps its facets: one is faceted one by one,
    // the other after a shared meshing pass.
    std::vector<SolidClass*> serial, ahead;
    make(serial);
    make(ahead);
    for (SolidClass* s : serial) {
        s->Tessellate(1, 0, 0);
        ASSERT_EQ(s->FacetsStale, 0);
    }
    std::vector<FacetJob> jobs;
    for (SolidClass* s : ahead) {
        s->ClearFacets();
        FacetJob job;
        job.entity = s;
        int16_t refine = 0;
        // Each job takes the parameters of its own solid, so meshing ahead works to the tolerance
        // which that solid asks for.
        GetFacetParams(s, &job.params, &refine);
        job.fullTolerance = refine != 0;
        jobs.push_back(job);
    }
    GEI_PremeshEntities(jobs);
    for (SolidClass* s : ahead) {
        // Meshing ahead does not fill the face lists by itself, so each solid is still faceted
        // here before the comparison.
        s->Tessellate(1, 0, 0);
        ASSERT_EQ(s->FacetsStale, 0);
    }
    ASSERT_EQ(serial.size(), ahead.size());
    for (size_t e = 0; e < serial.size(); ++e) {
        const FaceListClass& a = *serial[e]->FaceList;
        const FaceListClass& b = *ahead[e]->FaceList;
        ASSERT_EQ(a.GetFaceCount(), b.GetFaceCount()) << e;
        for (int32_t i = 0; i < a.GetFaceCount(); ++i) {
            // The second set was made later: its ids are counted on from the first.
            EXPECT_EQ(a.GetFaceId(i) - a.GetFaceId(0), b.GetFaceId(i) - b.GetFaceId(0));
            ASSERT_EQ(a.GetVertexCountAt(i), b.GetVertexCountAt(i)) << e << " face " << i;
            ASSERT_EQ(a.GetFacetCountAt(i), b.GetFacetCountAt(i)) << e << " face " << i;
            const auto same = [](const DPt3D& p, const DPt3D& q) {
                // Compared without a tolerance: meshing several bodies together must give the very
                // same coordinates, not just close ones.
                return p.x == q.x && p.y == q.y && p.z == q.z;
            };
            for (int32_t k = 0; k < a.GetVertexCountAt(i); ++k) {
                EXPECT_TRUE(same(a.GetVerticesAt(i)[k], b.GetVerticesAt(i)[k])) << e << " " << i;
                EXPECT_TRUE(same(a.GetNormalsAt(i)[k], b.GetNormalsAt(i)[k])) << e << " " << i;
            }
            for (int32_t k = 0; k < a.GetFacetCountAt(i); ++k)
                for (int32_t c = 0; c < 3; ++c)
                    EXPECT_EQ(a.GetFacetsAt(i)[k].vertex[c], b.GetFacetsAt(i)[k].vertex[c]);
        }
    }
}
