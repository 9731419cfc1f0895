// The OpenGL layer on a headless window: frame set-up (background, gradient, shading and
// material by mode), drawing state, lights, facets, polylines, marks and clip planes.
#include "display/gl_test_support.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "common/scripted_alerts.h"
#include "display/light_list.h"
#include "drafting/pict_class.h"
#include "drafting/pict_images.h"
#include "facets/facet_cache.h"

namespace zdtest {
namespace {

using plat::Argb;

// Draws small frames into a headless window and compares the pixels or the OpenGL state with what
// each drawing mode should give. The tests follow one path: they set colours and options, open a
// frame with Begin(mode), draw, and take the finished picture from End(). State that belongs to
// the frame is queried between those two calls. Options, lights and gAppContext flags are shared
// by the drawing layer, so a changed value lasts until something sets it again. Several tests
// therefore put values back before their next step.
class SysGlTest : public GlDisplayTest {};

// One facet record.
MeshFace Facet(int a, int b, int c, int d = -1) {
    // Each corner uses the same number for its point and its normal, so both arrays must run in
    // parallel. The default -1 in the fourth slot makes a triangle; index 0 could not serve for
    // that, as it is a valid corner.
    MeshFace f;
    f.vertex[0] = f.normal[0] = a;
    f.vertex[1] = f.normal[1] = b;
    f.vertex[2] = f.normal[2] = c;
    f.vertex[3] = f.normal[3] = d;
    return f;
}

// A square of side 2s in the plane z = 0 as one quad, normals n.
struct Square {
    explicit Square(float s, DPt3D n = DPt3D(0, 0, 1)) {
        // The corners run counter-clockwise seen from +z, whatever normal is passed in. A caller
        // can thus store a normal that disagrees with the winding, as the test of facets seen from
        // behind does with (0, 0, -1).
        v[0] = DPt3D(-s, -s, 0);
        v[1] = DPt3D(s, -s, 0);
        v[2] = DPt3D(s, s, 0);
        v[3] = DPt3D(-s, s, 0);
        for (DPt3D& k : normals)
            k = n;
        f = Facet(0, 1, 2, 3);
    }
    // Hands over the square's own normals array, not a copy, so a repair made during drawing can
    // be read back from the square afterwards. Colours, when given, are three bytes per corner, 12
    // for the quad.
    int16_t Draw(int16_t normalMode, int16_t kind, const uint8_t* colours = nullptr) {
        return SYS_DrawFacets(&f, 1, v, 4, normals, normalMode, 4, kind, colours, 0);
    }
    DPt3D v[4];
    DPt3D normals[4];
    MeshFace f;
};

TEST_F(SysGlTest, FrameIsClearedToTheBackgroundAndTheGradientRunsTopToBottom) {
    // With the gradient off, the first gradient colour fills the whole frame, so the exact count
    // of all pixels can be expected.
    Colours().SetGradientEnabled(false);
    Colours().SetGradientColors(RGB8(10, 200, 30), RGB8(0, 0, 250));
    ASSERT_TRUE(Begin(3));
    plat::Image img = End();
    EXPECT_EQ(ui::CountPixels(img, Argb(10, 200, 30)), width_ * height_);

    Colours().SetGradientEnabled(true);
    ASSERT_TRUE(Begin(3));
    img = End();
    for (int x : {0, 31, 63}) {
        const uint32_t top = img.Pixel(x, 0), bottom = img.Pixel(x, 63);
        // The outermost rows are sampled half a pixel inside the edge, so they are not quite the
        // end colours. With 64 rows and an even blend, green at the top is about 200 - 200 * 0.5 /
        // 64 = 198.4, well within the tolerance of 6.
        EXPECT_NEAR(Red(top), 10, 6);
        EXPECT_NEAR(Green(top), 200, 6);
        EXPECT_NEAR(Blue(top), 30, 6);
        EXPECT_NEAR(Red(bottom), 0, 6);
        EXPECT_NEAR(Green(bottom), 0, 6);
        EXPECT_NEAR(Blue(bottom), 250, 6);
    }

    // The own view of a drawing view is not cleared: the last frame's picture stays.
    Colours().SetGradientEnabled(false);
    // Red occurs nowhere in the previous picture, so a frame that cleared the window after all
    // would differ from img at once.
    Colours().SetBackground(RGB8(255, 0, 0));
    view_.viewKind = 1;
    ASSERT_TRUE(Begin(3));
    EXPECT_EQ(ui::CompareImages(End(), img), "");
}

TEST_F(SysGlTest, TheBackgroundPictureWinsOverTheGradient) {
    TempDir dir;
    const std::string path = dir.file("back.bmp");
    // A 2 x 2 picture, 24 bits: every pixel (40, 80, 120).
    const unsigned char bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0,
                                 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 120, 80, 40, 120, 80, 40,
                                 0, 0, 120, 80, 40, 120, 80, 40, 0, 0};
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bmp, 1, sizeof bmp, f);
    std::fclose(f);
    // The gradient stays on while the picture is enabled, so this shows which of the two wins and
    // not merely that a picture can be drawn.
    Colours().SetGradientEnabled(true);
    Colours().SetBackgroundImageEnabled(true);
    Colours().SetBackgroundImageFile(path);
    ASSERT_TRUE(Begin(3));
    plat::Image img = End();
    EXPECT_EQ(ui::CountPixels(img, Argb(40, 80, 120)), width_ * height_);
    // Without a picture that loads, the gradient is drawn.
    Colours().SetBackgroundImageFile(dir.file("missing.bmp"));
    // The picture loaded for the first frame is dropped, so it cannot stand in for the file that
    // does not exist.
    Colours().FreeBackgroundImage();
    Colours().SetGradientColors(RGB8(255, 255, 255), RGB8(0, 0, 0));
    ASSERT_TRUE(Begin(3));
    img = End();
    EXPECT_GT(Brightness(img.Pixel(5, 0)), 700);
    EXPECT_LT(Brightness(img.Pixel(5, 63)), 30);
}

