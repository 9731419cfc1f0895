// Tests of the mesh entity: its builders, record (both stream forms against fixtures and
// damaged records), undo snapshot, orientation, transforms, copies, face list, drawing, picking.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "common/recording_draw.h"
#include "common/test_support.h"
#include "document/stream/document_stream.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "math/matrix3d.h"
#include "model/mesh_class.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;
using zdtest::TestDraw_Clear;
using zdtest::TestDraw_EventsOf;

// Compares corner by corner from corner 0. A list may be shorter than four, and then the remaining
// corners go unchecked. The tests pass -1 as the fourth value to state that the face is a
// triangle.
void ExpectFace(const MeshFace& f, std::initializer_list<int32_t> vertices,
                std::initializer_list<int32_t> normals) {
    // The index advances inside the assertion's argument, before the message is built, so the
    // message prints i - 1 to name the corner just compared.
    int i = 0;
    for (int32_t v : vertices)
        EXPECT_EQ(f.vertex[i++], v) << "vertex corner " << i - 1;
    // The same counter serves both lists and must start again at corner 0 for the normals.
    i = 0;
    for (int32_t n : normals)
        EXPECT_EQ(f.normal[i++], n) << "normal corner " << i - 1;
}

// A grid of (rows + 1) x (columns + 1) points at x = column, y = row.
std::vector<Pt3D> Grid(int32_t rows, int32_t columns) {
    // Points are stored row by row, so the point at row j, column k has index j * (columns + 1) +
    // k. Grid(2, 3) gives 12 points, and index 5 is row 1, column 1. The face indices expected in
    // the grid tests rest on this order.
    std::vector<Pt3D> p;
    for (int32_t j = 0; j <= rows; ++j)
        for (int32_t k = 0; k <= columns; ++k)
            p.emplace_back(k, j, 0);
    return p;
}

// Builds a pure translation. The type is set next to the entries, as the mirror test does for the
// entry it writes by hand, so that the two agree when the matrix reaches Transform or
// CloneTransformed.
Matrix3D Move(double dx, double dy, double dz) {
    Matrix3D m;
    m.Translate(dx, dy, dz);
    m.SetType(MATRIX_TRANSLATION);
    return m;
}

}  // namespace

// Gives each test a fresh document, which the undo, copy and link tests need because they add
// entities to it, and helpers for a sample mesh and for reading a record.
class MeshTest : public EntityTest {
protected:
    // The base fixture is set up before the document is made.
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // The unit square as two triangles through AddQuad.
    static std::unique_ptr<MeshClass> Square() {
        // The points meet nowhere, so AddQuad makes two triangles with their own corners: vertices
        // 0 to 2 are p0, p1, p2 and vertices 3 to 5 are p2, p3, p0. The later tests count on these
        // six indices.
        auto m = std::make_unique<MeshClass>();
        m->AddQuad(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0));
        return m;
    }
    // Returns the code ReadData gave. The same type goes to the stream and to ReadData, so both
    // take the bytes in the same form; 0 comes back if the callback never runs.
    int16_t ReadRecord(uint8_t type, const std::string& bytes, MeshClass* m) {
        int16_t result = 0;
        Read(type, bytes, [&](DocumentStream* s) { result = m->ReadData(s, type); });
        return result;
    }
};

// ---- builders ----------------------------------------------------------------------------------

