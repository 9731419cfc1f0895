// The DWG writer of R2004: the compressor's pages decompress to what was compressed (random and
// repetitive content, every form's bounds, a megabyte of one byte); the reader's drawings
// written as R2004 read back to the same database and, written again, the same bytes, from
// compressed and from literal pages alike; the file header's encrypted block names the maps; every
// page's checksum verifies and a changed byte in any page is caught; the drawing's properties
// and the measurement come back.
#include "files/drawing/dwg/paged_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "dxf_peer_support.h"
#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/dwg_writer.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/dxf_writer.h"

namespace drawing {
namespace {

using dwg::compressR2004;
using dwg::decompressR2004;
using dwg::PageCompression;

std::string Fixture(const std::string& name) { return zdtest::ReadFileBytes(zdtest::FixturePath("dwg/" + name)); }

std::string DxfText(const Database& db) {
    DxfWriteOptions o;
    o.version = Version::R2000;
    return writeDxf(db, o);
}

std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const size_t from = at > 200 ? at - 200 : 0;
    return a.substr(from, 400) + "\n---- against ----\n" + b.substr(from, 400);
}

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint32_t Le32(const std::string& f, size_t at) { return Le32(reinterpret_cast<const uint8_t*>(f.data()) + at); }

// ---- the compressor ---------------------------------------------------------------------------

Bytes RoundTrip(const Bytes& data, PageCompression mode) {
    const Bytes packed = compressR2004(data.data(), data.size(), mode);
    return decompressR2004(packed.data(), packed.size(), data.size(), "the round trip");
}

TEST(DwgR2004Compressor, EveryPageDecompressesToWhatWasCompressed) {
    std::mt19937 random(2004);
    // Contents: random bytes, a small alphabet, words repeated at near and far distances, runs of
    // one byte, and text copied from 0x3000 to 0x3FFF bytes back (the window's edge).
    const std::vector<std::pair<const char*, std::function<Bytes(size_t)>>> contents = {
        {"random", [&](size_t n) { Bytes b(n); for (uint8_t& x : b) x = static_cast<uint8_t>(random()); return b; }},
        {"alphabet of 3", [&](size_t n) { Bytes b(n); for (uint8_t& x : b) x = static_cast<uint8_t>('a' + random() % 3); return b; }},
        {"phrases",
         [&](size_t n) {
             const char* words[] = {"LINE ", "AcDbEntity ", "0.0000000000 ", "ByLayer ", "\x01\x02\x03\x04 "};
             Bytes b;
             while (b.size() < n) {
                 const std::string w = words[random() % 5];
                 b.insert(b.end(), w.begin(), w.end());
             }
             b.resize(n);
             return b;
         }},
        {"runs", [&](size_t n) { Bytes b; while (b.size() < n) b.insert(b.end(), 1 + random() % 600, static_cast<uint8_t>(random())); b.resize(n); return b; }},
        {"far copies",
         [&](size_t n) {
             Bytes b(n);
             for (size_t k = 0; k < n; ++k)
                 b[k] = k < 0x4000 ? static_cast<uint8_t>(random()) : b[k - 0x3000 - (k / 64) % 0x1000];
             return b;
         }},
    };
    size_t checked = 0;
    for (const auto& [what, make] : contents)
        for (size_t n : {4u, 5u, 7u, 18u, 19u, 20u, 33u, 34u, 300u, 0x400u, 0x401u, 0x4000u, 0x4001u, 0x7400u, 70000u}) {
            SCOPED_TRACE(std::string(what) + " of " + std::to_string(n));
            const Bytes data = make(n);
            ASSERT_EQ(RoundTrip(data, PageCompression::Matches), data);
            ASSERT_EQ(RoundTrip(data, PageCompression::LiteralOnly), data);
            const size_t matched = compressR2004(data.data(), n, PageCompression::Matches).size();
            const size_t literal = compressR2004(data.data(), n, PageCompression::LiteralOnly).size();
            // Matches never cost more than a few bytes over literal runs, and repetition pays.
            EXPECT_LE(matched, literal + 2 + n / 64);
            const bool repetitive = std::string(what) == "far copies" ? n >= 0x7400 : std::string(what) != "random";
            if (repetitive && n >= 0x400)
                EXPECT_LT(matched, literal * 3 / 4);
            ++checked;
        }
    EXPECT_EQ(checked, 75u);
    // Random pages of random content and size.
    for (int i = 0; i < 200; ++i) {
        const size_t n = 4 + random() % 3000;
        Bytes data(n);
        const int alphabet = 1 + static_cast<int>(random() % 255);
        for (uint8_t& x : data)
            x = static_cast<uint8_t>(random() % alphabet);
        ASSERT_EQ(RoundTrip(data, PageCompression::Matches), data) << i;
    }
}

TEST(DwgR2004Compressor, AMegabyteOfOneByteShrinksBelowOnePercent) {
    const Bytes data(1 << 20, 0x2A);
    const Bytes packed = compressR2004(data.data(), data.size());
    EXPECT_LT(packed.size(), data.size() / 100);
    EXPECT_EQ(decompressR2004(packed.data(), packed.size(), data.size(), "one byte"), data);
}

// ---- the drawings -----------------------------------------------------------------------------

// The reader's drawings (those of R2004 and those of R2000, the twin and the entity drawing with a
// kind of every layout among them), written as R2004, read back to the same database: the same
// handles, the same DXF text (16 significant digits), the same variables and properties; written
// again, the same bytes. Literal pages read back to the same database as compressed ones.
TEST(DwgR2004Writer, TheReadersDrawingsWriteBackToTheSameDatabaseAndBytes) {
    for (const char* name : {"handmade_r2004.dwg", "entities_r2004.dwg", "annotations_r2004.dwg", "walls_r2004.dwg",
                             "handmade_r2000.dwg", "entities_r2000.dwg", "annotations_r2000.dwg", "walls_r2000.dwg"}) {
        SCOPED_TRACE(name);
        const auto db = readDwg(Fixture(name));
        const bool same = std::string(name).find("r2004") != std::string::npos;
        DwgWriteReport report;
        const std::string bytes = writeDwg(*db, Version::R2004, &report);
        if (same)
            EXPECT_EQ(report.leftOutCount(), 0);
        EXPECT_EQ(bytes.substr(0, 6), "AC1018");
        std::unique_ptr<Database> back;
        ASSERT_NO_THROW(back = readDwg(bytes));
        if (same) {
            EXPECT_EQ(back->handles(), db->handles());
            const std::string want = DxfText(*db), got = DxfText(*back);
            EXPECT_TRUE(want == got) << FirstDifference(want, got);
            EXPECT_EQ(back->header().dwgVariables, db->header().dwgVariables);
        } else {
            // What the other version kept whole is left out and said; everything else comes back.
            for (Handle h : db->handles()) {
                const Object* o = db->getObject(h);
                if (o->isKindOf<GenericEntity>() || o->isKindOf<GenericObject>())
                    continue;
                const Object* b = back->getObject(h);
                ASSERT_NE(b, nullptr) << dwg::hexHandle(h) << " " << o->dxfName();
                EXPECT_EQ(b->dxfName(), o->dxfName());
                EXPECT_EQ(b->owner, o->owner) << dwg::hexHandle(h);
            }
        }
        EXPECT_EQ(back->summaryInfo(), db->summaryInfo());
        EXPECT_TRUE(writeDwg(*back, Version::R2004) == bytes) << "the second write differs";
        const std::string literal = writeDwg(*db, Version::R2004, nullptr, true);
        EXPECT_GT(literal.size(), bytes.size());
        const auto fromLiteral = readDwg(literal);
        EXPECT_TRUE(DxfText(*fromLiteral) == DxfText(*back));
    }
}

// The twin drawing (its properties, a comment among them) through R2004 and back, and through a
// second write; the summary comment of the export and the measurement of a metric drawing.
TEST(DwgR2004Writer, ThePropertiesAndTheMeasurementComeBack) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/twin_r2000.dxf"));
    const auto back = readDwg(writeDwg(*twin, Version::R2004));
    EXPECT_EQ(back->summaryInfo(), twin->summaryInfo());
    EXPECT_EQ(DxfText(*readDwg(writeDwg(*back, Version::R2004))), DxfText(*back));
    auto db = createDatabase(1);
    db->summaryInfo().comments = "File was created by Korvane Dorrin";
    db->summaryInfo().author = "Ærø Ω";
    db->summaryInfo().customProperties = {{"Stand", "3 b"}, {"Teil", ""}};
    const auto metric = readDwg(writeDwg(*db, Version::R2004));
    const SummaryInfo& got = metric->summaryInfo();
    EXPECT_EQ(got.comments, "File was created by Korvane Dorrin");
    EXPECT_EQ(got.author, "Ærø Ω");
    EXPECT_EQ(got.customProperties, db->summaryInfo().customProperties);
    EXPECT_EQ(got, db->summaryInfo());
    EXPECT_EQ(metric->header().measurement, 1);
    EXPECT_EQ(readDwg(writeDwg(*createDatabase(0), Version::R2004))->header().measurement, 0);
}

