// The dialogs of the shaded display and the analysis displays: "Shade Options" (modes,
// switches, transparency, clip planes, environment map, preset), the zebra stripe settings, the
// environment-map settings and the curvature and draft-angle plot settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ds_line_font.h"

#include "toolkit/qen_dialog.h"
#include "views/view_record.h"

class EntData;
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

// The false-colour plots of solids and kernel surfaces: a value at every vertex of an entity's
// display mesh (a curvature, or the draft angle against the work plane) is mapped through a
// colour ramp between a minimum and a maximum into the entity's curvature or draft colour array,
// which the shaded drawing lays over the model. The range is fixed while the current window's
// analysis settings hold one for the plot, else computed from the entities; the destructor
// stores the range shown (the curvature dialog also its curvature kind) and the Selected Only
// state there. Close hides the dialog and raises the break flag.
class qenFalseColorDlgC : public qenDialog {
public:
    enum : int32_t { kKind = 401, kMinimum, kMaximum, kClose, kSelectedOnly, kRecalculate };
    // rampRows: the rows of the colour ramp (row 0 the lowest value); reverseRamp puts red at
    // the bottom.
    qenFalseColorDlgC(const char* title, EntListClass* list, int32_t plotKind, bool withKind,
                      int16_t rampRows, bool reverseRamp);
    ~qenFalseColorDlgC() override;
    // Runs the dialog until it is closed; as it opens the entities are coloured and the view
    // redrawn.
    void Show();
    void HandleItem(int32_t id, qenEvent* event) override;
    // Reads the fields; false when one does not read as a number. A typed range is taken only
    // when its maximum is not below its minimum.
    bool ReadFields();
    EntListClass* List() const { return list_; }

    // Works out the range (the stored one, or from the entities) and, when it differs from the
    // last one, recolours the entities and shows it in the fields; redraws the current view
    // when redraw is set and the range changed now or a change waits for it.
    void TimerTick(int16_t redraw);
    // The ramp colour of a value in a range: the middle row when the range is a point, the end
    // rows for values at or beyond its ends.
    RGB8 MapValueToColor(double value, double minimum, double maximum) const;
    int16_t RampRows() const { return static_cast<int16_t>(ramp_.size()); }
    const RGB8& RampColor(int16_t row) const { return ramp_[static_cast<size_t>(row)]; }
    // The range the fields show and the colours use (minimum above maximum: none yet).
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    // The entities the plot covers: with Selected Only the caller's list, else every solid and
    // kernel surface whose plot is switched on (the caller's list when there is none).
    void GatherEntities(EntListClass* out);

protected:
    // The plot's own operations: the colour (and value) arrays of an entity, the automatic
    // range over one entity's curvature pairs, the stored range of the plot, whether an
    // entity's plot is switched on, and the colouring of one entity.
    virtual void PrepareEntity(int32_t vertexCount, const float* vertices, EntData* entity) = 0;
    virtual void AccumulateRange(double* minimum, double* maximum, int32_t vertexCount,
                                 const double* curvatures) = 0;
    virtual void GetStoredRange(double* minimum, double* maximum) = 0;
    virtual void SetStoredRange(double minimum, double maximum, bool allPlots) = 0;
    virtual bool IsPlotted(EntData* entity) = 0;
    virtual void ColorEntity(EntData* entity, double minimum, double maximum) = 0;

    void ComputeRange(double* minimum, double* maximum);
    void Recolor(double minimum, double maximum);
    void ShowRange();
    bool SelectedOnly() const;
    void StoreSelectedOnly();

    EntListClass* list_;
    int32_t plotKind_;
    bool withKind_;
    std::vector<RGB8> ramp_;
    double minimum_ = 1e12, maximum_ = -1e12;
    double lastMinimum_ = 1e12, lastMaximum_ = -1e12;
    bool redrawPending_ = false;
    bool writing_ = false;
};

// The curvature plot: Gaussian (k1 k2), mean ((k1 + k2) / 2), first or second principal
// curvature of the entity's faces at the mesh vertices; the kind comes from the window's
// settings and goes back there.
class qenCrvPlotSettingsDlgC : public qenFalseColorDlgC {
public:
    qenCrvPlotSettingsDlgC(EntListClass* list, qenUserObj* owner, uint32_t flags);
    ~qenCrvPlotSettingsDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // The plotted value of a curvature pair in a kind (0-3).
    static double KindValue(int32_t kind, double k1, double k2);

protected:
    void PrepareEntity(int32_t vertexCount, const float* vertices, EntData* entity) override;
    void AccumulateRange(double* minimum, double* maximum, int32_t vertexCount,
                         const double* curvatures) override;
    void GetStoredRange(double* minimum, double* maximum) override;
    void SetStoredRange(double minimum, double maximum, bool allPlots) override;
    bool IsPlotted(EntData* entity) override;
    void ColorEntity(EntData* entity, double minimum, double maximum) override;
};

// The draft-angle plot: 90 degrees minus the angle between a vertex normal and the work
// plane's normal (90 facing along the normal, 0 a wall parallel to it); the automatic range is
// -1 to 1 degrees.
class qenDraftAnglePlotSettingsDlgC : public qenFalseColorDlgC {
public:
    qenDraftAnglePlotSettingsDlgC(EntListClass* list, qenUserObj* owner, uint32_t flags);
    ~qenDraftAnglePlotSettingsDlgC() override;

protected:
    void PrepareEntity(int32_t vertexCount, const float* vertices, EntData* entity) override;
    void AccumulateRange(double* minimum, double* maximum, int32_t vertexCount,
                         const double* curvatures) override;
    void GetStoredRange(double* minimum, double* maximum) override;
    void SetStoredRange(double minimum, double maximum, bool allPlots) override;
    bool IsPlotted(EntData* entity) override;
    void ColorEntity(EntData* entity, double minimum, double maximum) override;
};
// The open plot dialog (null when none).
qenFalseColorDlgC* FalseColorDlg_Current();
