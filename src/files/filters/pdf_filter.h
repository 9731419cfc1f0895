// The PDF filter of the Import/Export dialog: export only. It keeps the choices the PDF export
// reads (attach the document, open the file when written, the files to embed, the pages with
// their layers and paper, the unit), shows the two switches and the options button on the
// options page, runs the options editor and keeps the page layout with the drawing window.
#pragma once

#include <cstdint>
#include <vector>

#include "files/filters/file_filter.h"
#include "files/pdf/pdf_options.h"

struct PdfOptions;

// What the PDF options editor works on: a copy that the filter takes back on OK.
struct PdfOptionsEdit {
    std::vector<PdfAttachment> attachments;
    std::vector<PdfPageLayers> pages;
    std::vector<PdfPageFormat> formats;
    int32_t unit = kPdfUnitPoints;
    bool keepWithWindow = true;  // the editor's answer: keep the pages with the drawing window
};

// The "PDF options" dialog as the filter reaches it; the interface installs it at start-up.
class PdfOptionsEditor {
public:
    virtual ~PdfOptionsEditor() = default;
    // Lets the user edit; true when closed with OK (the edit then holds the result).
    virtual bool Edit(FilterOwner* owner, PdfOptionsEdit& edit) = 0;
};
// Installs an editor (null: none); answers the one installed before.
PdfOptionsEditor* PdfFilter_InstallOptionsEditor(PdfOptionsEditor* editor);

class qenPDFFilterC : public qenFileFilterC, public PdfExportOptions {
public:
    static constexpr int16_t kTypeId = 63;
    static constexpr int32_t kOptionsButton = 102, kAttachSourceBox = 103, kOpenResultBox = 104;

    qenPDFFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description);
    qenPDFFilterC() : qenPDFFilterC(nullptr, nullptr, "*.PDF") {}

    // Nothing is read: 0.
    int16_t Import(const FileSpec* spec) override;
    // The PDF export of the document through this filter's options; its result.
    int16_t Export(const FileSpec& spec) override;
    // The two switches and the options button, made once and then shown; 1 when shown.
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    // A push of the options button runs the options editor.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    void SaveSettings() override;
    void LoadSettings() override;

    // Runs the options editor with the filter's lists, or the drawing window's copy while the
    // filter has none; OK takes the result into the filter and keeps it with the window (or
    // clears the window's copy). False when cancelled or no editor is installed.
    bool RunOptionsDialog();

    bool GetAttachSource() const override;
    bool GetOpenResult() const override;
    const std::vector<PdfAttachment>& GetAttachments() const override { return attachments_; }
    const std::vector<PdfPageLayers>& GetPageLayers() const override { return pages_; }
    const std::vector<PdfPageFormat>& GetPageFormats() const override { return formats_; }
    int32_t GetUnit() const override { return unit_; }
    bool SelectionOnly() const override { return mergeOrSelection != 0; }

    void SetAttachSource(bool on);
    void SetOpenResult(bool on);

private:
    bool attachSource_ = true;
    bool openResult_ = true;
    std::vector<PdfAttachment> attachments_;
    std::vector<PdfPageLayers> pages_;
    std::vector<PdfPageFormat> formats_;
    int32_t unit_ = kPdfUnitPoints;
    FilterOptionsPage::Control optionsButton_ = 0, attachBox_ = 0, openBox_ = 0;
};

// The unit the options open in without a kept one: inches for the imperial document units
// (codes 1, 2, 8), millimetres for the metric ones (4, 5, 6, 9), points otherwise and without
// preferences.
int32_t PdfOptions_DefaultUnit();
// Removes from every page the layers that no longer name a layer of the document; pages left
// empty stay.
void PdfOptions_DropMissingLayers(std::vector<PdfPageLayers>* pages);
// The drawing window's kept copy and the filter's lists: each page format one window item
// (width, height, the four margins; the two flags; the size index), each page one window map.
void PdfOptions_FromWindow(const PdfOptions& window, std::vector<PdfPageLayers>* pages,
                           std::vector<PdfPageFormat>* formats);
void PdfOptions_ToWindow(const std::vector<PdfPageLayers>& pages,
                         const std::vector<PdfPageFormat>& formats, int32_t unit,
                         PdfOptions* window);
