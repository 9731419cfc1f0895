// Guarded memory: the allocation wrappers that mark a failure in the application context, and
// the memory watch that warns once when free memory runs low.
#pragma once

#include <cstddef>
#include <cstdint>

// Allocates max(size, 16) bytes, not cleared. On failure returns null and, when the
// application context exists, sets its error code to -100.
void* MemAlloc(size_t size);
// Resizes block to max(size, 16) bytes (a null block is a fresh allocation). On failure
// returns null and sets the same error code; the old block then stays valid and the
// caller's.
void* MemRealloc(void* block, size_t size);
// Frees the block when it is not null; always 0.
int MemFree(void* block);

// True when pointer is not null. A null pointer releases the emergency reserve and marks the
// process as out of memory, so that the memory watch warns. label names the allocation.
bool CheckAllocation(const void* pointer, const char* label);

// Start-up, before anything large is allocated: keeps freed memory in the process instead of
// handing the top of the heap back to the system after every large free. Meshing a body frees
// and allocates many mid-sized blocks; with the default thresholds the heap was trimmed and
// grown again for every face, which cost more than the meshing itself.
void TuneAllocator();

// Gives the allocator's free pages back to the system: the free top of every arena and the
// free blocks between blocks in use (a large open or command leaves much of what it used
// free, and the thresholds above keep it resident). Costs a walk over the free blocks.
void ReleaseFreeHeap();

// Start-up: takes the emergency reserve and sets the low-memory threshold to 15 % of the
// free memory.
void InitMemoryCheck();

// The memory watch, run once per turn of the main loop: records the free memory, and when it
// is below 150,000 bytes or an allocation has failed, releases the reserve and shows the
// out-of-memory alert, once per run. Mode 1 also refreshes the status area. Returns 1 when
// memory is low by that rule, else 0.
int CheckFreeMemory(int mode);

// The state of the memory watch.
struct MemoryWatchState {
    int64_t threshold = 10'000'000;       // low-memory threshold in bytes
    int64_t lastFreeMemory = 10'000'000;  // free memory at the last check
    uint8_t outOfMemoryState = 0;         // 2 once CheckAllocation has seen a failure
    uint8_t warned = 0;                   // 1 once the out-of-memory alert has been shown
};
const MemoryWatchState& MemoryWatch();

// Test aids.
// Restores the memory watch to its state at program load.
void MemoryWatchReset();
// The next `allowed` calls of MemAlloc/MemRealloc succeed as usual and every call after them
// fails as if the heap were exhausted; a negative value turns this off (the default).
void MemSetFailAfter(int allowed);
