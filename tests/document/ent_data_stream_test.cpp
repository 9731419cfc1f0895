// Tests of the entity record frame: exact bytes per format version, the substitutions made on
// writing, round trips in both stream forms, and damaged frames.
#include "document/ent_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "base/ini_log_capture.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"

namespace {

using zdtest::Bytes;
using zdtest::EntityTest;
using zdtest::PlainEntity;

using EntFrameTest = EntityTest;

// Written as it stands by format 9. The format 1 frame further down carries the same bytes without
// the first three, the version and the style index, as the style index is stored only from format
// 6.
const char* kDefaultPenV1 = "0001 00 00 01 01 000000 3F800000 3F800000 3E800000 3DCCCCCD";

TEST_F(EntFrameTest, PointFrameOfFormatNineByteForByte) {
    PlainEntity point(QEN_POINT, 0);
    // The expected bytes contain the id 00000001, so the test stops here if another entity has
    // already taken the first number.
    ASSERT_EQ(point.GetId(), 1);
    const Pt3D p(1.0, 2.0, -0.5);
    point.AssignPts(&p, 1);
    point.AuxByte = 7;
    point.SetName("ab");
    const std::string got = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        EXPECT_EQ(point.WriteBinary(s, STRM_BINARY_DOCUMENT, 9), ENT_RECORD_DONE);
    });
    // The numbers are stored with the high byte first. The frame starts with version 5 and one
    // point. The name length counts the closing zero, so "ab" is stored with length 3. The aux
    // byte ends the frame, and a point has no edge-id block before it.
    const std::string expected =
        std::string("0005 00000001 00000000 0000") +
        " 0005 08 00 02 00 00000000 00 00 00 00000001 0000 0000 01 00 00 01 00 " + kDefaultPenV1 +
        " 00 00000000" + " 3FF0000000000000 4000000000000000 BFE0000000000000" +
        " 00000000 00000000" + " 0003 616200" + " 07";
    EXPECT_EQ(got, Bytes(expected));
}

TEST_F(EntFrameTest, FormatOneFrameHasNoEdgeIdAuxByteOrFlagMask) {
    PlainEntity line(QEN_LINE, 1);
    line.AuxByte = 9;
    // This flag is set to show that it gets lost: format 1 has no place for it, and a reader puts
    // ENT_FLAG_NO_VIEW_SCALE in the mask instead.
    line.SetFlags(0x4000);
    const std::string got = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        line.WriteBinary(s, STRM_BINARY_DOCUMENT, 1);
    });
    // Frame version 2 goes with header version 3 here, where format 9 has 5 for both. A missing
    // name is stored as length 0 without a closing zero.
    const std::string expected = "0002 00000000 00000000 0000"
                                 " 0003 09 01 02 00 00000000 00 00 00 00000001 0000 0000 01 00 00 01 00"
                                 " 00 01 01 000000 3F800000 3F800000 3E800000 3DCCCCCD 00"
                                 " 00000000 00000000 0000";
    EXPECT_EQ(got, Bytes(expected));
    Read(STRM_BINARY_DOCUMENT, got, [&](DocumentStream* s) {
        PlainEntity back;
        EXPECT_EQ(back.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        EXPECT_EQ(back.Header.flagMask, ENT_FLAG_NO_VIEW_SCALE);  // the mask was not stored
        EXPECT_EQ(back.AuxByte, 0);
    });
}

TEST_F(EntFrameTest, CurveRecordsCarryTheEdgeIdBlockFromFormatTwo) {
    PlainEntity line(QEN_LINE, 1);
    const std::string v9 = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        line.WriteBinary(s, STRM_BINARY_DOCUMENT, 9);
    });
    // Name length 0, then the block (length 10: itself, the version and the id), the aux byte.
    EXPECT_EQ(v9.substr(v9.size() - 13), Bytes("0000 0000000A 0001 00000000 00"));
    const std::string v2 = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        line.WriteBinary(s, STRM_BINARY_DOCUMENT, 2);
    });
    // One byte shorter than in format 9, because the aux byte is stored only from format 6.
    EXPECT_EQ(v2.substr(v2.size() - 12), Bytes("0000 0000000A 0001 00000000"));
    for (const std::string& bytes : {v9, v2}) {
        // An extra byte 77 is put after the frame. If the reader took one byte too few or too
        // many, the next read would not return it.
        Read(STRM_BINARY_DOCUMENT, bytes + Bytes("77"), [&](DocumentStream* s) {
            PlainEntity back;
            EXPECT_EQ(back.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
            EXPECT_EQ(STRM_ReadByte(s, STRM_BINARY_DOCUMENT), 0x77);  // the frame was read whole
        });
    }
}

