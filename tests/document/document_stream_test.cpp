// Tests of the document stream: exact binary and ASCII forms, round trips, groups, blocks,
// texts, raw runs, line ends and damaged input.
#include "document/stream/document_stream.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "common/test_support.h"

namespace {

// Tells the text forms from the binary ones. The group test needs this because opening a group
// raises the depth in a text document, while a binary document stays at depth 0.
bool IsAsciiForTest(uint8_t t) { return t == STRM_ASCII_DOCUMENT || t == STRM_PLAIN_ASCII; }

// Gives each test one temporary file that both helpers use. Write closes its stream and answers
// the bytes, so a test can compare the exact form and then hand the same bytes, or damaged ones,
// to Open. The stream calls take the type again on each call, so a test has to pass the type it
// opened with.
class DocumentStreamTest : public ::testing::Test {
protected:
    // Writes through a fresh stream of the given type and answers the file's bytes.
    std::string Write(uint8_t type, const std::function<void(DocumentStream*)>& body) {
        // An ASSERT macro cannot be used in a function that returns a value, so a failed open is
        // reported with EXPECT and then left with an empty string.
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, path_.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        if (!s)
            return {};
        body(s);
        // The close has to come before the file is read: a document is laid out in memory and
        // reaches the disk only when flushed or closed. A result of 0 means that the bytes were
        // taken.
        EXPECT_EQ(STRM_CloseFile(s, type), 0);
        return zdtest::ReadFileBytes(path_);
    }
    // Opens the bytes for reading as the given type.
    DocumentStream* Open(uint8_t type, const std::string& bytes) {
        // Replaces whatever the last Write left at the same path. A caller that passes
        // ReadFileBytes(path_) is fine, since the bytes are already in a string before the file is
        // written again. The caller closes the stream that comes back.
        EXPECT_TRUE(zdtest::WriteFileBytes(path_, bytes));
        return STRM_OpenFile(type, STRM_MODE_READ, path_.c_str(), nullptr, 0);
    }

