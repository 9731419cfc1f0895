// Contract tests of OpenGL model windows: legacy GL 1.1 drawing into the window's frame
// buffer, the read-back into the window (right way up), clip planes, bitmaps, client arrays,
// the extension the display code looks for, and XOR feedback over the read-back frame.
#include "platform_test_support.h"

#include "platform/plat/gl_context.h"
#include "platform/w32/window_system.h"

#include <GL/gl.h>

namespace zdtest::platform {
namespace {

using zdtest::ui::CountPixels;
using zdtest::ui::SnapshotClient;

class GlTest : public PlatformTest {
protected:
    GlTest() {
        RegisterTestClass("Model", CS_OWNDC);
        window_ = MakeTop("Model", 50, 50, 64, 64);
    }
    ~GlTest() override { plat::GlContext::ReleaseCurrent(); }
    std::unique_ptr<plat::GlContext> Context(HWND w = nullptr) {
        std::string error;
        auto ctx = plat::GlContext::Create(w ? w : window_, &error);
        EXPECT_TRUE(ctx) << error;
        return ctx;
    }
    static void Ortho(int w, int h) {
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    static void Clear(float r, float g, float b) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    HWND window_ = nullptr;
};

int RedInRow(const plat::Image& img, int y) {
    int n = 0;
    for (int x = 0; x < img.Width(); ++x)
        n += img.Pixel(x, y) == plat::Argb(255, 0, 0);
    return n;
}

// OpenGL made ready on the start-up's own thread: the first window takes the context made
// there (current on this thread now), the second one shares with it, and both draw.
TEST_F(GlTest, TheContextPreparedAtStartUpIsTheFirstWindowsAndDraws) {
    plat::GlContext::PrepareInBackground();
    plat::GlContext::PrepareInBackground();  // a second call begins nothing more
    HWND second = MakeTop("Model", 150, 50, 32, 32);
    auto first = Context();
    ASSERT_TRUE(first);
    const uint64_t group = plat::GlContext::ShareGroup();
    auto other = Context(second);
    ASSERT_TRUE(other);
    EXPECT_EQ(plat::GlContext::ShareGroup(), group);
    for (auto* ctx : {first.get(), other.get()}) {
        ASSERT_TRUE(ctx->MakeCurrent());
        Ortho(ctx->Width(), ctx->Height());
        Clear(1, 0, 0);
        ASSERT_TRUE(ctx->SwapBuffers());
        EXPECT_EQ(SnapshotClient(ctx->Window()).Pixel(5, 5), plat::Argb(255, 0, 0));
    }
    plat::GlContext::FinishPreparation();
}

TEST_F(GlTest, ALegacyTriangleIsReadBackTheRightWayUp) {
    auto ctx = Context();
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->Width(), 64);
    EXPECT_EQ(ctx->Height(), 64);
    GLint depth = 0, stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);
    Ortho(64, 64);
    Clear(0, 0, 1);
    glColor3ub(255, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(-0.8f, -0.8f);
    glVertex2f(0.8f, -0.8f);
    glVertex2f(0.0f, 0.8f);
    glEnd();
    ASSERT_TRUE(ctx->SwapBuffers());
    const plat::Image img = SnapshotClient(window_);
    EXPECT_EQ(img.Pixel(32, 32), plat::Argb(255, 0, 0));
    EXPECT_EQ(img.Pixel(0, 0), plat::Argb(0, 0, 255));
    EXPECT_EQ(img.Pixel(63, 63), plat::Argb(0, 0, 255));
    // The apex is at the top of the window: narrow rows above, wide rows below.
    EXPECT_LT(RedInRow(img, 12), RedInRow(img, 52));
    EXPECT_GT(RedInRow(img, 12), 0);
    EXPECT_EQ(zdtest::ui::CompareImages(ctx->ReadPixels(), img), "");
}

TEST_F(GlTest, AUserClipPlaneHalvesAQuad) {
    auto ctx = Context();
    ASSERT_TRUE(ctx);
    Ortho(64, 64);
    Clear(0, 0, 0);
    const GLdouble keepRight[4] = {1, 0, 0, 0};
    glClipPlane(GL_CLIP_PLANE0, keepRight);
    glEnable(GL_CLIP_PLANE0);
    GLint maxPlanes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &maxPlanes);
    EXPECT_GE(maxPlanes, 6);
    glColor3ub(0, 255, 0);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_CLIP_PLANE0);
    ctx->SwapBuffers();
    const plat::Image img = SnapshotClient(window_);
    EXPECT_EQ(CountPixels(img, plat::Argb(0, 255, 0)), 32 * 64);
    EXPECT_EQ(img.Pixel(10, 30), plat::Argb(0, 0, 0));
    EXPECT_EQ(img.Pixel(50, 30), plat::Argb(0, 255, 0));
}

