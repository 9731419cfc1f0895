// A drawing view in the rendered modes in the running program on the headless host: a live
// drawing view of a block on the sheet shows the block ray traced inside its frame (against
// the golden picture), grey in the plain mode and shaded by the Phong material in mode 19,
// on the screen's off-white; a red material of the block's own shows in mode 17, not in mode
// 19; File > Print to PDF puts the render, on pure white, on the page (qpdf finds the file
// sound, poppler's picture of the page shows the block); after View > Zoom In the view's picture
// is rendered again at the frame's new size; a camera the renderer cannot take keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/win_folders.h"
#include "common/ui/program_road.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_render.h"
#include "drafting/aux_view_views.h"
#include "drafting/page_setup_record.h"
#include "drafting/pict_class.h"
#include "files/doc_save.h"
#include "files/filters/pdf_filter.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "input/message_line.h"
#include "renderdata/decal_host.h"
#include "renderdata/render_decal.h"
#include "renderdata/render_material.h"
#include "renderdata/render_utils.h"
#include "select/drawing_views/change_view_dlg.h"
#include "select/drawing_views/drawing_view_edit.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "solids/primitives/prim_classes.h"
#include "views/view_class.h"
#include "../files/pdf_test_support.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

void RunChain(ui::Driver& driver, std::vector<std::function<void()>> stages, size_t at = 0) {
    if (at >= stages.size())
        return;
    driver.OnIdle([&driver, stages, at] {
        stages[at]();
        RunChain(driver, stages, at + 1);
    });
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};
Rgb RgbOf(uint32_t argb) { return Rgb{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)}; }

class DrawingViewRenderRoad : public ProgramRoadTest {
protected:
    DrawingViewRenderRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        ASSERT_TRUE(road::WriteRenderIni());
        // The two materials drawing views render with, as the program ships them.
        std::filesystem::create_directories(Tree("ZidudErarez/Materials"));
        for (const char* name : {"MiscPlain.dsm", "MiscPhong.dsm", "PlasticRed.dsm"})
            std::filesystem::copy_file(SourceDir() + "/data/ZidudErarez/Materials/" + name,
                                       Tree(std::string("ZidudErarez/Materials/") + name));
    }
    // The sheet seen from the top; on it a drawing view framing (-3, 2) to (3, -2) whose own view
    // looks at a 2 x 2 x 2 block about the origin from the iso direction, in render mode 17.
    void Sheet() {
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-4, -4, -4, 4, 4, 4);
        view_ = new AuxViewClass();
        view_->SetSubType(AUXVIEW_DRAWING);
        auto own = std::make_unique<ViewClass>();
        own->SetCamera(Pt3D(6, -6, 6), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        view_->SetOwnedView(std::move(own));
        const Pt3D frame[2] = {Pt3D(-3, 2, 0), Pt3D(3, -2, 0)};
        view_->AssignPts(frame, 2);
        view_->settings.windowMinX = -3;
        view_->settings.windowMaxX = 3;
        view_->settings.windowMinY = -2;
        view_->settings.windowMaxY = 2;
        view_->settings.lineMode = 7;
        view_->settings.displayMode = view_->settings.renderMode = 17;
        view_->settings.showBorder = 1;
        DocEntities()->Add(view_);
        block_ = new BlockClass(Pt3D(-1, -1, -1), 2, 2, 2);
        block_->Header.drawingViewId = view_->GetId();
        DocEntities()->Add(block_);
        LinkMgr::AddLink(view_, block_, LINK_AUXVIEW_CHILD, 0, 1);
        view_->CenterWindowOnMembers(0);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    Rgb At(const plat::Image& img, const Pt3D& p) {
        const POINT q = PixelOf(p);
        return RgbOf(img.Pixel(q.x, q.y));
    }
    void Chain(std::vector<std::function<void()>> stages) { RunChain(driver(), std::move(stages)); }
    AuxViewClass* view_ = nullptr;
    plat::Image plain_, phong_;
    int32_t pictureWidth_ = 0;
    SolidClass* block_ = nullptr;
};

