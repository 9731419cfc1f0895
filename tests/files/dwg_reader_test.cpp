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
#include "files/drawing/dwg/container_writer.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/objects.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/host_services.h"

namespace drawing {
namespace {

using dwg::BitReader;
using dwg::BitWriter;
using dwg::HandleRef;

// Reads in binary mode, so bytes such as 0x0D 0x0A arrive unchanged. A file that cannot be opened
// gives an empty string instead of an error, and the test that uses it then fails further on.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
std::string Fixture(const std::string& name) { return Slurp(zdtest::FixturePath("dwg/" + name)); }

// Bits written as text ("01" + the bytes' bits), padded to whole bytes with zeros.
std::vector<uint8_t> BitsOf(const std::string& bits) {
    // The length is rounded up to whole bytes, so 10 bits take 2 bytes. Bit 0 of the text goes to
    // the top bit of the first byte: "01" becomes 0x40, and its last six bits are padding.
    std::vector<uint8_t> out((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    return out;
}
// Most significant bit first, so 0x82 gives "10000010". The text form lets a two-bit code stand
// before whole bytes, which then straddle the byte borders as they do in a file.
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
    // The double's bytes are taken in the machine's order, which is the file's little-endian order
    // on a little-endian machine.
    std::memcpy(raw, &d, 8);
    struct Case {
        const char* name;
        std::string bits;
        std::function<double(BitReader&)> read;
        double want;
    };
    // Traced by hand: MC 82 24 has the continue bit in 0x82, so the value is 2 + 0x24 * 128 =
    // 4610. In MC 85 4B the 0x40 bit of the last byte is the sign and leaves 11, so it is -(5 + 11
    // * 128) = -1413. MS 31 E4 is the word 0xE431, whose top bit announces another word, giving
    // 0x6431. BS 00 18 FC is the short 0xFC18, which is -1000. BLL 010 announces two bytes, low
    // byte first, giving 0x0201.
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
        // Exact comparison works for the integer results too, since each expected number fits a
        // double without rounding.
        EXPECT_EQ(c.read(r), c.want) << c.name;
        // The reader must stop right after the code's last bit. A code that took one bit too many
        // would still return the right value here and would shift whatever follows it in a real
        // object.
        EXPECT_EQ(r.position(), c.bits.size()) << c.name;
    }
}

TEST(DwgBitCodes, HandleReferencesAndTheirCodes) {
    // The first byte of a reference holds the code in its high four bits and the number of value
    // bytes in its low four. 0x51 0x0A is code 5 with one byte, 0x30 is code 3 with none and so
    // value 0, and 0x82 0x01 0x02 is code 8 with two bytes, high byte first, unlike the
    // little-endian RS and RL.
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
    // Codes 2 to 5 give the value itself whatever the object's own handle is. Code 6 is the own
    // handle plus one and 8 is minus one; 0xA adds the value and 0xC subtracts it, so from 0x10
    // with value 5 they give 0x15 and 0x0B.
    for (const Rel& x : std::vector<Rel>{{2, 0x40, 0x10, 0x40}, {3, 0x40, 0x10, 0x40}, {4, 7, 1, 7}, {5, 9, 1, 9},
                                         {6, 0, 0x10, 0x11}, {8, 0, 0x10, 0x0F}, {0xA, 5, 0x10, 0x15}, {0xC, 5, 0x10, 0x0B}})
        EXPECT_EQ((HandleRef{x.code, x.value}.absolute(x.self)), x.want) << int(x.code);
    // 0x10 - 0x20 and 0 - 1 would fall below zero, and 7 is a code without a meaning here. They
    // must throw, because a wrapped difference would name some huge handle.
    EXPECT_THROW(HandleRef({0xC, 0x20}).absolute(0x10), Error);
    EXPECT_THROW(HandleRef({8, 0}).absolute(0), Error);
    EXPECT_THROW(HandleRef({7, 1}).absolute(5), Error);
}

TEST(DwgBitCodes, EveryCodeRoundTripsThroughTheWriter) {
    // Reader and writer get the same version, since the form of some codes depends on it: BT, for
    // one, has a one-bit form for zero in R2000.
    for (Version v : {Version::R13, Version::R14, Version::R2000}) {
        BitWriter w(v);
        // The values sit on the borders between the forms of a code. BS has two-bit forms for 0
        // and 256 and a one-byte form for small values, so 255, 256 and 257 take different paths,
        // and the extremes need the full short.
        const std::vector<int16_t> shorts = {0, 1, 255, 256, 257, -1, 32767, -32768};
        // The lowest long is written as a subtraction because 2147483648 does not fit an int, so
        // negating it would start from a wider type.
        const std::vector<int32_t> longs = {0, 1, 255, 256, -1, 2147483647, -2147483647 - 1};
        // Negative zero equals 0.0 in a comparison, so a writer that tested with == would store it
        // in the short form for zero and lose the sign. The smallest denormal shows a loss of low
        // bits.
        const std::vector<double> doubles = {0.0, 1.0, -0.0, 2.5, -1e300, std::numeric_limits<double>::denorm_min()};
        // The last byte of an MC has six value bits and a sign, so 63 fits one byte and 64 needs
        // two. The values above 32 bits show that the shifts are done in 64 bits.
        const std::vector<int64_t> mcs = {0, 63, 64, -64, 4610, -1413, 1ll << 40, -(1ll << 50)};
        // A word of an MS carries 15 bits, so 0x7FFF is the largest value in one word and 0x8000
        // the smallest that needs a second.
        const std::vector<uint32_t> mss = {0, 0x7FFF, 0x8000, 0x12345678};
        const std::vector<HandleRef> hs = {{0, 0}, {5, 0x0A}, {3, 0xFFFFFFFFFFull}, {4, 0x100}};
        // The stream has no markers between values, so the reads below must follow the same order
        // as these writes. A value added in one place and not in the other makes the later checks
        // fail as well.
        for (int16_t s : shorts) w.writeBS(s), w.writeRS(s), w.writeCMC(s);
        for (int32_t l : longs) w.writeBL(l), w.writeRL(l);
        for (double d : doubles) w.writeBD(d), w.writeRD(d), w.writeDD(d, 2.5), w.writeBT(d);
        // BLL holds no sign, so the magnitude is written and the reading side expects the
        // magnitude too.
        for (int64_t m : mcs) w.writeMC(m), w.writeBLL(m < 0 ? -m : m);
        for (uint32_t m : mss) w.writeMS(m), w.writeUMC(m);
        for (const HandleRef& h : hs) w.writeH(h);
        // A 3B is a prefix code of one to three bits, 0, 10, 110 and 111, and these are the values
        // it can carry.
        for (uint8_t b : {0, 2, 6, 7}) w.write3B(b);
        w.writeTV("Layer \xC3\xA4");
        // In R2000 the Z axis is the default direction and takes a single bit, while the second
        // vector needs its three coordinates. Together the two calls go through both forms.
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
                // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign is compared on its own.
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
        // What is left may be the padding of the last byte and nothing more. Eight or more bits
        // would mean that a read took less than its write put in.
        EXPECT_LT(r.bitsLeft(), 8u);
    }
}

TEST(DwgBitCodes, ReadingPastTheEndIsAnErrorNeverAnOverread) {
    struct Case {
        const char* name;
        std::string bits;
        std::function<void(BitReader&)> read;
    };
    // The inputs fail for different reasons. Some announce more than follows: 0x53 promises three
    // bytes and one is there, and the TV promises 200 characters and has two. Others exceed the
    // type: ten MC bytes with the continue bit already carry 70 bits, three MS words carry 45, and
    // the low half of 0x59 asks for nine bytes in a handle of at most eight. BD and BL give the
    // code 11 no meaning.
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
        // A vector may own spare capacity behind its last element, where an overread would go
        // unnoticed. Here the byte after the data is outside the allocation, so the address
        // sanitizer reports it.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        BitReader r(exact.get(), bytes.size(), Version::R2000, "the test run");
        try {
            c.read(r);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::DamagedFile) << c.name;
            // The name given to the reader must appear in the message, since this is how a damaged
            // file's error tells the section or object it arose in.
            EXPECT_NE(e.description().find("the test run"), std::string::npos) << c.name << ": " << e.description();
        }
    }
}

