// The IGES results dialog: the share converted per row, rows greyed when nothing was found, the
// counts of a hand-made file of two B-spline surfaces, a B-spline curve and a point after a
// read, the export texts after a write, and the dialog at the end of every successful read.
#include "dialogs/exchange/iges_results_dlg.h"

#include <string>

#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "display/view_tools_fixture.h"
#include "files/filters/iges_filter.h"
#include "files/iges_files.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "shell/ui_text.h"
#include "solids/solid_class.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

using Dlg = qenIGESResultsDlgC;

class IgesResultsDialogTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        MSGBOX_Reset();
    }
    static void Show(Dlg& dlg) {
        qenEventDlg shown(kEvDlgShown);
        qenDialog::DispatchEvent(&dlg, Dlg::kDialogId, &shown);
    }
    static std::string Text(qenDialog& dlg, int32_t id) {
        char text[300] = {};
        dlg.GetItemText(id, text, sizeof text);
        return text;
    }
    static bool Enabled(qenDialog& dlg, int32_t id) {
        qenControl* c = dlg.FindControl(id);
        return c && w32::IsWindowEnabled(c->GetSysObj());
    }
    static std::string Title(qenDialog& dlg) {
        char text[300] = {};
        w32::GetWindowTextA(dlg.GetSysObj(), text, sizeof text);
        return text;
    }
    // Reads the file without healing (its two patches stay two faces); the dialog is not
    // installed here, so the read shows nothing of its own.
    static int16_t Read(const std::string& path) {
        qenIGSFilterC filter(nullptr, nullptr);
        filter.autoHeal = 0;
        return IgesRead(FileSpec(path.c_str()), &filter);
    }
};

TEST_F(IgesResultsDialogTest, ThePercentageIsTheTruncatedShareAndZeroWhenNothingWasFound) {
    const struct {
        int32_t found, converted;
        const char* text;
    } cases[] = {{5, 5, "100%"}, {7, 0, "0%"}, {0, 0, "0%"}, {2, 3, "150%"}, {3, 2, "66%"},
                 {0, 4, "0%"}};
    for (const auto& c : cases) {
        char text[32] = {};
        Dlg::PercentText(c.found, c.converted, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.found << ", " << c.converted;
    }
}

TEST_F(IgesResultsDialogTest, RowsOfAHandMadeFileAfterARead) {
    IgesResultsDialog* before = IGES_InstallResultsDialog(nullptr);
    ASSERT_EQ(Read(FixturePath("iges/four_kinds.igs")), 1);
    IGES_InstallResultsDialog(before);
    Dlg dlg;
    ASSERT_NE(dlg.GetSysObj(), nullptr);
    Show(dlg);
    EXPECT_EQ(Title(dlg), Menu_Text(2712));
    EXPECT_EQ(Text(dlg, Dlg::kSummaryText), Menu_Text(2722));
    // Rows: solids, surfaces, curves, points, others: label, found, converted, percentage.
    const struct {
        const char *found, *converted, *percent;
        bool enabled;
    } rows[] = {{"0", "0", "0%", false},
                {"2", "2", "100%", true},
                {"1", "1", "100%", true},
                {"1", "1", "100%", true},
                {"0", "0", "0%", false}};
    for (int r = 0; r < 5; ++r) {
        const int32_t first = Dlg::kFirstRow + 4 * r;
        EXPECT_EQ(Text(dlg, first + 1), rows[r].found) << "row " << r;
        EXPECT_EQ(Text(dlg, first + 2), rows[r].converted) << "row " << r;
        EXPECT_EQ(Text(dlg, first + 3), rows[r].percent) << "row " << r;
        for (int32_t id = first; id < first + 4; ++id)
            EXPECT_EQ(Enabled(dlg, id), rows[r].enabled) << "row " << r << ", item " << id;
    }
}

TEST_F(IgesResultsDialogTest, AfterAWriteTheDialogSpeaksOfTheExport) {
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &block).ok());
    auto* solid = new SolidClass();
    GEI_SetEntity(solid, block, 1);
    DocEntities()->Add(solid);
    const std::string path = dir.file("block.igs");
    ASSERT_EQ(IgesWrite(FileSpec(path.c_str()), 2, nullptr), 1);
    Dlg dlg;
    Show(dlg);
    EXPECT_EQ(Title(dlg), Menu_Text(2980));
    EXPECT_EQ(Text(dlg, Dlg::kSummaryText), Menu_Text(2979));
    EXPECT_EQ(Text(dlg, Dlg::kFirstRow + 1), Text(dlg, Dlg::kFirstRow + 2)) << "solids written";
    EXPECT_NE(Text(dlg, Dlg::kFirstRow + 1), "0");
}

TEST_F(IgesResultsDialogTest, ASuccessfulReadEndsWithTheDialogAndAFailedOneShowsNone) {
    int shown = 0;
    driver().OnIdle([&] {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        ASSERT_NE(dynamic_cast<Dlg*>(dialog), nullptr) << "the results dialog is up";
        ++shown;
        EXPECT_EQ(Text(*dialog, Dlg::kFirstRow + 5), "2") << "the surfaces found";
        qenEventPushBtn e(kEvPushed, dialog->FindControl(kIdOk));
        qenDialog::DispatchEvent(dialog, kIdOk, &e);
        w32::PostMessageA(dialog->GetSysObj(), w32::WM_NULL, 0, 0);
    });
    int16_t result = 0;
    EXPECT_TRUE(session.Run([&] { result = Read(FixturePath("iges/four_kinds.igs")); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, 1);

    const std::string bad = dir.file("bad.igs");
    WriteFileBytes(bad, "not an IGES file\n");
    MSGBOX_ScriptAnswer(1);
    EXPECT_TRUE(session.Run([&] { result = Read(bad); }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, 1) << "no dialog after a failed read";
}

}  // namespace
}  // namespace zdtest
