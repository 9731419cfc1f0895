// The Copying page: the object-type drop-down over the copy-mode buttons, the move
// confirmation box, its percent drop-down and minimum length, over a working copy of the group.
#include "dialogs/prefs/copying_prefs_page.h"

#include <cmath>
#include <string>

#include "base/ini_file.h"
#include "base/log.h"
#include "prefs/copying_prefs_group.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;
constexpr int32_t kLabel = 1204;
constexpr int32_t kPercents[6] = {100, 200, 300, 500, 750, 1000};
constexpr int16_t kOffPageShift = 10000;

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

}  // namespace

qenCopyingPrefsPage::qenCopyingPrefsPage(qenDialog* dialog, qenCopyingPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), copying_(group) {
    AddControl(new qenTextControl(dialog, kLabel, 0, Text(2605).c_str(), Rect16{8, 8, 110, 24}),
               1);
    objectType_ = new qenDropDownControl(dialog, kObjectType, kTabStop | kGroupStart,
                                         Rect16{114, 4, 308, 120}, nullptr, 0, 0);
    AddControl(objectType_, 1);
    AddControl(new qenGroupControl(dialog, 0, 0, ("Ctrl" + Text(5293)).c_str(),
                                   Rect16{0, 34, 316, 100}),
               1);
    buttons_[0] = new qenRadioBtnControl(dialog, kIndependent, kTabStop | kGroupStart,
                                         Text(5294).c_str(), Rect16{8, 52, 308, 70});
    AddControl(buttons_[0], 1);
    buttons_[2] = new qenRadioBtnControl(dialog, kLinked, kTabStop, Text(5295).c_str(),
                                         Rect16{8, 74, 308, 92});
    AddControl(buttons_[2], 1);
    AddControl(new qenGroupControl(dialog, 0, 0, Text(5388).c_str(), Rect16{0, 108, 316, 200}),
               1);
    confirm_ = new qenCheckBtnControl(dialog, kConfirmMove, kTabStop | kGroupStart,
                                      Text(5385).c_str(), Rect16{8, 126, 200, 144});
    AddControl(confirm_, 1);
    percent_ = new qenDropDownControl(dialog, kMovePercent, kTabStop | kGroupStart,
                                      Rect16{204, 124, 308, 260}, nullptr, 0, 0);
    AddControl(percent_, 1);
    AddControl(new qenTextControl(dialog, kLabel, 0, Text(5386).c_str(), Rect16{8, 148, 308, 164}),
               1);
    AddControl(new qenTextControl(dialog, kLabel, 0, Text(5387).c_str(), Rect16{8, 172, 200, 188}),
               1);
    minLength_ = new qenEditControl(dialog, kMinLength, kTabStop | kGroupStart, "",
                                    Rect16{204, 168, 308, 189});
    AddControl(minLength_, 1);
    // The button of mode 1 lies outside the visible page.
    buttons_[1] = new qenRadioBtnControl(
        dialog, kOffPage, kTabStop, Text(5296).c_str(),
        Rect16{static_cast<int16_t>(8 + kOffPageShift), static_cast<int16_t>(96 + kOffPageShift),
               static_cast<int16_t>(308 + kOffPageShift),
               static_cast<int16_t>(114 + kOffPageShift)});
    AddControl(buttons_[1], 1);

    objectType_->Add(Text(2176).c_str());
    objectType_->Add(Text(1579).c_str());
    for (int32_t p : kPercents)
        percent_->Add((std::to_string(p) + "%").c_str());
    // The object type shown when the page was saved last.
    objTypeNdx_ = 0;
    {
        char section[256] = {};
        dialog->GetIniSection(section, sizeof section);
        IniFile ini(dialog->GetIniFileName(nullptr, 0), false);
        const std::string last = ini.GetString(section, kLastObjTypeKey, std::string());
        std::string item;
        for (int16_t i = 0; !last.empty() && objectType_->GetItemText(i, &item); ++i)
            if (item == last) {
                objTypeNdx_ = i;
                break;
            }
    }
    objectType_->SetSelection(objTypeNdx_);
    percent_->SetSelection(0);
    Revert();
}

int32_t qenCopyingPrefsPage::ModeOfButtons() const {
    if (buttons_[1]->IsChecked())
        return 1;
    if (buttons_[2]->IsChecked())
        return 2;
    return 0;
}

