// The layer tree of a document: items, walks, inherited states, names and layer commands.
#include "document/layer_class.h"

#include "base/alert_sink.h"

#include <cstdio>
#include <cstring>

#include "base/win_folders.h"
#include "base/istring.h"
#include "base/named_color_table.h"
#include "base/qen_list.h"
#include "base/text_utils.h"
#include "document/doc_change.h"
#include "document/doc_extents.h"
#include "document/document_events.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/document.h"
#include "document/entity_defaults.h"
#include "document/layer_question.h"


namespace {

const char* LayerText(uint32_t id) { return gIString ? gIString->GetString(id) : ""; }

std::string NumberedName(const std::string& prefix, int32_t n) {
    char buffer[300];
    std::snprintf(buffer, sizeof buffer, "%s%0*d", prefix.c_str(), 1, static_cast<int>(n));
    return buffer;
}

char gSharedName[256];

bool SymbolEditing() { return gDocument && gDocument->symbolEditing; }

} // namespace

uint16_t GetActiveCurrentLayer() { return DocLayers() ? DocLayers()->GetCurrentLayer() : LAYER_NONE; }

LayerClass::LayerClass(int16_t createDefaults, int16_t beep) { Reset(createDefaults, beep); }

LayerClass::~LayerClass() { DeleteAll(); }

void LayerClass::DeleteAll() {
    items_.clear();
    currentLayer_ = LAYER_NONE;
}

void LayerClass::Reset(int16_t createDefaults, int16_t beep) {
    DeleteAll();
    auto root = std::make_unique<LayerItem>();
    root->number = 0;
    root->name = "ROOT";
    root->flags = LAYER_SHOWN | LAYER_SELECTABLE | LAYER_KIND_ROOT;
    items_.push_back(std::move(root));
    if (createDefaults)
        CreateDefaultLayers(beep);
    NotifyDocumentChange(kDocChangeLayerCreated, 1);
}

bool LayerClass::CreateDefaultLayers(int16_t beep) {
    if (beep)
        Win_Beep(7);
    const int32_t a = AddLayer("Construction", 0);
    if (a < 0)
        return false;
    const int32_t b = AddLayer("Dimension", 0);
    if (b < 0)
        return false;
    const int32_t c = AddLayer(nullptr, 0);
    if (c < 0)
        return false;
    SelectCurrentLayer(static_cast<uint16_t>(c), 20);
    for (int32_t n : {a, b, c})
        SetVisible(static_cast<uint16_t>(n), true);
    return true;
}

// ---- items and the tree ---------------------------------------------------------------------

void LayerClass::LinkLast(LayerItem* item, LayerItem* parent) {
    item->up = parent;
    item->parent = parent->number;
    item->next = nullptr;
    item->prev = nullptr;
    if (!parent->firstChild) {
        parent->firstChild = item;
        return;
    }
    LayerItem* last = parent->firstChild;
    while (last->next)
        last = last->next;
    last->next = item;
    item->prev = last;
}

void LayerClass::Unlink(LayerItem* item) {
    if (item->prev)
        item->prev->next = item->next;
    else if (item->up && item->up->firstChild == item)
        item->up->firstChild = item->next;
    if (item->next)
        item->next->prev = item->prev;
    item->prev = item->next = nullptr;
}

