// The ranges of shared triangle buffers: builds fill a pool in order, a build that does not
// fit opens the next one, freed ranges are reused and join their free neighbours, a build
// larger than a pool gets a pool of its own, and a pool given back whole is let go.
#include "display/gl/sys_gl_ranges.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zdtest {
namespace {

using sysgl::BufferRanges;
using Free = std::vector<std::pair<size_t, size_t>>;

TEST(BufferRangesTest, BuildsFillReuseAndJoinRangesAndEmptyPoolsGo) {
    BufferRanges ranges(256, 16);
    std::map<char, BufferRanges::Range> held;
    struct Step {
        const char* what;
        char op;       // 't' takes `bytes` for `build`, 'g' gives the build's range back
        char build;
        size_t bytes;
        uint32_t pool;   // taken: the pool it lands in
        size_t offset;   // taken: where
        bool changed;    // taken: a pool was made for it; given: its pool was let go
        Free free;       // the pool's free ranges after the step
        size_t pools;    // pools held after the step
    };
    const std::vector<Step> steps = {
        {"first build opens a pool", 't', 'a', 100, 1, 0, true, {{112, 144}}, 1},
        {"second follows it", 't', 'b', 100, 1, 112, false, {{224, 32}}, 1},
        {"one that does not fit opens the next", 't', 'c', 40, 2, 0, true, {{48, 208}}, 2},
        {"a small one fills the first pool's end", 't', 'd', 20, 1, 224, false, {}, 2},
        {"one larger than a pool is alone", 't', 'e', 300, 3, 0, true, {}, 3},
        {"a freed range", 'g', 'a', 0, 1, 0, false, {{0, 112}}, 3},
        {"is reused first", 't', 'f', 50, 1, 0, false, {{64, 48}}, 3},
        {"a freed neighbour joins", 'g', 'b', 0, 1, 0, false, {{64, 160}}, 3},
        {"the large build's pool goes with it", 'g', 'e', 0, 3, 0, true, {}, 2},
        {"both sides join", 'g', 'f', 0, 1, 0, false, {{0, 224}}, 2},
        {"the last range empties the pool", 'g', 'd', 0, 1, 0, true, {}, 1},
        {"and the other", 'g', 'c', 0, 2, 0, true, {}, 0},
        {"a build after all went opens a new pool", 't', 'g', 256, 4, 0, true, {}, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.op == 't') {
            bool made = false;
            const BufferRanges::Range r = ranges.Take(s.bytes, &made);
            EXPECT_EQ(r.pool, s.pool);
            EXPECT_EQ(r.offset, s.offset);
            EXPECT_GE(r.bytes, s.bytes);
            EXPECT_EQ(r.bytes % 16, 0u);
            EXPECT_EQ(made, s.changed);
            held[s.build] = r;
        } else {
            EXPECT_EQ(ranges.Give(held[s.build]), s.changed);
            EXPECT_EQ(held[s.build].pool, s.pool);
        }
        EXPECT_EQ(ranges.FreeRanges(s.pool), s.free);
        EXPECT_EQ(ranges.Pools(), s.pools);
    }
    EXPECT_EQ(ranges.PoolBytes(4), 256u);
}

// A range given back twice, or one never handed out, changes nothing.
TEST(BufferRangesTest, RangesNotHeldAreIgnored) {
    BufferRanges ranges(256, 16);
    bool made = false;
    const BufferRanges::Range a = ranges.Take(64, &made);
    const BufferRanges::Range b = ranges.Take(64, &made);
    ranges.SetName(a.pool, 7);
    EXPECT_FALSE(ranges.Give(a));
    const Free afterOne = ranges.FreeRanges(a.pool);
    EXPECT_FALSE(ranges.Give(a));
    BufferRanges::Range overlapping = b;
    overlapping.offset = 32;
    EXPECT_FALSE(ranges.Give(overlapping));
    BufferRanges::Range beyond = b;
    beyond.offset = 224;
    EXPECT_FALSE(ranges.Give(beyond));
    EXPECT_FALSE(ranges.Give(BufferRanges::Range{9, 0, 64}));
    EXPECT_EQ(ranges.FreeRanges(a.pool), afterOne);
    EXPECT_EQ(ranges.Name(a.pool), 7u);
    EXPECT_TRUE(ranges.Give(b));
    EXPECT_EQ(ranges.Pools(), 0u);
    EXPECT_EQ(ranges.Take(0, &made).pool, 0u);
    EXPECT_FALSE(made);
}

}  // namespace
}  // namespace zdtest
