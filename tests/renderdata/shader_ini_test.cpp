// Shaders in sections of spec files: values by argument type, exclusions, texture names kept in
// the textures folder, held shaders in sections of their own (redirections, cycles, depth), the
// colour wrapper's entries, reflectance and light specials, and prototypes this renderer lacks.
#include "renderdata/shader_ini.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/ds_line_font.h"
#include "base/ini_file.h"
#include "math/pt3d.h"
#include "raytrace/li_shader.h"
#include "renderdata/shader_classes.h"
#include "spec_fixture.h"

namespace zdtest {
namespace {

// Writes shaders to sections of a spec file and reads them back, or reads sections written by hand
// as a user might. Writers sit in blocks of their own, so that the IniFile is gone and its changes
// are in the file before the text is read or opened again. Reading needs a wrapper already created
// with the right prototype, because ReadSection fills arguments and leaves the choice of prototype
// to the caller. Held shaders lie in further sections, which are found by name or through a
// redirecting entry.
class ShaderIni : public SpecData {
protected:
    std::string path_ = File("spec.dsm");
};

TEST_F(ShaderIni, PlainColourWritesBytesAndReadsFractions) {
    qenShaderColor c("plain");
    // Components are cut to bytes, not rounded: 0.5 × 255 = 127.5 is stored as 127. It comes back
    // as 127 / 255, about 0.498, so a round trip may lose a little.
    ASSERT_TRUE(c.SetArgColourReal("colour", 1, 0.5, 0));
    {
        IniFile ini(path_);
        // An entry that no argument matches, to show that writing does not merge into what the
        // section already held.
        ini.SetString("Color", "stale", "x");
        ASSERT_EQ(c.WriteSection(ini), 1);
    }
    const std::string text = Read(path_);
    EXPECT_NE(text.find("Class=Color"), std::string::npos) << text;
    EXPECT_NE(text.find("Type=plain"), std::string::npos);
    EXPECT_NE(text.find("colour=255,127,0"), std::string::npos);
    EXPECT_EQ(text.find("stale"), std::string::npos) << "the old section is replaced whole";

    qenShaderColor back("plain");
    IniFile ini(path_);
    ASSERT_EQ(back.ReadSection(ini), 1);
    double r, g, b;
    ASSERT_TRUE(back.GetArgColourReal("colour", &r, &g, &b));
    EXPECT_NEAR(r, 1.0, 1e-6);
    EXPECT_NEAR(g, 127 / 255.0, 1e-6);
    EXPECT_NEAR(b, 0.0, 1e-6);
}

TEST_F(ShaderIni, ColourComponentsUpToOneAreFractions) {
    struct Case {
        const char* stored;
        double r, g, b;
    } cases[] = {{"1,0,2", 1.0, 0.0, 2 / 255.0}, {"255,128,7", 1.0, 128 / 255.0, 7 / 255.0}, {"0.5,0.25,1", 0.5, 0.25, 1.0}};
    // Each component is judged by itself: up to 1 it is taken as a fraction, above 1 it is divided
    // by 255. So "1,0,2" is full red with a blue of only 2 / 255, about 0.008.
    for (const Case& k : cases) {
        Write(path_, std::string("[Color]\nClass=Color\nType=plain\ncolour=") + k.stored + "\n");
        qenShaderColor c("plain");
        IniFile ini(path_);
        ASSERT_EQ(c.ReadSection(ini), 1);
        double r, g, b;
        ASSERT_TRUE(c.GetArgColourReal("colour", &r, &g, &b));
        EXPECT_NEAR(r, k.r, 1e-3) << k.stored;
        EXPECT_NEAR(g, k.g, 1e-3) << k.stored;
        EXPECT_NEAR(b, k.b, 1e-3) << k.stored;
    }
}

TEST_F(ShaderIni, ShaderWithEveryArgumentExcludedWritesNoSection) {
    // An exclusion is keyed by class, prototype and argument. "colour" is the only argument given
    // for plain here, so nothing is left to write.
    WriteFix("[Excluded Attributes]\nColor.plain.colour=TRUE\n");
    Write(path_, "[Color]\nClass=Color\nType=plain\ncolour=1,2,3\n");
    qenShaderColor c("plain");
    {
        IniFile ini(path_);
        // The call returns 0 and also removes the section that was there before, so no outdated
        // shader remains to be read.
        EXPECT_EQ(c.WriteSection(ini), 0);
        EXPECT_FALSE(ini.HasSection("Color"));
    }
    IniFile ini(path_);
    // Opened afresh, to show that the removal reached the file and not only the document in
    // memory.
    EXPECT_EQ(ini.GetString("Color", "Class", std::string("none")), "none");
}

TEST_F(ShaderIni, TextureNamesAreStoredBareAndFoundInTheTexturesFolder) {
    const std::string textures = FolderDir(12);
    Write(textures + "wood.jpg", "x");
    qenShaderColor c("wrapped image");
    // The folder is dropped when writing, so a spec file does not depend on where the picture lay
    // on the machine that made it.
    ASSERT_TRUE(c.SetArgString("file name", "C:\\Pictures\\Old\\wood.jpg"));
    {
        IniFile ini(path_);
        ASSERT_EQ(c.WriteSection(ini), 1);
    }
    {
        IniFile ini(path_);
        EXPECT_EQ(ini.GetString("Color", "file name", std::string()), "wood.jpg");
    }

    // What a file names is cut to its last component and looked for only in the textures folder;
    // a name that is no file name, or an over-long one, is refused and leaves the argument.
    struct Case {
        const char* stored;
        std::string expected;  // empty: refused
    } cases[] = {{"wood.jpg", textures + "wood.jpg"},
                 {"absent.jpg", textures + "absent.jpg"},
                 {"a\\b\\..\\c.jpg", textures + "c.jpg"},
                 {"../../x.jpg", textures + "x.jpg"},
                 {"  wood.jpg  ", textures + "wood.jpg"},
                 {"a/..", ""},
                 {"..", ""},
                 {"\\", ""}};
    // The file need not exist: "absent.jpg" resolves just as "wood.jpg" does. Blanks at both ends
    // are trimmed, and both kinds of slash separate components, so "../../x.jpg" cannot lead out
    // of the textures folder.
    for (const Case& k : cases) {
        std::string path;
        EXPECT_EQ(SHADER_ResolveTextureFile(k.stored, &path), !k.expected.empty()) << k.stored;
        if (!k.expected.empty()) {
            EXPECT_EQ(path, k.expected) << k.stored;
        }
    }
    std::string path;
    // Sixty letters and the extension make 64 characters, which is already too long.
    EXPECT_FALSE(SHADER_ResolveTextureFile((std::string(60, 'n') + ".jpg").c_str(), &path));

    // The last component of this name is "..", which is refused. The argument set beforehand
    // therefore has to survive the reading.
    Write(path_, "[Color]\nClass=Color\nType=wrapped image\nfile name=..\\..\\secret\\..\n");
    qenShaderColor back("wrapped image");
    ASSERT_TRUE(back.SetArgString("file name", "kept.jpg"));
    IniFile ini(path_);
    back.ReadSection(ini);
    char value[256];
    ASSERT_TRUE(back.GetArgString("file name", value, sizeof value));
    EXPECT_STREQ(value, "kept.jpg");
}

TEST_F(ShaderIni, HeldShadersGoToSectionsOfTheirOwn) {
    qenShaderColor outer("probe");
    qenShaderColor inner("tinted");
    ASSERT_TRUE(inner.SetArgColourReal("tint", 0, 1, 0));
    ASSERT_TRUE(outer.SetArgShader("inner", inner));
    {
        IniFile ini(path_);
        // The held shader's section is named after its parent's section and the argument, here
        // Color.inner.
        ASSERT_EQ(outer.WriteSection(ini, "Color"), 1);
        EXPECT_EQ(ini.GetString("Color.inner", "Class", std::string()), "Color");
        EXPECT_EQ(ini.GetString("Color.inner", "Type", std::string()), "tinted");
        EXPECT_EQ(ini.GetString("Color.inner", "tint", std::string()), "0,255,0");
        // The parent gets no entry for the held shader, since the reader can form the section name
        // itself. That leaves the key free for a redirection.
        EXPECT_EQ(ini.GetString("Color", "inner", std::string("none")), "none");
    }
    // A person's entry redirects the reader to another section.
    {
        IniFile ini(path_);
        // Color.inner with its green tint is still in the file. Reading blue therefore shows that
        // the entry goes before the section of the default name.
        ini.SetString("Color", "inner", "Elsewhere");
        ini.SetString("Elsewhere", "Class", "Color");
        ini.SetString("Elsewhere", "Type", "tinted");
        ini.SetString("Elsewhere", "tint", "0,0,255");
    }
    qenShaderColor back("probe");
    IniFile ini(path_);
    ASSERT_EQ(back.ReadSection(ini), 1);
    double r, g, b;
    // A dotted path reaches through the held shader to an argument of its own.
    ASSERT_TRUE(back.GetArgColourReal("inner.tint", &r, &g, &b));
    EXPECT_NEAR(b, 1.0, 1e-6);
    EXPECT_NEAR(g, 0.0, 1e-6);
}

TEST_F(ShaderIni, CyclesAndDeepNestingEndTheReading) {
    // A section that names itself, and a chain deeper than the limit.
    Write(path_, "[Color]\nClass=Color\nType=probe\ninner=Color\n");
    {
        qenShaderColor c("probe");
        IniFile ini(path_);
        // A cycle does not make the reading fail: the outer shader is filled and only the held one
        // that would repeat is left out, with a log line.
        EXPECT_EQ(c.ReadSection(ini, "Color"), 1);
        qenShader held(0, nullptr);
        // The wrapper is marked as not owning what it receives, because the held shader belongs to
        // the outer one and must not be released with this variable.
        held.SetOwned(0);
        c.GetArgShader("inner", &held);
        EXPECT_EQ(held.GetHandle(), 0u);
        EXPECT_TRUE(Logged("cycle"));
    }
    std::string chain;
    std::string section = "S";
    // Builds S, S.inner, S.inner.inner and so on. No section has an entry for "inner", so each
    // step relies on the default name. Thirty sections are meant to exceed the limit.
    for (int i = 0; i < 30; ++i) {
        chain += "[" + section + "]\nClass=Color\nType=probe\n";
        section += ".inner";
    }
    Write(path_, chain);
    qenShaderColor c("probe");
    IniFile ini(path_);
    EXPECT_EQ(c.ReadSection(ini, "S"), 1);
    int depth = 0;
    std::string path = "inner";
    // Walks down one held shader at a time until there is none. The number of steps that succeeded
    // is the nesting depth the reader allowed.
    for (; depth < 30; ++depth, path += ".inner") {
        qenShader held(0, nullptr);
        held.SetOwned(0);
        if (!c.GetArgShader(path.c_str(), &held) || !held.GetHandle())
            break;
    }
    EXPECT_EQ(depth, kShaderNestingLimit);
}

TEST_F(ShaderIni, ReflectanceAmbientFactorDefaultsToOne) {
    // The section has no "ambient factor" entry, so the 1 read below is supplied by the reading
    // itself.
    Write(path_, "[Reflectance]\nClass=Reflectance\nType=mirror\n");
    qenShaderRefl refl("mirror");
    IniFile ini(path_);
    ASSERT_EQ(refl.ReadSection(ini), 1);
    double v = 0;
    ASSERT_TRUE(refl.GetArgAsDouble("ambient factor", &v));
    EXPECT_DOUBLE_EQ(v, 1.0);
}

TEST_F(ShaderIni, ColourWrapperEntries) {
    struct Case {
        const char* entries;
        int16_t use;
        const char* arg1;
        double mult1;
    } cases[] = {
        {"", 1, "colour", 1.0},
        {"UseEntityColor=\nObjColorArg1=tint\nObjColorArg1Mult=1.7\n", 1, "tint", 1.0},
        {"UseEntityColor=TRUE\nObjColorArg1=tint\nObjColorArg1Mult=-3\n", 1, "tint", 0.0},
        {"UseEntityColor=TRUE\nObjColorArg1=tint\nObjColorArg1Mult=x\n", 1, "tint", 1.0},
        {"UseEntityColor=FALSE\nObjColorArg1=tint\nObjColorArg1Mult=0.2\n", 0, "colour", 0.5},
    };
    for (const Case& k : cases) {
        Write(path_, std::string("[Color]\nClass=Color\nType=probe\n") + k.entries);
        qenShaderColor c("probe");
        // The wrapper starts with values other than the defaults, which separates a reset from a
        // value left alone. Without entries the flag returns to 1 and the multiplier to 1. With
        // FALSE the names in the file are ignored and 0.5 stays. Multipliers are kept within 0 to
        // 1, so 1.7 becomes 1 and -3 becomes 0, while text that is no number gives 1.
        c.SetUseEntityColor(0);
        c.SetObjColorArg(1, "colour", 0.5);
        IniFile ini(path_);
        ASSERT_EQ(c.ReadSection(ini), 1);
        EXPECT_EQ(c.GetUseEntityColor(), k.use) << k.entries;
        EXPECT_STREQ(c.GetObjColorArg(1), k.arg1) << k.entries;
        EXPECT_DOUBLE_EQ(c.GetObjColorMult(1), k.mult1) << k.entries;
    }
    // Written back: the flag 1 is an empty value; the names only while it is set.
    qenShaderColor c("plain");
    c.SetObjColorArg(1, "colour", 0.25);
    {
        IniFile ini(path_);
        ASSERT_EQ(c.WriteSection(ini), 1);
        // An empty value and an absent key differ here, so the default "missing" is needed to tell
        // them apart. The same holds for the unused second slot, whose multiplier is written
        // empty.
        EXPECT_EQ(ini.GetString("Color", "UseEntityColor", std::string("missing")), "");
        EXPECT_EQ(ini.GetString("Color", "ObjColorArg1", std::string()), "colour");
        EXPECT_DOUBLE_EQ(ini.GetDFLOAT("Color", "ObjColorArg1Mult", 0), 0.25);
        EXPECT_EQ(ini.GetString("Color", "ObjColorArg2Mult", std::string("missing")), "");
    }
    c.SetUseEntityColor(0);
    IniFile ini(path_);
    // The section is written anew, so the names stored while the flag was set disappear along with
    // it.
    ASSERT_EQ(c.WriteSection(ini), 1);
    EXPECT_EQ(ini.GetString("Color", "UseEntityColor", std::string()), "FALSE");
    EXPECT_FALSE(ini.GetString("Color", "ObjColorArg1", std::string("missing")) != "missing");
}

TEST_F(ShaderIni, ArgumentsWithoutAnEntryFormAreSkippedAndNamed) {
    qenShaderColor c("probe");
    {
        IniFile ini(path_);
        ASSERT_EQ(c.WriteSection(ini), 1);
        // Arguments of a type that has no text form are left out without failing the call. The
        // others, such as "count", are still written.
        EXPECT_EQ(ini.GetString("Color", "box", std::string("missing")), "missing");
        EXPECT_EQ(ini.GetString("Color", "small", std::string("missing")), "missing");
        EXPECT_EQ(ini.GetString("Color", "count", std::string()), "0");
    }
    EXPECT_TRUE(Logged("box UNKNOWN 44"));
    EXPECT_TRUE(Logged("small UNKNOWN 33"));
}

TEST_F(ShaderIni, UnknownPrototypesStayOpaqueAndLossless) {
    Write(path_, "[Color]\nClass=Color\nType=velvet\npile=0.25\nsheen colour=10,20,30\n");
    IniFile in(path_, false);
    qenShaderColor c;
    // The renderer has no prototype "velvet". An opaque shader takes its place, and the call still
    // counts as a success.
    ASSERT_EQ(SHADER_CreateOrOpaque(c, kShaderClassColor, "velvet"), 1);
    EXPECT_EQ(rt::LiShaderIsOpaque(c.GetHandle()), 1);
    ASSERT_EQ(c.ReadSection(in), 1);
    const std::string out = File("out.dsm");
    {
        IniFile ini(out);
        ASSERT_EQ(c.WriteSection(ini), 1);
    }
    const std::string text = Read(out);
    // The entries come back in their order and with their exact text, since an opaque shader has
    // no argument types by which to convert them. Lines end in a carriage return and line feed,
    // although the input had only line feeds.
    EXPECT_NE(text.find("Type=velvet\r\npile=0.25\r\nsheen colour=10,20,30\r\n"), std::string::npos) << text;
    qenShaderColor again;
    SHADER_CreateOrOpaque(again, kShaderClassColor, "velvet");
    int reports = 0;
    // Counts over the whole test, so the single report covers both creations as well as the
    // reading and writing between them.
    for (const std::string& line : log_)
        reports += line.find("velvet") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(ShaderIni, LightSectionTakesItsShadowsFlag) {
    Write(path_, "[Light]\nClass=Light\nType=distant\nshadows=TRUE\n");
    qenShaderLight light("distant");
    IniFile ini(path_);
    ASSERT_EQ(light.ReadSection(ini), 1);
    // The entry has to reach the wrapper's own flag, which GetShadows returns.
    EXPECT_EQ(light.GetShadows(), 1);
}

}  // namespace
}  // namespace zdtest
