// The dimension standards table and the sections of SysDimen.ini and StdDimen.ini.
#include "dimensions/dim_standards.h"

#include <cstring>
#include <memory>
#include <strings.h>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "dimensions/dim_defaults.h"
#include "entities/font_table.h"

namespace {

// Builds one in-memory table of dimension standards from two settings files and writes user
// changes back to the second. The constructor fills it in a fixed order: the default tolerance
// mode, the nine built-in standards, the listed read-only ones, then the user's. Loading starts
// from a record filled by DimStdDef::InitForStandard and lays the file's section over it, so a
// missing key keeps its default. Names are matched ignoring case and the first holder keeps a
// name. Numbers are handed out while loading and are not stored in the files.
constexpr const char* kIndex = "Index";
constexpr const char* kDefaultDim = "DefaultDim";

struct BuiltIn {
    int32_t number;
    const char* section;
    uint32_t nameText;
};
// The number picks the row of defaults in ApplyStandardDefaults, section is what is looked up in
// SysDimen.ini, and nameText is the text id of the displayed name, which can therefore differ from
// the section name.
constexpr BuiltIn kBuiltIns[9] = {
    {1, "ANSI", 4117},         {2, "DIN", 4118},          {3, "ISO", 4119},
    {4, "JIS", 4120},          {5, "Architecture", 4121}, {6, "Dual Side", 4122},
    {7, "Dual Stacked", 4123}, {8, "Stacked Fraction", 4124}, {9, "Fraction", 5101},
};

constexpr const char* kPlacementNames[5] = {"<unknown>", "Horizontal", "Break In", "Over",
                                            "Under"};
// Indexed by style minus one, so style 4 is "{none}". The files store these texts; after a change
// of spelling, entries with the old one would read as style 4.
constexpr const char* kArrowNames[8] = {"Filled Chevron", "Filled Triangle", "Frame Chevron",
                                        "{none}",         "Slash Right",     "Slash Left",
                                        "Filled Circle",  "Frame Circle"};

std::unique_ptr<DimStdDefs>& Table() {
    static std::unique_ptr<DimStdDefs> table;
    return table;
}

std::string SettingsPath(int16_t fileId) {
    std::string path;
    FILE_GetIniFilePath(path, 2, fileId);
    return path;
}

// A null pointer counts as an empty name, because strcasecmp must not be given one.
bool SameName(const char* a, const char* b) { return strcasecmp(a ? a : "", b ? b : "") == 0; }

// The current value is the fallback for a missing key; a nonzero value other than 1 comes back as
// 1.
int16_t Bool(const IniFile& f, const char* s, const char* key, int16_t current) {
    return f.GetBOOL(s, key, current != 0) ? 1 : 0;
}

std::string Text(const IniFile& f, const char* s, const char* key, const char* current) {
    char buffer[129] = {};
    f.GetString(s, key, current ? current : "", buffer, sizeof buffer);
    return buffer;
}

}  // namespace

const char* TextPlacementName(int32_t placement) {
    return placement >= 0 && placement <= 4 ? kPlacementNames[placement] : nullptr;
}

// The result 0 stands both for a match with the first name and for no match, so a caller cannot
// tell a misspelt entry from "<unknown>".
uint8_t TextPlacementFromName(const char* name) {
    for (uint8_t k = 0; k <= 4; ++k)
        if (SameName(name, kPlacementNames[k]))
            return k;
    return 0;
}

const char* DimArrowStyleName(int32_t style) {
    return style >= 1 && style <= 8 ? kArrowNames[style - 1] : nullptr;
}

int16_t DimArrowStyleFromName(const char* name) {
    if (name)
        for (int16_t s = 1; s <= 8; ++s)
            if (SameName(name, kArrowNames[s - 1]))
                return s;
    return 4;
}