int32_t LayerClass::AddItem(uint32_t kind, const char* name, uint16_t parent, int16_t notify,
                            bool penFollows, const dsLineFont* pen, uint8_t attributeByte) {
    if (kind != LAYER_KIND_ROOT && kind != LAYER_KIND_SYSTEM && kind != LAYER_KIND_DRAWING &&
        kind != LAYER_KIND_GROUP)
        return -1;
    LayerItem* up = GetLayerItem(parent);
    if (!up)
        return -1;
    std::string chosen = name ? name : "";
    if (chosen.empty()) {
        const std::string prefix = parent != 0 ? DisplayName(parent) + "-" : LayerText(2112);
        int32_t c = up->childNameCounter;
        chosen = NumberedName(prefix, c);
        for (int32_t guard = 0; FindByName(chosen.c_str(), kind, 0, parent) >= 0 && guard < 100000; ++guard)
            chosen = NumberedName(prefix, ++c);
        up->childNameCounter = c + 1;
    }
    const int32_t existing = FindByName(chosen.c_str(), kind, 0, parent);
    if (existing >= 0)
        return existing;
    size_t number = 1;
    while (number < items_.size() && items_[number])
        ++number;
    if (number >= LAYER_NONE)
        return -1;
    auto item = std::make_unique<LayerItem>();
    item->number = static_cast<uint16_t>(number);
    item->name = chosen;
    item->flags = LAYER_SHOWN | LAYER_SELECTABLE | kind;
    if (pen)
        item->pen = *pen;
    else
        item->pen = gEntityDefaults.pen;
    item->penFollowsLayer = penFollows;
    item->attributeByte = static_cast<uint8_t>(attributeByte | up->attributeByte);
    LinkLast(item.get(), up);
    if (number == items_.size())
        items_.push_back(std::move(item));
    else
        items_[number] = std::move(item);
    if (notify)
        NotifyDocumentChange(kDocChangeLayerCreated, 1);
    return static_cast<int32_t>(number);
}

LayerItem* LayerClass::GetLayerItem(uint16_t number) {
    return number < items_.size() ? items_[number].get() : nullptr;
}

const LayerItem* LayerClass::GetLayerItem(uint16_t number) const {
    return number < items_.size() ? items_[number].get() : nullptr;
}

uint8_t LayerClass::GetItemKind(uint16_t number) const {
    const LayerItem* item = GetLayerItem(number);
    return item ? static_cast<uint8_t>(item->flags & 0xFF) : 0;
}

int32_t LayerClass::GetParentLayer(uint16_t number) const {
    const LayerItem* item = GetLayerItem(number);
    return item && item->up ? item->up->number : -1;
}

bool LayerClass::IsDescendant(uint16_t number, int32_t ancestor, int32_t maxDepth,
                              int32_t* depthOut) const {
    if (depthOut)
        *depthOut = 0;
    if (ancestor == -1) {
        if (depthOut)
            *depthOut = 1;
        return true;
    }
    const LayerItem* item = GetLayerItem(number);
    int32_t depth = 0;
    for (const LayerItem* up = item ? item->up : nullptr; up; up = up->up) {
        ++depth;
        if (maxDepth > 0 && depth > maxDepth)
            return false;
        if (up->number == ancestor) {
            if (depthOut)
                *depthOut = depth;
            return true;
        }
    }
    return false;
}

bool LayerClass::IsSameOrAncestor(uint16_t ancestor, uint16_t number) const {
    return ancestor == number ? FindItem(number) : IsDescendant(number, ancestor);
}

bool LayerClass::MoveUp(uint16_t number) {
    LayerItem* item = GetLayerItem(number);
    if (!item || !item->prev)
        return false;
    LayerItem* before = item->prev;
    Unlink(item);
    item->prev = before->prev;
    item->next = before;
    if (before->prev)
        before->prev->next = item;
    else
        item->up->firstChild = item;
    before->prev = item;
    return true;
}

bool LayerClass::MoveDown(uint16_t number) {
    LayerItem* item = GetLayerItem(number);
    if (!item || !item->next)
        return false;
    return MoveUp(item->next->number);
}