TEST_F(EntFrameTest, AnEdgeIdBlockOfAnotherVersionIsSteppedOver) {
    // A line frame (format 9) whose edge-id block has version 2 and 6 more bytes.
    PlainEntity line(QEN_LINE, 1);
    std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        line.WriteBinary(s, STRM_BINARY_DOCUMENT, 9);
    });
    // The last 11 bytes are the 10-byte block and the aux byte. The new block has length hex 10,
    // which is 16: the usual 10 and 6 unknown bytes. The reader has to use that length to step
    // over them, or it would take AA for the aux byte.
    bytes = bytes.substr(0, bytes.size() - 11) + Bytes("00000010 0002 00000000 AABBCCDDEEFF 05");
    Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* s) {
        PlainEntity back;
        EXPECT_EQ(back.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        EXPECT_EQ(back.AuxByte, 5);
    });
}

TEST_F(EntFrameTest, SubtypeSevenLinesByFrameVersion) {
    PlainEntity line(QEN_LINE, 7);
    const Pt3D pts[5] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    line.AssignPts(pts, 5);
    struct Case {
        int16_t format;
        int32_t storedPoints;
        uint8_t storedSubtype;
    };
    // Format 9 keeps subtype 7 and stores three of the five points. The older formats store all
    // five points under subtype 1.
    for (const Case& c : {Case{9, 3, 7}, Case{6, 5, 1}, Case{1, 5, 1}}) {
        const std::string bytes = Write(STRM_ASCII_DOCUMENT, [&](DocumentStream* s) {
            line.WriteBinary(s, STRM_ASCII_DOCUMENT, c.format);
        });
        // The substitution is for the stream only. The entity in memory must come out of the write
        // unchanged, or saving in an old format would alter the open document. The argument 255
        // asks for the subtype itself.
        EXPECT_EQ(line.IsSubType(255), 7) << c.format;  // put back after the write
        Read(STRM_ASCII_DOCUMENT, bytes, [&](DocumentStream* s) {
            PlainEntity back;
            ASSERT_EQ(back.ReadBinary(s, STRM_ASCII_DOCUMENT), ENT_RECORD_DONE);
            EXPECT_EQ(back.NumDefPts, c.storedPoints) << c.format;
            EXPECT_EQ(back.IsSubType(255), c.storedSubtype) << c.format;
            EXPECT_EQ(back.Pts[2].x, 2.0);
        });
    }
}

TEST_F(EntFrameTest, PicturesBeforeFormatEightStoreTwoPoints) {
    PlainEntity picture(QEN_PICTURE, 0);
    const Pt3D pts[4] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    picture.AssignPts(pts, 4);
    // 7 and 8 are the formats on either side of the change, so the same picture shows both point
    // counts.
    for (int16_t format : {7, 8}) {
        const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            picture.WriteBinary(s, STRM_BINARY_DOCUMENT, format);
        });
        Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* s) {
            PlainEntity back;
            ASSERT_EQ(back.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
            EXPECT_EQ(back.NumDefPts, format == 7 ? 2 : 4);
        });
    }
}

