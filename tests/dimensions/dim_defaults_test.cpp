// The defaults of new dimensions read from [DefaultDim] over the standards table, the bounded
// default texts, and the dimensions of a document following a change of the document unit.
#include "base/app_folders.h"
#include "base/app_tree_fixture.h"
#include "base/document_units.h"
#include "common/layer_state.h"
#include "common/test_prefs.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_standards.h"
#include "dimensions/dim_units.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/font_table.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// Checks how the defaults for new dimensions are put together and what a change of the document
// unit does to them and to existing dimensions. The fixture fills the program's globals with a
// string table, a preference store and an empty document; a test may then write ini files or set
// the unit before Start builds the standards table and reads the defaults over it. Results are
// read back through DimDefaults, DimDefaultsValues and the pen in gEntityDefaults. As all of this
// is global state, the program is reset at both ends of each test.
bool SameColour(const RGB8& a, const RGB8& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

class DimDefaultsTest : public zdtest::AppTreeTest {
protected:
    void SetUp() override {
        AppTreeTest::SetUp();
        zdtest::ResetProgramState();
        // The tests depend on these texts: "ANSI" is expected as the name of standard 1, and "DIN"
        // is written as a DimStandard value. The string table therefore has to be loaded before
        // Start.
        const std::map<uint32_t, std::string> names = {
            {4117, "ANSI"},         {4118, "DIN"},          {4119, "ISO"},
            {4120, "JIS"},          {4121, "Architecture"}, {4122, "Dual Side"},
            {4123, "Dual Stacked"}, {4124, "Stacked Fraction"}, {5101, "Fraction"}};
        InstallLanguage("Test", zdtest::BuildLanguageFile(zdtest::LanguageTexts(5101, names)));
        ASSERT_TRUE(IString_LoadTable());
        PREFS_CreateStore();
        // Differs from the DimColor used further down, 10,20,40, in blue alone, so a test can tell
        // the foreground fallback from a colour read from the preferences.
        gPrefsStore->ColorGroup()->SetForeground(RGB8(10, 20, 30));
        gDocument = new Document();
        gDocument->layers = new LayerClass(1, 0);
        gDocument->entities = new EntListClass();
        gSelect = new SelectSet();
        gDocument->undo = new UndoList();
    }
    void TearDown() override {
        zdtest::ResetProgramState();
        AppTreeTest::TearDown();
    }
    static std::string Prefs() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 0);
        return path;
    }
    static std::string UserStandards() {
        std::string path;
        FILE_GetIniFilePath(path, 2, kStdDimenFileId);
        return path;
    }
    // The table and the defaults, as the "Dimen:" pop-up's creation makes them.
    static void Start() {
        // The table comes first because DimStandard names one of its entries, whose values the
        // defaults then take.
        DimStdDefs_Create();
        ReadDimensionDefaults();
    }
    zdtest::ScopedBasePrefs units_;
};

