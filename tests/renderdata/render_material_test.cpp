// The render material: slots filled from .dsm files and by default, inert materials, the
// renderer material's slots (never the texture space), copies that release a shader the
// renderer material still holds, the decal stand-in, document records of every format, the
// edit sections, the default material file and the library's spec class.
#include "renderdata/render_material.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ds_line_font.h"
#include "document/stream/document_stream.h"
#include "raytrace/li_image.h"
#include "raytrace/li_shader.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_record.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"
#include "spec_fixture.h"

namespace zdtest {
namespace {

using namespace rt;

// Fixture that gives each test a freshly started renderer and an own materials folder. Tests write
// .dsm text with Spec, build a material from the returned path, and compare the wrappers it hands
// out with what Slot finds in the renderer material itself.
class Material : public SpecData {
protected:
    void SetUp() override {
        SpecData::SetUp();
        // The renderer's state outlives a single test, so it is shut down and the world state
        // reset first. The ini file is then written before the RenderWorld is made, so that the
        // settings are there when the world starts.
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        Write(RENDER_IniPath(), "[LightWorks]\nDeviceConfig=isa=sse2\n");
        world_ = std::make_unique<RenderWorld>();
        materials_ = FolderDir(kSpecKindMaterial);
    }
    void TearDown() override {
        // The world is released while the base fixture is still set up, in the reverse of the
        // order in SetUp.
        world_.reset();
        SpecData::TearDown();
    }
    // The file name is appended as it is, so materials_ has to end with a separator.
    std::string Spec(const std::string& file, const std::string& text) {
        Write(materials_ + file, text);
        return materials_ + file;
    }
    // Asks the renderer material directly and passes by the qenShader wrappers. A slot's code is
    // the class base plus the class number, and an empty slot gives 0.
    static LiHandle Slot(const qenRenderMaterial& m, int16_t cls) {
        return LiMaterialGetShader(m.GetMaterialHandle(), kShaderClassCodeBase + static_cast<uint32_t>(cls));
    }
    std::string materials_;
    std::string record_ = File("material.bin");
    std::unique_ptr<RenderWorld> world_;
};

TEST_F(Material, DefaultShadersFillTheEmptySlots) {
    // The file has no shader section at all, so the shaders found below must come from the
    // defaults.
    const std::string path = Spec("a.dsm", "[Material]\nCategory=Misc\nName=Bare\n");
    qenRenderMaterial m(path.c_str());
    ASSERT_NE(m.GetMaterialHandle(), 0u);
    struct Case {
        int16_t cls;
        const char* prototype;
    } cases[] = {{kShaderClassColor, "plain"}, {kShaderClassRefl, "mirror"}, {kShaderClassTrans, "plain"},
                 {kShaderClassDispl, "rough"}};
    for (const Case& k : cases) {
        qenShader* s = m.GetShader(k.cls);
        ASSERT_NE(s, nullptr) << k.cls;
        EXPECT_STREQ(s->GetShaderName(), k.prototype);
        EXPECT_EQ(Slot(m, k.cls), s->GetHandle()) << "installed in the renderer material";
    }
    // The texture space is the one class that gets no default.
    EXPECT_EQ(m.GetShader(kShaderClassTxSpace), nullptr);
    // Starts at 0 so that the expected 1.0 can only have come from the shader.
    double ambient = 0;
    EXPECT_TRUE(m.GetShader(kShaderClassRefl)->GetArgAsDouble("ambient factor", &ambient));
    EXPECT_DOUBLE_EQ(ambient, 1.0);
}

TEST_F(Material, InertAndEmptyMaterials) {
    // The missing Category makes the whole read fail although the [Color] section is complete. The
    // material is left without a renderer handle, and each call on it below answers 0.
    const std::string noCategory = Spec("b.dsm", "[Material]\nName=Lost\n[Color]\nType=plain\n");
    qenRenderMaterial inert(noCategory.c_str());
    EXPECT_EQ(inert.GetMaterialHandle(), 0u);
    EXPECT_EQ(inert.UsesEntityColour(), 0);
    EXPECT_EQ(inert.SetUseEntityColour(1), 0);
    EXPECT_EQ(inert.SetEntityColour(RGB8(1, 2, 3), 1), 0);
    EXPECT_EQ(inert.SetEntityColourValue(0.1, 0.2, 0.3, 1), 0);
    EXPECT_EQ(inert.ApplyToPrimitive(1), 0);
    EXPECT_TRUE(Logged("qenRenderMaterialInit.ReadSpecFile() failed"));

    // A null path is not a failed read: it gives a usable renderer material whose slots and edit
    // parameters are empty.
    qenRenderMaterial empty(nullptr);
    EXPECT_NE(empty.GetMaterialHandle(), 0u);
    for (int16_t cls = 1; cls <= 5; ++cls)
        EXPECT_EQ(empty.GetShader(cls), nullptr);
    for (int i = 0; i < kMaterialEditParams; ++i)
        EXPECT_EQ(empty.EditParam(i).enable, 0);
    // A null wrapper is refused with 0, as is a reflectance wrapper offered for the colour slot.
    EXPECT_EQ(empty._SetShader(kShaderClassColor, nullptr), 0);
    qenShaderRefl refl("plastic");
    EXPECT_EQ(empty._SetShader(kShaderClassColor, &refl), 0) << "a wrapper of another class";
}

TEST_F(Material, TextureSpacesNeverEnterTheRendererMaterial) {
    const std::string path = Spec("c.dsm", "[Material]\nCategory=Wood\nName=Oak\n[Color]\nType=wood\n"
                                           "[TextureSpace]\nType=auto axis\nscale=2\n");
    qenRenderMaterial m(path.c_str());
    // The material holds the texture space outside the renderer material, so its handle is
    // non-zero while the slot of that class stays 0. The same pair is checked for the copy
    // constructor, and the slot again for CopySettings and the setter.
    ASSERT_NE(m.GetTxSpaceHandle(), 0u);
    EXPECT_EQ(Slot(m, kShaderClassTxSpace), 0u);
    qenRenderMaterial copy(m);
    EXPECT_NE(copy.GetTxSpaceHandle(), 0u);
    EXPECT_NE(copy.GetTxSpaceHandle(), m.GetTxSpaceHandle()) << "a copy of its own";
    EXPECT_EQ(Slot(copy, kShaderClassTxSpace), 0u);
    qenRenderMaterial spare(nullptr);
    spare.CopySettings(m);
    EXPECT_EQ(Slot(spare, kShaderClassTxSpace), 0u);
    // Shows that the settings really were copied, so the empty texture space slot above is not
    // just the result of a copy that did nothing.
    EXPECT_NE(Slot(spare, kShaderClassColor), 0u);
    // The new wrapper is handed over to the material; the test does not delete it.
    EXPECT_EQ(m.SetShaderTxSpace(new qenShaderTxSpace("uv")), 1);
    EXPECT_EQ(Slot(m, kShaderClassTxSpace), 0u);
}

TEST_F(Material, CopySettingsReleasesSlotsTheRendererStillHolds) {
    // The live material's colour shader goes with its wrapper; the renderer material keeps its
    // own hold on it, so a render afterwards reads a shader that is still alive.
    const std::string path = Spec("d.dsm", "[Material]\nCategory=Plastic\nName=Red\n[Color]\nType=plain\ncolour=255,0,0\n");
    qenRenderMaterial live(path.c_str());
    qenRenderMaterial none(nullptr);
    // The sphere below is drawn with this handle, so CopySettings has to empty the slots of the
    // same renderer material and not make another.
    const LiHandle material = live.GetMaterialHandle();
    live.CopySettings(none);
    EXPECT_EQ(live.GetShader(kShaderClassColor), nullptr);
    EXPECT_EQ(live.GetMaterialHandle(), material);

    RenderWorld world;
    RenderPrimitiveFlags flags;
    // The sphere has radius 1 and sits at the point the view looks at, so the middle of the
    // picture falls on its surface.
    ASSERT_TRUE(world.AddSphere(Pt3D(0, 0, 0), 1, material, flags));
    // White ambient light keeps the surface from being black for want of light, which the check on
    // the centre pixel depends on.
    world.AddAmbientLight(1, 1, 1, 1);
    world.SetViewPoints(DPt3D(0, 0, 5), DPt3D(0, 0, 0), DPt3D(0, 1, 0));
    world.SetViewKind(2);
    world.SetParallelSize(3);
    world.outputWidth = world.outputHeight = 16;
    SpecPreviewImage picture;
    ASSERT_EQ(SPEC_RenderWorldToBmp(world, File("copy.bmp"), &picture), 1);
    // Row 8, column 8 of a picture 16 pixels wide with three bytes each: (8 * 16 + 8) * 3 = 408
    // bytes from the start.
    const uint8_t* centre = LiImageData(picture.Handle()) + (8 * 16 + 8) * 3;
    EXPECT_GT(centre[0] + centre[1] + centre[2], 0);
}

TEST_F(Material, RecordFormatsByDocumentVersion) {
    const std::string path = Spec("f.dsm", "[Material]\nCategory=Plastic\nName=Red\n[Color]\nType=plain\ncolour=255,0,0\n"
                                           "[EditTextureFile]\nArgName=file name\nArgShClass=Color\nArgShType=wrapped image\n"
                                           "Label=Picture\n[EditScale]\nEnable=FALSE\n");
    qenRenderMaterial m(path.c_str());
    // Versions 8 and 9 lie on either side of the change of record format: up to 8 the older format
    // 2 is written, above it format 4. Both must bring back the same colour and edit parameters.
    for (int32_t version : {8, 9}) {
        DocumentStream* s = STRM_OpenFile(STRM_PLAIN_BINARY, STRM_MODE_WRITE, record_.c_str(), nullptr, 0);
        ASSERT_EQ(m.WriteRecord(s, STRM_PLAIN_BINARY, version), 101);
        // A marker right after the record. Reading 4242 back shows that ReadRecord consumed
        // exactly the bytes that WriteRecord produced; a field too many or too few would shift it.
        STRM_WriteLong(s, STRM_PLAIN_BINARY, 4242);
        STRM_CloseFile(s, STRM_PLAIN_BINARY);
        const std::string bytes = Read(record_);
        // The record starts with its format as a short, high byte first, so the small number sits
        // in byte 1.
        EXPECT_EQ(bytes[1], version > 8 ? 4 : 2) << version;
        s = STRM_OpenFile(STRM_PLAIN_BINARY, STRM_MODE_READ, record_.c_str(), nullptr, 0);
        qenRenderMaterial back(nullptr);
        EXPECT_EQ(back.ReadRecord(s, STRM_PLAIN_BINARY), 101);
        EXPECT_EQ(STRM_ReadLong(s, STRM_PLAIN_BINARY), 4242);
        STRM_CloseFile(s, STRM_PLAIN_BINARY);
        RGB8 c;
        ASSERT_NE(back.GetShader(kShaderClassColor), nullptr);
        EXPECT_TRUE(back.GetShader(kShaderClassColor)->GetArgColour("colour", &c));
        EXPECT_EQ(c.red, 255);
        // The shader that was read must also be installed in the renderer material, not just held
        // by its wrapper.
        EXPECT_EQ(Slot(back, kShaderClassColor), back.GetColorHandle());
        // Parameter 4 comes from [EditTextureFile] and parameter 3 from [EditScale], which the
        // file turns off.
        EXPECT_EQ(back.EditParam(4).enable, 1);
        EXPECT_STREQ(back.EditParam(4).argName, "file name");
        EXPECT_EQ(back.EditParam(4).argShClass, kShaderClassColor);
        EXPECT_EQ(back.EditParam(3).enable, 0);
    }
}

TEST_F(Material, OldAndEmptyRecords) {
    // Format 3: an extra reflectance record and a boolean after the five slots.
    DocumentStream* s = STRM_OpenFile(STRM_PLAIN_BINARY, STRM_MODE_WRITE, record_.c_str(), nullptr, 0);
    qenShaderColor colour("plain");
    // The record is put together by hand in the order the reader expects: the format, then five
    // slots. Each slot is a presence word, followed by a shader record if that word is 1. Only the
    // second slot, the colour, is filled.
    STRM_WriteShort(s, STRM_PLAIN_BINARY, 3);
    STRM_WriteHex32(s, STRM_PLAIN_BINARY, 0);
    STRM_WriteHex32(s, STRM_PLAIN_BINARY, 1);
    SHADER_WriteColorRecord(colour, s, STRM_PLAIN_BINARY);
    for (int i = 0; i < 3; ++i)
        STRM_WriteHex32(s, STRM_PLAIN_BINARY, 0);
    // The extra reflectance and the boolean must be read to keep the position in the stream, even
    // though their content is dropped. Otherwise the edit parameters and the marker would be read
    // from the wrong place.
    qenShaderRefl old("plastic");
    STRM_WriteHex32(s, STRM_PLAIN_BINARY, 1);
    SHADER_WriteWrapperRecord(old, s, STRM_PLAIN_BINARY);
    STRM_WriteBool(s, STRM_PLAIN_BINARY, 1);
    // Each edit parameter takes four fields in this order: two strings, a long and a string.
    for (int i = 0; i < kMaterialEditParams; ++i) {
        STRM_WriteString(s, STRM_PLAIN_BINARY, "");
        STRM_WriteString(s, STRM_PLAIN_BINARY, "");
        STRM_WriteLong(s, STRM_PLAIN_BINARY, -1);
        STRM_WriteString(s, STRM_PLAIN_BINARY, "");
    }
    STRM_WriteLong(s, STRM_PLAIN_BINARY, 4242);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    s = STRM_OpenFile(STRM_PLAIN_BINARY, STRM_MODE_READ, record_.c_str(), nullptr, 0);
    qenRenderMaterial back(nullptr);
    EXPECT_EQ(back.ReadRecord(s, STRM_PLAIN_BINARY), 101);
    EXPECT_EQ(STRM_ReadLong(s, STRM_PLAIN_BINARY), 4242);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    EXPECT_NE(back.GetShader(kShaderClassColor), nullptr);
    EXPECT_EQ(back.GetShader(kShaderClassRefl), nullptr) << "the old reflectance serves nothing";

    // Five presence words of 0: no shader, and the edit parameters are not read.
    s = STRM_OpenFile(STRM_PLAIN_BINARY, STRM_MODE_WRITE, record_.c_str(), nullptr, 0);
    STRM_WriteShort(s, STRM_PLAIN_BINARY, 4);
    for (int i = 0; i < 5; ++i)
        STRM_WriteHex32(s, STRM_PLAIN_BINARY, 0);
    // The marker stands where edit parameters would otherwise begin. It is read back intact only
    // if the reader stops after the five empty slots, and the result 102 tells this case from the
    // 101 of a filled record.
    STRM_WriteLong(s, STRM_PLAIN_BINARY, 4242);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
    s = STRM_OpenFile(STRM_PLAIN_BINARY, STRM_MODE_READ, record_.c_str(), nullptr, 0);
    qenRenderMaterial none(nullptr);
    EXPECT_EQ(none.ReadRecord(s, STRM_PLAIN_BINARY), 102);
    EXPECT_EQ(STRM_ReadLong(s, STRM_PLAIN_BINARY), 4242);
    STRM_CloseFile(s, STRM_PLAIN_BINARY);
}

TEST_F(Material, SpecFileRoundTripAndEditSections) {
    // Parameter 2 is read from [EditRoughness] and parameter 3 from [EditScale]. The file gives no
    // transparency or displacement, yet the saved file has those sections, because the default
    // shaders are written as well.
    const std::string path = Spec("g.dsm", "[Material]\nCategory=Metal\nName=Steel\n[Reflectance]\nType=metal\nroughness=0.3\n"
                                           "[Color]\nType=plain\ncolour=100,100,110\nObjColorArg1=colour\n"
                                           "[EditRoughness]\nArgName=  roughness\nArgShClass=Reflectance\nArgShType=metal\n"
                                           "[EditScale]\nArgName=scale\nArgShClass=Light\n");
    qenRenderMaterial m(path.c_str());
    EXPECT_STREQ(m.EditParam(2).argName, "roughness") << "leading blanks removed";
    EXPECT_EQ(m.EditParam(2).argShClass, kShaderClassRefl);
    EXPECT_EQ(m.EditParam(3).enable, 0) << "a class outside the material's clears the parameter";
    const std::string out = materials_ + "h.dsm";
    // Saved under a second name, so the file read back below holds what the material wrote and not
    // the source text.
    ASSERT_EQ(m.WriteSpecFile(out.c_str()), 1);
    IniFile ini(out, false);
    std::vector<std::string> sections;
    ini.GetSectionNames(sections);
    // The metal's preview scene comes between the shaders and their preview copies; a copy's
    // save replaces the scene's section of that name.
    const std::vector<std::string> expected = {"Material", "Reflectance", "Color", "Transparency", "Displacement",
                                               "Preview", "FloorColor", "PreviewBackground", "PreviewLights",
                                               "Prev01", "Prev02", "PreviewReflectance", "PreviewColor",
                                               "PreviewTransparency", "PreviewDisplacement", "EditRoughness",
                                               "EditScale"};
    EXPECT_EQ(sections, expected) << "enabled parameters without an argument name leave no section";
    // A cleared parameter is written as turned off, so it stays off when the file is loaded again.
    EXPECT_EQ(ini.GetString("EditScale", "Enable", std::string()), "FALSE");
    EXPECT_EQ(ini.GetString("Reflectance", "Type", std::string()), "metal");
    qenRenderMaterial back(out.c_str());
    float rough = 0;
    ASSERT_TRUE(back.GetShader(kShaderClassRefl)->GetArgReal("roughness", &rough));
    // The nearest float to 0.3 differs from the double by about 0.00000001, so an exact comparison
    // would fail.
    EXPECT_NEAR(rough, 0.3, 1e-6);
    EXPECT_STREQ(static_cast<qenShaderColor*>(back.GetShader(kShaderClassColor))->GetObjColorArg(1), "colour");
}

TEST_F(Material, DefaultMaterialFileAndTheLibrarysSpecs) {
    EXPECT_EQ(RENU_DefaultMaterialFile(), "") << "no None.dsm yet";
    const std::string none = Spec("None.dsm", "[Material]\nCategory=<None>\nName=<None>\n");
    EXPECT_EQ(RENU_DefaultMaterialFile(), none);
    Spec("Chrome.dsm", "[Material]\nCategory=Metal\nName=Chrome\n");
    {
        IniFile ini(RENDER_IniPath());
        // The stored path leads out of the folder, but just its last component counts: the result
        // is Chrome.dsm in the materials folder. The block ends the IniFile's life before the
        // setting is read again.
        ini.SetString("PhotoRealRenderSettings", "DefaultDSMFile", "..\\..\\Chrome.dsm");
    }
    EXPECT_EQ(RENU_DefaultMaterialFile(), materials_ + "Chrome.dsm");
    qenRenderMaterialDB db;
    // Two specs, None.dsm and Chrome.dsm; the database finds them in the folder without being
    // given their names.
    ASSERT_EQ(db.Count(), 2);
    EXPECT_NE(dynamic_cast<qenMaterialSpec*>(db.FirstSpec()), nullptr);
    EXPECT_EQ(dynamic_cast<qenRenderMaterial*>(db.FirstSpec()), nullptr) << "the library lists light specs";
    EXPECT_TRUE(db.HasApplyFlags(3, true));
    // Building a material from a listed spec makes it live. Chrome.dsm has no [Color] section, so
    // the colour handle here belongs to the default shader.
    qenRenderMaterial live(*db.Find("Metal", "Chrome"));
    EXPECT_NE(live.GetColorHandle(), 0u);
}

}  // namespace
}  // namespace zdtest