// The tests run in a fixed order and the first failure is answered: a name of 40 characters that
// also holds a "]" gives kDimNameTooLong.
DimStandardNameCheck DimStdDefs::CheckName(const char* name) {
    if (!name || !*name)
        return kDimNameEmpty;
    const size_t n = std::strlen(name);
    if (n > kDimNameChars - 1)
        return kDimNameTooLong;
    // The name is a section name of StdDimen.ini: a leading "[" or a "]", "=", ";" or line
    // break in it would make another section, an entry or a comment of the file.
    if (name[0] == '[' || std::strpbrk(name, "]=;\r\n"))
        return kDimNameBadCharacter;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // The empty test above guarantees that n is at least 1, so name[n - 1] exists.
    if (blank(name[0]) || blank(name[n - 1]))
        return kDimNameOuterBlanks;
    return kDimNameOk;
}

DimStdDefs::DimStdDefs() {
    items_.reserve(10);
    {
        IniFile prefs(SettingsPath(0), false);
        DimStdDef defaults = DimDefaults();
        // This must come before the first standard is initialised: ApplyStandardDefaults reads the
        // mode from DimDefaults to choose the sign of LowerTolerance. With a stored mode of 4 the
        // standards start at 0.001, otherwise at -0.001.
        defaults.TolDisplayMode = static_cast<int16_t>(
            prefs.GetUINT16(kDefaultDim, "DimLinearTextTol",
                            static_cast<uint16_t>(defaults.TolDisplayMode)));
        DimDefaults_Set(defaults);
    }
    {
        IniFile sys(SettingsPath(kSysDimenFileId));
        for (const BuiltIn& b : kBuiltIns) {
            std::string name;
            if (gIString) {
                // The text is copied into name before ReleaseString, so the loading below does not
                // depend on the string table's pointer.
                if (const char* text = gIString->GetString(b.nameText))
                    name = text;
                gIString->ReleaseString(b.nameText);
            }
            LoadBuiltIn(sys, b.number, name.c_str(), b.section);
        }
        // Runs after the built-ins, which hold 1 to 9 and their names: with nine in the table the
        // first listed standard gets number 10, and one that reuses a built-in's name is refused.
        LoadIndexedStandards(sys, true);
    }
    IniFile user(SettingsPath(kStdDimenFileId));
    LoadIndexedStandards(user, false);
}

void DimStdDefs::LoadBuiltIn(IniFile& file, int32_t number, const char* displayName,
                             const char* section) {
    DimStdDefItem item;
    DimStdDef::InitForStandard(&item.Record, number);
    // The result is not needed: without a section the record keeps its display name and the
    // defaults of its number.
    ReadStandard(file, section, &item, displayName);
    // Set after ReadStandard, which takes Editable from the file and treats a missing key as
    // editable.
    item.Editable = 0;
    AddItem(item);
}

int32_t DimStdDefs::LoadIndexedStandards(IniFile& file, bool readOnly) {
    std::vector<std::string> names;
    file.GetSectionEntries(kIndex, names);
    int32_t added = 0;
    for (const std::string& name : names) {
        DimStdDefItem item;
        // Standard 3 is the base for keys the section lacks. AddStandard replaces the number
        // later, while the other defaults stay.
        DimStdDef::InitForStandard(&item.Record, 3);
        if (!ReadStandard(file, name.c_str(), &item, nullptr)) {
            // An index entry without its section is dropped from the file. The loop walks a
            // separate list of names, so deleting here does not disturb it.
            file.DeleteEntry(kIndex, name.c_str());
            continue;
        }
        if (readOnly)
            item.Editable = 0;
        // A name already held, a name CheckName refuses or a full table skips the standard here
        // but leaves its index entry and section in the file.
        if (AddStandard(item))
            ++added;
    }
    return added;
}