TEST_F(SysGlTest, BackgroundPicturesOfOtherFormatsAreDrawnTheRightWayUp) {
    TempDir dir;
    // 16 x 16: the top half (40, 80, 120), the bottom half (200, 60, 30).
    PictRaster image;
    // The two halves differ in colour so that a picture drawn upside down is noticed; a plain one
    // would look the same either way.
    image.width = image.height = 16;
    image.rgba.resize(image.Bytes());
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            // Pixels are packed row by row with four bytes each, the top row first. Pixel x = 3, y
            // = 2 starts at byte (2 * 16 + 3) * 4 = 140.
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 16 + x) * 4];
            const bool top = y < 8;
            p[0] = top ? 40 : 200;
            p[1] = top ? 80 : 60;
            p[2] = top ? 120 : 30;
            p[3] = 255;
        }
    for (const char* name : {"back.jpg", "back.png", "back.tif"}) {
        const std::string path = dir.file(name);
        std::string error;
        ASSERT_TRUE(PICT_WriteImageFile(image, path.c_str(), &error)) << error;
        // Releasing the picture on each pass keeps the one from the previous format from
        // satisfying the checks for the next.
        Colours().FreeBackgroundImage();
        Colours().SetBackgroundImageEnabled(true);
        Colours().SetBackgroundImageFile(path);
        ASSERT_TRUE(Begin(3));
        const plat::Image img = End();
        // Compares the three low bytes of the pixels one by one and ignores alpha. A difference of
        // up to 6 per channel is accepted because JPEG does not keep colours exactly.
        const auto near = [](uint32_t a, uint32_t b) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6)
                    return false;
            return true;
        };
        // The samples lie in the middle of each half, at rows 8 and 56 of 64, away from the border
        // where scaling and JPEG blend the two colours.
        EXPECT_TRUE(near(img.Pixel(width_ / 2, height_ / 8), Argb(40, 80, 120)))
            << name << std::hex << " " << img.Pixel(width_ / 2, height_ / 8);
        EXPECT_TRUE(near(img.Pixel(width_ / 2, height_ * 7 / 8), Argb(200, 60, 30)))
            << name << std::hex << " " << img.Pixel(width_ / 2, height_ * 7 / 8);
    }
    Colours().FreeBackgroundImage();
}

// The backgrounds leave the drawing state as they found it: what is drawn after them takes
// its colour, material, shading, tests, texture and matrix mode from before.
TEST_F(SysGlTest, TheBackgroundsGiveBackTheStateTheyChange) {
    struct State {
        GLboolean depthMask, lighting, depthTest, blend, texture2D;
        GLint shade, binding, envMode, matrixMode;
        std::array<GLfloat, 4> colour, diffuse;
        // The defaulted comparison covers every member, so a value added to the struct is compared
        // without further code, provided read() fills it as well.
        bool operator==(const State&) const = default;
    };
    auto read = [] {
        State s{};
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
        s.lighting = glIsEnabled(GL_LIGHTING);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.blend = glIsEnabled(GL_BLEND);
        s.texture2D = glIsEnabled(GL_TEXTURE_2D);
        glGetIntegerv(GL_SHADE_MODEL, &s.shade);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.envMode);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetFloatv(GL_CURRENT_COLOR, s.colour.data());
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, s.diffuse.data());
        return s;
    };
    PictRaster raster;
    raster.width = raster.height = 2;
    // Every byte is 200, alpha included, so the picture is partly transparent as well as textured.
    raster.rgba.assign(raster.Bytes(), 200);
    PictClass picture(raster, 0);
    const RGB8 top(10, 200, 30), bottom(0, 0, 250);
    const struct {
        const char* name;
        std::function<void()> draw;
    } backgrounds[] = {
        {"the gradient", [&] { SYS_DrawGradientBackground(&top, &bottom); }},
        {"a picture", [&] { picture.DrawGeometry(7); }},
    };
    GLuint texture = 0;
    // Each background gets a frame of its own. The texture is created inside the first one,
    // because OpenGL names can be made only with a context current, and it is then kept for the
    // second pass.
    for (const auto& b : backgrounds) {
        ASSERT_TRUE(Begin(3));
        if (!texture)
            glGenTextures(1, &texture);
        // The values set from here on are mostly unlike the OpenGL defaults: a bound texture,
        // GL_ADD, flat shading, the texture matrix. A background that merely reset to defaults
        // instead of restoring what it found would fail the comparison.
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glDepthMask(GL_TRUE);
        glShadeModel(GL_FLAT);
        glMatrixMode(GL_TEXTURE);
        glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
        const State before = read();
        b.draw();
        EXPECT_TRUE(read() == before) << b.name;
        // Puts back the matrix mode and the texture state before the frame closes, so the next
        // pass does not inherit them.
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        End();
    }
    glDeleteTextures(1, &texture);
}