void qenCopyingPrefsPage::SynchControls() {
    for (qenRadioBtnControl* b : buttons_)
        b->SetChecked(0);
    int32_t mode = -1;
    if (objTypeNdx_ == 0)
        mode = solidMode_;
    else if (objTypeNdx_ == 1)
        mode = surfaceMode_;
    else
        LOGGER_Assert("qenCopyingPrefsPage::_SynchControls: undefined _ObjTypeNdx", __FILE__,
                      __LINE__);
    if (objTypeNdx_ == 0 || objTypeNdx_ == 1) {
        if (mode >= 0 && mode <= 2)
            buttons_[mode]->SetChecked(1);
        else
            LOGGER_Assert("qenCopyingPrefsPage::_SynchControls: undefined CopyMode", __FILE__,
                          __LINE__);
    }
    int16_t index = 2;  // any other stored percent shows as 300 %
    for (int16_t i = 0; i < 6; ++i)
        if (kPercents[i] == movePercent_)
            index = i;
    percent_->SetSelection(index);
    confirm_->SetCheck(confirmMove_ ? 1 : 0);
    // A plain number in the decimals of the unit preferences.
    minLength_->SetDouble(minLengthValue_, 0);
}

void qenCopyingPrefsPage::Revert() {
    solidMode_ = copying_->GetSolidDragCopyMode();
    surfaceMode_ = copying_->GetSurfaceDragCopyMode();
    confirmMove_ = copying_->GetConfirmMove();
    movePercent_ = copying_->GetMovePercent();
    minLengthValue_ = copying_->GetMinLength();
    SynchControls();
}

void qenCopyingPrefsPage::SetDefaults() {
    solidMode_ = surfaceMode_ = 0;
    confirmMove_ = false;
    movePercent_ = 100;
    minLengthValue_ = 1.0;
    SynchControls();
}

void qenCopyingPrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg) {
        if (event->reason == kEvDlgPaint && Shown())
            event->handled = 1;
        return;
    }
    if (id == kObjectType && event->reason == kEvSelChange) {
        int16_t index = -1;
        objectType_->GetSelectedIndex(&index, nullptr, 0);
        if (index == objTypeNdx_)
            return;
        // The buttons' mode belongs to the type shown so far.
        if (objTypeNdx_ == 0)
            solidMode_ = ModeOfButtons();
        else if (objTypeNdx_ == 1)
            surfaceMode_ = ModeOfButtons();
        else
            LOGGER_Assert("qenCopyingPrefsPage::evtDD_ObjType: undefined _ObjTypeNdx", __FILE__,
                          __LINE__);
        objTypeNdx_ = index;
        SynchControls();
    } else if (id == kConfirmMove && event->reason == kEvCheckClicked) {
        confirmMove_ = confirm_->IsChecked() != 0;
        event->handled = 1;
    } else if (id == kMovePercent && event->reason == kEvSelChange) {
        int16_t index = -1;
        percent_->GetSelectedIndex(&index, nullptr, 0);
        if (index >= 0 && index < 6)
            movePercent_ = kPercents[index];
        else
            LOGGER_Assert("qenCopyingPrefsPage::evtDD_MovePercent: undefined _PercentNdx",
                          __FILE__, __LINE__);
        percentNdx_ = index;
        SynchControls();
    } else if (id == kMinLength && event->reason == kEvTextChange) {
        // A text that does not evaluate leaves 1.
        minLengthValue_ = 1.0;
        double v = 0.0;
        if (minLength_->GetDouble(&v) && std::isfinite(v))
            minLengthValue_ = v;
        event->handled = 1;
    }
}

void qenCopyingPrefsPage::SaveSettings() {
    if (objTypeNdx_ == 0) {
        copying_->SetSolidDragCopyMode(ModeOfButtons());
        copying_->SetSurfaceDragCopyMode(surfaceMode_);
    } else if (objTypeNdx_ == 1) {
        copying_->SetSurfaceDragCopyMode(ModeOfButtons());
        copying_->SetSolidDragCopyMode(solidMode_);
    } else {
        LOGGER_Assert("qenCopyingPrefsPage::SaveSettings: undefined _ObjTypeNdx", __FILE__,
                      __LINE__);
    }
    copying_->SetConfirmMove(confirmMove_);
    copying_->SetMovePercent(movePercent_);
    copying_->SetMinLength(minLengthValue_);
    std::string type;
    if (objectType_->GetSelectedText(&type)) {
        qenDialog* dialog = GetDialog();
        char section[256] = {};
        dialog->GetIniSection(section, sizeof section);
        IniFile ini(dialog->GetIniFileName(nullptr, 0), true);
        ini.SetString(section, kLastObjTypeKey, type.substr(0, 64));
    }
    qenPrefsCtlPage::SaveSettings();
}