TEST_F(DrawingViewRenderRoad, TheViewShowsItsRenderOnTheSheetAndOnThePrintedPage) {
    InstallLanguage();
    const bool peers = std::system("command -v qpdf >/dev/null && command -v pdftoppm >/dev/null") == 0;
    const std::string pdf = dir.file("sheet.pdf");
    WhenStarted([&] {
        Sheet();
        Chain({[&] {
                   const plat::Image shown = ui::SnapshotClient(window_);
                   plain_ = shown;
                   road::SavePicture(shown, "ZD_RENDER_PICTURES_OUT", "drawing_view_render.png");
                   ASSERT_NE(dynamic_cast<PictClass*>(view_->image.get()), nullptr) << "the view has its picture";
                   // Inside the frame away from the block: the render's off-white background.
                   const Rgb corner = At(shown, Pt3D(-2.7, 1.7, 0));
                   EXPECT_EQ(corner.r, 251);
                   EXPECT_EQ(corner.g, 252);
                   EXPECT_EQ(corner.b, 253);
                   // The block in the middle, lit grey (the plain material).
                   const Rgb block = At(shown, Pt3D(0, 0, 0));
                   EXPECT_LT(block.r, 240);
                   EXPECT_LE(std::abs(block.r - block.b), 12) << "grey";
                   const std::string golden = SourceDir() + "/tests/fixtures/render/drawing_view_render.png";
                   const plat::Image expected = plat::Image::Load(golden);
                   ASSERT_FALSE(expected.IsNull()) << golden;
                   EXPECT_EQ(ui::CompareImagesWithin(shown, expected, 8, shown.Width() * shown.Height() / 200), "");
                   // Mode 19 renders with the Phong material.
                   view_->settings.displayMode = view_->settings.renderMode = 19;
                   view_->image.reset();
                   Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
               },
               [&] {
                   const plat::Image shown = ui::SnapshotClient(window_);
                   // The block's faces take the Phong material's shading: the picture differs
                   // from the plain one on the block, and only there.
                   const POINT c = PixelOf(Pt3D(0, 0, 0));
                   EXPECT_GT(ChangedAround(shown, plain_, c, 40), 400);
                   const POINT corner = PixelOf(Pt3D(-2.7, 1.7, 0));
                   EXPECT_EQ(ChangedAround(shown, plain_, corner, 5), 0);
                   phong_ = shown;
                   // The block wears a red material of its own: mode 19 dresses it in the
                   // Phong material all the same, mode 17 shows its own.
                   ASSERT_EQ(RENU_SetEntityMaterial(block_, new qenRenderMaterial(
                                 Tree("ZidudErarez/Materials/PlasticRed.dsm").c_str())), 1);
                   view_->image.reset();
                   Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
               },
               [&] {
                   const plat::Image shown = ui::SnapshotClient(window_);
                   EXPECT_EQ(ChangedAround(shown, phong_, PixelOf(Pt3D(0, 0, 0)), 40), 0) << "mode 19";
                   view_->settings.displayMode = view_->settings.renderMode = 17;
                   view_->image.reset();
                   Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
               },
               [&] {
                   const Rgb block = At(ui::SnapshotClient(window_), Pt3D(0, 0, 0));
                   EXPECT_GT(block.r, block.b + 60) << "mode 17: the block's own red";
                   RENU_SetEntityMaterial(block_, nullptr);
                   view_->image.reset();
                   if (!peers)
                       return;
                   ASSERT_NE(gCurrentPageSetup, nullptr);
                   gCurrentPageSetup->origin = Pt3D(-3.5, -2.5, 0);
                   gCurrentPageSetup->SetScale(1.0);
                   gCurrentPageSetup->SetSheetWidth(7);
                   gCurrentPageSetup->SetSheetHeight(5);
                   plat::DialogAnswer print;
                   print.kind = plat::DialogKind::PrintSetup;
                   print.print.outputFile = pdf;
                   session.dialogs().Script(print);
                   driver().Menu(Cmd(129, 19));
               },
               [&] {
                   if (peers) {
                       EXPECT_EQ(view_->printImageOn, 1);
                   }
                   // View > Zoom In: the frame grows finer than its picture, which is rendered
                   // again at the frame's new size rather than drawn stretched.
                   const auto* picture = dynamic_cast<PictClass*>(view_->image.get());
                   ASSERT_NE(picture, nullptr);
                   pictureWidth_ = picture->Image().width;
                   driver().Key(VK_OEM_6, ui::kNoMods, "]");
               },
               [&] {
                   const auto* picture = dynamic_cast<PictClass*>(view_->image.get());
                   ASSERT_NE(picture, nullptr);
                   view_->UpdateViewport();
                   int16_t l = 0, t = 0, r = 0, b = 0;
                   ASSERT_TRUE(DrawingView_Views().PixelRect(view_->OwnedView(), &l, &t, &r, &b));
                   EXPECT_GT(r - l, pictureWidth_ * 3 / 2) << "zoomed in";
                   EXPECT_EQ(picture->Image().width, r - l);
                   EXPECT_EQ(picture->Image().height, b - t);
                   // The block's grey at the centre, the off-white inside the frame's corner.
                   const plat::Image shown = ui::SnapshotClient(window_);
                   EXPECT_LT(At(shown, Pt3D(0, 0, 0)).r, 240);
                   EXPECT_EQ(RgbOf(shown.Pixel(l + 4, t + 14)).g, 252);
                   // A camera the renderer cannot take (the eye on the target) renders nothing
                   // and the view keeps the picture it has.
                   auto* own = dynamic_cast<ViewClass*>(view_->OwnedView());
                   ASSERT_NE(own, nullptr);
                   const Pt3D eye = own->eyePt;
                   own->eyePt = own->refPt;
                   EXPECT_FALSE(view_->RenderMembers(false));
                   EXPECT_EQ(view_->image.get(), picture);
                   own->eyePt = eye;
                   SetDocumentModified(false);
                   driver().Key(VK_ESCAPE).Quit();
               }});
    });
    EXPECT_EQ(Run(), 0);
    if (!peers)
        GTEST_SKIP() << "qpdf and pdftoppm (poppler-utils) check the printed file";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(std::system(("qpdf --check '" + pdf + "' >/dev/null").c_str()), 0);
    const std::string pages = dir.file("page");
    ASSERT_EQ(std::system(("pdftoppm -png -r 50 -f 1 -l 1 '" + pdf + "' '" + pages + "'").c_str()), 0);
    plat::Image page;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("page", 0) == 0 && entry.path().extension() == ".png")
            page = plat::Image::Load(entry.path().string());
    ASSERT_FALSE(page.IsNull());
    road::SavePicture(page, "ZD_RENDER_PICTURES_OUT", "drawing_view_render_page.png");
    // The sheet's top left is the page's: the frame's centre lies 3.5 inches right and 2.5 down,
    // the block's grey there; 0.3 inch inside the frame's corner the print's pure white.
    const Rgb centre = RgbOf(page.Pixel(175, 125));
    EXPECT_LT(centre.r, 235) << "the block on the page";
    const Rgb inside = RgbOf(page.Pixel(40, 40));
    EXPECT_GE(inside.r, 254);
    EXPECT_GE(inside.b, 254);
}

