// The pen weight table: up to eight named physical line widths offered wherever a line weight
// is chosen from a list (the line weight submenus of the pen and dimension menus, the Edit
// Object palette, the Pen Style dialog). It is read from zdPrefs.ini, section "MetricPens" for
// metric documents and "ImperialPens" for the others (key: the weight's name, value: the width
// in the document's unit), and falls back to eight built-in weights.
//
// A pen weight of 0 or below is the physical width of minus that value in inches: that is how
// a table weight is given to a pen. A positive weight is a width given directly.
#pragma once

#include <cstdint>

class IniFile;

constexpr int PEN_MAX_WTS = 8;
constexpr int kPenWeightNameSize = 64;

struct PenWeightEntry {
    int16_t id = 0;                        // position + 1 for a used entry, 0 free
    char name[kPenWeightNameSize] = {};    // at most 63 characters
    float width = 0.0f;                    // inches, above 0 for a used entry
};

// Fills the table from an open settings file (all eight entries are zeroed first); the
// built-in weights when the section gives no usable entry. Touches no menu.
void PEN_LoadWeights(const IniFile& ini);
// Opens zdPrefs.ini, loads the table, renames the line weight submenu's items (189, 1) and
// refreshes the pen menus and pop-ups.
void PEN_ReloadWeights();
// The first entry with the id, or null.
const PenWeightEntry* PEN_FindWeight(int16_t id);
// The width in inches of the entry with the id; 0 when there is none.
float PEN_GetWeightValue(int16_t id);
// The name of the entry with the id; null when there is none, its name is empty or its width
// counts as 0. With a buffer and a length above 0 the name (at most length - 1 characters) is
// copied into it and the buffer answered; otherwise the table's own text (valid until the next
// load).
const char* PEN_GetWeightName(int16_t id, char* buffer, int32_t length);
// True when the entry is given, w is not below 0 and the entry's width and w differ by less
// than 0.0001.
bool PEN_WeightEntryHasWidth(const PenWeightEntry* entry, float w);
bool PEN_WeightHasWidth(int16_t id, float w);
// Sets the texts of items first .. first + 7 of the menu to the names of weight ids first ..,
// stopping at the first id without a name.
void PEN_FillWeightMenu(int16_t menuId, int16_t firstItem, int16_t unused = -1);

// The whole table (tests).
const PenWeightEntry* PEN_WeightTable();
