// The Folders page of the Preferences dialog: only the custom field and its browse button are
// editable, and only while the custom place is chosen; a custom path gains a final '/'; a
// cancelled browse empties it; the two radio buttons exclude each other; the copy tool refuses
// one folder under two names, an empty source and a missing destination, copies the rendering
// libraries and with replace off copies nothing the second time; every key is written.
#include <filesystem>
#include <functional>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/win_folders.h"
#include "common/scripted_alerts.h"
#include "dialogs/prefs/pathes_prefs_page.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "display/view_tools_fixture.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/ctl_pages.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

namespace fs = std::filesystem;

class PathesPrefsPage : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        makerBefore_ = PREFS_InstallPageMaker(&PrefsDlg_PageMaker());
        PREFS_DestroyStore();
        ResetIniFileDocuments();
        PREFS_CreateStore();
        MSGBOX_Reset();
    }
    void TearDown() override {
        PREFS_InstallPageMaker(makerBefore_);
        ViewToolsTest::TearDown();
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    static void Radio(qenDialog* dlg, int32_t id) {
        static_cast<qenRadioBtnControl*>(dlg->FindControl(id))->SetChecked(1);
        qenEvent e(kEvRadioClicked, kEvGroupRadioBtn, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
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
            ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Folders"));
            step(dlg);
            if (!dlg->IsEnded())
                Push(dlg, kIdCancel);
        });
        EXPECT_TRUE(session.Run([&] { qenPrefsDlgC_Run(); }));
    }
    static qenPathesPrefsPage* Page(qenPrefsDlgC* dlg) {
        return dynamic_cast<qenPathesPrefsPage*>(dlg->Pages()->PageMgr()->CurrentPage());
    }
    static std::string Field(qenDialog* dlg, int32_t id) {
        char text[600] = {};
        dlg->GetItemText(id, text, sizeof text);
        return text;
    }
    static bool Enabled(qenDialog* dlg, int32_t id) {
        return w32::IsWindowEnabled(dlg->FindControl(id)->GetSysObj()) != 0;
    }
    void ScriptFolder(const std::string& folder, bool ok = true) {
        plat::DialogAnswer a;
        a.kind = plat::DialogKind::BrowseFolder;
        a.path = folder;
        a.ok = ok;
        session.dialogs().Script(a);
    }
    std::string UserFile() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 0);
        return path;
    }

    PrefsPageMaker* makerBefore_ = nullptr;
};

TEST_F(PathesPrefsPage, OnlyTheCustomFieldIsEditableWhileCustomIsChosenAndItEndsInASlash) {
    Open([&](qenPrefsDlgC* dlg) {
        qenPathesPrefsPage* page = Page(dlg);
        ASSERT_NE(page, nullptr);
        // The built-in choice: the network place (radio 1502), which excludes the custom one.
        Radio(dlg, qenPathesPrefsPage::kNetworkRadio);
        for (int32_t id : {qenPathesPrefsPage::kInstallPath, qenPathesPrefsPage::kNetworkPath,
                           qenPathesPrefsPage::kCustomPath, qenPathesPrefsPage::kAllUsersPath,
                           qenPathesPrefsPage::kUserPath, qenPathesPrefsPage::kBrowseButton})
            EXPECT_FALSE(Enabled(dlg, id)) << id;
        EXPECT_EQ(Field(dlg, qenPathesPrefsPage::kInstallPath), root + "tree/");
        EXPECT_EQ(Field(dlg, qenPathesPrefsPage::kNetworkPath), "");
        Radio(dlg, qenPathesPrefsPage::kCustomRadio);
        EXPECT_FALSE(static_cast<qenRadioBtnControl*>(
                         dlg->FindControl(qenPathesPrefsPage::kNetworkRadio))
                         ->IsChecked());
        EXPECT_TRUE(Enabled(dlg, qenPathesPrefsPage::kCustomPath));
        EXPECT_TRUE(Enabled(dlg, qenPathesPrefsPage::kBrowseButton));
        fs::create_directories(root + "data/x");
        ScriptFolder(root + "data/x");
        Push(dlg, qenPathesPrefsPage::kBrowseButton);
        EXPECT_EQ(Field(dlg, qenPathesPrefsPage::kCustomPath), root + "data/x/");
        // A cancelled browse empties the field.
        ScriptFolder("", false);
        Push(dlg, qenPathesPrefsPage::kBrowseButton);
        EXPECT_EQ(Field(dlg, qenPathesPrefsPage::kCustomPath), "");
        Radio(dlg, qenPathesPrefsPage::kNetworkRadio);
        EXPECT_FALSE(Enabled(dlg, qenPathesPrefsPage::kCustomPath));
        Push(dlg, kIdOk);
    });
    // Every key is written.
    ResetIniFileDocuments();
    IniFile ini(UserFile(), false);
    for (const char* key : {"Custom", "NetworkIsChecked", "CustomIsChecked", "ReplaceIsChecked",
                            "CurItemIndexFirstCB", "CurItemIndexSecondCB"})
        EXPECT_NE(ini.GetString("Pathes", key, std::string("missing")), "missing") << key;
    EXPECT_EQ(ini.GetString("Pathes", "NetworkIsChecked", std::string()), "TRUE");
    EXPECT_EQ(ini.GetString("Pathes", "CustomIsChecked", std::string()), "FALSE");
}

