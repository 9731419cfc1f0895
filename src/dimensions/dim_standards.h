// The table of dimension standards: the nine built-in ones, the read-only ones SysDimen.ini
// lists and the user's own from StdDimen.ini, with the reading and writing of their sections.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dimensions/dim_std_def.h"

class IniFile;

// Settings-file ids of the two files.
constexpr int16_t kStdDimenFileId = 21;  // the user's standards
constexpr int16_t kSysDimenFileId = 22;  // the built-in and listed read-only standards

// Numbers are unique and below this; a table that reaches it takes no further standard.
constexpr int32_t kDimStandardLimit = 32767;

// Why a name cannot become a standard's section name (kDimNameOk when it can).
enum DimStandardNameCheck : int16_t {
    kDimNameOk = 0,
    kDimNameEmpty = 1,
    kDimNameBadCharacter = 2,  // a leading "[", or "]", "=", ";", CR or LF
    kDimNameOuterBlanks = 3,   // leading or trailing blanks
    kDimNameTooLong = 4,       // more than 32 characters
};

class DimStdDefs : public DimStandardsLookup {
public:
    // Builds the table: the tolerance mode of the defaults from [DefaultDim], the nine built-in
    // standards over their sections in SysDimen.ini, then the standards SysDimen.ini lists
    // (read-only) and those of StdDimen.ini.
    DimStdDefs();
    ~DimStdDefs() override = default;
    DimStdDefs(const DimStdDefs&) = delete;
    DimStdDefs& operator=(const DimStdDefs&) = delete;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // The item at an index (valid until the table changes); null outside the table.
    const DimStdDefItem* GetAt(int32_t index) const;
    // Ignoring case over the whole name; index written only when found.
    const DimStdDefItem* FindByName(const char* name, int32_t* index = nullptr) const;
    const DimStdDefItem* FindByStandard(int32_t number, int32_t* index) const;
    const DimStdDef* FindByStandard(int32_t number) const override;
    // The number of the first standard that gives the record's look (DimStdDef::IsSameStyle);
    // -1 when none does.
    int32_t FindStandardOf(const DimStdDef& record) const;

    // Adds a copy under the next free number; false for a name in use, a name that cannot be a
    // section name, or a full table. Writes no file.
    bool AddStandard(const DimStdDefItem& item);
    // Replaces the editable item at the index and writes it to StdDimen.ini; false for a
    // read-only item, a bad name, a name another standard holds, or an index outside the table.
    bool UpdateStandard(int32_t index, const DimStdDefItem& item);
    // Gives the item at the index a tolerance text size of 1 (the full size) when it has 0; in
    // the table only (a size of 0 in a file reads as the full size).
    void SetFullTolTextSize(int32_t index);
    // Writes the item's section to StdDimen.ini and its "Index" entry.
    bool WriteUserStandard(const DimStdDefItem& item);
    // Removes an editable standard from the table and from StdDimen.ini; false (nothing
    // changed) for a number no standard or only a read-only one has.
    bool RemoveByStandard(int32_t number);
    // n = count + 1, then up while taken; 0 when it would reach kDimStandardLimit.
    int32_t NextFreeStandard() const;

    // The section into the item (its name first: the display name, else the section name);
    // false, with nothing else changed, when the file has no such section.
    static bool ReadStandard(const IniFile& file, const char* section, DimStdDefItem* item,
                             const char* displayName);
    // The 25 keys of the item into the section named by its name.
    static void WriteStandard(IniFile& file, const DimStdDefItem& item);
    // Whether a name can be a standard's name and section name.
    static DimStandardNameCheck CheckName(const char* name);

private:
    bool AddItem(const DimStdDefItem& item);
    bool RemoveAt(int32_t index);
    void LoadBuiltIn(IniFile& file, int32_t number, const char* displayName, const char* section);
    int32_t LoadIndexedStandards(IniFile& file, bool readOnly);

    std::vector<DimStdDefItem> items_;
};

// The program's one table: built with the "Dimen:" pop-up, freed at shut-down (null before and
// after).
DimStdDefs* DimStdDefs_Get();
// Builds the table (replacing one that exists) and answers it.
DimStdDefs* DimStdDefs_Create();
// Deletes the table when there is one.
void DimStdDefs_Free();

// The names of text placements 0-4 ("<unknown>", "Horizontal", "Break In", "Over", "Under");
// null for other codes. The code of a name ignoring case; 0 when none matches.
const char* TextPlacementName(int32_t placement);
uint8_t TextPlacementFromName(const char* name);
// The names of arrowhead styles 1-8 as the standards files store them; null for other styles.
// The style of a name ignoring case; 4 ("{none}") when none matches.
const char* DimArrowStyleName(int32_t style);
int16_t DimArrowStyleFromName(const char* name);
