// File > Export and File > Import of a facet file in the running program on the headless host:
// a block; File > Export, "*.FAC", the save dialog; File > Import, "*.FAC", the open dialog: a
// mesh of the block's facets comes in beside the block.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/mesh_class.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) {
    return static_cast<UINT>(menu * 256 + item);
}

class FacetRoad : public ProgramRoadTest {
protected:
    FacetRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static qenImportExportDlgC *Modal() {
        qenDialog *dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC *>(dialog);
    }
};

TEST_F(FacetRoad, ExportABlockAndImportItsFacetsAsAMesh) {
    InstallLanguage();
    const std::string fac = dir.file("block.fac");
    WhenStarted([&] {
        BodyData *body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &body).ok());
        auto *solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
        driver().Menu(Cmd(129, 10));
        // "*.TV", "*.DS", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT",
        // "*.X_T, *.X_B", "*.EPS", "*.CGM", "*.PDF", then "*.FAC".
        driver().Key(VK_TAB);
        for (int i = 0; i < 12; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.FAC");
            session.dialogs().ScriptSave(fac);
        });
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            ASSERT_TRUE(std::filesystem::exists(fac));
            std::ifstream in(fac, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            EXPECT_EQ(s.str().rfind("FACET FILE ", 0), 0u);
            EXPECT_NE(s.str().find("\r\n1\r\n"), std::string::npos) << "one object";
        });
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr);
            session.dialogs().ScriptOpen(fac);
        });
        // "*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP",
        // "*.SAT", "*.X_T, *.X_B", then "*.FAC".
        driver().Key(VK_TAB);
        for (int i = 0; i < 9; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([] { EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.FAC"); });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([] {
            EXPECT_EQ(Modal(), nullptr);
            ASSERT_EQ(Live<MeshClass>().size(), 1u);
            MeshClass *m = Live<MeshClass>()[0];
            EXPECT_GE(m->FaceCount, 6) << "at least the block's six sides";
            float hi = 0;
            for (int32_t i = 0; i < m->VertexCount; ++i)
                hi = std::max(hi, m->Vertices[i].z);
            EXPECT_NEAR(hi, 4.0f, 1e-4f);
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
} // namespace zdtest
