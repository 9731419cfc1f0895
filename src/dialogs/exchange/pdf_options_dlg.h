// The "PDF options" dialog: the pages of a PDF export with the layers each one draws (a checked
// layer tree), each page's paper (the drawing's size, a named size of PageSizes.ini or a typed
// size) and margins, one unit for all lengths, and the files to embed, from disk or as exports
// of the model in another format. The PDF filter runs it through its options editor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/filters/pdf_filter.h"
#include "files/pdf/pdf_options.h"
#include "toolkit/qen_dialog.h"

class qenCheckBtnControl;
class qenDropDownControl;
class qenListControl;
class qenRadioBtnControl;
class qenTreeControl;
class qenTreeItem;

class qenPDFOptionsDlgC : public qenDialog {
public:
    static constexpr int32_t kDialogId = 100;
    static constexpr int32_t kAttachGroup = 101, kPageGroup = 102, kAttachList = 103,
                             kPageList = 104, kAddFile = 105, kAddPage = 106, kRemoveFile = 107,
                             kAddExport = 108, kDeletePage = 109, kAllLayers = 110,
                             kNoLayers = 111, kInvertLayers = 112, kLayerTree = 113,
                             kSizeGroup = 114, kStandardRadio = 115, kCustomRadio = 116,
                             kSizeList = 117, kUnitList = 118, kWidthLabel = 119,
                             kHeightLabel = 120, kWidthField = 121, kHeightField = 122,
                             kFitRadio = 123, kTopLabel = 125, kLeftLabel = 126,
                             kBottomLabel = 127, kRightLabel = 128, kTopField = 129,
                             kLeftField = 130, kBottomField = 131, kRightField = 132,
                             kApplyToAll = 133, kKeepWithWindow = 134, kMarginGroup = 135;

    qenPDFOptionsDlgC(qenUserObj* owner, const char* title, uint32_t flags, uint32_t style);
    ~qenPDFOptionsDlgC() override;

    // The dialog's lists become copies of the given ones (exporters shared).
    void SetAttachments(const std::vector<PdfAttachment>& attachments);
    // Replaces every page by the given ones, labelled Page 0 to Page n-1.
    void SetPageLayers(const std::vector<PdfPageLayers>& pages);
    // One format per page: missing ones get the defaults, extra ones go.
    void SetPageFormats(const std::vector<PdfPageFormat>& formats);
    void SetUnit(int32_t unit);

    const std::vector<PdfAttachment>& GetAttachments() const { return attachments_; }
    const std::vector<PdfPageLayers>& GetPageLayers() const { return layers_; }
    const std::vector<PdfPageFormat>& GetPageFormats() const { return formats_; }
    int32_t GetUnit() const { return unit_; }
    bool GetKeepWithWindow() const;

    void HandleItem(int32_t id, qenEvent* event) override;

    // The labels of the page list, in order.
    std::vector<std::string> PageLabels();
    // The selected page's position, -1 when none.
    int32_t SelectedPage();
    void SelectPage(int32_t position);
    // The layer tree's item of a layer (null when none).
    qenTreeItem* LayerItem(uint16_t layer);
    qenTreeControl* Tree() const { return tree_; }

private:
    void AddPage();
    void AddPageWithLayers(const PdfPageLayers& layers, int32_t number);
    void DeletePage(int32_t position);
    void UpdateTree();
    void UpdatePageSizes();
    void UpdateUnitLabels();
    void UpdateAttachList();
    void FillPageSizes();
    void BuildLayerTree();
    // The page's set as the tree's check marks show it.
    void TakeLayersFromTree();
    void SetSizeChoice(int32_t radio);
    void TakeNamedSize();
    void ChangeUnit();
    void TakeField(int32_t id);
    void AddFile();
    void AddExport();
    void RemoveFile();
    PdfPageFormat* CurrentFormat();

    std::vector<PdfAttachment> attachments_;
    std::vector<PdfPageLayers> layers_;
    std::vector<PdfPageFormat> formats_;
    int32_t unit_ = kPdfUnitPoints;
    int32_t pageCounter_ = 0;
    std::vector<uint16_t> allLayers_;  // every layer of the document in the walk's order
    qenListControl* pages_ = nullptr;
    qenListControl* attachList_ = nullptr;
    qenTreeControl* tree_ = nullptr;
    qenDropDownControl* sizes_ = nullptr;
    qenDropDownControl* units_ = nullptr;
    qenRadioBtnControl* standard_ = nullptr;
    qenRadioBtnControl* custom_ = nullptr;
    qenRadioBtnControl* fit_ = nullptr;
    qenCheckBtnControl* keep_ = nullptr;
};

// The PDF options dialog as the PDF filter's options editor (installed at start-up).
PdfOptionsEditor& Dialogs_PdfOptionsEditor();

// The path of PageSizes.ini (settings file 31), worked out on first use and kept.
const std::string& PdfOptions_PageSizesPath();
// Another file in its place (tests); empty works it out again.
void PdfOptions_SetPageSizesPath(const std::string& path);
