// Faceting solids and kernel surfaces into their face lists: records by face id, totals and
// count-only runs, the receivers' rules, normals of reversed solids, the orientation pass, the
// full-tolerance refinement, memory and error handling, and the RAW facet export.
#include "model/model_test_support.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "base/win_memory.h"
#include "facets/facet_cache.h"
#include "kernel/mesh/facet_bodies.h"
#include "kernel/kernel_body.h"
#include "kernel/mesh/kernel_facets.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "model/mesh_arrays.h"
#include "solids/solid_class.h"
#include "solids/solid_mesh_sink.h"
#include "surfaces/asurf_class.h"

namespace {

Pt3D Of(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

// Counts spinner steps, and sets the out-of-memory code at a chosen step.
class CountingProgress : public ProgressSink {
public:
    void Advance(int16_t kind) override {
        if (kind == kProgressSpinner && ++steps == failAt)
            gRunState.errorCode = -100;
    }
    int steps = 0;
    int failAt = -1;
};

class EntityFacetsTest : public GeiTest {
protected:
    void TearDown() override {
        Progress_Install(nullptr);
        Win_SetFreeMemorySource(nullptr);
        GeiTest::TearDown();
    }
    // A solid (kind 16) holding the body, in the document.
    SolidClass* Hold(BodyPtr body) {
        auto* solid = new SolidClass();
        solid->SetKind(16);
        GEI_SetEntity(solid, body.release(), 1);
        DocEntities()->Add(solid);
        return solid;
    }
    static double LongestEdge(const FaceListClass& list) {
        double longest = 0.0;
        for (int32_t i = 0; i < list.GetFaceCount(); ++i) {
            const DPt3D* v = list.GetVerticesAt(i);
            const FacetView f = list.GetFacetsAt(i);
            for (int32_t k = 0; k < list.GetFacetCountAt(i); ++k)
                for (int32_t c = 0; c < 3; ++c)
                    longest = std::max(longest, (Of(v[f[k].vertex[c]]) -
                                                 Of(v[f[k].vertex[(c + 1) % 3]]))
                                                    .Length());
        }
        return longest;
    }
    // Whether every facet of the list winds with its corner normals.
    static bool WindsWithNormals(const FaceListClass& list) {
        for (int32_t i = 0; i < list.GetFaceCount(); ++i) {
            const DPt3D* v = list.GetVerticesAt(i);
            const DPt3D* n = list.GetNormalsAt(i);
            const FacetView f = list.GetFacetsAt(i);
            for (int32_t k = 0; k < list.GetFacetCountAt(i); ++k) {
                const Pt3D a = Of(v[f[k].vertex[0]]);
                const Pt3D turn =
                    Cross(Of(v[f[k].vertex[1]]) - a, Of(v[f[k].vertex[2]]) - a);
                if (Dot(turn, Of(n[f[k].Normal(0)])) <= 0.0)
                    return false;
            }
        }
        return true;
    }
    // The sign of every normal against the direction from the centre: +1 all out, -1 all in.
    static int NormalsSide(const FaceListClass& list, const Pt3D& centre) {
        int out = 0, in = 0;
        for (int32_t i = 0; i < list.GetFaceCount(); ++i) {
            const DPt3D* v = list.GetVerticesAt(i);
            const DPt3D* n = list.GetNormalsAt(i);
            for (int32_t k = 0; k < list.GetVertexCountAt(i); ++k)
                (Dot(Of(n[k]), Of(v[k]) - centre) > 0.0 ? out : in) += 1;
        }
        return in == 0 ? 1 : (out == 0 ? -1 : 0);
    }
};

// A receiver that stores into a solid and shows how the kernel faces are keyed.
class DrivenSolidSink : public SolidMeshSink {
public:
    using SolidMeshSink::SolidMeshSink;
    bool Node(double x) { return AddNode(Pt3D(x, 0, 0), Pt3D(0, 0, 1)); }
};

} // namespace

TEST_F(EntityFacetsTest, ABlockGivesOneRecordPerFaceAndTheTotals) {
    SolidClass* solid = Hold(Block(0, 0, 0, 10, 20, 30));
    FacetParams params;
    int32_t nodes = 0;
    MSGBOX_Reset();
    const int memoryBefore = ShowMemoryStatusCallCount();
    EXPECT_EQ(GEI_FacetEntity(solid, &params, false, false, &nodes), 12);
    EXPECT_EQ(nodes, 24);
    EXPECT_EQ(ShowMemoryStatusCallCount(), memoryBefore + 1);
    ASSERT_NE(solid->FaceList, nullptr);
    const FaceListClass& list = *solid->FaceList;
    const std::vector<int32_t> ids = Ids(solid->Body, KernelKind::Face);
    ASSERT_EQ(list.GetFaceCount(), 6);
    int32_t vertices = 0;
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(list.GetFaceId(i), ids[static_cast<size_t>(i)]);
        vertices += list.GetVertexCountAt(i);
    }
    EXPECT_EQ(vertices, nodes);
    EXPECT_TRUE(WindsWithNormals(list));
    EXPECT_EQ(NormalsSide(list, Pt3D(5, 10, 15)), 1);

