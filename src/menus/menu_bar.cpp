// The menu bar's check marks.
#include "menus/menu_bar.h"

qenMenuBar* gMenuBar = nullptr;

void qenMenuBar::CheckItem(int16_t menuId, int16_t item, int16_t checked) {
    checked_[{menuId, item}] = checked != 0;
    ++checkCount_;
}

int16_t qenMenuBar::IsItemChecked(int16_t menuId, int16_t item) const {
    auto it = checked_.find({menuId, item});
    return (it != checked_.end() && it->second) ? 1 : 0;
}
