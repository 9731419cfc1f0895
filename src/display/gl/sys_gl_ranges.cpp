#include "display/gl/sys_gl_ranges.h"

#include <iterator>

namespace sysgl {

BufferRanges::BufferRanges(size_t poolBytes, size_t alignment)
    : poolBytes_(poolBytes), alignment_(alignment ? alignment : 1) {}

BufferRanges::Range BufferRanges::Take(size_t bytes, bool* madePool) {
    if (madePool)
        *madePool = false;
    Range r;
    if (bytes == 0)
        return r;
    r.bytes = (bytes + alignment_ - 1) / alignment_ * alignment_;
    if (r.bytes <= poolBytes_) {
        for (auto& [id, pool] : pools_) {
            if (pool.alone)
                continue;
            for (auto it = pool.free.begin(); it != pool.free.end(); ++it) {
                if (it->second < r.bytes)
                    continue;
                r.pool = id;
                r.offset = it->first;
                const size_t left = it->second - r.bytes;
                const size_t start = it->first + r.bytes;
                pool.free.erase(it);
                if (left > 0)
                    pool.free.emplace(start, left);
                return r;
            }
        }
    }
    Pool pool;
    pool.alone = r.bytes > poolBytes_;
    pool.bytes = pool.alone ? r.bytes : poolBytes_;
    if (pool.bytes > r.bytes)
        pool.free.emplace(r.bytes, pool.bytes - r.bytes);
    r.pool = nextPool_++;
    r.offset = 0;
    pools_.emplace(r.pool, std::move(pool));
    if (madePool)
        *madePool = true;
    return r;
}

bool BufferRanges::Give(const Range& range) {
    auto p = pools_.find(range.pool);
    if (p == pools_.end() || range.bytes == 0)
        return false;
    Pool& pool = p->second;
    if (range.offset + range.bytes > pool.bytes)
        return false;
    auto& free = pool.free;
    auto next = free.lower_bound(range.offset);
    // A range that overlaps a free one was not handed out (or was given back already).
    if (next != free.end() && next->first < range.offset + range.bytes)
        return false;
    if (next != free.begin()) {
        auto before = std::prev(next);
        if (before->first + before->second > range.offset)
            return false;
    }
    size_t start = range.offset, length = range.bytes;
    if (next != free.end() && next->first == start + length) {
        length += next->second;
        next = free.erase(next);
    }
    if (next != free.begin()) {
        auto before = std::prev(next);
        if (before->first + before->second == start) {
            start = before->first;
            length += before->second;
            free.erase(before);
        }
    }
    free.emplace(start, length);
    if (start == 0 && length == pool.bytes) {
        pools_.erase(p);
        return true;
    }
    return false;
}

void BufferRanges::Clear() { pools_.clear(); }

size_t BufferRanges::PoolBytes(uint32_t pool) const {
    auto p = pools_.find(pool);
    return p == pools_.end() ? 0 : p->second.bytes;
}

std::vector<std::pair<size_t, size_t>> BufferRanges::FreeRanges(uint32_t pool) const {
    std::vector<std::pair<size_t, size_t>> out;
    auto p = pools_.find(pool);
    if (p != pools_.end())
        out.assign(p->second.free.begin(), p->second.free.end());
    return out;
}

void BufferRanges::SetName(uint32_t pool, unsigned name) {
    auto p = pools_.find(pool);
    if (p != pools_.end())
        p->second.name = name;
}

unsigned BufferRanges::Name(uint32_t pool) const {
    auto p = pools_.find(pool);
    return p == pools_.end() ? 0 : p->second.name;
}

}  // namespace sysgl
