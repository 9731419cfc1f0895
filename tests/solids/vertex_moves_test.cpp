// Vertices of solids and meshes moved to typed places: a block's corner pulled out adds the
// pyramid over the face it leaves, a primitive becomes a plain body, undo and redo swap the
// bodies, and moves that would leave the body invalid (or cannot follow a curved edge, or would
// flatten a mesh face) are refused with nothing changed; a mesh keeps its faces closed and
// takes the new faces' normals.
#include "model/model_test_support.h"

#include <cmath>
#include <vector>

#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "kernel/queries/body_queries.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/mesh_class.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "solids/solid_move_point.h"

namespace {

double Volume(EntData* e) {
    double v = -1.0;
    EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
    return v;
}

// The index of the body's vertex at p; -1 when none lies there.
int32_t VertexAt(EntData* e, const Pt3D& p) {
    std::vector<Pt3D> places(64);
    int32_t n = 0;
    GEI_GetVertexPositions(e, places.data(), 64, &n);
    for (int32_t i = 0; i < n; ++i)
        if ((places[static_cast<size_t>(i)] - p).Length() < 1e-9)
            return i;
    return -1;
}

class VertexMoves : public GeiTest {
protected:
    template <class T, class... A>
    T* Add(A&&... args) {
        auto* s = new T(std::forward<A>(args)...);
        DocEntities()->Add(s);
        return s;
    }
};

TEST_F(VertexMoves, ABlockCornerPulledOutAddsThePyramidOverItsFace) {
    // Both a primitive block and a plain body holding the same box.
    for (const bool primitive : {true, false}) {
        SCOPED_TRACE(primitive ? "block" : "plain body");
        SolidClass* solid = nullptr;
        if (primitive) {
            solid = Add<BlockClass>(Pt3D(), 2.0, 3.0, 4.0);
            ASSERT_EQ(solid->Changed(), 1);
        } else {
            solid = Add<SolidClass>();
            solid->SetKind(SOLID_KIND_BODY);
            GEI_SetEntity(solid, Block(0, 0, 0, 2, 3, 4).release(), 1);
        }
        const uint8_t kind = solid->GetKind();
        ASSERT_NEAR(Volume(solid), 24.0, 1e-9);
        // The box's lowest corner, wherever the block puts it.
        Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
        GEI_GetBoundingBox(solid, 0, &lo, &hi);
        const int32_t corner = VertexAt(solid, lo);
        ASSERT_GE(corner, 0);
        ASSERT_TRUE(DocUndo()->InitList("move point", 1));
        SolidClass* holder = nullptr;
        EXPECT_EQ(Solid_MovePoint(solid, kMovePointAbsolute, corner, lo - Pt3D(1, 0, 0), &holder),
                  SolidPointMove::Moved);
        DocUndo()->CloseList();
        ASSERT_NE(holder, nullptr);
        // A primitive's definition no longer gives the body: a plain body takes its place.
        EXPECT_EQ(holder == solid, !primitive);
        EXPECT_EQ(holder->GetKind(), SOLID_KIND_BODY);
        EXPECT_EQ(solid->IsDeleted(255) != 0, primitive);
        SolidClass* original = solid;
        solid = holder;
        // The pyramid of apex (-1, 0, 0) over the 3 x 4 face at x = 0.
        EXPECT_NEAR(Volume(solid), 24.0 + 3.0 * 4.0 / 3.0, 1e-9);
        EXPECT_EQ(GEI_CheckEntity(GEI_GetEntity(solid)), 1);
        EXPECT_GE(VertexAt(solid, lo - Pt3D(1, 0, 0)), 0);
        Undo_DoUndo(0);
        // The solid as it was, and its kind, whichever entity held the move.
        EXPECT_FALSE(original->IsDeleted(255));
        EXPECT_EQ(original->GetKind(), kind);
        EXPECT_NEAR(Volume(original), 24.0, 1e-9);
        EXPECT_GE(VertexAt(original, lo), 0);
        if (holder != original)
            EXPECT_TRUE(holder->IsDeleted(255)) << "the replacement goes with the undo";
        Undo_DoRedo(0);
        EXPECT_NEAR(Volume(holder), 28.0, 1e-9);
        EXPECT_FALSE(holder->IsDeleted(255));
        holder->SetDeleted(2);
        original->SetDeleted(2);
    }
}

TEST_F(VertexMoves, MovesTheBodyCannotTakeAreRefusedAndChangeNothing) {
    SolidClass* block = Add<SolidClass>();
    block->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(block, Block(0, 0, 0, 2, 3, 4).release(), 1);
    SolidClass* cylinder = Add<SolidClass>();
    cylinder->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(cylinder, Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1).release(), 1);
    struct Case {
        const char* name;
        SolidClass* solid;
        Pt3D from, to;
        double volume;
    };
    const Case cases[] = {
        // Pulled through the face across the box: the faces made again around it pierce it.
        {"a corner through the body", block, Pt3D(0, 0, 0), Pt3D(2.5, 1.5, 2), 24.0},
        {"a corner onto its neighbour", block, Pt3D(0, 0, 0), Pt3D(2, 0, 0), 24.0},
        // The seam vertex of a cylinder: the circles that meet there cannot follow it.
        {"a vertex on curved edges", cylinder, Pt3D(1, 0, 0), Pt3D(2, 0, 0), 2 * 3.14159265358979},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t vertex = VertexAt(c.solid, c.from);
        ASSERT_GE(vertex, 0);
        BodyData* before = GEI_GetEntity(c.solid);
        const int32_t undoBefore = DocUndo()->CountUndo();
        ASSERT_TRUE(DocUndo()->InitList("move point", 1));
        EXPECT_EQ(Solid_MovePoint(c.solid, kMovePointAbsolute, vertex, c.to),
                  SolidPointMove::Refused);
        DocUndo()->CloseList();
        EXPECT_EQ(GEI_GetEntity(c.solid), before) << "the body stays";
        EXPECT_NEAR(Volume(c.solid), c.volume, 1e-6);
        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore) << "nothing to undo";
    }
    EXPECT_EQ(Solid_MovePoint(block, kMovePointAbsolute, 999, Pt3D()), SolidPointMove::NoVertex);
    const int32_t corner = VertexAt(block, Pt3D(2, 3, 4));
    EXPECT_EQ(Solid_MovePoint(block, kMovePointAbsolute, corner, Pt3D(2, 3, 4)),
              SolidPointMove::Unchanged);
    // A relative move takes the vector.
    EXPECT_EQ(Solid_MovePoint(block, kMovePointRelative, corner, Pt3D(0, 0, 1)),
              SolidPointMove::Moved);
    EXPECT_GE(VertexAt(block, Pt3D(2, 3, 5)), 0);
}

