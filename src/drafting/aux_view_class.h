// AuxViewClass: the drawing view entity (type 31) of a drawing sheet, and the drawing view an
// entity belongs to.
#pragma once

#include "document/ent_data.h"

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
};

// The drawing view an entity belongs to (its parent by kind 93, else by kind 91); null for a
// model entity.
EntData* GetOwningDrawingView(EntData* entity);
