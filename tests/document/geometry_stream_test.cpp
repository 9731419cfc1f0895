// Tests of the stored forms of points, float points and matrices in the document stream.
#include "math/matrix3d.h"
#include "math/pt3d.h"

#include <gtest/gtest.h>

#include <string>

#include "common/test_support.h"
#include "document/stream/document_stream.h"

namespace {

// Pins down the exact stored form of points, float points and matrices, then reads the same bytes
// back into other objects. A test writes through a stream, closes it so that the file is complete,
// and then inspects the raw bytes or reopens the path for reading. Reads must follow the order and
// the form of the writes. Values are mostly compared for equality, with a small tolerance for
// matrix numbers that the text form rounds.
void ExpectPt(const Pt3D& p, double x, double y, double z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

class Pt3DStream : public ::testing::Test {
protected:
    DocumentStream* OpenWrite(uint8_t t) {
        return STRM_OpenFile(t, STRM_MODE_WRITE, path_.c_str(), nullptr, 0);
    }
    DocumentStream* OpenRead(uint8_t t) {
        return STRM_OpenFile(t, STRM_MODE_READ, path_.c_str(), nullptr, 0);
    }
    zdtest::TempDir dir_;
    // Built from dir_, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string path_ = dir_.file("pt.dat");
};

TEST_F(Pt3DStream, BinaryPointIsTwentyFourBigEndianBytes) {
    DocumentStream* s = OpenWrite(STRM_BINARY_DOCUMENT);
    EXPECT_EQ(Pt3D(1, 2, 3).WriteGroup(s, STRM_BINARY_DOCUMENT, "Origin"), 1);
    STRM_CloseFile(s, STRM_BINARY_DOCUMENT);
    const std::string bytes = zdtest::ReadFileBytes(path_);
    ASSERT_EQ(bytes.size(), 24u);
    // The length 24 is given because the data holds zero bytes; without it the string would end
    // after 3F F0. These are the doubles 1, 2 and 3 with the high byte first.
    EXPECT_EQ(bytes, std::string("\x3F\xF0\0\0\0\0\0\0"
                                 "\x40\0\0\0\0\0\0\0"
                                 "\x40\x08\0\0\0\0\0\0",
                                 24));
    // In binary the group leaves no trace: both readers read it.
    for (bool grouped : {false, true}) {
        s = OpenRead(STRM_BINARY_DOCUMENT);
        Pt3D p;
        EXPECT_EQ(grouped ? p.ReadGroup(s, STRM_BINARY_DOCUMENT, nullptr) : p.Read(s, STRM_BINARY_DOCUMENT), 1);
        ExpectPt(p, 1, 2, 3);
        STRM_CloseFile(s, STRM_BINARY_DOCUMENT);
    }
}

TEST_F(Pt3DStream, AsciiGroupForm) {
    DocumentStream* s = OpenWrite(STRM_ASCII_DOCUMENT);
    Pt3D(1, -2.5, 0.1).WriteGroup(s, STRM_ASCII_DOCUMENT, "Origin");
    Pt3D(4, 5, 6).Write(s, STRM_ASCII_DOCUMENT);
    DPt3D(0.5f, 1, 2).WriteGroup(s, STRM_ASCII_DOCUMENT, "Normal");
    STRM_CloseFile(s, STRM_ASCII_DOCUMENT);
    // A group is a heading line, the three numbers on one line and a closing # line, while a bare
    // Write puts each number on a line of its own with no marks. Doubles are 26 wide with 16
    // decimals, floats 18 wide with 8.
    EXPECT_EQ(zdtest::ReadFileBytes(path_),
              "\n# Origin\n"
              "        1.0000000000000000        -2.5000000000000000         0.1000000000000000 "
              "\n#\n"
              "        4.0000000000000000\n"
              "        5.0000000000000000\n"
              "        6.0000000000000000\n"
              "\n# Normal\n"
              "        0.50000000         1.00000000         2.00000000 "
              "\n#\n");
    s = OpenRead(STRM_ASCII_DOCUMENT);
    Pt3D p, q;
    DPt3D d;
    // The name given here differs from the stored Origin and the read still succeeds, so headings
    // are skipped, not matched. The closing # must be consumed too, or the bare read of q would
    // not start at 4.
    EXPECT_EQ(p.ReadGroup(s, STRM_ASCII_DOCUMENT, "ignored"), 1);
    EXPECT_EQ(q.Read(s, STRM_ASCII_DOCUMENT), 1);
    EXPECT_EQ(d.ReadGroup(s, STRM_ASCII_DOCUMENT, nullptr), 1);
    ExpectPt(p, 1, -2.5, 0.1);
    ExpectPt(q, 4, 5, 6);
    EXPECT_EQ(d.x, 0.5f);
    EXPECT_EQ(d.z, 2.0f);
    STRM_CloseFile(s, STRM_ASCII_DOCUMENT);

    // Without the group reader the heading lines are taken for numbers.
    s = OpenRead(STRM_ASCII_DOCUMENT);
    Pt3D wrong;
    wrong.Read(s, STRM_ASCII_DOCUMENT);
    EXPECT_NE(wrong.x, 1.0);
    STRM_CloseFile(s, STRM_ASCII_DOCUMENT);
}

TEST_F(Pt3DStream, FloatPointBinaryRoundTrip) {
    DocumentStream* s = OpenWrite(STRM_PLAIN_BINARY);
    DPt3D(1, -0.1f, 3e-20f).Write(s, STRM_PLAIN_BINARY);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    // 1.0f is 3F 80 00 00, so the plain binary form stores the high byte first as well. The length
    // 4 keeps the two zero bytes in the expected string.
    EXPECT_EQ(zdtest::ReadFileBytes(path_).substr(0, 4), std::string("\x3F\x80\0\0", 4));
    s = OpenRead(STRM_PLAIN_BINARY);
    DPt3D d;
    d.Read(s, STRM_PLAIN_BINARY);
    EXPECT_EQ(d.y, -0.1f);
    EXPECT_EQ(d.z, 3e-20f);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
}

TEST(Pt3DStreamNull, NullStreamLeavesThePoint) {
    // Starts with non-zero coordinates so that a read that cleared the point before noticing the
    // null stream would be caught below.
    Pt3D p(1, 2, 3);
    EXPECT_EQ(p.Write(nullptr, 2), 0);
    EXPECT_EQ(p.WriteGroup(nullptr, 1, "x"), 0);
    EXPECT_EQ(p.Read(nullptr, 2), 0);
    EXPECT_EQ(p.ReadGroup(nullptr, 1, "x"), 0);
    ExpectPt(p, 1, 2, 3);
    DPt3D d(1, 2, 3);
    EXPECT_EQ(d.Read(nullptr, 2), 0);
    EXPECT_EQ(d.x, 1.0f);
}

class Matrix3DStream : public ::testing::Test {
protected:
    zdtest::TempDir dir_;
    std::string path_ = dir_.file("m.dat");
};

TEST_F(Matrix3DStream, BinaryIdentityRecord) {
    DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, path_.c_str(), nullptr, 0);
    EXPECT_EQ(Matrix3D().Write(s, STRM_BINARY_DOCUMENT), 1);
    STRM_CloseFile(s, STRM_BINARY_DOCUMENT);
    const std::string bytes = zdtest::ReadFileBytes(path_);
    // 16 elements of 8 bytes make 128, the type 2, scale and angle 16, two axes and the origin 72:
    // 218 in all.
    ASSERT_EQ(bytes.size(), 218u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x3F\xF0\0\0\0\0\0\0", 8));
    EXPECT_EQ(bytes.substr(8, 8), std::string(8, '\0'));
    EXPECT_EQ(bytes.substr(120, 8), std::string("\x3F\xF0\0\0\0\0\0\0", 8));  // m33
    EXPECT_EQ(bytes.substr(128, 2), std::string("\x80\x20", 2));  // type 32 with bit 0x8000
    EXPECT_EQ(bytes.substr(130, 8), std::string("\x3F\xF0\0\0\0\0\0\0", 8));  // scale 1
    EXPECT_EQ(bytes.substr(138), std::string(80, '\0'));  // angle, axes and origin
}

TEST_F(Matrix3DStream, RoundTripInBothForms) {
    Matrix3D m;
    const Pt3D p(1.25, -2, 3);
    MakeAxisRotation(&p, Pt3D(1, 2, 3), 33.0, &m);
    // The Y axis and the scale are set by hand to values that text holds exactly, so they can be
    // compared for equality after either form.
    m.SetYAxis(Pt3D(0.5, 0.25, 0.125));
    m.SetScale(3.5);
    for (uint8_t t : {STRM_ASCII_DOCUMENT, STRM_BINARY_DOCUMENT}) {
        SCOPED_TRACE(int(t));
        DocumentStream* s = STRM_OpenFile(t, STRM_MODE_WRITE, path_.c_str(), nullptr, 0);
        m.WriteGroup(s, t, "View matrix");
        // A marker behind the record: if the group read took too few or too many bytes, the next
        // short would not be 17.
        STRM_WriteShort(s, t, 17);
        STRM_CloseFile(s, t);
        s = STRM_OpenFile(t, STRM_MODE_READ, path_.c_str(), nullptr, 0);
        Matrix3D r;
        EXPECT_EQ(r.ReadGroup(s, t, nullptr), 1);
        EXPECT_EQ(STRM_ReadShort(s, t), 17);
        STRM_CloseFile(s, t);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // Binary keeps all bits of a double. Text keeps 16 decimals, which can be off by
                // half of 1e-16, hence the tolerance.
                if (t == STRM_BINARY_DOCUMENT)
                    EXPECT_EQ(r.m[i][j], m.m[i][j]);
                else
                    EXPECT_NEAR(r.m[i][j], m.m[i][j], 1e-16);
            }
        EXPECT_EQ(r.GetType(), MATRIX_ROTATION);
        EXPECT_EQ(r.GetScale(), 3.5);
        EXPECT_EQ(r.GetAngle(), 33.0);
        ExpectPt(r.GetOrigin(), 1.25, -2, 3);
        ExpectPt(r.GetYAxis(), 0.5, 0.25, 0.125);
        EXPECT_NEAR(r.GetXAxis().z, m.GetXAxis().z, 1e-16);
    }
}

TEST_F(Matrix3DStream, AsciiLayout) {
    DocumentStream* s = STRM_OpenFile(STRM_ASCII_DOCUMENT, STRM_MODE_WRITE, path_.c_str(), nullptr, 0);
    Matrix3D().Write(s, STRM_ASCII_DOCUMENT);
    STRM_CloseFile(s, STRM_ASCII_DOCUMENT);
    const std::string one = "        1.0000000000000000 ", zero = "        0.0000000000000000 ";
    // The type line shows -32736 because the type is stored as a signed 16-bit number: 0x8020 is
    // 32800, and 32800 - 65536 = -32736.
    const std::string want = "\n# row 1\n" + one + zero + zero + zero + "\n#\n" +
                             "\n# row 2\n" + zero + one + zero + zero + "\n#\n" +
                             "\n# row 3\n" + zero + zero + one + zero + "\n#\n" +
                             "\n# row 4\n" + zero + zero + zero + one + "\n#\n" +
                             "\n# type, scalar, angle\n-32736 " + one + zero + "\n#\n" +
                             "\n# XAxis\n" + zero + zero + zero + "\n#\n" +
                             "\n# YAxis\n" + zero + zero + zero + "\n#\n" +
                             "\n# Origin\n" + zero + zero + zero + "\n#\n";
    EXPECT_EQ(zdtest::ReadFileBytes(path_), want);
}

TEST_F(Matrix3DStream, RecordWithoutPointGroupsKeepsAxes) {
    DocumentStream* s = STRM_OpenFile(STRM_PLAIN_BINARY, STRM_MODE_WRITE, path_.c_str(), nullptr, 0);
    // Builds a record by hand. i % 5 is 0 for 0, 5, 10 and 15, the diagonal of the 4 by 4 matrix,
    // so m[1][1] is 2.
    for (int i = 0; i < 16; ++i)
        STRM_WriteDouble(s, STRM_PLAIN_BINARY, i % 5 == 0 ? 2.0 : 0.0);
    STRM_WriteShort(s, STRM_PLAIN_BINARY, MATRIX_SCALE);  // bit 0x8000 clear
    STRM_WriteDouble(s, STRM_PLAIN_BINARY, 2.0);
    STRM_WriteDouble(s, STRM_PLAIN_BINARY, 0.0);
    // Follows the angle directly, where the axes would begin in a record with bit 0x8000 set.
    // Reading it back as 99 shows that Read stopped in time.
    STRM_WriteShort(s, STRM_PLAIN_BINARY, 99);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    s = STRM_OpenFile(STRM_PLAIN_BINARY, STRM_MODE_READ, path_.c_str(), nullptr, 0);
    Matrix3D r;
    r.SetOrigin(Pt3D(7, 8, 9));
    r.SetXAxis(Pt3D(1, 0, 0));
    EXPECT_EQ(r.Read(s, STRM_PLAIN_BINARY), 1);
    EXPECT_EQ(r.GetType(), MATRIX_SCALE);
    EXPECT_EQ(r.m[1][1], 2.0);
    EXPECT_EQ(r.GetScale(), 2.0);
    ExpectPt(r.GetOrigin(), 7, 8, 9);
    ExpectPt(r.GetXAxis(), 1, 0, 0);
    EXPECT_EQ(STRM_ReadShort(s, STRM_PLAIN_BINARY), 99);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    EXPECT_EQ(r.Read(nullptr, 2), 0);
    EXPECT_EQ(r.Write(nullptr, 2), 0);
}

} // namespace
