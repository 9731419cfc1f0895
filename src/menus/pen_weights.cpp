// The pen weight table.
#include "menus/pen_weights.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/numeric_helpers.h"
#include "base/text_utils.h"
#include "menus/menu_bar.h"
#include "menus/pen_defaults.h"
#include "menus/pen_menu_commands.h"

namespace {

// The submenu that PEN_ReloadWeights renames; its items from 1 on line up with the weight ids from
// 1 on.
constexpr int16_t kLineWeightMenu = 189;

// Used entries stand at the front without gaps, so the ids run from 1 up to the number of weights,
// and free entries keep id 0.
PenWeightEntry gWeights[PEN_MAX_WTS];

// The width is in the list's own unit, millimeters or inches; PEN_LoadWeights converts it when it
// copies the list into the table.
struct BuiltIn {
    const char* name;
    double width;
};
const BuiltIn kMetric[PEN_MAX_WTS] = {{"0.18mm", 0.18}, {"0.25", 0.25}, {"0.35", 0.35},
                                      {"0.50", 0.50},   {"0.70", 0.70}, {"1.00", 1.00},
                                      {"1.40", 1.40},   {"2.00", 2.00}};
const BuiltIn kImperial[PEN_MAX_WTS] = {{"0.002\"", 0.002}, {"0.005", 0.005}, {"0.010", 0.010},
                                        {"0.016", 0.016},   {"0.020", 0.020}, {"0.032", 0.032},
                                        {"0.040", 0.040},   {"0.050", 0.050}};

// The width must already be in inches. Index 0 becomes id 1, which leaves id 0 to mark a free
// entry.
void Fill(int index, const char* name, float width) {
    PenWeightEntry& e = gWeights[index];
    e.id = static_cast<int16_t>(index + 1);
    StrCopyN(e.name, name, kPenWeightNameSize);
    e.width = width;
}

}  // namespace

void PEN_LoadWeights(const IniFile& ini) {
    const bool metric = IsMetricUnit(-1) != 0;
    const char* section = metric ? "MetricPens" : "ImperialPens";
    // Clearing first keeps weights of an earlier load from surviving a shorter list: with three
    // usable keys, entries 3 to 7 stay free and the menu filling stops at id 4.
    for (PenWeightEntry& e : gWeights)
        e = PenWeightEntry();
    std::vector<std::string> keys;
    ini.GetSectionEntries(section, keys);
    int count = 0;
    // A rejected key uses up no position: if the second of three keys is unusable, the third gets
    // id 2.
    for (const std::string& key : keys) {
        if (count >= PEN_MAX_WTS)
            break;  // the table is full: later keys are ignored
        const double value = ini.GetDFLOAT(section, key.c_str(), 0.0);
        // Only a finite width above 0 (also as a float in inches) takes a place.
        if (!(std::isfinite(value) && value > 0.0))
            continue;
        // The second test is needed because narrowing can lose the value: 1e-60 is above 0 as a
        // double but 0 as a float.
        const float inches = static_cast<float>(UnitsToInches(value, -1));
        if (!(std::isfinite(inches) && inches > 0.0f))
            continue;
        Fill(count, key.c_str(), inches);
        ++count;
        if (count >= PEN_MAX_WTS)
            LOGGER_Assert("Cnt < PEN_MAX_WTS", __FILE__, __LINE__);
    }
    if (count > 0)
        return;
    // The built-in list replaces the section only as a whole, never to top up a short one. The
    // metric 0.25 is stored as 0.25 / 25.4, about 0.0098 inches.
    const BuiltIn* list = metric ? kMetric : kImperial;
    const int16_t unit = metric ? kUnitMillimeters : kUnitInches;
    for (int i = 0; i < PEN_MAX_WTS; ++i)
        Fill(i, list[i].name, static_cast<float>(UnitsToInches(list[i].width, unit)));
}

// The table must be loaded before the menu is filled, since the item texts come from it.
void PEN_ReloadWeights() {
    std::string path;
    FILE_GetIniFilePath(path, 2, 0);
    {
        IniFile ini(path);
        PEN_LoadWeights(ini);
    }
    PEN_FillWeightMenu(kLineWeightMenu, 1, -1);
    PEN_RefreshMenus(1);
}

// Id 0 matches the first free entry, if there is one. Its width 0 and empty name give
// PEN_GetWeightValue and PEN_GetWeightName the same answers as no entry.
const PenWeightEntry* PEN_FindWeight(int16_t id) {
    for (const PenWeightEntry& e : gWeights)
        if (e.id == id)
            return &e;
    return nullptr;
}

float PEN_GetWeightValue(int16_t id) {
    const PenWeightEntry* e = PEN_FindWeight(id);
    return e ? e->width : 0.0f;
}

const char* PEN_GetWeightName(int16_t id, char* buffer, int32_t length) {
    const PenWeightEntry* e = PEN_FindWeight(id);
    // A very thin weight has no name here: 0.002 mm is about 0.00008 inches, within the tolerance
    // of 0.
    if (!e || e->name[0] == 0 || PEN_WeightEntryHasWidth(e, 0.0f))
        return nullptr;
    if (buffer && length > 0) {
        StrCopyN(buffer, e->name, static_cast<uint32_t>(length));
        return buffer;
    }
    return e->name;
}

// A pen's signed weight has to be negated before the call: -0.01 answers false even for an entry
// of 0.01 inches.
bool PEN_WeightEntryHasWidth(const PenWeightEntry* entry, float w) {
    return entry && w >= 0.0f && !FltNotEqual(entry->width, w);
}

bool PEN_WeightHasWidth(int16_t id, float w) { return PEN_WeightEntryHasWidth(PEN_FindWeight(id), w); }

void PEN_FillWeightMenu(int16_t menuId, int16_t firstItem, int16_t /*unused*/) {
    for (int16_t n = 0; n < PEN_MAX_WTS; ++n) {
        const int16_t id = static_cast<int16_t>(firstItem + n);
        const char* name = PEN_GetWeightName(id, nullptr, 0);
        // Items from here on keep the texts they had.
        if (!name)
            return;
        qenMenuBar::SetItemText(menuId, id, name);
    }
}

const PenWeightEntry* PEN_WeightTable() { return gWeights; }
