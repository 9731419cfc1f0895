// The printer set-up of the Win32 layer.
#pragma once

#include <cstdint>

// 1 reads the default printer's set-up, 0 frees it; answers 1.
int16_t PRN_Setup(int16_t mode);
