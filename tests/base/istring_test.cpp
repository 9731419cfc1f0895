// Tests of the localised string table: loading a hand-made language file, fetching and use
// counts, marker expansion, damaged files, the language choice and list, and the compiler.
#include "base/istring.h"

#include "base/app_tree_fixture.h"
#include "base/current_language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include "common/test_support.h"

using zdtest::AppTreeTest;
using zdtest::BuildLanguageFile;
using zdtest::LanguageTexts;
using zdtest::ReadFileBytes;
using Texts = std::vector<std::string>;

namespace {

// Runs the string table against files made inside each test, against two fixture files and against
// the shipped master text. Tests that hand bytes straight to a local IString need no folder tree.
// The others derive from this fixture, put language and ini files into a temporary tree, call
// IString_LoadTable and then read the global gIString, so their files must be in place before the
// load. Where an ini file changes between two loads, the ini documents are reset as well. The
// compile tests go the other way, from master text to a .lng file, and read the result back
// through the same loader.
class StringTableTest : public AppTreeTest {
protected:
    // The table of a language file given as bytes.
    static std::string Text(IString& table, uint32_t id) { return table.GetString(id); }
};

// Sets an environment variable for the life of the object, restoring it afterwards.
class ScopedEnv {
public:
    // The old value is copied into a string at once, because the pointer getenv returns need not
    // stay valid after the setenv or unsetenv that follows.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        // A null value means the variable must be absent during the test, which is not the same as
        // being set to an empty string.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that did not exist before is removed again, so nothing leaks into the tests that
    // run later in the same process. Several objects in one block are undone in reverse order of
    // their making.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Held as a bare pointer and used again in the destructor, so the name must outlive the
    // object. The tests pass string literals.
    const char* name_;
    // Empty optional: the variable was not set. An engaged but empty string: it was set to
    // nothing. The destructor treats the two differently.
    std::optional<std::string> old_;
};

} // namespace

// ---- loading and fetching ----------------------------------------------------------------------

TEST_F(StringTableTest, HandMadeFixtureLoads) {
    InstallLanguage("Test", ReadFileBytes(zdtest::FixturePath("strings/Strings_Test.lng")));
    // ASSERT rather than EXPECT, since the lines below dereference gIString and would crash after
    // a failed load.
    ASSERT_TRUE(IString_LoadTable());
    ASSERT_NE(gIString, nullptr);
    EXPECT_EQ(IString_CurrentLanguage(), "Test");
    EXPECT_EQ(gIString->Version(), 1);
    EXPECT_EQ(gIString->Count(), 3u);
    EXPECT_STREQ(gIString->GetString(1), "First");
    EXPECT_STREQ(gIString->GetString(2), "Middle");
    EXPECT_STREQ(gIString->GetString(3), "Last");
    EXPECT_EQ(gIString->UnknownRequests(), 0);
    // With three entries the valid ids are 1 to 3. Zero, the first id past the end and two huge
    // ones each give an empty string instead of null, and each raises the unknown count by one,
    // which makes the 4 checked below.
    for (uint32_t id : {0u, 4u, 1000000000u, 0xFFFFFFFFu})
        EXPECT_STREQ(gIString->GetString(id), "") << id;
    EXPECT_EQ(gIString->UnknownRequests(), 4);
    // Unloading clears the global pointer and the language name together, so code that keeps
    // gIString in a variable of its own must not use it past this call.
    IString_UnloadTable();
    EXPECT_EQ(gIString, nullptr);
    EXPECT_EQ(IString_CurrentLanguage(), "");
}

// An entry of length 0 is a known entry: it gives the same empty string as a bad id, but the
// unknown count stays at 0. Each fetch raises both the current and the total count of its id, and
// a release lowers just the current one. Two fetches and one release of id 1 thus leave 1 in use
// and 2 in all.
TEST(StringTable, UseCountsAndEmptyEntries) {
    IString table;
    ASSERT_TRUE(table.LoadFromBytes(BuildLanguageFile({"a", "", "c"})));
    EXPECT_STREQ(table.GetString(2), "");  // length 0
    EXPECT_EQ(table.UnknownRequests(), 0);
    table.GetString(1);
    table.GetString(1);
    EXPECT_EQ(table.UsesNow(1), 2);
    table.ReleaseString(1);
    EXPECT_EQ(table.UsesNow(1), 1);
    EXPECT_EQ(table.UsesInAll(1), 2);
    table.ReleaseString(0);
    table.ReleaseString(9);  // nothing happens
}

