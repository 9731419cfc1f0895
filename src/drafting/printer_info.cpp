// The printer's page data and the page layout of the layout windows. Printing and layout
// windows come with the sheets; until then there is no page data to read and no layout window.
#include "drafting/printer_info.h"

void PrinterInfo_Update() {}

void PrintLayout_RecomputeAll() {}

int16_t PrintLayout_PrintableSize(double* /*width*/, double* /*height*/, int16_t, int16_t, int16_t,
                                  double /*scale*/) {
    return 0;
}
