// The shade-options, zebra, environment-map and false-colour plot dialogs.
#include "dialogs/analysis_dialogs.h"

#include <cstdio>
#include <cstring>

#include "app/main_loop.h"
#include "display/render_options.h"
#include "display/soft_shade.h"
#include "display/sys_gl.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "views/view_class.h"

namespace {

// One slot per dialog kind: a constructor fills it as its last step, and it goes back to null on
// destruction. The *Dlg_Current functions hand these pointers out, so a caller must not keep one
// past the dialog's life.
qenDialog* gShadeDlg = nullptr;
qenZebraSettingsDlgC* gZebraDlg = nullptr;
qenDialog* gEnvDlg = nullptr;
qenFalseColorDlgC* gPlotDlg = nullptr;

// A list row stands for the mode at the same position here, so order matters. The lengths 8 and 7
// are passed by hand wherever these tables are used, both when filling a list and when reading it
// back, and must change along with the tables.
constexpr uint8_t kDrawModes[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr uint8_t kNowModes[] = {21, 22, 23, 24, 25, 26, 27};

// Fills the list in table order, so that SelectedMode can turn the chosen row back into a mode
// with the same table.
qenDropDownControl* AddModeList(qenDialog* d, int32_t id, const Rect16& r, const uint8_t* modes,
                                int n, uint8_t current) {
    auto* list = new qenDropDownControl(d, id, 0, r, nullptr, 0, 0);
    d->AddControl(list);
    for (int i = 0; i < n; ++i) {
        list->Add(RenderOptions_ModeName(modes[i], nullptr, 0));
        // With kNowModes, a current mode of 23 selects row 2. A mode that is not in the table,
        // such as 3, makes no selection at all.
        if (modes[i] == current)
            list->SetSelection(static_cast<int16_t>(i));
    }
    return list;
}

// The reverse of AddModeList: row 2 of kNowModes gives 23. The old mode comes back when the
// control is missing, nothing is selected or the row lies outside the table, so an unanswered list
// leaves the setting as it was.
uint8_t SelectedMode(qenDialog* d, int32_t id, const uint8_t* modes, int n, uint8_t old) {
    auto* list = dynamic_cast<qenDropDownControl*>(d->FindControl(id));
    int16_t index = -1;
    if (!list || !list->GetSelectedIndex(&index, nullptr, 0) || index < 0 || index >= n)
        return old;
    return modes[index];
}

qenCheckBtnControl* AddCheck(qenDialog* d, int32_t id, const char* text, const Rect16& r,
                             uint8_t on) {
    auto* c = new qenCheckBtnControl(d, id, 0, text, r);
    d->AddControl(c);
    c->SetCheck(on ? 1 : 0);
    return c;
}

// Gives exactly 1 or 0 for a control that exists, and the old value unchanged when the id is not a
// check button of this dialog.
uint8_t Checked(qenDialog* d, int32_t id, uint8_t old) {
    auto* c = dynamic_cast<qenCheckBtnControl*>(d->FindControl(id));
    return c ? (c->IsChecked() ? 1 : 0) : old;
}

// Places two 75 by 24 buttons with a gap of 10, starting at x: for x = 180, OK spans 180 to 255
// and Cancel 265 to 340. The sums are ints, so the casts are needed to put them in a braced
// Rect16.
void AddOkCancel(qenDialog* d, int16_t x, int16_t y) {
    d->AddControl(new qenPushBtnControl(d, kIdOk, 0x1, "OK", Rect16{x, y, int16_t(x + 75), int16_t(y + 24)}));
    d->AddControl(new qenPushBtnControl(d, kIdCancel, 0, "Cancel",
                                        Rect16{int16_t(x + 85), y, int16_t(x + 160), int16_t(y + 24)}));
}

bool Pushed(qenEvent* e) { return e->group == kEvGroupPushBtn && e->reason == kEvPushed; }

// ---- shade options ------------------------------------------------------------------------------

class ShadeOptionsDlg : public qenDialog {
public:
    // Fills the controls from the caller's values and keeps the pointer. The values must therefore
    // outlive the dialog; they are not written until OK is pushed.
    explicit ShadeOptionsDlg(ShadeOptionsValues* v)
        : qenDialog(kIdDialog, "Shade Options", Rect16{0, 0, 360, 330}, kDlgModal, 0,
                    "Shade Options"),
          v_(v) {
        AddControl(new qenTextControl(this, 0, 0, "Static:", Rect16{10, 12, 90, 30}));
        AddModeList(this, kShadeStatic, Rect16{95, 8, 250, 30}, kDrawModes, 8, v->staticMode);
        AddControl(new qenTextControl(this, 0, 0, "Dynamic:", Rect16{10, 40, 90, 58}));
        AddModeList(this, kShadeDynamic, Rect16{95, 36, 250, 58}, kDrawModes, 8, v->dynamicMode);
        AddControl(new qenTextControl(this, 0, 0, "Draw now:", Rect16{10, 68, 90, 86}));
        AddModeList(this, kShadeNow, Rect16{95, 64, 250, 86}, kNowModes, 7, v->nowMode);
        AddCheck(this, kShadeFlip, "Flip normals", Rect16{10, 96, 170, 114}, v->flipNormals);
        AddCheck(this, kShadeAntiAlias, "Anti-alias", Rect16{180, 96, 350, 114}, v->antiAlias);
        AddCheck(this, kShadeZBufCurves, "Depth-test curves", Rect16{10, 118, 170, 136},
                 v->zBufCurves);
        AddCheck(this, kShadeEyeClip, "Clip at the eye", Rect16{180, 118, 350, 136}, v->eyeClip);
        AddCheck(this, kShadeFacetEdges, "Facet edges", Rect16{10, 140, 170, 158}, v->facetEdges);
        // The field is 16 bits wide while AddCheck takes a byte, so it is reduced to 1 or 0 first:
        // passed directly, 256 would narrow to 0 and show the box unticked.
        AddCheck(this, kShadeCulling, "Draw back faces", Rect16{180, 140, 350, 158},
                 v->noClipPlanes ? 1 : 0);
        AddCheck(this, kShadeTransparency, "Transparency %:", Rect16{10, 168, 170, 186},
                 v->useTransparency);
        AddControl(new qenFloatControl(this, kShadeIntensity, 0, double(v->transparencyIntensity),
                                       Rect16{180, 166, 260, 188}));
        AddCheck(this, kShadeClipPlanes, "Clip planes %:", Rect16{10, 196, 170, 214},
                 v->useClipPlanes);
        AddControl(new qenFloatControl(this, kShadeClipIntensity, 0,
                                       double(v->clipPlaneTransparencyIntensity),
                                       Rect16{180, 194, 260, 216}));
        AddCheck(this, kShadeEnvMap, "Environment map", Rect16{10, 224, 170, 242},
                 v->useEnvironmentMap);
        AddControl(new qenTextControl(this, 0, 0, "Preset:", Rect16{10, 254, 90, 272}));
        AddControl(new qenEditControl(this, kShadePreset, 0, v->preset.c_str(),
                                      Rect16{95, 250, 350, 272}));
        AddOkCancel(this, 180, 292);
        LoadPlacement(268435456u, nullptr);
        gShadeDlg = this;
    }
    ~ShadeOptionsDlg() override {
        gShadeDlg = nullptr;
        SavePlacement();
    }

    // Handles two kinds of event: typing, which previews a transparency without touching the
    // values, and OK, which writes the values and ends the dialog. Other events leave here with
    // the handled mark unset.
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupEdit && e->reason == kEvTextChange) {
            // The transparencies are shown while they are typed.
            double value = 0;
            // Text that does not read as a number fails GetItemDouble, so a half-typed entry keeps
            // the last previewed transparency. The 0 to 100 limit is not applied here but when OK
            // is pushed.
            if (id == kShadeIntensity && GetItemDouble(id, &value))
                SYS_SetAlphaA(value);
            else if (id == kShadeClipIntensity && GetItemDouble(id, &value))
                SYS_SetAlphaC(value);
            return;
        }
        if (!Pushed(e) || id != kIdOk)
            return;
        // From here on the caller's values are changed in place. Each reader gets the present
        // value as its fallback, so a control that cannot be read leaves its field alone.
        ShadeOptionsValues& v = *v_;
        v.staticMode = SelectedMode(this, kShadeStatic, kDrawModes, 8, v.staticMode);
        v.dynamicMode = SelectedMode(this, kShadeDynamic, kDrawModes, 8, v.dynamicMode);
        v.nowMode = SelectedMode(this, kShadeNow, kNowModes, 7, v.nowMode);
        v.flipNormals = Checked(this, kShadeFlip, v.flipNormals);
        v.antiAlias = Checked(this, kShadeAntiAlias, v.antiAlias);
        v.zBufCurves = Checked(this, kShadeZBufCurves, v.zBufCurves);
        v.eyeClip = Checked(this, kShadeEyeClip, v.eyeClip);
        v.facetEdges = Checked(this, kShadeFacetEdges, v.facetEdges);
        v.useTransparency = Checked(this, kShadeTransparency, v.useTransparency);
        v.useClipPlanes = Checked(this, kShadeClipPlanes, v.useClipPlanes);
        v.noClipPlanes = Checked(this, kShadeCulling, v.noClipPlanes ? 1 : 0);
        v.useEnvironmentMap = Checked(this, kShadeEnvMap, v.useEnvironmentMap);
        double value = 0;
        // Both ends of the range count as valid. A number outside it is dropped, not clamped:
        // typing 150 over 20 leaves 20, and the dialog still closes as accepted.
        if (GetItemDouble(kShadeIntensity, &value) && value >= 0 && value <= 100)
            v.transparencyIntensity = static_cast<float>(value);
        if (GetItemDouble(kShadeClipIntensity, &value) && value >= 0 && value <= 100)
            v.clipPlaneTransparencyIntensity = static_cast<float>(value);
        // The buffer starts zeroed, so the preset becomes an empty string if GetItemText writes
        // nothing.
        char text[256] = {};
        GetItemText(kShadePreset, text, sizeof text);
        v.preset = text;
        // Ends with 1, the result that RenderOptionsDlg_Run tests for, after the values have been
        // written.
        End(1);
        e->handled = 1;
    }

private:
    ShadeOptionsValues* v_;
};

