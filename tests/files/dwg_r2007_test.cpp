// DWG R2007: the Reed-Solomon code (blocks encoded and decoded, up to half the check bytes
// corrected, one more reported, the interleaving), the R2007 compression (every opcode form, a
// match before the output's start, random and repetitive pages through the compressor), CRC64,
// and the container: drawings written as R2007 read back to the same database and bytes, every
// CRC of a written file verifies and a changed byte is caught or corrected.
#include "files/drawing/dwg/container_r2007.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/dwg_writer.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/dxf_writer.h"

namespace drawing {
namespace {

using namespace dwg;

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

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.description();
    }
    return "no error";
}

Bytes Random(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (uint8_t& c : b)
        c = static_cast<uint8_t>(rng());
    return b;
}

// ---- CRC64 and Reed-Solomon --------------------------------------------------------------------

TEST(DwgR2007Crc, TheCheckValueAndASeed) {
    const std::string nine = "123456789";
    const auto* p = reinterpret_cast<const uint8_t*>(nine.data());
    EXPECT_EQ(crc64(p, 9), 0x6C40DF5F0B497347ULL);  // CRC-64/ECMA-182
    EXPECT_EQ(crc64(p + 4, 5, crc64(p, 4)), crc64(p, 9));
    EXPECT_EQ(crc64(p, 0), 0u);
}

TEST(DwgR2007ReedSolomon, BlocksComeBackAndUpToHalfTheChecksAreCorrected) {
    struct Case {
        int checks;
        int errors;
        int expected;  // corrected bytes, -1 reported
    };
    const Case cases[] = {{16, 0, 0}, {16, 1, 1}, {16, 5, 5}, {16, 8, 8}, {16, 9, -1},
                          {4, 0, 0},  {4, 1, 1},  {4, 2, 2}};
    // (Four check bytes past two errors often land on another code word: the pages' CRC64
    // catches what the code cannot.)
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE("checks " + std::to_string(c.checks) + ", errors " + std::to_string(c.errors) + ", seed " +
                         std::to_string(seed));
            const Bytes data = Random(static_cast<size_t>(255 - c.checks), seed);
            uint8_t block[255];
            rsEncode(data.data(), c.checks, block);
            EXPECT_TRUE(std::equal(data.begin(), data.end(), block)) << "the data bytes come first";
            uint8_t damaged[255];
            std::copy(block, block + 255, damaged);
            std::mt19937 rng(seed * 7);
            std::vector<int> at(255);
            for (int i = 0; i < 255; ++i)
                at[i] = i;
            std::shuffle(at.begin(), at.end(), rng);
            for (int e = 0; e < c.errors; ++e)
                damaged[at[e]] ^= static_cast<uint8_t>(1 + rng() % 255);
            const int got = rsDecode(damaged, c.checks);
            if (c.expected >= 0) {
                EXPECT_EQ(got, c.expected);
                EXPECT_TRUE(std::equal(block, block + 255, damaged));
            } else {
                // Past the code's reach: reported (a decoder may, rarely, land on another code
                // word; these seeds do not).
                EXPECT_EQ(got, -1);
            }
        }
    }
}

TEST(DwgR2007ReedSolomon, TheInterleavingPlacesByteKOfBlockBAtKTimesBlocksPlusB) {
    const Bytes data = Random(3 * 239, 5);
    const Bytes coded = rsEncodeInterleaved(data.data(), data.size(), 16);
    ASSERT_EQ(coded.size(), 3u * 255);
    for (size_t b = 0; b < 3; ++b) {
        uint8_t block[255];
        rsEncode(data.data() + b * 239, 16, block);
        for (size_t k = 0; k < 255; ++k)
            ASSERT_EQ(coded[k * 3 + b], block[k]) << "block " << b << ", byte " << k;
    }
    EXPECT_EQ(rsDecodeInterleaved(coded.data(), coded.size(), 3, 16, "the header"), data);
    // A burst of 24 bytes in a row is 8 in each block: corrected; 27 in a row is not.
    Bytes burst = coded;
    for (size_t k = 100; k < 124; ++k)
        burst[k] ^= 0x5A;
    EXPECT_EQ(rsDecodeInterleaved(burst.data(), burst.size(), 3, 16, "the header"), data);
    for (size_t k = 124; k < 127; ++k)
        burst[k] ^= 0x5A;
    EXPECT_NE(ErrorOf([&] { rsDecodeInterleaved(burst.data(), burst.size(), 3, 16, "the test page"); })
                  .find("the test page: its coded block"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { rsDecodeInterleaved(coded.data(), 500, 3, 16, "the short page"); }).find("do not fit"),
              std::string::npos);
}

