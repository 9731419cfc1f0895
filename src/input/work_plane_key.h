// The work-plane key during point input: 'c' puts the work plane where the drafting assistant
// has the cursor.
#pragma once

#include <cstdint>

// For 'c' while the assistant has snapped the cursor: on a face the plane takes the face's
// frame; elsewhere the plane's origin moves to the cursor point, and when it is there already
// the plane steps to the next standard plane. The plane is shown afterwards. Answers 1 when
// the key acted (other keys and an unsnapped cursor: 0, nothing done).
int16_t EVT_WorkPlaneKey(uint8_t key);

struct Pt3D;
// The scratch plane (created when missing) through the drafting assistant's current point with
// the frame of the inference point the cursor is locked on becomes the current plane. 0 when
// the frame gives no plane.
int16_t WorkPlaneFromSnapFrame(const Pt3D& xAxis, const Pt3D& yAxis, const Pt3D& normal);
