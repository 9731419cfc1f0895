// The older Dorrin 3D file layer and its document sections: the probe, the header and section
// order of a written file, refusals of newer and damaged files, the class table, the layers,
// views and pen weights that the sections read and write.
#include "files/drm/drm_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "common/test_support.h"
#include "document/entity_test_support.h"
#include "document/layer_class.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_sections.h"
#include "files/file_progress.h"
#include "files/import_helpers.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"

namespace {

using zdtest::Bytes;

// Reads four bytes, most significant first, so 00 AB CD E0 gives 0xABCDE0. Each char goes through
// uint8_t first, because a signed char such as 0xAB would otherwise extend its sign over the
// higher bytes. There is no bounds check: offset + 3 must lie inside the string.
uint32_t At(const std::string& s, size_t offset) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[offset])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[offset + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[offset + 2])) << 8) |
           static_cast<uint8_t>(s[offset + 3]);
}

// The inverse of At, with shifts of 24, 16, 8 and 0. It overwrites bytes in place and does not
// grow the string, so the four bytes must already exist.
void Put(std::string& s, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[offset + i] = static_cast<char>(v >> (24 - 8 * i));
}

// The bytes that a bare writer gives for the body.
std::string Encode(const std::function<void(DrmFile*)>& body) {
    std::FILE* s = std::tmpfile();
    DrmFile* f = DrmFile_FromStream(s, 'w');
    body(f);
    std::fflush(s);
    // The position after the last write serves as the length, so a body has to leave the stream at
    // its end.
    const long size = std::ftell(s);
    std::string out(static_cast<size_t>(size), '\0');
    // C requires a flush or a reposition between writing and reading one stream. The bytes are
    // then copied out before the handle is closed, and the stream is not touched after that.
    std::rewind(s);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), s), out.size());
    DrmFile_Close(f);
    return out;
}

// A file of the format: header, an empty record stream, then the sections given by id.
std::string MakeFile(uint32_t magic, uint32_t version, const std::map<int, std::string>& sections) {
    // The zeroed 64 bytes are the header: magic at 0, version at 4, start of the record stream at
    // 8, then one offset per section. A section that is not given keeps offset 0.
    std::string out(64, '\0');
    Put(out, 0, magic);
    Put(out, 4, version);
    Put(out, 8, 64);
    out += Bytes("FF FF");
    for (const auto& [id, bytes] : sections) {
        // Section id n has its offset at 8 + 4n, so id 1 is at 12 and id 6 at 32. Ids must stay
        // within 1 to 13: id 0 would overwrite the stream start, and 14 would land on the FF FF
        // marker. The offset is taken before the append; the first section therefore starts at 66.
        Put(out, 8 + 4 * static_cast<size_t>(id), static_cast<uint32_t>(out.size()));
        out += bytes;
    }
    return out;
}

// Writes the body of section 2: a count, then for each layer its name, 32 bits of flags and a
// 16-bit zero. The order of the pairs matters, as layerMap is indexed by the entry's position.
std::string LayerSection(const std::vector<std::pair<std::string, uint32_t>>& layers) {
    return Encode([&](DrmFile* f) {
        auto count = static_cast<int32_t>(layers.size());
        DrmRecord(f, "i", &count);
        for (const auto& [name, flags] : layers) {
            char* text = const_cast<char*>(name.c_str());
            uint32_t fl = flags;
            int16_t n = 0;
            DrmRecord(f, "Sls", &text, &fl, &n);
        }
    });
}

class DrmFileTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // Tests count the message boxes from zero, so what earlier tests asked has to be dropped
        // here.
        MSGBOX_Reset();
    }
    // Opens the bytes for reading; the file stays open until Close.
    bool Open(const std::string& bytes) {
        EXPECT_TRUE(zdtest::WriteFileBytes(file_, bytes));
        return DrmFile_Open(&f_, file_.c_str(), static_cast<int32_t>(file_.size()), kDrmModeImport) == 1;
    }
    void Close() {
        DrmFile_Close(f_);
        // Cleared so that TearDown does not close the same file a second time.
        f_ = nullptr;
    }
    void TearDown() override {
        if (f_)
            Close();
        EntityTest::TearDown();
    }
    // A name that is not found gives a negative number; it is turned into LAYER_NONE here, since a
    // plain cast would make 65535 of -1.
    uint16_t LayerNumber(const char* name) const {
        const int32_t n = DocLayers()->FindLayer(name);
        return n < 0 ? LAYER_NONE : static_cast<uint16_t>(n);
    }

    // Uses dir_ of the base class, which is constructed before this member.
    std::string file_ = dir_.file("model.drm");
    DrmFile* f_ = nullptr;
};