TEST(DwgBitCodes, CrcOfKnownRuns) {
    const std::string check = "123456789";
    const auto* p = reinterpret_cast<const uint8_t*>(check.data());
    EXPECT_EQ(dwg::crc16(p, check.size(), 0), 0xBB3D);  // the polynomial's check value
    // An empty run returns the seed unchanged, so a checksum can be carried on from one run to the
    // next.
    EXPECT_EQ(dwg::crc16(p, 0, dwg::kCrcSeed), dwg::kCrcSeed);
    // The file header of the hand-made R2000 file: its CRC XOR-ed by the six locators' mask.
    const std::string f = Fixture("handmade_r2000.dwg");
    const auto* b = reinterpret_cast<const uint8_t*>(f.data());
    // The six locators start at 0x19 and take nine bytes each: a number, a four-byte address and a
    // four-byte size. They end at 0x19 + 54 = 0x4F, where the CRC follows with its low byte first.
    // The run starts from 0 here, not from kCrcSeed.
    const size_t end = 0x19 + 9 * 6;
    EXPECT_EQ(dwg::crc16(b, end, 0) ^ 0x8461, b[end] | (b[end + 1] << 8));
}

// ---- the hand-made files ----------------------------------------------------------------------

TEST(DwgReader, HeaderVariablesOfTheHandMadeR2000File) {
    const std::string f = Fixture("handmade_r2000.dwg");
    // The header variables section opens with its sentinel where locator 0 points.
    const auto* b = reinterpret_cast<const uint8_t*>(f.data());
    // The address follows the locator's number byte, low byte first. The top byte is widened to
    // unsigned before the shift, because a byte of 0x80 or more shifted by 24 would reach the sign
    // bit of an int.
    const uint32_t at = b[0x1A] | (b[0x1B] << 8) | (b[0x1C] << 16) | (uint32_t(b[0x1D]) << 24);
    const uint8_t sentinel[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                  0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
    // If the first locator had another number, the address just read would belong to a different
    // section.
    ASSERT_EQ(b[0x19], 0);
    EXPECT_EQ(std::memcmp(b + at, sentinel, 16), 0);

    const auto db = readDwg(f);
    // The expected values are written out here, so a misreading that the DWG and DXF readers had
    // in common would still show, which the comparison with the twin could not tell.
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

// The hand-made files of the three versions against the DXF twin that ezdxf wrote of the same
// drawing: the records, dictionaries, layouts, the group and the xrecord, by their handles.
TEST(DwgReader, HandMadeFilesReadToTheDatabaseOfTheirDxfTwin) {
    // One twin serves the seven files, so objects can be paired by handle. That works as long as
    // the fixtures keep the twin's handle numbers.
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/twin_r2000.dxf"));
    for (const char* name : {"handmade_r13.dwg", "handmade_r14.dwg", "handmade_r2000.dwg", "handmade_r2007.dwg",
                             "handmade_r2010.dwg", "handmade_r2013.dwg", "handmade_r2018.dwg"}) {
        SCOPED_TRACE(name);
        const auto db = readDwg(Fixture(name));
        // True for R2000 and the later versions, false for the two files named r13 and r14. The
        // name handmade_r2013.dwg does not match "r13", because its r is followed by 2.
        const bool r2000 = std::string(name).find("r13") == std::string::npos &&
                           std::string(name).find("r14") == std::string::npos;
        EXPECT_EQ(db->handseed(), twin->handseed());
        // Layers.
        size_t layers = 0;
        for (const SymbolTableRecord& r : twin->records(TableKind::Layer)) {
            const auto& want = cast<Layer>(r);
            const auto* got = db->tryOpen<Layer>(want.handle());
            // The fatal form is needed as got is dereferenced next. It leaves the whole test, so
            // the files later in the list are not tried after a missing layer.
            ASSERT_NE(got, nullptr) << want.name();
            EXPECT_EQ(got->name(), want.name());
            EXPECT_EQ(got->color.index(), want.color.index()) << want.name();
            EXPECT_EQ(got->off, want.off) << want.name();
            EXPECT_EQ(got->isFrozen(), want.isFrozen()) << want.name();
            EXPECT_EQ(got->isLocked(), want.isLocked()) << want.name();
            EXPECT_EQ(got->linetype, want.linetype) << want.name();
            // R13 and R14 store neither the line weight nor the plot flag of a layer, so there is
            // nothing to hold against the twin.
            if (r2000) {
                EXPECT_EQ(got->lineWeight, want.lineWeight) << want.name();
                EXPECT_EQ(got->plottable, want.plottable) << want.name();
            }
            ++layers;
        }
        // Keeps the loop above from passing with an almost empty twin.
        EXPECT_GE(layers, 6u);
        // The loop walks the twin's layers, so a layer that exists in the DWG database alone would
        // show up just in this count.
        EXPECT_EQ(db->table(TableKind::Layer).count(), layers);
        // Line types with their dashes, the text of GAS among them.
        for (const SymbolTableRecord& r : twin->records(TableKind::Linetype)) {
            const auto& want = cast<Linetype>(r);
            const auto& got = db->open<Linetype>(want.handle());
            EXPECT_EQ(got.name(), want.name());
            EXPECT_EQ(got.description, want.description);
            EXPECT_DOUBLE_EQ(got.patternLength, want.patternLength) << want.name();
            // Fatal, because the loop below indexes the twin's dashes by the count of the other
            // side.
            ASSERT_EQ(got.dashes.size(), want.dashes.size()) << want.name();
            for (size_t i = 0; i < got.dashes.size(); ++i) {
                const auto &g = got.dashes[i], &w = want.dashes[i];
                EXPECT_EQ(g.length, w.length);
                EXPECT_EQ(g.shapeFlags, w.shapeFlags);
                EXPECT_EQ(g.text, w.text);
                EXPECT_EQ(g.style, w.style);
                EXPECT_DOUBLE_EQ(g.scale, w.scale);
                // DXF writes angles in degrees and DWG holds radians, so the conversion costs a
                // few last bits and the angles need a tolerance.
                EXPECT_NEAR(g.rotation, w.rotation, 1e-12);
                EXPECT_EQ(g.offset, w.offset);
            }
        }
        EXPECT_EQ(db->open<Linetype>(db->findRecord(TableKind::Linetype, "GAS")).dashes.at(1).text, "GAS");
        // Text styles.
        for (const SymbolTableRecord& r : twin->records(TableKind::TextStyle)) {
            const auto& want = cast<TextStyle>(r);
            const auto& got = db->open<TextStyle>(want.handle());
            EXPECT_EQ(got.name(), want.name());
            EXPECT_EQ(got.fixedHeight, want.fixedHeight);
            EXPECT_EQ(got.widthFactor, want.widthFactor);
            EXPECT_NEAR(got.obliqueAngle, want.obliqueAngle, 1e-12);
            EXPECT_EQ(got.fontFile, want.fontFile);
            EXPECT_EQ(got.bigFontFile, want.bigFontFile);
            // Two bits of the flags, 1 and 4, are compared; a difference in the others is let
            // through.
            EXPECT_EQ(got.flags & 5, want.flags & 5);
        }
        // Dimension styles: every variable of the version.
        for (const SymbolTableRecord& r : twin->records(TableKind::DimStyle)) {
            const auto& want = cast<DimStyle>(r);
            const auto& got = db->open<DimStyle>(want.handle());
            EXPECT_EQ(got.name(), want.name());
            for (size_t i = 0; i < kDimVarCount; ++i) {
                const DimVar v = static_cast<DimVar>(i);
                // These variables came with R2000, so for the R13 and R14 files they are skipped.
                // Dimfit goes the other way and is compared for those two files alone. A variable
                // added to the DimVar enumeration is compared in each version unless it is listed
                // here.
                const bool newer = v == DimVar::Dimazin || v == DimVar::Dimaltrnd || v == DimVar::Dimadec ||
                                   v == DimVar::Dimfrac || v == DimVar::Dimlunit || v == DimVar::Dimdsep ||
                                   v == DimVar::Dimtmove || v == DimVar::Dimatfit || v == DimVar::Dimlwd ||
                                   v == DimVar::Dimlwe || v == DimVar::Dimldrblk;
                const bool olderOnly = v == DimVar::Dimfit;
                if ((newer && !r2000) || (olderOnly && r2000))
                    continue;
                EXPECT_EQ(got.vars.group(v), want.vars.group(v)) << want.name() << " " << dimVarInfo(v).name;
            }
        }
        EXPECT_EQ(db->open<DimStyle>(db->findRecord(TableKind::DimStyle, "Mech")).vars.text(DimVar::Dimpost), "<> mm");
        // Blocks with their BLOCK and ENDBLK records.
        for (const SymbolTableRecord& r : twin->records(TableKind::Block)) {
            const auto& want = cast<BlockRecord>(r);
            const auto& got = db->open<BlockRecord>(want.handle());
            EXPECT_EQ(got.name(), want.name());
            EXPECT_EQ(got.origin, want.origin) << want.name();
            EXPECT_EQ(got.blockBegin, want.blockBegin) << want.name();
            EXPECT_EQ(got.blockEnd, want.blockEnd) << want.name();
            // Equal handles prove that the numbers agree. This proves that the number leads to an
            // object of the right kind in the database.
            EXPECT_TRUE(db->getObject(got.blockBegin)->isKindOf<BlockBegin>());
            if (r2000)
                EXPECT_EQ(got.layout, want.layout) << want.name();
        }
        EXPECT_EQ(db->open<BlockRecord>(db->findRecord(TableKind::Block, "Door")).origin, (Point3{1, 2, 0}));
        // The named-object dictionary and its dictionaries, the layouts and the group.
        ASSERT_EQ(db->namedObjectsDictionaryId(), twin->namedObjectsDictionaryId());
        std::vector<Handle> dictionaries = {twin->namedObjectsDictionaryId()};
        // The list grows while it is walked, starting with the root, so each nested dictionary is
        // reached in turn. The loop uses an index because push_back can move the vector's storage
        // and would invalidate an iterator. Dictionaries with a default are not followed; one of
        // them is looked at after the loop.
        for (size_t k = 0; k < dictionaries.size(); ++k) {
            const auto& want = twin->open<Dictionary>(dictionaries[k]);
            const auto& got = db->open<Dictionary>(dictionaries[k]);
            EXPECT_EQ(got.entries(), want.entries());
            EXPECT_EQ(got.owner, want.owner);
            if (r2000)
                EXPECT_EQ(got.hardOwner, want.hardOwner);
            for (const Dictionary::Entry& e : want.entries())
                if (twin->tryOpen<Dictionary>(e.value) && !twin->tryOpen<DictionaryWithDefault>(e.value))
                    dictionaries.push_back(e.value);
        }
        // A root without nested dictionaries would end the walk after one step with nothing
        // failed, so a minimum is asked for.
        EXPECT_GE(dictionaries.size(), 10u);
        const auto& wd = db->open<DictionaryWithDefault>(db->namedObject("ACAD_PLOTSTYLENAME"));
        EXPECT_EQ(wd.defaultEntry, twin->open<DictionaryWithDefault>(wd.handle()).defaultEntry);
        EXPECT_TRUE(db->open(wd.defaultEntry).isKindOf<Placeholder>());
        const auto& layouts = db->open<Dictionary>(db->namedObject("ACAD_LAYOUT"));
        // The entries were already found equal to the twin's by the walk above, so the two handles
        // opened in the loop exist on both sides.
        ASSERT_EQ(layouts.size(), 2u);
        for (const Dictionary::Entry& e : layouts.entries()) {
            const auto& got = db->open<Layout>(e.value);
            const auto& want = twin->open<Layout>(e.value);
            EXPECT_EQ(got.layoutName, want.layoutName);
            EXPECT_EQ(got.tabOrder, want.tabOrder);
            EXPECT_EQ(got.blockRecord, want.blockRecord);
            EXPECT_EQ(got.extMin, want.extMin);
            EXPECT_EQ(got.limMax, want.limMax);
        }
        const auto& groups = db->open<Dictionary>(db->namedObject("ACAD_GROUP"));
        const auto& group = db->open<Group>(groups.getAt("Doors"));
        EXPECT_EQ(group.description, "All the doors");
        EXPECT_EQ(group.description, twin->open<Group>(group.handle()).description);
        const auto& ml = db->open<MlineStyle>(db->open<Dictionary>(db->namedObject("ACAD_MLINESTYLE")).getAt("Standard"));
        const auto& mlWant = twin->open<MlineStyle>(ml.handle());
        EXPECT_EQ(ml.name, mlWant.name);
        EXPECT_NEAR(ml.startAngle, mlWant.startAngle, 1e-12);
        ASSERT_EQ(ml.elements.size(), mlWant.elements.size());
        for (size_t i = 0; i < ml.elements.size(); ++i)
            EXPECT_EQ(ml.elements[i].offset, mlWant.elements[i].offset);
        // The xrecord.
        const auto& x = db->open<Xrecord>(db->namedObject("ZANDOR_DATA"));
        EXPECT_EQ(x.data, twin->open<Xrecord>(x.handle()).data);
        // Fatal, since the elements 0 and 6 are indexed next.
        ASSERT_EQ(x.data.size(), 7u);
        EXPECT_EQ(x.data[0].asString(), "hello");
        EXPECT_EQ(x.data[6].asInt(), 123456);
        // Header variables against the twin's.
        const Header &h = db->header(), &t = twin->header();
        EXPECT_EQ(h.extmin, t.extmin);
        EXPECT_EQ(h.extmax, t.extmax);
        EXPECT_EQ(h.ltscale, t.ltscale);
        EXPECT_EQ(h.textsize, t.textsize);
        EXPECT_EQ(h.clayer, t.clayer);
        EXPECT_EQ(h.textstyle, t.textstyle);
        EXPECT_EQ(h.dimstyle, t.dimstyle);
        // Two null handles would pass the comparison with the twin, so the current dimension style
        // is also tied to a record found by name.
        EXPECT_EQ(h.dimstyle, db->findRecord(TableKind::DimStyle, "Mech"));
        EXPECT_EQ(h.dimVars.dimtxsty(), t.dimVars.dimtxsty());
        for (const char* v : {"$DIMSCALE", "$DIMASZ", "$DIMTXT", "$DIMDEC", "$DIMTAD", "$LUNITS", "$LUPREC"})
            EXPECT_EQ(h.get(v), t.get(v)) << v;
        if (r2000) {
            EXPECT_EQ(h.insunits, t.insunits);
            EXPECT_EQ(h.celweight, t.celweight);
            EXPECT_EQ(h.get("$FINGERPRINTGUID")->at(0).asString(), "{11111111-2222-3333-4444-555555555555}");
        }
        // The date is a count of days with a fraction: .25 is 21600000 of the day's 86400000
        // milliseconds. Near 2460000 neighbouring doubles lie about 4.7e-10 apart, so the
        // tolerance allows for about two steps of rounding.
        EXPECT_NEAR(h.get("$TDCREATE")->at(0).asDouble(), 2460000.25, 1e-9);
        // The classes, and the kinds kept whole with their class names.
        ASSERT_GE(db->classes().size(), 7u);
        EXPECT_EQ(db->classes()[2].dxfName, "LAYOUT");
        EXPECT_EQ(db->classes()[2].className, "AcDbLayout");
        const auto* material = db->tryOpen<GenericObject>(
            db->open<Dictionary>(db->namedObject("ACAD_MATERIAL")).entries().at(0).value);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->dxfName(), "MATERIAL");
        EXPECT_EQ(material->className(), "AcDbMaterial");
        // back() on an empty list is undefined, hence the fatal check. The last group must be
        // binary, as it holds the bytes of an object whose kind has no class of its own here.
        ASSERT_FALSE(material->rawGroups.empty());
        EXPECT_EQ(material->rawGroups.back().type(), GroupType::Binary);
    }
}

// The header variables are kept in file order, the ones the exchange format lacks among them,
// so that writing them back gives the section's bytes.
TEST(DwgReader, HeaderVariablesWriteBackToTheirBytes) {
    for (Version v : {Version::R13, Version::R14, Version::R2000}) {
        const std::string f = Fixture(v == Version::R13 ? "handmade_r13.dwg" : v == Version::R14 ? "handmade_r14.dwg"
                                                                                              : "handmade_r2000.dwg");
        const auto* b = reinterpret_cast<const uint8_t*>(f.data());
        const uint32_t at = b[0x1A] | (b[0x1B] << 8) | (b[0x1C] << 16) | (uint32_t(b[0x1D]) << 24);
        // The section is a 16-byte sentinel, a four-byte size and then the variables, so the size
        // is at 16 and the data at 20. The size counts the variables alone, which is why the bytes
        // written back can be compared over exactly that length.
        const uint32_t size = b[at + 16] | (b[at + 17] << 8) | (b[at + 18] << 16) | (uint32_t(b[at + 19]) << 24);
        BitReader r(b + at + 20, size, v, "header");
        std::vector<HeaderVariable> vars;
        // The same routine serves both directions. With a reader it appends the variables it meets
        // to vars, and with a writer it takes them from there. A step added for one direction is
        // thereby in the other, and the order of vars has to stay that of the file.
        dwg::headerVariables(r, vars);
        BitWriter w(v);
        dwg::headerVariables(w, vars);
        EXPECT_EQ(w.bytes(), std::vector<uint8_t>(b + at + 20, b + at + 20 + size)) << acadverName(v);
        EXPECT_EQ(vars.front().name, "unknown 1");
        EXPECT_NE(dwg::variableHandle(vars, dwg::hv::kNamedObjects), kNullHandle);
    }
}

// The layout routines write what they read: each object of the hand-made R2000 file written
// again gives the object's bytes.
TEST(DwgReader, LayoutRoutinesWriteTheObjectsTheyRead) {
    const auto db = readDwg(Fixture("handmade_r2000.dwg"));
    std::vector<dwg::DwgClass> classes;
    // Custom objects store a class number as their type, counted from 500 in the order of the
    // class list, so the third class is 502. The encoder and the decoder must be given the same
    // list or the types would point to other classes.
    int16_t number = 500;
    for (const DrawingClass& c : db->classes())
        classes.push_back({number++, 0, c.application, c.className, c.dxfName, false, int16_t(c.isEntity ? 0x1F2 : 0x1F3)});
    size_t written = 0;
    for (Handle h : db->handles()) {
        const Object& o = *db->getObject(h);
        if (o.isKindOf<GenericObject>() || o.isKindOf<Entity>() || o.isKindOf<BlockRecord>() || o.isKindOf<SymbolTable>())
            continue;  // kept whole, entities, and kinds whose file data the database derives
        // Two encodings are compared: the bytes made from the database's object, and the bytes
        // made from the copy decoded out of them. A field that is written and not read, or read
        // into the wrong member, makes the second differ.
        const Bytes bytes = dwg::encodeObject(o, Version::R2000, 1252, classes);
        dwg::DecodedObject back = dwg::decodeObject(bytes.data(), bytes.size(), h, Version::R2000, classes, 1252);
        ASSERT_TRUE(back.object) << o.dxfName();
        EXPECT_EQ(back.object->dxfName(), o.dxfName());
        EXPECT_EQ(back.owner, o.owner) << o.dxfName();
        // The decoder returns the owner beside the object instead of inside it. It has to be put
        // in before the second encoding, which would otherwise write a different owner handle.
        back.object->owner = back.owner;
        EXPECT_EQ(dwg::encodeObject(*back.object, Version::R2000, 1252, classes, h), bytes) << o.dxfName();
        ++written;
    }
    // Guards against the kinds skipped above growing until hardly an object is tested.
    EXPECT_GT(written, 25u);
}

// ---- versions and damaged files ---------------------------------------------------------------

TEST(DwgReader, VersionsOutsideR13ToR2018AreRefusedByName) {
    try {
        readDwg(Fixture("r12_header.dwg"));
        ADD_FAILURE() << "AC1009 was read";
    } catch (const Error& e) {
        // The code separates a file of a version that is not handled from a damaged one, and the
        // message must give the version tag found in the file.
        EXPECT_EQ(e.code(), ErrorCode::UnsupportedVersion);
        EXPECT_NE(e.description().find("version not supported"), std::string::npos) << e.description();
        EXPECT_NE(e.description().find("AC1009"), std::string::npos) << e.description();
    }
    // Later unknown versions: refused by name; a protected R2004 or later drawing (security
    // flags at 0x18) says so.
    for (const char* v : {"AC1033"}) {
        // The zeros make the file long enough that a short length cannot be the reason for the
        // refusal.
        std::string later = v + std::string(0x100, '\0');
        try {
            readDwg(later);
            ADD_FAILURE() << v << " was read";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::UnsupportedVersion) << v;
            EXPECT_NE(e.description().find(v), std::string::npos) << e.description();
        }
    }
    for (const char* v : {"AC1018", "AC1021", "AC1024"}) {
        std::string r2004 = v + std::string(0x500, '\0');
        // The rest after the version tag is zeros, so the flags must be tested before the
        // remaining header is interpreted; otherwise the error would be about damage and not about
        // protection.
        r2004[0x18] = 1;
        try {
            readDwg(r2004);
            ADD_FAILURE() << "a protected drawing was read";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::DecryptionFailed);
            EXPECT_NE(e.description().find("protected"), std::string::npos);
        }
    }
    // Shorter than the six characters of a version tag.
    EXPECT_THROW(readDwg("AC10"), Error);
    EXPECT_TRUE(looksLikeDwg("AC1015xx"));
    // Recognising a drawing is wider than reading it: AC1009 is taken for a DWG here and refused
    // by readDwg, so the user hears of the version and not of an unknown file type. "ACAD  "
    // starts with the same two letters and has no version number after them.
    EXPECT_TRUE(looksLikeDwg("AC1009xx"));
    EXPECT_TRUE(looksLikeDwg("AC2.10xx"));
    EXPECT_TRUE(looksLikeDwg("MC0.0xx"));
    EXPECT_FALSE(looksLikeDwg("  0\nSECTION"));
    EXPECT_FALSE(looksLikeDwg("ACAD  "));
}

