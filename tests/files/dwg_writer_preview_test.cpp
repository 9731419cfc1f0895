// The DWG writer's preview picture and, in R2000, the drawing's properties: a BMP or PNG
// picture written in each version reads back whole (R13 to R2000 where the file header's
// address leads, R2004 and later in their section); a PNG before R2013 is left out and said; a
// damaged preview leaves the drawing readable; R2000 keeps the properties in the DWGPROPS
// xrecord, a new one taking the handle seed, a changed one its new texts, and writes the
// read-back database to the same bytes.
#include "files/drawing/dwg/dwg_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/dictionary_objects.h"
#include "files/drawing/dwg/container_r2004.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/preview.h"
#include "files/drawing/dxf_reader.h"

namespace drawing {
namespace {

std::string Fixture(const std::string& name) { return zdtest::ReadFileBytes(zdtest::FixturePath("dwg/" + name)); }

uint32_t Le32(const std::string& f, size_t at) {
    return static_cast<uint8_t>(f[at]) | static_cast<uint8_t>(f[at + 1]) << 8 | static_cast<uint8_t>(f[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(f[at + 3])) << 24;
}

// A 2 by 2 picture of 24 bits, as the preview keeps it (a DIB: its info header, then its rows).
Bytes SmallBmp() {
    Bytes b(40 + 16, 0);
    const uint32_t fields[] = {40, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(4 * k + i)] = static_cast<uint8_t>(fields[k] >> (8 * i));
    b[12] = 1;   // planes
    b[14] = 24;  // bits a pixel
    for (size_t i = 40; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(i * 37);
    return b;
}

Bytes SmallPng() {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 40; ++i)
        b.push_back(static_cast<uint8_t>(i * 11));
    return b;
}

constexpr Version kWritten[] = {Version::R13,  Version::R14,  Version::R2000, Version::R2004,
                                Version::R2007, Version::R2010, Version::R2013, Version::R2018};

TEST(DwgWriterPreview, APictureComesBackInEveryVersion) {
    for (Version v : kWritten) {
        for (const Bytes& picture : {SmallBmp(), SmallPng()}) {
            const bool png = dwg::isPngPicture(picture);
            SCOPED_TRACE(std::string(acadverName(v)) + (png ? " PNG" : " BMP"));
            auto db = readDwg(Fixture("walls_r2000.dwg"));
            db->thumbnail() = picture;
            DwgWriteReport report;
            const std::string bytes = writeDwg(*db, v, &report);
            const auto back = readDwg(bytes);
            const bool held = !png || v >= Version::R2013;
            EXPECT_EQ(back->thumbnail(), held ? picture : Bytes{});
            bool said = false;
            for (const auto& [name, n] : report.leftOut)
                said |= name == "preview picture (PNG)";
            EXPECT_EQ(said, !held);
            // Written again (from a database of the version, the second time), the same bytes.
            const std::string second = writeDwg(*back, v);
            EXPECT_TRUE(writeDwg(*readDwg(second), v) == second) << "the third write differs";
            if (v <= Version::R2000 && held) {
                // The file header's address leads to the start sentinel; the entry's start is
                // the picture's file address.
                const size_t at = Le32(bytes, 0x0D);
                ASSERT_GT(at, 0u);
                ASSERT_LT(at + 30, bytes.size());
                EXPECT_EQ(static_cast<uint8_t>(bytes[at]), 0x1F);
                EXPECT_EQ(bytes[at + 20], '\x01');
                EXPECT_EQ(bytes[at + 21], png ? '\x06' : '\x02');
                const size_t start = Le32(bytes, at + 22);
                EXPECT_EQ(bytes.substr(start, picture.size()), std::string(picture.begin(), picture.end()));
            }
        }
    }
}

// Without a picture R13 to R2000 name no preview and R2004's section holds none.
TEST(DwgWriterPreview, ADrawingWithoutAPictureHasNone) {
    const auto db = readDwg(Fixture("walls_r2000.dwg"));
    ASSERT_TRUE(db->thumbnail().empty());
    for (Version v : kWritten) {
        SCOPED_TRACE(acadverName(v));
        const std::string bytes = writeDwg(*db, v);
        if (v <= Version::R2000)
            EXPECT_EQ(Le32(bytes, 0x0D), 0u);
        EXPECT_TRUE(readDwg(bytes)->thumbnail().empty());
    }
}

// A preview whose sentinel, size or entry is broken: the drawing reads without it, and the
// notes say why.
TEST(DwgWriterPreview, ADamagedPreviewLeavesTheDrawingReadable) {
    auto db = readDwg(Fixture("walls_r2000.dwg"));
    db->thumbnail() = SmallBmp();
    const std::string good = writeDwg(*db, Version::R2000);
    const size_t at = Le32(good, 0x0D);
    struct Case {
        const char* what;
        size_t offset;
        char value;
    };
    for (const Case& c : {Case{"start sentinel", 0, '\x00'}, Case{"size", 19, '\x7F'}, Case{"entry size", 29, '\x7F'},
                          Case{"entry count", 20, '\x09'}}) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        bad[at + c.offset] = c.value;
        std::vector<std::string> notes;
        std::unique_ptr<Database> back;
        ASSERT_NO_THROW(back = readDwg(bad, &notes));
        EXPECT_TRUE(back->thumbnail().empty());
        EXPECT_EQ(back->handles(), readDwg(good)->handles());
        bool named = false;
        for (const std::string& n : notes)
            named |= n.find("preview") != std::string::npos;
        EXPECT_TRUE(named);
    }
}

// ---- the drawing's properties in R2000 ---------------------------------------------------------

const Xrecord* PropertiesRecord(const Database& db) {
    const auto* root = db.tryOpen<Dictionary>(db.namedObjectsDictionaryId());
    return root ? db.tryOpen<Xrecord>(root->getAt("DWGPROPS")) : nullptr;
}

TEST(DwgWriterProperties, R2000KeepsThemInTheDwgpropsRecord) {
    auto db = createDatabase();
    ASSERT_EQ(PropertiesRecord(*db), nullptr);
    db->summaryInfo().comments = "File was created by Korvane Dorrin";
    db->summaryInfo().author = "Ærø Ω";
    db->summaryInfo().title = "Platte";
    db->summaryInfo().customProperties = {{"Stand", "3 b"}};
    const Handle seed = db->handseed();
    const std::string bytes = writeDwg(*db, Version::R2000);
    const auto back = readDwg(bytes);
    EXPECT_EQ(back->summaryInfo(), db->summaryInfo());
    const Xrecord* x = PropertiesRecord(*back);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->handle(), seed);
    EXPECT_EQ(x->owner, back->namedObjectsDictionaryId());
    EXPECT_GT(back->handseed(), seed);
    // Written again: the same bytes; the record is the database's now.
    EXPECT_TRUE(writeDwg(*back, Version::R2000) == bytes) << "the second write differs";
    // Changed properties replace the record's texts under its handle.
    auto changed = readDwg(bytes);
    changed->summaryInfo().title = "Deckel";
    changed->summaryInfo().customProperties.clear();
    const auto again = readDwg(writeDwg(*changed, Version::R2000));
    EXPECT_EQ(again->summaryInfo(), changed->summaryInfo());
    EXPECT_EQ(PropertiesRecord(*again)->handle(), seed);
    EXPECT_EQ(again->handles(), back->handles());
    // R13 and R14 keep none; a drawing without properties gains no record.
    EXPECT_EQ(readDwg(writeDwg(*db, Version::R14))->summaryInfo(), SummaryInfo{});
    const auto plain = createDatabase();
    EXPECT_EQ(readDwg(writeDwg(*plain, Version::R2000))->handles(), plain->handles());
}

// The twin drawing's properties (from its DXF) go into R2000 and come back.
TEST(DwgWriterProperties, TheTwinsPropertiesComeBack) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/twin_r2000.dxf"));
    ASSERT_NE(twin->summaryInfo(), SummaryInfo{});
    const auto back = readDwg(writeDwg(*twin, Version::R2000));
    EXPECT_EQ(back->summaryInfo(), twin->summaryInfo());
}

}  // namespace
}  // namespace drawing