TEST_F(DrmFileTest, TheProbeNamesWhatIsWrongWithAFile) {
    // Each case breaks one thing: 63 bytes is one short of the header, 0xABCDF0 differs from the
    // magic above its last digit, and version 8 is one above the accepted 7. The last digit of the
    // magic is a sub-version and may vary.
    const struct { const char* name; std::string bytes; int16_t error; } cases[] = {
        {"short", std::string(63, '\0'), 2},
        {"magic", MakeFile(0xABCDF0, 5, {}), 3},
        {"too new", MakeFile(0xABCDE0, 8, {}), 4},
        {"sub-version 7, version 7", MakeFile(0xABCDE7, 7, {}), 0},
        {"version 5", MakeFile(0xABCDE0, 5, {}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(zdtest::WriteFileBytes(file_, c.bytes));
        // Starts at -1, so the expected 0 proves that the probe writes the error on success too.
        int16_t error = -1;
        EXPECT_EQ(DrmFile_CheckPath(file_.c_str(), &error), c.error == 0 ? 1 : 0);
        EXPECT_EQ(error, c.error);
    }
    int16_t error = -1;
    EXPECT_EQ(DrmFile_CheckPath(dir_.file("none.drm").c_str(), &error), 0);
    EXPECT_EQ(error, 1);
}

TEST_F(DrmFileTest, AWrittenFileHasItsHeaderAndSectionsInWritingOrder) {
    ASSERT_EQ(DrmFile_Open(&f_, file_.c_str(), 1, kDrmModeWrite), 1);
    EXPECT_EQ(f_->mode, 'w');
    Close();
    const std::string bytes = zdtest::ReadFileBytes(file_);
    ASSERT_GE(bytes.size(), 66u);
    EXPECT_EQ(bytes.substr(0, 12), Bytes("00 AB CD E0 00 00 00 05 00 00 00 40"));
    EXPECT_EQ(bytes.substr(64, 2), Bytes("FF FF"));
    // The offsets belong to section ids 6, 4, 3, 2, 5 and 1, which is the order of writing. The
    // class table comes last and can thus list the classes that the sections before it used.
    const uint32_t views = At(bytes, 32), vars = At(bytes, 24), symbols = At(bytes, 20),
                   layers = At(bytes, 16), index = At(bytes, 28), classes = At(bytes, 12);
    // The 64 header bytes plus the two-byte end marker of an empty record stream.
    EXPECT_EQ(views, 66u);
    EXPECT_LT(views, vars);
    EXPECT_LT(vars, symbols);
    EXPECT_LT(symbols, layers);
    EXPECT_LT(layers, index);
    EXPECT_LT(index, classes);
    EXPECT_LT(classes, bytes.size());
    for (size_t o = 36; o < 64; ++o)
        EXPECT_EQ(bytes[o], 0);

    // Read back: the classes the sections wrote are listed with their versions.
    ASSERT_TRUE(Open(bytes));
    EXPECT_EQ(f_->mode, 'r');
    EXPECT_EQ(DrmFile_ClassVersion(f_, 24, 9), 1);   // layrtbl
    EXPECT_EQ(DrmFile_ClassVersion(f_, 47, 9), 2);   // symbmast
    // A class missing from the table gives 0, not the 9 passed in.
    EXPECT_EQ(DrmFile_ClassVersion(f_, 60, 9), 0);   // not listed
    // The read position is back at the record stream.
    EXPECT_EQ(DrmGetCompactInt(f_), -1);
    EXPECT_FALSE(f_->ended);
}

TEST_F(DrmFileTest, NewerAndTruncatedFilesAreRefusedAndLeaveNoStateBehind) {
    // A millimetre file opens and says so.
    ASSERT_TRUE(Open(MakeFile(0xABCDE1, 5, {})));
    EXPECT_TRUE(DrmImport().millimetres);
    Close();
    EXPECT_TRUE(DrmImport().millimetres);   // the import finish still needs it

    // Version 7 is refused with this sub-version, although the probe accepts it with sub-version
    // 7. The refusal must also clear the millimetre flag that the file before it left set.
    EXPECT_FALSE(Open(MakeFile(0xABCDE1, 7, {})));
    EXPECT_EQ(f_, nullptr);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, FILE_MessageText(5003));
    EXPECT_EQ(MSGBOX_Questions()[0].title, FILE_MessageText(5004));
    EXPECT_FALSE(DrmImport().millimetres);

    // The layer section itself is sound, so any entry found in layerMap afterwards would be state
    // left behind by the refused file.
    std::string cut = MakeFile(0xABCDE1, 5, {{2, LayerSection({{"Walls", 0}})}});
    Put(cut, 12, static_cast<uint32_t>(cut.size() + 10));   // the class table lies beyond the end
    EXPECT_FALSE(Open(cut));
    EXPECT_EQ(f_, nullptr);
    ASSERT_EQ(MSGBOX_Questions().size(), 2u);
    EXPECT_EQ(MSGBOX_Questions()[1].text, "File appears to have been truncated");
    EXPECT_EQ(MSGBOX_Questions()[1].title, "Importing Dorrin 3D");
    EXPECT_FALSE(DrmImport().millimetres);
    EXPECT_TRUE(DrmImport().layerMap.empty());
}

TEST_F(DrmFileTest, ClassNamesMapByTheirFirstEightCharacters) {
    // "arclendimXYZ" is compared as "arclendi" and "cTabIteratorQ" as "cTabIter", so their tails
    // do not matter. "lineX" is shorter than eight characters, so its X counts and it does not
    // match "line". Unknown and empty names give 0.
    const struct { const char* name; int16_t index; } cases[] = {
        {"line", 27}, {"point", 0}, {"arclendimXYZ", 43}, {"cTabIteratorQ", 19}, {"pict", 99},
        {"lineX", 0}, {"nosuch", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrmClassIndexFromName(c.name), c.index) << c.name;
    // Five bytes hold four characters and the terminator, so the longer name must come back cut
    // and still terminated.
    char buffer[5];
    DrmClassNameFromIndex(18, sizeof buffer, buffer);
    EXPECT_STREQ(buffer, "colo");
}

TEST_F(DrmFileTest, ClassTablesAreReadWithVersionsAndOverlongOnesRefused) {
    const std::string table = Encode([](DrmFile* f) {
        int32_t n = 3;
        DrmRecord(f, "i", &n);
        for (const char* name : {"line", "point", "file"}) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%s", name);
            auto length = static_cast<uint16_t>(std::strlen(buffer));
            uint16_t version = 7;
            DrmRecord(f, "Cs", &length, buffer, &version);
        }
    });
    ASSERT_TRUE(Open(MakeFile(0xABCDE0, 5, {{1, table}})));
    ASSERT_EQ(f_->classes.size(), 3u);
    EXPECT_EQ(f_->classes[0].index, 27);
    // An entry with index 0 still keeps its place in the table, because records refer to a class
    // by its position there.
    EXPECT_EQ(f_->classes[1].index, 0);
    EXPECT_EQ(DrmFile_ClassVersion(f_, 60, 12), 7);
    Close();

    // 2049 entries (with room for them all) leave the table empty; so does a count larger
    // than the bytes left.
    for (const int32_t count : {2049, 2000}) {
        const std::string big = Encode([count](DrmFile* f) {
            int32_t n = count;
            DrmRecord(f, "i", &n);
        }) + std::string(count == 2049 ? 3 * 2049 : 10, '\x01');
        // The file still opens; a bad count costs only the class table.
        ASSERT_TRUE(Open(MakeFile(0xABCDE0, 5, {{1, big}})));
        EXPECT_TRUE(f_->classes.empty()) << count;
        Close();
    }
}

TEST_F(DrmFileTest, LayerTablesMakeTheLayersAndTheirMap) {
    // Has to be set before Open, which builds the layers while it reads the sections.
    DrmImport().withFilterOptions = false;   // as File > Open
    // Bit 0 hides a layer, bit 1 makes it current, and the colour code starts at bit 8, so hidden
    // | red is 0x101.
    const uint32_t hidden = 0x01, current = 0x02, red = 1u << 8;
    ASSERT_TRUE(Open(MakeFile(0xABCDE0, 5, {{2, LayerSection({{"construction", 0},
                                                               {"dimension", current},
                                                               {".template", 0},
                                                               {"Walls", hidden | red}})}})));
    const uint16_t dimension = LayerNumber("Dimension");
    const uint16_t walls = LayerNumber("Walls");
    ASSERT_NE(walls, LAYER_NONE);
    EXPECT_NE(LayerNumber("Construction"), LAYER_NONE);
    EXPECT_EQ(LayerNumber("construction"), LAYER_NONE);
    EXPECT_EQ(LayerNumber(".template"), LAYER_NONE);
    // The map has one entry per layer in the file, including ".template", which gets no layer of
    // its own. Dropping it would shift "Walls" from 3 to 2 and misplace its entities.
    ASSERT_EQ(DrmImport().layerMap.size(), 4u);
    EXPECT_EQ(DrmImport().layerMap[1], dimension);
    EXPECT_EQ(DrmImport().layerMap[2], dimension);   // the third entry's entities go to Dimension
    EXPECT_EQ(DrmImport().layerMap[3], walls);
    EXPECT_FALSE(DocLayers()->IsVisible(walls));
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), dimension);
    Close();
    // Close empties the map, so it must be examined while the file is open. The millimetre flag,
    // in contrast, outlives Close.
    EXPECT_TRUE(DrmImport().layerMap.empty());
}

