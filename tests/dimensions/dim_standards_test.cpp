// The dimension standards table: the built-in standards, the listed and user standards of the
// two settings files, their numbers, the names a section can take, and the section's keys.
#include "base/app_folders.h"
#include "base/app_tree_fixture.h"
#include "base/ini_file.h"
#include "common/test_support.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_standards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace {

// Every field of two records (the padding between them aside); lengths within the precision
// the settings files write them with.
bool SameRecord(const DimStdDef& a, const DimStdDef& b) {
    // The bound is absolute, not relative. Near 0.375 a double's step is about 5.6e-17, so a
    // length may drift by some eighteen steps and still match. A NaN on either side makes the
    // comparison false, so it shows up as a difference.
    auto near = [](double x, double y) { return std::fabs(x - y) < 1e-15; };
    // The fields are listed by hand, so a field added to the record has to be added here too, or
    // the round trip tests go on passing while it is lost. The plane vectors are compared exactly,
    // not through the tolerance.
    return a.Standard == b.Standard && std::strcmp(a.Name, b.Name) == 0 &&
           near(a.ExtensionOver, b.ExtensionOver) && near(a.ExtensionGap, b.ExtensionGap) &&
           near(a.TextOffset, b.TextOffset) && near(a.NextOffset, b.NextOffset) &&
           near(a.FirstOffset, b.FirstOffset) && a.TolDisplayMode == b.TolDisplayMode &&
           a.Decimals == b.Decimals && a.TolDecimals == b.TolDecimals &&
           a.TextPlacement == b.TextPlacement && a.DimLeadingZeros == b.DimLeadingZeros &&
           a.DimTrailingZeros == b.DimTrailingZeros && a.TolLeadingZeros == b.TolLeadingZeros &&
           a.TolTrailingZeros == b.TolTrailingZeros && a.Units == b.Units &&
           a.ArrowType == b.ArrowType && near(a.ArrowLeader, b.ArrowLeader) &&
           near(a.ArrowHeight, b.ArrowHeight) && near(a.ArrowLength, b.ArrowLength) &&
           near(a.TolTextSizePct, b.TolTextSizePct) && near(a.UpperTolerance, b.UpperTolerance) &&
           near(a.LowerTolerance, b.LowerTolerance) && a.DimLineInside == b.DimLineInside &&
           a.WitnessStart == b.WitnessStart && a.WitnessEnd == b.WitnessEnd &&
           (a.PlaneX - b.PlaneX).Length() == 0.0 && (a.PlaneY - b.PlaneY).Length() == 0.0 &&
           (a.PlaneNormal - b.PlaneNormal).Length() == 0.0 && a.FontNumber == b.FontNumber &&
           a.FontStyle == b.FontStyle && near(a.FontHeight, b.FontHeight) &&
           near(a.LastRescale, b.LastRescale) && a.AutoValue == b.AutoValue &&
           a.DimFlags == b.DimFlags && a.SectionFlag == b.SectionFlag;
}

