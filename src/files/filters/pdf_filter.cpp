// The PDF filter: its option controls and settings, the run of the options editor with the
// drawing window's kept copy, and the export through the PDF export.
#include "files/filters/pdf_filter.h"

#include <algorithm>
#include <iterator>

#include "base/ini_file.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "drafting/page_setup_record.h"
#include "files/file_progress.h"
#include "files/pdf/pdf_export.h"
#include "prefs/prefs_store.h"

namespace {

// One editor shared by all PDF filters. It is not owned here, and without one RunOptionsDialog
// answers false.
PdfOptionsEditor* gEditor = nullptr;

constexpr char kAttachKey[] = "AttachItself";
constexpr char kOpenKey[] = "OpenResult";

}  // namespace

PdfOptionsEditor* PdfFilter_InstallOptionsEditor(PdfOptionsEditor* editor) {
    PdfOptionsEditor* before = gEditor;
    gEditor = editor;
    // The caller gets the earlier editor back and can reinstall it later.
    return before;
}

qenPDFFilterC::qenPDFFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description)
    : qenFileFilterC(owner, page, kTypeId, description, "pdf", 0, 1, 0) {}

int16_t qenPDFFilterC::Import(const FileSpec* /*spec*/) { return 0; }

// The filter hands itself over as the source of the export's options.
int16_t qenPDFFilterC::Export(const FileSpec& spec) { return PdfExport_Write(spec, *this); }

int16_t qenPDFFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage* page = Page();
    if (!Owner() || !page)
        return 0;
    // The controls are made once and afterwards only shown or hidden. If just some of them could
    // be made, no second attempt follows and the answer stays 0.
    if (!optionsButton_ && !attachBox_ && !openBox_) {
        attachBox_ = page->AddCheckBox(kAttachSourceBox, FilterRect{160, 25, 285, 45},
                                       FILE_MessageText(5494));
        openBox_ = page->AddCheckBox(kOpenResultBox, FilterRect{160, 50, 285, 70},
                                     FILE_MessageText(5606));
        optionsButton_ = page->AddPushButton(kOptionsButton, FilterRect{160, 85, 260, 105},
                                             FILE_MessageText(5495));
    }
    int16_t shown = 0;
    if (optionsButton_ && attachBox_ && openBox_) {
        // An import has nothing to choose here.
        const bool show = forImport == 0;
        for (const FilterOptionsPage::Control c : {attachBox_, openBox_, optionsButton_})
            page->Show(c, show);
        shown = show ? 1 : 0;
    }
    // Comes after the controls are made, because LoadSettings sets only those switches whose box
    // exists. It runs at each build, so the stored values replace unsaved ticks.
    LoadSettings();
    return shown;
}

int16_t qenPDFFilterC::HideOptionControls() {
    FilterOptionsPage* page = Page();
    if (!Owner() || !page)
        return 1;
    for (const FilterOptionsPage::Control c : {attachBox_, openBox_, optionsButton_})
        if (c)
            page->Show(c, false);
    return 1;
}

void qenPDFFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    FilterOptionsPage* page = Page();
    if (id == kOptionsButton && reason == kPushReason) {
        // The editor's answer is not needed: a cancelled run leaves the filter's lists as they
        // were.
        RunOptionsDialog();
    } else if (id == kOkItem && reason == kPushReason && page) {
        // The switches as they stand when the export starts.
        if (attachBox_)
            attachSource_ = page->IsChecked(attachBox_);
        if (openBox_)
            openResult_ = page->IsChecked(openBox_);
    }
}

bool qenPDFFilterC::GetAttachSource() const {
    // While the box exists its tick counts, not the field: with attachSource_ true and the box
    // just unticked, the answer is already false before OK is pressed. The field serves when there
    // is no box or page.
    return attachBox_ && Page() ? Page()->IsChecked(attachBox_) : attachSource_;
}

