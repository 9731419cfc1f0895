// Shaded drawing of solids and meshes: display arrays, entity colours, the modes that draw
// nothing, culling (the user's word and closed solids), overlay alphas, the depth nudge, the glyphs, facet preparation, and the
// headless picture of a block against its golden pictures.
#include "display/gl/render_entity.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>
#include <filesystem>
#include <functional>

#include "base/run_state.h"
#include "base/win_memory.h"
#include "display/gl_test_support.h"
#include "display/gl/sys_gl.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "model/gei_entity.h"
#include "kernel/mesh/kernel_coarse_mesh.h"
#include "platform/plat/qt_host.h"
#include "platform/plat/services.h"
#include "shell/win2d.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

using plat::Argb;

class RenderEntityTest : public GlDisplayTest {
protected:
    SolidClass* AddBlock(double size) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(solid, Block(0, 0, 0, size, size, size).release(), 1);
        DocEntities()->Add(solid);
        return solid;
    }
    // A mesh of one quad in the plane z = 0.
    MeshClass* AddQuadMesh() {
        auto* mesh = new MeshClass();
        const Pt3D v[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
        const Pt3D n[4] = {Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1)};
        mesh->SetVertices(v, 4);
        mesh->SetNormals(n, 4);
        MeshFace f;
        for (int i = 0; i < 4; ++i)
            f.vertex[i] = f.normal[i] = i;
        mesh->AssignFaces(&f, 1);
        DocEntities()->Add(mesh);
        return mesh;
    }
    // The view fitted around the entity's box (view 7, the window's size).
    void FitView(int16_t standard, double size) {
        ASSERT_EQ(view_.SetStandardOrientation(standard, 0), 1);
        Pt3D corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = Pt3D(i & 1 ? size : 0, i & 2 ? size : 0, i & 4 ? size : 0);
        view_.ProjectPoints(8, corners, 0);
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Pt3D& p : corners) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        const double m = 0.15 * (x1 - x0);
        view_.SetViewWindow(x0 - m, y0 - m, -100, x1 + m, y1 + m, 100);
    }
    // A tetrahedron on (0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1), each side a face of its own
    // with its normal: closed and wound outwards, with a side missing, wound against its
    // normals, or wound and facing inwards.
    enum class Tetra { Closed, FaceMissing, AgainstNormals, InsideOut };
    SolidClass* AddTetrahedron(Tetra kind) {
        const DPt3D p[4] = {DPt3D(0, 0, 0), DPt3D(1, 0, 0), DPt3D(0, 1, 0), DPt3D(0, 0, 1)};
        const int sides[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
        const DPt3D normals[4] = {DPt3D(0, 0, -1), DPt3D(0, -1, 0), DPt3D(-1, 0, 0),
                                  DPt3D(0.57735f, 0.57735f, 0.57735f)};
        auto* solid = new SolidClass();  // with its empty facet cache
        const int count = kind == Tetra::FaceMissing ? 3 : 4;
        for (int f = 0; f < count; ++f) {
            const bool reversed = kind == Tetra::AgainstNormals || kind == Tetra::InsideOut;
            const float sign = kind == Tetra::InsideOut ? -1.0f : 1.0f;
            solid->FaceList->BeginFace(f + 1, 3, 3, 1);
            const DPt3D n(sign * normals[f].x, sign * normals[f].y, sign * normals[f].z);
            for (int c = 0; c < 3; ++c) {
                solid->FaceList->AddVertex(f + 1, &p[sides[f][reversed ? 2 - c : c]]);
                solid->FaceList->AddNormal(f + 1, &n);
            }
            solid->FaceList->AddFacet(f + 1, 0, 1, 2, -1);
        }
        DocEntities()->Add(solid);
        return solid;
    }
    // Whether the back faces were culled when the entity was drawn in a frame of mode 3; `inFrame`
    // changes the frame's state before the drawing.
    bool CulledWhenDrawn(EntData* e, const std::function<void()>& inFrame = {}) {
        if (!Begin(3))
            return false;
        if (inFrame)
            inFrame();
        RENDER_DrawEntity(e, 3);
        const bool culled = glIsEnabled(GL_CULL_FACE) != 0;
        glDisable(GL_BLEND);
        glDisable(GL_CLIP_PLANE0);
        End();
        return culled;
    }
    // The block of the golden pictures in a 200 x 150 window.
    SolidClass* BlockScene(const char* title = "gl") {
        Open(200, 150, title);
        Colours().SetBackground(RGB8(255, 255, 255));
        SolidClass* solid = AddBlock(10);
        solid->Header.lineStyle.color = RGB8(0, 96, 192);
        FitView(7, 10);
        return solid;
    }
    plat::Image DrawShaded(EntData* e, int16_t mode) {
        EXPECT_TRUE(Begin(mode));
        EXPECT_GT(RENDER_DrawEntity(e, mode), 0);
        return End();
    }
};

TEST_F(RenderEntityTest, AQuadFacetGivesTwoIndexedTrianglesInTheDisplayArrays) {
    MeshClass* mesh = AddQuadMesh();
    mesh->Normals[3] = DPt3D(0, 0, 0);
    ASSERT_TRUE(RENDER_BuildDisplayArrays(mesh));
    const DisplayArrays& d = mesh->Display;
    ASSERT_EQ(d.vertexCount, 4);  // the four corners, each once
    ASSERT_EQ(d.indexCount, 6);   // (a, b, c) and (c, d, a)
    EXPECT_NE(d.serial, 0u);
    const float expected[18] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(d.positions[3 * d.indices[i] + k], expected[3 * i + k]) << i;
    EXPECT_EQ(mesh->Normals[3].z, 1.0f);  // the zero normal repaired in the source
    // New vertices drop the arrays.
    const Pt3D v[1] = {Pt3D(0, 0, 0)};
    mesh->SetVertices(v, 1);
    EXPECT_FALSE(mesh->Display.Built());
    EXPECT_EQ(mesh->Display.serial, 0u);
    // A facet with an index outside its arrays is left out.
    MeshClass* bad = AddQuadMesh();
    bad->Faces[0].vertex[2] = 40;
    EXPECT_FALSE(RENDER_BuildDisplayArrays(bad));
    EXPECT_FALSE(bad->Display.Built());
}