// The 3D arrows and a picture at its corners leave the drawing state as they found it, from
// two opposite starting states: every enable, test, function, shading and texture they change
// comes back.
TEST_F(SysGlTest, ArrowsAndPicturesGiveBackTheStateTheyChange) {
    struct State {
        std::array<GLboolean, 7> enabled;
        GLboolean depthMask;
        GLint depthFunc, blend[4], alphaFunc, shade, binding, envMode;
        GLfloat alphaRef;
        bool operator==(const State&) const = default;
    };
    constexpr GLenum kCapabilities[7] = {GL_LIGHTING,   GL_DEPTH_TEST, GL_BLEND,
                                         GL_TEXTURE_2D, GL_ALPHA_TEST, GL_CULL_FACE,
                                         GL_COLOR_MATERIAL};
    constexpr GLenum kBlend[4] = {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA,
                                  GL_BLEND_DST_ALPHA};
    // Reads the state the drawers may touch. The four blend factors are queried separately because
    // colour and alpha can have different ones, and a drawer could change just one pair.
    auto read = [&] {
        State s{};
        for (int i = 0; i < 7; ++i)
            s.enabled[i] = glIsEnabled(kCapabilities[i]);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
        glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
        for (int i = 0; i < 4; ++i)
            glGetIntegerv(kBlend[i], &s.blend[i]);
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &s.alphaFunc);
        glGetFloatv(GL_ALPHA_TEST_REF, &s.alphaRef);
        glGetIntegerv(GL_SHADE_MODEL, &s.shade);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.envMode);
        return s;
    };
    GLuint texture = 0;
    // Puts every compared value into one of two opposite states. One state alone would miss some
    // faults: a drawer that ends by disabling blending passes when blending was off before, and
    // fails when it was on.
    auto set = [&](bool on) {
        for (GLenum c : kCapabilities)
            on ? glEnable(c) : glDisable(c);
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        glDepthFunc(on ? GL_GREATER : GL_LEQUAL);
        glBlendFunc(on ? GL_SRC_ALPHA : GL_ONE, on ? GL_ONE : GL_ZERO);
        glAlphaFunc(on ? GL_LESS : GL_ALWAYS, on ? 0.25f : 0.0f);
        glShadeModel(on ? GL_FLAT : GL_SMOOTH);
        glBindTexture(GL_TEXTURE_2D, on ? texture : 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, on ? GL_ADD : GL_MODULATE);
    };
    PictRaster raster;
    raster.width = raster.height = 2;
    raster.rgba.assign(raster.Bytes(), 200);
    PictClass picture(raster, 1);
    // The corners are listed as two diagonals, first (-1, -1) to (1, 1), then (-1, 1) to (1, -1),
    // and not in order around the edge.
    const Pt3D corners[4] = {Pt3D(-1, -1, 0), Pt3D(1, 1, 0), Pt3D(-1, 1, 0), Pt3D(1, -1, 0)};
    // Installing a null pointer answers the operations that were installed before, which is how
    // the test gets hold of them. They must be installed again at once, or later pictures would
    // find none.
    PictTextureOps* const ops = PictClass_InstallTextureOps(nullptr);  // the OpenGL side's
    PictClass_InstallTextureOps(ops);
    ASSERT_NE(ops, nullptr);
    const struct {
        const char* name;
        std::function<void()> draw;
    } drawers[] = {
        {"an arrow",
         [] { SYS_DrawArrow3D(Pt3D(-0.5, 0, 0), Pt3D(0, 0, 1), Pt3D(0.8, 0, 0), 0.05); }},
        {"a turning arrow",
         [] { SYS_DrawRotationArrow(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.5); }},
        {"a picture at its corners", [&] { ops->DrawQuad(&picture, corners); }},
    };
    for (bool on : {true, false})
        for (const auto& d : drawers) {
            ASSERT_TRUE(Begin(3));
            if (!texture)
                glGenTextures(1, &texture);
            set(on);
            // The state is read after set() and directly before the drawer, so whatever Begin
            // changed is not counted against the drawer.
            const State before = read();
            d.draw();
            EXPECT_TRUE(read() == before) << d.name << (on ? " (all on)" : " (all off)");
            set(false);
            End();
        }
    glDeleteTextures(1, &texture);
}

TEST_F(SysGlTest, ShadingLightsAndHighlightFollowTheMode) {
    struct Case {
        int16_t mode;
        GLint shade;
        bool lights;
        float specular;
    };
    // The rows cover the combinations that occur: lit and flat (2), lit and smooth (3, 4), lit
    // with a highlight (5, 6), unlit and flat (7), unlit and smooth (9).
    for (const Case& c : {Case{2, GL_FLAT, true, 0}, Case{3, GL_SMOOTH, true, 0},
                          Case{4, GL_SMOOTH, true, 0}, Case{5, GL_SMOOTH, true, 1},
                          Case{6, GL_SMOOTH, true, 1}, Case{7, GL_FLAT, false, 0},
                          Case{9, GL_SMOOTH, false, 0}}) {
        // The light count is taken back to zero before each frame, so lights counted later were
        // set up by this frame and not by the mode before it.
        SYS_ResetLights();
        ASSERT_TRUE(Begin(c.mode)) << c.mode;
        GLint shade = 0;
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        EXPECT_EQ(shade, c.shade) << c.mode;
        EXPECT_EQ(SYS_GetLightsUsed() > 0, c.lights) << c.mode;
        // The starting values of -1 are none of the expected results, so a query that writes
        // nothing cannot pass as a highlight of 0.
        GLfloat specular[4] = {-1, -1, -1, -1}, shininess = -1;
        glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
        EXPECT_EQ(specular[0], c.specular) << c.mode;
        EXPECT_EQ(shininess, c.specular ? 25.0f : 0.0f) << c.mode;
        End();
    }
}

