// The "View Rotation Options" dialog.
#include "display/views/view_rotation_dlg.h"

#include <cmath>

#include "base/document_units.h"
#include "document/doc_extents.h"
#include "input/input_set_kinds.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kKindGroupText = 2417, kModelText = 2540, kViewText = 2541, kStepText = 2542,
                   kCentreGroupText = 2543, kPointText = 2544, kModelCentreText = 2545,
                   kTitleTrackball = 2548, kTitleButtons = 2549, kOkText = 128, kCancelText = 129;
// Labels of the centre fields: a point of the user's, the centre of the model.
constexpr uint32_t kPointLabels[3] = {2546, 2163, 2547}, kCentreLabels[3] = {134, 135, 136};
constexpr uint32_t kGroupStart = 0x30000000u;
constexpr int32_t kLabels[3] = {qenViewRotationDlgC::kXLabel, qenViewRotationDlgC::kYLabel,
                                qenViewRotationDlgC::kZLabel};
constexpr int32_t kFields[3] = {qenViewRotationDlgC::kXField, qenViewRotationDlgC::kYField,
                                qenViewRotationDlgC::kZField};

Rect16 R(int l, int t, int r, int b) { return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

Pt3D ToUnits(const Pt3D& p) {
    return Pt3D(InchesToUnits(p.x, -1), InchesToUnits(p.y, -1), InchesToUnits(p.z, -1));
}

}  // namespace

qenViewRotationDlgC::qenViewRotationDlgC(int16_t kind, int16_t mode, const Pt3D& point,
                                         double step, int16_t dialogStyle, uint32_t flags)
    : qenDialog(kIdDialog, "", R(212, 116, 465, 270), flags, static_cast<uint32_t>(dialogStyle),
                "View Rotation Options"),
      rotationKind(kind == 2 ? 2 : 1),
      centreMode(mode == 1 ? 1 : 2),
      centre(ToUnits(point)),
      stepAngle(step),
      style(dialogStyle) {
    AddControl(new qenGroupControl(this, 101, 0, Menu_Text(kKindGroupText).c_str(), R(4, 4, 163, 45)));
    radios_[0] = new qenRadioBtnControl(this, kKindModel, kGroupStart, Menu_Text(kModelText).c_str(),
                                        R(19, 22, 71, 38));
    radios_[1] = new qenRadioBtnControl(this, kKindView, 0, Menu_Text(kViewText).c_str(),
                                        R(94, 22, 149, 38));
    AddControl(radios_[0]);
    AddControl(radios_[1]);
    AddControl(new qenGroupControl(this, kStepGroup, 0, Menu_Text(kStepText).c_str(), R(170, 4, 248, 45)));
    AddControl(new qenEditControl(this, kStepField, 0, "", R(175, 21, 243, 40)));
    AddControl(new qenGroupControl(this, -1, 0, Menu_Text(kCentreGroupText).c_str(), R(4, 46, 248, 119)));
    radios_[2] = new qenRadioBtnControl(this, kCentrePoint, kGroupStart, Menu_Text(kPointText).c_str(),
                                        R(23, 64, 103, 81));
    radios_[3] = new qenRadioBtnControl(this, kCentreModel, 0, Menu_Text(kModelCentreText).c_str(),
                                        R(137, 64, 225, 81));
    AddControl(radios_[2]);
    AddControl(radios_[3]);
    const int labelLeft[3] = {10, 89, 169}, fieldLeft[3] = {23, 103, 182};
    for (int i = 0; i < 3; ++i) {
        AddControl(new qenTextControl(this, kLabels[i], 0, Menu_Text(kPointLabels[i]).c_str(),
                                      R(labelLeft[i], 92, labelLeft[i] + 12, 105)));
        AddControl(new qenFloatControl(this, kFields[i], 0, 0.0,
                                       R(fieldLeft[i], 87, fieldLeft[i] + 60, 110)));
    }
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(), R(25, 126, 113, 149)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                     R(137, 126, 225, 149)));
    xyzSet_ = new qenInputSetXYZ(this, 1, 0, kXLabel, kXField, kYLabel, kYField, kZLabel, kZField);
    plainSet_ = new qenInputSet(this, 2, 0, 0, "");
    AddInputSet(xyzSet_, 0);
    AddInputSet(plainSet_, 1);
    LoadPlacement(0x10000000u, nullptr);
}

