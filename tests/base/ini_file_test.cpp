// Tests of the settings files: shared documents and when the disk changes, typed getters and
// setters with their text forms, merging, and the protection of files that failed to read.
#include "base/ini_file.h"

#include "base/ini_log_capture.h"
#include "common/test_support.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using zdtest::CapturedRecord;
using zdtest::LogCapture;
using Texts = std::vector<std::string>;

namespace {

// GoogleTest builds a new fixture object for each test, so each one gets its own folder and its
// own log capture. The table of open documents is global and outlives them, which is why it has to
// be emptied separately.
class IniFileTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, so handles that are locals there have already closed
    // and done their writing. What the reset removes is whatever a test left in the global table,
    // which the next test would otherwise find there.
    void TearDown() override { ResetIniFileDocuments(); }

    // The bytes go out as given, so each test spells its own CRLF line ends and can later compare
    // the file byte for byte. The check is an EXPECT because the fatal ASSERT forms can't be used
    // in a function that returns a value.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = dir.file(name);
        EXPECT_TRUE(zdtest::WriteFileBytes(path, bytes));
        return path;
    }
    // Keeps only the message texts of one level, in the order logged, for tests that don't care
    // about the scopes. In the records checked here, level 4 carries errors and level 3 warnings.
    std::vector<std::string> TextsAt(int32_t level) const {
        std::vector<std::string> out;
        for (const CapturedRecord& r : log.AtLevel(level))
            out.push_back(r.text);
        return out;
    }

    zdtest::TempDir dir;
    LogCapture log;
};



} // namespace

// ---- sharing and when the disk changes ---------------------------------------------------------

TEST(IniSamePathTest, Table) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // The rule works on the text of the path: letter case and the kind of slash don't count, and a
    // ".." removes the folder name before it. So "/home/u/x/../../a.ini" loses "x", then "u", and
    // equals "/home/a.ini", while "/home/u/../a.ini" becomes "/home/a.ini" and therefore differs
    // from "/home/u/a.ini".
    const Case cases[] = {
        {"/home/u/zdPrefs.ini", "/home/u/zdPrefs.ini", true},
        {"/home/u/zdPrefs.ini", "/HOME/U/ZDPREFS.INI", true},
        {"C:\\Prog\\Environ\\a.ini", "c:/prog/environ/A.INI", true},
        {"/home/u/x/../a.ini", "/home/u/a.ini", true},
        {"/home/u/a.ini", "/home/u/x/y/../../a.ini", true},  // consecutive ".." each cancel one
        {"/home/u/x/../../a.ini", "/home/a.ini", true},
        {"/home/u/../a.ini", "/home/u/a.ini", false},
        {"/home/u/./a.ini", "/home/u/a.ini", false},  // "." is not resolved
        {"u/a.ini", "/home/u/a.ini", false},           // nor relative against absolute
        {"/home/u/a.ini", "/home/u/b.ini", false},
        {"/home/u/a.ini", "/home/v/a.ini", false},
        {"a.ini", "A.INI", true},
        {"", "", true},
    };
    // Each pair is tried in both orders, since the answer must not depend on which path was opened
    // first.
    for (const Case& c : cases) {
        EXPECT_EQ(SamePath(c.a, c.b), c.same) << c.a << " vs " << c.b;
        EXPECT_EQ(SamePath(c.b, c.a), c.same) << c.b << " vs " << c.a;
    }
}

TEST_F(IniFileTest, HandlesOnOneFileShareOneDocument) {
    std::string path = Write("Shared.ini", "[S]\r\nk=disk\r\n");
    // Differs from the first path by a backslash, by upper case and by a detour through "sub", a
    // folder this test never creates. The match therefore has to come from the text of the path,
    // not from asking the disk.
    std::string other = dir.path().string() + "\\sub/..\\SHARED.INI";
    IniFile first(path);
    {
        IniFile second(other, false);
        // Comparing addresses proves that there is one document; equal contents alone could also
        // come from two separate reads of the file.
        EXPECT_EQ(&first.SharedDocument(), &second.SharedDocument());
        EXPECT_EQ(first.SharedDocument().m_useCount, 2);
        EXPECT_EQ(gIniFileDocuments.size(), 1u);
        EXPECT_EQ(second.GetFileName(), path);  // the name of the first opening
        first.SetString("S", "k", "memory");
        EXPECT_EQ(second.GetString("S", "k", "x"), "memory");
    }
    // Closing the second handle only lowers the count. The first handle still holds the document
    // with its change, so nothing may reach the disk yet.
    EXPECT_EQ(first.SharedDocument().m_useCount, 1);
    EXPECT_EQ(zdtest::ReadFileBytes(path), "[S]\r\nk=disk\r\n");  // not yet written
}