    // Count-only: the same totals, an empty face list.
    nodes = 0;
    EXPECT_EQ(GEI_FacetEntity(solid, &params, true, false, &nodes), 12);
    EXPECT_EQ(nodes, 24);
    EXPECT_EQ(solid->FaceList->GetFaceCount(), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(EntityFacetsTest, FacesSharingAnIdAppendToOneRecordThroughTheVertexBase) {
    SolidClass* solid = Hold(Block(0, 0, 0, 1, 2, 3));
    const int32_t shared = GEI_GetEntityId(KernelRef{solid->Body, KernelKind::Face, 1});
    GEI_SetEntityId(KernelRef{solid->Body, KernelKind::Face, 2}, shared);
    EXPECT_EQ(GEI_FacetEntity(solid, nullptr, false, false, nullptr), 12);
    const FaceListClass& list = *solid->FaceList;
    ASSERT_EQ(list.GetFaceCount(), 5);
    EXPECT_EQ(list.GetVertexCount(shared), 8);
    ASSERT_EQ(list.GetFacetCount(shared), 4);
    const FacetView f = list.GetFacets(shared);
    for (int32_t k = 2; k < 4; ++k)
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_GE(f[k].vertex[c], 4);  // the second face's own vertices

    // The receiver's rules, driven by hand: an empty face adds nothing; a repeated id
    // continues its record with the vertex base.
    solid->ClearFacets();
    DrivenSolidSink sink(solid, false);
    EXPECT_TRUE(sink.BeginFace(7, 3, 1));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sink.Node(i));
    EXPECT_TRUE(sink.AddFacet(0, 1, 2));
    EXPECT_TRUE(sink.BeginFace(9, 0, 0));
    EXPECT_TRUE(sink.BeginFace(9, 3, 0));
    EXPECT_TRUE(sink.BeginFace(7, 4, 2));
    EXPECT_EQ(sink.VertexBase(), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(sink.Node(10 + i));
    EXPECT_TRUE(sink.AddFacet(0, 1, 2));
    // A polygon of more than four corners keeps its first four, as two triangles.
    sink.StartPolygon();
    for (int32_t c : {0, 2, 3, 1, 0, 2})
        sink.AddCorner(c);
    EXPECT_TRUE(sink.EndPolygon());
    EXPECT_EQ(sink.PolygonTotal(), 3);
    EXPECT_EQ(sink.NodeTotal(), 7);
    ASSERT_EQ(solid->FaceList->GetFaceCount(), 1);
    EXPECT_EQ(solid->FaceList->GetVertexCount(7), 7);
    const FacetView g = solid->FaceList->GetFacets(7);
    ASSERT_EQ(solid->FaceList->GetFacetCount(7), 4);
    const int32_t expected[4][3] = {{0, 1, 2}, {3, 4, 5}, {3, 5, 6}, {6, 4, 3}};
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_EQ(g[k].vertex[c], expected[k][c]) << k << "," << c;
}

TEST_F(EntityFacetsTest, AReversedSolidGetsNegatedNormalsASurfaceNever) {
    SolidClass* solid = Hold(Block(0, 0, 0, 2, 2, 2));
    solid->Reversed = 1;
    EXPECT_EQ(GEI_FacetEntity(solid, nullptr, false, false, nullptr), 12);
    EXPECT_EQ(NormalsSide(*solid->FaceList, Pt3D(1, 1, 1)), -1);
    // The orientation pass turns the facets over to wind with the negated normals.
    EXPECT_TRUE(WindsWithNormals(*solid->FaceList));

    auto* surface = new ASurfClass();
    DocEntities()->Add(surface);
    GEI_SetEntity(surface, GEI_PolygonsToBody(DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)), 1);
    surface->Reversed = 1;
    ASSERT_EQ(GEI_FacetEntity(surface, nullptr, false, false, nullptr), 1);
    ASSERT_EQ(surface->FaceList->GetFaceCount(), 1);
    for (int32_t k = 0; k < surface->FaceList->GetNormalCountAt(0); ++k)
        EXPECT_NEAR(surface->FaceList->GetNormalsAt(0)[k].z, 1.0, 1e-6);
    EXPECT_TRUE(surface->Facet());
    EXPECT_EQ(surface->FacetsStale, 0);
    surface->SetFacetQuality(4);
    EXPECT_EQ(surface->FacetsStale, 1);
    EXPECT_EQ(surface->FaceList->GetFaceCount(), 0);
}

TEST_F(EntityFacetsTest, WellShapedFacets) {
    struct Case {
        Pt3D p1, p2, p3;
        bool accepted;
    };
    const Case cases[] = {
        {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0.5, std::sqrt(0.75), 0), false},  // equilateral
        {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), false},                   // right angle
        {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1.9397, 5.3292, 0), true},          // 70, 100, 10 deg
        {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), false},                   // degenerate
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWellShapedFacet(c.p1, c.p2, c.p3), c.accepted) << c.p3.x;
}

