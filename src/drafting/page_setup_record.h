// The page set-up of a drawing window (sheet size, drawing scale, orientation, overlap and the
// layout switches) and its PDF export options, with their records in native documents.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "math/pt3d.h"

class DocumentStream;

struct WindowPageSetup {
    Pt3D origin = Pt3D(0, 0, 0);
    int32_t layoutMode = 0;
    double factor = 1.0;
    int16_t switches[4] = {0, 1, 0, 0};
    double overlap = 0.0;
    int16_t flags[5] = {1, 1, 1, 1, 1};
    int16_t orientation = 0;     // 0 portrait, otherwise landscape
    double sheetHeight = -8.0;   // 0 or below: automatic, the magnitude in use
    double sheetWidth = -10.5;
    double scale = 1.0;

    // The sheet's size at a scale (not above 0: the record's own); answers the scale used.
    double GetPageSize(double* width, double* height, double atScale) const;
    // Stores the orientation and gives it to the printer.
    void SetOrientation(int16_t value);
    int16_t GetOrientation() const { return orientation; }
    // The sheet sizes are stored as given (0 or below: automatic, the magnitude in use).
    void SetSheetWidth(double w) { sheetWidth = w; }
    void SetSheetHeight(double h) { sheetHeight = h; }
    double GetSheetWidth(bool magnitude) const { return magnitude ? std::fabs(sheetWidth) : sheetWidth; }
    double GetSheetHeight(bool magnitude) const {
        return magnitude ? std::fabs(sheetHeight) : sheetHeight;
    }
    bool IsSheetWidthAutomatic() const { return sheetWidth <= 0.0; }
    bool IsSheetHeightAutomatic() const { return sheetHeight <= 0.0; }
    void SetScale(double s) { scale = s; }
    double GetScale() const { return scale; }
    // The drawing window shows the sheet and its printer pages (the first switch).
    bool ShowPages() const { return switches[0] != 0; }
    // The sheet spans more than one printer page (the second switch).
    bool IsTiled() const { return switches[1] != 0; }
    // The print layout's preview draws the model (the third switch).
    bool PreviewModel() const { return switches[2] != 0; }
    // The print layout's extents are those of the selection only (the fourth switch).
    bool SelectionExtents() const { return switches[3] != 0; }

    // Writes nothing for save versions 0 and 1; answers 101.
    int16_t Write(DocumentStream* s, uint8_t type, int16_t saveVersion) const;
    // 101 when read; 100 (the record unchanged) for a version it does not know.
    int16_t Read(DocumentStream* s, uint8_t type);
};

struct PdfItem {
    double values[6] = {0, 0, 0, 0, 0, 0};
    int16_t switches[2] = {0, 0};
    int32_t number = 0;
};

struct PdfOptions {
    std::vector<std::vector<int16_t>> maps;  // each an ordered set of numbers
    std::vector<PdfItem> items;
    int32_t option = -1;
};

// The "PdfOpts" group; the read appends to the lists. Both answer 1, 0 on a damaged group.
int16_t PdfOptions_Write(const PdfOptions& options, DocumentStream* s, uint8_t type);
int16_t PdfOptions_Read(PdfOptions* options, DocumentStream* s, uint8_t type);

// The current drawing window's records; null while no drawing window is current (documents
// then get default records, and what a document holds is read and dropped).
extern WindowPageSetup* gCurrentPageSetup;
extern PdfOptions* gCurrentPdfOptions;