// The file header: the block at 0x80 decrypts to the id with a valid CRC32; its page map
// address and section map id lead to pages of those types; the summary address leads to the
// properties' first text.
TEST(DwgR2004Writer, TheFileHeaderNamesTheMapsWhereTheyLie) {
    auto db = readDwg(Fixture("entities_r2004.dwg"));
    db->summaryInfo().title = "Title";
    const std::string f = writeDwg(*db, Version::R2004);
    uint8_t block[0x6C];
    const uint8_t* mask = dwg::headerBlockMask();
    for (size_t k = 0; k < sizeof block; ++k)
        block[k] = static_cast<uint8_t>(f[0x80 + k]) ^ mask[k];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), 11), "AcFssFcAJMB");
    const uint32_t crc = Le32(block + 0x68);
    std::fill(block + 0x68, block + 0x6C, 0);
    EXPECT_EQ(static_cast<uint32_t>(crc32(0, block, sizeof block)), crc);
    const size_t pageMapAt = Le32(block + 0x54) + 0x100;
    ASSERT_LT(pageMapAt + 0x14, f.size());
    EXPECT_EQ(Le32(f, pageMapAt), dwg::kPageMapType);
    const Bytes pageMap = decompressR2004(reinterpret_cast<const uint8_t*>(f.data()) + pageMapAt + 0x14,
                                          Le32(f, pageMapAt + 8), Le32(f, pageMapAt + 4), "the page map");
    std::map<uint32_t, size_t> at;
    size_t address = 0x100;
    for (size_t k = 0; k + 8 <= pageMap.size(); k += 8) {
        at[Le32(pageMap.data() + k)] = address;
        address += Le32(pageMap.data() + k + 4);
    }
    EXPECT_EQ(at.at(Le32(block + 0x50)), pageMapAt);
    EXPECT_EQ(Le32(block + 0x28), at.rbegin()->first);  // the last page
    // The last page's end (counted from 0x100), then the copy of the encrypted block, named by
    // its file address.
    EXPECT_EQ(Le32(block + 0x2C) + 0x100, address);
    EXPECT_EQ(Le32(block + 0x34), address);
    EXPECT_EQ(address + 0x6C, f.size());
    EXPECT_EQ(f.substr(address), f.substr(0x80, 0x6C));
    EXPECT_EQ(Le32(f, at.at(Le32(block + 0x5C))), dwg::kSectionMapType);
    // The properties lie uncompressed at the summary address: the title's length and bytes.
    const size_t summary = Le32(f, 0x20);
    ASSERT_GT(summary, 0x100u);
    EXPECT_EQ(f.substr(summary, 8), std::string("\x06\x00Title\x00", 8));
}

