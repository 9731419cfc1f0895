// The printer's page data and the page layout of the layout windows.
#pragma once

#include <cstdint>

// Reads the default printer's page data.
void PrinterInfo_Update();
// Recomputes the page layout of every layout window.
void PrintLayout_RecomputeAll();
// The default printer's printable width and height in model units at a scale; 0 (outputs left
// alone) while no printer data has been read.
int16_t PrintLayout_PrintableSize(double* width, double* height, int16_t a, int16_t b, int16_t c,
                                  double scale);