TEST_F(SysGlTest, NoFrameWithoutAContextWhileStartingOrForAMinimisedWindow) {
    gStartupDone = 0;
    EXPECT_FALSE(Begin(3));
    gStartupDone = 1;
    w32::ShowWindow(window_, w32::SW_MINIMIZE);
    EXPECT_FALSE(Begin(3));
    w32::ShowWindow(window_, w32::SW_RESTORE);
    EXPECT_TRUE(Begin(3));
    End();
    // A window without a context: the frame is refused (reported once), nothing is drawn.
    SYS_3DLibRelease(window_);
    SYS_SetCurrentWindow(window_);
    // Boxes are counted relative to this point. Two refused frames follow but raise the count by
    // one, since the missing context is reported once and not on each attempt to draw.
    const int32_t asked = MessageBox_Count();
    EXPECT_FALSE(Begin(3));
    EXPECT_FALSE(Begin(3));
    EXPECT_EQ(MessageBox_Count(), asked + 1);
    EXPECT_EQ(SYS_3DCommand(1, &view_, 3), 0);
    // A failure noticed inside a frame is shown only after the frame.
    gAppContext->glFrameOpen = 1;
    // The open-frame flag was set by hand, as the window has no context left to open a real frame.
    // While it is set the message is held back: the count stays at asked + 1 until the flag is
    // cleared and SYS_FlushErrors shows it.
    SYS_ShowLastError("another failure");
    EXPECT_EQ(MessageBox_Count(), asked + 1);
    gAppContext->glFrameOpen = 0;
    SYS_FlushErrors();
    EXPECT_EQ(MessageBox_Count(), asked + 2);
    gAppContext->glAvailable = 0;
    EXPECT_EQ(SYS_3DCommand(2, &view_, 3), 0);
}

