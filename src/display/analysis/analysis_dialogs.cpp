// The shade-options, zebra, environment-map and false-colour plot dialogs.
#include "display/analysis/analysis_dialogs.h"
#include "display/analysis/env_map_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/named_color_table.h"
#include "display/render_options.h"
#include "display/gl/soft_shade.h"
#include "display/gl/sys_gl.h"
#include "document/document.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "input/point_input.h"
#include "model/gei_face_queries.h"
#include "model/mesh_arrays.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/win_cursors.h"
#include "shell/window_table.h"
#include "toolkit/dialog_class.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"
#include "base/ini_file.h"
#include "renderdata/render_settings.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// These point at the open dialog of their kind and do not own it. The constructors set them, and
// the destructors clear them only while they still point at the dialog being destroyed, so a later
// instance is not forgotten when an earlier one goes. They are null while no such dialog exists.
qenDialog* gShadeDlg = nullptr;
qenZebraSettingsDlgC* gZebraDlg = nullptr;
qenEnvMapDlg* gEnvDlg = nullptr;
qenFalseColorDlgC* gPlotDlg = nullptr;

bool Pushed(qenEvent* e) { return e->group == kEvGroupPushBtn && e->reason == kEvPushed; }

// ---- shade options ------------------------------------------------------------------------------

constexpr uint32_t kTabStop = 0x10000000u;

Rect16 R(int l, int t, int r, int b) { return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

std::string PercentText(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

qenSliderControl* AddPercentSlider(qenDialog* d, int32_t id, const Rect16& r) {
    auto* slider = new qenSliderControl(d, id, kTabStop, r);
    slider->SetRange(0.0, 100.0, 100);
    slider->SetLineStepValue(1.0);
    slider->SetPageStepValue(20.0);
    d->AddControl(slider);
    return slider;
}

}  // namespace

// The constructor creates the controls but leaves the lists empty and the switches unset.
// RenderOptionsDlg_Run calls CopyIn after construction, and OnShow then carries those values into
// the controls once the dialog is shown.
qenRenderOptionsDlgC::qenRenderOptionsDlgC()
    : qenDialog(kIdDialog, Menu_Text(2533).c_str(), R(50, 50, 415, 280), 0x8000001u, 0, "Shade Options") {
    LoadPlacement(0x10000000u, nullptr);
    {
        // The order in which the section names arrive here is kept for the dialog's life: OnShow
        // adds them to the third list after its fourteen mode rows, so list row 14 + i stands for
        // presets_[i].
        IniFile presets(RENDER_PresetsPath(), false);
        presets.SortSections(true);
        presets.GetSectionNames(presets_);
    }
    auto label = [&](uint32_t text, Rect16 r) { AddControl(new qenTextControl(this, 0, 0, Menu_Text(text).c_str(), r)); };
    auto list = [&](int32_t id, Rect16 r) { AddControl(new qenDropDownControl(this, id, kTabStop, r, nullptr, 0, 0)); };
    auto check = [&](int32_t id, uint32_t text, Rect16 r) {
        AddControl(new qenCheckBtnControl(this, id, kTabStop, Menu_Text(text).c_str(), r));
    };
    label(2534, R(10, 12, 110, 28));
    list(kShadeStatic, R(115, 8, 270, 200));
    label(2535, R(10, 38, 110, 54));
    list(kShadeDynamic, R(115, 34, 270, 200));
    label(2536, R(10, 64, 110, 80));
    list(kShadeNow, R(115, 60, 270, 300));
    check(kShadeFlip, 2538, R(10, 88, 180, 104));
    check(kShadeAntiAlias, 3193, R(185, 88, 355, 104));
    check(kShadeZBufCurves, 3194, R(10, 106, 180, 122));
    check(kShadeEyeClip, 3592, R(185, 106, 355, 122));
    check(kShadeFacetEdges, 4737, R(10, 124, 180, 140));
    check(kShadeTransparency, 4738, R(10, 148, 150, 164));
    AddControl(new qenTextControl(this, kShadeIntensityText, 0, "0", R(152, 148, 190, 164)));
    AddPercentSlider(this, kShadeIntensity, R(192, 144, 355, 166));
    check(kShadeClipPlanes, 5099, R(10, 168, 150, 184));
    AddControl(new qenTextControl(this, kShadeClipLabel, 0, Menu_Text(2428).c_str(), R(26, 188, 150, 204)));
    AddControl(new qenTextControl(this, kShadeClipIntensityText, 0, "0.0", R(152, 188, 190, 204)));
    AddPercentSlider(this, kShadeClipIntensity, R(192, 184, 355, 206));
    check(kShadeCulling, 5100, R(185, 124, 355, 140));
    check(kShadeEnvMap, 5455, R(10, 210, 180, 226));
    // Hidden controls still exist. OnShow sets this box from envMapOn and OnOk reads it back, so
    // the stored switch passes through the dialog unchanged while the box stays hidden.
    HideItem(kShadeEnvMap);
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1 | kTabStop, Menu_Text(128).c_str(), R(200, 208, 275, 230)));
    AddControl(new qenPushBtnControl(this, kIdCancel, kTabStop, Menu_Text(129).c_str(), R(280, 208, 355, 230)));
    AddControl(new qenPushBtnControl(this, kShadeEditEnvMap, 0x1 | kTabStop, "Edit...", R(10, 208, 90, 230)));
    HideItem(kShadeEditEnvMap);
    gShadeDlg = this;
}

qenRenderOptionsDlgC::~qenRenderOptionsDlgC() {
    if (gShadeDlg == this)
        gShadeDlg = nullptr;
    SavePlacement();
}

// Held values are the record's mode byte less one, while rows are positions in the third list.
// Held 0 to 7 are equal to their rows, and 20 to 26 close the gap to 8 to 14. Mode byte 21 is held
// as 20 and shown in row 8; held 26 means a preset, whose actual row OnShow finds by name.
int16_t qenRenderOptionsDlgC::NowIndexOfHeld(int16_t held) {
    return held >= 20 && held <= 26 ? static_cast<int16_t>(held - 12) : held;
}

// This reverses NowIndexOfHeld, except that every preset row folds into 26. Row 9 gives 21, while
// rows 14 and 17 both give 26, so OnOk must keep the preset's name beside the number.
int16_t qenRenderOptionsDlgC::HeldOfNowIndex(int16_t index) {
    if (index >= 8 && index <= 13)
        return static_cast<int16_t>(index + 12);
    return index >= 14 ? int16_t(26) : index;
}

// Modes are held one below the record's byte so that they match list rows, and CopyOut adds the
// one back. A byte of 3 becomes row 2 and returns as 3; a byte of 0 becomes -1, which selects
// nothing and returns as 0 if the user leaves it so.
void qenRenderOptionsDlgC::CopyIn(const ShadeOptionsValues& v) {
    mode[0] = int16_t(v.staticMode) - 1;
    mode[1] = int16_t(v.dynamicMode) - 1;
    mode[2] = int16_t(v.nowMode) - 1;
    const uint8_t in[8] = {v.flipNormals, v.antiAlias, v.zBufCurves, v.eyeClip, v.facetEdges,
                           v.useTransparency, v.useClipPlanes, uint8_t(v.noClipPlanes != 0)};
    for (int i = 0; i < 8; ++i)
        switches[i] = in[i] ? 1 : 0;
    firstPercent = v.transparencyIntensity;
    secondPercent = v.clipPlaneTransparencyIntensity;
    envMapOn = v.useEnvironmentMap;
    envMap = v.envMap;
    preset = v.preset.substr(0, 255);
}

void qenRenderOptionsDlgC::CopyOut(ShadeOptionsValues* v) const {
    v->staticMode = static_cast<uint8_t>(mode[0] + 1);
    v->dynamicMode = static_cast<uint8_t>(mode[1] + 1);
    v->nowMode = static_cast<uint8_t>(mode[2] + 1);
    uint8_t* out[7] = {&v->flipNormals, &v->antiAlias, &v->zBufCurves, &v->eyeClip, &v->facetEdges,
                       &v->useTransparency, &v->useClipPlanes};
    for (int i = 0; i < 7; ++i)
        *out[i] = switches[i] ? 1 : 0;
    // The eighth switch is written apart from the loop because noClipPlanes is not handled through
    // the byte pointers above. Its place, index 7, must match CopyIn and the culling box in the
    // boxes arrays of OnShow and OnOk.
    v->noClipPlanes = switches[7] ? 1 : 0;
    v->transparencyIntensity = firstPercent;
    v->clipPlaneTransparencyIntensity = secondPercent;
    v->useEnvironmentMap = envMapOn;
    v->envMap = envMap;
    v->preset = preset;
}

void qenRenderOptionsDlgC::OnShow() {
    auto* first = dynamic_cast<qenDropDownControl*>(FindControl(kShadeStatic));
    auto* second = dynamic_cast<qenDropDownControl*>(FindControl(kShadeDynamic));
    auto* third = dynamic_cast<qenDropDownControl*>(FindControl(kShadeNow));
    // The lists and the first check box are required, and the dialog ends with 0 when one is
    // absent. The controls further down are tested one by one and skipped when missing.
    if (!first || !second || !third || !FindControl(kShadeFlip)) {
        End(0);
        return;
    }
    for (auto* l : {first, second, third}) {
        l->ResetList();
        for (int m = 1; m <= 8; ++m)
            l->Add(RenderOptions_ModeName(static_cast<uint8_t>(m), nullptr, 0));
    }
    // These six modes take rows 8 to 13 of the third list, after the eight common ones, and the
    // presets follow from row 14. NowIndexOfHeld and HeldOfNowIndex are built on these counts, so
    // a row added here shifts their numbers too.
    for (int m = 21; m <= 26; ++m)
        third->Add(RenderOptions_ModeName(static_cast<uint8_t>(m), nullptr, 0));
    for (const std::string& name : presets_)
        third->Add(name.c_str());
    first->SetSelection(mode[0] >= 0 && mode[0] < 8 ? mode[0] : -1);
    second->SetSelection(mode[1] >= 0 && mode[1] < 8 ? mode[1] : -1);
    const int16_t index = NowIndexOfHeld(mode[2]);
    if (index == 14) {
        // The preset of that name, else "Default".
        int16_t at = -1, fallback = -1;
        for (size_t i = 0; i < presets_.size(); ++i) {
            if (presets_[i] == preset && at < 0)
                at = static_cast<int16_t>(14 + i);
            if (presets_[i] == "Default" && fallback < 0)
                fallback = static_cast<int16_t>(14 + i);
        }
        // The first preset with the stored name wins, then the first one called "Default". When
        // neither is there, fallback is still -1 and the list shows no choice, in which case OnOk
        // keeps the mode and the name as they were.
        third->SetSelection(at >= 0 ? at : fallback);
    } else {
        third->SetSelection(index >= 0 && index < 14 ? index : -1);
    }
    const int32_t boxes[8] = {kShadeFlip, kShadeAntiAlias, kShadeZBufCurves, kShadeEyeClip, kShadeFacetEdges,
                              kShadeTransparency, kShadeClipPlanes, kShadeCulling};
    for (int i = 0; i < 8; ++i)
        if (auto* c = dynamic_cast<qenCheckBtnControl*>(FindControl(boxes[i])))
            c->SetCheck(switches[i]);
    if (auto* c = dynamic_cast<qenCheckBtnControl*>(FindControl(kShadeEnvMap)))
        c->SetCheck(envMapOn ? 1 : 0);
    SetItemText(kShadeIntensityText, PercentText(firstPercent, 0).c_str());
    SetItemText(kShadeClipIntensityText, PercentText(secondPercent, 1).c_str());
    if (auto* s1 = dynamic_cast<qenSliderControl*>(FindControl(kShadeIntensity)))
        s1->MoveToValue(firstPercent);
    if (auto* s2 = dynamic_cast<qenSliderControl*>(FindControl(kShadeClipIntensity)))
        s2->MoveToValue(secondPercent);
    // The sliders and their texts start out enabled or disabled by switches 5 and 6, the
    // transparency and clip-plane boxes. HandleItem keeps them in step when those boxes are
    // clicked.
    EnableFirst(switches[5] != 0);
    EnableSecond(switches[6] != 0);
    EnableItem(kShadeEditEnvMap, envMapOn ? 1 : 0);
}

void qenRenderOptionsDlgC::EnableFirst(bool on) {
    EnableItem(kShadeIntensityText, on ? 1 : 0);
    EnableItem(kShadeIntensity, on ? 1 : 0);
}

void qenRenderOptionsDlgC::EnableSecond(bool on) {
    for (int32_t id : {kShadeClipIntensity, kShadeClipIntensityText, kShadeClipLabel})
        EnableItem(id, on ? 1 : 0);
}

