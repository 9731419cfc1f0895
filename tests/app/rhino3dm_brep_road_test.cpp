// File > Import of a Rhino 3DM file holding a closed box brep, a mesh of one quad and a linear
// dimension (tests/fixtures/rhino3dm/box_mesh.3dm), with the import option that heals closed
// breps ticked in the dialog: the box arrives as one solid and the mesh as a mesh, both drawn
// (pixel probes against the empty window), the summary box counts only the dimension, and
// Edit > Undo takes both back.
//
// With ZD_3DM_BOX_REAL_GRAB naming a grab of the real program taking the same road, the
// picture here is compared with it over the drawing area.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "files/file_progress.h"
#include "files/filters/rhino_filter.h"
#include "files/import_helpers.h"
#include "model/mesh_class.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class Rhino3dmBrepRoad : public ProgramRoadTest {
protected:
    Rhino3dmBrepRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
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

TEST_F(Rhino3dmBrepRoad, AHealedBoxBecomesASolidBesideItsMeshAndOneUndoTakesBothBack) {
    InstallLanguage();
    const std::string file = dir.file("box_mesh.3dm");
    std::filesystem::copy_file(FixturePath("rhino3dm/box_mesh.3dm"), file);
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
            auto* filter = dynamic_cast<qenRhinoFilterC*>(Modal()->CurrentFilter());
            ASSERT_NE(filter, nullptr);
            HWND heal = GetDlgItem(Modal()->GetSysObj(), qenRhinoFilterC::kAutoHealBox);
            ASSERT_NE(heal, nullptr) << "the heal box is on the dialog";
            if (filter->Options().autoHeal == 0)
                driver().Click(heal, 4, 4);
            driver().OnIdle([&] {
                ASSERT_NE(Modal(), nullptr) << "the click leaves the dialog open";
                auto* f = dynamic_cast<qenRhinoFilterC*>(Modal()->CurrentFilter());
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->Options().autoHeal, 1) << "the click ticks the heal box";
                undoBefore = DocUndo()->CountUndo();
                // The click's steps come after those queued before it: OK is pressed here.
                driver().Key(VK_RETURN);
                driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
                driver().OnIdle([&] {
                    window_ = DocWindow();
                    ASSERT_NE(window_, nullptr);
                    driver().Move(window_, 5, 5);
                    driver().OnIdle(check);
                });
            });
        });
    });
    check = [&] {
        EXPECT_EQ(Modal(), nullptr);
        const auto solids = Live<SolidClass>();
        const auto meshes = Live<MeshClass>();
        ASSERT_EQ(solids.size(), 1u);
        ASSERT_EQ(meshes.size(), 1u);
        EXPECT_TRUE(Live<ASurfClass>().empty()) << "the stitched faces are gone";
        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1) << "one undo step";
        bool summary = false;
        for (const plat::DialogQuestion& q : session.dialogs().Questions())
            if (q.kind == plat::DialogKind::MessageBox && q.title == FILE_MessageText(746))
                summary = q.text == "\n" + FILE_MessageText(4542) + ":\t   1";
        EXPECT_TRUE(summary) << "only the dimension is counted";

        const POINT onBox = PixelOf(Pt3D(0.5, 0, 0));
        const POINT onMesh = PixelOf(Pt3D(2.5, 0, 0));
        const POINT between = PixelOf(Pt3D(1.5, 0.8, 0));   // clear of the empty window's axes
        const plat::Image imported = ui::SnapshotClient(window_);
        SavePicture(empty, "rhino3dm_box_empty.png");
        SavePicture(imported, "rhino3dm_box_imported.png");
        EXPECT_GT(ChangedAround(empty, imported, onBox, 2), 0) << "the solid is drawn";
        EXPECT_GT(ChangedAround(empty, imported, onMesh, 2), 0) << "the mesh is drawn";
        EXPECT_EQ(ChangedAround(empty, imported, between, 2), 0) << "and nothing between them";
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, "rhino3dm_box_real_road.png");
        RECT client{};
        GetClientRect(window_, &client);
        POINT lo{client.left, client.top};
        ClientToScreen(window_, &lo);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
        const int width = client.right - client.left - 180;
        const int height = client.bottom - client.top - 30;
        CompareWithGrab(frame, "ZD_3DM_BOX_REAL_GRAB", left, upper, width, height, 24,
                        width * height / 200);

        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_TRUE(Live<SolidClass>().empty()) << "Edit > Undo takes the import back";
            EXPECT_TRUE(Live<MeshClass>().empty());
            EXPECT_TRUE(Live<ASurfClass>().empty());
        });
        QuitWithoutSaving();
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
