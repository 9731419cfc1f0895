// The file dialogs of the running program on the headless host, shown by the companion (the
// suites' companion runs its client loop on a thread): File > Open and File > Save As ask for a
// dialog centred on the main window, whose screen rectangle the request carries to the
// companion (which placed its dialog where the system put it: at the screen's corner without a
// window manager). tests/app/real_file_dialog_road.sh takes the same road in the real program
// under Xvfb and measures the dialogs with xwininfo, and checks that the palettes keep their
// pictures while a dialog is up.
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "platform/plat/path_request.h"

namespace zdtest {
namespace {

using namespace w32;

class FileDialogRoad : public RealRoad {};

TEST_F(FileDialogRoad, OpenAndSaveAsAreCentredOnTheMainWindow) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    RECT main{};
    WhenStarted([&] {
        ASSERT_TRUE(GetWindowRect(Win_FrameWindow(), &main));
        driver().OnIdle([&] { session.dialogs().ScriptCancel(plat::DialogKind::OpenFile); });
        driver().Menu(129 * 256 + 2);  // File > Open
        driver().OnIdle([&] { session.dialogs().ScriptCancel(plat::DialogKind::SaveFile); });
        driver().Menu(129 * 256 + 6);  // File > Save As
        driver().Quit();
    });
    EXPECT_EQ(Run(), 0);
    int asked = 0;
    for (const plat::DialogQuestion& q : session.dialogs().Questions()) {
        if (q.kind != plat::DialogKind::OpenFile && q.kind != plat::DialogKind::SaveFile)
            continue;
        ++asked;
        EXPECT_EQ(q.centreOn.left, main.left) << q.title;
        EXPECT_EQ(q.centreOn.top, main.top) << q.title;
        EXPECT_EQ(q.centreOn.right, main.right) << q.title;
        EXPECT_EQ(q.centreOn.bottom, main.bottom) << q.title;
    }
    EXPECT_EQ(asked, 2);
    EXPECT_GT(main.right - main.left, 0);
}

// The placement text of the request: four numbers, read back as they were; anything else
// (an empty rectangle, a text that is not four numbers) gives no placement.
TEST(FileDialogPlacement, TheRequestCarriesTheMainWindowsRectangle) {
    const RECT r{10, 20, 1290, 1044};
    const std::string text = plat::PathRequest_PlacementText(r);
    EXPECT_EQ(text, "10 20 1290 1044");
    RECT back{};
    EXPECT_TRUE(plat::PathRequest_ParsePlacement(text, &back));
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.bottom, 1044);
    for (const char* bad : {"", "1 2 3", "1 2 3 4 5", "5 5 5 5", "a b c d", "1 2 3 4x"}) {
        EXPECT_FALSE(plat::PathRequest_ParsePlacement(bad, &back)) << bad;
        EXPECT_EQ(back.right, 0) << bad;
    }
    EXPECT_EQ(plat::PathRequest_PlacementText(RECT{0, 0, 0, 0}), "");
}

}  // namespace
}  // namespace zdtest