TEST_F(EntFrameTest, HoleFeaturesInAFeatureArrayBeforeFormatNine) {
    PlainEntity hole(QEN_SOLID, 213), a(QEN_SOLID, 16), b(QEN_SOLID, 16);
    // Link type 124 makes the first solid a parent of the hole. The substitution needs more than
    // one such parent, so the subtype is checked first with one link and then with two.
    LinkMgr::AddLink(&a, &hole, 124, 0, 2);
    auto storedSubtype = [&](int16_t format) {
        const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
            hole.WriteBinary(s, STRM_BINARY_DOCUMENT, format);
        });
        // The frame fields take 2 + 4 + 4 + 2 = 12 bytes, the header version 2 and the type 1, so
        // the subtype is byte 15. The cast is needed because a plain char may be signed, and 213
        // would then be negative.
        return static_cast<uint8_t>(bytes[15]);  // after the frame fields, header version, type
    };
    EXPECT_EQ(storedSubtype(8), 213);  // one such parent: unchanged
    LinkMgr::AddLink(&b, &hole, 124, 0, 2);
    EXPECT_EQ(storedSubtype(8), 16);
    EXPECT_EQ(storedSubtype(9), 213);
    EXPECT_EQ(hole.IsSubType(255), 213);
}

// Gives almost every stored field a value that isn't its default, so a field that is skipped or
// swapped with a neighbour shows up. The real numbers are exact in binary, which lets the round
// trip be compared with plain equality.
void FillEverything(EntData& e) {
    const Pt3D pts[3] = {{1.5, -2.25, 3.0}, {1e3, 0.125, -7.0}, {0, 0, 0.5}};
    e.AssignPts(pts, 3);
    e.EnsureMiscData(5);
    // Covers both ends of the byte range and the step from 127 to 128, where reading a byte as
    // signed would go wrong.
    const uint8_t misc[5] = {0, 1, 127, 128, 255};
    std::memcpy(e.MiscData, misc, 5);
    // The mode is set without any display points. It has to survive the round trip while the count
    // reads back as 0.
    e.DPtsMode = 6;
    e.SetName("Door frame 3");
    e.AuxByte = 200;
    e.Header.subtype = 77;
    e.Header.displayQuality = 4;
    e.Header.groupKind = 2;
    e.Header.drawingViewId = 31;
    e.Header.changed = 1;
    e.Header.classByte = 9;
    e.Header.consumed = 2;
    e.Header.linkCount = 3;
    e.Header.layer = 12;
    e.Header.shown = 0;
    e.Header.deleted = 2;
    e.Header.drawn = 0;
    e.Header.locked = 1;
    e.Header.lineStyle.styleIndex = 2;
    e.Header.lineStyle.pattern = 4;
    e.Header.lineStyle.color = RGB8(10, 200, 255);
    e.Header.lineStyle.weight = -0.5f;
    e.Header.lineStyle.arrowLength = 0.375f;
    e.Header.displayFlags = 1;
    e.Header.flagMask = 0x80008000u;
}

