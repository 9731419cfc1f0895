// Texture file names: found in the textures folder by their last component, existing paths
// taken, and names that do not fit refused rather than cut.
#include "renderdata/render_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "renderdata_fixture.h"

namespace zdtest {
namespace {

using TextureNames = RenderData;

TEST_F(TextureNames, FoundByTheLastComponentInTheTexturesFolder) {
    const std::string folder = FILE_RootFolderPath(FILE_GetUserRoot(), 12);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "Wood.bmp") << "x";
    const std::string elsewhere = root_.path().string() + "/elsewhere.bmp";
    std::ofstream(elsewhere) << "x";
    char buffer[256];
    struct Row { std::string name; std::string expected; };
    for (const Row& r : {Row{"Wood.bmp", folder + "Wood.bmp"}, Row{"wood.BMP", folder + "Wood.bmp"},
                         Row{"c:\\pictures\\wood.bmp", folder + "Wood.bmp"},
                         Row{"/far/away/Wood.bmp", folder + "Wood.bmp"}, Row{elsewhere, elsewhere},
                         Row{"../../Wood.bmp/..", ""}, Row{"missing.bmp", ""}, Row{"", ""},
                         Row{"folder/", ""}}) {
        std::snprintf(buffer, sizeof buffer, "stale");
        EXPECT_STREQ(RENDER_FixFileName(r.name.c_str(), buffer, sizeof buffer), r.expected.c_str()) << r.name;
    }
    EXPECT_STREQ(RENDER_FixFileName(nullptr, buffer, sizeof buffer), "");
    // Without a buffer the shared one answers.
    EXPECT_STREQ(RENDER_FixFileName("Wood.bmp", nullptr, 0), (folder + "Wood.bmp").c_str());
    // A full path that does not fit is refused, never cut to another name.
    char small[12];
    EXPECT_STREQ(RENDER_FixFileName("Wood.bmp", small, sizeof small), "");
}

}  // namespace
}  // namespace zdtest
