// The printer set-up, print jobs and the copy of window areas onto printer pages.
#include "shell/printing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/log.h"
#include "base/product_table.h"
#include "drafting/page_setup_record.h"
#include "drafting/printer_info.h"
#include "shell/print_layout.h"
#include "files/doc_save.h"
#include "platform/plat/printer.h"
#include "platform/w32/gdi.h"
#include "platform/w32/printing.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/win2d.h"
#include "shell/window_table.h"

namespace {

constexpr int64_t kBandLimitBytes = 16777216;
// The last page of a job without a chosen range; it fits the 16-bit page numbers.
constexpr int16_t kNoRangeLast = 32000;

PrinterSetupRecord gSetup;
int gDpi = 300;

void ShowPrintError(const char* text, const char* title) { RunMessageBox(text, title, 1); }

// Answers 0 without a job or device context, so the size and resolution queries below can be
// called on a job that failed to open.
int Caps(const PrintJob* job, int index) {
    return job && job->dc ? w32::GetDeviceCaps(job->dc, index) : 0;
}

// The file name without its folders but with its extension; a document without a path is called
// "Untitled".
std::string DocumentName() {
    std::string name = std::filesystem::path(FILE_GetDocumentPath()).filename().string();
    if (name.empty())
        name = "Untitled";
    return name;
}

}  // namespace

const PrinterSetupRecord& PRN_SetupRecord() { return gSetup; }

// Mode 0 clears the record; any other mode clears it and takes up the system's default printer.
// The answer is 1 even when there is no default printer, so success shows in the done flag
// instead.
int16_t PRN_Setup(int16_t mode) {
    if (mode == 0) {
        gSetup = PrinterSetupRecord();
        return 1;
    }
    std::string name;
    if (plat::DefaultPrinterName(&name)) {
        gSetup = PrinterSetupRecord();
        gSetup.settings.printerName = name;
        gSetup.done = true;
    } else {
        gSetup = PrinterSetupRecord();
    }
    return 1;
}

namespace {

int16_t RunPrintDialog(bool setupOnly, w32::HWND owner) {
    if (!gAppContext || !gCurrentPageSetup)
        return 0;
    if (!owner)
        owner = Win_FrameWindow();
    // The dialog works on a copy, so cancelling leaves the record as it was. The page range starts
    // empty each time and is not carried over from the last printout.
    plat::PrintSettings settings = gSetup.settings;
    settings.fromPage = settings.toPage = 0;
    settings.maxPage = setupOnly ? 0 : gSetup.maxPage;
    if (!plat::Dialogs().PrintSetup(owner, settings))
        return 0;
    gSetup.settings = settings;
    // A range counts only when it starts at page 1 or later and does not run backwards: 2 to 5 is
    // kept, while 5 to 2 or an untouched 0 to 0 prints without a range. The set-up form never sets
    // one.
    gSetup.pageNumbers = !setupOnly && settings.fromPage > 0 && settings.toPage >= settings.fromPage;
    if (gSetup.pageNumbers) {
        gSetup.fromPage = static_cast<int16_t>(settings.fromPage);
        gSetup.toPage = static_cast<int16_t>(settings.toPage);
    }
    const int16_t landscape = settings.landscape ? 1 : 0;
    // Both sides are reduced to true or false before comparing, so the page set-up is written only
    // when the orientation really changes.
    if ((gCurrentPageSetup->GetOrientation() != 0) != (landscape != 0))
        gCurrentPageSetup->SetOrientation(landscape);
    // The chosen printer, paper or orientation may have changed the page on which the sheet sizes
    // rest.
    PrintLayout_RecomputeAll();
    return 1;
}

}  // namespace

int16_t PRN_PrintSetupDialog(w32::HWND owner) { return RunPrintDialog(true, owner); }

int16_t PRN_PrintDialog(w32::HWND owner) { return RunPrintDialog(false, owner); }

// Ignored while the done flag is unset; PRN_Setup sets it once it has found a default printer.
void PRN_SetOrientation(int16_t landscape) {
    if (gSetup.done)
        gSetup.settings.landscape = landscape != 0;
}

bool PRN_IsLandscape() { return gSetup.settings.landscape; }

bool PRN_QueryPage(plat::PrinterPage* out) {
    // The default printer is fetched on demand, but only while neither a printer nor an output
    // file has been named, since PRN_Setup would wipe that choice.
    if (!gSetup.done && gSetup.settings.outputFile.empty() && gSetup.settings.printerName.empty())
        PRN_Setup(1);
    plat::PrinterOptions options;
    options.settings = gSetup.settings;
    options.dpi = gDpi;
    return plat::QueryPrinterPage(options, out);
}

