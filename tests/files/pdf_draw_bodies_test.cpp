// The PDF drawing of meshes and solids: the facets a mesh draws, a black block in a shaded mode
// as grey facets lit from the eye, and its hidden lines and facet outlines in the other modes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/test_support.h"
#include "document/draw_target.h"
#include "document/entity_test_support.h"
#include "files/pdf/pdf_document.h"
#include "files/pdf/pdf_draw.h"
#include "files/pdf/pdf_writer.h"
#include "model/kernel_report.h"
#include "model/mesh_class.h"
#include "pdf_test_support.h"
#include "solids/primitives/prim_classes.h"
#include "views/view_class.h"

namespace {

// A draw target that answers one display mode.
class ModeTarget : public DrawTarget {
public:
    // Puts this target in place and keeps the one it replaced, which the destructor installs
    // again. The object must therefore outlive the drawing it is meant for, and nested targets
    // have to end in reverse order, as scopes do.
    explicit ModeTarget(int16_t mode) : mode_(mode) { before_ = DrawOut_Install(this); }
    ~ModeTarget() override { DrawOut_Install(before_); }
    int16_t DisplayMode() const override { return mode_; }

private:
    int16_t mode_;
    DrawTarget* before_ = nullptr;
};

class PdfBodiesTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        zdtest::EntityTest::SetUp();
        MakeDocument();
        ASSERT_EQ(GEI_StartKernel(), 1);
        PdfWriter_Reset();
        spec = FileSpec(dir.file("bodies.pdf").c_str());
        view = std::make_unique<ViewClass>();
        // The eye lies off all three axes, so no side of an axis-aligned block is seen edge-on and
        // three of its sides face the eye.
        view->SetCamera(Pt3D(5, -8, 6), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        gCurrentView = view.get();
    }
    // The fixture's members are destroyed after TearDown, so the global pointer is cleared here,
    // before the view it points to goes.
    void TearDown() override {
        gCurrentView = nullptr;
        zdtest::EntityTest::TearDown();
    }
    // Draws one entity on a page of its own and gives back that page's content stream, read from
    // the finished file. The checks inside are EXPECTs because gtest's ASSERT macros need a
    // function that returns void.
    std::string Content(EntData* e) {
        PdfDocument doc;
        EXPECT_TRUE(doc.BeginDocument(spec));
        doc.BeginPage(1000, 1000, 50, 500, 500, 0, 0, 0, 0);
        doc.DrawEntity(e);
        doc.EndPage();
        EXPECT_EQ(doc.EndDocument(), 0);
        const std::string pdf = zdtest::ReadFileBytes(dir.file("bodies.pdf"));
        const pdftest::XrefCheck c = pdftest::CheckXref(pdf);
        EXPECT_TRUE(c.faults.empty());
        if (pdftest::HaveTool("qpdf")) {
            EXPECT_EQ(pdftest::RunTool("qpdf --check '" + dir.file("bodies.pdf") + "'").status, 0);
        }
        return pdftest::StreamData(pdf, c, 1, false);
    }
    zdtest::TempDir dir;
    FileSpec spec;
    std::unique_ptr<ViewClass> view;
};

TEST(PdfMeshFacets, TrianglesQuadrilateralsAndBrokenFacets) {
    MeshClass mesh;
    DPt3D v[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}};
    mesh.Vertices = v;
    mesh.VertexCount = 5;
    MeshFace faces[4];
    // Five vertices exist, 0 to 4. Row one marks a triangle by -1 as its fourth corner, row two is
    // flat, row three ends at vertex 4, which is lifted to z = 1, and row four names vertex 9, out
    // of range, so that facet is dropped.
    const int32_t corners[4][4] = {{0, 1, 2, -1}, {0, 1, 2, 3}, {0, 1, 2, 4}, {0, 1, 9, -1}};
    for (int f = 0; f < 4; ++f)
        std::copy(corners[f], corners[f] + 4, faces[f].vertex);
    mesh.Faces = faces;
    mesh.FaceCount = 4;
    const std::vector<PdfMeshFacet> out = PdfDraw_MeshFacets(mesh);
    // The arrays live on this stack frame. They are detached before the first ASSERT, which may
    // leave the test early.
    mesh.Vertices = nullptr;  // not the mesh's own
    mesh.Faces = nullptr;
    mesh.VertexCount = mesh.FaceCount = 0;
    ASSERT_EQ(out.size(), 4u);  // the triangle, the flat quadrilateral, two halves; none broken
    EXPECT_EQ(out[0].count, 3);
    EXPECT_EQ(out[1].count, 4);
    // The bent quadrilateral: corners 1, 2, 3, then 3, 4, 1 (the shared diagonal 1 - 3).
    EXPECT_EQ(out[2].count, 3);
    EXPECT_EQ(out[3].count, 3);
    const auto same = [](const Pt3D& a, const Pt3D& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    };
    EXPECT_TRUE(same(out[2].corners[2], Pt3D(1, 1, 0)));
    EXPECT_TRUE(same(out[3].corners[0], Pt3D(1, 1, 0)));
    EXPECT_TRUE(same(out[3].corners[1], Pt3D(0, 1, 1)));
    EXPECT_TRUE(same(out[3].corners[2], Pt3D(0, 0, 0)));
}

