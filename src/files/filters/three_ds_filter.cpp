// The 3D Studio filter: the import frame around the 3DS reader and the grouping and smoothing
// options kept in the owning dialog's settings file.
#include "files/filters/three_ds_filter.h"

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "files/file_progress.h"
#include "files/filters/filter_owner.h"
#include "files/filters/import_frame.h"
#include "files/three_ds_import.h"

namespace {

constexpr const char *kGroupKey = "GroupMesh";
constexpr const char *kSmoothKey = "SmoothNormals";

} // namespace

qen3DSFilterC::qen3DSFilterC(FilterOwner *owner, FilterOptionsPage *page, const char *description)
    : qenFileFilterC(owner, page, kTypeId, description, "3ds", 1, 0, 0) {}

int16_t qen3DSFilterC::Import(const FileSpec *spec) {
    FileSpec chosen;
    if (!ChooseImportFile(spec, &chosen))
        return 0;
    const ThreeDsFilterChoice choice{groupMesh_, smoothNormals_};
    return FILTER_RunImportFrame(
        chosen, true, [&choice](const FileSpec &file) { return ThreeDsImport(&file, &choice); });
}

int16_t qen3DSFilterC::Export(const FileSpec & /*spec*/) {
    return 0;
}

int16_t qen3DSFilterC::BuildOptionControls(int16_t forImport) {
    const int16_t base = qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage *page = Page();
    if (!forImport || !Owner() || !page)
        return base;
    if (!groupBox_ && !smoothBox_) {
        groupBox_ =
            page->AddCheckBox(kGroupBox, FilterRect{162, 30, 280, 46}, FILE_MessageText(3492));
        smoothBox_ =
            page->AddCheckBox(kSmoothBox, FilterRect{162, 50, 280, 66}, FILE_MessageText(3493));
        if (groupBox_)
            page->Show(groupBox_, false);
        if (smoothBox_)
            page->Show(smoothBox_, false);
        LoadSettings();
    }
    if (!groupBox_ || !smoothBox_)
        return 0;
    page->SetChecked(groupBox_, groupMesh_ != 0);
    page->Show(groupBox_, true);
    page->SetChecked(smoothBox_, smoothNormals_ != 0);
    page->Show(smoothBox_, true);
    page->Enable(smoothBox_, groupMesh_ != 0);
    return 1;
}

int16_t qen3DSFilterC::HideOptionControls() {
    if (!Owner())
        return 0;
    if (FilterOptionsPage *page = Page()) {
        if (groupBox_)
            page->Show(groupBox_, false);
        if (smoothBox_)
            page->Show(smoothBox_, false);
    }
    return 1;
}

void qen3DSFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    FilterOptionsPage *page = Page();
    if (!Direction() || !page || !groupBox_ || !smoothBox_)
        return;
    if (id == kOkItem && reason == kPushReason) {
        groupMesh_ = page->IsChecked(groupBox_) ? 1 : 0;
        smoothNormals_ = page->IsChecked(smoothBox_) ? 1 : 0;
        page->Enable(smoothBox_, groupMesh_ != 0);
    } else if (id == kGroupBox && reason == kCheckReason) {
        page->Enable(smoothBox_, page->IsChecked(groupBox_));
    }
}

void qen3DSFilterC::SaveSettings() {
    if (!Direction() || !Owner() || !Page())
        return;
    IniFile ini(Page()->SettingsFile());
    ini.SetBOOL(Section().c_str(), kGroupKey, groupMesh_ != 0);
    ini.SetBOOL(Section().c_str(), kSmoothKey, smoothNormals_ != 0);
}

void qen3DSFilterC::LoadSettings() {
    if (!Direction() || !Owner() || !Page())
        return;
    const IniFile ini(Page()->SettingsFile(), false);
    groupMesh_ = ini.GetBOOL(Section().c_str(), kGroupKey, true) ? 1 : 0;
    smoothNormals_ = ini.GetBOOL(Section().c_str(), kSmoothKey, true) ? 1 : 0;
}
