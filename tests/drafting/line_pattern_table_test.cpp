// Tests of the line-pattern table: reading pattern files, the lookups, the shipped file with
// the three named patterns, and the used-pattern block of native documents.
#include "drafting/line_pattern_table.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/istring.h"
#include "base/folder_search.h"
#include "base/win_folders.h"
#include "common/test_support.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

// Feeds pattern files to the line-pattern table and checks the entries, the lookups by index and
// name, and the block that carries used patterns from one document to another. Entry 0 is the
// solid line and the patterns of a file follow from index 1. The table, the language texts and the
// three indices of named patterns are global, so a test starts from a reset table. Entities hold
// only an index into the table, which is why reading a block has to renumber them.
class LinePatternTest : public EntityTest {
protected:
    // The reset of the table comes last because entry 0 takes its name from the language texts,
    // which have to be in place by then.
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // The language texts the table reads: the solid entry's name and the three names
        // looked up.
        delete gIString;
        gIString = new IString();
        // Texts get their ids by the order in which they are appended, counted from 1. The filler
        // "x" keeps the places before 4152, so the four real texts land on the ids the table asks
        // for.
        for (uint32_t id = 1; id <= 6000; ++id) {
            const char* text = id == 4152   ? "Solid"
                               : id == 4153 ? "Symmetry"
                               : id == 4154 ? "Drafting View"
                               : id == 4155 ? "Hidden"
                                            : "x";
            gIString->AppendEntry(text);
        }
        LinePattern_Reset();
    }
    // The patterns a file of these lines adds to a fresh table, as name:values.
    std::vector<std::string> ReadPatterns(const std::string& text) {
        // Starting from a fresh table keeps patterns of an earlier case out of the result and
        // makes the duplicate rule apply within one file only.
        LinePattern_Reset();
        const std::string path = dir_.file("vorn.lin");
        EXPECT_TRUE(zdtest::WriteFileBytes(path, text));
        LinePattern_ReadFile(path.c_str());
        std::vector<std::string> out;
        // Starts at 1 to pass over the solid entry. A row reads name|sample:values, such as
        // "Dash|__ __:0.5,-0.25".
        for (int32_t i = 1; i < LinePattern_GetCount(); ++i) {
            const LinePatternEntry* e = LinePattern_GetEntry(i);
            std::string row = std::string(e->name) + "|" + e->sample + ":";
            for (int k = 0; k < static_cast<int>(e->count); ++k)
                row += (k ? "," : "") + Number(e->dashes[k]);
            out.push_back(row);
        }
        return out;
    }
    static std::string Number(double v) {
        char b[32];
        // The format %g drops trailing zeros, so 1.0 becomes "1" and the expected rows can be
        // written as in the pattern files.
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
    zdtest::TempDir dir_;
};

