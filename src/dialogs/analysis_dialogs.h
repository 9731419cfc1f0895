// The dialogs of the shaded display and the analysis displays: "Shade Options" (modes,
// switches, transparency, clip planes, environment map, preset), the zebra stripe settings, the
// environment-map settings and the curvature and draft-angle plot settings.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/qen_dialog.h"
#include "views/view_record.h"

class EntListClass;
class ZebraSettings;

// What the shade-options dialog edits.
struct ShadeOptionsValues {
    uint8_t staticMode = 1, dynamicMode = 1, nowMode = 3;
    uint8_t flipNormals = 0, antiAlias = 0, zBufCurves = 0, eyeClip = 0, facetEdges = 0;
    uint8_t useTransparency = 0, useClipPlanes = 0;
    float transparencyIntensity = 20.0f, clipPlaneTransparencyIntensity = 80.0f;
    int16_t noClipPlanes = 0;  // the back-face culling choice
    uint8_t useEnvironmentMap = 0;
    RenderEnvMapSettings envMap;
    std::string preset;
};

// Runs "Shade Options" modally on the values; non-zero (the values changed in place) when
// accepted. Typing a transparency shows it at once (the caller puts it back when cancelled).
int16_t RenderOptionsDlg_Run(ShadeOptionsValues* values);
// The dialog while it runs (null otherwise): tests answer it.
qenDialog* RenderOptionsDlg_Current();

// Control ids of the shade-options dialog.
enum ShadeOptionsIds : int32_t {
    kShadeStatic = 201, kShadeDynamic, kShadeNow, kShadeFlip, kShadeAntiAlias, kShadeZBufCurves,
    kShadeEyeClip, kShadeFacetEdges, kShadeTransparency, kShadeClipPlanes, kShadeIntensity,
    kShadeClipIntensity, kShadeCulling, kShadeEnvMap, kShadePreset
};
// The static and dynamic mode lists hold modes 1-8, the draw-now list 21-27, in order.

// The zebra stripe settings (modeless): axis, stripes, radius and dark ratio of the settings;
// each change redraws the view. Close (or Escape) hides it and raises the break flag.
class qenZebraSettingsDlgC : public qenDialog {
public:
    enum : int32_t { kAxis = 301, kStripes, kRadius, kRatio, kClose };
    qenZebraSettingsDlgC(const char* title, ZebraSettings* settings, EntListClass* list,
                         qenUserObj* owner, uint32_t flags);
    ~qenZebraSettingsDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // Reads the fields into the settings (out-of-range values are ignored) and redraws.
    void Apply();
    EntListClass* List() const { return list_; }

private:
    ZebraSettings* settings_;
    EntListClass* list_;
};
// The open zebra dialog (null when none).
qenZebraSettingsDlgC* ZebraSettingsDlg_Current();

// "Environment Map Settings" on a copy of the settings; non-zero and the copy in *settings
// when accepted.
int16_t EnvMapDlg_Run(RenderEnvMapSettings* settings);
qenDialog* EnvMapDlg_Current();

// The false-colour plot settings: a range (minimum, maximum) for the entities of the list;
// the destructor stores it in the current window's analysis settings (the curvature dialog
// also its curvature kind). Close hides it and raises the break flag.
class qenFalseColorDlgC : public qenDialog {
public:
    enum : int32_t { kKind = 401, kMinimum, kMaximum, kClose };
    qenFalseColorDlgC(const char* title, EntListClass* list, int32_t plotKind, bool withKind);
    void Show();
    void HandleItem(int32_t id, qenEvent* event) override;
    // Reads the fields; false when one does not read as a number.
    bool ReadFields();
    EntListClass* List() const { return list_; }

protected:
    void Store();
    EntListClass* list_;
    int32_t plotKind_;
    bool withKind_;
    double minimum_ = 0.0, maximum_ = 0.0;
    int32_t curvatureKind_ = 0;
};

class qenCrvPlotSettingsDlgC : public qenFalseColorDlgC {
public:
    qenCrvPlotSettingsDlgC(EntListClass* list, qenUserObj* owner, uint32_t flags);
    ~qenCrvPlotSettingsDlgC() override;
};

class qenDraftAnglePlotSettingsDlgC : public qenFalseColorDlgC {
public:
    qenDraftAnglePlotSettingsDlgC(EntListClass* list, qenUserObj* owner, uint32_t flags);
    ~qenDraftAnglePlotSettingsDlgC() override;
};
// The open plot dialog (null when none).
qenFalseColorDlgC* FalseColorDlg_Current();
