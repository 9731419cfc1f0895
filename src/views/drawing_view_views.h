// The views as a drawing view sees them: its own view (a ViewClass) and the window's main view,
// installed for the drawing views (DrawingView_InstallViews).
#pragma once

#include "drafting/aux_view_views.h"

class ViewsForDrawingViews : public DrawingViewViews {
public:
    EntData* NewOwnedView() const override;
    void MarkOwned(EntData* view) const override;
    void SetPreciseHiddenLine(EntData* view, bool on) const override;
    bool Matrix(const EntData* view, Matrix3D* out) const override;
    bool SetMatrix(EntData* view, const Matrix3D& matrix) const override;
    void Project(const EntData* view, int32_t n, Pt3D* points) const override;
    Pt3D Direction(const EntData* view) const override;
    void SetWindow(EntData* view, double left, double right, double bottom,
                   double top) const override;
    void ShiftWindow(EntData* view, double dx, double dy) const override;
    void FitWindow(EntData* view, const Pt3D& a, const Pt3D& b) const override;
    void SetPixelRect(EntData* view, int16_t left, int16_t top, int16_t right,
                      int16_t bottom) const override;
    bool PixelRect(const EntData* view, int16_t* left, int16_t* top, int16_t* right,
                   int16_t* bottom) const override;
    bool WorldToPixel(const EntData* view, const Pt3D& p, double* px, double* py) const override;
    bool PixelToModel(const EntData* view, double px, double py, Pt3D* out) const override;
    bool PixelToView(const EntData* view, double px, double py, Pt3D* out) const override;
    std::string Name(const EntData* view) const override;
    EntData* MainView() const override;
    EntData* CurrentView() const override;
    EntData* MakeCurrent(EntData* view) const override;
};

// The one instance; the program installs it at start-up, the test binaries at their start.
ViewsForDrawingViews& Views_ForDrawingViews();
