// Shader records of the document stream: the bytes of empty wrappers, texts and colours, nested
// records, the colour wrapper's settings, texture names, damaged records and prototypes this
// renderer lacks, in both stream forms.
#include "renderdata/shader_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "document/stream/document_stream.h"
#include "math/pt3d.h"
#include "raytrace/li_shader.h"
#include "renderdata/shader_classes.h"
#include "renderdata/shader_ini.h"
#include "spec_fixture.h"

namespace zdtest {
namespace {

// Every test works on the one file path_: Written or WriteBytes fills it and a read stream from
// Open takes it back. A stream has to be closed before the next step opens the same file.
class ShaderRecord : public SpecData {
protected:
    // The caller owns the stream and closes it with the same type it was opened with.
    DocumentStream* Open(int16_t mode, uint8_t type = STRM_PLAIN_BINARY) {
        return STRM_OpenFile(type, mode, path_.c_str(), nullptr, 0);
    }
    // Runs the callback on a write stream and returns the finished file's bytes. The close comes
    // before Read, so nothing still held by the stream is missing from the result.
    template <typename F>
    std::vector<uint8_t> Written(F write, uint8_t type = STRM_PLAIN_BINARY) {
        DocumentStream* s = Open(STRM_MODE_WRITE, type);
        EXPECT_NE(s, nullptr);
        write(s);
        STRM_CloseFile(s, type);
        const std::string bytes = Read(path_);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    void WriteBytes(const std::vector<uint8_t>& bytes) {
        Write(path_, std::string(bytes.begin(), bytes.end()));
    }
    std::string path_ = File("record.bin");
};

TEST_F(ShaderRecord, EmptyWrapperAndRefusedVersions) {
    qenShader empty(0, nullptr);
    // The result tells the two kinds of record apart: 100 for an empty wrapper, 101 for one that
    // holds a shader. The six bytes are the version as a Short (0, 1) and class 0 as a Long; no
    // name, arguments or end Long follow.
    const auto bytes = Written([&](DocumentStream* s) { EXPECT_EQ(empty.WriteRecord(s, STRM_PLAIN_BINARY), 100); });
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 0, 0, 0, 0}));

    // Each record is followed by a marker Long that must still be unread.
    struct Case {
        // The second case is a version 2 and nothing more. The reader must give up right after
        // these two bytes, as reading a class too would swallow the marker.
        std::vector<uint8_t> record;
        int16_t result;
    } cases[] = {{{0, 1, 0, 0, 0, 0}, 100}, {{0, 2}, 100}};
    for (const Case& k : cases) {
        std::vector<uint8_t> data = k.record;
        data.insert(data.end(), {0x12, 0x34, 0x56, 0x78});
        WriteBytes(data);
        DocumentStream* s = Open(STRM_MODE_READ);
        qenShader back(0, nullptr);
        EXPECT_EQ(back.ReadRecord(s, STRM_PLAIN_BINARY), k.result);
        EXPECT_EQ(back.GetHandle(), 0u);
        // Numbers are stored high byte first, so 12 34 56 78 reads as 0x12345678 only if the
        // record took exactly its own bytes.
        EXPECT_EQ(STRM_ReadLong(s, STRM_PLAIN_BINARY), 0x12345678);
        STRM_CloseFile(s, STRM_PLAIN_BINARY);
    }
}