TEST_F(VertexMoves, AMeshVertexMovesWithItsFacesNormalsAndKeepsTheMeshClosed) {
    // A tetrahedron: every edge between two faces.
    auto* mesh = Add<MeshClass>();
    const Pt3D p[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    const int32_t corners[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    mesh->SetVertices(p, 4);
    std::vector<Pt3D> normals;
    MeshFace faces[4];
    for (int f = 0; f < 4; ++f) {
        const Pt3D a = p[corners[f][0]], b = p[corners[f][1]], c = p[corners[f][2]];
        Pt3D n = (b - a).Cross(c - a);
        n.Normalize();
        for (int k = 0; k < 3; ++k) {
            faces[f].vertex[k] = corners[f][k];
            faces[f].normal[k] = static_cast<int32_t>(normals.size());
            normals.push_back(n);
        }
    }
    mesh->SetNormals(normals.data(), static_cast<int32_t>(normals.size()));
    ASSERT_EQ(mesh->AssignFaces(faces, 4), 1);
    auto edgeUses = [&]() {
        std::vector<std::pair<int32_t, int32_t>> edges;
        for (int32_t f = 0; f < mesh->FaceCount; ++f)
            for (int32_t c = 0; c < 3; ++c) {
                int32_t a = mesh->Faces[f].vertex[c], b = mesh->Faces[f].vertex[(c + 1) % 3];
                edges.emplace_back(std::min(a, b), std::max(a, b));
            }
        return edges;
    };
    const auto edgesBefore = edgeUses();
    int32_t top = -1;
    for (int32_t v = 0; v < mesh->VertexCount; ++v)
        if (Pt3D(&mesh->Vertices[v]).z > 0.5)
            top = v;
    ASSERT_GE(top, 0);
    ASSERT_TRUE(mesh->MoveVertex(top, Pt3D(0.2, 0.2, 2)));
    EXPECT_NEAR((Pt3D(&mesh->Vertices[top]) - Pt3D(0.2, 0.2, 2)).Length(), 0, 1e-6);
    EXPECT_EQ(edgeUses(), edgesBefore) << "the same faces meet at the same edges";
    // The faces at the vertex face their new planes, outwards as before.
    for (int32_t f = 0; f < mesh->FaceCount; ++f) {
        const MeshFace& face = mesh->Faces[f];
        const Pt3D a(&mesh->Vertices[face.vertex[0]]), b(&mesh->Vertices[face.vertex[1]]),
            c(&mesh->Vertices[face.vertex[2]]);
        Pt3D plane = (b - a).Cross(c - a);
        plane.Normalize();
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(Pt3D(&mesh->Normals[face.normal[k]]).Dot(plane), 1.0, 1e-6) << f;
    }
    // Onto the opposite edge: a face would have no area left.
    int32_t origin = -1;
    for (int32_t v = 0; v < mesh->VertexCount; ++v)
        if (Pt3D(&mesh->Vertices[v]).Length() < 1e-9)
            origin = v;
    ASSERT_GE(origin, 0);
    EXPECT_FALSE(mesh->MoveVertex(origin, Pt3D(0.5, 0.5, 0)));
    EXPECT_NEAR(Pt3D(&mesh->Vertices[origin]).Length(), 0, 0) << "nothing changed";
    EXPECT_FALSE(mesh->MoveVertex(99, Pt3D()));
}

}  // namespace