// A pattern takes two lines, first name and sample, then the values. In the second case the length
// of "Abc" counts its line end, so it is too short and "A,0.5,-0.25" becomes the name line: name
// A, sample 0.5. The next line then gives the values 1,-1, although it starts with B.
TEST_F(LinePatternTest, PatternFilesAreReadLineByLine) {
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> patterns;
    } cases[] = {
        {"comments and short lines are passed over",
         ";; a comment\nx;comment\nabc\nDash,__ __\nA,0.5,-0.25\n",
         {"Dash|__ __:0.5,-0.25"}},
        {"a name line of four characters is passed over and its values line names a pattern",
         "Abc\nA,0.5,-0.25\nB,1,-1\n", {"A|0.5:1,-1"}},
        {"the first of two patterns of one name stays",
         "Dash,one\nA,1,-1\nDash,two\nA,2,-2\n", {"Dash|one:1,-1"}},
        {"ten values give nine", "Long,__\nA,1,2,3,4,5,6,7,8,9,10\n", {"Long|__:1,2,3,4,5,6,7,8,9"}},
        {"a values line without values adds nothing", "Empty,__\nA\nDots,..\nA,0,-0.1\n",
         {"Dots|..:0,-0.1"}},
        {"a token that is no number ends the values", "Cut,__\nA,1,-1,x,2\n", {"Cut|__:1,-1"}},
        {"blanks and semicolons separate values", "Blank;sample text\nA 0.25 ;-0.125\n",
         {"Blank|sample text:0.25,-0.125"}},
        {"names and samples are cut to 19 characters",
         "A name longer than nineteen,a sample longer than nineteen\nA,1,-1\n",
         {"A name longer than |a sample longer tha:1,-1"}},
        {"a last line without its end still counts", "Last,__\nA,1,-1", {"Last|__:1,-1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadPatterns(c.file), c.patterns) << c.what;
}

TEST_F(LinePatternTest, TheTableHoldsSeventyFivePatternsWithTheSolidOne) {
    std::string file;
    for (int i = 1; i <= 80; ++i)
        file += "P" + std::to_string(i) + ",__\nA,1,-1\n";
    // 80 patterns are offered and 74 fit, since the solid entry takes one of the 75 places. P74 is
    // the last one in, at index 74.
    EXPECT_EQ(ReadPatterns(file).size(), 74u);
    EXPECT_EQ(LinePattern_GetCount(), LINE_PATTERN_CAPACITY);
    EXPECT_EQ(LinePattern_FindByName("P75"), -1) << "the 76th pattern is not added";
}

TEST_F(LinePatternTest, AMissingFileLeavesTheSolidEntry) {
    LinePattern_Reset();
    // The return value 0 reports that nothing was read; the table stays usable with its solid
    // entry.
    EXPECT_EQ(LinePattern_ReadFile(dir_.file("missing.lin").c_str()), 0);
    ASSERT_EQ(LinePattern_GetCount(), 1);
    // The sample buffer holds 19 characters and the ending zero, the longest sample the table
    // keeps.
    char name[32] = {}, sample[20] = {};
    ASSERT_TRUE(LinePattern_GetName(0, name, nullptr));
    EXPECT_STREQ(name, "Solid");
    ASSERT_TRUE(LinePattern_GetSample(0, sample));
    EXPECT_EQ(std::string(sample), std::string(19, '_'));
}

TEST_F(LinePatternTest, NumbersReadTheSameInEveryLocale) {
    // German numbers use a comma as the decimal point, so a reader that follows the locale would
    // stop at the point in 0.25 and give 0. A failed setlocale changes nothing, so skipping leaves
    // no trace.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale here";
    LinePattern_Reset();
    const std::string path = dir_.file("german.lin");
    ASSERT_TRUE(zdtest::WriteFileBytes(path, "Hidden,_ _\nA,0.25,-0.125\n"));
    LinePattern_ReadFile(path.c_str());
    // The C locale comes back before the ASSERT below, which could otherwise leave the test with
    // the German one still set.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(LinePattern_GetCount(), 2);
    EXPECT_EQ(LinePattern_GetEntry(1)->dashes[0], 0.25);
    EXPECT_EQ(LinePattern_GetEntry(1)->dashes[1], -0.125);
}

TEST_F(LinePatternTest, Lookups) {
    ReadPatterns("Hidden,_ _\nA,0.25,-0.125\nHidden X2,__ __\nA,0.5,-0.25\nCenter,__ _\nA,1,-0.25,0.25,-0.25\n");
    // Eight more entries bring the count to 1 + 3 + 8 = 12, so 11 is the last valid index. The
    // temporary vector lives until the call returns.
    for (int i = 0; i < 8; ++i)
        LinePattern_Add(("Extra" + std::to_string(i)).c_str(), "", 1, std::vector<double>{1}.data());
    ASSERT_EQ(LinePattern_GetCount(), 12);
    double dashes[10];
    // Element 0 receives the number of dashes and the scaled values follow it, so ten doubles are
    // enough for the nine values a pattern can have.
    LinePattern_GetDashes(200, 2.0, dashes);
    EXPECT_EQ(dashes[0], 0.0) << "past the end: solid";
    // Center has the values 1, -0.25, 0.25, -0.25. At scale 2 the count 4 stays as it is, the
    // first value becomes 2 and the fourth -0.5.
    LinePattern_GetDashes(3, 2.0, dashes);
    EXPECT_EQ(dashes[0], 4.0);
    EXPECT_EQ(dashes[1], 2.0);
    EXPECT_EQ(dashes[4], -0.5);
    EXPECT_EQ(LinePattern_FindByName("Hid"), 1) << "the first name that begins with it";
    // "Hidden" is shorter than the text looked for and does not begin with it, so the search goes
    // on to "Hidden X2".
    EXPECT_EQ(LinePattern_FindByName("Hidden X"), 2);
    EXPECT_EQ(LinePattern_FindByName("hidden"), -1) << "letter case counts";
    EXPECT_EQ(LinePattern_FindByName(""), -1);
    char sample[20];
    EXPECT_FALSE(LinePattern_GetSample(-1, sample));
    EXPECT_FALSE(LinePattern_GetSample(12, sample));
    EXPECT_FALSE(LinePattern_GetSample(1, nullptr));
    ASSERT_TRUE(LinePattern_GetSample(1, sample));
    EXPECT_STREQ(sample, "_ _");
}

TEST_F(LinePatternTest, TheShippedFileNamesTheHiddenSymmetryAndDraftingViewPatterns) {
    // The shipped file in a program tree of the test's own; the user's copy goes to a user
    // folder of its own.
    namespace fs = std::filesystem;
    zdtest::TempDir tree, user;
    // Environ lies beside bin, not inside it, and the program folder set below is bin; the load
    // has to find the file from there.
    fs::create_directories(tree.path() / "bin");
    fs::create_directories(tree.path() / "Environ");
    fs::copy_file(fs::path(zdtest::SourceDir()) / "data/Environ/vorn.lin", tree.path() / "Environ/vorn.lin");
    WINF_SetProgramDir((tree.path() / "bin").string() + "/");
    FILE_SetUserRoot(user.path().string());
    // Folders looked up earlier are cached, so the cache is cleared after the roots change, and
    // once more after they are put back.
    FILE_ResetFolderCache();
    LinePattern_Load();
    // The folders are put back right after the load, before an ASSERT can end the test. The checks
    // below need only the table in memory.
    WINF_SetProgramDir("");
    FILE_SetUserRoot("");
    FILE_ResetFolderCache();
    ASSERT_GE(LinePattern_GetCount(), 20) << "the program's vorn.lin is found";
    char name[32] = {};
    // Index 0 would be the solid line and -1 means that no pattern was found, so a found one is at
    // least 1.
    ASSERT_GE(gHiddenLinePattern, 1);
    ASSERT_TRUE(LinePattern_GetName(gHiddenLinePattern, name, nullptr));
    EXPECT_STREQ(name, "Hidden");
    ASSERT_TRUE(LinePattern_GetName(gSymmetryLinePattern, name, nullptr));
    EXPECT_STREQ(name, "Symmetry");
    ASSERT_TRUE(LinePattern_GetName(gDraftViewLinePattern, name, nullptr));
    EXPECT_STREQ(name, "Drafting View");
    // Every shipped pattern has dashes and a gap, so that it draws as a pattern.
    for (int32_t i = 1; i < LinePattern_GetCount(); ++i) {
        double dashes[10];
        LinePattern_GetDashes(i, 1.0, dashes);
        // Element 0 is the count of values; one dash and one gap make two.
        EXPECT_GE(dashes[0], 2.0) << i;
    }
    // Freeing returns the table to its solid entry and sets the index of the hidden pattern back
    // to -1, so no stale index stays behind.
    LinePattern_Free();
    EXPECT_EQ(gHiddenLinePattern, -1);
    EXPECT_EQ(LinePattern_GetCount(), 1);
}

TEST_F(LinePatternTest, TheUsedPatternBlockCarriesWhatTheEntitiesUse) {
    // In this table, the writer's, Dash is 1 and Hidden is 2.
    ReadPatterns("Dash,__ __\nA,0.5,-0.25\nHidden,_ _\nA,0.25,-0.125\n");
    EXPECT_EQ(Write(STRM_BINARY_DOCUMENT, [](DocumentStream* s) { LinePattern_WriteUsed(s, STRM_BINARY_DOCUMENT); }),
              std::string(2, '\0'))
        << "no entity: an empty block";
    auto* hidden = new PlainEntity();
    hidden->Header.lineStyle.SetPattern(2);
    auto* empty = new PlainEntity();
    empty->Header.lineStyle.SetPattern(40);  // an empty slot
    DocEntities()->Add(hidden);
    DocEntities()->Add(empty);
    const std::string block =
        Write(STRM_BINARY_DOCUMENT, [](DocumentStream* s) { LinePattern_WriteUsed(s, STRM_BINARY_DOCUMENT); });
    // A 2-byte count and one entry of 121 bytes. Two entities are in the document, but the one on
    // the empty slot adds no entry.
    ASSERT_EQ(block.size(), 2u + 121u);
    // The count is written high byte first. The length 2 is given because the text starts with a
    // zero byte, which would otherwise end it.
    EXPECT_EQ(block.substr(0, 2), std::string("\0\1", 2));
    EXPECT_EQ(block.substr(2 + 80, 6), std::string("Hidden"));
    EXPECT_EQ(static_cast<uint8_t>(block.back()), 2) << "the writer's index";
    // Writing changes the entity in the document as well, not only the bytes in the stream.
    EXPECT_EQ(empty->Header.lineStyle.GetPattern(), 0) << "an empty slot is written solid";
    // Read where this table lacks Hidden: it is added and the entities read take its index;
    // where Hidden sits at another index they are remapped.
    for (const char* local : {"Center,__ _\nA,1,-0.25\nDash,__ __\nA,0.5,-0.25\n", "Hidden,_ _\nA,0.25,-0.125\n"}) {
        // In the first table Hidden is missing and is added at 3, behind Center and Dash; in the
        // second it sits at 1. The entity's 2 is the writer's index and must become 3 or 1. Left
        // alone in the first table, it would draw as Dash.
        ReadPatterns(local);
        // Taken before the new entity is added: it marks the end of the old entities, and only
        // those behind it are renumbered.
        EntData* last = DocEntities()->GetLast() ? DocEntities()->GetLast()->GetEnt() : nullptr;
        auto* read = new PlainEntity();
        // Stands for an entity just read from the writer's document, still holding the writer's
        // index.
        read->Header.lineStyle.SetPattern(2);
        DocEntities()->Add(read);
        Read(STRM_BINARY_DOCUMENT, block, [&](DocumentStream* s) {
            EXPECT_EQ(LinePattern_ReadUsed(s, STRM_BINARY_DOCUMENT, last), 1);
        });
        const int32_t index = LinePattern_FindByName("Hidden");
        EXPECT_NE(index, 2) << "added behind the local patterns, or found at another index";
        EXPECT_EQ(read->Header.lineStyle.GetPattern(), index) << local;
        EXPECT_EQ(hidden->Header.lineStyle.GetPattern(), 2) << "entities before the read keep theirs";
    }
}

}  // namespace