// A corner whose vertex comes with another normal than before (a crease) is a vertex of its
// own; corners with the same vertex and normal share one.
TEST_F(RenderEntityTest, ACornerWithAnotherNormalIsAVertexOfItsOwn) {
    MeshClass* mesh = AddQuadMesh();
    MeshFace f[2];
    const int corners[2][3] = {{0, 1, 2}, {2, 3, 0}};
    const int normals[2][3] = {{0, 1, 2}, {2, 3, 1}};  // vertex 0 with normal 1 the second time
    for (int k = 0; k < 2; ++k) {
        for (int c = 0; c < 3; ++c) {
            f[k].vertex[c] = corners[k][c];
            f[k].normal[c] = normals[k][c];
        }
        f[k].vertex[3] = f[k].normal[3] = -1;
    }
    mesh->AssignFaces(f, 2);
    mesh->Normals[1] = DPt3D(0, 1, 0);
    ASSERT_TRUE(RENDER_BuildDisplayArrays(mesh));
    const DisplayArrays& d = mesh->Display;
    ASSERT_EQ(d.indexCount, 6);
    EXPECT_EQ(d.vertexCount, 5);
    EXPECT_EQ(d.indices[2], d.indices[3]);  // vertex 2 with normal 2 in both
    EXPECT_NE(d.indices[0], d.indices[5]);  // vertex 0 with two normals
    EXPECT_EQ(d.positions[3 * d.indices[5]], d.positions[3 * d.indices[0]]);
    EXPECT_EQ(d.normals[3 * d.indices[5] + 1], 1.0f);
    EXPECT_EQ(d.normals[3 * d.indices[0] + 2], 1.0f);
}

// The arrays go to OpenGL buffers once: frames after the first draw from the buffers; freed
// arrays (new facets) let their buffers go at the next draw, and the picture is the same.
TEST_F(RenderEntityTest, DisplayArraysAreKeptInBuffersUntilTheyAreFreed) {
    SolidClass* solid = BlockScene("buffers");
    const plat::Image first = DrawShaded(solid, 3);
    ASSERT_TRUE(solid->Display.Built());
    EXPECT_EQ(solid->Display.uploaded, 1);
    const size_t kept = SYS_KeptTriangleBuffers();
    EXPECT_GE(kept, 1u);
    EXPECT_EQ(SYS_TriangleBufferObjects(), 1u);  // builds share one buffer object
    const uint64_t serial = solid->Display.serial;
    const plat::Image second = DrawShaded(solid, 3);
    EXPECT_EQ(solid->Display.serial, serial);
    EXPECT_EQ(SYS_KeptTriangleBuffers(), kept);
    EXPECT_TRUE(first == second);
    solid->Display.Free();
    const plat::Image third = DrawShaded(solid, 3);
    EXPECT_NE(solid->Display.serial, serial);
    EXPECT_EQ(SYS_KeptTriangleBuffers(), kept);  // the old build's buffers went, the new came
    EXPECT_EQ(SYS_TriangleBufferObjects(), 1u);
    EXPECT_TRUE(first == third);
}

// Once the buffers hold a build no arrays of it are kept beside them; when the buffers are
// gone with the last context, or the arrays are drawn as they are (normals turned to the
// viewer), they are made again from the facets and the picture stays the same.
TEST_F(RenderEntityTest, AnUploadedBuildKeepsNoArraysAndMakesThemAgainWhenNeeded) {
    SolidClass* solid = BlockScene("copies");
    const plat::Image first = DrawShaded(solid, 3);
    ASSERT_EQ(solid->Display.uploaded, 1);
    EXPECT_FALSE(solid->Display.HasCopies());
    EXPECT_TRUE(solid->Display.Built());
    EXPECT_EQ(solid->Display.indexCount, 12 * 3);
    const uint64_t serial = solid->Display.serial;
    EXPECT_TRUE(SYS_KeepsTriangles(serial));
    EXPECT_TRUE(DrawShaded(solid, 3) == first);
    EXPECT_EQ(solid->Display.serial, serial);

    // The only window closes and another opens: its context has none of the old buffers.
    Open(200, 150, "copies again");
    FitView(7, 10);
    EXPECT_FALSE(SYS_KeepsTriangles(serial));
    EXPECT_TRUE(DrawShaded(solid, 3) == first);
    EXPECT_NE(solid->Display.serial, serial);
    EXPECT_TRUE(SYS_KeepsTriangles(solid->Display.serial));
    EXPECT_FALSE(solid->Display.HasCopies());

    // A mesh drawn from buffers, then with its normals turned to the viewer.
    MeshClass* mesh = AddQuadMesh();
    gRenderOptions->FlipNormals = 0;
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(RENDER_DrawEntity(mesh, 3), 2);
    End();
    ASSERT_EQ(mesh->Display.uploaded, 1);
    EXPECT_FALSE(mesh->Display.HasCopies());
    gRenderOptions->FlipNormals = 1;
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(RENDER_DrawEntity(mesh, 3), 2);
    End();
    EXPECT_TRUE(mesh->Display.HasCopies());
    EXPECT_EQ(mesh->Display.indexCount, 6);
    // A reader of the arrays gets them back.
    ASSERT_TRUE(Begin(3));
    RENDER_DrawEntity(solid, 3);
    End();
    ASSERT_FALSE(solid->Display.HasCopies());
    ASSERT_TRUE(RENDER_EnsureDisplayCopies(solid));
    EXPECT_TRUE(solid->Display.HasCopies());
    EXPECT_EQ(solid->Display.indexCount, 12 * 3);
}

