// Sheets made by moving or displacing geometry: the offset of faces along their normals, a
// sheet of copies of faces, a wire swept along a vector, a wire swept along a path wire (the
// chain sweep), and the edges of several wires swept one by one and united. Every result is a
// two-dimensional (double-sided) sheet body; the surface entities that store them are in
// surfaces/surf_sweep.h. Wire revolutions are KernelRevolve (kernel/ops/body_sweep.h) and the
// general sweep along a path is KernelSweepAlongPathGeneral (kernel/ops/body_path_sweep.h).
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// The most faces KernelOffsetFaces offsets and KernelSheetFromFaces copies.
inline constexpr int32_t kOffsetMaxFaces = 100;
inline constexpr int32_t kSheetMaxFaces = 200;
// The fit tolerance of the second offset try.
inline constexpr double kOffsetRetryTolerance = 0.005;

// The faces of the body (1-based kernel indices; the first kOffsetMaxFaces) each offset by the
// distance along its normal (a negative distance goes against it), sewn into one sheet and,
// with more than one face, merged where faces share a surface. The work is done in the body's
// own coordinates and the sheet takes the body's transform, so it lies where the faces lie.
// fitTolerance above 0 is the tolerance of this call's offsets only (nothing global changes).
// Each new face takes the id of its source face. *offsetCount (when given) receives how many
// faces were offset; none offset is KERR_NOT_DONE.
KernelResult KernelOffsetFaces(const BodyData* body, const std::vector<int32_t>& faces,
                               double distance, double fitTolerance, BodyData** out,
                               int32_t* offsetCount = nullptr);

// One sheet of copies of the faces (the first kSheetMaxFaces), in the body's coordinates with
// its transform; ids carried. KERR_NO_FACES for an empty list.
KernelResult KernelSheetFromFaces(const BodyData* body, const std::vector<int32_t>& faces,
                                  BodyData** out);

// Each wire swept along the vector on its own (KernelSweepWireVector, kernel/ops/body_local_ops.h) and the sweeps united into one sheet; a wire
// whose sweep fails is left out silently. KERR_NOT_DONE when no sweep was made.
KernelResult KernelSweepWiresVector(const std::vector<const BodyData*>& wires,
                                    const Pt3D& vector, BodyData** out);

// The chain sweep: the profile wire moved along the path wire with a corrected Frenet frame,
// a sheet. Each face swept from an edge of the profile takes the edge's id.
KernelResult KernelSweepWireAlongPath(const BodyData* profile, const BodyData* path,
                                      BodyData** out);

// Marks a body as a two-dimensional sheet (its faces double-sided).
void KernelMakeSheet2D(BodyData* body);

// How many wires the body's shape holds (its free wires and those of its faces).
int32_t KernelWireCount(const BodyData* body);

// Drops the ids of the body's faces, edges and vertices (a sheet swept from temporary wires
// whose ids mean nothing, so that storing it carries the ids of the body it replaces).
void KernelClearSubIds(BodyData* body);
