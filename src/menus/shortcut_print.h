// The printed shortcut list: the current set's commands in columns of display names, each
// with a dotted leader and its key, under a header naming the set and counting the pages.
#pragma once

#include <cstdint>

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

// Prints every command (all) or those with a key. True when the job was printed to the end;
// false when no job or no page starts.
bool Shortcut_PrintList(int16_t all);
