// The render world's start and stop of the renderer, Render.ini's settings, the render modes
// of the shipped RenderFix.ini, presets, the style shader's arguments and the choice table.
#include "renderdata/render_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "base/istring.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_system.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata_fixture.h"

// Declared outside the namespaces so that it names the program's global string table and not a new
// variable in zdtest.
extern IString* gIString;

namespace zdtest {
namespace {

// Leaves the renderer stopped, so the first RenderWorld of a test starts it with whatever
// Render.ini holds at that moment. A test that needs other settings has to write the file before
// it makes its world.
class World : public RenderData {
protected:
    void SetUp() override {
        RenderData::SetUp();
        // The worlds start the renderer themselves.
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        // The shared settings, such as the ambient intensity and colour, outlive a single world.
        // They are reset here and again in TearDown so that no test sees the values of another.
        RENDER_ResetSharedSettings();
        WriteIni("[LightWorks]\nDeviceConfig=isa=sse2\n");
    }
    void TearDown() override {
        RENDER_ResetSharedSettings();
        RenderData::TearDown();
    }
    // Replaces the whole file, so each text passed in has to bring its own [LightWorks] section.
    static void WriteIni(const std::string& text) { WriteFile(RENDER_IniPath(), text); }
    static void WriteFile(const std::string& path, const std::string& text) {
        // Ini documents held in memory are dropped before the file changes, so that the next
        // reader takes the new text.
        ResetIniFileDocuments();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::trunc) << text;
    }
    // Returns the raw text, for checks on how a value is spelled. IniFile would only give the
    // parsed value.
    static std::string ReadIni() {
        ResetIniFileDocuments();
        std::ifstream in(RENDER_IniPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The keys of a section of Render.ini in file order.
    static std::vector<std::string> Keys(const char* section) {
        IniFile ini(RENDER_IniPath(), false);
        std::vector<std::string> keys;
        ini.GetSectionEntries(section, keys);
        return keys;
    }
    // The path climbs two levels from the fixtures folder and then goes down to data/Environ.
    static std::string Shipped(const char* name) {
        return (std::filesystem::path(FixturesDir()) / ".." / ".." / "data" / "Environ" / name).string();
    }
    static void InstallShipped() {
        std::ifstream fix(Shipped("RenderFix.ini")), presets(Shipped("RenderPresets.ini"));
        // A failing ASSERT leaves only this helper. The calling test carries on without the
        // installed files and fails at its own checks.
        ASSERT_TRUE(fix && presets);
        std::stringstream a, b;
        a << fix.rdbuf();
        b << presets.rdbuf();
        WriteFix(a.str());
        WriteFile(RENDER_PresetsPath(), b.str());
    }
};

TEST_F(World, TwoWorldsStartTheRendererOnceAndStopItAfterTheLast) {
    // Both orders of deletion are run, because the renderer has to stop with the last world and
    // not with the one that started it.
    for (bool firstGoesFirst : {true, false}) {
        RENDER_ResetWorldState();
        auto* a = new RenderWorld();
        auto* b = new RenderWorld();
        EXPECT_EQ(RENDER_WorldCount(), 2);
        EXPECT_EQ(RENDER_StartCount(), 1);
        // An exact number: it has to change whenever a module is added to or removed from the
        // start.
        EXPECT_EQ(rt::LiInstalledModules().size(), 56u);
        qenShader probe(1, "plain");
        EXPECT_NE(probe.GetHandle(), 0u);
        // The probe is destroyed at the end of the loop body, after the last world has stopped the
        // renderer. Giving up the handle keeps its destructor from releasing a shader that went
        // with the renderer.
        probe.SetOwned(0);
        delete (firstGoesFirst ? a : b);
        EXPECT_EQ(RENDER_StopCount(), 0);
        // Creating a shader still works, which shows that the renderer runs on for the remaining
        // world.
        EXPECT_EQ(rt::LiShaderCreate(rt::kLiClassColour, "plain") != 0, true);
        delete (firstGoesFirst ? b : a);
        EXPECT_EQ(RENDER_StopCount(), 1);
        EXPECT_EQ(RENDER_WorldCount(), 0);
        EXPECT_TRUE(rt::LiInstalledModules().empty());
    }
}

TEST_F(World, AFailedStartStillBuildsTheWorld) {
    // No device matches this configuration, so the start fails. The width of 320 shows that the
    // settings are read all the same.
    WriteIni("[LightWorks]\nDeviceConfig=no such device\n[PhotoRealRenderSettings]\nImgWidth=320\n");
    {
        RenderWorld w;
        // Counts attempts, so the failed one is included.
        EXPECT_EQ(RENDER_StartCount(), 1);
        EXPECT_EQ(w.outputWidth, 320);
        RenderWorld second;  // does not try again
        EXPECT_EQ(RENDER_StartCount(), 1);
    }
    // Both worlds are gone after the block, and the stop is counted once even though the start had
    // failed.
    EXPECT_EQ(RENDER_StopCount(), 1);
}

TEST_F(World, TheJournalOpensWhenSwitchedOn) {
    const std::string named = root_.path().string() + "/mine.txt";
    // The journal goes here when it is switched on without a file name.
    const std::string fallback = FILE_GetUserRoot() + "journal.txt";
    struct Row { std::string ini; std::string expected; std::string absent; };
    // Each row gives the extra ini lines, the file that must appear and the one that must not. In
    // the last row the switch is off, so even the named file stays away.
    for (const Row& r : {Row{"JournalFileIsOn=TRUE\nJournalFileName=" + named + "\n", named, fallback},
                         Row{"JournalFileIsOn=TRUE\n", fallback, named},
                         Row{"JournalFileIsOn=FALSE\nJournalFileName=" + named + "\n", "", named}}) {
        // The rows share the same two paths, so a file left by an earlier row would spoil the
        // result.
        std::filesystem::remove(named);
        std::filesystem::remove(fallback);
        WriteIni("[LightWorks]\nDeviceConfig=isa=sse2\n" + r.ini);
        {
            // The world lives in a block of its own: the files are checked after it has closed,
            // and the next row gets a new start that reads its own ini text.
            RenderWorld w;
            rt::LiValue on;
            // The value is read only if the call succeeded, because otherwise nothing guarantees
            // that it was filled in.
            const bool journal = rt::LiControlGet(rt::kLiControlJournalOn, &on) == rt::kLiOk && on.u == 1;
            EXPECT_EQ(journal, !r.expected.empty()) << r.ini;
        }
        if (!r.expected.empty()) {
            EXPECT_TRUE(std::filesystem::exists(r.expected)) << r.ini;
        }
        EXPECT_FALSE(std::filesystem::exists(r.absent)) << r.ini;
    }
}

TEST_F(World, ImagePathsStayBelowTheLimitAndDebugReachesItsControl) {
    const std::string longPath(250, 'p');
    std::string section = "[LightWorks]\nDeviceConfig=isa=sse2\n[ImagePaths]\n";
    for (int i = 0; i < 9; ++i)
        section += "p" + std::to_string(i) + "=" + longPath + "\n";
    section += "short=/tex\n";
    WriteIni(section);
    // Set before the world is made, because the value is picked up when the renderer starts.
    setenv("LI_DEBUG", "3", 1);
    {
        RenderWorld w;
        // Eight long entries and their separators take 2008 characters; the ninth would reach
        // 2259 and is skipped, the short one after it still fits.
        std::string expected;
        for (int i = 0; i < 8; ++i)
            expected += longPath + ";";
        expected += "/tex;";
        EXPECT_EQ(RENDER_ImagePaths(), expected);
        rt::LiValue v;
        ASSERT_EQ(rt::LiControlGet(0x50017, &v), rt::kLiOk);
        // Wrapped in a string so that the characters are compared and not the pointers.
        EXPECT_EQ(std::string(v.s), expected);
        ASSERT_EQ(rt::LiControlGet(0x10004, &v), rt::kLiOk);
        EXPECT_EQ(v.u, 3u);
    }
    // The first world has closed by now, so the next one starts the renderer again. With no paths
    // and no variable, both controls must be absent and not merely set to an empty or zero value.
    unsetenv("LI_DEBUG");
    WriteIni("[LightWorks]\nDeviceConfig=isa=sse2\n[ImagePaths]\n");
    RenderWorld w;
    rt::LiValue v;
    EXPECT_EQ(rt::LiControlGet(0x50017, &v), rt::kLiNotFound);
    EXPECT_EQ(rt::LiControlGet(0x10004, &v), rt::kLiNotFound);
}

TEST_F(World, RenderIniIsWrittenInKeyOrderWithTheDefaults) {
    { RenderWorld w; }
    // Compares the complete list, so an added, dropped or moved key fails here. The ini of the
    // fixture holds only [LightWorks], which means that all these keys were written by the world
    // above.
    EXPECT_EQ(Keys("PhotoRealRenderSettings"),
              (std::vector<std::string>{"MaxRefl", "UsePerspective", "SampleCutoff", "OrthoFieldOfView",
                                        "PerspFieldOfView", "Shadows", "TranspShadows", "ImgFileName", "ImgType",
                                        "ImgWidth", "ImgHeight", "AutoClip", "ClipNear", "ClipFar"}));
    EXPECT_EQ(Keys("PhotoRealUserRenderSettings"),
              (std::vector<std::string>{"allow_shadows", "transparency", "reflections", "anti_aliasing",
                                        "anti_alias_edges", "anti_alias_reflections", "anti_alias_shadows",
                                        "texture_quality", "oversampling_level", "use_ambient_light",
                                        "default_ambient_light_intensity", "ambient_light_intensity",
                                        "ambient_light_color", "max_ray_bounces", "min_ray_contribution",
                                        "override_global_bounces", "max_reflections", "max_refractions"}));
    IniFile ini(RENDER_IniPath(), false);
    struct Row { const char* section; const char* key; double value; };
    // Whole numbers are read through GetDFLOAT as well. The fallback of -1 matches no row, so an
    // absent key cannot pass.
    for (const Row& r : {Row{"PhotoRealRenderSettings", "MaxRefl", 16}, Row{"PhotoRealRenderSettings", "SampleCutoff", 0.1},
                         Row{"PhotoRealRenderSettings", "ImgType", 19}, Row{"PhotoRealRenderSettings", "ImgWidth", 64},
                         Row{"PhotoRealRenderSettings", "ImgHeight", 64}, Row{"PhotoRealRenderSettings", "ClipFar", 100.0},
                         Row{"PhotoRealUserRenderSettings", "max_ray_bounces", 6},
                         Row{"PhotoRealUserRenderSettings", "min_ray_contribution", 5.0},
                         Row{"PhotoRealUserRenderSettings", "oversampling_level", 1}})
        EXPECT_EQ(ini.GetDFLOAT(r.section, r.key, -1), r.value) << r.key;
    // The fallback is the opposite of the expected value, so only a stored TRUE passes.
    EXPECT_TRUE(ini.GetBOOL("PhotoRealRenderSettings", "UsePerspective", false));
    // Numbers never take the locale's decimal comma.
    EXPECT_NE(ReadIni().find("SampleCutoff=0.1"), std::string::npos);
}

TEST_F(World, PerspectiveAmbientAndTheStoredIntensity) {
    WriteIni("[LightWorks]\nDeviceConfig=isa=sse2\n[PhotoRealRenderSettings]\nUsePerspective=FALSE\n"
             "ClipNear=nonsense\n[PhotoRealUserRenderSettings]\nambient_light_intensity=0.35\n");
    {
        RenderWorld w;
        // UsePerspective=FALSE is what gives view kind 2.
        EXPECT_EQ(w.viewKind, 2);
        EXPECT_EQ(w.Settings().useAmbientLight, 1);  // no key: stays on
        EXPECT_EQ(w.Settings().clipNear, 1.0);       // a value that does not parse keeps the default
        EXPECT_EQ(RENDER_GetAmbientIntensity(), 0.35);
        // Setting the intensity does not write it to the file. The second world reads Render.ini
        // again, so 0.9 is lost and 0.35 is back.
        RENDER_SetAmbientIntensity(0.9);
        RenderWorld preview;
        EXPECT_EQ(RENDER_GetAmbientIntensity(), 0.35);
        // The last value set while the worlds exist. It is stored when they close, which is why
        // the file holds 0.6 afterwards.
        RENDER_SetAmbientIntensity(0.6);
    }
    IniFile ini(RENDER_IniPath(), false);
    EXPECT_FALSE(ini.GetBOOL("PhotoRealRenderSettings", "UsePerspective", true));
    EXPECT_EQ(ini.GetDFLOAT("PhotoRealUserRenderSettings", "ambient_light_intensity", 0), 0.6);
}

TEST_F(World, PresetsReplaceTheSettings) {
    struct Switches : RenderUiHooks {
        void SetModelRenderSwitches(int16_t sun, int16_t wire, int16_t env) override {
            // Packs the three switches into one number. Wireframe and environment map on without
            // the sun give 0 * 100 + 1 * 10 + 1 = 11, while -1 would mean that the hook was not
            // called.
            got = sun * 100 + wire * 10 + env;
        }
        int got = -1;
    } hooks;
    // Only a pointer to the local object is registered, so it has to be taken back before the test
    // returns.
    RENDER_SetUiHooks(&hooks);
    WriteFile(RENDER_PresetsPath(), "[Mine]\nanti_aliasing=TRUE\noversampling_level=3\nrender_wireframe=TRUE\n"
                                    "use_envmap=TRUE\nambient_light_color=0,128,0\n");
    RenderWorld w;
    // The preset has no key for the bounces. That 20 turns into the default 6 shows that a preset
    // is laid over the defaults and not over the current settings.
    w.Settings().maxRayBounces = 20;
    RENDER_LoadPresetInto(&w, "Mine");
    EXPECT_EQ(w.presetName, "Mine");
    EXPECT_EQ(w.Settings().antiAliasing, 1);
    EXPECT_EQ(w.Settings().oversamplingLevel, 3);
    EXPECT_EQ(w.Settings().maxRayBounces, 6);
    EXPECT_EQ(w.Settings().useAmbientLight, 0);  // no key in a preset: off
    EXPECT_EQ(hooks.got, 11);
    EXPECT_EQ(RENDER_GetAmbientLightColour().green, 128);
    // A name without a section still resets the settings, so anti-aliasing falls from 1 to its
    // default 0.
    RENDER_LoadPresetInto(&w, "Missing");
    EXPECT_EQ(w.Settings().antiAliasing, 0);
    EXPECT_EQ(RENDER_GetAmbientLightColour().green, 128);  // the colour stays without its key
    RENDER_SetUiHooks(nullptr);
}

TEST_F(World, StyleShaderArgumentsAndSmoothing) {
    // Needed although it is not used by name below: it starts the renderer in which the shaders
    // are created.
    RenderWorld w;
    rt::LiHandle style = rt::LiShaderCreate(rt::kLiClassInterface, "photorealistic");
    ASSERT_NE(style, 0u);
    RenderSettingsRecord s;
    s.maxReflections = 9;
    s.maxRayBounces = 2;
    s.antiAliasing = 1;
    s.textureQuality = 2;
    ASSERT_EQ(RENDER_ApplySettingsToStyle(s, style), 1);
    rt::LiValue v;
    ASSERT_EQ(rt::LiShaderGetArg(style, "max reflections", &v), rt::kLiOk);
    // The record asks for 9, but the style still reports 3. The ray bounces checked next are sent
    // even without the override.
    EXPECT_EQ(v.u, 3u);  // without the override the style keeps its own
    ASSERT_EQ(rt::LiShaderGetArg(style, "max ray bounces", &v), rt::kLiOk);
    EXPECT_EQ(v.u, 2u);
    ASSERT_EQ(rt::LiShaderGetArg(style, "texture quality", &v), rt::kLiOk);
    EXPECT_EQ(v.i, 2);
    // The same record now sends its own limit, so 9 replaces the style's 3.
    s.overrideGlobalBounces = 1;
    ASSERT_EQ(RENDER_ApplySettingsToStyle(s, style), 1);
    ASSERT_EQ(rt::LiShaderGetArg(style, "max reflections", &v), rt::kLiOk);
    EXPECT_EQ(v.u, 9u);
    rt::LiShaderDestroy(style);

    rt::LiHandle simple = rt::LiShaderCreate(rt::kLiClassInterface, "simple shaded");
    // Code 11 switches the smoothing on and 12 switches it off. Any other code, such as 3 below,
    // is refused with 0.
    for (int32_t code : {11, 12}) {
        ASSERT_EQ(RENDER_ApplySmoothing(simple, code), 1);
        ASSERT_EQ(rt::LiShaderGetArg(simple, "smoothing effect", &v), rt::kLiOk);
        EXPECT_EQ(v.i, code == 11 ? 1 : 0);
    }
    EXPECT_EQ(RENDER_ApplySmoothing(simple, 3), 0);
    rt::LiShaderDestroy(simple);
}

TEST_F(World, EveryRenderModeTakesItsShippedSection) {
    // The expected rows describe the shipped files, so a change to RenderFix.ini has to be matched
    // here.
    InstallShipped();
    struct Row { int32_t mode; int16_t shadows, reflections, aa; int32_t oversampling; };
    // The columns are mode, shadows, reflections, anti-aliasing and oversampling. Transparency has
    // no column because it equals reflections in these modes. Only modes 5 and 6 smooth edges,
    // with oversampling 3.
    for (const Row& r : {Row{1, 0, 0, 0, 1}, Row{2, 1, 0, 0, 1}, Row{3, 0, 1, 0, 1}, Row{4, 1, 1, 0, 1},
                         Row{5, 0, 1, 1, 3}, Row{6, 1, 1, 1, 3}, Row{7, 0, 0, 0, 1}, Row{8, 1, 0, 0, 1},
                         Row{9, 0, 1, 0, 1}, Row{10, 1, 1, 0, 1}}) {
        IniFile fix(SHADER_RenderFixPath(), false);
        EXPECT_TRUE(fix.HasSection(RENDER_ModeSection(r.mode))) << r.mode;
        RenderSettingsRecord s;
        // A value unlike the default of 100, to show that loading a mode leaves fields outside its
        // section alone.
        s.clipFar = 42;
        ASSERT_EQ(RENDER_LoadModeSettings(&s, r.mode), 1);
        EXPECT_EQ(s.allowShadows, r.shadows) << r.mode;
        EXPECT_EQ(s.reflections, r.reflections) << r.mode;
        EXPECT_EQ(s.transparency, r.reflections) << r.mode;
        EXPECT_EQ(s.antiAliasing, r.aa) << r.mode;
        EXPECT_EQ(s.oversamplingLevel, r.oversampling) << r.mode;
        EXPECT_EQ(s.clipFar, 42);  // other fields keep their values
    }
    RenderSettingsRecord s;
    // One past the last mode: there is nothing to load and the call returns 0.
    EXPECT_EQ(RENDER_LoadModeSettings(&s, 11), 0);
    // The shipped presets load, and each differs from the defaults.
    RenderWorld w;
    for (const char* name : {"Draft", "Standard", "Presentation"}) {
        IniFile presets(RENDER_PresetsPath(), false);
        EXPECT_TRUE(presets.HasSection(name)) << name;
    }
    RENDER_LoadPresetInto(&w, "Presentation");
    EXPECT_EQ(w.Settings().antiAliasing, 1);
    EXPECT_EQ(w.Settings().allowShadows, 1);
}

TEST_F(World, ChoiceTableBothWays) {
    gIString = new IString();
    // Entry n holds "text n", counted from 1, so a string's text gives away its id. 4700 entries
    // cover the highest id used below, 4699.
    while (gIString->Count() < 4700)
        gIString->AppendEntry(("text " + std::to_string(gIString->Count() + 1)).c_str());
    // Comes after the filling, because the names handed out by the choice table are these strings.
    RENDER_InitChoices();
    const int32_t codes[] = {1, 2, 3, 4, 5, 6, 11, 12};
    // Runs parallel to codes. The ids are not in ascending order: code 11 belongs to 4699 and code
    // 12 to 4698, so a mix-up of the two shows.
    const uint32_t ids[] = {2916, 2917, 2918, 4435, 4436, 2919, 4699, 4698};
    int32_t index = -1, code = 0;
    char buffer[32] = {};
    // The index is the position of the walk. GetNextChoice moves on from it, so the same variable
    // has to be passed each time.
    ASSERT_NE(RENDER_GetFirstChoice(&index, &code, buffer, sizeof buffer), nullptr);
    for (int i = 0; i < 8; ++i) {
        if (i > 0) {
            ASSERT_NE(RENDER_GetNextChoice(&index, &code, buffer, sizeof buffer), nullptr);
        }
        const std::string text = gIString->GetString(ids[i]);
        EXPECT_EQ(code, codes[i]);
        EXPECT_EQ(std::string(buffer), text);
        // Without a buffer the name is still returned through the pointer.
        EXPECT_EQ(std::string(RENDER_GetChoiceName(codes[i], nullptr, 0)), text);
        EXPECT_EQ(RENDER_GetChoiceCode(text.c_str()), codes[i]);
    }
    // A marker text: running past the eighth choice must return null and leave the caller's buffer
    // as it was.
    std::snprintf(buffer, sizeof buffer, "untouched");
    EXPECT_EQ(RENDER_GetNextChoice(&index, &code, buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "untouched");
    // Code 7 lies in the gap between 6 and 11 and has no name.
    EXPECT_EQ(RENDER_GetChoiceName(7, buffer, sizeof buffer), nullptr);
    // The lookup ignores case: "TEXT 2917" finds the entry "text 2917", which belongs to code 2.
    // An unknown name gives 0, which is not a code in the table.
    EXPECT_EQ(RENDER_GetChoiceCode("TEXT 2917"), 2);
    EXPECT_EQ(RENDER_GetChoiceCode("nothing"), 0);
}

}  // namespace
}  // namespace zdtest
