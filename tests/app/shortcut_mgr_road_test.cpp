// The Short Cut Manager in the running program on the headless host, by the keyboard as the
// real road takes it (tests/app/real_shortcut_mgr_road.sh): File > Short Cut Manager, the
// last category and its first command chosen in the lists, F5 pressed in the key field,
// Return for Assign, Tab to OK and Space; Shortcuts.ini then holds the key, and F5 in the
// program runs the command. ZD_SHORTCUT_REAL_GRAB names the real run's grab of the screen
// with the dialog up, compared here with the dialog's picture; ZD_ROAD_PICTURES=folder writes
// the pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/ui/program_road.h"
#include "dialogs/general/shortcut_mgr_dlg.h"
#include "menus/menu_bar.h"
#include "menus/shortcut_manager.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "shell/ui_text.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"

namespace zdtest {
namespace {

using namespace w32;

class ShortCutMgrRoad : public ProgramRoadTest {
protected:
    static qenShortCutMgrDlgC* Manager() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenShortCutMgrDlgC*>(dialog);
    }
    static std::string ReadIni() {
        ResetIniFileDocuments();
        std::ifstream in(Shortcut_IniPath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(ShortCutMgrRoad, FileShortCutManagerGivesACommandF5AndF5RunsIt) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    static std::string category, command;
    WhenStarted([&] {
        // File > Short Cut Manager by its keys.
        driver().Key('F', ui::kAlt).Key('M');
        driver().OnIdle([&] {
            qenShortCutMgrDlgC* d = Manager();
            ASSERT_NE(d, nullptr) << "the manager is up";
            HWND field = d->FindControl(qenShortCutMgrDlgC::kKeyField)->GetSysObj();
            EXPECT_EQ(GetFocus(), field) << "the key field has the keyboard";
        });
        // Back to the categories: the third from the end (Window); on to its commands: the
        // first one.
        driver().Key(VK_TAB, ui::kShift).Key(VK_TAB, ui::kShift).Key(VK_END).Key(VK_UP).Key(VK_UP);
        driver().Key(VK_TAB).Key(VK_HOME).Key(VK_TAB);
        driver().Key(VK_F5);
        driver().OnIdle([&] {
            qenShortCutMgrDlgC* d = Manager();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(d->SelectedCommand(&category, &command));
            std::printf("road: %s:%s gets F5\n", category.c_str(), command.c_str());
            EXPECT_TRUE(IsWindowEnabled(d->FindControl(qenShortCutMgrDlgC::kAssign)->GetSysObj()));
            const plat::Image shot = ui::Snapshot(d->GetSysObj());
            SavePicture(shot, "shortcut_mgr.png");
            if (const char* grab = std::getenv("ZD_SHORTCUT_REAL_GRAB")) {
                RECT at{};
                GetWindowRect(d->GetSysObj(), &at);
                std::printf("road: the manager at %ld %ld\n", static_cast<long>(at.left),
                            static_cast<long>(at.top));
                const plat::Image real = plat::Image::Load(grab);
                ASSERT_FALSE(real.IsNull()) << grab;
                const plat::Image there = road::Crop(real, at.left, at.top, shot.Width(), shot.Height());
                SavePicture(there, "shortcut_mgr_real.png");
                EXPECT_EQ(ui::CompareImagesWithin(shot, there, 24, shot.Width() * shot.Height() / 50), "");
            }
        });
        // Return: Assign (the default button); Tab from the command list to the key field and
        // on to OK, Space presses it.
        driver().Key(VK_RETURN).Key(VK_TAB).Key(VK_TAB).Key(VK_SPACE);
        driver().OnIdle([&] {
            EXPECT_EQ(Manager(), nullptr) << "OK ended the manager";
            uint8_t key = 0;
            ASSERT_EQ(Shortcut_FindByName(category.c_str(), command.c_str(), &key, nullptr), 1);
            EXPECT_EQ(key, 244) << "F5";
            const std::string ini = ReadIni();
            EXPECT_NE(ini.find("=F5\r\n"), std::string::npos) << ini;
        });
        static int16_t item = 0;
        static int16_t checked = 0;
        driver().OnIdle([&] {
            EXPECT_EQ(category, Menu_Text(4331)) << "Window";
            int16_t row = -1;
            ASSERT_TRUE(Shortcut_FindByDisplayName((category + ":" + command).c_str(), &row));
            EXPECT_EQ(Shortcut_Table()->rows[row].id, 138);
            item = Shortcut_Table()->rows[row].item;
            checked = qenMenuBar::IsItemChecked(138, item);
            SetFocus(window_);
        });
        driver().Key(VK_F5);
        driver().OnIdle([&] {
            // The Window menu's command ran: its palette is shown or hidden, its check follows.
            EXPECT_NE(qenMenuBar::IsItemChecked(138, item), checked) << "F5 ran " << command;
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
