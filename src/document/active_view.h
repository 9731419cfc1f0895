// What the document needs of the view that drawing goes through: whether there is one, its
// projection of model points into view space, its view window, the standard-view code that
// view undo records, and the mapping of entity drawing (view boxes, pixels). The views install
// the implementation; without one there is no view, points stay as they are and the code is 0.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class Matrix3D;

class ActiveView {
public:
    virtual ~ActiveView() = default;
    virtual bool Exists() const { return false; }
    // Takes n points in place into view coordinates through the view's own projection
    // (perspective included).
    virtual void ProjectPoints(int32_t /*n*/, Pt3D* /*points*/) const {}
    // The view window (view-space box) of the view.
    virtual void ViewWindow(Pt3D* min, Pt3D* max) const {
        if (min)
            *min = Pt3D(0, 0, 0);
        if (max)
            *max = Pt3D(0, 0, 0);
    }
    // The standard-view code of the view (its subtype: 1-8 standard views, 20 named).
    virtual uint8_t StandardView() const { return 0; }
    virtual void SetStandardView(uint8_t /*code*/) {}

    // The mapping entity drawing, bounds and picking go through: model points into view
    // coordinates in place, the view box holding a model box's eight corners, view-plane
    // coordinates as window pixels, and a size in model units (inches on paper) as pixels.
    // Without a view: points and boxes stay as they are, there are no pixels (0, 0) and a
    // size is one pixel.
    virtual void DrawProjectPoints(int32_t /*n*/, Pt3D* /*points*/) const {}
    virtual void DrawBox3D(const Pt3D& min, const Pt3D& max, Pt3D* viewMin, Pt3D* viewMax) const {
        if (viewMin)
            *viewMin = min;
        if (viewMax)
            *viewMax = max;
    }
    virtual void ViewToPixel(double /*x*/, double /*y*/, int16_t* px, int16_t* py) const {
        if (px)
            *px = 0;
        if (py)
            *py = 0;
    }
    virtual int16_t TextPixelSize(double /*size*/) const { return 1; }

    // The mapping picking goes through: a model point as an unrounded window pixel, a
    // view-plane point as one, a view-space point in model space, the model direction of the
    // view's z axis (towards the viewer) and the eye point. Without a view the view plane is
    // the model's x-y plane seen from +z, a pixel is one unit and window y grows downward.
    virtual void WorldToPixelF(const Pt3D& p, double* px, double* py) const {
        *px = p.x;
        *py = -p.y;
    }
    virtual void ViewToPixelF(double x, double y, double* px, double* py) const {
        *px = x;
        *py = -y;
    }
    virtual Pt3D ViewToWorld(const Pt3D& v) const { return v; }
    // An unrounded window pixel as the model point at the view plane's depth; false without a
    // view (nothing is written then).
    virtual bool PixelToModelF(double /*px*/, double /*py*/, Pt3D* /*out*/) const { return false; }
    virtual Pt3D ViewDirection() const { return Pt3D(0, 0, 1); }
    virtual Pt3D EyePoint() const { return Pt3D(0, 0, 1e6); }

    // Drawing through a placement (symbol instances): until the matching pop, model points are
    // first taken through the matrix (row vectors) and then through the view; pushes nest.
    // Without a view nothing changes.
    virtual void PushPlacement(const Matrix3D& /*placement*/) {}
    virtual void PopPlacement() {}
};

// The installed view access (the default while none is).
ActiveView& Doc_ActiveView();
// Installs one (null restores the default); the caller keeps it alive while installed.
ActiveView* Doc_InstallActiveView(ActiveView* view);
