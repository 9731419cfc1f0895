// Persistent face and edge ids: the program-wide id counter, assignment, carry-over and
// uniqueness rules, derived ids and their matching, and lookups by id.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

inline constexpr int32_t kDerivedIdStep = 100000;

// The id of a face, edge or vertex (or of a body without faces and edges); -1 for none.
int32_t GEI_GetEntityId(const KernelRef& entity);
// Sets the id; -1 keeps an existing id or takes the next one from the counter. Returns the id
// afterwards; -1 for a null reference.
int32_t GEI_SetEntityId(const KernelRef& entity, int32_t id);

// The counter: the next id to hand out (1 at start).
void GEI_ResetIdCounter();
int32_t GEI_GetIdCounter();
// Takes the next id (the counter's value, then increments it).
int32_t GEI_NextId();
// Takes count ids from the counter, as many as work detached from the document took of its
// own, and moves the body's ids 1 to count onto them in order (the numbers a run on this
// thread would have given).
void GEI_TakeDetachedIds(BodyData* body, int32_t count);
// Raises the counter above every id of the body's edges and faces; returns the counter.
int32_t GEI_SyncBodyIdCounter(const BodyData* body);

// Numbers faces, then edges (or the body itself when it has neither). With renumber set every
// one takes a fresh id, otherwise only those without one. 1, or 0 for a null body.
int16_t GEI_AssignIds(BodyData* body, int16_t renumber);
// Gives repeated ids derived ids: edges first, then faces.
void GEI_MakeIdsUnique(BodyData* body);
// Finds the second occurrence of id in ids[0..count) and a free derived id for it (step k).
// 1 with *newId and *index, 0 when id is -1 or occurs at most once.
int16_t GEI_DerivedIdFor(int32_t id, int32_t k, const int32_t* ids, int32_t count,
                         int32_t* newId, int32_t* index);
// 1 when id does not occur in ids[0..count).
int16_t GEI_IdIsFree(int32_t id, const int32_t* ids, int32_t count);
// Carries ids from the old body's edges and faces to the new body's: mode 3 positional, any
// other mode fill (only where the new one has none).
void GEI_TransferIds(BodyData* oldBody, BodyData* newBody, int16_t mode);
// 1 when the ids match (with the derived flag, derived ids match their base).
int16_t GEI_IdsMatch(int32_t a, int32_t b, int16_t derived);
// The base of a derived id (itself below 100000; -1 when it has none).
int32_t GEI_BaseId(int32_t id);

// The first face (edge) whose id matches, in kernel order; null when none.
KernelRef GEI_FindFace(BodyData* body, int32_t id, int16_t derived);
KernelRef GEI_FindEdge(BodyData* body, int32_t id, int16_t derived);
// The vertex at a 0-based place in kernel order; null when out of range.
KernelRef GEI_GetVertexByIndex(BodyData* body, int32_t index);
// Removes every id of the body's faces, edges and vertices.
void GEI_RemoveIdAttribs(BodyData* body);

// The ids of the body's faces (kind 1) or edges (kind 2) that have one, in kernel order, into
// ids (at most capacity); returns how many there are (possibly more than capacity).
int32_t KernelCollectIds(const BodyData* body, int16_t kind, int32_t* ids, int32_t capacity);
// Number of faces, edges or vertices of the body (0 for null).
int32_t KernelCount(const BodyData* body, KernelKind kind);