TEST_F(DimDefaultsTest, WithoutTheSectionStandardOneOverStandardThreeAndTheInitialTexts) {
    Start();
    const DimStdDef& d = DimDefaults();
    // Expected values come from fresh records of standards 1 and 3 rather than from literals, so
    // the test checks which standard each field is taken from, not the standard's own numbers.
    DimStdDef ansi;
    DimStdDef::InitForStandard(&ansi, 1);
    DimStdDef iso;
    DimStdDef::InitForStandard(&iso, 3);
    EXPECT_EQ(d.Standard, 1);
    EXPECT_STREQ(d.Name, "ANSI");
    EXPECT_EQ(d.ArrowType, ansi.ArrowType);
    EXPECT_DOUBLE_EQ(d.ArrowLength, ansi.ArrowLength);
    EXPECT_EQ(d.TextPlacement, ansi.TextPlacement);
    EXPECT_EQ(d.FontNumber, iso.FontNumber) << "the font stays standard 3's";
    EXPECT_DOUBLE_EQ(d.UpperTolerance, 0.001);
    EXPECT_DOUBLE_EQ(d.LowerTolerance, -0.001);
    EXPECT_EQ(d.Units, 1);
    const DimDefaultValues& v = DimDefaultsValues();
    EXPECT_STREQ(v.linearText, "#");
    EXPECT_STREQ(v.radiusText, "R #");
    // A hex escape runs on for as long as hex digits follow; the # ends it, leaving one byte for
    // the diameter sign and then the placeholder.
    EXPECT_STREQ(v.diameterText, "\xD8#");
    EXPECT_DOUBLE_EQ(v.balloonSize, 0.5);
    EXPECT_DOUBLE_EQ(v.centerMarkSize, 1.5);
    EXPECT_TRUE(SameColour(gEntityDefaults.dimensionPen.GetColor(), RGB8(10, 20, 30)))
        << "the foreground";
    // A new dimension takes them.
    HVPDim made(&DimDefaults());
    EXPECT_EQ(made.GetSettings().Standard, 1);
}

TEST_F(DimDefaultsTest, InMillimetresTheTolerancesAndSizesAreMetric) {
    // Has to be set before Start, since the defaults are worked out for the unit in force when
    // they are read. The results are still held in inches: 10 mm becomes 10 / 25.4, about 0.3937,
    // and 0.01 mm about 0.000394.
    units_.unitType = 4;
    Start();
    EXPECT_NEAR(DimDefaults().UpperTolerance, UnitsToInches(0.01, 4), 1e-15);
    EXPECT_NEAR(DimDefaults().LowerTolerance, UnitsToInches(0.01, 4), 1e-15) << "both positive";
    EXPECT_NEAR(DimDefaultsValues().balloonSize, UnitsToInches(10.0, 4), 1e-15);
    EXPECT_NEAR(DimDefaultsValues().centerMarkSize, UnitsToInches(10.0, 4), 1e-15);
    EXPECT_EQ(DimDefaults().Units, 4);
}

TEST_F(DimDefaultsTest, TheNamedStandardsFontWinsOverTheFontKeyOnlyForUserStandards) {
    const int16_t courier = FONT_AddFace("Courier Test");
    const int16_t serif = FONT_AddFace("Serif Test");
    // With equal numbers the table below could not show which of the two sources supplied the
    // font.
    ASSERT_NE(courier, serif);
    Put(UserStandards(), "[Index]\nMine=dbg\n[Mine]\nFontName=Serif Test\nArrowLength=0.3\n");
    struct Case {
        const char* standard;
        int16_t font;
        double arrowLength;
    };
    DimStdDef din;
    DimStdDef::InitForStandard(&din, 2);
    // Both rounds carry the same font key, Courier Test. The user standard keeps its own Serif
    // Test, while the built-in DIN gives way to the key; the arrow length comes from the named
    // standard in both.
    const Case cases[] = {{"Mine", serif, 0.3}, {"DIN", courier, din.ArrowLength}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        // Comes before each rewrite of the preferences, so that the DIN round works from its own
        // text and not from what the first round loaded.
        ResetIniFileDocuments();
        Put(Prefs(), std::string("[DefaultDim]\nDimFontType=Courier Test\nDimStandard=") +
                         c.standard + "\nDimColor=10,20,40\nDimLinearNumDec=5\nDimAngularNumDec=1\n");
        Start();
        EXPECT_EQ(DimDefaults().FontNumber, c.font);
        EXPECT_DOUBLE_EQ(DimDefaults().ArrowLength, c.arrowLength);
        EXPECT_EQ(DimDefaults().Decimals, 5);
        EXPECT_EQ(DimDefaultsValues().angularDecimals, 1);
        EXPECT_TRUE(SameColour(gEntityDefaults.dimensionPen.GetColor(), RGB8(10, 20, 40)));
    }
}