// The controls are read back into the same members that CopyIn filled, and CopyOut hands them to
// the caller once DoModal has returned 1. Index -1 stands for a list without a selection.
void qenRenderOptionsDlgC::OnOk() {
    int16_t index[3] = {-1, -1, -1};
    const int32_t lists[3] = {kShadeStatic, kShadeDynamic, kShadeNow};
    for (int i = 0; i < 3; ++i)
        if (auto* l = dynamic_cast<qenBaseListControl*>(FindControl(lists[i])))
            l->GetCurSel(&index[i], nullptr, 0);
    // A mode list left without a choice keeps that mode; everything else is still taken.
    if (index[0] >= 0)
        mode[0] = index[0];
    if (index[1] >= 0)
        mode[1] = index[1];
    if (index[2] >= 0) {
        mode[2] = HeldOfNowIndex(index[2]);
        // Held 26 does not say which preset was chosen, so the row's text is stored as well, cut
        // to 255 characters as CopyIn does.
        if (index[2] >= 14) {
            std::string text;
            if (auto* l = dynamic_cast<qenDropDownControl*>(FindControl(kShadeNow)))
                l->GetSelectedText(&text);
            preset = text.substr(0, 255);
        }
    }
    const int32_t boxes[8] = {kShadeFlip, kShadeAntiAlias, kShadeZBufCurves, kShadeEyeClip, kShadeFacetEdges,
                              kShadeTransparency, kShadeClipPlanes, kShadeCulling};
    for (int i = 0; i < 8; ++i)
        if (auto* c = dynamic_cast<qenCheckBtnControl*>(FindControl(boxes[i])))
            switches[i] = c->IsChecked() ? 1 : 0;
    if (auto* c = dynamic_cast<qenCheckBtnControl*>(FindControl(kShadeEnvMap)))
        envMapOn = c->IsChecked() ? 1 : 0;
    double value = 0.0;
    // The first percentage is taken from its slider here, because OnSlider shows and applies that
    // value without storing it. The second one needs no reading, since OnSlider stores it with
    // every move.
    if (auto* s1 = dynamic_cast<qenSliderControl*>(FindControl(kShadeIntensity)); s1 && s1->GetValue(&value))
        firstPercent = static_cast<float>(value);
    End(1);
}

void qenRenderOptionsDlgC::RedrawView() {
    if (gAppContext)
        W2D_SelectWindow(gAppContext->activeWindow);
    if (gCurrentView)
        ViewClass::DrawView(gCurrentView);
}

// Both sliders act on the picture while they move: the value goes to its text, then to the alpha
// used for drawing, and the view is redrawn. The first text has no decimals and the second has
// one, so 37.5 on the second slider reads "37.5".
void qenRenderOptionsDlgC::OnSlider(int32_t id) {
    auto* slider = dynamic_cast<qenSliderControl*>(FindControl(id));
    double value = 0.0;
    if (!slider || !slider->GetValue(&value))
        return;
    if (id == kShadeIntensity) {
        SetItemText(kShadeIntensityText, PercentText(value, 0).c_str());
        SYS_SetAlphaA(value);
    } else {
        if (value >= 0)
            SetItemText(kShadeClipIntensityText, PercentText(value, 1).c_str());
        secondPercent = static_cast<float>(value);
        SYS_SetAlphaC(value);
    }
    RedrawView();
}

void qenRenderOptionsDlgC::OnEditEnvMap() {
    // The editor works on its own copy of the record. Leaving it with anything but 1 drops that
    // copy, and envMap keeps its former values.
    qenEnvMapDlg dlg(envMap, this, 0, 0x8000001u);
    if (dlg.DoModal() == 1)
        envMap = dlg.Record();
}

void qenRenderOptionsDlgC::HandleItem(int32_t id, qenEvent* e) {
    if (!e)
        return;
    if (id == kIdDialog && e->group == kEvGroupDlg && e->reason == kEvDlgShown) {
        // The base class handles the shown event first and the controls are filled after it.
        // Setting handled marks the event as dealt with.
        qenDialog::HandleItem(id, e);
        OnShow();
        e->handled = 1;
        return;
    }
    if (Pushed(e)) {
        if (id == kIdOk) {
            OnOk();
            e->handled = 1;
            return;
        }
        if (id == kIdCancel) {
            End(0);
            e->handled = 1;
            return;
        }
        if (id == kShadeEditEnvMap) {
            OnEditEnvMap();
            e->handled = 1;
            return;
        }
    }
    if (e->group == kEvGroupCheckBtn && e->reason == kEvCheckClicked) {
        auto* c = dynamic_cast<qenCheckBtnControl*>(FindControl(id));
        const bool on = c && c->IsChecked();
        if (id == kShadeTransparency) {
            EnableFirst(on);
            e->handled = 1;
            return;
        }
        if (id == kShadeClipPlanes) {
            EnableSecond(on);
            e->handled = 1;
            return;
        }
        if (id == kShadeEnvMap) {
            EnableItem(kShadeEditEnvMap, on ? 1 : 0);
            // Four negative fields mean that no environment map has been set up yet. Ticking the
            // box then opens the editor at once, while a record with at least one of these fields
            // set waits for the Edit button.
            if (on && envMap.ShaderType < 0 && envMap.ThicknessLevel < 0 && envMap.StripesOrientation < 0 &&
                envMap.UseObjectColor < 0)
                OnEditEnvMap();
            e->handled = 1;
            return;
        }
    }
    if ((id == kShadeIntensity || id == kShadeClipIntensity) && e->group == kEvGroupSlider && e->reason >= 2304 &&
        e->reason <= 2312) {
        OnSlider(id);
        e->handled = 1;
        return;
    }
    qenDialog::HandleItem(id, e);
}

qenDialog* RenderOptionsDlg_Current() { return gShadeDlg; }
qenZebraSettingsDlgC* ZebraSettingsDlg_Current() { return gZebraDlg; }
qenEnvMapDlg* EnvMapDlg_Current() { return gEnvDlg; }
qenFalseColorDlgC* FalseColorDlg_Current() { return gPlotDlg; }

int16_t RenderOptionsDlg_Run(ShadeOptionsValues* values) {
    if (!values)
        return 0;
    int16_t result = 0;
    {
        qenRenderOptionsDlgC dlg;
        if (!dlg.GetSysObj())
            return 0;
        // The values must be in the dialog before DoModal, because OnShow reads them from its
        // members. The caller's record is written after an answer of 1 and is otherwise left
        // alone. The inner block destroys the dialog before the function returns, which saves its
        // placement and clears gShadeDlg.
        dlg.CopyIn(*values);
        result = dlg.DoModal() == 1 ? 1 : 0;
        if (result)
            dlg.CopyOut(values);
    }
    return result;
}

// ---- environment map ---------------------------------------------------------------------------

namespace {

// Texts.
constexpr uint32_t kEnvTitleText = 5519, kClassText = 2839, kClassRowText = 5537, kShaderText = 2840,
                   kPictureFileText = 5520, kPlainColourText = 5521, kStripesText = 5522,
                   kObjectColourText = 4803, kArgumentsText = 2841, kValueText = 2842, kPreviewText = 2843,
                   kAutomaticText = 2850, kUpdateText = 2837, kNoAttributeText = 2854, kFileAttrText = 5523,
                   kColourAttrText = 5524, kThicknessAttrText = 5525, kDirectionAttrText = 5526;
constexpr uint32_t kPreviewShapeTexts[6] = {2844, 2845, 2846, 5261, 2848, 2849};

// Set while a page is being activated: what that does is no change of the user's.
bool gActivatingPage = false;

std::string EnvMapTitle() {
    // The menu item's text without its ellipsis.
    std::string title = Menu_Text(kEnvTitleText);
    while (!title.empty() && (title.back() == '.' || title.back() == ' '))
        title.pop_back();
    return title;
}

bool SelectedText(qenDialog* d, int32_t id, std::string* text) {
    // This answers false for a missing list, a failed query or no selected row, and leaves the
    // caller's string untouched then. Callers use the false answer to tell that nothing is
    // selected.
    auto* list = dynamic_cast<qenBaseListControl*>(d->FindControl(id));
    char buffer[256] = "";
    int16_t index = -1;
    if (!list || !list->GetSelectedIndex(&index, buffer, sizeof buffer) || index < 0)
        return false;
    *text = buffer;
    return true;
}

}  // namespace

// The timer fires once per activation, so Notify has to start it again for each further step of
// the countdown.
UpdateTimerEM::UpdateTimerEM(qenEnvMapDlg* owner) : qenTimer(nullptr, 6), owner_(owner) { oneShot = 1; }

// With the interval of one tenth of a second set by the dialog, ten steps make one second. The
// button's caption starts at 1.0 and goes down by a tenth with each firing. Starting again during
// a countdown sets it back to ten.
void UpdateTimerEM::StartCountdown() {
    count_ = 10;
    owner_->ShowCountdown(count_);
    SetActive(1);
}

void UpdateTimerEM::StopCountdown() {
    owner_->ShowCountdown(0);
    Stop();
}

void UpdateTimerEM::Notify(int32_t code) {
    if (code != kTimerFired) {
        qenTimer::Notify(code);
        return;
    }
    Stop();
    // The first firing takes the count from 10 to 9, shows 0.9 and starts the timer again. The
    // tenth brings it to 0, leaves the timer stopped and calls the dialog's Update. Codes other
    // than a firing go to the base class before the count is touched.
    if (--count_ > 0) {
        SetActive(1);
        owner_->ShowCountdown(count_);
        return;
    }
    count_ = 0;
    owner_->Update();
}

qenEnvMapDlg::qenEnvMapDlg(const RenderEnvMapSettings& record, qenUserObj* owner, uint32_t flags, uint32_t style)
    : qenDialog(owner, kDialogId, EnvMapTitle().c_str(), R(400, 400, 861, 652), style, flags,
                "Environment Map Settings"),
      record_(record),
      timer_(this) {
    // The order of the steps below matters. The controls must exist before they are filled, the
    // pages before one is selected, and the shader list before the attributes, because
    // FillAttributes reads the selected shader row. The page is then chosen from the selected
    // attribute, or none when nothing is selected.
    timer_.SetIntervalTenths(1);
    LoadPlacement(0x10000000u, nullptr);
    BuildControls();
    if (auto* classes = dynamic_cast<qenDropDownControl*>(FindControl(kClassList))) {
        classes->ResetList();
        classes->Add(Menu_Text(kClassRowText).c_str());
    }
    CreatePages();
    FillShaderTypes();
    FillAttributes();
    std::string attribute;
    if (SelectedText(this, kAttrList, &attribute))
        SelectPage(attribute.c_str());
    else
        SelectPage(nullptr);
    gEnvDlg = this;
}

qenEnvMapDlg::~qenEnvMapDlg() {
    if (gEnvDlg == this)
        gEnvDlg = nullptr;
    // No countdown step may reach the dialog while its pages go.
    TimerMgr().RemoveTimer(&timer_);
    // current_ points at one of the three pages deleted below and owns nothing itself, so it is
    // cleared first.
    current_ = nullptr;
    delete filePage_;
    delete colourPage_;
    delete stripePage_;
    filePage_ = nullptr;
    colourPage_ = nullptr;
    stripePage_ = nullptr;
    SavePlacement();
}

