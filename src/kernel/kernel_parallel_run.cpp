/*
 * Skips an empty range or function, makes a single call directly, and pools the rest.
 */
#include "kernel/kernel_parallel_run.h"

#include "kernel/parallel_for.h"

void KernelRunParallel(int n, const std::function<void(int)>& fn) {
    if (n <= 0 || !fn)
        return;
    if (n == 1) {
        fn(0);
        return;
    }
    KernelParallelFor(n, [&fn](int i) { fn(i); });
}
