// The presets of RenderPresets.ini and the factory defaults: what RENDER_DEFAULTS may and may
// not set, a preset written and read back whole, the older key names still read, the loader
// giving the world what the render settings dialog's OK gives, the bounds on values from
// files, and the sorted names and the names a section can bear.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "raytrace/li_system.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"
#include "renderdata_fixture.h"

namespace zdtest {
namespace {

// Fixture for the preset tests. Ambient intensity and colour are shared between worlds, so the
// shared settings are reset both before a test, against leftovers, and after it, for the suites
// that follow.
class Presets : public RenderData {
protected:
    void SetUp() override {
        RenderData::SetUp();
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        RENDER_ResetSharedSettings();
    }
    void TearDown() override {
        RENDER_ResetSharedSettings();
        RenderData::TearDown();
    }
    // Replaces the user's preset file whole. The documents are reset first so that sections read
    // earlier do not stand in for the new text.
    static void WritePresets(const std::string& text) {
        ResetIniFileDocuments();
        const std::string path = RENDER_PresetsPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::trunc) << text;
    }
    // Reads the raw text past the ini reader, for checks on how a value is spelled in the file.
    static std::string ReadPresets() {
        ResetIniFileDocuments();
        std::ifstream in(RENDER_PresetsPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The built-in values serve both as the start and as the fallback, so a key missing from the
    // section shows up as its built-in value.
    static RenderPresetValues Read(const char* section) {
        IniFile ini(RENDER_PresetsPath(), false);
        RenderPresetValues v = RENDER_BuiltInPresetValues();
        RENDER_ReadPresetValues(ini, section, RENDER_BuiltInPresetValues(), &v);
        return v;
    }
    // Every field away from its built-in value.
    static RenderPresetValues Unusual() {
        // If a key is lost in writing or reading, the built-in value takes its place and
        // ExpectSame reports it, for example a reflectionDepth of 16 where 9 was set.
        RenderPresetValues v;
        RenderSettingsRecord& s = v.settings;
        s.reflectionDepth = 9;
        s.sampleCutoff = 0.35;
        s.transparentShadows = 0;
        s.autoClip = 0;
        s.clipNear = 2.5;
        s.clipFar = 250.25;
        s.allowShadows = 1;
        s.antiAliasing = s.antiAliasEdges = s.antiAliasShadows = s.antiAliasReflections = 1;
        s.textureQuality = 1;
        s.oversamplingLevel = 4;
        s.transparency = 0;
        s.reflections = 0;
        s.maxRayBounces = 12;
        s.minRayContribution = 2.5;
        s.overrideGlobalBounces = 1;
        s.maxReflections = 7;
        s.maxRefractions = 8;
        s.useAmbientLight = 1;
        v.useMaterials = 1;
        v.ambientIntensity = 0.65;
        // The three components differ, so a swapped channel is noticed.
        v.ambientColour = RGB8(10, 200, 30);
        v.useSunlight = 1;
        v.useEnvMap = 0;
        v.renderWireframe = 1;
        return v;
    }
    // Doubles are compared exactly, so the values used with it must survive being written as text.
    // A field added to the record has to be added here and in Unusual, or its loss goes unnoticed.
    static void ExpectSame(const RenderPresetValues& a, const RenderPresetValues& b) {
        const RenderSettingsRecord &x = a.settings, &y = b.settings;
        EXPECT_EQ(x.reflectionDepth, y.reflectionDepth);
        EXPECT_EQ(x.sampleCutoff, y.sampleCutoff);
        EXPECT_EQ(x.transparentShadows, y.transparentShadows);
        EXPECT_EQ(x.autoClip, y.autoClip);
        EXPECT_EQ(x.clipNear, y.clipNear);
        EXPECT_EQ(x.clipFar, y.clipFar);
        EXPECT_EQ(x.allowShadows, y.allowShadows);
        EXPECT_EQ(x.antiAliasing, y.antiAliasing);
        EXPECT_EQ(x.antiAliasEdges, y.antiAliasEdges);
        EXPECT_EQ(x.antiAliasShadows, y.antiAliasShadows);
        EXPECT_EQ(x.antiAliasReflections, y.antiAliasReflections);
        EXPECT_EQ(x.textureQuality, y.textureQuality);
        EXPECT_EQ(x.oversamplingLevel, y.oversamplingLevel);
        EXPECT_EQ(x.transparency, y.transparency);
        EXPECT_EQ(x.reflections, y.reflections);
        EXPECT_EQ(x.maxRayBounces, y.maxRayBounces);
        EXPECT_EQ(x.minRayContribution, y.minRayContribution);
        EXPECT_EQ(x.overrideGlobalBounces, y.overrideGlobalBounces);
        EXPECT_EQ(x.maxReflections, y.maxReflections);
        EXPECT_EQ(x.maxRefractions, y.maxRefractions);
        EXPECT_EQ(x.useAmbientLight, y.useAmbientLight);
        EXPECT_EQ(a.useMaterials, b.useMaterials);
        EXPECT_EQ(a.ambientIntensity, b.ambientIntensity);
        EXPECT_TRUE(a.ambientColour.Equals(b.ambientColour));
        EXPECT_EQ(a.useSunlight, b.useSunlight);
        EXPECT_EQ(a.useEnvMap, b.useEnvMap);
        EXPECT_EQ(a.renderWireframe, b.renderWireframe);
    }
};

// Puts values in the file that the defaults must ignore beside values they must obey. It then
// removes the section and checks the built-in values.
TEST_F(Presets, TheFactoryDefaultsNeverSwitchAmbientLightOrTheModelOn) {
    WriteFix("[RENDER_DEFAULTS]\nuse_ambient_light=TRUE\nambient_light_intensity=0.9\nambient_light_color=1,2,3\n"
             "use_sunlight=TRUE\nuse_envmap=TRUE\nrender_wireframe=TRUE\noversampling_level=5\nuse_clip=TRUE\n");
    // Starting from unusual values shows what the reader does with an ignored key: ambient light
    // goes from 1 to 0, not merely staying as it was, and the intensity becomes 0.2, neither the
    // 0.65 from here nor the 0.9 from the file.
    RenderPresetValues v = Unusual();
    v.ambientColour = RGB8(40, 50, 60);
    RENDER_ReadDefaultPresetValues(&v);
    EXPECT_EQ(v.settings.useAmbientLight, 0);
    EXPECT_EQ(v.ambientIntensity, 0.2);
    EXPECT_TRUE(v.ambientColour.Equals(RGB8(40, 50, 60))) << "the colour is not read from the defaults";
    EXPECT_EQ(v.useSunlight + v.useEnvMap + v.renderWireframe, 0);
    EXPECT_EQ(v.settings.oversamplingLevel, 5);
    // The key and the field have opposite senses: use_clip=TRUE means that the given distances
    // count, so autoClip becomes 0.
    EXPECT_EQ(v.settings.autoClip, 0);

    // Without the section: exactly the built-in values.
    WriteFix("");
    // The same variable is used again, so the 5 read for oversampling must be replaced by the
    // built-in 1.
    RENDER_ReadDefaultPresetValues(&v);
    const RenderSettingsRecord& s = v.settings;
    EXPECT_EQ(s.reflectionDepth, 16);
    EXPECT_EQ(s.sampleCutoff, 0.1);
    EXPECT_EQ(s.transparentShadows, 1);
    EXPECT_EQ(s.autoClip, 1);
    EXPECT_EQ(s.clipNear, 1.0);
    EXPECT_EQ(s.clipFar, 100.0);
    EXPECT_EQ(v.useMaterials, 0);
    EXPECT_EQ(s.allowShadows + s.antiAliasing + s.antiAliasEdges + s.antiAliasShadows + s.antiAliasReflections, 0);
    EXPECT_EQ(s.textureQuality, 0);
    EXPECT_EQ(s.oversamplingLevel, 1);
    EXPECT_EQ(s.transparency, 1);
    EXPECT_EQ(s.reflections, 1);
    EXPECT_EQ(s.maxRayBounces, 6);
    EXPECT_EQ(s.minRayContribution, 5.0);
    EXPECT_EQ(s.overrideGlobalBounces, 0);
    EXPECT_EQ(s.maxReflections, 3);
    EXPECT_EQ(s.maxRefractions, 3);
}

// Writes the same section twice with different colours. The key list at the end also shows that
// the second write replaced the entries and did not repeat them.
TEST_F(Presets, APresetWrittenAndReadBackKeepsEveryFieldInTheFileOrder) {
    WritePresets("");
    for (const RGB8& colour : {RGB8(10, 200, 30), RGB8(1, 0, 255)}) {
        RenderPresetValues v = Unusual();
        v.ambientColour = colour;
        {
            // The file object lives in its own block so that it is finished before the documents
            // are reset and the section is read again.
            IniFile ini(RENDER_PresetsPath(), true);
            RENDER_WritePresetValues(ini, "Mine", v);
        }
        ResetIniFileDocuments();
        ExpectSame(Read("Mine"), v);
    }
    IniFile ini(RENDER_PresetsPath(), false);
    std::vector<std::string> keys;
    ini.GetSectionEntries("Mine", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "global_max_reflections", "sample_cutoff", "transparent_shadows", "use_clip", "clip_near",
                        "clip_far", "use_materials_for_rendering", "allow_shadows", "anti_aliasing", "anti_alias_edges",
                        "anti_alias_shadows", "anti_alias_reflections", "texture_quality", "oversampling_level",
                        "transparency", "reflections", "max_ray_bounces", "min_ray_contribution",
                        "override_global_bounces", "max_reflections", "max_refractions", "use_sunlight",
                        "render_wireframe", "use_envmap", "use_ambient_light", "ambient_light_intensity",
                        "ambient_light_color"}));
    const std::string text = ReadPresets();
    EXPECT_NE(text.find("use_clip=TRUE"), std::string::npos);
    // A component is stored as a fraction of 255 with six significant digits: 1 / 255 is
    // 0.00392157. Multiplied back it gives slightly more than 1, so reading has to round to the
    // nearest whole number.
    EXPECT_NE(text.find("ambient_light_color=0.00392157,0,255"), std::string::npos) << "a component of 1 reads back as 1";
}

// The section Old has just the older names. Both has the old and the new ones with values that
// disagree, so the result tells which was used.
TEST_F(Presets, TheOlderKeysAreReadWhereTheCurrentOnesAreMissing) {
    WritePresets("[Old]\nMaxRefl=5\nSampleCutoff=0.25\nTranspShadows=FALSE\nAutoClip=FALSE\nClipNear=3\nClipFar=30\n"
                 "[Both]\nglobal_max_reflections=7\nMaxRefl=5\nuse_clip=FALSE\nAutoClip=FALSE\n");
    const RenderPresetValues old = Read("Old");
    EXPECT_EQ(old.settings.reflectionDepth, 5);
    EXPECT_EQ(old.settings.sampleCutoff, 0.25);
    EXPECT_EQ(old.settings.transparentShadows, 0);
    EXPECT_EQ(old.settings.autoClip, 0) << "AutoClip FALSE: clipping used";
    EXPECT_EQ(old.settings.clipNear, 3.0);
    EXPECT_EQ(old.settings.clipFar, 30.0);
    const RenderPresetValues both = Read("Both");
    EXPECT_EQ(both.settings.reflectionDepth, 7);
    // use_clip=FALSE asks for automatic clipping and gives 1, while AutoClip=FALSE alone would
    // give 0, as in the section Old.
    EXPECT_EQ(both.settings.autoClip, 1) << "use_clip wins over AutoClip";
}

// Sends the same values into two worlds, one through the preset file and one directly, and expects
// both to hold what was put in.
TEST_F(Presets, TheLoaderGivesTheWorldWhatTheDialogsOkStores) {
    WritePresets("");
    const RenderPresetValues v = Unusual();
    {
        IniFile ini(RENDER_PresetsPath(), true);
        RENDER_WritePresetValues(ini, "Mine", v);
    }
    ResetIniFileDocuments();
    RenderWorld byLoader;
    RENDER_LoadPresetInto(&byLoader, "Mine");
    RenderPresetValues loaded;
    // The values are taken out before the ambient settings change below, because those are shared
    // and the first world would then report the new ones.
    RENDER_GetPresetValues(byLoader, &loaded);
    // Overwrites what the loader left in the shared settings, so the second path passes only if it
    // stores the intensity and the colour itself.
    RENDER_SetAmbientIntensity(0.1);
    RENDER_SetAmbientLightColour(RGB8(0, 0, 0));
    RenderWorld byOk;
    RENDER_StorePresetValues(&byOk, v);
    RenderPresetValues stored;
    RENDER_GetPresetValues(byOk, &stored);
    // These three are set equal on both sides, which takes them out of the comparison.
    loaded.useSunlight = stored.useSunlight = v.useSunlight;
    loaded.useEnvMap = stored.useEnvMap = v.useEnvMap;
    loaded.renderWireframe = stored.renderWireframe = v.renderWireframe;
    ExpectSame(loaded, v);
    ExpectSame(stored, v);
    EXPECT_EQ(byLoader.presetName, "Mine");
}

// Reads out-of-range numbers through the preset reader and the loader, then gives the clamp a NaN
// and an infinity directly.
TEST_F(Presets, ValuesFromFilesAreBoundedBeforeARenderSeesThem) {
    struct Row {
        const char* text;
        int32_t oversampling, bounces, reflections;
        double cutoff, contribution, clipNear;
    };
    // Some values move to the nearest bound: 4000000000 becomes 16, 1000 reflections become 64 and
    // a contribution of -3 becomes 0. Others return to the built-in value: a cutoff of 0 gives
    // 0.1, and 1e400, too large for a double, gives 1. The last row holds values that pass
    // unchanged, among them a negative near distance.
    for (const Row& r : {Row{"oversampling_level=4000000000\nmax_ray_bounces=0\nmax_reflections=1000\n", 16, 1, 64, 0.1,
                             5.0, 1.0},
                         Row{"oversampling_level=0\nsample_cutoff=0\nmin_ray_contribution=-3\n", 1, 6, 3, 0.1, 0.0, 1.0},
                         Row{"sample_cutoff=5\nmin_ray_contribution=1e300\nclip_near=1e400\n", 1, 6, 3, 1.0, 100.0, 1.0},
                         Row{"sample_cutoff=1\nmax_ray_bounces=64\nclip_near=-7\n", 1, 64, 3, 1.0, 5.0, -7.0}}) {
        WritePresets(std::string("[P]\n") + r.text);
        const RenderPresetValues v = Read("P");
        EXPECT_EQ(v.settings.oversamplingLevel, r.oversampling) << r.text;
        EXPECT_EQ(v.settings.maxRayBounces, r.bounces) << r.text;
        EXPECT_EQ(v.settings.maxReflections, r.reflections) << r.text;
        EXPECT_EQ(v.settings.sampleCutoff, r.cutoff) << r.text;
        EXPECT_EQ(v.settings.minRayContribution, r.contribution) << r.text;
        EXPECT_EQ(v.settings.clipNear, r.clipNear) << r.text;
        // The loader of the display settings takes the same bounds.
        RenderWorld w;
        RENDER_LoadPresetInto(&w, "P");
        EXPECT_EQ(w.Settings().oversamplingLevel, r.oversampling) << r.text;
    }
    RenderSettingsRecord s;
    // A NaN compares false with both bounds, so a plain range test would let it through. It is
    // replaced by the built-in 0.1, and the infinite distance by 100.
    s.sampleCutoff = std::nan("");
    s.clipFar = INFINITY;
    RENDER_ClampSettings(&s);
    EXPECT_EQ(s.sampleCutoff, 0.1);
    EXPECT_EQ(s.clipFar, 100.0);
}

// The sections stand in the file in another order than the one expected, so the names must have
// been sorted.
TEST_F(Presets, NamesAreSortedAndOnlyStorableNamesPass) {
    WritePresets("[zeta]\na=1\n[Alpha]\na=1\n[beta]\na=1\n");
    EXPECT_EQ(RENDER_PresetNames(), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
    struct Row {
        const char* name;
        bool ok;
    };
    // A bracket, an equals sign or a control character would upset the ini syntax. A semicolon is
    // refused at the start, where it begins a comment, but accepted later in the name. Bytes
    // outside ASCII pass.
    for (const Row& r : {Row{"Studio", true}, Row{"default", true}, Row{"a]b", false}, Row{"[a", false},
                         Row{"a=b", false}, Row{"a\nb", false}, Row{"a\tb", false}, Row{";a", false},
                         Row{"a;b", true}, Row{"", false}, Row{"K\xc3\xa4se", true}}) {
        EXPECT_EQ(RENDER_IsPresetNameStorable(r.name), r.ok) << r.name;
    }
    // The limit counts bytes: 255 are accepted and 256 are not.
    EXPECT_FALSE(RENDER_IsPresetNameStorable(std::string(256, 'x').c_str()));
    EXPECT_TRUE(RENDER_IsPresetNameStorable(std::string(255, 'x').c_str()));
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// Places a preset file in the program's folder, lets the first query copy it for the user, deletes
// the section from the copy and asks again.
TEST_F(Presets, AShippedPresetTheUserDeletedStaysDeleted) {
    const std::string shipped = _QueryAppFolderPath(2) + "RenderPresets.ini";
    std::filesystem::create_directories(std::filesystem::path(shipped).parent_path());
    std::ofstream(shipped, std::ios::trunc) << "[Shipped]\noversampling_level=2\n";
    ResetIniFileDocuments();
    EXPECT_EQ(RENDER_PresetNames(), (std::vector<std::string>{"Shipped"})) << "copied for the user";
    {
        IniFile ini(RENDER_PresetsPath(), true);
        // The same write adds a preset of the user's own, so the second query shows that the
        // user's file is read and the shipped section is not merged back in.
        ini.SetUINT32("Mine", "oversampling_level", 3);
        ini.DeleteSection("Shipped");
    }
    ResetIniFileDocuments();
    EXPECT_EQ(RENDER_PresetNames(), (std::vector<std::string>{"Mine"}));
    // The shipped file is removed, because a later test without a preset file of its own would
    // otherwise receive a copy of it.
    std::filesystem::remove(shipped);
}

}  // namespace
}  // namespace zdtest
