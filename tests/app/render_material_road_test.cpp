// The default material in the running program on the headless host: Render > Raytrace Shadows
// On of two blocks without a material of their own, both in the look of the program tree's
// "None.dsm" and each in its own colour (against the golden picture); and a default material
// file that cannot be found, which still renders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/win_folders.h"
#include "common/ui/program_road.h"
#include "menus/menu_bar.h"
#include "raytrace/li_state.h"
#include "render/render_scene.h"
#include "renderdata/render_material.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_classes.h"
#include "solids/primitives/prim_classes.h"

namespace zdtest {
namespace {

constexpr w32::UINT Cmd(int menu, int item) { return static_cast<w32::UINT>(menu * 256 + item); }

// The program tree beside the test binary (the build folder's tree/bin/): the shipped data.
std::string TreeBin() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string() + "/tree/bin/";
}

// The renderer material a primitive wears.
const rt::detail::MaterialObject* MaterialOf(rt::LiHandle primitive) {
    auto p = rt::detail::Sys().handles.Get<rt::detail::PrimitiveObject>(primitive, rt::detail::Kind::Primitive);
    return p ? p->material.get() : nullptr;
}
const rt::detail::MaterialObject* MaterialObjectOf(rt::LiHandle material) {
    return rt::detail::Sys().handles.Get<rt::detail::MaterialObject>(material, rt::detail::Kind::Material).get();
}

class RenderMaterialRoad : public ProgramRoadTest {
protected:
    RenderMaterialRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(TreeBin() + "../ZidudErarez/Materials/None.dsm"))
            << "the program tree is not staged: " << TreeBin();
        WINF_SetProgramDir(TreeBin());
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        ProgramRoadTest::TearDown();
    }
    void WriteRenderIni(const std::string& extra) {
        ASSERT_TRUE(road::WriteRenderIni(extra));
    }
    // The iso view over a red and a blue block.
    void Scene() {
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        red_ = new BlockClass(Pt3D(-4, -2, 0), 3, 3, 3);
        blue_ = new BlockClass(Pt3D(1, 0, 0), 2.5, 2.5, 2.5);
        red_->Header.lineStyle.SetColor(kRed);
        blue_->Header.lineStyle.SetColor(kBlue);
        for (EntData* e : {static_cast<EntData*>(red_), static_cast<EntData*>(blue_)}) {
            DocEntities()->Add(e);
            e->UpdateExtents(17);
        }
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    // Pixels whose red (shift 16) or blue (shift 0) channel stands 40 above the other two.
    static int Tinted(const plat::Image& img, int shift) {
        int n = 0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) {
                const uint32_t p = img.Pixel(x, y);
                const int c = (p >> shift) & 0xFF, g = (p >> 8) & 0xFF, o = (p >> (16 - shift)) & 0xFF;
                n += c > g + 40 && c > o + 40 ? 1 : 0;
            }
        return n;
    }
    const RGB8 kRed{200, 60, 60};
    const RGB8 kBlue{60, 90, 220};
    SolidClass* red_ = nullptr;
    SolidClass* blue_ = nullptr;
};