void qenEnvMapDlg::BuildControls() {
    auto text = [&](int32_t id, const std::string& t, Rect16 r) { AddControl(new qenTextControl(this, id, 0, t.c_str(), r)); };
    auto group = [&](int32_t id, uint32_t t, Rect16 r) {
        AddControl(new qenGroupControl(this, id, 0, Menu_Text(t).c_str(), r));
    };
    text(kClassLabel, Menu_Text(kClassText), R(8, 10, 60, 26));
    AddControl(new qenDropDownControl(this, kClassList, kTabStop | 0x20000000u, R(64, 6, 304, 120), nullptr, 0, 0));
    group(kShaderGroup, kShaderText, R(4, 34, 150, 142));
    AddControl(new qenListControl(this, kShaderList, kTabStop | 0x20000000u, R(10, 50, 144, 136), 0));
    AddControl(new qenCheckBtnControl(this, kObjectColour, kTabStop | 0x20000000u, Menu_Text(kObjectColourText).c_str(),
                                      R(160, 190, 300, 208)));
    HideItem(kObjectColour);
    if (auto* c = dynamic_cast<qenCheckBtnControl*>(FindControl(kObjectColour)))
        c->SetCheck(record_.UseObjectColor ? 1 : 0);
    group(kAttrGroup, kArgumentsText, R(154, 34, 304, 142));
    AddControl(new qenListControl(this, kAttrList, kTabStop | 0x20000000u, R(160, 50, 298, 136), 0));
    group(kValueGroup, kValueText, R(308, 34, 457, 216));
    group(kPreviewGroup, kPreviewText, R(4, 146, 304, 216));
    auto* shapes = new qenDropDownControl(this, kPreviewShape, kTabStop | 0x20000000u, R(10, 162, 150, 300), nullptr, 0, 0);
    AddControl(shapes);
    // The rows follow the order of kPreviewShapeTexts. No row is selected here; the first one is
    // chosen when the dialog is shown.
    for (uint32_t t : kPreviewShapeTexts)
        shapes->Add(Menu_Text(t).c_str());
    AddControl(new qenCheckBtnControl(this, kAutomatic, kTabStop | 0x20000000u, Menu_Text(kAutomaticText).c_str(),
                                      R(10, 190, 150, 208)));
    AddControl(new qenPushBtnControl(this, kUpdate, kTabStop | 0x20000000u, Menu_Text(kUpdateText).c_str(),
                                     R(160, 160, 298, 184)));
    text(kHint, "Help text goes here", R(8, 226, 290, 244));
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1 | kTabStop | 0x20000000u, Menu_Text(128).c_str(),
                                     R(300, 222, 376, 246)));
    AddControl(new qenPushBtnControl(this, kIdCancel, kTabStop, Menu_Text(129).c_str(), R(381, 222, 457, 246)));
}

// The dialog owns the three pages and deletes them in its destructor. The file page counts as
// current at first, so the first SelectPage deactivates it before it activates the page that fits
// the record.
void qenEnvMapDlg::CreatePages() {
    filePage_ = new qenStringCtrlEMPage(this);
    colourPage_ = new qenColorCtrlEMPage(this);
    stripePage_ = new qenThicknessCtrlEMPage(this);
    current_ = filePage_;
}

void qenEnvMapDlg::FillShaderTypes() {
    auto* list = dynamic_cast<qenListControl*>(FindControl(kShaderList));
    if (!list)
        return;
    list->ResetList();
    for (uint32_t t : {kPictureFileText, kPlainColourText, kStripesText})
        list->Add(Menu_Text(t).c_str());
    // The row number is the shader type: 0 picture file, 1 plain colour, 2 stripes, and HandleItem
    // stores the clicked row back the same way. A type outside 0 to 2 selects nothing, which makes
    // FillAttributes disable the attribute list.
    list->SetSelection(record_.ShaderType >= 0 && record_.ShaderType <= 2 ? int16_t(record_.ShaderType) : int16_t(-1));
}

// The kind is recognised by comparing the selected row's text with the menu texts, so the three
// shader texts must differ from one another. Picture file and plain colour have a single
// attribute, which is selected at once. Stripes have two, chosen by AttributeNum, where any value
// but 0 or 1 leaves the list without a selection.
void qenEnvMapDlg::FillAttributes() {
    auto* list = dynamic_cast<qenListControl*>(FindControl(kAttrList));
    if (!list)
        return;
    list->ResetList();
    std::string kind;
    if (!SelectedText(this, kShaderList, &kind)) {
        EnableItem(kAttrGroup, 0);
        EnableItem(kAttrList, 0);
        return;
    }
    EnableItem(kAttrGroup, 1);
    EnableItem(kAttrList, 1);
    // Redrawing is off while the rows are added and comes back on at the end, after every branch.
    // The early return for a missing selection happens before this point, so it cannot leave the
    // list frozen.
    list->SetRedraw(0);
    if (kind == Menu_Text(kPictureFileText)) {
        list->Add(Menu_Text(kFileAttrText).c_str());
        list->SelectByText(Menu_Text(kFileAttrText).c_str());
    } else if (kind == Menu_Text(kPlainColourText)) {
        list->Add(Menu_Text(kColourAttrText).c_str());
        list->SelectByText(Menu_Text(kColourAttrText).c_str());
    } else if (kind == Menu_Text(kStripesText)) {
        list->Add(Menu_Text(kThicknessAttrText).c_str());
        list->Add(Menu_Text(kDirectionAttrText).c_str());
        list->SetSelection(record_.AttributeNum == 0 || record_.AttributeNum == 1 ? int16_t(record_.AttributeNum)
                                                                                 : int16_t(-1));
    }
    list->SetRedraw(1);
}

// The old page is deactivated before the new one is looked up by the attribute's text. Thickness
// and direction share the stripe page in two modes, and the choice is noted in AttributeNum so
// that FillAttributes can restore it. A null attribute means that nothing is selected: the list
// gets a placeholder row, and the three items at the end are disabled.
void qenEnvMapDlg::SelectPage(const char* attribute) {
    if (current_)
        current_->Deactivate();
    current_ = nullptr;
    if (attribute) {
        qenCtrlEMPage* page = nullptr;
        const std::string a = attribute;
        if (a == Menu_Text(kFileAttrText)) {
            page = filePage_;
        } else if (a == Menu_Text(kColourAttrText)) {
            page = colourPage_;
        } else if (a == Menu_Text(kThicknessAttrText)) {
            page = stripePage_;
            record_.AttributeNum = 0;
            stripePage_->SetMode(0);
        } else if (a == Menu_Text(kDirectionAttrText)) {
            page = stripePage_;
            record_.AttributeNum = 1;
            stripePage_->SetMode(1);
        }
        if (page) {
            current_ = page;
            // Filling a page's controls can look like editing. While this flag is set,
            // MarkModified does nothing, so switching pages does not by itself start an update
            // through that call.
            gActivatingPage = true;
            page->SetAttrName(attribute);
            page->Activate(1, 1);
            gActivatingPage = false;
        }
    } else {
        if (auto* list = dynamic_cast<qenListControl*>(FindControl(kAttrList))) {
            list->ResetList();
            list->Add(Menu_Text(kNoAttributeText).c_str());
        }
        SetItemText(kValueGroup, Menu_Text(kValueText).c_str());
        SetHint(Menu_Text(kNoAttributeText).c_str());
    }
    if (current_)
        current_->Apply();
    const int16_t on = attribute ? 1 : 0;
    EnableItem(kAttrGroup, on);
    EnableItem(kValueGroup, on);
    EnableItem(kAttrList, on);
}

void qenEnvMapDlg::SetHint(const char* text) { SetItemText(kHint, text ? text : ""); }

// The number counts tenths of a second: 7 adds " 0.7" to the caption, 10 adds " 1.0", and 0
// restores the plain caption. StopCountdown uses that zero to clear the display.
void qenEnvMapDlg::ShowCountdown(int32_t n) {
    std::string caption = Menu_Text(kUpdateText);
    if (n != 0) {
        // Locale-free: always a point before the tenths.
        const int32_t tenths = n < 0 ? -n : n;
        char number[32];
        std::snprintf(number, sizeof number, " %s%d.%d", n < 0 ? "-" : "", tenths / 10, tenths % 10);
        caption += number;
    }
    SetItemText(kUpdate, caption.c_str());
}

// MarkModified ignores calls made while a page is being activated. SetModified has no such check,
// so code that knows of a real change calls it directly.
void qenEnvMapDlg::MarkModified() {
    if (!gActivatingPage)
        SetModified(1);
}

// The Update button follows the flag. With the automatic box ticked, every change stops the timer
// and begins the countdown again from ten, so a run of quick changes leads to one update, a second
// after the last of them. Clearing the flag does not touch the timer.
void qenEnvMapDlg::SetModified(int16_t flag) {
    modified_ = flag;
    EnableItem(kUpdate, flag ? 1 : 0);
    auto* automatic = dynamic_cast<qenCheckBtnControl*>(FindControl(kAutomatic));
    if (flag && automatic && automatic->IsChecked()) {
        timer_.Stop();
        timer_.SetIntervalTenths(1);
        timer_.StartCountdown();
    }
}

// The attribute counts only when a shader is selected too. The placeholder row that SelectPage
// puts into the list is therefore never taken for an attribute while no shader is chosen.
void qenEnvMapDlg::OnAttributeChanged() {
    std::string kind, attribute;
    if (SelectedText(this, kShaderList, &kind) && SelectedText(this, kAttrList, &attribute))
        SelectPage(attribute.substr(0, 63).c_str());
    else
        SelectPage(nullptr);
}

void qenEnvMapDlg::HandleItem(int32_t id, qenEvent* e) {
    if (!e)
        return;
    if (id == kDialogId && e->group == kEvGroupDlg) {
        if (e->reason == kEvDlgShown) {
            qenDialog::HandleItem(id, e);
            // Both drop-downs start on their first row once the base class has handled the event.
            // The dialog is then marked as modified and updated at once, so the preview does not
            // wait for a first change or for the countdown.
            for (int32_t list : {kClassList, kPreviewShape})
                if (auto* l = dynamic_cast<qenDropDownControl*>(FindControl(list)))
                    l->SetSelection(0);
            MarkModified();
            SetModified(1);
            Update();
            e->handled = 1;
            return;
        }
        if (e->reason == kEvDlgClose) {
            End(0);
            e->handled = 1;
            return;
        }
    }
    const bool pushed = Pushed(e);
    const bool selection = e->reason == kEvSelChange;
    const bool checked = e->group == kEvGroupCheckBtn && e->reason == kEvCheckClicked;
    if (pushed && id == kIdOk) {
        // Apply runs on the current page before the dialog ends, because the caller fetches the
        // result with Record() as soon as DoModal returns 1.
        if (current_)
            current_->Apply();
        End(1);
        e->handled = 1;
    } else if (pushed && id == kIdCancel) {
        End(0);
        e->handled = 1;
    } else if (checked && id == kObjectColour) {
        record_.UseObjectColor = record_.UseObjectColor ? 0 : 1;
        SetModified(1);
        e->handled = 1;
    } else if (selection && id == kShaderList) {
        int16_t row = -1;
        // The new type must be in the record and the attribute list refilled before
        // OnAttributeChanged looks at the selections. In another order it would choose a page by
        // the attribute of the previous shader.
        if (auto* l = dynamic_cast<qenListControl*>(FindControl(kShaderList)); l && l->GetSelectedIndex(&row, nullptr, 0))
            record_.ShaderType = row;
        FillAttributes();
        OnAttributeChanged();
        SetModified(1);
        e->handled = 1;
    } else if (selection && id == kAttrList) {
        OnAttributeChanged();
        e->handled = 1;
    } else if (selection && id == kPreviewShape) {
        MarkModified();
        e->handled = 1;
    } else if (checked && id == kAutomatic) {
        auto* automatic = dynamic_cast<qenCheckBtnControl*>(FindControl(kAutomatic));
        // Unticking the box ends a running countdown and restores the button's caption. Ticking it
        // starts one only if a change is still waiting, which modified_ tells.
        if (!automatic || !automatic->IsChecked()) {
            timer_.StopCountdown();
        } else if (modified_) {
            timer_.Stop();
            timer_.SetIntervalTenths(1);
            timer_.StartCountdown();
        }
        e->handled = 1;
    } else if (pushed && id == kUpdate) {
        Update();
        e->handled = 1;
    }
    // Events the dialog did not take go to the current page, and those the page leaves unhandled
    // go to the base class. This is how the controls of a page receive their events.
    if (!e->handled && current_)
        current_->HandleItem(id, e);
    if (!e->handled)
        qenDialog::HandleItem(id, e);
}

// ---- zebra ----------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kDarkShareText = 5828;  // "Dark share:"

// A stripe count as typed: a whole number, its magnitude when negative; 0 when unreadable.
int32_t CountOfText(const char* text) {
    // Fractions are cut off and the sign is dropped: "7.9" gives 7 and "-12" gives 12. Spaces
    // after the number are accepted, while "12a" gives 0. Larger numbers stop at 32767 so that the
    // result fits the 16-bit stripe count.
    char* end = nullptr;
    const double v = std::strtod(text ? text : "", &end);
    if (!text || end == text || !std::isfinite(v))
        return 0;
    while (*end == ' ')
        ++end;
    if (*end)
        return 0;
    return static_cast<int32_t>(std::min(std::fabs(std::trunc(v)), 32767.0));
}

}  // namespace

