// The entity header record, the entity id counter and the shading record.
#include "document/flag_data.h"

#include "base/detached_work.h"
#include "base/memory.h"
#include "document/stream/byte_scrambler.h"
#include "document/stream/doc_container.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/layer_class.h"
#include "document/symbol_layers.h"
#include "document/document.h"
#include "document/entity_defaults.h"

#include <atomic>
#include <cstring>
#include <mutex>

// ---- the id counter -----------------------------------------------------------------------------

namespace {
// Gives out entity ids, fills and stores the entity header, and owns the buffers that shading and
// display work from. Init and Copy both draw ids from the counter below, so a copied header never
// keeps its source's id. Write and Read must walk the same fields in the same order, with a record
// version deciding which are present and how wide they are. DisplayArrays hands the serials of
// freed uploaded builds to a list shared under a lock, which TakeReleased empties for the display.
int32_t gNextEntityId = 1;
} // namespace

int32_t GetEntityIdCounter() { return gNextEntityId; }

void SetEntityIdCounter(int32_t next) { gNextEntityId = next < 1 ? 1 : next; }

int32_t TakeNextEntityId() {
    // Detached work draws from its own ids and leaves this counter untouched.
    if (InDetachedWork())
        return TakeDetachedId();
    // INT32_MAX itself is still given out; the call after it answers 1.
    const int32_t id = gNextEntityId;
    // Ids stay positive; a counter at the top of the range starts over rather than overflow.
    gNextEntityId = gNextEntityId == INT32_MAX ? 1 : gNextEntityId + 1;
    return id;
}

void ResetEntityIdCounter() { gNextEntityId = 1; }

// ---- FlagData -----------------------------------------------------------------------------------

void FlagData::Init(FlagData* header) {
    // The whole header is reset first, scratch marks included, so the assignments below must
    // follow it.
    if (!header)
        return;
    *header = FlagData();
    header->id = TakeNextEntityId();
    header->layer = DocLayers() ? static_cast<int16_t>(DocLayers()->GetCurrentLayer()) : 0;
    header->lineStyle = gEntityDefaults.pen;
    header->displayFlags = gEntityDefaults.curveDisplayFlag;
}

void FlagData::Copy(FlagData* target, const FlagData* source) {
    if (!target)
        return;
    if (source) {
        // Target and source may be the same record: it then keeps its contents and only gets a new
        // id and a cleared highlight.
        if (target != source)
            *target = *source;
        target->id = TakeNextEntityId();
        target->highlight = 0;
    } else {
        Init(target);
    }
    // Runs after both branches, so it overrides the copied layer as well as the current layer set
    // by Init.
    if (gDocument && gDocument->symbolEditing)
        target->layer = static_cast<int16_t>(CreateSymbolConLayer());
}

// Format 1 gives record version 3, formats 2 to 5 give 4, and format 6 onwards gives 5. Version 4
// adds the flag mask; version 5 has the same header fields and tells Read which pen layout
// follows.
int16_t FlagDataVersionFor(int16_t formatVersion) {
    if (formatVersion <= 1)
        return 3;
    if (formatVersion <= 5)
        return 4;
    return 5;
}

int16_t FlagData::Write(DocumentStream* s, uint8_t type, int16_t formatVersion) const {
    if (!s)
        return 0;
    const int16_t version = FlagDataVersionFor(formatVersion);
    STRM_WriteGroupBegin(s, type, "FlagData");
    STRM_WriteShort(s, type, version);
    // One byte is kept and Read sign-extends it, so only types from -128 to 127 survive: -1 is
    // stored as 255 and comes back as -1, while 200 would come back as -56.
    STRM_WriteByte(s, type, static_cast<uint8_t>(typeCode));
    STRM_WriteByte(s, type, subtype);
    STRM_WriteByte(s, type, displayQuality);
    STRM_WriteByte(s, type, groupKind);
    if (version >= 3)
        STRM_WriteLong(s, type, drawingViewId);
    else
        STRM_WriteByte(s, type, static_cast<uint8_t>(drawingViewId));
    STRM_WriteByte(s, type, changed);
    STRM_WriteByte(s, type, classByte);
    STRM_WriteByte(s, type, consumed);
    STRM_WriteLong(s, type, id);
    STRM_WriteShort(s, type, linkCount);
    STRM_WriteShort(s, type, layer);
    STRM_WriteByte(s, type, shown);
    STRM_WriteByte(s, type, deleted);
    STRM_WriteByte(s, type, highlight);
    STRM_WriteByte(s, type, drawn);
    STRM_WriteByte(s, type, locked);
    // The pen receives the document's format version, not the record version, and Read has to
    // derive a matching one from the record version alone.
    lineStyle.Write(s, type, formatVersion);
    if (version >= 2)
        STRM_WriteByte(s, type, displayFlags);
    if (version >= 4)
        STRM_WriteLong(s, type, static_cast<int32_t>(flagMask));
    STRM_WriteGroupEnd(s, type);
    return 1;
}