// The alphas expected first are the opaque share of 255 with the fraction dropped: 50 percent
// gives 127.5 and so 127. For 80 percent the result is 50 and not 51, which fits 1 - 0.8 being
// slightly below 0.2 in binary floating point.
TEST_F(SysGlTest, DrawingStateOutsideAndInsideAFrame) {
    // Alpha of transparency percentages.
    for (auto [p, a] : {std::pair{20.0, 204}, {50.0, 127}, {80.0, 50}, {100.0, 0}})
        EXPECT_EQ(SYS_AlphaOfPercent(p), a) << p;
    // Alpha A is current as soon as it is set, while alpha B is read back after SYS_UseAlphaB has
    // selected it. Both calls take a transparency percentage, but the current alpha is a byte from
    // 0 to 255.
    SYS_SetAlphaA(50);
    EXPECT_EQ(SYS_GetCurrentAlpha(), 127);
    SYS_SetAlphaB(20);
    SYS_UseAlphaB();
    EXPECT_EQ(SYS_GetCurrentAlpha(), 204);
    // Back to opaque, or the alpha of 204 would carry over into the drawing that follows.
    SYS_SetCurrentAlpha(255);

    // Lighting by mode: 12 changes nothing.
    SYS_SetLightingForMode(3);
    // Mode 3 has just switched lighting on, so the check after this one proves that the unknown
    // mode left it alone and did not merely find it off.
    EXPECT_EQ(SYS_SetLightingForMode(12), 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(SYS_SetLightingForMode(7), 1);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    // Transparency acts only inside a frame.
    glDisable(GL_BLEND);
    SYS_SetTransparencyState(0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    ASSERT_TRUE(Begin(3));
    // State 0 turns blending on and depth writing off, so a transparent surface does not hide what
    // is drawn behind it later. State 1 turns blending off again. The same call before Begin had
    // no effect.
    SYS_SetTransparencyState(0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_FALSE(depthMask);
    SYS_SetTransparencyState(1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    End();

    // Capabilities change only when they differ; the previous state is answered.
    glEnable(GL_CULL_FACE);
    // The answer is the state before the call. Culling is already on, so enabling answers
    // non-zero; the first disable answers non-zero too, and the second answers 0 because nothing
    // was left to switch off.
    EXPECT_NE(SYS_EnableState(GL_CULL_FACE), 0);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_NE(SYS_DisableState(GL_CULL_FACE), 0);
    EXPECT_EQ(SYS_DisableState(GL_CULL_FACE), 0);

    // The line width is stored without OpenGL and answered with it.
    gAppContext->glAvailable = 0;
    // The answer 0 means that the width did not reach OpenGL, yet 3 is remembered. Once OpenGL is
    // back, setting 2 therefore answers 3 as the previous width.
    EXPECT_EQ(SYS_SetLineWidth(3), 0);
    EXPECT_EQ(SYS_GetLineWidth(), 3);
    EXPECT_EQ(SYS_SetLineStipple(1), 0);
    EXPECT_EQ(SYS_DrawPoint(5, Pt3D(0, 0, 0)), 0);
    glEnable(GL_DEPTH_TEST);
    SYS_SetDepthTest(0);  // no OpenGL: nothing changes
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    gAppContext->glAvailable = 1;
    EXPECT_EQ(SYS_SetLineWidth(2), 3);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.0f);

    // The colour goes to OpenGL with the current alpha and is remembered.
    SYS_SetCurrentAlpha(204);
    const RGB8 c(255, 0, 51);
    // The bytes reach OpenGL as fractions of 255: blue 51 becomes 0.2 and the current alpha 204
    // becomes 0.8.
    EXPECT_EQ(SYS_SetColor(&c), 1);
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[0], 1.0f);
    EXPECT_FLOAT_EQ(current[2], 0.2f);
    EXPECT_FLOAT_EQ(current[3], 0.8f);
    EXPECT_EQ(SYS_GetSavedColor().blue, 51);
}

TEST_F(SysGlTest, ClipPlanesAreStoredLoadedAndClipAQuad) {
    // OpenGL promises at least six clip planes, so numbers 0 to 5 can be relied on. Number 6 is
    // the first one refused, even where the implementation offers more.
    EXPECT_EQ(SYS_GetMaxClipPlanes() >= 6, true);
    const double half[4] = {1, 0, 0, 0};  // keeps x >= 0
    SYS_SetClipPlane(6, half, 1);
    double eq[4];
    EXPECT_FALSE(SYS_GetClipPlane(6, eq));
    SYS_SetClipPlane(0, half, 1);
    ASSERT_TRUE(SYS_GetClipPlane(0, eq));
    EXPECT_EQ(eq[0], 1.0);
    EXPECT_FALSE(SYS_IsClipPlaneEnabled(0));  // stored and loaded, not enabled

    TopView();
    Colours().SetBackground(RGB8(0, 0, 0));
    Square square(2.0f);
    const uint8_t whiteCorners[12] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    // The option has to be set before Begin, since the frame's start is what enables the stored
    // planes. The enabled flag is checked inside the frame, and the white pixels then show whether
    // the cut really took effect.
    auto whitePixels = [&](bool clip, bool enabled) {
        gRenderOptions->UseClipPlanes = clip ? 1 : 0;
        EXPECT_TRUE(Begin(1));
        EXPECT_EQ(SYS_IsClipPlaneEnabled(0), enabled);
        square.Draw(2, DRAW_KIND_VERTEX_COLOURS, whiteCorners);
        return ui::CountPixels(End(), Argb(255, 255, 255));
    };
    EXPECT_EQ(whitePixels(false, false), width_ * height_);
    // The plane keeps x >= 0 and the square fills the window, so the right half remains: 64 * 64 /
    // 2 = 2048 pixels.
    EXPECT_EQ(whitePixels(true, true), width_ * height_ / 2);

    // A null equation removes the stored plane. Clipping is still requested in the last frame, but
    // there is nothing left to enable and the whole square shows.
    SYS_SetClipPlane(0, nullptr, 0);
    EXPECT_FALSE(SYS_GetClipPlane(0, eq));
    EXPECT_EQ(whitePixels(true, false), width_ * height_);
}

// A frame's end hands the picture to the window and lets the implementation free what it kept
// for the frame: the frame buffer keeps every pixel (a drawing view's next frame starts from
// it) and the drawing state is the one the frame left, moving or still.
TEST_F(SysGlTest, AFramesEndLeavesItsPixelsAndTheDrawingState) {
    struct State {
        GLint matrixMode = 0, polygonMode[2] = {0, 0};
        GLfloat modelView[16] = {}, projection[16] = {};
        GLboolean cull = 0, clip = 0, lighting = 0;
        bool operator==(const State& o) const {
            // The matrices are compared bit by bit without a tolerance. Nothing should have
            // recomputed them between the two readings, so even a rounding difference would mean
            // they were touched.
            return matrixMode == o.matrixMode && polygonMode[0] == o.polygonMode[0] &&
                   polygonMode[1] == o.polygonMode[1] &&
                   std::memcmp(modelView, o.modelView, sizeof modelView) == 0 &&
                   std::memcmp(projection, o.projection, sizeof projection) == 0 &&
                   cull == o.cull && clip == o.clip && lighting == o.lighting;
        }
    };
    auto now = [] {
        State st;
        glGetIntegerv(GL_MATRIX_MODE, &st.matrixMode);
        glGetIntegerv(GL_POLYGON_MODE, st.polygonMode);
        glGetFloatv(GL_MODELVIEW_MATRIX, st.modelView);
        glGetFloatv(GL_PROJECTION_MATRIX, st.projection);
        st.cull = glIsEnabled(GL_CULL_FACE);
        st.clip = glIsEnabled(GL_CLIP_PLANE0);
        st.lighting = glIsEnabled(GL_LIGHTING);
        return st;
    };
    TopView();
    Colours().SetGradientEnabled(false);
    Colours().SetBackground(RGB8(0, 0, 0));
    const double half[4] = {1, 0, 0, 0};
    const uint8_t whiteCorners[12] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        gRenderOptions->InMotion = moving ? 1 : 0;
        ASSERT_TRUE(Begin(3));
        // The square is drawn before the state is altered, so neither the cut nor the line mode
        // reaches it. With side 1 in a view 2 units wide it covers 32 * 32 = 1024 pixels, a
        // quarter of the window.
        Square(0.5f).Draw(2, DRAW_KIND_VERTEX_COLOURS, whiteCorners);
        // A state unlike the frame's start: turned, culling, a cut, lines, another matrix.
        glRotated(30.0, 0, 0, 1);
        glEnable(GL_CULL_FACE);
        glClipPlane(GL_CLIP_PLANE0, half);
        glEnable(GL_CLIP_PLANE0);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glMatrixMode(GL_PROJECTION);
        const State before = now();
        const plat::Image shown = End();
        EXPECT_TRUE(now() == before);
        EXPECT_EQ(ui::CountPixels(shown, Argb(255, 255, 255)), width_ * height_ / 4);
        std::vector<uint32_t> kept(static_cast<size_t>(width_) * height_);
        // OpenGL returns the bottom row first while the image counts from the top, hence the row
        // height_ - 1 - y below. Alpha is forced to 255 before comparing, so only colour
        // differences count.
        glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, kept.data());
        int differing = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                differing += (kept[static_cast<size_t>(height_ - 1 - y) * width_ + x] |
                              0xFF000000u) != shown.Pixel(x, y);
        EXPECT_EQ(differing, 0);
        // The frame's end leaves the state as it was, so the changes must be undone here;
        // otherwise the second pass would start with line drawing, culling and the cut still on.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_CLIP_PLANE0);
        glDisable(GL_CULL_FACE);
        glMatrixMode(GL_MODELVIEW);
    }
    gRenderOptions->InMotion = 0;
}

