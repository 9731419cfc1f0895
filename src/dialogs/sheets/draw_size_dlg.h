// The Print Layout dialog: the sheet of a drawing window (one printer page, a drawing size, a
// typed size or overlapping pages across and down), its drawing scale and placement over the
// model, with a live preview; the window follows every valid change at once.
#pragma once

#include <cstdint>

#include "drafting/page_setup_record.h"
#include "math/pt3d.h"
#include "toolkit/qen_dialog.h"

class qenDrawSizeDlgC : public qenDialog {
public:
    static constexpr int32_t kDialogId = 100, kModeList = 101, kSizeList = 102,
                             kWidthLabel = 103, kWidthField = 104, kWidthUnit = 105,
                             kHeightLabel = 106, kHeightField = 107, kHeightUnit = 108,
                             kPagesLabel = 109, kDownLabel = 110, kDownField = 111,
                             kAcrossLabel = 112, kAcrossField = 113, kOverlapLabel = 114,
                             kOverlapField = 115, kOverlapUnit = 116, kScaleList = 117,
                             kScaleField = 118, kPreviewModel = 119, kSelectionExtents = 120,
                             kShowPages = 121, kCentre = 122, kFitSheet = 123, kFitScale = 124,
                             kPrintSetup = 125, kPrinterDpi = 126, kResolutionText = 127;
    // The part of the dialog the preview is drawn in (left, top, right, bottom).
    static constexpr int16_t kPreviewLeft = 178, kPreviewTop = 20, kPreviewRight = 399,
                             kPreviewBottom = 214;

    // Edits the page set-up in place; every way the run ends with 0 puts the record back as it
    // was at construction.
    qenDrawSizeDlgC(WindowPageSetup* pageSetup, uint32_t style, uint32_t flags);
    ~qenDrawSizeDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;
    void End(int16_t result) override;

    // The working values are valid: positive sizes and counts, an overlap not below 0 and a
    // scale above 0.00001. Only valid values reach the page set-up.
    bool IsValid() const;
    const WindowPageSetup& SavedPageSetup() const { return saved_; }
    bool ExtentsKnown() const;

    // The working values (lengths in inches), read by tests.
    double sheetWidth = 0;
    int32_t pagesAcross = 1;
    int16_t widthFromPages = 0;
    double sheetHeight = 0;
    int32_t pagesDown = 1;
    int16_t heightFromPages = 0;
    double overlap = 0;
    double scale = 1.0;
    int32_t sizeIndex = -1, modeIndex = -1, scaleIndex = -1;
    Pt3D extentsMin = Pt3D(1e12, 0, 0), extentsMax = Pt3D(1e12, 0, 0);

private:
    void ShowStep();
    void LoadValues();
    void RecomputeWidth();
    void RecomputeHeight();
    void WriteToPageSetup();
    void ApplyMode(bool force);
    void ApplySizeSelection(bool force);
    bool ApplyScaleSelection();
    void SelectSizeByDimensions();
    void SelectScaleItem();
    void UpdateExtents();
    void WidthTyped();
    void HeightTyped();
    void PagesTyped(bool across);
    void OverlapTyped();
    void ScaleTyped();
    void CheckClicked(int32_t id);
    bool GrownBox(Pt3D* lo, Pt3D* hi) const;
    void Centre();
    // The model stays on the sheet: when its box (grown as the placement buttons grow it) does
    // not lie wholly on the sheet at the scale, the sheet is centred on it, as Center does. Run
    // when the dialog opens and when the scale, the size or the layout changes.
    void KeepModelOnSheet();
    void FitSheet();
    void FitScale();
    void PrintSetup();
    void PaintPreview();
    void InvalidatePreview();
    void RedrawView();
    // Shows a number in a field as the program's own write (locale-free, at most six decimals).
    void ShowNumber(int32_t id, double value);
    int16_t SelectedIndex(int32_t id, char* text = nullptr, int16_t length = 0);
    bool Metric() const { return unit_ == 4; }
    double ToInches(double shown) const;
    double FromInches(double inches) const;

    WindowPageSetup* pageSetup_ = nullptr;
    WindowPageSetup saved_;
    int16_t unit_ = 1;
    bool sizeRowsShown_ = false, pageRowsShown_ = false;
    bool writingOverlap_ = false;  // the overlap field is being written by its own handler
    bool ended_ = false;
};

// File > Print Layout: the dialog on the current drawing window's page set-up; the document is
// marked modified when it ends with OK. Nothing without a current drawing window. Answers the
// dialog's result.
int16_t DrawSizeDlg_Run();