bool qenPDFFilterC::GetOpenResult() const {
    return openBox_ && Page() ? Page()->IsChecked(openBox_) : openResult_;
}

void qenPDFFilterC::SetAttachSource(bool on) {
    // Field and box are set together, so the getter gives the same answer with or without a page.
    attachSource_ = on;
    if (attachBox_ && Page())
        Page()->SetChecked(attachBox_, on);
}

void qenPDFFilterC::SetOpenResult(bool on) {
    openResult_ = on;
    if (openBox_ && Page())
        Page()->SetChecked(openBox_, on);
}

void qenPDFFilterC::SaveSettings() {
    FilterOptionsPage* page = Page();
    // Only the export direction has settings, and an empty file name means there is nowhere to
    // keep them.
    if (!Owner() || !page || Direction() != 0 || page->SettingsFile().empty())
        return;
    IniFile ini(page->SettingsFile());
    // The getters are used, so the ticks on the page are stored even when OK has not copied them
    // into the fields.
    ini.SetBOOL(Section().c_str(), kAttachKey, GetAttachSource() ? 1 : 0);
    ini.SetBOOL(Section().c_str(), kOpenKey, GetOpenResult() ? 1 : 0);
}

void qenPDFFilterC::LoadSettings() {
    FilterOptionsPage* page = Page();
    if (!Owner() || !page || Direction() != 0 || page->SettingsFile().empty())
        return;
    IniFile ini(page->SettingsFile(), false);
    // A missing key turns the switch on.
    if (attachBox_)
        SetAttachSource(ini.GetBOOL(Section().c_str(), kAttachKey, true));
    if (openBox_)
        SetOpenResult(ini.GetBOOL(Section().c_str(), kOpenKey, true));
}

bool qenPDFFilterC::RunOptionsDialog() {
    if (!gEditor)
        return false;
    // The editor works on this copy; the filter's own lists change only after it has accepted.
    PdfOptionsEdit edit;
    edit.attachments = attachments_;
    PdfOptions* window = gCurrentPdfOptions;
    std::vector<PdfPageLayers> windowPages;
    std::vector<PdfPageFormat> windowFormats;
    // Without a drawing window both lists stay empty and the choices below fall through to the
    // defaults.
    if (window)
        PdfOptions_FromWindow(*window, &windowPages, &windowFormats);
    // Pages already chosen in this filter win over the window's kept copy. The kept copy may name
    // layers deleted since, so those are dropped before the editor sees them.
    if (!pages_.empty()) {
        edit.pages = pages_;
    } else if (!windowPages.empty()) {
        PdfOptions_DropMissingLayers(&windowPages);
        edit.pages = windowPages;
    }
    // Formats are chosen independently of the pages, so the two lists can differ in length here:
    // three formats with two pages are cut to two. The unit below must follow the same choice, or
    // the lengths would be read in the wrong unit.
    if (!formats_.empty())
        edit.formats = formats_;
    else
        edit.formats = windowFormats;
    // One format per page: a page without one gets the defaults, formats without a page go.
    if (!edit.pages.empty())
        edit.formats.resize(edit.pages.size());
    // The formats' lengths are in the unit of the list they come from.
    if (!formats_.empty())
        edit.unit = unit_;
    else if (window && window->option != -1)
        edit.unit = window->option;
    else
        edit.unit = PdfOptions_DefaultUnit();
    if (!gEditor->Edit(Owner(), edit))
        return false;
    // Pages, formats and unit are taken over together, since the formats' lengths mean nothing
    // without their unit.
    attachments_ = edit.attachments;
    pages_ = edit.pages;
    formats_ = edit.formats;
    unit_ = edit.unit;
    if (window) {
        // The window's copy is either replaced or emptied, so an older setup does not survive an
        // accepted run that was not to be kept.
        if (edit.keepWithWindow) {
            PdfOptions_ToWindow(pages_, formats_, unit_, window);
        } else {
            window->maps.clear();
            window->items.clear();
            // With -1 the next run passes over the window's unit and takes the default one.
            window->option = -1;
        }
    }
    return true;
}

