// The older Dorrin 3D filter: the import through DrmFile_Import in the import frame and its five
// option boxes, kept in the owning dialog's settings file.
#include "files/filters/drm_filter.h"

#include "base/file_spec.h"
#include "document/links/link_mgr.h"
#include "files/drm/drm_export.h"
#include "files/file_progress.h"
#include "files/filters/import_frame.h"

namespace {

// Drives five import options through parallel tables: keys, defaults, labels, box places and Field
// share one index from 0 to 4, and the control ids run in the same order from kCreateLayers. The
// values travel from the settings to options_, from there to the boxes, and back on OK. Import and
// Export then work without looking at the boxes. Adding or moving an option means changing every
// table and the id order together.
constexpr const char* kKeys[5] = {"CreateLayers", "KeepEmptyLayers", "DisplayAllLayers",
                                  "AutoHeal", "AutoFeatRec"};
constexpr uint32_t kDefaults[5] = {1, 0, 1, 1, 1};
constexpr uint32_t kLabels[5] = {772, 773, 774, 785, 775};
constexpr uint32_t kGroupLabel = 792;

struct Placement {
    int16_t left, top, right, bottom;
};
// The places are for the upper position; BuildOptionControls adds 250 to top and bottom when
// lower_ is set, so the first box then runs from 288 to 301.
constexpr Placement kBoxes[5] = {
    {162, 38, 277, 51}, {162, 57, 277, 70}, {162, 76, 277, 89},
    {163, 108, 280, 124}, {163, 128, 280, 144},
};

// An index outside 0 to 3 falls to the last field, so callers must keep to 0 to 4.
int16_t* Field(DrmImportOptions& o, int32_t i) {
    switch (i) {
    case 0: return &o.createLayers;
    case 1: return &o.keepEmptyLayers;
    case 2: return &o.displayAllLayers;
    case 3: return &o.autoHeal;
    default: return &o.autoFeatureRecognition;
    }
}

}  // namespace

qenDRMFilterC::qenDRMFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description,
                             int16_t lower)
    : qenFileFilterC(owner, page, kTypeId, description, "dr6", 1, 1, 0), lower_(lower) {
    // These values hold until LoadSettings runs, which needs an owner and a page; a filter without
    // them imports with these unless SetOptions replaces them.
    options_.createLayers = 1;
    options_.keepEmptyLayers = 0;
    options_.displayAllLayers = 1;
    options_.autoHeal = 1;
    options_.autoFeatureRecognition = 0;
}

int16_t qenDRMFilterC::Import(const FileSpec* spec) {
    FileSpec chosen;
    if (spec)
        chosen = *spec;
    else if (!FILTER_AskOpenFile(&chosen, kOpenKind))
        return 0;
    const DrmImportOptions options = options_;
    return FILTER_RunImportFrame(chosen, mergeOrSelection != 0, [options](const FileSpec& file) {
        // The reader's answer is kept before the links are updated, so the update runs after a
        // failed read too and cannot change the result.
        const int16_t read = DrmFile_Import(file, &options);
        LinkMgr::UpdateAll(0);
        return read;
    });
}

int16_t qenDRMFilterC::Export(const FileSpec& spec) {
    // The last argument 0 asks for the 3D form; the draft filter passes 1 to the same function for
    // the flat one.
    return ExportMarked([this, &spec](int16_t mode) { return DrmFile_Export(spec, mode, this, 0); });
}

int16_t qenDRMFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage* page = Page();
    if (!forImport || !Owner() || !page)
        return 0;
    const auto y = static_cast<int16_t>(lower_ ? 250 : 0);
    // The group's handle marks the set as made, so boxes and settings are handled once and later
    // calls only refresh the display.
    if (!group_) {
        group_ = page->AddGroupBox(FilterRect{156, static_cast<int16_t>(y + 21), 281,
                                              static_cast<int16_t>(y + 98)},
                                   FILE_MessageText(kGroupLabel));
        for (int32_t i = 0; i < 5; ++i) {
            const Placement& p = kBoxes[i];
            boxes_[i] = page->AddCheckBox(kCreateLayers + i,
                                          FilterRect{p.left, static_cast<int16_t>(y + p.top),
                                                     p.right, static_cast<int16_t>(y + p.bottom)},
                                          FILE_MessageText(kLabels[i]));
        }
        LoadSettings();
    }
    if (!group_)
        return 0;
    for (FilterOptionsPage::Control c : boxes_)
        if (!c)
            return 0;
    page->Show(group_, true);
    for (int32_t i = 0; i < 4; ++i) {
        page->SetChecked(boxes_[i], *Field(options_, i) != 0);
        page->Show(boxes_[i], true);
    }
    // Boxes 1 and 2 depend on layers being created. This sets their first state, and OnOptionEvent
    // keeps it in step with each click.
    page->Enable(boxes_[1], options_.createLayers != 0);
    page->Enable(boxes_[2], options_.createLayers != 0);
    page->Enable(boxes_[3], true);
    // Feature recognition is not offered: its setting changes nothing in the import.
    page->SetChecked(boxes_[4], false);
    // The hidden box is cleared because OK reads all five boxes: the fifth option therefore
    // becomes 0 whatever the settings file gave.
    page->Enable(boxes_[4], false);
    page->Show(boxes_[4], false);
    return 1;
}

int16_t qenDRMFilterC::HideOptionControls() {
    FilterOptionsPage* page = Page();
    if (!Direction() || !Owner() || !page || !group_)
        return 0;
    page->Show(group_, false);
    for (FilterOptionsPage::Control c : boxes_)
        if (c)
            page->Show(c, false);
    return 1;
}

void qenDRMFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    FilterOptionsPage* page = Page();
    if (!Direction() || !page || !group_)
        return;
    if (id == kOkItem && reason == kPushReason) {
        for (int32_t i = 0; i < 5; ++i)
            *Field(options_, i) = page->IsChecked(boxes_[i]) ? 1 : 0;
    } else if (id == kCreateLayers && reason == kCheckReason) {
        // A click only changes which boxes are enabled; options_ waits for OK, so leaving the
        // dialog otherwise keeps the old values.
        const bool on = page->IsChecked(boxes_[0]);
        page->Enable(boxes_[1], on);
        page->Enable(boxes_[2], on);
    } else if (id == kAutoHeal && reason == kCheckReason) {
        page->Enable(boxes_[4], page->IsChecked(boxes_[3]));
    }
}

void qenDRMFilterC::SaveSettings() {
    if (!Direction() || !Owner() || !Page())
        return;
    // The cast to 16 bits stops sign extension when the value widens: -1 is written as 65535, not
    // 4294967295. The fifth option is reduced to 0 or 1.
    for (int32_t i = 0; i < 5; ++i)
        WriteSetting(kKeys[i], i == 4 ? (options_.autoFeatureRecognition ? 1u : 0u)
                                      : static_cast<uint16_t>(*Field(options_, i)));
}

void qenDRMFilterC::LoadSettings() {
    if (!Direction() || !Owner() || !Page())
        return;
    for (int32_t i = 0; i < 5; ++i)
        *Field(options_, i) = static_cast<int16_t>(ReadSetting(kKeys[i], kDefaults[i]));
}
