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
