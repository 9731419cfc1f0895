// The hatch-pattern library, the dash-cycle parser and the current pattern.
#include "drafting/hatch_pattern.h"

#include <cstring>
#include <strings.h>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "calc/eval_expression.h"

namespace {

constexpr size_t kNameLength = 63;
constexpr int16_t kHatchFile = 11;

std::string gLibraryPath;

std::string Cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return std::string();
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool SameKey(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The entry's value; false when the section or the entry is missing.
bool Entry(const IniFile& ini, const std::string& section, const std::string& key, std::string& value) {
    bool missing = false;
    std::string v = ini.GetString(section.c_str(), key.c_str(), std::string(), &missing);
    if (missing)
        return false;
    value = v;
    return true;
}

}  // namespace

// ---- layers ----------------------------------------------------------------------------------

HatchLayer::HatchLayer() { SetPatternSpec("SOLID"); }

int HatchLayer::GetDashCount() const {
    int n = 0;
    while (n < kMaxDashes && dashes[n] > kMinDash)
        ++n;
    return n;
}

double HatchLayer::GetPeriod() const {
    double sum = 0.0;
    for (double d : dashes)
        sum += d;
    return sum;
}

void HatchLayer::ClearDashes() {
    for (double& d : dashes)
        d = 0.0;
}

bool HatchLayer::AppendDash(double value) {
    const int at = GetDashCount();
    if (!(value > kMinDash) || at >= kMaxDashes)
        return false;
    dashes[at] = value;
    return true;
}

bool HatchLayer::SetPatternSpec(const char* text) {
    std::string spec = Cut(text ? text : "SOLID", 255);
    ClearDashes();
    bool result = false;
    size_t at = 0;
    while (at <= spec.size()) {
        const size_t comma = spec.find(',', at);
        const std::string piece = spec.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (piece.empty())
            break;
        const std::string word = Trim(piece);
        double value = 0.0;
        const char* end = nullptr;
        if (!word.empty() && EvalExpression(word.c_str(), &end, &value) && (!end || *end == 0)) {
            result = AppendDash(value);
        } else if (SameKey(word, "SOLID")) {
            result = AppendDash(1.0);
        } else if (SameKey(word, "DASHED")) {
            const bool first = AppendDash(0.5);
            result = AppendDash(0.5) && first;
        } else {
            result = false;
            break;
        }
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return result;
}

void HatchPattern::SetName(const char* text) {
    std::memset(name, 0, sizeof name);
    if (text)
        std::strncpy(name, text, kNameLength);
}

bool ItemList::HasKey(const std::string& key) const {
    for (const HatchPatternItem& item : items)
        if (SameKey(item.key, key))
            return true;
    return false;
}

// ---- the library -----------------------------------------------------------------------------

ItemList& HatchLibrary() {
    static ItemList library;
    return library;
}

HatchPattern& CurrentHatchPattern() {
    static HatchPattern current;
    return current;
}

void HatchPattern_SetLibraryPath(const std::string& path) { gLibraryPath = path; }

std::string HatchPattern_LibraryPath() {
    if (!gLibraryPath.empty())
        return gLibraryPath;
    std::string path;
    FILE_GetIniFilePath(path, 2, kHatchFile);
    return path;
}

bool HatchPattern_ReadLayers(HatchPattern* pattern, const std::string& section, const IniFile& ini) {
    if (!pattern)
        return false;
    std::string names;
    if (!Entry(ini, section.c_str(), "HatchLayers", names))
        return false;
    names = Cut(names, 511);
    bool result = false;
    size_t at = 0;
    while (at <= names.size()) {
        const size_t comma = names.find(',', at);
        const std::string layerName =
            Trim(names.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        at = comma == std::string::npos ? names.size() + 1 : comma + 1;
        if (layerName.empty())
            continue;
        HatchLayer layer;
        const char* s = layerName.c_str();
        layer.layerHeight = ini.GetDFLOAT(s, "LayerHeight", 0.0);
        if (!(layer.layerHeight > 0.0))
            continue;
        layer.origXOffset = ini.GetDFLOAT(s, "OrigXOffset", 0.0);
        layer.origYOffset = ini.GetDFLOAT(s, "OrigYOffset", 0.0);
        layer.layerRotation = ini.GetDFLOAT(s, "LayerRotation", 0.0);
        layer.lineCnt = ini.GetUINT16(s, "LineCnt", 1);
        if (layer.lineCnt > 1) {
            layer.lineSpacing = ini.GetDFLOAT(s, "LineSpacing", 0.0);
            if (!(layer.lineSpacing > 0.0))
                continue;
        }
        std::string spec = "SOLID";
        Entry(ini, s, "PatternSpec", spec);
        if (layer.SetPatternSpec(Cut(spec, 127).c_str())) {
            pattern->layers.push_back(layer);
            result = true;
        }
    }
    return result;
}

bool HatchPattern_Load(HatchPattern* pattern, const std::string& section) {
    const std::string path = HatchPattern_LibraryPath();
    if (!pattern || path.empty())
        return false;
    IniFile ini(path, false);
    if (!HatchPattern_ReadLayers(pattern, section, ini))
        return false;
    pattern->scale = ini.GetDFLOAT(section.c_str(), "DefHatchScale", 1.0);
    pattern->rotation = ini.GetDFLOAT(section.c_str(), "DefHatchRotation", 0.0);
    pattern->SetName(section.c_str());
    return true;
}

bool HatchPattern_ReadListSection(ItemList* list, const std::string& section, const IniFile& ini,
                                  int level) {
    if (!list || level < 1)
        return false;
    list->name = Cut(section, kNameLength);
    std::vector<std::string> keys;
    ini.GetSectionEntries(section.c_str(), keys);
    bool result = false;
    for (const std::string& rawKey : keys) {
        if (list->HasKey(rawKey))
            continue;
        HatchPatternItem item;
        item.owner = list;
        item.key = Cut(rawKey, kNameLength);
        std::string shown;
        Entry(ini, section.c_str(), rawKey.c_str(), shown);
        if (level == 1) {
            std::string name;
            if (Entry(ini, rawKey.c_str(), "Name", name))
                shown = name;
            item.displayName = Cut(shown, kNameLength);
            auto pattern = std::make_unique<HatchPattern>();
            if (!HatchPattern_ReadLayers(pattern.get(), rawKey, ini))
                continue;
            pattern->scale = ini.GetDFLOAT(rawKey.c_str(), "DefHatchScale", 1.0);
            pattern->rotation = ini.GetDFLOAT(rawKey.c_str(), "DefHatchRotation", 0.0);
            pattern->SetName(item.key.c_str());
            item.pattern = std::move(pattern);
            list->items.push_back(std::move(item));
            result = true;
        } else {
            item.displayName = Cut(shown, kNameLength);
            auto children = std::make_unique<ItemList>();
            // A list that names itself (or an ancestor) would never end: the levels bound it.
            if (!HatchPattern_ReadListSection(children.get(), rawKey, ini, level - 1))
                continue;
            item.children = std::move(children);
            list->items.push_back(std::move(item));
            HatchPatternItem& added = list->items.back();
            added.children->parent = list;
            added.children->parentIndex = static_cast<int32_t>(list->items.size() - 1);
            result = true;
        }
    }
    // Items own their lists by value: the owners are set once the vector stops moving.
    for (HatchPatternItem& item : list->items) {
        item.owner = list;
        if (item.children)
            item.children->parent = list;
    }
    return result;
}

bool HatchPattern_LoadList(ItemList* list, bool keep) {
    ItemList& target = list ? *list : HatchLibrary();
    if (!keep)
        target.Clear();
    const std::string path = HatchPattern_LibraryPath();
    if (path.empty())
        return false;
    IniFile ini(path, false);
    if (HatchPattern_ReadListSection(&target, "Standards", ini, 3))
        return true;
    if (HatchPattern_ReadListSection(&target, "UserStandard", ini, 2))
        return true;
    return HatchPattern_ReadListSection(&target, "UserHatch", ini, 1);
}

void HatchPattern_EnsureCurrent(const char* name) {
    HatchPattern& current = CurrentHatchPattern();
    if (current.name[0])
        return;
    HatchPattern loaded;
    if (HatchPattern_Load(&loaded, name && *name ? name : "ISOIron")) {
        current = loaded;
        return;
    }
    HatchPattern fallback;
    if (HatchPattern_Load(&fallback, "ISOIron"))
        current = fallback;
}

bool HatchPattern_FindInTree(const ItemList& list, const char* name, const HatchPatternItem** out) {
    if (!name)
        return false;
    for (const HatchPatternItem& item : list.items) {
        if (item.children) {
            if (HatchPattern_FindInTree(*item.children, name, out))
                return true;
        } else if (item.pattern && SameKey(item.key, name)) {
            if (out)
                *out = &item;
            return true;
        }
    }
    return false;
}

void HatchPattern_Reset() {
    HatchLibrary().Clear();
    HatchLibrary().selected = 0;
    CurrentHatchPattern() = HatchPattern();
}
