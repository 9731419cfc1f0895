// The user pen-style table: numbered pen styles (colour, pattern, pattern scale, weight) that a
// line style can follow.
#pragma once

#include <cstdint>
#include <string>

#include "base/ds_line_font.h"

class DocumentStream;
class EntData;

// One pen style: a built-in one (builtIn not 0; the program's own, first in the table) or a
// user one (builtIn 0), with its name, used as menu text.
struct PenStyle {
    RGB8 color;
    uint8_t pattern = 0;
    float scale = 1.0f;
    float weight = 1.0f;
    int16_t builtIn = 0;
    std::string name;
};

// The program's one table; empty until styles are loaded.
class PenStyleTable {
public:
    // Number of styles; 0 when none are loaded.
    static int32_t GetCount();
    // Style n (1-based); null for 0 or an n beyond the table.
    static const PenStyle* GetStyle(int32_t n);
    // Appends a style as the next number and answers that number.
    static int32_t AddStyle(const PenStyle& style);
    // The number (from 1) of the first style whose colour, weight, pattern and pattern scale
    // equal these exactly; 0 when none does.
    static int32_t Find(const RGB8& colour, float weight, uint8_t pattern, float scale);
    // Empties the table (shut-down and tests).
    static void Reset();
    // The number of built-in styles (the leading entries whose builtIn is not 0).
    static int32_t CountStyles();
    // The number of user styles at the end of the table.
    static int32_t CountTrailingEmpty();
    // Removes user style n (entry CountStyles() + n); 0 for n 0 or a user style the table does
    // not hold, else 1. Line styles that follow it are the caller's.
    static int16_t RemoveStyle(int32_t n, uint8_t flag);
    // Puts the nine built-in styles first (named by the language texts given), keeping the
    // user styles after them; nothing when they are there already.
    static void AddBuiltInStyles(const std::string (&names)[9]);
    // Builds the nine built-in styles afresh (the user styles stay after them), their heavy
    // weights in round millimetres when the unit is metric, in round inches otherwise.
    static void InitDefaults();

    // Makes the line style follow style `index` (nothing when the index is above the count):
    // its colour, pattern, scale and weight are taken, the arrows are kept.
    static void SetStyle(dsLineFont& font, uint8_t index);
    // Takes the fields of the style the line style follows again (nothing when it follows none
    // or the style is gone).
    static void ApplyStyle(dsLineFont& font);

    // The pen-style record of native documents (pen_style_record.cpp): written as an empty
    // record of version 2; a version-1 record's styles are added where no equal one exists and
    // the pens of the entities read (those behind lastOld) follow them. A record of another
    // version is passed over by its length (true when the stream lands behind it). False for a
    // damaged record (the stream is placed behind the record when it can be).
    static bool WriteToDocument(DocumentStream* s, uint8_t type);
    static bool ReadFromDocument(DocumentStream* s, uint8_t type, EntData* lastOld);
};

// The table's life in the run: made at start-up; the user's pen styles are written at
// shut-down. The user's style file comes with the pen style dialog; until then the table
// keeps the built-in styles and writes nothing.
void PenStyleTable_Create();
void PenStyleTable_Write();