// The standards take their names from the language texts, so a language file has to be loaded
// before a test builds a table. Tests that need other texts unload the table and load again.
class DimStandardsTest : public zdtest::AppTreeTest {
protected:
    // A language file of 5101 texts ("t1", "t2" ...) with the given texts replaced.
    void LoadLanguage(const std::map<uint32_t, std::string>& replaced = {}) {
        // The file has to be installed before the table is loaded from it. The ASSERT below leaves
        // only this helper: a failed load is reported, but the calling test body is not stopped by
        // it.
        InstallLanguage("Test", zdtest::BuildLanguageFile(zdtest::LanguageTexts(5101, replaced)));
        ASSERT_TRUE(IString_LoadTable());
    }
    // The base class goes first, because the language file is installed into the tree it prepares.
    void SetUp() override {
        AppTreeTest::SetUp();
        LoadLanguage(kNames);
    }
    // Standards 1 to 8 have the texts 4117 to 4124, and standard 9 has 5101, the last text of the
    // file LoadLanguage builds. The map is const, so lookups go through at() and changes need a
    // copy.
    const std::map<uint32_t, std::string> kNames = {
        {4117, "ANSI"},      {4118, "DIN"},          {4119, "ISO"},
        {4120, "JIS"},       {4121, "Architecture"}, {4122, "Dual Side"},
        {4123, "Dual Stacked"}, {4124, "Stacked Fraction"}, {5101, "Fraction"}};
    // Reverse order of SetUp: the standards are freed while the base's tree still stands.
    void TearDown() override {
        DimStdDefs_Free();
        AppTreeTest::TearDown();
    }
    static std::string UserFile() {
        std::string path;
        FILE_GetIniFilePath(path, 2, kStdDimenFileId);
        return path;
    }
    static std::string SystemFile() {
        std::string path;
        FILE_GetIniFilePath(path, 2, kSysDimenFileId);
        return path;
    }
    // The file as it is on disk now (every handle closed).
    static std::string OnDisk(const std::string& path) {
        // Text is compared as bytes on disk, so the open documents are dropped before the file is
        // read. Without this a test could look at a state that is still held in memory.
        ResetIniFileDocuments();
        return zdtest::ReadFileBytes(path);
    }
    // InitForStandard empties the name, so SetName has to come after it. The record still carries
    // the number of the standard it was modelled on, 3 by default; AddStandard gives it a number
    // of its own, as with "Fourth", which becomes 13.
    static DimStdDefItem Named(const char* name, int32_t like = 3) {
        DimStdDefItem item;
        DimStdDef::InitForStandard(&item.Record, like);
        item.Record.SetName(name);
        item.Editable = 1;
        return item;
    }
};

TEST_F(DimStandardsTest, WithoutFilesTheNineBuiltInStandardsWithTheirCodeDefaults) {
    DimStdDefs table;
    ASSERT_EQ(table.Count(), 9);
    for (int32_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        const DimStdDefItem* item = table.GetAt(k);
        ASSERT_NE(item, nullptr);
        // Built-in standards lie in number order, so index and number differ by one: index 2 is
        // standard 3, ISO.
        const int32_t number = k + 1;
        // The expected values come from the code's own defaults, so this test checks that the
        // table passes them on. The numbers themselves are pinned down in the tests of the record.
        DimStdDef code;
        DimStdDef::InitForStandard(&code, number);
        EXPECT_EQ(item->Record.Standard, number);
        EXPECT_EQ(item->Editable, 0);
        EXPECT_EQ(item->Record.ArrowType, code.ArrowType);
        EXPECT_DOUBLE_EQ(item->Record.FirstOffset, code.FirstOffset);
        EXPECT_DOUBLE_EQ(item->Record.ArrowLength, code.ArrowLength);
        EXPECT_EQ(item->Record.TextPlacement, code.TextPlacement);
        EXPECT_EQ(item->Record.DimFlags, code.DimFlags);
        EXPECT_EQ(item->Record.FontNumber, code.FontNumber);
        // Number 1 gives 4117 and number 8 gives 4124. Number 9 would give 4125 by the same sum,
        // but its text is 5101, hence the special case.
        const uint32_t text = number == 9 ? 5101u : 4116u + static_cast<uint32_t>(number);
        EXPECT_EQ(std::string(item->Record.Name), kNames.at(text));
    }
    // Indexes run from 0 to 8; one past the end and a negative one both give null.
    EXPECT_EQ(table.GetAt(9), nullptr);
    EXPECT_EQ(table.GetAt(-1), nullptr);
    int32_t index = -1;
    ASSERT_NE(table.FindByName("iso", &index), nullptr) << "names ignore case";
    EXPECT_EQ(index, 2);
    EXPECT_EQ(table.NextFreeStandard(), 10);
}

TEST_F(DimStandardsTest, TwoMissingLanguageTextsGiveTwoEmptyNamesOfWhichOnlyTheFirstIsAdded) {
    // SetUp has already loaded a table with full names, so it is unloaded before the changed file
    // is installed.
    IString_UnloadTable();
    std::map<uint32_t, std::string> texts = kNames;
    // These are the texts of standards 2 and 4, DIN and JIS.
    texts[4118] = texts[4120] = "";
    LoadLanguage(texts);
    DimStdDefs table;
    EXPECT_EQ(table.Count(), 8);
    // An empty name is a name like another for the uniqueness check: standard 2 gets in with it,
    // and standard 4 then collides with it. The count is 9 - 1 = 8, and number 4 stays a gap.
    const DimStdDefItem* din = table.FindByStandard(2, nullptr);
    ASSERT_NE(din, nullptr);
    EXPECT_STREQ(din->Record.Name, "");
    EXPECT_EQ(table.FindByStandard(4, nullptr), nullptr) << "names are unique";
}

