// The layer tree of a document.
#include "document/layer_class.h"

#include <cstring>

LayerClass* gLayers = nullptr;

LayerClass::LayerClass(int16_t createDefaults, int16_t /*beep*/) {
    auto root = std::make_unique<LayerItem>();
    root->number = 0;
    root->name = "ROOT";
    root->flags = LAYER_SHOWN | LAYER_SELECTABLE | LAYER_KIND_ROOT;
    items_.push_back(std::move(root));
    if (createDefaults) {
        // Layers 1 "Construction", 2 "Dimension" and 3 (default name), the third current.
        AddLayer("Construction", 0);
        AddLayer("Dimension", 0);
        SetCurrentLayer(static_cast<uint16_t>(AddLayer(nullptr, 0)));
    }
}

LayerClass::~LayerClass() = default;

int32_t LayerClass::AddItem(uint32_t kind, const char* name, uint16_t parent) {
    if (kind != LAYER_KIND_SYSTEM && kind != LAYER_KIND_DRAWING && kind != LAYER_KIND_GROUP)
        return -1;
    if (!FindItem(parent))
        return -1;
    size_t number = 1;
    while (number < items_.size() && items_[number])
        ++number;
    if (number >= LAYER_NONE)
        return -1;
    auto item = std::make_unique<LayerItem>();
    item->parent = parent;
    item->number = static_cast<uint16_t>(number);
    item->name = name ? name : "";
    item->flags = LAYER_SHOWN | LAYER_SELECTABLE | kind;
    if (number == items_.size())
        items_.push_back(std::move(item));
    else
        items_[number] = std::move(item);
    return static_cast<int32_t>(number);
}

LayerItem* LayerClass::GetLayerItem(uint16_t number) {
    return number < items_.size() ? items_[number].get() : nullptr;
}

const LayerItem* LayerClass::GetLayerItem(uint16_t number) const {
    return number < items_.size() ? items_[number].get() : nullptr;
}

int32_t LayerClass::FindByName(const char* name, uint32_t mask) const {
    if (!name)
        return -1;
    for (size_t i = 1; i < items_.size(); ++i) {
        const LayerItem* item = items_[i].get();
        if (item && (item->flags & 0xFF & mask) && item->name == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

uint16_t LayerClass::SetCurrentLayer(uint16_t number) {
    const uint16_t previous = currentLayer_;
    if (number == 0 || !FindItem(number))
        return previous;
    if (LayerItem* old = GetLayerItem(currentLayer_))
        old->flags &= ~LAYER_CURRENT;
    currentLayer_ = number;
    GetLayerItem(number)->flags |= LAYER_CURRENT;
    return previous;
}

bool LayerClass::InheritedBit(uint16_t number, uint32_t bit, bool* ownOut, bool* aboveOut) const {
    const LayerItem* item = GetLayerItem(number);
    if (ownOut)
        *ownOut = item && (item->flags & bit);
    if (aboveOut)
        *aboveOut = false;
    if (!item)
        return false;
    if (item->flags & bit)
        return true;
    // Up to, not including, the root; the walk is bounded by the item count.
    const LayerItem* up = GetLayerItem(item->parent);
    for (size_t guard = 0; up && up->number != 0 && guard < items_.size(); ++guard) {
        if (up->flags & bit) {
            if (aboveOut)
                *aboveOut = true;
            return true;
        }
        up = GetLayerItem(up->parent);
    }
    return false;
}

bool LayerClass::IsVisible(uint16_t number, bool* ownOut, bool* hiddenAboveOut) const {
    const LayerItem* item = GetLayerItem(number);
    if (ownOut)
        *ownOut = item && (item->flags & LAYER_SHOWN);
    if (hiddenAboveOut)
        *hiddenAboveOut = false;
    if (!item)
        return false;
    if (number == currentLayer_)
        return true;
    if (!(item->flags & LAYER_SHOWN))
        return false;
    const LayerItem* up = GetLayerItem(item->parent);
    for (size_t guard = 0; up && up->number != 0 && guard < items_.size(); ++guard) {
        if (!(up->flags & LAYER_SHOWN)) {
            if (hiddenAboveOut)
                *hiddenAboveOut = true;
            return false;
        }
        up = GetLayerItem(up->parent);
    }
    return true;
}

bool LayerClass::SetFlag(uint16_t number, uint32_t bits, bool on) {
    LayerItem* item = GetLayerItem(number);
    if (!item)
        return false;
    const bool wasSet = (item->flags & bits) == bits;
    if (on)
        item->flags |= bits;
    else
        item->flags &= ~bits;
    return wasSet;
}

bool LayerClass::SetVisible(uint16_t number, bool on) { return SetFlag(number, LAYER_SHOWN, on); }

bool LayerClass::UsesLayerPen(uint16_t number, bool* ownOut, bool* inheritedOut) const {
    return InheritedBit(number, LAYER_COLOR, ownOut, inheritedOut);
}

bool LayerClass::SetUsesLayerPen(uint16_t number, bool on) { return SetFlag(number, LAYER_COLOR, on); }

bool LayerClass::SetItemColor(uint16_t number, const RGB8& rgb) {
    LayerItem* item = GetLayerItem(number);
    if (!item)
        return false;
    item->color = rgb;
    item->flags |= LAYER_COLOR;
    return true;
}

bool LayerClass::GetLayerRGB(uint16_t number, RGB8* rgbOut, RGB8* ownRgbOut,
                             bool* overriddenOut) const {
    const LayerItem* item = GetLayerItem(number);
    if (overriddenOut)
        *overriddenOut = false;
    if (!item)
        return false;
    RGB8 colour = item->color;
    if (ownRgbOut)
        *ownRgbOut = colour;
    const LayerItem* up = GetLayerItem(item->parent);
    for (size_t guard = 0; up && up->number != 0 && guard < items_.size(); ++guard) {
        if (up->flags & LAYER_COLOR) {
            colour = up->color;  // the highest one wins
            if (overriddenOut)
                *overriddenOut = true;
        }
        up = GetLayerItem(up->parent);
    }
    if (rgbOut)
        *rgbOut = colour;
    return true;
}
