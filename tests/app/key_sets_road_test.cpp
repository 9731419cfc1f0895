// The keys of the running program on the headless host: every shortcut of every shipped key set
// (the menu bars' accelerators, the command list's single keys as shipped and the key sets of a
// shipped Shortcuts.ini) runs one item of its context; a key given to two items (Ctrl+L was the
// Layer Manager's and the Design Explorer's) fails the test with both. The Window menu no longer
// shows Ctrl+L beside the Design Explorer; tests/app/real_screen_details_road.sh grabs the menu
// in the real program under Xvfb for the comparison.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "common/ui/program_road.h"
#include "menus/shortcut_keys.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "shell/win_menus.h"

namespace zdtest {
namespace {

using namespace w32;

class KeySetsRoad : public ProgramRoadTest {
protected:
    KeySetsRoad() : ProgramRoadTest(Options{}) {}
};

std::string AcceleratorName(const ACCEL& a) {
    std::string name;
    if (a.fVirt & FCONTROL)
        name += "Ctrl+";
    if (a.fVirt & FALT)
        name += "Alt+";
    if (a.fVirt & FSHIFT)
        name += "Shift+";
    if (a.fVirt & FVIRTKEY)
        name += a.key == VK_F4 ? std::string("F4") : "vk" + std::to_string(a.key);
    else if ((a.fVirt & FCONTROL) && a.key >= 1 && a.key <= 26)
        name += static_cast<char>('A' + a.key - 1);
    else
        name += static_cast<char>(a.key);
    return name;
}

// The rows of the command list that hold each key.
std::map<uint8_t, std::vector<std::string>> KeyHolders() {
    std::map<uint8_t, std::vector<std::string>> holders;
    if (const ShortcutTable* table = Shortcut_Table())
        for (int16_t i = 0; i < table->count; ++i)
            if (table->rows[i].key != 0)
                holders[table->rows[i].key].push_back(table->rows[i].displayName);
    return holders;
}

void ExpectOneHolderEach(const std::string& set) {
    for (const auto& [key, rows] : KeyHolders()) {
        if (rows.size() < 2)
            continue;
        std::string list;
        for (const std::string& row : rows)
            list += " \"" + row + "\"";
        ADD_FAILURE() << "key set \"" << set << "\": the key \"" << Shortcut_KeyName(key)
                      << "\" is given to" << list;
    }
}

TEST_F(KeySetsRoad, NoKeyIsGivenToTwoItemsOfOneContext) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    int accelerators = 0, singleKeys = 0, sets = 0;
    WhenStarted([&] {
        // The menus: one accelerator, one command (the short File menu repeats the main one's
        // items with their own commands).
        std::map<std::pair<int, int>, std::set<int>> commands;
        for (const ACCEL& a : Win_AcceleratorEntries()) {
            commands[{a.fVirt & (FCONTROL | FALT | FSHIFT | FVIRTKEY), a.key}].insert(a.cmd);
            ++accelerators;
        }
        for (const auto& [key, ids] : commands) {
            if (ids.size() < 2)
                continue;
            ACCEL a{};
            a.fVirt = static_cast<BYTE>(key.first);
            a.key = static_cast<WORD>(key.second);
            std::string list;
            for (int id : ids)
                list += " (" + std::to_string(id / 256) + ", " + std::to_string(id % 256) + ")";
            ADD_FAILURE() << AcceleratorName(a) << " is given to the menu items" << list;
        }
        // The single keys as shipped, and every key set of a shipped Shortcuts.ini.
        for (const auto& [key, rows] : KeyHolders())
            singleKeys += static_cast<int>(rows.size());
        ExpectOneHolderEach("Shortcuts (as shipped)");
        ++sets;
        for (const std::string& folder : {"/data/Environ/Shortcuts.ini", "/data/Shortcuts.ini"}) {
            const std::string shipped = SourceDir() + folder;
            if (!std::filesystem::exists(shipped))
                continue;
            IniFile file(shipped, false);
            std::vector<std::string> sections;
            file.GetSectionNames(sections);
            for (const std::string& section : sections) {
                Shortcut_ReadSetSection(section.c_str());
                ExpectOneHolderEach(section);
                ++sets;
            }
        }
        Shortcut_ReadSetSection(nullptr);
        // The Window menu open, against the real program's grab of it (ZD_KEYS_REAL_MENU).
        driver().Key('W', ui::kAlt);
        driver().OnIdle([] {
            HWND popup = FindWindowA("#32768", nullptr);
            ASSERT_NE(popup, nullptr) << "the Window menu is open";
            RECT r{};
            GetWindowRect(popup, &r);
            const plat::Image menu = ui::Snapshot(popup);
            road::SavePicture(menu, "ZD_ROAD_PICTURES", "window_menu.png");
            if (const char* real = std::getenv("ZD_KEYS_REAL_MENU")) {
                const plat::Image grab = road::Crop(plat::Image::Load(real), r.left, r.top,
                                                    menu.Width(), menu.Height());
                EXPECT_EQ(ui::CompareImagesWithin(menu, grab, 24, menu.Width() * 2), "")
                    << "the Window menu against the real program's";
            }
        });
        driver().Key(VK_ESCAPE).Key(VK_ESCAPE);
        driver().Quit();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_GT(accelerators, 20) << "the menus' keys were walked";
    EXPECT_GT(singleKeys, 10) << "the single keys were walked";
    EXPECT_GE(sets, 1);
}

}  // namespace
}  // namespace zdtest
