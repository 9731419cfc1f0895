// Background, foreground, decal and environment-map specs: which selections they apply to,
// their preview sections, what applying them does to the model (the environment map's question
// and its undo), and the decal preview laid on the preview object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/folder_search.h"
#include "common/scripted_alerts.h"
#include "decal_fixture.h"
#include "raytrace/li_image.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_specs.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"

namespace zdtest {
namespace {

// Applies background, foreground, decal and environment-map specs to entities, selections and the
// model, and checks the changes they make, the question they ask and the previews they render. The
// entities are bare ones that carry just a type, message boxes are answered from a script, and
// menu checks go to a recording hook. The model's render properties are shared state that the
// specs write to and the tests read back through the RENU_ functions. Spec files are written
// before the objects that read them are made, and an answer is scripted before the call that asks.
class TypedEntity : public EntData {
public:
    explicit TypedEntity(int32_t type) { SetType(type); }
};

struct MenuChecks : RenderUiHooks {
    void CheckRenderMenuItem(int16_t item, int16_t on) override {
        // Item and state are packed into one number, so that item 14 switched on is recorded as
        // 141. This stays unambiguous while the state is a single digit.
        checks.push_back(item * 10 + on);
    }
    std::vector<int> checks;
};

class RenderSpecsTest : public DecalTest {
protected:
    void SetUp() override {
        DecalTest::SetUp();
        // The texts of the environment map's question.
        while (gIString->AppendEntry("") < 5483) {
        }
        // The texts are found by their position in the string table. The loop above appends
        // fillers until the returned number reaches 5483, so these two take the next places and
        // have to follow in this order, title before question.
        gIString->AppendEntry("Map title");
        gIString->AppendEntry("Map question");
        // The previous hooks are remembered for TearDown(), as the new ones are a member of the
        // fixture and must not stay registered after it is destroyed.
        hooksBefore_ = RENDER_SetUiHooks(&hooks_);
        MSGBOX_Reset();
    }
    void TearDown() override {
        RENDER_SetUiHooks(hooksBefore_);
        MSGBOX_Reset();
        // The environment map belongs to the model and not to the fixture, so without this a map
        // set by one test would still be there in the next, where tests expect none.
        RENU_ResetModelEnvMapSettings();
        DecalTest::TearDown();
    }
    // Writes a spec file into the first folder searched for the given folder id, so that lookups
    // by plain file name find it too.
    std::string Spec(int16_t folder, const std::string &name, const std::string &text) {
        FolderDesc desc;
        desc.folderId = folder;
        const std::string dir = FILE_FolderSearchList(desc).front();
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/" + name;
        // Documents already read are dropped before the file changes. Tests reuse names such as
        // b.dsb with new texts, and a reader could otherwise be given the old one.
        ResetIniFileDocuments();
        // The stream is a temporary that closes at the end of the statement, so the text is fully
        // written before the path is handed out.
        std::ofstream(path, std::ios::trunc) << text;
        return path;
    }
    // Covers a null pointer only; a shader object that holds no shader has to be tested through
    // its handle by the caller.
    static std::string Prototype(const qenShader *shader) {
        return shader ? shader->GetShaderName() : "(none)";
    }

