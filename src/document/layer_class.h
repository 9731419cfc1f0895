// LayerClass: the layer tree of a document (layers and groups numbered from 1 under the root
// item 0) and the questions the entities ask about a layer: shown, layer colour, names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/ds_line_font.h"

// Item kinds (low byte of the flags).
constexpr uint32_t LAYER_KIND_ROOT = 0;
constexpr uint32_t LAYER_KIND_SYSTEM = 1;
constexpr uint32_t LAYER_KIND_DRAWING = 2;
constexpr uint32_t LAYER_KIND_GROUP = 4;
// State bits of the flags.
constexpr uint32_t LAYER_SELECTABLE = 0x08000000;
constexpr uint32_t LAYER_CURRENT = 0x10000000;
constexpr uint32_t LAYER_SHOWN = 0x20000000;
constexpr uint32_t LAYER_LOCKED = 0x40000000;
constexpr uint32_t LAYER_COLOR = 0x80000000;
// No layer.
constexpr uint16_t LAYER_NONE = 0xFFFF;

struct LayerItem {
    uint16_t parent = LAYER_NONE;  // number of the parent item; none for the root
    uint16_t number = LAYER_NONE;
    std::string name;
    RGB8 color;
    uint32_t flags = 0;
    dsLineFont pen;
};

class LayerClass {
public:
    // A tree holding the root item "ROOT" (number 0); with createDefaults also the layers
    // "Construction" (1), "Dimension" (2) and a third one (3), which is current.
    LayerClass(int16_t createDefaults, int16_t beep);
    virtual ~LayerClass();
    LayerClass(const LayerClass&) = delete;
    LayerClass& operator=(const LayerClass&) = delete;

    // A new item of a kind under parent (0 the root); answers its number (the lowest free
    // one), -1 for a kind other than 1, 2 or 4 or an unknown parent.
    int32_t AddItem(uint32_t kind, const char* name, uint16_t parent);
    int32_t AddLayer(const char* name, uint16_t parent) { return AddItem(LAYER_KIND_DRAWING, name, parent); }
    int32_t AddSystemLayer(const char* name, uint16_t parent) { return AddItem(LAYER_KIND_SYSTEM, name, parent); }
    LayerItem* GetLayerItem(uint16_t number);
    const LayerItem* GetLayerItem(uint16_t number) const;
    bool FindItem(uint16_t number) const { return GetLayerItem(number) != nullptr; }
    // The first item of a kind mask whose name equals name exactly; -1 when none.
    int32_t FindByName(const char* name, uint32_t mask) const;
    int32_t FindLayer(const char* name) const { return FindByName(name, LAYER_KIND_DRAWING); }
    int32_t FindSystemLayer(const char* name) const { return FindByName(name, LAYER_KIND_SYSTEM); }

    uint16_t GetCurrentLayer() const { return currentLayer_; }
    // Makes an existing layer current and answers the previous current layer.
    uint16_t SetCurrentLayer(uint16_t number);

    // Shown: the current layer always; otherwise its own bit and that of every item above it.
    bool IsVisible(uint16_t number, bool* ownOut = nullptr, bool* hiddenAboveOut = nullptr) const;
    bool SetVisible(uint16_t number, bool on);
    // Layer colour: its own bit or that of an item above it.
    bool UsesLayerPen(uint16_t number, bool* ownOut = nullptr, bool* inheritedOut = nullptr) const;
    bool SetUsesLayerPen(uint16_t number, bool on);
    // Stores the colour and sets the layer-colour bit; false for an unknown number.
    bool SetItemColor(uint16_t number, const RGB8& rgb);
    // The item's colour, replaced by that of the highest item above it carrying the
    // layer-colour bit; false for an unknown number.
    bool GetLayerRGB(uint16_t number, RGB8* rgbOut, RGB8* ownRgbOut = nullptr,
                     bool* overriddenOut = nullptr) const;

private:
    bool SetFlag(uint16_t number, uint32_t bits, bool on);
    bool InheritedBit(uint16_t number, uint32_t bit, bool* ownOut, bool* aboveOut) const;

    std::vector<std::unique_ptr<LayerItem>> items_;  // index = number; null = free number
    uint16_t currentLayer_ = LAYER_NONE;
};

// The layer tree of the active document; null without one.
extern LayerClass* gLayers;