TEST_F(PdfBodiesTest, ABlackBlockInAShadedModeIsGreyFacetsLitFromTheEye) {
    BlockClass block(Pt3D(0, 0, 0), 2, 2, 2);
    block.Header.lineStyle.color = RGB8(0, 0, 0);
    ModeTarget shaded(5);
    const std::string s = Content(&block);
    int fills = 0, lit = 0;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) {
        double r = 0, g = 0, b = 0;
        char op[3] = {};
        // Picks out the lines that set a fill colour: three numbers and "rg". The stroke operator
        // "RG" differs in case and is passed over. The width in %2s keeps the operator within its
        // three bytes.
        if (std::sscanf(line.c_str(), "%lf %lf %lf %2s", &r, &g, &b, op) == 4 && std::string(op) == "rg") {
            EXPECT_DOUBLE_EQ(r, g) << line;
            EXPECT_DOUBLE_EQ(g, b) << line;
            EXPECT_GT(r, 0.1) << line;
            // 128 / 255 is 0.50196078, which six decimals round up to 0.501961, so the limit needs
            // its small tolerance.
            EXPECT_LE(r, 128 / 255.0 + 1e-6) << line;
            lit += r > 0.3;
        }
    }
    // "B" fills and strokes a path. Twelve is six sides times two triangles, so the sides turned
    // away from the eye are written as well.
    fills = pdftest::Count(s, "B\n");
    EXPECT_GE(fills, 12) << "two triangles a side at the least\n" << s;
    EXPECT_GT(lit, 0);
}

TEST_F(PdfBodiesTest, HiddenLinesOfABlockAreItsVisibleEdgesAndTheHighlightStays) {
    BlockClass block(Pt3D(0, 0, 0), 2, 2, 2);
    // The highlight is set before drawing so that the last check can show that drawing did not
    // clear it.
    block.SetHighlighted(1);
    ModeTarget hidden(7);
    const std::string s = Content(&block);
    // Seen from a corner, 9 of the 12 edges are visible.
    EXPECT_GE(pdftest::Count(s, " l\n"), 9) << s;
    // The upper bound is 48 segments, an average of four for each edge of the block, which leaves
    // room for edges drawn in pieces but not for a dense net of lines.
    EXPECT_LT(pdftest::Count(s, " l\n"), 12 * 4) << s;
    EXPECT_EQ(block.Header.highlight, 1);
}

TEST_F(PdfBodiesTest, AMeshOutsideTheShadedModesDrawsItsFacetOutlines) {
    MeshClass mesh;
    DPt3D v[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    MeshFace face{{0, 1, 2, 3}, {-1, -1, -1, -1}};
    mesh.Vertices = v;
    mesh.VertexCount = 4;
    mesh.Faces = &face;
    mesh.FaceCount = 1;
    ModeTarget wire(1);
    const std::string s = Content(&mesh);
    mesh.Vertices = nullptr;  // not the mesh's own
    mesh.Faces = nullptr;
    mesh.VertexCount = mesh.FaceCount = 0;
    // One facet is one path: a single move, then four lines for four corners, so the closing side
    // is written as a line back to the start, and one stroke.
    EXPECT_EQ(pdftest::Count(s, " m\n"), 1) << s;
    EXPECT_EQ(pdftest::Count(s, " l\n"), 4) << s;
    EXPECT_EQ(pdftest::Count(s, "S\n"), 1) << s;
}

}  // namespace