    MenuChecks hooks_;
    RenderUiHooks *hooksBefore_ = nullptr;
};

// The category and name that make a spec valid. It ends with a line break, so a section header can
// be appended directly.
constexpr const char *kInfo = "[Info]\nCategory=Test\nName=One\n";

TEST_F(RenderSpecsTest, ModelSpecsTakeNoSelectionAndDecalSpecsCountTheEntitiesThatCanTakeThem) {
    qenBackgroundSpec background(
        Spec(13, "a.dsb", std::string(kInfo) + "[Background]\nType=plain\n").c_str());
    qenForegroundSpec foreground(
        Spec(14, "a.dsf", std::string(kInfo) + "[Foreground]\nType=fog\n").c_str());
    qenEnvMapSpec envMap(
        Spec(30, "a.dse", std::string(kInfo) + "[EnvironmentMap]\ntype=sphere\n").c_str());
    qenDecalSpec decal(
        Spec(15, "a.dsd", std::string(kInfo) + "[Decal]\nWrapMode=Planar\n").c_str());
    struct Case {
        int32_t type;
        uint8_t highlight;
        bool hidden;
        int16_t decalTakes;
    };
    // Solids, meshes, surfaces and groups take a decal while highlighted and not deleted. The line
    // is refused for its type, the second solid for its highlight and the last one because it is
    // hidden, so four of the seven count.
    const Case cases[] = {{QEN_SOLID, 1, false, 1}, {QEN_SOLID, 0, false, 0},
                          {QEN_MESH, 1, false, 1},  {QEN_SURFACE, 1, false, 1},
                          {QEN_GROUP, 1, false, 1}, {QEN_LINE, 1, false, 0},
                          {QEN_SOLID, 1, true, 0}};
    SelectSet selection;
    int16_t expected = 0;
    for (const Case &c : cases) {
        auto *e = new TypedEntity(c.type);
        DocEntities()->Add(e);
        SelHit hit{};
        hit.entity = e;
        selection.AddItem(&hit, 0, 0);
        e->SetHighlighted(c.highlight); // adding to the set resets the byte
        if (c.hidden)
            e->SetDeleted(1);
        // For an entity the result is 1 or 0, and the running sum of these is what the whole
        // selection has to give below.
        EXPECT_EQ(decal.ApplyToEntity(e), c.decalTakes)
            << c.type << " highlighted " << int(c.highlight);
        expected = static_cast<int16_t>(expected + c.decalTakes);
    }
    // The selection still holds the refused entities, so the result of 4 counts those that can
    // take the decal and not the size of the set.
    EXPECT_EQ(decal.ApplyToSelection(&selection), expected);
    EXPECT_EQ(decal.ApplyToList(nullptr), 0);
    // The casts give the braced list one element type, since it cannot be deduced from three
    // different pointer types.
    for (qenRenderSpec *spec :
         {static_cast<qenRenderSpec *>(&background), static_cast<qenRenderSpec *>(&foreground),
          static_cast<qenRenderSpec *>(&envMap)}) {
        EXPECT_EQ(spec->ApplyToList(&selection), 0) << spec->GetKind();
        // The form with a second spec is checked as well, as it too must not count entities for a
        // spec that belongs to the model.
        EXPECT_EQ(spec->ApplyToList(&selection, &decal), 0) << spec->GetKind();
    }
    // Testing the decal changed nothing, and no model spec applied itself to the model.
    EXPECT_EQ(RENU_GetModelRenderProps(0), nullptr);
    EXPECT_TRUE(MSGBOX_Questions().empty());
}

TEST_F(RenderSpecsTest, PreviewsUseTheSpecsOwnSectionWithThePreviewSectionOverIt) {
    struct Case {
        const char *text;
        int16_t result;
        const char *prototype;
        float red; // of the background's "colour" / the fog's "colour"
    };
    const Case backgrounds[] = {
        {"[Background]\nType=plain\ncolour=255,0,0\n", 1, "plain", 1.0f},
        {"[Background]\nType=plain\ncolour=255,0,0\n[PreviewBackground]\ncolour=0,0,255\n", 1,
         "plain", 0.0f},
        // No section of its own: no background at all, not the grey gradient of other specs.
        {"[PreviewBackground]\nType=plain\n", 0, "(none)", 0.0f},
        {"[Background]\nType=no such shader\n", 0, "(none)", 0.0f},
    };
    for (const Case &c : backgrounds) {
        qenBackgroundSpec spec(Spec(13, "b.dsb", std::string(kInfo) + c.text).c_str());
        // Opening the ini file by hand allows the preview set-up to be called on its own, without
        // rendering a picture.
        IniFile ini(spec.GetPath(), false);
        qenShaderBackground shader;
        EXPECT_EQ(spec.InitPreviewBackground(ini, shader), c.result) << c.text;
        // The shader object exists even when nothing was loaded into it, so its handle decides
        // whether there is a name to ask for.
        EXPECT_EQ(shader.GetHandle() ? Prototype(&shader) : std::string("(none)"), c.prototype)
            << c.text;
        // The starting values lie outside the range of a colour, so one that is never filled in
        // cannot pass for black.
        double r = -1, g = -1, b = -1;
        if (c.result) {
            ASSERT_TRUE(shader.GetArgColourReal("colour", &r, &g, &b));
        }
        if (c.result) {
            // A colour byte of 255 reads back as 1.0. In the second row the preview section
            // replaces 255,0,0 by 0,0,255, so red falls to 0.0 while the type still comes from the
            // spec's own section.
            EXPECT_DOUBLE_EQ(r, c.red) << c.text;
        }
    }
    // The first row takes its type from [Foreground] and has just its colour replaced. The second
    // has nothing but the preview section, which is not enough to make a foreground.
    const Case foregrounds[] = {
        {"[Foreground]\nType=fog\ncolour=255,255,255\n[PreviewForeground]\ncolour=0,255,0\n", 1,
         "fog", 0.0f},
        {"[PreviewForeground]\nType=fog\n", 0, "(none)", 0.0f},
    };
    for (const Case &c : foregrounds) {
        qenForegroundSpec spec(Spec(14, "f.dsf", std::string(kInfo) + c.text).c_str());
        IniFile ini(spec.GetPath(), false);
        qenShaderForeground shader;
        EXPECT_EQ(spec.InitPreviewForeground(ini, shader), c.result) << c.text;
        EXPECT_EQ(shader.GetHandle() ? Prototype(&shader) : std::string("(none)"), c.prototype)
            << c.text;
    }
}

TEST_F(RenderSpecsTest, BackgroundAndForegroundSpecsApplyToTheModel) {
    qenBackgroundSpec background(
        Spec(13, "g.dsb", std::string(kInfo) + "[Background]\nType=graduated\ntop colour=0,0,255\n")
            .c_str());
    qenForegroundSpec foreground(
        Spec(14, "g.dsf", std::string(kInfo) + "[Foreground]\nType=fog\n").c_str());
    // This spec is valid but has no [Background] section, so it has nothing to apply.
    qenBackgroundSpec broken(
        Spec(13, "x.dsb", std::string(kInfo) + "[Preview]\nShape=SPHERE\n").c_str());
    // The flag starts at 1, so that the 0 found further down can be put down to applying the
    // background spec.
    RENU_SetModelDefaultBackgroundFlag(1);
    EXPECT_EQ(broken.ApplyToEntity(nullptr), 0);
    // The failed spec must leave the model without a background, and not with an empty or default
    // one.
    EXPECT_EQ(RENU_GetModelRenderProps(0)->GetBackground(0), nullptr);
    // No entity is needed here: these specs go to the model, so null is accepted and the result is
    // 1.
    EXPECT_EQ(background.ApplyToEntity(nullptr), 1);
    EXPECT_EQ(foreground.ApplyToEntity(nullptr), 1);
    qenModelRenderProps *model = RENU_GetModelRenderProps(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->defaultBackground, 0);
    EXPECT_EQ(Prototype(model->GetBackground(0)), "graduated");
    EXPECT_EQ(Prototype(model->GetForeground(0)), "fog");
}

TEST_F(RenderSpecsTest, EnvMapSpecSwitchesTheMapOnAndAsksWhetherItIsAlsoTheBackground) {
    const std::string file =
        Spec(30, "s.dse", std::string(kInfo) + "[EnvironmentMap]\ntype=latlong\nimage1=Sky.tga\n");
    for (const int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer ? "Yes" : "No");
        // Each pass starts from a plain background, the default flag on and no map. The second
        // pass would otherwise see what the first one left.
        RENU_SetModelBackground(new qenShaderBackground("plain"), 0);
        RENU_SetModelDefaultBackgroundFlag(1);
        RENU_SetModelEnvMap(nullptr, 0);
        hooks_.checks.clear();
        MSGBOX_Reset();
        // The answer is scripted after the reset, which would clear it, and before
        // ApplyToEntity(), which asks the question.
        MSGBOX_ScriptAnswer(answer);
        qenEnvMapSpec spec(file.c_str());
        auto *solid = new TypedEntity(QEN_SOLID);
        DocEntities()->Add(solid);
        // The undo list stays open while the spec is applied, so that the map and the background
        // land in one step. It has to be closed before PerformUndo() below.
        DocUndo()->InitList("Environment", 1);
        EXPECT_EQ(spec.ApplyToEntity(solid), 1);
        DocUndo()->CloseList();
        // An assertion and not an expectation, as the next lines read the first question.
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text, "Map question");
        EXPECT_EQ(MSGBOX_Questions()[0].title, "Map title");
        // One menu change, item 14 switched on, whichever answer is given.
        EXPECT_EQ(hooks_.checks, std::vector<int>{141});
        const EnvMapSettings *settings = RENU_GetModelEnvMapSettings(0);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->enabled, 1);
        EXPECT_EQ(settings->type, EnvMapSettings::LatLong);
        EXPECT_EQ(settings->images[0], "Sky.tga");
        qenModelRenderProps *model = RENU_GetModelRenderProps(0);
        // Yes turns the map into the background as well and clears the default flag. No leaves the
        // plain background and the flag alone, while the map itself is on in both cases.
        EXPECT_EQ(Prototype(model->GetBackground(0)), answer ? "environment" : "plain");
        EXPECT_EQ(model->defaultBackground, answer ? 0 : 1);
        // One undo step takes the map and the background back.
        DocUndo()->PerformUndo(0);
        // The pointer is fetched again, since undoing may have put another object in the place of
        // the one read before.
        model = RENU_GetModelRenderProps(0);
        EXPECT_EQ(RENU_GetModelEnvMapSettings(0), nullptr);
        EXPECT_EQ(Prototype(model->GetBackground(0)), "plain");
    }
}

