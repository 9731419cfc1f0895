// The drafting assistant's snap points of entities: each entity keeps a cache of the points the
// cursor can snap to, grouped by snap kind (document/snap_cache.h), built when the entity is
// rebuilt.
#pragma once

#include <cstdint>

#include "document/snap_cache.h"

class EntData;

class DraftAsst {
public:
    // Rebuilds the snap points of an entity by its type. The generators come with the point
    // input; until then no entity gets a cache.
    static void BuildSnapPoints(EntData* entity);

    // ---- the assistant's settings (the menu commands work on them) ----
    // Sets the mode and answers it; -1 only reads it. 0 at start.
    static int16_t SetMode(int16_t mode);
    // Snap kinds 1..31 (all on at start); a kind outside the range is ignored.
    static void ToggleSnapKind(int16_t kind);
    static bool IsSnapKindOn(int16_t kind);
    // Display flags of the assistant (bit values); flag 1 on at start.
    static void ToggleFlag(uint32_t flag);
    static bool IsFlagOn(uint32_t flag);
    // The cursor trail (its points are dropped) and the inference state (1 resets it).
    static void SetTrail();
    static void Reset(int16_t how);
    // How often the inference state was reset (tests).
    static int32_t ResetCount();
    // The kind of the last reset (10 after a redraw: the tracked cursor no longer matches the
    // picture); -1 before any.
    static int16_t LastResetHow();
    // Back to the start settings.
    static void ResetSettings();
};

// Deletes the drafting assistant's state at shut-down. The assistant keeps no state of its
// own yet.
void DraftAsst_Delete();
