// The road of a kernel surface through the program's files on the headless host: a SAT file
// holding one sheet, imported into the document window (File > Open reads native documents
// only so far), shows it shaded; File > Save As, Close and Open bring it back as a plain spline
// surface with its body and the same picture.
//
// tests/app/real_surface_file_road.sh drives the real program (Qt host under Xvfb) through File >
// Open of the same sheet's document and the view palette's Shaded cell and grabs the window;
// with ZD_SURFACE_REAL_DOC (the document it opened) and ZD_SURFACE_REAL_GRAB (the grab) the
// second test opens that document the same way and compares the picture with the grab over the
// drawing area. ZD_SURFACE_DOC_OUT writes the document only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "kernel/ops/body_cover.h"
#include "display/render_options.h"
#include "display/views/view_commands.h"
#include "display/views/view_palette.h"
#include "files/doc_save.h"
#include "files/sat_files.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class SurfaceFileRoad : public ProgramRoadTest {
protected:
    SurfaceFileRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}

    // The iso view around the 10 x 10 sheet of the fixture, shaded.
    void ShowSheet() {
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-2, -2, -2, 12, 12, 2);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    static std::vector<ASurfClass*> Surfaces() { return Live<ASurfClass>(); }
    // The fixture's sheet imported into the document and shown in the iso view.
    void ImportSheet() {
        const std::string sat = FixturePath("sat/square_v4.sat");
        const FileSpec spec(sat.c_str());
        ASSERT_EQ(GEI_ImportSAT(&spec, nullptr, 0, nullptr, 0), 1);
        ShowSheet();
    }
    // View > Isometric and the zoom to everything, as the menu gives them; the document keeps
    // the view.
    static void IsoViewOfAll() {
        SetViewFromMenu(9);
        ViewClass::HandleViewCommand(nullptr, 25);
    }
};

// Only writes the document that tests/app/real_surface_file_road.sh opens in the real program.
TEST_F(SurfaceFileRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_SURFACE_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_SURFACE_DOC_OUT names the document to write";
    InstallLanguage();
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        ImportSheet();
        IsoViewOfAll();
        ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        SetDocumentModified(false);
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The real program's road: File > Open of the sheet's document, then the Shaded cell; the frame
// against the real program's grab.
TEST_F(SurfaceFileRoad, TheOpenedSheetLooksAsInTheRealProgram) {
    InstallLanguage();
    const char* real = std::getenv("ZD_SURFACE_REAL_DOC");
    const std::string path = real ? real : dir.file("sheet_real.zd");
    std::function<void()> opened, shaded;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        if (!real) {
            ImportSheet();
            IsoViewOfAll();
            ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
            SetDocumentModified(false);
        }
        // The document opened as the program opens it (its saved view with it).
        session.dialogs().ScriptOpen(path);
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle(opened);
    });
    opened = [&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(Surfaces().size(), 1u);
        ASSERT_NE(GEI_GetEntity(Surfaces()[0]), nullptr);
        // The view palette's Shaded cell.
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(kViewItemShaded, &sx, &sy);
        HWND cells = Win_GetAppWindow(gViewPalette->WindowId);
        Note("Shaded cell", Screen(cells, sx + 15, sy + 12));
        driver().Click(cells, sx + 15, sy + 12);
        driver().Move(window_, 5, 5);
        driver().OnIdle(shaded);
    };
    shaded = [&] {
        EXPECT_NE(gRenderOptions->StaticMode, 1) << "a shaded mode";
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, "surface_real_road.png");
        const POINT middle = PixelOf(Pt3D(5, 5, 0));
        const uint32_t p = ui::SnapshotClient(window_).Pixel(middle.x, middle.y);
        EXPECT_GT((p >> 16) & 0xFF, 120u) << "the red sheet is shaded at its middle";
        EXPECT_LT((p >> 8) & 0xFF, 60u);
        RECT client{};
        GetClientRect(window_, &client);
        POINT lo{client.left, client.top};
        ClientToScreen(window_, &lo);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        // Frame picture coordinates of the client area; the palettes lie over its left part.
        const int left = lo.x - outer.left + 160, top = lo.y - outer.top + 10;
        const int width = client.right - client.left - 180;
        const int height = client.bottom - client.top - 30;
        CompareWithGrab(frame, "ZD_SURFACE_REAL_GRAB", left, top, width, height, 24,
                        width * height / 200);
        driver().Key(VK_ESCAPE);
        CloseFrame();
    };
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfaceFileRoad, ASheetOpenedFromSatIsShadedAndComesBackFromItsDocument) {
    InstallLanguage();
    const std::string path = dir.file("sheet.zd");
    plat::Image empty, opened, reopened;
    POINT middle{0, 0}, outside{0, 0};
    double area = 0.0;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        ShowSheet();
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(7, &sx, &sy);
        driver().Click(Win_GetAppWindow(gViewPalette->WindowId), sx + 15, sy + 12);
        driver().Move(window_, 5, 5);
        driver().OnIdle([&] {
            empty = ui::SnapshotClient(window_);
            ImportSheet();
        });
        driver().Move(window_, 6, 6);
        driver().OnIdle([&] {
            ASSERT_EQ(Surfaces().size(), 1u);
            ASurfClass* sheet = Surfaces()[0];
            ASSERT_NE(GEI_GetEntity(sheet), nullptr);
            area = KernelSheetArea(GEI_GetEntity(sheet));
            EXPECT_NEAR(area, 100.0, 1e-6);
            middle = PixelOf(Pt3D(5, 5, 0));
            outside = PixelOf(Pt3D(-1.5, 11.5, 0));
            opened = ui::SnapshotClient(window_);
            SavePicture(empty, "surface_empty.png");
            SavePicture(opened, "surface_opened.png");
            EXPECT_GT(ChangedAround(empty, opened, middle, 3), 40) << "the sheet is shaded";
            EXPECT_EQ(ChangedAround(empty, opened, outside, 2), 0) << "and nothing around it";
            session.dialogs().ScriptSave(path);
        });
        driver().Menu(Cmd(129, 6));
        driver().Menu(Cmd(129, 4));
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5);
        driver().Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            ShowSheet();
        });
        driver().OnIdle([&] {
            ASSERT_EQ(Surfaces().size(), 1u);
            ASurfClass* sheet = Surfaces()[0];
            EXPECT_EQ(sheet->IsSubType(255), ASURF_KIND_SPLINE_DATA);
            ASSERT_NE(GEI_GetEntity(sheet), nullptr);
            EXPECT_NEAR(KernelSheetArea(GEI_GetEntity(sheet)), area, 1e-9);
            reopened = ui::SnapshotClient(window_);
            SavePicture(reopened, "surface_reopened.png");
            EXPECT_GT(ChangedAround(empty, reopened, middle, 3), 40);
            EXPECT_EQ(ui::CompareImagesWithin(opened, reopened, 8, 200), "");
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
