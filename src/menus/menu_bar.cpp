// The menu bars: the shared item state, the native menus of each bar and their building.
#include "menus/menu_bar.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

#include "app/frame_window.h"
#include "app/help_menu.h"
#include "app/menu_dispatch.h"
#include "app/win_menus.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "prefs/file_prefs_group.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"

namespace {

struct ItemState {
    bool enabled = true;
    bool checked = false;
    bool hasText = false;  // set by SetItemText (else the built text stands)
    std::string text;
    int32_t enableCount = 0;
};

std::map<std::pair<int16_t, int16_t>, ItemState>& Items() {
    static std::map<std::pair<int16_t, int16_t>, ItemState> items;
    return items;
}

constexpr int16_t kFileMenu = 129;
constexpr int16_t kEditMenu = 130;
constexpr int16_t kViewMenu = 132;
constexpr int16_t kWindowMenu = 138;
constexpr int16_t kHelpMenu = 142;
constexpr int16_t kQuitItem = 22;
constexpr int16_t kFirstRecentItem = 24;
constexpr int16_t kAboutItem = 128;

}  // namespace

qenMenuBar* gMenuBar = nullptr;
qenMenuBar* gAltMenuBar = nullptr;

std::string Menu_Text(uint32_t id) {
    if (!gIString)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    // Texts the language file does not hold yet read as their placeholder.
    if (text.rfind("[text ", 0) == 0)
        return std::string();
    return text;
}

// ---- shared state -------------------------------------------------------------------------------

void qenMenuBar::EnableItem(int16_t menu, int16_t item, int16_t enable) {
    ItemState& state = Items()[{menu, item}];
    state.enabled = enable != 0;
    ++state.enableCount;
    ApplyAll(menu, item);
}

void qenMenuBar::SetItemText(int16_t menu, int16_t item, const char* text) {
    ItemState& state = Items()[{menu, item}];
    state.text = text ? text : "";
    state.hasText = true;
    ApplyAll(menu, item);
}

bool qenMenuBar::IsItemEnabled(int16_t menu, int16_t item) {
    auto it = Items().find({menu, item});
    return it == Items().end() || it->second.enabled;
}

std::string qenMenuBar::GetItemText(int16_t menu, int16_t item) {
    auto it = Items().find({menu, item});
    if (it != Items().end() && it->second.hasText)
        return it->second.text;
    for (qenMenuBar* bar : {gMenuBar, gAltMenuBar}) {
        if (!bar)
            continue;
        const Menu* m = bar->FindMenu(menu);
        if (!m)
            continue;
        for (size_t i = 0; i < m->entries.size(); ++i) {
            if (m->entries[i].item != item)
                continue;
            char buffer[kMenuItemTextMax + 1];
            Win_GetMenuItemText(m->native, static_cast<int16_t>(i + 1), buffer, sizeof buffer);
            return buffer;
        }
    }
    return std::string();
}

int32_t qenMenuBar::EnableCount(int16_t menu, int16_t item) {
    auto it = Items().find({menu, item});
    return it == Items().end() ? 0 : it->second.enableCount;
}

void qenMenuBar::Reset() { Items().clear(); }

void qenMenuBar::CheckItem(int16_t menuId, int16_t item, int16_t checked) {
    Items()[{menuId, item}].checked = checked != 0;
    ++checkCount_;
    ApplyAll(menuId, item);
}

int16_t qenMenuBar::IsItemChecked(int16_t menuId, int16_t item) const {
    auto it = Items().find({menuId, item});
    return (it != Items().end() && it->second.checked) ? 1 : 0;
}

// ---- one bar ------------------------------------------------------------------------------------

qenMenuBar::~qenMenuBar() {
    if (attached_ && Win_FrameWindow() && w32::GetMenu(Win_FrameWindow()) == bar_)
        w32::SetMenu(Win_FrameWindow(), nullptr);
    Win_DestroyMenu(bar_);
}

