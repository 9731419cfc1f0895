// The render command with the model's and the entities' render properties: the model's plain
// background seen in the rendered window, and the shadow, sidedness and backdrop switches each
// entity's properties give its primitive in the scene build.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/win_folders.h"
#include "common/ui/program_road.h"
#include "document/links/link_mgr.h"
#include "menus/menu_bar.h"
#include "curves/line_class.h"
#include "entities/group_class.h"
#include "raytrace/li_state.h"
#include "render/render_command.h"
#include "render/render_scene.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_classes.h"
#include "renderdata/wireframe_settings.h"
#include "solids/primitives/prim_classes.h"

namespace zdtest {
namespace {

// The menu number sits above the low byte and the item inside it, so Cmd(139, 7) is 139 * 256 + 7
// = 35591. An item above 255 would run into the next menu's numbers.
constexpr w32::UINT Cmd(int menu, int item) { return static_cast<w32::UINT>(menu * 256 + item); }

// Follows the link to the running binary, so the result does not depend on the working directory.
// The trailing slash matters to callers that append a relative path.
std::string TreeBin() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string() + "/tree/bin/";
}

class RenderPropsRoad : public ProgramRoadTest {
protected:
    RenderPropsRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        WINF_SetProgramDir(TreeBin());
        // A fatal failure here keeps the test body from running, while TearDown still runs.
        ASSERT_TRUE(road::WriteRenderIni());
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        ProgramRoadTest::TearDown();
    }
};

// The four values are compared as one, so a single EXPECT_EQ covers them all. The sidedness stays
// a number, the others are plain flags.
struct Switches {
    bool cast, receive;
    int32_t sided;
    bool backdrop;
    bool operator==(const Switches&) const = default;
};

// gtest finds this by argument-dependent lookup and prints it when a comparison fails, so it has
// to stay in the namespace of Switches.
std::ostream& operator<<(std::ostream& out, const Switches& s) {
    return out << "cast " << s.cast << " receive " << s.receive << " sided " << s.sided << " backdrop " << s.backdrop;
}

// A handle that resolves to nothing fails the test here and yields all-false switches with
// sidedness 0, a combination none of the cases below expects.
Switches Of(rt::LiHandle primitive) {
    auto p = rt::detail::Sys().handles.Get<rt::detail::PrimitiveObject>(primitive, rt::detail::Kind::Primitive);
    EXPECT_TRUE(p);
    return p ? Switches{p->shadowCast, p->shadowReceive, p->sidedness, p->backdrop} : Switches{};
}