TEST_F(IniFileTest, DiskChangesOnlyWhenLastHandleClosesAfterWritableChange) {
    // There is no empty line before [S], whereas the writer puts one before a section, as the
    // expected bytes further down show. Any rewrite would thus alter the file, even one that saves
    // unchanged settings, so equal bytes prove that no write took place.
    const std::string original = "[S]\r\nk=1\r\n";
    std::string path = Write("t.ini", original);

    // A read-only handle changes memory only.
    {
        IniFile ro(path, false);
        ro.SetString("S", "k", "2");
        ro.DeleteSection("S");
        ro.Clear();
    }
    EXPECT_EQ(zdtest::ReadFileBytes(path), original);

    // Sorting alone never rewrites.
    {
        IniFile rw(path, true);
        rw.SortSections(false);
    }
    EXPECT_EQ(zdtest::ReadFileBytes(path), original);

    // A writable change is written only when the last handle goes, with every handle's change.
    {
        // Held by pointer so that the writable handle can be closed first, while the read-only one
        // is still open. With two plain locals the writable one, declared first, would be closed
        // last, and the case under test would not arise.
        auto rw = std::make_unique<IniFile>(path, true);
        IniFile ro(path, false);
        ro.SetString("S", "fromReadOnly", "a");
        rw->SetString("S", "k", "3");
        // The document is now modified but still in use, so this close must leave the file alone.
        // The write follows at the end of the block, when the read-only handle closes as the last
        // one.
        rw.reset();
        EXPECT_EQ(zdtest::ReadFileBytes(path), original);
    }
    // The changed entry keeps its place and the new one goes to the end of the section. The
    // read-only handle's entry is saved too, because the change made through the writable handle
    // causes the whole shared document to be written.
    EXPECT_EQ(zdtest::ReadFileBytes(path), "\r\n[S]\r\nk=3\r\nfromReadOnly=a\r\n");

    // A later opening reads the file anew.
    ASSERT_TRUE(zdtest::WriteFileBytes(path, "[S]\r\nk=changed on disk\r\n"));
    IniFile again(path);
    EXPECT_EQ(again.GetString("S", "k", ""), "changed on disk");
}

TEST_F(IniFileTest, MissingFileStartsEmptyAndIsCreatedWhenChanged) {
    std::string path = dir.file("new.ini");
    {
        IniFile ini(path);
        bool used = false;
        // The pointer for the parsed flag may be null; a caller asks only for the flags it needs.
        EXPECT_EQ(ini.GetUINT32("S", "k", 7, nullptr, &used), 7u);
        EXPECT_TRUE(used);
        EXPECT_FALSE(ini.HasSection("S"));
    }
    // Opening and reading a missing file doesn't create it; only a change does, as the next block
    // shows.
    EXPECT_FALSE(std::filesystem::exists(path));
    {
        IniFile ini(path);
        ini.SetString("S", "k", "v");
    }
    EXPECT_EQ(zdtest::ReadFileBytes(path), "\r\n[S]\r\nk=v\r\n");
    // A missing file counts as a normal start, so neither opening logs anything.
    EXPECT_TRUE(log.records.empty());
}

