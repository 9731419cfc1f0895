// A placed light in the render command, on the headless host and on the road of its real run
// (tests/app/real_light_render_road.sh): a block standing on a plane, View > Isometric and Zoom
// All, Window > Show Light Palette, the Spot cell and two clicks beside the block, then Render >
// Raytrace Shadows Off and On: the spot alone lights the render, and with shadows the block
// throws its shadow on the plane (against the golden picture). ZD_LIGHT_RENDER_DOC names the
// document of the real run (written here when ZD_LIGHT_RENDER_DOC_OUT asks for it) and
// ZD_LIGHT_RENDER_GRAB its grab after the render, compared with the headless frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/win_folders.h"
#include "common/ui/program_road.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "menus/menu_bar.h"
#include "menus/popup_class.h"
#include "model/gei_entity.h"
#include "render/light_tools.h"
#include "renderdata/light_class.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_classes.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

using namespace w32;

std::string TreeBin() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string() + "/tree/bin/";
}

class LightRenderRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        WINF_SetProgramDir(TreeBin());  // the shipped default material, as the real program has it
        ASSERT_TRUE(road::WriteRenderIni());
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        OpenedDocumentRoad::TearDown();
    }
    static void AddBlock(const Pt3D& low, const Pt3D& high, const RGB8& colour) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(low, high, &body).ok());
        GEI_SetEntity(solid, body, 1);
        solid->Header.lineStyle.color = colour;
        DocEntities()->Add(solid);
    }
    // A grey block 4 x 2 x 1 about the origin standing on a thin light plate 10 x 8.
    static void WriteDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        AddBlock(Pt3D(-2, -1, -0.5), Pt3D(2, 1, 0.5), RGB8(200, 200, 200));
        AddBlock(Pt3D(-5, -4, -0.6), Pt3D(5, 4, -0.5), RGB8(230, 230, 210));
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    std::string Document() {
        if (const char* real = std::getenv("ZD_LIGHT_RENDER_DOC"))
            return real;
        const std::string path = dir.file("plate.zd");
        WriteDocument(path);
        return path;
    }
    void ClickLightCell(int16_t item, const char* what) {
        PopUpClass* palette = LightTool_Palette();
        ASSERT_NE(palette, nullptr);
        HWND cells = Win_GetAppWindow(palette->WindowId);
        ASSERT_TRUE(IsWindowVisible(cells));
        const POINT at = ItemOnScreen(palette, item);
        Note(what, at);
        ClickAt(cells, at.x, at.y);
        driver().Advance(600);
    }
    // Pixels darker by more than `by` in every channel in b than in a.
    static int Darkened(const plat::Image& a, const plat::Image& b, int by) {
        int n = 0;
        for (int y = 0; y < a.Height() && y < b.Height(); ++y)
            for (int x = 0; x < a.Width() && x < b.Width(); ++x) {
                const uint32_t p = a.Pixel(x, y), q = b.Pixel(x, y);
                bool darker = true;
                for (int shift : {0, 8, 16})
                    darker = darker && static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF) > by;
                n += darker ? 1 : 0;
            }
        return n;
    }
};

TEST_F(LightRenderRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_LIGHT_RENDER_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_light_render_road.sh";
    WriteDocument(out);
}

TEST_F(LightRenderRoad, ASpotLightFromThePaletteThrowsTheBlocksShadowOnThePlate) {
    const std::string document = Document();
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    plat::Image unshadowed, shadowed;
    WhenStarted([&, this] {
        ASSERT_EQ(DocEntities()->Count(), 2) << "the document opened";
        driver().Menu(Cmd(132, 9));   // View > Isometric
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        driver().Menu(Cmd(138, 6));   // Window > Show Light Palette
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&, this] {
            ClickLightCell(1, "the Spot cell");
            ClickOn(Pt3D(-2.6, -1.6, 0), "the spot's position");
            ClickOn(Pt3D(0, 0, 0), "the point it aims at");
            MoveAt(window_, 1000, 900);
            driver().OnIdle([&, this] {
                driver().Key(VK_ESCAPE);
                const std::vector<LightClass*> lights = Live<LightClass>();
                ASSERT_EQ(lights.size(), 1u);
                ASSERT_EQ(lights[0]->Kind(), LIGHT_SPOT);
                driver().OnIdle([&, this] {
                    gMainMenuBar->RunItemCommand(Cmd(139, 6));  // Raytrace Shadows Off
                    unshadowed = ui::SnapshotClient(ModelWindow());
                    road::SavePicture(unshadowed, "ZD_RENDER_PICTURES_OUT", "road_spot_unshadowed.png");
                    gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Raytrace Shadows On
                    shadowed = ui::SnapshotClient(ModelWindow());
                    road::SavePicture(shadowed, "ZD_RENDER_PICTURES_OUT", "road_spot_shadow.png");
                    const plat::Image frame = FramePicture("light_render_road.png");
                    RenderWorld* world = RENDER_AppWorld();
                    ASSERT_NE(world, nullptr);
                    // The placed spot lights the render, beside the display's default ambient
                    // light: no head light and no default lights.
                    std::vector<std::string> kinds;
                    for (const auto& light : world->Lights())
                        kinds.push_back(light->GetShaderName());
                    std::sort(kinds.begin(), kinds.end());
                    EXPECT_EQ(kinds, (std::vector<std::string>{"ambient", "spot"}));
                    // Only the shadow differs: the plate behind the block goes dark.
                    const int dark = Darkened(unshadowed, shadowed, 8);
                    EXPECT_GT(dark, 2000) << "the block's shadow on the plate";
                    EXPECT_EQ(Darkened(shadowed, unshadowed, 8), 0) << "nothing is brighter with shadows";
                    const POINT behind = PixelOf(Pt3D(2.6, 1.6, -0.5));
                    const POINT before = PixelOf(Pt3D(-1.4, -2.2, -0.5));
                    EXPECT_GT(ChangedAround(unshadowed, shadowed, behind, 6), 100) << "the plate behind the block";
                    EXPECT_EQ(ChangedAround(unshadowed, shadowed, before, 6), 0) << "the plate before it";
                    const std::string golden = SourceDir() + "/tests/fixtures/render/road_spot_shadow.png";
                    const plat::Image expected = plat::Image::Load(golden);
                    ASSERT_FALSE(expected.IsNull()) << golden << " (tools/remake_raytrace_goldens.sh makes it)";
                    EXPECT_EQ(ui::CompareImagesWithin(shadowed, expected, 8,
                                                      shadowed.Width() * shadowed.Height() / 200),
                              "");
                    if (const char* grab = std::getenv("ZD_LIGHT_RENDER_GRAB"))
                        CompareWithRealGrab(frame, grab);
                    SetDocumentModified(true);
                    QuitWithoutSaving();
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
    ASSERT_FALSE(shadowed.IsNull());
}

}  // namespace
}  // namespace zdtest
