// The shell set up for driving Edit Object pages headless: the language, units in inches, the
// kernel, the selection; entities kept in the document, selected and shown in the palette, typed
// into and applied as the user does.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "app/menu_bars.h"
#include "app/shell_fixture.h"
#include "base/istring.h"
#include "base/named_color_table.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "model/kernel_report.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace zdtest {

class EditPagesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gPrefsStore)
            PREFS_CreateStore();
        gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(3);
        gPrefsStore->UnitGroup()->SetUnitType(1);
        if (!gNamedColorTable)
            NamedColorTable_Create();
        if (!gSelect)
            Select_Create();
        Menu_CreateMenuBars();
        if (gAppContext->activeWindow < 0)
            gAppContext->activeWindow = 0;
        gBreakFlag = 0;
        ASSERT_EQ(GEI_StartKernel(), 1);
    }
    void TearDown() override {
        EntEditDlg_Command(0);
        gBreakFlag = 0;
        plat::ScriptedDialogs::Instance().Reset();
        ShellTest::TearDown();
    }
    template <class T>
    static T* Keep(T* e) {
        DocEntities()->Add(e);
        return e;
    }
    static void Show(std::initializer_list<EntData*> list) {
        while (gSelect->GetCount() > 0)
            gSelect->RemoveItemAt(0);
        for (EntData* e : list)
            gSelect->SelectEntity(e, 0, 1);
        if (!EntEditDlg_Palette())
            EntEditDlg_Command(1);
        EntEditDlg_Update(0);
    }
    static std::vector<int32_t> Tabs() {
        std::vector<int32_t> ids;
        qenCtlPageMgr* mgr = EntEditDlg_Palette()->Tabs()->PageMgr();
        for (int16_t i = 0; i < mgr->PageCount(); ++i)
            ids.push_back(mgr->PageAt(i)->GetId());
        return ids;
    }
    static bool Tab(int32_t kind) {
        for (int32_t id : Tabs())
            if (id == kind)
                return true;
        return false;
    }
    // Brings the page's tab to the front, as a click on it does.
    static void Front(int32_t kind) {
        qenTabPgMgrControl* tabs = EntEditDlg_Palette()->Tabs();
        qenCtlPageMgr* mgr = tabs->PageMgr();
        for (int16_t i = 0; i < mgr->PageCount(); ++i)
            if (mgr->PageAt(i)->GetId() == kind) {
                mgr->CurrentPage()->Activate(0, 0);
                tabs->SelectPage(i);
                mgr->PageAt(i)->Activate(1, 0);
            }
    }
    static std::string Text(int32_t id) {
        char text[256] = {};
        EntEditDlg_Palette()->GetItemText(id, text, sizeof text);
        return text;
    }
    static double Number(int32_t id) { return std::stod(Text(id)); }
    // Typing into a field: the text and its change notice.
    static void Type(int32_t id, const char* text) {
        qenControl* c = EntEditDlg_Palette()->FindControl(id);
        ASSERT_NE(c, nullptr) << id;
        c->SetText(text);
        qenEvent changed(kEvTextChange, kEvGroupEdit, c);
        c->HandleEvent(EntEditDlg_Palette(), &changed);
    }
    static qenCheckBtnControl* CheckBox(int32_t id) {
        return dynamic_cast<qenCheckBtnControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    // A click on a three-state box: it turns as the window system turns it (cleared to
    // checked to mixed to cleared), then the palette hears of it.
    static void Click(int32_t id) {
        qenCheckBtnControl* box = CheckBox(id);
        ASSERT_NE(box, nullptr) << id;
        box->SetCheck(box->IsIndeterminate() ? 0 : box->IsChecked() ? -1 : 1);
        qenEvent clicked(kEvCheckClicked, kEvGroupCheckBtn, box);
        EntEditDlg_Palette()->HandleItem(id, &clicked);
    }
    static bool Visible(int32_t id) {
        qenControl* c = EntEditDlg_Palette()->FindControl(id);
        return c && c->IsVisible();
    }
    static int Enabled(int32_t id) {
        qenControl* c = EntEditDlg_Palette()->FindControl(id);
        return c && w32::IsWindowEnabled(c->GetSysObj()) ? 1 : 0;
    }
    static void Apply() {
        qenEvent pushed(kEvPushed, kEvGroupPushBtn,
                        EntEditDlg_Palette()->FindControl(qenEntEditDlgC::kApply));
        EntEditDlg_Palette()->HandleItem(qenEntEditDlgC::kApply, &pushed);
    }
    // Answers the next message box with OK.
    static void ExpectMessage() { plat::ScriptedDialogs::Instance().ScriptMessageBox(plat::kIdOk); }
    // The texts of the message boxes shown so far.
    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const plat::DialogQuestion& q : plat::ScriptedDialogs::Instance().Questions())
            if (q.kind == plat::DialogKind::MessageBox)
                texts.push_back(q.text);
        return texts;
    }
    static std::string RefusalText() { return IStringRef(2387).Text(); }
};

}  // namespace zdtest