TEST_F(GlTest, BitmapsClientArraysAndLightsWork) {
    auto ctx = Context();
    ASSERT_TRUE(ctx);
    EXPECT_TRUE(ctx->HasExtension("GL_EXT_compiled_vertex_array"));
    EXPECT_FALSE(ctx->HasExtension("GL_EXT_compiled_vertex"));
    EXPECT_NE(plat::GlContext::ProcAddress("glLockArraysEXT"), nullptr);
    EXPECT_NE(plat::GlContext::ProcAddress("glUnlockArraysEXT"), nullptr);
    Ortho(64, 64);
    Clear(1, 1, 1);
    // A 3 x 3 bitmap with unpack alignment 1: rows of one byte each.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLubyte cross[3] = {0x40, 0xE0, 0x40};
    glColor3ub(255, 0, 0);
    glRasterPos2f(0, 0);  // pixel (32, 32) from the bottom
    glBitmap(3, 3, 0, 0, 0, 0, cross);
    // Client arrays.
    const GLfloat quad[8] = {-1, -1, -0.5f, -1, -0.5f, -0.5f, -1, -0.5f};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quad);
    glColor3ub(0, 0, 255);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    // A lit quad facing the light.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat pos[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glColor3ub(0, 200, 0);
    glNormal3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(1, 0.5f);
    glVertex2f(1, 1);
    glVertex2f(0.5f, 1);
    glEnd();
    glDisable(GL_LIGHTING);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ctx->SwapBuffers();
    const plat::Image img = SnapshotClient(window_);
    // Bitmap rows go upwards: the middle row (3 pixels) is at image row 63 - 33.
    EXPECT_EQ(CountPixels(img, plat::Argb(255, 0, 0)), 5);
    EXPECT_EQ(img.Pixel(33, 30), plat::Argb(255, 0, 0));
    EXPECT_EQ(img.Pixel(32, 30), plat::Argb(255, 0, 0));
    EXPECT_EQ(img.Pixel(34, 30), plat::Argb(255, 0, 0));
    EXPECT_EQ(img.Pixel(5, 60), plat::Argb(0, 0, 255));
    const uint32_t lit = img.Pixel(58, 5);
    EXPECT_GT((lit >> 8) & 0xFF, 100u);
    EXPECT_EQ(lit & 0xFF0000u, 0u);
}

TEST_F(GlTest, AnXorRubberBandOverTheFrameErasesExactly) {
    auto ctx = Context();
    ASSERT_TRUE(ctx);
    Ortho(64, 64);
    Clear(0.2f, 0.4f, 0.6f);
    glColor3ub(250, 120, 10);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(0, 1);
    glEnd();
    ctx->SwapBuffers();
    const plat::Image frame = SnapshotClient(window_);
    HDC dc = GetDC(window_);
    HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetROP2(dc, R2_NOTXORPEN);
    Rectangle(dc, 5, 8, 50, 40);
    EXPECT_GT(zdtest::ui::CountDifferences(SnapshotClient(window_), frame), 30);
    Rectangle(dc, 5, 8, 50, 40);
    EXPECT_EQ(zdtest::ui::CompareImages(SnapshotClient(window_), frame), "");
    SelectObject(dc, oldPen);
    ReleaseDC(window_, dc);
    DeleteObject(pen);
}

