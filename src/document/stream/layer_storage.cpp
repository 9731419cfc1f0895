// Layer tree storage in native documents.
#include "document/stream/layer_storage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/log.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "base/win_folders.h"
#include "base/named_color_table.h"
#include "document/document.h"

namespace {

constexpr int16_t kSymbolRestingLayer = 30000;


// Opens the tree form. WriteFlatTable starts with a 0 byte instead, which lets LayerStorage_Read
// tell the two forms apart by one byte.
constexpr uint8_t kMarker = 0xFF;
// Any non-zero value stands for a present link; readers only test for zero.
constexpr uint32_t kPresent = 1;
constexpr int kMaxItems = 65535;

// Direct children of an item, in the tree's sibling order.
std::vector<uint16_t> ChildrenOf(const LayerClass* tree, uint16_t parent) {
    // Numbers are collected rather than links, so a caller can add items while it walks the list.
    // An unknown parent gives an empty list, and the cap also ends a chain of links that loops.
    std::vector<uint16_t> out;
    const LayerItem* item = tree->GetLayerItem(parent);
    if (!item)
        return out;
    for (const LayerItem* c = item->firstChild; c && out.size() < kMaxItems; c = c->next)
        out.push_back(c->number);
    return out;
}

int16_t WriteItems(const LayerClass* tree, DocumentStream* s, uint8_t type, int16_t formatVersion,
                   uint16_t parent) {
    // Records run depth first: with A holding B, and C beside A, the stream has A, B, C. An item's
    // group is closed before its children are written, and ReadItems counts on this order.
    const std::vector<uint16_t> kids = ChildrenOf(tree, parent);
    for (size_t i = 0; i < kids.size(); ++i) {
        const LayerItem* item = tree->GetLayerItem(kids[i]);
        const bool hasChildren = !ChildrenOf(tree, kids[i]).empty();
        // Formats above 8 get item version 4 with the pen and two further fields; the rest get
        // version 1, which stops after the note.
        const int16_t version = formatVersion > 8 ? 4 : 1;
        STRM_WriteGroupBegin(s, type, "LayerItem");
        STRM_WriteShort(s, type, version);
        STRM_WriteStdString(s, type, item->name);
        STRM_WriteLong(s, type, item->number);
        STRM_WriteHex32(s, type, kPresent);  // every written item has a parent (the root is not written)
        STRM_WriteHex32(s, type, i > 0 ? kPresent : 0);
        // ReadItems has no count to go by: a 0 here ends its loop over the siblings, and the child
        // mark after it decides whether it descends.
        STRM_WriteHex32(s, type, i + 1 < kids.size() ? kPresent : 0);
        STRM_WriteHex32(s, type, hasChildren ? kPresent : 0);
        item->color.Write(s, type);
        STRM_WriteGroupBegin(s, type, "qenBitField");
        STRM_WriteShort(s, type, 1);
        STRM_WriteLong(s, type, static_cast<int32_t>(item->flags & ~LAYER_RUNTIME_BITS));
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
    // Kind and name both have to match. Reading a tree over an existing one therefore reuses its
    // layers, and two sibling records of the same kind and name end up as one item.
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
    // The top level has depth 0, so 65 levels are accepted. The limit keeps a damaged file from
    // using up the call stack.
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
        uint32_t flags = 0x28000000;
        STRM_ReadGroupBegin(s, type);
        if (STRM_ReadShort(s, type) == 1)
            flags = static_cast<uint32_t>(STRM_ReadLong(s, type));
        STRM_ReadGroupEnd(s, type);
        STRM_ReadStdString(s, type);  // note
        dsLineFont pen;
        // 6 picks the layout with the style index. The pen is written for formats above 8, so any
        // number above 5 reads it alike.
        if (version >= 2)
            pen.Read(s, type, 6);
        if (version >= 3)
            STRM_ReadBool(s, type);
        if (version >= 4)
            STRM_ReadShort(s, type);
        STRM_ReadGroupEnd(s, type);
        // The whole record is read before the tree is touched, so a cut-off record adds no item,
        // though records before it stay in the tree.
        if (s->LastReadFailed())
            return false;
        uint32_t kind = flags & 0xFF;
        if (kind != LAYER_KIND_SYSTEM && kind != LAYER_KIND_GROUP)
            kind = LAYER_KIND_DRAWING;
        const int32_t made = FindOrAdd(tree, kind, name, parent);
        if (made < 0)
            return false;
        (*map)[number] = made;
        LayerItem* item = tree->GetLayerItem(static_cast<uint16_t>(made));
        item->color = colour;
        // The low byte is the kind, replaced by the checked one. The current bit is dropped
        // because the current layer is marked at the end of LayerStorage_Read.
        item->flags = (flags & ~LAYER_CURRENT & ~LAYER_RUNTIME_BITS & ~0xFFu) | kind;
        if (version >= 2)
            item->pen = pen;
        // The children's records follow at once, so they have to be read before the next sibling.
        if (hasChild && !ReadItems(tree, s, type, static_cast<uint16_t>(made), map, depth + 1))
            return false;
        if (!hasNext)
            return true;
    }
    return false;
}


// ---- the flat table of format versions 5 and earlier -------------------------------------------

constexpr int kFlatSize = 256;
constexpr int kFlatIndexes = 253;        // indexes 0 to 252 have entries
constexpr int16_t kOverflowIndex = 253;  // every further drawing layer
constexpr int16_t kNoIndex = 30000;      // groups and system layers
constexpr int kMaxFlatName = 1023;

// Filled from LayerStorage_PrepareFlat until the restore. During that time the document's entities
// carry table indexes in place of their own layer numbers.
struct FlatTable {
    bool prepared = false;
    int16_t current = 0;
    uint8_t shown[kFlatSize] = {};
    uint8_t freeSlot[kFlatSize] = {};
    uint8_t locked[kFlatSize] = {};
    uint8_t colour[kFlatSize] = {};
    std::string names[kFlatSize];
    // Entities and the layer numbers they had before the write, in document order.
    std::vector<std::pair<EntData*, int16_t>> restore;
};

FlatTable gFlat;

// The position of a colour among the first ten entries of the named colour table; 255 when it
// is not among them.
void SetColourIndex(LayerClass* tree, uint16_t number, uint8_t index) {
    tree->SetItemColorIndex(number, index);
}

void RestoreFlatLayers() {
    // An entity is looked up in the document first, since it may have gone since the table was
    // made and the pointer would then be stale.
    for (auto& [e, layer] : gFlat.restore)
        if (DocEntities() && DocEntities()->Find(e))
            e->SetLayer(layer, nullptr);
    gFlat = FlatTable();
}

bool WriteFlatTable(DocumentStream* s, uint8_t type) {
    STRM_WriteByte(s, type, 0);
    STRM_WriteByte(s, type, 0);
    STRM_WriteShort(s, type, gFlat.current);
    STRM_WriteShort(s, type, 0);
    STRM_WriteShort(s, type, 0);
    STRM_WriteHexBytes(s, type, gFlat.shown, kFlatSize);
    STRM_WriteHexBytes(s, type, gFlat.freeSlot, kFlatSize);
    for (int i = 0; i < kFlatSize; ++i)
        STRM_WriteHex32(s, type, gFlat.names[i].empty() ? 0 : kPresent);
    STRM_WriteHexBytes(s, type, gFlat.locked, kFlatSize);
    STRM_WriteHexBytes(s, type, gFlat.colour, kFlatSize);
    for (int i = 0; i < kFlatSize; ++i) {
        const std::string& name = gFlat.names[i];
        if (name.empty()) {
            STRM_WriteShort(s, type, 0);
            continue;
        }
        const int32_t length = static_cast<int32_t>(std::min<size_t>(name.size(), 32766)) + 1;
        STRM_WriteShort(s, type, static_cast<int16_t>(length));
        STRM_WriteHexBytes(s, type, name.c_str(), length);
    }
    return !std::ferror(s->GetFile());
}

// Reads the flat table after its first byte; fills map with index -> layer number.
bool ReadFlatTable(LayerClass* tree, DocumentStream* s, uint8_t type, uint16_t mergeLayer,
                   std::map<int32_t, int32_t>* map, int32_t* currentOut) {
    STRM_ReadByte(s, type);
    const int16_t current = STRM_ReadShort(s, type);
    STRM_ReadShort(s, type);
    STRM_ReadShort(s, type);
    uint8_t shown[kFlatSize], freeSlot[kFlatSize], locked[kFlatSize], colour[kFlatSize];
    uint32_t named[kFlatSize];
    if (STRM_ReadHexBytes(s, type, shown, kFlatSize) != kFlatSize ||
        STRM_ReadHexBytes(s, type, freeSlot, kFlatSize) != kFlatSize)
        return false;
    for (int i = 0; i < kFlatSize; ++i)
        named[i] = STRM_ReadHex32(s, type);
    if (STRM_ReadHexBytes(s, type, locked, kFlatSize) != kFlatSize ||
        STRM_ReadHexBytes(s, type, colour, kFlatSize) != kFlatSize || s->LastReadFailed())
        return false;
    // The names are read in full before the first layer is added, so a table cut short adds none
    // of its layers to the tree.
    std::string names[kFlatSize];
    for (int i = 0; i < kFlatSize; ++i) {
        const int16_t length = STRM_ReadShort(s, type);
        if (s->LastReadFailed())
            return false;
        if (length <= 0)
            continue;
        if (length > StreamBytesLeft(s))
            return false;
        std::vector<char> bytes(static_cast<size_t>(length));
        if (STRM_ReadHexBytes(s, type, bytes.data(), length) != length)
            return false;
        // The name ends at its first zero byte or after 1023 bytes, whichever comes first; the
        // stored bytes are consumed in full either way.
        const size_t kept = std::min<size_t>(static_cast<size_t>(length), kMaxFlatName);
        names[i].assign(bytes.data(), strnlen(bytes.data(), kept));
    }
    for (int i = 0; i < kFlatSize; ++i) {
        if (!named[i])
            continue;
        int32_t number = -1;
        // A layer of the same name is reused when the document is read into the tree directly.
        // With a merge layer, a new one is added under it.
        if (!mergeLayer && !names[i].empty())
            number = tree->FindByName(names[i].c_str(), 255, 1, 0);
        if (number < 0) {
            const char* name = names[i].empty() ? nullptr : names[i].c_str();
            // Slot 255 is read as a system layer; LayerStorage_PrepareFlat leaves it empty.
            number = i == 255 ? tree->AddSystemLayer(name, mergeLayer)
                              : tree->AddLayer(name, mergeLayer);
        }
        if (number < 0)
            return false;
        const uint16_t n = static_cast<uint16_t>(number);
        tree->SetItemFlag(n, shown[i] ? 1 : 0, LAYER_SHOWN);
        tree->SetItemFlag(n, locked[i] ? 1 : 0, LAYER_LOCKED);
        SetColourIndex(tree, n, colour[i]);
        (*map)[i] = number;
    }
    *currentOut = current;
    return true;
}

}  // namespace