TEST_F(RenderMaterialRoad, BlocksWithoutMaterialWearTheDefaultFileInTheirOwnColours) {
    WriteRenderIni("");
    InstallLanguage();
    plat::Image rendered;
    WhenStarted([&] {
        Scene();
        driver().OnIdle([&] {
            gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Raytrace Shadows On
            rendered = ui::SnapshotClient(window_);
            road::SavePicture(rendered, "ZD_RENDER_PICTURES_OUT", "road_material.png");
            qenRenderMaterial* redMaterial = RENDER_DefaultMaterial(kRed);
            qenRenderMaterial* blueMaterial = RENDER_DefaultMaterial(kBlue);
            ASSERT_NE(redMaterial, nullptr) << "None.dsm of the program tree was read";
            ASSERT_NE(blueMaterial, nullptr);
            EXPECT_STREQ(redMaterial->GetName(), "<None>");
            // The file's reflectance, not the renderer's plastic at its defaults.
            float diffuse = 0, specular = 0;
            ASSERT_NE(redMaterial->GetShader(kShaderClassRefl), nullptr);
            EXPECT_TRUE(redMaterial->GetShader(kShaderClassRefl)->GetArgReal("diffuse factor", &diffuse));
            EXPECT_TRUE(redMaterial->GetShader(kShaderClassRefl)->GetArgReal("specular factor", &specular));
            EXPECT_FLOAT_EQ(diffuse, 0.8f);
            EXPECT_FLOAT_EQ(specular, 0.2f);
            // Each block wears a copy in its own colour: one shared material would paint both
            // in the colour of the last one converted.
            EXPECT_EQ(MaterialOf(RENDER_EntityPrimitive(red_)), MaterialObjectOf(redMaterial->GetMaterialHandle()));
            EXPECT_EQ(MaterialOf(RENDER_EntityPrimitive(blue_)), MaterialObjectOf(blueMaterial->GetMaterialHandle()));
            EXPECT_NE(redMaterial, blueMaterial);
            EXPECT_GT(Tinted(rendered, 16), 20000) << "the red block";
            EXPECT_GT(Tinted(rendered, 0), 20000) << "the blue block";
            const std::string golden = SourceDir() + "/tests/fixtures/render/road_material.png";
            const plat::Image expected = plat::Image::Load(golden);
            ASSERT_FALSE(expected.IsNull()) << golden << " (tools/remake_raytrace_goldens.sh makes it)";
            EXPECT_EQ(ui::CompareImagesWithin(rendered, expected, 8, rendered.Width() * rendered.Height() / 200), "");
            // The next render reads no file again: the same materials.
            gMainMenuBar->RunItemCommand(Cmd(139, 7));
            EXPECT_EQ(RENDER_DefaultMaterial(kRed), redMaterial);
            EXPECT_EQ(MaterialOf(RENDER_EntityPrimitive(red_)), MaterialObjectOf(redMaterial->GetMaterialHandle()));
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(rendered.IsNull());
}

TEST_F(RenderMaterialRoad, AMissingDefaultFileStillRendersInTheEntityColours) {
    WriteRenderIni("[PhotoRealRenderSettings]\nDefaultDSMFile=NotShipped.dsm\n");
    InstallLanguage();
    bool rendered = false;
    WhenStarted([&] {
        Scene();
        driver().OnIdle([&] {
            gMainMenuBar->RunItemCommand(Cmd(139, 7));
            const plat::Image picture = ui::SnapshotClient(window_);
            EXPECT_EQ(RENDER_DefaultMaterial(kRed), nullptr);
            ASSERT_EQ(RENDER_AppWorld()->Primitives().size(), 2u);
            EXPECT_NE(MaterialOf(RENDER_EntityPrimitive(red_)), nullptr);
            EXPECT_GT(Tinted(picture, 16), 20000) << "the red block";
            EXPECT_GT(Tinted(picture, 0), 20000) << "the blue block";
            rendered = true;
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(rendered);
}

// A block given a material of the library wears it in the render, the other block the default.
TEST_F(RenderMaterialRoad, ABlockWearsTheMaterialItWasGiven) {
    WriteRenderIni("");
    InstallLanguage();
    plat::Image plain, plastic;
    WhenStarted([&] {
        Scene();
        driver().OnIdle([&] {
            gMainMenuBar->RunItemCommand(Cmd(139, 7));
            plain = ui::SnapshotClient(window_);
            const qenMaterialSpec spec((TreeBin() + "../ZidudErarez/Materials/PlasticGreen.dsm").c_str());
            ASSERT_TRUE(spec.IsValid());
            ASSERT_EQ(RENU_SetEntityMaterialFromSpec(red_, &spec), 1);
            qenRenderMaterial* own = RENDER_EntityMaterial(red_);
            ASSERT_NE(own, nullptr);
            gMainMenuBar->RunItemCommand(Cmd(139, 7));
            plastic = ui::SnapshotClient(window_);
            EXPECT_EQ(MaterialOf(RENDER_EntityPrimitive(red_)), MaterialObjectOf(own->GetMaterialHandle()));
            EXPECT_EQ(MaterialOf(RENDER_EntityPrimitive(blue_)),
                      MaterialObjectOf(RENDER_DefaultMaterial(kBlue)->GetMaterialHandle()));
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(plastic.IsNull());
    EXPECT_GT(Tinted(plain, 16), 20000) << "the red block in the default look";
    EXPECT_LT(Tinted(plastic, 16), Tinted(plain, 16) / 2) << "the red block no longer red";
    EXPECT_GT(Tinted(plastic, 0), 20000) << "the blue block unchanged";
}

}  // namespace
}  // namespace zdtest
