// The pen-style table: numbered pen styles (colour, weight, line pattern, pattern scale,
// arrowheads) that a pen can follow: the nine built-in styles first, then the user's own,
// which live in the settings file PenStyles.ini.
#pragma once

#include <cstdint>
#include <string>

#include "base/ds_line_font.h"

class DocumentStream;
class EntData;

// One pen style: a built-in one (builtIn 1, the program's own, first in the table) or a user
// one (builtIn 0). A negative weight is a width in inches.
struct PenStyle {
    int16_t builtIn = 0;
    std::string name;  // at most 63 characters
    RGB8 color;
    float weight = -0.01f;
    uint8_t pattern = 0;
    float scale = 1.0f;
    uint8_t arrowStart = 0;
    uint8_t arrowEnd = 0;
    float arrowLength = 0.0f;
    float arrowWidth = 0.0f;
};

// The program's one table. Styles are numbered from 1 over the whole table; 0 means none. A
// pen holds its style number in a byte, so the table holds at most 255 styles.
class PenStyleTable {
public:
    static constexpr int32_t kMaxStyles = 255;
    static constexpr size_t kMaxName = 63;

    // Number of styles; 0 when the table does not exist.
    static int32_t GetCount();
    // Style n (1-based); null for 0 or an n beyond the table.
    static const PenStyle* GetStyle(int32_t n);
    // The number of the leading built-in styles, and of the user styles after them.
    static int32_t CountBuiltIn();
    static int32_t CountUser();
    // The number of the first style whose name equals the name without regard to case; 0 when
    // none does or the name is empty.
    static int32_t FindByName(const char* name);
    // The number of the first style whose colour, weight, pattern and pattern scale equal these
    // exactly; 0 when none does.
    static int32_t Find(const RGB8& colour, float weight, uint8_t pattern, float scale);
    // Appends a user style with these values and no arrowheads and marks the document
    // modified. False (and a message) when the table is full.
    static bool AddStyle(const char* name, const RGB8& colour, float weight, uint8_t pattern,
                         float scale);
    // Appends a style as it stands; answers its number, 0 when the table is full.
    static int32_t AddStyle(const PenStyle& style);
    // Replaces the name (cut to 63), colour, weight, pattern and scale of user style n, keeps
    // its arrowheads and marks the document modified; false when there is no such style.
    static bool SetStyle(int32_t userNumber, const char* name, const RGB8& colour, float weight,
                         uint8_t pattern, float scale);
    // Removes user style n and marks the document modified; false for 0 or a style the table
    // does not hold. The pens that follow it or a later style are the delete command's.
    static bool RemoveStyle(int32_t userNumber);
    // Empties the table (shut-down and tests).
    static void Reset();
    // Every pen of the document and the default pen that follow style `number` take it again.
    static void ReapplyToPens(uint8_t number);
    // Sets the weights of the built-in styles for the current document unit (they are made
    // when missing, before the user styles), takes each built-in style again into every pen of
    // the document and into the default pen that follows it, and empties the selection.
    static void InitDefaults();

    // The user styles of the settings file: read and appended, or written in place of the
    // file's "Styles" section.
    static void LoadUserStyles(const std::string& path);
    static void SaveUserStyles(const std::string& path);

    // Makes the pen follow style `index` (nothing when the index is above the count): its
    // colour, pattern, scale and weight are taken, the arrows are kept.
    static void SetStyle(dsLineFont& font, uint8_t index);
    // Takes the fields of the style the pen follows again (nothing when it follows none or the
    // style is gone).
    static void ApplyStyle(dsLineFont& font);

    // The pen-style record of native documents (pen_style_record.cpp): written as an empty
    // record of version 2; a version-1 record's user styles are added where no equal one
    // exists and the pens of the entities read (those behind lastOld) that name a stored user
    // style follow the local one. A record of another version is passed over by its length
    // (true when the stream lands behind it). False for a damaged record (the styles read
    // before the damage are kept).
    static bool WriteToDocument(DocumentStream* s, uint8_t type);
    static bool ReadFromDocument(DocumentStream* s, uint8_t type, EntData* lastOld);
};

// The table's life in the run: made at start-up (the built-in styles, then the user's from
// PenStyles.ini); the user's styles are written back and the table freed at shut-down.
void PenStyleTable_Create();
void PenStyleTable_Write();
