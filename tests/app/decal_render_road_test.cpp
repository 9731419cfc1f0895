// A decal in the render of the running program on the headless host: the shipped logo decal on
// a red block's top face renders inside its outline only (against the golden picture), after
// the block is moved it renders on the moved block, and an undone decal edit renders as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/win_folders.h"
#include "common/ui/program_road.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "menus/menu_bar.h"
#include "model/gei_entity.h"
#include "renderdata/decal_host.h"
#include "raytrace/li_shader.h"
#include "render/render_scene.h"
#include "renderdata/render_decal.h"
#include "renderdata/render_material.h"
#include "renderdata/shader.h"
#include "select/xform/xform_apply.h"

namespace zdtest {
namespace {

constexpr w32::UINT Cmd(int menu, int item) { return static_cast<w32::UINT>(menu * 256 + item); }

std::string TreeBin() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string() + "/tree/bin/";
}

// Pixels of the rectangle (inclusive) whose blue stands 40 above red: the logo's blues on the
// red block.
int Bluish(const plat::Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(img.Height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.Width() - 1, x1); ++x) {
            const uint32_t p = img.Pixel(x, y);
            n += static_cast<int>(p & 0xFF) > static_cast<int>((p >> 16) & 0xFF) + 40 ? 1 : 0;
        }
    return n;
}

class DecalRenderRoad : public ProgramRoadTest {
protected:
    DecalRenderRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(LogoSpec())) << "the program tree is not staged: " << TreeBin();
        WINF_SetProgramDir(TreeBin());
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        ProgramRoadTest::TearDown();
    }
    static std::string LogoSpec() { return TreeBin() + "../ZidudErarez/Decals/Logo.dsd"; }
    void WriteRenderIni() {
        ASSERT_TRUE(road::WriteRenderIni());
    }
    // A red block of 4 by 4 by 2 with its corner at the origin, seen from above.
    SolidClass* Scene() {
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-2, -2, -6, 12, 8, 6);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 4, 2), &body).ok());
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        solid->Header.lineStyle.SetColor(RGB8{200, 60, 60});
        solid->UpdateExtents(17);
        return solid;
    }
    // The shipped logo decal (2 by 2, or the size given) on the top face where a ray from above
    // meets it.
    static qenRenderDecal* PlaceLogo(SolidClass* block, const Pt3D& above, double width = 0, double height = 0) {
        const DecalHost& host = RENDER_DecalHost();
        Pt3D hit, point, normal;
        int32_t face = -1;
        double u = 0, v = 0, k1 = 1, k2 = 1;
        EXPECT_EQ(host.RayPick(block, 1, above, Pt3D(0, 0, -1), 0.001, &hit, &face, &u, &v), 1);
        auto* decal = new qenRenderDecal(LogoSpec().c_str());
        if (width > 0) {
            decal->SetWidth(width);
            decal->SetHeight(height);
        }
        DocEntities()->Add(decal);
        LinkMgr::AddLink(block, decal, LINK_RENDER_DECAL, 0, 1);
        decal->Placement().faceId = face;
        decal->Placement().u = u;
        decal->Placement().v = v;
        EXPECT_EQ(host.EvalFace(block, face, u, v, &point, &normal), 1);
        EXPECT_EQ(host.FaceCurvatures(block, face, u, v, &k1, &k2), 1);
        EXPECT_EQ(decal->PlaceOnSurface(point, normal, k1, k2, 0), 1);
        return decal;
    }
    // The logo's blues inside the outline from (x0, y0) to (x1, y1) and outside it.
    static void ExpectLogoWithin(const plat::Image& img, double x0, double y0, double x1, double y1) {
        const POINT a = PixelOf(Pt3D(x0, y1, 2)), b = PixelOf(Pt3D(x1, y0, 2));
        const int inside = Bluish(img, a.x, a.y, b.x, b.y);
        const int all = Bluish(img, 0, 0, img.Width() - 1, img.Height() - 1);
        EXPECT_GT(inside, (b.x - a.x) * (b.y - a.y) / 4) << "the logo inside its outline";
        EXPECT_LE(all - inside, 2 * ((b.x - a.x) + (b.y - a.y))) << "no logo outside the outline";
    }
};

