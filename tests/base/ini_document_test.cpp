// Tests of the ini document engine: the grammar and its error positions, the consequences of
// reading, the section and document operations, and the writer's exact bytes and safety.
#include "base/ini_document.h"

#include "base/ini_log_capture.h"
#include "common/test_support.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using zdtest::CapturedRecord;
using zdtest::LogCapture;

namespace {

// A compact picture of a document: "k=v|;c|[A]|x=1|..." (top-level part first).
std::string Dump(const IniDocument& doc) {
    // Reading is checked through this picture, which keeps the order of entries and sections. It
    // adds no trimming or escaping, so spaces in values stay visible.
    std::string out;
    // The document itself can be passed as a Section; in that role it supplies the top-level
    // entries that stand before the first header.
    auto entries = [&out](const Section& s) {
        for (const IniEntry& e : s.Entries())
            out += (e.IsComment() ? ";" + e.value : e.key + "=" + e.value) + "|";
    };
    entries(doc);
    for (const Section& s : doc.Sections()) {
        out += "[" + s.Name() + "]|";
        entries(s);
    }
    return out;
}

// Everything one read leaves behind, kept together so that a failing read can be checked for its
// partial document as well as for its message and log records.
struct ReadResult {
    std::string dump;
    bool threw = false;
    std::string message;
    std::vector<CapturedRecord> records;
};

ReadResult ReadText(const std::string& bytes) {
    zdtest::TempDir dir;
    // The file name is fixed because it becomes part of the scope text in the expected log
    // records.
    std::string path = dir.file("t.ini");
    EXPECT_TRUE(zdtest::WriteFileBytes(path, bytes));
    LogCapture log;
    // The document is declared outside the try block, so entries read before an error survive and
    // can be dumped after the exception.
    IniDocument doc;
    ReadResult result;
    try {
        IniReader(path).Read(doc);
    } catch (const Ini::ini_error& e) {
        result.threw = true;
        result.message = e.message();
    }
    result.dump = Dump(doc);
    result.records = log.records;
    return result;
}

// Errors of the reader are logged under this scope with level 4. Warnings of the lexer carry one
// more scope below it and level 3, and they do not stop the reading.
const std::string kReadScope = "IniReader:t.ini\\ReadLine\\";
const std::string kLexScope = "IniReader:t.ini\\ReadLine\\IniLexer\\";

struct GrammarCase {
    const char* name;
    std::string input;
    std::string dump;
    std::vector<CapturedRecord> records;  // expected log records
};

} // namespace