TEST_F(DrmFileTest, ThroughTheImportFilterTheCurrentLayerStaysAndDisplayAllShowsHiddenOnes) {
    const uint16_t before = DocLayers()->GetCurrentLayer();
    DrmImport().withFilterOptions = true;
    DrmImport().displayAllLayers = true;
    // 0x03 is hidden and current, 0x02 only current. Both entries claim to be current and neither
    // wins, and displayAllLayers overrides the hidden bit of "Walls".
    ASSERT_TRUE(Open(MakeFile(0xABCDE0, 5, {{2, LayerSection({{"Walls", 0x03}, {"Roof", 0x02}})}})));
    EXPECT_EQ(DocLayers()->GetCurrentLayer(), before);
    EXPECT_TRUE(DocLayers()->IsVisible(LayerNumber("Walls")));
}

TEST_F(DrmFileTest, ColourCodesMapBothWays) {
    // Indexed by file code minus 1: code 2 becomes 8, and 8 goes back to 2. Colour 6 is not in the
    // table, so it is written as 0, while file codes outside 1 to 7 read as 0xFF.
    const int16_t program[] = {2, 8, 4, 5, 3, 7, 1};
    for (int32_t code = 1; code <= 7; ++code) {
        EXPECT_EQ(DrmColorFromFile(code), program[code - 1]);
        EXPECT_EQ(DrmColorToFile(program[code - 1]), code);
    }
    EXPECT_EQ(DrmColorFromFile(0), 0xFF);
    EXPECT_EQ(DrmColorFromFile(8), 0xFF);
    EXPECT_EQ(DrmColorToFile(0), 0);
    EXPECT_EQ(DrmColorToFile(6), 0);
}

