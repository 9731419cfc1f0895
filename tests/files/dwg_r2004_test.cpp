// The paged container of R2004 DWG files: the decompression of every opcode form and its
// bounds, the compression's round trip, the encrypted file header and its CRC, the maps of the
// hand-made file (tools/make_dwg_fixtures.py), the page checksums naming the page, the
// container written and read back in many pages, the drawing's properties and the protected
// drawing refused before anything is read.
#include "files/drawing/dwg/container_r2004.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/paged_writer.h"
#include "files/drawing/dxf_reader.h"

namespace drawing {
namespace {

using dwg::compressR2004;
using dwg::decompressR2004;

// Reads the whole fixture as raw bytes. A file that cannot be opened gives an empty string and no
// error, so a test that indexes into the result must check its size first.
std::string Fixture(const std::string& name) {
    std::ifstream in(zdtest::FixturePath("dwg/" + name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Narrows each int to one byte, which lets the tables below write opcodes as plain hex numbers.
Bytes B(std::initializer_list<int> v) {
    Bytes out;
    for (int x : v)
        out.push_back(static_cast<uint8_t>(x));
    return out;
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Gives n characters, not n copies: Repeat("abcd", 14) is three whole copies and then "ab". The
// string s must not be empty, or the loop would never end for n above 0.
std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    while (out.size() < n)
        out += s;
    return out.substr(0, n);
}

// Turns the outcome of f into text for the checks: the description of the Error thrown, or "" when
// f returns normally. A search for a message in "" fails, so a missing error fails the test too.
// Exceptions of other types pass through to gtest.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.description();
    }
    return "";
}

TEST(DwgR2004Compression, EveryOpcodeFormDecompressesToItsBytes) {
    const std::string far(0x4000, 'q');
    // How the numbers come out: an opening run 0x01 to 0x0F holds the opcode + 3 literals. From
    // 0x40 up, a match is the high four bits - 1 long, and bits 2 and 3 give the low part of its
    // offset - 1: 0xFC 0x00 copies 14 bytes from 4 back. 0x21 to 0x3F copy the opcode - 0x1E
    // bytes, and the two bytes after them hold the offset - 1 above their low two bits: 0x0C is 3
    // << 2, an offset of 4. The low two bits count the literals that follow the match, 3 in 0x43
    // and 2 in 0x0E.
    const struct {
        const char* what;
        Bytes in;
        std::string out;
    } cases[] = {
        {"the end opcode alone", B({0x11}), ""},
        {"a run of 4 (the shortest opening run)", Cat({B({0x01}), Text("abcd"), B({0x11})}), "abcd"},
        {"a run of 18 (0x0F, the longest short form)", Cat({B({0x0F}), Text(Repeat("x", 18)), B({0x11})}), Repeat("x", 18)},
        {"a run of 19 (the long form 0x00 0x01)", Cat({B({0x00, 0x01}), Text(Repeat("y", 19)), B({0x11})}), Repeat("y", 19)},
        {"a run of 18 + 255 + 7 (a zero byte for each 255)", Cat({B({0x00, 0x00, 0x07}), Text(Repeat("z", 280)), B({0x11})}),
         Repeat("z", 280)},
        {"a match of 3 at offset 1 (a run of one byte)", Cat({B({0x01}), Text("abcd"), B({0x40, 0x00, 0x11})}), "abcdddd"},
        {"a match with a literal run of 3 in its opcode", Cat({B({0x01}), Text("abcd"), B({0x43, 0x00}), Text("xyz"), B({0x11})}),
         "abcdddd" "xyz"},
        {"a match of 14 at offset 4 (0xF0 form, overlapping)", Cat({B({0x01}), Text("abcd"), B({0xFC, 0x00, 0x11})}),
         "abcd" + Repeat("abcd", 14)},
        {"the 0x21 form: 3 bytes, two-byte offset", Cat({B({0x01}), Text("abcd"), B({0x21, 0x0C, 0x00, 0x11})}), "abcdabc"},
        {"the 0x3F form: 33 bytes", Cat({B({0x01}), Text("abcd"), B({0x3F, 0x0C, 0x00, 0x11})}), "abcd" + Repeat("abcd", 33)},
        {"the 0x20 form: a long length (0x21 + 1)", Cat({B({0x01}), Text("abcd"), B({0x20, 0x01, 0x0C, 0x00, 0x11})}),
         "abcd" + Repeat("abcd", 34)},
        {"the two-byte offset's literal count", Cat({B({0x01}), Text("abcd"), B({0x21, 0x0E, 0x00}), Text("uv"), B({0x11})}),
         "abcdabcuv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit of 0x7400 is larger than each expected output, so it is the end opcode that
        // stops the decoding here.
        const Bytes got = decompressR2004(c.in.data(), c.in.size(), 0x7400, "test");
        EXPECT_EQ(std::string(got.begin(), got.end()), c.out);
    }
    // The far forms: a run of 0x4000 bytes (the long form), then a match 0x4000 back.
    auto far_run = [&](const Bytes& match) {
        // Literal-only packing leaves the 0x4000 bytes unchanged as the tail of the result, with
        // just the end opcode behind them. The steps below rely on that layout to append a match
        // by hand.
        Bytes in = compressR2004(reinterpret_cast<const uint8_t*>(far.data()), far.size(), dwg::PageCompression::LiteralOnly);
        in.pop_back();  // the end opcode
        std::string head = "abcd" + far.substr(4);
        // Marks the start of the run with "abcd", directly in the packed literals. A match that
        // reaches exactly 0x4000 back must then begin with "abcd"; an offset wrong by one would
        // show at once.
        std::copy(head.begin(), head.begin() + 4, in.end() - static_cast<ptrdiff_t>(far.size()));
        in.insert(in.end(), match.begin(), match.end());
        in.push_back(0x11);
        const Bytes got = decompressR2004(in.data(), in.size(), 0x7400, "test");
        // Drops the run itself, so that the caller compares the bytes of the match alone.
        return std::string(got.begin(), got.end()).substr(0x4000);
    };
    EXPECT_EQ(far_run(B({0x12, 0x00, 0x00})), "abcd") << "0x12: 4 bytes at 0x3FFF + 1 back";
    EXPECT_EQ(far_run(B({0x17, 0x00, 0x00})), "abcdqqqqq") << "0x17: 9 bytes";
    EXPECT_EQ(far_run(B({0x10, 0x01, 0x00, 0x00})), "abcdqqqqqq") << "0x10: a long length + 9";
}

TEST(DwgR2004Compression, MatchesOutsideTheOutputAndDataPastThePageAreErrors) {
    // Each case breaks one bound. The offset of 0x40 0x02 is (2 << 2) + 1 = 9 with 4 bytes
    // written; the match of 3 after 4 bytes needs 7 where 5 are allowed. In the last case each
    // further zero byte adds 255 to 18, so the length passes 600 at the third one (783). The size
    // error is expected there and not the end of the input, so the length has to be checked while
    // it is summed.
    const struct {
        const char* what;
        Bytes in;
        size_t outSize;
        const char* says;
    } cases[] = {
        {"a match before the start", Cat({B({0x01}), Text("abcd"), B({0x40, 0x02, 0x11})}), 100, "before the start"},
        {"a far match before the start", Cat({B({0x01}), Text("abcd"), B({0x12, 0x00, 0x00, 0x11})}), 100, "before the start"},
        {"a match past the page's size", Cat({B({0x01}), Text("abcd"), B({0x40, 0x00, 0x11})}), 5, "page's size"},
        {"a run past the page's size", Cat({B({0x0F}), Text(Repeat("x", 18)), B({0x11})}), 10, "page's size"},
        {"a run past the input", Cat({B({0x0F}), Text("abc")}), 100, "end of the compressed data"},
        {"no end opcode", Cat({B({0x01}), Text("abcd")}), 100, "end opcode"},
        {"an opcode cut short", Cat({B({0x01}), Text("abcd"), B({0x21, 0x0C})}), 100, "inside an opcode"},
        {"an opcode below 0x10 where a match stands", Cat({B({0x01}), Text("abcd"), B({0x41, 0x00}), Text("x"), B({0x05})}), 100,
         "where a match must stand"},
        {"a long run length past the page", B({0x00, 0x00, 0x00, 0x00, 0x00}), 600, "page's size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the caller's name for the data. It must come back in the message,
        // as it is what tells a user which page is damaged.
        const std::string e = ErrorOf([&] { decompressR2004(c.in.data(), c.in.size(), c.outSize, "the page 7 of X"); });
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
        EXPECT_NE(e.find("the page 7 of X"), std::string::npos) << e;
    }
    // Random bytes: a bounded result or an error, never an overrun (the suite runs under the
    // sanitizers).
    std::mt19937 random(2004);
    // The generator has a fixed seed, so the same 3000 inputs run each time and a failure can be
    // repeated. Inputs are 1 to 200 bytes long, never empty.
    size_t errors = 0;
    for (int i = 0; i < 3000; ++i) {
        Bytes in(1 + random() % 200);
        for (uint8_t& b : in)
            b = static_cast<uint8_t>(random());
        try {
            EXPECT_LE(decompressR2004(in.data(), in.size(), 512, "fuzz").size(), 512u);
        } catch (const Error& e) {
            EXPECT_FALSE(e.description().empty());
            ++errors;
        }
    }
    // Guards the loop itself: if nearly all the inputs decoded without an error, the bounds checks
    // would hardly have been exercised.
    EXPECT_GT(errors, 2000u);
}

TEST(DwgR2004Compression, TheLiteralCompressorRoundTrips) {
    std::mt19937 random(7);
    // The sizes sit on both sides of the changes in the length coding: 18 is the last short run,
    // 273 is 18 + 255 and 528 is 18 + 2 x 255, after which one more zero byte is needed. Passing n
    // as the limit on the way back also proves that a page may be filled to its last byte.
    for (size_t n : {0u, 4u, 18u, 19u, 272u, 273u, 274u, 528u, 529u, 0x7400u, 100000u}) {
        Bytes data(n);
        for (uint8_t& b : data)
            b = static_cast<uint8_t>(random());
        const Bytes packed = compressR2004(data.data(), data.size(), dwg::PageCompression::LiteralOnly);
        EXPECT_EQ(decompressR2004(packed.data(), packed.size(), n, "round trip"), data) << n;
    }
    // The shortest opening run is 4 bytes and a match needs earlier output, so 3 bytes cannot be
    // expressed in either mode. A caller has to store such data plain.
    const Bytes three = B({1, 2, 3});
    for (auto mode : {dwg::PageCompression::LiteralOnly, dwg::PageCompression::Matches})
        EXPECT_THROW(compressR2004(three.data(), three.size(), mode), Error);
}

TEST(DwgR2004Container, TheFileHeaderDecryptsToItsIdAndCrc) {
    const std::string f = Fixture("handmade_r2004.dwg");
    // The block read below ends at 0xEC, so this size makes the indexing safe.
    ASSERT_GT(f.size(), 0x100u);
    EXPECT_EQ(f.substr(0, 6), "AC1018");
    // The block at 0x80 XOR the sequence of seed 1 (its first bytes as published).
    const uint8_t sequence[] = {0x29, 0x23, 0xBE, 0x84, 0xE1, 0x6C, 0xD6, 0xAE, 0x52, 0x90, 0x49, 0xF1};
    std::string id;
    for (size_t k = 0; k < 11; ++k)
        id += static_cast<char>(static_cast<uint8_t>(f[0x80 + k]) ^ sequence[k]);
    EXPECT_EQ(id, "AcFssFcAJMB");
    EXPECT_NO_THROW(dwg::readPagedContainer(f));
    // A changed byte of the block: the id or the CRC no longer holds.
    for (size_t at : {0x80u, 0x85u, 0xA0u, 0xD4u, 0xE9u}) {
        std::string bad = f;
        // The block is XORed with a fixed sequence, so a bit changed in the file is the same bit
        // changed in the decrypted header. The positions run from the id (0x80, 0x85) to the
        // block's last bytes (0xE9).
        bad[at] ^= 0x10;
        const std::string e = ErrorOf([&] { dwg::readPagedContainer(bad); });
        EXPECT_NE(e.find("file header"), std::string::npos) << at << ": " << e;
    }
}

TEST(DwgR2004Container, TheMapsListTheSectionsAndAChangedByteNamesItsPage) {
    const std::string f = Fixture("handmade_r2004.dwg");
    const dwg::PagedFile file = dwg::readPagedContainer(f);
    std::vector<std::string> names;
    for (const dwg::PagedSection& s : file.sections) {
        names.push_back(s.name);
        // The size divided by the page size, rounded up: a single byte beyond a full page takes a
        // page more.
        EXPECT_EQ(s.pageCount, (s.data.size() + s.pageSize - 1) / s.pageSize) << s.name;
        EXPECT_EQ(s.pageSize, dwg::kDataPageSize);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"AcDb:Header", "AcDb:Classes", "AcDb:SummaryInfo", "AcDb:Handles",
                                               "AcDb:AcDbObjects"}));
    // The objects' section opens with 0x0DCA.
    const Bytes& objects = file.find("AcDb:AcDbObjects")->data;
    ASSERT_GE(objects.size(), 4u);
    // The value is stored low byte first, so the data opens with 0xCA and then 0x0D.
    EXPECT_EQ(objects[0] | (objects[1] << 8), 0x0DCA);
    EXPECT_EQ(file.codePage, 30);
    // The first data page (the header variables) lies at 0x100: its header, then its data.
    std::string bad = f;
    // Skips the page's header of 0x20 bytes and changes a byte of its stored data.
    bad[0x100 + 0x20 + 40] ^= 1;
    std::string e = ErrorOf([&] { dwg::readPagedContainer(bad); });
    EXPECT_NE(e.find("checksum of the page 1 of the section AcDb:Header"), std::string::npos) << e;
    bad = f;
    bad[0x100 + 9] ^= 1;  // the page header's data size
    // This one goes through the drawing reader, which shows that the page's name survives up to
    // the outermost call. The check asks for the page only, not for which test found the damage.
    e = ErrorOf([&] { readDwg(bad); });
    EXPECT_NE(e.find("page 1 of the section AcDb:Header"), std::string::npos) << e;
    // Cut short: the maps at the end lie beyond it.
    e = ErrorOf([&] { readDwg(f.substr(0, f.size() / 2)); });
    EXPECT_NE(e.find("beyond the end of the file"), std::string::npos) << e;
}

TEST(DwgR2004Container, SectionsOfManyPagesRoundTripThroughTheWriter) {
    std::mt19937 random(11);
    dwg::PagedFile file;
    file.codePage = 29;
    auto section = [&](const char* name, size_t n, bool compressed, uint32_t pageSize) {
        dwg::PagedSection s;
        s.name = name;
        s.data.resize(n);
        // Seven different values only, so short repeats are frequent and a compressor that looks
        // for matches finds some.
        for (uint8_t& b : s.data)
            b = static_cast<uint8_t>(random() % 7);
        s.compressed = compressed;
        s.pageSize = pageSize;
        file.sections.push_back(std::move(s));
    };
    section("AcDb:AcDbObjects", 100000, true, dwg::kDataPageSize);
    section("AcDb:Preview", 5000, false, 0x400);
    section("AcDb:Template", 2, true, 0x100);      // too short to compress: kept plain
    // A plain split would leave 2 bytes for the second page, fewer than the 4 the compressor
    // needs.
    section("AcDb:Handles", 0x7400 + 2, true, 0x7400);  // the last page takes 4 bytes back
    section("AcDb:Unknown", 0, true, 0x7400);
    const std::string bytes = dwg::writePagedContainer(file);
    const dwg::PagedFile back = dwg::readPagedContainer(bytes);
    ASSERT_EQ(back.sections.size(), file.sections.size());
    for (size_t i = 0; i < file.sections.size(); ++i) {
        SCOPED_TRACE(file.sections[i].name);
        EXPECT_EQ(back.sections[i].name, file.sections[i].name);
        EXPECT_EQ(back.sections[i].data, file.sections[i].data);
    }
    // Sizes over page sizes, rounded up: 5000 / 1024 is 4.88, so 5 pages, and 0x7402 / 0x7400
    // gives 2.
    EXPECT_EQ(back.find("AcDb:AcDbObjects")->pageCount, 4u);
    EXPECT_EQ(back.find("AcDb:Preview")->pageCount, 5u);
    EXPECT_EQ(back.find("AcDb:Handles")->pageCount, 2u);
    EXPECT_EQ(back.codePage, 29);
    // Truncated and bit-flipped copies: errors with a description, never a crash.
    for (size_t n = 0; n < bytes.size(); n += 1 + n / 8)
        EXPECT_FALSE(ErrorOf([&] { dwg::readPagedContainer(bytes.substr(0, n)); }).empty()) << n;
    // Unlike a truncated copy, a flipped bit is not required to fail, as it may fall where it does
    // no harm. What is required is that an error, if thrown, says something.
    for (int i = 0; i < 300; ++i) {
        std::string bad = bytes;
        bad[random() % bad.size()] ^= static_cast<char>(1 << (random() % 8));
        try {
            dwg::readPagedContainer(bad);
        } catch (const Error& e) {
            EXPECT_FALSE(e.description().empty());
        }
    }
}

// Reads four bytes, low byte first: E8 03 00 00 is 1000. The cast to uint8_t keeps a char of 0x80
// or more from being sign-extended into the higher bytes. Nothing is checked here, so at + 4 must
// lie within f.
uint32_t Le32(const std::string& f, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(f[at + i]);
    return v;
}
// The inverse of Le32. It overwrites in place and never grows f.
void Put32(std::string& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        f[at + i] = static_cast<char>(v >> (8 * i));
}

// The section map of a written file, changed by edit and stored back with its checksum (the
// literal compression keeps its size).
std::string WithSectionMap(std::string f, const std::function<void(Bytes&)>& edit) {
    // The way to the section map: decrypt the file header, find the page map through it, add up
    // page sizes until the section map's page is reached, then unpack, edit, repack and sign that
    // page again. The input must have been written with literal-only compression, or the repacked
    // map would not have its old size.
    uint8_t block[0x6C];
    uint32_t seed = 1;
    for (size_t k = 0; k < sizeof block; ++k) {
        // The seed wraps at 32 bits as part of the sequence. The first step gives 0x343FD +
        // 0x269EC3 = 0x29E2C0, whose bits from 16 up are 0x29, the first byte of the sequence in
        // the header test above.
        seed = seed * 0x343FD + 0x269EC3;
        block[k] = static_cast<uint8_t>(f[0x80 + k]) ^ static_cast<uint8_t>(seed >> 16);
    }
    const std::string plain(reinterpret_cast<const char*>(block), sizeof block);
    // The header stores this position relative to 0x100, where the pages begin.
    const size_t pageMapAt = Le32(plain, 0x54) + 0x100;
    const uint32_t sectionMapId = Le32(plain, 0x5C);
    // The page map's entries: page numbers and sizes from 0x100 on.
    const size_t packedAt = pageMapAt + 0x14;
    // A map page has a header of 0x14 bytes, with the unpacked size at 4, the packed size at 8 and
    // the checksum at 16. The packed bytes follow it.
    const Bytes pageMap = decompressR2004(reinterpret_cast<const uint8_t*>(f.data()) + packedAt, Le32(f, pageMapAt + 8),
                                          Le32(f, pageMapAt + 4), "test");
    // The page map holds no positions, only numbers and sizes in file order. A page's position is
    // thus 0x100 plus the sizes before it: after pages of 0x400 and 0x200 bytes it is 0x700.
    size_t at = 0x100;
    for (size_t k = 0; k + 8 <= pageMap.size(); k += 8) {
        const std::string e(pageMap.begin() + static_cast<ptrdiff_t>(k), pageMap.begin() + static_cast<ptrdiff_t>(k + 8));
        if (Le32(e, 0) == sectionMapId)
            break;
        at += Le32(e, 4);
    }
    Bytes map = decompressR2004(reinterpret_cast<const uint8_t*>(f.data()) + at + 0x14, Le32(f, at + 8), Le32(f, at + 4), "test");
    // The edit may change bytes but not the length of the map, since the packed size of literals
    // depends on the length alone.
    edit(map);
    const Bytes packed = compressR2004(map.data(), map.size(), dwg::PageCompression::LiteralOnly);
    EXPECT_EQ(packed.size(), Le32(f, at + 8));
    std::copy(packed.begin(), packed.end(), f.begin() + static_cast<ptrdiff_t>(at + 0x14));
    // The checksum field lies inside the 0x14 header bytes that are summed, so it has to be zero
    // while they are. The header's sum then seeds the sum over the packed data; another order
    // would give a value the reader rejects.
    Put32(f, at + 16, 0);
    const uint32_t head = dwg::pageChecksum(0, reinterpret_cast<const uint8_t*>(f.data()) + at, 0x14);
    Put32(f, at + 16, dwg::pageChecksum(head, packed.data(), packed.size()));
    return f;
}

TEST(DwgR2004Container, MapsThatRepeatOverlapOrLeaveTheFileAreErrors) {
    dwg::PagedFile file;
    dwg::PagedSection s;
    s.name = "AcDb:AcDbObjects";
    s.data.assign(3000, 7);
    s.pageSize = 1000;
    file.sections.push_back(s);
    const std::string good = dwg::writePagedContainer(file, dwg::PageCompression::LiteralOnly);
    // Proves the file good before it is damaged. It also shows that the map's empty first section
    // is not handed out, as the named one is at index 0.
    ASSERT_EQ(dwg::readPagedContainer(good).sections.at(0).data, s.data);
    // The section's description follows the map's 20 bytes and the empty section's 0x60; its
    // pages' entries (number, size, start) follow its own 0x60.
    const size_t pages = 20 + 0x60 + 0x60;
    // The page entries start at 20 + 96 + 96 = 212 and take 16 bytes each: number at 0, size at 4,
    // start at 8. So pages + 16 is the second page's number and pages + 32 the third's. In the
    // description at 20 + 0x60, byte 8 is the low byte of the page count, raised from 3 to 200,
    // and byte 6 belongs to the section's size, where 0x10 stands for 2^52 bytes.
    const struct {
        const char* what;
        std::function<void(Bytes&)> edit;
        const char* says;
    } cases[] = {
        {"a page listed twice", [&](Bytes& m) { std::copy(m.begin() + pages, m.begin() + pages + 4, m.begin() + pages + 16); },
         "used twice"},
        {"pages that overlap",
         [&](Bytes& m) {
             // 1000 is 0x03E8; 100 less in the low byte makes 0x0384, while the first page covers
             // 0 to 999.
             m[pages + 16 + 8] = 0xE8 - 100;  // the second page starts at 900, inside the first
             m[pages + 16 + 9] = 0x03;
         },
         "overlaps"},
        {"a page the page map lacks", [&](Bytes& m) { m[pages + 32] = 99; }, "not in the section page map"},
        {"more pages than the map holds", [&](Bytes& m) { m[20 + 0x60 + 8] = 200; }, "more than the section map holds"},
        {"a section larger than the file can be", [&](Bytes& m) { m[20 + 0x60 + 6] = 0x10; }, "more than the file can hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits a fresh copy of the good file. With the checksum renewed, the reader
        // gets past it and reaches the checks of the map's contents.
        const std::string e = ErrorOf([&] { dwg::readPagedContainer(WithSectionMap(good, c.edit)); });
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
    }
}

TEST(DwgR2004Container, TheDrawingsPropertiesAndTheProtectedDrawing) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/twin_r2000.dxf"));
    // Without this, two drawings with empty properties would compare equal below and prove
    // nothing.
    ASSERT_EQ(twin->summaryInfo().comments, "A comment on the drawing");
    for (const char* name : {"handmade_r2004.dwg", "handmade_r2000.dwg"}) {
        SCOPED_TRACE(name);
        const auto db = readDwg(Fixture(name));
        EXPECT_EQ(db->summaryInfo(), twin->summaryInfo());
    }
    // Protected: refused before any section is read, naming the protection.
    const std::string e = ErrorOf([&] { readDwg(Fixture("protected_r2004.dwg")); });
    EXPECT_NE(e.find("protected"), std::string::npos) << e;
    // ErrorOf keeps only the text, so the error's code needs a second read. A read that throws
    // nothing has already failed the check of e above.
    try {
        readDwg(Fixture("protected_r2004.dwg"));
    } catch (const Error& x) {
        EXPECT_EQ(x.code(), ErrorCode::DecryptionFailed);
    }
    // The container reader refuses the file by itself, not just the drawing reader built on it.
    EXPECT_THROW(dwg::readPagedContainer(Fixture("protected_r2004.dwg")), Error);
}

}  // namespace
}  // namespace drawing
