// The extrusion mesh built from a curve or a polyline: its samples, normals and stored sample
// count, and its rebuild from the linked curve while the link lasts.
#include <gtest/gtest.h>

#include <memory>

#include "curves/line_class.h"
#include "document/entity_test_support.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "math/matrix3d.h"
#include "model/mesh_class.h"

namespace {

// Gives the tests a document, which the link test needs to hold its line and mesh.
class MeshExtrusionTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // The vector is one unit along z, so the second row of vertices is the first one raised by 1.
    static std::unique_ptr<MeshClass> Extrusion(double samples) {
        auto m = std::make_unique<MeshClass>();
        m->SetSubType(MESH_EXTRUSION);
        m->ExtrusionVector = Pt3D(0, 0, 1);
        m->SampleCount = samples;
        return m;
    }
};

// Counts below two are raised to two and written back to the mesh. Two rows of two samples then
// make four vertices and one face.
TEST_F(MeshExtrusionTest, ACurveIsSampledWithNormalsOfTangentAndVector) {
    for (double samples : {0.0, 1.0, -1.5}) {
        SCOPED_TRACE(samples);
        LineClass line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        auto m = Extrusion(samples);
        ASSERT_TRUE(Mesh_BuildExtrusion(m.get(), &line));
        EXPECT_DOUBLE_EQ(m->SampleCount, 2.0) << "two samples, stored";
        ASSERT_EQ(m->VertexCount, 4);
        ASSERT_EQ(m->FaceCount, 1);
        EXPECT_FLOAT_EQ(m->Vertices[1].x, 2.0f);
        EXPECT_FLOAT_EQ(m->Vertices[3].z, 1.0f) << "the second row is moved by the vector";
        // Swap 1: d, d+1, d+c+2, d+c+1 with one normal per vertex.
        EXPECT_EQ(m->Faces[0].vertex[2], 3);
        // The face runs 0, 1, 3, 2 for d = 0 and c = 1, so its second corner is vertex 1 and takes
        // normal 1.
        EXPECT_EQ(m->Faces[0].normal[1], 1);
        // The tangent (1, 0, 0) x the vector (0, 0, 1) is (0, -1, 0), the same for both rows.
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(m->Normals[i].y, -1.0f) << "x cross z";
    }
    LineClass line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    // Five samples on a length of 2 are 0.5 apart, so index 2 is at x = 1 and there are four
    // faces.
    auto many = Extrusion(5);
    ASSERT_TRUE(Mesh_BuildExtrusion(many.get(), &line));
    EXPECT_EQ(many->FaceCount, 4);
    EXPECT_FLOAT_EQ(many->Vertices[2].x, 1.0f);
}

// The points of a polyline are used as they are, so the sample count of 25 has no effect: three
// points give two segments and two quads.
TEST_F(MeshExtrusionTest, APolylineGivesAQuadPerSegmentWithTheSegmentsNormal) {
    zdtest::PlainEntity polyline(QEN_POLYGON, 1);
    const Pt3D pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    polyline.AssignDPts(pts, 1, 3);
    auto m = Extrusion(25);
    ASSERT_TRUE(Mesh_BuildExtrusion(m.get(), &polyline));
    ASSERT_EQ(m->FaceCount, 2);
    // The four corners of a quad share the normal of their segment, which keeps the corner between
    // two segments sharp.
    for (int32_t f = 0; f < 2; ++f)
        for (int32_t c = 0; c < 4; ++c)
            EXPECT_EQ(m->Faces[f].normal[c], f) << "face " << f;
    EXPECT_FLOAT_EQ(m->Normals[0].y, -1.0f);
    EXPECT_FLOAT_EQ(m->Normals[1].x, 1.0f) << "(0,1,0) x (0,0,1)";
    // A text entity offers neither a curve nor a polyline. The build must fail before it touches
    // the arrays.
    zdtest::PlainEntity other(QEN_TEXT, 1);
    const int32_t faces = m->FaceCount;
    EXPECT_FALSE(Mesh_BuildExtrusion(m.get(), &other));
    EXPECT_EQ(m->FaceCount, faces) << "another source leaves the mesh";
}

TEST_F(MeshExtrusionTest, TheMeshFollowsItsLinkedCurveUntilTheLinkIsCut) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    DocEntities()->Add(line);
    MeshClass* m = Extrusion(2).release();
    DocEntities()->Add(m);
    // The line is the source and comes first; the mesh that depends on it comes second.
    LinkMgr::AddLink(line, m, LINK_EXTRUDE_MESH, 0, 1);
    ASSERT_EQ(m->Changed(), 1);
    ASSERT_EQ(m->FaceCount, 1);
    Matrix3D up;
    up.Translate(0, 5, 0);
    up.SetType(MATRIX_TRANSLATION);
    line->Transform(XFORM_ALL_POINTS, &up);
    m->Changed();
    EXPECT_FLOAT_EQ(m->Vertices[0].y, 5.0f) << "rebuilt from the moved curve";
    LinkMgr::UnlinkEntity(m, 0, 0);
    // This second move puts the line at y = 10, while the mesh must stay at the 5 of its last
    // rebuild.
    line->Transform(XFORM_ALL_POINTS, &up);
    m->Changed();
    EXPECT_FLOAT_EQ(m->Vertices[0].y, 5.0f) << "without its link the mesh keeps its arrays";
}

}  // namespace
