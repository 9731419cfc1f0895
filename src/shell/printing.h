// Printing: the one printer set-up of the run, the Print and Print Setup dialogs, print jobs
// on the printer DC (a printer or a PDF file) whose pages take the program's GDI drawing, the
// printer's resolution and page geometry, and the copy of window areas onto the page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/plat/printer.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/types.h"

struct PrintJob {
    w32::HDC dc = nullptr;            // the printer DC (null: no printer could be used)
    w32::HDC savedTarget = nullptr;   // the drawing target while a page is open
    int32_t jobId = -2;               // StartDoc's answer; -1 a measuring job
    int16_t pageOpen = 0;
    int16_t firstPage = 1;
    int16_t lastPage = 32000;
};

// The printer set-up of the run.
struct PrinterSetupRecord {
    bool done = false;              // the default printer was read
    plat::PrintSettings settings;   // printer, orientation, copies, output file, page range
    int16_t fromPage = 1, toPage = 5, minPage = 1, maxPage = 999;
    bool pageNumbers = false;       // the user chose a page range
};
const PrinterSetupRecord& PRN_SetupRecord();

// 1 reads the default printer (the record is cleared when there is none), 0 frees the
// set-up; answers 1.
int16_t PRN_Setup(int16_t mode);
// The Print Setup dialog; 1 confirmed, 0 cancelled.
int16_t PRN_PrintSetupDialog(w32::HWND owner);
// The Print dialog, offering the pages of the current sheet; 1 confirmed, 0 cancelled.
int16_t PRN_PrintDialog(w32::HWND owner);
void PRN_SetOrientation(int16_t landscape);
bool PRN_IsLandscape();

// The page the chosen printer prints on (the program's PDF printer when the system has none), read
// without a print job; false when there is no page.
bool PRN_QueryPage(plat::PrinterPage* out);
// A job on the chosen printer; a name starting with "@" makes a measuring job (page queries
// only). Null when the document cannot be started (said in a message box). Without any
// printer the job has no DC and its page calls fail.
PrintJob* PRN_StartJob(const char* name);
int16_t PRN_StartPage(PrintJob* job);
int16_t PRN_EndPage(PrintJob* job);
// Ends the document (finished) or drops it (a file being written is removed); frees the job
// and nulls the caller's handle.
void PRN_EndJob(PrintJob** job, int16_t finished);
void PRN_GetDpi(const PrintJob* job, int16_t* x, int16_t* y);
// The physical page relative to the printable area, and the printable area in device pixels.
void PRN_GetPrintableArea(const PrintJob* job, int32_t* top, int32_t* bottom, int32_t* left,
                          int32_t* right);
void PRN_GetPageRect(const PrintJob* job, int32_t* top, int32_t* bottom, int32_t* left,
                     int32_t* right);
bool PRN_IsPageInRange(const PrintJob* job, int16_t page);
bool PRN_CanStretchBlt(const PrintJob* job);
// Copies the window's area (x, y, width, height) stretched onto the page rectangle.
int16_t PRN_PrintScreenArea(PrintJob* job, int32_t px, int32_t py, int32_t pw, int32_t ph,
                            int16_t windowIndex, int32_t wx, int32_t wy, int32_t ww, int32_t wh);
// Copies a band of a window to the page through a memory bitmap of the destination size;
// a band above 16 MB (width x height x 32) is refused. 1 on success.
int16_t PRN_StretchWindowBand(PrintJob* job, int32_t px, int32_t py, int32_t dw, int32_t dh,
                              int16_t windowIndex, int32_t sx, int32_t sy, int32_t sw, int32_t sh);
// Whether a band of the size fits the 16 MB memory bitmap.
bool PRN_BandFits(int64_t width, int64_t height);

// A device-independent bitmap: its header with the colour table, and its rows, bottom-up
// unless the header's height is negative.
struct PackedDib {
    w32::BITMAPINFO info;
    std::vector<uint8_t> bits;
};
// biClrUsed of a 40-byte header when set; else 2, 16 or 256 for 1, 4 or 8 bits; else 0.
int32_t DIB_NumColors(const w32::BITMAPINFOHEADER& header);
// The colour table's size in bytes: 4 per colour after a 40-byte header, 3 after an older one.
int32_t DIB_PaletteSize(const w32::BITMAPINFOHEADER& header);
// Where the rows start in the packed form: header size plus colour table.
int32_t DIB_FindBits(const w32::BITMAPINFOHEADER& header);
// A bitmap (not selected into a DC) as a DIB of its own depth (1 or 32 bits); null when it
// cannot be read.
std::unique_ptr<PackedDib> Win_BitmapToDIB(w32::HBITMAP bitmap);
// A copy of a window's area (client coordinates, clipped to the client) as a bitmap; null
// when nothing of the area lies in the window.
w32::HBITMAP Win_CaptureScreenRect(w32::HWND window, const w32::RECT& area);
std::unique_ptr<PackedDib> Win_ScreenRectToDIB(w32::HWND window, const w32::RECT& area);
// Prints a DIB stretched into the rectangle of a DC, in one piece (the printers here have no
// bands). 0 done, 20 no DIB, 6 no DC, 21 the DIB has no bits, 9 the stretch failed.
int16_t PRN_PrintDIB(w32::HDC dc, const PackedDib* dib, const w32::RECT& rect);
// Prints the part of a DIB stretched into `dest` that falls into `band`; a band that misses
// the rectangle prints nothing and is no error. 0 done, 9 the stretch failed.
int16_t PRN_StretchDIBBand(w32::HDC dc, const w32::RECT& dest, const w32::RECT& band,
                           const PackedDib& dib);
// Draws a bitmap stretched into the DC's rectangle through its device-independent copy.
void Win_DrawBitmapAsDIB(w32::HDC dc, const w32::RECT& rect, w32::HBITMAP bitmap);

// The print resolution tests use (pixels per inch of the page picture).
void PRN_SetResolution(int dpi);
// Back to the start state (tests).
void Printing_Reset();
