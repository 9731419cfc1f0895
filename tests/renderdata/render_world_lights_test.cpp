// Light entities in the render world: fall-off codes, shared ambient values, projectors, the
// shadow values of each softness and the visible geometry of line and area lights.
#include "renderdata/render_world_lights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "document/lw_primitive.h"
#include "facets/facet_cache.h"
#include "renderdata/light_class.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_classes.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "raytrace/li_primitive.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_spec.h"
#include "renderdata/render_utils.h"
#include "renderdata/shader.h"
#include "spec_fixture.h"

namespace zdtest {
namespace {

// Each test gets a world of its own over a renderer that was stopped beforehand. The helpers read
// the newest light through Last(), so a light must have been added first: back() on an empty list
// is undefined.
class WorldLights : public RenderData {
protected:
    // The order matters. The renderer is stopped and the world state reset first, then Render.ini
    // is written, and the world comes last because its constructor starts the renderer and reads
    // that file.
    void SetUp() override {
        RenderData::SetUp();
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        ResetIniFileDocuments();
        std::filesystem::create_directories(std::filesystem::path(RENDER_IniPath()).parent_path());
        std::ofstream(RENDER_IniPath(), std::ios::trunc) << "[LightWorks]\nDeviceConfig=isa=sse2\n";
        world_ = std::make_unique<RenderWorld>();
    }
    // The world goes before the base fixture takes down what it set up.
    void TearDown() override {
        world_.reset();
        RenderData::TearDown();
    }
    qenShaderLight& Last() { return *world_->Lights().back(); }
    std::string Prototype() { return Last().GetShaderName(); }
    // The start value -99 comes back when the light's shader has no such argument, so a test can
    // tell an absent argument from a zero one.
    int32_t Long(const char* name) {
        int32_t v = -99;
        Last().GetArgLong(name, &v);
        return v;
    }
    double Value(const char* name) {
        double v = -99;
        Last().GetArgAsDouble(name, &v);
        return v;
    }
    // Compares handle values only, so it can also be asked about a primitive that has already left
    // the list.
    bool Holds(rt::LiHandle primitive) {
        const auto& p = world_->Primitives();
        return std::find(p.begin(), p.end(), primitive) != p.end();
    }
    std::unique_ptr<RenderWorld> world_;
};


TEST_F(WorldLights, FallOffCodesOutsideTheTableAreSentAsNone) {
    struct Row {
        int16_t code, sent;
    };
    // Codes 1, 2 and 5 pass through unchanged, while 0 and 7 lie on either side of the table and
    // both become 1.
    for (const Row& r : {Row{0, 1}, Row{1, 1}, Row{2, 2}, Row{5, 5}, Row{7, 1}}) {
        EXPECT_EQ(RENDER_FallOffCode(r.code), r.sent);
        LightClass point(LIGHT_POINT, Pt3D(0, 0, 5), Pt3D(0, 0, 0), 0.75);
        point.MutableData().falloff = r.code;
        // Lights from earlier rows stay in the world. Long() still reads the right one because
        // each new light goes to the back of the list.
        ASSERT_EQ(RENDER_LightEntityToWorld(&point, 1.0, world_.get()), 1);
        EXPECT_EQ(Long("fall off"), r.sent) << r.code;
    }
}

TEST_F(WorldLights, AmbientLightsRenderWithTheSharedValues) {
    // The shared values differ from both entities on purpose: intensity 0.3 against 0.9 and 0.1,
    // and green against a red and a blue pen. A value leaking from either entity would show.
    RENDER_SetAmbientIntensity(0.3);
    RENDER_SetAmbientLightColour(RGB8(0, 255, 0));
    LightClass red(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.9);
    red.SetPen(RGB8(255, 0, 0));
    LightClass blue(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.1);
    blue.SetPen(RGB8(0, 0, 255));
    for (LightClass* l : {&red, &blue}) {
        ASSERT_EQ(world_->AddLightEntity(l, -1.0), 1);
        double r = -1, g = -1, b = -1;
        Last().GetArgColourReal("colour", &r, &g, &b);
        EXPECT_DOUBLE_EQ(r, 0.0);
        EXPECT_DOUBLE_EQ(g, 1.0);
        EXPECT_NEAR(Value("intensity"), 0.3, 1e-6);
    }
    // Left out of the settings: nothing is added.
    world_->Settings().useAmbientLight = 0;
    // The return value counts as "not added" here, and the two lights from the loop remain the
    // only ones.
    EXPECT_EQ(world_->AddLightEntity(&red, -1.0), 0);
    EXPECT_EQ(world_->Lights().size(), 2u);
}

TEST_F(WorldLights, SpotsWithAnImageAreProjectorsAndEachSoftnessSetsItsShadows) {
    LightClass spot(LIGHT_SPOT, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.5);
    spot.MutableData().coneDelta = 7;
    spot.MutableData().beamDistribution = 3;
    // A scale of -1.0 passed to AddLightEntity stands for this default. The spot's 0.5 times 2.0
    // gives the intensity of 1.0 expected below, whereas a scale of 1.0 is used as given.
    world_->defaultLightScale = 2.0;
    ASSERT_EQ(world_->AddLightEntity(&spot, -1.0), 1);
    EXPECT_EQ(Prototype(), "spot");
    EXPECT_NEAR(Value("intensity"), 1.0, 1e-6);
    EXPECT_NEAR(Value("cone delta angle"), 7, 1e-6);
    EXPECT_NEAR(Value("beam distribution"), 3, 1e-6);
    // The same entity changes its prototype once it names an image. The projector has no "cone
    // delta angle", so Value() returns its own -99 even though coneDelta is still 7.
    spot.SetFileName("Slide.png");
    ASSERT_EQ(world_->AddLightEntity(&spot, 1.0), 1);
    EXPECT_EQ(Prototype(), "projector");
    EXPECT_EQ(Value("cone delta angle"), -99);

    spot.SetFileName("");
    // A reference into the spot's own data, so the fields set through it below take effect at the
    // next AddLightEntity.
    LightData& d = spot.MutableData();
    d.softness = 1;
    ASSERT_EQ(world_->AddLightEntity(&spot, 1.0), 1);
    // Softness 1 must give the same result as shadow edge 0. The expected number is read from a
    // separate spot shader instead of being written out here. The start values -1 and -99 differ,
    // so the comparison also fails if neither shader has the argument.
    qenShaderLight hard("spot");
    hard.ApplyShadowEdge(0);
    double expected = -1;
    hard.GetArgAsDouble("shadow resolution", &expected);
    EXPECT_EQ(Value("shadow resolution"), expected);
    // Softness 5 takes the shadow values from the light itself: resolution 256, softness 2.5 and
    // quality 12 must arrive unchanged.
    d.softness = 5;
    d.shadowResolution = 256;
    d.shadowSoftness = 2.5;
    d.shadowQuality = 12;
    d.scattering = 1;
    ASSERT_EQ(world_->AddLightEntity(&spot, 1.0), 1);
    EXPECT_EQ(Value("shadow resolution"), 256);
    EXPECT_NEAR(Value("shadow softness"), 2.5, 1e-6);
    EXPECT_EQ(Value("shadow quality"), 12);
    int16_t scattering = 0;
    Last().GetArgFlag("scattering", &scattering);
    EXPECT_EQ(scattering, 1);
}

TEST_F(WorldLights, VisibleGeometryIsKeptFromRenderToRenderAndLeavesWhenHidden) {
    LightClass line(LIGHT_LINE, 0.75);
    // Three points make a bent line of two segments, yet it is shown as a single primitive.
    const Pt3D ends[3] = {Pt3D(0, 0, 3), Pt3D(4, 0, 3), Pt3D(4, 4, 3)};
    line.AssignPts(ends, 3);
    ASSERT_EQ(world_->AddLightEntity(&line, 1.0), 1);
    EXPECT_EQ(Prototype(), "line goniometric");
    // The light entity holds on to its primitive, which is how a later render can show the same
    // one again.
    ASSERT_NE(line.Data().primitive, nullptr);
    ASSERT_EQ(world_->Primitives().size(), 1u);
    const rt::LiHandle first = world_->Primitives()[0];
    // The next render of an unchanged light shows the same primitive again.
    world_->ResetWorld();
    ASSERT_EQ(world_->AddLightEntity(&line, 1.0), 1);
    ASSERT_EQ(world_->Primitives().size(), 1u);
    EXPECT_EQ(world_->Primitives()[0], first);
    // Hidden: the light is added without it and the old primitive leaves the list.
    line.MutableData().visibleGeometry = 0;
    ASSERT_EQ(world_->AddLightEntity(&line, 1.0), 1);
    // Only the handle is looked up, the primitive itself is not used.
    EXPECT_FALSE(Holds(first));
    // Three adds succeeded, but ResetWorld dropped the light of the first. The two left are the
    // second render's light and the hidden one.
    EXPECT_EQ(world_->Lights().size(), 2u);

    // An area light samples its usable facets; one without facets is not added.
    LightClass area(LIGHT_AREA, 0.75);
    EXPECT_EQ(world_->AddLightEntity(&area, 1.0), 0);
    auto* faces = new FaceListClass();
    faces->BeginFace(0, 0, 0, 0);
    for (const Pt3D& p : {Pt3D(0, 0, 3), Pt3D(1, 0, 3), Pt3D(1, 1, 3), Pt3D(0, 1, 3)})
        faces->AddVertexXYZ(0, p.x, p.y, p.z);
    // One normal is added for each of the four vertices, in the same order.
    const DPt3D down(0, 0, -1);
    for (int i = 0; i < 4; ++i)
        faces->AddNormal(0, &down);
    // Four vertex indices make a quad. With -1 in the fourth place, as in the next call, the facet
    // is a triangle.
    faces->AddFacet(0, 0, 1, 2, 3);
    faces->AddFacet(0, 0, 1, 7, -1);  // points past the vertices: left out
    area.SetFaceList(faces);
    area.MutableData().falloff = 3;
    ASSERT_EQ(world_->AddLightEntity(&area, 1.0), 1);
    EXPECT_EQ(Prototype(), "area goniometric");
    // An area light is built from two nested shaders, reached by a prefix in the argument name.
    // The fall-off code 3 has to reach both of them.
    EXPECT_EQ(Long("area shader.fall off"), 3);
    EXPECT_EQ(Long("goniometric shader.fall off"), 3);
    EXPECT_NE(area.Data().primitive, nullptr);
    // A change lets the primitive go.
    area.Changed();
    EXPECT_EQ(area.Data().primitive, nullptr);
}

// Line and area lights showing their geometry take render properties of their own, made from
// the materials folder's light material on their first render.
class LightProps : public SpecData {
protected:
    // The document needs its entity list and undo list before a light is rendered, because new
    // render properties are added to the one and recorded in the other. The light material must be
    // in its folder by then too.
    void SetUp() override {
        SpecData::SetUp();
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        Write(RENDER_IniPath(), "[LightWorks]\nDeviceConfig=isa=sse2\n");
        material_ = FolderDir(kSpecKindMaterial) + "LightDefault.dsm";
        Write(material_,
              "[Material]\nCategory=Light\nName=Default\n\n[Reflectance]\nClass=Reflectance\nType=matte\n\n"
              "[Color]\nClass=Color\nType=plain\ncolour=10,20,30\n");
        gDocument = new Document();
        gDocument->layers = new LayerClass(1, 0);
        gDocument->entities = new EntListClass();
        gDocument->undo = new UndoList();
        world_ = std::make_unique<RenderWorld>();
    }
    void TearDown() override {
        world_.reset();
        SpecData::TearDown();
    }
    int CountProps() {
        int n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            n += e->entity->IsType(QEN_RENDERPROPS) ? 1 : 0;
        return n;
    }
    // A render of the light inside an undo step: the step's recorded creation of the props.
    UndoAction* Render(LightClass* light) {
        // Starting from an empty world leaves only this light's geometry in the primitive list,
        // which Kept() relies on.
        world_->ResetWorld();
        gDocument->undo->InitList("Render", 1);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_EQ(world_->AddLightEntity(light, 1.0), 1);
        qenRenderProps* props = RENU_FindRenderProps(light);
        // Undoing a creation means removing the entity, so new properties appear as UNDO_REMOVE.
        // Properties that were merely found again have no such action and give null. The lookup
        // comes before CloseList, while the step is still open.
        UndoAction* made = props ? gDocument->undo->TopUndoCmd()->FindAction(UNDO_REMOVE, props) : nullptr;
        gDocument->undo->CloseList();
        return made;
    }
    // The light's geometry as the world shows it.
    rt::LiHandle Kept(LightClass&) {
        const auto& p = world_->Primitives();
        // Zero means that the world shows no primitive or more than one.
        return p.size() == 1 ? p[0] : 0;
    }
    std::string material_;
    std::unique_ptr<RenderWorld> world_;
};

TEST_F(LightProps, AVisibleLineLightGainsThemOnceAndTheyFollowItsColour) {
    auto* line = new LightClass(LIGHT_LINE, 0.75);
    const Pt3D ends[2] = {Pt3D(0, 0, 3), Pt3D(4, 0, 3)};
    line->AssignPts(ends, 2);
    line->SetPen(RGB8(255, 0, 0));
    DocEntities()->Add(line);

    EXPECT_NE(Render(line), nullptr);
    qenRenderProps* props = RENU_FindRenderProps(line);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(CountProps(), 1);
    qenRenderMaterial* material = props->GetMaterial();
    ASSERT_NE(material, nullptr);
    // Compares the files themselves, so two spellings of the same path still match.
    EXPECT_TRUE(std::filesystem::equivalent(material->GetPath(), material_));
    EXPECT_STREQ(material->GetCategory(), "Light");
    // With this switch on, the light's pen replaces the colour 10,20,30 of the material file: a
    // red pen of 255,0,0 reads back as 1, 0, 0.
    EXPECT_EQ(material->UsesEntityColour(), 1);
    EXPECT_EQ(props->doubleSided, 1);
    EXPECT_EQ(props->shadowCast, 0);
    EXPECT_EQ(props->shadowReceive, 0);
    // Asks the shader anew at each call, so the same lambda shows the new colour after the second
    // render.
    const auto colour = [&] {
        double r = -1, g = -1, b = -1;
        material->GetShader(kShaderClassColor)->GetArgColourReal("colour", &r, &g, &b);
        return std::vector<double>{r, g, b};
    };
    EXPECT_EQ(colour(), (std::vector<double>{1, 0, 0}));

    // The primitive made by this render carries the properties' switches already.
    const rt::LiHandle shown = Kept(*line);
    ASSERT_NE(shown, 0u);
    EXPECT_EQ(rt::LiPrimitiveGetShadowCast(shown), 0);

    // The second render finds them again, with the light's new colour and switches.
    line->SetPen(RGB8(0, 0, 255));
    // Set on the properties and not on the light: the next render has to carry it over to the
    // primitive.
    props->backdrop = 1;
    // Null means that the undo step recorded no creation, so the existing properties were used.
    EXPECT_EQ(Render(line), nullptr);
    EXPECT_EQ(RENU_FindRenderProps(line), props);
    EXPECT_EQ(CountProps(), 1);
    EXPECT_EQ(colour(), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(rt::LiPrimitiveGetBackDrop(Kept(*line)), 1);
}

TEST_F(LightProps, HiddenGeometryMakesNoneAndAreaLightsTakeThemToo) {
    auto* line = new LightClass(LIGHT_LINE, 0.75);
    const Pt3D ends[2] = {Pt3D(0, 0, 3), Pt3D(4, 0, 3)};
    line->AssignPts(ends, 2);
    // Hidden before its first render, so no properties may be made at all.
    line->MutableData().visibleGeometry = 0;
    DocEntities()->Add(line);
    EXPECT_EQ(Render(line), nullptr);
    EXPECT_EQ(RENU_FindRenderProps(line), nullptr);
    EXPECT_EQ(CountProps(), 0);
    EXPECT_TRUE(world_->Primitives().empty());

    auto* area = new LightClass(LIGHT_AREA, 0.75);
    auto* faces = new FaceListClass();
    faces->BeginFace(0, 0, 0, 0);
    for (const Pt3D& p : {Pt3D(0, 0, 3), Pt3D(1, 0, 3), Pt3D(1, 1, 3)})
        faces->AddVertexXYZ(0, p.x, p.y, p.z);
    const DPt3D down(0, 0, -1);
    for (int i = 0; i < 3; ++i)
        faces->AddNormal(0, &down);
    // A triangle over the three vertices above, with -1 for the unused fourth corner.
    faces->AddFacet(0, 0, 1, 2, -1);
    area->SetFaceList(faces);
    DocEntities()->Add(area);
    // The first render creates the properties and the second only finds them. The hidden line has
    // none, so the count of one below belongs to the area light.
    EXPECT_NE(Render(area), nullptr);
    EXPECT_EQ(Render(area), nullptr);
    EXPECT_EQ(CountProps(), 1);
    ASSERT_NE(Kept(*area), 0u);
    EXPECT_EQ(rt::LiPrimitiveGetShadowCast(Kept(*area)), 0);
}

}  // namespace
}  // namespace zdtest
