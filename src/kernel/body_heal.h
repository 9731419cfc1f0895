// Healing and tolerant repair of bodies: a healed copy of a body that fails the entity check,
// a tolerant repair after scaling, and the joining of bodies (faces of a mesh) into one closed
// body.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"

// A healed copy of the body (shape fixing with tolerance 0.01), which must pass the entity
// check; 1 with *healed (the caller owns it), 0 without. The body is not changed.
int16_t GEI_HealBody(BodyData* body, BodyData** healed);
// Repairs the body in place so that its tolerances cover its gaps; 1 on success, 0 on
// failure, without a message.
int16_t GEI_MakeTolerant(BodyData* body);

// How GEI_HealBodies joins and heals.
struct HealOptions {
    int16_t simplify = 0;          // simplify the geometry (not done by this healing)
    int16_t secondFlag = 0;        // kept for callers; not read
    double stitchTolerance = 0.1;  // gaps up to this are sewn shut
    double rebuildTolerance = 0.0; // geometry rebuild (0: none; not done by this healing)
    int16_t thirdFlag = 1;         // kept for callers; not read
    int16_t preprocess = 0;        // faces made into sheets first (every face is one already)
    int16_t check = 1;             // the validity check on the result
};

// Sews the faces of the bodies together at the stitch tolerance. Closed shells become a solid
// (ShapeFix_Solid, turned outward): 1; otherwise the sewn faces: -1. The new body (the caller
// owns it) is appended to *out; the inputs are not changed. -2 (nothing appended) when the
// check (topology and geometry, without the self-intersection test) is asked for and fails; 0 when there is nothing to heal or sewing fails. With
// woundVolume, a closed result gives the volume its shells enclose as sewn, before the solid is
// turned outward (negative when they wind inward); 0 otherwise.
int16_t GEI_HealBodies(const std::vector<BodyData*>& bodies, std::vector<BodyData*>* out,
                       const HealOptions& options, double* woundVolume = nullptr);