// There are three outcomes. Null means the document could not be started, and the user has been
// told. A job without a device context means that no printer could be opened. Otherwise the job is
// ready for PRN_StartPage, unless its name began with '@'. The caller owns the job and hands it to
// PRN_EndJob in each case but null.
PrintJob* PRN_StartJob(const char* name) {
    auto* job = new PrintJob();
    std::string docName = name ? name : "";
    if (docName.empty()) {
        char product[64] = {};
        ProductTable::Current().GetName(product, sizeof product);
        docName = std::string(product[0] ? product : "Zandor") + " (" + DocumentName() + ")";
    }
    if (!gSetup.done && gSetup.settings.outputFile.empty() && gSetup.settings.printerName.empty())
        PRN_Setup(1);
    plat::PrinterOptions options;
    options.settings = gSetup.settings;
    options.dpi = gDpi;
    job->dc = plat::CreatePrinterDC(options);
    if (!job->dc)
        return job;
    // Such a job only gives access to the printer's device context for queries. No document is
    // started, and its id of -1 makes PRN_StartPage refuse it and PRN_EndJob skip ending a
    // document.
    if (docName[0] == '@') {
        job->jobId = -1;
        return job;
    }
    w32::DOCINFOA info;
    // The record only points into docName and the set-up, so both strings must stay unchanged
    // until StartDocA returns.
    info.lpszDocName = docName.c_str();
    info.lpszOutput = gSetup.settings.outputFile.empty() ? nullptr : gSetup.settings.outputFile.c_str();
    job->jobId = w32::StartDocA(job->dc, &info);
    if (job->jobId <= 0) {
        ShowPrintError("The document could not be started on the printer.", "Printing Error");
        // Ending the job here also deletes the device context and the job itself.
        PRN_EndJob(&job, 0);
        return nullptr;
    }
    w32::SetBkMode(job->dc, w32::TRANSPARENT);
    if (gAppContext) {
        // Printer pixels per screen pixel: 600 dpi on a 96 dpi screen gives 6.25. Without a screen
        // resolution the scale is 1. PRN_EndJob sets it back to 1.
        const double screen = Win_GetScreenDpi();
        gAppContext->printScale =
            static_cast<float>(screen > 0 ? Caps(job, w32::LOGPIXELSX) / screen : 1.0);
    }
    if (gSetup.pageNumbers) {
        job->firstPage = gSetup.fromPage;
        job->lastPage = gSetup.toPage;
    } else {
        job->firstPage = 1;
        job->lastPage = kNoRangeLast;
    }
    return job;
}

int16_t PRN_StartPage(PrintJob* job) {
    if (!job || !job->dc || job->jobId < 0)
        return 0;
    // A page still open is ended first, so a caller may start pages one after another. If that
    // fails, no new page is begun.
    if (job->pageOpen && !PRN_EndPage(job))
        return 0;
    if (w32::StartPage(job->dc) <= 0)
        return 0;
    job->pageOpen = 1;
    // From here the 2D drawing goes to the printer. The former target is kept in the job, and
    // PRN_EndPage or PRN_EndJob must put it back.
    job->savedTarget = W2D_SetTargetDC(job->dc);
    return 1;
}

int16_t PRN_EndPage(PrintJob* job) {
    if (!job || !job->dc || !job->pageOpen)
        return 0;
    // On failure the page stays marked as open and the drawing target stays on the printer;
    // PRN_EndJob then restores the target.
    if (w32::EndPage(job->dc) <= 0)
        return 0;
    job->pageOpen = 0;
    W2D_SetTargetDC(job->savedTarget);
    job->savedTarget = nullptr;
    return 1;
}

// Ends or aborts the document, frees the job and nulls the caller's pointer, so a second call with
// the same handle does nothing.
void PRN_EndJob(PrintJob** handle, int16_t finished) {
    if (!handle || !*handle)
        return;
    PrintJob* job = *handle;
    if (job->dc && job->jobId >= 0) {
        if (job->pageOpen && finished)
            PRN_EndPage(job);
        // Reached with a page open when the job is aborted or when PRN_EndPage has just failed.
        // The target must be restored before the device context is deleted, or later drawing would
        // go to a dead one.
        if (job->pageOpen) {
            // An unfinished page is dropped with the document.
            W2D_SetTargetDC(job->savedTarget);
            job->pageOpen = 0;
        }
        if (finished)
            w32::EndDoc(job->dc);
        else
            w32::AbortDoc(job->dc);
    }
    if (job->dc)
        w32::DeleteDC(job->dc);
    if (gAppContext)
        gAppContext->printScale = 1.0f;
    delete job;
    *handle = nullptr;
}

