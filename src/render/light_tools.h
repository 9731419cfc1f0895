// The Light tools behind the "Light:" pop-up (palette 112): distant, spot and point lights by
// clicks, line lights by two clicks or along a curve, area lights as a rectangle or on a
// surface, and the document's ambient light from the View menu.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class InputEvent;
class LightClass;
class PopUpClass;

// 1 builds the pop-up (menu id 112); 0 is the shut-down step (the palette table owns it).
// Answers 1.
int16_t LightToolPopup(int16_t build);
// The built pop-up, null before it is built.
PopUpClass* LightTool_Palette();
// Runs the tool of the pop-up's current item (any other item idles).
void LightToolDispatch();

void LightToolDistant();
void LightToolSpot();
void LightToolPoint();
void LightToolLine();
void LightToolCurveLine();
void LightToolArea();
// One pick, one light.
void LightToolAreaOnSurface();

// Feedback of the point input: the line light drawn to the cursor, the area rectangle spanned
// from the first two points to the cursor's side.
void LightToolLineFeedback(InputEvent* input, Pt3D* cursor, int16_t phase);
void LightToolAreaFeedback(InputEvent* input, Pt3D* cursor, int16_t phase);
// Adopts a finished rectangle into the document as one undo step; 0 when there is nothing to
// make (no light, or one without points).
int16_t LightToolAreaFinish(LightClass* light);

// The first live ambient light of the document, or null.
LightClass* FindAmbientLight();
// View > Ambient Light: edits the document's ambient light, making it (at the origin, pointing
// up, hidden in views) when there is none. Answers 1.
int16_t AmbientLightCommand();
