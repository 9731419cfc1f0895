// File > Export and File > Import of STL in the running program on the headless host: a block
// and a sphere; File > Export, "*.STL", the binary button clicked, OK, the save dialog, the Mesh
// Parameters dialog (Preview, OK); File > Import, "*.STL", the open dialog: meshes whose box is
// the solids' box come in, and Edit > Undo takes them away in one step.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "dialogs/exchange/mesh_params_dlg.h"
#include "files/filters/stl_filter.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/mesh_class.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class StlRoad : public ProgramRoadTest {
protected:
    StlRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    template <typename Make>
    static void AddSolid(Make make) {
        BodyData* body = nullptr;
        ASSERT_TRUE(make(&body).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
    }
    void RestOfTheRoad(const std::string& stl) {
        stl_ = stl;
        driver().OnIdle([&, stl] {
            EXPECT_EQ(Modal()->CurrentFilter()->IsTextFormat(), 0) << "binary after the click";
            session.dialogs().ScriptSave(stl);
        });
        driver().Key(VK_RETURN);
        // The solids are faceted as the Mesh Parameters dialog says: a preview first, then OK.
        driver().OnIdle([&] {
            qenDialog* top = nullptr;
            if (HWND window = Dlg_ModalTop())
                Win_GetWindowObject(window, &top);
            auto* mesh = dynamic_cast<qenMeshParamsDlgC*>(top);
            ASSERT_NE(mesh, nullptr) << "the Mesh Parameters dialog is up";
            HWND preview = mesh->FindControl(qenMeshParamsDlgC::kPreviewButton)->GetSysObj();
            HWND ok = mesh->FindControl(kIdOk)->GetSysObj();
            driver().Move(preview, 6, 6).Click(preview, 6, 6);
            driver().OnIdle([mesh, ok, this] {
                char facets[32] = {}, nodes[32] = {};
                mesh->GetItemText(qenMeshParamsDlgC::kFacetsText, facets, sizeof facets);
                mesh->GetItemText(qenMeshParamsDlgC::kNodesText, nodes, sizeof nodes);
                EXPECT_GT(std::atoi(facets), 12) << "the block's and the sphere's facets";
                EXPECT_GT(std::atoi(nodes), 8);
                const plat::Image picture = ui::Snapshot(mesh->GetSysObj());
                road::SavePicture(picture, "ZD_ROAD_PICTURES", "stl_mesh_dialog.png");
                if (const char* real = std::getenv("ZD_STL_MESH_REAL_PICTURE"))
                    road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(),
                                         24, picture.Width() * picture.Height() / 50);
                driver().Move(ok, 6, 6).Click(ok, 6, 6);
                RestAfterTheMeshDialog(stl_);
            });
        });
    }
    void RestAfterTheMeshDialog(const std::string& stl) {
        driver().OnIdle([stl] {
            EXPECT_EQ(Dlg_ModalTop(), nullptr) << "OK ended the Mesh Parameters dialog";
            EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
            ASSERT_TRUE(std::filesystem::exists(stl));
            const auto size = std::filesystem::file_size(stl);
            EXPECT_GT(size, 84u + 50u * 12u);
            EXPECT_EQ((size - 84) % 50, 0u) << "a binary file";
        });
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&, stl] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(stl);
        });
        // "*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP",
        // "*.SAT", "*.X_T, *.X_B", "*.FAC", "*.COB", the picture import, "*.3DM", then "*.STL".
        driver().Key(VK_TAB);
        for (int i = 0; i < 13; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([] { EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.STL"); });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([] {
            EXPECT_EQ(Modal(), nullptr);
            ASSERT_EQ(Live<MeshClass>().size(), 1u) << "one mesh per binary file";
            Pt3D lo, hi;
            MeshBox(&lo, &hi);
            // The sphere's facets lie on or within it; its poles are vertices.
            EXPECT_NEAR(lo.x, 0.0, 1e-6);
            EXPECT_NEAR(lo.y, -1.0, 0.05);
            EXPECT_NEAR(lo.z, -1.0, 1e-6);
            EXPECT_NEAR(hi.x, 7.0, 0.05);
            EXPECT_NEAR(hi.y, 3.0, 1e-6);
            EXPECT_NEAR(hi.z, 4.0, 1e-6);
        });
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([] { EXPECT_TRUE(Live<MeshClass>().empty()) << "Edit > Undo removes them"; });
        QuitWithoutSaving();
    }
    std::string stl_;
    // The box of the meshes' vertices.
    static void MeshBox(Pt3D* lo, Pt3D* hi) {
        *lo = Pt3D(1e9, 1e9, 1e9);
        *hi = Pt3D(-1e9, -1e9, -1e9);
        for (MeshClass* m : Live<MeshClass>())
            for (int32_t i = 0; i < m->VertexCount; ++i) {
                const DPt3D& v = m->Vertices[i];
                *lo = Pt3D(std::min(lo->x, double(v.x)), std::min(lo->y, double(v.y)),
                           std::min(lo->z, double(v.z)));
                *hi = Pt3D(std::max(hi->x, double(v.x)), std::max(hi->y, double(v.y)),
                           std::max(hi->z, double(v.z)));
            }
    }
};

TEST_F(StlRoad, ExportBlockAndSphereAsBinaryStlAndImportThemAsMeshes) {
    InstallLanguage();
    const std::string stl = dir.file("two_solids.stl");
    WhenStarted([&] {
        AddSolid([](BodyData** out) { return KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), out); });
        AddSolid([](BodyData** out) { return KernelMakeSphere(Pt3D(6, 0, 0), 1.0, out); });
        driver().Menu(Cmd(129, 10));
        // "*.TV", "*.DS", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT", "*.X_T, *.X_B",
        // "*.EPS", "*.CGM", "*.PDF", "*.FAC", "*.WRL", "*.RAW", "*.JPG, *.BMP...", then "*.STL".
        driver().Key(VK_TAB);
        for (int i = 0; i < 16; ++i)
            driver().Key(VK_DOWN);
        // The binary button's window is known once the dialog is up: the rest of the road is
        // queued from there, in order behind the click.
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr);
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.STL");
            EXPECT_EQ(Modal()->CurrentFilter()->IsTextFormat(), 1) << "ASCII at first";
            qenControl* button = Modal()->FindControl(qenSTLFilterC::kBinaryButton);
            ASSERT_NE(button, nullptr);
            driver().Move(button->GetSysObj(), 6, 6).Click(button->GetSysObj(), 6, 6);
            RestOfTheRoad(stl);
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
