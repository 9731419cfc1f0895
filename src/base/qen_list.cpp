// qenList: the growable array of pointers or fixed-size items.
#include "base/qen_list.h"

#include "base/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

namespace {

constexpr int32_t kDefaultGrow = 10;

// Bytes of `slots` slots of itemSize bytes; false when that is negative or does not fit.
bool StorageBytes(int64_t slots, int32_t itemSize, size_t& bytes) {
    if (slots < 0 || itemSize < 0 || slots > std::numeric_limits<int32_t>::max())
        return false;
    return !__builtin_mul_overflow(static_cast<size_t>(slots), static_cast<size_t>(itemSize),
                                   &bytes);
}

} // namespace

qenList::qenList()
    : isPointerList(1), growBy(kDefaultGrow), itemSize(static_cast<int32_t>(sizeof(void*))),
      count(0), freeSlots(kDefaultGrow), items(nullptr) {}

qenList::qenList(int32_t itemSize_, int32_t growStep)
    : isPointerList(0), growBy(growStep != 0 ? growStep : kDefaultGrow), itemSize(itemSize_),
      count(0), freeSlots(growStep > 0 ? growStep : kDefaultGrow), items(nullptr) {}

qenList::qenList(const qenList& other) : qenList() { Assign(other); }

qenList::~qenList() {
    MemFree(items);
    items = nullptr;
    count = 0;
    freeSlots = 0;
}

void qenList::Hook(int32_t /*value*/) {}

qenList& qenList::Assign(const qenList& other) {
    if (&other == this)
        return *this;
    MemFree(items);
    items = nullptr;
    isPointerList = other.isPointerList;
    itemSize = other.itemSize;
    growBy = other.growBy;
    freeSlots = other.freeSlots;
    count = other.count;
    size_t bytes = 0;
    if (other.items && StorageBytes(int64_t(other.count) + other.freeSlots, itemSize, bytes) &&
        bytes > 0) {
        items = MemAlloc(bytes);
        if (items) {
            std::memset(items, 0, bytes);
            std::memcpy(items, other.items, bytes);
        }
    }
    if (!items) {
        // No storage of its own: an empty list, whose first append allocates as usual.
        freeSlots += count;
        count = 0;
        if (freeSlots <= 0)
            freeSlots = kDefaultGrow;
    }
    return *this;
}

void* qenList::GetItem(int32_t index) const {
    if (!items || index < 0 || index >= count)
        return nullptr;
    if (isPointerList) {
        void* pointer;
        std::memcpy(&pointer, Slot(index), sizeof pointer);
        return pointer;
    }
    return Slot(index);
}

int16_t qenList::Append(const void* item, int32_t* outIndex) {
    if (!items) {
        int64_t slots = freeSlots > 0 ? freeSlots : kDefaultGrow;
        size_t bytes;
        if (count != 0 || !StorageBytes(slots, itemSize, bytes))
            return 0;
        void* storage = MemAlloc(bytes);
        if (!storage)
            return 0;
        std::memset(storage, 0, bytes);
        items = storage;
        freeSlots = static_cast<int32_t>(slots);
    } else if (freeSlots <= 0) {
        int64_t extra = growBy >= 0 ? int64_t(growBy) : int64_t(count) * -int64_t(growBy);
        if (extra < 1)
            extra = 1;
        size_t bytes;
        if (!StorageBytes(int64_t(count) + extra, itemSize, bytes))
            return 0;
        // An item that lies in this list's own storage moves with it.
        const unsigned char* source = static_cast<const unsigned char*>(item);
        const unsigned char* base = static_cast<const unsigned char*>(items);
        bool inside = !isPointerList && source &&
                      std::less_equal<const unsigned char*>()(base, source) &&
                      std::less<const unsigned char*>()(
                          source, base + static_cast<size_t>(count) * itemSize);
        size_t offset = inside ? static_cast<size_t>(source - base) : 0;
        void* grown = MemRealloc(items, bytes);
        if (!grown)
            return 0;
        items = grown;
        freeSlots = static_cast<int32_t>(extra);
        if (inside)
            item = static_cast<unsigned char*>(items) + offset;
    }
    ++count;
    --freeSlots;
    if (outIndex)
        *outIndex = count - 1;
    return SetAt(count - 1, item);
}

