// Tests of the facet hit test: faces under the pick centre, one id per face with its nearest
// point, nearest first; meshes, damaged facet indices and entities without facets.
#include "model/hit_test_facets.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "common/layer_state.h"
#include "document/selection/select_set.h"
#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "solids/solid_class.h"

namespace {

class HitTestFacetsTest : public ::testing::Test {
protected:
    void SetUp() override { zdtest::ResetProgramState(); }
    void TearDown() override { zdtest::ResetProgramState(); }

    // A square face of two triangles at height z, spanning -1..1 in x and y.
    static void AddSquare(FaceListClass* list, int32_t id, double z) {
        list->BeginFace(id, 4, 1, 2);
        list->AddVertexXYZ(id, -1, -1, z);
        list->AddVertexXYZ(id, 1, -1, z);
        list->AddVertexXYZ(id, 1, 1, z);
        list->AddVertexXYZ(id, -1, 1, z);
        list->AddFacet(id, 0, 1, 2, -1);
        list->AddFacet(id, 0, 2, 3, -1);
    }
};

TEST_F(HitTestFacetsTest, FacesUnderTheCentreNearestFirstOnceEach) {
    SolidClass solid;
    ASSERT_NE(solid.FaceList, nullptr);  // made empty with the solid
    AddSquare(solid.FaceList, 11, 0.0);
    AddSquare(solid.FaceList, 12, 2.0);
    AddSquare(solid.FaceList, 13, 1.0);
    SelFilter f;
    SelHit hit;
    // The box's centre (0, 0) lies on the diagonal both triangles of each face share.
    const double box[4] = {-0.1, -0.1, 0.1, 0.1};
    ASSERT_EQ(HitTest_Facets(&solid, &f, box, &hit), 1);
    ASSERT_EQ(hit.IndexCount(), 3) << "one id per face";
    EXPECT_EQ(hit.Index(0), 12);
    EXPECT_EQ(hit.Index(1), 13);
    EXPECT_EQ(hit.Index(2), 11);
    EXPECT_NEAR(hit.points[0].z, 2.0, 1e-9);
    EXPECT_NEAR(hit.points[2].z, 0.0, 1e-9);
    EXPECT_EQ(hit.kind, 6);
    EXPECT_EQ(hit.pickData[0], 0.5);
    // Off the faces nothing is hit.
    SelHit miss;
    const double away[4] = {4, 4, 5, 5};
    EXPECT_EQ(HitTest_Facets(&solid, &f, away, &miss), 0);
}

TEST_F(HitTestFacetsTest, TwoFacetsOfOneFaceKeepTheNearerPoint) {
    SolidClass solid;
    ASSERT_NE(solid.FaceList, nullptr);  // made empty with the solid
    FaceListClass* list = solid.FaceList;
    list->BeginFace(7, 6, 1, 2);
    // A low triangle and a high one of the same face, both over the origin.
    list->AddVertexXYZ(7, -1, -1, 0);
    list->AddVertexXYZ(7, 1, -1, 0);
    list->AddVertexXYZ(7, 0, 1, 0);
    list->AddVertexXYZ(7, -1, -1, 3);
    list->AddVertexXYZ(7, 1, -1, 3);
    list->AddVertexXYZ(7, 0, 1, 3);
    list->AddFacet(7, 0, 1, 2, -1);
    list->AddFacet(7, 3, 4, 5, -1);
    SelFilter f;
    SelHit hit;
    const double box[4] = {-0.1, -0.1, 0.1, 0.1};
    ASSERT_EQ(HitTest_Facets(&solid, &f, box, &hit), 1);
    ASSERT_EQ(hit.IndexCount(), 1);
    EXPECT_NEAR(hit.points[0].z, 3.0, 1e-9);
}

TEST_F(HitTestFacetsTest, DamagedIndicesMeshesAndOtherEntities) {
    SolidClass solid;
    ASSERT_NE(solid.FaceList, nullptr);  // made empty with the solid
    AddSquare(solid.FaceList, 1, 0.0);
    solid.FaceList->AddFacet(1, 0, 2, 99, -1);
    SelFilter f;
    const double box[4] = {-0.1, -0.1, 0.1, 0.1};
    SelHit damaged;
    EXPECT_EQ(HitTest_Facets(&solid, &f, box, &damaged), 0) << "a vertex index past the list";
    SolidClass bare;
    SelHit none;
    EXPECT_EQ(HitTest_Facets(&bare, &f, box, &none), 0) << "no facet cache";

    // A mesh: its facets as face 0 and, counted from the end, as face 1.
    MeshClass mesh;
    const Pt3D v[3] = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    mesh.SetVertices(v, 3);
    MeshFace face;
    face.vertex[0] = 0;
    face.vertex[1] = 1;
    face.vertex[2] = 2;
    ASSERT_EQ(mesh.AssignFaces(&face, 1), 1);
    SelHit meshHit;
    ASSERT_EQ(HitTest_Facets(&mesh, &f, box, &meshHit), 1);
    EXPECT_EQ(meshHit.IndexCount(), 2);
    face.vertex[2] = -7;
    ASSERT_EQ(mesh.AssignFaces(&face, 1), 1);
    SelHit negative;
    EXPECT_EQ(HitTest_Facets(&mesh, &f, box, &negative), 0);

    // Any other entity is reported and not hit.
    EntData other;
    other.SetType(QEN_LINE);
    SelHit line;
    EXPECT_EQ(HitTest_Facets(&other, &f, box, &line), 0);
    EXPECT_EQ(line.IndexCount(), 0);
}

} // namespace