// The item must already hold defaults, since its current values are the fallbacks for missing keys
// other than Editable. TolDisplayMode, Decimals, TolDecimals and Units are not read and keep what
// the record had.
bool DimStdDefs::ReadStandard(const IniFile& f, const char* section, DimStdDefItem* item,
                              const char* displayName) {
    if (!item || !section)
        return false;
    DimStdDef& r = item->Record;
    // The name is set before the section test because LoadBuiltIn relies on it even when the
    // section is absent.
    r.SetName(displayName ? displayName : section);
    if (!f.HasSection(section))
        return false;
    const char* s = section;
    item->Editable = f.GetBOOL(s, "Editable", true) ? 1 : 0;
    r.TextOffset = f.GetDFLOAT(s, "TextOffset", r.TextOffset);
    r.ExtensionOver = f.GetDFLOAT(s, "ExtensionOver", r.ExtensionOver);
    r.NextOffset = f.GetDFLOAT(s, "NextOffset", r.NextOffset);
    r.FirstOffset = f.GetDFLOAT(s, "FirstOffset", r.FirstOffset);
    r.ArrowLeader = f.GetDFLOAT(s, "ArrowLeader", r.ArrowLeader);
    r.ExtensionGap = f.GetDFLOAT(s, "ExtensionGap", r.ExtensionGap);
    r.DimLeadingZeros = Bool(f, s, "DimLeadingZeros", r.DimLeadingZeros);
    r.DimTrailingZeros = Bool(f, s, "DimTrailingZeros", r.DimTrailingZeros);
    r.TolLeadingZeros = Bool(f, s, "TolLeadingZeros", r.TolLeadingZeros);
    r.TolTrailingZeros = Bool(f, s, "TolTrailingZeros", r.TolTrailingZeros);
    r.DimLineInside = Bool(f, s, "DimLineInside", r.DimLineInside);
    r.TolTextSizePct = f.GetDFLOAT(s, "TolTextSizePct", r.TolTextSizePct);
    // The file holds the style as text. For a missing key, style 1 goes in as the fallback "Filled
    // Chevron" and comes back as 1.
    r.ArrowType = DimArrowStyleFromName(
        Text(f, s, "ArrowType", DimArrowStyleName(r.ArrowType)).c_str());
    r.ArrowHeight = f.GetDFLOAT(s, "ArrowHeight", r.ArrowHeight);
    r.ArrowLength = f.GetDFLOAT(s, "ArrowLength", r.ArrowLength);
    r.UpperTolerance = f.GetDFLOAT(s, "UpperTolerance", r.UpperTolerance);
    r.LowerTolerance = f.GetDFLOAT(s, "LowerTolerance", r.LowerTolerance);
    r.TextPlacement = TextPlacementFromName(
        Text(f, s, "TextPlacement", TextPlacementName(r.TextPlacement)).c_str());
    r.WitnessStart = Bool(f, s, "WitnessStart", r.WitnessStart);
    r.WitnessEnd = Bool(f, s, "WitnessEnd", r.WitnessEnd);
    char font[65] = {};
    // The font is stored by name: the current number is turned into a name for the fallback, and
    // the resulting name is looked up in the font table as it is at load time.
    GetFontNameById(r.FontNumber, font, sizeof font);
    r.FontNumber = FindFontByName(Text(f, s, "FontName", font).c_str());
    // FontStyle has eight bits, so only the low byte is kept: an entry of 257 gives 1.
    r.FontStyle = static_cast<uint8_t>(f.GetUINT16(s, "FontStyle", r.FontStyle) & 0xFF);
    r.FontHeight = f.GetDFLOAT(s, "FontHeight", r.FontHeight);
    // The casts carry all 16 bits through the unsigned entry: -1 passes as 65535 and comes back as
    // -1.
    r.DimFlags = static_cast<int16_t>(f.GetUINT16(s, "DimFlags", static_cast<uint16_t>(r.DimFlags)));
    return true;
}