// The radius for an axis is one and a half times half the diagonal of the box's cross-section at
// right angles to that axis. A box of 8 by 6 by 0 has half sizes 4, 3 and 0, which gives 4.5 for
// X, 6 for Y and 7.5 for Z. A box that is inverted, infinite or as large as 1e20 is refused, and
// centre and radii stay as they were.
bool qenZebraSettingsDlgC::RadiiOfBox(const Pt3D& min, const Pt3D& max, Pt3D* centre, double radii[3]) {
    const double v[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
    for (double d : v)
        if (!std::isfinite(d) || std::fabs(d) >= 1e20)
            return false;
    if (min.x > max.x || min.y > max.y || min.z > max.z)
        return false;
    const Pt3D c((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
    const double hx = max.x - c.x, hy = max.y - c.y, hz = max.z - c.z;
    auto root = [](double a) { return a < 1e-14 ? 0.0 : std::sqrt(a); };
    radii[0] = 1.5 * root(hy * hy + hz * hz);
    radii[1] = 1.5 * root(hx * hx + hz * hz);
    radii[2] = 1.5 * root(hx * hx + hy * hy);
    *centre = c;
    return true;
}

namespace {

constexpr uint32_t kColourGroupText = 3602, kFirstColourText = 3600, kSecondColourText = 3601,
                   kZebraChannelTexts[3] = {548, 549, 550}, kZebraCloseText = 2221;
constexpr int8_t kZebraEscape = 5;  // the key code of Escape in the toolkit's key events
constexpr int32_t kZebraEdits[3] = {qenZebraSettingsDlgC::kRedEdit, qenZebraSettingsDlgC::kGreenEdit,
                                    qenZebraSettingsDlgC::kBlueEdit};
constexpr int32_t kZebraSliders[3] = {qenZebraSettingsDlgC::kRedSlider, qenZebraSettingsDlgC::kGreenSlider,
                                      qenZebraSettingsDlgC::kBlueSlider};
constexpr int32_t kZebraLabels[3] = {qenZebraSettingsDlgC::kRedLabel, qenZebraSettingsDlgC::kGreenLabel,
                                     qenZebraSettingsDlgC::kBlueLabel};

// A whole number as typed into a count or channel field; false for a text that is none.
bool ReadWhole(const char* text, double* value) {
    // Unlike CountOfText this keeps the sign and tells an unreadable text apart from zero. " 12.7
    // " gives 12 and "-5" gives -5, while an empty text or "12a" answers false and leaves *value
    // alone.
    if (!text)
        return false;
    while (*text == ' ' || *text == '\t')
        ++text;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || !std::isfinite(v))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end)
        return false;
    *value = std::trunc(v);
    return true;
}

}  // namespace

qenZebraSettingsDlgC::qenZebraSettingsDlgC(const char* title, ZebraSettings* settings, EntListClass* list,
                                           uint32_t style, uint32_t flags)
    : qenUpdateTimerDlgC(kIdDialog, title ? title : "", R(50, 50, 280, 325), 1, "ZebraNormPlotSettings", style,
                         flags),
      settings_(settings),
      list_(list) {
    if (settings) {
        count_ = settings->stripeCount;
        // The axis is held as the id of its radio button. The three ids are consecutive, so
        // axisRadio_ - kAxisX gives the 0, 1 or 2 that the settings and radii_ use. An axis other
        // than 1 or 2 counts as X.
        axisRadio_ = settings->axis == 1 ? kAxisY : settings->axis == 2 ? kAxisZ : kAxisX;
        radius_ = settings->radius;
        ratio_ = settings->darkRatio;
        centre_ = settings->centre;
        colour1_ = settings->darkColor;
        colour2_ = settings->lightColor;
        // All three axes start with the record's radius. It stays in force for each of them when
        // the list yields no usable box.
        for (double& r : radii_)
            r = settings->radius;
    }
    swatch1_ = R(12, 87, 24, 99);
    swatch2_ = R(118, 87, 130, 99);
    // -1 marks a row without a colour. The name functions skip such rows, so they do nothing
    // harmful to the colour if the colour table was missing when OnOpen ran.
    for (int32_t& entry : order_)
        entry = -1;
    LoadPlacement(0x10000000u, nullptr);
    constexpr uint32_t kGroupStart = 0x20000000u;
    AddControl(new qenTextControl(this, kStripesLabel, 0, Menu_Text(3598).c_str(), R(8, 7, 115, 24)));
    AddControl(new qenEditControl(this, kStripes, kTabStop | kGroupStart, "", R(120, 4, 170, 27)));
    AddControl(new qenGroupControl(this, kAxisGroup, 0, Menu_Text(3599).c_str(), R(4, 29, 226, 65)));
    const uint32_t axisTexts[3] = {2296, 2297, 2298};
    for (int i = 0; i < 3; ++i)
        AddControl(new qenRadioBtnControl(this, kAxisX + i, kTabStop | (i == 0 ? kGroupStart : 0u),
                                          Menu_Text(axisTexts[i]).c_str(), R(12 + 70 * i, 43, 78 + 70 * i, 59)));
    AddControl(new qenGroupControl(this, kColourGroup, 0, Menu_Text(kColourGroupText).c_str(), R(4, 69, 226, 211)));
    AddControl(new qenRadioBtnControl(this, kFirstColour, kTabStop | kGroupStart, Menu_Text(kFirstColourText).c_str(),
                                      R(28, 85, 112, 101)));
    AddControl(new qenRadioBtnControl(this, kSecondColour, kTabStop, Menu_Text(kSecondColourText).c_str(),
                                      R(134, 85, 220, 101)));
    AddControl(new qenDropDownControl(this, kNames, kTabStop | kGroupStart, R(16, 108, 214, 215), nullptr, 0, 0));
    for (int row = 0; row < 3; ++row) {
        const int top = 136 + 25 * row;
        AddControl(new qenTextControl(this, kZebraLabels[row], 0, Menu_Text(kZebraChannelTexts[row]).c_str(),
                                      R(16, top + 3, 60, top + 19)));
        AddControl(new qenEditControl(this, kZebraEdits[row], kTabStop | kGroupStart, "", R(62, top, 100, top + 21)));
        auto* slider = new qenSliderControl(this, kZebraSliders[row], kTabStop | kGroupStart, R(104, top, 214, top + 21));
        // The sliders work in whole positions from 0 to 255, the same range as a colour channel,
        // so a position needs no conversion when it is written to the colour.
        slider->SetPosRange(0, 255);
        slider->SetLineStep(4);
        slider->SetPageStep(32);
        AddControl(slider);
    }
    AddControl(new qenTextControl(this, kRatioLabel, 0, Menu_Text(kDarkShareText).c_str(), R(8, 221, 115, 238)));
    AddControl(new qenFloatControl(this, kRatio, kTabStop | kGroupStart, ratio_, R(120, 218, 170, 241)));
    AddControl(new qenPushBtnControl(this, kCloseButton, 0x1 | kTabStop | kGroupStart,
                                     Menu_Text(kZebraCloseText).c_str(), R(150, 246, 226, 270)));
    // The radii come from the entities' extents; a list without extents keeps the record's.
    Pt3D lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
    for (EntListElement* n = EntListClass::GetFirst(list); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        // The stored bounds, made when nothing needed them yet.
        if (!e || (!e->Extents && !EnsureExtentsCache(e)) || !e->Extents)
            continue;
        const Pt3D& a = e->Extents->modelMin;
        const Pt3D& b = e->Extents->modelMax;
        lo = Pt3D(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
        hi = Pt3D(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
    }
    // With no extents found, lo and hi still hold their starting values of 1e30 and -1e30.
    // RadiiOfBox refuses these, which leaves the record's centre and radius in place.
    RadiiOfBox(lo, hi, &centre_, radii_);
    gZebraDlg = this;
}

qenZebraSettingsDlgC::~qenZebraSettingsDlgC() {
    if (gZebraDlg == this)
        gZebraDlg = nullptr;
    SavePlacement();
}

// An id outside the three axes leaves the axis alone and just fetches its radius again, which is
// what OnOpen wants with SetAxis(0). The radius must follow the axis because the box has a
// different cross-section along each.
void qenZebraSettingsDlgC::SetAxis(int32_t radioId) {
    if (radioId >= kAxisX && radioId <= kAxisZ)
        axisRadio_ = radioId;
    radius_ = radii_[axisRadio_ - kAxisX];
}

// The reference leads into colour1_ or colour2_, whichever edited_ points at, so an assignment
// changes the dialog's copy directly. SelectColourTarget must have set edited_ before; OnOpen sees
// to that when the dialog is shown.
uint8_t& qenZebraSettingsDlgC::Channel(int row) {
    return row == 0 ? edited_->red : row == 1 ? edited_->green : edited_->blue;
}

void qenZebraSettingsDlgC::ShowChannel(int row) {
    if (qenControl* edit = FindControl(kZebraEdits[row]))
        edit->SetTextByProgram(std::to_string(Channel(row)).c_str());
}

void qenZebraSettingsDlgC::InvalidateSwatch(const Rect16& swatch) {
    if (!GetSysObj())
        return;
    // Windows leaves the right and bottom edges of a RECT out of the area, while the swatch's own
    // corners belong to it, hence the one added to both.
    const w32::RECT r{swatch.left, swatch.top, swatch.right + 1, swatch.bottom + 1};
    w32::InvalidateRect(GetSysObj(), &r, 0);
}

// Any other id keeps the present choice and refreshes everything that depends on it; OnOpen passes
// 0 for this. edited_ and editedSwatch_ must be set before the two calls at the end, because these
// read and write the colour through them.
void qenZebraSettingsDlgC::SelectColourTarget(int32_t radioId) {
    if (radioId == kFirstColour || radioId == kSecondColour)
        colourRadio_ = radioId;
    for (int32_t id : {kFirstColour, kSecondColour})
        if (auto* r = dynamic_cast<qenRadioBtnControl*>(FindControl(id)))
            r->SetChecked(id == colourRadio_ ? 1 : 0);
    edited_ = colourRadio_ == kSecondColour ? &colour2_ : &colour1_;
    editedSwatch_ = colourRadio_ == kSecondColour ? &swatch2_ : &swatch1_;
    SelectMatchingName();
    ReadPickedColour();
}

// The drop-down is sorted by name, so the search goes through order_, which gives the table index
// for a row. A colour whose name is in no row clears the selection, and ReadPickedColour then
// leaves the colour alone.
void qenZebraSettingsDlgC::SelectMatchingName() {
    auto* names = dynamic_cast<qenDropDownControl*>(FindControl(kNames));
    if (!names || !gNamedColorTable)
        return;
    const std::string name = gNamedColorTable->GetColorName(*edited_, 0);
    for (int i = 0; i < 256; ++i)
        if (order_[i] >= 0 && name == gNamedColorTable->At(order_[i]).name) {
            names->SetSelection(static_cast<int16_t>(i));
            return;
        }
    names->SetSelection(-1);
}

// A selected row replaces the edited colour with the table's colour and repaints its swatch.
// Without a selection or a table the colour stays, but the fields and sliders are brought up to
// date in both cases, which is why the loop stands outside the condition.
void qenZebraSettingsDlgC::ReadPickedColour() {
    auto* names = dynamic_cast<qenDropDownControl*>(FindControl(kNames));
    int16_t row = -1;
    if (names && gNamedColorTable && names->GetSelectedIndex(&row, nullptr, 0) && row >= 0 && row < 256 &&
        order_[row] >= 0) {
        int16_t found = 0;
        const RGB8 picked = gNamedColorTable->GetColor(order_[row], &found);
        if (found) {
            *edited_ = picked;
            InvalidateSwatch(*editedSwatch_);
        }
    }
    for (int r = 0; r < 3; ++r) {
        ShowChannel(r);
        if (auto* slider = dynamic_cast<qenSliderControl*>(FindControl(kZebraSliders[r])))
            slider->MoveTo(Channel(r));
    }
}

void qenZebraSettingsDlgC::OnOpen() {
    if (auto* names = dynamic_cast<qenDropDownControl*>(FindControl(kNames)); names && gNamedColorTable) {
        const NamedColorTable& table = *gNamedColorTable;
        // The table itself stays unsorted; its indices are sorted by name instead. If entry 5 has
        // the first name in byte order, order_[0] becomes 5 and row 0 shows that name. All 256
        // entries are listed, so a row number always has its place in order_.
        for (int32_t i = 0; i < 256; ++i)
            order_[i] = i;
        std::sort(std::begin(order_), std::end(order_),
                  [&table](int32_t a, int32_t b) { return std::strcmp(table.At(a).name, table.At(b).name) < 0; });
        names->ResetList();
        names->SetRedraw(0);
        for (int32_t index : order_)
            names->Add(table.At(index).name);
        names->SetRedraw(1);
    }
    SetItemText(kStripes, std::to_string(count_).c_str());
    for (int32_t id = kAxisX; id <= kAxisZ; ++id)
        if (auto* r = dynamic_cast<qenRadioBtnControl*>(FindControl(id)))
            r->SetChecked(id == axisRadio_ ? 1 : 0);
    SetAxis(0);
    SelectColourTarget(0);
    // The timer starts last, after the fields, the axis and the colour target are set, so the
    // first tick finds a complete state.
    UpdateTimer().SetActive(1);
}

// Closing hides the window and raises the break flag for the input loop that is waiting. The
// dialog object stays alive here, and its destructor does the saving of the placement.
void qenZebraSettingsDlgC::Close() {
    Hide();
    gBreakFlag = 1;
}

// Changes made in the controls collect in the dialog's members and reach the shared settings here,
// all at once and only when something is dirty. The drawing mode goes back to the static one,
// which ends the dynamic mode set while the dialog was moved. Invalidating the window then brings
// the new stripes to the screen.
void qenZebraSettingsDlgC::TimerTick(int16_t) {
    if (!dirty_ || !settings_)
        return;
    settings_->SetStripeCount(count_);
    settings_->SetAxis(static_cast<int16_t>(axisRadio_ - kAxisX));
    settings_->darkColor = colour1_;
    settings_->lightColor = colour2_;
    settings_->SetRadius(radius_);
    settings_->SetCentre(centre_);
    settings_->SetDarkRatio(ratio_);
    if (gRenderOptions)
        gRenderOptions->DrawingMode = gRenderOptions->StaticMode;
    if (gAppContext)
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    dirty_ = 0;
}

void qenZebraSettingsDlgC::OnChannelEdit(int row) {
    qenControl* edit = FindControl(kZebraEdits[row]);
    char buffer[64] = "";
    if (edit)
        edit->GetText(buffer, sizeof buffer);
    double typed = 0.0;
    const bool readable = ReadWhole(buffer, &typed);
    // A text the program wrote is told from a typed one by the control's changed flag or by echo_,
    // which OnChannelSlider sets around its own write. Both marks are used up here, so the next
    // keystroke counts as typed.
    const bool byProgram = (edit && edit->IsChanged()) || echo_[row];
    if (edit)
        edit->ClearChanged();
    echo_[row] = 0;
    if (!readable)
        return;
    // What the field gives is what its slider shows: 0..255.
    const int value = static_cast<int>(std::clamp(typed, 0.0, 255.0));
    auto* slider = dynamic_cast<qenSliderControl*>(FindControl(kZebraSliders[row]));
    // After a program write the colour already holds the value, so only the slider follows. A
    // typed value goes the other way: it changes the colour, then the slider, swatch and name, and
    // marks the dialog dirty. Typing 300 stores 255, and -5 stores 0.
    if (byProgram) {
        if (slider)
            slider->MoveTo(value);
        return;
    }
    if (value == Channel(row))
        return;
    Channel(row) = static_cast<uint8_t>(value);
    if (slider)
        slider->MoveTo(value);
    InvalidateSwatch(*editedSwatch_);
    SelectMatchingName();
    dirty_ = 1;
}

void qenZebraSettingsDlgC::OnChannelSlider(int row, qenEvent* e) {
    // The timer stands still while the slider moves, so the settings are not written in the middle
    // of a drag. Reasons 2304 and 2310 start it again; the others update the field and the swatch
    // and leave it stopped.
    UpdateTimer().Stop();
    if (e->reason == 2310) {
        SelectMatchingName();
        UpdateTimer().SetActive(1);
        return;
    }
    auto* slider = dynamic_cast<qenSliderControl*>(FindControl(kZebraSliders[row]));
    const int32_t position = Slider_ChannelPosition(slider, e);
    Channel(row) = static_cast<uint8_t>(position);
    // ShowChannel sets off the text handler, which would take the text for typing and treat it as
    // a new colour value. echo_ is therefore set just for the length of the call and cleared even
    // if no handler ran.
    echo_[row] = 1;
    ShowChannel(row);
    echo_[row] = 0;
    if (e->reason == 2304) {
        SelectMatchingName();
        dirty_ = 1;
        UpdateTimer().SetActive(1);
    }
    InvalidateSwatch(*editedSwatch_);
}

void qenZebraSettingsDlgC::HandleItem(int32_t id, qenEvent* e) {
    if (!e)
        return;
    // Escape on the dialog or any of its controls closes it as the close box does.
    if (e->group == kEvGroupBasic && e->reason == kEvKeyDown && e->key == kZebraEscape) {
        Close();
        e->handled = 1;
        return;
    }
    if (id == kIdDialog && e->group == kEvGroupDlg) {
        if (e->reason == kEvDlgShown) {
            qenDialog::HandleItem(id, e);
            OnOpen();
            e->handled = 1;
        } else if (e->reason == kEvDlgClose) {
            Close();
            e->handled = 1;
        } else if (e->reason == kEvDlgPaint) {
            const RGB8 black(0, 0, 0);
            for (auto [colour, swatch] : {std::pair{&colour1_, &swatch1_}, std::pair{&colour2_, &swatch2_}}) {
                W2D_SetColor(colour);
                W2D_FillRect(2, swatch->left, swatch->top, swatch->right, swatch->bottom, 0);
                W2D_SetColor(&black);
                W2D_FillRect(5, swatch->left, swatch->top, swatch->right, swatch->bottom, 0);
            }
            e->handled = 1;
        } else if (e->reason == kEvDlgMoved) {
            // While the dialog is being moved the view is drawn in the dynamic mode. Marking the
            // dialog dirty makes the next tick switch back to the static mode and redraw, even
            // though no setting has changed.
            UpdateTimer().Stop();
            if (gRenderOptions && gRenderOptions->DrawingMode != gRenderOptions->DynamicMode)
                gRenderOptions->DrawingMode = gRenderOptions->DynamicMode;
            dirty_ = 1;
            UpdateTimer().SetActive(1);
            e->handled = 1;
        } else {
            qenDialog::HandleItem(id, e);
        }
        return;
    }
    if (id == kCloseButton && Pushed(e)) {
        Close();
        e->handled = 1;
        return;
    }
    for (int row = 0; row < 3; ++row)
        if (id == kZebraSliders[row] && e->group == kEvGroupSlider && e->reason >= 2304 && e->reason <= 2312) {
            OnChannelSlider(row, e);
            e->handled = 1;
            return;
        }
    const bool text = e->reason == kEvTextChange;
    const bool radio = e->reason == kEvRadioClicked;
    const bool channel = text && (id == kRedEdit || id == kGreenEdit || id == kBlueEdit);
    if ((id == kStripes && text) || (id == kRatio && text) || (id >= kAxisX && id <= kAxisZ && radio) ||
        ((id == kFirstColour || id == kSecondColour) && radio) || (id == kNames && e->reason == kEvSelChange) ||
        channel) {
        // The next write comes a whole second after this change.
        UpdateTimer().Stop();
        if (id == kStripes) {
            char buffer[64] = "";
            GetItemText(kStripes, buffer, sizeof buffer);
            const int32_t n = CountOfText(buffer);
            qenControl* c = FindControl(kStripes);
            // A count the program wrote, as OnOpen does, is taken over without marking anything
            // dirty. For a typed one, 0 means unreadable and is ignored, and 1 is raised to 2. The
            // field keeps what was typed; only count_ is corrected.
            if (c && c->IsChanged()) {
                count_ = static_cast<int16_t>(n);
            } else if (n != 0 && n != count_) {
                // A count reads as at least two stripes.
                count_ = static_cast<int16_t>(std::max<int32_t>(n, 2));
                dirty_ = 1;
            }
        } else if (id == kRatio) {
            double v = 0.0;
            // The dark share has to lie strictly between 0 and 1. Values such as 0, 1 or 1.5 are
            // passed over while typing, and the last valid share stays in use.
            if (GetItemDouble(kRatio, &v) && v > 0.0 && v < 1.0 && v != ratio_) {
                ratio_ = v;
                dirty_ = 1;
            }
        } else if (id == kFirstColour || id == kSecondColour) {
            // A click on the colour that is already chosen does nothing, so its fields are not
            // reloaded.
            if (id != colourRadio_)
                SelectColourTarget(id);
        } else if (id == kNames) {
            ReadPickedColour();
            dirty_ = 1;
        } else if (channel) {
            OnChannelEdit(id == kRedEdit ? 0 : id == kGreenEdit ? 1 : 2);
        } else if (id != axisRadio_) {
            // The clicked button is checked and the other two are cleared by hand, so exactly one
            // axis is shown as chosen. SetAxis then takes the radius that belongs to the new axis.
            if (auto* r = dynamic_cast<qenRadioBtnControl*>(FindControl(id)); r && !r->IsChecked())
                r->SetChecked(1);
            for (int32_t other = kAxisX; other <= kAxisZ; ++other)
                if (other != id)
                    if (auto* r = dynamic_cast<qenRadioBtnControl*>(FindControl(other)))
                        r->SetChecked(0);
            SetAxis(id);
            dirty_ = 1;
        }
        UpdateTimer().SetActive(1);
        e->handled = 1;
        return;
    }
    qenDialog::HandleItem(id, e);
}

// ---- false-colour plots -------------------------------------------------------------------------

namespace {

// The unset minimum lies above the unset maximum. The pair thus marks a range nobody has stored
// and is also the starting point of the search in AccumulateRange, where the first ordinary value
// replaces both ends.
constexpr double kUnsetMinimum = 1e12, kUnsetMaximum = -1e12;
constexpr int32_t kDraftPlot = 4;
constexpr int32_t kDialogItem = 1;  // the dialog's own events as the base handlers see them
constexpr int16_t kStripCursor = 122;
constexpr int8_t kToolkitEscape = 5;  // the key code of Escape in the toolkit's key events
// Texts.
constexpr uint32_t kMiddleText = 3561, kCurvatureTitle = 3562, kModeGroupText = 3563,
                   kFirstModeText = 3564, kDraftTitle = 1030;

// The markers are compared exactly, since they are stored and read back unchanged. One unset end
// is enough to make the whole range count as unset, and ComputeRange then finds both ends itself.
bool RangeSet(double minimum, double maximum) {
    return minimum != kUnsetMinimum && maximum != kUnsetMaximum;
}

// Solids and surfaces of this class are the entities with plot buffers. Null for anything else
// keeps it out of GatherEntities and out of the colouring.
MeshBuffers* PlotBuffers(EntData* e) {
    if (!e)
        return nullptr;
    if (auto* s = dynamic_cast<SolidClass*>(e))
        return &s->MeshBufs;
    if (auto* a = dynamic_cast<ASurfClass*>(e))
        return &a->MeshBufs;
    return nullptr;
}

struct Mesh {
    MeshFace* facets = nullptr;
    int32_t vertexCount = 0, facetCount = 0, normalCount = 0;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
};

Mesh MeshOf(EntData* e) {
    Mesh m;
    GetMeshArrays(e, &m.facets, &m.vertexCount, &m.facetCount, &m.normalCount, &m.vertices,
                  &m.normals, 2);
    return m;
}

void* ZeroedArray(size_t bytes) {
    void* p = MemAlloc(bytes);
    if (p)
        std::memset(p, 0, bytes);
    return p;
}

// The plot's colour array of the mesh (made zeroed when missing); arrays made for another
// mesh are dropped first. With curvatures, the curvature pairs as well.
void EnsurePlotArrays(EntData* e, int32_t n, const float* vertices, int colourIndex,
                      bool curvatures) {
    MeshBuffers* b = PlotBuffers(e);
    if (!b || n <= 0)
        return;
    // b->value holds the vertex count the arrays were made for. A different count frees them,
    // because loops over the new mesh would otherwise run past their ends. The new count is
    // recorded at the end of the function.
    if (b->value != n)
        b->Free();
    // Colours take three bytes for each vertex. Curvatures take sixteen, two doubles, so a mesh of
    // 1000 vertices needs 3000 and 16000 bytes. The curvatures are evaluated when their array is
    // created and reused afterwards, which keeps repeated ticks cheap. A failed allocation leaves
    // a null pointer that ColorEntity tests for.
    if (!b->arrays[colourIndex])
        b->arrays[colourIndex] = ZeroedArray(3 * static_cast<size_t>(n));
    if (curvatures && !b->arrays[MESHBUF_EVALUATIONS]) {
        b->arrays[MESHBUF_EVALUATIONS] = ZeroedArray(16 * static_cast<size_t>(n));
        if (b->arrays[MESHBUF_EVALUATIONS] && vertices)
            GEI_EvalFacePoints(e, n, static_cast<double*>(b->arrays[MESHBUF_EVALUATIONS]), nullptr,
                               vertices, nullptr);
    }
    b->value = n;
}

void RedrawCurrentView() {
    const int16_t window = gAppContext ? gAppContext->activeWindow : -1;
    if (window > 0)
        SelectDrawWindow(window, 0);
    if (gCurrentView)
        ViewClass::DrawView(gCurrentView, gRenderOptions ? gRenderOptions->DrawingMode : 1, 1, 1,
                            nullptr);
}

std::string Text(uint32_t id) { return Menu_Text(id); }

void SetNamedColour(int16_t index) {
    const RGB8 c = gNamedColorTable ? gNamedColorTable->GetColor(index)
                                    : (index == 2 ? RGB8(255, 0, 0)
                                                  : index == 8 ? RGB8(255, 255, 0) : RGB8(0, 0, 0));
    W2D_SetColor(&c);
}

// A program write: its text-change handler runs at once; the flag is cleared afterwards even
// when the text did not change (then no handler ran), so that typing is never taken for it.
void WriteNumber(qenControl* c, double value) {
    // The order matters: the handler that runs inside SetDouble needs the changed flag to
    // recognise a program write, so the flag may be cleared only after it.
    if (!c)
        return;
    c->SetDouble(value, 0);
    c->ClearChanged();
}

bool Inside(const Rect16& r, int16_t x, int16_t y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

qenFalseColorDlgC::qenFalseColorDlgC(int32_t id, const char* title, EntListClass* list,
                                     const Rect16& dialogRect, const Rect16& plotRect,
                                     const char* iniName, int16_t reverseRamp, uint32_t style,
                                     uint32_t flags)
    : qenUpdateTimerDlgC(id, title, dialogRect, 1, iniName, flags, style),
      reverseRamp_(reverseRamp) {
    // The caller's entities by id: the caller's list may be gone long before the dialog.
    for (EntListElement* n = EntListClass::GetFirst(list); n; n = n->GetNext())
        if (EntData* e = n->GetEnt()) {
            Listed l;
            l.ref.Set(e);
            l.entity = e;
            listed_.push_back(l);
        }
    // The layout, in 16-bit arithmetic with truncating division.
    Rect16 r = plotRect;
    // An inverted plot rectangle means that the caller names none, and the layout then uses the
    // whole dialog. The draft-angle plot does this with {0, 0, -1, -1}.
    if (r.left <= r.right && r.top <= r.bottom) {
        Rect16_Inset(r, 2, 4, 0);
    } else {
        r = dialogRect;
        Rect16_Inset(r, 6, 6, 0);
    }
    plot_ = r;
    Rect16 box{static_cast<int16_t>(r.left - 2), r.top, r.right, static_cast<int16_t>(r.top + 15)};
    const Rect16 check = box;
    // Edges are inclusive, so heights need the added one. Starting at top t, the check box covers
    // t to t + 15, the first button t + 19 to t + 50 and the second t + 54 to t + 85. The legend
    // begins at t + 88.
    int16_t h = static_cast<int16_t>(box.bottom - box.top + 1);
    box.top = static_cast<int16_t>(box.top + h + 3);
    box.bottom = static_cast<int16_t>(box.top + 2 * h - 1);
    const Rect16 recalculate = box;
    h = static_cast<int16_t>(box.bottom - box.top + 1);
    box.top = static_cast<int16_t>(box.top + h + 3);
    box.bottom = static_cast<int16_t>(box.bottom + h + 3);
    const Rect16 recalculateAll = box;
    r.top = static_cast<int16_t>(box.bottom + 3);
    // The number fields get at most 55 pixels, the colour strip at most 20, and the histogram what
    // remains. For a width of 109 this is w1 = 55, w2 = (109 - 3 - 55) / 3 = 17 and d = 34.
    const int16_t W = static_cast<int16_t>(r.right - r.left + 1);
    const int16_t w1 = std::min<int16_t>(static_cast<int16_t>(W * 3 / 4), 55);
    const int16_t w2 = std::min<int16_t>(static_cast<int16_t>((W - 3 - w1) / 3), 20);
    const int16_t d = static_cast<int16_t>(W - 3 - w1 - w2);
    histogram_ = Rect16{r.left, r.top, static_cast<int16_t>(r.left + d), r.bottom};
    strip_ = Rect16{static_cast<int16_t>(r.left + d + 2), r.top,
                    static_cast<int16_t>(r.left + d + 2 + w2), r.bottom};
    // A dialog too small for a legend still gets one row and one column.
    if (strip_.bottom < strip_.top)
        strip_.bottom = histogram_.bottom = strip_.top;
    if (strip_.right < strip_.left)
        strip_.right = strip_.left;
    if (histogram_.right < histogram_.left)
        histogram_.right = histogram_.left;
    const int16_t stripHeight = static_cast<int16_t>(strip_.bottom - strip_.top + 1);
    Rect16 maxRect{static_cast<int16_t>(strip_.right + 3), strip_.top, r.right,
                   static_cast<int16_t>(strip_.top + 20)};
    Rect16 middleRect = maxRect;
    Rect16_Offset(middleRect, 0, stripHeight / 2 - 6);
    Rect16 minRect{static_cast<int16_t>(strip_.right + 3), static_cast<int16_t>(strip_.bottom - 20),
                   r.right, strip_.bottom};
    // There is one counter for each pixel row of the legend, and the ramp has as many colours. A
    // row number from MapValueToColor can therefore address a counter, a colour and a screen line
    // alike, so the two heights must stay equal.
    counts_.assign(static_cast<size_t>(histogram_.bottom - histogram_.top + 1), 0u);
    BuildColorRamp(stripHeight, reverseRamp_);

    // Default settings stand in when there are no current ones, so the check box below can be set
    // without a further test.
    AnalysisDisplaySettings fresh;
    const AnalysisDisplaySettings& a = gCurrentAnalysisSettings ? *gCurrentAnalysisSettings : fresh;
    auto* selectedOnly = new qenCheckBtnControl(this, kSelectedOnly, kCtlTabStop, "Selected Only",
                                                check);
    AddControl(selectedOnly);
    selectedOnly->SetCheck(a.flag ? 1 : 0);
    AddControl(new qenPushBtnControl(this, kRecalculate, kCtlTabStop, "Recalculate", recalculate));
    AddControl(new qenPushBtnControl(this, kRecalculateAll, kCtlTabStop, "Recalculate All",
                                     recalculateAll));
    AddControl(new qenEditControl(this, kMaximum, kCtlTabStop | kCtlGroup, "", maxRect));
    AddControl(new qenTextControl(this, kMiddle, 0, Text(kMiddleText).c_str(), middleRect));
    AddControl(new qenEditControl(this, kMinimum, kCtlTabStop, "", minRect));
    gPlotDlg = this;
}

qenFalseColorDlgC::~qenFalseColorDlgC() {
    if (gPlotDlg == this)
        gPlotDlg = nullptr;
    SavePlacement();
    // The state of the box is kept for the next plot dialog, whose constructor and Show read it
    // from the same flag.
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->flag = SelectedOnly() ? 1 : 0;
}

void qenFalseColorDlgC::BuildColorRamp(int16_t rows, int16_t reverse) {
    // Four quarters: blue to cyan, cyan to green, green to yellow, yellow to red; the first
    // rows mod 4 quarters take one row more.
    const int16_t H = rows > 0 ? rows : 1;
    ramp_.assign(static_cast<size_t>(H), RGB8());
    int k = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        // The remainder goes to the first quarters: 10 rows are split 3, 3, 2, 2. Within a quarter
        // of three rows the changing channel takes 0, 85 and 170; the full 255 is left to the
        // first row of the next quarter, so no colour is repeated at the seam.
        const int q = H / 4 + (quarter < H % 4 ? 1 : 0);
        for (int i = 0; i < q; ++i, ++k) {
            const auto c = static_cast<uint8_t>(255 * i / q);
            RGB8 colour;
            switch (quarter) {
            case 0: colour = RGB8(0, c, 255); break;
            case 1: colour = RGB8(0, 255, static_cast<uint8_t>(255 - c)); break;
            case 2: colour = RGB8(c, 255, 0); break;
            default: colour = RGB8(255, static_cast<uint8_t>(255 - c), 0); break;
            }
            // The ramp is indexed from the low end of the range upwards. Reversed, the same
            // colours are stored from the far end, so low values come out red and high ones blue.
            ramp_[static_cast<size_t>(reverse ? H - 1 - k : k)] = colour;
        }
    }
}

bool qenFalseColorDlgC::SelectedOnly() const {
    auto* box = dynamic_cast<qenCheckBtnControl*>(
        const_cast<qenFalseColorDlgC*>(this)->FindControl(kSelectedOnly));
    return box && box->IsChecked();
}

void qenFalseColorDlgC::Show() {
    if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kSelectedOnly)))
        box->SetCheck(gCurrentAnalysisSettings && gCurrentAnalysisSettings->flag ? 1 : 0);
    // The flag must be set before the modal loop starts. From then on PlotEntities takes listed
    // entities by their ids alone and no longer uses the raw pointers kept from construction.
    shown_ = true;
    DoModal();
}

// Besides choosing a colour, the call counts the value for the histogram, so it must run once per
// vertex, after Recolor has cleared the counters. With 101 rows and a range of 0 to 10, the value
// 2.5 falls in row 25. A value that is not finite, or a range narrower than 1e-6, gives the middle
// row, and a non-finite value is not counted.
RGB8 qenFalseColorDlgC::MapValueToColor(double value, double minimum, double maximum) {
    const int32_t last = static_cast<int32_t>(counts_.size()) - 1;
    int32_t row = 0;
    const bool finite = std::isfinite(value);
    if (!finite || std::fabs(maximum - minimum) < 1e-6)
        row = last / 2;
    else if (value >= maximum)
        row = last;
    else if (value <= minimum)
        row = 0;
    else
        row = static_cast<int32_t>(last * (value - minimum) / (maximum - minimum));
    row = std::clamp(row, 0, last);
    if (finite) {
        const uint32_t count = ++counts_[static_cast<size_t>(row)];
        // The end rows collect every clamped value and never set the scale.
        if (count > largest_ && row != 0 && row != last)
            largest_ = count;
    }
    // The row picked with the mouse is coloured black, which shows where on the model its values
    // lie. -1 matches no row and switches this off.
    if (row == highlighted_)
        return RGB8(0, 0, 0);
    const int32_t rampRow = std::clamp(row, 0, static_cast<int32_t>(ramp_.size()) - 1);
    return ramp_[static_cast<size_t>(rampRow)];
}

// Before the dialog is shown all listed entities count. Afterwards only those whose reference
// still finds an entity do.
int32_t qenFalseColorDlgC::ListedCount() const {
    int32_t n = 0;
    for (const Listed& l : listed_)
        n += (l.ref.Get() || !shown_) ? 1 : 0;
    return n;
}

void qenFalseColorDlgC::GatherEntities(std::vector<EntData*>* out) {
    out->clear();
    // With Selected Only ticked the result stays empty on purpose: PlotEntities then falls back to
    // the entities the dialog was opened with. Without the tick, the document's live entities that
    // have this plot switched on are gathered.
    if (SelectedOnly())
        return;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && !e->IsDeleted(255) && !e->Header.consumed && PlotBuffers(e) && IsPlotted(e))
            out->push_back(e);
    }
}