// Every page of the file, changed in one byte of its header or data, is refused by the reader
// with the page's name; the checksums of the file as written all verify.
TEST(DwgR2004Writer, AChangedByteInAnyPageIsCaught) {
    const auto db = readDwg(Fixture("annotations_r2004.dwg"));
    const std::string f = writeDwg(*db, Version::R2004);
    ASSERT_NO_THROW(dwg::readPagedContainer(f));
    uint8_t block[0x6C];
    for (size_t k = 0; k < sizeof block; ++k)
        block[k] = static_cast<uint8_t>(f[0x80 + k]) ^ dwg::headerBlockMask()[k];
    const size_t pageMapAt = Le32(block + 0x54) + 0x100;
    const Bytes pageMap = decompressR2004(reinterpret_cast<const uint8_t*>(f.data()) + pageMapAt + 0x14,
                                          Le32(f, pageMapAt + 8), Le32(f, pageMapAt + 4), "the page map");
    std::mt19937 random(18);
    size_t address = 0x100, pages = 0;
    for (size_t k = 0; k + 8 <= pageMap.size(); k += 8, ++pages) {
        const uint32_t size = Le32(pageMap.data() + k + 4);
        // The part of the page that counts: a system page's 0x14-byte header and its data, a
        // data page's 0x20-byte header (XORed by its address) and its data.
        const uint32_t type = Le32(f, address);
        const bool system = type == dwg::kPageMapType || type == dwg::kSectionMapType;
        const size_t used = system ? 0x14 + Le32(f, address + 8)
                                   : 0x20 + (Le32(f, address + 8) ^ dwg::kDataHeaderMask ^ static_cast<uint32_t>(address));
        ASSERT_LE(used, size);
        for (size_t at : {address + random() % 0x14, address + used - 1, address + random() % used}) {
            std::string bad = f;
            bad[at] = static_cast<char>(bad[at] ^ (1 << (random() % 8)));
            try {
                readDwg(bad);
                ADD_FAILURE() << "a changed byte at " << at << " of the page at " << address << " was not caught";
            } catch (const Error& e) {
                EXPECT_FALSE(e.description().empty());
            }
        }
        address += size;
    }
    EXPECT_GT(pages, 12u);
}

