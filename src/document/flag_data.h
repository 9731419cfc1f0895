// FlagData, the header record of every entity (type, subtype, id, layer, state bytes, line
// style, flag mask) with its stored form; the program-wide entity id counter; and MeshBuffers,
// the shading record that solids and kernel surfaces embed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ds_line_font.h"

class DocumentStream;

// The entity header.
struct FlagData {
    int32_t typeCode = 0;       // entity type (stored as one signed byte)
    uint8_t subtype = 0;        // class-specific kind
    uint8_t displayQuality = 2; // 0 to 5; 4 finest, 2 default
    uint8_t groupKind = 0;      // subtype of the group the entity was added to
    int32_t drawingViewId = 0;  // id of the drawing view it belongs to; 0 for the model
    uint8_t changed = 0;        // must be regenerated
    uint8_t classByte = 0;      // class-specific
    uint8_t consumed = 0;       // used up by another entity (group member, feature tool)
    int32_t id = 0;             // unique among the entities of the open documents
    int16_t linkCount = 0;      // link records, filled by the document writer; scratch for passes
    int16_t layer = 0;          // layer number
    uint8_t shown = 1;          // 0 hides the entity
    uint8_t deleted = 0;        // 0 live, 2 deleted by a command, 1 to be purged
    uint8_t highlight = 0;      // selected or marked by a pass
    uint8_t drawn = 1;          // set whenever the entity is drawn
    uint8_t locked = 0;         // locked against picking
    dsLineFont lineStyle;       // the entity's pen
    uint8_t displayFlags = 0;   // bit 0 shows the defining points; bits 1, 2 widen invalidation
    uint32_t flagMask = 0;      // flag bits of the entity base class
    // Never stored: scratch marks of the curve chaining (the chain mark while a chain is built,
    // the loop mark on curves with an open end or already taken into a loop), and the mark of
    // entities a linked construction made for itself.
    uint8_t chainMark = 0;
    int16_t loopMark = 0;
    uint8_t systemMade = 0;
    // Never stored: a pass's temporary 16-bit mark (the Pick Object list keeps each
    // candidate's highlight byte in it while it is open).
    int16_t workMark = 0;
    // Never stored: the selection's state bytes. Bit 0 of the edit mode makes a pick on a
    // vertex select that point instead of the entity; a pick-excluded entity is never hit.
    uint8_t editMode = 0;
    uint8_t pickExcluded = 0;

    // Defaults of a new entity: the next id, the current layer, the current pen and display
    // flags of the application.
    static void Init(FlagData* header);
    // target becomes a copy of source with the next id and no highlight; without a source,
    // Init. While symbols are being edited the layer becomes "SymbolConLayer".
    static void Copy(FlagData* target, const FlagData* source);

    // The stored form. Write answers 1, 0 without a stream; Read also answers 0 for a record
    // version it does not know (0 or above 5).
    int16_t Write(DocumentStream* s, uint8_t type, int16_t formatVersion) const;
    int16_t Read(DocumentStream* s, uint8_t type);
};

// Record version of the stored header for a document format version.
int16_t FlagDataVersionFor(int16_t formatVersion);

// The entity id counter: the next id to give, 1 at start.
int32_t GetEntityIdCounter();
// Sets the counter; values below 1 become 1. The document reader sets it past the highest id.
void SetEntityIdCounter(int32_t next);
// Answers the next id and raises the counter.
int32_t TakeNextEntityId();
// Back to 1 (when the last document closes, and in tests).
void ResetEntityIdCounter();

// The analysis overlays of a solid or kernel surface: arrays[0] the curvature plot's colours and
// arrays[1] the draft-angle plot's colours (3 bytes a vertex), arrays[2] the per-vertex face
// evaluations (16 bytes a vertex) with value their count; enabled and percent the curvature,
// draft and environment layers' switches and weights.
class MeshBuffers {
public:
    MeshBuffers() = default;
    ~MeshBuffers() { Free(); }
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    // Frees the three arrays; they and the value become 0.
    void Free();
    // Takes the value, the flags and the percentages of other (not its arrays); its own arrays
    // are freed. Nothing when other is this record.
    void Assign(const MeshBuffers& other);
    // Short 1, the third, first and second flag as booleans, then the percentages in the same
    // order. Nothing without a stream or with stream type 0.
    int16_t Write(DocumentStream* s, uint8_t type) const;
    int16_t Read(DocumentStream* s, uint8_t type);
    // True when no flag is on; otherwise false when any of the weights built from the enabled
    // percentages is above 0.99.
    bool CheckPercentages() const;