void PRN_GetDpi(const PrintJob* job, int16_t* x, int16_t* y) {
    if (x)
        *x = static_cast<int16_t>(Caps(job, w32::LOGPIXELSX));
    if (y)
        *y = static_cast<int16_t>(Caps(job, w32::LOGPIXELSY));
}

// Answers the whole sheet of paper, counted from the first printable pixel, so top and left are
// zero or negative. The edges are inclusive. PRN_GetPageRect gives the part that can be printed,
// in the same coordinates.
void PRN_GetPrintableArea(const PrintJob* job, int32_t* top, int32_t* bottom, int32_t* left,
                          int32_t* right) {
    const int32_t t = -Caps(job, w32::PHYSICALOFFSETY);
    const int32_t l = -Caps(job, w32::PHYSICALOFFSETX);
    if (top)
        *top = t;
    if (bottom)
        *bottom = t + Caps(job, w32::PHYSICALHEIGHT) - 1;
    if (left)
        *left = l;
    if (right)
        *right = l + Caps(job, w32::PHYSICALWIDTH) - 1;
}

void PRN_GetPageRect(const PrintJob* job, int32_t* top, int32_t* bottom, int32_t* left,
                     int32_t* right) {
    if (top)
        *top = 0;
    if (bottom)
        *bottom = Caps(job, w32::VERTRES) - 1;
    if (left)
        *left = 0;
    if (right)
        *right = Caps(job, w32::HORZRES) - 1;
}

bool PRN_IsPageInRange(const PrintJob* job, int16_t page) {
    // Both ends belong to the range. A job started without a chosen range takes pages 1 to 32000.
    return job && page >= job->firstPage && page <= job->lastPage;
}

bool PRN_CanStretchBlt(const PrintJob* job) {
    return (Caps(job, w32::RASTERCAPS) & w32::RC_STRETCHBLT) != 0;
}

