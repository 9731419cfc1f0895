// Drawing of kernel edges in the current view.
#include "kernel/kernel_edges.h"

void KernelDrawTolerantEdge(const KernelRef&) {
}
