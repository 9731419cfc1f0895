// The Selection page: its controls, the working copy of the group's values, the colour swatch
// and the live preview of the selected objects' transparency.
#include "dialogs/prefs/select_prefs_page.h"

#include "base/named_color_table.h"
#include "platform/w32/user.h"
#include "prefs/select_prefs_group.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"
#include "views/view_class.h"
#include "dialogs/prefs/color_prefs_page.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;
constexpr Rect16 kSwatch{106, 56, 136, 74};

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

std::string Number(long v) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", v);
    return text;
}

}  // namespace

qenSelectPrefsPage::qenSelectPrefsPage(qenDialog* dialog, qenSelectPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), select_(group) {
    AddControl(new qenTextControl(dialog, 0, 0, Text(2666).c_str(), Rect16{8, 4, 150, 20}), 1);
    pickList_ = new qenDropDownControl(dialog, kPickBox, kTabStop | kGroupStart,
                                       Rect16{154, 0, 220, 200}, nullptr, 0, 0);
    AddControl(pickList_, 1);
    ambBox_ = new qenCheckBtnControl(dialog, kAmbPopup, kTabStop | kGroupStart,
                                     Text(2667).c_str(), Rect16{8, 24, 300, 42});
    AddControl(ambBox_, 1);
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2668).c_str(), Rect16{0, 44, 306, 150}), 1);
    AddControl(new qenPushBtnControl(dialog, kColourButton, kTabStop | kGroupStart,
                                     Text(2597).c_str(), Rect16{8, 54, 100, 76}),
               1);
    AddControl(new qenTextControl(dialog, kColourName, 0, Text(2669).c_str(),
                                  Rect16{142, 58, 300, 74}),
               1);
    AddControl(new qenTextControl(dialog, 0, 0, "Wire Weight", Rect16{8, 88, 100, 104}), 1);
    weightList_ = new qenDropDownControl(dialog, kWireWeight, kTabStop | kGroupStart,
                                         Rect16{106, 84, 170, 250}, nullptr, 0, 0);
    AddControl(weightList_, 1);
    AddControl(new qenTextControl(dialog, 0, 0, "Transparency", Rect16{8, 120, 100, 136}), 1);
    AddControl(new qenTextControl(dialog, kTransparencyText, 0, "0", Rect16{106, 120, 140, 136}),
               1);
    slider_ = new qenSliderControl(dialog, kTransparency, kTabStop | kGroupStart,
                                   Rect16{144, 116, 300, 140});
    AddControl(slider_, 1);
    slider_->SetRange(0.0, 100.0, 100);
    slider_->SetLineStep(1);
    slider_->SetPageStep(20);
    slider_->MoveToValue(select_->GetSelectTransparency());
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2670).c_str(), Rect16{0, 154, 306, 200}), 1);
    entireOn_ = new qenRadioBtnControl(dialog, kEntireOn, kTabStop | kGroupStart,
                                       Text(2671).c_str(), Rect16{8, 168, 300, 184});
    AddControl(entireOn_, 1);
    entireOff_ = new qenRadioBtnControl(dialog, kEntireOff, kTabStop, Text(2672).c_str(),
                                        Rect16{8, 184, 300, 200});
    AddControl(entireOff_, 1);
    for (long size = 2; size <= select_->MaxPickSize(); size += 2)
        pickList_->Add(Number(size).c_str());
    for (long size = 0; size <= select_->MaxSelectSize(); ++size)
        weightList_->Add(Number(size).c_str());
    Revert();
}

Rect16 qenSelectPrefsPage::SwatchRect() const {
    return PrefsDlg_PageToDialog(GetDialog(), kSwatch);
}

