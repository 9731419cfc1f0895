// Guarded memory and the memory watch.
#include "base/memory.h"

#include "base/alert_sink.h"
#include "base/detached_work.h"

#include "base/win_memory.h"
#include "base/run_state.h"

#include <cstdlib>
#include <malloc.h>

namespace {

constexpr size_t kMinBlock = 16;
constexpr size_t kReserveSize = 250'000;
constexpr int64_t kCriticalFreeMemory = 150'000;

MemoryWatchState gWatch;
int gFailAfter = -1;

// True when the test aid says that this allocation is to fail.
bool InjectedFailure() {
    if (gFailAfter < 0)
        return false;
    if (gFailAfter == 0)
        return true;
    --gFailAfter;
    return false;
}

void MarkFailure() {
    // Detached work is done again on the main thread, which marks its own failure.
    if (InDetachedWork()) {
        SpoilDetachedWork();
        return;
    }
    gRunState.errorCode = -100;
}

int64_t FifteenPercent(int64_t value) { return value / 100 * 15 + value % 100 * 15 / 100; }

} // namespace

void* MemAlloc(size_t size) {
    void* block = InjectedFailure() ? nullptr : std::malloc(size < kMinBlock ? kMinBlock : size);
    if (!block)
        MarkFailure();
    return block;
}

void* MemRealloc(void* block, size_t size) {
    void* grown =
        InjectedFailure() ? nullptr : std::realloc(block, size < kMinBlock ? kMinBlock : size);
    if (!grown)
        MarkFailure();
    return grown;
}

int MemFree(void* block) {
    if (block)
        std::free(block);
    return 0;
}

bool CheckAllocation(const void* pointer, const char* /*label*/) {
    if (pointer)
        return true;
    Win_FreeMemoryReserve();
    gWatch.outOfMemoryState = 2;
    return false;
}

void InitMemoryCheck() {
    Win_AllocMemoryReserve(kReserveSize);
    gWatch.threshold = FifteenPercent(Win_GetFreeMemory(nullptr));
}

int CheckFreeMemory(int mode) {
    int64_t freePhysical = 0;
    gWatch.lastFreeMemory = Win_GetFreeMemory(&freePhysical);
    if (gWatch.lastFreeMemory < gWatch.threshold)
        gWatch.threshold = FifteenPercent(gWatch.lastFreeMemory);
    bool low = gWatch.lastFreeMemory < kCriticalFreeMemory || gWatch.outOfMemoryState == 2;
    if (low && !gWatch.warned) {
        // Marked before the alert: the alert runs a modal loop, and a memory check from inside
        // it must not warn a second time.
        gWatch.warned = 1;
        Win_FreeMemoryReserve();
        Alerts().OutOfMemory();
    }
    if (mode == 1)
        Alerts().MemoryFiguresChanged();
    return low ? 1 : 0;
}

const MemoryWatchState& MemoryWatch() { return gWatch; }

void MemoryWatchReset() { gWatch = MemoryWatchState(); }

void MemSetFailAfter(int allowed) { gFailAfter = allowed < 0 ? -1 : allowed; }

void TuneAllocator() {
    // Give memory back only when 256 MB lie free at the top, ask for 16 MB more each time the
    // heap grows, and serve blocks up to 32 MB from the heap rather than from fresh mappings.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

void ReleaseFreeHeap() { malloc_trim(0); }
