// qenMenuBar: the texts and enable states of the program's menu items, kept by menu id and
// item number so that the menu code and the window layer show the same state.
#pragma once

#include <cstdint>
#include <string>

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
    // Forgets every state.
    static void Reset();
};
