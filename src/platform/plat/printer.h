// The printer DC: drawing goes into a page-sized picture at the printer's resolution with the
// ordinary GDI calls, and each finished page is put on a QPrinter (a PDF file in tests).
#pragma once

#include "platform/plat/system_dialogs.h"
#include "platform/w32/printing.h"

namespace plat {

struct PrinterOptions {
    PrintSettings settings;   // printer, orientation, copies, output file (PDF)
    int dpi = 300;            // resolution of the page picture
    std::string paper = "A4";  // "A4", "A3", "Letter", "Legal"
};

// A printer's page without a print job, in device pixels: what the printer DC of the options
// would have.
struct PrinterPage {
    int dpiX = 0, dpiY = 0;
    int paperWidth = 0, paperHeight = 0;
    int offsetX = 0, offsetY = 0;  // the printable area's corner on the paper
    int printableWidth = 0, printableHeight = 0;
    bool pdf = false;  // the program's PDF printer stood in for a missing system printer
};
// The page of the options' printer; without a system printer (and always on the headless host)
// the program's PDF printer with the options' paper and orientation. False when neither gives a
// page.
bool QueryPrinterPage(const PrinterOptions& options, PrinterPage* out);

// A DC for the printer (null when the printer cannot be used: no printer installed and no
// output file given). The DC is a memory DC holding the page picture; DeleteDC frees it.
w32::HDC CreatePrinterDC(const PrinterOptions& options);
bool IsPrinterDC(w32::HDC dc);
// The device caps of a printer DC: TECHNOLOGY, HORZRES/VERTRES (printable area in pixels),
// HORZSIZE/VERTSIZE (mm), LOGPIXELSX/Y, PHYSICALWIDTH/HEIGHT, PHYSICALOFFSETX/Y, BITSPIXEL,
// PLANES, NUMCOLORS, RASTERCAPS (no banding). False when `dc` is no printer DC.
bool PrinterDeviceCaps(w32::HDC dc, int index, int* value);
// The name of the system's default printer; false when none is installed (and always on the
// headless host, which prints into files only).
bool DefaultPrinterName(std::string* name);
// Frees the printer state of DCs that were deleted (called on each new printer DC).
void ForgetDeletedPrinterDCs();

}  // namespace plat