TEST_F(DimDefaultsTest, TypedTextsAreCutToTheRoomOfTheirDefault) {
    const std::string typed(254, 'x');
    struct Case {
        DimDefaultText which;
        // Lambdas without captures convert to plain function pointers, and each call fetches the
        // text anew, after DimDefaults_SetText has run.
        const char* (*get)();
        size_t kept;
    };
    const Case cases[] = {
        {DimDefaultText::Linear, [] { return static_cast<const char*>(DimDefaultsValues().linearText); }, 254},
        {DimDefaultText::Ordinate, [] { return static_cast<const char*>(DimDefaultsValues().ordinateText); }, 31},
        {DimDefaultText::BalloonFirst, [] { return static_cast<const char*>(DimDefaultsValues().balloonFirst); }, 31},
        {DimDefaultText::BalloonSecond, [] { return static_cast<const char*>(DimDefaultsValues().balloonSecond); }, 35},
    };
    for (const Case& c : cases) {
        DimDefaults_SetText(c.which, typed.c_str());
        EXPECT_EQ(std::strlen(c.get()), c.kept);
    }
    // The ordinate text still holds 31 characters from the loop, so this shows that null clears a
    // text instead of leaving it alone.
    DimDefaults_SetText(DimDefaultText::Ordinate, nullptr);
    EXPECT_STREQ(DimDefaultsValues().ordinateText, "");
}

// Dimensions of a document in inches when the unit becomes millimetres.
TEST_F(DimDefaultsTest, AUnitChangeGivesDimensionsTheUnitAndRewritesTypedTexts) {
    DimStdDef record;
    DimStdDef::InitForStandard(&record, 1);
    // Sets the kind, plane and unit before the points and calls Changed before the dimension joins
    // the document's list, through which the unit change has to reach it. Linear kinds take just
    // the first two points, (0, 0, 0) and (2, 0, 0); the angular kind takes all six.
    auto make = [&](DimenClass* d, uint8_t kind, int16_t units) {
        d->Header.subtype = kind;
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetUnits(units);
        const Pt3D pts[6] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0),
                             Pt3D(0, 2, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 0)};
        d->AssignPts(pts, kind == kDimAngular ? 6 : 2);
        d->SetTextString("#");
        d->Changed();
        DocEntities()->Add(d);
        return d;
    };
    // A unit of -1 stands for no unit of its own; the others are fixed to inches. After the change
    // both sorts of linear dimension must answer 4.
    DimenClass* following = make(new HVPDim(&record), kDimHorizontal, -1);
    DimenClass* inches = make(new HVPDim(&record), kDimVertical, 1);
    DimenClass* angular = make(new AngularDimen(&record), kDimAngular, 1);
    DimenClass* typed = make(new HVPDim(&record), kDimHorizontal, 1);
    typed->SetTextString("2");
    // The flag marks the text as typed, so the number in it has to be converted itself: 2 * 25.4 =
    // 50.8. The cast is needed because the bitwise or yields an int.
    typed->SetDimFlags(static_cast<int16_t>(typed->GetDimFlags() | kDimFlagOverridden));
    typed->Changed();
    // The new unit must be in place before the call, which brings the dimensions into line with
    // it. The defaults' unit follows as well, although Start has not run in this test.
    units_.unitType = 4;
    DIM_OnDocumentUnitsChanged();
    EXPECT_EQ(following->GetUnits(false), 4);
    EXPECT_EQ(inches->GetUnits(false), 4);
    EXPECT_EQ(angular->GetUnits(false), 1) << "angular dimensions keep theirs";
    EXPECT_EQ(typed->GetUnits(false), 4);
    EXPECT_EQ(typed->GetTextString(), "50.8") << "2 inches in millimetres";
    EXPECT_EQ(DimDefaults().Units, 4);
    EXPECT_EQ(GetCurrentUnit(), 4) << "the unit answered as before";
}

}  // namespace
