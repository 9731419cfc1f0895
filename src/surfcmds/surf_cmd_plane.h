// The Plane command of the surface primitives: bounded planes along an axis through a point,
// by a normal from two points, through three points, or in a row along a curve.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class SurfClass;

// The command: runs its ways until the break flag is raised by something other than a change
// of the way field of the message line.
void SurfCmd_Plane();

// A new plane at an origin with a normal, added to the document, drawn and made one undo step
// (text undoText). A zero normal is refused with a beep: null, nothing made.
SurfClass* PlaneCmd_Build(const Pt3D& origin, const Pt3D& normal, uint32_t undoText);

// The ways' steps, also reached by the tests.
void PlaneCmd_AxisNormal(int16_t way);
int16_t PlaneCmd_NormalByPoints(Pt3D* normal, int32_t* count, Pt3D* points);
int16_t PlaneCmd_ThreePoints(Pt3D* normal, int32_t* count, Pt3D* points);
// Way 6 on a curve already picked: n planes at equal arc lengths, normals along the curve, one
// undo step. Answers the planes made.
int32_t PlaneCmd_AlongCurve(class EntData* curve, int32_t n);
// The typed X, Y, Z of ways 1-3 move the current plane, or make one with the last axis normal.
void PlaneCmd_EntryBarChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                              const uint8_t* kinds, int16_t edited, int16_t reason);

// Forgets the axis normal and the points kept between inputs (a new run of the program).
void PlaneCmd_Reset();