TEST_F(MeshTest, AddQuadMakesOneTriangleWhenTheFourthPointMeetsTheFirstElseTwo) {
    // The gap is the distance from the fourth point to the first. The two values close in on the
    // limit from both sides: 0.00009 still counts as meeting, while 0.0001 itself already counts
    // as apart.
    const struct {
        double gap;
        int32_t faces;
    } cases[] = {{0.00009, 1}, {0.0001, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        MeshClass m;
        const Pt3D p0(0, 0, 0), p1(1, 0, 0), p2(1, 1, 0), p3(0, c.gap, 0);
        EXPECT_TRUE(m.AddQuad(p0, p1, p2, p3));
        ASSERT_EQ(m.FaceCount, c.faces);
        // The triangles share no vertices or normals, even along their common edge, so each adds
        // three of both.
        EXPECT_EQ(m.VertexCount, 3 * c.faces);
        EXPECT_EQ(m.NormalCount, 3 * c.faces);
        ExpectFace(m.Faces[0], {0, 1, 2, -1}, {0, 1, 2, -1});
        if (c.faces == 2) {
            ExpectFace(m.Faces[1], {3, 4, 5, -1}, {3, 4, 5, -1});
            EXPECT_FLOAT_EQ(m.Vertices[3].x, 1.0f) << "the second starts at p2";
            EXPECT_FLOAT_EQ(m.Vertices[4].y, static_cast<float>(c.gap));
            EXPECT_FLOAT_EQ(m.Vertices[5].x, 0.0f);
        }
        // The points run counterclockwise seen from +z, so the normal of either triangle is (0, 0,
        // 1); the tiny second case must not tilt it.
        for (int32_t i = 0; i < m.NormalCount; ++i)
            EXPECT_FLOAT_EQ(m.Normals[i].z, 1.0f);
    }
}

// Each quadrilateral adds four vertices of its own, so face i starts at vertex 4 * i. The last,
// 2999, holds 11996 to 11999, and vertex 11999 is its fourth corner (2999, 1, 0). Indices and
// earlier data must survive every growth of the arrays.
TEST_F(MeshTest, AddFaceGrowsItsArraysAcrossManyFaces) {
    MeshClass m;
    for (int32_t i = 0; i < 3000; ++i) {
        const Pt3D q[4] = {{double(i), 0, 0}, {i + 1.0, 0, 0}, {i + 1.0, 1, 0}, {double(i), 1, 0}};
        ASSERT_TRUE(m.AddFace(4, q, 16));
    }
    EXPECT_EQ(m.FaceCount, 3000);
    EXPECT_EQ(m.VertexCount, 12000);
    EXPECT_FLOAT_EQ(m.Vertices[11999].x, 2999.0f);
    ExpectFace(m.Faces[2999], {11996, 11997, 11998, 11999}, {11996, 11997, 11998, 11999});
    EXPECT_TRUE(m.IndicesValid());
    // Two points make no face: the call fails and the count stays as it was.
    const Pt3D two[2] = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_FALSE(m.AddFace(2, two, 0));
    EXPECT_EQ(m.FaceCount, 3000);
}

// The last two arguments are the normal mode and the swap. A row has four points, so the cell at
// row 1, column 1 is face 1 * 3 + 1 = 4 and starts at point 1 * 4 + 1 = 5. The points double as
// normals because the test looks at indices, not at normal values.
TEST_F(MeshTest, AGridOrdersItsCellsBySwapAndGivesNormalsByMode) {
    const std::vector<Pt3D> p = Grid(2, 3);
    MeshClass swapped;
    ASSERT_TRUE(Mesh_FromFacets(&swapped, 2, 3, p.data(), p.data(), 1, 1));
    ASSERT_EQ(swapped.FaceCount, 6);
    EXPECT_EQ(swapped.VertexCount, 12);
    ExpectFace(swapped.Faces[0], {0, 1, 5, 4}, {0, 1, 5, 4});
    ExpectFace(swapped.Faces[4], {5, 6, 10, 9}, {5, 6, 10, 9});  // row 1, column 1: d = 5
    MeshClass plain;
    ASSERT_TRUE(Mesh_FromFacets(&plain, 2, 3, p.data(), p.data(), 2, 0));
    // Swap 0 goes up the column first (5, 9, 10, 6), where swap 1 goes along the row first (5, 6,
    // 10, 9). Mode 2 gives all four corners the normal of the cell's first point, while mode 1
    // pairs each vertex with the normal of the same index.
    ExpectFace(plain.Faces[4], {5, 9, 10, 6}, {5, 5, 5, 5});
    // Zero rows cause the refusal, not the null normals, which the next test passes with success.
    EXPECT_FALSE(Mesh_FromFacets(&plain, 0, 3, p.data(), nullptr, 1, 0));
    EXPECT_EQ(plain.FaceCount, 6) << "a failed build leaves the mesh";
}

TEST_F(MeshTest, CoincidingGridCornersMakeTrianglesInTheTestOrder) {
    // One cell, swap 0: corners 0 = (0,0), 1 = (0,1), 2 = (1,1), 3 = (1,0) of a 2 x 2 grid.
    const struct {
        const char* name;
        Pt3D p[4];  // grid points 0 (0,0), 1 (1,0), 2 (0,1), 3 (1,1)
        // With swap 0 the cell reads 0, 2, 3, 1 in grid points, and the later corner of a
        // coinciding pair is dropped. For corners 0 and 3 that removes point 1 and leaves 0, 2, 3;
        // for corners 0 and 1 it removes point 2 and leaves 0, 3, 1.
        MeshFace expected;
    } cases[] = {
        {"corners 0 and 3", {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 2, 3, -1}, {0, 2, 3, -1}}},
        {"corners 0 and 1", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}}, {{0, 3, 1, -1}, {0, 3, 1, -1}}},
        {"corners 1 and 2", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}, {{0, 2, 1, -1}, {0, 2, 1, -1}}},
        // Both 0-3 and 1-2 coincide: only the first in the test order is applied.
        {"two pairs", {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}}, {{0, 2, 3, -1}, {0, 2, 3, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshClass m;
        // Null normals are accepted, and the faces then carry normal indices equal to their vertex
        // indices.
        ASSERT_TRUE(Mesh_FromFacets(&m, 1, 1, c.p, nullptr, 1, 0));
        ASSERT_EQ(m.FaceCount, 1);
        ExpectFace(m.Faces[0], {c.expected.vertex[0], c.expected.vertex[1], c.expected.vertex[2], -1},
                   {c.expected.normal[0], c.expected.normal[1], c.expected.normal[2], -1});
    }
}

