// The printer's page data and the page layout of the layout windows. Printing and layout
// windows come with the sheets; until then there is no page data to read and no layout window.
#include "drafting/printer_info.h"

#include <algorithm>
#include <cmath>

void PrinterInfo_Update() {}

void PrintLayout_RecomputeAll() {}

namespace {
double gPageWidth = 0.0, gPageHeight = 0.0;
double gMargins[4] = {0, 0, 0, 0};
}  // namespace

void PrinterInfo_SetPage(double width, double height, const double margins[4]) {
    gPageWidth = width;
    gPageHeight = height;
    for (int i = 0; i < 4; ++i)
        gMargins[i] = margins ? margins[i] : 0.0;
}

bool PrinterInfo_HasPage() { return gPageWidth > 0.0 && gPageHeight > 0.0; }

int16_t PrintLayout_PrintableSize(double* width, double* height, int16_t, int16_t, int16_t,
                                  double scale) {
    if (!PrinterInfo_HasPage() || !(scale > 0.0))
        return 0;
    if (width)
        *width = gPageWidth / scale;
    if (height)
        *height = gPageHeight / scale;
    return 1;
}

int16_t PrintLayout_PageCounts(double sheetWidth, double sheetHeight, double overlap, double scale,
                               int16_t landscape, int16_t* nx, int16_t* ny, double* pageWidth,
                               double* pageHeight) {
    if (!PrinterInfo_HasPage())
        return 0;
    if (!(scale > 0.0))
        scale = 1.0;
    const double w = landscape ? gPageHeight : gPageWidth;
    const double h = landscape ? gPageWidth : gPageHeight;
    const double pw = std::max(w / scale - overlap / scale, 1e-9);
    const double ph = std::max(h / scale - overlap / scale, 1e-9);
    const double across = std::ceil(std::fabs(sheetWidth) / pw - 1e-9);
    const double down = std::ceil(std::fabs(sheetHeight) / ph - 1e-9);
    if (nx)
        *nx = static_cast<int16_t>(std::clamp(across, 1.0, 1000.0));
    if (ny)
        *ny = static_cast<int16_t>(std::clamp(down, 1.0, 1000.0));
    if (pageWidth)
        *pageWidth = pw;
    if (pageHeight)
        *pageHeight = ph;
    return 1;
}

int16_t PrintLayout_PageMargins(double scale, int16_t landscape, double* m1, double* m2, double* m3,
                                double* m4) {
    if (!PrinterInfo_HasPage())
        return 0;
    if (!(scale > 0.0))
        scale = 1.0;
    // Landscape turns the page a quarter: the left margin becomes the top, and so on.
    const double top = landscape ? gMargins[3] : gMargins[0];
    const double left = landscape ? gMargins[0] : gMargins[1];
    const double bottom = landscape ? gMargins[1] : gMargins[2];
    const double right = landscape ? gMargins[2] : gMargins[3];
    if (m1)
        *m1 = top / scale;
    if (m2)
        *m2 = left / scale;
    if (m3)
        *m3 = bottom / scale;
    if (m4)
        *m4 = right / scale;
    return 1;
}
