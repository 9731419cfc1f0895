// The shader wrapper: names, creation and empty wrappers, conversions of the setters and
// getters, dotted paths, RenderFix.ini's exclusions and name map, copies and ownership.
#include "renderdata/shader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "math/pt3d.h"
#include "renderdata_fixture.h"

namespace zdtest {
namespace {

using Shader = RenderData;

TEST_F(Shader, ClassAndTypeNames) {
    // Names match in any letter case but only as a whole: "light" is 8, "Lights" is 0. The 0 means
    // no class, also for null.
    EXPECT_EQ(SHADER_ClassFromName("light"), 8);
    EXPECT_EQ(SHADER_ClassFromName("TEXTURESPACE"), 5);
    EXPECT_EQ(SHADER_ClassFromName("Lights"), 0);
    EXPECT_EQ(SHADER_ClassFromName(nullptr), 0);
    EXPECT_STREQ(SHADER_ClassName(1), "Color");
    EXPECT_EQ(SHADER_ClassName(9), nullptr);
    EXPECT_EQ(SHADER_ClassName(0), nullptr);
    char small[4];
    // The form with a buffer cuts the name to fit: four bytes hold three letters and the
    // terminator.
    EXPECT_STREQ(SHADER_ClassName(3, small, sizeof small), "Tra");
    EXPECT_STREQ(SHADER_TypeName(1), "INT32");
    EXPECT_STREQ(SHADER_TypeName(44), "BOUNDS");
    EXPECT_STREQ(SHADER_TypeName(52), "SHADER");
    // Type numbers run from 1 to 52; outside them the name is null, as it is for classes outside 1
    // to 8.
    EXPECT_EQ(SHADER_TypeName(53), nullptr);
    EXPECT_EQ(SHADER_TypeName(0), nullptr);
}

TEST_F(Shader, CreationRefusalsAndEmptyWrappers) {
    qenShader s(1, "plain");
    ASSERT_NE(s.GetHandle(), 0u);
    const rt::LiHandle before = s.GetHandle();
    // A class out of range or a null prototype is refused before the wrapper is touched, so the
    // old shader stays. That differs from an unknown prototype further down, where the old shader
    // is gone as well.
    EXPECT_EQ(s.Create(13, "plain"), 0);
    EXPECT_EQ(s.Create(0, "plain"), 0);
    EXPECT_EQ(s.Create(1, nullptr), 0);
    EXPECT_EQ(s.GetHandle(), before);
    char proto[32];
    EXPECT_EQ(s.GetClass(proto, sizeof proto), 1);
    EXPECT_STREQ(proto, "plain");
    EXPECT_STREQ(s.GetClassName(), "Color");
    // An unknown prototype empties the wrapper.
    EXPECT_EQ(s.Create(1, "no such"), 0);
    EXPECT_EQ(s.GetHandle(), 0u);

    // Either a class of 0 or a null prototype is enough to leave the wrapper empty. Its methods
    // must then answer with 0 or null and not fail.
    for (qenShader* empty : {new qenShader(0, "plain"), new qenShader(1, nullptr)}) {
        EXPECT_EQ(empty->GetHandle(), 0u);
        EXPECT_EQ(empty->GetClass(), 0);
        EXPECT_EQ(empty->GetShaderName(), nullptr);
        EXPECT_EQ(empty->SetArgColourReal("colour", 1, 0, 0), 0);
        EXPECT_EQ(empty->SetArgInt("colour", 1), 0);
        // The 7 shows that a refused getter leaves the output variable alone.
        double d = 7;
        EXPECT_EQ(empty->GetArgAsDouble("colour", &d), 0);
        EXPECT_EQ(d, 7);
        char buffer[32];
        EXPECT_EQ(empty->FirstArg(buffer, sizeof buffer), 0);
        delete empty;
    }
}

TEST_F(Shader, ConvertingSettersByArgumentType) {
    qenShader s(1, "probe");
    ASSERT_NE(s.GetHandle(), 0u);
    double r = 0, g = 0, b = 0;
    // A whole number given to a colour counts on the scale of 0 to 255 and goes to all three
    // channels: 128 becomes 128/255, about 0.502.
    ASSERT_EQ(s.SetArgInt("tint", 128), 1);
    ASSERT_EQ(s.GetArgColourReal("tint", &r, &g, &b), 1);
    for (double c : {r, g, b})
        EXPECT_NEAR(c, 128.0 / 255.0, 1e-6);
    // A real is taken as it is, so 0.5 is a half on each channel and is not divided by 255.
    ASSERT_EQ(s.SetArgValue("tint", 0.5), 1);
    ASSERT_EQ(s.GetArgColourReal("tint", &r, &g, &b), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(g), 0.5f);
    // A colour's channels outside 0 to 1 read as the nearer end in 8 bits, not wrapped.
    ASSERT_EQ(s.SetArgColourReal("tint", 1.5, -0.5, std::nan("")), 1);
    RGB8 eight;
    ASSERT_EQ(s.GetArgColour("tint", &eight), 1);
    EXPECT_EQ(eight.red, 255);
    EXPECT_EQ(eight.green, 0);
    EXPECT_EQ(eight.blue, 0);

    // Reals are cut towards zero; not a number and reals past the argument type's range (a
    // damaged file's 3.9e252) are refused with the setter's 0, and the value stays as it was.
    qenShader ranges(1, "ranges");
    ASSERT_NE(ranges.GetHandle(), 0u);
    struct Row { const char* name; double value; int16_t result; double expected; };
    const double huge = 3.9e252, inf = std::numeric_limits<double>::infinity();
    // The rows run in order on one shader, and a refused row expects the value its predecessor
    // left. So 2147483648.0 is refused and "count" keeps the -2147483648 of the row before. Moving
    // a row changes what the later ones must expect. The limit applies after the cut: 2147483647.9
    // is accepted as 2147483647. "small" keeps the low 16 bits of 70000, which is 4464, and
    // refuses only the huge value. "real" refuses 1e300 but accepts infinity.
    const Row rows[] = {
        {"count", 2.9, 1, 2}, {"count", -2.9, 1, -2}, {"count", 0.4, 1, 0},
        {"count", 2147483647.9, 1, 2147483647.0}, {"count", -2147483648.5, 1, -2147483648.0},
        {"count", 2147483648.0, 0, -2147483648.0}, {"count", std::nan(""), 0, -2147483648.0},
        {"count", huge, 0, -2147483648.0}, {"count", -huge, 0, -2147483648.0}, {"count", inf, 0, -2147483648.0},
        {"small", 70000.7, 1, static_cast<int16_t>(70000 & 0xFFFF)},
        {"small", huge, 0, static_cast<int16_t>(70000 & 0xFFFF)},
        {"unsigned", 4294967295.0, 1, 4294967295.0}, {"unsigned", -1.0, 0, 4294967295.0},
        {"unsigned", 4294967296.0, 0, 4294967295.0},
        {"real", 2.5, 1, 2.5}, {"real", 1e300, 0, 2.5}, {"real", inf, 1, inf},
        {"grey", 0.25, 1, 0.25}, {"grey", -huge, 0, 0.25},
    };
    for (const Row& row : rows) {
        // Names the row in a failure message, as all rows share the same checks.
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.value));
        EXPECT_EQ(ranges.SetArgValue(row.name, row.value), row.result);
        double got = 99;
        // The colour argument is read by its channels, and red stands for the whole value because
        // a single number fills all three.
        if (std::string(row.name) == "grey") {
            double g = 0, b = 0;
            ASSERT_EQ(ranges.GetArgColourReal(row.name, &got, &g, &b), 1);
        } else {
            ASSERT_EQ(ranges.GetArgAsDouble(row.name, &got), 1);
        }
        // An exact comparison is possible because the fractions used, 2.5 and 0.25, have exact
        // binary forms.
        EXPECT_EQ(got, row.expected);
    }
    ASSERT_EQ(s.SetArgInt("small", 70000), 1);  // the low 16 bits
    int16_t small = 0;
    ASSERT_EQ(s.GetArgShort("small", &small), 1);
    EXPECT_EQ(small, static_cast<int16_t>(70000 & 0xFFFF));
    // A whole number is converted for a real argument, not refused.
    ASSERT_EQ(s.SetArgInt("weight", 3), 1);
    double weight = 0;
    ASSERT_EQ(s.GetArgAsDouble("weight", &weight), 1);
    EXPECT_EQ(weight, 3.0);

