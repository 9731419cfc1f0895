// The Illustrator filter: the import frame around the Illustrator reader, the three import
// options kept in the owning dialog's settings file, and the export through the dispatcher.
#include "files/filters/ai_filter.h"

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "files/file_progress.h"
#include "files/filters/filter_owner.h"
#include "files/filters/import_frame.h"

namespace {

// Carries three import options between the settings file, the check boxes and the reader.
// LoadSettings fills options_ when the boxes are first made, BuildOptionControls copies it into
// the boxes, a push of OK copies them back, and SaveSettings writes it out. Import works from
// options_ rather than from the boxes, so a changed tick counts only after OK. Loading and saving
// share these keys, so renaming one loses the choice stored under it.
constexpr const char* kGroupKey = "GroupCurveSegs";
constexpr const char* kPolygonKey = "CreatePolyFromFills";
constexpr const char* kBezierKey = "KeepBezier";

}  // namespace

qenAIFilterC::qenAIFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description)
    : qenFileFilterC(owner, page, kTypeId, description, "ai", 1, 1, 1) {}

int16_t qenAIFilterC::Import(const FileSpec* spec) {
    FileSpec chosen;
    if (!ChooseImportFile(spec, &chosen))
        return 0;
    // The reader gets a copy taken before the frame starts, so a later change to options_ cannot
    // reach an import under way.
    const AiImportOptions options = options_;
    return FILTER_RunImportFrame(chosen, mergeOrSelection != 0, [&options](const FileSpec& file) {
        return AiImport(&file, &options);
    });
}

int16_t qenAIFilterC::BuildOptionControls(int16_t forImport) {
    const int16_t base = qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage* page = Page();
    if (!forImport || !Owner() || !page)
        return base;
    // Settings are loaded only together with making the boxes. Later calls show what options_
    // holds, so a choice accepted with OK is not overwritten by the file.
    if (!groupBox_ && !polygonBox_) {
        groupBox_ = page->AddCheckBox(kGroupBox, FilterRect{162, 26, 300, 42}, FILE_MessageText(3207));
        polygonBox_ =
            page->AddCheckBox(kPolygonBox, FilterRect{162, 44, 300, 60}, FILE_MessageText(3208));
        bezierBox_ = page->AddCheckBox(kBezierBox, FilterRect{162, 62, 300, 78}, FILE_MessageText(5105));
        for (FilterOptionsPage::Control c : {groupBox_, polygonBox_, bezierBox_})
            if (c)
                page->Show(c, false);
        LoadSettings();
    }
    // The set is shown whole or not at all: one box that could not be made ends the call before
    // any is shown.
    if (!groupBox_ || !polygonBox_ || !bezierBox_)
        return 0;
    page->SetChecked(groupBox_, options_.groupCurveSegs);
    page->SetChecked(polygonBox_, options_.createPolyFromFills);
    page->SetChecked(bezierBox_, options_.keepBezier);
    for (FilterOptionsPage::Control c : {groupBox_, polygonBox_, bezierBox_})
        page->Show(c, true);
    return 1;
}

int16_t qenAIFilterC::HideOptionControls() {
    if (!Owner())
        return 0;
    // Only the import direction has boxes to hide; for export the call still answers 1.
    if (FilterOptionsPage* page = Page(); page && Direction())
        for (FilterOptionsPage::Control c : {groupBox_, polygonBox_, bezierBox_})
            if (c)
                page->Show(c, false);
    return 1;
}

void qenAIFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    FilterOptionsPage* page = Page();
    if (!Direction() || !page || !groupBox_ || !polygonBox_ || !bezierBox_)
        return;
    if (id == kOkItem && reason == kPushReason) {
        options_.groupCurveSegs = page->IsChecked(groupBox_);
        options_.createPolyFromFills = page->IsChecked(polygonBox_);
        options_.keepBezier = page->IsChecked(bezierBox_);
    }
}

void qenAIFilterC::SaveSettings() {
    if (!Direction() || !Owner() || !Page())
        return;
    IniFile ini(Page()->SettingsFile());
    ini.SetBOOL(Section().c_str(), kGroupKey, options_.groupCurveSegs);
    ini.SetBOOL(Section().c_str(), kPolygonKey, options_.createPolyFromFills);
    ini.SetBOOL(Section().c_str(), kBezierKey, options_.keepBezier);
}

void qenAIFilterC::LoadSettings() {
    if (!Direction() || !Owner() || !Page())
        return;
    const IniFile ini(Page()->SettingsFile(), false);
    // All three options start as on when the file has no entry for them.
    options_.groupCurveSegs = ini.GetBOOL(Section().c_str(), kGroupKey, true);
    options_.createPolyFromFills = ini.GetBOOL(Section().c_str(), kPolygonKey, true);
    options_.keepBezier = ini.GetBOOL(Section().c_str(), kBezierKey, true);
}