// ---- the compression ---------------------------------------------------------------------------

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}
Bytes Txt(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(DwgR2007Compression, EveryOpcodeFormDecompressesToItsBytes) {
    const Bytes abc = Txt("abcdefgh");
    struct Case {
        const char* name;
        Bytes stream;
        Bytes want;
    };
    const Case cases[] = {
        // A literal run's bytes lie in the order of their run's length: 3 last first, 8 as they
        // are, 32 in 8-byte groups last first, 12 as its last 8 and first 4.
        {"a short opening literal run", {0x20, 0, 0, 3, 'z', 'y', 'x'}, Txt("xyz")},
        {"an opening run of 32", Cat({{0x0F, 0x09}, Txt("yyyyyyyyzzzzzzzzwwwwwwwwxxxxxxxx")}),
         Txt("xxxxxxxxwwwwwwwwzzzzzzzzyyyyyyyy")},
        {"an opening run of 12", Cat({{0x04}, Txt("efghijklabcd")}), Txt("abcdefghijkl")},
        {"an opening run of 8", Cat({{0x00}, abc}), abc},
        {"an opening run of 23 (one length byte)", Cat({{0x0F, 0x00}, Bytes(23, 'q')}), Bytes(23, 'q')},
        {"an opening run of 23 + 255 + 2 (length words)", Cat({{0x0F, 0xFF, 0x02, 0x00}, Bytes(280, 'r')}),
         Bytes(280, 'r')},
        // 0x30-0xEF: length op >> 4, distance (op & 15) + (b1 >> 3 << 4) + 1.
        {"a short match", Cat({{0x00}, abc, {0x37, 0x00}}), Txt("abcdefghabc")},
        {"a short match and 2 literal bytes", Cat({{0x00}, abc, {0x47, 0x02}, Txt("YX")}), Txt("abcdefghabcdXY")},
        // 0x10-0x1F: length (op & 15) + 3, distance b1 + (b2 >> 3 << 8) + 1.
        {"a middle match", Cat({{0x00}, abc, {0x12, 0x07, 0x00}}), Txt("abcdefghabcde")},
        // 0x00-0x0F after a run: length (op & 15) + 19, distance b1 + ((b2 >> 3 & 15) << 8) + 1.
        {"a long match after a run", Cat({{0x00}, abc, {0x00, 0x07, 0x00}}),
         Cat({abc, Txt("abcdefghabcdefghabc")})},
        {"a long match with the length's high bit", Cat({{0x00}, abc, {0x01, 0x07, 0x80}}),
         Cat({abc, Txt("abcdefghabcdefghabcdefghabcdefghabcd")})},
        // 0xF0-0xFF after a match: the long form again.
        {"a long match after a match", Cat({{0x00}, abc, {0x37, 0x00}, {0xF0, 0x0A, 0x00}}),
         Cat({abc, Txt("abc"), Txt("abcdefghabcabcdefgh")})},
        // 0x20-0x27: length (op & 7) + (b3 & 0xF8), distance b1 + (b2 << 8).
        {"a far match", Cat({{0x00}, abc, {0x20, 0x08, 0x00, 0x08}}), Cat({abc, abc})},
        // 0x28-0x2F: length (op & 7) + (b3 << 3) + (b4 >> 3 << 11) + 0x100, distance +1.
        {"a very long match", Cat({{0x00}, abc, {0x28, 0x07, 0x00, 0x00, 0x00}}),
         Cat({abc, [&] {
                  Bytes r;
                  for (int i = 0; i < 0x100; ++i)
                      r.push_back(abc[i % 8]);
                  return r;
              }()})},
        {"a match, a run of 8 after it", Cat({{0x00}, abc, {0x37, 0x00}, {0x00}, Txt("12345678")}),
         Cat({abc, Txt("abc"), Txt("12345678")})},
        {"an empty stream", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decompressR2007(c.stream.data(), c.stream.size(), c.want.size(), "the case"), c.want);
    }
}

TEST(DwgR2007Compression, BrokenStreamsAreErrors) {
    const Bytes abc = Txt("abcdefgh");
    struct Case {
        const char* name;
        Bytes stream;
        size_t size;
        const char* says;
    };
    const Case cases[] = {
        {"a match before the output's start", Cat({{0x00}, abc, {0x3F, 0x08}}), 11, "before the output's start"},
        {"a far match before the start", Cat({{0x00}, abc, {0x20, 0x09, 0x00, 0x08}}), 16, "before the output's start"},
        {"output past the size", Cat({{0x00}, abc, {0x37, 0x00}}), 10, "passes the page's size"},
        {"a run past the input", {0x00, 'a', 'b'}, 8, "passes the compressed data's end"},
        {"an opcode cut short", Cat({{0x00}, abc, {0x12, 0x07}}), 13, "ends inside an opcode"},
        {"too few bytes", Cat({{0x00}, abc}), 9, "gives 8 bytes, not 9"},
        {"a stream opening with a match", {0x37, 0x00}, 3, "opens with a match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(ErrorOf([&] { decompressR2007(c.stream.data(), c.stream.size(), c.size, "page 7"); }).find(c.says),
                  std::string::npos)
            << ErrorOf([&] { decompressR2007(c.stream.data(), c.stream.size(), c.size, "page 7"); });
    }
}

TEST(DwgR2007Compression, EveryPageDecompressesToWhatWasCompressed) {
    std::mt19937 rng(11);
    std::vector<Bytes> pages;
    for (size_t n : {1, 2, 7, 8, 9, 22, 23, 24, 300, 0x7400})
        pages.push_back(Random(n, static_cast<uint32_t>(n)));
    for (int k = 0; k < 40; ++k) {
        // Repetitive pages: words from a small vocabulary, runs of one byte, long repeats far back.
        const size_t n = 1 + rng() % 0x7400;
        Bytes b;
        const Bytes far = Random(300, k);
        while (b.size() < n) {
            switch (rng() % 4) {
            case 0: b.insert(b.end(), 1 + rng() % 600, static_cast<uint8_t>(rng() % 3)); break;
            case 1: {
                static const char* words[] = {"LINE", "AcDbEntity", "CIRCLE", "\x01\x02", "0"};
                const std::string w = words[rng() % 5];
                b.insert(b.end(), w.begin(), w.end());
                break;
            }
            case 2: b.insert(b.end(), far.begin(), far.end()); break;
            default: b.push_back(static_cast<uint8_t>(rng())); break;
            }
        }
        b.resize(n);
        pages.push_back(std::move(b));
    }
    pages.push_back(Bytes(70000, 'z'));
    for (const Bytes& page : pages) {
        SCOPED_TRACE("a page of " + std::to_string(page.size()) + " bytes");
        for (PageCompression mode : {PageCompression::Matches, PageCompression::LiteralOnly}) {
            const Bytes packed = compressR2007(page.data(), page.size(), mode);
            ASSERT_EQ(decompressR2007(packed.data(), packed.size(), page.size(), "the round trip"), page);
        }
    }
    const Bytes ones(70000, 'z');
    EXPECT_LT(compressR2007(ones.data(), ones.size()).size(), 100u);
}

// ---- the container and the drawings ------------------------------------------------------------

TEST(DwgR2007Writer, TheReadersDrawingsWriteBackToTheSameDatabaseAndBytes) {
    for (const char* name : {"handmade_r2007.dwg", "entities_r2007.dwg", "annotations_r2007.dwg", "strings_r2007.dwg",
                             "handmade_r2010.dwg", "entities_r2010.dwg", "annotations_r2010.dwg", "walls_r2010.dwg",
                             "strings_r2010.dwg", "handmade_r2004.dwg", "entities_r2004.dwg", "handmade_r2000.dwg"}) {
        SCOPED_TRACE(name);
        const auto db = readDwg(Fixture(name));
        DwgWriteReport report;
        const std::string bytes = writeDwg(*db, Version::R2007, &report);
        EXPECT_EQ(bytes.substr(0, 6), "AC1021");
        EXPECT_EQ(dwgVersion(bytes), Version::R2007);
        std::unique_ptr<Database> back;
        ASSERT_NO_THROW(back = readDwg(bytes)) << ErrorOf([&] { readDwg(bytes); });
        for (Handle h : db->handles()) {
            const Object* o = db->getObject(h);
            if (o->isKindOf<GenericEntity>() || o->isKindOf<GenericObject>() || o->isErased())
                continue;
            const Object* b = back->getObject(h);
            ASSERT_NE(b, nullptr) << hexHandle(h) << " " << o->dxfName();
            EXPECT_EQ(b->dxfName(), o->dxfName());
            EXPECT_EQ(b->owner, o->owner) << hexHandle(h);
        }
        EXPECT_EQ(back->summaryInfo(), db->summaryInfo());
        if (std::string(name).find("r2007") != std::string::npos) {
            // Read from R2007, written as R2007: nothing is left out, the same database.
            EXPECT_EQ(report.leftOutCount(), 0);
            EXPECT_EQ(back->handles(), db->handles());
            const std::string want = DxfText(*db), got = DxfText(*back);
            EXPECT_TRUE(want == got) << FirstDifference(want, got);
            EXPECT_EQ(back->header().dwgVariables, db->header().dwgVariables);
        }
        // The read-back written again: the same bytes, the same database.
        const std::string again = writeDwg(*back, Version::R2007);
        EXPECT_TRUE(again == bytes) << "the second write differs";
        const auto third = readDwg(again);
        const std::string want = DxfText(*back), got = DxfText(*third);
        EXPECT_TRUE(want == got) << FirstDifference(want, got);
        const std::string literal = writeDwg(*db, Version::R2007, nullptr, true);
        EXPECT_GT(literal.size(), bytes.size());
        EXPECT_TRUE(DxfText(*readDwg(literal)) == want);
    }
}

TEST(DwgR2007Writer, ThePropertiesComeBackInUnicode) {
    auto db = createDatabase(1);
    db->summaryInfo().comments = "File was created by Korvane Dorrin";
    db->summaryInfo().author = "Ærø Ω 日本";
    db->summaryInfo().customProperties = {{"Stand", "3 b"}, {"Teil", ""}};
    const auto back = readDwg(writeDwg(*db, Version::R2007));
    EXPECT_EQ(back->summaryInfo(), db->summaryInfo());
    EXPECT_EQ(back->header().measurement, 1);
    EXPECT_EQ(back->header().acadver, "AC1021");
}

// Texts and names of any script come back whole: R2007 keeps them in UTF-16 (no escapes), in
// the objects, the extended data and the header's texts; the file header names the drawing's
// code page.
TEST(DwgR2007Writer, TextsOfAnyScriptComeBackWhole) {
    auto db = createDatabase();
    db->header().dwgcodepage = "ANSI_1251";
    auto t = std::make_unique<Text>();
    t->textString = "Maße ≤ 5 Ω 日本 Щ";
    XDataEntry x;
    x.application = "ACAD";
    x.groups = {GroupValue::text(1000, "Ω und ≤")};
    t->xdata.push_back(x);
    db->appendEntity(db->modelSpaceId(), std::move(t));
    db->addRecord(std::make_unique<Layer>("Schicht-é-Ж"));
    const std::string bytes = writeDwg(*db, Version::R2007);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0x13]) | (static_cast<uint8_t>(bytes[0x14]) << 8),
              codePageNumberOfName("ANSI_1251"));
    const auto back = readDwg(bytes);
    EXPECT_EQ(back->header().dwgcodepage, "ANSI_1251");
    bool found = false;
    for (const Entity& e : back->entities(back->modelSpaceId()))
        if (const auto* text = tryCast<Text>(&e)) {
            EXPECT_EQ(text->textString, "Maße ≤ 5 Ω 日本 Щ");
            ASSERT_EQ(text->xdata.size(), 1u);
            EXPECT_EQ(text->xdata[0].groups, x.groups);
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_NE(back->findRecord(TableKind::Layer, "Schicht-é-Ж"), kNullHandle);
}

