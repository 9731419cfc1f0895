// Layer tree storage in native documents.
#include "document/layer_storage.h"

#include <map>
#include <string>
#include <vector>

#include "base/log.h"
#include "document/document_stream.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"

namespace {

// Writes the layer tree as nested records and rebuilds it from them. An item's record is closed
// before its children's records begin, and the children come before the next sibling, so the
// reader follows the has-child and has-next values instead of a count. While reading, a map from
// stored to actual layer numbers grows; the current layer and the new entities are translated
// through it afterwards. Both sides depend on the same field order, so a change to one needs the
// matching change in the other.
constexpr uint8_t kMarker = 0xFF;
// Any non-zero value stands for a present link; readers only test for zero.
constexpr uint32_t kPresent = 1;
constexpr int kMaxItems = 65535;

// Direct children of an item, in number order.
std::vector<uint16_t> ChildrenOf(const LayerClass* tree, uint16_t parent) {
    std::vector<uint16_t> out;
    // The last number tried is 65534, which keeps LAYER_NONE (65535) out of the search.
    for (uint32_t n = 1; n < kMaxItems; ++n) {
        const LayerItem* item = tree->GetLayerItem(static_cast<uint16_t>(n));
        if (item && item->parent == parent)
            out.push_back(static_cast<uint16_t>(n));
        // Gives up early for an item without children: the first free number above 4096 ends the
        // search while nothing has been found.
        if (!item && n > 4096 && out.empty())
            break;
    }
    return out;
}

int16_t WriteItems(const LayerClass* tree, DocumentStream* s, uint8_t type, int16_t formatVersion,
                   uint16_t parent) {
    const std::vector<uint16_t> kids = ChildrenOf(tree, parent);
    for (size_t i = 0; i < kids.size(); ++i) {
        const LayerItem* item = tree->GetLayerItem(kids[i]);
        const bool hasChildren = !ChildrenOf(tree, kids[i]).empty();
        // Format 8 gives version 1, so the pen, bool and short below are left out; format 9 gives
        // version 4 with all three.
        const int16_t version = formatVersion > 8 ? 4 : 1;
        STRM_WriteGroupBegin(s, type, "LayerItem");
        STRM_WriteShort(s, type, version);
        STRM_WriteStdString(s, type, item->name);
        STRM_WriteLong(s, type, item->number);
        STRM_WriteHex32(s, type, parent != 0 ? kPresent : 0);
        // With three siblings the previous and next values run 0 and 1, 1 and 1, then 1 and 0; the
        // last 0 ends the reader's loop.
        STRM_WriteHex32(s, type, i > 0 ? kPresent : 0);
        STRM_WriteHex32(s, type, i + 1 < kids.size() ? kPresent : 0);
        STRM_WriteHex32(s, type, hasChildren ? kPresent : 0);
        item->color.Write(s, type);
        STRM_WriteGroupBegin(s, type, "qenBitField");
        STRM_WriteShort(s, type, 1);
        STRM_WriteLong(s, type, static_cast<int32_t>(item->flags));
        STRM_WriteGroupEnd(s, type);
        STRM_WriteStdString(s, type, "");
        if (version >= 2)
            item->pen.Write(s, type, formatVersion);
        if (version >= 3)
            STRM_WriteBool(s, type, 0);
        if (version >= 4)
            STRM_WriteShort(s, type, 0);
        STRM_WriteGroupEnd(s, type);
        if (hasChildren)
            WriteItems(tree, s, type, formatVersion, kids[i]);
    }
    return 1;
}

// An existing direct child of that kind and name, else a new one; -1 when none can be had.
int32_t FindOrAdd(LayerClass* tree, uint32_t kind, const std::string& name, uint16_t parent) {
    for (uint16_t n : ChildrenOf(tree, parent)) {
        const LayerItem* item = tree->GetLayerItem(n);
        if ((item->flags & 0xFF) == kind && item->name == name)
            return n;
    }
    return tree->AddItem(kind, name.empty() ? nullptr : name.c_str(), parent);
}

// Reads sibling item records below parent until one says no next sibling follows.
bool ReadItems(LayerClass* tree, DocumentStream* s, uint8_t type, uint16_t parent,
               std::map<int32_t, int32_t>* map, int depth) {
    // A group level costs one recursive call, so records that keep claiming children are stopped
    // here before they exhaust the stack.
    if (depth > 64) {
        LOGGER_Error("Damaged document: layer groups nested too deep", __FILE__, __LINE__);
        return false;
    }
    for (int count = 0; count < kMaxItems; ++count) {
        STRM_ReadGroupBegin(s, type);
        const int16_t version = STRM_ReadShort(s, type);
        if (version < 1 || s->LastReadFailed())
            return false;
        const std::string name = STRM_ReadStdString(s, type);
        const int32_t number = STRM_ReadLong(s, type);
        STRM_ReadHex32(s, type);  // parent
        STRM_ReadHex32(s, type);  // previous sibling
        const bool hasNext = STRM_ReadHex32(s, type) != 0;
        const bool hasChild = STRM_ReadHex32(s, type) != 0;
        RGB8 colour;
        colour.Read(s, type);
        // Kept when the bit field's version is not 1: shown (0x20000000) and selectable
        // (0x08000000), with a kind byte of 0 that becomes a drawing layer below.
        uint32_t flags = 0x28000000;
        STRM_ReadGroupBegin(s, type);
        if (STRM_ReadShort(s, type) == 1)
            flags = static_cast<uint32_t>(STRM_ReadLong(s, type));
        STRM_ReadGroupEnd(s, type);
        STRM_ReadStdString(s, type);  // note
        dsLineFont pen;
        if (version >= 2)
            pen.Read(s, type, 6);
        if (version >= 3)
            STRM_ReadBool(s, type);
        if (version >= 4)
            STRM_ReadShort(s, type);
        STRM_ReadGroupEnd(s, type);
        if (s->LastReadFailed())
            return false;
        uint32_t kind = flags & 0xFF;
        if (kind != LAYER_KIND_SYSTEM && kind != LAYER_KIND_GROUP)
            kind = LAYER_KIND_DRAWING;
        // A layer that already exists under this parent with the same kind and name is reused; its
        // colour and flags (and pen, from version 2) are then overwritten by the record.
        const int32_t made = FindOrAdd(tree, kind, name, parent);
        if (made < 0)
            return false;
        (*map)[number] = made;
        LayerItem* item = tree->GetLayerItem(static_cast<uint16_t>(made));
        item->color = colour;
        // A stored 0x38000004 becomes 0x28000004: the current bit goes, because the tree decides
        // which layer is current, and the checked kind fills the low byte.
        item->flags = (flags & ~LAYER_CURRENT & ~0xFFu) | kind;
        if (version >= 2)
            item->pen = pen;
        if (hasChild && !ReadItems(tree, s, type, static_cast<uint16_t>(made), map, depth + 1))
            return false;
        if (!hasNext)
            return true;
    }
    return false;
}

}  // namespace

