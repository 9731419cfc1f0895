// Native document files: the byte scrambler, the container and header, the writer and reader
// in both forms and every format version, saving with backups, and opening by name.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "prefs/file_prefs_group.h"
#include "base/app_folders.h"
#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "document/stream/byte_scrambler.h"
#include "document/stream/doc_container.h"
#include "files/doc_reader.h"
#include "files/doc_save.h"
#include "files/doc_sections.h"
#include "files/doc_writer.h"
#include "document/flag_data.h"
#include "entities/generic_class.h"
#include "doc_test_support.h"
#include "document/document.h"

namespace {

using zdtest::Bytes;
using zdtest::DocFile;
using zdtest::PlainEntity;
using zdtest::ReadFileBytes;
using zdtest::WriteFileBytes;

// ---- scrambler --------------------------------------------------------------------------------

class Scrambler : public ::testing::Test {
protected:
    void SetUp() override { PcsResetSettings(); }
    void TearDown() override { PcsResetSettings(); }
};

TEST_F(Scrambler, UpdateIsTheReflectedCrc16Step) {
    // CRC-16/KERMIT (reflected 0x8408, start 0) of "123456789" is 0x2189.
    uint16_t state = 0;
    for (const char* p = "123456789"; *p; ++p)
        state = PcsUpdate(state, static_cast<uint8_t>(*p));
    EXPECT_EQ(state, 0x2189);
}

TEST_F(Scrambler, KeysRepeatAndEmptyKey) {
    PcsSettings().seed = 0x1234;
    uint16_t a = 0x55AA, b = 0x55AA, c = 0x55AA;
    PcsSetKey(&a, "abc", 0);
    PcsSetKey(&b, "abc", 1);
    EXPECT_EQ(a, b);
    PcsSetKey(&c, "", 3);
    EXPECT_EQ(c, 0x55AA);
    uint16_t twice = 0x55AA;
    PcsSetKey(&twice, "abc", 2);
    EXPECT_NE(twice, b);
    // A list of keys stops at its first missing entry; its order matters.
    const char* ab[] = {"k1", "k2", nullptr, "k3"};
    const char* ba[] = {"k2", "k1", nullptr};
    uint16_t s1 = 0, s2 = 0;
    PcsSetKeys(&s1, ab);
    PcsSetKeys(&s2, ba);
    EXPECT_NE(s1, s2);
    uint16_t s3 = 0;
    PcsSetKey(&s3, "k1", 1);
    PcsSetKey(&s3, "k2", 1);
    EXPECT_EQ(s1, s3);
}

TEST_F(Scrambler, RoundTripThroughAFileIsTheIdentity) {
    zdtest::TempDir dir;
    const std::string path = dir.file("s.bin");
    PcsSettings().seed = 0xBEEF;
    PcsSettings().defaultKey = "a default key of the test, 39 characters";
    static const char kPlain[] = "plain bytes \x00\xff\x80 and more";
    const std::string plain(kPlain, sizeof kPlain - 1);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    uint16_t w = 0;
    PcsInit(&w, nullptr);
    PcsSetKey(&w, "ROWKEY", 1);
    for (char ch : plain)
        ASSERT_TRUE(PcsWriteByte(&w, f, static_cast<uint8_t>(ch)));
    std::fclose(f);
    const std::string stored = ReadFileBytes(path);
    EXPECT_NE(stored, plain);
    f = std::fopen(path.c_str(), "rb");
    uint16_t r = 0;
    PcsInit(&r, nullptr);
    PcsSetKey(&r, "ROWKEY", 1);
    std::string back;
    uint8_t b = 0;
    while (PcsReadByte(&r, f, &b))
        back.push_back(static_cast<char>(b));
    const uint16_t atEnd = r;
    EXPECT_FALSE(PcsReadByte(&r, f, &b));
    EXPECT_EQ(r, atEnd);
    std::fclose(f);
    EXPECT_EQ(back, plain);
}

// ---- documents --------------------------------------------------------------------------------

TEST_F(DocFile, EmptyFormat9BinaryIsByteExact) {
    const std::string bytes = WriteDoc(doc_, 9);
    ASSERT_GT(bytes.size(), 145u);
    EXPECT_EQ(bytes.substr(0, 8), "Modeling");
    EXPECT_EQ(bytes.substr(8, 7), Bytes("01 02 04 04 08 04 04"));
    // The header's six fields at byte 15.
    const std::string h = bytes.substr(15, 96);
    EXPECT_EQ(h.substr(0, 8), std::string("8.24\0\0\0\0", 8));
    EXPECT_EQ(h.substr(8, 10), std::string("Solids\0\0\0\0", 10));
    EXPECT_EQ(h.substr(18, 7), std::string("Tester\0", 7));
    EXPECT_EQ(h.substr(42, 25), std::string("Wed Jan 16 09:37:39 2008\0", 25));
    EXPECT_EQ(h.substr(74, 10), std::string("Win32\0\0\0\0\0", 10));
    EXPECT_EQ(h.substr(84, 12), std::string("          0\0", 12));
    // The preamble at 111 to 131, the end tag at 132.
    EXPECT_EQ(bytes.substr(111, 21),
              Bytes("00000000 00 0000 0000 0000 0000 0000 0005 00000000"));
    EXPECT_EQ(bytes.substr(132, 2), Bytes("FFFF"));
    // The saved-view group: count 1, then the main view's record: the entity frame (version 5,
    // 79 bytes, type 23) and the view's block (712 bytes with the name "Kind563").
    EXPECT_EQ(bytes.substr(134, 4), Bytes("0001 0005"));
    EXPECT_EQ(bytes.substr(150, 1), Bytes("17"));
    EXPECT_EQ(bytes.substr(215, 4), Bytes("000002C8"));
    // The layer section: marker, record version 2, current layer 3, dimension layer 2, then
    // the first item record (version 4).
    EXPECT_EQ(bytes.substr(927, 13), Bytes("FF 0002 00000003 00000002 0004"));
}

TEST_F(DocFile, MarkerHeaderVersionAndSectionLevelByFormat) {
    struct Case {
        int16_t format;
        const char* marker;
        const char* version;
        int16_t level;
        int16_t ascii;
    };
    const Case cases[] = {{0, "KESTRAMO", "8.24", 0, 0}, {1, "KESTRAMO", "8.24", 0, 0},
                          {2, "KESTRAMO", "8.24", 1, 0}, {3, "KESTRAMO", "3.07", 1, 0},
                          {4, "KESTRAMO", "3.31", 1, 0}, {5, "KESTRAMO", "3.77", 1, 0},
                          {6, "KESTRAMO", "4.36", 2, 1}, {7, "KESTRAMO", "4.36", 2, 0},
                          {8, "Modeling", "6.15", 2, 0}, {9, "Modeling", "8.24", 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string bytes = WriteDoc(doc_, c.format);
        ASSERT_GE(bytes.size(), 134u);
        EXPECT_EQ(bytes.substr(0, 8), c.marker);
        EXPECT_EQ(std::string(bytes.c_str() + 15), c.version);
        EXPECT_EQ(bytes.substr(111 + 11, 2), Bytes(c.ascii ? "0001" : "0000"));
        EXPECT_EQ(static_cast<int16_t>((uint8_t(bytes[111 + 15]) << 8) | uint8_t(bytes[111 + 16])), c.level);
        // Levels 0 and 1 end with the kernel-data tag 2000 and an empty block.
        if (c.level <= 1) {
            EXPECT_EQ(bytes.substr(bytes.size() - 6), Bytes("07D0 00000004"));
        }
        DocumentSettings st;
        EXPECT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT, FILE_READ_OPEN, &st));
        EXPECT_EQ(st.sectionLevel, c.level);
    }
}

