// Drawing into the current view: no device to draw into yet, so nothing is drawn.
#include "display/view_draw.h"

void ViewDrawPolyline(int32_t /*n*/, const Pt3D* /*points*/, const dsLineFont* /*pen*/,
                      int16_t /*mode*/) {}

void ViewDrawPointSymbol(const Pt3D* /*point*/, int16_t /*style*/) {}

void ViewDrawOpenEndMark(const Pt3D* /*point*/) {}
