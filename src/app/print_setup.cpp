// The printer set-up of the Win32 layer: read when printing is built; nothing to keep yet.
#include "app/print_setup.h"

int16_t PRN_Setup(int16_t) { return 1; }
