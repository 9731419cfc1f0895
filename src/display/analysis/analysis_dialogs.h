// The dialogs of the shaded display and the analysis displays: "Shade Options" (modes,
// switches, transparency, clip planes, environment map, preset), the zebra stripe settings, the
// environment-map settings and the curvature and draft-angle plot settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "base/qen_timer.h"

#include "input/entity_ref.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/update_timer_dlg.h"
#include "views/view_record.h"

class EntData;
class EntListClass;
class ZebraSettings;

// What the shade-options dialog edits, its sixteen exchange values in order: the static,
// dynamic and draw-now modes (1-8; the draw-now mode also 21-26, the render modes, and 27, the
// preset named last); the display switches (flip normals, anti-alias, depth-tested curves, the
// eye clip, facet edges); the two transparency switches; the first transparency; the back-face
// switch; the environment-map switch and record; the second transparency; the preset name.
// The switches read and come back as 0 or 1.
struct ShadeOptionsValues {
    uint8_t staticMode = 1, dynamicMode = 1, nowMode = 3;
    uint8_t flipNormals = 0, antiAlias = 0, zBufCurves = 0, eyeClip = 0, facetEdges = 0;
    uint8_t useTransparency = 0, useClipPlanes = 0;
    float transparencyIntensity = 20.0f;
    int16_t noClipPlanes = 0;  // the back-face culling choice
    uint8_t useEnvironmentMap = 0;
    RenderEnvMapSettings envMap;
    float clipPlaneTransparencyIntensity = 80.0f;
    std::string preset;
};

// Runs "Shade Options" modally on the values; non-zero (the values changed in place) when
// accepted. Moving a transparency slider shows it at once (the caller puts it back when
// cancelled).
int16_t RenderOptionsDlg_Run(ShadeOptionsValues* values);
// The dialog while it runs (null otherwise): tests answer it.
qenDialog* RenderOptionsDlg_Current();

// Control ids of the shade-options dialog.
enum ShadeOptionsIds : int32_t {
    kShadeStatic = 101, kShadeDynamic = 102, kShadeNow = 103, kShadeFlip = 104, kShadeAntiAlias = 105,
    kShadeZBufCurves = 106, kShadeEyeClip = 107, kShadeFacetEdges = 108, kShadeTransparency = 109,
    kShadeClipPlanes = 110, kShadeCulling = 111, kShadeEnvMap = 112, kShadeIntensityText = 113,
    kShadeIntensity = 114, kShadeClipIntensityText = 115, kShadeClipIntensity = 116,
    kShadeClipLabel = 117, kShadeEditEnvMap = 3
};
// The static and dynamic mode lists hold modes 1-8; the draw-now list modes 1-8, the render
// modes 21-26 and then the render presets (mode 27), in order.

// "Shade Options": the modes are held as mode - 1 (the draw-now render modes as 20-25, a preset
// as 26), the switches as 0 or 1; OK takes every value the controls hold.
class qenRenderOptionsDlgC : public qenDialog {
public:
    qenRenderOptionsDlgC();
    ~qenRenderOptionsDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void CopyIn(const ShadeOptionsValues& values);
    void CopyOut(ShadeOptionsValues* values) const;
    // The draw-now list's row of a held value and back (20-26 are rows 8-14).
    static int16_t NowIndexOfHeld(int16_t held);
    static int16_t HeldOfNowIndex(int16_t index);
    const std::vector<std::string>& Presets() const { return presets_; }

    int16_t mode[3] = {0, 0, 2};
    // Flip, anti-alias, curves, eye clip, facet edges, the two transparencies, back faces.
    int16_t switches[8] = {};
    float firstPercent = 20.0f, secondPercent = 80.0f;
    uint8_t envMapOn = 0;
    RenderEnvMapSettings envMap;
    std::string preset;

private:
    void OnShow();
    void OnOk();
    void OnSlider(int32_t id);
    void OnEditEnvMap();
    void EnableFirst(bool on);
    void EnableSecond(bool on);
    void RedrawView();
    std::vector<std::string> presets_;
};