// ---- environment map ---------------------------------------------------------------------------

class EnvMapDlg : public qenDialog {
public:
    enum : int32_t { kKind = 501, kThickness, kOrientation, kObjectColour, kFile };
    // Works on the settings it is given and writes to them on OK; EnvMapDlg_Run passes a copy so
    // that the caller's own settings stay untouched until then.
    explicit EnvMapDlg(RenderEnvMapSettings* s)
        : qenDialog(kIdDialog, "Environment Map Settings", Rect16{0, 0, 320, 190}, kDlgModal, 0,
                    "Environment Map Settings"),
          s_(s) {
        AddControl(new qenTextControl(this, 0, 0, "Map:", Rect16{10, 12, 100, 30}));
        auto* kind = new qenDropDownControl(this, kKind, 0, Rect16{105, 8, 300, 30}, nullptr, 0, 0);
        AddControl(kind);
        for (const char* t : {"Picture file", "Plain colour", "Zebra stripes"})
            kind->Add(t);
        // The row number is the ShaderType itself: 0 picture file, 1 plain colour, 2 zebra
        // stripes. Reordering the texts would change the meaning of stored settings.
        kind->SetSelection(static_cast<int16_t>(s->ShaderType));
        AddControl(new qenTextControl(this, 0, 0, "Stripe width (0-4):", Rect16{10, 42, 150, 60}));
        AddControl(new qenFloatControl(this, kThickness, 0, double(s->ThicknessLevel),
                                       Rect16{155, 38, 215, 60}));
        AddCheck(this, kOrientation, "Horizontal stripes", Rect16{10, 70, 200, 88},
                 s->StripesOrientation == 1);
        AddCheck(this, kObjectColour, "Use the object's colour", Rect16{10, 94, 250, 112},
                 s->UseObjectColor);
        AddControl(new qenEditControl(this, kFile, 0, s->FileNameStr.c_str(),
                                      Rect16{10, 120, 300, 142}));
        AddOkCancel(this, 140, 156);
        LoadPlacement(268435456u, nullptr);
        gEnvDlg = this;
    }
    ~EnvMapDlg() override {
        gEnvDlg = nullptr;
        SavePlacement();
    }
    void HandleItem(int32_t id, qenEvent* e) override {
        if (!Pushed(e) || id != kIdOk)
            return;
        auto* kind = dynamic_cast<qenDropDownControl*>(FindControl(kKind));
        int16_t index = -1;
        // Rows outside 0 to 2 are ignored, so ShaderType keeps its former value when nothing is
        // selected.
        if (kind && kind->GetSelectedIndex(&index, nullptr, 0) && index >= 0 && index <= 2)
            s_->ShaderType = index;
        double thickness = 0;
        // The width is a whole number: 3.7 is stored as 3, while 4.5 fails the range test and
        // keeps the old width.
        if (GetItemDouble(kThickness, &thickness) && thickness >= 0 && thickness <= 4)
            s_->ThicknessLevel = static_cast<int32_t>(thickness);
        s_->StripesOrientation = Checked(this, kOrientation, 0) ? 1 : 0;
        s_->UseObjectColor = Checked(this, kObjectColour, s_->UseObjectColor);
        char text[1024] = {};
        GetItemText(kFile, text, sizeof text);
        s_->FileNameStr = text;
        End(1);
        e->handled = 1;
    }

private:
    RenderEnvMapSettings* s_;
};

}  // namespace

