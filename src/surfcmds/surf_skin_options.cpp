// The Advanced Skin Options dialog and the Skin command's edit of its options through it.
#include "surfcmds/surf_skin_options.h"

#include <cmath>

#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"

namespace {

// Texts.
constexpr uint32_t kTitleText = 3554, kGroupText = 2146, kClosedText = 3555, kSimplifyText = 3556,
                   kAlignText = 3557, kArcLengthText = 3558, kNoTwistText = 3559,
                   kNormalsText = 4701, kDraftText = 3980, kStartText = 2117, kEndText = 2118,
                   kOkText = 128, kCancelText = 129;

struct Switch {
    int32_t id;
    uint32_t text;
    bool SurfSkinOptions::*field;
};
// In their rows from the top (the closed box only in variant 0).
const Switch kSwitches[] = {
    {qenAdvSkinOptsDlgC::kClosed, kClosedText, &SurfSkinOptions::closed},
    {qenAdvSkinOptsDlgC::kSimplify, kSimplifyText, &SurfSkinOptions::simplify},
    {qenAdvSkinOptsDlgC::kAlign, kAlignText, &SurfSkinOptions::align},
    {qenAdvSkinOptsDlgC::kArcLength, kArcLengthText, &SurfSkinOptions::arcLength},
    {qenAdvSkinOptsDlgC::kNoTwist, kNoTwistText, &SurfSkinOptions::noTwist},
    {qenAdvSkinOptsDlgC::kNormals, kNormalsText, &SurfSkinOptions::normals},
    {qenAdvSkinOptsDlgC::kDraft, kDraftText, &SurfSkinOptions::draft},
};

int16_t I16(int v) { return static_cast<int16_t>(v); }

bool Pushed(qenEvent* e) { return e->group == kEvGroupPushBtn && e->reason == kEvPushed; }

}  // namespace

qenAdvSkinOptsDlgC::qenAdvSkinOptsDlgC(int16_t variant, uint32_t style, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(kTitleText).c_str(),
                Rect16{0, 0, 218, I16(variant ? 210 : 225)}, flags | kDlgModal, style,
                "Advanced Skin Options"),
      variant_(variant ? 1 : 0) {
    LoadPlacement(0x10000000u, nullptr);
    const int d = variant_ ? -15 : 0;
    AddControl(new qenGroupControl(this, kGroup, 0, Menu_Text(kGroupText).c_str(),
                                   Rect16{4, 4, 214, I16(190 + d)}));
    int top = 19;
    for (const Switch& s : kSwitches) {
        if (s.id == kClosed && variant_)
            continue;
        AddControl(new qenCheckBtnControl(this, s.id, kCtlTabStop, Menu_Text(s.text).c_str(),
                                          Rect16{16, I16(top), 206, I16(top + 15)}));
        top += 15;
    }
    AddControl(new qenTextControl(this, kStartLabel, 0, Menu_Text(kStartText).c_str(),
                                  Rect16{26, I16(top), 106, I16(top + 21)}));
    AddControl(new qenEditControl(this, kStartDraft, kCtlTabStop, "0.0",
                                  Rect16{116, I16(top), 196, I16(top + 21)}));
    top += 21;
    AddControl(new qenTextControl(this, kEndLabel, 0, Menu_Text(kEndText).c_str(),
                                  Rect16{26, I16(top), 106, I16(top + 21)}));
    AddControl(new qenEditControl(this, kEndDraft, kCtlTabStop, "0.0",
                                  Rect16{116, I16(top), 196, I16(top + 21)}));
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1 | kCtlTabStop, Menu_Text(kOkText).c_str(),
                                     Rect16{28, I16(198 + d), 103, I16(221 + d)}));
    AddControl(new qenPushBtnControl(this, kIdCancel, kCtlTabStop, Menu_Text(kCancelText).c_str(),
                                     Rect16{115, I16(198 + d), 190, I16(221 + d)}));
}

qenAdvSkinOptsDlgC::~qenAdvSkinOptsDlgC() { SavePlacement(); }

bool qenAdvSkinOptsDlgC::AnglesValid() {
    for (int32_t id : {kStartDraft, kEndDraft}) {
        double value = 0.0;
        if (!GetItemDouble(id, &value) || !std::isfinite(value) || value < -360.0 || value > 360.0)
            return false;
    }
    return true;
}

