// The two menu bars, the callback of their items, the Help menu and the recent files.
#include "app/menu_bars.h"
#include "shell/ui_text.h"


#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/help_menu.h"
#include "app/menu_animation.h"
#include "app/menu_dimension.h"
#include "app/menu_dispatch.h"
#include "app/menu_host_bar.h"
#include "app/menu_pen.h"
#include "app/menu_render.h"
#include "app/menu_text.h"
#include "app/menu_verify.h"
#include "app/menu_view.h"
#include "app/menu_window.h"
#include "app/menu_workplane.h"
#include "app/menus_file_edit.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "prefs/file_prefs_group.h"
#include "shell/win_menus.h"

namespace {

constexpr int32_t kFileMenu = 129;
constexpr int32_t kHelpMenu = 142;
constexpr int32_t kQuitItem = 22;
constexpr int32_t kFirstRecentItem = 24;
constexpr int32_t kMaxRecentItems = 20;
constexpr int32_t kAboutItem = 128;
// Item numbers from 128 on are the Help menu's fixed items.
constexpr int32_t kMaxHelpKeys = 127;
constexpr int32_t kHelpTextSize = 128;

int16_t RecentFileCallback(int16_t menuId, int16_t item) {
    DoMenuCommand(menuId, item);
    return 1;
}

// The File menu follows the recent-files list.
class RecentMenu final : public RecentFilesListener {
public:
    void RecentFilesChanged() override { Menu_UpdateRecentFiles(); }
};
RecentMenu gRecentMenu;

void CopyBounded(const char* text, char* buffer, int32_t size) {
    if (!buffer || size <= 0)
        return;
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text ? text : "");
}

}  // namespace

void Menu_GetItemTextOverride(const IniFile& file, const char* section, const char* key,
                              const char* def, char* buffer, int32_t size) {
    if (!buffer || size <= 0)
        return;
    if (file.GetBOOL("MenuText", "UseThese", true) && section && key) {
        const std::string value = file.GetString(section, key, std::string(def ? def : ""));
        CopyBounded(value.c_str(), buffer, size);
        return;
    }
    CopyBounded(def, buffer, size);
}

qenMenu* Menu_Build142() {
    qenMenu* menu = Menu_NewMenu(kHelpMenu, 1834);
    bool pendingSeparator = false;
    int32_t n = 0;
    const std::string path = HelpMenu_IniPath();
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
        IniFile file(path, false);
        for (const HelpMenuEntry& entry : HelpMenu_Entries()) {
            if (entry.separator) {
                // Between items only: the menu never starts with a line, nor shows two.
                pendingSeparator = n > 0;
                continue;
            }
            if (n >= kMaxHelpKeys) {
                LOGGER_Message("Help.ini lists more than 127 Help menu items; the rest are left "
                               "out.",
                               nullptr, -1);
                break;
            }
            ++n;
            if (pendingSeparator)
                menu->AppendSeparator();
            pendingSeparator = false;
            char text[kHelpTextSize];
            Menu_GetItemTextOverride(file, "MenuText", entry.key.c_str(), "", text, sizeof text);
            menu->AppendItem(Menu_NewItem(kHelpMenu, n, text));
        }
    }
    // The About item is set apart from the Help.ini items, when there are any.
    if (n > 0)
        menu->AppendSeparator();
    Menu_AppendTextItem(menu, kAboutItem, 1837);
    return menu;
}

void Menu_FillMainMenuBar(qenMenuBar* bar) {
    if (!bar)
        return;
    qenMenu* root = bar->GetMenuList();
    for (qenMenu* (*build)() :
         {Menu_Build129, Menu_Build130, Menu_Build131, Menu_Build132, Menu_Build133,
          Menu_Build134, Menu_Build135, Menu_Build136, Menu_Build137, Menu_Build138,
          Menu_Build139, Menu_Build202, Menu_Build142})
        root->AppendSubmenu(build());
}

void Menu_FillAlternateMenuBar(qenMenuBar* bar) {
    if (!bar)
        return;
    bar->GetMenuList()->AppendSubmenu(Menu_BuildShort129());
    bar->GetMenuList()->AppendSubmenu(Menu_Build142());
}

void Menu_CreateMenuBars() {
    if (gMainMenuBar || gAltMenuBar)
        return;
    gMainMenuBar = new qenMenuBar(1);
    Menu_FillMainMenuBar(gMainMenuBar);
    gAltMenuBar = new qenMenuBar(2);
    Menu_FillAlternateMenuBar(gAltMenuBar);
    qenFilePrefsGroup::InstallRecentFilesListener(&gRecentMenu);
    Menu_UpdateRecentFiles();
    MenuHostBar_Install();
}

void Menu_DeleteMenuBars() {
    MenuHostBar_Uninstall();
    qenFilePrefsGroup::InstallRecentFilesListener(nullptr);
    delete gMainMenuBar;
    gMainMenuBar = nullptr;
    delete gAltMenuBar;
    gAltMenuBar = nullptr;
}

void Menu_UpdateRecentFiles() {
    const qenFilePrefsGroup* filing = PREFS_GetFileGroup();
    const int32_t capacity =
        filing ? std::clamp<int32_t>(filing->GetMenuMaxFiles(), 0, kMaxRecentItems) : 0;
    for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar}) {
        if (!bar)
            continue;
        qenMenu* file = bar->FindMenu(kFileMenu);
        qenMenuItem* quit = bar->FindItem(kFileMenu * 256 + kQuitItem);
        if (!file || !quit || quit->GetOwner() != file)
            continue;
        bar->TruncateBarMenu(kFileMenu, file->IndexOfItem(quit) + 1);
        FileSpec spec;
        for (int32_t k = 0; k < capacity && filing->GetRecentFile(k, &spec); ++k) {
            if (k == 0)
                file->AppendSeparator();
            char text[kMenuItemTextMax + 1];
            std::snprintf(text, sizeof text, "&%d %s%s", static_cast<int>(k + 1),
                          filing->GetShowPath() ? spec.folder : "", spec.name);
            const int32_t item = kFirstRecentItem + k;
            file->AppendItem(new qenMenuItem(text, kFileMenu * 256 + item, 0, 0,
                                             RecentFileCallback, kFileMenu, item));
        }
    }
    if (qenMenuBar* attached = qenMenuBar::Attached())
        attached->Redraw();
}
