// The kernel's worker pool for callers outside the kernel (no OCCT header here).
#pragma once

#include <functional>

// Calls fn(i) for every i in [0, n), several at a time on the kernel's pool (the caller's
// thread takes part), and returns when every call is done: what the caller wrote before is
// seen by every call, and what the calls wrote is seen by the caller afterwards.
void KernelRunParallel(int n, const std::function<void(int)>& fn);
