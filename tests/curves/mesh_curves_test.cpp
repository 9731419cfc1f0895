// The mesh through curves: where the spacing modes place the samples, the corners and normals
// between the curves, the failures that leave a mesh as it was, and the rebuild through the
// curve links.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "curves/line_class.h"
#include "document/entity_test_support.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "math/matrix3d.h"
#include "model/mesh_class.h"

namespace {

// Gives the tests a document and a mesh set up for spacing. Lines made on the stack stay outside
// the document; those of the link test are added to it.
class MeshCurvesTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // Sets the inputs alone; the mesh has no faces until BuildFromCurves or a rebuild through
    // links succeeds.
    static std::unique_ptr<MeshClass> Spaced(int16_t mode, double samples) {
        auto m = std::make_unique<MeshClass>();
        m->SetSubType(MESH_CURVES_SPACED);
        m->SpacingMode = mode;
        m->SampleCount = samples;
        return m;
    }
};

// Needs no document, since the function maps a sample index to a length along the curve. With f =
// k / (s - 1), mode 2 matches 1 - cos(90° f), mode 3 sin(90° f) and mode 4 (1 - cos(180° f)) / 2.
TEST(MeshSampleLength, TheSpacingModesPlaceTheirSamplesByTheirCosines) {
    struct Case {
        int16_t mode;
        int32_t s;
        double expected[3];
    } cases[] = {
        {1, 3, {0.0, 0.5, 1.0}},
        {2, 3, {0.0, 1.0 - std::sqrt(0.5), 1.0}},  // dense at the start
        {3, 3, {0.0, std::sqrt(0.5), 1.0}},        // dense at the end
        {4, 3, {0.0, 0.5, 1.0}},
        {7, 3, {0.0, 0.5, 1.0}},  // any other mode is uniform
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        for (int32_t k = 0; k < c.s; ++k)
            EXPECT_NEAR(Mesh_SampleLength(c.mode, k, c.s, 1.0), c.expected[k], 1e-12) << k;
    }
    EXPECT_NEAR(Mesh_SampleLength(2, 1, 3, 1.0), 0.2929, 1e-4);
    // Sample 1 of 5 is at f = 1/4, so mode 4 gives (1 - cos 45°) / 2 = 0.1464 of the length of 2.
    // With three samples mode 4 cannot be told from uniform spacing.
    EXPECT_NEAR(Mesh_SampleLength(4, 1, 5, 2.0), 2.0 * (0.5 - 0.5 * std::sqrt(0.5)), 1e-12);
    // Fewer than two samples count as two: the ends.
    EXPECT_DOUBLE_EQ(Mesh_SampleLength(1, 1, 0, 3.0), 3.0);
}

TEST_F(MeshCurvesTest, TwoLinesMakeAGridWithNormalsAcrossTimesTheTangent) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass b(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    // The mesh reads the curves during the build; they stay with the caller, here on the stack.
    BodyEntity* curves[2] = {&a, &b};
    auto m = Spaced(2, 3);
    ASSERT_TRUE(m->BuildFromCurves(curves, 2));
    // Vertices lie curve after curve: 2 curves * 3 samples = 6, and between them (2 - 1) * (3 - 1)
    // = 2 faces. Index 4 is thus the second sample of the second line.
    ASSERT_EQ(m->VertexCount, 6);
    ASSERT_EQ(m->FaceCount, 2);
    EXPECT_NEAR(m->Vertices[1].x, 0.2929f, 1e-4) << "dense at the start";
    EXPECT_FLOAT_EQ(m->Vertices[4].y, 1.0f);
    // Swap 0: d, d+c+1, d+c+2, d+1 with a normal per vertex.
    const int32_t corners[4] = {0, 3, 4, 1};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(m->Faces[0].vertex[c], corners[c]);
        EXPECT_EQ(m->Faces[0].normal[c], corners[c]);
    }
    // Across (0, 1, 0) times the tangent (1, 0, 0), on the last curve too.
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(m->Normals[i].z, -1.0f) << i;

    m->Flipped = 1;
    ASSERT_TRUE(m->BuildFromCurves(curves, 2));
    EXPECT_FLOAT_EQ(m->Normals[5].z, 1.0f) << "reversed while flipped";
}

