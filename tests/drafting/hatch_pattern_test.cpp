// Tests of the hatch-pattern library: the tree read from a pattern file, the layer keys, the
// dash-cycle texts, the current pattern and the shipped library.
#include "drafting/hatch_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ini_file.h"
#include "common/test_support.h"

namespace {

// Writes small pattern libraries as ini files and checks the layers, the tree and the current
// pattern that the hatch library makes of them. Pattern sections name layer sections, and list
// sections name patterns or further lists, so tests put their own pattern sections in front of one
// shared set of layer sections. The library path, the current pattern and the parsed ini files are
// shared by the whole process, so the fixture resets them between tests. A test sets the path
// first and then loads one pattern, the whole list or the current pattern.
class HatchPatternTest : public ::testing::Test {
protected:
    void SetUp() override { HatchPattern_Reset(); }
    void TearDown() override {
        HatchPattern_Reset();
        HatchPattern_SetLibraryPath("");
        ResetIniFileDocuments();
    }
    // Each call writes a new file name (XHatch1.ini, XHatch2.ini), so a second library in one test
    // cannot be mistaken for a parsed copy of the first. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void UseLibrary(const std::string& text) {
        ResetIniFileDocuments();
        const std::string path = dir_.file("XHatch" + std::to_string(++files_) + ".ini");
        ASSERT_TRUE(zdtest::WriteFileBytes(path, text));
        HatchPattern_SetLibraryPath(path);
    }
    // Copies only the first GetDashCount() values, so slots of the dash array that are not in use
    // do not enter a comparison.
    static std::vector<double> Dashes(const HatchLayer& layer) {
        std::vector<double> out;
        for (int i = 0; i < layer.GetDashCount(); ++i)
            out.push_back(layer.dashes[i]);
        return out;
    }
    zdtest::TempDir dir_;
    int files_ = 0;
};

// Layer sections appended to the pattern sections of a test. The first two are ordinary layers;
// the others each try one rule: spacing missing or ignored, no lines, no height, a dash text that
// is refused.
constexpr const char* kLayers =
    "[Solid45]\nLayerHeight=0.125\nLayerRotation=45\n"
    "[Three]\nLayerHeight=1\nLineCnt=3\nLineSpacing=0.1\n"
    "[ThreeNoSpacing]\nLayerHeight=1\nLineCnt=3\n"
    "[OneIgnoresSpacing]\nLayerHeight=1\nLineCnt=1\nLineSpacing=-4\n"
    "[NoLines]\nLayerHeight=1\nLineCnt=0\n"
    "[Flat]\nLayerHeight=0\n"
    "[Refused]\nLayerHeight=1\nPatternSpec=1, -1\n";

// A refused text keeps the dashes read before the bad piece: "1, -1" returns false and leaves
// {1.0}, and nine numbers leave the first eight. An empty piece ends the reading without an error,
// so "1,,2" returns true with {1.0}.
TEST_F(HatchPatternTest, DashCyclesFromTheirTexts) {
    const struct {
        const char* spec;
        bool ok;
        std::vector<double> dashes;
    } cases[] = {
        {"SOLID", true, {1.0}},
        {"dashed", true, {0.5, 0.5}},
        {"0.25, 0.125", true, {0.25, 0.125}},
        {"DASHED, DASHED", true, {0.5, 0.5, 0.5, 0.5}},
        {"1, -1", false, {1.0}},
        {"0.0001", false, {}},
        {"1/4, 1/8", true, {0.25, 0.125}},
        {"1,,2", true, {1.0}},
        {"1, bricks", false, {1.0}},
        {"1,2,3,4,5,6,7,8,9", false, {1, 2, 3, 4, 5, 6, 7, 8}},
        {nullptr, true, {1.0}},
    };
    for (const auto& c : cases) {
        HatchLayer layer;
        EXPECT_EQ(layer.SetPatternSpec(c.spec), c.ok) << (c.spec ? c.spec : "null");
        EXPECT_EQ(Dashes(layer), c.dashes) << (c.spec ? c.spec : "null");
    }
    HatchLayer layer;
    layer.SetPatternSpec("0.5, 0.25");
    // The period is the sum of the dashes, 0.5 + 0.25. These values have exact binary forms, so
    // plain equality holds.
    EXPECT_EQ(layer.GetPeriod(), 0.75);
}