TEST_F(RenderPropsRoad, TheModelsPlainBackgroundFillsTheRenderedWindow) {
    InstallLanguage();
    plat::Image rendered;
    WhenStarted([&] {
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        auto* block = new BlockClass(Pt3D(-1, -1, 0), 2, 2, 2);
        DocEntities()->Add(block);
        block->UpdateExtents(17);
        auto* plain = new qenShaderBackground("plain");
        plain->SetArgColour("colour", RGB8(40, 180, 90));
        ASSERT_EQ(RENU_SetModelBackground(plain, 0), 1);
        // The callback touches only the fixture and the test's own locals, which outlive Run().
        // Capturing block or plain by reference would dangle if it ran after the enclosing lambda
        // had returned.
        driver().OnIdle([&] {
            gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Raytrace Shadows On
            rendered = ui::SnapshotClient(window_);
            road::SavePicture(rendered, "ZD_RENDER_PICTURES_OUT", "road_model_background.png");
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    // Still null if the idle callback never took the snapshot; the pixel checks below need a real
    // picture.
    ASSERT_FALSE(rendered.IsNull());
    // The corners are background; the block stands before it.
    const int w = rendered.Width(), h = rendered.Height();
    // The background colour set above as a packed pixel: 40, 180, 90 are 0x28, 0xb4, 0x5a, under a
    // full alpha byte.
    const uint32_t green = 0xff28b45au;
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{w - 4, 3}, std::pair{3, h - 4}, std::pair{w - 4, h - 4}})
        EXPECT_TRUE(road::Near(rendered.Pixel(x, y), green, 3)) << x << "," << y << ": " << std::hex << rendered.Pixel(x, y);
    // Counts the pixels that are not background, which stand for the block.
    int block = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            block += road::Near(rendered.Pixel(x, y), green, 3) ? 0 : 1;
    // The lower bound shows that the block was drawn at all, the upper one that it did not cover
    // the background. In an 800 by 600 window the count must lie between 4800 and 120000.
    EXPECT_GT(block, w * h / 100);
    EXPECT_LT(block, w * h / 4);
}

TEST_F(RenderPropsRoad, EachEntitysPropertiesSetItsPrimitiveSwitches) {
    InstallLanguage();
    WhenStarted([&] { driver().OnIdle([&] {
        RenderWorld* world = RENDER_AppWorld();
        ASSERT_NE(world, nullptr);
        // Attaching a material with an empty name is the way to get at the entity's properties,
        // which come back through the third argument. The returned pointer stays live: changing it
        // later changes what the next scene build reads.
        const auto withProps = [](EntData* e, int16_t cast, int16_t receive, int16_t sided, int16_t backdrop) {
            qenRenderProps* props = nullptr;
            EXPECT_EQ(RENU_SetEntityMaterial(e, new qenRenderMaterial(""), &props), 1);
            props->shadowCast = cast;
            props->shadowReceive = receive;
            props->doubleSided = sided;
            props->backdrop = backdrop;
            return props;
        };
        // Clears the world first, so the one primitive in it belongs to the entity just added.
        // Without the reset, the count would grow with each call.
        const auto rendered = [&](EntData* e) {
            world->ResetWorld();
            EXPECT_EQ(RENDER_AddObject(*world, e), 1);
            EXPECT_EQ(world->Primitives().size(), 1u);
            return world->Primitives().empty() ? Switches{} : Of(world->Primitives().back());
        };
        auto* bare = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
        auto* backdrop = new BlockClass(Pt3D(2, 0, 0), 1, 1, 1);
        auto* oneSided = new SphereClass(Pt3D(5, 0, 0), 1);
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        // The casts give the braced list a single element type; the classes differ, so it could
        // not be deduced otherwise.
        for (EntData* e : {static_cast<EntData*>(bare), static_cast<EntData*>(backdrop),
                           static_cast<EntData*>(oneSided), static_cast<EntData*>(line)}) {
            DocEntities()->Add(e);
            e->UpdateExtents(17);
        }
        // Only these properties are kept, because they are changed again after the table has run.
        qenRenderProps* backdropProps = withProps(backdrop, 0, 1, 1, 1);
        withProps(oneSided, 1, 0, 0, 0);
        withProps(line, 1, 1, 1, 0);
        const struct {
            const char* what;
            EntData* entity;
            Switches expected;
        } cases[] = {
            {"no properties", bare, {true, true, 1, false}},
            {"backdrop without casting", backdrop, {false, true, 1, true}},
            {"one-sided, not receiving", oneSided, {true, false, 0, false}},
            {"curve", line, {true, true, 1, false}},
        };
        for (const auto& c : cases)
            EXPECT_EQ(rendered(c.entity), c.expected) << c.what;

        // The primitive kept from the last render takes the switches as they are now.
        backdropProps->shadowCast = 1;
        backdropProps->backdrop = 0;
        EXPECT_EQ(rendered(backdrop), (Switches{true, true, 1, false}));
        // Materials left out of the render leave the properties' switches out too.
        world->useMaterials = 0;
        // With materials on, this sphere gave receive false and sidedness 0; now it matches the
        // block that has no properties.
        EXPECT_EQ(rendered(oneSided), (Switches{true, true, 1, false}));
        // Switched back on because the group check at the end depends on properties being read.
        world->useMaterials = 1;
        // A model in wireframe gives its curves the wireframe settings' shadows.
        WireframeGeometrySettings* wire = RENU_GetModelWireframeSettings(1);
        ASSERT_NE(wire, nullptr);
        wire->_is_on = 1;
        wire->wireframe_is_on = 1;
        wire->shadow_cast = 0;
        wire->shadow_receive = 0;
        // The line's own properties still ask for casting and receiving, so both false values come
        // from the wireframe settings.
        EXPECT_EQ(rendered(line), (Switches{false, false, 1, false}));
        // A group member renders with the switches of the group that holds it.
        auto* group = new GroupClass();
        DocEntities()->Add(group);
        auto* member = new BlockClass(Pt3D(8, 0, 0), 1, 1, 1);
        DocEntities()->Add(member);
        LinkMgr::AddLink(member, group, LINK_GROUP, 0, 1);
        withProps(group, 0, 0, 0, 1);
        // The member has no properties of its own and alone would give the same switches as the
        // bare block. The group adds no primitive itself, so the count of one still holds.
        EXPECT_EQ(rendered(group), (Switches{false, false, 0, true}));
        SetDocumentModified(true);
        QuitWithoutSaving();
    }); });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