// The zebra stripe settings, shown without a modal loop on the update timer: the stripe count,
// the axis (its radius from the entities' extents), the two stripe colours (by name, channels or
// sliders, with a swatch each) and the dark share. Changes are written into the record, and the
// active window repainted, about a second after the last one. The close box, the Close button
// and Escape hide the dialog and raise the break flag.
class qenZebraSettingsDlgC : public qenUpdateTimerDlgC {
public:
    enum : int32_t {
        kStripesLabel = 101, kStripes = 102, kAxisGroup = 103, kAxisX = 104, kAxisY = 105, kAxisZ = 106,
        kColourGroup = 107, kFirstColour = 108, kSecondColour = 109, kNames = 110, kRedLabel = 111, kRedEdit = 112,
        kRedSlider = 113, kGreenLabel = 114, kGreenEdit = 115, kGreenSlider = 116, kBlueLabel = 117,
        kBlueEdit = 118, kBlueSlider = 119, kRatioLabel = 120, kRatio = 121, kCloseButton = 122
    };
    qenZebraSettingsDlgC(const char* title, ZebraSettings* settings, EntListClass* list, uint32_t style,
                         uint32_t flags);
    ~qenZebraSettingsDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // Writes the dialog's values into the record when something changed, and repaints.
    void TimerTick(int16_t redraw) override;
    EntListClass* List() const { return list_; }
    // The centre of a box and the stripe radius about X, Y and Z (1.5 times the half diagonal
    // across the axis); false, nothing written, for an empty or non-finite box.
    static bool RadiiOfBox(const Pt3D& min, const Pt3D& max, Pt3D* centre, double radii[3]);
    double Radius() const { return radius_; }
    double AxisRadius(int axis) const { return radii_[axis]; }
    const Pt3D& Centre() const { return centre_; }
    bool Dirty() const { return dirty_ != 0; }
    // The first (dark) and second (light) colour as the dialog holds them.
    const RGB8& FirstColour() const { return colour1_; }
    const RGB8& SecondColour() const { return colour2_; }
    int32_t EditedColourRadio() const { return colourRadio_; }

private:
    void OnOpen();
    void Close();
    void SetAxis(int32_t radioId);
    void SelectColourTarget(int32_t radioId);
    void SelectMatchingName();
    void ReadPickedColour();
    void OnChannelEdit(int row);
    void OnChannelSlider(int row, qenEvent* event);
    void ShowChannel(int row);
    void InvalidateSwatch(const Rect16& swatch);
    uint8_t& Channel(int row);
    int16_t count_ = 25;
    int32_t axisRadio_ = kAxisX;
    int32_t colourRadio_ = kFirstColour;
    double radius_ = 50.0, ratio_ = 0.4;
    Pt3D centre_{0, 0, 0};
    double radii_[3] = {50.0, 50.0, 50.0};
    RGB8 colour1_{20, 20, 20}, colour2_{190, 190, 190};
    Rect16 swatch1_{}, swatch2_{};
    int32_t order_[256] = {};
    int16_t dirty_ = 1;
    RGB8* edited_ = &colour1_;
    Rect16* editedSwatch_ = &swatch1_;
    int16_t echo_[3] = {0, 0, 0};
    ZebraSettings* settings_;
    EntListClass* list_;
};
// The open zebra dialog (null when none).
qenZebraSettingsDlgC* ZebraSettingsDlg_Current();

// "Environment Map Settings": the reflection picture of the shaded views. On the left the three
// kinds of picture (a file of the environment-map folder, a plain colour, zebra stripes), in
// the middle the attributes of the chosen kind, on the right the page that edits the chosen
// attribute (env_map_pages.h). The dialog works on its own copy of the record, whose picture
// every page change replaces; the caller runs DoModal and, on 1, copies Record() back.
class qenCtrlEMPage;
class qenStringCtrlEMPage;
class qenColorCtrlEMPage;
class qenThicknessCtrlEMPage;
class qenEnvMapDlg;

// The automatic-update countdown: ten one-shot steps of a tenth of a second shown on the update
// button, then the dialog's update step.
class UpdateTimerEM : public qenTimer {
public:
    explicit UpdateTimerEM(qenEnvMapDlg* owner);
    void StartCountdown();
    void StopCountdown();
    void Notify(int32_t code) override;
    int32_t Count() const { return count_; }

private:
    qenEnvMapDlg* owner_;
    int32_t count_ = 0;
};

class qenEnvMapDlg : public qenDialog {
public:
    enum : int32_t {
        kDialogId = 1000, kClassLabel = 1003, kClassList = 1004, kObjectColour = 1005, kShaderGroup = 1006,
        kShaderList = 1007, kAttrGroup = 1008, kAttrList = 1009, kValueGroup = 1010, kPreviewGroup = 1012,
        kAutomatic = 1014, kUpdate = 1016, kPreviewShape = 1017, kHint = 1019
    };
    // The callers pass style 0x8000001 (modal) and flags 0; "Shade Options" passes itself as
    // the owner.
    qenEnvMapDlg(const RenderEnvMapSettings& record, qenUserObj* owner, uint32_t flags, uint32_t style);
    // The countdown leaves the timer manager before the pages go.
    ~qenEnvMapDlg() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    RenderEnvMapSettings& Record() { return record_; }
    // The hint line ("" for none).
    void SetHint(const char* text);
    // The update button's caption: its plain text for 0, else the text and n / 10 seconds.
    void ShowCountdown(int32_t n);
    // The update step: the views take the settings only when the caller copies them back.
    void Update() { ++updates_; }
    int32_t UpdateCount() const { return updates_; }
    // Chooses the page of an attribute text (null: none) and applies it at once.
    void SelectPage(const char* attribute);