TEST_F(EntityFacetsTest, TheOrientationPassTurnsAFaceThatWindsAgainstItsNormals) {
    // Four points on z = 0 with normals +Z; facets given as (corners, expected after the pass).
    const DPt3D vertices[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1.9397f, 5.3292f, 0}};
    auto facet = [](int a, int b, int c) {
        FacetRec f;
        f.vertex[0] = a;
        f.vertex[1] = b;
        f.vertex[2] = c;
        return f;
    };
    // A face of the five points, normals +Z and the facets; the facets after the pass.
    auto orient = [&](std::vector<FacetRec> facets) {
        FaceRecord face;
        EXPECT_TRUE(face.Reset(0, 5, 5, 3));
        const DPt3D up(0, 0, 1);
        for (const DPt3D& v : vertices) {
            face.vertices->Append(&v);
            face.normals->Append(&up);
        }
        for (const FacetRec& f : facets)
            EXPECT_TRUE(face.AppendFacet(f));
        GEI_OrientFaceFacets(&face);
        for (size_t i = 0; i < facets.size(); ++i)
            facets[i] = face.Facets()[static_cast<int32_t>(i)];
        return facets;
    };
    // All clockwise seen from +Z: every facet turns over, its corners' normals with them.
    {
        const std::vector<FacetRec> f = orient({facet(0, 2, 1), facet(0, 3, 2), facet(3, 2, 1)});
        EXPECT_EQ(f[0].vertex[0], 1);
        EXPECT_EQ(f[0].vertex[2], 0);
        EXPECT_EQ(f[0].Normal(0), 1);
        EXPECT_EQ(f[0].Normal(2), 0);
        EXPECT_EQ(f[2].vertex[0], 1);
        EXPECT_EQ(f[2].vertex[1], 2);
    }
    // No well-shaped facet: the middle one decides (it agrees; the first does not).
    {
        const std::vector<FacetRec> f = orient({facet(0, 2, 1), facet(0, 1, 2), facet(0, 2, 3)});
        EXPECT_EQ(f[0].vertex[0], 0);
        EXPECT_EQ(f[0].vertex[1], 2);
    }
    // A well-shaped first facet decides over the middle one.
    {
        const std::vector<FacetRec> f = orient({facet(0, 4, 1), facet(0, 1, 2), facet(0, 2, 3)});
        EXPECT_EQ(f[1].vertex[0], 2);
        EXPECT_EQ(f[1].vertex[2], 0);
    }
    // Indices outside the arrays take no part and change nothing.
    {
        const std::vector<FacetRec> f = orient({facet(0, 9, 1)});
        EXPECT_EQ(f[0].vertex[1], 9);
    }
}