void qenFalseColorDlgC::PlotEntities(std::vector<EntData*>* out) {
    // The listed entities are used both for Selected Only and when the document has no entity with
    // this plot switched on.
    GatherEntities(out);
    if (!out->empty())
        return;
    for (const Listed& l : listed_) {
        // Once shown, an entity is looked up again: the user may have deleted it meanwhile.
        // Before that (the silent use inside the caller's scope) the caller's entity stands,
        // which may be a member not listed in the document itself.
        EntData* e = l.ref.Get();
        if (!e && !shown_)
            e = l.entity;
        if (e)
            out->push_back(e);
    }
}

void qenFalseColorDlgC::ComputeRange(double* minimum, double* maximum) {
    double lo = kUnsetMinimum, hi = kUnsetMaximum;
    GetStoredRange(&lo, &hi);
    // A stored range is returned as it is, and only an unset one is worked out from the values.
    // The loop runs in both cases because PrepareEntity has to create the plot arrays. If no
    // entity contributes, the result is still the unset pair, with the minimum above the maximum,
    // and Recolor turns that away.
    const bool automatic = !RangeSet(lo, hi);
    if (automatic) {
        lo = kUnsetMinimum;
        hi = kUnsetMaximum;
    }
    std::vector<EntData*> entities;
    PlotEntities(&entities);
    for (EntData* e : entities) {
        if (!e || e->IsDeleted(255) || e->Header.consumed)
            continue;
        const Mesh m = MeshOf(e);
        if (m.facetCount > 0 && m.vertices)
            PrepareEntity(m.vertexCount, reinterpret_cast<const float*>(m.vertices), e);
        MeshBuffers* b = PlotBuffers(e);
        // Values of an earlier mesh are never read with this one's count.
        if (automatic && b && m.vertexCount > 0 && b->value == m.vertexCount)
            AccumulateRange(&lo, &hi, m.vertexCount,
                            static_cast<const double*>(b->arrays[MESHBUF_EVALUATIONS]));
    }
    *minimum = lo;
    *maximum = hi;
}