// The library interface's readFile reads DWG files through the reader.
TEST(DwgReader, HostServicesReadDwgFiles) {
    // The services object is a temporary that ends with this statement, while the database goes on
    // being used, so the result must not depend on it.
    const auto db = MyServices1().readFile(zdtest::FixturePath("dwg/handmade_r2000.dwg"));
    ASSERT_TRUE(db);
    EXPECT_EQ(db->header().acadver, "AC1015");
    EXPECT_TRUE(db->findRecord(TableKind::Layer, "Walls"));
    try {
        MyServices1().readFile(zdtest::FixturePath("dwg/r12_header.dwg"));
        ADD_FAILURE() << "an R12 file was read";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::UnsupportedVersion);
    }
}

// There is no bounds check, so the caller has to pass an offset with four bytes behind it.
uint32_t Le32At(const std::string& f, size_t at) {
    const auto* b = reinterpret_cast<const uint8_t*>(f.data());
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// An empty result means that the bytes were read without an error. A search for the expected text
// then fails, so a damaged file that is accepted counts as a failure. Exceptions of other types
// are not caught and end the test.
std::string ErrorOf(const std::string& bytes) {
    try {
        readDwg(bytes);
    } catch (const Error& e) {
        return e.description();
    }
    return "";
}

TEST(DwgReader, AFlippedBitNamesItsSectionOrObject) {
    const std::string f = Fixture("handmade_r2000.dwg");
    // Locator n has its address at 0x19 + 9 * n + 1, which gives 0x1A for the header variables,
    // 0x23 for the classes and 0x2C for the object map.
    const size_t header = Le32At(f, 0x19 + 1), classes = Le32At(f, 0x19 + 9 + 1), map = Le32At(f, 0x19 + 18 + 1);
    struct Case {
        const char* name;
        size_t at;
        const char* want;
        bool crc;
    };
    // An object: the layer "Walls" (its location from the map's pairs).
    const auto db = readDwg(f);
    const Handle walls = db->findRecord(TableKind::Layer, "Walls");
    size_t wallsAt = 0;
    {
        // The pairs start after the two-byte size of the map's first page, and the walk stays in
        // that page, so "Walls" must be listed there.
        BitReader r(reinterpret_cast<const uint8_t*>(f.data()) + map + 2, 2030, Version::R2000, "map");
        Handle h = 0;
        int64_t loc = 0;
        // Both numbers are differences from the pair before. The pairs (1, 500), (2, 40), (1, -30)
        // place handle 1 at 500, handle 3 at 540 and handle 4 at 510. Handles grow, so the loop
        // can stop at the one it wants; locations may go back and need a signed sum.
        while (h < walls) {
            h += r.readMC();
            loc += r.readMC();
        }
        wallsAt = static_cast<size_t>(loc);
    }
    // Messages give handles in upper-case hexadecimal. The string is a named variable because the
    // case below keeps a pointer to its characters, which a temporary would leave dangling.
    const std::string wallsName = "object " + [&] {
        char buf[20];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(walls));
        return std::string(buf);
    }();
    // The offsets are picked to land behind the framing of a section. header + 40 is 20 bytes into
    // the variables, after the sentinel and the size, map + 5 is past the page's size, and wallsAt
    // + 6 is past the size of the object. A changed size would send the reader to another place,
    // and the error could then be a different one. The sentinel is compared as it stands, so its
    // case expects no mention of a CRC.
    const std::vector<Case> cases = {
        {"the header variables", header + 40, "header variables", true},
        {"the header's sentinel", header + 3, "header variables section's start sentinel", false},
        {"the classes", classes + 30, "classes", true},
        {"an object", wallsAt + 6, wallsName.c_str(), true},
        {"the object map", map + 5, "object map", true},
        {"the file header", 0x14, "file header", true},
    };
    for (const Case& c : cases) {
        std::string bad = f;
        // One bit is inverted, a change that a CRC-16 detects without fail.
        bad[c.at] = static_cast<char>(bad[c.at] ^ 0x10);
        const std::string e = ErrorOf(bad);
        EXPECT_NE(e.find(c.want), std::string::npos) << c.name << ": " << e;
        EXPECT_EQ(e.find("CRC") != std::string::npos, c.crc) << c.name << ": " << e;
    }
}