// A drawing view rebuilt from a block of the model that wears a red material of its own: the
// view's copy of the block wears a copy of it, and in mode 17 the view's picture shows the block
// ray traced in red (the source itself is drawn under the frame's picture).
TEST_F(DrawingViewRenderRoad, ARebuildFromARedSourceShowsItRed) {
    InstallLanguage();
    SolidClass* source = nullptr;
    WhenStarted([&] {
        Sheet();
        // The view's member is the block's copy from now on.
        LinkMgr::UnlinkEntity(block_, 0, 0);
        block_->SetDeleted(1);
        // The source belongs to the model, not to a drawing view being edited.
        EntData* edited = gDocument->activeDrawingView;
        gDocument->activeDrawingView = nullptr;
        source = new BlockClass(Pt3D(-1, -1, -1), 2, 2, 2);
        DocEntities()->Add(source);
        ASSERT_EQ(RENU_SetEntityMaterial(source, new qenRenderMaterial(
                      Tree("ZidudErarez/Materials/PlasticRed.dsm").c_str())), 1);
        gDocument->activeDrawingView = edited;
        LinkMgr::AddLink(source, view_, LINK_AUXVIEW_PARENT, 0, 1);
        ASSERT_EQ(view_->RegenerateStandard(), 1);
        view_->CenterWindowOnMembers(0);
        view_->image.reset();
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        Chain({[&] {
            std::vector<EntData*> members, solids;
            view_->ForEachMember(&members);
            std::copy_if(members.begin(), members.end(), std::back_inserter(solids),
                         [](EntData* m) { return m->IsType(QEN_SOLID); });
            ASSERT_EQ(solids.size(), 1u);
            EXPECT_NE(solids[0], source);
            EXPECT_EQ(RENU_GetEntityMaterial(solids[0]), 1) << "the copy wears a material";
            ASSERT_NE(dynamic_cast<PictClass*>(view_->image.get()), nullptr) << "the view has its picture";
            const plat::Image shown = ui::SnapshotClient(window_);
            road::SavePicture(shown, "ZD_RENDER_PICTURES_OUT", "drawing_view_render_red_source.png");
            const Rgb block = At(shown, Pt3D(0, 0, 0));
            EXPECT_GT(block.r, block.b + 60) << "the source's red on its copy";
            EXPECT_GT(block.r, block.g + 60);
            SetDocumentModified(false);
            driver().Key(VK_ESCAPE).Quit();
        }});
    });
    EXPECT_EQ(Run(), 0);
}