// Buffers name the vertices of a build in two bytes while there are few enough of them, else
// in four: a small and a large build each give the picture its arrays give drawn as they are.
// The small one's triangles stand off their surface by far more than rounding to the steps of
// its box moves them: its positions are kept as shorts, and its picture is the arrays' within
// one level at a few pixels. The large one's are too close to its surface and keep floats, as
// do the flat faces of a block (nothing to measure the rounding against).
TEST_F(RenderEntityTest, BuffersOfSmallAndLargeBuildsDrawWhatTheirArraysDraw) {
    SolidClass* block = BlockScene("indices");
    DrawShaded(block, 3);
    EXPECT_FALSE(SYS_KeepsShortPositions(block->Display.serial));
    gRenderOptions->FlipNormals = 0;
    struct Case {
        int side;
        bool shortPositions;
    };
    for (const Case& want : {Case{40, true}, Case{260, false}}) {  // 1,600 and 67,600 vertices
        const int side = want.side;
        auto* mesh = new MeshClass();
        std::vector<Pt3D> v, n;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                const double x = 10.0 * i / (side - 1), y = 10.0 * j / (side - 1);
                v.emplace_back(x, y, 5.0 + std::sin(x) * std::cos(y));
                const Pt3D normal(-std::cos(x) * std::cos(y), std::sin(x) * std::sin(y), 1.0);
                n.push_back(normal / normal.Length());
            }
        std::vector<MeshFace> f;
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i) {
                MeshFace q;
                const int corner[4] = {j * side + i, j * side + i + 1, (j + 1) * side + i + 1,
                                       (j + 1) * side + i};
                for (int c = 0; c < 4; ++c)
                    q.vertex[c] = q.normal[c] = corner[c];
                f.push_back(q);
            }
        mesh->SetVertices(v.data(), side * side);
        mesh->SetNormals(n.data(), side * side);
        mesh->AssignFaces(f.data(), static_cast<int32_t>(f.size()));
        mesh->Header.lineStyle.color = RGB8(0, 96, 192);
        DocEntities()->Add(mesh);
        const plat::Image kept = DrawShaded(mesh, 3);
        ASSERT_EQ(mesh->Display.uploaded, 1) << side;
        EXPECT_EQ(SYS_KeepsShortPositions(mesh->Display.serial), want.shortPositions) << side;
        EXPECT_EQ(mesh->Display.vertexCount, side * side);
        ASSERT_TRUE(RENDER_EnsureDisplayCopies(mesh));
        const DisplayArrays& d = mesh->Display;
        ASSERT_TRUE(Begin(3));
        SYS_SetLightingForMode(3);
        RENDER_SetEntityColor(3, mesh);
        SYS_DrawIndexedTriangles(0, d.vertexCount, d.positions, d.normals, d.indexCount,
                                 d.indices, 0, nullptr);
        const plat::Image drawn = End();
        if (want.shortPositions) {
            size_t off = 0;
            int worst = 0;
            for (size_t i = 0; i < kept.Pixels().size(); ++i) {
                const uint32_t a = kept.Pixels()[i], b = drawn.Pixels()[i];
                off += a != b;
                for (int shift = 0; shift < 24; shift += 8)
                    worst = std::max(worst, std::abs(int((a >> shift) & 255u) -
                                                     int((b >> shift) & 255u)));
            }
            EXPECT_LE(worst, 1) << side;
            EXPECT_LE(off, kept.Pixels().size() / 500) << side;
        } else {
            EXPECT_TRUE(kept == drawn) << side;
        }
        EXPECT_NE(kept.Pixel(width_ / 2, height_ / 2) & 0xFFFFFFu, 0xFFFFFFu) << "drawn";
    }
}

TEST_F(RenderEntityTest, EntityColoursOfShadedPictures) {
    MeshClass* mesh = AddQuadMesh();
    struct Case {
        RGB8 pen;
        bool highlighted;
        int16_t mode;
        RGB8 drawn;
    };
    Colours().SetBackground(RGB8(1, 2, 3));
    for (const Case& c : {Case{RGB8(255, 255, 255), false, 3, RGB8(150, 150, 150)},
                          Case{RGB8(0, 0, 0), false, 3, RGB8(120, 120, 120)},
                          Case{RGB8(255, 255, 255), true, 3, RGB8(127, 127, 127)},
                          Case{RGB8(0, 1, 0), true, 3, RGB8(120, 120, 120)},
                          Case{RGB8(20, 40, 60), false, 2, RGB8(20, 40, 60)},
                          Case{RGB8(20, 40, 60), false, 7, RGB8(1, 2, 3)}}) {
        mesh->Header.lineStyle.color = c.pen;
        mesh->Header.highlight = c.highlighted ? 1 : 0;
        RGB8 out;
        ASSERT_TRUE(RENDER_EntityColor(c.mode, mesh, &out));
        EXPECT_EQ(out.red, c.drawn.red);
        EXPECT_EQ(out.green, c.drawn.green);
        EXPECT_EQ(out.blue, c.drawn.blue);
    }
    RGB8 out;
    EXPECT_FALSE(RENDER_EntityColor(9, mesh, &out));
}

TEST_F(RenderEntityTest, ModesThatDrawNothingAndEntitiesThatCannotBeDrawn) {
    SolidClass* solid = AddBlock(10);
    FitView(7, 10);
    for (int16_t mode : {1, 7, 8, 12, 16}) {
        ASSERT_TRUE(Begin(3));
        EXPECT_EQ(RENDER_DrawEntity(solid, mode), 0) << mode;
        End();
    }
    // Outside a frame nothing is drawn.
    EXPECT_EQ(RENDER_DrawEntity(solid, 3), 0);
    // A solid without a body cannot be faceted: nothing on either path.
    auto* empty = new SolidClass();
    empty->SetKind(SOLID_KIND_BODY);
    DocEntities()->Add(empty);
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(RENDER_DrawEntity(empty, 3), 0);
    End();
    // The caller's colour survives.
    const RGB8 mine(1, 2, 3);
    W2D_SetColor(&mine);
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(RENDER_DrawEntity(solid, 3), 12);  // two triangles a face
    End();
    EXPECT_EQ(SYS_GetSavedColor().blue, 3);
}

TEST_F(RenderEntityTest, WithLittleMemoryASolidIsDrawnFaceByFace) {
    SolidClass* solid = AddBlock(10);
    FitView(7, 10);
    Win_SetFreeMemorySource([](int64_t* physical) {
        if (physical)
            *physical = int64_t(100) << 20;  // not above the 100 MB the arrays need
        return int64_t(100) << 20;
    });
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(RENDER_DrawEntity(solid, 3), 12);
    End();
    EXPECT_FALSE(solid->Display.Built());
    Win_SetFreeMemorySource({});
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(RENDER_DrawEntity(solid, 3), 12);
    End();
    EXPECT_EQ(solid->Display.indexCount, 12 * 3);
    // Built arrays are drawn whatever memory is free: the free memory is not asked again.
    int asked = 0;
    Win_SetFreeMemorySource([&asked](int64_t* physical) {
        ++asked;
        if (physical)
            *physical = int64_t(10) << 20;
        return int64_t(10) << 20;
    });
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(RENDER_DrawEntity(solid, 3), 12);
    End();
    EXPECT_EQ(asked, 0);
    Win_SetFreeMemorySource({});
}

