// Booleans of bodies with their retry ladders, one-sided sheet tools, combination, lump
// listing and the split of a body by a plane, on BodyData. The features on solids (the GEI_
// entity forms, which copy the entities' bodies and store results with GEI_SetEntity) are in
// solids/features/solid_booleans.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// The looser absolute resolution of a Boolean retry (the resting one is kKernelRestingResAbs).
inline constexpr double kRetryResAbs = 1e-4;
// The enlargement of a union tool on the last rung of the union's retry ladder.
inline constexpr double kUnionToolGrowth = 1.0001;

// A seam for tests of the retry ladders: when set, it is asked before every Boolean attempt of
// KernelBooleanInto, KernelSubtractAll and KernelUniteAll with the kind (0 unite, 1 subtract,
// 2 intersect), the absolute resolution in force for the attempt and the tool (the first tool for several); true
// makes that attempt fail as a kernel failure would. The program never sets it; null resets it.
using KernelBooleanProbe = bool (*)(int16_t op, double resAbs, const BodyData* tool);
void KernelSetBooleanProbe(KernelBooleanProbe probe);

// ---- body-level cores ---------------------------------------------------------------------
// Unites the tool into the blank (the blank's shape is replaced, its ids carried): at the
// resting resolution, then at kRetryResAbs, then with the tool scaled by kUnionToolGrowth about
// the origin (the tool changes) at the resting resolution. The last outcome on failure; the
// blank is untouched then.
KernelResult KernelUniteLadder(BodyData* blank, BodyData* tool);
// The Boolean of tool and blank into the blank (replaced in place) at the given absolute
// resolution (0: the current one). The blank is untouched on failure.
KernelResult KernelBooleanInto(int16_t op, BodyData* blank, const BodyData* tool, double resAbs);
// Subtracts every tool from the blank in one Boolean (tools given separately, so they may
// overlap each other); the blank is replaced in place with its ids carried, untouched on failure.
KernelResult KernelSubtractAll(BodyData* blank, const std::vector<const BodyData*>& tools);
// Unites every tool with the blank in one Boolean, the same way.
KernelResult KernelUniteAll(BodyData* blank, const std::vector<const BodyData*>& tools);
// Intersection of the two into the blank with one retry at kRetryResAbs.
KernelResult KernelIntersectLadder(BodyData* blank, const BodyData* tool);
// Makes a sheet tool one-sided: its faces single-sided and the sheet turned into the solid
// half-space behind its faces (against their normals), so that a Boolean with it acts on one
// side of the sheet. A body that is not a sheet only loses its double-sided flag.
KernelResult KernelMakeOneSidedTool(BodyData* tool);
// The connected pieces of a body: each solid, each edge-connected set of free faces, each
// vertex-connected set of free edges; ids carried. The caller owns the pieces.
KernelResult KernelSeparateLumps(const BodyData* body, std::vector<BodyData*>& lumps);
// Merges the faces of the body that lie on one surface and touch (and the edges between them)
// into single faces, in place; ids carried. Used after uniting sheets, whose pieces the
// Boolean keeps apart.
KernelResult KernelMergeSameDomain(BodyData* body);
// A body holding both bodies' shapes side by side (a compound), ids of both carried.
KernelResult KernelCombine(const BodyData* first, const BodyData* second, BodyData** out);
// The number of edges of the section of two bodies; -1 when the section fails.
int32_t KernelSliceEdgeCount(const BodyData* a, const BodyData* b);

// ---- simple body functions and the split by a plane ---------------------------------------
// Scales the body about the model origin (outcome not examined).
void GEI_ScaleBody(BodyData* body, double factor);
// Number of edges of the body; 0 for none.
int32_t GEI_CountEdges(BodyData* body);
// Number of edges where the two bodies' boundaries meet; 0 when that section fails.
int32_t GEI_CountSliceEdges(BodyData* a, BodyData* b);

// Splits a copy of the body by the plane into pieces (appended, caller owns them; the piece
// behind the plane first). keepBehind keeps only what lies behind; with cutRequired a plane
// that misses the body lists nothing. True when pieces were listed. *failure receives a
// failure of the copy or of the lump separation, for the caller to report against its entity;
// *cutFailure a failed half-space cut, for the caller to report on its own.
bool KernelSplitByPlane(const BodyData* body, const Pt3D& point, const Pt3D& normal,
                        std::vector<BodyData*>& pieces, bool keepBehind, bool cutRequired,
                        KernelResult* failure, KernelResult* cutFailure = nullptr);