TEST_F(SysGlTest, LightsTakeTheirPositionsConesAndNumbers) {
    // OpenGL transforms a light's position by the current model-view matrix and answers it in eye
    // coordinates. The plain view lets the positions below be compared with the numbers given to
    // the lights.
    PlainOrtho();
    SYS_ResetLights();
    const int32_t max = SYS_GetMaxLights();
    // OpenGL guarantees eight lights. The steps below need room for a distant light, a spot and
    // both ends of a line before the rest are filled up.
    ASSERT_GE(max, 8);
    auto position = [](int n) {
        std::array<GLfloat, 4> p{};
        glGetLightfv(GL_LIGHT0 + n, GL_POSITION, p.data());
        return p;
    };
    LightClass distant(LIGHT_DISTANT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1.0);
    LightClass spot(LIGHT_SPOT, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 1.0);
    spot.MutableData().coneAngle = 60;
    ASSERT_EQ(SYS_SetupLights(&distant), 1);
    ASSERT_EQ(SYS_SetupLights(&spot), 1);
    // A fourth coordinate of 0 marks a direction and 1 a place. The distant light shines along (0,
    // 0, -1), and OpenGL wants the direction towards the light, so z comes back as +1.
    EXPECT_EQ(position(0)[3], 0.0f);
    EXPECT_EQ(position(0)[2], 1.0f);  // towards the light
    EXPECT_EQ(position(1)[3], 1.0f);
    GLfloat cutoff = 0;
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    // OpenGL measures the cut-off from the axis of the cone, half of the full cone angle: 60
    // becomes 30.
    EXPECT_EQ(cutoff, 30.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    // Ambient lights set the light-model ambient, the last one wins, no light number used.
    LightClass ambient(LIGHT_AMBIENT, 0.5);
    ambient.SetPen(RGB8(255, 0, 0));
    ASSERT_EQ(SYS_SetupLights(&ambient), 1);
    ambient.SetPen(RGB8(0, 255, 0));
    ASSERT_EQ(SYS_SetupLights(&ambient), 1);
    GLfloat model[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model);
    // The red ambient is gone and not added to: the result is green 1.0 times the intensity 0.5.
    // The count of used lights stays at 2.
    EXPECT_EQ(model[0], 0.0f);
    EXPECT_EQ(model[1], 0.5f);
    EXPECT_EQ(SYS_GetLightsUsed(), 2);

    // A line light takes two lights; with one left only its first end shines.
    LightClass line(LIGHT_LINE, 1.0);
    const Pt3D ends[2] = {Pt3D(1, 0, 0), Pt3D(5, 0, 0)};
    line.AssignPts(ends, 2);
    ASSERT_EQ(SYS_SetupLights(&line), 1);
    EXPECT_EQ(SYS_GetLightsUsed(), 4);
    // The line took light numbers 2 and 3, and number 3 holds its second end at x = 5.
    EXPECT_EQ(position(3)[0], 5.0f);
    LightClass point(LIGHT_POINT, Pt3D(0, 0, 0), Pt3D(0, 0, 0), 1.0);
    // Point lights fill all numbers but the last. With 8 lights the count goes from 4 to 7, and
    // the line then gets number 7 alone, which holds its first end at x = 1.
    while (SYS_GetLightsUsed() < max - 1)
        SYS_SetupLights(&point);
    ASSERT_EQ(SYS_SetupLights(&line), 1);
    EXPECT_EQ(SYS_GetLightsUsed(), max);
    EXPECT_EQ(position(max - 1)[0], 1.0f);
    // More lights than OpenGL has: skipped; ambients still apply.
    EXPECT_EQ(SYS_SetupLights(&point), 0);
    ambient.SetPen(RGB8(0, 0, 255));
    EXPECT_EQ(SYS_SetupLights(&ambient), 1);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model);
    EXPECT_EQ(model[2], 0.5f);

    SYS_ResetLights();
    EXPECT_EQ(SYS_GetLightsUsed(), 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    // The -1 values show whether the function writes at all: falloff 9 leaves them untouched,
    // while falloff 5 sets the quadratic term to 1.
    float c = -1, l = -1, q = -1;
    SYS_FalloffToAttenuation(9, &c, &l, &q);
    EXPECT_EQ(c, -1.0f);
    SYS_FalloffToAttenuation(5, &c, &l, &q);
    EXPECT_EQ(q, 1.0f);
}

TEST_F(SysGlTest, FacetNormalsAreRepairedFlippedAndComputed) {
    ASSERT_TRUE(Begin(3));
    PlainOrtho();
    // A zero corner normal: drawn as (0, 0, 1), repaired in place, marked in colour until the
    // next facet drawing.
    const RGB8 grey(100, 100, 100);
    SYS_SetColor(&grey);
    Square square(0.5f);
    // A zero normal has no direction and cannot be lit, which is why drawing has to replace it.
    square.normals[2] = DPt3D(0, 0, 0);
    ASSERT_EQ(square.Draw(2, 3), 1);
    EXPECT_EQ(square.normals[2].z, 1.0f);
    EXPECT_TRUE(SYS_IsColorDirty());
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 10 / 255.0f);
    EXPECT_FLOAT_EQ(colour[3], 128 / 255.0f);
    Square other(0.5f);
    // Drawing a sound facet ends the marking: the dirty flag is cleared and the grey set by
    // SYS_SetColor comes back without being set again.
    other.Draw(2, 3);
    EXPECT_FALSE(SYS_IsColorDirty());
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 100 / 255.0f);

    // Collinear corners drawn flat get (0, 0, 1).
    DPt3D line[3] = {DPt3D(0, 0, 0), DPt3D(1, 1, 1), DPt3D(2, 2, 2)};
    DPt3D normals[3] = {DPt3D(1, 0, 0), DPt3D(1, 0, 0), DPt3D(1, 0, 0)};
    MeshFace f = Facet(0, 1, 2);
    // Points on one line span no plane, so their cross product is zero and cannot be made a unit
    // normal. The stored normals are (1, 0, 0), so a result of (0, 0, 1) cannot have come from the
    // array.
    ASSERT_EQ(SYS_DrawFacets(&f, 1, line, 3, normals, 2, 3, DRAW_KIND_FLAT, nullptr, 0), 1);
    GLfloat n[3];
    glGetFloatv(GL_CURRENT_NORMAL, n);
    EXPECT_EQ(n[2], 1.0f);
    EXPECT_EQ(n[0], 0.0f);

    // Missing arrays, or OpenGL not available: nothing.
    EXPECT_EQ(SYS_DrawFacets(&f, 1, line, 3, nullptr, 2, 3, 3, nullptr, 0), 0);
    gAppContext->glAvailable = 0;
    EXPECT_EQ(SYS_DrawFacets(&f, 1, line, 3, normals, 2, 3, 3, nullptr, 0), 0);
    gAppContext->glAvailable = 1;
    End();
}