qenDialog* RenderOptionsDlg_Current() { return gShadeDlg; }
qenZebraSettingsDlgC* ZebraSettingsDlg_Current() { return gZebraDlg; }
qenDialog* EnvMapDlg_Current() { return gEnvDlg; }
qenFalseColorDlgC* FalseColorDlg_Current() { return gPlotDlg; }

// Gives 0 for null values, for a dialog whose system object was not created, and for any modal
// result other than 1; in these cases the values are not written.
int16_t RenderOptionsDlg_Run(ShadeOptionsValues* values) {
    if (!values)
        return 0;
    ShadeOptionsDlg dlg(values);
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal() == 1 ? 1 : 0;
}

int16_t EnvMapDlg_Run(RenderEnvMapSettings* settings) {
    if (!settings)
        return 0;
    RenderEnvMapSettings copy = *settings;
    int16_t accepted = 0;
    {
        // The inner block destroys the dialog, which saves its placement and clears gEnvDlg,
        // before the texture is built.
        EnvMapDlg dlg(&copy);
        if (!dlg.GetSysObj())
            return 0;
        accepted = dlg.DoModal() == 1 ? 1 : 0;
    }
    if (accepted) {
        // The texture is built on the copy first, so the caller receives settings on which
        // BuildTexture has already run. A cancelled dialog skips both steps.
        copy.BuildTexture();
        *settings = copy;
    }
    return accepted;
}