TEST(IniReaderTest, GrammarTable) {
    const std::vector<GrammarCase> cases = {
        {"empty file", "", "", {}},
        {"blank lines and spaces", "\r\n   \r\n\t\r\n\n  ", "", {}},
        {"empty value", "k=\r\n", "k=|", {}},
        {"empty comment", ";\r\n", ";|", {}},
        {"comment keeps its spaces", "  ;  note ; x = [y]  \r\n", ";  note ; x = [y]  |", {}},
        {"key trimmed, value kept", " key  =  v \r\n", "key=  v |", {}},
        {"value holds ;=[]", "k=a;b=c[d]\r\n", "k=a;b=c[d]|", {}},
        {"key of two words", "two words=1\r\n", "two words=1|", {}},
        {"key with a tab inside", "two\twords=1\r\n", "two\twords=1|", {}},
        {"header trimmed", "[  My Sec  ]\r\nk=v\r\n", "[My Sec]|k=v|", {}},
        {"hash is a word", "#x=1\r\n", "#x=1|", {}},
        {"LF line ends", "[A]\nk=v\n;c\n", "[A]|k=v|;c|", {}},
        {"last line without line end", "[A]\r\nk=v", "[A]|k=v|", {}},
        {"top-level entries before the first header", "a=1\r\n;top\r\n[S]\r\nb=2\r\n",
         "a=1|;top|[S]|b=2|", {}},
        {"Windows-1252 umlauts are words", "[Gr\xF6\xDF" "e]\r\n\xC4nderung=\xFC\r\n",
         "[Gr\xF6\xDF" "e]|\xC4nderung=\xFC|", {}},
        {"UTF-8 umlauts are words", "[Gr\xC3\xB6\xC3\x9F" "e]\nk=\xC3\xBC\n",
         "[Gr\xC3\xB6\xC3\x9F" "e]|k=\xC3\xBC|", {}},
        {"duplicate keys: first position, last value, first letter case",
         "[A]\r\nx=1\r\ny=2\r\nX=3\r\n", "[A]|x=3|y=2|", {}},
        {"reopened section continues the first",
         "[A]\r\nx=1\r\n[B]\r\n[a]\r\nX=2\r\nz=3\r\n;n\r\n", "[A]|x=2|z=3|;n|[B]|", {}},
        {"control byte at line start: line skipped with a warning", "\x01junk\r\nk=v\r\n", "k=v|",
         {{3, kLexScope, "(Line 0 Col 1): Invalid token!"}}},
        {"control byte after a header: header still opens", "[A]\x7f\r\nk=v\r\n", "[A]|k=v|",
         {{3, kLexScope, "(Line 0 Col 4): Invalid token!"}}},
        {"control byte inside a key", "ke\x02y=1\r\nk=v\r\n", "",
         {{3, kLexScope, "(Line 0 Col 3): Invalid token!"},
          {4, kReadScope, "(Line 1 Col 0): '=' expected!"}}},
        {"word without '=' reported on the next line", "word\r\nk=v\r\n", "",
         {{4, kReadScope, "(Line 1 Col 0): '=' expected!"}}},
        {"hash without '='", "#x", "", {{4, kReadScope, "(Line 0 Col 2): '=' expected!"}}},
        {"space after header", "[A] \r\nk=v\r\n", "",
         {{4, kReadScope, "(Line 0 Col 4): Invalid token!"}}},
        {"note after header", "[A];note\r\n", "",
         {{4, kReadScope, "(Line 0 Col 4): Invalid token!"}}},
        {"empty brackets", "k=v\r\n[]\r\n", "k=v|",
         {{4, kReadScope, "(Line 1 Col 2): Section name is empty!"}}},
        {"blank brackets", "[  ]\r\n", "", {{4, kReadScope, "(Line 0 Col 4): Section name is empty!"}}},
        {"missing ']'", "[A\r\nk=v\r\n", "", {{4, kReadScope, "(Line 1 Col 0): ']' expected!"}}},
        {"'=' inside brackets", "[A=B]\r\n", "", {{4, kReadScope, "(Line 0 Col 3): ']' expected!"}}},
        {"line starting with '='", "=1\r\n", "", {{4, kReadScope, "(Line 0 Col 1): Invalid token!"}}},
        {"line starting with ']'", "  ]\r\n", "", {{4, kReadScope, "(Line 0 Col 3): Invalid token!"}}},
        {"reading stops at the bad line", "[A]\r\nx=1\r\nbad line\r\n[B]\r\ny=2\r\n", "[A]|x=1|",
         {{4, kReadScope, "(Line 3 Col 0): '=' expected!"}}},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult r = ReadText(c.input);
        EXPECT_EQ(r.dump, c.dump);
        EXPECT_EQ(r.records, c.records);
        // An error ends the reading, so a level 4 record can only be the last one. Cases with
        // nothing but warnings must not throw.
        bool errorExpected = !c.records.empty() && c.records.back().level == 4;
        EXPECT_EQ(r.threw, errorExpected);
        if (errorExpected) {
            // The exception carries the bare message, the record the position in front.
            const std::string& logged = c.records.back().text;
            EXPECT_EQ(r.message, logged.substr(logged.find("): ") + 3));
        }
    }
}

TEST(IniReaderTest, MissingFileLeavesDocumentAloneAndPostsNothing) {
    zdtest::TempDir dir;
    LogCapture log;
    IniDocument doc;
    // The document is filled beforehand to show that a missing file neither clears it nor counts
    // as an error; a caller can put defaults in first and then read.
    doc.SetValue("top", "1");
    doc.GetOrCreateSection("S")->SetValue("k", "v");
    IniReader(dir.file("missing.ini")).Read(doc);
    EXPECT_EQ(Dump(doc), "top=1|[S]|k=v|");
    EXPECT_TRUE(log.records.empty());
}

