// The drag of the selection in progress, for entities whose drag follows the cursor's path
// rather than the step it moved by (the plane's push and tilt handles): where the cursor is,
// whether Shift is held, and what such a drag carries from one event to the next.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

struct EntityDrag {
    bool active = false;  // a drag of the selection is running
    Pt3D cursor;          // the model point under the cursor at this event
    bool shift = false;   // Shift held at this event
    // Kept by the entity being dragged between the events of one drag; cleared at each press,
    // so that no drag measures from where an earlier one ended.
    bool hasLast = false;
    Pt3D last;
    int32_t snapCount = 0;
};

// The one drag record (read by the entities, written by the selection drag).
EntityDrag& Doc_EntityDrag();
// A press starts a drag: the record is cleared and marked running.
void Doc_BeginEntityDrag();
// The cursor at one event of the running drag.
void Doc_SetEntityDragCursor(const Pt3D& point, bool shift);
// The drag ended (also the reset of tests): nothing is running.
void Doc_EndEntityDrag();
