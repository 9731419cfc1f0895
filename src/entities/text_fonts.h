// The font table: the faces texts and the interface refer to by index. The first two records
// are fixed: "MS Sans Serif" (id 0) and the program's stroke font "Plotter" (id 32000); the
// system's families follow (filled at start-up by the window layer), with ids equal to their
// index.
#pragma once

#include <cstdint>

constexpr int16_t kFontPlotterId = 32000;
constexpr int16_t kFontSystemRecords = 2;

struct FontRecord {
    char name[80] = {};
    int16_t id = 0;
    bool trueType = false;
};

// Records by index; null outside the table.
const FontRecord* FontTable_Get(int16_t index);
int16_t FontTable_Count();
// Empties the table down to the two fixed records.
void FontTable_ResetToFixed();
// Appends a record (name cut to 79 characters) with the id; answers its index.
int16_t FontTable_Append(const char* name, int16_t id, bool trueType);
// Index of the record with exactly this name after the fixed records, -1 when none.
int16_t FontTable_FindAfterFixed(const char* name);
// Sorts the records after the fixed ones (TrueType first, then by name in byte order) and
// renumbers them by index; the fixed "MS Sans Serif" takes the index of a system one.
void FontTable_SortAndRenumber();

// Index of the face with the name (ignoring case); unknown names are served by the default
// face.
int16_t FindFontByName(const char* name);
// The face's name by id, "UNDEFINED" for an unknown id.
const char* GetFontNameById(int16_t fontId);
// Adds a face unless one of that name (ignoring case) exists; answers its id.
int16_t FONT_AddFace(const char* name);
// Back to the fixed records and "Arial" (tests).
void FONT_ResetFaces();

// Frees the stroke-font glyph tables of plotter output (none are loaded yet).
void PlotterFonts_Free();
