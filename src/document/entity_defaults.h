// What new entities get: the current pen, the pen of new dimensions, the current fill colour
// and fill pattern and the display flags byte of new entity headers. The pen and fill pop-ups and the layer
// switch change them.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

struct EntityDefaults {
    dsLineFont pen;            // the pen of new entities
    dsLineFont dimensionPen;   // the pen of new dimensions
    RGB8 fillColor;            // the current fill colour (the pen's colour at start)
    uint8_t fillPattern = 0;   // the fill pattern of new polygons, 0 no fill
    uint8_t fillOn = 0;        // new polygons are filled (the pattern is not 0)
    uint8_t curveDisplayFlag = 0;  // display flags byte of new entity headers

    EntityDefaults() { fillColor = pen.GetColor(); }
};

extern EntityDefaults gEntityDefaults;

// Back to the values above (start of a run, tests).
void EntityDefaults_Reset();
