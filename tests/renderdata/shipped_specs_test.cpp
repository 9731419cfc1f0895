// The shipped background, foreground, decal and environment-map libraries of the program tree:
// each lists its specs, every spec renders its preview from the renderer's own prototypes and
// applies — backgrounds and foregrounds to the model, every environment-map layout to a map the
// renderer can build from the shipped pictures, decals to a highlighted solid.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/istring.h"
#include "base/win_folders.h"
#include "common/scripted_alerts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "raytrace/li_environment.h"
#include "raytrace/li_image.h"
#include "raytrace/li_system.h"
#include "renderdata/decal_host.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/render_decal.h"
#include "renderdata/render_props.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_specs.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "spec_fixture.h"

namespace zdtest {
namespace {

// Runs the spec libraries from the program tree staged beside the test binary, checking names,
// previews and the result of applying them. The fixture builds a small document and a render world
// over that tree, and a log collector gathers what the renderer reports. ListAndPreview walks a
// database, renders the previews and searches the log for faults; the tests then walk the same
// database again to apply its specs. Document, selection, string table and decal host are globals,
// so set-up order matters and tear-down puts the host back.
std::string TreeDir() {
    char self[4096] = {};
    // readlink writes no terminating zero, so the path is built from the returned length n, and
    // one byte of the buffer is kept back.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // On failure the empty result makes tree_ a relative path, and the existence check in SetUp
    // then decides whether the test goes on.
    if (n <= 0)
        return std::string();
    return std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path().string() +
           "/tree/";
}

// A face host enough for placing the preview decals.
struct PreviewHost : DecalHost {
    bool HasContext() const override { return true; }
    // A fixed size, because the document built in SetUp starts with no entities to measure.
    double ModelDiagonal() const override { return 100.0; }
};

// Sets nothing but the entity type, which is enough to stand for a solid when a decal is applied.
class TypedEntity : public EntData {
public:
    explicit TypedEntity(int32_t type) { SetType(type); }
};

class ShippedSpecs : public SpecData {
protected:
    void SetUp() override {
        SpecData::SetUp();
        tree_ = TreeDir();
        ASSERT_TRUE(std::filesystem::exists(tree_ + "ZidudErarez/Textures/EnvStudioLatLong.tga"))
            << "the program tree is not staged: " << tree_;
        // The program folder is set and the old render state dropped before the ini file is
        // written and the world constructed, so the new world starts with this tree and this
        // device setting in place.
        WINF_SetProgramDir(tree_ + "bin/");
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        Write(RENDER_IniPath(), "[LightWorks]\nDeviceConfig=isa=sse2\n");
        world_ = std::make_unique<RenderWorld>();
        gDocument = new Document();
        gDocument->layers = new LayerClass(1, 0);
        gDocument->entities = new EntListClass();
        gSelect = new SelectSet();
        gDocument->undo = new UndoList();
        gIString = new IString();
        gIString->AppendEntry("");
        // The earlier host is kept because host_ is a member: a global still pointing to it after
        // the test would dangle.
        hostBefore_ = RENDER_SetDecalHost(&host_);
        MSGBOX_Reset();
    }
    // Also runs after a failed assertion in SetUp, when world_ and hostBefore_ are still null. The
    // world goes before the base class takes down the data set-up beneath it.
    void TearDown() override {
        RENDER_SetDecalHost(hostBefore_);
        RENU_ResetModelEnvMapSettings();
        MSGBOX_Reset();
        world_.reset();
        SpecData::TearDown();
    }
    // Every spec of the library, by full name; the preview of each renders.
    std::vector<std::string> ListAndPreview(qenRenderSpecDB &db) {
        // These two look at the log before the loop first clears it, so they cover messages from
        // constructing the database.
        EXPECT_FALSE(Logged("Invalid DSM file")) << db.GetName();
        EXPECT_FALSE(Logged("Skipped Duplicate")) << db.GetName();
        std::vector<std::string> names;
        // The database itself holds the position of the walk, so walks over one database must
        // follow each other and not nest.
        for (qenRenderSpec *spec = db.FirstSpec(); spec; spec = db.NextSpec()) {
            names.push_back(spec->GetFullName());
            // Emptied for each spec, so that a fault found below belongs to the spec named in the
            // failure message.
            log_.clear();
            const SpecPreviewImage &picture = spec->GetPreviewImage(nullptr, 1);
            EXPECT_TRUE(picture.IsValid()) << names.back();
            EXPECT_EQ(picture.Width(), 64) << names.back();
            // Pictures are written out only when the variable names a folder. The width is tested
            // again because a failed EXPECT does not stop the code, and the write below takes a
            // fixed 64 * 64 * 3 = 12288 bytes.
            if (const char* out = std::getenv("ZD_RAYTRACE_PICTURES_OUT"); out && picture.Width() == 64) {
                std::string file = names.back();
                // "Labels.Warning Stripes" becomes preview_Labels.Warning_Stripes.ppm.
                std::replace(file.begin(), file.end(), ' ', '_');
                std::ofstream ppm(std::string(out) + "/preview_" + file + ".ppm", std::ios::binary);
                ppm << "P6\n64 64\n255\n";
                ppm.write(reinterpret_cast<const char*>(rt::LiImageData(picture.Handle())), 64 * 64 * 3);
            }
            for (const char *fault : {"_InitPrevMaterial", "texture name refused", "does not have"})
                EXPECT_FALSE(Logged(fault)) << names.back() << ": " << fault;
        }
        return names;
    }
    // A missing shader yields a name that matches no expected one, so the comparison fails
    // readably instead of reading through null.
    static std::string Prototype(const qenShader *shader) {
        return shader ? shader->GetShaderName() : "(none)";
    }
    // Takes the expected shader name from the spec's own file, so the test compares what was
    // applied with what the file asks for.
    static std::string TypeOf(const qenRenderSpec &spec, const char *section) {
        IniFile ini(spec.GetPath(), false);
        return ini.GetString(section, "Type", std::string());
    }