// An object map page of its own in place of the file's: one pair of handle and location.
std::string WithMapPage(std::string f, int64_t handle, int64_t location) {
    // f is a copy, so the caller can build several damaged files from the same bytes.
    const size_t map = Le32At(f, 0x19 + 18 + 1);
    BitWriter pairs(Version::R2000);
    pairs.writeMC(handle);
    pairs.writeMC(location);
    // The page's size is stored high byte first and counts itself and the pairs, not the CRC.
    // Handle 1 takes one byte and location 0x71 two, as it is above 63, so the size is 3 + 2 = 5.
    std::vector<uint8_t> page = {0, static_cast<uint8_t>(pairs.bytes().size() + 2)};
    page.insert(page.end(), pairs.bytes().begin(), pairs.bytes().end());
    // The CRC covers the size and the pairs, and is stored high byte first, the reverse of the one
    // in the file header. It must be right, or the reader would stop at the checksum before it
    // looks at the pair.
    uint16_t crc = dwg::crc16(page.data(), page.size(), dwg::kCrcSeed);
    page.push_back(static_cast<uint8_t>(crc >> 8));
    page.push_back(static_cast<uint8_t>(crc & 0xFF));
    // A page of size 2 has no pairs and ends the map. It carries its own CRC like the others.
    const uint8_t last[2] = {0, 2};
    crc = dwg::crc16(last, 2, dwg::kCrcSeed);
    page.insert(page.end(), {0, 2, static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc & 0xFF)});
    // The new pages overwrite the start of the old map in place, so the file's length and the
    // addresses in its header stay valid. They must not be longer than the map they replace.
    std::memcpy(f.data() + map, page.data(), page.size());
    return f;
}