TEST(IniDocumentTest, SectionOperations) {
    IniDocument doc;
    Section* s = doc.GetOrCreateSection("Colors");
    s->SetValue("BackGround", "1");
    s->AddComment(" note");
    s->SetValue("Pen", "2");
    // Keys are compared without regard to letter case. Setting an existing key changes its value
    // only, so the file keeps its order and spelling.
    s->SetValue("BACKGROUND", "3");  // keeps stored key and position
    // An entry with an empty key is a comment line. That is also why looking up the empty key
    // below finds nothing, and why GetKeys passes over such entries.
    s->SetValue("", "from empty key");  // appends a comment line
    EXPECT_EQ(Dump(doc), "[Colors]|BackGround=3|; note|Pen=2|;from empty key|");

    // A failed lookup leaves the output string alone, so a caller may preset it with a default
    // value.
    std::string value = "untouched";
    EXPECT_FALSE(s->FindValue("", value));
    EXPECT_FALSE(s->FindValue("missing", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_TRUE(s->FindValue("pen", value));
    EXPECT_EQ(value, "2");

    // The stale element shows that the list is replaced and not appended to.
    std::vector<std::string> keys{"stale"};
    s->GetKeys(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"BackGround", "Pen"}));
    s->RemoveValue("PEN");
    // Removing a key or, further down, a section that does not exist changes nothing.
    s->RemoveValue("nothing");
    EXPECT_EQ(Dump(doc), "[Colors]|BackGround=3|; note|;from empty key|");

    // Section names also ignore letter case, and asking for an existing one returns the same
    // object instead of making a second.
    EXPECT_EQ(doc.GetOrCreateSection("COLORS"), s);
    EXPECT_EQ(doc.FindSection("colors"), s);
    EXPECT_EQ(doc.FindSection("other"), nullptr);
    doc.SetValue("top", "t");
    doc.GetOrCreateSection("Second");
    std::vector<std::string> names{"stale"};
    doc.GetSectionNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Colors", "Second"}));
    doc.RemoveSection("SECOND");
    doc.RemoveSection("none");
    EXPECT_EQ(Dump(doc), "top=t|[Colors]|BackGround=3|; note|;from empty key|");
    // Only the sections go; entries of the top-level part stay.
    doc.RemoveAllSections();
    EXPECT_EQ(Dump(doc), "top=t|");
}

TEST(IniDocumentTest, SortSections) {
    struct Case {
        std::vector<std::string> names;
        bool ascending;
        std::vector<std::string> expected;
    };
    // Names are compared in lower case: '1' (0x31) comes before '_' (0x5F), which comes before 'a'
    // (0x61). Upper case would put the underscore after the letters and change the order of "x_1"
    // and "xa". A name that is the start of another sorts before it.
    const std::vector<Case> cases = {
        {{"b", "A", "c"}, false, {"c", "b", "A"}},
        {{"b", "A", "c"}, true, {"A", "b", "c"}},
        {{"x_1", "X1", "xa"}, true, {"X1", "x_1", "xa"}},  // '_' sorts before letters
        {{"ab", "a", "AB2"}, true, {"a", "ab", "AB2"}},
        {{"only"}, false, {"only"}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        IniDocument doc;
        // Gives the top-level part an entry, so the size check below can show that sorting leaves
        // that part out.
        doc.SetValue("top", "stays");
        // Each section stores its own name as a value, which reveals any section whose name was
        // moved without its entries.
        for (const std::string& n : c.names)
            doc.GetOrCreateSection(n)->SetValue("k", n);
        doc.SortSections(c.ascending);
        std::vector<std::string> names;
        doc.GetSectionNames(names);
        EXPECT_EQ(names, c.expected);
        ASSERT_EQ(doc.Entries().size(), 1u);
        for (const Section& s : doc.Sections()) {
            std::string v;
            EXPECT_TRUE(s.FindValue("k", v));
            EXPECT_EQ(v, s.Name());  // entries travel with their section
        }
    }
}

TEST(IniDocumentTest, SortIgnoresLetterCase) {
    IniDocument doc;
    // A plain byte comparison would give B1, a, b2, m, because capitals come before small letters
    // in ASCII.
    for (const char* n : {"m", "b2", "B1", "a"})
        doc.GetOrCreateSection(n);
    doc.SortSections(true);
    std::vector<std::string> names;
    doc.GetSectionNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "B1", "b2", "m"}));
}

// ---- writer --------------------------------------------------------------------------------