// ---- zebra ----------------------------------------------------------------------------------------

qenZebraSettingsDlgC::qenZebraSettingsDlgC(const char* title, ZebraSettings* settings,
                                           EntListClass* list, qenUserObj* owner, uint32_t flags)
    : qenDialog(owner, kIdDialog, title ? title : "", Rect16{0, 0, 260, 160}, 0, flags,
                "Zebra Settings"),
      settings_(settings),
      list_(list) {
    // Without settings the fields show the defaults of a fresh object. That object lives just for
    // the constructor; settings_ stays null, and Apply then writes nothing.
    ZebraSettings fallback;
    const ZebraSettings& s = settings ? *settings : fallback;
    AddControl(new qenTextControl(this, 0, 0, "Axis:", Rect16{10, 12, 110, 30}));
    auto* axis = new qenDropDownControl(this, kAxis, 0, Rect16{115, 8, 245, 30}, nullptr, 0, 0);
    AddControl(axis);
    for (const char* t : {"X", "Y", "Z"})
        axis->Add(t);
    axis->SetSelection(s.axis);
    AddControl(new qenTextControl(this, 0, 0, "Stripes:", Rect16{10, 40, 110, 58}));
    AddControl(new qenFloatControl(this, kStripes, 0, double(s.stripeCount), Rect16{115, 36, 245, 58}));
    AddControl(new qenTextControl(this, 0, 0, "Radius:", Rect16{10, 66, 110, 84}));
    AddControl(new qenFloatControl(this, kRadius, 0, s.radius, Rect16{115, 62, 245, 84}));
    AddControl(new qenTextControl(this, 0, 0, "Dark share:", Rect16{10, 92, 110, 110}));
    AddControl(new qenFloatControl(this, kRatio, 0, s.darkRatio, Rect16{115, 88, 245, 110}));
    AddControl(new qenPushBtnControl(this, kIdApply, 0x1, "Apply", Rect16{80, 124, 160, 148}));
    AddControl(new qenPushBtnControl(this, kClose, 0, "Close", Rect16{170, 124, 245, 148}));
    LoadPlacement(268435456u, nullptr);
    gZebraDlg = this;
}