void qenSelectPrefsPage::ShowValues() {
    if (!pickList_->SelectByText(Number(pickBox_).c_str()))
        pickList_->SetSelection(0);
    if (!weightList_->SelectByText(Number(selectSize_).c_str()))
        weightList_->SetSelection(0);
    ambBox_->SetCheck(ambPopup_ ? 1 : 0);
    entireOn_->SetChecked(entireExtents_ ? 1 : 0);
    entireOff_->SetChecked(entireExtents_ ? 0 : 1);
    slider_->MoveToValue(transparency_);
    GetDialog()->SetItemText(kTransparencyText, Number(transparency_).c_str());
    PREFS_SetSelectedAlpha(transparency_);
    const std::string name =
        gNamedColorTable ? gNamedColorTable->GetColorName(colour_, 0)
                         : std::to_string(colour_.red) + "," + std::to_string(colour_.green) +
                               "," + std::to_string(colour_.blue);
    GetDialog()->SetItemText(kColourName, name.c_str());
    if (GetDialog()->GetSysObj()) {
        const Rect16 r = SwatchRect();
        const w32::RECT wr{r.left, r.top, r.right + 1, r.bottom + 1};
        w32::InvalidateRect(GetDialog()->GetSysObj(), &wr, 0);
    }
}

void qenSelectPrefsPage::Revert() {
    colour_ = select_->GetSelectColor();
    nameTracking_ = select_->GetNameTracking();
    ambPopup_ = select_->GetAmbPopup();
    entireExtents_ = select_->GetEntireExtents();
    pickBox_ = select_->GetPickBoxSize();
    selectSize_ = select_->GetSelectSize();
    transparency_ = static_cast<int16_t>(select_->GetSelectTransparency());
    ShowValues();
}

void qenSelectPrefsPage::SetDefaults() {
    colour_ = RGB8(255, 0, 0);
    nameTracking_ = ambPopup_ = entireExtents_ = 1;
    pickBox_ = 8;
    selectSize_ = 1;
    transparency_ = 0;
    ShowValues();
}

void qenSelectPrefsPage::Activate(int16_t show, int16_t focus) {
    qenPrefsCtlPage::Activate(show, focus);
    if (GetDialog() && GetDialog()->GetSysObj()) {
        const Rect16 r = SwatchRect();
        const w32::RECT wr{r.left, r.top, r.right + 1, r.bottom + 1};
        w32::InvalidateRect(GetDialog()->GetSysObj(), &wr, 0);
    }
}

void qenSelectPrefsPage::DrawSwatches() {
    const Rect16 r = SwatchRect();
    W2D_SetColor(&colour_);
    W2D_FillRect(2, r.left, r.top, r.right, r.bottom, 0);
    const RGB8 black(0, 0, 0);
    W2D_SetColor(&black);
    W2D_FillRect(5, r.left, r.top, r.right, r.bottom, 0);
}

void qenSelectPrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg) {
        if (event->reason == kEvDlgPaint && Shown()) {
            DrawSwatches();
            event->handled = 1;
        }
        return;
    }
    if (id == kColourButton && event->reason == kEvPushed) {
        RGB8 chosen = colour_;
        if (W2D_ChooseColor(-1, &chosen, reinterpret_cast<intptr_t>(GetDialog()->GetSysObj()))) {
            colour_ = chosen;
            ShowValues();
        }
        event->handled = 1;
    } else if (id == kTransparency && event->reason >= 2304 && event->reason <= 2312) {
        double v = 0.0;
        slider_->GetValue(&v);
        GetDialog()->SetItemText(kTransparencyText,
                                 v > 0 ? Number(static_cast<long>(v)).c_str() : "Off");
        PREFS_SetSelectedAlpha(v);
        // Selected shaded objects show the new transparency at once.
        if (Win_CurrentDrawWindow() >= 0 && gCurrentView)
            ViewClass::DrawView(gCurrentView);
        event->handled = 1;
    }
}

void qenSelectPrefsPage::SaveSettings() {
    select_->SetSelectColor(colour_);
    select_->SetAmbPopup(ambBox_->IsChecked() ? 1 : 0);
    select_->SetEntireExtents(entireOn_->IsChecked() ? 1 : 0);
    std::string text;
    select_->SetPickBoxSize(
        static_cast<int16_t>(std::atoi(pickList_->GetSelectedText(&text) ? text.c_str() : "16")));
    select_->SetSelectSize(static_cast<int16_t>(
        std::atoi(weightList_->GetSelectedText(&text) ? text.c_str() : "2")));
    double v = 0.0;
    slider_->GetValue(&v);
    select_->SetSelectTransparency(v);
    PREFS_SetSelectedAlpha(v);
    qenPrefsCtlPage::SaveSettings();
}