qenMenuBar::Menu* qenMenuBar::FindMenu(int16_t menuId) {
    for (Menu& m : menus_)
        if (m.id == menuId)
            return &m;
    return nullptr;
}

const qenMenuBar::Menu* qenMenuBar::FindMenu(int16_t menuId) const {
    for (const Menu& m : menus_)
        if (m.id == menuId)
            return &m;
    return nullptr;
}

void qenMenuBar::Apply(int16_t menuId, int16_t item) {
    Menu* m = FindMenu(menuId);
    if (!m)
        return;
    auto it = Items().find({menuId, item});
    if (it == Items().end())
        return;
    for (size_t i = 0; i < m->entries.size(); ++i) {
        if (m->entries[i].item != item || item == 0)
            continue;
        const int16_t position = static_cast<int16_t>(i + 1);
        if (it->second.hasText)
            Win_SetMenuItemText(m->native, position, it->second.text.c_str());
        Win_EnableMenuItem(m->native, position, it->second.enabled ? 1 : 0);
        Win_CheckMenuItem(m->native, position, it->second.checked ? 1 : 0);
    }
}

void qenMenuBar::ApplyAll(int16_t menuId, int16_t item) {
    for (qenMenuBar* bar : {gMenuBar, gAltMenuBar})
        if (bar)
            bar->Apply(menuId, item);
}

w32::HMENU qenMenuBar::AddMenu(int16_t menuId, const char* title) {
    if (!bar_)
        bar_ = Win_CreateMenu();
    w32::HMENU popup = Win_CreatePopupMenu(title);
    if (!Win_AppendSubMenu(bar_, popup, menuId, title ? title : "")) {
        Win_DestroyMenu(popup);
        return nullptr;
    }
    menus_.push_back(Menu{menuId, popup, {}});
    return popup;
}

void qenMenuBar::AddItem(int16_t menuId, int16_t item, const char* text, uint8_t key,
                         int16_t modifiers, MenuItemCallback callback) {
    Menu* m = FindMenu(menuId);
    if (!m)
        return;
    if (!Win_AppendMenuItem(m->native, menuId * 256 + item, text ? text : "", key, modifiers))
        return;
    m->entries.push_back(Item{menuId, item, callback ? std::move(callback) : Menu_ItemCallback});
    Apply(menuId, item);
}

void qenMenuBar::AddSeparator(int16_t menuId) {
    Menu* m = FindMenu(menuId);
    if (m && Win_AppendSeparator(m->native))
        m->entries.push_back(Item{menuId, 0, nullptr});
}

void qenMenuBar::TruncateAfter(int16_t menuId, int16_t item) {
    Menu* m = FindMenu(menuId);
    if (!m)
        return;
    for (size_t i = 0; i < m->entries.size(); ++i) {
        if (m->entries[i].item != item || item == 0)
            continue;
        while (m->entries.size() > i + 1) {
            Win_DeleteMenuItem(m->native, static_cast<int16_t>(m->entries.size()));
            m->entries.pop_back();
        }
        return;
    }
}

bool qenMenuBar::HasItem(int16_t menuId, int16_t item) const {
    const Menu* m = FindMenu(menuId);
    if (!m || item == 0)
        return false;
    for (const Item& e : m->entries)
        if (e.item == item)
            return true;
    return false;
}

void qenMenuBar::Attach(int16_t on) {
    attached_ = on != 0;
    if (attached_ && bar_) {
        if (this == gMenuBar && gAltMenuBar)
            gAltMenuBar->attached_ = false;
        if (this == gAltMenuBar && gMenuBar)
            gMenuBar->attached_ = false;
        Win_SetFrameMenu(bar_);
    }
}

qenMenuBar* qenMenuBar::Attached() {
    if (gMenuBar && gMenuBar->IsAttached())
        return gMenuBar;
    if (gAltMenuBar && gAltMenuBar->IsAttached())
        return gAltMenuBar;
    return nullptr;
}

void qenMenuBar::Redraw() {
    ++redraws_;
    if (attached_)
        Win_DrawMenuBar();
}