TEST_F(MeshTest, ComputedNormalsAverageWithinTheAngleAndAnUnusedVertexPointsUp) {
    // Two triangles folded by 90 degrees along the edge x = 0..1 (y = 0), and a lone vertex.
    MeshClass m;
    // The first triangle faces +z and the second +y. AddFace gives each its own vertices, so the
    // fold's end points are stored twice: (0,0,0) as 0 and 4, (1,0,0) as 1 and 3. Averaging across
    // the fold therefore has to match vertices by position, not by index.
    m.AddFace(3, std::vector<Pt3D>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}.data(), 0);
    m.AddFace(3, std::vector<Pt3D>{{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}.data(), 0);
    MeshClass folded;
    ASSERT_TRUE(folded.AssignFaces(m.Faces, m.FaceCount));
    std::vector<Pt3D> v, n;
    for (int32_t i = 0; i < m.VertexCount; ++i)
        v.emplace_back(&m.Vertices[i]);
    v.emplace_back(5, 5, 5);
    for (int32_t i = 0; i < m.NormalCount; ++i)
        n.emplace_back(&m.Normals[i]);
    folded.SetVertices(v.data(), 7);
    folded.SetNormals(n.data(), 6);
    // ComputeNormals changes the mesh in place, so each angle needs its own mesh with the same
    // faces, seven vertices and six normals.
    MeshClass sharp;
    sharp.AssignFaces(m.Faces, 2);
    sharp.SetVertices(v.data(), 7);
    sharp.SetNormals(n.data(), 6);

    folded.ComputeNormals(100.0);  // the fold lies within: averaged at the shared edge
    // The six normals given are replaced by one a vertex, the lone seventh included, and each
    // corner's normal index becomes its vertex index.
    ASSERT_EQ(folded.NormalCount, 7);
    // The sum (0, 1, 1) has length 1.414, so both parts become 0.7071 after scaling to unit
    // length.
    EXPECT_NEAR(folded.Normals[0].y, 0.7071f, 1e-4) << "(0,0,1) and (0,1,0) averaged";
    EXPECT_NEAR(folded.Normals[0].z, 0.7071f, 1e-4);
    EXPECT_FLOAT_EQ(folded.Normals[2].z, 1.0f) << "used by one face only";
    EXPECT_FLOAT_EQ(folded.Normals[6].z, 1.0f) << "used by no face";
    ExpectFace(folded.Faces[1], {3, 4, 5, -1}, {3, 4, 5, -1});
    // The fold of 90 degrees exceeds 20, so the two copies of a shared point keep different
    // normals.
    sharp.ComputeNormals(20.0);
    EXPECT_FLOAT_EQ(sharp.Normals[0].z, 1.0f) << "beyond the angle: the first face's own";
    EXPECT_FLOAT_EQ(sharp.Normals[3].y, 1.0f) << "and the second face's its own";
}

