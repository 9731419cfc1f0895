// The view-rotation panel's state.
#include "display/trackball.h"

Trackball* gTrackball = nullptr;

void Trackball_Create() {
    delete gTrackball;
    gTrackball = new Trackball();
}

void Trackball_Delete() {
    delete gTrackball;
    gTrackball = nullptr;
}

int16_t Trackball_GetRotationCentre(Pt3D* /*centre*/) { return 0; }
