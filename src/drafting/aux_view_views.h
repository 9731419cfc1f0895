// What a drawing view needs of the views: its own view (made, marked, mapped, named) and the
// window's main view. The views install the implementation; without one a drawing view has no
// view of its own and no window: nothing is mapped and every answer says so.
#pragma once

#include <cstdint>
#include <string>

#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;

class DrawingViewViews {
public:
    virtual ~DrawingViewViews() = default;

    // A new view for a drawing view to own, its drawing-view flag set; null without views.
    virtual EntData* NewOwnedView() const { return nullptr; }
    // A copy of a view (the same matrix, window and camera) for a drawing view to own, its
    // drawing-view flag set; null when the entity is no view.
    virtual EntData* CopyAsOwnedView(const EntData* /*view*/) const { return nullptr; }
    // Sets the drawing-view flag of a view to 1.
    virtual void MarkOwned(EntData* /*view*/) const {}
    // The view's precise hidden-line flag.
    virtual void SetPreciseHiddenLine(EntData* /*view*/, bool /*on*/) const {}

    // The model-to-view-plane transform of a view; false (out untouched) for no view.
    virtual bool Matrix(const EntData* /*view*/, Matrix3D* /*out*/) const { return false; }
    // Sets it; false for no view or a singular matrix.
    virtual bool SetMatrix(EntData* /*view*/, const Matrix3D& /*matrix*/) const { return false; }
    // Takes n model points in place into the view's plane coordinates (no perspective).
    virtual void Project(const EntData* /*view*/, int32_t /*n*/, Pt3D* /*points*/) const {}
    // The model direction of the view's z axis (towards the viewer); +z for no view.
    virtual Pt3D Direction(const EntData* /*view*/) const { return Pt3D(0, 0, 1); }

    // The view window of a view as its left, right, bottom and top, stored as they are.
    virtual void SetWindow(EntData* /*view*/, double /*left*/, double /*right*/,
                           double /*bottom*/, double /*top*/) const {}
    // Moves the view's window by dx and dy.
    virtual void ShiftWindow(EntData* /*view*/, double /*dx*/, double /*dy*/) const {}
    // Fits the view's window to two corners in any order (the view orders them and keeps its
    // pixel rectangle's proportion).
    virtual void FitWindow(EntData* /*view*/, const Pt3D& /*a*/, const Pt3D& /*b*/) const {}
    // The view's pixel rectangle; false for no view.
    virtual void SetPixelRect(EntData* /*view*/, int16_t /*left*/, int16_t /*top*/,
                              int16_t /*right*/, int16_t /*bottom*/) const {}
    virtual bool PixelRect(const EntData* /*view*/, int16_t* /*left*/, int16_t* /*top*/,
                           int16_t* /*right*/, int16_t* /*bottom*/) const {
        return false;
    }
    // A model point as an unrounded pixel of the view; false when the view has no pixels.
    virtual bool WorldToPixel(const EntData* /*view*/, const Pt3D& /*p*/, double* /*px*/,
                              double* /*py*/) const {
        return false;
    }
    // The model point on the view plane under a pixel of the view; false without pixels.
    virtual bool PixelToModel(const EntData* /*view*/, double /*px*/, double /*py*/,
                              Pt3D* /*out*/) const {
        return false;
    }
    // The view-plane point under a pixel of the view; false without pixels.
    virtual bool PixelToView(const EntData* /*view*/, double /*px*/, double /*py*/,
                             Pt3D* /*out*/) const {
        return false;
    }
    // The view's name ("" for no view).
    virtual std::string Name(const EntData* /*view*/) const { return std::string(); }

    // The view shown in the active document window; null without one.
    virtual EntData* MainView() const { return nullptr; }
    // The view drawing and mapping go through now, and making a view that one (null: none);
    // the setter answers the view it replaced.
    virtual EntData* CurrentView() const { return nullptr; }
    virtual EntData* MakeCurrent(EntData* /*view*/) const { return nullptr; }
};

// The installed views (the default while none is).
const DrawingViewViews& DrawingView_Views();
// Installs them (null restores the default); the caller keeps them alive while installed.
const DrawingViewViews* DrawingView_InstallViews(const DrawingViewViews* views);

// Makes a view current for a scope and puts the previous one back at its end.
class DrawingViewCurrentScope {
public:
    explicit DrawingViewCurrentScope(EntData* view)
        : previous_(view ? DrawingView_Views().MakeCurrent(view) : nullptr), set_(view != nullptr) {}
    ~DrawingViewCurrentScope() {
        if (set_)
            DrawingView_Views().MakeCurrent(previous_);
    }
    DrawingViewCurrentScope(const DrawingViewCurrentScope&) = delete;
    DrawingViewCurrentScope& operator=(const DrawingViewCurrentScope&) = delete;

private:
    EntData* previous_;
    bool set_;
};