void LayerClass::DeleteSubtree(LayerItem* item, bool fixEntities) {
    // Children first; the next child is taken before the current one goes.
    for (LayerItem* child = item->firstChild; child;) {
        LayerItem* next = child->next;
        DeleteSubtree(child, fixEntities);
        child = next;
    }
    const uint16_t number = item->number;
    if (number == currentLayer_)
        currentLayer_ = item->up ? item->up->number : LAYER_NONE;
    if (LayerItem* cur = GetLayerItem(currentLayer_))
        cur->flags |= LAYER_CURRENT | LAYER_SHOWN;
    Unlink(item);
    items_[number].reset();
    if (!fixEntities)
        return;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || static_cast<uint16_t>(e->Header.layer) != number)
            continue;
        if (e->Header.consumed == 0 || !e->Links)
            e->Header.deleted = 2;
        else
            e->Header.layer = static_cast<int16_t>(GetActiveCurrentLayer());
    }
}

bool LayerClass::RemoveLayer(uint16_t number, int16_t notify, int16_t confirmIfUsed) {
    LayerItem* item = GetLayerItem(number);
    if (!item || number == 0 || number == currentLayer_)
        return false;
    if (confirmIfUsed && HasEntities(number, nullptr)) {
        std::string text = std::string(LayerText(5301)) + "\n" + LayerText(5302);
        if (!AlertBox(2, text.c_str(), LayerText(3986)))
            return false;
    }
    DeleteSubtree(item, true);
    if (notify)
        NotifyDocumentChange(kDocChangeLayerRemoved, 1);
    return true;
}

// ---- walks ----------------------------------------------------------------------------------

uint16_t LayerClass::GetFirstLayer(uint32_t mask, int16_t deep, int32_t root) const {
    if (root == -1)
        root = 0;
    return GetNextLayer(static_cast<uint16_t>(root), mask, deep, root);
}

uint16_t LayerClass::GetNextLayer(uint16_t from, uint32_t mask, int16_t deep, int32_t root) const {
    if (root == -1)
        root = 0;
    const LayerItem* rootItem = GetLayerItem(static_cast<uint16_t>(root));
    const LayerItem* item = GetLayerItem(from);
    if (!rootItem || !item)
        return LAYER_NONE;
    size_t guard = 0;
    const size_t limit = items_.size() + 2;
    auto step = [&](const LayerItem* at) -> const LayerItem* {
        if (at == rootItem)
            return at->firstChild;
        if (deep && at->firstChild)
            return at->firstChild;
        for (const LayerItem* climb = at; climb && climb != rootItem; climb = climb->up)
            if (climb->next)
                return climb->next;
        return nullptr;
    };
    for (const LayerItem* at = step(item); at && guard < limit; at = step(at), ++guard) {
        if ((at->flags & 0xFF & mask) && at != rootItem && IsDescendant(at->number, root))
            return at->number;
    }
    return LAYER_NONE;
}

int32_t LayerClass::CollectLayers(qenList* list, uint32_t mask, int16_t deep, int32_t root) const {
    if (list)
        list->RemoveAll(0, 0);
    int32_t count = 0;
    for (uint16_t n = GetFirstLayer(mask, deep, root); n != LAYER_NONE;
         n = GetNextLayer(n, mask, deep, root)) {
        if (list)
            list->Append(reinterpret_cast<void*>(static_cast<uintptr_t>(n)));
        ++count;
    }
    return count;
}

int32_t LayerClass::CountLayers(uint32_t mask, int16_t deep, int32_t root) const {
    return CollectLayers(nullptr, mask, deep, root);
}

int32_t LayerClass::FindByName(const char* name, uint32_t mask, int16_t deep, int32_t root) const {
    if (!name)
        return -1;
    for (uint16_t n = GetFirstLayer(mask, deep, root); n != LAYER_NONE;
         n = GetNextLayer(n, mask, deep, root))
        if (const LayerItem* item = GetLayerItem(n); item && !item->name.empty() ? item->name == name
                                                                                 : DisplayName(n) == name)
            return n;
    return -1;
}

// ---- current layer --------------------------------------------------------------------------

