// The shipped material library of the program tree: every file is a valid spec of the
// renderer's own prototypes, its textures are in the tree, every preview renders, the default
// material is "None.dsm", and the preview of "MiscPhong.dsm" matches its golden picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/win_folders.h"
#include "raytrace/li_image.h"
#include "raytrace/li_shader.h"
#include "renderdata/render_material.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"
#include "spec_fixture.h"

namespace zdtest {
namespace {

// The program tree beside the test binary (the build folder's tree/).
std::string TreeDir() {
    // readlink writes no terminator, so the length it returns is what marks the end of the path.
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return std::string();
    // The closing slash is part of the result; callers append relative names directly.
    return std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path().string() + "/tree/";
}

// Points the program at the staged tree and keeps one render world alive for the length of each
// test.
class ShippedMaterials : public SpecData {
protected:
    void SetUp() override {
        SpecData::SetUp();
        tree_ = TreeDir();
        // A fatal failure in SetUp makes gtest skip the test body, so a tree that is not staged
        // gives this one message and not a failure for each material.
        ASSERT_TRUE(std::filesystem::exists(tree_ + "ZidudErarez/Materials/None.dsm"))
            << "the program tree is not staged: " << tree_;
        ASSERT_TRUE(std::filesystem::exists(tree_ + "ZidudErarez/Textures/MasonryCobble.tga"))
            << "the textures are not drawn: " << tree_;
        // The program folder is the tree's bin folder, and the materials are found from there. It
        // has to be set before anything looks for them.
        WINF_SetProgramDir(tree_ + "bin/");
        // The renderer is shut down and the world state reset so that nothing of an earlier test
        // is carried over. Both steps and the settings file come before the new world, which then
        // starts with DeviceConfig in place.
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        Write(RENDER_IniPath(), "[LightWorks]\nDeviceConfig=isa=sse2\n");
        world_ = std::make_unique<RenderWorld>();
    }
    void TearDown() override {
        // The world goes first, while what the base fixture set up still exists.
        world_.reset();
        SpecData::TearDown();
    }
    std::string tree_;
    std::unique_ptr<RenderWorld> world_;
};

TEST_F(ShippedMaterials, EverySpecLoadsAndRendersItsPreview) {
    qenRenderMaterialDB db;
    // A lower bound, so new materials can be added without changing the test.
    EXPECT_GE(db.Count(), 39);
    // These messages come from filling the library and must be checked before the loop below
    // clears the log.
    EXPECT_FALSE(Logged("Invalid DSM file"));
    EXPECT_FALSE(Logged("Skipped Duplicate"));
    std::vector<std::string> categories;
    for (const char* c = db.FirstCategory(); c; c = db.NextCategory())
        categories.push_back(c);
    for (const char* wanted : {"Glass", "Metal", "Misc", "Patterns", "Plastic", "Stone", "Wood"})
        EXPECT_NE(std::find(categories.begin(), categories.end(), wanted), categories.end()) << wanted;

    const std::string shippedDsi = tree_ + "ZidudErarez/Materials/dsi";
    for (qenRenderSpec* spec = db.FirstSpec(); spec; spec = db.NextSpec()) {
        // Cleared for each spec, so that a message found below belongs to the material named in
        // the failure.
        log_.clear();
        qenRenderMaterial material(*spec);
        ASSERT_NE(material.GetMaterialHandle(), 0u) << spec->GetFullName();
        for (int16_t cls = 1; cls <= 5; ++cls) {
            // A material need not have a shader of each class; those it lacks give null and are
            // passed over.
            const qenShader* s = material.GetShader(cls);
            if (s) {
                // An opaque shader stands for a prototype the renderer does not have, which a
                // shipped material must not use.
                EXPECT_EQ(rt::LiShaderIsOpaque(s->GetHandle()), 0) << spec->GetFullName() << " class " << cls;
            }
        }
        const SpecPreviewImage& picture = spec->GetPreviewImage(nullptr, 1);
        EXPECT_TRUE(picture.IsValid()) << spec->GetFullName();
        EXPECT_EQ(picture.Width(), 64) << spec->GetFullName();
        EXPECT_FALSE(Logged("does not have")) << spec->GetFullName();
        EXPECT_FALSE(Logged("texture name refused")) << spec->GetFullName();
        EXPECT_FALSE(Logged("_InitPrevMaterial")) << spec->GetFullName();
        EXPECT_FALSE(Logged("_InitFloorMaterial")) << spec->GetFullName();
        char texture[512] = {};
        const qenShader* colour = material.GetShader(kShaderClassColor);
        // The getter fails for prototypes without a "file name", so only materials with a picture
        // texture are checked for the file.
        if (colour && colour->GetArgString("file name", texture, sizeof texture)) {
            EXPECT_TRUE(std::filesystem::exists(texture)) << spec->GetFullName() << ": " << texture;
        }
    }
    // is_empty throws for a path that does not exist, so exists has to be asked first.
    const bool treeWritten = std::filesystem::exists(shippedDsi) && !std::filesystem::is_empty(shippedDsi);
    EXPECT_FALSE(treeWritten) << "previews go to the user's folder, not the tree";
    // Compares the files themselves, so two spellings of the same path count as equal.
    EXPECT_TRUE(std::filesystem::equivalent(RENU_DefaultMaterialFile(), tree_ + "ZidudErarez/Materials/None.dsm"));
}

TEST_F(ShippedMaterials, PhongPreviewMatchesItsGoldenPicture) {
    qenMaterialSpec spec((tree_ + "ZidudErarez/Materials/MiscPhong.dsm").c_str());
    ASSERT_TRUE(spec.IsValid());
    const SpecPreviewImage& picture = spec.GetPreviewImage(nullptr, 1);
    ASSERT_TRUE(picture.IsValid());
    ASSERT_EQ(picture.Width(), 64);
    const uint8_t* pixels = rt::LiImageData(picture.Handle());
    // Writes the picture only when the variable names a folder. It comes before the comparison, so
    // a failing run leaves its picture too.
    if (const char* out = std::getenv("ZD_RAYTRACE_PICTURES_OUT")) {
        std::ofstream ppm(std::string(out) + "/preview_miscphong.ppm", std::ios::binary);
        ppm << "P6\n64 64\n255\n";
        ppm.write(reinterpret_cast<const char*>(pixels), 64 * 64 * 3);
    }
    const std::string path = FixturesDir() + "/raytrace/preview_miscphong.png";
    const rt::LiHandle golden = rt::LiImageRead(path.c_str());
    ASSERT_NE(golden, 0u) << "no golden picture " << path << "; run tools/remake_raytrace_goldens.sh";
    int32_t w = 0, h = 0, bpp = 0;
    // The sizes are checked before the loop, which reads 64 * 64 pixels of three bytes from both
    // pictures.
    ASSERT_EQ(rt::LiImageEnquire(golden, &w, &h, &bpp), rt::kLiOk);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    const uint8_t* g = rt::LiImageData(golden);
    // Counts pixels, not channels: the break leaves the channel loop at the first one that is more
    // than 3 steps off.
    int beyond = 0;
    for (int i = 0; i < 64 * 64; ++i)
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(pixels[i * 3 + k]) - int(g[i * 3 + k])) > 3) {
                ++beyond;
                break;
            }
    // The division is in whole numbers: 4096 / 500 allows 8 pixels to differ.
    EXPECT_LE(beyond, 64 * 64 / 500) << "pixels off the golden picture";
    rt::LiImageDestroy(golden);
}

}  // namespace
}  // namespace zdtest
