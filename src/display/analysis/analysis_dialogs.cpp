// The shade-options, zebra, environment-map and false-colour plot dialogs.
#include "display/analysis/analysis_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "display/render_options.h"
#include "display/gl/soft_shade.h"
#include "display/gl/sys_gl.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "model/gei_face_queries.h"
#include "model/mesh_arrays.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

qenDialog* gShadeDlg = nullptr;
qenZebraSettingsDlgC* gZebraDlg = nullptr;
qenDialog* gEnvDlg = nullptr;
qenFalseColorDlgC* gPlotDlg = nullptr;

constexpr uint8_t kDrawModes[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr uint8_t kNowModes[] = {21, 22, 23, 24, 25, 26, 27};

qenDropDownControl* AddModeList(qenDialog* d, int32_t id, const Rect16& r, const uint8_t* modes,
                                int n, uint8_t current) {
    auto* list = new qenDropDownControl(d, id, 0, r, nullptr, 0, 0);
    d->AddControl(list);
    for (int i = 0; i < n; ++i) {
        list->Add(RenderOptions_ModeName(modes[i], nullptr, 0));
        if (modes[i] == current)
            list->SetSelection(static_cast<int16_t>(i));
    }
    return list;
}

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

uint8_t Checked(qenDialog* d, int32_t id, uint8_t old) {
    auto* c = dynamic_cast<qenCheckBtnControl*>(d->FindControl(id));
    return c ? (c->IsChecked() ? 1 : 0) : old;
}

void AddOkCancel(qenDialog* d, int16_t x, int16_t y) {
    d->AddControl(new qenPushBtnControl(d, kIdOk, 0x1, "OK", Rect16{x, y, int16_t(x + 75), int16_t(y + 24)}));
    d->AddControl(new qenPushBtnControl(d, kIdCancel, 0, "Cancel",
                                        Rect16{int16_t(x + 85), y, int16_t(x + 160), int16_t(y + 24)}));
}

bool Pushed(qenEvent* e) { return e->group == kEvGroupPushBtn && e->reason == kEvPushed; }

// ---- shade options ------------------------------------------------------------------------------

class ShadeOptionsDlg : public qenDialog {
public:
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

    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupEdit && e->reason == kEvTextChange) {
            // The transparencies are shown while they are typed.
            double value = 0;
            if (id == kShadeIntensity && GetItemDouble(id, &value))
                SYS_SetAlphaA(value);
            else if (id == kShadeClipIntensity && GetItemDouble(id, &value))
                SYS_SetAlphaC(value);
            return;
        }
        if (!Pushed(e) || id != kIdOk)
            return;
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
        if (GetItemDouble(kShadeIntensity, &value) && value >= 0 && value <= 100)
            v.transparencyIntensity = static_cast<float>(value);
        if (GetItemDouble(kShadeClipIntensity, &value) && value >= 0 && value <= 100)
            v.clipPlaneTransparencyIntensity = static_cast<float>(value);
        char text[256] = {};
        GetItemText(kShadePreset, text, sizeof text);
        v.preset = text;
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
    explicit EnvMapDlg(RenderEnvMapSettings* s)
        : qenDialog(kIdDialog, "Environment Map Settings", Rect16{0, 0, 320, 190}, kDlgModal, 0,
                    "Environment Map Settings"),
          s_(s) {
        AddControl(new qenTextControl(this, 0, 0, "Map:", Rect16{10, 12, 100, 30}));
        auto* kind = new qenDropDownControl(this, kKind, 0, Rect16{105, 8, 300, 30}, nullptr, 0, 0);
        AddControl(kind);
        for (const char* t : {"Picture file", "Plain colour", "Zebra stripes"})
            kind->Add(t);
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
        if (kind && kind->GetSelectedIndex(&index, nullptr, 0) && index >= 0 && index <= 2)
            s_->ShaderType = index;
        double thickness = 0;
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
        EnvMapDlg dlg(&copy);
        if (!dlg.GetSysObj())
            return 0;
        accepted = dlg.DoModal() == 1 ? 1 : 0;
    }
    if (accepted) {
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

qenZebraSettingsDlgC::~qenZebraSettingsDlgC() {
    if (gZebraDlg == this)
        gZebraDlg = nullptr;
    SavePlacement();
}

void qenZebraSettingsDlgC::Apply() {
    if (settings_) {
        auto* axis = dynamic_cast<qenDropDownControl*>(FindControl(kAxis));
        int16_t index = -1;
        if (axis && axis->GetSelectedIndex(&index, nullptr, 0))
            settings_->SetAxis(index);
        double value = 0;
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

namespace {

constexpr double kUnsetMinimum = 1e12, kUnsetMaximum = -1e12;
constexpr int16_t kCurvatureRampRows = 165, kDraftRampRows = 176;
constexpr int32_t kDraftPlot = 4;

bool RangeSet(double minimum, double maximum) {
    return minimum != kUnsetMinimum && maximum != kUnsetMaximum;
}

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
    if (b->value != n)
        b->Free();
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

}  // namespace

qenFalseColorDlgC::qenFalseColorDlgC(const char* title, EntListClass* list, int32_t plotKind,
                                     bool withKind, int16_t rampRows, bool reverseRamp)
    : qenDialog(kIdDialog, title, Rect16{0, 0, 260, 196}, 0, 0, title),
      list_(list),
      plotKind_(plotKind),
      withKind_(withKind) {
    // The ramp in four quarters: blue to cyan, cyan to green, green to yellow, yellow to red.
    const int16_t rows = rampRows > 0 ? rampRows : 1;
    ramp_.assign(static_cast<size_t>(rows), RGB8());
    int k = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int q = rows / 4 + (quarter < rows % 4 ? 1 : 0);
        for (int i = 0; i < q; ++i, ++k) {
            const auto c = static_cast<uint8_t>(255 * i / q);
            RGB8 colour;
            switch (quarter) {
            case 0: colour = RGB8(0, c, 255); break;
            case 1: colour = RGB8(0, 255, static_cast<uint8_t>(255 - c)); break;
            case 2: colour = RGB8(c, 255, 0); break;
            default: colour = RGB8(255, static_cast<uint8_t>(255 - c), 0); break;
            }
            ramp_[static_cast<size_t>(reverseRamp ? rows - 1 - k : k)] = colour;
        }
    }
    AnalysisDisplaySettings fresh;
    const AnalysisDisplaySettings& a = gCurrentAnalysisSettings ? *gCurrentAnalysisSettings : fresh;
    if (withKind_) {
        plotKind_ = a.GetCurvatureKind();
        AddControl(new qenTextControl(this, 0, 0, "Curvature:", Rect16{10, 12, 110, 30}));
        auto* kind = new qenDropDownControl(this, kKind, 0, Rect16{115, 8, 245, 30}, nullptr, 0, 0);
        AddControl(kind);
        for (const char* t : {"Gaussian", "Mean", "Minimum", "Maximum"})
            kind->Add(t);
        kind->SetSelection(static_cast<int16_t>(plotKind_));
    }
    AddControl(new qenTextControl(this, 0, 0, "Minimum:", Rect16{10, 40, 110, 58}));
    AddControl(new qenFloatControl(this, kMinimum, 0, 0.0, Rect16{115, 36, 245, 58}));
    AddControl(new qenTextControl(this, 0, 0, "Maximum:", Rect16{10, 66, 110, 84}));
    AddControl(new qenFloatControl(this, kMaximum, 0, 0.0, Rect16{115, 62, 245, 84}));
    AddControl(new qenCheckBtnControl(this, kSelectedOnly, 0, "Selected Only",
                                      Rect16{10, 96, 170, 114}));
    if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kSelectedOnly)))
        box->SetCheck(a.flag ? 1 : 0);
    AddControl(new qenPushBtnControl(this, kRecalculate, 0, "Recalculate",
                                     Rect16{10, 160, 110, 184}));
    AddControl(new qenPushBtnControl(this, kClose, 0x1, "Close", Rect16{170, 160, 245, 184}));
    gPlotDlg = this;
}