TEST_F(DimStandardsTest, UserStandardsAreNumberedInFileOrderAndNumbersAreNotReused) {
    // Five entries are listed but only three become standards: "iso" collides with the built-in
    // ISO, since names ignore case, and "Ghost" has no section. Neither uses up a number, so the
    // count is 9 + 3 = 12.
    Put(UserFile(), "[Index]\nFirst=dbg\nSecond=dbg\niso=dbg\nGhost=dbg\nThird=dbg\n"
                    "[First]\nArrowType=Frame Circle\n[Second]\nFirstOffset=0.5\n"
                    "[iso]\nFirstOffset=9\n[Third]\nEditable=TRUE\n");
    // The DIN section needs no [Index] entry, as the built-in standards are looked up in the file
    // by their names. Both files have to be in place before the table is built, because the
    // constructor reads them.
    Put(SystemFile(), "[DIN]\nFirstOffset=0.75\n");
    DimStdDefs table;
    ASSERT_EQ(table.Count(), 12);
    const char* names[3] = {"First", "Second", "Third"};
    for (int32_t k = 0; k < 3; ++k) {
        const DimStdDefItem* item = table.FindByName(names[k]);
        ASSERT_NE(item, nullptr) << names[k];
        // First gets 10, Second 11 and Third 12, without holes for the two skipped entries.
        EXPECT_EQ(item->Record.Standard, 10 + k);
        EXPECT_EQ(item->Editable, 1) << "the file's switch, on when missing";
    }
    // The file holds the arrow type as a name; "Frame Circle" is code 8.
    EXPECT_EQ(table.FindByName("First")->Record.ArrowType, 8);
    DimStdDef iso;
    DimStdDef::InitForStandard(&iso, 3);
    EXPECT_DOUBLE_EQ(table.FindByName("Second")->Record.FirstOffset, 0.5);
    EXPECT_DOUBLE_EQ(table.FindByName("First")->Record.FirstOffset, iso.FirstOffset)
        << "a missing key: the ISO value";
    EXPECT_EQ(table.FindByName("First")->Record.TextPlacement, iso.TextPlacement);
    // A built-in section: its keys over that standard's own code values.
    DimStdDef din;
    DimStdDef::InitForStandard(&din, 2);
    // DIN's own first offset is 0.394, and the file's 0.75 replaces it. The arrow length has no
    // key and stays at DIN's 0.25, not ISO's 0.38. With one argument FindByStandard gives the
    // record, with two the table's item.
    EXPECT_DOUBLE_EQ(table.FindByStandard(2)->FirstOffset, 0.75);
    EXPECT_DOUBLE_EQ(table.FindByStandard(2)->ArrowLength, din.ArrowLength);
    EXPECT_EQ(table.FindByStandard(2)->TextPlacement, din.TextPlacement);

    // Only lookups have run since the table was built, so it is the loading itself that took the
    // Ghost entry out of the file.
    const std::string file = OnDisk(UserFile());
    EXPECT_EQ(file.find("Ghost"), std::string::npos) << "a listed standard without a section";
    EXPECT_NE(file.find("[iso]"), std::string::npos) << "a taken name stays in the file";

    // The argument is the standard's number, not its index. Number 11 is Second.
    ASSERT_TRUE(table.RemoveByStandard(11));
    const std::string removed = OnDisk(UserFile());
    EXPECT_EQ(removed.find("Second"), std::string::npos) << "entry and section gone";
    EXPECT_NE(removed.find("[Third]"), std::string::npos);
    ASSERT_TRUE(table.AddStandard(Named("Fourth")));
    // After the removal 11 standards are left, with the numbers 1 to 10 and 12. The count plus one
    // is 12, which Third holds, so the next number up is used and 11 stays free.
    EXPECT_EQ(table.FindByName("Fourth")->Record.Standard, 13) << "the count plus one is taken";
    EXPECT_FALSE(table.AddStandard(Named("fourth"))) << "a name in use";
    EXPECT_FALSE(table.RemoveByStandard(99));
}

