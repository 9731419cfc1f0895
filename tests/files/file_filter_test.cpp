// The file filter base: descriptions by direction and their cut, the line-end texts, the default
// export name, and the line-end rewrite as byte fixtures (the original kept on every failure).
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "base/app_tree_fixture.h"
#include "common/test_support.h"
#include "files/filters/file_filter.h"

namespace zdtest {
namespace {

TEST(FileFilterTest, DescriptionsAnswerOnlyForTheirDirections) {
    const qenFileFilterC both(6, "*.IGS, *.IGES", "igs", 1, 1, 1);
    const qenFileFilterC importOnly(46, "*.3DM", "3dm", 1, 0, 0);
    const qenFileFilterC exportOnly(17, "*.QM", "qm", 0, 1, 0);
    EXPECT_STREQ(both.GetDescription(1), "*.IGS, *.IGES");
    EXPECT_STREQ(both.GetDescription(0), "*.IGS, *.IGES");
    EXPECT_STREQ(importOnly.GetDescription(1), "*.3DM");
    EXPECT_EQ(importOnly.GetDescription(0), nullptr);
    EXPECT_EQ(exportOnly.GetDescription(1), nullptr);
    // A 40-character description is listed and used as section in its first 32.
    const std::string forty(40, 'D');
    const qenFileFilterC longOne(6, forty.c_str(), nullptr, 1, 1, 0);
    EXPECT_EQ(longOne.Description(), forty.substr(0, 32));
    EXPECT_EQ(longOne.Section(), forty.substr(0, 32));
    EXPECT_EQ(longOne.Extension(), "");
    // Never inside a UTF-8 sequence: 31 bytes and a two-byte letter keep the 31.
    const std::string accented = std::string(31, 'a') + "\xC3\xA9";
    EXPECT_EQ(qenFileFilterC(6, accented.c_str(), "x", 1, 1, 0).Description(),
              std::string(31, 'a'));
}

TEST(FileFilterTest, LineEndTextsOfTheChoices) {
    EXPECT_STREQ(FILTER_LineEnd(0), "\r");
    EXPECT_STREQ(FILTER_LineEnd(1), "\r\n");
    EXPECT_STREQ(FILTER_LineEnd(2), "\n");
    EXPECT_STREQ(FILTER_LineEnd(-1), "\r\n");
}

class FileFilterNames : public AppTreeTest {};

TEST_F(FileFilterNames, TheDefaultNameIsTheDocumentsUpToItsFirstPoint) {
    const qenFileFilterC sat(31, "*.SAT", "sat", 1, 1, 1);
    EXPECT_EQ(sat.GetDefaultFileName("part.v2.zd"), "part.sat");
    EXPECT_EQ(sat.GetDefaultFileName("/home/me/part.zd"), "part.sat");
    InstallLanguage("English USA", BuildLanguageFile(LanguageTexts(700, {{605, "Untitled"}})));
    ASSERT_TRUE(IString_LoadTable());
    EXPECT_EQ(sat.GetDefaultFileName(""), "Untitled.sat");
}

class LineEndRewrite : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes) {
        const std::string path = dir.file("out.txt");
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    TempDir dir;
};

TEST_F(LineEndRewrite, ByteFixtures) {
    struct Case {
        const char* what;
        std::string before;
        const char* end;
        int16_t force;
        int16_t type;
        int16_t answer;
        std::string after;
    } const cases[] = {
        {"CR LF without force changes nothing", "a\nb\r\n", "\r\n", 0, 31, 0, "a\nb\r\n"},
        {"LF only", "a\r\nb\r\n", "\n", 0, 31, 1, "a\nb\n"},
        {"CR only", "a\r\nb\n", "\r", 0, 31, 1, "a\rb\r"},
        {"forced CR LF, last line ended", "a\nb", "\r\n", 1, 31, 1, "a\r\nb\r\n"},
        {"mixed ends, empty lines kept", "a\r\r\nb\n\nc", "\n", 0, 31, 1, "a\n\nb\n\nc\n"},
        {"IGES drops empty lines", "a\r\n\r\nb\n\n", "\n", 0, 6, 1, "a\nb\n"},
        {"an empty file stays empty", "", "\n", 0, 31, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(c.before);
        qenFileFilterC filter(c.type, "*.X", "x", 1, 1, 1);
        EXPECT_EQ(filter.RewriteLineEnds(path, c.end, c.force), c.answer);
        EXPECT_EQ(ReadFileBytes(path), c.after);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

TEST_F(LineEndRewrite, ALongLineStaysOneLineAndTheFileKeepsItsMode) {
    const std::string line(10000, 'x');
    const std::string path = Write(line + "\r\n" + line + "\r\n");
    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(FILTER_RewriteLineEnds(path, "\n", false, false), 1);
    EXPECT_EQ(ReadFileBytes(path), line + "\n" + line + "\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A user file named like the old temporary ("<path>B") is never touched; a file that cannot be
// read, or a folder where no temporary file can be made, answers 0 and changes nothing.
TEST_F(LineEndRewrite, FailuresKeepTheOriginalAndAnswerZero) {
    const std::string path = Write("a\r\nb\r\n");
    ASSERT_TRUE(WriteFileBytes(path + "B", "mine"));
    EXPECT_EQ(FILTER_RewriteLineEnds(path, "\n", false, false), 1);
    EXPECT_EQ(ReadFileBytes(path + "B"), "mine");
    EXPECT_EQ(FILTER_RewriteLineEnds(dir.file("missing.txt"), "\n", false, false), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.txt")));
    EXPECT_EQ(FILTER_RewriteLineEnds(dir.path().string(), "\n", true, false), 0) << "a folder";
    // /proc takes no new files: the temporary file cannot be made.
    const std::string before = ReadFileBytes("/proc/self/comm");
    if (!before.empty()) {
        EXPECT_EQ(FILTER_RewriteLineEnds("/proc/self/comm", "\r\n", true, false), 0);
    }
}

}  // namespace
}  // namespace zdtest
