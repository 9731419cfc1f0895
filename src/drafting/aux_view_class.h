// AuxViewClass: the drawing view entity (type 31) of a drawing sheet, and the drawing view an
// entity belongs to.
#pragma once

#include <optional>

#include "document/ent_data.h"
#include "math/matrix3d.h"

class AuxViewClass : public EntData {
public:
    AuxViewClass() { SetType(QEN_DRAWINGVIEW); }
    double GetScale() const { return scale; }
    void SetScale(double s) { scale = s; }

    double scale = 1.0;  // the view's drawing scale
    // Curves of the view that have no counterpart after it is rebuilt are kept, not deleted.
    uint8_t keepUnmatched = 0;
    // 0 while the view is not being edited.
    void SetMode(int16_t m) { mode = m; }
    int16_t GetMode() const { return mode; }
    int16_t mode = 0;
    // The transform of the view the drawing view shows (a point is a row vector times it,
    // translation included); false, and out untouched, while the view record is not set.
    bool GetViewTransform(Matrix3D* out) const {
        if (!viewTransform)
            return false;
        if (out)
            *out = *viewTransform;
        return true;
    }
    void SetViewTransform(const Matrix3D& transform) { viewTransform = transform; }
    std::optional<Matrix3D> viewTransform;
};

// The drawing view an entity belongs to (its parent by kind 93, else by kind 91); null for a
// model entity.
EntData* GetOwningDrawingView(EntData* entity);
