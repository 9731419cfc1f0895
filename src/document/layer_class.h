// LayerClass: the layer tree of a document (layers and groups numbered from 1 under the root
// item 0), the current and dimension layers, the inherited states (shown, locked, selectable,
// layer colour), names and paths, the walks over the tree and the layer commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "document/document.h"

class qenList;

// Item kinds (low byte of the flags).
constexpr uint32_t LAYER_KIND_ROOT = 0;
constexpr uint32_t LAYER_KIND_SYSTEM = 1;
constexpr uint32_t LAYER_KIND_DRAWING = 2;
constexpr uint32_t LAYER_KIND_GROUP = 4;
// State bits of the flags.
constexpr uint32_t LAYER_SELECTABLE = 0x08000000;
// Bits of the selection mask palette while it runs (whether the layer has a row, and had one
// before the latest scan); never stored.
constexpr uint32_t LAYER_LISTED = 0x02000000;
constexpr uint32_t LAYER_LISTED_BEFORE = 0x04000000;
constexpr uint32_t LAYER_RUNTIME_BITS = LAYER_LISTED | LAYER_LISTED_BEFORE;
constexpr uint32_t LAYER_CURRENT = 0x10000000;
constexpr uint32_t LAYER_SHOWN = 0x20000000;
constexpr uint32_t LAYER_LOCKED = 0x40000000;
constexpr uint32_t LAYER_COLOR = 0x80000000;
// No layer.
constexpr uint16_t LAYER_NONE = 0xFFFF;

struct LayerItem {
    uint16_t parent = LAYER_NONE;  // number of the parent item; none for the root
    uint16_t number = LAYER_NONE;
    std::string name;              // empty: the default name
    RGB8 color;
    uint32_t flags = 0;
    dsLineFont pen;
    int32_t childNameCounter = 1;  // next number of the made-up names of its children
    bool penFollowsLayer = false;
    uint8_t attributeByte = 0;
    // Tree links (not owning).
    LayerItem* up = nullptr;
    LayerItem* prev = nullptr;
    LayerItem* next = nullptr;
    LayerItem* firstChild = nullptr;
};

class LayerClass {
public:
    // A tree holding the root item "ROOT" (number 0); with createDefaults also the layers
    // "Construction" (1), "Dimension" (2) and a third one (3), which is current.
    LayerClass(int16_t createDefaults, int16_t beep);
    virtual ~LayerClass();
    LayerClass(const LayerClass&) = delete;
    LayerClass& operator=(const LayerClass&) = delete;

    // Deletes every item and builds the root again (and the default layers when asked).
    void Reset(int16_t createDefaults, int16_t beep);
    virtual bool CreateDefaultLayers(int16_t beep);

    // Finds or creates an item of a kind under parent (0 the root): a direct child of that kind
    // with the name is answered as it is; else a new item takes the lowest free number. -1 for
    // a bad kind or an unknown parent. Without a name, one is made up.
    int32_t AddItem(uint32_t kind, const char* name, uint16_t parent, int16_t notify = 0,
                    bool penFollows = false, const dsLineFont* pen = nullptr,
                    uint8_t attributeByte = 0);
    int32_t AddLayer(const char* name, uint16_t parent, int16_t notify = 0, uint8_t attributeByte = 0) {
        return AddItem(LAYER_KIND_DRAWING, name, parent, notify, false, nullptr, attributeByte);
    }
    int32_t AddSystemLayer(const char* name, uint16_t parent, int16_t notify = 0) {
        return AddItem(LAYER_KIND_SYSTEM, name, parent, notify);
    }
    LayerItem* GetLayerItem(uint16_t number);
    const LayerItem* GetLayerItem(uint16_t number) const;
    bool FindItem(uint16_t number) const { return GetLayerItem(number) != nullptr; }
    uint8_t GetItemKind(uint16_t number) const;
    int32_t GetParentLayer(uint16_t number) const;
    bool IsDescendant(uint16_t number, int32_t ancestor, int32_t maxDepth = 0,
                      int32_t* depthOut = nullptr) const;
    bool IsSameOrAncestor(uint16_t ancestor, uint16_t number) const;
    bool MoveUp(uint16_t number);
    bool MoveDown(uint16_t number);
    // Refuses unknown numbers, the root and the current layer; entities on the removed layers
    // are deleted (or moved to the current layer when consumed and linked).
    bool RemoveLayer(uint16_t number, int16_t notify, int16_t confirmIfUsed);

