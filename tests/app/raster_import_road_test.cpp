// File > Import of a PNG picture in the running program on the headless host: the import
// dialog, the picture import picked from the list by format with both placement options off,
// the open dialog answers with a 64 x 32 picture (red left half, blue right half); the picture
// is drawn with its lower left corner where the top view shows the model origin (pixel probes
// against the empty window), and Edit > Undo takes it away again.
//
// tests/app/real_raster_import_road.sh takes the same road in the real program under Xvfb with
// real keys and grabs the window; with ZD_RASTER_REAL_GRAB naming the grab the picture here is
// compared with it over the drawing area.
#include <gtest/gtest.h>

#include <string>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "document/undo/undo_list.h"
#include "drafting/pict_class.h"
#include "drafting/pict_images.h"
#include "files/filters/raster_filter.h"
#include "toolkit/dialog_class.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class RasterImportRoad : public ProgramRoadTest {
protected:
    RasterImportRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    // 64 x 32 pixels: red on the left half, blue on the right.
    std::string WritePicture() {
        PictRaster image;
        image.width = 64;
        image.height = 32;
        image.rgba.resize(64 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &image.rgba[size_t(y * 64 + x) * 4];
                p[0] = x < 32 ? 255 : 0;
                p[2] = x < 32 ? 0 : 255;
                p[3] = 255;
            }
        const std::string path = dir.file("halves.png");
        std::string error;
        EXPECT_TRUE(PICT_WriteImageFile(image, path.c_str(), &error)) << error;
        return path;
    }
    static bool Reddish(uint32_t argb) {
        return ((argb >> 16) & 0xFF) > 180 && (argb & 0xFF) < 90;
    }
    static bool Bluish(uint32_t argb) {
        return (argb & 0xFF) > 180 && ((argb >> 16) & 0xFF) < 90;
    }
};

TEST_F(RasterImportRoad, APictureLandsUpAndRightOfTheOriginAndUndoTakesItAway) {
    InstallLanguage();
    const std::string file = WritePicture();
    plat::Image empty;
    std::function<void()> check;
    int32_t undoBefore = 0;
    WhenStarted([&] {
        empty = ui::SnapshotClient(window_);
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(file);
        });
        // "*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT",
        // "*.X_T, *.X_B", "*.FAC", "*.COB", then the picture import.
        driver().Key(VK_TAB);
        for (int i = 0; i < 11; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr);
            auto* filter = dynamic_cast<qenBMPFilterC*>(Modal()->CurrentFilter());
            ASSERT_NE(filter, nullptr);
            ASSERT_NE(filter->CenterBox(), 0);
            // Both options start on; the road takes them off.
            EXPECT_TRUE(filter->ImageCenter());
            EXPECT_TRUE(filter->WorkPlaneStartPoint());
            filter->Page()->SetChecked(filter->CenterBox(), false);
            filter->Page()->SetChecked(filter->StartPointBox(), false);
            SavePicture(ui::Snapshot(Modal()->GetSysObj()), "raster_import_dialog.png");
            undoBefore = DocUndo()->CountUndo();
        });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            driver().Move(window_, 5, 5);
            driver().OnIdle(check);
        });
    });
    check = [&] {
        EXPECT_EQ(Modal(), nullptr);
        const auto pictures = Live<PictClass>();
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->Width(), 64);
        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1) << "one undo step";
        ASSERT_NE(gCurrentView, nullptr);
        const double s = gCurrentView->GetScreenScalePercent() / 100.0;
        const int w = static_cast<int>(64 * s), h = static_cast<int>(32 * s);
        ASSERT_GE(w, 8) << "the picture is large enough to probe";
        const POINT origin = PixelOf(Pt3D(0, 0, 0));
        const plat::Image imported = ui::SnapshotClient(window_);
        SavePicture(empty, "raster_import_empty.png");
        SavePicture(imported, "raster_import_imported.png");
        const int mid = origin.y - h / 2;
        EXPECT_TRUE(Reddish(imported.Pixel(origin.x + w / 4, mid))) << std::hex
            << imported.Pixel(origin.x + w / 4, mid);
        EXPECT_TRUE(Bluish(imported.Pixel(origin.x + 3 * w / 4, mid))) << std::hex
            << imported.Pixel(origin.x + 3 * w / 4, mid);
        EXPECT_EQ(ChangedAround(empty, imported, POINT{origin.x - 4, mid}, 1), 0)
            << "nothing left of the origin";
        EXPECT_EQ(ChangedAround(empty, imported, POINT{origin.x + w / 2, origin.y + 4}, 1), 0)
            << "nothing under the origin";
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, "raster_import_real_road.png");
        RECT client{};
        GetClientRect(window_, &client);
        POINT lo{client.left, client.top};
        ClientToScreen(window_, &lo);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
        const int width = client.right - client.left - 180;
        const int height = client.bottom - client.top - 30;
        CompareWithGrab(frame, "ZD_RASTER_REAL_GRAB", left, upper, width, height, 24,
                        width * height / 200);

        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_TRUE(Live<PictClass>().empty()) << "Edit > Undo takes the picture away";
        });
        QuitWithoutSaving();
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