int16_t qenMenuBar::RunItemCommand(int32_t commandId) {
    const int16_t menuId = static_cast<int16_t>(commandId / 256);
    const int16_t item = static_cast<int16_t>(commandId % 256);
    Menu* m = FindMenu(menuId);
    if (!m || item == 0)
        return 0;
    for (const Item& e : m->entries) {
        if (e.item != item)
            continue;
        // The callback may rebuild this menu (the recent files): keep a copy.
        const MenuItemCallback callback = e.callback;
        return callback ? (callback(menuId, item) ? 1 : 0) : 0;
    }
    return 0;
}

w32::HMENU qenMenuBar::GetNativeSubMenu(int16_t menuId) const {
    const Menu* m = FindMenu(menuId);
    return m ? m->native : nullptr;
}

// ---- building -----------------------------------------------------------------------------------

int16_t Menu_ItemCallback(int16_t menuId, int16_t item) {
    DoMenuCommand(menuId, item);
    return 1;
}

namespace {

constexpr int16_t kCtrl = kMenuModCtrl;

struct ItemDef {
    int16_t item;  // 0: a separator
    uint32_t text;
    uint8_t key;
    int16_t modifiers;
};

void AddItems(qenMenuBar& bar, int16_t menuId, std::initializer_list<ItemDef> items) {
    for (const ItemDef& d : items) {
        if (d.item == 0)
            bar.AddSeparator(menuId);
        else
            bar.AddItem(menuId, d.item, Menu_Text(d.text).c_str(), d.key, d.modifiers);
    }
}

void BuildFileMenu(qenMenuBar& bar, bool full) {
    bar.AddMenu(kFileMenu, Menu_Text(1701).c_str());
    if (!full) {
        AddItems(bar, kFileMenu, {{1, 1702, 'N', kCtrl}, {2, 1703, 'O', kCtrl}, {0, 0, 0, 0},
                                  {kQuitItem, 1716, 'Q', kCtrl}});
        return;
    }
    AddItems(bar, kFileMenu,
             {{1, 1702, 'N', kCtrl}, {2, 1703, 'O', kCtrl}, {0, 0, 0, 0},
              {4, 1704, kMenuKeyF4, kCtrl}, {5, 1705, 'S', kCtrl}, {6, 1706, 0, 0},
              {7, 1707, 0, 0}, {0, 0, 0, 0},
              {17, 1748, 0, 0}, {18, 1712, 0, 0}, {19, 1713, 'P', kCtrl}, {20, 1714, 0, 0},
              {0, 0, 0, 0}, {kQuitItem, 1716, 'Q', kCtrl}});
}

void BuildEditMenu(qenMenuBar& bar) {
    bar.AddMenu(kEditMenu, Menu_Text(1718).c_str());
    AddItems(bar, kEditMenu,
             {{1, 1618, 'Z', kCtrl}, {2, 3984, 'Y', kCtrl}, {0, 0, 0, 0},
              {4, 1719, 'X', kCtrl}, {5, 1720, 'C', kCtrl}, {6, 1721, 0, 0},
              {7, 1722, 'V', kCtrl}, {0, 0, 0, 0}, {9, 1723, 'A', kCtrl},
              {11, 1726, 0, 0}});
}

void BuildViewMenu(qenMenuBar& bar) {
    bar.AddMenu(kViewMenu, Menu_Text(1754).c_str());
    AddItems(bar, kViewMenu,
             {{1, 4242, 0, 0}, {0, 0, 0, 0}, {3, 4399, 0, 0}, {4, 4244, 0, 0},
              {5, 4245, 0, 0}, {6, 4400, 0, 0}, {7, 4401, 0, 0}, {8, 4402, 0, 0},
              {9, 4246, 0, 0}, {10, 4247, 0, 0}, {0, 0, 0, 0}, {22, 4249, 0, 0},
              {23, 4250, 0, 0}, {24, 4251, 0, 0}, {25, 4252, 0, 0}, {26, 4253, 0, 0},
              {27, 4254, 0, 0}, {0, 0, 0, 0}, {65, 5194, 0, 0}, {66, 5195, 0, 0}});
}

void BuildWindowMenu(qenMenuBar& bar) {
    bar.AddMenu(kWindowMenu, Menu_Text(1813).c_str());
    AddItems(bar, kWindowMenu,
             {{1, 1814, 0, 0}, {2, 1577, 0, 0}, {3, 1815, 0, 0}, {4, 1816, 0, 0},
              {5, 1610, 0, 0}, {6, 3162, 0, 0}, {7, 1821, 0, 0}, {0, 0, 0, 0},
              {12, 1818, 0, 0}, {13, 1819, 0, 0}, {14, 4212, 0, 0}, {16, 1817, 'L', kCtrl},
              {18, 1731, 'I', kCtrl}, {17, 1724, 0, 0}, {0, 0, 0, 0}, {24, 4407, 0, 0},
              {123, 5543, 0, 0}});
}

void BuildHelpMenu(qenMenuBar& bar) {
    bar.AddMenu(kHelpMenu, Menu_Text(1834).c_str());
    int16_t n = 0;
    for (const HelpMenuEntry& entry : HelpMenu_Entries()) {
        if (entry.separator) {
            bar.AddSeparator(kHelpMenu);
            continue;
        }
        ++n;
        if (n >= kAboutItem)
            break;
        bar.AddItem(kHelpMenu, n, entry.text.c_str());
    }
    bar.AddSeparator(kHelpMenu);
    bar.AddItem(kHelpMenu, kAboutItem, Menu_Text(1837).c_str());
}

int16_t RecentFileCallback(int16_t menuId, int16_t item) {
    DoMenuCommand(menuId, item);
    return 1;
}

}  // namespace