TEST_F(EntityFacetsTest, AMissingNormalIsReplacedByTheNextOne) {
    DPt3D normals[3] = {{0, 0, 0}, {0, 0.000001f, 0}, {0, 0, 1}};
    const Pt3D first = GetFacetCornerNormal(0, normals, 3);
    EXPECT_EQ(first.Length(), 0.0);  // the value read
    EXPECT_EQ(normals[0].y, 0.000001f);
    GetFacetCornerNormal(1, normals, 3);
    EXPECT_EQ(normals[1].z, 1.0f);
    DPt3D last[2] = {{0, 0, 1}, {0, 0, 0}};
    GetFacetCornerNormal(1, last, 2);  // no next normal: kept
    EXPECT_EQ(last[1].z, 0.0f);
    EXPECT_EQ(GetFacetCornerNormal(5, last, 2).Length(), 0.0);
    EXPECT_TRUE(FacetAgreesWithNormals(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1),
                                       Pt3D(0, 0, 0), Pt3D(0.1, 0, 1)));
    EXPECT_FALSE(FacetAgreesWithNormals(Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0),
                                        Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1)));
}

TEST_F(EntityFacetsTest, FullToleranceKeepsWorldEdgesWithinTheLengthAndIsDroppedAfterwards) {
    SolidClass* solid = Hold(Block(0, 0, 0, 1, 1, 1));
    ASSERT_TRUE(KernelScaleBody(solid->Body, 2, 2, 2, Pt3D(0, 0, 0)).ok());
    FacetParams params;
    params.maxEdgeLength = 0.3;
    ASSERT_GT(GEI_FacetEntity(solid, &params, false, true, nullptr), 12);
    EXPECT_LE(LongestEdge(*solid->FaceList), 0.3 * (1 + 1e-6));
    EXPECT_FALSE(KernelGetRefinement(solid->Body, nullptr, nullptr));
    // Without the flag (and without the solid's own quality) only the angle applies.
    EXPECT_EQ(GEI_FacetEntity(solid, &params, false, false, nullptr), 12);
    // The solid's own quality forces all tolerances.
    solid->SetRefineMark(true);
    EXPECT_GT(GEI_FacetEntity(solid, &params, false, false, nullptr), 12);

    // 0.005 becomes 0.01 on analytic faces; spline faces take 0.005.
    SolidClass* small = Hold(Block(0, 0, 0, 0.05, 0.05, 0.05));
    params.maxEdgeLength = 0.005;
    ASSERT_GT(GEI_FacetEntity(small, &params, false, true, nullptr), 0);
    EXPECT_LE(LongestEdge(*small->FaceList), 0.01 * (1 + 1e-6));
    EXPECT_GT(LongestEdge(*small->FaceList), 0.005);
    BodyData* spline = nullptr;
    ASSERT_TRUE(KernelConvertToSpline(small->Body, &spline).ok());
    SolidClass* splined = Hold(BodyPtr(spline));
    ASSERT_GT(GEI_FacetEntity(splined, &params, false, true, nullptr), 0);
    EXPECT_LE(LongestEdge(*splined->FaceList), 0.005 * (1 + 1e-6));
}

TEST_F(EntityFacetsTest, TooLittleMemoryKeepsTheOldFacets) {
    SolidClass* solid = Hold(UnitCube());
    ASSERT_EQ(GEI_FacetEntity(solid, nullptr, false, false, nullptr), 12);
    Win_SetFreeMemorySource([](int64_t* physical) {
        if (physical)
            *physical = 99999;
        return int64_t{99999};
    });
    int32_t nodes = 5;
    EXPECT_EQ(GEI_FacetEntity(solid, nullptr, false, false, &nodes), 0);
    EXPECT_EQ(nodes, 0);
    EXPECT_EQ(solid->FaceList->GetFaceCount(), 6);
}

