// The Associations page of the Preferences dialog: its boxes show the group, and its button
// saves the page first and registers only the checked types, into the test's own folders.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/prefs/file_assoc_prefs_page.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "display/view_tools_fixture.h"
#include "platform/plat/folders.h"
#include "platform/plat/services.h"
#include "platform/w32/user.h"
#include "prefs/file_assoc.h"
#include "prefs/prefs_store.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

namespace fs = std::filesystem;

class FileAssocPrefsPage : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        makerBefore_ = PREFS_InstallPageMaker(&PrefsDlg_PageMaker());
        data_ = dir.path().string() + "/xdg-data/";
        config_ = dir.path().string() + "/xdg-config/";
        plat::SetUserDataFolder(data_);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldConfig_ = old ? old : "";
        hadConfig_ = old != nullptr;
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        // The shipped list of types, in the program tree.
        Put(Tree("Environ/FileAssoc.ini"), ReadFileBytes(SourceDir() + "/data/Environ/FileAssoc.ini"));
    }
    void TearDown() override {
        if (hadConfig_)
            setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        plat::SetUserDataFolder(std::string());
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
    int16_t Open(std::function<void(qenPrefsDlgC*)> step) {
        driver().OnIdle([step] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Associations"));
            step(dlg);
            if (!dlg->IsEnded())
                Push(dlg, kIdCancel);
        });
        int16_t result = -1;
        EXPECT_TRUE(session.Run([&] { result = qenPrefsDlgC_Run(); }));
        return result;
    }
    static qenCheckBtnControl* Box(qenDialog* dlg, int32_t id) {
        return static_cast<qenCheckBtnControl*>(dlg->FindControl(id));
    }

    PrefsPageMaker* makerBefore_ = nullptr;
    std::string data_, config_, oldConfig_;
    bool hadConfig_ = false;
};

TEST_F(FileAssocPrefsPage, TheButtonSavesThePageAndRegistersOnlyTheCheckedTypes) {
    PREFS_DestroyStore();
    ResetIniFileDocuments();
    std::string user;
    FILE_GetIniFilePath(user, 2, 0);
    Put(user, "[Associations]\ntv=FALSE\n");
    PREFS_CreateStore();
    Open([&](qenPrefsDlgC* dlg) {
        EXPECT_FALSE(Box(dlg, qenFileAssocPrefsPage::kTv)->IsChecked());
        for (int32_t id : {qenFileAssocPrefsPage::kZd, qenFileAssocPrefsPage::kPx,
                           qenFileAssocPrefsPage::kDs, qenFileAssocPrefsPage::kDr6})
            EXPECT_TRUE(Box(dlg, id)->IsChecked()) << id;
        // Unchecked on the page only: the button saves it before it registers.
        Box(dlg, qenFileAssocPrefsPage::kPx)->SetCheck(0);
        Push(dlg, qenFileAssocPrefsPage::kRegister);
    });
    EXPECT_FALSE(gPrefsStore->FileAssocGroup()->GetType("px"));
    IniFile ini(user, false);
    EXPECT_EQ(ini.GetString("Associations", "px", std::string()), "FALSE");
    const std::string package =
        ReadFileBytes(data_ + "mime/packages/" + std::string(kFileAssocPackageName));
    for (const char* glob : {"*.zd", "*.ds", "*.dr6"})
        EXPECT_NE(package.find(glob), std::string::npos) << glob;
    for (const char* glob : {"*.tv", "*.px"})
        EXPECT_EQ(package.find(glob), std::string::npos) << glob;
    const std::string entry =
        ReadFileBytes(data_ + "applications/" + std::string(kFileAssocDesktopName));
    EXPECT_NE(entry.find("Exec=" + FileAssoc_ExecArgument(plat::ExecutablePath()) + " %f"),
              std::string::npos);
    EXPECT_NE(ReadFileBytes(config_ + "mimeapps.list")
                  .find("application/x-zandor-document=zandor-documents.desktop"),
              std::string::npos);
}

}  // namespace
}  // namespace zdtest