    // A text takes no number, and the value stays as it was.
    ASSERT_EQ(s.SetArgString("label", "kept"), 1);
    EXPECT_EQ(s.SetArgInt("label", 5), 0);
    EXPECT_EQ(s.SetArgValue("label", 5.0), 0);
    char text[8];
    ASSERT_EQ(s.GetArgString("label", text, sizeof text), 1);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(s.SetArgInt("no such", 1), 0);
}

TEST_F(Shader, GettersCheckTheirTypes) {
    qenShader s(1, "probe");
    ASSERT_EQ(s.SetArgColourReal("tint", 0.2, 0.4, 0.6), 1);
    double mean = 0;
    ASSERT_EQ(s.GetArgAsDouble("tint", &mean), 1);
    // A colour asked for as one number gives the mean of its channels: (0.2 + 0.4 + 0.6) / 3 =
    // 0.4.
    EXPECT_NEAR(mean, 0.4, 1e-6);
    double flag = -1;
    // A flag is no number for this getter: it returns 0 and the -1 stays.
    EXPECT_EQ(s.GetArgAsDouble("flag", &flag), 0);
    EXPECT_EQ(flag, -1);
    float real = 9.0f;
    // A result of 1 from GetArgReal therefore does not prove that the output was written; a caller
    // has to know the argument's type or preset the variable.
    EXPECT_EQ(s.GetArgReal("count", &real), 1);  // other types succeed and leave the output
    EXPECT_EQ(real, 9.0f);

    ASSERT_EQ(s.SetArgColourReal("tint", 1.0, 0.5, 0.0), 1);
    RGB8 c;
    ASSERT_EQ(s.GetArgColour("tint", &c), 1);
    EXPECT_EQ(c.red, 255);
    // Reals are cut, not rounded: 0.5 * 255 = 127.5 gives 127.
    EXPECT_EQ(c.green, 127);
    EXPECT_EQ(c.blue, 0);
    int32_t i = 5;
    EXPECT_EQ(s.GetArgInt("tint", &i), 0);
    EXPECT_EQ(i, 5);
    int16_t f = 3;
    ASSERT_EQ(s.SetArgFlag("flag", 1), 1);
    ASSERT_EQ(s.GetArgFlag("flag", &f), 1);
    EXPECT_EQ(f, 1);
    char tiny[3];
    ASSERT_EQ(s.SetArgString("label", "longer"), 1);
    // A text that is cut to the buffer still counts as success, so the result does not tell a
    // caller that characters are missing.
    ASSERT_EQ(s.GetArgString("label", tiny, sizeof tiny), 1);
    EXPECT_STREQ(tiny, "lo");
    EXPECT_EQ(s.GetArgString("label", nullptr, 8), 0);
}

