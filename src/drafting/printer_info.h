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

// The default printer's page as the printing code last gave it: printable width and height and
// the margins (top, left, bottom, right) in inches, portrait. Width or height 0 or below: no
// printer data (the page counts and margins then answer 0).
void PrinterInfo_SetPage(double width, double height, const double margins[4]);
bool PrinterInfo_HasPage();
// Pages across (nx) and down (ny) that a sheet needs and one page's size in model units (the
// printable size over the scale, less the overlap), for the page set-up's orientation
// (landscape turns the page). 0 without printer data.
int16_t PrintLayout_PageCounts(double sheetWidth, double sheetHeight, double overlap, double scale,
                               int16_t landscape, int16_t* nx, int16_t* ny, double* pageWidth,
                               double* pageHeight);
// The four margins in model units: m1 top and m3 bottom (vertical), m2 left and m4 right. 0
// without printer data.
int16_t PrintLayout_PageMargins(double scale, int16_t landscape, double* m1, double* m2, double* m3,
                                double* m4);
