// The work-plane menu's commands: standard, screen, typed, picked, moved, offset and turned
// planes, all ending on the document's scratch or global plane; naming, editing and deleting
// the planes the user named. What the commands read from the user (points, picks, a typed
// offset, the Define Work Plane dialog) comes through WorkPlaneInput, which the interface
// installs.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class CPClass;

// What the work-plane commands ask of the user. The default reads nothing: every command
// that needs input is broken off.
class WorkPlaneInput {
public:
    virtual ~WorkPlaneInput() = default;
    // Around every command: the drafting assistant's snap set kept and the plane cursor shown,
    // then both given back.
    virtual void BeginCommand() {}
    virtual void EndCommand() {}
    // The command was broken off (a palette click, a window change) while it read input.
    virtual bool BrokenOff() const { return false; }
    // Window messages waiting after a command are dispatched.
    virtual void DispatchPending() {}
    // Three points: X towards the second, the plane through the third. False on three points
    // on one line or when broken off.
    virtual bool ThreePoints(Pt3D* /*x*/, Pt3D* /*y*/, Pt3D* /*origin*/) { return false; }
    // One pick of a face or planar object with the prompt (a language text).
    virtual bool PickPlane(Pt3D* /*x*/, Pt3D* /*y*/, Pt3D* /*normal*/, Pt3D* /*origin*/,
                           uint32_t /*prompt*/) {
        return false;
    }
    // A new origin read as one point.
    virtual bool ReadOrigin(Pt3D* /*origin*/) { return false; }
    // An offset typed as an expression in the document unit, answered in inches.
    virtual bool ReadOffset(double* /*inches*/) { return false; }
    // The Define Work Plane dialog on a name and a frame (origin in inches); on OK the name and
    // the frame come back, the axes orthonormal. scratch: the name cannot be edited; edit: the
    // dialog edits a saved plane. Non-zero on OK.
    virtual int16_t EditPlane(char* /*name*/, int32_t /*size*/, Pt3D* /*x*/, Pt3D* /*y*/,
                              Pt3D* /*normal*/, Pt3D* /*origin*/, int16_t /*scratch*/,
                              int16_t /*edit*/) {
        return 0;
    }
};

// The installed input (the default while none is).
WorkPlaneInput& PlaneInput();
// Installs the input (null restores the default); answers the one installed before.
WorkPlaneInput* PlaneInput_Install(WorkPlaneInput* input);

// Menu 133's commands by item: 1 the global plane (created when missing); 2 front, 3 side,
// 4 top (front and side follow the AerospaceViewDefs preference), 5 the screen plane of the
// current view, 6 three points, 7 and 13 a picked face (prompts 854 and 5313), 8 a new origin,
// 9 an offset along the normal, 30, 31 and 32 a quarter turn about X, Y and the normal; 10, 12,
// 14, 15 and 20 to 29 re-apply the current frame. Every frame is written into the scratch
// plane (created on first use), which becomes current; a frame whose X x Y is shorter than
// 0.0001 shows message 859 (title 860) and keeps the plane. 11 names the current plane; 16 to
// 19 switch the triad, the grid, the plane's display and the dimming of objects off the plane.
// Answers 1 when the command reached its end or was broken off, 0 when it was refused or
// finished on its own (6, 7 and 13 without a plane; 11, 18, 19; no current plane).
int16_t WorkPlaneMenu_Command(int16_t item);

// The scratch plane (created when missing) through origin with the axes given (only the
// normal X x Y is made a unit vector) becomes current. 0, and nothing changes, without a
// current plane or when X x Y is shorter than 0.0001 (message 859, title 860).
int16_t WorkPlane_ApplyFrame(const Pt3D& origin, const Pt3D& xAxis, const Pt3D& yAxis);

// The named-plane submenus' commands on the plane listed under that text: 12 makes it
// current; 13 edits its name and frame in the Define Work Plane dialog and makes it current
// (Cancel changes nothing); 14 asks (title 5114) and deletes it, then the global plane, else
// the scratch plane, else the first named plane becomes current; Cancel makes the plane
// current instead.
void WorkPlaneMenu_NamedPlaneCommand(int16_t menuId, const char* planeName);