TEST_F(ShaderRecord, TextsAreLengthAndCharacters) {
    // Longer than the 64-byte buffer it is read into below.
    const std::string longName(80, 'q');
    const auto bytes = Written([&](DocumentStream* s) {
        SHADER_WriteString(s, STRM_PLAIN_BINARY, "");
        SHADER_WriteString(s, STRM_PLAIN_BINARY, "ab");
        SHADER_WriteString(s, STRM_PLAIN_BINARY, longName.c_str());
        STRM_WriteLong(s, STRM_PLAIN_BINARY, 7);
    });
    ASSERT_GE(bytes.size(), 7u);
    // The length is a Short that does not count the closing zero. An empty text is just the length
    // 0 without a closing zero, while "ab" is 0, 2, the two letters and a zero.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7), (std::vector<uint8_t>{0, 0, 0, 2, 'a', 'b', 0}));
    DocumentStream* s = Open(STRM_MODE_READ);
    char text[64];
    SHADER_ReadString(s, STRM_PLAIN_BINARY, text, sizeof text);
    EXPECT_STREQ(text, "");
    SHADER_ReadString(s, STRM_PLAIN_BINARY, text, sizeof text);
    EXPECT_STREQ(text, "ab");
    SHADER_ReadString(s, STRM_PLAIN_BINARY, text, sizeof text);
    // The buffer holds 63 characters and the terminator. The other 17 characters and the stored
    // zero must still be taken from the stream, or the Long 7 would be read from the middle of the
    // text.
    EXPECT_EQ(std::string(text), std::string(63, 'q'));
    EXPECT_EQ(STRM_ReadLong(s, STRM_PLAIN_BINARY), 7) << "the long text was read whole";
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
}

TEST_F(ShaderRecord, PlainColourRecordBytes) {
    qenShaderColor c("plain");
    ASSERT_TRUE(c.SetArgColourReal("colour", 1, 0.5, 0));
    const auto bytes = Written([&](DocumentStream* s) { EXPECT_EQ(c.WriteRecord(s, STRM_PLAIN_BINARY), 101); });
    const std::string text(bytes.begin(), bytes.end());
    // version, class 1, "plain", then type 7 and "colour" before the colour bytes.
    const std::string head("\0\1\0\0\0\1\0\5plain\0\0\0\0\7\0\6colour\0", 27);
    // The head is 2 bytes of version, 4 of class, 2 + 5 + 1 for the name, 4 of type and 2 + 6 + 1
    // for the argument name, 27 in all. Its length is given explicitly because the literal starts
    // with a zero. The check must stop the test here, since substr throws when the start lies past
    // the end.
    ASSERT_GE(text.size(), head.size());
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string rest = text.substr(head.size());
    // Green 0.5 times 255 is 127.5, cut to 127 or 7F. The three bytes are searched for, so their
    // exact offset is not fixed by this test.
    EXPECT_NE(rest.find(std::string("\xFF\x7F\x00", 3)), std::string::npos);
    // A type Long of 0 ends the argument list.
    EXPECT_EQ(rest.substr(rest.size() - 4), std::string(4, '\0'));

    DocumentStream* s = Open(STRM_MODE_READ);
    qenShader back(0, nullptr);
    EXPECT_EQ(back.ReadRecord(s, STRM_PLAIN_BINARY), 101);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    RGB8 read;
    ASSERT_TRUE(back.GetArgColour("colour", &read));
    EXPECT_EQ(read.red, 255);
    EXPECT_EQ(read.green, 127);
    EXPECT_EQ(read.blue, 0);
}

