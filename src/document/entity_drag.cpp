// The record of the selection drag in progress.
#include "document/entity_drag.h"

namespace {
EntityDrag gDrag;
}  // namespace

EntityDrag& Doc_EntityDrag() { return gDrag; }

void Doc_BeginEntityDrag() {
    gDrag = EntityDrag();
    gDrag.active = true;
}

void Doc_SetEntityDragCursor(const Pt3D& point, bool shift) {
    gDrag.cursor = point;
    gDrag.shift = shift;
}

void Doc_EndEntityDrag() { gDrag = EntityDrag(); }
