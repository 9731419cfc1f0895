// The font table, the lookup of faces by id and by name (with the substitution file), and the
// text size items.
#include "entities/font_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "entities/app_fonts.h"
#include "views/view_mapping.h"

namespace {

// Keeps every index within int16_t and below the plotter id: the last record sits at 31999, so an
// index used as id cannot meet 32000.
constexpr int32_t kMaxRecords = 32000;
constexpr size_t kMaxSubstitutionLine = 254;

const FontRecord kEmptyRecord{};

FontRecord MakeRecord(const char* name, int16_t id, int16_t trueType, int16_t used) {
    FontRecord r;
    if (name) {
        // strncpy leaves a full-length copy without a terminator, hence the explicit one: 79
        // characters plus the zero fill the 80.
        std::strncpy(r.name, name, sizeof(r.name) - 1);
        r.name[sizeof(r.name) - 1] = '\0';
    }
    r.id = id;
    r.trueType = trueType;
    r.used = used;
    return r;
}

// Call this on an empty table: FONT_GetIdAt and FONT_FindIndexById take index 1 for the plotter
// font without looking, and SortSystemFonts leaves the records before firstSystemFont in place.
void AddFixedRecords(FontTable& table) {
    table.AddFont("MS Sans Serif", 0, 0, 0);
    table.AddFont("Plotter", kFontPlotterId, 0, 0);
    table.firstSystemFont = kFontSystemRecords;
}

// Set while a substitute is being resolved, so that a substitute never opens the file again.
bool gResolvingSubstitute = false;

// One line of the substitution file: at most 254 characters; the rest of a longer line is
// skipped; CR, LF and CR LF end a line. False at the end of the file with nothing read.
bool ReadSubstitutionLine(std::FILE* f, std::string& line) {
    line.clear();
    int c = std::fgetc(f);
    // Only an end of file met before any character stops the reading; a last line without a line
    // end still answers true.
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n' && c != '\r') {
        if (line.size() < kMaxSubstitutionLine)
            line.push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
    if (c == '\r') {
        // The LF of a CR LF is swallowed, or it would count as an extra empty line. Another
        // character goes back, since it opens the next line.
        const int next = std::fgetc(f);
        if (next != '\n' && next != EOF)
            std::ungetc(next, f);
    }
    return true;
}

// Steps 1 and 2 of the lookup: the id of the record with the name, else -1.
int16_t IdInTable(const char* name) {
    // Comparing through FontRecord_Name finds a record stored as "<OArial" under "Arial".
    const FontTable& table = FONT_GetTable();
    for (int32_t i = 0; i < table.GetCount(); ++i)
        if (std::strcmp(FontRecord_Name(table.GetFont(i)), name) == 0)
            return table.GetFont(i).id;
    return -1;
}

TextSizeDialog gNoSizeDialog;
TextSizeDialog* gSizeDialog = nullptr;

// A position in these tables is the item number less 1 (points) or less 11 (heights). Both
// conversions below index them, so reordering a table changes what an item means.
constexpr double kPointSizes[9] = {6, 9, 10, 12, 14, 18, 24, 36, 48};
constexpr double kInchHeights[5] = {0.125, 0.140, 0.156, 0.180, 0.250};
constexpr double kMmHeights[5] = {3.5, 5, 7, 10, 15};

}  // namespace

const char* FontRecord_Name(const FontRecord& record) {
    // A match means at least two characters, so the shifted pointer stays inside the array. It
    // points into the record and lasts no longer than the record does.
    return std::strstr(record.name, "<O") != nullptr ? record.name + 2 : record.name;
}

FontTable::FontTable() { records_.reserve(150); }

bool FontTable::AddFont(const char* name, int16_t id, int16_t trueType, int16_t used) {
    if (GetCount() >= kMaxRecords)
        return false;
    // An append may move all records to new memory, so a pointer or reference got from FindByName,
    // GetFont or GetFontToChange must not be kept across it.
    records_.push_back(MakeRecord(name, id, trueType, used));
    return true;
}

const FontRecord* FontTable::FindByName(const char* name, int16_t fromStart) const {
    if (!name)
        return nullptr;
    const size_t from = fromStart ? 0 : static_cast<size_t>(std::max<int16_t>(firstSystemFont, 0));
    for (size_t i = from; i < records_.size(); ++i)
        if (std::strcmp(records_[i].name, name) == 0)
            return &records_[i];
    return nullptr;
}

