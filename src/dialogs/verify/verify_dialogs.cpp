// The small dialogs of the Verify menu: coordinates, angle, area, distance deltas and the
// curvature comb's settings.
#include "dialogs/verify/verify_dialogs.h"

#include <cmath>
#include <string>

#include "base/c_format.h"
#include "base/document_units.h"
#include "base/text_utils.h"
#include "input/input_set_kinds.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "shell/win_cursors.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kOkText = 128, kCancelText = 129, kApplyText = 2159;
constexpr int16_t kRedrawView = 1000;
// Read-only edit fields.
constexpr uint32_t kReadOnly = 0x2;
// Static texts aligned right.
constexpr uint32_t kRightAligned = 0x4;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

bool Pushed(const qenEvent* e, int32_t id, int32_t wanted) {
    return id == wanted && e && e->group == kEvGroupPushBtn && e->reason == kEvPushed;
}

// The document unit's short name, leading blanks removed.
std::string UnitName() {
    char name[128] = {};
    GetUnitName(kUnitCurrent, 2, name, sizeof name, 1);
    return name;
}

}  // namespace

// ---- Verify XYZ ---------------------------------------------------------------------------------

qenVerifyXYZDlgC::qenVerifyXYZDlgC(Pt3D* point, const char* caption, uint32_t /*style*/,
                                   uint32_t flags)
    : qenDialog(kDialogId, Menu_Text(2525).c_str(), R(0, 0, 189, 90), flags, 0, "Verify XYZ"),
      point_(point) {
    LoadPlacement(kPlaceBesideView, nullptr);
    const Pt3D p = point ? *point : Pt3D();
    const double values[3] = {p.x, p.y, p.z};
    const uint32_t labels[3] = {2521, 2522, 2523};
    for (int row = 0; row < 3; ++row) {
        const int top = 22 + row * 22;
        AddControl(new qenTextControl(this, 201 + row * 2, kRightAligned,
                                      Menu_Text(labels[row]).c_str(), R(8, top + 3, 26, top + 16)));
        auto* field = new qenFloatControl(this, 202 + row * 2, 0,
                                          InchesToUnits(values[row], kUnitCurrent),
                                          R(30, top, 112, top + 21));
        AddControl(field);
    }
    const std::string groupText = caption && *caption ? std::string(caption) : Menu_Text(2271);
    AddControl(new qenGroupControl(this, kCaption, 0, groupText.c_str(), R(3, 3, 117, 88)));
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                     R(122, 9, 185, 32)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                     R(122, 37, 185, 60)));
    set_ = new qenInputSetXYZ(this, 1, 0, 201, kXField, 203, kYField, 205, kZField);
    AddInputSet(set_, 0);
}

qenVerifyXYZDlgC::~qenVerifyXYZDlgC() {
    SavePlacement();
    delete set_;
}

void qenVerifyXYZDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kDialogId && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        changed_ = 0;
        event->handled = 1;
        return;
    }
    if ((id == kXField || id == kYField || id == kZField) && event->reason == kEvTextChange) {
        qenControl* field = FindControl(id);
        if (field && !field->IsChanged()) {
            double value = 0.0;
            EnableItem(kIdOk, field->GetDouble(&value) && std::isfinite(value) ? 1 : 0);
        }
        return;
    }
    if (Pushed(event, id, kIdOk)) {
        const int32_t fields[3] = {kXField, kYField, kZField};
        double* coordinates[3] = {point_ ? &point_->x : nullptr, point_ ? &point_->y : nullptr,
                                  point_ ? &point_->z : nullptr};
        for (int i = 0; i < 3; ++i) {
            auto* field = dynamic_cast<qenFloatControl*>(FindControl(fields[i]));
            double value = 0.0;
            if (!field || !coordinates[i] || !field->GetValueOrDefault(&value) ||
                !std::isfinite(value))
                continue;
            *coordinates[i] = UnitsToInches(value, kUnitCurrent);
            changed_ = 1;
        }
        End(1);
        event->handled = 1;
        return;
    }
    if (Pushed(event, id, kIdCancel)) {
        End(0);
        event->handled = 1;
    }
}