void LayerStorage_PrepareFlat(LayerClass* tree, int16_t formatVersion) {
    // Undoes an earlier preparation first; otherwise the entities' table indexes would be recorded
    // as their own layer numbers. It runs before the format test, so newer formats also start from
    // a restored document.
    RestoreFlatLayers();
    if (!tree || formatVersion > 5)
        return;
    for (int i = 0; i < kFlatSize; ++i) {
        gFlat.freeSlot[i] = 1;
        gFlat.colour[i] = 255;
    }
    std::map<int32_t, int16_t> index;
    int16_t next = 0;
    for (uint16_t n = tree->GetFirstLayer(255, 1, -1); n != LAYER_NONE;
         n = tree->GetNextLayer(n, 255, 1, -1)) {
        const LayerItem* item = tree->GetLayerItem(n);
        if (!item)
            break;
        if ((item->flags & 0xFF) != LAYER_KIND_DRAWING) {
            index[n] = kNoIndex;
            continue;
        }
        // The first 253 drawing layers get 0 to 252. The 254th and later share 253 and skip the
        // entry below, so their names and states are not stored.
        const int16_t at = next < kFlatIndexes ? next++ : kOverflowIndex;
        index[n] = at;
        if (at >= kFlatIndexes)
            continue;
        gFlat.shown[at] = tree->IsVisible(n) ? 1 : 0;
        gFlat.freeSlot[at] = 0;
        gFlat.locked[at] = tree->IsLocked(n) ? 1 : 0;
        RGB8 rgb;
        if (tree->UsesLayerPen(n) && tree->GetLayerRGB(n, &rgb))
            gFlat.colour[at] = LayerClass::ColorIndexOf(rgb);
        char path[1024];
        const char* p = tree->GetLayerPath(n, path, sizeof path, '\\');
        gFlat.names[at] = p ? p : "";
        // A current layer without an entry leaves this at 0, the index of the first drawing layer.
        if (n == tree->GetCurrentLayer())
            gFlat.current = at;
    }
    gFlat.prepared = true;
    if (!DocEntities())
        return;
    bool beep = false;
    for (EntListElement* node = DocEntities()->GetFirst(); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e)
            continue;
        gFlat.restore.emplace_back(e, e->Header.layer);
        auto it = index.find(static_cast<uint16_t>(e->Header.layer));
        // From here the entity holds the table index, and a record written now carries it.
        // LayerStorage_Write undoes this right after the table, so entity records that need the
        // indexes have to be written before it.
        if (it != index.end())
            e->SetLayer(it->second, nullptr);
        else if (!e->Header.consumed && !e->Header.deleted)
            beep = true;
    }
    // Entities on a layer missing from the index keep their number, and one beep stands for them
    // all. Consumed or deleted ones do not cause it.
    if (beep)
        Win_Beep(0);
}

