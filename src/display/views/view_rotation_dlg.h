// The "View Rotation Options" dialog of the view-rotation panel: the axes the direction
// buttons turn about (the model's or the view's), the rotation centre (a point or the centre
// of the model) and the angle step.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

struct ViewRotationOptions {
    int16_t axisFrame = 2;   // 1 the model's axes, 2 the view's
    int16_t centreMode = 2;  // 1 the point, 2 the centre of the model
    Pt3D centre;             // in: inches; out: the document's unit as typed
    double angleStep = 5.0;
    int16_t panelState = 1;
};

// Runs the dialog modally; true on OK with the chosen values (the centre in the document's
// unit), false on Cancel (nothing changed). A field that does not evaluate keeps its value.
bool ViewRotationDlg_Run(ViewRotationOptions* options);
