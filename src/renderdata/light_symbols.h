// The wire symbol of a light in the current view, as polylines (for drawing, extents and tests).
#pragma once

#include <vector>

#include "math/pt3d.h"
#include "renderdata/light_class.h"

struct LightSymbolLine {
    std::vector<Pt3D> points;
    bool arrow = false;  // drawn with the arrow pen
    bool mark = false;   // one point: a point mark
};

// The lines the light draws, in drawing order (the curves of an area light not included).
std::vector<LightSymbolLine> LIGHT_SymbolLines(const LightClass& light);