TEST_F(DocFile, EntitiesRoundTripInEveryFormatAndBothForms) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        for (int16_t format = 0; format <= 9; ++format) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " format " << format);
            ClearDoc();
            // Kept records are written back under their type with subtype 0 in the tag. The
            // kept-record class holds binary class data only, so the text form carries
            // entities of the base class.
            if (type == STRM_BINARY_DOCUMENT) {
                AddLine(QEN_LINE, 0);
                AddLine(32, 0)->SetName("Ring");  // another type without a class
                AddLine(30, 0);  // a type without a class
            } else {
                for (const char* name : {"One", "Two", "Three"}) {
                    auto* e = new PlainEntity(27, 0);
                    e->SetName(name);
                    DocEntities()->Add(e);
                }
            }
            const std::string first = WriteDoc(doc_, format, type);
            ClearDoc();
            ASSERT_TRUE(ReadDoc(doc_, type)) << first;
            ASSERT_EQ(DocEntities()->Count(), 3);
            // Records without a class here are kept and written back unchanged.
            const std::string again = WriteDoc(dir_.file("again.zd"), format, type);
            EXPECT_TRUE(first == again);
            if (type == STRM_BINARY_DOCUMENT) {
                EXPECT_EQ(first.substr(132, 2), Bytes(format >= 5 ? "0900" : "0009"));
            }
            // A record's subtype goes into the tag from format 5 on.
            ClearDoc();
            AddLine(QEN_LINE, 3);
            const std::string tagged = WriteDoc(doc_, format, type);
            if (type == STRM_BINARY_DOCUMENT) {
                EXPECT_EQ(tagged.substr(132, 2), Bytes(format >= 5 ? "0903" : "0009"));
            }
        }
    }
}

