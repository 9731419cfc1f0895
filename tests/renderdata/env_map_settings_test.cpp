// Environment-map settings: the "EnvironmentMap" section both ways, the document record in both
// stream forms, the environments each layout makes (and refuses), fitting to a scene, and the
// render world's ray-cube background that shows the environment in reflections.
#include "renderdata/env_map_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "math/pt3d.h"
#include "raytrace/li_driver.h"
#include "raytrace/li_environment.h"
#include "raytrace/li_image.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_render.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_view.h"
#include "render_record_stream.h"
#include "renderdata/render_world.h"
#include "renderdata/shader.h"
#include "renderdata_fixture.h"

namespace zdtest {
namespace {

class EnvMaps : public RenderData {
protected:
    // A picture file of one colour in the textures folder (portable pixmap).
    void Picture(const std::string& name, int w, int h, uint8_t r = 200, uint8_t g = 40, uint8_t b = 40) {
        const std::string folder = FILE_RootFolderPath(FILE_GetUserRoot(), 12);
        std::filesystem::create_directories(folder);
        std::ofstream out(folder + name, std::ios::binary);
        out.imbue(std::locale::classic());  // no digit grouping in the header
        out << "P6\n" << w << " " << h << "\n255\n";
        for (int i = 0; i < w * h; ++i)
            out.put(static_cast<char>(r)).put(static_cast<char>(g)).put(static_cast<char>(b));
    }
    std::string IniPath() const { return root_.path().string() + "/env.ini"; }
    std::string RecordPath() const { return root_.path().string() + "/record.bin"; }
};

TEST_F(EnvMaps, TheIniSectionKeepsTheFieldsOfEachLayout) {
    EnvMapSettings cube;
    cube.type = EnvMapSettings::FixedCube;
    for (int i = 0; i < 6; ++i)
        cube.images[i] = "face" + std::to_string(i) + ".png";
    cube.centre = Pt3D(1, -2, 3.5);
    cube.size = 7.25;
    {
        IniFile ini(IniPath());
        ini.SetString("EnvironmentMap", "stale", "x");
        EXPECT_EQ(cube.WriteIni(ini), 1);
        EXPECT_EQ(ini.GetString("EnvironmentMap", "stale", std::string("gone")), "gone") << "the section is replaced";
    }
    IniFile ini(IniPath());
    EnvMapSettings read;
    EXPECT_EQ(read.ReadIni(ini), 1);
    EXPECT_EQ(read.type, EnvMapSettings::FixedCube);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(read.images[i], cube.images[i]);
    EXPECT_EQ(read.centre.x, 1);
    EXPECT_EQ(read.centre.y, -2);
    EXPECT_EQ(read.centre.z, 3.5);
    EXPECT_EQ(read.size, 7.25);

    // Sections as a user's file may hold them.
    struct Row {
        const char* text;
        int16_t type;
        double size;
        const char* image1;
        const char* image2;
    };
    for (const Row& r : {Row{"type=Cube\nimage1=a.png\n", EnvMapSettings::Sphere, 0, "a.png", ""},  // case matters
                         Row{"type=fixedcross\nimage1=a.png\n", EnvMapSettings::FixedCross, 2.0, "a.png", ""},
                         Row{"image1=a.png\nimage2=b.png\n", EnvMapSettings::Cross, 0, "a.png", ""},  // "cross"
                         Row{"type=cube\nimage2=b.png\n", EnvMapSettings::Cube, 0, "", "b.png"}}) {
        ResetIniFileDocuments();
        std::ofstream(IniPath(), std::ios::trunc) << "[EnvironmentMap]\n" << r.text;
        IniFile file(IniPath());
        EnvMapSettings s;
        s.type = EnvMapSettings::Sphere;
        EXPECT_EQ(s.ReadIni(file), 1) << r.text;
        EXPECT_EQ(s.type, r.type) << r.text;
        EXPECT_EQ(s.size, r.size) << r.text;
        EXPECT_EQ(s.images[0], r.image1) << r.text;
        EXPECT_EQ(s.images[1], r.image2) << r.text;
    }
    ResetIniFileDocuments();
    std::ofstream(IniPath(), std::ios::trunc) << "[Other]\ntype=cube\n";
    IniFile none(IniPath());
    EnvMapSettings untouched;
    untouched.type = EnvMapSettings::LatLong;
    EXPECT_EQ(untouched.ReadIni(none), 0);
    EXPECT_EQ(untouched.type, EnvMapSettings::LatLong);
}

TEST_F(EnvMaps, TheDocumentRecordRoundTripsInBothFormsAndChecksTheMenuItem) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        EnvMapSettings s;
        s.enabled = 1;
        s.type = EnvMapSettings::FixedCross;
        s.images[0] = "C:\\maps\\sky.png";  // stored with another machine's folder
        s.images[1] = "/home/u/ground.png";
        s.centre = Pt3D(0.5, 1.5, -2);
        s.size = 3;
        s.fitToScene = 0;
        const std::string bytes = WriteRecordBytes(RecordPath(), type, [&](DocumentStream* st) { s.WriteRecord(st, type); });
        MenuMarks marks;
        EnvMapSettings read;
        ReadRecordBytes(RecordPath(), type, bytes, [&](DocumentStream* st) { EXPECT_EQ(read.ReadRecord(st, type), 101); });
        EXPECT_EQ(read.enabled, 1);
        EXPECT_EQ(read.type, EnvMapSettings::FixedCross);
        EXPECT_EQ(read.images[0], "sky.png");
        EXPECT_EQ(read.images[1], "ground.png");
        EXPECT_EQ(read.centre.y, 1.5);
        EXPECT_EQ(read.size, 3);
        EXPECT_EQ(read.fitToScene, 0);
        ASSERT_EQ(marks.marks.size(), 1u);
        EXPECT_EQ(marks.marks[0], std::make_pair(int16_t(14), int16_t(1)));

