// The frames drawn while the view moves: the opaque faces of the solids drawn one after another
// and their curves gathered into few draws give the picture the still drawing gives, polylines
// drawn in a line batch give the pixels they give one by one, and the edges of solids drawn from
// coarse triangles come from the same meshing and stay where the still picture shows them; a
// perspective frame draws where the view's projection (picking, overlays) puts things.
#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "display/gl/render_entity.h"
#include "display/gl/sys_gl.h"
#include "display/gl/select_marks.h"
#include "display/view_draw_fixture.h"
#include "display/views/view_environment.h"
#include "display/views/view_redraw.h"
#include "document/ent_list.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "curves/line_class.h"
#include "model/gei_entity.h"
#include "prefs/display_prefs_group.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

struct Case3 {
    const char* name;
    std::function<void()> add;
};

class MovingFrameTest : public ViewDrawFixture {
protected:
    void SetUp() override {
        ViewDrawFixture::SetUp();
        gRenderOptions->StaticMode = 3;
        gRenderOptions->DynamicMode = 3;
        gRenderOptions->DrawingMode = 3;
        Colours().SetBackground(RGB8(255, 255, 255));
    }
    void TearDown() override {
        gRenderOptions->InMotion = 0;
        gRenderOptions->AntiAlias = 0;
        RENDER_StopCoarseMeshes();
        ViewDrawFixture::TearDown();
    }
    SolidClass* AddBody(BodyPtr body, RGB8 colour) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(solid, body.release(), 1);
        solid->Header.lineStyle.color = colour;
        DocEntities()->Add(solid);
        // Its box, as a document's entity keeps it: the model box the perspective's near and
        // far planes are drawn from holds it.
        solid->UpdateExtents(0);
        return solid;
    }
    SolidClass* AddBlock(const Pt3D& at, double size, RGB8 colour) {
        return AddBody(Block(at.x, at.y, at.z, size, size, size), colour);
    }
    // View 7 around the box from 0 to `size` on every axis.
    void FitView(double size) {
        ASSERT_EQ(view_.SetStandardOrientation(7, 0), 1);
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
        const double m = 0.1 * (x1 - x0);
        view_.SetViewWindow(x0 - m, y0 - m, -100, x1 + m, y1 + m, 100);
    }
    // The faces of every solid alone, as a frame draws them first.
    plat::Image DrawFaces() {
        EXPECT_TRUE(Begin(3));
        gAppContext->glDrawing = 1;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* solid = dynamic_cast<SolidClass*>(n->GetEnt()))
                solid->DrawGeometryPart(1, SolidDrawPart::kFaces);
        gAppContext->glDrawing = 0;
        return End();
    }
    // The same, the faces gathered into triangle batches as a moving frame draws them.
    plat::Image DrawFacesBatched() {
        EXPECT_TRUE(Begin(3));
        gAppContext->glDrawing = 1;
        SYS_BeginTriangleBatch();
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* solid = dynamic_cast<SolidClass*>(n->GetEnt()))
                solid->DrawGeometryPart(1, SolidDrawPart::kFaces);
        SYS_DrawSoFar();
        gAppContext->glDrawing = 0;
        return End();
    }
    // The scene with the mode the frame's pass is drawn with (the real program's OpenGL pass
    // gives 16 whatever the display mode).
    plat::Image DrawScene(int16_t passMode = 3) {
        EXPECT_TRUE(Begin(3));
        gAppContext->glDrawing = 1;
        View_DrawSceneEntities(0, 0, passMode, 0, nullptr, nullptr, nullptr);
        gAppContext->glDrawing = 0;
        const plat::Image picture = End();
        Select_DrawDeferredMarks();  // after the frame, as the view's pass draws them
        return picture;
    }
};

