// Keyboard shortcuts in the running program on the headless host, with a Shortcuts.ini of the
// test's own: single keys typed in the model window run their view commands and palette tools,
// the ShortCutKeys preference stops them, and a palette tip names the key.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/menu_dispatch.h"
#include "app/other_menus.h"
#include "common/ui/program_road.h"
#include "display/draw_window_ops.h"
#include "menus/popup_table.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "prefs/prefs_store.h"
#include "shell/tooltip_window.h"

using namespace w32;

namespace {

std::vector<int16_t>& ViewCommands() {
    static std::vector<int16_t> commands;
    return commands;
}
// The View menu's commands, recorded on their way to the program's handler.
void RecordViewCommand(int16_t, int16_t item) {
    ViewCommands().push_back(item);
    DoViewMenuCommand(item);
}

int CellY(int cell) { return 1 + cell * 24 + 12; }

class ShortcutRun : public zdtest::ProgramRoadTest {
protected:
    ShortcutRun() : ProgramRoadTest(Options{.focusModelWindow = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        ViewCommands().clear();
        kept_ = MenuDispatch_SetHandler(132, RecordViewCommand);
        // The user's set gives the Lines and Circle cells of the Tools palette a key each, and the
    // Select tool of the Select cell's pop-out one.
        const std::string path = Shortcut_IniPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            << "[Shortcuts]\r\nCurKeySetName=Mine\r\n[Mine]\r\nTools:Line=l\r\nTools:Circle=F4\r\n"
            << "Select:Select=t\r\n";
    }
    void TearDown() override {
        MenuDispatch_SetHandler(132, kept_);
        ProgramRoadTest::TearDown();
    }
    MenuHandler kept_ = nullptr;
};

TEST_F(ShortcutRun, KeysRunTheirCommandsInTheModelWindow) {
    InstallLanguage();
    WhenStarted([&] {
        ASSERT_NE(Shortcut_Table(), nullptr);
        EXPECT_EQ(Shortcut_Table()->setName, "Mine");
        EXPECT_STREQ(PaletteTools_Running(), "SelectTool_Run");
        driver()
            .Type("e")
            .OnIdle([&] {
                EXPECT_EQ(ViewCommands(), std::vector<int16_t>{25}) << "Zoom All";
            })
            .Type("]")
            .OnIdle([&] {
                EXPECT_EQ(ViewCommands(), (std::vector<int16_t>{25, 22})) << "Zoom In";
                EXPECT_STREQ(PaletteTools_Running(), "SelectTool_Run");
            })
            .Type("l")
            .OnIdle([&] {
                EXPECT_EQ(gAppContext->pendingPalette, 100);
                EXPECT_EQ(gAppContext->pendingItem, 1);
                EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunLines")
                    << "the select tool ended and the Lines tool runs";
                EXPECT_EQ(PopUp_MainToolPalette()->GetCurrentItem(), 1);
            })
            .Key(VK_F4)
            .OnIdle([&] {
                EXPECT_EQ(gAppContext->pendingItem, 3);
                EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunCircles");
            })
            // A key no command holds, and a typed accented letter (the byte of F7): nothing.
            .Type("q")
            .Key(0, zdtest::ui::kNoMods, "\xc3\xb6")
            .OnIdle([&] {
                EXPECT_EQ(ViewCommands().size(), 2u);
                EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunCircles");
                gPrefsStore->GeneralGroup()->SetShortCutKeys(false);
            })
            .Type("e")
            .OnIdle([&] {
                EXPECT_EQ(ViewCommands().size(), 2u) << "ShortCutKeys off: nothing runs";
                gPrefsStore->GeneralGroup()->SetShortCutKeys(true);
            })
            // The Select cell's tip is that of the tool chosen in its pop-out, with its key.
            .Move(tools_, 14, CellY(0))
            .Move(tools_, 15, CellY(0))
            .Advance(850)
            .Move(tools_, 15, CellY(0))
            .OnIdle([&] {
                PopUpClass* select = nullptr;
                ASSERT_TRUE(PopUp_FindByMenuId(0, &select));
                ASSERT_EQ(select->GetCurrentItem(), 0);
                EXPECT_EQ(Win_ToolTipText(), select->GetItemTip(0) + "[t]");
            })
            .Quit();
    });
    int rc = -1;
    ASSERT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
    EXPECT_EQ(rc, 0);
}

}  // namespace
