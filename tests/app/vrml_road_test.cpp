// File > Export of VRML in the running program on the headless host: a red block and a sphere;
// File > Export, "*.WRL", Version 2.0 through the keyboard, OK, the save dialog: Open
// CASCADE's VRML reader finds the two shapes with their facets and colours. The export dialog's
// picture is compared with the real program's grab of the same steps (real_vrml_road.sh).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "files/filters/vrml_filter.h"
#include "kernel/exchange/vrml_reader.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/mesh_arrays.h"
#include "toolkit/button_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class VrmlRoad : public ProgramRoadTest {
protected:
    VrmlRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    template <typename Make>
    static EntData* AddSolid(Make make, RGB8 pen) {
        BodyData* body = nullptr;
        EXPECT_TRUE(make(&body).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        solid->SetPen(pen);
        DocEntities()->Add(solid);
        return solid;
    }
    // Where "Version 2.0" lies in the export dialog's window, frame and caption included (the
    // real road clicks there).
    static constexpr POINT kVersion2At{189, 107};
    // The visible child of the window with the control id (null when none is).
    static HWND VisibleChild(HWND parent, int id) {
        struct Search {
            int id;
            HWND found;
        } search{id, nullptr};
        EnumChildWindows(
            parent,
            [](HWND child, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                if (GetDlgCtrlID(child) == s->id && IsWindowVisible(child)) {
                    s->found = child;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    static int32_t FacetsOf(EntData* e) {
        MeshFace* facets = nullptr;
        int32_t vertices = 0, count = 0, normals = 0;
        DPt3D *v = nullptr, *n = nullptr;
        GetMeshArrays(e, &facets, &vertices, &count, &normals, &v, &n, 2);
        return count;
    }
};

// The steps of the real road: Tab reaches the list by format, Down twelve times ("*.TV", "*.DS", "*.DWG",
// "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT", "*.X_T, *.X_B", "*.EPS", "*.CGM", "*.PDF", "*.FAC", then "*.WRL"),
// a click on "Version 2.0", Return; the save dialog names the file.
TEST_F(VrmlRoad, ExportARedBlockAndASphereAsVrml2) {
    InstallLanguage();
    const std::string wrl = dir.file("two_solids.wrl");
    EntData* block = nullptr;
    EntData* sphere = nullptr;
    WhenStarted([&] {
        block = AddSolid([](BodyData** out) { return KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), out); },
                         RGB8{255, 0, 0});
        sphere = AddSolid([](BodyData** out) { return KernelMakeSphere(Pt3D(6, 0, 0), 1.0, out); },
                          RGB8{0, 0, 255});
        driver().Menu(Cmd(129, 10));
        driver().Key(VK_TAB);
        for (int i = 0; i < 13; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([] {
            ASSERT_NE(Modal(), nullptr);
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.WRL");
            auto* filter = dynamic_cast<qenVRMLFilterC*>(Modal()->CurrentFilter());
            ASSERT_NE(filter, nullptr);
            EXPECT_EQ(filter->ExportFormat(), 1) << "VRML 1.0 without settings";
        });
        // "Version 2.0" of the filter shown (the partner rows' filters have buttons of the same
        // ids, hidden), clicked where the real road clicks it.
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr);
            HWND v2 = VisibleChild(Modal()->GetSysObj(), qenVRMLFilterC::kVersion2Button);
            ASSERT_NE(v2, nullptr);
            RECT button{}, window{};
            GetWindowRect(v2, &button);
            GetWindowRect(Modal()->GetSysObj(), &window);
            EXPECT_EQ(button.left - window.left, kVersion2At.x) << "the real road clicks at its place";
            EXPECT_EQ(button.top - window.top, kVersion2At.y);
            driver().Move(v2, 8, 6).Click(v2, 8, 6);
            driver().OnIdle([&, v2] {
                auto* filter = dynamic_cast<qenVRMLFilterC*>(Modal()->CurrentFilter());
                ASSERT_NE(filter, nullptr);
                EXPECT_EQ(filter->ExportFormat(), 0) << "the click chose 2.0";
                EXPECT_EQ(SendMessageA(v2, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
                HWND v1 = VisibleChild(Modal()->GetSysObj(), qenVRMLFilterC::kVersion1Button);
                EXPECT_EQ(SendMessageA(v1, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
                EXPECT_EQ(filter->IsTextFormat(), 1);
                const plat::Image picture = ui::Snapshot(Modal()->GetSysObj());
                road::SavePicture(picture, "ZD_ROAD_PICTURES", "vrml_export_dialog.png");
                if (const char* real = std::getenv("ZD_VRML_REAL_PICTURE"))
                    road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                         picture.Width() * picture.Height() / 50);
                session.dialogs().ScriptSave(wrl);
            });
            driver().Key(VK_RETURN);
            driver().OnIdle([&] {
                EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
                ASSERT_TRUE(std::filesystem::exists(wrl));
                std::vector<VrmlShapeCounts> shapes;
                std::string error;
                ASSERT_TRUE(KernelVrml_ReadShapes(wrl, &shapes, &error)) << error;
                ASSERT_EQ(shapes.size(), 2u) << ReadFileBytes(wrl).substr(0, 2000);
                // Every facet is read (the reader's triangles leave out those without area).
                EXPECT_EQ(shapes[0].polygons, FacetsOf(block));
                EXPECT_EQ(shapes[1].polygons, FacetsOf(sphere));
                EXPECT_EQ(shapes[0].triangles, shapes[0].polygons);
                EXPECT_DOUBLE_EQ(shapes[0].diffuse[0], 1.0) << "the red block";
                EXPECT_DOUBLE_EQ(shapes[1].diffuse[2], 1.0);
            });
            SetDocumentModified(true);  // the quit asks, and is told not to save
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// What the real road wrote: a VRML 2.0 file of the document's two solids that Open CASCADE
// reads (ZD_VRML_REAL_FILE names it).
TEST_F(VrmlRoad, REAL_TheRealRunsFileReads) {
    const char* file = std::getenv("ZD_VRML_REAL_FILE");
    if (!file)
        GTEST_SKIP() << "ZD_VRML_REAL_FILE names the real run's file";
    std::vector<VrmlShapeCounts> shapes;
    std::string error;
    ASSERT_TRUE(KernelVrml_ReadShapes(file, &shapes, &error)) << error;
    ASSERT_EQ(shapes.size(), 2u);
    for (const VrmlShapeCounts& s : shapes) {
        EXPECT_GT(s.polygons, 10);
        EXPECT_GT(s.triangles, 10);
        EXPECT_LE(s.triangles, s.polygons);
    }
}

}  // namespace
}  // namespace zdtest