// The section is named by the record's name, which is not tested here; WriteUserStandard runs
// CheckName first. The standard number is not written, so it can change between loads: if the
// table ends with user standards 10, 11 and 12 and 10 is removed, the next load numbers the
// remaining two 10 and 11.
void DimStdDefs::WriteStandard(IniFile& f, const DimStdDefItem& item) {
    const DimStdDef& r = item.Record;
    const char* s = r.Name;
    f.SetBOOL(s, "Editable", item.Editable != 0);
    f.SetDFLOAT(s, "TextOffset", r.TextOffset);
    f.SetDFLOAT(s, "ExtensionOver", r.ExtensionOver);
    f.SetDFLOAT(s, "NextOffset", r.NextOffset);
    f.SetDFLOAT(s, "FirstOffset", r.FirstOffset);
    f.SetDFLOAT(s, "ArrowLeader", r.ArrowLeader);
    f.SetDFLOAT(s, "ExtensionGap", r.ExtensionGap);
    f.SetBOOL(s, "DimLeadingZeros", r.DimLeadingZeros != 0);
    f.SetBOOL(s, "DimTrailingZeros", r.DimTrailingZeros != 0);
    f.SetBOOL(s, "TolLeadingZeros", r.TolLeadingZeros != 0);
    f.SetBOOL(s, "TolTrailingZeros", r.TolTrailingZeros != 0);
    f.SetBOOL(s, "DimLineInside", r.DimLineInside != 0);
    f.SetDFLOAT(s, "TolTextSizePct", r.TolTextSizePct);
    // A style without a name is written as the style that draws nothing, which it reads back as.
    const char* arrow = DimArrowStyleName(r.ArrowType);
    f.SetString(s, "ArrowType", arrow ? arrow : DimArrowStyleName(4));
    f.SetDFLOAT(s, "ArrowHeight", r.ArrowHeight);
    f.SetDFLOAT(s, "ArrowLength", r.ArrowLength);
    f.SetDFLOAT(s, "UpperTolerance", r.UpperTolerance);
    f.SetDFLOAT(s, "LowerTolerance", r.LowerTolerance);
    const char* placement = TextPlacementName(r.TextPlacement);
    // Placement 5 has no name, so it is saved as "<unknown>" and read back as 0.
    f.SetString(s, "TextPlacement", placement ? placement : TextPlacementName(0));
    f.SetBOOL(s, "WitnessStart", r.WitnessStart != 0);
    f.SetBOOL(s, "WitnessEnd", r.WitnessEnd != 0);
    char font[65] = {};
    f.SetString(s, "FontName", GetFontNameById(r.FontNumber, font, sizeof font));
    f.SetUINT16(s, "FontStyle", r.FontStyle);
    f.SetDFLOAT(s, "FontHeight", r.FontHeight);
    f.SetUINT16(s, "DimFlags", static_cast<uint16_t>(r.DimFlags));
}

const DimStdDefItem* DimStdDefs::GetAt(int32_t index) const {
    return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)] : nullptr;
}

const DimStdDefItem* DimStdDefs::FindByName(const char* name, int32_t* index) const {
    for (int32_t k = 0; k < Count(); ++k)
        if (SameName(items_[static_cast<size_t>(k)].Record.Name, name)) {
            if (index)
                *index = k;
            return &items_[static_cast<size_t>(k)];
        }
    return nullptr;
}

const DimStdDefItem* DimStdDefs::FindByStandard(int32_t number, int32_t* index) const {
    for (int32_t k = 0; k < Count(); ++k)
        if (items_[static_cast<size_t>(k)].Record.Standard == number) {
            if (index)
                *index = k;
            return &items_[static_cast<size_t>(k)];
        }
    return nullptr;
}

const DimStdDef* DimStdDefs::FindByStandard(int32_t number) const {
    // The second argument selects the overload that answers an item; this override hands
    // CopyFromStandard the bare record.
    const DimStdDefItem* item = FindByStandard(number, nullptr);
    return item ? &item->Record : nullptr;
}

void DimStdDefs::SetFullTolTextSize(int32_t index) {
    if (index >= 0 && index < Count() && items_[static_cast<size_t>(index)].Record.TolTextSizePct == 0.0)
        items_[static_cast<size_t>(index)].Record.TolTextSizePct = 1.0;
}