// The fourth point decides between the shapes. In tri it lies 0.00005 from the first, below the
// joining distance, so a triangle remains. The points of line are collinear and span no area, so
// there is no face and the result is null.
TEST_F(MeshTest, AnImportedFaceIsAQuadATriangleOrNothing) {
    const Pt3D quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Pt3D tri[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.00005, 0, 0}};
    const Pt3D line[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // The caller owns the meshes returned.
    std::unique_ptr<MeshClass> q(ImpCreateMeshFace(quad)), t(ImpCreateMeshFace(tri));
    ASSERT_NE(q, nullptr);
    ASSERT_NE(t, nullptr);
    // The fourth corner has its own vertex but takes the normal of corner 0 again.
    ExpectFace(q->Faces[0], {0, 1, 2, 3}, {0, 1, 2, 0});
    EXPECT_EQ(q->NumDefPts, 4);
    ExpectFace(t->Faces[0], {0, 1, 2, -1}, {0, 1, 2, -1});
    EXPECT_EQ(ImpCreateMeshFace(line), nullptr);
}

// ---- record ------------------------------------------------------------------------------------

TEST_F(MeshTest, AOneTriangleMeshWrites232BytesAfterTheBlockLength) {
    MeshClass m;
    const Pt3D tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.AddFace(3, tri, 0);
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        EXPECT_EQ(m.WriteData(s, STRM_BINARY_DOCUMENT, 9), ENT_RECORD_DONE);
    });
    // The 232 bytes are 128 of fields, 3 vertices and 3 normals of 12 bytes each (72), and one
    // face of eight 4-byte indices (32). The block length adds 4 in front.
    EXPECT_EQ(bytes.size(), 4u + 232u);
    MeshClass empty;
    const std::string none = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        empty.WriteData(s, STRM_BINARY_DOCUMENT, 9);
    });
    // Without faces the record ends after its fields.
    EXPECT_EQ(none.size(), 4u + MESH_RECORD_FIELD_BYTES);
}

// The two fixtures hold the same mesh in binary and text, so one set of expected values serves
// both.
TEST_F(MeshTest, BothFormsWriteTheFixturesAndReadThemBack) {
    for (const auto& [type, name] : {std::pair<uint8_t, const char*>{STRM_BINARY_DOCUMENT, "document/mesh_record.bin"},
                                     {STRM_ASCII_DOCUMENT, "document/mesh_record.txt"}}) {
        SCOPED_TRACE(name);
        const std::string fixture = zdtest::ReadFileBytes(zdtest::FixturePath(name));
        ASSERT_FALSE(fixture.empty());
        MeshClass back;
        ASSERT_EQ(ReadRecord(type, fixture, &back), ENT_RECORD_DONE);
        ASSERT_EQ(back.VertexCount, 4);
        ASSERT_EQ(back.NormalCount, 2);
        ASSERT_EQ(back.FaceCount, 2);
        EXPECT_EQ(back.Flipped, 1);
        EXPECT_EQ(back.SpacingMode, 3);
        EXPECT_DOUBLE_EQ(back.ExtrusionVector.z, 2.5);
        EXPECT_DOUBLE_EQ(back.CurveCount, 2.0);
        EXPECT_DOUBLE_EQ(back.SampleCount, 7.0);
        EXPECT_FLOAT_EQ(back.Vertices[3].z, 0.5f);
        EXPECT_FLOAT_EQ(back.Normals[1].y, -0.5f);
        ExpectFace(back.Faces[1], {2, 3, 0, 1}, {1, 1, 1, 1});
        // Writing the mesh just read must give the fixture back byte for byte, which also covers
        // fields not compared above.
        EXPECT_EQ(Write(type, [&](DocumentStream* s) { back.WriteData(s, type, 9); }), fixture);
    }
}

