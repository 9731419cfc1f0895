// Drawing into the current view: polylines with pens, point symbols, model boxes in view
// coordinates and pixel sizes. Until the view layer and its output paths are in place, the
// current view maps model coordinates unchanged to view coordinates and view coordinates to
// pixels, and what is drawn is kept as a list of draw events.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ds_line_font.h"
#include "math/pt3d.h"

class EntData;

// Draws n model points as a polyline in the current view with the pen's colour, pattern,
// weight and arrowheads (none: a plain polyline in the current colour). Nothing for n < 1.
void ViewDrawPolyline(int32_t n, const Pt3D* points, const dsLineFont* pen, int16_t mode);
// A point symbol of a style at a model point.
void ViewDrawPointSymbol(const Pt3D* point, int16_t style);
// The box in current-view coordinates that holds the eight corners of a model box.
void ViewDrawBox3D(const Pt3D* min, const Pt3D* max, Pt3D* viewMin, Pt3D* viewMax);
// A size in model units (inches on paper) as pixels of the current view, 1 to 400.
int16_t DimTextPixelSize(double size);

// The current view's mapping: model points into view coordinates in place, and view-plane
// coordinates to window pixels (clamped to the 16-bit drawing limits).
void ViewDraw_ProjectPoints(int32_t n, Pt3D* points);
void ViewDraw_ViewToPixel(double x, double y, int16_t* px, int16_t* py);

// What was drawn, in order.
enum class DrawEventKind : uint8_t {
    Polyline,        // points, pen (when hasPen), mode
    PointSymbol,     // points[0], value = style
    Color,           // color
    StdColor,        // value = index of the named colour
    Pen,             // mode, value = width, value2 = line type
    LineWidth,       // value = width
    Invalidate,      // rect = left, top, right, bottom; value = window
    SelectionMarks,  // entity, mode
    ClipPlane,       // value = plane, value2 = 1 enabled / 0 disabled
};

struct DrawEvent {
    DrawEventKind kind = DrawEventKind::Polyline;
    std::vector<Pt3D> points;
    bool hasPen = false;
    dsLineFont pen;
    RGB8 color;
    int16_t mode = 0;
    int32_t value = 0;
    int32_t value2 = 0;
    int32_t rect[4] = {0, 0, 0, 0};
    const EntData* entity = nullptr;
};

void ViewDraw_Record(DrawEvent event);
const std::vector<DrawEvent>& ViewDraw_Events();
void ViewDraw_ClearEvents();
