// The value codec of the older Dorrin 3D file: byte forms of compact integers, reals and texts,
// the format letters (their argument check at compile time too), the sticky end of the stream,
// and records framed into continuation chunks.
#include "files/drm/drm_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/layer_state.h"
#include "document/entity_test_support.h"
#include "math/pt3d.h"

namespace {

using zdtest::Bytes;

// A bare file over a temporary stream: written bytes can be looked at before the close.
struct Writer {
    // The stream is handed over as a bare temporary file, so the bytes can be compared straight
    // after a call, with nothing a full drawing file would put before them.
    DrmFile* f = DrmFile_FromStream(std::tmpfile(), 'w');
    ~Writer() { DrmFile_Close(f); }
    // Flushes first so the buffered bytes count, takes the write position as the length, and reads
    // back from the start. The seek back to that position lets a test go on writing after a look;
    // C also demands a reposition between reading and writing on one stream.
    std::string Out() const {
        std::fflush(f->stream);
        const long at = std::ftell(f->stream);
        std::string out(static_cast<size_t>(at), '\0');
        std::rewind(f->stream);
        EXPECT_EQ(std::fread(out.data(), 1, out.size(), f->stream), out.size());
        std::fseek(f->stream, at, SEEK_SET);
        return out;
    }
};

// Puts given bytes into a temporary stream and opens it for reading. The rewind matters: after the
// write the position stands at the end, and the first read would find nothing.
struct Reader {
    DrmFile* f = nullptr;
    explicit Reader(const std::string& bytes) {
        std::FILE* s = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), s);
        std::rewind(s);
        f = DrmFile_FromStream(s, 'r');
    }
    ~Reader() { DrmFile_Close(f); }
};

// State is reset on both sides of a test because the import state reached through DrmImport() is
// shared; the group test below puts its own hook there.
class DrmCodecTest : public ::testing::Test {
protected:
    void SetUp() override { zdtest::ResetProgramState(); }
    void TearDown() override { zdtest::ResetProgramState(); }
};