const FontRecord& FontTable::GetFont(int32_t index) const {
    if (index < 0 || index >= GetCount())
        return kEmptyRecord;
    return records_[static_cast<size_t>(index)];
}

FontRecord* FontTable::GetFontToChange(int32_t index) {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &records_[static_cast<size_t>(index)];
}

void FontTable::Clear() {
    records_.clear();
    firstSystemFont = kFontSystemRecords;
}

void FontTable::SortSystemFonts() {
    const size_t first = static_cast<size_t>(std::max<int16_t>(firstSystemFont, 0));
    if (records_.size() <= first)
        return;
    std::stable_sort(records_.begin() + static_cast<std::ptrdiff_t>(first), records_.end(),
                     [](const FontRecord& a, const FontRecord& b) {
                         if ((a.trueType != 0) != (b.trueType != 0))
                             return a.trueType != 0;
                         return std::strcmp(a.name, b.name) < 0;
                     });
    // Ids follow positions, so an id taken before the sort may name another face after it. With
    // first at 2, TrueType "C" and "A" and a plain "B" end as A = 2, C = 3, B = 4.
    for (size_t i = first; i < records_.size(); ++i) {
        records_[i].id = static_cast<int16_t>(i);
        // Record 0 keeps its place and takes over only the id; lookups by id start at index 1 and
        // so reach the system's own record.
        if (std::strcmp(records_[i].name, "MS Sans Serif") == 0 && !records_.empty())
            records_[0].id = static_cast<int16_t>(i);
    }
}

FontTable& FONT_GetTable() {
    // Built on first use with the same three rows that FONT_ResetFaces restores; a change to one
    // belongs in the other.
    static FontTable table = [] {
        FontTable t;
        AddFixedRecords(t);
        t.AddFont("Arial", 2, 1, 0);
        return t;
    }();
    return table;
}

const FontRecord* FontTable_Get(int16_t index) {
    if (index < 0 || index >= FONT_GetTable().GetCount())
        return nullptr;
    return &FONT_GetTable().GetFont(index);
}

int16_t FontTable_Count() { return static_cast<int16_t>(FONT_GetTable().GetCount()); }

int16_t FONT_GetIdAt(int32_t index) {
    if (index == 1)
        return kFontPlotterId;
    return FONT_GetTable().GetFont(index).id;
}

int16_t FONT_FindIndexById(int16_t id) {
    if (id == kFontPlotterId)
        return 1;
    const FontTable& table = FONT_GetTable();
    // Record 0 is left out, so an id it shares with a system face leads to that face's index.
    for (int32_t i = 1; i < table.GetCount(); ++i)
        if (table.GetFont(i).id == id)
            return static_cast<int16_t>(i);
    return 1;
}

const char* GetFontNameById(int16_t id, char* buffer, int32_t length) {
    const char* name = "UNDEFINED";
    const FontTable& table = FONT_GetTable();
    for (int32_t i = 1; i < table.GetCount(); ++i)
        if (table.GetFont(i).id == id) {
            name = FontRecord_Name(table.GetFont(i));
            break;
        }
    if (!buffer || length <= 0)
        return name;
    // "Arial" with a length of 4 is cut to "Ari" plus the terminator.
    const size_t n = std::min(std::strlen(name), static_cast<size_t>(length - 1));
    std::memcpy(buffer, name, n);
    buffer[n] = '\0';
    return buffer;
}

int16_t FindFontByName(const char* name) {
    if (!name)
        name = "";
    const int16_t direct = IdInTable(name);
    if (direct >= 0)
        return direct;
    const int16_t recordZero = FONT_GetTable().GetFont(0).id;
    if (gResolvingSubstitute)
        return recordZero;
    gResolvingSubstitute = true;
    std::string path;
    FILE_GetFolderPath(path, 2, "fonts");
    // Binary mode hands CR through for ReadSubstitutionLine to treat. An empty path or a file that
    // does not open leads to the default.
    if (std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb")) {
        std::string line;
        while (ReadSubstitutionLine(f, line)) {
            // For the name "Helv" the line "Helv,Arial" has its comma at 4 and the substitute
            // "Arial", which answers id 2 in the built-in table.
            const size_t comma = line.find(',');
            if (comma == std::string::npos || line.compare(0, comma, name) != 0 ||
                std::strlen(name) != comma)
                continue;
            // The substitute (blanks included) is looked up in the table only: one that is not
            // there answers record 0's id, and the scan goes on while that is 0.
            const std::string substitute = line.substr(comma + 1);
            const int16_t found = IdInTable(substitute.c_str());
            const int16_t result = found >= 0 ? found : recordZero;
            if (result != 0) {
                // This early exit has to clear the flag too; left set, later lookups would no
                // longer reach the file.
                std::fclose(f);
                gResolvingSubstitute = false;
                return result;
            }
        }
        std::fclose(f);
    }
    gResolvingSubstitute = false;
    return FONT_GetDefaultIndex();
}

