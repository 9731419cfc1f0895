// The menu item states: texts, enable states and check marks by menu id and item.
#include "menus/menu_bar.h"

#include <map>
#include <utility>

namespace {

struct ItemState {
    bool enabled = true;
    std::string text;
    int32_t enableCount = 0;
};

std::map<std::pair<int16_t, int16_t>, ItemState>& Items() {
    static std::map<std::pair<int16_t, int16_t>, ItemState> items;
    return items;
}

} // namespace

void qenMenuBar::EnableItem(int16_t menu, int16_t item, int16_t enable) {
    ItemState& state = Items()[{menu, item}];
    state.enabled = enable != 0;
    ++state.enableCount;
}

void qenMenuBar::SetItemText(int16_t menu, int16_t item, const char* text) {
    Items()[{menu, item}].text = text ? text : "";
}

bool qenMenuBar::IsItemEnabled(int16_t menu, int16_t item) {
    auto it = Items().find({menu, item});
    return it == Items().end() || it->second.enabled;
}

std::string qenMenuBar::GetItemText(int16_t menu, int16_t item) {
    auto it = Items().find({menu, item});
    return it == Items().end() ? std::string() : it->second.text;
}

int32_t qenMenuBar::EnableCount(int16_t menu, int16_t item) {
    auto it = Items().find({menu, item});
    return it == Items().end() ? 0 : it->second.enableCount;
}

void qenMenuBar::Reset() { Items().clear(); }

qenMenuBar* gMenuBar = nullptr;
qenMenuBar* gAltMenuBar = nullptr;

qenMenuBar* qenMenuBar::Attached() {
    if (gMenuBar && gMenuBar->IsAttached())
        return gMenuBar;
    if (gAltMenuBar && gAltMenuBar->IsAttached())
        return gAltMenuBar;
    return nullptr;
}

int16_t qenMenuBar::RunItemCommand(int32_t) { return 0; }

w32::HMENU qenMenuBar::GetNativeSubMenu(int16_t) const { return nullptr; }

void Menu_CreateMenuBars() {
    delete gMenuBar;
    delete gAltMenuBar;
    gMenuBar = new qenMenuBar();
    gAltMenuBar = new qenMenuBar();
}

void Menu_DeleteMenuBars() {
    delete gMenuBar;
    gMenuBar = nullptr;
    delete gAltMenuBar;
    gAltMenuBar = nullptr;
}

void qenMenuBar::CheckItem(int16_t menuId, int16_t item, int16_t checked) {
    checked_[{menuId, item}] = checked != 0;
    ++checkCount_;
}

int16_t qenMenuBar::IsItemChecked(int16_t menuId, int16_t item) const {
    auto it = checked_.find({menuId, item});
    return (it != checked_.end() && it->second) ? 1 : 0;
}