// ---- Verify Angle -------------------------------------------------------------------------------

qenVerify3PtAngleDlgC::qenVerify3PtAngleDlgC(uint32_t /*style*/, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(4320).c_str(), R(291, 85, 431, 188), flags, 0,
                "Verify3PtAngleDlg") {
    LoadPlacement(kPlaceBesideView, nullptr);
    AddControl(new qenGroupControl(this, 101, 0, Menu_Text(4648).c_str(), R(4, 3, 136, 68)));
    AddControl(new qenTextControl(this, 102, kRightAligned, Menu_Text(4649).c_str(),
                                  R(8, 22, 52, 35)));
    AddControl(new qenFloatControl(this, kRestField, kReadOnly, 0.0, R(56, 19, 130, 40)));
    AddControl(new qenTextControl(this, 104, kRightAligned, Menu_Text(4650).c_str(),
                                  R(8, 46, 52, 59)));
    AddControl(new qenFloatControl(this, kAngleField, kReadOnly, 0.0, R(56, 43, 130, 64)));
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                     R(35, 74, 105, 97)));
    set_ = new qenInputSetAngle3Pt(this, 1, 0, 104, kAngleField, 102, kRestField);
    AddInputSet(set_, 0);
}

qenVerify3PtAngleDlgC::~qenVerify3PtAngleDlgC() {
    SavePlacement();
    delete set_;
}

void qenVerify3PtAngleDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (Pushed(event, id, kIdOk)) {
        End(1);
        event->handled = 1;
    }
}

// ---- Verify Area --------------------------------------------------------------------------------

namespace {

class qenVerifyAreaDlgC : public qenDialog {
public:
    qenVerifyAreaDlgC(uint32_t flags)
        : qenDialog(kIdDialog, Menu_Text(2524).c_str(), R(0, 0, 167, 126), flags, 0,
                    "Verify Area") {
        LoadPlacement(kPlaceBesideView, nullptr);
        AddControl(new qenGroupControl(this, kVerifyAreaName, 0, Menu_Text(5096).c_str(),
                                       R(4, 3, 163, 90)));
        for (int row = 0; row < 3; ++row) {
            const int top = 22 + row * 22;
            AddControl(new qenTextControl(this, kVerifyAreaValue1 + row, kRightAligned,
                                          ("Val" + std::to_string(row + 1)).c_str(),
                                          R(10, top, 110, top + 14)));
        }
        for (int row = 0; row < 3; ++row) {
            const int top = 22 + row * 22;
            AddControl(new qenTextControl(this, kVerifyAreaUnit1 + row, 0,
                                          ("Units" + std::to_string(row + 1)).c_str(),
                                          R(116, top, 158, top + 14)));
        }
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                         R(48, 97, 118, 120)));
    }
    ~qenVerifyAreaDlgC() override { SavePlacement(); }

    void HandleItem(int32_t id, qenEvent* event) override {
        if (!event)
            return;
        if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
            for (int32_t c = kVerifyAreaName; c <= kVerifyAreaUnit1 + 2; ++c)
                if (!FindControl(c)) {
                    End(0);
                    return;
                }
            SetItemText(kVerifyAreaName, hasName ? name.c_str() : "* unknown *");
            for (int i = 0; i < 3; ++i) {
                SetItemNumber(kVerifyAreaValue1 + i, values[i], 0);
                SetItemText(kVerifyAreaUnit1 + i, units[i].empty() ? "???" : units[i].c_str());
            }
            return;
        }
        if (Pushed(event, id, kIdOk)) {
            End(1);
            event->handled = 1;
        }
    }

    bool hasName = false;
    std::string name;
    std::string units[3];
    double values[3] = {0.0, 0.0, 0.0};
};

}  // namespace

int16_t VerifyAreaDlg_Run(const char* name, const char* unit1, const char* unit2,
                          const char* unit3, const double* values) {
    if (!values)
        return 0;
    qenVerifyAreaDlgC dlg(kDlgModal);
    dlg.hasName = name != nullptr;
    dlg.name = name ? name : "";
    const char* units[3] = {unit1, unit2, unit3};
    for (int i = 0; i < 3; ++i) {
        dlg.units[i] = units[i] ? units[i] : "";
        dlg.values[i] = values[i];
    }
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal();
}

