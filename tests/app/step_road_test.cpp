// File > Export and File > Import of STEP in the running program on the headless host: a block
// and a named, red cylinder; File > Export, "*.STP, *.STEP", OK, the save dialog; File > New;
// File > Import, "*.STP, *.STEP", OK, the open dialog: two solids come back with their names,
// colours and volumes, and Edit > Undo takes both away.
#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "files/doc_save.h"
#include "files/filters/step_filter.h"
#include "files/import_helpers.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Builds two solids through the kernel, sends them out and back through the menus and dialogs, and
// measures what returns; another test measures a document saved beforehand. Menu commands, keys
// and OnIdle callbacks queue up on driver() and play in that order, so each check sees the result
// of the input queued before it. Dialogs are therefore looked up inside the callbacks, once they
// exist. Cmd packs a menu and an item into one command: 129 and 10 give 129 * 256 + 10 = 33034.
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class StepRoad : public ProgramRoadTest {
protected:
    StepRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    // Null means that no import/export dialog is on top; another kind of modal dialog gives null
    // too, through the dynamic_cast.
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static std::vector<SolidClass*> Solids() { return Live<SolidClass>(); }
    // The body is attached before the solid joins the document, so the document does not receive a
    // solid without geometry.
    static SolidClass* AddSolid(BodyData* body) {
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
        return solid;
    }
    // A failed query is reported but does not stop the test, since ASSERT_ cannot be used in a
    // function that returns a value.
    static double Volume(SolidClass* s) {
        double v = 0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(s), &v), 1);
        return v;
    }
    static std::string Name(SolidClass* s) {
        char buffer[64] = {};
        s->GetName(buffer, sizeof buffer);
        return buffer;
    }
};

// What the real road (tests/app/real_step_road.sh) left: the document it saved after the STEP
// import holds the block and the cylinder of the document it exported.
TEST_F(StepRoad, REAL_TheRealRunsImportHoldsBothSolids) {
    const char* doc = std::getenv("ZD_STEP_REAL_DOC");
    if (!doc)
        GTEST_SKIP() << "ZD_STEP_REAL_DOC names the real run's document";
    InstallLanguage();
    WhenStarted([&] {
        ASSERT_TRUE(FILE_OpenDocument(doc, false));
        std::vector<double> volumes;
        for (SolidClass* s : Solids())
            volumes.push_back(Volume(s));
        // Sorted so that the document's order does not matter: the cylinder, 5 * pi or about 15.7,
        // comes before the block, 2 * 3 * 4 = 24.
        std::sort(volumes.begin(), volumes.end());
        ASSERT_EQ(volumes.size(), 2u);
        EXPECT_NEAR(volumes[0], M_PI * 5.0, 1e-9 * M_PI * 5.0);
        EXPECT_NEAR(volumes[1], 24.0, 1e-9 * 24.0);
        // Nothing here edits the opened document, so the modified flag is set by hand before the
        // quit.
        SetDocumentModified(true);
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(StepRoad, ExportABlockAndARedCylinderAsStepAndImportThem) {
    InstallLanguage();
    const std::string step = dir.file("two_solids.stp");
    WhenStarted([&] {
        BodyData* block = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &block).ok());
        AddSolid(block);
        BodyData* cylinder = nullptr;
        // Equal radii of 1 at both ends make this a cylinder; its length of 5 gives the volume 5 *
        // pi checked after the import.
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(5, 0, 0), Pt3D(5, 0, 5), 1.0, 1.0, &cylinder).ok());
        SolidClass* pin = AddSolid(cylinder);
        ImpResult r = 0;
        ImpSetName(&r, pin, "Pin");
        ImpSetPen(&r, pin, RGB8(255, 0, 0));

        driver().Menu(Cmd(129, 10));
        driver().OnIdle([&] { ASSERT_NE(Modal(), nullptr) << "File > Export shows the dialog"; });
        // The list by format: "*.TV", "*.DS", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP".
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.STP, *.STEP");
            const plat::Image picture = ui::Snapshot(Modal()->GetSysObj());
            road::SavePicture(picture, "ZD_ROAD_PICTURES", "step_export_dialog.png");
            // The last argument is a fiftieth of the picture's pixels: 400 by 300 would give 2400.
            if (const char* real = std::getenv("ZD_STEP_REAL_PICTURE"))
                road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                     picture.Width() * picture.Height() / 50);
            // The save dialog's answer must be in place before the Return queued below ends this
            // dialog.
            session.dialogs().ScriptSave(step);
        });
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
            ASSERT_TRUE(std::filesystem::exists(step));
            EXPECT_NE(ReadFileBytes(step).find("SI_UNIT(.MILLI.,.METRE.)"), std::string::npos);
        });
        // Emptying the document first means that the solids counted after the import can come only
        // from the file.
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([&] { EXPECT_TRUE(Solids().empty()) << "a new document"; });
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(step);
        });
        // The import list: "*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES",
        // "*.STP, *.STEP".
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        // Six Down keys reach the sixth format on export but the seventh here, so the description
        // is checked, not just the number of keys.
        driver().OnIdle([&] {
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.STP, *.STEP");
        });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            std::vector<SolidClass*> solids = Solids();
            ASSERT_EQ(solids.size(), 2u);
            // The smaller volume goes first, which makes solids[0] the cylinder that was given the
            // name and the red pen.
            std::sort(solids.begin(), solids.end(),
                      [](SolidClass* a, SolidClass* b) { return Volume(a) < Volume(b); });
            EXPECT_NEAR(Volume(solids[0]), M_PI * 5.0, 1e-9 * M_PI * 5.0);
            EXPECT_NEAR(Volume(solids[1]), 24.0, 1e-9 * 24.0);
            EXPECT_EQ(Name(solids[0]), "Pin");
            const RGB8 pen = solids[0]->Header.lineStyle.color;
            EXPECT_EQ(pen.red, 255);
            EXPECT_EQ(pen.green, 0);
            EXPECT_EQ(pen.blue, 0);
        });
        // A single Undo has to remove both solids, so the import must be one undo step.
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] { EXPECT_TRUE(Solids().empty()) << "Edit > Undo removes both"; });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
