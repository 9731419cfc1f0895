// What the document needs of the view that drawing goes through: whether there is one, its
// projection of model points into view space, its view window, and the standard-view code
// that view undo records. The views install the implementation; without one there is no view,
// points stay as they are and the code is 0.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class ActiveView {
public:
    virtual ~ActiveView() = default;
    virtual bool Exists() const { return false; }
    // Takes n points in place into view coordinates.
    virtual void ProjectPoints(int32_t /*n*/, Pt3D* /*points*/) const {}
    // The view window (view-space box) of the view.
    virtual void ViewWindow(Pt3D* min, Pt3D* max) const {
        *min = Pt3D(0, 0, 0);
        *max = Pt3D(0, 0, 0);
    }
    // The standard-view code of the view (its subtype: 1-8 standard views, 20 named).
    virtual uint8_t StandardView() const { return 0; }
    virtual void SetStandardView(uint8_t /*code*/) {}
};

// The installed view access (the default while none is).
ActiveView& Doc_ActiveView();
// Installs one (null restores the default); the caller keeps it alive while installed.
ActiveView* Doc_InstallActiveView(ActiveView* view);
