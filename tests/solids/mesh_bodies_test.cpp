// Meshes turned into solids (closed, wound either way, open, degenerate, quadrilaterals, bad
// indices) and single facets into the bodies of surfaces and solids.
#include "model/model_test_support.h"

#include <vector>

#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/mesh_arrays.h"
#include "solids/mesh_bodies.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// Checks how GEI_MeshToSolid turns a mesh into a solid, and how single triangles and
// quadrilaterals become an entity's body. The cube's corners and sides feed CubeTriangles; the
// Mesh helper puts the facets into a mesh in the document, and NewSolid supplies the solid to
// fill. Volumes and face counts judge the result. The return value also tells the winding: 2 for a
// closed mesh wound outward, 1 for one wound inward and 0 when no solid came of it.
const Pt3D kCube[8] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0),
                       Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 1, 1)};
// The cube's sides, counter-clockwise seen from outside.
const int kSides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                          {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

// The fourth corner keeps MeshFace's default, which has to read as "none" for the facet to be a
// triangle; Quad overwrites it.
MeshFace Tri(int a, int b, int c) {
    MeshFace f;
    f.vertex[0] = f.normal[0] = a;
    f.vertex[1] = f.normal[1] = b;
    f.vertex[2] = f.normal[2] = c;
    return f;
}

MeshFace Quad(int a, int b, int c, int d) {
    MeshFace f = Tri(a, b, c);
    f.vertex[3] = f.normal[3] = d;
    return f;
}

// The cube's twelve triangles, wound outward or inward.
std::vector<MeshFace> CubeTriangles(bool inward) {
    std::vector<MeshFace> faces;
    for (const auto& s : kSides) {
        // Both windings cut a side along the same diagonal and differ by a swap of two corners:
        // side {0, 3, 2, 1} gives (0, 3, 2) and (2, 1, 0) outward, (0, 2, 3) and (2, 0, 1) inward.
        if (inward) {
            faces.push_back(Tri(s[0], s[2], s[1]));
            faces.push_back(Tri(s[2], s[0], s[3]));
        } else {
            faces.push_back(Tri(s[0], s[1], s[2]));
            faces.push_back(Tri(s[2], s[3], s[0]));
        }
    }
    return faces;
}

class MeshBodiesTest : public GeiTest {
protected:
    // No normals are set, which MeshArraysOfAMeshAreItsOwn relies on when it expects a count of 0
    // and a null array.
    MeshClass* Mesh(const Pt3D* points, int32_t n, const std::vector<MeshFace>& faces) {
        auto* mesh = new MeshClass();
        mesh->SetVertices(points, n);
        mesh->AssignFaces(faces.data(), static_cast<int32_t>(faces.size()));
        DocEntities()->Add(mesh);
        return mesh;
    }
    SolidClass* NewSolid() {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        return solid;
    }
    static double Volume(BodyData* body) {
        // Starting at 0 keeps a measurement that wrote nothing from passing for the expected
        // volume.
        double v = 0.0;
        GEI_BodyMassProps(body, &v);
        return v;
    }
};

} // namespace

TEST_F(MeshBodiesTest, AClosedMeshBecomesASolidWhicheverWayItWinds) {
    for (const bool inward : {false, true}) {
        MeshClass* mesh = Mesh(kCube, 8, CubeTriangles(inward));
        SolidClass* solid = NewSolid();
        EXPECT_EQ(GEI_MeshToSolid(mesh, solid), inward ? 1 : 2);
        ASSERT_NE(solid->Body, nullptr);
        EXPECT_NEAR(Volume(solid->Body), 1.0, 1e-9) << inward;  // stored turned outward
        EXPECT_EQ(KernelCount(solid->Body, KernelKind::Face), 6);  // coplanar halves merged
        for (int32_t id : Ids(solid->Body, KernelKind::Face))
            EXPECT_GE(id, 0);
    }
}

TEST_F(MeshBodiesTest, QuadrilateralsSplitIntoCorners123And341) {
    std::vector<MeshFace> quads;
    for (const auto& s : kSides)
        quads.push_back(Quad(s[0], s[1], s[2], s[3]));
    SolidClass* cube = NewSolid();
    EXPECT_EQ(GEI_MeshToSolid(Mesh(kCube, 8, quads), cube), 2);
    EXPECT_NEAR(Volume(cube->Body), 1.0, 1e-9);

    // A tetrahedron whose first facet is a bent quadrilateral: it closes only when the
    // quadrilateral is cut along its corners 1 and 3.
    const Pt3D tetra[4] = {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1)};
    // The quadrilateral splits into (0, 1, 2) and (2, 3, 0). Together with the two triangles, each
    // of the six edges is then run once in each direction, which is what closes the solid; the
    // other diagonal would leave edges unmatched.
    const std::vector<MeshFace> faces = {Quad(0, 1, 2, 3), Tri(1, 0, 3), Tri(3, 2, 1)};
    SolidClass* solid = NewSolid();
    EXPECT_EQ(GEI_MeshToSolid(Mesh(tetra, 4, faces), solid), 2);
    EXPECT_NEAR(Volume(solid->Body), 1.0 / 6.0, 1e-9);
}

TEST_F(MeshBodiesTest, BadIndicesAreSkipped) {
    std::vector<MeshFace> faces = CubeTriangles(false);
    // Valid indices end at 7, so 8 is the first one past the end. The bad facets sit among good
    // ones to show that the facets after them are still read.
    faces.insert(faces.begin() + 3, Tri(0, 8, 1));         // past the vertex count
    faces.insert(faces.begin() + 5, Tri(-5, 1, 2));        // negative
    // Its first three corners are valid, so only a check of the fourth can find it.
    faces.push_back(Quad(0, 1, 2, 1000000));               // a bad fourth corner
    SolidClass* solid = NewSolid();
    EXPECT_EQ(GEI_MeshToSolid(Mesh(kCube, 8, faces), solid), 2);
    EXPECT_NEAR(Volume(solid->Body), 1.0, 1e-9);
}

