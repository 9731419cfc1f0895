// Ranges of a few large shared buffers handed out to the builds of indexed triangles, so that
// OpenGL keeps a handful of buffer objects instead of one a build (each costs it some memory
// of its own). Knows nothing of OpenGL: the caller makes a buffer when a range lands in a new
// pool and deletes it when a pool is given back whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace sysgl {

class BufferRanges {
public:
    struct Range {
        uint32_t pool = 0;   // which pool (0: none)
        size_t offset = 0;   // where the range starts in its pool
        size_t bytes = 0;    // its length as asked, rounded up to the alignment
    };

    // Shared pools of poolBytes each; every range starts and ends on `alignment` bytes.
    explicit BufferRanges(size_t poolBytes = size_t(4) << 20, size_t alignment = 16);

    // A range of at least `bytes` (above 0): the first free range that fits in a shared pool,
    // in the order the pools were made, else the start of a new shared pool. A build larger
    // than a pool gets a pool of its own, of its size. *madePool is set when the range lies in
    // a pool made for it (the caller makes its buffer, PoolBytes long).
    Range Take(size_t bytes, bool* madePool);
    // Gives a range back; free neighbours join. Answers true when its pool is empty now and was
    // let go (the caller deletes its buffer). A range not handed out is ignored.
    bool Give(const Range& range);
    // Forgets every pool (their buffers went with their contexts).
    void Clear();

    size_t PoolBytes(uint32_t pool) const;
    size_t Pools() const { return pools_.size(); }
    // The free ranges of a pool, start and length, in order (the tests look).
    std::vector<std::pair<size_t, size_t>> FreeRanges(uint32_t pool) const;
    // The caller's name for a pool's buffer.
    void SetName(uint32_t pool, unsigned name);
    unsigned Name(uint32_t pool) const;

private:
    struct Pool {
        size_t bytes = 0;
        bool alone = false;               // one build's own
        unsigned name = 0;
        std::map<size_t, size_t> free;    // start -> length
    };
    size_t poolBytes_;
    size_t alignment_;
    uint32_t nextPool_ = 1;
    std::map<uint32_t, Pool> pools_;  // in the order they were made
};

}  // namespace sysgl