int32_t PdfOptions_DefaultUnit() {
    if (!gPrefsStore || !gPrefsStore->UnitGroup())
        return kPdfUnitPoints;
    // Unit types not listed, 3 or 7 for instance, give points, as do missing preferences.
    switch (gPrefsStore->UnitGroup()->GetUnitType()) {
    case 1:
    case 2:
    case 8:
        return kPdfUnitInches;
    case 4:
    case 5:
    case 6:
    case 9:
        return kPdfUnitMillimetres;
    default:
        return kPdfUnitPoints;
    }
}

// Pages are only thinned out, not removed, so an emptied page keeps its place and the formats
// still match by index. With layers 1 and 7 present, a page of 1, 4 and 7 becomes 1 and 7.
void PdfOptions_DropMissingLayers(std::vector<PdfPageLayers>* pages) {
    const LayerClass* layers = DocLayers();
    if (!pages)
        return;
    // Stays empty when the document has no layers, and then each page loses all its numbers.
    PdfPageLayers present;
    if (layers)
        for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, 0); n != LAYER_NONE;
             n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, 0))
            present.insert(n);
    // erase answers the next element, so the iterator moves on either by next or by erase, not by
    // both.
    for (PdfPageLayers& page : *pages)
        for (auto it = page.begin(); it != page.end();)
            it = present.count(*it) ? std::next(it) : page.erase(it);
}

void PdfOptions_FromWindow(const PdfOptions& window, std::vector<PdfPageLayers>* pages,
                           std::vector<PdfPageFormat>* formats) {
    if (pages) {
        pages->clear();
        for (const std::vector<int16_t>& map : window.maps) {
            PdfPageLayers page;
            // The window keeps layer numbers as signed 16-bit values; the cast brings the large
            // ones back, so -2 becomes 65534.
            for (const int16_t n : map)
                page.insert(static_cast<uint16_t>(n));
            pages->push_back(page);
        }
    }
    if (formats) {
        formats->clear();
        for (const PdfItem& item : window.items) {
            PdfPageFormat f;
            // The order of the six values is fixed by position and has to match the array in
            // PdfOptions_ToWindow.
            f.width = item.values[0];
            f.height = item.values[1];
            f.topMargin = item.values[2];
            f.bottomMargin = item.values[3];
            f.leftMargin = item.values[4];
            f.rightMargin = item.values[5];
            // Whatever nonzero value the window holds becomes 1.
            f.standardSize = static_cast<uint8_t>(item.switches[0] != 0);
            f.fitToDrawing = static_cast<uint8_t>(item.switches[1] != 0);
            f.standardSizeIndex = item.number;
            formats->push_back(f);
        }
    }
}

void PdfOptions_ToWindow(const std::vector<PdfPageLayers>& pages,
                         const std::vector<PdfPageFormat>& formats, int32_t unit,
                         PdfOptions* window) {
    if (!window)
        return;
    window->maps.clear();
    // The numbers narrow to signed 16 bits here; the cast in PdfOptions_FromWindow undoes that.
    for (const PdfPageLayers& page : pages)
        window->maps.emplace_back(page.begin(), page.end());
    window->items.clear();
    for (const PdfPageFormat& f : formats) {
        PdfItem item;
        const double values[6] = {f.width,        f.height,       f.topMargin,
                                  f.bottomMargin, f.leftMargin,   f.rightMargin};
        std::copy(values, values + 6, item.values);
        item.switches[0] = f.standardSize;
        item.switches[1] = f.fitToDrawing;
        item.number = f.standardSizeIndex;
        window->items.push_back(item);
    }
    // Any value but -1 also marks the window as holding a unit for RunOptionsDialog.
    window->option = unit;
}