    zdtest::TempDir dir_;
    // Has to stay declared after dir_, because members are initialised in order of declaration and
    // this one asks dir_ for its path.
    std::string path_ = dir_.file("stream.dat");
};

// Every typed value, written and read back in one form.
void WriteAllTyped(DocumentStream* s, uint8_t t) {
    // The values are picked for their edges: 200 does not fit a signed byte, the shorts and ints
    // are negative, and the hex value has its top bit set. A reader that extends or drops a sign
    // wrongly shows up here.
    STRM_WriteByte(s, t, 200);
    STRM_WriteBool(s, t, 1);
    STRM_WriteBool(s, t, 0);
    STRM_WriteShort(s, t, -2);
    STRM_WriteInt(s, t, -123456789);
    STRM_WriteLong(s, t, INT32_MIN);
    STRM_WriteHex32(s, t, 0xDEADBEEFu);
    // -0.15625 is -5/32, exact in binary and only five decimals long, so the eight decimals of the
    // text form carry it without loss.
    STRM_WriteFloat(s, t, -0.15625f);
    STRM_WriteDouble(s, t, 1.5);
    // 0.1 has no exact binary form, so this checks that the sixteen decimals of the text form lead
    // back to the very same double.
    STRM_WriteDouble(s, t, 0.1);
    // Written without an exponent, this becomes a number of 201 digits before the point.
    STRM_WriteDouble(s, t, -1e200);
}

// Has to read in the same order as WriteAllTyped writes. The stream stores bare values with no
// type marks, so one read of the wrong width would shift the values after it.
void ExpectAllTyped(DocumentStream* s, uint8_t t) {
    EXPECT_EQ(STRM_ReadByte(s, t), 200);
    EXPECT_EQ(STRM_ReadBool(s, t), 1);
    EXPECT_EQ(STRM_ReadBool(s, t), 0);
    EXPECT_EQ(STRM_ReadShort(s, t), -2);
    EXPECT_EQ(STRM_ReadInt(s, t), -123456789);
    EXPECT_EQ(STRM_ReadLong(s, t), INT32_MIN);
    EXPECT_EQ(STRM_ReadHex32(s, t), 0xDEADBEEFu);
    EXPECT_EQ(STRM_ReadFloat(s, t), -0.15625f);
    EXPECT_EQ(STRM_ReadDouble(s, t), 1.5);
    EXPECT_EQ(STRM_ReadDouble(s, t), 0.1);
    EXPECT_EQ(STRM_ReadDouble(s, t), -1e200);
    // A good read clears the flag of an earlier failed one, so this speaks for the last double
    // only; the comparisons above cover the other values.
    EXPECT_FALSE(s->LastReadFailed());
}

TEST_F(DocumentStreamTest, TypedValuesRoundTripInEveryForm) {
    for (uint8_t t : {STRM_ASCII_DOCUMENT, STRM_BINARY_DOCUMENT, STRM_PLAIN_ASCII, STRM_PLAIN_BINARY}) {
        SCOPED_TRACE(int(t));
        // The bytes answered are not needed here, as the file stays at path_ and is read from
        // there below.
        Write(t, [&](DocumentStream* s) { WriteAllTyped(s, t); });
        DocumentStream* s = Open(t, zdtest::ReadFileBytes(path_));
        ASSERT_NE(s, nullptr);
        ExpectAllTyped(s, t);
        STRM_ReadShort(s, t);  // past the end
        EXPECT_TRUE(s->LastReadFailed());
        STRM_CloseFile(s, t);
    }
}

TEST_F(DocumentStreamTest, TypedValuesRoundTripInsideGroups) {
    for (uint8_t t : {STRM_ASCII_DOCUMENT, STRM_BINARY_DOCUMENT}) {
        SCOPED_TRACE(int(t));
        Write(t, [&](DocumentStream* s) {
            STRM_WriteGroupBegin(s, t, "outer");
            WriteAllTyped(s, t);
            STRM_WriteGroupEnd(s, t);
        });
        DocumentStream* s = Open(t, zdtest::ReadFileBytes(path_));
        ASSERT_NE(s, nullptr);
        STRM_ReadGroupBegin(s, t);
        // Groups are stored only as text. In the binary document the call reads nothing and the
        // depth stays 0, yet the values that follow must still come out right.
        EXPECT_EQ(s->GetDepth(), IsAsciiForTest(t) ? 1 : 0);
        ExpectAllTyped(s, t);
        // The group is still open here: the reader is closed at depth 1 in the text form without
        // reading the group's end.
        STRM_CloseFile(s, t);
    }
}

TEST_F(DocumentStreamTest, BinaryFormIsBigEndian) {
    const std::string bytes = Write(STRM_PLAIN_BINARY, [](DocumentStream* s) {
        const uint8_t t = STRM_PLAIN_BINARY;
        STRM_WriteByte(s, t, 200);
        STRM_WriteBool(s, t, 1);
        STRM_WriteBool(s, t, 0);
        STRM_WriteShort(s, t, 0x1234);
        STRM_WriteInt(s, t, -2);
        STRM_WriteLong(s, t, 0x01020304);
        STRM_WriteHex32(s, t, 0xA1B2C3D4u);
        STRM_WriteFloat(s, t, 1.0f);
        STRM_WriteDouble(s, t, 1.5);
    });
    // The length is given because the text holds zero bytes, and the string would otherwise end at
    // the first one, inside the float. Bools are the letters T and F, -2 is FF FF FF FE in two's
    // complement, and the sizes add up to 29 bytes with no padding between values.
    const std::string want("\xC8"
                           "TF"
                           "\x12\x34"
                           "\xFF\xFF\xFF\xFE"
                           "\x01\x02\x03\x04"
                           "\xA1\xB2\xC3\xD4"
                           "\x3F\x80\x00\x00"
                           "\x3F\xF8\x00\x00\x00\x00\x00\x00",
                           1 + 2 + 2 + 4 + 4 + 4 + 4 + 8);
    EXPECT_EQ(bytes, want);
}

TEST_F(DocumentStreamTest, AsciiFormsAtDepthZero) {
    // At depth 0 each value takes a line of its own. The byte 200 is written as a signed value,
    // 200 - 256 = -56, and a true bool as the code of the letter T, 84. Hex values have eight
    // digits, floats are set right in 18 columns with 8 decimals, and doubles in 26 columns with
    // 16 decimals.
    const std::string text = Write(STRM_PLAIN_ASCII, [](DocumentStream* s) {
        const uint8_t t = STRM_PLAIN_ASCII;
        STRM_WriteByte(s, t, 200);
        STRM_WriteBool(s, t, 1);
        STRM_WriteShort(s, t, -2);
        STRM_WriteInt(s, t, 7);
        // Spelled as a difference because 2147483648 does not fit an int, so the plain literal
        // with a minus sign would have a wider type.
        STRM_WriteLong(s, t, -2147483647 - 1);
        STRM_WriteHex32(s, t, 0xBEEFu);
        STRM_WriteFloat(s, t, 1.5f);
        STRM_WriteDouble(s, t, 1.5);
        STRM_WriteDouble(s, t, -0.25);
    });
    EXPECT_EQ(text,
              "-56\n"
              "84\n"
              "-2\n"
              "7\n"
              "-2147483648\n"
              "0000BEEF\n"
              "        1.50000000\n"
              "        1.5000000000000000\n"
              "       -0.2500000000000000\n");
}

TEST_F(DocumentStreamTest, NumberTextIgnoresTheProcessLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, since the text that setlocale answers may be overwritten by the next call to
    // it.
    const std::string saved = old ? old : "C";
    // German number format uses a comma as the decimal mark, so a stream that formatted through
    // the process locale would write 2,7500000000000000. A null answer means that the locale was
    // not changed, so the skip has nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not installed";
    const std::string text = Write(STRM_PLAIN_ASCII, [](DocumentStream* s) {
        STRM_WriteDouble(s, STRM_PLAIN_ASCII, 2.75);
        STRM_WriteFloat(s, STRM_PLAIN_ASCII, 0.5f);
    });
    EXPECT_EQ(text, "        2.7500000000000000\n        0.50000000\n");
    DocumentStream* s = Open(STRM_PLAIN_ASCII, text);
    EXPECT_EQ(STRM_ReadDouble(s, STRM_PLAIN_ASCII), 2.75);
    EXPECT_EQ(STRM_ReadFloat(s, STRM_PLAIN_ASCII), 0.5f);
    STRM_CloseFile(s, STRM_PLAIN_ASCII);
    // The locale belongs to the whole process; left as it is, it would reach the tests that run
    // after this one.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(DocumentStreamTest, GroupLayoutAndNesting) {
    const uint8_t t = STRM_ASCII_DOCUMENT;
    // Inside a group the numbers share one line, each followed by a blank, instead of taking a
    // line each. A group begins with an empty line, its label line and the indentation of its
    // depth, which is two blanks for each level above it. Only the first item gets that
    // indentation, so the 4 after the inner group stands at the start of its line.
    const std::string text = Write(t, [&](DocumentStream* s) {
        STRM_WriteShort(s, t, 5);
        STRM_WriteGroupBegin(s, t, "Auto spin");
        STRM_WriteShort(s, t, 0);
        STRM_WriteGroupEnd(s, t);
        STRM_WriteGroupBegin(s, t, "outer");
        STRM_WriteShort(s, t, 1);
        STRM_WriteGroupBegin(s, t, "inner");
        STRM_WriteShort(s, t, 2);
        STRM_WriteShort(s, t, 3);
        STRM_WriteGroupEnd(s, t);
        STRM_WriteShort(s, t, 4);
        // A group without a label gets "#" as its label, so its first line reads "# #" and still
        // differs from the bare "#" that ends a group.
        STRM_WriteGroupBegin(s, t, nullptr);
        STRM_WriteGroupEnd(s, t);
        STRM_WriteGroupEnd(s, t);
        // Each begin has been matched by an end, so the 6 that follows is written on a line of its
        // own again.
        EXPECT_EQ(s->GetDepth(), 0);
        STRM_WriteShort(s, t, 6);
    });
    EXPECT_EQ(text,
              "5\n"
              "\n# Auto spin\n"
              "0 "
              "\n#\n"
              "\n# outer\n"
              "1 "
              "\n  # inner\n  "
              "2 3 "
              "\n  #\n"
              "4 "
              "\n  # #\n  "
              "\n  #\n"
              "\n#\n"
              "6\n");

    // Reads the same calls back in the order they were written. The depth is checked on the way,
    // as 2 inside the inner group and 0 after each outer end, because a missed end would otherwise
    // show only in later values.
    DocumentStream* s = Open(t, text);
    EXPECT_EQ(STRM_ReadShort(s, t), 5);
    STRM_ReadGroupBegin(s, t);
    EXPECT_EQ(STRM_ReadShort(s, t), 0);
    STRM_ReadGroupEnd(s, t);
    EXPECT_EQ(s->GetDepth(), 0);
    STRM_ReadGroupBegin(s, t);
    EXPECT_EQ(STRM_ReadShort(s, t), 1);
    STRM_ReadGroupBegin(s, t);
    EXPECT_EQ(s->GetDepth(), 2);
    EXPECT_EQ(STRM_ReadShort(s, t), 2);
    EXPECT_EQ(STRM_ReadShort(s, t), 3);
    STRM_ReadGroupEnd(s, t);
    EXPECT_EQ(STRM_ReadShort(s, t), 4);
    STRM_ReadGroupBegin(s, t);
    STRM_ReadGroupEnd(s, t);
    STRM_ReadGroupEnd(s, t);
    EXPECT_EQ(s->GetDepth(), 0);
    EXPECT_EQ(STRM_ReadShort(s, t), 6);
    STRM_CloseFile(s, t);
}

TEST_F(DocumentStreamTest, GroupsLeaveNoTraceInOtherTypes) {
    for (uint8_t t : {STRM_BINARY_DOCUMENT, STRM_PLAIN_BINARY, STRM_RAW_BINARY, STRM_TEXT}) {
        // A return of 0 with no bytes lets a caller write its groups without asking for the type
        // first; only the text form shows them.
        const std::string bytes = Write(t, [&](DocumentStream* s) {
            EXPECT_EQ(STRM_WriteGroupBegin(s, t, "label"), 0);
            EXPECT_EQ(STRM_WriteGroupEnd(s, t), 0);
        });
        EXPECT_TRUE(bytes.empty()) << int(t);
    }
}

TEST_F(DocumentStreamTest, TypesWithoutValuesWriteNothingAndReadZero) {
    for (uint8_t t : {STRM_RAW_BINARY, STRM_TEXT, STRM_RAW_BINARY16, uint8_t(7)}) {
        // These types can be opened, but the calls for typed values, strings and blocks answer 0
        // and leave the file empty.
        const std::string bytes = Write(t, [&](DocumentStream* s) {
            EXPECT_EQ(STRM_WriteDouble(s, t, 1.0), 0);
            EXPECT_EQ(STRM_WriteShort(s, t, 1), 0);
            EXPECT_EQ(STRM_WriteString(s, t, "abc"), 0);
            EXPECT_EQ(STRM_BeginBlock(s, t), 0);
        });
        EXPECT_TRUE(bytes.empty()) << int(t);
        // The file holds readable numbers here, so the zeros below come from the type and not from
        // an empty file.
        DocumentStream* s = Open(t, "1\n2\n");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(STRM_ReadDouble(s, t), 0.0);
        EXPECT_EQ(STRM_ReadLong(s, t), 0);
        STRM_CloseFile(s, t);
    }
}

TEST_F(DocumentStreamTest, NullStreamDoesNothing) {
    char area[8] = "xyz";
    EXPECT_EQ(STRM_WriteDouble(nullptr, 1, 1.0), 0);
    EXPECT_EQ(STRM_ReadDouble(nullptr, 1), 0.0);
    EXPECT_EQ(STRM_ReadShort(nullptr, 2), 0);
    // Answers -1 and not 0, because 0 is the proper result for an empty text. STRM_Seek does the
    // same, as its 0 means success.
    EXPECT_EQ(STRM_ReadChars(nullptr, 2, area, 4), -1);
    // The area held "xyz": the call empties it even though there is nothing to read from, so a
    // caller that ignores the result does not go on with old text.
    EXPECT_EQ(STRM_ReadString(nullptr, 2, area, 8), 0);
    EXPECT_STREQ(area, "");
    EXPECT_EQ(STRM_WriteHexBytes(nullptr, 4, area, 3), 0);
    EXPECT_EQ(STRM_Seek(nullptr, 2, 0), -1);
    EXPECT_EQ(STRM_ReadBlockLength(nullptr, 2), 0);
    EXPECT_EQ(STRM_CloseFile(nullptr, 2), 0);
    EXPECT_EQ(STRM_Flush(nullptr), 0);
    EXPECT_EQ(STRM_ReadStdString(nullptr, 1), "");
}

TEST_F(DocumentStreamTest, OpeningRefusesBadTypesModesAndFiles) {
    // Numbers that are no stream type are refused with null even though the path could be written.
    for (int type : {0, 3, 5, 14, 17, 255})
        EXPECT_EQ(STRM_OpenFile(uint8_t(type), STRM_MODE_WRITE, path_.c_str(), nullptr, 0), nullptr)
            << type;
    // The type is a good one here; the mode alone makes the call fail.
    EXPECT_EQ(STRM_OpenFile(2, 22, path_.c_str(), nullptr, 0), nullptr);
    EXPECT_EQ(STRM_OpenFile(2, STRM_MODE_READ, dir_.file("missing.zd").c_str(), nullptr, 0),
              nullptr);
    EXPECT_EQ(STRM_OpenFile(2, STRM_MODE_WRITE, nullptr, nullptr, 0), nullptr);
    // Opening for writing creates the file but not the folders above it.
    EXPECT_EQ(STRM_OpenFile(2, STRM_MODE_WRITE, dir_.file("no/such/folder.zd").c_str(), nullptr, 0),
              nullptr);
}

TEST_F(DocumentStreamTest, RawRunsFortyBytesToALine) {
    std::string run40, run41;
    // Bytes run 0, 7, 14 and so on, and wrap past 255: the 40th is 39*7 = 273, kept as 0x11. For
    // the moment run41 takes only the 41st byte; the first forty are put before it below.
    for (int i = 0; i < 41; ++i)
        (i < 40 ? run40 : run41).push_back(char(i * 7));
    run41 = run40 + run41;
    const uint8_t t = STRM_PLAIN_ASCII;
    // A line break follows each full forty bytes and one more ends the run. Forty bytes therefore
    // leave an empty line behind them, while 41 bytes give a full line and a short one. A run of
    // no bytes writes nothing, not even the line break.
    const std::string text = Write(t, [&](DocumentStream* s) {
        EXPECT_EQ(STRM_WriteHexBytes(s, t, run40.data(), 40), 40);
        STRM_WriteShort(s, t, 9);
        EXPECT_EQ(STRM_WriteHexBytes(s, t, run41.data(), 41), 41);
        STRM_WriteShort(s, t, 8);
        EXPECT_EQ(STRM_WriteHexBytes(s, t, run41.data(), 0), 0);
    });
    std::string line40;
    for (int i = 0; i < 40; ++i) {
        char hex[3];
        // Without the cast a byte above 127 may be sign-extended where char is signed: 133 (0x85)
        // would be printed as FFFFFF85 and cut to "FF".
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(run40[i]));
        line40 += hex;
    }
    EXPECT_EQ(text, line40 + "\n\n9\n" + line40 + "\n18\n8\n");  // 41st byte is 40*7 = 0x118