TEST_F(DrmFileTest, LayersRoundTripThroughAWrittenFile) {
    const int32_t walls = DocLayers()->AddLayer("Wände", 0);
    ASSERT_GT(walls, 0);
    DocLayers()->SetVisible(static_cast<uint16_t>(walls), false);
    ASSERT_EQ(DrmFile_Open(&f_, file_.c_str(), 1, kDrmModeWrite), 1);
    Close();
    // Removes the layer from the document, so that finding it again proves it came from the file.
    gDocument->layers->Reset(0, 0);
    DrmImport().withFilterOptions = true;
    ASSERT_TRUE(Open(zdtest::ReadFileBytes(file_)));
    const uint16_t back = LayerNumber("Wände");
    ASSERT_NE(back, LAYER_NONE);
    EXPECT_FALSE(DocLayers()->IsVisible(back));
    EXPECT_NE(LayerNumber("Construction"), LAYER_NONE);
}

TEST_F(DrmFileTest, OnlyViewsWithOwnNamesBecomeViewEntities) {
    const std::string views = Encode([](DrmFile* f) {
        int32_t zero = 0, count = 2;
        DrmRecord(f, "ii", &zero, &count);
        for (const char* name : {"Top", "Detail"}) {
            char* text = const_cast<char*>(name);
            int32_t value = 0;
            double ref[3] = {0, 0, 0}, eye[3] = {0, 0, 10}, up[3] = {0, 1, 0};
            DrmRecord(f, "Si 3d 3d 3d", &text, &value, ref, eye, up);
        }
    });
    qenList* list = nullptr;
    ImpResult r = 0;
    ASSERT_EQ(ImpNewList(&r, &list), 0);
    // The list must be in place before Open, since the view entities are added to it while the
    // sections are read.
    DrmSetImportList(list);
    ASSERT_TRUE(Open(MakeFile(0xABCDE0, 5, {{6, views}})));
    // "Top" is a standard view name and makes no entity, which leaves only "Detail". The assertion
    // also guards the access to item 0.
    ASSERT_EQ(list->GetCount(), 1);
    auto* view = static_cast<EntData*>(list->GetItem(0));
    char name[32] = {};
    view->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Detail");
    ImpDeleteList(&r, list);
}