int16_t LayerStorage_Write(LayerClass* tree, DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (!s || !tree || formatVersion < 6)
        return 1;
    STRM_WriteByte(s, type, kMarker);
    STRM_WriteGroupBegin(s, type, "LayerClass");
    const int16_t version = formatVersion > 8 ? 2 : 1;
    STRM_WriteShort(s, type, version);
    STRM_WriteLong(s, type, tree->GetCurrentLayer());
    if (version >= 2) {
        // Looked up by name, not taken from GetDimLayerId; 0 is written when there is no such
        // layer.
        const int32_t dim = tree->FindLayer("Dimension");
        STRM_WriteLong(s, type, dim < 0 ? 0 : dim);
    }
    // The item list has no count: a tree holds at least one layer when it is stored.
    if (ChildrenOf(tree, 0).empty())
        tree->AddLayer(nullptr, 0);
    WriteItems(tree, s, type, formatVersion, 0);
    STRM_WriteGroupEnd(s, type);
    // The stream's error state stays set once a write has failed, so one test at the end covers
    // the whole section.
    return std::ferror(s->GetFile()) ? 0 : 1;
}

bool LayerStorage_Read(LayerClass* tree, DocumentStream* s, uint8_t type, EntData* lastOld,
                       int16_t sectionLevel, const char* mergeName, int16_t layerOption) {
    if (!s || !tree || sectionLevel < 2)
        return true;
    if (STRM_ReadByte(s, type) != kMarker)
        return false;
    // 0 means no merging and doubles as the parent for ReadItems, since 0 is the root item.
    uint16_t mergeLayer = 0;
    if (mergeName && *mergeName) {
        const int32_t made = tree->AddLayer(mergeName, 0);
        if (made < 0)
            return false;
        mergeLayer = static_cast<uint16_t>(made);
    }
    std::map<int32_t, int32_t> map;
    if (mergeLayer)
        map[0] = mergeLayer;
    STRM_ReadGroupBegin(s, type);
    const int16_t version = STRM_ReadShort(s, type);
    if (version < 1)
        return !s->LastReadFailed();
    const int32_t current = STRM_ReadLong(s, type);
    if (version >= 2)
        STRM_ReadLong(s, type);  // dimension layer, kept by the tree's defaults
    if (s->LastReadFailed() || !ReadItems(tree, s, type, mergeLayer, &map, 0))
        return false;
    STRM_ReadGroupEnd(s, type);

    // A merge leaves the current layer alone; otherwise the stored number is translated first, as
    // stored layer 3 may have become 7 here.
    if (!mergeLayer) {
        auto it = map.find(current);
        if (it != map.end() && tree->FindItem(static_cast<uint16_t>(it->second)))
            tree->SetCurrentLayer(static_cast<uint16_t>(it->second));
    }
    // The stored current bits were cleared on the items read; the tree's current layer keeps its.
    if (LayerItem* c = tree->GetLayerItem(tree->GetCurrentLayer()))
        c->flags |= LAYER_CURRENT;
    if (!gEntList)
        return true;
    // Starts behind the last old entity, since entities already in the document carry this tree's
    // numbers and must not be mapped.
    EntListElement* n = lastOld ? gEntList->GetNextAfter(lastOld) : gEntList->GetFirst();
    for (; n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e)
            continue;
        // If stored layer 3 became 7, an entity on 3 moves to 7 when layerOption is set; one on an
        // unmapped layer, or any new entity without the option, goes to the merge layer, else to
        // the current layer.
        auto it = map.find(e->Header.layer);
        if (layerOption && it != map.end())
            e->Header.layer = static_cast<int16_t>(it->second);
        else if (!layerOption || it == map.end())
            e->Header.layer = static_cast<int16_t>(mergeLayer ? mergeLayer : tree->GetCurrentLayer());
    }
    return true;
}