TEST(DwgReader, AnObjectMapPointingBeyondTheEndIsAnError) {
    const std::string f = Fixture("handmade_r2000.dwg");
    struct Case {
        const char* name;
        int64_t handle, location;
        const char* want;
    };
    // The last byte of the file leaves one byte where the object's size needs at least two, so the
    // location is inside the file and the object is not. In the last case the handle's difference
    // is 0, and the pair must be refused for that alone, whatever its location.
    const std::vector<Case> cases = {
        {"beyond the end", 1, static_cast<int64_t>(f.size()) + 100, "outside the file"},
        {"before the start", 1, -5, "outside the file"},
        {"at the last bytes", 1, static_cast<int64_t>(f.size()) - 1, "ends inside"},
        {"a handle that does not grow", 0, 0x61 + 16, "handles must grow"},
    };
    for (const Case& c : cases) {
        const std::string e = ErrorOf(WithMapPage(f, c.handle, c.location));
        EXPECT_NE(e.find(c.want), std::string::npos) << c.name << ": " << e;
    }
    // A map entry whose object carries another handle.
    const std::string e = ErrorOf(WithMapPage(f, 0x7777, Le32At(f, 0x19 + 18 + 1) - 0));
    EXPECT_FALSE(e.empty());
}

// Truncated and bit-flipped copies of every hand-made file: each read gives a drawing or an
// Error with a description, never a crash or an overread (the suite runs under the sanitizers).
TEST(DwgReader, TruncatedAndBitFlippedCopiesNeverCrash) {
    // The seed is fixed and the numbers are taken with a plain remainder, so a failing copy comes
    // up again in the next run. Adding a draw or changing the list of files changes the copies
    // that follow.
    std::mt19937 random(222);
    for (const char* name : {"handmade_r13.dwg", "handmade_r14.dwg", "handmade_r2000.dwg", "handmade_r2004.dwg",
                             "entities_r13.dwg", "entities_r14.dwg", "entities_r2000.dwg", "entities_r2004.dwg"}) {
        const std::string f = Fixture(name);
        size_t errors = 0, reads = 0;
        // The lambda returns nothing because the fatal assertions need that; one that fails leaves
        // this attempt and not the test. An exception that is no Error passes through and fails
        // the test.
        auto attempt = [&](const std::string& bytes) {
            try {
                const auto db = readDwg(bytes);
                // The hand seed is the next free handle. If a read left an object at or above it,
                // an object added later could be given a handle in use.
                for (Handle h : db->handles())
                    ASSERT_LT(h, db->handseed());
                ++reads;
            } catch (const Error& e) {
                ASSERT_FALSE(e.description().empty());
                ++errors;
            }
        };
        // The step grows with the length: each length up to 16 is tried, then 18, and near 1600
        // the step is 101. The start of the file, where the header lies, is thus cut densely
        // without a read for each length.
        for (size_t n = 0; n < f.size(); n += 1 + n / 16)
            attempt(f.substr(0, n));
        for (int i = 0; i < 600; ++i) {
            std::string bad = f;
            // One to three flips. Two of them may hit the same bit and cancel out, so a copy can
            // equal the file, which simply counts as a read.
            const int flips = 1 + static_cast<int>(random() % 3);
            for (int k = 0; k < flips; ++k)
                bad[random() % bad.size()] ^= static_cast<char>(1 << (random() % 8));
            attempt(bad);
        }
        // Most damaged copies must be noticed. A reader that quietly returned a drawing for them
        // would pass the assertions above and fail this one.
        EXPECT_GT(errors, 500u) << name;
        SCOPED_TRACE(std::to_string(reads));
    }
}