// ---- Distance deltas ----------------------------------------------------------------------------

qenDistanceDeltasDlgC::qenDistanceDeltasDlgC(const char* title, uint32_t style, uint32_t flags)
    : qenDialog(kIdDialog, title ? title : Menu_Text(4322).c_str(), R(291, 85, 431, 259), flags,
                0, "DistanceDeltasDlg"),
      style_(style) {
    LoadPlacement(kPlaceBesideView, nullptr);
    const std::string unit = UnitName();
    AddControl(new qenGroupControl(this, kDistanceGroup, 0,
                                   CFormat("%s (%s)", Menu_Text(236).c_str(), unit.c_str()).c_str(),
                                   R(5, 3, 135, 47)));
    AddControl(new qenFloatControl(this, kDistanceField, kReadOnly, 0.0, R(10, 19, 130, 42)));
    AddControl(new qenGroupControl(this, 103, 0,
                                   CFormat("%s (%s)", Menu_Text(2754).c_str(), unit.c_str()).c_str(),
                                   R(5, 50, 135, 142)));
    const uint32_t labels[3] = {150, 151, 152};
    for (int row = 0; row < 3; ++row) {
        const int top = 66 + row * 24;
        AddControl(new qenTextControl(this, 104 + row * 2, kRightAligned,
                                      Menu_Text(labels[row]).c_str(), R(10, top + 3, 32, top + 16)));
        AddControl(new qenFloatControl(this, 105 + row * 2, kReadOnly, 0.0,
                                       R(37, top, 130, top + 23)));
    }
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                     R(35, 148, 105, 171)));
    if (style_ == 0) {
        set_ = new qenInputSetLength(this, 1, kDistanceGroup, kDistanceGroup, kDistanceField, 104,
                                     kDxField, 106, kDyField, 108, kDzField);
        qenInputSet::MarkLabel(this, kDistanceGroup);
        AddInputSet(set_, 0);
    }
}

qenDistanceDeltasDlgC::~qenDistanceDeltasDlgC() {
    SavePlacement();
    delete set_;
}

void qenDistanceDeltasDlgC::SetValues(const double* values) {
    if (!values)
        return;
    for (int i = 0; i < 4; ++i)
        values_[i] = values[i];
}

void qenDistanceDeltasDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        const int32_t fields[4] = {kDistanceField, kDxField, kDyField, kDzField};
        if (style_ == 0)
            return;
        for (int32_t f : fields)
            if (!FindControl(f))
                return;
        for (int i = 0; i < 4; ++i)
            if (auto* field = dynamic_cast<qenFloatControl*>(FindControl(fields[i])))
                field->LoadValue(values_[i]);
        return;
    }
    if (Pushed(event, id, kIdOk)) {
        End(1);
        event->handled = 1;
    }
}

int16_t DistanceDeltasDlg_Run(const double* values) {
    if (!values)
        return 0;
    qenDistanceDeltasDlgC dlg(Menu_Text(2972).c_str(), 1, kDlgModal);
    dlg.SetValues(values);
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal();
}

// ---- Curvature settings -------------------------------------------------------------------------

namespace {
constexpr uint32_t kMinCount = 10, kMaxCount = 4000;
constexpr double kMinScale = 0.0001, kMaxScale = 1000000.0;
}  // namespace

