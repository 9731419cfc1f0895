// Skinned sheets through ordered profile wires: ruled and smooth skins through the sections,
// skins that leave and reach their end sections along the sections' normals or with draft
// angles (on the constrained skin of kernel/ops/skin_core.h), skins along one or two guide curves,
// and branched skins in which a trunk divides into branches; the corner options that decide how
// the corners of consecutive profiles are paired. The entity forms are in
// surfaces/surf_skins.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"

// The skin flags as the surface fields give them.
struct SkinFlags {
    bool arcLength = false;  // chord-length parameters across the sections
    bool noTwist = false;    // the start points of closed sections are matched to the first's
    bool align = false;      // a section running against the first is reversed
    bool simplify = false;   // faces planar within 1e-7 become planes
    int16_t closed = 0;      // 2: the skin closes back to the first section
    bool solid = false;      // the skin closed into a solid where it can be
};

// The corner options: both "align_corners" and "match_corners" to 1 when the flag is non-zero,
// to 0 otherwise ("align_corners" first). While they are 1, closed sections whose vertex counts
// differ have their start vertices aligned to the first section's before a skin through
// sections is built; at 0 the sections are taken as they come.
void GEI_SetSkinCornerOptions(int16_t flag);
// Whether both corner options are 1.
bool KernelSkinCornersMatched();

// The skin through the section wires, ruled (straight between consecutive sections) or smooth.
// With closed 2 the first section is repeated at the end. The sheet (or solid) in *out, owned
// by the caller; KERR_BAD_ARGUMENT for fewer than two wires, KERR_NOT_DONE when the skin fails.
KernelResult KernelSkinSections(const std::vector<const BodyData*>& wires, bool ruled,
                                const SkinFlags& flags, BodyData** out);
// The smooth skin whose cross tangent at the first and last section is the section plane's
// unit normal (toward the skin) times the distance between the two end sections' centroids.
KernelResult KernelSkinNormals(const std::vector<const BodyData*>& wires, const SkinFlags& flags,
                               BodyData** out);
// The smooth skin leaving the first and reaching the last section with draft angles (radians):
// the cross tangent at an end is the normal of KernelSkinNormals tilted by the angle, a
// positive angle leaning away from the section's centroid, times the magnitude and the
// distance between the end centroids. Between circles the skin meets each end as a cone of
// that angle does.
KernelResult KernelSkinDraft(const std::vector<const BodyData*>& wires, double startAngle,
                             double endAngle, double startMagnitude, double endMagnitude,
                             const SkinFlags& flags, BodyData** out);
// The skin swept along one guide (a wire or edge body) through the profiles placed where they
// lie; a second guide steers the profiles' turn and keeps them in contact with it. The sweep's
// own tolerance is kGuidedSkinTolerance. Three or more guides: the net of the profiles (one
// family) and the guides (the other), kernel/ops/body_net.h. `last` is accepted and selects
// nothing here.
KernelResult KernelSkinGuided(const std::vector<const BodyData*>& wires,
                              const std::vector<const BodyData*>& guides, const SkinFlags& flags,
                              bool last, BodyData** out);
inline constexpr double kGuidedSkinTolerance = 0.001;
// The branched skin: the skin through the trunk's wires, then for each branch one skin from
// the trunk's last wire through the branch's wires, sewn into one sheet. Every branch needs at
// least one wire; KERR_BAD_ARGUMENT otherwise.
KernelResult KernelSkinBranched(const std::vector<const BodyData*>& trunk,
                                const std::vector<std::vector<const BodyData*>>& branches,
                                const SkinFlags& flags, BodyData** out);

// Makes a skin result two-dimensional: a solid gives way to its shells and the body becomes
// double-sided. Ids are not kept (for new bodies).
void KernelSkinTo2d(BodyData* body);
