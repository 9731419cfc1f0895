// The display settings in Render.ini and the display-mode names.
#include "display/render_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "common/layer_state.h"
#include "common/test_support.h"
#include "display/gl/sys_gl.h"

namespace zdtest {
namespace {

class RenderOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        FILE_SetUserRoot(root_.path().string());
    }
    void TearDown() override {
        ResetProgramState();
        FILE_SetUserRoot("");
    }
    std::string IniPath() const {
        std::string path;
        FILE_GetIniFilePath(path, 2, 7);
        return path;
    }
    void WriteIni(const std::string& text) {
        std::ofstream(IniPath()) << "[RenderOptions]\n" << text;
    }
    TempDir root_;
};

TEST_F(RenderOptionsTest, WithoutASettingsFileTheDefaultsHold) {
    RenderOptions o;
    EXPECT_EQ(o.StaticMode, 1);
    EXPECT_EQ(o.DynamicMode, 1);
    EXPECT_EQ(o.NowMode, 3);
    EXPECT_EQ(o.UserShadedStaticMode, 6);
    EXPECT_EQ(o.DoubleBuffer, 1);
    EXPECT_EQ(o.FlipNormals, 1);
    for (uint8_t f : {o.AntiAlias, o.ZBufCurves, o.EyeClip, o.FacetEdges, o.UseTransparency,
                      o.UseClipPlanes, o.UseEnvironmentMap})
        EXPECT_EQ(f, 0);
    EXPECT_EQ(o.TransparencyIntensity, 20.0f);
    EXPECT_EQ(o.ClipPlaneTransparencyIntensity, 80.0f);
    EXPECT_TRUE(o.RenderPreset.empty());
}

TEST_F(RenderOptionsTest, ModesAreReadByNameIgnoringCaseAndFallBackToTheirDefaults) {
    WriteIni("StaticMode=phong\nDynamicMode=Unknown\nNowMode=User Preset\n"
             "RenderPreset=Glass\nUserShadedStaticMode=flat\nAntiAlias=TRUE\n"
             "ClipPlaneTransparencyIntensity=50\nTransparencyIntensity=35.5\n");
    {
        RenderOptions o;
        EXPECT_EQ(o.StaticMode, 5);
        EXPECT_EQ(o.DynamicMode, 1);
        EXPECT_EQ(o.NowMode, 27);
        EXPECT_EQ(o.RenderPreset, "Glass");
        EXPECT_EQ(o.UserShadedStaticMode, 2);
        EXPECT_EQ(o.AntiAlias, 1);
        EXPECT_EQ(o.TransparencyIntensity, 35.5f);
        SYS_UseAlphaC();
        EXPECT_EQ(SYS_GetCurrentAlpha(), 127);  // the clip-plane alpha from the settings
    }
    // Any other draw-now mode leaves the stored preset unread.
    WriteIni("NowMode=Gouraud\nRenderPreset=Glass\n");
    RenderOptions o;
    EXPECT_EQ(o.NowMode, 3);
    EXPECT_TRUE(o.RenderPreset.empty());
}

TEST_F(RenderOptionsTest, SettingsSurviveARestartAndUnnamedModesReadBackAsTheDefault) {
    {
        RenderOptions o;
        o.StaticMode = 33;  // an analysis mode without a name
        o.DynamicMode = 3;
        o.UseClipPlanes = 1;
        o.FlipNormals = 0;
        o.TransparencyIntensity = 45.0f;
        o.UseEnvironmentMap = 1;
    }
    IniFile ini(IniPath(), false);
    EXPECT_EQ(ini.GetString("RenderOptions", "StaticMode", std::string()), "Unknown");
    EXPECT_EQ(ini.GetString("RenderOptions", "DynamicMode", std::string()), "Gouraud");
    RenderOptions o;
    EXPECT_EQ(o.StaticMode, 1);
    EXPECT_EQ(o.DynamicMode, 3);
    EXPECT_EQ(o.UseClipPlanes, 1);
    EXPECT_EQ(o.FlipNormals, 0);
    EXPECT_EQ(o.TransparencyIntensity, 45.0f);
    EXPECT_EQ(o.UseEnvironmentMap, 1);
}

TEST(RenderOptionsModes, NamesAndNumbers) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_STREQ(RenderOptions_ModeName(5, buffer, 4), "Pho");
    EXPECT_EQ(buffer[3], '\0');
    EXPECT_STREQ(RenderOptions_ModeName(5 + 256, nullptr, 0), "Phong");
    EXPECT_STREQ(RenderOptions_ModeName(9, nullptr, 0), "Unknown");
    EXPECT_STREQ(RenderOptions_ModeName(27, nullptr, 0), "User Preset");
    EXPECT_EQ(RenderOptions_ModeFromName("hidden W/DIMMED"), 8);
    EXPECT_EQ(RenderOptions_ModeFromName("Hidden w/"), 0);
    EXPECT_EQ(RenderOptions_ModeFromName(nullptr), 0);
}

}  // namespace
}  // namespace zdtest