    // Walks: the next item after from in pre-order (deep) or over siblings, of a kind in mask,
    // strictly below root (-1 the whole tree); LAYER_NONE at the end.
    uint16_t GetFirstLayer(uint32_t mask, int16_t deep, int32_t root) const;
    uint16_t GetNextLayer(uint16_t from, uint32_t mask, int16_t deep, int32_t root) const;
    int32_t CollectLayers(qenList* list, uint32_t mask, int16_t deep, int32_t root) const;
    int32_t CountLayers(uint32_t mask, int16_t deep, int32_t root) const;
    int32_t CountDrawingLayers(int16_t deep, int32_t root) const { return CountLayers(LAYER_KIND_DRAWING, deep, root); }
    // The first item of the walk whose (default) name equals name exactly; -1 when none.
    int32_t FindByName(const char* name, uint32_t mask, int16_t deep = 1, int32_t root = -1) const;
    int32_t FindLayer(const char* name, int16_t deep = 1, int32_t root = -1) const { return FindByName(name, LAYER_KIND_DRAWING, deep, root); }
    int32_t FindSystemLayer(const char* name, int16_t deep = 1, int32_t root = -1) const { return FindByName(name, LAYER_KIND_SYSTEM, deep, root); }
    int32_t FindLayerGroup(const char* name, int16_t deep = 1, int32_t root = -1) const { return FindByName(name, LAYER_KIND_GROUP, deep, root); }

    uint16_t GetCurrentLayer() const { return currentLayer_; }
    // Makes an existing layer current (and shown) and answers the previous current layer.
    uint16_t SetCurrentLayer(uint16_t number);
    bool HoldsCurrentLayer(uint16_t number, bool* ownOut = nullptr, bool* inheritedOut = nullptr) const;
    uint16_t GetDimLayerId() const { return dimLayer_; }
    void SetDimLayerId(uint16_t number) { dimLayer_ = number; }

    // States: each setter answers whether all the bits were set before.
    bool IsVisible(uint16_t number, bool* ownOut = nullptr, bool* hiddenAboveOut = nullptr) const;
    bool SetVisible(uint16_t number, bool on);
    bool ToggleVisible(uint16_t number);
    void SetAllVisible(bool show, uint32_t mask, int16_t deep, int32_t root);
    bool IsLocked(uint16_t number, bool* ownOut = nullptr, bool* inheritedOut = nullptr) const;
    bool SetLocked(uint16_t number, bool on);
    bool ToggleLocked(uint16_t number);
    void SetAllLocked(bool lock, uint32_t mask, int16_t deep, int32_t root);
    bool IsSelectable(uint16_t number) const;
    bool SetSelectable(uint16_t number, bool on);
    void SetAllSelectable(bool on, uint32_t mask, int16_t deep, int32_t root);
    bool UsesLayerPen(uint16_t number, bool* ownOut = nullptr, bool* inheritedOut = nullptr) const;
    bool SetUsesLayerPen(uint16_t number, bool on);
    void SetAllUsesLayerPen(bool on, uint32_t mask, int16_t deep, int32_t root);
    // Mode 1 sets, 0 clears, -1 toggles; only the high 24 bits are taken.
    bool SetItemFlag(uint16_t number, int16_t mode, uint32_t bits);
    bool TestItemFlag(uint16_t number, uint32_t bits) const;
    bool SetFlagOnWalk(bool on, uint32_t bits, uint32_t mask, int16_t deep, int32_t root);