uint16_t LayerClass::SetCurrentLayer(uint16_t number) {
    const uint16_t previous = currentLayer_;
    if (number == previous || number == 0 || !FindItem(number))
        return previous;
    if (LayerItem* old = GetLayerItem(previous))
        old->flags &= ~LAYER_CURRENT;
    LayerItem* item = GetLayerItem(number);
    item->flags |= LAYER_CURRENT | LAYER_SHOWN;
    if (this == DocLayers() && IsValidLayerNumber(previous) && number >= 3) {
        const LayerItem* old = GetLayerItem(previous);
        const LayerItem* giver = item->penFollowsLayer ? item
                                 : old && old->penFollowsLayer ? old
                                                               : nullptr;
        if (giver) {
            gEntityDefaults.pen = giver->pen;
            DocEvents().DefaultPenChanged();
        }
    }
    currentLayer_ = number;
    return previous;
}

bool LayerClass::HoldsCurrentLayer(uint16_t number, bool* ownOut, bool* inheritedOut) const {
    const bool own = number == currentLayer_ && FindItem(number);
    const bool below = !own && FindItem(currentLayer_) && IsDescendant(currentLayer_, number);
    if (ownOut)
        *ownOut = own;
    if (inheritedOut)
        *inheritedOut = below;
    return own || below;
}

// ---- states ---------------------------------------------------------------------------------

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
    for (const LayerItem* up = item->up; up && up->number != 0; up = up->up) {
        if (up->flags & bit) {
            if (aboveOut)
                *aboveOut = true;
            return true;
        }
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
    for (const LayerItem* up = item->up; up && up->number != 0; up = up->up) {
        if (!(up->flags & LAYER_SHOWN)) {
            if (hiddenAboveOut)
                *hiddenAboveOut = true;
            return false;
        }
    }
    return true;
}

bool LayerClass::SetFlag(uint16_t number, uint32_t bits, bool on) {
    return SetItemFlag(number, on ? 1 : 0, bits);
}

bool LayerClass::SetItemFlag(uint16_t number, int16_t mode, uint32_t bits) {
    bits &= 0xFFFFFF00u;  // the kind byte never changes
    LayerItem* item = GetLayerItem(number);
    if (!item || !bits)
        return false;
    const bool wasSet = (item->flags & bits) == bits;
    const bool set = mode == 1 || (mode == -1 && !wasSet);
    if (set)
        item->flags |= bits;
    else
        item->flags &= ~bits;
    return wasSet;
}

bool LayerClass::TestItemFlag(uint16_t number, uint32_t bits) const {
    const LayerItem* item = GetLayerItem(number);
    return item && (item->flags & bits) == bits;
}

bool LayerClass::SetFlagOnWalk(bool on, uint32_t bits, uint32_t mask, int16_t deep, int32_t root) {
    bool any = false;
    for (uint16_t n = GetFirstLayer(mask, deep, root); n != LAYER_NONE;
         n = GetNextLayer(n, mask, deep, root)) {
        SetItemFlag(n, on ? 1 : 0, bits);
        any = true;
    }
    return any;
}

bool LayerClass::SetVisible(uint16_t number, bool on) {
    const bool was = SetFlag(number, LAYER_SHOWN, on);
    NotifyDocumentChange(kDocChangeLayerVisibility, 0);
    return was;
}

bool LayerClass::ToggleVisible(uint16_t number) {
    const bool was = SetItemFlag(number, -1, LAYER_SHOWN);
    NotifyDocumentChange(kDocChangeLayerVisibility, 0);
    return was;
}

void LayerClass::SetAllVisible(bool show, uint32_t mask, int16_t deep, int32_t root) {
    SetFlagOnWalk(show, LAYER_SHOWN, mask, deep, root);
    if (!show)
        SetItemFlag(currentLayer_, 1, LAYER_SHOWN);
    NotifyDocumentChange(kDocChangeLayerVisibility, 0);
}