TEST(StringTable, EntryThatCarriesAnotherIdIsUnknown) {
    std::string bytes = BuildLanguageFile({"a", "b"});
    // Offset 20 is the low byte of a big-endian id: 8 bytes of file header, 9 for the first entry
    // (4 of id, 4 of length, 1 of text), then the last of the second id's four bytes. The file
    // still loads, because sizes and count agree; the mismatch shows when id 2 is fetched.
    bytes[8 + 9 + 3] = 7;  // the second entry's id becomes 7
    IString table;
    ASSERT_TRUE(table.LoadFromBytes(bytes.data(), bytes.size()));
    EXPECT_STREQ(table.GetString(2), "");
    EXPECT_EQ(table.UnknownRequests(), 1);
}

TEST_F(StringTableTest, StringRefFetchesAndReleases) {
    {
        // No table has been loaded at this point of the test, so the reference must cope with
        // having nothing to fetch from and still return an empty string, not null.
        IStringRef none(1);
        EXPECT_FALSE(none.HasText());
        EXPECT_STREQ(none.Text(), "");
    }
    InstallLanguage("Test", BuildLanguageFile({"hello"}));
    ASSERT_TRUE(IString_LoadTable());
    {
        // The inner block matters: the use count is 1 while the reference lives and must be back
        // at 0 once its destructor has run, which the check after the block reads.
        IStringRef ref(1);
        EXPECT_STREQ(ref.Text(), "hello");
        EXPECT_EQ(gIString->UsesNow(1), 1);
    }
    EXPECT_EQ(gIString->UsesNow(1), 0);
}

TEST(StringTable, MarkerExpansion) {
    // Ids are chosen around 50, whose text replaces the option marker. One marker of each kind is
    // replaced per entry, the option marker first and the break marker after it, so the order of
    // the entries and of the two steps decides what comes out.
    std::map<uint32_t, std::string> texts{
        {10, "A$$BR$$B$$BR$$C"},
        {20, "Hold $$OPTION_EQ$$ and click"},   // before id 50: its text as read
        {50, "Alt$$BR$$Gr"},
        {51, "Press $$OPTION_EQ$$ now $$OPTION_EQ$$"},  // after id 50: its expanded text
        {52, "$$OPTION_EQ$$$$BR$$"},
    };
    IString table;
    ASSERT_TRUE(table.LoadFromBytes(BuildLanguageFile(LanguageTexts(60, texts))));
    // Two break markers went in and one is left: the first becomes a carriage return and the
    // second stays as typed.
    EXPECT_STREQ(table.GetString(10), "A\rB$$BR$$C");
    // Entry 50 has not been expanded yet when entry 20 is handled, so its raw break marker is
    // inserted: "Hold Alt$$BR$$Gr and click". The break step that follows then turns that marker
    // into the carriage return.
    EXPECT_STREQ(table.GetString(20), "Hold Alt\rGr and click");
    EXPECT_STREQ(table.GetString(50), "Alt\rGr");
    EXPECT_STREQ(table.GetString(51), "Press Alt\rGr now $$OPTION_EQ$$");
    // The inserted text is already expanded, so the entry's own break marker is replaced.
    EXPECT_STREQ(table.GetString(52), "Alt\rGr\r");

    // Fewer than 50 entries: the option marker stays.
    IString small;
    // Entry 50 does not exist here, so there is nothing to insert. The break marker does not
    // depend on it and is still replaced in the second entry.
    ASSERT_TRUE(small.LoadFromBytes(BuildLanguageFile({"x $$OPTION_EQ$$", "a$$BR$$"})));
    EXPECT_STREQ(small.GetString(1), "x $$OPTION_EQ$$");
    EXPECT_STREQ(small.GetString(2), "a\r");

    // No fixed buffer: a long text expands whole.
    std::string longText(3000, 'x');
    IString big;
    // The result is 3000 + 1 + 3000 = 6001 characters, compared as a whole so that a cut at any
    // length would show.
    ASSERT_TRUE(big.LoadFromBytes(BuildLanguageFile({longText + "$$BR$$" + longText})));
    EXPECT_EQ(std::string(big.GetString(1)), longText + "\r" + longText);
}

