// The preview settings of spec files: the ordered parameter set, the camera by shape, the
// entries chosen by a category's first letters, and what a material's spec file receives.
#include "renderdata/material_preview_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/istring.h"
#include "raytrace/li_shader.h"
#include "renderdata/render_material.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"
#include "spec_fixture.h"

namespace zdtest {
namespace {

// Set returns the position of the pair and entries keep the order in which they were added, so A/k
// is 0 and B/k is 1. The last argument decides what happens to a pair already present: with false
// the call returns -1 and changes nothing, with true the value is replaced and the existing
// position comes back.
TEST(ParametersSet, SetFindAndGetAt) {
    CParametersSet set;
    EXPECT_EQ(set.Set("A", "k", "1", false), 0);
    EXPECT_EQ(set.Set("B", "k", "2", false), 1);
    EXPECT_EQ(set.Set("A", "k", "3", false), -1) << "a present pair keeps its first value";
    EXPECT_EQ(set.Set("B", "k", "4", true), 1);
    // Four calls to Set leave two entries, because a pair is identified by section and key
    // together and replacing a value adds nothing.
    EXPECT_EQ(set.Count(), 2);
    std::string v;
    EXPECT_EQ(set.Find("A", "k", &v), 0);
    EXPECT_EQ(v, "1");
    EXPECT_EQ(set.Find("B", "k", &v), 1);
    EXPECT_EQ(v, "4");
    EXPECT_EQ(set.Find("C", "k", &v), -1) << "the key under another section";
    // The value pointer may be left out when only the position matters.
    EXPECT_EQ(set.Find("a", "k"), -1) << "exact case";
    std::string s, k;
    // With two entries the valid positions are 0 and 1, so -1 and 2 are the nearest ones outside
    // on either side.
    EXPECT_FALSE(set.GetAt(-1, &s, &k, &v));
    EXPECT_FALSE(set.GetAt(2, &s, &k, &v));
    ASSERT_TRUE(set.GetAt(1, &s, &k, &v));
    EXPECT_EQ(s + "/" + k + "/" + v, "B/k/4");
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.Find("A", "k"), -1);
}

// The language table is a global that outlives a test. TearDown deletes it and sets the pointer to
// null, so the next test doesn't start with this one's shape name, and deleting is harmless when
// no table was installed.
class PreviewParams : public ::testing::Test {
protected:
    void TearDown() override {
        delete gIString;
        gIString = nullptr;
    }
    // A language table whose text 5261 is the given shape name.
    static void FlatText(const char* text) {
        // Any earlier table is deleted first, since the camera test calls this once for each case.
        delete gIString;
        gIString = new IString();
        // Ids start at 1 and entries can only be appended here, so 5260 fillers go in before the
        // text that has to land on id 5261.
        for (uint32_t id = 1; id <= 5261; ++id)
            gIString->AppendEntry(id == 5261 ? text : "");
    }
    // The starting text survives a failed Find, which lets a test tell an entry that isn't there
    // from one that is there with an empty value.
    static std::string Value(const CParametersSet& set, const char* section, const char* key) {
        std::string v = "<absent>";
        set.Find(section, key, &v);
        return v;
    }
    // Lists the section names in set order and folds neighbouring repeats into one. A section that
    // is left and entered again would appear twice, so comparing the result also checks that the
    // entries of a section stay together. The loop ends when GetAt refuses the position after the
    // last entry.
    static std::vector<std::string> Sections(const CParametersSet& set) {
        std::vector<std::string> out;
        std::string s;
        for (int32_t i = 0; set.GetAt(i, &s, nullptr, nullptr); ++i)
            if (out.empty() || out.back() != s)
                out.push_back(s);
        return out;
    }
};

// The close camera at 0.5,0.5,4.0 with a field of view of 1.0 is used when the shape equals
// language text 5261. The comparison is exact: with the text Flat, the shape Flat gets it, while
// FLAT gets the general camera at 10.0,10.0,7.0.
TEST_F(PreviewParams, TheCameraFollowsTheShape) {
    struct Case {
        const char* flatText;
        const char* shape;
        const char* eye;
        const char* fov;
    } cases[] = {
        {"Flat", "", "10.0,10.0,7.0", ""},
        {"Flat", "Flat", "0.5,0.5,4.0", "1.0"},
        {"Flat", "FLAT", "10.0,10.0,7.0", ""},
        {"", "", "0.5,0.5,4.0", "1.0"},
    };
    for (const Case& c : cases) {
        FlatText(c.flatText);
        CPreviewSectionInfo set;
        set.SetShape(c.shape);
        // The category X is too short to select anything, so just the shape and camera entries are
        // left to look at.
        qenRenderMaterial::InitPreviewParameters(set, "X");
        EXPECT_EQ(set.Count(), 5) << "one letter stops after the camera";
        EXPECT_EQ(Value(set, "Preview", "Shape"), c.shape);
        EXPECT_EQ(Value(set, "Preview", "CameraEyePt"), c.eye) << c.shape << "/" << c.flatText;
        EXPECT_EQ(Value(set, "Preview", "CameraFOV"), c.fov) << c.shape << "/" << c.flatText;
    }
}

// The counts are written as the 5 shape and camera entries plus what the category adds. Three
// letters are needed and case is ignored: Me adds nothing, while metallic is taken as metal and
// gives 5 + 24 = 29. Replaced camera entries don't raise the count.
TEST_F(PreviewParams, CategoriesByTheirFirstThreeLetters) {
    FlatText("Flat");
    struct Case {
        const char* category;
        int32_t count;
        std::vector<std::string> sections;
    } cases[] = {
        {"", 5, {"Preview"}},
        {"M", 5, {"Preview"}},
        {"Me", 5, {"Preview"}},
        {"Unknown", 5, {"Preview"}},
        {"metallic", 5 + 24, {"Preview", "FloorColor", "PreviewReflectance", "PreviewBackground", "PreviewLights", "Prev01", "Prev02"}},
        {"Glass", 5 + 14, {"Preview", "FloorColor", "PreviewReflectance", "PreviewColor"}},
        {"Stone", 5 + 5, {"Preview", "PreviewLights", "Amb01", "PreviewTextureSpace"}},
        {"Wall", 5 + 5, {"Preview", "PreviewLights", "Prev01", "PreviewTextureSpace"}},
        {"Wood", 5 + 4, {"Preview", "PreviewLights", "Prev01"}},
        {"Patterns", 5 + 6, {"Preview", "PreviewReflectance", "PreviewColor", "PreviewTransparency", "PreviewDisplacement", "PreviewTextureSpace"}},
        {"Misc", 6, {"Preview"}},
    };
    for (const Case& c : cases) {
        CPreviewSectionInfo set;
        qenRenderMaterial::InitPreviewParameters(set, c.category);
        EXPECT_EQ(set.Count(), c.count) << c.category;
        EXPECT_EQ(Sections(set), c.sections) << c.category;
    }
}

// The shape's camera is set first and the category's entries then overwrite part of it. Starting
// from Flat, the eye point 0.5,0.5,4.0 becomes 10.0,10.0,2.9, but the field of view of 1.0 from
// the flat camera remains.
TEST_F(PreviewParams, GlassAndMetalMoveTheCameraButKeepItsFieldOfView) {
    FlatText("Flat");
    for (const char* category : {"GLASS", "Metal"}) {
        CPreviewSectionInfo set;
        set.SetShape("Flat");
        qenRenderMaterial::InitPreviewParameters(set, category);
        EXPECT_EQ(Value(set, "Preview", "CameraEyePt"), "10.0,10.0,2.9") << category;
        EXPECT_EQ(Value(set, "Preview", "CameraRefPt"), "0.0,0.0,0.43") << category;
        EXPECT_EQ(Value(set, "Preview", "CameraUpPt"), "") << category;
        EXPECT_EQ(Value(set, "Preview", "CameraFOV"), "1.0") << category;
        // Overwriting must not move the entry to the end, so the eye point is still at position 1,
        // directly after the shape.
        EXPECT_EQ(set.Find("Preview", "CameraEyePt"), 1) << "replaced in its place";
    }
    CPreviewSectionInfo metal;
    qenRenderMaterial::InitPreviewParameters(metal, "Metal");
    EXPECT_EQ(Value(metal, "Prev02", "intensity"), "1.7");
    // Values are kept as text, so the divisions stand in the entry as written and aren't worked
    // out here.
    EXPECT_EQ(Value(metal, "PreviewBackground", "top colour"), "222/1.5,222/1.5,222/1.5");
}

class PreviewSpecFile : public SpecData {
protected:
    void SetUp() override {
        SpecData::SetUp();
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        // The settings file is written before the RenderWorld is constructed, and the renderer
        // state left by an earlier test is cleared before both.
        Write(RENDER_IniPath(), "[LightWorks]\nDeviceConfig=isa=sse2\n");
        world_ = std::make_unique<RenderWorld>();
        materials_ = FolderDir(kSpecKindMaterial);
    }
    void TearDown() override {
        // The world is destroyed before the base class cleans up, the reverse of the order in
        // SetUp.
        world_.reset();
        SpecData::TearDown();
    }
    std::string materials_;
    std::unique_ptr<RenderWorld> world_;
};

TEST_F(PreviewSpecFile, AMaterialWritesItsCategorysPreviewScene) {
    const std::string in = materials_ + "m.dsm";
    Write(in, "[Material]\nCategory=Metal\nName=M\n[Reflectance]\nType=metal\nroughness=0.3\n"
              "[Preview]\nShape=SPHERE\nShowFloor=FALSE\n");
    qenRenderMaterial m(in.c_str());
    const std::string out = materials_ + "n.dsm";
    ASSERT_TRUE(m.WriteSpecFile(out.c_str()));
    IniFile ini(out, false);
    EXPECT_EQ(ini.GetString("Preview", "Shape", std::string()), "SPHERE") << "the file's preview shape stays";
    // The source file says FALSE, so this value comes from the category's preview set. Of the two
    // preview entries in the source, the shape is the one that is kept.
    EXPECT_EQ(ini.GetString("Preview", "ShowFloor", std::string()), "TRUE");
    EXPECT_EQ(ini.GetString("Preview", "CameraEyePt", std::string()), "10.0,10.0,2.9");
    EXPECT_EQ(ini.GetString("Prev02", "Type", std::string()), "distant");
    EXPECT_EQ(ini.GetString("FloorColor", "grid size", std::string()), "0.2");
    // The material's own reflectance replaces the category's preview reflectance whole.
    EXPECT_EQ(ini.GetString("PreviewReflectance", "Type", std::string()), "metal");
    EXPECT_EQ(ini.GetString("PreviewReflectance", "mirror factor", std::string("<absent>")), "<absent>");
    // Comparing four characters checks the value to two decimals without depending on how many
    // digits the writer prints after them.
    EXPECT_EQ(ini.GetString("PreviewReflectance", "roughness", std::string()).substr(0, 4), "0.30");
    // The file reads back as the same material and its preview renders.
    qenRenderMaterial back(out.c_str());
    // This has to be a fatal check, as the lines below dereference the shader of the material.
    ASSERT_TRUE(back.GetMaterialHandle());
    char proto[32] = {};
    back.GetShader(kShaderClassRefl)->GetShaderName(proto, sizeof proto);
    EXPECT_STREQ(proto, "metal");
    qenMaterialSpec spec(out.c_str());
    EXPECT_TRUE(spec.RenderPreview());
}

// A Patterns material is written and read again. The preview sections that its category adds to
// the file must not be mistaken for the material's own settings, so the colour has to come back as
// checker.
TEST_F(PreviewSpecFile, EmptyKeyEntriesReadBack) {
    const std::string in = materials_ + "p.dsm";
    Write(in, "[Material]\nCategory=Patterns\nName=P\n[Color]\nType=checker\nscale=0.25\n");
    qenRenderMaterial m(in.c_str());
    const std::string out = materials_ + "q.dsm";
    // No category or name is passed here, and the checks at the end show that the material's own
    // are then written.
    ASSERT_TRUE(m.WriteSpecFile(out.c_str()));
    qenRenderMaterial back(out.c_str());
    ASSERT_TRUE(back.GetMaterialHandle());
    char proto[32] = {};
    back.GetShader(kShaderClassColor)->GetShaderName(proto, sizeof proto);
    EXPECT_STREQ(proto, "checker");
    EXPECT_STREQ(back.GetCategory(), "Patterns");
    EXPECT_STREQ(back.GetName(), "P");
}

}  // namespace
}  // namespace zdtest
