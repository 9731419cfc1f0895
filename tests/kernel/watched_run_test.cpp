// Long work watched by the asking thread: the work runs on a thread of its own, the looks come
// on the asking thread while it runs (after a wake, else every tenth of a second) and once
// after it is done, seeing all it did.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "kernel/watched_run.h"

namespace {

TEST(KernelRunWatched, LooksComeOnTheAskingThreadWhileTheWorkRunsAndOnceAfter) {
    struct Case {
        const char* name;
        bool wakes;
    };
    for (const Case c : {Case{"woken", true}, Case{"every tenth of a second", false}}) {
        SCOPED_TRACE(c.name);
        const std::thread::id asking = std::this_thread::get_id();
        std::atomic<int> steps{0};
        std::thread::id worker;
        std::vector<int> seen;
        bool lookedElsewhere = false;
        KernelRunWatched(
            [&](const std::function<void()>& wake) {
                worker = std::this_thread::get_id();
                for (int i = 0; i < 3; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.wakes ? 30 : 150));
                    steps.fetch_add(1);
                    if (c.wakes)
                        wake();
                }
            },
            [&]() {
                lookedElsewhere = lookedElsewhere || std::this_thread::get_id() != asking;
                seen.push_back(steps.load());
            });
        EXPECT_NE(worker, asking);
        EXPECT_FALSE(lookedElsewhere);
        // Looks while the work went on, the last one after all three steps.
        ASSERT_GE(seen.size(), 2u);
        EXPECT_LT(seen.front(), 3);
        EXPECT_EQ(seen.back(), 3);
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_LE(seen[i - 1], seen[i]);
    }
}

}  // namespace
