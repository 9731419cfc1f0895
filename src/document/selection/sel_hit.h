// SelHit: one selection item of the selection set, and one hit record of a pick. The record
// owns its indices array (sub-element numbers: vertex index, face or edge id), which starts
// with room for 10 entries set to -1 and only grows; the first 10 indices carry a model point.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;

struct SelHit {
    static constexpr int32_t kMaxPoints = 10;
    static constexpr int32_t kFirstCapacity = 10;

    // A reset record with room for 10 indices (none when memory ran out: capacity 0).
    SelHit();
    ~SelHit();
    SelHit(const SelHit&) = delete;
    SelHit& operator=(const SelHit&) = delete;
    // Hands the other record's indices array over (the array of selection items grows so).
    SelHit(SelHit&& other) noexcept;
    SelHit& operator=(SelHit&& other) noexcept;

    int32_t IndexCount() const { return indexCount; }
    // Index i, -1 outside the used ones.
    int32_t Index(int32_t i) const { return i >= 0 && i < indexCount && indices ? indices[i] : -1; }
    // Forgets the indices (every slot back to -1); the array stays.
    void ClearIndices();

    EntData* entity = nullptr;
    int32_t* indices = nullptr;     // MemAlloc'd, indexCapacity entries
    Pt3D points[kMaxPoints];        // model point of each of the first 10 indices
    double pickData[2] = {0.0, 0.0};
    int32_t indexCount = 0;
    // 1 vertex, 2 point on a segment or a whole curve, 3 whole entity, 5 and 6 face or edge
    // ids of a solid or surface (facet hits are 6).
    uint8_t kind = 0;
    uint8_t drawNow = 1;            // adding or removing the item redraws the entity at once
    int32_t indexCapacity = 0;
    uint8_t pointPick = 0;          // set while a click (not a box) is hit-tested
};

// Draw-now 1, kind 0, no indices, no entity, pick data 0, point-pick 0, every index slot -1 and
// every point at the origin.
void SelHit_Reset(SelHit* hit);
// Copies source into target, growing the target's indices array to the source's capacity
// first; 0 (target unchanged) when that growth fails or a record is missing.
int16_t SelHit_Copy(const SelHit* source, SelHit* target);
// Grows the indices array to hold at least `capacity` entries (new ones -1); 0 when memory
// ran out (the array then stays as it was).
int16_t SelHit_GrowIndices(SelHit* hit, int32_t capacity);
// Takes the index out of the list (later ones move down, the freed last place gets -1);
// answers whether it was there.
bool SelHit_RemoveIndex(SelHit* hit, int32_t index);
// Orders the first min(count, 10) indices with their points by their distance from the eye
// point, nearest first (the first of equal distances stays first).
void SelHit_SortByDepth(SelHit* hit, const Pt3D& eye);