    DocumentStream* s = Open(t, text);
    char area[64] = {};
    EXPECT_EQ(STRM_ReadHexBytes(s, t, area, 40), 40);
    EXPECT_EQ(std::string(area, 40), run40);
    EXPECT_EQ(STRM_ReadShort(s, t), 9);  // the empty line after a full line is consumed
    EXPECT_EQ(STRM_ReadHexBytes(s, t, area, 41), 41);
    EXPECT_EQ(std::string(area, 41), run41);
    EXPECT_EQ(STRM_ReadShort(s, t), 8);
    STRM_CloseFile(s, t);
}

TEST_F(DocumentStreamTest, RawRunsInBinaryTypesAreTheBytes) {
    for (uint8_t t : {STRM_BINARY_DOCUMENT, STRM_RAW_BINARY, STRM_PLAIN_BINARY}) {
        const std::string bytes = Write(t, [&](DocumentStream* s) {
            // The run begins with a zero byte, so it shows that the given length counts and not a
            // terminator.
            EXPECT_EQ(STRM_WriteHexBytes(s, t, "\x00\x01\xFF", 3), 3);
        });
        EXPECT_EQ(bytes, std::string("\x00\x01\xFF", 3));
        DocumentStream* s = Open(t, bytes);
        char area[4] = {};
        // A short read answers the number of bytes that came, so the caller has to compare it with
        // what was asked for.
        EXPECT_EQ(STRM_ReadHexBytes(s, t, area, 4), 3);  // only three came
        EXPECT_EQ(std::string(area, 3), std::string("\x00\x01\xFF", 3));
        STRM_CloseFile(s, t);
    }
    DocumentStream* s = Open(STRM_RAW_BINARY, "abcdef");
    char area[8] = {};
    // Asking for no bytes succeeds and uses up nothing, as the next read still begins at "a".
    EXPECT_TRUE(FILE_ReadRawBytes(s, 0, area));
    EXPECT_TRUE(FILE_ReadRawBytes(s, 4, area));
    EXPECT_EQ(std::string(area, 4), "abcd");
    // Only "ef" is left, and unlike STRM_ReadHexBytes this call answers just whether the whole
    // amount was read.
    EXPECT_FALSE(FILE_ReadRawBytes(s, 4, area));
    STRM_CloseFile(s, STRM_RAW_BINARY);

    // Raw writes put the bytes unchanged; no length, or a negative one, writes nothing.
    const char raw[] = {'B', 'M', 0, '\n', static_cast<char>(0xFF)};
    EXPECT_EQ(Write(STRM_RAW_BINARY, [&](DocumentStream* w) {
                  // The answer is 1 for the empty and the negative length too: having nothing to
                  // write does not count as a failure. The zero byte and the line break inside the
                  // data come through as they are.
                  EXPECT_EQ(FILE_WriteRawBytes(w, 5, raw), 1);
                  EXPECT_EQ(FILE_WriteRawBytes(w, 0, raw), 1);
                  EXPECT_EQ(FILE_WriteRawBytes(w, -3, raw), 1);
              }),
              std::string(raw, 5));
}

