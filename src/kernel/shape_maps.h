// Compact maps keyed by sub-shapes, for the maps every body record carries: Open CASCADE's own
// maps never have fewer than 101 buckets (two arrays of them for an indexed map), which for
// bodies of a few faces is most of the body record. These keep their entries in one array,
// searched in order while small; from kHashFrom entries a table of places is kept beside it.
// Keys match as Open CASCADE's shape maps match them: the same TShape and location, any
// orientation. OCCT inside: include only from src/kernel/*.cpp.
#pragma once

#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace shape_maps_detail {

// Entries up to which a map is searched in order, without a table.
inline constexpr int32_t kHashFrom = 24;

// Open CASCADE's hash of a shape is mostly the bits of its TShape's address, whose low bits the
// allocator's alignment fixes; they are mixed before a power-of-two table takes them.
inline uint32_t HashOf(const TopoDS_Shape& s) {
    uint32_t h = static_cast<uint32_t>(TopTools_ShapeMapHasher::HashCode(s, INT_MAX));
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

inline bool Same(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    return a.TShape() == b.TShape() && a.Location() == b.Location();
}

// Open addressing over places (place + 1; 0 is empty), sized a power of two at least twice the
// entries.
class PlaceTable {
public:
    bool Empty() const { return slots_.empty(); }
    void Clear() { std::vector<int32_t>().swap(slots_); }

    // The place (0-based) of the key, or -1; `keyAt(place)` gives the key at a place.
    template <class KeyAt>
    int32_t Find(const TopoDS_Shape& key, const KeyAt& keyAt) const {
        const uint32_t mask = static_cast<uint32_t>(slots_.size()) - 1;
        for (uint32_t i = HashOf(key) & mask;; i = (i + 1) & mask) {
            const int32_t slot = slots_[i];
            if (slot == 0)
                return -1;
            if (Same(keyAt(slot - 1), key))
                return slot - 1;
        }
    }

    // Makes the table again for `count` entries (keys at places 0 to count - 1) when it is
    // missing or too small for them; false when it had room and was left as it is.
    template <class KeyAt>
    bool Fit(int32_t count, const KeyAt& keyAt) {
        if (!slots_.empty() && static_cast<size_t>(count) * 2 <= slots_.size())
            return false;
        size_t size = 64;
        while (size < static_cast<size_t>(count) * 2)
            size *= 2;
        std::vector<int32_t>(size, 0).swap(slots_);
        for (int32_t place = 0; place < count; ++place)
            Put(keyAt(place), place);
        return true;
    }

    // Records a new key's place; the table has room (Fit was called for the new count).
    void Put(const TopoDS_Shape& key, int32_t place) {
        const uint32_t mask = static_cast<uint32_t>(slots_.size()) - 1;
        uint32_t i = HashOf(key) & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = place + 1;
    }

    size_t Bytes() const { return slots_.capacity() * sizeof(int32_t); }

private:
    std::vector<int32_t> slots_;
};

}  // namespace shape_maps_detail

// Shapes numbered from 1 in the order they were first added (the calls of Open CASCADE's
// indexed map of shapes that the body records use).
class ShapeIndexMap {
public:
    int32_t Extent() const { return static_cast<int32_t>(keys_.size()); }
    int32_t Size() const { return Extent(); }
    bool IsEmpty() const { return keys_.empty(); }

    // The index of the shape, added at the end when it is not in the map yet.
    int32_t Add(const TopoDS_Shape& key) {
        if (const int32_t found = FindIndex(key))
            return found;
        keys_.push_back(key);
        const int32_t count = Extent();
        if (count >= shape_maps_detail::kHashFrom && !table_.Fit(count, KeyAt()))
            table_.Put(key, count - 1);
        return count;
    }

    // The index of the shape; 0 when it is not in the map.
    int32_t FindIndex(const TopoDS_Shape& key) const {
        if (!table_.Empty())
            return table_.Find(key, KeyAt()) + 1;
        for (size_t i = 0; i < keys_.size(); ++i)
            if (shape_maps_detail::Same(keys_[i], key))
                return static_cast<int32_t>(i) + 1;
        return 0;
    }
    bool Contains(const TopoDS_Shape& key) const { return FindIndex(key) != 0; }

    // The shape at an index from 1 to Extent().
    const TopoDS_Shape& FindKey(int32_t index) const { return keys_[index - 1]; }
    const TopoDS_Shape& operator()(int32_t index) const { return keys_[index - 1]; }