TEST_F(DecalRenderRoad, TheLogoRendersInsideItsOutlineAndMovesWithTheBlock) {
    WriteRenderIni();
    InstallLanguage();
    plat::Image rendered, moved;
    WhenStarted([&] {
        SolidClass* block = Scene();
        qenRenderDecal* decal = PlaceLogo(block, Pt3D(2, 2, 10));
        ASSERT_TRUE(decal->HasPoints());
        ASSERT_EQ(decal->GetWidth(), 2.0);
        // The document of the real run (tests/app/real_decal_render_road.sh).
        if (const char* out = std::getenv("ZD_DECAL_RENDER_DOC_OUT")) {
            EXPECT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        }
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().OnIdle([&, block, decal] {
            gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Raytrace Shadows On
            rendered = ui::SnapshotClient(window_);
            qenRenderMaterial* worn = RENDER_EntityMaterial(block);
            ASSERT_NE(worn, nullptr) << "the block was given a material of its own";
            EXPECT_EQ(rt::LiMaterialGetShader(worn->GetMaterialHandle(), kShaderClassCodeBase + kShaderClassColor),
                      decal->OuterShader().GetHandle());
            road::SavePicture(rendered, "ZD_RENDER_PICTURES_OUT", "decal_block.png");
            ExpectLogoWithin(rendered, 1, 1, 3, 3);
            const std::string golden = SourceDir() + "/tests/fixtures/render/decal_block.png";
            const plat::Image expected = plat::Image::Load(golden);
            EXPECT_FALSE(expected.IsNull()) << golden << " (tools/remake_raytrace_goldens.sh makes it)";
            if (!expected.IsNull()) {
                EXPECT_EQ(ui::CompareImagesWithin(rendered, expected, 8, rendered.Width() * rendered.Height() / 200), "");
            }

            qenList list;
            list.Append(block);
            Matrix3D move;
            move.Translate(6, 0, 0);
            move.SetType(MATRIX_TRANSLATION);
            DocUndo()->InitList("Move", 1);
            EXPECT_EQ(Xform_ApplyToSelection(&list, &move, 0, 0, nullptr), 1);
            DocUndo()->CloseList();
            gMainMenuBar->RunItemCommand(Cmd(139, 7));
            moved = ui::SnapshotClient(window_);
            road::SavePicture(moved, "ZD_RENDER_PICTURES_OUT", "decal_block_moved.png");
            ExpectLogoWithin(moved, 7, 1, 9, 3);
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(rendered.IsNull());
}

// A decal twice as wide as high renders over its whole outline: the logo reaches the outline's
// right end and stays inside it (the width once scaled the height, drawing it half as wide).
TEST_F(DecalRenderRoad, AWideDecalRendersAcrossItsWholeWidth) {
    WriteRenderIni();
    InstallLanguage();
    plat::Image rendered;
    WhenStarted([&] {
        SolidClass* block = Scene();
        qenRenderDecal* decal = PlaceLogo(block, Pt3D(2, 2, 10), 3.0, 1.5);
        ASSERT_TRUE(decal->HasPoints());
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().OnIdle([&] {
            gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Raytrace Shadows On
            rendered = ui::SnapshotClient(window_);
            road::SavePicture(rendered, "ZD_RENDER_PICTURES_OUT", "decal_block_wide.png");
            ExpectLogoWithin(rendered, 0.5, 1.25, 3.5, 2.75);
            // The right third of the outline shows the logo as well as the left third.
            for (const double x0 : {0.5, 2.5}) {
                const POINT a = PixelOf(Pt3D(x0, 2.75, 2)), b = PixelOf(Pt3D(x0 + 1, 1.25, 2));
                EXPECT_GT(Bluish(rendered, a.x, a.y, b.x, b.y), (b.x - a.x) * (b.y - a.y) / 4) << "third from " << x0;
            }
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(rendered.IsNull());
}

// An edit of the decal as the Edit Object decal page applies it (automatic wrap off, the
// spherical wrap and a larger size, then the regeneration that ends a command), then Edit >
// Undo: the render is the one before the edit pixel for pixel, and Edit > Redo brings the
// edited render back. The decal shaders' drawing range comes back with the placement (it was
// once left as the edit set it: the logo drew a tile below its outline, cut at the face's edge).
TEST_F(DecalRenderRoad, AnUndoneDecalEditRendersAsBeforeAndRedoAsEdited) {
    WriteRenderIni();
    InstallLanguage();
    plat::Image before, edited, undone, redone;
    WhenStarted([&] {
        SolidClass* block = Scene();
        qenRenderDecal* decal = PlaceLogo(block, Pt3D(2, 2, 10));
        ASSERT_TRUE(decal->HasPoints());
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().OnIdle([&, decal] {
            const auto render = [&](const char* name) {
                gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Raytrace Shadows On
                plat::Image img = ui::SnapshotClient(window_);
                road::SavePicture(img, "ZD_RENDER_PICTURES_OUT", name);
                return img;
            };
            before = render("decal_undo_before.png");
            ExpectLogoWithin(before, 1, 1, 3, 3);
            DocUndo()->InitList("Edit Object", 1);
            decal->UndoAction(UNDO_MISC_DATA, 0);
            decal->Placement().autoWrap = 0;
            decal->SetWrapMode(DECAL_WRAP_SPHERICAL);
            decal->SetWidth(3);
            decal->SetHeight(3);
            LinkMgr::PropagateChange(1, decal);
            DocUndo()->CloseList();
            LinkMgr::UpdateAll(0);
            edited = render("decal_undo_edited.png");
            EXPECT_NE(ui::CompareImagesWithin(edited, before, 8, 0), "") << "the edit shows in the render";
            Undo_DoUndo(0);
            ASSERT_EQ(decal->GetWrapMode(), DECAL_WRAP_PLANAR);
            undone = render("decal_undo_undone.png");
            EXPECT_EQ(ui::CompareImagesWithin(undone, before, 0, 0), "");
            ExpectLogoWithin(undone, 1, 1, 3, 3);
            Undo_DoRedo(0);
            ASSERT_EQ(decal->GetWrapMode(), DECAL_WRAP_SPHERICAL);
            redone = render("decal_undo_redone.png");
            EXPECT_EQ(ui::CompareImagesWithin(redone, edited, 0, 0), "");
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(redone.IsNull());
}

// A change of the decal's logo picture, then of its stencil, as one command each, then Edit >
// Undo and Edit > Redo: each render equals the one before or after the change pixel for pixel.
// The undone decal's shaders name the earlier picture copies, which stay in the temporary folder
// while a snapshot names them (they were once deleted by the change, and the undone decal
// rendered without its picture); once the document is closed none is left.
TEST_F(DecalRenderRoad, UndoneAndRedonePictureChangesRenderTheirPictures) {
    WriteRenderIni();
    InstallLanguage();
    std::string temp;
    bool checked = false;
    WhenStarted([&] {
        SolidClass* block = Scene();
        qenRenderDecal* decal = PlaceLogo(block, Pt3D(2, 2, 10));
        ASSERT_TRUE(decal->HasPoints());
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().OnIdle([&, decal] {
            temp = FILE_GetTempFolder();
            const auto render = [&](const std::string& name) {
                gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Raytrace Shadows On
                plat::Image img = ui::SnapshotClient(window_);
                road::SavePicture(img, "ZD_RENDER_PICTURES_OUT", name + ".png");
                return img;
            };
            const std::string textures = TreeBin() + "../ZidudErarez/Textures/";
            struct Change {
                const char* what;
                std::string picture;
                int16_t (qenRenderDecal::*apply)(const char*);
                const std::string& (qenRenderDecal::*copy)() const;
            };
            const Change changes[] = {
                {"logo", textures + "DecalStripes.bmp", &qenRenderDecal::SetLogoImageFile,
                 &qenRenderDecal::LogoCopyPath},
                {"stencil", textures + "DecalLogo.bmp", &qenRenderDecal::SetMaskStencilFile,
                 &qenRenderDecal::MaskCopyPath},
            };
            plat::Image before = render("decal_picture_before");
            for (const Change& c : changes) {
                const std::string earlier = (decal->*c.copy)();
                DocUndo()->InitList("Edit Object", 1);
                decal->UndoAction(UNDO_MISC_DATA, 0);
                ASSERT_EQ((decal->*c.apply)(c.picture.c_str()), 1) << c.what;
                LinkMgr::PropagateChange(1, decal);
                DocUndo()->CloseList();
                LinkMgr::UpdateAll(0);
                const std::string made = (decal->*c.copy)();
                EXPECT_NE(made, earlier) << c.what;
                if (!earlier.empty()) {
                    EXPECT_TRUE(std::filesystem::exists(earlier)) << c.what << " " << earlier;
                }
                const plat::Image changed = render(std::string("decal_picture_") + c.what);
                EXPECT_NE(ui::CompareImagesWithin(changed, before, 8, 0), "") << c.what << " shows in the render";
                Undo_DoUndo(0);
                EXPECT_EQ((decal->*c.copy)(), earlier) << c.what;
                const plat::Image undone = render(std::string("decal_picture_") + c.what + "_undone");
                EXPECT_EQ(ui::CompareImagesWithin(undone, before, 0, 0), "") << c.what << " undone";
                Undo_DoRedo(0);
                EXPECT_EQ((decal->*c.copy)(), made) << c.what;
                EXPECT_TRUE(std::filesystem::exists(made)) << c.what << " " << made;
                const plat::Image redone = render(std::string("decal_picture_") + c.what + "_redone");
                EXPECT_EQ(ui::CompareImagesWithin(redone, changed, 0, 0), "") << c.what << " redone";
                before = redone;
            }
            checked = true;
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_TRUE(checked);
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find("_Logo") != std::string::npos || name.find("_Mask") != std::string::npos)
            left.push_back(name);
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << "picture copies left in " << temp;
}

// The document of the real run opened and rendered from the Render menu: the logo shows on the
// block, and the frame matches the real program's grab (ZD_DECAL_RENDER_REAL_GRAB).
class DecalRenderOpenedRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        WINF_SetProgramDir(TreeBin());
        ASSERT_TRUE(road::WriteRenderIni());
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        OpenedDocumentRoad::TearDown();
    }
};

TEST_F(DecalRenderOpenedRoad, REAL_TheOpenedDocumentRendersTheLogoLikeTheRealProgram) {
    const char* document = std::getenv("ZD_DECAL_RENDER_REAL_DOC");
    if (!document)
        GTEST_SKIP() << "only for tests/app/real_decal_render_road.sh";
    plat::Image frame;
    WhenStarted([&] {
        driver().OnIdle([&] {
            ASSERT_EQ(Live<qenRenderDecal>().size(), 1u);
            gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Raytrace Shadows On
            const plat::Image client = ui::SnapshotClient(DocWindow());
            const POINT a = PixelOf(Pt3D(1, 3, 2)), b = PixelOf(Pt3D(3, 1, 2));
            EXPECT_GT(Bluish(client, a.x, a.y, b.x, b.y), (b.x - a.x) * (b.y - a.y) / 4) << "the logo on the block";
            frame = FramePicture("decal_render_opened.png");
            if (const char* grab = std::getenv("ZD_DECAL_RENDER_REAL_GRAB")) {
                // The real program shows the tool palette and the view bar over the model window
                // after the render; the headless frame has them hidden while it renders.
                // (Their places in the grab, moved to the screen by the frame's corner.)
                w32::RECT outer{};
                w32::GetWindowRect(Win_FrameWindow(), &outer);
                const auto at = [&](int l, int t, int r, int b) {
                    return w32::RECT{outer.left + l, outer.top + t, outer.left + r, outer.top + b};
                };
                // The logo itself is compared on its own below: the two traces sample its
                // picture a little differently along its sharp edges.
                POINT lo = PixelOf(Pt3D(1, 3, 2)), hi = PixelOf(Pt3D(3, 1, 2));
                ClientToScreen(DocWindow(), &lo);
                ClientToScreen(DocWindow(), &hi);
                CompareWithRealGrab(frame, grab, {at(0, 56, 46, 400), at(70, 380, 376, 432),
                                                  w32::RECT{lo.x, lo.y, hi.x + 1, hi.y + 1}});
                const plat::Image real = plat::Image::Load(grab);
                int inLogo = 0, near = 0;
                for (int y = lo.y; y <= hi.y; ++y)
                    for (int x = lo.x; x <= hi.x; ++x) {
                        const uint32_t a = frame.Pixel(x - outer.left, y - outer.top), b = real.Pixel(x, y);
                        int d = 0;
                        for (int shift : {0, 8, 16})
                            d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                     static_cast<int>((b >> shift) & 0xFF)));
                        ++inLogo;
                        near += d <= 24 ? 1 : 0;
                    }
                EXPECT_GE(near * 100, inLogo * 85) << near << " of " << inLogo << " logo pixels alike";
            }
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(document), 0);
    ASSERT_FALSE(frame.IsNull());
}

}  // namespace
}  // namespace zdtest