TEST_F(DocumentStreamTest, BlocksPatchTheirLength) {
    std::string bytes = Write(STRM_BINARY_DOCUMENT, [](DocumentStream* s) {
        // The start that is answered is the offset of the length field itself, and the length
        // counts that field. An empty block has length 4, so the next one starts at 4; with a
        // double in it, it gets 4 + 8 = 12.
        const int64_t empty = STRM_BeginBlock(s, STRM_BINARY_DOCUMENT);
        EXPECT_EQ(STRM_EndBlock(s, STRM_BINARY_DOCUMENT, empty), 0);
        const int64_t start = STRM_BeginBlock(s, STRM_BINARY_DOCUMENT);
        EXPECT_EQ(start, 4);
        STRM_WriteDouble(s, STRM_BINARY_DOCUMENT, 2.0);
        STRM_EndBlock(s, STRM_BINARY_DOCUMENT, start);
        STRM_WriteShort(s, STRM_BINARY_DOCUMENT, 77);  // written after the patch, at the end
    });
    EXPECT_EQ(bytes, std::string("\0\0\0\x04\0\0\0\x0C\x40\0\0\0\0\0\0\0\0\x4D", 18));

    // Flushing commits what was written so far.
    DocumentStream* w = STRM_OpenFile(STRM_PLAIN_BINARY, STRM_MODE_WRITE, path_.c_str(), nullptr, 0);
    STRM_WriteLong(w, STRM_PLAIN_BINARY, 5);
    // The stream is still open when the file is read below, so the bytes got there by the flush
    // and not by the close.
    EXPECT_EQ(STRM_Flush(w), 0);
    EXPECT_EQ(zdtest::ReadFileBytes(path_), std::string("\0\0\0\x05", 4));
    STRM_CloseFile(w, STRM_PLAIN_BINARY);

    // In text the length takes eleven columns and a line break, 12 characters in all. An empty
    // block is therefore 12 long, and one that holds "3" and its line break is 14. The fixed width
    // lets the number be patched later without moving what follows.
    const std::string text = Write(STRM_ASCII_DOCUMENT, [](DocumentStream* s) {
        const int64_t empty = STRM_BeginBlock(s, STRM_ASCII_DOCUMENT);
        STRM_EndBlock(s, STRM_ASCII_DOCUMENT, empty);
        const int64_t start = STRM_BeginBlock(s, STRM_ASCII_DOCUMENT);
        STRM_WriteShort(s, STRM_ASCII_DOCUMENT, 3);
        STRM_EndBlock(s, STRM_ASCII_DOCUMENT, start);
        EXPECT_EQ(STRM_EndBlock(s, STRM_ASCII_DOCUMENT, 9999), -1);  // not a start: no patch
    });
    EXPECT_EQ(text, "         12\n         14\n3\n");

    DocumentStream* s = Open(STRM_ASCII_DOCUMENT, text);
    EXPECT_EQ(STRM_ReadBlockLength(s, STRM_ASCII_DOCUMENT), 12);
    EXPECT_EQ(STRM_ReadBlockLength(s, STRM_ASCII_DOCUMENT), 14);
    EXPECT_EQ(STRM_ReadShort(s, STRM_ASCII_DOCUMENT), 3);
    STRM_CloseFile(s, STRM_ASCII_DOCUMENT);

    // A reader skips an unknown block by its length.
    s = Open(STRM_BINARY_DOCUMENT, bytes);
    EXPECT_EQ(STRM_ReadBlockLength(s, STRM_BINARY_DOCUMENT), 4);
    const int32_t length = STRM_ReadBlockLength(s, STRM_BINARY_DOCUMENT);
    // The seek takes an offset from the start of the file. As the length includes its own field,
    // start plus length, 4 + 12 = 16, is the first byte after the block, where the 77 stands.
    EXPECT_EQ(STRM_Seek(s, STRM_BINARY_DOCUMENT, 4 + length), 0);
    EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), 77);
    STRM_CloseFile(s, STRM_BINARY_DOCUMENT);
}

