// The road of a kernel surface through the program's files on the headless host: a SAT file
// holding one sheet, imported into the document window (File > Open reads native documents
// only so far), shows it shaded; File > Save As, Close and Open bring it back as a plain spline
// surface with its body and the same picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/ui/program_road.h"
#include "kernel/body_cover.h"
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
};

TEST_F(SurfaceFileRoad, ASheetOpenedFromSatIsShadedAndComesBackFromItsDocument) {
    InstallLanguage();
    const std::string sat = FixturePath("sat/square_v4.sat");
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
            const FileSpec spec(sat.c_str());
            ASSERT_EQ(GEI_ImportSAT(&spec, nullptr, 0, nullptr, 0), 1);
            ShowSheet();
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