void qenFalseColorDlgC::Recolor(double minimum, double maximum) {
    // This also catches the unset range, so the counters and colours of the last valid one remain.
    if (maximum < minimum)
        return;
    std::fill(counts_.begin(), counts_.end(), 0u);
    largest_ = 0.0;
    // A change waiting for the redraw recolours every plotted entity of the document.
    auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kSelectedOnly));
    // GatherEntities reads the check box itself, so it is unticked for the length of the query and
    // ticked again before any colouring. The user's choice is the same afterwards.
    const bool restore = redrawPending_ && box && box->IsChecked();
    if (restore)
        box->SetCheck(0);
    std::vector<EntData*> entities;
    PlotEntities(&entities);
    if (restore)
        box->SetCheck(1);
    for (EntData* e : entities)
        if (e)
            ColorEntity(e, minimum, maximum);
    // The legend depends on the counters just filled, so the dialog's window is redrawn with them.
    // The model view is not redrawn here; TimerTick does that when redrawPending_ is set.
    if (GetSysObj())
        Win_RedrawWindow(GetSysObj(), 1);
}

void qenFalseColorDlgC::ShowMiddle() {
    WriteNumber(FindControl(kMiddle), (maximum_ + minimum_) / 2.0);
}

void qenFalseColorDlgC::TimerTick(int16_t redraw) {
    double lo = 0, hi = 0;
    ComputeRange(&lo, &hi);
    // The new range is compared with the last computed one and not with the fields. A range the
    // user typed or clicked therefore stays until the computed range itself changes. A new range
    // recolours the entities before the fields are written, so the text handlers find minimum_ and
    // maximum_ already up to date.
    if (std::fabs(lo - lastMinimum_) >= 1e-8 || std::fabs(hi - lastMaximum_) >= 1e-8) {
        redrawPending_ = redraw;
        lastMinimum_ = minimum_ = lo;
        lastMaximum_ = maximum_ = hi;
        Recolor(lo, hi);
        WriteNumber(FindControl(kMaximum), hi);
        ShowMiddle();
        WriteNumber(FindControl(kMinimum), lo);
    }
    // A waiting redraw is carried out when this tick allows one and is dropped otherwise. The view
    // is thus drawn at most once per tick, however many changes came before it.
    redrawPending_ = redrawPending_ && redraw ? 1 : 0;
    if (redrawPending_) {
        RedrawCurrentView();
        redrawPending_ = 0;
    }
}

