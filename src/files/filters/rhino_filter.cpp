// The Rhino 3DM filter: the import in the import frame (always merged, one undo step) and its
// curve option and auto-heal box, kept in the owning dialog's settings file.
#include "files/filters/rhino_filter.h"

#include "base/file_spec.h"
#include "files/file_progress.h"
#include "files/filters/import_frame.h"

namespace {
constexpr uint32_t kGroupLabel = 5106, kParameterLabel = 5107, kModelLabel = 5108,
                   kHealLabel = 5109;
}  // namespace

qenRhinoFilterC::qenRhinoFilterC(FilterOwner* owner, FilterOptionsPage* page,
                                 const char* description)
    : qenFileFilterC(owner, page, kTypeId, description, "3dm", 1, 0, 0) {}

// Takes the same ids as the events, with 0 standing for the group box, which has no id of its own.
// An unknown id gives 0, just like a control not yet made.
FilterOptionsPage::Control qenRhinoFilterC::Control(int32_t id) const {
    switch (id) {
    case 0: return group_;
    case kParameterButton: return parameterButton_;
    case kModelButton: return modelButton_;
    case kAutoHealBox: return healBox_;
    default: return 0;
    }
}

int16_t qenRhinoFilterC::Import(const FileSpec* spec) {
    FileSpec chosen;
    if (!ChooseImportFile(spec, &chosen))
        return 0;
    // The import works on its own copy of the options, taken before the frame starts. The frame's
    // result is not passed on: once a file is chosen the answer is 1.
    const Rhino3dmOptions options = options_;
    FILTER_RunImportFrame(chosen, true, [options](const FileSpec& file) {
        return Rhino3dm_Import(file, options);
    });
    return 1;
}

int16_t qenRhinoFilterC::BuildOptionControls(int16_t forImport) {
    const int16_t base = qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage* page = Page();
    if (!forImport || !Owner() || !page)
        return base;
    // The group box stands for all four controls, so they are made in one go and the settings are
    // read only then. Later calls show options_ as it is, so choices not yet saved survive hiding
    // and showing.
    if (!group_) {
        group_ = page->AddGroupBox(FilterRect{156, 21, 281, 98}, FILE_MessageText(kGroupLabel));
        parameterButton_ = page->AddRadioButton(kParameterButton, FilterRect{162, 38, 277, 51},
                                                FILE_MessageText(kParameterLabel));
        modelButton_ = page->AddRadioButton(kModelButton, FilterRect{162, 57, 277, 70},
                                            FILE_MessageText(kModelLabel));
        healBox_ = page->AddCheckBox(kAutoHealBox, FilterRect{162, 76, 277, 89},
                                     FILE_MessageText(kHealLabel));
        for (FilterOptionsPage::Control c : {group_, parameterButton_, modelButton_, healBox_})
            if (c)
                page->Show(c, false);
        LoadSettings();
    }
    // One missing control is enough to leave all of them hidden and to give the base class's
    // answer.
    if (!group_ || !parameterButton_ || !modelButton_ || !healBox_)
        return base;
    page->Show(group_, true);
    // A value other than 0 and 1 checks neither button.
    page->SetChecked(parameterButton_, options_.curveOption == 0);
    page->SetChecked(modelButton_, options_.curveOption == 1);
    if (options_.curveOption != 0 && options_.curveOption != 1) {
        page->SetChecked(parameterButton_, false);
        page->SetChecked(modelButton_, false);
    }
    page->SetChecked(healBox_, options_.autoHeal != 0);
    page->Show(parameterButton_, true);
    page->Show(modelButton_, true);
    page->Show(healBox_, true);
    return 1;
}

int16_t qenRhinoFilterC::HideOptionControls() {
    FilterOptionsPage* page = Page();
    if (!Direction() || !Owner() || !page || !group_ || !parameterButton_ || !modelButton_ ||
        !healBox_)
        return 0;
    for (FilterOptionsPage::Control c : {group_, parameterButton_, modelButton_, healBox_})
        page->Show(c, false);
    return 1;
}

// Reads only what the event concerns: a radio button leaves the healing option alone, the box
// leaves the curve option alone, and OK reads both. With neither button checked the curve option
// keeps its value, so a stored 7 survives OK.
void qenRhinoFilterC::ReadControls(int32_t id) {
    FilterOptionsPage* page = Page();
    if (id != kAutoHealBox) {
        if (page->IsChecked(parameterButton_))
            options_.curveOption = 0;
        else if (page->IsChecked(modelButton_))
            options_.curveOption = 1;
    }
    if (id == kOkItem || id == kAutoHealBox)
        options_.autoHeal = page->IsChecked(healBox_) ? 1 : 0;
}

// ReadControls uses the page and the handles without testing them, so this test has to come first.
// The reason matters only for OK; the other three are read on whatever reason they report.
void qenRhinoFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    if (!Direction() || !Page() || !group_ || !parameterButton_ || !modelButton_ || !healBox_)
        return;
    if ((id == kOkItem && reason == kPushReason) || id == kParameterButton ||
        id == kModelButton || id == kAutoHealBox)
        ReadControls(id);
}

// The curve option goes through an unsigned 16-bit value: -1 is written as 65535, and the cast in
// LoadSettings makes it -1 again.
void qenRhinoFilterC::SaveSettings() {
    if (!Owner() || !Page())
        return;
    WriteSetting("CurveOption", static_cast<uint16_t>(options_.curveOption));
    WriteSetting("AutoHeal", static_cast<uint16_t>(options_.autoHeal ? 1 : 0));
}

// Healing is brought to 0 or 1, while the curve option is taken unchecked; BuildOptionControls
// copes with other values.
void qenRhinoFilterC::LoadSettings() {
    if (!Owner() || !Page())
        return;
    options_.curveOption = static_cast<int16_t>(ReadSetting("CurveOption", 0));
    options_.autoHeal = ReadSetting("AutoHeal", 0) != 0 ? 1 : 0;
}