// The files as tools/make_dwg_fixtures.py reads them with a decompressor and container reader
// of its own: every checksum and CRC holds, the sections are there with their sizes, the
// properties' comment and the objects' opening word read as written. A drawing of many lines
// fills several compressed pages of the objects' section.
TEST(DwgR2004Writer, TheFixtureScriptsOwnReaderTakesTheFiles) {
    REQUIRE_PEER(zdtest::HasEzdxf(), "python3-ezdxf (tools/make_dwg_fixtures.py imports it)")
    zdtest::TempDir temp;
    auto lines = createDatabase();
    for (int i = 0; i < 3000; ++i) {
        auto line = std::make_unique<Line>();
        line->start = {i * 0.5, (i % 70) * 0.25, 0.0};
        line->end = {i * 0.5 + 1.0 / 7.0, 3.0, 0.0};
        lines->appendEntity(lines->modelSpaceId(), std::move(line));
    }
    lines->summaryInfo().comments = "File was created by Korvane Dorrin";
    const auto entities = readDwg(Fixture("entities_r2004.dwg"));
    for (const auto& [what, db] : {std::pair<const char*, const Database*>{"lines", lines.get()},
                                   std::pair<const char*, const Database*>{"entities", entities.get()}}) {
        SCOPED_TRACE(what);
        for (bool literal : {false, true}) {
            const std::string path = temp.file(std::string(what) + (literal ? "_literal.dwg" : ".dwg"));
            const std::string bytes = writeDwg(*db, Version::R2004, nullptr, literal);
            ASSERT_TRUE(zdtest::WriteFileBytes(path, bytes));
            const std::string json = zdtest::PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() +
                                                      "/tools/make_dwg_fixtures.py' --check-r2004 '" + path + "' 2>&1");
            ASSERT_FALSE(json.empty()) << path;
            EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
            EXPECT_NE(json.find("\"objects_word\": 3530"), std::string::npos) << json;  // 0x0DCA
            EXPECT_NE(json.find("\"header_sentinel\": \"cf7b1f23fdde38a95f7c68b84e6d335f\""), std::string::npos) << json;
            for (const char* name : {"AcDb:Header", "AcDb:Classes", "AcDb:Handles", "AcDb:AcDbObjects", "AcDb:SummaryInfo",
                                     "AcDb:AuxHeader", "AcDb:AppInfo", "AcDb:ObjFreeSpace", "AcDb:Template", "AcDb:Preview"})
                EXPECT_NE(json.find(std::string("\"") + name + "\": "), std::string::npos) << name << "\n" << json;
            const std::string objects = "\"AcDb:AcDbObjects\": " +
                                        std::to_string(dwg::readPagedContainer(bytes).find("AcDb:AcDbObjects")->data.size());
            EXPECT_NE(json.find(objects), std::string::npos) << json;
            if (db == lines.get())
                EXPECT_NE(json.find("\"File was created by Korvane Dorrin\""), std::string::npos) << json;
        }
    }
}

}  // namespace
}  // namespace drawing
