// The printed shortcut list: the current set's commands in columns of display names, each
// with a dotted leader and its key, under a header naming the set and counting the pages.
#pragma once

#include <cstdint>
#include <string>

// The page layout of the list: columns per page and rows per column, each at least 1 (a page
// too narrow for one column still prints one; too short, one row), and the pages (0 for no
// rows, which still print one page with the header).
struct ShortcutPrintLayout {
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t pages = 1;
    int32_t columnStep = 1;
};
ShortcutPrintLayout Shortcut_PrintLayout(int32_t left, int32_t top, int32_t right,
                                         int32_t bottom, int32_t columnWidth,
                                         int32_t lineHeight, int32_t count);

// Where the k-th printed row stands: its page (from 1), column and line (from 0). The rows fill
// a column top to bottom, then the next column, then the next page.
struct ShortcutPrintPlace {
    int32_t page = 1;
    int32_t column = 0;
    int32_t line = 0;
};
ShortcutPrintPlace Shortcut_PrintPlace(const ShortcutPrintLayout& layout, int32_t k);
// The header of a page: text 4172 (the set, text 4173 and text 4174 for every command or 4175
// for those with keys) followed by text 2994, the page and the page count.
std::string Shortcut_PrintHeader(int16_t all, int32_t page, int32_t pages);

// Prints every command (all) or those with a key. True when the job was printed to the end;
// false when no job or no page starts.
bool Shortcut_PrintList(int16_t all);