// Every CRC of a written file verifies (the read succeeds); a changed byte inside a page is
// corrected by the code, and a page changed past the code's reach or a changed file header byte
// beyond it is reported.
TEST(DwgR2007Container, ChangedBytesAreCorrectedOrCaught) {
    const auto db = readDwg(Fixture("handmade_r2010.dwg"));
    const std::string f = writeDwg(*db, Version::R2007);
    const std::string want = DxfText(*readDwg(f));
    // One byte changed in each stretch of the pages: corrected (4 check bytes correct 2).
    for (size_t at = kR2007PagesAt; at < f.size(); at += 97) {
        std::string g = f;
        g[at] = static_cast<char>(g[at] ^ 0x41);
        ASSERT_EQ(DxfText(*readDwg(g)), want) << "a change at " << at;
    }
    // The file header: up to 8 bytes in a block corrected, more reported.
    {
        std::string g = f;
        for (size_t k = 0; k < 24; ++k)
            g[0x80 + 40 + k] = static_cast<char>(g[0x80 + 40 + k] ^ 0x11);
        EXPECT_EQ(DxfText(*readDwg(g)), want);
        for (size_t k = 24; k < 40; ++k)
            g[0x80 + 40 + k] = static_cast<char>(g[0x80 + 40 + k] ^ 0x11);
        EXPECT_NE(ErrorOf([&] { readDwg(g); }).find("R2007 file header"), std::string::npos) << ErrorOf([&] { readDwg(g); });
    }
    // Three bytes in one coded block of the first page: reported, naming the page.
    {
        std::string g = f;
        const size_t page = kR2007PagesAt;
        // Bytes k * blocks + b for one b: with at least one block, bytes 0, blocks, 2 * blocks
        // belong to block 0; the first page of the drawing's properties is one block.
        for (size_t k = 0; k < 3; ++k)
            g[page + k] = static_cast<char>(g[page + k] ^ 0x77);
        const std::string e = ErrorOf([&] { readDwg(g); });
        EXPECT_NE(e.find("page 1"), std::string::npos) << e;
    }
    // Cut short.
    EXPECT_NE(ErrorOf([&] { readDwg(f.substr(0, f.size() - 100)); }), "no error");
    EXPECT_NE(ErrorOf([&] { readDwg(f.substr(0, 0x300)); }), "no error");
    // Protected.
    std::string p = f;
    p[0x18] = 1;
    try {
        readDwg(p);
        ADD_FAILURE() << "a protected drawing was read";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::DecryptionFailed);
    }
}