TEST(StringTable, DamagedFilesAreRefusedWithoutReadingPastTheEnd) {
    // The layout behind the offsets used below, all numbers big-endian: version at 0, count at 4,
    // first id at 8, its length at 12, "alpha" at 16 to 20, second id at 21, its length at 25,
    // "beta" at 29. That is 33 bytes in all.
    const std::string good = BuildLanguageFile({"alpha", "beta"});
    // Returns a copy of the good file with one 32-bit field overwritten, highest byte first, so
    // every case starts from undamaged bytes.
    auto with32 = [&good](size_t at, uint32_t v) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The huge values test the arithmetic as well as the bounds. A length of 0xFFFFFFF0 added to
    // the text offset 16 gives 0 in 32 bits, so a check that adds before it compares would take
    // the entry for one that fits.
    const Case cases[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 6)},
        {"entry cut in its header", good.substr(0, 12)},
        {"text cut", good.substr(0, good.size() - 2)},
        {"count past the end", with32(4, 3)},
        {"huge count", with32(4, 0xFFFFFFFFu)},
        {"length past the end", with32(12, 100)},
        {"huge length", with32(12, 0xFFFFFFF0u)},
        {"version 2", BuildLanguageFile({"alpha"}, 2)},
        {"version 0", BuildLanguageFile({"alpha"}, 0)},
    };
    for (const Case& c : cases) {
        // Exact-size heap copies so that the sanitizer build sees any read past the end.
        std::unique_ptr<char[]> exact(new char[c.bytes.size() + 1]);
        std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
        IString table;
        EXPECT_FALSE(table.LoadFromBytes(exact.get(), c.bytes.size())) << c.what;
        // A refused file must leave nothing half loaded: the table counts as not loaded, has no
        // entries and still answers a fetch with an empty string.
        EXPECT_FALSE(table.IsLoaded()) << c.what;
        EXPECT_EQ(table.Count(), 0u) << c.what;
        EXPECT_STREQ(table.GetString(1), "") << c.what;
    }
    // The undamaged bytes load, which shows that the refusals above come from the damage and not
    // from the way the test file is built.
    IString table;
    EXPECT_TRUE(table.LoadFromBytes(good.data(), good.size()));
    EXPECT_STREQ(table.GetString(2), "beta");
}

TEST_F(StringTableTest, DamagedOrOtherVersionFileIsNotLoaded) {
    // The whole file would be 21 bytes (8 of header, 8 of entry header, 5 of text). Cutting at 14
    // ends it in the middle of the length field.
    InstallLanguage("Test", BuildLanguageFile({"alpha"}).substr(0, 14));
    EXPECT_FALSE(IString_LoadTable());
    // A failed load still leaves a table object, only an empty one, so callers may fetch through
    // gIString without a check and get empty strings.
    ASSERT_NE(gIString, nullptr);
    EXPECT_EQ(gIString->Count(), 0u);
    EXPECT_STREQ(gIString->GetString(1), "");
    // Level 3 is the level that the line formatter writes as Warning. The test asks for at least
    // one such record and leaves its wording open.
    EXPECT_FALSE(log.AtLevel(3).empty());

    InstallLanguage("Test", BuildLanguageFile({"alpha"}, 2));
    EXPECT_FALSE(IString_LoadTable());
}

// With no file to read, the load fails but still sets a language name, the built-in default, and
// reports one assertion.
TEST_F(StringTableTest, NoLanguageFileAtAll) {
    EXPECT_FALSE(IString_LoadTable());
    ASSERT_NE(gIString, nullptr);
    EXPECT_EQ(gIString->Count(), 0u);
    EXPECT_EQ(IString_CurrentLanguage(), "English USA");
    EXPECT_EQ(Assertions(), Texts{"Strings file is not found"});
}

// ---- the language choice -----------------------------------------------------------------------