    qenCtrlEMPage* CurrentPage() const { return current_; }
    qenStringCtrlEMPage* FilePage() const { return filePage_; }
    qenColorCtrlEMPage* ColourPage() const { return colourPage_; }
    qenThicknessCtrlEMPage* StripePage() const { return stripePage_; }
    int16_t IsModified() const { return modified_; }
    UpdateTimerEM& Countdown() { return timer_; }

private:
    void BuildControls();
    void CreatePages();
    void FillShaderTypes();
    void FillAttributes();
    void OnAttributeChanged();
    void MarkModified();
    void SetModified(int16_t flag);

    RenderEnvMapSettings record_;
    qenCtrlEMPage* current_ = nullptr;
    qenStringCtrlEMPage* filePage_ = nullptr;
    qenColorCtrlEMPage* colourPage_ = nullptr;
    qenThicknessCtrlEMPage* stripePage_ = nullptr;
    UpdateTimerEM timer_;
    int16_t modified_ = 0;
    int32_t updates_ = 0;
};
// The environment-map dialog while it runs (null otherwise): tests answer it.
qenEnvMapDlg* EnvMapDlg_Current();

// The false-colour plots of solids and kernel surfaces: a value at every vertex of an entity's
// display mesh (a curvature, or the draft angle against the work plane) is mapped through a
// colour ramp between a minimum and a maximum into the entity's curvature or draft colour array,
// which the shaded drawing lays over the model. The modeless dialog shows the ramp as a strip
// with a histogram of the values, the maximum, middle and minimum, Selected Only, Recalculate and
// Recalculate All; its update timer works the range out again every second. The range is fixed
// while the current window's analysis settings hold one for the plot, else computed from the
// entities; the destructor stores the range shown (the curvature dialog also its mode) and the
// Selected Only state there. The close event hides the dialog and raises the break flag.
class qenFalseColorDlgC : public qenUpdateTimerDlgC {
public:
    enum : int32_t {
        kMaximum = 2, kMiddle = 3, kMinimum = 4, kSelectedOnly = 5, kRecalculate = 6,
        kRecalculateAll = 7
    };
    // The entities are remembered by id (one deleted while the dialog is open is passed over).
    // An empty plot rectangle lays the legend out over the whole dialog.
    qenFalseColorDlgC(int32_t id, const char* title, EntListClass* list, const Rect16& dialogRect,
                      const Rect16& plotRect, const char* iniName, int16_t reverseRamp,
                      uint32_t style, uint32_t flags);
    ~qenFalseColorDlgC() override;
    // Shows the dialog (modeless with the callers' flags): the show event works the plot out,
    // redraws and starts the timer.
    void Show();
    void HandleItem(int32_t id, qenEvent* event) override;
    // Works out the range (the stored one, or from the entities) and, when it differs from the
    // last one, recolours the entities and shows it in the fields; redraws the current view
    // when redraw is set and the range changed now or a change waits for it.
    void TimerTick(int16_t redraw) override;

    // The ramp colour of a value in a range (the middle row when the range is a point or the
    // value is not a number, the end rows at and beyond its ends), black on the highlighted
    // band; the value is counted in the histogram.
    RGB8 MapValueToColor(double value, double minimum, double maximum);
    int16_t RampRows() const { return static_cast<int16_t>(ramp_.size()); }
    const RGB8& RampColor(int16_t row) const { return ramp_[static_cast<size_t>(row)]; }
    // The range the fields show and the colours use (minimum above maximum: none yet).
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    // The entities the caller gave that still exist.
    int32_t ListedCount() const;
    // Every solid and kernel surface of the document whose plot is switched on, unless Selected
    // Only is checked (then none: the caller's entities are used).
    void GatherEntities(std::vector<EntData*>* out);

