// The STEP filter: import in the import frame and export through the STEP reader and writer,
// and the automatic repair option kept in the owning dialog's settings file.
#include "files/filters/step_filter.h"

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "files/file_progress.h"
#include "files/filters/filter_owner.h"
#include "files/filters/import_frame.h"
#include "files/step_files.h"

namespace {

constexpr const char* kRepairKey = "AutoRepair";
constexpr const char* kSelfIntersectionKey = "CheckSelfIntersection";

} // namespace

qenSTEPFilterC::qenSTEPFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description)
    : qenFileFilterC(owner, page, kTypeId, description, "stp", 1, 1, 1) {}

int16_t qenSTEPFilterC::Import(const FileSpec* spec) {
    FileSpec chosen;
    if (!ChooseImportFile(spec, &chosen))
        return 0;
    return FILTER_RunImportFrame(chosen, mergeOrSelection != 0,
                                 [this](const FileSpec& file) { return StepRead(file, this); });
}

int16_t qenSTEPFilterC::Export(const FileSpec& spec) {
    return ExportMarked([this, &spec](int16_t mode) { return StepWrite(spec, mode, this); });
}

int16_t qenSTEPFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    if (!Owner() || !Page() || !forImport)
        return 0;
    if (!repairBox_) {
        repairBox_ = Page()->AddCheckBox(kRepairBox, FilterRect{163, 25, 280, 41},
                                         FILE_MessageText(kRepairText));
        if (!repairBox_)
            return 0;
        selfIntersectionBox_ = Page()->AddCheckBox(kSelfIntersectionBox, FilterRect{163, 45, 280, 61},
                                                   FILE_MessageText(kSelfIntersectionText));
        LoadSettings();
    }
    Page()->SetChecked(repairBox_, autoRepair_ != 0);
    Page()->Enable(repairBox_, true);
    Page()->Show(repairBox_, true);
    if (selfIntersectionBox_) {
        Page()->SetChecked(selfIntersectionBox_, selfIntersection_ != 0);
        Page()->Enable(selfIntersectionBox_, true);
        Page()->Show(selfIntersectionBox_, true);
    }
    return 1;
}

int16_t qenSTEPFilterC::HideOptionControls() {
    if (Owner() && Page() && Direction() && repairBox_)
        Page()->Show(repairBox_, false);
    if (Owner() && Page() && Direction() && selfIntersectionBox_)
        Page()->Show(selfIntersectionBox_, false);
    return Owner() ? 1 : 0;
}

void qenSTEPFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    if (id == kOkItem && reason == kPushReason && Direction() && Page() && repairBox_)
        autoRepair_ = Page()->IsChecked(repairBox_) ? 1 : 0;
    if (id == kOkItem && reason == kPushReason && Direction() && Page() && selfIntersectionBox_)
        selfIntersection_ = Page()->IsChecked(selfIntersectionBox_) ? 1 : 0;
}

// The key is a 16-bit integer: 1 or 0 written, any non-zero value read as set.
void qenSTEPFilterC::SaveSettings() {
    if (!Owner() || !Page() || !Direction())
        return;
    IniFile ini(Page()->SettingsFile());
    ini.SetINT16(Section().c_str(), kRepairKey, autoRepair_ ? 1 : 0);
    ini.SetINT16(Section().c_str(), kSelfIntersectionKey, selfIntersection_ ? 1 : 0);
}

void qenSTEPFilterC::LoadSettings() {
    if (!Owner() || !Page() || !Direction())
        return;
    const IniFile ini(Page()->SettingsFile(), false);
    autoRepair_ = ini.GetINT16(Section().c_str(), kRepairKey, 1) != 0 ? 1 : 0;
    selfIntersection_ = ini.GetINT16(Section().c_str(), kSelfIntersectionKey, 0) != 0 ? 1 : 0;
}
