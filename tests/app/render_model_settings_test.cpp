// The model's render settings in a render through the Render menu: the wireframe settings'
// edge pass draws the block's edges over the picture in their colour, their common line colour
// and width reach the rendered curves, and the sun, lighting the scene alone, changes the
// picture.
#include <gtest/gtest.h>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "menus/menu_bar.h"
#include "renderdata/render_utils.h"
#include "renderdata/sun_settings.h"
#include "renderdata/wireframe_settings.h"
#include "solids/primitives/prim_classes.h"

namespace zdtest {
namespace {

// The menu number fills the high byte and the item the low one, so Cmd(139, 5) is 139 * 256 + 5 =
// 35589. An item of 256 or more would spill into the menu number.
constexpr w32::UINT Cmd(int menu, int item) { return static_cast<w32::UINT>(menu * 256 + item); }

// Pixels of pure red.
int64_t RedPixels(const plat::Image& image) {
    int64_t n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t p = image.Pixel(x, y);
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The comparison adds 1 or 0. The limits are strict: a full 255, 0, 0 counts, but a
            // red of exactly 230 does not, nor does a line pixel blended well into its
            // surroundings.
            n += r > 230 && g < 30 && b < 30;
        }
    return n;
}

using road::CountHues;
using road::Hues;

class RenderModelSettings : public ProgramRoadTest {
protected:
    RenderModelSettings() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    void TearDown() override {
        // The tests leave the wireframe settings or the sun switched on, so both are reset here to
        // keep them from reaching the next test in the same process.
        RENU_ResetModelSunSettings();
        RENU_ResetModelRenderSettings();
        ProgramRoadTest::TearDown();
    }
    void Scene() {
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        auto* block = new BlockClass(Pt3D(-2, -2, 0), 4, 4, 3);
        block->Header.lineStyle.SetColor(RGB8(120, 120, 200));
        DocEntities()->Add(block);
        block->UpdateExtents(17);
    }
};

TEST_F(RenderModelSettings, EdgesAndTheSunReachTheRender) {
    InstallLanguage();
    // These outlive Run(), inside which the lambdas below fill them by reference; the checks on
    // the pictures follow once the program has quit.
    plat::Image plain, edged, sunlit;
    WhenStarted([&] {
        Scene();
        driver().OnIdle([&] {
            gMainMenuBar->RunItemCommand(Cmd(139, 5));  // Raytrace
            plain = ui::SnapshotClient(window_);
            WireframeSettings* wire = RENU_GetModelWireframeSettings(1);
            wire->_is_on = 1;
            // With the wireframe pass off and the edge pass on, red in the second picture can come
            // only from the edges.
            wire->wireframe_is_on = 0;
            wire->edges_is_on = 1;
            wire->visible_edges = 1;
            wire->edges_colour = RGB8(255, 0, 0);
            wire->edges_line_weight = 2.0f;
            gMainMenuBar->RunItemCommand(Cmd(139, 5));
            edged = ui::SnapshotClient(window_);
            // Only the master switch goes off; edges_is_on stays 1. The third picture therefore
            // shows that the switch alone stops the edge pass, and differs from the first by the
            // sun only.
            wire->_is_on = 0;
            SunSettings* sun = RENU_GetModelSunSettings(1);
            sun->is_on = 1;
            sun->use_scene_lights = 0;
            gMainMenuBar->RunItemCommand(Cmd(139, 5));
            sunlit = ui::SnapshotClient(window_);
            // The render made the sun's light of the settings and keeps it with the model.
            qenModelRenderProps* model = RENU_GetModelRenderProps(0);
            ASSERT_NE(model, nullptr);
            EXPECT_NE(model->GetSunData(), nullptr);
            EXPECT_EQ(RENU_GetModelSunLight(), model->GetSunData());
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(plain.IsNull());
    // This is the baseline: with no red here, the red counted in the second picture is the edge
    // pass's.
    EXPECT_EQ(RedPixels(plain), 0);
    // Nine visible edges of the block, two pixels wide.
    EXPECT_GT(RedPixels(edged), 400);
    EXPECT_EQ(RedPixels(sunlit), 0) << "the edges went with the wireframe settings";
    // At least a fiftieth of the picture must change: for 800 x 600 pixels, more than 9600.
    EXPECT_GT(ui::CountDifferences(plain, sunlit), plain.Width() * plain.Height() / 50)
        << "the sun alone lights the block otherwise";
}

TEST_F(RenderModelSettings, TheCommonLineColourAndWidthReachTheRenderedCurves) {
    InstallLanguage();
    // The order matters, since the results are read back by position after the run. The first two
    // rows keep a width of 6 with its switch off, so a render that ignored the switch would draw
    // them too wide.
    const struct {
        const char* what;
        int16_t widthOn;
        float width;
        int16_t colourOn;
    } cases[] = {
        {"the curves' own green pen, one pixel", 0, 6.0f, 0},
        {"the common red", 0, 6.0f, 1},
        {"the common red, six pixels wide", 1, 6.0f, 1},
        {"the common width alone", 1, 6.0f, 0},
    };
    std::vector<Hues> seen;
    WhenStarted([&] {
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        // Five parallel lines, each 8 units long and one unit apart, leave room between them even
        // when drawn six pixels wide.
        for (int i = -2; i <= 2; ++i) {
            auto* line = new LineClass(Pt3D(-4, i, 0), Pt3D(4, i, 0));
            line->Header.lineStyle.SetColor(RGB8(0, 200, 0));
            DocEntities()->Add(line);
            line->UpdateExtents(17);
        }
        driver().OnIdle([&] {
            WireframeSettings* wire = RENU_GetModelWireframeSettings(1);
            wire->_is_on = 1;
            wire->wireframe_is_on = 1;
            wire->edges_is_on = 0;
            wire->common_line_colour = RGB8(230, 0, 0);
            for (const auto& c : cases) {
                // Only these three fields change between the renders, so each picture must follow
                // the values set just before its command.
                wire->use_common_line_weight = c.widthOn;
                wire->common_line_weight = c.width;
                wire->use_common_line_colour = c.colourOn;
                gMainMenuBar->RunItemCommand(Cmd(139, 5));  // Raytrace
                const plat::Image picture = ui::SnapshotClient(window_);
                road::SavePicture(picture, "ZD_RENDER_PICTURES_OUT",
                                  "wireframe_lines_" + std::to_string(seen.size()) + ".png");
                // The count before this push numbers the saved picture, so picture 2 belongs to
                // the third case.
                seen.push_back(CountHues(picture));
            }
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    // Stops the test before the fixed indices below could read past the end.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(cases[i].colourOn ? seen[i].green : seen[i].red, 0) << cases[i].what;
    // Named in the order of the cases: both switches off, colour only, both on, width only.
    const Hues own = seen[0], red = seen[1], wideRed = seen[2], wide = seen[3];
    EXPECT_GT(own.green, 5 * 40) << "five lines of about 60 pixels each";
    EXPECT_GT(red.red, own.green / 2) << "the common colour takes the curves' place";
    // Six times the width should give about six times the pixels. Asking for four leaves a margin:
    // 300 red pixels at one wide must become more than 1200, where the full sixfold would be 1800.
    EXPECT_GT(wideRed.red, 4 * red.red) << "six pixels wide in place of one";
    EXPECT_GT(wide.green, 4 * own.green) << "the width without the colour";
}

}  // namespace
}  // namespace zdtest
