// A clipping plane through a block, drawn in an OpenGL frame: the block is cut, the cut is
// filled with a cap in the cap colour exactly inside the section, and the cap settings (no caps,
// caps only on highlighted solids) and the clip planes around the drawing hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "display/render_options.h"
#include "display/gl/select_marks.h"
#include "display/view_draw_fixture.h"
#include "display/views/view_redraw.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "entities/surf_class.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

constexpr int kSize = 64;

class PlaneSectionCapTest : public ViewDrawFixture {
protected:
    void SetUp() override {
        ViewDrawFixture::SetUp();
        Open(kSize, kSize);
        TopView();
        Colours().SetBackground(RGB8(255, 255, 255));
        gRenderOptions->StaticMode = 3;  // shaded
        // The block -0.5..0.5 in x and y (pixels 16..47), 0.2..1.2 in z (the frame's depth
        // reaches from z 0 to the eye), cut at z = 0.7 by a plane facing the eye.
        block_ = new SolidClass();
        block_->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(block_, Block(-0.5, -0.5, 0.2, 0.5, 0.5, 1.2).release(), 1);
        block_->Header.lineStyle.color = RGB8(0, 160, 0);
        DocEntities()->Add(block_);
        plane_ = new SurfClass();
        plane_->PlaneNormal = Pt3D(0, 0, 1);
        const Pt3D centre(0, 0, 0.7);
        plane_->AssignPts(&centre, 1);
        plane_->SetSizeMode(4);
        plane_->ResetReferenceFrame();
        plane_->Header.lineStyle.color = RGB8(0, 0, 0);
        plane_->clipping = 1;
        const RGB8 red(255, 0, 0);
        plane_->SetCapColorMode(3, &red);
        DocEntities()->Add(plane_);
    }
    // The block and the plane drawn in a frame with the view's clip planes set up.
    plat::Image Draw() {
        EXPECT_TRUE(Begin(3));
        gAppContext->glDrawing = 1;
        EXPECT_EQ(View_SetupClipPlanes(), 1);
        EXPECT_EQ(plane_->clipIndex, 0);
        block_->DrawGeometry(1);
        plane_->DrawGeometry(1);
        enabledAfter_ = SYS_IsClipPlaneEnabled(0);
        SYS_SetClipPlane(0, nullptr, 0);
        gAppContext->glDrawing = 0;
        plat::Image img = End();
        // The marks of a highlighted solid wait for the presented frame, as in the view's pass.
        Select_DrawDeferredMarks();
        return img;
    }
    static bool IsRed(uint32_t p) {
        return Red(p) > 60 && Red(p) > 2 * Green(p) + 30 && Red(p) > 2 * Blue(p) + 30;
    }
    // The red pixels: how many, and how many lie outside the section's square (a pixel of
    // slack at its edges).
    static std::pair<int, int> RedPixels(const plat::Image& img) {
        int inside = 0, outside = 0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) {
                if (!IsRed(img.Pixel(x, y)))
                    continue;
                if (x >= 15 && x <= 48 && y >= 15 && y <= 48)
                    ++inside;
                else
                    ++outside;
            }
        return {inside, outside};
    }

    SolidClass* block_ = nullptr;
    SurfClass* plane_ = nullptr;
    bool enabledAfter_ = false;
};

TEST_F(PlaneSectionCapTest, TheCapFillsTheSectionInItsColourAndNothingElse) {
    const plat::Image img = Draw();
    ASSERT_FALSE(img.IsNull());
    if (const char* keep = std::getenv("ZD_KEEP_PICTURES"))
        img.SavePng(std::string(keep) + "/plane_section_cap.png");
    const auto [inside, outside] = RedPixels(img);
    // The section is 32 x 32 pixels; its edges may show the block's outline instead.
    EXPECT_GT(inside, 30 * 30);
    EXPECT_LE(inside, 34 * 34);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(IsRed(img.Pixel(36, 28))) << "off the plane's centre lines";
    EXPECT_TRUE(IsRed(img.Pixel(20, 44)));
    // Outside the block the plane itself shows, see-through over the background.
    const uint32_t corner = img.Pixel(4, 4);
    EXPECT_FALSE(IsRed(corner));
    EXPECT_LT(Brightness(corner), 3 * 250) << "the plane's square drawn over the background";
    EXPECT_TRUE(enabledAfter_) << "the clip plane the view set up is on again after the plane";
}

TEST_F(PlaneSectionCapTest, NoCapWithoutACapModeOrWithoutAHighlightedSolidWhenAsked) {
    const struct {
        int32_t capMode;
        uint8_t highlightedOnly;
        uint8_t blockHighlighted;
        bool capped;
        const char* what;
    } cases[] = {
        {0, 0, 0, false, "cap mode 0"},
        {3, 1, 0, false, "caps only on highlighted, none highlighted"},
        {3, 1, 1, true, "caps only on highlighted, the block highlighted"},
    };
    for (const auto& c : cases) {
        plane_->capColorMode = c.capMode;
        plane_->capHighlightedOnly = c.highlightedOnly;
        block_->Header.highlight = c.blockHighlighted;
        const plat::Image img = Draw();
        ASSERT_FALSE(img.IsNull());
        const auto [inside, outside] = RedPixels(img);
        EXPECT_EQ(outside, 0) << c.what;
        if (c.capped)
            EXPECT_GT(inside, 30 * 30) << c.what;
        else
            EXPECT_EQ(inside, 0) << c.what;
        // The block is cut unless the plane cuts highlighted solids only and it is not: its
        // top face (green) is then the only one seen.
        int green = 0;
        for (int y = 20; y < 44; ++y)
            for (int x = 20; x < 44; ++x) {
                const uint32_t p = img.Pixel(x, y);
                green += Green(p) > 2 * Red(p) + 30 && Green(p) > 2 * Blue(p) + 30 ? 1 : 0;
            }
        if (c.highlightedOnly && !c.blockHighlighted) {
            EXPECT_GT(green, 20 * 20) << c.what;
        } else if (!c.blockHighlighted) {
            EXPECT_EQ(green, 0) << c.what;
        }
    }
}

}  // namespace
}  // namespace zdtest