TEST_F(DocFile, AsciiDocumentBeginsWithTheSixHeaderLines) {
    const std::string text = WriteDoc(doc_, 9, STRM_ASCII_DOCUMENT);
    EXPECT_EQ(text.rfind("8.24\nSolids\nTester\nWed Jan 16 09:37:39 2008\nWin32\n          0\n", 0), 0u)
        << text.substr(0, 80);
    EXPECT_NE(text.find("# Master Version"), std::string::npos);
}

TEST_F(DocFile, RecognisesPrefixesAndRefusesOtherFiles) {
    AddLine();
    const std::string bytes = WriteDoc(doc_, 9);
    const std::string sat = "700 0 1 0\n@7 unknown body\nEnd-of-ACIS-ASCII-data\n";
    const std::string cases[] = {std::string(128, 'x') + bytes, sat + bytes};
    for (const std::string& c : cases) {
        ClearDoc();
        ASSERT_TRUE(WriteFileBytes(doc_, c));
        EXPECT_TRUE(ReadDoc(doc_));
        EXPECT_EQ(DocEntities()->Count(), 1);
    }
    ASSERT_TRUE(WriteFileBytes(doc_, "Not a document at all, just some text.\n"));
    double v = 0;
    EXPECT_EQ(STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, doc_.c_str(), &v, 1), nullptr);
    // The SAT copy is written before the marker for format 8 when the preference is on.
    STRM_SetSaveWithSatFile(true);
    STRM_SetSatCopyWriter([](std::FILE* f) { return std::fputs("700 0 1 0\n", f) >= 0; });
    std::string with = WriteDoc(doc_, 8);
    EXPECT_EQ(with.rfind("700 0 1 0\n\nEnd-of-ACIS-ASCII-data\nModeling", 0), 0u);
    EXPECT_EQ(WriteDoc(doc_, 7).substr(0, 8), "KESTRAMO");
    ClearDoc();
    EXPECT_TRUE(ReadDoc(doc_));
}

