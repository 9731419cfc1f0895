// File > Import of a KiCad model (tests/fixtures/step/kicad, written by FreeCAD on Open
// CASCADE) and File > Export of it as STEP in the running program on the headless host: the
// eleven solids come in valid, at the volume Open CASCADE and FreeCAD give the file, in the
// file's own two colours, and the export is written in millimetres. The real road
// (tests/app/real_kicad_step_road.sh) does the same with real keys and has both peers read
// its export.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
// The model's solids as Open CASCADE's reader and FreeCAD find them: 55584.395453 mm^3.
constexpr int kSolids = 11;
constexpr double kVolume = 55584.39545339937 / (25.4 * 25.4 * 25.4);  // cubic inches

using Rgb = std::tuple<int, int, int>;

class KiCadStepRoad : public ProgramRoadTest {
protected:
    KiCadStepRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static std::string Model() {
        return FixturePath("step/kicad/Transformer_CHK_EI42-5VA_1xSec.step");
    }
    // The document holds the model: its solids, their volume and the file's colours as pens.
    static void ExpectTheModel() {
        const std::vector<SolidClass*> solids = Live<SolidClass>();
        ASSERT_EQ(static_cast<int>(solids.size()), kSolids);
        double total = 0;
        std::set<Rgb> pens;
        for (SolidClass* s : solids) {
            double v = 0;
            EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(s), &v), 1);
            total += v;
            const RGB8 pen = s->Header.lineStyle.color;
            pens.insert({pen.red, pen.green, pen.blue});
        }
        EXPECT_NEAR(total, kVolume, 1e-6 * kVolume);
        EXPECT_EQ(pens, (std::set<Rgb>{{35, 103, 185}, {210, 209, 199}}));
    }
};

// What the real road left: the document it saved after File > Import holds the model.
TEST_F(KiCadStepRoad, REAL_TheRealRunsImportHoldsTheModel) {
    const char* doc = std::getenv("ZD_KICAD_REAL_DOC");
    if (!doc)
        GTEST_SKIP() << "ZD_KICAD_REAL_DOC names the real run's document";
    InstallLanguage();
    WhenStarted([&] {
        ASSERT_TRUE(FILE_OpenDocument(doc, false));
        ExpectTheModel();
        SetDocumentModified(true);
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(KiCadStepRoad, ImportAKiCadModelAndExportItAsStep) {
    InstallLanguage();
    const std::string step = dir.file("model.stp");
    WhenStarted([&] {
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(Model());
        });
        // The import list: "*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES",
        // "*.STP, *.STEP".
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.STP, *.STEP");
        });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            ExpectTheModel();
        });
        driver().Menu(Cmd(129, 10));
        driver().OnIdle([&] { ASSERT_NE(Modal(), nullptr) << "File > Export shows the dialog"; });
        // The list by format: "*.TV", "*.DS", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP".
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.STP, *.STEP");
            session.dialogs().ScriptSave(step);
        });
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
            ASSERT_TRUE(std::filesystem::exists(step));
            const std::string text = ReadFileBytes(step);
            EXPECT_NE(text.find("SI_UNIT(.MILLI.,.METRE.)"), std::string::npos);
            EXPECT_NE(text.find("COLOUR_RGB"), std::string::npos);
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