qenViewRotationDlgC::~qenViewRotationDlgC() {
    SavePlacement();
    delete xyzSet_;
    delete plainSet_;
}

void qenViewRotationDlgC::Check(int32_t on, int32_t off) {
    for (qenRadioBtnControl* r : radios_)
        if (r && (r->GetId() == on || r->GetId() == off))
            r->SetChecked(r->GetId() == on ? 1 : 0);
}

void qenViewRotationDlgC::OnShow() {
    for (qenRadioBtnControl* r : radios_)
        if (!r) {
            End(0);
            return;
        }
    if (style == 1) {
        SetTextGetOld(Menu_Text(kTitleTrackball).c_str(), nullptr, 0);
        Check(kKindModel, kKindView);
        DisableItem(kKindView);
        HideItem(kStepGroup);
        HideItem(kStepField);
    } else {
        SetTextGetOld(Menu_Text(kTitleButtons).c_str(), nullptr, 0);
        if (rotationKind == 2)
            Check(kKindView, kKindModel);
        else
            Check(kKindModel, kKindView);
        SetItemAngle(kStepField, stepAngle, 6);
    }
    if (centreMode == 2)
        Check(kCentreModel, kCentrePoint);
    else
        Check(kCentrePoint, kCentreModel);
    UpdateCenterFields();
}

void qenViewRotationDlgC::UpdateCenterFields() {
    centreMode = radios_[3] && radios_[3]->IsChecked() ? 2 : 1;
    const uint32_t* labels = centreMode == 2 ? kCentreLabels : kPointLabels;
    if (centreMode == 2) {
        Pt3D c(0, 0, 0), lo, hi;
        ComputeListExtents(2, &c, &lo, &hi);
        if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && lo.x <= hi.x)
            centre = ToUnits(c);
        else
            centre = Pt3D(0, 0, 0);
    }
    for (int i = 0; i < 3; ++i)
        SetItemText(kLabels[i], Menu_Text(labels[i]).c_str());
    const double coords[3] = {centre.x, centre.y, centre.z};
    for (int i = 0; i < 3; ++i)
        if (auto* field = dynamic_cast<qenFloatControl*>(FindControl(kFields[i])))
            field->LoadValue(coords[i]);
    // In the point mode a point clicked in a view fills the fields.
    SetActiveInputSet(centreMode == 2 ? plainSet_ : static_cast<qenInputSet*>(xyzSet_));
}

void qenViewRotationDlgC::OnOk() {
    if (style == 2) {
        rotationKind = radios_[0]->IsChecked() ? 1 : 2;
        double step = stepAngle;
        if (GetItemAngle(kStepField, &step, nullptr, nullptr, nullptr) && std::isfinite(step))
            stepAngle = step;
    }
    centreMode = radios_[3]->IsChecked() ? 2 : 1;
    double coords[3] = {centre.x, centre.y, centre.z};
    for (int i = 0; i < 3; ++i) {
        double v = coords[i];
        if (GetItemDouble(kFields[i], &v) && std::isfinite(v))
            coords[i] = v;
    }
    centre = Pt3D(coords[0], coords[1], coords[2]);
    End(1);
}

void qenViewRotationDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        OnShow();
        return;
    }
    if (event->group == kEvGroupRadioBtn && event->reason == kEvRadioClicked) {
        if (id == kCentrePoint || id == kCentreModel) {
            Check(id, id == kCentrePoint ? kCentreModel : kCentrePoint);
            UpdateCenterFields();
            event->handled = 1;
        } else if (id == kKindModel || id == kKindView) {
            Check(id, id == kKindModel ? kKindView : kKindModel);
            event->handled = 1;
        }
        return;
    }
    if (event->group != kEvGroupPushBtn || event->reason != kEvPushed)
        return;
    if (id == kIdOk) {
        OnOk();
        event->handled = 1;
    } else if (id == kIdCancel) {
        End(0);
        event->handled = 1;
    }
}