TEST_F(DocFile, NewerVersionIsRefusedAndOldVersionsSetTheFlag) {
    AddLine();
    std::string bytes = WriteDoc(doc_, 9);
    bytes.replace(15, 4, "8.25");
    ASSERT_TRUE(WriteFileBytes(doc_, bytes));
    ClearDoc();
    EXPECT_FALSE(ReadDoc(doc_));
    EXPECT_EQ(DocEntities()->Count(), 0);
    ASSERT_FALSE(MSGBOX_Questions().empty());
    EXPECT_NE(MSGBOX_Questions().back().text.find("(825 / 824)"), std::string::npos);
    for (const char* v : {"8.05", "8.06", "8.04"}) {
        bytes.replace(15, 4, v);
        ASSERT_TRUE(WriteFileBytes(doc_, bytes));
        ClearDoc();
        EXPECT_TRUE(ReadDoc(doc_));
        EXPECT_EQ(FILE_GetCompatibilityFlag(), std::strcmp(v, "8.04") != 0) << v;
    }
}

TEST_F(DocFile, DamagedRecordsDropOnlyTheNewEntities) {
    AddLine();
    AddLine();
    const std::string good = WriteDoc(doc_, 9);
    // Type 42 stops the read; a merge keeps exactly what was there before.
    std::string stop = good;
    stop[132] = 42;
    ASSERT_TRUE(WriteFileBytes(doc_, stop));
    ClearDoc();
    PlainEntity* mine = AddLine();
    EXPECT_FALSE(ReadDoc(doc_, STRM_BINARY_DOCUMENT, FILE_READ_MERGE));
    ASSERT_EQ(DocEntities()->Count(), 1);
    EXPECT_EQ(DocEntities()->GetFirstEnt(), mine);
    // Every cut of the file opens or fails cleanly; a failed open leaves an empty document.
    for (size_t n = 0; n < good.size(); n += 7) {
        ASSERT_TRUE(WriteFileBytes(doc_, good.substr(0, n)));
        ClearDoc();
        if (!ReadDoc(doc_)) {
            EXPECT_EQ(DocEntities()->Count(), 0) << n;
        }
    }
    // A successful merge gives the new entities fresh ids.
    ASSERT_TRUE(WriteFileBytes(doc_, good));
    ClearDoc();
    AddLine();
    ASSERT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT, FILE_READ_MERGE));
    ASSERT_EQ(DocEntities()->Count(), 3);
    std::set<int32_t> ids;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        ids.insert(n->GetEnt()->GetId());
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(DocFile, ScrambledHeadersOfAnotherEditionAreReadWithTheirKeys) {
    AddLine();
    std::string bytes = WriteDoc(doc_, 9);
    // Turn the file into one of a scrambling edition: its tag, and the 24 header bytes after
    // the record's version short scrambled with the test keys.
    PcsSettings().seed = 0x4D2;
    PcsSettings().defaultKey = "a default key of the test, 39 characters";
    STRM_SetProductTagRow(1, "OTHERED", "KEY123");
    bytes.replace(15 + 8, 10, std::string("OTHERED\0\0\0", 10));
    // Record: tag (2), frame version (2), point count (4), misc size (4), DPtsMode (2), then the
    // header record's version short (2) and its scrambled run.
    const size_t run = 132 + 2 + 2 + 4 + 4 + 2 + 2;
    uint16_t state = 0;
    PcsInit(&state, nullptr);
    PcsSetKey(&state, "KEY123", 1);
    const std::string plainRun = bytes.substr(run, 24);
    for (size_t i = 0; i < 24; ++i) {
        const uint8_t p = static_cast<uint8_t>(plainRun[i]);
        bytes[run + i] = static_cast<char>(p ^ (state & 0xFF));
        state = PcsUpdate(state, p);
    }
    ASSERT_TRUE(WriteFileBytes(doc_, bytes));
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    ASSERT_EQ(DocEntities()->Count(), 1);
    EXPECT_EQ(DocEntities()->GetFirstEnt()->Header.typeCode, QEN_LINE);
    EXPECT_EQ(DocEntities()->GetFirstEnt()->GetNumPts(), 2);
    // Without the keys such a header is refused cleanly.
    STRM_SetProductTagRow(1, "OTHERED", "");
    double v = 0;
    EXPECT_EQ(STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, doc_.c_str(), &v, 1), nullptr);
}

