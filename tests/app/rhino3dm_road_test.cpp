// File > Import of a Rhino 3DM file in the running program on the headless host: the import
// dialog, "*.3DM" picked from the list by format, the open dialog answers with
// tests/fixtures/rhino3dm/road.3dm (in millimetres: a line and a NURBS curve on "Curves", a
// surface on "Skin", an arc that is not converted); the layers arrive, the curves and the
// surface are drawn (pixel probes against the empty window), the summary box counts the arc,
// and Edit > Undo takes the whole import back.
//
// tests/app/real_rhino3dm_road.sh takes the same road in the real program under Xvfb with real
// keys and grabs the window; with ZD_3DM_REAL_GRAB naming the grab the picture here is compared
// with it over the drawing area.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/ui/program_road.h"
#include "curves/acurve_class.h"
#include "curves/line_class.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "files/file_progress.h"
#include "files/filters/rhino_filter.h"
#include "files/import_helpers.h"
#include "surfaces/asurf_class.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class Rhino3dmRoad : public ProgramRoadTest {
protected:
    Rhino3dmRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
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

TEST_F(Rhino3dmRoad, ImportedCurvesAndSurfaceLandOnTheirLayersAndOneUndoTakesThemBack) {
    InstallLanguage();
    const std::string file = dir.file("road.3dm");
    std::filesystem::copy_file(FixturePath("rhino3dm/road.3dm"), file);
    plat::Image empty;
    std::function<void()> check;
    int32_t undoBefore = 0;
    WhenStarted([&] {
        empty = ui::SnapshotClient(window_);
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(file);
            session.dialogs().ScriptMessageBox(IDOK);   // the summary
        });
        // "*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT",
        // "*.X_T, *.X_B", "*.FAC", "*.COB", the picture import, then "*.3DM".
        driver().Key(VK_TAB);
        for (int i = 0; i < 12; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr);
            ASSERT_NE(dynamic_cast<qenRhinoFilterC*>(Modal()->CurrentFilter()), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.3DM");
            SavePicture(ui::Snapshot(Modal()->GetSysObj()), "rhino3dm_import_dialog.png");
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
        const auto lines = Live<LineClass>();
        const auto curves = Live<ACurveClass>();
        const auto surfaces = Live<ASurfClass>();
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(curves.size(), 1u);
        ASSERT_EQ(surfaces.size(), 1u);
        EXPECT_EQ(LayerOf(lines[0]), "Curves");
        EXPECT_EQ(LayerOf(curves[0]), "Curves");
        EXPECT_EQ(LayerOf(surfaces[0]), "Skin");
        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1) << "one undo step";
        // The summary box counted the arc.
        bool summary = false;
        for (const plat::DialogQuestion& q : session.dialogs().Questions())
            if (q.kind == plat::DialogKind::MessageBox && q.title == FILE_MessageText(746))
                summary = q.text == FILE_MessageText(4538) + ":\t\t   1";
        EXPECT_TRUE(summary);

        const POINT onLine = PixelOf(Pt3D(1.5, 0, 0));
        const POINT onCurve = PixelOf(Pt3D(1, 1.5, 0));
        const POINT onSurfaceEdge = PixelOf(Pt3D(3.5, 0.5, 0));
        const POINT beside = PixelOf(Pt3D(1.5, 0.6, 0));
        const plat::Image imported = ui::SnapshotClient(window_);
        SavePicture(empty, "rhino3dm_empty.png");
        SavePicture(imported, "rhino3dm_imported.png");
        EXPECT_GT(ChangedAround(empty, imported, onLine, 2), 0) << "the line is drawn";
        EXPECT_GT(ChangedAround(empty, imported, onCurve, 2), 0) << "the curve is drawn";
        EXPECT_GT(ChangedAround(empty, imported, onSurfaceEdge, 2), 0) << "the surface is drawn";
        EXPECT_EQ(ChangedAround(empty, imported, beside, 2), 0) << "and nothing beside them";
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, "rhino3dm_real_road.png");
        RECT client{};
        GetClientRect(window_, &client);
        POINT lo{client.left, client.top};
        ClientToScreen(window_, &lo);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
        const int width = client.right - client.left - 180;
        const int height = client.bottom - client.top - 30;
        CompareWithGrab(frame, "ZD_3DM_REAL_GRAB", left, upper, width, height, 24,
                        width * height / 200);

        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_TRUE(Live<LineClass>().empty()) << "Edit > Undo takes the import back";
            EXPECT_TRUE(Live<ACurveClass>().empty());
            EXPECT_TRUE(Live<ASurfClass>().empty());
        });
        QuitWithoutSaving();
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
