// A plane over a block drawn through the view's scene passes with transparency on: a see-through
// plane is drawn after the opaque block and lets it show through; an opaque plane covers it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "display/render_options.h"
#include "display/gl/select_marks.h"
#include "display/gl/sys_gl.h"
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

class PlaneSeeThroughTest : public ViewDrawFixture {
protected:
    void SetUp() override {
        ViewDrawFixture::SetUp();
        Open(kSize, kSize);
        TopView();
        Colours().SetBackground(RGB8(255, 255, 255));
        gRenderOptions->StaticMode = 3;  // shaded
        gRenderOptions->UseTransparency = 1;
        SYS_SetAlphaC(50.0);
        // The plane comes first in the list, so drawn in list order the block would cover it.
        plane_ = new SurfClass();
        plane_->PlaneNormal = Pt3D(0, 0, 1);
        const Pt3D centre(0, 0, 0.8);
        plane_->AssignPts(&centre, 1);
        plane_->SetSizeMode(4);
        plane_->ResetReferenceFrame();
        plane_->Header.lineStyle.color = RGB8(0, 0, 255);
        DocEntities()->Add(plane_);
        // The block -0.5..0.5 in x and y (pixels 16..47), under the plane.
        block_ = new SolidClass();
        block_->SetKind(SOLID_KIND_BODY);
        block_->AuxByte = 0;
        GEI_SetEntity(block_, Block(-0.5, -0.5, 0.1, 0.5, 0.5, 0.5).release(), 1);
        block_->Header.lineStyle.color = RGB8(0, 160, 0);
        DocEntities()->Add(block_);
    }
    plat::Image Draw() {
        EXPECT_TRUE(Begin(3));
        gAppContext->glDrawing = 1;
        View_DrawScene(&view_, 3, nullptr);
        gAppContext->glDrawing = 0;
        plat::Image img = End();
        Select_DrawDeferredMarks();
        return img;
    }

    SurfClass* plane_ = nullptr;
    SolidClass* block_ = nullptr;
};

TEST_F(PlaneSeeThroughTest, ASeeThroughPlaneShowsTheBlockAndAnOpaqueOneCoversIt) {
    EXPECT_EQ(plane_->AuxByte, 1) << "a new plane is see-through";
    const struct {
        uint8_t seeThrough;
        const char* what;
    } cases[] = {{1, "see-through"}, {0, "opaque"}};
    for (const auto& c : cases) {
        plane_->AuxByte = c.seeThrough;
        const plat::Image img = Draw();
        ASSERT_FALSE(img.IsNull()) << c.what;
        if (const char* keep = std::getenv("ZD_KEEP_PICTURES"))
            img.SavePng(std::string(keep) + "/plane_" + c.what + ".png");
        // Over the block, off the plane's centre lines; and outside the block.
        const uint32_t onBlock = img.Pixel(24, 40);
        const uint32_t offBlock = img.Pixel(6, 6);
        if (c.seeThrough) {
            EXPECT_GT(Green(onBlock), 50) << c.what << ": the block shows through";
            EXPECT_GT(Blue(onBlock), 40) << c.what << ": the plane blends over it";
            EXPECT_GT(Red(offBlock), 60) << c.what << ": the background shows through";
            EXPECT_GT(Blue(offBlock), Red(offBlock) + 30) << c.what;
        } else {
            EXPECT_LT(Green(onBlock), 30) << c.what << ": the block is covered";
            EXPECT_GT(Blue(onBlock), 100) << c.what;
            EXPECT_LT(Red(offBlock), 30) << c.what << ": the background is covered";
        }
    }
}

}  // namespace
}  // namespace zdtest