TEST_F(IniFileTest, FileWithSyntaxErrorIsNeverOverwritten) {
    const std::string original = "[A]\r\nx=1\r\nthis line has no equals sign\r\n[B]\r\ny=2\r\n";
    std::string path = Write("broken.ini", original);
    {
        IniFile ini(path);
        EXPECT_EQ(ini.GetString("A", "x", ""), "1");  // what stood before the bad line
        EXPECT_FALSE(ini.HasSection("B"));
        // These two calls make the document modified, so the close has something it would normally
        // save. Without them the file would stay as it is anyway, and the test would not show the
        // protection.
        ini.SetString("A", "x", "changed");
        ini.Clear();
        ASSERT_EQ(log.AtLevel(4).size(), 1u);
        EXPECT_EQ(log.AtLevel(4)[0],
                  (CapturedRecord{4, "IniReader:broken.ini\\ReadLine\\", "(Line 3 Col 0): '=' expected!"}));
    }
    EXPECT_EQ(zdtest::ReadFileBytes(path), original);
    // The refusal to save is reported once, at close, with the full path in quotes, so that the
    // user can learn that changes were lost.
    ASSERT_EQ(log.AtLevel(3).size(), 1u);
    EXPECT_NE(log.AtLevel(3)[0].text.find("'" + path + "'"), std::string::npos);
    EXPECT_EQ(log.AtLevel(3)[0].scopes, "IniFile:broken.ini\\");

    // Not modified: dropped silently.
    log.records.clear();
    { IniFile ini(path); }
    EXPECT_EQ(log.AtLevel(3).size(), 0u);
    EXPECT_EQ(zdtest::ReadFileBytes(path), original);
}

namespace {
// Stands in for the rename step of a write. It sets errno as the real call does on failure,
// because the logged message takes its system error text from there.
int FailingRename(const char*, const char*) {
    errno = ENOSPC;
    return -1;
}
} // namespace

