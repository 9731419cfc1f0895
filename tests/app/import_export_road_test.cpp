// File > Export and File > Import in the running program on the headless host, the road that
// tests/app/real_import_export_road.sh takes under Xvfb: a block and a cylinder; File > Export,
// "*.SAT", save version 7.0, OK, the save dialog; File > New; File > Import, "*.SAT", the open
// dialog: the two solids come back with their volumes, and Edit > Undo takes both away.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>
#include <cstdlib>
#include <string>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "files/doc_save.h"
#include "files/filters/sat_filter.h"
#include "files/sat_files.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class ImportExportRoad : public ProgramRoadTest {
protected:
    ImportExportRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static std::vector<SolidClass*> Solids() { return Live<SolidClass>(); }
    template <typename Make>
    static void AddSolid(Make make) {
        BodyData* body = nullptr;
        ASSERT_TRUE(make(&body).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
    }
    static void AddBlockAndCylinder() {
        AddSolid([](BodyData** out) { return KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), out); });
        AddSolid([](BodyData** out) {
            return KernelMakeCylinderCone(Pt3D(5, 0, 0), Pt3D(5, 0, 5), 1.0, 1.0, out);
        });
        ASSERT_EQ(Solids().size(), 2u);
    }
    // Two solids of the block's and the cylinder's volumes.
    static void ExpectBlockAndCylinder() {
        const double blockVolume = 2.0 * 3.0 * 4.0, cylinderVolume = M_PI * 1.0 * 1.0 * 5.0;
        ASSERT_EQ(Solids().size(), 2u);
        std::vector<double> volumes;
        for (SolidClass* s : Solids()) {
            double v = 0;
            EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(s), &v), 1);
            volumes.push_back(v);
        }
        std::sort(volumes.begin(), volumes.end());
        EXPECT_NEAR(volumes[0], cylinderVolume, 1e-9 * cylinderVolume);
        EXPECT_NEAR(volumes[1], blockVolume, 1e-9 * blockVolume);
    }
    static int FocusId() {
        qenImportExportDlgC* dlg = Modal();
        if (!dlg)
            return -1000;
        qenControl* c = dlg->FindControlByWindow(GetFocus());
        return c ? c->GetId() : -999;
    }
};

// Only writes the document of a block and a cylinder that the real road opens.
TEST_F(ImportExportRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_IMPEXP_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_IMPEXP_DOC_OUT names the document to write";
    InstallLanguage();
    WhenStarted([&] {
        AddBlockAndCylinder();
        ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        SetDocumentModified(true);  // the quit asks, and is told not to save
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

// What the real road left: the SAT file it exported, read back by the SAT reader, and the
// document it saved after the import, each with the block and the cylinder.
TEST_F(ImportExportRoad, REAL_TheRealRunsFilesHoldBothSolids) {
    const char* sat = std::getenv("ZD_IMPEXP_REAL_SAT");
    const char* doc = std::getenv("ZD_IMPEXP_REAL_DOC");
    if (!sat || !doc)
        GTEST_SKIP() << "ZD_IMPEXP_REAL_SAT and ZD_IMPEXP_REAL_DOC name the real run's files";
    InstallLanguage();
    WhenStarted([&] {
        EXPECT_EQ(ReadFileBytes(sat).substr(0, 4), "700 ") << "save version 7.0";
        std::string error;
        EXPECT_EQ(GEI_ImportSatFile(sat, &error), 2) << error;
        ExpectBlockAndCylinder();
        FILE_ClearDocument();
        ASSERT_TRUE(FILE_OpenDocument(doc, false));
        ExpectBlockAndCylinder();
        SetDocumentModified(true);  // the quit asks, and is told not to save
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

// The keys of the real road: in the Export dialog Tab reaches the list by format, Down six
// times (past "*.DXF" and "*.STP, *.STEP") picks "*.SAT", Shift+Tab the SAT filter's version list, Up five
// times goes from "16.0" to "7.0", Return is OK; the save dialog names the file. In the Import
// dialog Tab, Down six times (past "*.DRM, *.DR6", "*.DXF" and "*.STP, *.STEP") and Return; the open
// dialog names the file.
TEST_F(ImportExportRoad, ExportTwoSolidsAsSatAndImportThemIntoANewDocument) {
    InstallLanguage();
    const std::string sat = dir.file("two_solids.sat");
    WhenStarted([&] {
        AddBlockAndCylinder();
        driver().Menu(Cmd(129, 10));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Export shows the dialog";
            EXPECT_EQ(Modal()->Mode(), 0);
            EXPECT_EQ(FocusId(), qenImportExportDlgC::kTabs);
        });
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().Key(VK_TAB, ui::kShift);
        driver().OnIdle([&] {
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.SAT");
            EXPECT_EQ(FocusId(), qenSATFilterC::kListId);
        });
        for (int i = 0; i < 5; ++i)
            driver().Key(VK_UP);
        driver().OnIdle([&] {
            const plat::Image picture = ui::Snapshot(Modal()->GetSysObj());
            road::SavePicture(picture, "ZD_ROAD_PICTURES", "export_dialog.png");
            if (const char* real = std::getenv("ZD_IMPEXP_REAL_PICTURE"))
                road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                     picture.Width() * picture.Height() / 50);
            session.dialogs().ScriptSave(sat);
        });
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
            ASSERT_TRUE(std::filesystem::exists(sat));
            const std::string text = ReadFileBytes(sat);
            EXPECT_EQ(text.substr(0, 4), "700 ") << "save version 7.0";
        });
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([&] { EXPECT_TRUE(Solids().empty()) << "a new document"; });
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            EXPECT_EQ(Modal()->Mode(), 1);
            session.dialogs().ScriptOpen(sat);
        });
        driver().Key(VK_TAB);
        for (int i = 0; i < 7; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([&] { EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.SAT"); });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            ExpectBlockAndCylinder();
        });
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] { EXPECT_TRUE(Solids().empty()) << "Edit > Undo removes both"; });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
