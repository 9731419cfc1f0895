// The drafting assistant's snap points of entities: each entity keeps a cache of the points the
// cursor can snap to, grouped by snap kind (document/snap_cache.h), built when the entity is
// rebuilt.
#pragma once

#include <cstdint>

#include "document/snap_cache.h"
#include "math/pt3d.h"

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

    // ---- cursor tracking, as the point input uses it ----
    // Follows the cursor in the active drawing window: the pixel's model point on the work
    // plane, snapped to the grid while snap kind 9 is on. (No entity snapping yet: the state
    // stays 0 and the hit pointers null.)
    static void Track(int16_t x, int16_t y, int16_t button, uint8_t key);
    static Pt3D* GetCursorPoint(Pt3D* out);
    // The point a pixel of the current view tracks to (the work plane, the grid while kind 9
    // is on); false without a current view.
    static bool PixelPoint(int16_t x, int16_t y, Pt3D* out);
    // Flag 0: tracking allowed. Other flags are kept but not read.
    static int16_t GetFlag(int16_t which);
    static void SetFlag(int16_t which, int16_t value);
    // The points the cursor trail starts from.
    static void SetTrail(const Pt3D* points, int32_t count);
    static int32_t TrailCount();
    static void SetPreviousPoint(const Pt3D& point, int16_t kind);
    // The snap kind of the cursor (0: on nothing) and what it hit.
    static int16_t GetState() { return 0; }
    static const void* GetHitTarget() { return nullptr; }
    static EntData* GetHitEntity() { return nullptr; }
    static void ClearHits() {}
    // The face under the cursor: none while entities are not snapped.
    static bool GetFaceFrame(Pt3D* /*normal*/) { return false; }
    static void SetAlignLineFromHit() {}
    // The entity filter (0 all entities) and the mark-before-label word.
    static int16_t GetEntityFilter();
    static void SetEntityFilter(int16_t filter);
    static int16_t GetMarkBeforeLabel();
    static void SetMarkBeforeLabel(int16_t value);
    // Applies the snap set again after a pick switched secondary kinds on.
    static void ApplySnapSet() {}
};

// Deletes the drafting assistant's state at shut-down. The assistant keeps no state of its
// own yet.
void DraftAsst_Delete();