// A drawing view rebuilt from a block far from the origin (5 m along x and y) and centred on its
// members: the frame shows the block's copy ray traced in its middle, not the render's empty
// background.
TEST_F(DrawingViewRenderRoad, ARebuildFromASourceFarFromTheOriginShowsItInTheFrame) {
    InstallLanguage();
    WhenStarted([&] {
        Sheet();
        LinkMgr::UnlinkEntity(block_, 0, 0);
        block_->SetDeleted(1);
        EntData* edited = gDocument->activeDrawingView;
        gDocument->activeDrawingView = nullptr;
        const double far = 5000 / 25.4;
        auto* source = new BlockClass(Pt3D(far - 1, far - 1, -1), 2, 2, 2);
        DocEntities()->Add(source);
        gDocument->activeDrawingView = edited;
        LinkMgr::AddLink(source, view_, LINK_AUXVIEW_PARENT, 0, 1);
        ASSERT_EQ(view_->RegenerateStandard(), 1);
        view_->CenterWindowOnMembers(0);
        view_->image.reset();
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        Chain({[&] {
            ASSERT_NE(dynamic_cast<PictClass*>(view_->image.get()), nullptr) << "the view has its picture";
            const plat::Image shown = ui::SnapshotClient(window_);
            road::SavePicture(shown, "ZD_RENDER_PICTURES_OUT", "drawing_view_render_far_source.png");
            // The block's near corner is the frame's centre; its three faces about it.
            for (const Pt3D& p : {Pt3D(0, 0.5, 0), Pt3D(-0.5, -0.4, 0), Pt3D(0.5, -0.4, 0)}) {
                const Rgb face = At(shown, p);
                EXPECT_LT(face.r, 240) << "on the block at " << p.x << ", " << p.y;
                EXPECT_LE(std::abs(face.r - face.b), 12) << "grey";
            }
            EXPECT_EQ(At(shown, Pt3D(-2.7, 1.7, 0)).g, 252) << "the frame's corner stays empty";
            SetDocumentModified(false);
            driver().Key(VK_ESCAPE).Quit();
        }});
    });
    EXPECT_EQ(Run(), 0);
}

