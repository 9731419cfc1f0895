// Tests of the font table: ids and names, the lookup by name through the substitution file, and
// the text size items with the text-size dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "base/document_units.h"
#include "base/win_folders.h"
#include "common/test_support.h"
#include "document/entity_test_support.h"
#include "entities/font_table.h"
#include "prefs/prefs_store.h"

namespace {

using zdtest::EntityTest;

// Builds a program folder with bin and Environ side by side. The substitution file is written to
// Environ/fonts while the program directory is set to bin, so the lookup has to reach the file
// from there.
class FontTableTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        std::filesystem::create_directories(dir_.file("bin"));
        std::filesystem::create_directories(dir_.file("Environ"));
        WINF_SetProgramDir(dir_.file("bin") + "/");
        // The face is added after the base set-up has run, and its id is kept because it is known
        // only at run time.
        courier_ = FONT_AddFace("Courier New");
    }
    void TearDown() override {
        // The program directory is set through a free function and would outlast the fixture, so
        // it is reset before the base takes down the rest.
        WINF_SetProgramDir("");
        EntityTest::TearDown();
    }
    void Substitutions(const std::string& text) {
        ASSERT_TRUE(zdtest::WriteFileBytes(dir_.file("Environ/fonts"), text));
    }
    // Arial is expected as record 2 with id 2; the first test checks this through FONT_GetIdAt(2).
    int16_t arial_ = 2;
    int16_t courier_ = 0;
};

TEST_F(FontTableTest, IdsIndicesAndNamesAnswerForUnknownIdsToo) {
    // Record 1 answers the stroke font's id whatever it holds.
    FONT_GetTable().GetFontToChange(1)->id = 7;
    EXPECT_EQ(FONT_GetIdAt(1), kFontPlotterId);
    EXPECT_EQ(FONT_GetIdAt(2), arial_);
    // An index past the end answers id 0, while an unknown id passed to FONT_FindIndexById answers
    // index 1, so the two fallbacks differ.
    EXPECT_EQ(FONT_GetIdAt(999), 0);
    EXPECT_EQ(FONT_FindIndexById(kFontPlotterId), 1);
    EXPECT_EQ(FONT_FindIndexById(courier_), courier_);
    EXPECT_EQ(FONT_FindIndexById(1234), 1) << "an unknown id is the stroke font's index";
    EXPECT_STREQ(GetFontNameById(1234), "UNDEFINED");
    // Four bytes take three characters and the terminator, so "UNDEFINED" is cut to "UND". Filling
    // the buffer with x shows that the terminator is really written.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetFontNameById(1234, small, sizeof small), small);
    EXPECT_STREQ(small, "UND");
    // Lookups by id start at record 1: id 0 is record 0's only while no system font has it.
    EXPECT_STREQ(GetFontNameById(0), "UNDEFINED");
    // Indices below and above the table share one fallback record with an empty name, so callers
    // get a reference they can read in both cases.
    EXPECT_EQ(&FONT_GetTable().GetFont(-1), &FONT_GetTable().GetFont(500));
    EXPECT_STREQ(FONT_GetTable().GetFont(500).name, "");
    // An outline name is compared and handed out without its marker.
    FONT_GetTable().AddFont("<OOutline Face", 9, 1, 0);
    // The two marker characters "<O" are dropped in both directions: id 9 gives the bare name, and
    // the bare name finds id 9.
    EXPECT_STREQ(GetFontNameById(9), "Outline Face");
    EXPECT_EQ(FindFontByName("Outline Face"), 9);
}

