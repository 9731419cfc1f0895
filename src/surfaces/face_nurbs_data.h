// NURBS data of faces for the writers of trimmed-patch formats: the faces of an entity to
// write, and for each face its NURBS record (knots 0..1, world coordinates, points premultiplied
// by their weights) with its trimming loops as program curves, in the unit parameter square
// (2D) and in space (3D); and the record of a surface entity in its own parameters. The kernel
// side is kernel/exchange/nurbs_export.h.
//
// Trimming loops are a qenList of loops, each a qenList of new curve entities (not in the
// document). The 2D curves lie in z = 0 with x = normalised u and y = normalised v; the outer
// loop (the one reaching furthest towards -x) comes last, wound so that its plane normal is +z,
// every other loop before it wound to -z; within a loop each curve starts where the one before
// it ends. The caller owns the lists and curves (TrimLoops_Free releases them).
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "kernel/exchange/nurbs_export.h"
#include "kernel/spline_surf_data.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// End points closer than this close a trimming loop's gap; curves are chained within
// kTrimChainTolerance.
inline constexpr double kTrimEndMatch = 0.005;
inline constexpr double kTrimChainTolerance = 0.007;

// ---- entities and faces -------------------------------------------------------------------
// Appends to *faces the faces to write of the entity's body: a spline copy of it, each
// four-sided single-loop face replaced by an untrimmed face through its four edges. The set owns
// the copy and the new faces' bodies. 1 done; 0 (the set as it was) without a body or when the
// kernel fails.
int16_t GEI_FaceToNurbsData(EntData* entity, NurbsFaceSet* faces);

// For one face: *record normalised (knots 0..1, world coordinates, x, y and z premultiplied by
// the weights of a rational surface; a plane's patch squared with a margin), the trimming loops
// in 2D and in 3D appended to the lists given (either may be null). A loop whose gap cannot be
// closed on a first try is tried again leniently (isolated curves dropped). 1 done; 0 when both
// tries fail, and then the record and the lists are as they were.
int16_t GEI_FaceTrimData(const KernelRef& face, SplineSurfData* record, qenList* loops3D,
                         qenList* loops2D);

// The record of the surface entity's first face in its own parameters (not normalised, weights
// not applied to the points) from a spline copy of its body. With an edge id other than -1 and a
// curve slot, that edge's curve in the face's parameters (x = u, y = v, z = 0) as a new curve
// in *curve (null when none could be made: still 1). 0 without a body or a spline face.
int16_t GEI_SurfaceToNurbs(EntData* surface, SplineSurfData* record, int32_t edgeId,
                           EntData** curve);

// ---- trimming loops ---------------------------------------------------------------------
// The 2D loops of the face (its surface kind before preparation, the ranges of its B-spline
// surface) appended to *out: every coedge's parameter curve mapped into the unit square,
// each loop closed (TrimLoop_Close, lenient as given) and chained within kTrimChainTolerance,
// the loops ordered and oriented (TrimLoops_Order). 0, with *out as it was, when a loop cannot
// be closed or the kernel fails.
int16_t GEI_FaceTrimLoops2D(int16_t kind, const KernelRef& face, const double uRange[2],
                            const double vRange[2], qenList* out, int16_t lenient);
// The 3D loops of the face appended to *out: the edges of each loop's coedges as curves.
// 1, or 0 when the face cannot be read.
int16_t GEI_FaceTrimLoops3D(const KernelRef& face, qenList* out);

// Closes a loop's single gap: a loop that already closes is left as it is; curves with both ends
// free are dropped (deleted); when exactly two free ends remain, a straight B-spline between
// them is appended. More than one curve to drop refuses the loop (0, nothing changed) unless
// lenient. Any other number of free ends leaves the loop open (1).
int16_t TrimLoop_Close(qenList* loop, int16_t lenient);
// 1 when no start or end of another curve of the loop lies within kTrimEndMatch of the point.
int16_t TrimLoop_IsFreeEnd(qenList* loop, const Pt3D& point, int32_t owner);
// The loops oriented (TrimLoop_Orient) into new lists appended to *out, the loop reaching
// furthest towards -x last. The curves move to the new lists; the caller deletes the old lists.
void TrimLoops_Order(qenList* loops, qenList* out);
// The loop wound to +z (the last loop, index count - 1: counterclockwise) or -z (any other:
// clockwise) by reversing every curve, then copied into a new list appended to *out, in reverse order when TrimLoop_IsBackward.
void TrimLoop_Orient(qenList* loop, int32_t index, int32_t count, qenList* out);
// 1 when the loop has two curves or more and the first one starts where the second ends
// (within 1e-6 in each coordinate).
int16_t TrimLoop_IsBackward(qenList* loop);
// Deletes the curves of every loop and the loop lists, and empties the list.
void TrimLoops_Free(qenList* loops);