    // Stores the colour and sets the layer-colour bit; false for an unknown number.
    bool SetItemColor(uint16_t number, const RGB8& rgb);
    bool GetLayerRGB(uint16_t number, RGB8* rgbOut, RGB8* ownRgbOut = nullptr,
                     bool* overriddenOut = nullptr) const;
    // By colour index, the position 0 to 9 of the colour in the named colour table (255 when it
    // is not among the first ten): 255 clears the layer-colour bit; 0 to 9 sets it and takes
    // that named colour; other values change nothing. False for an unknown number.
    bool SetItemColorIndex(uint16_t number, int16_t index);
    // GetLayerRGB by colour index: the item's own index, replaced by that of every ancestor
    // below the root that carries the layer-colour bit and whose index is not 255 (the highest
    // such ancestor wins; overriddenOut tells that one did). False for an unknown number.
    bool GetLayerColor(uint16_t number, uint8_t* indexOut, uint8_t* ownIndexOut = nullptr,
                       bool* overriddenOut = nullptr) const;
    // The colour index of a colour (255 when it is not among the first ten named colours).
    static uint8_t ColorIndexOf(const RGB8& rgb);
    void SetCurrentPen(const dsLineFont& pen);
    bool SetItemPen(uint16_t number, const dsLineFont& pen);
    bool CopyItemPen(uint16_t number, dsLineFont* penOut) const;
    // A copy of an existing layer's pen (a default pen for an unknown number).
    dsLineFont GetItemPen(uint16_t number) const;

    // Names: an empty name stores the default name.
    bool SetLayerName(uint16_t number, const char* name);
    // The name or the default name, copied into buffer when given (cut to length); null for
    // an unknown number.
    const char* GetLayerName(uint16_t number, char* buffer, int32_t length) const;
    std::string DisplayName(uint16_t number) const;
    const char* GetLayerPath(uint16_t number, char* buffer, int32_t length, char separator) const;
    const char* MakeUniqueName(const char* base, uint32_t mask, int16_t deep, int32_t root) const;
    const char* MakeUniqueLayerName(const char* base, int16_t deep, int32_t root) const {
        return MakeUniqueName(base, LAYER_KIND_DRAWING, deep, root);
    }

    // Live entities that are not consumed on the layer or below it.
    int32_t CountEntities(uint16_t number, int32_t* directOut) const;
    bool HasEntities(uint16_t number, bool* directOut) const;
    // HasEntities of every layer at once, in one walk of the document: element n is true when
    // layer n holds such entities (indexes up to LAYER_NONE).
    std::vector<bool> LayersWithEntities() const;
    void DeselectHidden() const;

    // Commands (refused while a symbol definition is edited).
    int16_t SelectCurrentLayer(uint16_t number, int16_t mode);
    int32_t GoToNextLayer(int16_t mode);
    int32_t GoToPreviousLayer(int16_t mode);

private:
    void DeleteAll();
    void DeleteSubtree(LayerItem* item, bool fixEntities);
    void LinkLast(LayerItem* item, LayerItem* parent);
    static void Unlink(LayerItem* item);
    bool SetFlag(uint16_t number, uint32_t bits, bool on);
    bool InheritedBit(uint16_t number, uint32_t bit, bool* ownOut, bool* aboveOut) const;
    void FinishGoTo(int32_t found, int16_t mode);

    std::vector<std::unique_ptr<LayerItem>> items_;  // index = number; null = free number
    uint16_t currentLayer_ = LAYER_NONE;
    uint16_t dimLayer_ = LAYER_NONE;
};

// The layer tree of the active document; null without one.

// Layer numbers 0 and 0xFFFF are no layer.
inline bool IsValidLayerNumber(uint16_t number) { return number != 0 && number != LAYER_NONE; }
// The current layer of the active layer tree (LAYER_NONE without one).
uint16_t GetActiveCurrentLayer();
// Counts entities on a layer (as direct hits) or below it; stopAtFirst ends at the first hit.
int32_t LayerClass_CountEntitiesEx(uint16_t number, int32_t* directOut, bool stopAtFirst);
