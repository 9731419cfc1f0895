// The selection item and hit record.
#include "document/selection/sel_hit.h"

#include <algorithm>
#include <utility>

#include "base/memory.h"

namespace {

// Gives an array with every slot at -1, or null when memory ran out; the caller must then record a
// capacity of 0.
int32_t* NewIndices(int32_t n) {
    auto* a = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * static_cast<size_t>(n)));
    if (a)
        std::fill(a, a + n, -1);
    return a;
}

} // namespace

// A failed allocation is not thrown but shows as capacity 0, which code building arrays of records
// has to check.
SelHit::SelHit() {
    indices = NewIndices(kFirstCapacity);
    indexCapacity = indices ? kFirstCapacity : 0;
}

SelHit::~SelHit() { MemFree(indices); }

// The members start from their defaults, so the swap in the assignment leaves the other record
// with a null array and capacity 0.
SelHit::SelHit(SelHit&& other) noexcept { *this = std::move(other); }

SelHit& SelHit::operator=(SelHit&& other) noexcept {
    if (this == &other)
        return *this;
    // Swapping instead of freeing gives each array exactly one owner: the other record's
    // destructor releases the array this one held before.
    std::swap(indices, other.indices);
    std::swap(indexCapacity, other.indexCapacity);
    entity = other.entity;
    std::copy(other.points, other.points + kMaxPoints, points);
    pickData[0] = other.pickData[0];
    pickData[1] = other.pickData[1];
    indexCount = other.indexCount;
    kind = other.kind;
    drawNow = other.drawNow;
    pointPick = other.pointPick;
    return *this;
}

// Clears the whole capacity and not just the used part, so values left behind the count go as
// well.
void SelHit::ClearIndices() {
    if (indices)
        std::fill(indices, indices + indexCapacity, -1);
    indexCount = 0;
}

void SelHit_Reset(SelHit* hit) {
    if (!hit)
        return;
    hit->drawNow = 1;
    hit->kind = 0;
    hit->entity = nullptr;
    hit->pickData[0] = hit->pickData[1] = 0.0;
    hit->pointPick = 0;
    // Keeps the array and its capacity, so a record can be reset and refilled without a new
    // allocation.
    hit->ClearIndices();
    for (Pt3D& p : hit->points)
        p = Pt3D(0, 0, 0);
}

int16_t SelHit_GrowIndices(SelHit* hit, int32_t capacity) {
    if (!hit)
        return 0;
    if (capacity <= hit->indexCapacity)
        return 1;
    // The result is held apart until it is known to be good; assigning it straight to the record
    // would lose the old array on failure.
    auto* grown = static_cast<int32_t*>(
        MemRealloc(hit->indices, sizeof(int32_t) * static_cast<size_t>(capacity)));
    if (!grown)
        return 0;
    // Must run before the capacity is updated, because the old capacity marks where the new slots
    // begin.
    std::fill(grown + hit->indexCapacity, grown + capacity, -1);
    hit->indices = grown;
    hit->indexCapacity = capacity;
    return 1;
}

int16_t SelHit_Copy(const SelHit* source, SelHit* target) {
    if (!source || !target)
        return 0;
    if (target == source)
        return 1;
    // Growth comes before any field is written, so a failure leaves the target's contents as they
    // were.
    if (target->indexCapacity < source->indexCapacity &&
        !SelHit_GrowIndices(target, source->indexCapacity))
        return 0;
    if (source->indexCount > target->indexCapacity)
        return 0;
    target->entity = source->entity;
    target->pickData[0] = source->pickData[0];
    target->pickData[1] = source->pickData[1];
    target->indexCount = source->indexCount;
    target->kind = source->kind;
    target->drawNow = source->drawNow;
    std::copy(source->points, source->points + SelHit::kMaxPoints, target->points);
    if (source->indexCount > 0)
        std::copy(source->indices, source->indices + source->indexCount, target->indices);
    return 1;
}

bool SelHit_RemoveIndex(SelHit* hit, int32_t index) {
    if (!hit || !hit->indices)
        return false;
    for (int32_t i = 0; i < hit->indexCount; ++i) {
        if (hit->indices[i] != index)
            continue;
        // Removing 7 from 4, 7, 9 gives 4, 9, -1 with a count of 2. Points move along with their
        // indices, but only within the ten places that have one.
        for (int32_t j = i; j + 1 < hit->indexCount; ++j) {
            hit->indices[j] = hit->indices[j + 1];
            if (j + 1 < SelHit::kMaxPoints)
                hit->points[j] = hit->points[j + 1];
        }
        hit->indices[hit->indexCount - 1] = -1;
        --hit->indexCount;
        return true;
    }
    return false;
}

void SelHit_SortByDepth(SelHit* hit, const Pt3D& eye) {
    if (!hit || !hit->indices)
        return;
    // Indices past the tenth have no point to measure and keep their places.
    const int32_t n = std::min(hit->indexCount, SelHit::kMaxPoints);
    for (int32_t i = 0; i < n; ++i) {
        double best = 1e7;
        int32_t at = i;
        for (int32_t j = i; j < n; ++j) {
            const double d = Pt3DSubtract(hit->points[j], eye).Length();
            if (d < best) {
                best = d;
                at = j;
            }
        }
        if (at != i) {
            // Point and index are swapped together, since they belong to each other only by
            // sharing a place.
            std::swap(hit->points[i], hit->points[at]);
            std::swap(hit->indices[i], hit->indices[at]);
        }
    }
}