TEST_F(FontTableTest, NamesResolveThroughTheSubstitutionFile) {
    struct Case {
        const char* file;  // null: no file
        const char* name;
        int16_t expected;  // -1 Arial, -2 Courier New
        const char* why;
    };
    const Case cases[] = {
        {"Arial,Courier New\n", "Arial", -1, "a name in the table is never substituted"},
        {"Foo,Courier New\n", "Foo", -2, "a substitute in the table"},
        {"Foo,Arial\r\n", "Foo", -1, "CR LF line ends"},
        {"Bar,Arial\rFoo,Courier New\r", "Foo", -2, "CR line ends"},
        {"Foo, Courier New\nFoo,Courier New\n", "Foo", -2,
         "a blank belongs to the substitute: the first is not found, the second wins"},
        {"foo,Courier New\n", "Foo", -1, "names compare case-sensitively"},
        {"Foo Courier New\n", "Foo", -1, "a line without a comma is skipped"},
        {"A,B\nB,A\n", "A", -1, "substitutes not installed end the scan without a loop"},
        {nullptr, "Foo", -1, "no file: Arial"},
        {"Foo,Courier New\n", "Other", -1, "an unknown name: Arial"},
    };
    for (const Case& c : cases) {
        // The old file goes first, or the row with a null file would still see the text of the row
        // before it. Since the font table stays the same through the loop, the lookup must follow
        // the file's present contents.
        std::filesystem::remove(dir_.file("Environ/fonts"));
        if (c.file)
            Substitutions(c.file);
        const int16_t expected = c.expected == -1 ? arial_ : courier_;
        EXPECT_EQ(FindFontByName(c.name), expected) << c.why;
    }
}

TEST_F(FontTableTest, TheRestOfAnOverlongSubstitutionLineIsNotReadAsALine) {
    // 254 characters, then what would be a line of its own if the rest went on as one.
    Substitutions(std::string(254, 'Z') + "Foo,Courier New\nBar,Courier New\n");
    EXPECT_EQ(FindFontByName("Foo"), arial_);
    EXPECT_EQ(FindFontByName("Bar"), courier_) << "the next line is read";
}

TEST_F(FontTableTest, AnInstalledInterfaceFontAnswersForSubstitutesThatAreMissing) {
    // With a system "MS Sans Serif", record 0 carries its id, and an unresolved substitute
    // answers it.
    FontTable& table = FONT_GetTable();
    table.AddFont("MS Sans Serif", 0, 0, 0);
    // The face is added with id 0, and record 0 has its id only after the sort, so the id is read
    // afterwards.
    table.SortSystemFonts();
    const int16_t sans = table.GetFont(0).id;
    // An id above 1 can be confused neither with the 0 of an unknown index nor with a low fixed
    // id.
    ASSERT_GT(sans, 1);
    EXPECT_EQ(FindFontByName("MS Sans Serif"), sans);
    // The same two lines give Arial when the interface font is not installed. Neither A nor B is
    // in the table, so only the final fallback has changed.
    Substitutions("A,B\nB,A\n");
    EXPECT_EQ(FindFontByName("A"), sans);
}

TEST_F(FontTableTest, HeightsGiveTheirSizeItemsInEitherUnit) {
    MakeDocument();
    struct Case {
        int16_t unit;
        double height;  // inches
        // A height is looked up in two lists. 0.25 inch is 18 points and is found in both, as
        // items 6 and 15; 10/72 inch is found only as point item 3, and the drawing item is then
        // 17.
        int16_t pointItem, drawingItem;
    };
    // Millimetre heights match within a small tolerance: 5.09 still gives the item of 5 mm, 5.11
    // does not. None of these heights is a listed point size (5 mm is about 14.2 points), so their
    // point item is 0.
    const Case cases[] = {
        {kUnitInches, 0.25, 6, 15},          {kUnitInches, 10.0 / 72.0, 3, 17},
        {kUnitInches, 0.125, 2, 11},         {kUnitInches, 48.0 / 72.0, 9, 17},
        {kUnitMillimeters, 5.0 / 25.4, 0, 12}, {kUnitMillimeters, 5.09 / 25.4, 0, 12},
        {kUnitMillimeters, 5.11 / 25.4, 0, 17}, {kUnitMillimeters, 15.0 / 25.4, 0, 15},
    };
    for (const Case& c : cases) {
        gPrefsStore->UnitGroup()->SetUnitType(c.unit);
        // Starting at -1 tells a written 0, which is a valid answer, from an output that was never
        // set.
        int16_t point = -1;
        EXPECT_EQ(FONT_HeightToSizeItems(c.height, &point), c.drawingItem) << c.height;
        EXPECT_EQ(point, c.pointItem) << c.height;
    }
}