// One byte holds -64 to 63. Beyond that the high nibble of the first byte picks the size, 4 to 7
// for two to five bytes, and its complement B to 8 marks a negative. So 64 is 4|040, giving 40 40,
// and -4097 is A|FEFFF, giving AF EF FF. The value is big-endian two's complement. The cases sit
// on the edges where the size changes.
TEST_F(DrmCodecTest, CompactIntegersTakeTheShortestFormBothWays) {
    const struct { int32_t value; const char* hex; } cases[] = {
        {0, "00"}, {63, "3F"}, {64, "40 40"}, {-64, "C0"}, {-65, "BF BF"}, {-1, "FF"},
        {4095, "4F FF"}, {4096, "50 10 00"}, {-4097, "AF EF FF"}, {1048576, "60 10 00 00"},
        {2147483647, "70 7F FF FF FF"}, {-2147483647 - 1, "8F 80 00 00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Writer w;
        DrmPutCompactInt(w.f, c.value);
        EXPECT_EQ(w.Out(), Bytes(c.hex));
        Reader r(Bytes(c.hex));
        EXPECT_EQ(DrmGetCompactInt(r.f), c.value);
        EXPECT_FALSE(r.f->ended);
    }
}

// A successful read answers 0, a failed one -1. Once the stream has ended the failure stays, so a
// caller may check after several records. The bare integer read has no separate error: its -1
// looks just like a stored FF, and only the ended state tells them apart.
TEST_F(DrmCodecTest, AReadPastTheEndGivesMinusOneAndEveryLaterRecordFails) {
    Reader r(Bytes("05 50 10"));   // a value, then a three-byte form cut after two bytes
    int32_t a = 0;
    EXPECT_EQ(DrmRecord(r.f, "i", &a), 0);
    EXPECT_EQ(a, 5);
    int32_t b = 0;
    EXPECT_EQ(DrmRecord(r.f, "i", &b), -1);
    EXPECT_EQ(DrmGetCompactInt(r.f), -1);   // the end marker logic still sees 0xFF bytes
    EXPECT_EQ(DrmGetCompactInt(r.f), -1);
    EXPECT_EQ(DrmRecord(r.f, "i", &a), -1);
}

// Constants take one byte, with 08 added for a negative: 2 is 02, -2 is 0A. The short form is 10
// plus the double's exponent field less 3F8, then the top eight mantissa bits: 100 has exponent
// 405 and mantissa 90, giving 1D 90. Bit 80 of the first byte is the sign. In the general form the
// high nibble counts the bytes that follow, 7 for 0.1.
TEST_F(DrmCodecTest, CompactRealsUseConstantShortGeneralAndRawForms) {
    const struct { double value; const char* hex; } cases[] = {
        {0.0, "00"}, {1.0, "01"}, {2.0, "02"}, {-2.0, "0A"}, {0.5, "06"}, {-0.25, "0D"},
        {3.0, "18 80"}, {100.0, "1D 90"}, {0.75, "16 80"}, {-3.0, "98 80"},
        {0.1, "77 B9 99 99 99 99 99 9A"}, {-0.1, "F7 B9 99 99 99 99 99 9A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Writer w;
        DrmPutCompactDouble(w.f, c.value);
        EXPECT_EQ(w.Out(), Bytes(c.hex));
        Reader r(Bytes(c.hex));
        EXPECT_EQ(DrmGetCompactDouble(r.f), c.value);
    }
    // These exponents are too far out for the general form, so the marker 80 is followed by the
    // eight bytes of the double. The marker is the same for -1e300, whose sign travels inside
    // those bytes.
    for (const double big : {1e300, 1e-300, -1e300}) {
        Writer w;
        DrmPutCompactDouble(w.f, big);
        const std::string out = w.Out();
        ASSERT_EQ(out.size(), 9u);
        EXPECT_EQ(static_cast<uint8_t>(out[0]), 0x80);
        Reader r(out);
        EXPECT_EQ(DrmGetCompactDouble(r.f), big);
    }
    // The constants 7 and 15 are read although never written.
    Reader r(Bytes("07 0F"));
    EXPECT_EQ(DrmGetCompactDouble(r.f), 0.75);
    EXPECT_EQ(DrmGetCompactDouble(r.f), -0.75);
}

TEST_F(DrmCodecTest, GeneralFormKeepsOnlyTheNonZeroMantissaBytes) {
    // Values whose mantissas end in 0 to 5 zero bytes round trip with 8 down to 3 bytes.
    const double values[] = {1.0 / 3.0, 1.0 + std::ldexp(1, -44), 1.0 + std::ldexp(1, -36),
                             1.0 + std::ldexp(1, -28), 1.0 + std::ldexp(1, -20), 1.0 + std::ldexp(1, -12),
                             12345.678, -7.0e-20};
    // The first byte and the one after it hold the size, the exponent and four mantissa bits; the
    // rest adds eight bits a byte. A lowest set bit at 2^-44 needs 4 + 40 bits, so 2 + 5 = 7
    // bytes; at 2^-12 it needs 4 + 8, so 3 bytes. The last two values have no entry here and are
    // checked for their round trip alone.
    const size_t sizes[] = {8, 7, 6, 5, 4, 3};
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        Writer w;
        DrmPutCompactDouble(w.f, values[i]);
        const std::string out = w.Out();
        if (i < std::size(sizes)) {
            EXPECT_EQ(out.size(), sizes[i]);
        }
        Reader r(out);
        EXPECT_EQ(DrmGetCompactDouble(r.f), values[i]);
    }
}

// The first two bytes are an exponent biased by 3FFF, so 3FFF means 2^0. Moved to the bias 3FF of
// a double, 3C00 becomes 0, which no normal double can have; hence the cut in the third case. On
// writing, the letter adds no bytes and the record answers 0.
TEST_F(DrmCodecTest, LegacyRealsBecomeDoublesAndAreNeverWritten) {
    const struct { const char* hex; double value; } cases[] = {
        {"3F FF 00 00 00 00 00 00", 1.0},
        {"3F FF 00 00 80 00 00 00", 1.5},
        {"3C 00 12 34 56 78 9A BC", 0.0},   // exponent at or below the cut: zero
        {"BF FF 00 00 00 00 00 00", 1.0},   // the sign is not carried over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        Reader r(Bytes(c.hex));
        double v = -9;
        EXPECT_EQ(DrmRecord(r.f, "D", &v), 0);
        EXPECT_EQ(v, c.value);
    }
    Writer w;
    double v = 1.0;
    EXPECT_EQ(DrmRecord(w.f, "D", &v), 0);
    EXPECT_EQ(w.Out(), "");
}

// The stored length is one more than the bytes that follow, which keeps a null text (00) apart
// from an empty one (01). The degree sign becomes the pair FF 02, so "12°" has four bytes and
// length 5. A write answers the number of bytes it put out, here 10.
TEST_F(DrmCodecTest, AllocatedTextsEscapeTheirHighCharactersAndCountEveryByte) {
    Writer w;
    char* degrees = const_cast<char*>("12\xC2\xB0");   // "12°" in UTF-8
    char* none = nullptr;
    char* empty = const_cast<char*>("");
    char* foreign = const_cast<char*>("a\xE2\x82\xAC");   // the euro sign is not Latin-1
    EXPECT_EQ(DrmRecord(w.f, "SSSS", &degrees, &none, &empty, &foreign), 5 + 1 + 1 + 3);
    EXPECT_EQ(w.Out(), Bytes("05 31 32 FF 02  00  01  03 61 3F"));

    Reader r(w.Out());
    char* texts[4] = {};
    EXPECT_EQ(DrmRecord(r.f, "SSSS", &texts[0], &texts[1], &texts[2], &texts[3]), 0);
    EXPECT_STREQ(texts[0], "12\xC2\xB0");
    EXPECT_EQ(texts[1], nullptr);
    EXPECT_STREQ(texts[2], "");
    EXPECT_STREQ(texts[3], "a?");
    // Texts read by this letter are allocated for the caller, who has to free them.
    for (char*& t : texts)
        DrmFreeText(&t);
}

TEST_F(DrmCodecTest, DamagedTextLengthsReadAsNoTextWithoutAllocating) {
    // Above 0x1000000: no text, and the bytes after the length are left to the next letter.
    {
        // The five-byte integer is 0x1000001, just over the limit. The 07 must still be there for
        // the next letter.
        Reader r(Bytes("70 01 00 00 01 07"));
        char* t = nullptr;
        int32_t next = 0;
        DrmRecord(r.f, "Si", &t, &next);
        EXPECT_EQ(t, nullptr);
        EXPECT_EQ(next, 7);
    }
    // Longer than the bytes left: no text, and the record answers the failure.
    {
        // The length 0xFFFFF passes the limit, so it takes the comparison with the two remaining
        // bytes to stop it before memory is claimed.
        Reader r(Bytes("60 0F FF FF 41 42"));
        char* t = nullptr;
        EXPECT_EQ(DrmRecord(r.f, "S", &t), -1);
        EXPECT_EQ(t, nullptr);
    }
}

TEST_F(DrmCodecTest, CountedTextsAreCutToTheCapacityButConsumeTheirLength) {
    Reader r(Bytes("06 61 62 63 64 65 66 09"));
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    // On reading, this goes in as the room in the buffer and comes back as the number of
    // characters stored. Unlike the allocated form, the count in the file is the plain byte count,
    // 6 here; e and f are dropped but still consumed, so the next integer is 9.
    uint16_t length = 4;
    int32_t after = 0;
    EXPECT_EQ(DrmRecord(r.f, "Ci", &length, buffer, &after), 0);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(std::string(buffer, 5), "abcdx");   // no terminator without room
    EXPECT_EQ(after, 9);

    // Written: the length counts the escape pairs.
    Writer w;
    char text[] = "a\xB1z";
    uint16_t n = 3;
    DrmRecord(w.f, "C", &n, text);
    EXPECT_EQ(w.Out(), Bytes("04 61 FF 03 7A"));
    Reader back(w.Out());
    char in[8] = {};
    uint16_t cap = 7;
    DrmRecord(back.f, "C", &cap, in);
    EXPECT_EQ(cap, 3);
    EXPECT_STREQ(in, "a\xB1z");
}

TEST_F(DrmCodecTest, EscapesOfOtherNumbersGiveLettersOrTheReplacement) {
    // The count is in stored bytes, so 4 covers two pairs and the third stays unread. The table
    // goes before the letter rule: 5 gives its entry and not the letter 65 + 5, while 7 gives 65 +
    // 7 = 72, an H. With the count 6 below, the third pair is taken in and becomes the replacement
    // A5.
    Reader r(Bytes("04 FF 05 FF 07 FF 40"));   // table entry 5, letter 65 + 7, unknown
    char buffer[8] = {};
    uint16_t cap = 7;
    DrmRecord(r.f, "C", &cap, buffer);
    EXPECT_EQ(std::string(buffer, cap), "\xAD" "H");
    // The last escape reaches beyond the count of 4 and is read as a pair, as stored.
    Reader r2(Bytes("06 FF 05 FF 07 FF 40"));
    cap = 7;
    DrmRecord(r2.f, "C", &cap, buffer);
    EXPECT_EQ(std::string(buffer, cap), "\xAD" "H\xA5");
}

TEST_F(DrmCodecTest, FormatLettersMoveTheirCountsOfValues) {
    Writer w;
    double xyz[3] = {1.0, 3.0, 0.1};
    int32_t five[5] = {1, -1, 64, 4096, 0};
    int16_t s1 = 300, s2 = -2;
    int8_t b1 = -70;
    uint8_t b2 = 200, layer = 7;
    int32_t i1 = 63, l1 = -65;
    float fl = 0.5f;
    Pt3D p(1, 2, 0.5);
    // A null point is written as three zeros, and on reading a null target still consumes its
    // three reals, so the values after it stay in step.
    Pt3D* points[2] = {&p, nullptr};
    EXPECT_EQ(DrmRecord(w.f, "3d", xyz), 1 + 2 + 8);
    // The star takes the repeat count from an argument ahead of the pointer. It is spelled
    // int32_t{5} to give that argument a definite type.
    EXPECT_EQ(DrmRecord(w.f, "*l", int32_t{5}, five), 1 + 1 + 2 + 3 + 1);
    // Bytes go through the signed compact form: 200 is taken as -56 and stored as C8, and the cast
    // back to unsigned after reading restores 200.
    EXPECT_EQ(DrmRecord(w.f, "ssbbLil", &s1, &s2, &b1, reinterpret_cast<int8_t*>(&b2), &layer, &i1, &l1),
              2 + 1 + 2 + 1 + 1 + 1 + 2);
    EXPECT_EQ(DrmRecord(w.f, " f 2V ", &fl, points), 1 + 3 + 3);
    const std::string out = w.Out();
    EXPECT_EQ(out.substr(0, 11), Bytes("01 18 80 77 B9 99 99 99 99 99 9A"));
    EXPECT_EQ(out.substr(11, 8), Bytes("01 FF 40 40 50 10 00 00"));
    EXPECT_EQ(out.substr(19, 10), Bytes("41 2C FE BF BA C8 07 3F BF BF"));
    EXPECT_EQ(out.substr(29), Bytes("06  01 02 06  00 00 00"));

    Reader r(out);
    double xyz2[3] = {};
    int32_t five2[5] = {};
    int16_t s[2] = {};
    int8_t b[2] = {};
    uint8_t layer2 = 0;
    int32_t il[2] = {};
    float fl2 = 0;
    Pt3D q;
    Pt3D* into[2] = {&q, nullptr};
    EXPECT_EQ(DrmRecord(r.f, "3d*l", xyz2, int32_t{5}, five2), 0);
    EXPECT_EQ(DrmRecord(r.f, "ssbbLil", &s[0], &s[1], &b[0], &b[1], &layer2, &il[0], &il[1]), 0);
    EXPECT_EQ(DrmRecord(r.f, "f2V", &fl2, into), 0);
    EXPECT_EQ(std::vector<double>(xyz2, xyz2 + 3), std::vector<double>(xyz, xyz + 3));
    EXPECT_EQ(std::vector<int32_t>(five2, five2 + 5), std::vector<int32_t>(five, five + 5));
    EXPECT_EQ(s[0], 300);
    EXPECT_EQ(s[1], -2);
    EXPECT_EQ(b[0], -70);
    EXPECT_EQ(static_cast<uint8_t>(b[1]), 200);
    EXPECT_EQ(layer2, 7);
    EXPECT_EQ(il[0], 63);
    EXPECT_EQ(il[1], -65);
    EXPECT_EQ(fl2, 0.5f);
    EXPECT_EQ(q.x, 1.0);
    EXPECT_EQ(q.y, 2.0);
    EXPECT_EQ(q.z, 0.5);
    EXPECT_FALSE(r.f->ended);
}

TEST_F(DrmCodecTest, FlagLettersWriteOneByteAndSetOrClearTheMask) {
    Writer w;
    uint16_t on = 0x0101, off = 0x0100;
    uint32_t wide = 0x10;
    uint8_t narrow = 0;
    // Each flag letter takes a mask by value and then a pointer. What is stored is whether the
    // masked bit is set, not the bit itself: 0x10 in wide comes out as 01.
    DrmRecord(w.f, ".s.s.i.b", int32_t{1}, &on, int32_t{1}, &off, int32_t{0x10}, &wide, int32_t{4}, &narrow);
    EXPECT_EQ(w.Out(), Bytes("01 00 01 00"));

    Reader r(Bytes("01 00 05 00"));
    uint16_t a = 0x0100, b = 0x0101;
    uint32_t c = 0;
    uint8_t d = 0xFF;
    // A nonzero byte sets the mask and zero clears it, with the other bits of the target kept: 05
    // sets just 0x10 in c, and 00 with mask 4 turns FF into FB. The targets start with other flags
    // set to show this.
    DrmRecord(r.f, ".s.s.l.c", int32_t{1}, &a, int32_t{1}, &b, int32_t{0x10}, &c, int32_t{4}, &d);
    EXPECT_EQ(a, 0x0101);
    EXPECT_EQ(b, 0x0100);
    EXPECT_EQ(c, 0x10u);
    EXPECT_EQ(d, 0xFB);
}

// The argument check runs when the call is compiled; these are the answers it gives.
namespace check {
using namespace drm_detail;
// Each list ends in kNone, and the number of real arguments is passed separately. kI32, kU16 and
// kDouble stand for pointers, kInt for an integer passed by value.
constexpr ArgType kInts[] = {kI32, kNone};
constexpr ArgType kDoubles[] = {kDouble, kNone};
constexpr ArgType kCounted[] = {kU16, kChar, kNone};
constexpr ArgType kFlag[] = {kInt, kU16, kNone};
// A repeat count in the format asks for no further arguments: three doubles go through one
// pointer.
static_assert(FormatFits("3d", kDoubles, 1));
static_assert(!FormatFits("3d", kInts, 1));        // a double letter meets an int pointer
static_assert(!FormatFits("ii", kInts, 1));        // too few arguments
static_assert(!FormatFits("", kInts, 1));          // one left over
static_assert(FormatFits("C", kCounted, 2));
static_assert(!FormatFits("S", kCounted, 2));
static_assert(FormatFits(".s", kFlag, 2));
static_assert(!FormatFits(".i", kFlag, 2));        // a 32-bit flag meets a 16-bit target
static_assert(FormatFits("q i", kInts, 1));        // unknown letters take nothing
}  // namespace check

// A body too long for a plain length is stored under an index: the header carries 0x100000 | 1 and
// entry 1 of lengths holds 40000. Slot 0 is not used, hence two entries. Writing such a record
// also raises the file version from 1 to 2. The short record after it adds no entry.
TEST_F(DrmCodecTest, ALongRecordIsOneHeaderAndContiguousChunks) {
    Writer w;
    w.f->version = 1;
    std::vector<uint8_t> body(40000);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>(i * 7 + 3);
    DrmBeginRecord(w.f, 3);
    DrmRecord(w.f, "*c", int32_t{40000}, body.data());
    DrmEndRecord(w.f, 1);
    // A small record after it keeps its own length.
    DrmBeginRecord(w.f, 4);
    int32_t v = 5;
    EXPECT_EQ(DrmRecord(w.f, "i", &v), 1);
    // The end of a record answers its whole size, header included: class, length and one body
    // byte.
    EXPECT_EQ(DrmEndRecord(w.f, 1), 3);
    ASSERT_EQ(w.f->lengths.size(), 2u);
    EXPECT_EQ(w.f->lengths[1], 40000u);
    EXPECT_EQ(w.f->version, 2u);
    const std::string out = w.Out();
    // Class 3, length 0x100000 | 1.
    EXPECT_EQ(out.substr(0, 5), Bytes("03 60 10 00 01"));
    ASSERT_EQ(out.size(), 5u + 40000u + 3u);
    EXPECT_EQ(0, std::memcmp(out.data() + 5, body.data(), body.size()));
    EXPECT_EQ(out.substr(40005), Bytes("04 01 05"));

    Reader r(out);
    // The index must be in place before the record is read, as the header alone holds just the
    // entry's number.
    r.f->lengths = {0, 40000};
    int32_t cls = 0, length = 0;
    ASSERT_EQ(DrmReadRecord(r.f, &cls, &length), 1);
    EXPECT_EQ(cls, 3);
    EXPECT_EQ(length, 40000);
    // Without its index entry a continuation resolves to its low 16 bits.
    r.f->lengths.clear();
    EXPECT_EQ(DrmResolveLength(r.f, 0x100000 | 7), 7);
}

// The parent's length has to count the child's header as well as its body, although the child is
// finished while the parent is still open. Reading the parent's last integer after the child shows
// that the child took up exactly its own bytes.
TEST_F(DrmCodecTest, NestedRecordsLandInTheirParentsBodies) {
    Writer w;
    DrmBeginRecord(w.f, 2);
    int32_t a = 1;
    DrmRecord(w.f, "i", &a);
    DrmBeginRecord(w.f, 9);
    std::vector<uint8_t> inner(0x7F00 + 10, 0x11);
    DrmRecord(w.f, "*c", static_cast<int32_t>(inner.size()), inner.data());
    DrmEndRecord(w.f, 1);
    int32_t b = 2;
    DrmRecord(w.f, "i", &b);
    DrmEndRecord(w.f, 1);
    EXPECT_EQ(w.f->depth, 0);
    const std::string out = w.Out();

    Reader r(out);
    // Long lengths are stored as entry numbers, so the reader needs the writer's index before the
    // first header.
    r.f->lengths = w.f->lengths;
    int32_t cls = 0, length = 0;
    ASSERT_EQ(DrmReadRecord(r.f, &cls, &length), 1);
    EXPECT_EQ(cls, 2);
    const long bodyStart = std::ftell(r.f->stream);
    EXPECT_EQ(static_cast<long>(out.size()), bodyStart + length);
    int32_t first = 0;
    DrmRecord(r.f, "i", &first);
    EXPECT_EQ(first, 1);
    ASSERT_EQ(DrmReadRecord(r.f, &cls, &length), 1);
    EXPECT_EQ(cls, 9);
    EXPECT_EQ(length, static_cast<int32_t>(inner.size()));
    std::vector<uint8_t> back(inner.size());
    DrmRecord(r.f, "*c", length, back.data());
    EXPECT_EQ(back, inner);
    int32_t last = 0;
    DrmRecord(r.f, "i", &last);
    EXPECT_EQ(last, 2);
}

// The length is checked against the stream while the header is read, so a caller never gets a size
// it cannot skip or allocate. FE in the second case is the length -2.
TEST_F(DrmCodecTest, ARecordEndingBeyondTheFileIsRefused) {
    Reader r(Bytes("03 20 01 02"));   // a body of 32 bytes, 2 left
    int32_t cls = 0, length = 0;
    EXPECT_EQ(DrmReadRecord(r.f, &cls, &length), 0);
    Reader neg(Bytes("03 FE"));
    EXPECT_EQ(DrmReadRecord(neg.f, &cls, &length), 0);
}

TEST_F(DrmCodecTest, GroupsNestAtMostSixtyFourDeep) {
    int32_t deepest = 0;
    // The hook calls the codec again with the same letter, so the depth limit alone ends the
    // recursion. The refused level never reaches the hook, which is why the deepest value seen
    // equals the limit, and the -1 travels back through all the open levels.
    DrmImport().groupLetter = [&](DrmFile* f, int32_t, EntData** group) {
        deepest = std::max(deepest, DrmImport().groupDepth);
        *group = nullptr;
        return DrmRecord(f, "G", group);   // every group holds another
    };
    Reader r(Bytes("00"));
    EntData* g = nullptr;
    EXPECT_EQ(DrmRecord(r.f, "G", &g), -1);
    EXPECT_EQ(deepest, kDrmMaxGroupDepth);
    EXPECT_FALSE(r.f->ended);   // the caller can still skip the record
}

}  // namespace
