// Bodies of patterns and feature arrays: transformed copies that keep their source's ids, the
// three bodies a feature array is built from (what remains without the feature, what the
// feature adds and what it takes away) and the placement of a moved feature on a result. The
// pattern and array features on solids, which read their values from the entities, are in
// solids/features/pattern_regen.h.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/matrix3d.h"

// A copy of the body moved by a rigid program transform (rotation and translation; scale and
// shear are refused, and so is a placement that takes the copy out of the modelling range).
// The copy has its own geometry and carries the body's ids, so several copies of one body
// repeat the same ids until a uniqueness pass gives them derived ones.
KernelResult KernelTransformedCopy(const BodyData* body, const Matrix3D& transform,
                                   BodyData** out);

// Whether the body holds no face (an empty result: a feature that adds or removes nothing).
bool KernelIsEmptyBody(const BodyData* body);

// From a source body and the body that remains when the feature's faces are removed from it:
// *added = source - remaining (the material the feature adds) and *removed = remaining - source
// (the material it takes away). Either may be empty. The caller owns both; on failure neither
// is made.
KernelResult KernelFeatureBodies(const BodyData* source, const BodyData* remaining,
                                 BodyData** added, BodyData** removed);

// One placement of a feature: copies of added and removed moved by the transform, the first
// united into the result, then the second subtracted from it (each through KernelBooleanInto,
// an empty one passed over). Each step runs only when the one before it succeeded; the first
// failure is answered and the result keeps what the steps before it did.
KernelResult KernelPlaceFeature(BodyData* result, const BodyData* added, const BodyData* removed,
                                const Matrix3D& placement);
