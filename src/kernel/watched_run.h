// Long work watched by the thread that asked for it: the work runs on a thread of its own while
// the asking thread looks at its progress (a progress display, which only that thread may draw)
// about ten times a second, or sooner when the work says it moved on.
#pragma once

#include <functional>

// Runs work(wake) on a thread of its own and calls look() on this thread after every tenth of a
// second and every wake() (callable from any thread, the pool's too) until the work is done,
// and once more after it is done; returns when the work is. Without a thread to be had, the
// work runs here first and look() is called once after it. look() must not touch what the
// work is changing but through atomics.
void KernelRunWatched(const std::function<void(const std::function<void()>& wake)>& work,
                      const std::function<void()>& look);