// ---- files composed through the layouts and the container writer ------------------------------

std::vector<dwg::DwgClass> ClassesFor() {
    std::vector<dwg::DwgClass> classes;
    // Numbers are given in list order from the first class number, so LAYOUT, the third entry,
    // gets kFirstClass + 2. Moving an entry changes the type written into the objects of its
    // class.
    int16_t number = dwg::type::kFirstClass;
    for (const auto& [dxf, cpp] : std::vector<std::pair<const char*, const char*>>{
             {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"}, {"ACDBPLACEHOLDER", "AcDbPlaceHolder"},
             {"LAYOUT", "AcDbLayout"}, {"XRECORD", "AcDbXrecord"}, {"DICTIONARYVAR", "AcDbDictionaryVar"}})
        classes.push_back({number++, 0, "ObjectDBX Classes", cpp, dxf, false, 0x1F3});
    return classes;
}

// The file of a database's non-graphical objects; patch may change an object's bytes.
std::string Compose(const Database& db, Version v,
                    const std::function<void(Handle, Bytes&)>& patch = nullptr) {
    dwg::ContainerParts parts;
    parts.version = v;
    // The same list goes to the encoder and into the file's classes section, so the type numbers
    // inside the objects match the classes that the reader finds.
    parts.classes = ClassesFor();
    for (Handle h : db.handles()) {
        const Object& o = *db.getObject(h);
        if (o.isKindOf<Entity>())
            continue;
        // Encoding comes first, then the patch, then the container. Checksums and map locations
        // are therefore made for the changed bytes, and the reader gets as far as the damage
        // itself instead of stopping at a CRC.
        Bytes b = dwg::encodeObject(o, v, 1252, parts.classes);
        if (patch)
            patch(h, b);
        parts.objects.push_back({h, std::move(b)});
    }
    // The two variables that the reader cannot do without here: the next free handle, and the root
    // dictionary through which the tests find the layouts and the xrecord.
    parts.variables = {{"$HANDSEED", {GroupValue::handle(5, db.handseed())}},
                       {dwg::hv::kNamedObjects, {GroupValue::handle(5, db.namedObjectsDictionaryId())}}};
    return dwg::writeContainer(parts);
}

std::unique_ptr<Database> Sample() {
    auto db = createDatabase(1);
    auto walls = std::make_unique<Layer>("Walls");
    walls->color = Color::fromIndex(1);
    walls->setLocked(true);
    walls->lineWeight = 35;
    // Ownership passes to the database, which is why the tests look the record up again by name.
    db->addRecord(std::move(walls));
    auto off = std::make_unique<Layer>("Off");
    off->off = true;
    off->color = Color::fromIndex(5);
    db->addRecord(std::move(off));
    auto lt = std::make_unique<Linetype>("Dashed");
    lt->description = "__ __";
    // The pattern length is the sum of the dash lengths without their signs, 0.5 + 0.25. A
    // positive length is drawn and a negative one is a gap.
    lt->patternLength = 0.75;
    lt->dashes = {Linetype::Dash{}, Linetype::Dash{}};
    lt->dashes[0].length = 0.5;
    lt->dashes[1].length = -0.25;
    db->addRecord(std::move(lt));
    auto x = std::make_unique<Xrecord>();
    x->data = {GroupValue::text(1, "text"), GroupValue::real(40, 1.5), GroupValue::integer(70, 3)};
    // Placed in the root dictionary, so that namedObject("SAMPLE") finds it both in this database
    // and in the one read back.
    db->addToDictionary(db->namedObjectsDictionaryId(), "SAMPLE", std::move(x));
    return db;
}

// The same database written as R13, R14 and R2000 reads back to the records each version holds.
TEST(DwgReader, VersionSwitchesOfTheLayouts) {
    const auto db = Sample();
    for (Version v : {Version::R13, Version::R14, Version::R2000}) {
        SCOPED_TRACE(acadverName(v));
        const auto back = readDwg(Compose(*db, v));
        EXPECT_EQ(back->header().acadver, acadverName(v));
        const auto& walls = back->open<Layer>(back->findRecord(TableKind::Layer, "Walls"));
        EXPECT_EQ(walls.color.index(), 1);
        EXPECT_TRUE(walls.isLocked());
        // The layer was given 35, which R13 and R14 have no place for, so after a trip through
        // them the layer shows the default weight.
        EXPECT_EQ(walls.lineWeight, v == Version::R2000 ? 35 : lineweight::kDefault);
        EXPECT_TRUE(back->open<Layer>(back->findRecord(TableKind::Layer, "Off")).off);
        const auto& lt = back->open<Linetype>(back->findRecord(TableKind::Linetype, "Dashed"));
        ASSERT_EQ(lt.dashes.size(), 2u);
        EXPECT_EQ(lt.dashes[1].length, -0.25);
        EXPECT_EQ(back->open<Xrecord>(back->namedObject("SAMPLE")).data,
                  db->open<Xrecord>(db->namedObject("SAMPLE")).data);
        EXPECT_EQ(back->open<Dictionary>(back->namedObject("ACAD_LAYOUT")).entries(),
                  db->open<Dictionary>(db->namedObject("ACAD_LAYOUT")).entries());
        // The file keeps the handles, so an object can be looked up in both databases by the same
        // number. Entities are left out because Compose does not write them.
        for (Handle h : db->handles())
            if (!db->getObject(h)->isKindOf<Entity>())
                EXPECT_EQ(back->getObject(h)->owner, db->getObject(h)->owner) << db->getObject(h)->dxfName();
    }
}

// Bytes of an object with its size in bits replaced (R2000: the long after the type).
void SetBitSize(Bytes& b, int32_t bits) {
    BitReader r(b.data(), b.size(), Version::R2000, "patch");
    BitWriter w(Version::R2000);
    // The type is a BS of varying length, so what follows it lies off the byte borders and the
    // size cannot be overwritten in place. The object is copied through a reader and a writer
    // instead.
    w.writeBS(r.readBS());
    r.readRL();
    w.writeRL(bits);
    // Bit by bit, because the rest need not be a whole number of bytes. The replaced size has the
    // same 32 bits, so nothing behind it moves.
    while (r.bitsLeft())
        w.writeBits(r.readBits(1), 1);
    // Assigned last, since the reader works on the buffer of b until then.
    b = w.bytes();
}

// Extended data of one application put into an object's bytes after its handle.
void AddXData(Bytes& b, Handle application, const std::vector<uint8_t>& data) {
    BitReader r(b.data(), b.size(), Version::R2000, "patch");
    const int16_t t = r.readBS();
    const int32_t bits = r.readRL();
    const HandleRef self = r.readH();
    BitWriter eed(Version::R2000);
    // The length counts the data bytes alone, not the application's handle that comes between it
    // and them.
    eed.writeBS(static_cast<int16_t>(data.size()));
    eed.writeH({5, application});
    for (uint8_t x : data)
        eed.writeRC(x);
    BitWriter w(Version::R2000);
    w.writeBS(t);
    // The size in bits tells where the object's handles begin, so it grows by what is inserted. A
    // 10-bit length, a 16-bit handle and 24 data bytes, for example, add 218 bits. Without this
    // the reader would look for the owner in the middle of the layer's data.
    w.writeRL(bits + static_cast<int32_t>(eed.position()));
    w.writeH(self);
    // The block goes in at the current bit without padding. The object's own rest follows it and
    // starts with the zero length that closes the extended data.
    w.append(eed);
    while (r.bitsLeft())
        w.writeBits(r.readBits(1), 1);
    b = w.bytes();
}

TEST(DwgReader, ExtendedDataIsReadPerApplication) {
    const auto db = Sample();
    const Handle walls = db->findRecord(TableKind::Layer, "Walls");
    const Handle acad = db->findRecord(TableKind::RegApp, "ACAD");
    double half = 2.5;
    uint8_t real[8];
    std::memcpy(real, &half, 8);
    // An item starts with a byte that is its group code less 1000: 0 is a text (1000), 2 a brace
    // (1002), 70 a short (1070) and 40 a real (1040). The text has a length byte of 4, two bytes
    // of code page and four characters. A brace is followed by 0 for open and 1 for close.
    std::vector<uint8_t> data = {0, 4, 30, 0, 'n', 'o', 't', 'e',  // a text: length, code page, bytes
                                 2, 0,                            // "{"
                                 70, 5, 0,                        // a short
                                 40};                             // a real
    data.insert(data.end(), real, real + 8);
    data.insert(data.end(), {2, 1});  // "}"
    const auto back = readDwg(Compose(*db, Version::R2000, [&](Handle h, Bytes& b) {
        if (h == walls)
            AddXData(b, acad, data);
    }));
    const auto& layer = back->open<Layer>(walls);
    ASSERT_EQ(layer.xdata.size(), 1u);
    EXPECT_EQ(layer.xdata[0].application, "ACAD");
    const Groups want = {GroupValue::text(1000, "note"), GroupValue::text(1002, "{"), GroupValue::integer(1070, 5),
                         GroupValue::real(1040, 2.5), GroupValue::text(1002, "}")};
    EXPECT_EQ(layer.xdata[0].groups, want);
    EXPECT_EQ(layer.color.index(), 1);  // the layer's own data after it
    // An item of an unknown code is an error naming the object.
    const std::string e = ErrorOf(Compose(*db, Version::R2000, [&](Handle h, Bytes& b) {
        if (h == walls)
            AddXData(b, acad, {99, 1, 2});
    }));
    EXPECT_NE(e.find("extended data"), std::string::npos) << e;
}

TEST(DwgReader, ObjectsThatBreakTheirBoundsOrOwnersAreErrors) {
    const auto db = Sample();
    const Handle walls = db->findRecord(TableKind::Layer, "Walls");
    const Handle layouts = db->namedObject("ACAD_LAYOUT");
    struct Case {
        const char* name;
        std::function<void(Handle, Bytes&)> patch;
        const char* want;
    };
    char wallsHex[20];
    std::snprintf(wallsHex, sizeof wallsHex, "object %llX", static_cast<unsigned long long>(walls));
    // 100000 is far beyond the object's end, and -8 would pass as a huge size if it were converted
    // to unsigned too early. 12 ends inside the type and the size themselves, which take at least
    // 2 + 32 bits. For the object cut in half the case asks for its handle alone, as several
    // bounds could be the first to be broken.
    const std::vector<Case> cases = {
        {"a size in bits beyond the object", [&](Handle h, Bytes& b) { if (h == walls) SetBitSize(b, 100000); },
         "leaves the object's data"},
        {"a negative size in bits", [&](Handle h, Bytes& b) { if (h == walls) SetBitSize(b, -8); },
         "leaves the object's data"},
        {"a size in bits inside the common data", [&](Handle h, Bytes& b) { if (h == walls) SetBitSize(b, 12); },
         "leaves the object's data"},
        {"the layer data cut short", [&](Handle h, Bytes& b) { if (h == walls) b.resize(b.size() / 2); },
         wallsHex},
    };
    for (const Case& c : cases) {
        const std::string e = ErrorOf(Compose(*db, Version::R2000, c.patch));
        EXPECT_NE(e.find(c.want), std::string::npos) << c.name << ": " << e;
    }
    // Two dictionaries that own each other.
    auto looped = Sample();
    const Handle a = looped->namedObject("ACAD_GROUP");
    // The handle comes from the first sample and is used in this one, which relies on Sample
    // giving its objects the same handles in each call.
    looped->open<Dictionary>(layouts).owner = a;
    // With each owning the other, following the owners upwards goes from one to the other and back
    // without reaching the root, so the reader has to detect the loop to finish.
    looped->open<Dictionary>(a).owner = layouts;
    const std::string e = ErrorOf(Compose(*looped, Version::R2000));
    EXPECT_NE(e.find("run in a cycle"), std::string::npos) << e;
    // A table that lists an object of another kind.
    auto wrong = Sample();
    const Handle x = wrong->namedObject("SAMPLE");
    const std::string listed = ErrorOf(Compose(*wrong, Version::R2000, [&](Handle h, Bytes& b) {
        if (h != wrong->layerTableId())
            return;
        // The layer control with the xrecord as its first entry.
        BitReader r(b.data(), b.size(), Version::R2000, "patch");
        const int16_t t = r.readBS();
        const int32_t bits = r.readRL();
        BitWriter out(Version::R2000);
        out.writeBS(t);
        out.writeRL(bits);
        // The size in bits counts from the start of the object, type and size included, so the
        // copy stops exactly where the handles begin.
        while (r.position() < static_cast<size_t>(bits))
            out.writeBits(r.readBits(1), 1);
        // The handles: owner, extension dictionary (no reactors), then the entries.
        out.writeH(r.readH());
        out.writeH(r.readH());
        // The first entry is read and dropped, and the xrecord's handle takes its place. The
        // number of entries stays the same, so the count in the object's data still holds and the
        // kind of the object is what gets refused.
        r.readH();
        out.writeH({2, x});
        // A handle takes at least eight bits, so fewer than that are the padding of the last byte.
        while (r.bitsLeft() >= 8)
            out.writeH(r.readH());
        b = out.bytes();
    }));
    EXPECT_NE(listed.find("which is no record of it"), std::string::npos) << listed;
}

}  // namespace
}  // namespace drawing
