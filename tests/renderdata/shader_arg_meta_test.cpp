// Argument metadata of the shader wrapper: ranges and value lists from the renderer's
// constraints (on a probe prototype with one argument of each kind of range), and sub-types
// and labels from RenderFix.ini's argument sections with their fall-backs and redirections.
#include "renderdata/renderdata_fixture.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "base/ds_line_font.h"
#include "base/log.h"
#include "math/pt3d.h"
#include "renderdata/shader_arg_meta.h"

namespace zdtest {
namespace {

// Builds one shader on a probe prototype and asks it for ranges, value lists, sub-types and
// labels, while a collector gathers the log lines this causes. The ShaderArgMeta set-up registers
// the prototype, creates the shader and then attaches the collector, which writes into the
// fixture's log_; the tear-down works in the opposite direction. Range and value list tests depend
// on the argument specs registered there. Sub-type and label tests write RenderFix.ini first,
// because the answers come from its sections. The last test uses the plain RenderData fixture with
// the shipped file.
class LineCollector : public Log::IAppender {
public:
    // The vector is borrowed, not copied: it has to outlive the sink that holds this collector.
    explicit LineCollector(std::vector<std::string>* lines) : lines_(lines) {}
    // The level is ignored and Append does not filter, so every record that reaches the collector
    // is kept, as raw text without the formatter's additions.
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

// Compares exactly, without a tolerance. That works because the expected limits are small whole
// numbers, which float and double both hold exactly.
bool Same(const Pt3D& p, double x, double y, double z) { return p.x == x && p.y == y && p.z == z; }

class ShaderArgMeta : public RenderData {
protected:
    void SetUp() override {
        // The base set-up has to come first: it starts the renderer, which the prototype and
        // shader below need, and leaves an empty RenderFix.ini.
        RenderData::SetUp();
        using namespace rt;
        using rt::detail::ArgumentSpec;
        using rt::detail::Range;
        // The spec says whether an end is closed, while the wrapper's getters report whether it is
        // open, so the flags come back inverted: "upper open" is given true, false here and is
        // read as 0, 1.
        const auto ranged = [](const char* name, uint32_t type, Range range, float lo, float hi,
                               bool loClosed, bool hiClosed) {
            ArgumentSpec a{};
            a.name = name;
            a.type = type;
            a.range = range;
            a.lo = lo, a.hi = hi;
            a.loClosed = loClosed, a.hiClosed = hiClosed;
            return a;
        };
        // The allowed values have gaps, so a test can tell a value from its position in the list:
        // the second entry is 3, not 2.
        ArgumentSpec mode{};
        mode.name = "mode";
        mode.type = kLiEnum;
        mode.range = Range::Choices;
        mode.choices = {1, 3, 7};
        // This colour and the vector below get no range at all, to show how the getters answer for
        // an unconstrained argument. The two types differ there.
        ArgumentSpec plainColour{};
        plainColour.name = "bare colour";
        plainColour.type = kLiColour;
        ArgumentSpec plainVector{};
        plainVector.name = "bare direction";
        plainVector.type = kLiVector;
        // The set-up runs before each test, so the prototype is added only if an earlier run has
        // not already registered it.
        if (!detail::FindPrototype(kLiClassColour, "metaprobe"))
            detail::AddPrototype(
                kLiClassColour, "metaprobe",
                {ranged("closed", kLiFloat, Range::Limits, 0, 1, true, true),
                 ranged("upper open", kLiFloat, Range::Limits, 0, 1, true, false),
                 ranged("steps", kLiInt32, Range::Limits, -4, 12, true, false),
                 ranged("tone", kLiColour, Range::PerComponent, 0.2f, 0.8f, true, true),
                 ranged("lean", kLiColour, Range::PerComponent, 0.0f, 1.0f, false, true),
                 ranged("direction", kLiVector, Range::PerComponent, -5, 5, true, true),
                 ranged("place", kLiPoint, Range::PerComponent, -2, 3, true, false), mode, plainColour,
                 plainVector});
        shader_ = std::make_unique<qenShader>(kShaderClassColor, "metaprobe");
        ASSERT_NE(shader_->GetHandle(), 0u);
        // The collector is attached last, so log_ holds what the test itself causes and nothing
        // from creating the prototype or the shader.
        LogManager::Instance().AddSink(new Log::Sink(new LineCollector(&log_), new Log::LineFormatter));
    }
    void TearDown() override {
        // The shader is released while the renderer still runs; the base tear-down terminates it.
        // The log is reset in between, while log_ still exists for the collector.
        shader_.reset();
        LogManager::Reset();
        RenderData::TearDown();
    }
    // Counts matching lines, not matches: a line that holds the text twice adds one.
    int Reports(const char* text = "COLOR arg without range") const {
        int n = 0;
        for (const std::string& line : log_)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    std::unique_ptr<qenShader> shader_;
    std::vector<std::string> log_;
};

TEST_F(ShaderArgMeta, RealAndIntegerRangesWithTheirOpenEnds) {
    struct Case {
        const char* name;
        double lower, upper;
        int16_t lowerOpen, upperOpen;
    } cases[] = {{"closed", 0, 1, 0, 0}, {"upper open", 0, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value -9 is neither a limit nor a flag used here, so an output the getter fails to
        // fill shows up in the comparisons.
        double lo = -9, hi = -9;
        int16_t loOpen = -9, hiOpen = -9;
        ASSERT_EQ(shader_->GetArgRealRange(c.name, &lo, &loOpen, &hi, &hiOpen, 1), 1);
        EXPECT_DOUBLE_EQ(lo, c.lower);
        EXPECT_DOUBLE_EQ(hi, c.upper);
        EXPECT_EQ(loOpen, c.lowerOpen);
        EXPECT_EQ(hiOpen, c.upperOpen);
        float flo = -9, fhi = -9;
        EXPECT_EQ(shader_->GetArgFloatRange(c.name, &flo, &loOpen, &fhi, &hiOpen, 0), 1);
        EXPECT_FLOAT_EQ(fhi, 1.0f);
    }
    EXPECT_EQ(shader_->HasArgRange("closed", 1), 1);
    EXPECT_EQ(shader_->HasArgRange("bare colour", 1), 0);
    EXPECT_EQ(shader_->HasArgRange("no such", 1), 0);
    // Both limits are sent to this one variable, so a single comparison afterwards shows that a
    // refused call wrote neither of them.
    double untouched = 42;
    int16_t open = 0;
    EXPECT_EQ(shader_->GetArgRealRange("steps", &untouched, &open, &untouched, &open, 1), 0)
        << "an integer range is not a real one";
    EXPECT_EQ(untouched, 42);

    int32_t lo = 0, hi = 0;
    int16_t loOpen = -1, hiOpen = -1;
    // The spec of "steps" is -4 to 12, closed below and open above, hence the flags 0 and 1. The
    // open end is still reported as 12, not lowered to 11.
    ASSERT_EQ(shader_->GetArgIntRange("steps", &lo, &loOpen, &hi, &hiOpen), 1);
    EXPECT_EQ(lo, -4);
    EXPECT_EQ(hi, 12);
    EXPECT_EQ(loOpen, 0);
    EXPECT_EQ(hiOpen, 1);
    uint16_t ulo = 0, uhi = 0;
    // The lower limit is cut, not clamped to 0: -4 is 0xFFFFFFFC in 32 bits, of which 0xFFFC
    // remains. A caller with negative limits therefore has to use the 32-bit getter.
    ASSERT_EQ(shader_->GetArgUShortRange("steps", &ulo, &loOpen, &uhi, &hiOpen), 1);
    EXPECT_EQ(ulo, 0xFFFC) << "the low 16 bits";
    EXPECT_EQ(shader_->GetArgIntRange("closed", &lo, &loOpen, &hi, &hiOpen), 0) << "a real range";
    // A wrapper can be built on a name the renderer does not know. It then holds no shader, and
    // the query answers 0 instead of failing.
    qenShader empty(kShaderClassColor, "no such prototype");
    EXPECT_EQ(empty.GetArgIntRange("steps", &lo, &loOpen, &hi, &hiOpen), 0) << "no shader";
}

TEST_F(ShaderArgMeta, ColourAndVectorRanges) {
    RGB8 lo, hi;
    int16_t loOpen[3] = {-1, -1, -1}, hiOpen[3] = {-1, -1, -1};
    // Component limits become bytes by scaling with 255: 0.2 gives 51 and 0.8 gives 204.
    ASSERT_EQ(shader_->GetArgColourRange("tone", &lo, loOpen, &hi, hiOpen), 1);
    EXPECT_EQ(lo.red, 51);
    EXPECT_EQ(hi.blue, 204);
    EXPECT_EQ(loOpen[1], 0);
    EXPECT_EQ(hiOpen[2], 0);
    ASSERT_EQ(shader_->GetArgColourRange("lean", &lo, loOpen, &hi, hiOpen), 1);
    EXPECT_EQ(lo.green, 0) << "an open lower end is 0";
    EXPECT_EQ(loOpen[0], 1);
    EXPECT_EQ(Reports(), 0);
    // Without a constraint: the whole byte range, reported once.
    ASSERT_EQ(shader_->GetArgColourRange("bare colour", &lo, loOpen, &hi, hiOpen), 1);
    EXPECT_EQ(lo.Equals(RGB8(0, 0, 0)), 1);
    EXPECT_EQ(hi.Equals(RGB8(255, 255, 255)), 1);
    EXPECT_EQ(loOpen[0], 0);
    // The range given in place of a constraint is marked open at the top, although 255 is the
    // highest byte, and closed at the bottom.
    EXPECT_EQ(hiOpen[0], 1);
    EXPECT_EQ(Reports(), 1);
    // The report names class, prototype and argument joined by dots, the same form as a section
    // name in RenderFix.ini.
    EXPECT_EQ(Reports("Color.metaprobe.bare colour:COLOR arg without range"), 1);

    // A vector spans -1 to 1 whatever its limits; a point keeps its own.
    Pt3D vlo, vhi;
    ASSERT_EQ(shader_->GetArgVectorRange("direction", &vlo, loOpen, &vhi, hiOpen), 1);
    EXPECT_TRUE(Same(vlo, -1, -1, -1)) << vlo.x;
    EXPECT_TRUE(Same(vhi, 1, 1, 1)) << vhi.x;
    // Only the limits are replaced for a vector: the open flags still follow the spec, which
    // closes both ends.
    EXPECT_EQ(hiOpen[1], 0);
    ASSERT_EQ(shader_->GetArgVectorRange("place", &vlo, loOpen, &vhi, hiOpen), 1);
    EXPECT_TRUE(Same(vlo, -2, -2, -2)) << vlo.x;
    EXPECT_TRUE(Same(vhi, 3, 3, 3)) << vhi.x;
    EXPECT_EQ(hiOpen[2], 1);
    // Unlike a colour, a vector without a constraint gets no default range: the call returns 0.
    EXPECT_EQ(shader_->GetArgVectorRange("bare direction", &vlo, loOpen, &vhi, hiOpen), 0);
}

TEST_F(ShaderArgMeta, ValueListsCountFirstThenCopy) {
    // With no buffer the call returns the full count, 3. With a buffer it returns the number
    // copied, so a buffer of two gets the first two values and the answer 2.
    EXPECT_EQ(shader_->GetArgValueList("mode", 1, nullptr, 0), 3) << "the size to ask for";
    std::vector<int32_t> values(2, 0);
    EXPECT_EQ(shader_->GetArgValueList("mode", 1, values.data(), 2), 2);
    EXPECT_EQ(values, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(shader_->GetArgValueList("closed", 1, values.data(), 2), 0) << "limits are no list";
    EXPECT_EQ(shader_->GetArgValueList("bare colour", 1, nullptr, 0), 0);
}

TEST_F(ShaderArgMeta, SubTypeNamesBothWays) {
    // The lookup ignores case, while the way back gives the one proper spelling.
    EXPECT_EQ(SHADER_SubTypeFromName("floatlength"), 13);
    EXPECT_STREQ(SHADER_SubTypeName(13), "FloatLength");
    EXPECT_EQ(SHADER_SubTypeFromName("ShColor"), 1);
    // The whole name has to match: "Float" begins "FloatLength" but is not accepted, and 0 stands
    // for no sub-type.
    EXPECT_EQ(SHADER_SubTypeFromName("Float"), 0);
    EXPECT_EQ(SHADER_SubTypeName(0), nullptr);
    EXPECT_EQ(SHADER_SubTypeName(16), nullptr);
}

TEST_F(ShaderArgMeta, SectionsFallBackAndRedirectOnce) {
    // The sections go from specific to general. Color.*.mode only redirects to Modes, and Modes
    // names a further section that must not be followed, since a redirection is taken once. The
    // steps section has a sub-type name that does not exist.
    WriteFix("[Color.*.mode]\nMapToSection=Modes\n[*.*.mode]\nArgSubType=StrImageFile\n"
             "[Modes]\nArgSubType=StrEnum\n1=One\nMapToSection=Other\n"
             "[*.*.*]\nArgSubType=floatlength\n7=Seven\n"
             "[Color.metaprobe.steps]\nArgSubType=nonsense\n");
    IniFile ini(SHADER_RenderFixPath(), false);
    char section[128] = {};
    struct Case {
        const char* cls;
        const char* prototype;
        const char* argument;
        bool empty;
        const char* want;
    } cases[] = {
        {"Color", "wood", "mode", false, "Modes"},
        {"Light", "spot", "mode", false, "*.*.mode"},
        {"Color", "wood", "scale", false, "*.*.*"},
        {"Color", "wood", "scale", true, ""},
        {"Color", "metaprobe", "steps", false, "Color.metaprobe.steps"},
    };
    // The class wildcard is tried last: "mode" of a Color prototype finds Color.*.mode and so
    // Modes, while that of a Light falls through to *.*.mode. With the last flag set, a search
    // that would end at *.*.* yields an empty name instead.
    for (const Case& c : cases)
        EXPECT_STREQ(SHADER_FindFixSection(ini, section, sizeof section, c.cls, c.prototype, c.argument, c.empty),
                     c.want)
            << c.cls << "." << c.prototype << "." << c.argument;
    // Without an argument name there is nothing to search for, so the result is null and not the
    // catch-all section.
    EXPECT_EQ(SHADER_FindFixSection(ini, section, sizeof section, "Color", "wood", nullptr, false), nullptr);

    // The sub-type and labels of "mode" come from Modes, those of others from "*.*.*".
    int16_t subType = -1;
    char name[32] = {};
    EXPECT_EQ(shader_->GetArgSubType("mode", &subType, 0, name, sizeof name), 1);
    EXPECT_EQ(subType, 10);
    EXPECT_STREQ(name, "StrEnum");
    // No section names "closed", so *.*.* answers. Its lower-case "floatlength" is returned in the
    // proper spelling.
    EXPECT_EQ(shader_->GetArgSubType("closed", &subType, 0, name, sizeof name), 1);
    EXPECT_EQ(subType, 13);
    EXPECT_STREQ(name, "FloatLength");
    // An unknown name: the caller's default, success only for a default.
    EXPECT_EQ(shader_->GetArgSubType("steps", &subType, 0), 0);
    EXPECT_EQ(subType, 0);
    EXPECT_EQ(shader_->GetArgSubType("steps", &subType, 12), 1);
    EXPECT_EQ(subType, 12);
    // A null argument name leaves the output alone, even though a default of 12 is given. An
    // unknown sub-type name, by contrast, does write the default.
    subType = 5;
    EXPECT_EQ(shader_->GetArgSubType(nullptr, &subType, 12), 0);
    EXPECT_EQ(subType, 5);

    EXPECT_STREQ(shader_->GetArgLabel("mode", 1, 1), "One");
    // Modes has no entry for 3, so the label is made from the section name and the value padded to
    // three digits. A last flag of 0 turns this off and gives null, which lets a caller detect a
    // missing label.
    EXPECT_STREQ(shader_->GetArgLabel("mode", 3, 1), "Modes(003)");
    EXPECT_EQ(shader_->GetArgLabel("mode", 3, 0), nullptr);
    EXPECT_STREQ(shader_->GetArgLabel("closed", 7, 1), "Seven");
    // Three digits are a minimum width: longer values are written in full.
    EXPECT_STREQ(shader_->GetArgLabel("closed", 1234, 1), "*.*.*(1234)");
    // Eight bytes hold seven characters and the terminating zero, so "Modes(003)" is cut to
    // "Modes(0".
    char small[8] = {};
    EXPECT_STREQ(shader_->GetArgLabel("mode", 3, 1, small, sizeof small), "Modes(0") << "bounded";
}

TEST_F(ShaderArgMeta, TheOwnSectionOfAPrototypeGivesItsFallbackLabel) {
    WriteFix("[Color.metaprobe.mode]\n7=Seventh\n");
    EXPECT_STREQ(shader_->GetArgLabel("mode", 7, 1), "Seventh");
    // The made-up label carries the section that was found, here the argument's own, even though
    // that section lacks the value.
    EXPECT_STREQ(shader_->GetArgLabel("mode", 3, 1), "Color.metaprobe.mode(003)");
    RemoveFix();
    int16_t subType = -1;
    EXPECT_EQ(shader_->GetArgSubType("mode", &subType, 9), 1) << "no file: the default";
    EXPECT_EQ(subType, 9);
    // With no file at all a label is still made, under the name of the catch-all section.
    EXPECT_STREQ(shader_->GetArgLabel("mode", 3, 1), "*.*.*(003)");
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// The shipped file names the pages of the arguments the shipped prototypes have.
TEST_F(RenderData, TheShippedRenderFixDescribesTheArguments) {
    // The shipped text is copied to the path the wrapper reads, inside the test's temporary tree,
    // so the source tree is only read.
    std::ifstream in(SourceDir() + "/data/Environ/RenderFix.ini");
    std::stringstream text;
    text << in.rdbuf();
    WriteFix(text.str());
    qenShader image(kShaderClassColor, "wrapped image");
    qenShader decal(kShaderClassColor, "decal");
    qenShader light(kShaderClassLight, "spot");
    qenShader cube(kShaderClassBackground, "ray cube");
    // The light has to exist in the renderer, because its value lists below come from the
    // renderer's constraints and not from the file.
    ASSERT_NE(light.GetHandle(), 0u);
    struct Case {
        const qenShader* shader;
        const char* argument;
        int16_t subType;
    } cases[] = {{&image, "file name", 9},        {&image, "s scale", 13},
                 {&decal, "decal transparency", 3}, {&cube, "reflected shader", 7}};
    for (const Case& c : cases) {
        int16_t subType = 0;
        EXPECT_EQ(c.shader->GetArgSubType(c.argument, &subType, 0), 1) << c.argument;
        EXPECT_EQ(subType, c.subType) << c.argument;
    }
    // Every allowed value of the light's lists has a label of its own.
    for (const char* argument : {"fall off", "shadow type"}) {
        // Asks for the count first, to size the buffer, then copies. An empty list would let the
        // label loop pass without checking anything, hence the assertion.
        std::vector<int32_t> values(static_cast<size_t>(light.GetArgValueList(argument, 1, nullptr, 0)));
        ASSERT_FALSE(values.empty()) << argument;
        light.GetArgValueList(argument, 1, values.data(), static_cast<int32_t>(values.size()));
        // The last flag is 0, so a value without an entry gives null and fails, instead of being
        // covered by a made-up label.
        for (int32_t v : values)
            EXPECT_NE(light.GetArgLabel(argument, static_cast<uint32_t>(v), 0), nullptr) << argument << " " << v;
    }
    EXPECT_STREQ(light.GetArgLabel("fall off", 3, 0), "Inverse square, at most full");
}

}  // namespace
}  // namespace zdtest
