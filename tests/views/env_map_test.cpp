// The environment-map settings: the texture built from a picture file, a colour or zebra
// stripes (with the fallback to the medium stripes), deep copies, and the settings file.
#include "views/view_record.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "common/layer_state.h"
#include "common/test_support.h"
#include "drafting/pict_class.h"

namespace zdtest {
namespace {

class EnvMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        FILE_SetUserRoot(root_.path().string());
        folder_ = FILE_RootFolderPath(FILE_GetUserRoot(), 29);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        ResetProgramState();
        FILE_SetUserRoot("");
    }
    // Copies the program's stripe pictures into the texture folder.
    void InstallStripes() {
        const std::filesystem::path data =
            std::filesystem::path(zdtest::FixturesDir()) / ".." / ".." / "data" / "ZidudErarez" /
            "Textures" / "EnvMap";
        for (const auto& e : std::filesystem::directory_iterator(data))
            std::filesystem::copy_file(e.path(), folder_ + e.path().filename().string());
    }
    // The picture's pixel (x, y) as R, G, B.
    static std::array<int, 3> Pixel(const PictClass* p, int x, int y) {
        uint8_t r = 0, g = 0, b = 0;
        p->GetPixel(x, y, &r, &g, &b);
        return {r, g, b};
    }
    TempDir root_;
    std::string folder_;
};

TEST_F(EnvMapTest, StripesByOrientationAndThickness) {
    InstallStripes();
    RenderEnvMapSettings s;
    ASSERT_NE(s.Texture(), nullptr);  // the medium vertical stripes
    EXPECT_EQ(s.StripesOrientation, 1);
    s.StripesOrientation = 0;
    s.ThicknessLevel = 4;
    s.BuildTexture();
    ASSERT_NE(s.Texture(), nullptr);
    EXPECT_EQ(s.Texture()->SourcePath(), folder_ + "ZebraThickestV.bmp");
    // Vertical stripes: colour changes along a row, not down a column.
    EXPECT_EQ(Pixel(s.Texture(), 0, 0), Pixel(s.Texture(), 0, 100));
    EXPECT_NE(Pixel(s.Texture(), 0, 0), Pixel(s.Texture(), 64, 0));

    // No stripe picture for thickness 5: every field back to its default, medium vertical.
    s.ThicknessLevel = 5;
    s.ShaderType = 2;
    s.Red = 7;
    s.AttributeNum = 3;
    s.BuildTexture();
    ASSERT_NE(s.Texture(), nullptr);
    EXPECT_EQ(s.Texture()->SourcePath(), folder_ + "ZebraMediumV.bmp");
    EXPECT_EQ(s.ShaderType, 2);
    EXPECT_EQ(s.StripesOrientation, 1);
    EXPECT_EQ(s.ThicknessLevel, 2);
    EXPECT_EQ(s.Red, 0);
    EXPECT_EQ(s.AttributeNum, 0);
    EXPECT_EQ(s.FileName, 0);
}

TEST_F(EnvMapTest, APlainColourNeedsNoFileAndAMissingFolderLeavesNoTexture) {
    RenderEnvMapSettings s;  // the folder holds nothing
    EXPECT_EQ(s.Texture(), nullptr);
    s.ShaderType = 1;
    s.Red = 255;
    s.BuildTexture();
    ASSERT_NE(s.Texture(), nullptr);
    EXPECT_EQ(s.Texture()->Width(), 256);
    EXPECT_EQ(s.Texture()->Height(), 256);
    EXPECT_EQ(Pixel(s.Texture(), 255, 255), (std::array<int, 3>{255, 0, 0}));
    // A picture file that is not there: the fallback, which finds nothing either.
    s.ShaderType = 0;
    s.FileNameStr = "sky.bmp";
    s.BuildTexture();
    EXPECT_EQ(s.Texture(), nullptr);
    EXPECT_EQ(s.ShaderType, 2);
}

// Settings are made and copied far more often than drawn: their stripes are read from the file
// when the texture is first asked for, by each copy for itself.
TEST_F(EnvMapTest, TheDefaultStripesAreReadOnFirstUse) {
    RenderEnvMapSettings s;  // the folder holds nothing yet
    RenderEnvMapSettings copy(s);
    RenderEnvMapSettings assigned;
    assigned.ShaderType = 1;
    assigned.BuildTexture();
    assigned = s;
    InstallStripes();
    for (RenderEnvMapSettings* settings : {&s, &copy, &assigned}) {
        PictClass* texture = settings->Texture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->SourcePath(), folder_ + "ZebraMediumV.bmp");
        EXPECT_EQ(settings->Texture(), texture);  // read once
    }
    EXPECT_NE(copy.Texture(), s.Texture());
    EXPECT_NE(assigned.Texture(), s.Texture());
}

TEST_F(EnvMapTest, CopiesAreDeepAndSelfAssignmentChangesNothing) {
    RenderEnvMapSettings none;
    ASSERT_EQ(none.Texture(), nullptr);
    none.ThicknessLevel = 3;
    RenderEnvMapSettings copyOfNone(none);
    EXPECT_EQ(copyOfNone.Texture(), nullptr);
    EXPECT_EQ(copyOfNone.ThicknessLevel, 3);

    RenderEnvMapSettings red;
    red.ShaderType = 1;
    red.Red = 255;
    red.FileNameStr = "x.bmp";
    red.BuildTexture();
    RenderEnvMapSettings copy(red);
    ASSERT_NE(copy.Texture(), nullptr);
    EXPECT_NE(copy.Texture(), red.Texture());
    EXPECT_EQ(copy.Texture()->Pixels(), red.Texture()->Pixels());
    EXPECT_EQ(copy.FileNameStr, "x.bmp");

    const PictClass* before = red.Texture();
    RenderEnvMapSettings& self = red;
    red = self;
    EXPECT_EQ(red.Texture(), before);
    copyOfNone = red;
    ASSERT_NE(copyOfNone.Texture(), nullptr);
    EXPECT_NE(copyOfNone.Texture(), red.Texture());
    copyOfNone = none;
    EXPECT_EQ(copyOfNone.Texture(), nullptr);
}

TEST_F(EnvMapTest, TheSettingsFileRoundTrip) {
    InstallStripes();
    {
        RenderEnvMapSettings s;
        s.ShaderType = 2;
        s.StripesOrientation = 0;
        s.ThicknessLevel = 1;
        s.Red = 200;
        s.FileNameStr = "mine.bmp";
        s.UseObjectColor = 0;
        s.WriteIni();
    }
    std::string path;
    FILE_GetIniFilePath(path, 2, 1);
    IniFile ini(path, false);
    EXPECT_EQ(ini.GetINT32("Environment Map Settings", "thickness level", -1), 1);
    EXPECT_EQ(ini.GetString("Environment Map Settings", "fileNameStr", std::string()), "mine.bmp");
    RenderEnvMapSettings s;
    s.ReadIni();
    EXPECT_EQ(s.ThicknessLevel, 1);
    EXPECT_EQ(s.StripesOrientation, 0);
    EXPECT_EQ(s.Red, 200);
    EXPECT_EQ(s.FileNameStr, "mine.bmp");
    EXPECT_EQ(s.UseObjectColor, 0);
    ASSERT_NE(s.Texture(), nullptr);
    EXPECT_EQ(s.Texture()->SourcePath(), folder_ + "ZebraThinV.bmp");
}

}  // namespace
}  // namespace zdtest