TEST_F(MeshTest, DamagedRecordsAreRefusedAndSpecialCountsReadAsStated) {
    const std::string fixture =
        zdtest::ReadFileBytes(zdtest::FixturePath("document/mesh_record.bin"));
    // The size confirms the layout the offsets below depend on: 4 + 128 + (4 vertices + 2 normals)
    // * 12 + 2 faces * 32 = 268.
    ASSERT_EQ(fixture.size(), 268u);
    // Returns a copy of the fixture with a 4-byte value written at the offset, high byte first.
    // The value goes through unsigned so that shifting a negative one is well defined: -4 becomes
    // FF FF FF FC.
    auto withLong = [&](size_t at, int32_t v) {
        std::string b = fixture;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (24 - 8 * i)) & 0xFF);
        return b;
    };
    // Offsets count from the start of the block length. The first face index follows the length,
    // the fields and the 72 bytes of vertices and normals, at 204.
    const size_t vertexCountAt = 6, faceCountAt = 14, firstIndexAt = 4 + 128 + 72;
    std::string version2 = fixture;
    version2[5] = 2;
    // Each case damages one thing in a sound record. With 1 << 28 faces of 32 bytes the size is
    // 2^33, which would wrap to 0 in 32 bits and seem to fit. The index 4 is one past the vertices
    // 0 to 3, and -1 is allowed as a fourth corner but not as a first.
    const struct {
        const char* name;
        std::string bytes;
        int16_t result;
    } refused[] = {
        {"version 2", version2, ENT_RECORD_DROP},
        {"counts beyond the block", withLong(faceCountAt, 1 << 28), ENT_RECORD_DROP},
        {"a negative count", withLong(vertexCountAt, -4), ENT_RECORD_DROP},
        {"an index past the vertices", withLong(firstIndexAt, 4), ENT_RECORD_DROP},
        {"-1 as a first corner", withLong(firstIndexAt, -1), ENT_RECORD_DROP},
        {"cut short", fixture.substr(0, 100), ENT_RECORD_DROP},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        MeshClass m;
        EXPECT_EQ(ReadRecord(STRM_BINARY_DOCUMENT, c.bytes, &m), c.result);
        // A refused record must leave no partly read faces behind.
        EXPECT_EQ(m.FaceCount, 0);
        EXPECT_EQ(m.Faces, nullptr);
    }
    // The bytes are sound here; the stream type alone causes the refusal.
    MeshClass raw;
    Read(STRM_RAW_BINARY, fixture, [&](DocumentStream* s) {
        EXPECT_EQ(raw.ReadData(s, STRM_RAW_BINARY), ENT_RECORD_DROP);
    });

    // A face count of 0: no arrays follow, the mesh has none.
    {
        MeshClass m;
        std::string b = withLong(faceCountAt, 0).substr(0, 4 + 128);
        // The block length must match the shortened record. It counts its own four bytes, so it is
        // 132, which fits in the lowest byte.
        b[0] = b[1] = b[2] = 0;
        b[3] = static_cast<char>(4 + 128);
        ASSERT_EQ(ReadRecord(STRM_BINARY_DOCUMENT, b, &m), ENT_RECORD_DONE);
        // The record still states 4 vertices and 2 normals; with no faces these counts are
        // discarded.
        EXPECT_EQ(m.VertexCount, 0);
        EXPECT_EQ(m.NormalCount, 0);
        EXPECT_EQ(m.Vertices, nullptr);
    }
    // A vertex count of 3 reads every face as a triangle (a record of three vertices whose
    // second face names a fourth corner).
    {
        MeshClass tri;
        const Pt3D p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        tri.AddFace(3, p, 0);
        MeshFace two[2] = {tri.Faces[0], tri.Faces[0]};
        // Index 1 exists in the mesh, so the record passes the index check and the fourth corner
        // is dropped purely because of the vertex count.
        two[1].vertex[3] = 1;
        two[1].normal[3] = 1;
        tri.AssignFaces(two, 2);
        const std::string b = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            tri.WriteData(s, STRM_BINARY_DOCUMENT, 9);
        });
        MeshClass back;
        ASSERT_EQ(ReadRecord(STRM_BINARY_DOCUMENT, b, &back), ENT_RECORD_DONE);
        ASSERT_EQ(back.FaceCount, 2);
        EXPECT_EQ(back.Faces[1].vertex[3], -1);
        EXPECT_EQ(back.Faces[1].normal[3], -1);
    }
}

// ---- undo, orientation, transforms, copies ---------------------------------------------------

