// The memory figures in the status area of the active document window.
#include "display/memory_status.h"

namespace {
int gCallCount = 0;
}

void ShowMemoryStatus() { ++gCallCount; }

int ShowMemoryStatusCallCount() { return gCallCount; }

void ShowMemoryStatusResetCount() { gCallCount = 0; }
