// Entity drawing services: colour and pen width for a drawing mode, the entity's screen area,
// its bounds cache.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

class EntData;

// Drawing modes of Draw, DrawGeometry and the colour and width functions.
constexpr int16_t DRAW_ERASE = 0;
constexpr int16_t DRAW_NORMAL = 1;
constexpr int16_t DRAW_ERASE_ALT = 4;
constexpr int16_t DRAW_INVALIDATE = 5;
constexpr int16_t DRAW_HIGHLIGHT = 10;
constexpr int16_t DRAW_DIRECT = 20;

// The display mode in force, as the draw target answers it (1 by default); modes 1 and 12 draw
// entities straight into the window, others repaint it.
int16_t CurrentDisplayMode();
bool DisplayModeDrawsDirectly();

// The display colour of one entity that a command shows its result on (a measured entity):
// while it is set, the entity is drawn and answers GetEffectivePen in that colour instead of
// its pen's or its layer's, and nothing is written into its pen. Null clears it; one entity at
// a time (setting another replaces it).
void SetDisplayColourOverride(const EntData* entity, const RGB8* colour);
// The override's colour when it is set for the entity.
bool DisplayColourOverride(const EntData* entity, RGB8* colour);

// Selects the drawing colour (and the line width) for an entity in a mode; colour, when given,
// replaces the entity's own. Nothing without a layer tree, colour preferences or entity.
void SetEntityColor(EntData* entity, int16_t mode, const RGB8* colour);
// After SetEntityColor for the edges of a solid, kernel surface or mesh drawn plainly (mode 1):
// the edge colour the display preferences give in the drawing mode, when it is not the
// entity's own.
void SetEntityEdgeColor(EntData* entity, int16_t mode);
// Selects the line width and pen kind; nothing without colour preferences or entity.
void SetEntityPenWidth(EntData* entity, int16_t mode);
// The weight of the entity's line style, or def without an entity.
float GetPenWeightValue(const EntData* entity, float def);
// Invalidates the window area of an entity.
void InvalidateEntityRect(EntData* entity);
// Builds the bounds cache when the entity has none; true when one exists afterwards.
bool EnsureExtentsCache(EntData* entity);
// UpdateExtents(17) after a regeneration; while an ExtentsOnFirstNeed lives on this thread an
// entity without a cache makes none (one it holds is still brought up to date).
void RefreshExtentsOf(EntData* entity);

// While one lives on a thread, the entities regenerated there make no bounds cache of their
// own: a body's display curves, whose body bounds itself from their points, get theirs when
// something first needs it (EnsureExtentsCache, InScreenBox). Scopes nest.
class ExtentsOnFirstNeed {
public:
    ExtentsOnFirstNeed();
    ~ExtentsOnFirstNeed();
    ExtentsOnFirstNeed(const ExtentsOnFirstNeed&) = delete;
    ExtentsOnFirstNeed& operator=(const ExtentsOnFirstNeed&) = delete;
    // Whether one lives on this thread.
    static bool Active();

private:
    bool before_;
};
