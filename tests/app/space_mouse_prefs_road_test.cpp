// File > Preferences, Space Mouse in the running program on the headless host, the road that
// tests/app/real_space_mouse_prefs_road.sh takes under Xvfb: the page list's "Space Mouse" row
// clicked, the box that switches the 3D mouse on clicked, Return for OK. The user's zdPrefs.ini
// then holds the switch, the program runs on without a daemon, and the page's picture is
// compared with the real program's grab (ZD_SPACE_MOUSE_REAL_PICTURE).
#include <cstdlib>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "dialogs/prefs/space_mouse_prefs_page.h"
#include "prefs/prefs_store.h"
#include "shell/space_mouse_manager.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class SpaceMousePrefsRoad : public ProgramRoadTest {
protected:
    SpaceMousePrefsRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        InstallLanguage();
        session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    }
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
};

TEST_F(SpaceMousePrefsRoad, ThePageSwitchesTheMouseOnAndTheProgramRunsOnWithoutADaemon) {
    std::function<void()> pageShown, boxClicked, dialogEnded;
    WhenStarted([&] {
        driver().Menu(Cmd(129, 14));
        driver().OnIdle([&] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            int16_t index = -1;
            for (int16_t i = 0; i < 20 && index < 0; ++i) {
                char title[64] = {};
                if (dlg->Pages()->GetItemText(i, title, sizeof title) &&
                    std::string(title) == "Space Mouse")
                    index = i;
            }
            ASSERT_GE(index, 0);
            Rect16 row{};
            ASSERT_TRUE(dlg->Pages()->GetItemRect(index, &row));
            HWND list = dlg->Pages()->GetSysObj();
            const POINT at = Screen(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
            Note("the Space Mouse row", at);
            ClickAt(list, at.x, at.y);
            driver().OnIdle(pageShown);
        });
    });
    pageShown = [&] {
        qenPrefsDlgC* dlg = Modal();
        ASSERT_NE(dlg, nullptr);
        EXPECT_STREQ(dlg->Pages()->PageMgr()->CurrentPage()->GetTitle(nullptr, 0), "Space Mouse");
        char text[64] = {};
        dlg->GetItemText(qenSpaceMousePrefsPage::kOrbitalField, text, sizeof text);
        EXPECT_STREQ(text, "0.10") << "the factory value";
        qenControl* box = dlg->FindControl(qenSpaceMousePrefsPage::kInUse);
        Rect16 r{};
        box->GetRect(&r, 0);
        const POINT at = Screen(box->GetSysObj(), 8, (r.bottom - r.top) / 2);
        Note("the use box", at);
        ClickAt(box->GetSysObj(), at.x, at.y);
        driver().OnIdle(boxClicked);
    };
    boxClicked = [&] {
        qenPrefsDlgC* dlg = Modal();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(static_cast<qenCheckBtnControl*>(
                        dlg->FindControl(qenSpaceMousePrefsPage::kInUse))
                        ->IsChecked());
        const plat::Image picture = ui::Snapshot(dlg->GetSysObj());
        road::SavePicture(picture, "ZD_ROAD_PICTURES", "space_mouse_page.png");
        if (const char* real = std::getenv("ZD_SPACE_MOUSE_REAL_PICTURE"))
            road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                 picture.Width() * picture.Height() / 100);
        driver().Key(VK_RETURN);
        driver().OnIdle(dialogEnded);
    };
    dialogEnded = [&] {
        EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
        EXPECT_TRUE(gPrefsStore->SpaceMouseGroup()->GetSwitch(qenSpaceMousePrefsGroup::kInUse));
        std::string path;
        FILE_GetIniFilePath(path, 2, 0);
        ResetIniFileDocuments();
        IniFile user(path, false);
        EXPECT_TRUE(user.GetBOOL("Space Mouse", "SpaceMouse", false));
        CloseFrame();
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
