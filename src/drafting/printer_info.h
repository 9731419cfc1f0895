// The default printer's page data and the page arithmetic of drawing sheets built on it:
// printable size, margins, page counts, the sheet size from whole pages, fitting a box on the
// sheet, and the named sheet sizes of DrawSize.ini.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/pt3d.h"

struct WindowPageSetup;

// The default printer's page in device pixels: the paper rectangle relative to the printable
// one (which starts at 0, 0) and the resolutions. Both resolutions 0: no page data.
struct PrinterPageInfo {
    int32_t resolutionX = 0, resolutionY = 0;
    int32_t paperTop = 0, paperBottom = 0, paperLeft = 0, paperRight = 0;
    int32_t printableTop = 0, printableBottom = 0, printableLeft = 0, printableRight = 0;
};

// A page of a printable width and height in inches, the margins (top, left, bottom, right; null
// none) around it, at a resolution.
PrinterPageInfo PrinterPage_FromInches(double width, double height, const double margins[4],
                                       int32_t dpi);

// How the printer layer is asked for the default printer's page (the system's default printer,
// else the program's PDF printer with Print Setup's paper). The printing layer installs it;
// without one there is no printer.
class PrinterPageSource {
public:
    virtual ~PrinterPageSource() = default;
    // The page of the default printer; false when no printer context could be had.
    virtual bool Query(PrinterPageInfo* /*out*/) const { return false; }
};
// Installs the source (null: none); answers the one installed before.
const PrinterPageSource* PrinterInfo_InstallSource(const PrinterPageSource* source);

// Reads the default printer's page through the source; answers whether it could. The values stay
// from the last successful read.
bool PrinterInfo_Update();
const PrinterPageInfo& PrinterInfo_Page();
// Sets the page data (tests; a record without resolutions takes the page data away).
void PrinterInfo_SetPage(const PrinterPageInfo& page);
bool PrinterInfo_HasPage();

// The printable height and width of a page in inches, less the overlap, over the scale. A
// negative overlap is the current window's page overlap (0 without a page set-up), a scale of 0
// or below its page scale (1.0 without one). True only with page data, a positive scale and both
// results above 0.
bool PrintLayout_PrintableSize(double* height, double* width, double overlap, double scale);
// The distances between the paper and the printable rectangle on each side, in inches over the
// scale (its rule as above); false without page data or a positive scale.
bool PrintLayout_PageMargins(double* top, double* left, double* bottom, double* right,
                             double scale);
// The pages down and across a sheet needs and one page's height and width over the scale. Needs
// the current window's page set-up, which gives what is not positive (a negative overlap). A
// count below 1 becomes 1 and the answer false.
bool PrintLayout_PageCounts(int16_t* down, int16_t* across, double* pageHeight,
                            double* pageWidth, double sheetWidth, double sheetHeight,
                            double overlap, double scale);
// A page set-up's automatic sheet size from whole printer pages (tiled: as many as the sheet
// needs; otherwise one page); stored positive sizes stay.
void PrintLayout_Recompute(WindowPageSetup* pageSetup);
// The scale and sheet origin that fit a box (grown by 2 percent at each end) on a sheet, centred
// along the direction with room to spare; a sheet size not above 0 is the current window's (or
// -8.0 by -10.5), in magnitude. False, nothing changed, for a box without width or height.
bool PrintLayout_FitScale(double* scale, Pt3D* origin, double sheetWidth, double sheetHeight,
                          const Pt3D& boxMin, const Pt3D& boxMax);
// The sheet origin that centres a box (grown by 2 percent at each end) on a sheet at a scale,
// the sheet size as for PrintLayout_FitScale. False, nothing changed, for a box without width
// or height or a scale not above 0.
bool PrintLayout_CentreOrigin(Pt3D* origin, double sheetWidth, double sheetHeight, double scale,
                              const Pt3D& boxMin, const Pt3D& boxMax);
// PrintLayout_FitScale for the current window's sheet and the document's extents.
bool PrintLayout_FitDocument(double* scale, Pt3D* origin);

// A named sheet size of DrawSize.ini by its code, in inches: codes 1 and below the current
// window's sheet (-8.0 by -10.5 without a page set-up; swapped for landscape); otherwise the
// first entry of the metric or inch list whose value is the code (landscape: the code times
// 100), its section's "Width" and "Height" (metric ones in millimetres). False, outputs
// untouched, when no size is found or a size is not a positive number.
bool DrawSize_ReadSizes(int16_t code, double* width, double* height, bool landscape, bool metric);

// The sizes of a drawing-size list of DrawSize.ini ("_MetricDrawingSizes" or
// "_EnglishDrawingSizes"), by name in file order.
std::vector<std::string> DrawSize_ListNames(bool metric);
// The "Width" and "Height" of a named size's section as written (millimetres for the metric
// sizes, inches for the others; 0 when missing or not a number). False without DrawSize.ini.
bool DrawSize_ReadNamed(const std::string& name, double* width, double* height);
// The code that the list of the unit gives a named size (1 when missing or not a number).
int16_t DrawSize_CodeOf(const std::string& name, bool metric);
// A named size of either list in inches (the metric ones from millimetres), with its code and
// whether it is metric; false, outputs untouched, for a name neither list holds or a size that
// is not positive.
bool DrawSize_NamedInInches(const std::string& name, double* width, double* height, int16_t* code,
                            bool* metric);
// The first size of the list of the unit shown (metric: the millimetre list) whose width and
// height lie within 0.001 in of the ones given (inches); empty when none does.
std::string DrawSize_SelectByDimensions(double width, double height, bool metric);

// The drawing scales of DrawSize.ini ("_DrawingScales"): the text shown and the factor (1.0
// when missing or not a number), in file order.
struct DrawScale {
    std::string name;
    double value = 1.0;
};
std::vector<DrawScale> DrawScale_List();
// The item of the scale list (0 is the list's first, unnamed item) of the first scale within
// 0.0001 of the one given; 0 when none is.
int32_t DrawScale_FindIndex(double scale);

// The application's printer-resolution option ("Use Printer DPI", off at start, not stored):
// drawing views rendered for printing take the printer's resolution while it is set and 150
// dots per inch otherwise.
void PrintLayout_SetUsePrinterResolution(int16_t on);
int16_t PrintLayout_UsePrinterResolution();