bool LayerClass::IsLocked(uint16_t number, bool* ownOut, bool* inheritedOut) const {
    return InheritedBit(number, LAYER_LOCKED, ownOut, inheritedOut);
}

bool LayerClass::SetLocked(uint16_t number, bool on) { return SetFlag(number, LAYER_LOCKED, on); }
bool LayerClass::ToggleLocked(uint16_t number) { return SetItemFlag(number, -1, LAYER_LOCKED); }

void LayerClass::SetAllLocked(bool lock, uint32_t mask, int16_t deep, int32_t root) {
    SetFlagOnWalk(lock, LAYER_LOCKED, mask, deep, root);
    NotifyDocumentChange(lock ? kDocChangeLayerLocked : kDocChangeLayerUnlocked, 0);
}

bool LayerClass::IsSelectable(uint16_t number) const { return TestItemFlag(number, LAYER_SELECTABLE); }

bool LayerClass::SetSelectable(uint16_t number, bool on) {
    const bool was = SetFlag(number, LAYER_SELECTABLE, on);
    NotifyDocumentChange(kDocChangeLayerSelectable, 0);
    return was;
}

void LayerClass::SetAllSelectable(bool on, uint32_t mask, int16_t deep, int32_t root) {
    SetFlagOnWalk(on, LAYER_SELECTABLE, mask, deep, root);
    NotifyDocumentChange(kDocChangeLayerSelectable, 0);
}

bool LayerClass::UsesLayerPen(uint16_t number, bool* ownOut, bool* inheritedOut) const {
    return InheritedBit(number, LAYER_COLOR, ownOut, inheritedOut);
}

bool LayerClass::SetUsesLayerPen(uint16_t number, bool on) { return SetFlag(number, LAYER_COLOR, on); }

void LayerClass::SetAllUsesLayerPen(bool on, uint32_t mask, int16_t deep, int32_t root) {
    SetFlagOnWalk(on, LAYER_COLOR, mask, deep, root);
}

// ---- colours and pens -----------------------------------------------------------------------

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
    for (const LayerItem* up = item->up; up && up->number != 0; up = up->up) {
        if (up->flags & LAYER_COLOR) {
            colour = up->color;  // the highest one wins
            if (overriddenOut)
                *overriddenOut = true;
        }
    }
    if (rgbOut)
        *rgbOut = colour;
    return true;
}

uint8_t LayerClass::ColorIndexOf(const RGB8& rgb) {
    if (!gNamedColorTable)
        return 255;
    for (int32_t i = 0; i < 10; ++i) {
        int16_t found = 0;
        const RGB8 c = gNamedColorTable->GetColor(i, &found);
        if (found && c.red == rgb.red && c.green == rgb.green && c.blue == rgb.blue)
            return static_cast<uint8_t>(i);
    }
    return 255;
}

bool LayerClass::SetItemColorIndex(uint16_t number, int16_t index) {
    LayerItem* item = GetLayerItem(number);
    if (!item)
        return false;
    if (index == 255) {
        item->flags &= ~LAYER_COLOR;
        return true;
    }
    int16_t found = 0;
    const RGB8 c = gNamedColorTable && index >= 0 && index <= 9
                       ? gNamedColorTable->GetColor(index, &found)
                       : RGB8();
    if (found)
        SetItemColor(number, c);
    return true;
}

bool LayerClass::GetLayerColor(uint16_t number, uint8_t* indexOut, uint8_t* ownIndexOut,
                               bool* overriddenOut) const {
    const LayerItem* item = GetLayerItem(number);
    if (overriddenOut)
        *overriddenOut = false;
    if (!item)
        return false;
    uint8_t index = ColorIndexOf(item->color);
    if (ownIndexOut)
        *ownIndexOut = index;
    for (const LayerItem* up = item->up; up && up->number != 0; up = up->up) {
        if (!(up->flags & LAYER_COLOR))
            continue;
        const uint8_t above = ColorIndexOf(up->color);
        if (above == 255)
            continue;
        index = above;  // the highest one wins
        if (overriddenOut)
            *overriddenOut = true;
    }
    if (indexOut)
        *indexOut = index;
    return true;
}