TEST_F(MeshTest, TheUndoSnapshotBringsTheArraysBackAfterARebuild) {
    // The document's list holds the mesh from here on, so the unique_ptr gives it up and the raw
    // pointer stays in use.
    auto* m = Square().release();
    DocEntities()->Add(m);
    // The snapshot has to be taken while the undo list is open and before the rebuild replaces the
    // arrays. UndoAction answers 1 when it has recorded something.
    DocUndo()->InitList("edit mesh", 1);
    ASSERT_EQ(m->UndoAction(UNDO_MISC_DATA, 0), 1);
    DocUndo()->CloseList();
    const std::vector<Pt3D> p = Grid(1, 4);
    ASSERT_TRUE(Mesh_FromFacets(m, 1, 4, p.data(), p.data(), 1, 1));
    ASSERT_EQ(m->FaceCount, 4);
    Undo_DoUndo(0);
    ASSERT_EQ(m->FaceCount, 2);
    EXPECT_EQ(m->VertexCount, 6);
    // Vertex 4 is the second triangle's middle corner, (0, 1, 0). The rebuilt grid has other
    // points, so this shows that contents came back, not just counts.
    EXPECT_FLOAT_EQ(m->Vertices[4].x, 0.0f);
    EXPECT_FLOAT_EQ(m->Vertices[4].y, 1.0f);
    // For these kinds the mesh records nothing and answers 0.
    for (int16_t kind : {int16_t(0), int16_t(16)}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(m->UndoAction(kind, 0), 0);
    }
}

TEST_F(MeshTest, TurningOverTwiceGivesTheMeshBackAndAMirrorIsSetRight) {
    auto m = Square();
    // Copies are taken first because Reverse works in place. The comparison after the second turn
    // is bitwise, so even the sign of a zero must return.
    const std::vector<DPt3D> normals(m->Normals, m->Normals + m->NormalCount);
    const std::vector<MeshFace> faces(m->Faces, m->Faces + m->FaceCount);
    m->Reverse();
    EXPECT_EQ(m->Flipped, 1);
    EXPECT_FLOAT_EQ(m->Normals[0].z, -1.0f);
    ExpectFace(m->Faces[0], {2, 1, 0, -1}, {2, 1, 0, -1});
    m->Reverse();
    EXPECT_EQ(m->Flipped, 0);
    EXPECT_EQ(std::memcmp(m->Normals, normals.data(), normals.size() * sizeof(DPt3D)), 0);
    EXPECT_EQ(std::memcmp(m->Faces, faces.data(), faces.size() * sizeof(MeshFace)), 0);

    // Mirror in x: the winding turns, the normals (z) stay; the orientation fix swaps 0 and 2.
    Matrix3D mirror;
    mirror.m[0][0] = -1.0;
    mirror.SetType(MATRIX_MIRROR);
    ASSERT_EQ(m->Transform(XFORM_ALL_POINTS, &mirror), 1);
    EXPECT_FLOAT_EQ(m->Vertices[1].x, -1.0f);
    ExpectFace(m->Faces[0], {2, 1, 0, -1}, {2, 1, 0, -1});
    // The winding's own normal must point the same way as the stored one. For face 0, now (2, 1,
    // 0), a = (0, -1, 0) and b = (1, -1, 0), whose cross product is (0, 0, 1) and agrees with the
    // stored +z.
    for (int32_t f = 0; f < m->FaceCount; ++f) {
        const MeshFace& face = m->Faces[f];
        const DPt3D a = m->Vertices[face.vertex[1]] - m->Vertices[face.vertex[0]];
        const DPt3D b = m->Vertices[face.vertex[2]] - m->Vertices[face.vertex[0]];
        EXPECT_GT(a.Cross(b).Dot(m->Normals[face.normal[0]]), 0.0f) << "face " << f;
    }
}

TEST_F(MeshTest, AVectorMoveTakesTheReferencedVerticesOrElseTheWholeMesh) {
    auto m = Square();
    const Matrix3D up = Move(0, 0, 2);
    ASSERT_EQ(m->Transform(XFORM_REFS_ONLY, &up), 1);
    for (int32_t i = 0; i < m->VertexCount; ++i)
        EXPECT_FLOAT_EQ(m->Vertices[i].z, 2.0f) << "no references: everything moves";
    // With a reference to vertex 1 present, the same call moves that vertex alone, from z = 2 to
    // 4, while the others stay at 2.
    m->AddRef(1, 0);
    ASSERT_EQ(m->Transform(XFORM_REFS_ONLY, &up), 1);
    EXPECT_FLOAT_EQ(m->Vertices[1].z, 4.0f);
    EXPECT_FLOAT_EQ(m->Vertices[0].z, 2.0f);
    // Face 0 now has edges (1, 0, 2) and (1, 1, 0) from its first corner, giving a normal along
    // (-2, 2, 1) with z = 1/3. Face 1 uses vertices 3 to 5, which did not move.
    EXPECT_LT(m->Normals[0].z, 0.99f) << "the face's normals follow the moved vertex";
    EXPECT_FLOAT_EQ(m->Normals[3].z, 1.0f) << "the other face keeps its normals";
}