// The last computed range is reset as well, so the next TimerTick sees a difference and applies
// the range it finds.
void qenFalseColorDlgC::ForgetRange() {
    lastMinimum_ = minimum_ = kUnsetMinimum;
    lastMaximum_ = maximum_ = kUnsetMaximum;
}

// Storing the unset pair makes ComputeRange measure the values again. The tick is called directly
// so that the new range appears at once and does not wait for the timer.
void qenFalseColorDlgC::OnRecalculate(int8_t all) {
    SetStoredRange(kUnsetMinimum, kUnsetMaximum, all);
    ForgetRange();
    TimerTick(1);
}

// The modal loop ends through End, and an input loop such as FalseColorDlg_ReadUntilClosed ends
// through the break flag. Both are served because the dialog can be used with either.
void qenFalseColorDlgC::Close() {
    End(0);
    Hide();
    gBreakFlag = 1;
}

void qenFalseColorDlgC::OnRangeChanged(int32_t id, qenEvent* e) {
    qenTimer& timer = UpdateTimer();
    // The timer is stopped for the length of the change and started again only if it was running,
    // so a dialog without a running timer does not get one here.
    const bool running = timer.IsActive() != 0;
    timer.Stop();
    qenControl* field = FindControl(id);
    double value = 0;
    // A text that is no finite number is ignored. With a range of 0 to 10, typing 3 as the minimum
    // recolours the entities at once and leaves the view to the next tick, while 12 is passed over
    // because it lies above the maximum.
    if (field && field->GetDouble(&value) && std::isfinite(value)) {
        double& current = id == kMaximum ? maximum_ : minimum_;
        // A value the program wrote is already the current one, unrounded (the field shows it
        // with the document's decimals only).
        if (field->IsChanged()) {
        } else if (std::fabs(value - current) >= 1e-8 &&
                   (id == kMaximum ? value >= minimum_ : value <= maximum_)) {
            current = value;
            Recolor(minimum_, maximum_);
            ShowMiddle();
            redrawPending_ = 1;
        }
    }
    // The next tick comes one whole interval after the last keystroke.
    if (running)
        timer.SetActive(1);
    e->handled = 1;
}

void qenFalseColorDlgC::OnMouse(qenEvent* e) {
    w32::POINT pt{e->x, e->y};
    if (GetSysObj())
        w32::ScreenToClient(GetSysObj(), &pt);
    // The event carries screen coordinates, and the legend's rectangles are in the dialog's own,
    // so the point is converted before the test.
    const auto x = static_cast<int16_t>(pt.x), y = static_cast<int16_t>(pt.y);
    const bool onStrip = Inside(strip_, x, y);
    if (e->reason == kEvMouseMove) {
        if (e->state & kStateOverChild) {
            Win_SetCursor(onStrip ? kStripCursor : 0);
            e->handled = onStrip ? 1 : 0;
        }
        return;
    }
    if (e->reason != kEvMouseBtn || (e->state & kStateNonClient))
        return;
    const int16_t g = static_cast<int16_t>(strip_.bottom - strip_.top + 1);
    // Rows are counted from 1 at the top of the strip. For 100 rows and a range of 0 to 10, state
    // bit 2 at row 20 lowers the maximum to 10 - 20 * 10 / 100 = 8, and at row 80 it raises the
    // minimum to (100 - 80) * 10 / 100 = 2.
    const int16_t h = static_cast<int16_t>(y - strip_.top + 1);
    if (e->state & 2) {
        if (onStrip && maximum_ >= minimum_) {
            const double D = maximum_ - minimum_;
            // The end of the range on the clicked half moves to the value shown at the row.
            if (g / 2 > h) {
                maximum_ = maximum_ - h * D / g;
                WriteNumber(FindControl(kMaximum), maximum_);
            } else {
                minimum_ = minimum_ + (g - h) * D / g;
                WriteNumber(FindControl(kMinimum), minimum_);
            }
            Recolor(minimum_, maximum_);
            ShowMiddle();
            redrawPending_ = 1;
        }
        e->handled = 1;
    } else if (e->state & 1) {
        // Bands count from 0 at the bottom, like the rows of MapValueToColor: the top line has h =
        // 1 and gives g - 1, the bottom line has h = g and gives 0. A click beside the strip gives
        // -1 and removes the highlight, and a second click on the same band changes nothing.
        const int16_t band = onStrip ? static_cast<int16_t>(g - h) : int16_t(-1);
        if (band != highlighted_) {
            highlighted_ = band;
            Recolor(minimum_, maximum_);
            redrawPending_ = 1;
        }
        e->handled = 1;
    }
}

void qenFalseColorDlgC::PaintLegend() {
    const int16_t H = static_cast<int16_t>(strip_.bottom - strip_.top + 1);
    // The strip, top row first (the ramp's last row at the top).
    for (int16_t j = 0; j < H && j < RampRows(); ++j) {
        const RGB8 c = ramp_[static_cast<size_t>(H - 1 - j)];
        W2D_SetColor(&c);
        const auto y = static_cast<int16_t>(strip_.top + j);
        W2D_LineTo(strip_.left, y, strip_.right, y);
    }
    // The tick at the middle value.
    const int16_t q = static_cast<int16_t>((strip_.right - strip_.left) / 4);
    SetNamedColour(0);
    const auto middle = static_cast<int16_t>(strip_.top + H / 2);
    W2D_LineTo(static_cast<int16_t>(strip_.right - q), middle, strip_.right, middle);
    // Without a count in the inner rows there is no scale for the bars, so neither they nor the
    // marker are drawn. The strip and the middle tick are already on the screen by then.
    if (largest_ <= 0)
        return;
    if (highlighted_ >= 0) {
        // The highlighted band lies on line y0 - 1. The marker is a triangle with its tip there at
        // the strip's left edge and its base at xq, reaching three lines up and three down.
        const auto y0 = static_cast<int16_t>(strip_.top + H - highlighted_);
        const auto xq = static_cast<int16_t>(strip_.right - q);
        W2D_LineTo(strip_.left, static_cast<int16_t>(y0 - 1), xq, static_cast<int16_t>(y0 - 4));
        W2D_LineTo(xq, static_cast<int16_t>(y0 + 2), xq, static_cast<int16_t>(y0 - 3));
        W2D_LineTo(strip_.left, static_cast<int16_t>(y0 - 1), xq, static_cast<int16_t>(y0 + 2));
    }
    const int16_t width = static_cast<int16_t>(std::max(1, histogram_.right - histogram_.left));
    for (size_t row = 0; row < counts_.size(); ++row) {
        const uint32_t c = counts_[row];
        if (c == 0)
            continue;
        // Bars are scaled by the largest inner row: with a width of 34, a count of 50 and a
        // largest count of 200 the bar is 8 pixels long. The end rows are not part of the scale
        // and can exceed it; they are cut to the full width and drawn in colour 2 as a sign of
        // that.
        double length = std::trunc(width * static_cast<double>(c) / largest_);
        int16_t colour = static_cast<int16_t>(row) == highlighted_ ? 8 : 0;
        if (length > width) {
            length = width;
            colour = 2;
        }
        SetNamedColour(colour);
        // Row 0 is the lowest line, and the bars grow to the left from the histogram's right edge,
        // next to the strip line of the same value.
        const auto y = static_cast<int16_t>(histogram_.bottom - static_cast<int16_t>(row));
        W2D_LineTo(static_cast<int16_t>(histogram_.right - static_cast<int16_t>(length)), y,
                   histogram_.right, y);
    }
}

void qenFalseColorDlgC::OnDialogEvent(qenEvent* e) {
    if (e->group == kEvGroupDlg) {
        switch (e->reason) {
        case kEvDlgShown:
            // The first tick runs as soon as the dialog is shown, so the range, the colours and
            // the fields are there before the timer has fired.
            TimerTick(1);
            e->handled = 1;
            break;
        case kEvDlgPaint:
            PaintLegend();
            e->handled = 1;
            break;
        case kEvDlgClose:
            Close();
            e->handled = 1;
            break;
        default: break;
        }
        return;
    }
    if (e->group == kEvGroupBasic)
        OnMouse(e);
}

void qenFalseColorDlgC::HandleItem(int32_t id, qenEvent* e) {
    if (!e)
        return;
    // Escape on the dialog or any of its controls closes it as the close box does.
    if (e->group == kEvGroupBasic && e->reason == kEvKeyDown && e->key == kToolkitEscape) {
        Close();
        e->handled = 1;
        return;
    }
    switch (id) {
    case kDialogItem: {
        // The kind of event is noted before OnDialogEvent runs. The base class receives the shown
        // event after it, once the first range has been computed.
        const bool shownEvent = e->group == kEvGroupDlg && e->reason == kEvDlgShown;
        OnDialogEvent(e);
        if (shownEvent)
            qenUpdateTimerDlgC::HandleItem(kDialogItem, e);
        return;
    }
    case kMaximum:
    case kMinimum:
        if (e->group == kEvGroupEdit && e->reason == kEvTextChange)
            OnRangeChanged(id, e);
        return;
    case kSelectedOnly:
        if (e->group == kEvGroupCheckBtn) {
            auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kSelectedOnly));
            if (box && box->IsIndeterminate())
                box->Uncheck();
            e->handled = 1;
        }
        return;
    case kRecalculate:
    case kRecalculateAll:
        if (Pushed(e)) {
            OnRecalculate(id == kRecalculateAll ? 1 : 0);
            e->handled = 1;
        }
        return;
    // The OK event is left without any action, so it neither closes the dialog nor reaches the
    // base class.
    case kIdOk: return;
    case kIdCancel:
        if (Pushed(e)) {
            Close();
            e->handled = 1;
        } else if (e->group == kEvGroupBasic && e->reason == kEvMouseBtn && (e->state & 3)) {
            e->handled = 1;
        }
        return;
    default: qenUpdateTimerDlgC::HandleItem(kDialogItem, e); return;
    }
}

// ---- the curvature plot ----

