// NamedColorTable: the single table of colours that have names. It names the colour of a pen in
// pop-ups and dialogs, turns a typed or stored name back into a colour and remembers the colours
// picked since start-up. 512 slots: 0-8 the basic colours, then the colours of the palette file
// (RGB.txt) from slot 9, a grey ramp in the rest of 0-255, and 256-511 free for colours added
// while the program runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ds_line_font.h"

class NamedColorTable {
public:
    static constexpr int32_t kSlots = 512;
    static constexpr int32_t kFilledSlots = 256;
    static constexpr int32_t kNameSize = 80;       // 79 characters and the terminator
    static constexpr int32_t kBasicColors = 9;
    static constexpr int32_t kAddMode = -512;      // FindOrAdd's mode that adds a missing colour
    static constexpr size_t kMaxLine = 255;        // palette file lines are read up to this

    struct Entry {
        RGB8 colour;
        char name[kNameSize] = {};
    };

    // Zeroes every slot, fills 0-255 with the grey ramp, the basic colours over 0-8 (named by
    // the language texts 546-554) and reads the palette file from slot 9.
    NamedColorTable();

    int32_t Count() const { return count_; }
    const Entry& At(int32_t slot) const;

    // Stores a colour and a name (cut to 79 characters; null: the colour's "r,g,b" text) in a
    // slot 0-511; false for other slots.
    bool SetEntry(int32_t slot, uint8_t red, uint8_t green, uint8_t blue, const char* name);
    // The colour of a slot 0-511 with found = 1; black and found = 0 for other slots.
    RGB8 GetColor(int32_t slot, int16_t* found = nullptr) const;
    // The first slot whose name equals the text ignoring case; the default for null or none.
    int32_t FindByName(const char* name, int32_t fallback) const;
    // Search by colour from slot 0, each channel within the tolerance, ending at the first free
    // slot. Not found: mode -512 fills that free slot (named by its "r,g,b" text) and answers
    // it (-1 when the table is full); any other mode is the answer.
    int32_t FindOrAdd(int red, int green, int blue, int32_t mode, int tolerance);
    int32_t FindByColor(const RGB8& colour, int32_t mode, int tolerance);
    // The name of the first named slot within the tolerance, else the "r,g,b" text; into the
    // buffer (at most size - 1 characters) or, without one, a table-wide buffer of 80.
    const char* GetColorName(const RGB8& colour, char* buffer, size_t size, int tolerance);
    // The same name as a string of its own.
    std::string GetColorName(const RGB8& colour, int tolerance) const;

    // Reads the palette file into slots from `first` (nothing unless below 256 and the path is
    // known); false when the file cannot be opened (the table is then unchanged).
    bool ReadPaletteFile(int32_t first);
    // Writes slots from the first-file index to 255 ("%03hd %03hd %03hd %s" lines) through a
    // temporary file renamed over RGB.txt; false (the old file unchanged) on any failure.
    bool WritePaletteFile() const;
    // Empties slots 256-511 (when the last model window closes).
    void ClearAddedColors();

    // Where the palette file is read and written: RGB.txt among the settings files, or the path
    // set here (empty: back to the settings file).
    static void SetPalettePath(const std::string& path);
    static std::string PalettePath();
    // Slot where the palette file's colours begin: 0 until a file has been read, 9 afterwards.
    static int32_t FirstFileIndex();

private:
    int32_t count_ = 0;
    Entry entries_[kSlots];
    int16_t reserved_ = -1;
    char nameBuffer_[kNameSize] = {};
};

// The table of the run: made at start-up (after the selection set), deleted at shut-down; null
// outside that time.
extern NamedColorTable* gNamedColorTable;
void NamedColorTable_Create();
void NamedColorTable_Delete();

// prefix, the colour as "r,g,b" and suffix into the buffer (never more than size characters,
// terminator included); an empty text when it does not fit. Returns the buffer.
char* ColorText(int red, int green, int blue, char* buffer, size_t size, const char* prefix,
                const char* suffix);
char* ColorTextRGB(const RGB8& colour, char* buffer, size_t size, const char* prefix,
                   const char* suffix);