int16_t qenList::AppendMany(const void* first, int32_t n) {
    if (isPointerList || n < 0 || (n > 0 && first == nullptr))
        return 0;
    if (n == 0)
        return 1;
    const int64_t room = items ? freeSlots : 0;
    if (room < n) {
        // Grown as far as the appends one by one would grow it, and at least far enough.
        int64_t extra = items ? (growBy >= 0 ? int64_t(growBy) : int64_t(count) * -int64_t(growBy))
                              : (freeSlots > 0 ? freeSlots : kDefaultGrow);
        extra = std::max<int64_t>(extra, int64_t(n) - room);
        size_t bytes;
        if (!StorageBytes(int64_t(count) + room + extra, itemSize, bytes) ||
            int64_t(count) + room + extra > INT32_MAX)
            return 0;
        void* grown = items ? MemRealloc(items, bytes) : MemAlloc(bytes);
        if (!grown)
            return 0;
        if (!items)
            std::memset(grown, 0, bytes);
        items = grown;
        freeSlots = static_cast<int32_t>(room + extra);
    }
    std::memcpy(Slot(count), first, static_cast<size_t>(n) * static_cast<size_t>(itemSize));
    count += n;
    freeSlots -= n;
    return 1;
}

int16_t qenList::SetAt(int32_t index, const void* item) {
    if (!items || index < 0 || index >= count)
        return 0;
    if (isPointerList)
        std::memcpy(Slot(index), &item, sizeof item);
    else if (item)
        std::memmove(Slot(index), item, static_cast<size_t>(itemSize));
    else
        std::memset(Slot(index), 0, static_cast<size_t>(itemSize));
    return 1;
}

int16_t qenList::RemoveAt(int32_t index) {
    if (!items || index < 0 || index >= count)
        return 0;
    if (index < count - 1)
        std::memmove(Slot(index), Slot(index + 1),
                     static_cast<size_t>(count - index - 1) * itemSize);
    --count;
    ++freeSlots;
    return 1;
}

int16_t qenList::Find(const void* item, int32_t* outIndex) const {
    if (!items || (!isPointerList && !item))
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        bool equal;
        if (isPointerList) {
            const void* stored;
            std::memcpy(&stored, Slot(i), sizeof stored);
            equal = stored == item;
        } else {
            equal = std::memcmp(Slot(i), item, static_cast<size_t>(itemSize)) == 0;
        }
        if (equal) {
            if (outIndex)
                *outIndex = i;
            return 1;
        }
    }
    return 0;
}

int16_t qenList::Remove(const void* item) {
    int32_t index;
    if (!item || !Find(item, &index))
        return 0;
    return RemoveAt(index);
}

void qenList::RemoveAll(int16_t clear, uint8_t fillByte) {
    freeSlots += count;
    count = 0;
    if (clear && items)
        std::memset(items, fillByte, static_cast<size_t>(freeSlots) * itemSize);
}

int16_t qenList::SetGrowBy(int32_t step) {
    if (step == 0)
        return 0;
    growBy = step;
    if (!items && step > 0)
        freeSlots = step;
    return 1;
}

void qenList::Sort(CompareFunc compare) {
    if (count < 2 || !items || !compare || itemSize <= 0)
        return;
    std::qsort(items, static_cast<size_t>(count), static_cast<size_t>(itemSize), compare);
}

void* qenList::GetStorage(int32_t* outItemSize) const {
    if (outItemSize)
        *outItemSize = itemSize;
    return items;
}
