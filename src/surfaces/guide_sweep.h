// Sections swept along two guide curves (rails): the surface of a two-guide sweep and the
// solid of a two-rail sweep.
#pragma once

#include <cstdint>

class EntData;
class qenList;

// Sweeps the sections along the two guides into the owner (a kernel surface or a solid) with
// the sweep option (0 scales the sections uniformly, else across the guides only). 1 when the
// owner got a new body, else 0.
//
// The two-guide sweep itself is not built yet: every call is recorded, reports the sweep as
// not available against the owner and answers 0.
int16_t SurfRegen_FromGuideCurves(EntData* owner, EntData* guide1, EntData* guide2,
                                  qenList* sections, int16_t option);

// The last call of SurfRegen_FromGuideCurves and how many there were (for checks of callers).
struct GuideCurvesCall {
    int32_t count = 0;
    EntData* owner = nullptr;
    EntData* guide1 = nullptr;
    EntData* guide2 = nullptr;
    int32_t sections = 0;
    int16_t option = 0;
};
GuideCurvesCall& SurfRegen_GuideCurvesCalls();