// The user's culling word culls every solid; without it a solid's back faces go only when its
// triangles close a volume wound outwards: the kernel's block and sphere (seam and poles
// included) and a tetrahedron do; the tetrahedron with a face missing, wound against its
// normals or turned inside out does not.
TEST_F(RenderEntityTest, OnlyTrianglesClosingAVolumeOutwardsLoseTheirBackFaces) {
    FitView(7, 10);
    auto sphere = [this] {
        auto* s = new SphereClass(Pt3D(5, 5, 5), 4.0);
        DocEntities()->Add(s);
        return static_cast<SolidClass*>(s);
    };
    const struct {
        const char* name;
        std::function<SolidClass*()> make;
        bool culled;
    } cases[] = {
        {"block", [this] { return AddBlock(10); }, true},
        {"sphere", sphere, true},
        {"tetrahedron", [this] { return AddTetrahedron(Tetra::Closed); }, true},
        {"a face missing", [this] { return AddTetrahedron(Tetra::FaceMissing); }, false},
        {"wound against its normals", [this] { return AddTetrahedron(Tetra::AgainstNormals); },
         false},
        {"inside out", [this] { return AddTetrahedron(Tetra::InsideOut); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* solid = c.make();
        gAppContext->noClipPlanes = 0;
        EXPECT_EQ(CulledWhenDrawn(solid), c.culled);
        EXPECT_EQ(CulledWhenDrawn(solid), c.culled);  // from the kept buffers as well
        gAppContext->noClipPlanes = 1;
        EXPECT_TRUE(CulledWhenDrawn(solid));
    }
    gAppContext->noClipPlanes = 0;
    // A mesh is never culled by the word.
    MeshClass* mesh = AddQuadMesh();
    gAppContext->noClipPlanes = 1;
    EXPECT_FALSE(CulledWhenDrawn(mesh));
    gAppContext->noClipPlanes = 0;
}

// A closed solid keeps its back faces wherever they could show: seen through, cut open by a
// clip plane, or with the eye perhaps inside it (perspective).
TEST_F(RenderEntityTest, AClosedSolidKeepsItsBackFacesWhereTheyCouldShow) {
    SolidClass* solid = AddBlock(10);
    FitView(7, 10);
    const double everywhere[4] = {0, 0, 0, 1};
    const struct {
        const char* name;
        std::function<void()> inFrame;
        bool culled;
    } cases[] = {
        {"opaque, orthographic", {}, true},
        {"transparent", [] { SYS_SetCurrentAlpha(128); }, false},
        {"blended", [] { glEnable(GL_BLEND); }, false},
        {"a clip plane on",
         [&] {
             glClipPlane(GL_CLIP_PLANE0, everywhere);
             glEnable(GL_CLIP_PLANE0);
         },
         false},
        {"perspective", [this] { view_.perspDistance = 50.0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CulledWhenDrawn(solid, c.inFrame), c.culled);
        SYS_SetCurrentAlpha(255);
        view_.perspDistance = 0.0;
    }
}

// Culling the back faces of a closed solid leaves its picture as it was, pixel for pixel, from
// every standard view (a clip plane that cuts nothing keeps them for the comparison).
TEST_F(RenderEntityTest, CullingAClosedSolidLeavesItsPictureAsItWas) {
    Open(200, 150, "cull");
    Colours().SetBackground(RGB8(255, 255, 255));
    SolidClass* block = AddBlock(10);
    block->Header.lineStyle.color = RGB8(0, 96, 192);
    auto* sphere = new SphereClass(Pt3D(5, 5, 5), 5.0);
    sphere->Header.lineStyle.color = RGB8(192, 96, 0);
    DocEntities()->Add(sphere);
    const double everywhere[4] = {0, 0, 0, 1};
    for (SolidClass* solid : {block, static_cast<SolidClass*>(sphere)}) {
        for (int16_t standard = 1; standard <= 7; ++standard) {
            SCOPED_TRACE(testing::Message() << (solid == block ? "block" : "sphere") << " view "
                                            << standard);
            FitView(standard, 10);
            ASSERT_TRUE(Begin(3));
            glClipPlane(GL_CLIP_PLANE0, everywhere);
            glEnable(GL_CLIP_PLANE0);
            RENDER_DrawEntity(solid, 3);
            EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
            glDisable(GL_CLIP_PLANE0);
            const plat::Image kept = End();
            ASSERT_TRUE(Begin(3));
            RENDER_DrawEntity(solid, 3);
            EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
            const plat::Image culled = End();
            EXPECT_EQ(ui::CompareImagesWithin(culled, kept, 0, 0), "");
        }
    }
}

// A still frame of many faceted solids whose builds OpenGL does not hold yet makes them ready
// several at a time before its first upload: the frame takes every one, keeps the positions in shorts
// and culls the closed ones as the builds made one by one do, and draws the same picture; a
// frame with the preparation off, or a moving frame, makes them in the draws.
TEST_F(RenderEntityTest, BuildsMadeReadyForAFrameDrawWhatBuildsMadeInTheDrawsDraw) {
    Open(200, 150, "prepared");
    Colours().SetBackground(RGB8(255, 255, 255));
    FitView(7, 10);
    const auto addSet = [] {
        std::vector<SolidClass*> set;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                SolidClass* solid = nullptr;
                if ((i + j) % 2 == 0) {
                    solid = new SphereClass(Pt3D(1.5 + 3.5 * i, 1.5 + 3.5 * j, 2.0), 1.4);
                } else {
                    solid = new SolidClass();
                    solid->SetKind(SOLID_KIND_BODY);
                    const double x = 0.5 + 3.5 * i, y = 0.5 + 3.5 * j;
                    GEI_SetEntity(solid, Block(x, y, 1.0, x + 2, y + 2, 3.0).release(), 1);
                }
                solid->Header.lineStyle.color = RGB8(40 * i, 96, 60 * j);
                DocEntities()->Add(solid);
                set.push_back(solid);
            }
        FacetAllVisibleEntities();  // as an open leaves them
        return set;
    };
    const auto drawFrame = [this](const std::vector<SolidClass*>& set,
                                  std::vector<bool>* culled) {
        EXPECT_TRUE(Begin(3));
        for (SolidClass* solid : set) {
            EXPECT_GT(RENDER_DrawEntity(solid, 3), 0);
            culled->push_back(glIsEnabled(GL_CULL_FACE) != 0);
        }
        return End();
    };
    SYS_SetTriangleBuildPreparation(false);
    const std::vector<SolidClass*> alone = addSet();
    const size_t takenBefore = SYS_PreparedTriangleBuildsTaken();
    std::vector<bool> culledAlone, culledReady;
    const plat::Image one = drawFrame(alone, &culledAlone);
    EXPECT_EQ(SYS_PreparedTriangleBuildsTaken(), takenBefore);
    SYS_SetTriangleBuildPreparation(true);
    for (SolidClass* solid : alone)  // the first set out of the next frames' way
        solid->Header.shown = 0;
    const std::vector<SolidClass*> ready = addSet();
    const plat::Image prepared = drawFrame(ready, &culledReady);
    EXPECT_EQ(SYS_PreparedTriangleBuildsTaken(), takenBefore + ready.size());
    EXPECT_EQ(ui::CompareImagesWithin(prepared, one, 0, 0), "");
    EXPECT_EQ(culledReady, culledAlone);
    for (size_t i = 0; i < ready.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ready[i]->Display.uploaded, 1);
        EXPECT_EQ(SYS_KeepsShortPositions(ready[i]->Display.serial),
                  SYS_KeepsShortPositions(alone[i]->Display.serial));
    }
    // Drawn again from the buffers: nothing more to make ready.
    std::vector<bool> culledAgain;
    const plat::Image again = drawFrame(ready, &culledAgain);
    EXPECT_EQ(SYS_PreparedTriangleBuildsTaken(), takenBefore + ready.size());
    EXPECT_EQ(ui::CompareImagesWithin(again, one, 0, 0), "");
    // A moving frame makes the builds in its draws.
    for (SolidClass* solid : ready)
        solid->Header.shown = 0;
    const std::vector<SolidClass*> moving = addSet();
    gRenderOptions->InMotion = 1;
    std::vector<bool> culledMoving;
    drawFrame(moving, &culledMoving);
    gRenderOptions->InMotion = 0;
    RENDER_FinishCoarseMeshes();
    EXPECT_EQ(SYS_PreparedTriangleBuildsTaken(), takenBefore + ready.size());
}

// While the view moves, a curved solid is drawn from coarser triangles whose every corner lies
// on the surface within half a pixel of the view (so its outline stays within half a pixel of
// the still one); made in the background for every shown solid once a moving frame found one
// lacking them, a moving frame before they are ready drawing the fine ones; standing still, zoomed in
// so far that they would not be coarser, in perspective, and for plane faces, the fine
// triangles are drawn; freeing the fine arrays lets the coarse ones go.
TEST_F(RenderEntityTest, WhileTheViewMovesCurvedSolidsAreDrawnFromCoarserTriangles) {
    Open(200, 150, "coarse");
    Colours().SetBackground(RGB8(255, 255, 255));
    const Pt3D centre(50, 50, 50);
    const double radius = 8.0;
    auto* sphere = new SphereClass(centre, radius);
    sphere->Header.lineStyle.color = RGB8(192, 96, 0);
    DocEntities()->Add(sphere);
    auto* other = new SphereClass(Pt3D(20, 50, 50), 6.0);
    DocEntities()->Add(other);
    SolidClass* block = AddBlock(10);
    FitView(7, 100);
    auto drawn = [](EntData* e) {
        RENDER_DrawEntity(e, 3);
        return RENDER_DrawEntity(e, 3);
    };
    ASSERT_TRUE(Begin(3));
    const int32_t blockFine = drawn(block);
    drawn(other);
    End();
    ASSERT_TRUE(Begin(3));
    const int32_t fine = drawn(sphere);
    const plat::Image still = End();
    ASSERT_GT(fine, 0);
    // A still frame makes and notes none: a document only looked at keeps no second mesh.
    EXPECT_EQ(sphere->Display.coarse, nullptr);
    EXPECT_FALSE(RENDER_CoarseMeshesPending());

    // A drag before they are made starts making them and draws the fine triangles.
    gRenderOptions->InMotion = 1;
    const double halfPixel = 0.5 / view_.xScale;
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(RENDER_DrawEntity(sphere, 3), fine);
    End();
    EXPECT_FALSE(RENDER_TakeCoarseDrawn());
    EXPECT_TRUE(RENDER_CoarseMeshesPending());
    RENDER_FinishCoarseMeshes();
    ASSERT_NE(other->Display.coarse, nullptr);  // made with the first one's
    EXPECT_EQ(other->Display.coarse->uploaded, 0);
    ASSERT_TRUE(Begin(3));
    const int32_t moving = drawn(sphere);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));  // closed as well: no back faces
    const plat::Image movingPicture = End();
    EXPECT_TRUE(RENDER_TakeCoarseDrawn());
    EXPECT_FALSE(RENDER_TakeCoarseDrawn());
    // The other sphere's coarse arrays, not drawn yet, still have their copies: they lie on
    // its surface with their normals outwards.
    {
        const DisplayArrays& c = *other->Display.coarse;
        ASSERT_TRUE(c.HasCopies());
        const Pt3D otherCentre(20, 50, 50);
        double worst = 0.0;
        for (int32_t i = 0; i < c.vertexCount; ++i) {
            const float* p = c.positions + 3 * i;
            const Pt3D off = Pt3D(p[0], p[1], p[2]) - otherCentre;
            worst = std::max(worst, std::fabs(off.Length() - 6.0));
            const float* n = c.normals + 3 * i;
            EXPECT_GT((n[0] * off.x + n[1] * off.y + n[2] * off.z) / off.Length(), 0.99) << i;
        }
        EXPECT_LT(worst, 1e-4);
    }
    ASSERT_TRUE(Begin(3));
    drawn(other);
    EXPECT_EQ(drawn(block), blockFine);  // no fewer triangles to be had
    EXPECT_EQ(block->Display.coarse, nullptr);
    End();
    ASSERT_NE(sphere->Display.coarse, nullptr);
    const DisplayArrays& coarse = *sphere->Display.coarse;
    EXPECT_EQ(moving, coarse.indexCount / 3);
    EXPECT_LT(moving, fine / 4);
    // Uploaded coarse arrays, like fine ones, are kept in their buffers alone; made while the
    // view moves, they keep float positions.
    EXPECT_EQ(coarse.uploaded, 1);
    EXPECT_FALSE(SYS_KeepsShortPositions(coarse.serial));
    EXPECT_TRUE(SYS_KeepsShortPositions(sphere->Display.serial));
    EXPECT_FALSE(coarse.HasCopies());
    EXPECT_FALSE(other->Display.coarse->HasCopies());
    const double deflection = sphere->Display.coarseDeflection;
    EXPECT_LE(deflection, halfPixel);
    EXPECT_GT(deflection, halfPixel / 1.2);
    // The outline: pixels covered in one picture but not in the other lie on its rim only.
    int32_t covered = 0, differing = 0;
    for (int y = 0; y < still.Height(); ++y)
        for (int x = 0; x < still.Width(); ++x) {
            const bool a = (still.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            const bool b = (movingPicture.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            covered += a;
            differing += a != b;
        }
    EXPECT_GT(covered, 100);
    EXPECT_LT(differing, covered / 10);
    // The same view again uses what was made.
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(drawn(sphere), moving);
    End();
    EXPECT_EQ(&coarse, sphere->Display.coarse.get());
    // The only window closes and another opens: the coarse buffers went with the old context,
    // so the first moving frame draws the fine triangles and has the coarse arrays made again,
    // for both spheres at once; they give the same picture.
    {
        Open(200, 150, "coarse again");
        FitView(7, 100);
        RENDER_TakeCoarseDrawn();
        ASSERT_TRUE(Begin(3));
        EXPECT_EQ(RENDER_DrawEntity(sphere, 3), fine);
        End();
        EXPECT_FALSE(RENDER_TakeCoarseDrawn());
        RENDER_FinishCoarseMeshes();
        EXPECT_TRUE(other->Display.coarse && other->Display.coarse->HasCopies());
        ASSERT_TRUE(Begin(3));
        EXPECT_EQ(drawn(sphere), moving);
        EXPECT_TRUE(End() == movingPicture);
        EXPECT_TRUE(RENDER_TakeCoarseDrawn());
        ASSERT_TRUE(Begin(3));
        drawn(other);
        drawn(block);
        End();
    }

    const struct {
        const char* name;
        std::function<void()> set;
    } fineCases[] = {
        {"standing still", [] { gRenderOptions->InMotion = 0; }},
        {"zoomed in", [this] { FitView(7, 3); }},
    };
    for (const auto& c : fineCases) {
        SCOPED_TRACE(c.name);
        c.set();
        ASSERT_TRUE(Begin(3));
        EXPECT_EQ(drawn(sphere), fine);
        const plat::Image picture = End();
        if (!gRenderOptions->InMotion) {
            EXPECT_TRUE(picture == still);
        }
        gRenderOptions->InMotion = 1;
        FitView(7, 100);
    }
    gRenderOptions->InMotion = 0;
    const size_t kept = SYS_KeptTriangleBuffers();
    sphere->Display.Free();
    EXPECT_EQ(sphere->Display.coarse, nullptr);
    ASSERT_TRUE(Begin(3));
    drawn(block);
    End();
    EXPECT_EQ(SYS_KeptTriangleBuffers(), kept - 2);  // the fine and the coarse buffers went
    RENDER_StopCoarseMeshes();
}

// A solid whose fine triangles were made with a deflection above half a pixel but are limited
// by their angle (a long thin cylinder: they lie much closer to its surface) still gets coarser
// triangles while the view moves: fewer, every corner on the surface, the deflection at most
// half a pixel.
TEST_F(RenderEntityTest, FineTrianglesLimitedByTheirAngleStillGetCoarserOnes) {
    Open(200, 150, "coarse");
    const double radius = 1.0;
    auto* rod = new CylinderClass(Pt3D(0, 0, 0), radius, radius, 100.0);
    DocEntities()->Add(rod);
    FitView(7, 100);
    ASSERT_TRUE(Begin(3));
    const int32_t fine = RENDER_DrawEntity(rod, 3);
    End();
    RENDER_StopCoarseMeshes();
    double fineDeflection = 0.0, fineAngle = 0.0;
    ASSERT_TRUE(KernelLastMeshValues(GEI_GetEntity(rod), &fineDeflection, &fineAngle));
    // Zoomed in until half a pixel is well below the fine deflection.
    FitView(7, 100.0 * 0.6 * fineDeflection * view_.xScale / 0.5);
    const double halfPixel = 0.5 / view_.xScale;
    ASSERT_LT(halfPixel, 0.7 * fineDeflection);
    ASSERT_LT(radius * (1.0 - std::cos(fineAngle / 2.0)), halfPixel / 4.0);  // the angle limits

    gRenderOptions->InMotion = 1;
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(RENDER_DrawEntity(rod, 3), fine);  // not ready yet
    End();
    RENDER_FinishCoarseMeshes();
    ASSERT_NE(rod->Display.coarse, nullptr);
    EXPECT_LE(rod->Display.coarseDeflection, halfPixel);
    {
        // Read before the first draw: uploaded arrays keep no copies.
        const DisplayArrays& coarse = *rod->Display.coarse;
        ASSERT_TRUE(coarse.HasCopies());
        for (int32_t i = 0; i < coarse.vertexCount; ++i) {
            const float* p = coarse.positions + 3 * i;
            const double off = std::hypot(p[0], p[1]);
            const bool onCap = std::fabs(p[2]) < 1e-4 || std::fabs(p[2] - 100.0) < 1e-4;
            EXPECT_TRUE(onCap ? off <= radius + 1e-4 : std::fabs(off - radius) < 1e-4) << i;
        }
    }
    ASSERT_TRUE(Begin(3));
    const int32_t moving = RENDER_DrawEntity(rod, 3);
    End();
    gRenderOptions->InMotion = 0;
    EXPECT_LT(moving, 0.7 * fine);
    RENDER_StopCoarseMeshes();
}

// In a perspective view a solid's coarse triangles keep within half a pixel at the nearest depth
// of its box: a solid nearer the eye gets finer ones than the same solid farther off, and one
// reaching the eye draws its fine triangles.
TEST_F(RenderEntityTest, InPerspectiveCoarseTrianglesKeepHalfAPixelAtTheSolidsNearestDepth) {
    Open(200, 150, "coarse");
    FitView(7, 100);
    view_.perspDistance = 400.0;
    const double radius = 8.0;
    const Pt3D towardsEye = view_.ViewDirection();
    auto* nearer = new SphereClass(Pt3D(50, 50, 50), radius);
    auto* farther = new SphereClass(Pt3D(50, 50, 50) - towardsEye * 150.0, radius);
    DocEntities()->Add(nearer);
    DocEntities()->Add(farther);
    gRenderOptions->InMotion = 1;
    ASSERT_TRUE(Begin(3));
    const int32_t fine = RENDER_DrawEntity(nearer, 3);
    RENDER_DrawEntity(farther, 3);
    End();
    RENDER_FinishCoarseMeshes();
    ASSERT_NE(nearer->Display.coarse, nullptr);
    ASSERT_NE(farther->Display.coarse, nullptr);
    const double near = nearer->Display.coarseDeflection, far = farther->Display.coarseDeflection;
    EXPECT_LT(near, far);
    // Half a pixel at the sphere's nearest point, from the view's own projection.
    const Pt3D eyeward = Pt3D(50, 50, 50) + towardsEye * radius;
    double x0, y0, x1, y1;
    view_.WorldToPixelF(eyeward.x, eyeward.y, eyeward.z, &x0, &y0);
    const Pt3D across = eyeward + Pt3D(0, 0, 1).Cross(towardsEye).GetNormalized();
    view_.WorldToPixelF(across.x, across.y, across.z, &x1, &y1);
    const double halfPixel = 0.5 / std::hypot(x1 - x0, y1 - y0);
    EXPECT_LE(near, halfPixel * 1.001);
    EXPECT_GT(near, halfPixel / 1.2);
    ASSERT_TRUE(Begin(3));
    EXPECT_LT(RENDER_DrawEntity(nearer, 3), fine);
    End();
    // Reaching the eye: fine triangles, nothing noted.
    RENDER_StopCoarseMeshes();
    view_.perspDistance = 20.0;
    nearer->Display.coarse.reset();
    nearer->Display.coarseDeflection = 0.0;
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(RENDER_DrawEntity(nearer, 3), fine);
    End();
    EXPECT_EQ(nearer->Display.coarse, nullptr);
    gRenderOptions->InMotion = 0;
    view_.perspDistance = -100.0;
    RENDER_StopCoarseMeshes();
}

// A coarse mesh is made from a copy of the shape the solid had when its making began: a solid
// given another shape meanwhile gets none of it (and then one of its new shape), a solid
// deleted meanwhile is passed over, and the others get theirs.
TEST_F(RenderEntityTest, ACoarseMeshBegunBeforeItsSolidChangedIsNotKept) {
    Open(200, 150, "coarse");
    FitView(7, 100);
    auto* kept = new SphereClass(Pt3D(20, 50, 50), 8.0);
    auto* changed = new SphereClass(Pt3D(50, 50, 50), 8.0);
    auto* deleted = new SphereClass(Pt3D(80, 50, 50), 8.0);
    for (EntData* e : {static_cast<EntData*>(kept), static_cast<EntData*>(changed),
                       static_cast<EntData*>(deleted)})
        DocEntities()->Add(e);
    auto frame = [&] {
        ASSERT_TRUE(Begin(3));
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            RENDER_DrawEntity(n->GetEnt(), 3);
        End();
    };
    gRenderOptions->InMotion = 1;
    frame();  // the first moving frame: the shapes copied, their meshing begun
    ASSERT_TRUE(RENDER_CoarseMeshesPending());

    // Another shape for one (its old body gone), another solid deleted.
    SphereClass larger(Pt3D(50, 50, 50), 12.0);
    BodyData* body = nullptr;
    ASSERT_EQ(GEI_CopyBody(&larger, &body), 1);
    GEI_SetEntity(changed, body, 1);
    DocEntities()->RemoveEnt(deleted);
    delete deleted;
    frame();  // the changed solid drawn with its new shape
    RENDER_FinishCoarseMeshes();
    gRenderOptions->InMotion = 0;

    ASSERT_NE(kept->Display.coarse, nullptr);
    ASSERT_NE(changed->Display.coarse, nullptr);
    const DisplayArrays& coarse = *changed->Display.coarse;
    ASSERT_GT(coarse.vertexCount, 0);
    for (int32_t i = 0; i < coarse.vertexCount; ++i) {
        const float* p = coarse.positions + 3 * i;
        EXPECT_NEAR((Pt3D(p[0], p[1], p[2]) - Pt3D(50, 50, 50)).Length(), 12.0, 1e-4) << i;
    }
    RENDER_StopCoarseMeshes();
}

TEST_F(RenderEntityTest, OverlayLayersKeepTheirShares) {
    struct Case {
        double w[3];
        double a[3];
    };
    for (const Case& c : {Case{{0, 0.5, 0.5}, {0, 1, 0.5}},
                          Case{{0, 0.8, 0.6}, {0, 1, 3.0 / 7.0}},
                          Case{{0.3, 0, 0}, {0.3, 0, 0}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
        double a[3] = {9, 9, 9};
        RENDER_LayerAlphas(c.w, a, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(a[i], c.a[i], 1e-12) << i;
    }
    // 0.8 and 0.6: the visible shares are 4/7 and 3/7.
    const double w[2] = {0.8, 0.6};
    double a[2];
    RENDER_LayerAlphas(w, a, 2);
    EXPECT_NEAR(a[1], 3.0 / 7.0, 1e-12);
    EXPECT_NEAR(a[0] * (1 - a[1]), 4.0 / 7.0, 1e-12);
}

TEST_F(RenderEntityTest, TheDepthNudgeUndoesItselfAndModesWithoutShadingAreLeftAlone) {
    FitView(7, 10);
    auto modelView = [] {
        std::array<GLdouble, 16> m{};
        glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
        return m;
    };
    EXPECT_EQ(SetDrawMode(0, 3, nullptr, 1), 0);  // no frame
    ASSERT_TRUE(Begin(3));
    const auto before = modelView();
    EXPECT_EQ(SetDrawMode(0, 7, nullptr, 1), 1);
    EXPECT_EQ(modelView(), before);
    EXPECT_EQ(SetDrawMode(0, 3, nullptr, 1), 1);
    EXPECT_NE(modelView(), before);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(SetDrawMode(1, 3, nullptr, 1), 1);
    EXPECT_EQ(modelView(), before);
    EXPECT_EQ(SetDrawMode(4, 3, nullptr, 1), 1);
    EXPECT_EQ(SetDrawMode(5, 3, nullptr, 1), 1);
    EXPECT_EQ(modelView(), before);
    End();

    EXPECT_EQ(IsShadedMode(5), 1);
    EXPECT_EQ(IsShadedMode(26), 1);
    EXPECT_EQ(IsShadedMode(27), 0);
    EXPECT_EQ(IsShadedMode(7), 0);
    gRenderOptions->StaticMode = 3;
    gRenderOptions->DynamicMode = 3;
    EXPECT_EQ(DrawModeChanged(), 0);
    gRenderOptions->DynamicMode = 1;
    EXPECT_EQ(DrawModeChanged(), 1);
}

TEST_F(RenderEntityTest, GlyphsLeaveTheStateAsFound) {
    TopView();
    Colours().SetBackground(RGB8(0, 0, 0));
    const RGB8 white(255, 255, 255);
    auto state = [] {
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        return std::array<bool, 4>{glIsEnabled(GL_CULL_FACE) != 0, glIsEnabled(GL_BLEND) != 0,
                                   glIsEnabled(GL_LIGHTING) != 0, mask != 0};
    };
    ASSERT_TRUE(Begin(3));
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    const auto before = state();
    SYS_SetColor(&white);
    SYS_DrawRotationArrow(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0);
    EXPECT_EQ(state(), before);
    const int blank = ui::CountPixels(End(), Argb(0, 0, 0));
    EXPECT_EQ(blank, width_ * height_);

    ASSERT_TRUE(Begin(3));
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    SYS_SetColor(&white);
    SYS_DrawArrow3D(Pt3D(-0.5, 0, 0), Pt3D(0, 0, 1), Pt3D(0.8, 0, 0), 0.05);
    EXPECT_EQ(state(), before);
    SYS_DrawRotationArrow(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.5);
    EXPECT_EQ(state(), before);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    EXPECT_LT(ui::CountPixels(End(), Argb(0, 0, 0)), width_ * height_ - 100);
}

TEST_F(RenderEntityTest, FacetingVisibleEntitiesSkipsHiddenOnesAndStopsWhenInterrupted) {
    SolidClass* shown = AddBlock(1);
    SolidClass* hidden = AddBlock(1);
    hidden->Header.shown = 0;
    SolidClass* deleted = AddBlock(1);
    deleted->Header.deleted = 2;
    SolidClass* onHiddenLayer = AddBlock(1);
    const int16_t layer = static_cast<int16_t>(DocLayers()->AddLayer("Off", 0));
    onHiddenLayer->Header.layer = layer;
    DocLayers()->SetVisible(static_cast<uint16_t>(layer), false);
    for (SolidClass* s : {shown, hidden, deleted, onHiddenLayer})
        s->ClearFacets();
    auto faceted = [](SolidClass* s) { return s->FaceList && s->FaceList->GetFaceCount() > 0; };

    gRunState.errorCode = 333;  // an interruption noticed after the first entity
    EXPECT_EQ(FacetAllVisibleEntities(), 0);
    EXPECT_EQ(gRunState.errorCode, 0);
    EXPECT_TRUE(faceted(shown));
    SolidClass* later = AddBlock(1);
    later->ClearFacets();
    EXPECT_EQ(FacetAllVisibleEntities(), 1);
    EXPECT_TRUE(faceted(later));
    EXPECT_FALSE(faceted(hidden));
    EXPECT_FALSE(faceted(deleted));
    EXPECT_FALSE(faceted(onHiddenLayer));
}

TEST_F(RenderEntityTest, AnalysisArraysAreAttachedOnceAndOnlyToSolidsAndSurfaces) {
    SolidClass* solid = AddBlock(1);
    const float v[15] = {0.5f, 0.5f, 1, 0, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 0, 0.5f, 0.5f, 1, 0.5f};
    PrepareFaceAnalysisArrays(2, v, solid);
    ASSERT_NE(solid->MeshBufs.arrays[MESHBUF_CURVATURE], nullptr);
    ASSERT_NE(solid->MeshBufs.arrays[MESHBUF_DRAFT], nullptr);
    ASSERT_NE(solid->MeshBufs.arrays[MESHBUF_EVALUATIONS], nullptr);
    EXPECT_EQ(solid->MeshBufs.value, 2);
    void* curvature = solid->MeshBufs.arrays[MESHBUF_CURVATURE];
    // The same mesh keeps its arrays; a mesh of another vertex count gets arrays of its size
    // (colours of the old count would be read past their end).
    PrepareFaceAnalysisArrays(2, v, solid);
    EXPECT_EQ(solid->MeshBufs.arrays[MESHBUF_CURVATURE], curvature);
    PrepareFaceAnalysisArrays(5, v, solid);
    EXPECT_EQ(solid->MeshBufs.value, 5);
    ASSERT_NE(solid->MeshBufs.arrays[MESHBUF_CURVATURE], nullptr);
    ASSERT_NE(solid->MeshBufs.arrays[MESHBUF_DRAFT], nullptr);
    MeshClass* mesh = AddQuadMesh();
    PrepareFaceAnalysisArrays(2, v, mesh);  // nothing to attach to
    EXPECT_FALSE(mesh->Display.Built());
}

// The block picture: 10 x 10 x 10 from the kernel's facets in standard view 7, 200 x 150, with
// the default light. Golden pictures: tests/fixtures/display/ (tools/remake_display_goldens.sh).
TEST_F(RenderEntityTest, TheShadedBlockMatchesItsGoldenPictures) {
    SolidClass* solid = BlockScene();
    const char* out = std::getenv("ZD_DISPLAY_PICTURES_OUT");
    for (auto [mode, name] : {std::pair{int16_t(3), "block_gouraud.png"},
                              std::pair{int16_t(2), "block_flat.png"}}) {
        SCOPED_TRACE(name);
        const plat::Image img = DrawShaded(solid, mode);
        if (out)
            img.SavePng((std::filesystem::path(out) / name).string());
        for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 149}, {199, 149}})
            EXPECT_EQ(img.Pixel(x, y), Argb(255, 255, 255));
        const plat::Image golden =
            plat::Image::Load(zdtest::FixturesDir() + "/display/" + name);
        EXPECT_FALSE(golden.IsNull()) << "no golden picture; run tools/remake_display_goldens.sh";
        if (!golden.IsNull()) {
            EXPECT_EQ(ui::CompareImagesWithin(img, golden, 3, 20), "");
        }
        if (mode != 2)
            continue;
        // Flat: three faces, each one shade, all three different.
        std::map<uint32_t, int> shades;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                if (img.Pixel(x, y) != Argb(255, 255, 255))
                    ++shades[img.Pixel(x, y)];
        std::vector<int> large;
        for (auto [c, n] : shades)
            if (n > 500)
                large.push_back(n);
        EXPECT_EQ(large.size(), 3u);
    }
}

// The real check: the same Gouraud frame in a window of the Qt host on an X server (Xvfb),
// grabbed from the screen by the window probe, equals the headless picture. The test runs this
// binary again under xvfb-run with ZD_REAL_GL_CHILD set; the child shows the frame and waits
// until the probe closes the window.
TEST_F(RenderEntityTest, TheFrameInARealWindowEqualsTheHeadlessPicture) {
    constexpr const char* kTitle = "Zandor OpenGL check";
    if (std::getenv("ZD_REAL_GL_CHILD")) {
        SolidClass* solid = BlockScene(kTitle);
        DrawShaded(solid, 3);
        gGlTestQuitOnDestroy = true;
        w32::MSG m;
        while (w32::GetMessageA(&m, nullptr, 0, 0) > 0) {
            w32::TranslateMessage(&m);
            w32::DispatchMessageA(&m);
        }
        gGlTestQuitOnDestroy = false;
        window_ = nullptr;  // destroyed by the probe's close request
        return;
    }
#ifndef ZD_WINDOW_PROBE
    GTEST_SKIP() << "no X client library to build the window probe";
#else
    if (!std::filesystem::exists("/usr/bin/xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    const plat::Image headless = DrawShaded(BlockScene(), 3);
    TempDir dir;
    const std::string shown = dir.file("shown.png");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {"-a", "-s", "-screen 0 1280x1024x24", "/usr/bin/env",
                                     "-u", "QT_QPA_PLATFORM", "ZD_REAL_GL_CHILD=1",
                                     ZD_WINDOW_PROBE, kTitle, shown, "1", self,
                                     "--gtest_filter=RenderEntityTest."
                                     "TheFrameInARealWindowEqualsTheHeadlessPicture"};
    plat::ProcessOptions options;
    options.wait = true;
    ASSERT_EQ(plat::StartProcess("/usr/bin/xvfb-run", args, options), 0);
    const plat::Image grabbed = plat::Image::Load(shown);
    ASSERT_FALSE(grabbed.IsNull());
    EXPECT_EQ(ui::CompareImagesWithin(grabbed, headless, 3, 20), "");
#endif
}

}  // namespace
}  // namespace zdtest
