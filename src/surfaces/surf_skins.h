// The skinned surfaces on kernel-surface entities: the ruled surface between profile curves,
// the general skin (with the profiles' normals, end drafts, plain, or along guide curves) and
// the branched skin. Each reads its settings from the surface's feature fields, converts the
// profiles (and guides) into kernel wires for the call only, and stores the new sheet in the
// surface through GEI_SetEntity (the face and edge ids of the previous body carried over).
// They answer 1 when a body was stored and 0 otherwise; the surface keeps its previous body
// then. The geometry is the kernel's (kernel/ops/body_skin.h).
#pragma once

#include <cstdint>

class ASurfClass;
class EntData;
class qenList;

// The most profiles the ruled surface reads, the most guides the general skin reads, the most
// wires the skins with normals or drafts pass on, and the most profiles and branches of a
// branched skin.
inline constexpr int32_t kSkinRuledMaxProfiles = 100;
inline constexpr int32_t kSkinMaxGuides = 100;
inline constexpr int32_t kSkinMaxConstrainedWires = 200;
inline constexpr int32_t kSkinBranchedMaxProfiles = 200;
inline constexpr int32_t kSkinMaxBranches = 7;
// Option value 2 of a skin that closes back to its first profile (the Skin command and the
// Edit Object page write it, the rebuilds read it); 4 closes it into a solid.
inline constexpr int16_t kSkinClosed = 2;
inline constexpr int16_t kSkinClosedSolid = 4;

// The ruled surface through at most the first kSkinRuledMaxProfiles profiles. Dimension
// values 1 to 4: arc length, no twist, align, simplify; option value 2 equal to 2 closes the
// surface back to the first profile. Fewer than two profiles and kernel failures are reported.
int16_t GEI_SkinWires(qenList* profiles, ASurfClass* surface);
// The surface bounded by the edge chains of two entities: the ruled sheet between the two
// chains as they run, never closed back. A missing entity, a chain that cannot be made and
// kernel failures are reported; 1 when the surface holds the new body.
int16_t GEI_BoundarySurface(EntData* first, EntData* second, ASurfClass* surface);

// The general skin through the profiles, with guides (at most the first kSkinMaxGuides) or
// none. Dimensions 1 to 4 as for GEI_SkinWires; option value 2: 2 closed, 4 closed and solid.
// The first that applies: a non-zero face id field on an open skin skins with the profiles'
// normals (retried once when it fails); dimensions 5 and 6 both beyond 180 in magnitude give
// start and end drafts of (dimension - 360) degrees with magnitudes from the X axis field's
// first two components (below 0.0001 in magnitude: 1.0); without guides the plain skin (with
// the corner options off around it); else the skin along the guides (dimension 7 equal to 10
// sets its last flag). Failures are reported only when report is non-zero.
int16_t GEI_SkinSurface(qenList* profiles, qenList* guides, ASurfClass* surface, int16_t report);

// The branched skin: option value 1 trunk profiles (1 to 200, else 0 without a report), then
// option value 2 branches whose sizes are dimension values 1 to 6 (a seventh branch is empty),
// dealt out from the profiles after the trunk. Fewer than two branches, more than
// kSkinMaxBranches, more than kSkinBranchedMaxProfiles profiles, an empty branch or too few
// profiles for the sizes are reported and answer 0.
int16_t GEI_SkinBranched(qenList* profiles, ASurfClass* surface);
