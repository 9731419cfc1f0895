// Work over many bodies several at a time, on Open CASCADE's thread pool (TBB underneath).
// OCCT inside: include only from src/kernel/*.cpp.
#pragma once

#include <OSD_Parallel.hxx>

#if defined(__SANITIZE_THREAD__)
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#endif

// Calls fn(i) for every i in [0, n), several at a time, and returns when every call is done:
// what the caller wrote before is seen by every call, and what the calls wrote is seen by the
// caller afterwards.
//
// ThreadSanitizer cannot see the pool's own hand-offs (the system's TBB is not instrumented),
// so under it the calls run on plain threads started and joined here, whose synchronisation it
// does see; the calls themselves are the same, so any race it reports between them is real.
// Whether Open CASCADE's own algorithms (the Booleans) run their parallel mode: always but
// under ThreadSanitizer, where the pool's hand-offs inside OCCT would be taken for races.
constexpr bool KernelRunsParallel() {
#if defined(__SANITIZE_THREAD__)
    return false;
#else
    return true;
#endif
}

template <class Fn>
void KernelParallelFor(int n, Fn&& fn) {
#if defined(__SANITIZE_THREAD__)
    std::atomic<int> next{0};
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    std::vector<std::thread> pool;
    for (int t = 0; t < std::min(threads, n); ++t)
        pool.emplace_back([&] {
            for (int i = next++; i < n; i = next++)
                fn(i);
        });
    for (std::thread& t : pool)
        t.join();
#else
    OSD_Parallel::For(0, n, fn);
#endif
}