TEST_F(HatchPatternTest, PatternSectionsGiveTheirLayers) {
    // The names in the list have blanks around them and an empty piece between two commas; neither
    // may reach the lookup of the layer sections.
    UseLibrary(std::string("[P]\nHatchLayers= Solid45 , Three ,, OneIgnoresSpacing \nDefHatchScale=2\nDefHatchRotation=30\n"
                           "[Skipped]\nHatchLayers=ThreeNoSpacing, Flat, Refused\n"
                           "[Empty]\nHatchLayers=NoLines\n") + kLayers);
    HatchPattern p;
    ASSERT_TRUE(HatchPattern_Load(&p, "P"));
    EXPECT_STREQ(p.name, "P");
    EXPECT_EQ(p.scale, 2.0);
    EXPECT_EQ(p.rotation, 30.0);
    ASSERT_EQ(p.layers.size(), 3u) << "the three named layers, the empty piece passed over";
    EXPECT_EQ(p.layers[0].layerRotation, 45.0);
    EXPECT_EQ(p.layers[0].layerHeight, 0.125);
    EXPECT_EQ(p.layers[1].lineCnt, 3u);
    // 0.1 has no exact binary form, so this asks that the text be read to the same double as the
    // literal.
    EXPECT_EQ(p.layers[1].lineSpacing, 0.1);
    EXPECT_EQ(p.layers[2].lineSpacing, 0.0) << "one line ignores the spacing";
    HatchPattern skipped;
    // Each of the three layers fails by a different rule, and a pattern left without a layer does
    // not load.
    EXPECT_FALSE(HatchPattern_Load(&skipped, "Skipped")) << "no spacing, no height, a refused spec";
    HatchPattern empty;
    // LineCnt=0 makes a valid layer, unlike three lines without a spacing, so this pattern loads
    // with one layer.
    ASSERT_TRUE(HatchPattern_Load(&empty, "Empty"));
    EXPECT_EQ(empty.layers[0].lineCnt, 0u) << "a layer of no lines";
    HatchPattern none;
    EXPECT_FALSE(HatchPattern_Load(&none, "Missing"));
}

TEST_F(HatchPatternTest, TheLibraryTreeTakesTheFirstRootThatYieldsAnything) {
    UseLibrary(std::string("[Standards]\nMetric=Metric sections\nNothing=Nothing here\n"
                           "[Metric]\nMetals=Metals\n"
                           "[Metals]\nISOIron=Iron\nisoiron=Second iron\nBad=Bad\nISOSteel=Steel\n"
                           "[Nothing]\nEmptyList=Empty\n[EmptyList]\nBad=Bad\n"
                           "[UserHatch]\nUserOnly=Mine\n"
                           "[ISOIron]\nName=Cast iron\nHatchLayers=Solid45\n"
                           "[ISOSteel]\nHatchLayers=Solid45, Three\n"
                           "[UserOnly]\nHatchLayers=Solid45\n"
                           "[Bad]\nHatchLayers=Flat\n") + kLayers);
    // The path through this file is Standards, Metric, Metals, ISOIron. The key names the next
    // section and the value is the text to display. The branch Nothing, EmptyList, Bad ends in the
    // layer Flat, which has no height, so the whole branch falls away.
    ASSERT_TRUE(HatchPattern_LoadList(nullptr, false));
    const ItemList& root = HatchLibrary();
    ASSERT_EQ(root.items.size(), 1u) << "a list that yields no pattern is no group";
    const HatchPatternItem& metric = root.items[0];
    EXPECT_EQ(metric.displayName, "Metric sections");
    ASSERT_TRUE(metric.children);
    // The parent is the root list itself, compared by address, not a copy of it.
    EXPECT_EQ(metric.children->parent, &root);
    const ItemList& metals = *metric.children->items.at(0).children;
    // Four keys leave two items: isoiron repeats ISOIron in another letter case, and Bad has no
    // usable layer.
    ASSERT_EQ(metals.items.size(), 2u) << "the second key of one name and the bad pattern dropped";
    EXPECT_EQ(metals.items[0].displayName, "Cast iron") << "the pattern's own Name";
    EXPECT_EQ(metals.items[1].displayName, "Steel");
    const HatchPatternItem* found = nullptr;
    ASSERT_TRUE(HatchPattern_FindInTree(root, "isosteel", &found));
    EXPECT_EQ(found->pattern->layers.size(), 2u);
    // UserOnly is a good pattern of its own, so not finding it shows that the search for a root
    // stopped at Standards.
    EXPECT_FALSE(HatchPattern_FindInTree(root, "UserOnly", &found)) << "UserHatch is not read";
    // Without "Standards" the single-level list is the root.
    UseLibrary(std::string("[UserHatch]\nUserOnly=Mine\n[UserOnly]\nHatchLayers=Solid45\n") + kLayers);
    ASSERT_TRUE(HatchPattern_LoadList(nullptr, false));
    ASSERT_EQ(HatchLibrary().items.size(), 1u);
    EXPECT_EQ(HatchLibrary().items[0].displayName, "Mine");
    // A missing file leaves the list empty.
    HatchPattern_SetLibraryPath(dir_.file("missing.ini"));
    // The tree loaded just before still held "Mine"; a load that fails must empty it, not leave
    // the old items standing.
    EXPECT_FALSE(HatchPattern_LoadList(nullptr, false));
    EXPECT_TRUE(HatchLibrary().items.empty());
}