void LayerStorage_RestoreFlat() { RestoreFlatLayers(); }

int16_t LayerStorage_Write(LayerClass* tree, DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (formatVersion <= 5) {
        if (!s)
            return formatVersion;
        // Without a preparation the table would be blank and the entities would still carry tree
        // numbers, so the write is refused.
        if (!gFlat.prepared) {
            Win_Beep(0);
            return 0;
        }
        const bool ok = WriteFlatTable(s, type);
        // Done whether or not the table was written, so a failed write does not leave the entities
        // on table indexes.
        RestoreFlatLayers();
        return ok ? 1 : 0;
    }
    if (!s || !tree)
        return formatVersion;
    STRM_WriteByte(s, type, kMarker);
    STRM_WriteGroupBegin(s, type, "LayerClass");
    const int16_t version = formatVersion > 8 ? 2 : 1;
    STRM_WriteShort(s, type, version);
    // Tree numbers are stored as they are. Reading may give the layers other numbers, so ReadItems
    // maps old to new and the current layer is looked up there.
    STRM_WriteLong(s, type, tree->GetCurrentLayer());
    if (version >= 2) {
        const int32_t dim = tree->FindLayer("Dimension");
        STRM_WriteLong(s, type, dim < 0 ? 0 : dim);
    }
    // The item list has no count: a tree holds at least one layer when it is stored.
    if (ChildrenOf(tree, 0).empty())
        tree->AddLayer(nullptr, 0);
    WriteItems(tree, s, type, formatVersion, 0);
    STRM_WriteGroupEnd(s, type);
    return std::ferror(s->GetFile()) ? 0 : 1;
}