TEST_F(EntFrameTest, EveryFieldRoundTripsInBothFormsAndEveryFormat) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        for (int16_t format = 0; format <= 9; ++format) {
            for (int32_t kind : {QEN_MATERIAL, QEN_SPLINE}) {
                PlainEntity e(kind, 0);
                FillEverything(e);
                const std::string bytes =
                    Write(type, [&](DocumentStream* s) { e.WriteBinary(s, type, format); });
                Read(type, bytes, [&](DocumentStream* s) {
                    // The reading entity starts as a line, so its type can match only if the read
                    // has replaced it.
                    PlainEntity back(QEN_LINE, 0);
                    ASSERT_EQ(back.ReadBinary(s, type), ENT_RECORD_DONE) << int(type) << " " << format;
                    EXPECT_EQ(back.IsType(0), kind);
                    ASSERT_EQ(back.NumDefPts, 3);
                    for (int i = 0; i < 3; ++i) {
                        EXPECT_EQ(back.Pts[i].x, e.Pts[i].x);
                        EXPECT_EQ(back.Pts[i].y, e.Pts[i].y);
                        EXPECT_EQ(back.Pts[i].z, e.Pts[i].z);
                    }
                    ASSERT_EQ(back.MiscSize, 5);
                    EXPECT_EQ(std::memcmp(back.MiscData, e.MiscData, 5), 0);
                    EXPECT_EQ(back.DPtsMode, 6);
                    EXPECT_EQ(back.NumDPts, 0);
                    EXPECT_STREQ(back.Name, "Door frame 3");
                    // The aux byte is stored from format 6, as is the style index, and the flag
                    // mask from format 2. Below those formats the checks expect the reader's
                    // default and not the written value.
                    EXPECT_EQ(back.AuxByte, format >= 6 ? 200 : 0);
                    const FlagData& h = back.Header;
                    EXPECT_EQ(h.subtype, 77);
                    EXPECT_EQ(h.displayQuality, 4);
                    EXPECT_EQ(h.groupKind, 2);
                    EXPECT_EQ(h.drawingViewId, 31);
                    EXPECT_EQ(h.changed, 1);
                    EXPECT_EQ(h.classByte, 9);
                    EXPECT_EQ(h.consumed, 2);
                    // The stored id replaces the one the reading entity was given when it was
                    // created.
                    EXPECT_EQ(h.id, e.GetId());
                    EXPECT_EQ(h.linkCount, 3);
                    EXPECT_EQ(h.layer, 12);
                    EXPECT_EQ(h.shown, 0);
                    EXPECT_EQ(h.deleted, 2);
                    EXPECT_EQ(h.drawn, 0);
                    EXPECT_EQ(h.locked, 1);
                    EXPECT_EQ(h.lineStyle.styleIndex, format > 5 ? 2 : 0);
                    EXPECT_EQ(h.lineStyle.pattern, 4);
                    EXPECT_TRUE(h.lineStyle.color.Equals(RGB8(10, 200, 255)));
                    EXPECT_EQ(h.lineStyle.weight, -0.5f);
                    EXPECT_EQ(h.lineStyle.arrowLength, 0.375f);
                    EXPECT_EQ(h.displayFlags, 1);
                    EXPECT_EQ(h.flagMask, format >= 2 ? 0x80008000u : ENT_FLAG_NO_VIEW_SCALE);
                });
            }
        }
    }
}

TEST_F(EntFrameTest, RawBinaryStreamsReadNothing) {
    Read(STRM_RAW_BINARY, Bytes("0005 00000001"), [&](DocumentStream* s) {
        PlainEntity e;
        EXPECT_EQ(ReadBinaryHeader(s, STRM_RAW_BINARY, &e), ENT_RECORD_DROP);
        EXPECT_EQ(e.ReadBinary(s, STRM_RAW_BINARY), ENT_RECORD_DROP);
        // A raw stream is refused before a single byte is taken, so the file position stays at 0.
        // The result is DROP and not STOP, which is kept for damaged frames.
        EXPECT_EQ(std::ftell(s->GetFile()), 0);
    });
}

TEST_F(EntFrameTest, DamagedFramesStopTheReadWithALogLine) {
    PlainEntity good(QEN_MATERIAL, 0);
    FillEverything(good);
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        good.WriteBinary(s, STRM_BINARY_DOCUMENT, 9);
    });
    // Overwrites bytes in place and keeps the total length, so every case except the cut one
    // differs from a good frame in a single field.
    auto patched = [&](size_t at, const std::string& with) {
        std::string b = bytes;
        b.replace(at, with.size(), with);
        return b;
    };
    // Offsets: frame version 0, point count 2, misc size 6; the name length follows the
    // header, the points and the class bytes.
    const size_t nameAt = bytes.find(Bytes("000D") + "Door");
    ASSERT_NE(nameAt, std::string::npos);
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    // The bad sizes are wrong in two ways. FFFFFFFF and 8000 are negative as signed numbers, while
    // 7FFFFFFF, 40000000 and 7000 are positive but far beyond what the stream holds, so a check of
    // the sign alone would let them through. A null in the last column means that only the result
    // is checked.
    const Case cases[] = {
        {"frame version 0", patched(0, Bytes("0000")), "Incorrect version of ReadBinaryHeader()"},
        {"frame version 6", patched(0, Bytes("0006")), "Incorrect version of ReadBinaryHeader()"},
        {"huge point count", patched(2, Bytes("7FFFFFFF")), "point count"},
        {"negative point count", patched(2, Bytes("FFFFFFFF")), "point count"},
        {"huge class data", patched(6, Bytes("40000000")), "class data size"},
        {"negative name length", patched(nameAt, Bytes("8000")), "name length"},
        {"name beyond the end", patched(nameAt, Bytes("7000")), "name length"},
        {"header version 7", patched(12, Bytes("0007")), nullptr},
        {"cut short", bytes.substr(0, bytes.size() - 20), "ends early"},
    };
    for (const Case& c : cases) {
        // Each case captures its own log, so a line from one damaged frame can't satisfy the check
        // of the next.
        zdtest::LogCapture log;
        Read(STRM_BINARY_DOCUMENT, c.bytes, [&](DocumentStream* s) {
            PlainEntity back;
            EXPECT_EQ(back.ReadBinary(s, STRM_BINARY_DOCUMENT), ENT_RECORD_STOP) << c.what;
        });
        if (c.logged) {
            ASSERT_FALSE(log.records.empty()) << c.what;
            // Only the last line is compared, so lines logged earlier in the same read don't
            // matter.
            EXPECT_NE(log.records.back().text.find(c.logged), std::string::npos)
                << c.what << ": " << log.records.back().text;
        }
    }
}