// A document is laid out in memory and reaches the disk when it is flushed or closed: a flush
// in the middle writes what is there, a block closed after it patches the part already on the
// disk, and a disk that takes nothing makes the close fail.
TEST_F(DocumentStreamTest, DocumentsReachTheDiskWhenFlushedOrClosed) {
    DocumentStream* w = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, path_.c_str(), nullptr, 0);
    ASSERT_NE(w, nullptr);
    const int64_t start = STRM_BeginBlock(w, STRM_BINARY_DOCUMENT);
    STRM_WriteShort(w, STRM_BINARY_DOCUMENT, 9);
    // Opening has created the file, but the block and the short are still in memory.
    EXPECT_EQ(zdtest::ReadFileBytes(path_), "");
    EXPECT_EQ(STRM_Flush(w), 0);
    // The block is not closed yet, so its length field holds zeros as a placeholder.
    EXPECT_EQ(zdtest::ReadFileBytes(path_), std::string("\0\0\0\0\0\x09", 6));
    STRM_EndBlock(w, STRM_BINARY_DOCUMENT, start);
    STRM_WriteShort(w, STRM_BINARY_DOCUMENT, 10);
    EXPECT_EQ(STRM_CloseFile(w, STRM_BINARY_DOCUMENT), 0);
    // The patch to 6 (four bytes of length and two of data) changed bytes already on the disk, and
    // the 10 was still added at the end and not after the patched field.
    EXPECT_EQ(zdtest::ReadFileBytes(path_), std::string("\0\0\0\x06\0\x09\0\x0A", 8));

    // This device of Linux takes the open but refuses written data as if the disk were full. On
    // systems without it this part is left out.
    if (std::filesystem::exists("/dev/full")) {
        for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
            DocumentStream* full = STRM_OpenFile(type, STRM_MODE_WRITE, "/dev/full", nullptr, 0);
            ASSERT_NE(full, nullptr);
            // The result is not looked at here, since a full disk need not show before the data
            // leaves memory; the close has to report it.
            STRM_WriteChars(full, type, std::string(100000, 'x').c_str(), 100000);
            EXPECT_EQ(STRM_CloseFile(full, type), EOF) << int{type};
        }
    }
}

TEST_F(DocumentStreamTest, StringForms) {
    // Binary strings are a 16-bit length, the text and a zero byte that the length does not count.
    // An empty or null string is the length 0 alone, with no zero byte after it: 2 + 2 + 5 + 4 =
    // 13 bytes. The literals are split because a and b would otherwise be read as more digits of
    // the hex escape.
    EXPECT_EQ(Write(STRM_BINARY_DOCUMENT,
                    [](DocumentStream* s) {
                        STRM_WriteString(s, STRM_BINARY_DOCUMENT, "");
                        STRM_WriteString(s, STRM_BINARY_DOCUMENT, nullptr);
                        STRM_WriteString(s, STRM_BINARY_DOCUMENT, "ab");
                        STRM_WriteStdString(s, STRM_BINARY_DOCUMENT, std::string("c"));
                    }),
              std::string("\0\0\0\0\0\x02" "ab\0\0\x01" "c\0", 13));
    // In text the length comes first, on its own line at depth 0 and followed by a blank in a
    // group. The text itself ends with a line break in both cases, and an empty string is just its
    // length.
    EXPECT_EQ(Write(STRM_ASCII_DOCUMENT,
                    [](DocumentStream* s) {
                        STRM_WriteString(s, STRM_ASCII_DOCUMENT, "");
                        STRM_WriteString(s, STRM_ASCII_DOCUMENT, "ab");
                        STRM_WriteGroupBegin(s, STRM_ASCII_DOCUMENT, "g");
                        STRM_WriteString(s, STRM_ASCII_DOCUMENT, "cd");
                        STRM_WriteGroupEnd(s, STRM_ASCII_DOCUMENT);
                    }),
              "0\n2\nab\n\n# g\n2 cd\n\n#\n");
}

TEST_F(DocumentStreamTest, LongStringIntoSmallAreaKeepsStep) {
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    for (uint8_t t : {STRM_ASCII_DOCUMENT, STRM_BINARY_DOCUMENT}) {
        for (bool grouped : {false, true}) {
            SCOPED_TRACE(std::to_string(t) + (grouped ? " grouped" : ""));
            Write(t, [&](DocumentStream* s) {
                if (grouped)
                    STRM_WriteGroupBegin(s, t, "g");
                STRM_WriteString(s, t, thirty.c_str());
                STRM_WriteShort(s, t, 42);
                STRM_WriteStdString(s, t, thirty);
                STRM_WriteString(s, t, "tail");
                if (grouped)
                    STRM_WriteGroupEnd(s, t);
                // Written after the group has ended, so it also shows that the reader finds the
                // end of the group after the cut string.
                STRM_WriteLong(s, t, 99);
            });
            DocumentStream* s = Open(t, zdtest::ReadFileBytes(path_));
            if (grouped)
                STRM_ReadGroupBegin(s, t);
            char area[10];
            // Filled with a letter so that a missing terminator would show in the comparison
            // below.
            std::memset(area, 'Z', sizeof area);
            // Nine characters and the terminator fill the area, and the answer counts what was
            // kept, not the 30 that were stored. The other 21 still have to be passed over, or the
            // 42 would be read out of the middle of the text.
            EXPECT_EQ(STRM_ReadString(s, t, area, 10), 9);
            EXPECT_STREQ(area, "abcdefghi");
            EXPECT_EQ(STRM_ReadShort(s, t), 42);
            EXPECT_EQ(STRM_ReadStdString(s, t), thirty);
            char big[64];
            EXPECT_EQ(STRM_ReadString(s, t, big, 64), 4);
            EXPECT_STREQ(big, "tail");
            if (grouped)
                STRM_ReadGroupEnd(s, t);
            EXPECT_EQ(STRM_ReadLong(s, t), 99);
            STRM_CloseFile(s, t);
        }
    }
}

TEST_F(DocumentStreamTest, BinaryStringWithoutTerminatorStaysBounded) {
    // Declared length 3, no zero byte stored after the text: the area still ends at 3.
    DocumentStream* s = Open(STRM_PLAIN_BINARY, std::string("\0\x03xyzQRST", 9));
    char area[16];
    std::memset(area, 'Z', sizeof area);
    EXPECT_EQ(STRM_ReadString(s, STRM_PLAIN_BINARY, area, 16), 3);
    EXPECT_STREQ(area, "xyz");
    EXPECT_EQ(STRM_ReadByte(s, STRM_PLAIN_BINARY), 'R');  // 'Q' stood where the zero belongs
    STRM_CloseFile(s, STRM_PLAIN_BINARY);

    // A length beyond the end of the file reads what is there.
    s = Open(STRM_PLAIN_BINARY, std::string("\x7F\xFFxy", 4));
    // The declared length is 0x7FFF = 32767, but two characters follow it. They are kept and
    // terminated, and the failure is told only by the flag checked below.
    EXPECT_EQ(STRM_ReadString(s, STRM_PLAIN_BINARY, area, 16), 2);
    EXPECT_STREQ(area, "xy");
    EXPECT_TRUE(s->LastReadFailed());
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
}

