// The line-pattern table: up to 75 dash patterns (entry 0 the solid line) that pens name by
// index, and the block of a native document that carries the patterns its entities use.
#pragma once

#include <cstdint>

class DocumentStream;
class EntData;

constexpr int32_t LINE_PATTERN_CAPACITY = 75;
constexpr int32_t LINE_PATTERN_MAX_DASHES = 9;

struct LinePatternEntry {
    double count = 0;                           // number of dash values, 0 for solid
    double dashes[LINE_PATTERN_MAX_DASHES] = {};
    char name[20] = {};
    char sample[20] = {};
    uint8_t used = 0;
};

// The table with only the solid entry (language text 4152).
void LinePattern_Reset();
int32_t LinePattern_GetCount();
const LinePatternEntry* LinePattern_GetEntry(int32_t index);
// Pattern index's name (at most 31 characters and a terminator, so 32 bytes) and sample text
// (at most 18 and a terminator); false past the end of the table.
bool LinePattern_GetName(int32_t index, char* name, char* sample);
// The line pattern dialog: chooses a pattern and pattern scale for the selection or, with none,
// the default pen; non-zero when confirmed, *defaultChanged telling whether the default pen
// took them. The dialog comes with the pattern library: until then it says so on the message
// line and answers 0 (nothing chosen).
int16_t LinePattern_ChooseDialog(int16_t* defaultChanged);
// Adds a pattern (name and sample cut to 19 characters, at most 9 values); nothing when the
// table is full, the count is not above 0 or a pattern has exactly this name.
void LinePattern_Add(const char* name, const char* sample, int32_t count, const double* values);
// The first entry whose name begins with the text; -1 when none or the text is empty.
int32_t LinePattern_FindByName(const char* text);
// The used-pattern block: the patterns the document's entities use; pens that name an empty
// slot are given the solid pattern. Answers 1.
int16_t LinePattern_WriteUsed(DocumentStream* s, uint8_t type);
// Adds the stored patterns the table lacks and gives the entities read (those behind lastOld)
// the local indexes. 1 when read, 100 for a raw stream, 0 for a damaged block.
int16_t LinePattern_ReadUsed(DocumentStream* s, uint8_t type, EntData* lastOld);

// The table's life in the run: loaded at start-up, freed at shut-down. The pattern library
// file comes with the line pattern dialog; until then the table starts empty and documents
// add the patterns they use.
void LinePattern_Load();
void LinePattern_Free();

// The dash table of a pattern for drawing: out[0] the element count (0 for the solid pattern,
// else 1-9), out[1..count] the stored lengths times the scale (positive a dash, negative a gap,
// 0 a dot). An index outside the table gives pattern 0. out holds ten doubles.
void LinePattern_GetDashes(int32_t pattern, double scale, double* out);