TEST_F(GlTest, TheFrameFollowsTheClientSizeAndContextsAreSeparate) {
    HWND other = MakeTop("Model", 200, 50, 30, 20);
    auto a = Context();
    auto b = Context(other);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->MakeCurrent());
    Ortho(64, 64);
    Clear(1, 0, 0);
    a->SwapBuffers();
    ASSERT_TRUE(b->MakeCurrent());
    EXPECT_EQ(plat::GlContext::Current(), b.get());
    Ortho(30, 20);
    Clear(0, 1, 0);
    b->SwapBuffers();
    EXPECT_EQ(CountPixels(SnapshotClient(window_), plat::Argb(255, 0, 0)), 64 * 64);
    EXPECT_EQ(CountPixels(SnapshotClient(other), plat::Argb(0, 255, 0)), 30 * 20);
    MoveWindow(window_, 50, 50, 100, 40, TRUE);
    ASSERT_TRUE(a->MakeCurrent());
    EXPECT_EQ(a->Width(), 100);
    EXPECT_EQ(a->Height(), 40);
    Ortho(100, 40);
    Clear(0, 0, 1);
    a->SwapBuffers();
    EXPECT_EQ(CountPixels(SnapshotClient(window_), plat::Argb(0, 0, 255)), 100 * 40);
    b.reset();
    EXPECT_EQ(plat::GlContext::Current(), a.get());
    DestroyWindow(window_);
    EXPECT_FALSE(a->MakeCurrent());
    EXPECT_FALSE(a->SwapBuffers());
}


// A part of the frame handed over lands the right way up in its place, opaque even where the
// frame's alpha is clear, leaves the rest of the window as it was and marks only itself.
TEST_F(GlTest, APartOfTheFrameSwappedIsReadBackOpaqueIntoItsPlaceAndMarksOnlyItself) {
    auto ctx = Context();
    ASSERT_TRUE(ctx);
    const plat::Image old = SnapshotClient(window_);
    Ortho(64, 64);
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4ub(255, 0, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(-0.8f, -0.8f);
    glVertex2f(0.8f, -0.8f);
    glVertex2f(0.0f, 0.8f);
    glEnd();
    const plat::Image frame = ctx->ReadPixels();
    EXPECT_EQ(frame.Pixel(0, 0), plat::Argb(0, 0, 255));
    w32::detail::TakeDirtyRegions();
    ASSERT_TRUE(ctx->SwapBuffersPart(8, 4, 40, 60));
    QRegion marked;
    for (const auto& d : w32::detail::TakeDirtyRegions())
        marked += d.region;
    POINT client{0, 0};
    ClientToScreen(window_, &client);
    EXPECT_EQ(marked, QRegion(QRect(client.x - 50 + 8, client.y - 50 + 4, 32, 56)));
    const plat::Image shown = SnapshotClient(window_);
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inPart = x >= 8 && x < 40 && y >= 4 && y < 60;
            wrong += shown.Pixel(x, y) != (inPart ? frame.Pixel(x, y) : old.Pixel(x, y));
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shown.Pixel(32, 20), plat::Argb(255, 0, 0));  // below the apex, in the part
}

// Each channel of a colour with red, green and blue all different (and see-through) reaches its
// own place in the window and in a read of the frame, opaque, however the frame buffer orders
// its bytes.
TEST_F(GlTest, EveryChannelIsReadBackInItsPlaceAndOpaque) {
    auto ctx = Context();
    ASSERT_TRUE(ctx);
    Ortho(64, 64);
    glClearColor(0.2f, 0.4f, 0.6f, 0.3f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4ub(250, 10, 130, 20);
    glBegin(GL_TRIANGLES);
    glVertex2f(-0.8f, -0.8f);
    glVertex2f(0.8f, -0.8f);
    glVertex2f(0.0f, 0.8f);
    glEnd();
    const uint32_t back = plat::Argb(51, 102, 153), drawn = plat::Argb(250, 10, 130);
    const plat::Image frame = ctx->ReadPixels();
    EXPECT_EQ(frame.Pixel(1, 1), back);
    EXPECT_EQ(frame.Pixel(32, 40), drawn);
    ASSERT_TRUE(ctx->SwapBuffers());
    const plat::Image shown = SnapshotClient(window_);
    EXPECT_EQ(shown.Pixel(1, 1), back);
    EXPECT_EQ(shown.Pixel(32, 40), drawn);
}

}  // namespace
}  // namespace zdtest::platform
