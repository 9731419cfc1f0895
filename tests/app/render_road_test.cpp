// The render command in the running program on the headless host: a block and a sphere ray
// traced with shadows into the model window (against the golden picture), the primitives
// kept for the next render and rebuilt after a move, the last image shown again, a region
// render changing only its rectangle, a cancelled region, a render asked for during one, the
// camera of a view whose window is off its reference point, and display mode 27.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/other_menus.h"
#include "base/win_folders.h"
#include "files/doc_save.h"
#include "files/step_files.h"
#include "base/file_spec.h"
#include "document/doc_extents.h"
#include "kernel/kernel_startup.h"
#include "common/ui/program_road.h"
#include "display/analysis/analysis_display.h"
#include "display/views/view_redraw.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/explorer/feature_tree_page.h"
#include "math/matrix3d.h"
#include "menus/menu_bar.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_state.h"
#include "raytrace/li_view.h"
#include "render/render_command.h"
#include "render/render_scene.h"
#include "render/render_ui_hooks_impl.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/render_material.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_classes.h"
#include "renderdata/sun_settings.h"
#include "renderdata/wireframe_settings.h"
#include "curves/line_class.h"
#include "drafting/pict_class.h"
#include "curves/point_class.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "solids/primitives/prim_classes.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_dialog.h"
#include "renderdata/light_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

// The program tree beside the test binary (the build folder's tree/bin/), whose shipped default
// material the real program renders with.
std::string TreeBin() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string() + "/tree/bin/";
}

rt::detail::PrimitiveKind KindOf(rt::LiHandle primitive) {
    auto p = rt::detail::Sys().handles.Get<rt::detail::PrimitiveObject>(primitive, rt::detail::Kind::Primitive);
    return p ? p->kind : rt::detail::PrimitiveKind::Disk;
}

// The interface's hooks, and from the status report of a render a second render through the
// command, as a timer or a paint of a rendered view would ask for it.
class AskingHooks : public RenderUiHooks {
public:
    void PumpQueued() override { Render_UiHooks().PumpQueued(); }
    w32::HWND RenderWindow(int32_t* w, int32_t* h) override { return Render_UiHooks().RenderWindow(w, h); }
    void EnableLastImage(int16_t on) override { Render_UiHooks().EnableLastImage(on); }
    void ShowRenderStatus(const char* text) override {
        Render_UiHooks().ShowRenderStatus(text);
        RENDER_MenuRender(1, 0, 0);
    }
};

// Each stage runs when the program waits, the next one queued only once it returned: a render
// pumps messages, and a step queued meanwhile would run inside it.
void RunChain(ui::Driver& driver, std::vector<std::function<void()>> stages, size_t at = 0) {
    if (at >= stages.size())
        return;
    driver.OnIdle([&driver, stages, at] {
        stages[at]();
        RunChain(driver, stages, at + 1);
    });
}

