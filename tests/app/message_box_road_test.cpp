// The program's own message box in the running program on the headless host: a document opened
// through File > Open (the companion answering), its file then removed, and the File menu's
// first recent entry chosen by keys: the box asks, titled "File Not Found", with the
// affirmative as the default; Enter removes the entry from the list.
//
// tests/app/real_message_box_road.sh takes the same road in the real program under Xvfb and
// grabs the box's window; with ZD_MSGBOX_REAL_PICTURE naming the grab the box's picture here
// is compared with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program_box.h"
#include "common/ui/program_road.h"
#include "prefs/file_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/ui_text.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class MessageBoxRoad : public ProgramRoadTest {
protected:
    MessageBoxRoad() : ProgramRoadTest(Options{}) {}
};

TEST_F(MessageBoxRoad, AMissingRecentFileIsAskedAboutInTheProgramsOwnBox) {
    InstallLanguage();
    const std::string file = dir.file("linear_dimensions.zd");
    std::filesystem::copy_file(FixturePath("document/linear_dimensions.zd"), file);
    ShownBox box;
    plat::Image picture;
    int before = -1;
    std::string title, text;
    WhenStarted([&] {
        session.dialogs().ScriptOpen(file);
        driver().Menu(Cmd(129, 2));
        driver().OnIdle([&] {
            before = PREFS_GetFileGroup()->CountRecentFiles();
            title = Menu_Text(812);
            text = Menu_Text(866) + "\n\n" + Menu_Text(867);
            ASSERT_GE(before, 1);
            std::filesystem::remove(file);
        });
        driver().Key('F', ui::kAlt).Key('1');
        driver().OnIdle([&] {
            const HWND top = Dlg_ModalTop();
            ASSERT_NE(top, nullptr) << "the box is open";
            picture = ui::Snapshot(top);
            SavePicture(picture, "message_box_road.png");
            if (const char* real = std::getenv("ZD_MSGBOX_REAL_PICTURE"))
                road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                     picture.Width() * picture.Height() / 50);
        });
        driver().OnIdle(PressProgramBox(kIdOk, &box));
        driver().Move(Win_FrameWindow(), 5, 5);
        driver().OnIdle([&] {
            EXPECT_EQ(Dlg_ModalDepth(), 0);
            EXPECT_EQ(PREFS_GetFileGroup()->CountRecentFiles(), before - 1) << "Yes removed it";
        });
        driver().Quit();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.title, title);
    EXPECT_EQ(box.text, text);
}

}  // namespace
}  // namespace zdtest