namespace {

// Writes into a new temporary folder and returns the exact bytes, so that line ends and blank
// lines can be compared too.
std::string WriteToBytes(const IniDocument& doc) {
    zdtest::TempDir dir;
    std::string path = dir.file("out.ini");
    IniWriter writer(path);
    doc.Write(writer);
    return zdtest::ReadFileBytes(path);
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // The order in which a directory is listed is unspecified, so the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(IniWriterTest, SixLineExample) {
    IniDocument doc;
    doc.GetOrCreateSection("A")->SetValue("k", "v");
    doc.GetOrCreateSection("B")->AddComment(" comment text");
    // A blank line stands before each header, even at the very start of the file, and lines end in
    // CR LF on every platform.
    EXPECT_EQ(WriteToBytes(doc), "\r\n[A]\r\nk=v\r\n\r\n[B]\r\n; comment text\r\n");
}

TEST(IniWriterTest, TopLevelEntriesComeFirstWithoutHeader) {
    IniDocument doc;
    doc.SetValue("Version", "3");
    doc.AddComment("top note");
    doc.GetOrCreateSection("S")->SetValue("x", "");
    doc.GetOrCreateSection("Empty");
    // A key with an empty value keeps its "x=" line and a section without entries keeps its
    // header, so neither is lost when the file is read again.
    EXPECT_EQ(WriteToBytes(doc), "Version=3\r\n;top note\r\n\r\n[S]\r\nx=\r\n\r\n[Empty]\r\n");
    EXPECT_EQ(WriteToBytes(IniDocument()), "");
}

TEST(IniWriterTest, ReadWriteRoundTripNormalisesSpacesAroundEquals) {
    zdtest::TempDir dir;
    std::string path = dir.file("r.ini");
    ASSERT_TRUE(zdtest::WriteFileBytes(path, "\n\n  [ S ]\nkey = value ;x\n\t; c\nk2 =\n"));
    IniDocument doc;
    IniReader(path).Read(doc);
    IniWriter writer(path);
    doc.Write(writer);
    // Line ends become CR LF, leading blank lines collapse, and spaces before '=' or inside the
    // brackets disappear. The space after '=' belongs to the value and stays, as does ";x", which
    // is no comment in that place.
    EXPECT_EQ(zdtest::ReadFileBytes(path), "\r\n[S]\r\nkey= value ;x\r\n; c\r\nk2=\r\n");
    IniDocument again;
    IniReader(path).Read(again);
    EXPECT_EQ(Dump(again), Dump(doc));
}

TEST(IniWriterTest, UnreadableNamesAreLeftOutAndLineBreaksFlattened) {
    LogCapture log;
    IniDocument doc;
    Section* good = doc.GetOrCreateSection("Good");
    // The writer leaves out what the reader could not take back: a key with a bracket in it, a
    // blank key, and below them sections whose names hold ']' or a control byte. The document in
    // memory accepts all of these, so the check happens only on writing.
    good->SetValue("a[b", "1");
    good->SetValue("   ", "2");
    // Each CR and each LF turns into one space, so "\r\n" leaves two. Written as it stands, the
    // last part would begin a line of its own and be read as a section header.
    good->SetValue("ok", "line1\r\nline2\n[Evil]");
    good->AddComment("c1\nc2");
    doc.GetOrCreateSection("Bad]Name")->SetValue("lost", "1");
    doc.GetOrCreateSection("Ctrl\x01")->SetValue("lost", "2");
    doc.GetOrCreateSection("Last")->SetValue("k", "v");

    zdtest::TempDir dir;
    std::string path = dir.file("w.ini");
    IniWriter writer(path);
    doc.Write(writer);
    EXPECT_EQ(zdtest::ReadFileBytes(path),
              "\r\n[Good]\r\nok=line1  line2 [Evil]\r\n;c1 c2\r\n\r\n[Last]\r\nk=v\r\n");
    // Two keys and two section names make four warnings. The entries of a dropped section vanish
    // with it and are not reported one by one.
    EXPECT_EQ(log.AtLevel(3).size(), 4u);
    for (const CapturedRecord& r : log.AtLevel(3))
        EXPECT_EQ(r.scopes, "IniWriter:w.ini\\IniWriter\\");

    // Reading the result back shows that what was written fits the grammar and that "[Evil]"
    // remained part of a value.
    IniDocument back;
    EXPECT_NO_THROW(IniReader(path).Read(back));
    EXPECT_EQ(Dump(back), "[Good]|ok=line1  line2 [Evil]|;c1 c2|[Last]|k=v|");
}

TEST(IniWriterTest, FolderMissingPostsErrorAndThrows) {
    zdtest::TempDir dir;
    std::string path = dir.file("no/such/folder/x.ini");
    LogCapture log;
    IniDocument doc;
    doc.SetValue("k", "v");
    IniWriter writer(path);
    try {
        doc.Write(writer);
        FAIL() << "no exception";
    } catch (const Ini::ini_error& e) {
        // The text of the system error differs between platforms, so only the fixed part is
        // compared, plus the fact that something follows it.
        std::string prefix = "Can't open file '" + path + "'. System error: ";
        EXPECT_EQ(e.message().substr(0, prefix.size()), prefix);
        EXPECT_GT(e.message().size(), prefix.size());
        ASSERT_EQ(log.records.size(), 1u);
        // Unlike the reader, the writer puts the same full text into the log record and into the
        // exception.
        EXPECT_EQ(log.records[0], (CapturedRecord{4, "IniWriter:x.ini\\IniWriter\\", e.message()}));
    }
}

namespace {
// Stands in for the system rename and fails as that would, with errno set, since the writer builds
// its error text from errno.
int FailingRename(const char*, const char*) {
    errno = EIO;
    return -1;
}
// Resets the hook in its destructor, because a replacement left behind would make later writes in
// the same process fail.
struct RenameHookGuard {
    explicit RenameHookGuard(IniWriter::RenameFunction f) { IniWriter::SetRenameFunction(f); }
    ~RenameHookGuard() { IniWriter::SetRenameFunction(nullptr); }
};
} // namespace

TEST(IniWriterTest, FailedRenameKeepsOldFileAndLeavesNoTemporary) {
    zdtest::TempDir dir;
    std::string path = dir.file("keep.ini");
    const std::string old = "[Old]\r\nvalue=precious\r\n";
    ASSERT_TRUE(zdtest::WriteFileBytes(path, old));

    LogCapture log;
    IniDocument doc;
    doc.GetOrCreateSection("New")->SetValue("k", "v");
    {
        // The inner block ends the replacement before the second write below, which needs the real
        // rename.
        RenameHookGuard guard(&FailingRename);
        IniWriter writer(path);
        EXPECT_THROW(doc.Write(writer), Ini::ini_error);
    }
    EXPECT_EQ(zdtest::ReadFileBytes(path), old);
    // Listing the whole folder catches a leftover temporary file whatever its name is.
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"keep.ini"});
    ASSERT_EQ(log.AtLevel(4).size(), 1u);
    EXPECT_EQ(log.AtLevel(4)[0].text,
              "Can't open file '" + path + "'. System error: " + std::strerror(EIO));

    // With the real rename the same writer path replaces the file.
    IniWriter writer(path);
    doc.Write(writer);
    EXPECT_EQ(zdtest::ReadFileBytes(path), "\r\n[New]\r\nk=v\r\n");
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"keep.ini"});
}