TEST_F(SysGlTest, FacetsSeenFromBehindAreLitWhenTurnedToTheViewer) {
    TopView();
    Colours().SetBackground(RGB8(0, 0, 0));
    const RGB8 grey(200, 200, 200);
    // The square's normal points away from the viewer (who looks down -z).
    Square square(2.0f, DPt3D(0, 0, -1));
    // Draws the square in a frame of its own and answers the middle pixel. Normal mode 2 takes the
    // normal as stored, pointing away from the viewer; mode 3 turns it round, so the same square
    // becomes much brighter.
    auto centre = [&](int16_t normalMode, int16_t kind) {
        EXPECT_TRUE(Begin(3));
        SYS_SetColor(&grey);
        square.Draw(normalMode, kind);
        return End().Pixel(32, 32);
    };
    const uint32_t stored = centre(2, 3);
    const uint32_t turned = centre(3, 3);
    EXPECT_GT(Brightness(turned), Brightness(stored) + 100);
    // Kind 38 without colours is drawn lit in the current colour, like any shaded kind.
    EXPECT_EQ(centre(3, DRAW_KIND_VERTEX_COLOURS), turned);
    // With per-vertex colours kind 38 is unlit in those colours.
    const uint8_t colours[12] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255};
    // The current colour is not set in this frame. The pixel must be exactly blue, which shading
    // by a light would alter.
    EXPECT_TRUE(Begin(3));
    square.Draw(3, DRAW_KIND_VERTEX_COLOURS, colours);
    EXPECT_EQ(End().Pixel(32, 32), Argb(0, 0, 255));
}

TEST_F(SysGlTest, FacetsWithIndicesOutsideTheirArraysAreSkipped) {
    TopView();
    Colours().SetBackground(RGB8(0, 0, 0));
    ASSERT_TRUE(Begin(1));
    const RGB8 white(255, 255, 255);
    SYS_SetColor(&white);
    Square square(2.0f);
    // Three ways to be out of range: a point index far too large, a negative one, and a quad whose
    // points are valid but whose second normal is one past the end. The call still answers 1, as
    // skipped facets are not a failure.
    MeshFace bad[3] = {Facet(0, 1, 99), Facet(0, -5, 2), square.f};
    bad[2].normal[1] = 4;  // a normal index one past the array
    EXPECT_EQ(SYS_DrawFacets(bad, 3, square.v, 4, square.normals, 2, 4, 3, nullptr, 0), 1);
    EXPECT_EQ(ui::CountPixels(End(), Argb(255, 255, 255)), 0);
}

TEST_F(SysGlTest, TheFloatingPointEnvironmentSurvivesFacetsWithInvalidValues) {
    ASSERT_TRUE(Begin(3));
    PlainOrtho();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Not-a-number values spread through every calculation, and squaring 1e38 for a length
    // overflows a float, whose limit is about 3.4e38. Both can raise floating-point exception
    // flags.
    DPt3D v[3] = {DPt3D(nan, 0, 0), DPt3D(1, nan, 0), DPt3D(0, 1, 1e38f)};
    DPt3D n[3] = {DPt3D(0, 0, 1), DPt3D(nan, 0, 0), DPt3D(0, 0, 1)};
    MeshFace f = Facet(0, 1, 2);
    // Flags raised earlier are cleared before the environment is saved. Otherwise the final test
    // for no flags would fail for reasons outside the drawing calls.
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fenv_t before, after;
    std::fegetenv(&before);
    EXPECT_EQ(SYS_DrawFacets(&f, 1, v, 3, n, 3, 3, DRAW_KIND_FLAT, nullptr, 0), 1);
    EXPECT_EQ(SYS_DrawFacets(&f, 1, v, 3, n, 3, 3, 3, nullptr, 0), 1);
    float positions[9] = {nan, 0, 0, 1, nan, 0, 0, 1, 1e38f};
    float normals[9] = {0, 0, 1, nan, 0, 0, 0, 0, 1};
    EXPECT_EQ(SYS_DrawTriangleArrays(3, positions, normals, nullptr, 0, nullptr), 1);
    std::fegetenv(&after);
    // Comparing the whole environment also catches a changed rounding mode or exception mask,
    // which the flag test below would not show.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    End();
}