TEST_F(IniFileTest, FailedWriteAtCloseKeepsOldFile) {
    const std::string original = "[S]\r\nk=old\r\n";
    std::string path = Write("keep.ini", original);
    // The replacement must be in place when the handle closes, since that is when the file is
    // written. It is not tied to the fixture, so it has to be undone by hand afterwards, or later
    // tests would fail to save.
    IniWriter::SetRenameFunction(&FailingRename);
    {
        IniFile ini(path);
        ini.SetString("S", "k", "new");
    }
    IniWriter::SetRenameFunction(nullptr);
    EXPECT_EQ(zdtest::ReadFileBytes(path), original);
    EXPECT_EQ(TextsAt(4), Texts{"Can't open file '" + path + "'. System error: " + std::strerror(ENOSPC)});
    // Exactly one directory entry may remain, the old file: a failed save must not leave a
    // temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// ---- getters -----------------------------------------------------------------------------------

TEST_F(IniFileTest, GetStringAndGetBOOL) {
    std::string path = Write("g.ini", "[S]\r\nlong=abcdef\r\nempty=\r\nt1=true\r\nt2=TRUE\r\nf1=False\r\n"
                                      "one=1\r\nyes=yes\r\nspaced= TRUE\r\n");
    IniFile ini(path);
    // Room for three characters and the terminator, so "abcdef" is cut to "abc". The result is the
    // length copied, 3, not the full length of the value.
    char buffer[4];
    bool used = true;
    EXPECT_EQ(ini.GetString("S", "long", "def", buffer, sizeof buffer, &used), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_FALSE(used);
    EXPECT_EQ(ini.GetString("S", "missing", "xy", buffer, sizeof buffer, &used), 2u);
    EXPECT_STREQ(buffer, "xy");
    EXPECT_TRUE(used);
    // An entry that is present but empty counts as a value for strings: the result is "" and the
    // default isn't used. GetBOOL, in the table below, falls back to its default for the same
    // entry.
    EXPECT_EQ(ini.GetString("S", "empty", "xy", buffer, sizeof buffer, &used), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(used);
    // A buffer of one has room for the terminator alone. Starting it with 'z' shows that the
    // terminator really is written.
    char one[1] = {'z'};
    EXPECT_EQ(ini.GetString("S", "long", "", one, 1), 0u);
    EXPECT_EQ(one[0], '\0');

    struct BoolCase {
        const char* entry;
        bool def;
        bool result;
        bool defaultUsed;
    };
    // Only the words true and false count, in any letter case. "1", "yes" and " TRUE" with its
    // leading space give the default, without a log record.
    const BoolCase cases[] = {
        {"t1", false, true, false},  {"t2", false, true, false},    {"f1", true, false, false},
        {"one", false, false, true}, {"yes", false, false, true},   {"empty", true, true, true},
        {"spaced", false, false, true}, {"missing", true, true, true},
    };
    for (const BoolCase& c : cases) {
        // Starts as the opposite of the expected flag, so a getter that forgets to set it fails
        // the check.
        bool flag = !c.defaultUsed;
        EXPECT_EQ(ini.GetBOOL("S", c.entry, c.def, &flag), c.result) << c.entry;
        EXPECT_EQ(flag, c.defaultUsed) << c.entry;
    }
    EXPECT_TRUE(log.records.empty());
}

TEST_F(IniFileTest, IntegerAndDoubleGetters) {
    std::string path = Write("n.ini", "[N]\r\nempty=\r\nexpr=2*(3+4)\r\nhex=0x1F\r\noct=010\r\nbig=70000\r\n"
                                      "neg=-1\r\nfrac=-7.9\r\nword=abc\r\ntrailing=0x10 \r\nhuge=1e30\r\n"
                                      "comma=1,5\r\nhalf=0.5\r\nvast=1e300\r\n");
    IniFile ini(path);
    // One entry is read at four widths. Fractions are cut toward zero, so -7.9 gives -7, which as
    // uint32_t is 0xFFFFFFF9. The 16-bit getters keep the low 16 bits, so 70000 becomes 70000 -
    // 65536 = 4464. The space after "0x10" makes the value fail, although "0x1F" is accepted.
    struct Case {
        const char* entry;
        uint32_t u32;
        int32_t i32;
        uint16_t u16;
        int16_t i16;
        bool parsed;
        bool defaultUsed;
        int warnings;  // "Expression evaluation failed." per getter call
    };
    // Defaults: 11 for every getter.
    const Case cases[] = {
        {"missing", 11, 11, 11, 11, false, true, 0},
        {"empty", 11, 11, 11, 11, false, true, 0},
        {"hex", 31, 31, 31, 31, true, false, 1},    // the C conversion takes "0x" after the warning
        {"oct", 10, 10, 10, 10, true, false, 0},    // the evaluator reads it as decimal
        {"big", 70000, 70000, 4464, 4464, true, false, 0},
        {"neg", 0xFFFFFFFFu, -1, 0xFFFF, -1, true, false, 0},
        {"frac", 0xFFFFFFF9u, -7, 0xFFF9, -7, true, false, 0},
        {"word", 11, 11, 11, 11, false, true, 1},
        {"trailing", 11, 11, 11, 11, false, true, 1},
        {"huge", 11, 11, 11, 11, false, true, 1},  // beyond 64 bits: counts as failed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        bool parsed = !c.parsed, used = !c.defaultUsed;
        log.records.clear();
        EXPECT_EQ(ini.GetUINT32("N", c.entry, 11, &parsed, &used), c.u32);
        EXPECT_EQ(parsed, c.parsed);
        EXPECT_EQ(used, c.defaultUsed);
        EXPECT_EQ(ini.GetINT32("N", c.entry, 11, &parsed, &used), c.i32);
        EXPECT_EQ(ini.GetUINT16("N", c.entry, 11, &parsed, &used), c.u16);
        EXPECT_EQ(ini.GetINT16("N", c.entry, 11, &parsed, &used), c.i16);
        EXPECT_EQ(parsed, c.parsed);
        EXPECT_EQ(used, c.defaultUsed);
        // Four getters run per entry and each one evaluates the text again, so a bad entry logs
        // its warning four times.
        EXPECT_EQ(log.records.size(), static_cast<size_t>(4 * c.warnings));
        for (const CapturedRecord& r : log.records)
            EXPECT_EQ(r.text, "Expression evaluation failed.");
    }
    log.records.clear();
    ini.GetUINT32("N", "word", 1);
    ini.GetINT32("N", "word", 1);
    ASSERT_EQ(log.records.size(), 2u);
    // The scopes name the getter, the file without its folder, the section and the entry, so a
    // warning leads straight to the bad line in the settings.
    EXPECT_EQ(log.records[0], (CapturedRecord{3, "IniFile:GetUINT32:n.ini:N:word\\", "Expression evaluation failed."}));
    EXPECT_EQ(log.records[1].scopes, "IniFile:GetINT32:n.ini:N:word\\");

    bool used = false;
    // The comma serves as a decimal point here, so "1,5" is one number and not a list.
    EXPECT_EQ(ini.GetDFLOAT("N", "comma", 9.0, &used), 1.5);
    EXPECT_FALSE(used);
    EXPECT_EQ(ini.GetDFLOAT("N", "missing", 9.0, &used), 9.0);
    EXPECT_TRUE(used);
    log.records.clear();
    EXPECT_EQ(ini.GetDFLOAT("N", "word", 9.0, &used), 9.0);
    EXPECT_TRUE(used);
    EXPECT_EQ(log.records, (std::vector<CapturedRecord>{
                               {3, "IniFile:GetDFLOAT:n.ini:N:word\\", "Expression evaluation failed."}}));
    EXPECT_EQ(ini.GetFLOAT("N", "half", 2.0f, &used), 0.5f);
    EXPECT_FALSE(used);
    EXPECT_EQ(ini.GetFLOAT("N", "vast", 2.0f, &used), 2.0f);  // beyond the float range
    EXPECT_TRUE(used);
}

TEST_F(IniFileTest, CompoundGetters) {
    std::string path = Write("c.ini", "[C]\r\npt=3.7,-2.2\r\nnocomma=5\r\nfirstEmpty=,3\r\nbad=a,b\r\n"
                                      "rect=1,2,3,4\r\nrect3=1,2,3\r\nd3=1.5,-2,1e3\r\nd3tail=1,2,3,5\r\n"
                                      "ptwrap=70000,1\r\n");
    IniFile ini(path);
    // 99 occurs in none of the values, so it shows later whether a failed call has touched the
    // outputs.
    int16_t x = 99, y = 99;
    EXPECT_TRUE(ini.GetPoint("C", "pt", &x, &y));
    // The parts are evaluated as numbers and cut toward zero: 3.7 gives 3 and -2.2 gives -2, not
    // -3.
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -2);
    EXPECT_TRUE(ini.GetPoint("C", "ptwrap", &x, &y));
    EXPECT_EQ(x, 4464);
    x = y = 99;
    EXPECT_FALSE(ini.GetPoint("C", "nocomma", &x, &y));
    EXPECT_FALSE(ini.GetPoint("C", "firstEmpty", &x, &y));
    EXPECT_FALSE(ini.GetPoint("C", "missing", &x, &y));
    // A missing entry, a missing comma and an empty part make the call fail silently. Only a part
    // that is there but can't be evaluated, as in the next call, logs a warning.
    EXPECT_TRUE(log.records.empty());
    EXPECT_FALSE(ini.GetPoint("C", "bad", &x, &y));
    EXPECT_EQ(log.records, (std::vector<CapturedRecord>{
                               {3, "IniFile:GetPoint:c.ini:C:bad\\", "Expression evaluation failed."}}));
    // On failure the outputs keep their old values, so a caller may fill in its defaults before
    // the call.
    EXPECT_EQ(x, 99);
    EXPECT_EQ(y, 99);

    int16_t l = 0, t = 0, r = 0, b = 0;
    EXPECT_TRUE(ini.GetRect("C", "rect", &l, &t, &r, &b));
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(ini.GetRect("C", "rect3", &l, &t, &r, &b));

    double dx = 0, dy = 0, dz = 0;
    EXPECT_TRUE(ini.GetDFLOAT3("C", "d3", &dx, &dy, &dz));
    EXPECT_EQ(dx, 1.5);
    EXPECT_EQ(dy, -2.0);
    EXPECT_EQ(dz, 1000.0);
    // The last part runs to the end: "3,5" evaluates with the comma as a decimal point.
    EXPECT_TRUE(ini.GetDFLOAT3("C", "d3tail", &dx, &dy, &dz));
    EXPECT_EQ(dz, 3.5);
    EXPECT_FALSE(ini.GetDFLOAT3("C", "pt", &dx, &dy, &dz));
}

TEST_F(IniFileTest, ColourRule) {
    std::string path = Write("rgb.ini", "[C]\r\nsteps=255,128,0\r\nfractions=1,0.5,0\r\nbig=300,0,0\r\n"
                                        "negative=-5,2,0.25\r\n");
    IniFile ini(path);
    struct Case {
        const char* entry;
        float r, g, b;
        Texts errors;
    };
    // Each component is judged by itself: above 1 it is a step of 255, otherwise a fraction. In
    // "-5,2,0.25" the 2 becomes 2/255 while 0.25 stays. Values out of range are reported and
    // limited, 300 to 1 and -5 to 0, and the call still succeeds.
    const Case cases[] = {
        {"steps", 1.0f, static_cast<float>(128 / 255.0), 0.0f, {}},
        {"fractions", 1.0f, 0.5f, 0.0f, {}},
        {"big", 1.0f, 0.0f, 0.0f, {"Color component too big."}},
        {"negative", 0.0f, static_cast<float>(2 / 255.0), 0.25f, {"Color component < 0."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        log.records.clear();
        float r = -1, g = -1, b = -1;
        EXPECT_TRUE(ini.GetRGB("C", c.entry, &r, &g, &b));
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(TextsAt(4), c.errors);
        for (const CapturedRecord& rec : log.records)
            EXPECT_EQ(rec.scopes, std::string("IniFile:GetRGB:rgb.ini:C:") + c.entry + "\\");
    }
    uint8_t r8 = 0, g8 = 0, b8 = 0;
    EXPECT_TRUE(ini.GetRGB8("C", "steps", &r8, &g8, &b8));
    EXPECT_EQ((std::vector<int>{r8, g8, b8}), (std::vector<int>{255, 128, 0}));
}

TEST_F(IniFileTest, SetRGBReadsBackEveryByteValue) {
    std::string path = dir.file("all.ini");
    {
        IniFile ini(path);
        // Green runs opposite to red and blue, so swapped components would show, and each byte
        // value passes through all three.
        for (int v = 0; v < 256; ++v) {
            auto c = static_cast<uint8_t>(v);
            ini.SetRGB("RGB", ("c" + std::to_string(v)).c_str(), c, static_cast<uint8_t>(255 - v), c);
        }
        ini.SetRGB("RGB", "ones", 1, 1, 1);
        ini.SetRGB("RGB", "mixed", 255, 128, 0);
        // A written "1" would be read back as full intensity, because 1 counts as a fraction. Byte
        // value 1 is therefore stored as 1/255 = 0.00392157, while 255, 128 and 0 can stand as
        // whole numbers.
        EXPECT_EQ(ini.GetString("RGB", "ones", ""), "0.00392157,0.00392157,0.00392157");
        EXPECT_EQ(ini.GetString("RGB", "mixed", ""), "255,128,0");
    }
    IniFile ini(path);  // through the disk
    for (int v = 0; v < 256; ++v) {
        uint8_t r = 0, g = 0, b = 0;
        ASSERT_TRUE(ini.GetRGB8("RGB", ("c" + std::to_string(v)).c_str(), &r, &g, &b));
        EXPECT_EQ(r, v);
        EXPECT_EQ(g, 255 - v);
        EXPECT_EQ(b, v);
    }
    EXPECT_TRUE(log.records.empty());
}

TEST_F(IniFileTest, GetVersion) {
    std::string path = Write("v.ini", "[V]\r\nok=2.1.15\r\nshort=2.1\r\ntail=2.1.15b\r\nhex=0x10.010.3\r\n"
                                      "empty=\r\n");
    IniFile ini(path);
    uint32_t major = 0, minor = 0, incr = 0;
    EXPECT_TRUE(ini.GetVersion("V", "ok", &major, &minor, &incr));
    EXPECT_EQ((std::vector<uint32_t>{major, minor, incr}), (std::vector<uint32_t>{2, 1, 15}));
    EXPECT_TRUE(ini.GetVersion("V", "hex", &major, &minor, &incr));
    // The parts follow the C prefixes: 0x10 is 16 and 010 is octal 8. The integer getters differ,
    // reading 010 as 10.
    EXPECT_EQ((std::vector<uint32_t>{major, minor, incr}), (std::vector<uint32_t>{16, 8, 3}));
    for (const char* entry : {"short", "tail", "empty", "missing"})
        EXPECT_FALSE(ini.GetVersion("V", entry, &major, &minor, &incr)) << entry;
    // Still the numbers of the last good call: the four failed ones, with too few parts, trailing
    // text, no text or no entry, left the outputs alone.
    EXPECT_EQ((std::vector<uint32_t>{major, minor, incr}), (std::vector<uint32_t>{16, 8, 3}));
    EXPECT_TRUE(log.records.empty());
}

// ---- setters and the written text --------------------------------------------------------------

TEST_F(IniFileTest, SetterTextFormsAreExactAndLocaleFree) {
    std::string path = Write("s.ini", "Top=1\r\n[Old]\r\nMixedCase=old\r\nsecond=2\r\n");
    {
        IniFile ini(path);
        ini.SetDFLOAT("Num", "double", 0.5);
        ini.SetFLOAT("Num", "float", 0.5f);
        ini.SetDFLOAT("Num", "negative", -1234.125);
        ini.SetBOOL("Num", "true", 1);
        ini.SetBOOL("Num", "false", 0);
        // Only the low byte decides: 256 is 0x100, its low byte is 0, and so FALSE is written.
        ini.SetBOOL("Num", "lowByteZero", 256);
        ini.SetUINT32("Num", "u32", 4294967295u);
        // The smallest int32_t is built by subtraction because 2147483648 doesn't fit an int, so a
        // direct literal would have a wider type.
        ini.SetINT32("Num", "i32", -2147483647 - 1);
        ini.SetUINT16("Num", "u16", 65535);
        ini.SetINT16("Num", "i16", -32768);
        ini.SetPoint("Num", "point", -3, 4);
        ini.SetRect("Num", "rect", 1, -2, 3, -4);
        ini.SetDFLOAT3("Num", "d3", 1.5, -2, 0.1);
        ini.SetVersion("Num", "version", 8, 0, 12);
        ini.SetString("Num", "text", " spaced ; text ");
        // The cast picks the overload for C strings. A null value is stored as an empty entry, not
        // refused as a null name is.
        ini.SetString("Num", "null", static_cast<const char*>(nullptr));
        ini.SetString("OLD", "MIXEDCASE", "new");  // keeps place and letter case
    }
    // Doubles are written with 16 decimals and floats with 8, always with a point. Old entries
    // keep their order and new sections go to the end.
    EXPECT_EQ(zdtest::ReadFileBytes(path),
              "Top=1\r\n"
              "\r\n[Old]\r\nMixedCase=new\r\nsecond=2\r\n"
              "\r\n[Num]\r\n"
              "double=0.5000000000000000\r\n"
              "float=0.50000000\r\n"
              "negative=-1234.1250000000000000\r\n"
              "true=TRUE\r\nfalse=FALSE\r\nlowByteZero=FALSE\r\n"
              "u32=4294967295\r\ni32=-2147483648\r\nu16=65535\r\ni16=-32768\r\n"
              "point=-3,4\r\nrect=1,-2,3,-4\r\n"
              "d3=1.5000000000000000,-2.0000000000000000,0.1000000000000000\r\n"
              "version=8.0.12\r\n"
              "text= spaced ; text \r\n"
              "null=\r\n");

    IniFile back(path);
    EXPECT_EQ(back.GetDFLOAT("Num", "negative", 0), -1234.125);
    EXPECT_EQ(back.GetINT32("Num", "i32", 0), -2147483647 - 1);
    EXPECT_EQ(back.GetUINT32("Num", "u32", 0), 4294967295u);
    EXPECT_EQ(back.GetString("Num", "text", ""), " spaced ; text ");
    double x = 0, y = 0, z = 0;
    EXPECT_TRUE(back.GetDFLOAT3("Num", "d3", &x, &y, &z));
    // Compared with a small tolerance, as 0.1 has no exact binary form. -1234.125 has one and can
    // be checked for equality.
    EXPECT_DOUBLE_EQ(z, 0.1);
}

TEST_F(IniFileTest, SectionOperationsAndClearKeepsTopLevel) {
    std::string path = Write("o.ini", "Top=1\r\n;top note\r\n[B]\r\nk=1\r\n;c\r\nj=2\r\n[a]\r\nx=1\r\n");
    {
        IniFile ini(path);
        std::vector<std::string> list;
        ini.GetSectionNames(list);
        // Names come in file order with their own letter case, and the entries above the first
        // section aren't listed as a section.
        EXPECT_EQ(list, (std::vector<std::string>{"B", "a"}));
        ini.GetSectionEntries("b", list);
        // The list is replaced, not extended: the section names from the call before are gone.
        // Comment lines such as ";c" aren't entries.
        EXPECT_EQ(list, (std::vector<std::string>{"k", "j"}));
        ini.GetSectionEntries("none", list);
        EXPECT_TRUE(list.empty());
        ini.DeleteEntry("B", "K");
        ini.GetSectionEntries("B", list);
        EXPECT_EQ(list, (std::vector<std::string>{"j"}));
        ini.DeleteSection("A");
        EXPECT_FALSE(ini.HasSection("a"));
        EXPECT_TRUE(ini.HasSection("b"));
        ini.Clear();
        EXPECT_FALSE(ini.HasSection("B"));
    }
    // Clear removes the sections, but what stands above the first one survives, comment included.
    EXPECT_EQ(zdtest::ReadFileBytes(path), "Top=1\r\n;top note\r\n");
}

TEST_F(IniFileTest, MergeFromAddsOnlyWhatIsMissing) {
    std::string mine = Write("mine.ini", "[Both]\r\nkeep=mine\r\n[OnlyMine]\r\nm=1\r\n");
    std::string shipped = Write("shipped.ini", "top=ignored\r\n[Both]\r\nKEEP=shipped\r\n;comment\r\n"
                                               "added=s\r\n[New]\r\nn1=1\r\nn2=2\r\n");
    {
        IniFile target(mine);
        IniFile source(shipped, false);
        target.MergeFrom(source);
        // Merging changes the target alone. The source is only read, so its file isn't rewritten
        // on closing.
        EXPECT_TRUE(target.SharedDocument().m_modified);
        EXPECT_FALSE(source.SharedDocument().m_modified);
    }
    // KEEP and keep are the same entry, so the target's value wins. "added" is appended without
    // the comment before it, and the entry above the sections is not taken over. A section new to
    // the target is copied whole, with the marker entry placed first.
    EXPECT_EQ(zdtest::ReadFileBytes(mine),
              "\r\n[Both]\r\nkeep=mine\r\nadded=s\r\n"
              "\r\n[OnlyMine]\r\nm=1\r\n"
              "\r\n[New]\r\nimportded=true\r\nn1=1\r\nn2=2\r\n");
}

TEST_F(IniFileTest, NullNamesAreReported) {
    std::string path = Write("null.ini", "[S]\r\nk=v\r\n");
    {
        IniFile bad(static_cast<const char*>(nullptr));
        IniFile empty(std::string(""));
        // Both a null and an empty name end up as the empty file name, and two equal names share
        // one document.
        EXPECT_EQ(&bad.SharedDocument(), &empty.SharedDocument());
        bad.SetString("S", "k", "v");  // never written anywhere
    }
    // The text of each report is the condition that failed, so it also tells which constructor was
    // called.
    EXPECT_EQ(TextsAt(4), (Texts{"(0!=i_fn) && (0!=i_fn[0])", "i_fn.length()"}));
    // Only the first 15 characters are compared, the source file name and the start of what
    // follows, so the test doesn't depend on the rest.
    EXPECT_EQ(log.AtLevel(4)[0].scopes.substr(0, 15), "ini_file.cpp\\li");

    log.records.clear();
    IniFile ini(path);
    char buffer[8];
    EXPECT_EQ(ini.GetString(nullptr, "k", "d", buffer, sizeof buffer), 1u);
    EXPECT_STREQ(buffer, "d");
    EXPECT_EQ(ini.GetBOOL(nullptr, "k", true), true);
    EXPECT_FALSE(ini.HasSection(nullptr));
    int16_t x = 0;
    // The entry exists, but one output pointer is null, so the call fails and reports that pointer
    // by name.
    EXPECT_FALSE(ini.GetPoint("S", "k", &x, nullptr));
    ini.SetString("S", nullptr, "v");
    uint8_t r = 0, g = 0;
    EXPECT_FALSE(ini.GetRGB8("S", "k", &r, &g, nullptr));
    // Three calls above pass a null section, yet there is a single pSection record, so not every
    // function reports it. The defaults and false results still have to come back from all three.
    EXPECT_EQ(TextsAt(4), (Texts{"pSection", "pY", "pEntry", "pBlu"}));
}

TEST_F(IniFileTest, ResetDropsOpenDocumentsWithoutWriting) {
    std::string path = Write("r.ini", "[S]\r\nk=1\r\n");
    // Allocated by hand so that the test decides when the handle closes. A local would close only
    // at the end of the body, and the close has to come after the reset but before the fixture is
    // gone.
    auto* leaked = new IniFile(path);  // a handle left open, as at program exit
    leaked->SetString("S", "k", "2");
    ASSERT_EQ(gIniFileDocuments.size(), 1u);
    ResetIniFileDocuments();
    EXPECT_TRUE(gIniFileDocuments.empty());
    // The document was modified through a writable handle, which a normal close would have saved.
    // The reset discards it, so the old bytes remain.
    EXPECT_EQ(zdtest::ReadFileBytes(path), "[S]\r\nk=1\r\n");
    delete leaked;  // its document is gone: closing it does nothing
}