TEST(IniWriterTest, KeepsFileModeAndWritesThroughSymbolicLink) {
    zdtest::TempDir dir;
    std::string real = dir.file("real.ini");
    std::string link = dir.file("link.ini");
    ASSERT_TRUE(zdtest::WriteFileBytes(real, "a=1\r\n"));
    // The new content arrives under the name by renaming another file, so the mode must be carried
    // over explicitly, and the link must be resolved first or the rename would replace the link
    // itself. 0640 is chosen as a mode that a newly created file would not usually have.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    std::filesystem::create_symlink(real, link);

    IniDocument doc;
    doc.SetValue("a", "2");
    IniWriter writer(link);
    doc.Write(writer);

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(zdtest::ReadFileBytes(real), "a=2\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // The mask removes the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(IniWriterTest, LargeDocumentRoundTrip) {
    IniDocument doc;
    // Makes 50 * 200 = 10000 entries with values of 0 to 39 characters, so empty values are part
    // of the round trip.
    for (int s = 0; s < 50; ++s) {
        Section* sec = doc.GetOrCreateSection("Section" + std::to_string(s));
        for (int k = 0; k < 200; ++k)
            sec->SetValue("Key" + std::to_string(k), std::string(static_cast<size_t>(k % 40), 'x'));
    }
    zdtest::TempDir dir;
    std::string path = dir.file("big.ini");
    IniWriter writer(path);
    doc.Write(writer);
    IniDocument back;
    IniReader(path).Read(back);
    EXPECT_EQ(Dump(back), Dump(doc));
}

TEST(IniLexerTest, TrimAndPosition) {
    EXPECT_EQ(IniTrim(" \t\r\n a b \r\n\t "), "a b");
    EXPECT_EQ(IniTrim(" \t\r\n"), "");
    // A vertical tab counts as white space for the standard isspace but stays here, so IniTrim
    // cannot be replaced by a trim built on that function.
    EXPECT_EQ(IniTrim("\va\v"), "\va\v");  // only space, tab, CR and LF are trimmed
    std::istringstream in("ab");
    IniLexer lexer(in);
    EXPECT_EQ(lexer.Kind(), 4);
    EXPECT_EQ(lexer.LineNumber(), -1);
    EXPECT_EQ(lexer.Position(), "(Line -1 Col 0):");
    EXPECT_EQ(lexer.Next(), 4);  // first line read
    EXPECT_EQ(lexer.Next(), 1);
    EXPECT_EQ(lexer.Text(), "ab");
    // The column is 2 because both characters of "ab" are already consumed; error positions point
    // behind the token, not at its start.
    EXPECT_EQ(IniErrorText(lexer, "msg"), "(Line 0 Col 2): msg");
    EXPECT_EQ(lexer.Next(), 3);
}