// The comparison matters because the dialog is modeless: if a second one was opened meanwhile, the
// slot points to it and must survive the destruction of the first.
qenZebraSettingsDlgC::~qenZebraSettingsDlgC() {
    if (gZebraDlg == this)
        gZebraDlg = nullptr;
    SavePlacement();
}

// Fields that do not read as numbers are skipped one by one, so a bad radius does not stop the
// stripe count from being taken. The main view is redrawn even when there are no settings to
// write.
void qenZebraSettingsDlgC::Apply() {
    if (settings_) {
        auto* axis = dynamic_cast<qenDropDownControl*>(FindControl(kAxis));
        int16_t index = -1;
        if (axis && axis->GetSelectedIndex(&index, nullptr, 0))
            settings_->SetAxis(index);
        double value = 0;
        // The bounds keep the number within int16_t before the cast, which drops the fraction:
        // 12.9 gives 12. Radius and dark share have no range test here and go to their setters as
        // typed.
        if (GetItemDouble(kStripes, &value) && value > 0 && value < 32767)
            settings_->SetStripeCount(static_cast<int16_t>(value));
        if (GetItemDouble(kRadius, &value))
            settings_->SetRadius(value);
        if (GetItemDouble(kRatio, &value))
            settings_->SetDarkRatio(value);
    }
    if (gMainView)
        ViewClass::DrawView(gMainView);
}

// Close does not call Apply, so edits made since the last Apply are dropped. The dialog is hidden,
// not destroyed, and ZebraSettingsDlg_Current still returns it until its destructor runs.
void qenZebraSettingsDlgC::HandleItem(int32_t id, qenEvent* e) {
    if (!Pushed(e))
        return;
    if (id == kIdApply) {
        Apply();
        e->handled = 1;
    } else if (id == kClose || id == kIdCancel) {
        Hide();
        gBreakFlag = 1;
        e->handled = 1;
    }
}

// ---- false-colour plots -------------------------------------------------------------------------

qenFalseColorDlgC::qenFalseColorDlgC(const char* title, EntListClass* list, int32_t plotKind,
                                     bool withKind)
    : qenDialog(kIdDialog, title, Rect16{0, 0, 260, 140}, 0, 0, title),
      list_(list),
      plotKind_(plotKind),
      withKind_(withKind) {
    // Stands in when there are no current analysis settings, so the fields can still be filled
    // with defaults.
    AnalysisDisplaySettings fresh;
    const AnalysisDisplaySettings& a = gCurrentAnalysisSettings ? *gCurrentAnalysisSettings : fresh;
    if (withKind_) {
        curvatureKind_ = a.GetCurvatureKind();
        // With a curvature list, the stored kind replaces the plotKind argument. This has to come
        // before GetRange, which looks the range up by plotKind_.
        plotKind_ = curvatureKind_;
        AddControl(new qenTextControl(this, 0, 0, "Curvature:", Rect16{10, 12, 110, 30}));
        auto* kind = new qenDropDownControl(this, kKind, 0, Rect16{115, 8, 245, 30}, nullptr, 0, 0);
        AddControl(kind);
        for (const char* t : {"Gaussian", "Mean", "Minimum", "Maximum"})
            kind->Add(t);
        kind->SetSelection(static_cast<int16_t>(curvatureKind_));
    }
    a.GetRange(plotKind_, &minimum_, &maximum_);
    if (minimum_ > maximum_)
        minimum_ = maximum_ = 0.0;  // empty: nothing measured yet
    AddControl(new qenTextControl(this, 0, 0, "Minimum:", Rect16{10, 40, 110, 58}));
    AddControl(new qenFloatControl(this, kMinimum, 0, minimum_, Rect16{115, 36, 245, 58}));
    AddControl(new qenTextControl(this, 0, 0, "Maximum:", Rect16{10, 66, 110, 84}));
    AddControl(new qenFloatControl(this, kMaximum, 0, maximum_, Rect16{115, 62, 245, 84}));
    AddControl(new qenPushBtnControl(this, kClose, 0x1, "Close", Rect16{170, 104, 245, 128}));
    gPlotDlg = this;
}