void qenAdvSkinOptsDlgC::ShowAngleFields() {
    auto* draft = dynamic_cast<qenCheckBtnControl*>(FindControl(kDraft));
    const bool on = draft && draft->IsChecked();
    EnableItem(kStartDraft, on ? 1 : 0);
    EnableItem(kEndDraft, on ? 1 : 0);
    EnableItem(kIdOk, !on || AnglesValid() ? 1 : 0);
}

void qenAdvSkinOptsDlgC::Load() {
    for (const Switch& s : kSwitches)
        if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(s.id)))
            box->SetCheck(options_.*s.field ? 1 : 0);
    // The angles the command holds are shown (typing starts from them).
    SetItemNumber(kStartDraft, options_.startDraft, 0);
    SetItemNumber(kEndDraft, options_.endDraft, 0);
    if (!variant_ && options_.closed) {
        for (int32_t id : {kArcLength, kNoTwist}) {
            if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(id)))
                box->Uncheck();
            DisableItem(id);
        }
    }
    ShowAngleFields();
}

void qenAdvSkinOptsDlgC::Accept() {
    auto checked = [this](int32_t id) {
        auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(id));
        return box && box->IsChecked();
    };
    options_.closed = !variant_ && checked(kClosed);
    options_.simplify = checked(kSimplify);
    options_.normals = checked(kNormals);
    options_.align = checked(kAlign);
    options_.draft = checked(kDraft);
    if (options_.draft) {
        double value = 0.0;
        if (GetItemDouble(kStartDraft, &value))
            options_.startDraft = value;
        if (GetItemDouble(kEndDraft, &value))
            options_.endDraft = value;
    }
    // While closed is on the two boxes are off and disabled: they keep what they held before.
    if (!options_.closed) {
        options_.arcLength = checked(kArcLength);
        options_.noTwist = checked(kNoTwist);
    }
}

void qenAdvSkinOptsDlgC::HandleItem(int32_t id, qenEvent* e) {
    if (!e)
        return;
    if (id == kIdDialog && e->group == kEvGroupDlg && e->reason == kEvDlgShown) {
        Load();
        return;
    }
    if (e->group == kEvGroupEdit && e->reason == kEvTextChange &&
        (id == kStartDraft || id == kEndDraft)) {
        ShowAngleFields();
        return;
    }
    if (e->group == kEvGroupCheckBtn && id == kDraft) {
        ShowAngleFields();
        e->handled = 1;
        return;
    }
    if (e->group == kEvGroupCheckBtn && id == kClosed && !variant_) {
        auto* closed = dynamic_cast<qenCheckBtnControl*>(FindControl(kClosed));
        auto* arc = dynamic_cast<qenCheckBtnControl*>(FindControl(kArcLength));
        auto* twist = dynamic_cast<qenCheckBtnControl*>(FindControl(kNoTwist));
        if (closed && arc && twist) {
            if (closed->IsChecked()) {
                // The two states are kept for when closed is unchecked again.
                options_.arcLength = arc->IsChecked() != 0;
                options_.noTwist = twist->IsChecked() != 0;
                arc->Uncheck();
                twist->Uncheck();
                DisableItem(kArcLength);
                DisableItem(kNoTwist);
            } else {
                EnableItem(kArcLength, 1);
                EnableItem(kNoTwist, 1);
                arc->SetCheck(options_.arcLength ? 1 : 0);
                twist->SetCheck(options_.noTwist ? 1 : 0);
            }
        }
        e->handled = 1;
        return;
    }
    if (!Pushed(e))
        return;
    if (id == kIdOk) {
        auto* draft = dynamic_cast<qenCheckBtnControl*>(FindControl(kDraft));
        if (draft && draft->IsChecked() && !AnglesValid())
            return;  // OK is not offered for such angles
        Accept();
        End(1);
        e->handled = 1;
    } else if (id == kIdCancel) {
        End(0);
        e->handled = 1;
    }
}

bool SurfCmd_EditSkinOptions(int16_t withGuides) {
    qenAdvSkinOptsDlgC dialog(withGuides ? 1 : 0, 0, 0);
    return SurfCmd_RunSkinOptions(dialog);
}

bool SurfCmd_RunSkinOptions(qenAdvSkinOptsDlgC& dialog) {
    dialog.SetOptions(SurfCmd_SkinOptions());
    if (dialog.DoModal() != 1)
        return false;
    SurfCmd_SkinOptions() = dialog.GetOptions();
    return true;
}