int16_t FlagData::Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    STRM_ReadGroupBegin(s, type);
    // The version is read before unscrambling starts, so it is plain in every edition.
    const int16_t version = STRM_ReadShort(s, type);
    if (version < 1 || version > 5)
        return 0;
    // Headers of documents from scrambling editions: the fixed-size run up to the lock byte
    // is unscrambled, the state restarting for every record.
    const bool scrambled = type == STRM_BINARY_DOCUMENT && STRM_GetScrambleFlag(-2) != 0;
    if (scrambled) {
        STRM_ScrambleStart(nullptr);
        STRM_ScrambleKey(STRM_GetScrambleKey(-2));
    }
    typeCode = static_cast<int8_t>(STRM_ReadByte(s, type));
    subtype = STRM_ReadByte(s, type);
    displayQuality = STRM_ReadByte(s, type);
    groupKind = STRM_ReadByte(s, type);
    if (version >= 3)
        drawingViewId = STRM_ReadLong(s, type);
    else
        drawingViewId = static_cast<int8_t>(STRM_ReadByte(s, type));
    changed = STRM_ReadByte(s, type);
    classByte = STRM_ReadByte(s, type);
    consumed = STRM_ReadByte(s, type);
    id = STRM_ReadLong(s, type);
    linkCount = STRM_ReadShort(s, type);
    layer = STRM_ReadShort(s, type);
    shown = STRM_ReadByte(s, type);
    deleted = STRM_ReadByte(s, type);
    highlight = STRM_ReadByte(s, type);
    drawn = STRM_ReadByte(s, type);
    locked = STRM_ReadByte(s, type);
    // The pen and the flags after it lie outside the scrambled run, so unscrambling must end
    // exactly here.
    if (scrambled)
        STRM_ScrambleStop();
    // Version 5 records come from format 6 or later, hence pen format 6; older records read their
    // pen as format 5.
    lineStyle.Read(s, type, version == 5 ? 6 : 5);
    if (version >= 2)
        displayFlags = STRM_ReadByte(s, type);
    // Records before version 4 hold no mask; the bit is added to whatever mask the header already
    // has.
    if (version >= 4)
        flagMask = static_cast<uint32_t>(STRM_ReadLong(s, type));
    else
        flagMask |= ENT_FLAG_NO_VIEW_SCALE;
    STRM_ReadGroupEnd(s, type);
    // The stored byte had to be read to keep the stream in step, but an entity never arrives
    // highlighted.
    highlight = 0;
    return 1;
}

// ---- MeshBuffers --------------------------------------------------------------------------------

void MeshBuffers::Free() {
    for (void*& a : arrays) {
        MemFree(a);
        a = nullptr;
    }
    value = 0;
}

namespace {
// The mutex and the list are created on first use and never deleted, so a DisplayArrays destroyed
// while the program exits can still use them.
std::mutex& ReleasedLock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}
std::vector<uint64_t>& Released() {
    static auto* released = new std::vector<uint64_t>();
    return *released;
}
}  // namespace

void DisplayArrays::Free() {
    MemFree(positions);
    MemFree(normals);
    MemFree(indices);
    positions = nullptr;
    normals = nullptr;
    indices = nullptr;
    vertexCount = 0;
    indexCount = 0;
    // Must come before the serial is cleared. The lock's scope ends before coarse.reset(), because
    // the coarse arrays run this same Free and may take the lock themselves; std::mutex cannot be
    // locked twice by one thread.
    if (uploaded && serial != 0) {
        std::lock_guard<std::mutex> hold(ReleasedLock());
        Released().push_back(serial);
    }
    serial = 0;
    uploaded = 0;
    coarse.reset();
    coarseDeflection = 0.0;
    MemFree(edgeSegments);
    edgeSegments = nullptr;
    edgeSegmentCount = 0;
    edgeCount = 0;
    MemFree(outlineCorners);
    MemFree(outlineIndices);
    outlineCorners = nullptr;
    outlineIndices = nullptr;
    outlineVertexCount = 0;
    outlineIndexCount = 0;
    coarseShown = 0;
}

void DisplayArrays::DropCopies() {
    // The counts stay, so Built() remains true while HasCopies() turns false; code that needs the
    // arrays must test the latter.
    if (!uploaded || serial == 0)
        return;
    MemFree(positions);
    MemFree(normals);
    MemFree(indices);
    positions = nullptr;
    normals = nullptr;
    indices = nullptr;
}