// The modal result is not needed: HandleItem has already moved the fields into the members, and
// Store writes them on destruction.
void qenFalseColorDlgC::Show() { DoModal(); }

// Both numbers are read into locals first, so a failure leaves range and kind as they were: with
// text in Minimum, a valid Maximum and a newly chosen curvature are not taken either.
bool qenFalseColorDlgC::ReadFields() {
    double lo = 0, hi = 0;
    if (!GetItemDouble(kMinimum, &lo) || !GetItemDouble(kMaximum, &hi))
        return false;
    minimum_ = lo;
    maximum_ = hi;
    if (withKind_) {
        auto* kind = dynamic_cast<qenDropDownControl*>(FindControl(kKind));
        int16_t index = -1;
        if (kind && kind->GetSelectedIndex(&index, nullptr, 0) && index >= 0 && index <= 3)
            curvatureKind_ = index;
        // Keeps the plot kind in step with the list, so that Store files the range under the kind
        // chosen last. Rows 0 to 3 serve directly as kinds.
        plotKind_ = curvatureKind_;
    }
    return true;
}

// Close and Cancel do the same thing: there is no way to discard edits. The result of ReadFields
// is ignored, so the dialog closes even on unreadable text, and the earlier members are what gets
// stored.
void qenFalseColorDlgC::HandleItem(int32_t id, qenEvent* e) {
    if (Pushed(e) && (id == kClose || id == kIdCancel)) {
        ReadFields();
        Hide();
        gBreakFlag = 1;
        e->handled = 1;
    }
}

// Called from the destructors of the derived classes, not from a base destructor. A new derived
// dialog must call it too, or its range is not stored and gPlotDlg keeps pointing to it.
void qenFalseColorDlgC::Store() {
    if (gPlotDlg == this)
        gPlotDlg = nullptr;
    // The settings are looked up again here, so the range goes to whichever are current at
    // destruction, and nowhere if there are none.
    if (!gCurrentAnalysisSettings)
        return;
    if (withKind_)
        gCurrentAnalysisSettings->SetCurvatureKind(curvatureKind_);
    gCurrentAnalysisSettings->SetRange(plotKind_, minimum_, maximum_);
}

// The 0 is a placeholder that the base constructor replaces with the stored curvature kind,
// because the last argument asks for the list.
qenCrvPlotSettingsDlgC::qenCrvPlotSettingsDlgC(EntListClass* list, qenUserObj*, uint32_t)
    : qenFalseColorDlgC("Curvature Settings", list, 0, true) {}
qenCrvPlotSettingsDlgC::~qenCrvPlotSettingsDlgC() { Store(); }

// Uses plot kind 4, the next after the four curvature kinds 0 to 3, so its range is kept apart
// from theirs. No list is shown, and the kind stays fixed.
qenDraftAnglePlotSettingsDlgC::qenDraftAnglePlotSettingsDlgC(EntListClass* list, qenUserObj*,
                                                             uint32_t)
    : qenFalseColorDlgC("Draft Angle Settings", list, 4, false) {}
qenDraftAnglePlotSettingsDlgC::~qenDraftAnglePlotSettingsDlgC() { Store(); }
