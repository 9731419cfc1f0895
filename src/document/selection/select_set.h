// The selection set of the program (gSelect) with its filter, the hit records of the current
// pick (gHitList), the filter of the last pick (gDefaultFilter) and the redraw bracket. The
// set keeps each selected entity's highlight byte and its items (SelList) consistent: an item
// records which sub-elements (vertices, faces, edges) of an entity were picked and where.
//
// The picks themselves (reading the mouse, click and box selection) are the interface's: their
// members are declared here and defined in src/select (pick.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "base/qen_list.h"
#include "document/hit_tests.h"
#include "document/selection/sel_hit.h"
#include "math/pt3d.h"

class EntData;

constexpr int32_t kSelTypeFlags = 41;
constexpr int32_t kSelColorFlags = 513;
// The colour flag of pens that match no named colour.
constexpr int32_t kSelOtherColor = 512;
// Hit records of one pick.
constexpr int32_t kSelHitRecords = 10;

// The filter of a pick: which entity types and colours it admits and its options. Commands
// copy the set's own filter and narrow the copy; the set's own type and colour flags always
// apply on top of the copy. Never written to files.
struct SelFilter {
    SelFilter();
    uint8_t typeFlags[kSelTypeFlags];    // flag n admits type code n; 1 stands for all curves
    uint8_t colorFlags[kSelColorFlags];  // flag i admits named colour i; 512 every other colour
    uint8_t pickHidden = 0;      // entities whose shown byte is 0 can be hit
    uint8_t multiHit = 0;        // record every vertex or segment hit, not only the first
    uint8_t clearOnEnd = 0;      // the pick loop empties the selection when it ends
    uint8_t useHighlighted = 0;  // the pick takes the highlighted entities first
    uint8_t pickLocked = 0;      // locked entities can be hit
    uint8_t selectMode = 1;      // 1 replace, 2 add (highlight 1 is not hit), 4 probe
    uint8_t subtype = 0;         // non-zero: only that subtype, skipping layer and colour tests
    // Sub-element picks of solids and surfaces: 2 edges, 4 faces, 16 both; the kernel pick
    // reads the other bits (0x1 or 0x20 vertices, then 0x4, 0x8 or 0x20 a ray).
    uint32_t pickFlags = 32;
    uint8_t reselect = 0;        // a hit on a selected entity keeps it instead of toggling off
    int16_t requiredCount = 1;   // items the pick loop waits for (0: one press)
    int16_t maxCount = 32000;
    uint8_t pickVertices = 0;    // the base hit test tries the vertices first
    uint8_t pickSegments = 1;    // the base hit test tries the display segments
    uint8_t multiPrompt = 1;
    uint8_t pickCursor = 1;      // pick cursor while the pick runs
    uint8_t nearestOnly = 0;     // a click keeps only the hit nearest to the eye
    uint8_t endOnIdle = 0;
    uint8_t offerSketch = 0;
    uint8_t crossingTolerance = 0;
};

// Operations of SelFilter_Set.
constexpr int16_t SELF_CLEAR_ALL = 0;
constexpr int16_t SELF_SET = 1;
constexpr int16_t SELF_CLEAR = 2;
constexpr int16_t SELF_ONLY = 3;

// 0 clears all type flags; 1 sets flag n; 2 clears it; 3 clears all and sets it. Flag 1 carries
// the curve flags 8-13, 16 and 17 with it. A flag outside 0..40 changes nothing (answer 0).
int16_t SelFilter_Set(SelFilter* filter, int16_t n, int16_t op);
// Copies the filter into gDefaultFilter.
void SelFilter_SetDefault(const SelFilter* filter);

class SelectSet {
public:
    static constexpr int32_t kFirstCapacity = 1000;

    // Capacity 1000, every slot and hit record prepared, the filter at its defaults (copied
    // into gDefaultFilter), selection-active 1, point-selection switch 1.
    SelectSet();
    ~SelectSet();
    SelectSet(const SelectSet&) = delete;
    SelectSet& operator=(const SelectSet&) = delete;

