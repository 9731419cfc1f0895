// The view-rotation panel: a small floating window (kind 9, 100 x 120 pixels) that turns the
// current view without a tool, either as a virtual trackball (state 1) or with a ring of eight
// direction buttons around a spin switch (state 2), with a strip below that names the main
// view and opens a pop-up of views. One record lives from start-up to shut-down (gTrackball);
// its window is shown while window slot 12 of the application context is checked.
#pragma once

#include <cstdint>

#include "math/matrix3d.h"
#include "math/pt3d.h"
#include "toolkit/popup_menu.h"

class PopupMenu;
class ViewClass;

// Panel geometry (client pixels).
constexpr int16_t kTrackballWidth = 100;
constexpr int16_t kTrackballHeight = 120;
constexpr int16_t kTrackballCentreX = 50;
constexpr int16_t kTrackballCentreY = 52;
constexpr int16_t kTrackballRadius = 50;
// Pictures: the trackball face, the options and state buttons, the ring (6300 + pressed
// button) and the centre button (spin on, spin off).
constexpr int32_t kPictTrackballFace = 287;
constexpr int32_t kPictOptionsButton = 307;
constexpr int32_t kPictStateButton = 308;
constexpr int32_t kPictRing = 6300;
constexpr int32_t kPictCentreSpinOn = 6309;
constexpr int32_t kPictCentreSpinOff = 6310;
// The window slot of the application context that shows the panel.
constexpr int16_t kTrackballSlot = 12;
// The views pop-up's menu id.
constexpr int32_t kTrackballViewsMenu = 31;

class Trackball {
public:
    // Reads the stored angle step and creates the panel's window (hidden).
    Trackball();
    // Clears the context's panel window and its slot's check, and stores the angle step.
    ~Trackball();
    Trackball(const Trackball&) = delete;
    Trackball& operator=(const Trackball&) = delete;

    // Mode 0 paints the panel; any other mode invalidates it so that its repaint paints it.
    // Nothing while the panel is hidden or has no window.
    void Draw(int16_t mode);
    // A left press at a client pixel of the panel.
    int16_t HandleClick(int16_t x, int16_t y);
    // A double click in the panel.
    int16_t OnDoubleClick(int16_t x, int16_t y);
    // Switches between the trackball and the direction buttons.
    void ToggleState();
    // Copies the rotation centre; true when the panel turns about it (centre mode 1).
    bool GetCentre(Pt3D* out) const;

    // Whether a pixel lies on the disc of the face; the direction button under a pixel (0 the
    // centre button).
    static bool HitDisc(int16_t x, int16_t y);
    static int16_t ZoneAt(int16_t x, int16_t y);
    // Turns by the last button's axis: kinds 3 and 4 one step (- and +), 0 and 2 a spin.
    void RotateByZone(int16_t kind);
    // The trackball drag that follows a press at (x, y) until the button is released.
    void Drag(int16_t x, int16_t y);
    // A drag step while X, Y or Z is held: turns by whole steps about that model axis; true
    // when the step was taken here (previous is then moved on when the view turned).
    bool AxisLockedDrag(int16_t* prevX, int16_t* prevY, int16_t curX, int16_t curY);
    // The three view axes over the trackball face (mode 1 coloured, 0 white).
    void DrawAxes(int16_t mode);

    int16_t windowId = 0;
    int16_t state = 1;
    int16_t spinOn = 0;
    double angleStep = 5.0;
    int16_t axisCode = 1;
    int16_t axisFrame = 2;
    int16_t centreMode = 2;
    Pt3D centre{0, 0, 0};
    int32_t facePicture = kPictRing;

private:
    // Draws a picture into a rectangle, through the skin when its option is on.
    void DrawPicture(int32_t picture, int16_t left, int16_t top, int16_t right, int16_t bottom);
    void DrawRing();
    bool Select() const;
    bool inDoubleClick_ = false;
};

extern Trackball* gTrackball;

// The panel's rotation centre: answers 1 with the point when the panel turns about a point of
// its own (centre mode 1), 0 otherwise or when there is no panel.
int16_t Trackball_GetRotationCentre(Pt3D* centre);
void Trackball_Create();
void Trackball_Delete();

// The View menu's rotation commands: 0 and 1 turn about the view's X axis by -/+ the step,
// 2 and 3 about its Y axis; others do nothing. Answers 1.
int16_t Trackball_MenuRotate(int16_t type);
// One step: turns a view (none: the named user view) about a model (frame 1) or view (frame 2)
// axis (1 X, 2 Y, 3-5 Z) through a centre, then redraws it in the dynamic mode.
void Trackball_RotateStep(ViewClass* view, int16_t frame, double angle, int16_t axisCode,
                          const Pt3D& centre);
void Trackball_RotateAboutModelAxis(ViewClass* view, int16_t axisCode, double angle,
                                    const Pt3D& centre);
void Trackball_RotateAboutViewAxis(ViewClass* view, int16_t axisCode, double angle,
                                   const Pt3D& centre);
// Turns a step every time the spin timer ticks until a button is read or the break flag rises.
void Trackball_Spin(int16_t frame, double angle, int16_t axisCode, const Pt3D& centre);
// The trackball transform of a drag step on the panel (centre pixel (50, 52), radius 50)
// about a view-space point.
Matrix3D Trackball_DragMatrix(int16_t curX, int16_t curY, int16_t prevX, int16_t prevY,
                              const Pt3D& centre);
// Turns gCurrentView's camera by a view-space transform and redraws it in the dynamic mode.
void Trackball_ApplyDrag(const Matrix3D& m);
// Only the trackball face (nothing in a hidden run).
void Trackball_DrawTrackballFace();
// Fills the views pop-up: "Normal To", the standard views, the named views (the main view's
// checked), a separator and the save item.
void Trackball_BuildViewsMenu(PopupMenu* menu);
// Saves the current view as a named view "UserView<n>".
void Trackball_SaveUserView();
// The stored angle step (5 when missing or outside -360..360), and its writing.
double Trackball_LoadAngle();
void Trackball_SaveAngle(double angle);
// A left press in a program window: the panel's when the window is the panel's (1), else 0.
int16_t Trackball_HandleWindowClick(int16_t windowId, int16_t x, int16_t y);
// The run-long direction of the axis-locked drag (0 unset, +1, -1), with its reset (tests).
int16_t Trackball_AxisLockDirection();
void Trackball_ResetAxisLockDirection();
