// The point-set record: its buffer, growth and checked point access.
#include "input/input_event.h"

#include <cstring>

#include "base/log.h"
#include "base/memory.h"
#include "math/point_geometry.h"

namespace {
// What RefPts answers for a bad index: reset to the origin on every such answer, so that a
// caller writing through it never changes what another caller gets.
Pt3D gBadIndexPoint;

constexpr int16_t kInitialCapacity = 20;
constexpr int32_t kSparePoints = 3;
} // namespace

InputEvent::InputEvent() { Allocate(); }

InputEvent::InputEvent(int16_t minimumCount, int16_t maximumCount)
    : minimum(minimumCount), maximum(maximumCount) {
    Allocate();
}

InputEvent::~InputEvent() { MemFree(points); }

void InputEvent::Allocate() {
    capacity = kInitialCapacity;
    const size_t bytes = sizeof(Pt3D) * static_cast<size_t>(capacity + kSparePoints);
    points = static_cast<Pt3D*>(MemAlloc(bytes));
    if (!points) {
        capacity = 0;
        return;
    }
    for (int32_t i = 0; i < capacity + kSparePoints; ++i)
        new (&points[i]) Pt3D();
}

bool InputEvent::EnsureCapacity(int32_t n) {
    // After a failed reallocation the buffer still holds the points collected so far; it is
    // never resized again (a smaller size would drop them).
    if (capacity <= 0)
        return false;
    int32_t grown = capacity;
    while (grown < n)
        grown *= 2;
    if (grown > maximum)
        grown = maximum;
    if (grown <= capacity)
        return true; // already holds as many as the maximum allows
    const int32_t oldSlots = capacity + kSparePoints;
    const size_t bytes = sizeof(Pt3D) * static_cast<size_t>(grown + kSparePoints);
    auto* moved = static_cast<Pt3D*>(MemRealloc(points, bytes));
    if (!moved) {
        // The old buffer stays valid and ours; only the capacity says nothing more fits.
        capacity = 0;
        return false;
    }
    points = moved;
    for (int32_t i = oldSlots; i < grown + kSparePoints; ++i)
        new (&points[i]) Pt3D();
    capacity = static_cast<int16_t>(grown);
    return true;
}

bool InputEvent::AddPoint() {
    if (count >= maximum)
        return false;
    if (count >= capacity && !EnsureCapacity(2 * capacity))
        return false;
    if (count >= capacity)
        return false;
    ++count;
    return true;
}

bool InputEvent::CheckIndex(int32_t i) {
    if (i < 0 || i >= maximum)
        return false;
    if (i < capacity || i < count) // points collected before a failed growth stay readable
        return true;
    return EnsureCapacity(i + 1) && i < capacity;
}

Pt3D& InputEvent::RefPts(int32_t i) {
    if (points && CheckIndex(i))
        return points[i];
    LOGGER_Assert("RefPts: Index Out of Range", __FILE__, __LINE__);
    gBadIndexPoint.Clear();
    return gBadIndexPoint;
}

Pt3D* InputEvent::AccessPts(int32_t i) {
    const int32_t index = i == -99 ? 0 : i;
    if (points && CheckIndex(index))
        return &points[index];
    LOGGER_Assert("AccessPts: Index Out of Range", __FILE__, __LINE__);
    return nullptr;
}

Pt3D* InputEvent::GetPts(Pt3D* out, int32_t i) {
    if (points && CheckIndex(i))
        *out = points[i];
    else {
        LOGGER_Assert("GetPts: Index Out of Range", __FILE__, __LINE__);
        out->Clear();
    }
    return out;
}

void InputEvent::FlattenOntoFirstPlane() {
    if (count < 4 || !points)
        return;
    const Pt3D a = points[0] - points[1];
    const Pt3D b = points[2] - points[1];
    Pt3D normal = a.Cross(b);
    normal.Normalize();
    planeNormal = normal;
    for (int32_t i = 3; i < count; ++i) {
        const Pt3D p = points[i];
        ProjectPointToPlane(&points[i], &p, &planeNormal, &points[0]);
    }
}