void Menu_CreateMenuBars() {
    if (gMenuBar || gAltMenuBar)
        return;
    gMenuBar = new qenMenuBar(1);
    BuildFileMenu(*gMenuBar, true);
    BuildEditMenu(*gMenuBar);
    BuildViewMenu(*gMenuBar);
    BuildWindowMenu(*gMenuBar);
    BuildHelpMenu(*gMenuBar);
    gAltMenuBar = new qenMenuBar(2);
    BuildFileMenu(*gAltMenuBar, false);
    BuildHelpMenu(*gAltMenuBar);
    qenFilePrefsGroup::SetRecentChangedHook(Menu_UpdateRecentFiles);
    Menu_UpdateRecentFiles();
}

void Menu_DeleteMenuBars() {
    qenFilePrefsGroup::SetRecentChangedHook(nullptr);
    delete gMenuBar;
    gMenuBar = nullptr;
    delete gAltMenuBar;
    gAltMenuBar = nullptr;
}

void Menu_UpdateRecentFiles() {
    const std::vector<std::string>& recent = PREFS_FilePrefs().RecentFiles();
    for (qenMenuBar* bar : {gMenuBar, gAltMenuBar}) {
        if (!bar || !bar->HasItem(kFileMenu, kQuitItem))
            continue;
        bar->TruncateAfter(kFileMenu, kQuitItem);
        if (recent.empty())
            continue;
        bar->AddSeparator(kFileMenu);
        for (size_t k = 0; k < recent.size() && k < 20; ++k) {
            const std::filesystem::path p(recent[k]);
            std::string folder = p.parent_path().string();
            if (!folder.empty() && folder.back() != '/')
                folder += '/';
            char text[kMenuItemTextMax + 1];
            std::snprintf(text, sizeof text, "&%d %s%s", static_cast<int>(k + 1), folder.c_str(),
                          p.filename().string().c_str());
            bar->AddItem(kFileMenu, static_cast<int16_t>(kFirstRecentItem + k), text, 0, 0,
                         RecentFileCallback);
        }
    }
    if (qenMenuBar* attached = qenMenuBar::Attached())
        attached->Redraw();
}
