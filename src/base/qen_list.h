// qenList: the growable array of the program, holding either pointers or fixed-size items
// stored by value.
#pragma once

#include <cstddef>
#include <cstdint>

class qenList {
public:
    // Comparison for Sort: receives the addresses of two slots (for a pointer list, the
    // addresses of two stored pointers).
    using CompareFunc = int (*)(const void*, const void*);

    // A pointer list: slots of sizeof(void*), grow step 10, 10 slots at the first append.
    qenList();
    // A list of items of itemSize bytes. growStep 0 means 10; a positive step is also the
    // number of slots of the first allocation, a negative one starts with 10 slots.
    qenList(int32_t itemSize, int32_t growStep);
    // A copy (see Assign).
    qenList(const qenList& other);
    qenList& operator=(const qenList& other) { return Assign(other); }
    virtual ~qenList();

    // Does nothing; derived classes keep it as it is.
    virtual void Hook(int32_t value);

    // Drops its own storage and becomes a copy of other; stored pointers are shared, not
    // duplicated. When the copy cannot be allocated the list is left empty, without storage.
    qenList& Assign(const qenList& other);

    int32_t GetCount() const { return count; }
    // The stored pointer (pointer list) or the address of the item; null for a bad index.
    void* GetItem(int32_t index) const;
    // Adds an item at the end: the pointer itself (pointer list) or a copy of itemSize bytes
    // at item (null stores zeroes). Returns 0, leaving the list unchanged, when the storage
    // cannot be allocated or grown. The index of the new item goes to outIndex when given.
    int16_t Append(const void* item, int32_t* outIndex = nullptr);
    // Appends n items of an item list at once, copied from first (n * itemSize bytes), growing
    // the storage once. Returns 0, leaving the list unchanged, for a pointer list, a negative n
    // or when the storage cannot be allocated or grown.
    int16_t AppendMany(const void* first, int32_t n);
    // Replaces item index as Append stores it; 0 for a bad index.
    int16_t SetAt(int32_t index, const void* item);
    // Removes item index, moving the later ones down; 0 for a bad index.
    int16_t RemoveAt(int32_t index);
    // First item equal to item (the same pointer, or the same itemSize bytes); 1 when found,
    // and then its index goes to outIndex when given.
    int16_t Find(const void* item, int32_t* outIndex = nullptr) const;
    // Find, then RemoveAt; 0 when item is null or absent.
    int16_t Remove(const void* item);
    // Empties the list and keeps the storage; when clear is not 0, every byte of the storage
    // is set to fillByte.
    void RemoveAll(int16_t clear, uint8_t fillByte);
    // Sets the grow step (a negative -k grows by count * k slots); 0 is refused and returns 0.
    // Before the first allocation a positive step is also the size of that allocation.
    int16_t SetGrowBy(int32_t step);
    // Sorts the items in place.
    void Sort(CompareFunc compare);
    // The storage (null before the first item); itemSize goes to outItemSize when given.
    void* GetStorage(int32_t* outItemSize = nullptr) const;

    int16_t IsPointerList() const { return isPointerList; }
    int32_t GetGrowBy() const { return growBy; }
    int32_t GetItemSize() const { return itemSize; }
    int32_t GetFreeSlots() const { return freeSlots; }

protected:
    int16_t isPointerList;  // 1: pointers; 0: items of itemSize bytes by value
    int32_t growBy;         // > 0: slots added when full; -k: count * k slots added
    int32_t itemSize;       // bytes per item (sizeof(void*) for a pointer list)
    int32_t count;          // items in use
    int32_t freeSlots;      // slots not in use; before storage, the size of the first allocation
    void* items;            // (count + freeSlots) * itemSize bytes, or null before the first item

private:
    unsigned char* Slot(int32_t index) const {
        return static_cast<unsigned char*>(items) + static_cast<size_t>(index) * itemSize;
    }
};
