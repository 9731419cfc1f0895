// Render properties entities and the render utilities: the stored block of each format in both
// document stream forms, damaged records, the model settings, undo, and the material lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "raytrace/li_render.h"
#include "raytrace/li_shader.h"
#include "renderdata/render_material.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/render_props.h"
#include "renderdata/render_props_records.h"
#include "renderdata/sun_settings.h"
#include "renderdata/wireframe_settings.h"
#include "renderdata/render_utils.h"
#include "spec_fixture.h"

namespace zdtest {
namespace {

// A plain entity of any type code, for the lookups.
class TypedEntity : public EntData {
public:
    explicit TypedEntity(int32_t type) { SetType(type); }
};

// Each test gets its own document with empty layer, entity and undo lists. The helpers build on
// Stream: WriteBlock writes a block by hand, and ReadBack reads one into an entity. Both work on
// record_, so the form passed to the reader has to be the form the record was written in.
class RenderPropsTest : public SpecData {
protected:
    // The base fixture comes first, and gDocument has to exist before the lists are hung on it.
    // The selection set is a global of its own and not a member of the document.
    void SetUp() override {
        SpecData::SetUp();
        gDocument = new Document();
        gDocument->layers = new LayerClass(1, 0);
        gDocument->entities = new EntListClass();
        gSelect = new SelectSet();
        gDocument->undo = new UndoList();
    }
    // Runs the body on a fresh stream of the type over the record file.
    void Stream(uint8_t type, int16_t mode, const std::function<void(DocumentStream*)>& body) {
        DocumentStream* s = STRM_OpenFile(type, mode, record_.c_str(), nullptr, 0);
        // A fatal assertion leaves only this function, not the test that called it. A failed open
        // therefore shows in ReadBack as the result 0.
        ASSERT_NE(s, nullptr);
        body(s);
        STRM_CloseFile(s, type);
    }
    // A block written by hand: the body's items inside a block, then a sentinel Long.
    void WriteBlock(uint8_t type, const std::function<void(DocumentStream*)>& items) {
        Stream(type, STRM_MODE_WRITE, [&](DocumentStream* s) {
            // The start value from STRM_BeginBlock has to reach STRM_EndBlock unchanged. The
            // sentinel is written after the end, so it lies outside the block, and a reader meets
            // it only if it leaves the stream exactly at the block's end.
            const int64_t start = STRM_BeginBlock(s, type);
            items(s);
            STRM_EndBlock(s, type, start);
            STRM_WriteLong(s, type, 4242);
        });
    }
    // Reads the record into the entity; the sentinel behind the block must follow.
    int16_t ReadBack(uint8_t type, EntData& e) {
        // 0 is neither of the results the tests look for, 101 for a record taken and 100 for one
        // dropped, so a ReadData that never ran can't pass for either.
        int16_t result = 0;
        Stream(type, STRM_MODE_READ, [&](DocumentStream* s) {
            result = e.ReadData(s, type);
            // This check doesn't stop the test, so the entity's result is still returned and
            // judged when the stream position is wrong.
            EXPECT_EQ(STRM_ReadLong(s, type), 4242) << "the next record does not follow the block";
        });
        return result;
    }
    // The material of a spec file written in the test's materials folder.
    std::string MaterialFile(const std::string& name, bool doubleSided) {
        const std::string path = FolderDir(11) + "/" + name;
        // The last four characters of the file name are cut to get the material name, so
        // "MetalTest.dsm" holds Name=MetalTest. The name passed in has to end in a dot and three
        // letters.
        Write(path, "[Material]\nCategory=MET\nName=" + name.substr(0, name.size() - 4) +
                        "\n[Preview]\nDoubleSided=" + (doubleSided ? "TRUE" : "FALSE") +
                        "\n[Color]\nClass=Color\nType=plain\n");
        return path;
    }
    // The streams of a test share this one path, so a record has to be read back before the next
    // one is written.
    std::string record_ = File("props.bin");
};

// The stored-record tests loop over both forms, because the same items must come back from the
// binary and from the ASCII stream.
constexpr uint8_t kForms[] = {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT};

TEST_F(RenderPropsTest, DocumentVersionsWriteTheirFormatsAndReadBack) {
    struct Case {
        int16_t version, format, model;
    };
    for (uint8_t type : kForms) {
        // The document version chooses the entity format: 7 writes format 2, 8 writes 4 and 9
        // writes 6. Format 2 lies below the thresholds checked further down, the other two lie
        // above them.
        for (const Case c : {Case{7, 2, 1}, Case{8, 4, 1}, Case{9, 6, 3}}) {
            SCOPED_TRACE("stream " + std::to_string(type) + " version " + std::to_string(c.version));
            qenModelRenderProps props;
            props.SetTag(31);
            // doubleSided isn't set by hand in this test. The 1 expected after reading has to come
            // with this material, whose file says DoubleSided=TRUE.
            props.SetMaterial(new qenRenderMaterial(MaterialFile("MetalTest.dsm", true).c_str()));
            props.shadowCast = 0;
            props.backdrop = 1;
            props.reserved = 1;
            props.SetNameAlias("Shiny");
            // The argument 1 makes the shader if there is none. After reading, the same getters
            // are called with 0, which only looks, so a shader found then came out of the record.
            props.GetForeground(1);
            ASSERT_TRUE(props.GetBackground(1));
            props.GetEnvironmentShader();
            Stream(type, STRM_MODE_WRITE, [&](DocumentStream* s) {
                // WriteData frames its own block, so WriteBlock isn't used here and the sentinel
                // that ReadBack looks for is written by hand behind it.
                EXPECT_EQ(props.WriteData(s, type, c.version), 101);
                STRM_WriteLong(s, type, 4242);
            });
            // This first pass only looks at the format number, the first Short after the block
            // length. ReadBack then opens the file again and reads the record from its start.
            Stream(type, STRM_MODE_READ, [&](DocumentStream* s) {
                STRM_ReadBlockLength(s, type);
                EXPECT_EQ(STRM_ReadShort(s, type), c.format);
            });
            qenModelRenderProps back;
            ASSERT_EQ(ReadBack(type, back), 101);
            EXPECT_EQ(back.GetTag(), 31);
            EXPECT_EQ(back.shadowCast, 0);
            EXPECT_EQ(back.shadowReceive, 1);
            EXPECT_EQ(back.doubleSided, 1);
            EXPECT_EQ(back.backdrop, 1);
            // The reserved flag is stored from format 3, the name alias from format 4.
            EXPECT_EQ(back.reserved, c.format >= 3 ? 1 : 0);
            // Format 2 holds no alias, and Name may then be null. EXPECT_STREQ treats null and ""
            // as different, so null is turned into "" before comparing.
            EXPECT_STREQ(back.Name ? back.Name : "", c.format >= 4 ? "Shiny" : "");
            ASSERT_NE(back.GetMaterial(), nullptr);
            EXPECT_NE(back.GetMaterial()->GetColorHandle(), 0u);
            ASSERT_NE(back.GetForeground(0), nullptr);
            EXPECT_STREQ(back.GetForeground(0)->GetShaderName(), "none");
            ASSERT_NE(back.GetBackground(0), nullptr);
            EXPECT_STREQ(back.GetBackground(0)->GetShaderName(), "plain");
            // The environment shader is stored from model format 2.
            qenShaderRefl* environment = back.GetEnvironmentShader();
            // This getter is expected to give a shader for versions 7 and 8 too, although their
            // model format 1 stores none. Non-null is therefore all that holds for every case of
            // the loop.
            ASSERT_NE(environment, nullptr);
            (void)environment;
        }
    }
}

TEST_F(RenderPropsTest, HandWrittenFormatsKeepWhatTheyDoNotHold) {
    for (uint8_t type : kForms) {
        SCOPED_TRACE(type);
        // Format 1: the tag and no material; the flags keep their construction values.
        WriteBlock(type, [&](DocumentStream* s) {
            // The items follow the order of the record: the format as a Short, the tag as a Long,
            // then a presence word, where 0 means that no material record follows.
            STRM_WriteShort(s, type, 1);
            STRM_WriteLong(s, type, 77);
            STRM_WriteHex32(s, type, 0);
        });
        qenRenderProps one;
        // Both flags are set to 1 before reading, so a reader that cleared flags which format 1
        // doesn't hold would be caught by the checks below.
        one.shadowCast = one.shadowReceive = 1;
        ASSERT_EQ(ReadBack(type, one), 101);
        EXPECT_EQ(one.GetTag(), 77);
        EXPECT_EQ(one.shadowCast, 1);
        EXPECT_EQ(one.shadowReceive, 1);
        EXPECT_EQ(one.doubleSided, 0);
        EXPECT_EQ(one.backdrop, 0);
        EXPECT_EQ(one.GetMaterial(), nullptr);

        // Format 5 ends with the old flag byte.
        WriteBlock(type, [&](DocumentStream* s) {
            STRM_WriteShort(s, type, 5);
            STRM_WriteLong(s, type, -1);
            // Five flag bytes follow the tag here, and only the fourth is 1. It must come back as
            // doubleSided while shadowCast stays 0, so a reader that mixed up the order of the
            // bytes would fail.
            for (int i = 0; i < 5; ++i)
                STRM_WriteByte(s, type, i == 3 ? 1 : 0);
            STRM_WriteHex32(s, type, 0);
            STRM_WriteByte(s, type, 1);
        });
        qenRenderProps five;
        ASSERT_EQ(ReadBack(type, five), 101);
        EXPECT_EQ(five.oldFlag, 1);
        EXPECT_EQ(five.doubleSided, 1);
        EXPECT_EQ(five.shadowCast, 0);

        // Formats outside 1 to 6 are dropped, and the reading goes on after the block.
        for (int16_t format : {0, 7, -3}) {
            WriteBlock(type, [&](DocumentStream* s) {
                STRM_WriteShort(s, type, format);
                STRM_WriteLong(s, type, 5);
            });
            qenRenderProps dropped;
            EXPECT_EQ(ReadBack(type, dropped), 100) << format;
            // The record holds the tag 5. A tag still at -1 shows that the format is judged before
            // anything is taken into the entity.
            EXPECT_EQ(dropped.GetTag(), -1);
        }
    }
}

TEST_F(RenderPropsTest, ModelRecordWithEveryPresenceZeroLeavesTheModelFieldsEmpty) {
    for (uint8_t type : kForms) {
        WriteBlock(type, [&](DocumentStream* s) {
            STRM_WriteShort(s, type, 6);
            STRM_WriteLong(s, type, -1);
            for (int i = 0; i < 5; ++i)
                STRM_WriteByte(s, type, 0);
            STRM_WriteHex32(s, type, 0);
            // The model's part follows the entity's part inside the same block and starts with a
            // format number of its own, here 3. The six words after it are presence words, and 0
            // means that no record follows.
            STRM_WriteShort(s, type, 3);
            for (int i = 0; i < 6; ++i)
                STRM_WriteHex32(s, type, 0);
        });
        qenModelRenderProps model;
        ASSERT_EQ(ReadBack(type, model), 101);
        EXPECT_EQ(model.GetForeground(0), nullptr);
        EXPECT_EQ(model.GetBackground(0), nullptr);
        // PeekSettings only looks and makes nothing, so null here shows that the reader didn't
        // create an empty record for a presence of 0.
        for (ModelSettingsKind kind :
             {ModelSettingsKind::EnvMap, ModelSettingsKind::Sun, ModelSettingsKind::Wireframe})
            EXPECT_EQ(model.PeekSettings(kind), nullptr);
    }
}

TEST_F(RenderPropsTest, DamagedModelTailKeepsTheEntityAndTheNextRecord) {
    for (uint8_t type : kForms) {
        // A background present but its record cut to garbage; then a settings record that no
        // reader here takes.
        WriteBlock(type, [&](DocumentStream* s) {
            STRM_WriteShort(s, type, 6);
            STRM_WriteLong(s, type, 12);
            for (int i = 0; i < 5; ++i)
                STRM_WriteByte(s, type, 1);
            STRM_WriteHex32(s, type, 0);
            STRM_WriteShort(s, type, 3);
            // The background's presence word comes first in the model part. The shader record
            // after it breaks off at its version number, where the block ends.
            STRM_WriteHex32(s, type, 1);
            STRM_WriteShort(s, type, 1);
            STRM_WriteShort(s, type, 9);  // a shader record of an unknown version
        });
        qenModelRenderProps model;
        // The entity's own part was complete before the damage, so the record still counts as
        // read: the result is 101, the tag 12 is kept and only the background is missing.
        EXPECT_EQ(ReadBack(type, model), 101);
        EXPECT_EQ(model.GetTag(), 12);
        EXPECT_EQ(model.GetBackground(0), nullptr);

        WriteBlock(type, [&](DocumentStream* s) {
            STRM_WriteShort(s, type, 6);
            STRM_WriteLong(s, type, 13);
            for (int i = 0; i < 5; ++i)
                STRM_WriteByte(s, type, 0);
            STRM_WriteHex32(s, type, 0);
            STRM_WriteShort(s, type, 3);
            // Two absent parts come first, because the environment map is the third presence word.
            // The Long behind it is far less than the record needs.
            STRM_WriteHex32(s, type, 0);
            STRM_WriteHex32(s, type, 0);
            STRM_WriteHex32(s, type, 1);  // an environment-map record cut short
            STRM_WriteLong(s, type, 99);
        });
        // Its reader runs past the block: the record is damaged (the document reader keeps it
        // as it was stored), and the next record still follows.
        qenModelRenderProps passed;
        // Unlike the unknown shader version above, which costs only the background, reading beyond
        // the block's end fails the whole entity. The sentinel check in ReadBack must still hold,
        // so the stream has to be put back to the block's end.
        EXPECT_EQ(ReadBack(type, passed), 100);
    }
}

TEST_F(RenderPropsTest, ForegroundAndBackgroundAreMadeOnlyWhenAsked) {
    qenModelRenderProps model;
    EXPECT_EQ(model.GetForeground(0), nullptr);
    ASSERT_NE(model.GetForeground(1), nullptr);
    EXPECT_STREQ(model.GetForeground(0)->GetShaderName(), "none");
    EXPECT_EQ(model.GetBackground(0), nullptr);
    // defaultBackground tells a background made on request from none at all: it is 0 until
    // GetBackground(1) has to make one, and 1 from then on.
    EXPECT_EQ(model.defaultBackground, 0);
    ASSERT_NE(model.GetBackground(1), nullptr);
    EXPECT_EQ(model.defaultBackground, 1);
    EXPECT_TRUE(model.IsType(QEN_MODELRENDERPROPS));
    EXPECT_EQ(model.Header.subtype, 1);
    EXPECT_EQ(model.Header.shown, 0);
}

// A settings record of the test's own: one number, stored as a Long.
class NumberRecord : public ModelSettingsRecord {
public:
    explicit NumberRecord(int32_t v) : value(v) {}
    int16_t WriteRecord(DocumentStream* s, uint8_t type, int32_t) override {
        // The comparison becomes the record's own result: 1 when the Long was written, 0 when the
        // stream reports a negative value.
        return static_cast<int16_t>(STRM_WriteLong(s, type, value) >= 0);
    }
    int16_t ReadRecord(DocumentStream* s, uint8_t type) override {
        value = STRM_ReadLong(s, type);
        return 1;
    }
    // The clone is a separate object with the same number. A copy kept for undo must hold on to 5
    // after the model's own record has been replaced by 6.
    std::unique_ptr<ModelSettingsRecord> Clone() const override {
        return std::make_unique<NumberRecord>(value);
    }
    int32_t value;
};

int32_t NumberOf(const qenModelRenderProps* model, ModelSettingsKind kind) {
    // A missing record and a record of another class both give a null pointer from the cast and so
    // the answer -1. The numbers used in the tests are positive to stay clear of it.
    auto* record = dynamic_cast<NumberRecord*>(model->PeekSettings(kind));
    return record ? record->value : -1;
}

TEST_F(RenderPropsTest, UndoOfAModelChangeRestoresShadersAndSettingsRecords) {
    qenModelRenderProps* model = RENU_GetModelRenderProps(1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(RENU_GetModelRenderProps(0), model);
    auto* mirror = new qenShaderRefl("mirror");
    ASSERT_NE(mirror->GetHandle(), 0u);
    model->SetEnvironmentShader(mirror);
    // The mirror shader and the number 5 are set before the undo list is opened, so they are the
    // state that the undo has to bring back.
    model->SetSettings(ModelSettingsKind::Sun, std::make_unique<NumberRecord>(5));
    DocUndo()->InitList("Background", 1);
    // This call has to come first in the list. Its second argument asks for undo, and the model is
    // copied as it stands at that moment. The three changes after it are undone through that one
    // copy, so any made earlier would be part of what is restored.
    ASSERT_EQ(RENU_SetModelBackground(new qenShaderBackground("plain"), 1), 1);
    model->SetEnvironmentShader(nullptr);
    model->SetSettings(ModelSettingsKind::Sun, std::make_unique<NumberRecord>(6));
    model->SetSettings(ModelSettingsKind::Wireframe, std::make_unique<NumberRecord>(7));
    DocUndo()->CloseList();
    EXPECT_NE(model->GetBackground(0), nullptr);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(model->GetBackground(0), nullptr);
    // The environment shader and the settings records are part of the undo copy.
    EXPECT_EQ(NumberOf(model, ModelSettingsKind::Sun), 5);
    // No wireframe record existed when the copy was taken, so undo has to remove the 7 and not
    // merely leave it alone.
    EXPECT_EQ(model->PeekSettings(ModelSettingsKind::Wireframe), nullptr);
    EXPECT_STREQ(model->GetEnvironmentShader()->GetShaderName(), "mirror");
    // A model deleted counts as none: a new one is made.
    model->SetDeleted(2);
    EXPECT_EQ(RENU_GetModelRenderProps(0), nullptr);
    // The deleted model isn't revived, and a different object comes back. The render properties of
    // an ordinary entity behave the other way, as the next test shows.
    EXPECT_NE(RENU_GetModelRenderProps(1), model);
}

TEST_F(RenderPropsTest, EntityMaterialLookupsRevivalsAndRemoval) {
    auto* solid = new TypedEntity(QEN_SOLID);
    auto* face = new TypedEntity(QEN_ASURFACE);
    DocEntities()->Add(solid);
    DocEntities()->Add(face);
    // The face finds the render properties of its flag-4 parent.
    LinkMgr::AddLink(solid, face, 1, 0, 4);
    // The link alone gives the face nothing, because its parent has no render properties yet. Once
    // the solid gets a material, the same lookup on the face returns the solid's properties.
    EXPECT_EQ(RENU_FindRenderProps(face), nullptr);
    qenRenderProps* props = nullptr;
    ASSERT_EQ(RENU_SetEntityMaterial(solid, new qenRenderMaterial(""), &props), 1);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(RENU_FindRenderProps(solid), props);
    EXPECT_EQ(RENU_FindRenderProps(face), props);
    qenRenderMaterial* material = nullptr;
    EXPECT_EQ(RENU_GetEntityMaterial(face, nullptr, &material), 1);
    EXPECT_EQ(material, props->GetMaterial());

    // Deleted properties count as none and are revived by the next material.
    props->SetDeleted(2);
    EXPECT_EQ(RENU_FindRenderProps(solid), nullptr);
    EXPECT_EQ(RENU_GetEntityMaterial(solid, nullptr, &material), 0);
    // The pointer still held the material from the lookup before. A failed lookup must set it to
    // null, so a caller never goes on with the old one.
    EXPECT_EQ(material, nullptr);
    qenRenderProps* again = nullptr;
    ASSERT_EQ(RENU_SetEntityMaterial(solid, new qenRenderMaterial(""), &again), 1);
    // The same object comes back with its deleted mark cleared, so no second set of properties is
    // made for the solid.
    EXPECT_EQ(again, props);
    EXPECT_EQ(again->Header.deleted, 0);

    // An invalid spec removes the material.
    qenMaterialSpec invalid(File("missing.dsm").c_str());
    ASSERT_FALSE(invalid.IsValid());
    // Removing counts as success, so the result is 1 although no material was given. The
    // properties stay in memory, marked deleted with 2.
    EXPECT_EQ(RENU_SetEntityMaterialFromSpec(solid, &invalid), 1);
    EXPECT_EQ(RENU_FindRenderProps(solid), nullptr);
    EXPECT_EQ(props->Header.deleted, 2);

    // A valid spec gives a material with the spec's double-sided flag.
    qenMaterialSpec spec(MaterialFile("MetalTwo.dsm", true).c_str());
    ASSERT_TRUE(spec.IsValid());
    qenRenderProps* fresh = nullptr;
    ASSERT_EQ(RENU_SetEntityMaterialFromSpec(solid, &spec, &fresh), 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->doubleSided, 1);
    ASSERT_NE(fresh->GetMaterial(), nullptr);
    EXPECT_STREQ(fresh->GetMaterial()->GetName(), "MetalTwo");
}

TEST_F(RenderPropsTest, CopyBetweenEntitiesAndDefaults) {
    auto* solid = new TypedEntity(QEN_SOLID);
    auto* mesh = new TypedEntity(QEN_MESH);
    auto* plane = new TypedEntity(QEN_SURFACE);
    auto* curve = new TypedEntity(QEN_LINE);
    // The casts give the braced list a single element type. Without them the compiler couldn't
    // deduce one for the loop if the pointers ever differed in class.
    for (EntData* e : {static_cast<EntData*>(solid), static_cast<EntData*>(mesh),
                       static_cast<EntData*>(plane), static_cast<EntData*>(curve)})
        DocEntities()->Add(e);
    qenMaterialSpec spec(MaterialFile("MetalThree.dsm", false).c_str());
    ASSERT_EQ(RENU_SetEntityMaterialFromSpec(solid, &spec), 1);

    // A plane surface and a curve take no copy; a mesh does, as its own material.
    EXPECT_EQ(RENU_CopyMaterialBetween(solid, plane, 0), 0);
    EXPECT_EQ(RENU_CopyMaterialBetween(solid, curve, 0), 0);
    EXPECT_EQ(RENU_FindRenderProps(plane), nullptr);
    EXPECT_EQ(RENU_CopyMaterialBetween(mesh, solid, 0), 0) << "the source has no material";
    DocUndo()->InitList("Copy", 1);
    // The mesh isn't highlighted and still takes the copy, whereas RENU_EnsureMaterial further
    // down refuses it in the same state. The last argument records the change in the open undo
    // list.
    ASSERT_EQ(RENU_CopyMaterialBetween(solid, mesh, 1), 1);
    DocUndo()->CloseList();
    qenRenderProps* copied = RENU_FindRenderProps(mesh);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, RENU_FindRenderProps(solid));
    // Properties and material both have to be new objects. A shared material would let a later
    // change to the solid show on the mesh.
    EXPECT_NE(copied->GetMaterial(), RENU_FindRenderProps(solid)->GetMaterial());
    EXPECT_STREQ(copied->GetMaterial()->GetName(), "MetalThree");
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(RENU_FindRenderProps(mesh), nullptr) << "undo takes the copy away";

    // Defaults: without "DefaultDSMFile" the default is None.dsm of the materials folder; an
    // unhighlighted mesh gets none, a solid always one.
    MaterialFile("None.dsm", false);
    auto* bare = new TypedEntity(QEN_SOLID);
    DocEntities()->Add(bare);
    // The undo has left the mesh without a material, so this 0 is a refusal for the missing
    // highlight. Setting the highlight at the end of the test turns the answer into 1.
    EXPECT_EQ(RENU_EnsureMaterial(mesh), 0);
    EXPECT_EQ(RENU_EnsureMaterial(curve), 0);
    EXPECT_EQ(RENU_EnsureMaterial(bare), 1);
    ASSERT_NE(RENU_FindRenderProps(bare), nullptr);
    EXPECT_STREQ(RENU_FindRenderProps(bare)->GetMaterial()->GetName(), "None");
    mesh->SetHighlighted(1);
    EXPECT_EQ(RENU_EnsureMaterial(mesh), 1);
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

TEST_F(RenderPropsTest, MaterialSpecAppliesToSolidsAndHighlightedSurfacesOfTheSelection) {
    qenMaterialSpec spec(MaterialFile("MetalFour.dsm", false).c_str());
    struct Case {
        int32_t type;
        uint8_t highlight;
        int16_t taken;
    };
    // Each row holds a type, its highlight and whether a material is taken. Meshes and surfaces
    // need the highlight, solids don't, and a line is refused even when highlighted.
    const Case cases[] = {{QEN_MESH, 0, 0},  {QEN_SURFACE, 0, 0}, {QEN_MESH, 1, 1},
                          {QEN_SURFACE, 1, 1}, {QEN_SOLID, 0, 1},   {QEN_SOLID, 1, 1},
                          {QEN_LINE, 1, 0}};
    SelectSet selection;
    int16_t expected = 0;
    for (const Case& c : cases) {
        auto* e = new TypedEntity(c.type);
        e->SetHighlighted(c.highlight);
        DocEntities()->Add(e);
        EXPECT_EQ(spec.ApplyToEntity(e), c.taken) << c.type << " highlighted " << int(c.highlight);
        EXPECT_EQ(RENU_FindRenderProps(e) != nullptr, c.taken == 1) << c.type;
        // The material is taken off again, so the later pass over the selection starts with bare
        // entities and its count and undo stand on their own.
        RENU_SetEntityMaterial(e, nullptr);
        SelHit hit{};
        hit.entity = e;
        selection.AddItem(&hit, 0, 0);
        e->SetHighlighted(c.highlight);  // adding to the set resets the byte
        // The sum runs over the same entities that go into the selection. Four of the seven rows
        // are taken, so ApplyToSelection has to return 4.
        expected = static_cast<int16_t>(expected + c.taken);
    }
    DocUndo()->InitList("Material", 1);
    EXPECT_EQ(spec.ApplyToSelection(&selection), expected);
    DocUndo()->CloseList();
    EXPECT_EQ(spec.ApplyToList(nullptr), 0);
    // Undo takes every material given by the command away again.
    DocUndo()->PerformUndo(0);
    for (int32_t i = 0; i < selection.GetCount(); ++i)
        EXPECT_EQ(RENU_FindRenderProps(selection.ItemEntity(i)), nullptr) << i;
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

TEST_F(RenderPropsTest, DefaultNameCarriesTheMaterialOrTheId) {
    qenRenderProps bare;
    char buffer[64];
    EXPECT_EQ(std::string(bare.GetDefaultName(buffer, sizeof buffer, 1)),
              "_" + std::to_string(bare.GetId()));
    qenRenderProps worn(new qenRenderMaterial(MaterialFile("MetalFive.dsm", false).c_str()));
    // The name is an underscore, the category, a dot and the material name. The last argument 0
    // gives an empty string. A size of 5 leaves room for four characters and the terminating null,
    // hence "_MET" below.
    EXPECT_STREQ(worn.GetDefaultName(buffer, sizeof buffer, 1), "_MET.MetalFive");
    EXPECT_STREQ(worn.GetDefaultName(buffer, sizeof buffer, 0), "");
    // Cut to the buffer.
    EXPECT_STREQ(worn.GetDefaultName(buffer, 5, 1), "_MET");
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

TEST_F(RenderPropsTest, TheDocumentsSunEnvironmentAndWireframeRecordsAreTheModelPropertiesOwn) {
    // Without model render properties nothing is made unless asked.
    EXPECT_EQ(RENU_GetModelSunSettings(0), nullptr);
    EXPECT_EQ(RENU_GetModelRenderProps(0), nullptr);
    // Asking for the sun with 1 also makes the model properties that are to hold it, which is why
    // the next lookup with 0 finds them.
    SunSettings* sun = RENU_GetModelSunSettings(1);
    ASSERT_NE(sun, nullptr);
    qenModelRenderProps* model = RENU_GetModelRenderProps(0);
    ASSERT_NE(model, nullptr);
    // The getter hands out the model's own record and not a copy. The values set through these
    // pointers are therefore the ones that WriteData stores below.
    EXPECT_EQ(RENDERPROPS_SunOf(model->PeekSettings(ModelSettingsKind::Sun)), sun);
    // 47.5, 3.5 and 2.5 have exact binary values, so the comparisons after reading don't depend on
    // rounding in the ASCII form.
    sun->latitude = 47.5;
    sun->is_on = 1;
    EnvMapSettings* env = RENU_GetModelEnvMapSettings(1);
    ASSERT_NE(env, nullptr);
    env->enabled = 1;
    env->type = EnvMapSettings::FixedCross;
    env->size = 3.5;
    WireframeSettings* wire = RENU_GetModelWireframeSettings(1);
    ASSERT_NE(wire, nullptr);
    wire->_is_on = 1;
    wire->edges_line_weight = 2.5f;
    for (uint8_t type : kForms) {
        for (int16_t version : {8, 9}) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " version " << version);
            Stream(type, STRM_MODE_WRITE, [&](DocumentStream* s) {
                EXPECT_EQ(model->WriteData(s, type, version), 101);
                STRM_WriteLong(s, type, 4242);
            });
            qenModelRenderProps back;
            ASSERT_EQ(ReadBack(type, back), 101);
            SunSettings* sunBack = RENDERPROPS_SunOf(back.PeekSettings(ModelSettingsKind::Sun));
            EnvMapSettings* envBack = RENDERPROPS_EnvMapOf(back.PeekSettings(ModelSettingsKind::EnvMap));
            WireframeSettings* wireBack =
                RENDERPROPS_WireframeOf(back.PeekSettings(ModelSettingsKind::Wireframe));
            if (version == 8) {
                // Model format 1 holds none of them.
                EXPECT_EQ(sunBack, nullptr);
                EXPECT_EQ(envBack, nullptr);
                EXPECT_EQ(wireBack, nullptr);
                continue;
            }
            ASSERT_NE(sunBack, nullptr);
            EXPECT_EQ(sunBack->is_on, 1);
            EXPECT_DOUBLE_EQ(sunBack->latitude, 47.5);
            ASSERT_NE(envBack, nullptr);
            EXPECT_EQ(envBack->enabled, 1);
            EXPECT_EQ(envBack->type, EnvMapSettings::FixedCross);
            EXPECT_DOUBLE_EQ(envBack->size, 3.5);
            ASSERT_NE(wireBack, nullptr);
            EXPECT_EQ(wireBack->_is_on, 1);
            EXPECT_FLOAT_EQ(wireBack->edges_line_weight, 2.5f);
        }
    }
    // An undone change of a record brings the record back.
    DocUndo()->InitList("Sun", 1);
    // The value below is written straight through a pointer, which records nothing. This call has
    // to take the model's copy first, while the latitude is still 47.5, or undo would have only
    // -10 to return to.
    model->UndoAction(UNDO_MISC_DATA, 0);
    RENU_GetModelSunSettings(1)->latitude = -10;
    DocUndo()->CloseList();
    DocUndo()->PerformUndo(0);
    // The record is fetched again instead of being read through the sun pointer from above, since
    // undo may have put another object in its place.
    EXPECT_DOUBLE_EQ(RENU_GetModelSunSettings(0)->latitude, 47.5);
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// The group reader the entity classes install, played by a table of members per group.
std::vector<std::pair<EntData*, std::vector<EntData*>>> gGroups;
bool TableMembers(EntData* group, std::vector<EntData*>* out) {
    for (const auto& [g, members] : gGroups)
        if (g == group) {
            // Members are appended and nothing already in the list is dropped. A group missing
            // from the table leaves the list alone and gives false.
            out->insert(out->end(), members.begin(), members.end());
            return true;
        }
    return false;
}

TEST_F(RenderPropsTest, EnsuringMaterialsOfAGroupGivesEachQualifyingMemberTheDefault) {
    MaterialFile("None.dsm", false);
    auto* solid = new TypedEntity(QEN_SOLID);
    auto* dull = new TypedEntity(QEN_MESH);
    auto* lit = new TypedEntity(QEN_MESH);
    auto* curve = new TypedEntity(QEN_LINE);
    auto* group = new TypedEntity(QEN_GROUP);
    for (EntData* e : std::initializer_list<EntData*>{solid, dull, lit, curve, group})
        DocEntities()->Add(e);
    lit->SetHighlighted(1);
    gGroups = {{group, {solid, dull, lit, curve}}};

    // Without the reader the group's members are out of reach: nothing is given, and it says so.
    ASSERT_EQ(RENU_InstallGroupMembers(nullptr), nullptr);
    // The result is 1 for the group even though no member was reached, so the lookup and the log
    // line are what show that nothing was given.
    EXPECT_EQ(RENU_EnsureMaterials(group), 1);
    EXPECT_EQ(RENU_FindRenderProps(solid), nullptr);
    EXPECT_TRUE(Logged("no reader of group members"));

    RENU_InstallGroupMembers(&TableMembers);
    EXPECT_EQ(RENU_EnsureMaterials(group), 1);
    // The reader is a setting of the whole program, so it is taken out as soon as it has been used
    // and doesn't reach the tests that follow.
    RENU_InstallGroupMembers(nullptr);
    EXPECT_EQ(RENU_FindRenderProps(group), nullptr) << "the group itself takes none";
    ASSERT_NE(RENU_FindRenderProps(solid), nullptr);
    EXPECT_STREQ(RENU_FindRenderProps(solid)->GetMaterial()->GetName(), "None");
    EXPECT_NE(RENU_FindRenderProps(lit), nullptr);
    EXPECT_EQ(RENU_FindRenderProps(dull), nullptr) << "an unhighlighted mesh";
    EXPECT_EQ(RENU_FindRenderProps(curve), nullptr);
    // Any other entity answers as RENU_EnsureMaterial does.
    EXPECT_EQ(RENU_EnsureMaterials(dull), 0);
    EXPECT_EQ(RENU_EnsureMaterials(curve), 0);
    EXPECT_EQ(RENU_EnsureMaterials(solid), 1);
    EXPECT_EQ(RENU_EnsureMaterials(nullptr), 0);
    // The table outlives this test while its pointers belong to this test's document, so it is
    // emptied here.
    gGroups.clear();
}

TEST_F(RenderPropsTest, TheSunLightIsKeptWithTheModelAndMadeAnewEachTime) {
    EXPECT_EQ(RENU_GetModelSunLight(), nullptr);
    EXPECT_EQ(RENU_GetModelRenderProps(0), nullptr) << "asking made nothing";
    RENU_GetModelSunSettings(1)->is_on = 1;
    qenShaderLight* first = RENU_MakeModelSunLight();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetHandle(), 0u);
    EXPECT_STREQ(first->GetShaderName(), "sun");
    qenModelRenderProps* model = RENU_GetModelRenderProps(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetSunData(), first);
    EXPECT_EQ(RENU_GetModelSunLight(), first);

    // Made again: the old light and its shader are released.
    const rt::LiHandle old = first->GetHandle();
    qenShaderLight* second = RENU_MakeModelSunLight();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(RENU_GetModelSunLight(), second);
    // Creating a reference to a shader that no longer exists gives 0, so this call serves as a
    // test of whether the handle is still alive.
    EXPECT_EQ(rt::LiShaderReferenceCreate(old), 0u) << "the first light's shader is gone";

    // Neither stored nor part of the undo copy: an undone model change keeps the light made since.
    DocUndo()->InitList("Background", 1);
    RENU_SetModelBackground(nullptr, 1);
    DocUndo()->CloseList();
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(RENU_GetModelSunLight(), second);
    Stream(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, [&](DocumentStream* s) {
        EXPECT_EQ(model->WriteData(s, STRM_BINARY_DOCUMENT, 9), 101);
        STRM_WriteLong(s, STRM_BINARY_DOCUMENT, 4242);
    });
    qenModelRenderProps back;
    ASSERT_EQ(ReadBack(STRM_BINARY_DOCUMENT, back), 101);
    EXPECT_EQ(back.GetSunData(), nullptr);
    RENU_SetModelSunLight(nullptr);
    EXPECT_EQ(model->GetSunData(), nullptr);

    // With no document open the program keeps it, until the model settings are forgotten.
    Document* open = gDocument;
    // The fixture's document is only set aside. It is put back at the end, so whatever runs after
    // the test body finds it again.
    gDocument = nullptr;
    RENU_GetModelSunSettings(1);
    qenShaderLight* loose = RENU_MakeModelSunLight();
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(RENU_GetModelSunLight(), loose);
    // One call forgets both the loose sun settings and the light made from them.
    RENU_ResetModelSunSettings();
    EXPECT_EQ(RENU_GetModelSunLight(), nullptr);
    gDocument = open;
}

TEST_F(RenderPropsTest, ClearingTheToneListDropsItAndItsShaders) {
    qenModelRenderProps::ClearToneList();  // none held: nothing to do
    EXPECT_EQ(rt::LiToneListGet(), 0u);
    qenShaderLight tone("ambient");
    const rt::LiHandle shader = tone.GetHandle();
    ASSERT_NE(shader, 0u);
    // The tone list takes a reference made from the shader and not the light object itself.
    // Clearing the list has to release the shader behind that reference too, as the last check
    // shows.
    ASSERT_EQ(rt::LiToneListSet(rt::LiShaderReferenceCreate(shader)), rt::kLiOk);
    ASSERT_NE(rt::LiToneListGet(), 0u);
    qenModelRenderProps::ClearToneList();
    EXPECT_EQ(rt::LiToneListGet(), 0u);
    EXPECT_EQ(rt::LiShaderReferenceCreate(shader), 0u) << "its shaders went with it";
}

}  // namespace
}  // namespace zdtest