qenFalseColorDlgC::~qenFalseColorDlgC() {
    if (gPlotDlg == this)
        gPlotDlg = nullptr;
}

bool qenFalseColorDlgC::SelectedOnly() const {
    auto* box = dynamic_cast<qenCheckBtnControl*>(const_cast<qenFalseColorDlgC*>(this)->FindControl(kSelectedOnly));
    return !box || box->IsChecked();
}

void qenFalseColorDlgC::StoreSelectedOnly() {
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->flag = SelectedOnly() ? 1 : 0;
}

void qenFalseColorDlgC::Show() { DoModal(); }

RGB8 qenFalseColorDlgC::MapValueToColor(double value, double minimum, double maximum) const {
    const int32_t last = static_cast<int32_t>(ramp_.size()) - 1;
    int32_t row = 0;
    if (std::fabs(maximum - minimum) < 1e-6)
        row = last / 2;
    else if (value >= maximum)
        row = last;
    else if (value <= minimum)
        row = 0;
    else
        row = static_cast<int32_t>(last * (value - minimum) / (maximum - minimum));
    row = std::clamp(row, 0, last);
    return ramp_[static_cast<size_t>(row)];
}

void qenFalseColorDlgC::GatherEntities(EntListClass* out) {
    if (!out)
        return;
    out->Clear(false);
    if (!SelectedOnly()) {
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (e && !e->IsDeleted(255) && !e->Header.consumed && PlotBuffers(e) && IsPlotted(e))
                out->Add(e);
        }
    }
    if (out->Count() == 0 && list_)
        for (EntListElement* n = list_->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt())
                out->Add(e);
}