TEST_F(DocumentStreamTest, FixedWidthCharacterFields) {
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [](DocumentStream* s) {
        // The field is filled up with zero bytes to its width, so its size on disk does not depend
        // on the text. A text as long as the field, like "Modeling", is stored without a
        // terminator.
        EXPECT_EQ(STRM_WriteChars(s, STRM_BINARY_DOCUMENT, "abc", 8), 8);
        EXPECT_EQ(STRM_WriteChars(s, STRM_BINARY_DOCUMENT, "Modeling", 8), 8);
        EXPECT_EQ(STRM_WriteChars(s, STRM_BINARY_DOCUMENT, "abc", 0), 0);
    });
    EXPECT_EQ(bytes, std::string("abc\0\0\0\0\0Modeling", 16));
    DocumentStream* s = Open(STRM_BINARY_DOCUMENT, bytes);
    // One byte more than the field and set to zero, so the text ends even when all eight
    // characters are used.
    char area[9] = {};
    EXPECT_EQ(STRM_ReadChars(s, STRM_BINARY_DOCUMENT, area, 8), 8);
    EXPECT_STREQ(area, "abc");
    EXPECT_EQ(STRM_ReadChars(s, STRM_BINARY_DOCUMENT, area, 8), 8);
    EXPECT_EQ(std::string(area, 8), "Modeling");
    // All 16 bytes are used up, and the end of the file is answered with -1.
    EXPECT_EQ(STRM_ReadChars(s, STRM_BINARY_DOCUMENT, area, 8), -1);
    STRM_CloseFile(s, STRM_BINARY_DOCUMENT);

    // In text a field is a line, cut to the width but not filled up to it. The empty text leaves
    // an empty line, while a width of 0 writes no line at all.
    const std::string text = Write(STRM_PLAIN_ASCII, [](DocumentStream* s) {
        STRM_WriteChars(s, STRM_PLAIN_ASCII, "abc", 8);
        STRM_WriteChars(s, STRM_PLAIN_ASCII, "abcdefghij", 4);  // cut to the field
        STRM_WriteChars(s, STRM_PLAIN_ASCII, "", 4);
        STRM_WriteChars(s, STRM_PLAIN_ASCII, "none", 0);
    });
    EXPECT_EQ(text, "abc\nabcd\n\n");
    // A line longer than the field is cut and the rest of it dropped.
    s = Open(STRM_PLAIN_ASCII, "abcdefgh\nxy\n\n");
    // Four characters and the terminator.
    char small[5];
    EXPECT_EQ(STRM_ReadChars(s, STRM_PLAIN_ASCII, small, 4), 4);
    EXPECT_STREQ(small, "abcd");
    EXPECT_EQ(STRM_ReadChars(s, STRM_PLAIN_ASCII, small, 4), 2);
    EXPECT_STREQ(small, "xy");
    // An empty line is a text of length 0, which a caller can tell from the end of the file,
    // answered with -1 by the next read.
    EXPECT_EQ(STRM_ReadChars(s, STRM_PLAIN_ASCII, small, 4), 0);
    EXPECT_EQ(STRM_ReadChars(s, STRM_PLAIN_ASCII, small, 4), -1);
    EXPECT_EQ(STRM_ReadChars(s, STRM_PLAIN_ASCII, nullptr, 4), -1);
    STRM_CloseFile(s, STRM_PLAIN_ASCII);
}

// Texts of every kind a user can type, in each text form and stream type, at depth 0 and inside
// a group, each followed by a number: each reads back whole and the number after it too.
TEST_F(DocumentStreamTest, EveryTextReadsBackWholeInEveryForm) {
    // Each text could upset a line-based form: line breaks at the start, middle and end, blanks
    // that might be trimmed, an empty text, and one that begins with the very mark of the counted
    // form and must not be taken for a count. The longest has 255 characters and still fits the
    // field of 256.
    const std::string texts[] = {
        "two\nlines", "crlf\r\nend", "cr\rend", "\nleading break", "trailing break\n",
        "tab\there", "a \"quoted\" word", "caf\xC3\xA9 \xE2\x82\xAC 10", "",
        std::string(255, 'x'), "\x01" "12:starts with the mark", "\n\n\n", " spaced ",
    };
    enum Form { Chars, String, StdString };
    for (uint8_t t : {STRM_ASCII_DOCUMENT, STRM_PLAIN_ASCII, STRM_BINARY_DOCUMENT, STRM_PLAIN_BINARY}) {
        for (Form form : {Chars, String, StdString}) {
            // The plain types are tested at depth 0 only.
            for (bool grouped : {false, true}) {
                if (grouped && (t == STRM_PLAIN_ASCII || t == STRM_PLAIN_BINARY))
                    continue;
                SCOPED_TRACE(std::to_string(t) + " form " + std::to_string(form) +
                             (grouped ? " grouped" : ""));
                Write(t, [&](DocumentStream* s) {
                    if (grouped)
                        STRM_WriteGroupBegin(s, t, "texts");
                    int i = 0;
                    for (const std::string& text : texts) {
                        if (form == Chars)
                            STRM_WriteChars(s, t, text.c_str(), 256);
                        else if (form == String)
                            STRM_WriteString(s, t, text.c_str());
                        else
                            STRM_WriteStdString(s, t, text);
                        // The number after each text is 100 plus its index, so a read that leaves
                        // too much or too little behind is noticed at the text that caused it and
                        // not further on.
                        STRM_WriteShort(s, t, static_cast<int16_t>(100 + i++));
                    }
                    if (grouped)
                        STRM_WriteGroupEnd(s, t);
                    STRM_WriteLong(s, t, 77);
                });
                DocumentStream* s = Open(t, zdtest::ReadFileBytes(path_));
                if (grouped)
                    STRM_ReadGroupBegin(s, t);
                int i = 0;
                for (const std::string& text : texts) {
                    std::string got;
                    if (form == Chars) {
                        char area[257] = {};
                        // An empty text answers 0, so only a negative result counts as a failure.
                        ASSERT_GE(STRM_ReadChars(s, t, area, 256), 0) << i;
                        got = area;
                    } else if (form == String) {
                        char area[300] = {};
                        STRM_ReadString(s, t, area, sizeof area);
                        got = area;
                    } else {
                        got = STRM_ReadStdString(s, t);
                    }
                    EXPECT_EQ(got, text) << "text " << i;
                    EXPECT_EQ(STRM_ReadShort(s, t), 100 + i) << "after text " << i;
                    ++i;
                }
                if (grouped)
                    STRM_ReadGroupEnd(s, t);
                EXPECT_EQ(STRM_ReadLong(s, t), 77);
                EXPECT_FALSE(s->LastReadFailed());
                STRM_CloseFile(s, t);
            }
        }
    }
}