int32_t DIB_NumColors(const w32::BITMAPINFOHEADER& header) {
    // A colour count given in a 40-byte header wins over the bit depth, but is capped at 256.
    // Otherwise the depth decides, and depths without a case, such as 24, have no palette.
    if (header.biSize == 40 && header.biClrUsed != 0)
        return static_cast<int32_t>(std::min<w32::DWORD>(header.biClrUsed, 256));
    switch (header.biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

int32_t DIB_PaletteSize(const w32::BITMAPINFOHEADER& header) {
    // Palette entries take four bytes after a 40-byte header and three after others.
    return DIB_NumColors(header) * (header.biSize == 40 ? 4 : 3);
}

int32_t DIB_FindBits(const w32::BITMAPINFOHEADER& header) {
    // The bits follow header and palette: an 8-bit bitmap with a 40-byte header and no colour
    // count has them at 40 + 256 x 4 = 1064.
    return static_cast<int32_t>(header.biSize) + DIB_PaletteSize(header);
}

// Reads the bitmap in two passes, first its format and then its rows. The bitmap stays the
// caller's. It must not be selected into a device context meanwhile, as GetDIBits requires.
std::unique_ptr<PackedDib> Win_BitmapToDIB(w32::HBITMAP bitmap) {
    if (!bitmap)
        return nullptr;
    w32::HDC dc = w32::CreateCompatibleDC(nullptr);
    if (!dc)
        return nullptr;
    auto dib = std::make_unique<PackedDib>();
    w32::BITMAPINFOHEADER& h = dib->info.bmiHeader;
    h.biBitCount = 0;  // ask for the bitmap's own form first
    bool ok = w32::GetDIBits(dc, bitmap, 0, 0, nullptr, &dib->info, w32::DIB_RGB_COLORS) != 0 &&
              h.biWidth > 0 && h.biHeight != 0;
    if (ok) {
        // The height is negative for a top-down bitmap, so the row count is its absolute value.
        const int64_t rows = std::abs(static_cast<int64_t>(h.biHeight));
        int64_t size = h.biSizeImage;
        if (size == 0)
            size = (static_cast<int64_t>(h.biBitCount) * h.biWidth + 31) / 32 * 4 * rows;
        dib->bits.resize(static_cast<size_t>(size));
        ok = w32::GetDIBits(dc, bitmap, 0, static_cast<w32::UINT>(rows), dib->bits.data(),
                            &dib->info, w32::DIB_RGB_COLORS) != 0;
    }
    w32::DeleteDC(dc);
    return ok ? std::move(dib) : nullptr;
}

// The area is in the window's client coordinates and is cut to the client rectangle, so the bitmap
// may be smaller than asked. Null when nothing is left or a resource fails. The caller deletes the
// bitmap.
w32::HBITMAP Win_CaptureScreenRect(w32::HWND window, const w32::RECT& area) {
    w32::RECT client;
    if (!window || !w32::GetClientRect(window, &client))
        return nullptr;
    const w32::RECT r{std::max(area.left, client.left), std::max(area.top, client.top),
                      std::min(area.right, client.right), std::min(area.bottom, client.bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        return nullptr;
    w32::HDC screen = w32::GetDC(window);
    if (!screen)
        return nullptr;
    w32::HDC memory = w32::CreateCompatibleDC(screen);
    // The bitmap is made to match the window's device context, because a new memory context holds
    // a monochrome bitmap and would give a monochrome copy.
    w32::HBITMAP bitmap = memory ? w32::CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top)
                                 : nullptr;
    if (bitmap) {
        w32::HGDIOBJ old = w32::SelectObject(memory, bitmap);
        w32::BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top,
                    w32::SRCCOPY);
        // The bitmap is taken out of the memory context before that is deleted, so Win_BitmapToDIB
        // can read it.
        w32::SelectObject(memory, old);
    }
    if (memory)
        w32::DeleteDC(memory);
    w32::ReleaseDC(window, screen);
    return bitmap;
}

std::unique_ptr<PackedDib> Win_ScreenRectToDIB(w32::HWND window, const w32::RECT& area) {
    w32::HBITMAP bitmap = Win_CaptureScreenRect(window, area);
    if (!bitmap)
        return nullptr;
    std::unique_ptr<PackedDib> dib = Win_BitmapToDIB(bitmap);
    w32::DeleteObject(bitmap);
    return dib;
}

// Draws the part of the picture that falls inside the band, with dest as the place of the whole
// picture. Answers 0 when drawn or when there is nothing to draw, and 9 when the device refuses.
int16_t PRN_StretchDIBBand(w32::HDC dc, const w32::RECT& dest, const w32::RECT& band,
                           const PackedDib& dib) {
    const w32::RECT cut{std::max(dest.left, band.left), std::max(dest.top, band.top),
                        std::min(dest.right, band.right), std::min(dest.bottom, band.bottom)};
    const int32_t dibW = dib.info.bmiHeader.biWidth;
    const int32_t dibH = std::abs(dib.info.bmiHeader.biHeight);
    const int32_t destW = dest.right - dest.left, destH = dest.bottom - dest.top;
    if (cut.right <= cut.left || cut.bottom <= cut.top || dibW <= 0 || dibH <= 0 || destW <= 0 ||
        destH <= 0)
        return 0;
    const double scaleX = static_cast<double>(destW) / dibW;
    const double scaleY = static_cast<double>(destH) / dibH;
    // Both edges are mapped back to source pixels and rounded the same way, and the size is their
    // difference, so neighbouring bands meet without a gap or overlap. For a 100-pixel picture
    // stretched to 1000, the band 250 to 500 gives 25 to 50, a width of 25.
    const int32_t sx = static_cast<int32_t>((cut.left - dest.left) / scaleX + 0.5);
    const int32_t sy = static_cast<int32_t>((cut.top - dest.top) / scaleY + 0.5);
    const int32_t sw = static_cast<int32_t>((cut.right - dest.left) / scaleX + 0.5) - sx;
    const int32_t sh = static_cast<int32_t>((cut.bottom - dest.top) / scaleY + 0.5) - sy;
    if (sw <= 0 || sh <= 0)
        return 0;
    // Rows of a bottom-up DIB are counted from its last one.
    const int32_t fromBottom = dib.info.bmiHeader.biHeight > 0 ? dibH - sy - sh : sy;
    return w32::StretchDIBits(dc, cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top, sx,
                              fromBottom, sw, sh, dib.bits.data(), &dib.info, w32::DIB_RGB_COLORS,
                              w32::SRCCOPY) != 0
               ? 0
               : 9;
}

// Answers 0 on success, 20 without a picture, 6 without a device context, 21 for a picture without
// bits, or the code of PRN_StretchDIBBand. The whole rectangle serves as the single band.
int16_t PRN_PrintDIB(w32::HDC dc, const PackedDib* dib, const w32::RECT& rect) {
    if (!dib)
        return 20;
    if (!dc)
        return 6;
    if (dib->bits.empty())
        return 21;
    // When the picture is shrunk, surplus rows and columns are dropped instead of being combined
    // with their neighbours, which would distort colours.
    w32::SetStretchBltMode(dc, w32::COLORONCOLOR);
    return PRN_StretchDIBBand(dc, rect, rect, *dib);
}

// Unlike PRN_PrintDIB, this leaves the stretch mode of the device context as it finds it. A null
// bitmap draws nothing.
void Win_DrawBitmapAsDIB(w32::HDC dc, const w32::RECT& rect, w32::HBITMAP bitmap) {
    std::unique_ptr<PackedDib> dib = Win_BitmapToDIB(bitmap);
    if (dc && dib)
        PRN_StretchDIBBand(dc, rect, rect, *dib);
}

int16_t PRN_PrintScreenArea(PrintJob* job, int32_t px, int32_t py, int32_t pw, int32_t ph,
                            int16_t windowIndex, int32_t wx, int32_t wy, int32_t ww, int32_t wh) {
    if (!job || !job->dc || pw <= 0 || ph <= 0 || ww <= 0 || wh <= 0)
        return 0;
    std::unique_ptr<PackedDib> dib =
        Win_ScreenRectToDIB(Win_GetAppWindow(windowIndex), w32::RECT{wx, wy, wx + ww, wy + wh});
    // Turns the error code round: 1 means printed, 0 any failure. A failed capture arrives as a
    // null picture and so counts as a failure too.
    return PRN_PrintDIB(job->dc, dib.get(), w32::RECT{px, py, px + pw, py + ph}) == 0 ? 1 : 0;
}

bool PRN_BandFits(int64_t width, int64_t height) {
    // The product is taken in 64 bits, so large sizes can't overflow. It allows up to 524288
    // pixels: 1024 x 512 just fits, 1024 x 513 does not.
    return width > 0 && height > 0 && width * height * 32 <= kBandLimitBytes;
}

int16_t PRN_StretchWindowBand(PrintJob* job, int32_t px, int32_t py, int32_t dw, int32_t dh,
                              int16_t windowIndex, int32_t sx, int32_t sy, int32_t sw,
                              int32_t sh) {
    if (!job || !job->dc || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return 0;
    if (!PRN_BandFits(dw, dh)) {
        // Refused before anything is allocated.
        char text[96];
        std::snprintf(text, sizeof text, "Memory bitmap cannot exceed 16MB (%lld MB)",
                      static_cast<long long>(static_cast<int64_t>(dw) * dh * 32 / 1048576));
        ShowPrintError(text, "Print Window");
        return 0;
    }
    w32::HWND window = Win_GetAppWindow(windowIndex);
    if (!window)
        return 0;
    w32::HDC screen = w32::GetDC(window);
    if (!screen)
        return 0;
    int16_t result = 1;
    w32::HDC memory = w32::CreateCompatibleDC(screen);
    // The bitmap has the size of the destination, so the stretching is done in memory and the
    // printer receives a plain copy, pixel for pixel.
    w32::HBITMAP bitmap = w32::CreateCompatibleBitmap(screen, dw, dh);
    if (!memory || !bitmap) {
        result = 0;
    } else {
        w32::HGDIOBJ old = w32::SelectObject(memory, bitmap);
        if (!w32::StretchBlt(memory, 0, 0, dw, dh, screen, sx, sy, sw, sh, w32::SRCCOPY)) {
            ShowPrintError("The window could not be copied.", "Print Window");
            result = 0;
        } else if (!w32::BitBlt(job->dc, px, py, dw, dh, memory, 0, 0, w32::SRCCOPY)) {
            ShowPrintError("The band could not be printed.", "PrintWindow:");
            result = 0;
        }
        w32::SelectObject(memory, old);
    }
    // Either resource may exist without the other when creation half failed, so each is tested by
    // itself.
    if (bitmap)
        w32::DeleteObject(bitmap);
    if (memory)
        w32::DeleteDC(memory);
    w32::ReleaseDC(window, screen);
    return result;
}

// Takes effect at the next page query or job start; a job already open keeps its device context.
void PRN_SetResolution(int dpi) { gDpi = dpi; }

void Printing_Reset() {
    gSetup = PrinterSetupRecord();
    gDpi = 300;
}
