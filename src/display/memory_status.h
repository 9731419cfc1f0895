// The memory figures in the status area of the active document window.
#pragma once

inline constexpr char kMemoryStatusFormat[] = "%3ldM %4ldM";

// Refreshes the free-memory figures in the status area. There are no document windows yet,
// so there is nothing to refresh.
void ShowMemoryStatus();