    void Clear() {
        std::vector<TopoDS_Shape>().swap(keys_);
        table_.Clear();
    }
    // Gives back what the array holds beyond its entries (after the map is filled).
    void ShrinkToFit() {
        if (keys_.capacity() > keys_.size())
            keys_.shrink_to_fit();
    }

    std::vector<TopoDS_Shape>::const_iterator begin() const { return keys_.begin(); }
    std::vector<TopoDS_Shape>::const_iterator end() const { return keys_.end(); }

    // The heap this map holds (its array and its table).
    size_t Bytes() const { return keys_.capacity() * sizeof(TopoDS_Shape) + table_.Bytes(); }

private:
    struct KeyAtFn {
        const std::vector<TopoDS_Shape>* keys;
        const TopoDS_Shape& operator()(int32_t place) const { return (*keys)[place]; }
    };
    KeyAtFn KeyAt() const { return KeyAtFn{&keys_}; }

    std::vector<TopoDS_Shape> keys_;
    shape_maps_detail::PlaceTable table_;
};

// Values keyed by shapes (the calls of Open CASCADE's data map that the body records use). The
// iterator gives the entries in the order they were bound.
template <class V>
class ShapeValueMap {
public:
    int32_t Extent() const { return static_cast<int32_t>(entries_.size()); }
    int32_t Size() const { return Extent(); }
    bool IsEmpty() const { return entries_.empty(); }

    // Binds the value to the key; false when the key was bound already (its value is replaced).
    bool Bind(const TopoDS_Shape& key, const V& value) {
        if (V* found = ChangeSeek(key)) {
            *found = value;
            return false;
        }
        entries_.emplace_back(key, value);
        const int32_t count = Extent();
        if (count >= shape_maps_detail::kHashFrom && !table_.Fit(count, KeyAt()))
            table_.Put(key, count - 1);
        return true;
    }

    // Removes the key; false when it was not bound.
    bool UnBind(const TopoDS_Shape& key) {
        const int32_t place = PlaceOf(key);
        if (place < 0)
            return false;
        entries_.erase(entries_.begin() + place);
        table_.Clear();
        if (Extent() >= shape_maps_detail::kHashFrom)
            table_.Fit(Extent(), KeyAt());
        return true;
    }

    bool IsBound(const TopoDS_Shape& key) const { return PlaceOf(key) >= 0; }
    const V* Seek(const TopoDS_Shape& key) const {
        const int32_t place = PlaceOf(key);
        return place < 0 ? nullptr : &entries_[place].second;
    }
    V* ChangeSeek(const TopoDS_Shape& key) {
        const int32_t place = PlaceOf(key);
        return place < 0 ? nullptr : &entries_[place].second;
    }
    // The value of a bound key (the key must be bound).
    const V& Find(const TopoDS_Shape& key) const { return *Seek(key); }
    V& ChangeFind(const TopoDS_Shape& key) { return *ChangeSeek(key); }

    // Makes room for `count` entries in all, so that binding up to that many allocates once.
    void Reserve(int32_t count) {
        if (count > 0)
            entries_.reserve(static_cast<size_t>(count));
    }

    void Clear() {
        std::vector<std::pair<TopoDS_Shape, V>>().swap(entries_);
        table_.Clear();
    }

    class Iterator {
    public:
        Iterator() = default;
        explicit Iterator(const ShapeValueMap& map) : map_(&map) {}
        bool More() const { return map_ && place_ < map_->entries_.size(); }
        void Next() { ++place_; }
        const TopoDS_Shape& Key() const { return map_->entries_[place_].first; }
        const V& Value() const { return map_->entries_[place_].second; }

    private:
        const ShapeValueMap* map_ = nullptr;
        size_t place_ = 0;
    };

    size_t Bytes() const {
        return entries_.capacity() * sizeof(std::pair<TopoDS_Shape, V>) + table_.Bytes();
    }

private:
    struct KeyAtFn {
        const std::vector<std::pair<TopoDS_Shape, V>>* entries;
        const TopoDS_Shape& operator()(int32_t place) const { return (*entries)[place].first; }
    };
    KeyAtFn KeyAt() const { return KeyAtFn{&entries_}; }

    int32_t PlaceOf(const TopoDS_Shape& key) const {
        if (!table_.Empty())
            return table_.Find(key, KeyAt());
        for (size_t i = 0; i < entries_.size(); ++i)
            if (shape_maps_detail::Same(entries_[i].first, key))
                return static_cast<int32_t>(i);
        return -1;
    }

    std::vector<std::pair<TopoDS_Shape, V>> entries_;
    shape_maps_detail::PlaceTable table_;
};
