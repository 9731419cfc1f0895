// Hatch patterns: a pattern as families of parallel lines (the hatch layers) with their
// direction, spacing, phase and dash cycle; the pattern library read from XHatch.ini as a tree
// of lists; the "PatternSpec" text of a layer's dashes; and the current pattern new hatches take.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/pt3d.h"

class IniFile;

struct HatchLayer {
    static constexpr int kMaxDashes = 8;
    static constexpr double kMinDash = 0.0001;

    // Positions 0, 2, 4, 6 are dashes, 1, 3, 5, 7 gaps; the cycle is the leading run of entries
    // above kMinDash.
    double dashes[kMaxDashes] = {1.0, 0, 0, 0, 0, 0, 0, 0};
    double origXOffset = 0.0;
    double origYOffset = 0.0;
    double layerRotation = 0.0;  // degrees
    double layerHeight = 1.0;
    uint32_t lineCnt = 1;
    double lineSpacing = 0.0;

    HatchLayer();
    // Parses a dash cycle ("SOLID", "DASHED", numbers, separated by commas; null is "SOLID").
    // The answer reports the last piece; the dashes are replaced whatever it is.
    bool SetPatternSpec(const char* text);
    int GetDashCount() const;
    double GetPeriod() const;
    void ClearDashes();
    bool AppendDash(double value);
};

struct HatchPattern {
    char name[64] = {};
    Pt3D origin;
    Pt3D normal;
    Pt3D xAxis{1, 0, 0};
    Pt3D yAxis{0, 1, 0};
    double scale = 1.0;
    double rotation = 0.0;  // degrees
    std::vector<HatchLayer> layers;

    void SetName(const char* text);
    void CopyFrom(const HatchPattern& source) { *this = source; }
};

struct ItemList;

// An entry of a library list: a group (children) or a pattern.
struct HatchPatternItem {
    ItemList* owner = nullptr;
    std::string key;          // the section it refers to
    std::string displayName;  // the text shown
    std::unique_ptr<ItemList> children;
    std::unique_ptr<HatchPattern> pattern;
};

struct ItemList {
    std::string name;  // the section this list was read from
    int32_t selected = 0;
    ItemList* parent = nullptr;
    int32_t parentIndex = -1;
    std::vector<HatchPatternItem> items;

    bool HasKey(const std::string& key) const;
    void Clear() { items.clear(); }
};

// The library (the root list) and the current pattern of new hatches.
ItemList& HatchLibrary();
HatchPattern& CurrentHatchPattern();

// Where XHatch.ini is read (the settings file; a path set here instead, empty to go back).
void HatchPattern_SetLibraryPath(const std::string& path);
std::string HatchPattern_LibraryPath();

// Fills the list (null: the library) from XHatch.ini: "Standards" (three levels), else
// "UserStandard" (two), else "UserHatch" (one). Without keep the list is emptied first.
// True when an item was added.
bool HatchPattern_LoadList(ItemList* list, bool keep);
bool HatchPattern_ReadListSection(ItemList* list, const std::string& section, const IniFile& ini,
                                  int level);
// Loads a pattern section (its layers appended; scale, rotation and name set on success).
bool HatchPattern_Load(HatchPattern* pattern, const std::string& section);
bool HatchPattern_ReadLayers(HatchPattern* pattern, const std::string& section, const IniFile& ini);
// Gives the current pattern the named one (null: "ISOIron"), falling back to "ISOIron", when
// it has no name yet.
void HatchPattern_EnsureCurrent(const char* name);
// Depth first through the tree: the pattern item whose key equals the name ignoring case.
bool HatchPattern_FindInTree(const ItemList& list, const char* name, const HatchPatternItem** out);
// Back to an empty library and an empty current pattern (shut-down and tests).
void HatchPattern_Reset();