class RenderRoad : public ProgramRoadTest {
protected:
    RenderRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        WINF_SetProgramDir(TreeBin());
        journal_ = dir.file("journal.txt");
        ASSERT_TRUE(road::WriteRenderIni("JournalFileIsOn=TRUE\nJournalFileName=" + journal_ + "\n"));
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        ProgramRoadTest::TearDown();
    }
    std::string Journal() const {
        std::ifstream in(journal_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    // The iso view over the scene, then a block and a sphere.
    void Scene() {
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        block_ = new BlockClass(Pt3D(-4, -2, 0), 3, 3, 3);
        sphere_ = new SphereClass(Pt3D(2, 1, 1.5), 1.5);
        block_->Header.lineStyle.SetColor(RGB8(200, 60, 60));
        sphere_->Header.lineStyle.SetColor(RGB8(60, 160, 220));
        for (EntData* e : {static_cast<EntData*>(block_), static_cast<EntData*>(sphere_)}) {
            DocEntities()->Add(e);
            e->UpdateExtents(17);
        }
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    void Chain(std::vector<std::function<void()>> stages) { RunChain(driver(), std::move(stages)); }
    std::string journal_;
    SolidClass* block_ = nullptr;
    SolidClass* sphere_ = nullptr;
};

TEST_F(RenderRoad, RayTracedWithShadowsIntoTheWindowAndShownAgain) {
    InstallLanguage();
    plat::Image opengl, rendered;
    rt::LiHandle blockFirst = 0, sphereFirst = 0;
    WhenStarted([&] {
        Scene();
        Chain({[&] {
                   opengl = ui::SnapshotClient(window_);
                   road::SavePicture(opengl, "ZD_RENDER_PICTURES_OUT", "road_opengl.png");
                   EXPECT_FALSE(qenMenuBar::IsItemEnabled(139, 11)) << "no last image before a render";
                   gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Raytrace Shadows On
                   rendered = ui::SnapshotClient(window_);
                   road::SavePicture(rendered, "ZD_RENDER_PICTURES_OUT", "road_render.png");
                   RenderWorld* world = RENDER_AppWorld();
                   ASSERT_NE(world, nullptr);
                   EXPECT_EQ(world->renderMode, 4);
                   ASSERT_EQ(world->Primitives().size(), 2u);
                   blockFirst = RENDER_EntityPrimitive(block_);
                   sphereFirst = RENDER_EntityPrimitive(sphere_);
                   EXPECT_EQ(KindOf(sphereFirst), rt::detail::PrimitiveKind::Sphere);
                   EXPECT_EQ(KindOf(blockFirst), rt::detail::PrimitiveKind::Mesh);
                   EXPECT_TRUE(qenMenuBar::IsItemEnabled(139, 11));
                   // The picture is the render's, not the OpenGL frame's.
                   EXPECT_GT(ui::CountDifferences(opengl, rendered), rendered.Width() * rendered.Height() / 20);
                   const std::string golden = SourceDir() + "/tests/fixtures/render/road_render.png";
                   const plat::Image expected = plat::Image::Load(golden);
                   ASSERT_FALSE(expected.IsNull()) << golden << " (tools/remake_raytrace_goldens.sh makes it)";
                   EXPECT_EQ(ui::CompareImagesWithin(rendered, expected, 8,
                                                     rendered.Width() * rendered.Height() / 200),
                             "");
                   const std::string journal = Journal();
                   EXPECT_EQ(Count(journal, "# BEGIN: ren2_MenuRender()"), 1u);
                   EXPECT_EQ(Count(journal, "# END: ren2_MenuRender()"), 1u);
                   EXPECT_EQ(Count(journal, "# BEGIN: RenderToWin()"), 1u);
                   // A paint of the window shows the render, not the OpenGL frame.
                   Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
               },
               [&] {
                   EXPECT_EQ(ui::CompareImages(ui::SnapshotClient(window_), rendered), "");
                   // A redraw of the view brings the OpenGL frame back.
                   ViewClass::HandleViewCommand(gMainView, 1);
               },
               [&] {
                   EXPECT_EQ(ui::CompareImagesWithin(ui::SnapshotClient(window_), opengl, 0, 0), "");
                   // Render > the last image shows the render again.
                   gMainMenuBar->RunItemCommand(Cmd(139, 11));
                   EXPECT_EQ(ui::CompareImages(ui::SnapshotClient(window_), rendered), "");
                   // Unchanged entities keep their primitives; a moved one is built anew.
                   gMainMenuBar->RunItemCommand(Cmd(139, 7));
                   EXPECT_EQ(RENDER_EntityPrimitive(block_), blockFirst);
                   EXPECT_EQ(RENDER_EntityPrimitive(sphere_), sphereFirst);
                   Matrix3D move;
                   move.Translate(0.5, 0, 0);
                   block_->Transform(0, &move);
                   gMainMenuBar->RunItemCommand(Cmd(139, 7));
                   EXPECT_NE(RENDER_EntityPrimitive(block_), blockFirst);
                   EXPECT_NE(RENDER_EntityPrimitive(block_), 0u);
                   EXPECT_EQ(RENDER_EntityPrimitive(sphere_), sphereFirst);
                   SetDocumentModified(true);
                   QuitWithoutSaving();
               }});
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(rendered.IsNull());
}

// A picture in the document renders as a flat quadrilateral wearing its own pixels: a green
// picture laid on the ground, seen in the iso view, shows green where it lies, its image made once
// for the renderer and kept for the next render.
TEST_F(RenderRoad, APictureRendersWithItsOwnPixels) {
    InstallLanguage();
    plat::Image rendered;
    WhenStarted([&] {
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        auto* picture = new PictClass(uint8_t{30}, uint8_t{200}, uint8_t{40}, int16_t{0});
        picture->SetDisplayMode(1);
        picture->SetModelScaled(true);
        picture->SetInModel(true);
        // Corners: bottom left, top right, top left, bottom right of an 8 x 4 rectangle.
        const Pt3D corners[4] = {Pt3D(-4, -2, 0), Pt3D(4, 2, 0), Pt3D(-4, 2, 0), Pt3D(4, -2, 0)};
        picture->AssignPts(corners, 4);
        DocEntities()->Add(picture);
        picture->UpdateExtents(17);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        Chain({[&, picture] {
                   gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Raytrace
                   rendered = ui::SnapshotClient(window_);
                   road::SavePicture(rendered, "ZD_RENDER_PICTURES_OUT", "road_picture.png");
                   RenderWorld* world = RENDER_AppWorld();
                   ASSERT_NE(world, nullptr);
                   ASSERT_EQ(world->Primitives().size(), 1u) << "the picture's quadrilateral";
                   EXPECT_EQ(KindOf(world->Primitives().back()), rt::detail::PrimitiveKind::Polygon);
                   const uint32_t image = picture->lwImage;
                   EXPECT_NE(image, 0u) << "the renderer's image of the picture";
                   // The window's middle shows the picture's green, lit; its corner the background.
                   const uint32_t middle = rendered.Pixel(rendered.Width() / 2, rendered.Height() / 2);
                   const int r = (middle >> 16) & 0xFF, g = (middle >> 8) & 0xFF, b = middle & 0xFF;
                   EXPECT_GT(g, 60) << std::hex << middle;
                   EXPECT_GT(g, 2 * r) << std::hex << middle;
                   EXPECT_GT(g, 2 * b) << std::hex << middle;
                   const uint32_t corner = rendered.Pixel(3, 3);
                   EXPECT_FALSE(((corner >> 8) & 0xFF) > 2 * ((corner >> 16) & 0xFF)) << std::hex << corner;
                   // Rendered again: the same image, no second copy of the pixels.
                   gMainMenuBar->RunItemCommand(Cmd(139, 7));
                   EXPECT_EQ(picture->lwImage, image);
                   SetDocumentModified(true);
                   QuitWithoutSaving();
               }});
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(rendered.IsNull());
}

TEST_F(RenderRoad, RegionRendersChangeOnlyTheirRectangle) {
    InstallLanguage();
    plat::Image before, after;
    WhenStarted([&] {
        Scene();
        Chain({[&] {
                   before = ui::SnapshotClient(window_);
                   // Escape during the drag cancels it: a beep, nothing rendered, no end marker.
                   const int beeps = w32::MessageBeepCount();
                   driver().Key(VK_ESCAPE);
                   DoAssistantMenuCommand(29);
                   EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
                   EXPECT_EQ(ui::CompareImages(ui::SnapshotClient(window_), before), "");
                   const std::string journal = Journal();
                   EXPECT_EQ(Count(journal, "# BEGIN: ren2_MenuRender()"), 1u);
                   EXPECT_EQ(Count(journal, "# END: ren2_MenuRender()"), 0u);
               },
               [&] {
                   gBreakFlag = 0;  // the main loop's next command starts without the Escape
                   driver().Drag(window_, 480, 220, 740, 400);  // over the block
                   DoAssistantMenuCommand(29);  // the region render of mode 3
                   after = ui::SnapshotClient(window_);
                   road::SavePicture(after, "ZD_RENDER_PICTURES_OUT", "road_region.png");
                   int inside = 0, outside = 0;
                   for (int y = 0; y < after.Height(); ++y)
                       for (int x = 0; x < after.Width(); ++x)
                           if (after.Pixel(x, y) != before.Pixel(x, y)) {
                               const bool in = x >= 480 && x <= 740 && y >= 220 && y <= 400;
                               ++(in ? inside : outside);
                               if (!in && outside == 1)
                                   ADD_FAILURE() << "changed outside at " << x << "," << y;
                           }
                   EXPECT_GT(inside, 260 * 180 / 4);
                   EXPECT_EQ(outside, 0);
                   EXPECT_EQ(Count(Journal(), "# END: ren2_MenuRender()"), 1u);
                   // A drag over the whole window crops nothing, with cropping still on.
                   RECT client{};
                   GetClientRect(window_, &client);
                   driver().Drag(window_, 0, 0, client.right - 1, client.bottom - 1);
                   DoAssistantMenuCommand(29);
                   RenderWorld* world = RENDER_AppWorld();
                   EXPECT_EQ(world->cropOn, 1);
                   EXPECT_EQ(std::vector<int32_t>(world->crop, world->crop + 4), (std::vector<int32_t>{0, 0, 0, 0}));
                   SetDocumentModified(true);
                   QuitWithoutSaving();
               }});
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(after.IsNull());
}

TEST_F(RenderRoad, ARenderAskedForDuringOneIsRefused) {
    InstallLanguage();
    AskingHooks asking;
    WhenStarted([&] {
        Scene();
        Chain({[&] {
            RenderUiHooks* before = RENDER_SetUiHooks(&asking);
            const int32_t refused = RENDER_RefusedCount();
            RENDER_EnableMenus(2, 0);
            EXPECT_GT(RENDER_RefusedCount(), refused);
            EXPECT_EQ(RENDER_AppWorld()->renderMode, 2) << "the running render went on";
            EXPECT_EQ(Count(Journal(), "# END: ren2_MenuRender()"), 1u);
            RENDER_SetUiHooks(before);
            SetDocumentModified(true);
            QuitWithoutSaving();
        }});
    });
    EXPECT_EQ(Run(), 0);
}

// What the application's rendering flag says whenever a running render shows its status.
class BusyHooks : public AskingHooks {
public:
    void ShowRenderStatus(const char* text) override {
        Render_UiHooks().ShowRenderStatus(text);
        busy.push_back(gAppContext->renderBusy);
    }
    void SetRenderBusy(int16_t on) override { Render_UiHooks().SetRenderBusy(on); }
    std::vector<int> busy;
};

TEST_F(RenderRoad, InteractiveRerendersBuildOnceAndThenRunTheStyleAgain) {
    InstallLanguage();
    BusyHooks hooks;
    WhenStarted([&] {
        Scene();
        Chain({[&] {
            RenderWorld* world = RENDER_AppWorld();
            ASSERT_NE(world, nullptr);
            EXPECT_EQ(RENDER_InteractiveRender(4), 0) << "not an interactive choice";
            RENDER_MenuRender(4, 0, 0);  // ray traced with shadows
            const plat::Image photo = ui::SnapshotClient(window_);
            // The first interactive render of a code builds the scene and renders it through
            // the interactive style of the same settings: the same picture.
            EXPECT_EQ(RENDER_InteractiveRender(10), 1);
            EXPECT_EQ(world->renderMode, 10);
            EXPECT_EQ(world->interactiveCode, 10);
            const rt::LiHandle object = world->interactiveObject;
            const plat::Image first = ui::SnapshotClient(window_);
            road::SavePicture(first, "ZD_RENDER_PICTURES_OUT", "road_interactive.png");
            EXPECT_EQ(ui::CompareImagesWithin(first, photo, 2, 0), "");
            // Asked again: the style runs again over the kept scene, the rendering flag raised
            // while it runs and lowered after.
            RenderUiHooks* before = RENDER_SetUiHooks(&hooks);
            EXPECT_EQ(RENDER_InteractiveRender(10), 2);
            RENDER_SetUiHooks(before);
            EXPECT_EQ(world->interactiveObject, object);
            ASSERT_FALSE(hooks.busy.empty());
            EXPECT_EQ(hooks.busy, std::vector<int>(hooks.busy.size(), 1));
            EXPECT_EQ(gAppContext->renderBusy, 0);
            EXPECT_EQ(ui::CompareImagesWithin(ui::SnapshotClient(window_), first, 2, 0), "");
            // Another code makes another object and renders anew; so does a redrawn view.
            EXPECT_EQ(RENDER_InteractiveRender(8), 1);
            EXPECT_NE(world->interactiveObject, object);
            ViewClass::HandleViewCommand(gMainView, 1);
        },
        [&] {
            EXPECT_EQ(RENDER_InteractiveRender(8), 1) << "the window shows the OpenGL frame again";
            EXPECT_EQ(RENDER_InteractiveRender(8), 2);
            SetDocumentModified(true);
            QuitWithoutSaving();
        }});
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RenderRoad, TheCameraLooksThroughTheWindowCentre) {
    InstallLanguage();
    plat::Image opengl, rendered;
    RECT client{};
    WhenStarted([&] {
        // An iso view whose window lies off the reference point; a small sphere under the
        // window's centre.
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(4, 4, -6, 16, 16, 6);
        GetClientRect(window_, &client);
        double x = 0, y = 0, z = 0;
        gCurrentView->PixelToModel(static_cast<int16_t>(client.right / 2), static_cast<int16_t>(client.bottom / 2), &x,
                                   &y, &z);
        auto* ball = new SphereClass(Pt3D(x, y, z), 0.5);
        ball->Header.lineStyle.SetColor(RGB8(220, 220, 220));
        DocEntities()->Add(ball);
        ball->UpdateExtents(17);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        Chain({[&] {
            opengl = ui::SnapshotClient(window_);
            road::SavePicture(opengl, "ZD_RENDER_PICTURES_OUT", "road_centre_gl.png");
            gMainMenuBar->RunItemCommand(Cmd(139, 4));
            rendered = ui::SnapshotClient(window_);
            road::SavePicture(rendered, "ZD_RENDER_PICTURES_OUT", "road_centre.png");
            // The ball's pixels in the render: their box is centred where the OpenGL one is.
            const uint32_t background = rendered.Pixel(2, 2);
            int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
            for (int py = 0; py < rendered.Height(); ++py)
                for (int px = 0; px < rendered.Width(); ++px)
                    if (!road::Near(rendered.Pixel(px, py), background, 6)) {
                        minX = std::min(minX, px), maxX = std::max(maxX, px);
                        minY = std::min(minY, py), maxY = std::max(maxY, py);
                    }
            ASSERT_GE(maxX, 0) << "the ball is in the render";
            EXPECT_NEAR((minX + maxX) / 2.0, client.right / 2.0, 3.0);
            EXPECT_NEAR((minY + maxY) / 2.0, client.bottom / 2.0, 3.0);
            EXPECT_LT(maxX - minX, client.right / 4) << "a small ball, not the whole window";
            // Display mode 27 renders with the plain photo-realistic choice.
            ViewClass::DrawView(gCurrentView, VIEW_MODE_RENDER_LAST, 1, 0, nullptr);
            EXPECT_EQ(RENDER_AppWorld()->renderMode, -1);
            // A perspective view renders with its own angle; the world's keeps its value.
            gCurrentView->SetPerspective(1);
            ASSERT_TRUE(gCurrentView->IsPerspective());
            const double stored = RENDER_AppWorld()->fieldOfView;
            RENDER_MenuRender(1, 0, 0);
            const rt::detail::View& camera = rt::detail::Sys().view;
            EXPECT_EQ(camera.projection, rt::kLiProjectionPerspective);
            EXPECT_NEAR(camera.value, gCurrentView->GetFieldOfView(1) * 57.29577951308232, 1e-6);
            EXPECT_EQ(RENDER_AppWorld()->fieldOfView, stored);
            SetDocumentModified(true);
            QuitWithoutSaving();
        }});
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RenderRoad, AnEmptyDocumentIsLitByTheHeadLight) {
    InstallLanguage();
    WhenStarted([&] {
        Chain({[&] {
            RenderWorld* world = RENDER_AppWorld();
            for (int16_t ambient : {0, 1}) {
                world->Settings().useAmbientLight = ambient;
                RENDER_EnableMenus(1, 0);
                std::vector<std::string> kinds;
                for (const auto& light : world->Lights()) {
                    char name[32] = {};
                    light->GetShaderName(name, sizeof name);
                    kinds.push_back(name);
                }
                const std::vector<std::string> expected =
                    ambient ? std::vector<std::string>{"ambient", "distant"} : std::vector<std::string>{"distant"};
                EXPECT_EQ(kinds, expected);
                EXPECT_TRUE(world->Primitives().empty());
            }
            SetDocumentModified(true);
            QuitWithoutSaving();
        }});
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RenderRoad, TheSceneBuildByKindOfEntity) {
    InstallLanguage();
    WhenStarted([&] {
        Chain({[&] {
            RenderWorld* world = RENDER_AppWorld();
            ASSERT_NE(world, nullptr);
            using rt::detail::PrimitiveKind;
            const auto added = [&](EntData* e) {
                DocEntities()->Add(e);
                e->UpdateExtents(17);
                world->ResetWorld();
                const int16_t ok = RENDER_AddObject(*world, e);
                return std::pair<int16_t, size_t>{ok, world->Primitives().size()};
            };
            // Solids by subtype: spheres and tori analytic, every other one a mesh.
            struct Case {
                const char* what;
                EntData* entity;
                size_t primitives;
                PrimitiveKind kind;
            };
            auto* solidMesh = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
            solidMesh->SetSubType(140);
            const Case cases[] = {
                {"sphere", new SphereClass(Pt3D(0, 0, 0), 1), 1, PrimitiveKind::Sphere},
                {"torus", new TorusClass(Pt3D(0, 0, 0), 2, 0.5), 1, PrimitiveKind::Torus},
                {"block", new BlockClass(Pt3D(0, 0, 0), 1, 1, 1), 1, PrimitiveKind::Mesh},
                {"subtype 140", solidMesh, 1, PrimitiveKind::Mesh},
                {"line", new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)), 1, PrimitiveKind::PolyLine},
            };
            for (const Case& c : cases) {
                const auto [ok, count] = added(c.entity);
                EXPECT_EQ(ok, 1) << c.what;
                ASSERT_EQ(count, c.primitives) << c.what;
                EXPECT_EQ(KindOf(world->Primitives()[0]), c.kind) << c.what;
            }
            // A curve whose pen weight is 0 is drawn one pixel wide.
            auto* thin = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
            thin->Header.lineStyle.SetWeight(0.0f);
            ASSERT_EQ(added(thin).second, 1u);
            auto p = rt::detail::Sys().handles.Get<rt::detail::PrimitiveObject>(world->Primitives()[0],
                                                                               rt::detail::Kind::Primitive);
            ASSERT_TRUE(p && p->properties.count(rt::kLiPropertyLineWeight));
            EXPECT_EQ(p->properties[rt::kLiPropertyLineWeight].value.u, 1u);
            // A text in the stroke font and an entity that is not rendered add nothing.
            auto* text = new TextClass(Pt3D(0, 0, 0), "abc");
            text->SetFontId(32000);
            EXPECT_EQ(added(text), (std::pair<int16_t, size_t>{1, 0}));
            EXPECT_EQ(added(new PointClass()), (std::pair<int16_t, size_t>{1, 0}));
            // A group of three solids gives three primitives.
            auto* group = new GroupClass();
            DocEntities()->Add(group);
            for (int i = 0; i < 3; ++i) {
                auto* b = new BlockClass(Pt3D(3.0 * i, 0, 0), 1, 1, 1);
                DocEntities()->Add(b);
                LinkMgr::AddLink(b, group, LINK_GROUP, 0, 1);
            }
            world->ResetWorld();
            EXPECT_EQ(RENDER_AddObject(*world, group), 1);
            EXPECT_EQ(world->Primitives().size(), 3u);
            // Given a material, the group dresses all three in it.
            const qenMaterialSpec plastic((TreeBin() + "../ZidudErarez/Materials/PlasticGreen.dsm").c_str());
            ASSERT_TRUE(plastic.IsValid());
            ASSERT_EQ(RENU_SetEntityMaterialFromSpec(group, &plastic), 1);
            qenRenderMaterial* worn = RENDER_EntityMaterial(group);
            ASSERT_NE(worn, nullptr);
            world->ResetWorld();
            EXPECT_EQ(RENDER_AddObject(*world, group), 1);
            ASSERT_EQ(world->Primitives().size(), 3u);
            const auto wornObject =
                rt::detail::Sys().handles.Get<rt::detail::MaterialObject>(worn->GetMaterialHandle(),
                                                                          rt::detail::Kind::Material);
            ASSERT_TRUE(wornObject);
            for (rt::LiHandle h : world->Primitives()) {
                auto member = rt::detail::Sys().handles.Get<rt::detail::PrimitiveObject>(h, rt::detail::Kind::Primitive);
                ASSERT_TRUE(member);
                EXPECT_EQ(member->material, wornObject);
            }
            // A mesh facet with a corner out of range is left out; the rest renders.
            auto* mesh = new MeshClass();
            const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)};
            const Pt3D up[4] = {Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1)};
            mesh->SetVertices(corners, 4);
            mesh->SetNormals(up, 4);
            MeshFace faces[2];
            faces[0].vertex[0] = 0, faces[0].vertex[1] = 1, faces[0].vertex[2] = 2;
            faces[1].vertex[0] = 1, faces[1].vertex[1] = 3, faces[1].vertex[2] = 9;
            for (MeshFace& f : faces)
                for (int k = 0; k < 3; ++k)
                    f.normal[k] = f.vertex[k] == 9 ? 0 : f.vertex[k];
            ASSERT_EQ(mesh->AssignFaces(faces, 2), 1);
            const int32_t droppedBefore = RENDER_DroppedFacetCount();
            const auto [meshOk, meshCount] = added(mesh);
            EXPECT_EQ(meshOk, 1);
            ASSERT_EQ(meshCount, 1u);
            EXPECT_EQ(RENDER_DroppedFacetCount(), droppedBefore + 1);
            auto m = rt::detail::Sys().handles.Get<rt::detail::PrimitiveObject>(world->Primitives()[0],
                                                                               rt::detail::Kind::Primitive);
            ASSERT_TRUE(m);
            EXPECT_EQ(m->triangles.size(), 3u) << "one triangle left";
            SetDocumentModified(true);
            QuitWithoutSaving();
        }});
    });
    EXPECT_EQ(Run(), 0);
}

// The pixels inside the convex outline of points on the screen (the silhouette of a box seen
// at a slant), at least `inset` pixels in from it.
std::vector<w32::POINT> Inside(std::vector<w32::POINT> corners, int inset) {
    std::sort(corners.begin(), corners.end(),
              [](const w32::POINT& a, const w32::POINT& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto cross = [](const w32::POINT& o, const w32::POINT& a, const w32::POINT& b) {
        return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
    };
    std::vector<w32::POINT> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const size_t base = hull.size();
        for (const w32::POINT& p : corners) {
            while (hull.size() >= base + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0)
                hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back();
        std::reverse(corners.begin(), corners.end());
    }
    long x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (const w32::POINT& p : hull) {
        x0 = std::min(x0, static_cast<long>(p.x)), x1 = std::max(x1, static_cast<long>(p.x));
        y0 = std::min(y0, static_cast<long>(p.y)), y1 = std::max(y1, static_cast<long>(p.y));
    }
    std::vector<w32::POINT> out;
    for (long y = y0; y <= y1; ++y)
        for (long x = x0; x <= x1; ++x) {
            bool in = hull.size() >= 3;
            for (size_t i = 0; in && i < hull.size(); ++i) {
                const w32::POINT& a = hull[i];
                const w32::POINT& b = hull[(i + 1) % hull.size()];
                const double len = std::hypot(double(b.x - a.x), double(b.y - a.y));
                in = len > 0 && cross(a, b, w32::POINT{x, y}) / len >= inset;
            }
            if (in)
                out.push_back(w32::POINT{x, y});
        }
    return out;
}

double Grey(uint32_t argb) {
    return (((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / 3.0;
}

// A new user's first render: the 4 x 3 x 2 block of the first steps, in the black pen of a new
// document, in the isometric view, ray traced with shadows and without. It is lit by the
// display's default lights (the head light that follows the view, the ambient light) and
// shows in the mid grey of the shaded views: its mean brightness lies above that of the
// dimmest of its three faces lit by the head light alone, 255 x 0.5 (mid grey) x 0.8 (the
// default material's diffuse factor) x cos (54.7 + 15 degrees) = 35 (the faces meet the view
// direction at 54.7 degrees and the head light is turned by 15 from it).
TEST_F(RenderRoad, AFreshBlockRendersLitInTheGreyOfTheShadedViews) {
    InstallLanguage();
    std::vector<double> means;
    WhenStarted([&] {
        // The first steps: the Solids palette's Block cell and 4 Tab 3 Tab 2 Enter in its bar.
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ClickSolidsCell(0, "Block cell");
            driver().Key('4').Key(VK_TAB).Key('3').Key(VK_TAB).Key('2').Key(VK_RETURN);
            driver().Key(VK_ESCAPE);
            driver().Key('F');                 // View > Isometric
            driver().Key('F', ui::kCtrl);      // View > Zoom All
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u) << "the block typed into the entry bar";
                RGB8 pen;
                Solids()[0]->GetEffectivePen(&pen);
                EXPECT_EQ(pen.red + pen.green + pen.blue, 0) << "a new document's black pen";
                Chain({                [&] {
                   std::vector<w32::POINT> corners;
                   for (int i = 0; i < 8; ++i)
                       corners.push_back(PixelOf(Pt3D(i & 1 ? 4 : 0, i & 2 ? 3 : 0, i & 4 ? 2 : 0)));
                   const std::vector<w32::POINT> solid = Inside(corners, 3);
                   ASSERT_GT(solid.size(), 10000u) << "the block covers the window's middle";
                   for (int item : {6, 7}) {  // Ray Trace, Ray Trace with Shadows
                       gMainMenuBar->RunItemCommand(Cmd(139, item));
                       const plat::Image rendered = ui::SnapshotClient(window_);
                       road::SavePicture(rendered, "ZD_ROAD_PICTURES", "fresh_block_render_" + std::to_string(item) + ".png");
                       double sum = 0;
                       for (const w32::POINT& p : solid)
                           sum += Grey(rendered.Pixel(p.x, p.y));
                       means.push_back(sum / solid.size());
                   }
                   QuitWithoutSaving();
               }});
            });
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(means.size(), 2u);
    const double dimmestFace = 255 * 0.5 * 0.8 * std::cos((54.7356 + 15) * M_PI / 180);
    for (double mean : means)
        EXPECT_GT(mean, dimmestFace) << "the block's mean brightness";
}

// A part of three solids as a component library writes it (tests/fixtures/step/
// part_compound_freecad.stp, written by FreeCAD: a chamfered dark body and two golden pins of
// radius 0.35 mm, one compound coloured face by face), lit from one side by a distant light
// and ray traced with shadows: each solid shows in its own colour, and the pin in the light, finely
// faceted curves a few hundredths of an inch across, have no dark speckles where they are lit
// (no pixel darker than its neighbours on both sides along the row by more than a margin).
TEST_F(RenderRoad, AnImportedPartRendersEachSolidInItsOwnColourWithoutSpeckles) {
    InstallLanguage();
    plat::Image rendered;
    std::vector<w32::POINT> pinAxis, bodyTop;
    std::vector<RGB8> pens;
    int half = 0;  // pixels from the pin's axis to 0.7 of its radius
    WhenStarted([&] {
        Chain({[&] {
                   const std::string path = SourceDir() + "/tests/fixtures/step/part_compound_freecad.stp";
                   ASSERT_EQ(StepRead(FileSpec(path.c_str()), nullptr), 1);
                   for (EntData* e : Live(QEN_SOLID)) {
                       RGB8 c;
                       e->GetEffectivePen(&c);
                       pens.push_back(c);
                   }
                   const double mm = 1 / 25.4;
                   auto* light = new LightClass(LIGHT_DISTANT, Pt3D(10, 2, 4) * mm,
                                                Pt3D(-1, -0.2, -0.4), 1.0);
                   DocEntities()->Add(light);
                   UpdateAllExtents(1);
                   gCurrentView->SetStandardOrientation(7, 0);
                   gCurrentView->SetViewWindow(-1 * mm, -3 * mm, -4 * mm, 5 * mm, 4 * mm, 2 * mm);
                   Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
               },
               [&] {
                   const double mm = 1 / 25.4;
                   for (double z = -2.3; z <= -1.0; z += 0.05)
                       pinAxis.push_back(PixelOf(Pt3D(3.2, 1.5, z) * mm));
                   bodyTop.push_back(PixelOf(Pt3D(2, 1.5, 1) * mm));
                   half = std::max<int>(2, PixelOf(Pt3D(3.2 + 0.35 * 0.7, 1.5, -1.5) * mm).x -
                                               PixelOf(Pt3D(3.2, 1.5, -1.5) * mm).x);
                   gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Ray Trace with Shadows
                   rendered = ui::SnapshotClient(window_);
                   road::SavePicture(rendered, "ZD_ROAD_PICTURES", "part_render.png");
                   SetDocumentModified(true);
                   QuitWithoutSaving();
               }});
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(rendered.IsNull());
    // The file's colours as it gives them: the body 0.1 grey, the pins (0.85, 0.75, 0.3).
    ASSERT_EQ(pens.size(), 3u);
    std::sort(pens.begin(), pens.end(), [](const RGB8& a, const RGB8& b) { return a.red < b.red; });
    const double file[3][3] = {{0.1, 0.1, 0.1}, {0.85, 0.75, 0.3}, {0.85, 0.75, 0.3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pens[i].red, 255 * file[i][0], 1.0) << "solid " << i;
        EXPECT_NEAR(pens[i].green, 255 * file[i][1], 1.0) << "solid " << i;
        EXPECT_NEAR(pens[i].blue, 255 * file[i][2], 1.0) << "solid " << i;
    }
    const auto channel = [](uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); };
    const uint32_t body = rendered.Pixel(bodyTop[0].x, bodyTop[0].y);
    EXPECT_LT(Grey(body), 60) << "the body is dark";
    EXPECT_LT(std::abs(channel(body, 16) - channel(body, 0)), 12) << "and grey";
    // Across the lit pin: each row from the axis a few pixels either way.
    int golden = 0, speckles = 0, looked = 0;
    for (const w32::POINT& a : pinAxis) {
        const uint32_t mid = rendered.Pixel(a.x, a.y);
        golden += channel(mid, 16) > channel(mid, 0) + 40 && channel(mid, 8) > channel(mid, 0) + 30;
        for (long x = a.x - half; x <= a.x + half; ++x) {
            const double g = Grey(rendered.Pixel(x, a.y));
            const double left = Grey(rendered.Pixel(x - 1, a.y)), right = Grey(rendered.Pixel(x + 1, a.y));
            if (std::min(left, right) > 60)  // where the pin is lit
                speckles += g < std::min(left, right) - 24;
            ++looked;
        }
    }
    EXPECT_EQ(golden, static_cast<int>(pinAxis.size())) << "the pin shows golden along its axis";
    EXPECT_GT(looked, 100);
    EXPECT_EQ(speckles, 0) << "dark speckles on the lit pin";
}

// The road the real program takes under Xvfb (tests/app/real_render_road.sh): a document of a
// red block and a blue sphere opened on the command line, Ctrl+F, Render > Raytrace Shadows On.
class RenderRealRoad : public OpenedDocumentRoad {
protected:
    void Chain(std::vector<std::function<void()>> stages) { RunChain(driver(), std::move(stages)); }
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        WINF_SetProgramDir(TreeBin());
        ASSERT_TRUE(road::WriteRenderIni());
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        OpenedDocumentRoad::TearDown();
    }
    static void WriteDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        auto* block = new BlockClass(Pt3D(-4, -2, 0), 3, 3, 3);
        auto* sphere = new SphereClass(Pt3D(2, 1, 1.5), 1.5);
        block->Header.lineStyle.color = RGB8(200, 60, 60);
        sphere->Header.lineStyle.color = RGB8(60, 160, 220);
        DocEntities()->Add(block);
        DocEntities()->Add(sphere);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
};

TEST_F(RenderRealRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_RENDER_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_render_road.sh";
    WriteDocument(out);
}

// The document of tests/app/real_render_picture_road.sh: the green picture of
// RenderRoad.APictureRendersWithItsOwnPixels, 8 x 4 inches on the ground.
TEST_F(RenderRealRoad, REAL_WritesThePictureDocument) {
    const char* out = std::getenv("ZD_RENDER_PICTURE_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_render_picture_road.sh";
    Document_CreateActive();
    auto* picture = new PictClass(uint8_t{30}, uint8_t{200}, uint8_t{40}, int16_t{0});
    picture->SetDisplayMode(1);
    picture->SetModelScaled(true);
    picture->SetInModel(true);
    const Pt3D corners[4] = {Pt3D(-4, -2, 0), Pt3D(4, 2, 0), Pt3D(-4, 2, 0), Pt3D(4, -2, 0)};
    picture->AssignPts(corners, 4);
    picture->UpdateExtents(17);
    DocEntities()->Add(picture);
    ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
    delete gDocument;
    gDocument = nullptr;
}

// Five green lines under the model's wireframe settings with the common line colour (red) and
// width (six pixels) switched on: the document of tests/app/real_wireframe_render_road.sh.
void WriteWireframeDocument(const std::string& path) {
    ASSERT_TRUE(KernelStart());
    Document_CreateActive();
    for (int i = -2; i <= 2; ++i) {
        auto* line = new LineClass(Pt3D(-4, i, 0), Pt3D(4, i, 0));
        line->Header.lineStyle.color = RGB8(0, 200, 0);
        DocEntities()->Add(line);
    }
    WireframeSettings* wire = RENU_GetModelWireframeSettings(1);
    wire->_is_on = 1;
    wire->wireframe_is_on = 1;
    wire->edges_is_on = 0;
    wire->use_common_line_colour = 1;
    wire->common_line_colour = RGB8(230, 0, 0);
    wire->use_common_line_weight = 1;
    wire->common_line_weight = 6.0f;
    ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
    delete gDocument;
    gDocument = nullptr;
    RENU_ResetModelRenderSettings();
}

TEST_F(RenderRealRoad, REAL_WritesTheWireframeDocument) {
    const char* out = std::getenv("ZD_WIREFRAME_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_wireframe_render_road.sh";
    WriteWireframeDocument(out);
}

// The lines of the wireframe document ray traced: red and wide as the settings stored with
// the document ask, as in the real program's grab (ZD_WIREFRAME_REAL_GRAB).
TEST_F(RenderRealRoad, WireframeLinesAsInTheRealProgram) {
    const std::string path = dir.file("wireframe.zd");
    WriteWireframeDocument(path);
    plat::Image frame;
    road::Hues hues;
    WhenStarted([&] {
        driver().Key('F', ui::kCtrl);
        Chain({[&] {
            gMainMenuBar->RunItemCommand(Cmd(139, 7));
            hues = road::CountHues(ui::SnapshotClient(DocWindow()));
            frame = FramePicture("wireframe_real_road.png");
            if (const char* grab = std::getenv("ZD_WIREFRAME_REAL_GRAB"))
                CompareWithRealGrab(frame, grab);
            SetDocumentModified(true);
            QuitWithoutSaving();
        }});
    });
    EXPECT_EQ(Run(path), 0);
    ASSERT_FALSE(frame.IsNull());
    RENU_ResetModelRenderSettings();
    EXPECT_EQ(hues.green, 0) << "the lines wear the common colour, not their pens'";
    EXPECT_GT(hues.red, 5 * 200 * 4) << "five long lines, several pixels wide";
}

TEST_F(RenderRealRoad, RaytracedAsInTheRealProgram) {
    const std::string path = dir.file("render.zd");
    WriteDocument(path);
    plat::Image frame;
    WhenStarted([&] {
        driver().Key('F', ui::kCtrl);  // zoom to the document's extents
        Chain({[&] {
            gMainMenuBar->RunItemCommand(Cmd(139, 7));
            ASSERT_EQ(RENDER_AppWorld()->Primitives().size(), 2u);
            frame = FramePicture("render_real_road.png");
            if (const char* grab = std::getenv("ZD_RENDER_REAL_GRAB"))
                CompareWithRealGrab(frame, grab);
            SetDocumentModified(true);
            QuitWithoutSaving();
        }});
    });
    EXPECT_EQ(Run(path), 0);
    ASSERT_FALSE(frame.IsNull());
}

// Render > Render to File with the dialog's first offer (a bitmap of the window's size, the
// window's ray trace): the file equals the one the real program wrote (ZD_RENDER_REAL_FILE of
// tests/app/real_render_file_road.sh) and the window's own render.
TEST_F(RenderRealRoad, RenderedToFileAsInTheRealProgram) {
    const std::string path = dir.file("render.zd"), bmp = dir.file("render_file.bmp");
    WriteDocument(path);
    plat::Image window;
    bool answered = false;
    WhenStarted([&] {
        driver().Key('F', ui::kCtrl);
        Chain({[&] {
                   gMainMenuBar->RunItemCommand(Cmd(139, 6));
                   window = ui::SnapshotClient(ProgramRoadTest::DocWindow());
                   session.dialogs().ScriptSave(bmp);
                   driver().OnIdle([&] {
                       const HWND top = Dlg_ModalTop();
                       qenDialog* d = nullptr;
                       ASSERT_TRUE(top && Win_GetWindowObject(top, &d) && d);
                       answered = true;
                       SendMessageA(d->FindControl(kIdOk)->GetSysObj(), BM_CLICK, 0, 0);
                       PostMessageA(top, WM_NULL, 0, 0);
                   });
                   gMainMenuBar->RunItemCommand(Cmd(139, 10));
               },
               [&] {
                   SetDocumentModified(true);
                   QuitWithoutSaving();
               }});
    });
    EXPECT_EQ(Run(path), 0);
    EXPECT_TRUE(answered);
    const plat::Image written = plat::Image::Load(bmp);
    ASSERT_FALSE(written.IsNull());
    road::SavePicture(written, "ZD_RENDER_PICTURES_OUT", "render_file_headless.png");
    EXPECT_EQ(written.Width(), window.Width());
    EXPECT_EQ(written.Height(), window.Height());
    EXPECT_EQ(ui::CompareImagesWithin(written, window, 8, written.Width() * written.Height() / 200), "");
    if (const char* real = std::getenv("ZD_RENDER_REAL_FILE")) {
        const plat::Image theirs = plat::Image::Load(real);
        ASSERT_FALSE(theirs.IsNull()) << real;
        EXPECT_EQ(theirs.Width(), written.Width());
        EXPECT_EQ(theirs.Height(), written.Height());
        EXPECT_EQ(ui::CompareImagesWithin(theirs, written, 8, written.Width() * written.Height() / 200), "");
    }
}

// The document of tests/app/real_sun_dialog_road.sh: the render road's block and sphere and a
// sun placed at Greenwich on 21 June 2024 at noon, so that the sun light dialog opens alike in
// both runs (a sun without a date would open on the clock's).
void WriteSunDocument(const std::string& path) {
    ASSERT_TRUE(KernelStart());
    Document_CreateActive();
    auto* block = new BlockClass(Pt3D(-4, -2, 0), 3, 3, 3);
    DocEntities()->Add(block);
    SunSettings* sun = RENU_GetModelSunSettings(1);
    ASSERT_NE(sun, nullptr);
    sun->latitude = 51.48;
    sun->year = 2024, sun->month = 6, sun->day = 21, sun->hour = 12;
    sun->use_sky_type = 1;
    ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
    delete gDocument;
    gDocument = nullptr;
}

TEST_F(RenderRealRoad, REAL_WritesTheSunDocument) {
    const char* out = std::getenv("ZD_SUN_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_sun_dialog_road.sh";
    WriteSunDocument(out);
}

// Render > Sun Light Settings on the sun document: the dialog shows the stored place and date,
// and its picture is the real program's (ZD_SUN_REAL_DIALOG, its window dumped by itself).
TEST_F(RenderRealRoad, SunLightSettingsAsInTheRealProgram) {
    const std::string path = dir.file("sun.zd");
    WriteSunDocument(path);
    bool shown = false;
    WhenStarted([&] {
        Chain({[&] {
                   driver().OnIdle([&] {
                       const HWND top = Dlg_ModalTop();
                       qenDialog* d = nullptr;
                       ASSERT_TRUE(top && Win_GetWindowObject(top, &d) && d && d->GetIniName());
                       EXPECT_STREQ(d->GetIniName(), "SunLightSet");
                       shown = true;
                       char text[64] = "";
                       d->GetItemText(105, text, sizeof text);
                       EXPECT_STREQ(text, "51.48");
                       d->GetItemText(116, text, sizeof text);
                       EXPECT_STREQ(text, "2024");
                       const plat::Image picture = ui::Snapshot(d->GetSysObj());
                       road::SavePicture(picture, "ZD_RENDER_PICTURES_OUT", "sun_dialog_headless.png");
                       if (const char* real = std::getenv("ZD_SUN_REAL_DIALOG"))
                           road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                                picture.Width() * picture.Height() / 50);
                       SendMessageA(d->FindControl(kIdCancel)->GetSysObj(), BM_CLICK, 0, 0);
                       PostMessageA(top, WM_NULL, 0, 0);
                   });
                   gMainMenuBar->RunItemCommand(Cmd(139, 18));
               },
               [&] {
                   SetDocumentModified(true);
                   QuitWithoutSaving();
               }});
    });
    EXPECT_EQ(Run(path), 0);
    EXPECT_TRUE(shown);
}

TEST_F(RenderRealRoad, TheFeatureTreeIsBuiltAgainAfterARender) {
    const std::string path = dir.file("render.zd");
    WriteDocument(path);
    int32_t rebuilds = -1;
    WhenStarted([&] {
        driver().Key('A', ui::kCtrl);  // Edit > Select All
        driver().Menu(Cmd(138, 16));   // Window > Design Explorer
        Chain({[&] {
            ASSERT_NE(DEFeatTree_Page(), nullptr);
            ASSERT_NE(DEFeatTree_Page()->Tree(), nullptr);
            EXPECT_EQ(DEFeatTree_Page()->Tree()->GetTreeData()->GetCount(), 2);
            rebuilds = DEFeatTree_Page()->RebuildCount();
            gMainMenuBar->RunItemCommand(Cmd(139, 4));  // the first render mode
            EXPECT_EQ(RENDER_AppWorld()->renderMode, 1);
            EXPECT_EQ(DEFeatTree_Page()->RebuildCount(), rebuilds + 1);
            EXPECT_EQ(DEFeatTree_Page()->Tree()->GetTreeData()->GetCount(), 2);
            SetDocumentModified(true);
            QuitWithoutSaving();
        }});
    });
    EXPECT_EQ(Run(path), 0);
    EXPECT_GE(rebuilds, 0);
}

}  // namespace
}  // namespace zdtest
