// The GDI resources of the Win32 layer: the patterns are win2d's, the font table and the XOR
// label cache win_fonts'.
#include "shell/gdi_wrappers.h"
