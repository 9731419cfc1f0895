// The memory figures in the status area of the active document window.
#include "display/memory_status.h"

void ShowMemoryStatus() {}