TEST_F(EntityFacetsTest, OutOfMemoryDuringARunEndsItQuietly) {
    SolidClass* solid = Hold(UnitCube());
    ASSERT_EQ(GEI_FacetEntity(solid, nullptr, false, false, nullptr), 12);
    solid->FacetsStale = 0;
    CountingProgress progress;
    progress.failAt = 5;
    Progress_Install(&progress);
    MSGBOX_Reset();
    int32_t nodes = 5;
    EXPECT_EQ(GEI_FacetEntity(solid, nullptr, false, false, &nodes), 0);
    EXPECT_EQ(nodes, 0);
    EXPECT_EQ(gRunState.errorCode, -100);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(progress.steps, 5);  // nothing after the abort
    EXPECT_EQ(solid->FaceList->GetFaceCount(), 0);
    EXPECT_EQ(solid->FacetsStale, 1);
    EXPECT_NE(solid->FeatureState, SOLID_FEATURE_FAILED);

    // A code left from earlier work stops nothing and is kept.
    progress.failAt = -1;
    EXPECT_EQ(GEI_FacetEntity(solid, nullptr, false, false, nullptr), 12);
    EXPECT_EQ(gRunState.errorCode, -100);
    EXPECT_GT(progress.steps, 5);  // one spinner step per node
}

TEST_F(EntityFacetsTest, AFailingKernelRunIsReportedOnceAndLeavesNoHalfFaceList) {
    SolidClass* solid = Hold(UnitCube());
    ASSERT_EQ(GEI_FacetEntity(solid, nullptr, false, false, nullptr), 12);
    GEI_StopKernel();
    MSGBOX_Reset();
    EXPECT_EQ(GEI_FacetIntoEntity(solid, solid->Body, false, nullptr), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(solid->FeatureState, SOLID_FEATURE_FAILED);
    EXPECT_EQ(solid->FaceList->GetFaceCount(), 0);
    EXPECT_EQ(solid->FacetsStale, 1);
    ASSERT_TRUE(KernelStart());
}

TEST_F(EntityFacetsTest, RawExportWritesEveryBodyOfTheList) {
    SolidClass* block = Hold(Block(0, 0, 0, 10, 20, 30));
    SolidClass* empty = new SolidClass();
    DocEntities()->Add(empty);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    qenList pointers;  // entity pointers
    pointers.Append(block);
    pointers.Append(empty);
    int32_t bodies = -1;
    EXPECT_EQ(GEI_WriteRawFacets(&pointers, file, &bodies), 12);
    EXPECT_EQ(bodies, 1);
    std::rewind(file);
    std::string text;
    char buffer[1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    size_t faces = 0;
    for (size_t at = text.find("FACE:"); at != std::string::npos; at = text.find("FACE:", at + 1))
        ++faces;
    EXPECT_EQ(faces, 6u);
    EXPECT_EQ(GEI_WriteRawFacets(&pointers, nullptr, &bodies), 0);
    EXPECT_EQ(bodies, 0);
}

TEST_F(EntityFacetsTest, MeshArraysOfASolidAreFacetedOnDemandAndFlat) {
    SolidClass* solid = Hold(Block(0, 0, 0, 1, 2, 3));
    MeshFace* facets = nullptr;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    int32_t vc = -1, fc = -1, nc = -1;
    GetMeshArrays(solid, &facets, &vc, &fc, &nc, &vertices, &normals, 0);
    ASSERT_NE(facets, nullptr);
    EXPECT_EQ(vc, 24);
    EXPECT_EQ(nc, 24);
    EXPECT_EQ(fc, 12);
    for (int32_t k = 0; k < fc; ++k) {
        EXPECT_EQ(facets[k].vertex[3], -1);
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_LT(facets[k].vertex[c], vc);
    }
    // Nothing given for an entity without facets.
    SolidClass none;
    GetMeshArrays(&none, &facets, &vc, &fc, &nc, &vertices, &normals, 1);
    EXPECT_EQ(facets, nullptr);
    EXPECT_EQ(vc, 0);
    EXPECT_EQ(vertices, nullptr);
}
