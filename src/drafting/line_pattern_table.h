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
// The whole sample text of a pattern (at most 19 characters and a terminator, so 20 bytes);
// false for a negative index, one past the end or no buffer.
bool LinePattern_GetSample(int32_t index, char* buffer);
// The line pattern command: chooses a pattern and pattern scale for the selection or, with
// none, the default pen; non-zero when confirmed, *defaultChanged telling whether the default
// pen took them.
int16_t LinePattern_ChooseDialog(int16_t* defaultChanged);

// The dialog the command runs (the dialogs install it): pattern index and scale in and out,
// the window title; true when the user confirmed.
class LinePatternChooser {
public:
    virtual ~LinePatternChooser() = default;
    virtual bool Choose(int16_t* pattern, double* scale, const char* title) = 0;
};
// Installs the dialog (null: none, and the command answers that nothing was chosen); answers
// the one installed before.
LinePatternChooser* LinePattern_InstallChooser(LinePatternChooser* chooser);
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

// The table's life in the run: loaded at start-up from the settings file vorn.lin (entry 0, the
// file's patterns, then the three patterns named by language texts looked up), freed at
// shut-down.
void LinePattern_Load();
void LinePattern_Free();
// Adds the patterns of a pattern file to the table: a line shorter than five characters (its
// line end counted) or with ';' first or second is passed over; any other line names a pattern
// (name and sample text split at ',' and ';') and the line after it holds a label and the dash
// values. Answers the number of patterns added; 0 for a file that cannot be read.
int32_t LinePattern_ReadFile(const char* path);

// The patterns drawing views give hidden edges, the symmetry constraint its line, and drafting
// views; -1 when the table has no pattern of that name.
extern int32_t gHiddenLinePattern;
extern int32_t gSymmetryLinePattern;
extern int32_t gDraftViewLinePattern;

// The dash table of a pattern for drawing: out[0] the element count (0 for the solid pattern,
// else 1-9), out[1..count] the stored lengths times the scale (positive a dash, negative a gap,
// 0 a dot). An index outside the table gives pattern 0. out holds ten doubles.
void LinePattern_GetDashes(int32_t pattern, double scale, double* out);