    std::string tree_;
    std::unique_ptr<RenderWorld> world_;
    PreviewHost host_;
    DecalHost *hostBefore_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(ShippedSpecs, BackgroundsAndForegroundsListRenderAndApplyToTheModel) {
    qenBackgroundSpecDB backgrounds;
    // Vector equality also fixes the order and the count: an extra, missing or repeated spec
    // fails.
    EXPECT_EQ(ListAndPreview(backgrounds),
              (Names{"Graduated.Sky", "Pictures.Studio", "Plain.Black", "Plain.White"}));
    for (qenRenderSpec *spec = backgrounds.FirstSpec(); spec; spec = backgrounds.NextSpec()) {
        log_.clear();
        EXPECT_EQ(spec->ApplyToEntity(nullptr), 1) << spec->GetFullName();
        // Fetched anew after each apply, since the model's background has just been replaced.
        const qenShaderBackground *shader = RENU_GetModelRenderProps(0)->GetBackground(0);
        EXPECT_EQ(Prototype(shader), TypeOf(*spec, "Background")) << spec->GetFullName();
        EXPECT_FALSE(Logged("texture name refused")) << spec->GetFullName();
        char file[512] = {};
        // Shaders without this argument, or with none set, skip the check; the others must name a
        // picture that exists on disk.
        if (shader && shader->GetArgString("file name", file, sizeof file)) {
            EXPECT_TRUE(std::filesystem::exists(file)) << spec->GetFullName() << ": " << file;
        }
    }
    qenForegroundSpecDB foregrounds;
    EXPECT_EQ(ListAndPreview(foregrounds), (Names{"Atmosphere.Fog"}));
    // FirstSpec starts the walk again after ListAndPreview has run it to the end.
    EXPECT_EQ(foregrounds.FirstSpec()->ApplyToEntity(nullptr), 1);
    EXPECT_EQ(Prototype(RENU_GetModelRenderProps(0)->GetForeground(0)), "fog");
}

TEST_F(ShippedSpecs, EveryEnvironmentMapLayoutBuildsFromTheShippedPictures) {
    qenEnvMapSpecDB maps;
    EXPECT_EQ(ListAndPreview(maps),
              (Names{"Angular.Studio", "Cross.Studio", "Cube.Studio", "Fixed Cross.Studio",
                     "Fixed Cube.Studio", "LatLong.Studio", "Sphere.Studio"}));
    std::vector<int16_t> layouts;
    for (qenRenderSpec *spec = maps.FirstSpec(); spec; spec = maps.NextSpec()) {
        // The answer is scripted ahead of the apply, so a message box raised during it does not
        // wait for a user.
        MSGBOX_ScriptAnswer(1);
        EXPECT_EQ(spec->ApplyToEntity(nullptr), 1) << spec->GetFullName();
        const EnvMapSettings *settings = RENU_GetModelEnvMapSettings(0);
        // Fatal, unlike the checks around it, because the settings are dereferenced next.
        ASSERT_NE(settings, nullptr) << spec->GetFullName();
        layouts.push_back(settings->type);
        // A handle of 0 means the environment could not be built. Otherwise the caller owns it and
        // destroys it, so seven layouts leave no environments behind.
        const rt::LiHandle environment = settings->CreateEnvironment();
        EXPECT_NE(environment, 0u) << spec->GetFullName();
        if (environment)
            rt::LiEnvironmentDestroy(environment);
        // The layouts share one background shader; what tells them apart is the type in the
        // settings.
        EXPECT_EQ(Prototype(RENU_GetModelRenderProps(0)->GetBackground(0)), "environment");
    }
    // Specs come in name order, not layout order, so the types are sorted first. Two specs of one
    // layout would give a repeated number and fail.
    std::sort(layouts.begin(), layouts.end());
    EXPECT_EQ(layouts, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6})) << "one map of each layout";
}

TEST_F(ShippedSpecs, DecalsListRenderAndTakeAHighlightedSolid) {
    qenDecalSpecDB decals;
    EXPECT_EQ(ListAndPreview(decals),
              (Names{"Labels.Logo", "Labels.Warning Stripes", "Patterns.Grid"}));
    auto *solid = new TypedEntity(QEN_SOLID);
    DocEntities()->Add(solid);
    solid->SetHighlighted(1);
    for (qenRenderSpec *spec = decals.FirstSpec(); spec; spec = decals.NextSpec()) {
        EXPECT_EQ(spec->ApplyToEntity(solid), 1) << spec->GetFullName();
        // A new decal for each spec, so nothing read from the previous file can satisfy this
        // check.
        qenRenderDecal decal;
        EXPECT_TRUE(decal.ReadSpecFile(spec->GetPath())) << spec->GetFullName();
        // The preview was rendered earlier by ListAndPreview, and its decal must not still be
        // attached to the spec. The cast relies on this database holding decal specs.
        EXPECT_EQ(static_cast<qenDecalSpec *>(spec)->PreviewDecal(), nullptr);
    }
}

} // namespace
} // namespace zdtest