// A page whose bytes were changed and coded again passes the code: its CRC64 catches it, and the
// error names the page. The section map's CRC alike.
TEST(DwgR2007Container, TheCrcsCatchWhatTheCodeCannot) {
    PagedFile file;
    file.version = Version::R2007;
    PagedSection s;
    s.name = "AcDb:Stored";
    s.data = Random(100, 9);
    s.compressed = false;
    file.sections.push_back(s);
    const std::string f = writeR2007Container(file);
    ASSERT_EQ(readR2007Container(f).sections.at(0).data, s.data);
    // The first page: 104 bytes (padded to 8) in one block of 251 data bytes.
    auto recode = [&](size_t at, size_t blocks, int checks, size_t byte) {
        std::string g = f;
        const auto* p = reinterpret_cast<const uint8_t*>(g.data()) + at;
        Bytes data = rsDecodeInterleaved(p, blocks * 255, blocks, checks, "the page");
        data[byte] ^= 0x20;
        const Bytes coded = rsEncodeInterleaved(data.data(), data.size(), checks);
        std::copy(coded.begin(), coded.end(), g.begin() + static_cast<long>(at));
        return g;
    };
    const std::string e = ErrorOf([&] { readR2007Container(recode(kR2007PagesAt, 1, 4, 5)); });
    EXPECT_NE(e.find("AcDb:Stored, page 1: the CRC of its compressed data does not match"), std::string::npos) << e;
    // The file header's record is repeated over its blocks: a changed first copy (coded again)
    // gives way to the next; every copy changed is an error.
    auto header = [&](int changedCopies) {
        std::string g = f;
        const auto* p = reinterpret_cast<const uint8_t*>(g.data()) + 0x80;
        Bytes data = rsDecodeInterleaved(p, 3 * 255, 3, 16, "the header");
        const int32_t stated = static_cast<int32_t>(data[0x18] | (data[0x19] << 8) | (data[0x1A] << 16) |
                                                    (static_cast<uint32_t>(data[0x1B]) << 24));
        const size_t length = (0x20 + static_cast<size_t>(stated < 0 ? -stated : stated) + 7) / 8 * 8;
        EXPECT_GE(data.size() / length, 2u) << "the record fits twice at least";
        for (int c = 0; c < changedCopies; ++c)
            data[static_cast<size_t>(c) * length + 0x21] ^= 0x10;
        const Bytes coded = rsEncodeInterleaved(data.data(), data.size(), 16);
        std::copy(coded.begin(), coded.end(), g.begin() + 0x80);
        return std::make_pair(g, static_cast<int>(data.size() / length));
    };
    EXPECT_EQ(readR2007Container(header(1).first).sections.at(0).data, s.data) << "the second copy serves";
    const int copies = header(0).second;
    EXPECT_EQ(readR2007Container(header(copies - 1).first).sections.at(0).data, s.data) << "the last copy serves";
    EXPECT_NE(ErrorOf([&] { readR2007Container(header(copies).first); }).find("no copy of the R2007 file header"),
              std::string::npos);
}