// Stands in for the text-size dialog. It notes the value and unit name it was given, then either
// cancels without touching the value or overwrites it with the prepared answer.
class ScriptedSize : public TextSizeDialog {
public:
    bool Run(float* value, const char* unitName) override {
        seen = *value;
        // A null unit name is turned into an empty string, since building a std::string from a
        // null pointer is undefined.
        unit = unitName ? unitName : "";
        // Counted before the cancel check, so cancelled runs are included in the total.
        ++runs;
        if (cancel)
            return false;
        *value = answer;
        return true;
    }
    float answer = 0.0f, seen = 0.0f;
    bool cancel = false;
    int runs = 0;
    std::string unit;
};

TEST_F(FontTableTest, SizeItemsGiveHeightsAndItemOtherAsksTheDialog) {
    MakeDocument();
    gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
    double height = 0.5;
    int16_t pixels = 0;
    EXPECT_EQ(FONT_SizeItemToHeight(0, &pixels, &height), 1);
    EXPECT_DOUBLE_EQ(height, 12.0 / 72.0) << "item 0 counts as 12 points";
    EXPECT_EQ(pixels, 12) << "no view: 12 pixels";
    // The pixel output is optional; a null pointer skips it.
    EXPECT_EQ(FONT_SizeItemToHeight(7, nullptr, &height), 1);
    EXPECT_DOUBLE_EQ(height, 24.0 / 72.0);
    EXPECT_EQ(FONT_SizeItemToHeight(13, nullptr, &height), 1);
    EXPECT_DOUBLE_EQ(height, 0.156);
    // These items return 1 like the others but carry no size, so the caller's height of 0.7 stays
    // as it was.
    for (int16_t keeps : {10, 16, 18}) {
        height = 0.7;
        EXPECT_EQ(FONT_SizeItemToHeight(keeps, nullptr, &height), 1);
        EXPECT_DOUBLE_EQ(height, 0.7) << keeps;
    }
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    // The same item number means another size in each unit: item 11 is 0.125 inch in the heights
    // test above and 3.5 mm here. The result is in inches either way.
    EXPECT_EQ(FONT_SizeItemToHeight(11, nullptr, &height), 1);
    EXPECT_DOUBLE_EQ(height, 3.5 / 25.4);

    ScriptedSize dialog;
    FONT_InstallSizeDialog(&dialog);
    gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
    height = 0.2;
    // The sign carries the kind of size: 24 is read as points, 24/72 = 1/3 inch, while -0.3 is
    // read as a length of 0.3. The dialog works in float, hence the tolerance of 1e-7.
    dialog.answer = 24.0f;
    EXPECT_EQ(FONT_SizeItemToHeight(kTextSizeOther, &pixels, &height), 1);
    EXPECT_FLOAT_EQ(dialog.seen, -0.2f) << "the dialog starts from the negated height";
    EXPECT_FALSE(dialog.unit.empty());
    EXPECT_NEAR(height, 1.0 / 3.0, 1e-7) << "a positive answer is points";
    dialog.answer = -0.3f;
    EXPECT_EQ(FONT_SizeItemToHeight(kTextSizeOther, nullptr, &height), 1);
    EXPECT_NEAR(height, 0.3, 1e-7) << "a negative answer is a length";
    dialog.cancel = true;
    // A value no conversion would give shows that cancelling leaves the pixel output alone as well
    // as the height.
    pixels = -5;
    EXPECT_EQ(FONT_SizeItemToHeight(kTextSizeOther, &pixels, &height), 0);
    EXPECT_NEAR(height, 0.3, 1e-7) << "cancelled: unchanged";
    EXPECT_EQ(pixels, -5);
    EXPECT_EQ(dialog.runs, 3);
    // The installed dialog is a local object, so it must be taken out before the test ends and the
    // pointer dangles.
    FONT_InstallSizeDialog(nullptr);
    EXPECT_EQ(FONT_SizeItemToHeight(kTextSizeOther, nullptr, &height), 0)
        << "without a dialog the question counts as cancelled";
}

}  // namespace
