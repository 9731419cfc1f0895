// The grid preferences ("Grid": spacings and snap steps in inches, the step counts drawn, dots or
// lines, colour, grid and grid snap at start), the run-time grid-shown flag and the extent
// points the grid drawing widens (the selection preferences have their own header, included
// here for the callers that reach both).
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "math/pt3d.h"
#include "prefs/prefs_store.h"
#include "prefs/select_prefs_group.h"

class IniFile;

// What the grid group reaches above the preferences; the program installs it.
class GridPrefsLink {
public:
    virtual ~GridPrefsLink() = default;
    // The check mark of the work plane menu's grid item follows the grid-shown flag.
    virtual void MarkGridShown(int16_t shown) = 0;
    // The current view is redrawn with the new grid (view command 1000).
    virtual void RefreshView() = 0;
    // The drafting assistant's grid snap is switched (redrawn when it changed).
    virtual void SetGridSnap(bool on) = 0;
};
// Installs it (null: nothing is reached); answers the one installed before.
GridPrefsLink* PREFS_InstallGridLink(GridPrefsLink* link);

class qenGridPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Grid";
    static constexpr uint16_t kId = 15;
    static constexpr uint16_t kMinSize = 1;
    static constexpr uint16_t kMaxSize = 9999;
    qenGridPrefsGroup();

    // The keys are read here, once the unit group exists: the built-in spacings follow whether
    // the document unit is metric.
    void LateLoad() override;
    // Writes the changed keys; a change of what the drawing shows refreshes the view.
    int Save() override;

    // Spacings and snap steps in inches.
    double GetGridDX() const { return gridDX_.current; }
    double GetGridDY() const { return gridDY_.current; }
    double GetSnapDX() const { return snapDX_.current; }
    double GetSnapDY() const { return snapDY_.current; }
    void SetGridSpacing(double dx, double dy) {
        gridDX_.current = dx;
        gridDY_.current = dy;
    }
    void SetSnapSpacing(double dx, double dy) {
        snapDX_.current = dx;
        snapDY_.current = dy;
    }
    // Grid steps drawn on each side of the origin, 1 to 9999.
    uint16_t GetSizeX() const { return sizeX_.current; }
    uint16_t GetSizeY() const { return sizeY_.current; }
    void SetSize(uint16_t x, uint16_t y);
    bool GetDisplayAsDots() const { return dots_.current; }
    void SetDisplayAsDots(bool on) { dots_.current = on; }
    // The "GridCount" preference: loaded and saved, not drawn with.
    uint16_t GetGridCount() const { return gridCount_.current; }
    void SetGridCount(uint16_t n) { gridCount_.current = n; }
    bool GetGridOnAtStart() const { return gridOnAtStart_.current; }
    void SetGridOnAtStart(bool on) { gridOnAtStart_.current = on; }
    bool GetSnapOnAtStart() const { return snapOnAtStart_.current; }
    void SetSnapOnAtStart(bool on) { snapOnAtStart_.current = on; }
    RGB8 GetGridColor() const { return color_.current.rgb; }
    void SetGridColor(const RGB8& c) { color_.current.rgb = c; }

    // The run-time flag: the grid is drawn. Never saved; starts from "GridOnAtStart". Both
    // setters move the check mark of the work plane menu's grid item with it.
    int16_t IsGridShown() const { return shown_; }
    int16_t ToggleGridShown();
    // Answers the flag before.
    int16_t SetGridShown(int16_t shown);

    // The box the grid was drawn in: both points at the origin after LateLoad, widened by the
    // grid drawing; the view extents include it while the grid is shown.
    const Pt3D& GetExtentMin() const { return extentMin_; }
    const Pt3D& GetExtentMax() const { return extentMax_; }
    void WidenExtent(const Pt3D& p);

protected:
    int SaveOther(IniFile& own) override;

private:
    int16_t shown_ = 0;
    PrefValue<double> gridDX_{1.0, 1.0}, gridDY_{1.0, 1.0}, snapDX_{0.25, 0.25},
        snapDY_{0.25, 0.25};
    PrefValue<uint16_t> sizeX_{3, 3}, sizeY_{3, 3}, gridCount_{40, 40};
    PrefValue<bool> dots_, gridOnAtStart_, snapOnAtStart_;
    PrefValue<PrefsColour> color_{PrefsColour{RGB8(0, 0, 0)}, PrefsColour{RGB8(0, 0, 0)}};
    Pt3D extentMin_, extentMax_;
    bool refresh_ = false;
};

// The group of the store; null when no store exists.
qenGridPrefsGroup* PREFS_GetGridGroup();
