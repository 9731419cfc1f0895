// NamedColorTable: the named colours offered by the colour pop-ups, and the lookup of a colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ds_line_font.h"

class NamedColorTable {
public:
    struct Entry {
        std::string name;
        RGB8 colour;
    };
    // Index of the first named colour whose red, green and blue each lie within the tolerance
    // (`tolerance` below 0: 2) of the colour; -1 when none does.
    static int32_t FindByColor(const RGB8& colour, int32_t tolerance, int32_t flags);
    static void Add(const char* name, const RGB8& colour);
    static void Reset();
    static const std::vector<Entry>& Entries();
};

// The table's life in the run: made at start-up, emptied at shut-down.
void NamedColorTable_Create();
void NamedColorTable_Delete();