TEST_F(DimStandardsTest, ReadOnlyStandardsStayAndTheirFileIsTheUsersCopy) {
    // Shop's section says Editable=TRUE on purpose, to show that the switch has no effect for
    // standards listed in this file. Lost is listed but has no section.
    const std::string shipped = "[Index]\nShop=dbg\nLost=dbg\n[Shop]\nEditable=TRUE\n";
    Put(Tree("Environ/SysDimen.ini"), shipped);
    DimStdDefs table;
    const DimStdDefItem* shop = table.FindByName("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Editable, 0) << "listed standards are read-only";
    // The number is kept as a value, so the later calls do not depend on the item pointer.
    const uint16_t number = shop->Record.Standard;
    for (int32_t builtIn : {1, 3, 9})
        EXPECT_FALSE(table.RemoveByStandard(builtIn)) << builtIn;
    EXPECT_FALSE(table.RemoveByStandard(number));
    // UpdateStandard takes an index, unlike RemoveByStandard: 0 is ANSI. The name is valid and is
    // the item's own, so the refusal comes from the standard being read-only.
    EXPECT_FALSE(table.UpdateStandard(0, Named("ANSI")));
    EXPECT_EQ(table.Count(), 10);
    EXPECT_EQ(OnDisk(Tree("Environ/SysDimen.ini")), shipped) << "the program folder's file";
    // Read where it lies: resolving the path again merges the shipped copy back in.
    EXPECT_EQ(OnDisk(User("Environ/SysDimen.ini")).find("Lost"), std::string::npos)
        << "the entry without a section leaves the user's copy";
}

TEST_F(DimStandardsTest, NamesThatCannotBeSectionNamesAreRefused) {
    DimStdDefs table;
    ASSERT_TRUE(table.AddStandard(Named("Mine")));
    // The index is kept for the UpdateStandard calls below, which expect an index rather than a
    // number.
    int32_t mine = -1;
    ASSERT_NE(table.FindByName("Mine", &mine), nullptr);
    struct Case {
        const char* name;
        DimStandardNameCheck why;
    };
    const Case cases[] = {
        {"", kDimNameEmpty},          {"a]b", kDimNameBadCharacter},
        {"a=b", kDimNameBadCharacter}, {"a\rb", kDimNameBadCharacter},
        {"a\nb", kDimNameBadCharacter}, {" lead", kDimNameOuterBlanks},
        {"trail ", kDimNameOuterBlanks}, {"[Shop", kDimNameBadCharacter},
        {"Shop]", kDimNameBadCharacter},  {"a;b", kDimNameBadCharacter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DimStdDefs::CheckName(c.name), c.why);
        // The item starts with a valid name, and the bad one is copied over it byte by byte,
        // terminator included. Going past SetName makes sure that the table meets exactly these
        // characters.
        DimStdDefItem item = Named("x");
        std::memcpy(item.Record.Name, c.name, std::strlen(c.name) + 1);
        EXPECT_FALSE(table.AddStandard(item));
        EXPECT_FALSE(table.UpdateStandard(mine, item));
    }
    // One character over the limit of 32. It is checked through CheckName alone, since a record's
    // name cannot hold it for the copy in the loop.
    EXPECT_EQ(DimStdDefs::CheckName(std::string(33, 'n').c_str()), kDimNameTooLong);
    EXPECT_EQ(table.Count(), 10);
    // Nine built-in standards and Mine: the refused calls neither added an item nor touched the
    // name of the existing one.
    EXPECT_STREQ(table.GetAt(mine)->Record.Name, "Mine");
    const std::string file = OnDisk(UserFile());
    EXPECT_EQ(file.find("a]b"), std::string::npos);
    // A good name updates the table and the file.
    ASSERT_TRUE(table.UpdateStandard(mine, Named("Mine", 1)));
    // The update kept the name Mine, so an item's own name does not count as already in use when
    // the item itself is updated.
    EXPECT_NE(OnDisk(UserFile()).find("[Mine]"), std::string::npos);
    EXPECT_EQ(table.FindByName("Mine")->Record.ArrowType, 1);
}

TEST_F(DimStandardsTest, TheSectionsKeysInOrderAndReadBack) {
    DimStdDefItem item = Named("Round");
    DimStdDef& r = item.Record;
    r.ArrowType = 1;
    r.TextPlacement = kDimTextOver;
    r.DimLeadingZeros = 1;
    r.DimTrailingZeros = 0;
    r.FontStyle = 3;
    r.FontHeight = 0.2;
    // The flags are written in decimal: 0x42 is 4 * 16 + 2 = 66, the value expected in the file
    // below.
    r.DimFlags = 0x42;
    r.UpperTolerance = 0.125;
    const std::string path = dir.file("round.ini");
    {
        // The inner scope ends the IniFile before the text is read from disk.
        IniFile file(path);
        DimStdDefs::WriteStandard(file, item);
    }
    const std::string text = OnDisk(path);
    const char* keys[25] = {"Editable",        "TextOffset",       "ExtensionOver",
                            "NextOffset",      "FirstOffset",      "ArrowLeader",
                            "ExtensionGap",    "DimLeadingZeros",  "DimTrailingZeros",
                            "TolLeadingZeros", "TolTrailingZeros", "DimLineInside",
                            "TolTextSizePct",  "ArrowType",        "ArrowHeight",
                            "ArrowLength",     "UpperTolerance",   "LowerTolerance",
                            "TextPlacement",   "WitnessStart",     "WitnessEnd",
                            "FontName",        "FontStyle",        "FontHeight",
                            "DimFlags"};
    size_t at = 0;
    for (const char* key : keys) {
        // The leading newline and the equals sign make the search match whole keys at the start of
        // a line. Each search begins behind the previous hit, so a key that exists but comes too
        // early is not found.
        const size_t found = text.find(std::string("\n") + key + "=", at);
        ASSERT_NE(found, std::string::npos) << key << " in order";
        at = found + 1;
    }
    // The font is stored by name: the record's default font number 32000 appears as Plotter.
    for (const char* line : {"Editable=TRUE", "DimTrailingZeros=FALSE", "ArrowType=Filled Chevron",
                             "TextPlacement=Over", "FontName=Plotter", "DimFlags=66"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    IniFile file(path, false);
    DimStdDefItem back;
    // The keys above do not cover the units, decimals, planes and some other fields. SameRecord
    // can hold for those only because this record starts from standard 3, as the written one did.
    DimStdDef::InitForStandard(&back.Record, 3);
    // Without a shown name the record takes the section's name. It was empty before, and
    // SameRecord compares names too.
    ASSERT_TRUE(DimStdDefs::ReadStandard(file, "Round", &back, nullptr));
    EXPECT_EQ(back.Editable, item.Editable);
    EXPECT_TRUE(SameRecord(back.Record, item.Record)) << "the same record back";
    EXPECT_FALSE(DimStdDefs::ReadStandard(file, "Absent", &back, "Shown"));
    EXPECT_STREQ(back.Record.Name, "Shown") << "the name is set even for a missing section";

    // Names that match nothing.
    ResetIniFileDocuments();
    // The documents were reset just before, so the new text is read and not a document held from
    // the earlier reads of this path.
    zdtest::WriteFileBytes(path, "[Odd]\nArrowType=Feather\nTextPlacement=Sideways\n");
    IniFile odd(path, false);
    DimStdDefItem item2 = Named("Odd");
    ASSERT_TRUE(DimStdDefs::ReadStandard(odd, "Odd", &item2, nullptr));
    // An unknown name does not leave the old value alone: the record came in with ISO's arrow type
    // 1 and placement 3 and goes out with 4 and 0.
    EXPECT_EQ(item2.Record.ArrowType, 4);
    EXPECT_EQ(item2.Record.TextPlacement, 0);
}

// Damaged values keep what the record held; names too long are cut.
TEST_F(DimStandardsTest, DamagedSectionsKeepTheValuesTheyCannotGive) {
    const std::string path = dir.file("damaged.ini");
    // The values are damaged in different ways: no number at all, a number too large for a double,
    // integers out of range, an empty name and bytes that are not text. The second section's name
    // is longer than a record can hold.
    ASSERT_TRUE(zdtest::WriteFileBytes(
        path, "[Bad]\nFirstOffset=abc\nArrowLength=1e999\nFontStyle=99999\nDimFlags=-5\n"
              "ArrowType=\nTextPlacement=\xff\xfe\nEditable=maybe\n[" +
                  std::string(40, 'L') + "]\nFirstOffset=0.5\n"));
    IniFile file(path, false);
    DimStdDefItem item;
    DimStdDef::InitForStandard(&item.Record, 3);
    const DimStdDef iso = item.Record;
    ASSERT_TRUE(DimStdDefs::ReadStandard(file, "Bad", &item, nullptr));
    // Neither "abc" nor the overflowing 1e999 is taken, so ISO's 0.375 and 0.38 stay.
    EXPECT_DOUBLE_EQ(item.Record.FirstOffset, iso.FirstOffset);
    EXPECT_DOUBLE_EQ(item.Record.ArrowLength, iso.ArrowLength);
    // 99999 is 0x1869F. Sixteen bits leave 0x869F, and the low byte of that is 0x9F, or 159.
    EXPECT_EQ(item.Record.FontStyle, (99999 & 0xFFFF) & 0xFF) << "the low byte";
    // Names behave differently from numbers: an empty or unreadable one gives the fallback code,
    // not the value held before.
    EXPECT_EQ(item.Record.ArrowType, 4);
    EXPECT_EQ(item.Record.TextPlacement, 0);
    DimStdDefItem longName;
    ASSERT_TRUE(DimStdDefs::ReadStandard(file, std::string(40, 'L').c_str(), &longName, nullptr));
    // The section is found by its full 40 characters; the cut to 32 applies to the record's name
    // alone.
    EXPECT_EQ(std::strlen(longName.Record.Name), 32u);
    EXPECT_DOUBLE_EQ(longName.Record.FirstOffset, 0.5);
    // [DefaultDim] of the same kind.
    ASSERT_TRUE(zdtest::WriteFileBytes(
        path, "[DefaultDim]\nDimFontHeight=x\nDimLinearNumDec=70000\nDimStandard=" +
                  std::string(100, 'S') + "\nDimColor=300,-4,zz\n"));
    // The file was rewritten under the same path, so the held document has to go before it is
    // opened again.
    ResetIniFileDocuments();
    IniFile prefs(path, false);
    DimStdDef d = iso;
    DimDefaults_ReadKeys(prefs, &d);
    EXPECT_DOUBLE_EQ(d.FontHeight, iso.FontHeight);
    EXPECT_EQ(d.Standard, iso.Standard) << "an unknown standard changes nothing";
}

// The shipped file holds the nine sections, and reading them keeps every built-in standard's
// code values.
TEST_F(DimStandardsTest, TheShippedFileHoldsTheCodeDefaults) {
    // The real data file from the source tree is put where the program looks for it, so this test
    // fails when the file and the defaults in the code drift apart.
    Put(Tree("Environ/SysDimen.ini"),
        zdtest::ReadFileBytes(zdtest::SourceDir() + "/data/Environ/SysDimen.ini"));
    IniFile shipped(Tree("Environ/SysDimen.ini"), false);
    for (const char* section : {"ANSI", "DIN", "ISO", "JIS", "Architecture", "Dual Side",
                                "Dual Stacked", "Stacked Fraction", "Fraction"})
        EXPECT_TRUE(shipped.HasSection(section)) << section;
    DimStdDefs table;
    // Exactly nine: the shipped file lists no further standards.
    ASSERT_EQ(table.Count(), 9);
    for (int32_t number = 1; number <= 9; ++number) {
        DimStdDefItem code;
        DimStdDef::InitForStandard(&code.Record, number);
        // A copy, because the next line changes the name and the table's own item must stay as it
        // is.
        DimStdDefItem read = *table.FindByStandard(number, nullptr);
        // InitForStandard leaves the name empty while the table fills it in, so it is cleared here
        // before the two records are compared.
        read.Record.SetName(nullptr);
        EXPECT_TRUE(SameRecord(read.Record, code.Record)) << number;
    }
}

}  // namespace