// Polylines in one colour and width join one batch; a change of colour, width or alpha, or
// anything else drawn (a triangle over a line with the depth test off, which only the order
// shows), draws what the batch kept first; a batch left open is drawn by the frame's end.
TEST_F(MovingFrameTest, PolylinesDrawnInABatchGiveThePixelsTheyGiveOneByOne) {
    Open(120, 90, "batch");
    const RGB8 red(220, 0, 0), blue(0, 0, 220), green(0, 160, 0);
    auto scene = [&] {
        PlainOrtho();
        glDisable(GL_DEPTH_TEST);
        SYS_SetColor(&red);
        const Pt3D zig[4] = {Pt3D(-0.9, -0.8, 0), Pt3D(-0.5, 0.7, 0), Pt3D(-0.1, -0.8, 0),
                             Pt3D(0.3, 0.7, 0)};
        SYS_DrawPolyline(zig, 4);
        const Pt3D across[2] = {Pt3D(-0.9, 0.0, 0), Pt3D(0.9, 0.1, 0)};
        SYS_DrawPolyline(across, 2);
        const Pt3D lone[1] = {Pt3D(0.5, 0.5, 0)};
        SYS_DrawPolyline(lone, 1);
        SYS_SetColor(&blue);
        const DPt3D rising[3] = {DPt3D(-0.8f, -0.9f, 0), DPt3D(0.0f, -0.2f, 0),
                                 DPt3D(0.8f, 0.9f, 0)};
        SYS_DrawPolylineF(rising, 3);
        // Separate segments: a square whose sides come in no order and meet end to end (one
        // drawn twice), and a star whose arms share their middle.
        const float square[] = {0.1f, 0.1f, 0, 0.6f, 0.1f, 0,    0.6f, 0.6f, 0, 0.1f, 0.6f, 0,
                                0.6f, 0.1f, 0, 0.6f, 0.6f, 0,    0.1f, 0.6f, 0, 0.1f, 0.1f, 0,
                                0.6f, 0.6f, 0, 0.1f, 0.6f, 0};
        SYS_DrawLineSegmentsF(square, 5);
        const float star[] = {-0.5f, 0.2f, 0, -0.8f, 0.5f, 0, -0.5f, 0.2f, 0, -0.2f, 0.5f, 0,
                              -0.2f, -0.1f, 0, -0.5f, 0.2f, 0};
        SYS_DrawLineSegmentsF(star, 3);
        SYS_SetLineWidth(3);
        const Pt3D wide[2] = {Pt3D(-0.9, 0.5, 0), Pt3D(0.9, 0.4, 0)};
        SYS_DrawPolyline(wide, 2);
        SYS_SetLineWidth(1);
        SYS_SetCurrentAlpha(128);
        const Pt3D faint[2] = {Pt3D(-0.9, -0.5, 0), Pt3D(0.9, -0.4, 0)};
        SYS_DrawPolyline(faint, 2);
        SYS_SetCurrentAlpha(255);
        // Over the lines before it with the depth test off.
        const float triangle[9] = {-0.2f, -0.6f, 0, 0.6f, -0.6f, 0, 0.2f, 0.6f, 0};
        const float normals[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        SYS_DrawTriangleArrays(3, triangle, normals, nullptr, 0, nullptr);
        glDisable(GL_DEPTH_TEST);
        SYS_SetColor(&green);
        const Pt3D last[3] = {Pt3D(-0.7, 0.8, 0), Pt3D(0.0, -0.3, 0), Pt3D(0.7, 0.8, 0)};
        SYS_DrawPolyline(last, 3);
    };
    enum class Way { OneByOne, Batched, EndedByTheFrame };
    for (const bool smooth : {false, true}) {
        gRenderOptions->AntiAlias = smooth ? 1 : 0;
        plat::Image expected;
        for (const Way way : {Way::OneByOne, Way::Batched, Way::EndedByTheFrame}) {
            SCOPED_TRACE(testing::Message() << (smooth ? "smooth " : "") << static_cast<int>(way));
            ASSERT_TRUE(Begin(3));
            if (way != Way::OneByOne)
                SYS_BeginLineBatch();
            scene();
            if (way == Way::Batched)
                SYS_EndLineBatch();
            const plat::Image picture = End();
            EXPECT_FALSE(SYS_LineBatchOpen());
            if (way == Way::OneByOne) {
                expected = picture;
                int drawn = 0;
                for (int y = 0; y < picture.Height(); ++y)
                    for (int x = 0; x < picture.Width(); ++x)
                        drawn += (picture.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFFu;
                EXPECT_GT(drawn, 400);
                continue;
            }
            EXPECT_EQ(ui::CompareImagesWithin(picture, expected, 0, 0), "");
        }
    }
}

// Before any coarse triangles are made, a moving frame draws the fine ones: with the solids'
// faces drawn first and their curves after, it shows what the still frame shows, pixel for
// pixel, with solids overlapping in front of each other's edges, a highlighted solid (drawn
// whole, in its place) and a line among them.
TEST_F(MovingFrameTest, AMovingFrameWithoutCoarseTrianglesShowsTheStillPicture) {
    Open(200, 150, "moving");
    FitView(20);
    struct Case {
        const char* name;
        std::function<void()> add;
    };
    const Case cases[] = {
        {"overlapping blocks",
         [&] {
             AddBlock(Pt3D(0, 0, 0), 10, RGB8(0, 96, 192));
             AddBlock(Pt3D(6, 6, 6), 10, RGB8(192, 96, 0));
             AddBlock(Pt3D(12, 0, 2), 6, RGB8(0, 96, 192));
         }},
        {"a highlighted block between",
         [&] {
             AddBlock(Pt3D(0, 0, 0), 10, RGB8(0, 96, 192));
             AddBlock(Pt3D(6, 6, 6), 10, RGB8(192, 96, 0))->SetHighlighted(1);
             AddBlock(Pt3D(12, 0, 2), 6, RGB8(0, 96, 192));
         }},
        {"a line between",
         [&] {
             AddBlock(Pt3D(0, 0, 0), 10, RGB8(0, 96, 192));
             auto* line = new LineClass(Pt3D(-2, 5, 12), Pt3D(22, 5, 12));
             line->Header.lineStyle.color = RGB8(0, 160, 0);
             DocEntities()->Add(line);
             AddBlock(Pt3D(6, 6, 6), 10, RGB8(192, 96, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocEntities()->Clear(true);
        c.add();
        gRenderOptions->InMotion = 0;
        DrawScene();  // facets and display arrays made
        const plat::Image still = DrawScene();
        gRenderOptions->InMotion = 1;
        const plat::Image moving = DrawScene();
        EXPECT_EQ(ui::CompareImagesWithin(moving, still, 0, 0), "");
        RENDER_StopCoarseMeshes();
    }
    DocEntities()->Clear(true);
}

// A moving frame gathers the edges of solids in one pen into one line draw, whichever mode its
// pass is drawn with, each solid setting the width the lines already have; the picture is the
// still one.
TEST_F(MovingFrameTest, AMovingFrameDrawsTheEdgesOfSolidsInOnePenInOneDraw) {
    Open(200, 150, "one draw");
    FitView(20);
    const RGB8 pen(0, 96, 192);
    AddBlock(Pt3D(0, 0, 0), 10, pen);
    AddBlock(Pt3D(6, 6, 6), 10, pen);
    AddBlock(Pt3D(12, 0, 2), 6, pen);
    for (const int16_t passMode : {int16_t{3}, VIEW_MODE_GL_WIREFRAME}) {
        SCOPED_TRACE(passMode);
        gRenderOptions->InMotion = 0;
        DrawScene(passMode);  // facets and display arrays made
        const plat::Image still = DrawScene(passMode);
        gRenderOptions->InMotion = 1;
        const size_t before = SYS_LineBatchDraws();
        const plat::Image moving = DrawScene(passMode);
        EXPECT_EQ(SYS_LineBatchDraws() - before, 1u);
        EXPECT_EQ(ui::CompareImagesWithin(moving, still, 0, 0), "");
        RENDER_StopCoarseMeshes();
    }
    DocEntities()->Clear(true);
}

// A moving frame draws the faces of solids kept in buffers in one call for each run of one
// colour (solids of another colour between them start a new one), in the culling each chose,
// with the very pixels of their draws one by one; the still frame draws them one by one.
TEST_F(MovingFrameTest, AMovingFrameDrawsTheFacesOfSolidsInOneColourInOneDraw) {
    Open(200, 150, "faces in one draw");
    FitView(20);
    const RGB8 blue(0, 96, 192), red(200, 40, 40);
    struct Case {
        const char* name;
        std::vector<RGB8> pens;
        size_t draws;
    };
    const Case cases[] = {
        {"one colour", {blue, blue, blue}, 1},
        {"another between", {blue, red, blue}, 3},
        {"two runs", {blue, blue, red}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddBlock(Pt3D(0, 0, 0), 10, c.pens[0]);
        AddBlock(Pt3D(6, 6, 6), 10, c.pens[1]);
        AddBlock(Pt3D(12, 0, 2), 6, c.pens[2]);
        gRenderOptions->InMotion = 0;
        DrawScene(3);  // facets and display arrays made
        const size_t stillBefore = SYS_TriangleBatchDraws();
        const plat::Image still = DrawScene(3);
        EXPECT_EQ(SYS_TriangleBatchDraws(), stillBefore);
        gRenderOptions->InMotion = 1;
        const size_t before = SYS_TriangleBatchDraws();
        const plat::Image moving = DrawScene(3);
        EXPECT_EQ(SYS_TriangleBatchDraws() - before, c.draws);
        EXPECT_EQ(ui::CompareImagesWithin(moving, still, 0, 0), "");
        RENDER_StopCoarseMeshes();
        DocEntities()->Clear(true);
    }
}

// The coarse triangles of closed solids go to OpenGL without those that surely face away (it
// would cull them): the faces show the very pixels they show drawn one by one with all their
// triangles, from any side, and a good share of the triangles is left out (those seen edge-on,
// a plate's walls from above, are sent).
TEST_F(MovingFrameTest, CoarseFacesFacingAwayAreLeftOutWithThePictureKept) {
    Open(240, 180, "facing away");
    const Case3 cases[] = {
        {"spheres", [&] {
             AddBody(Sphere(Pt3D(8, 8, 8), 7), RGB8(0, 96, 192));
             AddBody(Sphere(Pt3D(14, 12, 10), 6), RGB8(0, 96, 192));
         }},
        {"a plate with holes", [&] {
             BodyPtr plate = Block(0, 0, 6, 20, 20, 10);
             for (const Pt3D& c : {Pt3D(6, 6, 0), Pt3D(14, 12, 0)})
                 plate = Boolean(KernelBooleanOp::Subtract, plate,
                                 Cylinder(c, Pt3D(c.x, c.y, 20), 4));
             AddBody(std::move(plate), RGB8(192, 96, 0));
         }},
    };
    for (const Case3& c : cases) {
        for (const int16_t side : {int16_t{7}, int16_t{1}, int16_t{5}}) {
            SCOPED_TRACE(testing::Message() << c.name << " view " << side);
            DocEntities()->Clear(true);
            c.add();
            FitView(20);
            ASSERT_EQ(view_.SetStandardOrientation(side, 0), 1);
            gRenderOptions->InMotion = 1;
            DrawScene();
            RENDER_FinishCoarseMeshes();
            DrawScene();  // the coarse arrays in buffers
            const plat::Image alone = DrawFaces();
            const uint64_t leftOut = SYS_TrianglesLeftOut();
            const plat::Image batched = DrawFacesBatched();
            int64_t coarse = 0;
            for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
                auto* solid = static_cast<SolidClass*>(n->GetEnt());
                ASSERT_NE(solid->Display.coarse, nullptr);
                coarse += solid->Display.coarse->indexCount / 3;
            }
            const uint64_t out = SYS_TrianglesLeftOut() - leftOut;
            EXPECT_GT(out, static_cast<uint64_t>(coarse) / 6);
            EXPECT_LT(out, static_cast<uint64_t>(coarse) * 3 / 4);
            EXPECT_EQ(ui::CompareImagesWithin(batched, alone, 0, 0), "");
            RENDER_StopCoarseMeshes();
        }
    }
    DocEntities()->Clear(true);
}

// A drag's frames turn the view a little at a time, and the triangles found facing the viewer
// in one frame serve the next few: after every turn, small (within what they are kept for) or
// larger (found anew), the faces gathered into the batch give the picture OpenGL's own culling
// of all of them gives.
TEST_F(MovingFrameTest, CoarseFacesStayWholeWhileTheViewTurnsLittleByLittle) {
    Open(240, 180, "turning little by little");
    AddBody(Sphere(Pt3D(8, 8, 8), 7), RGB8(0, 96, 192));
    AddBody(Sphere(Pt3D(14, 12, 10), 6), RGB8(0, 96, 192));
    AddBody(Cylinder(Pt3D(1, 3, 3), Pt3D(19, 3, 3), 3), RGB8(192, 96, 0));
    FitView(20);
    gRenderOptions->InMotion = 1;
    DrawScene();
    RENDER_FinishCoarseMeshes();
    DrawScene();  // the coarse arrays in buffers
    DrawFacesBatched();
    const struct {
        int16_t axis;
        double degrees;
    } turns[] = {{2, 0.4}, {2, 0.8}, {1, 1.2}, {2, 1.6}, {1, -2.5}, {2, 4.0}, {1, 9.0}, {2, -30.0}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(testing::Message() << "turned " << turn.degrees << " about " << turn.axis);
        view_.RotateAboutViewAxis(turn.axis, Pt3D(10, 10, 10), turn.degrees);
        const plat::Image batched = DrawFacesBatched();
        const plat::Image alone = DrawFaces();
        EXPECT_EQ(ui::CompareImagesWithin(batched, alone, 0, 0), "");
    }
    DocEntities()->Clear(true);
}

// The pixels where the whole picture differs from its faces alone: what the curves show.
std::vector<bool> CurvePixels(const plat::Image& whole, const plat::Image& faces) {
    std::vector<bool> out(static_cast<size_t>(whole.Width() * whole.Height()));
    for (int y = 0; y < whole.Height(); ++y)
        for (int x = 0; x < whole.Width(); ++x)
            out[static_cast<size_t>(y * whole.Width() + x)] =
                (whole.Pixel(x, y) & 0xFFFFFF) != (faces.Pixel(x, y) & 0xFFFFFF);
    return out;
}

// How many of the pixels set in `a` have none set in `b` within `reach` pixels.
int Unmatched(const std::vector<bool>& a, const std::vector<bool>& b, int width, int reach) {
    const int height = static_cast<int>(a.size()) / width;
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!a[static_cast<size_t>(y * width + x)])
                continue;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < width && v < height &&
                            b[static_cast<size_t>(v * width + u)];
                }
            n += !found;
        }
    return n;
}

// The faces' rim in a picture of faces alone on white: the pixels of a face beside the
// background.
std::vector<bool> Rim(const plat::Image& faces) {
    const int w = faces.Width(), h = faces.Height();
    auto background = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || (faces.Pixel(x, y) & 0xFFFFFF) == 0xFFFFFFu;
    };
    std::vector<bool> out(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<size_t>(y * w + x)] =
                !background(x, y) && (background(x - 1, y) || background(x + 1, y) ||
                                      background(x, y - 1) || background(x, y + 1));
    return out;
}

// While the view moves, solids drawn from their coarse triangles draw their edges from the same
// meshing: fewer segments, and every edge pixel the still picture shows has one within a pixel in
// the moving picture and the other way round (no edge lost behind its own coarse faces, none
// shown that the still picture hides), for a sphere, the concave edges of holes, and a
// cylinder's edges before a sphere.
TEST_F(MovingFrameTest, CoarseFacesKeepTheirEdgesWithinAPixel) {
    constexpr int kWidth = 240, kHeight = 180;
    Open(kWidth, kHeight, "coarse edges");
    FitView(20);
    struct Case {
        const char* name;
        std::function<void()> add;
    };
    const Case cases[] = {
        {"a sphere", [&] { AddBody(Sphere(Pt3D(10, 10, 10), 9), RGB8(0, 96, 192)); }},
        {"a plate with holes",
         [&] {
             BodyPtr plate = Block(0, 0, 6, 20, 20, 10);
             for (const Pt3D& c : {Pt3D(6, 6, 0), Pt3D(14, 12, 0)})
                 plate = Boolean(KernelBooleanOp::Subtract, plate,
                                 Cylinder(c, Pt3D(c.x, c.y, 20), 4));
             AddBody(std::move(plate), RGB8(192, 96, 0));
         }},
        {"a cylinder before a sphere",
         [&] {
             AddBody(Sphere(Pt3D(8, 8, 8), 8), RGB8(0, 96, 192));
             AddBody(Cylinder(Pt3D(14, 14, 0), Pt3D(14, 14, 18), 5), RGB8(192, 96, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocEntities()->Clear(true);
        c.add();
        gRenderOptions->InMotion = 0;
        DrawScene();
        gAppContext->segmentCount = 0;
        const plat::Image stillWhole = DrawScene();
        const int32_t stillSegments = gAppContext->segmentCount;
        const std::vector<bool> still = CurvePixels(stillWhole, DrawFaces());
        gRenderOptions->InMotion = 1;
        DrawScene();
        RENDER_FinishCoarseMeshes();
        RENDER_TakeCoarseDrawn();
        gAppContext->segmentCount = 0;
        const plat::Image movingWhole = DrawScene();
        const int32_t movingSegments = gAppContext->segmentCount;
        EXPECT_TRUE(RENDER_TakeCoarseDrawn());
        const std::vector<bool> moving = CurvePixels(movingWhole, DrawFaces());
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            auto* solid = static_cast<SolidClass*>(n->GetEnt());
            ASSERT_NE(solid->Display.coarse, nullptr);
            EXPECT_EQ(solid->Display.coarse->edgeCount, solid->EdgeCurves.GetCount());
        }
        EXPECT_LT(movingSegments, stillSegments);
        int stillCount = 0, movingCount = 0;
        for (size_t i = 0; i < still.size(); ++i) {
            stillCount += still[i];
            movingCount += moving[i];
        }
        EXPECT_GT(stillCount, 150);
        // A pixel in fifty may fall just beyond: the coarse edge runs within half a pixel of
        // the curve, whose own line lies within half a pixel of it, and at the outline the
        // coarse faces leave a silhouette's pixel over the background or not.
        EXPECT_LE(Unmatched(still, moving, kWidth, 1), stillCount / 50);
        EXPECT_LE(Unmatched(moving, still, kWidth, 1), movingCount / 50);
        RENDER_StopCoarseMeshes();
    }
    gRenderOptions->InMotion = 0;
    DocEntities()->Clear(true);
}

// When the view turns, the silhouettes made for the view before wait for the drag's end, and a
// moving frame draws the outline of the curved faces for its own view instead: every curve pixel
// the still picture of the turned view shows (edges, seams and silhouettes made for it) has one
// within a pixel in the moving picture and the other way round, whether the faces are drawn
// from their fine triangles (the first frame, before the coarse ones are made) or from the
// coarse ones, in a parallel and in a perspective view; the drag's end asks for the still frame.
TEST_F(MovingFrameTest, ATurningViewKeepsTheOutlinesTheStillFrameShows) {
    constexpr int kWidth = 240, kHeight = 180;
    Open(kWidth, kHeight, "turned outlines");
    // The program's view environment: the perspective's near and far planes from the model box.
    ViewEnvironment* before = View_InstallEnv(&Display_ViewEnvironment());
    struct Case {
        const char* name;
        std::function<void()> add;
        bool convex;
    };
    const Case cases[] = {
        {"a sphere", [&] { AddBody(Sphere(Pt3D(10, 10, 10), 8), RGB8(0, 96, 192)); }, true},
        {"a cylinder on its side",
         [&] { AddBody(Cylinder(Pt3D(1, 10, 10), Pt3D(19, 10, 10), 6), RGB8(192, 96, 0)); },
         true},
        {"a plate with holes",
         [&] {
             BodyPtr plate = Block(0, 0, 6, 20, 20, 8);
             for (const Pt3D& c : {Pt3D(6, 6, 0), Pt3D(14, 12, 0)})
                 plate = Boolean(KernelBooleanOp::Subtract, plate,
                                 Cylinder(c, Pt3D(c.x, c.y, 20), 4));
             AddBody(std::move(plate), RGB8(0, 96, 192));
         },
         false},
    };
    for (const bool perspective : {false, true}) {
        for (const Case& c : cases) {
            if (perspective && !c.convex)
                continue;  // the rim of a plate's holes is not all outline
            SCOPED_TRACE(testing::Message() << c.name << (perspective ? ", perspective" : ""));
            DocEntities()->Clear(true);
            c.add();
            FitView(20);
            if (perspective) {
                // The eye 60 from the middle of the box, on the line of view 7.
                const Pt3D middle(10, 10, 10), sight = view_.ViewDirection();
                ASSERT_EQ(view_.SetCamera(middle + sight * 60.0, middle, view_.upPt), 1);
                view_.SetPerspectiveDistance(60);
                view_.SetPerspective(1);
                // The window about the middle, which the eye looks at.
                Pt3D at = middle;
                view_.ProjectPoints(1, &at, 0);
                view_.SetViewWindow(at.x - 32, at.y - 24, -100, at.x + 32, at.y + 24, 100);
            }
            gRenderOptions->InMotion = 0;
            DrawScene();
            DrawScene();  // silhouettes for this view
            SolidClass::TakeSilhouettesDeferred();
            // Turned by a drag.
            view_.RotateAboutViewAxis(2, Pt3D(10, 10, 10), 35.0);
            view_.RotateAboutViewAxis(1, Pt3D(10, 10, 10), -20.0);
            gRenderOptions->InMotion = 1;
            const plat::Image fineWhole = DrawScene();
            EXPECT_FALSE(RENDER_TakeCoarseDrawn());
            EXPECT_TRUE(SolidClass::TakeSilhouettesDeferred());
            RENDER_FinishCoarseMeshes();
            const plat::Image coarseWhole = DrawScene();
            EXPECT_TRUE(RENDER_TakeCoarseDrawn());
            const plat::Image coarseFaces = DrawFaces();
            gRenderOptions->InMotion = 0;
            const plat::Image fineFaces = DrawFaces();
            const std::vector<bool> still = CurvePixels(DrawScene(), fineFaces);
            int stillCount = 0;
            for (const bool b : still)
                stillCount += b;
            EXPECT_GT(stillCount, 80);
            const struct {
                const char* name;
                std::vector<bool> pixels;
            } moving[] = {{"fine", CurvePixels(fineWhole, fineFaces)},
                          {"coarse", CurvePixels(coarseWhole, coarseFaces)}};
            for (const auto& [name, pixels] : moving) {
                SCOPED_TRACE(name);
                int count = 0;
                for (const bool b : pixels)
                    count += b;
                // A pixel in twenty-five may fall just beyond: the mesh lies within half a pixel
                // of the surface, and the still silhouette's line within half a pixel of it.
                // A pixel in twenty-five may fall just beyond (in perspective one in twenty): the
                // mesh lies within half a pixel of the surface, and the still silhouette's line
                // within half a pixel of it.
                const int share = perspective ? 20 : 25;
                EXPECT_LE(Unmatched(still, pixels, kWidth, 1), stillCount / share);
                EXPECT_LE(Unmatched(pixels, still, kWidth, 1), count / share);
            }
            RENDER_StopCoarseMeshes();
            view_.SetPerspective(0);
        }
    }
    gRenderOptions->InMotion = 0;
    DocEntities()->Clear(true);
    View_InstallEnv(before);
}

// With the user's "faces only while the view moves" saved, a moving frame of shaded solids draws
// their faces alone, from the fine triangles or the coarse ones (no edge, no outline), and asks
// for the still frame after the drag, which draws the curves again; without it the same frame
// draws them.
TEST_F(MovingFrameTest, FacesOnlyWhileMovingLeavesTheCurvesToTheStillFrame) {
    Open(240, 180, "faces only");
    qenDisplayPrefsGroup& display = *gPrefsStore->DisplayGroup();
    struct Saved {
        qenDisplayPrefsGroup& display;
        void Set(bool on) {
            display.SetFacesOnlyWhileMoving(on);
            display.Save();
        }
        ~Saved() { Set(false); }
    } saved{display};
    AddBody(Sphere(Pt3D(6, 6, 6), 5), RGB8(0, 96, 192));
    AddBlock(Pt3D(12, 4, 2), 7, RGB8(192, 96, 0));
    FitView(20);
    gRenderOptions->InMotion = 0;
    DrawScene();
    DrawScene();  // silhouettes for this view
    SolidClass::TakeSilhouettesDeferred();
    view_.RotateAboutViewAxis(2, Pt3D(10, 10, 10), 30.0);
    const auto curvePixels = [&](const plat::Image& whole, const plat::Image& faces) {
        int n = 0;
        for (const bool b : CurvePixels(whole, faces))
            n += b;
        return n;
    };
    for (const bool coarse : {false, true}) {
        SCOPED_TRACE(coarse ? "coarse triangles" : "fine triangles");
        gRenderOptions->InMotion = 1;
        if (coarse) {
            DrawScene();  // the coarse meshes asked for
            RENDER_FinishCoarseMeshes();
        }
        // A moving frame from the fine triangles drops the coarse meshes its frame before
        // asked for, lest they come in between.
        const auto moving = [&](const std::function<plat::Image()>& draw) {
            if (!coarse)
                RENDER_StopCoarseMeshes();
            const plat::Image picture = draw();
            EXPECT_EQ(RENDER_TakeCoarseDrawn(), coarse);
            return picture;
        };
        saved.Set(false);
        const plat::Image withCurves = moving([&] { return DrawScene(); });
        saved.Set(true);
        SolidClass::TakeSilhouettesDeferred();
        const size_t linesBefore = SYS_LineBatchDraws();
        const plat::Image facesOnly = moving([&] { return DrawScene(); });
        EXPECT_EQ(SYS_LineBatchDraws(), linesBefore) << "no line drawn";
        EXPECT_TRUE(SolidClass::TakeSilhouettesDeferred()) << "the still frame is asked for";
        const plat::Image faces = moving([&] { return DrawFaces(); });
        EXPECT_GT(curvePixels(withCurves, faces), 100);
        EXPECT_EQ(ui::CompareImagesWithin(facesOnly, faces, 0, 0), "");
        // The still frame after the drag draws the curves.
        gRenderOptions->InMotion = 0;
        EXPECT_GT(curvePixels(DrawScene(), DrawFaces()), 100);
    }
    RENDER_StopCoarseMeshes();
    DocEntities()->Clear(true);
}

// A still perspective frame draws a sphere's silhouette on the rim of its shaded faces: the
// outline is seen from the eye the picture is seen from (at the perspective distance, over the
// window's centre), whether the window is centred on the point the eye looks at or panned away
// from it, and whether the camera's own eye stands at the perspective distance or not.
TEST_F(MovingFrameTest, AStillPerspectiveFrameDrawsItsSilhouettesOnTheShadedRim) {
    constexpr int kWidth = 240, kHeight = 180;
    Open(kWidth, kHeight, "perspective outlines");
    // The program's view environment: the perspective's near and far planes from the model box.
    ViewEnvironment* before = View_InstallEnv(&Display_ViewEnvironment());
    struct Case {
        const char* name;
        double eyeDistance;  // of the camera's eye from the middle
        double panX, panY;   // the window's centre off the middle, in view units
    };
    const Case cases[] = {
        {"panned to a corner", 60, 18, 12},
        {"centred", 60, 0, 0},
        {"panned sideways", 60, -20, 0},
        {"the eye farther than the perspective", 200, 0, 0},
        {"panned, the eye nearer", 40, 16, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocEntities()->Clear(true);
        AddBody(Sphere(Pt3D(10, 10, 10), 5), RGB8(0, 96, 192));
        FitView(20);
        const Pt3D middle(10, 10, 10), sight = view_.ViewDirection();
        ASSERT_EQ(view_.SetCamera(middle + sight * c.eyeDistance, middle, view_.upPt), 1);
        view_.SetPerspectiveDistance(60);
        view_.SetPerspective(1);
        Pt3D at = middle;
        view_.ProjectPoints(1, &at, 0);
        view_.SetViewWindow(at.x + c.panX - 32, at.y + c.panY - 24, -100, at.x + c.panX + 32,
                            at.y + c.panY + 24, 100);
        gRenderOptions->InMotion = 0;
        DrawScene();
        DrawScene();
        const plat::Image faces = DrawFaces();
        const std::vector<bool> curves = CurvePixels(DrawScene(), faces);
        const std::vector<bool> rim = Rim(faces);
        int rimCount = 0;
        for (const bool b : rim)
            rimCount += b;
        ASSERT_GT(rimCount, 60) << "the sphere is in the window";
        // Every rim pixel has a silhouette pixel near: within two pixels all but a few (where
        // the outline crosses the edge-on triangles of the rim, and where the seam meets it),
        // within one pixel most. An outline seen from another eye leaves a stretch of the rim
        // bare, or runs inside it.
        EXPECT_LE(Unmatched(rim, curves, kWidth, 2), rimCount / 12);
        EXPECT_LE(Unmatched(rim, curves, kWidth, 1), rimCount / 6);
    }
    view_.SetPerspective(0);
    DocEntities()->Clear(true);
    View_InstallEnv(before);
}

// A perspective frame draws every point on the pixel the view's projection gives it (the one
// picking, snapping and the overlays use), near the window's middle and near its edges and
// corners, on the view plane, in front of it and behind it, with the window panned off the
// point the eye looks at; a click on a solid the frame draws near the window's edge hits it
// where it is drawn, and one just beside it misses.
TEST_F(MovingFrameTest, APerspectiveFrameDrawsWhereTheViewProjects) {
    constexpr int kWidth = 400, kHeight = 300;
    Open(kWidth, kHeight, "perspective projection");
    ViewEnvironment* before = View_InstallEnv(&Display_ViewEnvironment());
    Colours().SetBackground(RGB8(0, 0, 0));
    DocEntities()->Clear(true);
    // A block whose box gives the near and far planes, drawn near the window's right edge.
    const Pt3D middle(10, 10, 10);
    SolidClass* block = AddBlock(Pt3D(8, 8, 8), 4, RGB8(0, 96, 192));
    FitView(20);
    const Pt3D sight = view_.ViewDirection();
    ASSERT_EQ(view_.SetCamera(middle + sight * 60.0, middle, view_.upPt), 1);
    view_.SetPerspectiveDistance(60);
    view_.SetPerspective(1);
    Pt3D at = middle;
    view_.ProjectPoints(1, &at, 0);
    // 80 by 60 view units over 400 by 300 pixels, the block 34 units right of the middle.
    const double cx = at.x - 34, cy = at.y;
    view_.SetViewWindow(cx - 40, cy - 30, -100, cx + 40, cy + 30, 100);

    // Points given in view space (off the window's middle, depth off the block's middle).
    const struct {
        double x, y, z;
    } offsets[] = {{0, 0, 0},     {3, 2, 1.5},    {37, 27, 0},  {-37, 27, 1.5}, {37, -27, -1.5},
                   {-37, -27, 0}, {38, 0, -1.5},  {0, -28, 1.5}, {-38, 5, -1.5}, {20, 14, 0}};
    std::vector<Pt3D> points;
    for (const auto& o : offsets)
        points.push_back(view_.UnprojectPoint(Pt3D(cx + o.x, cy + o.y, at.z + o.z)));
    const RGB8 white(255, 255, 255);
    ASSERT_TRUE(Begin(1));
    SYS_SetColor(&white);
    for (const Pt3D& p : points)
        SYS_DrawPoint(3, p);
    const plat::Image dots = End();
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        double px = 0, py = 0;
        view_.WorldToPixelF(points[i].x, points[i].y, points[i].z, &px, &py);
        // The middle of the lit pixels about it (a pixel's middle is half a pixel in).
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = int(py) - 12; y <= int(py) + 12; ++y)
            for (int x = int(px) - 12; x <= int(px) + 12; ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
                    Brightness(dots.Pixel(x, y)) > 600) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }
        ASSERT_GT(n, 0) << "the point is drawn near " << px << ", " << py;
        EXPECT_NEAR(sx / n, px, 0.75);
        EXPECT_NEAR(sy / n, py, 0.75);
    }

    // Clicks of one pixel on the row through the block's middle: just inside either side of
    // what the frame shows of it they hit a face, just outside they miss.
    const plat::Image faces = DrawFaces();
    double mx = 0, my = 0;
    view_.WorldToPixelF(middle.x, middle.y, middle.z, &mx, &my);
    const int row = int(my);
    int left = -1, right = -1;
    for (int x = 0; x < kWidth; ++x)
        if ((faces.Pixel(x, row) & 0xFFFFFF) != 0) {
            if (left < 0)
                left = x;
            right = x;
        }
    ASSERT_GT(left, kWidth / 2) << "the block is drawn in the right half";
    ASSERT_LT(right, kWidth - 1) << "and inside the window";
    auto click = [&](int x) {
        double box[4], z = 0;
        view_.PixelToViewF(x, row + 1, &box[0], &box[1], &z);
        view_.PixelToViewF(x + 1, row, &box[2], &box[3], &z);
        SelFilter filter;
        filter.pickFlags = SOLID_PICK_FACES;
        SelHit hit;
        return block->PickTest(&filter, box, &hit, true) == 1 && hit.kind == 6;
    };
    EXPECT_TRUE(click(left + 1));
    EXPECT_TRUE(click(right - 1));
    EXPECT_FALSE(click(left - 3));
    EXPECT_FALSE(click(right + 3));
    view_.SetPerspective(0);
    DocEntities()->Clear(true);
    View_InstallEnv(before);
}

// Edges that draw otherwise than a plain line in the solid's pen keep their own curves in a
// moving frame drawn from coarse triangles: a dashed pen, arrowheads, a highlighted solid. A
// plain one takes the coarse meshing's segments.
TEST_F(MovingFrameTest, EdgesDrawnOtherwiseThanPlainlyKeepTheirCurvesWhileMoving) {
    Open(200, 150, "own edges");
    FitView(20);
    struct Case {
        const char* name;
        std::function<void(SolidClass*)> set;
        bool coarse;
    };
    const Case cases[] = {
        {"plain", [](SolidClass*) {}, true},
        {"a dashed pen", [](SolidClass* s) { s->Header.lineStyle.SetPattern(2); }, false},
        {"arrowheads", [](SolidClass* s) { s->Header.lineStyle.SetArrowEndFlag(1); }, false},
        {"highlighted", [](SolidClass* s) { s->SetHighlighted(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocEntities()->Clear(true);
        SolidClass* sphere = AddBody(Sphere(Pt3D(10, 10, 10), 9), RGB8(0, 96, 192));
        c.set(sphere);
        gRenderOptions->InMotion = 0;
        DrawScene();
        gAppContext->segmentCount = 0;
        DrawScene();
        const int32_t stillSegments = gAppContext->segmentCount;
        gRenderOptions->InMotion = 1;
        DrawScene();
        RENDER_FinishCoarseMeshes();
        RENDER_TakeCoarseDrawn();
        gAppContext->segmentCount = 0;
        DrawScene();
        EXPECT_TRUE(RENDER_TakeCoarseDrawn());
        if (c.coarse) {
            EXPECT_LT(gAppContext->segmentCount, stillSegments);
        } else {
            EXPECT_EQ(gAppContext->segmentCount, stillSegments);
        }
        gRenderOptions->InMotion = 0;
        RENDER_StopCoarseMeshes();
    }
    DocEntities()->Clear(true);
}

}  // namespace
}  // namespace zdtest