TEST_F(Shader, VectorPairsAreStoredAsBounds) {
    qenShader s(1, "probe");
    // The pair is sorted on each axis by itself. Here only y is the wrong way round, so 5 and 2
    // come back as low 2 and high 5, and the corners read are not the two points given.
    ASSERT_EQ(s.SetArgVectorPair("box", Pt3D(1, 5, 0), Pt3D(3, 2, 4)), 1);
    Pt3D low, high;
    ASSERT_EQ(s.GetArgVectorPair("box", &low, &high), 1);
    EXPECT_EQ(low.x, 1);
    EXPECT_EQ(low.y, 2);
    EXPECT_EQ(low.z, 0);
    EXPECT_EQ(high.x, 3);
    EXPECT_EQ(high.y, 5);
    EXPECT_EQ(high.z, 4);
}

TEST_F(Shader, DottedPathsWalkIntoHeldShaders) {
    qenShader outer(1, "probe");
    qenShader inner(1, "plain");
    ASSERT_EQ(inner.SetArgColourReal("colour", 0.25, 0.5, 0.75), 1);
    // Nothing held yet: the path does not resolve.
    double r = 0, g = 0, b = 0;
    // The part before the dot names an argument that holds a shader, and the part behind it an
    // argument of that shader. Until one is held there is nothing to look in.
    EXPECT_EQ(outer.GetArgColourReal("inner.colour", &r, &g, &b), 0);
    ASSERT_EQ(outer.SetArgShader("inner", inner), 1);
    ASSERT_EQ(outer.GetArgColourReal("inner.colour", &r, &g, &b), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(b), 0.75f);
    // Setters follow the path too: the 1.0 replaces red 0.25 in the held shader.
    ASSERT_EQ(outer.SetArgValue("inner.colour", 1.0), 1);
    ASSERT_EQ(outer.GetArgColourReal("inner.colour", &r, &g, &b), 1);
    EXPECT_EQ(r, 1.0);
    // A path through an argument that holds no shader, and through a text, fails.
    EXPECT_EQ(outer.GetArgColourReal("inner shader.colour", &r, &g, &b), 0);
    EXPECT_EQ(outer.SetArgValue("label.colour", 1.0), 0);
    // An empty name behind the dot does not stand for the held shader itself.
    EXPECT_EQ(outer.SetArgValue("inner.", 1.0), 0);
    // The held shader's handle, without a copy.
    qenShader view(0, nullptr);
    ASSERT_EQ(outer.GetArgShader("inner", &view), 1);
    EXPECT_NE(view.GetHandle(), 0u);
    // The view has the handle that the outer shader still holds. Without this call its destructor
    // would release that shader.
    view.SetOwned(0);
}