// IsSameStyle compares the numbers first, so the answer is the record's own number or -1. A record
// of standard 2 whose placement was changed from 3 to 1 no longer matches a table item with
// placement 3 and gives -1.
int32_t DimStdDefs::FindStandardOf(const DimStdDef& record) const {
    for (const DimStdDefItem& item : items_)
        if (DimStdDef::IsSameStyle(item.Record, record))
            return item.Record.Standard;
    return -1;
}

int32_t DimStdDefs::NextFreeStandard() const {
    // Gaps below the count are not looked for: with 10 removed from 1 to 12, the count is 11, 12
    // is still taken and the result is 13.
    int32_t n = Count() + 1;
    while (n < kDimStandardLimit && FindByStandard(n, nullptr))
        ++n;
    return n < kDimStandardLimit ? n : 0;
}

bool DimStdDefs::AddItem(const DimStdDefItem& item) {
    if (FindByName(item.Record.Name))
        return false;
    items_.push_back(item);
    return true;
}

bool DimStdDefs::AddStandard(const DimStdDefItem& item) {
    if (CheckName(item.Record.Name) != kDimNameOk || FindByName(item.Record.Name))
        return false;
    const int32_t number = NextFreeStandard();
    if (number == 0)
        return false;
    DimStdDefItem copy = item;
    // A number above 9 leaves DimFlags alone, so a copy of standard 8 stored as 10 keeps its
    // stacked fractions.
    copy.Record.SetStandard(number);
    return AddItem(copy);
}

bool DimStdDefs::WriteUserStandard(const DimStdDefItem& item) {
    if (CheckName(item.Record.Name) != kDimNameOk)
        return false;
    IniFile user(SettingsPath(kStdDimenFileId));
    WriteStandard(user, item);
    // Loading finds a user standard through the name of this entry, so without it the section
    // would stay unread. The entry's value plays no part in that.
    user.SetString(kIndex, item.Record.Name, "dbg");
    return true;
}

bool DimStdDefs::UpdateStandard(int32_t index, const DimStdDefItem& item) {
    const DimStdDefItem* old = GetAt(index);
    if (!old || old->Editable == 0 || CheckName(item.Record.Name) != kDimNameOk)
        return false;
    int32_t holder = -1;
    // The item may keep its own name or change its case; only a match at another index is a
    // conflict.
    if (FindByName(item.Record.Name, &holder) && holder != index)
        return false;
    // The item replaces the old one whole, its number and Editable flag included, so a caller that
    // only changes the look must pass the old number along.
    items_[static_cast<size_t>(index)] = item;
    return WriteUserStandard(item);
}

// Does not look at Editable; RemoveByStandard tests it before calling.
bool DimStdDefs::RemoveAt(int32_t index) {
    const DimStdDefItem* item = GetAt(index);
    if (!item)
        return false;
    {
        IniFile user(SettingsPath(kStdDimenFileId));
        user.DeleteEntry(kIndex, item->Record.Name);
        user.DeleteSection(item->Record.Name);
    }
    // The erase comes last because item points into items_ and its name is needed for the file.
    // Later items move down one index but keep their numbers.
    items_.erase(items_.begin() + index);
    return true;
}

bool DimStdDefs::RemoveByStandard(int32_t number) {
    int32_t index = -1;
    const DimStdDefItem* item = FindByStandard(number, &index);
    if (!item || item->Editable == 0)
        return false;
    return RemoveAt(index);
}

DimStdDefs* DimStdDefs_Get() { return Table().get(); }

DimStdDefs* DimStdDefs_Create() {
    // The old table is destroyed before the new one is built, so pointers to it or its items
    // become invalid, and DimStdDefs_Get answers null while the constructor runs.
    Table().reset();
    Table() = std::make_unique<DimStdDefs>();
    return Table().get();
}

void DimStdDefs_Free() { Table().reset(); }
