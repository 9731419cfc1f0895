// The constraint colour page (product option A): it shows the module's colours, a confirmed
// colour dialog changes only the page until OK, a cancelled one changes nothing, and OK sets the
// colours and the layer mode in the constraint module and writes them.
#include <functional>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/product_table.h"
#include "constraints/constraint_record.h"
#include "dialogs/prefs/dcm_prefs_page.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "display/view_tools_fixture.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/ctl_pages.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

class DcmPrefsPage : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        makerBefore_ = PREFS_InstallPageMaker(&PrefsDlg_PageMaker());
        DCMPrefs_Reset();
        PREFS_DestroyStore();
        ProductTable::SetOptionsForTest(true, false);
        PREFS_CreateStore();
    }
    void TearDown() override {
        PREFS_DestroyStore();
        ProductTable::SetOptionsForTest(false, false);
        DCMPrefs_Reset();
        PREFS_InstallPageMaker(makerBefore_);
        ViewToolsTest::TearDown();
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
    void Open(std::function<void(qenPrefsDlgC*)> step) {
        driver().OnIdle([step] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("DCM"));
            step(dlg);
            if (!dlg->IsEnded())
                Push(dlg, kIdCancel);
        });
        EXPECT_TRUE(session.Run([&] { qenPrefsDlgC_Run(); }));
    }
    void ScriptColour(uint8_t r, uint8_t g, uint8_t b) {
        plat::DialogAnswer a;
        a.kind = plat::DialogKind::ChooseColor;
        a.color = w32::RGB(r, g, b);
        session.dialogs().Script(a);
    }
    static qenDCMPrefsPage* Page(qenPrefsDlgC* dlg) {
        return dynamic_cast<qenDCMPrefsPage*>(dlg->Pages()->PageMgr()->CurrentPage());
    }
    static bool Same(const RGB8& a, int r, int g, int b) {
        return a.red == r && a.green == g && a.blue == b;
    }

    PrefsPageMaker* makerBefore_ = nullptr;
};

TEST_F(DcmPrefsPage, ChosenColoursReachTheConstraintModuleOnlyOnOk) {
    const RGB8 startFixed = DCMPrefs_GetPen(4);
    Open([&](qenPrefsDlgC* dlg) {
        qenDCMPrefsPage* page = Page(dlg);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(Same(page->WorkingColour(2), 0, 0, 255));
        // Cancelled: nothing changes.
        session.dialogs().ScriptCancel(plat::DialogKind::ChooseColor);
        Push(dlg, qenDCMPrefsPage::kButton[3]);
        EXPECT_TRUE(Same(page->WorkingColour(4), startFixed.red, startFixed.green, startFixed.blue));
        // Confirmed: the page's colour, not yet the module's.
        ScriptColour(10, 20, 30);
        Push(dlg, qenDCMPrefsPage::kButton[1]);
        EXPECT_TRUE(Same(page->WorkingColour(2), 10, 20, 30));
        EXPECT_TRUE(Same(DCMPrefs_GetPen(2), 0, 0, 255));
        static_cast<qenCheckBtnControl*>(dlg->FindControl(qenDCMPrefsPage::kShowLayer))->SetCheck(1);
        Push(dlg, kIdOk);
    });
    EXPECT_TRUE(Same(DCMPrefs_GetPen(2), 10, 20, 30));
    EXPECT_EQ(Sketch_GetDimLayerMode(), 1);
    std::string user;
    FILE_GetIniFilePath(user, 2, 0);
    ResetIniFileDocuments();
    IniFile ini(user, false);
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(ini.GetRGB8("DCM", "UnderDefined", &r, &g, &b));
    EXPECT_TRUE(Same(RGB8(r, g, b), 10, 20, 30));
    EXPECT_EQ(ini.GetString("DCM", "ShowConstrLayer", std::string()), "TRUE");
}

}  // namespace
}  // namespace zdtest