TEST_F(SysGlTest, PolylinesPointsAndMarks) {
    TopView();
    Colours().SetBackground(RGB8(0, 0, 0));
    const RGB8 white(255, 255, 255);
    const uint32_t on = Argb(255, 255, 255);

    // One point draws nothing and still answers 1; two draw a line.
    ASSERT_TRUE(Begin(1));
    SYS_SetColor(&white);
    const Pt3D one[2] = {Pt3D(-0.5, 0, 0), Pt3D(0.5, 0, 0)};
    EXPECT_EQ(SYS_DrawPolyline(one, 1), 1);
    EXPECT_EQ(SYS_DrawPolyline(nullptr, 0), 1);
    EXPECT_EQ(ui::CountPixels(End(), on), 0);
    ASSERT_TRUE(Begin(1));
    SYS_SetColor(&white);
    EXPECT_EQ(SYS_DrawPolyline(one, 2), 1);
    DPt3D floats[2] = {DPt3D(0, -0.5f, 0), DPt3D(0, 0.5f, 0)};
    EXPECT_EQ(SYS_DrawPolylineF(floats, 2), 1);
    const plat::Image lines = End();
    // Each line is 1 unit long, 32 pixels, and the two share the pixel where they cross: 2 * 32 -
    // 1 = 63. The tolerance of 2 allows for an end pixel being drawn or left out.
    EXPECT_NEAR(ui::CountPixels(lines, on), 2 * 32 - 1, 2);

    // Marks: their bitmaps with the origin at the raster position (window centre).
    struct Mark {
        int16_t kind;
        std::vector<uint8_t> rows;  // first row at the bottom
        int ox, oy;
    };
    const Mark marks[] = {{10, {0x10, 0x10, 0x7C, 0x10, 0x10}, 3, 2},
                          {11, {0x44, 0x28, 0x10, 0x28, 0x44}, 3, 2},
                          {12, {0x3C, 0x66, 0x42, 0x42, 0x66, 0x3C}, 3, 3},
                          {13, {0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0xFE}, 3, 3},
                          {14, {}, 0, 0}};
    // Builds the expected picture from the rows and compares every pixel, so stray ones are found
    // too. The highest bit is the leftmost pixel, and rows count upwards while the image counts
    // downwards: with oy = 2, row 0 lies 30 above the bottom, image row 64 - 1 - 30 = 33. Kind 14
    // has no rows: it must leave the frame black and still answer 1.
    for (const Mark& m : marks) {
        ASSERT_TRUE(Begin(1));
        SYS_SetColor(&white);
        EXPECT_EQ(SYS_DrawMarkerBitmap(m.kind, Pt3D(0, 0, 0)), 1);
        const plat::Image img = End();
        plat::Image expected(width_, height_, Argb(0, 0, 0));
        for (size_t r = 0; r < m.rows.size(); ++r)
            for (int b = 0; b < 8; ++b)
                if (m.rows[r] & (0x80 >> b))
                    expected.SetPixel(32 - m.ox + b, height_ - 1 - (32 - m.oy + int(r)), on);
        EXPECT_EQ(ui::CompareImages(img, expected), "") << "mark " << m.kind;
    }

    // A point of size 5, then the size is back at 3.
    ASSERT_TRUE(Begin(1));
    SYS_SetColor(&white);
    EXPECT_EQ(SYS_DrawPoint(5, Pt3D(0, 0, 0)), 1);
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 3.0f);
    // A point of size 5 is a square of 5 * 5 = 25 pixels, which shows it was drawn at the
    // requested size although the size already reads 3 again.
    EXPECT_EQ(ui::CountPixels(End(), on), 25);
}

TEST_F(SysGlTest, TheFrameCommandAndTheNoWaitFlag) {
    // Commands 4 and 5 switch the no-wait flag on and off and need no view. Command 1 opens a
    // frame and does need one; command 2 then closes it.
    EXPECT_EQ(SYS_3DCommand(4, nullptr, 0), 1);
    EXPECT_EQ(SYS_GetNoWait(), 1);
    EXPECT_EQ(SYS_3DCommand(5, nullptr, 0), 1);
    EXPECT_EQ(SYS_GetNoWait(), 0);
    EXPECT_EQ(SYS_3DCommand(3, nullptr, 0), 1);
    EXPECT_EQ(SYS_3DCommand(1, &view_, 3), 1);
    EXPECT_EQ(SYS_3DCommand(2, nullptr, 0), 1);
    // A negative left edge means that no sub-viewport is set, so the query answers false whatever
    // the other three numbers are.
    SYS_SetSubViewport(-1, 5, 6, 7);
    int16_t l, t, r, b;
    EXPECT_FALSE(SYS_GetSubViewport(&l, &t, &r, &b));
    SYS_SetSubViewport(1, 2, 30, 40);
    EXPECT_TRUE(SYS_GetSubViewport(&l, &t, &r, &b));
    EXPECT_EQ(r, 30);
}

}  // namespace
}  // namespace zdtest
