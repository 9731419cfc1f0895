// Generation-checked handle tables: each handle names a slot and the generation it was given
// out in, so a handle whose object is gone (or that never existed) finds nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace w32::detail {

// Handle value = generation << 20 | (first + slot + 1); generations run 1..2047, so every value
// is a positive 31-bit number of at least 2^20 (small numbers stay free for pseudo-handles such
// as the system-colour brushes). Freed slots are reused oldest first, which keeps a stale handle
// from meeting a new object in the same slot for a long time. Tables whose handles are asked
// about together (GDI objects and device contexts) take disjoint ranges of slot numbers, so
// that a handle of one is never the handle of a live object of the other.
template <class T, class H>
class HandleTable {
public:
    static constexpr uint32_t kSlotBits = 20;
    static constexpr uint32_t kMaxSlots = (1u << kSlotBits) - 1;
    static constexpr uint32_t kMaxGeneration = 2047;

    // Slot numbers first .. first + count - 1 (at most kMaxSlots in all).
    explicit HandleTable(uint32_t first = 0, uint32_t count = kMaxSlots)
        : first_(first), limit_(first + count > kMaxSlots ? kMaxSlots - first : count) {}

    // Stores the object; null when the table is full.
    H Add(std::unique_ptr<T> object) {
        uint32_t slot;
        if (!free_.empty() && (free_.size() > 64 || slots_.size() >= limit_)) {
            slot = free_.front();
            free_.pop_front();
        } else if (slots_.size() < limit_) {
            slot = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        } else {
            return nullptr;
        }
        Slot& s = slots_[slot];
        s.generation = s.generation >= kMaxGeneration ? 1 : s.generation + 1;
        s.object = std::move(object);
        ++count_;
        return Encode(slot, s.generation);
    }

    // The live object of the handle, or null.
    T* Get(H handle) const {
        const Slot* s = Find(handle);
        return s ? s->object.get() : nullptr;
    }

    // Takes the object out; its handle is stale from now on. Null for a stale handle.
    std::unique_ptr<T> Remove(H handle) {
        Slot* s = const_cast<Slot*>(Find(handle));
        if (!s)
            return nullptr;
        std::unique_ptr<T> out = std::move(s->object);
        free_.push_back(SlotOf(handle));
        --count_;
        return out;
    }

    size_t Count() const { return count_; }

    // Every live handle, in slot order.
    std::vector<H> Handles() const {
        std::vector<H> out;
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].object)
                out.push_back(Encode(i, slots_[i].generation));
        return out;
    }

    // Drops every object; generations keep counting, so old handles stay stale.
    void Clear() {
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].object) {
                slots_[i].object.reset();
                free_.push_back(i);
            }
        }
        count_ = 0;
    }

    static uintptr_t Value(H handle) { return reinterpret_cast<uintptr_t>(handle); }

private:
    struct Slot {
        uint32_t generation = 0;
        std::unique_ptr<T> object;
    };

    uint32_t first_ = 0;
    uint32_t limit_ = kMaxSlots;

    H Encode(uint32_t slot, uint32_t generation) const {
        return reinterpret_cast<H>(static_cast<uintptr_t>(generation) << kSlotBits |
                                   (first_ + slot + 1));
    }
    uint32_t SlotOf(H handle) const {
        return static_cast<uint32_t>((Value(handle) & kMaxSlots) - 1 - first_);
    }
    const Slot* Find(H handle) const {
        const uintptr_t v = Value(handle);
        if (v == 0 || v > 0x7FFFFFFFu)
            return nullptr;
        const uint32_t low = static_cast<uint32_t>(v & kMaxSlots);
        const uint32_t generation = static_cast<uint32_t>(v >> kSlotBits);
        if (low <= first_ || generation == 0)
            return nullptr;
        const uint32_t slot = low - 1 - first_;
        if (slot >= slots_.size())
            return nullptr;
        const Slot& s = slots_[slot];
        if (!s.object || s.generation != generation)
            return nullptr;
        return &s;
    }

    std::vector<Slot> slots_;
    std::deque<uint32_t> free_;
    size_t count_ = 0;
};

}  // namespace w32::detail