TEST_F(DrmFileTest, MillimetreDocumentsWriteMetricPenWeights) {
    // The weights are stored in inches: with unit 4 the first pen is 0.18 mm, or about 0.00709,
    // and with unit 1 it is 0.002.
    const struct { int16_t unit; double first; } cases[] = {{4, 0.18 / 25.4}, {1, 0.002}};
    for (const auto& c : cases) {
        gPrefsStore->UnitGroup()->SetUnitType(c.unit);
        ASSERT_EQ(DrmFile_Open(&f_, file_.c_str(), 1, kDrmModeWrite), 1);
        Close();
        const std::string bytes = zdtest::ReadFileBytes(file_);
        ASSERT_TRUE(Open(bytes));
        // Header offset 24 belongs to section 4, whose first record holds the pen weights.
        ASSERT_EQ(std::fseek(f_->stream, At(bytes, 24), SEEK_SET), 0);
        int32_t cls = -1, length = 0;
        ASSERT_EQ(DrmReadRecord(f_, &cls, &length), 1);
        EXPECT_EQ(cls, 0);
        char name[16] = {};
        // One less than the buffer, which leaves room for the terminator.
        uint16_t cap = 15;
        int32_t eight = 0;
        double weights[8] = {};
        DrmRecord(f_, "Ci*R", &cap, name, &eight, int32_t{8}, weights);
        EXPECT_STREQ(name, "$PENWEIGHTS");
        EXPECT_EQ(eight, 8);
        EXPECT_DOUBLE_EQ(weights[0], c.first) << c.unit;
        Close();
    }
}

TEST_F(DrmFileTest, FixedNamesAreCutByCharactersAndTextNamesKeepTheirLength) {
    // The name has 66 characters but 67 bytes in the program. As a fixed field, 63 letters and the
    // one-byte "é" fill all 64 bytes and "zz" is lost; as counted text it takes a two-byte length
    // and 66 bytes.
    std::string longName(63, 'a');
    longName += "é";   // two bytes in the program, one in the file
    longName += "zz";
    const struct { int16_t version; size_t bytes; std::string back; } cases[] = {
        {9, 64, std::string(63, 'a') + "é"},
        {12, 2 + 66, longName},
    };
    for (const auto& c : cases) {
        // Stays set for both the writing and the reading below, so both sides choose the same
        // form: fixed at 9, counted at 12.
        DrmImport().fileClassVersion = c.version;
        std::string name = longName;
        const std::string out = Encode([&](DrmFile* f) {
            f->version = 1;   // a first-version file: the import's class version decides
            DrmRecordName(&name, f);
        });
        EXPECT_EQ(out.size(), c.bytes) << c.version;
        std::FILE* s = std::tmpfile();
        std::fwrite(out.data(), 1, out.size(), s);
        std::rewind(s);
        DrmFile* f = DrmFile_FromStream(s, 'r');
        std::string back;
        DrmRecordName(&back, f);
        EXPECT_EQ(back, c.back) << c.version;
        DrmFile_Close(f);
    }
    // "abé" is four bytes long and a cut at three would split the "é", so the whole character
    // goes.
    EXPECT_EQ(DrmCutUtf8("abé", 3), "ab");
    EXPECT_EQ(DrmSplitPathTail("Parts/Bolt"), "Bolt");
    EXPECT_EQ(DrmSplitPathTail("Bolt"), "Bolt");
}

TEST_F(DrmFileTest, EveryDamagedByteOfAFileOpensOrIsRefusedCleanly) {
    DocLayers()->AddLayer("Walls", 0);
    ASSERT_EQ(DrmFile_Open(&f_, file_.c_str(), 1, kDrmModeWrite), 1);
    Close();
    const std::string good = zdtest::ReadFileBytes(file_);
    DrmImport().withFilterOptions = true;
    for (size_t at = 0; at < good.size(); ++at) {
        // In a count or an offset, 0xFF tends to give negative or huge values, 0x7F large positive
        // ones, and 0 empty or absent ones.
        for (const char value : {'\xFF', '\x7F', '\x00'}) {
            std::string bad = good;
            bad[at] = value;
            // Either result is accepted; the test is that reading neither crashes nor hangs. It
            // relies on a refused Open leaving f_ null, as the next pass starts from there.
            if (Open(bad))
                Close();
            // Also tries the file cut to its first at bytes, from an empty file up to one that
            // lacks only its last byte.
            Open(bad.substr(0, at));
            if (f_)
                Close();
        }
    }
}

}  // namespace
