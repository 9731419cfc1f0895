// The undo actions most entity classes record alike: points, flags, removal, one flag, and a
// snapshot of the class's own data together with its points.
#pragma once

#include <cstdint>

#include "document/undo_list.h"

class EntData;

// Records one undo action of an entity in the active document's history. `snapshot` (size
// bytes, copied now) and `restore` serve the class-data action; without them that action records
// nothing. Answers 0 for an action outside the known range (after an assertion) or when no
// document history exists, else 1.
int16_t RecordEntityUndo(EntData* entity, int16_t kind, int32_t argument, const void* snapshot,
                         int32_t size, UndoRestoreFunc restore);