    // ---- items --------------------------------------------------------------------------------
    int32_t GetCount() const { return count; }
    int32_t GetCapacity() const { return capacity; }
    SelHit* Item(int32_t i) { return i >= 0 && i < count ? &list[static_cast<size_t>(i)] : nullptr; }
    EntData* ItemEntity(int32_t i) { return Item(i) ? Item(i)->entity : nullptr; }
    // Index of the first item of the entity, -1 when it has none.
    int32_t FindItem(const EntData* entity) const;
    // Adds a copy of the hit with the highlight value (see the selection rules); 0 when it was
    // refused (a duplicate, a full set, a failed copy).
    int16_t AddItem(const SelHit* hit, int16_t highlight, int16_t duplicatesAllowed);
    // Grows the items array three times (message 910 while it grows); 0 when memory ran out.
    int16_t Grow();
    // Removes the index (-1: the entity's first item) from the entity's items; the item goes
    // when its list becomes empty. Answers whether an item was removed.
    bool RemoveIndex(EntData* entity, int32_t index);
    // Removes the item at position i (later items move down).
    void RemoveItemAt(int32_t i);
    // Makes the first n filled slots the items (n within 0 and the capacity; the slots past the
    // count keep what they held). Callers that show one item alone for a moment put the count
    // and that item back afterwards.
    void SetCount(int32_t n) { count = n < 0 ? 0 : n > capacity ? capacity : n; }
    SelHit* Slot(int32_t i) { return i >= 0 && i < capacity ? &list[static_cast<size_t>(i)] : nullptr; }

    // ---- selecting ----------------------------------------------------------------------------
    // True when the entity passes the filter (force skips the locked-layer test only).
    bool FilterAccepts(EntData* entity, const SelFilter* filter, int16_t force) const;
    void DeselectAll(int16_t bracket);
    // Selects one entity (no duplicates): clear-first empties the selection first.
    void SelectEntity(EntData* entity, int16_t clearFirst = 0, int16_t highlight = 1,
                      int16_t bracket = 1);
    // Force 2 also erases hidden entities; remove-items takes the entity's items out.
    void DeselectEntity(EntData* entity, int16_t force, int16_t removeItems, int16_t bracket);
    // Removes the first item of the entity.
    void RemoveEntity(EntData* entity, int16_t bracket);
    void SelectLast();
    // Mode 1 works without an active selection tool, 2 takes the set's own filter first; kind
    // 0 every entity, 1, 4, 15, 33 or 39 that category only. Ends with break state 101.
    int16_t SelectAllMatching(int16_t mode, int16_t kind);
    // Extends the selection along curves joined end to end (ends within 1e-6).
    int16_t SelectChain();
    int16_t SplitMultiIndexItems();
    // Items of the type (4 solids, 15 kernel surfaces, 22 groups) become curve items: the
    // edge and face indices of a solid or surface item name its edge curves (the item takes the
    // first, further ones are appended), a group item its curve members. Other types change
    // nothing (src/select/select_curves.cpp). 1.
    int16_t ReplaceByEdgeCurves(int16_t type);
    // The face ids picked on selected entities of the type (face hits, kind 6) added to each
    // entity's references as role 6 (select_faces.cpp). The number of ids added.
    int32_t MarkSelectedFaces(int32_t type);
    uint8_t GetSourceFlag() const { return pointSelect; }
    void SetSourceFlag(uint8_t value) { pointSelect = value; }