// A text with a line break takes the counted form; every other text keeps the plain line, so
// that documents of older versions and the program's own read alike.
TEST_F(DocumentStreamTest, OnlyTextsWithLineBreaksTakeTheCountedForm) {
    const uint8_t t = STRM_PLAIN_ASCII;
    // The counted form is the byte 1, the count in decimal, a colon, the text and a line break:
    // "two", the break and "lines" make 9. A string keeps its usual length line before it, so
    // "a\r\nb" shows its 4 twice. The literals are split so that the digits do not join the hex
    // escape.
    EXPECT_EQ(Write(t,
                    [&](DocumentStream* s) {
                        STRM_WriteChars(s, t, "plain", 16);
                        STRM_WriteChars(s, t, "two\nlines", 16);
                        STRM_WriteString(s, t, "a\r\nb");
                    }),
              "plain\n\x01" "9:two\nlines\n4\n\x01" "4:a\r\nb\n");
    // A counted text cut short by the file's end is a failed read, not a text of what follows.
    DocumentStream* s = Open(t, "\x01" "40:short\n");
    char area[64];
    // Forty characters are promised and six are left, the last of them the line break.
    EXPECT_EQ(STRM_ReadChars(s, t, area, 63), -1);
    EXPECT_TRUE(s->LastReadFailed());
    STRM_CloseFile(s, t);
}

TEST_F(DocumentStreamTest, TextItemsInsideGroupsReadAsWritten) {
    const uint8_t t = STRM_ASCII_DOCUMENT;
    Write(t, [&](DocumentStream* s) {
        STRM_WriteGroupBegin(s, t, "a");
        STRM_WriteGroupBegin(s, t, "b");
        STRM_WriteChars(s, t, "first", 16);  // opens the group, after its indentation
        STRM_WriteShort(s, t, 12);
        STRM_WriteChars(s, t, " spaced", 16);  // follows a number on its line
        const char run[3] = {1, 2, 3};
        STRM_WriteLong(s, t, 3);
        STRM_WriteHexBytes(s, t, run, 3);
        STRM_WriteGroupEnd(s, t);
        STRM_WriteGroupEnd(s, t);
    });
    DocumentStream* s = Open(t, zdtest::ReadFileBytes(path_));
    // Sixteen characters of the field and the terminator.
    char area[17];
    STRM_ReadGroupBegin(s, t);
    STRM_ReadGroupBegin(s, t);
    // The blanks before "first" are the indentation of the group and have to be dropped. The blank
    // before "spaced" belongs to the text and has to stay, although both stand in front of a text
    // inside a group.
    EXPECT_EQ(STRM_ReadChars(s, t, area, 16), 5);
    EXPECT_STREQ(area, "first");
    EXPECT_EQ(STRM_ReadShort(s, t), 12);
    STRM_ReadChars(s, t, area, 16);
    EXPECT_STREQ(area, " spaced");
    EXPECT_EQ(STRM_ReadLong(s, t), 3);
    char run[3] = {};
    // The run comes after its count on the same line, so the reader has to find its digits past
    // the blank that ends the number.
    EXPECT_EQ(STRM_ReadHexBytes(s, t, run, 3), 3);
    EXPECT_EQ(run[2], 3);
    STRM_ReadGroupEnd(s, t);
    STRM_ReadGroupEnd(s, t);
    EXPECT_EQ(s->GetDepth(), 0);
    STRM_CloseFile(s, t);
}

