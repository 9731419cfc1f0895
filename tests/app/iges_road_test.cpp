// File > Export and File > Import of IGES in the running program on the headless host: a red
// block and a line; File > Export, "*.IGS, *.IGES", OK, the save dialog; File > New; File >
// Import, "*.IGS, *.IGES", OK, the open dialog, the results dialog: the solid comes back with
// its volume and red pen and the line with it, and Edit > Undo takes them away.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/exchange/iges_results_dlg.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "files/filters/iges_filter.h"
#include "document/ent_list.h"
#include "files/import_helpers.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;

// A menu command packs the menu number above the low byte and the item into it: Cmd(129, 10) is
// 129 * 256 + 10 = 33034. Items must stay below 256 or they would spill into the menu number.
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class IgesRoad : public ProgramRoadTest {
protected:
    IgesRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    // Null both when no modal dialog is up and when the top one is of another class, because the
    // cast fails then. A null result alone therefore does not show that every dialog has closed.
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static std::vector<SolidClass*> Solids() { return Live<SolidClass>(); }
    static size_t Curves() {
        size_t n = 0;
        // Deleted entities can still be in the list, so they are filtered out here; the count
        // after Edit > Undo depends on that.
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            n += !e->entity->IsDeleted(255) && e->entity->GetCategory() == ENT_CATEGORY_CURVE;
        return n;
    }
    static double Volume(SolidClass* s) {
        double v = 0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(s), &v), 1);
        return v;
    }
    // File > New, File > Import of the file, the results dialog, the entities, Edit > Undo.
    void RestOfTheRoad(const std::string& iges) {
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([this, iges] { EXPECT_TRUE(Solids().empty()) << "a new document"; });
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([this, iges] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            // The answer for the open dialog has to be in place before the Return below presses OK
            // and brings that dialog up.
            session.dialogs().ScriptOpen(iges);
        });
        // Tab moves to the list by format and five Downs reach the IGES entry. The keys depend on
        // the list's order, so the description is checked before OK is pressed.
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([this, iges] {
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.IGS, *.IGES");
        });
        driver().Key(VK_RETURN);
        // The read ends with the results dialog: the solid and the line converted.
        driver().OnIdle([this, iges] {
            qenDialog* top = nullptr;
            // Modal() would give null for this dialog, as it casts to the import and export class,
            // so the top window is looked up here directly.
            if (HWND window = Dlg_ModalTop())
                Win_GetWindowObject(window, &top);
            auto* results = dynamic_cast<qenIGESResultsDlgC*>(top);
            ASSERT_NE(results, nullptr) << "the IGES Import Results dialog is up";
            char found[16] = {}, curves[16] = {};
            // The counts are shown as text, so these two rows are only compared with "0"; the
            // exact numbers are checked on the document once the dialog has closed.
            results->GetItemText(qenIGESResultsDlgC::kFirstRow + 1, found, sizeof found);
            results->GetItemText(qenIGESResultsDlgC::kFirstRow + 9, curves, sizeof curves);
            EXPECT_STRNE(found, "0") << "solids found";
            EXPECT_STRNE(curves, "0") << "curves found";
            const plat::Image picture = ui::Snapshot(results->GetSysObj());
            road::SavePicture(picture, "ZD_ROAD_PICTURES", "iges_results_dialog.png");
            if (const char* real = std::getenv("ZD_IGES_RESULTS_REAL_PICTURE"))
                road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                     picture.Width() * picture.Height() / 50);
        });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([this, iges] {
            EXPECT_EQ(Dlg_ModalTop(), nullptr) << "OK ended the results dialog";
            EXPECT_EQ(Modal(), nullptr);
            std::vector<SolidClass*> solids = Solids();
            ASSERT_EQ(solids.size(), 1u);
            // The block is 2 by 3 by 4, so 24. The file is written in millimetres, and a scale
            // factor k left in the lengths would multiply the volume by k cubed, far outside this
            // tolerance.
            EXPECT_NEAR(Volume(solids[0]), 24.0, 1e-6 * 24.0);
            const RGB8 pen = solids[0]->Header.lineStyle.color;
            EXPECT_EQ(pen.red, 255);
            EXPECT_EQ(pen.green, 0);
            EXPECT_EQ(pen.blue, 0);
            EXPECT_EQ(Curves(), 1u) << "the line";
        });
        // A single Undo has to take away both the solid and the line, so the whole import must be
        // one undo step.
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([this, iges] {
            EXPECT_TRUE(Solids().empty()) << "Edit > Undo removes them";
            EXPECT_EQ(Curves(), 0u);
        });
        QuitWithoutSaving();
    }
};

TEST_F(IgesRoad, ExportARedBlockAndALineAsIgesAndImportThem) {
    InstallLanguage();
    // The callbacks run during Run() at the end of the test, so what they capture by reference
    // must live in the test body, as this path does. The locals of the start callback, such as
    // block and line, are gone by then.
    const std::string iges = dir.file("block_and_line.igs");
    WhenStarted([&] {
        BodyData* block = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &block).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, block, 1);
        DocEntities()->Add(solid);
        ImpResult r = 0;
        ImpSetPen(&r, solid, RGB8(255, 0, 0));
        EntData* line = nullptr;
        // The line lies at z = 10, clear of the block, whose top is at z = 4.
        ASSERT_EQ(ImpCreateLine(&r, Pt3D(0, 0, 10), Pt3D(5, 0, 10), &line), 0);
        DocEntities()->Add(line);

        driver().Menu(Cmd(129, 10));
        driver().OnIdle([&] { ASSERT_NE(Modal(), nullptr) << "File > Export shows the dialog"; });
        // The list by format: "*.TV", "*.DS", "*.DWG", "*.DXF", "*.IGS, *.IGES".
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.IGS, *.IGES");
            const plat::Image picture = ui::Snapshot(Modal()->GetSysObj());
            road::SavePicture(picture, "ZD_ROAD_PICTURES", "iges_export_dialog.png");
            if (const char* real = std::getenv("ZD_IGES_REAL_PICTURE"))
                road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                     picture.Width() * picture.Height() / 50);
            EXPECT_EQ(Modal()->FindControl(qenIGSFilterC::kUnitsList)->IsVisible(), 1);
            session.dialogs().ScriptSave(iges);
            // Millimetres from the units list: opened by a click, two entries down, Return.
            HWND units = Modal()->FindControl(qenIGSFilterC::kUnitsList)->GetSysObj();
            // The open list takes this Return to accept the entry; the dialog stays up and needs a
            // second Return for OK.
            driver().Move(units, 8, 8).Click(units, 8, 8).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
            driver().OnIdle([&] {
                ASSERT_NE(Modal(), nullptr) << "the list took the Return";
                const plat::Image picture = ui::Snapshot(Modal()->GetSysObj());
                road::SavePicture(picture, "ZD_ROAD_PICTURES", "iges_export_millimetres.png");
            });
            driver().Key(VK_RETURN);
            driver().OnIdle([&] {
                EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
                ASSERT_TRUE(std::filesystem::exists(iges));
                // IGES writes a string as its length, an H and the characters, so 2HMM is the unit
                // name MM; the commas tie the match to a whole field.
                EXPECT_NE(ReadFileBytes(iges).find(",2HMM,"), std::string::npos) << "millimetres";
            });
            // Called from inside this callback so that File > New and the import are queued behind
            // the unit choice and the OK above.
            RestOfTheRoad(iges);
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