    // ---- picking (src/select) ------------------------------------------------------------------
    bool Pick(const SelFilter* filter, int16_t unused, uint8_t readMode);
    bool PickAtPoint(const SelFilter* filter, const int16_t* rect, int16_t click, int16_t mode,
                     int32_t chooserArg, const char* chooserText);
    int16_t CollectAtPoint(const SelFilter* filter, const int16_t* rect, qenList* out);
    // The topmost entity the filter admits under the pick rectangle (a click's test, nothing
    // selected or highlighted); its hit (face id, point) into out when given. Null when none.
    EntData* FirstAtPoint(const SelFilter* filter, const int16_t* rect, SelHit* out);
    bool PickInWindow(const SelFilter* filter);
    int16_t HitTestAll(int16_t x, int16_t y, const double* box, const SelFilter* filter,
                       int16_t mode, int32_t chooserArg, const char* chooserText);
    int16_t BoxSelect(const double* box, const SelFilter* filter);
    bool EntityInBox(const SelFilter* filter, EntData* entity, const double* box, SelHit* hit);
    int16_t ApplyHit(const SelFilter* filter, EntData* entity, SelHit* hit, int16_t markFlag);
    bool DeselectSubEntity(EntData* entity, int32_t id);
    bool ToggleRefs(EntData* entity, int32_t n, const int32_t* ids, int16_t redraw);
    int32_t TakeHighlighted(const SelFilter* filter);
    // The curves near a point as items, nearest first (in the view's projection), without
    // highlighting them.
    int16_t PickNearestCurves(const Pt3D& point, const SelFilter* filter);
    // Puts the entity into the items by the distance of its point from the given one.
    void InsertByDistance(EntData* entity, const Pt3D& nearest, const Pt3D& point);
    // The pick loop's first event hook while it takes several picks: Shift held keeps it going.
    static int16_t MultiPickHook(int16_t code);
    // Adds clicks and boxes with the last pick's filter until Shift is released.
    int16_t PickMoreLoop();

    // ---- state ------------------------------------------------------------------------------------
    int16_t selectionActive = 1;   // a selection tool or a pick runs
    SelFilter filter;              // the user's selection mask
    SelHit* hitList = nullptr;     // gHitList
    int16_t hitCount = 0;
    int16_t chooserShown = 0;
    int16_t featureFace = 0;
    std::vector<int32_t> featureFaces;  // DEFeatureFaces
    uint8_t pointSelect = 1;       // the point-selection switch (Edit menu item 11)

private:
    int32_t capacity = 0;
    int32_t count = 0;
    SelHit* list = nullptr;        // SelList, capacity records
};

// The selection set; null before start-up and after shut-down.
extern SelectSet* gSelect;
// The 10 hit records of the current pick (owned by the set; null without one).
extern SelHit* gHitList;
// The filter of the last pick.
extern SelFilter gDefaultFilter;
// Makes a fresh selection set (tests and start-up); Select_Destroy deletes it and resets the
// bracket and the default filter.
void Select_Create();
void Select_Destroy();

// Clears the highlight of every undeleted member of a group and redraws it.
void Group_UnhighlightMembers(EntData* group);
// Whether an entity counts as selected: displayable and highlighted or with references.
bool Select_IsSelected(EntData* entity);
// Number of selected entities; with onlyAny 0 it stops at the first and answers 1.
int32_t Select_Count(int16_t onlyAny);
// Appends the selected entities (source 0: document order; else item order) to the list.
int16_t Select_CollectSelected(int16_t source, qenList* out);
// Rebuilds the items from the highlighted entities.
int16_t Select_SelectHighlighted();
// 1 opens a deferred-redraw bracket, 2 closes one (the outermost end refreshes the menus and
// panels that mirror the selection), 3 resets the count.
void Select_RedrawBracket(int16_t step);
int32_t Select_BracketDepth();
// Whether the entity belongs to the drawing view being edited (the model when none is).
bool Select_InCurrentDrawingView(const EntData* entity);
// The preference store's selection-marks switch: 0 lets highlighted entities show their marks.
int16_t Select_MarksSwitch();
void Select_SetMarksSwitch(int16_t value);
// Draws (mode 1, 2, 10: inverted) or erases (0, -2, -10) the selection marks through the
// drawing target.
void Select_DrawMarksThroughTarget(EntData* entity, int16_t mode);
