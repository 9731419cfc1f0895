// Pictures drawn through OpenGL: the texture's extents, the colour key cut by the alpha test,
// the image the right way up at its corners, and the picture's own pixels left as they were;
// and drawn on a 2D device as its bitmap stretched over its corners.
#include <GL/gl.h>

#include "display/gl_test_support.h"
#include "display/gl/render_entity.h"
#include "display/views/view_draw_target.h"
#include "document/draw_target.h"
#include "drafting/pict_class.h"
#include "platform/w32/gdi.h"
#include "shell/win2d.h"

namespace zdtest {
namespace {

class PictureGlTest : public GlDisplayTest {
protected:
    void SetUp() override {
        GlDisplayTest::SetUp();
        previous_ = DrawOut_Install(&View_DrawTarget());
        gAppContext->glDrawing = 1;
    }
    void TearDown() override {
        DrawOut_Install(previous_);
        GlDisplayTest::TearDown();
    }
    DrawTarget* previous_ = nullptr;
};

// 6 x 4: the top two rows red, the bottom two blue; the top-left quarter's pixels are the
// colour key.
PictRaster Halves() {
    PictRaster r;
    r.width = 6;
    r.height = 4;
    r.rgba.resize(r.Bytes());
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            uint8_t* p = &r.rgba[(static_cast<size_t>(y) * 6 + x) * 4];
            const bool key = x < 3 && y < 2;
            p[0] = key ? kPictKeyRed : y < 2 ? 230 : 20;
            p[1] = key ? kPictKeyGreen : 20;
            p[2] = key ? kPictKeyBlue : y < 2 ? 20 : 230;
            p[3] = 255;
        }
    return r;
}

TEST_F(PictureGlTest, APictureFillsItsCornersTheRightWayUpWithTheKeyCut) {
    Colours().SetGradientEnabled(false);
    Colours().SetBackgroundImageEnabled(false);
    PictClass picture(Halves(), 1);
    const std::vector<uint8_t> before = picture.Pixels();
    const Pt3D corners[4] = {Pt3D(-1, -1, 0), Pt3D(1, 1, 0), Pt3D(-1, 1, 0), Pt3D(1, -1, 0)};
    picture.AssignPts(corners, 4);
    ASSERT_TRUE(Begin(3));
    const plat::Image empty = End();
    ASSERT_TRUE(Begin(3));
    PlainOrtho();
    float s = 0, t = 0;
    ASSERT_TRUE(picture.BindTexture(&s, &t));
    EXPECT_FLOAT_EQ(s, 6.0f / 8.0f);
    EXPECT_FLOAT_EQ(t, 4.0f / 4.0f);
    EXPECT_NE(picture.texture, 0u);
    picture.DrawGeometry(1);
    const plat::Image img = End();
    const uint32_t topRight = img.Pixel(width_ * 3 / 4, height_ / 8);
    const uint32_t bottom = img.Pixel(width_ / 2, height_ * 7 / 8);
    EXPECT_GT(Red(topRight), 200) << std::hex << topRight;
    EXPECT_LT(Blue(topRight), 60);
    EXPECT_GT(Blue(bottom), 200) << std::hex << bottom;
    EXPECT_LT(Red(bottom), 60);
    // The key's pixels let the background through.
    EXPECT_EQ(img.Pixel(width_ / 8, height_ / 8), empty.Pixel(width_ / 8, height_ / 8));
    EXPECT_EQ(picture.Pixels(), before) << "the texture is a copy";
}

// An environment map's texture is an opaque copy whatever the drawing alpha of the moment (the
// shaded drawing applies the layer's alpha itself, so one texture serves every percent).
TEST_F(PictureGlTest, AnEnvironmentTextureIsAnOpaqueCopyWhateverTheDrawingAlpha) {
    const uint8_t previous = RENDER_GetTextureAlpha();
    RENDER_SetTextureAlpha(77);
    PictClass picture(Halves(), 1);
    const std::vector<uint8_t> before = picture.Pixels();
    ASSERT_TRUE(Begin(3));
    ASSERT_TRUE(picture.BindTexture());
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 6) << "at the picture's own size";
    std::vector<uint8_t> texels(6 * 4 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    End();
    RENDER_SetTextureAlpha(previous);
    EXPECT_EQ(texels[3 + 4 * 10], 255);
    EXPECT_EQ(picture.Pixels(), before);
}

TEST_F(PictureGlTest, OnA2DDeviceThePictureIsItsBitmapOverItsCorners) {
    gAppContext->glDrawing = 0;
    TopView();
    PictClass picture(Halves(), 1);
    const Pt3D corners[4] = {Pt3D(-1, -1, 0), Pt3D(1, 1, 0), Pt3D(-1, 1, 0), Pt3D(1, -1, 0)};
    picture.AssignPts(corners, 4);
    w32::HDC mem = w32::CreateCompatibleDC(nullptr);
    w32::HBITMAP page = w32::CreateBitmap(width_, height_, 1, 32, nullptr);
    w32::HGDIOBJ old = w32::SelectObject(mem, page);
    w32::HDC savedTarget = W2D_SetTargetDC(mem);
    picture.DrawGeometry(1);
    const w32::COLORREF topRight = w32::GetPixel(mem, width_ * 3 / 4, height_ / 8);
    const w32::COLORREF bottom = w32::GetPixel(mem, width_ / 2, height_ * 7 / 8);
    const w32::COLORREF key = w32::GetPixel(mem, width_ / 8, height_ / 8);
    W2D_SetTargetDC(savedTarget);
    w32::SelectObject(mem, old);
    w32::DeleteObject(page);
    w32::DeleteDC(mem);
    EXPECT_EQ(topRight & 0xFFFFFF, w32::RGB(230, 20, 20));
    EXPECT_EQ(bottom & 0xFFFFFF, w32::RGB(20, 20, 230));
    EXPECT_EQ(key & 0xFFFFFF, w32::RGB(kPictKeyRed, kPictKeyGreen, kPictKeyBlue));
    EXPECT_NE(picture.bitmap, nullptr) << "kept for the next drawing";
    // Seen edge on, nothing is drawn.
    const Pt3D upright[4] = {Pt3D(-1, 0, -1), Pt3D(1, 0, 1), Pt3D(-1, 0, 1), Pt3D(1, 0, -1)};
    picture.AssignPts(upright, 4);
    w32::HDC mem2 = w32::CreateCompatibleDC(nullptr);
    w32::HBITMAP page2 = w32::CreateBitmap(width_, height_, 1, 32, nullptr);
    w32::HGDIOBJ old2 = w32::SelectObject(mem2, page2);
    savedTarget = W2D_SetTargetDC(mem2);
    picture.DrawGeometry(1);
    const w32::COLORREF none = w32::GetPixel(mem2, width_ * 3 / 4, height_ / 2);
    W2D_SetTargetDC(savedTarget);
    w32::SelectObject(mem2, old2);
    w32::DeleteObject(page2);
    w32::DeleteDC(mem2);
    EXPECT_NE(none & 0xFFFFFF, w32::RGB(230, 20, 20));
}

}  // namespace
}  // namespace zdtest