TEST_F(RenderSpecsTest, EnvMapSpecWithoutAMapChangesNothingAndAsksNothing) {
    // Two ways of having no map: a category of <None>, which counts as none although its section
    // names a type, and a spec without an [EnvironmentMap] section.
    const char *files[] = {"[Info]\nCategory=<None>\nName=Off\n[EnvironmentMap]\ntype=sphere\n",
                           "[Info]\nCategory=Test\nName=Empty\n[Preview]\nShape=SPHERE\n"};
    for (const char *text : files) {
        qenEnvMapSpec spec(Spec(30, "n.dse", text).c_str());
        // The refusal has to come before the question and the menu change, so the checks below
        // find no trace of either.
        EXPECT_EQ(spec.ApplyToEntity(nullptr), 0) << text;
        EXPECT_EQ(RENU_GetModelEnvMapSettings(0), nullptr) << text;
        EXPECT_TRUE(MSGBOX_Questions().empty()) << text;
        EXPECT_TRUE(hooks_.checks.empty()) << text;
    }
    EXPECT_EQ(RENU_SetModelEnvMapSpec(nullptr, 1), 0);
}

// The preview of a decal spec shows the decal on the preview object: a blue decal on the top
// of a white box turns part of the ray-traced picture blue, and the preview ends with the decal
// gone.
TEST_F(RenderSpecsTest, DecalPreviewLaysTheDecalOnTheObjectAndEndsWithIt) {
    Spec(11, "White.dsm",
         "[Material]\nCategory=T\nName=White\n[Color]\nClass=Color\nType=plain\ncolour=255,255,"
         "255\n");
    // Shared by both specs of this test, so that their scenes differ in nothing but the decal.
    const std::string preview = "[Preview]\nGeomDSMFile=White.dsm\nRenderRaytrace=TRUE\n";
    const std::string decalFile =
        Spec(15, "blue.dsd",
             std::string(kInfo) +
                 "[Decal]\nCropMode=Tile\nWrapMode=Planar\nMaskMode=Factor\nLogoMode=Color\n"
                 "[Mask]\nFactor.Opaqueness=0.0\n[Logo]\nColor.rgb=0,0,255\n"
                 "[DecalPreview]\nWidth=0.8\nHeight=0.8\nLocation=0.5,0.5,1\n" +
                 preview);
    RenderWorld running; // keeps the renderer, and the pictures it holds, past each preview's world
    const auto blues = [](const SpecPreviewImage &picture) {
        int n = 0;
        const uint8_t *p = rt::LiImageData(picture.Handle());
        EXPECT_NE(p, nullptr);
        // A pixel counts as blue when its third byte exceeds its first by more than 60. White and
        // grey have a difference of 0, whereas a shaded blue such as 0,0,200 counts. Testing p in
        // the condition skips the loop when there is no image data.
        for (int i = 0; p && i < picture.Width() * picture.Height(); ++i)
            n += p[i * 3 + 2] > p[i * 3] + 60 ? 1 : 0;
        return n;
    };
    qenDecalSpec withDecal(decalFile.c_str());
    const SpecPreviewImage &shown = withDecal.GetPreviewImage(nullptr, 1);
    ASSERT_TRUE(shown.IsValid());
    EXPECT_GT(blues(shown), 100);
    // The decal laid for the preview must not stay attached to the spec once the picture is done.
    EXPECT_EQ(withDecal.PreviewDecal(), nullptr);
    // The same scene without the decal has no blue.
    qenDecalSpec plain(Spec(15, "plain.dsd", std::string(kInfo) + preview).c_str());
    // The base class renders the same file without what qenDecalSpec adds, which leaves the white
    // object alone in the scene.
    qenRenderSpec base(kSpecKindDecal, plain.GetPath());
    const SpecPreviewImage &without = base.GetPreviewImage(nullptr, 1);
    ASSERT_TRUE(without.IsValid());
    // Exactly 0, which shows that the threshold of 60 does not mistake shading on the white box
    // for blue.
    EXPECT_EQ(blues(without), 0);
}

} // namespace
} // namespace zdtest
