// The data store of R2013 and later DWG files: the segments, the data index and the search
// segment that links each record to its entity's handle.
#include "files/drawing/dwg/data_store.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/header.h"

namespace drawing::dwg {

namespace {

[[noreturn]] void Damaged(const std::string& what) {
    throw Error(ErrorCode::DamagedFile, "DWG data store (AcDb:AcDsPrototype_1b): " + what);
}

constexpr size_t kHeaderSize = 0x38;
constexpr size_t kSegmentHeaderSize = 2 + 6 + 4 * 8 + 8;
constexpr uint16_t kSegmentSignature = 0xD5AC;

struct Segment {
    std::string name;
    size_t begin = 0, end = 0;  // the segment's data, after its header
};

class Parser {
public:
    Parser(const uint8_t* p, size_t n) : p_(p), n_(n) {}

    uint32_t rl(size_t at, const char* what) const {
        if (at > n_ || n_ - at < 4)
            Damaged(std::string(what) + " lies beyond the end of the section");
        return p_[at] | (p_[at + 1] << 8) | (p_[at + 2] << 16) | (static_cast<uint32_t>(p_[at + 3]) << 24);
    }
    uint64_t rll(size_t at, const char* what) const { return rl(at, what) | (uint64_t{rl(at + 4, what)} << 32); }

    Segment segment(const std::vector<std::pair<uint32_t, uint32_t>>& index, uint32_t number, const char* name) const {
        if (number >= index.size())
            Damaged(std::string("the ") + name + " segment's number " + std::to_string(number) + " is not in the index");
        const auto [at, size] = index[number];
        if (at > n_ || size > n_ - at || size < kSegmentHeaderSize)
            Damaged(std::string("the ") + name + " segment (at byte " + std::to_string(at) + ", " + std::to_string(size) +
                    " bytes) leaves the section");
        if ((p_[at] | (p_[at + 1] << 8)) != kSegmentSignature)
            Damaged(std::string("the ") + name + " segment's signature is wrong");
        Segment s;
        s.name.assign(reinterpret_cast<const char*>(p_ + at + 2), 6);
        if (rl(at + 8, "a segment's number") != number)
            Damaged(std::string("the ") + name + " segment names another number");
        s.begin = at + kSegmentHeaderSize;
        s.end = at + size;
        return s;
    }

private:
    const uint8_t* p_;
    size_t n_;
};

}  // namespace

DataStore DataStore::read(const uint8_t* data, size_t size) {
    DataStore store;
    if (size == 0)
        return store;
    const Parser in(data, size);
    if (size < kHeaderSize)
        Damaged("the file header is cut short");
    const uint32_t indexAt = in.rl(0x18, "the segment index"), count = in.rl(0x20, "the segment count");
    const uint32_t dataIndex = in.rl(0x28, "the data index"), search = in.rl(0x2C, "the search segment");
    if (in.rl(0x34, "the store's size") != size)
        Damaged("the store's size does not match its section");
    // The segment index: segment 0 itself, then one pair a segment.
    if (indexAt > size || count > (size - indexAt) / 8)
        Damaged("the segment index of " + std::to_string(count) + " segments leaves the section");
    std::vector<std::pair<uint32_t, uint32_t>> index(count);
    for (uint32_t i = 0; i < count; ++i)
        index[i] = {in.rl(indexAt + 8 * i, "a segment's offset"), in.rl(indexAt + 8 * i + 4, "a segment's size")};
    const Segment datidx = in.segment(index, dataIndex, "data index");
    const Segment searchSeg = in.segment(index, search, "search");
    if (datidx.name != "datidx" || searchSeg.name != "search")
        Damaged("the data index or the search segment has another name");
    // The data index: where each record lies.
    const uint32_t records = in.rl(datidx.begin, "the data index's count");
    if (records > (datidx.end - datidx.begin - 8) / 12)
        Damaged("the data index counts " + std::to_string(records) + " records, more than it holds");
    std::vector<std::pair<uint32_t, uint32_t>> where(records);
    for (uint32_t i = 0; i < records; ++i) {
        const size_t at = datidx.begin + 8 + 12 * i;
        where[i] = {in.rl(at, "a record's segment"), in.rl(at + 4, "a record's offset")};
    }
    // The search segment: the entity's handle of each record; the map is built once.
    const uint32_t entries = in.rl(searchSeg.begin, "the search segment's count");
    if (entries > (searchSeg.end - searchSeg.begin - 4) / 12)
        Damaged("the search segment counts " + std::to_string(entries) + " entries, more than it holds");
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = searchSeg.begin + 4 + 12 * i;
        const Handle handle = in.rll(at, "an entry's handle");
        const uint32_t record = in.rl(at + 8, "an entry's record");
        if (record >= records)
            Damaged("the entity " + hexHandle(handle) + " names the record " + std::to_string(record) +
                    ", which the data index lacks");
        const Segment seg = in.segment(index, where[record].first, "record's data");
        if (seg.name != "_data_")
            Damaged("the record of the entity " + hexHandle(handle) + " lies in a segment named " + seg.name);
        const size_t begin = seg.begin + where[record].second;
        if (where[record].second > seg.end - seg.begin || seg.end - begin < 4)
            Damaged("the record of the entity " + hexHandle(handle) + " lies beyond its segment");
        const uint32_t n = in.rl(begin, "a record's size");
        if (n > seg.end - begin - 4)
            Damaged("the record of the entity " + hexHandle(handle) + " (" + std::to_string(n) +
                    " bytes) leaves its segment");
        if (!store.records_.emplace(handle, Bytes(data + begin + 4, data + begin + 4 + n)).second)
            Damaged("the entity " + hexHandle(handle) + " has two records");
    }
    return store;
}