    void* arrays[3] = {nullptr, nullptr, nullptr};  // filled and used by the owning class
    int32_t value = 0;
    uint8_t enabled[3] = {0, 0, 0};
    double percent[3] = {100.0, 100.0, 100.0};
};
constexpr int MESHBUF_CURVATURE = 0;
constexpr int MESHBUF_DRAFT = 1;
constexpr int MESHBUF_EVALUATIONS = 2;
constexpr int MESHBUF_ENVIRONMENT = 2;  // index of the environment layer's switch and weight

// The display arrays of a solid, kernel surface or mesh: indexed triangles, x, y, z and the
// normal of every distinct corner (vertexCount of them, three floats each) and three indices a
// triangle (indexCount in all); MemAlloc'd, owned, and freed whenever the facets they were made
// from change. `serial` names one build of them (0 while none is built): the display keeps a
// build in OpenGL buffers under its serial and, when `uploaded` says it did, learns from
// TakeReleased that the build is gone. Once a build sits in buffers the display drops the
// arrays themselves (DropCopies) and makes them again from the facets when it needs them.
class DisplayArrays {
public:
    DisplayArrays() = default;
    ~DisplayArrays() { Free(); }
    DisplayArrays(const DisplayArrays&) = delete;
    DisplayArrays& operator=(const DisplayArrays&) = delete;
    void Free();
    bool Built() const { return indexCount > 0; }
    // Whether the arrays themselves are at hand (a build kept only in buffers has none).
    bool HasCopies() const { return positions && normals && indices; }
    // Frees the arrays of an uploaded build and keeps its counts, serial and upload mark: the
    // buffers stay in use. Nothing for a build not uploaded.
    void DropCopies();
    // A new build: copies of the corners (x, y, z each) and their normals, three indices a
    // triangle, under a new serial, in place of everything held (Free). False, with nothing
    // changed, when memory runs out.
    bool Adopt(const std::vector<float>& cornerPositions, const std::vector<float>& cornerNormals,
               const std::vector<uint32_t>& triangleIndices);
    // A serial no build had before (any thread).
    static uint64_t NewSerial();
    // The serials of the uploaded builds freed since the last call (any thread).
    static std::vector<uint64_t> TakeReleased();

    float* positions = nullptr;
    float* normals = nullptr;
    uint32_t* indices = nullptr;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    uint64_t serial = 0;
    uint8_t uploaded = 0;
    // Coarser triangles of the same faces for frames drawn while the view moves, meshed with
    // the deflection coarseDeflection (model units); freed with these. A deflection above 0
    // without coarse arrays: meshing with it gave no fewer triangles.
    std::unique_ptr<DisplayArrays> coarse;
    double coarseDeflection = 0.0;
    // Coarse arrays also hold the body's edges as their meshing divided them, along the sides
    // of their triangles: x, y, z of both ends of each of edgeSegmentCount segments, for
    // edgeCount edges; MemAlloc'd, owned, and kept when the copies are dropped (no buffer holds
    // them).
    float* edgeSegments = nullptr;
    int32_t edgeSegmentCount = 0;
    int32_t edgeCount = 0;
    // And the curved part of their triangles, from which a moving frame draws the outline for
    // its own view where the silhouettes were made for another: x, y, z and the normal of each
    // of outlineVertexCount vertices, three indices a triangle (outlineIndexCount in all);
    // MemAlloc'd, owned, and kept like the edges. None for faces that are all flat.
    float* outlineCorners = nullptr;
    uint32_t* outlineIndices = nullptr;
    int32_t outlineVertexCount = 0;
    int32_t outlineIndexCount = 0;
    // Set when the faces were drawn from the coarse arrays, cleared when they were drawn from
    // these, and taken by the drawing of the solid's curves (TakeCoarseShown).
    uint8_t coarseShown = 0;
    bool TakeCoarseShown() {
        const bool shown = coarseShown != 0;
        coarseShown = 0;
        return shown;
    }
};