qenCurvatureOptsDlgC::qenCurvatureOptsDlgC(uint32_t /*style*/, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(4646).c_str(), R(0, 0, 214, 59), flags, 0,
                "Curvature Settings") {
    LoadPlacement(kPlaceBesideView, nullptr);
    if (gAppContext) {
        scale_ = gAppContext->combScale;
        const double count = gAppContext->combDensity;
        count_ = count > 0.0 && count < 4.0e9 ? static_cast<uint32_t>(count) : 0;
    }
    const std::string countTip = CFormat("%s / %s: %lu --> %lu", Menu_Text(5205).c_str(),
                                         Menu_Text(2851).c_str(),
                                         static_cast<unsigned long>(kMinCount),
                                         static_cast<unsigned long>(kMaxCount));
    char low[32] = {}, high[32] = {};
    FormatNumber(kMinScale, low, sizeof low, 0, 4);
    FormatNumber(kMaxScale, high, sizeof high, 0, 4);
    const std::string scaleTip =
        CFormat("%s / %s: %s --> %s", Menu_Text(5206).c_str(), Menu_Text(2851).c_str(), low, high);
    auto tip = [](qenControl* c, const std::string& text) {
        c->SetTipText(text.c_str(), 0);
        return c;
    };
    AddControl(tip(new qenTextControl(this, 101, kRightAligned, Menu_Text(4647).c_str(),
                                      R(5, 8, 70, 21)),
                   countTip));
    AddControl(tip(new qenEditControl(this, kCountField, 0x20000000, "", R(74, 5, 134, 26)),
                   countTip));
    // The scale's label: the words of its tip's first text (the comb scale).
    AddControl(tip(new qenTextControl(this, 103, kRightAligned, Menu_Text(5206).c_str(),
                                      R(5, 34, 70, 47)),
                   scaleTip));
    AddControl(tip(new qenEditControl(this, kScaleField, 0x20000000, "", R(74, 31, 134, 52)),
                   scaleTip));
    AddControl(new qenPushBtnControl(this, kIdOk, 0, Menu_Text(kOkText).c_str(),
                                     R(154, 5, 209, 27)));
    AddControl(new qenPushBtnControl(this, kIdApply, 0x1, Menu_Text(kApplyText).c_str(),
                                     R(154, 32, 209, 54)));
}

qenCurvatureOptsDlgC::~qenCurvatureOptsDlgC() { SavePlacement(); }

bool qenCurvatureOptsDlgC::ReadFields(uint32_t* count, double* scale) {
    bool valid = true;
    int32_t n = 0;
    qenControl* countField = FindControl(kCountField);
    if (countField && countField->GetLong(&n, 1, nullptr)) {
        *count = static_cast<uint32_t>(n);
        valid = valid && *count >= kMinCount && *count <= kMaxCount;
    } else {
        valid = false;
    }
    double s = 0.0;
    qenControl* scaleField = FindControl(kScaleField);
    if (scaleField && scaleField->GetDouble(&s) && std::isfinite(s)) {
        *scale = s;
        valid = valid && s >= kMinScale && s <= kMaxScale;
    } else {
        valid = false;
    }
    return valid;
}

void qenCurvatureOptsDlgC::Validate() {
    uint32_t count = count_;
    double scale = scale_;
    const int16_t on = ReadFields(&count, &scale) ? 1 : 0;
    EnableItem(kIdOk, on);
    EnableItem(kIdApply, on);
}

void qenCurvatureOptsDlgC::Apply() {
    uint32_t count = count_;
    double scale = scale_;
    if (!ReadFields(&count, &scale))
        return;  // the buttons are greyed then; nothing invalid reaches the settings
    count_ = count;
    scale_ = scale;
    if (gAppContext) {
        gAppContext->combScale = scale_;
        gAppContext->combDensity = static_cast<double>(count_);
    }
    ViewClass::HandleViewCommand(nullptr, kRedrawView);
    Win_SetCursor(0);
}

void qenCurvatureOptsDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        if (qenControl* c = FindControl(kCountField))
            c->SetUIntText(count_);
        if (qenControl* c = FindControl(kScaleField))
            c->SetDouble(scale_, 206);
        Validate();
        return;
    }
    if ((id == kCountField || id == kScaleField) && event->reason == kEvTextChange) {
        qenControl* field = FindControl(id);
        if (field && !field->IsChanged())
            Validate();
        event->handled = 1;
        return;
    }
    if (Pushed(event, id, kIdApply)) {
        Apply();
        event->handled = 1;
        return;
    }
    if (Pushed(event, id, kIdOk)) {
        Apply();
        End(1);
        event->handled = 1;
    }
}
