// The value lists of the message line's choice fields: each list id (10 to 72) names a short
// numbered list of language texts, shown as a pop-up menu with menu id = list id.
#pragma once

#include <cstdint>
#include <vector>

// A positive list id shows the list at the screen point (x, y), owned by the message line's
// window, and stores the chosen item number in *choice (0 nothing chosen, -1 an invalid
// window); a negative one only looks up. Then, when a choice is given, the text of the item at
// the choice's position goes to the buffer (cut to size - 1 and terminated; "" when no item
// stands there or the choice is no whole number 1 to 255; nothing written for size 0).
void PopBox_FillList(int32_t listId, int16_t x, int16_t y, double* choice, char* text,
                     int32_t size);

// The entries of a list in order: language text ids, 0 for a separator; empty for an id the
// table does not hold.
std::vector<uint32_t> PopBox_ListEntries(int32_t listId);
