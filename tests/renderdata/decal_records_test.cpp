// Decal specification files (the four parts in order, their fall-backs and failures) and the
// decal's document record (format by document version, refused formats, fields read without
// change, damaged records).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/app_folders.h"
#include "base/log.h"
#include "decal_fixture.h"
#include "document/stream/document_stream.h"

namespace zdtest {
namespace {

// The tests push decals through real files and look at what the decal holds afterwards.
// Specification text goes through Spec and ReadSpecFile, and records go through Write, which runs
// a caller's body on an open stream, and then Read, which loads those bytes into a decal. Record
// builds a valid start of a record by hand, so a test can choose the format and the mode fields
// that follow. A refused or damaged record shows as ENT_RECORD_DROP, a complete one as
// ENT_RECORD_DONE. The appender at the top keeps log lines in memory, so that a refusal can be
// checked there too.
class MemoryAppender : public Log::IAppender {
public:
    explicit MemoryAppender(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter& formatter, const LogRecord& record) override {
        std::ostringstream out;
        formatter.Format(out, record);
        lines_->push_back(out.str());
    }

private:
    std::vector<std::string>* lines_;
};

class DecalRecordTest : public DecalTest {
protected:
    void TearDown() override {
        // The sink added by a test points at lines_, which dies with this fixture, so the log has
        // to let go of it before the next test runs.
        LogManager::Reset();
        DecalTest::TearDown();
    }
    std::vector<std::string> lines_;  // outlives the log, which posts when it is reset
    // Every call overwrites the same file, so a returned path stands for the latest text only and
    // has to be read before Spec is called again.
    std::string Spec(const std::string& text) {
        const std::string path = pictures_.file("decal.ini");
        std::ofstream(path, std::ios::trunc) << text;
        return path;
    }
    // Writes through a stream of the form (binary unless given) and answers the bytes.
    std::string Write(const std::function<void(DocumentStream*)>& body, uint8_t form = STRM_BINARY_DOCUMENT) {
        const std::string path = pictures_.file("record.zd");
        DocumentStream* s = STRM_OpenFile(form, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
        // This has to be EXPECT: a fatal ASSERT returns without a value, which does not compile in
        // a function that returns a string.
        EXPECT_NE(s, nullptr);
        body(s);
        // The stream is closed before the file is opened for reading, so that everything written
        // has reached it.
        STRM_CloseFile(s, form);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int16_t Read(const std::string& bytes, qenRenderDecal* d, uint8_t form = STRM_BINARY_DOCUMENT) {
        const std::string path = pictures_.file("read.zd");
        // The temporary stream ends with this statement, which closes the file before
        // STRM_OpenFile opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        DocumentStream* s = STRM_OpenFile(form, STRM_MODE_READ, path.c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        // The result is held until the stream is closed, so a record that was handed back does not
        // leave the file open.
        const int16_t result = d->ReadData(s, form);
        STRM_CloseFile(s, form);
        return result;
    }
    // A record of the given format whose mask and logo parts the caller writes.
    std::string Record(int16_t format, const std::function<void(DocumentStream*)>& modes) {
        // The fields go out in the order in which ReadData takes them: format, face 4, u and v,
        // the lockNormal byte 0, the autoWrap byte 1, rotation, width 2 and height 3. The callback
        // then adds crop, wrap, mask and logo. A change of order or width here shifts every field
        // after it.
        return Write([&](DocumentStream* s) {
            const uint8_t t = STRM_BINARY_DOCUMENT;
            const int64_t block = STRM_BeginBlock(s, t);
            STRM_WriteShort(s, t, format);
            STRM_WriteLong(s, t, 4);
            STRM_WriteDouble(s, t, 0.25);
            STRM_WriteDouble(s, t, 0.75);
            STRM_WriteByte(s, t, 0);
            STRM_WriteByte(s, t, 1);
            STRM_WriteDouble(s, t, 30);
            STRM_WriteDouble(s, t, 2);
            STRM_WriteDouble(s, t, 3);
            modes(s);
            // Closing the block completes the length field that stands before the format, so it
            // must come after the last field.
            STRM_EndBlock(s, t, block);
        });
    }
};

// Mode names are matched without regard to case. An unknown name fails the read and leaves both
// the mode and autoWrap as they were.
TEST_F(DecalRecordTest, WrapModeAutoKeepsAutoWrapAndANamedModeClearsIt) {
    struct Case {
        const char* mode;
        bool result;
        int16_t autoWrap;
        int16_t wrap;
    } cases[] = {{"auto", true, 1, DECAL_WRAP_PLANAR},
                 {"AUTO", true, 1, DECAL_WRAP_PLANAR},
                 {"Planar", true, 0, DECAL_WRAP_PLANAR},
                 {"cylindrical", true, 0, DECAL_WRAP_CYLINDRICAL},
                 {"Shader", true, 0, DECAL_WRAP_SHADER},
                 {"Sideways", false, 1, DECAL_WRAP_PLANAR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        qenRenderDecal d;
        // The logo colour is there because a Color logo without one fails the read, which would
        // hide the result of the wrap mode.
        EXPECT_EQ(d.ReadSpecFile(Spec(std::string("[Decal]\nWrapMode=") + c.mode +
                                      "\nWidth=2.5\n[Logo]\nColor.rgb=1,0,0\n")
                                     .c_str()),
                  c.result);
        EXPECT_EQ(d.Placement().autoWrap, c.autoWrap);
        EXPECT_EQ(d.GetWrapMode(), c.wrap);
        // The size keys are read only when every part was applied.
        EXPECT_EQ(d.GetWidth(), c.result ? 2.5 : 1.0);
    }
}

TEST_F(DecalRecordTest, SpecPartsFallBackAndFailInOrder) {
    {
        // No mask key: the Factor mask with opaqueness 0.
        qenRenderDecal d;
        EXPECT_TRUE(d.ReadSpecFile(Spec("[Decal]\n[Logo]\nColor.rgb=0,0,1\n").c_str()));
        EXPECT_EQ(d.GetMaskMode(), DECAL_MASK_FACTOR);
        EXPECT_DOUBLE_EQ(d.GetMaskOpaqueness(), 0.0);
        EXPECT_EQ(d.GetLogoMode(), DECAL_LOGO_COLOR);
        // The start values lie outside the range of a colour, so a call that wrote nothing could
        // not pass for blue.
        double r = -1, g = -1, b = -1;
        ASSERT_TRUE(d.LogoShader().GetArgColourReal("colour", &r, &g, &b));
        EXPECT_EQ(b, 1.0);
        EXPECT_EQ(r, 0.0);
    }
    {
        // A Shader crop without a type takes the Tile crop with the section's edge blends.
        qenRenderDecal d;
        // CropSection sends the reader to [Edges] instead of the default section. The two blends
        // differ so that swapped s and t would show.
        EXPECT_TRUE(d.ReadSpecFile(
            Spec("[Decal]\nCropMode=Shader\nCropSection=Edges\n[Edges]\nType=\nHEdgeBlend=0.125\n"
                 "VEdgeBlend=0.5\n[Logo]\nColor.rgb=1,1,1\n")
                .c_str()));
        EXPECT_EQ(d.GetCropMode(), DECAL_CROP_TILE);
        double s = 0, t = 0;
        ASSERT_TRUE(d.CropShader().GetArgAsDouble("s fuzz", &s));
        ASSERT_TRUE(d.CropShader().GetArgAsDouble("t fuzz", &t));
        EXPECT_EQ(s, 0.125);
        EXPECT_EQ(t, 0.5);
    }
    {
        // A logo mode that is no row fails after crop, wrap and mask were applied; the size
        // keys stay unread.
        qenRenderDecal d;
        // These sizes differ from the defaults and from the file's 9, so the checks below tell
        // unread keys from keys that were read or reset.
        d.SetWidth(4);
        d.SetHeight(5);
        EXPECT_FALSE(d.ReadSpecFile(Spec("[Decal]\nWrapMode=Spherical\nMaskMode=Factor\nLogoMode=Banner\n"
                                         "Width=9\nHeight=9\n[Mask]\nFactor.Opaqueness=0.5\n")
                                        .c_str()));
        // The parts applied before the failure stay applied; nothing is rolled back. A caller that
        // gets false holds a decal that is partly changed.
        EXPECT_EQ(d.GetCropMode(), DECAL_CROP_TILE);
        EXPECT_EQ(d.GetWrapMode(), DECAL_WRAP_SPHERICAL);
        EXPECT_DOUBLE_EQ(d.GetMaskOpaqueness(), 0.5);
        EXPECT_EQ(d.GetLogoMode(), 0);
        EXPECT_EQ(d.GetWidth(), 4.0);
        EXPECT_EQ(d.GetHeight(), 5.0);
    }
    {
        // A Color logo without its colour fails; a missing file fails the constructor's read
        // without stopping it.
        qenRenderDecal d;
        // With no keys at all the logo is the part that fails, since crop, wrap and mask each have
        // a fall-back.
        EXPECT_FALSE(d.ReadSpecFile(Spec("[Decal]\n").c_str()));
        qenRenderDecal e(pictures_.file("none.ini").c_str());
        EXPECT_EQ(e.GetWrapMode(), DECAL_WRAP_PLANAR);
    }
}

TEST_F(DecalRecordTest, RecordFormatFollowsTheDocumentVersionAndReadsBack) {
    const std::string stencil = WritePicture("stamp.bmp", 1, 1, [](int, uint8_t* p) { p[3] = 255; });
    struct Case {
        int16_t version;
        int16_t format;
    } cases[] = {{8, 1}, {9, 2}, {12, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        qenRenderDecal d;
        d.Placement().faceId = 17;
        d.Placement().u = 0.5;
        d.Placement().lockNormal = 0;
        d.SetRotation(12);
        d.SetWidth(2);
        d.SetHeight(0.5);
        // The blends are powers of two, which float and double both hold exactly, so the value
        // read back can be compared with EXPECT_EQ.
        d.SetCropTile(0.25, 0.125);
        d.SetWrapMode(DECAL_WRAP_CYLINDRICAL, 0);
        d.SetMaskStencilFile(stencil.c_str());
        d.SetLogoColor(RGB8(0, 255, 0));
        const std::string bytes = Write([&](DocumentStream* s) {
            EXPECT_EQ(d.WriteData(s, STRM_BINARY_DOCUMENT, c.version), ENT_RECORD_DONE);
        });
        // The length field, then the format.
        ASSERT_GE(bytes.size(), 6u);
        // The first four bytes are the block length. The format follows with its high byte first,
        // so format 2 is stored as 0 and 2 and gives (0 << 8) | 2.
        EXPECT_EQ((static_cast<uint8_t>(bytes[4]) << 8) | static_cast<uint8_t>(bytes[5]), c.format);
        qenRenderDecal back;
        ASSERT_EQ(Read(bytes, &back), ENT_RECORD_DONE);
        EXPECT_EQ(back.Placement().faceId, 17);
        EXPECT_EQ(back.Placement().u, 0.5);
        EXPECT_EQ(back.Placement().lockNormal, 0);
        EXPECT_EQ(back.GetRotation(), 12.0);
        EXPECT_EQ(back.GetWidth(), 2.0);
        EXPECT_EQ(back.GetHeight(), 0.5);
        EXPECT_EQ(back.GetCropMode(), DECAL_CROP_TILE);
        double t = 0;
        ASSERT_TRUE(back.CropShader().GetArgAsDouble("t fuzz", &t));
        EXPECT_EQ(t, 0.125);
        EXPECT_EQ(back.GetWrapMode(), DECAL_WRAP_CYLINDRICAL);
        EXPECT_EQ(back.GetMaskMode(), DECAL_MASK_STENCIL);
        // The mask comes back under its bare file name, without a folder.
        EXPECT_STREQ(back.GetMaskStencilFile(), "stamp.bmp");
        EXPECT_EQ(back.GetLogoMode(), DECAL_LOGO_COLOR);
    }
}

TEST_F(DecalRecordTest, RefusedAndDamagedRecords) {
    std::vector<std::string>& lines = lines_;
    LogManager::Instance().AddSink(new Log::Sink(new MemoryAppender(&lines), new Log::LineFormatter));
    {
        qenRenderDecal d;
        // Format 3 is refused before a field is taken: the face stays at -1 although the record
        // holds 4.
        EXPECT_EQ(Read(Record(3, [](DocumentStream*) {}), &d), ENT_RECORD_DROP);
        EXPECT_EQ(d.Placement().faceId, -1);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("AAA"), std::string::npos);
    }
    {
        // A text mask is read, its string consumed, and nothing changes; the logo after it
        // is still read in step.
        qenRenderDecal d;
        // If the string were left in the stream, the next short would be taken from its bytes and
        // the logo mode would be wrong. The logo check below therefore also proves that the text
        // was consumed.
        const std::string bytes = Record(2, [](DocumentStream* s) {
            const uint8_t t = STRM_BINARY_DOCUMENT;
            STRM_WriteShort(s, t, 0);
            STRM_WriteShort(s, t, DECAL_WRAP_SPHERICAL);
            STRM_WriteShort(s, t, DECAL_MASK_TEXT);
            STRM_WriteString(s, t, "CAUTION");
            STRM_WriteShort(s, t, DECAL_LOGO_COLOR);
        });
        ASSERT_EQ(Read(bytes, &d), ENT_RECORD_DONE);
        EXPECT_EQ(d.GetMaskMode(), 0);
        EXPECT_STREQ(d.GetMaskText(), "");
        EXPECT_EQ(d.GetLogoMode(), DECAL_LOGO_COLOR);
        EXPECT_EQ(d.GetWrapMode(), DECAL_WRAP_SPHERICAL);
        // These values come from the fixed start of Record. Its two bytes are 0 and 1, so the
        // checks also hold the order of lockNormal and autoWrap.
        EXPECT_EQ(d.Placement().faceId, 4);
        EXPECT_EQ(d.Placement().autoWrap, 1);
        EXPECT_EQ(d.Placement().lockNormal, 0);
    }
    {
        // Cut short inside the mode fields: handed back, the fields read so far kept.
        const std::string whole = Record(2, [](DocumentStream* s) {
            STRM_WriteShort(s, STRM_BINARY_DOCUMENT, DECAL_CROP_TILE);
            STRM_WriteDouble(s, STRM_BINARY_DOCUMENT, 0.5);
        });
        qenRenderDecal d;
        // The cut falls in the blend value after the crop mode. The width 2.0 was read before it
        // and stays, while the crop mode remains 0 because it is not set until its values are
        // complete.
        EXPECT_EQ(Read(whole.substr(0, whole.size() - 4), &d), ENT_RECORD_DROP);
        EXPECT_EQ(d.GetWidth(), 2.0);
        EXPECT_EQ(d.GetCropMode(), 0);
        // Every shorter cut is handed back too.
        for (size_t n = 0; n + 4 < whole.size(); ++n) {
            qenRenderDecal e;
            EXPECT_EQ(Read(whole.substr(0, n), &e), ENT_RECORD_DROP) << n;
        }
    }
}

// The four "Shader" modes take their shaders' own arguments from the spec file's sections and
// keep them, hooked into the decal's network, through the document record.
TEST_F(DecalRecordTest, ShaderModesKeepTheirArgumentsThroughSpecFilesAndRecords) {
    qenRenderDecal d;
    // No section keys are given, so each part takes its arguments from its default section:
    // [Crop], [Wrap], [Mask] and [Logo].
    ASSERT_TRUE(d.ReadSpecFile(Spec("[Decal]\nCropMode=Shader\nWrapMode=Shader\nMaskMode=Shader\nLogoMode=Shader\n"
                                    "[Crop]\nType=wrapped square\nt fuzz=0.25\n[Wrap]\nType=uv\nu scale=3\n"
                                    "[Mask]\nType=plain\ncolour=0,0,255\n[Logo]\nType=grid\ngrid size=0.2\n")
                                   .c_str()));
    struct Arg {
        // Lambdas without captures convert to this function pointer, so one table can name a
        // shader of whichever decal is being checked, the first one or one read back. The mask is
        // checked apart because its colour has three parts.
        qenShader& (*shader)(qenRenderDecal&);
        const char* name;
        double value;
    };
    const Arg args[] = {{[](qenRenderDecal& x) -> qenShader& { return x.CropShader(); }, "t fuzz", 0.25},
                        {[](qenRenderDecal& x) -> qenShader& { return x.TextureSpace(); }, "u scale", 3.0},
                        {[](qenRenderDecal& x) -> qenShader& { return x.LogoShader(); }, "grid size", 0.2}};
    const auto expectShaders = [&](qenRenderDecal& x) {
        EXPECT_EQ(x.GetCropMode(), DECAL_CROP_SHADER);
        EXPECT_EQ(x.GetWrapMode(), DECAL_WRAP_SHADER);
        EXPECT_EQ(x.GetMaskMode(), DECAL_MASK_SHADER);
        EXPECT_EQ(x.GetLogoMode(), DECAL_LOGO_SHADER);
        for (const Arg& a : args) {
            double v = 0;
            EXPECT_TRUE(a.shader(x).GetArgAsDouble(a.name, &v)) << a.name;
            // 0.2 has no exact binary form, and a float differs from the double in about the ninth
            // decimal place, so this comparison needs a tolerance.
            EXPECT_NEAR(v, a.value, 1e-6) << a.name;
        }
        // The start values are the opposite of the expected blue, so an argument that was not
        // written fails.
        double r = 1, g = 1, b = 0;
        ASSERT_TRUE(x.MaskShader().GetArgColourReal("colour", &r, &g, &b));
        EXPECT_EQ(r + g, 0.0);
        EXPECT_EQ(b, 1.0);
        // Each shader is the one the network draws with.
        const auto held = [](const qenShader& parent, const char* name) {
            qenShader into(0, nullptr);
            // The shader belongs to its parent's network. The wrapper must not own it, or leaving
            // the lambda would release a shader that is still in use.
            into.SetOwned(0);
            return parent.GetArgShader(name, &into) ? into.GetHandle() : rt::LiHandle(0);
        };
        // A shader can have the right arguments and still not be the one in use, so handles are
        // compared. The crop is the outer shader's transparency, the mask and the logo are the
        // inner shader's transparency and colour, and both share one texture space. A mode change
        // that replaces a shader has to hook it in again at these places.
        EXPECT_EQ(held(x.OuterShader(), "decal transparency"), x.CropShader().GetHandle());
        EXPECT_EQ(held(x.OuterShader(), "decal texture space"), x.TextureSpace().GetHandle());
        EXPECT_EQ(held(x.InnerShader(), "decal texture space"), x.TextureSpace().GetHandle());
        EXPECT_EQ(held(x.InnerShader(), "decal transparency"), x.MaskShader().GetHandle());
        EXPECT_EQ(held(x.InnerShader(), "decal colour"), x.LogoShader().GetHandle());
    };
    // The decal is checked before anything is written, so that a later failure points to the
    // record and not to the specification file.
    expectShaders(d);
    for (const uint8_t form : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(form));
        // Version 9 selects format 2. The same checks run on the binary and the text form, so both
        // have to carry every shader argument.
        const std::string bytes = Write(
            [&](DocumentStream* s) { EXPECT_EQ(d.WriteData(s, form, 9), ENT_RECORD_DONE); }, form);
        qenRenderDecal back;
        ASSERT_EQ(Read(bytes, &back, form), ENT_RECORD_DONE);
        expectShaders(back);
        if (form != STRM_BINARY_DOCUMENT)
            continue;
        // A record cut anywhere inside its shaders is handed back.
        for (size_t n = 0; n + 4 < bytes.size(); ++n) {
            qenRenderDecal cut;
            EXPECT_EQ(Read(bytes.substr(0, n), &cut), ENT_RECORD_DROP) << n;
        }
    }
}

// The decals the program ships read whole, their pictures found in the textures folder.
TEST_F(DecalRecordTest, ShippedDecalsReadWhole) {
    // The picture names are appended to this path directly, so it has to end in a separator.
    // copy_file throws when the target exists, so the folder must not already hold these pictures.
    const std::string textures = FILE_RootFolderPath(FILE_GetUserRoot(), 12);
    std::filesystem::create_directories(textures);
    for (const char* picture : {"DecalLogo.bmp", "DecalStripes.bmp"})
        std::filesystem::copy_file(SourceDir() + "/data/ZidudErarez/Textures/" + picture, textures + picture);
    struct Case {
        const char* file;
        int16_t wrap, mask, logo;
        // All three files end up planar, and autoWrap tells them apart: 0 means the file named the
        // mode itself, 1 that the curvature may still choose another one.
        int16_t autoWrap;
        double width;
    } cases[] = {{"Logo.dsd", DECAL_WRAP_PLANAR, DECAL_MASK_FACTOR, DECAL_LOGO_IMAGE, 1, 2.0},
                 {"Warning.dsd", DECAL_WRAP_PLANAR, DECAL_MASK_STENCIL, DECAL_LOGO_COLOR, 1, 4.0},
                 {"Grid.dsd", DECAL_WRAP_PLANAR, DECAL_MASK_FACTOR, DECAL_LOGO_SHADER, 0, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        qenRenderDecal d;
        // The pictures have to be in the textures folder before this read, since the logo and
        // stencil files are looked up there.
        ASSERT_TRUE(d.ReadSpecFile((SourceDir() + "/data/ZidudErarez/Decals/" + c.file).c_str()));
        EXPECT_EQ(d.GetCropMode(), DECAL_CROP_TILE);
        EXPECT_EQ(d.GetWrapMode(), c.wrap);
        EXPECT_EQ(d.GetMaskMode(), c.mask);
        EXPECT_EQ(d.GetLogoMode(), c.logo);
        EXPECT_EQ(d.Placement().autoWrap, c.autoWrap);
        EXPECT_EQ(d.GetWidth(), c.width);
        // Pictures are copied for the renderer, a shader logo is the renderer's own.
        if (c.logo == DECAL_LOGO_IMAGE) {
            EXPECT_TRUE(std::filesystem::exists(d.LogoCopyPath()));
        }
        if (c.mask == DECAL_MASK_STENCIL) {
            EXPECT_TRUE(std::filesystem::exists(d.MaskCopyPath()));
        }
        if (c.logo == DECAL_LOGO_SHADER) {
            // The buffer is zeroed and its size is passed along, so the text compared below is
            // terminated even if no name is written.
            char name[32] = {};
            d.LogoShader().GetShaderName(name, sizeof name);
            EXPECT_STREQ(name, "grid");
        }
    }
}

}  // namespace
}  // namespace zdtest