        // Cut short: nothing changes and the menu is left alone.
        EnvMapSettings kept;
        kept.images[0] = "kept.png";
        ReadRecordBytes(RecordPath(), type, bytes.substr(0, bytes.size() / 2),
                        [&](DocumentStream* st) { EXPECT_EQ(kept.ReadRecord(st, type), 100); });
        EXPECT_EQ(kept.images[0], "kept.png");
        EXPECT_EQ(kept.enabled, 0);
        EXPECT_EQ(marks.marks.size(), 1u);
    }
    // A format-1 record ends before the fit-to-scene flag, which stays as it was.
    const std::string v1 = WriteRecordBytes(RecordPath(), STRM_BINARY_DOCUMENT, [](DocumentStream* st) {
        STRM_WriteShort(st, STRM_BINARY_DOCUMENT, 1);
        STRM_WriteByte(st, STRM_BINARY_DOCUMENT, 0);
        STRM_WriteShort(st, STRM_BINARY_DOCUMENT, 4);
        for (int i = 0; i < 6; ++i)
            STRM_WriteString(st, STRM_BINARY_DOCUMENT, i == 0 ? "ball.png" : "");
        for (int i = 0; i < 4; ++i)
            STRM_WriteDouble(st, STRM_BINARY_DOCUMENT, 0);
    });
    EnvMapSettings old;
    old.fitToScene = 0;
    ReadRecordBytes(RecordPath(), STRM_BINARY_DOCUMENT, v1,
                    [&](DocumentStream* st) { EXPECT_EQ(old.ReadRecord(st, STRM_BINARY_DOCUMENT), 101); });
    EXPECT_EQ(old.type, EnvMapSettings::Sphere);
    EXPECT_EQ(old.images[0], "ball.png");
    EXPECT_EQ(old.fitToScene, 0);
}

TEST_F(EnvMaps, EachLayoutMakesAnEnvironmentOnlyFromPicturesThatFit) {
    Picture("face.ppm", 8, 8);
    Picture("wide.ppm", 4097, 1);
    Picture("latlong.ppm", 16, 8);
    Picture("cross.ppm", 6, 8);
    struct Row {
        int16_t type;
        const char* images[6];
        double size;
        bool made;
    };
    const Row rows[] = {
        {EnvMapSettings::Cube, {"face.ppm", "face.ppm", "face.ppm", "face.ppm", "face.ppm", "face.ppm"}, 0, true},
        {EnvMapSettings::Cube, {"face.ppm", "face.ppm", "wide.ppm", "face.ppm", "face.ppm", "face.ppm"}, 0, false},
        {EnvMapSettings::Cube, {"face.ppm", "face.ppm", "missing.ppm", "face.ppm", "face.ppm", "face.ppm"}, 0, false},
        {EnvMapSettings::FixedCube, {"face.ppm", "face.ppm", "face.ppm", "face.ppm", "face.ppm", "face.ppm"}, 2, true},
        {EnvMapSettings::Cross, {"cross.ppm"}, 0, true},
        {EnvMapSettings::FixedCross, {"cross.ppm"}, 4, true},
        {EnvMapSettings::Sphere, {"face.ppm"}, 0, true},
        {EnvMapSettings::Angular, {"face.ppm"}, 0, true},
        {EnvMapSettings::LatLong, {"latlong.ppm"}, 0, true},
        {EnvMapSettings::LatLong, {"wide.ppm"}, 0, false},
        {EnvMapSettings::Sphere, {"missing.ppm"}, 0, false},
        {9, {"latlong.ppm"}, 0, true},  // the layout its proportions suggest
        {9, {"cross.ppm", ""}, 0, true},
    };
    for (const Row& r : rows) {
        EnvMapSettings s;
        s.type = r.type;
        for (int i = 0; i < 6; ++i)
            s.images[i] = r.images[i] ? r.images[i] : "";
        s.size = r.size;
        const rt::LiHandle env = s.CreateEnvironment();
        EXPECT_EQ(env != 0, r.made) << r.type << " " << r.images[0] << " " << (r.images[2] ? r.images[2] : "");
        if (env)
            rt::LiEnvironmentDestroy(env);
    }
}