TEST_F(DocumentStreamTest, EveryLineEndReadsTheSame) {
    // A pair of different characters counts as one line end in either order, while the same
    // character twice is two ends. The empty line before the group's label depends on this: read
    // wrongly, it would shift the items after it.
    for (const char* end : {"\n", "\r", "\r\n", "\n\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        const std::string e = end;
        const std::string text = "5" + e + "abc" + e + e + "# g" + e + "1 2 " + e + "#" + e +
                                 "0102" + e + "7" + e;
        DocumentStream* s = Open(STRM_ASCII_DOCUMENT, text);
        const uint8_t t = STRM_ASCII_DOCUMENT;
        EXPECT_EQ(STRM_ReadShort(s, t), 5);
        char area[8];
        EXPECT_EQ(STRM_ReadChars(s, t, area, 7), 3);
        EXPECT_STREQ(area, "abc");
        STRM_ReadGroupBegin(s, t);
        EXPECT_EQ(STRM_ReadShort(s, t), 1);
        EXPECT_EQ(STRM_ReadShort(s, t), 2);
        STRM_ReadGroupEnd(s, t);
        char run[2];
        EXPECT_EQ(STRM_ReadHexBytes(s, t, run, 2), 2);
        EXPECT_EQ(run[1], 2);
        EXPECT_EQ(STRM_ReadShort(s, t), 7);
        STRM_CloseFile(s, t);
    }
}

TEST_F(DocumentStreamTest, LongNumberLinesHaveNoLengthLimit) {
    const uint8_t t = STRM_PLAIN_ASCII;
    const std::string text = Write(t, [&](DocumentStream* s) {
        // 1e300 has 301 digits before the point and 16 decimals after it, 318 characters with the
        // point.
        STRM_WriteDouble(s, t, 1e300);  // a line of more than 300 characters
        STRM_WriteDouble(s, t, -std::numeric_limits<double>::max());
        STRM_WriteShort(s, t, 3);
    });
    EXPECT_GT(text.find('\n'), 300u);
    DocumentStream* s = Open(t, text);
    EXPECT_EQ(STRM_ReadDouble(s, t), 1e300);
    // The largest double has 309 digits, and it comes back equal only if no digit that matters was
    // cut off on either side.
    EXPECT_EQ(STRM_ReadDouble(s, t), -std::numeric_limits<double>::max());
    EXPECT_EQ(STRM_ReadShort(s, t), 3);
    STRM_CloseFile(s, t);
}

TEST_F(DocumentStreamTest, DamagedAsciiNumbersReadAsZeroInStep) {
    DocumentStream* s = Open(STRM_PLAIN_ASCII, "abc\n  +12\n70000\n0x1F\n1.5e3\n\n7\n");
    const uint8_t t = STRM_PLAIN_ASCII;
    // A number that cannot be read still uses up its line, which keeps the later reads in step.
    // The flag tells about the latest read alone: it is set here, cleared by the 7 further down
    // and set again at the end of the file.
    EXPECT_EQ(STRM_ReadLong(s, t), 0);       // not a number
    EXPECT_TRUE(s->LastReadFailed());
    EXPECT_EQ(STRM_ReadLong(s, t), 12);      // blanks and a plus sign
    EXPECT_EQ(STRM_ReadShort(s, t), 4464);   // 70000 keeps its low 16 bits
    EXPECT_EQ(STRM_ReadHex32(s, t), 0x1Fu);  // hexadecimal with its prefix
    EXPECT_EQ(STRM_ReadDouble(s, t), 1500.0);
    EXPECT_EQ(STRM_ReadLong(s, t), 0);  // empty line
    EXPECT_TRUE(s->LastReadFailed());
    EXPECT_EQ(STRM_ReadLong(s, t), 7);
    EXPECT_FALSE(s->LastReadFailed());
    EXPECT_EQ(STRM_ReadLong(s, t), 0);
    EXPECT_TRUE(s->LastReadFailed());
    STRM_CloseFile(s, t);
}

TEST_F(DocumentStreamTest, TruncatedBinaryReadsZeros) {
    DocumentStream* s = Open(STRM_PLAIN_BINARY, std::string("\x3F\xF8\x00", 3));
    // Three of the eight bytes are there and the missing ones count as zero, which gives
    // 0x3FF8000000000000, or 1.5. The value looks sound, so only the flag tells that the read
    // failed.
    EXPECT_EQ(STRM_ReadDouble(s, STRM_PLAIN_BINARY), std::bit_cast<double>(0x3FF8000000000000ull));
    EXPECT_TRUE(s->LastReadFailed());
    EXPECT_EQ(STRM_ReadLong(s, STRM_PLAIN_BINARY), 0);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
}

TEST_F(DocumentStreamTest, OptionRecordsAndKeySetsRoundTrip) {
    OptionRecord a;
    a.width = 8.5;
    a.height = 11;
    a.top = 0.25;
    a.bottom = 0.5;
    a.left = 0.75;
    a.right = 1;
    a.standardSize = 1;
    a.fitToDrawing = 0;
    a.sizeIndex = 4;
    OptionRecord b;
    b.sizeIndex = -1;
    b.fitToDrawing = 1;
    const std::vector<OptionRecord> records = {a, b};
    // The first set is given out of order to show that the keys are stored ascending, and an empty
    // set in the middle shows that a count of 0 does not end the list.
    const std::vector<KeySet> sets = {{3, -2, 7}, {}, {32767}};
    for (uint8_t t : {STRM_ASCII_DOCUMENT, STRM_BINARY_DOCUMENT}) {
        SCOPED_TRACE(int(t));
        const std::string bytes = Write(t, [&](DocumentStream* s) {
            STRM_WriteGroupBegin(s, t, "PdfOpts");
            STRM_WriteKeySetList(s, t, sets);
            STRM_WriteOptionRecordList(s, t, records);
            STRM_WriteGroupEnd(s, t);
        });
        // The group leaves no bytes in the binary form, so the count of the list stands at offset
        // 0. Five values of four bytes make the 20 compared here.
        if (t == STRM_BINARY_DOCUMENT) {
            // Count 3; the first set: count 3 and its keys ascending as 32-bit values.
            EXPECT_EQ(bytes.substr(0, 20), std::string("\0\0\0\x03\0\0\0\x03\xFF\xFF\xFF\xFE"
                                                       "\0\0\0\x03\0\0\0\x07", 20));
        }
        DocumentStream* s = Open(t, bytes);
        // Starts with one record in it, to show that reading adds to the list and does not replace
        // it.
        std::vector<OptionRecord> gotRecords = {b};
        std::vector<KeySet> gotSets;
        STRM_ReadGroupBegin(s, t);
        EXPECT_EQ(STRM_ReadKeySetList(s, t, &gotSets), 3);
        // The answer counts the records read by this call, not the three that the list then holds.
        EXPECT_EQ(STRM_ReadOptionRecordList(s, t, &gotRecords), 2);
        STRM_ReadGroupEnd(s, t);
        EXPECT_EQ(gotSets, sets);
        ASSERT_EQ(gotRecords.size(), 3u);  // appended after what the list held
        EXPECT_EQ(gotRecords[1].width, 8.5);
        EXPECT_EQ(gotRecords[1].right, 1.0);
        EXPECT_EQ(gotRecords[1].standardSize, 1);
        EXPECT_EQ(gotRecords[1].sizeIndex, 4);
        EXPECT_EQ(gotRecords[2].fitToDrawing, 1);
        EXPECT_EQ(gotRecords[2].sizeIndex, -1);
        STRM_CloseFile(s, t);
    }
}

TEST_F(DocumentStreamTest, DamagedRecordListsStop) {
    const uint8_t t = STRM_PLAIN_BINARY;
    // A record of version 2: left untouched, and the list stops there.
    DocumentStream* s = Open(t, std::string("\0\0\0\x05\0\x02", 6));
    std::vector<OptionRecord> records;
    // The count promises five records. Behind it stands the 16-bit version of the first one, and
    // since the reader does not take version 2, nothing is added.
    EXPECT_EQ(STRM_ReadOptionRecordList(s, t, &records), 0);
    EXPECT_TRUE(records.empty());
    STRM_CloseFile(s, t);
    // A huge count with nothing behind it ends at the end of the file.
    s = Open(t, std::string("\x7F\xFF\xFF\xFF\0\0\0\x01\0\0\0\x05", 12));
    std::vector<KeySet> sets;
    // The count is 2147483647, but only one set follows it, with one key, 5. The answer and the
    // list hold what was really read and not the count from the file.
    EXPECT_EQ(STRM_ReadKeySetList(s, t, &sets), 1);
    EXPECT_EQ(sets.at(0), KeySet({5}));
    STRM_CloseFile(s, t);
    // Text that is no number does not repeat forever.
    s = Open(STRM_ASCII_DOCUMENT, "\n# g\n2000000000 x 5\n#\n");
    STRM_ReadGroupBegin(s, STRM_ASCII_DOCUMENT);
    // The reader gives up at the first item that is no number instead of trying two thousand
    // million times.
    EXPECT_EQ(STRM_ReadKeySetList(s, STRM_ASCII_DOCUMENT, &sets), 0);
    // The one set is still the set from the read before, as nothing was added.
    EXPECT_EQ(sets.size(), 1u);
    STRM_CloseFile(s, STRM_ASCII_DOCUMENT);
    s = Open(t, std::string("\xFF\xFF\xFF\xFF", 4));  // negative count
    KeySet keys;
    // Four bytes of FF are -1 as a signed count, which is taken as no keys.
    EXPECT_EQ(STRM_ReadKeySet(s, t, &keys), 0);
    STRM_CloseFile(s, t);
}

} // namespace