TEST_F(StringTableTest, ChosenLanguageAndItsFallback) {
    InstallLanguage("Test", BuildLanguageFile({"default"}));
    Put(Tree("Strings/win/Strings_Other.lng"), BuildLanguageFile({"other"}));
    Put(User("Strings/Strings.ini"), "[IString]\nLanguage_new=Other\n");
    ASSERT_TRUE(IString_LoadTable());
    EXPECT_EQ(IString_CurrentLanguage(), "Other");
    EXPECT_STREQ(gIString->GetString(1), "other");
    EXPECT_TRUE(Assertions().empty());

    // The first load has already read the settings, so the ini documents are reset before the file
    // is rewritten. The second load has to see the new choice on disk.
    ResetIniFileDocuments();
    Put(User("Strings/Strings.ini"), "[IString]\nLanguage_new=Missing\n");
    // A missing chosen language is no failure as long as the default one loads: the call returns
    // true, and the current language names what was really loaded, not what was asked for.
    ASSERT_TRUE(IString_LoadTable());
    EXPECT_EQ(IString_CurrentLanguage(), "Test");
    EXPECT_STREQ(gIString->GetString(1), "default");
    // The first load reported nothing, as checked above, so this one assertion belongs to the
    // failed search for the chosen language.
    EXPECT_EQ(Assertions(), Texts{"Strings file is not found"});

    // A name that would leave the strings folder is refused.
    ResetIniFileDocuments();
    Put(Tree("Strings/Strings_Evil.lng"), BuildLanguageFile({"evil"}));
    Put(User("Strings/Strings.ini"), "[IString]\nLanguage_new=../Strings_Evil\n");
    ASSERT_TRUE(IString_LoadTable());
    EXPECT_EQ(IString_CurrentLanguage(), "Test");
}

TEST_F(StringTableTest, UserStringsIniIsCopiedFromTheShippedOne) {
    InstallLanguage("Test", BuildLanguageFile({"x"}));
    // FALSE keeps this load from compiling anything. With TRUE the load would also rewrite the
    // switch, as CreateFileSwitchCompilesAtLoading shows, and the texts could no longer be
    // compared byte for byte.
    Put(Tree("Strings/Strings.ini"), "[IString]\nCreateFile=FALSE\n");
    ASSERT_TRUE(IString_LoadTable());
    EXPECT_EQ(ReadFileBytes(User("Strings/Strings.ini")), "[IString]\nCreateFile=FALSE\n");
}

TEST_F(StringTableTest, AutomaticLanguageFollowsTheSystem) {
    InstallLanguage("Test", BuildLanguageFile({"default"}));
    // The keys are language codes without region or encoding: "de_DE.UTF-8" is looked up as "de"
    // and gives German.
    Put(Tree("Strings/StrSysIds.ini"),
        "[Common]\nDefaultLanguage=Test\n\n[Windows]\nde=German\nfr=\n");
    Put(Tree("Strings/win/Strings_German.lng"), BuildLanguageFile({"Deutsch"}));
    Put(User("Strings/Strings.ini"), "[IString]\nLanguage_new=Auto\n");
    {
        // LC_ALL is the variable that overrides LC_MESSAGES and LANG, so setting it alone fixes
        // the result whatever the machine running the test has set.
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(IString_AutoLanguage(), "German");
        ASSERT_TRUE(IString_LoadTable());
        EXPECT_EQ(IString_CurrentLanguage(), "German");
        EXPECT_STREQ(gIString->GetString(1), "Deutsch");
    }
    {
        ScopedEnv all("LC_ALL", "fr_FR.UTF-8");  // an empty value: the default language
        EXPECT_EQ(IString_AutoLanguage(), "Test");
    }
    {
        // The "C" locale names no language. The other two variables are removed for this block so
        // that the machine's own settings cannot supply one, and the default language is what
        // remains.
        ScopedEnv all("LC_ALL", "C");
        ScopedEnv messages("LC_MESSAGES", nullptr);
        ScopedEnv lang("LANG", nullptr);
        EXPECT_EQ(IString_AutoLanguage(), "Test");
    }
}

TEST_F(StringTableTest, DefaultLanguage) {
    // No StrSysIds.ini exists yet, so the built-in name comes back.
    EXPECT_EQ(IString_DefaultLanguage(), "English USA");
    Put(Tree("Strings/StrSysIds.ini"), "[Common]\nDefaultLanguage=Swedish\n");
    ResetIniFileDocuments();
    EXPECT_EQ(IString_DefaultLanguage(), "Swedish");
    ResetIniFileDocuments();
    // A default language with a slash in it is not accepted, since the name becomes part of a file
    // name. The result is the built-in default, as if the key were missing.
    Put(Tree("Strings/StrSysIds.ini"), "[Common]\nDefaultLanguage=a/b\n");
    EXPECT_EQ(IString_DefaultLanguage(), "English USA");
}

