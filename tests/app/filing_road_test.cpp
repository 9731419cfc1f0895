// The filing preferences in the running program on the headless host: documents opened through
// File > Open are listed at the end of the File menu, newest first, and choosing an entry opens
// it; the Filing page's automatic backup after two commands writes a backup of the untitled
// document when two lines are drawn. tests/app/real_recent_files_road.sh drives the recent
// files in the real program across a restart.
#include <filesystem>

#include "app/file_menu.h"
#include "base/app_folders.h"
#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "dialogs/prefs/file_prefs_page.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "files/doc_save.h"
#include "files/file_progress.h"
#include "menus/menu_bar.h"
#include "prefs/file_prefs_group.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

using namespace w32;

class FilingRoad : public InchPerPixelRoad {
protected:
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
    }
};

class RecentFilesRoad : public OpenedDocumentRoad {};

TEST_F(RecentFilesRoad, OpenedDocumentsAreListedNewestFirstAndReopen) {
    const std::string a = dir.file("a.zd"), b = dir.file("b.zd");
    WriteBlockDocument(a);
    WriteBlockDocument(b);
    WhenStarted([&] {
        session.dialogs().ScriptOpen(a);
        driver().Menu(129 * 256 + 2);
        driver().OnIdle([&] {
            EXPECT_EQ(FILE_GetDocumentPath(), a);
            session.dialogs().ScriptOpen(b);
        });
        driver().Menu(129 * 256 + 2);
        driver().OnIdle([&] {
            EXPECT_EQ(FILE_GetDocumentPath(), b);
            EXPECT_EQ(qenMenuBar::ItemText(129, 24), "&1 b.zd");
            EXPECT_EQ(qenMenuBar::ItemText(129, 25), "&2 a.zd");
        });
        // The second entry brings a.zd back (its window is still open: it is activated, not
        // read again, so the list keeps its order).
        driver().Menu(129 * 256 + 25);
        driver().OnIdle([&] {
            EXPECT_EQ(FILE_GetDocumentPath(), a);
            EXPECT_EQ(qenMenuBar::ItemText(129, 24), "&1 b.zd");
            EXPECT_EQ(qenMenuBar::ItemText(129, 25), "&2 a.zd");
        });
        CloseFrame();
    });
    EXPECT_EQ(ProgramRoadTest::Run(), 0);
    // What the next start reads: the list as the shut-down wrote it.
    PREFS_DestroyStore();
    EXPECT_EQ(PREFS_FilePrefs().RecentFiles(), (std::vector<std::string>{b, a}));
    PREFS_DestroyStore();
}

TEST_F(FilingRoad, TheFilingPageBacksUpAfterTwoCommands) {
    InstallLanguage();
    std::string backup;
    WhenStarted([&] {
        FILE_GetBackupFilePath(backup, FILE_BackupNameFor(FILE_MessageText(605) + ".zd", '0'));
        std::filesystem::remove(backup);
        driver().Menu(129 * 256 + 14);
        driver().OnIdle([&] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Filing"));
            static_cast<qenCheckBtnControl*>(dlg->FindControl(qenFilePrefsPage::kAutoSave))->SetCheck(1);
            dlg->SetItemText(qenFilePrefsPage::kCommands, "2");
            Push(dlg, kIdOk);
        });
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            EXPECT_TRUE(PREFS_FilePrefs().GetAutoSave());
            EXPECT_EQ(PREFS_FilePrefs().GetAutoSaveCommands(), 2);
        });
        ChooseLineTool(0);
        const Pt3D ends[4] = {Pt3D(0, 0, 0), Pt3D(40, 0, 0), Pt3D(0, 20, 0), Pt3D(40, 20, 0)};
        for (int line = 0; line < 2; ++line) {
            for (int k = 0; k < 2; ++k) {
                const POINT s = ScreenOf(ends[2 * line + k]);
                MoveAt(window_, s.x - 4, s.y - 4);
                ClickAt(s);
            }
            driver().OnIdle([&, line] {
                EXPECT_EQ(std::filesystem::exists(backup), line == 1) << "after line " << line + 1;
            });
        }
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] {
            EXPECT_EQ(Live<LineClass>().size(), 2u);
            EXPECT_EQ(FILE_GetDocumentPath(), "") << "the backup leaves the document untitled";
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