TEST_F(MeshTest, ACopyOfAMeshThroughCurvesIsAnUnlinkedStoredCopy) {
    auto* m = new MeshClass();
    const std::vector<Pt3D> p = Grid(2, 19);  // 3 curves x 20 samples
    ASSERT_TRUE(Mesh_FromFacets(m, 2, 19, p.data(), p.data(), 1, 0));
    m->SetSubType(MESH_CURVES_SPACED);
    m->SpacingMode = 2;
    DocEntities()->Add(m);
    // The links tie the source mesh to its curves; the copy must come out with none of them.
    for (int i = 0; i < 3; ++i) {
        auto* curve = new PlainEntity(QEN_LINE, 1);
        DocEntities()->Add(curve);
        LinkMgr::AddLink(curve, m, LINK_CMESH, 0, 1);
    }
    const Matrix3D shift = Move(1, 0, 0);
    // The caller owns the copy, which is not added to the document; the last check confirms that.
    std::unique_ptr<EntData> copy(m->CloneTransformed(&shift));
    auto* c = dynamic_cast<MeshClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IsSubType(255), MESH_CURVES_COPY);
    // The stored counts are points, not cells: 2 + 1 curves and 19 + 1 samples. The spacing mode 2
    // of the source is reset to 0 in the copy.
    EXPECT_DOUBLE_EQ(c->CurveCount, 3.0);
    EXPECT_DOUBLE_EQ(c->SampleCount, 20.0);
    EXPECT_EQ(c->SpacingMode, 0);
    EXPECT_EQ(c->Links, nullptr);
    EXPECT_NE(c->GetId(), m->GetId());
    EXPECT_FLOAT_EQ(c->Vertices[0].x, 1.0f);
    EXPECT_FLOAT_EQ(m->Vertices[0].x, 0.0f);
    EXPECT_EQ(DocEntities()->Find(c), nullptr);
}

// ---- face list, drawing, picking ---------------------------------------------------------------