TEST(StringTableNames, LanguageFileNames) {
    EXPECT_EQ(IString_LanguageFileName("German"), "Strings_German.lng");
    EXPECT_STREQ(IString::LanguageKey(), "Language_new");
    struct Case {
        const char* file;
        const char* language;  // null: not a language file
    };
    // The rules these rows fix: the prefix may start with a capital or small s but is otherwise
    // matched by case, the underscore is required, and the language runs to the first dot or to
    // the end of the name. An empty language is refused.
    const Case cases[] = {
        {"Strings_French.lng", "French"}, {"strings_German.x.lng", "German"},
        {"Strings_English USA.lng", "English USA"}, {"Strings_NoDot", "NoDot"},
        {"StringsFrench.lng", nullptr},   {"STRINGS_French.lng", nullptr},
        {"Strings_.lng", nullptr},        {"Strings", nullptr},
    };
    for (const Case& c : cases) {
        // Preset so that a refused name can be seen to leave the caller's string untouched.
        std::string language = "unchanged";
        EXPECT_EQ(IString_LanguageFromFileName(c.file, language), c.language != nullptr) << c.file;
        EXPECT_EQ(language, c.language ? c.language : "unchanged") << c.file;
    }
}

TEST_F(StringTableTest, LanguageListWithoutFiles) {
    Texts names;
    IString::ListLanguages(names, false);
    // With no language files present, a built-in list of eight names is returned instead of an
    // empty one.
    EXPECT_EQ(names, (Texts{"English USA", "French", "German", "Italian", "Portuguese", "Russian",
                            "Swedish", "English UK"}));
    names.clear();
    IString::ListLanguages(names, true);
    // The flag adds two entries after the eight, "English" and "UK", which stand as separate names
    // at indexes 8 and 9.
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(names[8], "English");
    EXPECT_EQ(names[9], "UK");
}

TEST_F(StringTableTest, LanguageListWithFiles) {
    // The contents are just "x", which is no valid language file, so the list is made from file
    // names alone. The last three fail on the missing underscore, the capitals and the extension.
    for (const char* name : {"Strings_French.lng", "strings_German.old.lng", "StringsBad.lng",
                             "STRINGS_Caps.lng", "Strings_Text.txt"})
        Put(Tree(std::string("Strings/win/") + name), "x");
    Texts names;
    IString::ListLanguages(names, false);
    // The two names found on disk come first. The default language has no file here and is
    // appended after them.
    EXPECT_EQ(names, (Texts{"French", "German", "English USA"}));
    // A default language among them is not added again.
    Put(Tree("Strings/StrSysIds.ini"), "[Common]\nDefaultLanguage=French\n");
    names.clear();
    IString::ListLanguages(names, false);
    EXPECT_EQ(names, (Texts{"French", "German"}));
    // Language files in a data root count too.
    Put(User("Strings/win/Strings_Italian.lng"), "x");
    names.clear();
    IString::ListLanguages(names, false);
    EXPECT_EQ(names, (Texts{"French", "German", "Italian"}));
}

// ---- compiling ---------------------------------------------------------------------------------

TEST_F(StringTableTest, CompiledMasterEqualsTheHandMadeFile) {
    const std::string out = root + "out.lng";
    IStringCompileResult result =
        IString_CompileFile(zdtest::FixturePath("strings/Master_Strings_Test"), out,
                            root + "report.log");
    // The result is compared byte for byte with a file that was not made by this compiler, so a
    // mistake shared by the compiler and the loader cannot hide.
    EXPECT_TRUE(result.compiled);
    EXPECT_EQ(result.lines, 3);
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(zdtest::FixturePath("strings/Strings_Test.lng")));
    EXPECT_EQ(ReadFileBytes(root + "report.log"),
              "Parsing file " + zdtest::FixturePath("strings/Master_Strings_Test") +
                  "\n\nNo errors found.\n");
}