TEST_F(HatchPatternTest, TheCurrentPatternFallsBackToIron) {
    UseLibrary(std::string("[ISOIron]\nHatchLayers=Solid45\n[Other]\nHatchLayers=Three\n") + kLayers);
    // The name is not in the library, so ISOIron is taken in its place.
    HatchPattern_EnsureCurrent("NotThere");
    EXPECT_STREQ(CurrentHatchPattern().name, "ISOIron");
    HatchPattern_EnsureCurrent("Other");
    EXPECT_STREQ(CurrentHatchPattern().name, "ISOIron") << "a named current pattern stays";
    // Without this reset the next call would again keep ISOIron, because a current pattern that
    // has a name is not replaced.
    HatchPattern_Reset();
    HatchPattern_EnsureCurrent("Other");
    EXPECT_STREQ(CurrentHatchPattern().name, "Other");
    HatchPattern_Reset();
    HatchPattern_SetLibraryPath(dir_.file("missing.ini"));
    // ISOIron cannot be loaded either when the file is missing, so the current pattern stays
    // without name and layers.
    HatchPattern_EnsureCurrent(nullptr);
    EXPECT_STREQ(CurrentHatchPattern().name, "");
    EXPECT_TRUE(CurrentHatchPattern().layers.empty());
}

TEST_F(HatchPatternTest, TheShippedLibraryHoldsTheStandardSections) {
    HatchPattern_SetLibraryPath(zdtest::SourceDir() + "/data/Environ/XHatch.ini");
    ASSERT_TRUE(HatchPattern_LoadList(nullptr, false));
    // The groups of the root are counted here, not the patterns; those lie deeper and are found by
    // the search through the tree below.
    EXPECT_EQ(HatchLibrary().items.size(), 2u) << "inch and metric";
    for (const char* name : {"ISOIron", "ISOSteel", "ISOBrass", "ISOConcrete", "ISOBrick", "ISOEarth",
                             "ISOInsulation", "ISOIronMM", "ISOInsulationMM"}) {
        const HatchPatternItem* found = nullptr;
        ASSERT_TRUE(HatchPattern_FindInTree(HatchLibrary(), name, &found)) << name;
        EXPECT_FALSE(found->pattern->layers.empty()) << name;
    }
    // No name is given, so the fallback loads ISOIron from the shipped file.
    HatchPattern_EnsureCurrent(nullptr);
    ASSERT_EQ(CurrentHatchPattern().layers.size(), 1u) << "ISOIron: one family of lines";
    EXPECT_EQ(CurrentHatchPattern().layers[0].layerRotation, 45.0);
    // A solid line is a cycle of a single dash, as the text SOLID gives {1.0} in the first test.
    EXPECT_EQ(CurrentHatchPattern().layers[0].GetDashCount(), 1) << "solid";
}

}  // namespace