TEST_F(MeshCurvesTest, TooFewCurvesOrTooManySamplesLeaveTheMeshAsItWas) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass b(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    BodyEntity* curves[2] = {&a, &b};
    // Four samples give three faces and eight vertices, the state that the failing calls further
    // down must preserve.
    auto m = Spaced(7, 4);
    ASSERT_TRUE(m->BuildFromCurves(curves, 2));
    EXPECT_EQ(m->SpacingMode, 1) << "an unknown spacing is rebuilt as uniform";
    EXPECT_EQ(m->FaceCount, 3);
    m->SpacingMode = 0;
    ASSERT_TRUE(m->BuildFromCurves(curves, 2));
    EXPECT_EQ(m->SpacingMode, 1);

    EXPECT_FALSE(m->BuildFromCurves(curves, 1)) << "one curve builds nothing";
    EXPECT_FALSE(m->BuildFromCurves(nullptr, 2));
    // These counts do not fit a 32-bit integer, and converting such a double is undefined in C++,
    // so they must be refused before the conversion. The negative one is refused too and not
    // raised to two samples.
    for (double huge : {1e15, 4e9, -1e300, HUGE_VAL}) {
        SCOPED_TRACE(huge);
        m->SampleCount = huge;
        EXPECT_FALSE(m->BuildFromCurves(curves, 2));
    }
    EXPECT_EQ(m->FaceCount, 3) << "the arrays stay";
    EXPECT_EQ(m->VertexCount, 8);
}

TEST_F(MeshCurvesTest, TheMeshFollowsItsCurvesInLinkOrderWhileLinked) {
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* b = new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    DocEntities()->Add(a);
    DocEntities()->Add(b);
    // The document takes over the mesh and the curves, hence the release and the plain new above.
    MeshClass* m = Spaced(1, 2).release();
    DocEntities()->Add(m);
    EXPECT_FALSE(Mesh_RegenFromCurves(m)) << "no curves linked";
    m->Changed();
    EXPECT_EQ(m->FaceCount, 0);
    // Linking b before a makes b the first curve, so the order of links, not that of the document,
    // decides the vertex order and the side of the normals.
    LinkMgr::AddLink(b, m, LINK_CMESH, 0, 1);
    EXPECT_FALSE(Mesh_RegenFromCurves(m)) << "one curve linked";
    LinkMgr::AddLink(a, m, LINK_CMESH, 0, 1);
    m->Changed();
    ASSERT_EQ(m->FaceCount, 1);
    EXPECT_FLOAT_EQ(m->Vertices[0].y, 1.0f) << "the first linked curve first";
    EXPECT_FLOAT_EQ(m->Normals[0].z, 1.0f) << "(0, -1, 0) x (1, 0, 0) from the first curve on";

    Matrix3D up;
    up.Translate(0, 0, 2);
    up.SetType(MATRIX_TRANSLATION);
    a->Transform(XFORM_ALL_POINTS, &up);
    // The test calls Changed itself after moving the curve; this is the step that rebuilds the
    // arrays from the links.
    m->Changed();
    EXPECT_FLOAT_EQ(m->Vertices[3].z, 2.0f) << "rebuilt from the moved curve";
    LinkMgr::UnlinkEntity(m, 0, 0);
    // The curve now stands at z = 4, so a vertex still at 2 shows that the mesh no longer reads
    // it.
    a->Transform(XFORM_ALL_POINTS, &up);
    m->Changed();
    EXPECT_FLOAT_EQ(m->Vertices[3].z, 2.0f) << "without its links the mesh keeps its arrays";
}

}  // namespace