TEST_F(DocFile, NestedLayerGroupsRoundTripAndEntitiesFollowTheirLayers) {
    const int32_t outer = DocLayers()->AddItem(LAYER_KIND_GROUP, "Outer", 0);
    const int32_t inner = DocLayers()->AddItem(LAYER_KIND_GROUP, "Inner", static_cast<uint16_t>(outer));
    const int32_t deep = DocLayers()->AddLayer("Deep", static_cast<uint16_t>(inner));
    AddLine()->Header.layer = static_cast<int16_t>(deep);
    WriteDoc(doc_, 9);
    // Read into a tree where the numbers are taken differently.
    DocEntities()->Clear(true);
    ReplaceLayers(1);
    DocLayers()->AddLayer("Other", 0);
    ASSERT_TRUE(ReadDoc(doc_));
    const int32_t o = DocLayers()->FindByName("Outer", LAYER_KIND_GROUP);
    const int32_t i = DocLayers()->FindByName("Inner", LAYER_KIND_GROUP);
    const int32_t d = DocLayers()->FindLayer("Deep");
    ASSERT_GT(o, 0);
    ASSERT_GT(i, 0);
    ASSERT_GT(d, 0);
    EXPECT_EQ(DocLayers()->GetLayerItem(static_cast<uint16_t>(i))->parent, o);
    EXPECT_EQ(DocLayers()->GetLayerItem(static_cast<uint16_t>(d))->parent, i);
    EXPECT_EQ(DocEntities()->GetFirstEnt()->Header.layer, d);
    // Merging puts the merged layers below a layer named after the file.
    ASSERT_TRUE(FILE_OpenDocument(doc_, true));
    const int32_t merge = DocLayers()->FindLayer("doc");
    ASSERT_GT(merge, 0);
    EXPECT_EQ(DocEntities()->GetLastEnt()->Header.layer == d, false);
}

// ---- save, backups, open by name -----------------------------------------------------------

TEST_F(DocFile, BackupNamesRotate) {
    PREFS_FilePrefs().SetMaxTmpFiles(3);
    EXPECT_EQ(FILE_BackupNameFor("Bracket.zd", '0'), "Bracket.bk0.zd");
    EXPECT_EQ(FILE_BackupNameFor("Bracket.v2.zd", '1'), "Bracket.bk1.zd");
    EXPECT_EQ(FILE_BackupNameFor(std::string(40, 'a') + ".zd", '2'), std::string(24, 'a') + ".bk2.zd");
    std::string out;
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(FILE_MakeBackupSpec("/x/Bracket.zd", &out));
        names.push_back(std::filesystem::path(out).filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Bracket.bk0.zd", "Bracket.bk1.zd", "Bracket.bk2.zd",
                                               "Bracket.bk0.zd"}));
    // The count is a checked value: never past '9'.
    PREFS_FilePrefs().SetMaxTmpFiles(200);
    EXPECT_EQ(PREFS_FilePrefs().BackupNameCount(), 10);
    FILE_ResetBackupCounter();
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(FILE_MakeBackupSpec("/x/B.zd", &out));
        const char digit = out[out.size() - 4];
        EXPECT_TRUE(digit >= '0' && digit <= '9') << out;
    }
    EXPECT_EQ(FILE_EnsureExtension("part", ".zd"), "part.zd");
    EXPECT_EQ(FILE_EnsureExtension("part.zd", ".zd"), "part.zd");
}