qenCrvPlotSettingsDlgC::qenCrvPlotSettingsDlgC(EntListClass* list, uint32_t style,
                                               uint32_t flags)
    : qenFalseColorDlgC(kIdDialog, Text(kCurvatureTitle).c_str(), list, Rect16{0, 0, 124, 350},
                        Rect16{6, 90, 118, 350}, "Curvature Plot Settings", 0, style, flags) {
    // Wide enough for "Second principal" beside its radio button.
    AddControl(new qenGroupControl(this, kModeGroup, kCtlGroup, Text(kModeGroupText).c_str(),
                                   Rect16{6, 2, 118, 90}));
    // The settings number the curvature kinds 0 to 3 and the radio buttons follow from kGaussian
    // in the same order, so mode_ - kGaussian is the index for stored ranges throughout this
    // class. A stored kind outside 0 to 3 checks no button and leaves mode_ at its initial value.
    const int32_t stored = gCurrentAnalysisSettings ? gCurrentAnalysisSettings->GetCurvatureKind() : 0;
    for (int32_t i = 0; i < 4; ++i) {
        const auto top = static_cast<int16_t>(17 + 18 * i);
        auto* radio = new qenRadioBtnControl(this, kGaussian + i, 0,
                                             Text(kFirstModeText + static_cast<uint32_t>(i)).c_str(),
                                             Rect16{12, top, 112, static_cast<int16_t>(top + 17)});
        AddControl(radio);
        radio->SetChecked(stored == i ? 1 : 0);
    }
    if (stored >= 0 && stored <= 3)
        mode_ = kGaussian + stored;
    LoadPlacement(0x20000082u, nullptr);
    KeepOnScreen();
}

qenCrvPlotSettingsDlgC::~qenCrvPlotSettingsDlgC() {
    SavePlacement();
    if (gCurrentAnalysisSettings) {
        // The kind and the range in use are kept, so the next curvature dialog opens with both.
        // This destructor runs before that of the base class, which stores the Selected Only flag.
        gCurrentAnalysisSettings->SetCurvatureKind(mode_ - kGaussian);
        gCurrentAnalysisSettings->SetRange(mode_ - kGaussian, minimum_, maximum_);
    }
}

// For k1 = 2 and k2 = 0.5 the mean is 1.25 and the default case, the product, is 1. Any mode not
// named in the switch is treated as that product.
double qenCrvPlotSettingsDlgC::ModeValue(int32_t mode, double k1, double k2) {
    switch (mode) {
    case kMean: return (k1 + k2) / 2.0;
    case kFirst: return k1;
    case kSecond: return k2;
    default: return k1 * k2;
    }
}

void qenCrvPlotSettingsDlgC::OnModeChanged(int32_t id, qenEvent* e) {
    // mode_ changes right away, so the range still in the fields has to be stored under the old
    // mode, remembered here. Using mode_ below would give the new mode the range of the previous
    // one.
    const int32_t old = mode_;
    mode_ = id;
    for (int32_t i = kGaussian; i <= kSecond; ++i)
        if (auto* radio = dynamic_cast<qenRadioBtnControl*>(FindControl(i)))
            radio->SetChecked(i == id ? 1 : 0);
    double storedLo = kUnsetMinimum, storedHi = kUnsetMaximum;
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->GetRange(old - kGaussian, &storedLo, &storedHi);
    double lo = storedLo, hi = storedHi;
    if (!GetItemDouble(kMinimum, &lo))
        lo = storedLo;
    if (!GetItemDouble(kMaximum, &hi))
        hi = storedHi;
    // A field that cannot be read falls back to its stored end. If the two ends are then in the
    // wrong order, both fields are given up and the stored pair is kept whole.
    if (lo > hi) {
        lo = storedLo;
        hi = storedHi;
    }
    // The range shown so far stays the old mode's; the new mode shows its own.
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->SetRange(old - kGaussian, lo, hi);
    // The fields still show the old mode's numbers. Forgetting the range makes the tick fetch or
    // compute the new mode's range, recolour the entities and rewrite the fields at once.
    ForgetRange();
    TimerTick(1);
    e->handled = 1;
}

void qenCrvPlotSettingsDlgC::HandleItem(int32_t id, qenEvent* e) {
    if (!e)
        return;
    if (id == kIdDialog) {
        if (e->group == kEvGroupDlg && e->reason == kEvDlgShown)
            e->handled = 1;
        // The base class knows the dialog's own events under kDialogItem, so the id is translated
        // on the way.
        qenFalseColorDlgC::HandleItem(kDialogItem, e);
        return;
    }
    if (id >= kGaussian && id <= kSecond) {
        if (e->group == kEvGroupRadioBtn && e->reason == kEvRadioClicked)
            OnModeChanged(id, e);
        return;
    }
    qenFalseColorDlgC::HandleItem(id, e);
}

void qenCrvPlotSettingsDlgC::PrepareEntity(int32_t n, const float* vertices, EntData* e) {
    EnsurePlotArrays(e, n, vertices, MESHBUF_CURVATURE, true);
}

void qenCrvPlotSettingsDlgC::AccumulateRange(double* minimum, double* maximum, int32_t n,
                                             const double* k) {
    if (!k)
        return;
    for (int32_t i = 0; i < n; ++i) {
        // The curvatures lie in pairs, k[2 * i] and k[2 * i + 1]. Values of 1e12 and beyond are
        // left out, and a NaN fails every comparison and is left out too. The two tests are
        // independent because the first accepted value has to set both ends.
        const double v = ModeValue(mode_, k[2 * i], k[2 * i + 1]);
        if (v > *maximum && v < 1e12)
            *maximum = v;
        if (v < *minimum && v > -1e12)
            *minimum = v;
    }
}

void qenCrvPlotSettingsDlgC::GetStoredRange(double* minimum, double* maximum) {
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->GetRange(mode_ - kGaussian, minimum, maximum);
}

void qenCrvPlotSettingsDlgC::SetStoredRange(double minimum, double maximum, int8_t allPlots) {
    if (!gCurrentAnalysisSettings)
        return;
    // All plots means the four curvature kinds, indices 0 to 3. The draft-angle range has index 4
    // and is not touched.
    if (allPlots)
        for (int32_t mode = 0; mode <= 3; ++mode)
            gCurrentAnalysisSettings->SetRange(mode, minimum, maximum);
    else
        gCurrentAnalysisSettings->SetRange(mode_ - kGaussian, minimum, maximum);
}

bool qenCrvPlotSettingsDlgC::IsPlotted(EntData* e) {
    MeshBuffers* b = PlotBuffers(e);
    return b && b->enabled[MESHBUF_CURVATURE];
}

void qenCrvPlotSettingsDlgC::ColorEntity(EntData* e, double minimum, double maximum) {
    const Mesh m = MeshOf(e);
    if (m.vertexCount <= 0 || m.facetCount <= 0 || m.normalCount <= 0 || !m.vertices)
        return;
    // Recolor can run without a ComputeRange before it, for instance after a mouse click, so the
    // arrays are made sure of here as well.
    PrepareEntity(m.vertexCount, reinterpret_cast<const float*>(m.vertices), e);
    MeshBuffers* b = PlotBuffers(e);
    // Equal vertex counts guarantee that the loop stays inside both arrays, with three colour
    // bytes and two curvatures for each vertex. An entity whose arrays could not be made is passed
    // over and keeps its look.
    if (!b || b->value != m.vertexCount || !b->arrays[MESHBUF_CURVATURE] ||
        !b->arrays[MESHBUF_EVALUATIONS])
        return;
    auto* colours = static_cast<uint8_t*>(b->arrays[MESHBUF_CURVATURE]);
    const auto* k = static_cast<const double*>(b->arrays[MESHBUF_EVALUATIONS]);
    for (int32_t i = 0; i < m.vertexCount; ++i) {
        const RGB8 c = MapValueToColor(ModeValue(mode_, k[2 * i], k[2 * i + 1]), minimum, maximum);
        colours[3 * i] = c.red;
        colours[3 * i + 1] = c.green;
        colours[3 * i + 2] = c.blue;
    }
}

// ---- the draft-angle plot ----

qenDraftAnglePlotSettingsDlgC::qenDraftAnglePlotSettingsDlgC(EntListClass* list, uint32_t style,
                                                             uint32_t flags)
    : qenFalseColorDlgC(kIdDialog, Text(kDraftTitle).c_str(), list, Rect16{0, 0, 100, 275},
                        Rect16{0, 0, -1, -1}, "Draft Angle", 1, style, flags) {
    LoadPlacement(0x20000082u, nullptr);
    KeepOnScreen();
}

qenDraftAnglePlotSettingsDlgC::~qenDraftAnglePlotSettingsDlgC() {
    SavePlacement();
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->SetRange(kDraftPlot, minimum_, maximum_);
}

void qenDraftAnglePlotSettingsDlgC::HandleItem(int32_t id, qenEvent* e) {
    qenFalseColorDlgC::HandleItem(id == kIdDialog ? kDialogItem : id, e);
}

void qenDraftAnglePlotSettingsDlgC::PrepareEntity(int32_t n, const float* vertices, EntData* e) {
    EnsurePlotArrays(e, n, vertices, MESHBUF_DRAFT, false);
}

// The automatic draft range does not depend on the mesh: it is fixed at -1 to 1 degree. Steeper
// angles either way fall into the end rows, so the colours set apart the faces close to zero
// draft.
void qenDraftAnglePlotSettingsDlgC::AccumulateRange(double* minimum, double* maximum, int32_t,
                                                    const double*) {
    *minimum = -1.0;
    *maximum = 1.0;
}

void qenDraftAnglePlotSettingsDlgC::GetStoredRange(double* minimum, double* maximum) {
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->GetRange(kDraftPlot, minimum, maximum);
}

void qenDraftAnglePlotSettingsDlgC::SetStoredRange(double minimum, double maximum, int8_t) {
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->SetRange(kDraftPlot, minimum, maximum);
}

bool qenDraftAnglePlotSettingsDlgC::IsPlotted(EntData* e) {
    MeshBuffers* b = PlotBuffers(e);
    return b && b->enabled[MESHBUF_DRAFT];
}

void qenDraftAnglePlotSettingsDlgC::ColorEntity(EntData* e, double minimum, double maximum) {
    const Mesh m = MeshOf(e);
    // Vertices and normals are addressed with the same index, so a mesh with a different number of
    // normals is passed over.
    if (m.vertexCount <= 0 || m.facetCount <= 0 || !m.vertices || !m.normals ||
        m.normalCount != m.vertexCount)
        return;
    PrepareEntity(m.vertexCount, reinterpret_cast<const float*>(m.vertices), e);
    MeshBuffers* b = PlotBuffers(e);
    if (!b || b->value != m.vertexCount || !b->arrays[MESHBUF_DRAFT])
        return;
    // Without a work plane the draft is measured against the Z direction.
    Pt3D planeNormal(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&planeNormal);
    const float nx = static_cast<float>(planeNormal.x), ny = static_cast<float>(planeNormal.y),
                nz = static_cast<float>(planeNormal.z);
    auto* colours = static_cast<uint8_t*>(b->arrays[MESHBUF_DRAFT]);
    for (int32_t i = 0; i < m.vertexCount; ++i) {
        const DPt3D& n = m.normals[i];
        // Rounding can push the product of two unit vectors slightly beyond 1, where acos gives
        // NaN, hence the clamp.
        const double dot = std::clamp(static_cast<double>(n.x * nx + n.y * ny + n.z * nz), -1.0, 1.0);
        // The angle is the normal's elevation above the plane in degrees. A normal along the
        // plane's gives 90, one lying in the plane gives 0, and a product of 0.5 gives 90 - 60 =
        // 30. Normals pointing to the other side give negative angles.
        const double angle = 90.0 - std::acos(dot) * 57.29577951308232;
        const RGB8 c = MapValueToColor(angle, minimum, maximum);
        colours[3 * i] = c.red;
        colours[3 * i + 1] = c.green;
        colours[3 * i + 2] = c.blue;
    }
}

void FalseColorDlg_ReadUntilClosed(qenFalseColorDlgC* dialog) {
    constexpr uint8_t kEscapeKey = 27;
    // The loop reads input until something raises the break flag, as the dialog's Close does. If
    // the flag is still set from before, the loop ends without reading anything, so it must be
    // clear on entry.
    while (!gBreakFlag) {
        int16_t x = 0, y = 0, button = 0, window = -1;
        uint8_t key = 126;
        EVT_ReadInput(&x, &y, &key, &button, 1, &window);
        // Escape read from the input is turned into the dialog's own close event, so it ends in
        // the same Close as the close box. Without a dialog the key has no effect here.
        if (key == kEscapeKey && dialog) {
            qenEventDlg close(kEvDlgClose);
            dialog->HandleItem(kIdDialog, &close);
        }
    }
}