// A drawing view rebuilt from a red block wearing the shipped logo decal on its top face: the
// view's copy of the block carries a copy of the decal, and in mode 17 the view's picture shows
// the logo's blues on the copy's top. Rebuilt again and again, the document keeps one copy of
// the decal besides the source's.
TEST_F(DrawingViewRenderRoad, ARebuildFromADecalledSourceShowsTheDecal) {
    InstallLanguage();
    std::error_code ec;
    const std::string bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string() + "/tree/bin/";
    const std::string logo = bin + "../ZidudErarez/Decals/Logo.dsd";
    ASSERT_TRUE(std::filesystem::exists(logo)) << "the program tree is not staged: " << bin;
    WINF_SetProgramDir(bin);
    WhenStarted([&] {
        Sheet();
        LinkMgr::UnlinkEntity(block_, 0, 0);
        block_->SetDeleted(1);
        EntData* edited = gDocument->activeDrawingView;
        gDocument->activeDrawingView = nullptr;
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(-1, -1, -1), Pt3D(1, 1, 1), &body).ok());
        auto* source = new SolidClass();
        source->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(source);
        GEI_SetEntity(source, body, 1);
        ASSERT_EQ(RENU_SetEntityMaterial(source, new qenRenderMaterial(
                      Tree("ZidudErarez/Materials/PlasticRed.dsm").c_str())), 1);
        // The logo, 1.6 wide, on the top face where a ray from above meets it.
        const DecalHost& host = RENDER_DecalHost();
        Pt3D hit, point, normal;
        int32_t face = -1;
        double u = 0, v = 0, k1 = 1, k2 = 1;
        ASSERT_EQ(host.RayPick(source, 1, Pt3D(0, 0, 10), Pt3D(0, 0, -1), 0.001, &hit, &face, &u, &v), 1);
        auto* decal = new qenRenderDecal(logo.c_str());
        decal->SetWidth(1.6);
        decal->SetHeight(1.6);
        DocEntities()->Add(decal);
        LinkMgr::AddLink(source, decal, LINK_RENDER_DECAL, 0, 1);
        decal->Placement().faceId = face;
        decal->Placement().u = u;
        decal->Placement().v = v;
        ASSERT_EQ(host.EvalFace(source, face, u, v, &point, &normal), 1);
        ASSERT_EQ(host.FaceCurvatures(source, face, u, v, &k1, &k2), 1);
        ASSERT_EQ(decal->PlaceOnSurface(point, normal, k1, k2, 0), 1);
        gDocument->activeDrawingView = edited;
        LinkMgr::AddLink(source, view_, LINK_AUXVIEW_PARENT, 0, 1);
        for (int rebuild = 0; rebuild < 5; ++rebuild)
            ASSERT_EQ(view_->RegenerateStandard(), 1);
        EXPECT_EQ(Live(QEN_DECAL).size(), 2u) << "the source's decal and one copy";
        view_->CenterWindowOnMembers(0);
        view_->image.reset();
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        Chain({[&] {
            ASSERT_NE(dynamic_cast<PictClass*>(view_->image.get()), nullptr) << "the view has its picture";
            const plat::Image shown = ui::SnapshotClient(window_);
            road::SavePicture(shown, "ZD_RENDER_PICTURES_OUT", "drawing_view_render_decal.png");
            // The block's top face lies above the frame's centre; the logo's blues on its red.
            const POINT a = PixelOf(Pt3D(-1.2, 1.4, 0)), b = PixelOf(Pt3D(1.2, 0, 0));
            int bluish = 0, reddish = 0;
            for (int y = a.y; y <= b.y; ++y)
                for (int x = a.x; x <= b.x; ++x) {
                    const Rgb p = RgbOf(shown.Pixel(x, y));
                    bluish += p.b > p.r + 40;
                    reddish += p.r > p.b + 60;
                }
            EXPECT_GT(reddish, 200) << "the red block's top";
            EXPECT_GT(bluish, 200) << "the logo on it";
            // The logo sits in the middle of the top face, whose centre the iso view shows
            // sqrt(2/3) above the block's.
            const POINT c = PixelOf(Pt3D(0, std::sqrt(2.0 / 3.0), 0));
            int centred = 0;
            const int half = (PixelOf(Pt3D(0.4, 0, 0)).x - PixelOf(Pt3D(0, 0, 0)).x);
            for (int y = c.y - half; y <= c.y + half; ++y)
                for (int x = c.x - half; x <= c.x + half; ++x) {
                    const Rgb p = RgbOf(shown.Pixel(x, y));
                    centred += p.b > p.r + 40;
                }
            EXPECT_GT(centred, (2 * half + 1) * (2 * half + 1) / 3) << "the logo's middle on the face's middle";
            SetDocumentModified(false);
            driver().Key(VK_ESCAPE).Quit();
        }});
    });
    EXPECT_EQ(Run(), 0);
    WINF_SetProgramDir("");
}