TEST_F(Shader, AttributeMapRenamesUnknownArguments) {
    qenShader s(1, "plain");
    EXPECT_EQ(s.SetArgValue("color", 0.5), 0);
    // The key is class, prototype and the name asked for; the value is the prototype's real name.
    // The wrapper was made before the map was written and still follows it, so names are looked up
    // when an argument is set.
    WriteFix("[AttributeMap]\nColor.plain.color=colour\n");
    ASSERT_EQ(s.SetArgValue("color", 0.5), 1);
    double r = 0, g = 0, b = 0;
    ASSERT_EQ(s.GetArgColourReal("colour", &r, &g, &b), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(r), 0.5f);
}

TEST_F(Shader, ExcludedShadersAreSkippedByTheEnumeration) {
    // Walks the prototypes of a class as a caller would. The index carries the position between
    // the calls and is -1 once the walk has ended.
    const auto names = [](int16_t cls) {
        std::vector<std::string> out;
        char buffer[64];
        int32_t index = 0;
        for (int16_t ok = SHADER_FirstPrototype(cls, buffer, sizeof buffer, &index); ok;
             ok = SHADER_NextPrototype(cls, buffer, sizeof buffer, &index))
            out.push_back(buffer);
        EXPECT_EQ(index, -1);
        return out;
    };
    const std::vector<std::string> all = names(1);
    ASSERT_GE(all.size(), 2u);
    // Only TRUE excludes. The entry for "tinted" is false and changes nothing, so exactly one name
    // goes missing.
    WriteFix("[Excluded Shaders]\nColor.probe=TRUE\nColor.tinted=false\n");
    std::vector<std::string> kept = names(1);
    EXPECT_EQ(kept.size(), all.size() - 1);
    EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).count("probe"), 0u);
    std::string text = "[Excluded Shaders]\n";
    for (const std::string& n : all)
        text += "Color." + n + "=TRUE\n";
    WriteFix(text);
    char buffer[64];
    // Starts at 5 to show that a walk that finds nothing still sets the index to -1.
    int32_t index = 5;
    EXPECT_EQ(SHADER_FirstPrototype(1, buffer, sizeof buffer, &index), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(SHADER_FirstPrototype(1, buffer, sizeof buffer, nullptr), 0);
    EXPECT_EQ(SHADER_NextPrototype(0, buffer, sizeof buffer, &index), 0);
}

TEST_F(Shader, ExcludedAttributesMostSpecificKeyDecides) {
    // Three keys can apply to one argument. For "plain" the full key with FALSE wins over
    // *.*.colour, while "probe" has no full key for its colour and falls under the general one.
    WriteFix("[Excluded Attributes]\n*.*.colour=TRUE\nColor.plain.colour=FALSE\nColor.*.label=TRUE\n"
             "Color.probe.count=maybe\n");
    // The arguments are collected by FirstArg and NextArg, which leave out the excluded ones.
    const auto args = [](const char* prototype) {
        qenShader s(1, prototype);
        std::set<std::string> out;
        char buffer[64];
        for (int16_t ok = s.FirstArg(buffer, sizeof buffer); ok; ok = s.NextArg(buffer, sizeof buffer))
            out.insert(buffer);
        return out;
    };
    EXPECT_EQ(args("plain").count("colour"), 1u);
    const std::set<std::string> probe = args("probe");
    EXPECT_EQ(probe.count("colour"), 0u);
    EXPECT_EQ(probe.count("label"), 0u);
    EXPECT_EQ(probe.count("count"), 1u);  // a value that is neither TRUE nor FALSE decides nothing
    EXPECT_EQ(probe.count("tint"), 1u);
    // The key with two stars reaches beyond the Color class, here to class 2.
    EXPECT_EQ(SHADER_IsArgExcluded(2, "matte", "colour"), true);
}