TEST_F(MeshTest, TheFaceListHoldsTheWholeMeshAsFaceOne) {
    auto m = Square();
    std::unique_ptr<FaceListClass> list(m->GetFaceList());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetFaceCount(), 1);
    EXPECT_EQ(list->GetFaceId(0), 1);
    EXPECT_EQ(list->GetVertexCountAt(0), 6);
    EXPECT_EQ(list->GetNormalCountAt(0), 6);
    ASSERT_EQ(list->GetFacetCountAt(0), 2);
    EXPECT_EQ(list->GetFacetsAt(0)[1].vertex[2], 5);

    // A grid with one normal a cell over shared corners: each corner of the face list has the
    // position and normal of the mesh's corner; the shared corners are split, a vertex a
    // distinct pair.
    const std::vector<Pt3D> p = Grid(2, 3);
    // The angles run from 0 to 3.3 radians, less than a full turn, so all twelve unit normals
    // differ and a wrong normal index shows up as a wrong value.
    std::vector<Pt3D> n;
    for (size_t i = 0; i < p.size(); ++i)
        n.emplace_back(0, std::sin(0.3 * i), std::cos(0.3 * i));
    MeshClass flat;
    ASSERT_TRUE(Mesh_FromFacets(&flat, 2, 3, p.data(), n.data(), 2, 0));
    std::unique_ptr<FaceListClass> split(flat.GetFaceList());
    ASSERT_NE(split, nullptr);
    // The face list holds triangles: a quadrilateral (a, b, c, d) of the mesh as (a, b, c) and
    // (c, d, a).
    const DPt3D* vs = split->GetVerticesAt(0);
    const DPt3D* ns = split->GetNormalsAt(0);
    // Collects the distinct vertex and normal index pairs. Six cells with four corners and a
    // normal index of their own give 24 pairs over 12 grid points.
    std::set<std::pair<int32_t, int32_t>> pairs;
    int32_t next = 0;
    for (int32_t f = 0; f < flat.FaceCount; ++f) {
        const MeshFace& mine = flat.Faces[f];
        const bool quadrilateral = !mine.IsTriangle();
        for (int32_t c = 0; c < mine.CornerCount(); ++c)
            pairs.insert({mine.vertex[c], mine.normal[c]});
        // Corners of the quadrilateral taken by each half; a triangle uses the first row alone.
        // The running facet index carries on across faces, so the list must keep the mesh's face
        // order.
        const int32_t halves[2][3] = {{0, 1, 2}, {2, 3, 0}};
        for (int32_t t = 0; t < (quadrilateral ? 2 : 1); ++t, ++next) {
            // Stops before an index past the facets is used.
            ASSERT_LT(next, split->GetFacetCountAt(0));
            const FacetRec& theirs = split->GetFacetsAt(0)[next];
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t c = halves[t][k];
                const DPt3D& v = vs[theirs.vertex[k]];
                const DPt3D& w = ns[theirs.Normal(k)];
                const DPt3D& mv = flat.Vertices[mine.vertex[c]];
                const DPt3D& mw = flat.Normals[mine.normal[c]];
                // Exact equality is right here because the values are carried over, not computed
                // again.
                EXPECT_TRUE(v.x == mv.x && v.y == mv.y && v.z == mv.z) << f << "," << c;
                EXPECT_TRUE(w.x == mw.x && w.y == mw.y && w.z == mw.z) << f << "," << c;
            }
        }
    }
    // No facets may be left over once the mesh's faces are used up.
    EXPECT_EQ(next, split->GetFacetCountAt(0));
    // Every vertex of the grid is used, so the face list has one vertex a pair.
    EXPECT_GT(pairs.size(), static_cast<size_t>(flat.VertexCount));
    EXPECT_EQ(split->GetVertexCountAt(0), static_cast<int32_t>(pairs.size()));
}

TEST_F(MeshTest, MeshesDrawTheirFaceOutlinesOrTheirBoxAtQualityZero) {
    auto m = Square();
    m->Header.displayQuality = 2;
    // The recorder is cleared before each drawing so that a count covers one call.
    TestDraw_Clear();
    m->DrawGeometry(1);
    auto lines = TestDraw_EventsOf(DrawEventKind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    // The first corner is repeated at the end to close the outline.
    EXPECT_EQ(lines[0].points.size(), 4u) << "a closed triangle";
    m->Header.displayQuality = 0;
    TestDraw_Clear();
    m->DrawGeometry(1);
    lines = TestDraw_EventsOf(DrawEventKind::Polyline);
    EXPECT_EQ(lines.size(), 6u) << "two rectangles and four sides of the box";
    TestDraw_Clear();
    m->Header.displayQuality = 2;
    m->DrawGeometry(100);
    EXPECT_EQ(TestDraw_EventsOf(DrawEventKind::Polyline).size(), 1u);
    // Indices out of range never reach the drawing.
    m->Faces[1].vertex[0] = 99;
    // The mesh has six vertices, so 99 is invalid. One bad index suppresses the whole drawing,
    // including face 0, which is still sound.
    TestDraw_Clear();
    m->DrawGeometry(1);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::Polyline).empty());
}

TEST_F(MeshTest, AMeshIsPickedAtAVertexAndMissedAwayFromIt) {
    auto m = Square();
    SelFilter filter;
    SelHit hit;
    // The window is given as low x, low y, high x, high y, and this one surrounds the corner (1,
    // 1).
    const double onCorner[4] = {0.95, 0.95, 1.05, 1.05};
    EXPECT_EQ(m->HitTest(&filter, onCorner, &hit), 1);
    SelHit miss;
    const double away[4] = {5, 5, 6, 6};
    EXPECT_EQ(m->HitTest(&filter, away, &miss), 0);
    Pt3D lo, hi;
    // The extents come back through the two points, low corner first.
    m->GetExtents(17, &lo, &hi);
    EXPECT_DOUBLE_EQ(hi.x, 1.0);
    EXPECT_DOUBLE_EQ(lo.y, 0.0);
}