// File > Export as PDF of the sheet with the view in mode 17: the page's picture of the view is
// the print image, rendered at the print resolution over the frame's 6 x 4 inches (larger than
// the screen picture) on the print's pure white, not the screen picture on its off-white. qpdf
// finds the file sound; poppler lists the one image at the print image's size, and its picture
// of the page shows the block on white.
TEST_F(DrawingViewRenderRoad, ThePdfExportOfTheSheetEmbedsThePrintPicture) {
    InstallLanguage();
    if (!pdftest::HaveTool("qpdf") || !pdftest::HaveTool("pdftoppm") || !pdftest::HaveTool("pdfimages"))
        GTEST_SKIP() << "qpdf, pdftoppm and pdfimages (poppler-utils) check the written file";
    const std::string pdf = dir.file("sheet.pdf");
    int32_t screenWidth = 0, printWidth = 0, printHeight = 0;
    double resolution = 0;
    WhenStarted([&] {
        Sheet();
        Chain({[&] {
            const auto* picture = dynamic_cast<PictClass*>(view_->image.get());
            ASSERT_NE(picture, nullptr) << "the view has its screen picture";
            screenWidth = picture->Image().width;
            resolution = DrawingView_PrintResolution();
            qenPDFFilterC filter;
            filter.SetAttachSource(false);
            filter.SetOpenResult(false);
            EXPECT_EQ(filter.Export(FileSpec(pdf.c_str())), 1);
            EXPECT_EQ(view_->printImageOn, 1);
            printWidth = view_->printImage.width;
            printHeight = view_->printImage.height;
            EXPECT_EQ(view_->image.get(), picture) << "the screen keeps its picture";
            // A second export takes the print image held: it is not coarser than the output.
            const uint8_t* pixels = view_->printImage.rgba.data();
            EXPECT_EQ(filter.Export(FileSpec(dir.file("again.pdf").c_str())), 1);
            EXPECT_EQ(view_->printImage.rgba.data(), pixels) << "not rendered again";
            SetDocumentModified(false);
            driver().Key(VK_ESCAPE).Quit();
        }});
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_NEAR(printWidth, 6 * resolution, 2);
    EXPECT_NEAR(printHeight, 4 * resolution, 2);
    EXPECT_GT(printWidth, screenWidth);
    EXPECT_EQ(pdftest::RunTool("qpdf --check '" + pdf + "'").status, 0);
    // pdfimages -list: two heading lines, then one line per image: page, num, type, width, height.
    const pdftest::ToolRun list = pdftest::RunTool("pdfimages -list '" + pdf + "'");
    ASSERT_EQ(list.status, 0);
    std::istringstream lines(list.output);
    std::string line;
    std::vector<std::pair<int, int>> sizes;
    for (int n = 0; std::getline(lines, line); ++n) {
        int page = 0, num = 0, width = 0, height = 0;
        char type[16] = {};
        if (n >= 2 && std::sscanf(line.c_str(), "%d %d %15s %d %d", &page, &num, type, &width, &height) == 5)
            sizes.emplace_back(width, height);
    }
    ASSERT_EQ(sizes.size(), 1u) << list.output;
    EXPECT_EQ(sizes[0].first, printWidth);
    EXPECT_EQ(sizes[0].second, printHeight);
    pdftest::Raster page;
    ASSERT_TRUE(pdftest::RenderPage(pdf, dir.file("page"), true, page));
    // The block somewhere on the page, and no pixel of the screen picture's off-white.
    int dark = 0, offWhite = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const int r = page.At(x, y, 0), g = page.At(x, y, 1), b = page.At(x, y, 2);
            if (r < 200 && std::abs(r - b) <= 12)
                ++dark;
            if (r >= 249 && r <= 252 && g >= 250 && g <= 253 && b >= 251 && b <= 254)
                ++offWhite;
        }
    EXPECT_GT(dark, 200) << "the block on the page";
    EXPECT_LT(offWhite, page.width * page.height / 100) << "the print's white, not the screen's";
}

// The road of the real check (tests/app/real_drawing_view_render_road.sh): the older Dorrin 3D
// file whose sheet holds a live top view of its model (tests/fixtures/drm/sheet_view.drm, the
// view in the default render mode 17), View > Zoom All; the Block cell of the Solids palette
// and a 1 x 1 x 1 block typed in at the origin; a click on its back edge selects it, Edit >
// Copy; a click inside the frame makes the view the one edited and Edit > Paste puts the block
// into it, rendered. A click on the frame's corner tab opens the view's menu; Change View (its
// fifth item, by the keyboard) and the list's eighth entry, Top Front Right, with Return: the
// view is rebuilt looking at the block from the iso direction and shows it ray traced, three
// faces in three greys on the render's off-white, and the message line no longer tells the
// render's progress. With ZD_DRAWING_VIEW_RENDER_REAL_GRAB naming the real program's grab the
// frame is compared with it.
class DrawingViewRenderRealRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        std::filesystem::create_directories(Tree("ZidudErarez/Materials"));
        for (const char* name : {"MiscPlain.dsm", "MiscPhong.dsm"})
            std::filesystem::copy_file(SourceDir() + "/data/ZidudErarez/Materials/" + name,
                                       Tree(std::string("ZidudErarez/Materials/") + name));
    }
    static AuxViewClass* TheView() {
        const std::vector<EntData*> views = Live(QEN_DRAWINGVIEW);
        return views.size() == 1 ? static_cast<AuxViewClass*>(views[0]) : nullptr;
    }
    // The frame's pixel rectangle in the model window.
    static RECT FrameOf(AuxViewClass* view) {
        view->UpdateViewport();
        int16_t l = 0, t = 0, r = 0, b = 0;
        DrawingView_Views().PixelRect(view->OwnedView(), &l, &t, &r, &b);
        return RECT{l, t, r, b};
    }
    // A click at a point of the model window, the pointer coming from a little above and left.
    void ClickIn(int x, int y, const char* what) {
        const POINT p = Screen(window_, x, y);
        Note(what, p);
        MoveAt(window_, p.x - 3, p.y - 3);
        ClickAt(p);
    }
    // Keys pressed in turn.
    void Keys(int key, int times) {
        for (int i = 0; i < times; ++i)
            driver().Key(key);
    }
};