TEST_F(EnvMaps, FittingToTheSceneTakesItsMidPointAndAScaledHalfDiagonal) {
    EnvMapSettings s;
    s.FitTo(Pt3D(-1, 0, 2), Pt3D(5, 8, 2));
    EXPECT_DOUBLE_EQ(s.centre.x, 2);
    EXPECT_DOUBLE_EQ(s.centre.y, 4);
    EXPECT_DOUBLE_EQ(s.centre.z, 2);
    EXPECT_DOUBLE_EQ(s.size, 5 * 1.5 + 1);  // |(6, 8, 0) / 2| = 5
}

// A mirror sphere in front of a red environment, under a blue background: the sphere's centre
// shows the environment, the corners the background; without settings the environment is gone
// while the ray cube stays.
TEST_F(EnvMaps, TheWorldShowsTheEnvironmentInReflectionsAndTheBackgroundAround) {
    using namespace rt;
    rt::LiSystemTerminate();
    RENDER_ResetWorldState();
    ResetIniFileDocuments();
    std::filesystem::create_directories(std::filesystem::path(RENDER_IniPath()).parent_path());
    std::ofstream(RENDER_IniPath(), std::ios::trunc) << "[LightWorks]\nDeviceConfig=isa=sse2\n";
    Picture("red.ppm", 8, 4, 255, 0, 0);
    auto world = std::make_unique<RenderWorld>();
    LiHandle mirror = LiMaterialCreate();
    LiHandle refl = LiShaderCreate(kLiClassReflectance, "mirror");
    LiMaterialSetShader(mirror, refl);
    RenderPrimitiveFlags flags;
    ASSERT_EQ(world->AddSphere(Pt3D(0, 0, 0), 4, mirror, flags), 1);

    qenShader blue(kShaderClassBackground, "plain");
    blue.SetArgColourReal("colour", 0, 0, 1);
    EnvMapSettings settings;
    settings.type = EnvMapSettings::LatLong;
    settings.images[0] = "red.ppm";
    ASSERT_EQ(world->SetEnvironment(&settings, &blue), 1);
    ASSERT_NE(world->Environment(), 0u);

    const auto render = [&]() {
        const int32_t size = 20;
        LiHandle list = LiPrimitiveListCreate(static_cast<int32_t>(world->Primitives().size()),
                                              world->Primitives().data());
        LiPrimitiveListSet(list);
        LiHandle light = LiShaderCreate(kLiClassLight, "ambient");
        LiHandle lights = LiShaderReferenceCreate(light);
        LiLightListSet(lights);
        LiViewSetPinhole(0, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, kLiProjectionParallel, 10.0);
        LiViewSetResolution(0, size, size, 1.0);
        LiHandle image = LiImageCreate(size, size, 24);
        LiImageAllocateData(image);
        LiHandle driver = 0;
        LiDriverFindFromName("lidrvimg", &driver);
        LiDriverSet(driver);
        LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image));
        LiHandle style = LiInterfaceCreate(kLiClassInterface, "photorealistic");
        EXPECT_EQ(LiRenderStyleExecute(style), kLiOk);
        LiShaderDestroy(style);
        const uint8_t* d = LiImageData(image);
        const auto at = [&](int x, int y) {
            const uint8_t* p = d + 3 * (y * size + x);
            return std::vector<int>{p[0], p[1], p[2]};
        };
        std::pair<std::vector<int>, std::vector<int>> result{at(size / 2, size / 2), at(0, 0)};
        LiImageDestroy(image);
        LiPrimitiveListSet(0);
        LiPrimitiveReferenceDestroy(list);
        LiLightListSet(0);
        LiShaderReferenceDestroy(lights, 1);
        return result;
    };
    auto [centre, corner] = render();
    EXPECT_GT(centre[0], 150) << "the mirror shows the red environment";
    EXPECT_LT(centre[2], 60);
    EXPECT_EQ(corner, (std::vector<int>{0, 0, 255})) << "primary rays see the background";

    EXPECT_EQ(world->SetEnvironment(nullptr, nullptr), 1);
    EXPECT_EQ(world->Environment(), 0u);
    std::tie(centre, corner) = render();
    EXPECT_LT(centre[0], 60) << "no environment left to reflect";
    EXPECT_EQ(corner, (std::vector<int>{0, 0, 255})) << "the ray cube stays";

    settings.images[0] = "missing.ppm";
    EXPECT_EQ(world->SetEnvironment(&settings, &blue), 0);
    world.reset();
    LiShaderDestroy(refl);
    LiMaterialDestroy(mirror);
}

}  // namespace
}  // namespace zdtest
