// The five simple values of a render material: defaults without edit sections, presets without
// a shader, named arguments, transparency as how clear the colour is, the mirror rewrite of reflectivity,
// texture names and the textures folder, labels, and every shipped material's values.
#include "renderdata/render_material.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/istring.h"
#include "base/win_folders.h"
#include "raytrace/li_shader.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"
#include "spec_fixture.h"

namespace zdtest {
namespace {

// Passed to FolderDir to get the textures folder, in the way kSpecKindMaterial gives the materials
// folder.
constexpr int16_t kTextures = 12;

// Each test gets a fresh render world and its own materials and textures folders. Both folder
// strings are fixed in SetUp, so a later change of the program directory doesn't move the places
// the tests write to.
class SimpleParams : public SpecData {
protected:
    void SetUp() override {
        SpecData::SetUp();
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        Write(RENDER_IniPath(), "[LightWorks]\nDeviceConfig=isa=sse2\n");
        world_ = std::make_unique<RenderWorld>();
        materials_ = FolderDir(kSpecKindMaterial);
        textures_ = FolderDir(kTextures);
        // Two files are needed to tell apart the texture chosen for a null name and one chosen by
        // name. Only their names matter to these tests.
        for (const char* name : {"MasonryCobble.tga", "WoodPine.tga"})
            Write(textures_ + name, "not looked at");
    }
    void TearDown() override {
        world_.reset();
        // The label test installs a global language table. It is removed here so that other tests
        // see label lookups without one.
        delete gIString;
        gIString = nullptr;
        SpecData::TearDown();
    }
    // Writes the text into the materials folder and returns the full path to construct a material
    // from. A second call with the same file name replaces the content, which the scale test
    // relies on when it reuses s.dsm.
    std::string Spec(const std::string& file, const std::string& text) {
        Write(materials_ + file, text);
        return materials_ + file;
    }
    // A spec file of nothing but its name: default shaders and all five parameters enabled.
    std::string Bare() { return Spec("bare.dsm", "[Material]\nCategory=Misc\nName=Bare\n"); }
    static std::string Arg(const qenShader* s, const char* name) {
        char text[256] = {};
        return s && s->GetArgString(name, text, sizeof text) ? text : "<none>";
    }
    // The value -99 stands for a null shader or an argument that isn't a number. No test here
    // expects it as a real value, so a failed read can't pass a comparison.
    static double Number(const qenShader* s, const char* name) {
        double v = -99;
        return s && s->GetArgAsDouble(name, &v) ? v : -99;
    }
    std::string materials_;
    std::string textures_;
    std::unique_ptr<RenderWorld> world_;
};

// Reads one of the four number values by index (reflectivity, transparency, roughness, scale).
int16_t GetValue(const qenRenderMaterial& m, int index, double* v) {
    // The index order is shared by all the tables of four values below. Positions 0 and 3 also
    // match EditParam, where 0 is the reflectivity and 3 the scale. An index outside 0 to 2 ends
    // up at the scale.
    switch (index) {
    case 0: return m.GetReflectivity(v);
    case 1: return m.GetTransparency(v);
    case 2: return m.GetRoughness(v);
    default: return m.GetScale(v);
    }
}
int16_t SetValue(qenRenderMaterial& m, int index, double v) {
    // The order must stay the same as in GetValue, since the round trip test writes and reads with
    // one index.
    switch (index) {
    case 0: return m.SetReflectivity(v);
    case 1: return m.SetTransparency(v);
    case 2: return m.SetRoughness(v);
    default: return m.SetScale(v);
    }
}

// Without edit sections each value is read from a default argument of its shader class: mirror
// factor, colour, amplitude, scale and file name. The grey 0.25,0.25,0.25 is read directly as a
// transparency of 0.25.
TEST_F(SimpleParams, WithoutEditSectionsAllFiveComeFromTheDefaultArguments) {
    const std::string path = Spec("a.dsm", "[Material]\nCategory=Stone\nName=A\n"
                                           "[Reflectance]\nType=mirror\nmirror factor=0.4\n"
                                           "[Transparency]\nType=plain\ncolour=0.25,0.25,0.25\n"
                                           "[Displacement]\nType=rough\namplitude=0.05\n"
                                           "[TextureSpace]\nType=auto axis\nscale=2.5\n"
                                           "[Color]\nType=wrapped image\nfile name=Sub\\Folder\\WoodPine.tga\n");
    qenRenderMaterial m(path.c_str());
    const double expected[4] = {0.4, 0.25, 0.05, 2.5};
    for (int i = 0; i < 4; ++i) {
        // Starts at a value that isn't expected in any row, so a getter that returns success
        // without writing is noticed.
        double v = -1;
        EXPECT_TRUE(GetValue(m, i, &v)) << i;
        EXPECT_NEAR(v, expected[i], 1e-6) << i;
    }
    char name[64] = {};
    ASSERT_TRUE(m.GetTextureFile(name, sizeof name));
    EXPECT_STREQ(name, "WoodPine.tga") << "the stored path keeps its folder; the value is its last component";
    EXPECT_NE(Arg(m.GetShader(kShaderClassColor), "file name"), "WoodPine.tga");
    // A null buffer or a length of zero is refused, even though the material has a texture to
    // report.
    EXPECT_FALSE(m.GetTextureFile(nullptr, 10));
    EXPECT_FALSE(m.GetTextureFile(name, 0));
}

// With no shader to read from, an enabled parameter still reports success and gives its preset: 0
// for reflectivity, transparency and roughness, 1 for the scale.
TEST_F(SimpleParams, WithoutAShaderOfTheClassThePresetIsAvailable) {
    // A holder material has no shaders at all; its parameters are switched on by hand.
    qenRenderMaterial m(nullptr);
    for (int i = 0; i < kMaterialEditParams; ++i)
        m.EditParam(i).enable = 1;
    const double presets[4] = {0.0, 0.0, 0.0, 1.0};
    for (int i = 0; i < 4; ++i) {
        // A value different from every preset proves that the getter wrote its result.
        double v = -7;
        EXPECT_TRUE(GetValue(m, i, &v)) << i;
        EXPECT_EQ(v, presets[i]) << i;
    }
    char name[16] = "junk";
    EXPECT_TRUE(m.GetTextureFile(name, sizeof name));
    EXPECT_STREQ(name, "");
    // A scale of a default material: the default shaders hold no texture space.
    qenRenderMaterial plain(Bare().c_str());
    // Starts at 0 so that the 1.0 checked below can only come from the getter.
    double scale = 0;
    EXPECT_TRUE(plain.GetScale(&scale));
    EXPECT_EQ(scale, 1.0);
}

// Two ways to switch a parameter off: Enable=FALSE for the roughness, and for the scale a shader
// class that a material doesn't have. The flag affects reading alone, so SetRoughness still
// changes the displacement's amplitude from 0.05 to 0.3.
TEST_F(SimpleParams, DisabledParametersHideTheGetterButTheSetterWorks) {
    const std::string path = Spec("d.dsm", "[Material]\nCategory=Misc\nName=D\n[Displacement]\nType=rough\namplitude=0.05\n"
                                           "[EditRoughness]\nEnable=FALSE\n"
                                           "[EditScale]\nArgName=scale\nArgShClass=Light\nArgShType=x\n");
    qenRenderMaterial m(path.c_str());
    // The same variable goes through both failing getters, so it has to hold 42 to the end.
    double v = 42;
    EXPECT_FALSE(m.GetRoughness(&v));
    EXPECT_EQ(v, 42) << "the out value is left alone";
    EXPECT_TRUE(m.SetRoughness(0.3));
    EXPECT_NEAR(Number(m.GetShader(kShaderClassDispl), "amplitude"), 0.3, 1e-6);
    EXPECT_FALSE(m.GetScale(&v)) << "a class outside the material's disables the parameter";
    EXPECT_EQ(v, 42);
}

TEST_F(SimpleParams, TransparencyIsStoredAsHowClearTheColourIs) {
    struct Case {
        double set;
        double grey;
        double readBack;
    } cases[] = {{1.5, 1.0, 1.0}, {-0.2, 0.0, 0.0}, {0.3, 0.3, 0.3}};
    for (const Case& c : cases) {
        qenRenderMaterial m(Bare().c_str());
        // Taken before the setter so that the comparison below shows the shader was changed in
        // place and not replaced by a new one.
        const rt::LiHandle before = m.GetTransHandle();
        ASSERT_TRUE(m.SetTransparency(c.set)) << c.set;
        EXPECT_EQ(m.GetTransHandle(), before) << "the default plain transparency takes the colour";
        double r = -1, g = -1, b = -1;
        ASSERT_TRUE(m.GetShader(kShaderClassTrans)->GetArgColourReal("colour", &r, &g, &b));
        EXPECT_NEAR(r, c.grey, 1e-6) << c.set;
        EXPECT_NEAR(g, c.grey, 1e-6) << c.set;
        EXPECT_NEAR(b, c.grey, 1e-6) << c.set;
        double v = -1;
        ASSERT_TRUE(m.GetTransparency(&v));
        EXPECT_NEAR(v, c.readBack, 1e-6) << c.set;
        // The material handle must refer to the same transparency shader as the wrapper object.
        // Its slot is addressed by the class code base plus the class number.
        EXPECT_EQ(rt::LiMaterialGetShader(m.GetMaterialHandle(), kShaderClassCodeBase + kShaderClassTrans),
                  m.GetTransHandle());
    }
}

// A label changes the text shown and not the meaning of the number. A grey of 0.2 reads as 0.2 and
// not as 0.8, although the label says Opacity. The edit section holds nothing but the label, and
// the parameter stays enabled.
TEST_F(SimpleParams, LabelledTransparencyIsTakenUnconverted) {
    const std::string path = Spec("t.dsm", "[Material]\nCategory=Glass\nName=T\n[Transparency]\nType=plain\ncolour=0.2,0.2,0.2\n"
                                           "[EditTransparency]\nLabel=Opacity\n");
    qenRenderMaterial m(path.c_str());
    double v = -1;
    ASSERT_TRUE(m.GetTransparency(&v));
    EXPECT_NEAR(v, 0.2, 1e-6);
    ASSERT_TRUE(m.SetTransparency(0.6));
    ASSERT_TRUE(m.GetTransparency(&v));
    EXPECT_NEAR(v, 0.6, 1e-6) << "what the setter writes the getter reads";
    EXPECT_STREQ(m.GetTransparencyLabel(), "Opacity");
}

TEST_F(SimpleParams, ReflectivityWithoutAnArgumentBecomesTheMirrorFactor) {
    // Another reflectance keeps its place and takes whichever of the four factors it has.
    const std::string path = Spec("p.dsm", "[Material]\nCategory=Plastic\nName=P\n"
                                           "[Reflectance]\nType=plastic\nambient factor=0.5\ndiffuse factor=0.5\n"
                                           "specular factor=0.5\nroughness=0.2\n");
    qenRenderMaterial m(path.c_str());
    const rt::LiHandle plastic = m.GetReflHandle();
    double v = -1;
    // The default argument for reflectivity is the mirror factor, which the plastic reflectance
    // lacks, so reading fails until a value has been set, and even the setter doesn't give the
    // plastic that argument.
    EXPECT_FALSE(m.GetReflectivity(&v)) << "a plastic has no mirror factor";
    ASSERT_TRUE(m.SetReflectivity(0.6));
    // This refers to the material's own parameter and shows how the setter rewrote it: reflectance
    // class, mirror type, mirror factor argument, enabled.
    const MaterialEditParam& p = m.EditParam(0);
    EXPECT_EQ(p.argShClass, kShaderClassRefl);
    EXPECT_STREQ(p.argShType, "mirror");
    EXPECT_STREQ(p.argName, "mirror factor");
    EXPECT_EQ(p.enable, 1);
    // An unchanged handle means the plastic shader was kept although the parameter now names the
    // mirror type.
    EXPECT_EQ(m.GetReflHandle(), plastic);
    for (const char* f : {"ambient factor", "diffuse factor", "specular factor"})
        EXPECT_NEAR(Number(m.GetShader(kShaderClassRefl), f), 1.0, 1e-6) << f;
    // The roughness is not one of the factors, so it keeps the 0.2 from the file.
    EXPECT_NEAR(Number(m.GetShader(kShaderClassRefl), "roughness"), 0.2, 1e-6);

    // A mirror holds the value; the rewritten parameter goes into the spec file.
    qenRenderMaterial mirror(Bare().c_str());
    // The default reflectance of a bare material does have a mirror factor, so here the value can
    // be read back, unlike with the plastic above.
    ASSERT_TRUE(mirror.SetReflectivity(0.35));
    ASSERT_TRUE(mirror.GetReflectivity(&v));
    EXPECT_NEAR(v, 0.35, 1e-6);
    const std::string out = materials_ + "mirror.dsm";
    ASSERT_TRUE(mirror.WriteSpecFile(out.c_str(), "Misc", "Mirror"));
    qenRenderMaterial back(out.c_str());
    // The rewritten parameter has to survive in the file, as the material read from it takes its
    // argument name and class from there.
    EXPECT_STREQ(back.EditParam(0).argName, "mirror factor");
    EXPECT_EQ(back.EditParam(0).argShClass, kShaderClassRefl);
    ASSERT_TRUE(back.GetReflectivity(&v));
    EXPECT_NEAR(v, 0.35, 1e-6);
}

// An edit section can point a value at another argument. Here the reflectivity is the roughness of
// the metal shader, so it reads 0.3, and setting 0.15 changes that argument. Because the named
// argument could be stored, the parameter isn't rewritten to the mirror factor.
TEST_F(SimpleParams, NamedArgumentsAndTheirShadersComeFirst) {
    const std::string path = Spec("n.dsm", "[Material]\nCategory=Metal\nName=N\n[Reflectance]\nType=metal\nroughness=0.3\n"
                                           "[EditReflectivity]\nArgName=roughness\nArgShClass=Reflectance\nArgShType=metal\n"
                                           "[EditRoughness]\nArgName=amplitude\nArgShClass=Displacement\nArgShType=dented\n");
    qenRenderMaterial m(path.c_str());
    double v = -1;
    ASSERT_TRUE(m.GetReflectivity(&v));
    EXPECT_NEAR(v, 0.3, 1e-6);
    ASSERT_TRUE(m.SetReflectivity(0.15));
    EXPECT_NEAR(Number(m.GetShader(kShaderClassRefl), "roughness"), 0.15, 1e-6);
    EXPECT_STREQ(m.EditParam(0).argName, "roughness") << "a stored named argument keeps the parameter";
    // The named prototype is made when the material has no shader of its class.
    const std::string uv = Spec("uv.dsm", "[Material]\nCategory=Misc\nName=UV\n"
                                          "[EditScale]\nArgName=u scale\nArgShClass=TextureSpace\nArgShType=uv\n");
    qenRenderMaterial u(uv.c_str());
    // Makes sure there is no texture space beforehand, so the uv shader found after SetScale was
    // created by that call.
    ASSERT_EQ(u.GetShader(kShaderClassTxSpace), nullptr);
    ASSERT_TRUE(u.SetScale(3.0));
    char proto[32] = {};
    ASSERT_NE(u.GetShader(kShaderClassTxSpace), nullptr);
    u.GetShader(kShaderClassTxSpace)->GetShaderName(proto, sizeof proto);
    // The type named in the edit section decides what is created. Without such a section SetScale
    // makes an auto axis texture space instead.
    EXPECT_STREQ(proto, "uv");
    ASSERT_TRUE(u.GetScale(&v));
    EXPECT_NEAR(v, 3.0, 1e-6);
}

// Texture spaces with two scales report the mean: cylindrical gives (1 + 3) / 2 = 2 and spherical
// gives (2 + 4) / 2 = 3. A uv texture space isn't read through the default argument and counts as
// not available.
TEST_F(SimpleParams, ScaleReadsTheTextureSpaceItHas) {
    struct Case {
        const char* section;
        int16_t available;
        double value;
    } cases[] = {
        {"Type=auto axis\nscale=2\n", 1, 2.0},
        {"Type=cylindrical\nscale along axis=1\nscale around axis=3\n", 1, 2.0},
        {"Type=spherical\nlatitude scale=2\nlongitude scale=4\n", 1, 3.0},
        {"Type=uv\nu scale=5\n", 0, 1.0},
    };
    for (const Case& c : cases) {
        const std::string path = Spec("s.dsm", std::string("[Material]\nCategory=Misc\nName=S\n[TextureSpace]\n") + c.section);
        qenRenderMaterial m(path.c_str());
        double v = -1;
        EXPECT_EQ(m.GetScale(&v), c.available) << c.section;
        // Checked for the uv row too: the getter returns 0 there but still changes v from -1 to
        // 1.0. A disabled parameter, in contrast, leaves the variable alone.
        EXPECT_NEAR(v, c.value, 1e-6) << c.section;
    }
    // Writing a scale without a texture space makes the auto axis one.
    qenRenderMaterial m(Bare().c_str());
    ASSERT_TRUE(m.SetScale(4.0));
    char proto[32] = {};
    m.GetShader(kShaderClassTxSpace)->GetShaderName(proto, sizeof proto);
    EXPECT_STREQ(proto, "auto axis");
    double v = -1;
    ASSERT_TRUE(m.GetScale(&v));
    EXPECT_NEAR(v, 4.0, 1e-6);
}

TEST_F(SimpleParams, TextureFilesAndTheTexturesFolder) {
    // A plain colour keeps its colour and the setter still succeeds.
    qenRenderMaterial plain(Bare().c_str());
    // A plain colour shader has no place for a file name, so success here doesn't mean that a
    // texture was stored.
    ASSERT_TRUE(plain.SetTextureFile("WoodPine.tga"));
    char proto[32] = {};
    plain.GetShader(kShaderClassColor)->GetShaderName(proto, sizeof proto);
    EXPECT_STREQ(proto, "plain");
    double r = 0, g = 0, b = 0;
    ASSERT_TRUE(plain.GetShader(kShaderClassColor)->GetArgColourReal("colour", &r, &g, &b));
    EXPECT_EQ(r + g + b, 3.0);

    const std::string path = Spec("w.dsm", "[Material]\nCategory=Wood\nName=W\n[Color]\nType=wrapped image\nfile name=WoodPine.tga\n");
    qenRenderMaterial m(path.c_str());
    // A null name picks MasonryCobble.tga from the textures folder. The shader receives the full
    // path, while GetTextureFile returns just the last component.
    ASSERT_TRUE(m.SetTextureFile(nullptr));
    EXPECT_EQ(Arg(m.GetShader(kShaderClassColor), "file name"), textures_ + "MasonryCobble.tga");
    char name[64] = {};
    ASSERT_TRUE(m.GetTextureFile(name, sizeof name));
    EXPECT_STREQ(name, "MasonryCobble.tga");
    // Room for five characters and the terminator, so MasonryCobble.tga is cut to Mason and the
    // call still succeeds.
    char small[6] = {};
    ASSERT_TRUE(m.GetTextureFile(small, sizeof small));
    EXPECT_STREQ(small, "Mason") << "copied with the buffer's length";

    // A name the folder does not hold is reported and changes nothing.
    EXPECT_FALSE(m.SetTextureFile("Missing.tga"));
    EXPECT_TRUE(Logged("qenRenderMaterial::folder.GetFullName(Txt, s)"));
    // The previous path must still be there, because a name that can't be found must not leave the
    // shader without its texture.
    EXPECT_EQ(Arg(m.GetShader(kShaderClassColor), "file name"), textures_ + "MasonryCobble.tga");
    EXPECT_FALSE(m.SetTextureFile(""));

    // A name with a folder is taken as the path.
    const std::string own = File("own/Brick.tga");
    // The file lies outside the textures folder, so the lookup by bare name can't be what finds
    // it.
    Write(own, "x");
    ASSERT_TRUE(m.SetTextureFile(own.c_str()));
    EXPECT_EQ(Arg(m.GetShader(kShaderClassColor), "file name"), own);
    ASSERT_TRUE(m.GetTextureFile(name, sizeof name));
    EXPECT_STREQ(name, "Brick.tga");
}

// The label stored in the parameter comes first, and the language text is used when there is none.
// The material is constructed before the table exists and still shows its texts, so the lookup
// happens on each call and not at construction.
TEST_F(SimpleParams, LabelsComeFromTheParameterOrTheLanguageFile) {
    qenRenderMaterial m(Bare().c_str());
    for (const char* (qenRenderMaterial::*label)() const :
         {&qenRenderMaterial::GetReflectivityLabel, &qenRenderMaterial::GetScaleLabel})
        EXPECT_STREQ((m.*label)(), "") << "no language file loaded";
    gIString = new IString();
    // Ids count from 1 in the order of appending, so all positions up to 2430 are filled to put
    // the five texts in their places.
    for (uint32_t id = 1; id <= 2430; ++id) {
        const char* text = id == 873 ? "Scale" : id == 2427 ? "Reflectivity" : id == 2428 ? "Transparency"
                         : id == 2429 ? "Roughness" : id == 2430 ? "Texture file" : "";
        gIString->AppendEntry(text);
    }
    EXPECT_STREQ(m.GetReflectivityLabel(), "Reflectivity");
    EXPECT_STREQ(m.GetTransparencyLabel(), "Transparency");
    EXPECT_STREQ(m.GetRoughnessLabel(), "Roughness");
    EXPECT_STREQ(m.GetScaleLabel(), "Scale");
    EXPECT_STREQ(m.GetTextureFileLabel(), "Texture file");
    // Writing into parameter 3 overrides the scale text of the language table, although that table
    // is still loaded.
    std::snprintf(m.EditParam(3).label, sizeof m.EditParam(3).label, "%s", "Tile size");
    EXPECT_STREQ(m.GetScaleLabel(), "Tile size");
}

// ---- the shipped library -------------------------------------------------------------------

std::string TreeDir() {
    // The shipped files are looked for in a tree folder beside the test program, whatever the
    // working directory is. readlink doesn't terminate its result, so the string is built from the
    // returned length. A failed call gives an empty string.
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return std::string();
    return std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path().string() + "/tree/";
}

class ShippedSimpleParams : public SimpleParams {
protected:
    void SetUp() override {
        // The base SetUp runs first, so materials_ is already fixed when the program directory is
        // changed below. Copies written by the tests therefore don't land among the shipped
        // materials.
        SimpleParams::SetUp();
        tree_ = TreeDir();
        // One known file stands for the whole library. If it isn't found, this fatal failure keeps
        // the test body from running.
        ASSERT_TRUE(std::filesystem::exists(tree_ + "ZidudErarez/Materials/None.dsm")) << tree_;
        WINF_SetProgramDir(tree_ + "bin/");
    }
    std::string tree_;
};

// Available values of shipped materials (-1: not available), texture name ("" when none).
struct ShippedCase {
    const char* file;
    double reflectivity, transparency, roughness, scale;
    const char* texture;
};
// The glass transparency is written as 230 / 255, about 0.902, because colours are stored as
// bytes. Chrome is among the rows with -1, as its reflectance offers no reflectivity value.
const ShippedCase kShipped[] = {
    {"MiscMirror.dsm", 0.95, 0.0, 0.0, 1.0, ""},
    {"MetalChrome.dsm", -1, 0.0, 0.0, 1.0, ""},
    {"GlassClear.dsm", 0.10, 230.0 / 255.0, 0.0, 1.0, ""},
    {"StoneCobble.dsm", -1, 0.0, 0.03, 1.0, "MasonryCobble.tga"},
    {"WoodPine.dsm", -1, 0.0, 0.0, 1.0, "WoodPine.tga"},
    {"PlasticDented.dsm", -1, 0.0, 0.15, 1.0, ""},
};

TEST_F(ShippedSimpleParams, KnownMaterialsShowTheirValues) {
    for (const ShippedCase& c : kShipped) {
        const std::string path = tree_ + "ZidudErarez/Materials/" + c.file;
        qenRenderMaterial m(path.c_str());
        ASSERT_TRUE(m.GetMaterialHandle()) << c.file;
        const double want[4] = {c.reflectivity, c.transparency, c.roughness, c.scale};
        for (int i = 0; i < 4; ++i) {
            double v = -5;
            const int16_t ok = GetValue(m, i, &v);
            // The sentinel works because every real value in the table is zero or more. A row with
            // -1 thus requires the getter to fail, and the value itself is compared only for the
            // others.
            EXPECT_EQ(ok != 0, want[i] >= 0) << c.file << " value " << i;
            if (want[i] >= 0) {
                EXPECT_NEAR(v, want[i], 1e-3) << c.file << " value " << i;
            }
        }
        char name[64] = {};
        // A getter that returns false is accepted only where no texture is expected. The buffer
        // starts zeroed, so the comparison below holds in that case as well.
        EXPECT_TRUE(m.GetTextureFile(name, sizeof name) || !*c.texture) << c.file;
        EXPECT_STREQ(name, c.texture) << c.file;
    }
}

TEST_F(ShippedSimpleParams, EveryShippedMaterialTakesItsValuesBack) {
    // Each value a shipped material offers is written and read back, also through its spec file.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tree_ + "ZidudErarez/Materials")) {
        if (entry.path().extension() != ".dsm")
            continue;
        ++files;
        const std::string file = entry.path().filename().string();
        qenRenderMaterial m(entry.path().string().c_str());
        ASSERT_TRUE(m.GetMaterialHandle()) << file;
        double wanted[4] = {};
        bool offered[4] = {};
        for (int i = 0; i < 4; ++i) {
            double v = 0;
            // Remembered for the end of the test, where the material read from the copy must offer
            // exactly the same values.
            offered[i] = GetValue(m, i, &v) != 0;
            if (!offered[i])
                continue;
            // The new value must differ clearly from the old one and still be accepted.
            // Transparency is limited to 0 to 1, so it moves by 0.25 towards the other half: 0.0
            // becomes 0.25 and 0.902 becomes 0.652. The others can go above 1, so a mirror of 0.95
            // becomes 1.45.
            wanted[i] = i == 1 ? (v < 0.5 ? v + 0.25 : v - 0.25) : v + 0.5;
            ASSERT_TRUE(SetValue(m, i, wanted[i])) << file << " value " << i;
            double back = -1;
            ASSERT_TRUE(GetValue(m, i, &back)) << file << " value " << i;
            EXPECT_NEAR(back, wanted[i], 1e-5) << file << " value " << i;
        }
        char name[64] = {};
        // Materials without a texture name are left out, since SetTextureFile can succeed on a
        // plain colour without storing anything.
        const bool textured = m.GetTextureFile(name, sizeof name) && *name;
        if (textured) {
            ASSERT_TRUE(m.SetTextureFile("WoodPine.tga")) << file;
            ASSERT_TRUE(m.GetTextureFile(name, sizeof name));
            EXPECT_STREQ(name, "WoodPine.tga") << file;
        }
        const std::string out = materials_ + "copy_" + file;
        ASSERT_TRUE(m.WriteSpecFile(out.c_str(), m.GetCategory(), m.GetName())) << file;
        qenRenderMaterial back(out.c_str());
        ASSERT_TRUE(back.GetMaterialHandle()) << file;
        for (int i = 0; i < 4; ++i) {
            double v = -1;
            EXPECT_EQ(GetValue(back, i, &v) != 0, offered[i]) << file << " value " << i;
            // Colours are stored as bytes: the transparency comes back to within a step of 1/255.
            if (offered[i]) {
                // For the clear glass 0.652 lies between two byte steps, 166 / 255 = 0.651 and 167
                // / 255 = 0.655. Either is within 1 / 255, about 0.0039, while the other values
                // are held to 0.00001.
                EXPECT_NEAR(v, wanted[i], i == 1 ? 1.0 / 255 : 1e-5) << file << " value " << i;
            }
        }
        if (textured) {
            ASSERT_TRUE(back.GetTextureFile(name, sizeof name));
            EXPECT_STREQ(name, "WoodPine.tga") << file;
        }
    }
    // Without a minimum the test would pass on a folder holding no .dsm files, as the loop would
    // then check nothing.
    EXPECT_GE(files, 39);
}

}  // namespace
}  // namespace zdtest
