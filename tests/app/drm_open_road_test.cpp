// File > Open and File > Import of an older Dorrin 3D file in the running program on the
// headless host: the open dialog answers with tests/fixtures/drm/two_layers.drm (a line and an
// arc on "Alpha", a point, an ellipse, a chain, a spline and a two-paragraph text on "Beta");
// the window shows the line and the arc (pixel probes against the empty window) and the layers
// exist; then File > Import, "*.DRM, *.DR6" with Create layers unchecked merges the file once
// more in one undo step, its entities on the current layer.
//
// tests/app/real_drm_open_road.sh takes the File > Open road in the real program under Xvfb
// (the path typed into the real file dialog) and grabs the window; with ZD_DRM_REAL_GRAB naming
// the grab the picture here is compared with it over the drawing area.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "files/filters/drm_filter.h"
#include "files/filters/import_frame.h"
#include "files/import_helpers.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class DrmOpenRoad : public ProgramRoadTest {
protected:
    DrmOpenRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static std::string LayerOf(EntData* e) {
        char name[256] = {};
        ImpResult r = 0;
        ImpGetLayerName(&r, e, name, sizeof name);
        return name;
    }
};

TEST_F(DrmOpenRoad, OpenedFileShowsItsCurvesOnItsLayersAndAnImportWithoutLayersIsOneStep) {
    InstallLanguage();
    const std::string file = dir.file("two_layers.drm");
    std::filesystem::copy_file(FixturePath("drm/two_layers.drm"), file);
    plat::Image empty, opened;
    std::function<void()> check, merged, imported;
    int32_t undoBefore = 0;
    WhenStarted([&] {
        empty = ui::SnapshotClient(window_);
        session.dialogs().ScriptOpen(file);
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            driver().Move(window_, 5, 5);
            driver().OnIdle(check);
        });
    });
    check = [&] {
        {
            const auto lines = Live<LineClass>();
            const auto arcs = Live<CircleClass>();
            ASSERT_EQ(lines.size(), 3u) << "the line and the chain's two";
            ASSERT_EQ(arcs.size(), 1u);
            EXPECT_EQ(LayerOf(lines[0]), "Alpha");
            EXPECT_EQ(LayerOf(arcs[0]), "Alpha");
            EXPECT_EQ(Live(QEN_TEXT).size(), 2u);
            for (const char* name : {"Alpha", "Beta", "Gamma"})
                EXPECT_GE(DocLayers()->FindLayer(name), 0) << name;
            const POINT onLine = PixelOf(Pt3D(3, 0, 0));
            const POINT onArc = PixelOf(Pt3D(std::sqrt(2.0), std::sqrt(2.0), 0));
            const POINT beside = PixelOf(Pt3D(3.5, -1.0, 0));
            opened = ui::SnapshotClient(window_);
            SavePicture(empty, "drm_empty.png");
            SavePicture(opened, "drm_opened.png");
            EXPECT_GT(ChangedAround(empty, opened, onLine, 2), 0) << "the line is drawn";
            EXPECT_GT(ChangedAround(empty, opened, onArc, 2), 0) << "the arc is drawn";
            EXPECT_EQ(ChangedAround(empty, opened, beside, 2), 0) << "and nothing beside them";
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            SavePicture(frame, "drm_real_road.png");
            RECT client{};
            GetClientRect(window_, &client);
            POINT lo{client.left, client.top};
            ClientToScreen(window_, &lo);
            RECT outer{};
            GetWindowRect(Win_FrameWindow(), &outer);
            const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
            const int width = client.right - client.left - 180;
            const int height = client.bottom - client.top - 30;
            CompareWithGrab(frame, "ZD_DRM_REAL_GRAB", left, upper, width, height, 24,
                            width * height / 200);
        }
        // File > Import, the list by format: "*.TV", "*.DS", then "*.DRM, *.DR6".
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(file);
        });
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([&] {
            auto* filter = dynamic_cast<qenDRMFilterC*>(Modal()->CurrentFilter());
            ASSERT_NE(filter, nullptr);
            auto* page = dynamic_cast<qenImportExportCtlPg*>(filter->Page());
            ASSERT_NE(page, nullptr);
            qenControl* box = page->ControlOf(filter->Box(qenDRMFilterC::kCreateLayers));
            ASSERT_NE(box, nullptr);
            SavePicture(ui::Snapshot(Modal()->GetSysObj()), "drm_import_dialog.png");
            EXPECT_TRUE(page->IsChecked(filter->Box(qenDRMFilterC::kCreateLayers)));
            driver().Move(box->GetSysObj(), 6, 6).Click(box->GetSysObj(), 6, 6);
            driver().OnIdle([&, page, filter] {
                EXPECT_FALSE(page->IsChecked(filter->Box(qenDRMFilterC::kCreateLayers)));
                undoBefore = DocUndo()->CountUndo();
                driver().Key(VK_RETURN);
                driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
                driver().OnIdle(merged);
            });
        });
    };
    merged = [&] {
        EXPECT_EQ(Modal(), nullptr);
        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1) << "one undo step";
        EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), FILTER_MergeUndoTitle("two_layers.drm"));
        const auto lines = Live<LineClass>();
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_NE(LayerOf(lines[3]), "Alpha") << "left on the current layer";
        driver().OnIdle(imported);
    };
    imported = [&] {
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_EQ(Live<LineClass>().size(), 3u) << "Edit > Undo takes the merge back";
        });
        QuitWithoutSaving();
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