TEST_F(ShaderRecord, NestedShadersRoundTripInBothForms) {
    // The same steps run in the binary and the text form, so the type must go along to each stream
    // call, the close included.
    for (uint8_t type : {STRM_PLAIN_BINARY, STRM_PLAIN_ASCII}) {
        qenShaderColor outer("probe");
        qenShaderColor inner("tinted");
        ASSERT_TRUE(inner.SetArgColourReal("tint", 0, 0, 1));
        // The argument's value is a whole shader, written as a record inside the outer record.
        ASSERT_TRUE(outer.SetArgShader("inner", inner));
        ASSERT_TRUE(outer.SetArgInt("count", -5));
        ASSERT_TRUE(outer.SetArgValue("weight", 2.5));
        ASSERT_TRUE(outer.SetArgString("label", "a label"));
        ASSERT_TRUE(outer.SetArgFlag("flag", 1));
        ASSERT_TRUE(outer.SetArgVectorPair("box", Pt3D(1, 2, 3), Pt3D(4, 5, 6)));
        Written([&](DocumentStream* s) {
            EXPECT_EQ(outer.WriteRecord(s, type), 101);
            // The marker shows where the outer record stops. If the inner end Long also ended the
            // outer list, the next Long read would not be 99.
            STRM_WriteLong(s, type, 99);
        }, type);
        DocumentStream* s = Open(STRM_MODE_READ, type);
        qenShader back(0, nullptr);
        EXPECT_EQ(back.ReadRecord(s, type), 101);
        EXPECT_EQ(STRM_ReadLong(s, type), 99) << "the nested record ended in its own end Long";
        STRM_CloseFile(s, type);
        double r, g, b, w;
        // The dotted path reads the tint of the nested shader, so this covers the inner record's
        // content as well as its place.
        ASSERT_TRUE(back.GetArgColourReal("inner.tint", &r, &g, &b));
        EXPECT_NEAR(b, 1.0, 1e-6);
        int32_t count = 0;
        EXPECT_TRUE(back.GetArgInt("count", &count));
        EXPECT_EQ(count, -5);
        EXPECT_TRUE(back.GetArgAsDouble("weight", &w));
        EXPECT_DOUBLE_EQ(w, 2.5);
        char label[32];
        EXPECT_TRUE(back.GetArgString("label", label, sizeof label));
        EXPECT_STREQ(label, "a label");
        Pt3D low, high;
        EXPECT_TRUE(back.GetArgVectorPair("box", &low, &high));
        EXPECT_EQ(high.y, 5);
        // An argument the writer cannot store is logged as class, prototype and name. It does not
        // fail the record: the write still gave 101 and the rest was read back.
        EXPECT_TRUE(Logged("Could Not Write Arg: Color.probe.small"));
    }
}

TEST_F(ShaderRecord, ColourWrapperSettings) {
    qenShaderColor c("plain");
    c.SetUseEntityColor(0);
    c.SetObjColorArg(1, "colour", 0.5);
    const auto bytes = Written([&](DocumentStream* s) { SHADER_WriteColorRecord(c, s, STRM_PLAIN_BINARY); });
    ASSERT_GE(bytes.size(), 5u);
    // The bytes are a version Short (0, 1), the entity colour byte 0, and then the version Short
    // (0, 1) that opens the shader record. With the byte at 0, the object colour name and factor
    // set above are not written.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5), (std::vector<uint8_t>{0, 1, 0, 0, 1}))
        << "the byte, then straight the shader record";
    qenShaderColor back;
    // Values unlike those in the writer, to show that a record without these settings leaves the
    // reader's own in place.
    back.SetObjColorArg(1, "kept", 0.75);
    DocumentStream* s = Open(STRM_MODE_READ);
    EXPECT_EQ(SHADER_ReadColorRecord(back, s, STRM_PLAIN_BINARY), 101);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    EXPECT_EQ(back.GetUseEntityColor(), 0);
    EXPECT_STREQ(back.GetObjColorArg(1), "kept");
    EXPECT_DOUBLE_EQ(back.GetObjColorMult(1), 0.75);

    // With the byte at 1 the object colour settings are in the record, so now "kept" is replaced
    // by the "colour" set at the start of the test.
    c.SetUseEntityColor(1);
    c.SetObjColorArg(2, "tint", 0.25);
    Written([&](DocumentStream* w) { SHADER_WriteColorRecord(c, w, STRM_PLAIN_BINARY); });
    s = Open(STRM_MODE_READ);
    EXPECT_EQ(SHADER_ReadColorRecord(back, s, STRM_PLAIN_BINARY), 101);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    EXPECT_STREQ(back.GetObjColorArg(1), "colour");
    EXPECT_STREQ(back.GetObjColorArg(2), "tint");
    EXPECT_DOUBLE_EQ(back.GetObjColorMult(2), 0.25);
}

