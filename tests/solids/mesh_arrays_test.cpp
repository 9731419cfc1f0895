// The one road to entities' facets: flat arrays of several faces with their indices offset,
// faceting on demand, counts of groups and entities without facets, and facets turned over in
// place.
#include "model/model_test_support.h"

#include <cstring>
#include <memory>
#include <vector>

#include "document/links/link_mgr.h"
#include "entities/surf_class.h"
#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/mesh_arrays.h"
#include "solids/primitives/prim_classes.h"
#include "surfaces/asurf_class.h"

namespace {

// Checks the flat vertex, normal and facet arrays that GetMeshArrays hands out, the sizes
// GetMeshCounts reports and the in-place turning done by ReverseEntityFacets. AddFan fills a
// surface's cache by hand, so the offsets can be worked out without the kernel, while Mesh makes
// an entity that carries its own arrays. Other tests give a surface or solid a kernel body and let
// GetMeshArrays facet it. Order matters there: counts read before that call are zero, and counts
// read after it are not.
class MeshArrays : public GeiTest {
protected:
    // A face of n vertices around (0, 0, z), fanned into n - 2 triangles, into the cache.
    static void AddFan(FaceListClass* cache, int32_t id, int32_t n, float z) {
        cache->BeginFace(id, n, n, n - 2);
        for (int32_t i = 0; i < n; ++i) {
            // The points lie on a parabola, so no three are collinear, and z tells after the
            // flattening which face a vertex came from.
            const DPt3D p(float(i), float(i * i), z), up(0, 0, 1);
            cache->AddVertex(id, &p);
            cache->AddNormal(id, &up);
        }
        // Indices count from 0 within the face: a fan of 4 gives (0, 1, 2) and (0, 2, 3), with -1
        // for the missing fourth corner.
        for (int32_t i = 1; i + 1 < n; ++i)
            cache->AddFacet(id, 0, i, i + 1, -1);
    }
    // A mesh of one triangle and one quad.
    static std::unique_ptr<MeshClass> Mesh() {
        auto mesh = std::make_unique<MeshClass>();
        const Pt3D points[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
        const Pt3D normals[4] = {Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1)};
        mesh->SetVertices(points, 4);
        mesh->SetNormals(normals, 4);
        MeshFace faces[2];
        faces[0] = MeshFace{{0, 1, 2, -1}, {0, 1, 2, -1}};
        faces[1] = MeshFace{{0, 1, 2, 3}, {0, 1, 2, 3}};
        mesh->AssignFaces(faces, 2);
        return mesh;
    }
};

TEST_F(MeshArrays, FacesFollowOneAnotherWithTheirIndicesOffset) {
    ASurfClass surface;
    // No body stands behind this surface, so the hand-made fans have to pass as current facets.
    surface.FacetsStale = 0;
    AddFan(surface.FaceList, 11, 4, 0);
    AddFan(surface.FaceList, 12, 5, 1);
    AddFan(surface.FaceList, 13, 6, 2);
    MeshFace* facets = nullptr;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    int32_t vc = 0, fc = 0, nc = 0;
    GetMeshArrays(&surface, &facets, &vc, &fc, &nc, &vertices, &normals, 0);
    ASSERT_NE(facets, nullptr);
    EXPECT_EQ(vc, 15);
    EXPECT_EQ(nc, 15);
    ASSERT_EQ(fc, 2 + 3 + 4);
    // The first facet of each face starts at the face's offset: 0, 4 and 9; -1 stays.
    EXPECT_EQ(facets[0].vertex[0], 0);
    EXPECT_EQ(facets[2].vertex[0], 4);
    // Facets 0 and 1 belong to the first fan, so facet 2 is the second fan's (0, 1, 2), moved by 4
    // to (4, 5, 6); normal indices move like vertex indices.
    EXPECT_EQ(facets[2].normal[2], 4 + 2);
    EXPECT_EQ(facets[5].vertex[0], 9);
    // The last triangle of the third fan is (0, 4, 5) in its own face, so it ends on vertex 14,
    // the last of the 15.
    EXPECT_EQ(facets[8].vertex[2], 9 + 5);
    for (int32_t i = 0; i < fc; ++i)
        EXPECT_EQ(facets[i].vertex[3], -1);
    EXPECT_EQ(vertices[9].z, 2.0f);

    int32_t counted = 0, countedFacets = 0;
    GetMeshCounts(&surface, &counted, &countedFacets);
    EXPECT_EQ(counted, 15);
    EXPECT_EQ(countedFacets, 9);

    // Turned over: the -1 stays where it was after the flattening, too.
    ReverseEntityFacets(&surface);
    GetMeshArrays(&surface, &facets, &vc, &fc, &nc, &vertices, &normals, 0);
    EXPECT_EQ(facets[2].vertex[0], 4 + 2);
    EXPECT_EQ(facets[2].vertex[2], 4);
    EXPECT_EQ(facets[2].vertex[3], -1);
    EXPECT_EQ(normals[0].z, -1.0f);
}

TEST_F(MeshArrays, ACallWithoutOutputsFacetsTheEntityAndCountsNeverFacet) {
    ASurfClass surface;
    BodyData* sheet = nullptr;
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    ASSERT_TRUE(KernelMakePolygonSheet(corners, 4, &sheet).ok());
    GEI_SetEntity(&surface, sheet, 0);
    // Starting at -1 shows that the zeros below were written by the call.
    int32_t vc = -1, fc = -1;
    GetMeshCounts(&surface, &vc, &fc);
    EXPECT_EQ(vc, 0);
    EXPECT_EQ(fc, 0);
    EXPECT_EQ(surface.FaceList->GetFaceCount(), 0) << "counting does not facet";
    GetMeshArrays(&surface, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    ASSERT_GT(surface.FaceList->GetFaceCount(), 0);
    EXPECT_EQ(surface.FacetsStale, 0);
    GetMeshCounts(&surface, &vc, &fc);
    EXPECT_GT(vc, 0);
    EXPECT_GT(fc, 0);
}

TEST_F(MeshArrays, AGroupCountsItsLiveMembersAndOtherEntitiesCountNothing) {
    auto mesh = Mesh();
    auto solid = std::make_unique<BlockClass>(Pt3D(0, 0, 0), 1.0, 1.0, 1.0);
    ASSERT_EQ(solid->Regenerate(), 1);
    // Faceted before it is deleted, so that its absence from the group's counts can come from the
    // deletion alone.
    GetMeshArrays(solid.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    int32_t sv = 0, sf = 0;
    GetMeshCounts(solid.get(), &sv, &sf);
    ASSERT_GT(sf, 0);
    solid->SetDeleted(2);
    EntData group;
    group.SetType(QEN_GROUP);
    LinkMgr::AddLink(mesh.get(), &group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(solid.get(), &group, LINK_GROUP, 0, 1);
    int32_t vc = 0, fc = 0;
    GetMeshCounts(&group, &vc, &fc);
    EXPECT_EQ(vc, 4);
    EXPECT_EQ(fc, 2);
    // The group is a local object, so its links are cut while both ends still exist.
    LinkMgr::UnlinkEntity(&group, 0, 0);

    SurfClass plane;
    vc = fc = -1;
    GetMeshCounts(&plane, &vc, &fc);
    EXPECT_EQ(vc, 0);
    EXPECT_EQ(fc, 0);
    // A pointer that is neither null nor usable shows that the call clears the output for an
    // entity without facets.
    MeshFace* facets = reinterpret_cast<MeshFace*>(1);
    GetMeshArrays(&plane, &facets, &vc, &fc, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(facets, nullptr);
}

TEST_F(MeshArrays, AMeshTurnedOverTwiceIsBitForBitTheSame) {
    auto mesh = Mesh();
    const std::vector<DPt3D> normals(mesh->Normals, mesh->Normals + 4);
    const std::vector<MeshFace> faces(mesh->Faces, mesh->Faces + 2);
    ReverseEntityFacets(mesh.get());
    EXPECT_EQ(mesh->Normals[1].z, -1.0f);
    EXPECT_EQ(mesh->Faces[0].vertex[0], 2);
    EXPECT_EQ(mesh->Faces[0].vertex[2], 0);
    EXPECT_EQ(mesh->Faces[0].vertex[3], -1);
    EXPECT_EQ(mesh->Faces[1].vertex[0], 3);
    EXPECT_EQ(mesh->Faces[1].normal[3], 0);
    ReverseEntityFacets(mesh.get());
    // Bytes are compared because == takes -0.0 and 0.0 as equal: one negation turns a normal's
    // zero x into -0.0, and the second has to bring 0.0 back.
    EXPECT_EQ(std::memcmp(mesh->Normals, normals.data(), sizeof(DPt3D) * 4), 0);
    EXPECT_EQ(std::memcmp(mesh->Faces, faces.data(), sizeof(MeshFace) * 2), 0);
}

}  // namespace