int16_t FONT_AddFace(const char* name) {
    if (!name || !*name)
        return -1;
    FontTable& table = FONT_GetTable();
    for (int32_t i = 0; i < table.GetCount(); ++i)
        if (std::strcmp(table.GetFont(i).name, name) == 0)
            return table.GetFont(i).id;
    // The next free index becomes the id, as after SortSystemFonts: 3 in the built-in table. When
    // the table is full AddFont refuses and the answer is -1.
    const auto index = static_cast<int16_t>(table.GetCount());
    return table.AddFont(name, index, 1, 0) ? index : -1;
}

void FONT_ResetFaces() {
    FontTable& table = FONT_GetTable();
    table.Clear();
    AddFixedRecords(table);
    table.AddFont("Arial", 2, 1, 0);
}

// ---- size items ---------------------------------------------------------------------------

TextSizeDialog* FONT_InstallSizeDialog(TextSizeDialog* dialog) {
    // The pointer is kept but not owned: the caller keeps the dialog alive while it is installed
    // and can put back the one answered here.
    TextSizeDialog* before = gSizeDialog;
    gSizeDialog = dialog;
    return before;
}

int16_t FONT_SizeItemToHeight(int16_t item, int16_t* pixelHeight, double* height) {
    // Items that set no height work on the caller's value, or on 0 without one, and still yield
    // its pixels.
    double h = height ? *height : 0.0;
    const bool metric = IsMetricUnit(GetCurrentUnit()) != 0;
    if (item < 10) {
        // Items of 0 and below fall back to 12 points. Item 6 is 18 points, so 18 / 72 = 0.25
        // inch.
        const double points = item >= 1 && item <= 9 ? kPointSizes[item - 1] : 12.0;
        h = points / 72.0;
    } else if (item >= 11 && item <= 15) {
        h = metric ? kMmHeights[item - 11] / 25.4 : kInchHeights[item - 11];
    } else if (item == kTextSizeOther) {
        char unit[64] = {};
        GetUnitName(GetCurrentUnit(), 1, unit, sizeof unit, 1);
        // The sign tells the two meanings apart: 0.25 inch goes in as -0.25 and, left alone, comes
        // back as 0.25; an answer of 18 is points and also gives 18 / 72 = 0.25.
        float value = static_cast<float>(-h);
        TextSizeDialog& dialog = gSizeDialog ? *gSizeDialog : gNoSizeDialog;
        if (!dialog.Run(&value, unit))
            return 0;
        h = value > 0.0f ? value / 72.0 : -static_cast<double>(value);
    }
    if (height)
        *height = h;
    if (pixelHeight)
        *pixelHeight = LengthToPixels(h);
    return 1;
}

int16_t FONT_HeightToSizeItems(double height, int16_t* pointItem) {
    if (pointItem) {
        *pointItem = 0;
        // The two answers are independent: in an inch document 0.25 is point item 6 (18 points)
        // and height item 15.
        const double points = height * 72.0;
        for (int16_t k = 0; k < 9; ++k)
            if (std::fabs(points - kPointSizes[k]) <= 0.001) {
                *pointItem = static_cast<int16_t>(k + 1);
                break;
            }
    }
    if (IsMetricUnit(GetCurrentUnit())) {
        // With the tolerance of 0.1 mm, 0.197 inch is 5.0038 mm and matches item 12.
        const double mm = height * 25.4;
        for (int16_t k = 0; k < 5; ++k)
            if (std::fabs(mm - kMmHeights[k]) <= 0.1)
                return static_cast<int16_t>(11 + k);
    } else {
        for (int16_t k = 0; k < 5; ++k)
            if (std::fabs(height - kInchHeights[k]) <= 0.001)
                return static_cast<int16_t>(11 + k);
    }
    return kTextSizeOther;
}
