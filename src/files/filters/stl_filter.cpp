// The STL filter: import in the import frame through the STL reader, export through the ASCII
// or binary writer, and the units and export-format options kept in the owning dialog's
// settings file.
#include "files/filters/stl_filter.h"

#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "files/file_progress.h"
#include "files/filters/filter_owner.h"
#include "files/filters/import_frame.h"
#include "files/stl_files.h"

namespace {

constexpr const char* kUnitsKey = "Units";
constexpr const char* kFormatKey = "ExportFormat";
constexpr const char* kSkipDamagedKey = "SkipDamaged";

std::vector<std::string> UnitItems() {
    std::vector<std::string> items;
    for (uint32_t id = 3486; id <= 3490; ++id)
        items.push_back(FILE_MessageText(id));
    return items;
}

} // namespace

qenSTLFilterC::qenSTLFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description)
    : qenFileFilterC(owner, page, kTypeId, description, "stl", 1, 1, 1) {}

void qenSTLFilterC::SetExportFormat(int16_t ascii) {
    exportFormat_ = ascii ? 1 : 0;
    SetTextFormat(exportFormat_);
}

int16_t qenSTLFilterC::Import(const FileSpec* spec) {
    FileSpec chosen;
    if (!ChooseImportFile(spec, &chosen))
        return 0;
    // An STL file always adds to the open document.
    return FILTER_RunImportFrame(chosen, true,
                                 [this](const FileSpec& file) { return StlRead(file, units_, skipDamaged_ != 0); });
}

int16_t qenSTLFilterC::Export(const FileSpec& spec) {
    return ExportMarked([this, &spec](int16_t mode) {
        return exportFormat_ ? StlWriteAscii(spec, mode) : StlWriteBinary(spec, mode);
    });
}

int16_t qenSTLFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage* page = Page();
    if (!Owner() || !page)
        return 0;
    if (forImport) {
        if (!unitsList_) {
            importGroup_ = page->AddGroupBox(FilterRect{157, 21, 280, 64}, FILE_MessageText(4046));
            unitsList_ = page->AddDropDown(kUnitsList, FilterRect{162, 37, 275, 189}, UnitItems());
            skipBox_ = page->AddCheckBox(kSkipDamagedBox, FilterRect{162, 70, 300, 86},
                                         FILE_MessageText(5791));
            if (!importGroup_ || !unitsList_ || !skipBox_)
                return 0;
        }
        LoadSettings();
        page->Select(unitsList_, units_ >= 0 && units_ <= 4 ? units_ : 0);
        page->SetChecked(skipBox_, skipDamaged_ != 0);
        page->Show(unitsList_, true);
        page->Show(importGroup_, true);
        page->Show(skipBox_, true);
        return 1;
    }
    if (!asciiButton_) {
        exportGroup_ = page->AddGroupBox(FilterRect{169, 21, 268, 80}, FILE_MessageText(3209));
        asciiButton_ = page->AddRadioButton(kAsciiButton, FilterRect{181, 38, 254, 55},
                                            FILE_MessageText(3210));
        binaryButton_ = page->AddRadioButton(kBinaryButton, FilterRect{181, 56, 254, 73},
                                             FILE_MessageText(3211));
        LoadSettings();
    }
    if (!exportGroup_ || !asciiButton_ || !binaryButton_)
        return 0;
    page->Show(exportGroup_, true);
    page->SetChecked(exportFormat_ ? asciiButton_ : binaryButton_, true);
    page->Show(asciiButton_, true);
    page->Show(binaryButton_, true);
    SetTextFormat(exportFormat_);
    Owner()->UpdateLineEndControls(1);
    return 1;
}

int16_t qenSTLFilterC::HideOptionControls() {
    if (!Owner())
        return 0;
    if (FilterOptionsPage* page = Page()) {
        for (FilterOptionsPage::Control c : Direction() ? std::vector{unitsList_, importGroup_, skipBox_}
                                                        : std::vector{exportGroup_, asciiButton_,
                                                                      binaryButton_})
            if (c)
                page->Show(c, false);
    }
    return 1;
}

void qenSTLFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    FilterOptionsPage* page = Page();
    if (!page)
        return;
    if (Direction()) {
        if (id == kOkItem && reason == kPushReason && unitsList_) {
            const int32_t index = page->Selected(unitsList_);
            if (index >= 0)
                units_ = static_cast<int16_t>(index);
            if (skipBox_)
                skipDamaged_ = page->IsChecked(skipBox_) ? 1 : 0;
        }
        return;
    }
    if (!asciiButton_ || !binaryButton_)
        return;
    if (id == kOkItem && reason == kPushReason) {
        SetExportFormat(page->IsChecked(asciiButton_) ? 1 : 0);
    } else if ((id == kAsciiButton || id == kBinaryButton) && reason == kClickReason) {
        // The button clicked is the choice, whether or not the toolkit checked it already.
        SetExportFormat(id == kAsciiButton ? 1 : 0);
        page->SetChecked(exportFormat_ ? asciiButton_ : binaryButton_, true);
        if (Owner())
            Owner()->UpdateLineEndControls(1);
    }
}

void qenSTLFilterC::SaveSettings() {
    if (!Owner() || !Page())
        return;
    IniFile ini(Page()->SettingsFile());
    if (Direction()) {
        ini.SetUINT16(Section().c_str(), kUnitsKey, static_cast<uint16_t>(units_));
        ini.SetBOOL(Section().c_str(), kSkipDamagedKey, skipDamaged_ != 0);
    } else
        ini.SetBOOL(Section().c_str(), kFormatKey, exportFormat_ != 0);
}

void qenSTLFilterC::LoadSettings() {
    if (!Owner() || !Page())
        return;
    const IniFile ini(Page()->SettingsFile(), false);
    if (Direction()) {
        units_ = static_cast<int16_t>(ReadSetting(kUnitsKey, 0));
        skipDamaged_ = ini.GetBOOL(Section().c_str(), kSkipDamagedKey, false) ? 1 : 0;
        return;
    }
    SetExportFormat(ini.GetBOOL(Section().c_str(), kFormatKey, true) ? 1 : 0);
    Owner()->UpdateLineEndControls(1);
}