// The bytes a stream still holds, which every count read is checked against: in a file only
// read, from its size, the position where the reads left it; in a file being written, with
// what its buffer holds not yet on the disk counted too; and the reads go on from where they were.
TEST_F(EntFrameTest, TheBytesLeftFollowTheReadsAndTheWrites) {
    const std::string path = testing::TempDir() + "bytes_left.bin";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 5000; ++i)
            std::fputc(i & 0xff, f);
        std::fclose(f);
    }
    DocumentStream read(std::fopen(path.c_str(), "rb"), STRM_BINARY_DOCUMENT);
    ASSERT_NE(read.GetFile(), nullptr);
    EXPECT_EQ(StreamBytesLeft(&read), 5000);
    // Enough reads to go past a stdio buffer of 4096 bytes, a common size, so the count must
    // follow the logical position and not the place where the buffer ends.
    for (int i = 0; i < 4100; ++i)
        ASSERT_EQ(std::fgetc(read.GetFile()), i & 0xff);
    EXPECT_EQ(StreamBytesLeft(&read), 900);
    // Counts up to a given limit and not to the end of the file: 4200 - 4100 leaves 100.
    EXPECT_EQ(StreamBytesLeftBefore(&read, 4200), 100);
    EXPECT_EQ(std::fgetc(read.GetFile()), 4100 & 0xff);  // the read goes on where it was
    // Opening with "w+b" empties the file, so the count has to start from 0 again and not from the
    // 5000 bytes written before.
    DocumentStream written(std::fopen(path.c_str(), "w+b"), STRM_BINARY_DOCUMENT);
    ASSERT_NE(written.GetFile(), nullptr);
    for (int i = 0; i < 300; ++i)
        std::fputc(i & 0xff, written.GetFile());
    EXPECT_EQ(StreamBytesLeft(&written), 0);  // at the end of what is written, none on the disk yet
    // C requires a seek or flush between writing and reading on the same stream. From position 100
    // of the 300 bytes written, 200 are left.
    ASSERT_EQ(std::fseek(written.GetFile(), 100, SEEK_SET), 0);
    EXPECT_EQ(StreamBytesLeft(&written), 200);
    EXPECT_EQ(std::fgetc(written.GetFile()), 100);
    std::remove(path.c_str());
}

TEST_F(EntFrameTest, FrameVersionByFormat) {
    // Indexed by format: 0 and 1 use frame version 2, 2 to 5 use 3, 6 to 8 use 4, and 9 uses 5.
    // The steps fall where the frame gains the flag mask at format 2 and the aux byte at format 6.
    const int16_t expected[10] = {2, 2, 3, 3, 3, 3, 4, 4, 4, 5};
    for (int16_t f = 0; f <= 9; ++f)
        EXPECT_EQ(FrameVersionFor(f), expected[f]) << f;
    // A format above the highest in the table gets the newest frame version.
    EXPECT_EQ(FrameVersionFor(12), 5);
}

} // namespace
