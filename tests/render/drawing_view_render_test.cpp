// The choices of a drawing view's render: the material file by display mode, and the
// transparency of a member by the display settings and its own see-through mark.
#include "render/drawing_view_render.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/render_options.h"
#include "document/ent_data.h"

namespace zdtest {
namespace {

// Checks two render choices with tables of cases, printing a failing row's inputs. The material
// choice depends on the mode number alone. The transparency choice also reads the global
// gRenderOptions, so that test installs its own options object and puts the previous one back at
// the end.
TEST(DrawingViewRenderChoices, MaterialByDisplayMode) {
    const struct {
        int mode;
        const char* file;
    } cases[] = {{1, "MiscPlain.dsm"}, {3, "MiscPlain.dsm"}, {5, "MiscPhong.dsm"}, {6, "MiscPhong.dsm"},
                 {17, "MiscPlain.dsm"}, {18, "MiscPlain.dsm"}, {19, "MiscPhong.dsm"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(RENDER_DrawingViewMaterialName(c.mode)), c.file) << c.mode;
}

TEST(DrawingViewRenderChoices, AMarkedMemberTakesTheDisplayTransparency) {
    RenderOptions* saved = gRenderOptions;
    auto options = std::make_unique<RenderOptions>();
    gRenderOptions = options.get();
    EntData member;
    const struct {
        bool useTransparency, marked;
        // A percentage, while expected is a fraction: 20 gives 0.2. Out-of-range values are held
        // to the ends, so 150 gives 1.0 and -5 gives 0.0.
        float percent;
        double expected;
    } cases[] = {
        {true, true, 20.0f, 0.2},  {true, false, 20.0f, 0.0}, {false, true, 20.0f, 0.0},
        {true, true, 150.0f, 1.0}, {true, true, -5.0f, 0.0},
    };
    for (const auto& c : cases) {
        options->UseTransparency = c.useTransparency ? 1 : 0;
        options->TransparencyIntensity = c.percent;
        member.AuxByte = c.marked ? 1 : 0;
        EXPECT_DOUBLE_EQ(RENDER_DrawingViewMemberTransparency(&member), c.expected)
            << c.useTransparency << c.marked << c.percent;
    }
    // The member is still marked from the last row, so the 0.0 below comes from having no options
    // at all.
    gRenderOptions = nullptr;
    EXPECT_EQ(RENDER_DrawingViewMemberTransparency(&member), 0.0);
    gRenderOptions = saved;
}

}  // namespace
}  // namespace zdtest