bool LayerStorage_Read(LayerClass* tree, DocumentStream* s, uint8_t type, EntData* lastOld,
                       int16_t sectionLevel, const char* mergeName, int16_t layerOption) {
    if (!s || !tree)
        return true;
    const uint8_t marker = STRM_ReadByte(s, type);
    if (s->LastReadFailed())
        return false;
    // Below section level 2 the flat form is assumed even if the first byte happens to be 0xFF.
    const bool flat = marker != kMarker || sectionLevel < 2;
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
    int32_t current = 0;
    if (flat) {
        if (!ReadFlatTable(tree, s, type, mergeLayer, &map, &current))
            return false;
    } else {
        STRM_ReadGroupBegin(s, type);
        const int16_t version = STRM_ReadShort(s, type);
        if (version < 1)
            return !s->LastReadFailed();
        current = STRM_ReadLong(s, type);
        if (version >= 2)
            STRM_ReadLong(s, type);  // dimension layer, kept by the tree's defaults
        if (s->LastReadFailed() || !ReadItems(tree, s, type, mergeLayer, &map, 0))
            return false;
        STRM_ReadGroupEnd(s, type);
    }

    // A merge does not take over the stored current layer. Otherwise a stored 3 that was made as 7
    // makes layer 7 current.
    if (!mergeLayer) {
        auto it = map.find(current);
        if (it != map.end() && tree->FindItem(static_cast<uint16_t>(it->second)))
            tree->SetCurrentLayer(static_cast<uint16_t>(it->second));
    }
    // The stored current bits were cleared on the items read; the tree's current layer keeps its.
    if (LayerItem* c = tree->GetLayerItem(tree->GetCurrentLayer()))
        c->flags |= LAYER_CURRENT;
    if (!DocEntities())
        return true;
    // Renumbering starts after lastOld. Entities up to it keep their layer, since the map holds
    // for the numbers of this stream alone.
    EntListElement* n = lastOld ? DocEntities()->GetNextAfter(lastOld) : DocEntities()->GetFirst();
    for (; n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        // Symbol definitions and their members rest on layer 30000, which is no item of the
        // tree: they stay there.
        if (!e || e->Header.layer == kSymbolRestingLayer)
            continue;
        auto it = map.find(e->Header.layer);
        // With layerOption set, a stored 3 mapped to 7 becomes 7. A number missing from the map,
        // or any number when layerOption is 0, goes to the merge layer, or to the current layer
        // when there is none.
        if (layerOption && it != map.end())
            e->Header.layer = static_cast<int16_t>(it->second);
        else if (!layerOption || it == map.end())
            e->Header.layer = static_cast<int16_t>(mergeLayer ? mergeLayer : tree->GetCurrentLayer());
    }
    return true;
}
