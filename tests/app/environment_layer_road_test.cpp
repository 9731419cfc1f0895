// The environment layer in the running program on the headless host (a 1280 x 1024 screen): a
// red sphere whose environment layer is on at the full percent, opened from the command line,
// Ctrl+F and the view palette's Shaded cell. With "Use object colour" (the setting's default)
// the stripes are multiplied with the sphere's red, so its pixels are red and dark but for the
// highlight, not light grey where the stripes are. tests/app/real_environment_layer_road.sh drives the same road in the real program under
// Xvfb; ZD_ENVLAYER_REAL_GRAB names its grab, compared with the headless frame;
// ZD_ROAD_PICTURES=folder writes the headless pictures.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/app_folders.h"
#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "document/document.h"
#include "document/flag_data.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "views/view_record.h"

namespace zdtest {
namespace {

class EnvironmentLayerRoad : public OpenedDocumentRoad {
protected:
    // The shipped stripe pictures in the texture folder, as the installed program has them.
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        for (const char* name : {"ZebraMediumV.bmp", "ZebraMediumH.bmp"}) {
            std::string path;
            FILE_GetFolderPath(path, 29, name);
            ASSERT_FALSE(path.empty());
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            const std::string shipped =
                ReadFileBytes(SourceDir() + "/data/ZidudErarez/Textures/EnvMap/" + name);
            ASSERT_FALSE(shipped.empty()) << name;
            ASSERT_TRUE(WriteFileBytes(path, shipped)) << path;
        }
    }
    static void WriteSphereDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeSphere(Pt3D(0, 0, 0), 1.0, &body).ok());
        GEI_SetEntity(solid, body, 1);
        solid->Header.lineStyle.color = RGB8(220, 40, 40);
        solid->MeshBufs.enabled[MESHBUF_ENVIRONMENT] = 1;
        solid->MeshBufs.percent[MESHBUF_ENVIRONMENT] = 100.0;
        DocEntities()->Add(solid);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
};

TEST_F(EnvironmentLayerRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_ENVLAYER_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_environment_layer_road.sh";
    WriteSphereDocument(out);
}

TEST_F(EnvironmentLayerRoad, TheStripesTakeTheSpheresColourLikeTheRealProgram) {
    std::string document;
    if (const char* real = std::getenv("ZD_ENVLAYER_REAL_DOC")) {
        document = real;
    } else {
        document = dir.file("sphere.zd");
        WriteSphereDocument(document);
    }
    WhenStarted([&] {
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        ClickShaded();
        MoveAt(window_, 1100, 900);
        driver().Advance(600).OnIdle([&] {
            ASSERT_NE(gCurrentAnalysisSettings, nullptr);
            EXPECT_EQ(gCurrentAnalysisSettings->envMap.UseObjectColor, 1);
            ASSERT_NE(gCurrentAnalysisSettings->envMap.Texture(), nullptr) << "the stripes";
            const plat::Image frame = FramePicture("environment_layer_frame.png");
            const plat::Image window = ui::SnapshotClient(DocWindow());
            // Over the sphere's middle.
            int red = 0, dark = 0, light = 0;
            for (double x = -0.6; x <= 0.6; x += 0.05)
                for (double y = -0.6; y <= 0.6; y += 0.05) {
                    const POINT p = PixelOf(Pt3D(x, y, 0));
                    const uint32_t c = window.Pixel(p.x, p.y);
                    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                    light += g > 120 || b > 120;
                    red += r > 100 && g < 60 && b < 60;
                    dark += r < 60 && g < 60 && b < 60;
                }
            // Light only in the highlight; the map alone would make every light stripe so.
            EXPECT_LT(light, (red + light) / 3) << light << " light, " << red << " red, " << dark << " dark";
            EXPECT_GT(red, 100);
            EXPECT_GT(dark, 100);
            if (const char* grab = std::getenv("ZD_ENVLAYER_REAL_GRAB"))
                CompareWithRealGrab(frame, grab);
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