bool DisplayArrays::Adopt(const std::vector<float>& cornerPositions,
                          const std::vector<float>& cornerNormals,
                          const std::vector<uint32_t>& triangleIndices) {
    // Both vertex copies are sized by the positions, so cornerNormals must hold at least as many
    // floats as cornerPositions.
    const size_t vertexBytes = cornerPositions.size() * sizeof(float);
    const size_t indexBytes = triangleIndices.size() * sizeof(uint32_t);
    auto* pos = static_cast<float*>(MemAlloc(vertexBytes));
    auto* nor = static_cast<float*>(MemAlloc(vertexBytes));
    auto* idx = static_cast<uint32_t*>(MemAlloc(indexBytes));
    if (!pos || !nor || !idx) {
        MemFree(pos);
        MemFree(nor);
        MemFree(idx);
        return false;
    }
    std::memcpy(pos, cornerPositions.data(), vertexBytes);
    std::memcpy(nor, cornerNormals.data(), vertexBytes);
    std::memcpy(idx, triangleIndices.data(), indexBytes);
    // Everything held is released only once all three allocations have succeeded, which is what
    // leaves the old build intact on failure. Free also clears the upload mark, so the new build
    // starts as not uploaded.
    Free();
    positions = pos;
    normals = nor;
    indices = idx;
    // Twelve floats make 4 vertices; the index count is the number of indices, not of triangles.
    vertexCount = static_cast<int32_t>(cornerPositions.size() / 3);
    indexCount = static_cast<int32_t>(triangleIndices.size());
    serial = NewSerial();
    return true;
}

uint64_t DisplayArrays::NewSerial() {
    // Starts at 1 because serial 0 means that nothing is built.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

std::vector<uint64_t> DisplayArrays::TakeReleased() {
    std::lock_guard<std::mutex> hold(ReleasedLock());
    std::vector<uint64_t> out;
    // Swapping with an empty list under the lock reports each serial once and loses none that
    // another thread adds.
    out.swap(Released());
    return out;
}

void MeshBuffers::Assign(const MeshBuffers& other) {
    // Without this test, Free would drop the record's own arrays and zero the value before it is
    // copied.
    if (&other == this)
        return;
    Free();
    value = other.value;
    for (int i = 0; i < 3; ++i) {
        enabled[i] = other.enabled[i];
        percent[i] = other.percent[i];
    }
}

int16_t MeshBuffers::Write(DocumentStream* s, uint8_t type) const {
    if (!s || type == 0)
        return 0;
    // The layers go out in the order 2, 0, 1, flags and percentages alike; Read has to use the
    // same order.
    STRM_WriteShort(s, type, 1);
    STRM_WriteBool(s, type, enabled[2]);
    STRM_WriteBool(s, type, enabled[0]);
    STRM_WriteBool(s, type, enabled[1]);
    STRM_WriteDouble(s, type, percent[2]);
    STRM_WriteDouble(s, type, percent[0]);
    STRM_WriteDouble(s, type, percent[1]);
    return 1;
}

int16_t MeshBuffers::Read(DocumentStream* s, uint8_t type) {
    if (!s || type == 0)
        return 0;
    STRM_ReadShort(s, type);
    enabled[2] = static_cast<uint8_t>(STRM_ReadBool(s, type));
    enabled[0] = static_cast<uint8_t>(STRM_ReadBool(s, type));
    enabled[1] = static_cast<uint8_t>(STRM_ReadBool(s, type));
    percent[2] = STRM_ReadDouble(s, type);
    percent[0] = STRM_ReadDouble(s, type);
    percent[1] = STRM_ReadDouble(s, type);
    return 1;
}

bool MeshBuffers::CheckPercentages() const {
    if (!enabled[0] && !enabled[1] && !enabled[2])
        return true;
    // The layer weights of the shaded overlays: each enabled layer keeps its share of the
    // picture (shares summing above 1 are scaled to 1); drawn in order with alpha blending, the
    // alpha of a layer is its share divided by what the later layers leave visible.
    double w[3];
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        // A disabled layer, or one with a percentage of 0 or less, weighs nothing and is skipped
        // below.
        w[i] = enabled[i] ? percent[i] / 100.0 : 0.0;
        if (w[i] > 0.0)
            sum += w[i];
    }
    const double divisor = sum > 1.0 ? sum : 1.0;
    double alpha[3] = {0.0, 0.0, 0.0};
    // Runs from the last layer to the first, since each alpha depends on those of the layers drawn
    // after it. With all three at 100 the shares are 1/3 each: alpha[2] = 1/3, alpha[1] =
    // (1/3)/(2/3) = 1/2, alpha[0] = (1/3)/(1/3) = 1, so the answer is false. With only the first
    // two enabled, at 50 and 30, alpha[1] = 0.3 and alpha[0] = 0.5/0.7, about 0.71, so it is true.
    for (int i = 2; i >= 0; --i) {
        if (!(w[i] > 0.0))
            continue;
        double visible = 1.0;
        for (int j = i + 1; j < 3; ++j)
            visible *= 1.0 - alpha[j];
        const double share = w[i] / divisor;
        // Nothing left visible behind the later layers: this layer could never show.
        alpha[i] = visible > 0.0 ? share / visible : 2.0;
    }
    // The 2.0 set for a layer that could never show fails this limit too.
    for (double a : alpha)
        if (a > 0.99)
            return false;
    return true;
}