void LayerClass::SetCurrentPen(const dsLineFont& pen) {
    if (LayerItem* item = GetLayerItem(currentLayer_))
        item->pen = pen;
}

bool LayerClass::SetItemPen(uint16_t number, const dsLineFont& pen) {
    LayerItem* item = GetLayerItem(number);
    if (!item)
        return false;
    item->pen = pen;
    return true;
}

bool LayerClass::CopyItemPen(uint16_t number, dsLineFont* penOut) const {
    const LayerItem* item = GetLayerItem(number);
    if (!item || !penOut)
        return false;
    *penOut = item->pen;
    return true;
}

dsLineFont LayerClass::GetItemPen(uint16_t number) const {
    const LayerItem* item = GetLayerItem(number);
    return item ? item->pen : dsLineFont();
}

// ---- names ----------------------------------------------------------------------------------

std::string LayerClass::DisplayName(uint16_t number) const {
    const LayerItem* item = GetLayerItem(number);
    if (!item)
        return {};
    if (!item->name.empty())
        return item->name;
    if (number == 1)
        return "Construction";
    if (number == 2)
        return "Dimension";
    return NumberedName(LayerText(2112), number - 2);
}

bool LayerClass::SetLayerName(uint16_t number, const char* name) {
    LayerItem* item = GetLayerItem(number);
    if (!item)
        return false;
    item->name = name ? name : "";
    return true;
}

const char* LayerClass::GetLayerName(uint16_t number, char* buffer, int32_t length) const {
    const LayerItem* item = GetLayerItem(number);
    if (!item)
        return nullptr;
    const std::string name = DisplayName(number);
    char* target = buffer ? buffer : gSharedName;
    const uint32_t size = buffer ? static_cast<uint32_t>(length > 0 ? length : 0) : sizeof gSharedName;
    if (size == 0)
        return nullptr;
    StrCopyN(target, name.c_str(), size);
    return target;
}

const char* LayerClass::GetLayerPath(uint16_t number, char* buffer, int32_t length,
                                     char separator) const {
    const LayerItem* item = GetLayerItem(number);
    char* target = buffer ? buffer : gSharedName;
    const uint32_t size = buffer ? static_cast<uint32_t>(length > 0 ? length : 0) : sizeof gSharedName;
    if (!item || size == 0)
        return nullptr;
    std::string path;
    for (const LayerItem* at = item; at && at->number != 0; at = at->up)
        path = path.empty() ? DisplayName(at->number)
                            : DisplayName(at->number) + (separator ? separator : '\\') + path;
    StrCopyN(target, path.c_str(), size);
    return target;
}

const char* LayerClass::MakeUniqueName(const char* base, uint32_t mask, int16_t deep,
                                       int32_t root) const {
    const std::string stem = base ? base : "";
    std::string name = stem;
    for (int32_t i = 0; FindByName(name.c_str(), mask, deep, root) >= 0 && i < 100000; ++i)
        name = stem + std::to_string(i);
    StrCopyN(gSharedName, name.c_str(), sizeof gSharedName);
    return gSharedName;
}

// ---- entities on layers ---------------------------------------------------------------------

int32_t LayerClass_CountEntitiesEx(uint16_t number, int32_t* directOut, bool stopAtFirst) {
    int32_t count = 0;
    int32_t direct = 0;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || e->Header.consumed != 0 || e->Header.deleted != 0)
            continue;
        const auto layer = static_cast<uint16_t>(e->Header.layer);
        if (layer == number) {
            ++count;
            ++direct;
            if (stopAtFirst)
                break;
        } else if (DocLayers() && DocLayers()->IsDescendant(layer, number)) {
            ++count;
            if (stopAtFirst && !directOut)
                break;
        }
    }
    if (directOut)
        *directOut = direct;
    return count;
}

