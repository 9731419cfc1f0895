// The File menu (129): new, open, close, save, save as, revert, the recent files, the print
// commands and exit.
#pragma once

#include <cstdint>

void DoFileMenuCommand(int16_t item);
// The step before Save and Save As: the document's feature history is flattened (this product
// keeps none in its files); answers whether to go on.
bool ConfirmOrFlattenHistory();
// Opens recent-file entry n (0 the newest).
void File_OpenRecent(int32_t n);

// The print commands.
void File_PrintSetup();
// Prints the active window's view at its page set-up's scale, tiled over the pages the sheet
// needs (only the pages in the range chosen).
void PrintView();
void File_PrintWindowImage();
// Prints what the active window shows, enlarged by a whole factor onto one page and centred
// (a window larger than the page is scaled down to fit). Mode -1 is the File menu's.
void PrintWindowImage(int16_t mode);

// How PrintView reaches the view: the window's view by default; tests record with their own.
class PrintViewTarget {
public:
    virtual ~PrintViewTarget() = default;
    // Keeps the view's transform and camera, and puts them back.
    virtual void Save() = 0;
    virtual void Restore() = 0;
    // Shows the model rectangle (x0, y0)-(x1, y1) in the device range and draws it on the page.
    virtual void DrawPage(double x0, double y0, double x1, double y1, int32_t left, int32_t top,
                          int32_t right, int32_t bottom) = 0;
};
// Null: the window's view.
void PrintView_SetTarget(PrintViewTarget* target);

// The placement of a window picture on a page.
struct WindowPrintPlacement {
    bool ok = false;
    double factor = 0;  // a whole number unless the window is larger than the page
    int32_t width = 0, height = 0, left = 0, top = 0;
};
// W and H are the window's picture size; false for a picture of no size.
WindowPrintPlacement PrintWindow_Place(int32_t windowWidth, int32_t windowHeight,
                                       int32_t pageWidth, int32_t pageHeight);
// The number of bands of a picture copied in bands (from 30 on, until one fits 16 MB).
int32_t PrintWindow_BandCount(int32_t pageWidth, int32_t pictureHeight);