void qenFalseColorDlgC::ComputeRange(double* minimum, double* maximum) {
    double lo = kUnsetMinimum, hi = kUnsetMaximum;
    GetStoredRange(&lo, &hi);
    const bool automatic = !RangeSet(lo, hi);
    if (automatic) {
        lo = kUnsetMinimum;
        hi = kUnsetMaximum;
    }
    EntListClass entities;
    GatherEntities(&entities);
    for (EntListElement* n = entities.GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->IsDeleted(255) || e->Header.consumed)
            continue;
        const Mesh m = MeshOf(e);
        if (m.facetCount > 0 && m.vertices)
            PrepareEntity(m.vertexCount, reinterpret_cast<const float*>(m.vertices), e);
        MeshBuffers* b = PlotBuffers(e);
        if (automatic && b && b->value == m.vertexCount)
            AccumulateRange(&lo, &hi, m.vertexCount,
                            static_cast<const double*>(b->arrays[MESHBUF_EVALUATIONS]));
    }
    *minimum = lo;
    *maximum = hi;
}

void qenFalseColorDlgC::Recolor(double minimum, double maximum) {
    if (maximum < minimum)
        return;
    EntListClass entities;
    GatherEntities(&entities);
    for (EntListElement* n = entities.GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt())
            ColorEntity(e, minimum, maximum);
}

void qenFalseColorDlgC::ShowRange() {
    writing_ = true;
    if (maximum_ >= minimum_) {
        SetItemNumber(kMaximum, maximum_, 6);
        SetItemNumber(kMinimum, minimum_, 6);
    }
    writing_ = false;
}

void qenFalseColorDlgC::TimerTick(int16_t redraw) {
    double lo = 0, hi = 0;
    ComputeRange(&lo, &hi);
    if (std::fabs(lo - lastMinimum_) >= 1e-8 || std::fabs(hi - lastMaximum_) >= 1e-8) {
        redrawPending_ = redraw != 0;
        lastMinimum_ = minimum_ = lo;
        lastMaximum_ = maximum_ = hi;
        Recolor(lo, hi);
        ShowRange();
    }
    redrawPending_ = redrawPending_ && redraw;
    if (redrawPending_) {
        RedrawCurrentView();
        redrawPending_ = false;
    }
}

bool qenFalseColorDlgC::ReadFields() {
    double lo = 0, hi = 0;
    if (!GetItemDouble(kMinimum, &lo) || !GetItemDouble(kMaximum, &hi))
        return false;
    if (hi >= lo) {
        minimum_ = lo;
        maximum_ = hi;
    }
    return true;
}

