// The font table.
#include "entities/text_fonts.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "entities/app_fonts.h"

namespace {

FontRecord MakeRecord(const char* name, int16_t id, bool trueType) {
    FontRecord r;
    std::strncpy(r.name, name ? name : "", sizeof(r.name) - 1);
    r.id = id;
    r.trueType = trueType;
    return r;
}

std::vector<FontRecord> FixedRecords() {
    return {MakeRecord("MS Sans Serif", 0, false), MakeRecord("Plotter", kFontPlotterId, false)};
}

std::vector<FontRecord>& Table() {
    static std::vector<FontRecord> table = [] {
        auto t = FixedRecords();
        t.push_back(MakeRecord("Arial", 2, true));
        return t;
    }();
    return table;
}

}  // namespace

const FontRecord* FontTable_Get(int16_t index) {
    if (index < 0 || static_cast<size_t>(index) >= Table().size())
        return nullptr;
    return &Table()[static_cast<size_t>(index)];
}

int16_t FontTable_Count() { return static_cast<int16_t>(Table().size()); }

void FontTable_ResetToFixed() { Table() = FixedRecords(); }

int16_t FontTable_Append(const char* name, int16_t id, bool trueType) {
    if (Table().size() >= 32000)
        return -1;
    Table().push_back(MakeRecord(name, id, trueType));
    return static_cast<int16_t>(Table().size() - 1);
}

int16_t FontTable_FindAfterFixed(const char* name) {
    if (!name)
        return -1;
    for (size_t i = kFontSystemRecords; i < Table().size(); ++i)
        if (std::strcmp(Table()[i].name, name) == 0)
            return static_cast<int16_t>(i);
    return -1;
}

void FontTable_SortAndRenumber() {
    auto& t = Table();
    if (t.size() <= static_cast<size_t>(kFontSystemRecords))
        return;
    std::stable_sort(t.begin() + kFontSystemRecords, t.end(),
                     [](const FontRecord& a, const FontRecord& b) {
                         if (a.trueType != b.trueType)
                             return a.trueType;
                         return std::strcmp(a.name, b.name) < 0;
                     });
    for (size_t i = kFontSystemRecords; i < t.size(); ++i) {
        t[i].id = static_cast<int16_t>(i);
        if (std::strcmp(t[i].name, "MS Sans Serif") == 0)
            t[0].id = static_cast<int16_t>(i);
    }
}

int16_t FindFontByName(const char* name) {
    if (name) {
        const auto& t = Table();
        for (size_t i = 0; i < t.size(); ++i)
            if (strcasecmp(t[i].name, name) == 0)
                return static_cast<int16_t>(i);
    }
    return FONT_GetDefaultIndex();
}

const char* GetFontNameById(int16_t fontId) {
    for (const FontRecord& r : Table())
        if (r.id == fontId)
            return r.name;
    return "UNDEFINED";
}

int16_t FONT_AddFace(const char* name) {
    if (!name || !*name)
        return -1;
    const auto& t = Table();
    for (size_t i = 0; i < t.size(); ++i)
        if (strcasecmp(t[i].name, name) == 0)
            return t[i].id;
    const auto index = static_cast<int16_t>(t.size());
    return FontTable_Append(name, index, true) < 0 ? -1 : index;
}

void FONT_ResetFaces() {
    FontTable_ResetToFixed();
    FontTable_Append("Arial", 2, true);
}

void PlotterFonts_Free() {}