// Random damage anywhere in R2007 files: an error with a description, never a crash.
TEST(DwgR2007Container, RandomDamageNeverCrashes) {
    std::mt19937 rng(7);
    for (const char* name : {"walls_r2007.dwg", "handmade_r2007.dwg"}) {
        const std::string f = Fixture(name);
        for (int k = 0; k < 150; ++k) {
            std::string g = f;
            const int changes = 1 + static_cast<int>(rng() % 40);
            // Bursts (past the code's reach) in one place, or scattered bytes.
            const size_t at = rng() % g.size();
            for (int c = 0; c < changes; ++c) {
                const size_t where = k % 2 ? (at + static_cast<size_t>(c)) % g.size() : rng() % g.size();
                g[where] = static_cast<char>(rng());
            }
            if (k % 5 == 0)
                g.resize(rng() % g.size());
            try {
                readDwg(g);
            } catch (const Error& e) {
                EXPECT_FALSE(e.description().empty());
            }
        }
    }
}

// Sections of many pages and of none through the container alone.
TEST(DwgR2007Container, SectionsOfManyPagesRoundTrip) {
    PagedFile file;
    file.version = Version::R2007;
    file.codePage = 30;
    file.maintenance = 2;
    auto add = [&](const char* name, Bytes data, uint32_t pageSize, bool compressed) {
        PagedSection s;
        s.name = name;
        s.data = std::move(data);
        s.pageSize = pageSize;
        s.compressed = compressed;
        file.sections.push_back(std::move(s));
    };
    add("AcDb:Empty", {}, 0x100, true);
    add("AcDb:Random", Random(0x9000, 3), 0x1000, true);
    add("AcDb:Stored", Random(5000, 4), 0x7400, false);
    add("AcDb:Ones", Bytes(200000, 1), 0x7400, true);
    for (PageCompression mode : {PageCompression::Matches, PageCompression::LiteralOnly}) {
        const std::string bytes = writeR2007Container(file, mode);
        const PagedFile back = readR2007Container(bytes);
        EXPECT_EQ(back.maintenance, 2);
        EXPECT_EQ(back.codePage, 30);
        ASSERT_EQ(back.sections.size(), file.sections.size());
        for (size_t i = 0; i < file.sections.size(); ++i) {
            EXPECT_EQ(back.sections[i].name, file.sections[i].name);
            EXPECT_TRUE(back.sections[i].data == file.sections[i].data) << file.sections[i].name;
            EXPECT_EQ(back.sections[i].compressed, file.sections[i].compressed);
        }
        EXPECT_EQ(back.find("AcDb:Random")->pageCount, 9u);
        EXPECT_EQ(writeR2007Container(back, mode), bytes);
    }
}

}  // namespace
}  // namespace drawing