TEST_F(StringTableTest, BlankLinesGetPlaceholdersAndAreReported) {
    Put(root + "master", "one\ntwo\n\nfour\r\n");
    IStringCompileResult result = IString_CompileFile(root + "master", root + "x.lng", root + "r");
    // A blank line counts as an error in the report but does not stop the compile; compiled and
    // errors have to be read separately.
    EXPECT_TRUE(result.compiled);
    EXPECT_EQ(result.errors, 1);
    EXPECT_EQ(ReadFileBytes(root + "r"), "Parsing file " + root +
                                             "master\n\nLine: 3 BLANK LINE FOUND\n\n1 error found.\n");
    IString table;
    ASSERT_TRUE(table.LoadFromBytes(ReadFileBytes(root + "x.lng")));
    EXPECT_EQ(table.Count(), 4u);
    // The placeholder takes the blank line's place, because a text's id is its line number. If the
    // line were skipped, "four" would move from id 4 to id 3.
    EXPECT_STREQ(table.GetString(3), "3 BLANK LINE FOUND");
    EXPECT_STREQ(table.GetString(4), "four");

    // Two blank lines at the very start are both counted, and the report's last line changes from
    // "1 error" to "2 errors".
    Put(root + "master", "\n\nthree\n");
    result = IString_CompileFile(root + "master", root + "x.lng", root + "r");
    EXPECT_EQ(result.errors, 2);
    const std::string report = ReadFileBytes(root + "r");
    EXPECT_NE(report.find("Line: 1 BLANK LINE FOUND\nLine: 2 BLANK LINE FOUND\n\n2 errors found.\n"),
              std::string::npos);
}

TEST_F(StringTableTest, FailedCompileLeavesTheOldFile) {
    Put(root + "old.lng", "old");
    IStringCompileResult result =
        IString_CompileFile(root + "no-master", root + "old.lng", root + "r");
    // Without a master the output file is left as it was. The report is still written and counts
    // no errors, so the compiled flag is what tells a caller that nothing was made.
    EXPECT_FALSE(result.compiled);
    EXPECT_EQ(ReadFileBytes(root + "old.lng"), "old");
    EXPECT_EQ(ReadFileBytes(root + "r"), "Parsing file " + root + "no-master\n\nNo errors found.\n");
    Put(root + "master", "a\n");
    // Here the master can be read but the output's folder does not exist. That also has to come
    // back as not compiled.
    result = IString_CompileFile(root + "master", root + "missing-dir/x.lng", root + "r");
    EXPECT_FALSE(result.compiled);
}

TEST_F(StringTableTest, CreateFileSwitchCompilesAtLoading) {
    Put(Tree("Strings/StrSysIds.ini"), "[Common]\nDefaultLanguage=Test\n");
    // No .lng file is put into the tree. The load can succeed only by compiling this master first.
    Put(Tree("Strings/win/Master_Strings_Test"), "compiled\n");
    Put(Tree("Strings/Strings.ini"), "[IString]\nCreateFile=TRUE\n");
    ASSERT_TRUE(IString_LoadTable());
    EXPECT_STREQ(gIString->GetString(1), "compiled");
    // The table is unloaded and the ini documents are reset so that the switch is read again from
    // the file, as the next start of the program would find it.
    IString_UnloadTable();
    ResetIniFileDocuments();
    IniFile switches(Tree("Strings/Strings.ini"), false);
    EXPECT_FALSE(switches.GetBOOL("IString", "CreateFile", true));  // one shot
    // The report goes to the user's temp folder, and the path in it is written as it was joined,
    // with "../" still inside.
    EXPECT_EQ(ReadFileBytes(User("temp/StringErrors.log")),
              "Parsing file " + Program() + "../Strings/win/Master_Strings_Test\n\nNo errors found.\n");
}

TEST_F(StringTableTest, MasterFileFolderFromTheUsersSettings) {
    Put(Tree("Strings/StrSysIds.ini"), "[Common]\nDefaultLanguage=Test\n");
    Put(root + "masters/Master_Strings_Test", "from masters\n");
    // The master lies outside the tree, so a successful compile shows that the folder came from
    // the user's settings. The output still goes to the tree's win folder.
    Put(User("Strings/Strings.ini"), "[IString]\nMasterFileFolder=" + root + "masters/\n");
    EXPECT_TRUE(IString::CompileMasterFile("Test", ""));
    IString table;
    ASSERT_TRUE(table.LoadFromBytes(ReadFileBytes(Tree("Strings/win/Strings_Test.lng"))));
    EXPECT_STREQ(table.GetString(1), "from masters");
    // The other platform's folder, and refused names.
    EXPECT_TRUE(IString::CompileMasterFile("Test", "mac\\"));
    EXPECT_TRUE(IsFile(Tree("Strings/mac/Strings_Test.lng")));
    // Both arguments become parts of a path, so each is tested with "../" and must be refused.
    EXPECT_FALSE(IString::CompileMasterFile("../Test", ""));
    EXPECT_FALSE(IString::CompileMasterFile("Test", "../"));
}