TEST_F(MeshBodiesTest, MeshesThatMakeNoSolidLeaveTheSolidAsItWas) {
    // Eleven of the twelve triangles are left, so the cube has a three-sided hole.
    std::vector<MeshFace> open = CubeTriangles(false);
    open.pop_back();
    const std::vector<MeshFace> degenerate = {Tri(0, 1, 1), Tri(0, 0, 0), Tri(0, 1, 0)};
    // Three different points on one line: no index repeats, yet the triangle has no area.
    const Pt3D line[3] = {Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(2, 2, 2)};
    struct Case {
        const Pt3D* points;
        int32_t n;
        std::vector<MeshFace> faces;
    };
    const Case cases[] = {
        {kCube, 8, open}, {kCube, 8, degenerate}, {line, 3, {Tri(0, 1, 2)}}, {kCube, 8, {}}};
    for (const Case& c : cases) {
        SolidClass* solid = NewSolid();
        // The solid starts with another body, already faceted, so a failed call can be seen to
        // leave the body, its face ids and its facets alone.
        GEI_SetEntity(solid, Block(5, 5, 5, 6, 6, 6).release(), 1);
        solid->Tessellate(1, 0, 0);
        ASSERT_EQ(solid->FacetsStale, 0);
        BodyData* before = solid->Body;
        const std::vector<int32_t> ids = Ids(before, KernelKind::Face);
        EXPECT_EQ(GEI_MeshToSolid(Mesh(c.points, c.n, c.faces), solid), 0);
        EXPECT_EQ(solid->Body, before);
        EXPECT_EQ(Ids(solid->Body, KernelKind::Face), ids);
        EXPECT_EQ(solid->FaceList->GetFaceCount(), 6);
        EXPECT_EQ(solid->FacetsStale, 0);
    }
    EXPECT_EQ(GEI_MeshToSolid(nullptr, NewSolid()), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(MeshBodiesTest, MeshArraysOfAMeshAreItsOwn) {
    MeshClass* mesh = Mesh(kCube, 8, CubeTriangles(false));
    MeshFace* facets = nullptr;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    int32_t vc = 0, fc = 0, nc = -1;
    GetMeshArrays(mesh, &facets, &vc, &fc, &nc, &vertices, &normals, 1);
    // The pointers are the mesh's own, not copies, so a write through them would change the mesh.
    EXPECT_EQ(facets, mesh->Faces);
    EXPECT_EQ(vertices, mesh->Vertices);
    EXPECT_EQ(vc, 8);
    EXPECT_EQ(fc, 12);
    EXPECT_EQ(nc, 0);
    EXPECT_EQ(normals, nullptr);
    EXPECT_EQ(vertices[6].y, 1.0f);
}

TEST_F(MeshBodiesTest, ATriangleBecomesASurfacesBody) {
    auto* surface = new ASurfClass();
    DocEntities()->Add(surface);
    // The 3 is a marker: refused calls must leave it, and the call that succeeds resets it to 0.
    surface->SetDisplayQuality(3);
    // The three corners lie on one diagonal; in the next call two corners coincide.
    EXPECT_FALSE(GEI_MeshToSurface(surface, DPt3D(0, 0, 0), DPt3D(1, 1, 1), DPt3D(3, 3, 3)));
    EXPECT_FALSE(GEI_MeshToSurface(surface, DPt3D(0, 0, 0), DPt3D(0, 0, 0), DPt3D(3, 1, 3)));
    EXPECT_EQ(surface->Body, nullptr);
    EXPECT_EQ(surface->Header.displayQuality, 3);
    EXPECT_FALSE(GEI_MeshToSurface(nullptr, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)));

    EXPECT_TRUE(GEI_MeshToSurface(surface, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0)));
    ASSERT_NE(surface->Body, nullptr);
    EXPECT_EQ(KernelCount(surface->Body, KernelKind::Face), 1);
    EXPECT_EQ(KernelCount(surface->Body, KernelKind::Edge), 3);
    EXPECT_EQ(surface->Header.displayQuality, 0);
}

TEST_F(MeshBodiesTest, APlanarQuadrilateralBecomesAnEntitysBody) {
    SolidClass* solid = NewSolid();
    // Corners 1, 2, 3 collinear; then 3, 4, 1 collinear.
    EXPECT_FALSE(GEI_MeshToSolidBody(solid, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(2, 0, 0),
                                     DPt3D(1, 1, 0)));
    EXPECT_FALSE(GEI_MeshToSolidBody(solid, DPt3D(0, 0, 0), DPt3D(1, -1, 0), DPt3D(2, 0, 0),
                                     DPt3D(1, 0, 0)));
    EXPECT_EQ(solid->Body, nullptr);
    MeshClass* mesh = Mesh(kCube, 8, CubeTriangles(false));
    // The corners are the same good square as in the call that succeeds below; it is the mesh as
    // receiving entity that is refused.
    EXPECT_FALSE(GEI_MeshToSolidBody(mesh, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0),
                                     DPt3D(0, 1, 0)));
    EXPECT_TRUE(GEI_MeshToSolidBody(solid, DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 1, 0),
                                    DPt3D(0, 1, 0)));
    ASSERT_NE(solid->Body, nullptr);
    EXPECT_EQ(KernelCount(solid->Body, KernelKind::Face), 1);
    // Four edges and one face mean that no diagonal was left inside the square.
    EXPECT_EQ(KernelCount(solid->Body, KernelKind::Edge), 4);
}