TEST_F(PathesPrefsPage, TheCopyToolRefusesWhatItCannotCopyAndCopiesTheLibraries) {
    // The user's and the all-users' data folders of the fixture, with a material and a texture.
    const std::string user = WINF_GetAppDataDir(), shared = WINF_GetCommonAppDataDir();
    fs::create_directories(user);
    fs::create_directories(shared);
    Put(FILE_GetUserRoot() + "ZidudErarez/Materials/steel.dsm", "[Material]\n");
    Put(FILE_GetUserRoot() + "ZidudErarez/Textures/wood.jpg", "jpeg bytes");
    fs::create_directories(FILE_GetSharedRoot());
    Open([&](qenPrefsDlgC* dlg) {
        qenPathesPrefsPage* page = Page(dlg);
        ASSERT_NE(page, nullptr);
        // One folder under two names: the all-users field pointed at the user's folder.
        dlg->SetItemText(qenPathesPrefsPage::kAllUsersPath, (user + "/.").c_str());
        EXPECT_EQ(page->CopyLibraries(), -1);
        EXPECT_EQ(MessageBox_LastText(), PrefsDlg_Text(5575));
        EXPECT_EQ(MessageBox_LastTitle(), "Error");
        dlg->SetItemText(qenPathesPrefsPage::kAllUsersPath, shared.c_str());
        // To the network place, which has no path.
        static_cast<qenDropDownControl*>(dlg->FindControl(qenPathesPrefsPage::kDestinationList))
            ->SetSelection(1);
        Radio(dlg, qenPathesPrefsPage::kNetworkRadio);
        EXPECT_EQ(page->CopyLibraries(), -1);
        EXPECT_EQ(MessageBox_LastText(), PrefsDlg_Text(5571));
        // User to all users, replace off: two files, then none the second time.
        static_cast<qenDropDownControl*>(dlg->FindControl(qenPathesPrefsPage::kDestinationList))
            ->SetSelection(0);
        static_cast<qenCheckBtnControl*>(dlg->FindControl(qenPathesPrefsPage::kReplaceBox))
            ->SetCheck(0);
        EXPECT_EQ(page->CopyLibraries(), 2);
        EXPECT_EQ(MessageBox_LastText(), "2 " + PrefsDlg_Text(5573));
        EXPECT_EQ(MessageBox_LastTitle(), PrefsDlg_Text(2985));
        EXPECT_EQ(ReadFileBytes(FILE_GetSharedRoot() + "ZidudErarez/Materials/steel.dsm"),
                  "[Material]\n");
        EXPECT_EQ(page->CopyLibraries(), 0);
        EXPECT_EQ(MessageBox_LastText(), PrefsDlg_Text(5574));
        EXPECT_EQ(MessageBox_LastTitle(), PrefsDlg_Text(3986));
        EXPECT_TRUE(Enabled(dlg, qenPathesPrefsPage::kCopyButton));
    });
}

}  // namespace
}  // namespace zdtest
