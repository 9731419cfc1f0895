// The renderer's work several at a time on TBB's workers, and the same work on plain threads
// under ThreadSanitizer: the system's TBB is not instrumented, so the sanitizer cannot see the
// pool's own hand-offs, and the suppression of races inside TBB (tests/tsan.supp) covers every
// race a TBB thread takes part in. On plain threads started and joined here the races of the
// work itself are seen, and nothing else is.
#pragma once

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <cstddef>
#include <utility>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#include <algorithm>
#include <atomic>
#include <thread>
#endif

namespace rt::detail {

// Calls fn(i) for every i in [0, n), several at a time, and returns when every call is done.
template <class Fn>
void LiParallelFor(size_t n, Fn&& fn) {
#if defined(__SANITIZE_THREAD__)
    std::atomic<size_t> next{0};
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
    std::vector<std::thread> pool;
    for (size_t t = 0; t < std::min(threads, n); ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < n; i = next++)
                fn(i);
        });
    for (std::thread& t : pool)
        t.join();
#else
    tbb::parallel_for(size_t{0}, n, std::forward<Fn>(fn));
#endif
}

// Runs started without waiting for them (each run tells its caller itself when it is done):
// on the arena's workers, or under ThreadSanitizer on plain threads joined when this goes.
class LiRuns {
public:
    LiRuns() = default;
    LiRuns(const LiRuns&) = delete;
    LiRuns& operator=(const LiRuns&) = delete;
    ~LiRuns() {
#if defined(__SANITIZE_THREAD__)
        for (std::thread& t : threads_)
            t.join();
#endif
    }

    template <class Fn>
    void Start(tbb::task_arena& arena, Fn fn) {
#if defined(__SANITIZE_THREAD__)
        (void)arena;
        threads_.emplace_back(std::move(fn));
#else
        arena.enqueue(std::move(fn));
#endif
    }

private:
#if defined(__SANITIZE_THREAD__)
    std::vector<std::thread> threads_;
#endif
};

}  // namespace rt::detail
