// The memory figures in the status area of the active document window.
#pragma once

inline constexpr char kMemoryStatusFormat[] = "%3ldM %4ldM";

// Refreshes the free-memory figures in the status area. There are no document windows yet,
// so for now it only counts its calls.
void ShowMemoryStatus();

// Test aids: how often ShowMemoryStatus ran since the last reset, and the reset.
int ShowMemoryStatusCallCount();
void ShowMemoryStatusResetCount();