    // The legend's layout and state.
    const Rect16& StripRect() const { return strip_; }
    const Rect16& HistogramRect() const { return histogram_; }
    int16_t HighlightedBand() const { return highlighted_; }
    uint32_t HistogramCount(int16_t row) const { return counts_[static_cast<size_t>(row)]; }
    double LargestCount() const { return largest_; }
    bool RedrawPending() const { return redrawPending_ != 0; }
    // Draws the strip, its middle tick, the band marker and the histogram on the current 2D
    // target in dialog client coordinates.
    void PaintLegend();

protected:
    // The plot's own operations: the colour (and value) arrays of an entity, the automatic
    // range over one entity's curvature pairs, the stored range of the plot (of all plots),
    // whether an entity's plot is switched on, and the colouring of one entity.
    virtual void PrepareEntity(int32_t vertexCount, const float* vertices, EntData* entity) = 0;
    virtual void AccumulateRange(double* minimum, double* maximum, int32_t vertexCount,
                                 const double* curvatures) = 0;
    virtual void GetStoredRange(double* minimum, double* maximum) = 0;
    virtual void SetStoredRange(double minimum, double maximum, int8_t allPlots) = 0;
    virtual bool IsPlotted(EntData* entity) = 0;
    virtual void ColorEntity(EntData* entity, double minimum, double maximum) = 0;

    void ComputeRange(double* minimum, double* maximum);
    void Recolor(double minimum, double maximum);
    void ShowMiddle();
    bool SelectedOnly() const;
    void ForgetRange();
    // The entities to plot: the gathered ones, else the caller's that still exist.
    void PlotEntities(std::vector<EntData*>* out);

    double minimum_ = 1e12, maximum_ = -1e12;
    double lastMinimum_ = 1e12, lastMaximum_ = -1e12;

private:
    void OnDialogEvent(qenEvent* event);
    void OnRangeChanged(int32_t id, qenEvent* event);
    void OnMouse(qenEvent* event);
    void OnRecalculate(int8_t all);
    void Close();
    void BuildColorRamp(int16_t rows, int16_t reverse);

    struct Listed {
        EntityRef ref;
        EntData* entity = nullptr;
    };
    std::vector<Listed> listed_;
    Rect16 plot_{}, strip_{}, histogram_{};
    int16_t reverseRamp_ = 0;
    std::vector<RGB8> ramp_;
    std::vector<uint32_t> counts_;
    int16_t highlighted_ = -1;
    double largest_ = 0.0;
    int16_t redrawPending_ = 0;
    bool shown_ = false;
};

// The curvature plot: Gaussian (k1 k2), mean ((k1 + k2) / 2), first or second principal
// curvature at the mesh vertices, chosen by radios 102 to 105; the mode comes from the window's
// settings and goes back there.
class qenCrvPlotSettingsDlgC : public qenFalseColorDlgC {
public:
    enum : int32_t { kModeGroup = 101, kGaussian = 102, kMean, kFirst, kSecond };
    qenCrvPlotSettingsDlgC(EntListClass* list, uint32_t style, uint32_t flags);
    ~qenCrvPlotSettingsDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // The plotted value of a curvature pair in a mode (item 102-105).
    static double ModeValue(int32_t mode, double k1, double k2);
    int32_t CurrentMode() const { return mode_; }

protected:
    void PrepareEntity(int32_t vertexCount, const float* vertices, EntData* entity) override;
    void AccumulateRange(double* minimum, double* maximum, int32_t vertexCount,
                         const double* curvatures) override;
    void GetStoredRange(double* minimum, double* maximum) override;
    void SetStoredRange(double minimum, double maximum, int8_t allPlots) override;
    bool IsPlotted(EntData* entity) override;
    void ColorEntity(EntData* entity, double minimum, double maximum) override;

private:
    void OnModeChanged(int32_t id, qenEvent* event);
    int32_t mode_ = kGaussian;
};

// The draft-angle plot: 90 degrees minus the angle between a vertex normal and the work
// plane's normal (90 facing along the normal, 0 a wall parallel to it); the automatic range is
// -1 to 1 degrees.
class qenDraftAnglePlotSettingsDlgC : public qenFalseColorDlgC {
public:
    qenDraftAnglePlotSettingsDlgC(EntListClass* list, uint32_t style, uint32_t flags);
    ~qenDraftAnglePlotSettingsDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

protected:
    void PrepareEntity(int32_t vertexCount, const float* vertices, EntData* entity) override;
    void AccumulateRange(double* minimum, double* maximum, int32_t vertexCount,
                         const double* curvatures) override;
    void GetStoredRange(double* minimum, double* maximum) override;
    void SetStoredRange(double minimum, double maximum, int8_t allPlots) override;
    bool IsPlotted(EntData* entity) override;
    void ColorEntity(EntData* entity, double minimum, double maximum) override;
};
// The open plot dialog (null when none).
qenFalseColorDlgC* FalseColorDlg_Current();
// The flags the plot callers pass (a modeless dialog with a system menu).
constexpr uint32_t kPlotDialogFlags = 0x08000000u;
// The tool loop of a shown plot dialog: input is read (its timer ticks meanwhile) until the
// dialog's close raises the break flag; Escape, which the modeless dialog never sees while the
// document window has the keyboard, closes it as its close box does.
void FalseColorDlg_ReadUntilClosed(qenFalseColorDlgC* dialog);