namespace {

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A segment: its header (signature, name, number, 0, size with the header, 0, the store's
// revision 1, three zeros, eight 0x55) and its data.
Bytes Segment(uint32_t number, const char* name, const Bytes& data) {
    Bytes s;
    s.push_back(kSegmentSignature & 0xFF);
    s.push_back(kSegmentSignature >> 8);
    char padded[6] = {};
    std::memcpy(padded, name, std::min<size_t>(std::strlen(name), 6));
    s.insert(s.end(), padded, padded + 6);
    for (uint32_t w : {number, 0u, static_cast<uint32_t>(kSegmentHeaderSize + data.size()), 0u, 1u, 0u, 0u, 0u})
        Put32(s, w);
    s.insert(s.end(), 8, 0x55);
    s.insert(s.end(), data.begin(), data.end());
    return s;
}

}  // namespace

Bytes writeDataStore(std::vector<std::pair<Handle, Bytes>> records) {
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < records.size(); ++i)
        if (records[i].first == records[i - 1].first)
            throw Error(ErrorCode::InvalidInput, "DWG data store: two records of the entity " + hexHandle(records[i].first));
    // The segments after the index: the data index (1), the data (2), the search segment (3).
    Bytes data, dataIndex, search;
    Put32(dataIndex, static_cast<uint32_t>(records.size()));
    Put32(dataIndex, 0);
    Put32(search, static_cast<uint32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& [handle, bytes] = records[i];
        Put32(dataIndex, 2);  // the segment of its data
        Put32(dataIndex, static_cast<uint32_t>(data.size()));
        Put32(dataIndex, 0);  // its schema
        Put32(data, static_cast<uint32_t>(bytes.size()));
        data.insert(data.end(), bytes.begin(), bytes.end());
        Put32(search, static_cast<uint32_t>(handle));
        Put32(search, static_cast<uint32_t>(handle >> 32));
        Put32(search, static_cast<uint32_t>(i));
    }
    const Bytes body[3] = {Segment(1, "datidx", dataIndex), Segment(2, "_data_", data), Segment(3, "search", search)};
    constexpr size_t kStoreHeaderSize = 0x80;
    constexpr uint32_t kSegments = 4;
    const size_t indexSize = kSegmentHeaderSize + 8 * kSegments;
    Bytes index;
    size_t at = kStoreHeaderSize + indexSize;
    Put32(index, static_cast<uint32_t>(kStoreHeaderSize));
    Put32(index, static_cast<uint32_t>(indexSize));
    for (const Bytes& seg : body) {
        Put32(index, static_cast<uint32_t>(at));
        Put32(index, static_cast<uint32_t>(seg.size()));
        at += seg.size();
    }
    const size_t total = at;
    Bytes out;
    // The file header: signature, its size, 2, 2, 0, 0, the segment index's data, 0, the number of
    // segments, the schema index's segment (none: 0), the data index's, the search segment, the
    // previous save's (0), the store's size.
    for (uint32_t w : {uint32_t{kSegmentSignature}, uint32_t{kStoreHeaderSize}, 2u, 2u, 0u, 0u,
                       static_cast<uint32_t>(kStoreHeaderSize + kSegmentHeaderSize), 0u, kSegments, 0u, 1u, 3u, 0u,
                       static_cast<uint32_t>(total)})
        Put32(out, w);
    out.resize(kStoreHeaderSize, 0);
    const Bytes indexSegment = Segment(0, "segidx", index);
    out.insert(out.end(), indexSegment.begin(), indexSegment.end());
    for (const Bytes& seg : body)
        out.insert(out.end(), seg.begin(), seg.end());
    return out;
}

const Bytes* DataStore::find(Handle entity) const {
    const auto it = records_.find(entity);
    return it == records_.end() ? nullptr : &it->second;
}

}  // namespace drawing::dwg