void qenFalseColorDlgC::HandleItem(int32_t id, qenEvent* e) {
    if (e->group == kEvGroupDlg && e->reason == kEvDlgShown) {
        // The range and the colours as the dialog opens, shown on the model at once.
        TimerTick(1);
        return;
    }
    if (e->group == kEvGroupEdit && e->reason == kEvTextChange && !writing_ &&
        (id == kMinimum || id == kMaximum)) {
        // A typed range recolours at once.
        const double lo = minimum_, hi = maximum_;
        if (ReadFields() && (lo != minimum_ || hi != maximum_)) {
            Recolor(minimum_, maximum_);
            RedrawCurrentView();
        }
        e->handled = 1;
        return;
    }
    if (!Pushed(e))
        return;
    if (id == kRecalculate) {
        SetStoredRange(kUnsetMinimum, kUnsetMaximum, false);
        lastMinimum_ = minimum_ = kUnsetMinimum;
        lastMaximum_ = maximum_ = kUnsetMaximum;
        TimerTick(1);
        e->handled = 1;
    } else if (id == kClose || id == kIdCancel) {
        ReadFields();
        Hide();
        gBreakFlag = 1;
        e->handled = 1;
    }
}

// ---- the curvature plot ----

qenCrvPlotSettingsDlgC::qenCrvPlotSettingsDlgC(EntListClass* list, qenUserObj*, uint32_t)
    : qenFalseColorDlgC("Curvature Settings", list, 0, true, kCurvatureRampRows, false) {}

qenCrvPlotSettingsDlgC::~qenCrvPlotSettingsDlgC() {
    StoreSelectedOnly();
    if (gCurrentAnalysisSettings) {
        gCurrentAnalysisSettings->SetCurvatureKind(plotKind_);
        if (maximum_ >= minimum_)
            gCurrentAnalysisSettings->SetRange(plotKind_, minimum_, maximum_);
    }
}

double qenCrvPlotSettingsDlgC::KindValue(int32_t kind, double k1, double k2) {
    switch (kind) {
    case 1: return (k1 + k2) / 2.0;
    case 2: return k1;
    case 3: return k2;
    default: return k1 * k2;
    }
}

void qenCrvPlotSettingsDlgC::HandleItem(int32_t id, qenEvent* e) {
    if (id == kKind && e->reason == kEvSelChange) {
        auto* kind = dynamic_cast<qenDropDownControl*>(FindControl(kKind));
        int16_t index = -1;
        if (!kind || !kind->GetSelectedIndex(&index, nullptr, 0) || index < 0 || index > 3 ||
            index == plotKind_)
            return;
        // The range shown so far stays the old kind's; the new kind shows its own.
        if (gCurrentAnalysisSettings && maximum_ >= minimum_)
            gCurrentAnalysisSettings->SetRange(plotKind_, minimum_, maximum_);
        plotKind_ = index;
        lastMinimum_ = minimum_ = kUnsetMinimum;
        lastMaximum_ = maximum_ = kUnsetMaximum;
        TimerTick(1);
        e->handled = 1;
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
        const double v = KindValue(plotKind_, k[2 * i], k[2 * i + 1]);
        if (v > *maximum && v < 1e12)
            *maximum = v;
        if (v < *minimum && v > -1e12)
            *minimum = v;
    }
}

void qenCrvPlotSettingsDlgC::GetStoredRange(double* minimum, double* maximum) {
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->GetRange(plotKind_, minimum, maximum);
}

void qenCrvPlotSettingsDlgC::SetStoredRange(double minimum, double maximum, bool allPlots) {
    if (!gCurrentAnalysisSettings)
        return;
    if (allPlots)
        for (int32_t kind = 0; kind <= 3; ++kind)
            gCurrentAnalysisSettings->SetRange(kind, minimum, maximum);
    else
        gCurrentAnalysisSettings->SetRange(plotKind_, minimum, maximum);
}

bool qenCrvPlotSettingsDlgC::IsPlotted(EntData* e) {
    MeshBuffers* b = PlotBuffers(e);
    return b && b->enabled[MESHBUF_CURVATURE];
}

