// qenMenuBar: the program's menu bar: the texts, enable states and check marks of its items,
// kept by menu id and item number so that the menu code and the window layer show the same
// state.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class qenMenuBar {
public:
    // Enables (non-zero) or greys an item.
    static void EnableItem(int16_t menu, int16_t item, int16_t enable);
    // Sets an item's text (a null text is stored as empty).
    static void SetItemText(int16_t menu, int16_t item, const char* text);
    // The state last set; an item never set is enabled and has an empty text.
    static bool IsItemEnabled(int16_t menu, int16_t item);
    static std::string GetItemText(int16_t menu, int16_t item);
    // How often an item's enable state was set (for checks of repeated refreshes).
    static int32_t EnableCount(int16_t menu, int16_t item);
    // Forgets every text and enable state.
    static void Reset();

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