TEST_F(ShaderRecord, FileNamesLoseTheirFolders) {
    const std::string textures = FolderDir(12);
    Write(textures + "wood.jpg", "x");
    qenShaderColor c("wrapped image");
    // A path with backslashes and a parent step: only its last part, wood.jpg, may reach the
    // record.
    ASSERT_TRUE(c.SetArgString("file name", "D:\\elsewhere\\..\\wood.jpg"));
    Written([&](DocumentStream* s) { c.WriteRecord(s, STRM_PLAIN_BINARY); });
    EXPECT_EQ(Read(path_).find("elsewhere"), std::string::npos);
    DocumentStream* s = Open(STRM_MODE_READ);
    qenShader back(0, nullptr);
    EXPECT_EQ(back.ReadRecord(s, STRM_PLAIN_BINARY), 101);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    char value[256];
    ASSERT_TRUE(back.GetArgString("file name", value, sizeof value));
    // Reading puts the folder of this installation in front of the bare name, so a record made
    // elsewhere finds its texture here.
    EXPECT_EQ(std::string(value), textures + "wood.jpg");
}

TEST_F(ShaderRecord, DamagedRecordsEndCleanly) {
    // A type outside the table is reported and the reading goes on with the next type.
    const std::vector<uint8_t> unknown = {0, 1, 0, 0, 0, 1, 0, 5, 'p', 'l', 'a', 'i', 'n', 0,
                                          0, 0, 0, 77, 0, 1, 'z', 0, 0, 0, 0, 0};
    // The type 77 is followed by the name "z" and directly by the end Long, with no value. The
    // reader therefore has to take up the next type right behind the name.
    WriteBytes(unknown);
    DocumentStream* s = Open(STRM_MODE_READ);
    qenShader back(0, nullptr);
    EXPECT_EQ(back.ReadRecord(s, STRM_PLAIN_BINARY), 101);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    EXPECT_TRUE(Logged("Could Not Read Arg: Color.plain.z"));

    // Records nested deeper than the limit, and a record cut short.
    std::vector<uint8_t> deep;
    // Each round adds 26 bytes: a "probe" record whose argument "inner" of type 52, a shader, is
    // the record of the next round. No round has an end Long.
    for (int i = 0; i < 40; ++i)
        deep.insert(deep.end(), {0, 1, 0, 0, 0, 1, 0, 5, 'p', 'r', 'o', 'b', 'e', 0, 0, 0, 0, 52, 0, 5, 'i', 'n', 'n', 'e', 'r', 0});
    // The cut at 9 keeps version, class, the name length 5 and only the letter p. The cut at 3
    // ends inside the class Long.
    for (size_t cut : {deep.size(), size_t(9), size_t(3)}) {
        WriteBytes(std::vector<uint8_t>(deep.begin(), deep.begin() + static_cast<long>(cut)));
        s = Open(STRM_MODE_READ);
        qenShader nested(0, nullptr);
        // The failure of an inner record reaches the outermost one, which reports 100 like an
        // empty wrapper.
        EXPECT_EQ(nested.ReadRecord(s, STRM_PLAIN_BINARY), 100) << cut;
        STRM_CloseFile(s, STRM_PLAIN_BINARY);
    }
}

TEST_F(ShaderRecord, UnknownPrototypesKeepTheirArguments) {
    qenShaderColor opaque;
    // No prototype is called "velvet", so the wrapper gets an opaque shader that merely carries
    // its names and arguments.
    ASSERT_TRUE(SHADER_CreateOrOpaque(opaque, kShaderClassColor, "velvet"));
    ASSERT_EQ(rt::LiShaderSetArg(opaque.GetHandle(), "pile", rt::LiValue::Double(0.25)), rt::kLiOk);
    ASSERT_EQ(rt::LiShaderSetArg(opaque.GetHandle(), "sheen", rt::LiValue::Triple(rt::kLiColour, 1, 0, 0)), rt::kLiOk);
    const auto first = Written([&](DocumentStream* s) { EXPECT_EQ(opaque.WriteRecord(s, STRM_PLAIN_BINARY), 101); });
    DocumentStream* s = Open(STRM_MODE_READ);
    qenShader back(0, nullptr);
    EXPECT_EQ(back.ReadRecord(s, STRM_PLAIN_BINARY), 101);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    EXPECT_EQ(rt::LiShaderIsOpaque(back.GetHandle()), 1);
    const auto second = Written([&](DocumentStream* w) { back.WriteRecord(w, STRM_PLAIN_BINARY); });
    // Equal bytes after reading and writing again show that names, types, values and the order of
    // the arguments all survived.
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace zdtest