TEST_F(DrawingViewRenderRealRoad, ABlockPastedIntoTheViewIsShownRayTraced) {
    const std::string document = dir.file("sheet_view.drm");
    std::filesystem::copy_file(FixturePath("drm/sheet_view.drm"), document);
    const char* grab = std::getenv("ZD_DRAWING_VIEW_RENDER_REAL_GRAB");
    driver().OnIdle([&] {
        window_ = ModelWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(TheView(), nullptr) << "the sheet's view is a live drawing view";
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ClickSolidsCell(0, "Block cell");
            for (int key : std::initializer_list<int>{'1', VK_TAB, '1', VK_TAB, '1', VK_TAB, '0', VK_TAB, '0',
                                                      VK_TAB, '0', VK_RETURN, VK_ESCAPE})
                driver().Key(key);
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u) << "the block typed in";
                ClickOn(Pt3D(0.5, 1, 1), "the block's back edge");
                driver().OnIdle([&] {
                    ASSERT_EQ(gSelect->GetCount(), 1) << "the block is selected";
                    driver().Key('C', ui::kCtrl);  // Edit > Copy
                    const RECT f = FrameOf(TheView());
                    ClickIn(f.left + 12, f.top + 12, "inside the frame");
                    driver().OnIdle([&] {
                        ASSERT_EQ(EditedDrawingView(), TheView()) << "the click makes it the view edited";
                        driver().Key('V', ui::kCtrl);  // Edit > Paste, into the edited view
                        driver().OnIdle([&] {
                            std::vector<EntData*> members;
                            TheView()->ForEachMember(&members);
                            EXPECT_TRUE(std::any_of(members.begin(), members.end(),
                                                    [](EntData* m) { return m->IsType(QEN_SOLID); }))
                                << "the view shows the block";
                            const RECT f = FrameOf(TheView());
                            ClickIn(f.left + 8, f.top + 5, "the frame's corner tab");
                            driver().OnIdle([&] {
                                ASSERT_NE(TrackedPopupMenu(), nullptr) << "the view's menu is open";
                                Keys(VK_DOWN, 5);  // Change View
                                driver().Key(VK_RETURN);
                                driver().OnIdle([&] {
                                    ASSERT_NE(ChangeViewDlg_Current(), nullptr) << "the Change View dialog";
                                    Keys(VK_DOWN, 8);  // Top Front Right, past the separator
                                    driver().Key(VK_RETURN);
                                    HWND line = Win_GetAppWindow(gMsgLineWindow);
                                    RECT lr{};
                                    GetClientRect(line, &lr);
                                    Note("the resting point", Screen(line, lr.right - 40, lr.bottom / 2));
                                    driver().Move(line, lr.right - 40, lr.bottom / 2);
                                    driver().OnIdle([&] {
                                        EXPECT_EQ(ChangeViewDlg_Current(), nullptr);
                                        AuxViewClass* v = TheView();
                                        ASSERT_NE(v, nullptr);
                                        const Pt3D d = DrawingView_Views().Direction(v->OwnedView());
                                        EXPECT_NEAR(std::fabs(d.x), std::sqrt(1.0 / 3), 1e-6) << "iso";
                                        EXPECT_NEAR(std::fabs(d.z), std::sqrt(1.0 / 3), 1e-6) << "iso";
                                        ASSERT_NE(dynamic_cast<PictClass*>(v->image.get()), nullptr)
                                            << "the view has its picture";
                                        const std::string shown = MsgLine_GetShown();
                                        EXPECT_NE(shown.rfind(Menu_Text(3774), 0), 0u)
                                            << "the render's status is gone: " << shown;
                                        const plat::Image frame = FramePicture("drawing_view_render_real_road.png");
                                        const plat::Image client = ui::SnapshotClient(window_);
                                        // The block's three faces about its corner nearest the
                                        // eye, each a grey of its own; the frame's corner the
                                        // render's off-white.
                                        DrawingViewCurrentScope own(v->OwnedView());
                                        const POINT corner = PixelOf(Pt3D(1, 0, 1));
                                        Note("the block's near corner", Screen(window_, corner.x, corner.y));
                                        const Rgb top = RgbOf(client.Pixel(corner.x, corner.y - 25));
                                        const Rgb left = RgbOf(client.Pixel(corner.x - 20, corner.y + 20));
                                        const Rgb right = RgbOf(client.Pixel(corner.x + 20, corner.y + 20));
                                        for (const Rgb& face : {top, left, right}) {
                                            EXPECT_LT(face.r, 240) << "on the block";
                                            EXPECT_LE(std::abs(face.r - face.b), 12) << "grey";
                                        }
                                        EXPECT_GT(std::abs(top.r - left.r) + std::abs(left.r - right.r) +
                                                      std::abs(top.r - right.r),
                                                  30)
                                            << "three shades";
                                        const RECT f = FrameOf(v);
                                        const Rgb empty = RgbOf(client.Pixel(f.left + 40, f.bottom - 40));
                                        EXPECT_EQ(empty.r, 251);
                                        EXPECT_EQ(empty.g, 252);
                                        EXPECT_EQ(empty.b, 253);
                                        if (grab)
                                            CompareWithRealGrab(frame, grab);
                                        SetDocumentModified(false);
                                        driver().Key(VK_ESCAPE).Quit();
                                    });
                                });
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
