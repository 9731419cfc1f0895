// Sheets stitched shut into solids, the loft between two faces of bodies, and the free edges of
// a body. The entity forms (solid from surfaces, lofts through sections and between faces) are
// in solids/features/solid_stitch_loft.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"

// The most sheets one enclose takes.
inline constexpr size_t kMaxEncloseSheets = 490;
// The smallest enclosed volume (its magnitude) that counts as a solid.
inline constexpr double kMinEnclosedVolume = 1e-7;

// Stitches the sheets along their common edges, starting from the first (the seed): sheets
// that share no edge with the seed's shell are left out. When the seed's shell closes, it
// becomes a solid; a shell wound inward (volume below 1e-14) is turned outward. The solid in
// *out (owned by the caller; ids of the sheets' faces and edges carried) and its volume in
// *volume. KERR_BAD_ARGUMENT for no sheet or more than kMaxEncloseSheets, KERR_NOT_DONE when the
// shell does not close or encloses no more than kMinEnclosedVolume. The sheets are not changed.
KernelResult KernelEncloseVoid(const std::vector<const BodyData*>& sheets, BodyData** out,
                               double* volume = nullptr);

// Makes the faces of a sheet body single-sided (the body's sidedness; the kernel has no
// sidedness of its own per face).
void GEI_MakeFacesSingleSided(BodyData* body);

// The edges of the body that bound fewer than two faces (a wire body's edges included), in
// kernel order.
std::vector<KernelRef> KernelFreeEdges(BodyData* body);

// The smooth loft between two faces: the skin through the faces' outer boundaries (oriented
// and started alike), joined with the rest of both bodies (the two faces left out) into one
// body: a solid where the faces close it, else the sewn sheets. The faces' bodies are not
// changed; *out is owned by the caller and carries the ids of both bodies' faces and edges.
// KERR_NOT_FOUND for a reference that is no face, KERR_BAD_ARGUMENT for a face without edges,
// KERR_NOT_DONE when the loft fails.
KernelResult KernelLoftFaces(const KernelRef& first, const KernelRef& second, BodyData** out);