TEST_F(DocFile, SaveFailuresLeaveTheEarlierFileUntouched) {
    AddLine();
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    EXPECT_EQ(FILE_GetDocumentPath(), doc_);
    const std::string before = ReadFileBytes(doc_);
    AddLine();
    for (SaveFault f : {SaveFault::Write, SaveFault::Sync, SaveFault::Rename}) {
        FILE_SetSaveFault(f);
        MSGBOX_Reset(true);
        EXPECT_FALSE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
        EXPECT_EQ(ReadFileBytes(doc_), before);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_NE(MSGBOX_Questions()[0].text.find(" - "), std::string::npos);
    }
    // Second names of the document and temporary files left by saves that were stopped
    // half-way go at the next save; files that only share a letter name (the user's own) stay.
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c % 2)
            ASSERT_TRUE(WriteFileBytes(doc_ + c, std::string("someone's file ") + c));
        else
            std::filesystem::create_hard_link(doc_, doc_ + c);
    }
    ASSERT_TRUE(WriteFileBytes(doc_ + ".saveAb12Cd", "half"));
    ASSERT_TRUE(WriteFileBytes(doc_ + ".savexyzXYZ", ""));
    ASSERT_TRUE(WriteFileBytes(doc_ + ".save", "not a temporary name"));
    ASSERT_TRUE(WriteFileBytes(doc_ + ".save-notes", "not a temporary name"));
    ASSERT_TRUE(WriteFileBytes(doc_ + ".bakQwErTy", "not a second name of the document"));
    ASSERT_TRUE(WriteFileBytes(dir_.file("other.zdA"), "not this document's"));
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_NE(ReadFileBytes(doc_), before);
    const auto folderFiles = [&] {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            if (entry.is_regular_file())
                files.insert(entry.path().filename().string());
        return files;
    };
    std::set<std::string> kept{"doc.zd", "other.zdA", "doc.zd.save", "doc.zd.save-notes",
                               "doc.zd.bakQwErTy"};
    for (char c = 'A'; c <= 'Z'; c += 2)
        kept.insert(std::string("doc.zd") + c);
    EXPECT_EQ(folderFiles(), kept);
    for (char c = 'A'; c <= 'Z'; c += 2)
        EXPECT_EQ(ReadFileBytes(doc_ + c), std::string("someone's file ") + c);
    // Every letter taken by other files: the earlier file is kept under a unique name during
    // the save, and the letters stay as they are, for as many saves as it takes.
    for (char c = 'B'; c <= 'Z'; c += 2)
        ASSERT_TRUE(WriteFileBytes(doc_ + c, std::string("someone's file ") + c));
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_PLAIN)) << i;
    for (char c = 'B'; c <= 'Z'; c += 2)
        kept.insert(std::string("doc.zd") + c);
    EXPECT_EQ(folderFiles(), kept);
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(ReadFileBytes(doc_ + c), std::string("someone's file ") + c);
}

TEST_F(DocFile, AUsersFileNamedLikeABackupLetterSurvivesASave) {
    AddLine();
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    ASSERT_TRUE(WriteFileBytes(doc_ + "A", "my notes"));
    // A second name of the document left by a stopped save, and a unique one.
    std::filesystem::create_hard_link(doc_, doc_ + "B");
    std::filesystem::create_hard_link(doc_, doc_ + ".bakA1b2C3");
    AddLine();
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    EXPECT_EQ(ReadFileBytes(doc_ + "A"), "my notes");
    EXPECT_FALSE(std::filesystem::exists(doc_ + "B"));
    EXPECT_FALSE(std::filesystem::exists(doc_ + ".bakA1b2C3"));
    // The earlier file is set aside under the next free letter while saving, named "B".
    std::string aside;
    ASSERT_TRUE(FILE_MoveAsideForSave(doc_, &aside));
    EXPECT_EQ(aside, doc_ + "B");
    std::filesystem::remove(aside);
}

