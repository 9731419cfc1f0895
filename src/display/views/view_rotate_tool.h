// The interactive view rotation tool: the camera of the current view follows a virtual
// trackball while a button is held in the drawing window, and three fields of the value-entry
// bar take typed rotation angles meanwhile.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"
#include "shell/app_context.h"

// Language texts of the tool.
constexpr uint32_t kTextRotatePrompt = 511;
constexpr uint32_t kTextAngleX = 508, kTextAngleY = 509, kTextAngleZ = 510;
// Cursors while a button is held and otherwise.
constexpr int16_t kCursorRotateHeld = 124, kCursorRotate = 125;
// A drag step is amplified this many times.
constexpr int kRotateAmplification = 5;

// Runs the tool until it ends: after the first drag, or, while Shift is held at the release,
// after a later one; a break ends it at once. The palette passes mode 2; the view keys pass
// kViewToolFromInput, so that the press that reached them starts the first drag.
void ViewRotateTool(int16_t mode);
// Rotation centre (view space), its pixel and the trackball radius in pixels; 0 when the
// entities could not be faceted for a shaded dynamic mode.
int16_t ViewRotate_Setup(Pt3D* centre, int16_t* centreX, int16_t* centreY, int16_t* radius);
// The unit sphere point under a pixel: on the rim (z 0) outside the circle.
void ViewRotate_PixelToSphere(int16_t px, int16_t py, int16_t cx, int16_t cy, int16_t radius,
                              Pt3D* out);
// The transform that turns the sphere point of a onto that of b about the centre point.
void ViewRotate_TrackballMatrix(int16_t ax, int16_t ay, int16_t bx, int16_t by, int16_t cx,
                                int16_t cy, int16_t radius, const Pt3D& centre, Matrix3D* out);
// One drag step from the previous pixel to the current one on gCurrentView: the camera is
// turned and the view redrawn in the dynamic mode.
void ViewRotate_ApplyDrag(const Pt3D& centre, const Pt3D& eye, const Pt3D& ref, const Pt3D& up,
                          int16_t prevX, int16_t prevY, int16_t curX, int16_t curY, int16_t cx,
                          int16_t cy, int16_t radius);
// The camera (eye, reference, up) a drag step gives, without setting it.
void ViewRotate_DragCamera(const Pt3D& centre, int16_t prevX, int16_t prevY, int16_t curX,
                           int16_t curY, int16_t cx, int16_t cy, int16_t radius, Pt3D* eye,
                           Pt3D* ref, Pt3D* up);
// The three angle fields and their handler.
void ViewRotate_ShowAngleFields();
void ViewRotate_ApplyTypedAngles(char texts[kEntryBarTextSize * kEntryBarFields],
                                 const uint8_t* kinds, int16_t edited, int16_t reason);
// The rotation of typed angles (degrees) about the model X, then Y, then Z axes through a point.
Matrix3D ViewRotate_TypedAnglesMatrix(double ax, double ay, double az, const Pt3D& through);
// The fourth event hook while the tool runs (a menu command ran): keeps the user view.
int16_t ViewRotate_EventHook(int32_t a, int32_t b, int32_t code);
void ViewRotate_End();
void ViewRotate_ResetFacetLevels();