void qenCrvPlotSettingsDlgC::ColorEntity(EntData* e, double minimum, double maximum) {
    const Mesh m = MeshOf(e);
    if (m.vertexCount <= 0 || m.facetCount <= 0 || m.normalCount <= 0 || !m.vertices)
        return;
    PrepareEntity(m.vertexCount, reinterpret_cast<const float*>(m.vertices), e);
    MeshBuffers* b = PlotBuffers(e);
    if (!b || !b->arrays[MESHBUF_CURVATURE] || !b->arrays[MESHBUF_EVALUATIONS])
        return;
    auto* colours = static_cast<uint8_t*>(b->arrays[MESHBUF_CURVATURE]);
    const auto* k = static_cast<const double*>(b->arrays[MESHBUF_EVALUATIONS]);
    for (int32_t i = 0; i < m.vertexCount; ++i) {
        const RGB8 c = MapValueToColor(KindValue(plotKind_, k[2 * i], k[2 * i + 1]), minimum, maximum);
        colours[3 * i] = c.red;
        colours[3 * i + 1] = c.green;
        colours[3 * i + 2] = c.blue;
    }
}

// ---- the draft-angle plot ----

qenDraftAnglePlotSettingsDlgC::qenDraftAnglePlotSettingsDlgC(EntListClass* list, qenUserObj*,
                                                             uint32_t)
    : qenFalseColorDlgC("Draft Angle Settings", list, kDraftPlot, false, kDraftRampRows, true) {}

qenDraftAnglePlotSettingsDlgC::~qenDraftAnglePlotSettingsDlgC() {
    StoreSelectedOnly();
    if (gCurrentAnalysisSettings && maximum_ >= minimum_)
        gCurrentAnalysisSettings->SetRange(kDraftPlot, minimum_, maximum_);
}

void qenDraftAnglePlotSettingsDlgC::PrepareEntity(int32_t n, const float* vertices, EntData* e) {
    EnsurePlotArrays(e, n, vertices, MESHBUF_DRAFT, false);
}

void qenDraftAnglePlotSettingsDlgC::AccumulateRange(double* minimum, double* maximum, int32_t,
                                                    const double*) {
    *minimum = -1.0;
    *maximum = 1.0;
}

void qenDraftAnglePlotSettingsDlgC::GetStoredRange(double* minimum, double* maximum) {
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->GetRange(kDraftPlot, minimum, maximum);
}

void qenDraftAnglePlotSettingsDlgC::SetStoredRange(double minimum, double maximum, bool) {
    if (gCurrentAnalysisSettings)
        gCurrentAnalysisSettings->SetRange(kDraftPlot, minimum, maximum);
}

bool qenDraftAnglePlotSettingsDlgC::IsPlotted(EntData* e) {
    MeshBuffers* b = PlotBuffers(e);
    return b && b->enabled[MESHBUF_DRAFT];
}

void qenDraftAnglePlotSettingsDlgC::ColorEntity(EntData* e, double minimum, double maximum) {
    const Mesh m = MeshOf(e);
    if (m.vertexCount <= 0 || m.facetCount <= 0 || !m.vertices || !m.normals ||
        m.normalCount != m.vertexCount)
        return;
    PrepareEntity(m.vertexCount, reinterpret_cast<const float*>(m.vertices), e);
    MeshBuffers* b = PlotBuffers(e);
    if (!b || !b->arrays[MESHBUF_DRAFT])
        return;
    Pt3D planeNormal(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&planeNormal);
    const float nx = static_cast<float>(planeNormal.x), ny = static_cast<float>(planeNormal.y),
                nz = static_cast<float>(planeNormal.z);
    auto* colours = static_cast<uint8_t*>(b->arrays[MESHBUF_DRAFT]);
    for (int32_t i = 0; i < m.vertexCount; ++i) {
        const DPt3D& n = m.normals[i];
        const double dot = std::clamp(static_cast<double>(n.x * nx + n.y * ny + n.z * nz), -1.0, 1.0);
        const double angle = 90.0 - std::acos(dot) * 57.29577951308232;
        const RGB8 c = MapValueToColor(angle, minimum, maximum);
        colours[3 * i] = c.red;
        colours[3 * i + 1] = c.green;
        colours[3 * i + 2] = c.blue;
    }
}
