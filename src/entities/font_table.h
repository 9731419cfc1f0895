// The font table: every face texts and dimensions can use, named by a 16-bit font id. Record 0
// is the interface font "MS Sans Serif", record 1 the stroke font "Plotter" (id 32000); the
// system's families follow (filled at start-up by the window layer) with their index as id.
// Also the lookup by name with the substitution file, and the text size items of the Size menu.
#pragma once

#include <cstdint>
#include <vector>

constexpr int16_t kFontPlotterId = 32000;
constexpr int16_t kFontSystemRecords = 2;

struct FontRecord {
    char name[80] = {};    // at most 79 characters; "<O" marks an outline name (skipped)
    int16_t id = 0;
    int16_t trueType = 0;  // 1 when the system reported a TrueType family
    int16_t used = 0;      // 1 when a text, dimension or default style uses the font
};

// The name as it is compared and handed out: an outline-font name loses its first two
// characters.
const char* FontRecord_Name(const FontRecord& record);

class FontTable {
public:
    FontTable();
    virtual ~FontTable() = default;

    // Appends a record (a missing name is empty, a longer one cut to 79 characters); no check
    // for duplicates. False when the table is full.
    bool AddFont(const char* name, int16_t id, int16_t trueType, int16_t used);
    // The first record whose name equals the name exactly (bytes, no outline marker handling),
    // from index 0 when fromStart is non-zero, else from firstSystemFont; null when none.
    const FontRecord* FindByName(const char* name, int16_t fromStart) const;
    // The record at an index; the empty default record outside the table.
    const FontRecord& GetFont(int32_t index) const;
    // The record to change (the used flags); null outside the table.
    FontRecord* GetFontToChange(int32_t index);
    int32_t GetCount() const { return static_cast<int32_t>(records_.size()); }
    // No records at all.
    void Clear();
    // The filling's last steps: the records from firstSystemFont on sorted, TrueType first and
    // then by name in byte order, each numbered by its index; a system "MS Sans Serif" gives
    // record 0 its id.
    void SortSystemFonts();

    int16_t firstSystemFont = kFontSystemRecords;

private:
    std::vector<FontRecord> records_;
};

// The one table of the run.
FontTable& FONT_GetTable();

// Records by index; null outside the table.
const FontRecord* FontTable_Get(int16_t index);
int16_t FontTable_Count();

// 32000 for index 1, else the id of the record at the index (0 outside the table).
int16_t FONT_GetIdAt(int32_t index);
// 1 for id 32000; else the first index from 1 upwards with that id; 1 when none has it.
int16_t FONT_FindIndexById(int16_t id);
// The name of the first record from index 1 upwards with the id (outline marker skipped), or
// "UNDEFINED". With a buffer and a length the name is copied into it (at most length - 1
// characters, terminated) and the buffer answered; otherwise the name itself.
const char* GetFontNameById(int16_t id, char* buffer = nullptr, int32_t length = 0);
// The id of a face name: an exact match in the table, else the substitution file "fonts" of
// the Environ folder ("requested,substitute" lines, the first substitute that resolves wins),
// else Arial's id (0 without Arial).
int16_t FindFontByName(const char* name);
// Adds a face unless one of that exact name exists; answers its id (its index).
int16_t FONT_AddFace(const char* name);
// The built-in table: the two fixed records and "Arial" at index 2 (the state before the window
// layer fills it; tests).
void FONT_ResetFaces();

// ---- text size items of the Size menu -------------------------------------------------------
// 1-9 point sizes 6, 9, 10, 12, 14, 18, 24, 36, 48; 11-15 drawing heights (0.125, 0.140,
// 0.156, 0.180, 0.250 inch, or 3.5, 5, 7, 10, 15 mm in a metric document); 17 asks.
constexpr int16_t kTextSizeOther = 17;

// The height (inches) of a size item and the same height in pixels of the current view; item
// 17 asks through the text-size dialog on the negated height (a positive answer is points, a
// negative one a length). 0 when the dialog is cancelled (the height unchanged), else 1.
// Items 10, 16 and above 17 keep the height. Either output may be null.
int16_t FONT_SizeItemToHeight(int16_t item, int16_t* pixelHeight, double* height);
// The drawing-height item (11-15, 17 for none) of a height in inches; the point item (1-9, 0
// for none) into pointItem when given.
int16_t FONT_HeightToSizeItems(double height, int16_t* pointItem);

// The text-size dialog that item 17 runs (the interface installs it; without it the dialog
// counts as cancelled).
class TextSizeDialog {
public:
    virtual ~TextSizeDialog() = default;
    // Runs the dialog on the value with the unit's name; false when cancelled (value unchanged).
    virtual bool Run(float* /*value*/, const char* /*unitName*/) { return false; }
};
// Installs one (null restores the default); answers the one installed before.
TextSizeDialog* FONT_InstallSizeDialog(TextSizeDialog* dialog);
