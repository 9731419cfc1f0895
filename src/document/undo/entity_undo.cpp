// The undo actions most entity classes record alike.
#include "document/undo/entity_undo.h"

#include "base/log.h"
#include "document/document.h"

// Turns an action number into the matching recorder call on the active history. An answer of 1
// means only that the kind was in range and a history exists: recorder results are dropped, and a
// kind without a case also answers 1.
int16_t RecordEntityUndo(EntData* entity, int16_t kind, int32_t argument, const void* snapshot,
                         int32_t size, UndoRestoreFunc restore) {
    if (!(UNDO_MIN_ACTION_TYPE < kind && kind < UNDO_MAX_ACTION_TYPE)) {
        LOGGER_Assert("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", __FILE__,
                      __LINE__);
        return 0;
    }
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    switch (kind) {
    case UNDO_PTS:
        undo->SavePts(entity);
        break;
    case UNDO_FLAGS:
        undo->SaveFlags(entity);
        break;
    case UNDO_REMOVE:
        undo->SaveRemove(entity, argument);
        break;
    case UNDO_FLAG:
        undo->SaveFlag(entity, argument);
        break;
    case UNDO_MISC_DATA:
        if (snapshot && restore) {
            undo->SaveMiscData(entity, snapshot, size, restore, nullptr);
            // While RunMisc captures the present state, this call records nothing and only the
            // snapshot is caught.
            undo->SavePts(entity);
        }
        break;
    default:
        break;
    }
    return 1;
}