TEST_F(StringTableTest, ShippedMasterCompilesWithoutErrors) {
    const std::string master =
        zdtest::SourceDir() + "/data/Strings/win/Master_Strings_English USA";
    IStringCompileResult result = IString_CompileFile(master, root + "en.lng", root + "r");
    ASSERT_TRUE(result.compiled);
    EXPECT_EQ(result.errors, 0);
    IString table;
    ASSERT_TRUE(table.LoadFromBytes(ReadFileBytes(root + "en.lng")));
    // Ids are line numbers, so these two fixed texts give an alarm when a line is added or removed
    // somewhere above them.
    EXPECT_STREQ(table.GetString(605), "Untitled");
    EXPECT_STREQ(table.GetString(4086), "Millimeters");
    // A lower bound, so that new texts can be appended at the end without touching this test.
    EXPECT_GE(table.Count(), 5577u);
}

// Every prompt of the shipped table that is a sentence (it tells the user what to do: a verb of
// the tools' prompts, then a word in lower case, so that a command's name such as "Place Point"
// is no prompt) ends with its punctuation. The hover tips among such texts stand as they are.
TEST_F(StringTableTest, EveryPromptOfTheShippedTableEndsItsSentence) {
    const std::string master =
        zdtest::SourceDir() + "/data/Strings/win/Master_Strings_English USA";
    IStringCompileResult result = IString_CompileFile(master, root + "en.lng", root + "r");
    ASSERT_TRUE(result.compiled);
    IString table;
    ASSERT_TRUE(table.LoadFromBytes(ReadFileBytes(root + "en.lng")));
    static const char* const kVerbs[] = {"Click", "Pick",        "Select",      "Choose",
                                         "Drag",  "Type",        "Enter",       "Hold",
                                         "Press", "Place",       "Double-click", "Shift-click",
                                         "Release", "Give",      "Indicate",    "Specify"};
    // Hover tips: the Select cell's and the eyedropper's, the layer rows' and the tree's (joined
    // with " / "), and the owner-drawn list's.
    static const uint32_t kTips[] = {1587, 2675, 3188, 3217, 3218, 3220, 3221, 4761};
    // The texts not written yet stand in the file as "[text N]" on their line: they are not
    // fetched (a fetch of one is recorded as a text the program shows without words).
    std::vector<bool> unwritten(table.Count() + 1, false);
    {
        std::istringstream lines(ReadFileBytes(master));
        std::string line;
        // The line read on each turn belongs to the current id, so ids and lines must advance
        // together. The loop also ends when the file runs out first.
        for (uint32_t id = 1; id <= table.Count() && std::getline(lines, line); ++id)
            unwritten[id] = line == "[text " + std::to_string(id) + "]";
    }
    int prompts = 0;
    for (uint32_t id = 1; id <= table.Count(); ++id) {
        if (unwritten[id])
            continue;
        const std::string text = table.GetString(id);
        const size_t space = text.find(' ');
        // Lets through texts with at least two spaces whose second word starts in lower case.
        // "Place Point" fails on the capital P, and a two-word text such as "Select all" fails for
        // want of a second space. The size test comes before the index, so a text ending in its
        // first space is not read past its end.
        if (space == std::string::npos || space + 1 >= text.size() ||
            !std::islower(static_cast<unsigned char>(text[space + 1])) ||
            text.find(' ', space + 1) == std::string::npos)
            continue;
        const std::string verb = text.substr(0, space);
        // The first word must equal a listed verb exactly, so "Clicking" or "click" does not
        // count. The listed tips are left out by id and have to be renumbered here if their lines
        // move.
        if (std::find(std::begin(kVerbs), std::end(kVerbs), verb) == std::end(kVerbs) ||
            std::find(std::begin(kTips), std::end(kTips), id) != std::end(kTips))
            continue;
        ++prompts;
        const char last = text.back();
        EXPECT_TRUE(last == '.' || last == '?' || last == '!' || last == ':')
            << "text " << id << " ends its sentence without punctuation: \"" << text << "\"";
    }
    // Without this floor the test would pass when the filter above matched nothing at all.
    EXPECT_GT(prompts, 300) << "the prompts were found";
}