TEST_F(DocFile, AFileSizeLimitFailsTheSaveAndKeepsTheEarlierFile) {
    AddLine();
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    const std::string before = ReadFileBytes(doc_);
    for (int i = 0; i < 200; ++i)
        AddLine();
    // The save runs in a child process whose files may not grow past the earlier file's size.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = before.size() + 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        MSGBOX_Reset(true);
        const bool saved = FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_PLAIN);
        if (saved)
            ::_exit(1);
        if (MSGBOX_Questions().size() != 1)
            ::_exit(2);
        // The message gives the system's reason for the refused write.
        ::_exit(MSGBOX_Questions()[0].text.find(std::strerror(EFBIG)) != std::string::npos ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);  // failure reported to the user
    EXPECT_EQ(ReadFileBytes(doc_), before);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        if (entry.is_regular_file())
            files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"doc.zd"}));
}

TEST_F(DocFile, OpenByNameRevertAndSelectionSave) {
    AddLine()->SetHighlighted(1);
    AddLine(32, 0);
    ASSERT_TRUE(FILE_SaveDocumentAs(doc_, FILE_TYPE_NATIVE, FILE_SAVE_AS));
    const std::string part = dir_.file("part.zd");
    MarkEntitiesForWrite(FILE_SAVE_SELECTION, 1);
    ASSERT_TRUE(FILE_SaveDocumentAs(part, FILE_TYPE_NATIVE, FILE_SAVE_SELECTION));
    MarkEntitiesForWrite(FILE_SAVE_SELECTION, 0);
    EXPECT_EQ(FILE_GetDocumentPath(), doc_);
    EXPECT_EQ(DocEntities()->GetFirstEnt()->Header.highlight, 1);
    EXPECT_EQ(DocEntities()->GetLastEnt()->Header.highlight, 0);
    ClearDoc();
    ASSERT_TRUE(FILE_OpenDocument(part, false));
    EXPECT_EQ(DocEntities()->Count(), 1);
    // The ASCII form opens by name too.
    ClearDoc();
    for (int i = 0; i < 2; ++i) {
        DocEntities()->Add(new PlainEntity(27, 0));
        DocEntities()->GetLastEnt()->SetHighlighted(1);
    }
    const std::string text = dir_.file("text.zd");
    ASSERT_TRUE(FILE_SaveDocumentAs(text, FILE_TYPE_NATIVE_ASCII, FILE_SAVE_SELECTION));
    ClearDoc();
    ASSERT_TRUE(FILE_OpenDocument(text, false));
    EXPECT_EQ(DocEntities()->Count(), 2);
    EXPECT_EQ(FILE_GetDocumentPath(), text);
    // Revert swaps only on success.
    ASSERT_TRUE(WriteFileBytes(dir_.file("bad.zd"), "Modeling garbage"));
    EXPECT_FALSE(FILE_RevertDocument(dir_.file("bad.zd")));
    EXPECT_EQ(DocEntities()->Count(), 2);
    EXPECT_TRUE(FILE_RevertDocument(part));
    EXPECT_EQ(DocEntities()->Count(), 1);
}

// The name a merged document's layers go below: its file name up to its last dot, the untitled
// name for a file spec without a file.
TEST_F(DocFile, TheNameWithoutItsExtension) {
    struct Case {
        const char* path;
        const char* stem;
    };
    for (const Case& c : {Case{"/tmp/a/part.zd", "part"}, Case{"/tmp/a/part.v2.zd", "part.v2"},
                          Case{"/tmp/a/plain", "plain"}, Case{"/tmp/a.b/name", "name"}}) {
        char area[64] = {};
        EXPECT_STREQ(FILE_NameWithoutExtension(FileSpec(c.path), area, sizeof area), c.stem)
            << c.path;
    }
    char cut[4] = {};
    EXPECT_STREQ(FILE_NameWithoutExtension(FileSpec("/tmp/longname.zd"), cut, sizeof cut), "lon");
    char untitled[64] = {}, expected[64] = {};
    FileSpec none;
    std::string name = none.GetNameOrUntitled(expected, sizeof expected);
    name.resize(name.rfind('.') == std::string::npos ? name.size() : name.rfind('.'));
    EXPECT_EQ(std::string(FILE_NameWithoutExtension(none, untitled, sizeof untitled)), name);
}

}  // namespace
