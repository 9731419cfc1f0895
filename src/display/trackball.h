// The view-rotation panel's state, made at start-up and deleted at shut-down.
#pragma once

class Trackball {
public:
    bool hasOrigin = false;  // a model origin serves as rotation centre
};

extern Trackball* gTrackball;
void Trackball_Create();
void Trackball_Delete();
