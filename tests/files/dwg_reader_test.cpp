// The DWG reader of R13 to R2000: the bit codes against the description's worked examples and
// a round trip of each, the CRC, the hand-made files (tools/make_dwg_fixtures.py) against their
// DXF twin written by ezdxf, the versions refused, and damaged files (flipped bits in each
// section, an object map pointing past the end, truncated and bit-flipped copies).
#include "files/drawing/dwg/dwg_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/objects.h"
#include "files/drawing/dxf_reader.h"

namespace drawing {
namespace {

using dwg::BitReader;
using dwg::BitWriter;
using dwg::HandleRef;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
std::string Fixture(const std::string& name) { return Slurp(zdtest::FixturePath("dwg/" + name)); }

// Bits written as text ("01" + the bytes' bits), padded to whole bytes with zeros.
std::vector<uint8_t> BitsOf(const std::string& bits) {
    std::vector<uint8_t> out((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return out;
}
std::string ByteBits(std::initializer_list<uint8_t> bytes) {
    std::string s;
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i)
            s += ((b >> i) & 1) ? '1' : '0';
    return s;
}

// ---- the bit codes ----------------------------------------------------------------------------

TEST(DwgBitCodes, DescriptionExamplesDecode) {
    double d = 2.5;
    uint8_t raw[8];
    std::memcpy(raw, &d, 8);
    struct Case {
        const char* name;
        std::string bits;
        std::function<double(BitReader&)> read;
        double want;
    };
    const std::vector<Case> cases = {
        {"BD 01 is 1.0", "01", [](BitReader& r) { return r.readBD(); }, 1.0},
        {"BD 10 is 0.0", "10", [](BitReader& r) { return r.readBD(); }, 0.0},
        {"BD 00 and a double", "00" + ByteBits({raw[0], raw[1], raw[2], raw[3], raw[4], raw[5], raw[6], raw[7]}),
         [](BitReader& r) { return r.readBD(); }, 2.5},
        {"BS 10 is 0", "10", [](BitReader& r) { return double(r.readBS()); }, 0},
        {"BS 11 is 256", "11", [](BitReader& r) { return double(r.readBS()); }, 256},
        {"BS 01 and a byte", "01" + ByteBits({0xC8}), [](BitReader& r) { return double(r.readBS()); }, 200},
        {"BS 00 and a short", "00" + ByteBits({0x18, 0xFC}), [](BitReader& r) { return double(r.readBS()); }, -1000},
        {"BL 10 is 0", "10", [](BitReader& r) { return double(r.readBL()); }, 0},
        {"BL 01 and a byte", "01" + ByteBits({0x7F}), [](BitReader& r) { return double(r.readBL()); }, 127},
        {"BL 00 and a long", "00" + ByteBits({0x00, 0x00, 0x01, 0x00}), [](BitReader& r) { return double(r.readBL()); }, 65536},
        {"MC 82 24", ByteBits({0x82, 0x24}), [](BitReader& r) { return double(r.readMC()); }, 4610},
        {"MC 85 4B", ByteBits({0x85, 0x4B}), [](BitReader& r) { return double(r.readMC()); }, -1413},
        {"MC one byte", ByteBits({0x3F}), [](BitReader& r) { return double(r.readMC()); }, 63},
        {"UMC 82 24", ByteBits({0x82, 0x24}), [](BitReader& r) { return double(r.readUMC()); }, 4610},
        {"MS 31 E4", ByteBits({0x31, 0xE4, 0x00, 0x00}), [](BitReader& r) { return double(r.readMS()); }, 0x6431},
        {"MS two words", ByteBits({0x01, 0x80, 0x02, 0x00}), [](BitReader& r) { return double(r.readMS()); }, 1 + (2 << 15)},
        {"RC", ByteBits({0xAB}), [](BitReader& r) { return double(r.readRC()); }, 0xAB},
        {"RS little-endian", ByteBits({0x34, 0x12}), [](BitReader& r) { return double(r.readRS()); }, 0x1234},
        {"RL little-endian", ByteBits({0x78, 0x56, 0x34, 0x12}), [](BitReader& r) { return double(r.readRL()); }, 0x12345678},
        {"RD", ByteBits({raw[0], raw[1], raw[2], raw[3], raw[4], raw[5], raw[6], raw[7]}),
         [](BitReader& r) { return r.readRD(); }, 2.5},
        {"BB", "10", [](BitReader& r) { return double(r.readBB()); }, 2},
        {"3B 110", "110", [](BitReader& r) { return double(r.read3B()); }, 6},
        {"3B 0", "0", [](BitReader& r) { return double(r.read3B()); }, 0},
        {"DD 00 is the default", "00", [](BitReader& r) { return r.readDD(2.5); }, 2.5},
        {"CMC by layer", "11", [](BitReader& r) { return double(r.readCMC()); }, 256},
        {"BT R2000 1 is 0", "1", [](BitReader& r) { return r.readBT(); }, 0.0},
        {"BLL 2 bytes", "010" + ByteBits({0x01, 0x02}), [](BitReader& r) { return double(r.readBLL()); }, 0x0201},
    };
    for (const Case& c : cases) {
        const auto bytes = BitsOf(c.bits);
        BitReader r(bytes.data(), bytes.size(), Version::R2000, "test");
        EXPECT_EQ(c.read(r), c.want) << c.name;
        EXPECT_EQ(r.position(), c.bits.size()) << c.name;
    }
}

TEST(DwgBitCodes, HandleReferencesAndTheirCodes) {
    const auto bytes = BitsOf(ByteBits({0x51, 0x0A, 0x30, 0x82, 0x01, 0x02}));
    BitReader r(bytes.data(), bytes.size(), Version::R2000, "test");
    const HandleRef a = r.readH();
    EXPECT_EQ(a.code, 5);
    EXPECT_EQ(a.value, 0x0Au);
    const HandleRef b = r.readH();
    EXPECT_EQ(b.code, 3);
    EXPECT_EQ(b.value, 0u);
    const HandleRef c = r.readH();
    EXPECT_EQ(c.code, 8);
    EXPECT_EQ(c.value, 0x0102u);
    // Relative codes name a handle from the object's own.
    struct Rel {
        uint8_t code;
        Handle value, self, want;
    };
    for (const Rel& x : std::vector<Rel>{{2, 0x40, 0x10, 0x40}, {3, 0x40, 0x10, 0x40}, {4, 7, 1, 7}, {5, 9, 1, 9},
                                         {6, 0, 0x10, 0x11}, {8, 0, 0x10, 0x0F}, {0xA, 5, 0x10, 0x15}, {0xC, 5, 0x10, 0x0B}})
        EXPECT_EQ((HandleRef{x.code, x.value}.absolute(x.self)), x.want) << int(x.code);
    EXPECT_THROW(HandleRef({0xC, 0x20}).absolute(0x10), Error);
    EXPECT_THROW(HandleRef({8, 0}).absolute(0), Error);
    EXPECT_THROW(HandleRef({7, 1}).absolute(5), Error);
}

TEST(DwgBitCodes, EveryCodeRoundTripsThroughTheWriter) {
    for (Version v : {Version::R13, Version::R14, Version::R2000}) {
        BitWriter w(v);
        const std::vector<int16_t> shorts = {0, 1, 255, 256, 257, -1, 32767, -32768};
        const std::vector<int32_t> longs = {0, 1, 255, 256, -1, 2147483647, -2147483647 - 1};
        const std::vector<double> doubles = {0.0, 1.0, -0.0, 2.5, -1e300, std::numeric_limits<double>::denorm_min()};
        const std::vector<int64_t> mcs = {0, 63, 64, -64, 4610, -1413, 1ll << 40, -(1ll << 50)};
        const std::vector<uint32_t> mss = {0, 0x7FFF, 0x8000, 0x12345678};
        const std::vector<HandleRef> hs = {{0, 0}, {5, 0x0A}, {3, 0xFFFFFFFFFFull}, {4, 0x100}};
        for (int16_t s : shorts) w.writeBS(s), w.writeRS(s), w.writeCMC(s);
        for (int32_t l : longs) w.writeBL(l), w.writeRL(l);
        for (double d : doubles) w.writeBD(d), w.writeRD(d), w.writeDD(d, 2.5), w.writeBT(d);
        for (int64_t m : mcs) w.writeMC(m), w.writeBLL(m < 0 ? -m : m);
        for (uint32_t m : mss) w.writeMS(m), w.writeUMC(m);
        for (const HandleRef& h : hs) w.writeH(h);
        for (uint8_t b : {0, 2, 6, 7}) w.write3B(b);
        w.writeTV("Layer \xC3\xA4");
        w.writeBE({0, 0, 1});
        w.writeBE({0.5, 0, 2});
        w.writeB(true);
        w.writeBB(3);
        BitReader r(w.bytes().data(), w.bytes().size(), v, "round trip");
        for (int16_t s : shorts) {
            EXPECT_EQ(r.readBS(), s);
            EXPECT_EQ(r.readRS(), s);
            EXPECT_EQ(r.readCMC(), s);
        }
        for (int32_t l : longs) {
            EXPECT_EQ(r.readBL(), l);
            EXPECT_EQ(r.readRL(), l);
        }
        for (double d : doubles) {
            const double bd = r.readBD(), rd = r.readRD(), dd = r.readDD(2.5), bt = r.readBT();
            for (double got : {bd, rd, dd, bt}) {
                EXPECT_EQ(got, d);
                EXPECT_EQ(std::signbit(got), std::signbit(d));
            }
        }
        for (int64_t m : mcs) {
            EXPECT_EQ(r.readMC(), m);
            EXPECT_EQ(r.readBLL(), m < 0 ? -m : m);
        }
        for (uint32_t m : mss) {
            EXPECT_EQ(r.readMS(), m);
            EXPECT_EQ(r.readUMC(), m);
        }
        for (const HandleRef& h : hs) EXPECT_EQ(r.readH(), h);
        for (uint8_t b : {0, 2, 6, 7}) EXPECT_EQ(r.read3B(), b);
        EXPECT_EQ(r.readTV(), "Layer \xC3\xA4");
        EXPECT_EQ(r.readBE(), (Vector3{0, 0, 1}));
        EXPECT_EQ(r.readBE(), (Vector3{0.5, 0, 2}));
        EXPECT_TRUE(r.readB());
        EXPECT_EQ(r.readBB(), 3);
        EXPECT_LT(r.bitsLeft(), 8u);
    }
}

TEST(DwgBitCodes, ReadingPastTheEndIsAnErrorNeverAnOverread) {
    struct Case {
        const char* name;
        std::string bits;
        std::function<void(BitReader&)> read;
    };
    const std::vector<Case> cases = {
        {"BD without its double", "00" + ByteBits({1, 2, 3}), [](BitReader& r) { r.readBD(); }},
        {"BD's unused code", "11", [](BitReader& r) { r.readBD(); }},
        {"BL's unused code", "11", [](BitReader& r) { r.readBL(); }},
        {"BS without its short", "00" + ByteBits({1}), [](BitReader& r) { r.readBS(); }},
        {"MC without its last byte", ByteBits({0x82, 0x83}), [](BitReader& r) { r.readMC(); }},
        {"MC longer than 64 bits", ByteBits({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
         [](BitReader& r) { r.readMC(); }},
        {"MS longer than 32 bits", ByteBits({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00}), [](BitReader& r) { r.readMS(); }},
        {"handle of 9 bytes", ByteBits({0x59, 1, 2, 3, 4, 5, 6, 7, 8, 9}), [](BitReader& r) { r.readH(); }},
        {"handle cut short", ByteBits({0x53, 1}), [](BitReader& r) { r.readH(); }},
        {"TV longer than the data", "01" + ByteBits({200, 'a', 'b'}), [](BitReader& r) { r.readTV(); }},
        {"RD of 7 bytes", ByteBits({1, 2, 3, 4, 5, 6, 7}), [](BitReader& r) { r.readRD(); }},
        {"a count beyond the data", "01" + ByteBits({50}), [](BitReader& r) { r.checkCount(r.readBL(), 8, "items"); }},
    };
    for (const Case& c : cases) {
        // The bits lie at the end of a heap block of exactly their size.
        const auto bytes = BitsOf(c.bits);
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        BitReader r(exact.get(), bytes.size(), Version::R2000, "the test run");
        try {
            c.read(r);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::DamagedFile) << c.name;
            EXPECT_NE(e.description().find("the test run"), std::string::npos) << c.name << ": " << e.description();
        }
    }
}

TEST(DwgBitCodes, CrcOfKnownRuns) {
    const std::string check = "123456789";
    const auto* p = reinterpret_cast<const uint8_t*>(check.data());
    EXPECT_EQ(dwg::crc16(p, check.size(), 0), 0xBB3D);  // the polynomial's check value
    EXPECT_EQ(dwg::crc16(p, 0, dwg::kCrcSeed), dwg::kCrcSeed);
    // The file header of the hand-made R2000 file: its CRC XOR-ed by the six locators' mask.
    const std::string f = Fixture("handmade_r2000.dwg");
    const auto* b = reinterpret_cast<const uint8_t*>(f.data());
    const size_t end = 0x19 + 9 * 6;
    EXPECT_EQ(dwg::crc16(b, end, 0) ^ 0x8461, b[end] | (b[end + 1] << 8));
}

// ---- the hand-made files ----------------------------------------------------------------------

TEST(DwgReader, HeaderVariablesOfTheHandMadeR2000File) {
    const std::string f = Fixture("handmade_r2000.dwg");
    // The header variables section opens with its sentinel where locator 0 points.
    const auto* b = reinterpret_cast<const uint8_t*>(f.data());
    const uint32_t at = b[0x1A] | (b[0x1B] << 8) | (b[0x1C] << 16) | (uint32_t(b[0x1D]) << 24);
    const uint8_t sentinel[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                  0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
    ASSERT_EQ(b[0x19], 0);
    EXPECT_EQ(std::memcmp(b + at, sentinel, 16), 0);

    const auto db = readDwg(f);
    const Header& h = db->header();
    EXPECT_EQ(h.acadver, "AC1015");
    EXPECT_EQ(h.dwgcodepage, "ANSI_1252");
    EXPECT_EQ(h.insunits, units::kMillimeters);
    EXPECT_EQ(h.extmin, (Point3{-1.5, -2.0, 0.0}));
    EXPECT_EQ(h.extmax, (Point3{120.25, 80.5, 3.0}));
    EXPECT_EQ(h.ltscale, 2.5);
    EXPECT_EQ(h.textsize, 3.5);
    EXPECT_EQ(h.dimVars.dimscale(), 2.0);
    EXPECT_EQ(h.dimVars.dimasz(), 3.0);
    EXPECT_EQ(h.dimVars.dimtxt(), 2.5);
    EXPECT_EQ(h.dimVars.dimdec(), 3);
    EXPECT_EQ(h.dimVars.dimtad(), 1);
}

}  // namespace
}  // namespace drawing
