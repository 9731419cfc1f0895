// qenMenuBar: the program's menu bar; here the check marks of its items.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

class qenMenuBar {
public:
    // Checks or unchecks item `item` of menu `menuId` (the Window menu is 138, Edit 130).
    void CheckItem(int16_t menuId, int16_t item, int16_t checked);
    // 1 when the item is checked.
    int16_t IsItemChecked(int16_t menuId, int16_t item) const;
    // Number of check operations done (tests).
    int32_t CheckCount() const { return checkCount_; }

private:
    std::map<std::pair<int16_t, int16_t>, bool> checked_;
    int32_t checkCount_ = 0;
};

// The menu bar while the main window exists; null before.
extern qenMenuBar* gMenuBar;