int32_t LayerClass::CountEntities(uint16_t number, int32_t* directOut) const {
    return LayerClass_CountEntitiesEx(number, directOut, false);
}

std::vector<bool> LayerClass::LayersWithEntities() const {
    std::vector<bool> used(static_cast<size_t>(LAYER_NONE) + 1, false);
    // An entity's layer holds it, and so does every layer above that one (as HasEntities asks
    // IsDescendant of the document's tree).
    const LayerClass* tree = DocLayers();
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || e->Header.consumed != 0 || e->Header.deleted != 0)
            continue;
        const auto layer = static_cast<uint16_t>(e->Header.layer);
        if (used[layer])
            continue;
        used[layer] = true;
        const LayerItem* item = tree ? tree->GetLayerItem(layer) : nullptr;
        for (const LayerItem* up = item ? item->up : nullptr; up; up = up->up)
            used[up->number] = true;
    }
    return used;
}

bool LayerClass::HasEntities(uint16_t number, bool* directOut) const {
    int32_t direct = 0;
    const int32_t n = LayerClass_CountEntitiesEx(number, &direct, false);
    if (directOut)
        *directOut = direct > 0;
    return n > 0;
}

void LayerClass::DeselectHidden() const {
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || !e->Header.highlight || IsVisible(static_cast<uint16_t>(e->Header.layer)))
            continue;
        if (gSelect)
            gSelect->DeselectEntity(e, 1, 1, 1);
        e->Draw(0);
    }
}

// ---- commands -------------------------------------------------------------------------------

int16_t LayerClass::SelectCurrentLayer(uint16_t number, int16_t mode) {
    if (SymbolEditing())
        return 0;
    if (mode == 0) {
        // The user picks the layer (text 3465 titles the question), starting from the current.
        int16_t chosen = static_cast<int16_t>(currentLayer_);
        if (!LayerQuestions().AskLayer(LayerText(3465), &chosen) || chosen <= 0)
            return 0;
        number = static_cast<uint16_t>(chosen);
    }
    if (!FindItem(number) || number == 0)
        return 0;
    SetCurrentLayer(number);
    SetAllVisible(false, 255, 1, -1);
    RefreshShownEntities();
    if (mode != 20) {
        if (gSelect)
            gSelect->DeselectAll(1);
        UpdateAllExtents(1);
        // The views, the status area and the layer manager show the layer shown alone.
        NotifyDocumentChange(kDocChangeLayerVisibility, 0);
    }
    return 1;
}

void LayerClass::FinishGoTo(int32_t found, int16_t mode) {
    if (mode == 1 || mode == 3) {
        if (found >= 0)
            SetCurrentLayer(static_cast<uint16_t>(found));
        else
            Win_Beep(7);
    }
    if (mode == 1) {
        if (gSelect)
            gSelect->DeselectAll(1);
        SetAllVisible(false, LAYER_KIND_DRAWING, 1, -1);
    }
    RefreshShownEntities();
    UpdateAllExtents(1);
    NotifyDocumentChange(kDocChangeLayerVisibility, 0);
}

int32_t LayerClass::GoToNextLayer(int16_t mode) {
    if (SymbolEditing())
        return -1;
    const uint16_t next = GetNextLayer(currentLayer_, LAYER_KIND_DRAWING, 1, -1);
    const int32_t found = next == LAYER_NONE ? -1 : next;
    FinishGoTo(found, mode);
    return found;
}

int32_t LayerClass::GoToPreviousLayer(int16_t mode) {
    if (SymbolEditing())
        return -1;
    int32_t found = -1;
    int32_t last = -1;
    for (uint16_t n = GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
         n = GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1)) {
        if (n == currentLayer_) {
            found = last;
            break;
        }
        last = n;
    }
    FinishGoTo(found, mode);
    return found;
}
