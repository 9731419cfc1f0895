// The grid preferences ("Grid": major and snap spacings, cells drawn each side of the origin,
// dots for the subdivision, the colour) with the grid-shown state and the two corners the grid
// recorded when it was drawn last (the selection preferences have their own header, included
// here for the callers that reach both).
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "math/pt3d.h"
#include "prefs/prefs_store.h"
#include "prefs/select_prefs_group.h"

class qenGridPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Grid";
    static constexpr uint16_t kId = 15;
    qenGridPrefsGroup();

    // Spacings in inches: major ("GridDX", "GridDY") and snap / minor ("SnapDX", "SnapDY").
    // Texts that are not positive numbers read as the built-in values (1 and 0.25).
    double GetGridDX() const;
    double GetGridDY() const;
    double GetSnapDX() const;
    double GetSnapDY() const;
    void SetGridSpacing(double dx, double dy);
    void SetSnapSpacing(double dx, double dy);
    // Major cells drawn on each side of the origin ("SizeX", "SizeY").
    int16_t GetSizeX() const { return Number(sizeX_); }
    int16_t GetSizeY() const { return Number(sizeY_); }
    void SetSize(int16_t x, int16_t y) {
        SetNumber(sizeX_, x);
        SetNumber(sizeY_, y);
    }
    bool GetDisplayAsDots() const { return Flag(dots_); }
    void SetDisplayAsDots(bool on) { SetFlag(dots_, on); }
    // "GridColor": "red,green,blue".
    RGB8 GetGridColor() const;
    void SetGridColor(const RGB8& c);
    // Whether the grid is shown ("ShowGrid"; toggled by the work-plane menu).
    bool IsGridShown() const { return Flag(shown_); }
    void SetGridShown(bool on) { SetFlag(shown_, on); }

    // The corners the grid recorded when drawn last; GetGridCount is 0 until it has been.
    void RecordNearCorner(const Pt3D& p);
    void RecordFarCorner(const Pt3D& p);
    int16_t GetGridCount() const { return recorded_ == 3 ? 1 : 0; }
    const Pt3D& GetNearCorner() const { return near_; }
    const Pt3D& GetFarCorner() const { return far_; }

private:
    size_t gridDX_, gridDY_, snapDX_, snapDY_, sizeX_, sizeY_, dots_, color_, shown_;
    Pt3D near_, far_;
    int recorded_ = 0;
};

// The group of the store; null when no store exists.
qenGridPrefsGroup* PREFS_GetGridGroup();
