// Helpers of the picks: the pick box of a pixel rectangle and the pick square's size.
#pragma once

#include <cstdint>

struct SelFilter;

// The "PickBoxSize" selection preference (8 without a store).
int16_t Select_PickBoxSize();
// The pick box (view-plane minimum x, minimum y, maximum x, maximum y) of a pixel rectangle
// (x1, y1, x2, y2 with x1 <= x2, y1 <= y2; window y grows downward).
void Select_MakePickBox(const int16_t* rect, double* box);
// The rubber box dragged from a press at (x, y) in the window, as a pixel rectangle (x1, y1,
// x2, y2); a drag under 4 pixels both ways becomes the "PickBoxSize" square around the press
// and sets clicked.
void Select_TrackPickRect(int16_t x, int16_t y, int16_t window, int16_t* rect, int16_t* clicked);
// The first event hook of commands that let the user add to the selection while they run:
// Shift pressed runs the pick-more loop (click or box adds with the last pick's filter) until
// it is released; answers 2 when it ran the loop.
int16_t Select_PickMoreHook(int16_t code);
// The interactive pick the lower layers run through Doc_PickEntities: the selection set's pick
// with the filter, waiting for that many items (at least one); false when broken off.
bool Select_EntityPicker(const SelFilter& filter, int16_t picks);
// Back to the start state (tests).
void Select_ResetPickHooks();

class EntData;
// The topmost solid, surface, mesh, plane or group under a pixel of the current view, with the
// face hit there (-1 none) and the model point hit: the target of a drop from a palette.
// Nothing is selected.
struct Pt3D;
EntData* Select_DropTargetAt(int16_t x, int16_t y, int32_t* faceId, Pt3D* at);