TEST_F(Shader, CopiesAreIndependentAndOwnershipDecidesRelease) {
    qenShader source(1, "plain");
    source.SetName("a label that is longer than thirty-one characters");
    // Names are cut to 31 characters without an error.
    EXPECT_EQ(std::string(source.GetName()).size(), 31u);
    ASSERT_EQ(source.SetArgColourReal("colour", 0.1, 0.2, 0.3), 1);
    // A copy gets a shader of its own, so a change to its colour must not show in the source.
    qenShader copy(source);
    EXPECT_NE(copy.GetHandle(), source.GetHandle());
    EXPECT_STREQ(copy.GetName(), source.GetName());
    ASSERT_EQ(copy.SetArgColourReal("colour", 0.9, 0.9, 0.9), 1);
    double r = 0, g = 0, b = 0;
    ASSERT_EQ(source.GetArgColourReal("colour", &r, &g, &b), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(r), 0.1f);
    // Starts as another class, to show that assignment replaces the shader and its class and does
    // not just carry over arguments.
    qenShader assigned(8, "ambient");
    assigned = source;
    EXPECT_EQ(assigned.GetClass(), 1);
    EXPECT_NE(assigned.GetHandle(), source.GetHandle());

    rt::LiHandle handle = 0;
    {
        qenShader borrowed(1, "plain");
        handle = borrowed.GetHandle();
        // Without ownership the destructor at the end of the block leaves the shader alive, and
        // the bare handle is now the only way to it.
        borrowed.SetOwned(0);
    }
    uint32_t code = 0;
    // The enquiry serves as a test for life: it succeeds while the handle is valid and fails after
    // the release.
    EXPECT_EQ(rt::LiShaderEnquire(handle, &code, nullptr, nullptr, nullptr), rt::kLiOk);
    {
        qenShader owner(1, nullptr);
        // The empty wrapper takes over the handle and releases it at the end of its block.
        owner.SetHandle(handle, 0);
    }
    EXPECT_NE(rt::LiShaderEnquire(handle, &code, nullptr, nullptr, nullptr), rt::kLiOk);
}

TEST_F(Shader, SectionConstructorAndArgumentTypes) {
    // A section names the class and the prototype. "background" is found in any letter case as
    // class 7; the unknown class "Nothing" leaves the wrapper empty, just as a section that is not
    // there.
    WriteFix("[Sky]\nClass=background\nType=plain\n[Bad]\nClass=Nothing\nType=plain\n");
    IniFile ini(SHADER_RenderFixPath(), false);
    qenShader sky(ini, "Sky");
    EXPECT_EQ(sky.GetClass(), 7);
    qenShader bad(ini, "Bad");
    EXPECT_EQ(bad.GetHandle(), 0u);
    qenShader missing(ini, "Missing");
    EXPECT_EQ(missing.GetHandle(), 0u);

    qenShader s(1, "probe");
    uint32_t type = 0;
    char name[16];
    ASSERT_EQ(s.GetArgType("box", &type, name, sizeof name), 1);
    EXPECT_EQ(type, kShaderTypeBounds);
    EXPECT_STREQ(name, "BOUNDS");
    EXPECT_EQ(s.IsArgType("colour", rt::kLiColour), 1);
    EXPECT_EQ(s.IsArgType("colour", rt::kLiPoint), 0);
    EXPECT_EQ(s.GetArgType("inner.colour", &type), 0);  // a plain name of the own prototype only
    // The checksum is the plain sum of the character codes, 97 + 98 = 195 for "ab". Without a text
    // it is taken over the wrapper's own prototype name, 536 for "probe".
    EXPECT_EQ(s.GetTypeChecksum("ab"), 97 + 98);
    EXPECT_EQ(s.GetTypeChecksum(), 'p' + 'r' + 'o' + 'b' + 'e');
}

}  // namespace
}  // namespace zdtest
